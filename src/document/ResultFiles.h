#pragma once
// The result files of a seed or adjusted waveform, written by both result pages: three waveform CSV
// files (title line "title, dt, 1", code page 932, CRLF, numbers with six significant digits and an
// exponent of at least three digits):
//
//   base + extension               title = name                           time i x dt, sample i
//   base + "_AccSpec" + extension  title = name + "_加速度応答スペクトル"  period, response (descending)
//   base + "_FFT" + extension      title = name + "_フーリエスペクトル"    period, Fourier amplitude
//
// Existing files are replaced. A title character that code page 932 cannot hold is written as "?".
#include <array>
#include <string>
#include <vector>

namespace torva {

// What the three files hold.
struct ResultSeries {
    std::u16string name;                   // the waveform's name, the title of the time history
    double timeStep = 0.0;                 // s; written in every file's title line
    std::vector<double> samples;           // gal; the time history
    std::vector<double> spectrumPeriods;   // s, descending; the acceleration response spectrum
    std::vector<double> spectrumValues;    // gal
    std::vector<double> fourierPeriods;    // s, descending; the Fourier spectrum
    std::vector<double> fourierAmplitudes; // gal s
};

// The three paths: time history, "_AccSpec" and "_FFT".
std::array<std::u16string, 3> ResultFilePaths(const std::u16string& base, const std::u16string& extension);

// Writes the three files. Gives the paths of the files not written, in the order above: a file that
// cannot be created or written, and one skipped because its columns are empty or differ in length,
// its name is empty or its time step is not finite and positive. An empty result: all written.
std::vector<std::u16string> WriteResultFiles(const std::u16string& base, const std::u16string& extension,
                                             const ResultSeries& series);

// The warning that names the files not written ("…を書き込めません。").
std::u16string ResultFilesWarning(const std::vector<std::u16string>& notWritten);

}  // namespace torva

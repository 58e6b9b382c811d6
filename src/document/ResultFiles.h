#pragma once
// The result files of a seed or adjusted waveform, written by both result pages: three waveform CSV
// files (title line "title, dt, 1", code page 932, CRLF, numbers with six significant digits and an
// exponent of at least three digits):
//
//   base + extension               title = name                           time i x dt, sample i
//   base + "_AccSpec" + extension  title = name + "_加速度応答スペクトル"  period, response (descending)
//   base + "_FFT" + extension      title = name + "_フーリエスペクトル"    period, Fourier amplitude
//
// Existing files are replaced, each through a temporary file renamed into place, so that a failed
// write leaves the old file as it was. A title character that code page 932 cannot hold is written
// as "?"; a title the waveform CSV reader would refuse (too long, a comma) is not written.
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

// A file of the three that was not written, and why (WaveCsvWriteReason).
struct ResultFileFailure {
    std::u16string path;
    std::u16string reason;
    bool operator==(const ResultFileFailure&) const = default;
};

// Writes the three files (WriteWaveCsvFile each; one that fails does not stop the others). Gives
// the files not written, in the order above: one that cannot be written, and one refused because
// its columns are empty or differ in length, its title or time step or a value would not read back.
// An empty result: all written.
std::vector<ResultFileFailure> WriteResultFiles(const std::u16string& base, const std::u16string& extension,
                                                const ResultSeries& series);

// The warning that names each file not written with its cause
// ("path（cause）" lines, then "を書き込めません。既にあるファイルは変更していません。").
std::u16string ResultFilesWarning(const std::vector<ResultFileFailure>& failures);

}  // namespace torva

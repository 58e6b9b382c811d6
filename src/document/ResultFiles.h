#pragma once
// The result files of a seed or adjusted waveform, written by both result pages: three waveform CSV
// files (title line "title, dt, 1", code page 932, CRLF, numbers with six significant digits and an
// exponent of at least three digits):
//
//   base + extension               title = name                           time i x dt, sample i
//   base + "_AccSpec" + extension  title = name + "_加速度応答スペクトル"  period, response (descending)
//   base + "_FFT" + extension      title = name + "_フーリエスペクトル"    period, Fourier amplitude
//
// The three are one set: a set on disk always holds one result. All three are checked and
// written to temporary files beside their targets first; only when all three are written are
// they renamed into place, otherwise none is replaced. A title character that code page 932
// cannot hold is written as "?".
#include <array>
#include <cstddef>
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

// ---- the waveform name ----
// The longest waveform name all three titles can carry (the reader's limit less the longer
// suffix "_加速度応答スペクトル").
inline constexpr std::size_t kMaxResultNameLength = 248;

enum class ResultNameProblem {
    None,
    Empty,
    Separator,   // a comma or a line break: it would end the title early
    TooLong,     // more than kMaxResultNameLength characters
    Unwritable,  // any other character the reader would not take back (an end-of-file mark)
};
ResultNameProblem CheckResultName(const std::u16string& name);
// The refusal that names the rule, for the output command before its save dialog; empty when the
// name can be written.
std::u16string ResultNameRefusal(const std::u16string& name);

// ---- before the write ----
// The files of the set that exist already (anything but a folder under a path), in the order of
// ResultFilePaths.
std::vector<std::u16string> ExistingResultFiles(const std::u16string& base, const std::u16string& extension);
// The question before they are replaced, naming each of them.
std::u16string ResultFilesOverwriteQuestion(const std::vector<std::u16string>& existing);

// ---- the write ----
enum class ResultFileState {
    Written,   // the file holds the new result
    Failed,    // this file could not be written; it is as it was
    Withheld,  // this file could be written but was not, because another of the set failed; it is
               // as it was
};

struct ResultFileOutcome {
    std::u16string path;
    ResultFileState state = ResultFileState::Withheld;
    std::u16string reason;  // what happened to the file, in words (a sentence ending in "。")
    bool operator==(const ResultFileOutcome&) const = default;
};

struct ResultFilesOutcome {
    std::array<ResultFileOutcome, 3> files;
    bool AllWritten() const;
    // Some but not all were renamed into place (a rename failed after others succeeded).
    bool Mixed() const;
};

// Writes the set as described above. A file refused for its data (empty or unequal columns, a
// title or time step or value the reader would refuse) or its target (a folder, a read-only file,
// a full disk while the temporary files are written) replaces nothing; a rename that fails after
// others succeeded stops the renames, and the outcome tells which files are new.
ResultFilesOutcome WriteResultFiles(const std::u16string& base, const std::u16string& extension,
                                    const ResultSeries& series);

// The warning after a write that was not whole: what happened, then each file with what
// happened to it. Empty when all three were written.
std::u16string ResultFilesWarning(const ResultFilesOutcome& outcome);

// For tests: called with the index (0 to 2) before each file is renamed into place, so that a
// test can make that rename fail; nullptr for none.
using ResultFilesRenameHook = void (*)(std::size_t index);
void SetResultFilesRenameHook(ResultFilesRenameHook hook);

}  // namespace torva

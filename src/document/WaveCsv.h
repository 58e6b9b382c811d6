#pragma once
// The waveform CSV file: code page 932 text, one header line and one sample per line.
//
//   line 1:  name ", " time step ", 1"
//   line 2+: time ", " acceleration
//
// The same writer produces the result files (time history, response and Fourier spectra): any
// pair of equally long columns under a title line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torva {

// The largest waveform CSV file read: 128 MiB, far more than kMaxWaveSamples lines take.
inline constexpr std::size_t kMaxWaveCsvBytes = std::size_t{128} << 20;

// The longest name line 1 carries, in characters as the reader decodes them.
inline constexpr std::size_t kMaxWaveCsvNameLength = 259;

// General notation with six significant digits, as the C format %g gives it, except that the
// exponent carries at least three digits (1.5e-007, 2e+010).
std::string FormatCsvNumber(double value);

// The bytes of a waveform CSV file with CRLF line ends. The title is already in code page 932.
std::string BuildWaveCsvBytes(std::string_view titleCp932, double timeStep,
                              const std::vector<double>& xs, const std::vector<double>& ys);

enum class WaveCsvError {
    None,
    BadLine,    // the line `line` is not what it must be (see ParseWaveCsvBytes)
    NoSamples,  // the file holds no data line
    TooManySamples,  // more data lines than kMaxWaveSamples (WaveSampleLimit.h)
};

struct WaveCsvParse {
    WaveCsvError error = WaveCsvError::None;
    int line = 0;  // 1-based number of the first malformed line
    std::u16string name;
    double timeStep = 0.0;
    std::vector<double> samples;
};

// Reads the bytes of a waveform CSV file, line by line. Line ends are CRLF or LF; a Ctrl-Z ends the
// file; after a UTF-8 byte-order mark the name is UTF-8, otherwise code page 932.
// Line 1: a name of 1 to 259 characters up to the first comma, a comma, a time step greater
// than 0; an optional third field after a further comma is not used.
// Every further line: a time, a comma and an acceleration; trailing empty fields (a spreadsheet
// pads rows to the width of line 1) are allowed. The time is not used: times follow from the
// time step. The acceleration "inf" stands for a blank sample. Numbers read as the C library reads
// them (1e-400 is 0); one too large for a double is refused.
// Blank lines at the end are ignored; any other malformed line refuses the whole file, and so do
// more than kMaxWaveSamples data lines.
WaveCsvParse ParseWaveCsvBytes(std::string_view bytes);

}  // namespace torva

// Reads a waveform CSV file into name, time step and samples (the samples are appended to
// `samples`, which callers pass empty). Only a regular file of at most kMaxWaveCsvBytes is read (a
// device or a named pipe is a file that cannot be opened). A file that cannot be opened or read
// (also for want of memory) or is malformed is reported in a message box and gives false; the
// outputs are then left unchanged.
bool ReadWaveCsvFile(const std::u16string& path, std::u16string& name, double& timeStep,
                     std::vector<double>& samples);

namespace torva {

// Why a waveform CSV file was not written.
enum class WaveCsvWriteError {
    None,
    NoData,       // the path is empty, the arrays are empty or differ in length
    BadName,      // the name is empty, longer than the reader takes, or holds a comma or a line break
    BadTimeStep,  // the time step is not finite and above 0
    BadValues,    // a value the reader refuses (no number, minus infinity, an infinite time)
    TooManyRows,  // more rows than kMaxWaveSamples
    CannotWrite,  // the temporary file could not be created, written or renamed (systemError)
};

struct WaveCsvWriteResult {
    WaveCsvWriteError error = WaveCsvWriteError::None;
    int systemError = 0;  // errno of the failed file operation, for CannotWrite
    explicit operator bool() const { return error == WaveCsvWriteError::None; }
};

// The bytes WriteWaveCsvFile writes, checked: on any refusal (every error but CannotWrite, or
// CannotWrite with ENOMEM) `bytes` is left empty.
WaveCsvWriteResult BuildCheckedWaveCsvBytes(const std::u16string& name, double timeStep,
                                            const std::vector<double>& times, const std::vector<double>& values,
                                            std::string& bytes);

// Whether a file can carry the name in line 1 so that the reader takes it back: not empty, no
// comma, line break or end-of-file mark, and at most kMaxWaveCsvNameLength characters as the reader
// decodes them.
bool IsWaveCsvNameWritable(const std::u16string& name);

// Writes name and time step as line 1 and the pairs (times[i], values[i]) as the further lines,
// through a temporary file beside the target renamed into place (ReplaceFileContents): a full disk
// or a kill leaves the old file as it was. A name character that code page 932 cannot hold is
// written as "?". Nothing is written that the reader (ParseWaveCsvBytes) would refuse. On any
// failure the old file is as it was and the result tells why. Reports nothing.
WaveCsvWriteResult WriteWaveCsvFile(const std::u16string& path, const std::u16string& name, double timeStep,
                                    const std::vector<double>& times, const std::vector<double>& values);

// The cause of a failed write in words, for a message; a failed file operation is named as the
// project save names it (FileWriteFailureReason: "保存先は読み取り専用です。").
std::u16string WaveCsvWriteReason(const WaveCsvWriteResult& result);

}  // namespace torva

// WriteWaveCsvFile as a yes or no: false when nothing was written.
bool WriteWaveCsv(const std::u16string& path, const std::u16string& name, double timeStep,
                  const std::vector<double>& times, const std::vector<double>& values);

#pragma once
// The target spectrum of the response-spectrum path: its CSV file and the copies that are drawn
// and fitted.
//
// Target spectrum CSV file: code page 932 text (UTF-8 after a byte-order mark).
//   line 1:  the spectrum name up to the first comma (1 to 259 characters); the rest is not used
//   line 2+: period (s) "," acceleration response (gal) ["," anything, not used]
// The periods strictly ascend or strictly descend; the file's order is kept. A first line that
// reads as a point is no name line and refuses the file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torva {

// The largest target spectrum file read: 16 MiB, many times the longest real spectrum.
inline constexpr std::size_t kMaxTargetCsvBytes = std::size_t{16} << 20;
// The most points a target spectrum file may hold.
inline constexpr std::size_t kMaxTargetPoints = 100000;

enum class TargetCsvError {
    None,
    BadLine,         // the line `line` is not what it must be
    NoData,          // no data line
    PeriodNotPositive,  // the period on the line `line` is 0 or less
    NegativeValue,   // the acceleration response on the line `line` is below 0
    TooManyPoints,   // more data lines than kMaxTargetPoints
    NoNameLine,      // line 1 reads as a point, not as the spectrum name
    PeriodOutOfOrder,  // the period on the line `line` breaks the order of the periods before it
};

struct TargetCsvParse {
    TargetCsvError error = TargetCsvError::None;
    int line = 0;  // 1-based number of the first malformed line
    std::u16string name;
    std::vector<double> periods;
    std::vector<double> values;
};

// Reads the bytes of a target spectrum file. Line ends are CRLF or LF; after a UTF-8 byte-order
// mark the name is UTF-8. Every data line begins with two finite numbers separated by a comma, a
// period greater than 0 and an acceleration response of 0 or more; whatever follows a further
// comma is not used (the comment column a spreadsheet exports). Blank lines at the end are
// skipped; any other malformed line, "nan" or "inf", and more than kMaxTargetPoints data lines
// refuse the whole file.
TargetCsvParse ParseTargetSpectrumCsvBytes(std::string_view bytes);

// Reads a target spectrum file: only a regular file of at most kMaxTargetCsvBytes (see
// CsvFileBytes.h). A file that cannot be opened or read (also for want of memory) or is refused
// is reported in a message box naming the file (and the line) and gives false; the outputs are
// then unchanged.
bool ReadTargetSpectrumCsvFile(const std::u16string& path, std::u16string& name, std::vector<double>& periods,
                               std::vector<double>& values);

// The index of the first period that breaks the strict order (ascending or descending, as the
// first two periods set it) of the target as it is fitted: blank periods placed as TargetCopies
// places them. Equal neighbours break it too, and so does a period that is no number. Nothing
// when the periods strictly ascend or strictly descend (also for fewer than two).
std::optional<std::size_t> FirstTargetPeriodOutOfOrder(const std::vector<double>& periods);

// The copies of a target that are drawn and fitted: a blank period (+infinity) lies 1e-7 s beyond
// its predecessor in the direction of the list (a blank first period at 0.0), a blank value is
// 0.0, and ascending periods are reversed so that they descend. The stored target is not changed.
void TargetCopies(const std::vector<double>& periods, const std::vector<double>& values,
                  std::vector<double>& drawnPeriods, std::vector<double>& drawnValues);

}  // namespace torva

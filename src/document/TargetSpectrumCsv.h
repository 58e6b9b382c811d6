#pragma once
// The target spectrum of the response-spectrum path: its CSV file and the copies that are drawn
// and fitted.
//
// Target spectrum CSV file: code page 932 text.
//   line 1:  the spectrum name up to the first comma (1 to 259 characters); the rest is not used
//   line 2+: period (s) "," acceleration response (gal)
// The periods may ascend or descend; the file's order is kept.
#include <string>
#include <string_view>
#include <vector>

namespace torva {

enum class TargetCsvError {
    None,
    BadLine,  // the line `line` is not what it must be
    NoData,   // no data line
};

struct TargetCsvParse {
    TargetCsvError error = TargetCsvError::None;
    int line = 0;  // 1-based number of the first malformed line
    std::u16string name;
    std::vector<double> periods;
    std::vector<double> values;
};

// Reads the bytes of a target spectrum file. Line ends are CRLF or LF. Every data line holds two
// finite numbers separated by a comma; empty fields may follow (a spreadsheet pads rows). Blank
// lines at the end are skipped; any other malformed line, "nan" or "inf" refuses the whole file.
TargetCsvParse ParseTargetSpectrumCsvBytes(std::string_view bytes);

// Reads a target spectrum file. A file that cannot be opened or is refused is reported in a
// message box naming the file and gives false; the outputs are then unchanged.
bool ReadTargetSpectrumCsvFile(const std::u16string& path, std::u16string& name, std::vector<double>& periods,
                               std::vector<double>& values);

// The copies of a target that are drawn and fitted: a blank period (+infinity) lies 1e-7 s beyond
// its predecessor in the direction of the list (a blank first period at 0.0), a blank value is
// 0.0, and ascending periods are reversed so that they descend. The stored target is not changed.
void TargetCopies(const std::vector<double>& periods, const std::vector<double>& values,
                  std::vector<double>& drawnPeriods, std::vector<double>& drawnValues);

}  // namespace torva

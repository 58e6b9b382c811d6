// Fuzzes the target spectrum reader: no input may crash it; what it takes in is a named, non-empty
// target of at most kMaxTargetPoints points (periods above 0 and strictly ordered, values of 0 or
// more) whose drawn and fitted copies keep every point and strictly descend; everything else is refused with no point, and with
// the number of a line of the file where a line is to blame.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/TargetSpectrumCsv.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// An empty file still has its (empty) line 1.
int LineCount(std::string_view bytes)
{
    int lines = 1;
    for (char c : bytes)
        if (c == '\n') ++lines;
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const torva::TargetCsvParse target = torva::ParseTargetSpectrumCsvBytes(bytes);
    if (target.error != torva::TargetCsvError::None) {
        Check(target.periods.empty() && target.values.empty());
        if (target.error == torva::TargetCsvError::TooManyPoints || target.error == torva::TargetCsvError::NoData)
            Check(target.line == 0);
        else
            Check(target.line >= 1 && target.line <= LineCount(bytes));
        return 0;
    }
    Check(!target.name.empty() && target.name.size() <= 259);
    Check(!target.periods.empty() && target.periods.size() == target.values.size());
    Check(target.periods.size() <= torva::kMaxTargetPoints);
    for (double p : target.periods) Check(std::isfinite(p) && p > 0.0);
    for (double v : target.values) Check(std::isfinite(v) && v >= 0.0);
    std::vector<double> periods, values;
    torva::TargetCopies(target.periods, target.values, periods, values);
    Check(periods.size() == target.periods.size() && values.size() == target.values.size());
    Check(!torva::FirstTargetPeriodOutOfOrder(target.periods));
    for (std::size_t i = 1; i < periods.size(); ++i) Check(periods[i] < periods[i - 1]);
    return 0;
}

// libFuzzer entry: any bytes go through the waveform CSV reader and the target spectrum reader.
// What a reader accepts must hold what the program relies on; everything else must be refused
// with the number of a line of the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/TargetSpectrumCsv.h"
#include "document/WaveCsv.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// An empty file still has its (empty) line 1.
std::size_t LineCount(std::string_view bytes)
{
    std::size_t lines = 1;
    for (char c : bytes)
        if (c == '\n') ++lines;
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(LineCount(bytes));

    const torva::WaveCsvParse wave = torva::ParseWaveCsvBytes(bytes);
    if (wave.error == torva::WaveCsvError::None) {
        Check(!wave.name.empty() && wave.name.size() <= 259);
        Check(std::isfinite(wave.timeStep) && wave.timeStep > 0.0);
        Check(!wave.samples.empty());
        for (double s : wave.samples) Check(!std::isnan(s) && s != -INFINITY);
    } else if (wave.error == torva::WaveCsvError::BadLine) {
        Check(wave.line >= 1 && wave.line <= lines && wave.samples.empty());
    }

    const torva::TargetCsvParse target = torva::ParseTargetSpectrumCsvBytes(bytes);
    if (target.error == torva::TargetCsvError::None) {
        Check(!target.name.empty() && target.name.size() <= 259);
        Check(!target.periods.empty() && target.periods.size() == target.values.size());
        for (double p : target.periods) Check(std::isfinite(p));
        for (double v : target.values) Check(std::isfinite(v));
        // The drawn copies keep every point and descend at their ends.
        std::vector<double> periods, values;
        torva::TargetCopies(target.periods, target.values, periods, values);
        Check(periods.size() == target.periods.size() && periods.front() >= periods.back());
    } else if (target.error == torva::TargetCsvError::BadLine) {
        Check(target.line >= 1 && target.line <= lines && target.periods.empty());
    }
    return 0;
}

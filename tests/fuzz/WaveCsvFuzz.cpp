// Fuzzes the waveform CSV reader: no input may crash it, and whatever it takes in satisfies the
// limits of a waveform and is written back by the writer's formatting into a file it reads again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/TextConversion.h"
#include "document/WaveCsv.h"
#include "document/WaveSampleLimit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const torva::WaveCsvParse parsed = torva::ParseWaveCsvBytes(bytes);
    if (parsed.error != torva::WaveCsvError::None) {
        if (!parsed.samples.empty()) std::abort();
        return 0;
    }
    if (parsed.samples.empty() || !torva::IsWaveSampleCountAllowed(parsed.samples.size())) std::abort();
    if (parsed.name.empty() || parsed.name.size() > 259) std::abort();
    if (!std::isfinite(parsed.timeStep) || !(parsed.timeStep > 0.0)) std::abort();
    for (double v : parsed.samples)
        if (std::isnan(v) || v == -INFINITY) std::abort();

    const std::vector<double> times(parsed.samples.size(), 0.0);
    const std::string again = torva::BuildWaveCsvBytes(torva::Utf16ToCp932OrQuestionMark(parsed.name),
                                                       parsed.timeStep, times, parsed.samples);
    const torva::WaveCsvParse reread = torva::ParseWaveCsvBytes(again);
    if (reread.error != torva::WaveCsvError::None || reread.samples.size() != parsed.samples.size()) std::abort();
    return 0;
}

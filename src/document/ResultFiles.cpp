/*
 * Saves one waveform as three CSV files and reports those that failed. WriteResultFiles builds the
 * paths and the time column, then passes each pair of columns to WriteOne, which checks them
 * before WriteBytes touches the disk. The paths it returns are meant for ResultFilesWarning.
 */
#include "document/ResultFiles.h"

#include <cmath>
#include <fstream>

#include "document/TextConversion.h"
#include "document/WaveCsv.h"

namespace torva {

namespace {

bool WriteBytes(const std::u16string& path, const std::string& bytes)
{
    // Binary mode keeps the prepared line ends and code page bytes unchanged on Windows.
    std::ofstream out(ToFsPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the state is read afterwards to catch a failure, such as a
    // full disk, that shows up only then.
    out.close();
    return static_cast<bool>(out);
}

// Writes one file of pairs; false when it is skipped or cannot be written.
bool WriteOne(const std::u16string& path, const std::u16string& title, double timeStep, const std::vector<double>& xs,
              const std::vector<double>& ys)
{
    // Refused data returns before the file is opened, so an existing file at that path keeps its
    // content.
    if (title.empty() || !std::isfinite(timeStep) || !(timeStep > 0.0)) return false;
    if (xs.empty() || xs.size() != ys.size()) return false;
    return WriteBytes(path, BuildWaveCsvBytes(Utf16ToCp932OrQuestionMark(title), timeStep, xs, ys));
}

}  // namespace

std::array<std::u16string, 3> ResultFilePaths(const std::u16string& base, const std::u16string& extension)
{
    return {base + extension, base + u"_AccSpec" + extension, base + u"_FFT" + extension};
}

std::vector<std::u16string> WriteResultFiles(const std::u16string& base, const std::u16string& extension,
                                             const ResultSeries& series)
{
    const std::array<std::u16string, 3> paths = ResultFilePaths(base, extension);
    std::vector<double> times(series.samples.size());
    // Multiplying, rather than adding the step repeatedly, keeps rounding errors from piling up.
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * series.timeStep;
    // The three writes do not depend on each other: one failure does not stop the rest. An empty
    // name skips only the time history, because the other two titles still have their suffix.
    const bool written[3] = {
        WriteOne(paths[0], series.name, series.timeStep, times, series.samples),
        WriteOne(paths[1], series.name + u"_加速度応答スペクトル", series.timeStep, series.spectrumPeriods,
                 series.spectrumValues),
        WriteOne(paths[2], series.name + u"_フーリエスペクトル", series.timeStep, series.fourierPeriods,
                 series.fourierAmplitudes),
    };
    std::vector<std::u16string> notWritten;
    for (std::size_t k = 0; k < 3; ++k)
        if (!written[k]) notWritten.push_back(paths[k]);
    return notWritten;
}

// Puts each path on its own line before the closing sentence. An empty list still yields that
// sentence, so callers should test for it first.
std::u16string ResultFilesWarning(const std::vector<std::u16string>& notWritten)
{
    std::u16string text;
    for (const std::u16string& path : notWritten) text += path + u"\n";
    return text + u"を書き込めません。";
}

}  // namespace torva

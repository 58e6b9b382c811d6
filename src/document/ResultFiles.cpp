#include "document/ResultFiles.h"

#include "document/WaveCsv.h"

namespace torva {

std::array<std::u16string, 3> ResultFilePaths(const std::u16string& base, const std::u16string& extension)
{
    return {base + extension, base + u"_AccSpec" + extension, base + u"_FFT" + extension};
}

std::vector<ResultFileFailure> WriteResultFiles(const std::u16string& base, const std::u16string& extension,
                                                const ResultSeries& series)
{
    const std::array<std::u16string, 3> paths = ResultFilePaths(base, extension);
    std::vector<double> times(series.samples.size());
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * series.timeStep;
    const WaveCsvWriteResult written[3] = {
        WriteWaveCsvFile(paths[0], series.name, series.timeStep, times, series.samples),
        WriteWaveCsvFile(paths[1], series.name + u"_加速度応答スペクトル", series.timeStep, series.spectrumPeriods,
                         series.spectrumValues),
        WriteWaveCsvFile(paths[2], series.name + u"_フーリエスペクトル", series.timeStep, series.fourierPeriods,
                         series.fourierAmplitudes),
    };
    std::vector<ResultFileFailure> failures;
    for (std::size_t k = 0; k < 3; ++k)
        if (!written[k]) failures.push_back({paths[k], WaveCsvWriteReason(written[k])});
    return failures;
}

std::u16string ResultFilesWarning(const std::vector<ResultFileFailure>& failures)
{
    std::u16string text;
    for (const ResultFileFailure& failure : failures) text += failure.path + u"（" + failure.reason + u"）\n";
    return text + u"を書き込めません。既にあるファイルは変更していません。";
}

}  // namespace torva

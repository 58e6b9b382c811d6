/*
 * Writes one calculation result as three wave CSV files: the waveform, its response spectrum and
 * its Fourier spectrum. WriteResultFiles builds all the bytes in memory, stages each file beside
 * its target and renames only when no step gave a reason against it, so most failures come before
 * a target changes. One index k means the same file in the paths, bytes, staged files and reasons,
 * and an empty reason means that nothing is wrong so far. The name check and the overwrite
 * question are separate functions that WriteResultFiles does not call; they belong before it.
 */
#include "document/ResultFiles.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "document/ProjectFile.h"
#include "document/TextConversion.h"
#include "document/WaveCsv.h"

namespace torva {

namespace {

constexpr char16_t kSpectrumSuffix[] = u"_加速度応答スペクトル";
constexpr char16_t kFourierSuffix[] = u"_フーリエスペクトル";
// The response-spectrum suffix is the longer of the two (11 characters against 10), so a name that
// leaves room for it fits in all three files. A longer suffix added here must take over this
// check.
static_assert(kMaxResultNameLength + std::char_traits<char16_t>::length(kSpectrumSuffix) == kMaxWaveCsvNameLength);

// Shared by the whole process; null means that no hook is called.
ResultFilesRenameHook g_renameHook = nullptr;

std::u16string Decimal(std::size_t n)
{
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// The name's length as the reader decodes what the writer writes.
std::size_t WrittenNameLength(const std::u16string& name)
{
    return Cp932ToUtf16(Utf16ToCp932OrQuestionMark(name)).size();
}

// The three files' bytes, checked; the reason of each refused one.
std::array<std::u16string, 3> BuildResultBytes(const ResultSeries& series, std::array<std::string, 3>& bytes)
{
    std::vector<double> times(series.samples.size());
    // Multiplied from the index rather than summed up, so rounding does not build up over a long
    // record: with a step of 0.01, sample 250 is at 2.5.
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * series.timeStep;
    // All three are built even when the first is refused, so that each refused file gets its own
    // reason.
    const WaveCsvWriteResult built[3] = {
        BuildCheckedWaveCsvBytes(series.name, series.timeStep, times, series.samples, bytes[0]),
        BuildCheckedWaveCsvBytes(series.name + kSpectrumSuffix, series.timeStep, series.spectrumPeriods,
                                 series.spectrumValues, bytes[1]),
        BuildCheckedWaveCsvBytes(series.name + kFourierSuffix, series.timeStep, series.fourierPeriods,
                                 series.fourierAmplitudes, bytes[2]),
    };
    std::array<std::u16string, 3> reasons;
    for (std::size_t k = 0; k < 3; ++k)
        if (!built[k]) reasons[k] = WaveCsvWriteReason(built[k]);
    return reasons;
}

std::u16string CannotWriteReason(const ProjectFileResult& result)
{
    const std::u16string reason = FileWriteFailureReason(result.systemError);
    // The fallback matters beyond the wording: callers take an empty reason for success, and an
    // unknown system error (0) has no text of its own.
    return reason.empty() ? u"ファイルを書き込めませんでした。" : reason;
}

// Each file whose bytes were built goes to a temporary file beside its target; the reasons of
// those that cannot.
void StageResultFiles(const std::array<std::u16string, 3>& paths, const std::array<std::string, 3>& bytes,
                      std::array<StagedFile, 3>& staged, std::array<std::u16string, 3>& reasons)
{
    for (std::size_t k = 0; k < 3; ++k) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes[k].data());
        const ProjectFileResult r = StageFileContents(ToFsPath(paths[k]), {data, bytes[k].size()}, staged[k]);
        if (!r) reasons[k] = CannotWriteReason(r);
    }
}

// Two names of the set that lead to one file (a link) would leave one file holding the other's
// contents; such a pair is refused.
void RefuseSharedTargets(const std::array<StagedFile, 3>& staged, std::array<std::u16string, 3>& reasons)
{
    // Compares the pairs (1,0), (2,0) and (2,1); the reason goes to the later file of a pair,
    // which is enough to stop the whole set.
    for (std::size_t k = 1; k < 3; ++k) {
        for (std::size_t j = 0; j < k; ++j) {
            // A file that was not staged already has its reason.
            if (!staged[k].IsStaged() || !staged[j].IsStaged()) continue;
            std::error_code ec;
            const std::filesystem::path a = std::filesystem::weakly_canonical(staged[j].Target(), ec);
            const std::filesystem::path b = std::filesystem::weakly_canonical(staged[k].Target(), ec);
            if (!ec && a == b) reasons[k] = u"ほかの結果ファイルと同じファイルを指しています。";
        }
    }
}

bool AnyReason(const std::array<std::u16string, 3>& reasons)
{
    for (const std::u16string& reason : reasons)
        if (!reason.empty()) return true;
    return false;
}

// Nothing was replaced: the files that failed with their reasons, the others withheld.
void MarkNoneWritten(ResultFilesOutcome& outcome, const std::array<std::u16string, 3>& reasons)
{
    for (std::size_t k = 0; k < 3; ++k) {
        ResultFileOutcome& file = outcome.files[k];
        // If only file 1 has a reason, it becomes Failed, and files 0 and 2 become Withheld
        // although their bytes were good.
        file.state = reasons[k].empty() ? ResultFileState::Withheld : ResultFileState::Failed;
        file.reason = reasons[k].empty() ? u"ほかのファイルを書き込めないため、書き込んでいません。" : reasons[k];
    }
}

// Renames the staged files into place in order, up to the first that fails.
void PutResultFilesInPlace(std::array<StagedFile, 3>& staged, ResultFilesOutcome& outcome)
{
    for (std::size_t k = 0; k < 3; ++k) {
        ResultFileOutcome& file = outcome.files[k];
        // Called just before each rename with the file's index, 0 to 2.
        if (g_renameHook) g_renameHook(k);
        // Files renamed earlier are not rolled back. When file 1 fails, file 0 stays Written, file
        // 1 is Failed and file 2 is Withheld, the case that Mixed reports.
        const ProjectFileResult r = staged[k].PutInPlace();
        if (r) {
            file.state = ResultFileState::Written;
            file.reason = u"新しい結果を書き込みました。";
            continue;
        }
        file.state = ResultFileState::Failed;
        file.reason = u"置き換えられませんでした（元のままです）。" + CannotWriteReason(r);
        for (std::size_t rest = k + 1; rest < 3; ++rest) {
            outcome.files[rest].state = ResultFileState::Withheld;
            outcome.files[rest].reason = u"前のファイルを置き換えられなかったため、書き込んでいません（元のままです）。";
        }
        return;
    }
}

}  // namespace

std::array<std::u16string, 3> ResultFilePaths(const std::u16string& base, const std::u16string& extension)
{
    // The order here fixes the index used throughout: "out" with ".csv" gives "out.csv",
    // "out_AccSpec.csv" and "out_FFT.csv".
    return {base + extension, base + u"_AccSpec" + extension, base + u"_FFT" + extension};
}

ResultNameProblem CheckResultName(const std::u16string& name)
{
    if (name.empty()) return ResultNameProblem::Empty;
    // A comma would split the name into two CSV fields, and a line break would end its row.
    if (name.find_first_of(u",\r\n") != std::u16string::npos) return ResultNameProblem::Separator;
    // Tested before the writability check, so that an overlong name is reported with its length; a
    // name of exactly the limit passes.
    if (WrittenNameLength(name) > kMaxResultNameLength) return ResultNameProblem::TooLong;
    // Tested with the longest suffix attached, the form in which the name has to fit.
    if (!IsWaveCsvNameWritable(name + kSpectrumSuffix)) return ResultNameProblem::Unwritable;
    return ResultNameProblem::None;
}

std::u16string ResultNameRefusal(const std::u16string& name)
{
    constexpr char16_t kRefused[] = u"結果ファイルを出力できません。";
    switch (CheckResultName(name)) {
    case ResultNameProblem::None:
        return {};
    case ResultNameProblem::Empty:
        // The conversion to a string object is needed because + cannot join two character arrays.
        return u"波形名が空のため、" + std::u16string(kRefused);
    case ResultNameProblem::Separator:
        return u"波形名「" + name + u"」にカンマ（,）または改行が含まれているため、" + kRefused +
               u"\n結果ファイルの波形名にカンマと改行は使えません。";
    case ResultNameProblem::TooLong:
        return u"波形名が長すぎるため、" + std::u16string(kRefused) + u"\n結果ファイルの波形名は" +
               Decimal(kMaxResultNameLength) + u"文字までです（この波形名は" + Decimal(WrittenNameLength(name)) +
               u"文字です）。";
    case ResultNameProblem::Unwritable:
        return u"波形名「" + name + u"」に結果ファイルに書けない文字が含まれているため、" + kRefused;
    }
    // Reached only by a value outside the enumeration; each named case returns above.
    return {};
}

std::vector<std::u16string> ExistingResultFiles(const std::u16string& base, const std::u16string& extension)
{
    std::vector<std::u16string> existing;
    for (const std::u16string& path : ResultFilePaths(base, extension)) {
        std::error_code ec;
        const std::filesystem::path fsPath = ToFsPath(path);
        // The link itself is examined, not what it points to, so a dangling link counts as
        // present. A path that cannot be examined counts as absent.
        const bool present = std::filesystem::exists(std::filesystem::symlink_status(fsPath, ec));
        // This test does follow links: a folder, or a link to one, is left out of the question
        // because staging refuses it anyway.
        if (present && !std::filesystem::is_directory(fsPath, ec)) existing.push_back(path);
    }
    return existing;
}

std::u16string ResultFilesOverwriteQuestion(const std::vector<std::u16string>& existing)
{
    std::u16string text = u"次のファイルは既にあります。\n";
    for (const std::u16string& path : existing) text += PathForDisplay(path) + u"\n";
    return text + u"置き換えますか？";
}

bool ResultFilesOutcome::AllWritten() const
{
    for (const ResultFileOutcome& file : files)
        if (file.state != ResultFileState::Written) return false;
    return true;
}

bool ResultFilesOutcome::Mixed() const
{
    bool any = false;
    for (const ResultFileOutcome& file : files) any = any || file.state == ResultFileState::Written;
    // True only for one or two written files; none written is a plain failure, not a mixture.
    return any && !AllWritten();
}

ResultFilesOutcome WriteResultFiles(const std::u16string& base, const std::u16string& extension,
                                    const ResultSeries& series)
{
    ResultFilesOutcome outcome;
    const std::array<std::u16string, 3> paths = ResultFilePaths(base, extension);
    // Set before anything can fail, so that every outcome names its files.
    for (std::size_t k = 0; k < 3; ++k) outcome.files[k].path = paths[k];

    std::array<std::string, 3> bytes;
    std::array<std::u16string, 3> reasons = BuildResultBytes(series, bytes);
    // Owns the temporary files: on each way out, those not renamed are removed by the destructors.
    std::array<StagedFile, 3> staged;
    // Every target is tried, so that the message names every file that cannot be written.
    if (!AnyReason(reasons)) {
        StageResultFiles(paths, bytes, staged, reasons);
        RefuseSharedTargets(staged, reasons);
    }
    // Catches refusals from building, staging and the shared-target check alike; beyond this point
    // targets are replaced.
    if (AnyReason(reasons)) {
        MarkNoneWritten(outcome, reasons);
        return outcome;  // the staged files go with `staged`
    }
    PutResultFilesInPlace(staged, outcome);
    return outcome;
}

std::u16string ResultFilesWarning(const ResultFilesOutcome& outcome)
{
    if (outcome.AllWritten()) return {};
    // Not all were written here, so without a mixture none was, and the second text may say that
    // existing files are unchanged.
    std::u16string text =
        outcome.Mixed()
            ? u"結果ファイルの一部だけを新しい結果に置き換えました。3つのファイルは同じ結果ではありません。\n"
            : u"結果ファイルを書き込めませんでした。どのファイルも書き込んでいません（既にあるファイルは元のままです）。\n";
    for (const ResultFileOutcome& file : outcome.files) text += u"\n" + PathForDisplay(file.path) + u"\n　" + file.reason;
    return text;
}

// Stays set for all later writes until replaced; passing null removes it.
void SetResultFilesRenameHook(ResultFilesRenameHook hook) { g_renameHook = hook; }

}  // namespace torva

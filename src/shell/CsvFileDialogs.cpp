/*
 * Asks the user for CSV paths and prepares them for the reader or the writers of results. A
 * cancelled dialog comes back as an empty path, which each caller sees as an empty text or false.
 * The save functions share AskCsvSavePath and differ in who asks about overwriting.
 */
#include "shell/CsvFileDialogs.h"

#include "document/ResultFiles.h"
#include "document/WaveCsv.h"
#include "shell/UiServices.h"

bool ImportWaveCsv(std::u16string& name, double& timeStep, std::vector<double>& samples, QWidget* parent)
{
    torva::FileDialogRequest request;
    request.parent = parent;
    request.filter = QStringLiteral("CSVファイル (*.csv);;All Files (*)");
    request.defaultSuffix = QStringLiteral("csv");
    const QString path = torva::Ui().OpenFileName(request);
    if (path.isEmpty()) return false;
    return ReadWaveCsvFile(torva::ToU16(path), name, timeStep, samples);
}

namespace {

std::u16string AskCsvSavePath(QWidget* parent, bool confirmOverwrite, const std::u16string& proposed = {})
{
    torva::FileDialogRequest request;
    request.parent = parent;
    request.directory = torva::ToQString(proposed);
    request.filter = QStringLiteral("CSVファイル (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    request.confirmOverwrite = confirmOverwrite;
    return torva::ToU16(torva::Ui().SaveFileName(request));
}

}  // namespace

std::u16string PromptCsvSavePath(QWidget* parent) { return AskCsvSavePath(parent, true); }

// Only a dot in the last path component counts: "/a.b/wave" has its dot at 2 but its name starts
// at 5, so the extension is empty. "/a/wave.csv" gives "/a/wave" and ".csv". The base is assigned
// before the extension is cut, so `path` must not be the same string as `base`.
void SplitPathExtension(const std::u16string& path, std::u16string& base, std::u16string& extension)
{
    const std::size_t slash = path.find_last_of(u"/\\");
    const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos || dot < nameStart) {
        base = path;
        extension.clear();
    } else {
        base = path.substr(0, dot);
        extension = path.substr(dot);
    }
}

void PromptCsvSavePathParts(std::u16string& base, std::u16string& extension, QWidget* parent)
{
    SplitPathExtension(PromptCsvSavePath(parent), base, extension);
}

bool PromptResultFilesPath(std::u16string& base, std::u16string& extension, QWidget* parent)
{
    std::u16string proposed;
    for (;;) {
        // After "いいえ" the dialog opens on the name given before.
        const std::u16string path = AskCsvSavePath(parent, false, proposed);
        proposed = path;
        // Splitting before the cancel test means that cancelling leaves both outputs empty, even
        // after an earlier round had filled them.
        SplitPathExtension(path, base, extension);
        if (path.empty()) return false;
        const std::vector<std::u16string> existing = torva::ExistingResultFiles(base, extension);
        if (existing.empty()) return true;
        const QString question = torva::ToQString(torva::ResultFilesOverwriteQuestion(existing));
        if (torva::MessageBox(question, torva::MessageIcon::Warning, torva::MessageButtons::YesNo) ==
            torva::MessageAnswer::Yes)
            return true;
    }
}

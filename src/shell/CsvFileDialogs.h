#pragma once
// The file dialogs of the CSV files: the waveform CSV import and the save dialogs of the results.
#include <string>
#include <vector>

class QWidget;

// Open dialog for a waveform CSV, then the reader (document/WaveCsv.h). False when the dialog is
// cancelled or the file cannot be read (the reader has said why); the outputs are then unchanged.
bool ImportWaveCsv(std::u16string& name, double& timeStep, std::vector<double>& samples,
                   QWidget* parent = nullptr);

// Save dialog for a CSV file (overwrite prompt on); the chosen path or the empty text.
std::u16string PromptCsvSavePath(QWidget* parent = nullptr);
// The same, split into the path without extension and the extension with its dot, so that a
// caller can put a suffix between them; both empty when cancelled.
void PromptCsvSavePathParts(std::u16string& base, std::u16string& extension, QWidget* parent = nullptr);
// The save dialog of the result files (document/ResultFiles.h), split as above: the dialog asks
// nothing itself; when files of the set exist, one question names them all, and "いいえ" shows
// the dialog again. False when the dialog is cancelled.
bool PromptResultFilesPath(std::u16string& base, std::u16string& extension, QWidget* parent = nullptr);
// The split used by PromptCsvSavePathParts.
void SplitPathExtension(const std::u16string& path, std::u16string& base, std::u16string& extension);

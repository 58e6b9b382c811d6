#pragma once
// The read-only tables shipped in the program folder and loaded into the document at every reset:
// the fault table (SystemData/FaultData.csv), the dam attenuation coefficient tables (DamCoef/*.csv,
// one CDamCoefficientSet per file) and the lower-limit spectra (LowSpec/*.csv, one record per file).
//
// Every table is code page 932 text. A line ends at a line feed; a carriage return before it is
// dropped; a Ctrl-Z ends the file as text-mode reading does. Numbers are read with the C scanning
// rules ("." as decimal point). Blank data lines are skipped; a data line with fewer fields than its
// format is refused with a message naming the file and the line.
//
// Messages go through the message hook with the OK button and no icon. A missing required table ends
// the program with exit code 0: the presence check requests it (torva::RequestProgramExit) and
// returns false. A table that cannot be opened or parsed makes its reader show the message and
// return false; the document's reset then requests exit code 1. The library never ends the process.
//
// Folder listings are sorted by file name, so the order of further tables does not depend on the
// file system.
#include <string>
#include <vector>

#include "document/DataTableLoader.h"

class CDamCoefficientSet;
class CFaultTableRow;
class CWaveList;

// ---- presence checks ----
// Each lists the CSV files of one folder inside the program folder (GetExeDirectoryLong), appends
// the full path of every listed file to paths (in name order) and checks the required names:
//   CheckLowSpecFiles:    "h17.csv", "h20_v.csv", "h20_h.csv" in LowSpec
//   CheckDamCoefFiles:    "H20_Ehd_H.csv", "H20_Ehd_V.csv", "H20_MinDis_H.csv", "H20_MinDis_V.csv" in DamCoef
//   CheckSystemDataFiles: "keiarea.csv", "FaultData.csv" in SystemData
// The first missing one is reported by ShowMissingFileAndExit; the result is then false.
bool CheckLowSpecFiles(std::vector<std::u16string>& paths);
bool CheckDamCoefFiles(std::vector<std::u16string>& paths);
bool CheckSystemDataFiles(std::vector<std::u16string>& paths);

// Lists every file (not folders) whose name matches the wild-card pattern ("*" and "?", letter case
// ignored as the platform's listing does), e.g. folder + "LowSpec/*.csv". Appends each file's full
// path to paths and its bare name to names, sorted by name. False when the folder cannot be listed.
bool ListFolderFiles(const std::u16string& pattern, std::vector<std::u16string>& paths,
                     std::vector<std::u16string>& names);

// Shows relativePath + "がありません。" and requests the end of the program with exit code 0.
void ShowMissingFileAndExit(const std::u16string& relativePath);

// Reads one coefficient table into set: line 1 the equation name, line 2 the distance type (0 or 1),
// line 3 the table name, line 4 captions (ignored), then twelve numbers per line. False after its
// message.
bool LoadDamCoefficientCsv(const std::u16string& path, CDamCoefficientSet& set);

// Reads one lower-limit spectrum: line 1 the name, then "period,value" per line (at least one).
// The periods and values are replaced. False after its message.
bool ReadSpectrumCsv(const std::u16string& path, std::u16string& name, std::vector<double>& periods,
                     std::vector<double>& values);

// When the last period is strictly greater than the first, reverses both vectors.
void ReverseIfAscending(std::vector<double>& periods, std::vector<double>& values);

namespace torva {

// Follows the relative path of a missing table in its message.
inline constexpr char16_t kMissingFileSuffix[] = u"がありません。";

// The presence checks against an explicit program folder (ending in "/"); the functions above pass
// GetExeDirectoryLong().
bool CheckLowSpecFiles(const std::u16string& programFolder, std::vector<std::u16string>& paths);
bool CheckDamCoefFiles(const std::u16string& programFolder, std::vector<std::u16string>& paths);
bool CheckSystemDataFiles(const std::u16string& programFolder, std::vector<std::u16string>& paths);

// Reads the fault table at path and appends one row per data line. False after its message.
bool ReadFaultDataCsv(const std::u16string& path, std::vector<CFaultTableRow>& rows);

// The order in which the lower-limit files are read: the file named "h20_h.csv", then "h20_v.csv",
// then "h17.csv", then every other path in the given order. The names are compared with each file's
// own name only.
std::vector<std::u16string> OrderLowerSpectrumPaths(const std::vector<std::u16string>& paths);

// True when the file's own name contains "FaultData.csv" (such files make up the fault table).
bool IsFaultTableFile(const std::u16string& path);

// The readers of the shipped tables that the document's reset uses (CKestruneDoc::SetTableLoader).
// The document asks its host for the folder listings (the presence checks above), requests the
// end of the program with exit code 1 when a reader fails, and marks the default lower-limit
// spectrum active afterwards.
class ShippedTableLoader : public IDataTableLoader {
public:
    // One set per path, each read with LoadDamCoefficientCsv.
    bool LoadCoefficientSets(const std::vector<std::u16string>& paths,
                             std::vector<CDamCoefficientSet>& sets) override;
    // The rows of every path whose file name contains "FaultData.csv", in the order of paths.
    bool LoadFaultTable(const std::vector<std::u16string>& paths, std::vector<CFaultTableRow>& rows) override;
    // One record per path in the order of OrderLowerSpectrumPaths, read with ReadSpectrumCsv and
    // held with descending periods (ReverseIfAscending).
    bool LoadLowerSpectra(const std::vector<std::u16string>& paths, CWaveList& list) override;
};

}  // namespace torva

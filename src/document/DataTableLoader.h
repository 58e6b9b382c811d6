#pragma once
// Readers of the shipped tables used by the document's reset (CKestruneDoc::ReloadTables and
// CKestruneDoc::LoadLowerSpectra). The document owns the order of the reset and the exit policy;
// the loader owns the file grammar. The program installs the CSV readers of the program folder
// (CKestruneDoc::SetTableLoader); tests install a small loader of their own. Without a loader the
// document leaves the three tables empty.
//
// The document first asks its host for the folder's file list (IDocumentHost::Check...Files),
// empties the target and then calls the loader with that list. A loader that fails shows its own
// message ("<path>を開けません。（読み取りオープン）" and the like) and returns false; the document
// then requests the program's end with exit code 1 and stops its reset.
#include <string>
#include <vector>

class CDamCoefficientSet;
class CFaultTableRow;
class CWaveList;

class IDataTableLoader {
public:
    virtual ~IDataTableLoader() = default;

    // Appends one coefficient set per path, in the order of `paths` ("DamCoef" folder).
    virtual bool LoadCoefficientSets(const std::vector<std::u16string>& paths,
                                     std::vector<CDamCoefficientSet>& sets) = 0;
    // Appends the rows of every path that contains "FaultData.csv", in the order of `paths`
    // ("SystemData" folder); other files there are not read.
    virtual bool LoadFaultTable(const std::vector<std::u16string>& paths, std::vector<CFaultTableRow>& rows) = 0;
    // Appends one spectrum record per path ("LowSpec" folder): first the h20_h table, then
    // h20_v, then h17, then the others in the order of `paths`; a spectrum whose periods ascend
    // is stored reversed. The document marks the default record active afterwards.
    virtual bool LoadLowerSpectra(const std::vector<std::u16string>& paths, CWaveList& list) = 0;
};

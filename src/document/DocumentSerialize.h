#pragma once
// The project file's fields as the document reads and writes them (CKestruneDoc::Serialize), and
// the steps that opening a project file takes around them.
class CArchive;
class CKestruneDoc;

namespace torva {

// ---- the steps of CKestruneDoc::Serialize when it loads ----
// Resets the document (the shipped tables through its host and loader) and reads every field of
// the project file. Returns false when the reset failed (the program's end has been requested);
// throws CArchiveException when the bytes end early, a count or length cannot be right, a count
// passes the program's limits (faults and segments: FaultLimits.h; samples: WaveSampleLimit.h) or
// the values would take more memory than the archive's budget. On any failure the document holds a
// partial read: read into a fresh document and drop it.
bool ReadProjectInto(CArchive& ar, CKestruneDoc& doc);
// The refresh of pages and step buttons after an open, through the document's host; skipped
// without a host and while the application is starting up.
void RefreshAfterOpen(CKestruneDoc& doc);
// Moves every project member (the shipped tables included) from `from` into `to`; the host,
// table loader, path, title and modified state of `to` stay.
void TakeOverProject(CKestruneDoc& to, CKestruneDoc& from);

}  // namespace torva

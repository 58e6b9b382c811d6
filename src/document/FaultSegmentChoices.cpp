// The reference page's per-segment choices of the faults: display flags, reference marks, colours
// and spectrum areas of the two distance kinds.
#include "document/CommonUtils.h"
#include "document/KestruneDoc.h"

namespace {

// Reads element j of the list chosen by the member pointer, or gives the fallback when the fault
// is null or the list lacks j. T is deduced from both the list and the fallback, so their types
// must match exactly. Returning T by value turns the proxy element of a vector<bool> into a plain
// bool.
template <class T>
T ElementOr(const CFaultRecord* fault, const std::vector<T> CFaultRecord::*list, int j, T fallback)
{
    if (!fault || !torva::InRange(fault->*list, j))
        return fallback;
    return (fault->*list)[static_cast<std::size_t>(j)];
}

// Overwrites an existing element and never grows the list, so the list must already hold an entry
// for the segment. The result reports a store, not a change: writing an equal value also returns
// true, and the setters below then mark the document modified.
template <class T>
bool StoreElement(CFaultRecord* fault, std::vector<T> CFaultRecord::*list, int j, T value)
{
    if (!fault || !torva::InRange(fault->*list, j))
        return false;
    (fault->*list)[static_cast<std::size_t>(j)] = value;
    return true;
}

}  // namespace

bool CKestruneDoc::IsFaultAttenuationUsed(int i, int j) const
{
    // A missing fault or segment reads the same as a stored false.
    return ElementOr(FaultAt(i), &CFaultRecord::m_vecAttenuationUsed, j, false);
}

bool CKestruneDoc::IsFaultShortestShown(int i, int j) const
{
    return ElementOr(FaultAt(i), &CFaultRecord::m_vecShortestShown, j, false);
}

bool CKestruneDoc::IsFaultEquivalentShown(int i, int j) const
{
    return ElementOr(FaultAt(i), &CFaultRecord::m_vecEquivalentShown, j, false);
}

bool CKestruneDoc::IsFaultShortestSelected(int i, int j) const
{
    return ElementOr(FaultAt(i), &CFaultRecord::m_vecShortestSelected, j, false);
}

COLORREF CKestruneDoc::GetFaultShortestColor(int i, int j) const
{
    // A bare 0 would deduce int and clash with the list's element type. The fallback equals the
    // colour AddShortestColor appends, so 0 does not prove that the segment is missing.
    return ElementOr(FaultAt(i), &CFaultRecord::m_vecShortestColors, j, COLORREF{0});
}

void CKestruneDoc::SetFaultShortestColor(int i, int j, COLORREF color)
{
    if (StoreElement(FaultAt(i), &CFaultRecord::m_vecShortestColors, j, color))
        SetModifiedFlag(true);
}

void CKestruneDoc::SetFaultEquivalentColor(int i, int j, COLORREF color)
{
    if (StoreElement(FaultAt(i), &CFaultRecord::m_vecEquivalentColors, j, color))
        SetModifiedFlag(true);
}

// Only sets the mark; it cannot clear it and leaves the marks of other segments as they are.
void CKestruneDoc::SetFaultShortestSelected(int i, int j)
{
    if (StoreElement(FaultAt(i), &CFaultRecord::m_vecShortestSelected, j, true))
        SetModifiedFlag(true);
}

void CKestruneDoc::SetFaultShortestArea(int i, int j, double area)
{
    if (StoreElement(FaultAt(i), &CFaultRecord::m_vecShortestAreas, j, area))
        SetModifiedFlag(true);
}

void CKestruneDoc::SetFaultEquivalentArea(int i, int j, double area)
{
    if (StoreElement(FaultAt(i), &CFaultRecord::m_vecEquivalentAreas, j, area))
        SetModifiedFlag(true);
}

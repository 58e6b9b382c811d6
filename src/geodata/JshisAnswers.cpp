// Reading the two J-SHIS answers into fault records.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/TextConversion.h"
#include "geodata/JshisClient.h"
#include "geodata/JshisQuery.h"

using nlohmann::json;

namespace {

// A value of another type than the one the answer must carry (a missing member counts as null).
struct AnswerTypeError {};
// A geometry answer that is well typed but cannot be used (open ring, too few points, segment
// count not matching the features).
struct AnswerShapeError {};

// The null lives in a function-local static, so Member can return a reference to it that stays
// valid after the call, just like a reference into the parsed answer.
const json& NullValue()
{
    static const json kNull;
    return kNull;
}

// Looks up one member and signals a bad answer by exception, so lookups can be nested without
// checks between them. If "seisact_model" is missing, the first Member returns null, and the next
// Member on that null throws AnswerTypeError.
const json& Member(const json& object, const char* key)
{
    if (!object.is_object())
        throw AnswerTypeError{};
    // find leaves the object as it is and reports a missing key through end(). The const
    // operator[] of the library requires the key to exist, so it can't stand in here.
    const auto it = object.find(key);
    return it == object.end() ? NullValue() : *it;
}

// A missing text member arrives here as null and is refused, whereas an empty string is accepted
// and later shown as a placeholder. A number such as 7.1 without quotes is refused too.
std::u16string Text(const json& value)
{
    if (!value.is_string())
        throw AnswerTypeError{};
    return Utf8ToWide(value.get_ref<const std::string&>());
}

// The reference points into the parsed root, so it may be used only while that root is alive and
// unchanged. Both readers keep root as a local for their whole run.
const json::array_t& Array(const json& value)
{
    if (!value.is_array())
        throw AnswerTypeError{};
    return value.get_ref<const json::array_t&>();
}

// Integers and fractions are both accepted and come back as double; a number sent as text, such as
// "3", throws.
double Number(const json& value)
{
    if (!value.is_number())
        throw AnswerTypeError{};
    return value.get<double>();
}

std::u16string CountText(std::size_t n) { return Utf8ToWide(std::to_string(n)); }

// The server has no geometry for the fault: it answered "not found", or sent nothing but blanks.
bool IsNoGeometryAnswer(const std::string& text)
{
    // The status belongs to the last transfer remembered on this thread, so this must run after
    // FetchJson on the same thread, with no other download between them.
    if (torva::LastJshisTransfer().httpStatus == 404)
        return true;
    // An empty text also gives npos and so counts as no geometry.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Replaces only a text of length zero; a text holding a single blank is kept as it is.
std::u16string OrDash(std::u16string text) { return IsEmptyString(text) ? std::u16string(u"-") : text; }

// Parses the answer; shows the syntax-error message on failure.
bool Parse(const std::string& text, json& root, const std::u16string& syntaxMessage)
{
    try {
        // A syntax error throws before the assignment, so root keeps its earlier value when this
        // returns false.
        root = json::parse(text);
        return true;
    } catch (const json::exception&) {
        torva::ShowMessage(syntaxMessage, torva::MessageIcon::Error);
        return false;
    }
}

// One fault of the search answer with its texts as received. Placeholders are put in by
// StoreEntry, so the exceedance texts left empty in a search without probabilities end up as "-"
// there.
struct SearchEntry {
    std::u16string rank, code, name, magnitude, ijma;
    std::array<std::u16string, 4> exceedance;  // 5-, 5+, 6-, 6+
};

// Fills a free-standing record. The overload for the document below applies the same placeholders,
// so a change to one belongs in the other as well. An empty name becomes "No Name", the other
// empty texts become "-".
void StoreEntry(CFaultRecord& r, const SearchEntry& e)
{
    r.m_strNumber = OrDash(e.rank);
    r.m_strCode = OrDash(e.code);
    r.m_strName = IsEmptyString(e.name) ? std::u16string(u"No Name") : e.name;
    r.m_strMagnitude = OrDash(e.magnitude);
    r.m_strIntensity = OrDash(e.ijma);
    r.m_strExceedance5Minus = OrDash(e.exceedance[0]);
    r.m_strExceedance5Plus = OrDash(e.exceedance[1]);
    r.m_strExceedance6Minus = OrDash(e.exceedance[2]);
    r.m_strExceedance6Plus = OrDash(e.exceedance[3]);
}

void StoreEntry(CKestruneDoc& doc, const SearchEntry& e)
{
    doc.AppendFault();
    // The new fault is addressed as the last one, so the count must be taken after AppendFault:
    // with 3 faults before the call, the count is 4 and the index 3.
    const int i = doc.GetFaultCount() - 1;
    doc.SetFaultNumber(i, OrDash(e.rank));
    doc.SetFaultCode(i, OrDash(e.code));
    doc.SetFaultName(i, IsEmptyString(e.name) ? std::u16string(u"No Name") : e.name);
    doc.SetFaultMagnitudeText(i, OrDash(e.magnitude));
    doc.SetFaultIntensityText(i, OrDash(e.ijma));
    doc.SetFaultExceedance5Minus(i, OrDash(e.exceedance[0]));
    doc.SetFaultExceedance5Plus(i, OrDash(e.exceedance[1]));
    doc.SetFaultExceedance6Minus(i, OrDash(e.exceedance[2]));
    doc.SetFaultExceedance6Plus(i, OrDash(e.exceedance[3]));
}

// Holding area for a geometry answer, filled completely before a record or the document is
// touched. The vectors run in parallel with one entry per segment: cornerLat[2][0] is the latitude
// of corner 3 of the first segment, and lens[0] is the length of that same segment.
struct Geometry {
    int segmentCount = 0;
    std::u16string recurrence, latest, p30, p50, magnitude;
    std::vector<std::u16string> types, lons, lats, deps, lens, wids, strs, dips;
    std::array<std::vector<double>, 4> cornerLon, cornerLat, cornerDepth;
};

// Outcomes the caller treats differently: NotPolygon clears the caller's keep flag, TooMany shows
// a message. Wrong types and unusable shapes travel as exceptions instead.
enum class GeometryRead { Ok, NotPolygon, TooMany };

// The outer ring of a polygon: closed, at least four points of at least three numbers each.
// Corners 1 to 4 are its first four points.
void ReadRing(const json& coordinates, Geometry& g)
{
    const json::array_t& rings = Array(coordinates);
    if (rings.empty())
        throw AnswerShapeError{};
    // Only the first ring is read; further rings of the polygon are ignored and not checked.
    const json::array_t& ring = Array(rings.front());
    if (ring.size() < 4)
        throw AnswerShapeError{};
    // Points are collected first and copied to g after the closing test, so a ring that fails adds
    // no corners.
    std::vector<std::array<double, 3>> points;
    points.reserve(ring.size());
    for (const json& p : ring) {
        const json::array_t& numbers = Array(p);
        std::array<double, 3> xyz{};
        // The loop runs over all numbers of the point, so a fourth entry must be numeric too,
        // although just the first three are kept.
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const double v = Number(numbers[k]);
            if (k < 3)
                xyz[k] = v;
        }
        if (numbers.size() < 3)
            throw AnswerShapeError{};
        points.push_back(xyz);
    }
    // Closed means exactly equal in all three numbers, depth included; there is no tolerance. A
    // ring P1 P2 P3 P4 P1 passes and gives corners P1 to P4. The shortest accepted ring, P1 P2 P3
    // P1, gives a fourth corner equal to the first.
    if (points.front() != points.back())
        throw AnswerShapeError{};
    for (std::size_t c = 0; c < 4; ++c) {
        g.cornerLon[c].push_back(points[c][0]);
        g.cornerLat[c].push_back(points[c][1]);
        g.cornerDepth[c].push_back(points[c][2]);
    }
}

// Fills g step by step and may leave it half filled when it returns early or throws, so g is
// usable only after Ok. An empty feature list is accepted if the announced count truncates to
// zero.
GeometryRead ReadGeometry(const json& root, Geometry& g)
{
    const json& model = Member(root, "seisact_model");
    // Read as a double because the answer may carry a fraction. It is compared with the features
    // after the loop: 2.9 agrees with two features, 3 does not.
    const double count = Number(Member(model, "geom_num"));
    g.recurrence = OrDash(Text(Member(model, "avract")));
    g.latest = OrDash(Text(Member(model, "newact")));
    g.p30 = OrDash(Text(Member(model, "t30p")));
    g.p50 = OrDash(Text(Member(model, "t50p")));
    g.magnitude = OrDash(Text(Member(model, "magu")));
    const json::array_t& features = Array(Member(root, "features"));
    // Tested before the loop, so an oversized answer is turned away without reading a single
    // feature.
    if (features.size() > torva::kMaxFaultSegments)
        return GeometryRead::TooMany;
    for (const json& feature : features) {
        const json& geometry = Member(feature, "geometry");
        // The first feature of another type ends the reading at once, before its properties are
        // looked at. A malformed feature ahead of it would already have thrown, so the order of
        // the features decides which outcome the caller sees.
        if (Text(Member(geometry, "type")) != u"Polygon")
            return GeometryRead::NotPolygon;
        const json& props = Member(feature, "properties");
        g.lons.push_back(OrDash(Text(Member(props, "lon"))));
        g.lats.push_back(OrDash(Text(Member(props, "lat"))));
        g.deps.push_back(OrDash(Text(Member(props, "dep"))));
        g.lens.push_back(OrDash(Text(Member(props, "len"))));
        g.wids.push_back(OrDash(Text(Member(props, "wid"))));
        g.strs.push_back(OrDash(Text(Member(props, "str"))));
        g.dips.push_back(OrDash(Text(Member(props, "dip"))));
        // The type does not come from the answer; each segment starts with the same letter.
        g.types.push_back(u"A");
        ReadRing(Member(geometry, "coordinates"), g);
    }
    // The segment count is the number truncated toward zero; it must match the features.
    if (!std::isfinite(count) || std::trunc(count) != static_cast<double>(features.size()))
        throw AnswerShapeError{};
    // The cast cannot overflow the meaning of the count, since the size was compared with
    // kMaxFaultSegments above and equals the announced number here.
    g.segmentCount = static_cast<int>(features.size());
    return GeometryRead::Ok;
}

// The per-segment flags, areas and colours are appended, while the texts and corners are assigned
// as whole lists. The appended lists therefore match the segment count when the record comes in
// without segment entries.
void StoreGeometry(CFaultRecord& r, const Geometry& g)
{
    r.m_nSegmentCount = g.segmentCount;
    r.m_strRecurrenceInterval = g.recurrence;
    r.m_strLatestActivity = g.latest;
    r.m_strProbability30Years = g.p30;
    r.m_strProbability50Years = g.p50;
    r.m_strSourceMagnitude = g.magnitude;
    // One round per segment keeps every per-segment list the same length: a fault with 2 segments
    // gains two colours of each kind and two entries in each flag and area list.
    for (int k = 0; k < g.segmentCount; ++k) {
        r.AddAttenuationColor();
        r.AddShortestColor();
        r.AddEquivalentColor();
        r.m_vecAttenuationShown.push_back(true);
        r.m_vecAttenuationUsed.push_back(true);
        r.m_vecShortestShown.push_back(true);
        r.m_vecShortestSelected.push_back(false);
        r.m_vecShortestAreas.push_back(0.0);
        r.m_vecEquivalentShown.push_back(true);
        r.m_vecEquivalentSelected.push_back(false);
        r.m_vecEquivalentAreas.push_back(0.0);
        r.m_vecShortestShownOnAdjust.push_back(true);
        r.m_vecEquivalentShownOnAdjust.push_back(true);
    }
    r.m_vecEarthquakeTypes = g.types;
    r.m_vecOriginLongitudes = g.lons;
    r.m_vecOriginLatitudes = g.lats;
    r.m_vecTopDepths = g.deps;
    r.m_vecLengths = g.lens;
    r.m_vecWidths = g.wids;
    r.m_vecStrikes = g.strs;
    r.m_vecDips = g.dips;
    r.m_vecCornerLon = g.cornerLon;
    r.m_vecCornerLat = g.cornerLat;
    r.m_vecCornerDepth = g.cornerDepth;
}

// Counterpart of the record overload, going through the document's functions where they exist. The
// index is used unchecked, so the caller must have compared it with the fault count.
void StoreGeometry(CKestruneDoc& doc, int i, const Geometry& g)
{
    // Written straight into the record, past the document's setters, which is why the modified
    // flag is set by hand on the next line. This also marks the document when the fault has no
    // segments and the loop does not run.
    doc.m_vecFaults[static_cast<std::size_t>(i)].m_nSegmentCount = g.segmentCount;
    doc.SetModifiedFlag(true);
    doc.SetFaultRecurrenceInterval(i, g.recurrence);
    doc.SetFaultLatestActivity(i, g.latest);
    doc.SetFaultProbability30Years(i, g.p30);
    doc.SetFaultProbability50Years(i, g.p50);
    doc.SetFaultSourceMagnitudeText(i, g.magnitude);
    for (int k = 0; k < g.segmentCount; ++k) {
        CFaultRecord& r = doc.m_vecFaults[static_cast<std::size_t>(i)];
        r.AddAttenuationColor();
        r.AddShortestColor();
        r.AddEquivalentColor();
        doc.AddFaultAttenuationShown(i);
        doc.AddFaultAttenuationUsed(i);
        doc.AddFaultShortestShown(i);
        doc.AddFaultShortestSelected(i);
        doc.AddFaultShortestArea(i);
        doc.AddFaultEquivalentShown(i);
        doc.AddFaultEquivalentSelected(i);
        doc.AddFaultEquivalentArea(i);
        doc.AddFaultShortestShownOnAdjust(i);
        doc.AddFaultEquivalentShownOnAdjust(i);
        doc.SetModifiedFlag(true);
    }
    doc.SetFaultEarthquakeTypes(i, g.types);
    doc.SetFaultOriginLongitudes(i, g.lons);
    doc.SetFaultOriginLatitudes(i, g.lats);
    doc.SetFaultTopDepths(i, g.deps);
    doc.SetFaultLengths(i, g.lens);
    doc.SetFaultWidths(i, g.wids);
    doc.SetFaultStrikes(i, g.strs);
    doc.SetFaultDips(i, g.dips);
    // Corner numbers start at 1 and the arrays at 0, so corner 1 takes index 0. Each call passes
    // one value per segment in each of its three lists.
    doc.SetFaultCorner1(i, g.cornerLon[0], g.cornerLat[0], g.cornerDepth[0]);
    doc.SetFaultCorner2(i, g.cornerLon[1], g.cornerLat[1], g.cornerDepth[1]);
    doc.SetFaultCorner3(i, g.cornerLon[2], g.cornerLat[2], g.cornerDepth[2]);
    doc.SetFaultCorner4(i, g.cornerLon[3], g.cornerLat[3], g.cornerDepth[3]);
}

// The search answer, with `store` called once per fault read whole. `*unreadable` (when given)
// becomes true when the answer is JSON of another shape, the one failure that shows no message.
template <class Store>
bool ReadSearch(const std::string& text, bool withProbabilities, Store&& store, bool* unreadable = nullptr)
{
    json root;
    if (!Parse(text, root, u"Jsonファイルの文法エラーです。(メッシュ別被害地震)"))
        return false;
    try {
        // The status is examined before the fault list, so an error answer needs no "Fault"
        // member. A missing status is not an error status: it throws and counts as unreadable.
        if (IsErrorStatus(Text(Member(root, "status")))) {
            torva::ShowMessage(u"指定された現場位置とAPIパラメータの断層データはありません。(メッシュ別被害地震)",
                               torva::MessageIcon::Warning);
            return false;
        }
        const json::array_t& faults = Array(Member(root, "Fault"));
        // Compared before the first store call, so an answer over the limit adds no faults at all.
        if (faults.size() > torva::kMaxSearchFaults) {
            torva::ShowMessage(u"J-SHISの回答の断層数が上限（" + CountText(torva::kMaxSearchFaults) +
                                   u"）を超えています。(メッシュ別被害地震)",
                               torva::MessageIcon::Error);
            return false;
        }
        for (const json& f : faults) {
            // The entry is built whole before store sees it. If the third of five faults lacks
            // "ijma", two faults have been stored, the third is dropped, and the function returns
            // false with unreadable set.
            SearchEntry e;
            e.rank = Text(Member(f, "rank"));
            e.code = Text(Member(f, "ltecode"));
            e.name = Text(Member(f, "ltename"));
            Text(Member(f, "eqgroup"));  // must be present; not used
            e.magnitude = Text(Member(f, "magnitude"));
            e.ijma = Text(Member(f, "ijma"));
            // Without probabilities these members are not looked up, so their absence is no error.
            if (withProbabilities) {
                e.exceedance[0] = Text(Member(f, "i45_ps"));
                e.exceedance[1] = Text(Member(f, "i50_ps"));
                e.exceedance[2] = Text(Member(f, "i55_ps"));
                e.exceedance[3] = Text(Member(f, "i60_ps"));
            }
            store(e);
        }
    } catch (const AnswerTypeError&) {
        // The flag is only ever raised, never cleared here, so the caller has to start it at
        // false.
        if (unreadable)
            *unreadable = true;
        return false;  // the faults read before stay
    } catch (const json::exception&) {
        if (unreadable)
            *unreadable = true;
        return false;
    }
    // Also reached with an empty fault list, so true does not promise that store was called.
    return true;
}

// The fault search, with `store` called once per fault read whole.
template <class Store>
bool RunSearch(CJshisQuery& q, Store&& store, bool* unreadable = nullptr)
{
    // Must come first: the checks also fill in the mode, version, case, period and intensity codes
    // that BuildSearchTarget writes into the address.
    if (!q.CheckSearchParameters())
        return false;
    const std::string url = torva::GetJshisClientSettings().server.BaseUrl() + q.BuildSearchTarget();
    std::string text;
    if (!FetchJson(Utf8ToWide(url), text))
        return false;
    // Mode "C" comes from scenario 0, set by CheckScenario a moment before; scenario 1 gives "S"
    // and an answer read without the probability members.
    return ReadSearch(text, q.m_strMode == u"C", store, unreadable);
}

// The geometry answer of the address; `store` is called only when the whole answer is usable.
template <class Store>
bool ReadGeometryAnswer(const std::string& text, const std::u16string& url, bool* keep, Store&& store)
{
    json root;
    if (!Parse(text, root, u"Jsonファイルの文法エラーです。(地震活動モデル情報, " + url + u")"))
        return false;
    Geometry g;
    try {
        if (IsErrorStatus(Text(Member(root, "status")))) {
            torva::ShowMessage(u"指定された現場位置とAPIパラメータの断層データはありません。(地震活動モデル情報, " + url + u")",
                               torva::MessageIcon::Warning);
            return false;
        }
        switch (ReadGeometry(root, g)) {
        case GeometryRead::Ok:
            break;
        case GeometryRead::NotPolygon:
            // False tells the caller this fault is not to be kept. The other failures here leave
            // the flag alone, so its starting value decides for them.
            if (keep)
                *keep = false;
            return false;
        case GeometryRead::TooMany:
            torva::ShowMessage(u"J-SHISの回答のセグメント数が上限（" + CountText(torva::kMaxFaultSegments) +
                                   u"）を超えています。(地震活動モデル情報, " + url + u")",
                               torva::MessageIcon::Error);
            return false;
        }
    } catch (const AnswerTypeError&) {
        // An answer of the wrong type or shape fails without a message; the caller learns of it
        // from the return value alone.
        return false;
    } catch (const AnswerShapeError&) {
        return false;
    } catch (const json::exception&) {
        return false;
    }
    // Called outside the try block, so an exception thrown while storing reaches the caller
    // instead of passing for a bad answer.
    store(g);
    return true;
}

// The geometry request; `store` is called only when the whole answer is usable.
template <class Store>
bool RunGeometry(CJshisQuery& q, const std::u16string& code, bool* keep, Store&& store)
{
    // Settled before any request goes out: such a code clears keep and is never sent. The code
    // becomes part of the address path, hence the test on its characters.
    if (code.find(u"ASG") != std::u16string::npos || !torva::IsSafeFaultCode(code)) {
        if (keep)
            *keep = false;
        return false;
    }
    // Sets the version and case codes that BuildGeometryTarget needs, so it has to precede
    // building the address.
    if (!q.CheckGeometryParameters())
        return false;
    const std::u16string url =
        Utf8ToWide(torva::GetJshisClientSettings().server.BaseUrl() + q.BuildGeometryTarget(code));
    std::string text;
    if (!FetchJson(url, text))
        return false;
    // Has to come before parsing, because a blank text, or a "not found" page that is not JSON,
    // would otherwise bring up the syntax-error message.
    if (IsNoGeometryAnswer(text))
        return false;  // no data for the fault: the retrieval names it with the others kept without geometry
    return ReadGeometryAnswer(text, url, keep, store);
}

}  // namespace

// Appends to the faults already in the document. No unreadable flag is passed, so this overload
// reports such an answer only as false.
bool CJshisQuery::SearchFaults(CKestruneDoc& doc)
{
    return RunSearch(*this, [&](const SearchEntry& e) { StoreEntry(doc, e); });
}

bool CJshisQuery::SearchFaults(std::vector<CFaultRecord>& faults, bool* unreadable)
{
    return RunSearch(
        *this,
        [&](const SearchEntry& e) {
            // The record is created in place and then filled; existing elements of the vector
            // stay, but references to them may become invalid as it grows.
            faults.emplace_back();
            StoreEntry(faults.back(), e);
        },
        unreadable);
}

bool CJshisQuery::LoadFaultGeometry(const std::u16string& faultCode, int faultIndex, CKestruneDoc& doc, bool* keep)
{
    // A bad index ends the call before any request and leaves keep untouched. The lambda later
    // relies on this test, so the faults must not be removed or reordered while the request runs.
    if (faultIndex < 0 || faultIndex >= doc.GetFaultCount())
        return false;
    return RunGeometry(*this, faultCode, keep, [&](const Geometry& g) { StoreGeometry(doc, faultIndex, g); });
}

bool CJshisQuery::LoadFaultGeometry(const std::u16string& faultCode, CFaultRecord& fault, bool* keep)
{
    return RunGeometry(*this, faultCode, keep, [&](const Geometry& g) { StoreGeometry(fault, g); });
}

namespace torva {

// Reads an answer already in hand, with no parameter check and no transfer; faults are appended as
// in the search itself.
bool ReadFaultSearchAnswer(const std::string& text, bool withProbabilities, std::vector<CFaultRecord>& faults)
{
    return ReadSearch(text, withProbabilities, [&](const SearchEntry& e) {
        faults.emplace_back();
        StoreEntry(faults.back(), e);
    });
}

// Skips the "not found" and blank test made for a live request, so a blank text here counts as a
// syntax error. The url serves only the messages.
bool ReadFaultGeometryAnswer(const std::string& text, const std::u16string& url, CFaultRecord& fault, bool* keep)
{
    return ReadGeometryAnswer(text, url, keep, [&](const Geometry& g) { StoreGeometry(fault, g); });
}

}  // namespace torva

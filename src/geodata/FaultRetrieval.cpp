/*
 * Fetches faults from J-SHIS and works out each segment's centre depth and distances to the site
 * in plane rectangular coordinates. MakeFaultRetrievalInput collects the document's settings,
 * RetrieveFaults works from that input, and StoreFaultRetrieval puts a successful result back.
 * Ranking mode takes its faults from a J-SHIS search, the other mode from the fault table rows
 * within the search range; both load geometry through one GeometryFetcher before computing. A
 * failure gives an unsuccessful result, so the document keeps its faults.
 */
#include "geodata/FaultRetrieval.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <set>
#include <utility>

#include "core/FaultDistance.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/NumberText.h"
#include "document/SitePosition.h"
#include "document/Types.h"
#include "geodata/JshisClient.h"
#include "geodata/PlaneRect.h"
#include "geodata/PlaneZoneName.h"

namespace torva {

namespace {

constexpr char16_t kZoneRefusal[] = u"平面直角座標系番号の指定が間違っています。「現場設定」で指定して下さい。";
constexpr char16_t kNoRowsInRange[] = u"指定された現場位置の主要断層データはありません。";
constexpr char16_t kTransferFailed[] = u"J-SHISとの通信に失敗しました。";
constexpr char16_t kFaultsUnchanged[] = u"断層データは取得前のままです。";
constexpr char16_t kUnreadableSearch[] = u"J-SHISの回答を読み取れませんでした。(メッシュ別被害地震)";
constexpr char16_t kConversionFailed[] = u"平面直角座標への変換に失敗しました。";
constexpr char16_t kKeptWithoutGeometry[] =
    u"次の断層は形状データを取得できなかったため、セグメントと距離がありません。";

// A point in plane rectangular coordinates, km.
struct PlanePoint {
    double easting = 0.0;
    double northing = 0.0;
};

std::u16string DegreesText(double lat, double lon)
{
    return u"(北緯" + FormatFixed(lat, 5) + u", 東経" + FormatFixed(lon, 5) + u")";
}

// The point in the zone; nothing (after the message) when the conversion fails.
std::optional<PlanePoint> ToPlane(double lat, double lon, int zone)
{
    double x = 0.0, y = 0.0;
    // A conversion that reports success but yields NaN or infinity is refused too, since such a
    // value would run on into the distances.
    if (!LatLonToPlaneRect(x, y, zone, lat, lon) || !std::isfinite(x) || !std::isfinite(y)) {
        ShowMessage(kConversionFailed + DegreesText(lat, lon), MessageIcon::Error);
        return std::nullopt;
    }
    // x points north and y east, in metres, so the two change places and are divided by 1000: x =
    // -35000, y = 12000 becomes easting 12, northing -35.
    return PlanePoint{y / 1000.0, x / 1000.0};
}

// The number at the start of the text, or nothing when it does not begin with one.
std::optional<double> NumberOf(const std::u16string& text)
{
    std::size_t pos = 0;
    double v = 0.0;
    if (!ScanDouble(text, pos, v) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::u16string TransferErrorText(TransferError e)
{
    switch (e) {
    case TransferError::Connect: return u"サーバーに接続できませんでした。";
    case TransferError::Timeout: return u"制限時間内に受信が終わりませんでした。";
    case TransferError::Stalled: return u"受信が途中で止まりました。";
    case TransferError::TooLarge: return u"受信データが大きすぎます。";
    default: return u"通信エラーが発生しました。";
    }
}

enum class GeometryOutcome {
    Keep,   // the fault stays, with its geometry or, when the answer had none, without
    Drop,   // no geometry to fetch, or not a polygon: the fault is left out
    Abort,  // the transfer failed or the retrieval grew too large: the retrieval ends as failed
};

// The geometry requests of one retrieval. A failed transfer ends the retrieval (the document keeps
// its faults); the faults whose answer carried no usable geometry are named in one warning at the end.
class GeometryFetcher {
public:
    // The query is held by reference and has to outlive the fetcher. Use one fetcher per
    // retrieval, because the segment total runs over all its faults.
    explicit GeometryFetcher(CJshisQuery& query) : m_query(query) {}

    GeometryOutcome Load(CFaultRecord& fault)
    {
        bool keep = true;
        // Takes away the result of any earlier transfer, so that a failure read after this request
        // is not an old one.
        TakeLastJshisTransfer();
        const bool ok = m_query.LoadFaultGeometry(fault.m_strCode, fault, &keep);
        // Tested before ok: a fault to be left out neither reports a transfer, nor appears in the
        // warning, nor adds to the segment total.
        if (!keep)
            return GeometryOutcome::Drop;
        // A failed load ends the retrieval only when ReportTransferFailure shows a message;
        // otherwise the fault stays and its name goes into the closing warning.
        if (!ok) {
            if (ReportTransferFailure(TakeLastJshisTransfer(), u"断層形状 " + fault.m_strCode))
                return GeometryOutcome::Abort;
            m_withoutGeometry.push_back(fault.m_strName);
        }
        // Runs over the faults kept so far; a negative count adds nothing. A total equal to the
        // limit still passes.
        m_segments += std::max(0, fault.m_nSegmentCount);
        if (m_segments > kMaxRetrievalSegments) {
            ShowMessage(u"セグメントの合計が上限（" + FormatFixed(kMaxRetrievalSegments, 0) +
                            u"）を超えるため、断層データの取得を中止しました。\n" + kFaultsUnchanged,
                        MessageIcon::Error);
            return GeometryOutcome::Abort;
        }
        return GeometryOutcome::Keep;
    }

    void WarnAboutMissingGeometry() const
    {
        if (m_withoutGeometry.empty())
            return;
        std::u16string text = kKeptWithoutGeometry;
        for (const std::u16string& name : m_withoutGeometry)
            text += u"\n" + name;
        ShowMessage(text, MessageIcon::Warning);
    }

    // Reports a transfer that failed on the way (the address and file failures have their own
    // messages from the client); true when it did.
    static bool ReportTransferFailure(const TransferResult& t, const std::u16string& what)
    {
        switch (t.error) {
        case TransferError::None:
        case TransferError::BadUrl:
        case TransferError::FileOpen:
        case TransferError::FileWrite:
            return false;
        default:
            ShowMessage(std::u16string(kTransferFailed) + u"\n" + what + u": " + TransferErrorText(t.error) + u"\n" +
                            kFaultsUnchanged,
                        MessageIcon::Error);
            return true;
        }
    }

private:
    CJshisQuery& m_query;
    int m_segments = 0;
    std::vector<std::u16string> m_withoutGeometry;
};

// The number of segments that every list read by ComputeFault can supply, so indexes below it stay
// in bounds. With m_nSegmentCount 3 and only 2 dips it is 2; a negative count gives 0.
std::size_t SegmentsOf(const CFaultRecord& f)
{
    std::size_t n = static_cast<std::size_t>(std::max(0, f.m_nSegmentCount));
    for (const auto* list : {&f.m_vecOriginLongitudes, &f.m_vecOriginLatitudes, &f.m_vecTopDepths, &f.m_vecLengths,
                             &f.m_vecWidths, &f.m_vecStrikes, &f.m_vecDips})
        n = std::min(n, list->size());
    return n;
}

// Centre depths and distances of every segment; false (after the message) when an origin cannot
// be converted. A segment whose origin is no number gets missing distances.
bool ComputeFault(CFaultRecord& f, const std::u16string& magnitude, int zone, PlanePoint site)
{
    StoreFaultMagnitude(f, magnitude);
    const std::size_t n = SegmentsOf(f);
    // Full length from the start, so that the positions stay parallel to the depths, strikes and
    // dips. A segment without an origin keeps the placeholder 0, 0, and its distances are
    // overwritten with kNoValue after the calculation.
    std::vector<double> eastings(n, 0.0), northings(n, 0.0);
    std::vector<bool> noOrigin(n, false);
    for (std::size_t j = 0; j < n; ++j) {
        const std::optional<double> lat = NumberOf(f.m_vecOriginLatitudes[j]);
        const std::optional<double> lon = NumberOf(f.m_vecOriginLongitudes[j]);
        if (!lat || !lon) {
            noOrigin[j] = true;
            continue;
        }
        const std::optional<PlanePoint> p = ToPlane(*lat, *lon, zone);
        if (!p)
            return false;
        eastings[j] = p->easting;
        northings[j] = p->northing;
    }
    // Cuts a list to the n common segments before conversion; the iterator range is valid because
    // SegmentsOf returns no more than the size of these lists.
    auto firstN = [n](const std::vector<std::u16string>& texts) {
        return TextsToDoubles(std::vector<std::u16string>(texts.begin(), texts.begin() + static_cast<long>(n)));
    };
    const std::vector<double> tops = firstN(f.m_vecTopDepths), lengths = firstN(f.m_vecLengths),
                              widths = firstN(f.m_vecWidths), dips = firstN(f.m_vecDips),
                              strikes = firstN(f.m_vecStrikes);
    f.SetCenterDepths(CalcCenterDepths(tops, widths, dips));
    std::vector<double> shortest = CalcShortestDistances(strikes, dips, widths, lengths, tops, eastings, northings,
                                                         site.easting, site.northing);
    std::vector<double> equivalent = CalcEquivalentHypocentralDistances(
        strikes, dips, widths, lengths, tops, eastings, northings, site.easting, site.northing);
    for (std::size_t j = 0; j < n; ++j)
        if (noOrigin[j])
            shortest[j] = equivalent[j] = kNoValue;
    f.SetShortestDistances(shortest);
    f.SetEquivalentDistances(equivalent);
    return true;
}

// Gives each segment an empty list and discards spectra held before. Sized by the current
// m_nSegmentCount, so it has to follow SelectListedSegments, which may remove segments.
void SizeSpectrumLists(CFaultRecord& f)
{
    const std::size_t n = static_cast<std::size_t>(std::max(0, f.m_nSegmentCount));
    f.m_vecShortestPeriods.assign(n, {});
    f.m_vecShortestValues.assign(n, {});
    f.m_vecEquivalentPeriods.assign(n, {});
    f.m_vecEquivalentValues.assign(n, {});
}

// A failure ends the retrieval without half-computed faults: the document keeps its own.
void KeepDocumentFaults(FaultRetrievalResult& r)
{
    r.success = false;
    r.faults.clear();
}

CJshisQuery MakeQuery(const FaultRetrievalInput& in)
{
    CJshisQuery q;
    static_cast<JshisParameters&>(q) = in.jshis;
    q.m_dLat = in.siteLat;
    q.m_dLon = in.siteLon;
    return q;
}

void RetrieveRanking(const FaultRetrievalInput& in, int zone, PlanePoint site, FaultRetrievalResult& r)
{
    CJshisQuery q = MakeQuery(in);
    TakeLastJshisTransfer();
    bool unreadable = false;
    // The flag tells an answer that could not be read from a failed transfer. For address and file
    // errors ReportTransferFailure stays silent, but the retrieval fails all the same.
    if (!q.SearchFaults(r.faults, &unreadable)) {
        if (unreadable)
            ShowMessage(std::u16string(kUnreadableSearch) + u"\n" + kFaultsUnchanged, MessageIcon::Error);
        else
            GeometryFetcher::ReportTransferFailure(TakeLastJshisTransfer(), u"断層の検索");
        return KeepDocumentFaults(r);
    }
    GeometryFetcher fetcher(q);
    for (std::size_t i = 0; i < r.faults.size();) {
        const GeometryOutcome outcome = fetcher.Load(r.faults[i]);
        if (outcome == GeometryOutcome::Abort)
            return KeepDocumentFaults(r);
        if (outcome == GeometryOutcome::Keep) {
            ++i;
            continue;
        }
        // The next fault moves into position i, so i is not advanced, and the numbers from there
        // on are rewritten to stay consecutive: dropping the second of 1, 2, 3, 4 leaves 1, 3, 4,
        // which become 1, 2, 3.
        r.faults.erase(r.faults.begin() + static_cast<long>(i));
        for (std::size_t k = i; k < r.faults.size(); ++k)
            r.faults[k].m_strNumber = FormatFixed(static_cast<double>(k + 1), 0);
    }
    fetcher.WarnAboutMissingGeometry();
    for (CFaultRecord& f : r.faults) {
        for (auto* text : {&f.m_strExceedance5Minus, &f.m_strExceedance5Plus, &f.m_strExceedance6Minus,
                           &f.m_strExceedance6Plus})
            *text = ExceedancePercentText(*text);
        // The text passed is the very member StoreFaultMagnitude writes; this works because it is
        // read into a number before the assignment.
        if (!ComputeFault(f, f.m_strMagnitude, zone, site))
            return KeepDocumentFaults(r);
        SizeSpectrumLists(f);
    }
    r.success = true;
}

// The rows of one fault code taken in a row from the table.
struct RangeGroup {
    std::u16string code, name;
    // In km, from the group's first taken row; later rows of the group do not change it.
    double distance = 0.0;
    std::vector<int> segments;
};

// The taken rows grouped (consecutive taken rows of one code form one group) and sorted by distance,
// groups at equal distances in table order. False after a failed conversion.
bool GroupRowsInRange(const FaultRetrievalInput& in, int zone, PlanePoint site, std::vector<RangeGroup>& groups)
{
    // Points into in.faultTable, which is not changed here. It moves on only at taken rows, so an
    // out-of-range row between two of the same code does not split their group, whereas taken
    // codes A, B, A give three groups.
    const std::u16string* previousCode = nullptr;
    for (const CFaultTableRow& row : in.faultTable) {
        const std::optional<PlanePoint> p = ToPlane(row.m_dRefLatitude, row.m_dRefLongitude, zone);
        if (!p)
            return false;
        const double d = std::hypot(p->easting - site.easting, p->northing - site.northing);
        // A row exactly at the range is taken. In this form a search range of NaN takes no row.
        if (!(in.searchRange >= d))
            continue;
        if (!previousCode || *previousCode != row.m_strCode)
            groups.push_back({row.m_strCode, row.m_strName, d, {}});
        groups.back().segments.push_back(row.m_nSegmentIndex);
        previousCode = &row.m_strCode;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const RangeGroup& a, const RangeGroup& b) { return a.distance < b.distance; });
    return true;
}

void RetrieveRange(const FaultRetrievalInput& in, int zone, PlanePoint site, FaultRetrievalResult& r)
{
    std::vector<RangeGroup> groups;
    if (!GroupRowsInRange(in, zone, site, groups))
        return KeepDocumentFaults(r);
    if (groups.empty()) {
        // Nothing within the range is an answer: the fault list becomes empty.
        ShowMessage(kNoRowsInRange, MessageIcon::Information);
        r.success = true;
        return;
    }
    // More faults than a project holds (its reader refuses them): refused before any request.
    if (groups.size() > kMaxSearchFaults) {
        ShowMessage(u"探索範囲内の断層数が上限（" + FormatFixed(static_cast<double>(kMaxSearchFaults), 0) +
                        u"）を超えるため、断層データの取得を中止しました。探索範囲を狭めて下さい。\n" + kFaultsUnchanged,
                    MessageIcon::Error);
        return KeepDocumentFaults(r);
    }
    CJshisQuery q = MakeQuery(in);
    GeometryFetcher fetcher(q);
    // The pointers stay valid because groups is not changed after this point. A dropped group
    // enters neither list, so one index serves both.
    std::vector<const RangeGroup*> groupOf;  // parallel to r.faults
    for (const RangeGroup& g : groups) {
        CFaultRecord f;
        f.m_strCode = g.code;
        f.m_strName = g.name;
        const GeometryOutcome outcome = fetcher.Load(f);
        if (outcome == GeometryOutcome::Abort)
            return KeepDocumentFaults(r);
        if (outcome == GeometryOutcome::Drop)
            continue;
        r.faults.push_back(std::move(f));
        groupOf.push_back(&g);
    }
    fetcher.WarnAboutMissingGeometry();
    for (std::size_t i = 0; i < r.faults.size(); ++i) {
        CFaultRecord& f = r.faults[i];
        if (!ComputeFault(f, f.m_strSourceMagnitude, zone, site))
            return KeepDocumentFaults(r);
        SelectListedSegments(f, groupOf[i]->segments);
        SizeSpectrumLists(f);
    }
    r.success = true;
}

}  // namespace

FaultRetrievalInput MakeFaultRetrievalInput(const CKestruneDoc& doc)
{
    FaultRetrievalInput in;
    in.planeZone = doc.m_strPlaneZone;
    in.siteLat = SiteLatitude(doc);
    in.siteLon = SiteLongitude(doc);
    in.jshis.LoadJshisParameters(doc);
    in.mode = doc.m_nFaultMode;
    in.searchRange = doc.m_dSearchRange;
    in.faultTable = doc.m_vecFaultTable;
    return in;
}

FaultRetrievalResult RetrieveFaults(const FaultRetrievalInput& input)
{
    FaultRetrievalResult r;
    const int zone = ZoneNumberFromName(input.planeZone);
    if (zone == -1) {
        ShowMessage(kZoneRefusal, MessageIcon::Error);
        return r;
    }
    // Converted once and shared by both modes; on failure ToPlane has already shown its message.
    const std::optional<PlanePoint> site = ToPlane(input.siteLat, input.siteLon, zone);
    if (!site)
        return r;
    if (IsRankingMode(input.mode))
        RetrieveRanking(input, zone, *site, r);
    else
        RetrieveRange(input, zone, *site, r);
    return r;
}

// A failed result changes nothing, not even the modified flag. A successful one replaces the whole
// list, so an empty list removes the document's faults. The faults are moved out of result, which
// should not be read for them afterwards.
bool StoreFaultRetrieval(CKestruneDoc& doc, FaultRetrievalResult&& result, bool clearReference)
{
    if (!result.success)
        return false;
    if (clearReference)
        doc.ClearBaseSpectrum();
    doc.m_vecFaults = std::move(result.faults);
    doc.SetModifiedFlag(true);
    return true;
}

// A negative number is rewritten: its absolute value M becomes (M - 1.08) / 0.78 with two
// decimals, so "-6.54" gives 5.46 / 0.78 and is stored as "7.00". Zero and positive texts are
// stored as they stand.
void StoreFaultMagnitude(CFaultRecord& fault, const std::u16string& text)
{
    const double x = CStringToDouble(text);
    fault.m_strMagnitude = x < 0.0 ? FormatFixed((std::fabs(x) - 1.08) / 0.78, 2) : text;
}

// Turns a fraction into percent with one decimal: "0.123" becomes "12.3". A lone "-" holds no
// number and is passed through.
std::u16string ExceedancePercentText(const std::u16string& text)
{
    if (text == u"-")
        return text;
    return FormatFixed(CStringToDouble(text) * 100.0, 1);
}

// Indexes are zero-based: with four segments and {0, 2} listed, 3 and then 1 are removed. Fewer
// than two entries leave the fault whole. The test counts entries, not distinct ones, so {1, 1}
// keeps segment 1 alone.
void SelectListedSegments(CFaultRecord& fault, const std::vector<int>& listed)
{
    if (listed.size() <= 1)
        return;
    // Indexes outside the fault are ignored; when two or more are listed and none fits, every
    // segment is removed.
    std::set<int> keep;
    for (int s : listed)
        if (s >= 0 && s < fault.m_nSegmentCount)
            keep.insert(s);
    // Runs from the last segment down, because removing one shifts those after it to lower
    // indexes.
    for (int s = fault.m_nSegmentCount - 1; s >= 0; --s)
        if (!keep.count(s))
            fault.RemoveSegment(s);
}

}  // namespace torva

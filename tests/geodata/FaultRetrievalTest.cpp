// The fault retrieval against a J-SHIS server started here on 127.0.0.1.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/JshisServerTest.h"
#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "document/FaultLimits.h"
#include "document/MessageHooks.h"
#include "document/NumberText.h"
#include "document/TextConversion.h"
#include "document/Types.h"
#include "geodata/FaultRetrieval.h"
#include "geodata/JshisClient.h"
#include "geodata/PlaneRect.h"
#include "geodata/PlaneZoneName.h"

namespace fs = std::filesystem;
using nlohmann::json;
using torva::test::LocalHttpServer;
using torva::test::Reply;

namespace {

// Replies are registered under the bare path: the geometry requests arrive with a query such as
// "?epsg=4612&jp" and still find theirs, while the server's target list keeps the query.
const std::string kSearchPath = "/map/api/fltsearch";
// The site is 38°15'20.66" N, 137°46'37" E, about 38.25574 and 137.77694 in decimal degrees. A new
// document has the same site, which the test of the document input relies on, so changing these
// constants breaks that test as well as the distances.
constexpr double kSiteLat = 38.0 + 15.0 / 60.0 + 20.66 / 3600.0;
constexpr double kSiteLon = 137.0 + 46.0 / 60.0 + 37.0 / 3600.0;

std::string GeometryPath(const std::string& code) { return "/map/api/pshm/Y2021/AVR/" + code + "/fltinfo.geojson"; }

std::string Fixture(const std::string& name) { return torva::test::JshisFixture(name); }

// The origin is held as text because the answer carries its lon and lat properties as text. This
// lets a test pass "-" for a coordinate that is no number.
struct Segment {
    std::string lon, lat;
};

// A geometry answer with one vertical 10 km x 10 km segment per origin, each with its longitude as
// the length text so that the order of the kept segments can be read back.
std::string GeometryAnswer(const std::vector<Segment>& segments, const std::string& magu = "7.0")
{
    // Each segment appears twice in its feature: as texts in the properties and as numbers in the
    // polygon. An origin of "-" stays "-" in the properties, while atof turns it into 0 for the
    // ring, so the answer remains valid JSON.
    json features = json::array();
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const double lon = std::atof(segments[k].lon.c_str()), lat = std::atof(segments[k].lat.c_str());
        // The ring runs along the top edge at 2 km depth, back along the bottom edge at 12 km, and
        // repeats its first corner to close the polygon. The 10 km between the two depths matches
        // the "wid" text for a dip of 90 degrees.
        json ring = json::array({{lon, lat, 2.0}, {lon + 0.1, lat, 2.0}, {lon + 0.1, lat, 12.0}, {lon, lat, 12.0},
                                 {lon, lat, 2.0}});
        // The length text is 10 plus the index, so segments 0, 1 and 2 carry "10", "11" and "12".
        // A list of "10" and "12" after a selection therefore proves that the middle segment was
        // dropped.
        features.push_back({{"type", "Feature"},
                            {"properties",
                             {{"lon", segments[k].lon}, {"lat", segments[k].lat}, {"dep", "2.0"},
                              {"len", std::to_string(10 + k)}, {"wid", "10.0"}, {"str", "90.0"}, {"dip", "90.0"}}},
                            {"geometry", {{"type", "Polygon"}, {"coordinates", json::array({ring})}}}});
    }
    // The segment count is taken from the list itself, so it agrees with the number of features.
    // An empty list gives a well-formed answer with a count of 0, which is a different case from
    // an answer that cannot be read.
    json root = {{"status", "Success"},
                 {"seisact_model",
                  {{"geom_num", segments.size()}, {"avract", "3000"}, {"newact", "1500"}, {"t30p", "0.01"},
                   {"t50p", "-"}, {"magu", magu}}},
                 {"features", features}};
    return root.dump();
}

// Probabilities are texts holding fractions, with "-" for no value. The last one is left empty so
// that both ways of giving no value pass through the reader; p5minus is a parameter so that one
// fault can lack just that probability.
json SearchFault(const std::string& rank, const std::string& code, const std::string& name,
                 const std::string& magnitude, const std::string& p5minus = "0.0123")
{
    return {{"rank", rank},         {"ltecode", code}, {"ltename", name}, {"eqgroup", "A"},
            {"magnitude", magnitude}, {"ijma", "5.5"},   {"i45_ps", p5minus}, {"i50_ps", "-"},
            {"i55_ps", "0.5"},      {"i60_ps", ""}};
}

std::string SearchAnswer(const std::vector<json>& faults)
{
    return json{{"status", "Success"}, {"Fault", faults}}.dump();
}

// The segment index counts from 0 and names one segment of the fault's geometry answer. The
// coordinates decide whether the row lies within the search range; they are independent of the
// origins in the geometry answer.
CFaultTableRow Row(const std::u16string& code, int segment, double lat, double lon)
{
    CFaultTableRow r;
    r.m_strCode = code;
    r.m_strName = code + u"断層";
    r.m_nSegmentIndex = segment;
    r.m_dRefLatitude = lat;
    r.m_dRefLongitude = lon;
    return r;
}

// The latitude of a point `km` north of the site in zone 7 (found by bisection on the conversion).
double LatitudeKmNorth(double km)
{
    // The distance is signed, negative south of the site, so it grows steadily with latitude and
    // can be bisected. The bracket of one degree each way covers roughly 110 km, so km must stay
    // within that; 12 km lands near 0.11 degrees north.
    double sx = 0, sy = 0;
    LatLonToPlaneRect(sx, sy, 7, kSiteLat, kSiteLon);
    double lo = kSiteLat - 1.0, hi = kSiteLat + 1.0;
    // Eighty halvings of a two-degree bracket go past the precision of a double, so the loop needs
    // no test for convergence. The result may still differ from the exact latitude by rounding,
    // which is why a test that needs a distance of exactly 0 uses kSiteLat directly.
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        double x = 0, y = 0;
        LatLonToPlaneRect(x, y, 7, mid, kSiteLon);
        (std::hypot(x - sx, y - sy) / 1000.0 * (mid < kSiteLat ? -1 : 1) < km ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The local server and the record of shown messages come from the base class. The tests register
// replies, run a retrieval and then compare three things: the result, the messages and the
// requests the server saw.
class FaultRetrieval : public torva::test::JshisServerTest {
protected:
    // Mode 0 starts from the search answer and asks for the geometry of its faults. Mode 1 sends
    // no search: it picks rows of faultTable within searchRange kilometres of the site, so a test
    // in that mode must fill the table itself.
    torva::FaultRetrievalInput Input(int mode) const
    {
        torva::FaultRetrievalInput in;
        in.planeZone = u"VII (7)";
        in.siteLat = kSiteLat;
        in.siteLon = kSiteLon;
        in.mode = mode;
        in.searchRange = 50.0;
        return in;
    }
    void ServeGeometry(const std::string& code, const std::string& body)
    {
        m_server.Set(GeometryPath(code), Reply{200, body});
    }
    std::vector<std::u16string> Texts() const
    {
        std::vector<std::u16string> t;
        for (const auto& m : m_messages)
            t.push_back(m.text);
        return t;
    }
    // rfind with position 0 can match only at the start of the text, so this is a prefix test. It
    // serves messages whose ending is not fixed by the test, such as those that go on with details
    // after an opening bracket.
    bool Told(const std::u16string& start, torva::MessageIcon icon) const
    {
        for (const auto& m : m_messages)
            if (m.text.rfind(start, 0) == 0 && m.icon == icon)
                return true;
        return false;
    }

};

const std::vector<Segment> kOneSegment{{"137.500", "38.000"}};
// The origins step north-east toward the site at 137.777, 38.256, so the distances fall from the
// first segment to the last and a mixed-up order would show.
const std::vector<Segment> kThreeSegments{{"137.500", "38.000"}, {"137.600", "38.050"}, {"137.700", "38.100"}};

TEST_F(FaultRetrieval, RankingDropsFaultsWithoutGeometryAndRenumbers)
{
    // The second fault's code contains "ASG", which takes it out of the list before its geometry
    // is asked for. The fault before it keeps its rank text "7"; those after it get their new
    // positions, "2" and "3", instead of "9" and "10".
    m_server.Set(kSearchPath, Reply{200, SearchAnswer({SearchFault("7", "F001", "一の断層", "-7.2"),
                                                       SearchFault("8", "XASGX", "海溝", "6.8"),
                                                       SearchFault("9", "F003", "三の断層", "6.8", "-"),
                                                       SearchFault("10", "F004", "四の断層", "-")})});
    ServeGeometry("F001", GeometryAnswer(kOneSegment));
    ServeGeometry("F003", GeometryAnswer(kThreeSegments));
    ServeGeometry("F004", GeometryAnswer({}));
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(Input(0));
    // F004 answers with zero segments, and that counts as a usable answer: the fault stays in the
    // list with no segments and no warning is shown.
    EXPECT_TRUE(Texts().empty());
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.faults.size(), 3u);
    EXPECT_EQ(r.faults[0].m_strNumber, u"7");
    EXPECT_EQ(r.faults[1].m_strNumber, u"2");
    EXPECT_EQ(r.faults[2].m_strNumber, u"3");
    // A negative magnitude is converted, not merely stripped of its sign: "-7.2" becomes "7.85",
    // while a positive text passes unchanged and "-" stays "-".
    EXPECT_EQ(r.faults[0].m_strMagnitude, u"7.85");
    EXPECT_EQ(r.faults[1].m_strMagnitude, u"6.8");
    EXPECT_EQ(r.faults[2].m_strMagnitude, u"-");
    // The fraction becomes a percentage with one decimal: 0.0123 is 1.23 percent and shows as
    // "1.2", and 0.5 shows as "50.0".
    EXPECT_EQ(r.faults[0].m_strExceedance5Minus, u"1.2");
    EXPECT_EQ(r.faults[0].m_strExceedance5Plus, u"-");
    EXPECT_EQ(r.faults[0].m_strExceedance6Minus, u"50.0");
    EXPECT_EQ(r.faults[0].m_strExceedance6Plus, u"-");  // an empty text arrives as "-"
    EXPECT_EQ(r.faults[1].m_strExceedance5Minus, u"-");
    const CFaultRecord& three = r.faults[1];
    ASSERT_EQ(three.m_nSegmentCount, 3);
    ASSERT_EQ(three.GetShortestDistances().size(), 3u);
    ASSERT_EQ(three.GetEquivalentDistances().size(), 3u);
    ASSERT_EQ(three.GetCenterDepths().size(), 3u);
    EXPECT_DOUBLE_EQ(three.GetCenterDepths()[0], 7.0);  // sin 90° * 10 / 2 + 2
    // The top edges lie 2 km deep and the site is at the surface, so no shortest distance can fall
    // to 2 km or less unless the site is right above an edge. The equivalent distance takes in the
    // whole plane and so must exceed the distance to its nearest point.
    for (int j = 0; j < 3; ++j) {
        EXPECT_GT(three.GetShortestDistances()[j], 2.0);
        EXPECT_GT(three.GetEquivalentDistances()[j], three.GetShortestDistances()[j]);
    }
    // The origins move toward the site, so do the distances.
    EXPECT_GT(three.GetShortestDistances()[0], three.GetShortestDistances()[2]);
    EXPECT_EQ(three.m_vecShortestPeriods.size(), 3u);
    EXPECT_EQ(three.m_vecEquivalentValues.size(), 3u);
    EXPECT_EQ(r.faults[2].m_nSegmentCount, 0);
    for (const std::string& t : m_server.Targets())
        EXPECT_EQ(t.find("ASG"), std::string::npos) << t;
    // The four requests are the search and one geometry request for each of the three faults kept.
    EXPECT_EQ(m_server.Targets().size(), 4u);
}

TEST_F(FaultRetrieval, ZoneThatNamesNoZoneIsRefusedBeforeAnyRequest)
{
    for (const std::u16string& zone : {std::u16string(u"XX (20)"), std::u16string()}) {
        m_messages.clear();
        torva::FaultRetrievalInput in = Input(0);
        in.planeZone = zone;
        const torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(Texts(), std::vector<std::u16string>{
            u"平面直角座標系番号の指定が間違っています。「現場設定」で指定して下さい。"});
        EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Error);
    }
    EXPECT_TRUE(m_server.Targets().empty());
}

TEST(ZoneNumberFromName, NamesTheNineteenZonesExactly)
{
    const char16_t* names[] = {u"I (1)",   u"II (2)",    u"III (3)",  u"IV (4)",   u"V (5)",    u"VI (6)",
                               u"VII (7)", u"VIII (8)",  u"IX (9)",   u"X (10)",   u"XI (11)",  u"XII (12)",
                               u"XIII (13)", u"XIV (14)", u"XV (15)", u"XVI (16)", u"XVII (17)", u"XVIII (18)",
                               u"XIX (19)"};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(torva::ZoneNumberFromName(names[i]), i + 1);
    // The comparison is exact: a missing space, a lower-case numeral, a trailing space or the bare
    // number gives -1, the value for a text that names no zone.
    for (const char16_t* other : {u"XX (20)", u"", u"I(1)", u"i (1)", u"I (1) ", u"7"})
        EXPECT_EQ(torva::ZoneNumberFromName(other), -1) << torva::Utf16ToUtf8(other);
}

TEST(FaultTexts, MagnitudeAndExceedanceRules)
{
    struct Case {
        std::u16string in, magnitude, percent;
    };
    // Each text goes through both conversions, although a real field needs just one, to pin down
    // how they treat odd input. "abc" passes through as a magnitude but counts as 0 for the
    // percentage. In "-8.7,-9.2" the leading number is used, hence -870.0 percent.
    for (const Case& c : {Case{u"-7.2", u"7.85", u"-720.0"}, Case{u"6.8", u"6.8", u"680.0"},
                          Case{u"-", u"-", u"-"}, Case{u"0.0123", u"0.0123", u"1.2"}, Case{u"abc", u"abc", u"0.0"},
                          Case{u"-8.7,-9.2", u"9.77", u"-870.0"}}) {
        CFaultRecord f;
        torva::StoreFaultMagnitude(f, c.in);
        EXPECT_EQ(f.m_strMagnitude, c.magnitude) << torva::Utf16ToUtf8(c.in);
        EXPECT_EQ(torva::ExceedancePercentText(c.in), c.percent) << torva::Utf16ToUtf8(c.in);
    }
}

// Segment selection: which of three segments stay for a list of table entries.
TEST(SelectListedSegments, KeepsListedIndicesAndIgnoresBadEntries)
{
    struct Case {
        std::vector<int> listed;
        std::vector<std::u16string> kept;
    };
    const std::vector<std::u16string> all{u"a", u"b", u"c"};
    // A list of one entry or none keeps the whole fault, whatever the entry says, so {2} keeps a,
    // b and c. From two entries on the list selects: {2, 0} gives a and c in the fault's own
    // order, {0, 7} drops the index past the end, and {1, 1} keeps b once. With no valid index
    // among several, as in {-1, 3}, nothing stays.
    for (const Case& c : {Case{{2}, all}, Case{{0, 2}, {u"a", u"c"}}, Case{{2, 0}, {u"a", u"c"}},
                          Case{{0, 7}, {u"a"}}, Case{{5, 9}, {}}, Case{{-1, 3}, {}}, Case{{-1, 1}, {u"b"}},
                          Case{{}, all}, Case{{1, 1}, {u"b"}}}) {
        CFaultRecord f;
        // Just two of the per-segment lists are filled, one of texts and one of numbers. The
        // others stay empty beside a count of 3, so the selection has to cope with lists shorter
        // than the count.
        f.m_nSegmentCount = 3;
        f.m_vecOriginLongitudes = all;
        f.m_vecShortestDistances = {1, 2, 3};
        torva::SelectListedSegments(f, c.listed);
        EXPECT_EQ(f.m_vecOriginLongitudes, c.kept);
        EXPECT_EQ(f.m_nSegmentCount, static_cast<int>(c.kept.size()));
        EXPECT_EQ(f.m_vecShortestDistances.size(), c.kept.size());
    }
}

TEST_F(FaultRetrieval, RangeTakesRowsWithinTheRangeGroupedAndSorted)
{
    ServeGeometry("A", GeometryAnswer(kThreeSegments, "-7.2"));
    ServeGeometry("B", GeometryAnswer(kOneSegment));
    ServeGeometry("C", GeometryAnswer(kOneSegment));
    const double at12 = LatitudeKmNorth(12.0), at5 = LatitudeKmNorth(5.0);
    torva::FaultRetrievalInput in = Input(1);
    // D lies half a kilometre beyond this range and has no geometry registered. If its row were
    // taken, a fourth request and a warning would show it.
    in.searchRange = 20.0;
    // A at 12 km (segments 0 and 2), B at 5 km, C at 12 km, D outside.
    in.faultTable = {Row(u"A", 0, at12, kSiteLon), Row(u"A", 2, at12, kSiteLon), Row(u"B", 0, at5, kSiteLon),
                     Row(u"C", 0, at12, kSiteLon), Row(u"D", 0, LatitudeKmNorth(20.5), kSiteLon)};
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    EXPECT_TRUE(Texts().empty());
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.faults.size(), 3u);
    // The groups are sorted by distance, so B at 5 km moves ahead of A although it follows A in
    // the table. A and C are at the same distance and keep their table order.
    EXPECT_EQ(r.faults[0].m_strCode, u"B");
    EXPECT_EQ(r.faults[1].m_strCode, u"A");
    EXPECT_EQ(r.faults[2].m_strCode, u"C");
    EXPECT_EQ(r.faults[1].m_strName, u"A断層");
    EXPECT_EQ(r.faults[1].m_strMagnitude, u"7.85");  // from the geometry answer's magnitude
    EXPECT_EQ(r.faults[1].m_nSegmentCount, 2);
    // The two rows of A name segments 0 and 2, so their length texts "10" and "12" remain. Unlike
    // in mode 0, the fault number stays empty, because no search answer supplies a rank.
    EXPECT_EQ(r.faults[1].m_vecLengths, (std::vector<std::u16string>{u"10", u"12"}));
    EXPECT_EQ(r.faults[1].GetShortestDistances().size(), 2u);
    EXPECT_EQ(r.faults[1].m_vecShortestPeriods.size(), 2u);
    EXPECT_TRUE(r.faults[0].m_strNumber.empty());
    EXPECT_EQ(m_server.Targets().size(), 3u);
}

TEST_F(FaultRetrieval, RangeGroupsOnlyConsecutiveTakenRowsOfOneCode)
{
    ServeGeometry("A", GeometryAnswer(kThreeSegments));
    ServeGeometry("B", GeometryAnswer(kOneSegment));
    const double near = LatitudeKmNorth(3.0), far = LatitudeKmNorth(30.0);
    torva::FaultRetrievalInput in = Input(1);
    in.searchRange = 10.0;
    in.faultTable = {Row(u"A", 0, near, kSiteLon), Row(u"B", 0, near, kSiteLon), Row(u"A", 1, near, kSiteLon)};
    torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    ASSERT_EQ(r.faults.size(), 3u);  // A, B, A: each A group of one row keeps every segment
    EXPECT_EQ(r.faults[0].m_nSegmentCount, 3);
    EXPECT_EQ(r.faults[2].m_strCode, u"A");

    // With B outside the range, the two rows of A become neighbours among the rows taken, even
    // though B still stands between them in the table. They now form one group of two entries,
    // which selects segments 0 and 1 instead of keeping the whole fault.
    in.faultTable[1] = Row(u"B", 0, far, kSiteLon);
    r = torva::RetrieveFaults(in);
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0].m_nSegmentCount, 2);  // rows naming 0 and 1 form one fault
}

TEST_F(FaultRetrieval, RangeZeroTakesARowAtTheSiteAndARangeWithoutRowsGivesNoFault)
{
    ServeGeometry("A", GeometryAnswer(kOneSegment));
    torva::FaultRetrievalInput in = Input(1);
    // The row sits exactly at the site, so its distance is 0 and a range of 0 takes it: the limit
    // itself belongs to the range.
    in.faultTable = {Row(u"A", 0, kSiteLat, kSiteLon)};
    in.searchRange = 0.0;
    torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.faults.size(), 1u);

    // No row within the range is an answer: an empty fault list, after the information box, and
    // without a request.
    const std::size_t requests = m_server.Targets().size();
    // The two passes fail to find a row for different reasons. A range without a value takes
    // nothing, even a row at the site, and a range of 0 misses a row 1 km away.
    for (const double range : {kNoValue, 0.0}) {
        in.searchRange = range;
        in.faultTable = {Row(u"A", 0, LatitudeKmNorth(range == 0.0 ? 1.0 : 0.0), kSiteLon)};
        m_messages.clear();
        r = torva::RetrieveFaults(in);
        EXPECT_TRUE(r.success) << range;
        EXPECT_TRUE(r.faults.empty()) << range;
        EXPECT_EQ(Texts(), std::vector<std::u16string>{u"指定された現場位置の主要断層データはありません。"});
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Information);
    }
    EXPECT_EQ(m_server.Targets().size(), requests);
}

// A range holding more faults than a project can hold is refused before any request.
TEST_F(FaultRetrieval, RangeWithMoreFaultsThanAProjectHoldsIsRefusedBeforeAnyRequest)
{
    torva::FaultRetrievalInput in = Input(1);
    // The loop runs to the limit inclusive, which makes one code too many: F0 to F1000 are 1001
    // codes. They all differ, so no two rows merge into one fault, and the retrieval must refuse
    // the list rather than cut it to the first 1000.
    for (std::size_t k = 0; k <= torva::kMaxSearchFaults; ++k)
        in.faultTable.push_back(Row(u"F" + torva::FormatFixed(static_cast<double>(k), 0), 0, kSiteLat, kSiteLon));
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.faults.empty());
    EXPECT_TRUE(m_server.Targets().empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Error);
    EXPECT_NE(Texts()[0].find(u"探索範囲内の断層数が上限（1000）"), std::u16string::npos);
    EXPECT_NE(Texts()[0].find(u"断層データは取得前のままです。"), std::u16string::npos);
}

TEST_F(FaultRetrieval, UnsafeCodesNeverReachARequestAndAKeptFaultFollowsItsOwnGroup)
{
    ServeGeometry("A", GeometryAnswer(kThreeSegments));
    const double near = LatitudeKmNorth(1.0);
    torva::FaultRetrievalInput in = Input(1);
    // A code becomes part of the request path, where "/", "?" or ".." would change what is asked
    // for. These rows lie at the site and so sort ahead of A. The two "/" rows form a group with
    // entries 0 and 1; if A picked up that group's entries by position, it would lose its third
    // segment.
    in.faultTable = {Row(u"/", 0, kSiteLat, kSiteLon), Row(u"/", 1, kSiteLat, kSiteLon),
                     Row(u"?", 0, kSiteLat, kSiteLon), Row(u"..", 0, kSiteLat, kSiteLon),
                     Row(u"A", 1, near, kSiteLon)};
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0].m_nSegmentCount, 3);  // its own single entry, not the dropped group's 0 and 1
    EXPECT_EQ(m_server.Targets(), std::vector<std::string>{GeometryPath("A") + "?epsg=4612&jp"});
}

TEST_F(FaultRetrieval, OriginThatIsNoNumberGivesMissingDistances)
{
    // The first origin has no usable longitude, so its distances become kNoValue while its place
    // in the lists is kept. The second segment is still calculated, and the retrieval succeeds.
    ServeGeometry("A", GeometryAnswer({{"-", "38.000"}, {"137.600", "38.050"}}));
    torva::FaultRetrievalInput in = Input(1);
    in.faultTable = {Row(u"A", 0, kSiteLat, kSiteLon)};
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    ASSERT_TRUE(r.success);
    const std::vector<double> shortest = r.faults[0].GetShortestDistances();
    const std::vector<double> equivalent = r.faults[0].GetEquivalentDistances();
    ASSERT_EQ(shortest.size(), 2u);
    EXPECT_EQ(shortest[0], kNoValue);
    EXPECT_EQ(equivalent[0], kNoValue);
    EXPECT_GT(shortest[1], 0.0);
    EXPECT_GT(equivalent[1], 0.0);
}

TEST_F(FaultRetrieval, ConversionThatFailsEndsTheRetrievalWithAMessage)
{
    // A latitude of 95 is a readable number but lies beyond the pole, so the conversion itself
    // fails. That ends the whole retrieval, unlike an origin that is no number, which costs one
    // segment its distances.
    ServeGeometry("A", GeometryAnswer({{"137.600", "95.000"}}));
    torva::FaultRetrievalInput in = Input(1);
    in.faultTable = {Row(u"A", 0, kSiteLat, kSiteLon)};
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.faults.empty());
    EXPECT_TRUE(Told(u"平面直角座標への変換に失敗しました。", torva::MessageIcon::Error)) << Texts().size();
}

// The failure matrix of the search: each ends within its limits and tells the user.
TEST_F(FaultRetrieval, SearchFailuresAreReportedWithinTheirLimits)
{
    struct Case {
        const char* what;
        Reply reply;
        bool closedPort;
        std::u16string message;
        torva::MessageIcon icon;
    };
    // The reply is a good answer that stops after 20 bytes, so the failure comes from the silence
    // and not from the content.
    Reply stall{200, Fixture("fltsearch_success.json")};
    stall.stallAfterPart = true;
    stall.partBytes = 20;
    // The error status is a well-formed answer saying there is no data, hence a warning; the other
    // cases are errors. The third case is valid JSON in which "Fault" is an object instead of a
    // list, so it is reported as unreadable and not as a syntax error.
    const Case cases[] = {
        {"error status", Reply{200, Fixture("fltsearch_error.json")}, false,
         u"指定された現場位置とAPIパラメータの断層データはありません。(メッシュ別被害地震)", torva::MessageIcon::Warning},
        {"http 500", Reply{500, "Internal Server Error", "text/plain"}, false,
         u"Jsonファイルの文法エラーです。(メッシュ別被害地震)", torva::MessageIcon::Error},
        {"another shape", Reply{200, R"({"status":"Success","Fault":{}})"}, false,
         u"J-SHISの回答を読み取れませんでした。(メッシュ別被害地震)\n断層データは取得前のままです。",
         torva::MessageIcon::Error},
        {"closed port", Reply{}, true,
         u"J-SHISとの通信に失敗しました。\n断層の検索: サーバーに接続できませんでした。\n断層データは取得前のままです。",
         torva::MessageIcon::Error},
        {"stall", stall, false,
         u"J-SHISとの通信に失敗しました。\n断層の検索: 受信が途中で止まりました。\n断層データは取得前のままです。",
         torva::MessageIcon::Error},
    };
    int closedPort = 0;
    {
        // The server lives just for this block. Once it is destroyed nothing listens on its port,
        // which gives an address where connecting fails.
        LocalHttpServer gone;
        closedPort = gone.Port();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_server.Set(kSearchPath, c.reply);
        // The server is chosen anew in each pass, because the pass with the closed port would
        // otherwise leave the stall case pointing at a dead port.
        UseServer(c.closedPort ? closedPort : m_server.Port());
        const auto start = std::chrono::steady_clock::now();
        const torva::FaultRetrievalResult r = torva::RetrieveFaults(Input(0));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_LT(ms.count(), 5000);
        EXPECT_FALSE(r.success);
        EXPECT_TRUE(r.faults.empty());
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, c.message);
        EXPECT_EQ(m_messages[0].icon, c.icon);
    }
}

// A transfer that fails on the way through the geometry requests ends the whole retrieval: a
// network hiccup must not turn complete faults into faults without geometry.
TEST_F(FaultRetrieval, StalledGeometryEndsTheRetrievalAsFailed)
{
    // The middle one of three faults fails, which shows both effects: F001, already read, is
    // discarded, and F003 is not requested.
    m_server.Set(kSearchPath, Reply{200, SearchAnswer({SearchFault("1", "F001", "一の断層", "7.0"),
                                                       SearchFault("2", "F002", "二の断層", "7.0"),
                                                       SearchFault("3", "F003", "三の断層", "7.0")})});
    ServeGeometry("F001", GeometryAnswer(kOneSegment));
    Reply stall{200, GeometryAnswer(kOneSegment)};
    stall.stallAfterPart = true;
    stall.partBytes = 10;
    m_server.Set(GeometryPath("F002"), stall);
    ServeGeometry("F003", GeometryAnswer(kOneSegment));
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(Input(0));
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.faults.empty());
    EXPECT_EQ(m_server.Targets().size(), 3u);  // the search, F001 and F002; F003 is not asked for
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{
        u"J-SHISとの通信に失敗しました。\n断層形状 F002: 受信が途中で止まりました。\n断層データは取得前のままです。"}));
    EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Error);
}

TEST_F(FaultRetrieval, GeometryErrorAnswerKeepsTheFaultAndTheRestIsStillAsked)
{
    m_server.Set(kSearchPath, Reply{200, SearchAnswer({SearchFault("1", "F001", "一の断層", "7.0"),
                                                       SearchFault("2", "F002", "二の断層", "7.0")})});
    // A status of 500 is a completed answer, not a broken transfer, so it costs this fault its
    // geometry and nothing more. Two messages follow: the syntax error for the answer itself, then
    // the closing warning that names the fault.
    m_server.Set(GeometryPath("F001"), Reply{500, "oops", "text/plain"});
    ServeGeometry("F002", GeometryAnswer(kOneSegment));
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(Input(0));
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.faults.size(), 2u);
    EXPECT_EQ(r.faults[1].m_nSegmentCount, 1);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(Told(u"Jsonファイルの文法エラーです。(地震活動モデル情報, ", torva::MessageIcon::Error));
    EXPECT_EQ(m_messages[1].text, u"次の断層は形状データを取得できなかったため、セグメントと距離がありません。\n一の断層");
}

// A server without geometry for a fault ("not found", an empty answer) has no data for it: no
// syntax error per fault, but one warning naming every fault kept without geometry.
TEST_F(FaultRetrieval, FaultsWithoutGeometryAreNamedOnceNotCalledSyntaxErrors)
{
    // An empty body, a body of white space alone and a 404 with an HTML page are each treated as
    // no data. The HTML text must not reach the JSON reader, or it would be reported as a syntax
    // error.
    m_server.Set(GeometryPath("B"), Reply{200, ""});
    m_server.Set(GeometryPath("C"), Reply{200, " \r\n"});
    m_server.Set(GeometryPath("D"), Reply{404, "<html>Not Found</html>", "text/html"});
    ServeGeometry("E", GeometryAnswer(kOneSegment));
    torva::FaultRetrievalInput in = Input(1);
    // A has no reply at all: the test server answers 404 with an empty body.
    for (const char16_t* code : {u"A", u"B", u"C", u"D", u"E"})
        in.faultTable.push_back(Row(code, 0, kSiteLat, kSiteLon));
    const torva::FaultRetrievalResult r = torva::RetrieveFaults(in);
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.faults.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(r.faults[i].m_nSegmentCount, 0);
    EXPECT_EQ(r.faults[4].m_nSegmentCount, 1);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"次の断層は形状データを取得できなかったため、セグメントと距離がありません。"
                                                   u"\nA断層\nB断層\nC断層\nD断層"});
    EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Warning);
}

// Answers beyond the counts a retrieval can hold are refused with a message instead of being read.
TEST_F(FaultRetrieval, OversizedAnswersAreRefused)
{
    std::vector<json> many;
    // The loop includes the limit, so the answer holds 1001 faults. It is refused as a whole, not
    // shortened.
    for (std::size_t i = 0; i <= torva::kMaxSearchFaults; ++i)
        many.push_back(SearchFault(std::to_string(i + 1), "F" + std::to_string(i), "断層", "7.0"));
    m_server.Set(kSearchPath, Reply{200, SearchAnswer(many)});
    torva::FaultRetrievalResult r = torva::RetrieveFaults(Input(0));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"J-SHISの回答の断層数が上限（1000）を超えています。(メッシュ別被害地震)"});
    EXPECT_EQ(m_server.Targets().size(), 1u);  // no geometry is asked for

    // One fault with too many segments is kept without geometry.
    std::vector<Segment> segments(torva::kMaxFaultSegments + 1, Segment{"137.500", "38.000"});
    ServeGeometry("A", GeometryAnswer(segments));
    ServeGeometry("B", GeometryAnswer(kOneSegment));
    m_messages.clear();
    torva::FaultRetrievalInput in = Input(1);
    in.faultTable = {Row(u"A", 0, kSiteLat, kSiteLon), Row(u"B", 0, kSiteLat, kSiteLon)};
    r = torva::RetrieveFaults(in);
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.faults.size(), 2u);
    EXPECT_EQ(r.faults[0].m_nSegmentCount, 0);
    EXPECT_EQ(r.faults[1].m_nSegmentCount, 1);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(Told(u"J-SHISの回答のセグメント数が上限（500）を超えています。(地震活動モデル情報, ", torva::MessageIcon::Error));
    EXPECT_EQ(m_messages[1].text, u"次の断層は形状データを取得できなかったため、セグメントと距離がありません。\nA断層");

    // Many faults of many segments each: the retrieval stops once the total passes its limit.
    segments.resize(torva::kMaxFaultSegments);
    ServeGeometry("M", GeometryAnswer(segments));
    m_messages.clear();
    in.faultTable.clear();
    // With the limits of 5000 and 500 this is 11: ten answers make exactly 5000 segments, which is
    // still allowed, and the eleventh brings 5500 and stops the retrieval. Two more rows are added
    // to show that they are not asked for.
    const int needed = torva::kMaxRetrievalSegments / static_cast<int>(torva::kMaxFaultSegments) + 1;
    for (int i = 0; i < needed + 2; ++i)
        in.faultTable.push_back(Row(i % 2 ? u"N" : u"M", 0, kSiteLat, kSiteLon));
    ServeGeometry("N", GeometryAnswer(segments));
    // The server's list of targets also holds the requests of the earlier parts, so the count is
    // taken as a difference.
    const std::size_t asked = m_server.Targets().size();
    r = torva::RetrieveFaults(in);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.faults.empty());
    EXPECT_EQ(m_server.Targets().size() - asked, static_cast<std::size_t>(needed));
    EXPECT_EQ(Texts(), std::vector<std::u16string>{
        u"セグメントの合計が上限（5000）を超えるため、断層データの取得を中止しました。\n断層データは取得前のままです。"});
}

TEST_F(FaultRetrieval, InputAndStoreGoThroughTheDocument)
{
    CKestruneDoc doc;
    doc.m_strPlaneZone = u"VII (7)";
    doc.m_nFaultMode = 1;
    doc.m_nJshisThreshold = 3;
    doc.m_vecFaultTable = {Row(u"A", 0, 38.0, 137.0)};
    doc.m_dSearchRange = 12.5;
    const torva::FaultRetrievalInput in = torva::MakeFaultRetrievalInput(doc);
    EXPECT_EQ(in.planeZone, u"VII (7)");
    // The document's site is not set here, so these values come from a new document. They are
    // compared with a rounding tolerance, as degrees, minutes and seconds have to be added up.
    EXPECT_DOUBLE_EQ(in.siteLat, kSiteLat);
    EXPECT_DOUBLE_EQ(in.siteLon, kSiteLon);
    EXPECT_EQ(in.mode, 1);
    EXPECT_EQ(in.jshis.m_nThreshold, 3);
    EXPECT_EQ(in.searchRange, 12.5);
    EXPECT_EQ(in.faultTable.size(), 1u);

}

// A failed retrieval leaves the document as it was, the reference spectrum and the adjustment
// included; a success clears the reference first when the engineer agreed to it.
TEST(StoreFaultRetrieval, OnlyASuccessChangesTheDocument)
{
    CKestruneDoc doc;
    CFaultRecord old;
    old.m_strName = u"古い断層";
    old.m_nSegmentCount = 1;
    old.m_vecShortestSelected = {true};
    old.m_vecEquivalentSelected = {false};
    old.m_vecShortestShownOnAdjust = {false};
    old.m_vecEquivalentShownOnAdjust = {false};
    doc.m_vecFaults = {old};
    doc.m_strBaseSpectrumName = u"(最短距離)古い断層";
    // The wave is adopted and adjusted against the reference spectrum named above, so clearing
    // that reference has to undo both marks. Without this setup the last checks would pass on an
    // untouched document.
    doc.m_listWaves.Add(u"seed");
    doc.m_listWaves.SetAdopted(u"seed", true);
    doc.m_listWaves.SetAdjusted(u"seed", true);
    doc.m_bSeedAdopted = true;
    doc.m_strAdoptionBaseSpectrum = doc.m_strBaseSpectrumName;
    doc.SetModifiedFlag(false);
    // This copies just the ProjectState part of the document, which is what the later comparison
    // and the restore work on. The modified flag is cleared first so that IsModified can tell
    // whether a store touched the document.
    const torva::ProjectState before = doc;

    for (bool clearReference : {false, true}) {
        // The failed result carries a fault on purpose: the store must go by the success flag and
        // not by whether the list has entries. It is built anew in each pass because it is moved
        // into the call.
        torva::FaultRetrievalResult failed;
        failed.faults = {CFaultRecord{}};
        EXPECT_FALSE(torva::StoreFaultRetrieval(doc, std::move(failed), clearReference));
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
        EXPECT_FALSE(doc.IsModified());
    }

    torva::FaultRetrievalResult kept;
    kept.success = true;
    kept.faults = {CFaultRecord{}, CFaultRecord{}};
    EXPECT_TRUE(torva::StoreFaultRetrieval(doc, std::move(kept), false));
    EXPECT_EQ(doc.GetFaultCount(), 2);
    EXPECT_EQ(doc.m_strBaseSpectrumName, before.m_strBaseSpectrumName);  // not agreed: not cleared
    EXPECT_TRUE(doc.IsModified());

    // The second success starts from the same project data as the first. Its fault list is empty,
    // and that empty list still replaces the old one, since success alone decides.
    static_cast<torva::ProjectState&>(doc) = before;
    torva::FaultRetrievalResult replaced;
    replaced.success = true;
    EXPECT_TRUE(torva::StoreFaultRetrieval(doc, std::move(replaced), true));
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
    EXPECT_FALSE(doc.m_bSeedAdopted);
    EXPECT_FALSE(doc.m_listWaves.IsAdjusted(u"seed"));
}

}  // namespace

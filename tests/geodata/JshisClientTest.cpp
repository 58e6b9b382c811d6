// The client against a server started here on 127.0.0.1.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/JshisServerTest.h"
#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/TextConversion.h"
#include "geodata/JshisClient.h"
#include "geodata/JshisQuery.h"

namespace fs = std::filesystem;
using torva::test::LocalHttpServer;
using torva::test::Reply;

namespace {

// Replies are registered by path alone, while Targets() returns the path with its query; one
// registration thus serves any search parameters.
const std::string kSearchPath = "/map/api/fltsearch";
const std::string kGeometryPath = "/map/api/pshm/Y2021/AVR/F000101/fltinfo.geojson";
// The geometry target with its query, as the server records it. Appended to BaseUrl() it is also
// the address quoted in the messages.
const std::string kGeometryUrlTail = "/map/api/pshm/Y2021/AVR/F000101/fltinfo.geojson?epsg=4612&jp";

std::string Fixture(const std::string& name) { return torva::test::JshisFixture(name); }

std::string ReadAll(const fs::path& p)
{
    // A missing file reads as an empty text, so tests that care about the difference ask
    // fs::exists.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Adds the search position and the two served paths to the shared server test. m_messages collects
// the messages the client would show; an empty list after a failure means that it failed quietly.
class JshisClient : public torva::test::JshisServerTest {
protected:
    CJshisQuery Query() const
    {
        CJshisQuery q;
        // Latitude, then longitude, in degrees, minutes and seconds: 38 + 15/60 + 20.66/3600 =
        // 38.25574 and 137 + 46/60 + 37/3600 = 137.77694. The request carries them the other way
        // round, longitude first.
        q.SetPosition(38.0, 15.0, 20.66, 137.0, 46.0, 37.0);
        return q;
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()); }
    void ServeSearch(const std::string& body) { m_server.Set(kSearchPath, Reply{200, body}); }
    void ServeGeometry(const std::string& body) { m_server.Set(kGeometryPath, Reply{200, body}); }
    // A document holding one fault of code F000101, as the search leaves it.
    void AddFault(CKestruneDoc& doc)
    {
        doc.AppendFault();
        doc.SetFaultCode(doc.GetFaultCount() - 1, u"F000101");
        // Cleared so that a later IsModified() can only come from the call under test.
        doc.SetModifiedFlag(false);
    }

};

// Compares the whole target as one text, so the order of the parameters and the number of decimals
// count too. Everything but the position comes from the defaults of the query.
TEST_F(JshisClient, SearchSendsTheExactTargetAndStoresTheFaults)
{
    ServeSearch(Fixture("fltsearch_success.json"));
    CKestruneDoc doc;
    CJshisQuery q = Query();
    ASSERT_TRUE(q.SearchFaults(doc));
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(m_server.Targets(), std::vector<std::string>{
        "/map/api/fltsearch?position=137.77694,38.25574&epsg=4612&mode=C&version=Y2019&case=AVR"
        "&period=P_T30&format=json&param=0.6000000&ijma=55"});
    EXPECT_TRUE(doc.IsModified());
    // An assertion, because the checks below index both faults.
    ASSERT_EQ(doc.GetFaultCount(), 2);
    EXPECT_EQ(doc.GetFaultNumber(0), u"1");
    EXPECT_EQ(doc.GetFaultCode(0), u"F000101");
    EXPECT_EQ(doc.GetFaultName(0), u"テスト断層帯");
    EXPECT_EQ(doc.GetFaultMagnitudeText(0), u"7.2");
    EXPECT_EQ(doc.GetFaultIntensityText(0), u"5.8");
    EXPECT_EQ(doc.GetFaultExceedance5Minus(0), u"0.0123");
    // The values are kept as the texts of the answer, so the trailing zeros stay; a conversion to
    // a number and back would lose them.
    EXPECT_EQ(doc.GetFaultExceedance5Plus(0), u"0.0100");
    EXPECT_EQ(doc.GetFaultExceedance6Minus(0), u"0.0050");
    EXPECT_EQ(doc.GetFaultExceedance6Plus(0), u"0.0010");
    // A search brings no geometry. The segments come later, from LoadFaultGeometry.
    EXPECT_EQ(doc.GetFaultSegmentCount(0), 0);
    // Empty texts become "-", an empty name "No Name".
    EXPECT_EQ(doc.GetFaultName(1), u"No Name");
    EXPECT_EQ(doc.GetFaultCode(1), u"ASGTEST");
    EXPECT_EQ(doc.GetFaultMagnitudeText(1), u"-8.7,-9.2");
    EXPECT_EQ(doc.GetFaultExceedance5Minus(1), u"0.3");
    EXPECT_EQ(doc.GetFaultExceedance5Plus(1), u"-");
    EXPECT_EQ(doc.GetFaultExceedance6Minus(1), u"-");
    EXPECT_EQ(doc.GetFaultExceedance6Plus(1), u"-");
    // The answer stays in the scratch file.
    EXPECT_EQ(ReadAll(m_dir / "j-shis.json"), Fixture("fltsearch_success.json"));
}

// Serves the same answer as the test before, probabilities included. It is the mode of the query,
// not the content of the answer, that puts "-" in their place.
TEST_F(JshisClient, SearchWithScenarioModeLeavesTheProbabilitiesEmpty)
{
    ServeSearch(Fixture("fltsearch_success.json"));
    // The overload that fills a vector needs no document.
    std::vector<CFaultRecord> faults;
    CJshisQuery q = Query();
    q.m_nScenario = 1;
    ASSERT_TRUE(q.SearchFaults(faults));
    ASSERT_EQ(faults.size(), 2u);
    for (const CFaultRecord& f : faults) {
        EXPECT_EQ(f.m_strExceedance5Minus, u"-");
        EXPECT_EQ(f.m_strExceedance5Plus, u"-");
        EXPECT_EQ(f.m_strExceedance6Minus, u"-");
        EXPECT_EQ(f.m_strExceedance6Plus, u"-");
    }
    EXPECT_EQ(faults[0].m_strName, u"テスト断層帯");
    ASSERT_EQ(m_server.Targets().size(), 1u);
    // The ampersands on both sides pin the whole value of the parameter, wherever it stands in the
    // query.
    EXPECT_NE(m_server.Targets()[0].find("&mode=S&"), std::string::npos);
}

// The answer is well-formed and comes with HTTP status 200; the status text inside it makes the
// search fail. The user gets a warning here, not the error shown for a syntax error.
TEST_F(JshisClient, SearchAnswerWithErrorStatusAppendsNothing)
{
    ServeSearch(Fixture("fltsearch_error.json"));
    CKestruneDoc doc;
    CJshisQuery q = Query();
    EXPECT_FALSE(q.SearchFaults(doc));
    EXPECT_EQ(doc.GetFaultCount(), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, u"指定された現場位置とAPIパラメータの断層データはありません。(メッシュ別被害地震)");
    EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Warning);
}

// Finding nothing is a success. The caller learns it from the fault count, not from the return
// value or a message.
TEST_F(JshisClient, EmptyFaultListSucceedsWithoutFaults)
{
    ServeSearch(R"({"status":"Success","Fault":[]})");
    CKestruneDoc doc;
    CJshisQuery q = Query();
    EXPECT_TRUE(q.SearchFaults(doc));
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_TRUE(m_messages.empty());
}

// Faults are stored one by one while the list is read, so a bad entry ends the reading but leaves
// the earlier ones in place. A false return therefore does not mean that the document is
// unchanged.
TEST_F(JshisClient, TypeErrorInTheSecondFaultKeepsTheFirst)
{
    // A number where a text belongs, and a missing member: both end the reading quietly.
    const std::vector<std::string> secondFaults = {
        R"({"rank":"2","ltecode":"F2","ltename":"b","eqgroup":"A","magnitude":7.0,"ijma":"5",)"
        R"("i45_ps":"","i50_ps":"","i55_ps":"","i60_ps":""})",
        R"({"rank":"2","ltecode":"F2","ltename":"b","eqgroup":"A","magnitude":"7","ijma":"5",)"
        R"("i45_ps":"","i50_ps":"","i55_ps":""})",
        R"("not an object")",
    };
    for (const std::string& second : secondFaults) {
        SCOPED_TRACE(second);
        m_messages.clear();
        // The first fault is the same valid one in each round; the second is joined on to complete
        // the list.
        ServeSearch(R"({"status":"Success","Fault":[{"rank":"1","ltecode":"F1","ltename":"a","eqgroup":"A",)"
                    R"("magnitude":"7.1","ijma":"5.5","i45_ps":"0.1","i50_ps":"0.2","i55_ps":"0.3","i60_ps":"0.4"},)" +
                    second + "]}");
        CKestruneDoc doc;
        CJshisQuery q = Query();
        EXPECT_FALSE(q.SearchFaults(doc));
        ASSERT_EQ(doc.GetFaultCount(), 1);
        EXPECT_EQ(doc.GetFaultCode(0), u"F1");
        EXPECT_EQ(doc.GetFaultExceedance6Plus(0), u"0.4");
        EXPECT_TRUE(m_messages.empty());
    }
}

// An HTML page, half a JSON text, an empty body and bytes that are not valid UTF-8 end alike: no
// fault, one message with the error icon. The HTTP status plays no part, since the page with 500
// and the bodies with 200 give the same text.
TEST_F(JshisClient, AnswersThatAreNotJsonAreSyntaxErrors)
{
    const std::string good = Fixture("fltsearch_success.json");
    const std::vector<Reply> replies = {
        Reply{500, "<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html"},
        Reply{200, good.substr(0, good.size() / 2)},  // cut short
        Reply{200, ""},
        Reply{200, "{\"status\":\"Success\",\"Fault\":[{\"ltename\":\"\xff\xfe\"}]}"},  // not UTF-8
    };
    for (const Reply& reply : replies) {
        SCOPED_TRACE(reply.body);
        // Cleared in each round so that the count of one below belongs to this reply.
        m_messages.clear();
        m_server.Set(kSearchPath, reply);
        CKestruneDoc doc;
        CJshisQuery q = Query();
        EXPECT_FALSE(q.SearchFaults(doc));
        EXPECT_EQ(doc.GetFaultCount(), 0);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, u"Jsonファイルの文法エラーです。(メッシュ別被害地震)");
        EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Error);
        // Whatever the status, the answer was written to the scratch file.
        EXPECT_EQ(ReadAll(m_dir / "j-shis.json"), reply.body);
    }
}

// These bodies parse as JSON but lack the expected members: a list, a number, an object without a
// status, and one whose Fault is not a list. Unlike a syntax error, they produce no message.
TEST_F(JshisClient, AnswerOfAnotherShapeFailsQuietly)
{
    for (const std::string body : {"[1,2,3]", "42", R"({"Fault":[]})", R"({"status":"Success","Fault":{}})"}) {
        SCOPED_TRACE(body);
        ServeSearch(body);
        CKestruneDoc doc;
        CJshisQuery q = Query();
        EXPECT_FALSE(q.SearchFaults(doc));
        EXPECT_EQ(doc.GetFaultCount(), 0);
    }
    // Checked once after the loop: the messages are not cleared in between, so one from any round
    // would show up here.
    EXPECT_TRUE(m_messages.empty());
}

// Parameters are checked before a request is built, for the search and for the geometry alike.
// Each failed check shows one message and leaves the server unasked.
TEST_F(JshisClient, RefusedParametersSendNothing)
{
    CKestruneDoc doc;
    CJshisQuery q = Query();
    // Just below 122 degrees and already refused; the rest of the query stays valid, so the
    // longitude is the sole cause.
    q.m_dLon = 121.99999;
    EXPECT_FALSE(q.SearchFaults(doc));
    EXPECT_TRUE(m_server.Targets().empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, u"緯度経度チェックでエラーとなりました。国内の緯度経度を入力してください。");

    m_messages.clear();
    AddFault(doc);
    // A new query, because q still holds the refused longitude and would fail for that reason
    // first.
    CJshisQuery g = Query();
    g.m_nModelVersion = 16;
    bool keep = true;
    EXPECT_FALSE(g.LoadFaultGeometry(u"F000101", 0, doc, &keep));
    // A refused parameter says nothing about the fault itself, so the caller is not told to drop
    // it.
    EXPECT_TRUE(keep);
    EXPECT_TRUE(m_server.Targets().empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, u"地図バージョン(地震活動モデル)のチェックでエラーとなりました。");
}

// Follows one usable geometry answer from the request into the document. Index 0 is the fault; the
// lists hold one entry per segment, in the order of the features.
TEST_F(JshisClient, GeometrySendsTheExactTargetAndStoresTheSegments)
{
    ServeGeometry(Fixture("fltinfo_polygon.geojson"));
    CKestruneDoc doc;
    AddFault(doc);
    CJshisQuery q = Query();
    // The caller sets this to true, and LoadFaultGeometry lowers it when the fault should be
    // dropped. It is separate from the return value: a failed call may still leave the fault in
    // place.
    bool keep = true;
    ASSERT_TRUE(q.LoadFaultGeometry(u"F000101", 0, doc, &keep));
    EXPECT_TRUE(keep);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_server.Targets(), std::vector<std::string>{kGeometryUrlTail});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetFaultSegmentCount(0), 2);
    // The activity values belong to the fault as a whole, so they are single texts and not lists.
    EXPECT_EQ(doc.GetFaultRecurrenceInterval(0), u"3000");
    EXPECT_EQ(doc.GetFaultLatestActivity(0), u"1500");
    EXPECT_EQ(doc.GetFaultProbability30Years(0), u"0.01");
    EXPECT_EQ(doc.GetFaultProbability50Years(0), u"0.02");
    EXPECT_EQ(doc.GetFaultSourceMagnitudeText(0), u"7.2");
    using V = std::vector<std::u16string>;
    EXPECT_EQ(doc.GetFaultEarthquakeTypes(0), (V{u"A", u"A"}));
    EXPECT_EQ(doc.GetFaultOriginLongitudes(0), (V{u"137.000", u"137.1572"}));
    EXPECT_EQ(doc.GetFaultOriginLatitudes(0), (V{u"36.000", u"36.1272"}));
    EXPECT_EQ(doc.GetFaultTopDepths(0), (V{u"2.0", u"2.0"}));
    EXPECT_EQ(doc.GetFaultLengths(0), (V{u"20.0", u"15.0"}));
    EXPECT_EQ(doc.GetFaultWidths(0), (V{u"14.0", u"14.0"}));
    EXPECT_EQ(doc.GetFaultStrikes(0), (V{u"45.0", u"60.0"}));
    EXPECT_EQ(doc.GetFaultDips(0), (V{u"90.0", u"90.0"}));
    // The closed five-point ring gives four corners; its fifth point is not used.
    double lon = 0, lat = 0, dep = 0;
    // The arguments are fault and segment, then the three outputs. Corner 1 lies at the top depth
    // of 2.0, corners 3 and 4 at 16.0, which fits a width of 14.0 at a dip of 90 degrees: 2.0 +
    // 14.0.
    ASSERT_TRUE(doc.GetFaultCorner1(0, 1, lon, lat, dep));
    // Exact comparison works because the number parsed from the answer and the literal here give
    // the same double.
    EXPECT_EQ(lon, 137.1572);
    EXPECT_EQ(lat, 36.1272);
    EXPECT_EQ(dep, 2.0);
    ASSERT_TRUE(doc.GetFaultCorner3(0, 0, lon, lat, dep));
    EXPECT_EQ(lon, 137.1572);
    EXPECT_EQ(dep, 16.0);
    ASSERT_TRUE(doc.GetFaultCorner4(0, 1, lon, lat, dep));
    EXPECT_EQ(lon, 137.1572);
    EXPECT_EQ(lat, 36.1272);
    EXPECT_EQ(dep, 16.0);
    // With two segments the valid indexes are 0 and 1; index 2 is answered with false.
    EXPECT_FALSE(doc.GetFaultCorner4(0, 2, lon, lat, dep));
    // The display defaults of every segment.
    const CFaultRecord& r = doc.m_vecFaults[0];
    // Every per-segment list must grow along with the segment count, display settings included, or
    // an index valid for one list would be out of range in another.
    EXPECT_EQ(r.m_vecAttenuationColors, (std::vector<COLORREF>{0, 0}));
    // For these two colour lists only the length is checked, not the colours.
    EXPECT_EQ(r.m_vecShortestColors.size(), 2u);
    EXPECT_EQ(r.m_vecEquivalentColors.size(), 2u);
    EXPECT_EQ(r.m_vecAttenuationShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.m_vecAttenuationUsed, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.m_vecShortestShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.m_vecShortestSelected, (std::vector<bool>{false, false}));
    EXPECT_EQ(r.m_vecShortestAreas, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(r.m_vecEquivalentShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.m_vecEquivalentSelected, (std::vector<bool>{false, false}));
    EXPECT_EQ(r.m_vecEquivalentAreas, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(r.m_vecShortestShownOnAdjust, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.m_vecEquivalentShownOnAdjust, (std::vector<bool>{true, true}));

    // The same answer read into a record of the caller's own.
    CFaultRecord own;
    bool keepOwn = true;
    ASSERT_TRUE(q.LoadFaultGeometry(u"F000101", own, &keepOwn));
    EXPECT_EQ(own.m_nSegmentCount, 2);
    // Indexed by corner first and segment second: [2] is the third corner, 16.0 deep in both
    // segments.
    EXPECT_EQ(own.m_vecCornerDepth[2], (std::vector<double>{16.0, 16.0}));
    EXPECT_EQ(own.m_vecDips, r.m_vecDips);
    EXPECT_EQ(own.m_vecShortestShownOnAdjust, r.m_vecShortestShownOnAdjust);
}

// The polygon answer with one change applied to its JSON.
std::string EditedPolygon(void (*edit)(nlohmann::json&))
{
    nlohmann::json j = nlohmann::json::parse(Fixture("fltinfo_polygon.geojson"));
    edit(j);
    return j.dump();
}

// One geometry request and what it leaves behind.
struct GeometryCase {
    std::string what;
    std::string answer;  // served for the geometry path
    int status = 200;
    std::u16string code = u"F000101";
    bool ok = false;
    bool keep = true;
    std::size_t requests = 1;
    std::u16string message = u"";  // the one message shown; empty: none
    torva::MessageIcon icon = torva::MessageIcon::Error;
    // Must be set when ok is true: the test calls it without a check, and calling an empty
    // std::function throws.
    std::function<void(const CKestruneDoc&)> stored = {};  // further checks of a stored answer
};

// Builds the table of geometry outcomes. The full address is passed in because the messages quote
// it and the port is known only once the server runs.
std::vector<GeometryCase> GeometryCases(const std::u16string& fullUrl)
{
    const std::string polygon = Fixture("fltinfo_polygon.geojson");
    std::vector<GeometryCase> cases;

    // Texts and counts of a usable answer.
    GeometryCase truncated{"segment count truncated, empty texts become dashes", EditedPolygon([](nlohmann::json& j) {
                               // Cut to 2, which matches the two features of the fixture, so the
                               // answer stays usable.
                               j["seisact_model"]["geom_num"] = 2.9;
                               j["seisact_model"]["newact"] = "";
                               j["features"][1]["properties"]["dep"] = "";
                           })};
    truncated.ok = true;
    truncated.stored = [](const CKestruneDoc& doc) {
        EXPECT_EQ(doc.GetFaultSegmentCount(0), 2);
        EXPECT_EQ(doc.GetFaultLatestActivity(0), u"-");
        EXPECT_EQ(doc.GetFaultTopDepths(0), (std::vector<std::u16string>{u"2.0", u"-"}));
    };
    cases.push_back(truncated);

    // Codes without geometry send no request and drop the fault quietly.
    for (const std::u16string code : {u"ASGTEST", u"XASG1", u"../../fltsearch", u"F 01", u"F?x=1", u"", u"断層"}) {
        // The answer is a usable polygon, so the refusal can come only from the code. The list has
        // ASG at the start and inside, characters that would change the path or the query, a
        // blank, an empty code and one outside ASCII.
        GeometryCase c{"code " + torva::Utf16ToUtf8(code), polygon};
        c.code = code;
        c.keep = false;
        c.requests = 0;
        cases.push_back(c);
    }

    // A feature that is not a polygon drops the fault; "polygon" in another letter case is not one either.
    GeometryCase line{"line feature",
                      EditedPolygon([](nlohmann::json& j) { j["features"][1]["geometry"]["type"] = "LineString"; })};
    // The first feature is still a polygon; a single other feature is enough to drop the whole
    // fault.
    line.keep = false;
    cases.push_back(line);
    GeometryCase lowerCase{"lower-case polygon",
                           EditedPolygon([](nlohmann::json& j) { j["features"][0]["geometry"]["type"] = "polygon"; })};
    lowerCase.keep = false;
    cases.push_back(lowerCase);

    // Unusable geometry is refused and the fault kept.
    const std::vector<std::pair<const char*, void (*)(nlohmann::json&)>> unusable = {
        {"open ring", [](nlohmann::json& j) { j["features"][0]["geometry"]["coordinates"][0].erase(4); }},
        {"three points", [](nlohmann::json& j) {
             // Three points, but still closed, since the last repeats the first. This separates
             // too few points from the open ring of the case before.
             auto& ring = j["features"][0]["geometry"]["coordinates"][0];
             ring = nlohmann::json::array({ring[0], ring[1], ring[0]});
         }},
        {"no ring", [](nlohmann::json& j) { j["features"][0]["geometry"]["coordinates"] = nlohmann::json::array(); }},
        {"point of two numbers", [](nlohmann::json& j) {
             // Leaves out the depth of one point in the middle of the second feature's ring.
             j["features"][1]["geometry"]["coordinates"][0][2] = nlohmann::json::array({137.3, 36.2});
         }},
        {"point with a text", [](nlohmann::json& j) { j["features"][1]["geometry"]["coordinates"][0][1][2] = "2.0"; }},
        {"segment count too high", [](nlohmann::json& j) { j["seisact_model"]["geom_num"] = 3; }},
        {"segment count too low", [](nlohmann::json& j) { j["seisact_model"]["geom_num"] = 1.5; }},
        {"segment count a text", [](nlohmann::json& j) { j["seisact_model"]["geom_num"] = "2"; }},
        {"missing activity value", [](nlohmann::json& j) { j["seisact_model"].erase("t50p"); }},
        {"property a number", [](nlohmann::json& j) { j["features"][1]["properties"]["len"] = 15.0; }},
        {"features not a list", [](nlohmann::json& j) { j["features"] = nlohmann::json::object(); }},
    };
    // The two count cases disagree with the two features in either direction: 3 is too many, and
    // 1.5 is cut to 1. The 2.9 further up passes because it is cut to 2.
    for (const auto& [what, edit] : unusable)
        cases.push_back(GeometryCase{what, EditedPolygon(edit)});

    // Error answers keep the fault and say why.
    GeometryCase error{"status Error", R"({"status":"Error"})"};
    error.message = u"指定された現場位置とAPIパラメータの断層データはありません。(地震活動モデル情報, " + fullUrl + u")";
    // Set explicitly because the default of a case is the error icon; the server error below keeps
    // that default.
    error.icon = torva::MessageIcon::Warning;
    cases.push_back(error);
    GeometryCase serverError{"server error page", "<html>Internal Server Error</html>", 500};
    serverError.message = u"Jsonファイルの文法エラーです。(地震活動モデル情報, " + fullUrl + u")";
    cases.push_back(serverError);

    // The sample subduction-zone answer lacks the recurrence values, which ends its reading; with
    // them present, its MultiPoint feature drops the fault.
    cases.push_back(GeometryCase{"multi-point model answer", Fixture("fltinfo_multipoint.geojson")});
    GeometryCase multiPoint{"multi-point model answer with its values", [] {
                                nlohmann::json j = nlohmann::json::parse(Fixture("fltinfo_multipoint.geojson"));
                                // Empty texts are enough: as the first case shows, they are read
                                // as "-", so the reading gets past them and the type of the
                                // feature decides.
                                for (const char* k : {"avract", "newact", "t30p", "t50p"})
                                    j["seisact_model"][k] = "";
                                return j.dump();
                            }()};
    multiPoint.keep = false;
    cases.push_back(multiPoint);
    return cases;
}

// Runs each geometry case on a new document but on one shared server. What has to hold for each
// case is the return value, the keep flag, the number of requests, the message and the state of
// the document together.
TEST_F(JshisClient, GeometryAnswerOutcomes)
{
    const std::string tail = BaseUrl() + kGeometryUrlTail;
    // Widening char by char is correct because the address consists of ASCII characters.
    const std::u16string fullUrl(tail.begin(), tail.end());
    for (const GeometryCase& c : GeometryCases(fullUrl)) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_server.Set(kGeometryPath, Reply{c.status, c.answer, c.status == 200 ? "application/json" : "text/html"});
        // Targets() grows over the whole loop, so the requests of one case are counted as a
        // difference.
        const std::size_t requestsBefore = m_server.Targets().size();
        CKestruneDoc doc;
        // The document always holds F000101; the code under test goes in through the argument of
        // the call.
        AddFault(doc);
        CJshisQuery q = Query();
        bool keep = true;
        EXPECT_EQ(q.LoadFaultGeometry(c.code, 0, doc, &keep), c.ok);
        EXPECT_EQ(keep, c.keep);
        EXPECT_EQ(m_server.Targets().size() - requestsBefore, c.requests);
        if (c.message.empty()) {
            EXPECT_TRUE(m_messages.empty());
        } else {
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(m_messages[0].text, c.message);
            EXPECT_EQ(m_messages[0].icon, c.icon);
        }
        // AddFault cleared the flag, so a refused answer must leave the document unmodified and a
        // stored one must mark it.
        EXPECT_EQ(doc.IsModified(), c.ok);
        if (c.ok) {
            c.stored(doc);
            continue;
        }
        // Nothing of the answer was stored.
        EXPECT_EQ(doc.GetFaultSegmentCount(0), 0);
        // Empty and not "-": an empty text from the answer would have become a dash, so this shows
        // that the field was not written.
        EXPECT_EQ(doc.GetFaultRecurrenceInterval(0), u"");
        // Some cases have a sound first feature and a bad second one. Nothing of the first may
        // remain, in contrast to the search, which keeps the faults read before an error.
        EXPECT_TRUE(doc.GetFaultOriginLongitudes(0).empty());
        EXPECT_TRUE(doc.GetFaultTopDepths(0).empty());
        EXPECT_TRUE(doc.GetFaultDips(0).empty());
        EXPECT_TRUE(doc.m_vecFaults[0].m_vecAttenuationShown.empty());
    }
}

// Tries the limit from both sides: five redirects still reach the answer, the sixth makes the
// search fail with no faults.
TEST_F(JshisClient, RedirectsAreFollowedUpToFive)
{
    // The search address redirects `hops` times before the answer.
    for (const int hops : {1, 5, 6}) {
        SCOPED_TRACE(hops);
        // Index 0 is the search path itself. The later names carry the number of hops, for example
        // /hop5-1, so a round cannot run into replies left by another.
        const auto hop = [&](int i) { return i == 0 ? kSearchPath : "/hop" + std::to_string(hops) + "-" + std::to_string(i); };
        for (int i = 0; i < hops; ++i)
            m_server.Set(hop(i), torva::test::RedirectTo(hop(i + 1)));
        m_server.Set(hop(hops), Reply{200, Fixture("fltsearch_success.json")});
        std::vector<CFaultRecord> faults;
        CJshisQuery q = Query();
        EXPECT_EQ(q.SearchFaults(faults), hops <= 5);
        EXPECT_EQ(faults.size(), hops <= 5 ? 2u : 0u);
    }
}

// Sends 20 bytes and then nothing, so the stall limit from the test settings has to end the wait.
TEST_F(JshisClient, StalledServerEndsTheTransfer)
{
    Reply stall{200, Fixture("fltsearch_success.json")};
    stall.stallAfterPart = true;
    stall.partBytes = 20;
    m_server.Set(kSearchPath, stall);
    CKestruneDoc doc;
    CJshisQuery q = Query();
    EXPECT_FALSE(q.SearchFaults(doc));
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_TRUE(m_messages.empty());  // a failed transfer is not announced

    // Repeats the transfer without the client, whose plain false does not tell the cause.
    const torva::TransferResult r = torva::DownloadToFile(BaseUrl() + kSearchPath, m_dir / "x.json",
                                                          torva::GetJshisClientSettings().limits);
    EXPECT_EQ(r.error, torva::TransferError::Stalled);
    EXPECT_FALSE(fs::exists(m_dir / "x.json"));  // a partial answer is never written
}

// A server that keeps sending a byte now and then never stalls; the whole-transfer limit, counted
// from the start of the transfer, ends it.
TEST_F(JshisClient, TricklingServerIsEndedByTheWholeTransferLimit)
{
    Reply trickle{200, Fixture("fltsearch_success.json")};
    trickle.trickleMs = 100;  // well inside the stall limit of 300 ms
    m_server.Set(kSearchPath, trickle);
    torva::JshisTransferLimits limits = torva::GetJshisClientSettings().limits;
    // Shorter than the slow answer needs, and far above the pause of 100 ms, so that this limit is
    // the one that strikes.
    limits.totalTimeoutMs = 1500;
    const auto start = std::chrono::steady_clock::now();
    const torva::TransferResult r = torva::DownloadToFile(BaseUrl() + kSearchPath, m_dir / "x.json", limits);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.error, torva::TransferError::Timeout);
    // The lower bound shows that the limit is not applied early, the upper one that it is not
    // started anew by arriving bytes.
    EXPECT_GE(ms, 1400);
    EXPECT_LT(ms, 4000);
    EXPECT_FALSE(fs::exists(m_dir / "x.json"));
    // The limit of the program is a whole-transfer one of at most half a minute.
    EXPECT_GT(torva::JshisTransferLimits{}.totalTimeoutMs, 0);
    EXPECT_LE(torva::JshisTransferLimits{}.totalTimeoutMs, 30000);
}

// The scratch file never keeps an earlier answer once a later transfer has failed, so the next read
// cannot take it for the new one.
TEST_F(JshisClient, FailedTransferLeavesNoEarlierAnswerInTheScratchFile)
{
    const fs::path scratch = torva::GetJshisClientSettings().scratchFile;
    Reply stall{200, Fixture("fltsearch_success.json")};
    stall.stallAfterPart = true;
    stall.partBytes = 20;
    // Read while the server exists and used after the block has destroyed it, when nothing listens
    // on the port any more.
    int closedPort = 0;
    {
        LocalHttpServer gone;
        closedPort = gone.Port();
    }
    struct Case {
        const char* what;
        bool closedPort;
    };
    // Covers a transfer that breaks off after some bytes and one that never gets a connection;
    // both must remove the old scratch file.
    for (const Case& c : {Case{"stall", false}, Case{"closed port", true}}) {
        SCOPED_TRACE(c.what);
        // Puts the settings back on the live server, so a round does not depend on where the one
        // before left them.
        UseServer(m_server.Port());
        ServeSearch(Fixture("fltsearch_success.json"));
        const std::u16string url = Utf8ToWide(BaseUrl() + kSearchPath);
        // Must succeed first: without an earlier answer in the scratch file, its absence later
        // would prove nothing.
        ASSERT_TRUE(DownloadJsonFile(url));
        ASSERT_TRUE(fs::exists(scratch));
        m_server.Set(kSearchPath, stall);
        if (c.closedPort)
            UseServer(closedPort);
        // The address is built again from the settings, since UseServer may just have changed the
        // port.
        EXPECT_FALSE(DownloadJsonFile(Utf8ToWide(torva::GetJshisClientSettings().server.BaseUrl() + kSearchPath)));
        EXPECT_FALSE(fs::exists(scratch));
        m_messages.clear();
        std::string text;
        // Reads the scratch file, not the address; with the file gone the read fails and no text
        // of the earlier answer comes back.
        EXPECT_FALSE(ReadJsonFile(url, text));
        EXPECT_TRUE(text.empty());
    }
}

// The client treats an answer over the cap like any failed transfer: no faults and no message. The
// direct download then shows the cause.
TEST_F(JshisClient, OverLongAnswerIsRefused)
{
    torva::JshisClientSettings s = torva::GetJshisClientSettings();
    s.limits.maxAnswerBytes = 100;
    // The settings were read into a copy; the lower cap reaches the client only once they are set
    // again.
    torva::SetJshisClientSettings(s);
    ServeSearch(Fixture("fltsearch_success.json"));
    CKestruneDoc doc;
    CJshisQuery q = Query();
    EXPECT_FALSE(q.SearchFaults(doc));
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_TRUE(m_messages.empty());
    const torva::TransferResult r = torva::DownloadToFile(BaseUrl() + kSearchPath, m_dir / "x.json", s.limits);
    EXPECT_EQ(r.error, torva::TransferError::TooLarge);

    // A cap equal to the size of the answer passes, so the limit is inclusive. It goes straight
    // into the call and not into the client settings.
    s.limits.maxAnswerBytes = Fixture("fltsearch_success.json").size();
    EXPECT_TRUE(torva::DownloadToFile(BaseUrl() + kSearchPath, m_dir / "x.json", s.limits).ok());
}

// The first attempt plus two retries gives three; the short pause keeps the test quick.
TEST_F(JshisClient, RefusedConnectionIsRetriedThenFails)
{
    int closedPort = 0;
    {
        LocalHttpServer gone;
        closedPort = gone.Port();
    }
    torva::JshisTransferLimits limits = torva::GetJshisClientSettings().limits;
    limits.connectRetries = 2;
    limits.connectBackoffMs = 10;
    const torva::TransferResult r =
        torva::DownloadToFile("http://127.0.0.1:" + std::to_string(closedPort) + "/x", m_dir / "x.json", limits);
    EXPECT_EQ(r.error, torva::TransferError::Connect);
    EXPECT_EQ(r.attempts, 3);
}

// A listening socket on 127.0.0.1 whose queue of pending connections is full, so that a further
// connection attempt gets no answer at all.
class UnansweredPort {
public:
    // Binds to a port chosen by the system and fills its queue with connections that are never
    // accepted. If a socket call in the setup fails, m_port stays 0, which the test checks before
    // use.
    UnansweredPort()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The port in `a` is still 0, which lets bind pick a free one; getsockname then writes the
        // real port into `a`, where the connects below need it.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        // Even a backlog of 0 leaves room for a pending connection, so several are opened to take
        // it up.
        for (int i = 0; i < 4; ++i) {
            // Non-blocking, because the attempts that find the queue full get no answer and would
            // otherwise hold up the constructor.
            const int c = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(c, F_SETFL, O_NONBLOCK);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            // Kept open until the destructor runs; together they hold the queue full for as long
            // as the object lives.
            m_fillers.push_back(c);
        }
        ::usleep(100000);
    }
    ~UnansweredPort()
    {
        for (int c : m_fillers)
            ::close(c);
        ::close(m_listener);
    }
    int Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

// Two attempts of up to 1000 ms each, so this test takes about two seconds.
TEST_F(JshisClient, UnansweredConnectionIsBoundByTheConnectTimeoutAndRetried)
{
    // The stall limit is shorter than the connect limit: it must not cut a connection attempt short.
    UnansweredPort port;
    ASSERT_GT(port.Port(), 0);
    torva::JshisTransferLimits limits = torva::GetJshisClientSettings().limits;
    limits.connectTimeoutMs = 1000;
    // If this limit also covered connecting, the attempt would end after 200 ms and not as a
    // connect failure.
    limits.stallTimeoutMs = 200;
    limits.connectRetries = 1;
    limits.connectBackoffMs = 0;
    const torva::TransferResult r =
        torva::DownloadToFile("http://127.0.0.1:" + std::to_string(port.Port()) + "/x", m_dir / "x.json", limits);
    EXPECT_EQ(r.error, torva::TransferError::Connect);
    EXPECT_EQ(r.attempts, 2);
}

// Goes through three failures in turn, each with its own text: the scratch file cannot be written,
// it cannot be read, and the address is not HTTP.
TEST_F(JshisClient, FileAndAddressFailuresAreReported)
{
    // The server answers normally, so the missing folder is what makes the first download fail.
    ServeSearch(Fixture("fltsearch_success.json"));
    torva::JshisClientSettings s = torva::GetJshisClientSettings();
    s.scratchFile = m_dir / "no-such-folder" / "j-shis.json";
    torva::SetJshisClientSettings(s);
    const std::string url = BaseUrl() + kSearchPath;
    const std::u16string url16(url.begin(), url.end());
    EXPECT_FALSE(DownloadJsonFile(url16));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, u"J-SHISからの断層データを書き込むファイルを開けませんでした。(" + url16 + u")");
    EXPECT_EQ(m_messages[0].icon, torva::MessageIcon::Error);

    m_messages.clear();
    std::string text;
    // The scratch file still points into the missing folder. The address passed here appears in
    // the message and nowhere else in the check.
    EXPECT_FALSE(ReadJsonFile(u"http://x/y", text));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, u"Jsonファイルを開くことができませんでした。(http://x/y)");

    m_messages.clear();
    // The path of the scratch file is still unusable, yet the message is about the session: the
    // address is refused before the file comes into play.
    EXPECT_FALSE(DownloadJsonFile(u"ftp://127.0.0.1/x"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, u"J-SHISにアクセスするためのセッションが確立できませんでした。(ftp://127.0.0.1/x)");
}

// A link planted at the scratch file's name, pointing at a file outside: the answer replaces the
// link and the outside file stays; a link planted after the transfer is not read through.
TEST_F(JshisClient, ScratchFileNeverGoesThroughAPlantedLink)
{
    const fs::path scratch = torva::GetJshisClientSettings().scratchFile;
    const fs::path victim = m_dir / "outside.json";
    // Valid JSON that differs from the served answer, so both reading and writing through the link
    // would be noticed.
    std::ofstream(victim) << R"({"status":"Error"})";
    fs::create_symlink(victim, scratch);
    ServeSearch(Fixture("fltsearch_success.json"));
    const std::u16string url = Utf8ToWide(BaseUrl() + kSearchPath);
    std::string text;
    // Downloads and then reads back, so the text has passed through the scratch file.
    ASSERT_TRUE(FetchJson(url, text));
    EXPECT_EQ(text, Fixture("fltsearch_success.json"));
    EXPECT_FALSE(fs::is_symlink(scratch));
    EXPECT_EQ(ReadAll(victim), R"({"status":"Error"})");

    fs::remove(scratch);
    // The target exists and is readable, so a failure to open can come only from the name being a
    // link.
    fs::create_symlink(victim, scratch);
    text.clear();
    EXPECT_FALSE(ReadJsonFile(url, text));
    EXPECT_TRUE(text.empty());
    // The successful fetch above showed nothing, so the one message belongs to this read.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, u"Jsonファイルを開くことができませんでした。(" + url + u")");
}

// Tries a writable folder, a missing one and one without write permission; the last two must both
// lead to the cache folder.
TEST_F(JshisClient, ScratchFileGoesToTheCacheWhenTheProgramFolderIsNotWritable)
{
    const fs::path program = m_dir / "program";
    fs::create_directories(program);
    EXPECT_EQ(torva::DefaultJshisScratchFile(program), program / "j-shis.json");

    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    // Copied because the setenv call below may invalidate the pointer from getenv. After that the
    // pointer serves only to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
    EXPECT_EQ(torva::DefaultJshisScratchFile(m_dir / "missing"), m_dir / "cache" / "torva" / "j-shis.json");
    // Neither folder was made by the test, so the call itself has to create them.
    EXPECT_TRUE(fs::is_directory(m_dir / "cache" / "torva"));
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
    const bool enforced = ::access(program.c_str(), W_OK) != 0;  // not when running as root
    if (enforced) {
        EXPECT_EQ(torva::DefaultJshisScratchFile(program), m_dir / "cache" / "torva" / "j-shis.json");
    }
    fs::permissions(program, fs::perms::owner_all);
    // An unset variable is removed again and not set to an empty text, so that later tests find
    // the environment as it was.
    if (oldXdg)
        ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

// Without a port of its own the address has none; a given port is appended after a colon.
TEST(JshisServerSetting, BaseAddress)
{
    EXPECT_EQ(torva::JshisServer{}.BaseUrl(), "https://www.j-shis.bosai.go.jp");
    EXPECT_EQ((torva::JshisServer{"http", "127.0.0.1", 8080}.BaseUrl()), "http://127.0.0.1:8080");
}

// The comparisons are exact: the letter case counts, and blanks are not trimmed.
TEST(JshisText, Helpers)
{
    EXPECT_TRUE(IsErrorStatus(u"Error"));
    EXPECT_FALSE(IsErrorStatus(u"error"));
    EXPECT_FALSE(IsErrorStatus(u"Error "));
    EXPECT_TRUE(IsEmptyString(u""));
    EXPECT_FALSE(IsEmptyString(u" "));
    // Six bytes give two characters, three bytes of UTF-8 for each.
    EXPECT_EQ(Utf8ToWide("\xe6\x96\xad\xe5\xb1\xa4"), u"断層");
}

}  // namespace

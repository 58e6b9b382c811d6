/*
 * Tests how a CJshisQuery turns numeric choices into request text for J-SHIS. Index fields such as
 * m_nCase go through Check methods, which either store the matching code (m_strCase, m_nIjma and
 * so on) or return false after showing one message; the Build methods then put the codes into a
 * URL target. Label getters work straight from the indexes, and a query can also be filled from a
 * CKestruneDoc. Messages go through a process-wide sink, so tests that expect or forbid them
 * install a recorder first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "geodata/JshisQuery.h"

namespace {

// Collects messages for as long as it lives. The sink captures this, so the object must stay where
// it was built and not be copied. The destructor installs an empty sink rather than the previous
// one, so two recorders must not overlap.
class RecordedMessages {
public:
    RecordedMessages()
    {
        torva::SetMessageSink([this](const torva::MessageRequest& r) {
            list.push_back(r);
            return torva::MessageAnswer::Ok;
        });
    }
    ~RecordedMessages() { torva::SetMessageSink({}); }
    std::vector<torva::MessageRequest> list;
};

// Sets only the position and leaves the other fields at their defaults, which pass the checks. A
// test can therefore spoil one field and know that the refusal comes from it.
CJshisQuery ValidQuery()
{
    CJshisQuery q;
    q.m_dLat = 38.0;
    q.m_dLon = 137.0;
    return q;
}

TEST(JshisQuery, MapVersionTable)
{
    EXPECT_EQ(GetMapVersionLabel(0), u"2014年版");
    EXPECT_EQ(GetMapVersionLabel(13), u"2019年版");
    EXPECT_EQ(GetMapVersionLabel(15), u"2021年版");
    // The table has 16 entries, 0 to 15; an index on either side gives an empty label instead of a
    // failure.
    EXPECT_EQ(GetMapVersionLabel(16), u"");
    EXPECT_EQ(GetMapVersionLabel(-1), u"");
    EXPECT_EQ(GetMapVersionIndex(u"2013年版(モデル2)"), 2);
    EXPECT_EQ(GetMapVersionIndex(u"2015年版"), -1);
    EXPECT_EQ(GetMapVersionIndex(u"2013年版"), -1);  // exact match only
    // The round trip also shows that the labels are unique: two equal labels would map to the same
    // index, and one of them would fail here.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(GetMapVersionIndex(GetMapVersionLabel(i)), i);
}

TEST(JshisQuery, ChecksSetTheCodes)
{
    struct Case {
        int threshold, damage, model, ccase, period;
        int ijma;
        std::u16string damageCode, modelCode, caseCode, periodCode;
    };
    // Both versions index the same table, but with different upper limits: 13 for damage and 15
    // for the model, both used in the third row. The intensity code rises by 5 per threshold step,
    // so threshold 2 gives 45 + 2 * 5 = 55.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 45, u"Y2014", u"Y2014", u"AVR", u"P_T30"},
        {1, 2, 3, 1, 1, 50, u"Y2013_M2", u"Y2013_M3", u"MAX", u"P_T50"},
        {2, 13, 15, 0, 0, 55, u"Y2019", u"Y2021", u"AVR", u"P_T30"},
        {3, 5, 14, 1, 0, 60, u"Y2012_M2", u"Y2020", u"MAX", u"P_T30"},
    };
    RecordedMessages messages;
    for (const Case& c : cases) {
        CJshisQuery q = ValidQuery();
        q.m_nThreshold = c.threshold;
        q.m_nDamageVersion = c.damage;
        q.m_nModelVersion = c.model;
        q.m_nCase = c.ccase;
        q.m_nPeriod = c.period;
        // The checks are called for their side effect as well as their result: each one writes the
        // code that is compared below.
        EXPECT_TRUE(q.CheckThreshold());
        EXPECT_TRUE(q.CheckDamageMapVersion());
        EXPECT_TRUE(q.CheckActivityMapVersion());
        EXPECT_TRUE(q.CheckCase());
        EXPECT_TRUE(q.CheckPeriod());
        EXPECT_EQ(q.m_nIjma, c.ijma);
        EXPECT_EQ(q.m_strDamageVersion, c.damageCode);
        EXPECT_EQ(q.m_strModelVersion, c.modelCode);
        EXPECT_EQ(q.m_strCase, c.caseCode);
        EXPECT_EQ(q.m_strPeriod, c.periodCode);
    }
    EXPECT_TRUE(messages.list.empty());
}

TEST(JshisQuery, RefusalsShowTheirMessageWithTheErrorIcon)
{
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*spoil)(CJshisQuery&);
        bool (*check)(CJshisQuery&);
        std::u16string message;
    };
    // Each row breaks one field, mostly by the smallest step past its limit: latitude 19.99999
    // against a lowest accepted 20.0, or damage version 14 against a highest of 13.
    const std::vector<Case> cases = {
        {"threshold 4", [](CJshisQuery& q) { q.m_nThreshold = 4; }, [](CJshisQuery& q) { return q.CheckThreshold(); },
         u"超過確率しきい震度のチェックでエラーとなりました。"},
        {"threshold -1", [](CJshisQuery& q) { q.m_nThreshold = -1; }, [](CJshisQuery& q) { return q.CheckThreshold(); },
         u"超過確率しきい震度のチェックでエラーとなりました。"},
        {"damage 14", [](CJshisQuery& q) { q.m_nDamageVersion = 14; },
         [](CJshisQuery& q) { return q.CheckDamageMapVersion(); },
         u"地図バージョン(被害地検索)のチェックでエラーとなりました。"},
        {"model 16", [](CJshisQuery& q) { q.m_nModelVersion = 16; },
         [](CJshisQuery& q) { return q.CheckActivityMapVersion(); },
         u"地図バージョン(地震活動モデル)のチェックでエラーとなりました。"},
        {"case 2", [](CJshisQuery& q) { q.m_nCase = 2; }, [](CJshisQuery& q) { return q.CheckCase(); },
         u"確率ケースのチェックでエラーとなりました。"},
        {"period 2", [](CJshisQuery& q) { q.m_nPeriod = 2; }, [](CJshisQuery& q) { return q.CheckPeriod(); },
         u"発生確率評価期間のチェックでエラーとなりました。"},
        {"latitude 19.99999", [](CJshisQuery& q) { q.m_dLat = 19.99999; },
         [](CJshisQuery& q) { return q.CheckSearchParameters(); },
         u"緯度経度チェックでエラーとなりました。国内の緯度経度を入力してください。"},
        {"longitude 121.99999", [](CJshisQuery& q) { q.m_dLon = 121.99999; },
         [](CJshisQuery& q) { return q.CheckSearchParameters(); },
         u"緯度経度チェックでエラーとなりました。国内の緯度経度を入力してください。"},
        {"longitude 154.00001", [](CJshisQuery& q) { q.m_dLon = 154.00001; },
         [](CJshisQuery& q) { return q.CheckSearchParameters(); },
         u"緯度経度チェックでエラーとなりました。国内の緯度経度を入力してください。"},
        {"scenario 2", [](CJshisQuery& q) { q.m_nScenario = 2; },
         [](CJshisQuery& q) { return q.CheckSearchParameters(); }, u"想定地震コードのチェックでエラーとなりました。"},
        {"param 1.0000001", [](CJshisQuery& q) { q.m_dParam = 1.0000001; },
         [](CJshisQuery& q) { return q.CheckSearchParameters(); }, u"評価パラメータのチェックでエラーとなりました。"},
        {"param -9e32 (empty field)", [](CJshisQuery& q) { q.m_dParam = -9e32; },
         [](CJshisQuery& q) { return q.CheckSearchParameters(); }, u"評価パラメータのチェックでエラーとなりました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder per case keeps the count below at one message for this case alone.
        RecordedMessages messages;
        CJshisQuery q = ValidQuery();
        c.spoil(q);
        EXPECT_FALSE(c.check(q));
        // ASSERT rather than EXPECT, because list[0] is read next and would be out of bounds on an
        // empty list.
        ASSERT_EQ(messages.list.size(), 1u);
        EXPECT_EQ(messages.list[0].text, c.message);
        EXPECT_EQ(messages.list[0].icon, torva::MessageIcon::Error);
    }
}

TEST(JshisQuery, SearchChecksStopAtTheFirstRefusal)
{
    RecordedMessages messages;
    CJshisQuery q = ValidQuery();
    q.m_nDamageVersion = 15;  // valid for the activity model only
    // A second bad value. The damage version is checked before the case, so only its message may
    // appear.
    q.m_nCase = 5;
    EXPECT_FALSE(q.CheckSearchParameters());
    ASSERT_EQ(messages.list.size(), 1u);
    EXPECT_EQ(messages.list[0].text, u"地図バージョン(被害地検索)のチェックでエラーとなりました。");
}

TEST(JshisQuery, BoundsOfPositionAndParameterPass)
{
    RecordedMessages messages;
    // The limits themselves are accepted: all eight combinations of the lowest and highest
    // latitude, longitude and parameter must pass.
    for (double lat : {20.0, 47.0})
        for (double lon : {122.0, 154.0})
            for (double param : {-1.0, 1.0}) {
                CJshisQuery q;
                q.m_dLat = lat;
                q.m_dLon = lon;
                q.m_dParam = param;
                EXPECT_TRUE(q.CheckSearchParameters()) << lat << " " << lon << " " << param;
            }
    EXPECT_TRUE(messages.list.empty());
}

TEST(JshisQuery, Labels)
{
    CJshisQuery q;
    // These first expectations pin the defaults: threshold 2, parameter 0.6, scenario 0, damage
    // version 13, model version 15, case 0 and period 0.
    EXPECT_EQ(q.GetThresholdLabel(), u"震度6弱");
    EXPECT_EQ(q.GetParamText(), u"0.600000");
    EXPECT_EQ(q.GetScenarioLabel(), u"条件付超過確率");
    EXPECT_EQ(q.GetDamageMapVersionLabel(), u"2019年版");
    EXPECT_EQ(q.GetActivityMapVersionLabel(), u"2021年版");
    EXPECT_EQ(q.GetCaseLabel(), u"平均ケース");
    EXPECT_EQ(q.GetPeriodLabel(), u"30年");
    q.m_nThreshold = 0;
    q.m_nScenario = 1;
    q.m_nCase = 1;
    q.m_nPeriod = 1;
    q.m_dParam = -1.0;
    EXPECT_EQ(q.GetThresholdLabel(), u"震度5弱");
    EXPECT_EQ(q.GetScenarioLabel(), u"震源断層を特定した地震予測地図");
    EXPECT_EQ(q.GetCaseLabel(), u"最大ケース");
    EXPECT_EQ(q.GetPeriodLabel(), u"50年");
    EXPECT_EQ(q.GetParamText(), u"-1.000000");
    // Out-of-range indexes give empty labels, without any check having run before.
    q.m_nThreshold = 7;
    q.m_nScenario = 2;
    q.m_nDamageVersion = 20;
    q.m_nCase = -1;
    q.m_nPeriod = 3;
    EXPECT_EQ(q.GetThresholdLabel(), u"");
    EXPECT_EQ(q.GetScenarioLabel(), u"");
    EXPECT_EQ(q.GetDamageMapVersionLabel(), u"");
    EXPECT_EQ(q.GetCaseLabel(), u"");
    EXPECT_EQ(q.GetPeriodLabel(), u"");
}

TEST(JshisQuery, ParametersAndPositionFromTheDocument)
{
    CKestruneDoc doc;
    // Every value differs from the query's default, so a field that SetParametersFrom failed to
    // copy would show up.
    doc.m_nJshisThreshold = 1;
    doc.m_dJshisParam = -0.25;
    doc.m_nJshisScenario = 1;
    doc.m_nJshisDamageVersion = 3;
    doc.m_nJshisModelVersion = 14;
    doc.m_nJshisCase = 1;
    doc.m_nJshisPeriod = 1;
    CJshisQuery q;
    q.SetParametersFrom(doc);
    q.SetPosition(doc.m_dLatDeg, doc.m_dLatMin, doc.m_dLatSec, doc.m_dLonDeg, doc.m_dLonMin, doc.m_dLonSec);
    EXPECT_EQ(q.m_nThreshold, 1);
    EXPECT_EQ(q.m_dParam, -0.25);
    EXPECT_EQ(q.m_nScenario, 1);
    EXPECT_EQ(q.m_nDamageVersion, 3);
    EXPECT_EQ(q.m_nModelVersion, 14);
    EXPECT_EQ(q.m_nCase, 1);
    EXPECT_EQ(q.m_nPeriod, 1);
    // Degrees, minutes and seconds are summed in floating point, hence the tolerant comparison;
    // -0.25 above is exact in binary and is compared directly.
    EXPECT_DOUBLE_EQ(q.m_dLat, 38.0 + 15.0 / 60.0 + 20.66 / 3600.0);
    EXPECT_DOUBLE_EQ(q.m_dLon, 137.0 + 46.0 / 60.0 + 37.0 / 3600.0);
}

TEST(JshisQuery, RequestTargets)
{
    RecordedMessages messages;
    CJshisQuery q;
    q.SetPosition(38.0, 15.0, 20.66, 137.0, 46.0, 37.0);
    // The check has to come before the build, since it turns the indexes into codes such as Y2019.
    ASSERT_TRUE(q.CheckSearchParameters());
    // Longitude comes first, and both coordinates are rounded to five decimals: 38 + 15/60 +
    // 20.66/3600 = 38.255738... becomes 38.25574. The parameter gets seven decimals here, but six
    // in GetParamText.
    EXPECT_EQ(q.BuildSearchTarget(),
              "/map/api/fltsearch?position=137.77694,38.25574&epsg=4612&mode=C&version=Y2019&case=AVR"
              "&period=P_T30&format=json&param=0.6000000&ijma=55");
    ASSERT_TRUE(q.CheckGeometryParameters());
    // The geometry path takes the activity model version (Y2021), while the search above takes the
    // damage version (Y2019).
    EXPECT_EQ(q.BuildGeometryTarget(u"F000101"), "/map/api/pshm/Y2021/AVR/F000101/fltinfo.geojson?epsg=4612&jp");

    CJshisQuery s;
    s.m_dLat = 20.0;
    s.m_dLon = 154.0;
    s.m_nThreshold = 0;
    s.m_dParam = -1.0;
    s.m_nScenario = 1;
    // Different versions for damage and model, so that swapping them would change both targets.
    s.m_nDamageVersion = 2;
    s.m_nModelVersion = 3;
    s.m_nCase = 1;
    s.m_nPeriod = 1;
    ASSERT_TRUE(s.CheckSearchParameters());
    EXPECT_EQ(s.BuildSearchTarget(),
              "/map/api/fltsearch?position=154.00000,20.00000&epsg=4612&mode=S&version=Y2013_M2&case=MAX"
              "&period=P_T50&format=json&param=-1.0000000&ijma=45");
    ASSERT_TRUE(s.CheckGeometryParameters());
    EXPECT_EQ(s.BuildGeometryTarget(u"F_01-a.b"), "/map/api/pshm/Y2013_M3/MAX/F_01-a.b/fltinfo.geojson?epsg=4612&jp");
    EXPECT_TRUE(messages.list.empty());
}

TEST(JshisQuery, FaultCodesFitForARequestPath)
{
    // The code becomes a path segment as it stands, so only ASCII letters, digits, underscore,
    // hyphen and dot appear among the accepted ones.
    for (const std::u16string ok : {u"F000101", u"a", u"F_01-a.b", u"Z9", u"-"})
        EXPECT_TRUE(torva::IsSafeFaultCode(ok));
    // A dot is fine inside a code, but "." and ".." alone would be read as path steps. Separators,
    // percent signs, spaces and full-width letters are refused too.
    for (const std::u16string bad : {u"", u".", u"..", u"../x", u"F 01", u"F/01", u"F%2F", u"F?x", u"F&y",
                                     u"断層", u"Ｆ01"})
        EXPECT_FALSE(torva::IsSafeFaultCode(bad));
    // The explicit length keeps the embedded null; without it the string would end after "F" and
    // the null would not be tested.
    EXPECT_FALSE(torva::IsSafeFaultCode(std::u16string(u"F\0x", 3)));
}

}  // namespace

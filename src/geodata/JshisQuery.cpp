/*
 * Turns the user's numeric choices into the codes the server understands and builds the two
 * request addresses from them. Each check validates one choice, and most also store the matching
 * code in a member, which BuildSearchTarget and BuildGeometryTarget then read.
 * CheckSearchParameters or CheckGeometryParameters therefore has to succeed before the matching
 * address is built, and again after a choice changes. A failed check shows one message and leaves
 * its code as it was.
 */
#include "geodata/JshisQuery.h"

#include <array>
#include <cstddef>

#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/NumberText.h"
#include "document/SitePosition.h"
#include "document/TextConversion.h"

namespace {

// Pairs the text shown to the user with the code sent to the server. Selections are held as
// positions in the table, so reordering the rows would change what an existing index means; the
// rows are not sorted by year.
struct MapVersion {
    const char16_t* label;
    const char16_t* code;
};

// The label table serves both versions; the damage-site search takes indexes 0..13 only.
constexpr std::array<MapVersion, 16> kMapVersions{{
    {u"2014年版", u"Y2014"},
    {u"2013年版(モデル1)", u"Y2013"},
    {u"2013年版(モデル2)", u"Y2013_M2"},
    {u"2013年版(モデル3)", u"Y2013_M3"},
    {u"2012年版(モデル1)", u"Y2012"},
    {u"2012年版(モデル2)", u"Y2012_M2"},
    {u"2011年版", u"Y2011"},
    {u"2010年版", u"Y2010"},
    {u"2009年版", u"Y2009"},
    {u"2008年版", u"Y2008"},
    {u"2016年版", u"Y2016"},
    {u"2017年版", u"Y2017"},
    {u"2018年版", u"Y2018"},
    {u"2019年版", u"Y2019"},
    {u"2020年版", u"Y2020"},
    {u"2021年版", u"Y2021"},
}};
// The last two rows, indexes 14 and 15 (Y2020 and Y2021), are valid for the activity model but
// refused for the damage-site search.
constexpr int kDamageVersionCount = 14;

// Shares its index with the labels below: threshold 2 means 55 in the request and 震度6弱 on screen.
// Both lists need the same order, and CheckThreshold's upper bound 3 follows from their length.
constexpr std::array<int, 4> kIjma{45, 50, 55, 60};
constexpr std::array<const char16_t*, 4> kThresholdLabels{u"震度5弱", u"震度5強", u"震度6弱", u"震度6強"};

// Returns false so that a check can show its message and fail in one statement.
bool Refuse(const char16_t* text)
{
    torva::ShowMessage(text, torva::MessageIcon::Error);
    return false;
}

std::string Ascii(const std::u16string& text) { return torva::Utf16ToUtf8(text); }

}  // namespace

std::u16string GetMapVersionLabel(int index)
{
    if (index < 0 || index >= static_cast<int>(kMapVersions.size()))
        return {};
    return kMapVersions[static_cast<std::size_t>(index)].label;
}

// Compares whole labels exactly; an unknown label gives -1, which the version checks then refuse.
int GetMapVersionIndex(const std::u16string& label)
{
    for (std::size_t i = 0; i < kMapVersions.size(); ++i)
        if (label == kMapVersions[i].label)
            return static_cast<int>(i);
    return -1;
}

namespace torva {

std::u16string DamageMapVersionCode(int index)
{
    if (index < 0 || index >= kDamageVersionCount)
        return {};
    return kMapVersions[static_cast<std::size_t>(index)].code;
}

std::u16string ActivityMapVersionCode(int index)
{
    if (index < 0 || index >= static_cast<int>(kMapVersions.size()))
        return {};
    return kMapVersions[static_cast<std::size_t>(index)].code;
}

// Accepts ASCII letters, digits, "_", "-" and "." because the code is put into the address path
// without escaping. A slash, a question mark or a blank would change the path or start the query.
bool IsSafeFaultCode(const std::u16string& code)
{
    if (code.empty())
        return false;
    // Dots alone pass the character test but have a special meaning as a path segment: ".." would
    // step up one level. "A.1" is accepted, "." and ".." are not.
    bool onlyDots = true;
    for (char16_t c : code) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                        c == u'_' || c == u'-' || c == u'.';
        if (!ok)
            return false;
        if (c != u'.')
            onlyDots = false;
    }
    return !onlyDots;
}

}  // namespace torva

void torva::JshisParameters::LoadJshisParameters(const CKestruneDoc& doc)
{
    m_nThreshold = doc.m_nJshisThreshold;
    m_dParam = doc.m_dJshisParam;
    m_nScenario = doc.m_nJshisScenario;
    m_nDamageVersion = doc.m_nJshisDamageVersion;
    m_nModelVersion = doc.m_nJshisModelVersion;
    m_nCase = doc.m_nJshisCase;
    m_nPeriod = doc.m_nJshisPeriod;
}

// Mirror of LoadJshisParameters; a new parameter has to be added to both. The document is marked
// modified even if the values are the same as before.
void torva::JshisParameters::StoreJshisParameters(CKestruneDoc& doc) const
{
    doc.m_nJshisThreshold = m_nThreshold;
    doc.m_dJshisParam = m_dParam;
    doc.m_nJshisScenario = m_nScenario;
    doc.m_nJshisDamageVersion = m_nDamageVersion;
    doc.m_nJshisModelVersion = m_nModelVersion;
    doc.m_nJshisCase = m_nCase;
    doc.m_nJshisPeriod = m_nPeriod;
    doc.SetModifiedFlag(true);
}

void CJshisQuery::SetParametersFrom(const CKestruneDoc& doc) { LoadJshisParameters(doc); }

// Stores the position without testing it; the range is tested by CheckPosition when a search
// starts.
void CJshisQuery::SetPosition(double latDeg, double latMin, double latSec, double lonDeg, double lonMin,
                              double lonSec)
{
    m_dLat = torva::DmsToDegrees(latDeg, latMin, latSec);
    m_dLon = torva::DmsToDegrees(lonDeg, lonMin, lonSec);
}

// Besides testing the choice, sets the intensity number for the address: threshold 1 gives 50.
bool CJshisQuery::CheckThreshold()
{
    if (m_nThreshold < 0 || m_nThreshold > 3)
        return Refuse(u"超過確率しきい震度のチェックでエラーとなりました。");
    m_nIjma = kIjma[static_cast<std::size_t>(m_nThreshold)];
    return true;
}

bool CJshisQuery::CheckDamageMapVersion()
{
    if (m_nDamageVersion < 0 || m_nDamageVersion >= kDamageVersionCount)
        return Refuse(u"地図バージョン(被害地検索)のチェックでエラーとなりました。");
    m_strDamageVersion = torva::DamageMapVersionCode(m_nDamageVersion);
    return true;
}

bool CJshisQuery::CheckActivityMapVersion()
{
    if (m_nModelVersion < 0 || m_nModelVersion >= static_cast<int>(kMapVersions.size()))
        return Refuse(u"地図バージョン(地震活動モデル)のチェックでエラーとなりました。");
    m_strModelVersion = torva::ActivityMapVersionCode(m_nModelVersion);
    return true;
}

// Used by both requests, since the case code appears in the search query and in the geometry path.
bool CJshisQuery::CheckCase()
{
    if (m_nCase != 0 && m_nCase != 1)
        return Refuse(u"確率ケースのチェックでエラーとなりました。");
    m_strCase = m_nCase == 0 ? u"AVR" : u"MAX";
    return true;
}

bool CJshisQuery::CheckPeriod()
{
    if (m_nPeriod != 0 && m_nPeriod != 1)
        return Refuse(u"発生確率評価期間のチェックでエラーとなりました。");
    m_strPeriod = m_nPeriod == 0 ? u"P_T30" : u"P_T50";
    return true;
}

// The limits themselves are allowed, so longitude 122.0 with latitude 20.0 passes. The position is
// sent as it stands, so there is no code to store.
bool CJshisQuery::CheckPosition() const
{
    // Written so that a NaN fails as well.
    if (!(m_dLon >= 122.0 && m_dLon <= 154.0) || !(m_dLat >= 20.0 && m_dLat <= 47.0))
        return Refuse(u"緯度経度チェックでエラーとなりました。国内の緯度経度を入力してください。");
    return true;
}

bool CJshisQuery::CheckScenario()
{
    if (m_nScenario != 0 && m_nScenario != 1)
        return Refuse(u"想定地震コードのチェックでエラーとなりました。");
    m_strMode = m_nScenario == 0 ? u"C" : u"S";
    return true;
}

bool CJshisQuery::CheckParam() const
{
    // The negated form refuses NaN, which would slip through a test for "below -1 or above 1".
    if (!(m_dParam >= -1.0 && m_dParam <= 1.0))
        return Refuse(u"評価パラメータのチェックでエラーとなりました。");
    return true;
}

// The chain stops at the first failure, so the user sees one message at most. Checks after the
// failing one don't run, and their codes may still stem from an earlier request.
bool CJshisQuery::CheckSearchParameters()
{
    return CheckPosition() && CheckScenario() && CheckDamageMapVersion() && CheckCase() && CheckPeriod() &&
           CheckParam() && CheckThreshold();
}

// Position, period and threshold don't occur in the geometry address, so they are not tested here.
bool CJshisQuery::CheckGeometryParameters() { return CheckActivityMapVersion() && CheckCase(); }

std::u16string CJshisQuery::GetThresholdLabel() const
{
    if (m_nThreshold < 0 || m_nThreshold > 3)
        return {};
    return kThresholdLabels[static_cast<std::size_t>(m_nThreshold)];
}

std::u16string CJshisQuery::GetParamText() const { return DoubleToCString(m_dParam); }

// The label functions work from the raw choice, so they need no check beforehand; a choice outside
// the known values gives an empty text.
std::u16string CJshisQuery::GetScenarioLabel() const
{
    switch (m_nScenario) {
    case 0:
        return u"条件付超過確率";
    case 1:
        return u"震源断層を特定した地震予測地図";
    default:
        return {};
    }
}

std::u16string CJshisQuery::GetDamageMapVersionLabel() const { return GetMapVersionLabel(m_nDamageVersion); }

std::u16string CJshisQuery::GetActivityMapVersionLabel() const { return GetMapVersionLabel(m_nModelVersion); }

std::u16string CJshisQuery::GetCaseLabel() const
{
    switch (m_nCase) {
    case 0:
        return u"平均ケース";
    case 1:
        return u"最大ケース";
    default:
        return {};
    }
}

std::u16string CJshisQuery::GetPeriodLabel() const
{
    switch (m_nPeriod) {
    case 0:
        return u"30年";
    case 1:
        return u"50年";
    default:
        return {};
    }
}

// Longitude goes before latitude, the reverse of SetPosition's argument order. The codes are used
// as stored, so an unchecked query would send empty or outdated ones.
std::string CJshisQuery::BuildSearchTarget() const
{
    std::string t = "/map/api/fltsearch?position=";
    t += torva::FormatFixedBytes(m_dLon, 5);
    t += ',';
    t += torva::FormatFixedBytes(m_dLat, 5);
    t += "&epsg=" + std::to_string(kEpsg);
    t += "&mode=" + Ascii(m_strMode);
    t += "&version=" + Ascii(m_strDamageVersion);
    t += "&case=" + Ascii(m_strCase);
    t += "&period=" + Ascii(m_strPeriod);
    t += "&format=json";
    t += "&param=" + torva::FormatFixedBytes(m_dParam, 7);
    t += "&ijma=" + std::to_string(m_nIjma);
    return t;
}

// With model version 0, case 1 and the code "F01" the path becomes
// /map/api/pshm/Y2014/MAX/F01/fltinfo.geojson, followed by the query. The code is inserted
// unescaped, so callers must have passed it through IsSafeFaultCode.
std::string CJshisQuery::BuildGeometryTarget(const std::u16string& faultCode) const
{
    std::string t = "/map/api/pshm/";
    t += Ascii(m_strModelVersion) + '/' + Ascii(m_strCase) + '/' + Ascii(faultCode);
    t += "/fltinfo.geojson?epsg=" + std::to_string(kEpsg) + "&jp";
    return t;
}

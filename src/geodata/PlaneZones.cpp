/*
 * Holds the table of plane zones and looks entries up by number, by index or by displayed text.
 * The table is in zone order, so zone n is entry n - 1. Numbers and indexes are treated
 * differently: PlaneZone counts from 1 and falls back to zone 1, while PlaneZoneText counts from 0
 * and answers a bad index with an empty text.
 */
#include "geodata/PlaneZones.h"

namespace torva {

namespace {

// Origins: longitudes in minutes of arc are given as fractions of a degree.
constexpr std::array<PlaneZoneInfo, kPlaneZoneCount> kZones = {{
    {1, u"I", 2443, 33, 129.5, u"129度30分0秒", u"33度0分0秒",
     u"長崎県　鹿児島県のうち北方北緯32度南方北緯27度西方東経128度18分東方東経130度を境界線とする区域内（奄美群島は東経130度13分までを含む。)にあるすべての島、小島、環礁及び岩礁"},
    {2, u"II", 2444, 33, 131, u"131度 0分0秒", u"33度0分0秒",
     u"福岡県　佐賀県　熊本県　大分県　宮崎県　鹿児島県（I系に規定する区域を除く。)"},
    {3, u"III", 2445, 36, 132.16666666666666, u"132度10分0秒", u"36度0分0秒", u"山口県　島根県　広島県"},
    {4, u"IV", 2446, 33, 133.5, u"133度30分0秒", u"33度0分0秒", u"香川県　愛媛県　徳島県　高知県"},
    {5, u"V", 2447, 36, 134.33333333333334, u"134度20分0秒", u"36度0分0秒", u"兵庫県　鳥取県　岡山県"},
    {6, u"VI", 2448, 36, 136, u"136度 0分0秒", u"36度0分0秒",
     u"京都府　大阪府　福井県　滋賀県　三重県　奈良県 和歌山県"},
    {7, u"VII", 2449, 36, 137.16666666666666, u"137度10分0秒", u"36度0分0秒", u"石川県　富山県　岐阜県　愛知県"},
    {8, u"VIII", 2450, 36, 138.5, u"138度30分0秒", u"36度0分0秒", u"新潟県　長野県　山梨県　静岡県"},
    {9, u"IX", 2451, 36, 139.83333333333334, u"139度50分0秒", u"36度0分0秒",
     u"東京都（XIV系、XVIII系及びXIX系に規定する区域を除く。)　福島県　栃木県　茨城県　埼玉県 千葉県 群馬県　神奈川県"},
    {10, u"X", 2452, 40, 140.83333333333334, u"140度50分0秒", u"40度0分0秒",
     u"青森県　秋田県　山形県　岩手県　宮城県"},
    {11, u"XI", 2453, 44, 140.25, u"140度15分0秒", u"44度0分0秒",
     u"小樽市　函館市　伊達市　北斗市　北海道後志総合振興局の所管区域　北海道胆振総合振興局の所管区域のうち豊浦町、壮瞥町及び洞爺湖町　北海道渡島総合振興局の所管区域　北海道檜山振興局の所管区域"},
    {12, u"XII", 2454, 44, 142.25, u"142度15分0秒", u"44度0分0秒",
     u"北海道（XI系及びXIII系に規定する区域を除く。）"},
    {13, u"XIII", 2455, 44, 144.25, u"144度15分0秒", u"44度0分0秒",
     u"北見市　帯広市　釧路市　網走市　根室市　北海道オホーツク総合振興局の所管区域のうち美幌町、津別町、斜里町、清里町、小清水町、訓子府町、置戸町、佐呂間町及び大空町　北海道十勝総合振興局の所管区域　北海道釧路総合振興局の所管区域　北海道根室振興局の所管区域"},
    {14, u"XIV", 2456, 26, 142, u"142度 0分0秒", u"26度0分0秒",
     u"東京都のうち北緯28度から南であり、かつ東経140度30分から東であり東経143度から西である区域"},
    {15, u"XV", 2457, 26, 127.5, u"127度30分0秒", u"26度0分0秒",
     u"沖縄県のうち東経126度から東であり、かつ東経130度から西である区域"},
    {16, u"XVI", 2458, 26, 124, u"124度 0分0秒", u"26度0分0秒", u"沖縄県のうち東経126度から西である区域"},
    {17, u"XVII", 2459, 26, 131, u"131度 0分0秒", u"26度0分0秒", u"沖縄県のうち東経130度から東である区域"},
    {18, u"XVIII", 2460, 20, 136, u"136度 0分0秒", u"20度0分0秒",
     u"東京都のうち北緯28度から南であり、かつ東経140度30分から西である区域"},
    {19, u"XIX", 2461, 26, 154, u"154度 0分0秒", u"26度0分0秒",
     u"東京都のうち北緯28度から南であり、かつ東経143度から東である区域"},
}};

}  // namespace

// The table is constant and lives as long as the program, so callers may keep the reference.
const std::array<PlaneZoneInfo, kPlaneZoneCount>& PlaneZones() { return kZones; }

const PlaneZoneInfo& PlaneZone(int zone)
{
    // Zone 0 or 20 yields the first entry, so a caller that must detect a bad number has to test
    // it beforehand.
    return (zone >= 1 && zone <= kPlaneZoneCount) ? kZones[static_cast<std::size_t>(zone - 1)] : kZones[0];
}

std::u16string PlaneZoneText(int index)
{
    if (index < 0 || index >= kPlaneZoneCount)
        return {};
    const PlaneZoneInfo& z = kZones[static_cast<std::size_t>(index)];
    std::u16string text = z.roman;
    text += u" (";
    // Digits are ASCII, so each widens to one UTF-16 unit: index 2 gives "III (3)".
    for (char c : std::to_string(z.number))
        text += static_cast<char16_t>(c);
    text += u')';
    return text;
}

}  // namespace torva

int ZoneNumberFromName(std::u16string_view name)
{
    // Compares with the very texts PlaneZoneText produces, so the two stay inverse if the format
    // changes: "IX (9)" matches at i = 8 and returns 9. Spacing and case must match exactly, and
    // an empty name gives -1.
    for (int i = 0; i < torva::kPlaneZoneCount; ++i)
        if (name == torva::PlaneZoneText(i))
            return i + 1;
    return -1;
}

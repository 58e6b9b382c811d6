/*
 * Finds the zone by the text's place in a fixed list, so the list must stay in zone order; the
 * number in brackets is compared as text and not parsed.
 */
#include "geodata/PlaneZoneName.h"

#include <array>

namespace torva {

int ZoneNumberFromName(const std::u16string& name)
{
    static constexpr std::array<const char16_t*, 19> kNames{
        u"I (1)",   u"II (2)",   u"III (3)",  u"IV (4)",    u"V (5)",    u"VI (6)",   u"VII (7)",
        u"VIII (8)", u"IX (9)",  u"X (10)",   u"XI (11)",   u"XII (12)", u"XIII (13)", u"XIV (14)",
        u"XV (15)", u"XVI (16)", u"XVII (17)", u"XVIII (18)", u"XIX (19)",
    };
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i])
            return static_cast<int>(i) + 1;
    return -1;
}

}  // namespace torva

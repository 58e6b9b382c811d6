// Plane rectangular coordinates against a transverse Mercator computed here from Krüger's series
// (sixth order in the third flattening: nanometre accuracy within a few degrees of the meridian).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "document/Types.h"
#include "geodata/PlaneRect.h"
#include "geodata/PlaneZoneName.h"
#include "geodata/PlaneZones.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The order matters: results are returned as a bare pair, and x is compared with the first output
// of LatLonToPlaneRect.
struct Plane {
    double x, y;  // northing, easting
};

// Transverse Mercator on GRS80, scale 0.9999, false origin at (lat0, lon0).
Plane Kruger(double latDeg, double lonDeg, double lat0Deg, double lon0Deg)
{
    const double a = 6378137.0, f = 1.0 / 298.257222101, k0 = 0.9999;
    // n is about 0.00168 and its sixth power about 2e-17, so terms beyond the sixth order are far
    // too small to matter even when multiplied by the earth's radius.
    const double n = f / (2 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    // This is the radius of the circle as long as the meridian ellipse, about 6367 km. It turns
    // the angles xi and eta into metres.
    const double A = a / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256);
    // Entry j - 1 is the factor of the term with angle 2j in the loop below.
    const double alpha[6] = {
        n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800,
        13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360,
        61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440,
        49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600,
        34729 * n5 / 80640 - 3418889 * n6 / 1995840,
        212378941 * n6 / 319334400,
    };
    const double e = std::sqrt(f * (2 - f));
    auto xiEta = [&](double phi, double lambda, double& xi, double& eta) {
        const double s = std::sin(phi);
        // t is the tangent of the conformal latitude, which maps the ellipsoid to a sphere without
        // distorting angles. At a pole s is 1 and atanh is infinite; the latitudes used here stay
        // below 46 degrees.
        const double t = std::sinh(std::atanh(s) - e * std::atanh(e * s));
        // xi1 and eta1 are the transverse Mercator coordinates on that sphere. On the central
        // meridian lambda is 0, so eta1 and the sinh terms vanish and the easting is exactly 0.
        const double xi1 = std::atan2(t, std::cos(lambda));
        const double eta1 = std::atanh(std::sin(lambda) / std::sqrt(1 + t * t));
        xi = xi1;
        eta = eta1;
        // The terms must use the spherical xi1 and eta1. Feeding the running sums xi and eta back
        // in would compute a different series.
        for (int j = 1; j <= 6; ++j) {
            xi += alpha[j - 1] * std::sin(2 * j * xi1) * std::cosh(2 * j * eta1);
            eta += alpha[j - 1] * std::cos(2 * j * xi1) * std::sinh(2 * j * eta1);
        }
    };
    double xi, eta, xi0, eta0;
    xiEta(latDeg * kPi / 180, (lonDeg - lon0Deg) * kPi / 180, xi, eta);
    // The origin goes through the same series, so subtracting xi0 makes the northing 0 at lat0 and
    // not at the equator.
    xiEta(lat0Deg * kPi / 180, 0.0, xi0, eta0);
    return {k0 * A * (xi - xi0), k0 * A * eta};
}

// The origin as the definition writes it (six decimals).
double SixDecimals(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

TEST(PlaneRect, DefinitionWritesTheOriginWithSixDecimals)
{
    // The meridian of zone 3 has endless decimals, so its text shows the rounding.
    EXPECT_EQ(MakeZoneProjString(3),
              "+proj=tmerc +approx +lat_0=36.000000 +lon_0=132.166667 +k=0.9999 +x_0=0 +y_0=0 +ellps=GRS80 +units=m +no_defs");
    EXPECT_EQ(MakeZoneProjString(0), MakeZoneProjString(1));
    EXPECT_EQ(MakeZoneProjString(20), MakeZoneProjString(1));
}

TEST(PlaneRect, EveryOriginConvertsToZero)
{
    for (const torva::PlaneZoneInfo& z : torva::PlaneZones()) {
        // Starting from 1 makes sure that the zeros were written by the conversion and not left
        // over.
        double x = 1, y = 1;
        ASSERT_TRUE(LatLonToPlaneRect(x, y, z.number, z.lat0, SixDecimals(z.lon0))) << z.number;
        EXPECT_NEAR(x, 0.0, 1e-3) << "zone " << z.number;
        EXPECT_NEAR(y, 0.0, 1e-3) << "zone " << z.number;
    }
}

TEST(PlaneRect, OnePointPerZoneMatchesKruger)
{
    for (const torva::PlaneZoneInfo& z : torva::PlaneZones()) {
        // The point is off the origin by a different amount in each direction, so swapped axes or
        // a wrong sign can't pass unnoticed. The same unrounded longitude goes to both
        // computations; only the meridian is rounded.
        const double lat = z.lat0 + 0.75, lon = z.lon0 + 1.1;
        double x = 0, y = 0;
        ASSERT_TRUE(LatLonToPlaneRect(x, y, z.number, lat, lon));
        const Plane p = Kruger(lat, lon, z.lat0, SixDecimals(z.lon0));
        EXPECT_NEAR(x, p.x, 1e-3) << "zone " << z.number;
        EXPECT_NEAR(y, p.y, 1e-3) << "zone " << z.number;
    }
    // A value known by heart: one degree of latitude north of zone IX's origin lies about 111 km away.
    double x = 0, y = 0;
    ASSERT_TRUE(LatLonToPlaneRect(x, y, 9, 37.0, 139.833333));
    // The arc itself is about 110968.6 m, and the scale of 0.9999 takes 11 m off. The tolerance of
    // 1 m is thus tight enough to notice a missing scale factor.
    EXPECT_NEAR(x, 110957.5, 1.0);
    EXPECT_NEAR(y, 0.0, 1e-3);
}

// Within 1 mm of the exact projection over the zones' areas (2.5 degrees either side of each
// meridian, over the latitudes each zone covers).
TEST(PlaneRect, WithinOneMillimetreOverTheZones)
{
    struct Band {
        double south, north;
    };
    // The entries stand in zone order and are read at number - 1, so a new zone needs an entry
    // here, or the lookup runs past the end.
    const Band bands[19] = {{27, 35}, {27, 35}, {33, 38.5}, {27, 35}, {33, 38.5}, {33, 38.5}, {33, 38.5},
                            {33, 38.5}, {33, 38.5}, {37, 41.6}, {41.3, 45.6}, {41.3, 45.6}, {41.3, 45.6},
                            {24, 28}, {24, 28}, {24, 28}, {24, 28}, {20, 28}, {24, 28}};
    double worst = 0;
    for (const torva::PlaneZoneInfo& z : torva::PlaneZones()) {
        const Band b = bands[z.number - 1];
        // The small addition keeps rounding in the sum from dropping the last step. An end that is
        // not a whole number of steps away is not reached: 37 to 41.6 stops at 41.5.
        for (double lat = b.south; lat <= b.north + 1e-9; lat += 0.5) {
            for (double dl = -2.5; dl <= 2.5 + 1e-9; dl += 0.25) {
                double x = 0, y = 0;
                ASSERT_TRUE(LatLonToPlaneRect(x, y, z.number, lat, z.lon0 + dl));
                const Plane p = Kruger(lat, z.lon0 + dl, z.lat0, SixDecimals(z.lon0));
                // A single worst value is kept over both axes and all zones, so the printed line
                // shows how much of the millimetre is used up.
                worst = std::max({worst, std::fabs(x - p.x), std::fabs(y - p.y)});
            }
        }
    }
    std::printf("largest difference from the exact projection: %.3g m\n", worst);
    EXPECT_LT(worst, 1e-3);
}

TEST(PlaneRect, ZonesOutsideTheRangeConvertAsZoneOne)
{
    double x1 = 0, y1 = 0;
    ASSERT_TRUE(LatLonToPlaneRect(x1, y1, 1, 33.5, 130.1));
    for (int zone : {0, 20, -5}) {
        double x = 0, y = 0;
        ASSERT_TRUE(LatLonToPlaneRect(x, y, zone, 33.5, 130.1)) << zone;
        // Exact equality is meant: a zone outside the range uses the definition of zone 1, so the
        // same arithmetic must give the same bits.
        EXPECT_EQ(x, x1) << zone;
        EXPECT_EQ(y, y1) << zone;
    }
}

TEST(PlaneRect, MissingOrBadPositionFailsWithNaN)
{
    const double nan = std::nan("");
    const struct {
        double lat, lon;
    } cases[] = {{kNoValue, 139.0}, {36.0, kNoValue}, {nan, 139.0}, {36.0, INFINITY}, {95.0, 139.0}};
    for (const auto& c : cases) {
        // Starting from 0 shows that a failed conversion overwrites both outputs with NaN, so a
        // caller that ignores the result can't mistake old numbers for a position.
        double x = 0, y = 0;
        EXPECT_FALSE(LatLonToPlaneRect(x, y, 9, c.lat, c.lon)) << c.lat << " " << c.lon;
        EXPECT_TRUE(std::isnan(x));
        EXPECT_TRUE(std::isnan(y));
    }
    // A good conversion after a failed one still works.
    double x = 1, y = 1;
    // This runs on the thread that has just seen the failures, so an error state kept between
    // calls would show here.
    EXPECT_TRUE(LatLonToPlaneRect(x, y, 9, 36.0, 139.833333));
    EXPECT_NEAR(x, 0.0, 1e-3);
}

TEST(PlaneRect, ThreadsConvertAtTheSameTime)
{
    double expectX = 0, expectY = 0;
    ASSERT_TRUE(LatLonToPlaneRect(expectX, expectY, 7, 36.5, 137.5));
    std::vector<std::thread> threads;
    // Each thread counts in its own slot, so no lock is needed. The slot number t is captured by
    // value because the loop goes on changing it while threads run.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                double x = 0, y = 0;
                // The comparison is exact, against a result computed before any of the threads
                // started; state shared between conversions without protection could alter a
                // result or make one fail.
                if (!LatLonToPlaneRect(x, y, 7, 36.5, 137.5) || x != expectX || y != expectY)
                    ++mismatches[t];
            }
        });
    // The joins must come before the counts are read, and before the locals that the threads refer
    // to go out of scope.
    for (auto& th : threads)
        th.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

TEST(PlaneZones, ZoneTextsAndNumbers)
{
    // Texts are looked up by an index from 0, while zone numbers start at 1, so index 8 is zone 9.
    // An index outside 0 to 18 gives an empty text.
    EXPECT_EQ(torva::PlaneZoneText(0), u"I (1)");
    EXPECT_EQ(torva::PlaneZoneText(8), u"IX (9)");
    EXPECT_EQ(torva::PlaneZoneText(18), u"XIX (19)");
    EXPECT_EQ(torva::PlaneZoneText(19), u"");
    EXPECT_EQ(torva::PlaneZoneText(-1), u"");
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(torva::ZoneNumberFromName(torva::PlaneZoneText(i)), i + 1);
    // Names must match exactly: a missing blank, a small letter, a trailing blank or a bare number
    // is refused with -1 and not repaired.
    for (const char16_t* bad : {u"", u"I(1)", u"i (1)", u"XX (20)", u"I (1) ", u"9"})
        EXPECT_EQ(torva::ZoneNumberFromName(bad), -1);
}

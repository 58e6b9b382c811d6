// The site position: decimal degrees, the split into degrees, minutes and seconds, the map limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/KestruneDoc.h"
#include "document/SitePosition.h"

using namespace torva;

// The seconds are cut to thousandths: 36.999999 leaves 59 minutes and 59.9964 seconds, which
// becomes 59.996. A value that falls short of a whole degree only by a rounding error, about 4e-10
// seconds in the 37 row, is taken as that degree. For negative input the sign stays on the parts,
// so -0.5 gives 0 degrees and -30 minutes.
TEST(SitePosition, SplitTable)
{
    const struct {
        double decimal, deg, min, sec;
    } cases[] = {
        {36.5, 36, 30, 0},
        {38.25573888888889, 38, 15, 20.66},   // the default site: 38°15'20.66"
        {137.77694444444444, 137, 46, 37.0},
        {35.0, 35, 0, 0},
        {139.83333333333334, 139, 50, 0},
        {36.999999, 36, 59, 59.996},           // truncated, not rounded
        {36.9999999999999, 37, 0, 0},          // a rounding error short of 37
        {-0.5, 0, -30, 0},
    };
    for (const auto& c : cases) {
        const Dms d = SplitDegrees(c.decimal);
        EXPECT_EQ(d.degrees, c.deg) << c.decimal;
        EXPECT_EQ(d.minutes, c.min) << c.decimal;
        EXPECT_NEAR(d.seconds, c.sec, 1e-9) << c.decimal;
        EXPECT_LT(std::fabs(d.seconds), 60.0);
    }
    // Not a number gives 0 degrees instead of passing the NaN on.
    const Dms bad = SplitDegrees(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bad.degrees, 0.0);
}

TEST(SitePosition, DecimalPositionAndStore)
{
    CKestruneDoc doc;
    // A new document already holds the default site, so both values can be checked before anything
    // is stored.
    EXPECT_NEAR(SiteLatitude(doc), 38.0 + 15.0 / 60 + 20.66 / 3600, 1e-12);
    EXPECT_NEAR(SiteLongitude(doc), 137.0 + 46.0 / 60 + 37.0 / 3600, 1e-12);
    // Cleared first, so that the flag checked below can only come from StoreSitePosition.
    doc.SetModifiedFlag(false);
    StoreSitePosition(doc, {36, 30, 0, 140, 7, 12.5});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(SitePosition(doc), (SixPosition{36, 30, 0, 140, 7, 12.5}));
    EXPECT_DOUBLE_EQ(SiteLatitude(doc), 36.5);
    // The split of the stored position gives it back.
    const SixPosition again = SplitPosition(SiteLatitude(doc), SiteLongitude(doc));
    EXPECT_EQ(again[0], 36);
    EXPECT_EQ(again[1], 30);
    EXPECT_EQ(again[3], 140);
    EXPECT_EQ(again[4], 7);
    // The split cuts seconds to thousandths, so the way through decimal degrees may lose up to
    // that much.
    EXPECT_NEAR(again[5], 12.5, 1e-3);
}

TEST(SitePosition, MapLimits)
{
    // Out-of-range zooms are pulled to the nearest limit, 4 or 16.
    const struct {
        int zoom, expected;
    } zooms[] = {{5, 5}, {4, 4}, {16, 16}, {17, 16}, {18, 16}, {0, 4}, {-7, 4}, {1 << 30, 16}};
    for (const auto& z : zooms)
        EXPECT_EQ(SiteMapZoom(z.zoom), z.expected) << z.zoom;
    const double inf = std::numeric_limits<double>::infinity();
    // Finite scales are held between 0.75 and 1.5. Infinite ones and NaN give 1.0, so infinity
    // does not end up at the upper limit.
    const struct {
        double scale, expected;
    } scales[] = {{0.8128668946369415, 0.8128668946369415}, {0.0, 0.75}, {-3.0, 0.75}, {2.0, 1.5},
                  {std::nan(""), 1.0}, {inf, 1.0}, {-inf, 1.0}, {1.5, 1.5}};
    for (const auto& s : scales)
        EXPECT_EQ(SiteMapScale(s.scale), s.expected) << s.scale;
    // Unlike SiteMapZoom, this check does not pull the value into range; it only tells whether it
    // lies there, both ends included.
    EXPECT_TRUE(IsSiteMapZoomAllowed(4));
    EXPECT_TRUE(IsSiteMapZoomAllowed(16));
    EXPECT_FALSE(IsSiteMapZoomAllowed(3));
    EXPECT_FALSE(IsSiteMapZoomAllowed(17));
}

// A wheel step reaches the document only with an allowed zoom; its scale goes with it.
TEST(SitePosition, WheelStepTable)
{
    const struct {
        int zoom;
        double scale;
        bool stored;
    } cases[] = {{4, 0.8, true}, {16, 1.4, true}, {9, 1.0, true}, {3, 0.8, false}, {17, 1.4, false}, {-1, 1.0, false}};
    for (const auto& c : cases) {
        CKestruneDoc doc;
        // 12 and 1.25 occur in no case, so storing only one of the two values would show.
        doc.m_nMapZoom = 12;
        doc.m_dMapScale = 1.25;
        doc.SetModifiedFlag(false);
        EXPECT_EQ(StoreSiteMapWheelStep(doc, c.zoom, c.scale), c.stored) << c.zoom;
        EXPECT_EQ(doc.m_nMapZoom, c.stored ? c.zoom : 12) << c.zoom;
        EXPECT_EQ(doc.m_dMapScale, c.stored ? c.scale : 1.25) << c.zoom;
        // A refused step must leave the document unmodified, not just its values unchanged.
        EXPECT_EQ(doc.IsModified(), c.stored) << c.zoom;
    }
}

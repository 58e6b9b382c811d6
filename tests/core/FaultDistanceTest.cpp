// Centre depths, grid distances, shortest and equivalent hypocentral distances of fault segments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/FaultDistance.h"
#include "document/KestruneDoc.h"
#include "document/Types.h"

namespace {

using Doubles = std::vector<double>;

void ExpectNear(const Doubles& actual, const Doubles& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}

}  // namespace

TEST(TextsToDoubles, ReadsLeadingNumbersAndGivesZeroForTheRest)
{
    EXPECT_EQ(TextsToDoubles({u"-", u"12.5km", u"", u" 3", u"-2e1"}), (Doubles{0.0, 12.5, 0.0, 3.0, -20.0}));
}

TEST(CalcCenterDepths, HalfTheWidthDownTheDipBelowTheTop)
{
    ExpectNear(CalcCenterDepths({3.0, 2.0, 1.0}, {10.0, 8.0, 0.0}, {30.0, 90.0, 45.0}), {5.5, 6.0, 1.0});
    // A segment without width or dip has no centre depth.
    EXPECT_EQ(CalcCenterDepths({3.0, 2.0}, {10.0}, {30.0, 90.0}), (Doubles{std::sin(30.0 * 0.017453292519943295) * 5.0 + 3.0, kNoValue}));
}

TEST(CalcFaultGridDistances, VerticalPlaneBelowTheSite)
{
    // Strike north, dip 90, top 2 km, the site above the origin: the points lie straight below
    // the strike line, at depths 2, 4, 6 km.
    const Doubles r = CalcFaultGridDistances(0.0, 90.0, 0.0, 4.0, 6.0, 2.0, 0.0, 0.0, 0.0, 0.0);
    ASSERT_EQ(r.size(), 12u);  // w = 0, 2, 4 by s = 0, 2, 4, 6
    Doubles expected;
    for (double w : {0.0, 2.0, 4.0}) {
        for (double s : {0.0, 2.0, 4.0, 6.0}) {
            expected.push_back(std::sqrt(s * s + (2.0 + w) * (2.0 + w)));
        }
    }
    ExpectNear(r, expected);
    EXPECT_EQ(CalcFaultGridDistances(0.0, 90.0, 1.0, 4.0, 6.0, 2.0, 0.0, 0.0, 0.0, 0.0).size(), 6u);  // w 1, 3; s 1, 3, 5

    const Doubles R = CalcShortestDistances({0.0}, {90.0}, {4.0}, {6.0}, {2.0}, {0.0}, {0.0}, 0.0, 0.0);
    ExpectNear(R, {2.0});
    // Xeq over w = 1, 3 and s = 1, 3, 5: X^2 = s^2 + (2 + w)^2.
    const double sum = 1.0 / 10 + 1.0 / 18 + 1.0 / 34 + 1.0 / 26 + 1.0 / 34 + 1.0 / 50;
    const Doubles X = CalcEquivalentHypocentralDistances({0.0}, {90.0}, {4.0}, {6.0}, {2.0}, {0.0}, {0.0}, 0.0, 0.0);
    ExpectNear(X, {std::sqrt(6.0 / sum)});
}

TEST(CalcFaultGridDistances, SquarePlaneDippingSouthFromAnEastwardStrike)
{
    // Strike 90 (east), dip 45, top 0, 2 km square, the site at the origin.
    // (s 0, w 0) origin; (s 2, w 0) 2 km east; (s 0, w 2) 1.414 km south at depth 1.414;
    // (s 2, w 2) both, sqrt(4 + 2 + 2).
    ExpectNear(CalcFaultGridDistances(90.0, 45.0, 0.0, 2.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0),
               {0.0, 2.0, 2.0, std::sqrt(8.0)});
    // Origin 3 km east and 4 km south of the site, 1 km deep: the plane runs away from the site
    // eastward and southward, so the origin is nearest.
    ExpectNear(CalcShortestDistances({90.0}, {45.0}, {2.0}, {2.0}, {1.0}, {3.0}, {-4.0}, 0.0, 0.0),
               {std::sqrt(9.0 + 16.0 + 1.0)});
    // The single Xeq point s 1, w 1 lies 1 km east and 0.7071 km south at depth 0.7071.
    const double h = std::sqrt(0.5);
    ExpectNear(CalcEquivalentHypocentralDistances({90.0}, {45.0}, {2.0}, {2.0}, {0.0}, {0.0}, {0.0}, 0.0, 0.0),
               {std::sqrt(1.0 + h * h + h * h)});
}

TEST(CalcFaultGridDistances, GridEndsIncludeTheWidthAndLength)
{
    struct Case {
        double start, W, L;
        std::size_t points;
    };
    const Case cases[] = {
        {0.0, 5.0, 0.0, 3},  // w 0, 2, 4
        {1.0, 5.0, 1.0, 3},  // w 1, 3, 5
        {0.0, 0.0, 6.0, 4},  // the top edge only
        {1.0, 0.5, 6.0, 0},  // below the grid
        {0.0, -1.0, 6.0, 0},
        {0.0, 4.0, -0.1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcFaultGridDistances(30.0, 60.0, c.start, c.W, c.L, 1.0, 0.0, 0.0, 5.0, 5.0).size(), c.points)
            << c.start << " " << c.W << " " << c.L;
    }
}

TEST(SegmentDistances, WithoutGridPointsTheDistanceIsMissing)
{
    // Segment 0 complete; 1 with width "-" (0): R on the top edge, no Xeq; 2 with a negative
    // length; 3 lacks its strike and origin.
    const Doubles strikes{0.0, 0.0, 0.0};
    const Doubles dips{90.0, 90.0, 90.0, 90.0};
    const Doubles widths{4.0, 0.0, 4.0, 4.0};
    const Doubles lengths{6.0, 6.0, -2.0, 6.0};
    const Doubles tops{2.0, 3.0, 2.0, 2.0};
    const Doubles x0{0.0, 0.0, 0.0};
    const Doubles y0{0.0, 0.0, 0.0};
    const Doubles R = CalcShortestDistances(strikes, dips, widths, lengths, tops, x0, y0, 0.0, 0.0);
    const Doubles X = CalcEquivalentHypocentralDistances(strikes, dips, widths, lengths, tops, x0, y0, 0.0, 0.0);
    ASSERT_EQ(R.size(), 4u);
    ASSERT_EQ(X.size(), 4u);
    EXPECT_DOUBLE_EQ(R[0], 2.0);
    EXPECT_DOUBLE_EQ(R[1], 3.0);
    EXPECT_EQ(X[1], kNoValue);
    EXPECT_EQ(R[2], kNoValue);
    EXPECT_EQ(X[2], kNoValue);
    EXPECT_EQ(R[3], kNoValue);
    EXPECT_EQ(X[3], kNoValue);
    for (double v : R) {
        EXPECT_FALSE(std::isnan(v));
    }
}

TEST(GetSegmentGeometry, ConvertsTheFiveTextListsOfTheFault)
{
    CKestruneDoc doc;
    doc.AppendFault();
    doc.AppendFault();
    doc.SetFaultTopDepths(1, {u"2.5", u"-"});
    doc.SetFaultLengths(1, {u"30", u"12"});
    doc.SetFaultWidths(1, {u"18", u"-"});
    doc.SetFaultDips(1, {u"45", u"90"});
    doc.SetFaultStrikes(1, {u"210", u"30.5"});
    Doubles tops, lengths, widths, dips, strikes;
    GetSegmentGeometry(doc, 1, tops, lengths, widths, dips, strikes);
    EXPECT_EQ(tops, (Doubles{2.5, 0.0}));
    EXPECT_EQ(lengths, (Doubles{30.0, 12.0}));
    EXPECT_EQ(widths, (Doubles{18.0, 0.0}));
    EXPECT_EQ(dips, (Doubles{45.0, 90.0}));
    EXPECT_EQ(strikes, (Doubles{210.0, 30.5}));
}

TEST(CalcFaultGridDistances, SizesBeyondAnyFaultGiveNoGrid)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double W, L;
    } cases[] = {{inf, 10.0}, {10.0, inf}, {1e12, 1e12}, {1e12, -1.0}, {-1.0, 1e12}, {nan, 10.0}, {2e4, 2e4}};
    for (const auto& c : cases) {
        EXPECT_TRUE(CalcFaultGridDistances(30.0, 60.0, 0.0, c.W, c.L, 1.0, 0.0, 0.0, 5.0, 5.0).empty())
            << c.W << " " << c.L;
    }
    // The largest real faults keep their grid.
    EXPECT_EQ(CalcFaultGridDistances(30.0, 60.0, 0.0, 198.0, 1998.0, 1.0, 0.0, 0.0, 5.0, 5.0).size(), 100u * 1000u);
}

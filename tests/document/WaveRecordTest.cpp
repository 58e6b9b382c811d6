/*
 * Pins down a single wave record: the values it starts with, what the two graph settings resets
 * touch, and how the largest and smallest sample are found. Several callers rely on the start
 * values being exact, since list tests compare new records with a default one. The extreme search
 * treats positive infinity as a blank cell and reports the time of the sample it picks.
 */
#include "document/WaveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Positive infinity stands for a blank cell in the samples; negative infinity is an ordinary
// value.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CWaveRecord, NewRecordHoldsItsStartValues)
{
    const CWaveRecord r;
    EXPECT_EQ(r.m_strName, u"");
    EXPECT_FALSE(r.m_bSpectrumComputed);
    EXPECT_EQ(r.m_dTimeStep, 0.0);
    EXPECT_TRUE(r.m_vecSamples.empty());
    EXPECT_FALSE(r.m_bCurrent);
    EXPECT_EQ(r.m_clrDamsite, 0u);
    EXPECT_TRUE(r.m_bDamsiteShown);
    EXPECT_FALSE(r.m_bDamsiteUsed);
    EXPECT_TRUE(r.m_vecSpectrumPeriods.empty());
    EXPECT_TRUE(r.m_vecSpectrumValues.empty());
    EXPECT_FALSE(r.m_bActive);
    EXPECT_EQ(r.m_clrBase, 0u);
    EXPECT_TRUE(r.m_bBaseShown);
    EXPECT_FALSE(r.m_bBaseSelected);
    EXPECT_EQ(r.m_dSpectrumArea, 0.0);
    EXPECT_EQ(r.m_clrAdjust, 0u);
    EXPECT_TRUE(r.m_bBaseShownOnAdjust);
    EXPECT_TRUE(r.m_bShownOnAdjust);
    EXPECT_FALSE(r.m_bAdopted);
    EXPECT_FALSE(r.m_bAdjustChecked);
    EXPECT_TRUE(r.m_vecAdjustedSamples.empty());
    EXPECT_TRUE(r.m_vecAdjustedPeriods.empty());
    EXPECT_TRUE(r.m_vecAdjustedValues.empty());
    EXPECT_FALSE(r.m_bAdjusted);

    // The first block spans the linear spectrum period axis 0 to 50 s by 5 s, the second 0 to 5 s by 1 s;
    // otherwise both are the defaults with the three curve colours and no further colours.
    EXPECT_EQ(r.m_graphSettings, GraphSettings());
    EXPECT_EQ(r.m_graphSettings.m_dSpecPeriodMax, 50.0);
    EXPECT_EQ(r.m_graphSettings.m_dSpecPeriodPitch, 5.0);
    EXPECT_EQ(r.m_graphSettings2.m_dSpecPeriodMax, 5.0);
    EXPECT_EQ(r.m_graphSettings2.m_dSpecPeriodPitch, 1.0);
    GraphSettings second = r.m_graphSettings2;
    // Overwriting the two fields that should differ and then comparing whole blocks proves that
    // nothing else differs.
    second.m_dSpecPeriodMax = 50.0;
    second.m_dSpecPeriodPitch = 5.0;
    EXPECT_EQ(second, r.m_graphSettings);
    for (const GraphSettings* g : {&r.m_graphSettings, &r.m_graphSettings2}) {
        // A COLORREF is laid out as 0x00BBGGRR, so this is a blue: red 0x32, green 0x32, blue
        // 0xFF.
        EXPECT_EQ(g->m_clrTimeCurve, 0x00FF3232u);
        EXPECT_EQ(g->m_clrSpecCurve, 0x00FF3232u);
        EXPECT_EQ(g->m_clrFourierCurve, 0x00FF3232u);
        for (COLORREF c : g->m_clrExtra)
            EXPECT_EQ(c, 0u);
    }
}

TEST(CWaveRecord, DefaultGraphSettingsKeepTheColours)
{
    CWaveRecord r;
    for (GraphSettings* g : {&r.m_graphSettings, &r.m_graphSettings2}) {
        // Colours and axis values are all moved off their defaults, so the test can tell what a
        // reset restores from what it keeps.
        g->m_clrSpecCurve = 0x00123456;
        g->m_clrExtra[2] = 0x00ABCDEF;
        g->m_dAccMax = 999.0;
        g->m_bSpecLogAxis = 0;
        g->m_dSpecPeriodMax = 77.0;
    }
    // Each call resets its own block, and the period maximum shows which default was used: 77.0
    // becomes 50.0 in the first and 5.0 in the second.
    r.SetDefaultGraphSettings();
    r.SetDefaultGraphSettings2();
    EXPECT_EQ(r.m_graphSettings.m_dAccMax, 500.0);
    EXPECT_EQ(r.m_graphSettings.m_bSpecLogAxis, 1);
    EXPECT_EQ(r.m_graphSettings.m_dSpecPeriodMax, 50.0);
    EXPECT_EQ(r.m_graphSettings2.m_dAccMax, 500.0);
    EXPECT_EQ(r.m_graphSettings2.m_dSpecPeriodMax, 5.0);
    EXPECT_EQ(r.m_graphSettings2.m_dSpecPeriodPitch, 1.0);
    for (const GraphSettings* g : {&r.m_graphSettings, &r.m_graphSettings2}) {
        EXPECT_EQ(g->m_clrSpecCurve, 0x00123456u);
        EXPECT_EQ(g->m_clrExtra[2], 0x00ABCDEFu);
    }
}

struct ExtremeCase {
    std::vector<double> samples;
    double maxValue, maxTime, minValue, minTime;
};

TEST(CWaveRecord, LargestAndSmallestSamplePassOverBlankCells)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Blanks are passed over but still take up a time slot: in the first case 5.0 is at index 1,
    // hence 0.01, and 3.0 at index 2, hence 0.02. With no usable sample the value is NaN and the
    // time 0.0.
    const ExtremeCase cases[] = {
        {{kInf, 5.0, 3.0}, 5.0, 0.01, 3.0, 0.02},
        {{2.0, 7.0, 7.0}, 7.0, 0.01, 2.0, 0.0},  // ties keep the earliest
        {{-1.0, -4.0, kInf, -4.0}, -1.0, 0.0, -4.0, 0.01},
        {{-kInf, 1.0}, 1.0, 0.01, -kInf, 0.0},   // only +infinity is a blank cell
        {{}, nan, 0.0, nan, 0.0},
        {{kInf, kInf}, nan, 0.0, nan, 0.0},
    };
    for (const ExtremeCase& c : cases) {
        CWaveRecord r;
        r.m_dTimeStep = 0.01;
        r.m_vecSamples = c.samples;
        // Starting from unrelated numbers shows that both outputs are written even when there is
        // no sample.
        double value = 123.0, time = 456.0;
        r.GetMaxSample(value, time);
        // NaN is not equal to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.maxValue))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_EQ(value, c.maxValue);
        EXPECT_DOUBLE_EQ(time, c.maxTime);
        r.GetMinSample(value, time);
        if (std::isnan(c.minValue))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_EQ(value, c.minValue);
        EXPECT_DOUBLE_EQ(time, c.minTime);
    }
}

}  // namespace

/*
 * Checks that the two default sets agree once the linear period maximum and pitch are equalised,
 * and that applying default axes resets axis values but keeps the curve and extra colours.
 */
#include "document/GraphSettings.h"

#include <gtest/gtest.h>

TEST(GraphSettings, SecondDefaultSetDiffersOnlyInLinearSpectrumPeriodAxis)
{
    GraphSettings first;
    GraphSettings second = MakeDefaultGraphSettings2();
    EXPECT_EQ(first.m_dSpecPeriodMax, 50.0);
    EXPECT_EQ(first.m_dSpecPeriodPitch, 5.0);
    EXPECT_EQ(second.m_dSpecPeriodMax, 5.0);
    EXPECT_EQ(second.m_dSpecPeriodPitch, 1.0);
    // Equalising the two known differences lets the whole-struct comparison prove that nothing
    // else differs.
    second.m_dSpecPeriodMax = 50.0;
    second.m_dSpecPeriodPitch = 5.0;
    EXPECT_EQ(first, second);
}

TEST(GraphSettings, DefaultsKeepTheColours)
{
    GraphSettings s;
    s.m_clrTimeCurve = 0x123456;
    s.m_clrExtra[5] = 7;
    s.m_dTimeMax = 99.0;
    s.m_bAutoScale = 0;
    ApplyDefaultAxisSettings(s);
    EXPECT_EQ(s.m_dTimeMax, 30.0);
    EXPECT_EQ(s.m_bAutoScale, 1);
    EXPECT_EQ(s.m_clrTimeCurve, 0x123456u);
    EXPECT_EQ(s.m_clrSpecCurve, kDefaultCurveColor);
    EXPECT_EQ(s.m_clrExtra[5], 7u);
}

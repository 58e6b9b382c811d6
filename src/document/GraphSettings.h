#pragma once
// The fixed block of graph display settings that every graph page owns; copied as a whole.
#include <array>
#include <cstdint>

#include "document/Types.h"

inline constexpr COLORREF kDefaultCurveColor = 0x00FF3232;  // red 50, green 50, blue 255

struct GraphSettings {
    std::int32_t m_bAutoScale = 1;
    double m_dTimeMin = 0.0;
    double m_dTimeMax = 30.0;
    double m_dTimePitch = 5.0;
    double m_dAccMin = -500.0;
    double m_dAccMax = 500.0;
    double m_dAccPitch = 100.0;
    std::int32_t m_bSpecLogAxis = 1;
    double m_dSpecPeriodMin = 0.0;
    double m_dSpecPeriodMax = 50.0;
    double m_dSpecPeriodPitch = 5.0;
    double m_dSpecPeriodLogMin = 0.01;
    double m_dSpecPeriodLogMax = 10.0;
    double m_dSpecAccMin = 0.0;
    double m_dSpecAccMax = 1200.0;
    double m_dSpecAccPitch = 200.0;
    std::int32_t m_bFourierLogAxis = 0;
    double m_dFourierPeriodMin = 0.0;
    double m_dFourierPeriodMax = 10.0;
    double m_dFourierPeriodPitch = 2.0;
    double m_dFourierPeriodLogMin = 0.1;
    double m_dFourierPeriodLogMax = 10.0;
    double m_dFourierAmpMin = 0.0;
    double m_dFourierAmpMax = 500.0;
    double m_dFourierAmpPitch = 50.0;
    COLORREF m_clrTimeCurve = kDefaultCurveColor;
    COLORREF m_clrSpecCurve = kDefaultCurveColor;
    COLORREF m_clrFourierCurve = kDefaultCurveColor;
    // Seed colours of the time-history, response-spectrum and Fourier graphs, then the adjusted
    // colours of the same three; travel with the block, drawn by no graph. Fixed start value 0.
    std::array<COLORREF, 6> m_clrExtra{};

    bool operator==(const GraphSettings&) const = default;
};

// Writes the first default set into the axis fields (1-25); the colours stay as they are.
inline void ApplyDefaultAxisSettings(GraphSettings& s)
{
    const GraphSettings d;
    const auto colours = std::array{s.m_clrTimeCurve, s.m_clrSpecCurve, s.m_clrFourierCurve};
    const auto extra = s.m_clrExtra;
    s = d;
    s.m_clrTimeCurve = colours[0];
    s.m_clrSpecCurve = colours[1];
    s.m_clrFourierCurve = colours[2];
    s.m_clrExtra = extra;
}

// The second default set differs only in the linear spectrum period axis: 0 to 5.0 s, pitch 1.0 s.
inline void ApplyDefaultAxisSettings2(GraphSettings& s)
{
    ApplyDefaultAxisSettings(s);
    s.m_dSpecPeriodMax = 5.0;
    s.m_dSpecPeriodPitch = 1.0;
}

inline GraphSettings MakeDefaultGraphSettings2()
{
    GraphSettings s;
    ApplyDefaultAxisSettings2(s);
    return s;
}

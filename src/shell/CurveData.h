#pragma once
// One curve of a list handed to a graph: its legend, pen, and either a time history (time step and
// samples) or a spectrum (periods as x, values as y).
#include <QString>

#include <vector>

#include "document/Types.h"

struct CurveData {
    int m_nTag = 0;
    QString m_strLegend;
    int m_nPenWidth = 1;
    COLORREF m_crColor = 0;
    int m_nPenStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    double m_dTimeStep = 0.0;
    std::vector<double> m_samples;
    std::vector<double> m_x;
    std::vector<double> m_y;
};

#pragma once
// One row of the shipped fault table: one segment of a fault, with the reference position from
// which the search range is measured. Consecutive rows with one code are the segments of one fault.
#include <cstdint>
#include <string>
#include <vector>

class CFaultTableRow {
public:
    CFaultTableRow() = default;
    ~CFaultTableRow() = default;
    CFaultTableRow(const CFaultTableRow&) = default;
    CFaultTableRow& operator=(const CFaultTableRow&) = default;
    CFaultTableRow(CFaultTableRow&&) noexcept = default;
    CFaultTableRow& operator=(CFaultTableRow&&) noexcept = default;

    bool operator==(const CFaultTableRow&) const = default;

    // Appends one point (its first, second and third value) to the three point lists.
    void AddPoint(double x, double y, double z)
    {
        m_vecPointX.push_back(x);
        m_vecPointY.push_back(y);
        m_vecPointZ.push_back(z);
    }

    std::u16string m_strCode;
    std::u16string m_strName;
    // Index, counted from 0, of the segment of its fault that this row stands for.
    // The table reader always sets it; 0 until then.
    std::int32_t m_nSegmentIndex = 0;
    std::vector<double> m_vecPointX;
    std::vector<double> m_vecPointY;
    std::vector<double> m_vecPointZ;
    double m_dRefLongitude = 0.0;  // degrees
    double m_dRefLatitude = 0.0;   // degrees
};

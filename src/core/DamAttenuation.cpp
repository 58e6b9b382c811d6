/*
 * Computes the attenuation spectra of the usable segments of every fault and stores them in the
 * fault records. Coefficients are taken once, as one table per kind of distance; each segment then
 * picks its factor column by earthquake type and goes through the same row loop up to twice, with
 * a flag choosing the form of the equation. Missing input is no error but ends as an empty
 * spectrum. Distances and centre depths must already be in the records, since they are only read
 * here.
 */
#include "core/DamAttenuation.h"

#include <algorithm>
#include <cmath>

#include "document/CommonUtils.h"
#include "document/DamCoefficientSet.h"
#include "document/KestruneDoc.h"
#include "document/NumberText.h"
#include "document/Types.h"

namespace {

// Turns away the marker for a missing value as well as NaN and infinity, so that one test guards a
// number before it enters the equation.
bool IsGiven(double v)
{
    return v != kNoValue && std::isfinite(v);
}

double At(const std::vector<double>& v, std::size_t i)
{
    return torva::InRange(v, i) ? v[i] : kNoValue;
}

}  // namespace

namespace torva {

int EarthquakeTypeColumn(const std::u16string& type)
{
    if (type == u"A") {
        return 1;
    }
    if (type == u"B") {
        return 2;
    }
    if (type == u"C") {
        return 3;
    }
    if (type == u"D") {
        return 4;
    }
    return -1;
}

// Each table row gives one point: column 0 is the period, columns 1 to 4 are the factors and
// columns 5 to 11 the coefficients a to g. L collects the base-10 logarithm, so the value is F *
// 10^L.
void CalcAttenuationSpectrum(const DamCoefficientColumns& table, int typeColumn, bool equivalent, double M,
                             double Hc, double distance, std::vector<double>& periods, std::vector<double>& values)
{
    periods.clear();
    values.clear();
    // The lists are already cleared here, so an unknown type leaves them empty.
    if (typeColumn < 1 || typeColumn > 4) {
        return;
    }
    // Columns of uneven length are cut to the shortest, so that each table[c][k] below exists:
    // columns of 20 and 18 rows give 18 points.
    std::size_t rows = table[0].size();
    for (const auto& column : table) {
        rows = std::min(rows, column.size());
    }
    const auto& F = table[static_cast<std::size_t>(typeColumn)];
    const double pivot = equivalent ? 6.0 : 5.0;
    for (std::size_t k = 0; k < rows; ++k) {
        const double a = table[5][k];
        const double b = table[6][k];
        const double c = table[7][k];
        const double d = table[8][k];
        const double e = table[9][k];
        const double f = table[10][k];
        const double g = table[11][k];
        double L = a * M + c * Hc;
        // The quadratic term acts only above the pivot: M = 7 adds b * 4 in the shortest-distance
        // form and b * 1 in the equivalent form.
        if (M > pivot) {
            L = L + b * ((M - pivot) * (M - pivot));
        }
        const double near = equivalent ? g + distance : g * std::pow(10.0, 0.5 * M) + distance;
        L = L - std::log10(near) - (e * Hc + d) * distance + f;
        values.push_back(F[k] * std::pow(10.0, L));
        periods.push_back(table[0][k]);
    }
}

}  // namespace torva

namespace {

// Stands for the longest per-segment list of a fault: the segments that have any data. A count
// read from a file may exceed them all; it must not size the spectrum lists.
struct SegmentListLength {
    std::size_t length;
    std::size_t size() const { return length; }
};

SegmentListLength LongestSegmentList(const CFaultRecord& f)
{
    return {std::max({f.m_vecEarthquakeTypes.size(), f.m_vecShortestDistances.size(),
                      f.m_vecEquivalentDistances.size(), f.m_vecCenterDepths.size(), f.m_vecShortestPeriods.size(),
                      f.m_vecShortestValues.size(), f.m_vecEquivalentPeriods.size(),
                      f.m_vecEquivalentValues.size()})};
}

}  // namespace

bool CalcDamAttenuationSpectra(CKestruneDoc& doc)
{
    torva::DamCoefficientColumns shortestTable;
    torva::DamCoefficientColumns equivalentTable;
    if (!torva::GetDamCoefficients(doc.m_vecDamCoef, doc.m_strAttenuationEquation, shortestTable, equivalentTable)) {
        return false;
    }
    for (CFaultRecord& fault : doc.m_vecFaults) {
        const double M = CStringToDouble(fault.m_strMagnitude);
        const std::vector<double> R = fault.m_vecShortestDistances;
        const std::vector<double> Xeq = fault.m_vecEquivalentDistances;
        const std::vector<double> Hc = fault.m_vecCenterDepths;
        const std::vector<std::u16string> types = fault.m_vecEarthquakeTypes;
        // The count is fixed before the loop, so the lists grown inside it do not lengthen the
        // run.
        const std::size_t segments = static_cast<std::size_t>(fault.UsableSegments(LongestSegmentList(fault)));
        for (std::size_t j = 0; j < segments; ++j) {
            const int typeColumn = j < types.size() ? torva::EarthquakeTypeColumn(types[j]) : -1;
            const double hc = At(Hc, j);
            std::vector<double> rPeriods;
            std::vector<double> rValues;
            std::vector<double> xPeriods;
            std::vector<double> xValues;
            // R[j] needs no bounds check of its own: past the end At gives kNoValue, which IsGiven
            // turns away.
            if (IsGiven(hc) && IsGiven(At(R, j))) {
                torva::CalcAttenuationSpectrum(shortestTable, typeColumn, false, M, hc, R[j], rPeriods, rValues);
            }
            if (IsGiven(hc) && IsGiven(At(Xeq, j))) {
                torva::CalcAttenuationSpectrum(equivalentTable, typeColumn, true, M, hc, Xeq[j], xPeriods, xValues);
            }
            ReverseIfAscending(rPeriods, rValues);
            ReverseIfAscending(xPeriods, xValues);

            // The fault-data page sizes the spectrum lists; a shorter list is grown rather than overrun.
            for (auto* list : {&fault.m_vecShortestPeriods, &fault.m_vecShortestValues, &fault.m_vecEquivalentPeriods,
                               &fault.m_vecEquivalentValues}) {
                if (list->size() <= j) {
                    list->resize(j + 1);
                }
            }
            // Empty results are stored too, so a segment that has lost its distance or type does
            // not keep the spectrum of an earlier run.
            fault.m_vecShortestPeriods[j] = std::move(rPeriods);
            fault.m_vecShortestValues[j] = std::move(rValues);
            fault.m_vecEquivalentPeriods[j] = std::move(xPeriods);
            fault.m_vecEquivalentValues[j] = std::move(xValues);
            doc.SetModifiedFlag(true);
        }
    }
    return true;
}

/*
 * Turns the fault geometry, kept as text in the document, into the distances and centre depths
 * that the attenuation equations take. The texts become numbers, each segment's plane is laid out
 * as a grid of points, and the distances from the site to those points are reduced to one number,
 * either the smallest or an inverse-square mean. Both distance methods share one segment loop and
 * differ only in where the grid starts and how it is reduced. Results keep the index of their
 * segment.
 */
#include "core/FaultDistance.h"

#include <cmath>
#include <cstddef>

#include "document/CommonUtils.h"
#include "document/KestruneDoc.h"
#include "document/Types.h"
#include "document/NumberText.h"

namespace {

constexpr double kPi = 3.141592653589793;

double ToRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

// Element i, or kNoValue when the list is too short.
double At(const std::vector<double>& v, std::size_t i)
{
    return torva::InRange(v, i) ? v[i] : kNoValue;
}

bool IsGiven(double v)
{
    return v != kNoValue && std::isfinite(v);
}

// The empty grid has to be caught first, because front() needs an element.
double ShortestOf(const std::vector<double>& distances)
{
    if (distances.empty()) {
        return kNoValue;
    }
    double best = distances.front();
    for (double d : distances) {
        if (d < best) {
            best = d;
        }
    }
    return std::isfinite(best) ? best : kNoValue;
}

// Averages 1 / X^2, so near points weigh more: distances 10 and 20 give a mean of (0.01 + 0.0025)
// / 2 = 0.00625 and a result of sqrt(160), about 12.65, below their plain mean of 15.
double EquivalentOf(const std::vector<double>& distances)
{
    if (distances.empty()) {
        return kNoValue;
    }
    double sum = 0.0;
    for (double x : distances) {
        sum += 1.0 / (x * x);
    }
    const double mean = sum / static_cast<double>(distances.size());
    const double xeq = std::sqrt(1.0 / mean);
    return std::isfinite(xeq) ? xeq : kNoValue;
}

// Runs one grid and one reduction per element of lengths. The length itself is not tested here: a
// negative or NaN length yields an empty grid, which both reductions turn into kNoValue.
template <class Reduce>
std::vector<double> PerSegment(double start, const std::vector<double>& strikes, const std::vector<double>& dips,
                               const std::vector<double>& widths, const std::vector<double>& lengths,
                               const std::vector<double>& tops, const std::vector<double>& X0,
                               const std::vector<double>& Y0, double PX, double PY, Reduce reduce)
{
    std::vector<double> result;
    result.reserve(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const double strike = At(strikes, i);
        const double dip = At(dips, i);
        const double width = At(widths, i);
        const double top = At(tops, i);
        const double x0 = At(X0, i);
        const double y0 = At(Y0, i);
        if (!IsGiven(strike) || !IsGiven(dip) || !IsGiven(width) || !IsGiven(top) || !IsGiven(x0) ||
            !IsGiven(y0)) {
            // A placeholder is pushed instead of skipping the segment; otherwise the results after
            // it would move to the wrong segment index.
            result.push_back(kNoValue);
            continue;
        }
        result.push_back(reduce(CalcFaultGridDistances(strike, dip, start, width, lengths[i], top, x0, y0, PX, PY)));
    }
    return result;
}

}  // namespace

std::vector<double> TextsToDoubles(const std::vector<std::u16string>& texts)
{
    std::vector<double> values;
    values.reserve(texts.size());
    for (const auto& text : texts) {
        values.push_back(CStringToDouble(text));
    }
    return values;
}

// The lists come out in the order tops, lengths, widths, dips, strikes, while the distance methods
// take strikes, dips, widths, lengths, tops. All have the same type, so the compiler does not
// notice a swap.
void GetSegmentGeometry(const CKestruneDoc& doc, int faultIndex, std::vector<double>& tops,
                        std::vector<double>& lengths, std::vector<double>& widths, std::vector<double>& dips,
                        std::vector<double>& strikes)
{
    tops = TextsToDoubles(doc.GetFaultTopDepths(faultIndex));
    lengths = TextsToDoubles(doc.GetFaultLengths(faultIndex));
    widths = TextsToDoubles(doc.GetFaultWidths(faultIndex));
    dips = TextsToDoubles(doc.GetFaultDips(faultIndex));
    strikes = TextsToDoubles(doc.GetFaultStrikes(faultIndex));
}

std::vector<double> CalcCenterDepths(const std::vector<double>& tops, const std::vector<double>& widths,
                                     const std::vector<double>& dips)
{
    std::vector<double> depths;
    depths.reserve(tops.size());
    for (std::size_t i = 0; i < tops.size(); ++i) {
        if (i >= widths.size() || i >= dips.size()) {
            depths.push_back(kNoValue);
            continue;
        }
        // The long factor is pi / 180. Half the width down dip leads to the middle of the plane:
        // top 3, width 12 and dip 30 degrees give 0.5 * 6 + 3 = 6.
        depths.push_back(std::sin(dips[i] * 0.017453292519943295) * (widths[i] * 0.5) + tops[i]);
    }
    return depths;
}

std::vector<double> CalcFaultGridDistances(double strike, double dip, double start, double W, double L,
                                           double top, double X0, double Y0, double PX, double PY)
{
    const double str = ToRadians(strike);
    const double dp = ToRadians(dip);
    const double sinStr = std::sin(str);
    const double cosStr = std::cos(str);
    const double sinDip = std::sin(dp);
    const double cosDip = std::cos(dp);

    std::vector<double> distances;
    // Sizes read from a file may be anything: a grid beyond any real fault (or not finite) has no
    // distance rather than running out of memory.
    const double rows = std::floor((W - start) / 2.0) + 1.0;
    const double columns = std::floor((L - start) / 2.0) + 1.0;
    // Written as a negated condition so that NaN, which fails every one of these comparisons, ends
    // here too. For W = 10, start 0 gives 6 rows (0 to 10) and start 1 gives 5 (1 to 9). The limit
    // also keeps the loop counters below small.
    if (!(rows >= 1.0 && columns >= 1.0 && rows * columns <= kMaxFaultGridPoints)) {
        return distances;
    }
    // The grid positions are start + 2k, exact for every realistic size.
    for (long iw = 0;; ++iw) {
        const double w = start + 2.0 * static_cast<double>(iw);
        if (!(w <= W)) {
            break;
        }
        const double depth = top + sinDip * w;
        for (long is = 0;; ++is) {
            const double s = start + 2.0 * static_cast<double>(is);
            if (!(s <= L)) {
                break;
            }
            // The plane dips to the right of the strike direction. With strike 0, dip 60, s = 4
            // and w = 2 the point lies 4 north and 2 * cos(60) = 1 east of the origin, and about
            // 1.73 below the top edge.
            const double x = sinStr * s + cosStr * cosDip * w + X0;
            const double y = cosStr * s - sinStr * cosDip * w + Y0;
            const double dx = PX - x;
            const double dy = PY - y;
            distances.push_back(std::sqrt(dx * dx + dy * dy + depth * depth));
        }
    }
    return distances;
}

std::vector<double> CalcShortestDistances(const std::vector<double>& strikes, const std::vector<double>& dips,
                                          const std::vector<double>& widths, const std::vector<double>& lengths,
                                          const std::vector<double>& tops, const std::vector<double>& X0,
                                          const std::vector<double>& Y0, double PX, double PY)
{
    return PerSegment(0.0, strikes, dips, widths, lengths, tops, X0, Y0, PX, PY, ShortestOf);
}

std::vector<double> CalcEquivalentHypocentralDistances(
    const std::vector<double>& strikes, const std::vector<double>& dips, const std::vector<double>& widths,
    const std::vector<double>& lengths, const std::vector<double>& tops, const std::vector<double>& X0,
    const std::vector<double>& Y0, double PX, double PY)
{
    // Start 1 puts the points at the centres of 2 km cells. A width of 0.5 therefore still has a
    // shortest distance, from the row at w = 0, but no equivalent one.
    return PerSegment(1.0, strikes, dips, widths, lengths, tops, X0, Y0, PX, PY, EquivalentOf);
}

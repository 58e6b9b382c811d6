#pragma once
// Dam distance-attenuation spectra of the fault segments.
//
// For every segment two spectra are estimated with the equation chosen in the document: one from the
// table for the shortest distance R and one from the table for the equivalent hypocentral distance
// Xeq, each with the table's own periods (descending once stored):
//   R table:   log10(SA / F) = a·M + b·(M - 5)²·[M > 5] + c·Hc - log10(g·10^(0.5·M) + R) - (e·Hc + d)·R + f
//   Xeq table: log10(SA / F) = a·M + b·(M - 6)²·[M > 6] + c·Hc - log10(g + Xeq) - (e·Hc + d)·Xeq + f
// F is the factor column of the segment's earthquake type "A" to "D". A segment of another type, and
// a spectrum whose distance or centre depth is missing (kNoValue), is stored empty.
#include <array>
#include <string>
#include <vector>

#include "document/DataTables.h"  // ReverseIfAscending

class CKestruneDoc;

namespace torva {

// The twelve columns of one coefficient table: T, F_A, F_B, F_C, F_D, a, b, c, d, e, f, g.
using DamCoefficientColumns = std::array<std::vector<double>, 12>;

// The factor column (1 to 4 after the period) of an earthquake type "A".."D"; -1 for any other text.
int EarthquakeTypeColumn(const std::u16string& type);

// One spectrum from one table; equivalent selects the Xeq form. typeColumn is 1..4 (F_A..F_D).
// The periods and values are replaced, in table row order.
void CalcAttenuationSpectrum(const DamCoefficientColumns& table, int typeColumn, bool equivalent, double M,
                             double Hc, double distance, std::vector<double>& periods,
                             std::vector<double>& values);

// Walks the sets in order and takes the columns of those whose equation name equals equation:
// distance type 0 gives the R columns, 1 the Xeq columns, a later set replacing an earlier one.
// A matching set of any other type shows "ダム距離減衰式の係数取得においてエラーが発生しました。",
// requests the end of the program with exit code 1 and returns false.
bool GetDamCoefficients(const std::vector<CDamCoefficientSet>& sets, const std::u16string& equation,
                        DamCoefficientColumns& shortest, DamCoefficientColumns& equivalent);

}  // namespace torva

// Computes and stores both spectra of every segment of every fault of the document, marking it
// modified after each of the four stores of a segment. False when the coefficients could not be
// taken (the program is then asked to end); nothing is stored in that case.
bool CalcDamAttenuationSpectra(CKestruneDoc& doc);

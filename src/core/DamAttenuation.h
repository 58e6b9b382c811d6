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

#include "document/DamCoefficientSet.h"  // DamCoefficientColumns, GetDamCoefficients
#include "document/DataTables.h"  // ReverseIfAscending

class CKestruneDoc;

namespace torva {

// The factor column (1 to 4 after the period) of an earthquake type "A".."D"; -1 for any other text.
int EarthquakeTypeColumn(const std::u16string& type);

// One spectrum from one table; equivalent selects the Xeq form. typeColumn is 1..4 (F_A..F_D).
// The periods and values are replaced, in table row order.
void CalcAttenuationSpectrum(const DamCoefficientColumns& table, int typeColumn, bool equivalent, double M,
                             double Hc, double distance, std::vector<double>& periods,
                             std::vector<double>& values);

}  // namespace torva

// Computes and stores both spectra of every segment of every fault of the document, marking it
// modified once a segment's four lists are stored. False when the coefficients could not be
// taken (the program is then asked to end); nothing is stored in that case.
bool CalcDamAttenuationSpectra(CKestruneDoc& doc);

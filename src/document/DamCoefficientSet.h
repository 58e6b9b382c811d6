#pragma once
// One table of coefficients of the dam distance-attenuation equation (one shipped file).
//
// Columns, one element per table row (one row per period):
//  1 period T (s); 2-5 factors of earthquake types A, B, C, D;
//  6 a (magnitude); 7 b (square magnitude term); 8 c (centre depth); 9 d (distance);
//  10 e (centre depth x distance); 11 f (constant); 12 g (near-source term).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDamCoefficientSet {
public:
    // Distance types of a table.
    static constexpr std::int32_t kShortestDistance = 0;
    static constexpr std::int32_t kEquivalentDistance = 1;
    static constexpr int kColumnCount = 12;

    CDamCoefficientSet() { Clear(); }
    ~CDamCoefficientSet() = default;
    CDamCoefficientSet(const CDamCoefficientSet&) = default;
    CDamCoefficientSet& operator=(const CDamCoefficientSet&) = default;
    CDamCoefficientSet(CDamCoefficientSet&&) noexcept = default;
    CDamCoefficientSet& operator=(CDamCoefficientSet&&) noexcept = default;

    bool operator==(const CDamCoefficientSet&) const = default;

    // Both texts empty, distance type 0, every column emptied.
    void Clear()
    {
        m_strName.clear();
        m_strEquation.clear();
        m_nDistanceType = kShortestDistance;
        for (auto& column : m_vecColumns) {
            column.clear();
        }
    }

    std::u16string GetEquationName() const { return m_strEquation; }
    std::int32_t GetDistanceType() const { return m_nDistanceType; }

    // Column k = 1..12; any other k gives an empty column.
    std::vector<double> GetColumn(int k) const
    {
        if (k < 1 || k > kColumnCount) {
            return {};
        }
        return m_vecColumns[static_cast<std::size_t>(k - 1)];
    }
    std::vector<double> GetColumn1() const { return m_vecColumns[0]; }
    std::vector<double> GetColumn2() const { return m_vecColumns[1]; }
    std::vector<double> GetColumn3() const { return m_vecColumns[2]; }
    std::vector<double> GetColumn4() const { return m_vecColumns[3]; }
    std::vector<double> GetColumn5() const { return m_vecColumns[4]; }
    std::vector<double> GetColumn6() const { return m_vecColumns[5]; }
    std::vector<double> GetColumn7() const { return m_vecColumns[6]; }
    std::vector<double> GetColumn8() const { return m_vecColumns[7]; }
    std::vector<double> GetColumn9() const { return m_vecColumns[8]; }
    std::vector<double> GetColumn10() const { return m_vecColumns[9]; }
    std::vector<double> GetColumn11() const { return m_vecColumns[10]; }
    std::vector<double> GetColumn12() const { return m_vecColumns[11]; }

    std::u16string m_strName;      // table name (line 3 of the file)
    std::u16string m_strEquation;  // "(水平)H20ダム距離減衰" or "(鉛直)H20ダム距離減衰"
    std::int32_t m_nDistanceType = kShortestDistance;  // 0 shortest R, 1 equivalent Xeq
    std::array<std::vector<double>, kColumnCount> m_vecColumns;  // [0] is column 1
};

namespace torva {

// The twelve columns of one coefficient table: T, F_A, F_B, F_C, F_D, a, b, c, d, e, f, g.
using DamCoefficientColumns = std::array<std::vector<double>, CDamCoefficientSet::kColumnCount>;

// The coefficient-table choice: walks the sets in order and takes the columns of those whose
// equation name equals equation: distance type 0 gives the R columns, 1 the Xeq columns, a later
// set replacing an earlier one; a type without a set stays empty. A matching set of any other
// type shows "ダム距離減衰式の係数取得においてエラーが発生しました。", requests the end of the
// program with exit code 1 and returns false.
bool GetDamCoefficients(const std::vector<CDamCoefficientSet>& sets, const std::u16string& equation,
                        DamCoefficientColumns& shortest, DamCoefficientColumns& equivalent);

}  // namespace torva

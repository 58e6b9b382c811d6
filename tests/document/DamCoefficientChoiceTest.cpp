// The coefficient-table choice belongs to the document library: this folder links no core.
#include <gtest/gtest.h>

#include "DataTablesTestSupport.h"
#include "document/DamCoefficientSet.h"
#include "document/KestruneDoc.h"

namespace {

// Every one of the set's columns gets the same single value, so an expectation on any column tells
// which set of a vector it was copied from.
CDamCoefficientSet Set(const std::u16string& equation, std::int32_t type, double mark)
{
    CDamCoefficientSet set;
    set.m_strEquation = equation;
    set.m_nDistanceType = type;
    for (auto& column : set.m_vecColumns) {
        column = {mark};
    }
    return set;
}

}  // namespace

TEST(DamCoefficientChoice, LaterTablesOfTheEquationReplaceEarlierOnes)
{
    tables_test::MessageRecorder messages;
    CKestruneDoc doc;
    // The mark tells the winner: 1.0 and 3.0 share equation and distance type, so the fourth set
    // must replace the first. 2.0 has the other type and 9.0 the other equation, so neither may
    // disturb that result.
    doc.m_vecDamCoef = {Set(CKestruneDoc::kHorizontalEquation, CDamCoefficientSet::kShortestDistance, 1.0),
                        Set(CKestruneDoc::kHorizontalEquation, CDamCoefficientSet::kEquivalentDistance, 2.0),
                        Set(CKestruneDoc::kVerticalEquation, CDamCoefficientSet::kShortestDistance, 9.0),
                        Set(CKestruneDoc::kHorizontalEquation, CDamCoefficientSet::kShortestDistance, 3.0)};
    torva::DamCoefficientColumns shortest;
    torva::DamCoefficientColumns equivalent;
    // Leftover content from the caller must vanish: the result is {3.0}, not {99.0, 3.0}.
    shortest[0] = {99.0};
    ASSERT_TRUE(doc.GetDamCoefficients(CKestruneDoc::kHorizontalEquation, shortest, equivalent));
    EXPECT_EQ(shortest[0], std::vector<double>{3.0});
    EXPECT_EQ(shortest[11], std::vector<double>{3.0});
    EXPECT_EQ(equivalent[0], std::vector<double>{2.0});

    // The output arrays are reused on purpose. equivalent[0] still holds 2.0 from the call above,
    // so finding it empty afterwards proves that each call clears both outputs.
    ASSERT_TRUE(doc.GetDamCoefficients(CKestruneDoc::kVerticalEquation, shortest, equivalent));
    EXPECT_EQ(shortest[0], std::vector<double>{9.0});
    EXPECT_TRUE(equivalent[0].empty());  // a type without a table stays empty
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST(DamCoefficientChoice, AMatchingTableOfAnotherDistanceTypeEndsTheProgram)
{
    tables_test::MessageRecorder messages;
    const std::vector<CDamCoefficientSet> sets{Set(CKestruneDoc::kHorizontalEquation, 2, 1.0)};
    torva::DamCoefficientColumns shortest;
    torva::DamCoefficientColumns equivalent;
    EXPECT_FALSE(torva::GetDamCoefficients(sets, CKestruneDoc::kHorizontalEquation, shortest, equivalent));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], u"ダム距離減衰式の係数取得においてエラーが発生しました。");
    EXPECT_EQ(messages.exitCode(), 1);

    // Another equation's table of a bad type is not looked at.
    tables_test::MessageRecorder quiet;
    // The second recorder has taken over the message sink and cleared the exit request, so the
    // first one's exit code had to be read before this point.
    EXPECT_TRUE(torva::GetDamCoefficients(sets, CKestruneDoc::kVerticalEquation, shortest, equivalent));
    EXPECT_TRUE(quiet.texts.empty());
}

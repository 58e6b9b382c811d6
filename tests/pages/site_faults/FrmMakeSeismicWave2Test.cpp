/*
 * Drives the attenuation page through its grids, buttons and handlers, and checks the effect on a
 * real document. The fixture fills the document with two faults of three segments in total and
 * four coefficient tables, then builds and fills the page from it. Most actions are followed by a
 * look at both sides, the cell text and the document field, because the page must keep them equal.
 * Questions and colour choices are answered from a script that has to be loaded before the action
 * that triggers them. Computed spectra are compared with a computation made on a second document
 * rather than with stored numbers.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/DamAttenuation.h"
#include "document/DataTables.h"
#include "document/KestruneDoc.h"
#include "document/ReferenceNames.h"
#include "pages/PageTable.h"
#include "pages/site_faults/FrmMakeSeismicWave2.h"
#include "pages/site_faults/FrmMakeSeismicWave2Refer.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"
#include "support/FakePageHost.h"
#include "support/GridTextFit.h"
#include "support/KestruneDocTestSupport.h"

using torva::MessageAnswer;
using torva::MessageIcon;
using torva::ToQString;

using doctest_support::MakeFault;
using doctest_support::OddGraphSettings;

namespace {

// The part of the question that follows the reference's name. Tests that match on it accept any
// reference; those that must know which curve is named spell out the name instead.
constexpr char16_t kWarningPart[] = u"を選択済みですがよろしいですか？";

// A coefficient table of one equation and distance type with two periods (ascending, so that the
// store reverses them).
CDamCoefficientSet Table(const std::u16string& equation, int distanceType, double scale)
{
    // Scale sets columns 1 to 4, while the columns from 5 on are the same in every table. With
    // scale 2, column 3 becomes {6.0, 3.0}. Different scales therefore give the equations and
    // distance types different curves, so use of the wrong table shows in the results.
    CDamCoefficientSet set;
    set.m_strEquation = equation;
    set.m_nDistanceType = distanceType;
    set.m_vecColumns[0] = {0.1, 1.0};
    for (int c = 1; c <= 4; ++c)
        set.m_vecColumns[c] = {scale * c, scale * c * 0.5};
    for (int c = 5; c < CDamCoefficientSet::kColumnCount; ++c)
        set.m_vecColumns[c] = {0.3, 0.2};
    return set;
}

// The page is declared last so that it is destroyed first, while the document it was built on
// still exists. Grid rows run through the faults in order: rows 1 and 2 are the segments of 断層A
// (fault 0, segments 0 and 1), and row 3 is the single segment of 断層B (fault 1, segment 0).
class AttenuationPageTest : public ::testing::Test {
protected:
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    CKestruneDoc doc;
    std::unique_ptr<CFrmMakeSeismicWave2> page;

    void SetUp() override
    {
        using E = CKestruneDoc;
        doc.m_vecDamCoef = {Table(E::kHorizontalEquation, 0, 1.0), Table(E::kHorizontalEquation, 1, 2.0),
                            Table(E::kVerticalEquation, 0, 0.5), Table(E::kVerticalEquation, 1, 0.25)};
        doc.m_vecFaults = {MakeFault(u"断層A", 2), MakeFault(u"断層B", 1)};
        doc.m_vecFaults[1].m_strNumber = u"2";
        doc.m_vecFaults[1].m_vecAttenuationColors = {0x00AA00};
        // The two segments get different origins and strikes, so the parameter grid shows which of
        // them it was filled from.
        doc.m_vecFaults[0].m_vecOriginLatitudes = {u"35.5", u"36.25"};
        doc.m_vecFaults[0].m_vecOriginLongitudes = {u"139.5", u"140.12345678"};
        doc.m_vecFaults[0].m_vecStrikes = {u"30", u"45"};
        doc.ClearBaseSpectrumFlags();
        // The document has to be complete at this point, since the page fills its grids from it in
        // the calls below.
        page = std::make_unique<CFrmMakeSeismicWave2>(doc);
        host.AddPage(page.get());
        page->InitForm();
        page->UpdateForm();
        // Cleared after the page is filled, so that a set flag in a test can come only from the
        // test's own action.
        doc.SetModifiedFlag(false);
    }

    CSpread7& Segments() { return *page->m_gridSegments; }
    CSpread7& Equations() { return *page->m_gridEquation; }
    CSpread7& Params() { return *page->m_gridParams; }

    // The shortest-distance curve of the segment becomes the reference.
    void ChooseShortest(int fault, int segment)
    {
        // Writes the flag and the name straight into the document, so the page asks nothing. The
        // two belong together: a Yes to the page's question has to clear both. Fault 0, segment 1
        // gives "(最短距離)(2)断層A"; a fault with one segment has no number, as in "(最短距離)断層B".
        doc.m_vecFaults[fault].m_vecShortestSelected[segment] = true;
        doc.m_strBaseSpectrumName = torva::SegmentSpectrumName(torva::DistanceKind::Shortest, doc.m_vecFaults[fault].m_strName, segment, doc.m_vecFaults[fault].m_nSegmentCount);
    }
    // A click on a check-box cell as the user makes it.
    static void UserCheck(CSpread7& grid, int column, int row, bool on)
    {
        // The grid counts columns and rows from 1, the model from 0: column 10, row 2 is index(1,
        // 9). Going through the model makes the page react as it does to a real change of the
        // cell.
        grid.model()->setData(grid.model()->index(row - 1, column - 1), on ? Qt::Checked : Qt::Unchecked,
                              Qt::CheckStateRole);
    }
    // A finished edit of a cell (a combo choice, or a paste that bypassed the edit's question).
    static void UserEdit(CSpread7& grid, int column, int row, const QString& text)
    {
        grid.model()->setData(grid.model()->index(row - 1, column - 1), text, Qt::EditRole);
    }
    // The spectra a fresh computation gives for the document's state.
    std::vector<CFaultRecord> FreshSpectra()
    {
        CKestruneDoc fresh;
        // Copies just the ProjectState part; the rest of the new document keeps its initial state.
        // The faults arrive with their inputs and are computed again, so comparing whole records
        // finds spectra the page left outdated after a change.
        static_cast<torva::ProjectState&>(fresh) = doc;
        EXPECT_TRUE(CalcDamAttenuationSpectra(fresh));
        return fresh.m_vecFaults;
    }
    QStringList ParamTexts()
    {
        // Row by row, 12 rows of 5 columns, so two lists are equal only if the whole parameter
        // grid is unchanged.
        QStringList texts;
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 5; ++c)
                texts << Params().CellText(c, r);
        return texts;
    }
};

}  // namespace

TEST_F(AttenuationPageTest, PreparationFillsTheGridsAndComputesTheSpectra)
{
    // One row for each segment: 2 of 断層A and 1 of 断層B. Column 1 shows the fault's number, hence
    // "2" in row 3, and a name gets a "(n)" prefix only where the fault has several segments.
    ASSERT_EQ(Segments().GetMaxRows(), 3);
    EXPECT_EQ(Segments().CellText(1, 1), "1");
    EXPECT_EQ(Segments().CellText(1, 3), "2");
    EXPECT_EQ(Segments().CellText(2, 1), ToQString(u"(1)断層A"));
    EXPECT_EQ(Segments().CellText(2, 2), ToQString(u"(2)断層A"));
    EXPECT_EQ(Segments().CellText(2, 3), ToQString(u"断層B"));
    EXPECT_EQ(Segments().CellText(3, 2), "A");
    EXPECT_EQ(Segments().CellText(6, 2), "11.0000");
    EXPECT_EQ(Segments().CellText(7, 3), "20.0000");
    EXPECT_EQ(Segments().CellText(9, 1), "1");
    EXPECT_EQ(Segments().CellText(10, 1), "1");
    // GetBackColor reads the current cell, so column and row have to be set first.
    Segments().SetCol(8);
    Segments().SetRow(3);
    EXPECT_EQ(Segments().GetBackColor(), 0x00AA00u);
    EXPECT_EQ(Equations().CellText(1, 1), ToQString(CKestruneDoc::kHorizontalEquation));
    EXPECT_EQ(Equations().CellText(2, 1), "1");
    EXPECT_EQ(Equations().CellText(2, 2), "0");
    EXPECT_EQ(doc.m_vecFaults, FreshSpectra());
    // The tables were given as 0.1, 1.0; the computed periods follow the reversed, descending
    // order of the store.
    EXPECT_EQ(doc.m_vecFaults[0].m_vecShortestPeriods[0], (std::vector<double>{1.0, 0.1}));

    // Missing distances show as empty cells; mode 1 numbers the rows and shows no intensity.
    doc.m_vecFaults[0].m_vecEquivalentDistances[0] = kNoValue;
    // The change of mode is made in the document, so the grid shows it only after UpdateForm. Row
    // 3 then changes from the fault number "2" to the row number "3".
    doc.m_nFaultMode = 1;
    page->UpdateForm();
    EXPECT_EQ(Segments().CellText(7, 1), "");
    EXPECT_EQ(Segments().CellText(1, 3), "3");
    EXPECT_EQ(Segments().CellText(5, 3), "-");
}

TEST_F(AttenuationPageTest, EquationChoiceWithoutReferenceRecomputes)
{
    // The two check boxes act as one choice: checking row 2 unchecks row 1. No curve is the
    // reference here, so the equation changes without a question.
    UserCheck(Equations(), 2, 2, true);
    EXPECT_EQ(doc.m_strAttenuationEquation, CKestruneDoc::kVerticalEquation);
    EXPECT_EQ(Equations().CellText(2, 1), "0");
    EXPECT_EQ(Equations().CellText(2, 2), "1");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_vecFaults, FreshSpectra());
}

TEST_F(AttenuationPageTest, EquationGuardBranches)
{
    ChooseShortest(1, 0);
    // A copy of the full records, to show that a refused change leaves flags and spectra exactly
    // as they were.
    const std::vector<CFaultRecord> before = doc.m_vecFaults;

    // The current equation cannot be unchecked; nothing is asked.
    UserCheck(Equations(), 2, 1, false);
    EXPECT_EQ(Equations().CellText(2, 1), "1");
    EXPECT_TRUE(ui.Messages().empty());

    // The other one asks; No puts its check back.
    ui.ExpectMessage(MessageAnswer::No, ToQString(u"「(最短距離)断層B」を選択済み"), MessageIcon::Warning);
    UserCheck(Equations(), 2, 2, true);
    EXPECT_EQ(Equations().CellText(2, 2), "0");
    EXPECT_EQ(doc.m_strAttenuationEquation, CKestruneDoc::kHorizontalEquation);
    EXPECT_EQ(doc.m_strBaseSpectrumName, u"(最短距離)断層B");
    EXPECT_EQ(doc.m_vecFaults, before);

    // Yes clears the reference, then takes the equation.
    ui.ExpectMessage(MessageAnswer::Yes, ToQString(kWarningPart));
    // The same check can be made again because No had restored the cell to "0". After Yes both
    // traces of the reference are gone, the name and the segment's flag, and the spectra belong to
    // the new equation.
    UserCheck(Equations(), 2, 2, true);
    EXPECT_EQ(doc.m_strAttenuationEquation, CKestruneDoc::kVerticalEquation);
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
    EXPECT_FALSE(doc.m_vecFaults[1].m_vecShortestSelected[0]);
    EXPECT_EQ(Equations().CellText(2, 1), "0");
    EXPECT_EQ(doc.m_vecFaults, FreshSpectra());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AttenuationPageTest, UseGuardAsksOnlyOnTheReferencesRow)
{
    // The reference is the second segment of 断層A, which is row 2. Row 1 belongs to the same fault,
    // so the guard has to compare the segment as well as the fault.
    ChooseShortest(0, 1);
    UserCheck(Segments(), 10, 1, false);  // the same fault, another segment
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(doc.m_vecFaults[0].m_vecAttenuationUsed[0]);

    ui.ExpectMessage(MessageAnswer::No, ToQString(u"「(最短距離)(2)断層A」"), MessageIcon::Warning);
    UserCheck(Segments(), 10, 2, false);
    EXPECT_EQ(Segments().CellText(10, 2), "1");
    EXPECT_TRUE(doc.m_vecFaults[0].m_vecAttenuationUsed[1]);
    EXPECT_EQ(doc.m_strBaseSpectrumName, u"(最短距離)(2)断層A");

    // Yes lets the uncheck through and drops the reference, because a segment that is no longer
    // used cannot supply it.
    ui.ExpectMessage(MessageAnswer::Yes, ToQString(kWarningPart));
    UserCheck(Segments(), 10, 2, false);
    EXPECT_FALSE(doc.m_vecFaults[0].m_vecAttenuationUsed[1]);
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());

    // Checking asks nothing.
    UserCheck(Segments(), 10, 2, true);
    EXPECT_TRUE(doc.m_vecFaults[0].m_vecAttenuationUsed[1]);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AttenuationPageTest, UseNoneAsksWhileASegmentIsTheReference)
{
    // The reference lies in the second fault while the button acts on every segment. A No
    // therefore has to protect the first fault's flags too, not just the reference's own row.
    ChooseShortest(1, 0);
    ui.ExpectMessage(MessageAnswer::No, ToQString(kWarningPart), MessageIcon::Warning);
    page->m_btnUseNone->click();
    EXPECT_EQ(doc.m_vecFaults[0].m_vecAttenuationUsed, (std::vector<bool>{true, true}));
    EXPECT_EQ(doc.m_strBaseSpectrumName, u"(最短距離)断層B");

    ui.ExpectMessage(MessageAnswer::Yes, ToQString(kWarningPart));
    page->m_btnUseNone->click();
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
    // The expected vector takes its length from the fault, so the loop fits faults with any number
    // of segments.
    for (const CFaultRecord& f : doc.m_vecFaults)
        EXPECT_EQ(f.m_vecAttenuationUsed, std::vector<bool>(f.m_vecAttenuationUsed.size(), false));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Segments().CellText(10, r), "0");

    page->m_btnUseAll->click();  // asks nothing
    EXPECT_TRUE(doc.m_vecFaults[1].m_vecAttenuationUsed[0]);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AttenuationPageTest, TypeChangeGivesTheSpectraOfAFreshComputation)
{
    // Column 3, row 2 is the type of segment 1 of fault 0; the other segment must keep "A".
    UserEdit(Segments(), 3, 2, "C");
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEarthquakeTypes, (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(doc.m_vecFaults, FreshSpectra());
    EXPECT_NE(doc.m_vecFaults[0].m_vecShortestValues[1], doc.m_vecFaults[0].m_vecShortestValues[0]);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AttenuationPageTest, ATypeReachingTheReferenceWithoutTheEditQuestionAsks)
{
    ChooseShortest(0, 1);
    // UserEdit writes the finished value without starting an edit, so the page has to ask when the
    // value arrives. On No the cell must return to "A", or grid and document would differ.
    ui.ExpectMessage(MessageAnswer::No, ToQString(u"「(最短距離)(2)断層A」"), MessageIcon::Warning);
    UserEdit(Segments(), 3, 2, "D");
    EXPECT_EQ(Segments().CellText(3, 2), "A");
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEarthquakeTypes[1], u"A");
    EXPECT_EQ(doc.m_strBaseSpectrumName, u"(最短距離)(2)断層A");

    ui.ExpectMessage(MessageAnswer::Yes, ToQString(kWarningPart));
    UserEdit(Segments(), 3, 2, "D");
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEarthquakeTypes[1], u"D");
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
    EXPECT_EQ(doc.m_vecFaults, FreshSpectra());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AttenuationPageTest, TypeEditQuestion)
{
    // Calls the handler directly. Its arguments are column, row, the mode (1 when an edit starts,
    // 0 when it ends) and whether a change was made.
    ChooseShortest(0, 1);
    page->OnGridEditMode(3, 1, 1, false);  // not the reference's row: no question
    EXPECT_TRUE(ui.Messages().empty());
    ui.ExpectMessage(MessageAnswer::No, ToQString(kWarningPart), MessageIcon::Warning);
    page->OnGridEditMode(3, 2, 1, false);
    EXPECT_EQ(doc.m_strBaseSpectrumName, u"(最短距離)(2)断層A");
    // The question belongs to the start of the edit: Yes clears the reference before a new type
    // has been chosen.
    ui.ExpectMessage(MessageAnswer::Yes, ToQString(kWarningPart));
    page->OnGridEditMode(3, 2, 1, false);
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
    page->OnGridEditMode(3, 2, 0, true);  // the end of an edit asks nothing
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AttenuationPageTest, PasteAndCutAreRefusedInTheGrids)
{
    // Two cells of "0", in the tab-separated form used between grids. Had the paste been accepted,
    // it would have cleared a check.
    QApplication::clipboard()->setText("0\t0\r\n");
    for (CSpread7* grid : {&Segments(), &Equations()}) {
        // A check-box column in each grid, 9 for the segments and 2 for the equations.
        const int column = grid == &Segments() ? 9 : 2;
        // The current cell and the selection are both set, so that the keys have a definite cell
        // to act on.
        grid->setCurrentIndex(grid->model()->index(0, column - 1));
        grid->selectionModel()->select(grid->currentIndex(), QItemSelectionModel::ClearAndSelect);
        const QString before = grid->CellText(column, 1);
        // Both messages are queued before the keys, in the order in which they appear: the paste
        // is refused first, then the cut.
        ui.ExpectMessage(torva::MessageAnswer::Ok, ToQString(u"この表には貼り付けできません。"));
        ui.ExpectMessage(torva::MessageAnswer::Ok, ToQString(u"この表では切り取りできません。"));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(grid->CellText(column, 1), before);
    }
    EXPECT_TRUE(doc.m_vecFaults[0].m_vecAttenuationShown[0]);
}

TEST_F(AttenuationPageTest, ParametersOfTheClickedSegment)
{
    // Row 2 is the second segment, and its origin is shown in degrees, minutes and seconds.
    // Latitude 36.25 gives 36 and 0.25 * 60 = 15 minutes. Longitude 140.12345678 gives 140, then
    // 7.4074 minutes, so 7, and the remaining 0.4074 minutes make about 24.444 seconds.
    page->OnGridClick(2, 2);
    EXPECT_EQ(Params().CellText(3, 2), "36");
    EXPECT_EQ(Params().CellText(4, 2), "15");
    EXPECT_EQ(Params().CellText(3, 3), "140");
    EXPECT_EQ(Params().CellText(4, 3), "7");
    EXPECT_EQ(Params().CellText(5, 3), "24.4440");
    EXPECT_EQ(Params().CellText(3, 6), "45");
    EXPECT_EQ(Params().CellText(2, 11), "6.0");
    EXPECT_EQ(Params().CellText(2, 12), "2.0");
    EXPECT_EQ(Params().CellText(1, 8), ToQString(u"断層長さL(km)"));

    // Clicks in the type, colour and check columns leave the grid as it is.
    const QStringList shown = ParamTexts();
    // The click in column 8 asks for a colour; nullopt stands for a cancelled choice. The clicks
    // go to row 1 while row 2 is shown, so a wrong refill would change the texts.
    ui.ExpectColor(std::nullopt);
    for (int column : {3, 8, 9, 10})
        page->OnGridClick(column, 1);
    EXPECT_EQ(ParamTexts(), shown);
    // Moving to another cell of a listed column shows that segment.
    page->OnGridLeaveCell(2, 2, 6, 1, nullptr);
    EXPECT_EQ(Params().CellText(3, 3), "139");
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AttenuationPageTest, ColourClickChangesTheSegmentsColour)
{
    // Row 3 is the third segment. Each shown segment supplies two curves, so its curves have
    // indexes 4 and 5, and the new colour has to appear there as well as in the document.
    ui.ExpectColor(0x123456);
    page->OnGridClick(8, 3);
    EXPECT_EQ(doc.m_vecFaults[1].m_vecAttenuationColors[0], 0x123456u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(page->GraphCurves()[4].m_crColor, 0x123456u);
    // Reset because the first choice had set it; a cancelled choice must not mark the document as
    // modified.
    doc.SetModifiedFlag(false);
    ui.ExpectColor(std::nullopt);
    page->OnGridClick(8, 3);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(AttenuationPageTest, CurveListAndPlaceholder)
{
    std::vector<CurveData> curves = page->GraphCurves();
    // Three segments with a shortest-distance and an equivalent-distance curve each make 6. The
    // legend puts the segment number before the kind of distance, whereas the reference's name
    // puts it after.
    ASSERT_EQ(curves.size(), 6u);
    EXPECT_EQ(curves[0].m_strLegend, ToQString(u"(1)(最短距離)断層A"));
    EXPECT_EQ(curves[1].m_strLegend, ToQString(u"(1)(等価震源距離)断層A"));
    EXPECT_EQ(curves[1].m_nPenStyle, 2);
    EXPECT_EQ(curves[5].m_nTag, torva::PageId::MakeSeismicWave2);

    // Column 9 decides what is drawn. Hiding one segment removes both of its curves, which leaves
    // 4.
    UserCheck(Segments(), 9, 1, false);
    EXPECT_FALSE(doc.m_vecFaults[0].m_vecAttenuationShown[0]);
    EXPECT_EQ(page->GraphCurves().size(), 4u);

    page->m_btnHideAll->click();
    curves = page->GraphCurves();
    // With everything hidden the list is not empty: one curve with a single point at (0, 1000) and
    // no legend takes the place of the others.
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].m_x, std::vector<double>{0.0});
    EXPECT_EQ(curves[0].m_y, std::vector<double>{1000.0});
    EXPECT_TRUE(curves[0].m_strLegend.isEmpty());
    page->m_btnShowAll->click();
    EXPECT_EQ(page->GraphCurves().size(), 6u);
    EXPECT_EQ(Segments().CellText(9, 1), "1");
}

TEST_F(AttenuationPageTest, ClearFaultGridsOnlyWithoutFaults)
{
    page->OnGridClick(2, 1);
    // Has no effect while the document still holds faults. Once they are cleared, the segment rows
    // and the parameter values go, but the parameter labels and the two equations stay.
    page->ClearFaultGrids();
    EXPECT_EQ(Segments().GetMaxRows(), 3);
    doc.ClearFaultData();
    page->ClearFaultGrids();
    EXPECT_EQ(Segments().GetMaxRows(), 0);
    EXPECT_EQ(Params().CellText(3, 2), "");
    EXPECT_EQ(Params().CellText(2, 11), "");
    EXPECT_EQ(Params().CellText(1, 11), ToQString(u"中心の深さHc(km)"));
    EXPECT_EQ(Equations().GetMaxRows(), 2);
}

TEST_F(AttenuationPageTest, GraphSettingsGoToTheDocument)
{
    GraphSettings s = OddGraphSettings(3);
    page->OnGraphSettingsApply(s);
    EXPECT_EQ(doc.m_recAttenuationSettings.m_graphSettings, s);
    EXPECT_TRUE(doc.IsModified());
    page->OnGraphSettingsReset();
    // Built from the applied settings, so whatever ApplyDefaultAxisSettings leaves alone must
    // survive the reset. The document and the graph must both end up with this result.
    GraphSettings expected = s;
    ApplyDefaultAxisSettings(expected);
    EXPECT_EQ(doc.m_recAttenuationSettings.m_graphSettings, expected);
    EXPECT_EQ(page->m_graph.m_settings, expected);
}

TEST_F(AttenuationPageTest, BackAndContextMenuTargets)
{
    page->m_btnBack->click();
    EXPECT_EQ(host.switches, std::vector<int>{torva::PageId::MakeSeismicWave1});

    // Shown first so that the grids have their laid-out positions when points are mapped to the
    // screen.
    page->show();
    const QPoint onSegments = Segments().mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(page->ContextMenuTarget(onSegments), &Segments());
    EXPECT_TRUE(page->m_bMenuOnSegments);
    EXPECT_EQ(page->ContextMenuTarget(Params().mapToGlobal(QPoint(5, 5))), &Params());
    EXPECT_TRUE(page->m_bMenuOnParams);
    // A point outside both grids gives no target, and the copy that follows must then do nothing.
    // The clipboard is emptied first, since an earlier test may have left text in it.
    EXPECT_EQ(page->ContextMenuTarget(page->mapToGlobal(QPoint(1, 1))), nullptr);
    QApplication::clipboard()->clear();
    page->OnCopyGrid();  // no target: nothing
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(AttenuationPageTest, AContextMenuOverTheSegmentGridReachesThePage)
{
    page->show();
    QWidget* viewport = Segments().viewport();
    const QPoint at(5, 5);
    // A menu that runs its own event loop would hold sendEvent until it is closed. The timer is
    // started beforehand so that it fires inside that loop and closes the popup.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Sent to the grid's viewport, where a real right click lands, and not to the page. The page's
    // flags then show that the event reached it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(page->m_bMenuOnSegments);
    EXPECT_FALSE(page->m_bMenuOnParams);

    // Row 1, column 2, the name. The copy uses the grid remembered from the menu, and trimmed()
    // removes a line end after the copied cell.
    Segments().setCurrentIndex(Segments().model()->index(0, 1));
    Segments().selectionModel()->select(Segments().currentIndex(), QItemSelectionModel::ClearAndSelect);
    page->OnCopyGrid();
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), ToQString(u"(1)断層A"));
}

TEST_F(AttenuationPageTest, OriginInPlaneCoordinates)
{
    // Zone IX has its origin at 36° north and 139°50' east, which is 139.833333 in degrees. The
    // values are in kilometres, so a tolerance of 0.001 is one metre.
    doc.m_strPlaneZone = u"IX (9)";
    doc.m_vecFaults[0].m_vecOriginLatitudes[0] = u"36.0";
    doc.m_vecFaults[0].m_vecOriginLongitudes[0] = u"139.833333";
    page->OnGridClick(1, 1);
    // The origin of zone IX: both coordinates within a metre of 0.
    EXPECT_FALSE(Params().CellText(3, 4).isEmpty());
    EXPECT_NEAR(Params().CellText(3, 4).toDouble(), 0.0, 0.001);
    EXPECT_NEAR(Params().CellText(3, 5).toDouble(), 0.0, 0.001);
    // East of the origin: "X座標" shows the easting (about 15 km), "Y座標" the northing (about 0).
    doc.m_vecFaults[0].m_vecOriginLongitudes[0] = u"140.0";
    // The same row is clicked again because the grid takes the changed longitude from the document
    // on a click. The origin moved by 0.166667 degrees, and at latitude 36 a degree of longitude
    // is about 90.2 km, which gives about 15.0 km.
    page->OnGridClick(1, 1);
    EXPECT_NEAR(Params().CellText(3, 4).toDouble(), 15.0, 0.2);
    EXPECT_NEAR(Params().CellText(3, 5).toDouble(), 0.0, 0.1);
}

TEST_F(AttenuationPageTest, PageTableCreatesThePage)
{
    // The cast gives null for any other class, so the test fails if the page id is tied to a
    // different page.
    std::unique_ptr<CFormPage> created(torva::CreatePage(torva::PageId::MakeSeismicWave2, doc, nullptr));
    EXPECT_NE(dynamic_cast<CFrmMakeSeismicWave2*>(created.get()), nullptr);
}

TEST_F(AttenuationPageTest, PictureOfThePageWithTwoFaults)
{
    // The shipped tables and faults of plausible size, in three colours.
    doc.m_vecDamCoef.clear();
    for (const char* file : {"H20_MinDis_H.csv", "H20_Ehd_H.csv", "H20_MinDis_V.csv", "H20_Ehd_V.csv"}) {
        const std::string path = std::string(TORVA_SOURCE_DIR "/data/DamCoef/") + file;
        CDamCoefficientSet set;
        // Stops the test at a table that cannot be read and reports its path, as the picture would
        // mean little without it.
        ASSERT_TRUE(LoadDamCoefficientCsv(std::u16string(path.begin(), path.end()), set)) << path;
        doc.m_vecDamCoef.push_back(set);
    }
    doc.m_vecFaults[0].m_vecAttenuationColors = {0x3232FF, 0xC08000};
    doc.m_vecFaults[1].m_strMagnitude = u"6.8";
    doc.m_vecFaults[1].m_vecShortestDistances = {35.0};
    doc.m_vecFaults[1].m_vecEquivalentDistances = {42.0};
    // The tables, colours and distances were changed directly in the document, so the page must be
    // refreshed before its picture is taken.
    page->UpdateForm();
    page->OnGridClick(2, 2);
    const QImage image = page->grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(TORVA_BINARY_DIR "/attenuation_page.png")));
    // The graph area is painted: the solid and dotted curves leave coloured pixels in it.
    const QRect area(page->m_graphFrame->geometry());
    // Looks for the colour 断層B got in the fixture, 0x00AA00, which reads the same whether red or
    // blue comes first. Every second pixel in both directions is sampled, and a single exact match
    // is enough.
    int coloured = 0;
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2)
            if (image.pixelColor(x, y) == QColor(0, 0xAA, 0))
                ++coloured;
    EXPECT_GT(coloured, 0);
}

TEST(AttenuationHelpDialog, ShowsTheEquationsPictureAndCloses)
{
    EXPECT_TRUE(torva::HasPicture(CFrmMakeSeismicWave2Refer::kPicture));
    // Needs no fixture, because the dialog is built without a document. Closing by the button must
    // count as Rejected, and the picture can still be grabbed from the hidden dialog.
    CFrmMakeSeismicWave2Refer dialog;
    EXPECT_EQ(dialog.windowTitle(), ToQString(u"距離減衰式について"));
    EXPECT_EQ(dialog.m_btnClose->text(), ToQString(u"閉じる"));
    dialog.show();
    dialog.m_btnClose->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    const QImage image = dialog.grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(TORVA_BINARY_DIR "/attenuation_help.png")));
}

// The segment list with the longest shipped fault name and a longer one: names show whole (the
// longer over further lines), captions fit, no horizontal scrolling, numbers stand right.
// The equation grid and the parameter grid show every row whole without scroll bars, and their
// captions and labels fit their columns.
TEST_F(AttenuationPageTest, EquationAndParameterGridsShowEveryRowWhole)
{
    for (CSpread7* g : {&Equations(), &Params()}) {
        // Names the grid in a failure message, since both run through the same checks.
        SCOPED_TRACE(g == &Params() ? "parameters" : "equations");
        EXPECT_TRUE(gridfit::RowsFitHeight(*g));
        EXPECT_TRUE(gridfit::ColumnsFitWidth(*g, false));
    }
    for (int c = 1; c <= 2; ++c) {
        EXPECT_TRUE(gridfit::CaptionFits(Equations(), c)) << c;
        for (int r = 1; r <= 2; ++r)
            if (c == 1) {
                EXPECT_TRUE(gridfit::CellFits(Equations(), c, r)) << r;
            }
    }
    for (int r = 1; r <= 12; ++r)
        EXPECT_TRUE(gridfit::CellFits(Params(), 1, r)) << r;
    for (int r = 2; r <= 6; ++r)
        EXPECT_TRUE(gridfit::CellFits(Params(), 2, r)) << r;
}

TEST_F(AttenuationPageTest, LongFaultNamesShowWhole)
{
    // Changed in the document and not in the cells, so UpdateForm has to bring the names into the
    // grid and make room for them.
    doc.m_vecFaults[0].m_strName = u"試験用断層帯02（試験用・設計には使用不可）";
    doc.m_vecFaults[1].m_strName =
        u"とても長い名前の試験用断層帯（北部区間・南部区間・中部区間の連動を考えた場合、試験用・設計には使用不可）";
    page->UpdateForm();
    const CSpread7& grid = Segments();
    ASSERT_EQ(grid.GetMaxRows(), 3);
    EXPECT_TRUE(gridfit::ColumnsFitWidth(grid, true));
    for (int c = 1; c <= grid.GetMaxCols(); ++c)
        EXPECT_TRUE(gridfit::CaptionFits(grid, c)) << c;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(grid.CellText(2, r).contains(u"試験用断層帯")) << r;
        EXPECT_TRUE(gridfit::WrappedCellFits(grid, 2, r)) << r;
        for (int c : {1, 4, 5, 6, 7})
            EXPECT_EQ(grid.model()->index(r - 1, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                          Qt::AlignHorizontal_Mask,
                      Qt::AlignRight)
                << r << " " << c;
    }
    EXPECT_TRUE(gridfit::CellFits(grid, 2, 1));  // the shipped name fits one line
}

// The fault-data page: preparation, grids, the reference guard, distance edits and the retrieval
// against a J-SHIS server of our own on 127.0.0.1.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/Types.h"
#include "geodata/FaultRows.h"
#include "support/JshisServerTest.h"
#include "pages/geodata/TileStore.h"
#include "geodata/PlaneRect.h"
#include "pages/site_faults/FrmMakeSeismicWave1.h"
#include "pages/site_faults/FrmMakeSeismicWave2.h"
#include "document/ProjectFile.h"
#include "shell/AppSettings.h"
#include "shell/ExpEdit.h"
#include "shell/OnlineState.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "shell/Spread7.h"
#include "support/FakePageHost.h"
#include "support/FaultBuilder.h"
#include "support/GridTextFit.h"

using nlohmann::json;
using torva::MessageAnswer;
using torva::MessageIcon;
using torva::test::Reply;

namespace {

// A fault with n segments whose Xeq are 10, 11, ... and R 5, 6, ...; outline squares north-east of
// the default site.
CFaultRecord Fault(const std::u16string& name, int n, const std::u16string& rank = u"1")
{
    using F = CFaultRecord;
    // Text sets a value of the whole fault, Same repeats one value for each segment, and Each
    // computes it from the segment index, which starts at 0. With n = 3 the shortest distances are
    // 5, 6, 7 and the equivalent ones 10, 11, 12. With n = 0 the fault has a name but no segment,
    // hence no grid row.
    return testsupport::FaultBuilder(name, n)
        .Text(&F::m_strNumber, rank)
        .Text(&F::m_strCode, u"C" + name)
        .Text(&F::m_strMagnitude, u"7.2")
        .Text(&F::m_strExceedance5Minus, u"1.2")
        .Text(&F::m_strExceedance5Plus, u"0.5")
        .Text(&F::m_strExceedance6Minus, u"-")
        .Text(&F::m_strExceedance6Plus, u"0.1")
        .Text(&F::m_strRecurrenceInterval, u"3000")
        .Text(&F::m_strLatestActivity, u"1500")
        .Text(&F::m_strProbability30Years, u"-")
        .Text(&F::m_strProbability50Years, u"0.02")
        .Same(&F::m_vecOriginLongitudes, std::u16string(u"137.6"))
        .Same(&F::m_vecOriginLatitudes, std::u16string(u"38.3"))
        .Each(&F::m_vecShortestDistances, [](int j) { return 5.0 + j; })
        .Each(&F::m_vecEquivalentDistances, [](int j) { return 10.0 + j; })
        .Corners([](int j, int c) {
            // Each segment is shifted by 0.1 degrees of longitude and 0.05 of latitude from the
            // one before. Corners 0 and 1 lie at depth 2, corners 2 and 3 at depth 12 and a
            // further 0.04 degrees north. For j = 1, c = 2 the corner is 137.78, 38.41 at depth
            // 12.
            const double lon = 137.6 + 0.1 * j, lat = 38.3 + 0.05 * j;
            const double lons[4] = {lon, lon + 0.08, lon + 0.08, lon};
            const double lats[4] = {lat, lat + 0.02, lat + 0.02, lat};
            return testsupport::FaultBuilder::CornerPoint{lons[c], lats[c] + (c >= 2 ? 0.04 : 0.0),
                                                          c >= 2 ? 12.0 : 2.0};
        })
        .Build();
}

// Builds the geometry answer for one fault: geom_num and the number of polygon features agree, one
// per segment. The numbers in the properties are sent as strings, those in the coordinates as
// numbers.
std::string GeometryAnswer(int segments)
{
    // Segments are shifted so that their outlines do not coincide on the map. The fifth point of
    // each ring repeats the first, as GeoJSON asks of a closed polygon.
    json features = json::array();
    for (int k = 0; k < segments; ++k) {
        const double lon = 137.55 + 0.12 * k, lat = 38.35 + 0.06 * k;
        // Dipping planes: the bottom edge lies south-east of the top edge.
        json ring = json::array({{lon, lat, 2.0}, {lon + 0.1, lat + 0.05, 2.0}, {lon + 0.13, lat, 12.0},
                                 {lon + 0.03, lat - 0.05, 12.0}, {lon, lat, 2.0}});
        features.push_back({{"type", "Feature"},
                            {"properties",
                             {{"lon", std::to_string(lon)}, {"lat", std::to_string(lat)}, {"dep", "2.0"},
                              {"len", "10.0"}, {"wid", "10.0"}, {"str", "60.0"}, {"dip", "45.0"}}},
                            {"geometry", {{"type", "Polygon"}, {"coordinates", json::array({ring})}}}});
    }
    return json{{"status", "Success"},
                {"seisact_model",
                 {{"geom_num", segments}, {"avract", "3000"}, {"newact", "1500"}, {"t30p", "-"}, {"t50p", "0.02"},
                  {"magu", "7.0"}}},
                {"features", features}}
        .dump();
}

// Builds a ranking answer with two faults. Their codes F001 and F002 decide which geometry
// addresses are asked for next, so they must match the paths the tests serve.
std::string SearchAnswer()
{
    // Probabilities arrive as fractions in strings, with "-" for no value. The grid shows per
    // cent: 0.0123 becomes 1.2.
    auto fault = [](const char* rank, const char* code, const char* name) {
        return json{{"rank", rank},         {"ltecode", code}, {"ltename", name}, {"eqgroup", "A"},
                    {"magnitude", "-7.2"},  {"ijma", "5.5"},   {"i45_ps", "0.0123"}, {"i50_ps", "0.01"},
                    {"i55_ps", "-"},        {"i60_ps", "0.001"}};
    };
    return json{{"status", "Success"},
                {"Fault", {fault("1", "F001", "試験断層帯"), fault("2", "F002", "第二試験断層")}}}
        .dump();
}

// The column comes first and both numbers count from 1, unlike Qt's own row-first, zero-based
// calls used elsewhere in these tests.
QString Cell(CSpread7* g, int c, int r) { return g->CellText(c, r); }

// Red pixels (of the fault outlines) in the map area of a picture of the page, on every second line.
int OutlinePixels(const QImage& image, const QRect& map)
{
    // The threshold also takes reds blended with a bright map beneath. As one pixel in four is
    // looked at, the count is about a quarter of the real one; tests should compare it with a
    // small bound or with zero, not with an exact number.
    int red = 0;
    for (int y = map.top(); y < map.bottom(); y += 2)
        for (int x = map.left(); x < map.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 190 && c.blue() < 190;
        }
    return red;
}

// Joins the page, a fake host and scripted message answers to the local server of the base class.
// The page is the last member, so it is destroyed before the document it works on.
class FaultPage : public torva::test::JshisServerTest {
protected:
    void SetUp() override
    {
        JshisServerTest::SetUp();
        torva::SetMessageSink({});
        torva::InstallLibraryHooks();  // the worker's messages go to the scripted services
        // A zone the conversion knows. With an unknown one, such as XX (20), a retrieval is
        // refused before it starts.
        doc.m_strPlaneZone = u"VII (7)";
        page.InitForm();
        host.AddPage(&page);
    }
    void TearDown() override
    {
        // Checked for every test of the fixture: an expected message that never came fails the
        // test even if its body does not ask.
        EXPECT_TRUE(ui.AllConsumed());
        JshisServerTest::TearDown();
        torva::InstallLibraryHooks();
    }
    // Puts mode and faults straight into the document, past the radio buttons, and lets the page
    // follow. The modified flag is cleared last because the tests go on to check whether their own
    // action sets it.
    void Show(int mode, std::vector<CFaultRecord> faults)
    {
        doc.m_nFaultMode = mode;
        doc.m_vecFaults = std::move(faults);
        page.RefreshFaultGrids();
        page.UpdateForm();
        doc.SetModifiedFlag(false);
    }
    // Types into the distance cell as the user does: edit mode begins, the text changes.
    void TypeDistance(CSpread7* grid, int row, const QString& text)
    {
        // The order matters: the guard for the reference spectrum acts when edit mode begins, the
        // check and storing of the value when the cell has changed. Column 5 holds the equivalent
        // distance.
        emit grid->EditModeChanged(5, row, 1, false);
        grid->SetCellText(5, row, text);
        emit grid->CellChanged(5, row);
    }

    torva::test::TempSettings settings;
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    CKestruneDoc doc;
    // A map without tile server: nothing is fetched.
    CFrmMakeSeismicWave1 page{doc, nullptr,
                              std::make_unique<CMapTileView>(std::make_unique<CTileStore>(u"", "", torva::TileFetchLimits{}))};
};

TEST_F(FaultPage, PreparationShowsTheSiteAndMarksTheDocument)
{
    doc.m_strPlaneZone = u"XX (20)";
    // Cleared first, so that the flag seen below comes from PrepareForSwitch.
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(page.PrepareForSwitch());
    EXPECT_TRUE(doc.IsModified());
    // Row 1 is the latitude and row 2 the longitude, split into degrees, minutes and seconds: 38,
    // 15, 20.6600 gives 38 + 15/60 + 20.66/3600 = about 38.25574 degrees.
    EXPECT_EQ(Cell(page.SiteGrid(), 1, 1), "38");
    EXPECT_EQ(Cell(page.SiteGrid(), 3, 1), "20.6600");
    EXPECT_EQ(Cell(page.SiteGrid(), 2, 2), "46");
    EXPECT_NEAR(page.SiteLat(), 38.0 + 15.0 / 60 + 20.66 / 3600, 1e-12);
    // An unknown zone converts in zone 1; "X座標" is the easting.
    double x = 0, y = 0;
    ASSERT_TRUE(LatLonToPlaneRect(x, y, 1, page.SiteLat(), page.SiteLon()));
    // The conversion returns the northing in x and the easting in y, so the first row is compared
    // with y. The grid shows a thousandth of the converted value, with four decimals.
    EXPECT_EQ(Cell(page.PlaneGrid(), 1, 1), QString::number(y / 1000.0, 'f', 4));
    EXPECT_EQ(Cell(page.PlaneGrid(), 1, 2), QString::number(x / 1000.0, 'f', 4));
    EXPECT_EQ(page.SearchRangeEdit()->text(), "50.000");
    EXPECT_TRUE(page.RankingRadio()->isChecked());
    EXPECT_FALSE(page.RankingGrid()->isHidden());
    EXPECT_TRUE(page.RangeGrid()->isHidden());

    // UpdateForm takes the new state over from the host, so it has to be called after the flag
    // changes.
    host.online = false;
    page.UpdateForm();
    EXPECT_FALSE(page.FetchButton()->isEnabled());
    EXPECT_FALSE(page.OfflineText()->isHidden());
    host.online = true;
    page.UpdateForm();
    EXPECT_TRUE(page.FetchButton()->isEnabled());
    EXPECT_TRUE(page.OfflineText()->isHidden());
    EXPECT_TRUE(page.Attribution()->text().contains(torva::SettingTileTerms()));
}

TEST_F(FaultPage, ASiteOnTheZoneOriginShowsZeroWithoutASign)
{
    // The origin of zone VII: 36°N, 137°10'E; the conversion gives a hair below zero there.
    doc.m_strPlaneZone = u"VII (7)";
    // The longitude is exactly that of the origin and the latitude five minutes north of it, so
    // the easting is zero and the northing 9.2457.
    doc.m_dLatDeg = 36; doc.m_dLatMin = 5; doc.m_dLatSec = 0;
    doc.m_dLonDeg = 137; doc.m_dLonMin = 10; doc.m_dLonSec = 0;
    EXPECT_TRUE(page.PrepareForSwitch());
    EXPECT_EQ(Cell(page.PlaneGrid(), 1, 1), "0.0000");
    EXPECT_EQ(Cell(page.PlaneGrid(), 1, 2), "9.2457");
    // Just west of the origin the sign stays.
    doc.m_dLonSec = -0.01;
    EXPECT_TRUE(page.PrepareForSwitch());
    // A hundredth of a second of longitude is about 0.25 m here, or -0.00025 in the grid's unit.
    // The last decimal hangs on rounding, so just the sign and the zeros are compared.
    EXPECT_TRUE(Cell(page.PlaneGrid(), 1, 1).startsWith("-0.000"));
}

TEST_F(FaultPage, GridFillJoinsTheCellsOfMultiSegmentFaults)
{
    // Three, no and one segments give 3 + 0 + 1 = 4 rows. The fault without segments takes neither
    // a row nor a number.
    Show(1, {Fault(u"甲", 3), Fault(u"乙", 0), Fault(u"丙", 1)});
    CSpread7* g = page.RangeGrid();
    ASSERT_EQ(g->GetMaxRows(), 4);
    EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 0);
    EXPECT_EQ(Cell(g, 1, 1), "1");
    EXPECT_EQ(Cell(g, 1, 4), "4");  // a rebuild numbers by the fault's first row
    // The name is written into each row of the fault, also into those a join covers.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Cell(g, 2, r), QString::fromUtf8("甲"));
    EXPECT_EQ(Cell(g, 2, 4), QString::fromUtf8("丙"));
    EXPECT_EQ(Cell(g, 4, 2), "6.0000");
    EXPECT_EQ(Cell(g, 5, 3), "12.0000");
    // The range grid turns the probabilities into numbers with five decimals, whereas the ranking
    // grid further down keeps "-" as text.
    EXPECT_EQ(Cell(g, 8, 1), "0.00000");  // "-" read as a number
    EXPECT_EQ(Cell(g, 9, 1), "0.02000");
    EXPECT_EQ(Cell(g, 6, 1), "3000");
    // rowSpan is Qt's own call, row first and from zero: (0, 2) is row 1, column 3 in the grid's
    // counting.
    EXPECT_EQ(g->rowSpan(0, 0), 3);
    EXPECT_EQ(g->rowSpan(0, 2), 3);  // magnitude
    EXPECT_EQ(g->rowSpan(0, 3), 1);  // distances never
    EXPECT_EQ(g->rowSpan(0, 4), 1);
    EXPECT_EQ(g->rowSpan(3, 0), 1);  // the next fault's row is its own

    Show(1, {Fault(u"丁", 1), Fault(u"戊", 1)});
    EXPECT_EQ(g->GetMaxRows(), 2);
    EXPECT_EQ(g->rowSpan(0, 0), 1);  // the old joins are gone
    EXPECT_EQ(Cell(g, 1, 2), "2");

    Show(0, {Fault(u"甲", 2, u"7")});
    EXPECT_EQ(g->GetMaxRows(), 0);  // the other mode's grid is emptied
    // In ranking mode the first column shows the rank stored with the fault, not a row number.
    EXPECT_EQ(Cell(page.RankingGrid(), 1, 1), "7");
    EXPECT_EQ(Cell(page.RankingGrid(), 6, 1), "1.2");
    EXPECT_EQ(Cell(page.RankingGrid(), 8, 1), "-");

    Show(0, {});
    EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 0);
}

TEST_F(FaultPage, ModeSwitchKeepsTheFaultsAndShowsOnlyItsOwnGrid)
{
    Show(0, {Fault(u"甲", 2)});
    // The click changes the mode in the document and empties the view, but the faults stay. The
    // new grid must not show them, as they were listed in the other mode; a click back fills the
    // ranking grid with both segments again.
    page.RangeRadio()->click();
    EXPECT_EQ(doc.m_nFaultMode, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(page.RankingGrid()->isHidden());
    EXPECT_EQ(page.RangeGrid()->GetMaxRows(), 0);
    EXPECT_EQ(doc.GetFaultCount(), 1);
    // A change event from the hidden grid writes nothing.
    page.RankingGrid()->SetCellText(5, 1, "99.0");
    emit page.RankingGrid()->CellChanged(5, 1);
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances[0], 10.0);
    page.RankingRadio()->click();
    EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 2);
}

TEST_F(FaultPage, OpenOfADocumentOfTheOtherModeThenASwitch)
{
    // Gives the page a ranking list first, so that it has something stale to drop when the
    // document changes beneath it.
    Show(0, {Fault(u"甲", 1), Fault(u"乙", 1)});
    // Open: the application refreshes the grids from the document read, then shows the page.
    doc.m_nFaultMode = 1;
    doc.m_vecFaults = {Fault(u"丙", 3)};
    // The page must take over both the mode and the mode the list belongs to. If it still took the
    // list for a ranking one, the switch below would fill the ranking grid with three rows of a
    // range search.
    page.RefreshFromDocument();
    page.UpdateForm();
    EXPECT_TRUE(page.RangeRadio()->isChecked());
    EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 0);
    EXPECT_EQ(page.RangeGrid()->GetMaxRows(), 3);
    page.RankingRadio()->click();
    EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 0);  // no foreign list
    page.RangeRadio()->click();
    // Row 3 is the third segment of the only fault, so index 2 changes and the other two distances
    // stay as they were.
    TypeDistance(page.RangeGrid(), 3, "20.5");
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances, (std::vector<double>{10.0, 11.0, 20.5}));
}

TEST_F(FaultPage, DistanceEditsHandleOnlyTheChangedCell)
{
    std::vector<CFaultRecord> faults{Fault(u"甲", 2), Fault(u"乙", 1)};
    // A missing value shows as an empty cell. A handler that read the whole column again on each
    // edit would stumble over this cell when row 2 changes.
    faults[0].m_vecEquivalentDistances[0] = kNoValue;  // a missing neighbour
    Show(0, faults);
    CSpread7* g = page.RankingGrid();
    EXPECT_EQ(Cell(g, 5, 1), "");

    // The message comes up inside TypeDistance, so its answer must be scripted before the call.
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("0.01より小さい値は入力できません。"), MessageIcon::Warning);
    TypeDistance(g, 2, "0.005");
    EXPECT_EQ(Cell(g, 5, 2), "11.0000");  // the stored value comes back
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances[1], 11.0);

    // The limit itself is accepted; only values below 0.01 are refused.
    TypeDistance(g, 2, "0.01");
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances[1], 0.01);
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances[0], kNoValue);  // left untouched
    EXPECT_TRUE(doc.IsModified());

    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("0.01より小さい値は入力できません。"));
    // Empty text is refused like a value that is too small. Row 3 is the first segment of the
    // second fault, since the first fault takes rows 1 and 2.
    TypeDistance(g, 3, "");
    EXPECT_EQ(Cell(g, 5, 3), "10.0000");
    EXPECT_EQ(doc.m_vecFaults[1].m_vecEquivalentDistances[0], 10.0);

    TypeDistance(g, 3, "42");
    EXPECT_EQ(doc.m_vecFaults[1].m_vecEquivalentDistances[0], 42.0);
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances[0], kNoValue);
}

// The guard asks exactly when the edited row's segment is the reference, also with two faults of
// one name.
TEST_F(FaultPage, GuardMapsTheRowToItsFaultAndSegment)
{
    // markedFault and markedSegment count from 0, with -1 for no mark at all; editedRow is a grid
    // row and counts from 1. The flag equivalent picks which of the two curves of the segment
    // carries the mark.
    struct Case {
        int markedFault, markedSegment;
        bool equivalent;
        int editedRow;
        bool asks;
    };
    // The first fault has two segments and the second one, so rows 1, 2, 3 stand for fault 0
    // segment 0, fault 0 segment 1 and fault 1 segment 0. The first case shows that a mark on the
    // shortest-distance curve also guards the equivalent distance being edited.
    const Case cases[] = {
        {0, 1, false, 2, true},   // second segment's shortest-distance curve: its row asks
        {0, 1, false, 1, false},  // the first row does not
        {1, 0, true, 3, true},    // the second fault of the same name
        {1, 0, true, 1, false},
        {0, 0, true, 3, false},
        {-1, 0, false, 1, false},  // nothing marked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editedRow);
        std::vector<CFaultRecord> faults{Fault(u"同名", 2), Fault(u"同名", 1)};
        if (c.markedFault >= 0) {
            auto& marks = c.equivalent ? faults[static_cast<std::size_t>(c.markedFault)].m_vecEquivalentSelected
                                       : faults[static_cast<std::size_t>(c.markedFault)].m_vecShortestSelected;
            marks[static_cast<std::size_t>(c.markedSegment)] = true;
            // The same name is set wherever the mark lies, and both faults share it. The expected
            // answers differ from case to case, so the guard must go by the marks, not by the
            // name.
            doc.m_strBaseSpectrumName = u"(最短距離)(2)同名";
        }
        Show(0, faults);
        if (c.asks)
            ui.ExpectMessage(MessageAnswer::No, {}, MessageIcon::Warning);
        emit page.RankingGrid()->EditModeChanged(5, c.editedRow, 1, false);
        EXPECT_TRUE(ui.AllConsumed());
        // Beginning an edit that needs no question marks the document at once. After No the
        // document stays unmarked and the reference stays in force, so the next attempt asks
        // again.
        EXPECT_EQ(doc.IsModified(), !c.asks);
        if (c.asks) {
            ui.ExpectMessage(MessageAnswer::Yes, {}, MessageIcon::Warning);
            emit page.RankingGrid()->EditModeChanged(5, c.editedRow, 1, false);
            // Yes gives up the reference altogether: the name is emptied and the segment's mark is
            // removed. Leaving either behind would make the two disagree.
            EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
            EXPECT_FALSE(torva::FindReferencedSegments(doc).found);
        }
    }
}

TEST_F(FaultPage, PasteAndCutAreRefusedInTheFaultGrids)
{
    Show(0, {Fault(u"甲", 1)});
    CSpread7* g = page.RankingGrid();
    g->SetActiveCell(5, 1);
    // The value lies below the limit of 0.01, so a paste that got through would show either as a
    // changed cell or as a message nobody scripted.
    QApplication::clipboard()->setText("0.001");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(g, &paste);
    QKeyEvent cut(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(g, &cut);
    EXPECT_EQ(Cell(g, 5, 1), "10.0000");
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances[0], 10.0);
}

TEST_F(FaultPage, SearchRangeIsStoredAndAnEmptyOneRefused)
{
    Show(1, {});
    page.SearchRangeEdit()->setText("12.5");
    // The range goes into the document when the edit loses the focus. The signal is sent by hand
    // because no real focus change takes place here.
    emit page.SearchRangeEdit()->KillFocus();
    EXPECT_EQ(doc.m_dSearchRange, 12.5);
    EXPECT_EQ(page.GetSearchRange(), 12.5);
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("入力エラーです。"), MessageIcon::Warning);
    // m_strSaved is the text the edit falls back to when its content is refused. It is set by
    // hand, as the edit was not entered by the user.
    page.SearchRangeEdit()->m_strSaved = "12.500";
    page.SearchRangeEdit()->setText("");
    // GetSearchRange reads the edit as it stands, so the empty text must be checked before
    // KillFocus puts the saved one back.
    EXPECT_EQ(page.GetSearchRange(), kNoValue);
    emit page.SearchRangeEdit()->KillFocus();
    EXPECT_EQ(page.SearchRangeEdit()->text(), "12.500");
    EXPECT_EQ(doc.m_dSearchRange, 12.5);
}

TEST_F(FaultPage, ButtonsSwitchAskTheHostAndHelp)
{
    page.OnBnClickedCalcAttenuation();
    EXPECT_EQ(host.switches, std::vector<int>{torva::PageId::MakeSeismicWave2});
    page.OnBnClickedFaultApiSettings();
    EXPECT_EQ(host.calls, std::vector<std::string>{"OnSettingFaultApi"});
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("断層情報から加速度応答スペクトルを作成します。"),
                     MessageIcon::Information);
    page.OnBnClickedHelpAttenuation();
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("現場位置に影響が大きい断層のランキング"),
                     MessageIcon::Information);
    page.OnBnClickedHelpRanking();
}

TEST_F(FaultPage, MapWheelKeepsTheZoomWithinItsRange)
{
    // One wheel step is 120, Qt's unit for a notch. A notch first changes the scale between two
    // zooms (from 1.0 to 0.9 outwards), so a single one need not change the zoom; twenty are
    // enough to run into the end of the range at 16 or 4.
    doc.m_nMapZoom = 15;
    Show(0, {});
    for (int i = 0; i < 20; ++i)
        page.OnMapWheel(120);
    EXPECT_EQ(doc.m_nMapZoom, 16);  // a zoom of 17 is not taken
    EXPECT_TRUE(doc.IsModified());
    doc.m_nMapZoom = 5;
    for (int i = 0; i < 20; ++i)
        page.OnMapWheel(-120);
    EXPECT_EQ(doc.m_nMapZoom, 4);
}

// A zoom or scale from a file outside what the map keeps is drawn within its limits, and the wheel
// works from there.
TEST_F(FaultPage, MapZoomFromAFileIsKeptWithinTheRange)
{
    // The stored values are what a project file might hold, the drawn ones what the map should use
    // instead.
    struct Case {
        int storedZoom;
        double storedScale;
        int drawnZoom;
        double drawnScale;
    };
    // Zooms are held to 4 to 16. A scale that is not a number becomes 1.0 and one that is too
    // large becomes 1.5, each without touching a valid zoom beside it.
    for (const Case& c : {Case{18, 1.0, 16, 1.0}, Case{17, 1.0, 16, 1.0}, Case{0, 1.0, 4, 1.0},
                          Case{10, std::nan(""), 10, 1.0}, Case{10, 9.0, 10, 1.5}}) {
        SCOPED_TRACE(c.storedZoom);
        doc.m_nMapZoom = c.storedZoom;
        doc.m_dMapScale = c.storedScale;
        Show(0, {});
        EXPECT_EQ(page.Map().m_nZoom, c.drawnZoom);
        EXPECT_EQ(page.Map().m_dScale, c.drawnScale);
        // Painting must not bring the stored zoom back, so the map is drawn once and its zoom
        // checked again.
        QImage image(200, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        page.PaintMap(painter, image.rect());
        EXPECT_EQ(page.Map().m_nZoom, c.drawnZoom);
    }
    doc.m_nMapZoom = 18;
    doc.m_dMapScale = 1.0;
    Show(0, {});
    // The step starts from the drawn 16 at scale 1.0 and gives 16 at 0.9. Counted from the stored
    // 18, one notch would not have reached the range at all. The wheel also writes the corrected
    // zoom into the document, which is why it is then modified.
    page.OnMapWheel(-120);  // out from the drawn 16
    EXPECT_EQ(doc.m_nMapZoom, 16);
    EXPECT_DOUBLE_EQ(doc.m_dMapScale, 0.9);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FaultPage, CopyFollowsTheFocus)
{
    Show(0, {Fault(u"甲", 1)});
    page.show();
    QApplication::clipboard()->setText("unchanged");
    // The focus is in an edit and not in a grid, so the copy command has no grid to take cells
    // from and must leave the clipboard alone.
    page.SearchRangeEdit()->setFocus();
    page.OnCopyGrid();
    EXPECT_EQ(QApplication::clipboard()->text(), "unchanged");
    page.hide();
}

// ---- the retrieval through the page, against the server of the test ----

class FaultPageRetrieval : public FaultPage {
protected:
    // Two steps are served: the search lists F001 and F002, then each code leads to its own
    // geometry. With three segments and one, a ranking retrieval ends in two faults and four grid
    // rows.
    void ServeRanking()
    {
        m_server.Set("/map/api/fltsearch", Reply{200, SearchAnswer()});
        m_server.Set("/map/api/pshm/Y2021/AVR/F001/fltinfo.geojson", Reply{200, GeometryAnswer(3)});
        m_server.Set("/map/api/pshm/Y2021/AVR/F002/fltinfo.geojson", Reply{200, GeometryAnswer(1)});
    }
    // A fault-table row of code A about 11 km north of the site.
    static CFaultTableRow RowNorthOfSite(const std::u16string& name)
    {
        CFaultTableRow row;
        row.m_strCode = u"A";
        row.m_strName = name;
        // The last 0.1 degrees are the distance of about 11 km. A search range of 5 misses this
        // row and one of 20 finds it.
        row.m_dRefLatitude = 38.0 + 15.0 / 60 + 20.66 / 3600 + 0.1;
        row.m_dRefLongitude = 137.0 + 46.0 / 60 + 37.0 / 3600;
        return row;
    }
    // Clicks the fetch button; the progress dialog must be gone afterwards.
    long Fetch()
    {
        // The call returns when the retrieval has ended, so callers can check document and grids
        // right after it. The result is the time taken in milliseconds, measured with a clock that
        // changes of the system time do not affect.
        const auto start = std::chrono::steady_clock::now();
        page.OnBnClickedGetFaultData();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(page.IsFetching());
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
    }
};

TEST_F(FaultPageRetrieval, RankingFillsTheDocumentTheGridAndTheMap)
{
    ServeRanking();
    // This zoom and scale bring the outlines of the served faults into the map around the site,
    // which the pixel count at the end needs.
    doc.m_nMapZoom = 10;
    doc.m_dMapScale = 1.0;
    // An older fault is put in first, so the count of two below shows that a retrieval replaces
    // the list and does not add to it.
    Show(0, {Fault(u"古い断層", 1)});
    Fetch();
    ASSERT_EQ(doc.GetFaultCount(), 2);
    EXPECT_TRUE(doc.IsModified());
    CSpread7* g = page.RankingGrid();
    ASSERT_EQ(g->GetMaxRows(), 4);
    EXPECT_EQ(Cell(g, 1, 1), "1");
    EXPECT_EQ(Cell(g, 2, 1), QString::fromUtf8("試験断層帯"));
    EXPECT_EQ(Cell(g, 3, 1), "7.85");
    // The fraction 0.0123 of the answer as per cent, cut to one decimal. The "-" two columns on is
    // passed through as text.
    EXPECT_EQ(Cell(g, 6, 1), "1.2");
    EXPECT_EQ(Cell(g, 8, 1), "-");
    EXPECT_EQ(g->rowSpan(0, 0), 3);
    EXPECT_FALSE(Cell(g, 5, 3).isEmpty());
    // The attenuation curves are computed with the retrieval, one for each of the three segments.
    EXPECT_EQ(doc.m_vecFaults[0].m_vecShortestPeriods.size(), 3u);

    page.resize(CFormPage::kPageWidth, CFormPage::kPageHeight);
    page.show();
    const QImage image = torva::test::GrabAndSave(page, "fault_page_retrieved.png");
    page.hide();
    EXPECT_GT(OutlinePixels(image, page.MapFrame()->geometry()), 20);  // the outlines in red over the map
}

TEST_F(FaultPageRetrieval, RangeNumbersByFaultAfterARetrievalAndByRowAfterARebuild)
{
    m_server.Set("/map/api/pshm/Y2021/AVR/A/fltinfo.geojson", Reply{200, GeometryAnswer(3)});
    m_server.Set("/map/api/pshm/Y2021/AVR/B/fltinfo.geojson", Reply{200, GeometryAnswer(1)});
    // Range mode picks its faults from the document's own table by distance from the site, so no
    // search answer is served, just the geometries. A lies on the site and B about 1 km north of
    // it, which puts both within the range.
    const double lat = 38.0 + 15.0 / 60 + 20.66 / 3600, lon = 137.0 + 46.0 / 60 + 37.0 / 3600;
    for (const char16_t* code : {u"A", u"B"}) {
        CFaultTableRow row;
        row.m_strCode = code;
        row.m_strName = code;
        row.m_dRefLatitude = lat + (code[0] == u'B' ? 0.01 : 0.0);
        row.m_dRefLongitude = lon;
        doc.m_vecFaultTable.push_back(row);
    }
    Show(1, {});
    Fetch();
    CSpread7* g = page.RangeGrid();
    ASSERT_EQ(g->GetMaxRows(), 4);
    // A takes rows 1 to 3 and B row 4. After the retrieval B is numbered 2, as the second fault;
    // after RefreshFaultGrids it is numbered 4, as its first row.
    EXPECT_EQ(Cell(g, 1, 1), "1");
    EXPECT_EQ(Cell(g, 1, 4), "2");
    page.RefreshFaultGrids();
    EXPECT_EQ(Cell(g, 1, 4), "4");
}

TEST_F(FaultPageRetrieval, ZoneRefusalKeepsThePreviousFaultsAndTheirGrid)
{
    ServeRanking();
    Show(0, {Fault(u"古い断層", 2)});
    // The zone is spoilt after Show, so the old fault is already in the grid. It is checked before
    // any request goes out, hence the empty list of targets at the end.
    doc.m_strPlaneZone = u"XX (20)";
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("平面直角座標系番号の指定が間違っています。"),
                     MessageIcon::Error);
    Fetch();
    EXPECT_EQ(doc.GetFaultCount(), 1);
    EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 2);  // the grid shows what the document kept
    EXPECT_TRUE(m_server.Targets().empty());
}

// The failure matrix: each ends within its limits, the dialog closes, the user is told what failed,
// and the project stays exactly as it was: its fault with the segment chosen as reference spectrum,
// the reference itself, the adopted seed and its adjustment.
TEST_F(FaultPageRetrieval, FailedRetrievalLeavesTheProjectAsItWas)
{
    // The geometry reply matters just where the search succeeds; in the other cases the retrieval
    // ends before it. closedPort sends the requests to a port where nothing listens.
    struct Case {
        const char* what;
        Reply search;
        Reply geometry;  // of F001, when the search succeeds
        bool closedPort;
        const char* message;
    };
    // The server sends ten bytes of the answer and then goes quiet with the connection still open,
    // so the client's own time limit has to end the wait.
    Reply stall{200, SearchAnswer()};
    stall.stallAfterPart = true;
    stall.partBytes = 10;
    Reply geometryStall{200, GeometryAnswer(2)};
    geometryStall.stallAfterPart = true;
    geometryStall.partBytes = 10;
    // 1001 faults are one more than the limit of 1000 named in the message.
    json many = json::array();
    for (int i = 0; i < 1001; ++i)
        many.push_back(json::parse(SearchAnswer())["Fault"][0]);
    const Reply ok{200, SearchAnswer()};
    // The 500 and 404 replies end in the same message as garbage, because their bodies are not
    // JSON. Valid JSON with an error status is reported as no data, and valid JSON with an object
    // in place of the fault list as unreadable. A failure in the second step names the fault code.
    const Case cases[] = {
        {"error status", Reply{200, R"({"status":"Error"})"}, {}, false, "断層データはありません。"},
        {"http 500", Reply{500, "Internal Server Error", "text/plain"}, {}, false, "Jsonファイルの文法エラーです。"},
        {"http 404", Reply{404, ""}, {}, false, "Jsonファイルの文法エラーです。"},
        {"garbage", Reply{200, "\x89PNG\r\n garbage {"}, {}, false, "Jsonファイルの文法エラーです。"},
        {"another shape", Reply{200, R"({"status":"Success","Fault":{}})"}, {}, false, "回答を読み取れませんでした。"},
        {"huge", Reply{200, json{{"status", "Success"}, {"Fault", many}}.dump()}, {}, false, "上限（1000）"},
        {"closed port", Reply{}, {}, true, "J-SHISとの通信に失敗しました。"},
        {"stall", stall, {}, false, "受信が途中で止まりました。"},
        {"geometry stall", ok, geometryStall, false, "断層形状 F001: 受信が途中で止まりました。"},
    };
    int closedPort = 0;
    {
        // The server picks a free port and closes it at the end of the block, which leaves a port
        // number that refuses connections.
        torva::test::LocalHttpServer gone;
        closedPort = gone.Port();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CFaultRecord> faults{Fault(u"古い断層", 2)};
        // The second segment is the reference, matching the (2) in the spectrum name set below.
        faults[0].m_vecShortestSelected[1] = true;
        Show(0, faults);
        doc.m_strBaseSpectrumName = u"(最短距離)(2)古い断層";
        doc.m_listWaves.Add(u"seed");
        doc.m_listWaves.SetAdopted(u"seed", true);
        doc.m_listWaves.SetAdjustedValues(u"seed", {1.0, 2.0});
        doc.m_listWaves.SetAdjusted(u"seed", true);
        doc.m_bSeedAdopted = true;
        doc.m_strAdoptionBaseSpectrum = doc.m_strBaseSpectrumName;
        doc.SetModifiedFlag(false);
        // Copies just the project part of the document, which is compared as a whole afterwards.
        // The copy is taken after the flag is cleared and before the click, so any leftover of a
        // failed retrieval shows up.
        const torva::ProjectState before = doc;
        m_server.Set("/map/api/fltsearch", c.search);
        m_server.Set("/map/api/pshm/Y2021/AVR/F001/fltinfo.geojson", c.geometry);
        UseServer(c.closedPort ? closedPort : m_server.Port());
        // The messages must come in this order: first the question about the reference, then the
        // failure. Yes permits giving up the reference, but it may go only once a retrieval has
        // succeeded; here it has to be there still.
        ui.ExpectMessage(MessageAnswer::Yes, QString::fromUtf8("(最短距離)(2)古い断層"), MessageIcon::Warning);
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8(c.message));
        QTest::mouseClick(page.FetchButton(), Qt::LeftButton);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 2);  // the grid still shows the fault
        EXPECT_EQ(Cell(page.RankingGrid(), 2, 1), QString::fromUtf8("古い断層"));
        // Emptied so that the next case can add its seed to a fresh list.
        doc.m_listWaves = {};
    }
}

// Offline nothing is fetched; the page follows the online flag the moment it changes.
TEST_F(FaultPageRetrieval, PageFollowsTheOnlineFlagAtOnceAndSendsNothingOffline)
{
    ServeRanking();
    doc.m_nMapZoom = 10;
    Show(0, {Fault(u"古い断層", 1)});
    // The page is really shown because isVisible is false for a child of a hidden page, and
    // because both pictures need a laid-out map.
    page.resize(CFormPage::kPageWidth, CFormPage::kPageHeight);
    page.show();
    ASSERT_TRUE(page.FetchButton()->isEnabled());

    host.online = false;
    // UpdateForm is not called here: the announcement alone must reach the page.
    torva::AnnounceOnlineState(false);
    EXPECT_FALSE(page.FetchButton()->isEnabled());
    EXPECT_TRUE(page.OfflineText()->isVisible());
    // The disabled button swallows this click; the direct call after it checks that the handler
    // itself also stops while offline.
    QTest::mouseClick(page.FetchButton(), Qt::LeftButton);
    page.OnBnClickedGetFaultData();  // also when asked without the button
    EXPECT_TRUE(m_server.Targets().empty());
    EXPECT_EQ(doc.GetFaultCount(), 1);
    const QImage offline = torva::test::GrabAndSave(page, "fault_page_offline.png");

    host.online = true;
    torva::AnnounceOnlineState(true);
    EXPECT_TRUE(page.FetchButton()->isEnabled());
    EXPECT_FALSE(page.OfflineText()->isVisible());
    QTest::mouseClick(page.FetchButton(), Qt::LeftButton);
    EXPECT_EQ(doc.GetFaultCount(), 2);
    EXPECT_FALSE(m_server.Targets().empty());
    const QImage online = torva::test::GrabAndSave(page, "fault_page_online.png");
    page.hide();
    // Offline the map shows no fault outlines; back online it shows them.
    EXPECT_EQ(OutlinePixels(offline, page.MapFrame()->geometry()), 0);
    EXPECT_GT(OutlinePixels(online, page.MapFrame()->geometry()), 20);
}

// The retrieval takes the search range the document holds, not the text of the edit.
TEST_F(FaultPageRetrieval, RangeRetrievalTakesTheStoredSearchRange)
{
    m_server.Set("/map/api/pshm/Y2021/AVR/A/fltinfo.geojson", Reply{200, GeometryAnswer(1)});
    doc.m_vecFaultTable = {RowNorthOfSite(u"A")};
    doc.m_dSearchRange = 5.0;
    Show(1, {Fault(u"古い断層", 1)});
    // The text would reach the fault 11 km away, the stored 5.0 does not. If the edit were read, a
    // request would go out and a fault would be found.
    page.SearchRangeEdit()->setText("50.000");  // typed, not stored
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("指定された現場位置の主要断層データはありません。"),
                     MessageIcon::Information);
    Fetch();
    EXPECT_TRUE(m_server.Targets().empty());
    // A range without rows is a valid result, not a failure: the old fault is removed and no
    // request is sent.
    EXPECT_EQ(doc.GetFaultCount(), 0);  // nothing within 5 km
    doc.m_dSearchRange = 20.0;
    Fetch();
    ASSERT_EQ(doc.GetFaultCount(), 1);
    EXPECT_EQ(doc.m_vecFaults[0].m_strName, u"A");
}

// A search range with no table row in it, after faults were retrieved before (ranking, and a wider
// range): after the reference question the list is empty in the document, in both grids, on the map
// and on the attenuation page, and the saved project reads back without faults.
TEST_F(FaultPageRetrieval, RangeWithoutRowsEmptiesTheFaultsRetrievedBefore)
{
    ServeRanking();
    m_server.Set("/map/api/pshm/Y2021/AVR/A/fltinfo.geojson", Reply{200, GeometryAnswer(2)});
    doc.m_vecFaultTable = {RowNorthOfSite(u"範囲内断層")};
    doc.m_nMapZoom = 10;
    doc.m_dMapScale = 1.0;
    page.resize(CFormPage::kPageWidth, CFormPage::kPageHeight);
    // The second page works on the same document, so it can show whether the emptied list reaches
    // other pages as well.
    CFrmMakeSeismicWave2 attenuation(doc);
    attenuation.InitForm();

    struct Before {
        const char* what;
        int mode;
        double range;
    };
    // The first pass fills the list by ranking, where the served answer decides and not the range;
    // the second by a range of 20, which takes in the row 11 km away.
    for (const Before& before : {Before{"ranking", 0, 5.0}, Before{"wider range", 1, 20.0}}) {
        SCOPED_TRACE(before.what);
        Show(before.mode, {});
        doc.m_dSearchRange = before.range;
        Fetch();
        ASSERT_GT(doc.GetFaultCount(), 0);
        doc.m_vecFaults[0].m_vecShortestSelected[0] = true;  // the reference spectrum is one of them
        doc.m_strBaseSpectrumName = u"(最短距離)" + doc.m_vecFaults[0].m_strName;

        // Mode and range are changed in the document, then UpdateForm brings the page into line.
        // The list is still the one retrieved before, and its first segment is still the
        // reference.
        doc.m_nFaultMode = 1;
        doc.m_dSearchRange = 5.0;
        page.UpdateForm();
        // First the question about losing the reference, then the news that nothing was found.
        // Unlike a failed retrieval, this one counts as done, so the reference is given up with
        // the faults.
        ui.ExpectMessage(MessageAnswer::Yes, {}, MessageIcon::Warning);
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8("指定された現場位置の主要断層データはありません。"),
                         MessageIcon::Information);
        Fetch();
        EXPECT_EQ(doc.GetFaultCount(), 0);
        EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(page.RangeGrid()->GetMaxRows(), 0);
        EXPECT_EQ(page.RankingGrid()->GetMaxRows(), 0);
        page.show();
        const QImage image = torva::test::GrabAndSave(page, "fault_page_range_without_rows.png");
        page.hide();
        EXPECT_EQ(OutlinePixels(image, page.MapFrame()->geometry()), 0);
        ASSERT_TRUE(attenuation.UpdateForm());
        EXPECT_EQ(attenuation.m_gridSegments->GetMaxRows(), 0);

        // Written and read back into a new document, so a list that was emptied on screen but
        // still stored would be noticed.
        CKestruneDoc reread;
        ASSERT_EQ(torva::LoadProject(torva::StoreProject(doc), reread).status, torva::ProjectFileStatus::Ok);
        EXPECT_EQ(reread.GetFaultCount(), 0);
        EXPECT_EQ(reread.m_dSearchRange, 5.0);
    }
}

TEST_F(FaultPageRetrieval, ReferenceWarningAnsweredNoFetchesNothing)
{
    ServeRanking();
    std::vector<CFaultRecord> faults{Fault(u"甲", 1)};
    faults[0].m_vecEquivalentSelected[0] = true;
    doc.m_strBaseSpectrumName = u"(等価震源距離)甲";
    Show(0, faults);
    ui.ExpectMessage(MessageAnswer::No, {}, MessageIcon::Warning);
    Fetch();
    // No stops the retrieval before the first request, and the reference stays. The same fetch
    // answered with Yes goes through, clears the name and brings the two served faults.
    EXPECT_TRUE(m_server.Targets().empty());
    EXPECT_EQ(doc.m_strBaseSpectrumName, u"(等価震源距離)甲");
    ui.ExpectMessage(MessageAnswer::Yes, {}, MessageIcon::Warning);
    Fetch();
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
    EXPECT_EQ(doc.GetFaultCount(), 2);
}

}  // namespace

namespace {

// Column and row count from 1 here and from 0 in the model. The mask drops the vertical part of
// the alignment, so the result can be compared with AlignRight alone.
Qt::Alignment HorizontalAlignment(const CSpread7& grid, int c, int r)
{
    return grid.model()->index(r - 1, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
           Qt::AlignHorizontal_Mask;
}

}  // namespace

// With the longest shipped fault names, in both modes: every caption and name shows whole, the
// nine columns fit the page without horizontal scrolling, and numbers stand right as on the site page.
TEST_F(FaultPage, CaptionsNamesAndNumbersShowWholeWithoutScrolling)
{
    const std::u16string names[] = {u"試験用断層帯02（試験用・設計には使用不可）", u"試験用断層帯06（試験用・設計には使用不可）",
                                    u"とても長い名前の試験用断層帯（北部区間・南部区間・中部区間の連動を考えた場合、試験用・設計には使用不可）"};
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // The first fault takes rows 1 and 2, the second row 3 and the third, with the longest
        // name, row 4. The name checks below rely on this layout.
        Show(mode, {Fault(names[0], 2), Fault(names[1], 1, u"2"), Fault(names[2], 1, u"3")});
        CSpread7& grid = mode == 0 ? *page.RankingGrid() : *page.RangeGrid();
        ASSERT_EQ(grid.GetMaxRows(), 4);
        EXPECT_TRUE(gridfit::ColumnsFitWidth(grid, true));
        for (int c = 1; c <= 9; ++c) {
            EXPECT_TRUE(gridfit::CaptionFits(grid, c)) << c;
            // Column 2 holds the names, the one column whose text need not stand right.
            if (c != 2) {
                EXPECT_EQ(HorizontalAlignment(grid, c, 1), Qt::AlignRight) << c;
            }
        }
        // The last column differs by mode, so its caption shows that the grid under test is really
        // the one of this mode.
        EXPECT_TRUE(grid.CellText(9, CSpread7::kHeader).contains(mode == 0 ? u"震度6強" : u"50年発生確率"));
        // The two shipped names fit one line; the long one goes on in further lines.
        EXPECT_TRUE(gridfit::CellFits(grid, 2, 1));
        EXPECT_TRUE(gridfit::CellFits(grid, 2, 3));
        EXPECT_TRUE(gridfit::WrappedCellFits(grid, 2, 4));
        for (int c = 1; c <= 9; ++c)
            for (int r = 1; r <= 4; ++r)
                if (c != 2 && !grid.CellText(c, r).isEmpty()) {
                    EXPECT_TRUE(gridfit::CellFits(grid, c, r)) << c << " " << r;
                }
    }
    for (CSpread7* g : {page.SiteGrid(), page.PlaneGrid()})
        for (int c = 1; c <= g->GetMaxCols(); ++c)
            for (int r = 1; r <= 2; ++r)
                EXPECT_EQ(HorizontalAlignment(*g, c, r), Qt::AlignRight) << c << " " << r;
}

// The site's degrees and plane coordinates at their widest (three-digit degrees, four decimals,
// a sign): both rows and every number in sight, no scroll bar, every caption whole.
TEST_F(FaultPage, SiteAndPlaneGridsShowTheirRowsAndNumbersWhole)
{
    // Values chosen for their width: three-digit degrees and seconds that use all four decimals
    // without rounding up to 60.
    doc.m_dLatDeg = 20; doc.m_dLatMin = 59; doc.m_dLatSec = 59.9999;
    doc.m_dLonDeg = 153; doc.m_dLonMin = 59; doc.m_dLonSec = 59.9999;
    ASSERT_TRUE(page.PrepareForSwitch());
    // The widest plane coordinates are written straight into the cells. They test the layout and
    // have nothing to do with the site set above.
    page.PlaneGrid()->SetCellText(1, 1, QStringLiteral("-1234.5678"));
    page.PlaneGrid()->SetCellText(1, 2, QStringLiteral("-1234.5678"));
    for (CSpread7* g : {page.SiteGrid(), page.PlaneGrid()}) {
        SCOPED_TRACE(g == page.SiteGrid() ? "site" : "plane");
        EXPECT_TRUE(gridfit::RowsFitHeight(*g));
        EXPECT_TRUE(gridfit::ColumnsFitWidth(*g, false));
        // The header column in the header row is the corner cell, whose caption is checked like
        // those of the two rows.
        EXPECT_TRUE(gridfit::RowCaptionFits(*g, g->CellText(CSpread7::kHeader, CSpread7::kHeader)));
        for (int r = 1; r <= 2; ++r)
            EXPECT_TRUE(gridfit::RowCaptionFits(*g, g->CellText(CSpread7::kHeader, r))) << r;
        for (int c = 1; c <= g->GetMaxCols(); ++c) {
            EXPECT_TRUE(gridfit::CaptionFits(*g, c)) << c;
            for (int r = 1; r <= 2; ++r) {
                // An empty cell would fit at any width, so the text has to be there for the next
                // check to mean something.
                EXPECT_FALSE(g->CellText(c, r).isEmpty()) << c << " " << r;
                EXPECT_TRUE(gridfit::CellFits(*g, c, r)) << c << " " << r;
            }
        }
    }
}

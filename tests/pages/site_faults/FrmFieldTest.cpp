// The site-settings page driven headless: the fault-data guard, the map drag and wheel, the zone
// dialog, the clipboard rules and a picture of the page with tiles from a local server.
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "document/KestruneDoc.h"
#include "document/TextConversion.h"
#include "pages/geodata/DlgSelectRectangularPlane.h"
#include "pages/geodata/MapTileView.h"
#include "support/GridTextFit.h"
#include "support/TestTiles.h"
#include "pages/geodata/TileStore.h"
#include "pages/site_faults/FrmField.h"
#include "shell/ExpButton.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"
#include "support/FakePageHost.h"
#include "support/WidgetPicture.h"

namespace fs = std::filesystem;
using torva::MessageAnswer;
using torva::MessageIcon;
using torva::SixPosition;

namespace {

// Records what the document held when the application was asked to reset the fault pages.
class RecordingHost : public torva::FakePageHost {
public:
    explicit RecordingHost(CKestruneDoc& doc) : m_doc(doc) {}
    // Runs the base class's reset first and then takes the snapshot, so a test can tell the order
    // inside the guard: a fault count of 0 together with the old position means that the faults
    // were cleared before this call and the new position is stored after it.
    void ResetFaultPages() override
    {
        FakePageHost::ResetFaultPages();
        faultsAtReset = m_doc.GetFaultCount();
        positionAtReset = torva::SitePosition(m_doc);
    }
    // -1 cannot be a real fault count, so a reset that never came differs from one that found 0
    // faults.
    int faultsAtReset = -1;
    SixPosition positionAtReset{};

private:
    CKestruneDoc& m_doc;
};

// A map that never goes to the network.
std::unique_ptr<CMapTileView> OfflineMap()
{
    auto map = std::make_unique<CMapTileView>(std::make_unique<CTileStore>(u"", "", torva::TileFetchLimits{}));
    return map;
}

class FrmFieldTest : public ::testing::Test {
protected:
    FrmFieldTest() : host(doc)
    {
        host.online = false;
        page = std::make_unique<CFrmField>(doc, nullptr, OfflineMap());
        page->InitForm();
        page->UpdateForm();
        doc.SetModifiedFlag(false);
    }
    void AddFaults()
    {
        doc.m_vecFaults.push_back(CFaultRecord());
        doc.m_strBaseSpectrumName = u"(最短距離)テスト断層";
        doc.m_bSeedAdopted = true;
        doc.SetModifiedFlag(false);
    }
    // The user types a value into a cell of the position grid.
    void TypePosition(int col, int row, const QString& text)
    {
        CSpread7& g = *page->m_gridPosition;
        g.model()->setData(g.model()->index(row - 1, col - 1), text, Qt::EditRole);
    }
    QPoint FrameCentre() const
    {
        return page->m_frameMap->geometry().topLeft() +
               QPoint(page->m_frameMap->width() / 2, page->m_frameMap->height() / 2);
    }
    QString Cell(int col, int row) const { return page->m_gridPosition->CellText(col, row); }
    // The page shown with the site at 36.5 N, 138 E and faults fetched; the fault question will
    // be answered Yes. Returns the centre of the map frame.
    QPoint ShowSiteWithFaultsAnsweringYes()
    {
        page->resize(1000, 700);
        page->show();
        torva::StoreSitePosition(doc, {36, 30, 0, 138, 0, 0});
        page->UpdateForm();
        AddFaults();
        ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("断層データ"), MessageIcon::Warning);
        return FrameCentre();
    }

    CKestruneDoc doc;
    RecordingHost host;
    torva::ScriptedUiServices ui;
    std::unique_ptr<CFrmField> page;
};

// Degrees, minutes and seconds of the latitude, then of the longitude, equal to what a new
// document holds: 38 + 15/60 + 20.66/3600 = 38.25574 and, in the same way, 137.77694. Tests in
// which the position must not change compare with it directly.
const SixPosition kDefaultPosition{38.0, 15.0, 20.66, 137.0, 46.0, 37.0};

}  // namespace

TEST_F(FrmFieldTest, UpdateFormFillsEveryGrid)
{
    doc.m_strBusinessTitle = u"耐震照査";
    doc.m_strFaxNumber = u"03-0000-0000";
    doc.m_strSiteName = u"テストダム";
    doc.m_vecComments[9] = u"最終行";
    doc.m_dLatSec = kNoValue;
    doc.SetPlaneZone(u"VII (7)");
    page->UpdateForm();
    EXPECT_EQ(page->m_gridBusiness->CellText(1, 1), QStringLiteral("耐震照査"));
    EXPECT_EQ(page->m_gridBusiness->CellText(1, 6), QStringLiteral("03-0000-0000"));
    EXPECT_EQ(page->m_gridSite->CellText(1, 1), QStringLiteral("テストダム"));
    EXPECT_EQ(page->m_gridComment->CellText(1, 10), QStringLiteral("最終行"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("38"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("15"));
    EXPECT_EQ(Cell(3, 1), QString());  // a missing value shows empty
    EXPECT_EQ(Cell(3, 2), QStringLiteral("37.0000"));
    EXPECT_EQ(page->m_gridZone->CellText(1, 1), QStringLiteral("VII (7)"));
    EXPECT_NEAR(page->m_map->m_dLon, 137.0 + 46.0 / 60 + 37.0 / 3600, 1e-12);
}

TEST_F(FrmFieldTest, FaultGuardTable)
{
    const struct {
        bool faults;
        std::optional<MessageAnswer> answer;
        bool stored;
    } cases[] = {{false, std::nullopt, true}, {true, MessageAnswer::No, false}, {true, MessageAnswer::Yes, true}};
    for (const auto& c : cases) {
        torva::StoreSitePosition(doc, kDefaultPosition);
        page->UpdateForm();
        doc.m_vecFaults.clear();
        if (c.faults)
            AddFaults();
        doc.SetModifiedFlag(false);
        host.calls.clear();
        ui.Reset();
        if (c.answer)
            ui.ExpectMessage(*c.answer, QStringLiteral("断層データをクリアするため"), MessageIcon::Warning);
        TypePosition(3, 1, QStringLiteral("25.5"));
        EXPECT_TRUE(ui.AllConsumed());
        ASSERT_EQ(ui.Messages().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(ui.Messages()[0].buttons, torva::MessageButtons::YesNo);
        }
        if (c.stored) {
            EXPECT_EQ(doc.m_dLatSec, 25.5);
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(Cell(3, 1), QStringLiteral("25.5000"));  // the typed value, with the column's decimals
        } else {
            EXPECT_EQ(doc.m_dLatSec, 20.66);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(Cell(3, 1), QStringLiteral("20.6600"));  // the old value is back
            EXPECT_EQ(doc.GetFaultCount(), 1);
            EXPECT_TRUE(host.calls.empty());
        }
        if (c.faults && c.stored) {
            // Faults, reference choice and seed adoption were gone before the value was stored.
            EXPECT_EQ(doc.GetFaultCount(), 0);
            EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
            EXPECT_FALSE(doc.m_bSeedAdopted);
            EXPECT_EQ(host.faultsAtReset, 0);
            EXPECT_EQ(host.positionAtReset[2], 20.66);
        }
        EXPECT_NEAR(page->m_map->m_dLat, torva::SiteLatitude(doc), 1e-12);
    }
}

// The question comes at the first move. When the button is still held after the answer the drag
// goes on without a second question; the drag ending at 36.5 N shows 36, 30 and 0.0000.
TEST_F(FrmFieldTest, DragEndingAt36Point5AsksOnce)
{
    const QPoint start = ShowSiteWithFaultsAnsweringYes();
    QTest::mousePress(page.get(), Qt::LeftButton, {}, start);
    EXPECT_TRUE(page->m_bSiteDrag);
    QTest::mouseMove(page.get(), start + QPoint(30, -20));
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(Cell(1, 1) + Cell(2, 1), QStringLiteral("3630"));
    EXPECT_EQ(QWidget::mouseGrabber(), page.get());  // the drag holds the mouse again
    QTest::mouseMove(page.get(), start + QPoint(-5, 12));
    QTest::mouseMove(page.get(), start);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("36"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("30"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("0.0000"));
    EXPECT_EQ(doc.m_dLatMin, 30);  // stored only at the button's release
    QTest::mouseRelease(page.get(), Qt::LeftButton, {}, start);
    EXPECT_FALSE(page->m_bSiteDrag);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(torva::SitePosition(doc), (SixPosition{36, 30, 0, 138, 0, 0}));
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_TRUE(doc.IsModified());
}

// The button let go to answer with the mouse ends the drag at the question: the site is stored
// where the map shows it, the grid shows the same, and the page holds the mouse no longer, so the
// next click reaches the control it lands on.
TEST_F(FrmFieldTest, DragEndsWhenTheButtonWasLetGoToAnswer)
{
    const QPoint start = ShowSiteWithFaultsAnsweringYes();
    page->OnLButtonDown(start);  // no button is down for the application when the answer comes
    page->OnMouseMove(start + QPoint(40, 25));
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_FALSE(page->m_bSiteDrag);
    EXPECT_FALSE(page->m_map->m_bDragging);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(doc.GetFaultCount(), 0);
    const SixPosition stored = torva::SitePosition(doc);
    EXPECT_NE(stored, (SixPosition{36, 30, 0, 138, 0, 0}));
    EXPECT_NEAR(page->m_map->m_dLat, torva::SiteLatitude(doc), 1e-6);
    EXPECT_NEAR(page->m_map->m_dLon, torva::SiteLongitude(doc), 1e-6);
    EXPECT_EQ(Cell(1, 1), QString::number(stored[0]));
    EXPECT_EQ(Cell(2, 2), QString::number(stored[4]));
    // Moving on to a button afterwards changes nothing.
    page->OnMouseMove(start + QPoint(-200, 100), false);
    page->OnLButtonUp(start + QPoint(-200, 100));
    EXPECT_EQ(torva::SitePosition(doc), stored);
    EXPECT_TRUE(ui.Messages().size() == 1u);
}

TEST_F(FrmFieldTest, DragMovesTheSiteWithTheMap)
{
    torva::StoreSitePosition(doc, {36, 0, 0, 138, 0, 0});
    page->UpdateForm();
    const QPoint start = FrameCentre();
    page->OnLButtonDown(start);
    page->OnMouseMove(start + QPoint(100, 0));  // the map moves east: the site goes west
    page->OnLButtonUp(start + QPoint(100, 0));
    EXPECT_TRUE(ui.Messages().empty());
    // The bounds are wide because the shift for 100 px depends on the document's zoom and scale;
    // they ask for more than 1 and less than 8 degrees to the west.
    EXPECT_LT(torva::SiteLongitude(doc), 137.0);
    EXPECT_GT(torva::SiteLongitude(doc), 130.0);
    EXPECT_NEAR(torva::SiteLatitude(doc), 36.0, 1e-6);
    EXPECT_NEAR(page->m_map->m_dLon, torva::SiteLongitude(doc), 1e-6);
}

TEST_F(FrmFieldTest, RealMouseOnTheMapFrame)
{
    torva::StoreSitePosition(doc, {36, 0, 0, 138, 0, 0});
    page->UpdateForm();
    page->show();
    QWidget* frame = page->m_frameMap;
    const QPoint c(frame->width() / 2, frame->height() / 2);
    QTest::mousePress(frame, Qt::LeftButton, {}, c);
    EXPECT_TRUE(page->m_bSiteDrag);
    // The page holds the mouse during the drag; moves and the release reach it through the frame.
    QWidget* target = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : frame;
    // The position must be in the coordinates of the widget that receives it. The target point is
    // measured in the frame, so it is mapped if another widget holds the mouse; mapTo() needs that
    // widget to be a parent of the frame.
    const QPoint to = target == frame ? c + QPoint(0, 60) : frame->mapTo(target, c + QPoint(0, 60));
    // A move has no button of its own; the held left button goes into the button state, from which
    // a handler can see that the drag goes on.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), target->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    EXPECT_FALSE(page->m_bSiteDrag);
    EXPECT_GT(torva::SiteLatitude(doc), 36.0);  // the map went down: the site lies further north
    // A grab left behind would take the mouse events of whatever comes next.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The wheel over the frame zooms.
    doc.m_nMapZoom = 8;
    doc.m_dMapScale = 1.0;
    // An angle delta of 120 is one notch of the wheel, which here multiplies the scale by 1.1.
    QWheelEvent wheel(QPointF(c), frame->mapToGlobal(QPointF(c)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame, &wheel);
    EXPECT_NEAR(doc.m_dMapScale, 1.1, 1e-12);
}

// The refusal comes in the middle of a drag, so the page has to end the drag itself, put the map
// back on the stored site and ignore the moves and the release that still arrive.
TEST_F(FrmFieldTest, DragAnsweredNoGoesBackToTheSite)
{
    AddFaults();
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("断層データ"));
    const QPoint start = FrameCentre();
    page->OnLButtonDown(start);
    page->OnMouseMove(start + QPoint(40, 40));
    page->OnMouseMove(start + QPoint(60, 40));  // the drag has ended: nothing more is asked
    page->OnLButtonUp(start + QPoint(60, 40));
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_FALSE(page->m_bSiteDrag);
    EXPECT_FALSE(page->m_map->m_bDragging);
    EXPECT_EQ(torva::SitePosition(doc), kDefaultPosition);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetFaultCount(), 1);
    EXPECT_NEAR(page->m_map->m_dLat, torva::SiteLatitude(doc), 1e-12);
    EXPECT_NEAR(page->m_map->m_dLon, torva::SiteLongitude(doc), 1e-12);
    EXPECT_EQ(Cell(3, 1), QStringLiteral("20.6600"));
}

// A release without a move still stores the position and sets the modified flag, although the six
// values stay the same.
TEST_F(FrmFieldTest, PlainClickStoresTheUnchangedPosition)
{
    page->OnLButtonDown(FrameCentre());
    page->OnLButtonUp(FrameCentre());
    EXPECT_EQ(torva::SitePosition(doc), kDefaultPosition);
    EXPECT_TRUE(doc.IsModified());
    // A press outside the map starts nothing.
    doc.SetModifiedFlag(false);
    page->OnLButtonDown(QPoint(5, 5));
    page->OnLButtonUp(QPoint(5, 5));
    EXPECT_FALSE(doc.IsModified());
}

// One notch up multiplies the scale by 1.1. At zoom 10 a scale of 1.45 gives 1.595 and moves on to
// zoom 11, while at zoom 16 a scale of 1.2 gives 1.32 and stays in its zoom. A step that would
// leave the range is refused as a whole: zoom, scale and modified flag keep their values.
TEST_F(FrmFieldTest, WheelStaysWithinZoomFourToSixteen)
{
    const struct {
        int zoom;
        double scale;
        int delta;
        bool taken;
        int zoomAfter;
    } cases[] = {
        {16, 1.45, 120, false, 16},  // would go to 17
        {4, 0.76, -120, false, 4},   // would go to 3
        {16, 1.2, 120, true, 16},
        {10, 1.45, 120, true, 11},
        {18, 1.0, -120, true, 16},   // a file with zoom 18 still zooms (as 16)
        {17, 1.0, 120, true, 16},
    };
    for (const auto& c : cases) {
        doc.m_nMapZoom = c.zoom;
        doc.m_dMapScale = c.scale;
        doc.SetModifiedFlag(false);
        page->OnMouseWheel(c.delta, FrameCentre());
        EXPECT_EQ(doc.IsModified(), c.taken) << c.zoom << " " << c.scale;
        EXPECT_EQ(doc.m_nMapZoom, c.zoomAfter) << c.zoom << " " << c.scale;
        if (!c.taken) {
            EXPECT_EQ(doc.m_dMapScale, c.scale);
        }
        // The map zooms about the site.
        EXPECT_NEAR(page->m_map->m_dLat, torva::SiteLatitude(doc), 1e-9);
    }
    // Scale 0 from a file zooms from 0.75; a step outside the map frame does nothing.
    doc.m_nMapZoom = 8;
    // Zero times 1.1 would stay zero, so the step starts from 0.75 instead: 0.75 * 1.1 = 0.825.
    doc.m_dMapScale = 0.0;
    page->OnMouseWheel(120, FrameCentre());
    EXPECT_NEAR(doc.m_dMapScale, 0.825, 1e-12);
    doc.SetModifiedFlag(false);
    page->OnMouseWheel(120, QPoint(5, 5));
    EXPECT_FALSE(doc.IsModified());
}

// Each round replaces the modal dialog with a lambda that notes the preselected index, fills the
// dialog, clicks a row if the case has one and returns true for OK or false for Cancel. A name
// outside the list gives index -1 and no tick, and OK without a click then stores the first zone.
TEST_F(FrmFieldTest, ZoneDialogResults)
{
    const struct {
        const char16_t* before;
        int indexShown;
        int clickRow;  // 0: no click
        bool ok;
        const char16_t* after;
    } cases[] = {
        {u"unknown", -1, 0, true, u"I (1)"},
        {u"IX (9)", 8, 0, false, u"IX (9)"},
        {u"IX (9)", 8, 3, true, u"III (3)"},
        {u"unknown", -1, 19, true, u"XIX (19)"},
    };
    for (const auto& c : cases) {
        doc.SetPlaneZone(c.before);
        page->UpdateForm();
        doc.SetModifiedFlag(false);
        int shown = -2, checked = -1;
        page->m_runZoneDialog = [&](CDlgSelectRectangularPlane& dlg) {
            shown = dlg.m_nZoneIndex;
            // The dialog is not executed here, so its initialisation is called by hand before the
            // grid is read or clicked.
            dlg.OnInitDialog();
            checked = 0;
            // Counts the ticks in all 19 rows, so a second tick beside the right one would be
            // noticed too.
            for (int r = 1; r <= 19; ++r)
                checked += dlg.m_grid->CellText(1, r) == QStringLiteral("1");
            if (c.clickRow)
                dlg.OnZoneGridClicked(1, c.clickRow);
            return c.ok;
        };
        page->OnBnClickedPlaneZone();
        EXPECT_EQ(shown, c.indexShown) << c.clickRow;
        EXPECT_EQ(checked, c.indexShown >= 0 ? 1 : 0);
        EXPECT_EQ(doc.GetPlaneZone(), c.after);
        EXPECT_EQ(doc.IsModified(), c.ok);
        EXPECT_EQ(page->m_gridZone->CellText(1, 1), torva::ToQString(c.after));
    }
}

// The zone can be changed through the button with its dialog or by editing the cell, and both ways
// must ask before anything opens.
TEST_F(FrmFieldTest, ZoneChangesGoThroughTheGuard)
{
    AddFaults();
    bool ran = false;
    page->m_runZoneDialog = [&](CDlgSelectRectangularPlane&) { return ran = true; };
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("断層データ"));
    page->OnBnClickedPlaneZone();
    EXPECT_FALSE(ran);
    EXPECT_EQ(doc.GetFaultCount(), 1);
    // Beginning to edit the zone cell asks; No refuses the edit.
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("断層データ"));
    page->m_gridZone->SetEditMode(true);
    page->OnGridEditModeZone(1);
    EXPECT_FALSE(page->m_gridZone->GetEditMode());
    EXPECT_FALSE(doc.IsModified());
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("断層データ"));
    page->OnGridEditModeZone(1);
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_TRUE(doc.IsModified());
    page->OnGridEditModeZone(0);  // the end of an edit asks nothing
    EXPECT_EQ(ui.Messages().size(), 3u);
    // The chosen text is stored as it stands.
    page->m_gridZone->SetCellText(1, 1, QStringLiteral("V (5)"));
    page->OnGridChangeZone();
    EXPECT_EQ(doc.GetPlaneZone(), u"V (5)");
}

TEST_F(FrmFieldTest, PastedPositionCellsGoThroughTheGuard)
{
    AddFaults();
    // Tabs part the columns and line ends the rows, so pasting at cell (1, 1) covers the whole
    // position grid, two rows of three cells.
    QApplication::clipboard()->setText(QStringLiteral("35\t10\t5.5\n139\t20\t1.25\n"));
    page->show();
    page->m_gridPosition->setFocus();
    page->m_gridPosition->SetActiveCell(1, 1);
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("断層データ"));
    // The block is judged as a whole: six changed cells raise one question, and No leaves all six
    // as they were.
    page->OnEditPaste();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("38"));
    EXPECT_EQ(torva::SitePosition(doc), kDefaultPosition);
    // Ctrl+V in the grid takes the same road; Yes stores all six cells with one question.
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("断層データ"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(page->m_gridPosition, &paste);
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(torva::SitePosition(doc), (SixPosition{35, 10, 5.5, 139, 20, 1.25}));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("1.2500"));
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_NEAR(page->m_map->m_dLon, 139 + 20.0 / 60 + 1.25 / 3600, 1e-12);
}

TEST_F(FrmFieldTest, TextGridsAndClipboardRules)
{
    page->show();
    page->m_gridBusiness->model()->setData(page->m_gridBusiness->model()->index(3, 0), QStringLiteral("株式会社テスト"),
                                           Qt::EditRole);
    EXPECT_EQ(doc.m_strCompanyName, u"株式会社テスト");
    page->m_gridSite->model()->setData(page->m_gridSite->model()->index(1, 0), QStringLiteral("茨城県"), Qt::EditRole);
    EXPECT_EQ(doc.m_strSiteAddress, u"茨城県");
    QApplication::clipboard()->setText(QStringLiteral("一行目\n二行目"));
    page->m_gridComment->setFocus();
    page->m_gridComment->SetActiveCell(1, 3);
    page->OnEditPaste();
    EXPECT_EQ(doc.m_vecComments[2], u"一行目");
    EXPECT_EQ(doc.m_vecComments[3], u"二行目");
    EXPECT_EQ(doc.m_vecComments.size(), 10u);
    // Cut and paste change nothing on the zone cell, cut nothing on the position grid; each
    // refusal says so.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"この表では切り取りできません。"), MessageIcon::Warning);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"この表には貼り付けできません。"), MessageIcon::Warning);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"この表では切り取りできません。"), MessageIcon::Warning);
    page->m_gridZone->setFocus();
    page->OnEditCut();
    page->OnEditPaste();
    page->m_gridPosition->setFocus();
    page->m_gridPosition->SetActiveCell(1, 1);
    page->OnEditCut();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(Cell(1, 1), QStringLiteral("38"));
    EXPECT_EQ(page->m_gridZone->CellText(1, 1), QStringLiteral("I (1)"));
    // Copy with the focus elsewhere copies the comment grid's selection.
    page->m_frameMap->setFocus();
    page->m_gridComment->SetActiveCell(1, 3);
    QApplication::clipboard()->clear();
    page->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), QStringLiteral("一行目"));
    // Editing a text or position cell marks the document modified.
    doc.SetModifiedFlag(false);
    page->OnGridEditMode();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FrmFieldTest, ContextMenusByGrid)
{
    // The menu depends on what lies under the pointer: 458 has cut, copy and paste, 459 drops cut,
    // 460 leaves copy alone, and 0 means no menu.
    const struct {
        QWidget* grid;
        int id;
        QStringList items;
    } cases[] = {
        {page->m_gridBusiness, 458, {"切り取り\tCtrl+X", "コピー\tCtrl+C", "貼り付け\tCtrl+V"}},
        {page->m_gridComment, 458, {"切り取り\tCtrl+X", "コピー\tCtrl+C", "貼り付け\tCtrl+V"}},
        {page->m_gridPosition, 459, {"コピー\tCtrl+C", "貼り付け\tCtrl+V"}},
        {page->m_gridZone, 460, {"コピー\tCtrl+C"}},
        {page->m_frameMap, 0, {}},
    };
    for (const auto& c : cases) {
        const QPoint at = c.grid->mapTo(page.get(), QPoint(c.grid->width() / 2, c.grid->height() / 2));
        EXPECT_EQ(page->ContextMenuId(at), c.id);
        std::unique_ptr<QMenu> menu = page->MakeContextMenu(c.id);
        if (c.items.isEmpty()) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        EXPECT_EQ(texts, c.items);
    }
}

// The page's grids have no scroll bars: every row, every row caption and every column of them
// shows whole at the interface font, the position grid's widest numbers too.
TEST_F(FrmFieldTest, EveryRowAndCaptionOfTheGridsShowsWhole)
{
    torva::StoreSitePosition(doc, {45, 59, 59.9999, 153, 59, 59.9999});
    page->UpdateForm();
    for (CSpread7* g : {page->m_gridBusiness, page->m_gridSite, page->m_gridPosition, page->m_gridComment, page->m_gridZone}) {
        SCOPED_TRACE(g->objectName().toStdString() + " " + std::to_string(g->GetMaxRows()));
        EXPECT_TRUE(gridfit::RowsFitHeight(*g));
        EXPECT_TRUE(gridfit::ColumnsFitWidth(*g, false));
        for (int r = 1; r <= g->GetMaxRows(); ++r) {
            if (!g->verticalHeader()->isHidden()) {
                EXPECT_TRUE(gridfit::RowCaptionFits(*g, g->CellText(CSpread7::kHeader, r))) << r;
            }
        }
    }
    const CSpread7& pos = *page->m_gridPosition;
    EXPECT_TRUE(gridfit::RowCaptionFits(pos, pos.CellText(CSpread7::kHeader, CSpread7::kHeader)));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(gridfit::CaptionFits(pos, c)) << c;
        for (int r = 1; r <= 2; ++r)
            EXPECT_TRUE(gridfit::CellFits(pos, c, r)) << c << " " << r;
    }
    EXPECT_TRUE(gridfit::CellFits(*page->m_gridZone, 1, 1));
}

TEST_F(FrmFieldTest, TextsOfThePage)
{
    EXPECT_TRUE(CFrmField::GetFaultClearWarning().startsWith(
        QStringLiteral("現在の現場位置で断層データを取得していますがよろしいですか？\n\n")));
    EXPECT_TRUE(CFrmField::GetFaultClearWarning().endsWith(QStringLiteral("・振幅調整\nが再度必要となります。")));
    EXPECT_TRUE(page->m_lblCredit->text().startsWith(
        QStringLiteral("この地図は国土地理院発行の地理院タイル『標準地図』を使用しています。\n地理院タイル利用規約 ")));
    EXPECT_EQ(page->m_btnPlaneZone->toolTip(), QStringLiteral("平面直角座標系番号の選択"));
    EXPECT_EQ(page->m_btnPlaneZone->m_nStyle, 7);
    EXPECT_FALSE(page->m_btnPlaneZone->m_bmpNormal.isNull());
    EXPECT_FALSE(page->m_btnBackToSite->m_bmpNormal.isNull());
    EXPECT_EQ(page->m_gridBusiness->CellText(CSpread7::kHeader, 6), QStringLiteral("FAX番号"));
    EXPECT_EQ(page->m_gridComment->CellText(CSpread7::kHeader, 1), QStringLiteral("コメント"));
}

TEST(FrmFieldPicture, PageWithMapTiles)
{
    torva::test::LocalHttpServer server;
    const fs::path folder = fs::path(TORVA_BINARY_DIR) / "test_page_tiles";
    fs::remove_all(folder);
    CKestruneDoc doc;
    torva::FakePageHost host;
    torva::ScriptedUiServices ui;
    torva::TileFetchLimits limits;
    limits.useEnvironmentProxy = false;
    auto map = std::make_unique<CMapTileView>(std::make_unique<CTileStore>(
        torva::Utf8ToUtf16(folder.string()), "http://127.0.0.1:" + std::to_string(server.Port()), limits));
    CMapTileView* view = map.get();
    CFrmField page(doc, nullptr, std::move(map));
    page.InitForm();
    doc.m_strBusinessTitle = u"国営○○ダム耐震性能照査";
    doc.m_strSiteName = u"○○ダム";
    doc.m_strSiteAddress = u"新潟県○○市";
    page.UpdateForm();
    const torva::MapViewport vp = torva::ClampViewport(
        {torva::SiteMapZoom(doc.m_nMapZoom), torva::SiteLongitude(doc), torva::SiteLatitude(doc),
         torva::SiteMapScale(doc.m_dMapScale)});
    const QSize frame = page.m_frameMap->size();
    torva::test::ServeTiles(server, vp, {0, 0, frame.width(), frame.height()});
    page.show();
    QImage image;
    for (int round = 0; round < 3; ++round) {
        image = page.grab().toImage();
        view->Store().Fetcher().WaitIdle(std::chrono::seconds(5));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(image.save(QStringLiteral(TORVA_BINARY_DIR "/frm_field.png")));
    EXPECT_GT(server.Targets().size(), 3u);
    EXPECT_GT(view->Store().Size(), 3u);
    EXPECT_TRUE(ui.Messages().empty());
    // Every tile in its square: a point inside each square (clear of its name in the middle and of
    // the cross over the site) shows the fill of that very tile.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QPoint origin = page.m_frameMap->mapTo(&page, QPoint(0, 0));
    const QPoint centre(frame.width() / 2, frame.height() / 2);
    int sampled = 0;
    for (const torva::TileSquare& t : torva::LayoutTiles(vp, {0, 0, frame.width(), frame.height()})) {
        const QPoint at(std::max(t.left, 0) + 12, std::max(t.top, 0) + 12);
        if (at.x() >= std::min(frame.width(), t.left + t.side) - 3 ||
            at.y() >= std::min(frame.height(), t.top + t.side) - 3 || std::abs(at.x() - centre.x()) < 3 ||
            std::abs(at.y() - centre.y()) < 3)
            continue;
        const QColor fill = (t.x + t.y) % 2 ? QColor(200, 225, 200) : QColor(225, 235, 210);
        EXPECT_EQ(image.pixelColor(origin + at).name().toStdString(), fill.name().toStdString()) << t.zoom << "/" << t.x << "/" << t.y;
        ++sampled;
    }
    EXPECT_GE(sampled, 4);
    // The cross over the site runs through the middle of the map.
    const auto dark = [](const QColor& c) { return c.lightness() < 80; };
    const QRect column(origin + QPoint(centre.x(), 0), QSize(1, frame.height()));
    const QRect row(origin + QPoint(0, centre.y()), QSize(frame.width(), 1));
    EXPECT_GT(testsupport::CountPixels(image, column.adjusted(-1, 0, 1, 0), dark), frame.height() * 8 / 10);
    EXPECT_GT(testsupport::CountPixels(image, row.adjusted(0, -1, 0, 1), dark), frame.width() * 8 / 10);
}

// Texts the page's grids refuse say why: letters typed into a position cell, a pasted block with a
// cell that is no number, lines that do not fit into the six business rows.
TEST_F(FrmFieldTest, RefusedTypingAndPastingSaySo)
{
    page->resize(1000, 700);
    page->show();
    QApplication::setActiveWindow(page.get());
    CSpread7& pos = *page->m_gridPosition;
    pos.setFocus();
    pos.SetActiveCell(2, 1);
    // Typed with real keys: the first opens the cell's editor, the rest go into it.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"「ab」は数値ではありません。"), MessageIcon::Warning);
    QTest::keyClicks(&pos, QStringLiteral("a"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("b"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(Cell(2, 1), QStringLiteral("15"));
    EXPECT_EQ(doc.m_dLatMin, 15.0);
    EXPECT_EQ(torva::SitePosition(doc), kDefaultPosition);

    // x TAB y pasted into the position grid: refused whole.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"1 行 1 列目: 「x」は数値ではありません。"), MessageIcon::Warning);
    QApplication::clipboard()->setText(QStringLiteral("x\ty\r\n"));
    pos.SetActiveCell(1, 1);
    QTest::keyClick(&pos, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(torva::SitePosition(doc), kDefaultPosition);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("38"));

    // Nine lines into the six business rows: six pasted, the message counts the three left out.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"表に入りきらない 3 行は貼り付けませんでした。"),
                     MessageIcon::Warning);
    QString lines;
    for (int i = 1; i <= 9; ++i) lines += QStringLiteral(u"行%1\r\n").arg(i);
    QApplication::clipboard()->setText(lines);
    page->m_gridBusiness->setFocus();
    page->m_gridBusiness->SetActiveCell(1, 1);
    page->OnEditPaste();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(doc.m_strBusinessTitle, u"行1");
    EXPECT_EQ(doc.m_strFaxNumber, u"行6");
}

// A paste the position grid refuses is refused before the fault question: the faults stay.
TEST_F(FrmFieldTest, RefusedPositionPasteKeepsTheFaults)
{
    AddFaults();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"「北」は数値ではありません。"), MessageIcon::Warning);
    QApplication::clipboard()->setText(QStringLiteral(u"36\t北\r\n"));
    page->m_gridPosition->SetActiveCell(1, 1);
    page->m_gridPosition->setFocus();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(page->m_gridPosition, &paste);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(doc.GetFaultCount(), 1);
    EXPECT_EQ(torva::SitePosition(doc), kDefaultPosition);
    EXPECT_FALSE(doc.IsModified());
}

// Impossible positions typed with real keys are refused with the grid's range message before the
// fault question: the faults and the document stay as they were. The bounds themselves are taken.
TEST_F(FrmFieldTest, PositionCellsTakeOnlyPossibleValues)
{
    struct Case {
        int col, row;
        const char* typed;
        const char16_t* refusal;  // nullptr: taken
    };
    const Case cases[] = {
        {2, 1, "75", u"75 は入力できる範囲の外です。\n0 から 59 までの数値を入力してください。"},
        {1, 1, "-95", u"-95 は入力できる範囲の外です。\n0 から 90 までの数値を入力してください。"},
        {1, 1, "90.5", u"90.5 は入力できる範囲の外です。"},
        {1, 2, "400", u"400 は入力できる範囲の外です。\n0 から 180 までの数値を入力してください。"},
        {3, 2, "-30.12", u"-30.12 は入力できる範囲の外です。\n0.0000 から 59.9999 までの数値を入力してください。"},
        {3, 1, "60", u"60 は入力できる範囲の外です。"},
        {3, 1, "59.99996", u"59.99996 は入力できる範囲の外です。"},  // would show as 60.0000
        {2, 2, "-1", u"-1 は入力できる範囲の外です。"},
        {1, 1, "90", nullptr},
        {1, 2, "180", nullptr},
        {1, 2, "0", nullptr},
        {2, 1, "59", nullptr},
        {3, 2, "59.9999", nullptr},
    };
    page->resize(1000, 700);
    page->show();
    QApplication::setActiveWindow(page.get());
    CSpread7& pos = *page->m_gridPosition;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        torva::StoreSitePosition(doc, kDefaultPosition);
        page->UpdateForm();
        AddFaults();
        const torva::ProjectState before = doc;
        if (c.refusal)
            ui.ExpectMessage(MessageAnswer::Ok, QString::fromStdU16String(c.refusal), MessageIcon::Warning);
        else
            ui.ExpectMessage(MessageAnswer::No, QStringLiteral("断層データ"), MessageIcon::Warning);
        pos.setFocus();
        pos.SetActiveCell(c.col, c.row);
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClicks(&pos, typed.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
        // A taken value reached the fault question (answered No here); without faults it is stored.
        if (!c.refusal) {
            doc.m_vecFaults.clear();
            ui.Reset();
            pos.SetActiveCell(c.col, c.row);
            QTest::keyClicks(&pos, typed.left(1));
            QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_TRUE(ui.Messages().empty());
            EXPECT_DOUBLE_EQ(torva::SitePosition(doc)[static_cast<std::size_t>((c.row - 1) * 3 + c.col - 1)],
                             typed.toDouble());
        }
        ui.Reset();
        doc.m_vecFaults.clear();
    }
}

// A stored project may hold positions the cells would refuse: the page shows them as they are.
TEST_F(FrmFieldTest, StoredImpossiblePositionIsShownAsItIs)
{
    torva::StoreSitePosition(doc, {-95, 75, -30.12, 400, 0, 0});
    page->UpdateForm();
    EXPECT_EQ(Cell(1, 1), QStringLiteral("-95"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("75"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("-30.1200"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("400"));
    EXPECT_TRUE(ui.Messages().empty());
}

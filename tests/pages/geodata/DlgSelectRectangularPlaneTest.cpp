// The zone dialog driven headless: grid clicks, map clicks, the area text and the keys.
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "geodata/PlaneZones.h"
#include "pages/geodata/DlgHelpFieldRect.h"
#include "pages/geodata/DlgSelectRectangularPlane.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"
#include "support/WidgetPicture.h"

namespace {

// Runs CDlgSelectRectangularPlane without a user: each test sets the outline file, and where it
// matters the zone index, before it calls OnInitDialog. It then acts through the dialog's handlers
// or through real mouse and key events, and checks that the grid's check column, the area label
// and m_nZoneIndex agree. Two ways of counting meet here: m_nZoneIndex, m_outlines and the grid's
// model indexes start at 0, while grid rows and columns start at 1, so zone index 8 is grid row 9.
const QString kShippedTable = QStringLiteral(TORVA_SOURCE_DIR "/data/SystemData/keiarea.csv");

// Writes firstRow only when a checked row is found, and then just the first one; with no check the
// caller's value stays. Going through all 19 rows lets a test see a second check that was left
// behind.
int CheckedRows(CSpread7& grid, int* firstRow = nullptr)
{
    int count = 0;
    for (int r = 1; r <= 19; ++r)
        if (grid.CellText(1, r) == QStringLiteral("1")) {
            if (count++ == 0 && firstRow)
                *firstRow = r;
        }
    return count;
}

// The mean of a zone's vertices: inside every zone of the shipped table.
QPoint ZoneCentre(const CDPoly& poly)
{
    // The sums are divided by the number of points, so the outline must not be empty. The result
    // serves unchanged as a click position, which needs outlines in the map's own pixels with y
    // downward.
    double x = 0, y = 0;
    for (const CDPoint& p : poly.Points()) {
        x += p.x;
        y += p.y;
    }
    return QPoint(static_cast<int>(x / poly.Points().size()), static_cast<int>(y / poly.Points().size()));
}

// Reads through the grid's current cell, so the cell at col, row stays current after the call.
COLORREF ForeColour(CSpread7& grid, int col, int row)
{
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetForeColor();
}

}  // namespace

TEST(DlgSelectRectangularPlane, StartsWithTheGivenZoneChecked)
{
    const struct {
        int zone;
        int checked;
    } cases[] = {{-1, 0}, {0, 1}, {8, 1}, {18, 1}};
    for (const auto& c : cases) {
        CDlgSelectRectangularPlane dlg;
        dlg.m_strOutlineFile = kShippedTable;
        dlg.m_nZoneIndex = c.zone;
        dlg.OnInitDialog();
        int row = 0;
        EXPECT_EQ(CheckedRows(*dlg.m_grid, &row), c.checked) << c.zone;
        if (c.checked) {
            EXPECT_EQ(row, c.zone + 1);
            EXPECT_EQ(dlg.m_lblArea->text(), torva::ToQString(torva::PlaneZone(c.zone + 1).areaText));
            // In a COLORREF the lowest byte is red, so 0x8000FF is red 255, green 0, blue 128.
            EXPECT_EQ(ForeColour(*dlg.m_grid, 3, row), 0x8000FFu);
        } else {
            EXPECT_TRUE(dlg.m_lblArea->text().isEmpty());
        }
        // Looks at a row that is not chosen: row 1, or row 2 when zone 0 has taken row 1.
        EXPECT_EQ(ForeColour(*dlg.m_grid, 2, c.zone == 0 ? 2 : 1), 0u);
        EXPECT_EQ(dlg.m_outlines.size(), 19u);
    }
}

// The longest area texts (zones I, XI, XIII) take five lines; none may be cut off at the bottom.
TEST(DlgSelectRectangularPlane, EveryZonesAreaTextFitsItsBox)
{
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = kShippedTable;
    // One dialog is initialised 19 times, so each OnInitDialog must replace the previous zone's
    // text.
    for (int zone = 0; zone < 19; ++zone) {
        dlg.m_nZoneIndex = zone;
        dlg.OnInitDialog();
        ASSERT_FALSE(dlg.m_lblArea->text().isEmpty()) << zone;
        EXPECT_LE(dlg.m_lblArea->heightForWidth(dlg.m_lblArea->width()), dlg.m_lblArea->height()) << "zone " << zone + 1;
        EXPECT_LE(dlg.m_lblArea->geometry().bottom(), dlg.height()) << zone;
    }
}

TEST(DlgSelectRectangularPlane, GridClicksMoveTheSingleCheck)
{
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = kShippedTable;
    dlg.m_nZoneIndex = 4;
    dlg.OnInitDialog();
    // Column 2 is not the check column, yet the click moves the check from row 5 to row 10, which
    // is index 9.
    dlg.OnZoneGridClicked(2, 10);
    int row = 0;
    EXPECT_EQ(CheckedRows(*dlg.m_grid, &row), 1);
    EXPECT_EQ(row, 10);
    EXPECT_EQ(dlg.m_nZoneIndex, 9);
    EXPECT_EQ(ForeColour(*dlg.m_grid, 2, 10), 0x8000FFu);
    EXPECT_EQ(ForeColour(*dlg.m_grid, 2, 5), 0u);
    EXPECT_EQ(dlg.m_lblArea->text(), torva::ToQString(torva::PlaneZone(10).areaText));
    // The checked row again, and rows outside 1..19, change nothing.
    for (int r : {10, 0, 20, -1000}) {
        // A click on row 10 must not switch its own check off; 0 and 20 lie just outside the valid
        // rows.
        dlg.OnZoneGridClicked(1, r);
        EXPECT_EQ(CheckedRows(*dlg.m_grid, &row), 1);
        EXPECT_EQ(row, 10);
        EXPECT_EQ(dlg.m_nZoneIndex, 9);
    }
}

TEST(DlgSelectRectangularPlane, RealClickOnAGridRowChecksIt)
{
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = kShippedTable;
    dlg.OnInitDialog();
    dlg.show();
    CSpread7& g = *dlg.m_grid;
    // Model index (2, 1) is grid row 3, column 2, hence zone index 2. The rectangle is in viewport
    // coordinates, so the click goes to the viewport and not to the grid itself.
    const QRect cell = g.visualRect(g.model()->index(2, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dlg.m_nZoneIndex, 2);
    EXPECT_EQ(g.CellText(1, 3), QStringLiteral("1"));
}

TEST(DlgSelectRectangularPlane, MapClicksSelectTheZoneUnderTheCursor)
{
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = kShippedTable;
    dlg.OnInitDialog();
    dlg.show();
    // The loop indexes m_outlines up to 18, so a short table must stop the test here.
    ASSERT_EQ(dlg.m_outlines.size(), 19u);
    for (int zone = 0; zone < 19; ++zone) {
        QTest::mouseClick(dlg.m_picMap, Qt::LeftButton, {}, ZoneCentre(dlg.m_outlines[static_cast<std::size_t>(zone)]));
        EXPECT_EQ(dlg.m_nZoneIndex, zone);
        int row = 0;
        EXPECT_EQ(CheckedRows(*dlg.m_grid, &row), 1);
        EXPECT_EQ(row, zone + 1);
    }
    // The sea selects nothing: the last choice stays.
    QTest::mouseClick(dlg.m_picMap, Qt::LeftButton, {}, QPoint(480, 300));
    EXPECT_EQ(dlg.m_nZoneIndex, 18);
}

TEST(DlgSelectRectangularPlane, OverlappingOutlinesSelectTheFirstInTheFile)
{
    const std::filesystem::path file = std::filesystem::path(TORVA_BINARY_DIR) / "overlapping_keiarea.csv";
    // Two squares that share the area from 50 to 100 on both axes. The temporary stream is
    // destroyed at the end of this statement, which closes the file before the dialog reads it.
    std::ofstream(file) << "KEI\n0,0\n100,0\n100,100\n0,100\nKEI\n50,50\n150,50\n150,150\n50,150\n";
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = QString::fromStdString(file.string());
    dlg.OnInitDialog();
    // The file's y axis points up and the map is 500 pixels high, so file point (75, 75) is
    // clicked at (75, 425). It lies in both squares.
    dlg.OnStnClickedZoneMap(QPoint(75, 500 - 75));
    EXPECT_EQ(dlg.m_nZoneIndex, 0);
    // File point (125, 125) lies in the second square alone, which shows that this one was loaded
    // and can be selected.
    dlg.OnStnClickedZoneMap(QPoint(125, 500 - 125));
    EXPECT_EQ(dlg.m_nZoneIndex, 1);
}

TEST(DlgSelectRectangularPlane, MissingTableLeavesTheGridWorking)
{
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = QStringLiteral("/nonexistent/keiarea.csv");
    dlg.m_nZoneIndex = 3;
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.m_outlines.empty());
    dlg.OnStnClickedZoneMap(QPoint(250, 250));
    EXPECT_EQ(dlg.m_nZoneIndex, 3);
    dlg.OnZoneGridClicked(1, 7);
    EXPECT_EQ(dlg.m_nZoneIndex, 6);
}

TEST(DlgSelectRectangularPlane, EnterAndEscapeDoNotClose)
{
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = kShippedTable;
    dlg.OnInitDialog();
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Return);
    // result() is 0 both for a dialog still open and for a rejected one, so it takes isVisible to
    // show that Escape did nothing.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    dlg.m_btnOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(DlgSelectRectangularPlane, PictureOfTheDialog)
{
    CDlgSelectRectangularPlane dlg;
    dlg.m_strOutlineFile = kShippedTable;
    dlg.m_nZoneIndex = 8;
    dlg.OnInitDialog();
    dlg.show();
    const QImage image = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(image.save(QStringLiteral(TORVA_BINARY_DIR "/dlg_select_rectangular_plane.png")));
    // The zone map stands whole in its place.
    EXPECT_EQ(dlg.m_picMap->pixmap().size(), QSize(500, 500));
    EXPECT_EQ(testsupport::PixelsOffThePixmap(image, dlg, *dlg.m_picMap), 0);
    // The chosen zone's row (IX) alone is checked and written in the marking colour.
    const auto marked = [](const QColor& c) { return c.red() > c.green() + 80; };
    for (int r = 1; r <= 19; ++r) {
        // Model columns 1 to 3 are grid columns 2 to 4; the check column is left out of the colour
        // count.
        const QModelIndex first = dlg.m_grid->model()->index(r - 1, 1), last = dlg.m_grid->model()->index(r - 1, 3);
        const QRect cells = dlg.m_grid->visualRect(first).united(dlg.m_grid->visualRect(last));
        // The picture was taken of the whole dialog, so the cells' viewport rectangle is moved
        // into dialog coordinates.
        const QRect place(dlg.m_grid->viewport()->mapTo(&dlg, cells.topLeft()), cells.size());
        const int red = testsupport::CountPixels(image, place, marked);
        EXPECT_EQ(dlg.m_grid->CellText(1, r) == QStringLiteral("1"), r == 9) << r;
        if (r == 9)
            EXPECT_GT(red, 30) << r;
        else
            EXPECT_EQ(red, 0) << r;
    }
    // The grid shows every caption and origin whole; the zone numbers stand centred, the origins right.
    const CSpread7& grid = *dlg.m_grid;
    // Header and cells can have different fonts, so each is measured with its own; 6 pixels are
    // allowed for margins.
    const QFontMetrics header = grid.horizontalHeader()->fontMetrics(), cells = grid.fontMetrics();
    for (int c = 2; c <= 4; ++c) {
        EXPECT_LE(header.horizontalAdvance(grid.CellText(c, CSpread7::kHeader)) + 6, grid.columnWidth(c - 1)) << c;
        for (int r = 1; r <= 19; ++r) {
            EXPECT_LE(cells.horizontalAdvance(grid.CellText(c, r)) + 6, grid.columnWidth(c - 1)) << c << " " << r;
            const auto align = grid.model()->index(r - 1, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            EXPECT_EQ(align & Qt::AlignHorizontal_Mask, c == 2 ? Qt::AlignHCenter : Qt::AlignRight) << c << " " << r;
        }
    }
    // The help dialog shows its explanatory picture whole.
    CDlgHelpFieldRect help;
    help.show();
    const QImage helpImage = help.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(helpImage.save(QStringLiteral(TORVA_BINARY_DIR "/dlg_help_field_rect.png")));
    const QList<QLabel*> labels = help.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_GT(labels.front()->pixmap().width(), 600);
    EXPECT_EQ(testsupport::PixelsOffThePixmap(helpImage, help, *labels.front()), 0);
}

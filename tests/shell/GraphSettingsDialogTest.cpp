#include "shell/GraphSettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "support/WidgetPicture.h"

namespace {

// A page as the dialogs see it: a holder for the graph, the graph panel's copy of it, and a log of
// the calls that reached it. Like a page, every handler copies the holder into the panel's copy.
struct FakePage {
    GraphSettings holder;
    // The open dialog keeps a pointer to this member, so the page has to be declared before the
    // dialog and must not be moved while the dialog lives.
    GraphSettings panel;
    struct Call {
        std::string kind;
        // Filled by apply. The two resets log a default-constructed value here, so it says nothing
        // about the page after a reset.
        GraphSettings settings;
    };
    std::vector<Call> calls;

    // Each handler captures this, so the page must outlive the dialog that holds them. With
    // withColours false, resetColor stays as the handlers struct initialises it.
    GraphSettingsHandlers Handlers(bool withColours = true)
    {
        GraphSettingsHandlers h;
        h.apply = [this](const GraphSettings& s) {
            calls.push_back({"apply", s});
            // Going through the holder leaves both copies equal, and it also works when s refers
            // to the panel copy itself.
            holder = s;
            panel = holder;
        };
        h.resetRange = [this] {
            calls.push_back({"resetRange", {}});
            // The defaults go into the holder and reach the panel copy on the next line. The
            // dialog has to reload from there, since the handler hands nothing back.
            ApplyDefaultAxisSettings(holder);
            panel = holder;
        };
        if (withColours) {
            h.resetColor = [this] {
                calls.push_back({"resetColor", {}});
                // Resets the time, spectrum and Fourier curves together, whichever dialog asked.
                // Ranges and m_clrExtra keep their values.
                holder.m_clrTimeCurve = holder.m_clrSpecCurve = holder.m_clrFourierCurve = kDefaultCurveColor;
                panel = holder;
            };
        }
        return h;
    }
    // The names of the logged calls in the order they came, so that one comparison checks both
    // their number and their sequence.
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> k;
        for (const Call& c : calls) k.push_back(c.kind);
        return k;
    }
};

// Opens any dialog class that has m_notify, m_pSettings and OnInitDialog. The handlers and the
// pointer are set before OnInitDialog because that step loads the grids from the settings. A test
// must put its starting values into page.panel beforehand; values put into the holder are
// overwritten here. The dialog is not shown, so a test that needs focus or visibility calls show
// itself.
template <class Dialog>
std::unique_ptr<Dialog> Open(FakePage& page)
{
    page.holder = page.panel;  // the page copied its holder in before it opened the dialog
    auto dlg = std::make_unique<Dialog>();
    dlg->m_notify = page.Handlers();
    dlg->m_pSettings = &page.panel;
    dlg->OnInitDialog();
    return dlg;
}

// Types the text into the cell as the user would and reports the change to the dialog.
void Type(CSpread7& grid, int column, int row, const QString& text)
{
    grid.SetCellText(column, row, text);
    emit grid.CellChanged(column, row);
}

// GetLock answers for the grid's current cell, so the cell is made current first. The grid stays
// on that cell afterwards, which is why it is taken by non-const reference.
bool Locked(CSpread7& grid, int column, int row)
{
    grid.SetRow(row);
    grid.SetCol(column);
    return grid.GetLock();
}

// Moves the current cell just as Locked does.
COLORREF Back(CSpread7& grid, int column, int row)
{
    grid.SetRow(row);
    grid.SetCol(column);
    return grid.GetBackColor();
}

}  // namespace

TEST(GraphSettingsDialog, OpeningLoadsTheSettingsAndSendsNothing)
{
    FakePage page;
    // Set before opening, so that the colour cell checked below can only have got it from the
    // settings. Row 2 of the colour grid belongs to the spectrum curve.
    page.panel.m_clrSpecCurve = 0x00123456;
    auto dlg = Open<CDlgGraphEdit>(page);
    EXPECT_TRUE(page.calls.empty());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral(u"描画設定"));
    EXPECT_TRUE(dlg->findChild<QCheckBox*>() != nullptr);
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridTime, 2, 1), QStringLiteral("30.0000"));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridTime, 1, 2), QStringLiteral("-500.0000"));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridTime, CSpread7::kHeader, CSpread7::kHeader),
              QStringLiteral(u"グラフ(時間-平均応答加速度)"));
    // Spectrum axis logarithmic: the cells hold the exponents, the step cell reads "対数".
    EXPECT_EQ(SpreadGetDouble(*dlg->m_gridSpectrum, 1, 1), -2.0);
    // The cells show the base-10 logarithm of the period: the default minimum 0.01 reads -2 and
    // the default maximum 10 reads 1.
    EXPECT_EQ(SpreadGetDouble(*dlg->m_gridSpectrum, 2, 1), 1.0);
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridSpectrum, 3, 1), QStringLiteral(u"対数"));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridSpectrum, CSpread7::kHeader, CSpread7::kHeader),
              QStringLiteral(u"周期-加速度応答スペクトル(対数)"));
    // Fourier axis linear.
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridFourier, 3, 1), QStringLiteral("2.0000"));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridFourier, CSpread7::kHeader, 1), QStringLiteral(u"周期T (sec)"));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridColor, 1, 1), QStringLiteral(u"時間-平均応答加速度"));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridColor, 1, 3), QStringLiteral(u"フーリエスペクトル"));
    EXPECT_EQ(Back(*dlg->m_gridColor, 2, 2), 0x00123456u);
    // The dialog keeps a copy of the settings it opened with; Cancel is expected to send those
    // values back.
    EXPECT_EQ(dlg->m_savedSettings, page.panel);
    testsupport::SaveWidgetPicture(*dlg, QStringLiteral("dlg_graph_edit.png"));
}

TEST(GraphSettingsDialog, AutomaticRangesLockTheRangesTheDataGive)
{
    FakePage page;
    auto dlg = Open<CDlgGraphEdit>(page);
    // Columns 1 and 2 hold minimum and maximum, column 3 the step. With automatic ranges, both
    // rows of the time grid lock their limits, while the spectrum and Fourier grids lock the value
    // row and leave the period row open. The steps listed here stay editable.
    const struct {
        CSpread7* grid;
        int column, row;
        bool lockedWhenAuto;
    } cells[] = {
        {dlg->m_gridTime, 1, 1, true},      {dlg->m_gridTime, 2, 2, true},     {dlg->m_gridTime, 3, 1, false},
        {dlg->m_gridSpectrum, 1, 2, true},  {dlg->m_gridSpectrum, 3, 2, false},
        {dlg->m_gridSpectrum, 1, 1, false}, {dlg->m_gridFourier, 2, 2, true},  {dlg->m_gridFourier, 1, 1, false},
    };
    for (const auto& c : cells) EXPECT_EQ(Locked(*c.grid, c.column, c.row), c.lockedWhenAuto);

    // Automatic ranges are on by default, so one click turns them off. The change goes to the page
    // at once, without waiting for OK.
    dlg->m_chkAuto->click();
    EXPECT_EQ(page.Kinds(), std::vector<std::string>{"apply"});
    EXPECT_EQ(page.holder.m_bAutoScale, 0);
    for (const auto& c : cells) {
        const bool stillLocked = c.grid == dlg->m_gridSpectrum && c.column == 3 && c.row == 1;
        EXPECT_EQ(Locked(*c.grid, c.column, c.row), stillLocked);
    }
}

TEST(GraphSettingsDialog, RangeEdits)
{
    // Fills expected2 where a case has no second field. NaN compares equal to nothing, so a
    // comparison made by mistake would fail rather than pass.
    const double nan = std::nan("");
    struct Case {
        const char* what;
        int grid;  // 0 time, 1 spectrum, 2 Fourier
        int column, row;
        QString typed;
        // A pointer to member lets a table row name the field to check; it is read from the page
        // as page.panel.*field.
        double GraphSettings::*field;
        double expected;
        double GraphSettings::*field2;
        double expected2;
        QString cellAfter;  // "" = not checked
        int cellColumn;
        // True when exactly one call must reach the page, false when the edit must stay
        // unreported.
        bool sends;
    };
    // Expected values follow from the defaults. The time range is 0 to 30: typing -5 as the
    // maximum leaves the limits reversed, so they are exchanged to -5 and 0, and the maximum cell
    // then reads 0.0000. On the logarithmic axis the exponents are -2 and 1: typing -3 as the
    // maximum gives exponents -3 and -2, stored as 0.001 and 0.01. Limits that come out equal are
    // refused, as an axis needs some length, and an emptied limit goes back to its former value.
    const Case cases[] = {
        {"maximum below minimum: exchanged", 0, 2, 1, "-5", &GraphSettings::m_dTimeMin, -5.0,
         &GraphSettings::m_dTimeMax, 0.0, "0.0000", 2, true},
        {"time step 0 becomes 1", 0, 3, 1, "0", &GraphSettings::m_dTimePitch, 1.0, nullptr, nan, "1.0000", 3, true},
        {"acceleration step below 1 becomes 1", 0, 3, 2, "0.5", &GraphSettings::m_dAccPitch, 1.0, nullptr, nan,
         "1.0000", 3, true},
        {"same value sends nothing", 0, 2, 1, "30", &GraphSettings::m_dTimeMax, 30.0, nullptr, nan, "", 0, false},
        {"log period exponents", 1, 1, 1, "-1", &GraphSettings::m_dSpecPeriodLogMin, 0.1,
         &GraphSettings::m_dSpecPeriodLogMax, 10.0, "", 0, true},
        {"reversed log exponents", 1, 2, 1, "-3", &GraphSettings::m_dSpecPeriodLogMin, 0.001,
         &GraphSettings::m_dSpecPeriodLogMax, 0.01, "-2.0000", 2, true},
        {"log exponents unchanged", 1, 1, 1, "-2", &GraphSettings::m_dSpecPeriodLogMin, 0.01, nullptr, nan, "", 0,
         false},
        {"spectrum value step raised", 1, 3, 2, "0", &GraphSettings::m_dSpecAccPitch, 1.0, nullptr, nan, "1.0000",
         3, true},
        {"linear period step emptied becomes 0.01", 2, 3, 1, "", &GraphSettings::m_dFourierPeriodPitch, 0.01,
         nullptr, nan, "0.0100", 3, true},
        {"linear period maximum", 2, 2, 1, "20", &GraphSettings::m_dFourierPeriodMax, 20.0, nullptr, nan, "", 0,
         true},
        {"emptied minimum keeps its value", 2, 1, 2, "", &GraphSettings::m_dFourierAmpMin, 0.0, nullptr, nan,
         "0.0000", 1, false},
        {"emptied time maximum keeps its value", 0, 2, 1, "", &GraphSettings::m_dTimeMax, 30.0, nullptr, nan,
         "30.0000", 2, false},
        {"emptied log minimum keeps its period", 1, 1, 1, "", &GraphSettings::m_dSpecPeriodLogMin, 0.01, nullptr, nan,
         "-2.0000", 1, false},
        {"equal minimum and maximum refused", 0, 1, 1, "30", &GraphSettings::m_dTimeMin, 0.0,
         &GraphSettings::m_dTimeMax, 30.0, "0.0000", 1, false},
        {"equal log exponents refused", 1, 2, 1, "-2", &GraphSettings::m_dSpecPeriodLogMax, 10.0,
         &GraphSettings::m_dSpecPeriodLogMin, 0.01, "1.0000", 2, false},
        {"equal spectrum values refused", 1, 2, 2, "0", &GraphSettings::m_dSpecAccMax, 1200.0, nullptr, nan,
         "", 0, false},
        {"header cell ignored", 0, 0, 1, "9", &GraphSettings::m_dTimeMin, 0.0, nullptr, nan, "", 0, false},
    };
    // Every case gets its own page and dialog, so the expected values can rely on the defaults and
    // no edit carries over.
    for (const Case& c : cases) {
        FakePage page;
        // Automatic ranges would lock the limit cells that many cases type into.
        page.panel.m_bAutoScale = 0;
        auto dlg = Open<CDlgGraphEdit>(page);
        CSpread7* grid = c.grid == 0 ? dlg->m_gridTime : c.grid == 1 ? dlg->m_gridSpectrum : dlg->m_gridFourier;
        // Column 0 is the row header. That case sends the signal without changing any text,
        // because only the dialog's reaction to the column matters.
        if (c.column >= 1) {
            Type(*grid, c.column, c.row, c.typed);
        } else {
            emit grid->CellChanged(c.column, c.row);
        }
        EXPECT_EQ(page.calls.size(), c.sends ? 1u : 0u) << c.what;
        // Periods on the logarithmic axis come out of a power of ten, so the comparison allows for
        // rounding.
        EXPECT_DOUBLE_EQ(page.panel.*c.field, c.expected) << c.what;
        if (c.field2) {
            EXPECT_DOUBLE_EQ(page.panel.*c.field2, c.expected2) << c.what;
        }
        if (!c.cellAfter.isEmpty()) {
            // The cell read back can differ from the one typed into, so the table names its
            // column; the row is the same.
            EXPECT_EQ(SpreadGetCellText(*grid, c.cellColumn, c.row), c.cellAfter) << c.what;
        }
        if (c.sends) {
            // An edit that was sent must have reached the holder as well, not just the panel copy.
            EXPECT_EQ(page.holder, page.panel) << c.what;
        }
    }
}

TEST(GraphSettingsDialog, LogCheckBoxSwitchesThePeriodCells)
{
    FakePage page;
    auto dlg = Open<CDlgGraphEdit>(page);
    dlg->m_chkLogSpectrum->click();
    EXPECT_EQ(page.Kinds(), std::vector<std::string>{"apply"});
    EXPECT_EQ(page.holder.m_bSpecLogAxis, 0);
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridSpectrum, CSpread7::kHeader, 1), QStringLiteral(u"周期T (sec)"));
    // The linear axis has limits of its own. The cell changes from exponent 1, a period of 10, to
    // 50, so switching shows other stored values and does not convert the logarithmic ones.
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridSpectrum, 2, 1), QStringLiteral("50.0000"));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridSpectrum, 3, 1), QStringLiteral("5.0000"));
    EXPECT_FALSE(Locked(*dlg->m_gridSpectrum, 3, 1));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridColor, 1, 2), QStringLiteral(u"周期-加速度応答スペクトル"));

    dlg->m_chkLogFourier->click();
    EXPECT_EQ(page.holder.m_bFourierLogAxis, 1);
    EXPECT_EQ(SpreadGetDouble(*dlg->m_gridFourier, 1, 1), -1.0);
    // A logarithmic axis has no step to type, so the step cell is locked even though the limits of
    // the period can be edited.
    EXPECT_TRUE(Locked(*dlg->m_gridFourier, 3, 1));
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridColor, 1, 3), QStringLiteral(u"フーリエスペクトル(対数)"));
}

TEST(GraphSettingsDialog, ResetRangeAsksThePageThenReloadsAndApplies)
{
    FakePage page;
    page.panel.m_bAutoScale = 0;
    // A colour other than the default, to show that resetting the ranges leaves the colours alone.
    page.panel.m_clrTimeCurve = 0x00ABCDEF;
    auto dlg = Open<CDlgGraphEdit>(page);
    Type(*dlg->m_gridTime, 2, 1, "60");
    // Drops the apply caused by the typed 60, so the log below holds just the calls of the reset.
    page.calls.clear();

    dlg->m_btnResetRange->click();
    // The page resets its own settings first; the dialog then reloads them and sends them back. In
    // the reverse order it would apply the old ranges.
    EXPECT_EQ(page.Kinds(), (std::vector<std::string>{"resetRange", "apply"}));
    EXPECT_EQ(page.panel.m_dTimeMax, 30.0);
    EXPECT_EQ(page.panel.m_bAutoScale, 1);
    EXPECT_EQ(page.panel.m_clrTimeCurve, 0x00ABCDEFu);
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridTime, 2, 1), QStringLiteral("30.0000"));
    EXPECT_TRUE(dlg->m_chkAuto->isChecked());
    // The defaults turn automatic ranges on again, so the cell that was open for typing is locked
    // once more.
    EXPECT_TRUE(Locked(*dlg->m_gridTime, 2, 1));
}

TEST(GraphSettingsDialog, ResetColourAsksThePageThenReloadsAndApplies)
{
    FakePage page;
    page.panel.m_clrTimeCurve = page.panel.m_clrFourierCurve = 0x0000FF00;
    // The counterpart of the range reset: a maximum other than the default 30 has to survive a
    // reset of the colours.
    page.panel.m_dTimeMax = 45.0;
    auto dlg = Open<CDlgGraphEdit>(page);
    dlg->m_btnResetColor->click();
    EXPECT_EQ(page.Kinds(), (std::vector<std::string>{"resetColor", "apply"}));
    EXPECT_EQ(page.panel.m_clrTimeCurve, kDefaultCurveColor);
    EXPECT_EQ(page.panel.m_dTimeMax, 45.0);
    EXPECT_EQ(Back(*dlg->m_gridColor, 2, 1), kDefaultCurveColor);
    EXPECT_EQ(Back(*dlg->m_gridColor, 2, 3), kDefaultCurveColor);
}

TEST(GraphSettingsDialog, ColourPickSetsTheCurveColour)
{
    torva::ScriptedUiServices ui;
    FakePage page;
    auto dlg = Open<CDlgGraphEdit>(page);
    // An empty answer plays the user closing the colour chooser without a choice; nothing may be
    // sent then.
    ui.ExpectColor(std::nullopt);
    emit dlg->m_gridColor->CellClicked(2, 3);
    EXPECT_TRUE(page.calls.empty());
    emit dlg->m_gridColor->CellClicked(1, 3);  // the name column opens nothing
    ui.ExpectColor(0x00224466);
    emit dlg->m_gridColor->CellClicked(2, 3);
    // Both scripted answers were used, so the cancelled click did open the chooser and was not
    // merely ignored.
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(page.Kinds(), std::vector<std::string>{"apply"});
    EXPECT_EQ(page.panel.m_clrFourierCurve, 0x00224466u);
    EXPECT_EQ(page.panel.m_clrTimeCurve, kDefaultCurveColor);
    EXPECT_EQ(Back(*dlg->m_gridColor, 2, 3), 0x00224466u);
}

TEST(GraphSettingsDialog, CancelSendsTheOpeningSettingsOnce)
{
    FakePage page;
    page.panel.m_bAutoScale = 0;
    // Copied before the dialog opens, because page.panel changes with each edit that follows.
    const GraphSettings opening = page.panel;
    auto dlg = Open<CDlgGraphEdit>(page);
    Type(*dlg->m_gridTime, 2, 1, "60");
    dlg->m_chkLogSpectrum->click();
    ASSERT_EQ(page.calls.size(), 2u);
    ASSERT_NE(page.panel, opening);

    dlg->show();
    // The button is found by its caption among all push buttons of the dialog.
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral(u"キャンセル")) b->click();
    }
    // Two changes were applied, yet Cancel adds a single call that restores everything, rather
    // than one call for each change.
    ASSERT_EQ(page.calls.size(), 3u);
    EXPECT_EQ(page.calls.back().kind, "apply");
    EXPECT_EQ(page.calls.back().settings, opening);
    EXPECT_EQ(page.panel, opening);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
}

TEST(GraphSettingsDialog, EscapeDoesNotCloseAndEnterMovesOn)
{
    FakePage page;
    auto dlg = Open<CDlgGraphEdit>(page);
    dlg->show();
    // Focus is given to widgets of the active window, so without this the focus check after Enter
    // would have nothing to rely on.
    QApplication::setActiveWindow(dlg.get());
    dlg->m_chkAuto->setFocus();
    QTest::keyClick(dlg->m_chkAuto, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(page.calls.empty());
    QTest::keyClick(dlg->m_chkAuto, Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(page.calls.empty());
    // Enter acts as a move to the next control here, so the focus must have left the check box.
    EXPECT_NE(QApplication::focusWidget(), dlg->m_chkAuto);
    // On the OK button Enter closes the dialog as OK, sending nothing.
    dlg->m_btnOk->setFocus();
    QTest::keyClick(dlg->m_btnOk, Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(page.calls.empty());
}

TEST(GraphSettingsDialog, SpectrumDialogEditsTheSpectrumBlockOnly)
{
    torva::ScriptedUiServices ui;
    FakePage page;
    auto dlg = Open<CDlgGraphEditAccSpec>(page);
    testsupport::SaveWidgetPicture(*dlg, QStringLiteral("dlg_graph_edit_acc_spec.png"));
    EXPECT_TRUE(Locked(*dlg->m_gridRange, 1, 2));
    EXPECT_FALSE(Locked(*dlg->m_gridRange, 3, 2));
    // This dialog's colour grid starts with the spectrum curve, so row 1 here is what row 2 is in
    // the full dialog.
    EXPECT_EQ(SpreadGetCellText(*dlg->m_gridColor, 1, 1), QStringLiteral(u"周期-加速度応答スペクトル(対数)"));
    Type(*dlg->m_gridRange, 3, 2, "250");
    EXPECT_EQ(page.panel.m_dSpecAccPitch, 250.0);
    ui.ExpectColor(0x00010203);
    emit dlg->m_gridColor->CellClicked(2, 1);
    EXPECT_EQ(page.panel.m_clrSpecCurve, 0x00010203u);
    EXPECT_EQ(page.panel.m_clrTimeCurve, kDefaultCurveColor);
    dlg->m_btnResetColor->click();
    EXPECT_EQ(page.Kinds(), (std::vector<std::string>{"apply", "apply", "resetColor", "apply"}));
    EXPECT_EQ(page.panel.m_clrSpecCurve, kDefaultCurveColor);
}

TEST(GraphSettingsDialog, ReferenceDialogHasNoColours)
{
    FakePage page;
    auto dlg = Open<CDlgGraphEditBaseSpec>(page);
    testsupport::SaveWidgetPicture(*dlg, QStringLiteral("dlg_graph_edit_base_spec.png"));
    // The parts a dialog lacks are null pointers, so code shared with the other dialogs has to
    // test them before use.
    EXPECT_EQ(dlg->m_gridColor, nullptr);
    EXPECT_EQ(dlg->m_btnResetColor, nullptr);
    dlg->m_chkLog->click();
    EXPECT_EQ(page.panel.m_bSpecLogAxis, 0);
    dlg->m_btnResetRange->click();
    EXPECT_EQ(page.Kinds(), (std::vector<std::string>{"apply", "resetRange", "apply"}));
    // The click on the check box had turned the logarithmic axis off; the default axis settings
    // turn it back on.
    EXPECT_EQ(page.panel.m_bSpecLogAxis, 1);
}

TEST(GraphSettingsDialog, ResultDialogPicksSeedAndAdjustedColours)
{
    torva::ScriptedUiServices ui;
    FakePage page;
    // The six colours fill columns 2 and 3 of the grid, three rows each, so a cell shows entry
    // (column - 2) * 3 + (row - 1). Cell (2,3) is entry 2 with value 3, cell (3,1) is entry 3 with
    // value 4, and the click on (3,2) below changes entry 4.
    page.panel.m_clrExtra = {1, 2, 3, 4, 5, 6};
    auto dlg = Open<CDlgGraphEditVisual>(page);
    testsupport::SaveWidgetPicture(*dlg, QStringLiteral("dlg_graph_edit_visual.png"));
    // The dialog has not been shown, so isVisible would be false for every child. isVisibleTo
    // tells whether the group would appear with the dialog.
    EXPECT_FALSE(dlg->m_groupColor->isVisibleTo(dlg.get()));
    EXPECT_EQ(Back(*dlg->m_gridColor, 2, 3), 3u);
    EXPECT_EQ(Back(*dlg->m_gridColor, 3, 1), 4u);
    ui.ExpectColor(0x00777777);
    emit dlg->m_gridColor->CellClicked(3, 2);
    EXPECT_EQ(page.panel.m_clrExtra[4], 0x00777777u);
    EXPECT_EQ(page.panel.m_clrSpecCurve, kDefaultCurveColor);
    // Its range grids behave as those of the full dialog.
    page.panel.m_bAutoScale = 0;
    // The setting was changed behind the dialog's back, so the grids are filled again and the
    // locks worked out anew before typing.
    dlg->SetupGrids();
    dlg->LockRangeCells();
    Type(*dlg->m_gridTime, 3, 1, "0");
    EXPECT_EQ(page.panel.m_dTimePitch, 1.0);
}

// A range typed into a cell and not left is applied when OK is clicked (or pressed with Enter
// after the focus moved there by Tab): the dialog's OK never loses a typed value.
TEST(GraphSettingsDialog, ATypedCellIsAppliedByOk)
{
    for (const bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "mouse" : "Tab and Enter");
        FakePage page;
        page.panel.m_bAutoScale = 0;
        auto dlg = Open<CDlgGraphEdit>(page);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        CSpread7& grid = *dlg->m_gridTime;
        const QRect cell = grid.visualRect(grid.model()->index(0, 1));  // time maximum
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        // The first key goes to the grid and opens the cell editor. From then on the editor has
        // the focus, so the next key is sent to the focus widget, and the cell text becomes 45.
        QTest::keyClicks(grid.viewport(), QStringLiteral("4"));
        ASSERT_TRUE(grid.GetEditMode());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        if (byMouse) {
            QTest::mouseClick(dlg->m_btnOk, Qt::LeftButton, {}, dlg->m_btnOk->rect().center());
        } else {
            // Moving the focus away from the open editor is what hands its text to the grid,
            // before Enter reaches the button.
            dlg->m_btnOk->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dlg->m_btnOk, Qt::Key_Return);
        }
        // Lets events still queued by the click or the focus change run before the results are
        // read.
        QApplication::processEvents();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(page.holder.m_dTimeMax, 45.0);
        EXPECT_EQ(page.panel.m_dTimeMax, 45.0);
    }
}

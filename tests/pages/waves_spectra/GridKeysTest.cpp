// Typing into the number grids of the waveform registration page, the seed page and the target
// spectrum page with real keys: Enter commits and goes to the next row (past the last row of a
// waveform grid to a new row), Tab commits and moves on, Escape drops the typed text, and a text
// that is no number is refused with a message while the cell shows its stored value again.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "pages/waves_spectra/FrmOrigSeismicWave.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "pages/waves_spectra/FrmRespOrigSeismicWave.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// A page with a three-row grid whose typed column holds 1, -2 and 3.
struct GridPage {
    CKestruneDoc doc;
    std::unique_ptr<QWidget> page;
    CSpread7* grid = nullptr;
    CSpread7* ranges = nullptr;  // the range grid of a waveform page
    int column = 2;
    std::function<std::vector<double>()> stored;  // the typed column as the document holds it
};

using PageMaker = std::function<void(GridPage&)>;

void AddWave(CKestruneDoc& doc, const std::u16string& name)
{
    doc.m_listWaves.Add(name);
    doc.m_listWaves.SetTimeStep(name, 0.01);
    doc.m_listWaves.SetSamples(name, {1.0, -2.0, 3.0});
}

void MakeRegistrationPage(GridPage& p)
{
    AddWave(p.doc, u"A");
    p.doc.m_listWaves.SetCurrent(u"A");
    auto page = std::make_unique<CFrmOrigSeismicWave>(p.doc);
    page->InitForm();
    page->UpdateForm();
    p.grid = page->m_gridData;
    p.ranges = page->m_gridRange;
    p.stored = [&p] { return p.doc.GetWaveSamples(u"A"); };
    p.page = std::move(page);
}

void MakeSeedPage(GridPage& p)
{
    AddWave(p.doc, u"地震波形");
    auto page = std::make_unique<CFrmRespOrigSeismicWave>(p.doc);
    page->InitForm();
    page->UpdateForm();
    p.grid = page->m_gridData;
    p.ranges = page->m_gridRange;
    p.stored = [&p] { return p.doc.GetWaveSamples(p.doc.GetWaveName(0)); };
    p.page = std::move(page);
}

void MakeTargetPage(GridPage& p)
{
    p.doc.m_listRespSpectrum.Add(u"T");
    p.doc.SetRespSpectrumPeriods(u"T", {0.1, 0.2, 0.3});
    p.doc.SetRespSpectrumValues(u"T", {1.0, -2.0, 3.0});
    auto page = std::make_unique<CFrmRespAdjustSpectrum>(p.doc);
    page->InitForm();
    page->UpdateForm();
    p.grid = page->m_grid;
    p.stored = [&p] { return p.doc.GetRespSpectrumValues(u"T"); };
    p.page = std::move(page);
}

struct PageCase {
    const char* name;
    PageMaker make;
    bool enterPastLastRowAddsARow;
};

const PageCase kPages[] = {
    {"registration", MakeRegistrationPage, true},
    {"seed", MakeSeedPage, true},
    {"target", MakeTargetPage, false},
};

class GridKeys : public ::testing::TestWithParam<PageCase> {
protected:
    void SetUp() override
    {
        GetParam().make(p);
        p.page->resize(1100, 800);
        p.page->show();
        QApplication::setActiveWindow(p.page.get());
        p.grid->setFocus();
        p.doc.SetModifiedFlag(false);
    }
    // Opens the editor of the cell with a key as the user does and types the text into it.
    QLineEdit* Type(int row, const QString& text)
    {
        p.grid->SetActiveCell(p.column, row);
        QTest::keyClick(p.grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor) return nullptr;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        return editor;
    }
    // A key in the open editor, then the queued commit of the editor.
    void Press(QLineEdit* editor, Qt::Key key)
    {
        QTest::keyClick(editor, key);
        QApplication::processEvents();
    }
    bool FocusInGrid() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == p.grid || p.grid->isAncestorOf(focus));
    }
    std::vector<double> Stored() const { return p.stored(); }

    torva::ScriptedUiServices ui;
    GridPage p;
};

}  // namespace

// What a committed text does to row 1 of the typed column.
TEST_P(GridKeys, EnterCommitsAndGoesToTheNextRow)
{
    const struct {
        const char* text;
        const char* refusal;  // the message, or null when the number is taken
        double sample;        // stored afterwards
        const char* cell;     // shown afterwards
    } cases[] = {
        {"12.5", nullptr, 12.5, "12.500000"},
        {"-0.1234567", nullptr, -0.1234567, "-0.123457"},  // kept as typed, shown like the rest
        {"1e2", nullptr, 100.0, "100.000000"},
        {"abc", "「abc」は数値ではありません。", 1.0, "1.000000"},
        {"12.5x", "「12.5x」は数値ではありません。", 1.0, "1.000000"},
        {"1e999", "「1e999」は数値ではありません。", 1.0, "1.000000"},
        {"nan", "「nan」は数値ではありません。", 1.0, "1.000000"},
    };
    for (const auto& c : cases) {
        ui.Reset();
        if (c.refusal) ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8(c.refusal), MessageIcon::Warning);
        QLineEdit* editor = Type(1, QString::fromUtf8(c.text));
        ASSERT_NE(editor, nullptr) << c.text;
        Press(editor, Qt::Key_Return);
        EXPECT_TRUE(ui.AllConsumed()) << c.text;
        EXPECT_EQ(ui.Messages().size(), c.refusal ? 1u : 0u) << c.text;
        EXPECT_EQ(Stored()[0], c.sample) << c.text;
        EXPECT_EQ(p.grid->CellText(p.column, 1), QString::fromUtf8(c.cell)) << c.text;
        // A taken number goes on to the next row; a refused one keeps the cell current.
        EXPECT_EQ(p.grid->ActiveRow(), c.refusal ? 1 : 2) << c.text;
        EXPECT_EQ(p.grid->ActiveCol(), p.column) << c.text;
        EXPECT_TRUE(FocusInGrid()) << c.text;
        EXPECT_EQ(QApplication::focusWidget(), p.grid) << c.text;
        // Put the first sample back for the next case.
        if (!c.refusal) {
            editor = Type(1, QStringLiteral("1"));
            ASSERT_NE(editor, nullptr);
            Press(editor, Qt::Key_Return);
        }
    }
    EXPECT_EQ(Stored(), (std::vector<double>{1.0, -2.0, 3.0}));
}

// Enter answers the refusal's message and is held down a moment: its repeats reach the grid and
// leave the refused cell current; once the key is up, the next Enter moves down as usual.
TEST_P(GridKeys, EnterHeldAfterARefusalKeepsTheRefusedCell)
{
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"「abc」は数値ではありません。"), MessageIcon::Warning);
    QLineEdit* editor = Type(1, QStringLiteral("abc"));
    ASSERT_NE(editor, nullptr);
    Press(editor, Qt::Key_Return);
    ASSERT_TRUE(ui.AllConsumed());
    auto send = [this](QEvent::Type type, bool autoRepeat) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QApplication::sendEvent(p.grid, &key);
    };
    for (int i = 0; i < 5; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(p.grid->ActiveRow(), 1);
    EXPECT_EQ(p.grid->ActiveCol(), p.column);
    EXPECT_EQ(Stored()[0], 1.0);
    QTest::keyClick(p.grid, Qt::Key_Return);
    EXPECT_EQ(p.grid->ActiveRow(), 2);
    // Without a refusal before, a held Enter moves on row by row.
    send(QEvent::KeyPress, true);
    EXPECT_EQ(p.grid->ActiveRow(), 3);
}

// The input method's full-width digits are the same number.
TEST_P(GridKeys, FullWidthDigitsAreTaken)
{
    QLineEdit* editor = Type(2, QString());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral(u"－１２．５"));
    Press(editor, Qt::Key_Return);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Stored()[1], -12.5);
    EXPECT_EQ(p.grid->CellText(p.column, 2), QStringLiteral("-12.500000"));
    EXPECT_EQ(p.grid->ActiveRow(), 3);
}

// Enter without an open editor moves down too; on the last row of a waveform grid it adds a row
// for the next sample, elsewhere it stays.
TEST_P(GridKeys, EnterOnTheLastRow)
{
    p.grid->SetActiveCell(p.column, 2);
    QTest::keyClick(p.grid, Qt::Key_Return);
    EXPECT_EQ(p.grid->ActiveRow(), 3);
    QLineEdit* editor = Type(3, QStringLiteral("4"));
    ASSERT_NE(editor, nullptr);
    Press(editor, Qt::Key_Return);
    EXPECT_TRUE(FocusInGrid());
    if (GetParam().enterPastLastRowAddsARow) {
        EXPECT_EQ(p.grid->GetMaxRows(), 4);
        EXPECT_EQ(p.grid->ActiveRow(), 4);
        EXPECT_EQ(p.grid->ActiveCol(), 2);
        EXPECT_EQ(Stored().size(), 4u);
        EXPECT_EQ(Stored()[2], 4.0);
        // The next sample is typed straight into the new row.
        EXPECT_EQ(QApplication::focusWidget(), p.grid);
        QTest::keyClicks(p.grid, QStringLiteral("5"));
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        Press(editor, Qt::Key_Return);
        EXPECT_EQ(Stored(), (std::vector<double>{1.0, -2.0, 4.0, 5.0, std::numeric_limits<double>::infinity()}));
        EXPECT_EQ(p.grid->ActiveRow(), 5);
    } else {
        EXPECT_EQ(p.grid->GetMaxRows(), 3);
        EXPECT_EQ(p.grid->ActiveRow(), 3);
        EXPECT_EQ(Stored(), (std::vector<double>{1.0, -2.0, 4.0}));
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// Tab commits and leaves the cell; Escape drops what was typed.
TEST_P(GridKeys, TabCommitsEscapeDrops)
{
    QLineEdit* editor = Type(2, QStringLiteral("7"));
    ASSERT_NE(editor, nullptr);
    Press(editor, Qt::Key_Tab);
    EXPECT_EQ(Stored()[1], 7.0);
    EXPECT_EQ(p.grid->CellText(p.column, 2), QStringLiteral("7.000000"));
    EXPECT_FALSE(p.grid->ActiveRow() == 2 && p.grid->ActiveCol() == p.column);
    EXPECT_TRUE(p.doc.IsModified());
    // Tab opens the next cell's editor where it may be typed in; Escape closes it unchanged.
    if (auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget())) Press(next, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), p.grid);

    p.doc.SetModifiedFlag(false);
    editor = Type(2, QStringLiteral("99"));
    ASSERT_NE(editor, nullptr);
    Press(editor, Qt::Key_Escape);
    EXPECT_EQ(Stored()[1], 7.0);
    EXPECT_EQ(p.grid->CellText(p.column, 2), QStringLiteral("7.000000"));
    EXPECT_EQ(p.grid->ActiveRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), p.grid);
    EXPECT_TRUE(FocusInGrid());
    // A refused text with Tab stays in its cell too.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"「x」は数値ではありません。"), MessageIcon::Warning);
    editor = Type(2, QStringLiteral("x"));
    ASSERT_NE(editor, nullptr);
    Press(editor, Qt::Key_Tab);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(p.grid->ActiveRow(), 2);
    EXPECT_EQ(p.grid->ActiveCol(), p.column);
    EXPECT_EQ(Stored()[1], 7.0);
}

// A pasted block with a cell that is no number is refused with a word, and nothing changes.
TEST_P(GridKeys, PasteOfLettersIsRefusedWithAMessage)
{
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"数値ではありません"), MessageIcon::Warning);
    QApplication::clipboard()->setText(QStringLiteral("5\r\nx\r\n"));
    p.grid->SetActiveCell(p.column, 1);
    QTest::keyClick(p.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(Stored(), (std::vector<double>{1.0, -2.0, 3.0}));
    EXPECT_EQ(p.grid->CellText(p.column, 1), QStringLiteral("1.000000"));
}

INSTANTIATE_TEST_SUITE_P(Pages, GridKeys, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter in the locked range grid of a waveform page moves the focus on to the next control.
TEST(GridKeysRanges, EnterInTheRangeGridMovesTheFocusOn)
{
    for (const PageMaker& make : {PageMaker(MakeRegistrationPage), PageMaker(MakeSeedPage)}) {
        torva::ScriptedUiServices ui;
        GridPage p;
        make(p);
        p.page->resize(1100, 800);
        p.page->show();
        QApplication::setActiveWindow(p.page.get());
        p.ranges->setFocus();
        p.ranges->SetActiveCell(1, 1);
        QTest::keyClick(p.ranges, Qt::Key_Return);
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_FALSE(focus == p.ranges || p.ranges->isAncestorOf(focus));
        EXPECT_TRUE(ui.Messages().empty());
    }
}

// The waveform registration page, headless through the scripted services.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "AdjustPathTestSupport.h"
#include "WavePageTestSupport.h"
#include "core/ResponseSpectrum.h"
#include "document/KestruneDoc.h"
#include "document/WaveEdits.h"
#include "document/WaveSampleLimit.h"
#include "pages/waves_spectra/FrmOrigSeismicWave.h"
#include "shell/DlgSeismicWaveAdd.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "shell/Spread7.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// Drives the page in two ways: EditTimeStep and the direct handler calls skip focus and keys,
// while Show, TypeTimeStep, TypeSample and PasteKeys send real keys to a visible window. A test
// fills the document, calls Open, adds the reference or adjustment state, queues the expected
// boxes in ui and then edits. Open comes before MakeReference and MakeAdjusted, since it registers
// the waveform A they refer to. The page is held by pointer so that a loop can build a new one for
// each case.
class OrigPage : public ::testing::Test {
protected:
    torva::ScriptedUiServices ui;
    CKestruneDoc doc;
    std::unique_ptr<CFrmOrigSeismicWave> page;

    // Registers waveforms A and B (A current) and shows the page.
    void Open(bool withWaves = true)
    {
        // With false the document stays as the test has filled it, possibly with no waveform at
        // all.
        if (withWaves) {
            for (const char16_t* n : {u"A", u"B"}) {
                doc.m_listWaves.Add(n);
                doc.m_listWaves.SetTimeStep(n, 0.01);
                doc.m_listWaves.SetSamples(n, {1.0, -2.0, 3.0});
            }
            // The page shows the document's current waveform, so every edit in the tests lands on
            // A unless another one is selected.
            doc.m_listWaves.SetCurrent(u"A");
        }
        // Built after the document is filled, and replaced on a repeated call, so no widget state
        // passes from one case to the next.
        page = std::make_unique<CFrmOrigSeismicWave>(doc);
        page->InitForm();
        page->UpdateForm();
        // Clears whatever the setup has set, so a modified flag seen later comes from the tested
        // action.
        doc.SetModifiedFlag(false);
    }
    // "A" chosen as the reference on the reference page: its record bears the mark, the document the name.
    void MakeReference()
    {
        // Both halves are set, the mark on the record and the name in the document, since the
        // page's guard concerns the reference as a whole.
        doc.m_listWaves.SetBaseSelected(u"A", true);
        doc.m_strBaseSpectrumName = u"A";
    }
    void MakeAdjusted()
    {
        // The adjusted samples are kept beside the registered ones: {5.0} does not replace {1.0,
        // -2.0, 3.0}.
        doc.m_listWaves.SetAdjustedSamples(u"A", {5.0});
        doc.m_listWaves.SetAdjusted(u"A", true);
    }
    // Leaves the time-step field after typing the text over "0.01000".
    void EditTimeStep(const QString& text)
    {
        // The saved text is what a refused or declined edit puts back. No focus event occurs on
        // this path, so it is set by hand before the handler is called.
        page->m_editTimeStep->m_strSaved = QStringLiteral("0.01000");
        page->m_editTimeStep->setText(text);
        page->OnEnKillfocusTimeStep();
    }
    void Show()
    {
        page->resize(1100, 800);
        page->show();
        // Focus changes and the key handling that hangs on them need an active window.
        QApplication::setActiveWindow(page.get());
    }
    // Types the text over the time step with real keys and leaves the field with Tab.
    void TypeTimeStep(const QString& text)
    {
        page->m_editTimeStep->setFocus();
        QApplication::processEvents();
        // Selects the old text so that the first typed character replaces it. An empty text sends
        // no characters, which is why that case needs Delete to clear the field.
        QTest::keyClick(page->m_editTimeStep, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(page->m_editTimeStep, Qt::Key_Delete);
        else QTest::keyClicks(page->m_editTimeStep, text);
        // Tab moves the focus away, and losing the focus is what commits the field.
        QTest::keyClick(page->m_editTimeStep, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Types the text into the sample cell of the row with real keys and commits it with Tab.
    void TypeSample(int row, const QString& text)
    {
        page->m_gridData->setFocus();
        page->m_gridData->SetActiveCell(2, row);
        // The first character goes to the grid and opens the cell editor, which takes the focus.
        // The remaining characters must go to that editor, otherwise they would start new edits in
        // the grid.
        QTest::keyClicks(page->m_gridData, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        // If no editor opened, the focus would still be on the grid. The ASSERT then returns from
        // this helper, not from the test that called it.
        ASSERT_NE(editor, page->m_gridData);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Puts the text on the clipboard and presses Ctrl+V on the sample cell of row 1.
    void PasteKeys(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        page->m_gridData->setFocus();
        page->m_gridData->SetActiveCell(2, 1);
        // Sent to the grid itself, with no cell editor open.
        QTest::keyClick(page->m_gridData, Qt::Key_V, Qt::ControlModifier);
    }
    // Returns the entries in list order, so a comparison checks the order as well as the names.
    QStringList ComboItems() const
    {
        QStringList items;
        for (int i = 0; i < page->m_comboWave->count(); ++i) items << page->m_comboWave->itemText(i);
        return items;
    }
};

}  // namespace

TEST_F(OrigPage, ShowsTheCurrentWaveform)
{
    // One name is the beginning of the other, so a lookup that matched prefixes could pick the
    // wrong record.
    doc.m_listWaves.Add(u"地震波形1");
    doc.m_listWaves.Add(u"地震波形10");
    doc.m_listWaves.SetCurrent(u"地震波形1");
    doc.m_listWaves.SetTimeStep(u"地震波形1", 0.02);
    doc.m_listWaves.SetSamples(u"地震波形1", {4.0, -6.0});
    Open(false);
    EXPECT_EQ(page->m_comboWave->currentText(), QStringLiteral(u"地震波形1"));
    EXPECT_EQ(page->m_editTimeStep->text(), QStringLiteral("0.02000"));
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 2);
    // The time of a row is (row - 1) times the step: row 2 stands at 1 x 0.02 = 0.02.
    EXPECT_EQ(page->m_gridData->CellText(1, 2), QStringLiteral("0.02000"));
    EXPECT_EQ(page->m_gridData->CellText(2, 2), QStringLiteral("-6.000000"));
    // The range grid has the maximum in column 1 and the minimum in column 2, values in row 1 and
    // their times in row 2. Here -6 is the second sample, so its time is 0.02.
    EXPECT_EQ(page->m_gridRange->CellText(1, 1), QStringLiteral("4.00000"));
    EXPECT_EQ(page->m_gridRange->CellText(2, 1), QStringLiteral("-6.00000"));
    EXPECT_EQ(page->m_gridRange->CellText(2, 2), QStringLiteral("0.02000"));
    EXPECT_EQ(page->m_bWaveEnabled, 1);
    // The help button is the round picture button of the other pages.
    EXPECT_EQ(page->m_btnHelp->m_nStyle, 7);
    EXPECT_FALSE(page->m_btnHelp->m_bmpNormal.isNull());
    EXPECT_FALSE(page->m_btnHelp->m_bmpPressed.isNull());
}

// {reference, adjusted, both, neither} x Yes/No on a time-step edit.
TEST_F(OrigPage, ConfirmationRuleOnTheTimeStep)
{
    // The field boxes is the number of questions expected. With both states and Yes there are two,
    // the reference first; with No the first refusal ends the edit, so there is one.
    struct Case {
        bool reference, adjusted, yes;
        int boxes;
    };
    const Case cases[] = {{true, false, true, 1},  {true, false, false, 1}, {false, true, true, 1},
                          {false, true, false, 1}, {true, true, true, 2},   {true, true, false, 1},
                          {false, false, true, 0}, {false, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reference << c.adjusted << c.yes);
        doc.m_listWaves.Clear();
        // A reference that is not A. Cases without MakeReference must leave this name alone, so
        // the name is empty afterwards only where A was the reference and the answer was Yes.
        doc.m_strBaseSpectrumName = u"X";
        Open();
        if (c.reference) MakeReference();
        if (c.adjusted) MakeAdjusted();
        // Drops the messages recorded by the previous case, since their number is checked below.
        ui.Reset();
        const MessageAnswer answer = c.yes ? MessageAnswer::Yes : MessageAnswer::No;
        if (c.reference) ui.ExpectMessage(answer, QStringLiteral(u"「A」を選択済み"), MessageIcon::Warning);
        // The second question follows if nothing was asked before it or if the first was answered
        // Yes.
        if (c.adjusted && (!c.reference || c.yes))
            ui.ExpectMessage(answer, QStringLiteral(u"振幅調整がされていますがよろしいですか？"), MessageIcon::Warning);
        EditTimeStep(QStringLiteral("0.02000"));
        EXPECT_EQ(static_cast<int>(ui.Messages().size()), c.boxes);
        EXPECT_TRUE(ui.AllConsumed());
        // An edit goes through when all questions get Yes or when there was none to ask, as in the
        // case {false, false, false}.
        const bool allowed = c.yes || (!c.reference && !c.adjusted);
        EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"A"), allowed ? 0.02 : 0.01);
        EXPECT_EQ(page->m_editTimeStep->text(), allowed ? QStringLiteral("0.02000") : QStringLiteral("0.01000"));
        EXPECT_EQ(doc.GetBaseSpectrumName().empty(), c.reference && c.yes);
        // Accepting the edit discards the adjustment; declining it keeps the adjustment.
        EXPECT_EQ(doc.m_listWaves.IsAdjusted(u"A"), c.adjusted && !c.yes);
    }
}

// Guarded edits x values that will be refused, typed and pasted with real keys into the shown page
// of a waveform that is the reference and adjusted: the refusal comes first and alone, no question
// is asked, and the document is what it was. An edit that changes nothing asks nothing either.
TEST_F(OrigPage, RefusedValuesAreRefusedBeforeAnyQuestion)
{
    // The action is a stored lambda, so it runs inside the loop on the page opened for that case,
    // not when the table is built.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char16_t* refusal;  // nullptr: no message at all
    };
    const Case cases[] = {
        {"time step 0", [this] { TypeTimeStep(QStringLiteral("0")); }, u"時間間隔の入力エラーです。"},
        {"time step emptied", [this] { TypeTimeStep(QString()); }, u"時間間隔の入力エラーです。"},
        {"time step -0.01 (the field's own range)", [this] { TypeTimeStep(QStringLiteral("-0.01")); },
         u"数値が範囲外です。"},
        {"time step left as it is", [this] { TypeTimeStep(QStringLiteral("0.01")); }, nullptr},
        {"letters typed into a sample", [this] { TypeSample(2, QStringLiteral("abc")); },
         u"「abc」は数値ではありません。"},
        {"the same sample typed again", [this] { TypeSample(2, QStringLiteral("-2")); }, nullptr},
        {"a sample edit left with Escape",
         [this] {
             page->m_gridData->setFocus();
             page->m_gridData->SetActiveCell(2, 2);
             // The key opens the editor with 7 in it, and Escape abandons it. The sample must
             // still read -2 and no question may have been raised.
             QTest::keyClick(page->m_gridData, Qt::Key_7);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         },
         nullptr},
        {"a pasted block with a line that is no number",
         [this] { PasteKeys(QStringLiteral("5\r\nabc\r\n")); }, u"2 行目の加速度が数値ではありません。"},
        {"an empty clipboard pasted", [this] { PasteKeys(QString()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_listWaves.Clear();
        Open();
        MakeReference();
        MakeAdjusted();
        Show();
        // Copies the ProjectState part of the document. Comparing it afterwards covers samples,
        // reference and adjustment in one step.
        const torva::ProjectState before = doc;
        ui.Reset();
        // Just the refusal is queued. A question raised before or after it would change the
        // message count checked below.
        if (c.refusal) ui.ExpectMessage(MessageAnswer::Ok, QString::fromStdU16String(c.refusal));
        c.act();
        QApplication::processEvents();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), c.refusal ? 1u : 0u);
        // The cast selects the comparison of the project state and leaves out whatever the
        // document class adds to it.
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
        EXPECT_EQ(page->m_editTimeStep->text(), QStringLiteral("0.01000"));
        EXPECT_EQ(page->m_gridData->CellText(2, 2), QStringLiteral("-2.000000"));
        // Hidden before the next round replaces the page, so the old window no longer holds the
        // focus.
        page->hide();
    }
}

// A typed sample asks when it is committed: No puts the stored sample back, Yes clears and stores.
TEST_F(OrigPage, TypedSampleOfAnAdjustedWaveformAsksOnCommit)
{
    // Both answers start from a newly registered A with samples {1, -2, 3}, so the result of one
    // cannot influence the other.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        const bool yes = answer == MessageAnswer::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        doc.m_listWaves.Clear();
        Open();
        // The waveform is adjusted but is not the reference, so exactly one question is due.
        MakeAdjusted();
        Show();
        const torva::ProjectState before = doc;
        ui.Reset();
        ui.ExpectMessage(answer, QStringLiteral(u"振幅調整がされていますがよろしいですか？"), MessageIcon::Warning);
        TypeSample(2, QStringLiteral("7.5"));
        QApplication::processEvents();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(page->m_gridData->CellText(2, 2), yes ? QStringLiteral("7.500000") : QStringLiteral("-2.000000"));
        // Yes stores 7.5 in place of the second sample and drops the adjustment. No must leave the
        // whole project state equal to the copy, not just the cell.
        if (yes) {
            EXPECT_EQ(doc.GetWaveSamples(u"A"), (std::vector<double>{1.0, 7.5, 3.0}));
            EXPECT_FALSE(doc.m_listWaves.IsAdjusted(u"A"));
        } else {
            EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
        }
        page->hide();
    }
}

// The step 0 on an adjusted record: refused first, the adjustment stays; a usable step then asks.
TEST_F(OrigPage, ZeroTimeStepOfAnAdjustedWaveformKeepsTheAdjustment)
{
    Open();
    MakeAdjusted();
    // The value is checked before the question is put. In the other order, a Yes could have
    // discarded the adjustment for a step that is then refused.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"時間間隔の入力エラーです。"), MessageIcon::Warning);
    EditTimeStep(QStringLiteral("0.00000"));
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_TRUE(doc.m_listWaves.IsAdjusted(u"A"));
    // The adjusted samples are checked besides the flag, since a flag left standing over emptied
    // data would be no use.
    EXPECT_EQ(doc.m_listWaves.GetAdjustedSamples(u"A"), std::vector<double>{5.0});
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral(u"振幅調整がされていますがよろしいですか？"), MessageIcon::Warning);
    // The same field with a usable value: now the question comes, and Yes changes the step and
    // ends the adjustment.
    EditTimeStep(QStringLiteral("0.02000"));
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"A"), 0.02);
    EXPECT_FALSE(doc.m_listWaves.IsAdjusted(u"A"));
}

TEST_F(OrigPage, RowCommandOfTheReferenceAsksAndNoChangesNothing)
{
    Open();
    MakeReference();
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral(u"基準スペクトル"), MessageIcon::Warning);
    // Deleting acts on the row of the active cell, so a cell must be active before the command is
    // called.
    page->m_gridData->SetActiveCell(2, 1);
    page->OnValueDelete();
    // The document and the grid are both checked: after No the row must be gone from neither.
    EXPECT_EQ(doc.GetWaveSamples(u"A").size(), 3u);
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 3);
    EXPECT_EQ(doc.GetBaseSpectrumName(), u"A");
}

TEST_F(OrigPage, ZeroOrMissingTimeStepIsRefused)
{
    Open();
    // Zero and an empty field get the same message, and both bring back the saved text.
    for (const QString& text : {QStringLiteral("0"), QString()}) {
        ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"時間間隔の入力エラーです。"), MessageIcon::Warning);
        EditTimeStep(text);
        EXPECT_EQ(page->m_editTimeStep->text(), QStringLiteral("0.01000"));
        EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"A"), 0.01);
    }
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(OrigPage, ImportOfATakenNameGetsTheFirstFreeSuffix)
{
    // With A and A_1 taken, an imported A cannot keep its name, and the first free number is 2.
    doc.m_listWaves.Add(u"A");
    doc.m_listWaves.Add(u"A_1");
    Open(false);
    QTemporaryDir dir;
    const QString path = wavepage_test::WriteFile(dir, QStringLiteral("a.csv"), wavepage_test::WaveCsv(u"A", 0.02, {1.5, -2.0}));
    // Queues the path that the file dialog will return, so the command runs without a window.
    ui.ExpectOpenFile(path);
    page->OnBnClickedReadWaveCsv();
    EXPECT_EQ(ComboItems(), (QStringList{QStringLiteral("A"), QStringLiteral("A_1"), QStringLiteral("A_2")}));
    EXPECT_EQ(page->m_comboWave->currentText(), QStringLiteral("A_2"));
    // The imported waveform becomes the current one, in the combo box and in the document alike.
    EXPECT_EQ(doc.GetCurrentWaveName(), u"A_2");
    EXPECT_EQ(doc.GetWaveSamples(u"A_2"), (std::vector<double>{1.5, -2.0}));
    EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"A_2"), 0.02);
    EXPECT_EQ(page->m_gridData->CellText(2, 1), QStringLiteral("1.500000"));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(OrigPage, AddProposesTheNextNumberAndRegistersOneZeroSample)
{
    Open();
    QString proposed;
    // OnBnClickedAddWave does not return until its dialog is closed. The timer is set beforehand
    // so that its lambda runs within the dialog's event loop.
    QTimer::singleShot(0, [&] {
        // The page has to have the dialog open when this is read, which holds because the lambda
        // runs while the dialog is waiting for input.
        CDlgSeismicWaveAdd& dlg = *page->m_panel.m_dlgAddWave;
        proposed = dlg.m_editName->text();
        ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"既に登録されている地震波形名です。"), MessageIcon::Warning);
        // B is taken, so OK gives the warning and the dialog stays open. The second name is free,
        // and its OK ends the dialog.
        dlg.m_editName->setText(QStringLiteral("B"));
        dlg.OnBnClickedOk();
        dlg.m_editName->setText(QStringLiteral(u"観測波形"));
        dlg.OnBnClickedOk();
    });
    page->OnBnClickedAddWave();
    // Two waveforms are registered, so the proposed number is 3, although neither A nor B carries
    // a number.
    EXPECT_EQ(proposed, QStringLiteral(u"地震波形3"));
    EXPECT_EQ(page->m_comboWave->currentText(), QStringLiteral(u"観測波形"));
    // A new waveform starts with one sample, 0, and a step of 0.01, so the grid has a row to edit
    // from the beginning.
    EXPECT_EQ(doc.GetWaveSamples(u"観測波形"), (std::vector<double>{0.0}));
    EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"観測波形"), 0.01);
    EXPECT_EQ(doc.GetCurrentWaveName(), u"観測波形");
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 1);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(OrigPage, BlankCellIsInfinityShownEmptyAndZeroInTheSpectrum)
{
    Open();
    // Setting the text does not run the page's handler here, so the test calls OnGridChange itself
    // with the column and row.
    page->m_gridData->SetCellText(2, 2, QString());
    page->OnGridChange(2, 2);
    const std::vector<double> stored = doc.GetWaveSamples(u"A");
    ASSERT_EQ(stored.size(), 3u);
    // The blank is stored as a marker value, not as 0, so the page can tell an empty cell from a
    // typed zero.
    EXPECT_EQ(stored[1], kBlankCell);
    // Kind 1 is the response spectrum. Choosing it computes the spectrum if it is missing.
    page->OnBnClickedGraphKind(1);
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(u"A"));
    std::vector<double> periods, values;
    // The expected result uses 0 where the cell is blank. The marker itself must not enter the
    // calculation, as an infinite sample would spoil the sums.
    CalcAccResponseSpectrum({1.0, 0.0, 3.0}, periods, values, 0.01);
    EXPECT_EQ(doc.GetWaveSpectrumValues(u"A"), values);
    // Fills the grid again from the document, which shows that the stored marker reads back as an
    // empty cell.
    page->ShowWave(u"A");
    EXPECT_EQ(page->m_gridData->CellText(2, 2), QString());
    // A change of the samples discards the spectrum, and the shown spectrum graph recomputes it.
    page->m_gridData->SetCellText(2, 2, QStringLiteral("7"));
    // The spectrum graph is still selected, so the new result is in the document right after the
    // edit, without another click.
    page->OnGridChange(2, 2);
    CalcAccResponseSpectrum({1.0, 7.0, 3.0}, periods, values, 0.01);
    EXPECT_EQ(doc.GetWaveSpectrumValues(u"A"), values);
}

TEST_F(OrigPage, DeletingTheLastWaveformDisablesThePage)
{
    doc.m_listWaves.Add(u"A");
    doc.m_listWaves.SetSamples(u"A", {1.0});
    Open(false);
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral(u"「A」を削除しますがよろしいですか？"), MessageIcon::None);
    page->OnBnClickedDeleteWave();
    EXPECT_EQ(doc.m_listWaves.GetCount(), 0);
    EXPECT_EQ(page->m_bWaveEnabled, 0);
    // With no waveform left there is nothing to edit, so the grid, the list and the time step are
    // all switched off.
    EXPECT_FALSE(page->m_gridData->isEnabled());
    EXPECT_FALSE(page->m_comboWave->isEnabled());
    EXPECT_FALSE(page->m_editTimeStep->isEnabled());
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 0);
    // The page is laid out at its normal size so that the point below really lies over the grid.
    // The disabled grid offers no menu there.
    page->resize(CFormPage::kPageWidth, CFormPage::kPageHeight);
    const QPoint inGrid = page->m_gridData->mapToGlobal(QPoint(10, 10));
    EXPECT_EQ(page->CreateContextMenu(inGrid), nullptr);
    // Commands of a disabled page change nothing.
    page->OnValueAppend();
    EXPECT_EQ(doc.m_listWaves.GetCount(), 0);
    // The grey graph area.
    const QImage image = page->grab().toImage();
    const QRect area = page->m_graphArea->geometry();
    // The centre of the graph area must show the plain background, with no curve or axis drawn for
    // a missing waveform.
    EXPECT_EQ(image.pixelColor(area.center()), QColor(0xD4, 0xD0, 0xC8));
}

TEST_F(OrigPage, DeleteAnsweredNoKeepsTheWaveform)
{
    // The current waveform A is deleted on the second attempt. The page then moves to the
    // remaining B, and its own name must agree with the document's current one.
    Open();
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral(u"「A」を削除"), MessageIcon::None);
    page->OnBnClickedDeleteWave();
    EXPECT_EQ(ComboItems(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral(u"「A」を削除"), MessageIcon::None);
    page->OnBnClickedDeleteWave();
    EXPECT_EQ(ComboItems(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(doc.GetCurrentWaveName(), u"B");
    EXPECT_EQ(page->m_strWaveName, u"B");
}

TEST_F(OrigPage, DuplicateRenameIsRefusedAndTheOldNameComesBack)
{
    Open();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"既に登録されている地震波形名です。"), MessageIcon::Warning);
    // Edits the text without choosing an entry, which is how a rename is entered; the handler for
    // the lost focus then takes it as the new name.
    page->m_comboWave->setEditText(QStringLiteral("B"));
    page->OnCbnKillfocusWaveList();
    EXPECT_EQ(page->m_comboWave->currentText(), QStringLiteral("A"));
    // The list in the document must be untouched as well, not just the text in the box.
    EXPECT_EQ(doc.GetSeedWaveNames(), (std::vector<std::u16string>{u"A", u"B"}));
    // An empty name gets its own message, and the old name returns in the same way.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"波形名の入力エラーです。"), MessageIcon::Warning);
    page->m_comboWave->setEditText(QString());
    page->OnCbnKillfocusWaveList();
    EXPECT_EQ(page->m_comboWave->currentText(), QStringLiteral("A"));
    EXPECT_TRUE(ui.AllConsumed());
}

// A paste refused for a cell that is no number asks nothing first: the reference choice stays.
TEST_F(OrigPage, RefusedPasteOfTheReferenceAsksNothing)
{
    Open();
    MakeReference();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"2 行目の加速度が数値ではありません。"), MessageIcon::Warning);
    // The first line is a good number and the second is not. The block is refused as a whole, so
    // not even the 5 may be stored.
    QApplication::clipboard()->setText(QStringLiteral("5\r\nabc\r\n"));
    page->m_gridData->SetActiveCell(2, 1);
    page->OnValuePaste();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(doc.GetBaseSpectrumName(), u"A");
    EXPECT_EQ(doc.GetWaveSamples(u"A"), (std::vector<double>{1.0, -2.0, 3.0}));
}

TEST_F(OrigPage, RenamingTheReferenceKeepsTheGuard)
{
    Open();
    MakeReference();
    page->m_comboWave->setEditText(QStringLiteral("A2"));
    page->OnCbnKillfocusWaveList();
    EXPECT_EQ(ComboItems(), (QStringList{QStringLiteral("A2"), QStringLiteral("B")}));
    // The document holds the reference by name, so a rename has to change that name too. Otherwise
    // it would point to a waveform that no longer exists.
    EXPECT_EQ(doc.GetBaseSpectrumName(), u"A2");
    // The question quotes the new name, which shows that the guard still recognises the renamed
    // waveform as the reference.
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral(u"「A2」を選択済み"), MessageIcon::Warning);
    EditTimeStep(QStringLiteral("0.02000"));
    EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"A2"), 0.01);
    EXPECT_TRUE(ui.AllConsumed());
}

// A block of time and acceleration pasted from either column: from the time column both fit; from
// the acceleration column its first cell goes there and the message says that a column was left out.
TEST_F(OrigPage, PastedBlockSaysWhatItLeftOut)
{
    // The field samples is the whole record after the paste. Rows that the block does not reach
    // keep their values from {1, -2, 3}.
    struct Case {
        int column;
        const char* text;
        std::vector<double> samples;
        const char16_t* message;  // nullptr: none
    };
    // In the first case the times fall on the time column and are not stored as samples. In the
    // third, four fields start at column 1 and the grid has two columns, so 4 - 2 = 2 are left
    // out, and one line changes one sample.
    const Case cases[] = {
        {1, "0\t10\n0.01\t20\n0.02\t30\n", {10.0, 20.0, 30.0}, nullptr},
        {2, "0\t10\n0.01\t20\n0.02\t30\n", {0.0, 0.01, 0.02}, u"表に入りきらない 1 列は貼り付けませんでした。"},
        {1, "0\t10\t99\t98\n", {10.0, -2.0, 3.0}, u"表に入りきらない 2 列は貼り付けませんでした。"},
        {2, "7\n8\n", {7.0, 8.0, 3.0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        doc.m_listWaves.Clear();
        Open();
        ui.Reset();
        if (c.message) ui.ExpectMessage(MessageAnswer::Ok, QString::fromStdU16String(c.message), MessageIcon::Warning);
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        // The active cell is the top left corner of the pasted block, so the column decides which
        // field of a line becomes the acceleration.
        page->m_gridData->SetActiveCell(c.column, 1);
        page->OnValuePaste();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), c.message ? 1u : 0u);
        if (c.message) {
            // Compares the complete text. Other tests queue just a part of a message, so the
            // queued expectation alone would not prove the whole wording.
            EXPECT_EQ(torva::ToQString(ui.Messages().front().text), QString::fromStdU16String(c.message));
        }
        EXPECT_EQ(doc.GetWaveSamples(u"A"), c.samples);
    }
}

// A paste that would take an adjusted waveform beyond the sample limit is refused before the
// question: the adjustment and the samples stay.
TEST_F(OrigPage, PasteBeyondTheSampleLimitAsksNothing)
{
    // One row below the limit. Three lines pasted at the last row would end at rows - 1 + 3 =
    // kMaxWaveSamples + 1, one too many.
    const std::size_t rows = torva::kMaxWaveSamples - 1;
    doc.m_listWaves.Add(u"A");
    doc.m_listWaves.SetTimeStep(u"A", 0.01);
    doc.m_listWaves.SetSamples(u"A", std::vector<double>(rows, 1.0));
    doc.m_listWaves.SetCurrent(u"A");
    Open(false);
    MakeAdjusted();
    const torva::ProjectState before = doc;
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"貼り付けを中止しました"), MessageIcon::Warning);
    QApplication::clipboard()->setText(QStringLiteral("1\r\n2\r\n3\r\n"));
    // Starting at the last row overwrites one sample and would add two, so the limit has to be
    // compared with the resulting length, not with the length of the block.
    page->m_gridData->SetActiveCell(2, static_cast<int>(rows));
    page->OnValuePaste();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
    // No row may have been added for the lines that would still have fitted.
    EXPECT_EQ(page->m_gridData->GetMaxRows(), static_cast<int>(rows));
}

TEST_F(OrigPage, PasteOfTenThousandRows)
{
    Open();
    QString text;
    // Line i holds i x 0.5, so each sample shows its position and a shifted or lost line would be
    // noticed at the end.
    for (int i = 0; i < 10000; ++i) text += QString::number(i * 0.5) + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
    page->m_gridData->SetActiveCell(2, 1);
    page->OnValuePaste();
    const std::vector<double> samples = doc.GetWaveSamples(u"A");
    // The record had three samples and grows to the length of the block; the ASSERT also guards
    // the access to element 9999.
    ASSERT_EQ(samples.size(), 10000u);
    EXPECT_DOUBLE_EQ(samples[9999], 4999.5);
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 10000);
    // Row 10000 stands at 9999 x 0.01 = 99.99, so the time column is filled for the added rows
    // too.
    EXPECT_EQ(page->m_gridData->CellText(1, 10000), QStringLiteral("99.99000"));
    EXPECT_EQ(page->m_gridRange->CellText(1, 1), QStringLiteral("4999.50000"));
    EXPECT_FALSE(doc.m_listWaves.IsSpectrumComputed(u"A"));
}

TEST_F(OrigPage, KeysOfTheDataGridGoThroughTheGuardedCommands)
{
    Open();
    MakeAdjusted();
    page->m_gridData->SetActiveCell(2, 2);
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral(u"振幅調整"), MessageIcon::Warning);
    // Sent to the grid as an event, so the test covers the way from the key to the command. Delete
    // asks about the adjustment and No keeps all three samples.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(page->m_gridData, &del);
    EXPECT_EQ(doc.GetWaveSamples(u"A").size(), 3u);
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral(u"振幅調整"), MessageIcon::Warning);
    // Ctrl+Insert appends a row. After Yes there are four samples and the adjustment is gone.
    QKeyEvent append(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier);
    QApplication::sendEvent(page->m_gridData, &append);
    EXPECT_EQ(doc.GetWaveSamples(u"A").size(), 4u);
    EXPECT_FALSE(doc.m_listWaves.IsAdjusted(u"A"));
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(OrigPage, SelectionShowsTheChosenWaveform)
{
    // C is registered before Open, but Open makes A current, so choosing C is a real change.
    doc.m_listWaves.Add(u"C");
    doc.m_listWaves.SetTimeStep(u"C", 0.005);
    doc.m_listWaves.SetSamples(u"C", {9.0});
    Open();
    page->m_comboWave->setCurrentIndex(page->m_comboWave->findText(QStringLiteral("C")));
    // Setting the index in code stands in for the user's choice, and the handler is called by hand
    // after it.
    page->OnCbnSelchangeWaveList();
    EXPECT_EQ(doc.GetCurrentWaveName(), u"C");
    EXPECT_EQ(page->m_editTimeStep->text(), QStringLiteral("0.00500"));
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 1);
}

TEST_F(OrigPage, PictureWithElCentro)
{
    // The record comes from a data file, and without it the test is skipped rather than failed.
    if (!wavepage_test::AddElCentro(doc, u"ElCentro NS")) GTEST_SKIP() << "no test data";
    doc.m_listWaves.SetCurrent(u"ElCentro NS");
    Open(false);
    page->show();
    const std::vector<double> record = doc.GetWaveSamples(u"ElCentro NS");
    // References into the panel, here and below, give the colours and scales with which the
    // picture was drawn.
    const GraphSettings& settings = page->m_panel.m_settings;

    // The time history from its first sample to its last, its peaks at their places.
    QImage picture = page->grab().toImage();
    wavepage_test::SavePicture(*page, QStringLiteral("orig_seismic_wave_time.png"));
    const CDrawTimeAccGal& time = page->m_panel.m_drawTime;
    const wavepage_test::CurveTrace wave = wavepage_test::TraceCurve(picture, time.m_rcPlot, settings.m_clrTimeCurve);
    // The first sample lies at time 0, so n samples end at (n - 1) steps, not at n.
    const double end = (record.size() - 1) * coretest::kElCentroDt;
    EXPECT_LE(wave.firstColumn, time.XToPixel(0.0) + 1);
    EXPECT_GE(wave.lastColumn, time.XToPixel(end) - 1);
    // Nine tenths of the columns between the ends must contain the curve: it has to be continuous,
    // while a few columns may be hidden by other lines.
    EXPECT_GE(wave.columns, (wave.lastColumn - wave.firstColumn + 1) * 9 / 10);
    // Pixel rows grow downwards, so the highest value belongs to the top row and the lowest to the
    // bottom row. Two pixels allow for rounding and line width.
    EXPECT_NEAR(wave.topRow, time.YToPixel(*std::max_element(record.begin(), record.end())), 2);
    EXPECT_NEAR(wave.bottomRow, time.YToPixel(*std::min_element(record.begin(), record.end())), 2);

    // The response spectrum.
    page->OnBnClickedGraphKind(1);
    picture = page->grab().toImage();
    wavepage_test::SavePicture(*page, QStringLiteral("orig_seismic_wave_spectrum.png"));
    wavepage_test::ExpectSpectrumCurve(picture, page->m_panel.m_drawSpectrum, settings.m_clrSpecCurve,
                                       doc.GetWaveSpectrumValues(u"ElCentro NS"));

    // The Fourier spectrum over the whole period axis.
    page->OnBnClickedGraphKind(2);
    picture = page->grab().toImage();
    wavepage_test::SavePicture(*page, QStringLiteral("orig_seismic_wave_fourier.png"));
    const CDrawFourier& fourier = page->m_panel.m_drawFourier;
    const wavepage_test::CurveTrace four =
        wavepage_test::TraceCurve(picture, fourier.m_rcPlot, settings.m_clrFourierCurve);
    EXPECT_LE(four.firstColumn, fourier.m_rcPlot.left + 2);
    EXPECT_GE(four.lastColumn, fourier.m_rcPlot.right - 2);
    EXPECT_GE(four.columns, (four.lastColumn - four.firstColumn + 1) * 9 / 10);
    // A smaller row is higher up: the peak has to reach the upper half of the plot, which a flat
    // curve at the bottom would not.
    EXPECT_LT(four.topRow, (fourier.m_rcPlot.top + fourier.m_rcPlot.bottom) / 2);
    page->hide();
}

// The spectrum graph of a long record: its spectrum is computed behind the spectrum progress dialog,
// not on the user-interface thread; a short record's at once.
TEST_F(OrigPage, ALongRecordsSpectrumIsComputedBehindTheProgressDialog)
{
    torva::test::TempSettings settings;  // the workers do not pause
    Open();
    const std::vector<double> longRecord = reference_test::Record(120.0, 20000);
    doc.m_listWaves.SetSamples(u"A", longRecord);
    // The samples are set directly in the document, past the page's edit handlers, so the flag is
    // cleared here and the page is shown anew.
    doc.m_listWaves.SetSpectrumComputed(u"A", false);
    page->ShowWave(u"A");
    // The click does not return until the calculation is done, so the names of modal dialogs seen
    // meanwhile are collected by the helper.
    std::set<std::string> dialogs =
        adjust_test::ModalDialogsDuring([&] { QTest::mouseClick(page->m_radioKind[1], Qt::LeftButton); });
    EXPECT_TRUE(dialogs.count("CDlgNowCalcAccSpec"));
    ASSERT_TRUE(doc.m_listWaves.IsSpectrumComputed(u"A"));
    std::vector<double> periods, values;
    // The same function called directly must give the same values, so the way through the worker
    // does not change the result.
    CalcAccResponseSpectrum(longRecord, periods, values, 0.01);
    EXPECT_EQ(doc.GetWaveSpectrumValues(u"A"), values);

    // Back to the time history, so that the next click on the spectrum button is a change of graph
    // again and starts a new calculation.
    QTest::mouseClick(page->m_radioKind[0], Qt::LeftButton);
    doc.m_listWaves.SetSamples(u"A", {1.0, -2.0, 3.0});
    doc.m_listWaves.SetSpectrumComputed(u"A", false);
    page->ShowWave(u"A");
    dialogs = adjust_test::ModalDialogsDuring([&] { QTest::mouseClick(page->m_radioKind[1], Qt::LeftButton); });
    // Three samples are computed within the click, and no dialog may appear.
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(u"A"));
}

// After New the page shows what the empty document holds: no waveform, so no time step, and the
// field is greyed out like every waveform control.
TEST_F(OrigPage, EmptyDocumentAfterAProjectShowsNoTimeStep)
{
    Open();
    // A step other than the usual 0.01 makes sure that the field really showed the project's value
    // before the list is emptied.
    doc.m_listWaves.SetTimeStep(u"A", 0.02);
    page->ShowWave(u"A");
    ASSERT_EQ(page->m_editTimeStep->text(), QStringLiteral("0.02000"));
    doc.m_listWaves.Clear();
    // Updates the same page object instead of building a new one: text left over from the former
    // waveform would be found here.
    page->UpdateForm();
    EXPECT_EQ(page->m_editTimeStep->text(), QString());
    EXPECT_FALSE(page->m_editTimeStep->isEnabled());
    EXPECT_FALSE(page->m_gridData->isEnabled());
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 0);
}

// A block of lines pasted inside an open cell editor is the page's paste: stored like any other.
TEST_F(OrigPage, BlockPastedIntoAnOpenEditorIsStored)
{
    Open();
    page->resize(1100, 800);
    page->show();
    // The window must be active so that the cell editor can take the focus and be found through
    // focusWidget.
    QApplication::setActiveWindow(page.get());
    page->m_gridData->setFocus();
    page->m_gridData->SetActiveCell(2, 2);
    // F2 opens the editor on the existing value without typing into it.
    QTest::keyClick(page->m_gridData, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, page->m_gridData);
    QApplication::clipboard()->setText(QStringLiteral("4\r\n5\r\n6\r\n"));
    // The key goes to the editor, not to the grid. A one-line field cannot hold three lines, so
    // the block has to be passed on to the grid's paste.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The block starts at the edited row 2: 4 and 5 replace -2 and 3, and 6 adds a fourth row.
    EXPECT_EQ(doc.GetWaveSamples(u"A"), (std::vector<double>{1.0, 4.0, 5.0, 6.0}));
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 4);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(ui.Messages().empty());
}

// The two settings commands and the settings dialog of the adjustment: questions, what is cleared
// before the dialog, what the dialogs store, and the fields' refusals.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "AdjustPathTestSupport.h"
#include "pages/geodata/DlgFaultExploration.h"
#include "pages/SettingsCommands.h"
#include "pages/waves_spectra/DlgAdjustSetting.h"
#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"
#include "support/FakePageHost.h"
#include "support/WidgetPicture.h"

using adjust_test::kElCentro;
using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// Runs `act` on the dialog of the type once it is the modal window; counts how often it came.
template <class Dialog>
class OnDialog {
public:
    // The command under test blocks inside the dialog's own event loop, so the action has to come
    // from a timer that this loop serves. Create the object before calling the command and keep it
    // alive until the call returns, because the timer's lambda holds this.
    explicit OnDialog(std::function<void(Dialog&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                // The timer can fire again while the same dialog is still up, so the pointer of
                // the last one handled keeps the action to one run per dialog. It is stored before
                // the action runs, so an event loop started by the action cannot enter it a second
                // time.
                if (dlg->isVisible() && dlg != m_last) {
                    m_last = dlg;
                    ++shown;
                    m_act(*dlg);
                }
            }
        });
        m_timer.start();
    }
    // Stays 0 when the command opened no dialog of this type, which is how the tables check that
    // an answer of No ends the command early.
    int shown = 0;

private:
    std::function<void(Dialog&)> m_act;
    QTimer m_timer;
    Dialog* m_last = nullptr;
};

// A fault of two segments; segment 2 optionally marked as reference by equivalent distance.
void AddFaults(CKestruneDoc& doc, bool referenceMarked)
{
    reference_test::AddFault(doc, u"中央断層帯", 2, u"7.5");
    doc.m_bUseAttenuation = true;
    if (referenceMarked) {
        // Index 1 is segment 2, the same number as the "(2)" in the name below. The second
        // question quotes that name in full, so the two texts have to change together.
        doc.m_vecFaults[0].m_vecEquivalentSelected[1] = true;
        doc.m_strBaseSpectrumName = u"(等価震源距離)(2)中央断層帯";
    }
    // The setup itself must not count as an edit, or the later IsModified checks would say nothing
    // about the command.
    doc.SetModifiedFlag(false);
}

// The host is not passed to the command; the tests only read its list of calls afterwards.
class SettingsCommands : public ::testing::Test {
protected:
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    CKestruneDoc doc;
};

}  // namespace

TEST_F(SettingsCommands, FaultApiWithoutFaultsOpensTheDialogDirectly)
{
    // With no faults there is nothing to lose, so no message is scripted and none may appear. The
    // changed period is still stored and marks the document modified, but no page reset is asked
    // of the host.
    OnDialog<CDlgFaultExploration> dialog([](CDlgFaultExploration& d) {
        d.m_radioPeriod[1]->click();
        d.m_btnOk->click();
    });
    torva::RunSettingFaultApi(nullptr, doc);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(doc.m_nJshisPeriod, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(host.calls.empty());
}

// The questions come first; the faults (and the reference) go only when OK changes a parameter.
TEST_F(SettingsCommands, FaultApiAnswerTable)
{
    struct Case {
        const char* what;
        bool referenceMarked;
        MessageAnswer first, second;  // the second only with a marked reference
        bool dialogOk;
        // Choosing 3 means OK without a change, choosing 0 means a real one. The Cancel rows also
        // choose 0, so they show that a changed choice is dropped. Where the dialog never opens
        // the value is unused.
        int chosenThreshold;  // the document holds 3
        bool faultsCleared, referenceCleared, dialogShown;
    };
    const Case cases[] = {
        {"No at the first question", false, MessageAnswer::No, MessageAnswer::No, false, 0, false, false, false},
        {"Yes, then Cancel keeps the faults", false, MessageAnswer::Yes, MessageAnswer::No, false, 0, false, false,
         true},
        {"Yes, then OK with nothing changed keeps the faults", false, MessageAnswer::Yes, MessageAnswer::No, true, 3,
         false, false, true},
        {"Yes, then OK with a change", false, MessageAnswer::Yes, MessageAnswer::No, true, 0, true, false, true},
        {"reference: No at the second question", true, MessageAnswer::Yes, MessageAnswer::No, false, 0, false, false,
         false},
        {"reference: Yes, Yes, Cancel keeps both", true, MessageAnswer::Yes, MessageAnswer::Yes, false, 0, false, false,
         true},
        {"reference: Yes, Yes, OK", true, MessageAnswer::Yes, MessageAnswer::Yes, true, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKestruneDoc d;
        torva::FakePageHost h;
        AddFaults(d, c.referenceMarked);
        d.m_nJshisThreshold = 3;
        // The threshold was written after AddFaults cleared the flag, so it is cleared again
        // before the snapshot is taken.
        d.SetModifiedFlag(false);
        const torva::ProjectState before = d;
        ui.ExpectMessage(c.first, QStringLiteral("既に断層データを取得済みですがよろしいですか？"), MessageIcon::Warning);
        // The second question is scripted only if the first one was answered with Yes; otherwise
        // it would stay unconsumed and AllConsumed would fail.
        if (c.referenceMarked && c.first == MessageAnswer::Yes) {
            ui.ExpectMessage(c.second,
                             QStringLiteral("既に基準スペクトルとして「(等価震源距離)(2)中央断層帯」を選択済みですがよろしいですか？"
                                            "\n\n変更した場合、原種波形の選択、振幅調整が再度必要になります。"),
                             MessageIcon::Warning);
        }
        OnDialog<CDlgFaultExploration> dialog([&](CDlgFaultExploration& dlg) {
            dlg.m_radioThreshold[static_cast<std::size_t>(c.chosenThreshold)]->click();
            (c.dialogOk ? dlg.m_btnOk : dlg.m_btnCancel)->click();
        });
        torva::RunSettingFaultApi(nullptr, d);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), c.referenceMarked && c.first == MessageAnswer::Yes ? 2u : 1u);
        EXPECT_EQ(dialog.shown == 1, c.dialogShown);
        EXPECT_EQ(d.GetFaultCount() == 0, c.faultsCleared);
        // A clearing row needs exactly one call, ResetFaultPages; a second call would make the
        // lists differ and fail the row.
        EXPECT_EQ(h.calls == std::vector<std::string>{"ResetFaultPages"}, c.faultsCleared);
        if (c.referenceMarked) {
            EXPECT_EQ(d.m_strBaseSpectrumName.empty(), c.referenceCleared);
        }
        // 0 is what every clearing row chooses; a new row that clears with another threshold needs
        // this expectation changed too.
        EXPECT_EQ(d.m_nJshisThreshold, c.faultsCleared ? 0 : 3);
        // Whatever did not change the parameters leaves the document as it was.
        EXPECT_EQ(static_cast<const torva::ProjectState&>(d) == before, !c.faultsCleared);
        EXPECT_EQ(d.IsModified(), c.faultsCleared);
        // Messages are counted per row, so the record must be emptied before the next one.
        ui.Reset();
    }
}

TEST_F(SettingsCommands, TheFaultQuestionNamesTheParametersInForce)
{
    AddFaults(doc, false);
    // The answer No ends the command before the dialog, so no OnDialog is needed. The scripted
    // text is just one piece of the question; the other labels are looked up in the recorded
    // message below.
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("\n\n現在以下のパラメータが設定されています。\n超過確率しきい値："));
    torva::RunSettingFaultApi(nullptr, doc);
    const QString text = torva::ToQString(ui.Messages().front().text);
    for (const char* label : {"評価パラメータ(カタストロフ重視度)：", "想定地震コード：", "地図バージョン(被害地検索)：",
                              "地図バージョン(地震活動モデル)：", "確率ケース：", "発生確率評価期間："})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
}

// The question comes first; the adjustments go only when OK changes a setting.
TEST_F(SettingsCommands, WaveAdjustAnswerTable)
{
    struct Case {
        const char* what;
        bool adjusted;
        MessageAnswer answer;
        // "100" equals the stored value and so stands for OK without a change, while "250" is a
        // change that only OK may store.
        const char* typedIterations;  // the document holds 100
        bool dialogOk;
        bool resultsCleared, dialogShown;
        int iterations;
    };
    const Case cases[] = {
        {"no adjusted waveform: no question", false, MessageAnswer::Ok, "250", true, false, true, 250},
        {"No keeps everything and opens nothing", true, MessageAnswer::No, "250", true, false, false, 100},
        {"Yes then Cancel keeps the results", true, MessageAnswer::Yes, "250", false, false, true, 100},
        {"Yes then OK with nothing changed keeps the results", true, MessageAnswer::Yes, "100", true, false, true, 100},
        {"Yes then OK with a change", true, MessageAnswer::Yes, "250", true, true, true, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKestruneDoc d;
        ASSERT_TRUE(adjust_test::FillProject(d));
        d.m_listWaves.SetAdopted(kElCentro, true);
        if (c.adjusted) {
            // An adjustment consists of the waveform and its flag, and the check after the command
            // wants both gone when the results are cleared.
            d.SetAdjustedWave(kElCentro, {1.0});
            d.SetWaveAdjusted(kElCentro, true);
        }
        d.SetModifiedFlag(false);
        const torva::ProjectState before = d;
        if (c.adjusted)
            ui.ExpectMessage(c.answer, QStringLiteral("振幅調整をしていますがよろしいですか？"), MessageIcon::Warning);
        OnDialog<CDlgAdjustSetting> dialog([&](CDlgAdjustSetting& dlg) {
            dlg.m_editIterations->setText(QString::fromLatin1(c.typedIterations));
            // Setting the text from code is not typing, so the changed mark is raised by hand. It
            // is raised for "100" as well, which shows that the results go by a differing value
            // and not by the mark alone.
            dlg.m_editIterations->m_bChanged = true;
            (c.dialogOk ? dlg.m_btnOk : dlg.m_btnCancel)->click();
        });
        torva::RunSettingWaveAdjust(nullptr, d);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(dialog.shown == 1, c.dialogShown);
        // The first row has no results to begin with, so it expects the empty state although
        // resultsCleared is false.
        EXPECT_EQ(!d.IsWaveAdjusted(kElCentro) && d.GetAdjustedWave(kElCentro).empty(), c.resultsCleared || !c.adjusted);
        EXPECT_TRUE(d.m_listWaves.IsAdopted(kElCentro));  // the adoption stays
        EXPECT_EQ(d.m_nMaxIterations, c.iterations);
        // The limit passes through a per cent field and back, 0.05 to 5.00 to 0.05, and must not
        // count as a change on the way.
        EXPECT_DOUBLE_EQ(d.m_dConvergenceLimit, 0.05);
        // Whatever did not change a setting leaves the document as it was.
        EXPECT_EQ(static_cast<const torva::ProjectState&>(d) == before, c.iterations == 100);
        EXPECT_EQ(d.IsModified(), c.iterations != 100);
        ui.Reset();
    }
}

// ---- the settings dialog ----

namespace {

class AdjustSettingDialog : public ::testing::Test {
protected:
    torva::ScriptedUiServices ui;
    CDlgAdjustSetting dlg;

    void SetUp() override
    {
        // The fields are filled from these members by OnInitDialog, so the members must be set
        // before it is called. The dialog is never executed here; the tests call its handlers
        // directly.
        dlg.m_nIterations = 100;
        dlg.m_dConvergence = 0.05;
        dlg.OnInitDialog();
    }
    // Types the text into the field as the user would after giving it the focus, then leaves it.
    bool Leave(CExpEdit* edit, const QString& text)
    {
        // The saved text is what a refused entry falls back to, so it has to be taken before the
        // new text is set.
        edit->m_strSaved = edit->text();
        edit->setText(text);
        edit->m_bChanged = true;
        return edit->OnEnKillfocus(nullptr);
    }
};

}  // namespace

TEST_F(AdjustSettingDialog, TheFractionIsShownInPerCent)
{
    EXPECT_EQ(dlg.m_editIterations->text(), QStringLiteral("100"));
    EXPECT_EQ(dlg.m_editConvergence->text(), QStringLiteral("5.00"));
    testsupport::SaveWidgetPicture(dlg, QStringLiteral("dlg_adjust_setting.png"));
    CDlgAdjustSetting other;
    // kNoInteger stands for no value and must give an empty field, not a number.
    other.m_nIterations = kNoInteger;
    other.m_dConvergence = 0.125;
    other.OnInitDialog();
    EXPECT_TRUE(other.m_editIterations->text().isEmpty());
    EXPECT_EQ(other.m_editConvergence->text(), QStringLiteral("12.50"));
}

TEST_F(AdjustSettingDialog, IterationsFromOneToTenThousand)
{
    struct Case {
        const char* text;
        const char16_t* refusal;  // nullptr: accepted
        int stored;
    };
    // Both limits belong to the range: 1 and 10000 are accepted, 0 and 10001 refused. An empty
    // field gets a different message from a number out of range.
    const char16_t* const outOfRange = u"数値が範囲外です。\n\n（1 ～ 10000 までの範囲で入力してください。）";
    const Case cases[] = {{"1", nullptr, 1},         {"10000", nullptr, 10000},      {"250", nullptr, 250},
                          {"0", outOfRange, 100},    {"10001", outOfRange, 100},    {"", u"入力エラーです。", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bool accepted = c.refusal == nullptr;
        // Accepted rows change the stored number and the text, so each row starts again from 100.
        dlg.m_nIterations = 100;
        dlg.m_editIterations->setText(QStringLiteral("100"));
        if (!accepted)
            ui.ExpectMessage(MessageAnswer::Ok, QString::fromStdU16String(c.refusal), MessageIcon::Warning);
        Leave(dlg.m_editIterations, QString::fromLatin1(c.text));
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), accepted ? 0u : 1u);
        if (!accepted) {
            EXPECT_EQ(torva::ToQString(ui.Messages().front().text), QString::fromStdU16String(c.refusal));
        }
        EXPECT_EQ(dlg.m_nIterations, c.stored);
        EXPECT_EQ(dlg.m_editIterations->text(), accepted ? QString::fromLatin1(c.text) : QStringLiteral("100"));
        ui.Reset();
    }
}

TEST_F(AdjustSettingDialog, ConvergenceRefusesEmptyAndZeroAndKeepsTheOldValue)
{
    // The entry is in per cent and the stored value is a fraction, so 2.5 becomes 0.025 and 99.99
    // becomes 0.9999. Zero, however written, is answered like an empty field, and 100 is the first
    // whole number past the upper limit.
    struct Case {
        const char* text;
        const char16_t* refusal;  // nullptr: accepted
        double stored;
    };
    const char16_t* const empty = u"入力エラーです。";
    const Case cases[] = {{"2.5", nullptr, 0.025},
                          {"99.99", nullptr, 0.9999},
                          {"0", empty, 0.05},
                          {"0.00", empty, 0.05},
                          {"", empty, 0.05},
                          {"100", u"数値が範囲外です。\n\n（0.00 ～ 99.99 までの範囲で入力してください。）", 0.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bool accepted = c.refusal == nullptr;
        dlg.m_dConvergence = 0.05;
        dlg.m_editConvergence->setText(QStringLiteral("5.00"));
        if (!accepted)
            ui.ExpectMessage(MessageAnswer::Ok, QString::fromStdU16String(c.refusal), MessageIcon::Warning);
        Leave(dlg.m_editConvergence, QString::fromLatin1(c.text));
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), accepted ? 0u : 1u);
        if (!accepted) {
            EXPECT_EQ(torva::ToQString(ui.Messages().front().text), QString::fromStdU16String(c.refusal));
            EXPECT_EQ(dlg.m_editConvergence->text(), QStringLiteral("5.00"));
        }
        EXPECT_DOUBLE_EQ(dlg.m_dConvergence, c.stored);
        ui.Reset();
    }
}

TEST_F(AdjustSettingDialog, OkWithAnEmptyFieldStaysOpen)
{
    // The field is emptied without being left, so the refusal has to come from OnOK itself. The
    // result stays 0, meaning not accepted, and the stored number is untouched.
    dlg.m_editIterations->setText(QString());
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("入力エラーです。"), MessageIcon::Warning);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dlg.m_nIterations, 100);
}

TEST(AdjustSettingDialogKeys, EscapeStaysEnterMovesOnAndConfirmsOnOk)
{
    torva::ScriptedUiServices ui;
    CDlgAdjustSetting dlg;
    dlg.m_nIterations = 100;
    dlg.m_dConvergence = 0.05;
    // Each flag starts at the value that fails its check, so the test also fails if the lambda
    // never runs.
    bool closedByEscape = true, movedOn = false, accepted = false;
    // Queued before exec, the lambda runs once the dialog's event loop has started.
    QTimer::singleShot(0, [&] {
        dlg.m_editIterations->setFocus();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        closedByEscape = !dlg.isVisible();
        QTest::keyClick(dlg.m_editIterations, Qt::Key_Return);
        movedOn = dlg.focusWidget() != dlg.m_editIterations;
        dlg.m_btnOk->setFocus();
        QTest::keyClick(dlg.m_btnOk, Qt::Key_Return);
        accepted = dlg.result() == QDialog::Accepted;
        // If Enter on OK did not close the dialog, this ends exec so that the test fails instead
        // of hanging.
        if (dlg.isVisible())
            dlg.reject();
    });
    dlg.exec();
    EXPECT_FALSE(closedByEscape);
    EXPECT_TRUE(movedOn);
    EXPECT_TRUE(accepted);
}

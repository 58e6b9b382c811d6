/*
 * Runs the modal progress dialogs against a WorkReport, the flag through which finished work tells
 * a dialog to close. A test hands the report to the dialog with SetReport before DoModal, because
 * DoModal blocks until the dialog ends. Whatever has to happen while the dialog is open is
 * therefore queued beforehand with WhenModal. The table of cases lets the same checks run over the
 * three dialog classes.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ShellDialogsTestSupport.h"
#include "shell/ProgressDialogs.h"

namespace {

struct ProgressCase {
    const char* file;
    // A factory rather than a dialog: the table is built before main runs, when there is no
    // QApplication yet and no widget may be created.
    std::function<std::unique_ptr<CDlgNowCalc>()> make;
    const char16_t* caption;
    const char16_t* text;
};

const ProgressCase kCases[] = {
    {"dlg_now_calc.png", [] { return std::make_unique<CDlgNowCalc>(); }, u"計算中", u"振幅調整の計算中です。"},
    {"dlg_now_calc_acc_spec.png", [] { return std::make_unique<CDlgNowCalcAccSpec>(); }, u"計算中",
     u"加速度応答スペクトルの計算中です。"},
    {"dlg_now_get_fault.png", [] { return std::make_unique<CDlgNowGetFault>(); }, u"断層データの取得中",
     u"J-SHISから断層データの取得中です。"},
};

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace

TEST(ProgressDialogs, CaptionTextAndNoCloseBox)
{
    for (const ProgressCase& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto dialog = c.make();
        EXPECT_EQ(dialog->windowTitle(), Q(c.caption));
        EXPECT_EQ(dialog->Text(), Q(c.text));
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
        torva::test::GrabAndSave(*dialog, c.file);
    }
}

// The report came before the dialog was shown: it closes at its first tick.
TEST(ProgressDialogs, ReportBeforeTheDialogClosesItAtTheFirstTick)
{
    for (const ProgressCase& c : kCases) {
        SCOPED_TRACE(c.file);
        torva::WorkReport report;
        report.Post(1);
        const auto dialog = c.make();
        dialog->SetReport(&report);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(dialog->DoModal(), 0);
        EXPECT_TRUE(dialog->m_bDone);
        EXPECT_FALSE(dialog->isVisible());
        // A generous limit: it tells closing at a tick from hanging, and does not measure the
        // tick.
        EXPECT_LT(clock.elapsed(), 5000);
    }
}

// Neither a "not done" report, nor Enter, Escape or the system close end the dialog; the report of
// completion does.
TEST(ProgressDialogs, OnlyTheCompletionReportEndsIt)
{
    torva::WorkReport report;
    CDlgNowCalcAccSpec dialog;
    dialog.SetReport(&report);
    bool stillOpen = false;
    torva::test::WhenModal([&] {
        // Zero is sent both ways, through the report and straight to the handler, and neither may
        // end the dialog.
        report.Post(0);
        dialog.OnWorkFinished(0);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter);
        dialog.close();
        // Several ticks later the dialog must still stand.
        QTimer::singleShot(350, &dialog, [&] {
            // The state is sampled here and checked after DoModal returns, since by then the
            // dialog is closed in any case. The direct call that follows ends the modal loop.
            stillOpen = dialog.isVisible() && !dialog.m_bDone;
            dialog.OnWorkFinished(1);
        });
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ProgressDialogs, ReportPostedWhileRunningClosesIt)
{
    torva::WorkReport report;
    CDlgNowGetFault dialog;
    dialog.SetReport(&report);
    // The callback runs inside the modal loop, so the dialog has to notice a report that was still
    // empty when it opened.
    torva::test::WhenModal([&] { report.Post(1); });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ProgressDialogs, WorkReportIgnoresOtherValues)
{
    torva::WorkReport report;
    // Only the value 1 marks the work as done; 0, 2 and -1 leave the report open.
    report.Post(0);
    report.Post(2);
    report.Post(-1);
    EXPECT_FALSE(report.IsDone());
    report.Post(1);
    EXPECT_TRUE(report.IsDone());
}

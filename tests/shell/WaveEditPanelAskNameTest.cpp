/*
 * Drives the dialog in which the user names a new waveform. AskNewWaveName blocks in the dialog's
 * event loop, so each test first queues a zero-delay timer whose lambda acts as the user once that
 * loop runs. The checks after the call look at the result code and at the name the dialog kept.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/DlgSeismicWaveAdd.h"
#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"
#include "shell/WaveEditPanel.h"
#include "support/WidgetPicture.h"

TEST(WaveEditPanelAskName, ProposesTheNextNumberAndRefusesEmptyOrTakenNames)
{
    torva::ScriptedUiServices ui;
    CWaveEditPanel panel;
    QString proposed;
    // Runs inside the dialog's event loop: tries an empty and a taken name, then a free one.
    QTimer::singleShot(0, [&] {
        CDlgSeismicWaveAdd& dlg = *panel.m_dlgAddWave;
        proposed = dlg.m_editName->text();
        testsupport::SaveWidgetPicture(dlg, QStringLiteral("dlg_seismic_wave_add.png"));
        // The answer is queued before OnBnClickedOk because the box is raised and answered inside
        // that call.
        ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"地震波形を入力してください。"),
                         torva::MessageIcon::Warning);
        dlg.m_editName->setText(QString());
        dlg.OnBnClickedOk();
        EXPECT_TRUE(dlg.isVisible());
        ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"既に登録されている地震波形名です。"),
                         torva::MessageIcon::Warning);
        dlg.m_editName->setText(QStringLiteral(u"地震波形1"));
        dlg.OnBnClickedOk();
        EXPECT_TRUE(dlg.isVisible());
        // The trailing space makes this a different name from the registered one: names are
        // compared and returned untrimmed.
        dlg.m_editName->setText(QStringLiteral(u"地震波形1 "));
        dlg.OnBnClickedOk();
    });
    const int result = panel.AskNewWaveName({QStringLiteral(u"地震波形1"), QStringLiteral("obs")},
                                            QStringLiteral(u"地震波形"));
    EXPECT_EQ(result, QDialog::Accepted);
    // Two names are registered and the proposal is number 3, although number 2 is free.
    EXPECT_EQ(proposed, QStringLiteral(u"地震波形3"));
    EXPECT_EQ(panel.m_dlgAddWave->GetWaveName(), QStringLiteral(u"地震波形1 "));
    EXPECT_TRUE(ui.AllConsumed());
}

TEST(WaveEditPanelAskName, CancelEndsWithoutAName)
{
    CWaveEditPanel panel;
    QTimer::singleShot(0, [&] { panel.m_dlgAddWave->m_btnCancel->click(); });
    EXPECT_EQ(panel.AskNewWaveName({}, QStringLiteral(u"地震波形")), QDialog::Rejected);
}

TEST(WaveEditPanelAskName, EnterInTheNameFieldConfirmsAndEscapeDoesNotClose)
{
    CWaveEditPanel panel;
    bool stillOpenAfterEscape = false;
    QTimer::singleShot(0, [&] {
        CDlgSeismicWaveAdd& dlg = *panel.m_dlgAddWave;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the name field, where the focus would be while typing, and not to the dialog
        // itself.
        QApplication::sendEvent(dlg.m_editName, &escape);
        stillOpenAfterEscape = dlg.isVisible();
        dlg.m_editName->setText(QStringLiteral("new"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg.m_editName, &enter);
        // If Enter did not close the dialog, this ends its event loop, so the test fails on the
        // result instead of hanging.
        if (dlg.isVisible()) dlg.reject();
    });
    EXPECT_EQ(panel.AskNewWaveName({}, QStringLiteral(u"地震波形")), QDialog::Accepted);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(panel.m_dlgAddWave->GetWaveName(), QStringLiteral("new"));
}

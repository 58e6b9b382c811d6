#pragma once
// The progress dialogs that stand while a page's worker computes: a caption, one line of text, no
// close box and no system menu. The user cannot close them (Enter, Escape and the system close are
// ignored); only the worker's completion report ends them, at the first 100 ms tick after it.
//
// The report lives outside the dialog (WorkReport), so a worker that finishes before the dialog is
// shown is never lost: the dialog reads it at its first tick. Run them through RunWithProgress
// (shell/WorkerHandshake.h).
//
// Long work that can stop early gets a キャンセル button (OfferCancel): a click raises the work's
// cancel flag and disables the button; the dialog still ends only with the worker's report, which
// a cancelled worker posts within a second.
#include <QDialog>

#include <atomic>

class QLabel;
class QPushButton;

namespace torva {
class CancelFlag;
}

namespace torva {

// The completion report of one worker: posted from the worker thread, read by the dialog's timer.
class WorkReport {
public:
    // The worker's completion message: lParam 1 reports completion, other values are ignored.
    void Post(long lParam)
    {
        if (lParam == 1)
            m_done.store(true);
    }
    bool IsDone() const { return m_done.load(); }

private:
    std::atomic<bool> m_done{false};
};

}  // namespace torva

// "計算中": the amplitude adjustment. The other two share its behaviour.
class CDlgNowCalc : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNowCalc(QWidget* parent = nullptr);

    // The report the dialog reads at every tick (it must outlive the dialog's run).
    void SetReport(const torva::WorkReport* report) { m_report = report; }
    // Shows the キャンセル button below the text; a click raises the flag (it must outlive the
    // dialog's run). Enter and Escape still do nothing.
    void OfferCancel(torva::CancelFlag* flag);
    // The キャンセル button, or nullptr while none is offered.
    QPushButton* CancelButton() const { return m_btnCancel; }
    // Runs the dialog modally until completion is reported; returns 0.
    int DoModal();
    // The completion message: sets the done state when lParam is 1; other values are ignored.
    void OnWorkFinished(long lParam);
    QString Text() const;

    bool m_bDone = false;
    static constexpr int m_nTimer = 100;  // timer period in ms

protected:
    CDlgNowCalc(QWidget* parent, const QString& caption, const QString& text);
    // Starts the 100 ms timer. The done state is kept: a report that came first still counts.
    void OnInitDialog();
    // Ends the dialog with 0 once completion was reported.
    void OnTimer();
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnCancelClicked();

    const torva::WorkReport* m_report = nullptr;
    torva::CancelFlag* m_cancel = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_btnCancel = nullptr;
    int m_timerId = 0;
};

// "計算中": the acceleration response spectra of the registered waveforms.
class CDlgNowCalcAccSpec : public CDlgNowCalc {
    Q_OBJECT
public:
    explicit CDlgNowCalcAccSpec(QWidget* parent = nullptr);
};

// "断層データの取得中": the fault retrieval from J-SHIS.
class CDlgNowGetFault : public CDlgNowCalc {
    Q_OBJECT
public:
    explicit CDlgNowGetFault(QWidget* parent = nullptr);
};

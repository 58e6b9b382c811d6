#pragma once
// The modal dialog "振幅調整の設定": the iteration limit and the convergence criterion of the
// amplitude adjustment. The caller sets the two members, runs the dialog and, on OK only, stores
// them back; the dialog itself never touches the document. The criterion is held as a fraction and
// edited in per cent.
#include <QDialog>

class CExpEdit;
class QPushButton;

class CDlgAdjustSetting : public QDialog {
    Q_OBJECT
public:
    enum { IDC_ITERATION = 1369, IDC_CONVERGENCE = 1364 };

    explicit CDlgAdjustSetting(QWidget* parent = nullptr);

    int m_nIterations = 100;
    double m_dConvergence = 0.05;  // a fraction

    // Fills the two fields from the members (run by exec before the dialog is shown).
    void OnInitDialog();
    int exec() override;

    // The checks when a field is left: an empty field (and a criterion of 0) is refused with a
    // warning, its text of the last focus gain is put back and the focus returns; a refused field
    // leaves its member unchanged. False when refused.
    bool OnEnKillfocusIterationCount();
    bool OnEnKillfocusConvergence();
    void OnOK();
    void OnCancel();

    CExpEdit* m_editIterations = nullptr;
    CExpEdit* m_editConvergence = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

protected:
    // Escape does not close the dialog; Enter moves to the next control, and confirms on OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_bClosing = false;  // OK or Cancel ended the dialog
    bool m_bRefused = false;  // the last check of a field refused it
};

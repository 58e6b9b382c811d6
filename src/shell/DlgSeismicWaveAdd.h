#pragma once
// The dialog "波形追加" that asks for the name of a new waveform: it refuses an empty name and a
// name already registered, and stays open until a name is accepted or the user cancels.
#include <QDialog>
#include <QString>

#include <vector>

class CExpEdit;
class QPushButton;

class CDlgSeismicWaveAdd : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSeismicWaveAdd(QWidget* parent = nullptr);

    // The proposed name before the dialog runs, the entered name after OK.
    QString m_strWaveName;
    // The names already in the list.
    std::vector<QString> m_vecExistingNames;

    // Shows the proposed name and runs the dialog; QDialog::Accepted when a name was accepted.
    int DoModal();
    // Puts the proposed name into the field (done by DoModal before the dialog is shown).
    void OnInitDialog();
    // Takes the field's text; a refused name is reported and the dialog stays open.
    void OnBnClickedOk();
    QString GetWaveName() const { return m_strWaveName; }

    CExpEdit* m_editName = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/*
 * Builds the name prompt and decides which names it lets through. The owner fills m_strWaveName
 * and m_vecExistingNames first and then calls DoModal, which loads the field before the event loop
 * starts. The OK button goes through OnBnClickedOk, which closes the dialog only for a new,
 * non-empty name.
 */
#include "shell/DlgSeismicWaveAdd.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "shell/ExpEdit.h"
#include "shell/UiServices.h"

CDlgSeismicWaveAdd::CDlgSeismicWaveAdd(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("波形追加"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* label = new QLabel(QStringLiteral("波形名を入力してください。"), this);
    m_editName = new CExpEdit(this);
    m_editName->m_nMode = CExpEdit::ModeText;
    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Keeps OK the default button while Cancel has the focus, so Enter there still means OK.
    m_btnCancel->setAutoDefault(false);
    // CExpEdit looks for this id on the widget that takes the focus and then skips its value
    // check.
    torva::SetControlId(m_btnCancel, torva::kIdCancel);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_editName);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

int CDlgSeismicWaveAdd::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgSeismicWaveAdd::OnInitDialog()
{
    m_editName->setText(m_strWaveName);
    m_editName->selectAll();
    m_editName->setFocus();
}

void CDlgSeismicWaveAdd::OnBnClickedOk()
{
    // Taken as typed, without trimming, and compared case-sensitively: with "Wave1" listed,
    // "wave1" passes.
    const QString name = m_editName->text();
    if (name.isEmpty()) {
        torva::MessageBox(QStringLiteral("地震波形を入力してください。"), torva::MessageIcon::Warning);
        return;
    }
    if (std::find(m_vecExistingNames.begin(), m_vecExistingNames.end(), name) != m_vecExistingNames.end()) {
        torva::MessageBox(QStringLiteral("既に登録されている地震波形名です。"), torva::MessageIcon::Warning);
        return;
    }
    // Written only after both checks, so a refusal or Cancel leaves the proposed name in place.
    m_strWaveName = name;
    accept();
}

// Escape does not close the dialog.
void CDlgSeismicWaveAdd::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would reject the dialog on this key.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

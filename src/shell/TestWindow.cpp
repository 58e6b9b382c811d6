/*
 * Builds a window with two differently styled buttons and a decimal edit in one row, setting the
 * controls' fields directly.
 */
#include "shell/TestWindow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"

namespace torva {

TestWindow::TestWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("TORVA"));
    auto* layout = new QVBoxLayout(this);
    // Made without a parent; addLayout below hands it to the outer layout, which then owns it.
    auto* row = new QHBoxLayout;
    auto* plain = new CExpButton(QStringLiteral(u"標準"), this);
    plain->m_bToggle = true;
    auto* flat = new CExpButton(QStringLiteral(u"ステップ"), this);
    flat->m_nStyle = 3;
    flat->m_crFace = 0x00F0E0D0;
    flat->m_crOutline = 0x00806040;
    row->addWidget(plain);
    row->addWidget(flat);
    auto* edit = new CExpEdit(this);
    edit->m_nMode = CExpEdit::ModeDecimal;
    edit->m_nDecimals = 2;
    edit->m_dMin = 0.0;
    edit->m_dMax = 100.0;
    row->addWidget(edit);
    layout->addLayout(row);
    resize(900, 600);
}

}  // namespace torva

/*
 * Offers two ways to settle the work path and leads to the page for each. The left half is for the
 * question flowchart, the right half for the clickable one, and in each half a button and a
 * picture run the same handler. The handlers ask the page host to switch pages, and the page
 * itself stores no choice. A read-only table below explains both ways.
 */
#include "pages/site_faults/FrmFlowCheck.h"

#include <QHeaderView>

#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"

using torva::DluRect;

namespace {

constexpr int kQaPicture = 440;
constexpr int kMousePicture = 441;

// Qt takes a shortcut from the ampersand when a caption is set, so the shortcut is cleared after
// the caption has been given.
CExpButton* AddButton(QWidget* parent, const QString& caption, const QRect& rect)
{
    auto* button = new CExpButton(caption, parent);
    button->setShortcut(QKeySequence());  // "&" is part of the caption, no mnemonic
    button->setGeometry(rect);
    return button;
}

void FillDescriptions(CSpread7& grid)
{
    grid.SetMaxCols(2);
    grid.SetMaxRows(2);
    grid.SetCellText(1, CSpread7::kHeader, QStringLiteral("確認方法"));
    grid.SetCellText(2, CSpread7::kHeader, QStringLiteral("説明"));
    grid.SetCellText(1, 1, QStringLiteral("Q&Aで確認"));
    grid.SetCellText(2, 1,
                     QStringLiteral("質問に「YES」「NO」で順に答えると、答えに沿った作業手順がフローチャートに"
                                    "表示されます。最後に表示されたフローを確認して作業手順を確定します。"));
    grid.SetCellText(1, 2, QStringLiteral("マウスクリックで確認"));
    grid.SetCellText(2, 2,
                     QStringLiteral("フローチャートのボックスをマウスでクリックして作業手順を選びます。"
                                    "選び終えたら「作業手順の確定」ボタンで確定します。"));
    // Column 1 keeps a fixed width and the last column takes the rest, while both rows share the
    // height equally, so the long texts can wrap.
    grid.SetColWidth(1, 150);
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid.verticalHeader()->hide();
    grid.setWordWrap(true);
    // Without editing, selection and focus the grid acts as a plain label and stays out of the tab
    // order.
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setFocusPolicy(Qt::NoFocus);
}

}  // namespace

// Each button is centred below its picture: 40 + 267 / 2 is about 173, which is also 113 + 120 /
// 2.
QRect CFrmFlowCheck::QaPictureRect() { return DluRect(40, 24, 267, 180); }
QRect CFrmFlowCheck::MousePictureRect() { return DluRect(360, 24, 267, 180); }

CFrmFlowCheck::CFrmFlowCheck(CKestruneDoc& doc, QWidget* parent) : CFormPage(doc, torva::PageId::FlowCheck, parent)
{
    m_pQa = AddButton(this, QStringLiteral("Q&Aで確認"), DluRect(113, 212, 120, 24));
    m_pMouse = AddButton(this, QStringLiteral("マウスクリックで確認"), DluRect(433, 212, 120, 24));
    connect(m_pQa, &QPushButton::clicked, this, &CFrmFlowCheck::OnBnClickedQa);
    connect(m_pMouse, &QPushButton::clicked, this, &CFrmFlowCheck::OnBnClickedMouse);
    auto* qaPicture = new torva::PictureControl(this, kQaPicture);
    qaPicture->setGeometry(QaPictureRect());
    auto* mousePicture = new torva::PictureControl(this, kMousePicture);
    mousePicture->setGeometry(MousePictureRect());
    connect(qaPicture, &torva::PictureControl::clicked, this, &CFrmFlowCheck::OnBnClickedQa);
    connect(mousePicture, &torva::PictureControl::clicked, this, &CFrmFlowCheck::OnBnClickedMouse);
    m_pGrid = new CSpread7(this);
    m_pGrid->setGeometry(DluRect(40, 250, 587, 90));
    FillDescriptions(*m_pGrid);
}

void CFrmFlowCheck::OnBnClickedQa()
{
    // Without a host the click does nothing.
    if (torva::IPageHost* host = torva::PageHost())
        host->SwitchFormView(torva::PageId::Flowchart1);
}

void CFrmFlowCheck::OnBnClickedMouse()
{
    if (torva::IPageHost* host = torva::PageHost())
        host->SwitchFormView(torva::PageId::Flowchart2);
}

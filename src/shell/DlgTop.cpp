/*
 * Lets the user pick one of two work paths and turns the choice into a TopScreenResult. A click on
 * a picture goes through SetDesignMode, which keeps m_bDesignMode, the colour or grey pictures and
 * the painted frames in step. OK merely closes the dialog; RunTopScreen then reads m_bDesignMode
 * from it. The grid below the pictures only explains the two modes and takes no input.
 */
#include "shell/DlgTop.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>

#include "shell/DialogKeys.h"
#include "shell/DialogUnits.h"
#include "shell/Pictures.h"
#include "shell/ShapeDrawing.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"

namespace {

// The frames around the two pictures, in client pixels.
constexpr int kLeftFrameLeft = 74;
constexpr int kLeftFrameRight = 397;
// One pixel right of the left frame's edge at 397, so the frames touch without overlapping.
constexpr int kRightFrameLeft = 398;
constexpr int kRightFrameRight = 721;

}  // namespace

CDlgTop::CDlgTop(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("TORVA"));
    setWindowIcon(QIcon(torva::LoadPicture(128)));
    setFixedSize(torva::DluX(487), torva::DluY(268));

    m_picLeft = new torva::PictureControl(this);
    m_picLeft->setGeometry(LeftPictureRect());
    m_picLeft->setCursor(Qt::PointingHandCursor);
    m_picRight = new torva::PictureControl(this);
    m_picRight->setGeometry(RightPictureRect());
    m_picRight->setCursor(Qt::PointingHandCursor);
    connect(m_picLeft, &torva::PictureControl::clicked, this, [this] { OnStnClickedLeftMode(); });
    connect(m_picRight, &torva::PictureControl::clicked, this, [this] { OnStnClickedRightMode(); });

    m_grid = new CSpread7(this);
    m_grid->setGeometry(torva::DluRect(50, 156, 370, 96));
    // Must follow setGeometry, because the row height and column width are worked out from the
    // grid's size.
    FillModeGrid();

    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnOk->setGeometry(torva::DluRect(430, 238, 50, 14));
    m_btnOk->setAutoDefault(false);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });

    // Needs both picture controls to exist; it gives them their first pictures and makes the main
    // path the preselected one.
    SetDesignMode(true);
    torva::IgnoreEnterAndEscape(this);
}

QRect CDlgTop::LeftPictureRect() { return torva::DluRect(50, 10, 214, 136); }
QRect CDlgTop::RightPictureRect() { return torva::DluRect(266, 10, 214, 136); }

// Texts only: the two modes and what each does.
void CDlgTop::FillModeGrid()
{
    m_grid->SetMaxCols(2);
    m_grid->SetMaxRows(2);
    m_grid->SetCellText(1, CSpread7::kHeader, QStringLiteral("作成方法"));
    m_grid->SetCellText(2, CSpread7::kHeader, QStringLiteral("機能説明"));
    m_grid->SetCellText(1, 1, QStringLiteral("指針に沿って解析波形を作成"));
    m_grid->SetCellText(2, 1, QStringLiteral("現場の条件と作業手順を確かめ、断層や下限スペクトルなどから"
                                               "基準スペクトルを定めて、地震波形の振幅を調整します。"));
    m_grid->SetCellText(1, 2, QStringLiteral("加速度応答スペクトルへの調整"));
    m_grid->SetCellText(2, 2, QStringLiteral("与えた加速度応答スペクトルに適合するように、"
                                               "1つの地震波形の振幅を調整します。"));
    m_grid->SetColumnsLock({1, 2, 1, 2});
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(true);
    // What is left for the rows once the column header and the frame's top and bottom edges are
    // taken off.
    const int height = m_grid->height() - m_grid->horizontalHeader()->sizeHint().height() - 2 * m_grid->frameWidth();
    // Two rows share that height: with 130 pixels left, each gets 65. The integer division drops
    // an odd pixel, so the rows never need more than there is.
    m_grid->verticalHeader()->setDefaultSectionSize(height / 2);
    const int firstWidth = torva::DluX(120);
    m_grid->SetColWidth(1, firstWidth);
    // The second column takes the rest of the width. The hidden row header needs no share of it.
    m_grid->SetColWidth(2, m_grid->width() - firstWidth - 2 * m_grid->frameWidth());
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFocusPolicy(Qt::NoFocus);
    // Rows and columns are sized to fit the grid, so scroll bars would only take space from them.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Translates the codes, since QDialog::Accepted is 1 while kResultOk is 0. Any other way of ending
// counts as a cancel.
int CDlgTop::DoModal() { return exec() == QDialog::Accepted ? kResultOk : kResultCancel; }

void CDlgTop::OnStnClickedLeftMode() { SetDesignMode(true); }
void CDlgTop::OnStnClickedRightMode() { SetDesignMode(false); }
void CDlgTop::OnBnClickedOk() { accept(); }

void CDlgTop::SetDesignMode(bool designMode)
{
    // Set before update(), because paintEvent chooses the frame colours from this member.
    m_bDesignMode = designMode;
    m_picLeft->SetPicture(designMode ? kMainColour : kMainGrey);
    m_picRight->SetPicture(designMode ? kResponseGrey : kResponseColour);
    // The frames are painted by the dialog itself, not by the picture controls, so it needs its
    // own repaint.
    update();
}

void CDlgTop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The chosen frame last, so that it stays whole where the two frames meet.
    if (m_bDesignMode) {
        DrawFrameRect(painter, kRightFrameLeft, kRightFrameRight, kOtherFrame);
        // A COLORREF keeps red in its lowest byte, so kChosenFrame (0x000000FF) is pure red.
        DrawFrameRect(painter, kLeftFrameLeft, kLeftFrameRight, kChosenFrame);
    } else {
        DrawFrameRect(painter, kLeftFrameLeft, kLeftFrameRight, kOtherFrame);
        DrawFrameRect(painter, kRightFrameLeft, kRightFrameRight, kChosenFrame);
    }
}

TopScreenResult RunTopScreen(QWidget* parent)
{
    // Tested before the dialog is constructed, because Qt aborts when a widget is created without
    // a QApplication. The cast gives null both for no application object and for a plain
    // QCoreApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return TopScreenResult::Failed;
    CDlgTop dialog(parent);
    const int result = dialog.DoModal();
    if (result == CDlgTop::kResultFailed)
        return TopScreenResult::Failed;
    if (result != CDlgTop::kResultOk)
        return TopScreenResult::Cancelled;
    // The mode counts only after OK; a picture clicked before a system close is dropped with the
    // dialog.
    return dialog.m_bDesignMode ? TopScreenResult::MainPath : TopScreenResult::ResponsePath;
}

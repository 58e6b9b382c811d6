/*
 * Builds the question dialogs of the phase and amplitude flow from one text table and reports how
 * each was left. CreateQaDialog picks the class for a question, and the shared constructor lays
 * out texts and buttons from that question's row. A button click stores the answer through Answer
 * and closes the dialog, while closing the window goes through reject, which asks first. Both ways
 * end in done, which records where the window stood; showEvent places the window from the position
 * its owner set.
 */
#include "pages/site_faults/PropertyQa.h"

#include <QGuiApplication>
#include <QLabel>
#include <QShowEvent>
#include <QScreen>

#include "shell/DialogKeys.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/Pictures.h"
#include "shell/UiServices.h"

using torva::DluRect;
using Question = torva::QaFlow::Question;

namespace {

struct DialogText {
    const char16_t* caption;
    const char16_t* title;
    const char16_t* mark;
    const char16_t* question;
    const char16_t* manualPage;  // nullptr: no manual note
    const char16_t* yes;
    const char16_t* failure;
};

const DialogText& TextOf(Question q)
{
    // Rows are found by the numeric value of the question, so their order must match the enum. A
    // question added there needs its row at the same place here.
    static const DialogText kTexts[torva::QaFlow::kQuestionCount] = {
        {u"位相特性　Q1", u"位相特性の確認", u"Q1", u"対象ダムに地震計は設置されていますか？", u"P.18", u"YES",
         u"位相特性Q1を表示させることができませんでした。"},
        {u"位相特性　Q2", u"位相特性の確認", u"Q2", u"地震計は加速度波形を記録していますか？", u"P.19", u"YES",
         u"位相特性Q2を表示させることができませんでした。"},
        {u"位相特性　Q3", u"位相特性の確認", u"Q3",
         u"ダム基礎部及びダム堤体底部において、震度4以上又は25gal以上の地震記録がありますか？", u"P.20", u"YES",
         u"位相特性Q3を表示させることができませんでした。"},
        {u"位相特性　Q4", u"位相特性の確認", u"Q4", u"ダム周辺の断層及び過去の地震動に関する資料収集してください。",
         u"P.21", u"OK", u"位相特性Q3を表示させることができませんでした。"},
        {u"振幅特性　Q1", u"振幅特性の確認", u"Q1",
         u"ダム周辺に、地震を発生させるおそれのある活断層又はプレート境界がありますか？", u"P.26", u"YES",
         u"振幅特性Q1を表示させることができませんでした。"},
        {u"振幅特性　Q2", u"振幅特性の確認", u"Q2",
         u"ダム周辺の断層データがありますか？\n（後で検索する場合はYESを選択してください。）", u"P.28", u"YES",
         u"振幅特性Q2を表示させることができませんでした。"},
        {u"振幅特性　Q3", u"振幅特性の確認", u"Q3",
         u"ダム周辺で発生した震度4以上の地震について、利用できる加速度記録がありますか？", u"P.32", u"YES",
         u"振幅特性Q3を表示させることができませんでした。"},
        {u"フローチャートの確認", u"フローチャートの確認", u"確認", u"表示されているフローでよろしいですか？", nullptr,
         u"OK", u"フローチャートの確認を表示させることができませんでした。"},
    };
    return kTexts[static_cast<int>(q)];
}

// The colours of the step panels' buttons (0x00BBGGRR).
void ApplyStepButtonColours(CExpButton& b)
{
    b.m_nStyle = 3;
    b.m_bToggle = true;
    // Blue is the high byte: 0x00A00000 is a dark blue, not a red.
    b.m_crText = 0x00A00000;
    b.m_crFace = 0x00FFBCA3;
    b.m_crOutline = 0x00A00000;
    b.m_crCheckedFace = 0x00EFE2FF;
    b.m_crHoverFace = 0x00EFE2B7;
    b.m_crHighlight = 0x00D0D0D0;
    b.m_crLight = 0x00FFFFFF;
    b.m_crShadow = 0x00B4A791;
    b.m_crDarkShadow = 0x00808080;
}

QFont TextFont()
{
    QFont font;
    // The families are tried in order, so the later ones serve systems without the MS fonts.
    font.setFamilies({QStringLiteral("MS ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(15);
    return font;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& rect, const QFont* font)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a null font the label keeps the one it inherits, as the small manual note does.
    if (font)
        label->setFont(*font);
    return label;
}

}  // namespace

CPropertyQa::CPropertyQa(Question question, QWidget* parent) : QDialog(parent), m_question(question)
{
    const DialogText& t = TextOf(question);
    setWindowTitle(torva::ToQString(t.caption));
    // CustomizeWindowHint drops the default window buttons, leaving the title and the close
    // button, whose click arrives in reject.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(torva::DluX(317), torva::DluY(186));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const QFont font = TextFont();
    (new torva::PictureControl(this, m_nPictureId))->setGeometry(PictureRect());
    m_pTitle = AddLabel(this, torva::ToQString(t.title), DluRect(10, 4, 297, 18), &font);
    m_pMark = AddLabel(this, torva::ToQString(t.mark), DluRect(100, 26, 100, 18), &font);
    m_pQuestion = AddLabel(this, torva::ToQString(t.question), DluRect(100, 46, 207, 74), &font);
    if (t.manualPage)
        AddLabel(this,
                 QStringLiteral("参考：国営造成農業用ダム耐震性能マニュアル（平成24年3月）　") +
                     torva::ToQString(t.manualPage),
                 DluRect(100, 122, 207, 22), nullptr);

    m_pYes = AddButton(torva::ToQString(t.yes), DluRect(100, 150, 62, 24));
    connect(m_pYes, &QPushButton::clicked, this, [this] { Answer(true, false); });
    // QaFlow decides which questions have a NO or a back button; the others leave these members
    // unassigned, so test them before use.
    if (torva::QaFlow::HasNo(question)) {
        const bool isEnd = question == Question::FlowEnd;
        m_pNo = AddButton(isEnd ? QStringLiteral("やり直す") : QStringLiteral("NO"), DluRect(170, 150, 62, 24));
        connect(m_pNo, &QPushButton::clicked, this, [this] { Answer(false, false); });
    }
    if (torva::QaFlow::HasBack(question)) {
        m_pBack = AddButton(QStringLiteral("戻る"), DluRect(245, 150, 62, 24));
        // Going back passes the current m_bAnswer through unchanged; only the back flag is new.
        connect(m_pBack, &QPushButton::clicked, this, [this] { Answer(m_bAnswer, true); });
    }
    torva::IgnoreEnterAndEscape(this);  // neither answers nor cancels
}

QRect CPropertyQa::PictureRect() { return DluRect(10, 26, 80, 108); }

CPropertyQa::~CPropertyQa() = default;

CExpButton* CPropertyQa::AddButton(const QString& caption, const QRect& rect)
{
    auto* button = new CExpButton(caption, this);
    ApplyStepButtonColours(*button);
    button->setGeometry(rect);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the focused one.
    button->setAutoDefault(false);
    button->setDefault(false);
    // Sends the button's events through eventFilter, which keeps its hover state.
    button->installEventFilter(this);
    return button;
}

QString CPropertyQa::QuestionText() const { return m_pQuestion->text(); }

// Depends on the question alone, so the text can be had without a dialog to ask.
QString CPropertyQa::FailureText(Question question) { return torva::ToQString(TextOf(question).failure); }

// Moves a rectangle of the given size into the area. QRect::right() is the last pixel inside,
// hence the + 1: with an area 1920 wide from 0, a width of 800 and x = 1500, x becomes 1919 + 1 -
// 800 = 1120. The outer max wins when the size exceeds the area, so the left and top edges stay
// visible.
QPoint CPropertyQa::KeepInside(const QPoint& pos, const QSize& size, const QRect& area)
{
    const int x = std::max(area.left(), std::min(pos.x(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(pos.y(), area.bottom() + 1 - size.height()));
    return {x, y};
}

// YES, NO and back all finish as Accepted. The result code therefore tells only that a button was
// used; the caller has to read m_bBack and m_bAnswer for which one.
void CPropertyQa::Answer(bool yes, bool back)
{
    m_bAnswer = yes;
    m_bBack = back;
    done(Accepted);
}

void CPropertyQa::reject()
{
    // Any reply but Yes returns without calling the base, and the dialog stays open.
    if (torva::MessageBox(torva::ToQString(kLeaveQuestion), torva::MessageIcon::Warning,
                          torva::MessageButtons::YesNo) == torva::MessageAnswer::Yes)
        QDialog::reject();
}

void CPropertyQa::done(int result)
{
    // Taken before the base hides the window, for answers and for a confirmed close alike. The
    // rectangle includes the frame, as does the position that move takes in showEvent.
    m_rcWindow = frameGeometry();
    QDialog::done(result);
}

void CPropertyQa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; placing it again would undo a move by the user.
    if (event->spontaneous())
        return;
    // The frame goes where the owner asked, but never off the screen's working area.
    const QPoint wanted(m_nPosX, m_nPosY);
    // Null when the wanted point lies on no screen, for example after a monitor was unplugged; the
    // primary screen then sets the limits.
    QScreen* screen = QGuiApplication::screenAt(wanted);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The frame counts, not just the client area, so that title bar and borders also fit; the size
    // is never taken smaller than the dialog itself.
    const QSize frame = frameGeometry().size().expandedTo(size());
    move(screen ? KeepInside(wanted, frame, screen->availableGeometry()) : wanted);
}

bool CPropertyQa::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* button = qobject_cast<CExpButton*>(watched)) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            button->m_bHover = event->type() == QEvent::Enter;
            button->update();
        }
    }
    // The event is passed on after the hover flag is set, so the button still handles it itself.
    return QDialog::eventFilter(watched, event);
}

// The returned pointer owns the dialog even when a parent is given. It must be released before the
// parent is destroyed, or the parent deletes the dialog first.
std::unique_ptr<CPropertyQa> CreateQaDialog(Question question, QWidget* parent)
{
    switch (question) {
    case Question::PhaseQ1: return std::make_unique<CDlgPhaseProperty1>(parent);
    case Question::PhaseQ2: return std::make_unique<CDlgPhaseProperty2>(parent);
    case Question::PhaseQ3: return std::make_unique<CDlgPhaseProperty3>(parent);
    case Question::CollectDocuments: return std::make_unique<CDlgPhaseProperty4>(parent);
    case Question::AmplitudeQ1: return std::make_unique<CDlgAmplitudeProperty1>(parent);
    case Question::AmplitudeQ2: return std::make_unique<CDlgAmplitudeProperty2>(parent);
    case Question::AmplitudeQ3: return std::make_unique<CDlgAmplitudeProperty3>(parent);
    // FlowEnd leaves the switch and gets the closing confirmation below, as would any value
    // without a case.
    case Question::FlowEnd: break;
    }
    return std::make_unique<CDlgQaEnd>(parent);
}

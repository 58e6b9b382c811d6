#include "shell/ExpEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

#include "shell/KeyHint.h"
#include "shell/ShellText.h"
#include "shell/UiServices.h"

using torva::ToColorRef;
using torva::ToQColor;

namespace {

// Set while any field handles a loss of focus (its check box, its owner's handler and the message
// the owner may show), so that the focus moves these cause start no check of another field.
bool g_checkInProgress = false;

// Sets g_checkInProgress for its lifetime and restores the previous state, whatever way the
// handling ends, so that no refusal leaves the later checks switched off.
class CheckInProgress {
public:
    CheckInProgress() : m_previous(g_checkInProgress) { g_checkInProgress = true; }
    ~CheckInProgress() { g_checkInProgress = m_previous; }
    CheckInProgress(const CheckInProgress&) = delete;
    CheckInProgress& operator=(const CheckInProgress&) = delete;

private:
    bool m_previous;
};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsComma(QChar c) { return c == u',' || c == u'\uFF0C' || c == u'\u3001'; }

}  // namespace

CExpEdit::CExpEdit(QWidget* parent) : QLineEdit(parent)
{
    const QPalette pal = QApplication::palette();
    m_crText = ToColorRef(pal.color(QPalette::Text));
    m_crBack = ToColorRef(pal.color(QPalette::Base));
    connect(this, &QLineEdit::textChanged, this, &CExpEdit::OnTextChanged);
    connect(this, &QLineEdit::textEdited, this, &CExpEdit::OnTextEdited);
    // A read-only field hands the focus straight back to the widget that had it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this && isReadOnly() && old && old != this) {
            QPointer<QWidget> back(old);
            QTimer::singleShot(0, this, [back] {
                if (back)
                    back->setFocus(Qt::OtherFocusReason);
            });
        }
    });
}

void CExpEdit::OnTextChanged(const QString& now)
{
    ++m_nTextChanges;
    m_bChanged = true;
    m_bSkipCheck = false;  // an Escape before this edit skips nothing any more
    m_textBefore = m_textNow;
    m_textNow = now;
    if (now != m_userText)
        m_bUserEdit = false;  // set by the program (the user's change sets it again below)
}

void CExpEdit::OnTextEdited(const QString& now)
{
    // The text before this change (textChanged may or may not have been handled yet).
    const QString before = m_textNow == now ? m_textBefore : m_textNow;
    // The user's first change since the field got the focus or was checked: the text before it is
    // what the field stands for, also when no focus event came (a window that was not active).
    if (!m_bUserEdit)
        m_strSaved = before;
    // Whatever way the user's text arrives (a drop, a middle-click paste), it keeps the budget.
    if (m_nMaxBytes != 0) {
        const int bytes = torva::MultiByteLength(now);
        if (bytes > m_nMaxBytes && bytes > torva::MultiByteLength(before)) {
            setText(before);
            QApplication::beep();
        }
    }
    m_userText = text();
    m_bUserEdit = true;
}

double CExpEdit::GetValue() const
{
    const QString t = text();
    if (t.isEmpty())
        return m_dNoValue;
    return torva::LeadingDouble(t);
}

void CExpEdit::SetValue(double value)
{
    if (value == m_dNoValue)
        setText(QString());
    else
        setText(torva::FixedText(value, m_nDecimals));
}

int CExpEdit::CheckValue() const
{
    const QString t = text();
    if (t.isEmpty() || m_nMode == ModeText)
        return CheckOk;
    if (!std::any_of(t.begin(), t.end(), IsDigit))
        return CheckNotNumber;  // "-", "." and "-." are no numbers
    if (m_nMode == ModeInteger) {
        for (qsizetype i = 0; i < t.size(); ++i)
            if (!IsDigit(t[i]) && !(t[i] == u'-' && i == 0))
                return CheckNotNumber;
        const double v = torva::LeadingInt(t);
        if ((m_dMin != kNoIntegerBound && v < m_dMin) || (m_dMax != kNoIntegerBound && v > m_dMax))
            return CheckOutOfRange;
        double whole = 0.0;
        if (!torva::ReadNumberText(t, whole) || whole < -2147483648.0 || whole > 2147483647.0)
            return CheckTooLarge;  // beyond what an integer field holds
        return CheckOk;
    }
    // Decimal mode.
    qsizetype point = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (IsDigit(t[i]) || (t[i] == u'-' && i == 0))
            continue;
        if (t[i] == u'.' && point < 0) {
            point = i;
            continue;
        }
        return CheckNotNumber;
    }
    double v = 0.0;
    if (!torva::ReadNumberText(t, v))
        return CheckTooLarge;  // digits enough to overflow a double
    if ((m_dMin != kNoValue && v < m_dMin) || (m_dMax != kNoValue && v > m_dMax))
        return CheckOutOfRange;
    const int n = m_nDecimals;
    if (n >= 0) {
        if (point < 0)
            return CheckOk;
        for (qsizetype i = point + 1 + n; i < t.size(); ++i)
            if (t[i] != u'0')
                return CheckTooManyDecimals;
        return CheckOk;
    }
    const qsizetype end = point < 0 ? t.size() : point;
    const qsizetype from = std::max<qsizetype>(0, end - static_cast<qsizetype>(-n));
    for (qsizetype i = from; i < t.size(); ++i) {
        if (i == point)
            continue;
        if (t[i] != u'0')
            return CheckTooManyDecimals;
    }
    return CheckOk;
}

QString CExpEdit::CheckMessage(int result) const
{
    switch (result) {
    case CheckNotNumber:
        return QStringLiteral("値が正しくありません。\n\n（数値を入力してください。）");
    case CheckOutOfRange: {
        const int decimals = m_nDecimals > 0 ? m_nDecimals : 0;
        const double none = m_nMode == ModeInteger ? kNoIntegerBound : kNoValue;
        const QString low = torva::FixedText(m_dMin, decimals), high = torva::FixedText(m_dMax, decimals);
        if (m_dMax == none)
            return QStringLiteral("数値が範囲外です。\n\n（%1 以上で入力してください。）").arg(low);
        if (m_dMin == none)
            return QStringLiteral("数値が範囲外です。\n\n（%1 以下で入力してください。）").arg(high);
        return QStringLiteral("数値が範囲外です。\n\n（%1 ～ %2 までの範囲で入力してください。）").arg(low, high);
    }
    case CheckTooLarge:
        return QStringLiteral("数値が大きすぎます。\n\n（桁数を減らして入力してください。）");
    case CheckTooManyDecimals:
        if (m_nDecimals < 0)
            return QStringLiteral("整数部下 %1桁 はゼロで入力してください。").arg(-m_nDecimals);
        return QStringLiteral("少数桁がオーバーしています。\n\n（少数 %1桁 以内で入力してください。）").arg(m_nDecimals);
    default:
        return {};
    }
}

bool CExpEdit::IsCharAllowed(QChar c) const
{
    if (m_nMode == ModeText)
        return true;
    const QString t = text();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    if (IsDigit(c))
        return true;
    if (c == u'-')
        return (!t.contains(u'-') || selectedText().contains(u'-')) && selStart == 0;
    if (c == u'.' && m_nMode == ModeDecimal)
        return !t.contains(u'.') || selectedText().contains(u'.');
    return false;
}

int CExpEdit::RemainingBytes() const
{
    return m_nMaxBytes - torva::MultiByteLength(text()) + torva::MultiByteLength(selectedText());
}

bool CExpEdit::FitsBudget(QChar c) const
{
    if (m_nMaxBytes == 0 || c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    const int remaining = RemainingBytes();
    if (remaining <= 0)
        return false;
    if (remaining == 1 && torva::MultiByteLength(QString(c)) >= 2)
        return false;
    return true;
}

QString CExpEdit::RefusedKeyHint(QChar c) const
{
    if (m_nMode == ModeInteger) {
        if (c == u'-')
            return QStringLiteral("「-」は先頭に1つだけ入力できます。");
        if (c == u'.' || IsComma(c))
            return QStringLiteral("ここには整数を入力します（小数点や「,」は入力できません）。");
        return QStringLiteral("ここには整数だけを入力できます（数字 0～9、先頭に「-」）。");
    }
    if (m_nMode == ModeDecimal) {
        if (c == u'-')
            return QStringLiteral("「-」は先頭に1つだけ入力できます。");
        if (c == u'.')
            return QStringLiteral("小数点は1つだけ入力できます。");
        if (IsComma(c))
            return QStringLiteral("小数点は「.」で入力してください（「,」は入力できません）。");
        return QStringLiteral("ここには数値だけを入力できます（数字 0～9、小数点「.」、先頭に「-」）。");
    }
    return {};
}

QString CExpEdit::BudgetHint() const
{
    return QStringLiteral("これ以上入力できません（半角 %1 文字、全角 %2 文字まで）。").arg(m_nMaxBytes).arg(m_nMaxBytes / 2);
}

void CExpEdit::TellKeyDropped(const QString& hint, bool beep)
{
    if (beep)
        QApplication::beep();
    if (hint.isEmpty() || !isVisible())
        return;
    if (!m_pKeyHint)
        m_pKeyHint = new CKeyHint(this);
    m_pKeyHint->ShowText(hint);
}

bool CExpEdit::OnChar(QChar c)
{
    if (m_nMode != ModeText)
        c = torva::AsciiNumberChar(c);
    if (!FitsBudget(c)) {
        TellKeyDropped(BudgetHint(), false);  // no sound at the length
        return false;
    }
    if (!IsCharAllowed(c)) {
        TellKeyDropped(RefusedKeyHint(c), true);
        return false;
    }
    insert(QString(c));
    return true;
}

QString CExpEdit::IncomingText(const QString& text) const
{
    QString t = text;
    // A cell copied from a spreadsheet ends with a line break.
    while (!t.isEmpty() && (t.back().isSpace() || t.back().unicode() == 0x3000))
        t.chop(1);
    if (m_nMode != ModeText)
        for (QChar& ch : t)
            ch = torva::AsciiNumberChar(ch);
    return t;
}

void CExpEdit::OnPaste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText() || isReadOnly()) {
        QApplication::beep();
        return;
    }
    const QString text = IncomingText(data->text());
    if (m_nMaxBytes != 0 && torva::MultiByteLength(text) > RemainingBytes()) {
        QApplication::beep();
        return;
    }
    insert(text);
}

void CExpEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_bEnterPressed = true;
    else if (event->key() == Qt::Key_Escape)
        m_bSkipCheck = true;

    if (event->matches(QKeySequence::Paste)) {
        OnPaste();
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!typed.isEmpty() && !control && typed[0].unicode() >= 0x20 && typed[0].unicode() != 0x7F && !isReadOnly()) {
        for (QChar c : typed)
            OnChar(c);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CExpEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = m_nMode == ModeText ? event->commitString() : IncomingText(event->commitString());
    const auto refuse = [&] {
        QInputMethodEvent empty(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&empty);
    };
    if (!commit.isEmpty() && m_nMode != ModeText) {
        for (QChar c : commit) {
            if (!IsCharAllowed(c)) {
                TellKeyDropped(RefusedKeyHint(c), true);
                refuse();
                return;
            }
        }
    }
    if (!commit.isEmpty() && m_nMaxBytes != 0 && torva::MultiByteLength(commit) > RemainingBytes()) {
        TellKeyDropped(BudgetHint(), false);
        refuse();
        return;
    }
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Full-width digits, point and minus of the input method go in as their ASCII forms.
    QInputMethodEvent ascii(event->preeditString(), event->attributes());
    ascii.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&ascii);
}

void CExpEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's paste goes through the budget check as well.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") || action->text().startsWith(QLineEdit::tr("&Paste"))) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &CExpEdit::OnPaste);
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

void CExpEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool parked = m_focusParked;
    m_focusParked = false;
    if (isReadOnly())
        return;
    if (parked && (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)) {
        // Back from a menu or another window: the field never really lost its value. (The first
        // focus of a window that opens comes with the same reason and does renew the saved text.)
        return;
    }
    if (m_bUserEdit) {
        // The text typed here has not been checked yet: the focus comes back without having left
        // for good (the window was inactive while the keys came in, or the focus returns before
        // the check of its loss has run). The saved text stays what the owner holds.
        return;
    }
    m_strSaved = text();
    m_bUserEdit = false;
    SelectAllSoon();
    emit SetFocusNotify();
}

void CExpEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_pKeyHint)
        m_pKeyHint->hide();
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        m_focusParked = isVisible();  // a closing window takes the field's focus for good
        return;  // a menu or another window took the focus for a moment
    }
    if (g_checkInProgress || !isVisible())
        return;  // a field that is being hidden (its page, its window) checks nothing
    // The check runs once the focus has settled on the new widget.
    QPointer<QWidget> newFocus(QApplication::focusWidget());
    if (torva::ControlId(newFocus) == torva::kIdCancel)
        m_bSkipCheck = true;
    m_bCheckPending = true;
    m_pendingFocus = newFocus;
    QTimer::singleShot(0, this, [this] {
        if (!m_bCheckPending)
            return;  // run already, before a command that needed the value
        m_bCheckPending = false;
        if (isVisible())  // a window that has just closed checks nothing
            OnEnKillfocus(m_pendingFocus);
    });
}

void CExpEdit::SelectAllSoon()
{
    // After the mouse click that gave the focus, so that the click does not undo the selection.
    // The field may also be the focus of a window that a closing message box has not given back
    // its activation yet; the selection then stays until the window is active again.
    if (m_bSelectAll)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() || window()->focusWidget() == this)
                selectAll();
        });
}

void CExpEdit::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    if (m_pKeyHint)
        m_pKeyHint->hide();
    m_focusParked = false;  // the next showing is a new focus gain
}

bool CExpEdit::OnEnKillfocus(QWidget* newFocus)
{
    // An Escape skips the check only for the focus change that closes the window; the move to a
    // Cancel button always does.
    const bool closing = !isVisible() || !window()->isVisible();
    const bool skip = torva::ControlId(newFocus) == torva::kIdCancel || (m_bSkipCheck && closing);
    m_bSkipCheck = false;
    m_bUserEdit = false;
    m_bCheckPending = false;  // a check waiting for this loss of focus is this one
    const CheckInProgress guard;
    if (m_bChanged && !skip) {
        m_bChanged = false;
        const int result = CheckValue();
        if (result != CheckOk) {
            // The box may hand the focus back to the field while it is up (its window is
            // activated again): what goes back is the text saved before it.
            const QString saved = m_strSaved;
            torva::InputCheckBox(CheckMessage(result));
            m_strSaved = saved;
            setText(saved);
            setFocus(Qt::OtherFocusReason);
            SelectAllSoon();  // also when the field kept the focus behind the box
            return false;
        }
    }
    if (m_nMode == ModeDecimal && !text().isEmpty() && CheckValue() == CheckOk)
        SetValue(GetValue());
    m_bChanged = false;
    m_bSkipCheck = false;
    m_nTextChangesAtNotify = m_nTextChanges;
    emit KillFocus();
    // What the field holds now is stored: a later refusal puts this back, not the text the field
    // had when it got the focus.
    m_strSaved = text();
    return true;
}

bool CExpEdit::CommitPending()
{
    if (!HasPendingInput())
        return true;
    // A check still waiting for the focus to settle runs now, for the widget the focus went to.
    QWidget* newFocus = m_bCheckPending ? m_pendingFocus.data() : nullptr;
    m_bCheckPending = false;
    if (!OnEnKillfocus(newFocus))
        return false;
    if (m_nTextChanges == m_nTextChangesAtNotify)
        return true;
    // The owner refused the value and put another text back; the focus returns to the field also
    // when the check ran after the focus had moved on.
    setFocus(Qt::OtherFocusReason);
    SelectAllSoon();
    return false;
}

void CExpEdit::ApplyColors()
{
    QPalette pal = palette();
    const bool editable = !isReadOnly() && isEnabled();
    const QColor text = ToQColor(m_crText);
    const QColor back = editable ? ToQColor(m_crBack) : QApplication::palette().color(QPalette::Button);
    // A read-only field shows no text cursor.
    const Qt::CursorShape shape = isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
    if (pal.color(QPalette::Text) != text || pal.color(QPalette::Base) != back) {
        pal.setColor(QPalette::Text, text);
        pal.setColor(QPalette::Base, back);
        setPalette(pal);
    }
}

void CExpEdit::paintEvent(QPaintEvent* event)
{
    ApplyColors();
    QLineEdit::paintEvent(event);
}

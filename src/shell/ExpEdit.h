#pragma once
// The program's single-line edit field for texts and numbers. In number modes it filters typed
// characters, keeps the text within a byte budget (counted in the Japanese code page) and checks
// the value when the field loses the focus; a wrong value is reported in a "入力確認" warning box,
// the text of the last focus gain is put back and the focus returns. The owner sets the public
// members after construction.
#include <QLineEdit>
#include <QPointer>

#include "document/Types.h"

class CKeyHint;

class CExpEdit : public QLineEdit {
    Q_OBJECT
public:
    enum Mode { ModeText = 0, ModeInteger = 1, ModeDecimal = 2 };
    // Results of CheckValue.
    enum Check { CheckOk = 0, CheckNotNumber = 1, CheckOutOfRange = 2, CheckTooManyDecimals = 3, CheckTooLarge = 4 };
    // In integer mode this bound value means "no bound".
    static constexpr double kNoIntegerBound = 2147483648.0;

    explicit CExpEdit(QWidget* parent = nullptr);

    int m_nMode = ModeText;
    int m_nMaxBytes = 30000;
    double m_dMin = kNoValue;
    double m_dMax = kNoValue;
    double m_dNoValue = kNoValue;
    int m_nDecimals = 0;
    COLORREF m_crText;
    COLORREF m_crBack;
    QString m_strSaved;
    bool m_bChanged = false;
    bool m_bSkipCheck = false;
    bool m_bEnterPressed = false;
    bool m_bSelectAll = true;

    double GetValue() const;
    void SetValue(double value);
    QString GetText() const { return text(); }
    QString GetSavedText() const { return m_strSaved; }
    int CheckValue() const;
    bool IsCharAllowed(QChar c) const;

    // The message of a check result (empty for CheckOk).
    QString CheckMessage(int result) const;
    // What the field shows under itself when it drops the character: what can be typed there.
    QString RefusedKeyHint(QChar c) const;
    // The note under the field after a dropped key; nullptr until the first one.
    const CKeyHint* KeyHint() const { return m_pKeyHint; }

    // The handling of a loss of focus to `newFocus` (run shortly after the focus has moved).
    // Returns false when the check failed: the box was shown, the saved text put back and the
    // focus given back; KillFocus is then not emitted.
    bool OnEnKillfocus(QWidget* newFocus);
    // Runs now the handling of a loss of focus for text the user has typed and that has not been
    // checked yet, or for a loss of focus whose check is still waiting: the field's own check, then
    // the owner's kill-focus handler, as if the focus had just left the field. Returns false when
    // the value was refused, by the field's check or by its owner (who put another text back):
    // the message has been shown, the field shows the stored text again and has the focus.
    bool CommitPending();
    // True while the field holds typed text that has not been checked, or a check is waiting.
    bool HasPendingInput() const { return m_bUserEdit || m_bCheckPending; }
    // True while a loss of focus waits for its check.
    bool HasPendingCheck() const { return m_bCheckPending; }
    // Pastes the clipboard text (trailing line breaks and blanks dropped, in number modes full-width
    // digits, point and minus as ASCII) when it fits the byte budget; otherwise beeps.
    void OnPaste();
    // Handles a typed character as the keyboard does; returns true when it was inserted.
    bool OnChar(QChar c);

signals:
    // The owner's kill-focus notification: the field was left and its value passed the check.
    void KillFocus();
    // The field got the focus (after m_strSaved was renewed).
    void SetFocusNotify();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Text from the clipboard or the input method as it goes into the field.
    QString IncomingText(const QString& text) const;
    int RemainingBytes() const;
    bool FitsBudget(QChar c) const;
    void ApplyColors();
    // Selects the whole text once pending events are handled (m_bSelectAll).
    void SelectAllSoon();
    // The beep and the note under the field for a dropped key (`beep` false: the note alone).
    void TellKeyDropped(const QString& hint, bool beep);
    // The note for a key dropped because the text is at its length.
    QString BudgetHint() const;

    void OnTextChanged(const QString& now);
    void OnTextEdited(const QString& now);

    // The focus went to a menu or another window for a moment and comes back to this field.
    bool m_focusParked = false;
    // The user has typed, pasted or dropped text since the field got the focus or was last
    // checked (a text set by the program clears it).
    bool m_bUserEdit = false;
    QString m_userText;  // the text after the user's last change
    // A loss of focus whose check runs once the focus has settled, and where the focus went.
    bool m_bCheckPending = false;
    QPointer<QWidget> m_pendingFocus;
    // Counts the changes of the text; the count when the owner was last notified of a loss of
    // focus tells whether the owner's handler put another text back.
    quint64 m_nTextChanges = 0;
    quint64 m_nTextChangesAtNotify = 0;
    // The text before and after the last change, for undoing a change beyond the byte budget.
    QString m_textBefore;
    QString m_textNow;
    CKeyHint* m_pKeyHint = nullptr;
};

#pragma once
// A short note under a field that tells the engineer why a key did nothing there (a key the field
// does not take, a text already at its length). It looks like a tool tip, takes no focus, stays
// through the key's release and closes by itself after a few seconds or when the field is left.
#include <QLabel>
#include <QTimer>

class CKeyHint : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMs = 4000;

    explicit CKeyHint(QWidget* field);

    // Shows the text under the field (again from the start of its time when it is shown already).
    void ShowText(const QString& text);

private:
    QWidget* m_field;
    QTimer m_timer;
};

#pragma once
// The splash screen shown at start-up; exec() closes it after SettingSplashMs().
#include <QDialog>

class CDlgSplash : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSplash(QWidget* parent = nullptr);
    int exec() override;
};

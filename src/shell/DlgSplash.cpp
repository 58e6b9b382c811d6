#include "shell/DlgSplash.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/AppSettings.h"

CDlgSplash::CDlgSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("TORVA"), this));
    setFixedSize(400, 240);
}

int CDlgSplash::exec()
{
    QTimer::singleShot(torva::SettingSplashMs(), this, &QDialog::accept);
    return QDialog::exec();
}

#include "shell/DlgTop.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

TopScreenResult RunTopScreen(QWidget* parent)
{
    QDialog dialog(parent);
    auto* layout = new QVBoxLayout(&dialog);
    auto* main = new QPushButton(QStringLiteral("設計用入力地震動の作成"), &dialog);
    auto* resp = new QPushButton(QStringLiteral("応答スペクトルに適合した波形の作成"), &dialog);
    layout->addWidget(main);
    layout->addWidget(resp);
    QObject::connect(main, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
    QObject::connect(resp, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
    switch (dialog.exec()) {
    case 1: return TopScreenResult::MainPath;
    case 2: return TopScreenResult::ResponsePath;
    default: return TopScreenResult::Cancelled;
    }
}

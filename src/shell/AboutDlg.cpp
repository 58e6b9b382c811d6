#include "shell/AboutDlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "document/ProgramInfo.h"
#include "shell/UiServices.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(torva::ToQString(GetAppCaption()), this));
}

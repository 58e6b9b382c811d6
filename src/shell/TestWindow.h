#pragma once
// A window that shows the shared controls together, opened by the program until its main window
// takes over.
#include <QWidget>

namespace torva {

class TestWindow : public QWidget {
    Q_OBJECT
public:
    explicit TestWindow(QWidget* parent = nullptr);
};

}  // namespace torva

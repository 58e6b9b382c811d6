#pragma once
// The row commands of the pages with a data grid, as their context menu "値編集" and their keys:
// Insert (Ctrl: append), Delete, the copy, cut and paste keys and Shift+Insert. Every key that
// changes the grid goes through the page's commands, so the page guards and stores each change.
#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;

namespace torva {

struct GridCommands {
    std::function<void()> insert, append, remove, cut, copy, paste;
};

// Runs the command of a key pressed on the grid; true when the key was one of them.
bool RunGridKey(const QKeyEvent& key, const GridCommands& commands);
// The menu "値編集" with the six commands.
QMenu* CreateValueMenu(QWidget* parent, const GridCommands& commands);
// The graph's menu with its one command "コピー".
QMenu* CreateGraphCopyMenu(QWidget* parent, const std::function<void()>& copy);

}  // namespace torva

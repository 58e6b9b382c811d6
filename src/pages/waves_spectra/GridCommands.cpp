/*
 * Maps grid keys and context menu entries onto the same set of page callbacks, so a key and its
 * menu entry run the same code. Nothing here touches a grid.
 */
#include "pages/waves_spectra/GridCommands.h"

#include <QKeyEvent>
#include <QMenu>

#include "shell/UiServices.h"

namespace torva {

bool RunGridKey(const QKeyEvent& key, const GridCommands& commands)
{
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    // The order decides overlapping keys. Shift+Insert has to come before the plain Insert test,
    // which would otherwise insert a row. Where the platform also binds Ctrl+Insert to copy or
    // Shift+Delete to cut, the tests for Insert and Delete win, so those keys append and remove.
    if (key.key() == Qt::Key_Insert && shift) commands.paste();
    else if (key.key() == Qt::Key_Insert) ctrl ? commands.append() : commands.insert();
    else if (key.key() == Qt::Key_Delete) commands.remove();
    else if (key.matches(QKeySequence::Copy)) commands.copy();
    else if (key.matches(QKeySequence::Cut)) commands.cut();
    else if (key.matches(QKeySequence::Paste)) commands.paste();
    else return false;
    return true;
}

QMenu* CreateValueMenu(QWidget* parent, const GridCommands& commands)
{
    auto* menu = new QMenu(QStringLiteral("値編集"), parent);
    // The text after the tab is only displayed in the shortcut column and registers no shortcut;
    // the keys work through RunGridKey. Each action keeps a copy of its function, so `commands`
    // need not outlive this call.
    menu->addAction(QStringLiteral("挿入\tINS"), commands.insert);
    menu->addAction(QStringLiteral("末尾に挿入\tCtrl+INS"), commands.append);
    menu->addAction(QStringLiteral("削除\tDEL"), commands.remove);
    menu->addSeparator();
    menu->addAction(QStringLiteral("切り取り\tCtrl+X"), commands.cut);
    menu->addAction(QStringLiteral("コピー\tCtrl+C"), commands.copy);
    menu->addAction(QStringLiteral("貼り付け\tCtrl+V"), commands.paste);
    return menu;
}

QMenu* CreateGraphCopyMenu(QWidget* parent, const std::function<void()>& copy)
{
    auto* menu = new QMenu(QStringLiteral("値編集"), parent);
    menu->addAction(QStringLiteral("コピー"), copy);
    return menu;
}

}  // namespace torva

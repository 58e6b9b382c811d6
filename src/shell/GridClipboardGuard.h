#pragma once
// Grids whose cells may change only through guarded edits (check boxes, combo boxes, cells whose
// change asks first) refuse the paste and cut keys: those would change cells without the check
// event or the question. Copy stays.
class QWidget;

namespace torva {

// From now on the widget (a grid) drops the paste and cut key presses; the filter is its child.
void RefuseClipboardEdits(QWidget* grid);

}  // namespace torva

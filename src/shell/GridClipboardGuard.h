#pragma once
// Grids whose cells may change only through guarded edits (check boxes, combo boxes, cells whose
// change asks first) refuse the paste and cut keys: those would change cells without the check
// event or the question. Copy stays. A refused key says so in a message.
class QWidget;

namespace torva {

// From now on the widget (a grid) drops the paste and cut key presses, each with the message of
// TellClipboardRefused; the filter is its child.
void RefuseClipboardEdits(QWidget* grid);

enum class ClipboardEdit { Paste, Cut };
// Tells the user that this grid takes no paste (no cut).
void TellClipboardRefused(ClipboardEdit edit);

}  // namespace torva

#pragma once
// Line breaks of a message box text that fall only between phrases: after a full stop, a comma, a
// closing bracket, a blank or a path separator, or before an opening bracket, never inside a word such as 下さい.
#include <QString>

#include <functional>

namespace torva {

// The text with its lines packed sentence by sentence, each line no wider than `maxWidth` as `width`
// measures it (the text's own line breaks stay). A sentence wider than a line is broken between its
// phrases, and only a phrase wider than a line between characters.
QString BreakBetweenPhrases(const QString& text, const std::function<int(const QString&)>& width, int maxWidth);

}  // namespace torva

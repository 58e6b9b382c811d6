#pragma once
// Texts of the document's lifecycle: the main caption and the file name proposed by Save As.
#include <string>

namespace torva {

// The title of a document that has no file yet.
inline constexpr char16_t kUntitledTitle[] = u"無題";

// " " while online, "　(オフライン)" while offline.
std::u16string OnlineSuffix(bool online);
// name + " - " + GetAppCaption() + OnlineSuffix(online).
std::u16string MainCaption(const std::u16string& name, bool online);
// The title cut before its first colon, slash or backslash and shortened to 256 characters.
std::u16string ProposedSaveName(const std::u16string& title);

}  // namespace torva

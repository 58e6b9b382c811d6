#pragma once
// The plane rectangular zone of the document's zone text.
#include <string>

namespace torva {

// "I (1)" ... "XIX (19)" (exact comparison) give 1 to 19; any other text gives -1.
int ZoneNumberFromName(const std::u16string& name);

}  // namespace torva

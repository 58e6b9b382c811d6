#pragma once
// The folder of the map tile cache: "_cache" in the program folder, or in the user's cache folder
// when the program folder is not writable. The map view and the cache command both use this.
#include <string>

namespace torva {

// GetWritableProgramFolder() + "_cache" (no trailing "/"); empty when no writable folder exists.
std::u16string MapCacheFolder();

}  // namespace torva

#pragma once
// The program's caption and version texts, the program folder and the file-name part of a path.
#include <string>

// GetProductName() + " Version" + GetFileVersionText() + GetCaptionSuffix(): "TORVA Version1.06".
std::u16string GetAppCaption();
std::u16string GetProductName();
std::u16string GetCaptionSuffix();
// The product version as "%.2lf" of (major x 100 + minor) / 100 ("1.06" for version 1.6);
// the empty text when the build carries no version.
std::u16string GetFileVersionText();

// The folder of the running executable (symbolic links resolved), ending in "/";
// the empty text when it cannot be found.
std::u16string GetModuleFolder();
// The same folder (all three name the executable's folder on this platform).
std::u16string GetExeDirectory();
std::u16string GetExeDirectoryLong();

// The part of the path after its last "/" or "\"; the whole text when it has neither.
std::u16string GetFileNameFromPath(const std::u16string& path);

// The folder for the files the program writes beside itself (the tile cache "_cache", the scratch
// files "RecvTemp" and "j-shis.json"): the program folder when it is writable, otherwise the user's
// cache folder ($XDG_CACHE_HOME/torva or ~/.cache/torva, created on demand). Ends in "/"; the empty
// text when neither can be had. Every writer of those files and the cache command use this one.
std::u16string GetWritableProgramFolder();
// The map tile cache: GetWritableProgramFolder() + "_cache" (no "/" at the end); the empty text when
// there is no writable folder. The map view and the cache command both use this.
std::u16string GetMapCacheFolder();

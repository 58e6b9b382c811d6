#pragma once
// Recursive deletion of a folder.
#include <string>

// Deletes the folder with everything in it. A symbolic link inside is removed as a link: nothing it
// points to is touched, and a folder given as a symbolic link is not a folder here.
// Returns 0 when the folder is gone, 1 when the path is not a folder (nothing shown), 2 when an
// entry or the folder itself could not be removed: the first failure is shown in a plain message
// box, each enclosing folder adds its own message, and whatever was not reached stays in place.
int DeleteSpecifiedDir(const std::u16string& path);

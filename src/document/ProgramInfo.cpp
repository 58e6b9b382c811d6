/*
 * Joins the caption from its text parts and works out folders from the running executable. The
 * writable-folder choice tries the executable's folder first, then a per-user cache folder, and
 * the map cache path builds on that result. No folder is remembered between calls, so a change of
 * permissions or environment can change the answer. A failed lookup comes back as empty text, to
 * be tested before a name is appended.
 */
#include "document/ProgramInfo.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "document/NumberText.h"
#include "document/TextConversion.h"

std::u16string GetAppCaption() { return GetProductName() + u" Version" + GetFileVersionText() + GetCaptionSuffix(); }

std::u16string GetProductName() { return u"TORVA"; }

std::u16string GetCaptionSuffix() { return {}; }

std::u16string GetFileVersionText()
{
#if defined(TORVA_VERSION_MAJOR) && defined(TORVA_VERSION_MINOR)
    const int major = TORVA_VERSION_MAJOR;
    const int minor = TORVA_VERSION_MINOR;
    // Two digits hold the minor number: 2 and 12 give 212 / 100, "2.12", while a minor of 100
    // carries into the major.
    return torva::FormatFixed((major * 100 + minor) / 100.0, 2);
#else
    return {};
#endif
}

std::u16string GetModuleFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path())
        return {};
    std::u16string folder = torva::FromFsPath(exe.parent_path());
    if (folder.empty() || folder.back() != u'/')
        folder += u'/';
    return folder;
}

std::u16string GetExeDirectory() { return GetExeDirectoryLong(); }

std::u16string GetExeDirectoryLong() { return GetModuleFolder(); }

std::u16string GetFileNameFromPath(const std::u16string& path)
{
    // A path ending in a separator gives the empty text.
    const std::size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

namespace {

bool IsWritableFolder(const std::filesystem::path& folder)
{
    // Creating a file in a folder needs search permission (X_OK) as well as write permission.
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path UserCacheFolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // An unset, empty or relative value falls through to HOME.
    if (xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "torva";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "torva";
    return {};
}

}  // namespace

std::u16string GetWritableProgramFolder()
{
    const std::u16string program = GetExeDirectory();
    if (!program.empty() && IsWritableFolder(torva::ToFsPath(program)))
        return program;
    const std::filesystem::path cache = UserCacheFolder();
    if (cache.empty())
        return {};
    std::error_code ec;
    // The error code is not consulted; the access check below decides.
    std::filesystem::create_directories(cache, ec);
    if (!IsWritableFolder(cache))
        return {};
    std::u16string folder = torva::FromFsPath(cache);
    if (folder.back() != u'/')
        folder += u'/';
    return folder;
}

std::u16string GetMapCacheFolder()
{
    const std::u16string folder = GetWritableProgramFolder();
    // Without the test, an empty folder would yield "_cache", relative to the working directory.
    return folder.empty() ? std::u16string() : folder + u"_cache";
}

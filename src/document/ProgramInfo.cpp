#include "document/ProgramInfo.h"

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
    const std::size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

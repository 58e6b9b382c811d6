#include "document/FolderDeletion.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "document/MessageHooks.h"
#include "document/TextConversion.h"

namespace {

constexpr char16_t kCannotDelete[] = u"を削除できませんでした。";
constexpr char16_t kNestedFailure[] = u"に対するDeleteSpecifiedDirメソッドでエラーが発生しました。";

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name)
{
    if (!folder.empty() && folder.back() == u'/')
        return folder + name;
    return folder + u'/' + name;
}

bool IsDotEntry(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// The entry names of the open folder, or false when it cannot be listed. Takes over dirFd.
bool ListEntries(int dirFd, std::vector<std::string>& names)
{
    const int listFd = dup(dirFd);
    if (listFd < 0)
        return false;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return false;
    }
    while (dirent* entry = readdir(dir))
        if (!IsDotEntry(entry->d_name))
            names.emplace_back(entry->d_name);
    closedir(dir);
    return true;
}

// Empties the folder open as dirFd, shown to the user as displayPath; 0 on success, 2 after a message.
// Every entry is addressed relative to its folder's descriptor and never through a symbolic link,
// so a link swapped in while the deletion runs cannot lead it out of the tree.
int EmptyFolder(int dirFd, const std::u16string& displayPath)
{
    std::vector<std::string> names;
    if (!ListEntries(dirFd, names)) {
        torva::ShowPlainMessage(displayPath + kCannotDelete);
        return 2;
    }
    for (const std::string& name : names) {
        const std::u16string fullPath = JoinPath(displayPath, torva::Utf8ToUtf16(name));
        struct stat st {};
        const bool isFolder = fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        if (isFolder) {
            int result = 2;
            const int subFd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (subFd < 0) {
                torva::ShowPlainMessage(fullPath + kCannotDelete);
            } else {
                result = EmptyFolder(subFd, fullPath);
                close(subFd);
                if (result == 0 && unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) {
                    torva::ShowPlainMessage(fullPath + kCannotDelete);
                    result = 2;
                }
            }
            if (result != 0) {
                torva::ShowPlainMessage(fullPath + kNestedFailure);
                return 2;
            }
        } else if (unlinkat(dirFd, name.c_str(), 0) != 0) {
            torva::ShowPlainMessage(fullPath + kCannotDelete);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int DeleteSpecifiedDir(const std::u16string& path)
{
    // A trailing separator would make the checks below follow a symbolic link; drop it.
    std::u16string folder = path;
    while (folder.size() > 1 && folder.back() == u'/')
        folder.pop_back();
    const std::string fsPath = torva::Utf16ToUtf8(folder);

    struct stat st {};
    if (fsPath.empty() || lstat(fsPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 1;

    const int dirFd = open(fsPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        torva::ShowPlainMessage(path + kCannotDelete);
        return 2;
    }
    const int result = EmptyFolder(dirFd, path);
    close(dirFd);
    if (result != 0)
        return result;
    if (rmdir(fsPath.c_str()) != 0) {
        torva::ShowPlainMessage(path + kCannotDelete);
        return 2;
    }
    return 0;
}

/*
 * Exercises exclusive temporary files, the link-refusing open and the folder creation against a
 * real file system. ReplaceThroughTemporary runs the steps in their required order: create beside
 * the target, write, then rename over it; a temporary file that is destroyed uncommitted takes its
 * file with it. The tests then look at what is left on disk, by content and by the exact list of
 * names in the folder. Tests on links use a second folder outside the first, so that anything
 * written through a link would show there. Expected failures are compared as errno values.
 */
#include "document/ExclusiveTemp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;
using test_support::TempFolder;

namespace {

// A file that can't be opened reads as an empty string, not as an error, so comparing with
// non-empty text also proves that the file exists.
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that dies at the end of the statement, so the text is flushed and the
// file closed before the caller's next line.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The span points into the string and owns nothing. With BytesOf("answer") as an argument, the
// temporary string lives until the full expression ends, long enough for that call; a span kept in
// a variable would dangle.
std::span<const std::uint8_t> BytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// What the downloads do: a new temporary file beside the target, written and renamed over it.
// Gives 0 or the errno of the step that failed.
int ReplaceThroughTemporary(const fs::path& target, std::span<const std::uint8_t> bytes)
{
    // The file is created in the target's own folder because a rename works only within one file
    // system.
    torva::ExclusiveTempFile temp =
        torva::ExclusiveTempFile::Create(target.parent_path(), target.filename().string() + ".part-", "");
    if (!temp.ok()) return temp.error();
    // The && keeps the order: after a failed write no commit is tried, so the target stays
    // untouched. EIO fills in when a failure left no error number, because 0 would read as
    // success.
    if (!temp.WriteAll(bytes) || !temp.CommitTo(target)) return temp.error() ? temp.error() : EIO;
    return 0;
}

TEST(ExclusiveTemp, CreatesNewPrivateFilesUnderUnpredictableNames)
{
    TempFolder folder;
    std::set<std::string> names;
    {
        // Keeps all twenty files alive together, so each new name has to differ from those still
        // on disk. Growing the vector moves its elements, and a file lost in such a move would
        // show up in the folder check after the block.
        std::vector<torva::ExclusiveTempFile> files;
        for (int i = 0; i < 20; ++i) {
            files.push_back(torva::ExclusiveTempFile::Create(folder.path(), ".t.", ".tmp"));
            ASSERT_TRUE(files.back().ok()) << files.back().error();
            const std::string name = files.back().path().filename().string();
            EXPECT_EQ(name.size(), 3u + 16u + 4u) << name;
            // The search starts after ".t." and must stop at index 19, which is 3 + 16: the dot of
            // ".tmp". Exactly sixteen lower-case hexadecimal digits lie between.
            EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 3), 19u) << name;
            names.insert(name);
            struct stat st {};
            // lstat reports on the name itself, so the regular-file check can't be met by a link
            // to a file.
            ASSERT_EQ(::lstat(files.back().path().c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            // The mask keeps the group and other bits: mode 0600 gives 0, while 0640 would leave
            // 0040 and fail.
            EXPECT_EQ(st.st_mode & 0077, 0u);
        }
        EXPECT_EQ(names.size(), 20u);
    }
    // None was committed: all are gone.
    EXPECT_TRUE(folder.Names().empty());
}

TEST(ExclusiveTemp, CommitReplacesAPlantedLinkAndLeavesItsTargetAlone)
{
    TempFolder folder;
    TempFolder outside;
    const fs::path victim = outside.path() / "victim";
    WriteText(victim, "precious");
    const fs::path target = folder.path() / "tile.png";
    fs::create_symlink(victim, target);

    ASSERT_EQ(ReplaceThroughTemporary(target, BytesOf("answer")), 0);
    EXPECT_EQ(ReadText(victim), "precious");
    // Both checks are needed: is_regular_file follows links and would also accept a link to a
    // regular file.
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(ReadText(target), "answer");
    // The exact list also shows that no ".part-" file stayed behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"tile.png"});

    // A dangling link at the final name is replaced too; nothing is created where it points.
    const fs::path dangling = folder.path() / "j-shis.json";
    // Opening this name for writing would follow the link and create "new" in the other folder; a
    // rename replaces the link itself.
    fs::create_symlink(outside.path() / "new", dangling);
    ASSERT_EQ(ReplaceThroughTemporary(dangling, BytesOf("{}")), 0);
    EXPECT_FALSE(fs::exists(outside.path() / "new"));
    EXPECT_EQ(ReadText(dangling), "{}");
}

TEST(ExclusiveTemp, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    TempFolder folder;
    // The final name is a folder: the rename fails, the folder and what it holds stay.
    const fs::path dir = folder.path() / "RecvTemp";
    fs::create_directory(dir);
    WriteText(dir / "inside", "x");
    // A file can't be renamed over a folder, so here the write succeeds and the commit is the step
    // that fails.
    EXPECT_NE(ReplaceThroughTemporary(dir, BytesOf("answer")), 0);
    EXPECT_EQ(ReadText(dir / "inside"), "x");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RecvTemp"});

    // No folder to create the temporary file in.
    EXPECT_EQ(ReplaceThroughTemporary(folder.path() / "missing" / "f", BytesOf("a")), ENOENT);
    const auto none = torva::ExclusiveTempFile::Create(folder.path() / "missing", "", "");
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.error(), ENOENT);
}

TEST(ExclusiveTemp, LongTargetNamesStayWithinTheNameLimit)
{
    TempFolder folder;
    // 80 three-byte characters: 240 bytes, a name the file system takes.
    std::string name;
    // Joined plainly, the temporary name would take 240 + 6 (".part-") + 16 digits = 262 bytes,
    // above the usual limit of 255. Success therefore means that Create shortens the prefix it is
    // given.
    for (int i = 0; i < 80; ++i) name += "\xE6\xB3\xA2";
    const fs::path target = folder.path() / name;
    ASSERT_EQ(ReplaceThroughTemporary(target, BytesOf("w")), 0);
    EXPECT_EQ(ReadText(target), "w");
}

TEST(ExclusiveTemp, ReadingRefusesLinksAndWhatIsNoRegularFile)
{
    TempFolder folder;
    WriteText(folder.path() / "plain", "x");
    fs::create_symlink(folder.path() / "plain", folder.path() / "link");
    // With no writer on the pipe, an ordinary blocking open for reading would never return, so
    // this case would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder.path() / "dir");
    const struct {
        const char* name;
        int error;
    } cases[] = {{"plain", 0}, {"link", ELOOP}, {"pipe", EINVAL}, {"dir", EINVAL}, {"missing", ENOENT}};
    for (const auto& c : cases) {
        int error = 0;
        const int fd = torva::OpenRegularFileNoFollow(folder.path() / c.name, error);
        EXPECT_EQ(fd >= 0, c.error == 0) << c.name;
        // The error number counts only when no descriptor came back; a success is compared as 0.
        EXPECT_EQ(fd >= 0 ? 0 : error, c.error) << c.name;
        if (fd >= 0) ::close(fd);
    }
}

TEST(ExclusiveTemp, FoldersAreCreatedOnlyAsRealFolders)
{
    TempFolder folder;
    TempFolder outside;
    EXPECT_EQ(torva::CreateFoldersNoFollow(folder.path(), "15/28817"), 0);
    EXPECT_TRUE(fs::is_directory(folder.path() / "15" / "28817"));
    EXPECT_EQ(torva::CreateFoldersNoFollow(folder.path(), "15/28817"), 0);  // already there

    // Following this link would create "1" in the outside folder, which the emptiness check at the
    // end would reveal.
    fs::create_symlink(outside.path(), folder.path() / "16");
    WriteText(folder.path() / "17", "file");
    const struct {
        const char* below;
        int error;
    } cases[] = {{"16/1", ENOTDIR}, {"17/1", ENOTDIR}, {"../escape", EINVAL}, {"15/./x", EINVAL}};
    // An existing component that is no real folder gives ENOTDIR; "." and ".." are refused with
    // EINVAL, even where the part before them exists.
    for (const auto& c : cases) EXPECT_EQ(torva::CreateFoldersNoFollow(folder.path(), c.below), c.error) << c.below;
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_EQ(ReadText(folder.path() / "17"), "file");
}

}  // namespace

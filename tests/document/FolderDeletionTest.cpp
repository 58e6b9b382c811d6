/*
 * Checks the recursive deletion of a folder on a real file tree, including symbolic links and
 * entries that can't be removed. The fixture gives each test its own folder and collects the
 * messages that the deletion would show, so a test can compare the result code (0 for deleted, 1
 * for not a folder, 2 for a failure) with the texts. The failure tests lock a folder first and are
 * skipped where the file system doesn't allow that.
 */
#include "document/FolderDeletion.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/MessageHooks.h"
#include "document/TextConversion.h"

namespace fs = std::filesystem;

namespace {

class DeleteSpecifiedDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::path(TORVA_BINARY_DIR) / "test_delete_dir" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted earlier run may have left, so each test starts from an empty
        // folder.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The sink takes each message in place of a dialog and answers Ok, so a failing deletion
        // carries on without a user.
        torva::SetMessageSink([this](const torva::MessageRequest& r) {
            messages_.push_back(r);
            return torva::MessageAnswer::Ok;
        });
    }

    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        torva::SetMessageSink({});
        // Unlocking comes before the removal, since remove_all would fail on entries of a folder
        // that is still locked.
        for (const fs::path& p : locked_)
            SetLocked(p, false);
        fs::remove_all(root_);
    }

    static void WriteFile(const fs::path& p) { std::ofstream(p) << "data"; }
    static std::u16string Text(const fs::path& p) { return torva::FromFsPath(p); }

    // Makes the entries of the folder impossible to remove: read-only for an ordinary user,
    // the immutable attribute for the superuser. False when the file system refuses.
    bool Lock(const fs::path& folder)
    {
        if (!SetLocked(folder, true))
            return false;
        // Only folders that were really locked are remembered, so the teardown has nothing else to
        // undo.
        locked_.push_back(folder);
        return true;
    }

    static bool SetLocked(const fs::path& folder, bool locked)
    {
        // Mode 0555 still lets the folder be listed and entered, but its entries can't be removed.
        // The superuser isn't held back by mode bits and needs the attribute below.
        if (geteuid() != 0)
            return chmod(folder.c_str(), locked ? 0555 : 0755) == 0;
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        // The present flags are read first and only the immutable bit is changed, so the folder's
        // other attributes survive locking and unlocking.
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }

    fs::path root_;
    std::vector<torva::MessageRequest> messages_;
    std::vector<fs::path> locked_;
};

TEST_F(DeleteSpecifiedDirTest, PathThatIsNoFolderGivesOneAndShowsNothing)
{
    WriteFile(root_ / "file.txt");
    EXPECT_EQ(DeleteSpecifiedDir(Text(root_ / "file.txt")), 1);
    EXPECT_EQ(DeleteSpecifiedDir(Text(root_ / "missing")), 1);
    // A file, a missing path and an empty text share the result 1: nothing is deleted and no
    // message appears.
    EXPECT_EQ(DeleteSpecifiedDir(u""), 1);
    EXPECT_TRUE(fs::exists(root_ / "file.txt"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DeleteSpecifiedDirTest, EmptyFolderWithOrWithoutTrailingSeparator)
{
    fs::create_directory(root_ / "a");
    fs::create_directory(root_ / "b");
    EXPECT_EQ(DeleteSpecifiedDir(Text(root_ / "a")), 0);
    EXPECT_EQ(DeleteSpecifiedDir(Text(root_ / "b") + u"/"), 0);
    EXPECT_FALSE(fs::exists(root_ / "a"));
    EXPECT_FALSE(fs::exists(root_ / "b"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DeleteSpecifiedDirTest, TreeIsDeletedWithoutFollowingSymbolicLinks)
{
    const fs::path outside = root_ / "outside";
    fs::create_directories(outside / "kept");
    WriteFile(outside / "kept" / "tile.png");
    WriteFile(outside / "note.txt");

    const fs::path cache = root_ / "_cache";
    fs::create_directories(cache / "5" / "28");
    WriteFile(cache / "5" / "28" / "12.png");
    WriteFile(cache / "地図.png");
    // Following this link would delete the tile outside the cache, and following the next one
    // would reach the whole outside folder. The links themselves must go, though, or the cache
    // folder wouldn't be empty.
    fs::create_directory_symlink(outside / "kept", cache / "link_to_folder");
    fs::create_directory_symlink(outside, cache / "5" / "link_up");
    fs::create_symlink(outside / "note.txt", cache / "link_to_file");
    // The target doesn't exist, so a check that follows links would call this entry missing and
    // leave it behind.
    fs::create_symlink(root_ / "nowhere", cache / "dangling");

    EXPECT_EQ(DeleteSpecifiedDir(Text(cache)), 0);
    // symlink_status looks at the path itself and doesn't follow it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache)));
    EXPECT_TRUE(fs::exists(outside / "kept" / "tile.png"));
    EXPECT_TRUE(fs::exists(outside / "note.txt"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DeleteSpecifiedDirTest, FolderGivenAsSymbolicLinkIsNotAFolder)
{
    fs::create_directory(root_ / "target");
    WriteFile(root_ / "target" / "file.txt");
    fs::create_directory_symlink(root_ / "target", root_ / "link");
    EXPECT_EQ(DeleteSpecifiedDir(Text(root_ / "link")), 1);
    // With a trailing separator the system would resolve the link to its target folder, so this
    // form has to be refused as well.
    EXPECT_EQ(DeleteSpecifiedDir(Text(root_ / "link") + u"/"), 1);
    EXPECT_TRUE(fs::exists(root_ / "target" / "file.txt"));
    EXPECT_TRUE(fs::is_symlink(root_ / "link"));
}

TEST_F(DeleteSpecifiedDirTest, FailureDeepInsideIsReportedByEachEnclosingFolder)
{
    const fs::path top = root_ / "top";
    fs::create_directories(top / "sub");
    WriteFile(top / "sub" / "locked.png");
    if (!Lock(top / "sub"))
        GTEST_SKIP() << "cannot make an entry undeletable here";

    // The locked file gives the first message and leaves "sub" in place. The enclosing "top" then
    // reports the failure of "sub", and the failure of "top" itself comes back only as the result
    // 2. The trailing separator must not appear doubled in the texts.
    EXPECT_EQ(DeleteSpecifiedDir(Text(top) + u"/"), 2);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].text, Text(top / "sub" / "locked.png") + u"を削除できませんでした。");
    EXPECT_EQ(messages_[1].text, Text(top / "sub") + u"に対するDeleteSpecifiedDirメソッドでエラーが発生しました。");
    for (const torva::MessageRequest& m : messages_) {
        EXPECT_TRUE(m.plain);
        EXPECT_TRUE(m.caption.empty());
        EXPECT_EQ(m.icon, torva::MessageIcon::None);
    }
    EXPECT_TRUE(fs::exists(top / "sub" / "locked.png"));
}

TEST_F(DeleteSpecifiedDirTest, FailureToRemoveTheFolderItselfIsReported)
{
    fs::create_directories(root_ / "parent" / "target");
    WriteFile(root_ / "parent" / "target" / "file.txt");
    // Locking the parent protects the entry "target" but not what is inside it. The file is
    // therefore deleted and only the last step fails, which leaves an empty folder and a single
    // message.
    if (!Lock(root_ / "parent"))
        GTEST_SKIP() << "cannot make an entry undeletable here";

    EXPECT_EQ(DeleteSpecifiedDir(Text(root_ / "parent" / "target")), 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, Text(root_ / "parent" / "target") + u"を削除できませんでした。");
    EXPECT_FALSE(fs::exists(root_ / "parent" / "target" / "file.txt"));
    EXPECT_TRUE(fs::is_directory(root_ / "parent" / "target"));
}

}  // namespace

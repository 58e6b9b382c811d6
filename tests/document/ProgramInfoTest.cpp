/*
 * Checks the texts that make up the program's caption and the folders derived from where the
 * executable runs.
 */
#include "document/ProgramInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/TextConversion.h"

namespace {

TEST(ProgramInfo, CaptionCarriesProductAndVersion)
{
    EXPECT_EQ(GetProductName(), u"TORVA");
    EXPECT_EQ(GetCaptionSuffix(), u"");
    EXPECT_EQ(GetFileVersionText(), u"1.06");
    EXPECT_EQ(GetAppCaption(), u"TORVA Version1.06");
}

TEST(ProgramInfo, ProgramFolderHoldsTheRunningExecutable)
{
    const std::u16string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    // The folder ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(folder.back(), u'/');
    EXPECT_EQ(GetExeDirectory(), folder);
    EXPECT_EQ(GetExeDirectoryLong(), folder);
    EXPECT_TRUE(std::filesystem::is_regular_file(torva::ToFsPath(folder + u"test_document")));
    // canonical gives a path without a trailing slash, so the last character is cut before
    // comparing.
    EXPECT_EQ(std::filesystem::canonical(torva::ToFsPath(folder)), torva::ToFsPath(folder.substr(0, folder.size() - 1)));
}

TEST(ProgramInfo, FileNameFromPath)
{
    // Both kinds of slash separate, whichever comes last; a trailing one leaves an empty name.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"C:\\work\\dam\\地震.torv", u"地震.torv"},
        {u"/home/user/project.torv", u"project.torv"},
        {u"a/b\\c.csv", u"c.csv"},
        {u"name.csv", u"name.csv"},
        {u"folder/", u""},
        {u"", u""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(GetFileNameFromPath(path), name);
}

}  // namespace

TEST(ProgramInfo, MapCacheFolderLiesInTheWritableFolder)
{
    const std::u16string writable = GetWritableProgramFolder();
    ASSERT_FALSE(writable.empty());
    // The cache name is appended directly to the writable folder's text.
    EXPECT_EQ(GetMapCacheFolder(), writable + u"_cache");
}

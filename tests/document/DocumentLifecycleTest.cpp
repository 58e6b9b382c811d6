/*
 * Checks the name proposed for saving, the main caption, the state after a new document and a save
 * to a given path. The document tests pass in a recording host and read back its call list, so
 * they see which calls the document made and in what order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/KestruneDocTestSupport.h"
#include "document/DocumentLifecycle.h"
#include "document/MessageHooks.h"
#include "document/TextConversion.h"

TEST(DocumentLifecycle, ProposedSaveNameCutsAtSeparatorsAndLength)
{
    struct Case {
        std::u16string title, proposed;
    };
    // The cut falls at whichever of ':', '/' or '\' comes first, so "x\y:z" gives "x", and a
    // leading separator leaves an empty name. Length is capped at 256 UTF-16 units: 300 become
    // 256, while exactly 256 stay whole.
    const Case cases[] = {
        {u"無題", u"無題"},
        {u"ダム:検討", u"ダム"},
        {u"a/b\\c", u"a"},
        {u"x\\y:z", u"x"},
        {u":lead", u""},
        {std::u16string(300, u'あ'), std::u16string(256, u'あ')},
        {std::u16string(256, u'b'), std::u16string(256, u'b')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(torva::ProposedSaveName(c.title), c.proposed);
}

TEST(DocumentLifecycle, MainCaptionCarriesTheOnlineSuffix)
{
    EXPECT_EQ(torva::MainCaption(u"無題", true), u"無題 - TORVA Version1.06 ");
    EXPECT_EQ(torva::MainCaption(u"dam.torv", false), u"dam.torv - TORVA Version1.06\u3000(オフライン)");
}

TEST(DocumentLifecycle, NewWhileStartingUpResetsCaptionsAndDisablesSteps)
{
    doctest_support::RecorderHost host;
    host.startingUp = true;
    host.online = false;
    doctest_support::SmallTableLoader loader;
    CKestruneDoc doc(&host, &loader);
    doc.m_bPathConfirmed = true;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.m_bPathConfirmed);
    // The highlight reset has to be the last call, while the count of zero below shows that the
    // top screen stays hidden during start-up.
    EXPECT_EQ(host.calls.back(), "ResetStepHighlight");
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ShowTopScreen"), 0);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "DisableStepButtons"), host.calls.end());
}

TEST(DocumentLifecycle, SaveToAGivenPathAsksNothingAndKeepsTheCaption)
{
    doctest_support::RecorderHost host;
    CKestruneDoc doc(&host);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "torva-lifecycle-test";
    std::filesystem::create_directories(folder);
    const std::u16string path = torva::FromFsPath(folder / "p.torv");
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(path, true));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), u"p.torv");
    // The whole list is compared, so one more recorded host call during the save would fail here.
    EXPECT_EQ(host.calls, std::vector<std::string>{"AddToRecentFiles"});
    std::filesystem::remove_all(folder);
}

// The project's state as one struct: what the take-over after a successful open moves.
#include "document/ProjectState.h"

#include <gtest/gtest.h>

#include "document/KestruneDoc.h"
#include "document/DocumentSerialize.h"
#include "support/KestruneDocTestSupport.h"

using namespace doctest_support;

namespace {

// Comparing through this reference covers only what belongs to ProjectState, and it avoids a copy.
// The host, table loader, path, title and modified flag are checked one by one below.
const torva::ProjectState& StateOf(const CKestruneDoc& doc) { return doc; }

}  // namespace

TEST(ProjectState, TakeOverMovesEveryMemberAndKeepsTheDocumentsOwn)
{
    CKestruneDoc from;
    PopulateEverything(from);
    // Copied before the take-over, since what has been moved out of from can no longer serve as
    // the expected value.
    const torva::ProjectState expected = from;
    // If the populated state equalled the default one, the comparison below would hold even if
    // nothing had been moved.
    ASSERT_FALSE(expected == torva::ProjectState());

    RecorderHost host;
    SmallTableLoader loader;
    CKestruneDoc to(&host, &loader);
    to.SetPathName(u"/p/old.torv");
    to.SetTitle(u"old.torv");
    to.SetModifiedFlag(true);
    torva::TakeOverProject(to, from);

    EXPECT_TRUE(StateOf(to) == expected);
    EXPECT_EQ(to.m_vecDamCoef, expected.m_vecDamCoef);  // the shipped tables come along
    EXPECT_EQ(to.m_vecFaultTable, expected.m_vecFaultTable);
    EXPECT_EQ(to.GetHost(), &host);
    EXPECT_EQ(to.GetTableLoader(), &loader);
    EXPECT_EQ(to.GetPathName(), u"/p/old.torv");
    EXPECT_EQ(to.GetTitle(), u"old.torv");
    EXPECT_TRUE(to.IsModified());
    // The recorder is attached from construction, so this covers the setters above as well as the
    // take-over.
    EXPECT_TRUE(host.calls.empty());
}

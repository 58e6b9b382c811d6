/*
 * Checks the replaceable message sink and exit handler, which are shared by the whole program, so
 * a test that installs one puts an empty function back.
 */
#include "document/MessageHooks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace torva;

TEST(MessageHooks, SinkReceivesRequestAndAnswers)
{
    std::vector<MessageRequest> seen;
    SetMessageSink([&](const MessageRequest& r) {
        seen.push_back(r);
        return MessageAnswer::Yes;
    });
    EXPECT_EQ(ShowMessage(u"消去しますか？", MessageIcon::Warning, MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(ShowPlainMessage(u"x"), MessageAnswer::Yes);
    // The sink captures the local vector by reference and must be gone before that vector is.
    SetMessageSink({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, u"TORVA");
    EXPECT_EQ(seen[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(seen[0].plain);
    EXPECT_TRUE(seen[1].caption.empty());
    EXPECT_TRUE(seen[1].plain);
}

TEST(MessageHooks, DefaultSinkAnswersOkOrNo)
{
    SetMessageSink({});
    EXPECT_EQ(ShowMessage(u"a"), MessageAnswer::Ok);
    EXPECT_EQ(ShowMessage(u"a", MessageIcon::None, MessageButtons::YesNo), MessageAnswer::No);
}

TEST(MessageHooks, ExitRequestReachesHandlerAndIsRecorded)
{
    // A start value other than the requested code shows that the handler ran.
    int code = -7;
    SetFatalExitHandler([&](int c) { code = c; });
    ClearLastExitRequest();
    RequestProgramExit(1);
    SetFatalExitHandler({});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(LastExitRequest(), 1);
}

/*
 * Checks an in-memory message log, both through its interface and through the class: adding,
 * counting by type, removing and reading back by index. Indexes follow the order of adding, so a
 * removal moves later messages down.
 */
#include "Vexlo/CoreUtilities/MemMessageLog.h"

#include <gtest/gtest.h>

#include <string>

using Vexlo::Core::IMessageLog;
using Vexlo::CoreUtilities::CMemMessageLog;

namespace {

// The stored types of messages: hosts of the log count them by number.
constexpr int32_t kError = 0;
constexpr int32_t kWarning = 1;
constexpr int32_t kInfo = 2;

TEST(MessageLogTest, NewLogCountsNothing)
{
    CMemMessageLog log;
    EXPECT_EQ(0u, log.GetCount());
    for (int32_t type : {kError, kWarning, kInfo})
        EXPECT_EQ(0u, log.GetMessagesCount(type));
}

TEST(MessageLogTest, CountsByTypeAndRemovesOneTypeKeepingOrder)
{
    CMemMessageLog log;
    // Adds through the interface and mixes plain numbers with its named types, so the counts fail
    // if the two numberings drift apart.
    IMessageLog& messages = log;
    messages.AddMessage(kError, "e1", 0);
    messages.AddMessage(kInfo, "i1", 0);
    messages.AddMessage(IMessageLog::kWarning, "w1", 0);
    messages.AddMessage(IMessageLog::kError, "e2", 3);
    messages.AddMessage(IMessageLog::kInformation, "i2", 0);

    EXPECT_EQ(5u, messages.GetCount());
    EXPECT_EQ(2u, messages.GetMessagesCount(kError));
    EXPECT_EQ(1u, messages.GetMessagesCount(kWarning));
    EXPECT_EQ(2u, messages.GetMessagesCount(kInfo));
    // A type without messages is no error and counts 0.
    EXPECT_EQ(0u, messages.GetMessagesCount(7));

    messages.RemoveMessages(kError);
    EXPECT_EQ(3u, messages.GetCount());
    EXPECT_EQ(0u, messages.GetMessagesCount(kError));
    // The errors at indexes 0 and 3 are gone and the rest close up: "w1" moves from index 2 to 1.
    const char* expected[] = {"i1", "w1", "i2"};
    const int32_t types[] = {kInfo, kWarning, kInfo};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(expected[i], log.GetMessageText(i));
        EXPECT_EQ(types[i], log.GetMessageType(i));
    }

    // Appending after a removal must not expose a stale record.
    messages.AddMessage(kWarning, "w2", 1);
    // Five added, two removed and one added make 4, so the new message sits at index 3.
    EXPECT_EQ(4u, messages.GetCount());
    EXPECT_STREQ("w2", log.GetMessageText(3));
    EXPECT_EQ(1u, log.GetMessageLevel(3));
}

TEST(MessageLogTest, StoresCopiesOfTextsAndNullAsEmpty)
{
    CMemMessageLog log;
    std::string text = "first";
    log.AddMessage(kError, text.c_str(), 0);
    // Overwriting the string would show through if the log had kept the pointer.
    text = "changed";
    log.AddMessage(kWarning, nullptr, 0);
    EXPECT_STREQ("first", log.GetMessageText(0));
    ASSERT_NE(nullptr, log.GetMessageText(1));
    EXPECT_STREQ("", log.GetMessageText(1));
}

TEST(MessageLogTest, KeepsMessagesOfEveryLevel)
{
    CMemMessageLog log;
    // The largest level must be neither filtered out nor narrowed.
    log.AddMessage(kInfo, "deep", UINT32_MAX);
    EXPECT_EQ(1u, log.GetCount());
    EXPECT_EQ(UINT32_MAX, log.GetMessageLevel(0));
}

TEST(MessageLogTest, ClearRemovesEverythingAndLogStaysUsable)
{
    CMemMessageLog log;
    // i % 3 spreads ten messages over the three types, four of them errors, so a count by type
    // that survived Clear would show.
    for (int i = 0; i < 10; ++i)
        log.AddMessage(i % 3, "m", 0);
    log.Clear();
    EXPECT_EQ(0u, log.GetCount());
    EXPECT_EQ(0u, log.GetMessagesCount(kError));
    log.AddMessage(kError, "again", 0);
    EXPECT_EQ(1u, log.GetMessagesCount(kError));
    EXPECT_STREQ("again", log.GetMessageText(0));
}

} // namespace

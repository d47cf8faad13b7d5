#include "Vexlo/Core/CharString.h"

#include <gtest/gtest.h>

namespace {

using Vexlo::Core::CCharString;

TEST(CharString, EmptyStringsAnswerTheEmptyTextNeverNull) {
  CCharString fromNothing;
  CCharString fromNull(nullptr);
  EXPECT_STREQ("", fromNothing.GetString());
  EXPECT_STREQ("", fromNull.GetString());
  EXPECT_EQ(nullptr, fromNothing.GetBuffer());
  CCharString text("abc");
  text.Clear(true);
  EXPECT_STREQ("", text.GetString());
  EXPECT_EQ(nullptr, text.Detach());
}

}  // namespace

// The text model of edit boxes: every set is announced, null reads as "".

#include <gtest/gtest.h>

#include "Vexlo/DataModel/CaptureText.h"
#include "tests/TestSupport/FunctionCommand.h"

namespace {

using Vexlo::DataModel::CCaptureText;

TEST(CaptureTextTest, NullReadsAsEmptyAndEverySetNotifies) {
  CCaptureText text(nullptr);
  EXPECT_STREQ(text.GetValue(), "");
  EXPECT_STREQ(CCaptureText("init").GetValue(), "init");

  int changed = 0;
  TestSupport::CFunctionCommand count([&] { ++changed; });
  text.GetValueChangedEvent().AddListener(count);
  text.SetValue("a long text that grows the buffer");
  text.SetValue("a long text that grows the buffer");
  text.SetValue("x");
  EXPECT_STREQ(text.GetValue(), "x");
  text.SetValue(nullptr);
  EXPECT_STREQ(text.GetValue(), "");
  // Three texts and one null make four; setting the same text twice counts twice.
  EXPECT_EQ(changed, 4);
  // The listener is destroyed before the text, so it must be taken off first.
  text.GetValueChangedEvent().RemoveListenerAll(&count);
}

TEST(CaptureTextTest, SettingItsOwnTextKeepsIt) {
  CCaptureText text("same");
  // The argument may point into the text's own storage, so releasing that storage before copying
  // would read freed memory.
  text.SetValue(text.GetValue());
  EXPECT_STREQ(text.GetValue(), "same");
}

}  // namespace

// The response curve names shown for input and output parameters.

#include <gtest/gtest.h>

#include <string>

#include "Vexlo/Audio/Plugin/GUI/MIDICCCurveNames.h"

using Vexlo::Audio::Plugin::GetMIDICCCurveDisplayName;

// Below the middle curve 6, an input name counts down to it: curve 3 is 5 - 3 = "Fast 2", and
// curve 5 is plain "Fast". Above it the count goes up: curve 9 is 9 - 7 = "Slow 2".
TEST(MIDICCCurveNames, InputsRiseFastToSlowAndOutputsTheOtherWay) {
  struct Case {
    int curve;
    const char* input;
    const char* output;
  };
  for (const Case& c : {Case{0, "Fast 5", "Slow 5"}, Case{3, "Fast 2", "Slow 2"}, Case{5, "Fast", "Slow"},
                        Case{6, "Linear", "Linear"}, Case{7, "Slow", "Fast"}, Case{9, "Slow 2", "Fast 2"},
                        Case{12, "Slow 5", "Fast 5"}}) {
    EXPECT_STREQ(GetMIDICCCurveDisplayName(c.curve, false), c.input) << c.curve;
    EXPECT_STREQ(GetMIDICCCurveDisplayName(c.curve, true), c.output) << c.curve;
  }
  // Output names mirror input names around curve 6: output 3 reads as input 9, "Slow 2". The
  // std::string makes this compare text, not pointers.
  for (int curve = 0; curve < 13; ++curve)
    EXPECT_EQ(std::string(GetMIDICCCurveDisplayName(curve, true)), GetMIDICCCurveDisplayName(12 - curve, false));
}

TEST(MIDICCCurveNames, NoNameOutsideTheThirteenCurves) {
  // -1 and 13 are the nearest values outside 0 to 12. The answer is a null pointer, not an empty
  // string.
  for (int curve : {-1, 13, 1000}) {
    EXPECT_EQ(GetMIDICCCurveDisplayName(curve, false), nullptr);
    EXPECT_EQ(GetMIDICCCurveDisplayName(curve, true), nullptr);
  }
}

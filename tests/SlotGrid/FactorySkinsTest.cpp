// The factory skins as the instrument edition shows them.
#include "SlotGrid/FactorySkinScenarios.h"

namespace {

using namespace FactorySkinTesting;

// The two numbers agree with the instrument's 8 inputs and 16 outputs. The grid publishes a level
// and a hold value for each metered channel, inputs first, so the output meters begin at private
// output 2 * 8 = 16.
constexpr CEditionMeters kSynthMeters{8, 16};

// This check alone takes the meter counts, because the ids a skin may bind to depend on them. The
// other checks are called without an edition argument, so what they expect does not vary with
// these counts here.
TEST(SynthFactorySkins, DefaultSkinLoadsCleanlyOnPublishedIds) { CheckDefaultSkinLoadsCleanly(kSynthMeters); }

TEST(SynthFactorySkins, GridCellsFollowColumnsAndRows) { CheckGridFollowsColumnsAndRows(); }

TEST(SynthFactorySkins, CellsShowTheirSlots) { CheckCellsShowTheirSlots(); }

TEST(SynthFactorySkins, AboutShowsTheAboutSkin) { CheckAboutShowsTheAboutSkin(); }

TEST(SynthFactorySkins, GenericEditorShowsEveryParameter) { CheckGenericEditorShowsEveryParameter(); }

TEST(SynthFactorySkins, RightClickShowsTheSkinMenu) { CheckRightClickShowsTheSkinMenu(); }

TEST(SynthFactorySkins, ACellClickLoadsAPluginAndMapsIt) { CheckACellClickLoadsAPluginAndMapsIt(); }

TEST(SynthFactorySkins, TheInputMetersFollowTheSignal) { CheckTheInputMetersFollowTheSignal(); }

TEST(SynthFactorySkins, AKnobDragIsOneHostGesture) { CheckAKnobDragIsOneHostGesture(); }

TEST(SynthFactorySkins, BrokenSkinsEndOnTheDefaultSkin) { CheckBrokenSkinsEndOnTheDefaultSkin(); }

TEST(SynthFactorySkins, MissingImagesLeaveTheSkinShown) { CheckMissingImagesLeaveTheSkinShown(); }

}  // namespace

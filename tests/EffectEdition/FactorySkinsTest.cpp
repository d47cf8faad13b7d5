// The factory skins as the effect edition shows them.
#include "SlotGrid/FactorySkinScenarios.h"

namespace {

using namespace FactorySkinTesting;

// Runs the shared checks of FactorySkinTesting as GoogleTest cases of one suite, a single Check
// call to a test, and hands this edition's meter values, 9 and 8, to the one check that takes
// them, that of the default skin.
constexpr CEditionMeters kEffectMeters{9, 8};

TEST(EffectFactorySkins, DefaultSkinLoadsCleanlyOnPublishedIds) { CheckDefaultSkinLoadsCleanly(kEffectMeters); }

TEST(EffectFactorySkins, GridCellsFollowColumnsAndRows) { CheckGridFollowsColumnsAndRows(); }

TEST(EffectFactorySkins, CellsShowTheirSlots) { CheckCellsShowTheirSlots(); }

TEST(EffectFactorySkins, AboutShowsTheAboutSkin) { CheckAboutShowsTheAboutSkin(); }

TEST(EffectFactorySkins, GenericEditorShowsEveryParameter) { CheckGenericEditorShowsEveryParameter(); }

TEST(EffectFactorySkins, RightClickShowsTheSkinMenu) { CheckRightClickShowsTheSkinMenu(); }

TEST(EffectFactorySkins, TheInputMetersFollowTheSignal) { CheckTheInputMetersFollowTheSignal(); }

}  // namespace

// Listing and opening Audio Units of the in-process component registry.

#include <gtest/gtest.h>

#include <algorithm>

#include "AUTestSupport.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"

using namespace AUHostTesting;
using Vexlo::Audio::AUHost::AUPluginEntries;
using Vexlo::Audio::AUHost::ListAudioUnits;
using Vexlo::Audio::AUHost::OpenAudioUnit;

namespace {

// Returns a pointer into the given list, or null when the id is absent. It is valid only while
// that list lives and is not changed.
const Vexlo::Audio::AUHost::AUPluginEntry* FindEntry(const AUPluginEntries& entries, const AUPluginID& id)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

TEST(AUListingTest, ListsRegisteredUnitsOfListedTypesWithNamesAndCategories)
{
    // The gain and synth looked up below come from here, not from the cases of this test.
    RegisterStandardUnits();
    struct Case
    {
        const char* type;
        const char* name;
        bool listed;
        // Not compared for a unit that isn't listed, so the 0 of "auou" has no meaning.
        int32_t category;
    };
    const Case cases[] = {
        {"aumf", "Maker: Music Effect", true, 2},  {"augn", "Maker:   Generator", true, 11},
        {"aumi", "Maker: Arpeggiator", true, 12},  {"aupn", "Panner Without Maker", true, 13},
        {"auou", "Maker: Output", false, 0},
    };
    // Holds the components until the end of the test, so that they are registered while the
    // listing runs. They share subtype and manufacturer and differ only in type.
    std::vector<std::unique_ptr<ScopedComponent>> registered;
    for (const Case& c : cases)
        registered.push_back(std::make_unique<ScopedComponent>(
            ComponentDescription{Vexlo::Audio::AUHost::FourCharCodeFromText(c.type), FourCC("list"), FourCC("VxTs"), 0, 0},
            c.name, UnitConfig{}));

    const AUPluginEntries entries = ListAudioUnits();
    const auto* gain = FindEntry(entries, kGainID);
    ASSERT_TRUE(gain);
    EXPECT_STREQ(gain->name.GetString(), "Gain");
    EXPECT_EQ(gain->category, Vexlo::Audio::Plugin::kPluginCategoryEffect);
    const auto* synth = FindEntry(entries, kSynthID);
    ASSERT_TRUE(synth);
    EXPECT_STREQ(synth->name.GetString(), "Simple Synth");
    EXPECT_EQ(synth->category, Vexlo::Audio::Plugin::kPluginCategoryInstrument);
    // Both pointers lead into the same list, so the differences are the indices of the two
    // entries.
    EXPECT_LT(gain - entries.data(), synth - entries.data()) << "registration order";

    // One name fewer than there are cases: the last case is not listed, and the loop skips it
    // before reading a name. A case that isn't listed has to stay at the end, or the names no
    // longer line up.
    const char* expectedNames[] = {"Music Effect", "Generator", "Arpeggiator", "Panner Without Maker"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const AUPluginID id{FieldOf(Vexlo::Audio::AUHost::FourCharCodeFromText(cases[i].type)), FieldOf(FourCC("list")),
                            FieldOf(FourCC("VxTs"))};
        const auto* entry = FindEntry(entries, id);
        // Checks both directions: a listed type must be found, and the other one must be absent.
        ASSERT_EQ(entry != nullptr, cases[i].listed) << cases[i].type;
        if (!entry)
            continue;
        EXPECT_STREQ(entry->name.GetString(), expectedNames[i]);
        EXPECT_EQ(entry->category, cases[i].category) << cases[i].type;
    }
}

TEST(AUListingTest, BundlePathsListNothingHere)
{
    // With units registered, an empty result below is due to the path and not to an empty
    // registry.
    RegisterStandardUnits();
    EXPECT_TRUE(ListAudioUnits("/Library/Audio/Plug-ins/Components/Some.component").empty());
    EXPECT_TRUE(ListAudioUnits("").empty());
    // A null path must not fall back to the full list that the call without arguments gives.
    EXPECT_TRUE(ListAudioUnits(nullptr).empty());
}

TEST(AUListingTest, ComponentNamesSplitIntoUnitAndMaker)
{
    struct Case
    {
        const char* component;
        const char* name;
        const char* maker;
    };
    // The first part is the maker and the rest the name, with the blanks and tabs around the colon
    // dropped. A colon at the very start doesn't split, so ":Echo" stays whole as a name, while
    // "Acme:" gives a maker and no name.
    const Case cases[] = {
        {"Acme Audio : \t Echo", "Echo", "Acme Audio"},
        {"Echo", "Echo", ""},
        {":Echo", ":Echo", ""},
        {"Acme:", "", "Acme"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both start with old text, so a part that comes out empty must be cleared and not just
        // left alone.
        Vexlo::Core::CCharString name("old");
        Vexlo::Core::CCharString maker("old");
        Vexlo::Audio::AUHost::SplitComponentName(c.component, name, maker);
        EXPECT_STREQ(name.GetString(), c.name) << c.component;
        EXPECT_STREQ(maker.GetString(), c.maker) << c.component;
    }
}

TEST(AUListingTest, OpensByIdentityAndKeepsTheIdentityAsked)
{
    TestRunLoop loop;
    auto gain = Open(kGainID, loop.Get());
    ASSERT_TRUE(gain);
    EXPECT_STREQ(gain->GetProductInfo().GetName(), "Gain");
    EXPECT_STREQ(gain->GetProductInfo().GetMakerName(), "Vexlo Tests");
    EXPECT_EQ(gain->GetProductInfo().GetCategory(), Vexlo::Audio::Plugin::kPluginCategoryEffect);

    // Type alone finds the first registered instrument; the adapter keeps
    // (type, 0, 0), so a state of the fully named unit is not its own.
    std::unique_ptr<CAUPluginAdapter> first(OpenAudioUnit({kAudioUnitType_MusicDevice, 0, 0}, loop.Get()));
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetProductInfo().GetName(), "Simple Synth");
    // The id is the one asked for, zeros included, and not the full id of the synth that was
    // found.
    EXPECT_EQ(first->GetID(), (AUPluginID{kAudioUnitType_MusicDevice, 0, 0}));

    // Zero subtype and manufacturer match anything above, but without a type nothing is opened.
    EXPECT_EQ(OpenAudioUnit({}, loop.Get()), nullptr);
    // A subtype that is given has to match; the right type and manufacturer are not enough.
    EXPECT_EQ(OpenAudioUnit({kAudioUnitType_Effect, FourCC("none"), kTestManufacturer}, loop.Get()), nullptr);
}

TEST(AUListingTest, FourCharacterCodesFromText)
{
    // The first character goes into the highest byte: 'a' is 0x61, 'u' 0x75, 'f' 0x66 and 'x'
    // 0x78.
    EXPECT_EQ(Vexlo::Audio::AUHost::FourCharCodeFromText("aufx"), 0x61756678u);
    // Short text is filled up with zero bytes at the low end, and characters after the fourth are
    // ignored, as the next check shows.
    EXPECT_EQ(Vexlo::Audio::AUHost::FourCharCodeFromText("ab"), 0x61620000u);
    EXPECT_EQ(Vexlo::Audio::AUHost::FourCharCodeFromText("aufxyz"), 0x61756678u);
    EXPECT_EQ(Vexlo::Audio::AUHost::FourCharCodeFromText(nullptr), 0u);
}

} // namespace

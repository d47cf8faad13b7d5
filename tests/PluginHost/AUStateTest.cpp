// The state record of a hosted Audio Unit, the record kept for a unit that
// is not loaded, factory presets and the editor.

#include <gtest/gtest.h>

#include <cstring>

#include "AUTestSupport.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/Audio/AUHost/AUStateData.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

using namespace AUHostTesting;
using Vexlo::Audio::AUHost::CAUStateData;
using Vexlo::Serialization::CMemDataObject;

namespace {

// A memory data object that reads as an undo snapshot does.
class IncrementalData : public CMemDataObject
{
public:
    // DeSerialize takes this answer as leave to find values missing: what is absent stays as it
    // was instead of making the read fail.
    bool IsIncremental() const override { return true; }
};

// Goes through the adapter's parameter list, the host's view of the value, not through the test
// unit directly.
double ParamValue(CAUPluginAdapter& adapter, int index)
{
    return adapter.GetProcessor().GetParameters().GetItem(index).GetValue();
}

TEST(AUStateTest, RecordRoundTripsTheUnitsStateAndBypass)
{
    TestRunLoop loop;
    auto source = Open(kGainID, loop.Get());
    source->GetProcessor().SetParameterValue(0, -12.0);
    source->GetProcessor().SetParameterValue(1, 2.0);
    source->GetProcessor().SetBypass(true);
    CMemDataObject record;
    ASSERT_TRUE(source->Serialize(record));
    int32_t value = 0;
    ASSERT_TRUE(record.ReadInt("version", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(record.ReadInt("auId.type", value));
    // The record keeps the identity codes as signed 32-bit integers, so they are cast back before
    // the comparison.
    EXPECT_EQ(static_cast<uint32_t>(value), kAudioUnitType_Effect);
    ASSERT_TRUE(record.ReadInt("auId.subType", value));
    EXPECT_EQ(static_cast<uint32_t>(value), kGainSubType);
    ASSERT_TRUE(record.ReadInt("auId.manufacturer", value));
    EXPECT_EQ(static_cast<uint32_t>(value), kTestManufacturer);
    EXPECT_TRUE(record.HasValue("chunk"));

    // A second instance, so that the values cannot be left over from the one that wrote the
    // record.
    auto target = Open(kGainID, loop.Get());
    EXPECT_TRUE(target->DeSerialize(record));
    EXPECT_EQ(ParamValue(*target, 0), -12.0);
    EXPECT_EQ(ParamValue(*target, 1), 2.0);
    EXPECT_TRUE(target->GetProcessor().IsBypassed());
    EXPECT_EQ(target->GetStateVersion(), 1);
}

TEST(AUStateTest, RecordOfAnotherUnitAppliesOnlyTheBypass)
{
    TestRunLoop loop;
    auto gain = Open(kGainID, loop.Get());
    gain->GetProcessor().SetParameterValue(0, -30.0);
    gain->GetProcessor().SetBypass(true);
    CMemDataObject record;
    gain->Serialize(record);

    // The same unit opened by type alone keeps (type, 0, 0): not its record.
    std::unique_ptr<CAUPluginAdapter> byType(
        Vexlo::Audio::AUHost::OpenAudioUnit({kAudioUnitType_Effect, 0, 0}, loop.Get()));
    ASSERT_TRUE(byType);
    // The return value reports the identity mismatch, but the bypass is applied all the same. The
    // chunk is not: the gain stays at 0 although the record holds -30.
    EXPECT_FALSE(byType->DeSerialize(record));
    EXPECT_TRUE(byType->GetProcessor().IsBypassed());
    EXPECT_EQ(ParamValue(*byType, 0), 0.0);
}

TEST(AUStateTest, RecordsWithoutIdentityOrChunkApplyWhatTheyHold)
{
    TestRunLoop loop;
    auto gain = Open(kGainID, loop.Get());
    gain->GetProcessor().SetParameterValue(0, -9.0);
    CMemDataObject full;
    gain->Serialize(full);

    CMemDataObject anonymous(full);
    // Without one of its three codes the identity cannot be compared, so the chunk is applied
    // unchecked and the false return means incomplete, not unchanged.
    anonymous.RemoveValue("auId.subType");
    auto target = Open(kGainID, loop.Get());
    EXPECT_FALSE(target->DeSerialize(anonymous)) << "incomplete";
    EXPECT_EQ(ParamValue(*target, 0), -9.0) << "no identity check, the chunk applies";

    IncrementalData incremental;
    // Bypass is the one value here. No version, identity or chunk is needed for success, and the
    // gain keeps its -9.
    incremental.WriteBool("bypassed", true);
    EXPECT_TRUE(target->DeSerialize(incremental));
    EXPECT_TRUE(target->GetProcessor().IsBypassed());
    EXPECT_EQ(ParamValue(*target, 0), -9.0);

    CMemDataObject noChunk(full);
    noChunk.RemoveValue("chunk");
    // Moves the gain off the -9 of the record, so a state applied by mistake would show.
    target->GetProcessor().SetParameterValue(0, 4.0);
    EXPECT_FALSE(target->DeSerialize(noChunk));
    EXPECT_EQ(ParamValue(*target, 0), 4.0);

    CMemDataObject garbage(full);
    // Eleven characters without the terminator. The chunk is present, so the read succeeds;
    // whether its content makes sense is left to the unit.
    garbage.WriteData("chunk", "not a state", 11);
    EXPECT_TRUE(target->DeSerialize(garbage)) << "the unit ignores what it cannot read";
    EXPECT_EQ(ParamValue(*target, 0), 4.0);
}

TEST(AUStateTest, UnitWithoutClassInformationWritesNoChunk)
{
    UnitConfig config = GainConfig();
    config.hasClassInfo = false;
    ConfiguredUnit unit(config);
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    CMemDataObject record;
    // Missing class information is no failure: the identity is still written, and the chunk is
    // left out.
    EXPECT_TRUE(adapter->Serialize(record));
    EXPECT_FALSE(record.HasValue("chunk"));
    EXPECT_TRUE(record.HasValue("auId.manufacturer"));
}

TEST(AUStateTest, HeldRecordKeepsItsBytesAndFollowsLaterReads)
{
    // A record written elsewhere, of a unit not registered here, with
    // class information in an encoding of that system.
    CMemDataObject foreign;
    foreign.WriteInt("version", 1);
    foreign.WriteBool("bypassed", false);
    foreign.WriteInt("auId.type", static_cast<int32_t>(kAudioUnitType_Effect));
    foreign.WriteInt("auId.subType", static_cast<int32_t>(FourCC("elsw")));
    foreign.WriteInt("auId.manufacturer", static_cast<int32_t>(FourCC("Othr")));
    // A zero byte inside and 0xFF at the end would expose handling as text, which could cut or
    // alter the bytes.
    const unsigned char plist[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD1, 0x01, 0x02, 0x00, 0xFF};
    foreign.WriteData("chunk", plist, sizeof(plist));

    CAUStateData held;
    EXPECT_TRUE(held.DeSerialize(foreign));
    // Writing from a copy shows that the copy carries the chunk bytes and the identity as well.
    CAUStateData copy(held);
    CMemDataObject written;
    EXPECT_TRUE(copy.Serialize(written));
    void* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(written.ReadData("chunk", data, size));
    ASSERT_EQ(size, sizeof(plist));
    EXPECT_EQ(std::memcmp(data, plist, size), 0);
    // ReadData hands over an array that the caller has to delete.
    delete[] static_cast<unsigned char*>(data);
    int32_t subType = 0;
    ASSERT_TRUE(written.ReadInt("auId.subType", subType));
    EXPECT_EQ(static_cast<uint32_t>(subType), FourCC("elsw"));

    IncrementalData snapshot;
    snapshot.WriteBool("bypassed", true);
    EXPECT_TRUE(held.DeSerialize(snapshot));
    EXPECT_TRUE(held.GetValues().HasValue("chunk")) << "an incremental read keeps what it lacks";
    CMemDataObject withoutChunk(foreign);
    withoutChunk.RemoveValue("chunk");
    // A full read replaces the held values, so the missing chunk is an error and the old one is
    // dropped, not kept.
    EXPECT_FALSE(held.DeSerialize(withoutChunk));
    EXPECT_FALSE(held.GetValues().HasValue("chunk"));
}

TEST(AUStateTest, FactoryPresetsAreNamedAndLoadedByTheirPlace)
{
    TestRunLoop loop;
    auto gain = Open(kGainID, loop.Get());
    auto& presets = gain->GetPresets();
    ASSERT_EQ(presets.GetCount(), 3);
    EXPECT_STREQ(presets.GetItem(0).GetName(), "Unity");
    EXPECT_STREQ(presets.GetItem(2).GetName(), "Loud");
    presets.GetItem(1).Load();
    EXPECT_EQ(UnitOf(*gain).PresentPreset(), 1);
    EXPECT_EQ(ParamValue(*gain, 0), -20.0);

    UnitConfig config = GainConfig();
    // The unit's own numbers 10 and 11 differ from the places 0 and 1. The place is what is used:
    // no name is found for 0, and loading the second item selects 1, not 11.
    config.presets = {{10, "Ten", {}}, {11, "Eleven", {}}};
    ConfiguredUnit unit(config);
    auto odd = unit.Open(loop.Get());
    ASSERT_EQ(odd->GetPresets().GetCount(), 2);
    EXPECT_STREQ(odd->GetPresets().GetItem(0).GetName(), "");
    odd->GetPresets().GetItem(1).Load();
    EXPECT_EQ(UnitOf(*odd).PresentPreset(), 1);

    auto synth = Open(kSynthID, loop.Get());
    EXPECT_EQ(synth->GetPresets().GetCount(), 0);
}

TEST(AUStateTest, EditorOnlyForUnitsDescribingAViewAndItOpensNothingHere)
{
    TestRunLoop loop;
    auto gain = Open(kGainID, loop.Get());
    EXPECT_EQ(gain->GetEditor(), nullptr);

    UnitConfig config = GainConfig();
    config.hasView = true;
    ConfiguredUnit unit(config);
    auto viewed = unit.Open(loop.Get());
    ASSERT_NE(viewed->GetEditor(), nullptr);
    int changes = 0;
    TestSupport::CFunctionCommand counter([&] { ++changes; });
    viewed->GetEditor()->GetSizeChangedEvent().AddListener(counter);
    // The address is no real window. Open refuses, and Idle and Close must still cope with an
    // editor that never opened.
    EXPECT_FALSE(viewed->GetEditor()->Open(reinterpret_cast<void*>(0x1234)));
    viewed->GetEditor()->Idle();
    viewed->GetEditor()->Close();
    EXPECT_EQ(viewed->GetEditor()->GetSize().width, 0);
    EXPECT_EQ(changes, 0) << "the size never left 0 x 0";
    // The counter is declared after viewed and destroyed first, so it leaves the event while both
    // still exist.
    viewed->GetEditor()->GetSizeChangedEvent().RemoveListenerAll(&counter);
}

} // namespace

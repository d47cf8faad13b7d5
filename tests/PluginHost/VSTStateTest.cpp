// The state record of hosted VST 2 plug-ins, and the record kept for a
// plug-in that is not loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/VSTHost/VSTStateData.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

using namespace VSTHostTesting;
using namespace Platform::VST2;
using Vexlo::Audio::VSTHost::CVSTStateData;
using Vexlo::Serialization::CMemDataObject;
using Vexlo::Serialization::IDeSerialize;
using Vexlo::Serialization::IReadDataStream;

namespace {

// Remembers the order in which values were written.
class RecordingStream : public CMemDataObject
{
public:
    // Each override notes the name before handing the value to the base class, so a name is listed
    // even when the base then refuses the write. The result returned is the base class's own.
    bool WriteBool(const char* name, const bool& value) override { return Note(name) && CMemDataObject::WriteBool(name, value); }
    bool WriteInt(const char* name, const int32_t& value) override { return Note(name) && CMemDataObject::WriteInt(name, value); }
    bool WriteDouble(const char* name, const double& value) override
    {
        return Note(name) && CMemDataObject::WriteDouble(name, value);
    }
    bool WriteString(const char* name, const char* text) override { return Note(name) && CMemDataObject::WriteString(name, text); }
    bool WriteData(const char* name, const void* data, size_t size) override
    {
        return Note(name) && CMemDataObject::WriteData(name, data, size);
    }
    // Names in the order of the calls; a value written twice would appear twice, so comparing the
    // whole list also catches duplicates and extras.
    std::vector<std::string> names;

private:
    // Returns true unconditionally so that it can stand on the left of && without ever holding
    // back the write.
    bool Note(const char* name)
    {
        names.push_back(name);
        return true;
    }
};

// The same values, read as the differential snapshot of an undo history.
class IncrementalView : public IReadDataStream
{
public:
    // Keeps a reference rather than a copy, so the record must outlive the view. The tests build
    // the view as a temporary inside the DeSerialize call, which satisfies this.
    explicit IncrementalView(const CMemDataObject& values) : values_(values) {}
    // This answer is what sets the view apart from a plain record: a reader may then take an
    // absent value as unchanged instead of missing. The reads below pass straight through,
    // including their results.
    bool IsIncremental() const override { return true; }
    bool ReadBool(const char* n, bool& v) const override { return values_.ReadBool(n, v); }
    bool ReadInt(const char* n, int32_t& v) const override { return values_.ReadInt(n, v); }
    bool ReadInt64(const char* n, int64_t& v) const override { return values_.ReadInt64(n, v); }
    bool ReadFloat(const char* n, float& v) const override { return values_.ReadFloat(n, v); }
    bool ReadDouble(const char* n, double& v) const override { return values_.ReadDouble(n, v); }
    bool ReadString(const char* n, char*& v) const override { return values_.ReadString(n, v); }
    // The buffer comes from the wrapped record unchanged, so the caller has to free it just as if
    // it had read that record directly.
    bool ReadData(const char* n, void*& d, int& s) const override { return values_.ReadData(n, d, s); }
    bool ReadData(const char* n, void*& d, size_t& s) const override { return values_.ReadData(n, d, s); }
    bool ReadObject(const char* n, IDeSerialize& o) const override { return values_.ReadObject(n, o); }
    bool ReadDataInto(const char* n, void* b, size_t& s) const override { return values_.ReadDataInto(n, b, s); }
    const Vexlo::Containers::IConstNamedAttributes* GetContext() const override { return nullptr; }

private:
    const CMemDataObject& values_;
};

// With chunks on, the plug-in's state is saved as one opaque block in place of the values p0 to
// p3.
TestPluginConfig ChunkConfig()
{
    TestPluginConfig config;
    config.chunks = true;
    return config;
}

// Comparing complete name lists pins both the order and the absence of anything else: the chunk
// takes the exact place of p0 to p3, and the two forms never appear together.
TEST(VSTStateTest, RecordOrderWithParametersOrAChunk)
{
    auto plain = LoadTestPlugin();
    ASSERT_TRUE(plain);
    RecordingStream parameters;
    EXPECT_TRUE(plain->Serialize(parameters));
    EXPECT_EQ(parameters.names, (std::vector<std::string>{"version", "bypassed", "uniqueID", "p0", "p1", "p2", "p3",
                                                          "programNumber", "programName"}));
    int32_t version = 0;
    EXPECT_TRUE(parameters.ReadInt("version", version));
    EXPECT_EQ(version, 2);

    auto chunked = LoadTestPlugin(ChunkConfig());
    ASSERT_TRUE(chunked);
    RecordingStream chunk;
    EXPECT_TRUE(chunked->Serialize(chunk));
    EXPECT_EQ(chunk.names, (std::vector<std::string>{"version", "bypassed", "uniqueID", "chunk", "programNumber",
                                                     "programName"}));
}

TEST(VSTStateTest, AFreshAdapterRestoresParametersProgramAndBypass)
{
    CMemDataObject saved;
    {
        // This adapter is destroyed at the end of the block, before the second one is loaded, so
        // what the second one shows can only have come through the record.
        auto adapter = LoadTestPlugin();
        ASSERT_TRUE(adapter);
        auto& params = adapter->GetProcessor().GetParameters();
        // Gives the four parameters distinct values, 0.1, 0.2, 0.3 and 0.4, so that a mix-up of
        // indices on restoring would show.
        for (int i = 0; i < 4; ++i)
            params.GetItem(i).SetValue(0.1 * (i + 1));
        adapter->GetPresets().GetItem(1).Load();
        adapter->GetProcessor().SetBypass(true);
        ASSERT_TRUE(adapter->Serialize(saved));
    }
    auto restored = LoadTestPlugin();
    ASSERT_TRUE(restored);
    TestPluginControl& plugin = ControlOf(*restored);
    EXPECT_TRUE(restored->DeSerialize(saved));
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(plugin.params[i], 0.1f * (i + 1)) << i;
    EXPECT_EQ(plugin.program, 1);
    EXPECT_TRUE(restored->GetProcessor().IsBypassed());
    // The program comes before the parameters, which land in it.
    int program = -1, firstParam = -1;
    // Finds the position of the first program change and of the first parameter write in the call
    // log; -1 stands for not seen yet. In VST 2 a program can bring its own parameter values, so a
    // program set afterwards could replace the restored ones.
    for (int i = 0; i < plugin.Recorded(); ++i) {
        if (plugin.calls[i].kind == TestPlugin::CallKind::Dispatch && plugin.calls[i].opcode == effSetProgram && program < 0)
            program = i;
        if (plugin.calls[i].kind == TestPlugin::CallKind::SetParameter && firstParam < 0)
            firstParam = i;
    }
    EXPECT_LT(program, firstParam);
    // The saved name is sent to the plug-in as well as the program number.
    EXPECT_STREQ(plugin.LastDispatch(effSetProgramName)->text, "Program 1");
}

// The index of effSetChunk tells the plug-in what the bytes are: 0 for a whole bank, 1 for a
// single program. The record's version decides which one is used.
TEST(VSTStateTest, ChunksGoBackAsBankOrOldProgramChunks)
{
    CMemDataObject saved;
    {
        auto adapter = LoadTestPlugin(ChunkConfig());
        ASSERT_TRUE(adapter);
        // 0.625 is 5/8, which a float holds exactly, so the restored value can be compared without
        // a tolerance.
        adapter->GetProcessor().SetParameterValue(2, 0.625);
        ASSERT_TRUE(adapter->Serialize(saved));
    }
    auto restored = LoadTestPlugin(ChunkConfig());
    ASSERT_TRUE(restored);
    TestPluginControl& plugin = ControlOf(*restored);
    EXPECT_TRUE(restored->DeSerialize(saved));
    EXPECT_EQ(plugin.params[2], 0.625f);
    EXPECT_EQ(plugin.LastDispatch(effSetChunk)->index, 0);
    // The value arrived inside the chunk alone; no parameter was written one by one.
    EXPECT_EQ(plugin.CountCalls(TestPlugin::CallKind::SetParameter), 0);

    // A version 1 record: a program chunk, no program to apply.
    CMemDataObject old(saved);
    // Only the version changes. The record still carries programNumber and programName, so the
    // zero counts below show that version 1 alone keeps them from being applied.
    old.WriteInt("version", 1);
    // Forgets the calls of the previous restore, which did set a program; the counts below must
    // cover the next restore only.
    plugin.ClearCalls();
    EXPECT_TRUE(restored->DeSerialize(old));
    EXPECT_EQ(plugin.LastDispatch(effSetChunk)->index, 1);
    EXPECT_EQ(plugin.CountDispatch(effSetProgram), 0);
    EXPECT_EQ(plugin.CountDispatch(effSetProgramName), 0);

    // An empty chunk is not sent.
    CMemDataObject empty(saved);
    empty.WriteData("chunk", "", 0);
    plugin.ClearCalls();
    // Still a success: an empty chunk counts as present, unlike a value that is missing from the
    // record.
    EXPECT_TRUE(restored->DeSerialize(empty));
    EXPECT_EQ(plugin.CountDispatch(effSetChunk), 0);
}

// Answers "(none)" when the record has no chunk and "" when it has an empty one; the fault test
// relies on telling them apart. The string is built with the explicit size because chunk bytes may
// include zeros, and the array ReadData hands out is freed here.
std::string ChunkOf(const CMemDataObject& record)
{
    void* data = nullptr;
    size_t size = 0;
    if (!record.ReadData("chunk", data, size))
        return "(none)";
    std::string bytes(static_cast<const char*>(data), size);
    delete[] static_cast<unsigned char*>(data);
    return bytes;
}

int32_t VersionOf(const CMemDataObject& record)
{
    int32_t version = 0;
    record.ReadInt("version", version);
    return version;
}

// A plug-in that answers effGetChunk with no data, or with a size no chunk
// has, loses nothing: the record holds the chunk last saved or applied (none
// for a fresh instance), and the fault is reported.
TEST(VSTStateTest, AChunkThePluginDoesNotGiveKeepsTheLastOne)
{
    for (const TestPlugin::ChunkFault fault : {TestPlugin::ChunkFault::NullPointer, TestPlugin::ChunkFault::HugeSize}) {
        SCOPED_TRACE(static_cast<int>(fault));
        TestPlugin::TestPluginFaults faults;
        faults.chunk = fault;

        // Three instances cover the three histories a failing save can meet: this one has saved a
        // chunk, "restored" has only applied one, and "fresh" has done neither.
        auto adapter = LoadTestPlugin(ChunkConfig());
        ASSERT_TRUE(adapter);
        adapter->GetProcessor().SetParameterValue(2, 0.625);
        CMemDataObject good;
        ASSERT_TRUE(adapter->Serialize(good));
        ASSERT_NE(ChunkOf(good), "");
        // Moves the plug-in away from what was saved. The kept chunk therefore stands for 0.625
        // while the plug-in is at 0.25, which is how the checks tell an old chunk from a new one.
        adapter->GetProcessor().SetParameterValue(2, 0.25);
        auto fresh = LoadTestPlugin(ChunkConfig());
        ASSERT_TRUE(fresh);
        auto restored = LoadTestPlugin(ChunkConfig());
        ASSERT_TRUE(restored);
        CMemDataObject old(good);
        // As version 1 the same bytes are taken for a program chunk, so the version has to be
        // remembered along with them.
        old.WriteInt("version", 1);
        EXPECT_TRUE(restored->DeSerialize(old));

        CMemDataObject afterSave;
        CMemDataObject afterLoad;
        CMemDataObject afterNothing;
        {
            // Faults apply to every instance of the module, so they start only after the good
            // records are made and end with this block, before the recovery check.
            ScopedFaults faulty(faults);
            // Must be paired with GetCapturedStderr, since Google Test allows one capture of
            // stderr at a time.
            testing::internal::CaptureStderr();
            EXPECT_TRUE(adapter->Serialize(afterSave));
            EXPECT_TRUE(restored->Serialize(afterLoad));
            EXPECT_TRUE(fresh->Serialize(afterNothing));
            const std::string messages = testing::internal::GetCapturedStderr();
            EXPECT_NE(messages.find("\"Test Plug-in\" gave no state to save"), std::string::npos) << messages;
        }
        EXPECT_EQ(ChunkOf(afterSave), ChunkOf(good));
        EXPECT_EQ(VersionOf(afterSave), 2);
        // Still the program chunk it was, in a record of its version.
        EXPECT_EQ(ChunkOf(afterLoad), ChunkOf(good));
        // Saved as version 2, these bytes would go back with index 0 at the next restore, as a
        // bank.
        EXPECT_EQ(VersionOf(afterLoad), 1);
        // The chunk is present but empty rather than left out, and an empty chunk is not sent to
        // the plug-in on restoring.
        EXPECT_EQ(ChunkOf(afterNothing), "");

        // Once the plug-in gives its chunk again, that chunk is saved.
        CMemDataObject recovered;
        ASSERT_TRUE(adapter->Serialize(recovered));
        // The new chunk stands for 0.25, so it has to differ from the one saved at 0.625.
        EXPECT_NE(ChunkOf(recovered), ChunkOf(good));
        EXPECT_EQ(VersionOf(recovered), 2);
    }
}

TEST(VSTStateTest, AnotherPluginsRecordAppliesNothing)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    CMemDataObject saved;
    ASSERT_TRUE(adapter->Serialize(saved));
    // The foreign ID goes with a parameter and a program that differ from the plug-in's own state,
    // so anything applied in spite of it would show.
    saved.WriteInt("uniqueID", 0x12345678);
    saved.WriteDouble("p0", 0.9);
    saved.WriteInt("programNumber", 2);
    TestPluginControl& plugin = ControlOf(*adapter);
    plugin.ClearCalls();
    EXPECT_FALSE(adapter->DeSerialize(saved));
    EXPECT_EQ(plugin.CountCalls(TestPlugin::CallKind::SetParameter), 0);
    EXPECT_EQ(plugin.CountDispatch(effSetProgram), 0);
    EXPECT_EQ(plugin.params[0], 0.0f);
}

TEST(VSTStateTest, MissingValuesAreSkippedAndReported)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    CMemDataObject partial;
    partial.WriteInt("version", 2);
    partial.WriteBool("bypassed", false);
    partial.WriteInt("uniqueID", TestPlugin::kDefaultUniqueID);
    partial.WriteDouble("p0", 0.25);
    partial.WriteDouble("p1", 0.5);
    // Fails because p2, p3 and the program values are absent, yet p0 and p1 are applied: a false
    // result does not mean that nothing changed.
    EXPECT_FALSE(adapter->DeSerialize(partial));
    EXPECT_EQ(plugin.params[0], 0.25f);
    EXPECT_EQ(plugin.params[1], 0.5f);
    // The very same record succeeds as an incremental one, where absent values mean no change.
    EXPECT_TRUE(adapter->DeSerialize(IncrementalView(partial)));
    // A value that is not a number counts as missing.
    partial.WriteDouble("p0", std::nan(""));
    partial.WriteDouble("p2", 0.5);
    partial.WriteDouble("p3", 0.5);
    EXPECT_FALSE(adapter->DeSerialize(partial));
    // Still 0.25 from the earlier restores, so the NaN never reached the plug-in.
    EXPECT_EQ(plugin.params[0], 0.25f);
}

TEST(VSTStateTest, StateDataKeepsARecordForSavingAgain)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    adapter->GetProcessor().GetParameters().GetItem(3).SetValue(0.75);
    CMemDataObject saved;
    ASSERT_TRUE(adapter->Serialize(saved));

    CVSTStateData data;
    // The record is read and written again here without any plug-in taking part, and must keep the
    // order an adapter writes.
    EXPECT_TRUE(data.DeSerialize(saved));
    RecordingStream again;
    EXPECT_TRUE(data.Serialize(again));
    EXPECT_EQ(again.names, (std::vector<std::string>{"version", "bypassed", "uniqueID", "p0", "p1", "p2", "p3",
                                                     "programNumber", "programName"}));
    double value = 0.0;
    EXPECT_TRUE(again.ReadDouble("p3", value));
    EXPECT_FLOAT_EQ(value, 0.75);
    // The copy restores the plug-in like the original record.
    CVSTStateData copy(data);
    CMemDataObject replay;
    copy.Serialize(replay);
    auto restored = LoadTestPlugin();
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->DeSerialize(replay));
    EXPECT_EQ(ControlOf(*restored).params[3], 0.75f);

    // A full record without a value removes it; an incremental one keeps it.
    CMemDataObject partial(saved);
    partial.RemoveValue("p2");
    partial.RemoveValue("programName");
    // The incremental read has to come first: the full read further down drops programName and p2
    // from the same object, after which there would be nothing left to keep.
    EXPECT_TRUE(data.DeSerialize(IncrementalView(partial)));
    EXPECT_TRUE(data.GetValues().HasValue("programName"));
    EXPECT_TRUE(data.GetValues().HasValue("p3"));
    // Reports the missing values but still takes the rest, so p1 remains.
    EXPECT_FALSE(data.DeSerialize(partial));
    EXPECT_FALSE(data.GetValues().HasValue("programName"));
    EXPECT_FALSE(data.GetValues().HasValue("p2"));
    EXPECT_TRUE(data.GetValues().HasValue("p1"));
}

} // namespace

// The state record of hosted VST 3 plug-ins, and the record kept for a
// plug-in that is not loaded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VST3TestSupport.h"
#include "Vexlo/Audio/VST3Host/VST3StateData.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/XMLDataObject.h"

using namespace VST3HostTesting;
using Vexlo::Audio::VST3Host::CVST3StateData;
using Vexlo::Serialization::CMemDataObject;
using Vexlo::Serialization::CXmlDataObject;
using Vexlo::Serialization::IDeSerialize;
using Vexlo::Serialization::IReadDataStream;

namespace {

// Notes the names in the order they are written and lets the base class store the values, so that
// one object serves both to check the order and to restore from. Writes of other types would be
// stored but not noted.
class RecordingStream : public CMemDataObject
{
public:
    bool WriteBool(const char* name, const bool& value) override
    {
        names.push_back(name);
        return CMemDataObject::WriteBool(name, value);
    }
    bool WriteInt(const char* name, const int32_t& value) override
    {
        names.push_back(name);
        return CMemDataObject::WriteInt(name, value);
    }
    bool WriteData(const char* name, const void* data, size_t size) override
    {
        names.push_back(name);
        return CMemDataObject::WriteData(name, data, size);
    }
    std::vector<std::string> names;
};

// Presents stored values as an incremental stream: reads are forwarded unchanged, and just the
// answer of IsIncremental differs. A test can thus feed the same values in both ways. It keeps a
// reference, so the values must outlive the view; the tests use it as a temporary within one call.
class IncrementalView : public IReadDataStream
{
public:
    explicit IncrementalView(const CMemDataObject& values) : values_(values) {}
    bool IsIncremental() const override { return true; }
    bool ReadBool(const char* n, bool& v) const override { return values_.ReadBool(n, v); }
    bool ReadInt(const char* n, int32_t& v) const override { return values_.ReadInt(n, v); }
    bool ReadInt64(const char* n, int64_t& v) const override { return values_.ReadInt64(n, v); }
    bool ReadFloat(const char* n, float& v) const override { return values_.ReadFloat(n, v); }
    bool ReadDouble(const char* n, double& v) const override { return values_.ReadDouble(n, v); }
    bool ReadString(const char* n, char*& v) const override { return values_.ReadString(n, v); }
    bool ReadData(const char* n, void*& d, int& s) const override { return values_.ReadData(n, d, s); }
    bool ReadData(const char* n, void*& d, size_t& s) const override { return values_.ReadData(n, d, s); }
    bool ReadObject(const char* n, IDeSerialize& o) const override { return values_.ReadObject(n, o); }
    bool ReadDataInto(const char* n, void* b, size_t& s) const override { return values_.ReadDataInto(n, b, s); }
    const Vexlo::Containers::IConstNamedAttributes* GetContext() const override { return nullptr; }

private:
    const CMemDataObject& values_;
};

// Returns an entry's bytes as text. A marker stands for an absent entry, so that it cannot be
// confused with an empty one.
std::string DataOf(const CMemDataObject& values, const char* name)
{
    void* data = nullptr;
    size_t size = 0;
    if (!values.ReadData(name, data, size))
        return "<missing>";
    // Built from the size, because stored chunks carry no terminator.
    std::string text(static_cast<const char*>(data), size);
    // ReadData hands over a buffer that the caller has to free.
    delete[] static_cast<unsigned char*>(data);
    return text;
}

// Print allocates the text and the caller frees it; a null result is turned into an empty string,
// which could not be constructed from the pointer itself.
std::string XmlText(const CXmlDataObject& xml)
{
    char* text = nullptr;
    xml.Print(text);
    std::string result(text ? text : "");
    delete[] text;
    return result;
}

TEST(VST3StateTest, RecordHoldsBothStatesInOrder)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    RecordingStream record;
    EXPECT_TRUE(adapter->Serialize(record));
    // The order is part of the expectation: the two small values come first, then the component's
    // state, then the controller's.
    EXPECT_EQ(record.names, (std::vector<std::string>{"version", "bypassed", "chunk", "controllerChunk"}));
    int32_t version = 0;
    record.ReadInt("version", version);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(DataOf(record, "chunk"), "split component state");
    EXPECT_EQ(DataOf(record, "controllerChunk"), "controller state");

    auto restored = CreateSplit();
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->DeSerialize(record));
    // From here on the record describes the second plug-in, so these texts arrived through the
    // restore and not through the first instance.
    EXPECT_STREQ(Record().componentState, "split component state");
    EXPECT_STREQ(Record().controllerState, "controller state");
    // The controller learns the component's state too: once at creation,
    // once with the record.
    EXPECT_EQ(Record().componentStatesGiven, 2);
}

TEST(VST3StateTest, AMissingVersionRestoresButIsIncomplete)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    CMemDataObject record;
    record.WriteBool("bypassed", false);
    const char chunk[] = "old state";
    // One byte less than the array, which leaves out the terminator.
    record.WriteData("chunk", chunk, sizeof(chunk) - 1);
    // The result tells whether the record was complete, not whether it was applied: it is false
    // here although the chunk does arrive.
    EXPECT_FALSE(adapter->DeSerialize(record));
    EXPECT_STREQ(Record().componentState, "old state");
    // In an incremental stream an absent entry means no change, so the same values count as
    // complete.
    EXPECT_TRUE(adapter->DeSerialize(IncrementalView(record)));

    // Without a chunk nothing reaches the plug-in.
    CMemDataObject empty;
    // A marker planted in the plug-in's record; any state given to the plug-in would overwrite it.
    std::strcpy(Record().componentState, "kept");
    EXPECT_FALSE(adapter->DeSerialize(empty));
    EXPECT_STREQ(Record().componentState, "kept");
}

TEST(VST3StateTest, AHeldRecordIsWrittenBackByteIdentical)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    CXmlDataObject saved("Plugin");
    ASSERT_TRUE(adapter->Serialize(saved));
    // The plug-in goes away first, so what follows can rest on nothing but the saved document.
    adapter.reset();

    // The module is missing now: the record is only held.
    CVST3StateData held;
    EXPECT_TRUE(held.DeSerialize(saved));
    CXmlDataObject written("Plugin");
    EXPECT_TRUE(held.Serialize(written));
    // Comparing the printed documents covers names, order and encoding, not merely the decoded
    // values.
    EXPECT_EQ(XmlText(written), XmlText(saved));
}

// Walks one held record through three kinds of input. The short chunks differ in content, so each
// check shows which snapshot a value came from: c and cc from the full record, d from the later
// one.
TEST(VST3StateTest, AHeldRecordFollowsFullAndIncrementalStreams)
{
    CMemDataObject full;
    full.WriteInt("version", 1);
    full.WriteBool("bypassed", true);
    full.WriteData("chunk", "c", 1);
    full.WriteData("controllerChunk", "cc", 2);
    CVST3StateData held;
    EXPECT_TRUE(held.DeSerialize(full));
    EXPECT_EQ(DataOf(held.GetValues(), "controllerChunk"), "cc");

    CMemDataObject withoutController;
    withoutController.WriteInt("version", 1);
    withoutController.WriteBool("bypassed", true);
    withoutController.WriteData("chunk", "d", 1);
    // An incremental snapshot leaves what it does not carry.
    EXPECT_TRUE(held.DeSerialize(IncrementalView(withoutController)));
    EXPECT_EQ(DataOf(held.GetValues(), "controllerChunk"), "cc");
    EXPECT_EQ(DataOf(held.GetValues(), "chunk"), "d");
    // A full document drops it.
    EXPECT_TRUE(held.DeSerialize(withoutController));
    // The same values as in the incremental step now remove the entry: in a full document, absence
    // means that there is none.
    EXPECT_EQ(DataOf(held.GetValues(), "controllerChunk"), "<missing>");

    CMemDataObject noVersion;
    noVersion.WriteBool("bypassed", true);
    noVersion.WriteData("chunk", "e", 1);
    // The rule for a missing version matches that of a loaded plug-in: incomplete in a full
    // document, acceptable in an incremental one.
    EXPECT_FALSE(held.DeSerialize(noVersion));
    EXPECT_TRUE(held.DeSerialize(IncrementalView(noVersion)));
}

TEST(VST3StateTest, ASingleObjectPluginSavesItsOwnStates)
{
    auto adapter = CreateSingle();
    ASSERT_TRUE(adapter);
    RecordingStream record;
    EXPECT_TRUE(adapter->Serialize(record));
    EXPECT_EQ(DataOf(record, "chunk"), "single component state");
    // A plug-in that is component and controller in one object still writes four entries, like the
    // split one.
    EXPECT_EQ(record.names.size(), 4u);
}

} // namespace

// The parameter-mapping and MIDI routing tables: editing rules, stored forms
// and the bounds on stored counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using Vexlo::Audio::PluginHost::CMIDIRoutingTable;
using Vexlo::Audio::PluginHost::CParamsMappingTable;
using Connection = CMIDIRoutingTable::MIDIConnection;
using Vexlo::Serialization::CXmlDataObject;

// Turns the connections into plain number lists in table order, so one comparison checks content
// and sorting together and a failure prints readable values.
std::vector<std::vector<int>> Listed(const CMIDIRoutingTable& table)
{
    std::vector<std::vector<int>> listed;
    for (const Connection& c : table.GetConnections())
        listed.push_back({c.sourceType, c.sourceIndex, c.destinationType, c.destinationIndex, c.channel});
    return listed;
}

bool ReadXml(Vexlo::Serialization::IDeSerialize& value, const std::string& xml)
{
    CXmlDataObject document("Value");
    EXPECT_TRUE(document.Parse(xml.c_str(), xml.size()));
    return value.DeSerialize(document);
}

std::string XmlOf(const Vexlo::Serialization::ISerialize& value)
{
    CXmlDataObject document("Value");
    value.Serialize(document);
    char* text = nullptr;
    document.Print(text);
    std::string xml = text;
    delete[] text;
    return xml.substr(xml.find("<Value"));
}

TEST(MIDIRoutingTableTest, AddConnectionKeepsOneEntryPerEndpointsAndChannel)
{
    struct Step
    {
        // The numbers are source type, source index, destination type, destination index and
        // channel; answer is what AddConnection must return.
        Connection add;
        bool answer;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::vector<int>> expected;
    };
    // Channel 0 stands for all channels, so it cannot sit beside a single channel between the same
    // endpoints: the later entry replaces the earlier. Channels 2 and 5 can exist together and are
    // listed as 2, 5 although 5 was added first. An exact repeat or a negative field is refused
    // and leaves the table unchanged.
    const Case cases[] = {
        {"twice", {{{0, 0, 1, 3, 0}, true}, {{0, 0, 1, 3, 0}, false}}, {{0, 0, 1, 3, 0}}},
        {"channel replaces all", {{{0, 0, 1, 3, 0}, true}, {{0, 0, 1, 3, 2}, true}}, {{0, 0, 1, 3, 2}}},
        {"all replaces channels",
         {{{0, 0, 1, 3, 2}, true}, {{0, 0, 1, 3, 5}, true}, {{0, 0, 1, 3, 0}, true}},
         {{0, 0, 1, 3, 0}}},
        {"two channels", {{{0, 0, 1, 3, 5}, true}, {{0, 0, 1, 3, 2}, true}}, {{0, 0, 1, 3, 2}, {0, 0, 1, 3, 5}}},
        {"sorted by fields", {{{1, 7, 0, 0, 0}, true}, {{0, 0, 1, 7, 0}, true}}, {{0, 0, 1, 7, 0}, {1, 7, 0, 0, 0}}},
        {"negative", {{{0, -1, 1, 3, 0}, false}, {{0, 0, 1, 3, -2}, false}}, {}},
    };
    for (const Case& c : cases) {
        CMIDIRoutingTable table;
        for (const Step& step : c.steps)
            EXPECT_EQ(table.AddConnection(step.add), step.answer) << c.name;
        EXPECT_EQ(Listed(table), c.expected) << c.name;
    }
}

TEST(MIDIRoutingTableTest, RemoveConnectionMatchesPatterns)
{
    CMIDIRoutingTable table;
    for (const Connection& c : {Connection{0, 0, 1, 5, 0}, Connection{0, 2, 1, 5, 3}, Connection{0, 2, 1, 5, 4},
                                Connection{0, 0, 1, 6, 0}, Connection{1, 5, 0, 1, 0}})
        table.AddConnection(c);
    // The narrow pattern is tried on a copy, so the wider ones below still start from the five
    // connections.
    CMIDIRoutingTable copy(table);
    // Channel 0 in a pattern matches whatever channel the entry has, so the entries on channels 3
    // and 4 both go.
    EXPECT_TRUE(copy.RemoveConnection({0, 2, 1, 5, 0}));
    EXPECT_EQ(Listed(copy), (std::vector<std::vector<int>>{{0, 0, 1, 5, 0}, {0, 0, 1, 6, 0}, {1, 5, 0, 1, 0}}));
    // A field of -1 matches any value, so this removes everything that leads to destination 1, 5.
    // The entry with 1, 5 as its source stays. Repeating the pattern finds nothing and answers
    // false.
    EXPECT_TRUE(table.RemoveConnection({-1, -1, 1, 5, 0}));
    EXPECT_EQ(Listed(table), (std::vector<std::vector<int>>{{0, 0, 1, 6, 0}, {1, 5, 0, 1, 0}}));
    EXPECT_FALSE(table.RemoveConnection({-1, -1, 1, 5, 0}));
    EXPECT_TRUE(table.RemoveConnection({-1, -1, -1, -1, 0}));
    EXPECT_EQ(table.GetCount(), 0);
}

TEST(MIDIRoutingTableTest, StoredFormRoundTripsAndCountsAreBounded)
{
    CMIDIRoutingTable table;
    table.AddConnection({0, 0, 1, 3, 0});
    table.AddConnection({1, 3, 0, 2, 10});
    const std::string xml = XmlOf(table);
    EXPECT_EQ(xml, "<Value><connections cCount=\"2\">"
                   "<c0 sourceType=\"0\" sourceIndex=\"0\" destinationType=\"1\" destinationIndex=\"3\" channel=\"0\"/>"
                   "<c1 sourceType=\"1\" sourceIndex=\"3\" destinationType=\"0\" destinationIndex=\"2\" channel=\"10\"/>"
                   "</connections></Value>");
    CMIDIRoutingTable read;
    // The table starts with five other connections, so the read passes only if it replaces the
    // content and does not add to it.
    for (int i = 0; i < 5; ++i)
        read.AddConnection({0, 0, 1, 10 + i, 0});
    EXPECT_TRUE(ReadXml(read, xml));
    EXPECT_TRUE(read.IsEqual(table));
    // Unsorted stored lists come back sorted.
    EXPECT_TRUE(ReadXml(read, "<Value><connections cCount=\"2\">"
                              "<c0 sourceType=\"1\" sourceIndex=\"3\" destinationType=\"0\" destinationIndex=\"2\" channel=\"10\"/>"
                              "<c1 sourceType=\"0\" sourceIndex=\"0\" destinationType=\"1\" destinationIndex=\"3\" channel=\"0\"/>"
                              "</connections></Value>"));
    EXPECT_TRUE(read.IsEqual(table));
    // A negative or too large count must be refused before the table is touched; it still holds
    // the two connections from the last good read.
    for (const char* count : {"-1", "4097", "2000000000"}) {
        EXPECT_FALSE(ReadXml(read, std::string("<Value><connections cCount=\"") + count + "\"/></Value>")) << count;
        EXPECT_TRUE(read.IsEqual(table)) << count;
    }
    // Zero is a valid count and empties the table, unlike the refused counts above.
    EXPECT_TRUE(ReadXml(read, "<Value><connections cCount=\"0\"/></Value>"));
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_FALSE(read.IsEqual(table));
}

TEST(ParamsMappingTableTest, RowsCountAndEquality)
{
    CParamsMappingTable table(3);
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_TRUE(table[2].IsUnmapped());
    // A row counts as mapped only when both of its indices are set, so the first two rows, with
    // one index each, are still unmapped.
    table[0] = {3, -1};
    table[1] = {-1, 7};
    table[2] = {4, 1};
    EXPECT_TRUE(table[0].IsUnmapped());
    EXPECT_TRUE(table[1].IsUnmapped());
    EXPECT_FALSE(table[2].IsUnmapped());
    CParamsMappingTable shorter(table);
    shorter.SetCount(2);
    EXPECT_FALSE(shorter.IsEqual(table));
    // Shrinking to two rows dropped the row {4, 1}. Growing again must give new unmapped rows, not
    // bring the old content back.
    shorter.SetCount(5);
    EXPECT_EQ(shorter[1].paramIndex, 7);
    EXPECT_TRUE(shorter[2].IsUnmapped());
    table[2].Reset();
    EXPECT_TRUE(table[2].IsUnmapped());
    EXPECT_EQ(CParamsMappingTable().GetCount(), 0);
}

TEST(ParamsMappingTableTest, StoredFormRoundTripsAndCountsAreBounded)
{
    CParamsMappingTable table(2);
    table[0] = {4, 9};
    const std::string xml = XmlOf(table);
    // An unmapped row is stored too, with -1 in both fields, so the rows after it keep their
    // positions.
    EXPECT_EQ(xml, "<Value><map mCount=\"2\"><m0 pluginPropIndex=\"4\" paramIndex=\"9\"/>"
                   "<m1 pluginPropIndex=\"-1\" paramIndex=\"-1\"/></map></Value>");
    // Five rows at the start show that the stored count also shrinks a larger table.
    CParamsMappingTable read(5);
    EXPECT_TRUE(ReadXml(read, xml));
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_TRUE(read.IsEqual(table));
    for (const char* count : {"-3", "4097"}) {
        EXPECT_FALSE(ReadXml(read, std::string("<Value><map mCount=\"") + count + "\"/></Value>")) << count;
        EXPECT_EQ(read.GetCount(), 2) << count;
    }
    // In a stream that is not incremental, a map without its count is a failed read, not an empty
    // table.
    EXPECT_FALSE(ReadXml(read, "<Value><map/></Value>"));
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_TRUE(ReadXml(read, "<Value><map mCount=\"0\"/></Value>"));
    EXPECT_EQ(read.GetCount(), 0);
}

// An incremental stream may leave a table out, but a count out of bounds in
// it is still a failed read, and the table stays as it was.
TEST(StoredTablesTest, IncrementalStreamsStillRefuseCountsOutOfBounds)
{
    struct Incremental : Vexlo::Serialization::CMemDataObject
    {
        bool IsIncremental() const override { return true; }
    };
    // Writes a count and no rows, which is enough to test the bounds. The name is a parameter
    // because the tables use different ones, mCount and cCount.
    struct List : Vexlo::Serialization::ISerialize
    {
        List(const char* name, int32_t value) : countName(name), count(value) {}
        // Holds only the pointer, so the name must outlive the object; the string literals used
        // below do.
        const char* countName;
        int32_t count;
        bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override
        {
            return stream.WriteInt(countName, count);
        }
    };
    CParamsMappingTable mapping(2);
    CMIDIRoutingTable routing;
    routing.AddConnection({0, 0, 1, 3, 0});
    for (int32_t count : {-1, 4097}) {
        // A new stream for each count, so nothing written for -1 is left when 4097 is tried. Each
        // table reads its own object from it and must keep its rows.
        Incremental refused;
        refused.WriteObject("map", List("mCount", count));
        refused.WriteObject("connections", List("cCount", count));
        EXPECT_FALSE(mapping.DeSerialize(refused)) << count;
        EXPECT_EQ(mapping.GetCount(), 2) << count;
        EXPECT_FALSE(routing.DeSerialize(refused)) << count;
        EXPECT_EQ(routing.GetCount(), 1) << count;
    }
    // With both tables left out, the reads succeed and change nothing: two rows and one connection
    // remain.
    Incremental without;
    EXPECT_TRUE(mapping.DeSerialize(without));
    EXPECT_TRUE(routing.DeSerialize(without));
    EXPECT_EQ(mapping.GetCount(), 2);
    EXPECT_EQ(routing.GetCount(), 1);
}

} // namespace

/*
 * Checks how channel lists and bus lists are built, copied and merged, and how a configuration is
 * picked for a requested channel count. Bus lists are flattened to strings, so that one comparison
 * covers names, offsets, widths and order together. The later tests fill a description with a
 * table of configurations, through its constructor or by hand, and look at what it derives from
 * them: its own channel counts, its own bus lists and the index of the best match, where -1 means
 * that none fits.
 */
#include "Vexlo/Audio/DSP/IOConfiguration.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vexlo::Audio::DSP;

namespace {

// A bus named Aux on channels 2 and 3 becomes "Aux:2+2": name, first channel, then width. An empty
// list gives an empty vector.
std::vector<std::string> BusLayout(const Vexlo::Containers::IConstVector<IBusInfo>& buses) {
  std::vector<std::string> out;
  for (int i = 0; i < buses.GetCount(); ++i) {
    const IBusInfo& b = buses.GetItem(i);
    out.push_back(std::string(b.GetName()) + ":" + std::to_string(b.GetFirstChannel()) + "+" +
                  std::to_string(b.GetChannelCount()));
  }
  return out;
}

TEST(IOConfigurationTest, ChannelsGetDefaultNamesAndOneBusPerDirection) {
  CIOConfiguration c(2, 0, "Main");
  EXPECT_STREQ(c.GetName(), "Main");
  ASSERT_EQ(c.GetInputs().GetCount(), 2);
  EXPECT_STREQ(c.GetInputs().GetItem(1).GetName(), "In");
  EXPECT_EQ(BusLayout(c.GetInputBuses()), (std::vector<std::string>{"Input:0+2"}));
  EXPECT_EQ(c.GetOutputBuses().GetCount(), 0);
  EXPECT_EQ(GetOutputBusesCount(c), 0);

  const CInputInfo named[] = {CInputInfo("L", "left"), CInputInfo("R")};
  CIOConfiguration n(2, 1, nullptr, named);
  EXPECT_STREQ(n.GetName(), "");
  EXPECT_STREQ(n.GetInputs().GetItem(0).GetDescription(), "left");
  EXPECT_STREQ(n.GetInputs().GetItem(1).GetName(), "R");
  EXPECT_STREQ(n.GetOutputs().GetItem(0).GetName(), "Out");
  EXPECT_EQ(BusLayout(n.GetOutputBuses()), (std::vector<std::string>{"Output:0+1"}));
}

TEST(IOConfigurationTest, ExplicitBusesFollowEachOtherAndCopiesKeepThem) {
  // The first channels 7 and 9 are not kept. Buses are laid end to end, so Main starts at 0 and
  // Aux at 0 + 2 = 2.
  const CBusInfo given[] = {CBusInfo("Main", 7, 2), CBusInfo("Aux", 9, 2)};
  CIOConfiguration c(4, 2, "Edition", nullptr, nullptr, 2, 0, given);
  EXPECT_EQ(BusLayout(c.GetInputBuses()), (std::vector<std::string>{"Main:0+2", "Aux:2+2"}));
  EXPECT_EQ(BusLayout(c.GetOutputBuses()), (std::vector<std::string>{"Output:0+2"}));

  CIOConfiguration copy(c);
  EXPECT_STREQ(copy.GetName(), "Edition");
  EXPECT_EQ(BusLayout(copy.GetInputBuses()), BusLayout(c.GetInputBuses()));
  // Starts larger than the source, so channels left over from the 8 x 8 layout would show in the
  // counts below.
  CIOConfiguration assigned(8, 8, "Other");
  assigned = c;
  EXPECT_EQ(assigned.GetInputs().GetCount(), 4);
  EXPECT_EQ(BusLayout(assigned.GetOutputBuses()), (std::vector<std::string>{"Output:0+2"}));

  CIOConfiguration noInputs(0, 2, "x");
  EXPECT_EQ(GetInputBusesCount(noInputs), 0);
  CIOConfiguration listless;
  // Four inputs set by hand bring no bus list with them, yet they count as one bus; no inputs at
  // all count as none.
  listless.GetInputsCollection().GetVector().SetSize(4);
  EXPECT_EQ(GetInputBusesCount(listless), 1);
}

TEST(IOConfigurationTest, ProcessInfoTablesTakeTheLargestCounts) {
  const CIOConfiguration table[] = {CIOConfiguration(1, 2, "a"), CIOConfiguration(2, 2, "b"),
                                    CIOConfiguration(8, 16, "c")};
  CProcessInfo pi(3, table, 2);
  EXPECT_STREQ(pi.GetName(), "Main");
  EXPECT_EQ(pi.GetInputs().GetCount(), 8);
  EXPECT_EQ(pi.GetOutputs().GetCount(), 16);
  EXPECT_EQ(pi.GetInputBuses().GetCount(), 0);
  EXPECT_EQ(pi.GetDefaultConfigurationIndex(), 2);
  EXPECT_STREQ(pi.GetConfigurations().GetItem(1).GetName(), "b");
  // The description's own list is empty, so this 1 comes from the configurations' default buses.
  EXPECT_EQ(GetMaxInputBusesCount(pi), 1);

  CProcessInfo single(2, 2);
  EXPECT_EQ(single.GetDefaultConfigurationIndex(), -1);
  EXPECT_EQ(BusLayout(single.GetInputBuses()), (std::vector<std::string>{"Input:0+2"}));
  CProcessInfo copy(pi);
  EXPECT_EQ(copy.GetConfigurations().GetCount(), 3);
  EXPECT_EQ(copy.GetOutputs().GetCount(), 16);

  // Configurations without bus lists: only the description's own list counts.
  CProcessInfo bare;
  bare.GetConfigurationsCollection().GetVector().SetSize(2);
  bare.GetConfigurationsCollection().GetVector()[1].GetInputsCollection().GetVector().SetSize(3);
  EXPECT_EQ(GetMaxInputBusesCount(bare), 0);
  bare.UpdateMaxChannels();
  EXPECT_EQ(bare.GetInputs().GetCount(), 3);
}

TEST(IOConfigurationTest, FindIOConfigurationChoosesTheClosestCover) {
  const CIOConfiguration table[] = {CIOConfiguration(2, 2, "a"), CIOConfiguration(4, 4, "b"),
                                    CIOConfiguration(2, 8, "c")};
  CProcessInfo pi(3, table, 0);
  // A configuration covers a request if it has enough channels in both directions, and the one
  // with the least to spare wins. For 2 x 4, "b" has 2 inputs too many and "c" 4 outputs, so index
  // 1 is expected; for 1 x 5 only "c" has enough outputs. A request of -1 stands for the
  // description's own count, 4 inputs or 8 outputs.
  struct Case {
    int inputs, outputs, expected;
  } cases[] = {
      {2, 2, 0}, {3, 3, 1}, {2, 4, 1}, {16, 16, -1}, {0, 0, 0}, {1, 5, 2},
      {-1, -1, -1},  // the description's own 4 x 8: nothing covers it
      {-1, 4, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindIOConfiguration(pi, c.inputs, c.outputs, 0, 0), c.expected)
        << c.inputs << " x " << c.outputs;
  EXPECT_EQ(FindIOConfiguration(CProcessInfo(), 2, 2, 0, 0), -1);

  // A description filled by hand, its own channels never updated: covering
  // configurations are still found.
  CProcessInfo filled;
  filled.GetConfigurationsCollection().GetVector().SetSize(1);
  filled.GetConfigurationsCollection().GetVector()[0] = CIOConfiguration(8, 8, "wide");
  EXPECT_EQ(FindIOConfiguration(filled, 2, 2, 0, 0), 0);
}

TEST(IOConfigurationTest, FindIOConfigurationPrefersBusCountsNotShortOfTheRequest) {
  // The channels stay 2 x 2 whatever the bus count, so five buses of one channel reach past the
  // two outputs; only the number of buses matters here.
  auto withOutputBuses = [](int buses) {
    std::vector<CBusInfo> list(buses, CBusInfo("b", 0, 1));
    return CIOConfiguration(2, 2, "x", nullptr, nullptr, 0, buses, nullptr, list.data());
  };
  struct Case {
    std::vector<int> outputBuses;
    int requested, expected;
  } cases[] = {
      {{5, 1}, 2, 0},  // 1 bus is closer but short: the 5-bus one stays
      {{1, 3}, 2, 0},  // a short best stays unless the other is strictly closer
      {{1, 2}, 2, 1},
      {{3, 2}, 2, 1},  // exact bus count at equal distance
      {{4, 3}, 2, 1},  // closer, both above
      {{2, 3}, 0, 0},  // buses left free: first wins
  };
  for (const Case& c : cases) {
    CProcessInfo pi;
    auto& configurations = pi.GetConfigurationsCollection().GetVector();
    configurations.SetSize(static_cast<int>(c.outputBuses.size()));
    for (size_t i = 0; i < c.outputBuses.size(); ++i)
      configurations[static_cast<int>(i)] = withOutputBuses(c.outputBuses[i]);
    pi.UpdateMaxChannels();
    // 1 x 1 requested: every configuration has the same channel distance.
    EXPECT_EQ(FindIOConfiguration(pi, 1, 1, 0, c.requested), c.expected)
        << c.outputBuses[0] << "," << c.outputBuses[1] << " asked " << c.requested;
  }
}

TEST(IOConfigurationTest, SelectBusLayoutsCopiesTheRichestList) {
  const CBusInfo two[] = {CBusInfo("Main", 0, 2), CBusInfo("Side", 0, 2)};
  const CBusInfo twoWide[] = {CBusInfo("Main", 0, 2), CBusInfo("Wide", 0, 4)};
  {
    const CIOConfiguration table[] = {CIOConfiguration(2, 2, "one"),
                                      CIOConfiguration(4, 2, "two", nullptr, nullptr, 2, 0, two)};
    CProcessInfo pi(2, table, 0);
    // The second configuration has two input buses against one, so its list becomes the
    // description's own. The outputs tie with one default bus each.
    pi.SelectBusLayouts();
    EXPECT_EQ(BusLayout(pi.GetInputBuses()), (std::vector<std::string>{"Main:0+2", "Side:2+2"}));
    EXPECT_EQ(BusLayout(pi.GetOutputBuses()), (std::vector<std::string>{"Output:0+2"}));
    EXPECT_EQ(GetMaxInputBusesCount(pi), 2);
  }
  {
    const CIOConfiguration table[] = {
        CIOConfiguration(4, 0, "four", nullptr, nullptr, 2, 0, two),
        CIOConfiguration(6, 0, "six", nullptr, nullptr, 2, 0, twoWide),
        CIOConfiguration(6, 0, "later", nullptr, nullptr, 2, 0, two)};
    // All three have two input buses, so the channels decide: "six" beats "four", and "later" with
    // the same 6 inputs does not displace it.
    CProcessInfo pi(3, table, 0);
    pi.SelectBusLayouts();
    EXPECT_EQ(BusLayout(pi.GetInputBuses()), (std::vector<std::string>{"Main:0+2", "Wide:2+4"}));
    EXPECT_EQ(pi.GetOutputBuses().GetCount(), 0);  // no winner: unchanged
  }
}

}  // namespace

/*
 * Holds the channel and bus layouts a processor supports and picks the one that best covers a
 * requested layout. A CProcessInfo built from a table derives its own channel counts from it
 * through UpdateMaxChannels. Code that fills the table through GetConfigurationsCollection has to
 * call UpdateMaxChannels and SelectBusLayouts afterwards, since neither follows later changes to
 * the table. The free functions see the description through IProcessInfo alone and change nothing
 * in it.
 */
#include "Vexlo/Audio/DSP/ProcessInfo.h"

#include <algorithm>
#include <cstdlib>

namespace Vexlo::Audio::DSP {

namespace {

// The configuration with the most buses in one direction, more channels
// breaking ties; -1 when every configuration lacks both.
template <class BusesOf, class ChannelsOf>
int RichestBusLayout(const Containers::IConstVector<IIOConfiguration>& configurations,
                     BusesOf buses, ChannelsOf channels) {
  int winner = -1;
  int winnerBuses = 0;
  int winnerChannels = 0;
  for (int i = 0; i < configurations.GetCount(); ++i) {
    const IIOConfiguration& configuration = configurations.GetItem(i);
    const int b = buses(configuration).GetCount();
    const int c = channels(configuration).GetCount();
    if (b == 0 && c == 0) continue;
    // Strict comparisons keep the earlier configuration on a full tie: with buses/channels of 1/8,
    // 2/2, 2/6 and 2/6 the winner moves from index 0 to 1 to 2 and stays there.
    if (winner < 0 || b > winnerBuses || (b == winnerBuses && c > winnerChannels)) {
      winner = i;
      winnerBuses = b;
      winnerChannels = c;
    }
  }
  return winner;
}

// Sizing the list first drops what a longer old list held; each entry is then filled through the
// IBusInfo interface, whatever class the source holds.
void CopyBuses(CIOConfiguration::Buses& to, const Containers::IConstVector<IBusInfo>& from) {
  to.GetVector().SetSize(from.GetCount());
  for (int i = 0; i < from.GetCount(); ++i) to.GetVector()[i].SetFrom(from.GetItem(i));
}

}  // namespace

CProcessInfo::CProcessInfo() = default;

CProcessInfo::CProcessInfo(int inputs, int outputs, const CInputInfo* inputInfos,
                           const COutputInfo* outputInfos)
    : CIOConfiguration(inputs, outputs, "Main", inputInfos, outputInfos) {}

// A null table or a count of 0 or less leaves the table empty, and UpdateMaxChannels then sizes
// both channel lists to 0.
CProcessInfo::CProcessInfo(int count, const CIOConfiguration* configurations, int defaultIndex)
    : CIOConfiguration(0, 0, "Main"), defaultConfigurationIndex_(defaultIndex) {
  if (configurations && count > 0) {
    configurations_.GetVector().SetSize(count);
    for (int i = 0; i < count; ++i) configurations_.GetVector()[i].Assign(configurations[i]);
  }
  UpdateMaxChannels();
}

// The most derived class constructs the virtual bases, so they are named here, though they take
// nothing from other; the layout comes across with CIOConfiguration.
CProcessInfo::CProcessInfo(const CProcessInfo& other)
    : IConstObjectInfo(),
      IObjectInfo(),
      IIOConfiguration(),
      IProcessInfo(),
      CIOConfiguration(other),
      configurations_(),
      defaultConfigurationIndex_(other.defaultConfigurationIndex_) {
  configurations_.GetVector() = other.configurations_.GetVector();
}

CProcessInfo& CProcessInfo::operator=(const CProcessInfo& other) {
  if (&other == this) return *this;
  CIOConfiguration::operator=(other);
  configurations_.GetVector() = other.configurations_.GetVector();
  defaultConfigurationIndex_ = other.defaultConfigurationIndex_;
  return *this;
}

// The two maxima are independent, so the result need not match an entry of the table:
// configurations of 1 in/8 out and 6 in/2 out give 6 in/8 out.
void CProcessInfo::UpdateMaxChannels() {
  int inputs = 0;
  int outputs = 0;
  for (int i = 0; i < configurations_.GetCount(); ++i) {
    const IIOConfiguration& configuration = configurations_.GetItem(i);
    inputs = std::max(inputs, configuration.GetInputs().GetCount());
    outputs = std::max(outputs, configuration.GetOutputs().GetCount());
  }
  GetInputsCollection().GetVector().SetSize(inputs);
  GetOutputsCollection().GetVector().SetSize(outputs);
}

// Each direction picks its own winner, so the two bus lists may come from different
// configurations. A direction without a winner keeps the list it had.
void CProcessInfo::SelectBusLayouts() {
  const int input = RichestBusLayout(
      configurations_, [](const IIOConfiguration& c) -> auto& { return c.GetInputBuses(); },
      [](const IIOConfiguration& c) -> auto& { return c.GetInputs(); });
  const int output = RichestBusLayout(
      configurations_, [](const IIOConfiguration& c) -> auto& { return c.GetOutputBuses(); },
      [](const IIOConfiguration& c) -> auto& { return c.GetOutputs(); });
  if (input >= 0)
    CopyBuses(GetInputBusesCollection(), configurations_.GetItem(input).GetInputBuses());
  if (output >= 0)
    CopyBuses(GetOutputBusesCollection(), configurations_.GetItem(output).GetOutputBuses());
}

int GetMaxInputBusesCount(const IProcessInfo& processInfo) {
  // Starting from the description's own list makes the result valid for an empty table as well.
  int count = processInfo.GetInputBuses().GetCount();
  const auto& configurations = processInfo.GetConfigurations();
  for (int i = 0; i < configurations.GetCount(); ++i)
    count = std::max(count, configurations.GetItem(i).GetInputBuses().GetCount());
  return count;
}

int GetMaxOutputBusesCount(const IProcessInfo& processInfo) {
  int count = processInfo.GetOutputBuses().GetCount();
  const auto& configurations = processInfo.GetConfigurations();
  for (int i = 0; i < configurations.GetCount(); ++i)
    count = std::max(count, configurations.GetItem(i).GetOutputBuses().GetCount());
  return count;
}

// One pass over the table: an exact match returns at once, whatever was best before it, and
// otherwise the best covering configuration so far is kept with its distances. For a request of 2
// in/2 out, 2/4 has distance 2 and beats 4/4 with distance 4, while 1/2 is skipped.
int FindIOConfiguration(const IProcessInfo& processInfo, int inputs, int outputs,
                        int inputBuses, int outputBuses) {
  if (inputs < 0) inputs = processInfo.GetInputs().GetCount();
  if (outputs < 0) outputs = processInfo.GetOutputs().GetCount();
  const auto& configurations = processInfo.GetConfigurations();

  // The first covering configuration always becomes the best: seeding the
  // comparison with the description's own counts would reject covering
  // configurations larger than those counts (descriptions that a hosting
  // adapter filled without updating its own channels).
  int best = -1;
  int bestDistance = 0;
  int bestInputBusDifference = 0;
  int bestOutputBusDifference = 0;
  for (int i = 0; i < configurations.GetCount(); ++i) {
    const IIOConfiguration& configuration = configurations.GetItem(i);
    const int ci = configuration.GetInputs().GetCount();
    const int co = configuration.GetOutputs().GetCount();
    // Positive means spare buses, negative too few. A direction left free counts as 0, so it
    // spoils neither the exact match nor a tie.
    const int inputBusDifference =
        inputBuses == 0 ? 0 : GetInputBusesCount(configuration) - inputBuses;
    const int outputBusDifference =
        outputBuses == 0 ? 0 : GetOutputBusesCount(configuration) - outputBuses;
    if (ci == inputs && co == outputs && inputBusDifference == 0 && outputBusDifference == 0)
      return i;
    if (ci < inputs || co < outputs) continue;
    const int distance = (ci - inputs) + (co - outputs);
    bool wins = best < 0 || distance < bestDistance;
    if (!wins && distance == bestDistance) {
      // Buses only decide between equal channel distances. With 2 input buses asked for and a best
      // that has 4, a tied configuration with 3 wins (1 < 2), but one with 1 does not, although it
      // is as close as 3, because it falls short where the best does not.
      const bool shortOfBuses = (inputBusDifference < 0 && bestInputBusDifference >= 0) ||
                                (outputBusDifference < 0 && bestOutputBusDifference >= 0);
      wins = !shortOfBuses && std::abs(inputBusDifference) + std::abs(outputBusDifference) <
                                  std::abs(bestInputBusDifference) +
                                      std::abs(bestOutputBusDifference);
    }
    if (wins) {
      best = i;
      bestDistance = distance;
      bestInputBusDifference = inputBusDifference;
      bestOutputBusDifference = outputBusDifference;
    }
  }
  return best;
}

}  // namespace Vexlo::Audio::DSP

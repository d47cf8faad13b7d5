/*
 * Keeps a list of MIDI connections, edits it and stores it in a data stream. Adding and loading
 * change the vector and then sort it, and IsEqual counts on that order when it compares two tables
 * position by position. Serialize and DeSerialize hand the vector to a small writer or reader
 * object, which deals with a count and then one object per connection. The reader works on the
 * table's own vector, so a read that fails part way can leave changed entries behind.
 */
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "Vexlo/Audio/PluginHost/StoredTableLimits.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/VectorSerializer.h"

namespace Vexlo::Audio::PluginHost {

namespace {

constexpr const char* kItemName = "c";

using Connection = CMIDIRoutingTable::MIDIConnection;

class CConnectionsWriter : public Serialization::ISerialize {
 public:
  explicit CConnectionsWriter(const std::vector<Connection>& connections) : connections_(connections) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    stream.WriteInt(Serialization::CListValueName(kItemName, "Count").Get(),
                    static_cast<int32_t>(connections_.size()));
    for (size_t i = 0; i < connections_.size(); ++i)
      stream.WriteObject(Serialization::CListValueName(kItemName, static_cast<int>(i)).Get(), connections_[i]);
    return true;
  }

 private:
  const std::vector<Connection>& connections_;
};

}  // namespace

class CConnectionsReader : public Serialization::IDeSerialize {
 public:
  explicit CConnectionsReader(std::vector<Connection>& connections) : connections_(connections) {}

  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    const bool incremental = stream.IsIncremental();
    // Starts at the held size, so an incremental stream without a count updates the entries
    // already there and neither adds nor drops one.
    int32_t count = static_cast<int32_t>(connections_.size());
    const bool haveCount = stream.ReadInt(Serialization::CListValueName(kItemName, "Count").Get(), count);
    // Tested before the list is touched, so a refused count leaves the old connections in place.
    if (haveCount && (count < 0 || count > kMaxStoredTableCount)) {
      refused_ = true;
      return false;
    }
    if (!haveCount && !incremental) return false;
    bool allRead = true;
    int i = 0;
    // Held entries are overwritten in place. ReadObject stands left of && so that later items are
    // still read after one has failed.
    for (; i < count && i < static_cast<int>(connections_.size()); ++i)
      allRead = stream.ReadObject(Serialization::CListValueName(kItemName, i).Get(), connections_[i]) && allRead;
    for (; i < count; ++i) {
      Connection added;
      allRead = stream.ReadObject(Serialization::CListValueName(kItemName, i).Get(), added) && allRead;
      // A full stream stops adding at the first failed item: with an empty list, a count of 3 and
      // a failing "c1", c0 is kept while c1 and c2 are dropped.
      if ((allRead && haveCount) || incremental) connections_.push_back(added);
    }
    if (static_cast<int>(connections_.size()) > count) connections_.resize(static_cast<size_t>(count));
    return haveCount && allRead;
  }

  // A count out of bounds fails the read even where an incremental stream
  // would excuse a missing list.
  bool Refused() const { return refused_; }

 private:
  std::vector<Connection>& connections_;
  bool refused_ = false;
};

// Erasing and sorting shift entries through this operator, so a field added to the class must be
// copied here too.
Connection& Connection::operator=(const MIDIConnection& other) {
  sourceType = other.sourceType;
  sourceIndex = other.sourceIndex;
  destinationType = other.destinationType;
  destinationIndex = other.destinationIndex;
  channel = other.channel;
  return *this;
}

bool Connection::Serialize(Serialization::IWriteDataStream& stream) const {
  stream.WriteInt("sourceType", sourceType);
  stream.WriteInt("sourceIndex", sourceIndex);
  stream.WriteInt("destinationType", destinationType);
  stream.WriteInt("destinationIndex", destinationIndex);
  stream.WriteInt("channel", channel);
  return true;
}

bool Connection::DeSerialize(const Serialization::IReadDataStream& stream) {
  bool complete = stream.ReadInt("sourceType", sourceType);
  complete = stream.ReadInt("sourceIndex", sourceIndex) && complete;
  complete = stream.ReadInt("destinationType", destinationType) && complete;
  complete = stream.ReadInt("destinationIndex", destinationIndex) && complete;
  complete = stream.ReadInt("channel", channel) && complete;
  return complete || stream.IsIncremental();
}

bool Connection::JoinsSameEndpoints(const MIDIConnection& other) const {
  return sourceType == other.sourceType && sourceIndex == other.sourceIndex &&
         destinationType == other.destinationType && destinationIndex == other.destinationIndex;
}

bool Connection::IsIdentical(const MIDIConnection& other) const {
  return JoinsSameEndpoints(other) && channel == other.channel;
}

// The channel is compared last, so connections with the same endpoints stand together: channels 5,
// 0 and 3 sort as 0, 3, 5.
bool Connection::operator<(const MIDIConnection& other) const {
  return std::tie(sourceType, sourceIndex, destinationType, destinationIndex, channel) <
         std::tie(other.sourceType, other.sourceIndex, other.destinationType, other.destinationIndex, other.channel);
}

CMIDIRoutingTable::CMIDIRoutingTable(const CMIDIRoutingTable& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), connections_(other.connections_) {}

bool CMIDIRoutingTable::AddConnection(const MIDIConnection& connection) {
  const MIDIConnection& c = connection;
  if (c.sourceType < 0 || c.sourceIndex < 0 || c.destinationType < 0 || c.destinationIndex < 0 || c.channel < 0)
    return false;
  // A reference into this same list matches itself and returns here, before an erase could leave
  // it dangling.
  for (const MIDIConnection& listed : connections_)
    if (listed.IsIdentical(c)) return false;
  // Adding keeps either channel 0 or single channels for a pair of endpoints. With 3 and 5 listed,
  // adding 0 leaves just 0; adding 7 after that leaves just 7.
  if (c.channel != 0) {
    const auto allChannels = std::find_if(connections_.begin(), connections_.end(), [&](const MIDIConnection& listed) {
      return listed.JoinsSameEndpoints(c) && listed.channel == 0;
    });
    if (allChannels != connections_.end()) connections_.erase(allChannels);
  } else {
    std::erase_if(connections_, [&](const MIDIConnection& listed) { return listed.JoinsSameEndpoints(c); });
  }
  connections_.push_back(c);
  Sort();
  return true;
}

// The pattern (-1, -1, 1, 4, 0) clears all that arrives at destination 1, 4. A pattern with
// channel 3 does not touch an all-channels connection, whose stored 0 differs from 3. Erasing
// keeps the order, so no sort follows.
bool CMIDIRoutingTable::RemoveConnection(const MIDIConnection& pattern) {
  auto field = [](int32_t wanted, int32_t value) { return wanted == -1 || wanted == value; };
  const size_t removed = std::erase_if(connections_, [&](const MIDIConnection& listed) {
    return field(pattern.sourceType, listed.sourceType) && field(pattern.sourceIndex, listed.sourceIndex) &&
           field(pattern.destinationType, listed.destinationType) &&
           field(pattern.destinationIndex, listed.destinationIndex) &&
           (pattern.channel == 0 || pattern.channel == listed.channel);
  });
  return removed > 0;
}

void* CMIDIRoutingTable::GetMember(const char* key) {
  return key != nullptr && std::strcmp(key, kClassId) == 0 ? this : nullptr;
}

const void* CMIDIRoutingTable::GetMember(const char* key) const {
  return const_cast<CMIDIRoutingTable*>(this)->GetMember(key);
}

// An object that does not answer to the class id gives null here and compares unequal.
bool CMIDIRoutingTable::IsEqual(const IDynamicPropertyValue& other) const {
  const auto* table = static_cast<const CMIDIRoutingTable*>(other.GetMember(kClassId));
  if (table == nullptr || table->connections_.size() != connections_.size()) return false;
  for (size_t i = 0; i < connections_.size(); ++i)
    if (!connections_[i].IsIdentical(table->connections_[i])) return false;
  return true;
}

bool CMIDIRoutingTable::Serialize(Serialization::IWriteDataStream& stream) const {
  stream.WriteObject("connections", CConnectionsWriter(connections_));
  return true;
}

// Sorts even after a failed read, as entries may already have been overwritten. The reader answers
// false when an incremental stream has no count; that becomes success here unless the count was
// refused.
bool CMIDIRoutingTable::DeSerialize(const Serialization::IReadDataStream& stream) {
  CConnectionsReader reader(connections_);
  const bool read = stream.ReadObject("connections", reader);
  Sort();
  return read || (stream.IsIncremental() && !reader.Refused());
}

void CMIDIRoutingTable::Sort() { std::stable_sort(connections_.begin(), connections_.end()); }

}  // namespace Vexlo::Audio::PluginHost

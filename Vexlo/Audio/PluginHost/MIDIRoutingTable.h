#pragma once
// The MIDI connections between the slot grid's MIDI buses and its slots, as
// endpoint pairs with a channel (0 = all channels). The list stays sorted by
// its five fields, so equal tables list their connections alike.
//
// A table handed to the grid is never changed: an editor changes a copy.

#include <cstdint>
#include <vector>

#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace Vexlo::Audio::PluginHost {

class CMIDIRoutingTable : public virtual DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* kClassId = "{8AEA2701-2745-4DF5-A676-A38410DC2723}";

  class MIDIConnection : public virtual Serialization::ISerializable {
   public:
    MIDIConnection() = default;
    MIDIConnection(int32_t sourceType, int32_t sourceIndex, int32_t destinationType, int32_t destinationIndex,
                   int32_t channel)
        : sourceType(sourceType), sourceIndex(sourceIndex), destinationType(destinationType),
          destinationIndex(destinationIndex), channel(channel) {}
    MIDIConnection(const MIDIConnection& other) = default;
    MIDIConnection& operator=(const MIDIConnection& other);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    bool IsIdentical(const MIDIConnection& other) const;
    bool JoinsSameEndpoints(const MIDIConnection& other) const;
    bool operator<(const MIDIConnection& other) const;

    int32_t sourceType = -1;
    int32_t sourceIndex = -1;
    int32_t destinationType = -1;
    int32_t destinationIndex = -1;
    int32_t channel = 0;
  };

  CMIDIRoutingTable() = default;
  CMIDIRoutingTable(const CMIDIRoutingTable& other);
  CMIDIRoutingTable& operator=(const CMIDIRoutingTable&) = delete;
  ~CMIDIRoutingTable() override = default;

  // False for a negative field or a connection already listed. A channel
  // connection replaces the all-channels one of its endpoints; an
  // all-channels connection replaces every one of its endpoints.
  bool AddConnection(const MIDIConnection& connection);
  // Removes every connection the pattern matches (-1 endpoint fields and
  // channel 0 match anything); true when one was removed.
  bool RemoveConnection(const MIDIConnection& pattern);
  void CopyConnections(const CMIDIRoutingTable& other) { connections_ = other.connections_; }

  int GetCount() const { return static_cast<int>(connections_.size()); }
  const MIDIConnection& GetConnection(int index) const { return connections_[index]; }
  const std::vector<MIDIConnection>& GetConnections() const { return connections_; }

  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;
  IDynamicPropertyValue* Clone() const override { return new CMIDIRoutingTable(*this); }
  bool IsEqual(const IDynamicPropertyValue& other) const override;
  const char* GetTypeId() const override { return kClassId; }
  // "connections": "cCount", then "c0".."cN" with the five fields.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A stored count below 0 or above kMaxStoredTableCount is refused: the
  // table stays as it was and the read answers false.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

 private:
  friend class CConnectionsReader;
  void Sort();

  std::vector<MIDIConnection> connections_;
};

}  // namespace Vexlo::Audio::PluginHost

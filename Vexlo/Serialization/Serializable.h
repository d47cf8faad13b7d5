#pragma once
// Objects that persist themselves as named values on a data stream. The
// same object code serves files, state chunks, the clipboard and the undo
// history; only the stream behind it changes.

namespace Vexlo::Serialization {

class IReadDataStream;
class IWriteDataStream;

class ISerialize {
 public:
  // True when every write succeeded.
  virtual bool Serialize(IWriteDataStream& stream) const = 0;
  virtual ~ISerialize() = default;
};

class IDeSerialize {
 public:
  // True when every read succeeded, else the stream's IsIncremental().
  virtual bool DeSerialize(const IReadDataStream& stream) = 0;
  virtual ~IDeSerialize() = default;
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

// A polymorphic value: readers re-create it through the object-factory
// registry from the class identifier it reports.
class ITypeSerializable : public virtual ISerializable {
 public:
  ~ITypeSerializable() override = default;
  // The class identifier in GUID form ("{...}"), or null.
  virtual const char* GetTypeId() const = 0;
};

}  // namespace Vexlo::Serialization

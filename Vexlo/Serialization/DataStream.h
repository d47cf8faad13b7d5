#pragma once
// The read and write sides of a data stream: named values, nested objects as
// named sub-streams. Every operation reports failure through its result.
//
// Ownership of what a read hands out: texts are new char[] arrays, byte
// blocks new unsigned char[] arrays; the caller frees either with delete[].

#include <cstddef>
#include <cstdint>

namespace Vexlo::Containers {
class IConstNamedAttributes;
}

namespace Vexlo::Serialization {

class ISerialize;
class IDeSerialize;

class IReadDataStream {
 public:
  // True when the stream carries only the values that changed; readers then
  // keep their current value for every name that is missing.
  virtual bool IsIncremental() const = 0;
  // A missing name returns false and leaves the variable as it was.
  virtual bool ReadBool(const char* name, bool& value) const = 0;
  virtual bool ReadInt(const char* name, int32_t& value) const = 0;
  virtual bool ReadInt64(const char* name, int64_t& value) const = 0;
  virtual bool ReadFloat(const char* name, float& value) const = 0;
  virtual bool ReadDouble(const char* name, double& value) const = 0;
  virtual bool ReadString(const char* name, char*& text) const = 0;
  // The int form truncates the size to int.
  virtual bool ReadData(const char* name, void*& data, int& size) const = 0;
  virtual bool ReadData(const char* name, void*& data, size_t& size) const = 0;
  // False when there is no sub-stream of that name, else the object's result.
  virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
  // Null buffer: size = stored length, true. Buffer smaller than the stored
  // length: size = stored length, false. Otherwise copies, size = copied.
  virtual bool ReadDataInto(const char* name, void* buffer, size_t& size) const = 0;
  virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
  virtual ~IReadDataStream() = default;
};

class IWriteDataStream {
 public:
  // Each write replaces any earlier value of the same name.
  virtual bool WriteBool(const char* name, const bool& value) = 0;
  virtual bool WriteInt(const char* name, const int32_t& value) = 0;
  virtual bool WriteInt64(const char* name, const int64_t& value) = 0;
  virtual bool WriteFloat(const char* name, const float& value) = 0;
  virtual bool WriteDouble(const char* name, const double& value) = 0;
  virtual bool WriteString(const char* name, const char* text) = 0;
  virtual bool WriteData(const char* name, const void* data, size_t size) = 0;
  // Opens a sub-stream of that name with the same context; returns the
  // object's Serialize result (a failed object is not rolled back).
  virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
  virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
  virtual ~IWriteDataStream() = default;
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {
 public:
  // Both sides answer the same context; this only settles the name lookup.
  using IReadDataStream::GetContext;
  ~IReadWriteDataStream() override = default;
};

}  // namespace Vexlo::Serialization

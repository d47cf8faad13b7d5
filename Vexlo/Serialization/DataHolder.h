#pragma once
// One stored value that answers in any of a data stream's value kinds; a
// getter of another kind than the one stored fails.

#include <cstddef>
#include <cstdint>

namespace Vexlo::Serialization {

class ISerialize;
class IDeSerialize;

class IConstDataHolder {
 public:
  virtual bool GetBool(bool& value) const = 0;
  virtual bool GetInt(int32_t& value) const = 0;
  virtual bool GetInt64(int64_t& value) const = 0;
  virtual bool GetFloat(float& value) const = 0;
  virtual bool GetDouble(double& value) const = 0;
  // Texts and byte blocks are handed out as new[] copies the caller deletes.
  virtual bool GetString(char*& text) const = 0;
  virtual bool GetData(void*& data, int& size) const = 0;
  virtual bool GetData(void*& data, size_t& size) const = 0;
  // The object's DeSerialize result over the stored sub-stream.
  virtual bool GetObject(IDeSerialize& object) const = 0;
  virtual ~IConstDataHolder() = default;
};

class IDataHolder : public IConstDataHolder {
 public:
  virtual bool SetBool(bool value) = 0;
  virtual bool SetInt(int32_t value) = 0;
  virtual bool SetInt64(int64_t value) = 0;
  virtual bool SetFloat(float value) = 0;
  virtual bool SetDouble(double value) = 0;
  virtual bool SetString(const char* text) = 0;
  virtual bool SetData(const void* data, size_t size) = 0;
  virtual bool SetObject(const ISerialize& object) = 0;
  ~IDataHolder() override = default;
};

}  // namespace Vexlo::Serialization

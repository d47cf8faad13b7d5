/*
 * Keeps plain values and nested streams in two maps under their names. The typed read and write
 * calls all end in two private templates, which find a value only under the exact type it was
 * written with. Objects are stored recursively: WriteObject lets the object write itself into a
 * fresh child stream, and ReadObject hands that child to the object that is to be read. The stream
 * only reports and passes on whether it is incremental; what this means is up to the reader.
 */
#pragma once
// An in-memory data stream for tests, full or incremental. Nested objects
// are child streams of the same kind; a test can also build or inspect the
// stored tree directly (Child, Has, Remove).

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"

// The stream owns its children through pointers, so a reference from Child stays valid while other
// entries come and go, until that child itself is removed or written again.
class MapDataStream : public Vexlo::Serialization::IReadWriteDataStream {
 public:
  explicit MapDataStream(bool incremental = false) : incremental_(incremental) {}

  bool IsIncremental() const override { return incremental_; }
  bool ReadBool(const char* name, bool& value) const override { return Read(name, value); }
  bool ReadInt(const char* name, int32_t& value) const override { return Read(name, value); }
  bool ReadInt64(const char* name, int64_t& value) const override { return Read(name, value); }
  bool ReadFloat(const char* name, float& value) const override { return Read(name, value); }
  bool ReadDouble(const char* name, double& value) const override { return Read(name, value); }
  bool ReadString(const char* name, char*& text) const override {
    std::string value;
    if (!Read(name, value)) return false;
    // The caller receives the array and has to free it with delete[]. The extra byte holds the
    // terminating zero, and text is left alone if the name is missing.
    text = new char[value.size() + 1];
    std::memcpy(text, value.c_str(), value.size() + 1);
    return true;
  }
  // Raw data is not supported: reading and writing it both report failure.
  bool ReadData(const char*, void*&, int&) const override { return false; }
  bool ReadData(const char*, void*&, size_t&) const override { return false; }
  // False means either that no such child exists, in which case the object is not touched, or that
  // its own DeSerialize failed.
  bool ReadObject(const char* name, Vexlo::Serialization::IDeSerialize& object) const override {
    const auto found = children_.find(name);
    return found != children_.end() && object.DeSerialize(*found->second);
  }
  bool ReadDataInto(const char*, void*, size_t&) const override { return false; }
  const Vexlo::Containers::IConstNamedAttributes* GetContext() const override { return nullptr; }

  bool WriteBool(const char* name, const bool& value) override { return Write(name, value); }
  bool WriteInt(const char* name, const int32_t& value) override { return Write(name, value); }
  bool WriteInt64(const char* name, const int64_t& value) override { return Write(name, value); }
  bool WriteFloat(const char* name, const float& value) override { return Write(name, value); }
  bool WriteDouble(const char* name, const double& value) override { return Write(name, value); }
  // The text must not be null, since a std::string is made from it.
  bool WriteString(const char* name, const char* text) override { return Write(name, std::string(text)); }
  bool WriteData(const char*, const void*, size_t) override { return false; }
  bool WriteObject(const char* name, const Vexlo::Serialization::ISerialize& object) override {
    // Clears a plain value of the same name too, so that a written name exists in only one of the
    // maps.
    Remove(name);
    auto child = std::make_unique<MapDataStream>(incremental_);
    // The child is kept even when Serialize fails, and the failure is passed on to the caller.
    const bool written = object.Serialize(*child);
    children_[name] = std::move(child);
    return written;
  }

  // The nested stream of that name, created empty when missing.
  MapDataStream& Child(const std::string& name) {
    std::unique_ptr<MapDataStream>& child = children_[name];
    if (!child) child = std::make_unique<MapDataStream>(incremental_);
    return *child;
  }
  bool Has(const std::string& name) const { return values_.count(name) + children_.count(name) > 0; }
  void Remove(const std::string& name) {
    values_.erase(name);
    children_.erase(name);
  }
  // Renames a nested stream, e.g. to store content under plain "content".
  void Rename(const std::string& from, const std::string& to) {
    // The node moves without copying the child, so references to it stay valid. The old name must
    // exist, as an empty node has no key to set, and the new name must be free, as otherwise the
    // insert is refused and the child is lost.
    auto node = children_.extract(from);
    node.key() = to;
    children_.insert(std::move(node));
  }
  int ValueCount() const { return static_cast<int>(values_.size() + children_.size()); }
  template <class T>
  T Get(const std::string& name) const {
    // Throws if the name is missing or holds another type, which fails the test.
    return std::get<T>(values_.at(name));
  }

 private:
  using Value = std::variant<bool, int32_t, int64_t, float, double, std::string>;

  template <class T>
  bool Read(const char* name, T& value) const {
    const auto found = values_.find(name);
    // There is no conversion between types: a value written with WriteInt is not found by
    // ReadInt64, and the caller's variable stays as it was.
    if (found == values_.end() || !std::holds_alternative<T>(found->second)) return false;
    value = std::get<T>(found->second);
    return true;
  }
  template <class T>
  bool Write(const char* name, const T& value) {
    Remove(name);
    values_[name] = value;
    return true;
  }

  bool incremental_;
  std::map<std::string, Value> values_;
  // std::less<> lets ReadObject search with a const char* without building a string first.
  std::map<std::string, std::unique_ptr<MapDataStream>, std::less<>> children_;
};

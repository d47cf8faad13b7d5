/*
 * Each write call except WriteObject turns its value into text and passes it straight to Note,
 * which adds the name to an ordered list and files the text under that name. WriteObject first
 * lets the object write itself into a child recorder that shares the context pointer, then notes
 * the name here. A test reads the order from Names, single entries from Value, and walks down the
 * tree with Child.
 */
#pragma once
// A write stream that keeps the names written, in order, with nested
// objects as streams of their own: the layout of a document, independent of
// how XML or memory objects arrange it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"

namespace PluginTesting {

class CRecordingStream : public Vexlo::Serialization::IWriteDataStream {
 public:
  explicit CRecordingStream(const Vexlo::Containers::IConstNamedAttributes* context = nullptr)
      : context_(context) {}

  bool WriteBool(const char* name, const bool& value) override { return Note(name, value ? "1" : "0"); }
  bool WriteInt(const char* name, const int32_t& value) override {
    return Note(name, std::to_string(value));
  }
  bool WriteInt64(const char* name, const int64_t& value) override {
    return Note(name, std::to_string(value));
  }
  // std::to_string prints six decimals, so 0.5 is recorded as "0.500000" and smaller differences
  // are lost.
  bool WriteFloat(const char* name, const float& value) override {
    return Note(name, std::to_string(value));
  }
  bool WriteDouble(const char* name, const double& value) override {
    return Note(name, std::to_string(value));
  }
  bool WriteString(const char* name, const char* text) override { return Note(name, text ? text : ""); }
  bool WriteData(const char* name, const void*, size_t) override { return Note(name, "<data>"); }
  // The name and the child are recorded even when the object reports failure, and only the
  // object's own result is returned. A second object under the same name replaces the first child,
  // so a pointer obtained earlier from Child no longer holds.
  bool WriteObject(const char* name, const Vexlo::Serialization::ISerialize& object) override {
    auto child = std::make_unique<CRecordingStream>(context_);
    const bool written = object.Serialize(*child);
    Note(name, "<object>");
    children_[name] = std::move(child);
    return written;
  }
  const Vexlo::Containers::IConstNamedAttributes* GetContext() const override { return context_; }

  const std::vector<std::string>& Names() const { return names_; }
  // An unknown name and an empty text both give ""; Names tells them apart.
  std::string Value(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? "" : found->second;
  }
  // Null when no object of that name was written.
  const CRecordingStream* Child(const std::string& name) const {
    const auto found = children_.find(name);
    return found == children_.end() ? nullptr : found->second.get();
  }

 private:
  // The name must not be null, as a std::string is built from it. A repeated name appears twice in
  // names_, while values_ keeps the last text.
  bool Note(const char* name, std::string value) {
    names_.push_back(name);
    values_[name] = std::move(value);
    return true;
  }

  const Vexlo::Containers::IConstNamedAttributes* context_;
  std::vector<std::string> names_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::unique_ptr<CRecordingStream>> children_;
};

}  // namespace PluginTesting

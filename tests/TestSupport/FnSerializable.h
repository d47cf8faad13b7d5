#pragma once
// A serializable object whose Serialize and DeSerialize are given by the
// test, for driving data streams without a real data-model class.

#include <functional>
#include <utility>

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"

class FnSerializable : public Vexlo::Serialization::ISerializable {
 public:
  using Writer = std::function<bool(Vexlo::Serialization::IWriteDataStream&)>;
  using Reader = std::function<bool(const Vexlo::Serialization::IReadDataStream&)>;

  explicit FnSerializable(Writer write = nullptr, Reader read = nullptr)
      : write_(std::move(write)), read_(std::move(read)) {}

  bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override {
    return write_ ? write_(stream) : true;
  }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override {
    return read_ ? read_(stream) : true;
  }

 private:
  Writer write_;
  Reader read_;
};

#pragma once
// The input collections of the plug-in state: host parameters ("count",
// "p0"...), strings ("count", "s0"...) and objects ("count", "obj0"..., each
// a polymorphic value). An empty collection writes nothing and ignores what
// a document holds for it. A full document lacking an entry sets that input
// to its default; an undo snapshot lacking one leaves it.
//
// Stored objects are never read into a live value: a snapshot that carries
// only changed content is read into a clone of the current value, and every
// new value reaches the audio thread through its factory.

#include <cmath>
#include <memory>
#include <type_traits>

#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/RefCountItem.h"
#include "Vexlo/Core/ILock.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/TypeDeSerializerTester.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/VectorSerializer.h"

namespace Vexlo::Audio::Plugin {

// The host parameters, "Bypass" first. Reading sets them inside one edit
// gesture; a stored value that is not a finite number counts as absent.
class CInputParamsSerializer : public Serialization::ISerializable {
 public:
  explicit CInputParamsSerializer(Connections::Params& params) : params_(params) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // True when "count" is there, else the stream's IsIncremental.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

 private:
  Connections::Params& params_;
};

// Told about each new object read for an input, and first about the
// input's description.
template <class I, class TInfo>
class TIPostCreateCallback : public Core::TIArgCommand<I*>, public Core::TIConnect<const TInfo> {
 public:
  ~TIPostCreateCallback() override = default;
};

// The value type T of a factory's counted items, IRefCountItem<T>.
template <class Item>
struct TItemValue;
template <class T>
struct TItemValue<Core::IRefCountItem<T>> {
  using Type = T;
};
template <class Factories>
using TFactoryItemValue = typename TItemValue<typename Factories::Factory::Item>::Type;

// Strings and objects share the layout: "count" and one entry per input.
template <class Factories>
class TInputCollectionSerializer : public Serialization::ISerialize {
 public:
  // The lock guards the factories' current values (the inputs lock).
  TInputCollectionSerializer(const Factories& factories, const char* prefix, Core::ILock& lock)
      : factories_(factories), prefix_(prefix), lock_(lock) {}

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    const int count = factories_.GetCount();
    if (count <= 0) return true;
    bool written = stream.WriteInt("count", count);
    for (int i = 0; i < count; ++i)
      written = WriteEntry(stream, Serialization::CListValueName(prefix_, i).Get(), i) && written;
    return written;
  }

 private:
  using Item = typename Factories::Factory::Item;
  struct ReleaseItem {
    void operator()(Item* item) const { item->Release(); }
  };

  // A counted reference taken under the lock, written outside it.
  std::unique_ptr<Item, ReleaseItem> Acquire(int index) const {
    Core::CAutoLock lock(lock_);
    Item* item = const_cast<Factories&>(factories_).GetFactory(index).GetCurrentItem();
    if (item != nullptr) item->AddRef();
    return std::unique_ptr<Item, ReleaseItem>(item);
  }

  bool WriteEntry(Serialization::IWriteDataStream& stream, const char* name, int index) const {
    const auto item = Acquire(index);
    if constexpr (std::is_same_v<TFactoryItemValue<Factories>, const char*>) {
      return stream.WriteString(name, item ? item->Get() : "");
    } else {
      return stream.WriteObject(name, Serialization::CTypeSerializer(item ? &item->Get() : nullptr));
    }
  }

  const Factories& factories_;
  const char* prefix_;
  Core::ILock& lock_;
};

template <class Factories>
class TInputStringsDeSerializer : public Serialization::IDeSerialize {
 public:
  explicit TInputStringsDeSerializer(Factories& factories) : factories_(factories) {}

  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    const int count = factories_.GetCount();
    if (count <= 0) return true;
    int32_t stored = 0;
    const bool hasCount = stream.ReadInt("count", stored);
    const bool incremental = stream.IsIncremental();
    for (int i = 0; i < count; ++i) {
      auto& factory = factories_.GetFactory(i);
      char* text = nullptr;
      if (stream.ReadString(Serialization::CListValueName("s", i).Get(), text))
        factory.AdoptValue(text);
      else if (!incremental)
        factory.SetValue(factory.GetInfo().GetDefaultValue());
    }
    return hasCount || incremental;
  }

 private:
  Factories& factories_;
};

// Objects of one kind (curves, surfaces, custom properties).
template <class Factories>
class TInputObjectsDeSerializer : public Serialization::IDeSerialize {
 public:
  using Value = std::remove_cvref_t<TFactoryItemValue<Factories>>;
  using Info = std::remove_cvref_t<decltype(std::declval<typename Factories::Factory&>().GetInfo())>;
  using Callback = TIPostCreateCallback<Value, Info>;

  // With keepUnreadObjects, a value of a known class whose content does not
  // read is still applied when it answers kKeepsUnreadContentMember; any
  // other such value is dropped, and in a full document the input takes its
  // default instead (a table missing its count must not become an empty
  // table).
  TInputObjectsDeSerializer(Factories& factories, Callback* callback, bool keepUnreadObjects)
      : factories_(factories), callback_(callback), keepUnreadObjects_(keepUnreadObjects) {}

  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    const int count = factories_.GetCount();
    if (count <= 0) return true;
    int32_t stored = 0;
    const bool hasCount = stream.ReadInt("count", stored);
    for (int i = 0; i < count; ++i)
      ReadEntry(stream, Serialization::CListValueName("obj", i).Get(), factories_.GetFactory(i));
    return hasCount || stream.IsIncremental();
  }

 private:
  void ReadEntry(const Serialization::IReadDataStream& stream, const char* name,
                 typename Factories::Factory& factory) {
    const bool incremental = stream.IsIncremental();
    Serialization::CTypeDeSerializerTester probe;
    stream.ReadObject(name, probe);
    std::unique_ptr<Value> clone;
    if (probe.WasProbed() && probe.IsIncremental() && !probe.HasType())
      clone.reset(factory.CreateValue());
    const Value* current = clone.get();
    if (callback_ != nullptr) callback_->Connect(factory.GetInfo());
    Serialization::TRuntimeDeSerializer<Value> reader(&current, callback_);
    reader.KeepUnreadObjects(keepUnreadObjects_);
    const bool read = stream.ReadObject(name, reader);
    if (!read && current != nullptr && current != clone.get() && !KeepsUnreadContent(*current)) {
      delete current;
      current = nullptr;
    }
    if (current != nullptr) {
      if (current == clone.get()) clone.release();
      factory.AdoptValue(*current);
      return;
    }
    // Null read from "isNull", or nothing in a snapshot: the input stays.
    if (read || incremental) return;
    Value* fallback = factory.GetInfo().GetDefaultValue().Clone();
    if (callback_ != nullptr) callback_->Execute(fallback);
    factory.AdoptValue(*fallback);
  }

  static bool KeepsUnreadContent(const Value& value) {
    if constexpr (std::is_base_of_v<DataModel::Objects::IDynamicPropertyValue, Value>)
      return value.GetMember(DataModel::Objects::kKeepsUnreadContentMember) != nullptr;
    else
      return false;
  }

  Factories& factories_;
  Callback* callback_;
  bool keepUnreadObjects_;
};

}  // namespace Vexlo::Audio::Plugin

#pragma once

#include <memory>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/OwnedPtr.h"
#include "Vexlo/Core/RefCountItem.h"
#include "Vexlo/Core/ValueKind.h"

namespace Vexlo::DataModel {

// The value-kind policy of the factories and proxies that share a value
// between threads: besides copying (Core::TValueKind) it says how a value is
// put in a counted item, made or adopted, and when a new value is the one
// already held.
template <class T>
struct TCaptureValueKind;

template <class X>
struct TCaptureValueKind<const X&> : Core::TValueKind<const X&> {
  using Item = Core::IRefCountItem<const X&>;
  using CountedItem = Core::MTRefCountItem<const X&, Core::OwnedPtr<const X>>;

  static Item* NewCopyItem(const X& value) {
    std::unique_ptr<const X> copy(value.Clone());
    Item* item = new CountedItem(copy.get());
    copy.release();
    return item;
  }
  // The item takes over value and destroys it with itself.
  static Item* NewAdoptedItem(const X& value) { return new CountedItem(&value); }

  // Values that can compare themselves (custom property values) decide;
  // functions cannot, so only the very object held counts as the same.
  static bool IsSame(const X& held, const X& value) {
    if constexpr (requires { value.IsEqual(held); })
      return value.IsEqual(held);
    else
      return &held == &value;
  }
};

template <>
struct TCaptureValueKind<const char*> : Core::TValueKind<const char*> {
  using Item = Core::IRefCountItem<const char*>;
  using CountedItem = Core::MTRefCountItem<const char*, Core::CCharString>;

  // An item's text is never null: null is stored as "".
  static Item* NewCopyItem(const char* text) { return new CountedItem(text); }
  // text must come from new[]; the item frees it.
  static Item* NewAdoptedItem(const char* text) {
    return new CountedItem(const_cast<char*>(text), true);
  }
  static bool IsSame(const char* held, const char* text) { return IsEqual(held, text); }
};

}  // namespace Vexlo::DataModel

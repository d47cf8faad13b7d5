#pragma once
// Stores a function object the way containing objects do (through the type
// serializer, in an XML document printed to text) and re-creates it from
// the stored class identifier, for round-trip tests of function objects.

#include <memory>
#include <string>

#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"
#include "TestSupport/FnSerializable.h"

namespace FunctionObjectStorage {

inline constexpr const char* kMemberKey = "function";

// The printed XML document holding object under kMemberKey.
template <class I>
std::string Store(const I& object) {
  Vexlo::Serialization::CXmlDataObject document("Root");
  const Vexlo::Serialization::CTypeSerializer member(&object);
  if (!document.WriteObject(kMemberKey, member))
    return "";
  char* text = nullptr;
  if (!document.Print(text))
    return "";
  std::string printed(text);
  delete[] text;
  return printed;
}

// Parses the text, creates the stored class as I through the registry and
// reads its content; null when any step fails.
template <class I>
std::unique_ptr<I> Load(const std::string& text) {
  Vexlo::Serialization::CXmlDataObject document("Root");
  if (!document.Parse(text.c_str(), text.size()))
    return nullptr;
  std::unique_ptr<I> created;
  FnSerializable reader(nullptr, [&created](const Vexlo::Serialization::IReadDataStream& stream) {
    char* type = nullptr;
    if (!stream.ReadString("type", type))
      return false;
    created.reset(static_cast<I*>(Vexlo::Runtime::CreateObject(type, I::kInterfaceId)));
    char* contentName = Vexlo::Serialization::CreateTypeContentName(type);
    delete[] type;
    const bool read = created != nullptr && stream.ReadObject(contentName, *created);
    delete[] contentName;
    return read;
  });
  if (!document.ReadObject(kMemberKey, reader))
    return nullptr;
  return created;
}

template <class I>
std::unique_ptr<I> RoundTrip(const I& object) {
  return Load<I>(Store(object));
}

}  // namespace FunctionObjectStorage

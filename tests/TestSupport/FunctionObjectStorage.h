#pragma once
// Stores a function object the way containing objects do (through the type
// serializer, in an XML document printed to text) and re-creates it from
// the stored class identifier, for round-trip tests of function objects.

#include <memory>
#include <string>

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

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

// Parses the text and reads the member back the way containing objects do,
// re-creating the stored class as I through the registry; null when any
// step fails.
template <class I>
std::unique_ptr<I> Load(const std::string& text) {
  Vexlo::Serialization::CXmlDataObject document("Root");
  if (!document.Parse(text.c_str(), text.size()))
    return nullptr;
  const I* read = nullptr;
  Vexlo::Serialization::TRuntimeDeSerializer<I> reader(&read);
  const bool succeeded = document.ReadObject(kMemberKey, reader);
  std::unique_ptr<I> created(const_cast<I*>(read));
  if (!succeeded)
    return nullptr;
  return created;
}

template <class I>
std::unique_ptr<I> RoundTrip(const I& object) {
  return Load<I>(Store(object));
}

}  // namespace FunctionObjectStorage

/*
 * Carries a named-attribute set over a stream by way of a sorted list of name and value pairs.
 * Writing builds the list from the set; reading fills a list first, then clears the set and puts
 * the pairs back one by one. For an incremental stream that list starts with the present pairs, in
 * the same order as when written.
 */
#include "Vexlo/Serialization/NamedAttributesSerializer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"
#include "Vexlo/Serialization/StdContainerSerializer.h"

namespace Vexlo::Serialization {
namespace {

using NamedValue = TSerializableNamedValue<char*>;
using NamedValueList = std::vector<NamedValue>;

constexpr char kListName[] = "namedValues";
constexpr char kItemName[] = "item";

// Sorted by name, so that the stored form does not depend on the hash map's
// order.
NamedValueList SortedPairs(const Containers::IConstNamedAttributes& set) {
  NamedValueList list;
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
      set.CreateNamesIterator());
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
      set.CreateValuesIterator());
  // The n-th name is paired with the n-th value, so both iterators must walk the set in the same
  // order.
  if (names && values) {
    names->First();
    values->First();
    for (; !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
      list.emplace_back(names->GetValue(), values->GetValue());
  }
  std::sort(list.begin(), list.end(), [](const NamedValue& a, const NamedValue& b) {
    return std::strcmp(a.GetName(), b.GetName()) < 0;
  });
  return list;
}

}  // namespace

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const {
  const NamedValueList list = SortedPairs(*m_set);
  return stream.WriteObject(kListName, TStdContainerSerializer<NamedValueList>(list, kItemName));
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  NamedValueList list;
  if (incremental) list = SortedPairs(*m_set);
  TStdContainerDeSerializer<NamedValueList> reader(list, kItemName);
  const bool read = stream.ReadObject(kListName, reader);
  m_set->Clear();
  if (read || incremental) {
    for (const NamedValue& pair : list) m_set->SetValue(pair.GetName(), pair.GetValue());
  }
  // An incremental stream without the list means no change: the present pairs have been put back,
  // and that counts as success.
  return read || incremental;
}

}  // namespace Vexlo::Serialization

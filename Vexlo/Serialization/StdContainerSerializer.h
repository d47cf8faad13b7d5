#pragma once
// Lists of serializable elements on a data stream: a count under the item
// name + "Count" and one nested object per element under the item name + its
// index ("itemCount", "item0", "item1", ...).
//
// TContainer is a standard sequence (vector, list, deque) whose elements are
// default-constructible objects implementing ISerialize / IDeSerialize.

#include <cstddef>
#include <iterator>
#include <utility>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/StoredListLimit.h"

namespace Vexlo::Serialization {

namespace StdContainerNames {

// The item name followed by the decimal index, or by "Count".
inline Core::CCharString ItemName(const char* itemName, int index) {
  char digits[24];
  Core::NumberText::FormatInt(digits, sizeof digits, index);
  Core::CCharString name(itemName);
  name.AppendText(digits);
  return name;
}

inline Core::CCharString CountName(const char* itemName) {
  Core::CCharString name(itemName);
  name.AppendText("Count");
  return name;
}

}  // namespace StdContainerNames

template <class TContainer>
class TStdContainerSerializer : public virtual ISerialize {
 public:
  // Neither the list nor the item name is owned; both must outlive the
  // serializer.
  TStdContainerSerializer(const TContainer& list, const char* itemName)
      : m_list(&list), m_itemName(itemName) {}

  bool Serialize(IWriteDataStream& stream) const override {
    const int32_t count = static_cast<int32_t>(m_list->size());
    bool written = stream.WriteInt(StdContainerNames::CountName(m_itemName).GetString(), count);
    int index = 0;
    for (const auto& element : *m_list) {
      written &= stream.WriteObject(
          StdContainerNames::ItemName(m_itemName, index).GetString(), element);
      ++index;
    }
    return written;
  }

 private:
  const TContainer* m_list;
  const char* m_itemName;
};

template <class TContainer>
class TStdContainerDeSerializer : public virtual IDeSerialize {
 public:
  TStdContainerDeSerializer(TContainer& list, const char* itemName, int32_t maxCount = kMaxStoredListCount)
      : m_list(&list), m_itemName(itemName), m_maxCount(maxCount) {}

  // Existing elements are read in place, so an incremental stream updates
  // only what it carries. Elements beyond the stored count are dropped. An
  // incremental stream appends an entry for every position up to the count,
  // read or not: a count above the limit is refused, the list stays as it
  // is and the read fails.
  bool DeSerialize(const IReadDataStream& stream) override {
    const bool incremental = stream.IsIncremental();
    int32_t count = 0;
    bool allRead = stream.ReadInt(StdContainerNames::CountName(m_itemName).GetString(), count);
    if (allRead && count > m_maxCount) return false;
    if (!allRead) count = static_cast<int32_t>(m_list->size());
    if (!allRead && !incremental) return false;

    int index = 0;
    auto element = m_list->begin();
    for (; element != m_list->end() && index < count; ++element, ++index) {
      allRead &= stream.ReadObject(
          StdContainerNames::ItemName(m_itemName, index).GetString(), *element);
    }
    m_list->erase(element, m_list->end());

    for (; index < count; ++index) {
      // Once a complete stream has failed nothing more is appended, so the
      // remaining indexes need not be tried (a damaged count may be huge).
      if (!allRead && !incremental) break;
      typename TContainer::value_type added;
      allRead &= stream.ReadObject(
          StdContainerNames::ItemName(m_itemName, index).GetString(), added);
      if (allRead || incremental) m_list->push_back(std::move(added));
    }
    return allRead || incremental;
  }

 private:
  TContainer* m_list;
  const char* m_itemName;
  int32_t m_maxCount;
};

}  // namespace Vexlo::Serialization

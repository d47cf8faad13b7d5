/*
 * Turns a text of names into the converter a parameter's description uses. SetValue builds the
 * list and chooses between it and the saved converter, OnInfoChanged rebuilds the list when the
 * first value moves, and Disconnect leaves the description a converter of its own. With a null
 * description, setting a text does no more than store it.
 */
#include "Vexlo/DataModel/Objects/ParamEnumerationListString.h"

#include <cmath>
#include <limits>

namespace Vexlo::DataModel::Objects {

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo* info,
                                                                   IParamValueToText* savedConverter)
    : m_enumConverter(nullptr, 0),
      m_savedConverter(savedConverter),
      m_info(info),
      m_infoCommand(this, &CParamTextEnumValueBuilderString::OnInfoChanged) {
  if (m_info == nullptr)
    return;
  if (m_savedConverter != nullptr)
    m_info->SetValueToText(m_savedConverter, false);
  m_info->GetChangedEvent().AddListener(m_infoCommand);
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() {
  // Has to come before the delete: the description may still use the saved converter, which is
  // cloned there.
  Disconnect();
  delete m_savedConverter;
}

int32_t CParamTextEnumValueBuilderString::FirstValue() const {
  // Half away from zero, kept inside the range of the enumeration's values.
  const double rounded = std::round(m_info->GetMinValue());
  // Clamped before the cast, which is undefined outside int32_t: 3e9 gives 2147483647, and a NaN
  // gives the lowest value because fmax drops it.
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::fmin(std::fmax(rounded, kLowest), kHighest));
}

void CParamTextEnumValueBuilderString::SetValue(const char* text) {
  CCaptureString::SetValue(text);
  if (m_info == nullptr)
    return;
  m_enumConverter.SetList(GetValue(), FirstValue());
  if (*GetValue() == '\0' && m_savedConverter != nullptr)
    m_info->SetValueToText(m_savedConverter, false);
  else
    m_info->SetValueToText(&m_enumConverter, false);
}

void CParamTextEnumValueBuilderString::OnInfoChanged() {
  const int32_t first = FirstValue();
  // Skips changes that leave the first value alone: a minimum going from 0 to 0.4 still rounds to
  // 0, one going to 0.5 rounds to 1.
  if (first != m_enumConverter.GetFirstValue())
    m_enumConverter.SetList(GetValue(), first);
}

void CParamTextEnumValueBuilderString::Disconnect() {
  if (m_info == nullptr)
    return;
  IParamInfo* info = m_info;
  info->GetChangedEvent().RemoveListenerAll(&m_infoCommand);
  // Cleared with the listener already removed, so replacing the converter below does not call back
  // here.
  m_info = nullptr;
  const IParamValueToText* used = &info->GetValueToText();
  if (used == &m_enumConverter || used == m_savedConverter)
    info->SetValueToText(used->Clone(), true);
}

}  // namespace Vexlo::DataModel::Objects

/*
 * Writes a parameter value through a template that may also name other fields of the parameter,
 * and reads a value back from text. SetParamInfo fills a private copy of the description, and both
 * directions work from that copy. Numbers go through the base class's FormatValue.
 */
#include "Vexlo/DataModel/Objects/ParamTextConverter.h"

#include "Vexlo/DataModel/Objects/ParamValueText.h"
#include "Vexlo/DataModel/Objects/TextTemplate.h"

namespace Vexlo::DataModel::Objects {

CParamDataToText::CParamDataToText(const char* format, bool useUnitPrefixes, const char* templ)
    : CParamValueToText(format, useUnitPrefixes, templ) {}

CParamDataToText::CParamDataToText(const CParamDataToText& other) : CParamValueToText(other) {}

CParamDataToText::~CParamDataToText() = default;

void CParamDataToText::ToText(char** out, double value) const {
  Core::CCharString text;
  ExpandTextTemplate(
      GetTemplate(),
      [&](const Core::CCharString& placeholder, Core::CCharString& target) {
        if (placeholder.IsEqualToText("{value}")) {
          FormatValue(value, target);
        } else if (placeholder.IsEqualToText("{unit}")) {
          target.AppendText(m_info.GetUnit());
        } else if (placeholder.IsEqualToText("{min}")) {
          // The limits and the default get the same rounding, prefixes and zero dropping as the
          // value: with "%.1f", no prefixes and a maximum of 10, "{value} of {max}" gives "2.5 of
          // 10.0" for 2.5.
          FormatValue(m_info.GetMinValue(), target);
        } else if (placeholder.IsEqualToText("{max}")) {
          FormatValue(m_info.GetMaxValue(), target);
        } else if (placeholder.IsEqualToText("{default}")) {
          FormatValue(m_info.GetDefaultValue(), target);
        } else if (placeholder.IsEqualToText("{comment}")) {
          target.AppendText(m_info.GetDescription());
        } else if (placeholder.IsEqualToText("{name}")) {
          target.AppendText(m_info.GetName());
        } else if (placeholder.IsEqualToText("{text_value}")) {
          char* own = nullptr;
          m_info.GetValueToText().ToText(&own, value);
          target.AppendText(own);
          // ToText hands over a new array, which is released once its characters are appended.
          delete[] own;
        } else {
          return false;
        }
        return true;
      },
      text);
  *out = text.Duplicate();
}

bool CParamDataToText::FromText(const char* text, double* value) const {
  if (m_info.GetValueToText().FromText(text, value))
    return true;
  // The type decides this reading: an integer parameter takes "2.7" as 2, where the base class
  // would read 2.7.
  return ParseParamValue(text, value, m_info.GetType());
}

IParamValueToText* CParamDataToText::Clone() const { return new CParamDataToText(*this); }

void CParamDataToText::SetParamInfo(const IConstParamInfo& info) {
  m_info.SetFrom(info);
  // Notifying after the copy lets a listener that calls ToText see the new description.
  NotifyChanged();
}

}  // namespace Vexlo::DataModel::Objects

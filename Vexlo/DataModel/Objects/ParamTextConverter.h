#pragma once

#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"

namespace Vexlo::DataModel::Objects {

// The full text of a parameter: besides "{value}", the template may name
// "{unit}", "{min}", "{max}", "{default}", "{comment}", "{name}" and
// "{text_value}" (the text of the parameter's own converter), all taken
// from a copy of the parameter's description.
class CParamDataToText : public CParamValueToText {
public:
  CParamDataToText(const char* format, bool useUnitPrefixes, const char* templ);
  // Copies the converter settings only; the copy's description starts
  // empty and its owner sets it again.
  CParamDataToText(const CParamDataToText& other);

  void ToText(char** out, double value) const override;
  // The description's converter first, then the plain reading by type.
  bool FromText(const char* text, double* value) const override;
  IParamValueToText* Clone() const override;
  ~CParamDataToText() override;

  // Copies info and notifies the converter's change event.
  void SetParamInfo(const IConstParamInfo& info);
  const CParamInfo& GetParamInfo() const { return m_info; }

private:
  CParamInfo m_info;
};

}  // namespace Vexlo::DataModel::Objects

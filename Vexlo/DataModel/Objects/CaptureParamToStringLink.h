#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/BaseCaptureObjectLink.h"
#include "Vexlo/DataModel/Objects/CaptureObjectLinks.h"
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"
#include "Vexlo/DataModel/Objects/ParamTextConverter.h"

namespace Vexlo::DataModel::Objects {

// Writes the source parameter's text, "{text_value} {unit}" (the text of the
// parameter's own converter, a space and its unit), into a string. The
// converter keeps a copy of the source's description, refreshed whenever the
// description changes, so a new unit or converter rewrites the string.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureStringObject> {
 public:
  CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureStringObject* destination);
  ~CCaptureParamToStringLink() override;

  // The text the link writes is configured here; a change rewrites it.
  CParamDataToText& GetConverter() { return m_converter; }

 protected:
  void Transfer() override;
  void OnBeforeSourceChange() override;
  void OnAfterSourceChange() override;

 private:
  void OnConverterChanged();
  void OnSourceInfoChanged();

  CParamDataToText m_converter;
  Core::TCommand<CCaptureParamToStringLink> m_converterCommand;
  Core::TCommand<CCaptureParamToStringLink> m_sourceInfoCommand;
};

}  // namespace Vexlo::DataModel::Objects

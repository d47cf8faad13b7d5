#include "Vexlo/DataModel/Objects/CaptureParamToStringLink.h"

#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace Vexlo::DataModel::Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam* source,
                                                     ICaptureStringObject* destination)
    : TBaseCaptureObjectLink(source, destination),
      m_converter("%.1f", false, "{text_value} {unit}"),
      m_converterCommand(this, &CCaptureParamToStringLink::OnConverterChanged),
      m_sourceInfoCommand(this, &CCaptureParamToStringLink::OnSourceInfoChanged) {
  m_converter.GetChangedEvent().AddListener(m_converterCommand);
  // The base took the source over before this part existed.
  OnAfterSourceChange();
}

// The base's disconnect no longer reaches the hooks of this part.
CCaptureParamToStringLink::~CCaptureParamToStringLink() {
  m_converter.GetChangedEvent().RemoveListenerAll(&m_converterCommand);
  OnBeforeSourceChange();
}

void CCaptureParamToStringLink::Transfer() {
  IConstCaptureParam* source = GetSource();
  ICaptureStringObject* destination = GetDestination();
  if (source == nullptr || destination == nullptr)
    return;
  char* text = nullptr;
  m_converter.ToText(&text, source->GetValue());
  destination->SetValue(text);
  delete[] text;
}

void CCaptureParamToStringLink::OnBeforeSourceChange() {
  if (GetSource() != nullptr)
    GetSource()->GetInfo().GetChangedEvent().RemoveListenerAll(&m_sourceInfoCommand);
}

void CCaptureParamToStringLink::OnAfterSourceChange() {
  IConstCaptureParam* source = GetSource();
  if (source == nullptr) {
    m_converter.SetParamInfo(CParamInfo());
    return;
  }
  source->GetInfo().GetChangedEvent().AddListener(m_sourceInfoCommand);
  m_converter.SetParamInfo(source->GetInfo());
}

// Goes through the reacting check like a source change: a disabled or paused
// link leaves its string alone.
void CCaptureParamToStringLink::OnConverterChanged() {
  if (!IsModifyOnly())
    OnSourceChanged();
}

void CCaptureParamToStringLink::OnSourceInfoChanged() {
  if (GetSource() != nullptr)
    m_converter.SetParamInfo(GetSource()->GetInfo());
}

}  // namespace Vexlo::DataModel::Objects

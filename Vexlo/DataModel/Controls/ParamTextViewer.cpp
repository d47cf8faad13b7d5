/*
 * Formats a parameter's value into text and raises the text event when that text differs from the
 * stored one. Value, description and converter changes all end in Update, which does the
 * comparison. The control adds the way back: SetText parses an entry, writes it to the parameter
 * and lets Update restore the parameter's own text.
 */
#include "Vexlo/DataModel/Controls/ParamTextViewer.h"

#include <algorithm>
#include <cmath>

namespace Vexlo::DataModel::Controls {

namespace {

// Every type but real shows whole numbers.
const char* DefaultFormat(unsigned type) { return type == 2 ? "%.1f" : "%.0f"; }

}  // namespace

CBaseParamTextViewer::CBaseParamTextViewer(const IConstCaptureParam& param)
    : m_converter(DefaultFormat(param.GetInfo().GetType()), false, "{text_value} {unit}"),
      m_param(&param),
      m_updateListener(this, &CBaseParamTextViewer::Update),
      m_captureBeginListener(this, &CBaseParamTextViewer::OnCaptureBegin),
      m_captureEndListener(this, &CBaseParamTextViewer::OnCaptureEnd),
      m_descriptionListener(this, &CBaseParamTextViewer::OnDescriptionChanged) {
  // SetShownParam begins with StopListening, so the listeners have to be on the parameter before
  // it runs.
  Listen();
  SetShownParam(param);
  m_converter.GetChangedEvent().AddListener(m_updateListener);
}

CBaseParamTextViewer::~CBaseParamTextViewer() {
  StopListening();
  m_converter.GetChangedEvent().RemoveListenerAll(&m_updateListener);
}

void CBaseParamTextViewer::Listen() {
  m_param->GetValueChangedEvent().AddListener(m_updateListener);
  m_param->GetCaptureBeginEvent().AddListener(m_captureBeginListener);
  m_param->GetCaptureEndEvent().AddListener(m_captureEndListener);
  m_param->GetInfo().GetChangedEvent().AddListener(m_descriptionListener);
}

// Listen added each listener once (see CBaseParamViewer::StopListening).
void CBaseParamTextViewer::StopListening() {
  m_param->GetValueChangedEvent().RemoveSingleListener(&m_updateListener);
  m_param->GetCaptureBeginEvent().RemoveSingleListener(&m_captureBeginListener);
  m_param->GetCaptureEndEvent().RemoveSingleListener(&m_captureEndListener);
  m_param->GetInfo().GetChangedEvent().RemoveSingleListener(&m_descriptionListener);
}

void CBaseParamTextViewer::SetShownParam(const IConstCaptureParam& param) {
  StopListening();
  m_param = &param;
  Listen();
  m_converter.SetParamInfo(param.GetInfo());
  Update();
}

void CBaseParamTextViewer::OnDescriptionChanged() {
  // The unit, range and name placeholders follow the description.
  m_converter.SetParamInfo(m_param->GetInfo());
  Update();
}

void CBaseParamTextViewer::Update() {
  char* text = nullptr;
  m_converter.ToText(&text, m_param->GetValue());
  const Core::CCharString formatted(text, true);
  // Values that format alike raise no event: with "%.1f", 0.52 and 0.54 both read 0.5.
  if (!m_text.IsDifferentFrom(formatted)) return;
  m_text = formatted;
  m_textChanged.Notify();
}

CParamTextControl::CParamTextControl(ICaptureParam& param) : CBaseParamTextViewer(param), m_writableParam(&param) {}

void CParamTextControl::SetParam(ICaptureParam& param) {
  // Set before SetShownParam, whose Update can notify observers that then ask GetParam for the new
  // parameter.
  m_writableParam = &param;
  SetShownParam(param);
}

void CParamTextControl::SetText(const char* text) {
  // Storing the entry first lets Update see a difference. If the parameter shows 5.0 and a typed
  // "abc" is refused, Update finds 5.0 unlike abc and notifies; with 5.0 still stored it would
  // stay silent and abc would remain in the field.
  StoreText(text);
  double value = 0.0;
  // NaN and infinities ("nan", "1e999") are no entry a parameter can take.
  if (GetConverter().FromText(text, &value) && std::isfinite(value)) {
    const Objects::IConstParamInfo& info = m_writableParam->GetInfo();
    value = std::min(std::max(value, info.GetMinValue()), info.GetMaxValue());
    m_writableParam->SetValue(value);
  }
  NotifyTextChanged();
  Update();
}

}  // namespace Vexlo::DataModel::Controls

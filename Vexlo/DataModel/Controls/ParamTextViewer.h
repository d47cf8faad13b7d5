#pragma once
// A parameter seen as its display text, published as a captured string so
// that every text widget, tooltip and text field shows a parameter the same
// way. The control also reads typed text back into the parameter.

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Update.h"
#include "Vexlo/DataModel/CaptureValue.h"
#include "Vexlo/DataModel/Controls/ParamViewer.h"
#include "Vexlo/DataModel/Objects/ParamTextConverter.h"

namespace Vexlo::DataModel::Controls {

// The value is the text; the capture events are the parameter's gestures,
// whoever makes them.
class IParamTextViewer : public virtual TIConstCaptureValue<const char*> {
 public:
  ~IParamTextViewer() override = default;
};

// Borrows its parameter, which must outlive it or be replaced first.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate {
 public:
  explicit CBaseParamTextViewer(const IConstCaptureParam& param);
  CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
  CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;

  // The text-changed event.
  Core::IEventProvider& GetValueChangedEvent() const override { return m_textChanged; }
  ~CBaseParamTextViewer() override;
  // The current text, never null.
  const char* GetValue() const override { return m_text.GetString(); }
  const IConstCaptureParam& GetParam() const { return *m_param; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return m_param->IsCaptured(); }
  void Update() override;

  // The skin reformats the text here (format, template, unit prefixes).
  Objects::CParamDataToText& GetConverter() { return m_converter; }

 protected:
  void SetShownParam(const IConstCaptureParam& param);
  // Stores text without telling anybody.
  void StoreText(const char* text) { m_text = text; }
  void NotifyTextChanged() const { m_textChanged.Notify(); }

 private:
  void Listen();
  void StopListening();
  void OnDescriptionChanged();
  void OnCaptureBegin() { m_captureBegin.Notify(); }
  void OnCaptureEnd() { m_captureEnd.Notify(); }

  Objects::CParamDataToText m_converter;
  Core::CCharString m_text;
  const IConstCaptureParam* m_param;
  mutable Core::CEventProvider m_textChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  Core::TCommand<CBaseParamTextViewer> m_updateListener;
  Core::TCommand<CBaseParamTextViewer> m_captureBeginListener;
  Core::TCommand<CBaseParamTextViewer> m_captureEndListener;
  Core::TCommand<CBaseParamTextViewer> m_descriptionListener;
};

class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<IConstCaptureParam> {
 public:
  explicit CParamTextViewer(const IConstCaptureParam& param) : CBaseParamTextViewer(param) {}
  ~CParamTextViewer() override = default;

  void SetParam(const IConstCaptureParam& param) { SetShownParam(param); }
  void Connect(IConstCaptureParam& param) override { SetParam(param); }
};

class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*> {
 public:
  ~IParamTextControl() override = default;
};

// Typed text that reads as a finite number goes to the parameter, clamped
// into its range; the text then shows the parameter's own text again, so
// that a refused entry never stays on screen.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<ICaptureParam> {
 public:
  explicit CParamTextControl(ICaptureParam& param);
  ~CParamTextControl() override = default;

  void SetParam(ICaptureParam& param);
  void Connect(ICaptureParam& param) override { SetParam(param); }
  // The gestures are the parameter's own.
  void BeginCapture() override { m_writableParam->BeginCapture(); }
  void SetValue(const char* text) override { SetText(text); }
  void EndCapture() override { m_writableParam->EndCapture(); }
  ICaptureParam& GetParam() { return *m_writableParam; }
  void SetText(const char* text);

 private:
  ICaptureParam* m_writableParam;
};

}  // namespace Vexlo::DataModel::Controls

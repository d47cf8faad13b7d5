#pragma once
// Stand-ins for a captured string, so that a text widget holds one object
// while the skin rebinds it to another string.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"

namespace Vexlo::DataModel::Controls {

using IConstCaptureString = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;
using ICaptureString = TICaptureObject<const char*, Objects::IConstStringInfo>;

// Itself a read-only captured string: the viewed string's text and
// description. Borrows the string, which must outlive it or be replaced
// first.
class CBaseStringViewer : public virtual IConstCaptureString {
 public:
  explicit CBaseStringViewer(const IConstCaptureString& string);
  CBaseStringViewer(const CBaseStringViewer&) = delete;
  CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~CBaseStringViewer() override;
  const char* GetValue() const override { return m_string->GetValue(); }
  const Objects::IConstStringInfo& GetInfo() const override { return m_string->GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return m_string->GetInfo(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  // The control's own gesture.
  bool IsCaptured() const override { return m_captured; }

 protected:
  // Tells the listeners only when the text differs from the one shown.
  void SetViewedString(const IConstCaptureString& string);
  bool BeginOwnCapture();
  bool EndOwnCapture();

 private:
  void OnValueChanged() { m_valueChanged.Notify(); }

  bool m_captured = false;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  mutable Core::CEventProvider m_valueChanged;
  const IConstCaptureString* m_string;
  Core::TCommand<CBaseStringViewer> m_valueListener;
};

class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<IConstCaptureString> {
 public:
  explicit CStringViewer(const IConstCaptureString& string) : CBaseStringViewer(string) {}
  ~CStringViewer() override = default;

  void SetString(const IConstCaptureString& string) { SetViewedString(string); }
  void Connect(IConstCaptureString& string) override { SetString(string); }
};

// Edits pass straight to the string, which decides what it accepts.
class CStringControl : public CBaseStringViewer,
                       public virtual ICaptureString,
                       public virtual Core::TIConnect<ICaptureString> {
 public:
  explicit CStringControl(ICaptureString& string);
  ~CStringControl() override = default;

  void SetValue(const char* text) override { m_writableString->SetValue(text); }
  void BeginCapture() override;
  void EndCapture() override;
  void SetString(ICaptureString& string);
  void Connect(ICaptureString& string) override { SetString(string); }

 private:
  ICaptureString* m_writableString;
};

}  // namespace Vexlo::DataModel::Controls

#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureState.h"
#include "Vexlo/DataModel/Objects/StringInfo.h"

namespace Vexlo::DataModel::Objects {

// A published text that keeps the text it was made from.
class CConstCaptureString : public virtual TIConstCaptureObject<const char*, IConstStringInfo> {
public:
  // Copies text; null gives the empty text.
  explicit CConstCaptureString(const char* text = nullptr);
  CConstCaptureString(const CConstCaptureString&) = delete;
  CConstCaptureString& operator=(const CConstCaptureString&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~CConstCaptureString() override;
  // Never null.
  const char* GetValue() const override { return m_value.GetString(); }
  const IConstStringInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetEndEvent(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }

  // The owner names and configures the description in place.
  CStringInfo& GetInfo() { return m_info; }

protected:
  Core::CCharString& ValueString() { return m_value; }
  void NotifyValueChanged() const { m_valueChanged.Notify(); }
  TCaptureState<>& CaptureState() { return m_capture; }

private:
  CStringInfo m_info;
  Core::CCharString m_value;
  mutable Core::CEventProvider m_valueChanged;
  TCaptureState<> m_capture;
};

class CCaptureString : public CConstCaptureString,
                       public virtual TICaptureObject<const char*, IConstStringInfo> {
public:
  CCaptureString();
  ~CCaptureString() override;

  // An equal text (null counts as empty) changes nothing and notifies
  // nothing.
  void SetValue(const char* text) override;
  void BeginCapture() override { CaptureState().Begin(); }
  void EndCapture() override { CaptureState().End(); }

protected:
  // The storing step of SetValue, for strings that keep their text
  // elsewhere or transform it.
  virtual void AssignText(const char* text);
};

}  // namespace Vexlo::DataModel::Objects

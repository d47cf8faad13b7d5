#pragma once
// A parameter viewer that also edits its parameter, in gestures: a drag is
// BeginCapture, any number of SetPosition, EndCapture, so that a host
// records one automation gesture and the undo history one step.

#include <cstdint>

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/DataModel/Controls/ParamViewer.h"

namespace Vexlo::DataModel::Controls {

class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable {
 public:
  ~IParamControl() override = default;
  // Clamped to 0..1, then mapped to a value; ignored while disabled.
  virtual void SetPosition(double position) = 0;
  // The description's default, not passed through the mapping; ignored
  // while disabled.
  virtual void ResetToDefault() = 0;
  virtual void BeginMirrorCapture() = 0;
  virtual void EndMirrorCapture() = 0;
  // Fine mode splits each position into fine-factor positions.
  virtual void SetFineMode(bool on) = 0;
  virtual bool IsFineMode() const = 0;
  // Below 1 is stored as 1.
  virtual void SetFineFactor(int factor) = 0;
  virtual int GetFineFactor() const = 0;
  using IParamViewer::GetParam;
  virtual ICaptureParam& GetParam() = 0;
  // How many steps a keyboard page step moves.
  virtual double GetPageStepFactor() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

// Borrows its parameter like the viewer. A disabled control still begins
// and ends gestures, so that observers always see them in pairs.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<ICaptureParam> {
 public:
  explicit CParamControl(ICaptureParam& param);
  ~CParamControl() override;

  void SetEnabled(bool enabled) override { m_enable.Enable(enabled); }
  void Enable(bool enabled) override { m_enable.Enable(enabled); }
  bool IsEnabled() const override { return m_enable.IsEnabled(); }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enable.GetEnabledChangedEvent(); }
  void SetParam(ICaptureParam& param);
  void Connect(ICaptureParam& param) override { SetParam(param); }
  void BeginCapture() override;
  void SetPosition(double position) override;
  void ResetToDefault() override;
  void EndCapture() override;
  using CBaseParamViewer::GetParam;
  ICaptureParam& GetParam() override { return *m_writableParam; }
  double GetPageStepFactor() const override { return m_pageStepFactor; }
  void SetFineMode(bool on) override;
  bool IsFineMode() const override { return m_fineMode; }
  void SetFineFactor(int factor) override;
  int GetFineFactor() const override { return m_fineFactor; }
  void BeginMirrorCapture() override { ParamCapture().BeginCapture(); }
  void EndMirrorCapture() override { ParamCapture().EndCapture(); }

 private:
  Core::CEnable m_enable{true};
  ICaptureParam* m_writableParam;
  double m_pageStepFactor = 5.0;
  int32_t m_fineFactor = 10;
  bool m_fineMode = false;
};

}  // namespace Vexlo::DataModel::Controls

#pragma once
// Where a parameter's value lies on screen: every knob, slider, meter, axis
// and colour scale maps values to normalised view positions (0 at the start
// of the view, 1 at its end) and back through one of these.

#include <cstdint>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::Math {
class IFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Controls {

class IParamViewerConfig : public virtual IReverse {
 public:
  ~IParamViewerConfig() override = default;
  virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;
  // The shared pair of a response-curve code (EParamValueCurve).
  virtual void SetResponseCurve(int kind) = 0;
  // Borrowed: curve maps an unzoomed view position to a normalised value,
  // inverse maps back. Both must outlive their use here.
  virtual void SetCurveFunctions(const Math::IFunction& curve, const Math::IFunction& inverse) = 0;
  virtual void SetLogScale(bool log) = 0;
  virtual void SetUseParamCurve(bool use) = 0;
  // Below 1 is stored as 1.
  virtual void SetZoom(double zoom) = 0;
  virtual double GetZoom() const = 0;
  // Where the zoom window sits in the range: 0 at its start, 1 at its end.
  virtual void SetOffset(double offset) = 0;
  virtual double GetOffset() const = 0;
  virtual void SetPositionsZoomEnabled(bool enabled) = 0;
  virtual bool IsPositionsZoomEnabled() const = 0;
  virtual void SetPositionsZoomBaseFactor(int base) = 0;
  // -1: no cap.
  virtual void SetMaxPositionsZoom(int max) = 0;
  // -1 is continuous; 0 is stored as 1, below -1 as -1, and a discrete
  // parameter never gets more positions than it has values.
  virtual void SetPositionsCount(int count) = 0;
  virtual int GetPositionsCount() const = 0;
  // The positions across the whole range once the positions zoom refines
  // them.
  virtual int GetViewPositionsCount() const = 0;
  // How many of them the zoom window shows.
  virtual double GetVisiblePositionsCount() const = 0;
  virtual void ResetPositionsCount() = 0;
  virtual double GetDefaultPosition(bool clamp) const = 0;
  // Without clamp these tell where the whole range lies, also off-view.
  virtual double GetRangeStartPosition(bool clamp) const = 0;
  virtual double GetRangeEndPosition(bool clamp) const = 0;
  virtual double ValueToPosition(double value, bool clamp) const = 0;
  virtual double PositionToValue(double position) const = 0;
  // After every change that moves the mapping.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
  virtual Core::IEventProvider& GetOffsetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetParamInfoChangedEvent() const = 0;
  // SetPositionsCount without the changed event.
  virtual void ApplyPositionsCount(int count) = 0;
};

// Borrows its description, which must outlive it or be replaced first with
// SetParamInfo. Everything that needs a division, a logarithm or a power of
// the zoom is worked out when the description or a setting changes, so that
// the two mappings only multiply, call the curves and, on a log scale, take
// one logarithm or power.
class CParamViewerConfig : public virtual IParamViewerConfig {
 public:
  explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
  CParamViewerConfig(const CParamViewerConfig&) = delete;
  CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;

  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return m_reverse; }
  Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseChanged; }
  ~CParamViewerConfig() override;
  const Objects::IConstParamInfo& GetParamInfo() const override { return *m_info; }
  void SetResponseCurve(int kind) override;
  void SetCurveFunctions(const Math::IFunction& curve, const Math::IFunction& inverse) override;
  void SetLogScale(bool log) override;
  void SetUseParamCurve(bool use) override;
  void SetZoom(double zoom) override;
  double GetZoom() const override { return m_zoom; }
  void SetOffset(double offset) override;
  double GetOffset() const override { return m_offset; }
  void SetPositionsZoomEnabled(bool enabled) override;
  bool IsPositionsZoomEnabled() const override { return m_positionsZoom; }
  void SetPositionsZoomBaseFactor(int base) override;
  void SetMaxPositionsZoom(int max) override;
  void SetPositionsCount(int count) override;
  int GetPositionsCount() const override { return m_positionsCount; }
  int GetViewPositionsCount() const override { return m_viewPositionsCount; }
  double GetVisiblePositionsCount() const override;
  void ResetPositionsCount() override;
  double GetDefaultPosition(bool clamp) const override;
  double GetRangeStartPosition(bool clamp) const override;
  double GetRangeEndPosition(bool clamp) const override;
  double ValueToPosition(double value, bool clamp) const override;
  double PositionToValue(double position) const override;
  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }
  Core::IEventProvider& GetZoomChangedEvent() const override { return m_zoomChanged; }
  Core::IEventProvider& GetOffsetChangedEvent() const override { return m_offsetChanged; }
  Core::IEventProvider& GetParamInfoChangedEvent() const override { return m_infoChanged; }
  void ApplyPositionsCount(int count) override;

  // Binds another description (the skin's "param_info_id").
  void SetParamInfo(const Objects::IConstParamInfo& info);
  // Reads the description again.
  void UpdateRange();

 protected:
  // The count last asked for (-1: the description's own).
  int GetRequestedPositionsCount() const { return m_requestedPositionsCount; }

 private:
  // The count the description's own values give: -1 when continuous.
  int GetOwnPositionsCount() const;
  // The count as ApplyPositionsCount stores it, without noting the request.
  void StorePositionsCount(int count);
  // The positions-zoom factor and the count of view positions it gives,
  // kept current by every setter that moves them.
  void UpdateViewPositions();
  double Normalize(double value) const;
  double Denormalize(double normalized) const;
  double Snap(double value) const;

  const Objects::IConstParamInfo* m_info;
  const Math::IFunction* m_curve = nullptr;
  const Math::IFunction* m_inverseCurve = nullptr;
  int32_t m_positionsCount = -1;
  // What SetPositionsCount was last given: a discrete description is shown
  // with it, as far as its own count allows, whenever it changes.
  int32_t m_requestedPositionsCount = -1;
  int32_t m_viewPositionsCount = -1;
  bool m_reverse = false;
  bool m_logScale = false;
  bool m_useParamCurve = true;
  bool m_positionsZoom = false;
  double m_zoom = 1.0;
  double m_offset = 0.0;
  double m_positionsZoomBase = 1.0;
  double m_maxPositionsZoom = -1.0;
  double m_positionsZoomFactor = 1.0;
  double m_minimum = 0.0;
  double m_maximum = 0.0;
  double m_rangeScale = 0.0;
  double m_logFactor = 0.0;
  double m_ratio = 1.0;
  double m_zoomShift = 0.0;
  double m_inverseZoom = 1.0;
  mutable Core::CEventProvider m_reverseChanged;
  mutable Core::CEventProvider m_zoomChanged;
  mutable Core::CEventProvider m_offsetChanged;
  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_infoChanged;
  Core::TCommand<CParamViewerConfig> m_infoListener;
};

}  // namespace Vexlo::DataModel::Controls

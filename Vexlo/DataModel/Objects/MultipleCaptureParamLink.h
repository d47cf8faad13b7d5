#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/MultipleCaptureObjectLink.h"
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"
#include "Vexlo/DataModel/Objects/MultipleLinkFunctions.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

// Combines its source parameters into one value (a combining function, then
// the response function, over normalised ranges when asked, mirrored when
// reversed) and writes it to its destinations. A trigger window restricts
// which source changes count and, on a full transfer, which destinations
// are written.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                                  public IReverse {
 public:
  CMultipleCaptureParamLink();
  ~CMultipleCaptureParamLink() override;

  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return m_reverse; }
  Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseChanged; }

  // Null stops transfers.
  void SetCombiningFunction(LinkCombiningFunction function);
  void SetResponseCurve(EParamValueCurve code);
  // With owned true the link destroys function when it is replaced or the
  // link goes. Null gives the identity.
  void SetResponseFunction(const Math::IFunction* function, bool owned);
  void SetNormalized(bool normalized);
  // The bounds apply to values normalised by each parameter's own range
  // when the link is normalised.
  void SetTriggerMin(double value) { m_triggerMin = value; }
  void SetTriggerMax(double value) { m_triggerMax = value; }
  void EnableTriggerMin(bool enable) { m_triggerMinOn = enable; }
  void EnableTriggerMax(bool enable) { m_triggerMaxOn = enable; }

 protected:
  void Transfer(IConstCaptureParam* trigger) override;

 private:
  bool PassesTriggerWindow(const IConstCaptureParam& param) const;
  double Combine() const;

  Core::TOwnership<const Math::IFunction> m_response;
  bool m_reverse = false;
  LinkCombiningFunction m_combine = &MultipleLinkFunctions::Max;
  Core::CEventProvider m_reverseChanged;
  bool m_normalized = false;
  double m_triggerMin = 0.0;
  double m_triggerMax = 0.0;
  bool m_triggerMinOn = false;
  bool m_triggerMaxOn = false;
};

}  // namespace Vexlo::DataModel::Objects

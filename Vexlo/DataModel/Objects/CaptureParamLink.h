#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureObjectLink.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

using IConstCaptureParam = TIConstCaptureObject<double, IConstParamInfo>;
using ICaptureParam = TICaptureObject<double, IConstParamInfo>;

// The mapping every parameter link shares, from the source's range into the
// destination's. Normalised: through function over [0, 1], mirrored there
// when reversed; otherwise function of the plain value, mirrored in the
// destination's range when reversed.
double MapLinkedParamValue(double x, const IConstParamInfo& from, const IConstParamInfo& to,
                           const Math::IFunction& function, bool normalized, bool reverse);

// Maps the source parameter's value into the destination through a response
// function, optionally over normalised ranges, mirrored (reverse) or as
// relative moves (difference mode). The destination clamps what it gets.
class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>, public IReverse {
 public:
  CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* destination);
  ~CCaptureParamLink() override;

  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return m_reverse; }
  Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseChanged; }

  // The shared curve of the code (never owned).
  void SetResponseCurve(EParamValueCurve code);
  // With owned true the link destroys function when it is replaced or the
  // link goes. Null gives the identity.
  void SetResponseFunction(const Math::IFunction* function, bool owned);
  void SetNormalized(bool normalized);
  bool IsNormalized() const { return m_normalized; }
  // Switching the mode on transfers nothing: the next source move is the
  // first relative one.
  void SetDifferenceMode(bool differenceMode);
  bool IsDifferenceMode() const { return m_differenceMode; }

 protected:
  void Transfer() override;
  void OnEnabled() override;
  void OnBeforeDestinationChange() override;
  void OnAfterDestinationChange() override;

 private:
  double Map(double x) const;
  void OnDestinationInfoChanged();
  // A changed setting reaches the destination only through a reacting link:
  // a disabled or paused link leaves its destination alone.
  void TransferSetting();

  Core::TOwnership<const Math::IFunction> m_response;
  bool m_reverse = false;
  Core::CEventProvider m_reverseChanged;
  bool m_normalized = false;
  bool m_differenceMode = false;
  double m_lastSourceValue = 0.0;
  Core::TCommand<CCaptureParamLink> m_infoCommand;
};

}  // namespace Vexlo::DataModel::Objects

#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/DataModel/MultipleCaptureObjectLink.h"
#include "Vexlo/DataModel/Objects/CaptureObjectLinks.h"

namespace Vexlo::DataModel::Objects {

// Joins its source texts, in source order with the separator between each
// two, and gives the result to every destination, a destination that is
// also a source included (its change does not start another transfer).
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureStringObject, ICaptureStringObject> {
 public:
  CMultipleCaptureStringLink();
  ~CMultipleCaptureStringLink() override;

  // Null counts as "".
  void SetSeparator(const char* separator);

 protected:
  void Transfer(IConstCaptureStringObject* trigger) override;

 private:
  Core::CCharString m_separator;
};

}  // namespace Vexlo::DataModel::Objects

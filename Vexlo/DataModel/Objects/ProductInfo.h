#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IProductInfo.h"

namespace Vexlo::DataModel::Objects {

class CProductInfo : public virtual IConstProductInfo {
 public:
  CProductInfo(const char* vendorName = nullptr, const char* name = nullptr,
               const char* version = nullptr, const char* copyright = nullptr,
               const char* comment = nullptr);
  // Every field read through the interface; the copy starts with no listeners.
  explicit CProductInfo(const IConstProductInfo& other);
  CProductInfo(const CProductInfo& other);
  CProductInfo& operator=(const CProductInfo&) = delete;

  const char* GetName() const override;
  // The comment.
  const char* GetDescription() const override;
  Core::IEventProvider& GetChangedEvent() const override;
  ~CProductInfo() override;
  const char* GetVendorName() const override;
  // The name, unless a short name of its own is set.
  const char* GetShortName() const override;
  const char* GetVersion() const override;
  const char* GetCopyright() const override;

  void CopyFrom(const IConstProductInfo& other);

 private:
  Core::CCharString m_vendorName;
  Core::CCharString m_name;
  Core::CCharString m_version;
  Core::CCharString m_copyright;
  Core::CCharString m_comment;
  Core::CCharString m_shortName;
  mutable Core::CEventProvider m_changedEvent;
};

}  // namespace Vexlo::DataModel::Objects

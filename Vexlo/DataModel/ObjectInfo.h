#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::DataModel {

// The plain description: a name and a free text. Setters notify even when
// the text is unchanged; observers just re-read.
class CObjectInfo : public virtual IObjectInfo {
 public:
  explicit CObjectInfo(const char* name = nullptr, const char* description = nullptr);
  // The copy starts with no listeners.
  CObjectInfo(const CObjectInfo& other);
  CObjectInfo& operator=(const CObjectInfo&) = delete;

  const char* GetName() const override;
  const char* GetDescription() const override;
  Core::IEventProvider& GetChangedEvent() const override;
  ~CObjectInfo() override;
  void SetName(const char* name) override;
  void SetDescription(const char* description) override;
  // Copies both texts, then notifies once.
  virtual void CopyFrom(const IConstObjectInfo& other);
  virtual CObjectInfo& Assign(const IConstObjectInfo& other);
  virtual bool IsEqual(const IConstObjectInfo& other) const;

 protected:
  // For the copy operations of derived descriptions, which notify once at
  // their end.
  void CopyTextsFrom(const IConstObjectInfo& other);
  void NotifyChanged() const { m_changedEvent.Notify(); }

 private:
  mutable Core::CEventProvider m_changedEvent;
  Core::CCharString m_name;
  Core::CCharString m_description;
};

}  // namespace Vexlo::DataModel

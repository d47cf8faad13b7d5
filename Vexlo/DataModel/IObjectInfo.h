#pragma once
// Descriptions: what every published value carries besides its value (name,
// free description text, a change event, and whatever its kind adds). Texts
// handed out are owned by the description and are never null: an unset text
// reads as "".

namespace Vexlo::Core {
class IEventProvider;
}  // namespace Vexlo::Core

namespace Vexlo::DataModel {

class IConstObjectInfo {
 public:
  virtual const char* GetName() const = 0;
  virtual const char* GetDescription() const = 0;
  // Notified after every change. Read-only holders listen too, hence
  // reachable through the const interface.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual ~IConstObjectInfo() = default;
};

class IObjectInfo : public virtual IConstObjectInfo {
 public:
  ~IObjectInfo() override = default;
  // Null counts as the empty text.
  virtual void SetName(const char* name) = 0;
  virtual void SetDescription(const char* description) = 0;
};

}  // namespace Vexlo::DataModel

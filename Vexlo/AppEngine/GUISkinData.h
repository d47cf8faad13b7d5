#pragma once
// Everything one loaded skin (or one collection item of a skin) owns: its
// model and the objects that the element handler created, each in a
// registry kept in registration order, and the aggregation of the skin's
// edit gestures into one capture state.

#include <memory>
#include <string>
#include <vector>

#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::AppEngine {

// Visits the registered native widgets.
class INativeWidgetVisitor {
 public:
  virtual void Reserved() {}
  virtual void Visit(GUI::IWidget& widget) = 0;
  virtual ~INativeWidgetVisitor() = default;
};

class CGUISkinData : public ISkinUI {
 public:
  // None is owned.
  CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
  // Clears.
  ~CGUISkinData() override;
  CGUISkinData(const CGUISkinData&) = delete;
  CGUISkinData& operator=(const CGUISkinData&) = delete;

  // ICapture: the count of gestures in progress, the skin's own and those
  // of the aggregated captures. The begin event comes when it leaves 0,
  // the end event when it comes back to 0.
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return m_captureCount > 0; }
  void BeginCapture() override { OnBegin(); }
  void EndCapture() override { OnEnd(); }

  // ISkinUI.
  void RegisterFontFile(const char* path) override;
  void RegisterTooltip(GUI::IChildCreate* object, bool owned) override;
  void RegisterNativeWidget(GUI::IWidget* widget, bool owned) override;
  void RegisterLightWidget(GUI::ILightWidget* widget, bool owned) override;
  void RegisterLayoutCell(Layout::ILayoutCell* cell, bool owned) override;
  void RegisterItem(Layout::ITableLayoutRow* row) override;
  void AddDisconnectCommand(Core::ICommand* command, bool owned) override;
  void AddCapture(const Core::IConstCapture& capture) override;
  void RemoveCapture(const Core::IConstCapture& capture) override;
  int GetRefreshPriority() const override { return m_refreshPriority; }
  void SetRefreshPriority(int priority) override { m_refreshPriority = priority; }
  CSkinModel& GetSkinModel() override { return m_model; }
  const CSkinModel& GetSkinModel() const override { return m_model; }

  // The model's objects, then the cells (layout off, then detached), the
  // light widgets (detached) and the disconnect commands (run once, in
  // order).
  void Disconnect() override;
  // Forgets the captures, disconnects, clears the model, then deletes
  // what it owns: cells, rows, tooltips and windows, native widgets, light
  // widgets; unloads the font files.
  void Clear();

  void ForEachNativeWidget(INativeWidgetVisitor& visitor);
  int GetNativeWidgetCount() const { return static_cast<int>(m_nativeWidgets.size()); }
  int GetLightWidgetCount() const { return static_cast<int>(m_lightWidgets.size()); }
  int GetLayoutCellCount() const { return static_cast<int>(m_layoutCells.size()); }

 private:
  template <class T>
  struct TEntry {
    T* object;
    bool owned;
  };

  void OnBegin();
  void OnEnd();
  void DetachCaptures();

  CSkinModel m_model;
  int m_refreshPriority = 0;
  std::vector<std::string> m_fontFiles;
  std::vector<TEntry<GUI::IChildCreate>> m_tooltips;
  std::vector<TEntry<GUI::IWidget>> m_nativeWidgets;
  std::vector<TEntry<GUI::ILightWidget>> m_lightWidgets;
  std::vector<TEntry<Layout::ILayoutCell>> m_layoutCells;
  std::vector<Layout::ITableLayoutRow*> m_items;
  std::vector<TEntry<Core::ICommand>> m_disconnectCommands;
  std::vector<const Core::IConstCapture*> m_captures;
  int m_captureCount = 0;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  Core::TCommand<CGUISkinData> m_beginListener{this, &CGUISkinData::OnBegin};
  Core::TCommand<CGUISkinData> m_endListener{this, &CGUISkinData::OnEnd};
};

}  // namespace Vexlo::AppEngine

#pragma once
// The native widget in which a whole skin lives: it owns the skin data
// (the skin's model and every object its elements created), the parser and
// the skin UI factory, the timers that drive the model, the load log and
// the skin's saved state. Creating the widget loads its skin file; its
// destruction saves the skin's persistent values for the next load.
//
// Loading sequence of an owner: PreParseSkin (the request filter says
// which objects the skin refers to), publish those objects into
// GetSkinUI().GetSkinModel(), then SetSkinFilePath, whose creation runs the
// main pass only.

#include <atomic>
#include <memory>

#include "Vexlo/AppEngine/GUISkinData.h"
#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIFactory.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/System/ThreadInvokerSerializer.h"
#include "Vexlo/System/ThreadedTimer.h"
#include "Vexlo/System/TimerSerializer.h"

namespace Vexlo::Serialization {
class CIncrementalHistoryManager;
}  // namespace Vexlo::Serialization

namespace Vexlo::AppEngine {

class CGUISkinWidget;

// Every mouse event goes to the widget's default handling, except the
// clicks: a right click, and a left click with Control held, run the
// skin's right-click action; a plain left click goes nowhere.
class CSkinWidgetMouseTarget : public GUI::CMouseTarget {
 public:
  CSkinWidgetMouseTarget(GUI::IMouseTarget* defaultTarget, ISkinWidget& widget)
      : CMouseTarget(defaultTarget), m_widget(widget) {}
  void OnLeftClick(const GUI::IMouseEvent& e) override;
  void OnRightClick(const GUI::IMouseEvent& e) override;

 private:
  ISkinWidget& m_widget;
};

class CGUISkinWidget : public GUI::CCustomWidget,
                       public ISkinWidget,
                       public Serialization::ISerializable,
                       public GUI::CWidgetEventsTarget {
 public:
  CGUISkinWidget();
  ~CGUISkinWidget() override;
  CGUISkinWidget(const CGUISkinWidget&) = delete;
  CGUISkinWidget& operator=(const CGUISkinWidget&) = delete;

  // The owner's loading sequence. PreParseSkin answers the skin model's
  // request filter, or null when the pre-parse failed or logged an error.
  ISkinModelExposure* PreParseSkin(const char* path);
  // Stores the path, shows or hides the widget and creates it under the
  // parent; creation loads the skin, and a failed load abandons it (the
  // answer is whether the widget exists).
  bool SetSkinFilePath(GUI::IWidget& parent, const char* path, bool visible);
  bool SetSkinFilePath(GUI::NativeView parent, const char* path, bool visible);
  const char* GetSkinFilePath() const { return m_skinFilePath.GetString(); }
  void SetShowLoadReport(bool show) { m_showLoadReport = show; }

  const char* GetAuthor() const { return m_author.GetString(); }
  const char* GetComment() const { return m_comment.GetString(); }
  const char* GetName() const { return m_name.GetString(); }
  const char* GetLanguageVersion() const { return m_languageVersion.GetString(); }
  const char* GetEngineVersion() const { return m_engineVersion.GetString(); }
  bool GetShowInfo() const { return m_showInfo; }
  bool GetShowWarnings() const { return m_showWarnings; }

  Core::IEventProvider& GetWindowOpacityChangedEvent() { return m_opacityChanged; }
  // On the GUI thread, after a persistent value changed (on any thread).
  Core::IEventProvider& GetStateChangedEvent() { return m_stateChanged; }
  // At the end of an edit gesture that changed tracked values.
  Core::IEventProvider& GetStateEditedEvent() { return m_edited; }
  void SetDefaultRightClickAction(const DataModel::Objects::IConstAction* action) { m_defaultRightClick = action; }
  void SetUndoHistory(Serialization::CIncrementalHistoryManager* history) { m_history = history; }
  // Marks the edit gesture under way as one that changed the state, so
  // that its end records an undo step: for the values the owner publishes
  // into the skin's model (its plug-in's), which are not the skin's own.
  // May run on any thread.
  Core::ICommand& GetMarkStateChangedCommand() { return m_dirtyListener; }

  // "version" 2, then "state" (the model state).
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;
  bool Save(Serialization::IWriteDataStream& stream) const { return Serialize(stream); }
  bool Load(const Serialization::IReadDataStream& stream) { return DeSerialize(stream); }
  // Reads "state" into the caller's state, as Load would, applying nothing.
  bool ReadState(const Serialization::IReadDataStream& stream, CModelState& state);
  // Into the loaded skin's model; never an undo snapshot.
  void ApplyState(const CModelState& state, bool incremental);
  const CModelState& GetModelState() const { return m_modelState; }

  // ISkinWidget.
  GUI::IWidget* GetWidget() override { return this; }
  GUI::ILightWidget* GetLightWidget() override { return nullptr; }
  void SetAuthor(const char* text) override { m_author = text; }
  void SetComment(const char* text) override { m_comment = text; }
  void SetName(const char* text) override { m_name = text; }
  void SetLanguageVersion(const char* text) override { m_languageVersion = text; }
  void SetEngineVersion(const char* text) override { m_engineVersion = text; }
  void SetShowInfo(bool show) override { m_showInfo = show; }
  void SetShowWarnings(bool show) override { m_showWarnings = show; }
  ISkinUI& GetSkinUI() override { return m_skinData; }
  const ISkinUI& GetSkinUI() const override { return m_skinData; }
  void SetRefreshPriority(int priority) override;
  bool IsLoaded() const override { return m_loaded; }
  Core::IEventProvider& GetLoadedChangedEvent() const override { return m_loadedChanged; }
  void SetBackground(Graphics::I2DGraphics* background, bool owned) override;
  void SetWindowOpacity(double opacity) override;
  double GetWindowOpacity() const override;
  void SetRightClickAction(const DataModel::Objects::IConstAction* action) override { m_rightClick = action; }
  const DataModel::Objects::IConstAction* GetRightClickAction() const override {
    return m_rightClick ? m_rightClick : m_defaultRightClick;
  }

  // The widget.
  Graphics::I2DGraphics* GetGraphics() override { return m_background.Get(); }
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  GUI::IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
  // Creation loads the skin (Open); its answer decides whether creation
  // goes on.
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;
  void OnMovedToWindow(const GUI::IEvent& event) override;
  void OnSize(const GUI::ISizeEvent& event) override;

  CSkinUIFactory& GetFactory() { return m_factory; }
  CSkinParser& GetParser() { return m_parser; }
  CoreUtilities::CMemMessageLog& GetMessageLog() { return m_log; }
  System::IThreadInvoker& GetSkinThreadInvoker() { return m_threadInvoker; }

 private:
  // Listens to the model's persistent values on any thread: posts the
  // state-changed notification to the GUI thread while the widget has its
  // view; the post does nothing once the widget is gone.
  class CStateChangePoster;

  bool Open(const GUI::IWindowCreateEvent& event);
  void Close();
  void RegisterBuiltInObjects();
  void AttachModelListeners();
  void DetachModelListeners();
  // The loaded skin's values into the saved state.
  void RefreshModelState() const;
  void OnBeginCapture() { m_dirty.store(false); }
  void OnEndCapture();
  // Tracked values, like persistent ones, may change on any thread.
  void OnTrackedChanged() { m_dirty.store(true); }

  CoreUtilities::CMemMessageLog m_log;
  Core::TOwnership<Graphics::I2DGraphics> m_background;
  std::atomic<bool> m_dirty{false};
  Core::CCharString m_skinFilePath;
  Core::CCharString m_author;
  Core::CCharString m_name;
  Core::CCharString m_comment;
  Core::CCharString m_languageVersion;
  Core::CCharString m_engineVersion;
  bool m_showWarnings = true;
  bool m_showInfo = false;
  bool m_showLoadReport = true;
  bool m_loaded = false;
  mutable Core::CEventProvider m_loadedChanged;
  Core::CEventProvider m_stateChanged;
  Core::CEventProvider m_opacityChanged;
  System::CThreadedTimer m_threadedTimer;
  System::CTimerSerializer m_timerSerializer;
  System::CThreadInvokerSerializer m_threadInvoker;
  CSkinWidgetMouseTarget m_mouseTarget;
  CGUISkinData m_skinData;
  CSkinParser m_parser;
  CSkinUIFactory m_factory;
  double m_opacity = 1.0;
  Serialization::CIncrementalHistoryManager* m_history = nullptr;
  Core::CEventProvider m_edited;
  mutable CModelState m_modelState;
  const DataModel::Objects::IConstAction* m_rightClick = nullptr;
  const DataModel::Objects::IConstAction* m_defaultRightClick = nullptr;
  std::unique_ptr<CStateChangePoster> m_statePoster;
  Core::TCommand<CGUISkinWidget> m_dirtyListener{this, &CGUISkinWidget::OnTrackedChanged};
  Core::TCommand<CGUISkinWidget> m_beginCaptureListener{this, &CGUISkinWidget::OnBeginCapture};
  Core::TCommand<CGUISkinWidget> m_endCaptureListener{this, &CGUISkinWidget::OnEndCapture};
  bool m_listening = false;
};

}  // namespace Vexlo::AppEngine

/*
 * Loads a skin file when its native widget is created and takes it down when the widget goes. Open
 * registers the built-in objects, parses the file with m_modelState, then attaches the model
 * listeners and starts the timers; Close undoes this in reverse order. m_modelState links the
 * model to storage: saving refreshes it from a loaded model, reading writes into it and the next
 * load starts from it. Model changes take two paths: persistent values post a notification to the
 * GUI thread, while tracked values set m_dirty, which the end of an edit gesture turns into an
 * undo step.
 */
#include "Vexlo/AppEngine/GUISkinWidget.h"

#include "Vexlo/AppEngine/SkinLoadReport.h"
#include "Vexlo/DataModel/GUIWidgets/FineEditDialogs.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/GUI/ResourcesManager.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Runtime/InterfaceIds.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"

namespace Vexlo::AppEngine {

namespace {

constexpr int kInvokerPeriodMs = 50;

}  // namespace

// The model's persistent values may change on any thread (a hosted value,
// a script timer); the widget and its view belong to the GUI thread. The
// poster only reads an atomic flag that the GUI thread sets, and the
// posted command finds the widget through a shared token that the widget
// clears when it goes.
class CGUISkinWidget::CStateChangePoster : public Core::ICommand {
 public:
  // Shared by the poster and every CNotify it has posted, so it lives until the last pending
  // command is gone, even when the widget goes first.
  struct CToken {
    CGUISkinWidget* widget;
  };

  CStateChangePoster(CGUISkinWidget& widget, System::IThreadInvoker& invoker)
      : m_token(std::make_shared<CToken>(CToken{&widget})), m_invoker(invoker) {}
  ~CStateChangePoster() override { m_token->widget = nullptr; }

  void SetHasView(bool hasView) { m_hasView.store(hasView); }
  bool HasView() const { return m_hasView.load(); }

  void Execute() override {
    // Without a view nothing is queued, so changes made while the skin is being torn down raise no
    // notification.
    if (!m_hasView.load())
      return;
    m_invoker.Post(new CNotify(m_token), true);
  }

 private:
  class CNotify : public Core::ICommand {
   public:
    explicit CNotify(std::shared_ptr<CToken> token) : m_token(std::move(token)) {}
    void Execute() override {
      if (CGUISkinWidget* widget = m_token->widget)
        widget->m_stateChanged.Notify();
    }

   private:
    std::shared_ptr<CToken> m_token;
  };

  std::shared_ptr<CToken> m_token;
  System::IThreadInvoker& m_invoker;
  std::atomic<bool> m_hasView{false};
};

void CSkinWidgetMouseTarget::OnLeftClick(const GUI::IMouseEvent& e) {
  if (e.IsModifierKeyDown(2))
    OnRightClick(e);
}

void CSkinWidgetMouseTarget::OnRightClick(const GUI::IMouseEvent&) {
  // The answer is the skin's own action, else the owner's default; with neither, the click does
  // nothing. The cast is needed because the action is kept as const while running it is not a
  // const call.
  if (const DataModel::Objects::IConstAction* action = m_widget.GetRightClickAction())
    const_cast<DataModel::Objects::IConstAction*>(action)->Execute();
}

// Members are built in the order of their declaration, and each helper is handed pointers to
// earlier ones: timer, timer serializer, invoker, skin data, parser, factory. Keep that order when
// moving fields. The state poster takes the widget's own invoker, not m_threadInvoker, because its
// notification must run on the GUI thread and not in the model's queue.
CGUISkinWidget::CGUISkinWidget()
    : CWidgetEventsTarget(&CCustomWidget::GetEventsTarget()),
      m_threadedTimer(&CCustomWidget::GetThreadInvoker(), false),
      m_timerSerializer(&CCustomWidget::GetTimerProvider()),
      m_threadInvoker(&CCustomWidget::GetThreadInvoker(), &m_timerSerializer, kInvokerPeriodMs),
      m_mouseTarget(&CCustomWidget::GetMouseTarget(), *this),
      m_skinData(&m_timerSerializer, &m_threadInvoker, &m_log),
      m_parser(&m_log),
      m_factory(&m_log, m_parser, *this, GUI::CResourcesManager::GetInstance(), nullptr),
      m_statePoster(std::make_unique<CStateChangePoster>(*this, CCustomWidget::GetThreadInvoker())) {
  m_skinData.GetCaptureBeginEvent().AddListener(&m_beginCaptureListener);
  m_skinData.GetCaptureEndEvent().AddListener(&m_endCaptureListener);
  // The knobs, sliders and text controls of skins open their fine-edit
  // dialogs on the toolkit's windows.
  DataModel::GUIWidgets::InstallSysParamFineEditDialogs();
}

// The capture listeners leave first, so that a gesture ended by the teardown in Close records no
// undo step.
CGUISkinWidget::~CGUISkinWidget() {
  m_statePoster->SetHasView(false);
  m_skinData.GetCaptureBeginEvent().RemoveListenerAll(&m_beginCaptureListener);
  m_skinData.GetCaptureEndEvent().RemoveListenerAll(&m_endCaptureListener);
  Close();
  // The skin's timers leave the providers that outlive them.
  m_timerSerializer.Enable(false);
  m_background.Set(nullptr, 0);
  GUI::CResourcesManager::GetInstance().ReleaseResources();
}

ISkinModelExposure* CGUISkinWidget::PreParseSkin(const char* path) {
  const bool parsed = m_factory.PreParseSkinFile(path);
  // Warnings alone do not fail the pre-parse, but one logged error does, even when the parser
  // itself answered true. The log is cleared afterwards so that these errors do not count against
  // the main pass in Open.
  const bool clean = parsed && m_log.GetMessagesCount(Core::IMessageLog::kError) == 0;
  if (m_showLoadReport)
    ShowSkinLoadReport(m_log, GetNativeWindow(), m_showWarnings, m_showInfo, path);
  m_log.Clear();
  return clean ? &m_skinData.GetSkinModel().GetRequiredObjects() : nullptr;
}

bool CGUISkinWidget::SetSkinFilePath(GUI::IWidget& parent, const char* path, bool visible) {
  m_skinFilePath = path ? path : "";
  Show(visible);
  return Create(parent);
}

bool CGUISkinWidget::SetSkinFilePath(GUI::NativeView parent, const char* path, bool visible) {
  m_skinFilePath = path ? path : "";
  Show(visible);
  return CreateInNativeView(parent);
}

bool CGUISkinWidget::OnCreate(const GUI::IWindowCreateEvent& event) { return Open(event); }

void CGUISkinWidget::RegisterBuiltInObjects() {
  // Runs before the parse, so that skin elements can refer to these names, and again on each load,
  // because Close clears the model. Ownership 0 keeps the dictionary from deleting the invoker and
  // the widget, which are not its to delete.
  Runtime::IDynamicObjectsDictionary& objects = m_skinData.GetSkinModel().GetObjectsDictionary();
  auto* thread = new Runtime::CDynamicObject(1);
  thread->AddMember(new Core::TOwnership<Core::IRefreshTime>(&m_threadInvoker, 0),
                    Runtime::InterfaceIds::kIRefreshTime);
  objects.AddObject("vexloUI.model_thread", thread, 1);
  auto* widget = new Runtime::CDynamicObject(1);
  widget->AddMember(new Core::TOwnership<GUI::IWidget>(this, 0), Runtime::InterfaceIds::kIWidget);
  objects.AddObject("vexloUI.widget", widget, 1);
}

bool CGUISkinWidget::Open(const GUI::IWindowCreateEvent& event) {
  m_opacity = 1.0;
  bool loaded = CWidgetEventsTarget::OnCreate(event);
  if (loaded) {
    m_statePoster->SetHasView(true);
    RegisterBuiltInObjects();
    loaded = m_factory.ParseSkinFile(m_skinFilePath.GetString(), &m_modelState) &&
             m_log.GetMessagesCount(Core::IMessageLog::kError) == 0;
    if (m_showLoadReport)
      ShowSkinLoadReport(m_log, GetNativeWindow(), m_showWarnings, m_showInfo, m_skinFilePath.GetString());
    // One missing dimension is enough: a skin that ends up 300 by 0 becomes 20 by 20, not 300 by
    // 20.
    const Core::C2DSize size = GetSize();
    if (size.width == 0 || size.height == 0)
      SetSize(Core::C2DSize(20, 20));
    if (loaded) {
      GUI::CResourcesManager::GetInstance().ReleaseResources();
      AttachModelListeners();
    }
    m_log.Clear();
    if (loaded) {
      // The refresh starts only after the parse has succeeded and the listeners are attached, so
      // the model does not run half built.
      m_threadInvoker.StartRefresh();
      if (m_skinData.GetRefreshPriority() != 0)
        m_threadedTimer.Enable(true);
      m_loaded = true;
      m_loadedChanged.Notify();
    }
  }
  // Nothing of this load stays registered on the parser.
  m_parser.ResetElementHandlers();
  m_factory.ResetHandlerState();
  if (!loaded)
    m_statePoster->SetHasView(false);
  return loaded;
}

void CGUISkinWidget::AttachModelListeners() {
  // m_listening pairs this with DetachModelListeners, so a second call cannot register the
  // listeners twice and make one change notify twice.
  if (m_listening)
    return;
  m_listening = true;
  CSkinModel& model = m_skinData.GetSkinModel();
  model.GetPersistentChangedEvent().AddListener(m_statePoster.get());
  model.GetTrackedChangedEvent().AddListener(&m_dirtyListener);
}

void CGUISkinWidget::DetachModelListeners() {
  if (!m_listening)
    return;
  m_listening = false;
  CSkinModel& model = m_skinData.GetSkinModel();
  model.GetPersistentChangedEvent().RemoveListenerAll(m_statePoster.get());
  model.GetTrackedChangedEvent().RemoveListenerAll(&m_dirtyListener);
}

// Timers and refresh stop first, so nothing new reaches the skin objects that Clear deletes. The
// queue is emptied before Clear because waiting commands may refer to those objects, and again
// after it because the disconnect commands run by Clear may post more. Runs from both OnDestroy
// and the destructor; m_loaded makes only the first call after a load notify.
void CGUISkinWidget::Close() {
  m_threadedTimer.Enable(false);
  m_threadInvoker.StopRefresh();
  m_threadInvoker.ClearQueue();
  DetachModelListeners();
  m_skinData.Clear();
  m_threadInvoker.ClearQueue();
  if (m_loaded) {
    m_loaded = false;
    m_loadedChanged.Notify();
  }
}

void CGUISkinWidget::OnDestroy(const GUI::IEvent& event) {
  // Only a loaded skin has values to keep: a failed load must not
  // overwrite the state it could not apply.
  if (IsCreated())
    RefreshModelState();
  m_statePoster->SetHasView(false);
  CWidgetEventsTarget::OnDestroy(event);
  Close();
}

void CGUISkinWidget::OnMovedToWindow(const GUI::IEvent& event) {
  CWidgetEventsTarget::OnMovedToWindow(event);
  SetWindowOpacity(m_opacity);
}

void CGUISkinWidget::OnSize(const GUI::ISizeEvent& event) {
  if (m_background.Get())
    m_background->SetSize(event.GetSize());
  CWidgetEventsTarget::OnSize(event);
}

void CGUISkinWidget::SetRefreshPriority(int priority) {
  // Refresh priority starts at 0, which matches the widget's own provider set in the constructor,
  // so an unchanged value needs no switch.
  if (priority == m_skinData.GetRefreshPriority())
    return;
  m_skinData.SetRefreshPriority(priority);
  if (priority == 1 || priority == 2)
    m_timerSerializer.SetTimerProvider(&m_threadedTimer);
  else
    m_timerSerializer.SetTimerProvider(&CCustomWidget::GetTimerProvider());
}

void CGUISkinWidget::SetBackground(Graphics::I2DGraphics* background, bool owned) {
  m_background.Set(background, owned ? 1 : 0);
  if (background)
    background->SetSize(GetSize());
}

void CGUISkinWidget::SetWindowOpacity(double opacity) {
  // Without a window the value is only stored; OnMovedToWindow applies it later and, since it
  // passes the same value, raises no event. The scale maps 0 to 35.5 / 255, about 0.14, and 0.5 to
  // 145.5 / 255, about 0.57.
  const bool changed = opacity != m_opacity;
  m_opacity = opacity;
  GUI::NativeWindow window = GetNativeWindow();
  if (!window)
    return;
  // Even a fully transparent skin leaves a faint window to find again.
  const float alpha = static_cast<float>(opacity * 220.0 + 35.5) * (1.0f / 255.0f);
  GUI::SetWindowOpacity(window, alpha);
  if (changed)
    m_opacityChanged.Notify();
}

double CGUISkinWidget::GetWindowOpacity() const {
  GUI::NativeWindow window = const_cast<CGUISkinWidget*>(this)->GetNativeWindow();
  // A window that is opaque answers 1.0 whatever was requested; otherwise the answer is the
  // requested value, not the scaled alpha.
  if (window && GUI::IsWindowOpaque(window))
    return 1.0;
  return m_opacity;
}

void CGUISkinWidget::OnEndCapture() {
  // Reading and clearing the flag is one atomic step, because a tracked value may change on
  // another thread meanwhile. OnBeginCapture cleared it too, so changes made between gestures do
  // not count.
  if (!m_dirty.exchange(false))
    return;
  m_edited.Notify();
  // Values written by an undo or redo in progress must not be recorded as a new step.
  if (m_history && !m_history->IsRestoring())
    m_history->SaveState();
}

void CGUISkinWidget::RefreshModelState() const {
  if (m_loaded)
    const_cast<CSkinModel&>(m_skinData.GetSkinModel()).SaveState(m_modelState);
}

bool CGUISkinWidget::Serialize(Serialization::IWriteDataStream& stream) const {
  if (IsCreated())
    RefreshModelState();
  stream.WriteInt("version", 2);
  stream.WriteObject("state", m_modelState);
  return true;
}

bool CGUISkinWidget::ReadState(const Serialization::IReadDataStream& stream, CModelState& state) {
  // An incremental stream carries only changes: the rest keeps its
  // current values.
  if (stream.IsIncremental() && IsCreated() && m_loaded)
    m_skinData.GetSkinModel().SaveState(state);
  // A full stream without "state" resets the values, while an incremental one without it means
  // that nothing changed.
  if (!stream.ReadObject("state", state) && !stream.IsIncremental())
    state.Clear();
  return true;
}

bool CGUISkinWidget::DeSerialize(const Serialization::IReadDataStream& stream) {
  ReadState(stream, m_modelState);
  ApplyState(m_modelState, stream.IsIncremental());
  return true;
}

void CGUISkinWidget::ApplyState(const CModelState& state, bool incremental) {
  // Without a loaded skin the state waits for the next load.
  if (!m_loaded) {
    if (&state != &m_modelState)
      m_modelState = state;
    return;
  }
  CSkinModel& model = m_skinData.GetSkinModel();
  // Loading writes tracked values; with the listener attached they would mark the gesture under
  // way as an edit and add an undo step. The persistent listener stays, so the state-changed
  // notification still goes out.
  const bool listening = m_listening;
  if (listening)
    model.GetTrackedChangedEvent().RemoveListenerAll(&m_dirtyListener);
  model.LoadState(state, incremental);
  if (listening)
    model.GetTrackedChangedEvent().AddListener(&m_dirtyListener);
}

}  // namespace Vexlo::AppEngine

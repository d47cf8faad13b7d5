/*
 * Reads a skin from a file or inline text and runs it inside another skin, with a model of its own
 * that shares the parent's objects. PreLoad only collects the objects that the content asks for.
 * Load unloads the old content and calls RunPasses, which pre-parses, shares the requested objects
 * and then runs the main parse. The content draws through a GraphicsWrapper, whose inner graphics
 * is swapped while the wrapper stays. Content built while the owner's model is disabled stays
 * pending until OnOwnerEnabledChanged finds it enabled.
 */
#include "Vexlo/AppEngine/GUISubSkinLightWidget.h"

#include <algorithm>
#include <cstring>

#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/SkinLoadReport.h"
#include "Vexlo/AppEngine/SkinModelSharing.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIFactory.h"
#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/Graphics/SimpleGraphics.h"
#include "Vexlo/Layout/GroupLayoutCell.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"
#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::AppEngine {

namespace {

// '\\' becomes '/', runs of '/' become one.
std::string NormalizeSubSkinPath(const char* path) {
  // For example "ui\/a//b" becomes "ui/a/b", so that two spellings of one file compare equal in
  // ChangeSource. A null path gives an empty string.
  std::string normalized;
  for (const char* c = path ? path : ""; *c; ++c) {
    const char ch = *c == '\\' ? '/' : *c;
    if (ch == '/' && !normalized.empty() && normalized.back() == '/')
      continue;
    normalized.push_back(ch);
  }
  return normalized;
}

// The sub-skins being read on this thread, outermost first (an empty entry
// for inline text): a sub-skin that names a file being read above it, or
// nests too deep, is refused instead of read again and again.
thread_local std::vector<std::string> tl_loading;

// Keeps one entry on the list for as long as it is in scope, so every way out of a pass removes it
// again. Create it only after CheckRecursion, which would otherwise find the file's own entry. A
// copy would remove an entry twice, hence no copying.
class CLoadingEntry {
 public:
  explicit CLoadingEntry(const std::string& path) { tl_loading.push_back(path); }
  ~CLoadingEntry() { tl_loading.pop_back(); }
  CLoadingEntry(const CLoadingEntry&) = delete;
  CLoadingEntry& operator=(const CLoadingEntry&) = delete;
};

void CopyMessages(const CoreUtilities::CMemMessageLog& from, Core::IMessageLog* to) {
  if (!to)
    return;
  for (int i = 0, count = static_cast<int>(from.GetCount()); i < count; ++i)
    to->AddMessage(from.GetMessageType(i), from.GetMessageText(i), 0);
}

}  // namespace

// Only detaches the relays; deleting the inner graphics is left to the widget, which knows whether
// it owns it.
GraphicsWrapper::~GraphicsWrapper() { SetInner(nullptr); }

// Hands the previous graphics back undeleted and already cut off from the relays, so the caller
// can delete it without leaving the wrapper registered on its events.
Graphics::I2DGraphics* GraphicsWrapper::SetInner(Graphics::I2DGraphics* inner) {
  Graphics::I2DGraphics* previous = m_inner;
  if (previous) {
    previous->GetInvalidateEvent().RemoveListenerAll(&m_invalidateRelay);
    previous->GetSizeChangedEvent().RemoveListenerAll(&m_sizeRelay);
  }
  m_inner = inner;
  if (inner) {
    inner->GetInvalidateEvent().AddListener(&m_invalidateRelay);
    inner->GetSizeChangedEvent().AddListener(&m_sizeRelay);
  }
  return previous;
}

void GraphicsWrapper::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const {
  if (m_inner)
    m_inner->Draw(surface, region);
}

bool GraphicsWrapper::HitTest(const Core::C2DPoint& point) const { return m_inner && m_inner->HitTest(point); }

bool GraphicsWrapper::IsTransparent() const { return !m_inner || m_inner->IsTransparent(); }

Core::C2DSize GraphicsWrapper::GetSize() const { return m_inner ? m_inner->GetSize() : Core::C2DSize(); }

// The size is kept only by the inner graphics: with none set the call is lost, and GetSize answers
// a default size.
void GraphicsWrapper::SetSize(const Core::C2DSize& size) {
  if (m_inner)
    m_inner->SetSize(size);
}

// A source change of a loaded sub-skin runs after the event that caused it
// (a click inside the sub-skin itself may have written the source).
class CGUISubSkinLightWidget::CDeferredLoad : public Core::ICommand {
 public:
  // The state is copied because the caller's may be gone when the command runs. The source is not
  // copied: Load reads the one stored by then, so of several queued changes the latest source is
  // loaded.
  CDeferredLoad(std::shared_ptr<CGUISubSkinLightWidget*> token, const CModelState* state)
      : m_token(std::move(token)), m_state(state ? std::make_unique<CModelState>(*state) : nullptr) {}
  void Execute() override {
    // The widget's destructor nulls the shared pointer, so a command still queued at that point
    // does nothing.
    if (CGUISubSkinLightWidget* widget = *m_token)
      widget->Load(m_state.get());
  }

 private:
  std::shared_ptr<CGUISubSkinLightWidget*> m_token;
  std::unique_ptr<CModelState> m_state;
};

CGUISubSkinLightWidget::CGUISubSkinLightWidget(ISkinUI& ownerSkinUI, Graphics::CGraphicResourcesManager& resources,
                                               const CSkinUIElementsHandler::CHandlerState& parentState,
                                               const Serialization::ISerialize& parserState)
    : m_ownerSkinUI(ownerSkinUI),
      m_resources(resources),
      m_parentState(parentState),
      m_mouseTarget(CLightWidget::GetMouseTarget(), *this),
      m_skinData(ownerSkinUI.GetSkinModel().GetTimerProvider(), ownerSkinUI.GetSkinModel().GetThreadInvoker(),
                 &m_log),
      m_token(std::make_shared<CGUISubSkinLightWidget*>(this)) {
  // A snapshot of the parent's parser state; each later load restores it, long after the parent's
  // own parse has ended.
  parserState.Serialize(m_parserState);
  m_ownerSkinUI.GetSkinModel().GetEnabledChangedEvent().AddListener(&m_enableFollower);
  ConnectGraphics();
}

CGUISubSkinLightWidget::~CGUISubSkinLightWidget() {
  *m_token = nullptr;
  DisconnectGraphics();
  m_ownerSkinUI.GetSkinModel().GetEnabledChangedEvent().RemoveListenerAll(&m_enableFollower);
  Disconnect();
  // The inner graphics is detached before it is deleted, otherwise the wrapper's destructor would
  // remove its relays from a deleted object.
  Graphics::I2DGraphics* inner = m_graphics.SetInner(nullptr);
  if (m_innerOwned)
    delete inner;
}

void CGUISubSkinLightWidget::StoreSource(const char* source, int kind) {
  // The kind is the index into m_sources, so an unknown one must stop here. Each kind has its own
  // slot: storing inline text leaves the file path in place.
  if (kind != kFileSource && kind != kInlineSource)
    return;
  m_kind = kind;
  m_sources[kind] = source ? source : "";
}

const char* CGUISubSkinLightWidget::GetCurrentSource() const { return m_sources[m_kind].GetString(); }

const ISkinModelExposure& CGUISubSkinLightWidget::GetRequestedObjects() {
  return m_skinData.GetSkinModel().GetRequiredObjects();
}

void CGUISubSkinLightWidget::PrepareParser(CSkinParser& parser) {
  std::unique_ptr<CSkinParser::CPublicState> state(parser.CreatePublicState(CSkinParser::CPublicState::kEverything));
  state->DeSerialize(m_parserState);
}

// Resolves against the "rootFilePath" of the saved parser state. An empty answer is treated by
// CheckRecursion like inline text, for which only the depth is checked.
std::string CGUISubSkinLightWidget::AbsolutePath(const char* normalized) const {
  Core::CCharString root;
  Serialization::NamedValueText::Read(m_parserState, "rootFilePath", root);
  System::CFilePath file(normalized);
  file.Normalize();
  file.MakeAbsolute(root.GetString());
  return file.GetPath() ? file.GetPath() : "";
}

bool CGUISubSkinLightWidget::CheckRecursion(const std::string& path, Core::IMessageLog& log) {
  Core::CCharString current;
  Serialization::NamedValueText::Read(m_parserState, "currentFile", current);
  bool above = !path.empty() && std::find(tl_loading.begin(), tl_loading.end(), path) != tl_loading.end();
  // A deferred load runs when the containing file is no longer on the thread's list, so the file
  // that was current when the parser state was saved is compared as well.
  if (!above && !path.empty() && current.GetLength() > 0)
    above = AbsolutePath(current.GetString()) == path;
  std::string message;
  if (above)
    message = "Sub-skin not loaded, its file is being loaded by a skin that contains it: " + path;
  else if (tl_loading.size() >= static_cast<std::size_t>(kMaxNesting))
    message = "Sub-skin not loaded, sub-skins nest deeper than " + std::to_string(kMaxNesting) + " levels: " +
              (path.empty() ? std::string("innerORMEL") : path);
  if (message.empty())
    return true;
  log.AddMessage(Core::IMessageLog::kError, message.c_str(), 0);
  return false;
}

bool CGUISubSkinLightWidget::PreLoad(const char* source, int kind, Core::IMessageLog* log) {
  // Clears the model first, so that GetRequestedObjects answers for this source and not for the
  // previous content.
  Unload();
  StoreSource(source, kind);
  const char* text = source ? source : "";
  // An empty source is a valid one: nothing to load and nothing requested.
  if (!*text)
    return true;
  if (kind != kFileSource && kind != kInlineSource)
    return false;
  bool result = false;
  {
    CSkinParser parser(&m_log);
    PrepareParser(parser);
    CSkinUIFactory factory(&m_log, parser, *this, m_resources, nullptr);
    factory.GetElementsHandler().RestoreHandlerState(m_parentState);
    const std::string path = kind == kFileSource ? NormalizeSubSkinPath(text) : std::string();
    const std::string absolute = kind == kFileSource ? AbsolutePath(path.c_str()) : std::string();
    if (CheckRecursion(absolute, m_log)) {
      CLoadingEntry entry(absolute);
      result = kind == kFileSource ? factory.PreParseSkinFile(path.c_str()) : factory.PreParseSkinString(text);
    }
    factory.ResetHandlerState();
  }
  // The messages go to the caller's log and leave the widget's own, where an old error would make
  // the next Load look failed.
  CopyMessages(m_log, log);
  m_log.Clear();
  return result;
}

// Answers whether both passes succeeded. The exists flag turns false only for a file that failed
// to pre-parse and cannot be found, which lets Load tell a missing file from a broken one.
bool CGUISubSkinLightWidget::RunPasses(const char* source, int kind, const CModelState* state, bool& exists) {
  exists = true;
  CSkinParser parser(&m_log);
  PrepareParser(parser);
  CSkinUIFactory factory(&m_log, parser, *this, m_resources, nullptr);
  CSkinUIElementsHandler& handler = factory.GetElementsHandler();
  handler.RestoreHandlerState(m_parentState);
  // The container lays the content out with the rest of the parent, and
  // the content's model waits for the owner's.
  handler.SetLayoutOnBuild(false);
  handler.GetModelFactory().SetEnableOnBuild(false);

  const std::string path = kind == kFileSource ? NormalizeSubSkinPath(source) : std::string();
  const std::string absolute = kind == kFileSource ? AbsolutePath(path.c_str()) : std::string();
  if (!CheckRecursion(absolute, m_log))
    return false;
  CLoadingEntry entry(absolute);

  bool result = kind == kInlineSource ? factory.PreParseSkinString(source) : factory.PreParseSkinFile(path.c_str());
  if (!result && kind == kFileSource)
    exists = parser.FileExists(absolute.c_str());
  CSkinModel& model = m_skinData.GetSkinModel();
  // The pre-parse has filled the list of required objects and the main pass resolves them, so
  // sharing has to happen between the two.
  if (result)
    result = ShareAllObjects(model, m_ownerSkinUI.GetSkinModel(), &model.GetRequiredObjects());
  if (result) {
    // Restores the parser state again, so that the main pass starts from the same settings as the
    // pre-parse whatever that one changed.
    PrepareParser(parser);
    result = kind == kInlineSource ? factory.ParseSkinString(source, state) : factory.ParseSkinFile(path.c_str(), state);
  }
  if (result) {
    // Enabling on build was switched off above, so the model takes the owner's state here. With a
    // disabled owner the content is complete but only pending, and the loaded event waits.
    model.Enable(m_ownerSkinUI.GetSkinModel().IsEnabled());
    if (model.IsEnabled())
      SetLoaded(true);
    else
      m_pending = true;
  }
  parser.ResetElementHandlers();
  factory.ResetHandlerState();
  return result;
}

bool CGUISubSkinLightWidget::Load(const CModelState* state) {
  // Reloading keeps the values the sub-skin has.
  std::unique_ptr<CModelState> kept;
  // Must come before Unload, which clears the model. Pending content has values to keep too,
  // although it is not yet loaded.
  if (!state && (m_loaded || m_pending)) {
    kept = std::make_unique<CModelState>();
    m_skinData.GetSkinModel().SaveState(*kept);
    state = kept.get();
  }
  Layout::IGroupLayoutCell* container = m_parentState.rootCell;
  // Layout stays off while cells go and come, and then returns to its former setting: a container
  // that was already suspended by its parent stays suspended.
  const bool layout = container && container->IsLayoutEnabled();
  if (container)
    container->SetLayoutEnabled(false);
  Unload();

  bool result = true;
  const std::string source = GetCurrentSource();
  if (!source.empty()) {
    const std::string title = m_kind == kFileSource ? NormalizeSubSkinPath(source.c_str()) : "innerORMEL";
    // Edit gestures inside the sub-skin count as gestures of the owner, so they reach the owner's
    // undo handling. m_aggregating makes Disconnect undo this once.
    m_ownerSkinUI.AddCapture(m_skinData);
    m_aggregating = true;
    // A pass that succeeded but logged an error still shows the report, while its content stays.
    const auto failed = [this](bool passed) {
      return !passed || m_log.GetMessagesCount(Core::IMessageLog::kError) > 0;
    };
    bool exists = true;
    result = RunPasses(source.c_str(), m_kind, state, exists);
    if (exists && failed(result))
      ShowSkinLoadReport(m_log, nullptr, m_showWarnings, m_showInfo, title.c_str());
    m_log.Clear();
    // Falls back to the initial file when another file fails. Only one report appears: if the
    // first file exists but is broken, it was reported above and the fallback stays silent; if it
    // was missing, a failure of the fallback is reported.
    if (!result && m_kind == kFileSource && m_initialFileSource.GetLength() > 0) {
      const bool firstExisted = exists;
      const std::string initial = NormalizeSubSkinPath(m_initialFileSource.GetString());
      result = RunPasses(initial.c_str(), kFileSource, state, exists);
      if (!firstExisted && failed(result))
        ShowSkinLoadReport(m_log, nullptr, m_showWarnings, m_showInfo, initial.c_str());
      m_log.Clear();
    }
    if (!result)
      Unload();
  }
  if (container)
    container->SetLayoutEnabled(layout);
  // Also true for pending content, unlike m_loaded, so ChangeSource can put a state straight into
  // a model that waits for its owner. An empty source succeeds but leaves this false.
  m_contentLoaded = result && !source.empty();
  return result;
}

void CGUISubSkinLightWidget::ChangeSource(const char* source, int kind, const CModelState* state) {
  if (kind != kFileSource && kind != kInlineSource)
    return;
  const char* text = source ? source : "";
  bool differs = kind != m_kind;
  // Files are compared in normalized form, so "a\b" and "a/b" do not cause a reload; inline text
  // must match exactly.
  if (!differs)
    differs = kind == kFileSource ? NormalizeSubSkinPath(text) != NormalizeSubSkinPath(m_sources[kind].GetString())
                                  : std::strcmp(text, m_sources[kind].GetString()) != 0;
  if (differs) {
    // Stored before the load is posted or run, because Load takes its source from here.
    StoreSource(text, kind);
    System::IThreadInvoker* invoker = nullptr;
    if (m_loaded) {
      if (GUI::IWidget* host = GetHostWidget())
        invoker = &host->GetThreadInvoker();
      else
        invoker = m_skinData.GetSkinModel().GetThreadInvoker();
    }
    // Only loaded content defers the load; with no invoker, or when the post is refused, it runs
    // at once. After a deferred load the event below comes before the new content does.
    if (!invoker || !invoker->Post(new CDeferredLoad(m_token, state), true))
      Load(state);
    if (kind == kInlineSource)
      m_inlineChanged.Notify();
    else
      m_sourceChanged.Notify();
    return;
  }
  if (!state)
    return;
  // A state given before the content was read (the parent applies its
  // saved values before it opens its sub-skins) is read with it, not lost.
  if (m_contentLoaded)
    m_skinData.GetSkinModel().LoadState(*state, false);
  else
    Load(state);
}

// The owner drops the capture before Clear empties the skin data behind it. With the flag reset a
// repeated call skips the removal, as when the destructor follows an Unload.
void CGUISubSkinLightWidget::Disconnect() {
  if (m_aggregating) {
    m_aggregating = false;
    m_ownerSkinUI.RemoveCapture(m_skinData);
  }
  m_skinData.Clear();
}

void CGUISubSkinLightWidget::Unload() {
  Disconnect();
  // An empty graphics takes over instead of null, because the wrapper's size lives in its inner
  // graphics and would be lost until the next load.
  ReplaceInner(new Graphics::C2DEmptyGraphics(true), true);
  m_pending = false;
  m_contentLoaded = false;
  SetLoaded(false);
}

void CGUISubSkinLightWidget::ReplaceInner(Graphics::I2DGraphics* graphics, bool owned) {
  // The size is read before the swap and set before the relays are attached, so the new graphics
  // takes the old size without raising a size change through the wrapper.
  const Core::C2DSize size = m_graphics.GetSize();
  if (graphics)
    graphics->SetSize(size);
  Graphics::I2DGraphics* previous = m_graphics.SetInner(graphics);
  // Until the assignment below, m_innerOwned still describes the previous graphics.
  if (m_innerOwned)
    delete previous;
  m_innerOwned = owned;
  RequestRedraw();
}

void CGUISubSkinLightWidget::SetBackground(Graphics::I2DGraphics* background, bool owned) {
  ReplaceInner(background, owned);
}

void CGUISubSkinLightWidget::SetLoaded(bool loaded) {
  if (loaded == m_loaded)
    return;
  m_loaded = loaded;
  m_loadedChanged.Notify();
}

void CGUISubSkinLightWidget::OnOwnerEnabledChanged() {
  CSkinModel& model = m_skinData.GetSkinModel();
  // Disabling the owner disables this model but leaves m_loaded set; only pending content changes
  // its loaded state here, once, when the owner is first enabled.
  model.Enable(m_ownerSkinUI.GetSkinModel().IsEnabled());
  if (m_pending && model.IsEnabled()) {
    m_pending = false;
    SetLoaded(true);
  }
}

}  // namespace Vexlo::AppEngine

#pragma once
// A skin inside a skin: the windowless widget of an ORMEL_WIDGET element.
// It shows a second skin document (a file, or skin text written inside the
// element) with a skin data, a model, a parser and a factory of its own,
// placed in the container that the element opened. The parent hands it a
// copy of its building position and of its parser's public state (file
// paths and, unless switched off, variables, templates and defines); the
// parent's objects that the sub-skin refers to are added to its model.
//
// It loads after the parent's widgets are built, follows the enabled state
// of the parent's model, and can switch to another source at run time.

#include <memory>
#include <string>
#include <vector>

#include "Vexlo/AppEngine/GUISkinData.h"
#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/I2DGraphics.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace Vexlo::AppEngine {

class CModelState;
class ISkinModelExposure;

// Draws through one inner drawable, or nothing without one; its events
// re-notify the inner drawable's, so the widget that shows the wrapper
// follows whatever drawable is put in.
class GraphicsWrapper : public Graphics::I2DGraphics {
 public:
  GraphicsWrapper() = default;
  ~GraphicsWrapper() override;
  GraphicsWrapper(const GraphicsWrapper&) = delete;
  GraphicsWrapper& operator=(const GraphicsWrapper&) = delete;

  // Answers the previous inner drawable (the caller disposes of it).
  Graphics::I2DGraphics* SetInner(Graphics::I2DGraphics* inner);
  Graphics::I2DGraphics* GetInner() const { return m_inner; }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override;
  Core::C2DSize GetSize() const override;
  void SetSize(const Core::C2DSize& size) override;
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const override { return m_invalidate; }

 private:
  void OnInnerInvalidated(const Core::C2DRectangle& rectangle) { m_invalidate.Notify(rectangle); }
  void OnInnerSizeChanged() { m_sizeChanged.Notify(); }

  Graphics::I2DGraphics* m_inner = nullptr;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
  Core::TArgCommand<GraphicsWrapper, const Core::C2DRectangle&> m_invalidateRelay{
      this, &GraphicsWrapper::OnInnerInvalidated};
  Core::TCommand<GraphicsWrapper> m_sizeRelay{this, &GraphicsWrapper::OnInnerSizeChanged};
};

class CGUISubSkinLightWidget : public GUI::CLightWidget, public ISkinWidget, public Core::IDisconnect {
 public:
  // Source kinds.
  static constexpr int kFileSource = 0;
  static constexpr int kInlineSource = 1;
  // Sub-skins inside sub-skins load at most this deep.
  static constexpr int kMaxNesting = 16;

  // None is owned. The parser state is written at once into the widget's
  // own snapshot. The widget follows the enabled state of the owner's
  // model.
  CGUISubSkinLightWidget(ISkinUI& ownerSkinUI, Graphics::CGraphicResourcesManager& resources,
                         const CSkinUIElementsHandler::CHandlerState& parentState,
                         const Serialization::ISerialize& parserState);
  ~CGUISubSkinLightWidget() override;
  CGUISubSkinLightWidget(const CGUISubSkinLightWidget&) = delete;
  CGUISubSkinLightWidget& operator=(const CGUISubSkinLightWidget&) = delete;

  // The element's "src": where a changed file source that fails falls
  // back to.
  void SetInitialFileSource(const char* path) { m_initialFileSource = path ? path : ""; }
  const char* GetInitialFileSource() const { return m_initialFileSource.GetString(); }
  // Stores the source as the current one of its kind, loading nothing.
  void StoreSource(const char* source, int kind);
  int GetSourceKind() const { return m_kind; }
  // The current source of the current kind.
  const char* GetCurrentSource() const;
  const char* GetFileSource() const { return m_sources[kFileSource].GetString(); }
  const char* GetInlineSource() const { return m_sources[kInlineSource].GetString(); }
  // What the exposed strings write: a switch to that source.
  void SetFileSource(const char* path) { ChangeSource(path, kFileSource, nullptr); }
  void SetInlineSource(const char* text) { ChangeSource(text, kInlineSource, nullptr); }

  // Loads the current source with the state (null: the sub-skin's own
  // persistent values are kept over a reload). False only when a
  // non-empty source failed, after the fallback to the initial file.
  bool Load(const CModelState* state);
  // Stores the source and runs the pre-parse pass only; the identifiers it
  // requested are in GetRequestedObjects afterwards.
  bool PreLoad(const char* source, int kind, Core::IMessageLog* log);
  const ISkinModelExposure& GetRequestedObjects();
  // A different source loads (posted to the GUI thread while loaded); the
  // same source with a state applies the state.
  void ChangeSource(const char* source, int kind, const CModelState* state);
  void Unload();
  bool IsContentLoaded() const { return m_contentLoaded; }
  bool IsPending() const { return m_pending; }

  Core::IEventProvider& GetSourceChangedEvent() const { return m_sourceChanged; }
  Core::IEventProvider& GetInlineChangedEvent() const { return m_inlineChanged; }
  CGUISkinData& GetSkinData() { return m_skinData; }
  CoreUtilities::CMemMessageLog& GetMessageLog() { return m_log; }
  const char* GetName() const { return m_name.GetString(); }

  // IDisconnect: the owner stops counting the sub-skin's gestures; the
  // sub-skin's skin data disconnects and is cleared.
  void Disconnect() override;

  // ISkinWidget.
  GUI::IWidget* GetWidget() override { return nullptr; }
  GUI::ILightWidget* GetLightWidget() override { return this; }
  void SetAuthor(const char* text) override { m_author = text; }
  void SetComment(const char* text) override { m_comment = text; }
  void SetName(const char* text) override { m_name = text; }
  void SetLanguageVersion(const char* text) override { m_languageVersion = text; }
  void SetEngineVersion(const char* text) override { m_engineVersion = text; }
  void SetShowInfo(bool show) override { m_showInfo = show; }
  void SetShowWarnings(bool show) override { m_showWarnings = show; }
  ISkinUI& GetSkinUI() override { return m_skinData; }
  const ISkinUI& GetSkinUI() const override { return m_skinData; }
  void SetRefreshPriority(int) override {}
  bool IsLoaded() const override { return m_loaded; }
  Core::IEventProvider& GetLoadedChangedEvent() const override { return m_loadedChanged; }
  void SetBackground(Graphics::I2DGraphics* background, bool owned) override;
  void SetWindowOpacity(double) override {}
  double GetWindowOpacity() const override { return 1.0; }
  void SetRightClickAction(const DataModel::Objects::IConstAction* action) override { m_rightClick = action; }
  const DataModel::Objects::IConstAction* GetRightClickAction() const override { return m_rightClick; }

  // The light widget.
  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }

 private:
  class CDeferredLoad;

  // The pre-parse and main passes over one source; exists tells whether a
  // file source was found.
  bool RunPasses(const char* source, int kind, const CModelState* state, bool& exists);
  // Makes a parser and a factory ready for a pass over this sub-skin.
  void PrepareParser(CSkinParser& parser);
  // False, with the message, when the file is being loaded above this
  // sub-skin or the sub-skins nest too deep.
  bool CheckRecursion(const std::string& path, Core::IMessageLog& log);
  std::string AbsolutePath(const char* normalized) const;
  void ReplaceInner(Graphics::I2DGraphics* graphics, bool owned);
  void OnOwnerEnabledChanged();
  void SetLoaded(bool loaded);

  ISkinUI& m_ownerSkinUI;
  Graphics::CGraphicResourcesManager& m_resources;
  CSkinUIElementsHandler::CHandlerState m_parentState;
  Serialization::CMemDataObject m_parserState;
  Core::CCharString m_initialFileSource;
  Core::CCharString m_sources[2];
  int m_kind = kFileSource;
  GraphicsWrapper m_graphics;
  bool m_innerOwned = false;
  CSkinWidgetMouseTarget m_mouseTarget;
  CoreUtilities::CMemMessageLog m_log;
  CGUISkinData m_skinData;
  Core::CCharString m_author, m_comment, m_name, m_languageVersion, m_engineVersion;
  bool m_showWarnings = true;
  bool m_showInfo = false;
  mutable Core::CEventProvider m_sourceChanged;
  mutable Core::CEventProvider m_inlineChanged;
  mutable Core::CEventProvider m_loadedChanged;
  bool m_loaded = false;
  bool m_pending = false;
  bool m_contentLoaded = false;
  bool m_aggregating = false;
  const DataModel::Objects::IConstAction* m_rightClick = nullptr;
  Core::TCommand<CGUISubSkinLightWidget> m_enableFollower{this, &CGUISubSkinLightWidget::OnOwnerEnabledChanged};
  // Cleared when the widget goes, so that a posted load finds it gone.
  std::shared_ptr<CGUISubSkinLightWidget*> m_token;
};

}  // namespace Vexlo::AppEngine

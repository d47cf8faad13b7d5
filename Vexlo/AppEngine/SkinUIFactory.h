#pragma once
// Turns one skin document (a file, or skin text in memory) into the user
// interface of one skin widget, in two passes of a skin parser: the
// pre-parse pass only records which model identifiers the skin refers to,
// so that the owner can publish exactly those objects; the main pass builds
// the model and the widgets. The factory itself handles the document's
// root, SKIN; everything inside goes to its element handler.

#include "Vexlo/AppEngine/SkinUIElementsHandler.h"

namespace Vexlo::CoreUtilities {
class CMemMessageLog;
}  // namespace Vexlo::CoreUtilities

namespace Vexlo::AppEngine {

class CModelState;
class ICustomWidgetFactory;
class ISkinWidget;

class CSkinUIFactory {
 public:
  // None is owned. The owner skin UI is given only for the build of a
  // collection item.
  CSkinUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser& parser, ISkinWidget& widget,
                 Graphics::CGraphicResourcesManager& resources, ISkinUI* ownerSkinUI);
  ~CSkinUIFactory();
  CSkinUIFactory(const CSkinUIFactory&) = delete;
  CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;

  // Both passes; the pre-parse pass only when the factory is not still
  // pre-parsed. The state (not owned, may be null) is loaded into the
  // model once it is built, before it is enabled.
  bool ParseSkinFile(const char* path, const CModelState* state);
  // The pre-parse pass; the factory stays pre-parsed when it succeeds.
  bool PreParseSkinFile(const char* path);
  bool ParseSkinString(const char* text, const CModelState* state);
  bool PreParseSkinString(const char* text);
  bool IsPreParsed() const { return m_preParsed; }

  // Elements named so create the factory's widgets. Registered with the
  // element table; a name of a built-in element replaces it.
  bool AddCustomWidgetFactory(const char* name, ICustomWidgetFactory* factory, bool owned);
  // An empty building position (no roots, the default font, black, light
  // mode on), then the handler's Reset.
  void ResetHandlerState();

  CSkinUIElementsHandler& GetElementsHandler() { return m_handler; }

 private:
  // A pass over a file or a text.
  struct CSource {
    const char* file;
    const char* text;
  };

  bool RunPrePass(const CSource& source, const char* message);
  bool RunMainPass(const CSource& source, const char* message, const CModelState* state);
  bool Parse(const CSource& source);
  void RegisterMainPassHandlers();
  void Log(int32_t type, const char* text);

  // SKIN (SkinElement.cpp).
  bool OnSkinPrePass(const Containers::IConstNamedAttributes& attributes);
  bool OnSkinStart(const Containers::IConstNamedAttributes& attributes);
  bool OnSkinEnd();
  bool ReadRightClickAction(const Containers::IConstNamedAttributes& attributes, bool& hitTest);
  bool RegisterWindowObjects(double opacity);

  CoreUtilities::CMemMessageLog* m_log;
  CSkinParser& m_parser;
  bool m_preParsed = false;
  ISkinWidget& m_widget;
  bool m_lightRoot = false;
  CSkinUIElementsHandler m_handler;
};

}  // namespace Vexlo::AppEngine

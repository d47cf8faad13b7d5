/*
 * Runs a parser over one source up to twice, replacing the parser's element handlers before each
 * pass. The public calls turn a path or a text into a CSource, run the pre-parse pass unless
 * m_preParsed says it is done, and then run the main pass, which clears the flag. The model
 * defines are applied anew before each pass. Construction and destruction both leave the element
 * handler at an empty building position.
 */
#include "Vexlo/AppEngine/SkinUIFactory.h"

#include "Vexlo/AppEngine/CustomWidgetParser.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"

namespace Vexlo::AppEngine {

namespace {

using CSkinStart = Core::TArgReturnCommand<CSkinUIFactory, bool, const Containers::IConstNamedAttributes&>;
using CSkinEnd = Core::TReturnCommand<CSkinUIFactory, bool>;

constexpr const char* kFatal = "Fatal error: skin loading failed";

}  // namespace

CSkinUIFactory::CSkinUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser& parser, ISkinWidget& widget,
                               Graphics::CGraphicResourcesManager& resources, ISkinUI* ownerSkinUI)
    : m_log(log), m_parser(parser), m_widget(widget), m_handler(log, parser, widget.GetSkinUI(), resources, ownerSkinUI) {
  // Each pass registers its own handlers on the parser (after dropping
  // the previous ones), so none are registered here.
  ResetHandlerState();
}

CSkinUIFactory::~CSkinUIFactory() { ResetHandlerState(); }

void CSkinUIFactory::Log(int32_t type, const char* text) {
  if (m_log)
    m_log->AddMessage(type, text, 0);
}

// The empty state has no root cell or table, so restoring it moves no insertion point of an
// earlier build.
void CSkinUIFactory::ResetHandlerState() {
  m_handler.RestoreHandlerState(CSkinUIElementsHandler::CHandlerState());
  m_handler.Reset();
}

bool CSkinUIFactory::AddCustomWidgetFactory(const char* name, ICustomWidgetFactory* factory, bool owned) {
  m_handler.AddCustomWidgetParser(new CCustomWidgetParser(name, factory, owned ? 1 : 0, m_handler));
  return true;
}

// Needs a parser whose handlers were just reset. Unlike the pre-parse pass, this one also handles
// the end of SKIN.
void CSkinUIFactory::RegisterMainPassHandlers() {
  m_parser.AddStartElementHandler("SKIN", new CSkinStart(this, &CSkinUIFactory::OnSkinStart));
  m_parser.AddEndElementHandler("SKIN", new CSkinEnd(this, &CSkinUIFactory::OnSkinEnd));
  m_handler.RegisterElementHandlers();
}

// A non-null file decides the branch. The callers therefore turn a null path into "", as a null
// one would select the text, which is null for a file source.
bool CSkinUIFactory::Parse(const CSource& source) {
  return source.file ? m_parser.ParseFile(source.file) : m_parser.ParseString(source.text);
}

bool CSkinUIFactory::RunPrePass(const CSource& source, const char* message) {
  // True while the pass is running, then replaced by its result.
  m_preParsed = true;
  m_parser.ResetElementHandlers();
  m_parser.SetRootElementName("SKIN");
  Log(Core::IMessageLog::kInformation, message);
  m_parser.AddStartElementHandler("SKIN", new CSkinStart(this, &CSkinUIFactory::OnSkinPrePass));
  m_handler.RegisterPreParseHandlers();
  m_handler.GetModelFactory().ApplyDefines();
  m_preParsed = Parse(source);
  return m_preParsed;
}

bool CSkinUIFactory::RunMainPass(const CSource& source, const char* message, const CModelState* state) {
  Log(Core::IMessageLog::kInformation, message);
  m_parser.ResetElementHandlers();
  m_parser.SetRootElementName("SKIN");
  RegisterMainPassHandlers();
  CSkinModelFactory& models = m_handler.GetModelFactory();
  models.ApplyDefines();
  models.SetModelState(state);
  const bool result = Parse(source);
  // The state belongs to the caller, so the model factory holds the pointer only for the length of
  // the parse.
  models.SetModelState(nullptr);
  if (!result)
    Log(Core::IMessageLog::kError, kFatal);
  m_preParsed = false;
  return result;
}

// After PreParseSkinFile the first call runs the main pass alone; a second call runs both again.
// The flag does not remember its source, so both calls must name the same document.
bool CSkinUIFactory::ParseSkinFile(const char* path, const CModelState* state) {
  const CSource source{path ? path : "", nullptr};
  if (!m_preParsed && !RunPrePass(source, "Pre-Parsing the model...")) {
    Log(Core::IMessageLog::kError, kFatal);
    m_preParsed = false;
    return false;
  }
  return RunMainPass(source, "Parsing the skin...", state);
}

bool CSkinUIFactory::PreParseSkinFile(const char* path) {
  return RunPrePass(CSource{path ? path : "", nullptr}, "Pre-Parsing the model...");
}

bool CSkinUIFactory::ParseSkinString(const char* text, const CModelState* state) {
  const CSource source{nullptr, text ? text : ""};
  if (!m_preParsed && !RunPrePass(source, "Pre-Parsing the skin...")) {
    Log(Core::IMessageLog::kError, kFatal);
    m_preParsed = false;
    return false;
  }
  return RunMainPass(source, "Parsing the string...", state);
}

bool CSkinUIFactory::PreParseSkinString(const char* text) {
  return RunPrePass(CSource{nullptr, text ? text : ""}, "Pre-Parsing the skin...");
}

}  // namespace Vexlo::AppEngine

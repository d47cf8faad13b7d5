// The instance's own model file read into a skin model, with the plug-in's
// objects and constants and the objects of the shared and global models in
// view of the document.

#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinModelLoading.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Audio/Plugin/PluginModelObjects.h"
#include "Vexlo/Containers/NamedAttributes.h"

namespace Vexlo::Audio::Plugin {

namespace {

// The factory copies the parser's variables into its defines when it is
// made and hands them back to the parser before each pass: the constants go
// in first, so that both passes substitute them.
void SetPluginConstants(const IPluginGUIConnections& connections, AppEngine::CSkinParser& parser) {
  Containers::CNamedAttributes constants;
  DefinePluginConstants(connections, constants);
  Containers::IConstValueIterator<const char*>* names = constants.CreateNamesIterator();
  for (names->First(); !names->IsDone(); names->Next())
    parser.SetVariable(names->GetValue(), constants.GetValue(names->GetValue()));
  delete names;
}

}  // namespace

bool LoadPluginModel(const char* path, AppEngine::ISkinModel& model,
                     const IPluginGUIConnections& connections, Core::IMessageLog& log,
                     Core::ICommand* onChange, Core::ICommand* onStateChange,
                     AppEngine::ISkinModel* importedModel1, AppEngine::ISkinModel* importedModel2) {
  AppEngine::CSkinParser parser(&log);
  SetPluginConstants(connections, parser);
  // The factory's handlers live on the parser: it goes first on every path.
  AppEngine::CSkinModelFactory factory(&log, &parser, &model);
  if (!factory.PreParseModelFile(path)) {
    // Judged by its errors, the model would otherwise survive a document
    // that the reader gave up on without one.
    factory.LogError("Fatal error: model parsing failed");
    return false;
  }
  // What the document names, as the pre-pass found it: only those objects
  // are made, whatever the number of parameters of the plug-in.
  const AppEngine::ISkinModelExposure& named = model.GetRequiredObjects();
  PublishPluginObjects(connections, model, &named, onChange, onStateChange, nullptr, nullptr, false);
  for (AppEngine::ISkinModel* imported : {importedModel1, importedModel2})
    if (imported != nullptr) AppEngine::ImportModelObjects(model, *imported, &named);
  return factory.ParseModelFile(path, false);
}

}  // namespace Vexlo::Audio::Plugin

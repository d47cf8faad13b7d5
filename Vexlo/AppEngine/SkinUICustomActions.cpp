/*
 * Hands the model factory one new action factory for each built-in custom action type, paired with
 * the name it is registered under. The work is a single pass of registrations with no state of its
 * own, and no result is checked. The function keeps no pointer to the objects it creates, so
 * afterwards they can be reached only through the model factory.
 */
#include "Vexlo/AppEngine/SkinUICustomActions.h"

#include "Vexlo/AppEngine/FileDialogActions.h"
#include "Vexlo/AppEngine/MessageBoxAction.h"
#include "Vexlo/AppEngine/ObjectClipboardActions.h"
#include "Vexlo/AppEngine/ObjectFileActions.h"
#include "Vexlo/AppEngine/OpenActions.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"

namespace Vexlo::AppEngine {

// A new built-in type needs a line here and the header of its factory above. The strings are what
// skins write, so renaming one breaks the skins that use it.
void RegisterBuiltInCustomActions(CSkinModelFactory& factory) {
  factory.RegisterCustomActionFactory("DisplayFileOpenDialog", new CLaunchFileOpenDialogActionFactory(), true);
  factory.RegisterCustomActionFactory("DisplayFileSaveDialog", new CLaunchFileSaveDialogActionFactory(), true);
  factory.RegisterCustomActionFactory("DisplayFolderSelectDialog", new CLaunchFolderSelectDialogActionFactory(), true);
  factory.RegisterCustomActionFactory("DisplayMessageBox", new CShowMessageBoxActionFactory(), true);
  factory.RegisterCustomActionFactory("OpenUrl", new COpenURLActionFactory(), true);
  factory.RegisterCustomActionFactory("OpenDirectory", new COpenDirectoryActionFactory(), true);
  factory.RegisterCustomActionFactory("DisplayObjectLoadDialog", new CLaunchObjectLoadDialogActionFactory(), true);
  factory.RegisterCustomActionFactory("DisplayObjectSaveDialog", new CLaunchObjectSaveDialogActionFactory(), true);
  factory.RegisterCustomActionFactory("CopyObject", new CObjectCopyActionFactory(), true);
  factory.RegisterCustomActionFactory("PasteObject", new CObjectPasteActionFactory(), true);
  factory.RegisterCustomActionFactory("LoadObject", new CLoadObjectActionFactory(), true);
  factory.RegisterCustomActionFactory("SaveObject", new CSaveObjectActionFactory(), true);
}

}  // namespace Vexlo::AppEngine

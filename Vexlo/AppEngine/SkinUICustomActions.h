#pragma once
// The custom action types that every skin's ACTION elements may use,
// registered on each element handler's model factory in a fixed order:
// "DisplayFileOpenDialog", "DisplayFileSaveDialog",
// "DisplayFolderSelectDialog", "DisplayMessageBox", "OpenUrl",
// "OpenDirectory", "DisplayObjectLoadDialog", "DisplayObjectSaveDialog",
// "CopyObject", "PasteObject", "LoadObject", "SaveObject".

namespace Vexlo::AppEngine {

class CSkinModelFactory;

void RegisterBuiltInCustomActions(CSkinModelFactory& factory);

}  // namespace Vexlo::AppEngine

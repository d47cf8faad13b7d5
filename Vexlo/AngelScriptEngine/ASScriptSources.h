#pragma once
// Script files that skins name, added to a module builder. They are user
// content like every file of a skin: only regular files are read (a FIFO or
// a device would block the load), and the files they include are read the
// same way, each under its real path, so that an include cycle ends however
// its names are spelled.

namespace AngelScript {
class CScriptBuilder;
}

namespace Vexlo::AngelScriptEngine {

// The builder's add-section result: 1 added, 0 already added, negative when
// the file cannot be read.
int AddScriptFileSection(AngelScript::CScriptBuilder& builder, const char* path);

// The builder's include callback: relative names are taken from the folder
// of the including section.
int IncludeScriptFile(const char* include, const char* from, AngelScript::CScriptBuilder* builder, void* unused);

}  // namespace Vexlo::AngelScriptEngine

/*
 * Reads a skin document from a file or a string and passes its elements to handlers registered by
 * element name, with the directives such as INCLUDE and TEMPLATE registered the same way.
 * ParseFile and ParseString bracket the reading with BeginParse and EndParse, which set up and
 * clear the state of one parse: variables, templates, repeats and the thread's locale.
 * ReadDocumentFile reads one file and can run nested, so it saves and restores the current file
 * and locator. One parser reads one document at a time, and its element handlers outlast the
 * parse.
 */
#include "Vexlo/AppEngine/SkinParser.h"

#include <cstring>
#include <utility>

#include <unistd.h>

#include <xercesc/sax/Locator.hpp>

#include "Vexlo/AppEngine/SkinParserXMLHandler.h"
#include "Vexlo/AppEngine/SkinXMLReader.h"
#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/FileSystem.h"
#include "Vexlo/System/StandardFolders.h"

namespace Vexlo::AppEngine {

namespace {

// Every parse reads and writes numbers in the "C" locale, whatever the host
// set: switched per thread, since other threads of the host keep theirs.
locale_t ClassicLocale() {
  // Created on first use, then shared by later parses on any thread and never freed, because a
  // thread may still have it set.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

// A new[] folder text from the system (may be null) as a variable value.
void SetFolderVariable(Containers::CNamedAttributes& variables, const char* name, char* folder) {
  variables.SetValue(name, folder ? folder : "");
  delete[] folder;
}

}  // namespace

CSkinParser::CSkinParser(Core::IMessageLog* log)
    : m_log(log),
      m_defines(log ? &m_log : nullptr),
      m_templates("TEMPLATE", "TEMPLATE_INNER_CONTENT", log ? &m_log : nullptr),
      m_repeats("REPEAT", "", log ? &m_log : nullptr) {
  // Done once here and not for each parse, so a handler added later under a directive's name
  // replaces that directive until ResetElementHandlers.
  RegisterDirectiveHandlers();
}

CSkinParser::~CSkinParser() {
  // Also reached when no parse ever began or EndParse has already ended the probes, so it must
  // tolerate a call without a matching begin.
  EndLoadFileProbes();
  // Instances refer to the templates they play: they go first.
  m_pendingInstances.clear();
  m_activeInstances.clear();
}

void CSkinParser::Log(int32_t type, const Core::CCharString& message) {
  m_log.AddMessage(type, message.GetString(), 0);
}

void CSkinParser::RegisterDirectiveHandlers() {
  AddStartElementHandler("INCLUDE", new CStartHandler(this, &CSkinParser::OnInclude));
  AddStartElementHandler("INCLUDE_ONCE", new CStartHandler(this, &CSkinParser::OnIncludeOnce));
  AddStartElementHandler("DEFINE", new CStartHandler(this, &CSkinParser::OnDefineStart));
  AddEndElementHandler("DEFINE", new CEndHandler(this, &CSkinParser::OnDefineEnd));
  AddStartElementHandler("UNDEFINE", new CStartHandler(this, &CSkinParser::OnUndefineStart));
  AddEndElementHandler("UNDEFINE", new CEndHandler(this, &CSkinParser::OnUndefineEnd));
  AddStartElementHandler("TEMPLATE", new CStartHandler(this, &CSkinParser::OnTemplateStart));
  AddEndElementHandler("TEMPLATE", new CEndHandler(this, &CSkinParser::OnTemplateEnd));
  AddStartElementHandler("VARIABLE", new CStartHandler(this, &CSkinParser::OnVariable));
  AddStartElementHandler("LOCAL_VARIABLE", new CStartHandler(this, &CSkinParser::OnLocalVariable));
  AddStartElementHandler("REPEAT", new CStartHandler(this, &CSkinParser::OnRepeatStart));
  AddEndElementHandler("REPEAT", new CEndHandler(this, &CSkinParser::OnRepeatEnd));
}

void CSkinParser::SetRootElementName(const char* name) { m_rootElementName = name; }

// Takes ownership of command whatever the outcome: with a null name it is deleted and the answer
// is false. A second handler for the same name replaces the first, which is removed beforehand.
bool CSkinParser::AddStartElementHandler(const char* name, CStartElementCommand* command) {
  std::unique_ptr<CStartElementCommand> owned(command);
  if (!name) return false;
  m_startHandlers.Remove(name);
  return m_startHandlers.Insert(name, std::move(owned));
}

bool CSkinParser::AddEndElementHandler(const char* name, CEndElementCommand* command) {
  std::unique_ptr<CEndElementCommand> owned(command);
  if (!name) return false;
  m_endHandlers.Remove(name);
  return m_endHandlers.Insert(name, std::move(owned));
}

// The directives live in the same tables as the other handlers, so they have to be registered
// again after the clearing, or INCLUDE and the rest would go unhandled.
void CSkinParser::ResetElementHandlers() {
  m_startHandlers.Clear();
  m_endHandlers.Clear();
  RegisterDirectiveHandlers();
}

// A value set before a parse reaches the document, since BeginParse does not clear the variables,
// but EndParse does: it has to be set again for the next one. Predefined names such as
// "_SYSTEM_TYPE_" are overwritten when the parse begins.
void CSkinParser::SetVariable(const char* name, const char* value) { m_variables.SetValue(name, value); }

int32_t CSkinParser::GetCurrentLine() const {
  if (!m_locator) return 0;
  const XMLFileLoc line = m_locator->getLineNumber();
  return line > static_cast<XMLFileLoc>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(line);
}

// Runs to its end even when the XML library failed to start, so m_parsing is set and the locale
// switched either way: EndParse must follow a false answer too.
bool CSkinParser::BeginParse() {
  const bool initialized = SkinXML::InitializeOnce();
  if (!initialized) Log(Core::IMessageLog::kError, "Unknown internal error");
  m_parsing = true;
  m_log.Restart();
  m_repeats.Reset();
  ResetRepeatSettings();
  m_includedOnce.clear();
  m_rootSeen = m_inDefine = m_inUndefine = m_recordingTemplate = false;
  m_depth = 0;
  m_success = true;
  m_playbackNesting = 0;
  m_playedElements = 0;
  m_playLimitReached = false;
  m_swallowedElements = 0;
  m_stackBudget.Start();
  BeginLoadFileProbes();

  m_variables.SetValue("_SYSTEM_TYPE_", "Mac");
  SetFolderVariable(m_variables, "_PROGRAM_FILES_PATH_", System::GetProgramFilesFolder());
  SetFolderVariable(m_variables, "_PROGRAM_FILES_PATH_X86_", System::GetProgramFilesFolderX86());
  SetFolderVariable(m_variables, "_PROGRAM_FILES_PATH_X64_", System::GetProgramFilesFolderX64());
  SetFolderVariable(m_variables, "_USER_DOCUMENTS_PATH_", System::GetUserDocumentsFolder());
  m_variables.SetValue("_PROCESSOR_ARCHITECTURE_", "x64");

  // The switch holds for the calling thread only, so EndParse has to run on the same thread to
  // undo it.
  m_savedLocale = uselocale(ClassicLocale());
  return initialized;
}

void CSkinParser::EndParse() {
  // A document that ended early (a fatal XML error) may leave paused
  // instances; they refer to the templates, which go next.
  m_pendingInstances.clear();
  m_activeInstances.clear();
  // Nor may a recording it left open swallow the next document.
  m_contentRecorder.reset();
  m_handedAttributes = nullptr;
  m_contentDepth = 0;
  m_localVariables.clear();
  m_refusedElements.clear();
  m_filesBeingRead.clear();
  m_defines.Clear();
  m_templates.Reset();
  m_repeats.Reset();
  ResetRepeatSettings();
  m_variables.Clear();
  m_includedOnce.clear();
  m_rootSeen = m_inDefine = m_inUndefine = m_recordingTemplate = false;
  m_rootDirectory = "";
  m_depth = 0;
  m_locator = nullptr;
  m_parsing = false;
  EndLoadFileProbes();
  // For a thread without a locale of its own, uselocale answered LC_GLOBAL_LOCALE, which is not
  // null, so that case is restored as well.
  if (m_savedLocale) uselocale(m_savedLocale);
  m_savedLocale = nullptr;
}

bool CSkinParser::ParseFile(const char* path) {
  if (m_parsing) {
    // Beginning again would free what the running parse is playing.
    Log(Core::IMessageLog::kError, "A document cannot be read while the same parser reads another one");
    return false;
  }
  if (!BeginParse()) {
    EndParse();
    return false;
  }
  System::CFilePath file(path ? path : "");
  file.Normalize();
  // A relative path is resolved against the old root directory before its own folder becomes the
  // new one: with root "/a", "skins/main.xml" is read from "/a/skins", and that folder is the root
  // for the rest of the parse.
  file.MakeAbsolute(m_rootDirectory.GetString());
  char* folder = file.GetFolder();
  m_rootDirectory.Adopt(folder);
  bool result = ReadDocumentFile(file.GetPath());
  EndParse();
  return result;
}

// Unlike ParseFile it sets neither the root directory nor the file variables, as the text has no
// file. The text ends at its first null character.
bool CSkinParser::ParseString(const char* text) {
  if (!text) return false;
  if (m_parsing) {
    Log(Core::IMessageLog::kError, "A document cannot be read while the same parser reads another one");
    return false;
  }
  if (BeginParse()) {
    CSkinParserXMLHandler handler(*this);
    std::unique_ptr<SkinXML::CSkinXMLReader> reader = SkinXML::CSkinXMLReader::Create(handler);
    const SkinXML::EParseOutcome outcome =
        reader ? reader->ParseBytes(text, std::strlen(text)) : SkinXML::EParseOutcome::kFailed;
    if (outcome == SkinXML::EParseOutcome::kOutOfMemory) Log(Core::IMessageLog::kError, "Out of memory");
    if (outcome == SkinXML::EParseOutcome::kFailed) Log(Core::IMessageLog::kError, "Internal error");
    if (outcome != SkinXML::EParseOutcome::kRead) m_success = false;
  } else {
    m_success = false;
  }
  const bool result = m_success;
  EndParse();
  return result;
}

// Derives both variables from m_currentFile, so it must be called again after each change of that
// member.
void CSkinParser::SetFileVariables() {
  m_variables.SetValue("_FILE_", m_currentFile.GetString());
  System::CFilePath file(m_currentFile.GetString());
  char* folder = file.GetFolder();
  m_variables.SetValue("_DIR_", folder);
  delete[] folder;
}

bool CSkinParser::ReadDocumentFile(const char* path) {
  // Kept for the end of the method: after a nested file, line numbers and "_FILE_" must again be
  // those of the document that goes on.
  const Core::CCharString savedFile(m_currentFile);
  const xercesc::Locator* savedLocator = m_locator;
  System::CFilePath file(path ? path : "");
  file.Normalize();
  m_currentFile = file.GetPath();
  SetFileVariables();

  bool result = false;
  Core::CCharString problem;
  CSkinFileIdentity identity;
  int descriptor = -1;
  if (!FileExists(file.GetPath())) {
    problem = System::FileExists(file.GetPath()) ? ": not a regular file" : ": file does not exist";
  } else if ((descriptor = OpenSkinFileForReading(file.GetPath(), &identity)) < 0) {
    problem = ": cannot be opened as a regular file";
  } else {
    bool beingRead = false;
    // Compares the identity filled in when the file was opened, not the path. If A includes B and
    // B includes A, the list holds A and B, and the second A is refused.
    for (const CSkinFileIdentity& reading : m_filesBeingRead) beingRead = beingRead || reading == identity;
    if (beingRead) {
      problem = ": recursive INCLUDE, the file is already being read";
    } else {
      m_filesBeingRead.push_back(identity);
      result = ReadOpenDocument(descriptor, file.GetPath());
      // Taken off again after reading, so the same file can be included twice in a row, just not
      // inside itself.
      m_filesBeingRead.pop_back();
    }
    // Closed here also when the file was refused as recursive, so ReadOpenDocument must leave the
    // descriptor open.
    close(descriptor);
  }
  if (problem.GetLength() > 0) {
    Core::CCharString message(path);
    message.AppendString(problem);
    Log(Core::IMessageLog::kError, message);
  }

  m_currentFile = savedFile;
  m_locator = savedLocator;
  SetFileVariables();
  return result;
}

bool CSkinParser::ReadOpenDocument(int descriptor, const char* path) {
  CSkinParserXMLHandler handler(*this);
  std::unique_ptr<SkinXML::CSkinXMLReader> reader = SkinXML::CSkinXMLReader::Create(handler);
  const SkinXML::EParseOutcome outcome =
      reader ? reader->ParseDescriptor(descriptor, path) : SkinXML::EParseOutcome::kFailed;
  // m_success covers the whole parse so far, not this file alone: an included file that reads well
  // still answers false after an earlier error.
  if (outcome == SkinXML::EParseOutcome::kRead) return m_success;
  Log(Core::IMessageLog::kError, outcome == SkinXML::EParseOutcome::kOutOfMemory ? "Out of memory" : "Internal error");
  return false;
}

}  // namespace Vexlo::AppEngine

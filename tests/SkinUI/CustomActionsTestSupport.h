#pragma once
// The built-in custom actions read from MODEL documents into a fresh skin
// model, with the dialogs, message boxes and the open utility answered and
// recorded by the test instead of a person.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppEngine/SkinModelFactoryTestSupport.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/AppEngine/SkinUICustomActions.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/System/Shell.h"

namespace CustomActionsTest {

namespace Dialogs = Vexlo::GUI::Dialogs;
using Vexlo::AppEngine::ParamKind;
using Vexlo::AppEngine::StringKind;

// Answers file dialogs with the path given (empty: cancelled) and keeps
// what each was asked.
class CScriptedDialogs : public Dialogs::IFileDialogProvider {
 public:
  struct CAsked {
    Dialogs::EFileDialogKind kind;
    std::string title, folder, file;
    bool treatPackagesAsFolders;
    bool allTypes;
    std::vector<std::string> types;
  };

  bool Run(const Dialogs::CFileDialogRequest& request, Vexlo::Core::CCharString& path) override {
    CAsked asked{request.kind, request.title ? request.title : "<none>", request.folder, request.file,
                 request.treatPackagesAsFolders, request.types == nullptr, {}};
    if (request.types)
      for (const auto& type : *request.types) asked.types.emplace_back(type.GetString());
    seen.push_back(asked);
    if (answer.empty()) return false;
    path = answer.c_str();
    return true;
  }
  const CAsked& Last() const { return seen.back(); }

  std::string answer;
  std::vector<CAsked> seen;
};

// Answers message boxes with the next index given (-1 once they run out,
// as a box closed by its time-out), keeping what each showed; lets every
// other modal call through.
class CMessageBoxes : public Vexlo::GUI::IModalResponder {
 public:
  struct CShown {
    std::string title, message;
    std::vector<std::string> buttons;
    int timeout, style;
  };

  bool Answer(const Vexlo::GUI::CModalRequest& request, int& answer) override {
    if (request.kind != Vexlo::GUI::EModalKind::kMessageBox) return false;
    const auto& box = *static_cast<const Vexlo::GUI::CMessageBoxDescription*>(request.subject);
    CShown shown{box.title ? box.title : "", box.message ? box.message : "", {}, box.timeoutSeconds, box.style};
    for (int i = 0; i < box.buttonCount; ++i) shown.buttons.emplace_back(box.buttons[i]);
    this->shown.push_back(shown);
    answer = answers.empty() ? -1 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 2000; }

  std::vector<int> answers;
  std::vector<CShown> shown;
};

// A MODEL document's actions with every answer in the test's hands.
class ActionsModel : public SkinModelFactoryTest::ModelFile {
 protected:
  ActionsModel() {
    Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory());
    Vexlo::GUI::SetModalResponder(&boxes);
    Dialogs::SetFileDialogProvider(&dialogs);
  }
  ~ActionsModel() override {
    Vexlo::GUI::SetModalResponder(nullptr);
    Dialogs::SetFileDialogProvider(nullptr);
    Vexlo::System::SetOpenUtility(nullptr);
  }

  // A folder under the test's own, made with its parents.
  std::string Folder(const std::string& relative) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(path);
    return path;
  }

  void Run(const char* id) {
    auto* action = Find<Vexlo::DataModel::Objects::IConstAction>(id);
    ASSERT_NE(action, nullptr) << id;
    action->Execute();
  }
  double Value(const char* id) { return Find<ParamKind::R>(id)->GetValue(); }
  std::string Text(const char* id) { return Find<StringKind::R>(id)->GetValue(); }
  void SetText(const char* id, const char* text) { Find<StringKind::W>(id)->SetValue(text); }

  // The open utility becomes a script that writes its arguments, one a
  // line, to a file; answers that file's path.
  std::string RecordOpens() {
    const std::string record = folder / "opened.txt";
    const std::string script = folder.Write("open.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n");
    chmod(script.c_str(), 0700);
    Vexlo::System::SetOpenUtility(script.c_str());
    return record;
  }
  // The arguments of the last open, or "<nothing>".
  static std::string Opened(const std::string& record) {
    std::ifstream file(record);
    if (!file) return "<nothing>";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  CScriptedDialogs dialogs;
  CMessageBoxes boxes;
};

}  // namespace CustomActionsTest

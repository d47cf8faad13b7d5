/*
 * Gives model factory tests a fixture that writes a document to a temporary folder, parses it and
 * offers lookups in the resulting model and log. Parse goes through Factory, which builds the
 * factory on demand around the shared parser, model and log. Work posted to the invoker waits in a
 * queue until a test runs it.
 */
#pragma once
// A model file read into a fresh skin model through the model section
// factory, on a hand-driven timer and invoker.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "SkinModelTestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace SkinModelFactoryTest {

// Runs posted commands only when told to.
class ManualInvoker : public Vexlo::System::IThreadInvoker {
 public:
  ~ManualInvoker() override { Drop(); }
  // Runs in the caller at once, ahead of commands already waiting in the queue, and deletes the
  // command afterwards if it is owned.
  bool Invoke(Vexlo::Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool Post(Vexlo::Core::ICommand* command, bool owned) override {
    posted.push_back({command, owned});
    return true;
  }
  bool IsInvokerThread() override { return true; }
  // The entry is copied and removed before it runs, so a command may post others while executing.
  // Those run in the same call, after the ones already queued.
  void RunPosted() {
    while (!posted.empty()) {
      Entry entry = posted.front();
      posted.pop_front();
      entry.command->Execute();
      if (entry.owned) delete entry.command;
    }
  }
  // What an invoker does with what it never ran when it goes.
  void Drop() {
    for (Entry& entry : posted)
      if (entry.owned) delete entry.command;
    posted.clear();
  }

  struct Entry {
    Vexlo::Core::ICommand* command;
    bool owned;
  };
  std::deque<Entry> posted;
};

class ModelFile : public ::testing::Test {
 protected:
  ModelFile() : model(std::make_unique<Vexlo::AppEngine::CSkinModel>(&timers, &invoker, &log)), parser(&log) {}

  // After factory.reset() the next call builds a new factory on whatever model exists then; the
  // model itself is not cleared.
  Vexlo::AppEngine::CSkinModelFactory& Factory() {
    if (!factory) factory = std::make_unique<Vexlo::AppEngine::CSkinModelFactory>(&log, &parser, model.get());
    return *factory;
  }

  // The MODEL document around body, parsed with or without the pre-pass.
  bool Parse(const std::string& body, bool prePass = true, const std::string& modelAttributes = "") {
    // The name is the same for every call, so tests can rebuild the path as folder / "model.xml"
    // when they expect it in a message.
    const std::string path =
        folder.Write("model.xml", "<MODEL" + modelAttributes + ">\n" + body + "\n</MODEL>\n");
    return Factory().ParseModelFile(path.c_str(), prePass);
  }

  std::vector<std::string> Messages() const { return SkinModelTest::Messages(log); }
  bool Logged(const std::string& text) const {
    const std::vector<std::string> messages = Messages();
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  int CountLogged(const std::string& text) const {
    const std::vector<std::string> messages = Messages();
    return int(std::count(messages.begin(), messages.end(), text));
  }

  template <class I>
  I* Find(const char* id) {
    return SkinModelTest::Find<I>(model->GetObjectsDictionary(), id);
  }

  // Order matters: the model, parser and factory are given pointers to members declared above
  // them, and destruction in reverse order removes the users first.
  TempFolder folder;
  TestSupport::CManualTimerProvider timers;
  ManualInvoker invoker;
  Vexlo::CoreUtilities::CMemMessageLog log;
  std::unique_ptr<Vexlo::AppEngine::CSkinModel> model;
  Vexlo::AppEngine::CSkinParser parser;
  std::unique_ptr<Vexlo::AppEngine::CSkinModelFactory> factory;
};

}  // namespace SkinModelFactoryTest

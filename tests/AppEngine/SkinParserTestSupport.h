#pragma once
// A skin parser with handlers that write down what they see, for the tests
// of the parser, its directives and its templates.
//
// Events read "+NAME(a=1,b=2)" for a start (attributes sorted by name) and
// "-NAME" for an end; messages read "E: text", "W: text" or "I: text".

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/AttributeSetWalk.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"

namespace SkinParserTest {

using Vexlo::AppEngine::CEndElementCommand;
using Vexlo::AppEngine::CSkinParser;
using Vexlo::AppEngine::CStartElementCommand;
using Vexlo::Containers::IConstNamedAttributes;

class CFunctionStartHandler : public CStartElementCommand {
 public:
  explicit CFunctionStartHandler(std::function<bool(const IConstNamedAttributes&)> function)
      : m_function(std::move(function)) {}
  bool Execute(const IConstNamedAttributes& attributes) override { return m_function(attributes); }

 private:
  std::function<bool(const IConstNamedAttributes&)> m_function;
};

class CFunctionEndHandler : public CEndElementCommand {
 public:
  explicit CFunctionEndHandler(std::function<bool()> function) : m_function(std::move(function)) {}
  bool Execute() override { return m_function(); }

 private:
  std::function<bool()> m_function;
};

inline std::string DescribeAttributes(const IConstNamedAttributes& attributes) {
  std::vector<std::string> pairs;
  Vexlo::AppEngine::ForEachAttribute(attributes, [&](const char* name, const char* text) {
    pairs.push_back(std::string(name) + "=" + text);
  });
  if (pairs.empty()) return "";
  std::sort(pairs.begin(), pairs.end());
  std::string joined = "(";
  for (size_t i = 0; i < pairs.size(); ++i) joined += (i ? "," : "") + pairs[i];
  return joined + ")";
}

inline std::vector<std::string> LogMessages(const Vexlo::CoreUtilities::CMemMessageLog& log) {
  static const char* const kTypes[] = {"E: ", "W: ", "I: "};
  std::vector<std::string> messages;
  for (int i = 0; i < static_cast<int>(log.GetCount()); ++i)
    messages.push_back(std::string(kTypes[log.GetMessageType(i)]) + log.GetMessageText(i));
  return messages;
}

class SkinParserFixture : public ::testing::Test {
 protected:
  // "_" is the silent top element of the tests' documents.
  SkinParserFixture() {
    parser.AddStartElementHandler("_", new CFunctionStartHandler([](const auto&) { return true; }));
  }

  // Start and end handlers that record the element; the start answers
  // startResult.
  void Record(const char* name, bool startResult = true) {
    const std::string element(name);
    parser.AddStartElementHandler(name, new CFunctionStartHandler([this, element, startResult](const auto& attributes) {
      events.push_back("+" + element + DescribeAttributes(attributes));
      return startResult;
    }));
    parser.AddEndElementHandler(name, new CFunctionEndHandler([this, element] {
      events.push_back("-" + element);
      return true;
    }));
  }
  void Record(std::initializer_list<const char*> names) {
    for (const char* name : names) Record(name);
  }

  bool Parse(const std::string& text) { return parser.ParseString(text.c_str()); }
  std::vector<std::string> Messages() const { return LogMessages(log); }
  // Messages of one kind ("E: ", "W: ", "I: ").
  std::vector<std::string> Messages(const std::string& kind) const {
    std::vector<std::string> selected;
    for (const std::string& message : Messages())
      if (message.rfind(kind, 0) == 0) selected.push_back(message.substr(kind.size()));
    return selected;
  }

  // Whatever a test did, the parser logs at level 0 with one of the three
  // types, as the load report expects.
  void TearDown() override {
    for (int i = 0; i < static_cast<int>(log.GetCount()); ++i) {
      EXPECT_EQ(log.GetMessageLevel(i), 0u) << log.GetMessageText(i);
      EXPECT_TRUE(log.GetMessageType(i) >= 0 && log.GetMessageType(i) <= 2) << log.GetMessageText(i);
    }
  }

  // Errors and warnings, without the information.
  std::vector<std::string> Problems() const {
    std::vector<std::string> problems;
    for (const std::string& message : Messages())
      if (message.rfind("I: ", 0) != 0) problems.push_back(message);
    return problems;
  }

  Vexlo::CoreUtilities::CMemMessageLog log;
  CSkinParser parser{&log};
  std::vector<std::string> events;
};

}  // namespace SkinParserTest

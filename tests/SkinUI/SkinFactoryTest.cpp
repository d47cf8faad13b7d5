// The skin UI factory without a window: the passes and their messages, the
// root element, what SKIN gives its receiver, and how the element table's
// rows reach the parser.

#include <functional>
#include <utility>

#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/CustomWidgetParser.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIFactory.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/ResourcesManager.h"

using namespace SkinUITest;

namespace {

// The pass announcements that PassMessagesOf looks for. The wording depends on the source: a file
// is announced with "Pre-Parsing the model..." and "Parsing the skin...", a string with
// "Pre-Parsing the skin..." and "Parsing the string...". A changed message has to be changed here
// too, or the filter drops it.
const char* const kPassMessages[] = {"Pre-Parsing the model...", "Pre-Parsing the skin...", "Parsing the skin...",
                                     "Parsing the string...",     "Building widgets...",     "Executing Post Open Commands"};

// Filters the log down to the pass announcements by exact text. The outer loop walks the log, so
// the result keeps its order and its repeats, and a pass that ran twice shows up twice.
std::vector<std::string> PassMessagesOf(const CoreUtilities::CMemMessageLog& log) {
  std::vector<std::string> found;
  for (const std::string& message : MessagesOf(log))
    for (const char* pass : kPassMessages)
      if (message == pass)
        found.push_back(message);
  return found;
}

TEST(SkinFactory, PassesLogTheirMessagesInOrder) {
  TempFolder folder;
  const std::string path = folder.Write("skin.xml", Skin("", "<COLUMN/>"));
  const std::vector<std::string> fileMessages = {"Pre-Parsing the model...", "Parsing the skin...",
                                                 "Building widgets...", "Executing Post Open Commands"};
  const std::vector<std::string> textMessages = {"Pre-Parsing the skin...", "Parsing the string...",
                                                 "Building widgets...", "Executing Post Open Commands"};
  {
    CFactoryRig rig;
    EXPECT_TRUE(rig.factory.ParseSkinFile(path.c_str(), nullptr));
    EXPECT_EQ(fileMessages, PassMessagesOf(rig.widget.log));
    // The full parse uses up the pre-pass, so the flag is down again and a later parse starts with
    // a pre-pass of its own.
    EXPECT_FALSE(rig.factory.IsPreParsed());
  }
  {
    CFactoryRig rig;
    EXPECT_TRUE(rig.Parse(Skin("", "<COLUMN/>")));
    EXPECT_EQ(textMessages, PassMessagesOf(rig.widget.log));
  }
  {
    // A separate pre-pass is not run again by the full parse.
    CFactoryRig rig;
    EXPECT_TRUE(rig.factory.PreParseSkinFile(path.c_str()));
    EXPECT_TRUE(rig.factory.IsPreParsed());
    EXPECT_TRUE(rig.factory.ParseSkinFile(path.c_str(), nullptr));
    // The same list as for a single call: "Pre-Parsing the model..." appears once, logged by
    // PreParseSkinFile, and ParseSkinFile goes straight on to the main pass.
    EXPECT_EQ(fileMessages, PassMessagesOf(rig.widget.log));
  }
}

TEST(SkinFactory, AnotherRootFailsThePrePassAndSkipsTheMainPass) {
  for (const bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "file" : "text");
    CFactoryRig rig;
    TempFolder folder;
    // Well-formed XML with a known element as its root, so the failure comes from the root's name
    // and not from the syntax.
    const std::string document = "<MODEL><PARAM id=\"p\"/></MODEL>";
    const bool result = fromFile ? rig.factory.ParseSkinFile(folder.Write("m.xml", document).c_str(), nullptr)
                                 : rig.factory.ParseSkinString(document.c_str(), nullptr);
    EXPECT_FALSE(result);
    EXPECT_TRUE(HasMessage(rig.widget.log, "Invalid file: root element must be 'SKIN'"));
    EXPECT_TRUE(HasMessage(rig.widget.log, "Fatal error: skin loading failed"));
    // The list ends with the pre-pass announcement, which shows that neither the main pass nor the
    // building of widgets was entered.
    EXPECT_EQ(std::vector<std::string>{fromFile ? "Pre-Parsing the model..." : "Pre-Parsing the skin..."},
              PassMessagesOf(rig.widget.log));
    // A failed pre-pass must not leave the flag set, or the next parse would skip its own
    // pre-pass.
    EXPECT_FALSE(rig.factory.IsPreParsed());
  }
}

TEST(SkinFactory, SkinAttributesReachTheReceiver) {
  CFactoryRig rig;
  ASSERT_TRUE(rig.Parse(Skin(R"(name="N" author="A" comment="C" language_version="1.1" show_info="true"
                                show_warnings="false")",
                             "")));
  EXPECT_EQ("N", rig.widget.name);
  EXPECT_EQ("A", rig.widget.author);
  EXPECT_EQ("C", rig.widget.comment);
  EXPECT_EQ("1.1", rig.widget.languageVersion);
  // No attribute supplies this value: the engine reports its own version, independent of the
  // language version 1.1 that the skin asks for.
  EXPECT_EQ("2.0", rig.widget.engineVersion);
  EXPECT_TRUE(rig.widget.showInfo);
  EXPECT_FALSE(rig.widget.showWarnings);

  // The same rig parses a second skin, so this checks that attributes left out go back to their
  // defaults (empty name, no info, warnings shown) and do not keep the values of the first skin.
  ASSERT_TRUE(rig.Parse(Skin("", "")));
  EXPECT_EQ("", rig.widget.name);
  EXPECT_FALSE(rig.widget.showInfo);
  EXPECT_TRUE(rig.widget.showWarnings);
}

TEST(SkinFactory, WindowOpacityAndRefreshPriorityAreRead) {
  // Values are limited to 0 to 1, so "150%" gives 1.0 and "-3" gives 0.0. Text without a number,
  // such as "%" or "abc", makes the window fully opaque, unlike an empty attribute, which changes
  // nothing.
  const std::vector<std::pair<std::string, double>> opacities = {
      {"150%", 1.0}, {"-3", 0.0}, {"50%", 0.5}, {"0.5", 0.5}, {"%", 1.0}, {"abc", 1.0}, {"1", 1.0}};
  for (const auto& [text, expected] : opacities) {
    CFactoryRig rig;
    // A value outside the range that a read opacity can have, so a match proves that the factory
    // passed one on, even for 0.0 and 1.0.
    rig.widget.opacity = -1.0;
    ASSERT_TRUE(rig.Parse(Skin("window.opacity=\"" + text + "\"", ""))) << text;
    EXPECT_DOUBLE_EQ(expected, rig.widget.opacity) << text;
  }
  {
    // Absent or empty: the receiver keeps its opacity.
    CFactoryRig rig;
    rig.widget.opacity = 0.25;
    ASSERT_TRUE(rig.Parse(Skin(R"(window.opacity="")", "")));
    EXPECT_DOUBLE_EQ(0.25, rig.widget.opacity);
  }

  // An unknown word counts as "low", 0. The result is checked both at the receiver and in the skin
  // data, which must agree.
  const std::vector<std::pair<std::string, int>> priorities = {
      {"low", 0}, {"normal", 1}, {"high", 2}, {"other", 0}};
  for (const auto& [text, expected] : priorities) {
    CFactoryRig rig;
    ASSERT_TRUE(rig.Parse(Skin("refresh_priority=\"" + text + "\"", ""))) << text;
    EXPECT_EQ(expected, rig.widget.refreshPriority) << text;
    EXPECT_EQ(expected, rig.widget.data.GetRefreshPriority()) << text;
  }
  CFactoryRig rig;
  ASSERT_TRUE(rig.Parse(Skin("", "")));
  // Without the attribute the receiver holds -1, which stays distinct from the 0 of "low".
  EXPECT_EQ(-1, rig.widget.refreshPriority);
}

TEST(SkinFactory, EmptyRightClickActionTurnsTheOwnersOff) {
  // Declared before the rig, so it outlives the receiver that keeps a pointer to it.
  DataModel::Objects::CAction ownerAction;
  CFactoryRig rig;
  rig.widget.defaultRightClick = &ownerAction;

  ASSERT_TRUE(rig.Parse(Skin(R"(right_click_action="")", "")));
  const DataModel::Objects::IConstAction* off = rig.widget.GetRightClickAction();
  ASSERT_NE(nullptr, off);
  EXPECT_NE(&ownerAction, off);
  // An empty attribute selects the model's "not found" action, a real object and not null. That
  // keeps "switched off" apart from "not given", where the owner's action is used.
  EXPECT_EQ(&rig.widget.data.GetSkinModel().GetActionNotFound(), off);

  // Without the attribute the owner's action applies again.
  ASSERT_TRUE(rig.Parse(Skin("", "")));
  EXPECT_EQ(&ownerAction, rig.widget.GetRightClickAction());

  // An action that the model does not have fails the skin.
  EXPECT_FALSE(rig.Parse(Skin(R"(right_click_action="missing")", "")));
}

// The element table: every row reaches the parser under its name.
std::vector<std::string> g_calls;

// The row index is a template argument because the table takes plain function pointers, which
// cannot carry data; each row thus gets a function of its own. The name is read from the built-in
// table, so a callback stored in the wrong row logs a name that differs from the parsed element.
template <int I>
bool RecordStart(CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&) {
  g_calls.push_back(std::string("start ") + CSkinUIElementTable::GetBuiltIn().GetRow(I).name);
  return true;
}

template <int I>
bool RecordPreParse(CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&) {
  g_calls.push_back(std::string("pre ") + CSkinUIElementTable::GetBuiltIn().GetRow(I).name);
  return true;
}

template <int I>
bool RecordEnd(CSkinUIElementsHandler&) {
  g_calls.push_back(std::string("end ") + CSkinUIElementTable::GetBuiltIn().GetRow(I).name);
  return true;
}

// Expands to one SetElement and one SetPreParse call for each index of the sequence. Casting the
// index to ESkinUIElement relies on the enum values matching the row numbers.
template <int... I>
void FillRecordingTable(CSkinUIElementTable& table, std::integer_sequence<int, I...>) {
  (table.SetElement(static_cast<ESkinUIElement>(I), &RecordStart<I>, &RecordEnd<I>), ...);
  (table.SetPreParse(static_cast<ESkinUIElement>(I), &RecordPreParse<I>), ...);
}

TEST(SkinElementTable, EveryNameReachesItsRow) {
  // Pins the number of rows, so adding or removing an element has to be acknowledged here.
  ASSERT_EQ(61, CSkinUIElementTable::kRowCount);
  CSkinUIElementTable table;
  FillRecordingTable(table, std::make_integer_sequence<int, CSkinUIElementTable::kRowCount>());
  std::string content;
  std::vector<std::string> pre, main;
  for (int i = 0; i < CSkinUIElementTable::kRowCount; ++i) {
    const std::string name = table.GetRow(i).name;
    // A table made by default must already carry the built-in names in the same rows, because the
    // recorders take their names from the built-in one.
    EXPECT_EQ(name, CSkinUIElementTable::GetBuiltIn().GetRow(i).name);
    // The elements are empty siblings under SKIN, so in the main pass a row's start is followed
    // directly by its own end, with no nesting to account for.
    content += "<" + name + "/>";
    pre.push_back("pre " + name);
    main.push_back("start " + name);
    main.push_back("end " + name);
  }
  CFactoryRig rig;
  // The table has to be in place before the first pass. It is declared ahead of the rig and so
  // outlives it.
  rig.factory.GetElementsHandler().SetElementTable(table);
  g_calls.clear();
  // Running the pre-pass separately lets its calls be compared on their own. The parse that
  // follows does not repeat it, which is why the second list holds just start and end calls.
  ASSERT_TRUE(rig.factory.PreParseSkinString(Skin("", content).c_str()));
  EXPECT_EQ(pre, g_calls);
  g_calls.clear();
  ASSERT_TRUE(rig.factory.ParseSkinString(Skin("", content).c_str(), nullptr));
  EXPECT_EQ(main, g_calls);
}

// A custom widget element's name wins over the built-in row of that name.
bool CustomStart(CSkinUIElementsHandler&, CCustomWidgetParser& parser, const Containers::IConstNamedAttributes&) {
  // Logs the name held by the custom parser, with a prefix that tells this route from the built-in
  // one.
  g_calls.push_back(std::string("custom ") + parser.GetName());
  return true;
}

// Gives the registration a factory to point to. The test is about which callback gets the element,
// so no widget is ever made.
class CNoWidgets : public ICustomWidgetFactory {
 public:
  ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes&) const override { return nullptr; }
};

TEST(SkinElementTable, CustomElementReplacesTheBuiltInOfItsName) {
  CSkinUIElementTable table;
  // TEXT has a recorder in its built-in row as well, so if that row won, "start TEXT" would appear
  // in the log.
  table.SetElement(ESkinUIElement::kText, &RecordStart<static_cast<int>(ESkinUIElement::kText)>, nullptr);
  table.SetElement(ESkinUIElement::kImage, &RecordStart<static_cast<int>(ESkinUIElement::kImage)>, nullptr);
  table.SetCustomWidget(&CustomStart, nullptr);
  CFactoryRig rig;
  rig.factory.GetElementsHandler().SetElementTable(table);
  CNoWidgets widgets;
  rig.factory.AddCustomWidgetFactory("TEXT", &widgets, false);
  g_calls.clear();
  ASSERT_TRUE(rig.Parse(Skin("", "<TEXT/><IMAGE/>")));
  // IMAGE still goes to its built-in row, so the custom name affects no other element. The extra
  // parentheses are needed because the macro would otherwise split its arguments at the comma
  // inside the braces.
  EXPECT_EQ((std::vector<std::string>{"custom TEXT", "start IMAGE"}), g_calls);
}

TEST(SkinElementTable, UnknownAndNotYetBuiltElementsAreSkipped) {
  CFactoryRig rig;
  // A misspelt name, and a row whose family is not built: both skipped
  // with the parser's message, their content too, the skin loads.
  // The families arrive one by one: the first row still without one.
  const char* unbuilt = nullptr;
  // Stops at the first row without a start callback; unbuilt stays null when the table has none.
  for (int i = 0; i < CSkinUIElementTable::kRowCount && !unbuilt; ++i)
    if (!CSkinUIElementTable::GetBuiltIn().GetRow(i).start)
      unbuilt = CSkinUIElementTable::GetBuiltIn().GetRow(i).name;
  // With every row built, the misspelt name serves for both elements, and the two message checks
  // below then look for the same text.
  const std::string name = unbuilt ? unbuilt : "COLUMNN";
  EXPECT_TRUE(rig.Parse(Skin("", "<COLUMNN><WIDGET/></COLUMNN><" + name + "/>")));
  // Skipping is no error, and the parse above returns true. A skin with an element this table
  // cannot handle therefore still loads.
  EXPECT_EQ(0u, rig.widget.log.GetMessagesCount(Core::IMessageLog::kError));
  EXPECT_TRUE(HasMessage(rig.widget.log, "Skipping 'COLUMNN': unknown tag"));
  EXPECT_TRUE(HasMessage(rig.widget.log, "Skipping '" + name + "': unknown tag"));
}

}  // namespace

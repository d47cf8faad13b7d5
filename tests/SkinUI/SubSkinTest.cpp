// Skins inside skins (ORMEL_WIDGET): their sources, what they take of the
// parent, their run-time source changes, the refusal of files that would
// load themselves again, their saved data in the parent's state, and a
// window whose content is a sub-skin (ORMEL_WINDOW).

#include <filesystem>
#include <memory>

#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "TestSupport/PrintedXml.h"
#include "Vexlo/AppEngine/AppEngineFactories.h"
#include "Vexlo/AppEngine/GUISubSkinLightWidget.h"
#include "Vexlo/AppEngine/SkinMessageBoxes.h"
#include "Vexlo/AppEngine/SubSkinPersistence.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11Window.h"
#include "Vexlo/Serialization/XMLDataObject.h"

// After the test framework (above), whose names Xlib's None would break.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace SkinUITest;
using GUITest::PumpUntil;

namespace {

// The same values as the "#C02020", "#2040C0" and "#20A040" backgrounds in the markup below, so a
// host pixel tells which skin is showing.
constexpr uint32_t kRed = 0xC02020, kBlue = 0x2040C0, kGreen = 0x20A040;

// A 40 x 30 skin of one colour. Inside a 100 x 60 parent it covers the middle point (50, 30),
// which most tests probe, and leaves the corner to the parent.
std::string Colored(const char* color, const std::string& content = "") {
  return Skin(std::string(R"(background_color=")") + color + R"(" width="40" height="30")", content);
}

// Records the load reports instead of showing them.
class CRecordedBoxes : public ISkinMessageBoxes {
 public:
  // Installs itself and keeps the boxes it replaced, which the destructor puts back. Nested
  // recorders must therefore go in reverse order, and the tests declare one before the skin so
  // that it outlives the skin's messages.
  CRecordedBoxes() : m_previous(SetSkinMessageBoxes(this)) {}
  ~CRecordedBoxes() override { SetSkinMessageBoxes(m_previous); }
  void ShowInformationMessageBox(void*, const char* text, const char*) override { texts.emplace_back(text); }
  void ShowWarningMessageBox(void*, const char* text, const char*) override { texts.emplace_back(text); }
  void ShowCriticalMessageBox(void*, const char* text, const char*) override { texts.emplace_back(text); }
  std::vector<std::string> texts;

 private:
  ISkinMessageBoxes* m_previous;
};

// Searches depth first, the widget itself before its children, and returns null when the tree
// holds no sub-skin.
CGUISubSkinLightWidget* FindIn(GUI::ILightWidget& widget) {
  if (auto* found = dynamic_cast<CGUISubSkinLightWidget*>(&widget))
    return found;
  // The caller owns the iterator, so it is held here to be freed on the early return as well.
  std::unique_ptr<GUI::LightWidgetIterator> children(widget.GetChildren());
  for (children->First(); !children->IsDone(); children->Next())
    if (CGUISubSkinLightWidget* found = FindIn(children->GetCurrent()))
      return found;
  return nullptr;
}

// The first sub-skin widget shown by the loaded skin.
CGUISubSkinLightWidget* FindSubSkin(CLoadedSkin& skin) {
  // Native widgets that are not adapters, and adapters without a root, are passed over. Once
  // something is found the remaining visits change nothing, so the first match wins.
  struct CVisitor : INativeWidgetVisitor {
    void Visit(GUI::IWidget& widget) override {
      if (auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(&widget))
        if (!found && adapter->GetRootLightWidget())
          found = FindIn(*adapter->GetRootLightWidget());
    }
    CGUISubSkinLightWidget* found = nullptr;
  } visitor;
  skin.Data().ForEachNativeWidget(visitor);
  return visitor.found;
}

// Looks in the parent skin's dictionary, where a sub-skin's objects appear under the element's id,
// such as "s.src". Callers treat null as not found.
Runtime::IDynamicObject* FindObject(CLoadedSkin& skin, const char* id) {
  return skin.widget.GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(id);
}

// GetMember is asked by type id and its result is cast to that same type; the two must be changed
// together, since the cast itself checks nothing.
StringKind::W* FindString(CLoadedSkin& skin, const char* id) {
  Runtime::IDynamicObject* object = FindObject(skin, id);
  return object ? static_cast<StringKind::W*>(object->GetMember(Runtime::TTypeInfo<StringKind::W>::kTypeId))
                : nullptr;
}

// Gives -1 when the object or its value is missing, which cannot be mistaken for the 0 and 1 that
// "loaded" takes.
double LoadedValue(CLoadedSkin& skin, const char* id) {
  Runtime::IDynamicObject* object = FindObject(skin, id);
  auto* loaded = object ? static_cast<ParamKind::R*>(object->GetMember(Runtime::TTypeInfo<ParamKind::R>::kTypeId))
                        : nullptr;
  return loaded ? loaded->GetValue() : -1.0;
}

// Unlike FindObject, looks in the sub-skin's own dictionary, so the id is the one written in the
// sub-skin's file.
ParamKind::W* SubParam(CGUISubSkinLightWidget& sub, const char* id) {
  Runtime::IDynamicObject* object = sub.GetSkinData().GetSkinModel().GetObjectsDictionary().GetObject(id);
  return object ? static_cast<ParamKind::W*>(object->GetMember(Runtime::TTypeInfo<ParamKind::W>::kTypeId))
                : nullptr;
}

// Names the objects of the sub-skin with the id "s" for the parent skin, so that FindString and
// LoadedValue can reach them. A test using it must give its element that id.
const std::string kExposed = R"(<EXPOSED_OBJECTS object_ids="s.src;s.innerORMEL;s.loaded"/>)";

// Three elements: one with both a file and inline text, one with inline text alone, one with
// neither. The colour in the middle shows which source was used, and "s.loaded" whether there was
// one.
TEST(SubSkin, TheFileWinsOverInlineTextAndAnEmptyElementStaysAnEmptyContainer) {
  struct Case {
    const char* element;
    uint32_t color;
    double loaded;
  };
  const Case cases[] = {
      {R"(<ORMEL_WIDGET id="s" src="sub.xml" )"
       R"(innerORMEL="&lt;SKIN background_color='#2040C0' width='40' height='30'/&gt;"/>)",
       kRed, 1.0},
      {R"(<ORMEL_WIDGET id="s" innerORMEL="&lt;SKIN background_color='#2040C0' width='40' height='30'/&gt;"/>)",
       kBlue, 1.0},
      {R"(<ORMEL_WIDGET id="s" width="40" height="30"/>)", kGreen, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    CLoadedSkin skin(100, 60);
    // Written in each round, though only the first element names it; the other two must not pick
    // it up.
    skin.folder.Write("sub.xml", Colored("#C02020"));
    ASSERT_TRUE(skin.LoadText(Skin(R"(background_color="#20A040" width="100" height="60")", kExposed + c.element)));
    EXPECT_DOUBLE_EQ(c.loaded, LoadedValue(skin, "s.loaded"));
    // Painting follows later through the event loop, so the pixel is awaited and not read once.
    EXPECT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == c.color; })) << std::hex
                                                                                    << skin.host.GetPixel(50, 30);
    // The corner keeps the parent's green: the sub-skin does not spread over its parent.
    EXPECT_EQ(kGreen, skin.host.GetPixel(5, 5));
    skin.Shot(c.loaded ? (c.color == kRed ? "subskin-file" : "subskin-inline") : "subskin-empty");
  }
}

// A sub-skin's relative images are its own folder's, even when the parent
// names an image the same way in the same load.
TEST(SubSkin, RelativeImagesComeFromEachSkinsOwnFolder) {
  // Both skins ask for "knob.png". The column puts the parent's red image in rows 0 to 19 and the
  // sub-skin's blue one in rows 20 to 39, so an image looked up by its bare name alone would show
  // the same colour twice.
  CLoadedSkin skin(40, 40);
  std::filesystem::create_directories(skin.folder.Path() + "/skins");
  WriteImage(skin.folder, "knob.png", 40, 20, [](int, int) { return kRed; });
  WriteImage(skin.folder, "skins/knob.png", 40, 20, [](int, int) { return kBlue; });
  skin.folder.Write("skins/sub.xml", Skin(R"(width="40" height="20")", R"(<IMAGE image="knob.png"/>)"));
  ASSERT_TRUE(skin.LoadText(Skin(R"(width="40" height="40")",
                                 R"(<COLUMN><IMAGE image="knob.png"/><ORMEL_WIDGET src="skins/sub.xml"/></COLUMN>)")));
  // Row 30 lies in the sub-skin's half, row 10 in the parent's.
  EXPECT_TRUE(PumpUntil([&] { return skin.host.GetPixel(20, 30) == kBlue; })) << std::hex << skin.host.GetPixel(20, 30);
  EXPECT_EQ(kRed, skin.host.GetPixel(20, 10));
}

// Writing the source switches the content after the current event; the
// same path spelled otherwise does not reload, a missing one falls back to
// the element's own file.
TEST(SubSkin, SourceWritesReloadOnlyForAnotherFileAndMissingFilesFallBack) {
  CRecordedBoxes boxes;
  CLoadedSkin skin(100, 60);
  // Turns the load report on, so a complaint about the missing file further down would reach the
  // recorded boxes.
  skin.widget.SetShowLoadReport(true);
  std::filesystem::create_directories(skin.folder.Path() + "/skins");
  skin.folder.Write("skins/sub.xml", Colored("#C02020"));
  skin.folder.Write("skins/other.xml", Colored("#2040C0"));
  ASSERT_TRUE(skin.LoadText(Skin(R"(width="100" height="60")", kExposed + R"(<ORMEL_WIDGET id="s" src="skins/sub.xml"/>)")))
      << (boxes.texts.empty() ? std::string() : boxes.texts[0]);
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kRed; }));
  StringKind::W* src = FindString(skin, "s.src");
  ASSERT_NE(nullptr, src);
  EXPECT_STREQ("skins/sub.xml", src->GetValue());
  CCountCommand loadedChanges;
  // The listener is added after the first load has finished, so its count starts at 0 and covers
  // only the writes below.
  CGUISubSkinLightWidget* sub = FindSubSkin(skin);
  ASSERT_NE(nullptr, sub);
  sub->GetLoadedChangedEvent().AddListener(&loadedChanges);

  // A backslash and a doubled slash both still name the file that is showing. Settling gives a
  // wrongly started reload the time to show up in the count.
  for (const char* same : {"skins\\sub.xml", "skins//sub.xml"}) {
    src->SetValue(same);
    GUITest::Settle();
    EXPECT_EQ(0, loadedChanges.count) << same;
  }

  src->SetValue("skins/other.xml");
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kBlue; }));
  // One switch raises the event twice: the old content stops being loaded, then the new one is.
  EXPECT_EQ(2, loadedChanges.count);
  EXPECT_DOUBLE_EQ(1.0, LoadedValue(skin, "s.loaded"));

  // After the fallback the string keeps the path that was written, while the content is that of
  // skins/sub.xml from the element.
  src->SetValue("skins/missing.xml");
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kRed; }));
  EXPECT_STREQ("skins/missing.xml", src->GetValue());
  EXPECT_TRUE(sub->IsLoaded());
  // A missing file is no error to report.
  EXPECT_TRUE(boxes.texts.empty());
  // The counter was declared after the skin and is destroyed first, so the event must let go of it
  // here.
  sub->GetLoadedChangedEvent().RemoveListenerAll(&loadedChanges);
}

// Defines are taken unless switched off by exactly "false"; variables
// written "FALSE" are still taken.
TEST(SubSkin, ImportsFollowTheExactFalse) {
  // A variable and a define that exist only in the parent. The sub-skin files use them without
  // defining them, so they work there only if they were imported.
  const std::string definitions =
      R"(<VARIABLE id="c" value="#2040C0"/><DEFINE><BLUE_BOX base_type="WIDGET" width="40" height="30"/></DEFINE>)";
  CRecordedBoxes boxes;
  CLoadedSkin skin(100, 60);
  skin.folder.Write("sub.xml", Skin(R"(background_color="$c$" width="40" height="30")", "<BLUE_BOX/>"));
  ASSERT_TRUE(skin.LoadText(Skin(R"(width="100" height="60")",
                                 definitions + R"(<ORMEL_WIDGET id="s" src="sub.xml" import_variables="FALSE"/>)")));
  // Blue can only come from the parent's variable c, so "FALSE" did not switch the import off.
  EXPECT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kBlue; }));
  EXPECT_TRUE(boxes.texts.empty());

  CLoadedSkin without(100, 60);
  without.folder.Write("sub.xml", Skin(R"(width="40" height="30")", "<BLUE_BOX/>"));
  without.LoadText(Skin(R"(width="100" height="60")",
                        definitions + R"(<ORMEL_WIDGET id="s" src="sub.xml" import_defines="false"/>)"));
  CGUISubSkinLightWidget* sub = FindSubSkin(without);
  ASSERT_NE(nullptr, sub);
  // The define is unknown in the sub-skin: its element is skipped.
  EXPECT_EQ(0, sub->GetSkinData().GetLightWidgetCount());
}

TEST(SubSkin, AFileThatWouldLoadItselfAgainFailsWithAMessage) {
  // Two loops: in the first the outer skin names skin.xml, the file it is itself loaded from; in
  // the second sub.xml names sub.xml. Each must end the load with false instead of recursing.
  for (const bool self : {true, false}) {
    SCOPED_TRACE(self ? "the skin names itself" : "the sub-skin names itself");
    CRecordedBoxes boxes;
    CLoadedSkin skin(100, 60);
    skin.widget.SetShowLoadReport(true);
    // The second round alone reaches this file; in the first the outer skin refers to itself.
    skin.folder.Write("sub.xml", Colored("#C02020", R"(<ORMEL_WIDGET src="sub.xml"/>)"));
    const std::string element = self ? R"(<ORMEL_WIDGET src="skin.xml"/>)" : R"(<ORMEL_WIDGET src="sub.xml"/>)";
    EXPECT_FALSE(skin.LoadText(Skin(R"(width="100" height="60")", element)));
    bool reported = false;
    // Looks through all the reports, since the message may come with others or inside a longer
    // text.
    for (const std::string& text : boxes.texts)
      reported = reported || text.find("is being loaded by a skin that contains it") != std::string::npos;
    EXPECT_TRUE(reported) << (boxes.texts.empty() ? std::string("no report") : boxes.texts[0]);
  }
}

// With persistent set, the element publishes "s.persistent_data", which holds the sub-skin's
// source and values and is saved with the parent's state.
const std::string kPersistentParent =
    Skin(R"(width="100" height="60")", R"(<ORMEL_WIDGET id="s" src="sub.xml" persistent="true"/>)");

// Saved while showing another file, the sub-skin comes back showing it
// with its own values.
TEST(SubSkinPersistence, ASavedSubSkinComesBackWithItsSourceAndValues) {
  // The document is the only thing passed from the first skin to the second; each has its own
  // folder and gets its files written anew.
  Serialization::CXmlDataObject document("Root");
  // Both files define x, so the value 7 has to return together with the right file to be found in
  // the blue skin.
  const auto write = [](CLoadedSkin& skin) {
    skin.folder.Write("sub.xml", Colored("#C02020", R"(<PARAM id="x" max="10" persistent="true"/>)"));
    skin.folder.Write("other.xml", Colored("#2040C0", R"(<PARAM id="x" max="10" persistent="true"/>)"));
  };
  {
    // This skin ends with the block, so nothing the second one shows can come from live objects.
    CLoadedSkin skin(100, 60);
    write(skin);
    ASSERT_TRUE(skin.LoadText(kPersistentParent));
    CGUISubSkinLightWidget* sub = FindSubSkin(skin);
    ASSERT_NE(nullptr, sub);
    CCountCommand changes;
    Runtime::IDynamicObject* object = FindObject(skin, "s.persistent_data");
    ASSERT_NE(nullptr, object);
    auto* data = static_cast<CustomPropertyKind::W*>(
        object->GetMember(Runtime::TTypeInfo<CustomPropertyKind::W>::kTypeId));
    ASSERT_NE(nullptr, data);
    data->GetValueChangedEvent().AddListener(&changes);
    // Set on the widget directly, as this parent does not expose "s.src". The new content arrives
    // later, hence the wait for blue before x is used.
    sub->SetFileSource("other.xml");
    ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kBlue; }));
    // Switching the source may have raised the event as well. From here on only the write to x
    // counts, and it must reach the parent's value exactly once.
    changes.count = 0;
    SubParam(*sub, "x")->SetValue(7.0);
    EXPECT_EQ(1, changes.count);
    // The counter goes before the skin does, so it is taken off the event first.
    data->GetValueChangedEvent().RemoveListenerAll(&changes);
    ASSERT_TRUE(skin.widget.Save(document));
  }
  const std::string text = TestSupport::PrintedXml(document);
  EXPECT_NE(std::string::npos, text.find(CSubSkinPersistentData::kClassId)) << text;

  CLoadedSkin skin(100, 60);
  write(skin);
  // The state goes in before the skin is read, so it is at hand when the sub-skin's element is
  // parsed. The markup still says sub.xml, and the saved source must win over it.
  ASSERT_TRUE(skin.widget.Load(document));
  ASSERT_TRUE(skin.LoadText(kPersistentParent));
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kBlue; }));
  CGUISubSkinLightWidget* sub = FindSubSkin(skin);
  ASSERT_NE(nullptr, sub);
  EXPECT_STREQ("other.xml", sub->GetFileSource());
  ASSERT_NE(nullptr, SubParam(*sub, "x"));
  EXPECT_DOUBLE_EQ(7.0, SubParam(*sub, "x")->GetValue());
}

// Saved while showing its own file, the values come back too: the parent
// applies its state before it opens the sub-skin.
TEST(SubSkinPersistence, ValuesOfTheInitialFileSurviveAReload) {
  // Here the source never changes, so no reload could bring the value in later: it has to be there
  // when the sub-skin first opens.
  Serialization::CXmlDataObject document("Root");
  const std::string sub = Colored("#C02020", R"(<PARAM id="x" max="10" persistent="true"/>)");
  {
    CLoadedSkin skin(100, 60);
    skin.folder.Write("sub.xml", sub);
    ASSERT_TRUE(skin.LoadText(kPersistentParent));
    SubParam(*FindSubSkin(skin), "x")->SetValue(4.0);
    ASSERT_TRUE(skin.widget.Save(document));
  }
  CLoadedSkin skin(100, 60);
  skin.folder.Write("sub.xml", sub);
  ASSERT_TRUE(skin.widget.Load(document));
  ASSERT_TRUE(skin.LoadText(kPersistentParent));
  // Read straight after the load, without running the event loop, so a value applied only by a
  // later event would fail.
  EXPECT_DOUBLE_EQ(4.0, SubParam(*FindSubSkin(skin), "x")->GetValue());
}

// Starts from x = 9 in a sub-skin that has moved to other.xml, then overwrites its saved data with
// a value that is not sub-skin data. That must lead back to the element's own file with nothing
// remembered.
TEST(SubSkinPersistence, AValueOfAnotherKindReturnsToTheInitialFileEmpty) {
  CLoadedSkin skin(100, 60);
  skin.folder.Write("sub.xml", Colored("#C02020", R"(<PARAM id="x" max="10" default="1" persistent="true"/>)"));
  skin.folder.Write("other.xml", Colored("#2040C0"));
  ASSERT_TRUE(skin.LoadText(kPersistentParent));
  CGUISubSkinLightWidget* sub = FindSubSkin(skin);
  SubParam(*sub, "x")->SetValue(9.0);
  sub->SetFileSource("other.xml");
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kBlue; }));
  auto* data = static_cast<CustomPropertyKind::W*>(
      FindObject(skin, "s.persistent_data")->GetMember(Runtime::TTypeInfo<CustomPropertyKind::W>::kTypeId));
  // The property's own default value serves as the value of another kind.
  data->SetValue(data->GetInfo().GetDefaultValue());
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(50, 30) == kRed; }));
  EXPECT_STREQ("sub.xml", sub->GetFileSource());
  // x is at its default of 1 and not at the 9 set earlier, so the old state was dropped and not
  // put back.
  EXPECT_DOUBLE_EQ(1.0, SubParam(*sub, "x")->GetValue());
}

// Works on the data object alone, without a skin: first a round trip through XML, then a document
// with a source type it does not know.
TEST(SubSkinPersistence, StoredFormAndUnknownSourceTypes) {
  ASSERT_TRUE(AreAppEngineFactoriesRegistered());
  CSubSkinPersistentData data;
  // Kind 1 means the source holds the skin's text itself and is stored as srcType "string".
  data.kind = 1;
  data.source = "<SKIN/>";
  Serialization::CXmlDataObject document("Root");
  ASSERT_TRUE(data.Serialize(document));
  const std::string text = TestSupport::PrintedXml(document);
  EXPECT_NE(std::string::npos, text.find(R"(srcType="string")")) << text;

  CSubSkinPersistentData read;
  ASSERT_TRUE(read.DeSerialize(document));
  EXPECT_EQ(1, read.kind);
  EXPECT_STREQ("<SKIN/>", read.source.GetString());
  EXPECT_TRUE(read.IsEqual(data));

  // Built by hand with the three entries the object reads. The type "url" is unknown: reading
  // still succeeds, the kind ends as 0 and the source text is kept.
  Serialization::CXmlDataObject unknown("Root");
  unknown.WriteString("srcType", "url");
  unknown.WriteString("src", "a.xml");
  unknown.WriteObject("state", CModelState());
  CSubSkinPersistentData fresh;
  EXPECT_TRUE(fresh.DeSerialize(unknown));
  EXPECT_EQ(0, fresh.kind);
  EXPECT_STREQ("a.xml", fresh.source.GetString());
}

// The pixel of a top-level window of the skin, 0xRRGGBB; 0 until the
// window is shown at a size that holds the point.
uint32_t WindowPixel(Display* display, GUI::IWindow& window, int x, int y) {
  // The generic window gives only its native handle, which leads to the X11 window and from there
  // to the id Xlib wants.
  const Window xWindow = GUI::CX11Window::FromHandle(window.GetNativeHandle())->GetXWindow();
  XWindowAttributes attributes;
  // XGetImage fails with an X error for a window that is not viewable or a point outside it, so
  // both are ruled out first. The point (20, 15) needs a window of at least 21 x 16.
  if (!XGetWindowAttributes(display, xWindow, &attributes) || attributes.map_state != IsViewable ||
      attributes.width <= x || attributes.height <= y)
    return 0;
  // Fetches a single pixel, so inside the image it is at (0, 0) whatever x and y were.
  XImage* image = XGetImage(display, xWindow, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr)
    return 0;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  // Xlib allocated the image and the caller has to free it; this is called repeatedly while a test
  // waits.
  XDestroyImage(image);
  return pixel;
}

// A window whose content is a sub-skin: it shows the sub-skin, publishes
// the sub-skin's objects under the window's id + ".content", and the
// sub-skin may bind what the window publishes (its own "visible"), which
// the parent makes because the sub-skin's pre-parse asked for it.
TEST(SubSkinWindow, AnOrmelWindowShowsASubSkinThatMayBindTheWindowsOwnObjects) {
  CRecordedBoxes boxes;
  CLoadedSkin skin(100, 60);
  // Records the window and widgets made for ORMEL_WINDOW. It has to be set before the load, or the
  // recorded lists would miss them.
  CSkinUIElementTable table = RecordingTable<ESkinUIElement::kOrmelWindow>();
  skin.widget.GetFactory().GetElementsHandler().SetElementTable(table);
  skin.widget.SetShowLoadReport(true);
  // The button names "w.visible", which this file does not define: the id belongs to the window
  // element in the parent.
  skin.folder.Write("sub.xml", Colored("#C02020", R"(<INVISIBLE_PARAM_BUTTON param_id="w.visible"/>)"));
  ASSERT_TRUE(skin.LoadText(Skin(R"(width="100" height="60")",
                                 R"(<EXPOSED_OBJECTS object_ids="w.content.src;w.content.loaded"/>)"
                                 R"(<ORMEL_WINDOW id="w" src="sub.xml" title="Sub" visible="true"/>)")))
      << (boxes.texts.empty() ? std::string() : boxes.texts[0]);
  ASSERT_EQ(1u, RecordedWindows().size());
  GUI::IWindow* window = RecordedWindows()[0];
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_STREQ("Sub", window->GetTitle());
  StringKind::W* src = FindString(skin, "w.content.src");
  ASSERT_NE(nullptr, src);
  EXPECT_STREQ("sub.xml", src->GetValue());
  EXPECT_TRUE(PumpUntil([&] { return LoadedValue(skin, "w.content.loaded") == 1.0; }));
  // (20, 15) is the middle of the 40 x 30 sub-skin, read from its own top-level window and not
  // from the host.
  EXPECT_TRUE(PumpUntil([&] { return WindowPixel(skin.host.GetDisplay(), *window, 20, 15) == kRed; }))
      << std::hex << WindowPixel(skin.host.GetDisplay(), *window, 20, 15);
  // The window took the sub-skin's size, which came after the window was
  // made: the resizes on their way settle instead of taking turns.
  int rounds = 0;
  // Runs the loop until it has nothing left to do. The limit turns resizes that keep answering
  // each other into a failed expectation instead of a hang.
  while (rounds < 1000 && Vexlo::GUI::CX11RunLoop::GetCurrent()->RunOnce(0))
    ++rounds;
  EXPECT_LT(rounds, 1000);
  // The element gives no size, so 40 x 30 can only come from the sub-skin.
  EXPECT_EQ(40, window->GetSize().width);
  EXPECT_EQ(30, window->GetSize().height);
  // Runs only when a screenshot folder is set; otherwise the block is skipped and nothing is
  // expected of it.
  if (const std::string shots = GUITest::ScreenshotFolder(); !shots.empty()) {
    EXPECT_TRUE(GUITest::SaveWindowScreenshot(
        skin.host.GetDisplay(), GUI::CX11Window::FromHandle(window->GetNativeHandle())->GetXWindow(),
        shots + "/ormel-window.png"));
  }
  // The message after << is evaluated only on failure, when the list has an entry, so the index is
  // valid.
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];

  // The sub-skin's button is bound to the window's own parameter.
  CGUISubSkinLightWidget* sub = FindIn(*RecordedWidgets().at(0));
  ASSERT_NE(nullptr, sub);
  ParamKind::W* visible = SubParam(*sub, "w.visible");
  ASSERT_NE(nullptr, visible);
  // Written through the sub-skin's dictionary and seen on the real window, which shows that both
  // use one parameter and not a copy.
  visible->SetValue(0.0);
  EXPECT_FALSE(window->IsVisible());
}

}  // namespace

// The element handler: where widgets go (light or native), what it
// publishes, in which order bindings and openings run, collection items,
// and what a failed load leaves behind.

#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/Graphics/ColorDrawer.h"

using namespace SkinUITest;
using GUITest::PumpUntil;

namespace {

using Attributes = Containers::IConstNamedAttributes;

TEST(SkinHandler, LightModeSharesOneAdapterAndNativeChoicesMakeOneEach) {
  const std::string widgets = R"(<ROW><WIDGET width="10" height="10"/><WIDGET width="10" height="10"/>
                                 <WIDGET width="10" height="10"/></ROW>)";
  const std::string oneNative = R"(<ROW><WIDGET width="10" height="10"/><WIDGET width="10" height="10"
                                   system_widget="true"/><WIDGET width="10" height="10"/></ROW>)";
  const struct {
    const char* name;
    std::string skinAttributes;
    std::string content;
    int adapters;
  } cases[] = {
      // The skin's own light root holds the three in one adapter.
      {"light mode", "", widgets, 1},
      {"light mode off", R"(light_mode="false")", widgets, 3},
      {"one system widget", "", oneNative, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLoadedSkin skin(100, 100);
    ASSERT_TRUE(skin.LoadText(Skin(c.skinAttributes, c.content)));
    EXPECT_EQ(c.adapters, skin.Data().GetNativeWidgetCount());
  }
}

bool HasObject(CFactoryRig& rig, const char* id) {
  return rig.widget.data.GetSkinModel().GetObjectsDictionary().GetObject(id) != nullptr;
}

TEST(SkinHandler, SubObjectsArePublishedOnlyWhenReferred) {
  CFactoryRig rig;
  const std::string link = R"(<MODEL><PARAM id="p"/><PARAM_LINK from="k.opacity" to="p"/></MODEL>)";
  ASSERT_TRUE(rig.Parse(Skin("", R"(<WIDGET id="k" width="5" height="5"/>)")));
  EXPECT_FALSE(HasObject(rig, "k.opacity"));

  ASSERT_TRUE(rig.Parse(Skin("", R"(<WIDGET id="k" width="5" height="5"/>)" + link)));
  EXPECT_TRUE(HasObject(rig, "k.opacity"));
  EXPECT_FALSE(HasObject(rig, "k.mouse_over"));

  // An empty id names nothing to publish (the link then finds nothing).
  EXPECT_FALSE(rig.Parse(Skin("", R"(<WIDGET id="" width="5" height="5"/>)"
                                  R"(<MODEL><PARAM id="p"/><PARAM_LINK from=".opacity" to="p"/></MODEL>)")));
  EXPECT_FALSE(HasObject(rig, ".opacity"));

  // A second element of the same id cannot publish the name again.
  EXPECT_FALSE(rig.Parse(Skin("", R"(<WIDGET id="k" width="5" height="5"/><WIDGET id="k" width="5" height="5"/>)" +
                                      link)));
  EXPECT_GT(rig.Errors(), 0u);
}

// Rows of a test table, recording what runs when.
std::vector<std::string> g_events;

class CRecordConnect : public CSkinModelFactory::Command {
 public:
  explicit CRecordConnect(std::string name) : m_name(std::move(name)) {}
  bool Execute() override {
    g_events.push_back("connect " + m_name);
    return true;
  }

 private:
  std::string m_name;
};

class CRecordOpen : public Core::ICommand {
 public:
  explicit CRecordOpen(std::string name) : m_name(std::move(name)) {}
  ~CRecordOpen() override { g_events.push_back("dropped " + m_name); }
  void Execute() override { g_events.push_back("open " + m_name); }

 private:
  std::string m_name;
};

std::string NameOf(const Attributes& attributes) {
  const char* name = attributes.GetValue("name");
  return name ? name : "";
}

// Binds and opens something named by "name".
bool StartBoundElement(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  const std::string name = NameOf(attributes);
  handler.GetModelFactory().AddConnectCommand(new CRecordConnect(name));
  handler.AddOpenCommand(nullptr, new CRecordOpen(name));
  return true;
}

TEST(SkinHandler, OpenCommandsRunInFileOrderAfterEveryConnect) {
  CSkinUIElementTable table = CSkinUIElementTable::GetBuiltIn();
  table.SetElement(ESkinUIElement::kText, &StartBoundElement, nullptr);
  CFactoryRig rig;
  rig.Handler().SetElementTable(table);
  g_events.clear();
  ASSERT_TRUE(rig.Parse(Skin("", R"(<TEXT name="a"/><COLUMN><TEXT name="b"/></COLUMN><TEXT name="c"/>)")));
  EXPECT_EQ((std::vector<std::string>{"connect a", "connect b", "connect c", "open a", "dropped a", "open b",
                                      "dropped b", "open c", "dropped c"}),
            g_events);
}

TEST(SkinHandler, ResetAfterAFailedLoadLeavesNothingPending) {
  CSkinUIElementTable table = CSkinUIElementTable::GetBuiltIn();
  table.SetElement(ESkinUIElement::kText, &StartBoundElement, nullptr);
  CFactoryRig rig;
  rig.Handler().SetElementTable(table);
  g_events.clear();
  // The document breaks off after a complete pre-pass (it changed between
  // the passes): SKIN never ends, nothing is built.
  ASSERT_TRUE(rig.factory.PreParseSkinString(Skin("", "").c_str()));
  EXPECT_FALSE(rig.factory.ParseSkinString(R"(<SKIN><TEXT name="a"/><TEXT name="b"/>)", nullptr));
  EXPECT_TRUE(g_events.empty());
  // The reset drops what the load queued.
  rig.factory.ResetHandlerState();
  EXPECT_EQ((std::vector<std::string>{"dropped a", "dropped b"}), g_events);
  g_events.clear();
  ASSERT_TRUE(rig.Parse(Skin("", R"(<TEXT name="c"/>)")));
  EXPECT_EQ((std::vector<std::string>{"connect c", "open c", "dropped c"}), g_events);
}

// A coloured block per element, in the order they are built.
const uint32_t kItemColors[] = {0xC00000, 0x00C000, 0x0000C0, 0xC0C000, 0x00C0C0};
int g_built = 0;

bool StartColorBlock(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  g_events.push_back(NameOf(attributes));
  auto* drawer = new Graphics::CColorDrawer(SkinUIReaders::ToColor(kItemColors[g_built++ % 5]), false);
  auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(drawer, true);
  return handler.AddWidget(widget, attributes, false, Core::C2DSize(10, 10), false, false, true, true);
}

TEST(SkinHandler, CollectionItemsAreBuiltAndPlacedInOrder) {
  CSkinUIElementTable table = CSkinUIElementTable::GetBuiltIn();
  table.SetElement(ESkinUIElement::kText, &StartColorBlock, &CSkinUIElementTable::EndWidgetElement);
  CLoadedSkin skin(100, 40);
  skin.widget.GetFactory().GetElementsHandler().SetElementTable(table);
  g_events.clear();
  g_built = 0;
  ASSERT_TRUE(skin.LoadText(Skin(R"(background_color="#ffffff")",
                                 R"(<ROW><COLLECTION id="c" count="3"><TEXT name="$item_id$"/></COLLECTION>
                                    <TEXT name="after"/></ROW>)")));
  // Items are built with the model, after the parse; the template item
  // first (the items' vocabulary is the document's).
  EXPECT_EQ((std::vector<std::string>{"after", "c[]", "c[0]", "c[1]", "c[2]"}), g_events);
  // They stand where the collection does: before the element after it.
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(35, 5) == kItemColors[0]; }));
  skin.Shot("skin-collection-items");
  EXPECT_EQ(kItemColors[2], skin.host.GetPixel(5, 5));
  EXPECT_EQ(kItemColors[3], skin.host.GetPixel(15, 5));
  EXPECT_EQ(kItemColors[4], skin.host.GetPixel(25, 5));
  skin.Shot("skin-collection-items");
}

// Group cells and light widgets nested 10,000 deep: the elements past the
// limit are refused with one message, and nothing recurses that deep.
TEST(SkinHandler, DeepNestingFailsWithOneMessage) {
  const auto nested = [](const char* element, int depth, const std::string& inside) {
    std::string document;
    for (int i = 0; i < depth; ++i) document += std::string("<") + element + ">";
    document += inside;
    for (int i = 0; i < depth; ++i) document += std::string("</") + element + ">";
    return Skin("", document);
  };
  CFactoryRig rig;
  EXPECT_FALSE(rig.Parse(nested("COLUMN", 10000, R"(<WIDGET width="5" height="5"/>)")));
  // The limit's message and the load's end.
  EXPECT_EQ(2u, rig.Errors());
  EXPECT_TRUE(HasMessage(rig.widget.log, "COLUMN: elements nested too deeply"));
  // In a window the load fails, and the next load of the widget works.
  CLoadedSkin skin(50, 50);
  EXPECT_FALSE(skin.LoadText(nested("WIDGET", 10000, "")));
  EXPECT_TRUE(skin.LoadText(Skin(R"(background_color="#102030" width="20" height="20")", "")));
  EXPECT_TRUE(PumpUntil([&] { return skin.host.GetPixel(10, 10) == 0x102030u; }));
  // Near the limit a skin still loads (the skin's own root takes two levels).
  EXPECT_TRUE(skin.LoadText(nested("WIDGET", CSkinUIElementsHandler::kMaxNesting - 2, "")));
}

}  // namespace

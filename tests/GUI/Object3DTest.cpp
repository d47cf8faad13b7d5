// Trees of 3D objects: changes climb to the viewer through visible objects
// only, children draw in order placed relative to their parents, and the
// viewer owns the whole tree.

#include <GL/gl.h>

#include <map>
#include <string>
#include <vector>

#include "OpenGLTestSupport.h"
#include "Vexlo/GUI/OpenGL/GUI3DObjectViewer.h"

using namespace Vexlo::GUI::OpenGL;
using GUITest::CCount;
using GUITest::PumpUntil;

namespace {

// Records where it was drawn (the model-view translation) and how often it
// was destroyed.
class CRecordingObject : public C3DObjectBase {
public:
  // The list and the map are held by reference, so a test must declare them before the tree: the
  // destructor still writes to the map when the tree goes.
  CRecordingObject(std::string name, std::vector<std::string>& draws, std::map<std::string, int>& destroyed)
      : m_name(std::move(name)), m_draws(draws), m_destroyed(destroyed) {}
  ~CRecordingObject() override { ++m_destroyed[m_name]; }
  // OpenGL stores matrices by column, so elements 12 to 14 are the translation. With no rotation
  // or scale in these trees, that is the sum of the positions from the root down to this object.
  void Draw() override {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    char at[64];
    snprintf(at, sizeof at, " %.2f %.2f %.2f", m[12], m[13], m[14]);
    m_draws.push_back(m_name + at);
  }

private:
  std::string m_name;
  std::vector<std::string>& m_draws;
  std::map<std::string, int>& m_destroyed;
};

struct CListener {
  explicit CListener(I3DObject& object) : event(object.GetChangedEvent()) { event.AddListener(count); }
  // Detaches by the counter's address before the counter is gone. The object must outlive the
  // listener, as the event is only a reference into it.
  ~CListener() { event.RemoveListenerAll(&count); }
  Vexlo::Core::CEventProvider& event;
  CCount count;
};

}  // namespace

TEST(Object3DTest, ChangesReachTheRootThroughVisibleObjectsOnly) {
  std::vector<std::string> draws;
  std::map<std::string, int> destroyed;
  C3DCompositeObject root;
  auto* branch = new CRecordingObject("branch", draws, destroyed);
  auto* leaf = new CRecordingObject("leaf", draws, destroyed);
  branch->AddChild(leaf);
  root.AddChild(branch);
  // Attached once the tree is built, so the two AddChild calls above are not counted and the count
  // starts from 0.
  CListener rootChanges(root);

  branch->SetVisible(false);  // hiding is a change of its own
  EXPECT_EQ(rootChanges.count.count, 1);
  // Three changes in or on the hidden branch: none reaches the root, yet the values are stored, as
  // the getters below show.
  leaf->SetPosition(1, 2, 3);
  leaf->SetOpacity(0.5f);
  branch->SetOpacity(0.25f);
  EXPECT_EQ(rootChanges.count.count, 1) << "changes inside a hidden branch stay there";
  EXPECT_EQ(branch->GetOpacity(), 0.25f);
  EXPECT_EQ(leaf->GetOpacity(), 0.5f);

  // Showing the branch is one change, from 1 to 2. The three held back before are not told
  // afterwards.
  branch->SetVisible(true);
  EXPECT_EQ(rootChanges.count.count, 2);
  // Opacity and visibility are compared with the stored value first, so setting the same again
  // tells nobody.
  leaf->SetOpacity(0.5f);  // unchanged
  branch->SetVisible(true);
  EXPECT_EQ(rootChanges.count.count, 2);
  leaf->SetPosition(1, 2, 3);  // a position is stored and told always
  EXPECT_EQ(rootChanges.count.count, 3);
  leaf->AddChild(new CRecordingObject("late", draws, destroyed));
  EXPECT_EQ(rootChanges.count.count, 4);
  // Changes only notify. Without a viewer nothing calls Draw.
  EXPECT_TRUE(draws.empty());
}

TEST(Object3DTest, TheViewerDestroysEveryObjectOfItsTreeOnce) {
  std::vector<std::string> draws;
  std::map<std::string, int> destroyed;
  {
    auto* root = new C3DCompositeObject();
    auto* a = new CRecordingObject("a", draws, destroyed);
    a->AddChild(new CRecordingObject("a1", draws, destroyed));
    a->AddChild(new CRecordingObject("a2", draws, destroyed));
    root->AddChild(a);
    root->AddChild(new CRecordingObject("b", draws, destroyed));
    // The viewer takes over the root here. The inner scope ends its life before the map is read.
    CGUI3DObjectViewer viewer(root);
    EXPECT_EQ(viewer.GetObject(), root);
    EXPECT_TRUE(destroyed.empty());
  }
  // Comparing the whole map catches both errors: a leaked object would be missing, one deleted
  // twice would show 2. The root is no recorder and so has no entry.
  EXPECT_EQ(destroyed, (std::map<std::string, int>{{"a", 1}, {"a1", 1}, {"a2", 1}, {"b", 1}}));
}

using CViewer = GUITest::TCountingView<CGUI3DObjectViewer>;

class Object3DViewerFixture : public GUITest::TOpenGLFixtureBase<CViewer> {};

TEST_F(Object3DViewerFixture, ChildrenDrawInOrderEachPlacedFromItsParentAndChangesRedraw) {
  std::vector<std::string> draws;
  std::map<std::string, int> destroyed;
  auto* root = new C3DCompositeObject();
  root->SetPosition(1, 2, 3);
  auto* a = new CRecordingObject("a", draws, destroyed);
  auto* b = new CRecordingObject("b", draws, destroyed);
  auto* hidden = new CRecordingObject("hidden", draws, destroyed);
  auto* c = new CRecordingObject("c", draws, destroyed);
  a->SetPosition(0.5f, 0, 0);
  b->SetPosition(0, -0.5f, 0);
  hidden->SetVisible(false);
  hidden->AddChild(new CRecordingObject("under hidden", draws, destroyed));
  c->SetPosition(0, 0, 0.25f);
  c->AddChild(new CRecordingObject("c1", draws, destroyed));
  for (I3DObject* child : {static_cast<I3DObject*>(a), static_cast<I3DObject*>(b), static_cast<I3DObject*>(hidden),
                           static_cast<I3DObject*>(c)})
    root->AddChild(child);
  {
    CViewer viewer(root);
    CreateView(viewer);
    ASSERT_TRUE(PumpUntil([&] { return viewer.frames > 0; }));
    // The root stands at 1, 2, 3, so a at 0.5 in x is drawn at 1.50 2.00 3.00. b starts from the
    // root again, not from a, and c1, with no position of its own, lands on c. The hidden object
    // takes its child out of the drawing too.
    EXPECT_EQ(draws, (std::vector<std::string>{"a 1.50 2.00 3.00", "b 1.00 1.50 3.00", "c 1.00 2.00 3.25",
                                               "c1 1.00 2.00 3.25"}));

    // A visible change anywhere draws the view again; so does hiding the
    // root, which then draws nothing.
    const int frames = viewer.frames;
    draws.clear();
    static_cast<I3DObject*>(b)->SetPosition(0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return viewer.frames > frames; }));
    EXPECT_EQ(draws.size(), 4u);
    draws.clear();
    root->SetVisible(false);
    // Moving b already took one frame, so the frame for hiding the root is the second after the
    // stored count.
    ASSERT_TRUE(PumpUntil([&] { return viewer.frames > frames + 1; }));
    EXPECT_TRUE(draws.empty());
  }
  // Six recorders: a, b, c, c1 and also the hidden one and its child, which were never drawn but
  // are owned all the same.
  EXPECT_EQ(destroyed.size(), 6u);
  for (const auto& [name, count] : destroyed)
    EXPECT_EQ(count, 1) << name;
}

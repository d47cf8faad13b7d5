// Persistent values changed on another thread: the skin widget hears of
// them on the GUI thread, and closing it with notifications still queued
// is safe.

#include <thread>

#include "SkinUITestSupport.h"

using namespace SkinUITest;
using GUITest::PumpUntil;

namespace {

void ChangeFromAWorker(ParamKind::W& param, int changes) {
  std::thread worker([&] {
    for (int i = 0; i < changes; ++i) param.SetValue(i % 10);
  });
  worker.join();
}

TEST(SkinWidgetThreadsTest, ChangesFromAWorkerArePostedAndAClosedWidgetIgnoresThem) {
  const std::string skinText =
      Skin(R"(refresh_priority="high" width="20" height="20")", R"(<PARAM id="p" max="10" persistent="true"/>)");
  CLoadedSkin skin(50, 50);
  CCountCommand changed;
  skin.widget.GetStateChangedEvent().AddListener(&changed);
  ASSERT_TRUE(skin.LoadText(skinText));
  ParamKind::W* p = FindParam(skin.widget, "p");
  ASSERT_NE(nullptr, p);

  ChangeFromAWorker(*p, 1000);
  EXPECT_TRUE(PumpUntil([&] { return changed.count > 0; }));

  // Posted, not yet run, when the widget goes.
  changed.count = 0;
  ChangeFromAWorker(*p, 1000);
  skin.widget.Destroy();
  GUITest::Settle();
  EXPECT_EQ(0, changed.count);
  skin.widget.GetStateChangedEvent().RemoveListenerAll(&changed);
}

}  // namespace

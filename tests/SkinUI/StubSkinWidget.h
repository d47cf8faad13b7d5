/*
 * Stands in for the window side of a skin and keeps what it is told in public fields that a caller
 * can read after a load. Both GetSkinUI calls give out the same data object, which reports into
 * the log held beside it. There is no widget behind it, so the widget getters return null and
 * IsLoaded stays false.
 */
#pragma once
// A receiver of a skin without a window: what the SKIN element gives it is
// recorded. The skin UI tests and the skin UI benchmark share it.

#include <string>

#include "Vexlo/AppEngine/GUISkinData.h"
#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/Graphics/I2DGraphics.h"

namespace SkinUITest {

using namespace Vexlo;
using namespace Vexlo::AppEngine;

class CStubSkinWidget : public ISkinWidget {
 public:
  GUI::IWidget* GetWidget() override { return nullptr; }
  GUI::ILightWidget* GetLightWidget() override { return nullptr; }
  void SetAuthor(const char* text) override { author = text; }
  void SetComment(const char* text) override { comment = text; }
  void SetName(const char* text) override { name = text; }
  void SetLanguageVersion(const char* text) override { languageVersion = text; }
  void SetEngineVersion(const char* text) override { engineVersion = text; }
  void SetShowInfo(bool show) override { showInfo = show; }
  void SetShowWarnings(bool show) override { showWarnings = show; }
  ISkinUI& GetSkinUI() override { return data; }
  const ISkinUI& GetSkinUI() const override { return data; }
  // Recorded for the caller and also passed on, so the skin data works with the same priority.
  void SetRefreshPriority(int priority) override {
    refreshPriority = priority;
    data.SetRefreshPriority(priority);
  }
  bool IsLoaded() const override { return false; }
  Core::IEventProvider& GetLoadedChangedEvent() const override { return loadedChanged; }
  // The graphics is not kept. An owned one is deleted at once, as nobody else would free it; one
  // that is not owned stays with its caller.
  void SetBackground(Graphics::I2DGraphics* graphics, bool owned) override {
    if (owned)
      delete graphics;
  }
  void SetWindowOpacity(double value) override { opacity = value; }
  double GetWindowOpacity() const override { return opacity; }
  void SetRightClickAction(const DataModel::Objects::IConstAction* action) override { rightClick = action; }
  // The action set by the skin goes first, then the default; null when neither is set.
  const DataModel::Objects::IConstAction* GetRightClickAction() const override {
    return rightClick ? rightClick : defaultRightClick;
  }

  // Must stay above data, which takes its address: members are destroyed in reverse order, so the
  // log outlives its user.
  CoreUtilities::CMemMessageLog log;
  CGUISkinData data{nullptr, nullptr, &log};
  std::string author, comment, name, languageVersion, engineVersion;
  bool showInfo = false;
  bool showWarnings = false;
  int refreshPriority = -1;
  double opacity = 1.0;
  const DataModel::Objects::IConstAction* rightClick = nullptr;
  const DataModel::Objects::IConstAction* defaultRightClick = nullptr;
  // Mutable because the const getter hands out a non-const reference.
  mutable Core::CEventProvider loadedChanged;
};

}  // namespace SkinUITest

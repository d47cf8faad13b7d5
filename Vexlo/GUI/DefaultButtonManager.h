#pragma once
// A window's default button (the one Return clicks) follows the keyboard
// focus: whenever a registered push button gains or loses it, that button
// takes the role. A dialog registers its buttons; they must outlive their
// registration (RemoveAllButtons, or the window's end).

#include <utility>
#include <vector>

#include "Vexlo/Core/Command.h"

namespace Vexlo::GUI {

class IButton;

class CDefaultButtonManager {
public:
  CDefaultButtonManager() = default;
  virtual ~CDefaultButtonManager();
  CDefaultButtonManager(const CDefaultButtonManager&) = delete;
  CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;

  // Registering twice makes two listeners that set the same default.
  void AddButton(IButton* button);
  // Registers a button not yet known; null forgets the default without
  // touching the button that had it.
  void SetDefaultButton(IButton* button);
  IButton* GetDefaultButton() const { return m_defaultButton; }
  // The default stays recorded.
  void RemoveAllButtons();

  class CButtonFocusCommand : public Core::ICommand {
  public:
    CButtonFocusCommand(CDefaultButtonManager* manager, IButton* button) : m_manager(manager), m_button(button) {}
    void Execute() override { m_manager->SetDefaultButton(m_button); }

  private:
    CDefaultButtonManager* m_manager;
    IButton* m_button;
  };

private:
  bool IsRegistered(IButton* button) const;

  IButton* m_defaultButton = nullptr;
  std::vector<std::pair<IButton*, CButtonFocusCommand*>> m_entries;
};

}  // namespace Vexlo::GUI

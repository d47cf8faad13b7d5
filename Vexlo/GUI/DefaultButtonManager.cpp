/*
 * Moves the default role between buttons: each registered button gets a focus command that calls
 * SetDefaultButton, and m_entries remembers which command to remove from which button.
 */
#include "Vexlo/GUI/DefaultButtonManager.h"

#include "Vexlo/GUI/Button.h"

namespace Vexlo::GUI {

CDefaultButtonManager::~CDefaultButtonManager() { RemoveAllButtons(); }

void CDefaultButtonManager::AddButton(IButton* button) {
  if (button == nullptr)
    return;
  auto* command = new CButtonFocusCommand(this, button);
  button->GetFocusChangedEvent().AddListener(command);
  m_entries.emplace_back(button, command);
}

bool CDefaultButtonManager::IsRegistered(IButton* button) const {
  for (const auto& entry : m_entries)
    if (entry.first == button)
      return true;
  return false;
}

void CDefaultButtonManager::SetDefaultButton(IButton* button) {
  if (button != nullptr) {
    if (!IsRegistered(button))
      AddButton(button);
    // The old button is cleared before the new one is set, so choosing the current default again
    // leaves it on.
    if (m_defaultButton != nullptr)
      m_defaultButton->SetDefault(false);
    button->SetDefault(true);
  }
  m_defaultButton = button;
}

void CDefaultButtonManager::RemoveAllButtons() {
  std::vector<std::pair<IButton*, CButtonFocusCommand*>> entries;
  // The swap empties m_entries before the loop, so a later call, such as the destructor's, finds
  // nothing left to remove.
  entries.swap(m_entries);
  for (auto& entry : entries) {
    Core::ICommand* command = entry.second;
    entry.first->GetFocusChangedEvent().RemoveListener(command, true);
  }
}

}  // namespace Vexlo::GUI

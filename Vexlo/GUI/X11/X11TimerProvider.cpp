/*
 * Keeps a record of commands with their periods and mirrors it onto the bound run loop, so that
 * timers added while unbound start on binding and move along when the loop changes. Commands are
 * not owned: one is deleted only by RemoveTimer with destroy set.
 */
#include "Vexlo/GUI/X11/X11TimerProvider.h"

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace Vexlo::GUI {

CX11TimerProvider::CX11TimerProvider(std::shared_ptr<CX11RunLoop> loop) : m_loop(std::move(loop)) {}

CX11TimerProvider::~CX11TimerProvider() { SetRunLoop(nullptr); }

void CX11TimerProvider::AddTimer(int periodMs, Core::ICommand* command) {
  if (command == nullptr)
    return;
  RemoveTimer(command, false);
  m_periods[command] = periodMs;
  if (m_loop)
    m_loop->ScheduleTimer(command, periodMs);
}

void CX11TimerProvider::RemoveTimer(Core::ICommand* command, bool destroy) {
  auto found = m_periods.find(command);
  if (found != m_periods.end()) {
    // Unscheduled before the delete below, so that the loop keeps no pointer to a dead command.
    if (m_loop)
      m_loop->UnscheduleTimer(command);
    m_periods.erase(found);
  }
  if (destroy)
    delete command;
}

void CX11TimerProvider::SetRunLoop(std::shared_ptr<CX11RunLoop> loop) {
  if (loop == m_loop)
    return;
  if (m_loop)
    for (const auto& [command, period] : m_periods)
      m_loop->UnscheduleTimer(command);
  m_loop = std::move(loop);
  if (m_loop)
    for (const auto& [command, period] : m_periods)
      m_loop->ScheduleTimer(command, period);
}

}  // namespace Vexlo::GUI

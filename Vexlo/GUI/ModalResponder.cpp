/*
 * Keeps the one process-wide responder pointer in an atomic, without owning or deleting it.
 */
#include "Vexlo/GUI/ModalResponder.h"

#include <atomic>

namespace Vexlo::GUI {

namespace {
std::atomic<IModalResponder*> g_responder{nullptr};
}

void SetModalResponder(IModalResponder* responder) { g_responder.store(responder); }

IModalResponder* GetModalResponder() { return g_responder.load(); }

}  // namespace Vexlo::GUI

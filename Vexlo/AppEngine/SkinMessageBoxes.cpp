/*
 * Keeps the installed message boxes in one atomic pointer, so that a swap answers exactly the
 * pointer it replaced.
 */
#include "Vexlo/AppEngine/SkinMessageBoxes.h"

#include <atomic>

namespace Vexlo::AppEngine {

namespace {

std::atomic<ISkinMessageBoxes*> g_skinMessageBoxes{nullptr};

}  // namespace

ISkinMessageBoxes* SetSkinMessageBoxes(ISkinMessageBoxes* boxes) { return g_skinMessageBoxes.exchange(boxes); }

ISkinMessageBoxes* GetSkinMessageBoxes() { return g_skinMessageBoxes.load(); }

}  // namespace Vexlo::AppEngine

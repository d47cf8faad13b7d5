/*
 * Sizes the two record collections and, while learning is on, passes each change of the source
 * message on to the target record.
 */
#include "Vexlo/Audio/Plugin/MIDIController.h"

#include <algorithm>

namespace Vexlo::Audio::Plugin {

CMIDIController::CMIDIController(int inputCount, int outputCount)
    : inputs_(std::max(inputCount, 0)), outputs_(std::max(outputCount, 0)) {}

CMIDILearner::CMIDILearner(const IConstMIDICCMessage& source, IMIDICCSetting& target,
                           bool enabled)
    : source_(source), target_(target), listener_(this, &CMIDILearner::OnSourceChanged),
      enabled_(enabled) {
  source_.GetChangedEvent().AddListener(listener_);
}

// The source outlives the learner, so it must drop listener_ before that member is destroyed.
CMIDILearner::~CMIDILearner() { source_.GetChangedEvent().RemoveListenerAll(&listener_); }

void CMIDILearner::Enable(bool enable) {
  if (enable == enabled_) return;
  enabled_ = enable;
  enabledChanged_.Notify();
}

void CMIDILearner::OnSourceChanged() {
  if (!enabled_) return;
  // A listener on the target can run between these two calls and see the new number with the old
  // channel.
  target_.SetNumber(source_.GetNumber());
  target_.SetChannel(source_.GetChannel());
}

}  // namespace Vexlo::Audio::Plugin

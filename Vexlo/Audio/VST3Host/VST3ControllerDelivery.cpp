// The process's live VST 3 processors, for the GUI thread's delivery of what
// their audio threads set. The list is touched only off the audio thread
// (construction, shutdown, delivery); the lock is recursive because a
// listener that hears of a delivered value may create or close a plug-in.

#include <algorithm>
#include <mutex>
#include <vector>

#include "Vexlo/Audio/VST3Host/VST3AudioProcessor.h"

namespace Vexlo::Audio::VST3Host {

namespace {

struct CDeliveryList
{
    std::recursive_mutex lock;
    std::vector<CVST3AudioProcessor*> processors;
};

CDeliveryList& Deliveries()
{
    static CDeliveryList* list = new CDeliveryList;  // used until the process ends
    return *list;
}

} // namespace

void RegisterForControllerDelivery(CVST3AudioProcessor* processor)
{
    CDeliveryList& list = Deliveries();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    list.processors.push_back(processor);
}

void UnregisterFromControllerDelivery(CVST3AudioProcessor* processor)
{
    CDeliveryList& list = Deliveries();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    std::erase(list.processors, processor);
}

void DeliverPostedControllerValues()
{
    CDeliveryList& list = Deliveries();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    // By index: a listener may close a plug-in, which shortens the list.
    for (size_t i = 0; i < list.processors.size(); ++i)
        list.processors[i]->DeliverPostedValues();
}

} // namespace Vexlo::Audio::VST3Host

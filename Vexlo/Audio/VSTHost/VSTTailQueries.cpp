// The process's live VST 2 processors, for the main thread's tail queries
// after a plug-in's latency moved. The list is touched only off the audio
// thread (construction, destruction, the queries).

#include <algorithm>
#include <mutex>
#include <vector>

#include "Vexlo/Audio/VSTHost/VSTAudioProcessor.h"

namespace Vexlo::Audio::VSTHost {

namespace {

struct CTailQueryList
{
    std::recursive_mutex lock;
    std::vector<CVSTAudioProcessor*> processors;
};

CTailQueryList& TailQueries()
{
    static CTailQueryList* list = new CTailQueryList;  // used until the process ends
    return *list;
}

} // namespace

void RegisterForTailQueries(CVSTAudioProcessor* processor)
{
    CTailQueryList& list = TailQueries();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    list.processors.push_back(processor);
}

void UnregisterFromTailQueries(CVSTAudioProcessor* processor)
{
    CTailQueryList& list = TailQueries();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    std::erase(list.processors, processor);
}

void AskStaleTailSizes()
{
    CTailQueryList& list = TailQueries();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    for (size_t i = 0; i < list.processors.size(); ++i)
        list.processors[i]->AskTailSizeIfStale();
}

} // namespace Vexlo::Audio::VSTHost

/*
 * Checks the buffer that collects events and the mux that passes them on to several receivers. An
 * event goes in by AddEvent or AddEvents and is copied; SetViewTime sorts and limits what
 * GetEvents shows, and AdvanceTime drops what lies before the new time and moves the rest back. A
 * fixed buffer takes what fits and answers false when something was lost, and the mux gathers
 * those answers. The block test runs this cycle as a whole and counts allocations while it does.
 */
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDITargetMux.h"

#include "TestSupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using namespace Vexlo::Audio::MIDI;
using Vexlo::Containers::IConstVector;

CMIDIEvent EventAt(double time, uint8_t note = 60)
{
    CMIDIEvent event;
    event.GetData()[0] = 0x90;
    event.GetData()[1] = note;
    event.SetTime(time);
    return event;
}

// A vector of events, as a producer hands them to a target.
class CEventList
{
public:
    // The view is built from the address of the still empty events_, so it shows what the body
    // fills in afterwards. Each note is the event's index, which lets a test tell events apart
    // after sorting.
    explicit CEventList(std::initializer_list<double> times) : view_(&events_, 0, -1)
    {
        events_.SetSize(static_cast<int>(times.size()));
        int i = 0;
        for (double time : times) {
            events_[i] = EventAt(time, static_cast<uint8_t>(i));
            ++i;
        }
    }
    const IConstVector<IConstMIDIEvent>& Vector() const { return view_; }

private:
    // Declared before view_, so it is destroyed after the view that points to it.
    Vexlo::Core::Array<CMIDIEvent> events_;
    CBufferMIDITarget::TEventsView view_;
};

std::vector<double> TimesOf(const IConstVector<IConstMIDIEvent>& events)
{
    std::vector<double> times;
    for (int i = 0; i < events.GetCount(); ++i)
        times.push_back(events.GetItem(i).GetTime());
    return times;
}

using Times = std::vector<double>;

TEST(BufferMIDITarget, AFullBufferRefusesSingleEventsAndKeepsTheFirstOfAVector)
{
    CBufferMIDITarget buffer(2);
    EXPECT_TRUE(buffer.AddEvent(EventAt(1)));
    EXPECT_TRUE(buffer.AddEvent(EventAt(2)));
    EXPECT_FALSE(buffer.AddEvent(EventAt(3)));
    EXPECT_EQ((Times{1, 2}), TimesOf(buffer.GetEvents()));
    EXPECT_EQ(2, buffer.events.GetAllocated());

    CBufferMIDITarget four(4);
    four.AddEvents(CEventList({5, 6, 7}).Vector());
    // One of four places is left: 8 is taken, 9 and 10 are dropped, and the answer is false
    // although part of the vector went in.
    EXPECT_FALSE(four.AddEvents(CEventList({8, 9, 10}).Vector()));
    EXPECT_EQ((Times{5, 6, 7, 8}), TimesOf(four.GetEvents()));
    EXPECT_EQ(4, four.events.GetAllocated());
    EXPECT_TRUE(four.AddEvents(CEventList({}).Vector()));
    EXPECT_FALSE(four.AddEvents(CEventList({11}).Vector()));
    EXPECT_EQ(4, four.GetEvents().GetCount());
}

TEST(BufferMIDITarget, CopiesWhatItTakes)
{
    CBufferMIDITarget buffer(4);
    {
        // Both sources end with this scope, before the buffer is read, so pointers to them would
        // dangle.
        CEventList produced({4, 2});
        EXPECT_TRUE(buffer.AddEvents(produced.Vector()));
        CMIDIEvent single = EventAt(3, 99);
        single.SetLength(2);
        EXPECT_TRUE(buffer.AddEvent(single));
    }
    ASSERT_EQ(3, buffer.GetEvents().GetCount());
    EXPECT_EQ(99, buffer.GetEvents().GetItem(2).GetData()[1]);
    EXPECT_EQ(2, buffer.GetEvents().GetItem(2).GetLength());
    EXPECT_EQ(1, buffer.GetEvents().GetItem(1).GetData()[1]);
}

TEST(BufferMIDITarget, AGrowableBufferTakesEverything)
{
    CBufferMIDITarget buffer(0);
    buffer.growable = true;
    for (double time : {3.0, 1.0, 2.0})
        EXPECT_TRUE(buffer.AddEvent(EventAt(time)));
    EXPECT_TRUE(buffer.AddEvents(CEventList({9, 8, 7, 6, 5}).Vector()));
    EXPECT_EQ((Times{3, 1, 2, 9, 8, 7, 6, 5}), TimesOf(buffer.GetEvents()));

    // An event of its own survives the reallocation that taking it causes.
    while (buffer.events.GetSize() < buffer.events.GetAllocated())
        EXPECT_TRUE(buffer.AddEvent(EventAt(0)));
    // The loop has filled the allocation to the last place, so this call must reallocate while its
    // argument still refers to the old storage.
    EXPECT_TRUE(buffer.AddEvent(buffer.events[0]));
    EXPECT_EQ(3.0, buffer.events[buffer.events.GetSize() - 1].GetTime());
}

TEST(BufferMIDITarget, SortingAndTheViewTimeShowTheEventsBeforeATime)
{
    CBufferMIDITarget buffer(8);
    buffer.AddEvent(EventAt(7));
    buffer.AddEvent(EventAt(3));
    buffer.AddEvent(EventAt(3.5));
    // Events strictly before the view time show, 3 and 3.5 here. At 7 the event at 7 stays hidden,
    // and -1 lifts the limit.
    buffer.SetViewTime(4);
    EXPECT_EQ((Times{3, 3.5}), TimesOf(buffer.GetEvents()));
    buffer.SetViewTime(-1);
    EXPECT_EQ((Times{3, 3.5, 7}), TimesOf(buffer.GetEvents()));
    buffer.SetViewTime(2);
    EXPECT_EQ(Times{}, TimesOf(buffer.GetEvents()));
    buffer.SetViewTime(7);
    EXPECT_EQ((Times{3, 3.5}), TimesOf(buffer.GetEvents()));
    buffer.SetViewTime(100);
    EXPECT_EQ((Times{3, 3.5, 7}), TimesOf(buffer.GetEvents()));

    // Additions leave a limited view as it was until the next view time.
    buffer.SetViewTime(4);
    buffer.AddEvent(EventAt(1));
    // Four events are held now, but the view keeps its earlier count of 2 until SetViewTime sorts
    // again.
    EXPECT_EQ(2, buffer.GetEvents().GetCount());
    buffer.SetViewTime(4);
    EXPECT_EQ((Times{1, 3, 3.5}), TimesOf(buffer.GetEvents()));

    // The writable view is never limited.
    EXPECT_EQ(4, buffer.writableEventsView.GetCount());
    buffer.writableEventsView.GetItem(0).SetTime(0.5);
    EXPECT_EQ(0.5, buffer.events[0].GetTime());
}

TEST(BufferMIDITarget, EventsOfEqualTimeKeepTheirOrderOfArrival)
{
    CBufferMIDITarget buffer(8);
    buffer.AddEvent(EventAt(5, 1));
    buffer.AddEvents(CEventList({5, 2, 5}).Vector()); // notes 0, 1, 2
    buffer.AddEvent(EventAt(5, 3));
    buffer.Sort();
    std::vector<int> notes;
    for (int i = 0; i < buffer.GetEvents().GetCount(); ++i)
        notes.push_back(buffer.GetEvents().GetItem(i).GetData()[1]);
    // Time 2 comes first with note 1; the four events at time 5 follow as they came: 1, then 0 and
    // 2, then 3.
    EXPECT_EQ((std::vector<int>{1, 1, 0, 2, 3}), notes);
}

TEST(BufferMIDITarget, AdvancingTimeDropsConsumedEventsAndMovesTheRestBack)
{
    CBufferMIDITarget buffer(8);
    buffer.AddEvents(CEventList({70, 3, 10}).Vector());
    buffer.AdvanceTime(0);
    EXPECT_EQ((Times{3, 10, 70}), TimesOf(buffer.GetEvents()));
    // 3 and 10 lie before 64 and go; 70 becomes 70 - 64 = 6.
    buffer.AdvanceTime(64);
    EXPECT_EQ((Times{6}), TimesOf(buffer.GetEvents()));
    EXPECT_EQ(0, buffer.events[0].GetData()[1]); // the event first at 70
    buffer.AddEvent(EventAt(2));
    // An event exactly at the new time is kept: 2 goes, 6 becomes 0.
    buffer.AdvanceTime(6);
    EXPECT_EQ((Times{0}), TimesOf(buffer.GetEvents()));
    buffer.AdvanceTime(1000);
    EXPECT_EQ(0, buffer.GetEvents().GetCount());

    buffer.AddEvent(EventAt(std::nan("")));
    buffer.AddEvent(EventAt(100));
    // The event whose time is not a number goes too instead of staying for ever; 100 becomes 90.
    buffer.AdvanceTime(10);
    EXPECT_EQ((Times{90}), TimesOf(buffer.GetEvents()));

    buffer.Clear();
    EXPECT_EQ(0, buffer.GetEvents().GetCount());
    EXPECT_EQ(8, buffer.events.GetAllocated());
}

// A block as the product runs it: gather, sort, read, then carry on.
TEST(BufferMIDITarget, ABlockCycleOfAFixedBufferAllocatesNothing)
{
    CBufferMIDITarget port(4096);
    CBufferMIDITarget output(64);
    CMIDITargetMux mux;
    // Room for the receivers is taken before counting, as the loop sets the list anew in each
    // block.
    mux.targets.Reallocate(17);
    CEventList produced({63, 1, 200, 1, 0});

    AllocationCounter counter;
    counter.Begin();
    for (int block = 0; block < 20; ++block) {
        mux.targets.SetSize(0);
        mux.targets.SetSize(2);
        mux.targets[0] = &port;
        mux.targets[1] = nullptr;
        for (int i = 0; i < 300; ++i)
            mux.AddEvent(EventAt((i * 37) % 128));
        mux.AddEvents(produced.Vector());
        port.SetViewTime(64);
        output.Clear();
        // The times repeat after 128 events and cover 0 to 127, so at least 128 events per block
        // lie before 64, more than output can hold. It keeps the first 64 and refuses the rest.
        output.AddEvents(port.GetEvents());
        port.AdvanceTime(64);
    }
    counter.End();
    EXPECT_EQ(0, counter.Allocations());
    EXPECT_EQ(0, counter.Deallocations());
    EXPECT_EQ(64, output.GetEvents().GetCount());
    EXPECT_TRUE(port.GetEvents().GetCount() > 0);
}

TEST(MIDITargetMux, GivesEveryEventToEveryReceiverAndSkipsNullOnes)
{
    CBufferMIDITarget a(1);
    CBufferMIDITarget b(8);
    CMIDITargetMux mux;
    mux.targets.Reallocate(3);
    mux.targets.SetSize(3);
    mux.targets[0] = &a;
    mux.targets[1] = nullptr;
    mux.targets[2] = &b;

    EXPECT_TRUE(mux.AddEvent(EventAt(1)));
    // A is full now: B still receives, and the answer tells the loss.
    EXPECT_FALSE(mux.AddEvent(EventAt(2)));
    EXPECT_FALSE(mux.AddEvents(CEventList({3, 4}).Vector()));
    EXPECT_EQ((Times{1}), TimesOf(a.GetEvents()));
    EXPECT_EQ((Times{1, 2, 3, 4}), TimesOf(b.GetEvents()));

    a.Clear();
    EXPECT_TRUE(mux.AddEvents(CEventList({}).Vector()));
}

TEST(MIDITargetMux, WithoutReceiversTakesEverything)
{
    CMIDITargetMux mux;
    EXPECT_EQ(0, mux.targets.GetAllocated());
    EXPECT_TRUE(mux.AddEvent(EventAt(1)));
    EXPECT_TRUE(mux.AddEvents(CEventList({1, 2}).Vector()));
    mux.targets.SetSize(1); // a null entry only
    EXPECT_TRUE(mux.AddEvent(EventAt(1)));
}

} // namespace

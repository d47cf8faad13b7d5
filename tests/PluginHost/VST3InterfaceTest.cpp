// Our VST 3 interface definitions: identifiers, class ID texts and the
// host-side utility objects.

#include <gtest/gtest.h>

#include <string>

#include "Platform/VST3/VST3Controller.h"
#include "Platform/VST3/VST3Factory.h"
#include "Platform/VST3/VST3HostInterfaces.h"
#include "Platform/VST3/VST3Strings.h"
#include "Platform/VST3/VST3Utilities.h"
#include "Platform/VST3/VST3View.h"
#include "Vexlo/Audio/VST3Host/VST3FUnknown.h"
#include "Vexlo/Audio/VST3Host/VST3Module.h"

using namespace Platform::VST3;
using Vexlo::Audio::VST3Host::ClassIDFromText;
using Vexlo::Audio::VST3Host::ClassIDToText;

namespace {

// These tests pin down the binary and text forms the host shares with plug-ins, and the small
// objects it lends them. Interface identifiers are turned into text and compared with fixed
// values, since one wrong digit would make a query miss its interface. The stream, parameter
// queues, event list and host application are then used directly, without a module, mostly at
// their limits: full, at the end, wrong type, wrong interface. The text conversions are checked in
// both directions and for a buffer that is too small.
std::string Text(const InterfaceID& id)
{
    return ClassIDToText(FUID(id)).GetString();
}

TEST(VST3InterfaceIDTest, EveryIdentifierIsItsPublishedValue)
{
    struct Row
    {
        // A reference, so each row compares the interface's own identifier and not a copy of it.
        const InterfaceID& id;
        const char* text;
    };
    const Row rows[] = {
        {FUnknown::iid, "0000000000000000C000000000000046"},
        {IPluginBase::iid, "22888DDB156E45AE8358B34808190625"},
        {IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B"},
        {IPluginFactory::iid, "7A4D811C52114A1FAED9D2EE0B43BF9F"},
        {IPluginFactory2::iid, "0007B650F24B4C0BA464EDB9F00B2ABB"},
        {IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
        {IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
        {IEditController::iid, "DCD7BBE37742448DA874AACC979C759E"},
        {IEditController2::iid, "7F4EFE59F3204967AC27A3AEAFB63038"},
        {IComponentHandler::iid, "93A0BEA30BD045DB8E890B0CC1E46AC6"},
        {IComponentHandler2::iid, "F040B4B3A36045ECABCDC045B4D5A2CC"},
        {IUnitHandler::iid, "4B5147F84654486B8DAB30BA163A3C56"},
        {IUnitInfo::iid, "3D4BD6B5913A4FD2A886E768A5EB92C1"},
        {IMidiMapping::iid, "DF0FF9F749B74669B63AB7327ADBF5E5"},
        {IConnectionPoint::iid, "70A4156F6E6E4026989148BFAA60D8D1"},
        {IMessage::iid, "936F033BC6C047DBBB0882F813C1E613"},
        {IAttributeList::iid, "1E5F0AEBCC7F4533A254401138AD5EE4"},
        {IHostApplication::iid, "58E595CCDB2D49698B6AAF8C36A664E5"},
        {IEventList::iid, "3A2C4214346349FEB2C4F397B9695A44"},
        {IParameterChanges::iid, "A47796630BB64A56B44384A8466FEB9D"},
        {IParamValueQueue::iid, "01263A18ED074F6F98C9D3564686F9BA"},
        {IPlugView::iid, "5BC32507D06049EAA6151B522B755B29"},
        {IPlugFrame::iid, "367FAF01AFA946938D4DA2A0ED0882A3"},
        {Linux::IRunLoop::iid, "18C3536697764F1A9C5B83857A871389"},
        {Linux::IEventHandler::iid, "561E65C913A0496F813A2C35654D7983"},
        {Linux::ITimerHandler::iid, "10BDD94F41424774821FAD8FECA72CA9"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text(row.id), row.text);
}

TEST(VST3InterfaceIDTest, ClassIDTextRoundTrip)
{
    // Each 32-bit word becomes eight digits, in order and with leading zeros: 0x01234567 gives the
    // first eight, 0x76543210 the last.
    const FUID id(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
    const std::string text = ClassIDToText(id).GetString();
    EXPECT_EQ(text, "0123456789ABCDEFFEDCBA9876543210");
    FUID back;
    ASSERT_TRUE(ClassIDFromText(text.c_str(), back));
    EXPECT_EQ(back, id);
    // Written in upper case, read in either.
    FUID lower;
    EXPECT_TRUE(ClassIDFromText("0123456789abcdeffedcba9876543210", lower));
    EXPECT_EQ(lower, id);

    // Among these are 31 digits, 33 digits, and 32 characters ending in a G, which is no
    // hexadecimal digit. Length and alphabet are both checked.
    for (const char* bad : {"0123456789ABCDEFFEDCBA987654321", "0123456789ABCDEFFEDCBA98765432100",
                            "0123456789ABCDEFFEDCBA987654321G", ""}) {
        // Filled beforehand, so that a parser writing digits before it notices the error would be
        // caught by the comparison below.
        FUID kept = id;
        EXPECT_FALSE(ClassIDFromText(bad, kept)) << bad;
        EXPECT_EQ(kept, id) << bad;
    }
    FUID unchanged = id;
    EXPECT_FALSE(ClassIDFromText(nullptr, unchanged));
}

TEST(VST3UtilitiesTest, MemoryStreamReadsWritesAndSeeks)
{
    Vexlo::Audio::VST3Host::TVST3Ptr<MemoryStream> stream(new MemoryStream());
    char text[] = "state bytes";
    int32 written = 0;
    // Eleven bytes, without the terminating zero.
    ASSERT_EQ(stream->write(text, 11, &written), kResultOk);
    EXPECT_EQ(written, 11);
    int64 position = -1;
    // Writing moved the position to 11, so without this seek the read below would find nothing.
    EXPECT_EQ(stream->seek(0, IBStream::kIBSeekSet, &position), kResultOk);
    EXPECT_EQ(position, 0);
    // Zeroed, because the stream returns bytes without a terminator and the string comparison
    // needs one after the eleventh.
    char back[32] = {};
    int32 read = 0;
    // Asking for more than is there succeeds and reports the shorter count, so callers have to
    // look at the count and not at the result alone.
    EXPECT_EQ(stream->read(back, 32, &read), kResultOk);
    EXPECT_EQ(read, 11);
    EXPECT_STREQ(back, "state bytes");
    // Reading at the end gives nothing, not an error.
    EXPECT_EQ(stream->read(back, 4, &read), kResultOk);
    EXPECT_EQ(read, 0);
    // A position before the start is refused.
    EXPECT_NE(stream->seek(-1, IBStream::kIBSeekSet, &position), kResultOk);
    // Counted from the end: 11 - 5 = 6.
    EXPECT_EQ(stream->seek(-5, IBStream::kIBSeekEnd, &position), kResultOk);
    EXPECT_EQ(position, 6);
    void* asked = nullptr;
    EXPECT_EQ(stream->queryInterface(IBStream::iid.Get(), &asked), kResultOk);
    static_cast<IBStream*>(asked)->release();
    // The variable still holds the pointer from the query before, so the null below proves that a
    // refused query clears it.
    EXPECT_EQ(stream->queryInterface(IPlugView::iid.Get(), &asked), kNoInterface);
    EXPECT_EQ(asked, nullptr);
}

TEST(VST3UtilitiesTest, ParameterQueuesKeepOffsetOrderAndTheirRoom)
{
    // The room is fixed at construction. Once it is used up, a new parameter gets a null queue,
    // which callers must expect.
    ParameterChanges changes(2);
    int32 index = -1;
    IParamValueQueue* first = changes.addParameterData(7, index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 0);
    // Asking for a known ID returns its existing queue and uses up no further room.
    EXPECT_EQ(changes.addParameterData(7, index), first);
    ASSERT_NE(changes.addParameterData(8, index), nullptr);
    // Room for two parameters only.
    EXPECT_EQ(changes.addParameterData(9, index), nullptr);

    int32 point = 0;
    // Points go in out of order: offset 100, then 10, which is placed in front at index 0, then
    // 100 again, which replaces 0.5 by 0.7. Two points remain, sorted by offset.
    first->addPoint(100, 0.5, point);
    first->addPoint(10, 0.1, point);
    EXPECT_EQ(point, 0);
    first->addPoint(100, 0.7, point);
    ASSERT_EQ(first->getPointCount(), 2);
    int32 offset = 0;
    ParamValue value = 0;
    first->getPoint(0, offset, value);
    EXPECT_EQ(offset, 10);
    first->getPoint(1, offset, value);
    EXPECT_EQ(offset, 100);
    EXPECT_EQ(value, 0.7);

    // A full queue keeps its last value current instead of growing.
    for (int k = 0; k < 2 * ParameterValueQueue::kMaxPoints; ++k)
        first->addPoint(200 + k, k, point);
    // The loop offers twice as many points as fit, with the values 0, 1, 2 and so on. The surplus
    // ones overwrite the last place, so it ends with the value of the final call, 2 * kMaxPoints -
    // 1.
    EXPECT_EQ(first->getPointCount(), ParameterValueQueue::kMaxPoints);
    first->getPoint(ParameterValueQueue::kMaxPoints - 1, offset, value);
    EXPECT_EQ(value, 2 * ParameterValueQueue::kMaxPoints - 1);
    changes.Clear();
    EXPECT_EQ(changes.getParameterCount(), 0);
}

TEST(VST3UtilitiesTest, EventListRefusesWhatDoesNotFit)
{
    EventList list(2);
    Event event{};
    event.type = Event::kNoteOnEvent;
    EXPECT_EQ(list.addEvent(event), kResultOk);
    EXPECT_EQ(list.addEvent(event), kResultOk);
    EXPECT_NE(list.addEvent(event), kResultOk);
    EXPECT_EQ(list.getEventCount(), 2);
    // With two events the valid indices are 0 and 1, so index 2 is the first one refused.
    EXPECT_NE(list.getEvent(2, event), kResultOk);
}

TEST(VST3UtilitiesTest, HostApplicationMakesMessagesAndAttributeLists)
{
    HostApplication host;
    void* object = nullptr;
    TUID messageID, attributesID, otherID;
    // The identifiers are copied into plain TUID arrays of 16 bytes, the form in which they are
    // passed to the host below.
    std::memcpy(messageID, IMessage::iid.Get(), 16);
    std::memcpy(attributesID, IAttributeList::iid.Get(), 16);
    std::memcpy(otherID, IBStream::iid.Get(), 16);
    ASSERT_EQ(host.createInstance(messageID, messageID, &object), kResultOk);
    auto* message = static_cast<IMessage*>(object);
    message->setMessageID("hello");
    EXPECT_STREQ(message->getMessageID(), "hello");
    // The list belongs to the message: it is not released here and is not used after the message's
    // release.
    IAttributeList* attributes = message->getAttributes();
    attributes->setInt("n", 42);
    const char16 text[] = u"word";
    attributes->setString("s", text);
    int64 n = 0;
    EXPECT_EQ(attributes->getInt("n", n), kResultOk);
    EXPECT_EQ(n, 42);
    char16 back[3] = {};
    // The size is given in bytes. Six bytes hold three UTF-16 units, so "word" is cut to "wo" and
    // the terminator still fits.
    EXPECT_EQ(attributes->getString("s", back, sizeof(back)), kResultOk);
    EXPECT_EQ(std::u16string(back), u"wo");
    double real = 0;
    // Attributes keep their type: an integer cannot be read back as a float.
    EXPECT_NE(attributes->getFloat("n", real), kResultOk);
    message->release();

    ASSERT_EQ(host.createInstance(attributesID, attributesID, &object), kResultOk);
    static_cast<IAttributeList*>(object)->release();
    // The class and the interface asked for must match. A message requested as an attribute list
    // is refused, and the pointer left from the call before is cleared.
    EXPECT_EQ(host.createInstance(messageID, attributesID, &object), kResultFalse);
    EXPECT_EQ(object, nullptr);
    // A refusal here is kResultFalse, unlike the stream's kNoInterface.
    EXPECT_EQ(host.queryInterface(otherID, &object), kResultFalse);
    EXPECT_EQ(host.queryInterface(IHostApplication::iid.Get(), &object), kResultOk);
}

TEST(VST3UtilitiesTest, TextsCrossBetweenUTF8AndUTF16)
{
    // The note lies beyond U+FFFF: a surrogate pair in UTF-16, four bytes in UTF-8. The literal is
    // split before the "e" because that letter would otherwise be read as another digit of the
    // \x9F escape.
    EXPECT_EQ(ToUTF8(u"Gr\u00FC\u00DFe \U0001F3B5"), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xB5");
    EXPECT_EQ(ToUTF16("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xB5"), u"Gr\u00FC\u00DFe \U0001F3B5");
    // A broken byte does not swallow the rest.
    EXPECT_EQ(ToUTF16("a\xFFz"), u"a\uFFFDz");
    char16 small[4];
    // Three letters and the terminator fill the four units. The note would need two more, so it is
    // dropped whole and not cut into half a pair; the result counts units without the terminator.
    EXPECT_EQ(CopyToUTF16("abc\xF0\x9F\x8E\xB5", small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"abc");
}

} // namespace

/*
 * Tests string name/value sets, the free functions that read typed values from them, and their
 * storage in XML and INI documents. Most tests build a set with MakeSet and compare it as a sorted
 * map through Content, so the set's own iteration order doesn't matter; written XML is compared as
 * text through Body. The last tests cover the list deserializer that reads numbered items into a
 * vector. It has two paths: CXmlDataObject drives full replacement, while IncrementalXmlStream
 * drives updates in place, and the two treat missing counts and items differently.
 */
#include "Vexlo/Containers/NamedAttributes.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Serialization/IniDataObject.h"
#include "Vexlo/Serialization/NamedAttributesSerializer.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"
#include "Vexlo/Serialization/StdContainerSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using Vexlo::Containers::CNamedAttributes;
using Vexlo::Containers::IConstNamedAttributes;
using Vexlo::Containers::IConstValueIterator;
using Vexlo::Core::CCharString;
using Vexlo::Serialization::CSerializableNamedAttributes;
using Vexlo::Serialization::CXmlBaseDataObject;
using Vexlo::Serialization::CXmlDataObject;
using Vexlo::Serialization::IDeSerialize;
using Vexlo::Serialization::TSerializableNamedValue;
using Vexlo::Serialization::TStdContainerDeSerializer;

using Pairs = std::map<std::string, std::string>;

// Pairs holds std::string on both sides, so null names and null values can't be passed this way;
// tests that need them call SetValue directly.
CNamedAttributes MakeSet(const Pairs& pairs) {
  CNamedAttributes set;
  for (const auto& [name, value] : pairs) set.SetValue(name.c_str(), value.c_str());
  return set;
}

// The content as seen through the two iterators walked side by side.
Pairs Content(const IConstNamedAttributes& set) {
  Pairs pairs;
  std::unique_ptr<IConstValueIterator<const char*>> names(set.CreateNamesIterator());
  std::unique_ptr<IConstValueIterator<const char*>> values(set.CreateValuesIterator());
  // First puts both iterators at their start before IsDone or GetValue is asked.
  names->First();
  values->First();
  for (; !names->IsDone(); names->Next(), values->Next()) {
    EXPECT_FALSE(values->IsDone());
    // Looking the name up must give the value found at the same position, which shows that both
    // iterators run in the same order. The std::string makes this a comparison of content, not of
    // pointers.
    EXPECT_EQ(set.GetValue(names->GetValue()), std::string(values->GetValue()));
    // A name visited twice would collapse into one map entry here, so tests that care about
    // duplicates check GetCount as well.
    pairs[names->GetValue()] = values->GetValue();
  }
  EXPECT_TRUE(values->IsDone());
  return pairs;
}

// Returns the printed document from its root element on, so that expected texts don't depend on
// what is printed before it. Without a root the whole text is returned, which then shows up in the
// failure message.
std::string Body(const CXmlDataObject& document) {
  char* text = nullptr;
  EXPECT_TRUE(document.Print(text));
  // Building a std::string from null is undefined, so a Print that yields no text becomes an empty
  // string. The array belongs to the caller and is released after this copy.
  std::string printed = text ? text : "";
  delete[] text;
  const size_t root = printed.find("<Root");
  return root == std::string::npos ? printed : printed.substr(root);
}

// Six calls leave three entries: the second "gain" replaces the first, "Gain" is a different name,
// a null value is stored as empty text, and an empty or null name is ignored.
TEST(NamedAttributes, PairsAreSetReplacedAndRemoved) {
  CNamedAttributes set;
  set.SetValue("gain", "1");
  set.SetValue("gain", "2");
  set.SetValue("Gain", "3");
  set.SetValue("mute", nullptr);
  set.SetValue("", "ignored");
  set.SetValue(nullptr, "ignored");
  EXPECT_EQ(set.GetCount(), 3u);
  EXPECT_EQ(Content(set), (Pairs{{"gain", "2"}, {"Gain", "3"}, {"mute", ""}}));
  // A null or unknown name answers null, while "mute" answers an empty text, so callers can tell a
  // missing entry from an empty one.
  EXPECT_EQ(set.GetValue(nullptr), nullptr);
  EXPECT_EQ(set.GetValue("absent"), nullptr);

  set.RemoveValue("gain");
  set.RemoveValue("absent");
  set.RemoveValue(nullptr);
  EXPECT_EQ(Content(set), (Pairs{{"Gain", "3"}, {"mute", ""}}));
  set.Clear();
  EXPECT_EQ(set.GetCount(), 0u);
}

TEST(NamedAttributes, CopiesAreIndependent) {
  // Many names, so that the map grows past its first buckets.
  CNamedAttributes original;
  Pairs expected;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "n" + std::to_string(i);
    original.SetValue(name.c_str(), std::to_string(i * i).c_str());
    expected[name] = std::to_string(i * i);
  }
  CNamedAttributes copy(original);
  // The cast selects the constructor that takes the interface; without it this would be a second
  // test of the copy constructor.
  CNamedAttributes fromInterface(static_cast<const IConstNamedAttributes&>(original));
  // Starts with an entry of its own, so that an assignment which merges instead of replacing would
  // leave "old" behind.
  CNamedAttributes assigned = MakeSet({{"old", "x"}});
  assigned = original;
  // Assigning a set to itself must keep its content; clearing the target before copying would lose
  // all 40 entries.
  assigned = assigned;
  // Changed after the copies are made: a copy sharing storage with the original would show
  // "changed" for n1 instead of "1", or lack n2, whose value is "4".
  original.SetValue("n1", "changed");
  original.RemoveValue("n2");
  EXPECT_EQ(Content(copy), expected);
  EXPECT_EQ(Content(fromInterface), expected);
  EXPECT_EQ(Content(assigned), expected);
  assigned.AssignFrom(assigned);
  EXPECT_EQ(assigned.GetCount(), 40u);
}

// Numbers are read from the start of the text and the rest is ignored: "12xy" gives 12, and "
// -2.5e1 rest" gives -2.5 times 10, that is -25. The default is returned when the attribute is
// absent, empty or doesn't start with a number.
TEST(NamedAttributes, TypedReadersFallBackToTheirDefaults) {
  const CNamedAttributes set = MakeSet({{"int", "12xy"},
                                        {"word", "xy"},
                                        {"half", "0.5"},
                                        {"real", " -2.5e1 rest"},
                                        {"on", "true"},
                                        {"empty", ""}});
  EXPECT_EQ(GetIntAttribute(set, "int", -1), 12);
  EXPECT_EQ(GetIntAttribute(set, "word", -1), -1);
  EXPECT_EQ(GetIntAttribute(set, "absent", -1), -1);
  EXPECT_EQ(GetFloatAttribute(set, "half", 0.0f), 0.5f);
  EXPECT_EQ(GetFloatAttribute(set, "word", 3.0f), 3.0f);
  EXPECT_EQ(GetDoubleAttribute(set, "real", 0.0), -25.0);
  EXPECT_EQ(GetDoubleAttribute(set, "empty", 4.0), 4.0);
  EXPECT_TRUE(AttributeEquals(set, "on", "true"));
  EXPECT_FALSE(AttributeEquals(set, "on", "True"));
  // An absent attribute doesn't equal an empty text, but a stored empty text does equal null.
  EXPECT_FALSE(AttributeEquals(set, "absent", ""));
  EXPECT_TRUE(AttributeEquals(set, "empty", nullptr));
}

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// The digits after '#' form one hexadecimal number whose lowest byte is blue. "#FF8000" splits
// into FF, 80 and 00, giving 255, 128 and 0, while the short "#F" is the number 15 and so gives
// only blue. A bare "#" counts as zero, which is black and not the fallback; the fallback is for
// text without '#' and for an absent attribute.
TEST(NamedAttributes, ColoursAreHexadecimalAfterTheNumberSign) {
  struct Case {
    const char* text;
    Rgb expected;
  };
  // Differs from each parsed colour in the table, so a fallback can't be mistaken for a parsed
  // result.
  const Rgb fallback{1, 2, 3};
  const Case cases[] = {
      {"#FF8000", {255, 128, 0}},
      {"#ff8000", {255, 128, 0}},
      {"FF8000", fallback},
      {"#F", {0, 0, 15}},
      {"#", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const CNamedAttributes set = MakeSet({{"color", c.text}});
    EXPECT_EQ(GetColorAttribute(set, "color", fallback), c.expected) << c.text;
  }
  EXPECT_EQ(GetColorAttribute(CNamedAttributes(), "color", fallback), fallback);
}

// Backslashes become slashes and repeated separators shrink to one. A path that starts with a
// separator is absolute and ignores the base folder; other paths are appended to it.
TEST(NamedAttributes, PathsAreNormalisedAndTakenFromTheBaseFolder) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"sub//img.png", "/skins/sub/img.png"},
      {"sub\\img.png", "/skins/sub/img.png"},
      {"/abs/x", "/abs/x"},
      {"//abs\\\\x", "/abs/x"},
  };
  for (const Case& c : cases) {
    const CNamedAttributes set = MakeSet({{"src", c.text}});
    char* path = GetPathAttribute(set, "src", "/skins");
    EXPECT_STREQ(path, c.expected) << c.text;
    // The returned path is a new array owned by the caller.
    delete[] path;
  }
  // An absent attribute gives null and not the base folder, so callers must check before using the
  // path.
  EXPECT_EQ(GetPathAttribute(CNamedAttributes(), "src", "/skins"), nullptr);
}

// A name between two delimiters is replaced by its value. In "$a$b$" the middle delimiter closes
// "a" and also opens "b", giving "12"; in "$$a$" the first delimiter encloses no name and stays,
// giving "$1". Unknown names and unclosed delimiters remain in the text as they were.
TEST(NamedAttributes, ReferencesExpandFromLeftToRight) {
  const CNamedAttributes set = MakeSet({{"a", "1"}, {"b", "2"}, {"path", "$a$"}});
  struct Case {
    const char* text;
    bool replaced;
    const char* expected;
  };
  const Case cases[] = {
      {"x $a$ y $b$ z", true, "x 1 y 2 z"},
      {"$a$b$", true, "12"},
      {"$a$$b$", true, "12"},
      {"$$a$", true, "$1"},
      {"pre$a$", true, "pre1"},
      // Expansion is one pass: a replacement's own references stay.
      {"$path$", true, "$a$"},
      {"no delimiters", false, "no delimiters"},
      {"$x$ and $y", false, "$x$ and $y"},
      {"$", false, "$"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    CCharString text(c.text);
    // The result tells whether anything was replaced; in the rows that expect false the text must
    // come back unchanged.
    EXPECT_EQ(ExpandAttributeReferences(set, text, '$'), c.replaced) << c.text;
    EXPECT_STREQ(text.GetString(), c.expected) << c.text;
  }
  CCharString text("%a%");
  EXPECT_TRUE(ExpandAttributeReferences(set, text, '%'));
  EXPECT_STREQ(text.GetString(), "1");
}

TEST(NamedAttributes, ReferencesExpandInEveryTextOfASet) {
  const CNamedAttributes defines = MakeSet({{"w", "100"}, {"h", "20"}});
  CNamedAttributes target = MakeSet({{"size", "$w$,$h$"}, {"plain", "7"}, {"self", "$w$"}});
  EXPECT_TRUE(ExpandAttributeReferencesInSet(defines, target, '$'));
  EXPECT_EQ(Content(target), (Pairs{{"size", "100,20"}, {"plain", "7"}, {"self", "100"}}));
  // The first call left no references in the target, so a second call has nothing to replace and
  // reports false.
  EXPECT_FALSE(ExpandAttributeReferencesInSet(defines, target, '$'));

  // A set may expand its own references.
  CNamedAttributes own = MakeSet({{"a", "x"}, {"b", "$a$"}});
  // The set is read and rewritten in the same call. Since "x" holds no reference itself, the
  // expected result doesn't depend on which entry is visited first.
  EXPECT_TRUE(ExpandAttributeReferencesInSet(own, own, '$'));
  EXPECT_EQ(Content(own), (Pairs{{"a", "x"}, {"b", "x"}}));
}

// Names are ordered by character code, so "B" comes before "a" and "b". Items are numbered from 0
// in that order, which keeps the output the same whatever the order of insertion.
TEST(NamedAttributesSerialization, SetsAreWrittenSortedByName) {
  CNamedAttributes set = MakeSet({{"b", "2"}, {"a", "1"}, {"B", "<&>"}});
  CXmlDataObject document("Root");
  ASSERT_TRUE(document.WriteObject("set", CSerializableNamedAttributes(set)));
  EXPECT_EQ(Body(document),
            "<Root><set><namedValues itemCount=\"3\">"
            "<item0 name=\"B\" value=\"&lt;&amp;&gt;\"/>"
            "<item1 name=\"a\" value=\"1\"/>"
            "<item2 name=\"b\" value=\"2\"/>"
            "</namedValues></set></Root>");

  // An empty set is still written, with a count of 0. Leaving the list out would make a later read
  // fail, as the test of a missing set shows.
  CNamedAttributes empty;
  CXmlDataObject emptyDocument("Root");
  ASSERT_TRUE(emptyDocument.WriteObject("set", CSerializableNamedAttributes(empty)));
  EXPECT_EQ(Body(emptyDocument), "<Root><set><namedValues itemCount=\"0\"/></set></Root>");
}

TEST(NamedAttributesSerialization, SetsRoundTripThroughXmlAndIni) {
  // Outer blanks, a line break and an empty value are the texts most easily lost when a format
  // trims or skips them.
  const Pairs pairs{{"a", "1"}, {"text", " two\nlines "}, {"empty", ""}};
  CNamedAttributes source = MakeSet(pairs);

  CXmlDataObject xml("Root");
  ASSERT_TRUE(xml.WriteObject("set", CSerializableNamedAttributes(source)));
  // The target starts with an entry that isn't in the document; reading must drop it and not merge
  // into it.
  CNamedAttributes fromXml = MakeSet({{"stale", "x"}});
  CSerializableNamedAttributes xmlReader(fromXml);
  EXPECT_TRUE(xml.ReadObject("set", xmlReader));
  EXPECT_EQ(Content(fromXml), pairs);

  Vexlo::Serialization::CIniDataObject ini("Root");
  ASSERT_TRUE(ini.WriteObject("set", CSerializableNamedAttributes(source)));
  CNamedAttributes fromIni;
  CSerializableNamedAttributes iniReader(fromIni);
  EXPECT_TRUE(ini.ReadObject("set", iniReader));
  EXPECT_EQ(Content(fromIni), pairs);
}

// Both failures leave the target empty, so callers can't go on with old or half-read content. In
// the second document the count says 2 but only item0 exists, and even the item that could be read
// is discarded.
TEST(NamedAttributesSerialization, AMissingSetEmptiesTheTargetAndFails) {
  CXmlDataObject xml("Root");
  CNamedAttributes set = MakeSet({{"a", "1"}});
  CSerializableNamedAttributes reader(set);
  EXPECT_FALSE(reader.DeSerialize(xml));
  EXPECT_EQ(set.GetCount(), 0u);

  // A list whose items are not all there is a failed read too.
  const char text[] = "<Root><namedValues itemCount=\"2\"><item0 name=\"a\" value=\"1\"/>"
                      "</namedValues></Root>";
  ASSERT_TRUE(xml.Parse(text, std::strlen(text)));
  // Puts an entry back, so that the emptying by the second read can be seen.
  set.SetValue("b", "2");
  EXPECT_FALSE(reader.DeSerialize(xml));
  EXPECT_EQ(set.GetCount(), 0u);
}

TEST(NamedAttributesSerialization, NamedPointersCarryANameAndAnObject) {
  CNamedAttributes defines = MakeSet({{"w", "100"}});
  CSerializableNamedAttributes serializable(defines);
  using Pointer = Vexlo::Serialization::TSerializableNamedPointer<CSerializableNamedAttributes>;
  CXmlDataObject xml("Root");
  ASSERT_TRUE(xml.WriteObject("defines", Pointer("global", &serializable)));

  CNamedAttributes read;
  CSerializableNamedAttributes readSerializable(read);
  // The reader starts with an empty name and an object supplied by the caller. Reading replaces
  // the name and fills that same object, so the result is visible in the set behind it.
  Pointer reader("", &readSerializable);
  EXPECT_TRUE(xml.ReadObject("defines", reader));
  EXPECT_STREQ(reader.GetName(), "global");
  EXPECT_EQ(Content(read), (Pairs{{"w", "100"}}));
}

// An XML stream that says it carries only changes, down to its nested
// objects, as undo snapshots do.
class IncrementalXmlStream : public CXmlBaseDataObject {
 public:
  explicit IncrementalXmlStream(tinyxml2::XMLElement* element)
      : CXmlBaseDataObject(element, kAttributeMode, nullptr) {}
  // This answer selects the update in place in the list deserializer.
  bool IsIncremental() const override { return true; }
  // Wraps the child in this class again, so the nested object also sees an incremental stream. A
  // missing child returns false without touching the object; during an incremental list read this
  // means "unchanged" and isn't a failure.
  bool ReadObject(const char* name, IDeSerialize& object) const override {
    tinyxml2::XMLElement* child = GetElement()->FirstChildElement(name);
    if (!child) return false;
    const IncrementalXmlStream subStream(child);
    return object.DeSerialize(subStream);
  }
};

using NamedValue = TSerializableNamedValue<char*>;
using NamedValueList = std::vector<NamedValue>;

// Flattens each entry to "name=value", so whole lists can be compared and printed; an entry with
// an empty value shows as "c=".
std::vector<std::string> Texts(const NamedValueList& list) {
  std::vector<std::string> texts;
  for (const NamedValue& item : list) texts.push_back(std::string(item.GetName()) + "=" + item.GetValue());
  return texts;
}

// Item elements are found by the prefix "item" and the position. Each case starts from a=1, b=2,
// and each read succeeds although items or attributes are missing, since absence means no change
// here.
TEST(StdContainerDeSerializer, IncrementalStreamsUpdateElementsInPlace) {
  struct Case {
    const char* xml;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Only the first element's value changes; its name stays.
      {"<L itemCount=\"2\"><item0 value=\"10\"/></L>", {"a=10", "b=2"}},
      // A shorter count drops the tail.
      {"<L itemCount=\"1\"/>", {"a=1"}},
      // No count: the current length, updated in place.
      {"<L><item1 name=\"B\"/></L>", {"a=1", "B=2"}},
      // Appended elements are kept even when partly read.
      {"<L itemCount=\"3\"><item2 name=\"c\"/></L>", {"a=1", "b=2", "c="}},
  };
  for (const Case& c : cases) {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(c.xml), tinyxml2::XML_SUCCESS);
    NamedValueList list{NamedValue("a", "1"), NamedValue("b", "2")};
    TStdContainerDeSerializer<NamedValueList> reader(list, "item");
    EXPECT_TRUE(reader.DeSerialize(IncrementalXmlStream(document.RootElement()))) << c.xml;
    EXPECT_EQ(Texts(list), c.expected) << c.xml;
  }
}

// Here the count is required, unlike in an incremental read, and a missing item is a failure. When
// the very first item is missing, the old list is still intact. A negative count reads
// successfully as an empty list.
TEST(StdContainerDeSerializer, CompleteStreamsReplaceTheListUpToTheFirstFailure) {
  struct Case {
    const char* xml;
    bool read;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"<L itemCount=\"1\"><item0 name=\"x\" value=\"9\"/></L>", true, {"x=9"}},
      {"<L itemCount=\"3\"><item0 name=\"x\" value=\"9\"/><item1 name=\"y\" value=\"8\"/>"
       "<item2 name=\"z\" value=\"7\"/></L>",
       true,
       {"x=9", "y=8", "z=7"}},
      // Without a count nothing is read.
      {"<L><item0 name=\"x\" value=\"9\"/></L>", false, {"a=1", "b=2"}},
      // A huge damaged count: the missing items stop the reading.
      {"<L itemCount=\"2147483647\"/>", false, {"a=1", "b=2"}},
      {"<L itemCount=\"-5\"/>", true, {}},
  };
  for (const Case& c : cases) {
    CXmlDataObject document("L");
    ASSERT_TRUE(document.Parse(c.xml, std::strlen(c.xml)));
    NamedValueList list{NamedValue("a", "1"), NamedValue("b", "2")};
    TStdContainerDeSerializer<NamedValueList> reader(list, "item");
    EXPECT_EQ(reader.DeSerialize(document), c.read) << c.xml;
    EXPECT_EQ(Texts(list), c.expected) << c.xml;
  }
}

// An incremental stream appends an entry for every position up to the
// stored count: a count above the limit is refused before anything grows.
TEST(StdContainerDeSerializer, CountsAboveTheLimitAreRefused) {
  struct Case {
    const char* xml;
    int32_t limit;
    bool read;
    std::vector<std::string> expected;
  };
  // The limit itself is allowed: with a limit of 3 a count of 3 is read and 4 is refused. A
  // refusal leaves the list untouched, so in the first case the available item0 isn't applied
  // either.
  const Case cases[] = {
      {"<L itemCount=\"1000000000\"><item0 value=\"10\"/></L>", 65536, false, {"a=1", "b=2"}},
      {"<L itemCount=\"65537\"/>", 65536, false, {"a=1", "b=2"}},
      {"<L itemCount=\"4\"/>", 3, false, {"a=1", "b=2"}},
      {"<L itemCount=\"3\"><item2 name=\"c\"/></L>", 3, true, {"a=1", "b=2", "c="}},
  };
  for (const Case& c : cases) {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(c.xml), tinyxml2::XML_SUCCESS);
    NamedValueList list{NamedValue("a", "1"), NamedValue("b", "2")};
    TStdContainerDeSerializer<NamedValueList> reader(list, "item", c.limit);
    EXPECT_EQ(reader.DeSerialize(IncrementalXmlStream(document.RootElement())), c.read) << c.xml;
    EXPECT_EQ(Texts(list), c.expected) << c.xml;
  }
}

}  // namespace

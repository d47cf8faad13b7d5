/*
 * Checks which model names count as exposed and how a set of exposed paths is handed on to another
 * model. Adding a path exposes its prefixes too, and a trailing star covers the names below it.
 * Export passes the names to a target through Add, with the model's own prefix removed or
 * replaced; the recording target collects them for comparison. A last test covers the parsers that
 * turn curve and parameter type names into numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Vexlo/AppEngine/ModelNameParsers.h"
#include "Vexlo/AppEngine/SkinModelExposure.h"
#include "Vexlo/Containers/NamedAttributes.h"

namespace {

using Vexlo::AppEngine::CSkinModelExposure;
using Vexlo::AppEngine::ISkinModelExposure;

// Records what an export adds.
class RecordingExposure : public ISkinModelExposure {
 public:
  // A set, so the order and repetition of the exported names do not affect the comparison.
  void Add(const char* path) override { added.insert(path); }
  // Export is only expected to call Add, so the other two methods of the interface are empty
  // stubs.
  bool IsExposed(const char*) const override { return false; }
  void Export(ISkinModelExposure&, const char*, const char*) const override {}

  std::set<std::string> added;
};

TEST(SkinModelExposureTest, AddingAPathExposesItsPrefixes) {
  CSkinModelExposure set;
  EXPECT_FALSE(set.IsExposed("a"));
  // Exposes four names: "a", "a.b", "a.b[2]" and the whole path. An index is a step of its own, so
  // the name without it is exposed too.
  set.Add("a.b[2].c");
  set.Add("x.*");
  set.Add(nullptr);
  // A path under one added before brings its own prefixes.
  set.Add("a.b");
  set.Add("a.b.d[1].e");
  struct Case {
    const char* name;
    bool exposed;
  };
  // The star spans several levels, so "x.*" matches "x.y" and "x.y.z", and "x" itself as a prefix,
  // but not "xy", which lacks the dot. Case counts, a trailing dot makes another name, and null is
  // never exposed.
  for (const Case& each : std::vector<Case>{{"a", true},
                                            {"a.b", true},
                                            {"a.b[2]", true},
                                            {"a.b[2].c", true},
                                            {"a.b.d", true},
                                            {"a.b.d[1]", true},
                                            {"a.b.d[1].e", true},
                                            {"a.c", false},
                                            {"A", false},
                                            {"a.b[2].", false},
                                            {"x", true},
                                            {"x.y", true},
                                            {"x.y.z", true},
                                            {"xy", false},
                                            {nullptr, false}}) {
    SCOPED_TRACE(each.name ? each.name : "null");
    EXPECT_EQ(set.IsExposed(each.name), each.exposed);
  }
}

TEST(SkinModelExposureTest, APatternMatchesWholeNames) {
  CSkinModelExposure set;
  set.Add("a.b");
  EXPECT_TRUE(set.IsExposed("a"));
  EXPECT_TRUE(set.IsExposed("a.b"));
  EXPECT_FALSE(set.IsExposed("a.c"));
  // Added after names have already been looked up: "a.c" was refused just before, and the set must
  // give the new answer now.
  set.Add("a.*");
  EXPECT_TRUE(set.IsExposed("a.c"));
  set.Clear();
  EXPECT_TRUE(set.IsEmpty());
  // Clearing also drops the prefixes that were derived from the added paths.
  EXPECT_FALSE(set.IsExposed("a"));
}

TEST(SkinModelExposureTest, ExportRenamesTheModelsPrefix) {
  CSkinModelExposure set;
  set.Add("root.x");
  set.Add("y");
  struct Case {
    const char* prefix;
    const char* replacement;
    std::set<std::string> exported;
  };
  // With the prefix "root", "root.x" becomes "x" or "top.x". "y" does not start with it and passes
  // unchanged, and so does "root" alone, since no further step follows the prefix. Without a
  // prefix the replacement is ignored.
  const Case cases[] = {
      {"root", nullptr, {"x", "y", "root"}},
      {"root", "top", {"top.x", "y", "root"}},
      // A model without a name exports its names as they are.
      {"", nullptr, {"root", "root.x", "y"}},
      {nullptr, "top", {"root", "root.x", "y"}},
  };
  for (const Case& each : cases) {
    RecordingExposure target;
    set.Export(target, each.prefix, each.replacement);
    EXPECT_EQ(target.added, each.exported);
  }
  // Exports into a real set: it receives the shortened "x" and the bare "root", but the bare name
  // does not expose what lies under it.
  CSkinModelExposure parent;
  set.Export(parent, "root", nullptr);
  EXPECT_TRUE(parent.IsExposed("x"));
  EXPECT_FALSE(parent.IsExposed("root.x"));
}

// An unknown spelling gives the same result as a missing attribute; "Square" and "Boolean" show
// that case counts.
TEST(ModelNameParsersTest, NamesCompareExactly) {
  Vexlo::Containers::CNamedAttributes attributes;
  struct CurveCase {
    const char* text;
    uint32_t value;
  };
  for (const CurveCase& each : std::vector<CurveCase>{{nullptr, 6}, {"exp", 7}, {"log", 5}, {"exp1", 10},
                                                      {"log1", 2}, {"exp2", 11}, {"log2", 1}, {"exp3", 12},
                                                      {"log3", 0}, {"square", 8}, {"square_root", 4},
                                                      {"Square", 6}, {"", 6}}) {
    SCOPED_TRACE(each.text ? each.text : "absent");
    // Cleared in every round, so that the null case really tests a missing attribute and not the
    // previous round's text.
    attributes.Clear();
    if (each.text) attributes.SetValue("response_curve", each.text);
    EXPECT_EQ(Vexlo::AppEngine::ParseResponseCurveName(attributes, "response_curve"), each.value);
  }
  // Reuses the same row type for parameter types. "integer" and "enumeration" share the value 1,
  // and an unknown or missing name gives the same 2 as "real".
  for (const CurveCase& each : std::vector<CurveCase>{
           {nullptr, 2}, {"boolean", 0}, {"integer", 1}, {"enumeration", 1}, {"real", 2}, {"Boolean", 2}}) {
    SCOPED_TRACE(each.text ? each.text : "absent");
    attributes.Clear();
    if (each.text) attributes.SetValue("type", each.text);
    EXPECT_EQ(Vexlo::AppEngine::ParseParamTypeName(attributes, "type"), each.value);
  }
}

}  // namespace

// Writing one element of many values through the XML data stream, beside
// tinyxml2 building the same element directly with the same number texts.
// The layouts: values as attributes, nested objects as child elements (the
// layout the system writes), values as child elements, typed child elements.
// Two counts show the growth: a stream that searched the element before
// each write cost as the square of the values.

#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/StoredNumberText.h"
#include "Vexlo/Serialization/XMLBaseDataObject.h"

#include "BenchmarkRatio.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace {

using Vexlo::Serialization::CXmlBaseDataObject;
namespace StoredNumberText = Vexlo::Serialization::StoredNumberText;

enum Layout { kAttributes, kObjects, kElements, kTypedElements };

class CEmptyObject : public Vexlo::Serialization::ISerialize
{
public:
    bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
};

std::vector<std::string> Names(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("value" + std::to_string(i));
    return names;
}

double ValueAt(int i) { return i * 0.37; }

int StreamMode(int layout)
{
    switch (layout) {
    case kElements: return CXmlBaseDataObject::kElementMode;
    case kTypedElements: return CXmlBaseDataObject::kTypedElementMode;
    default: return CXmlBaseDataObject::kAttributeMode;
    }
}

void BM_StreamWrite(benchmark::State& state)
{
    const int layout = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const std::vector<std::string> names = Names(count);
    const CEmptyObject empty;
    for (auto _ : state) {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* root = document.NewElement("R");
        document.InsertEndChild(root);
        CXmlBaseDataObject stream(root, StreamMode(layout), nullptr);
        for (int i = 0; i < count; ++i) {
            if (layout == kObjects)
                stream.WriteObject(names[size_t(i)].c_str(), empty);
            else
                stream.WriteDouble(names[size_t(i)].c_str(), ValueAt(i));
        }
        benchmark::DoNotOptimize(root->FirstChild());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TinyXml2Write(benchmark::State& state)
{
    const int layout = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const std::vector<std::string> names = Names(count);
    for (auto _ : state) {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* root = document.NewElement("R");
        document.InsertEndChild(root);
        for (int i = 0; i < count; ++i) {
            const char* name = names[size_t(i)].c_str();
            if (layout == kObjects) {
                root->InsertNewChildElement(name);
                continue;
            }
            StoredNumberText::TText text;
            StoredNumberText::Format(text, ValueAt(i));
            if (layout == kAttributes) {
                root->SetAttribute(name, text);
            } else if (layout == kElements) {
                root->InsertNewChildElement(name)->InsertNewText(text);
            } else {
                tinyxml2::XMLElement* child = root->InsertNewChildElement("DOUBLE");
                child->SetAttribute("name", name);
                child->InsertNewText(text);
            }
        }
        benchmark::DoNotOptimize(root->FirstChild());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Each case of the stream right before the same case of the reference, so
// that the two of a ratio run close together on a busy machine.
const bool registered = [] {
    for (int layout : {kAttributes, kObjects, kElements, kTypedElements}) {
        for (int count : {250, 2000}) {
            benchmark::RegisterBenchmark("BM_StreamWrite", BM_StreamWrite)
                ->ArgNames({"layout", "values"})
                ->Args({layout, count});
            benchmark::RegisterBenchmark("BM_TinyXml2Write", BM_TinyXml2Write)
                ->ArgNames({"layout", "values"})
                ->Args({layout, count});
        }
    }
    return true;
}();

} // namespace

VEXLO_BENCHMARK_RATIOS({"BM_StreamWrite", "BM_TinyXml2Write"})

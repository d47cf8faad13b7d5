#pragma once
// The compact text of an XML document, for tests that compare stored forms.

#include <gtest/gtest.h>

#include <string>

#include "Vexlo/Serialization/XMLDataObject.h"

namespace TestSupport {

inline std::string PrintedXml(const Vexlo::Serialization::CXmlDataObject& document)
{
    char* text = nullptr;
    EXPECT_TRUE(document.Print(text));
    std::string result(text ? text : "");
    delete[] text;
    return result;
}

} // namespace TestSupport

// The type information of OCX controls: type texts, variants to and from
// text, the descriptions built from a type (a fixture type with every kind
// of member, and a recording automation object), and calls and property
// accesses with texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/components/ocxinfo.h"

using namespace controlkit;

namespace {

ocx::TypeDesc type(unsigned short vt) { return {vt, nullptr, 0}; }
ocx::TypeDesc pointerTo(ocx::TypeDesc inner) { return {ocx::vtPtr, std::make_shared<ocx::TypeDesc>(inner), 0}; }
ocx::TypeDesc arrayOf(unsigned short element, unsigned dimensions) {
  return {ocx::vtCarray, std::make_shared<ocx::TypeDesc>(type(element)), dimensions};
}

TEST(OcxTypeTexts, VariantTypesAndTypeDescriptions) {
  struct Case {
    unsigned short vt;
    const char* text;
  };
  const Case types[] = {
      {0, "Void"},          {3, "Long"},          {8, "String"},
      {15, ""},             {24, "VOID"},         {26, "PTR"},
      {31, "LPWSTR"},       {40, ""},             {64, "FILETIME"},
      {72, "CLSID"},        {73, "<Unknown 00000049>"},
      {0x1003, "VECTOR of Long"},
      {0x2008, "Array of String"},
      {0x4008, "String BYREF "},
      {0x8002, "RESERVED (Integer)"},
      {0x1064, "<Unknown 00000064>"},   // the modifier taken off, the rest has no name
      {0x3003, "<Unknown 00002003>"},   // only the first modifier is taken off
      {0x0100, "<Unknown 00000100>"},   // no modifier at all
  };
  for (const Case& c : types) EXPECT_EQ(OCXInfo::VTtoString(c.vt).str(), c.text) << c.vt;

  struct Described {
    ocx::TypeDesc type;
    const char* text;
  };
  const Described descriptions[] = {
      {type(ocx::vtI4), "Long"},
      {pointerTo(type(ocx::vtI2)), "PTR to Integer"},
      {arrayOf(ocx::vtR4, 2), "CARRAY of Single[2]"},
      {pointerTo(arrayOf(ocx::vtR8, 3)), "PTR to CARRAY of Double[3]"},
      {type(0x4008), "String BYREF "},
  };
  for (const Described& d : descriptions) {
    IString text;
    OCXInfo::typeDescToString(&d.type, text);
    EXPECT_EQ(text.str(), d.text);
  }

  struct Mapped {
    unsigned short vt;
    VUV_ATTR_TYPE attribute;
  };
  for (const Mapped& m : {Mapped{ocx::vtI2, VUV_LONG}, Mapped{ocx::vtI4, VUV_LONG}, Mapped{ocx::vtBool, VUV_LONG},
                          Mapped{ocx::vtBstr, VUV_STRING}, Mapped{ocx::vtR8, VUV_ULONG},
                          Mapped{ocx::vtUi1, VUV_ULONG}, Mapped{ocx::vtColor, VUV_ULONG}}) {
    unsigned short vt = m.vt;
    VUV_ATTR_TYPE out = VUV_NONE;
    OCXInfo::ocxTypeToVuvType(vt, out);
    EXPECT_EQ(out, m.attribute) << m.vt;
  }
}

TEST(OcxVariants, TextsBothWaysByTheVariantsType) {
  struct Case {
    unsigned short vt;
    const char* in;
    std::string out;
  };
  const Case cases[] = {
      {ocx::vtI2, "-12", "-12"},
      {ocx::vtI2, "70000", "4464"},  // cut to 16 bits
      {ocx::vtBool, "-1", "-1"},     // true as stored
      {ocx::vtBool, "65535", "-1"},
      {ocx::vtI4, "123456789", "123456789"},
      {ocx::vtI4, "12abc", "12"},
      {ocx::vtR8, "2.5", "2.5"},
      {ocx::vtR4, "0.1", IString(double(0.1f)).str()},  // single precision
      {ocx::vtBstr, "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
      {ocx::vtBstr, "", ""},
      {ocx::vtColor, "255", ""},  // no text form: stays empty
  };
  for (const Case& c : cases) {
    ocx::Variant v;
    v.vt = c.vt;
    const IString in(c.in);
    OCXInfo::stringToVar(&v, &in);
    IString out("unset");
    OCXInfo::varToString(&v, &out);
    EXPECT_EQ(out.str(), c.out) << c.vt << " " << c.in;
  }
  // A byte prints its low eight bits; a null string and a freed one give "".
  ocx::Variant byte{ocx::vtUi1, 300, 0, std::nullopt};
  IString out;
  OCXInfo::varToString(&byte, &out);
  EXPECT_EQ(out.str(), "44");
  ocx::Variant text{ocx::vtBstr, 0, 0, std::nullopt};
  OCXInfo::varToString(&text, &out);
  EXPECT_EQ(out.str(), "");
  const IString value("kept");
  OCXInfo::stringToVar(&text, &value);
  EXPECT_EQ(AWString(value).str(), L"kept");
  OCXInfo::freeStringInVar(&text);
  EXPECT_FALSE(text.string.has_value());
  OCXInfo::freeStringInVar(&text);  // freeing again does nothing
  EXPECT_EQ(text.vt, ocx::vtBstr);
}

// An automation object that records each call and answers with a text.
class RecordingDispatch : public ocx::Dispatch {
public:
  struct Call {
    long memberId;
    ocx::InvokeKind kind;
    std::vector<ocx::Variant> arguments;
    std::vector<long> named;
  };
  std::shared_ptr<const ocx::TypeInfo> info;
  std::optional<std::vector<ocx::ImplType>> implemented;
  std::vector<Call> calls;
  ocx::Variant answer{ocx::vtBstr, 0, 0, L"answer"};
  bool fails = false;

  std::shared_ptr<const ocx::TypeInfo> typeInfo() const override { return info; }
  std::optional<std::vector<ocx::ImplType>> classInfo() const override { return implemented; }
  bool invoke(long memberId, ocx::InvokeKind kind, std::vector<ocx::Variant>& arguments,
              const std::vector<long>& named, ocx::Variant* result) override {
    calls.push_back({memberId, kind, arguments, named});
    if (fails) return false;
    if (result) *result = answer;
    return true;
  }
  // The texts and types of the last call's arguments, as passed.
  std::vector<std::pair<unsigned short, std::string>> lastArguments() const {
    std::vector<std::pair<unsigned short, std::string>> out;
    for (const ocx::Variant& v : calls.back().arguments) out.emplace_back(v.vt, ocx::variantText(v));
    return out;
  }
};

using ocx::InvokeKind;

// A type with each kind of member: a property with get and put, a method
// with two parameters and one without, an indexed string property, a put
// by reference, a description that fails, a parameter of flags beyond the
// table, a put of floating and other types, and two variables, one of them
// unreadable.
std::shared_ptr<ocx::TypeInfo> fixtureType() {
  auto t = std::make_shared<ocx::TypeInfo>();
  t->guid = "{F1}";
  t->functions = {
      ocx::FuncDesc{1, InvokeKind::propertyGet, type(ocx::vtI4), {}},
      ocx::FuncDesc{1, InvokeKind::propertyPut, type(ocx::vtVoid), {{type(ocx::vtI4)}}},
      ocx::FuncDesc{5, InvokeKind::function, type(ocx::vtVoid), {{type(ocx::vtI4)}, {type(ocx::vtI4)}}},
      std::nullopt,
      ocx::FuncDesc{6, InvokeKind::function, type(ocx::vtVoid), {}},
      ocx::FuncDesc{7, InvokeKind::propertyPut, type(ocx::vtVoid),
                    {{type(ocx::vtI4)}, {type(ocx::vtI2)}, {type(ocx::vtBstr)}}},
      ocx::FuncDesc{8, InvokeKind::propertyPutRef, type(ocx::vtVoid), {{type(13)}}},
      ocx::FuncDesc{9, InvokeKind::function, type(ocx::vtBstr), {{pointerTo(type(ocx::vtI2)), 9}, {type(ocx::vtR8), 3}}},
      ocx::FuncDesc{10, InvokeKind::propertyPut, type(ocx::vtVoid), {{type(ocx::vtR8)}, {type(13)}}},
  };
  t->variables = {ocx::VarDesc{20, type(ocx::vtI4)}, std::nullopt};
  t->names = {{1, {"Value"}},   {5, {"Move", "x", "y"}}, {6, {"Refresh"}}, {7, {"Cell", "row", "column"}},
              {8, {"Picture"}}, {9, {"Find", "where"}},  {10, {"Odd"}},    {20, {"Rows"}}};
  t->docs = {{1, {true, "The value"}}, {5, {true, "Moves"}},       {6, {false, std::nullopt}},
             {7, {true, std::nullopt}}, {20, {true, std::nullopt}}};
  return t;
}

std::shared_ptr<ocx::TypeInfo> eventType(const std::string& guid) {
  auto t = std::make_shared<ocx::TypeInfo>();
  t->guid = guid;
  t->functions = {ocx::FuncDesc{100, InvokeKind::function, type(ocx::vtVoid), {{type(ocx::vtI2)}, {type(ocx::vtBstr)}}}};
  t->names = {{100, {"Click", "x"}}};
  t->docs = {{100, {true, "Clicked"}}};
  return t;
}

class OcxInfoTest : public ::testing::Test {
protected:
  RecordingDispatch dispatch;
  void SetUp() override {
    dispatch.info = fixtureType();
    // Only the interface that is both default and source gives the events.
    dispatch.implemented = std::vector<ocx::ImplType>{{ocx::implDefault, dispatch.info},
                                                      {ocx::implSource, eventType("{NOT-DEFAULT}")},
                                                      {ocx::implDefault | ocx::implSource, eventType("{E1}")}};
  }
};

TEST_F(OcxInfoTest, MembersAreDescribedInTheOrderOfTheType) {
  OCXInfo info(&dispatch);
  ASSERT_EQ(info.numOfMethods(), 3u);
  OCXMethodInfo* const* methods = info.getMethodList();
  EXPECT_EQ(methods[0]->description().str(), "VOID Move( [in] Long x, [in] Long y );");
  EXPECT_EQ(methods[1]->description().str(), "VOID Refresh(  );");
  // Flags beyond the table, and a parameter without a name.
  EXPECT_EQ(methods[2]->description().str(), "String Find( [<error!>] PTR to Integer where, [in,out] Double n/a );");
  EXPECT_EQ(methods[2]->returnAttributeType(), VUV_STRING);
  EXPECT_EQ(methods[2]->parameter(1).flags, 3u);
  EXPECT_EQ(methods[0]->documentation().str(), "Function Doc String = Moves\n");
  EXPECT_EQ(methods[1]->documentation().str(), "");  // documentation unavailable

  // Property puts first (not the gets, nor the put by reference), then
  // every variable from its own description.
  ASSERT_EQ(info.numOfProperties(), 5u);
  struct Expected {
    const char* name;
    const char* typeText;
    unsigned parameters;
    const char* doc;
  };
  const Expected properties[] = {
      {"Value", "Numeric", 1, "Property Doc String = The value\n"},
      {"Cell", "String[][]", 3, "Property Doc String = No description\n"},
      {"Odd", "Numeric[]", 2, ""},  // floating and other types count as numeric
      {"Rows", "Long", 1, "Property Doc String = No description\n"},
      {"", "", 0, ""},  // a variable that cannot be read
  };
  for (unsigned i = 0; i < 5; ++i) {
    const OCXPropertyInfo& p = *info.getPropertyList()[i];
    EXPECT_EQ(p.name().str(), properties[i].name) << i;
    EXPECT_EQ(p.typeText().str(), properties[i].typeText) << i;
    EXPECT_EQ(p.numOfParameters(), properties[i].parameters) << i;
    EXPECT_EQ(p.documentation().str(), properties[i].doc) << i;
  }
  EXPECT_EQ(info.getPropertyList()[3]->memberId(), 20);
  EXPECT_EQ(info.getPropertyList()[4]->memberId(), -1);

  ASSERT_EQ(info.numOfEvents(), 1u);
  const OCXEventInfo& click = *info.getEventList()[0];
  EXPECT_EQ(info.getEventsClassId(), "{E1}");
  EXPECT_EQ(click.name().str(), "Click");
  EXPECT_EQ(click.memberId(), 100);
  EXPECT_EQ(click.returnTypeText().str(), "VOID");
  EXPECT_EQ(click.parameter(0).name.str(), "x");
  EXPECT_EQ(click.parameter(1).name.str(), "n/a");
  EXPECT_EQ(click.parameter(1).attributeType, VUV_STRING);
  EXPECT_EQ(click.documentation().str(), "Function Doc String = Clicked\n");
}

TEST_F(OcxInfoTest, LookupsTakeTheNameWithoutBlanksAndCaseCounts) {
  OCXInfo info(&dispatch);
  EXPECT_EQ(info.getOCXMethodInfo("  Move ")->memberId(), 5);
  EXPECT_EQ(info.getOCXMethodInfo("move"), nullptr);
  EXPECT_EQ(info.getOCXPropertyInfo("Rows\t")->memberId(), 20);
  EXPECT_EQ(info.getOCXPropertyInfo("Picture"), nullptr);  // put by reference: not listed
  EXPECT_EQ(info.getOCXEventInfo(" Click")->memberId(), 100);
  EXPECT_EQ(info.getOCXEventInfo("Clicked"), nullptr);
}

TEST_F(OcxInfoTest, CallsPassTheArgumentsLastFirstWithTheirTypes) {
  OCXInfo info(&dispatch);
  using Args = std::vector<std::pair<unsigned short, std::string>>;

  EXPECT_EQ(info.getOCXMethodInfo("Move")->invoke({IString("10"), IString("20")}).str(), "answer");
  EXPECT_EQ(dispatch.calls.back().memberId, 5);
  EXPECT_EQ(dispatch.calls.back().kind, InvokeKind::function);
  EXPECT_EQ(dispatch.lastArguments(), (Args{{ocx::vtI4, "20"}, {ocx::vtI4, "10"}}));
  EXPECT_TRUE(dispatch.calls.back().named.empty());

  // A plain property: the value alone, named as the put's value.
  const OCXPropertyInfo& value = *info.getOCXPropertyInfo("Value");
  value.setValue("42", "NULL");
  EXPECT_EQ(dispatch.calls.back().kind, InvokeKind::propertyPut);
  EXPECT_EQ(dispatch.calls.back().named, std::vector<long>{ocx::dispidPropertyPut});
  EXPECT_EQ(dispatch.lastArguments(), (Args{{ocx::vtI4, "42"}}));

  // Two index words: the value first with the last parameter's type, then
  // the second word, then the first, each with its parameter's type.
  info.getOCXPropertyInfo("Cell")->setValue("text", "1 2");
  EXPECT_EQ(dispatch.calls.back().memberId, 7);
  EXPECT_EQ(dispatch.lastArguments(), (Args{{ocx::vtBstr, "text"}, {ocx::vtI2, "2"}, {ocx::vtI4, "1"}}));

  // A read with an index passes every index value as a 16-bit integer.
  EXPECT_EQ(info.getOCXPropertyInfo("Cell")->getValue("3 70000").str(), "answer");
  EXPECT_EQ(dispatch.calls.back().kind, InvokeKind::propertyGet);
  EXPECT_EQ(dispatch.lastArguments(), (Args{{ocx::vtI2, "4464"}, {ocx::vtI2, "3"}}));
  EXPECT_EQ(value.getValue("NULL").str(), "answer");
  EXPECT_TRUE(dispatch.lastArguments().empty());

  // A failing call gives the empty text.
  dispatch.fails = true;
  EXPECT_EQ(info.getOCXMethodInfo("Refresh")->invoke({}).str(), "");
  EXPECT_EQ(value.getValue("NULL").str(), "");
}

TEST_F(OcxInfoTest, WithoutAutomationTypeOrClassInformationTheListsStayEmpty) {
  const OCXInfo none(nullptr);
  EXPECT_EQ(none.numOfMethods() + none.numOfProperties() + none.numOfEvents(), 0u);
  EXPECT_EQ(none.getMethodList(), nullptr);
  EXPECT_EQ(none.getEventsClassId(), OCXInfo::zeroClassId);

  RecordingDispatch untyped;
  const OCXInfo noType(&untyped);
  EXPECT_EQ(noType.numOfMethods() + noType.numOfProperties(), 0u);

  // Without class information the members are there but no events.
  dispatch.implemented.reset();
  const OCXInfo noClass(&dispatch);
  EXPECT_EQ(noClass.numOfMethods(), 3u);
  EXPECT_EQ(noClass.numOfEvents(), 0u);
  EXPECT_EQ(noClass.getEventsClassId(), "{00000000-0000-0000-0000-000000000000}");
}

}  // namespace

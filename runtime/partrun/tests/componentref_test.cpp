// The component reference: its word-by-word record with hex-coded texts,
// the live part's settings, the referenced attribute found through the run
// time at every access, and its listening to source events as NOTIFY.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/composite/componentref.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/componentreftypes.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::setText;
using testing::textOf;

// Writes each byte as two upper-case digits, so "a" becomes "61". The unsigned char keeps the
// shift within 0 to 15 for bytes above 127. An empty text gives an empty string, which would
// vanish as a word of a record.
std::string hex(const std::string& text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) out += std::string{digits[c >> 4], digits[c & 15]};
  return out;
}

// The run time's side: referenced attributes by "PART.ATTRIBUTE" of the
// component "ORDERS" instance "ORDERS", and the table of listeners.
class ReferenceComponent : public testing::ComponentDouble {
public:
  // One signed field serves both number types: an unsigned 4294967295 is held as -1, the same 32
  // bits.
  struct Attribute {
    unsigned char type;
    std::int32_t number;
    std::string text;
  };
  SourceEventTable* sourceEventTable() override { return &table; }
  std::int32_t referencedType(const AttributeReference& at, unsigned char& type) override {
    // find() clears the type before it can fail, so a failed lookup hands back type 0 together
    // with its code.
    Attribute* a = find(at, type);
    if (!a) return code;
    type = a->type;
    return 0;
  }
  std::int32_t queryReferenced(const AttributeReference& at, VUV_ATTR_TYPE type, void* value) override {
    // Reads and writes go by the type the caller passes and not by the stored one, so find()'s
    // type answer is not used here.
    unsigned char ignored = 0;
    Attribute* a = find(at, ignored);
    if (!a) return code;
    if (type == controlkit::VUV_STRING) *static_cast<IString*>(value) = IString(a->text);
    else *static_cast<std::int32_t*>(value) = a->number;
    return 0;
  }
  std::int32_t setReferenced(const AttributeReference& at, VUV_ATTR_TYPE type, const void* value) override {
    unsigned char ignored = 0;
    Attribute* a = find(at, ignored);
    if (!a) return code;
    if (type == controlkit::VUV_STRING) a->text = static_cast<const IString*>(value)->str();
    else a->number = *static_cast<const std::int32_t*>(value);
    return 0;
  }
  // Returns the attribute, or null with the reason in code: 10 for an empty component or instance
  // name, 24 for another component, 22 for an unknown attribute. The checks run in that order.
  // code is not reset on success and means something only after a null.
  Attribute* find(const AttributeReference& at, unsigned char& type) {
    type = 0;
    if (at.component.empty() || at.instance.empty()) return code = 10, nullptr;
    if (at.component != IString("ORDERS") || at.instance != IString("ORDERS")) return code = 24, nullptr;
    auto it = attributes.find(at.part.str() + "." + at.attribute.str());
    if (it == attributes.end()) return code = 22, nullptr;
    return &it->second;
  }

  // The table lives in the component, so it is still there to be examined after the listening
  // parts are gone.
  SourceEventTable table;
  std::map<std::string, Attribute> attributes;
  std::int32_t code = 0;
};

// A source event: a part's event as the run time routes it.
class SourceEvent : public controlkit::VNullEvent {
public:
  // The event carries names alone: its window goes in as the parent object's name and its part as
  // the object's name, which is where a listener looks for the source.
  SourceEvent(const char* window, const char* part, const char* name) : VNullEvent(name, IEvent(nullptr, 0, 0, 0)) {
    setParentObjectName(IString(window));
    setObjectName(IString(part));
  }
};

// The key joins component, window, part and event in upper case. It is what the source texts of
// the fixture's record amount to.
const std::string kKey = "ORDERS|MAIN|OKBTN|PRESS";

// References are made from records under one frame, with a component whose attribute table the
// tests can alter between accesses. Each test can thus see whether a part looked something up
// afresh or kept an earlier answer.
class ComponentReferencePart : public ::testing::Test {
protected:
  ComponentReferenceDControl* make(const std::string& record) {
    auto* part = dynamic_cast<ComponentReferenceDControl*>(made_.make("KAPESVComponentReference", record, frame));
    EXPECT_TRUE(part);
    return part;
  }
  void SetUp() override {
    frame = made_.make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    // One attribute for each kind of type: text, signed, unsigned and none. The unsigned one
    // starts as -1, which is 4294967295 when read as unsigned.
    component.attributes["AMOUNT.TEXT"] = {controlkit::VUV_STRING, 0, "12.50"};
    component.attributes["AMOUNT.LEFT"] = {controlkit::VUV_LONG, -5, ""};
    component.attributes["AMOUNT.HANDLE"] = {controlkit::VUV_ULONG, -1, ""};
    component.attributes["AMOUNT.NOTHING"] = {controlkit::VUV_NONE, 0, ""};
  }
  // A reference to AMOUNT's TEXT of ORDERS, listening to OKBTN's PRESS in
  // MAIN, NOTIFY linked; an empty text is written as a zero byte.
  std::string record(const std::string& sourceWindow = "Main") {
    // 196709 is 3 * 65536 + 101, and the low half 101 is what lets the source texts and the place
    // 10 20 follow the six reference texts. The next 1 precedes the count, and the second 1 is the
    // count of named values. " Orders " has blanks and mixed case on purpose, to be stripped and
    // upper-cased.
    return "REF Win1 9 1 196709 " + hex("orders") + " " + hex(" Orders ") + " " + hex("main") + " " + hex("amount") +
           " " + hex("text") + " 00 " + hex(sourceWindow) + " " + hex("okbtn") + " " + hex("press") +
           " 10 20 1 1 NOTIFY 0 NOTIFIED -1";
  }
  std::string attrValue(ComponentReferenceDControl& part, std::int32_t* code = nullptr) {
    // The text starts as "untouched", so a caller can tell a query that wrote an empty text from
    // one that wrote nothing.
    IString value("untouched");
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    const std::int32_t rc = part.queryAttributeValue("ATTRVALUE", &type, &value);
    if (code) *code = rc;
    return value.str();
  }

  ReferenceComponent component;
  testing::MadeParts made_{component};
  controlkit::DControl* frame = nullptr;
};

TEST(ComponentReferenceRecord, ItsWordsDependOnTheMinorVersionField) {
  ComponentReferencePControl part;
  // ###DEFAULT### takes the place of the texts, and the count follows directly. The version word
  // 196609 is 3 * 65536 + 1; MINORVERS gives it whole, while versionMajor and versionMinor are its
  // halves 3 and 1.
  part.restore("REF WIN 5 1 196609 ###DEFAULT### 0");
  EXPECT_EQ(part.queryULongAttribute("ID", 0), 5u);
  EXPECT_EQ(part.queryULongAttribute("MAJORVERS", 0), 1u);
  EXPECT_EQ(part.queryULongAttribute("MINORVERS", 0), 196609u);
  EXPECT_EQ(part.attributes().versionMajor, 3u);
  EXPECT_EQ(part.attributes().versionMinor, 1u);
  EXPECT_STREQ(part.queryStringAttribute("COMPNAME", 0), "");
  EXPECT_EQ(part.namedValueCount(), 0u);
  EXPECT_STREQ(part.queryStringAttribute("CLASSNAME", 0), "KAPESVComponentReference");
  EXPECT_EQ(part.queryULongAttribute("ATTRTYPE", 0), 0u);
  EXPECT_THROW(part.queryLongAttribute("###DUMMY###", 0), PControl::ExUnknownAttribute);
  // With two marks on each side the name is accepted and answers 0, whereas the one with three
  // marks above is unknown to the persistent part.
  EXPECT_EQ(part.queryLongAttribute("##DUMMY##", 0), 0);

  // Minor field 100: word 12 skipped, the count in word 13; 101: words 12-17.
  const std::string six = hex("a") + " " + hex("b") + " " + hex("c") + " " + hex("d") + " " + hex("e") + " " + hex("f");
  part.restore(("REF WIN 5 1 100 " + six + " SKIPPED 1 PRESS 0 DONE -1").c_str());
  EXPECT_STREQ(part.queryStringAttribute("ATTRVALUE", 0), "F");
  EXPECT_EQ(part.namedValueCount(), 1u);
  // Here the source texts w, p and e come first, then 7 and 8 as the place, a 1, and -3 as the
  // count.
  part.restore(("REF WIN 5 1 101 " + six + " " + hex("w") + " " + hex("p") + " " + hex("e") + " 7 8 1 -3").c_str());
  EXPECT_STREQ(part.queryStringAttribute("NOTSRCPART", 0), "P");
  EXPECT_EQ(part.queryLongAttribute("BOTTOM", 0), 8);
  // A negative count adds nothing to the entry the record before added.
  EXPECT_EQ(part.attributes().namedValueCount, 0u);
  EXPECT_EQ(part.namedValueCount(), 1u);
}

// Each restore resets the reference but adds its named values to those
// already held; a record that does not read adds none.
TEST(ComponentReferenceRecord, ARestoreAddsItsNamedValuesToTheList) {
  // The list grows by 1, then 2, then nothing for the refused record and nothing for the last one
  // with count 0. That makes the three entries expected below, in the order they were read.
  ComponentReferencePControl part("REF WIN 5 1 100 ###DEFAULT### 1 PRESS 1 DONE -1");
  EXPECT_EQ(part.partId(), 5u);
  part.restore(("OTHER WIN 6 1 100 " + hex("orders") + " 00 00 00 00 00 SKIPPED 2 CLICK 2 SUBA 3 NOTIFY 4 SUBB 5")
                   .c_str());
  EXPECT_STREQ(part.queryStringAttribute("COMPNAME", 0), "ORDERS");
  // "6G" is no hex text, so the record is refused as a whole and its LOST entry must not turn up
  // in the list.
  EXPECT_THROW(part.restore("BAD WIN 7 1 100 6G 1 LOST 0 LOST 0"), PControl::ExBadPersistentData);
  part.restore("REF WIN 8 1 100 ###DEFAULT### 0");
  EXPECT_STREQ(part.queryStringAttribute("COMPNAME", 0), "");
  EXPECT_EQ(part.attributes().namedValueCount, 0u);
  ASSERT_EQ(part.namedValueCount(), 3u);
  const char* const names[][2] = {{"PRESS", "DONE"}, {"CLICK", "SUBA"}, {"NOTIFY", "SUBB"}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const char *first = nullptr, *second = nullptr;
    std::int32_t n1 = 0, n2 = 0;
    // Entries are numbered from 1, hence i + 1.
    part.namedValueFields(i + 1, &first, &n1, &second, &n2);
    EXPECT_STREQ(first, names[i][0]);
    EXPECT_STREQ(second, names[i][1]);
  }
  // The constructor reads through restore: a bad text is refused there too.
  EXPECT_THROW(ComponentReferencePControl("REF WIN 5 1 100 616"), PControl::ExBadPersistentData);
}

// A record that ends early is no failure: missing words are empty, and the
// list stops at the record's end whatever its count says.
TEST(ComponentReferenceRecord, ARecordThatEndsEarlyReadsWhatItHolds) {
  // The third case claims three entries but ends after the first word of the second. That entry
  // still counts, with an empty second name, while the third is not made, so two remain. The huge
  // counts show that the list follows the words present.
  const struct {
    const char* record;
    std::uint32_t id, entries;
    const char* lastSecondName;
  } cases[] = {
      {"REF WIN 5 1 100 ###DEFAULT### 999999999", 5, 0, nullptr},
      {"REF WIN 5 1 100 ###DEFAULT### 2147483647 PRESS 1 DONE -1", 5, 1, "DONE"},
      {"REF WIN 5 1 100 ###DEFAULT### 3 PRESS 1 DONE -1 CLICK", 5, 2, ""},
      {"REF WIN 5 1 100 ###DEFAULT###", 5, 0, nullptr},
      {"REF", 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // A fresh part for each record is necessary, because restore adds to the list and the counts
    // would otherwise run on from case to case.
    ComponentReferencePControl part;
    ASSERT_NO_THROW(part.restore(c.record));
    EXPECT_EQ(part.partId(), c.id);
    EXPECT_EQ(part.namedValueCount(), c.entries);
    EXPECT_EQ(part.attributes().namedValueCount, c.entries);
    // A null name marks the cases without entries, where there is no last entry to ask for.
    if (!c.lastSecondName) continue;
    const char *first = nullptr, *second = nullptr;
    std::int32_t n1 = 7, n2 = 7;
    part.namedValueFields(c.entries, &first, &n1, &second, &n2);
    EXPECT_STREQ(second, c.lastSecondName);
  }
}

// The numbers read as 32-bit converters read them: an unsigned word beyond
// the range gives the largest value (a minus sign wraps), a signed one is
// held to the range, so a huge negative count adds nothing.
TEST(ComponentReferenceRecord, ItsNumbersReadAsThirtyTwoBitConvertersReadThem) {
  const struct {
    const char* record;
    std::uint32_t id, major;
  } cases[] = {
      {"REF WIN 5000000000 1 196609 ###DEFAULT### 0", 4294967295u, 1},
      {"REF WIN 7 -1 196609 ###DEFAULT### 0", 7, 4294967295u},
      {"REF WIN 7 2 196609 ###DEFAULT### -3000000000", 7, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // Again a new part each time, so that the expected count of 0 is that of this record alone.
    ComponentReferencePControl part;
    ASSERT_NO_THROW(part.restore(c.record));
    EXPECT_EQ(part.queryULongAttribute("ID", 0), c.id);
    EXPECT_EQ(part.queryULongAttribute("MAJORVERS", 0), c.major);
    EXPECT_EQ(part.namedValueCount(), 0u);
  }
}

TEST(ComponentReferenceRecord, HexTextsDecodeOrAreRefused) {
  EXPECT_EQ(ComponentReferencePControl::decodeHexText("616263"), "abc");
  // A zero byte ends the text: "6100" holds the bytes of "a" and a zero. This is also how a record
  // writes an empty text, as "00".
  EXPECT_EQ(ComponentReferencePControl::decodeHexText("6100"), "a");
  // Two ways to be refused: an odd number of digits, and a character that is no hex digit.
  for (const char* bad : {"61626", "6G"})
    EXPECT_THROW(ComponentReferencePControl::decodeHexText(bad), PControl::ExBadPersistentData) << bad;
  ComponentReferencePControl part;
  part.restore("REF WIN 5 1 100 ###DEFAULT### 0");
  EXPECT_THROW(part.restore("OTHER WIN 6 1 100 6G 0"), PControl::ExBadPersistentData);
  // The name "OTHER" stands before the faulty text, yet the part is still "REF": a refused record
  // does not replace what was read before.
  EXPECT_STREQ(part.partName(), "REF");
}

// The descriptor checks a value by its name and type alone, case counting,
// and finds event attributes on NOTIFY only.
TEST(ComponentReferenceDescriptor, ValuesAreCheckedByNameAndTypeAlone) {
  TControl* d = nullptr;
  ASSERT_EQ(createStaticControl("KAPESVComponentReference", &d), 0);
  const std::int32_t number = -5;
  // The return code and the verdict are separate. An unknown name is answered with code 0 and
  // valid 0, while a type that does not exist gives code 28.
  struct Case {
    const char* name;
    unsigned char type;
    std::int32_t code, valid;
  };
  const Case cases[] = {
      {"###DUMMY###", controlkit::VUV_LONG, 0, 1}, {"LEFT", controlkit::VUV_LONG, 0, 1},
      {"VISIBLE", controlkit::VUV_ULONG, 0, 1},    {"ADDSRCEVT", controlkit::VUV_STRING, 0, 1},
      {"LEFT", controlkit::VUV_STRING, 0, 0},      {"left", controlkit::VUV_LONG, 0, 0},
      {"NOSUCH", controlkit::VUV_ULONG, 0, 0},     {"LEFT", controlkit::VUV_NONE, 28, 0},
      {"LEFT", 9, 28, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
    std::int32_t valid = 7;
    // The same pointer to -5 is passed for each type, even for a string and for an unsigned
    // attribute. A check that looked at the value would misread it or turn it down.
    EXPECT_EQ(d->validateAttributeValue(c.name, c.type, &number, valid), c.code);
    EXPECT_EQ(valid, c.valid);
  }
  std::int32_t valid = 7;
  EXPECT_EQ(d->validateAttributeValue(nullptr, controlkit::VUV_LONG, &number, valid), 5);
  // Name and type are wrong here as well, so the answer 16 shows that the missing value is noticed
  // before either of them.
  EXPECT_EQ(d->validateAttributeValue("NOSUCH", 9, nullptr, valid), 16);
  // The packed form checks nothing: 0, the answer left as it was.
  const std::int32_t negative = -1;
  for (const void* value : {static_cast<const void*>(&negative), static_cast<const void*>(nullptr)}) {
    // The marker is set again for each value, so that a leftover from the previous call cannot
    // pass for this one's.
    valid = 7;
    EXPECT_EQ(d->validateAttributeValuePacked(0x12345678u, 0x9abcdefu, controlkit::VUV_ULONG, value, valid), 0);
    EXPECT_EQ(valid, 7);
  }

  EXPECT_EQ(d->checkEventAttribute("NOTIFY", "SRCWINNAME"), 0);
  for (const char* event : {"CREATE", "NOPE", "notify"}) EXPECT_EQ(d->checkEventAttribute(event, "EVENTNAME"), 2) << event;
  EXPECT_EQ(d->checkEventAttribute(nullptr, "EVENTNAME"), 2);
  EXPECT_EQ(d->checkEventAttribute("NOTIFY", nullptr), 2);
}

TEST_F(ComponentReferencePart, SettingsAreKeptUpperCaseAndTheFixedOnesStay) {
  ComponentReferenceDControl* ref = make(record());
  ASSERT_TRUE(ref);
  EXPECT_EQ(textOf(*ref, "COMPINSTAN"), "ORDERS");
  EXPECT_EQ(textOf(*ref, "CLASSNAME"), "ComponentReference");
  // Setting the component's name also sets the instance: COMPINSTAN was "ORDERS" and follows to
  // "ABC". A test or caller that wants another instance has to set it afterwards.
  ASSERT_EQ(setText(*ref, "COMPNAME", " abc "), 0);
  EXPECT_EQ(textOf(*ref, "COMPNAME"), "ABC");
  EXPECT_EQ(textOf(*ref, "COMPINSTAN"), "ABC");
  ASSERT_EQ(setText(*ref, "REFPART", "amount"), 0);
  EXPECT_EQ(textOf(*ref, "REFPART"), "AMOUNT");
  // Fixed settings accept a write with code 0 and ignore it, so the code alone does not tell that
  // the value changed. The same holds for ID below, which stays 9.
  EXPECT_EQ(setText(*ref, "CLASSNAME", "Other"), 0);
  EXPECT_EQ(textOf(*ref, "CLASSNAME"), "ComponentReference");
  EXPECT_EQ(testing::setNumber(*ref, "ID", 7), 0);
  EXPECT_EQ(testing::number(*ref, "ID"), 9);
  // The live part answers 100 although its record says 1 at that place.
  EXPECT_EQ(testing::number(*ref, "MAJORVERS"), 100);
  IString value;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  // Names count case, so the lower-case one is unknown and gives 2. Asking for LEFT as a string
  // gives 2 as well, and asking without a type gives 28.
  EXPECT_EQ(ref->queryAttributeValue("attrvalue", &type, &value), 2);
  EXPECT_EQ(ref->queryAttributeValue("LEFT", &type, &value), 2);
  type = controlkit::VUV_NONE;
  EXPECT_EQ(ref->queryAttributeValue("LEFT", &type, &value), 28);
}

// A name is compared whole: one longer than a setting's name, that starts
// with it, is no attribute, read or written.
TEST_F(ComponentReferencePart, ALongerNameIsNotTheSettingItStartsWith) {
  ComponentReferenceDControl* ref = make(record());
  ASSERT_TRUE(ref);
  // Each name is a real setting with letters added, such as COMPINSTAN with "CE". A comparison
  // limited to the setting's length would accept them all.
  for (const char* name : {"COMPINSTANCE", "NOTSRCPARTX", "PARENTNAMES", "REFATTRIBUTE"}) {
    SCOPED_TRACE(name);
    IString value("untouched");
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(ref->queryAttributeValue(name, &type, &value), 2);
    EXPECT_EQ(value.str(), "untouched");
    IString changed("other");
    EXPECT_EQ(ref->setAttributeValue(name, &type, &changed), 2);
  }
  // The refused writes must not have reached the settings whose names they begin with.
  EXPECT_EQ(textOf(*ref, "COMPINSTAN"), "ORDERS");
  EXPECT_EQ(textOf(*ref, "NOTSRCPART"), "OKBTN");
  EXPECT_EQ(textOf(*ref, "PARENTNAME"), "Win1");
  EXPECT_EQ(textOf(*ref, "REFATTR"), "TEXT");
  std::int32_t number = -1;
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  EXPECT_EQ(ref->queryAttributeValue("MAJORVERSION", &ulong, &number), 2);
  EXPECT_EQ(number, -1);
}

TEST_F(ComponentReferencePart, TheReferencedAttributeIsReadAndWrittenAtEachAccess) {
  ComponentReferenceDControl* ref = make(record());
  ASSERT_TRUE(ref);
  EXPECT_EQ(attrValue(*ref), "12.50");
  EXPECT_EQ(testing::number(*ref, "ATTRTYPE"), controlkit::VUV_STRING);
  // The write goes through the reference into the component's own table, where the next line finds
  // it.
  ASSERT_EQ(setText(*ref, "ATTRVALUE", "13.00"), 0);
  EXPECT_EQ(component.attributes["AMOUNT.TEXT"].text, "13.00");
  struct Case {
    const char* attribute;
    const char* written;
    std::int32_t stored;
    const char* read;
  };
  // Text is turned into the type of the attribute referred to: leading digits count, so "12abc"
  // gives 12, and a text without any gives 0. For the unsigned HANDLE, 4294967295 is stored as -1
  // and read back as 4294967295.
  const Case cases[] = {{"LEFT", "12abc", 12, "12"}, {"LEFT", "abc", 0, "0"}, {"LEFT", "-5", -5, "-5"},
                        {"HANDLE", "4294967295", -1, "4294967295"}};
  for (const Case& c : cases) {
    // The target is changed on the living part. The access that follows must already use it, since
    // the reference is resolved each time and not once at creation.
    ASSERT_EQ(setText(*ref, "REFATTR", c.attribute), 0);
    ASSERT_EQ(setText(*ref, "ATTRVALUE", c.written), 0);
    EXPECT_EQ(component.attributes[std::string("AMOUNT.") + c.attribute].number, c.stored) << c.written;
    EXPECT_EQ(attrValue(*ref), c.read) << c.written;
  }
  // An attribute without a type reads empty and is not written.
  ASSERT_EQ(setText(*ref, "REFATTR", "nothing"), 0);
  EXPECT_EQ(attrValue(*ref), "");
  EXPECT_EQ(setText(*ref, "ATTRVALUE", "x"), 14);
  // A failed resolution answers its code and leaves the caller's text.
  std::int32_t code = 0;
  // This changes the instance too, so both names are unknown to the component and it answers 24.
  // With the empty name further down it stops earlier, with 10.
  ASSERT_EQ(setText(*ref, "COMPNAME", "elsewhere"), 0);
  EXPECT_EQ(attrValue(*ref, &code), "untouched");
  EXPECT_EQ(code, 24);
  ASSERT_EQ(setText(*ref, "COMPNAME", ""), 0);
  attrValue(*ref, &code);
  EXPECT_EQ(code, 10);
}

TEST_F(ComponentReferencePart, ItListensToItsSourceEventsAndLeavesThemWhenItGoes) {
  const std::string changed = "ORDERS|MAIN|OKBTN|CHANGE";
  {
    // These parts get a holder of their own, so they are destroyed at the end of the block while
    // the component and its table live on for the last check.
    testing::MadeParts refs(component);
    auto* ref = dynamic_cast<ComponentReferenceDControl*>(refs.make("KAPESVComponentReference", record(), frame));
    ASSERT_TRUE(ref);
    EXPECT_EQ(component.table.listenersOf(kKey), std::vector<DControl*>{ref});
    // An incomplete source keeps the registration; a complete change moves it.
    ASSERT_EQ(setText(*ref, "NOTSRCWIN", ""), 0);
    // With the window name empty no full key can be formed, so the new event name is only kept. It
    // takes effect when the window name returns, and the listener then moves from PRESS to CHANGE
    // in one step.
    ASSERT_EQ(setText(*ref, "NOTSRCEVT", "change"), 0);
    EXPECT_EQ(component.table.listenersOf(kKey), std::vector<DControl*>{ref});
    ASSERT_EQ(setText(*ref, "NOTSRCWIN", "main"), 0);
    EXPECT_EQ(component.table.listenersOf(changed), std::vector<DControl*>{ref});
    EXPECT_TRUE(component.table.listenersOf(kKey).empty());
    // Moving away removes the listener but not the key's entry, so an entry alone does not mean
    // that somebody listens.
    EXPECT_TRUE(component.table.hasEntry(kKey));
    // Further keys, stripped and upper-cased, beside the registration.
    ASSERT_EQ(setText(*ref, "ADDSRCEVT", " orders|main|okbtn|press "), 0);
    ASSERT_EQ(setText(*ref, "ADDSRCEVT", "other|w|p|e"), 0);
    EXPECT_EQ(component.table.listenersOf(kKey), std::vector<DControl*>{ref});
    EXPECT_EQ(component.table.listenersOf("OTHER|W|P|E"), std::vector<DControl*>{ref});
    EXPECT_EQ(component.table.listenersOf(changed), std::vector<DControl*>{ref});
    // Removing a key that was not being listened to is no error.
    EXPECT_EQ(setText(*ref, "RMVSRCEVT", "never|w|p|e"), 0);
    ASSERT_EQ(setText(*ref, "RMVSRCEVT", "OTHER|W|P|E"), 0);
    EXPECT_TRUE(component.table.listenersOf("OTHER|W|P|E").empty());

    // The run time's notice becomes NOTIFY with the source's names.
    ASSERT_TRUE(refs.make("KAPESVComponentReference", record(), frame));
    component.events.clear();
    SourceEvent press("MAIN", "OKBTN", "PRESS");
    // The notice carries the address of the event and not a copy, so press has to live until
    // sendEvent returns. Two listeners give two NOTIFY events, both under the name REF.
    for (DControl* listener : component.table.listenersOf(kKey))
      listener->window()->sendEvent(kSourceEventNotice, IEventData(static_cast<void*>(&press)), 0);
    EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT REF NOTIFY", "EVENT REF NOTIFY"}));
    // Whatever its settings name when it goes.
    ASSERT_EQ(setText(*ref, "COMPNAME", ""), 0);
  }
  // The two keys cover both ways of listening: kKey was added through ADDSRCEVT, and the other is
  // the registration made by the source settings.
  for (const std::string& key : {kKey, changed}) EXPECT_TRUE(component.table.listenersOf(key).empty()) << key;
}

// The record's source texts are heard as written, upper-cased with their
// blanks, while the settings keep them stripped.
TEST_F(ComponentReferencePart, ItsRecordsSourceEventKeepsItsBlanks) {
  // Only the window text has blanks, so the key differs from kKey in one place and the two lookups
  // below tell them apart.
  ComponentReferenceDControl* ref = make(record(" Main "));
  ASSERT_TRUE(ref);
  EXPECT_EQ(component.table.listenersOf("ORDERS| MAIN |OKBTN|PRESS"), std::vector<DControl*>{ref});
  EXPECT_TRUE(component.table.listenersOf(kKey).empty());
  EXPECT_EQ(textOf(*ref, "NOTSRCWIN"), "MAIN");
  // A setting renews it with the stripped texts.
  ASSERT_EQ(setText(*ref, "NOTSRCPART", "okbtn"), 0);
  EXPECT_EQ(component.table.listenersOf(kKey), std::vector<DControl*>{ref});
  EXPECT_TRUE(component.table.listenersOf("ORDERS| MAIN |OKBTN|PRESS").empty());
}

TEST(ComponentReferenceCreator, AnOlderRecordWithoutAParentIsRefused) {
  ReferenceComponent component;
  testing::MadeParts made(component);
  PControl* persistent = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESVComponentReference", &persistent), 0);
  // 131173 is 2 * 65536 + 101, so the record's version is major 2 where the fixture's is 3.
  persistent->restore("REF WIN 5 1 131173 ###DEFAULT### 0");
  testing::PartDouble object;
  object.pcontrol = persistent;
  CREATEDCONTROLOPTIONS options;
  options.fWindowPart = 1;
  DControl* result = nullptr;
  // Both parent arguments are null, which is what this older record is refused for: the answer is
  // 1 and result stays null.
  EXPECT_EQ(createDynamicControl("KAPESVComponentReference", &object, "WIN", nullptr, nullptr, &component, &result,
                                 &options),
            1);
  EXPECT_EQ(result, nullptr);
  // No live part was made, so the persistent one is still the test's to destroy.
  destroyPersistentControl(persistent);
}

}  // namespace
}  // namespace partrun

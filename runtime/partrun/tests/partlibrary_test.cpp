#include "runtime/partrun/partlibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/namepack.h"
#include "runtime/partrun/persistent/parttypes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::kButtonRecord;
using testing::kFieldRecord;
using testing::kFrameRecord;
using testing::kTextRecord;

TEST(PartNamePacking, PacksFoldsUnpacksAndTellsCollidingNamesApart) {
  std::uint32_t a[4], b[4];
  packPartName("Audio", &a[0], &a[1], &a[2], &a[3]);
  packPartName("AUDIO", &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  EXPECT_EQ(a[0], ((((1u * 32 + 21) * 32 + 4) * 32 + 9) * 32 + 15));
  EXPECT_NE(packedAttributeName("value"), packedAttributeName("VALUE"));
  EXPECT_EQ(packedPartName("ABCDEFGHIJKLMNOPQRSTU"), packedPartName("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(packedAttributeName("FONTSTRIKEX"), packedAttributeName("FONTSTRIKE"));
  EXPECT_EQ(packedAttributeName(""), (PackedAttributeName{0, 0}));

  PackedAttributeName partName = packedAttributeName("PARTNAME");
  char* text = unpackPartName(partName[0], partName[1]);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "PARTNAME");
  std::free(text);
  EXPECT_EQ(unpackPartName(0, 0), nullptr);

  // Names that pack alike and are not the same name.
  struct Case {
    const char* a;
    const char* b;
  };
  for (const Case& c : {Case{"X1", "WQ"}, Case{"@TEXT", "TEXT"}, Case{"StaticU%xt", "StaticText"}}) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(packedPartName(c.a), packedPartName(c.b));
    EXPECT_FALSE(samePartName(c.a, c.b));
    EXPECT_FALSE(sameAttributeName(c.a, c.b));
  }
  EXPECT_TRUE(samePartName("pushbutton", "PushButton"));
  EXPECT_FALSE(sameAttributeName("text", "TEXT"));
}

TEST(PartLibraryEntries, MatchTypeNamesAndAnswerTwoForWhatTheLibraryDoesNotServe) {
  TControl* descriptor = nullptr;
  struct Case {
    const char* name;
    std::int32_t code;
    std::int32_t staticCode;  // a type whose records are read may have no descriptor yet
  };
  const Case cases[] = {
      {"KAPESPushButton", 0, 0},  {"XXXXXpushbutton", 0, 0},  {"KAPESFrameWindowCanvas", 0, 0},
      {"KAPESStaticU%xt", 2, 2},  {"KAPES@PushButton", 2, 2}, {"KAPESJavaBean", 0, 0},
      {"KAPESVComponentReference", 0, 0}, {"KAPESNotebookPageCanvas", 0, 0}, {"KAPESCalendar", 0, 0}, {"KAPES", 2, 2},
      {"KAP", 2, 2},              {"KAPESNoSuchPart", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PControl* part = reinterpret_cast<PControl*>(1);
    EXPECT_EQ(createPersistentControl(c.name, &part), c.code);
    if (c.code != 0) {
      EXPECT_EQ(part, nullptr);
    }
    destroyPersistentControl(part);
    EXPECT_EQ(createStaticControl(c.name, &descriptor), c.staticCode);
  }
  EXPECT_EQ(createStaticControl(nullptr, &descriptor), 2);
  EXPECT_EQ(createStaticControl("KAPESPushButton", nullptr), 2);
  EXPECT_EQ(createPersistentControl("KAPESPushButton", nullptr), 2);
  destroyPersistentControl(nullptr);
  destroyDynamicControl(nullptr);
}

TEST(PartLibraryEntries, GiveOneDescriptorPerTypeForTheLibrarysLife) {
  TControl* button = nullptr;
  TControl* again = nullptr;
  TControl* field = nullptr;
  TControl* frame = nullptr;
  TControl* canvas = nullptr;
  TControl* page = nullptr;
  TControl* pageCanvas = nullptr;
  ASSERT_EQ(createStaticControl("KAPESPushButton", &button), 0);
  ASSERT_EQ(createStaticControl("KAPESEntryField", &field), 0);
  destroyStaticControl(button);
  ASSERT_EQ(createStaticControl("KAPESPUSHBUTTON", &again), 0);
  ASSERT_EQ(createStaticControl("KAPESFrameWindow", &frame), 0);
  ASSERT_EQ(createStaticControl("KAPESFrameWindowCanvas", &canvas), 0);
  EXPECT_EQ(button, again);
  EXPECT_NE(button, field);
  EXPECT_EQ(frame, canvas);
  // A page with a canvas is a notebook page to the library.
  ASSERT_EQ(createStaticControl("KAPESNotebookPage", &page), 0);
  ASSERT_EQ(createStaticControl("KAPESNotebookPageCanvas", &pageCanvas), 0);
  EXPECT_EQ(page, pageCanvas);
  EXPECT_STREQ(pageCanvas->queryTypeName(), "KAPESNotebookPage");
  EXPECT_STREQ(button->queryTypeName(), "KAPESPushButton");
  EXPECT_STREQ(field->queryTypeName(), "KAPESEntryField");
  // Making a part of one type never changes another type's descriptor.
  PControl* part = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESEntryField", &part), 0);
  destroyPersistentControl(part);
  EXPECT_STREQ(button->queryTypeName(), "KAPESPushButton");
}

// Every type's table: its number of entries and how they split by value
// type and access (query only / set only / both). The subfile's two
// further entries are of type NONE and may only be set. Each entry's name
// is found again by the lookups, and no name stands twice.
TEST(PartDescriptors, EveryTypesTableHasItsEntriesByTypeAndAccess) {
  using Split = std::array<int, 3>;
  struct Row {
    const char* type;
    int entries;
    Split text, number, unsignedNumber;
  };
  const Row rows[] = {
      {"KAPESAudio", 21, {3, 2, 2}, {0, 0, 3}, {2, 1, 8}},
      {"KAPESCanvas", 23, {3, 0, 4}, {5, 0, 1}, {1, 1, 8}},
      {"KAPESCheckBox", 38, {4, 3, 6}, {0, 0, 7}, {4, 2, 12}},
      {"KAPESComboBox", 56, {6, 5, 6}, {0, 0, 7}, {7, 6, 19}},
      {"KAPESCalendar", 54, {4, 1, 7}, {0, 0, 6}, {3, 5, 28}},
      {"KAPESDDEClient", 19, {3, 5, 5}, {0, 0, 3}, {0, 1, 2}},
      {"KAPESEntryField", 53, {6, 3, 5}, {0, 0, 7}, {6, 6, 20}},
      {"KAPESFrameWindow", 39, {3, 5, 3}, {2, 0, 5}, {0, 11, 10}},
      {"KAPESGraph", 48, {3, 2, 9}, {0, 0, 9}, {2, 5, 18}},
      {"KAPESGraphicPushButton", 22, {3, 1, 2}, {0, 0, 5}, {1, 2, 8}},
      {"KAPESGroupBox", 22, {3, 0, 4}, {0, 0, 6}, {1, 1, 7}},
      {"KAPESImage", 26, {3, 5, 3}, {0, 0, 6}, {1, 2, 6}},
      {"KAPESListBox", 56, {6, 7, 5}, {0, 0, 7}, {7, 6, 18}},
      {"KAPESMediaPanel", 21, {3, 2, 2}, {1, 0, 6}, {1, 1, 5}},
      {"KAPESMenuBar", 4, {3, 0, 1}, {0, 0, 0}, {0, 0, 0}},
      {"KAPESMultiLineEdit", 53, {6, 5, 5}, {0, 0, 7}, {5, 7, 18}},
      {"KAPESMenuItem", 9, {3, 1, 2}, {0, 0, 0}, {0, 0, 3}},
      {"KAPESMessageSubfile", 30, {4, 3, 3}, {0, 0, 2}, {5, 3, 10}},
      {"KAPESNotebookPage", 11, {3, 2, 2}, {0, 0, 0}, {0, 1, 3}},
      {"KAPESODBCInterface", 43, {5, 1, 3}, {1, 0, 6}, {9, 12, 6}},
      {"KAPESOCX", 23, {4, 5, 3}, {0, 0, 5}, {1, 4, 1}},
      {"KAPESJavaBean", 14, {3, 2, 1}, {0, 0, 6}, {0, 1, 1}},
      {"KAPESAnimationControl", 12, {3, 0, 2}, {0, 0, 2}, {1, 3, 1}},
      {"KAPESProgressBar", 15, {3, 0, 1}, {0, 0, 5}, {1, 4, 1}},
      {"KAPESOutlineBox", 14, {3, 0, 2}, {0, 0, 6}, {1, 1, 1}},
      {"KAPESPushButton", 32, {3, 1, 5}, {0, 0, 7}, {1, 2, 13}},
      {"KAPESRadioButton", 36, {4, 1, 6}, {0, 0, 7}, {5, 2, 11}},
      {"KAPESSubfileEntryField", 8, {3, 0, 0}, {0, 0, 0}, {3, 0, 2}},
      {"KAPESSlider", 34, {3, 3, 5}, {0, 0, 10}, {1, 2, 10}},
      {"KAPESSpinButton", 34, {3, 2, 5}, {0, 0, 10}, {1, 3, 10}},
      {"KAPESStaticText", 34, {4, 1, 5}, {0, 0, 7}, {4, 2, 11}},
      {"KAPESStatusBar", 9, {3, 1, 1}, {0, 0, 0}, {2, 0, 2}},
      {"KAPESSubfile", 98, {10, 5, 13}, {1, 1, 16}, {13, 12, 25}},
      {"KAPESSubmenu", 4, {3, 0, 1}, {0, 0, 0}, {0, 0, 0}},
      {"KAPESTimer", 15, {3, 2, 1}, {0, 0, 3}, {0, 2, 4}},
      {"KAPESVScrollBar", 20, {3, 0, 1}, {0, 0, 5}, {1, 4, 6}},
      {"KAPESContainerControl", 65, {8, 5, 6}, {0, 0, 7}, {7, 17, 15}},
      {"KAPESNotebook", 30, {3, 0, 4}, {0, 0, 7}, {2, 2, 12}},
      {"KAPESPopUpMenu", 10, {3, 2, 1}, {0, 0, 0}, {1, 2, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    TControl* descriptor = nullptr;
    ASSERT_EQ(createStaticControl(row.type, &descriptor), 0);
    EXPECT_STREQ(descriptor->queryTypeName(), row.type);
    // "NAME_type_access " for each entry.
    std::istringstream words(descriptor->queryAttributeNames());
    std::array<Split, 4> splits{};
    std::set<std::string> names;
    int entries = 0;
    for (std::string word; words >> word; ++entries) {
      const std::size_t a = word.rfind('_');
      const std::size_t t = word.rfind('_', a - 1);
      ASSERT_NE(t, std::string::npos) << word;
      const std::string name = word.substr(0, t);
      const int type = std::stoi(word.substr(t + 1, a - t - 1));
      const int access = std::stoi(word.substr(a + 1));
      ASSERT_TRUE(type >= 0 && type <= 3 && access >= 1 && access <= 3) << word;
      ++splits[type][access - 1];
      // The OCX part's last entry repeats its event-enabling name.
      const bool repeated = std::string_view(row.type) == "KAPESOCX" && name == "ENABLEEVT";
      EXPECT_TRUE(names.insert(name).second || repeated) << name << " stands twice";
      unsigned char gotAccess = 0, gotType = 0;
      EXPECT_EQ(descriptor->queryAttributeInfo(name.c_str(), gotAccess, gotType), 0) << name;
      EXPECT_EQ(gotType, type) << name;
      EXPECT_EQ(gotAccess, access) << name;
    }
    EXPECT_EQ(entries, row.entries);
    EXPECT_EQ(splits[3], row.text);
    EXPECT_EQ(splits[1], row.number);
    EXPECT_EQ(splits[2], row.unsignedNumber);
    const Split none = std::string_view(row.type) == "KAPESSubfile" ? Split{0, 2, 0} : Split{0, 0, 0};
    EXPECT_EQ(splits[0], none);
  }
}

// The rows a type's parts serve beside its table: the lookups (by name
// and packed) answer them as table rows, the list of the table leaves them
// out, and a type without them does not answer them.
TEST(PartDescriptors, RowsServedBesideTheTableAnswerButAreNotListed) {
  struct Case {
    const char* type;
    const char* name;
    unsigned char type_, access;
  };
  const Case cases[] = {
      {"KAPESStaticText", "ADDLINK", kTextAttr, kSet},
      {"KAPESStaticText", "ALLOWLINK", kULongAttr, kBoth},
      {"KAPESStaticText", "REMOVELINK", kTextAttr, kSet},
      {"KAPESSubfileEntryField", "USERDATA", kTextAttr, kBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.name);
    TControl* descriptor = nullptr;
    ASSERT_EQ(createStaticControl(c.type, &descriptor), 0);
    const std::string listed = descriptor->queryAttributeNames();
    EXPECT_EQ(listed.find(std::string(c.name) + "_"), std::string::npos);
    unsigned char access = 0, type = 0;
    ASSERT_EQ(descriptor->queryAttributeInfo(c.name, access, type), 0);
    EXPECT_EQ(type, c.type_);
    EXPECT_EQ(access, c.access);
    std::uint32_t word1 = 0, word2 = 0;
    packAttributeName(c.name, &word1, &word2);
    access = type = 0;
    ASSERT_EQ(descriptor->queryAttributeInfoPacked(word1, word2, access, type), 0);
    EXPECT_EQ(access, c.access);
  }
  TControl* column = nullptr;
  ASSERT_EQ(createStaticControl("KAPESSubfileEntryField", &column), 0);
  unsigned char access = 0, type = 0;
  EXPECT_EQ(column->queryAttributeInfo("ADDLINK", access, type), 2);
}

TEST(PartDescriptors, EventsAttributesAndValueChecks) {
  TControl* button = nullptr;
  ASSERT_EQ(createStaticControl("KAPESPushButton", &button), 0);
  EXPECT_STREQ(button->queryEventNames(), "CREATE DESTROY GOTFOCUS LOSTFOCUS MOUSEENTER MOUSEEXIT MOUSEMOVE POPUP PRESS ");
  EXPECT_EQ(button->checkEventAttribute("PRESS", "EVENTNAME"), 0);
  EXPECT_EQ(button->checkEventAttribute("MOUSEMOVE", "MOUSEX"), 0);
  EXPECT_EQ(button->checkEventAttribute("PRESS", "MOUSEX"), 2);
  EXPECT_EQ(button->checkEventAttribute("CHANGE", "EVENTNAME"), 40);
  unsigned char type = 9;
  EXPECT_EQ(button->queryAttributeType("CREATE", type), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(button->queryAttributeType("Create", type), 2);
  const std::string names = button->queryAttributeNames();
  EXPECT_NE(names.find("PARTNAME_3_1 "), std::string::npos);
  EXPECT_EQ(names, button->queryAttributeNames());

  unsigned char access = 0;
  EXPECT_EQ(button->queryAttributeInfo("LABEL", access, type), 0);
  EXPECT_EQ(access, 3);
  EXPECT_EQ(type, 3);
  // Packed alike, a different name: not the attribute.
  EXPECT_EQ(button->queryAttributeInfo("@LABEL", access, type), 2);
  EXPECT_EQ(access, 0);
  EXPECT_EQ(button->queryAttributeInfo("label", access, type), 2);

  struct Case {
    const char* name;
    unsigned char type;
    std::int32_t number;
    const char* text;
    std::int32_t code;
    std::int32_t valid;
  };
  const Case cases[] = {
      {"VISIBLE", 2, 1, nullptr, 0, 1},      {"VISIBLE", 2, 2, nullptr, 0, 0},
      {"visible", 2, 0, nullptr, 0, 1},      {"BACKCOLOR", 1, 15, nullptr, 0, 1},
      {"BACKCOLOR", 1, 16, nullptr, 0, 0},   {"WIDTH", 1, -1, nullptr, 0, 0},
      {"FONTSIZE", 2, 0, nullptr, 0, 0},     {"VISIBLE", 3, 0, "1", 28, 0},
      {"NOSUCH", 2, 0, nullptr, 2, 0},       {"BACKMIX", 3, 0, "255:0:0", 0, 1},
      {"BACKMIX", 3, 0, "256:0:0", 0, 0},    {"BACKMIX", 3, 0, "1:2", 0, 0},
      {"ADDLINK", 3, 0, "Win1|OkBtn", 0, 1}, {"ADDLINK", 3, 0, "|OkBtn", 0, 0},
      {"ADDLINK", 3, 0, "Win 1|OkBtn", 0, 0}, {"ADDLINK", 3, 0, "", 0, 1},
  };
  // The push button's table has no link texts (its part serves them): the
  // link rules go through the entry field's.
  TControl* field = nullptr;
  ASSERT_EQ(createStaticControl("KAPESEntryField", &field), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.number) + " " + (c.text ? c.text : ""));
    std::int32_t valid = -1;
    const void* value = c.text ? static_cast<const void*>(c.text) : static_cast<const void*>(&c.number);
    TControl* d = std::string_view(c.name) == "ADDLINK" ? field : button;
    EXPECT_EQ(d->validateAttributeValue(c.name, c.type, value, valid), c.code);
    EXPECT_EQ(valid, c.valid);
  }
  // The window handle's row is HANDLE, found under its older name too.
  for (const char* handle : {"HANDLE", "HWND"}) {
    EXPECT_EQ(button->queryAttributeInfo(handle, access, type), 0) << handle;
    EXPECT_EQ(access, kQuery);
    EXPECT_EQ(type, controlkit::VUV_ULONG);
  }
  EXPECT_EQ(std::string(button->queryAttributeNames()).find("HWND"), std::string::npos);
  EXPECT_EQ(button->queryAttributeInfo("TIPTEXT", access, type), 0);
  EXPECT_EQ(access, kSet);
  std::int32_t valid = -1;
  EXPECT_EQ(button->validateAttributeValue(nullptr, 2, &valid, valid), 5);
  EXPECT_EQ(button->validateAttributeValue("VISIBLE", 2, nullptr, valid), 16);
  EXPECT_EQ(valid, 0);
}

// The media panel's and the subfile's own checks, and the packed check,
// which knows the rules by name whether or not the type has the attribute.
TEST(PartDescriptors, OwnChecksOfTheMediaPanelAndTheSubfileAndThePackedRules) {
  TControl* panel = nullptr;
  TControl* subfile = nullptr;
  TControl* button = nullptr;
  TControl* frame = nullptr;
  ASSERT_EQ(createStaticControl("KAPESMediaPanel", &panel), 0);
  ASSERT_EQ(createStaticControl("KAPESSubfile", &subfile), 0);
  ASSERT_EQ(createStaticControl("KAPESPushButton", &button), 0);
  ASSERT_EQ(createStaticControl("KAPESFrameWindow", &frame), 0);
  struct Case {
    TControl* descriptor;
    const char* name;
    unsigned char type;
    std::int32_t number;
    std::int32_t code;
    std::int32_t valid;
  };
  const Case cases[] = {
      {panel, "VOLUME", 2, 100, 0, 1},    {panel, "volume", 2, 101, 0, 0},    {panel, "VOLUME", 2, -1, 0, 0},
      {panel, "VOLUME", 1, 50, 28, 0},    {panel, "NOSUCH", 0, 0, 2, 0},      {panel, "VOLUME", 0, 0, 28, 0},
      {panel, "BACKCOLOR", 1, 16, 0, 0},  {button, "NOSUCH", 0, 0, 0, 1},     {subfile, "WIDTH", 1, 1, 0, 0},
      {subfile, "width", 1, 2, 0, 1},     {subfile, "HEIGHT", 2, 5, 28, 0},   {subfile, "WIDTH", 0, 0, 0, 1},
      {button, "WIDTH", 1, 1, 0, 1},      {subfile, "BACKCOLOR", 1, 16, 0, 0}, {frame, "STATUSBAR", 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.number));
    std::int32_t valid = -1;
    EXPECT_EQ(c.descriptor->validateAttributeValue(c.name, c.type, &c.number, valid), c.code);
    EXPECT_EQ(valid, c.valid);
  }

  struct Packed {
    TControl* descriptor;
    const char* name;
    std::int32_t number;
    std::int32_t valid;
  };
  const Packed packed[] = {
      {subfile, "WIDTH", 1, 0},     {subfile, "FONTAREA", 3, 0}, {subfile, "FONTAREA", 2, 1},
      {subfile, "CHARWIDTH", 0, 0}, {subfile, "VISIBLE", 2, 0},  {button, "FONTAREA", 3, 1},
      // A rule's name the button's table lacks is still checked.
      {button, "MAGNIFY", 10, 0},   {button, "MAGNIFY", 25, 1},  {button, "NOSUCH", 7, 1},
      // The switch only the check by name holds to 0 or 1, and the
      // arrangement only it holds to 1; a view stays 1 to 4.
      {frame, "STATUSBAR", 2, 1},   {frame, "SHOWTIPS", 2, 1},   {frame, "PROGRESBAR", 2, 0},
      {frame, "ARRANGE", 2, 1},     {frame, "VIEW", 5, 0},       {frame, "PANELMODE", 4, 1},
  };
  for (const Packed& c : packed) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.number));
    const PackedAttributeName words = packedAttributeName(c.name);
    std::int32_t valid = -1;
    EXPECT_EQ(c.descriptor->validateAttributeValuePacked(words[0], words[1], 2, &c.number, valid), 0);
    EXPECT_EQ(valid, c.valid);
  }
  std::int32_t valid = -1;
  const PackedAttributeName width = packedAttributeName("WIDTH");
  EXPECT_EQ(subfile->validateAttributeValuePacked(width[0], width[1], 1, nullptr, valid), 16);
  EXPECT_EQ(valid, 0);

  // Colour texts: parts of up to three digits after leading zeros and blanks.
  auto* base = static_cast<TControlBase*>(button);
  for (const char* good : {"255:128:0", "0255: 7 :000", "0:0:0"}) EXPECT_EQ(base->isValidColorText(good), 1) << good;
  for (const char* bad : {"1::2", "1:2", "256:0:0", "1:2:3:4", "00000000000000000000256:0:0", "1:2: ", "a:1:2"})
    EXPECT_EQ(base->isValidColorText(bad), 0) << bad;
}

// Restores `record` into a new part of `type`.
std::unique_ptr<PControl, void (*)(PControl*)> restored(const char* type, const char* record) {
  PControl* part = nullptr;
  EXPECT_EQ(createPersistentControl(type, &part), 0);
  std::unique_ptr<PControl, void (*)(PControl*)> owned(part, &destroyPersistentControl);
  part->restore(record);
  return owned;
}

TEST(PersistentPartRecords, ReadTheRecordsOfEveryServedType) {
  auto frame = restored("KAPESFrameWindow", kFrameRecord);
  EXPECT_STREQ(frame->partName(), "Win1");
  EXPECT_STREQ(frame->queryStringAttribute("LABEL", 0), "Customer entry");
  EXPECT_STREQ(frame->queryStringAttribute("PARTTYPE", 0), "KAPESFrameWindow");
  EXPECT_EQ(frame->queryULongAttribute("MAJORVERS", 0), 6u);
  EXPECT_EQ(frame->queryULongAttribute("IMMEDIATE", 0), 1u);
  EXPECT_EQ(frame->queryULongAttribute("DEFAULTBACKCOLOR", 0), 1u);  // no colours from major 3
  EXPECT_EQ(frame->queryLongAttribute("WIDTH", 0), 400);

  auto button = restored("KAPESPushButton", kButtonRecord);
  EXPECT_EQ(button->partId(), 3u);
  EXPECT_STREQ(button->queryStringAttribute("LABEL", 0), "OK");
  EXPECT_STREQ(button->queryStringAttribute("PARENTNAME", 0), "Win1");
  EXPECT_EQ(button->queryLongAttribute("BOTTOM", 0), 140);
  EXPECT_EQ(button->queryULongAttribute("ALLOWLINK", 0), 1u);
  ASSERT_EQ(button->namedValueCount(), 1u);
  NamedValueEntry* link = button->namedValueEntry(1);
  EXPECT_STREQ(link->firstName(), "PRESS");
  EXPECT_STREQ(link->secondName(), "OKPRESSED");
  EXPECT_EQ(link->secondNumber(), -1);
  EXPECT_THROW(button->namedValueEntry(0), PControl::ExUnknownIndex);
  EXPECT_THROW(button->namedValueEntry(2), PControl::ExUnknownIndex);
  EXPECT_EQ(static_cast<const PushButtonPControl&>(*button).attributes().tipText, "Press me");

  auto text = restored("KAPESStaticText", kTextRecord);
  EXPECT_STREQ(text->queryStringAttribute("LABEL", 0), "Customer");
  EXPECT_STREQ(text->queryStringAttribute("IOFIELD", 0), "LABEL");
  EXPECT_STREQ(text->queryStringAttribute("DECIMALSY", 0), ".");
  EXPECT_THROW(text->queryULongAttribute("ENABLED", 0), PControl::ExUnknownAttribute);

  auto field = restored("KAPESEntryField", kFieldRecord);
  EXPECT_EQ(field->queryULongAttribute("DATALENGTH", 0), 10u);
  EXPECT_EQ(field->queryULongAttribute("TEXTLIMIT", 0), 10u);
  EXPECT_STREQ(field->queryStringAttribute("IOFIELD", 0), "TEXT");
  EXPECT_THROW(field->queryULongAttribute("IOFIELD", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(field->queryLongAttribute("ID", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(field->queryULongAttribute("id", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(field->invokeMethod("X", nullptr), PControl::ExUnknownMethod);
}

TEST(PersistentPartRecords, VersionSelectsTheFields) {
  // Version 0.0 frame: no colour and font group, the label follows VISIBLE.
  auto old = restored("KAPESFrameWindow", "W P 12 0 0 1 2 3 4 5 1 0 %&Old & title&% 0 0");
  EXPECT_EQ(old->partId(), 12u);
  EXPECT_STREQ(old->queryStringAttribute("LABEL", 0), "Old & title");
  EXPECT_EQ(old->queryULongAttribute("DEFAULTFONT", 0), 1u);
  EXPECT_EQ(old->queryULongAttribute("VISIBLE", 0), 0u);
  EXPECT_EQ(old->queryULongAttribute("IMMEDIATE", 0), 0u);
  // Version 1.1 carries the terminate-on-close flag, and 65537's halves.
  auto v11 = restored("KAPESFrameWindow",
                      "W P 1 9 65537 1 2 3 4 5 6 7 8 1 1 0 7 1 0 0 %&Sans&% 1 0 10 0 0 %&T&% 1 1 0");
  EXPECT_EQ(v11->queryULongAttribute("MINORVERS", 0), 1u);
  EXPECT_EQ(v11->queryULongAttribute("TERMONCLOSE", 0), 1u);
  EXPECT_EQ(v11->queryLongAttribute("BACKCOLOR", 0), 7);
  EXPECT_STREQ(v11->queryStringAttribute("FONTNAME", 0), "Sans");
  EXPECT_EQ(v11->queryULongAttribute("FONTSIZE", 0), 10u);
}

// Every record cut short, and records with a field beyond its bound, are
// bad data; the part keeps what an earlier restore gave it.
TEST(PersistentPartRecords, ShortAndMalformedRecordsAreBadDataAndChangeNothing) {
  struct Case {
    const char* type;
    const char* record;
  };
  for (const Case& c : {Case{"KAPESFrameWindow", kFrameRecord}, Case{"KAPESPushButton", kButtonRecord},
                        Case{"KAPESStaticText", kTextRecord}, Case{"KAPESEntryField", kFieldRecord}}) {
    SCOPED_TRACE(c.type);
    auto part = restored(c.type, c.record);
    const std::string whole = c.record;
    const std::string name = part->partName();
    const std::uint32_t links = part->namedValueCount();
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const std::string cut = whole.substr(0, length);
      // A cut inside the last number still reads as a whole record.
      if (cut.find_last_of(' ') == whole.find_last_of(' ') && length > whole.find_last_of(' ') + 1) continue;
      SCOPED_TRACE(length);
      EXPECT_THROW(part->restore(cut.c_str()), PControl::ExBadPersistentData);
      EXPECT_EQ(part->partName(), name);
      EXPECT_EQ(part->namedValueCount(), links);
    }
    EXPECT_THROW(part->restore(nullptr), PControl::ExBadPersistentData);
  }
  const std::string longWord(1024, 'a');
  const std::string longNumber(12, '1');
  for (const std::string& record :
       {longWord + " P 1 0 0 1 2 3 4 5 1 0 %&t&% 0 0", "W P " + longNumber + " 0 0 1 2 3 4 5 1 0 %&t&% 0 0",
        std::string("W P 1 0 0 1 2 3 4 5 1 0 %&no end 0 0"), std::string("W P 1 0 0 1 2 3 4 5 1 0 %&t&% 0 5 A 1 B")}) {
    PControl* part = nullptr;
    ASSERT_EQ(createPersistentControl("KAPESFrameWindow", &part), 0);
    EXPECT_THROW(part->restore(record.c_str()), PControl::ExBadPersistentData) << record.substr(0, 40);
    destroyPersistentControl(part);
  }
}

TEST(PartLibraryEntries, DynamicCreationArgumentsAndFailures) {
  testing::PartDouble object;
  testing::ComponentDouble component;
  controlkit::DControl* made = reinterpret_cast<controlkit::DControl*>(1);
  EXPECT_EQ(createDynamicControl("KAPESPushButton", nullptr, "Win1", nullptr, nullptr, &component, &made, nullptr),
            2);
  EXPECT_EQ(createDynamicControl("KAPESPushButton", &object, "Win1", nullptr, nullptr, &component, nullptr, nullptr),
            2);
  auto button = restored("KAPESPushButton", kButtonRecord);
  object.pcontrol = button.get();
  EXPECT_EQ(createDynamicControl("KAPESJavaBean", &object, "Win1", nullptr, nullptr, &component, &made, nullptr), 2);
  EXPECT_EQ(made, nullptr);
  // A failure of the run-time side inside the creation is code 1, never an
  // exception out of the entry.
  object.throwOnPersistent = true;
  EXPECT_EQ(createDynamicControl("KAPESPushButton", &object, "Win1", nullptr, nullptr, &component, &made, nullptr),
            1);
  EXPECT_EQ(made, nullptr);
}

}  // namespace
}  // namespace partrun

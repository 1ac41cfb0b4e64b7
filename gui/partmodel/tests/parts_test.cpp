/*
 * Exercises the part model from outside: parts are made by class name, attached to a parent,
 * written to a text or binary stream, read into a fresh part, and compared by attribute dump or by
 * stream content. Refusals show up as a pending exception record on the one global environment, so
 * a test that provokes one frees it before a later check that expects none. Tests of live controls
 * make the application first and then build the widgets by restoring the frame window. Streams of
 * older layouts are written by hand, value by value, and have to come back with the current layout
 * number and with defaults for what they lack.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/parts/containerpart.h"
#include "gui/partmodel/parts/valueparts.h"
#include "gui/partmodel/tests/partfixtures.h"
#include "platform/win/filedata.h"

using namespace parttest;

namespace {

// Gives each test a stream host of its own. The environment is not part of the fixture: env() is
// the global one, so a pending exception outlives the test that raised it unless it is freed.
class Parts : public ::testing::Test {
protected:
  // Without this a record left pending by one test, several of which end that way on purpose,
  // would be found by the next test that expects none.
  void TearDown() override { ormel::ormelExceptionFree(env()); }
  OrmelStreamHost host;
};

// Splits a text form into lines without their ends. One carriage return before a line feed is
// dropped, blank lines in between are kept, and a last line without a line feed still counts:
// "a\r\n\nb" gives "a", "" and "b", while "a\n" gives "a" alone.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text that ends in a line feed leaves `line` empty here, so no extra blank entry is added after
  // the last real one.
  if (!line.empty()) out.push_back(line);
  return out;
}

// Gives the class name and then " name=value" for each described attribute, in the order the part
// describes them. Two dumps are equal when class, order and values agree; an attribute that
// describeAttributes leaves out cannot make a difference here.
std::string dumpOf(PWindow* part) {
  std::vector<std::pair<std::string, std::string>> attributes;
  part->describeAttributes(env(), attributes);
  std::string out = part->get_s_ClassName(env());
  for (const auto& [name, value] : attributes) out += " " + name + "=" + value;
  return out;
}

// Asks the class object, not an instance, for what is known about a part type. The lookup goes by
// class name and the result has to be an M_PWindow, which the cast checks before any question is
// put to it.
TEST_F(Parts, MetaclassAnswersFromThePartTypeTable) {
  struct Case {
    const char* className;
    unsigned long icon, page, catalog;
    bool help, frame, nonVisual, internal;
  };
  const Case cases[] = {
      {"KAPESAudio", 1000, 4006, 3, false, false, true, false},
      {"KAPESFrameWindow", 1007, 4001, 2, true, true, false, false},
      {"KAPESSubfileEntryField", 1030, 4000, 0, true, false, false, true},
      {"KAPESJavaBean", 1047, 4000, 3, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    auto* meta = dynamic_cast<M_PWindow*>(findPartClass(env(), nullptr, c.className, 43000));
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getIconID(env(), 0), c.icon);
    EXPECT_EQ(meta->getPageNameMsgNum(env(), 0), c.page);
    EXPECT_EQ(meta->getCatalogInfo(env()), c.catalog);
    EXPECT_EQ(meta->hasHelpText(env()), c.help);
    EXPECT_EQ(meta->isFrameWindowType(env(), 0), c.frame);
    EXPECT_EQ(meta->isNonVisiualType(env()), c.nonVisual);
    EXPECT_EQ(meta->isInternal(env()), c.internal);
  }
  auto* base = dynamic_cast<M_PWindow*>(PWindowNewClass(0, 0));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->getIconID(env(), 0), 33767u);
  EXPECT_EQ(base->getNameID(env(), 0), 34767u);
  EXPECT_EQ(base->getControlNameMsgNum(env()), 37767u);
  // The four start at 1 so that the call must write them: left untouched they would add up to 4,
  // and the sum below has to be 0.
  long l = 1, b = 1, w = 1, h = 1;
  base->getDefaultRect(env(), l, b, w, h);
  EXPECT_EQ(l + b + w + h, 0);

  // A text the module lacks leaves the out text and raises group 15000.
  auto* checkBox = dynamic_cast<M_PWindow*>(KAPESCheckBoxNewClass(0, 0));
  // Starts with a known text, so that a result emptied or overwritten by the failing lookup would
  // be noticed.
  IString out("kept");
  checkBox->getStringResource(env(), out, 15, false, 0);
  EXPECT_EQ(std::string(out), "kept");
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 15000u);
}

// Walks the whole part type table, makes one part per row and compares the control identifier its
// class answers with the row's type. A row whose class cannot be made fails at the null check,
// before the part is asked for its class object.
TEST_F(Parts, EveryPartTypeHasItsClassAndTheGraphSampleNameFindsTheGraph) {
  for (const controlkit::PartType& row : controlkit::kPartTypes) {
    SCOPED_TRACE(std::string(row.className));
    // The temporary string lives until the end of this full expression, so the pointer taken from
    // it is good for the whole call.
    PartPtr<> part(makePart(std::string(row.className).c_str()));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->metaclassObject()->getControlID(env()), row.type);
  }
  // A name with a blank in it is accepted by the lookup and leads to the very same class object as
  // the graph's, not to a class derived from it.
  EXPECT_EQ(findPartClass(env(), nullptr, "KAPES VantrelSimpleGraphSample", 43000), KAPESGraphNewClass(0, 0));
}

// The accessors stand at the slots of their class's method table (from 1),
// where it orders them otherwise than the stream, and the class's other
// methods around them.
TEST_F(Parts, AccessorsTakeTheirMethodSlots) {
  struct Case {
    const char* className;
    const char* method;
    std::size_t slot;
  };
  const Case cases[] = {
      {"PFormatTextWindow", "_get_us_DataType", 1},        {"PFormatTextWindow", "_set_us_DBEditCodeParm", 24},
      {"PFormatTextWindow", "_get_s_EditWord", 25},        {"PFormatTextWindow", "_get_c_DecimalSymbol", 29},
      {"PFormatTextWindow", "_set_s_CurrencySymbol", 34},  {"PFormatTextWindow", "_set_s_OutputCurrencySym", 36},
      {"PFormatEntryWindow", "_get_s_CompareValue", 7},    {"PFormatEntryWindow", "_set_s_ValidationMessage", 20},
      {"PMultTextWindow", "_get_values", 6},               {"PMultTextWindow", "_set_dbvalues", 9},
      {"PMultTextWindow", "_get_c_KeySeparator", 10},      {"PMultTextWindow", "_set_c_Delimiter", 17},
      {"PDBWindow", "_set_s_DBRefField", 2},
      {"KAPESSlider", "_get_l_Min", 5},                    {"KAPESSlider", "_set_l_Max", 8},
      {"KAPESSlider", "setTickText", 11},                  {"KAPESDDEClient", "_get_s_ApplicationName", 1},
      {"KAPESDDEClient", "_set_s_DDEParentItemList", 6},   {"KAPESContainerControl", "_get_ul_HSpacing", 5},
      {"KAPESContainerControl", "_set_ul_Attributes", 14}, {"KAPESContainerControl", "setColumnAttributes", 22},
      {"KAPESSubfile", "_get_ul_SubfileStyles", 11},       {"KAPESSubfile", "getSelection", 13},
      {"KAPESSubfile", "_set_s_LastRecTipText", 25},       {"PWindow", "_get_l_Width", 1},
      {"PWindow", "_set_s_Name", 14},                      {"PWindow", "makeIWindow", 15},
      {"PWindow", "_get_ul_ShortcutKey", 64},              {"PWindow", "getDestructorControlOwner", 66},
      {"PWindow", "_set_ul_TolqaStyles", 152},             {"PWindow", "_set_s_TooltipText", 162},
      {"PWindow", "isTooltipType", 163},                   {"PWindow", "_set_p_GUIDO", 165},
      {"PWindow", "parentFrameResized", 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "::" + c.method);
    // Looks the class up in the class manager by name, without making an instance; the slots are a
    // property of the class record.
    ormel::OrmelClass* cls = ormel::OrmelClassMgrObject()->findClass(c.className);
    ASSERT_NE(cls, nullptr);
    const ormel::MethodToken token = cls->tokenOf(c.method);
    ASSERT_NE(token, nullptr);
    // The method has to be introduced by the named class itself. A token inherited from a base
    // would name the base as its introducer, and its slot would count in the base's table.
    EXPECT_EQ(token->introducer, cls);
    // Tokens count slots from 0 and the table above from 1: PWindow's _get_l_Width stands at 1 in
    // the table and so has slot 0 in its token.
    EXPECT_EQ(token->slot + 1, c.slot);
  }
}

TEST_F(Parts, NewPartGetsItsDefaultsAndNameFromItsIdentifier) {
  PartPtr<> field(newPart("KAPESEntryField", 0x2A));
  // The name is a class prefix followed by the identifier as seven upper-case hex digits: 0x2A
  // becomes 000002A. A frame window with identifier 1 is FRA0000001 by the same rule.
  EXPECT_STREQ(field->_get_s_Name(env()), "ENT000002A");
  EXPECT_EQ(field->_get_ul_TolqaStyles(env()), 0x4000003u);
  // Two colour areas, eight hex digits each and separated by a blank. FF in the leading byte marks
  // an area as default, so both areas of a new entry field use the control's own colours.
  EXPECT_STREQ(field->_get_s_ColorAreas(env()), "FFFFFFFF FFFFFFFF");
  EXPECT_EQ(field->_get_ul_MinorVersion(env()), 0x90000u) << "the format bases' layout";
  // The entry field is reached here through a second base of its class, which needs a dynamic
  // cast; the checks after it read the defaults kept by the format part.
  auto* format = dynamic_cast<PFormatTextWindow*>(field.get());
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->_get_us_DataType(env()), 1);
  EXPECT_EQ(format->maxTextLength(env()), 255u);
  EXPECT_EQ(format->_get_c_EditCode(env()), '1');
  EXPECT_EQ(format->_get_us_DBEdit(env()), 1);
  EXPECT_TRUE(field->isTooltipType(env()));
  // A null text keeps the old one and records the setter's reason.
  field->_set_s_TooltipText(env(), "tip");
  field->_set_s_TooltipText(env(), nullptr);
  EXPECT_STREQ(field->_get_s_TooltipText(env()), "tip");
  EXPECT_EQ(pendingNylException(env())->reason, 47u);
}

TEST_F(Parts, RenamingMovesTheRegistrationAndTheFirstNameRegistersNothing) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  // Made but not attached, so the name given next has no parent to be registered with. Once added
  // to the frame the button belongs to it and is freed with it, which is why no PartPtr holds it.
  PWindow* button = makePart("KAPESPushButton");
  button->_set_s_Name(env(), "First");
  frame->addChildPWindow(env(), button, -1);
  EXPECT_EQ(frame->registeredNames(), std::vector<std::string>{"First"}) << "added by whoever attaches it";
  // For an attached part the new name takes the place of the old one in the parent's registry, so
  // the list stays one entry long instead of growing to two.
  button->_set_s_Name(env(), "Second");
  EXPECT_EQ(frame->registeredNames(), std::vector<std::string>{"Second"});
}

// The tree is frame 1 with canvas 2 and static text 5, the canvas holding button 3 and entry field
// 4. A parent comes before its children and the last child before the first, which gives 5, 2, 4,
// 3; the frame itself is not visited.
TEST_F(Parts, DeepWalkIsPreOrderFromTheLastChild) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* a = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
  newPart("KAPESPushButton", 3, a);
  newPart("KAPESEntryField", 4, a);
  newPart("KAPESStaticText", 5, frame.get());
  std::vector<unsigned long> order;
  // The call with false starts the walk and the calls with true carry it on. The current part is
  // not passed in, so the container itself keeps the place between calls, and two walks over one
  // container would share that place.
  for (PWindow* p = frame->getNextDeepPWindow(env(), false, 0); p; p = frame->getNextDeepPWindow(env(), true, 0))
    order.push_back(p->_get_ul_ID(env()));
  EXPECT_EQ(order, (std::vector<unsigned long>{5, 2, 4, 3}));
  // The button is two levels below the frame, so the answer has to come from going up or down more
  // than one step.
  EXPECT_TRUE(frame->isSelfOrDescendant(env(), a->children()[0], 0));
  int visited = 0;
  // The comma expression counts the visit and then answers 2. The walk begins with the frame
  // itself, which raises the counter to 1, and the answer 2 keeps it from going down to the canvas
  // and the text.
  frame->traversePWindowObjects(
      env(), [](void* n, PWindow*, long) { return ++*static_cast<int*>(n), 2; }, &visited, 0, 0);
  EXPECT_EQ(visited, 1) << "code 2 for the starting part visits no child";
}

// Twenty labels come out for a push button: sixteen for the window part, from the layout number to
// the tooltip, then the text and the three values of its one font record.
TEST_F(Parts, TextFormCarriesTheSixteenLabelsInOrder) {
  PartPtr<> button(newPart("KAPESPushButton", 7));
  P2Stream stream(host);
  stream.initASCII();
  button->externalize_to_stream(stream);
  std::vector<std::string> labels;
  // Cuts a line after its first equals sign. In a line without one, find answers npos and adding 1
  // wraps to 0, so the label is empty and the comparison fails visibly.
  for (const std::string& line : lines(stream.content())) labels.push_back(line.substr(0, line.find('=') + 1));
  const std::vector<std::string> expected = {
      "[MinorVersion]=", "Width=", "Height=", "Left=", "Bottom=", "[Styles]=", "[ID]=", "[TolqaStyles]=",
      "PartName=", "ColorAreas=", "[ShortcutKey]=", "[LinkName]=", "[EventNames]=", "[ActionSubroutineNames]=",
      "[ExtStyles]=", "[TooltipText]=", "Text=", "FontName=", "[FontFlags]=", "FontSize="};
  EXPECT_EQ(labels, expected);
  // The layout number is the first line and is written as eight hex digits. A reader needs it
  // before anything else, as it decides which fields follow.
  EXPECT_EQ(lines(stream.content())[0], "[MinorVersion]=00060000") << "the button's own layout";
}

TEST_F(Parts, TreeRoundTripsThroughBothFormsUnchanged) {
  TestDocument* doc = newDocument();
  // The document has to know the subroutine before a part refers to it: getActionSubroutineIndex
  // answers 1 for this name and would answer -1 for one that is not in the list.
  doc->subroutines = {"Press1"};
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->_set_p_GUIDO(env(), asGUIDO(doc));
  auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
  PWindow* button = newPart("KAPESPushButton", 3, canvas);
  button->_set_s_EventName(env(), "Press");
  button->_set_s_ActionSubroutineName(env(), "Press1");
  newPart<KAPESAudio>("KAPESAudio", 4, canvas)->_set_s_FileName(env(), "ding.wav");
  // One frame is written twice, once in each form, and each stream is read into a new frame. The
  // text form needs initASCII on the writing and the reading stream alike, which streamOf takes
  // care of.
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    std::unique_ptr<P1Stream> out = streamOf(host, text);
    frame->externalize_to_stream(*out);
    std::unique_ptr<P1Stream> in = streamOf(host, text);
    // Kept in a local string, so that the bytes handed to set_buffer stay where they are until the
    // reading is over.
    const std::string content = out->content();
    in->set_buffer(content.data(), static_cast<long>(content.size()));
    PartPtr<PContainerWindow> copy(makePart<PContainerWindow>("KAPESFrameWindow"));
    copy->ormelpActivatedBeforeRead(nullptr);
    // The document is set before the reading, because the event links found in the stream are
    // reported to it while the parts are read. Set afterwards, the links counted at the end would
    // be missing.
    copy->_set_p_GUIDO(env(), asGUIDO(doc));
    copy->internalize_from_stream(*in);
    EXPECT_FALSE(host.exceptionPending());
    std::vector<std::string> before, after;
    for (PWindow* p = frame->getNextDeepPWindow(env(), false, 0); p; p = frame->getNextDeepPWindow(env(), true, 0))
      before.push_back(dumpOf(p));
    for (PWindow* p = copy->getNextDeepPWindow(env(), false, 0); p; p = copy->getNextDeepPWindow(env(), true, 0))
      after.push_back(dumpOf(p));
    // The deep walk leaves out the part it starts from, so the two frames are compared on their
    // own and the parts below them as two lists.
    EXPECT_EQ(dumpOf(frame.get()), dumpOf(copy.get()));
    EXPECT_EQ(before, after);
    // Compares the button's attribute line with that of the first part on the copied canvas. If
    // the canvas came back without a child, an empty string takes its place and the check fails
    // instead of reading past an empty list.
    EXPECT_EQ(std::string(button->getAttributesAsString(env())),
              std::string(copy->getNthChildPWindow(env(), 0)->getNextDeepPWindow(env(), false, 0)
                              ? static_cast<PContainerWindow*>(copy->children()[0])->children()[0]->getAttributesAsString(env())
                              : IString()));
  }
  // There were two reads, one per form, and each added the link for the button. Setting the event
  // and the subroutine on the first button added none, or the list would be longer.
  EXPECT_EQ(doc->links, (std::vector<std::string>{"Press=Press1", "Press=Press1"})) << "one link a read";
  ormel::ormelFree(doc, env());
}

// A container's columns follow its count, each under its own keyword
// table, and read back whole in both forms.
TEST_F(Parts, ContainerColumnsKeepTheirFieldsInTheStream) {
  PartPtr<KAPESContainerControl> container(newPart<KAPESContainerControl>("KAPESContainerControl", 5));
  // The arguments are type, text, width, heading style, data style and place, where -1 appends.
  // The expected text lines further down show which value lands under which keyword.
  container->makeNewColumn(env(), 3, "Name", 90, 1, 2, -1, false);
  container->makeNewColumn(env(), 4, "pin.ico", 30, 0, 6, -1, false);
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    std::unique_ptr<P1Stream> out = streamOf(host, text);
    container->externalize_to_stream(*out);
    const std::string content = out->content();
    if (text) {
      const std::vector<std::string> all = lines(content);
      const auto count = std::find(all.begin(), all.end(), "[Count]=2");
      // Stops the test when the count line is missing; stepping past the end iterator in the next
      // check would be undefined.
      ASSERT_NE(count, all.end());
      // Takes everything from the count line to the end, so the ten lines have to be the last of
      // the stream: five for each column, in the order of the columns, with nothing after them.
      EXPECT_EQ(std::vector<std::string>(count + 1, all.end()),
                (std::vector<std::string>{"[ColumnType]=3", "[ColumnWidth]=90", "[HeadingStyle]=1", "[DataStyle]=2",
                                          "[TextOrFileName]=Name", "[ColumnType]=4", "[ColumnWidth]=30",
                                          "[HeadingStyle]=0", "[DataStyle]=6", "[TextOrFileName]=pin.ico"}));
    }
    std::unique_ptr<P1Stream> in = streamOf(host, text);
    in->set_buffer(content.data(), static_cast<long>(content.size()));
    PartPtr<KAPESContainerControl> copy(makePart<KAPESContainerControl>("KAPESContainerControl"));
    copy->ormelpActivatedBeforeRead(nullptr);
    copy->internalize_from_stream(*in);
    EXPECT_FALSE(host.exceptionPending());
    EXPECT_EQ(dumpOf(copy.get()), dumpOf(container.get()));
  }
}

// An entry field of the layouts before the output currency symbol
// (0x80000), the validation message (0x60000) and the designer's drag and
// drop flags (0x50000, a flag word after the field name) keeps the
// defaults of what its stream lacks and reads to the stream's end.
TEST_F(Parts, EntryFieldsOfOlderLayoutsKeepTheDefaultsOfWhatTheyLack) {
  struct Case {
    // `version` is the layout number written first, `message` tells whether the stream holds a
    // validation message, and `flagWord` whether a word of flags follows the field name. The three
    // rows pair them the way the layouts do.
    unsigned long version;
    bool message;
    bool flagWord;
  };
  for (const Case& c : {Case{0x80000, true, false}, Case{0x60000, false, false}, Case{0x50000, false, true}}) {
    SCOPED_TRACE(c.version);
    PartPtr<PFormatEntryWindow> old(newPart<PFormatEntryWindow>("KAPESEntryField", 2));
    old->_set_ul_MinorVersion(env(), c.version);
    // Clears the two drag and drop bits before the window part is written, so that when both are
    // set after the reading they can only have come from the separate flag word.
    old->_set_ul_TolqaStyles(env(), old->_get_ul_TolqaStyles(env()) & ~0xC00ul);
    P1Stream out(host);
    // The qualified call bypasses the virtual one and writes just the window and text fields,
    // under the older layout number set above. The database, format and check fields are then
    // added by hand in the older order.
    old->PTextWindow::externalize_to_stream(out);
    out.write_string("CUSTNO");
    // The low two bits of this word stand for drag and drop. With 3 both are on, which the part
    // keeps as 0xC00 in its styles; in the two other layouts the word is left out and the bits
    // stay 0.
    if (c.flagWord) out.write_unsigned_long(0x3);
    // Seven numbers of the format, of which the second, 7, is checked below as the data length.
    // They differ from the defaults where it matters, so a reading that is shifted by one field
    // would show.
    for (unsigned short v : {2, 7, 1, 3, 5, 0, 1}) out.write_unsigned_short(v);
    out.write_char('J');
    out.write_unsigned_short(3);
    out.write_unsigned_short(2);
    out.write_char('K');
    out.write_unsigned_short(1);
    // Three texts: the currency symbol, then the two edit words. The words differ by one blank, so
    // mixing up the display word and the database word is noticed.
    for (const char* t : {"EUR", "0 .", "0  ."}) out.write_string(t);
    out.write_char(',');
    out.write_char('.');
    for (unsigned short v : {1, 4, 3}) out.write_unsigned_short(v);
    // Three pairs of check texts. The last one, 98, is expected as the database's upper range, so
    // the checks cover the end of the list as well as its start.
    for (const char* t : {"10", "11", "1", "2", "99", "98"}) out.write_string(t);
    if (c.message) out.write_string("Out of range");
    const std::string content = out.content();
    // readBinary makes a new entry field and reads it from the bytes alone, so nothing of the part
    // that produced the stream can leak into the result.
    PartPtr<PFormatEntryWindow> back = readBinary<PFormatEntryWindow>(host, "KAPESEntryField", content);
    EXPECT_FALSE(host.exceptionPending());
    EXPECT_STREQ(back->_get_s_DBRefField(env()), "CUSTNO");
    EXPECT_EQ(back->_get_ul_TolqaStyles(env()) & 0xC00, c.flagWord ? 0xC00u : 0u);
    EXPECT_EQ(back->_get_us_DataLength(env()), 7);
    EXPECT_EQ(back->_get_c_DBEditCode(env()), 'K');
    EXPECT_STREQ(back->_get_s_CurrencySymbol(env()), "EUR");
    EXPECT_STREQ(back->_get_s_DBEditWord(env()), "0  .");
    EXPECT_EQ(back->_get_c_ThousandSeparator(env()), '.');
    // None of the three layouts stores an output currency symbol, so this is the default. Were the
    // next stored field taken for it, the separators and the check texts after it would all be out
    // of place.
    EXPECT_STREQ(back->_get_s_OutputCurrencySym(env()), "");
    EXPECT_EQ(back->_get_us_CompareOp(env()), 4);
    EXPECT_STREQ(back->_get_s_DBRangeMax(env()), "98");
    EXPECT_STREQ(back->_get_s_ValidationMessage(env()), c.message ? "Out of range" : "");
    // Whatever number the stream carried, the part reports the current layout after the reading,
    // and its next stream will hold the fields that were missing.
    EXPECT_EQ(back->_get_ul_MinorVersion(env()), kFormatMinorVersion);
  }
}

// An older stream of a part, written value by value as the older layout has them.
std::string oldStream(StreamHost& host, unsigned long version, bool withExtra, bool container, bool buttonFlag,
                      bool graphic = false, bool image = false) {
  // The switches choose the optional fields: `withExtra` one more number in the window part,
  // `container` an empty child count, `graphic` a file name, `image` an option word and
  // `buttonFlag` a closing boolean. They are written in exactly that order after the text part,
  // where a class's own fields belong.
  P1Stream s(host);
  s.write_unsigned_long_hex(version);
  for (long v : {60, 20, 5, 6}) s.write_long(v);
  s.write_unsigned_long_hex(0x80000000);
  s.write_unsigned_long(12);
  s.write_boolean(true);   // enabled
  s.write_boolean(false);  // visible
  s.write_string("Old1");
  // Each colour is a plain value here, and two booleans after the pair tell whether it is default.
  // The current form has no such booleans: a default colour carries FF in its leading byte
  // instead, so 00445566 turns into FF445566.
  s.write_unsigned_long_hex(0x00112233);  // first colour
  s.write_unsigned_long_hex(0x00445566);  // second colour
  s.write_boolean(false);
  s.write_boolean(true);  // the second colour is default
  s.write_unsigned_long(0);
  s.write_boolean(true);  // links allowed
  s.write_string("Other1");
  s.write_unsigned_short(0);
  s.write_boolean(true);   // client area
  s.write_boolean(false);  // frame extension
  // Stands between the frame extension switch and the texts. The rows with layout 0x20000 ask for
  // it and the others do not, so a reader that ignored the layout number would take these bytes
  // for the start of a string.
  if (withExtra) s.write_unsigned_long(77);
  s.write_string("");
  s.write_string("");
  s.write_unsigned_long_hex(0);
  // the text part: text and one font record of the older layout
  s.write_string("Old text");
  // One font record of face, flags and size is written whatever the class is. A part without a
  // font area still has to step over it, or its own fields would be read from the wrong place.
  s.write_string("Courier");
  s.write_unsigned_long_hex(0x1);
  s.write_unsigned_long(10);
  if (container) s.write_long(0);  // no children
  if (graphic) s.write_string("old.bmp");
  if (image) s.write_unsigned_long_hex(5);  // the image's options
  if (buttonFlag) s.write_boolean(true);  // the button's flag of the older layout
  return s.content();
}

TEST_F(Parts, OlderStreamsAreUpgraded) {
  struct Case {
    unsigned long version;
    bool extra;
    const char* className;
    const char* colours;
    unsigned long classFlag;  // the bit a button's older boolean sets
    unsigned long minor;      // the layout the part then reports
  };
  // The colour column shows how the two stored colours are dealt out. For the check box the second
  // one comes first, marked default, then the first one, and the closing blank leaves a third area
  // empty. The group box takes the first colour alone, the image the second, and the graphic
  // button has no areas to fill.
  const Case cases[] = {
      {0x30000, false, "KAPESCheckBox", "FF445566 00112233 ", 0x2000, 0x60000},
      {0x30000, false, "KAPESGraphicPushButton", "", 0x800000, 0x60000},
      {0x20001, false, "KAPESPushButton", "FF445566 00112233 ", 0x800000, 0x60000},
      {0x20000, true, "KAPESGroupBox", "00112233 ", 0, 0x50000},
      {0x20000, true, "KAPESImage", "FF445566  ", 0, 0x50000},
      {0x30000, false, "KAPESSubfile", "FF445566 00112233 FFFFFFFF FFFFFFFF", 0, 0x70000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    P1Stream in(host);
    // The class name decides the optional fields: the subfile gets a child count, the image and
    // the graphic button a file name, and the image its options too. A row with a class flag gets
    // the button's boolean, which is true in the stream.
    const std::string content =
        oldStream(host, c.version, c.extra, std::string(c.className) == "KAPESSubfile", c.classFlag != 0,
                  std::string(c.className).find("Graphic") != std::string::npos ||
                      std::string(c.className) == "KAPESImage",
                  std::string(c.className) == "KAPESImage");
    // Bytes that follow the common older stream; they stay empty except for the subfile, which
    // stores a selection and four switches after its child count.
    std::string tail;
    if (std::string(c.className) == "KAPESSubfile") {
      // The subfile's older layout: selection 2 and its four switches on.
      P1Stream older(host);
      older.write_unsigned_short(2);
      for (int i = 0; i < 4; ++i) older.write_boolean(true);
      tail = older.content();
    }
    in.set_buffer((content + tail).data(), static_cast<long>(content.size() + tail.size()));
    PartPtr<PTextWindow> part(makePart<PTextWindow>(c.className));
    part->ormelpActivatedBeforeRead(nullptr);
    part->internalize_from_stream(in);
    const NylExceptionRecord* failure = pendingNylException(env());
    // The message reads through `failure`, which is possible because gtest evaluates it just when
    // the comparison fails, and then there is a record.
    EXPECT_EQ(failure, nullptr) << failure->classCode << " " << failure->reason;
    // Of the stored switches, enabled, links allowed and client area were true and become bits;
    // visible and frame extension were false and must leave theirs clear. The bit of the class
    // comes from the button's boolean.
    EXPECT_EQ(part->_get_ul_TolqaStyles(env()),
              0x4000000u | kFlagEnabled | kFlagLinksAllowed | kFlagClientArea | c.classFlag);
    EXPECT_STREQ(part->_get_s_ColorAreas(env()), c.colours);
    EXPECT_STREQ(part->_get_s_TooltipText(env()), "");
    // This is the text written right after the switch that allows links, so it also shows that the
    // colours and switches before it took the right number of bytes.
    EXPECT_STREQ(part->_get_s_OPName(env()), "Other1");
    EXPECT_STREQ(part->_get_s_Text(env()), "Old text");
    // Some of these classes have no font area, and their font list may not be indexed. For the
    // others the one stored record has to arrive in the first area.
    if (part->fontAreas(env()) > 0) {
      EXPECT_EQ(part->fonts(env())[0].faceName, "Courier");
    }
    // The layout number is the class's own current one, which differs between the rows: 0x60000
    // for the buttons, 0x50000 for the group box and the image, and 0x70000 for the subfile.
    EXPECT_EQ(part->_get_ul_MinorVersion(env()), c.minor) << "read again in the current layout";
    if (auto* graphic = dynamic_cast<PGraphicWindow*>(part.get())) {
      EXPECT_STREQ(graphic->_get_s_FileName(env()), "old.bmp");
    }
    if (auto* image = dynamic_cast<KAPESImage*>(part.get())) {
      EXPECT_EQ(image->_get_ul_Flags(env()), 5u);
    }
    if (auto* subfile = dynamic_cast<KAPESSubfile*>(part.get())) {
      EXPECT_EQ(subfile->_get_ul_SubfileStyles(env()), 0x3F07Cu) << "extended selection, switches, every button";
      EXPECT_STREQ(subfile->_get_s_LastRecTipText(env()), "");
    }
  }
}

TEST_F(Parts, DefinitionTextKeepsDefaultsForDAndNeverTouchesIdEventsOrTooltip) {
  PartPtr<PTextWindow> field(newPart<PTextWindow>("KAPESEntryField", 9));
  field->_set_s_TooltipText(env(), "tip");
  // Blanks separate the tokens, so a blank inside a text is given as the character 1F. The literal
  // is split after it because a hex escape takes in all hex digits that follow: the F of "Field"
  // would become part of the number.
  TokenReader reader(
      "V 120 D V 5 V 6 V 80000000 D V 0 V 1 V My\x1F" "Field V 0 V 00FF0000 D D V 0 V 1 D "
      "V Hello\x1F" "there D D D "
      // the database reference, its drag and drop word, the format and the entry check
      "V CUSTNO V 3 D D D D D D D D D D D D D D D D D D D D D D D D D D");
  field->initializeAttributesFromFile(env(), reader);
  // Counts items that began with neither D nor V. Reading past the end gives an empty token, which
  // is counted as well, so 0 also means that the text was long enough for the part.
  EXPECT_EQ(reader.badTokens, 0u);
  EXPECT_EQ(field->_get_l_Width(env()), 120);
  EXPECT_EQ(field->_get_l_Left(env()), 5);
  EXPECT_STREQ(field->_get_s_Name(env()), "My Field");
  // The definition turned enabled off and visible on. Links are allowed although the part was
  // given no plain value to copy, so the bit is checked together with the two others under one
  // mask.
  EXPECT_EQ(field->_get_ul_TolqaStyles(env()) & (kFlagEnabled | kFlagVisible | kFlagLinksAllowed),
            kFlagVisible | kFlagLinksAllowed);
  EXPECT_STREQ(field->_get_s_ColorAreas(env()), "FFFFFFFF 00FF0000 ");
  EXPECT_STREQ(field->_get_s_Text(env()), "Hello there");
  EXPECT_EQ(field->_get_ul_ID(env()), 9u);
  EXPECT_STREQ(field->_get_s_TooltipText(env()), "tip");
  auto* db = dynamic_cast<PDBWindow*>(field.get());
  EXPECT_STREQ(db->_get_s_DBRefField(env()), "CUSTNO");
  // The word 3 after the database reference holds both flags, which end up as two bits of the
  // part's styles, as they do for the separate word of an older stream.
  EXPECT_EQ(field->_get_ul_TolqaStyles(env()) & (kFlagDragEnabled | kFlagDropEnabled),
            kFlagDragEnabled | kFlagDropEnabled);
}

// A "D" for the text leaves it empty: the class's control name, which the
// defaults gave the new part, is no text of the definition.
TEST_F(Parts, DefinitionTextWithDefaultTextLeavesTheTextEmpty) {
  for (const char* cls : {"KAPESPushButton", "KAPESCheckBox", "KAPESStaticText"}) {
    SCOPED_TRACE(cls);
    PartPtr<PTextWindow> part(newPart<PTextWindow>(cls, 9));
    // The test means something only when the new part has a text to lose, so this is checked
    // before the definition is read.
    ASSERT_STRNE(part->_get_s_Text(env()), "");
    std::string defaults;
    // The reader hands out one token per item asked for, so the number need not match what a class
    // takes; what is left over is not looked at.
    for (int i = 0; i < 60; ++i) defaults += "D ";
    TokenReader reader(defaults.c_str());
    part->initializeAttributesFromFile(env(), reader);
    EXPECT_STREQ(part->_get_s_Text(env()), "");
  }
}

// The format's and the input check's fields of a definition each reach their
// own attribute, in the definition's order (which is not the stream's).
TEST_F(Parts, DefinitionTextFieldsOfTheFormatAndTheCheckTakeTheirOwnAttributes) {
  PartPtr<PFormatEntryWindow> field(newPart<PFormatEntryWindow>("KAPESEntryField", 9));
  // The values differ from each other throughout, so two fields that changed places would be
  // found. The numbers after "D V 40 D V 7" are read as hex: 20 and 10 become 0x20 and 0x10 in the
  // styles, while 40 and 7 are decimal.
  TokenReader reader(
      "D V 40 D V 7 V 20 V 10 D D D D D D D D D D D D D D V CUSTNO D "
      "V 2 V 30 V 4 V 5 V 31 V 6 V 7 V J V 8 V EW V 9 V K V 10 V DW V $ V , V . "
      "V 11 V 12 V 13 V CV V DCV V MIN V DMIN V MAX V DMAX");
  field->initializeAttributesFromFile(env(), reader);
  EXPECT_EQ(reader.badTokens, 0u);
  Environment* ev = env();
  EXPECT_EQ(field->_get_l_Height(ev), 40);
  EXPECT_EQ(field->_get_l_Bottom(ev), 7);
  EXPECT_EQ(field->_get_ul_Styles(ev), 0x20u);
  EXPECT_EQ(field->_get_ul_ExtStyles(ev), 0x10u);
  // Gathers the thirteen numbers in the order in which the definition gives them, with the texts
  // and characters between them left out, so that one list of expected values can stand beside
  // them.
  const unsigned short numbers[] = {field->_get_us_DataType(ev),     field->_get_us_DataLength(ev),
                                    field->_get_us_DecimalPlaces(ev), field->_get_us_DBDataType(ev),
                                    field->_get_us_DBDataLength(ev), field->_get_us_DBDecimalPlaces(ev),
                                    field->_get_us_Edit(ev),         field->_get_us_EditCodeParm(ev),
                                    field->_get_us_DBEdit(ev),       field->_get_us_DBEditCodeParm(ev),
                                    field->_get_us_ValidityCheck(ev), field->_get_us_CompareOp(ev),
                                    field->_get_us_DBCompareOp(ev)};
  const unsigned short expected[] = {2, 30, 4, 5, 31, 6, 7, 8, 9, 10, 11, 12, 13};
  // The index goes into the message, since the two lists have no names: a failure at 3, for
  // example, means the database data type.
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(numbers[i], expected[i]) << i;
  EXPECT_EQ(field->_get_c_EditCode(ev), 'J');
  EXPECT_EQ(field->_get_c_DBEditCode(ev), 'K');
  EXPECT_EQ(field->_get_c_DecimalSymbol(ev), ',');
  EXPECT_EQ(field->_get_c_ThousandSeparator(ev), '.');
  EXPECT_STREQ(field->_get_s_EditWord(ev), "EW");
  EXPECT_STREQ(field->_get_s_DBEditWord(ev), "DW");
  EXPECT_STREQ(field->_get_s_CurrencySymbol(ev), "$");
  // No token of the definition supplies this symbol, so it stays empty although the currency
  // symbol next to it was given.
  EXPECT_STREQ(field->_get_s_OutputCurrencySym(ev), "");
  EXPECT_STREQ(field->_get_s_CompareValue(ev), "CV");
  EXPECT_STREQ(field->_get_s_DBRangeMax(ev), "DMAX");
}

// Changing a part's text marks its document changed; its first text and the
// same text again do not. The part's monitor hears of every text set.
TEST_F(Parts, AChangedTextMarksTheDocumentAndTellsTheMonitor) {
  // Adds to the recording monitor a log of text changes, one "old>new " per call. A first text
  // shows up with nothing before the sign.
  struct TextMonitor : RecordingMonitor {
    std::string told;
    void textChanged(const IString& oldText, const IString& newText) override {
      told += std::string(oldText) + ">" + std::string(newText) + " ";
    }
  } monitor;
  TestDocument* doc = newDocument();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->_set_p_GUIDO(env(), asGUIDO(doc));
  auto* button = makePart<PTextWindow>("KAPESPushButton");
  button->_set_ul_ID(env(), 2);
  // The fifth argument is false where newPart passes true, so the part gets no defaults and its
  // text is still empty. With the defaults the button would start with a text, and "OK" would
  // already count as a change.
  button->makeIWindow(env(), frame.get(), nullptr, false, false, true);
  // Adding the button has marked the document by now, so the later checks compare with this value
  // and not with 0.
  const int before = doc->dirty;
  button->set_pIWindowMonitor(env(), &monitor);
  button->_set_s_Text(env(), "OK");
  EXPECT_EQ(doc->dirty, before) << "a first text";
  button->_set_s_Text(env(), "OK");
  EXPECT_EQ(doc->dirty, before) << "the same text";
  button->_set_s_Text(env(), "Cancel");
  EXPECT_EQ(doc->dirty, before + 1);
  // Three calls give three entries, the repeated "OK" included: the monitor hears of a text that
  // is set again, while the document is marked for a real change only.
  EXPECT_EQ(monitor.told, ">OK OK>OK OK>Cancel ");
  // Taken off again before the frame and its button are freed at the end of the test, so that
  // their going is not reported to a local object.
  button->set_pIWindowMonitor(env(), nullptr);
}

// The change bits of a font record: 1 the record changed (its face name
// alone too), 2 the area has just become default.
TEST_F(Parts, FontRecordChangesAnswerChangedAndBecameDefault) {
  PartPtr<PTextWindow> button(newPart<PTextWindow>("KAPESPushButton", 9));
  // The arguments are face, flags, size and area. The new button's area is still default, and
  // giving it a font answers the changed bit alone, as an area that stops being default has no bit
  // of its own.
  EXPECT_EQ(button->setFontInfoFromData(env(), "Arial", 0x1, 10, 0), kFontChanged);
  EXPECT_EQ(button->setFontInfoFromData(env(), "Serif", 0x1, 10, 0), kFontChanged) << "the face name alone";
  // The same record again answers 0, which lets a caller skip work on the live control when
  // nothing is different.
  EXPECT_EQ(button->setFontInfoFromData(env(), "Serif", 0x1, 10, 0), 0u);
  // Going back to default answers both bits, 1 for the change and 2 for having become default,
  // which makes 3.
  EXPECT_EQ(button->setFontInfoFromData(env(), "", kFontDefault, 0, 0), kFontChanged | kFontBecameDefault);

  // A record never named (a part before its defaults): its first name is no
  // change of the name, the next one is.
  PartPtr<PTextWindow> fresh(makePart<PTextWindow>("KAPESPushButton"));
  EXPECT_FALSE(fresh->setFontName(env(), "Serif", 0));
  EXPECT_TRUE(fresh->setFontName(env(), "Sans", 0));
  PartPtr<PTextWindow> other(makePart<PTextWindow>("KAPESPushButton"));
  // The flags and the size are 0, as in a fresh record, and the first name does not count as a
  // change. Together that answers 0 even though the face name has been stored.
  EXPECT_EQ(other->setFontInfoFromData(env(), "Serif", 0, 0, 0), 0u);
}

// An area's font as a class-library font: the record's face, size and each
// style and option flag; a default area gives the builder's default font
// and false; a null font is refused with reason 9.
TEST_F(Parts, QueryIFontGivesTheRecordsFontWithEveryStyle) {
  PartPtr<PTextWindow> button(newPart<PTextWindow>("KAPESPushButton", 9));
  // Filled with a face and a size that are not the defaults, so that the two checks on the default
  // font prove that the call wrote them.
  IFont font(IString("Courier"), 33);
  EXPECT_FALSE(button->queryIFont(env(), &font, 0));
  EXPECT_EQ(font.name().str(), OmnuiControls::defaultFontName());
  EXPECT_EQ(font.pointSize(), OmnuiControls::defaultFontSize());
  // False here says that the area is default, which is an ordinary answer. The null font at the
  // end also answers false but leaves a record, and that is how a caller tells the two apart.
  EXPECT_EQ(pendingNylException(env()), nullptr);

  struct Case {
    unsigned long flags;
    bool bold, italic, underline, strikeout, overscore, antialiased, bitmap;
  };
  // The rows show what the three flags without a telling name do: kFontOther1 is overscore,
  // kFontOther2 switches antialiasing off, and kFontOther3 asks for a bitmap font. Antialiasing is
  // on without a flag, so its bit works the other way round.
  const Case cases[] = {
      {0, false, false, false, false, false, true, false},
      {kFontBold | kFontItalic, true, true, false, false, false, true, false},
      {kFontUnderline | kFontStrikeOut, false, false, true, true, false, true, false},
      {kFontOther1, false, false, false, false, true, true, false},
      {kFontOther2, false, false, false, false, false, false, false},
      {kFontOther3, false, false, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    button->setFontInfoFromData(env(), "Serif", c.flags, 14, 0);
    IFont got;
    ASSERT_TRUE(button->queryIFont(env(), &got, 0));
    EXPECT_EQ(got.name().str(), "Serif");
    EXPECT_EQ(got.pointSize(), 14u);
    EXPECT_EQ(got.isBold(), c.bold);
    EXPECT_EQ(got.isItalic(), c.italic);
    EXPECT_EQ(got.isUnderscore(), c.underline);
    EXPECT_EQ(got.isStrikeout(), c.strikeout);
    EXPECT_EQ(got.isOverscore(), c.overscore);
    EXPECT_EQ(got.isAntialiased(), c.antialiased);
    EXPECT_EQ(got.prefersBitmap(), c.bitmap);
    // Read back into the record, the font gives the same flags.
    button->setFontInfoFromIFont(env(), got, false, 0);
    // Closes the circle from flags to font and back. For kFontOther2 this needs the missing
    // antialiasing to be turned into a set bit again.
    EXPECT_EQ(button->fonts(env())[0].flags, c.flags);
  }

  // A null font is refused with a record in group 8000; the area holds a real font at this point,
  // so the refusal is about the argument and not about the area.
  EXPECT_FALSE(button->queryIFont(env(), nullptr, 0));
  const NylExceptionRecord* failure = pendingNylException(env());
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->classCode, 8000u);
  EXPECT_EQ(failure->reason, 9u);
}

// The line of the model's source file (under gui/partmodel) that first
// holds `text`, from 1; 0 when none does.
int sourceLineOf(const std::string& file, const std::string& text) {
  // Reads the source file from the directory the build passes in, so the expected numbers follow
  // the source when lines are added above an accessor. The search takes the first hit, which is
  // why callers pass a text that is specific enough.
  std::istringstream lines(plat::readFileBytes(std::string(PARTMODEL_SOURCE_DIR) + "/" + file));
  std::string line;
  // Counts from 1 as a compiler does for __LINE__; the number returned is that of the line just
  // read.
  for (int number = 1; std::getline(lines, line); ++number)
    if (line.find(text) != std::string::npos) return number;
  return 0;
}

// The database and format bases' accessors write their trace lines, each
// with its own binding module and the line its accessors are made at, and
// the entry check's texts are reached by name through the class record.
std::string tracedLines;
TEST_F(Parts, FormatBaseAccessorsTraceWithTheirBindingModules) {
  PartPtr<PFormatEntryWindow> field(newPart<PFormatEntryWindow>("KAPESEntryField", 9));
  // The sink captures nothing and so writes to the string at namespace level. The old sink is kept
  // and put back afterwards, since sink and trace level are global and would otherwise reach into
  // the tests that follow.
  ormel::TraceSink old = ormel::ormelSetTraceSink([](const char* text) { tracedLines += text; });
  tracedLines.clear();
  // Tracing is on for just the four accessor calls. Making the part happens before, so its own
  // calls add nothing to the text compared below.
  ormel::Ormel_TraceLevel = 1;
  field->_get_s_DBRefField(env());
  field->_set_us_DataLength(env(), 12);
  field->_get_c_EditCode(env());
  field->_set_s_RangeMin(env(), "5");
  ormel::Ormel_TraceLevel = 0;
  ormel::ormelSetTraceSink(old);
  // Gives the source line of the macro that makes the accessors of a class. The comma after the
  // class name keeps a longer name with the same start from matching, and the check for more than
  // 1 catches a text that was not found, which answers 0.
  const auto made = [](const char* cls) {
    const int line = sourceLineOf("parts/formatwindows.cpp", std::string("PARTMODEL_SCHEMA_DEFINE_ACCESSORS(") + cls + ",");
    EXPECT_GT(line, 1) << cls;
    return std::to_string(line);
  };
  // One trace line holds the binding module, the source line, and class and method after a tab,
  // with a blank before the line end. The accessors of one class share the line of their macro, so
  // the two calls on PFormatTextWindow show the same number.
  EXPECT_EQ(tracedLines,
            "\"control\\common\\pdbwin\": " + made("PDBWindow") + ":\tIn PDBWindow:_get_s_DBRefField \n"
            "\"control\\common\\pftxtwin\": " + made("PFormatTextWindow") + ":\tIn PFormatTextWindow:_set_us_DataLength \n"
            "\"control\\common\\pftxtwin\": " + made("PFormatTextWindow") + ":\tIn PFormatTextWindow:_get_c_EditCode \n"
            "\"control\\common\\pfentwin\": " + made("PFormatEntryWindow") + ":\tIn PFormatEntryWindow:_set_s_RangeMin \n");
  // A part's own accessor: the line it traces from.
  PartPtr<> button(makePart("KAPESPushButton"));
  tracedLines.clear();
  ormel::ormelSetTraceSink([](const char* text) { tracedLines += text; });
  ormel::Ormel_TraceLevel = 1;
  button->_get_s_Name(env());
  ormel::Ormel_TraceLevel = 0;
  ormel::ormelSetTraceSink(old);
  // Looks for the end of the trace line only, so the module in front of it is not compared. The
  // number is that of the traceAccessor call itself, as this accessor is written out by hand and
  // not made by the macro.
  EXPECT_NE(tracedLines.find(": " + std::to_string(sourceLineOf("parts/pwindow.cpp", "traceAccessor(\"_get_s_Name\")")) +
                             ":\tIn PWindow:_get_s_Name \n"),
            std::string::npos)
      << tracedLines;
  // The two scroll bars, one class, trace under their own modules and names.
  const std::string barLine =
      std::to_string(sourceLineOf("parts/valueparts.cpp", "PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESScrollBar,"));
  // Both bars are made as KAPESScrollBar, and the number is the same for both because their
  // accessors come from one macro. Module and class name in the trace line have to come from the
  // class the part was made by.
  for (const auto& [cls, module] : {std::pair{"KAPESVScrollBar", "svscrbar"}, std::pair{"KAPESHScrollBar", "shscrbar"}}) {
    PartPtr<KAPESScrollBar> bar(makePart<KAPESScrollBar>(cls));
    tracedLines.clear();
    ormel::ormelSetTraceSink([](const char* text) { tracedLines += text; });
    ormel::Ormel_TraceLevel = 1;
    bar->_get_ul_Range(env());
    ormel::Ormel_TraceLevel = 0;
    ormel::ormelSetTraceSink(old);
    EXPECT_EQ(tracedLines, "\"control\\common\\" + std::string(module) + "\": " + barLine + ":\tIn " + cls +
                               ":_get_ul_Range \n");
  }
  // The database interface and the bean trace the accessors they share with
  // the timer and the embedded control under their own modules and names.
  const struct {
    const char* cls;
    const char* module;
    const char* shared;  // the class the accessors are made for
    const char* method;
  } sharers[] = {{"KAPESTimer", "stimer", "KAPESIntervalPart", "_get_ul_Interval"},
                 {"KAPESODBCInterface", "sodbc", "KAPESIntervalPart", "_get_ul_Interval"},
                 {"KAPESOCX", "socx", "KAPESEmbeddedPart", "_get_b_Init"},
                 {"KAPESJavaBean", "sjbean", "KAPESEmbeddedPart", "_get_b_Init"}};
  // The names in the row give the expected text, and the casts choose the call. The whole trace is
  // compared, so it also proves that just one of the two accessors ran for a part.
  for (const auto& c : sharers) {
    PartPtr<> part(makePart(c.cls));
    tracedLines.clear();
    ormel::ormelSetTraceSink([](const char* text) { tracedLines += text; });
    ormel::Ormel_TraceLevel = 1;
    if (auto* interval = dynamic_cast<KAPESIntervalPart*>(part.get())) interval->_get_ul_Interval(env());
    if (auto* embedded = dynamic_cast<KAPESEmbeddedPart*>(part.get())) embedded->_get_b_Init(env());
    ormel::Ormel_TraceLevel = 0;
    ormel::ormelSetTraceSink(old);
    const std::string line = std::to_string(
        sourceLineOf("parts/nonvisualparts.cpp", std::string("PARTMODEL_SCHEMA_DEFINE_ACCESSORS(") + c.shared + ","));
    EXPECT_EQ(tracedLines, "\"control\\common\\" + std::string(c.module) + "\": " + line + ":\tIn " + c.cls + ":" +
                               c.method + " \n");
  }
  // Set further up by the direct accessor and read here through the class record, which shows that
  // both ways lead to the same attribute.
  ormel::Method get = ormel::ormelResolveByName(field.get(), "_get_s_RangeMin");
  ASSERT_NE(get, nullptr);
  EXPECT_STREQ(ormel::ormelCall<const char*>(get, field.get(), env()), "5");
}

// A container's children read and set as one list through the class
// record: the parts are shared, the set list is the new order, and both
// accessors write their trace lines.
TEST_F(Parts, AContainersChildrenAreReadAndSetAsOneList) {
  // The two parts are children of the frame throughout, so neither the list read nor the list set
  // takes over their ownership.
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  PWindow* first = newPart("KAPESPushButton", 2, frame.get());
  PWindow* second = newPart("KAPESCheckBox", 3, frame.get());
  const ormel::Method get = ormel::ormelResolveByName(frame.get(), "_get_controls");
  const ormel::Method set = ormel::ormelResolveByName(frame.get(), "_set_controls");
  ASSERT_NE(get, nullptr);
  ASSERT_NE(set, nullptr);
  const ormel::TraceSink old = ormel::ormelSetTraceSink([](const char* text) { tracedLines += text; });
  tracedLines.clear();
  ormel::Ormel_TraceLevel = 1;
  std::vector<PWindow*> controls = ormel::ormelCall<std::vector<PWindow*>>(get, frame.get(), env());
  EXPECT_EQ(controls, (std::vector<PWindow*>{first, second}));
  // The new list holds the same two parts in reverse. The argument type is deduced from the
  // vector, and it has to be the one the resolved method takes, as the call itself goes through an
  // untyped method pointer.
  ormel::ormelCall<void>(set, frame.get(), env(), std::vector<PWindow*>{second, first});
  ormel::Ormel_TraceLevel = 0;
  ormel::ormelSetTraceSink(old);
  EXPECT_EQ(frame->getNthChildPWindow(env(), 0), second);
  EXPECT_EQ(frame->getIndexOfPWindow(env(), first), 1);
  // The shallow walk goes from the first child on, unlike the deep walk, which begins at the last
  // one. It must not rest on a place remembered from the list as it was before.
  EXPECT_EQ(frame->getNextShallowPWindow(env(), false, 0), second) << "a walk starts from the new first child";
  // The hand-written accessors are found by the pair of class and method name in their trace call,
  // so each has a source line of its own.
  const auto line = [](const char* method) {
    return std::to_string(sourceLineOf("parts/pcontainerwindow.cpp", std::string("\"PContainerWindow\", \"") + method));
  };
  EXPECT_EQ(tracedLines, "\"control\\common\\pcontwin\": " + line("_get_controls") +
                             ":\tIn PContainerWindow:_get_controls \n"
                             "\"control\\common\\pcontwin\": " + line("_set_controls") +
                             ":\tIn PContainerWindow:_set_controls \n");
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

// A notebook page stands in a notebook only and holds one part at most,
// which may stand on a canvas (or is one), may be a client area and is no
// notebook.
TEST_F(Parts, ANotebookPageStandsInANotebookAndHoldsOnePart) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* notebook = newPart<PContainerWindow>("KAPESNotebook", 2, frame.get());
  newPart<PContainerWindow>("KAPESNotebookPage", 3, notebook);
  ASSERT_EQ(pendingNylException(env()), nullptr);
  // Held by a PartPtr because it is not attached anywhere: the check below merely asks whether the
  // frame could be its parent, and a refusal leaves the page with its maker.
  PartPtr<> stray(makePart("KAPESNotebookPage"));
  EXPECT_FALSE(stray->checkMakeIWindowPreconditions(env(), frame.get()));
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 37000u);
  EXPECT_EQ(pendingNylException(env())->reason, 1u);
  ormel::ormelExceptionFree(env());

  struct Case {
    const char* className;
    bool pageHasChild;
    unsigned long reason;  // 0: accepted
  };
  // Reason 2 covers a second part on a page as well as a notebook on it, and reason 3 the menu bar
  // and the frame window. The push button appears twice to show that the same class is taken by an
  // empty page and refused by a full one.
  const Case cases[] = {
      {"KAPESCanvas", false, 0},         {"KAPESPushButton", false, 0},   {"KAPESPushButton", true, 2},
      {"KAPESNotebook", false, 2},       {"KAPESMenuBar", false, 3},      {"KAPESFrameWindow", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    PartPtr<PContainerWindow> other(newPart<PContainerWindow>("KAPESNotebookPage", 9, nullptr));
    if (c.pageHasChild) newPart("KAPESEntryField", 10, other.get());
    // The last argument makes the question quiet: the answer is the same, but a refusal leaves no
    // record. The second call asks again with false to learn the reason.
    EXPECT_EQ(other->mayPWindowBeAdded(env(), nullptr, c.className, false, true), c.reason == 0);
    EXPECT_EQ(pendingNylException(env()), nullptr) << "quiet";
    other->mayPWindowBeAdded(env(), nullptr, c.className, false, false);
    const NylExceptionRecord* raised = pendingNylException(env());
    // No record counts as reason 0, so accepted and refused rows go through one comparison.
    EXPECT_EQ(raised ? raised->reason : 0u, c.reason);
    // Freed in each round, because the next row expects nothing to be pending after its quiet
    // question.
    ormel::ormelExceptionFree(env());
  }
}

// The container's column list as a whole: its own records, and a list of
// copies set in their place.
TEST_F(Parts, AContainersColumnListIsReadAndSetWhole) {
  PartPtr<KAPESContainerControl> container(newPart<KAPESContainerControl>("KAPESContainerControl", 9));
  container->makeNewColumn(env(), 3, "Name", 90, 1, 0, -1, false);
  container->makeNewColumn(env(), 1, "City", 80, 1, 0, -1, false);
  const std::vector<ContainerColumn*> columns = container->_get_cols(env());
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[1], container->getColumnWithIndex(env(), 1)) << "the records are shared";
  // Copied before the list is replaced: `columns` points at the container's own records, which the
  // next call exchanges for those in the new list.
  ContainerColumn only = *columns[1];
  container->_set_cols(env(), {only});
  EXPECT_EQ(container->getColumnCount(env(), 0), 1u);
  EXPECT_EQ(container->getColumnWithIndex(env(), 0)->textOrFileName, "City");
}

// A notebook colour made default again builds the live notebook anew, whose
// own colours it then shows.
TEST_F(Parts, ANotebookColourMadeDefaultRebuildsTheLiveNotebook) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* notebook = newPart<PContainerWindow>("KAPESNotebook", 2, frame.get());
  newPart("KAPESNotebookPage", 3, notebook);
  // Builds the live widgets for the frame and the parts below it. Before this there is no widget
  // whose replacement could be watched.
  frame->restorePWindow(env(), nullptr, -1);
  frame->get_pIWindow(env())->show();
  notebook->setColor(env(), 0, 255, 0, 0, false, true);
  // A QPointer turns null by itself when the widget it points to is destroyed. A plain pointer
  // could not tell a destroyed notebook from a living one, and a new widget might even get the
  // same address.
  QPointer<QWidget> before = notebook->get_pIWindow(env());
  ASSERT_FALSE(before.isNull());
  // The fifth argument makes the area default again, and the colour values before it no longer
  // matter for what is shown. Unlike the call that set the red, this one cannot be carried out by
  // recolouring the widget in place.
  notebook->setColor(env(), 0, 0, 0, 0, true, true);
  ASSERT_EQ(pendingNylException(env()), nullptr);
  EXPECT_TRUE(before.isNull()) << "the old live notebook is gone";
  EXPECT_NE(notebook->get_pIWindow(env()), nullptr);
  EXPECT_TRUE(notebook->isColorAreaDefault(env(), 0));
  // Takes down the live widgets while the parts they belong to still exist; the frame itself goes
  // when its pointer leaves the scope.
  frame->deleteIWindow(env());
}

TEST_F(Parts, AudioPartKeepsItsFileName) {
  PartPtr<KAPESAudio> audio(newPart<KAPESAudio>("KAPESAudio", 0x10));
  audio->_set_s_Name(env(), "Audio1");
  EXPECT_EQ(audio->_get_l_Width(env()), 40);
  // The second word is the parent's name, for which a part without a parent gives its own. The
  // numbers are decimal, so identifier 0x10 appears as 16, and texts stand between %& and &%,
  // which makes an empty file name %&&%.
  EXPECT_EQ(std::string(audio->getAttributesAsString(env())),
            "Audio1 Audio1 16 600 393216 0 0 40 40 %&&% 0 %&&% 1 0 ");
  // A null name is refused and the attribute stays what it was, an empty text, so readers of the
  // attribute get a string and not null.
  audio->_set_s_FileName(env(), nullptr);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 18000u);
  EXPECT_STREQ(audio->_get_s_FileName(env()), "");
  ormel::ormelExceptionFree(env());
  audio->_set_s_FileName(env(), "ding.wav");
  PartPtr<KAPESAudio> copy(makePart<KAPESAudio>("KAPESAudio"));
  audio->copyAttributes(env(), copy.get(), false);
  // The source is freed before the copy is read, so the file name checked next has to be a text of
  // the copy's own.
  audio.reset();
  EXPECT_STREQ(copy->_get_s_FileName(env()), "ding.wav");
  EXPECT_STREQ(copy->_get_s_EventName(env()), "");
}

}  // namespace

namespace {

// Each question can be put about a part or about a class name. With a part its class answers and
// the name is ignored; with null for the part the class is looked up by name, so no instance is
// needed.
TEST_F(Parts, ManagerAsksThePartsClassOrTheClassNamed) {
  OrmelManager mgr;
  PartPtr<> subfile(newPart("KAPESMessageSubfile", 3));
  EXPECT_TRUE(mgr.isFrameExtensionType_E(subfile.get(), nullptr));
  EXPECT_FALSE(subfile->isMoveable(env()));
  EXPECT_EQ(subfile->sizingDirections(env()), 4u);
  EXPECT_TRUE(mgr.isControlMenuBarType_E(nullptr, "KAPESMenuBar")) << "a class without a part";
  // Subfile and name disagree on purpose: a menu bar named alone answers true, and the same name
  // beside a subfile answers false.
  EXPECT_FALSE(mgr.isControlMenuBarType_E(subfile.get(), "KAPESMenuBar")) << "the part's class is asked";
  EXPECT_EQ(mgr.getControlType_E(nullptr, "KAPESGraph"), 38u);
  EXPECT_EQ(mgr.getIconId_E(nullptr, "KAPESCheckBox"), 1002u);
  EXPECT_EQ(std::string(mgr.getRCDLLName_E(nullptr, "KAPESCheckBox")), "kapectrr");
  long l, b, w, h;
  mgr.getDefaultRect_E(nullptr, "KAPESFrameWindow", l, b, w, h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 400);
  // The functions ending in _E report by throwing. A call that returns goes on to FAIL, which ends
  // the test; the handler then checks both numbers, the operation's and the closer cause.
  try {
    mgr.getControlType_E(nullptr, nullptr);
    FAIL();
  } catch (const MgrException& e) {
    EXPECT_EQ(e.errorNumber(), kMgrLookupControlType);
    EXPECT_EQ(e.minorError(), kLookupNothingGiven);
  }
  try {
    // A class name has to be one word. The exception says that no object was made, and why stays
    // behind as the pending record on the environment, which the fixture frees.
    mgr.makeOrmelObject_E("KAPESPushButton extra");
    FAIL();
  } catch (const MgrException& e) {
    EXPECT_EQ(e.errorNumber(), kMgrNoObjectMade);
    EXPECT_EQ(pendingNylException(env())->reason, kCreateWordCount) << "the reason stays pending";
  }
}

}  // namespace

namespace {

// The tick text is a list of pairs, a number and a word. Pairs are applied one after the other
// until one is bad, so what came before it stays on the slider and the code tells what was wrong.
TEST_F(Parts, SliderTickTextsReachTheLiveSliderUntilTheFirstBadItem) {
  struct Case {
    const char* ticks;
    long code;
    unsigned long textsSet;
  };
  // Code 7 stands for a word where a number is due, 8 for a number at the end with no text after
  // it, and 10 for a tick the slider does not have. A blank after the closing 4 turns code 8 into
  // success, as the text is then there but empty.
  const Case cases[] = {
      {"0 Low 4 High ", 0, 2},
      {"  0 Low 4 High", 0, 2},  // leading blanks ignored, the end blank supplied
      {"0 Low word High", 7, 1},
      {"0 Low 4", 8, 1},
      {"0 Low 4  ", 0, 2},  // the last text is empty
      {"0 Low 99 High", 10, 1},
      {"0 Low 99999999999999999999 High", 10, 1},  // beyond any number: no tick either
      {"", 0, 0},
  };
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->restorePWindow(env(), nullptr, -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    auto* slider = newPart<KAPESSlider>("KAPESSlider", 2, frame.get());
    // Eleven increments give the ticks 0 to 10, so 4 is valid and 99 is not.
    slider->_set_ul_NumOfIncrements(env(), 11);
    slider->_set_s_TickText(env(), c.ticks);
    slider->restorePWindow(env(), frame->get_pIWindow(env()), -1);
    // Building the live slider applies the tick texts by itself, and the code shows up as the
    // reason of a pending record.
    const NylExceptionRecord* failure = pendingNylException(env());
    EXPECT_EQ(failure ? long(failure->reason) : 0L, c.code);
    ormel::ormelExceptionFree(env());
    // Applies the texts a second time, now directly, where the code is the return value. The
    // record of the first time was freed before, so the two results are seen separately.
    EXPECT_EQ(OmnuiControls::instance()->applySliderTickTexts(env(), slider), c.code);
    ormel::ormelExceptionFree(env());
    // The rounds share one frame and use the same identifier, so the slider has to go before the
    // next one is made.
    frame->deleteChild(env(), slider);
  }
}

// A tick shows a mark, 2 pixels long just past the groove, when it has a
// text, or every tick with the scale's tick marks or increment numbers.
TEST_F(Parts, TheDesignSliderMarksTheTicksWithATextOrAllWithTheScalesMarks) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->restorePWindow(env(), nullptr, -1);
  const struct {
    // `plain` is the length expected for a tick that has no text: no mark without a style, and 2
    // pixels when the scale's marks or its numbers are asked for.
    unsigned long styles;
    int plain;  // the mark of a tick without a text
  } cases[] = {{0, 0}, {partstyle::kSliderTickMarks, 2}, {partstyle::kSliderIncrementNumbers, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.styles);
    auto* slider = newPart<KAPESSlider>("KAPESSlider", 2, frame.get());
    slider->_set_ul_NumOfIncrements(env(), 11);
    slider->_set_s_TickText(env(), "2 Low 8 High");
    slider->setSliderStyles(env(), partstyle::kVisible | partstyle::kSliderHorizontal | c.styles, 0);
    slider->restorePWindow(env(), frame->get_pIWindow(env()), -1);
    auto* widget = qobject_cast<QSlider*>(slider->get_pIWindow(env()));
    ASSERT_NE(widget, nullptr);
    // Paints the widget into an image, so the marks are checked by their pixels, whatever way they
    // were drawn.
    const QImage picture = widget->grab().toImage();
    // Rebuilds the style option for the slider by hand, as the widget's own way to fill one is
    // protected. Orientation, range and position all enter into the groove and the travel the
    // style works out, so they have to match the widget.
    QStyleOptionSlider option;
    option.initFrom(widget);
    option.orientation = Qt::Horizontal;
    option.minimum = widget->minimum(), option.maximum = widget->maximum();
    option.sliderPosition = option.sliderValue = widget->value();
    const QRect groove = widget->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, widget);
    const int span = widget->style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, widget);
    // The handle's middle travels over `span` pixels, and what is left of the width is shared by
    // the two ends. Half of it is where the tick with the lowest value stands.
    const int offset = (widget->width() - span) / 2;
    // How many dark pixels the column at the tick has within 6 pixels past
    // the groove's lower edge, and before its upper edge.
    const auto marks = [&](int tick) {
      // Maps the tick into the travel and adds the offset: with a range of 0 to 10, tick 5 is in
      // the middle of the span and tick 10 at its end.
      const int x = offset + QStyle::sliderPositionFromValue(widget->minimum(), widget->maximum(), tick, span);
      std::pair<int, int> n{0, 0};
      for (int d = 1; d <= 6; ++d) {
        // The comparison adds 1 for a pixel darker than grey level 96 and 0 otherwise. `first`
        // counts below the groove and `second` above it, six pixels deep on either side.
        n.first += qGray(picture.pixel(x, groove.bottom() + d)) < 96;
        n.second += qGray(picture.pixel(x, groove.top() - d)) < 96;
      }
      return n;
    };
    // Ticks 2 and 8 have a text and show 2 pixels in every case; 5 and 10 have none and follow the
    // style. The 0 in the pair requires the side above the groove to stay empty.
    for (const auto& [tick, length] : {std::pair{2, 2}, {8, 2}, {5, c.plain}, {10, c.plain}})
      EXPECT_EQ(marks(tick), std::make_pair(length, 0)) << tick;
    frame->deleteChild(env(), slider);
  }
}

TEST_F(Parts, SliderTurnsWithItsOrientationAndWritesItsTickPairs) {
  PartPtr<KAPESSlider> slider(newPart<KAPESSlider>("KAPESSlider", 5));
  slider->_set_s_Name(env(), "Slider1");
  EXPECT_EQ(slider->_get_l_Width(env()), 300);
  // Changing from horizontal to vertical swaps the two sizes, 300 by 50 into 50 by 300. Setting
  // the same orientation again would leave them, as the swap belongs to the change.
  slider->setSliderStyles(env(), partstyle::kVisible | partstyle::kSliderVertical, 0);
  EXPECT_EQ(slider->_get_l_Width(env()), 50) << "width and height exchanged";
  EXPECT_EQ(slider->_get_l_Height(env()), 300);
  // The part's own style change turns it the same way.
  static_cast<PWindow*>(slider.get())->setStyles(env(), partstyle::kVisible | partstyle::kSliderHorizontal, 0);
  EXPECT_EQ(slider->_get_l_Width(env()), 300);
  slider->setStyles(env(), partstyle::kVisible | partstyle::kSliderVertical, 0);
  EXPECT_EQ(slider->_get_l_Width(env()), 50);
  // Asking for both orientations at once is refused with reason 2. Nothing of the request is taken
  // over, so the slider keeps its vertical style and also its visible bit, which the request
  // lacked.
  slider->setSliderStyles(env(), partstyle::kSliderVertical | partstyle::kSliderHorizontal, 0);
  EXPECT_EQ(pendingNylException(env())->reason, 2u);
  EXPECT_EQ(slider->_get_ul_Styles(env()), partstyle::kVisible | partstyle::kSliderVertical) << "styles kept";
  ormel::ormelExceptionFree(env());

  // The closing 9 has no text. The attribute line lists complete pairs only, the ticks 1 and 5 and
  // then the texts Low and High, while the attribute itself keeps the text as it was given, which
  // the copy shows at the end.
  slider->_set_s_TickText(env(), "1 Low 5 High 9");
  const std::string text(slider->getAttributesAsString(env()));
  EXPECT_NE(text.find(" 0 10 50 4 2 1 5 %&Low&% %&High&% 0 "), std::string::npos) << text;
  PartPtr<KAPESSlider> copy(makePart<KAPESSlider>("KAPESSlider"));
  slider->copyAttributes(env(), copy.get(), false);
  slider.reset();
  EXPECT_STREQ(copy->_get_s_TickText(env()), "1 Low 5 High 9");
}

TEST_F(Parts, ProgressBarBeforeItsLayoutGetsItsDefaults) {
  PartPtr<KAPESProgressBar> bar(newPart<KAPESProgressBar>("KAPESProgressBar", 6));
  // A range other than the default, so that the 100 read back later cannot be a leftover of the
  // part that was written.
  bar->_set_ul_ProgressRange(env(), 500);
  bar->_set_ul_MinorVersion(env(), 0x40000);
  P1Stream out(host);
  bar->externalize_to_stream(out);
  std::string content = out.content();
  // Range and step are the last two values of the stream, four bytes each. Cutting off eight bytes
  // leaves what a part of layout 0x40000 would have written, under the number set above.
  content.resize(content.size() - 8);  // an object of the older layout holds no range and step
  P1Stream in(host);
  in.set_buffer(content.data(), static_cast<long>(content.size()));
  PartPtr<KAPESProgressBar> read(makePart<KAPESProgressBar>("KAPESProgressBar"));
  read->internalize_from_stream(in);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  // Neither value was in the stream, so both are the defaults of the class, and the number moves
  // on to 0x50000, the layout that has them.
  EXPECT_EQ(read->_get_ul_ProgressRange(env()), 100u);
  EXPECT_EQ(read->_get_ul_StepSize(env()), 10u);
  EXPECT_EQ(read->_get_ul_MinorVersion(env()), 0x50000u);
}

TEST_F(Parts, StatusBarOnlyOnAFrameWindow) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
  PWindow* onFrame = newPart("KAPESStatusBar", 3, frame.get());
  EXPECT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(onFrame->_get_l_Height(env()), 19);
  PartPtr<> onCanvas(makePart("KAPESStatusBar"));
  // Refused because the parent is a canvas. The status bar was not added, so its PartPtr still
  // owns it and frees it once; had the canvas taken it, both would free it.
  onCanvas->makeIWindow(env(), canvas, nullptr, false, true, true);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 48000u);
  EXPECT_EQ(canvas->children().size(), 0u);
}

}  // namespace

namespace {

// A page whose styles change is built anew in its notebook; the page that
// was on top stays on top.
TEST_F(Parts, APageRestyledKeepsTheTopPageOnTop) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* notebook = newPart<PContainerWindow>("KAPESNotebook", 2, frame.get());
  PWindow* first = newPart("KAPESNotebookPage", 3, notebook);
  PWindow* second = newPart("KAPESNotebookPage", 4, notebook);
  frame->restorePWindow(env(), nullptr, -1);
  frame->get_pIWindow(env())->show();
  auto* tabs = qobject_cast<QTabWidget*>(notebook->get_pIWindow(env()));
  ASSERT_NE(tabs, nullptr);
  OmnuiControls* builder = OmnuiControls::instance();
  // The second page is brought to the top, since a rebuilt first page could otherwise not be told
  // from one that had been on top all along.
  builder->turnToNotebookPage(env(), second);
  // The page passed in merely leads to its notebook; the answer is the handle of the page on top,
  // which the check after next compares with the second page's.
  const unsigned long top = builder->queryTopPage(env(), first);
  ASSERT_NE(top, 0u);
  EXPECT_EQ(top, dynamic_cast<KAPESNotebookPagePart*>(second)->get_ulPageId(env()));
  // Flipping one bit makes sure that the styles differ from the old ones whatever they were.
  // Passing the old word unchanged might skip the rebuilding that is tested here.
  first->setStyles(env(), first->_get_ul_Styles(env()) ^ 0x1, first->_get_ul_ExtStyles(env()));
  ASSERT_EQ(pendingNylException(env()), nullptr);
  // Still two tabs: the rebuilt page has taken the place of its old one and was not added as a
  // third.
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(builder->queryTopPage(env(), first), top);
  frame->deleteIWindow(env());
}

TEST_F(Parts, NotebookPagesStandInTheOrderOfTheNotebooksChildren) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* notebook = newPart<PContainerWindow>("KAPESNotebook", 2, frame.get());
  unsigned long pageId = 3;
  // Two pages exist before the live notebook is built, so the tabs begin as "AB" and the loop
  // below works on a notebook that is already shown.
  for (const char* text : {"A", "B"})
    newPart<PTextWindow>("KAPESNotebookPageCanvas", pageId++, notebook)->_set_s_Text(env(), text);
  frame->restorePWindow(env(), nullptr, -1);
  auto* tabs = qobject_cast<QTabWidget*>(notebook->get_pIWindow(env()));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  auto tabTexts = [&] {
    std::string out;
    for (int i = 0; i < tabs->count(); ++i) out += tabs->tabText(i).toStdString();
    return out;
  };
  struct Case {
    const char* text;
    long index;
    long placed;
    const char* tabs;
  };
  // Starting from "AB", C at place 1 gives "ACB", and its later text turns that into "AC!B". D at
  // place 3 goes to the end and becomes "D!". With four tabs there is no place 5, so E is refused
  // and the tabs stay "AC!BD!".
  const Case cases[] = {
      {"C", 1, 1, "ACB"},   // before the page of the part that follows
      {"D", 3, 1, "AC!BD"},  // the last place appends; a page's text is its tab's
      {"E", 5, 0, "AC!BD!"},  // no such place: reason 29, nothing added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* page = makePart<PTextWindow>("KAPESNotebookPageCanvas");
    page->makeIWindow(env(), nullptr, nullptr, false, true, false);
    page->_set_s_Text(env(), c.text);
    page->_set_s_Name(env(), c.text);  // the window's registry takes each name once
    // The model's list gets a place it can accept, cut down to its size, while the builder is
    // given the place of the row unchanged. So for E the refusal comes from the builder alone.
    notebook->addChildPWindow(env(), page, std::min<long>(c.index, notebook->children().size()));
    EXPECT_EQ(OmnuiControls::instance()->addNotebookPage(env(), tabs, page, c.index), c.placed);
    EXPECT_EQ(tabTexts(), c.tabs);
    if (c.placed) {
      // The page has to know the live notebook before its text is set, or the new text could not
      // reach the tab; the exclamation mark shows up in the next row's expected tabs.
      page->set_pIWindow(env(), tabs);  // the factory answers the notebook for a page
      page->setText(env(), (std::string(c.text) + "!").c_str());
    }
    if (!c.placed) {
      EXPECT_EQ(pendingNylException(env())->reason, 29u);
      ormel::ormelExceptionFree(env());
    }
  }
  frame->deleteIWindow(env());
}

}  // namespace

namespace {

TEST_F(Parts, LiveGeometryCountsUpFromTheParentsBottom) {
  ensureApplication();
  TestDocument* doc = newDocument();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->_set_p_GUIDO(env(), asGUIDO(doc));
  newPart("KAPESCanvas", 4, frame.get());  // the client area: the button beside it stays moveable
  PWindow* button = newPart("KAPESPushButton", 2, frame.get());
  // Position counts from the lower left corner: 10 to the right and 20 up from the parent's bottom
  // edge. The live widget counts its y down from the top, so the parent's height and the part's
  // own enter into the conversion.
  button->setPosition(env(), 10, 20);
  frame->restorePWindow(env(), nullptr, -1);
  QWidget* live = button->get_pIWindow(env());
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->y(), frame->_get_l_Height(env()) - 20 - button->_get_l_Height(env())) << "y down from the frame's top";
  // Reads the place back through the live button and gets the model's numbers, so the conversion
  // is undone in the other direction.
  long x = 0, y = 0;
  button->getPosition(env(), x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);

  // The user drags the button up by 30 and widens it: the attributes follow.
  EXPECT_EQ(doc->dirty, 2) << "each part added marked the document";
  // Moving up makes the widget's y smaller by 30, which raises the distance from the bottom from
  // 20 to 50. The height stays as it was, so the whole change in y is seen in the bottom value.
  live->setGeometry(live->x(), live->y() - 30, 120, live->height());
  // The attributes do not follow the widget by themselves; this call fetches them. Bottom and
  // width both changed, yet the document is marked once for the call.
  button->copyAttributesPM2Ormel(env(), 3);
  EXPECT_EQ(button->_get_l_Bottom(env()), 50);
  EXPECT_EQ(button->_get_l_Width(env()), 120);
  EXPECT_EQ(doc->dirty, 3) << "the document is marked changed once";
  button->copyAttributesPM2Ormel(env(), 3);
  EXPECT_EQ(doc->dirty, 3) << "nothing changed, nothing marked";

  // Colours reach the live control; an area made default again gives the
  // control its own colour back.
  button->setColor(env(), 0, 255, 0, 0, false, true);
  controlkit::ColourPushButton* shown = heldColourButton(button->get_pIWindow(env()));
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->overlayText(), nullptr);
  EXPECT_EQ(shown->overlayText()->backgroundColor(), IColor(255, 0, 0));
  button->setColor(env(), 0, 0, 0, 0, true, true);
  // Asked for again through the part, as the live button may have been replaced when its colour
  // went back to default and the earlier pointer would then lead nowhere.
  shown = heldColourButton(button->get_pIWindow(env()));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->overlayText(), nullptr) << "plain again";
  // The first area is default, with FF in front of the zeros given in the last call. The second
  // was not touched and still has the value it started with.
  EXPECT_STREQ(button->_get_s_ColorAreas(env()), "FF000000 FFFFFFFF");

  // A subfile's column put on a frame has no widget, so its live size is 0 by 0. The variables
  // begin at 1 to show that the call writes them.
  PWindow* column = newPart("KAPESSubfileEntryField", 3, frame.get());
  long w = 1, h = 1;
  column->getSize(env(), w, h);
  EXPECT_EQ(w + h, 0) << "a subfile column has no window of its own";
  // The live widgets go first and the document after them, since parts with a live window report
  // their changes to the document.
  frame->deleteIWindow(env());
  ormel::ormelFree(doc, env());
}

}  // namespace

namespace {

// Writes a whole tree in one of the two forms and returns the bytes, so that trees can be compared
// by what they store. Together with readBack it makes the round trips of the tests below.
std::string written(StreamHost& host, PWindow* root, bool text) {
  std::unique_ptr<P1Stream> out = streamOf(host, text);
  root->externalize_to_stream(*out);
  return out->content();
}

// The root is made as a frame window whatever the content holds, so the stream has to come from
// one. The caller owns the returned part; a failed reading still returns it, with the reason
// pending on the environment.
PWindow* readBack(StreamHost& host, const std::string& content, bool text) {
  std::unique_ptr<P1Stream> in = streamOf(host, text);
  in->set_buffer(content.data(), static_cast<long>(content.size()));
  auto* root = makePart("KAPESFrameWindow");
  root->internalize_from_stream(*in);
  return root;
}

// The dumps of the parts below `part`, each followed by its own subtree.
std::vector<std::string> subtreeDumps(PContainerWindow* part) {
  // The given part itself is left out. Children come first to last, unlike in the deep walk: a
  // frame with a canvas holding a button and then a text gives canvas, button, text.
  std::vector<std::string> out;
  for (PWindow* child : part->children()) {
    out.push_back(dumpOf(child));
    if (auto* container = dynamic_cast<PContainerWindow*>(child)) {
      const std::vector<std::string> below = subtreeDumps(container);
      out.insert(out.end(), below.begin(), below.end());
    }
  }
  return out;
}

// A container copies its own live place and size alone, or with `alone` 0
// its children's as well, down the tree; a child that is no part object
// stops the walk with reason 15.
TEST_F(Parts, AContainerCopiesItsChildrensLiveGeometryOnlyWhenAsked) {
  ensureApplication();
  TestDocument* doc = newDocument();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->_set_p_GUIDO(env(), asGUIDO(doc));
  auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 4, frame.get());  // the client area
  PWindow* button = newPart("KAPESPushButton", 2, canvas);
  button->setPosition(env(), 10, 20);
  frame->restorePWindow(env(), nullptr, -1);
  QWidget* liveButton = button->get_pIWindow(env());
  QWidget* liveCanvas = canvas->get_pIWindow(env());
  ASSERT_NE(liveButton, nullptr);
  ASSERT_NE(liveCanvas, nullptr);
  // Remembered before the live canvas is widened, to show that the first, shallow copy leaves the
  // model's value alone.
  const long canvasWidth = canvas->_get_l_Width(env());

  // The canvas grows with its frame and the button is dragged up by 30.
  liveCanvas->resize(liveCanvas->width() + 40, liveCanvas->height());
  liveButton->move(liveButton->x(), liveButton->y() - 30);
  frame->copyAttributesPM2Ormel(env(), 3);
  EXPECT_EQ(canvas->_get_l_Width(env()), canvasWidth) << "the container alone";
  EXPECT_EQ(button->_get_l_Bottom(env()), 20);
  const int marked = doc->dirty;
  // The last argument 0 takes the children along. The canvas is then as wide as its widget, and
  // the button, two levels down, goes from 20 to 50.
  frame->copyAttributesPM2Ormel(env(), 3, 0);
  EXPECT_EQ(canvas->_get_l_Width(env()), liveCanvas->width());
  EXPECT_EQ(button->_get_l_Bottom(env()), 50) << "the grandchild too";
  EXPECT_GT(doc->dirty, marked);
  EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);

  // Holds the children while the list is replaced by one with a null in it. For that time no
  // container lists the button, so it would be lost if the list were not put back at the end.
  const std::vector<PWindow*> held = canvas->_get_controls(env());
  canvas->_set_controls(env(), {nullptr});
  frame->copyAttributesPM2Ormel(env(), 3, 0);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, kContainerGroup);
  EXPECT_EQ(pendingNylException(env())->reason, 15u);
  ormel::ormelExceptionFree(env());
  canvas->_set_controls(env(), held);
}

TEST_F(Parts, APartOfEveryClassReadsBackAsWrittenInBothForms) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  unsigned long id = 2;
  // A menu item stands in the menu bar, a submenu below the menu item.
  std::map<std::string, PWindow*> made;
  // Names the parent class a part needs when the frame window will not do. The rest of the classes
  // are placed on the frame directly.
  const std::map<std::string, std::string> placedBelow = {{"KAPESMenuItem", "KAPESMenuBar"},
                                                          {"KAPESSubmenu", "KAPESMenuItem"},
                                                          {"KAPESSubfileEntryField", "KAPESSubfile"},
                                                          {"KAPESNotebookPage", "KAPESNotebook"},
                                                          {"KAPESNotebookPageCanvas", "KAPESNotebook"}};
  for (const controlkit::PartType& row : controlkit::kPartTypes) {
    const std::string className(row.className);
    const auto below = placedBelow.find(className);
    // Relies on the order of the part type table: a parent's row has to come before the rows of
    // the classes placed below it, otherwise `at` throws because nothing has been made under that
    // name yet.
    PWindow* parent = below == placedBelow.end() ? frame.get() : made.at(below->second);
    PWindow* part = newPart(className.c_str(), id++, parent);
    // A line end inside a value is the hard case for the text form, where a line end also closes
    // the value, so it has to be written in some other way and restored.
    part->_set_s_TooltipText(env(), "tip\nwith a line end");
    made[className] = part;
  }
  ASSERT_EQ(pendingNylException(env()), nullptr);
  const std::string text = written(host, frame.get(), true);
  PartPtr<> fromText(readBack(host, text, true));
  ASSERT_EQ(pendingNylException(env()), nullptr);
  // The binary stream is written from the tree that was read from the text, and the last text from
  // the tree read from the binary. A value lost in either form therefore shows up in the final
  // comparison.
  const std::string binary = written(host, fromText.get(), false);
  PartPtr<> fromBinary(readBack(host, binary, false));
  ASSERT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(written(host, fromBinary.get(), true), text);
  auto* read = static_cast<PContainerWindow*>(fromBinary.get());
  const std::vector<std::string> dumps = subtreeDumps(read);
  // One part was made for each row, so the number of dumps tells whether a part was dropped, or
  // read twice, before the dumps themselves are compared.
  ASSERT_EQ(dumps.size(), controlkit::kPartTypes.size());
  EXPECT_EQ(dumps, subtreeDumps(frame.get()));
}

}  // namespace

namespace {

// Joins the children's names without a separator, so an order reads as a word: children A, B and C
// in this order give "ABC". It takes names of one letter to be unambiguous.
std::string namesOf(PContainerWindow* container) {
  std::string out;
  for (PWindow* child : container->children()) out += child->_get_s_Name(env());
  return out;
}


// A part given its identifier and name and attached without its defaults
// has never been given a layout version: it is written in its class's own
// layout and reads back as such.
TEST_F(Parts, APartAttachedWithoutItsDefaultsReadsBackInBothForms) {
  PartPtr<PContainerWindow> frame(makePart<PContainerWindow>("KAPESFrameWindow"));
  frame->_set_ul_ID(env(), 1);
  frame->initializeName(env(), 1);
  // With the fifth argument false no defaults are given, neither to the frame nor, further down,
  // to its parts, so no layout number has been set on them. Identifier and name have to be given
  // by hand beforehand.
  frame->makeIWindow(env(), nullptr, nullptr, false, false, false);
  std::map<std::string, PWindow*> made;
  const std::map<std::string, std::string> placedBelow = {{"KAPESMenuItem", "KAPESMenuBar"},
                                                          {"KAPESSubmenu", "KAPESMenuItem"},
                                                          {"KAPESSubfileEntryField", "KAPESSubfile"},
                                                          {"KAPESNotebookPage", "KAPESNotebook"},
                                                          {"KAPESNotebookPageCanvas", "KAPESNotebook"}};
  unsigned long id = 2;
  for (const controlkit::PartType& row : controlkit::kPartTypes) {
    const std::string className(row.className);
    const auto below = placedBelow.find(className);
    PWindow* parent = below == placedBelow.end() ? frame.get() : made.at(below->second);
    PWindow* part = makePart(className.c_str());
    part->_set_ul_ID(env(), id);
    // The increment stands in the later of the two calls, so the identifier and the name made from
    // it belong together.
    part->initializeName(env(), id++);
    part->makeIWindow(env(), parent, nullptr, false, false, true);
    made[className] = part;
  }
  ASSERT_EQ(pendingNylException(env()), nullptr);
  for (const bool text : {true, false}) {
    SCOPED_TRACE(text ? "text form" : "binary form");
    PartPtr<> read(readBack(host, written(host, frame.get(), text), text));
    const NylExceptionRecord* failure = pendingNylException(env());
    ASSERT_EQ(failure, nullptr) << failure->classCode << " " << failure->reason;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(subtreeDumps(static_cast<PContainerWindow*>(read.get())).size(), controlkit::kPartTypes.size());
    // The left side is the number stored in the part that was read, the right one the number of
    // the frame's class. The written frame has no stored number of its own to compare with.
    EXPECT_EQ(read->_get_ul_MinorVersion(env()), frame->getMinorVersion(env()));
    // The text form of both trees is compared whichever form was read, so the binary round is
    // checked against the same readable content.
    EXPECT_EQ(written(host, read.get(), true), written(host, frame.get(), true));
  }
}
TEST_F(Parts, ChildrenMoveLookUpAndSortByTheirContainersRules) {
  // Declared before the frame and therefore destroyed after it, so the document is still there
  // while the frame and its children are freed.
  std::unique_ptr<TestDocument, PartDeleterOf> doc(newDocument());
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->_set_p_GUIDO(env(), asGUIDO(doc.get()));
  unsigned long id = 10;
  for (const char* name : {"A", "B", "C"}) newPart("KAPESPushButton", id++, frame.get())->_set_s_Name(env(), name);
  struct Move {
    long from, to;
    const char* order;
  };
  // The target is a place in the list as it is before the move, and the child goes in front of
  // what stands there: A from 0 to 2 lands before C, giving BAC. With -1 or the list's length it
  // goes to the end, as B does in CAB and C in ABC.
  const Move moves[] = {{0, 2, "BAC"}, {2, 0, "CBA"}, {1, -1, "CAB"}, {0, 3, "ABC"}};
  for (const Move& m : moves) {
    frame->moveChildPWindow(env(), m.from, m.to);
    EXPECT_EQ(namesOf(frame.get()), m.order) << m.from << " to " << m.to;
  }
  frame->moveChildPWindow(env(), 3, 0);
  EXPECT_EQ(pendingNylException(env())->reason, 13u);
  ormel::ormelExceptionFree(env());

  EXPECT_EQ(frame->getIndexOfPWindowWithName(env(), "C"), 2);
  EXPECT_EQ(frame->getIndexOfPWindowWithID(env(), 11), 1) << "B kept its identifier";
  // An unknown name answers 0, which is also the place of the first child. The pending reason 5 is
  // what tells the two apart, so a caller has to look at it.
  EXPECT_EQ(frame->getIndexOfPWindowWithName(env(), "Z"), 0);
  EXPECT_EQ(pendingNylException(env())->reason, 5u);
  ormel::ormelExceptionFree(env());
  // A search by class without a hit answers -1 and leaves no record, unlike the search by name
  // above.
  EXPECT_EQ(frame->getIndexOfPWindowWithClassEnum(env(), ClassEnum::EntryField), -1);
  // Without an entry field among the children the answer is the last child and not null, so a
  // caller cannot take the result for a part of the class asked for.
  EXPECT_EQ(frame->getFirstChildPWindow(env(), ClassEnum::EntryField), frame->children().back());
  EXPECT_EQ(frame->getChildPWindowWithIndex(env(), 3), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 45000u);
  ormel::ormelExceptionFree(env());
  EXPECT_STREQ(frame->defaultChildClass(env()), "KAPESCanvas");

  // The tab order: C before A before B; the children are numbered anew.
  const long order[] = {5, 9, 1};  // A, B, C
  for (std::size_t i = 0; i < 3; ++i) frame->children()[i]->set_l_TabOrderIndex(env(), order[i]);
  frame->sortWithTabOrderIndex(env());
  EXPECT_EQ(namesOf(frame.get()), "CAB");
  EXPECT_EQ(frame->children()[2]->get_l_TabOrderIndex(env()), 2);

  auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 20, frame.get());
  // The first child is C after the sort. The parent it is moved from and the new one both have to
  // agree: the canvas lists it, and the child names the canvas as its parent.
  frame->moveChildPWindowToAnother(env(), frame->children()[0], canvas, -1);
  EXPECT_EQ(namesOf(canvas), "C");
  EXPECT_EQ(canvas->children()[0]->get_pPWParentNoExceptions(env()), canvas);
  frame->moveChildPWindowToAnother(env(), canvas, canvas, 5);
  EXPECT_EQ(pendingNylException(env())->reason, 24u) << "beyond the new parent's children";
  ormel::ormelExceptionFree(env());
  frame->deleteChildPWindowWithIndex(env(), 7);
  EXPECT_EQ(pendingNylException(env())->reason, 27u);
  // Three children are left: A, B and the canvas, which has taken C. A bad index must not delete a
  // neighbour instead.
  EXPECT_EQ(frame->children().size(), 3u) << "nothing deleted";
  EXPECT_GT(doc->dirty, 0) << "the moves and the sort mark the document changed";
}

// A container asks its own rules before a child is moved to it from another
// container; a refused child stays put.
TEST_F(Parts, ContainersAdmitMovedChildrenByTheirOwnRules) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
  auto* notebook = newPart<PContainerWindow>("KAPESNotebook", 3, canvas);
  auto* page = newPart<PContainerWindow>("KAPESNotebookPage", 4, notebook);
  PWindow* button = newPart("KAPESPushButton", 5, canvas);
  newPart("KAPESCanvas", 6, page);
  // The setup must have raised nothing, or the records read in the loop could stem from it instead
  // of from the refused moves.
  ASSERT_EQ(pendingNylException(env()), nullptr);

  struct Case {
    PContainerWindow* to;
    unsigned long classCode, reason;
  } cases[] = {
      {notebook, 33000, 2},  // a notebook takes pages only
      {page, 37000, 2},      // a page already holds its client part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to->_get_s_Name(env()) ? c.to->_get_s_Name(env()) : "");
    // The move is asked of the present parent, but the rules of the new one decide, as the group
    // in the record shows: the notebook's in one case and the page's in the other.
    canvas->moveChildPWindowToAnother(env(), button, c.to, -1);
    ASSERT_NE(pendingNylException(env()), nullptr);
    EXPECT_EQ(pendingNylException(env())->classCode, c.classCode);
    EXPECT_EQ(pendingNylException(env())->reason, c.reason);
    ormel::ormelExceptionFree(env());
    // Child and containers are checked after the refusal, so a move that first took the child out
    // and then failed would be found.
    EXPECT_EQ(button->get_pPWParentNoExceptions(env()), canvas);
    EXPECT_EQ(c.to->children().size(), 1u) << "nothing added";
  }
  EXPECT_EQ(canvas->children().size(), 2u);

  // Finding a child: 104 in an empty container, 105 when it is not there.
  auto* empty = newPart<PContainerWindow>("KAPESSubfile", 7, canvas);
  // The answer is the code as a negative number, -104 or -105, so it cannot be mistaken for a
  // place, and the same code stands as reason in the pending record.
  for (const auto& [in, code] : {std::pair{empty, 104L}, std::pair{canvas, 105L}}) {
    EXPECT_EQ(in->getIndexOfPWindow(env(), page), -code);
    ASSERT_NE(pendingNylException(env()), nullptr);
    EXPECT_EQ(pendingNylException(env())->reason, static_cast<unsigned long>(code));
    ormel::ormelExceptionFree(env());
  }
}

// What a container's open notebook and its watcher are told as children
// come, move and go, and a move the new parent refuses.
TEST_F(Parts, ChildrenComingAndGoingRefreshTheNotebookAndRefusedMovesKeepTheChild) {
  struct Pages : SettingsNotebook {
    // Collects the names of the pages told to refresh, so both their number and their order can be
    // read from one string.
    std::string refreshed;
    void refresh(const char* page) override { refreshed += std::string(page) + " "; }
  };
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
  Pages pages;
  RecordingMonitor watcher;
  canvas->set_pSettings(env(), &pages);
  PWindow* button = newPart("KAPESPushButton", 3, canvas);
  auto* subfile = newPart<PContainerWindow>("KAPESSubfile", 4, canvas);
  newPart("KAPESSubfileEntryField", 5, subfile);
  newPart("KAPESSubfileEntryField", 6, subfile);
  // The button and the subfile each refreshed the canvas's open notebook once. The two columns
  // were added to the subfile, whose parent is the canvas, and did not.
  EXPECT_EQ(pages.refreshed, "children children ");

  // A position the new parent refuses leaves the child where it was.
  canvas->moveChildPWindowToAnother(env(), button, subfile, -2);
  ASSERT_NE(pendingNylException(env()), nullptr);
  ormel::ormelExceptionFree(env());
  ASSERT_EQ(canvas->children().size(), 2u);
  EXPECT_EQ(canvas->children()[0], button);
  EXPECT_EQ(button->get_pPWParentNoExceptions(env()), canvas);

  // Only parts without a glass are told to the watcher; the subfile's
  // columns go before it, each through the subfile.
  canvas->set_pIWindowMonitor(env(), &watcher);
  subfile->set_pIWindowMonitor(env(), &watcher);
  // Emptied so that what is counted next belongs to the deletion and not to the four additions.
  pages.refreshed.clear();
  canvas->deleteChild(env(), subfile);
  EXPECT_EQ(watcher.childChanges, "KAPESSubfileEntryField/4 KAPESSubfileEntryField/4 ");
  EXPECT_EQ(pages.refreshed, "children ");
  canvas->deleteChild(env(), button);
  // Deleting the button adds nothing to what was recorded: it has a glass, so the watcher is not
  // told through this call.
  EXPECT_EQ(watcher.childChanges, "KAPESSubfileEntryField/4 KAPESSubfileEntryField/4 ");
  EXPECT_TRUE(canvas->children().empty());
  EXPECT_EQ(pendingNylException(env()), nullptr);
  // Notebook and watcher are declared after the frame and so are destroyed before it. The canvas
  // must let go of both here, or it would still point at them while it is freed.
  canvas->set_pSettings(env(), nullptr);
  canvas->set_pIWindowMonitor(env(), nullptr);
}

}  // namespace

namespace {

TEST_F(Parts, PictureAndChoicePartsStartWithTheirClassDefaults) {
  struct Case {
    const char* className;
    long width;
    long height;
  };
  const Case cases[] = {
      {"KAPESCheckBox", 120, 30},      {"KAPESEntryField", 110, 26},         {"KAPESComboBox", 170, 100},
      {"KAPESListBox", 100, 100},      {"KAPESGroupBox", 110, 110},          {"KAPESGraphicPushButton", 100, 30},
      {"KAPESImage", 300, 200},        {"KAPESMediaPanel", 293, 115},        {"KAPESNotebook", 250, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    PartPtr<> part(newPart(c.className, 5));
    EXPECT_EQ(part->_get_l_Width(env()), c.width);
    EXPECT_EQ(part->_get_l_Height(env()), c.height);
  }
  PartPtr<KAPESMediaPanel> media(newPart<KAPESMediaPanel>("KAPESMediaPanel", 6));
  media->_set_s_Name(env(), "Media1");
  // volume, position and buttons follow the link items
  EXPECT_EQ(std::string(media->getAttributesAsString(env())),
            "Media1 Media1 6 600 393216 0 0 293 115 0 0 0 0 1 1 1 16777215 %&&% 0 1 1 255 0 ");
  PartPtr<KAPESImage> image(newPart<KAPESImage>("KAPESImage", 7));
  image->_set_s_Name(env(), "Image1");
  // The attribute line gives the options as single switches in the order 1, 4, 2, 8. The value 5
  // has the bits 1 and 4, hence 1 1 0 0.
  image->_set_ul_Flags(env(), 5);
  image->_set_s_FileName(env(), "logo.bmp");
  const std::string imageText(image->getAttributesAsString(env()));
  EXPECT_NE(imageText.find("%&logo.bmp&% 1 1 0 0 "), std::string::npos) << imageText << ": bits 1, 4, 2, 8";
}

TEST_F(Parts, PictureAndPlayerAttributesReadBackInBothForms) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* media = newPart<KAPESMediaPanel>("KAPESMediaPanel", 2, frame.get());
  media->_set_ul_MPButtons(env(), 0x13);
  media->_set_b_VolumeControl(env(), false);
  auto* image = newPart<KAPESImage>("KAPESImage", 3, frame.get());
  // The value 0xB has the bits 1, 2 and 8, and in the text form it is looked for as 0000000b. The
  // binary form must not contain that text, so one comparison with `text` covers both.
  image->_set_ul_Flags(env(), 0xB);
  image->_set_s_FileName(env(), "logo.bmp");
  auto* button = newPart<KAPESGraphicPushButton>("KAPESGraphicPushButton", 4, frame.get());
  button->_set_s_FileName(env(), "go.bmp");
  auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 5, frame.get());
  canvas->_set_s_FileName(env(), "paper.bmp");
  // A canvas counts as initialized once it has been read from a stream, not when it is new, even
  // with defaults and a file name.
  EXPECT_FALSE(canvas->_get_b_Initialized(env())) << "a new canvas";
  ASSERT_EQ(pendingNylException(env()), nullptr);
  for (bool text : {true, false}) {
    SCOPED_TRACE(text ? "text form" : "binary form");
    const std::string content = written(host, frame.get(), text);
    EXPECT_EQ(text, content.find("[Flags]=0000000b") != std::string::npos) << "the options in hex";
    PartPtr<> read(readBack(host, content, text));
    ASSERT_EQ(pendingNylException(env()), nullptr);
    const std::vector<PWindow*>& children = static_cast<PContainerWindow*>(read.get())->children();
    ASSERT_EQ(children.size(), 4u);
    auto* m = dynamic_cast<KAPESMediaPanel*>(children[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->_get_ul_MPButtons(env()), 0x13u);
    EXPECT_FALSE(m->_get_b_VolumeControl(env()));
    // Left at its default next to a volume control that was turned off, so two switches stored in
    // the wrong order would be noticed.
    EXPECT_TRUE(m->_get_b_PositionIndicator(env()));
    auto* i = dynamic_cast<KAPESImage*>(children[1]);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->_get_ul_Flags(env()), 0xBu);
    EXPECT_STREQ(i->_get_s_FileName(env()), "logo.bmp");
    EXPECT_STREQ(dynamic_cast<PGraphicWindow*>(children[2])->_get_s_FileName(env()), "go.bmp");
    auto* c = dynamic_cast<KAPESCanvas*>(children[3]);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->_get_s_FileName(env()), "paper.bmp");
    EXPECT_TRUE(c->_get_b_Initialized(env())) << "a canvas read from a stream";
    // Writing the tree that was read has to give the same bytes again, which covers the attributes
    // not checked one by one above.
    EXPECT_EQ(written(host, read.get(), text), content);
  }
}

// A canvas stream in the window layout of the current designer, at the
// canvas layout given, with or without the record of its font area.
std::string canvasStream(StreamHost& host, unsigned long layout, bool fontRecord) {
  // The fields are written in the stream's order: window part, text, font record if asked for,
  // child count and file name. A reader that expects a record where there is none would take the
  // child count for a text, so the number given as `layout` has to match `fontRecord`.
  P1Stream s(host);
  s.write_unsigned_long_hex(layout);
  for (long v : {200, 150, 10, 20}) s.write_long(v);
  s.write_unsigned_long_hex(0x80000000);
  s.write_unsigned_long(2);
  s.write_unsigned_long_hex(0x04000003);
  s.write_string("Canvas1");
  // Three areas separated by two blanks, the first one default and the other two empty.
  s.write_string("FFFFFFFF  ");
  s.write_unsigned_long(0);
  for (int i = 0; i < 3; ++i) s.write_string("");  // link, events, subroutines
  s.write_unsigned_long_hex(0);
  s.write_string("");  // tooltip
  s.write_string("Canvas");
  if (fontRecord) {
    s.write_string("Courier");
    s.write_unsigned_long_hex(kFontBold);
    s.write_unsigned_long(12);
  }
  s.write_long(0);  // no children
  s.write_string("paper.bmp");
  return s.content();
}

// A canvas of the layouts before its font record reads with its font area
// default and everything after it in place; it is written back in the
// layout with the record, and that reads back as the same canvas.
TEST_F(Parts, ACanvasStoredWithoutItsFontRecordReadsAsBeforeAndIsWrittenWithIt) {
  struct Case {
    const char* what;
    std::string content;
    FontRecord font;
    const char* file;  // what follows the text part's fields
  };
  // The order is size, flags and face name, and the default flag is what makes the record a
  // default one.
  const FontRecord defaultFont{0, kFontDefault, ""};
  const Case cases[] = {
      {"the layout without the record", canvasStream(host, 0x50000, false), defaultFont, "paper.bmp"},
      {"the current layout", canvasStream(host, kCanvasMinorVersion, true), {12, kFontBold, "Courier"}, "paper.bmp"},
      // The oldest layout's one record of every text part never was the
      // canvas's: it is passed over as before.
      {"the oldest layout", oldStream(host, 0x30000, false, true, false, true), defaultFont, "old.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    P1Stream in(host);
    in.set_buffer(c.content.data(), static_cast<long>(c.content.size()));
    PartPtr<KAPESCanvas> canvas(makePart<KAPESCanvas>("KAPESCanvas"));
    canvas->ormelpActivatedBeforeRead(nullptr);
    canvas->internalize_from_stream(in);
    const NylExceptionRecord* failure = pendingNylException(env());
    ASSERT_EQ(failure, nullptr) << failure->classCode << " " << failure->reason;
    EXPECT_STREQ(canvas->_get_s_FileName(env()), c.file);
    // One font area is there in all three cases, also when the stream had no record for it.
    ASSERT_EQ(canvas->fonts(env()).size(), 1u);
    const FontRecord& font = canvas->fonts(env())[0];
    EXPECT_EQ(font.faceName, c.font.faceName);
    EXPECT_EQ(font.flags, c.font.flags);
    EXPECT_EQ(font.pointSize, c.font.pointSize);
    // The layout number is raised on reading, so the same canvas written again has a font record,
    // as the text form checked in the loop below shows.
    EXPECT_EQ(canvas->_get_ul_MinorVersion(env()), kCanvasMinorVersion);

    for (const bool text : {true, false}) {
      std::unique_ptr<P1Stream> out = streamOf(host, text);
      canvas->externalize_to_stream(*out);
      const std::string written = out->content();
      if (text) {
        EXPECT_NE(written.find("[MinorVersion]=00060000"), std::string::npos) << written;
        EXPECT_NE(written.find("FontName=" + c.font.faceName + "\n"), std::string::npos) << written;
      }
      std::unique_ptr<P1Stream> again = streamOf(host, text);
      again->set_buffer(written.data(), static_cast<long>(written.size()));
      PartPtr<KAPESCanvas> read(makePart<KAPESCanvas>("KAPESCanvas"));
      read->ormelpActivatedBeforeRead(nullptr);
      read->internalize_from_stream(*again);
      ASSERT_EQ(pendingNylException(env()), nullptr);
      EXPECT_EQ(dumpOf(read.get()), dumpOf(canvas.get()));
    }
  }
  // A canvas given an older layout number is still written in the layout
  // its record belongs to, so the stream reads back.
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, frame.get());
  canvas->_set_ul_MinorVersion(env(), 0x50000);
  canvas->_set_s_FileName(env(), "paper.bmp");
  const std::string content = written(host, frame.get(), true);
  PartPtr<> read(readBack(host, content, true));
  ASSERT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(subtreeDumps(static_cast<PContainerWindow*>(read.get())), subtreeDumps(frame.get())) << content;
}

TEST_F(Parts, FlagTokensOfTheDefinitionTextSetTheirBitOnlyWhenNonZero) {
  // the window's, the text part's and the graphic's tokens, then the class's flag
  const std::string common = "D D D D D D D D D D D D D D D D D D D D ";
  struct Case {
    const char* className;
    const char* own;
    unsigned long bit;
    bool set;
  };
  // For the graphic button a file name stands before the flag. The 3 in its first row is a number
  // and not a bit pattern: being other than 0 is enough to set the bit.
  const Case cases[] = {
      {"KAPESCheckBox", "D", kCheckedFlag, false},
      {"KAPESCheckBox", "V 0", kCheckedFlag, false},
      {"KAPESCheckBox", "V 1", kCheckedFlag, true},
      {"KAPESGraphicPushButton", "V pic.bmp V 3", kGraphicButtonFlag, true},
      {"KAPESGraphicPushButton", "D V 0", kGraphicButtonFlag, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + c.own);
    PartPtr<> part(newPart(c.className, 3));
    TokenReader reader(common + c.own);
    part->initializeAttributesFromFile(env(), reader);
    EXPECT_EQ(reader.badTokens, 0u);
    EXPECT_EQ((part->_get_ul_TolqaStyles(env()) & c.bit) != 0, c.set);
  }
  PartPtr<KAPESImage> image(newPart<KAPESImage>("KAPESImage", 4));
  // A value with the bits 1 and 8, so the check below can tell that neither of them is left over
  // once the definition has been read.
  image->_set_ul_Flags(env(), 9);
  TokenReader reader(common + "V pic.bmp V 1 V 2");
  image->initializeAttributesFromFile(env(), reader);
  EXPECT_EQ(image->_get_ul_Flags(env()), 4u) << "the image's own numbers are dropped";
  EXPECT_STREQ(image->_get_s_FileName(env()), "pic.bmp");
}

TEST_F(Parts, CanvasOnlyOnAFrameOrAPageAndFramesSizeWithTheScreen) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  PartPtr<PContainerWindow> notebook(newPart<PContainerWindow>("KAPESNotebook", 2, frame.get()));
  // The notebook belongs to the frame, which frees it, so its pointer has to give it up here.
  // Kept, it would free the notebook a second time.
  auto* page = newPart<PContainerWindow>("KAPESNotebookPageCanvas", 3, notebook.release());
  auto* button = newPart("KAPESPushButton", 4, frame.get());
  // Not attached to anything, so it can be tried on one parent after the other; the check answers
  // for a parent without adding the canvas to it.
  PartPtr<KAPESCanvas> canvas(makePart<KAPESCanvas>("KAPESCanvas"));
  EXPECT_TRUE(canvas->checkMakeIWindowPreconditions(env(), frame.get()));
  EXPECT_TRUE(canvas->checkMakeIWindowPreconditions(env(), page));
  ASSERT_EQ(pendingNylException(env()), nullptr);
  EXPECT_FALSE(canvas->checkMakeIWindowPreconditions(env(), button));
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, kCanvasGroup);
  EXPECT_EQ(pendingNylException(env())->reason, 1u);
  ormel::ormelExceptionFree(env());
  // What may stand on a canvas: a push button, neither a frame nor a canvas.
  EXPECT_TRUE(canvas->mayPWindowBeAdded(env(), nullptr, "KAPESPushButton", false, false));
  // Each refused class is asked for twice, quietly first, so that the check for no record comes
  // before the call that raises one.
  for (const char* refused : {"KAPESFrameWindow", "KAPESCanvas", "KAPESMenuBar"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(canvas->mayPWindowBeAdded(env(), nullptr, refused, false, true));
    EXPECT_EQ(pendingNylException(env()), nullptr) << "quiet";
    EXPECT_FALSE(canvas->mayPWindowBeAdded(env(), nullptr, refused, false, false));
    ASSERT_NE(pendingNylException(env()), nullptr);
    EXPECT_EQ(pendingNylException(env())->reason, 2u);
    ormel::ormelExceptionFree(env());
  }

  const OmnuiControls* builder = OmnuiControls::instance();
  // Left and bottom start at -1 and width and height at 0, values the results must not have, so
  // the call has to write all four.
  long left = -1, bottom = -1, width = 0, height = 0;
  frame->metaclassObject()->getDefaultRect(env(), left, bottom, width, height);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(bottom, 0);
  // The sizes are meant for a screen of 1024 by 768 and grow with it. The product comes before the
  // division, as 500 / 1024 in whole numbers would be 0; a screen 1280 wide gives 625.
  EXPECT_EQ(width, 500 * builder->screenWidth() / 1024);
  EXPECT_EQ(height, 400 * builder->screenHeight() / 768);
}

// A notebook stands on a canvas, a frame window or a notebook page, and
// holds notebook pages only.
TEST_F(Parts, NotebookStandsOnACanvasFrameOrPageAndHoldsPagesOnly) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
  auto* outer = newPart<PContainerWindow>("KAPESNotebook", 3, canvas);
  auto* page = newPart<PContainerWindow>("KAPESNotebookPage", 4, outer);
  auto* button = newPart("KAPESPushButton", 5, canvas);
  // Stays without a parent, so the same notebook can be asked about four parents in turn and about
  // the children it would accept.
  PartPtr<KAPESNotebookPart> notebook(makePart<KAPESNotebookPart>("KAPESNotebook"));
  // The casts give the list one element type, PWindow*, which the differing pointer types would
  // not agree on by themselves.
  for (PWindow* parent : {static_cast<PWindow*>(frame.get()), static_cast<PWindow*>(canvas),
                          static_cast<PWindow*>(page)}) {
    EXPECT_TRUE(notebook->checkMakeIWindowPreconditions(env(), parent));
    EXPECT_EQ(pendingNylException(env()), nullptr);
  }
  // A button is no parent for a notebook. Group 33000 is the notebook's own, with reason 1 for a
  // wrong parent here and reason 2 for a wrong child further down.
  EXPECT_FALSE(notebook->checkMakeIWindowPreconditions(env(), button));
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 33000u);
  EXPECT_EQ(pendingNylException(env())->reason, 1u);
  ormel::ormelExceptionFree(env());

  EXPECT_TRUE(notebook->mayPWindowBeAdded(env(), nullptr, "KAPESNotebookPageCanvas", false, false));
  EXPECT_FALSE(notebook->mayPWindowBeAdded(env(), nullptr, "KAPESPushButton", false, true));
  EXPECT_EQ(pendingNylException(env()), nullptr) << "quiet";
  EXPECT_FALSE(notebook->mayPWindowBeAdded(env(), nullptr, "KAPESPushButton", false, false));
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->reason, 2u);
  ormel::ormelExceptionFree(env());
}

TEST_F(Parts, CalendarAndGraphKeepTheirStylesAndAxisTitles) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* calendar = newPart<KAPESCalendar>("KAPESCalendar", 2, frame.get());
  auto* graph = newPart<KAPESGraph>("KAPESGraph", 3, frame.get());
  EXPECT_EQ(calendar->_get_l_Width(env()), 350);
  EXPECT_EQ(calendar->_get_ul_CalendarStyles(env()), 0x2804010u);
  EXPECT_EQ(graph->_get_l_Height(env()), 150);
  EXPECT_EQ(graph->_get_ul_GraphStyles(env()), 0x605u);
  EXPECT_STREQ(graph->_get_s_XAxisLabel(env()), "X axis");
  // A null title is refused, and the default "Y axis" is still there both right after this and in
  // the streams read back at the end.
  graph->_set_s_YAxisLabel(env(), nullptr);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, kGraphGroup);
  EXPECT_EQ(pendingNylException(env())->reason, 2u);
  ormel::ormelExceptionFree(env());
  EXPECT_STREQ(graph->_get_s_YAxisLabel(env()), "Y axis") << "a refused title keeps the old one";
  calendar->_set_ul_CalendarStyles(env(), 0x100010);
  graph->_set_ul_GraphStyles(env(), 0x41);
  // The ampersand is part of the %& and &% that enclose a text in the attribute line, so it is
  // written as &# there. The attribute and the streams keep the plain character.
  graph->_set_s_XAxisLabel(env(), "Month & day");
  graph->_set_s_Name(env(), "Graph1");
  const std::string line(graph->getAttributesAsString(env()));
  // The graph styles appear in decimal, 0x41 as 65, followed by the three texts in the order text,
  // X axis and Y axis.
  EXPECT_NE(line.find(" 0 65 %&Graph&% %&Month &# day&% %&Y axis&% "), std::string::npos) << line;
  for (bool text : {true, false}) {
    SCOPED_TRACE(text ? "text form" : "binary form");
    const std::string content = written(host, frame.get(), text);
    PartPtr<> read(readBack(host, content, text));
    ASSERT_EQ(pendingNylException(env()), nullptr);
    const std::vector<PWindow*>& children = static_cast<PContainerWindow*>(read.get())->children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(dynamic_cast<KAPESCalendar*>(children[0])->_get_ul_CalendarStyles(env()), 0x100010u);
    auto* g = dynamic_cast<KAPESGraph*>(children[1]);
    EXPECT_EQ(g->_get_ul_GraphStyles(env()), 0x41u);
    EXPECT_STREQ(g->_get_s_XAxisLabel(env()), "Month & day");
    EXPECT_STREQ(g->_get_s_YAxisLabel(env()), "Y axis");
  }
}

TEST_F(Parts, ContainerColumnsKeepTheirPlacesAndReadBackInBothForms) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* box = newPart<KAPESContainerControl>("KAPESContainerControl", 2, frame.get());
  EXPECT_EQ(box->_get_ul_HSpacing(env()), 5u);
  EXPECT_EQ(box->getColumnCount(env(), 0), 0u);
  // places refused on an empty list, then the list built around them
  struct Refused {
    long position;
    unsigned long classCode, reason;
  };
  // On an empty list even place 1 is too far, while 0 or -1 would do. Below -1 there is a reason
  // of its own, so the two mistakes can be told apart.
  for (const Refused& r : {Refused{1, 9000, 6}, Refused{-2, 9000, 7}}) {
    box->makeNewColumn(env(), 1, "x", 10, 0, 0, r.position, false);
    ASSERT_NE(pendingNylException(env()), nullptr) << r.position;
    EXPECT_EQ(pendingNylException(env())->classCode, r.classCode);
    EXPECT_EQ(pendingNylException(env())->reason, r.reason);
    ormel::ormelExceptionFree(env());
  }
  box->makeNewColumn(env(), 1, "Name", 60, 0, 0, -1, false);
  box->makeNewColumn(env(), 4, "Amount", 80, 1, 2, -1, false);
  // Place 0 puts the column in front, so the order becomes the nameless one, Name, Amount. The
  // attribute line and the column looked up by index after reading both rest on it.
  box->makeNewColumn(env(), 3, "", 30, 0, 0, 0, false);  // in front
  ASSERT_EQ(pendingNylException(env()), nullptr);
  box->makeNewColumn(env(), 1, "late", 10, 0, 0, 4, false);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->reason, 8u) << "beyond the end";
  ormel::ormelExceptionFree(env());
  // The second argument selects what is counted: 0 counts the three columns together, 1 finds
  // Amount with type 4, and 2 finds the types 3 and 1.
  EXPECT_EQ(box->getColumnCount(env(), 1), 1u) << "type 4 or 2";
  EXPECT_EQ(box->getColumnCount(env(), 2), 2u) << "type 3 or 1";
  box->deleteColumn(env(), -1);
  ASSERT_NE(pendingNylException(env()), nullptr) << "a negative place is out of range too";
  EXPECT_EQ(pendingNylException(env())->classCode, 35000u);
  ormel::ormelExceptionFree(env());
  // A record that this container does not hold. It is refused because of where it comes from,
  // whatever its values are.
  ContainerColumn outside;
  box->setColumnAttributes(env(), &outside, 1, "x", 1, 0, 0, false);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->reason, 10u) << "a column of no part of this one";
  ormel::ormelExceptionFree(env());
  box->_set_s_Name(env(), "Box1");
  // The number of columns comes first, then type, text, width, heading style and data style of
  // each between %& and &%. An empty text is written as an underscore, or the fields after it
  // would move up by one.
  EXPECT_NE(std::string(box->getAttributesAsString(env())).find(" 3 %&3 _ 30 0 0&% %&1 Name 60 0 0&% %&4 Amount 80 1 2&% "),
            std::string::npos)
      << std::string(box->getAttributesAsString(env()));

  for (bool text : {true, false}) {
    SCOPED_TRACE(text ? "text form" : "binary form");
    const std::string content = written(host, frame.get(), text);
    PartPtr<> read(readBack(host, content, text));
    ASSERT_EQ(pendingNylException(env()), nullptr);
    auto* r = dynamic_cast<KAPESContainerControl*>(static_cast<PContainerWindow*>(read.get())->children().at(0));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->getColumnCount(env(), 0), 3u);
    const ContainerColumn* amount = r->getColumnWithIndex(env(), 2);
    EXPECT_EQ(amount->textOrFileName, "Amount");
    EXPECT_EQ(amount->columnWidth, 80u);
    EXPECT_EQ(amount->dataStyle, 2u);
    EXPECT_EQ(written(host, read.get(), text), content);
  }
  PartPtr<KAPESContainerControl> copy(makePart<KAPESContainerControl>("KAPESContainerControl"));
  box->copyAttributes(env(), copy.get(), false);
  // The column is deleted from the source after the copying, and the copy still has three, so the
  // two do not share their lists.
  box->deleteColumn(env(), 0);
  EXPECT_EQ(box->getColumnCount(env(), 0), 2u);
  EXPECT_EQ(copy->getColumnCount(env(), 0), 3u) << "the copy keeps columns of its own";
}

TEST_F(Parts, ReferenceAndExchangePartsKeepTheirTexts) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* reference = newPart<KAPESVComponentReference>("KAPESVComponentReference", 2, frame.get());
  auto* client = newPart<KAPESDDEClient>("KAPESDDEClient", 3, frame.get());
  EXPECT_EQ(reference->_get_l_Width(env()), 40);
  EXPECT_STREQ(reference->_get_s_NotScrEvt(env()), "");
  reference->_set_s_CompInstan(env(), nullptr);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, kComponentReferenceGroup);
  EXPECT_EQ(pendingNylException(env())->reason, 6u);
  ormel::ormelExceptionFree(env());
  reference->_set_s_RefPart(env(), "A");
  reference->_set_s_RefParent(env(), "B");
  client->_set_s_ApplicationName(env(), "Sheet");
  client->_set_s_TopicName(env(), "Book1");
  client->_set_s_DDEParentItemList(env(), "R1C1 Field1 R2C2");
  client->_set_s_Name(env(), "Dde1");
  const std::string refLine(reference->getAttributesAsString(env()));
  // These texts are written as character codes in hex with a closing 00: "B" gives 4200, "A" gives
  // 4100, and an empty text is just 00. The parent was set after the part and still comes first.
  EXPECT_NE(refLine.find(" 00 00 4200 4100 00 "), std::string::npos) << refLine << ": the parent before the part";
  const std::string line(client->getAttributesAsString(env()));
  // The item list is written in pairs, item and field joined by a bar. R2C2 has no field, so its
  // bar is followed by nothing. The attribute itself keeps the blanks, as the streams read back
  // show.
  EXPECT_NE(line.find("%&Sheet&% %&Book1&% %&R1C1|Field1 R2C2|&% "), std::string::npos) << line;
  for (bool text : {true, false}) {
    SCOPED_TRACE(text ? "text form" : "binary form");
    const std::string content = written(host, frame.get(), text);
    EXPECT_EQ(text, content.find("RefParent=B") != std::string::npos);
    PartPtr<> read(readBack(host, content, text));
    ASSERT_EQ(pendingNylException(env()), nullptr);
    const std::vector<PWindow*>& children = static_cast<PContainerWindow*>(read.get())->children();
    ASSERT_EQ(children.size(), 2u);
    auto* r = dynamic_cast<KAPESVComponentReference*>(children[0]);
    auto* c = dynamic_cast<KAPESDDEClient*>(children[1]);
    ASSERT_TRUE(r && c);
    EXPECT_STREQ(r->_get_s_RefPart(env()), "A");
    EXPECT_STREQ(r->_get_s_RefParent(env()), "B");
    EXPECT_STREQ(c->_get_s_TopicName(env()), "Book1");
    EXPECT_STREQ(c->_get_s_DDEParentItemList(env()), "R1C1 Field1 R2C2");
  }
}

TEST_F(Parts, NonVisualAndEmbeddedPartsReadBackInBothForms) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* timer = newPart<KAPESTimer>("KAPESTimer", 2, frame.get());
  auto* animation = newPart<KAPESAnimationControl>("KAPESAnimationControl", 3, frame.get());
  auto* bean = newPart<KAPESJavaBean>("KAPESJavaBean", 4, frame.get());
  auto* ocx = newPart<KAPESOCX>("KAPESOCX", 5, frame.get());
  EXPECT_EQ(timer->_get_ul_Interval(env()), 100u);
  EXPECT_EQ(timer->_get_ul_Multiplier(env()), 1u);
  EXPECT_EQ(animation->_get_ul_Flags(env()), 8u);
  EXPECT_EQ(bean->_get_l_Width(env()), 80);
  // The flag is set by writing or reading the part. It is false here, true in the part read from
  // the stream, and true in this very part at the end, after two writings.
  EXPECT_FALSE(ocx->_get_b_Init(env())) << "never streamed yet";
  timer->_set_ul_Interval(env(), 250);
  animation->_set_s_FileName(env(), "spin.avi");
  bean->_set_s_JarName(env(), "chart.jar");
  timer->_set_s_Name(env(), "Timer1");
  // Compares the first 32 characters, which end with the 0 after 393216. The second word is the
  // parent's name, here the frame's, made from its identifier 1.
  EXPECT_EQ(std::string(timer->getAttributesAsString(env())).substr(0, 32), "Timer1 FRA0000001 2 600 393216 0");
  for (bool text : {true, false}) {
    SCOPED_TRACE(text ? "text form" : "binary form");
    const std::string content = written(host, frame.get(), text);
    if (text) {
      const std::size_t jar = content.find("[JarName]=chart.jar");
      EXPECT_LT(jar, content.find("PartName=JavaBean", jar)) << "the bean's own field comes first";
    }
    PartPtr<> read(readBack(host, content, text));
    ASSERT_EQ(pendingNylException(env()), nullptr);
    const std::vector<PWindow*>& children = static_cast<PContainerWindow*>(read.get())->children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(dynamic_cast<KAPESTimer*>(children[0])->_get_ul_Interval(env()), 250u);
    EXPECT_STREQ(dynamic_cast<KAPESAnimationControl*>(children[1])->_get_s_FileName(env()), "spin.avi");
    EXPECT_STREQ(dynamic_cast<KAPESJavaBean*>(children[2])->_get_s_JarName(env()), "chart.jar");
    EXPECT_TRUE(dynamic_cast<KAPESOCX*>(children[3])->_get_b_Init(env()));
    EXPECT_EQ(written(host, read.get(), text), content);
  }
  EXPECT_TRUE(ocx->_get_b_Init(env())) << "written once";
}

TEST_F(Parts, AnimationControlOfAnOlderLayoutGetsItsDefaults) {
  // a window part of the 0x40000 layout with nothing of its class after it
  PartPtr<> source(newPart("KAPESOCX", 3));
  P1Stream out(host);
  source->externalize_to_stream(out);
  const std::string content = out.content();
  P1Stream in(host);
  in.set_buffer(content.data(), static_cast<long>(content.size()));
  // The root's class is chosen by whoever reads, so the bytes written by the other part can be
  // given to an animation control. They end where its own fields would begin.
  PartPtr<KAPESAnimationControl> part(makePart<KAPESAnimationControl>("KAPESAnimationControl"));
  part->ormelpActivatedBeforeRead(nullptr);
  part->internalize_from_stream(in);
  ASSERT_EQ(pendingNylException(env()), nullptr);
  // Not 0 but the same value a newly made animation control has, so a part from an older stream
  // behaves like a new one.
  EXPECT_EQ(part->_get_ul_Flags(env()), 8u);
  EXPECT_STREQ(part->_get_s_FileName(env()), "");
  EXPECT_EQ(part->_get_ul_MinorVersion(env()), kAnimationMinorVersion);
}

}  // namespace

TEST_F(Parts, AGraphOfTheOlderLayoutTakesItsNineteenTexts) {
  std::string content = oldStream(host, 0x30000, false, false, false);
  {
    P1Stream tail(host);
    // Follow the older stream in a fixed order, as texts throughout, numbers and colours included.
    // Months and Sales become the axis titles; the size in front of a font is split off from its
    // name.
    const char* texts[19] = {"dropped", "3", "255:0:128", "Months", "1:2:3", "12 Times New Roman", "Sales",
                             "4:5:6",   "7:8:9", "9 Courier", "10:11:12", "", "2", "13:14:15", "16:17", "1",
                             "x",       "y",     "2"};
    for (const char* t : texts) tail.write_string(t);
    content += tail.content();
  }
  P1Stream in(host);
  in.set_buffer(content.data(), static_cast<long>(content.size()));
  PartPtr<KAPESGraph> graph(makePart<KAPESGraph>("KAPESGraph"));
  graph->ormelpActivatedBeforeRead(nullptr);
  graph->internalize_from_stream(in);
  ASSERT_EQ(pendingNylException(env()), nullptr);
  // Were a text left over or one too many asked for, position and length would differ, even if the
  // values checked below happened to be right.
  EXPECT_EQ(in.get_position(), in.get_length()) << "every text read";
  EXPECT_EQ(graph->get_ulVP(env()), 0u) << "written in the current layout at the next save";
  EXPECT_EQ(graph->_get_ul_GraphStyles(env()), 0x140u | 0x2u | 0x10u);
  EXPECT_STREQ(graph->_get_s_XAxisLabel(env()), "Months");
  EXPECT_STREQ(graph->_get_s_YAxisLabel(env()), "Sales");
  EXPECT_NE(graph->_get_ul_TolqaStyles(env()) & kDemoDataFlag, 0u);
  struct Colour {
    unsigned long area, red, green, blue;
  };
  // The areas are not in the order of the texts: the first colour, 255:0:128, belongs to area 5.
  // The last row comes from "16:17", which has no third number, and the missing blue is 0.
  for (const Colour& c : {Colour{5, 255, 0, 128}, Colour{2, 1, 2, 3}, Colour{3, 4, 5, 6}, Colour{0, 10, 11, 12},
                          Colour{6, 16, 17, 0}}) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(graph->getRed(env(), c.area), c.red);
    EXPECT_EQ(graph->getGreen(env(), c.area), c.green);
    EXPECT_EQ(graph->getBlue(env(), c.area), c.blue);
  }
  const auto& fonts = graph->fonts(env());
  // The fonts are indexed up to 2 below, so the test stops here when there are fewer than three
  // areas.
  ASSERT_GE(fonts.size(), 3u);
  // The first blank ends the size, and the rest is the face name with its own blanks: "12 Times
  // New Roman" gives 12 and three words.
  EXPECT_EQ(fonts[1].faceName, "Times New Roman");
  EXPECT_EQ(fonts[1].pointSize, 12u);
  EXPECT_EQ(fonts[1].flags, 0u);
  EXPECT_EQ(fonts[2].faceName, "Courier");
}

namespace {

TEST_F(Parts, NotebookFindsItsPagesByHandleAndMarksAddedPages) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* notebook = dynamic_cast<KAPESNotebookPart*>(newPart("KAPESNotebook", 2, frame.get()));
  ASSERT_NE(notebook, nullptr);
  EXPECT_FALSE(notebook->_get_b_NBPAddedButNotShowYet(env()));
  auto* first = dynamic_cast<KAPESNotebookPagePart*>(newPart("KAPESNotebookPage", 3, notebook));
  auto* second = dynamic_cast<KAPESNotebookPagePart*>(newPart("KAPESNotebookPage", 4, notebook));
  EXPECT_TRUE(notebook->_get_b_NBPAddedButNotShowYet(env())) << "an added page waits for the notebook's layout";
  frame->restorePWindow(env(), nullptr, -1);
  EXPECT_FALSE(notebook->areNBPsBeingAdded(env())) << "only while the live notebook is built";
  // A page has a handle once the live notebook exists, so this comes after the restoring. A handle
  // of 0 would make the search that follows meaningless.
  ASSERT_NE(second->get_ulPageId(env()), 0u);
  EXPECT_EQ(notebook->getNotebookPagePWindowWithPageHandle(env(), second->get_ulPageId(env()), true), second);
  EXPECT_EQ(notebook->getNotebookPagePWindowWithPageHandle(env(), first->get_ulPageId(env()), true), first);
  EXPECT_EQ(pendingNylException(env()), nullptr);

  // Larger than either handle, as it adds both of them and 100, so it belongs to neither page.
  const unsigned long unknown = first->get_ulPageId(env()) + second->get_ulPageId(env()) + 100;
  // The last argument decides whether a miss is reported. The answer is null both times; with true
  // a record of the notebook's group is left as well.
  EXPECT_EQ(notebook->getNotebookPagePWindowWithPageHandle(env(), unknown, false), nullptr);
  EXPECT_EQ(pendingNylException(env()), nullptr) << "no report asked for";
  EXPECT_EQ(notebook->getNotebookPagePWindowWithPageHandle(env(), unknown, true), nullptr);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 33000u);
  EXPECT_EQ(pendingNylException(env())->reason, 4u);
  ormel::ormelExceptionFree(env());
  frame->deleteIWindow(env());
}

}  // namespace

// The base operations a part class answers in its own way, called by name
// through the object model as the settings pages call them: the class's
// main style word, the format's flags with the text, and the text.
TEST(PartBaseOperations, AnsweredByTheClassesThatHaveThem) {
  // This test runs without the fixture, so nothing frees a pending record after it. It ends by
  // checking that there is none.
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  struct Case {
    const char* className;
    unsigned long set;       // the word given to setAttributes
    unsigned long answered;  // what getAttributes then answers
  };
  // Timer and menu bar answer 0 whatever they are given, having no style word to keep. For the
  // three others the word comes back unchanged.
  const Case cases[] = {
      {"KAPESTimer", 0x5, 0},   {"KAPESImage", 0x9, 0x9}, {"KAPESAnimationControl", 0x3, 0x3},
      {"KAPESMenuBar", 0x7, 0}, {"KAPESContainerControl", 0x12, 0x12},
  };
  unsigned long id = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    PWindow* part = newPart(c.className, id++, frame.get());
    // The argument type is spelled out because the method is found by name and called without a
    // declaration that could convert the value.
    ormel::ormelCall<void, unsigned long>(ormel::ormelResolveByName(part, "setAttributes"), part, env(), c.set);
    EXPECT_EQ(ormel::ormelCall<unsigned long>(ormel::ormelResolveByName(part, "getAttributes"), part, env()),
              c.answered);
    EXPECT_EQ(pendingNylException(env()), nullptr);
  }
  // The children stand in the order of the table, so the image is at 1 and the timer, used below,
  // at 0.
  auto* image = dynamic_cast<KAPESImage*>(frame->children().at(1));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->_get_ul_Flags(env()), 0x9u);

  PWindow* field = newPart("KAPESEntryField", id++, frame.get());
  PWindow* timer = frame->children().at(0);
  // The flags are one text of four numbers. A part class without a format answers an empty text,
  // as the timer does, and that is no error.
  EXPECT_EQ(field->getValidationFlags(env()), "1 255 0 46");
  EXPECT_EQ(timer->getValidationFlags(env()), "");
  // Sets text and flags in one call. The later setText changes the text and is the plain way for a
  // part that has nothing to validate.
  field->setTextAndValidationFlags(env(), "12", "0 5 2 44");
  EXPECT_EQ(field->getValidationFlags(env()), "0 5 2 44");
  EXPECT_STREQ(field->queryWindowText(env()), "12");
  field->setText(env(), "Typed");
  EXPECT_STREQ(field->queryWindowText(env()), "Typed");
  timer->setText(env(), "ignored");
  timer->setTextAndValidationFlags(env(), "ignored", "1 2 3 4");
  // Null and not an empty text: a timer has no text at all. The two calls before it were ignored,
  // and the last check shows that they left no record either.
  EXPECT_EQ(timer->queryWindowText(env()), nullptr);
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

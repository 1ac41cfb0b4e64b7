// The subfile parts: their defaults and attribute texts, the stream in
// both forms with the older layouts, the placement rules and the column's
// value lists, the part-definition values and the copy, and the look of
// the live subfile.
#include <gtest/gtest.h>

#include "gui/controlkit/subfile/acontainer.h"
#include "gui/controlkit/subfile/subfile.h"
#include "gui/controlkit/subfile/subfiletoolbar.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

std::string dumpOfSubtree(PWindow* part) {
  std::vector<std::pair<std::string, std::string>> attributes;
  part->describeAttributes(env(), attributes);
  std::string out = part->get_s_ClassName(env());
  for (const auto& [name, value] : attributes) out += "\n" + name + "=" + value;
  if (auto* c = dynamic_cast<PContainerWindow*>(part))
    for (PWindow* child : c->children()) out += "\n" + dumpOfSubtree(child);
  return out;
}

// The failure pending (group and reason, 0 0 for none), then cleared.
std::pair<unsigned long, unsigned long> takeFailure() {
  const NylExceptionRecord* record = pendingNylException(env());
  const std::pair<unsigned long, unsigned long> failure =
      record ? std::make_pair<unsigned long, unsigned long>(record->classCode, record->reason)
             : std::make_pair(0ul, 0ul);
  ormel::ormelExceptionFree(env());
  return failure;
}

// The items a part-definition reader hands out in turn; past the last "D".
class ItemListReader : public PartDefinitionReader {
public:
  explicit ItemListReader(std::vector<std::string> items) : items_(std::move(items)) {}
  bool readDefinitionLong() override { return item([&](const std::string& v) { longValue = std::stol(v); }); }
  bool readDefinitionString() override { return item([&](const std::string& v) { textValue = v; }); }
  bool readDefinitionHexLong() override { return item([&](const std::string& v) { hexValue = std::stoul(v, nullptr, 16); }); }
  bool readDefinitionChar() override { return item([&](const std::string& v) { charValue = v[0]; }); }
  void readDefinitionWord() override { textValue = next(); }

private:
  template <class F>
  bool item(F store) {
    if (next() == "D") return true;
    store(next());
    return false;
  }
  std::string next() { return at_ < items_.size() ? items_[at_++] : "D"; }
  std::vector<std::string> items_;
  std::size_t at_ = 0;
};

// How many items the inherited reading of a part takes.
template <class Read>
std::size_t inheritedItems(Read read) {
  ItemCounter counter;
  read(counter);
  return counter.n;
}

// A frame with a subfile and one column, all with their defaults.
struct SubfileFixture {
  PartPtr<PContainerWindow> frame{newPart<PContainerWindow>("KAPESFrameWindow", 1)};
  KAPESSubfile* subfile = newPart<KAPESSubfile>("KAPESSubfile", 3, frame.get());
  KAPESSubfileEntryField* column = newPart<KAPESSubfileEntryField>("KAPESSubfileEntryField", 5, subfile);
  SubfileFixture() { frame->_set_p_GUIDO(env(), asGUIDO(newDocument())); }
};

std::string attributeText(PWindow* part) { return std::string(part->getAttributesAsString(env())); }

}  // namespace

TEST(SubfileParts, NewPartsTakeTheirDefaultsAndWriteTheirAttributeTexts) {
  SubfileFixture f;
  ASSERT_EQ(takeFailure(), std::make_pair(0ul, 0ul));
  KAPESSubfile* s = f.subfile;
  EXPECT_EQ(s->_get_ul_SubfileStyles(env()), 0x69u);
  EXPECT_EQ(s->getSelection(env()), 0u);
  EXPECT_EQ(s->_get_l_Width(env()), 405);
  EXPECT_EQ(s->_get_l_Height(env()), 180);
  EXPECT_STREQ(s->_get_s_PageDownTipText(env()), "");
  EXPECT_EQ(s->fontAreas(env()), 2u);
  EXPECT_FALSE(s->isTextType(env()));
  // selection 0, bit 0x8, not 0x10, separators 1, leading space, no buttons
  // shown or active, flag clear, no buttons, six empty tips, then the
  // first of the fonts (a default one).
  EXPECT_NE(attributeText(s).find(" 0 1 0 1 1 0 0 0 0 %&&% %&&% %&&% %&&% %&&% %&&% 1 %&&% "), std::string::npos)
      << attributeText(s);

  KAPESSubfileEntryField* c = f.column;
  EXPECT_STREQ(c->_get_s_Text(env()), "SubfileEntryField\x1F\x1F\x1F");
  EXPECT_EQ(c->_get_l_ColumnWidth(env()), -1);
  EXPECT_EQ(c->_get_us_DataLength(env()), 8);
  EXPECT_EQ(c->_get_ul_TolqaStyles(env()) & 0x90000u, 0x90000u) << "both three-way options 0";
  const std::string name = c->_get_s_Name(env());
  // name, one heading line of three, options 0 0 0 0, flag, message, width, flag, no values
  EXPECT_NE(attributeText(c).find(" " + name + " 1 %&SubfileEntryField&% %&&% %&&% 0 0 0 0 0 %&&% -1 0 0 "),
            std::string::npos)
      << attributeText(c);

  struct Heading {
    const char* text;
    const char* items;
  };
  const Heading headings[] = {
      {"\x1F\x1F\x1F", " 0 %&&% %&&% %&&% "},
      {"A\x1F" "B\x1F\x1F", " 2 %&A&% %&B&% %&&% "},
      {"\x1F\x1F" "C\x1F", " 3 %&&% %&&% %&C&% "},
  };
  for (const Heading& h : headings) {
    c->_set_s_Text(env(), h.text);
    EXPECT_NE(attributeText(c).find(name + h.items), std::string::npos) << attributeText(c);
  }

  // The values go only with a check against the list; a number loses its plus.
  c->addMultTextEntry(env(), "+12", -1, 0);
  c->addMultTextEntry(env(), "7", -1, 0);
  c->_set_us_DataType(env(), 0);
  c->_set_us_ValidityCheck(env(), 3);
  EXPECT_TRUE(attributeText(c).ends_with(" -1 0 2 %&12&% %&7&% ")) << attributeText(c);
  c->_set_us_ValidityCheck(env(), 1);
  EXPECT_TRUE(attributeText(c).ends_with(" -1 0 0 ")) << "the value count ends the line: " << attributeText(c);

  auto* message = newPart<KAPESMessageSubfile>("KAPESMessageSubfile", 7, f.frame.get());
  EXPECT_EQ(message->_get_l_Height(env()), 50);
}

TEST(SubfileParts, StreamedInBothFormsAndReadFromOlderLayouts) {
  OrmelStreamHost host;
  SubfileFixture f;
  f.subfile->_set_ul_SubfileStyles(env(), 0x3F3E2);
  f.subfile->_set_s_FirstRecTipText(env(), "First\nrecord");
  f.subfile->_set_s_LastRecTipText(env(), "Last & least");
  f.column->_set_l_ColumnWidth(env(), 77);
  f.column->addMultTextEntry(env(), "one value", -1, 0);
  f.column->addMultTextEntry(env(), "db", -1, 1);
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    std::unique_ptr<P1Stream> out = streamOf(host, text);
    f.frame->externalize_to_stream(*out);
    const std::string content = out->content();
    std::unique_ptr<P1Stream> in = streamOf(host, text);
    in->set_buffer(content.data(), static_cast<long>(content.size()));
    PartPtr<PContainerWindow> back(makePart<PContainerWindow>("KAPESFrameWindow"));
    back->internalize_from_stream(*in);
    ASSERT_FALSE(host.exceptionPending());
    EXPECT_EQ(in->get_position(), in->get_length()) << "read to its end";
    EXPECT_EQ(dumpOfSubtree(back.get()), dumpOfSubtree(f.frame.get()));
    auto* subfile = dynamic_cast<KAPESSubfile*>(back->children().at(0));
    ASSERT_NE(subfile, nullptr);
    EXPECT_STREQ(subfile->_get_s_FirstRecTipText(env()), "First\nrecord");
    auto* column = dynamic_cast<KAPESSubfileEntryField*>(subfile->children().at(0));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->_get_l_ColumnWidth(env()), 77);
    EXPECT_STREQ(column->getMultTextEntry(env(), 0, 1), "db");
  }

  // The subfile of 0x60000 had its style word but no tips: every button shown.
  {
    P1Stream own(host);
    own.write_unsigned_long_hex(0x3F3E2);
    for (int i = 0; i < 6; ++i) own.write_string(i == 0 ? "First\nrecord" : i == 5 ? "Last & least" : "");
    PartPtr<KAPESSubfile> lone(newPart<KAPESSubfile>("KAPESSubfile", 9));
    lone->_set_ul_SubfileStyles(env(), 0x3F3E2);
    lone->_set_s_FirstRecTipText(env(), "First\nrecord");
    lone->_set_s_LastRecTipText(env(), "Last & least");
    P1Stream whole(host);
    lone->externalize_to_stream(whole);
    P1Stream older(host);
    older.write_unsigned_long_hex(0x1A2);
    const std::string content = recordedAs(whole.content(), own.content(), 0x60000, older.content());
    ASSERT_FALSE(content.empty());
    PartPtr<KAPESSubfile> back = readBinary<KAPESSubfile>(host, "KAPESSubfile", content);
    EXPECT_FALSE(host.exceptionPending());
    EXPECT_EQ(back->_get_ul_SubfileStyles(env()), 0x3F1A2u);
    EXPECT_STREQ(back->_get_s_FirstRecTipText(env()), "");
    EXPECT_EQ(back->_get_ul_MinorVersion(env()), kSubfileMinorVersion);
  }

  // Columns: of 0x90000 with a width and no lists; of before 0x80000 with
  // the heading and options where the width now stands.
  PartPtr<KAPESSubfileEntryField> lone(newPart<KAPESSubfileEntryField>("KAPESSubfileEntryField", 11));
  P1Stream own(host);
  own.write_long(-1);
  own.write_long(0);
  own.write_long(0);
  {
    P1Stream whole(host);
    lone->externalize_to_stream(whole);
    P1Stream older(host);
    older.write_long(33);
    PartPtr<KAPESSubfileEntryField> back = readBinary<KAPESSubfileEntryField>(
        host, "KAPESSubfileEntryField", recordedAs(whole.content(), own.content(), 0x90000, older.content()));
    EXPECT_FALSE(host.exceptionPending());
    EXPECT_EQ(back->_get_l_ColumnWidth(env()), 33);
    EXPECT_EQ(back->getMultTextEntryCount(env(), 0), 0);
    EXPECT_EQ(back->_get_ul_MinorVersion(env()), kSubfileColumnMinorVersion);
  }
  {
    // Before 0x90000 the format held no output currency symbol: an empty
    // string ("    0") before the entry field's six numbers and seven texts.
    lone->_set_ul_MinorVersion(env(), 0x70000);
    P1Stream whole(host);
    lone->externalize_to_stream(whole);
    std::string current = whole.content();
    const std::size_t entryFields = 6 + 7 * 5;
    const std::size_t at = current.size() - own.content().size() - entryFields - 5;
    ASSERT_EQ(current.substr(at, 5), "    0");
    current.erase(at, 5);
    P1Stream older(host);
    older.write_string("Line 1\nLine 2");
    older.write_boolean(false);  // not hidden
    older.write_boolean(true);
    older.write_unsigned_short(2);
    older.write_unsigned_short(1);
    PartPtr<KAPESSubfileEntryField> back = readBinary<KAPESSubfileEntryField>(
        host, "KAPESSubfileEntryField", recordedAs(current, own.content(), 0x70000, older.content()));
    EXPECT_FALSE(host.exceptionPending());
    EXPECT_STREQ(back->_get_s_Text(env()), "Line 1\x1FLine 2\x1F\x1F");
    EXPECT_EQ(back->_get_ul_TolqaStyles(env()) & (kFlagVisible | 0x3F8000u),
              kFlagVisible | 0x8000u | 0x40000u | 0x100000u);
    EXPECT_EQ(back->_get_l_ColumnWidth(env()), -1);
    EXPECT_EQ(back->_get_ul_MinorVersion(env()), kSubfileColumnMinorVersion);
  }
}

// Replaces the first line beginning with `key` at or after `from` by
// `lines` (none: the line goes); the position after what was put there.
std::size_t replaceLine(std::string& text, const std::string& key, std::size_t from, const std::string& lines) {
  const std::size_t found = text.find(key, from);
  if (found == std::string::npos) {
    ADD_FAILURE() << "no " << key;
    return from;
  }
  const std::size_t start = text.rfind('\n', found) + 1;
  text.replace(start, text.find('\n', found) + 1 - start, lines);
  return start + lines.size();
}

// A subfile recorded with the text window's version in the text form: one
// this system stored before subfiles had data of their own ends after its
// columns, one of the older layout goes on with its selection and four
// switches, and its column of 0x90000 holds a width.
TEST(SubfileParts, TheTextFormTellsEarlierSubfilesFromTheOlderLayout) {
  OrmelStreamHost host;
  SubfileFixture f;
  f.column->_set_l_ColumnWidth(env(), 33);
  std::unique_ptr<P1Stream> out = streamOf(host, true);
  f.frame->externalize_to_stream(*out);
  const std::string written = out->content();
  struct Case {
    const char* name;
    bool older;
    unsigned long styles;
    long width;
  };
  for (const Case& c : {Case{"this system's earlier subfile", false, 0x69, -1},
                        Case{"older layout", true, 0x3F07C, 33}}) {
    SCOPED_TRACE(c.name);
    std::string text = written;
    std::size_t at = text.find("BEGIN_OBJECT=KAPESSubfile\n");
    ASSERT_NE(at, std::string::npos) << text;
    at = replaceLine(text, "[MinorVersion]=", at, "            [MinorVersion]=00050000\n");
    at = text.find("BEGIN_OBJECT=KAPESSubfileEntryField", at);
    at = replaceLine(text, "[MinorVersion]=", at, "                [MinorVersion]=00090000\n");
    at = replaceLine(text, "[ColumnWidth]=", at, c.older ? "                [ColumnWidth]=33\n" : "");
    for (int i = 0; i < 2; ++i) at = replaceLine(text, "Count=", at, "");
    at = replaceLine(text, "SubfileStyles=", at,
                     c.older ? "            Selection=2\n            A=1\n            B=1\n            C=1\n"
                               "            D=1\n"
                             : "");
    for (int i = 0; i < 6; ++i) at = replaceLine(text, "TipText=", at, "");
    std::unique_ptr<P1Stream> in = streamOf(host, true);
    in->set_buffer(text.data(), static_cast<long>(text.size()));
    PartPtr<PContainerWindow> back(makePart<PContainerWindow>("KAPESFrameWindow"));
    back->internalize_from_stream(*in);
    ASSERT_FALSE(host.exceptionPending()) << text;
    EXPECT_EQ(in->get_position(), in->get_length()) << "read to its end\n" << text;
    auto* subfile = dynamic_cast<KAPESSubfile*>(back->children().at(0));
    ASSERT_NE(subfile, nullptr);
    EXPECT_EQ(subfile->_get_ul_SubfileStyles(env()), c.styles);
    EXPECT_STREQ(subfile->_get_s_FirstRecTipText(env()), "");
    auto* column = dynamic_cast<KAPESSubfileEntryField*>(subfile->children().at(0));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->_get_l_ColumnWidth(env()), c.width);
    // The frame's own value after its children still reads as its own.
    EXPECT_EQ(dumpOfSubtree(back.get()).substr(0, 200), dumpOfSubtree(f.frame.get()).substr(0, 200));
  }
}

// In the binary form a subfile of the text window's version whose column
// is of the older column layout, which this system's earlier subfiles
// never held, is of the older layout: its selection and switches are read.
TEST(SubfileParts, TheBinaryFormTakesASubfileWithAnOlderColumnAsTheOlderLayout) {
  OrmelStreamHost host;
  PartPtr<KAPESSubfile> subfile(newPart<KAPESSubfile>("KAPESSubfile", 9));
  auto* column = newPart<KAPESSubfileEntryField>("KAPESSubfileEntryField", 11, subfile.get());
  column->_set_ul_MinorVersion(env(), 0x70000);
  P1Stream columnNow(host);
  column->externalize_to_stream(columnNow);
  P1Stream whole(host);
  subfile->externalize_to_stream(whole);
  std::string content = whole.content();
  const std::size_t columnAt = content.find(columnNow.content());
  ASSERT_NE(columnAt, std::string::npos);

  // The column as the older layout stored it: no output currency symbol,
  // and the heading and options where the width and lists now stand.
  std::string olderColumn = columnNow.content();
  const std::size_t columnOwn = 3 * 4, entryFields = 6 + 7 * 5;
  const std::size_t symbol = olderColumn.size() - columnOwn - entryFields - 5;
  ASSERT_EQ(olderColumn.substr(symbol, 5), "    0");
  olderColumn.erase(symbol, 5);
  olderColumn.resize(olderColumn.size() - columnOwn);
  P1Stream columnFields(host);
  columnFields.write_string("Qty");
  columnFields.write_boolean(true);
  columnFields.write_boolean(false);
  columnFields.write_unsigned_short(0);
  columnFields.write_unsigned_short(0);
  olderColumn += columnFields.content();

  // The subfile's style word and tips give way to the older fields.
  P1Stream own(host);
  own.write_unsigned_long_hex(subfile->_get_ul_SubfileStyles(env()));
  for (int i = 0; i < 6; ++i) own.write_string("");
  P1Stream older(host);
  older.write_unsigned_short(2);
  for (int i = 0; i < 4; ++i) older.write_boolean(true);
  ASSERT_EQ(content.compare(content.size() - own.content().size(), own.content().size(), own.content()), 0);
  content = content.substr(0, content.size() - own.content().size()) + older.content();
  content.replace(columnAt, columnNow.content().size(), olderColumn);
  for (std::size_t i = 0; i < 4; ++i) content[i] = static_cast<char>((0x50000u >> (8 * i)) & 0xFF);

  P1Stream in(host);
  in.set_buffer(content.data(), static_cast<long>(content.size()));
  PartPtr<KAPESSubfile> back(makePart<KAPESSubfile>("KAPESSubfile"));
  back->ormelpActivatedBeforeRead(nullptr);
  back->internalize_from_stream(in);
  ASSERT_FALSE(host.exceptionPending());
  EXPECT_EQ(in.get_position(), in.get_length()) << "read to its end";
  EXPECT_EQ(back->_get_ul_SubfileStyles(env()), 0x3F07Cu);
  ASSERT_EQ(back->children().size(), 1u);
  auto* backColumn = dynamic_cast<KAPESSubfileEntryField*>(back->children()[0]);
  ASSERT_NE(backColumn, nullptr);
  EXPECT_STREQ(backColumn->_get_s_Text(env()), "Qty\x1F\x1F\x1F");
}

TEST(SubfileParts, OnlyColumnsInASubfileAndTheMessageSubfileOnAFrame) {
  SubfileFixture f;
  PartPtr<> button(makePart("KAPESPushButton"));
  EXPECT_FALSE(f.subfile->mayPWindowBeAdded(env(), button.get(), nullptr, true, false));
  EXPECT_EQ(takeFailure(), std::make_pair(kSubfileGroup, 1ul));
  EXPECT_FALSE(f.subfile->mayPWindowBeAdded(env(), button.get(), nullptr, true, true));
  EXPECT_EQ(takeFailure(), std::make_pair(0ul, 0ul)) << "quiet";
  EXPECT_TRUE(f.subfile->mayPWindowBeAdded(env(), nullptr, "KAPESSubfileEntryField", false, false));

  PartPtr<> stray(makePart("KAPESSubfileEntryField"));
  EXPECT_FALSE(stray->checkMakeIWindowPreconditions(env(), f.frame.get()));
  EXPECT_EQ(takeFailure(), std::make_pair(kSubfileColumnGroup, 3ul));
  EXPECT_TRUE(stray->checkMakeIWindowPreconditions(env(), f.subfile));

  auto* canvas = newPart<PWindow>("KAPESCanvas", 20, f.frame.get());
  PartPtr<> message(makePart("KAPESMessageSubfile"));
  EXPECT_FALSE(message->checkMakeIWindowPreconditions(env(), canvas));
  EXPECT_EQ(takeFailure(), std::make_pair(kMessageSubfileGroup, 1ul));
  EXPECT_TRUE(message->checkMakeIWindowPreconditions(env(), f.frame.get()));

  std::string classes;
  EXPECT_EQ(f.subfile->getDBRefClasses(env(), "EX0", classes, 77), 0);
  EXPECT_EQ(classes, "KAPESSubfileEntryField 0");

  // The column's lists: the reasons of the list boxes in group 28000.
  KAPESSubfileEntryField* c = f.column;
  struct Case {
    long index;
    const char* text;
    unsigned long reason;
  };
  const Case cases[] = {{2, "X", 1}, {-2, "X", 2}, {0, "B", 0}, {-1, nullptr, 5}, {0, "A", 0}, {4, "X", 3}};
  for (const Case& k : cases) {
    c->addMultTextEntry(env(), k.text, k.index, 0);
    EXPECT_EQ(takeFailure(), std::make_pair(k.reason ? kSubfileColumnGroup : 0ul, k.reason)) << k.index;
  }
  EXPECT_STREQ(c->getMultTextEntry(env(), 1, 0), "B");
  EXPECT_EQ(c->getMultTextEntry(env(), 2, 0), nullptr);
  EXPECT_EQ(takeFailure(), std::make_pair(kSubfileColumnGroup, 8ul));
  c->deleteMultTextEntry(env(), 2, 0);
  EXPECT_EQ(takeFailure(), std::make_pair(kSubfileColumnGroup, 6ul));
  c->deleteMultTextEntry(env(), 0, 0);
  EXPECT_EQ(c->getMultTextEntryCount(env(), 0), 1);
  EXPECT_EQ(c->getMultTextEntryCount(env(), 1), 0);
}

TEST(SubfileParts, ReadFromAPartDefinitionAndCopied) {
  SubfileFixture f;
  const std::size_t subfileItems =
      inheritedItems([&](PartDefinitionReader& r) { f.subfile->KAPESContainerPart::initializeAttributesFromFile(env(), r); });
  struct SubfileCase {
    std::vector<std::string> own;
    unsigned long styles;
  };
  const SubfileCase subfileCases[] = {
      {{"V", "2", "V", "1", "D"}, 0x4 | 0x8},       // "V" replaces the style word
      {{"D", "V", "0", "V", "5"}, 0x69 | 0x10},      // "D" keeps it
      {{"V", "9", "D", "D"}, 0x1},                   // an unknown selection is single
  };
  for (const SubfileCase& k : subfileCases) {
    f.subfile->_set_ul_SubfileStyles(env(), 0x69);
    std::vector<std::string> items(subfileItems, "D");
    items.insert(items.end(), k.own.begin(), k.own.end());
    ItemListReader reader(items);
    f.subfile->initializeAttributesFromFile(env(), reader);
    EXPECT_EQ(f.subfile->_get_ul_SubfileStyles(env()), k.styles) << k.own[1];
  }

  const std::size_t columnItems = inheritedItems(
      [&](PartDefinitionReader& r) { f.column->KAPESFormatEntryPart::initializeAttributesFromFile(env(), r); });
  std::vector<std::string> items(columnItems, "D");
  for (const char* item : {"V", "Unit\nprice", "V", "0", "V", "1", "V", "2", "D"}) items.push_back(item);
  ItemListReader reader(items);
  f.column->initializeAttributesFromFile(env(), reader);
  EXPECT_STREQ(f.column->_get_s_Text(env()), "Unit\x1Fprice");
  EXPECT_EQ(f.column->_get_ul_TolqaStyles(env()) & (kFlagVisible | 0x3F8000u),
            kFlagVisible | 0x8000u | 0x40000u | 0x80000u);

  f.subfile->_set_s_PageUpTipText(env(), "Up");
  f.column->_set_l_ColumnWidth(env(), 60);
  f.column->addMultTextEntry(env(), "A", -1, 0);
  f.column->addMultTextEntry(env(), "dbA", -1, 1);
  PartPtr<KAPESSubfile> subfileCopy(makePart<KAPESSubfile>("KAPESSubfile"));
  f.subfile->copyAttributes(env(), subfileCopy.get(), false);
  EXPECT_EQ(subfileCopy->_get_ul_SubfileStyles(env()), f.subfile->_get_ul_SubfileStyles(env()));
  EXPECT_STREQ(subfileCopy->_get_s_PageUpTipText(env()), "Up");
  EXPECT_EQ(subfileCopy->getPWindowCount(env(), 1), 0u) << "no children copied";
  PartPtr<KAPESSubfileEntryField> columnCopy(makePart<KAPESSubfileEntryField>("KAPESSubfileEntryField"));
  columnCopy->addMultTextEntry(env(), "gone", -1, 0);
  f.column->copyAttributes(env(), columnCopy.get(), false);
  EXPECT_EQ(columnCopy->_get_l_ColumnWidth(env()), 60);
  EXPECT_EQ(columnCopy->_get_values(env()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(columnCopy->_get_dbvalues(env()), (std::vector<std::string>{"dbA"}));
}

TEST(SubfileParts, TheLiveSubfileShowsItsLookSampleDataAndColumnWidths) {
  ensureApplication();
  SubfileFixture f;
  f.subfile->_set_ul_SubfileStyles(env(), 0x3000 | 0x100 | 0x80);
  f.frame->restorePWindow(env(), nullptr, -1);
  ASSERT_EQ(takeFailure(), std::make_pair(0ul, 0ul));
  controlkit::ASubfile* live = heldSubfile(f.subfile->get_pIWindow(env()));
  ASSERT_NE(live, nullptr);
  auto* grid = dynamic_cast<controlkit::AContainerControl*>(live->view());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getSubfileToolbar()->buttons(), 3u) << "the button set of 0x3000";
  EXPECT_EQ(live->isButtonShown(), 1);
  EXPECT_EQ(live->isItemHSeparatorVisible(), 1);
  EXPECT_EQ(live->isVSeparatorVisible(), 0);
  EXPECT_TRUE(f.column->isIWindowInstantiated(env())) << "shown by its subfile";
  EXPECT_EQ(live->isSampleData(), 1) << "a new subfile shows sample data";
  f.subfile->setTolqaStyles(env(), f.subfile->_get_ul_TolqaStyles(env()) & ~kSubfileSampleData);
  EXPECT_EQ(live->isSampleData(), 0);

  // The stored width holds while the data length stays; a new length takes
  // the subfile's width.
  f.column->_set_l_ColumnWidth(env(), 120);
  f.column->setNonOmnuiAttributes(env());
  EXPECT_EQ(live->getColumnWidth(1), 120u);
  EXPECT_EQ(grid->columnAt(0)->getColumnDataWidth(), live->displayLength(1)) << "its cells show the whole field";
  ASSERT_GT(live->displayLength(1), 0u);
  EXPECT_EQ(grid->isColumnDragging(), 0) << "the designer's grid keeps its widths from the mouse";
  f.column->_set_us_DataLength(env(), 30);
  f.column->setNonOmnuiAttributes(env());
  EXPECT_EQ(f.column->_get_l_ColumnWidth(env()), static_cast<long>(live->getColumnWidth(1)));
  EXPECT_NE(f.column->_get_l_ColumnWidth(env()), 120);
  // The column's notebook closing lets go of the column kept in view.
  // A column opened from the subfile's fields page is kept in view.
  OmnuiControls::instance()->showSubfileColumn(env(), f.subfile, 1);
  EXPECT_EQ(grid->scrolledColumn(), 0);
  OmnuiControls::instance()->releaseSubfileColumn(env(), f.column);
  EXPECT_EQ(grid->scrolledColumn(), -1);
  f.frame->deleteIWindow(env());
  EXPECT_FALSE(f.column->isIWindowInstantiated(env()));
}

// The pages of the keywords that name a message, opened in the properties
// window on the choice control of a menu's selection field, on a subfile's
// selection-list control field and on a message field: the message switched
// on and off, its identifier typed as a name or a program field (a field the
// record lacks is made), the file qualified by a library; a refused value
// keeps the keyword and says why; the regenerated source verifies again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/messagepages.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "forms/sheetpages/paramguis/messagekit.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/iapp.h"

namespace {

class MessagePagesTest : public KeywordPagesTest {
 protected:
  static void click(kwSelectionWidget* w) {
    if (w->isA(kwCheckBox::kwCheckBoxkwCheckBox))
      static_cast<kwCheckBox*>(w)->box()->click();
    else
      static_cast<kwRadioButton*>(w)->button()->click();
    pump();
  }
  static bool checked(kwComponentSelector* selector) { return selector->control()->isSelected() != 0; }
  static void typeInto(kwTextComboBox* entry, const char* text) {
    entry->combo()->setText(IString(text));
    leave(*entry->combo());
    pump();
  }
  std::string shown(kwTextComboBox* entry) { return entry->valueAsText().str(); }
  // A refused text: Enter keeps the keyword and the information line names
  // the text; leaving the entry brings the written value back.
  void expectRefused(ND_Keyword* k, kwTextComboBox* entry, const char* typed) {
    const std::string before = keywordText(k), shownBefore = shown(entry);
    entry->combo()->setText(IString(typed));
    pressEnter(*entry->combo());
    pump();
    EXPECT_EQ(keywordText(k), before);
    EXPECT_NE(window().infoText().str().find(typed), std::string::npos) << window().infoText().str();
    leave(*entry->combo());
    pump();
    EXPECT_EQ(shown(entry), shownBefore);
  }
};

TEST_F(MessagePagesTest, AChoiceControlsMessageIsNamedOrTakenFromAField) {
  loadCorpus("dspf/MAINMNU.dds", kDisplay);
  ND_Keyword* k = fieldKeyword(TK_CHCCTL);
  auto* page = openPage<CHCCTL_KeywordPage>(k, "CHCCTL_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-chcctl.png");
  // CHCCTL(5 &SETCTL): no message.
  EXPECT_EQ(page->choiceNumber()->valueAsInteger(), 5);
  EXPECT_EQ(shown(page->controlFieldEntry()), "SETCTL");
  EXPECT_FALSE(checked(page->messageSelector()));

  // Switched on, the message reads as its defaults until typed.
  click(page->messageSelector()->control());
  EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL MSG0001 @)");
  typeInto(page->identifierEntry(), "mnu0105");
  typeInto(page->fileEntry(), "mnumsgf");
  EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL MNU0105 MNUMSGF)");
  click(page->libraryBox());
  typeInto(page->libraryEntry(), "applib");
  EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL MNU0105 APPLIB/MNUMSGF)");

  // Not a message identifier, nor a library name.
  expectRefused(k, page->identifierEntry(), "MNU01");
  expectRefused(k, page->libraryEntry(), "APP-LIB");

  // From a program field: the record gets the field it lacks.
  click(page->fieldModeButton());
  typeInto(page->identifierEntry(), "setmsg");
  EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL &SETMSG APPLIB/MNUMSGF)");
  ND_Field* made = field("MENUWIN", "SETMSG");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FieldNode(made).fieldUsage(), 'P');
  keep("kw-chcctl-changed.png");
  reverify();
  EXPECT_EQ(keywordText(fieldKeyword(TK_CHCCTL)), "CHCCTL(5 &SETCTL &SETMSG APPLIB/MNUMSGF)");

  // Opened again on the field, the list offers the record's fields and then
  // the placeholder of a new one.
  page = openPage<CHCCTL_KeywordPage>(fieldKeyword(TK_CHCCTL), "CHCCTL_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->fieldModeButton()->isSelected());
  EXPECT_EQ(shown(page->identifierEntry()), "SETMSG");
  IComboBox& offered = *page->identifierEntry()->combo();
  ASSERT_GT(offered.count(), 1u);
  EXPECT_NE(offered.locateText("SETMSG"), IBaseListControl::notFound);
  EXPECT_EQ(offered.itemText(offered.count() - 1).str(), "$NEW$");
}

TEST_F(MessagePagesTest, ASubfileListsControlFieldTakesAMessageAndLosesIt) {
  loadCorpus("dspf/RPTSEL.dds", kDisplay);
  ND_Keyword* k = fieldKeyword(TK_SFLCHCCTL);
  auto* page = openPage<SFLCHCCTL_KeywordPage>(k, "SFLCHCCTL_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-sflchcctl.png");
  EXPECT_FALSE(checked(page->messageSelector()));
  // Without a message its rows are out of reach and nothing is refused.
  for (kwWidget* w : std::initializer_list<kwWidget*>{page->nameModeButton(), page->fieldModeButton(), page->libraryBox(),
                                                      page->identifierEntry(), page->fileEntry()})
    EXPECT_FALSE(w->control()->isEnabled());
  EXPECT_EQ(window().infoText().str(), "");
  click(page->messageSelector()->control());
  typeInto(page->identifierEntry(), "rpt0010");
  typeInto(page->fileEntry(), "rptmsgf");
  EXPECT_EQ(keywordText(k), "SFLCHCCTL(RPT0010 RPTMSGF)");
  // A library switched on but left empty reads as the name default.
  click(page->libraryBox());
  EXPECT_EQ(keywordText(k), "SFLCHCCTL(RPT0010 @/RPTMSGF)");
  typeInto(page->libraryEntry(), "rptlib");
  EXPECT_EQ(keywordText(k), "SFLCHCCTL(RPT0010 RPTLIB/RPTMSGF)");
  click(page->libraryBox());
  EXPECT_EQ(keywordText(k), "SFLCHCCTL(RPT0010 RPTMSGF)");
  keep("kw-sflchcctl-changed.png");
  reverify();
  EXPECT_NE(source().find("SFLCHCCTL(RPT0010 RPTMSGF)"), std::string::npos) << source();

  // Switched off, the keyword stands alone again.
  page = openPage<SFLCHCCTL_KeywordPage>(fieldKeyword(TK_SFLCHCCTL), "SFLCHCCTL_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checked(page->messageSelector()));
  EXPECT_EQ(shown(page->fileEntry()), "RPTMSGF");
  click(page->messageSelector()->control());
  EXPECT_EQ(fieldKeyword(TK_SFLCHCCTL)->firstParm, nullptr);
  reverify();
  EXPECT_EQ(linesWith(source(), "RSEL").find("SFLCHCCTL("), std::string::npos) << source();
}

// An order line's message field and the confirmation shown beside it.
constexpr const char* kOrderMessages =
    "     A* ORDMSG: an order line with the message of its last check\n"
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      CA03(03 'Exit')\n"
    "     A          R ORDLINE\n"
    "     A            ITEM          10A  B  4  2\n"
    "     A            QTY            5Y 0B  4 14\n"
    "     A            LINEMSG       78A  O 22  2MSGID(ORD0104 APPLIB/ORDMSGF)\n"
    "     A            CONFMSG       78A  O 23  2MSGID(*NONE)\n"
    "     A            NOTEMSG       78A  O 21  2\n";

TEST_F(MessagePagesTest, AFieldsMessageIsNoneOrAnIdentifierBehindAPrefix) {
  loadText(kOrderMessages, kDisplay);
  ND_Keyword* k = firstKeyword(field("ORDLINE", "LINEMSG"), TK_MSGID);
  auto* page = openPage<MSGID_KeywordPage>(k, "MSGID_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-msgid.png");
  // The prefix's switch and entry lie in the identifier's row between its
  // entry's label and its mode buttons; the library and the file are the
  // next two rows.
  {
    const auto middle = [](kwWidget* w) { return w->control()->rect().centerXY(); };
    kwWidget* row[] = {page->identifierGui()->prefixCheckBox(), page->identifierGui()->prefixField(),
                       page->nameModeButton(), page->fieldModeButton(), page->identifierEntry()};
    for (size_t i = 1; i < std::size(row); ++i) {
      EXPECT_NEAR(middle(row[i]).y(), middle(row[0]).y(), 4) << i;
      EXPECT_GT(middle(row[i]).x(), middle(row[i - 1]).x()) << i;
    }
    const long identifierY = middle(page->identifierEntry()).y(), libraryY = middle(page->libraryEntry()).y(),
               fileY = middle(page->fileEntry()).y();
    EXPECT_GT(std::abs(libraryY - identifierY), 10);
    EXPECT_GT(std::abs(fileY - identifierY), std::abs(libraryY - identifierY));
  }
  EXPECT_TRUE(checked(page->messageSelector()));
  EXPECT_FALSE(checked(page->noneSelector()));
  EXPECT_EQ(shown(page->identifierEntry()), "ORD0104");
  EXPECT_EQ(shown(page->libraryEntry()), "APPLIB");
  EXPECT_EQ(shown(page->fileEntry()), "ORDMSGF");
  EXPECT_FALSE(page->identifierGui()->prefixOn());

  // The prefix box splits the typed identifier: prefix and four digits.
  click(page->identifierGui()->prefixCheckBox());
  EXPECT_EQ(keywordText(k), "MSGID(ORD 0104 APPLIB/ORDMSGF)");
  EXPECT_EQ(shown(page->identifierEntry()), "0104");
  EXPECT_EQ(page->identifierGui()->prefixText().str(), "ORD");
  typeInto(page->identifierEntry(), "0a10");
  EXPECT_EQ(keywordText(k), "MSGID(ORD 0A10 APPLIB/ORDMSGF)");
  // Behind a prefix the entry takes four characters, hexadecimal digits.
  expectRefused(k, page->identifierEntry(), "0G10");
  // Without the prefix the identifier is whole again.
  click(page->identifierGui()->prefixCheckBox());
  EXPECT_EQ(keywordText(k), "MSGID(ORD0A10 APPLIB/ORDMSGF)");
  keep("kw-msgid-changed.png");

  // *NONE drops the identifier and the file.
  click(page->noneSelector()->control());
  EXPECT_EQ(keywordText(k), "MSGID(*NONE)");
  reverify();
  EXPECT_NE(linesWith(source(), "LINEMSG").find("MSGID(*NONE)"), std::string::npos) << source();
}

TEST_F(MessagePagesTest, AMessageFromAFieldOfTheRecordNeverTheFieldItself) {
  loadText(kOrderMessages, kDisplay);
  ND_Keyword* k = firstKeyword(field("ORDLINE", "CONFMSG"), TK_MSGID);
  auto* page = openPage<MSGID_KeywordPage>(k, "MSGID_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checked(page->noneSelector()));
  click(page->messageSelector()->control());
  EXPECT_EQ(keywordText(k), "MSGID(MSG0001 @)");
  typeInto(page->fileEntry(), "ordmsgf");
  click(page->fieldModeButton());
  // The field list offers the record's fields of seven characters, not the
  // message field the keyword is on.
  for (unsigned long i = 0; i < page->identifierEntry()->combo()->count(); ++i)
    EXPECT_NE(page->identifierEntry()->combo()->itemText(i).str(), "CONFMSG");
  typeInto(page->identifierEntry(), "confid");
  EXPECT_EQ(keywordText(k), "MSGID(&CONFID ORDMSGF)");
  ASSERT_NE(field("ORDLINE", "CONFID"), nullptr);
  reverify();
  EXPECT_NE(linesWith(source(), "CONFMSG").find("MSGID(&CONFID ORDMSGF)"), std::string::npos) << source();
}

// The message file and its library may each be a program field ("&" and
// the field's name); a reference that is no field name is refused.
TEST_F(MessagePagesTest, AMessageFileOrLibraryIsAProgramField) {
  loadText(kOrderMessages, kDisplay);
  ND_Keyword* k = firstKeyword(field("ORDLINE", "LINEMSG"), TK_MSGID);
  auto* page = openPage<MSGID_KeywordPage>(k, "MSGID_KeywordPages");
  ASSERT_NE(page, nullptr);
  typeInto(page->fileEntry(), "&item");
  EXPECT_EQ(keywordText(k), "MSGID(ORD0104 APPLIB/&ITEM)");
  typeInto(page->libraryEntry(), "&item");
  EXPECT_EQ(keywordText(k), "MSGID(ORD0104 &ITEM/&ITEM)");
  keep("kw-msgid-program-field.png");
  for (const char* bad : {"&1MSGF", "&MSG-F", "MSG&F"}) expectRefused(k, page->fileEntry(), bad);
  expectRefused(k, page->libraryEntry(), "&1LIB");
  reverify();
  EXPECT_NE(linesWith(source(), "LINEMSG").find("MSGID(ORD0104 &ITEM/&ITEM)"), std::string::npos) << source();
}

// A program field named as the library or the file is one of the record:
// a name typed with "&" makes the field the record lacks (ten characters,
// a program-to-system field); the field mode starts on its placeholder
// field, which goes again back in name mode and takes the name typed next
// in field mode.
TEST_F(MessagePagesTest, AMessageFilesProgramFieldIsMadeInTheRecord) {
  loadCorpus("dspf/MAINMNU.dds", kDisplay);
  ND_Keyword* k = fieldKeyword(TK_CHCCTL);
  auto* page = openPage<CHCCTL_KeywordPage>(k, "CHCCTL_KeywordPages");
  ASSERT_NE(page, nullptr);
  auto fieldsNamed = [this](const char* name) {
    int n = 0;
    for (void* f = QryFirst(record("MENUWIN"), NT_FIELD); f; f = QryNxt(f))
      n += IString::strip(IString(static_cast<ND_Field*>(f)->fieldName)) == IString(name) ? 1 : 0;
    return n;
  };
  auto expectMade = [this](const char* name) {
    ND_Field* made = field("MENUWIN", name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(FieldNode(made).fieldUsage(), 'P') << name;
    EXPECT_EQ(FieldNode(made).length(), 10) << name;
  };
  click(page->messageSelector()->control());
  typeInto(page->fileEntry(), "mnumsgf");
  click(page->libraryBox());
  typeInto(page->libraryEntry(), "&msglib");
  EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL MSG0001 &MSGLIB/MNUMSGF)");
  expectMade("MSGLIB");

  // The field mode and back: the placeholder field comes and goes.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    click(page->fileFieldModeButton());
    EXPECT_EQ(shown(page->fileEntry()), "$NEW$FILE$");
    EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL MSG0001 &MSGLIB/&$NEW$FILE$)");
    EXPECT_EQ(fieldsNamed("$NEW$FILE$"), 1);
    if (round == 1) break;
    click(page->fileNameModeButton());
    EXPECT_EQ(shown(page->fileEntry()), "MNUMSGF");
    EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL MSG0001 &MSGLIB/MNUMSGF)");
    EXPECT_EQ(fieldsNamed("$NEW$FILE$"), 0);
  }
  typeInto(page->fileEntry(), "msgf");
  EXPECT_EQ(keywordText(k), "CHCCTL(5 &SETCTL MSG0001 &MSGLIB/&MSGF)");
  EXPECT_EQ(fieldsNamed("$NEW$FILE$"), 0);
  expectMade("MSGF");
  // The library's list offers the record's fields that fit it.
  bool offered = false;
  for (unsigned long i = 0; i < page->libraryEntry()->combo()->count(); ++i)
    offered = offered || page->libraryEntry()->combo()->itemText(i).str() == "MSGF";
  EXPECT_TRUE(offered);
  reverify();
  EXPECT_EQ(keywordText(fieldKeyword(TK_CHCCTL)), "CHCCTL(5 &SETCTL MSG0001 &MSGLIB/&MSGF)");

}

// A new MSGID reads as MSGID(*NONE) before the page shows anything.
TEST_F(MessagePagesTest, ANewMessageKeywordStartsAsNone) {
  loadText(kOrderMessages, kDisplay);
  FieldNode note(field("ORDLINE", "NOTEMSG"));
  ND_Keyword* k = note.createKeyword(TK_MSGID, 0, nullptr, 0);
  ASSERT_NE(k, nullptr);
  auto* page = openPage<MSGID_KeywordPage>(k, "MSGID_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(keywordText(k), "MSGID(*NONE)");
  EXPECT_TRUE(checked(page->noneSelector()));
  EXPECT_FALSE(checked(page->messageSelector()));
  reverify();
  EXPECT_NE(linesWith(source(), "NOTEMSG").find("MSGID(*NONE)"), std::string::npos) << source();
}

TEST(MessageIdentifierChecks, IdentifiersAndPrefixes) {
  const struct {
    const char* text;
    unsigned long whole, digits, prefix;  // as a whole id, behind a prefix, as a prefix
  } cases[] = {
      {"USR0A01", 0, vkmsg::kNotAMessageId, vkmsg::kNotAMessagePrefix},
      {"$U10000", 0, vkmsg::kNotAMessageId, vkmsg::kNotAMessagePrefix},
      {"USR0G01", vkmsg::kNotAMessageId, vkmsg::kNotAMessageId, vkmsg::kNotAMessagePrefix},
      {"1SR0001", vkmsg::kNotAMessageId, vkmsg::kNotAMessageId, vkmsg::kNotAMessagePrefix},
      {"USR001", vkmsg::kNotAMessageId, vkmsg::kNotAMessageId, vkmsg::kNotAMessagePrefix},
      {"0A0F", vkmsg::kNotAMessageId, 0, vkmsg::kNotAMessagePrefix},
      {"0a0f", vkmsg::kNotAMessageId, 0, vkmsg::kNotAMessagePrefix},  // upper case when written
      {"ORD", vkmsg::kNotAMessageId, vkmsg::kNotAMessageId, 0},
      {"#O1", vkmsg::kNotAMessageId, vkmsg::kNotAMessageId, 0},
      {"9OR", vkmsg::kNotAMessageId, vkmsg::kNotAMessageId, vkmsg::kNotAMessagePrefix},
      {"", vkmsg::kNotAMessageId, vkmsg::kNotAMessageId, vkmsg::kNotAMessagePrefix},
  };
  kwMessageIdValidation whole(0, 0);
  kwMSGID_MessageIdValidation digits(0);
  digits.setPrefixed(1);
  kwMessageIdPrefixValidation prefix;
  for (const auto& c : cases) {
    EXPECT_EQ(whole.validate(IString(c.text)), c.whole) << c.text;
    EXPECT_EQ(digits.validate(IString(c.text)), c.digits) << c.text;
    EXPECT_EQ(prefix.validate(IString(c.text)), c.prefix) << c.text;
  }
}

// Every name row's mode buttons say, under the pointer, whether the row
// takes the name itself or the field that holds it.
TEST_F(MessagePagesTest, TheModeButtonsOfEveryNameRowTellTheirModeUnderThePointer) {
  const auto userText = [](unsigned long id) {
    return IApplication::current().userResourceLibrary().loadString(id).str();
  };
  const std::string nameText = userText(10351), fieldText = userText(10310);
  ASSERT_FALSE(nameText.empty());
  ASSERT_NE(nameText, fieldText);
  const struct {
    const char* design;  // corpus file, or empty for the order messages
    tokens keyword;
    const char* set;
  } pages[] = {{"dspf/MAINMNU.dds", TK_CHCCTL, "CHCCTL_KeywordPages"},
               {"dspf/RPTSEL.dds", TK_SFLCHCCTL, "SFLCHCCTL_KeywordPages"},
               {"", TK_MSGID, "MSGID_KeywordPages"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.set);
    if (*p.design)
      loadCorpus(p.design, kDisplay);
    else
      loadText(kOrderMessages, kDisplay);
    auto* page = openPage<MessageFileKeywordPage>(fieldKeyword(p.keyword), p.set);
    ASSERT_NE(page, nullptr);
    const struct {
      kwRadioButton* button;
      const std::string& text;
    } buttons[] = {{page->nameModeButton(), nameText},
                   {page->fieldModeButton(), fieldText},
                   {page->fileNameModeButton(), nameText},
                   {page->fileFieldModeButton(), fieldText}};
    for (const auto& b : buttons) {
      ASSERT_NE(b.button, nullptr);
      sendPointerEvent(*b.button->control(), true);
      EXPECT_EQ(window().infoArea()->text().str(), b.text);
      sendPointerEvent(*b.button->control(), false);
    }
    closeWindow();
  }
}

TEST(MessageIdentifierChecks, APrefixedValueSplitsAtThePlus) {
  const struct {
    const char* text;
    const char* prefix;
    const char* identifier;
  } cases[] = {{"USR+0A01", "USR", "0A01"}, {"USR0A01", "", "USR0A01"}, {" AB+ 0001 ", "AB", "0001"}, {"&FLD", "", "&FLD"}};
  for (const auto& c : cases) {
    IString prefix, identifier;
    MSGID_NameComponent::split(IString(c.text), prefix, identifier);
    EXPECT_EQ(prefix.str(), c.prefix) << c.text;
    EXPECT_EQ(identifier.str(), c.identifier) << c.text;
  }
}

}  // namespace

// The number format page: edit kinds and the controls each shows, the
// values stored into the part, the sample, and Undo.
#include "gui/kapenb/common/formatpage.h"

#include <filesystem>

#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/partclasses.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/buildpath.h"

// An entry field whose part model fails to mark it changed while `refuse`
// is set: the failure is left pending, as the object model leaves it.
class KapenbTestFormatField : public KAPESEntryField {
public:
  // False at first, so that creating the field and setting its attributes work as usual; the test
  // raises it just before the click it is about and lowers it after its checks.
  bool refuse = false;
  // The base class is not called while the flag is set. The failure is no C++ exception: it sits
  // in the environment, and the setter's caller has to look for it there.
  void makeObjectDirty(ormel::Environment* ev) override {
    if (refuse)
      ormel::ormelSetException(ev, ormel::USER_EXCEPTION, "nylException", nullptr);
    else
      KAPESEntryField::makeObjectDirty(ev);
  }
};

namespace {
// Names the entry field's class as the parent and gives a function that makes the C++ object, so
// that ormelNew on this class yields a KapenbTestFormatField. The failure test casts the part to
// that type to reach the flag.
ormel::ClassInfo kapenbTestFormatFieldInfo() {
  return {"KapenbTestFormatField",
          "kapenbtests",
          &KAPESEntryFieldNewClass,
          nullptr,
          []() -> ormel::OrmelObject* { return new KapenbTestFormatField; },
          nullptr,
          nullptr,
          {},
          {},
          0};
}
}  // namespace

// Supplies KapenbTestFormatFieldNewClass, from which the failure test gets the class object.
ORMEL_DEFINE_CLASS(KapenbTestFormatField, KapenbTestFormatField, "kapenbtests", kapenbTestFormatFieldInfo);

namespace {

using pagetest::OpenedPageTest;

// The radio buttons of the edit kinds. The part holds the choice in us_Edit as 0 for no editing, 1
// for an edit code and 2 for an edit word.
constexpr unsigned long kNoEdit = nbid::numberFormat::kNoEditing, kCodeKind = nbid::numberFormat::kEditCode,
                        kWordKind = nbid::numberFormat::kEditWord;
// The controls the user works with. kSample takes a value as typed and kShown gives the formatted
// result.
constexpr unsigned long kCodes = nbid::numberFormat::kEditCodeCombo, kParms = nbid::numberFormat::kChoiceCombo,
                        kWord = nbid::numberFormat::kEntryField2,
                        kOutputCurrency = nbid::numberFormat::kOutputCurrencyField,
                        kCurrency = nbid::numberFormat::kCurrencySymbolField,
                        kDecimal = nbid::numberFormat::kDecimalSymbolField,
                        kThousands = nbid::numberFormat::kThousandsSeparatorField,
                        kSample = nbid::numberFormat::kValueField, kShown = nbid::numberFormat::kShownField;
// The texts that show the format held for the database field; the tests read them and do not write
// to them.
constexpr unsigned long kDbCode = nbid::numberFormat::kControlValue, kDbParm = nbid::numberFormat::kEntryField,
                        kDbWord = nbid::numberFormat::kEntryField3,
                        kDbHeading = nbid::numberFormat::kDatabaseFieldLabel;

// Seven digits with two decimals give five nines, the separator and two nines. With no decimals
// the separator is left out, so the comma of the second call does not appear. The edit word has a
// blank for each digit instead, and quotes around it.
TEST(FormatTexts, SampleInputAndDefaultEditWord) {
  EXPECT_EQ(kapenb::formatSampleInput(7, 2, '.'), "99999.99");
  EXPECT_EQ(kapenb::formatSampleInput(3, 0, ','), "999");
  EXPECT_EQ(kapenb::defaultEditWord(7, 2, '.'), "'     .  '");
  EXPECT_EQ(kapenb::defaultEditWord(3, 0, '.'), "'   '");
}

class FormatPage : public OpenedPageTest {
protected:
  // A numeric entry field of length 7 with 2 decimal positions, unedited.
  pagetest::PartPtr field(const char* className = "KAPESEntryField", unsigned short type = 0) {
    // Type 0 makes the field numeric; a test that passes 1 gets a page with nothing to edit.
    pagetest::PartPtr part = pagetest::newPart(className);
    auto* f = format(part);
    f->_set_us_DataType(pagetest::env(), type);
    f->_set_us_DataLength(pagetest::env(), 7);
    f->_set_us_DecimalPlaces(pagetest::env(), 2);
    f->_set_us_Edit(pagetest::env(), 0);
    // Blank rather than a real code, so that the Undo test can tell the page's starting value '1'
    // from what the part held.
    f->_set_c_EditCode(pagetest::env(), ' ');
    return part;
  }
  // Gives null for a part without the format attributes. The callers use the result unchecked, so
  // a class name passed to field() must be one that has them.
  static PFormatTextWindow* format(const pagetest::PartPtr& p) { return dynamic_cast<PFormatTextWindow*>(p.get()); }
  // Shows the frame once the page is there, because the tests ask whether single controls are
  // visible. A null page goes back to the caller to be asserted on.
  kapenb::PageDialog* open(PWindow* part) {
    kapenb::PageDialog* page = openOn(part, nbid::numberFormat::kPage);
    if (page) notebook->frame().show();
    return page;
  }
  // Goes through the button, so the page's own handling of the choice runs. The cast is not
  // checked: the id must be that of a radio button.
  static void click(kapenb::PageDialog* page, unsigned long id) {
    dynamic_cast<IRadioButton*>(page->control(id))->click();
  }
  static bool shown(kapenb::PageDialog* page, unsigned long id) { return page->control(id)->isVisible(); }
};

TEST_F(FormatPage, EachEditKindShowsItsControls) {
  // The lists need not be complete: kDecimal and kThousands are not checked for edit codes, nor
  // kDbParm and kDbHeading for the other two kinds.
  struct Case {
    unsigned long radio;
    std::vector<unsigned long> shown, hidden;
  };
  const Case cases[] = {
      {kNoEdit, {}, {kCodes, kParms, kWord, kOutputCurrency, kCurrency, kDecimal, kThousands, kDbCode, kDbWord}},
      {kCodeKind, {kCodes, kParms, kOutputCurrency, kDbCode, kDbParm, kDbHeading}, {kWord, kCurrency, kDbWord}},
      {kWordKind, {kWord, kOutputCurrency, kCurrency, kDecimal, kThousands, kDbWord}, {kCodes, kParms, kDbCode}},
  };
  auto part = field();
  auto* page = open(part.get());
  ASSERT_NE(page, nullptr);
  // One page goes through all the kinds in turn, so a kind must also hide what the one before it
  // showed: the edit word step has to take away the lists of the edit code step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    click(page, c.radio);
    for (unsigned long id : c.shown) EXPECT_TRUE(shown(page, id)) << id;
    for (unsigned long id : c.hidden) EXPECT_FALSE(shown(page, id)) << id;
  }
  // A static text never shows the database field's format.
  auto text = field("KAPESStaticText");
  page = open(text.get());
  ASSERT_NE(page, nullptr);
  // A kind the page does not offer is skipped. The edit code kind comes last because it is the one
  // that shows the database code for an entry field.
  for (unsigned long radio : {kCodeKind, kWordKind, kNoEdit, kCodeKind})
    if (page->control(radio)->isEnabled()) click(page, radio);
  for (unsigned long id : {kDbCode, kDbParm, kDbWord, kDbHeading}) EXPECT_FALSE(shown(page, id)) << id;
}

TEST_F(FormatPage, ChoicesAndTypedValuesReachThePart) {
  auto part = field();
  auto* page = open(part.get());
  ASSERT_NE(page, nullptr);
  // Five nines for length 7 with 2 decimals; the comparison stops before the separator, so it
  // holds for any decimal symbol.
  EXPECT_EQ(std::string(page->control(kSample)->text()).substr(0, 5), "99999");
  click(page, kCodeKind);
  // The part is read with no leave() before it: a choice is stored at the click.
  EXPECT_EQ(format(part)->_get_us_Edit(pagetest::env()), 1);
  auto* codes = controlOf<IBaseListControl>(page, kCodes);
  ASSERT_EQ(codes->count(), 18u);
  codes->select(codes->locateText(IString("J - Thousands, minus, zero shown")));
  EXPECT_EQ(format(part)->_get_c_EditCode(pagetest::env()), 'J');
  // The index in the list is the number stored, here 1.
  controlOf<IBaseListControl>(page, kParms)->select(1);
  EXPECT_EQ(format(part)->_get_us_EditCodeParm(pagetest::env()), 1);
  EXPECT_NE(std::string(page->control(kShown)->text()), "") << "the sample is formatted";

  // The edit word starts as blanks with the separator, in quotes.
  click(page, kWordKind);
  const std::string word = page->control(kWord)->text().str();
  // Seven blanks, one separator and two quotes.
  EXPECT_EQ(word.size(), 10u);
  EXPECT_EQ(word.front(), '\'');
  EXPECT_EQ(std::string(format(part)->_get_s_EditWord(pagetest::env())), word);
  // Typed texts, unlike the choices above, are checked after leave(). The three show different
  // rules: blanks trimmed, blanks kept, and an empty text for a single character.
  page->control(kOutputCurrency)->setText("  $ ");
  page->control(kCurrency)->setText(" & ");
  page->control(kDecimal)->setText("");
  EXPECT_TRUE(leave());
  EXPECT_EQ(std::string(format(part)->_get_s_OutputCurrencySym(pagetest::env())), "$") << "stored without blanks";
  EXPECT_EQ(std::string(format(part)->_get_s_CurrencySymbol(pagetest::env())), " & ") << "stored as typed";
  EXPECT_EQ(format(part)->_get_c_DecimalSymbol(pagetest::env()), ' ') << "an emptied symbol is a blank";
  EXPECT_EQ(format(part)->_get_us_Edit(pagetest::env()), 2);

  // Undo: the values of the opening, a blank edit code as "1".
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::numberFormat::kPage)));
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(format(part)->_get_us_Edit(pagetest::env()), 0);
  EXPECT_EQ(format(part)->_get_c_EditCode(pagetest::env()), '1');
  EXPECT_EQ(format(part)->_get_us_EditCodeParm(pagetest::env()), 0);
  EXPECT_EQ(std::string(format(part)->_get_s_OutputCurrencySym(pagetest::env())), "");
  EXPECT_TRUE(dynamic_cast<IRadioButton*>(page->control(kNoEdit))->isSelected());
}

// The lists only choose: typing into them is not offered, and a notice of
// another attribute (a move on the design surface) keeps what the user typed.
TEST_F(FormatPage, TheListsOnlyChooseAndANoticeKeepsTheTypedSample) {
  auto part = field();
  auto* page = open(part.get());
  ASSERT_NE(page, nullptr);
  for (unsigned long id : {kCodes, kParms}) EXPECT_TRUE(controlOf<IComboBox>(page, id)->isEntryReadOnly()) << id;
  click(page, kCodeKind);
  // Checks that the picture could be written to the build directory, not what it looks like.
  EXPECT_TRUE(saveWindowAsPng(notebook->frame(), IString((std::filesystem::path(testsupport::buildPath("gui/kapenb/tests")) / "formatpage-lists.png").string())));
  page->control(kSample)->setText("12.5");
  // None of these names is a format attribute. A refresh that rebuilt the sample would replace
  // 12.5 with the row of nines.
  for (const char* notice : {"size", "name", "label"}) notebook->refresh(notice);
  EXPECT_EQ(std::string(page->control(kSample)->text()), "12.5");
}

// A failure of the part model while the page writes is shown; the page
// still shows the part's state afterwards.
TEST_F(FormatPage, AFailureOfThePartModelIsShownAndThePageGoesOn) {
  // The part comes from its own class object, not from field(), so its default and format
  // attributes are set here, while the setters still succeed.
  ormel::OrmelClass* cls = KapenbTestFormatFieldNewClass(0, 0);
  ASSERT_NE(cls, nullptr);
  pagetest::PartPtr part(dynamic_cast<PWindow*>(cls->ormelNew(pagetest::env())));
  ASSERT_NE(part, nullptr);
  part->initDefaultAttributes(pagetest::env());
  auto* f = format(part);
  f->_set_us_DataType(pagetest::env(), 0);
  f->_set_us_DataLength(pagetest::env(), 7);
  f->_set_us_Edit(pagetest::env(), 0);
  auto* page = open(part.get());
  ASSERT_NE(page, nullptr);
  // Drops earlier messages, so that the comparison below proves the click gave exactly one.
  messages.clear();
  dynamic_cast<KapenbTestFormatField*>(part.get())->refuse = true;
  click(page, kCodeKind);
  EXPECT_EQ(messages, (std::vector<unsigned long>{kapenb::kMessageStoreFailed}));
  EXPECT_EQ(pagetest::env()->_major, ormel::NO_EXCEPTION) << "the failure is taken, not left pending";
  // The value written before the failure stays; the edit code controls show.
  EXPECT_EQ(f->_get_us_Edit(pagetest::env()), 1);
  EXPECT_TRUE(shown(page, kCodes));
  dynamic_cast<KapenbTestFormatField*>(part.get())->refuse = false;
}

TEST_F(FormatPage, AFieldThatIsNotNumericHasNothingToEdit) {
  auto part = field("KAPESEntryField", 1);
  auto* page = open(part.get());
  ASSERT_NE(page, nullptr);
  // The controls are disabled here, which is a different state from the hidden ones of the edit
  // kinds.
  for (unsigned long id : {kNoEdit, kCodeKind, kWordKind, kSample, kShown}) EXPECT_FALSE(page->control(id)->isEnabled()) << id;
  EXPECT_EQ(std::string(page->control(kShown)->text()), "");
}

TEST_F(FormatPage, TheDatabaseFieldsFormatIsShown) {
  auto part = field();
  // The database attributes are reached through PFormatEntryWindow, not through the
  // PFormatTextWindow that format() gives.
  auto* f = dynamic_cast<PFormatEntryWindow*>(part.get());
  f->_set_s_DBRefField(pagetest::env(), "CUSTLIB/CUST.BALANCE");
  f->_set_c_DBEditCode(pagetest::env(), 'K');
  f->_set_us_DBEditCodeParm(pagetest::env(), 2);
  f->_set_s_DBEditWord(pagetest::env(), "' , 0 .  '");
  auto* page = open(part.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(page->control(kDbCode)->text()), "K");
  // The parameter is held as the number 2 and shown as its text, while the code and the word
  // appear as they are held.
  EXPECT_EQ(std::string(page->control(kDbParm)->text()), "Floating currency symbol");
  EXPECT_EQ(std::string(page->control(kDbWord)->text()), "' , 0 .  '");
  auto plain = field();
  page = open(plain.get());
  for (unsigned long id : {kDbCode, kDbParm, kDbWord}) EXPECT_EQ(std::string(page->control(id)->text()), "") << id;
}

}  // namespace

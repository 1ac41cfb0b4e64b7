// The subfile's two styles pages (its style word and the tip texts of its
// six navigation buttons) and the subfile entry field's column width, over
// part classes that keep those attributes, and over the part model's own
// classes.
#include <array>
#include <string>
#include <vector>

#include "gui/kapenb/common/validationpage.h"
#include "gui/kapenb/common/valueentrydialog.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partmodel/parts/partclasses.h"
#include "gui/partmodel/parts/subfileparts.h"
#include "platform/classlib/gui/icontrols.h"

// A subfile that keeps its style word and six tip texts.
class KapenbTestSubfile : public KAPESContainerPart {
public:
  // The same word a new KAPESSubfile starts with, so the click cases below start from real
  // defaults, and the value Undo has to restore.
  unsigned long styles = 0x69;
  std::array<std::string, 6> tips;
  unsigned long _get_ul_SubfileStyles(Environment*) const { return styles; }
  void _set_ul_SubfileStyles(Environment*, unsigned long v) { styles = v; }
// Generates the getter and setter for one tip, stored at position i of tips. The text "NO" raises
// a user exception on ev and leaves the stored tip as it was, which lets a test provoke a refusal;
// a null text is stored as an empty one. The getter hands out a pointer into the stored string, so
// it holds good only until that tip is next changed.
#define KAPENB_TEST_TIP(Name, i)                                                     \
  const char* _get_s_##Name(Environment*) const { return tips[i].c_str(); }        \
  void _set_s_##Name(Environment* ev, const char* text) {                         \
    if (text && std::string(text) == "NO")                                         \
      ormel::ormelSetException(ev, ormel::USER_EXCEPTION, "nylException", nullptr); \
    else                                                                           \
      tips[i] = text ? text : "";                                                  \
  }
  // These positions are what the tests index by: tips[3] is the next-record text and tips[4] the
  // page-down text, in the same order as the six entry fields of the buttons page.
  KAPENB_TEST_TIP(FirstRecTipText, 0)
  KAPENB_TEST_TIP(PageUpTipText, 1)
  KAPENB_TEST_TIP(PrevRecTipText, 2)
  KAPENB_TEST_TIP(NextRecTipText, 3)
  KAPENB_TEST_TIP(PageDownTipText, 4)
  KAPENB_TEST_TIP(LastRecTipText, 5)
#undef KAPENB_TEST_TIP
};

// A subfile entry field that keeps its column width (-1: from its length)
// and its two lists of values (0 its own, 1 its database reference's); it
// refuses to add the value "NO".
class KapenbTestSubfileField : public KAPESFormatEntryPart {
public:
  // Tests that need a real width set it before they open the notebook, because Undo goes back to
  // the width found at opening.
  long width = -1;
  std::array<std::vector<std::string>, 2> lists;
  long _get_l_ColumnWidth(Environment*) const { return width; }
  void _set_l_ColumnWidth(Environment*, long v) { width = v; }
  // A list number above 1 counts as an empty list here, whereas the other three methods index with
  // at() and throw std::out_of_range for it.
  long getMultTextEntryCount(Environment*, unsigned char which) const {
    return which < 2 ? static_cast<long>(lists[which].size()) : 0;
  }
  // The pointer refers to the string inside the list, so adding or deleting entries can invalidate
  // it; copy the text before changing the list.
  const char* getMultTextEntry(Environment*, long index, unsigned char which) {
    return lists.at(which).at(static_cast<std::size_t>(index)).c_str();
  }
  // Inserts before position index, so index may run from 0 to the current size, where the size
  // itself appends: with {"A", "B"}, index 2 puts the text last.
  void addMultTextEntry(Environment* ev, const char* text, long index, unsigned char which) {
    // The refusal comes before the insert, so a refused value leaves the list exactly as it was
    // and the caller learns of it through ev alone.
    if (std::string(text) == "NO") {
      ormel::ormelSetException(ev, ormel::USER_EXCEPTION, "nylException", nullptr);
      return;
    }
    lists.at(which).insert(lists.at(which).begin() + index, text);
  }
  // Later entries move down by one, so a caller that deletes several by position has to allow for
  // the shift; index must be below the size.
  void deleteMultTextEntry(Environment*, long index, unsigned char which) {
    lists.at(which).erase(lists.at(which).begin() + index);
  }
};

namespace {

// Names both accessors of one tip for the method table, so a tip cannot be listed with its getter
// but without its setter.
#define KAPENB_TEST_TIP_METHODS(Name) \
  ORMEL_METHOD(KapenbTestSubfile, _get_s_##Name), ORMEL_METHOD(KapenbTestSubfile, _set_s_##Name)
// Describes the test class to the object model, with the fields filled by position. Its parent
// there is the part model's subfile class, although the C++ base is KAPESContainerPart. The method
// list has to stay in step with the accessors the class defines: a tip added with KAPENB_TEST_TIP
// needs its entry here too.
ormel::ClassInfo kapenbTestSubfileInfo() {
  return {"KapenbTestSubfile",
          "kapenbtests",
          &KAPESSubfileNewClass,
          nullptr,
          []() -> ormel::OrmelObject* { return new KapenbTestSubfile; },
          nullptr,
          nullptr,
          {ORMEL_METHOD(KapenbTestSubfile, _get_ul_SubfileStyles), ORMEL_METHOD(KapenbTestSubfile, _set_ul_SubfileStyles),
           KAPENB_TEST_TIP_METHODS(FirstRecTipText), KAPENB_TEST_TIP_METHODS(PageUpTipText),
           KAPENB_TEST_TIP_METHODS(PrevRecTipText), KAPENB_TEST_TIP_METHODS(NextRecTipText),
           KAPENB_TEST_TIP_METHODS(PageDownTipText), KAPENB_TEST_TIP_METHODS(LastRecTipText)},
          {},
          0};
}
#undef KAPENB_TEST_TIP_METHODS

// Built like the subfile's description, with the subfile entry field class as parent. It lists the
// column width pair and the four list methods, which together are what the column styles and
// validation pages work on in these tests.
ormel::ClassInfo kapenbTestSubfileFieldInfo() {
  return {"KapenbTestSubfileField",
          "kapenbtests",
          &KAPESSubfileEntryFieldNewClass,
          nullptr,
          []() -> ormel::OrmelObject* { return new KapenbTestSubfileField; },
          nullptr,
          nullptr,
          {ORMEL_METHOD(KapenbTestSubfileField, _get_l_ColumnWidth),
           ORMEL_METHOD(KapenbTestSubfileField, _set_l_ColumnWidth),
           ORMEL_METHOD(KapenbTestSubfileField, getMultTextEntry),
           ORMEL_METHOD(KapenbTestSubfileField, addMultTextEntry),
           ORMEL_METHOD(KapenbTestSubfileField, deleteMultTextEntry),
           ORMEL_METHOD(KapenbTestSubfileField, getMultTextEntryCount)},
          {},
          0};
}

}  // namespace

// These definitions supply the KapenbTestSubfileNewClass and KapenbTestSubfileFieldNewClass
// functions whose addresses the tests hand to makeOwn; the info functions above have to be
// declared before them.
ORMEL_DEFINE_CLASS(KapenbTestSubfile, KapenbTestSubfile, "kapenbtests", kapenbTestSubfileInfo);
ORMEL_DEFINE_CLASS(KapenbTestSubfileField, KapenbTestSubfileField, "kapenbtests", kapenbTestSubfileFieldInfo);

namespace {

using namespace pagetest;

// Holds one object under two views: part owns it, and typed is a plain pointer to the same object
// for reaching the test class's own members. typed must not be used after part is gone, and it is
// null if the object is not a T.
template <class T>
struct OwnPart {
  PartPtr part;
  T* typed = nullptr;
};

// Creates a part through its class object rather than with plain new, so the registered
// description is exercised as well. A failed creation gives null in both members, which is why
// tests check typed first.
template <class T>
OwnPart<T> makeOwn(ormel::OrmelClass* (*newClass)(long, long)) {
  OwnPart<T> out;
  ormel::OrmelClass* cls = newClass(0, 0);
  out.part.reset(dynamic_cast<PWindow*>(cls->ormelNew(env())));
  // The defaults are set here, before the caller sees the part, so the attributes a test assigns
  // afterwards are not overwritten by them.
  if (out.part) out.part->initDefaultAttributes(env());
  out.typed = dynamic_cast<T*>(out.part.get());
  return out;
}

// Clicks a check box or radio button by its id; a control of another kind is passed over without a
// failure. A missing control fails the test, but the ASSERT leaves just this helper, so the caller
// runs on to its next check.
void clickControl(kapenb::PageDialog* page, unsigned long id) {
  IWindow* w = page->control(id);
  ASSERT_NE(w, nullptr) << id;
  if (auto* box = dynamic_cast<ICheckBox*>(w)) box->click();
  else if (auto* radio = dynamic_cast<IRadioButton*>(w)) radio->click();
}

class SubfilePages : public PageTest {};

TEST_F(SubfilePages, TheStyleWordFollowsEveryClickAndUndoPutsItBack) {
  // One row is a page to open, the controls to click in order, and the style word the part must
  // hold after the last click.
  struct Case {
    unsigned long dialog;
    std::vector<unsigned long> clicks;
    unsigned long word;
  };
  // The part starts with 0x69: single selection, headings, space, column lines.
  const Case cases[] = {
      {nbid::subfileStyles::kPage, {nbid::subfileStyles::kExtended}, 0x6C},  // extended selection instead of single
      {nbid::subfileStyles::kPage,
       {nbid::subfileStyles::kMultiple, nbid::subfileStyles::kSingle},
       0x69},  // multiple, then single again
      {nbid::subfileStyles::kPage,
       {nbid::subfileStyles::kColumnHeadings, nbid::subfileStyles::kRowSeparators},
       0xE1},  // headings off, row lines on
      {nbid::subfileButtons::kPage,
       {nbid::subfileButtons::kShowButtons, nbid::subfileButtons::kPageUp, nbid::subfileButtons::kLastRecord},
       0x22169},  // buttons shown, page up and last record
  };
  // A new part and notebook for each row keep the bits and the undo state of one row out of the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    auto sub = makeOwn<KapenbTestSubfile>(&KapenbTestSubfileNewClass);
    ASSERT_NE(sub.typed, nullptr);
    ASSERT_EQ(static_cast<unsigned long>(sub.part->queryControlType(env())), 29u);
    auto notebook = open(sub.part.get());
    kapenb::PageDialog* page = turnTo(*notebook, c.dialog);
    ASSERT_NE(page, nullptr);
    // The selection and heading controls belong to the styles page, so the buttons page row skips
    // these checks of what was shown at opening.
    if (c.dialog == nbid::subfileStyles::kPage) {
      EXPECT_TRUE(controlOf<IRadioButton>(page, nbid::subfileStyles::kSingle)->isSelected())
          << "0x1 set: single selection shown";
      EXPECT_TRUE(controlOf<ICheckBox>(page, nbid::subfileStyles::kColumnHeadings)->isSelected());
      // 0x80, the bit that the row lines click adds in the third case, is clear in 0x69.
      EXPECT_FALSE(controlOf<ICheckBox>(page, nbid::subfileStyles::kRowSeparators)->isSelected());
    }
    // No apply comes between the clicks and the check, so a click has to write to the part by
    // itself. In the third case 0x69 loses 0x8 for the headings, giving 0x61, and gains 0x80 for
    // the row lines, giving 0xE1. In the last case the three clicks add 0x22100 in all and leave
    // the selection bits alone.
    for (unsigned long id : c.clicks) clickControl(page, id);
    EXPECT_EQ(sub.typed->styles, c.word);
    // One page Undo has to take back all the clicks of the row, not merely the last one.
    ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
    EXPECT_EQ(sub.typed->styles, 0x69u);
  }
}

TEST_F(SubfilePages, EachTipTextFieldWritesItsOwnTextAsTyped) {
  auto sub = makeOwn<KapenbTestSubfile>(&KapenbTestSubfileNewClass);
  // Six different texts, set before the notebook opens, so that a field wired to the wrong tip
  // shows up at once, and so that Undo All has known texts to return to.
  sub.typed->tips = {"First", "Up", "Back", "Next", "Down", "Last"};
  auto notebook = open(sub.part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::subfileButtons::kPage);
  ASSERT_NE(page, nullptr);
  // Listed in the order of tips, so that position i names the same button in both arrays.
  const unsigned long fields[] = {nbid::subfileButtons::kEntryField,  nbid::subfileButtons::kEntryField2,
                                  nbid::subfileButtons::kEntryField3, nbid::subfileButtons::kEntryField4,
                                  nbid::subfileButtons::kEntryField5, nbid::subfileButtons::kEntryField6};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(text(page, fields[i]), sub.typed->tips[i]);
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Blanks at both ends are dropped, so a text of blanks alone is stored as empty. A tip keeps at
  // most 15 characters: "A tip of sixteen" has 16 and loses its final n.
  const Case cases[] = {{"  Forward  ", "Forward"}, {"   ", ""}, {"A tip of sixteen", "A tip of sixtee"}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type(page, nbid::subfileButtons::kEntryField4, c.typed);
    EXPECT_EQ(sub.typed->tips[3], c.stored);
    EXPECT_EQ(sub.typed->tips[2], "Back") << "every other field keeps its text";
    EXPECT_EQ(sub.typed->tips[4], "Down");
  }
  // A text the part model refuses is shown as the page's store failure.
  EXPECT_TRUE(messages_.empty());
  // The test part raises its exception for "NO", so the page must report exactly one message and
  // the old tip must survive.
  type(page, nbid::subfileButtons::kEntryField5, "NO");
  EXPECT_EQ(messages_, (std::vector<unsigned long>{kapenb::kMessageStoreFailed}));
  EXPECT_EQ(sub.typed->tips[4], "Down");
  // Typing the stored text again replaces the refused one before the undo step is tried.
  type(page, nbid::subfileButtons::kEntryField5, "Down");
  // With this change two tips differ from the opening texts: the fourth was left empty by the last
  // case and the sixth is now "End". Undo All has to restore both.
  type(page, nbid::subfileButtons::kEntryField6, "End");
  ASSERT_TRUE(notebook->command(kapenb::kCommandUndoAll));
  EXPECT_EQ(sub.typed->tips, (std::array<std::string, 6>{"First", "Up", "Back", "Next", "Down", "Last"}));
  // Undo has to refresh the field on the page too, not just the part behind it.
  EXPECT_EQ(text(page, nbid::subfileButtons::kEntryField4), "Next");
}

TEST_F(SubfilePages, AColumnWidthChangeIsWrittenAtOnceAndUndoneToTheOpeningWidth) {
  auto field = makeOwn<KapenbTestSubfileField>(&KapenbTestSubfileFieldNewClass);
  ASSERT_NE(field.typed, nullptr);
  // Replaces the -1 default with a width inside the spin button's range, before the page reads it.
  field.typed->width = 40;
  auto notebook = open(field.part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::subfileFieldStyles::kPage);
  ASSERT_NE(page, nullptr);
  auto* spin = controlOf<ISpinButton>(page, nbid::subfileFieldStyles::kColumnWidthSpin);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->value(), 40);
  EXPECT_EQ(spin->lower(), 10);
  EXPECT_EQ(spin->upper(), 32767);
  // Two changes are made so that Undo can be told apart from a single step back: it must return to
  // 40 and not to 55.
  spin->spinTo(55);
  EXPECT_EQ(field.typed->width, 55);
  spin->spinTo(70);
  EXPECT_EQ(field.typed->width, 70);
  ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(field.typed->width, 40) << "the width the page opened with";
  EXPECT_EQ(spin->value(), 40);
}

// The part model's own subfile and column keep what their pages edit: the
// selection kind reaches the live control's selection, the tips, the
// column width and the list of values are the parts' own; Undo puts back
// what they opened with.
TEST_F(SubfilePages, ThePartModelsSubfileAndColumnKeepWhatTheirPagesEdit) {
  // This part comes from the part model by its class name, so the test shows that the real class
  // behaves as the test class above assumes.
  PartPtr subfilePart = makePart("KAPESSubfile");
  auto* subfile = dynamic_cast<KAPESSubfile*>(subfilePart.get());
  ASSERT_NE(subfile, nullptr);
  ASSERT_EQ(subfile->_get_ul_SubfileStyles(env()), 0x69u);
  auto notebook = open(subfile);
  kapenb::PageDialog* first = turnTo(*notebook, nbid::subfileStyles::kPage);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(controlOf<IRadioButton>(first, nbid::subfileStyles::kSingle)->isSelected())
      << "a new subfile selects single records";
  clickControl(first, nbid::subfileStyles::kExtended);
  EXPECT_EQ(subfile->_get_ul_SubfileStyles(env()), 0x6Cu);
  EXPECT_EQ(subfile->getSelection(env()), 2u) << "extended selection";
  // Going from extended to multiple also checks that the earlier kind is cleared: getSelection
  // falls from 2 to 1.
  clickControl(first, nbid::subfileStyles::kMultiple);
  EXPECT_EQ(subfile->getSelection(env()), 1u) << "multiple selection";
  kapenb::PageDialog* second = turnTo(*notebook, nbid::subfileButtons::kPage);
  ASSERT_NE(second, nullptr);
  type(second, nbid::subfileButtons::kEntryField4, "  Forward ");
  EXPECT_EQ(std::string(subfile->_get_s_NextRecTipText(env())), "Forward");
  clickControl(second, nbid::subfileButtons::kShowButtons);
  // The bit is tested through a mask because the word no longer holds the opening selection kind,
  // so it cannot be compared with 0x69 plus 0x100.
  EXPECT_EQ(subfile->_get_ul_SubfileStyles(env()) & 0x100, 0x100u) << "buttons shown";
  // The changes were made on two pages, so the undo has to reach the styles page as well as the
  // buttons page now on top.
  ASSERT_TRUE(notebook->command(kapenb::kCommandUndoAll));
  EXPECT_EQ(subfile->_get_ul_SubfileStyles(env()), 0x69u);
  // The getter may give null for a tip that is not set, and building a std::string from null is
  // undefined, so null is read as empty.
  EXPECT_EQ(std::string(subfile->_get_s_NextRecTipText(env()) ? subfile->_get_s_NextRecTipText(env()) : ""), "");

  PartPtr columnPart = makePart("KAPESSubfileEntryField");
  auto* column = dynamic_cast<KAPESSubfileEntryField*>(columnPart.get());
  ASSERT_NE(column, nullptr);
  // Set before opening, because the validation page works from the type and length. Five
  // characters are just enough for "NORTH" and "SOUTH".
  column->_set_us_DataType(env(), 1);
  column->_set_us_DataLength(env(), 5);
  column->_set_l_ColumnWidth(env(), 40);
  auto columnNotebook = open(column);
  kapenb::PageDialog* styles = turnTo(*columnNotebook, nbid::subfileFieldStyles::kPage);
  ASSERT_NE(styles, nullptr);
  auto* width = controlOf<ISpinButton>(styles, nbid::subfileFieldStyles::kColumnWidthSpin);
  ASSERT_TRUE(width && width->isEnabled());
  EXPECT_EQ(width->value(), 40);
  width->spinTo(64);
  EXPECT_EQ(column->_get_l_ColumnWidth(env()), 64);
  // The list of values is checked with isVisible below, and a control inside a frame that is not
  // shown does not count as visible.
  columnNotebook->frame().show();
  kapenb::PageDialog* validation = turnTo(*columnNotebook, nbid::validation::kPage);
  ASSERT_NE(validation, nullptr);
  auto* kind = controlOf<IRadioButton>(validation, nbid::validation::kListValues);
  ASSERT_TRUE(kind && kind->isVisible()) << "the column offers a list of values";
  kind->click();
  auto* values = controlOf<IBaseListControl>(validation, nbid::validation::kItemsList);
  ASSERT_NE(values, nullptr);
  // Each value is asked for in the value entry dialog, which takes the
  // keyboard rules of the column's data type.
  std::vector<bool> rules;
  // The driver stands in for the user: it is called with the modal dialog, fills in the field and
  // presses OK, so the test does not wait for input. It captures rules by reference and so must be
  // removed while rules still exists.
  kapenb::PageModalDialog::setDriver([&rules](kapenb::PageModalDialog& dialog) {
    static const char* const kTyped[] = {"NORTH", "SOUTH"};
    auto& entry = dynamic_cast<kapenb::ValueEntryDialog&>(dialog);
    // This has to come before the text is chosen, since the index is the new size less one: the
    // first call makes the size 1 and types kTyped[0], the second makes it 2 and types kTyped[1].
    rules.push_back(entry.hasKeyboardRules());
    entry.control(kapenb::ValueEntryDialog::kField)->setText(kTyped[(rules.size() - 1) % 2]);
    entry.ok();
  });
  // The second value is to land after the first, so the stored order checked below is "NORTH",
  // then "SOUTH".
  for (int i = 0; i < 2; ++i)
    dynamic_cast<IPushButton*>(validation->control(nbid::validation::kAddAfterButton))->click();
  // Takes the driver away before the checks, so that later dialogs do not call a lambda whose
  // captured vector is gone.
  kapenb::PageModalDialog::setDriver(nullptr);
  EXPECT_EQ(rules, (std::vector<bool>{true, true}));
  // The values are read from the part after OK, whereas the column width was already in the part
  // as soon as the spin button moved.
  ASSERT_TRUE(columnNotebook->command(kapenb::kCommandOk)) << testing::PrintToString(messages_);
  ASSERT_EQ(column->getMultTextEntryCount(env(), 0), 2);
  EXPECT_EQ(std::string(column->getMultTextEntry(env(), 0, 0)), "NORTH");
  EXPECT_EQ(std::string(column->getMultTextEntry(env(), 1, 0)), "SOUTH");
  EXPECT_EQ(column->_get_l_ColumnWidth(env()), 64);
}

TEST_F(SubfilePages, AFieldThatKeepsValueListsOffersTheListOfValuesAndStoresItWhole) {
  auto field = makeOwn<KapenbTestSubfileField>(&KapenbTestSubfileFieldNewClass);
  field.typed->_set_us_DataType(env(), 1);
  field.typed->_set_us_DataLength(env(), 5);
  // The two lists have different contents, so the checks can tell the field's own values from
  // those of the database reference, which the page shows in a second list box.
  field.typed->lists = {std::vector<std::string>{"ABCDE", "B", "C"}, std::vector<std::string>{"DB1"}};
  auto notebook = open(field.part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  auto* values = controlOf<IBaseListControl>(page, nbid::validation::kItemsList);
  ASSERT_NE(values, nullptr);
  notebook->frame().show();
  auto* kind = controlOf<IRadioButton>(page, nbid::validation::kListValues);
  ASSERT_NE(kind, nullptr);
  EXPECT_TRUE(kind->isVisible());
  kind->click();
  EXPECT_TRUE(values->isVisible());
  ASSERT_EQ(values->count(), 3u);
  EXPECT_EQ(values->itemText(0).str(), "ABCDE");
  EXPECT_EQ(controlOf<IBaseListControl>(page, nbid::validation::kItemsList2)->itemText(0).str(), "DB1");
  // Remove the second value, then apply: the list is stored whole.
  values->select(1);
  dynamic_cast<IPushButton*>(page->control(nbid::validation::kRemoveButton))->click();
  // OK must store {"ABCDE", "C"}, closing the gap left by "B", and must leave the database
  // reference's list untouched.
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk)) << testing::PrintToString(messages_);
  EXPECT_EQ(field.typed->lists[0], (std::vector<std::string>{"ABCDE", "C"}));
  EXPECT_EQ(field.typed->lists[1], std::vector<std::string>{"DB1"});
}

TEST_F(SubfilePages, AValueThePartRefusesKeepsTheOldListAndApplyRefuses) {
  auto field = makeOwn<KapenbTestSubfileField>(&KapenbTestSubfileFieldNewClass);
  field.typed->_set_us_DataType(env(), 1);
  field.typed->_set_us_DataLength(env(), 3);
  field.typed->lists[0] = {"A", "B"};
  auto notebook = open(field.part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  controlOf<IRadioButton>(page, nbid::validation::kListValues)->click();
  auto* values = controlOf<IBaseListControl>(page, nbid::validation::kItemsList);
  // Put straight into the list box, without the value entry dialog. "NO" fits the length of 3, so
  // the refusal comes from the part's addMultTextEntry.
  values->addAsLast(IString("NO"));
  // Removing "A" leaves "B" and "NO" to be stored. The part takes "B" and refuses "NO", so a store
  // that merely stopped there would lose "A"; the check below needs the old list back in full.
  values->select(0);
  dynamic_cast<IPushButton*>(page->control(nbid::validation::kRemoveButton))->click();
  EXPECT_FALSE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(field.typed->lists[0], (std::vector<std::string>{"A", "B"})) << "the old list stays";
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed}) << "the part's own refusal is shown";
  // A refused OK must leave the notebook open, so that the user can correct the value.
  EXPECT_FALSE(notebook->isClosed());
}

// With the list kind stored, Change and Remove keep the template's state
// until the first selection; the arrows sit right of the values.
TEST_F(SubfilePages, AStoredListKindLeavesChangeAndRemoveToTheFirstSelection) {
  auto field = makeOwn<KapenbTestSubfileField>(&KapenbTestSubfileFieldNewClass);
  field.typed->_set_us_DataType(env(), 1);
  field.typed->_set_us_DataLength(env(), 3);
  // Set before opening, so the page comes up with the list kind already chosen and the test does
  // not click its radio button.
  field.typed->_set_us_ValidityCheck(env(), 3);
  field.typed->lists[0] = {"A", "B"};
  auto notebook = open(field.part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  IWindow* change = page->control(nbid::validation::kChangeButton);
  IWindow* remove = page->control(nbid::validation::kRemoveButton);
  ASSERT_TRUE(change && remove);
  // Nothing is selected yet, and still both buttons are enabled.
  EXPECT_TRUE(change->isEnabled());
  EXPECT_TRUE(remove->isEnabled());
  auto* values = controlOf<IBaseListControl>(page, nbid::validation::kItemsList);
  // Selecting, clearing and selecting again must end with the buttons enabled: the state follows
  // the latest selection, not the clearing before it.
  values->select(1);
  values->deselectAll();
  values->select(0);
  EXPECT_TRUE(change->isEnabled());
  // Removing "A" leaves "B" in the list but selected no longer, so both buttons lose the entry
  // they would act on.
  dynamic_cast<IPushButton*>(remove)->click();
  EXPECT_FALSE(change->isEnabled()) << "nothing selected after a remove";
  EXPECT_FALSE(remove->isEnabled());
  IWindow* arrows = page->control(nbid::validation::kArrowsUpDown);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->position().x(), values->position().x() + values->size().width() + 1);
  EXPECT_EQ(arrows->position().y(), values->position().y());
}

// Turning to the page shows the stored values cut to the current data
// length (a numeric value keeps its sign); the part keeps its texts.
TEST_F(SubfilePages, TheValuesShownOnTurningToThePageAreCutToTheDataLength) {
  struct Case {
    unsigned short type;
    std::vector<std::string> stored, shown;
  };
  // The length is 3 and the end of the value is kept. For type 0 the sign is not counted, so
  // "-12345" becomes "-345" and "4567" becomes "567"; for type 1 the minus is a character like the
  // others, so "-12345" becomes "345". Values that fit stay whole.
  const Case cases[] = {{0, {"-12345", "12", "4567"}, {"-345", "12", "567"}}, {1, {"-12345", "ABC"}, {"345", "ABC"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto field = makeOwn<KapenbTestSubfileField>(&KapenbTestSubfileFieldNewClass);
    field.typed->_set_us_DataType(env(), c.type);
    field.typed->_set_us_DataLength(env(), 3);
    field.typed->lists[0] = c.stored;
    auto notebook = open(field.part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::validation::kPage);
    ASSERT_NE(page, nullptr);
    auto* values = controlOf<IBaseListControl>(page, nbid::validation::kItemsList);
    ASSERT_NE(values, nullptr);
    std::vector<std::string> shown;
    for (unsigned long i = 0; i < values->count(); ++i) shown.push_back(values->itemText(i).str());
    EXPECT_EQ(shown, c.shown);
    // Turning to the page must not write the shortened texts back, or merely looking at it would
    // lose data.
    EXPECT_EQ(field.typed->lists[0], c.stored) << "only what is shown is cut";
  }
}

// The part model's own subfile classes keep the style word, the tips, the
// column width and the lists: their pages' controls are enabled.
TEST_F(SubfilePages, ThePartModelsSubfileClassesGetTheirControlsEnabled) {
  PartPtr subfile = makePart("KAPESSubfile");
  ASSERT_NE(subfile, nullptr);
  auto notebook = open(subfile.get());
  kapenb::PageDialog* first = turnTo(*notebook, nbid::subfileStyles::kPage);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->control(nbid::subfileStyles::kExtended)->isEnabled());
  EXPECT_TRUE(first->control(nbid::subfileStyles::kTabStop)->isEnabled()) << "the tab stop is a window style";
  // The tab stop is kept in the general window style word, not in the subfile's own, so that word
  // is the one compared before and after the click.
  const unsigned long styles = subfile->_get_ul_Styles(env());
  clickControl(first, nbid::subfileStyles::kTabStop);
  EXPECT_NE(subfile->_get_ul_Styles(env()), styles);
  kapenb::PageDialog* second = turnTo(*notebook, nbid::subfileButtons::kPage);
  ASSERT_NE(second, nullptr);
  for (unsigned long id : {17561ul, 17582ul, 17612ul}) EXPECT_TRUE(second->control(id)->isEnabled()) << id;

  PartPtr field = makePart("KAPESSubfileEntryField");
  auto fieldNotebook = open(field.get());
  kapenb::PageDialog* styles17450 = turnTo(*fieldNotebook, nbid::subfileFieldStyles::kPage);
  ASSERT_NE(styles17450, nullptr);
  EXPECT_TRUE(styles17450->control(nbid::subfileFieldStyles::kColumnWidthSpin)->isEnabled());
  // Needed for the two isVisible checks that follow; the isEnabled checks above do without it.
  fieldNotebook->frame().show();
  kapenb::PageDialog* validation = turnTo(*fieldNotebook, nbid::validation::kPage);
  ASSERT_NE(validation, nullptr);
  EXPECT_TRUE(validation->control(nbid::validation::kRange)->isVisible());
  EXPECT_TRUE(validation->control(nbid::validation::kListValues)->isVisible()) << "the column's list of values";
}

}  // namespace

// Entry fields that check what is typed: characters refused as they are
// typed, whole texts checked after each change and when the field is left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>
#include <tuple>
#include <vector>

#include "forms/sheetpages/kit/tests/kitmessages.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iwindow.h"

namespace {

class EntryFieldsTest : public KitMessagesTest {
 protected:
  // Types one character at the end, as the keyboard does: the field's
  // handlers see it first and may refuse it.
  static void type(IEntryField& field, char c) {
    const std::string before = field.text().str();
    field.setCursorPosition(before.size());
    IEvent key(&field, IMessageId::character, static_cast<unsigned long>(static_cast<unsigned char>(c)), 0);
    if (!field.dispatch(key)) field.setText(IString(before + c));
  }
  static void leave(IWindow& field) {
    field.sendEvent(IMessageId::killFocus, IEventData(static_cast<unsigned short>(field.id()), 0), 0);
  }
  unsigned last() const { return shown.empty() ? 0xFFFFFFFFu : shown.back(); }
  IFrameWindow frame{IString("entries"), 0x15A0};
};

TEST_F(EntryFieldsTest, ANameEntryRefusesWhatANameCannotHoldAtItsPlace) {
  NameEntryField name(0x15A1, &frame);
  for (char c : std::string("1CUST#NO_-9")) type(name, c);
  // "1" cannot begin a name, "-" cannot stand in one; the rest got in.
  EXPECT_EQ(name.text().str(), "CUST#NO_9");
  EXPECT_EQ(shown, (std::vector<unsigned>{entrymsg::kCharacterRefused, entrymsg::kCharacterRefused}));
  EXPECT_EQ(name.limit(), 10u);
  // Keys from the keyboard: the letters show in capitals, a refused
  // character still does not get in.
  name.setText(IString("KEYS"));
  QLineEdit* shown = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* line = qobject_cast<QLineEdit*>(w); line && line->text() == "KEYS") shown = line;
  ASSERT_NE(shown, nullptr);
  name.setText(IString());
  for (QChar c : QString("cu-st1")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(shown, &press);
  }
  EXPECT_EQ(name.text().str(), "CUST1");
}

// A read-only field wears the read-only background, and the page's texts
// put into it neither clear nor set the message line.
TEST_F(EntryFieldsTest, AReadOnlyFieldShowsSoAndIsNotChecked) {
  CheckingEntryField editable(0x15AC, &frame, &frame, 10);
  CheckingEntryField shown(0x15AD, &frame, &frame, 0, 1, CheckingEntryField::readOnly);
  EXPECT_TRUE(shown.isReadOnly());
  EXPECT_FALSE(editable.isReadOnly());
  EXPECT_NE(shown.backgroundColor(), editable.backgroundColor());
  shown.setText(IString("'Order total'"));
  EXPECT_EQ(last(), 0xFFFFFFFFu);  // nothing told
  editable.setText(IString("X"));
  EXPECT_EQ(last(), 0u);
}

// The indicator fields are as large as their widest text in their own
// font and a frame, whatever font the page gives them.
TEST_F(EntryFieldsTest, TheIndicatorFieldsTakeTheRoomOfTheirTextInTheirFont) {
  for (const int points : {9, 16}) {
    SCOPED_TRACE(points);
    frame.setFont(IFont(IString("Sans"), points));
    IndicatorNumberEntryField number(0x15AE, &frame);
    IndicatorNotEntryField negate(0x15AF, &frame);
    const IFont& font = number.font();
    // The size asked of the window itself (the window system may add its
    // own frame on top).
    auto asked = [](IEntryField& field, const char* text) {
      field.setText(IString(text));
      for (QWidget* w : QApplication::allWidgets())
        if (auto* line = qobject_cast<QLineEdit*>(w); line && line->text() == text)
          return ISize(line->minimumWidth(), line->minimumHeight());
      return ISize();
    };
    EXPECT_EQ(asked(number, "42"), ISize(font.textWidth(IString("00")) + 12, font.maxCharHeight() + 8));
    EXPECT_EQ(asked(negate, "N"), ISize(font.textWidth(IString("N")) + 9, font.maxCharHeight() + 8));
  }
}

// The negation field keeps its own text colour: from the start, and again
// once a fault is mended.
TEST_F(EntryFieldsTest, TheNegationFieldShowsItsOwnColourAfterAFault) {
  IndicatorNotEntryField negate(0x15B0, &frame);
  EXPECT_EQ(negate.foregroundColor(), IndicatorNotEntryField::negationColour());
  negate.setText(IString("X"));
  EXPECT_EQ(last(), entrymsg::kNegationCharacter);
  EXPECT_NE(negate.foregroundColor(), IndicatorNotEntryField::negationColour());
  negate.setText(IString("N"));
  EXPECT_EQ(last(), 0u);
  EXPECT_EQ(negate.foregroundColor(), IndicatorNotEntryField::negationColour());
}

TEST_F(EntryFieldsTest, AnEditMaskIsCheckedWhileTypingAndAQuotedTextWhenLeft) {
  EditMaskEntryField mask(0x15A2, &frame);
  const IColor normal = mask.backgroundColor();
  mask.setText(IString("'&& &'"));
  EXPECT_EQ(last(), 0u);
  EXPECT_TRUE(mask.isValid());
  mask.setText(IString("'&&9&'"));
  EXPECT_EQ(last(), entrymsg::kEditMaskCharacter);
  EXPECT_FALSE(mask.isValid());
  EXPECT_NE(mask.backgroundColor(), normal);
  // The field keeps the faulty text; the page decides what it writes.
  EXPECT_EQ(mask.text().str(), "'&&9&'");
  mask.setText(IString("  '& &'  "));
  EXPECT_TRUE(mask.isValid());
  EXPECT_EQ(mask.backgroundColor(), normal);
  leave(mask);
  EXPECT_EQ(mask.text().str(), "'& &'");

  QuotedEntryField word(0x15A3, &frame, &frame);
  for (const char* text : {"", "  .  ", "'  .  "}) {
    SCOPED_TRACE(text);
    shown.clear();
    word.setText(IString(text));
    leave(word);
    EXPECT_EQ(last(), entrymsg::kNotQuoted);
    EXPECT_EQ(word.text().str(), text);
  }
}

TEST_F(EntryFieldsTest, AMessageIdentifierIsCheckedWhenLeft) {
  struct Row {
    const char* typed;
    unsigned long message;
  } rows[] = {{"USR01", entrymsg::kMessageIdLength}, {"", entrymsg::kMessageIdLength},
              {"1SR0001", entrymsg::kMessageIdPrefix}, {"US%0001", entrymsg::kMessageIdPrefix},
              {"U-R000G", entrymsg::kMessageIdPrefix}, {"USR00G1", entrymsg::kMessageIdNumber},
              {"USR0A1F", 0}, {"$#_12ab", 0}};
  MessageIdEntryField id(0x15A4, &frame);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    id.setText(IString(r.typed));
    shown.clear();
    leave(id);
    if (r.message) {
      EXPECT_EQ(shown, std::vector<unsigned>{static_cast<unsigned>(r.message)});
      EXPECT_EQ(inserts.at(0), r.typed);
    } else {
      for (unsigned code : shown) EXPECT_EQ(code, 0u);
    }
  }
  id.setText(IString("usr0a1f"));
  leave(id);
  EXPECT_EQ(id.text().str(), "USR0A1F");
}

TEST_F(EntryFieldsTest, IndicatorsTakeDigitsAndAreWrittenWithTwo) {
  IndicatorNumberEntryField number(0x15A5, &frame);
  type(number, 'A');
  EXPECT_EQ(last(), entrymsg::kIndicatorCharacter);
  number.setText(IString("5"));
  EXPECT_EQ(last(), 0u);
  leave(number);
  EXPECT_EQ(number.text().str(), "05");
  number.setText(IString("0"));
  leave(number);
  EXPECT_EQ(last(), entrymsg::kIndicatorZero);
  EXPECT_EQ(number.text().str(), "0");
  // An empty field is left alone.
  number.setText(IString());
  shown.clear();
  leave(number);
  EXPECT_TRUE(shown.empty());

  IndicatorNotEntryField negation(0x15A6, &frame);
  EXPECT_EQ(negation.constructionValue(), 0);
  for (const char* text : {"N", "n", " "}) {
    negation.setText(IString(text));
    EXPECT_EQ(last(), 0u) << text;
  }
  negation.setText(IString("X"));
  EXPECT_EQ(last(), entrymsg::kNegationCharacter);
  EXPECT_EQ(inserts.at(0), "X");
}

TEST_F(EntryFieldsTest, AValidatedEntryAsksItsValidationWithTheTextUpperCased) {
  kwGeneralNameValidation names(10, 0, nullptr);
  ValidatedEntryField field(0x15A7, &frame, &names);
  field.setText(IString("custno"));
  EXPECT_EQ(last(), 0u);
  field.setText(IString("9CUST"));
  EXPECT_EQ(last(), static_cast<unsigned>(names.validate(IString("9CUST"))));
  EXPECT_NE(last(), 0u);
}

TEST_F(EntryFieldsTest, AListBoundEntrySelectsTheItemQuietlyOrNamesTheValue) {
  IListBox list(0x15A8, &frame, &frame);
  for (const char* item : {"CUSTNO", "ORDNO"}) list.addAsLast(IString(item));
  list.select(0);
  int quietRuns = 0;
  ListBoundEntryField field(0x15A9, &frame, &list, [&](const std::function<void()>& select) {
    ++quietRuns;
    select();
  });
  field.setText(IString("ordno"));
  EXPECT_EQ(last(), 0u);
  EXPECT_EQ(list.selection(), 1u);
  EXPECT_EQ(quietRuns, 1);
  field.setText(IString("ITEM"));
  EXPECT_EQ(last(), entrymsg::kNotInList);
  EXPECT_EQ(inserts, (std::vector<std::string>{"ITEM", "ORDNO", "", ""}));
  EXPECT_EQ(list.selection(), 1u);
  field.setText(IString());
  EXPECT_EQ(last(), 0u);
}

// A line of a field list names its field by its first word; the length
// and shift behind it are not part of the value.
TEST_F(EntryFieldsTest, AListBoundEntryMatchesALinesFirstWord) {
  IListBox list(0x15AA, &frame, &frame);
  for (const char* item : {"CUSTNO     6     S", "CUSTNM     30    A"}) list.addAsLast(IString(item));
  ListBoundEntryField field(0x15AB, &frame, &list, nullptr);
  for (const auto& [typed, fault, line] : {std::tuple{"custnm", 0ul, 1ul}, {"CUST", entrymsg::kNotInList, 1ul},
                                           {"CUSTNO", 0ul, 0ul}, {"CUSTNO 6", entrymsg::kNotInList, 0ul}}) {
    SCOPED_TRACE(typed);
    field.setText(IString(typed));
    EXPECT_EQ(last(), fault);
    EXPECT_EQ(list.selection(), line);
  }
}

TEST_F(EntryFieldsTest, ADisabledFieldInErrorKeepsItsNormalColours) {
  IndicatorNumberEntryField number(0x15AA, &frame);
  const IColor normal = number.backgroundColor();
  number.disable();
  number.setText(IString("X"));
  EXPECT_FALSE(number.isValid());
  EXPECT_EQ(number.backgroundColor(), normal);
}

}  // namespace

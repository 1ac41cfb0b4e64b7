// The host keystroke rules, typed into a real entry field offscreen.
#include "gui/controlkit/fields/keyboardhandler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

#include "gui/controlkit/fields/regional.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

using controlkit::FieldAttrs;
using controlkit::TarsinKeyboardHandler;

// Takes three bytes in UTF-8 but counts as two against a field's length, so the tests below keep
// the two measures apart.
const char kIdeograph[] = "\xE6\x97\xA5";  // one double-byte character

// Builds a frame, an entry field and a handler through make(), then sends key events straight to
// the field's QLineEdit. A refused key shows as a rise in the application's beep count, so type()
// and press() return differences and earlier beeps do not matter.
class HostKeys : public ::testing::Test {
protected:
  void SetUp() override { controlkit::setRegionalSymbols({".", ",", "$", "/", "enu"}); }
  // The handler lets go of the field while both still exist, and the field goes before the frame
  // that is its parent. The null test matters because one test calls this by hand and the
  // framework then runs it a second time.
  void TearDown() override {
    if (handler) handler->stopHandlingEventsFor(field.get());
    handler.reset();
    field.reset();
    frame.reset();
    controlkit::resetRegionalSymbols();
  }

  void make(FieldAttrs::DATATYPES type, unsigned short length, unsigned short decimals,
            FieldAttrs::EDITTYPES edit = FieldAttrs::NOEDIT, int signs = 1, int firstKey = 0) {
    frame = std::make_unique<IFrameWindow>(IString("keys"), 1);
    field = std::make_unique<IEntryField>(8100, frame.get());
    frame->setClient(field.get());
    handler = std::make_unique<TarsinKeyboardHandler>(field.get(), TarsinKeyboardHandler::ENTRYFIELD, type, edit,
                                                      length, decimals, signs, firstKey);
    handler->handleEventsFor(field.get());
    // Only numeric fields get their limit here; a character test that needs one sets maxLength
    // itself.
    if (type == FieldAttrs::NUMERIC) handler->setFieldLimit();
  }
  QLineEdit* line() const { return qobject_cast<QLineEdit*>(field->impl().widget); }
  // Types the text one character at a time; answers how many were refused.
  unsigned long type(const QString& text) {
    const unsigned long before = IApplication::beepCount();
    for (QChar c : text) {
      // The key code is 0, so the character reaches the handler only as the event's text.
      // sendEvent returns after delivery, so the beep count is current when the loop ends.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(line(), &press);
    }
    return IApplication::beepCount() - before;
  }
  unsigned long press(Qt::Key key) {
    const unsigned long before = IApplication::beepCount();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(line(), &e);
    return IApplication::beepCount() - before;
  }
  std::string text() const { return field->text().str(); }

  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<IEntryField> field;
  std::unique_ptr<TarsinKeyboardHandler> handler;
};

TEST_F(HostKeys, NumericDigitsFitIntegerAndDecimalPlaces) {
  // The length counts digits: 5 less 2 decimals leaves 3 before the separator. The separator is
  // extra, which is why the six characters of "123.45" fit.
  make(FieldAttrs::NUMERIC, 5, 2);
  EXPECT_EQ(type("123"), 0u);
  EXPECT_EQ(type("4"), 1u);  // three integer positions only
  EXPECT_EQ(type(".45"), 0u);
  EXPECT_EQ(type("6"), 1u);
  EXPECT_EQ(type("."), 1u);  // one separator
  EXPECT_EQ(text(), "123.45");
  EXPECT_EQ(IApplication::lastTone().frequency, 750u);
  EXPECT_EQ(IApplication::lastTone().duration, 100u);
  EXPECT_EQ(type("a ,"), 3u);  // neither letters, blanks nor the other separator
}

TEST_F(HostKeys, SignsGoFirstOrLastOnce) {
  struct Case {
    int cursor;
    unsigned long refused;
    const char* after;
  };
  // Cursor 0 puts the sign before the digits and 3 puts it behind them; 1 would put it between
  // digits and is refused.
  const Case cases[] = {{0, 0, "-123"}, {3, 0, "123-"}, {1, 1, "123"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    make(FieldAttrs::NUMERIC, 5, 2);
    type("123");
    // Read before the sign is typed, because an accepted sign raises maxLength by one and so takes
    // no digit's place.
    const int limit = line()->maxLength();
    line()->setCursorPosition(c.cursor);
    EXPECT_EQ(type("-"), c.refused);
    EXPECT_EQ(text(), c.after);
    if (!c.refused) {
      EXPECT_EQ(line()->maxLength(), limit + 1);
      EXPECT_EQ(type("+"), 1u);  // a second sign
      // Selects the one sign character, at index 0 in "-123" or index 3 in "123-". The second sign
      // is then a replacement and not an addition.
      line()->setSelection(c.cursor == 0 ? 0 : 3, 1);
      EXPECT_EQ(type("+"), 0u);  // replaces the selected sign
      EXPECT_NE(text().find('+'), std::string::npos);
    }
    // make() replaces the field before the handler, so the handler is detached from the old field
    // first.
    handler->stopHandlingEventsFor(field.get());
  }
  make(FieldAttrs::NUMERIC, 5, 0, FieldAttrs::EDITCODE, 0);
  EXPECT_EQ(type("-"), 1u);  // signs not allowed
}

TEST_F(HostKeys, DecimalSeparators) {
  make(FieldAttrs::NUMERIC, 5, 2);
  type("123");
  line()->setCursorPosition(0);
  EXPECT_EQ(type("."), 1u);  // three decimals would follow
  line()->setCursorPosition(1);
  EXPECT_EQ(type("."), 0u);
  EXPECT_EQ(text(), "1.23");
  handler->stopHandlingEventsFor(field.get());

  make(FieldAttrs::NUMERIC, 5, 0);
  EXPECT_EQ(type("1."), 1u);  // no decimal places

  // With a comma as the decimal symbol, a typed point is still accepted and enters the text as a
  // comma.
  controlkit::setRegionalSymbols({",", ".", "kr", "-", "deu"});
  make(FieldAttrs::NUMERIC, 5, 2);
  EXPECT_EQ(type("12.5"), 0u);
  EXPECT_EQ(text(), "12,5");
}

TEST_F(HostKeys, DeletingTheSeparatorMustLeaveAFittingNumber) {
  controlkit::setRegionalSymbols({",", ".", "kr", "-", "deu"});
  make(FieldAttrs::NUMERIC, 5, 2);
  // QLineEdit cuts setText at maxLength, so the limit is widened first to let all six characters
  // in.
  line()->setMaxLength(10);
  line()->setText("123,45");
  line()->setCursorPosition(3);
  // Without the comma the text would be 12345, five integer digits where 5 - 2 = 3 fit. Backspace
  // from position 4 aims at the same comma and is refused too, while deleting the digit 2 leaves
  // 13,45, which fits.
  EXPECT_EQ(press(Qt::Key_Delete), 1u);
  EXPECT_EQ(text(), "123,45");
  line()->setCursorPosition(4);
  EXPECT_EQ(press(Qt::Key_Backspace), 1u);
  line()->setCursorPosition(1);
  EXPECT_EQ(press(Qt::Key_Delete), 0u);
  EXPECT_EQ(text(), "13,45");
  EXPECT_TRUE(handler->hasChanged());
}

TEST_F(HostKeys, FirstKeyReplacesAnEditedValue) {
  struct Case {
    bool selectAll;
    bool partial;
    const char* after;
  };
  // With nothing or everything selected, the typed 5 replaces the whole edited value. With a
  // partial selection the restore value comes back and the 5 does not enter the text.
  const Case cases[] = {{false, false, "5"}, {true, false, "5"}, {false, true, "-1234.50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    make(FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 1, 1);
    line()->setMaxLength(256);
    line()->setText(" 1,234.50-");
    handler->setRestoreValue("-1234.50");
    if (c.selectAll) line()->selectAll();
    // Covers ",23" inside " 1,234.50-".
    if (c.partial) line()->setSelection(2, 3);
    type("5");
    EXPECT_EQ(text(), c.after);
    // The first digit uses the rule up in each case, even when it is not inserted.
    EXPECT_FALSE(handler->isFirstKey());
    handler->stopHandlingEventsFor(field.get());
  }
  make(FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 1, 1);
  line()->setText(" 1,234.50-");
  // The value ends in a plus, and the text that End and Backspace bring back does not.
  handler->setRestoreValue("-1234.50+");
  EXPECT_EQ(press(Qt::Key_Home), 0u);
  EXPECT_TRUE(handler->isFirstKey());  // other keys leave the rule armed
  press(Qt::Key_End);
  EXPECT_EQ(text(), "-1234.50");
  // End leaves the cursor behind the eight characters of "-1234.50"; Backspace below restores the
  // same text but selects all of it.
  EXPECT_EQ(line()->cursorPosition(), 8);
  handler->setFirstKey();
  line()->setText(" 1,234.50-");
  press(Qt::Key_Backspace);
  EXPECT_EQ(text(), "-1234.50");
  EXPECT_EQ(line()->selectedText().toStdString(), "-1234.50");
}

TEST_F(HostKeys, CharacterAndDoubleByteLengths) {
  make(FieldAttrs::CHARACTER, 3, 0);
  line()->setMaxLength(3);
  EXPECT_EQ(type("abcd"), 1u);
  EXPECT_EQ(text(), "abc");
  handler->setConvertToUpperCase(1);
  line()->clear();
  type("aB1");
  EXPECT_EQ(text(), "AB1");
  handler->stopHandlingEventsFor(field.get());

  make(FieldAttrs::DBCSONLY, 10, 0);
  const QString ideograph = QString::fromUtf8(kIdeograph);
  EXPECT_EQ(type("a"), 1u);
  EXPECT_EQ(type(ideograph.repeated(5)), 1u);  // 4 x 2 bytes + shift pair fill 10
  EXPECT_EQ(field->text().length(), 12u);      // four ideographs of three UTF-8 bytes
  handler->stopHandlingEventsFor(field.get());

  make(FieldAttrs::DBCSEITHER, 10, 0);
  EXPECT_EQ(type(ideograph), 0u);
  // The first ideograph lowers the limit to 10 less 2 for the shift pair.
  EXPECT_EQ(line()->maxLength(), 8);
  EXPECT_EQ(type("a"), 1u);  // no single byte into a double-byte text
  handler->stopHandlingEventsFor(field.get());

  make(FieldAttrs::DBCSOPEN, 6, 0);
  EXPECT_EQ(type("a"), 0u);
  EXPECT_EQ(type(ideograph), 0u);  // 1 + 2 + 2
  EXPECT_EQ(type(ideograph), 1u);  // 1 + 4 + 2 is over 6
  // The 4 here is one ideograph with its shift pair, so "b" brings the total to exactly 6. In the
  // refused case above, 4 stood for two ideographs without the pair.
  EXPECT_EQ(type("b"), 0u);        // 1 + 4 + 1
}

TEST_F(HostKeys, ReadOnlyAndControlKeysPassUntouched) {
  make(FieldAttrs::NUMERIC, 3, 0);
  // A numeric field would refuse a plain "a"; with Control held it passes without a beep.
  QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
  const unsigned long before = IApplication::beepCount();
  QApplication::sendEvent(line(), &ctrlA);
  EXPECT_EQ(IApplication::beepCount(), before);
  line()->setReadOnly(true);
  EXPECT_EQ(type("x"), 0u);
}

TEST_F(HostKeys, FieldExitMovesToTheNextEntryField) {
  make(FieldAttrs::CHARACTER, 5, 0);
  // A local object, so it is destroyed before TearDown releases its parent frame.
  IEntryField next(8101, frame.get());
  frame->show();
  handler->setFieldExit(1);
  field->setFocus();
  press(Qt::Key_Return);
  EXPECT_EQ(line()->window()->focusWidget(), next.impl().widget);
}

// Enter in a field-exit field goes to the next edit the tab order shows
// (hidden fields and fields of a hidden page are no stops, a multi-line
// edit is one); with none, the field keeps the focus. Either way the key
// goes no further (the field does not see its Enter).
TEST_F(HostKeys, FieldExitWalksTheVisibleEditsOfTheTabOrder) {
  struct Case {
    const char* name;
    // Makes the controls after the field; answers the one to get the focus,
    // null for the field itself.
    std::function<IWindow*(IFrameWindow&, std::vector<std::unique_ptr<IWindow>>&)> after;
  };
  const Case cases[] = {
      {"a hidden field, then a shown one",
       [](IFrameWindow& f, auto& made) {
         made.push_back(std::make_unique<IEntryField>(8101, &f));
         made.back()->hide();
         made.push_back(std::make_unique<IEntryField>(8102, &f));
         return made.back().get();
       }},
      {"a field on a hidden page, then a shown one",
       [](IFrameWindow& f, auto& made) {
         // Made without the visible style, the canvas stays hidden when the frame is shown, and
         // the field inside it is therefore no stop.
         made.push_back(std::make_unique<ICanvas>(8101, &f, &f, IRectangle(), ICanvas::noStyle));
         made.push_back(std::make_unique<IEntryField>(8102, made.back().get()));
         made.push_back(std::make_unique<IEntryField>(8103, &f));
         return made.back().get();
       }},
      {"a multi-line edit",
       [](IFrameWindow& f, auto& made) {
         made.push_back(std::make_unique<IMultiLineEdit>(8101, &f));
         return made.back().get();
       }},
      {"no other edit",
       [](IFrameWindow& f, auto& made) -> IWindow* {
         made.push_back(std::make_unique<IPushButton>(8101, &f, &f, IRectangle(), IString("OK")));
         return nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(FieldAttrs::CHARACTER, 5, 0);
    std::vector<std::unique_ptr<IWindow>> made;
    IWindow* expected = c.after(*frame, made);
    frame->show();
    handler->setFieldExit(1);
    field->setFocus();
    int entered = 0;
    // QLineEdit emits returnPressed when it handles Enter itself, so a count of 0 shows that the
    // handler consumed the key. The lambda refers to a local of this pass, and the TearDown call
    // below destroys the line edit before that local ends.
    QObject::connect(line(), &QLineEdit::returnPressed, [&] { ++entered; });
    press(Qt::Key_Return);
    EXPECT_EQ(line()->window()->focusWidget(), expected ? expected->impl().widget : line());
    EXPECT_EQ(entered, 0);
    while (!made.empty()) made.pop_back();  // children before their parents
    TearDown();
  }
}

}  // namespace

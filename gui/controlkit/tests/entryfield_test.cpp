// The host field's entry field and static text: stored values shown in
// edited form, typed text read back in stored form.
#include "gui/controlkit/fields/entryfield.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

#include "gui/controlkit/fields/hostfield.h"
#include "gui/controlkit/fields/regional.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

using controlkit::AEntryField;
using controlkit::AStaticText;
using controlkit::FieldAttrs;

class HostFields : public ::testing::Test {
protected:
  void SetUp() override {
    controlkit::setRegionalSymbols({".", ",", "$", "/", "enu"});
    frame = std::make_unique<IFrameWindow>(IString("fields"), 1);
  }
  void TearDown() override {
    field.reset();
    frame.reset();
    controlkit::resetRegionalSymbols();
  }
  AEntryField& make(unsigned short type, unsigned short length, unsigned short decimals, unsigned short editType,
                    char code, unsigned short validity = 0, const char* min = "", const char* max = "") {
    field = std::make_unique<AEntryField>(8200, frame.get(), frame.get(), IRectangle(0, 0, 120, 24), type, length,
                                          decimals, editType, code, 0, "", "$", '.', ',', "", validity, 0, "", min,
                                          max);
    return *field;
  }
  void type(const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field->impl().widget, &press);
    }
  }
  QLineEdit* line() const { return qobject_cast<QLineEdit*>(field->impl().widget); }

  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<AEntryField> field;
};

TEST_F(HostFields, EditedValueGivesWayToTheFirstDigit) {
  AEntryField& f = make(FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 'J');
  ASSERT_TRUE(f.displayValue("012345p", 1));  // minus 1234.50
  EXPECT_EQ(f.text().str(), " 1,234.50-");
  EXPECT_EQ(line()->selectedText().toStdString(), " 1,234.50-");
  type("5");
  EXPECT_EQ(f.text().str(), "5");
  IString value;
  ASSERT_TRUE(f.getValue(value));
  EXPECT_EQ(value, "0000500");
}

TEST_F(HostFields, UntouchedValuesReadBackWithoutRetyping) {
  AEntryField& f = make(FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 'J');
  IString value;
  ASSERT_TRUE(f.displayValue("012345p", 1));
  ASSERT_TRUE(f.getValue(value));
  EXPECT_EQ(value, "012345p");
  // Not validated: the plain restore value is checked, not the edited text.
  ASSERT_TRUE(f.displayValue("12345p", 0));
  ASSERT_TRUE(f.getValue(value));
  EXPECT_EQ(value, "012345p");
}

TEST_F(HostFields, TypedTextReadsTheWayItIsShown) {
  AEntryField& f = make(FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 'J');
  struct Case {
    const char* typed;
    int valid;
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"1,234.50-", 1, "012345p", " 1,234.50-"},
      {"$12.5CR", 1, "000125p", "    12.50-"},
      {"", 1, "0000000", "      .00"},
      {"123456", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f.displayValue("0", 0);
    f.setText(c.typed);
    IString value;
    ASSERT_EQ(f.getValue(value), c.valid);
    EXPECT_EQ(value, c.stored);
    if (c.valid) {
      ASSERT_TRUE(f.displayValue(value, 1));
      EXPECT_EQ(f.text().str(), IString::stripTrailing(c.shown).str());
    }
  }
}

TEST_F(HostFields, RangeCheckedValues) {
  AEntryField& f = make(FieldAttrs::NUMERIC, 5, 0, FieldAttrs::NOEDIT, ' ', FieldAttrs::RANGE, "+00010", "+00020");
  EXPECT_FALSE(f.displayValue("00009", 1));
  EXPECT_TRUE(f.displayValue("00015", 1));
  IString stored;
  EXPECT_TRUE(f.isValid("12", stored));
  EXPECT_EQ(stored, "00012");
  EXPECT_FALSE(f.isValid("21", stored));
}

TEST_F(HostFields, CharacterAndDoubleByteFields) {
  AEntryField& chars = make(FieldAttrs::CHARACTER, 4, 0, FieldAttrs::NOEDIT, ' ');
  EXPECT_EQ(chars.limit(), 4u);
  ASSERT_TRUE(chars.displayValue("ab  ", 1));
  EXPECT_EQ(chars.text().str(), "ab");
  chars.setText("xyz");
  IString value;
  ASSERT_TRUE(chars.getValue(value));
  EXPECT_EQ(value, "xyz");
  AEntryField& dbcs = make(FieldAttrs::DBCSONLY, 10, 0, FieldAttrs::NOEDIT, ' ');
  EXPECT_EQ(dbcs.limit(), 8u);
}

TEST(DoubleByteBlank, PerCodePage) {
  EXPECT_EQ(controlkit::dbcsBlank(932), "\xE3\x80\x80");
  EXPECT_EQ(controlkit::dbcsBlank(949), "\xE3\x80\x80");
  EXPECT_EQ(controlkit::dbcsBlank(950), "\xE3\x80\x80");
  EXPECT_EQ(controlkit::dbcsBlank(1252), "");
}

class HostStaticText : public HostFields {};

TEST_F(HostStaticText, ShowsStoredValues) {
  AStaticText text(8300, frame.get(), frame.get(), IRectangle(0, 0, 120, 20), FieldAttrs::NUMERIC, 5, 0,
                   FieldAttrs::EDITCODE, '1', 0, "", "$", '.', ',', "");
  ASSERT_TRUE(text.displayValue("12", 1));
  EXPECT_EQ(text.getValue(), "00012");
  EXPECT_EQ(text.text().str(), "    12");
  IString stored;
  EXPECT_FALSE(text.isValid("123456", stored));
  EXPECT_TRUE(text.isValid("-7", stored));
  EXPECT_EQ(stored, "0000w");

  AStaticText chars(8301, frame.get(), frame.get(), IRectangle(0, 0, 120, 20), FieldAttrs::CHARACTER, 3, 0,
                    FieldAttrs::NOEDIT, ' ', 0, "", "", '.', ',', "");
  ASSERT_TRUE(chars.displayValue("ab ", 1));
  EXPECT_FALSE(chars.displayValue("abcd", 1));  // refused: the text stays
  EXPECT_EQ(chars.text().str(), "ab");
  EXPECT_EQ(chars.getValue(), "ab");
}

TEST_F(HostStaticText, DoubleByteValuesArePaddedForTheHost) {
  const std::string ideograph = "\xE6\x97\xA5";
  const std::string blank = "\xE3\x80\x80";
  controlkit::setRegionalSymbols({".", ",", "\xC2\xA5", "/", "jpn"});
  AStaticText wide(8302, frame.get(), frame.get(), IRectangle(0, 0, 120, 20), FieldAttrs::DBCSONLY, 10, 0,
                   FieldAttrs::NOEDIT, ' ', 0, "", "", '.', ',', "");
  ASSERT_TRUE(wide.displayValue(ideograph + blank + blank, 1));
  EXPECT_EQ(wide.text().str(), ideograph);
  EXPECT_EQ(wide.getValue().str(), ideograph + blank + blank + blank);  // 8 bytes: at least 10 - 3
  AStaticText narrow(8303, frame.get(), frame.get(), IRectangle(0, 0, 120, 20), FieldAttrs::DBCSONLY, 3, 0,
                     FieldAttrs::NOEDIT, ' ', 0, "", "", '.', ',', "");
  ASSERT_TRUE(narrow.displayValue(ideograph, 0));
  EXPECT_EQ(narrow.getValue().str(), ideograph);
  // A double-byte value loses only its double-byte blanks: the host value
  // keeps the single-byte ones, the text shown does not. The text made
  // without owner or place works alike.
  AStaticText either(8304, frame.get(), FieldAttrs::DBCSEITHER, 4, 0, FieldAttrs::NOEDIT, ' ', 0, "", "", '.', ',',
                     "");
  ASSERT_TRUE(either.displayValue(ideograph + "  " + blank, 0));
  EXPECT_EQ(either.getValue().str(), ideograph + "  ");
  EXPECT_EQ(either.text().str(), ideograph);
  controlkit::setRegionalSymbols({".", ",", "$", "/", "enu"});
  EXPECT_EQ(wide.getValue().str(), ideograph);  // code page 1252 has no double-byte blank
}

}  // namespace

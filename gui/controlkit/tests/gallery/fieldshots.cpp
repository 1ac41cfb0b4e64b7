// The entry field's value forms in the gallery: a value as an edit code or an
// edit word shows it, and the stored form of a typed text.
#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gui/controlkit/media/designcontainer.h"
#include "gui/controlkit/fields/editword.h"
#include "gui/controlkit/fields/entryfield.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/tests/gallery/gallery.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iexception.h"

namespace gallery {
namespace {

// A whole number of the command line; false (with a message) otherwise.
bool readCount(const std::string& text, const char* what, unsigned short& out) {
  // strtoul leaves `end` at the first character it didn't use, so "5x" is caught by *end. An empty
  // text leaves it on the terminating zero and needs its own test. A number too big for strtoul
  // comes back as the largest unsigned long and fails the 0xFFFF limit, which also keeps the cast
  // below from losing digits.
  char* end = nullptr;
  const unsigned long n = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n > 0xFFFF || text[0] == '-') {
    std::fprintf(stderr, "controlgallery: %s must be a whole number: %s\n", what, text.c_str());
    return false;
  }
  out = static_cast<unsigned short>(n);
  return true;
}

// A data type by its number or its name.
bool readType(const std::string& text, controlkit::FieldAttrs::DATATYPES& out) {
  // The position in this table is cast to the enum, so the names must stand in the order of the
  // DATATYPES values: "1" and "CHARACTER" give the same type.
  static const char* const kNames[] = {"NUMERIC", "CHARACTER", "DBCSONLY", "DBCSEITHER", "DBCSOPEN"};
  for (unsigned i = 0; i < 5; ++i) {
    if (text == kNames[i] || text == std::to_string(i)) {
      out = static_cast<controlkit::FieldAttrs::DATATYPES>(i);
      return true;
    }
  }
  std::fprintf(stderr, "controlgallery: TYPE is one of 0-4 or NUMERIC, CHARACTER, DBCSONLY, DBCSEITHER, DBCSOPEN: %s\n",
               text.c_str());
  return false;
}

// A canvas of the given size in a frame, shown offscreen, with the host
// fields the caller puts on it; draw() is its picture.
struct Panel {
  // The frame must be declared before the canvas, which takes it as parent and owner in its
  // constructor. Members are destroyed in reverse, so the canvas goes first; the controls,
  // declared after the Panel in each function below, go before both.
  IFrameWindow frame{IString("fields"), 1};
  ICanvas canvas{2, &frame, &frame};
  Panel(int width, int height) {
    frame.setClient(&canvas);
    // Sizes the frame from its client area, so that the canvas, and with it the picture, has the
    // size asked for.
    frame.moveSizeToClient(IRectangle(0, 0, width, height));
    frame.show();
  }
  QImage draw() {
    // Lets pending show, layout and paint events run first; otherwise the picture could miss
    // changes just made to the controls.
    QApplication::processEvents();
    return canvas.impl().widget->grab().toImage();
  }
};

using controlkit::AEntryField;
using controlkit::AStaticText;
using controlkit::FieldAttrs;

// Makes one field in a row at height y. The window id is 10 + y, so rows at 6, 38 and 70 get 16,
// 48 and 80 and don't clash. The caller has to keep the returned pointer until the picture is
// taken, as dropping it destroys the field.
std::unique_ptr<AEntryField> entry(Panel& p, int y, unsigned short type, unsigned short length,
                                   unsigned short decimals, unsigned short editType, char code, const char* value) {
  auto f = std::make_unique<AEntryField>(10 + y, &p.canvas, &p.canvas, IRectangle(8, y, 200, y + 26), type, length,
                                         decimals, editType, code, 0, "", "$", '.', ',', "", 0, 0, "", "", "");
  // Numeric values are given in stored form: "012345p" with two decimals is -1234.50, the "p"
  // being a negative 0.
  f->displayValue(value, 1);
  f->show();
  return f;
}

void typeInto(AEntryField& f, const QString& text) {
  for (QChar c : text) {
    // The event carries only the text, with 0 as its key code, so the field sees characters but no
    // particular key. sendEvent delivers it before returning, which keeps the characters in order.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(f.impl().widget, &press);
  }
}

QImage numericFields() {
  Panel p(216, 104);
  // The variables are never read again, but they own the fields and keep them on the canvas until
  // draw() has run.
  auto a = entry(p, 6, FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 'J', "012345p");
  auto b = entry(p, 38, FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 'A', "0000500");
  auto c = entry(p, 70, FieldAttrs::NUMERIC, 6, 0, FieldAttrs::EDITCODE, 'Y', "123126");
  return p.draw();
}

QImage characterFields() {
  Panel p(216, 72);
  auto a = entry(p, 6, FieldAttrs::CHARACTER, 10, 0, FieldAttrs::NOEDIT, ' ', "Customer");
  auto b = entry(p, 38, FieldAttrs::CHARACTER, 10, 0, FieldAttrs::NOEDIT, ' ', "Locked");
  b->setReadOnly(true);
  return p.draw();
}

QImage editingField() {
  Panel p(216, 40);
  auto a = entry(p, 6, FieldAttrs::NUMERIC, 7, 2, FieldAttrs::EDITCODE, 'J', "012345p");
  // The field takes the focus before the keys arrive and still has it when the picture is taken,
  // so the shot shows a value in the middle of being edited, minus sign typed last.
  a->setFocus();
  typeInto(*a, "5.2-");
  return p.draw();
}

QImage staticTexts() {
  Panel p(216, 72);
  // Built directly on the stack after the Panel, so both texts are destroyed before the canvas
  // they stand on.
  AStaticText amount(20, &p.canvas, &p.canvas, IRectangle(8, 8, 200, 30), FieldAttrs::NUMERIC, 7, 2,
                     FieldAttrs::EDITCODE, '1', 2, "", "$", '.', ',', "$");
  amount.displayValue("012345p", 0);
  amount.show();
  AStaticText name(21, &p.canvas, &p.canvas, IRectangle(8, 40, 200, 62), FieldAttrs::CHARACTER, 20, 0,
                   FieldAttrs::NOEDIT, ' ', 0, "", "", '.', ',', "");
  name.displayValue("Total due  ", 0);
  name.show();
  return p.draw();
}

QImage designContainer() {
  Panel p(300, 120);
  controlkit::AContainer view(30, &p.canvas, &p.canvas, IRectangle(0, 0, 300, 120));
  view.setRecordPrefix("Record ");
  view.addCnrColumn(controlkit::AContainer::kIconColumn, "Icon", 40, controlkit::AContainer::kTextHeading, 0);
  view.addCnrColumn(controlkit::AContainer::kTextColumn, "Name", 110, controlkit::AContainer::kTextHeading, 0);
  view.addCnrColumn(controlkit::AContainer::kTextColumn, "City", 90, controlkit::AContainer::kTextHeading, 0);
  view.showSampleData(1);
  view.show();
  return p.draw();
}

}  // namespace

std::vector<Shot> fieldShots() {
  // The names become file names when the gallery adds ".png", so they must be unique among all
  // shots. Nothing is built until a shot's function is called.
  return {{"entryfield-numeric", numericFields},
          {"entryfield-character", characterFields},
          {"entryfield-editing", editingField},
          {"statictext-values", staticTexts},
          {"container-design", designContainer}};
}

int showEdited(const std::string& codeOrWord, const std::string& length, const std::string& decimals,
               const std::string& value) {
  unsigned short len = 0;
  unsigned short dec = 0;
  // readCount has already printed what was wrong, so just the status for a bad command line is
  // left to return.
  if (!readCount(length, "LENGTH", len) || !readCount(decimals, "DECIMALS", dec)) return 2;
  if (codeOrWord.empty()) {
    std::fprintf(stderr, "controlgallery: an edit code or an edit word is needed\n");
    return 2;
  }
  // A single character is always taken as an edit code, so an edit word needs at least two. Length
  // and decimals shape the result of a code; with a word they matter only for reading the value
  // below.
  const controlkit::EditWord edit = codeOrWord.size() == 1
                                        ? controlkit::EditWord(len, dec, codeOrWord[0], IString(), 0)
                                        : controlkit::EditWord(codeOrWord, "$", '.', ',', IString());
  // A typed value reads as the entry field reads it ("1.5CR", "1,234.5");
  // one too long for the field is shown as it stands.
  const controlkit::Validate check(controlkit::FieldAttrs::NUMERIC, len, dec, controlkit::FieldAttrs::NOCHECK, "", "",
                                   "", controlkit::FieldAttrs::EQ);
  IString key;
  IString raw;
  // Going through the raw form gives the value its plain notation: with length 5 and 2 decimals
  // "1.5CR" becomes "-00150" and then "-1.50". A text without a number isn't refused but reads as
  // zero. `key` is filled only because the call requires it.
  const IString plain = check.makeNumericString(value, key, raw) ? check.rawToExternal(raw) : IString(value);
  std::printf("%s\n", edit.formatDisplayValue(plain).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int showStored(const std::string& type, const std::string& length, const std::string& decimals,
               const std::string& text) {
  controlkit::FieldAttrs::DATATYPES dataType = controlkit::FieldAttrs::NUMERIC;
  unsigned short len = 0;
  unsigned short dec = 0;
  // Evaluation stops at the first bad argument, so one message is printed, not three.
  if (!readType(type, dataType) || !readCount(length, "LENGTH", len) || !readCount(decimals, "DECIMALS", dec))
    return 2;
  // The constructor throws for an impossible numeric shape, such as 32 digits or 4 decimals in 3.
  // That ends with status 1, like a refused text, and not with 2, which is kept for arguments that
  // can't be read.
  try {
    const controlkit::DefaultValueValidation check(dataType, len, dec);
    IString stored;
    // `stored` is used only after acceptance: "-1.5" for a numeric field of 5,2 prints "0015p".
    if (!check.isValid(text, stored)) {
      std::fprintf(stderr, "controlgallery: \"%s\" is not a value of this field\n", text.c_str());
      return 1;
    }
    std::printf("%s\n", stored.c_str());
  } catch (const IException& e) {
    std::fprintf(stderr, "controlgallery: %s\n", e.text());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace gallery

// The builder's text operations: the validation flags of formatted parts,
// the shown and stored forms of a part's text, and the check of a typed text.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/iexception.h"

using controlkit::ClassEnum;
using controlkit::DefaultValueValidation;
using ormel::Environment;

namespace {

// The group constants are passed to setNylException together with one of the small numbers; the
// three values from 18210 up are instead returned by isTextValid.
constexpr unsigned long kFlagsGroup = 13000;
constexpr unsigned long kFlagsNotFourWords = 4;
constexpr unsigned long kTextGroup = 7000;
constexpr unsigned long kTextMissing = 4;
constexpr unsigned long kExternalTextMissing = 19;
constexpr unsigned long kTextDoesNotFit = 18210;
constexpr unsigned long kBadReference = 18211;
constexpr unsigned long kNoTextPart = 18216;
// Stands between the values of a column's stored text. getExternalText turns it into a line feed
// and setExternalText turns it back.
constexpr char kValueSeparator = '\x1F';

// The formatted part of an entry field or static text; null for any other.
PFormatTextWindow* formatted(Environment* ev, PWindow* part) {
  // The type is tested before the cast, so a column gives null here and takes its own branch in
  // the callers, whatever class it has.
  const ClassEnum type = part->queryControlType(ev);
  if (type != ClassEnum::EntryField && type != ClassEnum::StaticText) return nullptr;
  return dynamic_cast<PFormatTextWindow*>(part);
}

bool isColumn(Environment* ev, PWindow* part) { return part->queryControlType(ev) == ClassEnum::SubfileEntryField; }

// Never answers null: a part without a text, or of another class, reads as an empty string.
const char* textOf(Environment* ev, PWindow* part) {
  auto* text = dynamic_cast<PTextWindow*>(part);
  const char* t = text ? text->_get_s_Text(ev) : nullptr;
  return t ? t : "";
}

// The field's validation; a format it refuses (too long a number) gives none.
bool withValidation(Environment* ev, PFormatTextWindow* part, std::unique_ptr<DefaultValueValidation>& out) {
  try {
    out = std::make_unique<DefaultValueValidation>(part->_get_us_DataType(ev), part->_get_us_DataLength(ev),
                                                   part->_get_us_DecimalPlaces(ev));
    return true;
  } catch (const IException&) {
    return false;
  }
}

}  // namespace

// Gives four numbers parted by blanks, the form setTextAndValidationFlags reads back. The decimal
// symbol goes out as its character code, so type 2, length 7, 2 places and '.' give "2 7 2 46";
// the cast to unsigned char keeps codes above 127 from turning negative.
std::string OmnuiControls::getValidationFlags(Environment* ev, PWindow* part) {
  auto* f = dynamic_cast<PFormatTextWindow*>(part);
  if (!f) return std::string();
  return std::to_string(f->_get_us_DataType(ev)) + ' ' + std::to_string(f->_get_us_DataLength(ev)) + ' ' +
         std::to_string(f->_get_us_DecimalPlaces(ev)) + ' ' +
         std::to_string(static_cast<unsigned char>(f->_get_c_DecimalSymbol(ev)));
}

void OmnuiControls::setTextAndValidationFlags(Environment* ev, const char* text, const char* flags, PWindow* part) {
  const ClassEnum type = part->queryControlType(ev);
  if (type == ClassEnum::NotebookPage || type == ClassEnum::NotebookPageCanvas) return;
  if (type != ClassEnum::EntryField && type != ClassEnum::StaticText) errorNotImplemented(type);
  PFormatTextWindow* f = formatted(ev, part);
  if (!f) return;
  if (flags) {
    const std::vector<std::string> words = blankWords(flags);
    // Counted before the first setter runs, so a wrong count leaves both the format and the text
    // of the part as they were.
    if (words.size() != 4) {
      setNylException(part, kFlagsGroup, kFlagsNotFourWords);
      return;
    }
    auto number = [&](std::size_t i) { return std::strtol(words[i].c_str(), nullptr, 10); };
    f->_set_us_DataType(ev, static_cast<unsigned short>(number(0)));
    f->_set_us_DataLength(ev, static_cast<unsigned short>(number(1)));
    f->_set_us_DecimalPlaces(ev, static_cast<unsigned short>(number(2)));
    f->_set_c_DecimalSymbol(ev, static_cast<char>(number(3)));
  }
  if (text) f->_set_s_Text(ev, text);
  // Runs after the setters because getExternalText builds the shown form from the format and text
  // just stored. With only one of the two arguments given, this refresh is left out.
  if (text && flags) setControlText(ev, part, getExternalText(ev, part, 0).c_str());
}

// Only columns use `which`: 0 gives all values on separate lines, 1 to 3 gives one value, and a
// higher number gives the stored text with its separators.
std::string OmnuiControls::getExternalText(Environment* ev, PWindow* part, unsigned long which) {
  if (PFormatTextWindow* f = formatted(ev, part)) {
    std::unique_ptr<DefaultValueValidation> check;
    if (!withValidation(ev, f, check)) return textOf(ev, part);
    return check->externalForm(IString(textOf(ev, part)), ' ').c_str();
  }
  if (isColumn(ev, part)) {
    std::string text = textOf(ev, part);
    if (which >= 1 && which <= 3) {
      std::size_t start = 0;
      for (unsigned long i = 1; i < which; ++i) {
        const std::size_t next = text.find(kValueSeparator, start);
        if (next == std::string::npos) return std::string();
        start = next + 1;
      }
      // For the last value find gives npos, and the huge count left after the subtraction is cut
      // by substr to the rest of the text. With A, B and C stored, `which` 2 starts at 2, finds
      // the separator at 3 and takes one character, "B".
      return text.substr(start, text.find(kValueSeparator, start) - start);
    }
    if (which == 0)
      for (char& c : text)
        if (c == kValueSeparator) c = '\n';
    return text;
  }
  const char* shown = part->isTextType(ev) ? part->queryWindowText(ev) : nullptr;
  return shown ? shown : "";
}

void OmnuiControls::setExternalText(Environment* ev, const char* text, PWindow* part, bool update) {
  if (PFormatTextWindow* f = formatted(ev, part)) {
    // A null text raises an exception for formatted parts only; other parts ignore it.
    if (!text) {
      setNylException(part, kTextGroup, kExternalTextMissing);
      return;
    }
    std::unique_ptr<DefaultValueValidation> check;
    const bool checked = withValidation(ev, f, check);
    f->_set_s_Text(ev, checked ? check->internalForm(IString(text), ' ').c_str() : text);
    // The control gets the text as read back after storing, formatted with the part's own decimal
    // symbol. Without a usable format the typed text is both stored and shown unchanged.
    if (update)
      setControlText(ev, part,
                     checked ? check->externalForm(IString(f->_get_s_Text(ev)), f->_get_c_DecimalSymbol(ev)).c_str()
                             : text);
    return;
  }
  auto* t = dynamic_cast<PTextWindow*>(part);
  if (!t || !text) return;
  if (isColumn(ev, part)) {
    std::string stored = text;
    for (char& c : stored)
      if (c == '\n') c = kValueSeparator;
    if (update)
      t->setText(ev, stored.c_str());
    else
      t->setTextOnly(ev, stored.c_str());
    return;
  }
  // `update` plays no role for these parts, and a part that is not of a text type is left alone.
  if (part->isTextType(ev)) t->setText(ev, text);
}

unsigned long OmnuiControls::isTextValid(Environment* ev, const char* text, PWindow* part, bool checkWords,
                                         bool skipFormat) {
  bool reference = false;
  if (checkWords) {
    if (!part->isTextType(ev) && !part->isTooltipType(ev) && !isColumn(ev, part)) return kNoTextPart;
    const std::vector<std::string> words = blankWords(text);
    if (!words.empty() && words.front()[0] == '^') {
      reference = true;
      const std::size_t length = std::strlen(text);
      // A reference must be a single word with no blank after it: "^name" passes, "^name x" and
      // "^name " do not.
      if (words.size() >= 2 || text[length - 1] == ' ') return kBadReference;
    }
  }
  // A reference is not measured against the field's format, but it is recognized only when
  // checkWords is set.
  if (skipFormat || reference) return 0;
  const ClassEnum type = part->queryControlType(ev);
  if (type != ClassEnum::EntryField && type != ClassEnum::StaticText && type != ClassEnum::SubfileEntryField) return 0;
  if (!text) {
    setNylException(part, kTextGroup, kTextMissing);
    // This 0 comes with an exception set, so the result alone does not tell that the text was
    // checked.
    return 0;
  }
  // Cast directly, since formatted() would give null for a column, which is checked here too.
  auto* f = dynamic_cast<PFormatTextWindow*>(part);
  std::unique_ptr<DefaultValueValidation> check;
  if (!f || !withValidation(ev, f, check)) return kTextDoesNotFit;
  IString stored;
  return check->isValid(IString(text), stored) ? 0 : kTextDoesNotFit;
}

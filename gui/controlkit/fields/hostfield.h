// What the entry field and the static text of a host field share: the value
// forms (stored, plain, shown) and the double-byte blank that pads a
// double-byte value.
#pragma once

#include "gui/controlkit/fields/editword.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

// The ANSI code page the user's language implies: 932, 949, 936 or 950 for
// the double-byte languages, else 1252.
PLAT_EXPORT unsigned processCodePage();

// The double-byte blank of a code page as our texts hold it (the ideographic
// space); empty for a code page without one.
PLAT_EXPORT IString dbcsBlank(unsigned codePage);
// The same for the process's code page.
PLAT_EXPORT IString DBCSBlank();

// A stored value's forms: the stored value (a numeric one padded with "0" to
// the length), the plain value to validate and the text to show.
struct HostValue {
  IString stored;
  IString plain;
  IString shown;
};
// With doubleByteBlanksOnly a double-byte value loses only the double-byte
// blanks at its end, its single-byte ones are kept (the text shown never
// ends in white space).
PLAT_EXPORT HostValue hostValueOf(const IString& value, FieldAttrs::DATATYPES type, unsigned short length,
                                  const ZonedDecimal* zoned, const EditWord& edit, bool doubleByteBlanksOnly = false);

// The stored value as it goes out: a double-byte value padded with
// double-byte blanks while it is shorter than the length less 3.
PLAT_EXPORT IString paddedDoubleByte(const IString& value, FieldAttrs::DATATYPES type, unsigned short length);

// The edit word a field's attributes ask for.
PLAT_EXPORT EditWord editWordOf(const FieldAttrs& attrs);

}  // namespace controlkit

// The attributes of each part type, written once, beside the table of part
// types (parttypes.h): the designer's part classes make their members,
// accessors, defaults, copy, stream and description from the first list of
// a type, its attribute text (line 2 of the executable part definitions)
// from the second; the run time's persistent parts make their members, the
// read order of their own items of line 2 and their query rows from the
// second. Each list is an X-macro taking the row macro and a context token
// the row macro gets first (the class that expands it).
//
// A type's stored attributes, in stream order:
//   X(C, Name, letter, member, default, since, label, form, copy, nullReason, traced[, slot])
//   Name, letter  the accessors `_get_<letter>_<Name>` and `_set_<letter>_<Name>`
//                 (letter s: a text that answers null until set; ul: an
//                 unsigned number; us: a short one; l: a signed number; b: a
//                 truth value; c: a character, 0 for none)
//   member        the designer's member (with a trailing underscore)
//   default       the value of a new part; kSchemaKeep: a new part keeps
//                 what it has (its class sets it from the part's type or
//                 its resources, or never)
//   since         the first layout (minor version) whose stream holds it; a
//                 part of an older layout keeps the default
//   label         the stream keyword, whose name (without brackets or a
//                 leading "_<letter>_") also names it in the part's description; nullptr: the attribute
//                 is not stored (nor described)
//   form          how a number is stored and described: Dec, Hex, or Flags
//                 (a flag word: stored in hex, described in decimal)
//   copy          whether a copy of the part takes it
//   nullReason    the reason raised for a null text, which keeps the old
//                 text; 0: a null text is kept as null (texts only)
//   traced        whether the setter writes the accessors' trace line (the
//                 getters always do); Own: the class writes both accessors
//                 itself, as they do more than store
//   slot          (where the class's method table orders its accessors
//                 otherwise than the stream) the getter's slot in it, from
//                 1; the setter's is the next
//
// A type's own items of line 2, in their order there (after the items every
// type of its kind writes, before its action subroutine):
//   X(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access[, rtDefault])
//   Name, letter  the designer's accessor the item's value comes from
//                 (also an inherited one, as the text's Text)
//   bit           0: the value itself; else the item is the flag of that bit,
//                 written 0 or 1 whatever the run time reads it as
//   rtName        the run time's attribute name the persistent part answers;
//                 nullptr: read, never answered
//   rtRead        how the run time reads it: T a text item, F a flag, U an
//                 unsigned number, S a signed number kept as its 32 bits, E
//                 a signed number of a part's place or size, bounded to a
//                 part's extent, W a word up to its blank, L a signed number the
//                 part answers signed, N one it answers unsigned, K a
//                 number read unsigned and kept signed as its 32 bits (a
//                 stored -1 stays -1), D a one-digit code: written as its
//                 number, read like a flag as one character and its blank
//   rtMember      the persistent part's member it is read into
//   rtSince       the first record major version that holds it; an older
//                 record leaves the member empty
//   access        the live part's access to the attribute as the run time's
//                 descriptors give it (1 query, 2 set, 3 both), 0 when the
//                 live part has no attribute of that name
//   rtDefault     the persistent part's value before a read and for a record
//                 older than rtSince (left out: empty)
//
// A type's fields in its part-definition text, in their order there (each
// layer's after its base's; a "D" keeps the member as it is):
//   X(C, member, form)   the designer's member, and its DefinitionForm
// and its flag fields there, each a number whose non-zero value sets a bit
// of a designer word (0 or a "D" leaves it):
//   X(C, Name, letter, bit)   the word's accessors, and the bit
#pragma once

namespace controlkit {

// How a stored number is written and described.
enum class StoredForm { Dec, Hex, Flags };

// How the designer derives a flag of line 2 from a style word: the
// style's bits in the low half of the word, in its high half, none of
// them in the low half, or any of them.
enum class StyleTest { Low, High, NotLow, Any };

constexpr bool styleTest(StyleTest test, unsigned long word, unsigned long style) {
  switch (test) {
    case StyleTest::Low: return (word & style & 0xFFFFul) != 0;
    case StyleTest::High: return (word & style & 0xFFFF0000ul) != 0;
    case StyleTest::NotLow: return (word & style & 0xFFFFul) == 0;
    case StyleTest::Any: break;
  }
  return (word & style) != 0;
}

// How a field of a part-definition text is read (the designer's import of
// a part from a text of "D" and "V value" tokens): a number, a hexadecimal
// number, a character, a text.
enum class DefinitionForm { Long, Hex, Char, Text };

// How an item of line 2 is written and read.
enum class LineItem { T, F, U, S, E, W, L, N, K, D };

}  // namespace controlkit

// The calendar's style word, as its control reads it; the settings
// notebook's pages, the designer's drawing and the run time read it so.
// Bits 0x8, 0x8000 and from 0x4000000 up are not the control's.
namespace calendarstyle {
inline constexpr unsigned long kMonthMask = 0x7;          // 0 "MMMM", 1 "MMM", 2 "M", 4 "MM", else none
inline constexpr unsigned long kMonthShort = 0x1;
inline constexpr unsigned long kMonthNumber = 0x2;
inline constexpr unsigned long kMonthTwoDigits = 0x4;
inline constexpr unsigned long kShortDayNames = 0x10;     // "ddd" for "dddd"
inline constexpr unsigned long kYearMask = 0x60;          // 0 "yyyy", 0x40 "yy", 0x20 "y", 0x60 none
inline constexpr unsigned long kYearShort = 0x20;
inline constexpr unsigned long kYearTwoDigits = 0x40;
inline constexpr unsigned long kTwoLetterDayNames = 0x80;
inline constexpr unsigned long kCornerMask = 0x700;       // the day number's corner: 0 top left
inline constexpr unsigned long kCornerTopRight = 0x100;
inline constexpr unsigned long kCornerBottomLeft = 0x200;
inline constexpr unsigned long kCornerBottomRight = 0x400;
inline constexpr unsigned long kOneLetterDayNames = 0x800;  // when 0x80 is clear
inline constexpr unsigned long kDayNumberBoxes = 0x1000;
inline constexpr unsigned long kBorder = 0x2000;
inline constexpr unsigned long kMonthArrows = 0x4000;     // month and year arrows
inline constexpr unsigned long kActiveTexts = 0x10000;    // the active dates' texts
inline constexpr unsigned long kActiveRects = 0x20000;    // the active dates' rectangles
inline constexpr unsigned long kNoVerticalLines = 0x40000;
inline constexpr unsigned long kNoHorizontalLines = 0x80000;
inline constexpr unsigned long kWeekStartMask = 0x700000;  // 0 Sunday .. 6 Saturday
inline constexpr unsigned long kComboBoxes = 0x800000;    // month and year boxes for the title
inline constexpr unsigned long kBevelsDarkBottomRight = 0x1000000;
inline constexpr unsigned long kBevelsLightBottomRight = 0x2000000;
inline constexpr unsigned long kBevels = kBevelsDarkBottomRight | kBevelsLightBottomRight;  // either turns them on
}  // namespace calendarstyle

// The style words of a new calendar and a new graph.
inline constexpr unsigned long kCalendarDefaultStyles = 0x2804010;
inline constexpr unsigned long kGraphDefaultStyles = 0x605;

// --- the layers every part builds on

// Every part's attributes. The head is held by every layout; the rest as
// here from kOldestNewLayout on, the older layouts (flags as truth values,
// two colours) are read by the class. A part attached without defaults
// writes its class's layout as its version.
#define CONTROLKIT_PWINDOW_HEAD_ATTRIBUTES(X, C)                                               \
  X(C, MinorVersion, ul, minorVersion, kSchemaKeep, 0, "[MinorVersion]=", Hex, true, 0, true, 77)  \
  X(C, Width, l, width, kSchemaKeep, 0, "Width=", Dec, true, 0, true, 1)                          \
  X(C, Height, l, height, kSchemaKeep, 0, "Height=", Dec, true, 0, true, 3)                       \
  X(C, Left, l, left, 0, 0, "Left=", Dec, true, 0, true, 5)                                       \
  X(C, Bottom, l, bottom, 0, 0, "Bottom=", Dec, true, 0, true, 7)                                 \
  X(C, Styles, ul, styles, kSchemaKeep, 0, "[Styles]=", Hex, true, 0, true, 9)                    \
  X(C, ID, ul, id, kSchemaKeep, 0, "[ID]=", Dec, false, 0, true, 11)

// The name is copied first and the event links not at all (the class does
// both); the colour areas' setter rebuilds the colour working copy.
#define CONTROLKIT_PWINDOW_CURRENT_ATTRIBUTES(X, C)                                                                 \
  X(C, TolqaStyles, ul, tolqaStyles, kDefaultTolqaStyles, kOldestNewLayout, "[TolqaStyles]=", Hex, true, 0, true, 151)  \
  X(C, Name, s, name, kSchemaKeep, kOldestNewLayout, "PartName=", Dec, false, 1, Own, 13)                              \
  X(C, ColorAreas, s, colorAreas, kSchemaKeep, kOldestNewLayout, "ColorAreas=", Dec, true, 46, Own, 155)                \
  X(C, ShortcutKey, ul, shortcutKey, 0, kOldestNewLayout, "[ShortcutKey]=", Dec, true, 0, true, 64)                    \
  X(C, OPName, s, opName, "", kOldestNewLayout, "[LinkName]=", Dec, true, 13, true, 69)                                \
  X(C, EventName, s, eventNames, "", kOldestNewLayout, "[EventNames]=", Dec, false, 2, true, 135)                       \
  X(C, ActionSubroutineName, s, subroutineNames, "", kOldestNewLayout, "[ActionSubroutineNames]=", Dec, false, 3, true, 137) \
  X(C, ExtStyles, ul, extStyles, kSchemaKeep, kOldestNewLayout, "[ExtStyles]=", Hex, true, 0, true, 122)                \
  X(C, TooltipText, s, tooltip, "", kOldestNewLayout, "[TooltipText]=", Dec, true, 47, true, 161)

// The rectangle and the style words open every part's definition (its
// states, name, colours and link follow, read by the class).
#define CONTROLKIT_PWINDOW_DEFINITION(X, C) \
  X(C, width, Long)                         \
  X(C, height, Long)                        \
  X(C, left, Long)                          \
  X(C, bottom, Long)                        \
  X(C, styles, Hex)                         \
  X(C, extStyles, Hex)

#define CONTROLKIT_PWINDOW_ATTRIBUTES(X, C) \
  CONTROLKIT_PWINDOW_HEAD_ATTRIBUTES(X, C)  \
  CONTROLKIT_PWINDOW_CURRENT_ATTRIBUTES(X, C)

// The text of every part that shows one (its setter tells the window
// monitor); a new part takes its type's name. The font records follow it,
// one per font area of the class.
#define CONTROLKIT_TEXTWINDOW_ATTRIBUTES(X, C) \
  X(C, Text, s, text, kSchemaKeep, 0, "Text=", Dec, true, 1, Own)

// A font record's fields in the stream, each area's under its own keyword
// table (and described with the area's number after the keyword's name):
//   X(C, field, label, form)
#define CONTROLKIT_FONT_RECORD(X, C)         \
  X(C, faceName, "FontName=", Dec)           \
  X(C, flags, "[FontFlags]=", Hex)           \
  X(C, pointSize, "FontSize=", Dec)

// A font record's items of line 2, one group per font area:
//   X(C, field, bit, rtName, rtRead, rtMember, rtSince)
// (bit 0: the field itself, else the flag of that bit of the flag word).
// The three last flags from record major 2 on; the run time keeps the
// font it had when the record says the area is default, but its name.
#define CONTROLKIT_FONT_LINE(X, C)                            \
  X(C, flags, 0x20, "DEFAULTFONT", F, defaultFont, 0)         \
  X(C, faceName, 0, "FONTNAME", T, fontName, 0)               \
  X(C, flags, 0x1, "FONTBOLD", F, fontBold, 0)                \
  X(C, flags, 0x2, "FONTITALIC", F, fontItalic, 0)            \
  X(C, pointSize, 0, "FONTSIZE", U, fontSize, 0)              \
  X(C, flags, 0x8, "FONTSTRIKE", F, fontStrike, 0)            \
  X(C, flags, 0x4, "FONTUNDER", F, fontUnder, 0)              \
  X(C, flags, 0x10, nullptr, F, fontExtra1, 2)                \
  X(C, flags, 0x40, nullptr, F, fontExtra2, 2)                \
  X(C, flags, 0x80, nullptr, F, fontExtra3, 2)

// The database field a part refers to; the older layouts (a flag word of
// drag and drop after it) are read by the class.
#define CONTROLKIT_DBWINDOW_ATTRIBUTES(X, C) \
  X(C, DBRefField, s, dbRefField, "", 0, "[DBRefName]=", Dec, true, 1, true)

// A value's format and its database field's, in stream order (the method
// table lists them in its own order, the currency symbol after the edit
// words); the currency symbol and the two separators of a new part come
// from the resources. Layouts before kFormatMinorVersion hold no output
// currency symbol.
#define CONTROLKIT_FORMATTEXTWINDOW_ATTRIBUTES(X, C)                                                        \
  X(C, DataType, us, dataType, 1, 0, "DataType=", Dec, true, 0, true, 1)                                        \
  X(C, DataLength, us, dataLength, 255, 0, "[DataLength]=", Dec, true, 0, true, 3)                              \
  X(C, DecimalPlaces, us, decimals, 0, 0, "[DecimalPlaces]=", Dec, true, 0, true, 5)                            \
  X(C, DBDataType, us, dbDataType, 0, 0, "[DBDataType]=", Dec, true, 0, true, 7)                                \
  X(C, DBDataLength, us, dbDataLength, 1, 0, "[DBDataLength]=", Dec, true, 0, true, 9)                          \
  X(C, DBDecimalPlaces, us, dbDecimals, 0, 0, "[DBDecimalPlaces]=", Dec, true, 0, true, 11)                      \
  X(C, Edit, us, edit, 0, 0, "[Edit]=", Dec, true, 0, true, 13)                                                  \
  X(C, EditCode, c, editCode, '1', 0, "[EditCode]=", Dec, true, 0, true, 15)                                     \
  X(C, EditCodeParm, us, editCodeParm, 0, 0, "[EditCodeParm]=", Dec, true, 0, true, 17)                          \
  X(C, DBEdit, us, dbEdit, 1, 0, "[DBEdit]=", Dec, true, 0, true, 19)                                            \
  X(C, DBEditCode, c, dbEditCode, '1', 0, "[DBEditCode]=", Dec, true, 0, true, 21)                               \
  X(C, DBEditCodeParm, us, dbEditCodeParm, 0, 0, "[DBEditCodeParm]=", Dec, true, 0, true, 23)                    \
  X(C, CurrencySymbol, s, currency, kSchemaKeep, 0, "[CurrencySymbol]=", Dec, true, 1, true, 33)                 \
  X(C, EditWord, s, editWord, "", 0, "[EditWord]=", Dec, true, 2, true, 25)                                      \
  X(C, DBEditWord, s, dbEditWord, "", 0, "[DBEditWord]=", Dec, true, 3, true, 27)                                \
  X(C, DecimalSymbol, c, decimalSymbol, kSchemaKeep, 0, "[DecimalSymbol]=", Dec, true, 0, true, 29)              \
  X(C, ThousandSeparator, c, thousandSeparator, kSchemaKeep, 0, "[ThousandSeparator]=", Dec, true, 0, true, 31)  \
  X(C, OutputCurrencySym, s, outputCurrency, "", kFormatMinorVersion, "[OutputCurrencySymbol]=", Dec, true, 1, true, 35)

// The head of line 2 every type writes: the part's name, its window's (its
// top part's) name, its identifier, 600, and the version of the text (the
// record's major version in the high half); the base of the persistent
// parts reads it and answers PARTNAME, PARENTNAME, ID, MAJORVERS and
// MINORVERS from it. A record of these fields:
//   X(C, field, bit, rtName, rtRead, rtMember, rtSince)
#define CONTROLKIT_HEAD_LINE(X, C)               \
  X(C, name, 0, nullptr, W, partName, 0)         \
  X(C, window, 0, nullptr, W, parentName, 0)     \
  X(C, id, 0, nullptr, U, id, 0)                 \
  X(C, kind, 0, nullptr, U, kind, 0)             \
  X(C, version, 0, nullptr, U, version, 0)

// An event's entry in the list that ends line 2 (its count first): the
// event, 0, its action subroutine and that subroutine's number in the
// design document (a record of these fields, as the head's).
#define CONTROLKIT_EVENT_LINE(X, C)                  \
  X(C, event, 0, nullptr, W, firstName, 0)           \
  X(C, zero, 0, nullptr, U, firstNumber, 0)          \
  X(C, subroutine, 0, nullptr, W, secondName, 0)     \
  X(C, index, 0, nullptr, S, secondNumber, 0)

// The items of line 2 most types open with after the head, each group as
// its type places it: the hover text (from record major 3 on), the
// rectangle, the style words, the enabled and visible flags, the colours.

// The hover text, written by the types that show one.
#define CONTROLKIT_TIP_LINE(X, C) X(C, TooltipText, s, 0, nullptr, T, tipText, 3, 0)

// The rectangle as the run time reads it (the designer counts y up from
// its parent's bottom, the run time down from its top, so the designer
// gives it from its place and its parent's: a record of these fields):
//   X(C, field, bit, rtName, rtRead, rtMember, rtSince)
#define CONTROLKIT_POINT_LINE(X, C)              \
  X(C, left, 0, "LEFT", E, left, 0)              \
  X(C, bottom, 0, "BOTTOM", E, bottom, 0)
#define CONTROLKIT_SIZE_LINE(X, C)               \
  X(C, width, 0, "WIDTH", E, width, 0)           \
  X(C, height, 0, "HEIGHT", E, height, 0)
#define CONTROLKIT_PLACEMENT_LINE(X, C) \
  CONTROLKIT_POINT_LINE(X, C)           \
  CONTROLKIT_SIZE_LINE(X, C)

// The types the run time shows from a point without a size of their own
// write the point alone: the timer's picture and the animation their top
// left corner, the exchange client its bottom left one (it stands unseen).
// The audio part's size follows its point from record major 3 on (never
// answered by name).
#define CONTROLKIT_AUDIO_SIZE_LINE(X, C)         \
  X(C, width, 0, nullptr, E, width, 3)           \
  X(C, height, 0, nullptr, E, height, 3)

// The four style words: two the designer writes as 0 (STYLES answers the
// first), then the part's styles and its extended styles; a record before
// major 1 holds the first alone.
// The calendar and the graph read them signed (a word above the largest
// signed value reads as that value); the designer writes them alike.
#define CONTROLKIT_STYLES_LINE_AS(X, C, kind)       \
  X(C, first, 0, "STYLES", kind, styles, 0)         \
  X(C, second, 0, nullptr, kind, styles2, 1)        \
  X(C, styles, 0, nullptr, kind, styles3, 1)        \
  X(C, extStyles, 0, nullptr, kind, styles4, 1)
#define CONTROLKIT_STYLES_LINE(X, C) CONTROLKIT_STYLES_LINE_AS(X, C, U)
#define CONTROLKIT_DRAWN_STYLES_LINE(X, C) CONTROLKIT_STYLES_LINE_AS(X, C, S)

// Whether the part is enabled and whether it is visible, from the designer
// flags; most types write both, in this order.
// A part is enabled and visible until its record says otherwise.
#define CONTROLKIT_ENABLED_LINE(X, C) X(C, TolqaStyles, ul, 0x1, "ENABLED", F, enabled, 0, 3, 1)
#define CONTROLKIT_VISIBLE_LINE(X, C) X(C, TolqaStyles, ul, 0x2, "VISIBLE", F, visible, 0, 3, 1)
#define CONTROLKIT_STATE_LINE(X, C) \
  CONTROLKIT_ENABLED_LINE(X, C)     \
  CONTROLKIT_VISIBLE_LINE(X, C)
// The static text's enabled flag, from record major 3 on.
#define CONTROLKIT_STATICTEXT_ENABLED_LINE(X, C) X(C, TolqaStyles, ul, 0x1, nullptr, F, enabled, 3, 0, 1)

// The colour areas most types write first, each a pair of whether it is
// default and its colour (the run time keeps the colour only when it is
// not): X(C, area, rtDefaultName, rtDefault, rtName, rtColor)
// An area is default until read. The types that keep one pair answer its
// two names alone; the others answer both pairs.
#define CONTROLKIT_BACKCOLOR_LINE(X, C) X(C, 0, "DEFAULTBACKCOLOR", defaultBackColor, "BACKCOLOR", backColor)
#define CONTROLKIT_FORECOLOR_LINE(X, C) X(C, 1, "DEFAULTFORECOLOR", defaultForeColor, "FORECOLOR", foreColor)
#define CONTROLKIT_COLORS_LINE(X, C) \
  CONTROLKIT_BACKCOLOR_LINE(X, C)    \
  CONTROLKIT_FORECOLOR_LINE(X, C)

// The part's text as the types that show one write it (a label, answered
// LABEL; the entry field's stands in the same place and is its value,
// answered TEXT).
#define CONTROLKIT_LABEL_LINE(X, C) X(C, Text, s, 0, "LABEL", T, label, 0, 3)
#define CONTROLKIT_ENTRYFIELD_TEXT_LINE(X, C) X(C, Text, s, 0, "TEXT", T, text, 0, 3)

// The link items of line 2 every type with a link writes: the link's name
// and whether links are allowed (the access is the live parts' that have
// them).
#define CONTROLKIT_LINK_LINE(X, C)                                  \
  X(C, OPName, s, 0, "ADDLINK", T, addLink, 0, 2)                   \
  X(C, TolqaStyles, ul, 0x40, "ALLOWLINK", F, allowLink, 0, 3)

// The drag and drop flags of line 2 (the database parts'), from the
// designer flags.
#define CONTROLKIT_DRAGDROP_LINE(X, C)                                \
  X(C, TolqaStyles, ul, 0x400, "DRAGENABLE", F, dragEnable, 0, 3)     \
  X(C, TolqaStyles, ul, 0x800, "DROPENABLE", F, dropEnable, 0, 3)

// The value format's items of line 2 (the entry field, the static text and
// the subfile column write them alike); the output currency symbol from
// record major 4 on. The access is the entry field's and the static
// text's (a subfile column has no live part of its own).
#define CONTROLKIT_FORMATTEXTWINDOW_LINE(X, C)                                  \
  X(C, DataType, us, 0, "DATATYPE", D, dataType, 0, 1)                     \
  X(C, DataLength, us, 0, "DATALENGTH", U, dataLength, 0, 1)               \
  X(C, DecimalPlaces, us, 0, "DECIMALS", U, decimals, 0, 1)                \
  X(C, Edit, us, 0, "EDIT", U, edit, 0, 0)                                 \
  X(C, EditCode, c, 0, "EDITCODE", T, editCode, 0, 0)                      \
  X(C, EditCodeParm, us, 0, "EDITPARM", U, editParm, 0, 0)                 \
  X(C, EditWord, s, 0, "EDITWORD", T, editWord, 0, 0)                      \
  X(C, CurrencySymbol, s, 0, "CURRENCYSY", T, currencySymbol, 0, 0)        \
  X(C, DecimalSymbol, c, 0, "DECIMALSY", T, decimalSymbol, 0, 0)           \
  X(C, ThousandSeparator, c, 0, "THOUSANDSY", T, thousandsSymbol, 0, 0)    \
  X(C, OutputCurrencySym, s, 0, nullptr, T, outputCurrencySym, 4, 0)

// The input check's items of line 2 (the entry field and the subfile
// column), before the validation message, which each places itself.
#define CONTROLKIT_FORMATENTRYWINDOW_LINE(X, C)                    \
  X(C, ValidityCheck, us, 0, "VALIDCHECK", D, validCheck, 0, 0) \
  X(C, CompareOp, us, 0, "COMPAREOP", U, compareOp, 0, 0)      \
  X(C, CompareValue, s, 0, "COMPVAL", T, compVal, 0, 0)        \
  X(C, RangeMin, s, 0, "RANGEMIN", T, rangeMin, 0, 0)          \
  X(C, RangeMax, s, 0, "RANGEMAX", T, rangeMax, 0, 0)

// The value format's fields in the definition: the edit word and the
// currency symbol stand elsewhere than in the stream, and the output
// currency symbol is none of them (an import clears it).
#define CONTROLKIT_FORMATTEXTWINDOW_DEFINITION(X, C) \
  X(C, dataType, Long)                               \
  X(C, dataLength, Long)                             \
  X(C, decimals, Long)                               \
  X(C, dbDataType, Long)                             \
  X(C, dbDataLength, Long)                           \
  X(C, dbDecimals, Long)                             \
  X(C, edit, Long)                                   \
  X(C, editCode, Char)                               \
  X(C, editCodeParm, Long)                           \
  X(C, editWord, Text)                               \
  X(C, dbEdit, Long)                                 \
  X(C, dbEditCode, Char)                             \
  X(C, dbEditCodeParm, Long)                         \
  X(C, dbEditWord, Text)                             \
  X(C, currency, Text)                               \
  X(C, decimalSymbol, Char)                          \
  X(C, thousandSeparator, Char)

// The input check's numbers in the definition (its six texts follow, set
// by the class; the definition holds no validation message).
#define CONTROLKIT_FORMATENTRYWINDOW_DEFINITION(X, C) \
  X(C, validityCheck, Long)                           \
  X(C, compareOp, Long)                               \
  X(C, dbCompareOp, Long)

// An input value's check; layouts before 0x70000 (as stored) hold no
// validation message.
inline constexpr unsigned long kValidationMessageVersion = 0x70000;
#define CONTROLKIT_FORMATENTRYWINDOW_ATTRIBUTES(X, C)                                                  \
  X(C, ValidityCheck, us, validityCheck, 0, 0, "[ValidityCheck]=", Dec, true, 0, true)                 \
  X(C, CompareOp, us, compareOp, 0, 0, "[CompareOp]=", Dec, true, 0, true)                             \
  X(C, DBCompareOp, us, dbCompareOp, 0, 0, "[DBCompareOp]=", Dec, true, 0, true)                       \
  X(C, CompareValue, s, compareValue, "", 0, "[CompareValue]=", Dec, true, 1, true)                    \
  X(C, DBCompareValue, s, dbCompareValue, "", 0, "[DBCompareValue]=", Dec, true, 2, true)              \
  X(C, RangeMin, s, rangeMin, "", 0, "[RangeMin]=", Dec, true, 3, true)                                \
  X(C, DBRangeMin, s, dbRangeMin, "", 0, "[DBRangeMin]=", Dec, true, 4, true)                          \
  X(C, RangeMax, s, rangeMax, "", 0, "[RangeMax]=", Dec, true, 5, true)                                \
  X(C, DBRangeMax, s, dbRangeMax, "", 0, "[DBRangeMax]=", Dec, true, 6, true)                          \
  X(C, ValidationMessage, s, validationMessage, "", kValidationMessageVersion, "[ValidationMsg]=", Dec, true, 7, true)

// The list boxes' separator of a value's key, the two field lengths and
// the delimiter, stored after the two value lists (the class's). Layouts
// up to 0x60000 hold none of them, up to 0x70000 the separator only; an
// older part keeps the defaults.
#define CONTROLKIT_MULTTEXTWINDOW_ATTRIBUTES(X, C)                                       \
  X(C, KeySeparator, c, keySeparator, ';', 0x60001, "[ItemKey]=", Dec, true, 0, true)    \
  X(C, FieldLength, us, fieldLength, 255, 0x70001, "FieldLength=", Dec, true, 0, true)   \
  X(C, DBFieldLength, us, dbFieldLength, 255, 0x70001, "DBFieldLength=", Dec, true, 0, true) \
  X(C, Delimiter, c, delimiter, ' ', 0x70001, "Delimiter=", Dec, true, 0, true)

// The flags of line 2 a type derives from its style words, each list where
// its type places it:
//   X(C, word, style, test, rtName, rtRead, rtMember, rtSince, access)
//   word          styles or extStyles: the designer's word the test reads
//   style         the designer's style constant (never seen by the run time)
//   test          the StyleTest of it
// and the run time's columns as in a type's own items. The push button's
// serve the graphic push button too (the access is the push button's: the
// graphic one's live part has neither attribute).
#define CONTROLKIT_PUSHBUTTON_STYLE_LINE(X, C)                                           \
  X(C, styles, partstyle::kButtonNoBorder, NotLow, "BORDER", F, border, 0, 3)            \
  X(C, extStyles, partstyle::kButtonHelp, High, "HELPENABLE", F, helpEnable, 0, 3)
#define CONTROLKIT_LISTBOX_STYLE_LINE(X, C)                                                 \
  X(C, styles, partstyle::kListExtendedSelect, Low, "EXTSELECT", F, extSelect, 0, 1)        \
  X(C, styles, partstyle::kListMultipleSelect, Low, "MULTSELECT", F, multSelect, 0, 1)
// The multi-line entry field's two, apart (its limit stands between).
#define CONTROLKIT_MULTILINEEDIT_READONLY_STYLE_LINE(X, C) \
  X(C, styles, partstyle::kMleReadOnly, Low, "READONLY", F, readOnly, 0, 0)
#define CONTROLKIT_MULTILINEEDIT_WRAP_STYLE_LINE(X, C) \
  X(C, styles, partstyle::kMleWordWrap, Any, nullptr, F, wordWrap, 0, 0)
#define CONTROLKIT_SCROLLBAR_STYLE_LINE(X, C)                                  \
  X(C, styles, partstyle::kScrollFirst, Low, nullptr, F, extraStyle1, 0, 0)    \
  X(C, styles, partstyle::kScrollSecond, Low, nullptr, F, extraStyle2, 0, 0)
// The entry field's first and third (its alignment, the second, gives way
// to its limit in its line), and the spin button's second (after its
// alignment, which its line leaves out).
#define CONTROLKIT_ENTRYFIELD_SCROLL_STYLE_LINE(X, C) \
  X(C, styles, partstyle::kEntryAutoScroll, Low, "AUTOSCROLL", F, autoScroll, 0, 0)
#define CONTROLKIT_ENTRYFIELD_READONLY_STYLE_LINE(X, C) \
  X(C, styles, partstyle::kEntryReadOnly, Low, "READONLY", F, readOnly, 0, 3)
#define CONTROLKIT_SPINBUTTON_STYLE_LINE(X, C) X(C, styles, partstyle::kSpinReadOnly, Low, "READONLY", F, readOnly, 0, 3)

// An alignment item the designer derives from the style words (written
// where a part's line takes its style items through the generic writer;
// the entry field's and the spin button's own lines leave it out): the
// low half of the first row's style that its word shares in its low half,
// else 0; a row of word kAnyStyleWord takes its style when no earlier one
// matched. The static text writes its horizontal and its vertical one
// together in one number.
//   X(C, word, style)
inline constexpr unsigned long kAnyStyleWord = ~0ul;
#define CONTROLKIT_ENTRYFIELD_ALIGN_CHOICE(X, C) \
  X(C, extStyles, partstyle::kEntryCenter)       \
  X(C, styles, partstyle::kEntryLeft)            \
  X(C, kAnyStyleWord, partstyle::kEntryRight)
#define CONTROLKIT_SPINBUTTON_ALIGN_CHOICE(X, C) \
  X(C, styles, partstyle::kSpinCenter)           \
  X(C, styles, partstyle::kSpinRight)            \
  X(C, kAnyStyleWord, partstyle::kSpinLeft)
#define CONTROLKIT_STATICTEXT_HALIGN_CHOICE(X, C) \
  X(C, extStyles, partstyle::kTextLeft)           \
  X(C, styles, partstyle::kTextCenter)            \
  X(C, styles, partstyle::kTextRight)
#define CONTROLKIT_STATICTEXT_VALIGN_CHOICE(X, C) \
  X(C, extStyles, partstyle::kTextTop)            \
  X(C, styles, partstyle::kTextVCenter)           \
  X(C, styles, partstyle::kTextBottom)

// --- the combination box and the list box

// The combination box's items after its values: the key separator, the
// three flags of its entry, the field length and the delimiter, each
// separator after the bit that enables it; a record before major 3 holds
// none of them, one before major 4 the key separator only.
#define CONTROLKIT_COMBOBOX_LINE(X, C)                                         \
  X(C, TolqaStyles, ul, 0x1000, nullptr, F, separator1Enabled, 3, 0)           \
  X(C, KeySeparator, c, 0, nullptr, T, separator1, 3, 0)                       \
  X(C, TolqaStyles, ul, 0x10000000, nullptr, F, comboFlag1, 4, 0)              \
  X(C, TolqaStyles, ul, 0x8000000, nullptr, F, comboFlag2, 4, 0)               \
  X(C, TolqaStyles, ul, 0x40000000, nullptr, F, ioField, 4, 0)                 \
  X(C, FieldLength, us, 0, "DATALENGTH", U, dataLength, 4, 1)             \
  X(C, TolqaStyles, ul, 0x80000000, nullptr, F, separator2Enabled, 4, 0)       \
  X(C, Delimiter, c, 0, nullptr, T, separator2, 4, 0)

// The list box's items after its selection styles: the two separators.
#define CONTROLKIT_LISTBOX_LINE(X, C)                                          \
  X(C, TolqaStyles, ul, 0x1000, nullptr, F, separator1Enabled, 3, 0)           \
  X(C, KeySeparator, c, 0, nullptr, T, separator1, 3, 0)                       \
  X(C, TolqaStyles, ul, 0x80000000, nullptr, F, separator2Enabled, 4, 0)       \
  X(C, Delimiter, c, 0, nullptr, T, separator2, 4, 0)

// --- the graphic base (graphic push button, image)

#define CONTROLKIT_GRAPHIC_ATTRIBUTES(X, C) \
  X(C, FileName, s, fileName, "", 0, "FileName=", Dec, true, 1, false)

// The graphic push button's picture, then whether it validates its window.
#define CONTROLKIT_GRAPHICPUSHBUTTON_LINE(X, C)                        \
  X(C, FileName, s, 0, "FILENAME", T, fileName, 0, 3)                   \
  X(C, TolqaStyles, ul, 0x800000, "VALIDATE", F, validate, 0, 3)

#define CONTROLKIT_IMAGE_ATTRIBUTES(X, C) \
  X(C, Flags, ul, flags, 4, 0, "[Flags]=", Flags, true, 0, true)

// The image's picture and four bits of its options.
#define CONTROLKIT_IMAGE_LINE(X, C)                               \
  X(C, FileName, s, 0, "FILENAME", T, fileName, 0, 3)              \
  X(C, Flags, ul, 0x1, "MAGEXTN", F, magExtn, 0, 3)                \
  X(C, Flags, ul, 0x4, "BORDER", F, border, 2, 3)                  \
  X(C, Flags, ul, 0x2, "SCROLLBARS", F, scrollBars, 0, 0)          \
  X(C, Flags, ul, 0x8, "SCALETOFIT", F, scaleToFit, 3, 0)

// --- the media panel

#define CONTROLKIT_MEDIAPANEL_ATTRIBUTES(X, C)                                  \
  X(C, MPButtons, ul, mpButtons, 255, 0, "[MPButtons]=", Dec, true, 0, true)          \
  X(C, VolumeControl, b, volumeControl, true, 0, "Volume=", Dec, true, 0, true)       \
  X(C, PositionIndicator, b, positionIndicator, true, 0, "[PositionIndicator]=", Dec, true, 0, true)

// The two control flags stand before the button selection.
#define CONTROLKIT_MEDIAPANEL_LINE(X, C)                                    \
  X(C, VolumeControl, b, 0, "VOLCTRL", F, volCtrl, 0, 0)                    \
  X(C, PositionIndicator, b, 0, "POSCTRL", F, posCtrl, 0, 0)                \
  X(C, MPButtons, ul, 0, "MPBUTTONS", U, mpButtons, 0, 0)

// --- the canvas

// Whether the canvas was ever read from a stream is kept by a copy, never
// stored.
#define CONTROLKIT_CANVAS_ATTRIBUTES(X, C)                          \
  X(C, FileName, s, fileName, "", 0, "FileName=", Dec, true, 3, false)     \
  X(C, Initialized, b, initialized, false, 0, nullptr, Dec, true, 0, true)

// The background picture (from major 2), tiling (from 3) and the scrolling
// flag (from 5).
#define CONTROLKIT_CANVAS_LINE(X, C)                                  \
  X(C, FileName, s, 0, nullptr, T, fileName, 2, 0)                    \
  X(C, TolqaStyles, ul, 0x20, nullptr, F, tiling, 3, 0)               \
  X(C, TolqaStyles, ul, 0x4000, nullptr, F, extraPaint, 5, 0)

// --- the calendar and the graph

// The colour and the font areas the calendar and the graph draw, which
// their line 2 lists after the rectangle (each list its count first).
inline constexpr unsigned long kCalendarColorAreas = 17, kCalendarFontAreas = 4;
inline constexpr unsigned long kGraphColorAreas = 8, kGraphFontAreas = 4;

// A colour area's entry there: whether it is default (not 0) and its
// colour (red * 65,536 + green * 256 + blue); a font area's: its style
// flag word, its point size and its face name. Records of these fields:
//   X(C, field, bit, rtName, rtRead, rtMember, rtSince)
#define CONTROLKIT_AREACOLOR_LINE(X, C)          \
  X(C, isDefault, 0, nullptr, S, isDefault, 0)   \
  X(C, rgb, 0, nullptr, S, value, 0)
#define CONTROLKIT_AREAFONT_LINE(X, C)           \
  X(C, flags, 0, nullptr, S, flags, 0)           \
  X(C, pointSize, 0, nullptr, S, size, 0)        \
  X(C, faceName, 0, nullptr, T, name, 0)

// The calendar's style word; a new calendar adds the week start of the
// application's texts to the default.
#define CONTROLKIT_CALENDAR_ATTRIBUTES(X, C) \
  X(C, CalendarStyles, ul, calendarStyles, kCalendarDefaultStyles, 0, "CalendarStyles=", Hex, true, 0, true)

// The style word, then the month and year title format (the part's text).
#define CONTROLKIT_CALENDAR_LINE(X, C)                                     \
  X(C, CalendarStyles, ul, 0, "CALATTRS", S, calAttrs, 0, 0)               \
  X(C, Text, s, 0, nullptr, T, monthYearFormat, 0, 0)

#define CONTROLKIT_GRAPH_ATTRIBUTES(X, C)                                           \
  X(C, GraphStyles, ul, graphStyles, kGraphDefaultStyles, 0, "GraphStyles=", Hex, true, 0, true)        \
  X(C, XAxisLabel, s, xAxisLabel, "", 0, "[XAxisLabel]=", Dec, true, 1, false)             \
  X(C, YAxisLabel, s, yAxisLabel, "", 0, "[YAxisLabel]=", Dec, true, 2, false)

// The style word, the title (the part's text) and the two axis labels.
#define CONTROLKIT_GRAPH_LINE(X, C)                                  \
  X(C, GraphStyles, ul, 0, "GRAPHATTRS", S, graphAttrs, 0, 0)        \
  X(C, Text, s, 0, "TITLE", T, title, 0, 3)                          \
  X(C, XAxisLabel, s, 0, "XAXISLABEL", T, xAxisLabel, 0, 3)          \
  X(C, YAxisLabel, s, 0, "YAXISLABEL", T, yAxisLabel, 0, 3)

// --- the notebook and the timer

// The submenu's item after its head (and the colours of records before
// major 3): its parent's identifier (0 for none), a record of this field.
#define CONTROLKIT_SUBMENU_LINE(X, C) X(C, parentId, 0, "PARENTID", U, parentId, 0)

// A page added and not yet laid out; never stored nor copied. The notebook
// writes no items of its own into line 2.
#define CONTROLKIT_NOTEBOOK_ATTRIBUTES(X, C) \
  X(C, NBPAddedButNotShowYet, b, pageAddedNotShown, false, 0, nullptr, Dec, false, 0, true)

// The notebook page's items after its rectangle (of which the run time
// keeps the height, from record major 2 on): the tab's text, a text the
// run time passes over, then the page's style word (the tab's kind). The
// persistent page answers neither; its creator reads them in place.
#define CONTROLKIT_NOTEBOOKPAGE_TAB_LINE(X, C) X(C, Text, s, 0, nullptr, T, tabLabel, 0, 0)
// The rectangle and the passed-over text, records of these fields.
#define CONTROLKIT_NOTEBOOKPAGE_PLACE_LINE(X, C)  \
  X(C, left, 0, nullptr, L, pageLeft, 2)          \
  X(C, bottom, 0, nullptr, L, pageBottom, 2)      \
  X(C, width, 0, nullptr, L, pageWidth, 2)        \
  X(C, height, 0, nullptr, L, pageHeight, 2)
#define CONTROLKIT_NOTEBOOKPAGE_SPARE_LINE(X, C) X(C, spare, 0, nullptr, T, spareText, 0)
#define CONTROLKIT_NOTEBOOKPAGE_LINE(X, C) X(C, Styles, ul, 0, nullptr, U, pageAttributes, 0, 0)

// The timer's interval and its multiplier; the database interface has the
// same two words, neither defaulted nor stored.
#define CONTROLKIT_TIMER_ATTRIBUTES(X, C)                              \
  X(C, Interval, ul, interval, 100, 0, "Interval=", Dec, true, 0, true)      \
  X(C, Multiplier, ul, multiplier, 1, 0, "Multiplier=", Dec, true, 0, true)

#define CONTROLKIT_TIMER_LINE(X, C)                                \
  X(C, Interval, ul, 0, "INTERVAL", U, interval, 0, 3)             \
  X(C, Multiplier, ul, 0, "MULTIPLIER", U, multiplier, 0, 2)

// The database interface's visibility after its rectangle, from record
// major 4 on (an older record's part shows).
#define CONTROLKIT_ODBCINTERFACE_LINE(X, C) X(C, TolqaStyles, ul, 0x2, "VISIBLE", S, visible, 4, 3, 1)

// --- the audio part and the animation control

#define CONTROLKIT_AUDIO_ATTRIBUTES(X, C) \
  X(C, FileName, s, fileName, "", 0, "FileName=", Dec, true, 1, true)

// The sound file, between the link and the visibility.
#define CONTROLKIT_AUDIO_LINE(X, C) X(C, FileName, s, 0, "FILENAME", T, fileName, 0, 3)

// The animation's options and its file, which may stay null; older layouts
// hold neither.
inline constexpr unsigned long kAnimationMinorVersion = 0x50000;
#define CONTROLKIT_ANIMATIONCONTROL_ATTRIBUTES(X, C)                              \
  X(C, Flags, ul, flags, 8, kAnimationMinorVersion, "Flags=", Flags, true, 0, true)     \
  X(C, FileName, s, fileName, "", kAnimationMinorVersion, "FileName=", Dec, true, 0, false)

// Its visibility (after its point), its options and its file, all held
// from record major 4 on: an older record takes a visible part, the
// options 8 and no file.
#define CONTROLKIT_ANIMATIONCONTROL_VISIBLE_LINE(X, C) X(C, TolqaStyles, ul, 0x2, "VISIBLE", F, visible, 4, 3, 1)
#define CONTROLKIT_ANIMATIONCONTROL_LINE(X, C)             \
  X(C, Flags, ul, 0, nullptr, U, styles, 4, 0, 8)          \
  X(C, FileName, s, 0, "FILENAME", T, fileName, 4, 3)

// --- the slider, the progress bar and the scroll bars

// The slider's range and its scale, after its font (its tick numbers and
// their labels follow).
#define CONTROLKIT_SLIDER_LINE(X, C)                                     \
  X(C, Min, l, 0, "MINIMUM", L, minimum, 0, 3)                           \
  X(C, Max, l, 0, "MAXIMUM", L, maximum, 0, 3)                           \
  X(C, NumOfIncrements, ul, 0, "NUMINCRS", U, numIncrs, 0, 0)            \
  X(C, IncrementSpacing, ul, 0, "INCRSPACE", U, incrSpace, 0, 0)

// The slider's stream holds the maximum before the minimum.
#define CONTROLKIT_SLIDER_ATTRIBUTES(X, C)                                              \
  X(C, NumOfIncrements, ul, numOfIncrements, 50, 0, "[NumOfIncrements]=", Dec, true, 0, true, 1) \
  X(C, IncrementSpacing, ul, incrementSpacing, 4, 0, "[IncrementSpacing]=", Dec, true, 0, true, 3) \
  X(C, Max, l, max, 10, 0, "Maximum=", Dec, true, 0, true, 7)                                    \
  X(C, Min, l, min, 0, 0, "Minimum=", Dec, true, 0, true, 5)                                     \
  X(C, TickText, s, tickText, "", 0, "[TickNumberLabel]=", Dec, true, 1, false, 9)

// The progress bar's visibility, range and step after its rectangle, all
// held from record major 4 on (an older record takes a visible bar, 100
// and 10); the scroll bars' range and page size after their style flags
// (their orientation follows).
#define CONTROLKIT_PROGRESSBAR_VISIBLE_LINE(X, C) X(C, TolqaStyles, ul, 0x2, "VISIBLE", F, visible, 4, 3, 1)
#define CONTROLKIT_PROGRESSBAR_LINE(X, C)                               \
  X(C, ProgressRange, ul, 0, "PBRANGE", N, range, 4, 2, 100)            \
  X(C, StepSize, ul, 0, "PBSTEPSIZE", N, stepSize, 4, 2, 10)
#define CONTROLKIT_SCROLLBAR_LINE(X, C)                                 \
  X(C, Range, ul, 0, "RANGE", N, range, 0, 3)                           \
  X(C, VisibleItems, ul, 0, "PAGESIZE", N, pageSize, 0, 3)
// Whether the bar is the vertical one (1) or the horizontal (0): the
// designer gives it from its type, a record of this field.
#define CONTROLKIT_SCROLLBAR_KIND_LINE(X, C) X(C, vertical, 0, nullptr, L, vertical, 0)

// Layouts before 0x50000 hold neither number; a new bar and such a part
// take 100 and 10.
#define CONTROLKIT_PROGRESSBAR_ATTRIBUTES(X, C)                          \
  X(C, ProgressRange, ul, progressRange, 100, 0, "Range=", Dec, true, 0, true) \
  X(C, StepSize, ul, stepSize, 10, 0, "StepSize=", Dec, true, 0, true)

#define CONTROLKIT_SCROLLBAR_ATTRIBUTES(X, C)                   \
  X(C, Range, ul, range, 100, 0, "Range=", Dec, true, 0, true)        \
  X(C, VisibleItems, ul, visibleItems, 25, 0, "VisibleItems=", Dec, true, 0, true)

// --- the component reference and the exchange client

// The referenced component and part, the attribute and its value, and the
// source of the notification.
#define CONTROLKIT_VCOMPONENTREFERENCE_ATTRIBUTES(X, C)                   \
  X(C, CompName, s, compName, "", 0, "CompName=", Dec, true, 1, false)           \
  X(C, CompInstan, s, compInstan, "", 0, "[CompInstan]=", Dec, true, 6, false)   \
  X(C, RefPart, s, refPart, "", 0, "RefPart=", Dec, true, 2, false)              \
  X(C, RefParent, s, refParent, "", 0, "RefParent=", Dec, true, 3, false)        \
  X(C, RefAttr, s, refAttr, "", 0, "RefAttr=", Dec, true, 4, false)              \
  X(C, AttrValue, s, attrValue, "", 0, "AttrValue=", Dec, true, 5, false)        \
  X(C, NotScrWin, s, notScrWin, "", 0, "NotScrWin=", Dec, true, 7, false)        \
  X(C, NotScrPart, s, notScrPart, "", 0, "NotScrPart=", Dec, true, 8, false)     \
  X(C, NotScrEvt, s, notScrEvt, "", 0, "NotScrEvt=", Dec, true, 9, false)

// The linked items (blank-separated pairs), the server and the topic.
#define CONTROLKIT_DDECLIENT_ATTRIBUTES(X, C)                                    \
  X(C, DDEParentItemList, s, ddeParentItemList, "", 0, "Item=", Dec, true, 3, false, 5)    \
  X(C, ApplicationName, s, applicationName, "", 0, "AppName=", Dec, true, 1, false, 1)     \
  X(C, TopicName, s, topicName, "", 0, "Topic=", Dec, true, 2, false, 3)

// The exchange client's items after its visibility: the server, the topic
// and the linked items, each pair as "first|second", the pairs apart by
// blanks (the designer makes them from its list: a record of this field).
#define CONTROLKIT_DDECLIENT_LINE(X, C)                           \
  X(C, ApplicationName, s, 0, "APPNAME", T, appName, 0, 3)        \
  X(C, TopicName, s, 0, "TOPIC", T, topic, 0, 3)
#define CONTROLKIT_DDECLIENT_ITEMS_LINE(X, C) X(C, items, 0, "DDEADDLINK", T, ddeAddLink, 0)

// --- the multi-line entry field and the buttons

// The designer flags of the buttons and the multi-line entry field: the
// check box's and the radio button's checked state and their flag offered
// as their value, the push button's validation of its window, the spin
// button's numeric kind and the multi-line entry field's extra style.
inline constexpr unsigned long kCheckedFlag = 0x2000, kCheckBoxOtherFlag = 0x40000000;
inline constexpr unsigned long kRadioButtonFlag = kCheckedFlag, kRadioButtonOtherFlag = kCheckBoxOtherFlag;
inline constexpr unsigned long kPushButtonFlag = 0x800000, kNumericSpinFlag = 0x400000, kMleFlag = 0x400000;

// The flag each button's definition ends with: the check box's and the
// radio button's checked state, the push button's and the graphic push
// button's validation of their window.
#define CONTROLKIT_CHECKBOX_DEFINITION_FLAGS(X, C) X(C, TolqaStyles, ul, kCheckedFlag)
#define CONTROLKIT_RADIOBUTTON_DEFINITION_FLAGS(X, C) X(C, TolqaStyles, ul, kRadioButtonFlag)
#define CONTROLKIT_PUSHBUTTON_DEFINITION_FLAGS(X, C) X(C, TolqaStyles, ul, kPushButtonFlag)
#define CONTROLKIT_GRAPHICPUSHBUTTON_DEFINITION_FLAGS(X, C) X(C, TolqaStyles, ul, kPushButtonFlag)

// The check box's and the radio button's items after their font: whether
// checked, then (from record major 4 on) whether the flag is their value.
#define CONTROLKIT_CHECK_LINE(X, C)                                     \
  X(C, TolqaStyles, ul, kCheckedFlag, "CHECKED", F, checked, 0, 3)      \
  X(C, TolqaStyles, ul, kCheckBoxOtherFlag, nullptr, F, ioField, 4, 0)

// The push button's last item, after its two style flags.
#define CONTROLKIT_PUSHBUTTON_LINE(X, C) X(C, TolqaStyles, ul, kPushButtonFlag, "VALIDATE", F, validate, 0, 3)

// The spin button's last item, after its read-only style flag.
#define CONTROLKIT_SPINBUTTON_LINE(X, C) X(C, TolqaStyles, ul, kNumericSpinFlag, nullptr, F, spinKind, 0, 0)

// The multi-line entry field's limit, between its two style flags, and
// its last item (from record major 5 on).
#define CONTROLKIT_MULTILINEEDIT_LIMIT_LINE(X, C) X(C, MaxBytes, ul, 0, "TEXTLIMIT", U, textLimit, 0, 1)
#define CONTROLKIT_MULTILINEEDIT_LINE(X, C) X(C, TolqaStyles, ul, kMleFlag, nullptr, F, extraStyle, 5, 0)

// The entry field's validation message (from record major 3 on), after
// its input check, its limit (its data length) between its style items,
// and its switches after them (the last three
// from record major 5 on): auto select, caps lock, field exit, format on
// exit, check on exit and the extra style.
#define CONTROLKIT_ENTRYFIELD_MESSAGE_LINE(X, C) \
  X(C, ValidationMessage, s, 0, nullptr, T, validationMessage, 3, 0)
#define CONTROLKIT_ENTRYFIELD_LIMIT_LINE(X, C) X(C, DataLength, us, 0, "TEXTLIMIT", U, textLimit, 0, 3)
#define CONTROLKIT_ENTRYFIELD_LINE(X, C)                                     \
  X(C, TolqaStyles, ul, 0x200, "AUTOSELECT", F, autoSelect, 3, 3)            \
  X(C, TolqaStyles, ul, 0x4000, "CAPSLOCK", F, capsLock, 3, 3)               \
  X(C, TolqaStyles, ul, 0x8000000, "FIELDEXIT", F, fieldExit, 3, 3)          \
  X(C, TolqaStyles, ul, 0x10000000, nullptr, F, formatOnExit, 5, 0)          \
  X(C, TolqaStyles, ul, 0x20000000, nullptr, F, validateOnExit, 5, 0)        \
  X(C, TolqaStyles, ul, 0x400000, nullptr, F, extraStyle, 5, 0)

#define CONTROLKIT_MULTILINEEDIT_DEFINITION(X, C) X(C, maxBytes, Long)

#define CONTROLKIT_MULTILINEEDIT_ATTRIBUTES(X, C) \
  X(C, MaxBytes, ul, maxBytes, 65535, 0, "_ul_MaxBytes=", Dec, true, 0, true)

// Whether the push button validates its window, and whether the check box
// starts checked, as the settings notebook last set them; neither is stored
// nor copied (the flag words hold what the part keeps).
#define CONTROLKIT_PUSHBUTTON_ATTRIBUTES(X, C) \
  X(C, Validate, b, validate, false, 0, nullptr, Dec, false, 0, true)

#define CONTROLKIT_CHECKBOX_ATTRIBUTES(X, C) \
  X(C, InitiallyChecked, b, initiallyChecked, false, 0, nullptr, Dec, false, 0, true)

// --- the menu item

// The item's attribute word (a new item takes the class library's, which
// the class asks for), held from the item's layout (its class's
// kMenuItemMinorVersion) on; the older layouts are read by the class.
#define CONTROLKIT_MENUITEM_ATTRIBUTES(X, C) \
  X(C, Attributes, ul, attributes, 0, kMenuItemMinorVersion, "[Attributes]=", Hex, true, 0, true)

// The menu item's items after its text: its shortcut key (from record
// major 6 on), then (after a flag older records hold) its attribute word
// and whether it is a separator line (from major 5 on).
inline constexpr unsigned long kMenuItemLineFlag = 0x4000;
// The menu item's definition ends with its attribute word (through its
// setter) and a flag the item keeps in its designer flags.
inline constexpr unsigned long kMenuItemFlag = 0x2000;
#define CONTROLKIT_MENUITEM_DEFINITION_FLAGS(X, C) X(C, TolqaStyles, ul, kMenuItemFlag)
#define CONTROLKIT_MENUITEM_KEY_LINE(X, C) X(C, ShortcutKey, ul, 0, nullptr, U, accelerator, 6, 0)
#define CONTROLKIT_MENUITEM_LINE(X, C)                                     \
  X(C, Attributes, ul, 0, "ATTRIBUTES", U, itemAttributes, 0, 0)           \
  X(C, TolqaStyles, ul, kMenuItemLineFlag, nullptr, F, separatorLine, 5, 0)

// --- the subfile

// The subfile's style word (selection, look and record buttons) and the
// tips of its six record buttons, each null until set; the older layouts
// are read by the class.
#define CONTROLKIT_SUBFILE_ATTRIBUTES(X, C)                                              \
  X(C, SubfileStyles, ul, subfileStyles, 0x69, 0, "SubfileStyles=", Hex, true, 0, true, 11)       \
  X(C, FirstRecTipText, s, firstRecTipText, "", 0, "FirstRecTipText=", Dec, true, 0, false, 14)    \
  X(C, PageUpTipText, s, pageUpTipText, "", 0, "PageUpTipText=", Dec, true, 0, false, 16)          \
  X(C, PrevRecTipText, s, prevRecTipText, "", 0, "PrevRecTipText=", Dec, true, 0, false, 18)       \
  X(C, NextRecTipText, s, nextRecTipText, "", 0, "NextRecTipText=", Dec, true, 0, false, 20)       \
  X(C, PageDownTipText, s, pageDownTipText, "", 0, "PageDownTipText=", Dec, true, 0, false, 22)    \
  X(C, LastRecTipText, s, lastRecTipText, "", 0, "LastRecTipText=", Dec, true, 0, false, 24)

// The subfile's items after its link, a record of these fields (the
// designer's style bits name the flags of its style word): its selection
// kind, whether it shows its column headings and scrolls sideways, then
// its separators (1 the vertical one, 2 the one between items; a record
// of major 2 holds the vertical one alone, an older one neither) and
// whether a space leads its columns (both from major 2 on), whether its
// record buttons show and are active (from major 3 on), and from major 4
// on whether its height fits whole records, its record buttons (a bit
// each, from the first) and their six tips. Its two fonts follow.
#define CONTROLKIT_SUBFILE_LINE(X, C)                                                  \
  X(C, selection, 0, "SELECTION", U, selection, 0)                                     \
  X(C, styles, subfilestyle::kSelectionOption1, "COLUMNHEAD", U, columnHeadings, 0)    \
  X(C, styles, subfilestyle::kSelectionOption2, "HORIZONTAL", F, horizontal, 0)        \
  X(C, separators, 0, nullptr, U, separators, 2, 1)                                    \
  X(C, styles, subfilestyle::kLeadingColSpace, nullptr, F, leadingColumnSpace, 2, 1)   \
  X(C, styles, subfilestyle::kButtonsShown, nullptr, F, showButtons, 3)                \
  X(C, styles, subfilestyle::kButtonsActive, nullptr, F, buttonsActive, 3)             \
  X(C, flags, 0x10000000, nullptr, F, integralHeight, 4)                               \
  X(C, buttons, 0, nullptr, U, toolbarButtons, 4, 63)                                  \
  X(C, firstTip, 0, nullptr, T, firstRecTip, 4)                                        \
  X(C, pageUpTip, 0, nullptr, T, pageUpTip, 4)                                         \
  X(C, prevTip, 0, nullptr, T, prevRecTip, 4)                                          \
  X(C, nextTip, 0, nullptr, T, nextRecTip, 4)                                          \
  X(C, pageDownTip, 0, nullptr, T, pageDownTip, 4)                                     \
  X(C, lastTip, 0, nullptr, T, lastRecTip, 4)

// --- the frame windows

// The window's icon file, held from the frame's layout (its class's
// kFrameMinorVersion) on; the older layouts are read by the class.
// The frame window's flags after its title: whether it opens at once,
// whether closing it ends the program (its own read: a record from major
// 1, minor 1 on holds it), then (from record major 3 on) whether it opens
// centred, has a help button and gives help on focus. The run time keeps
// its own defaults for a record without them (it opens at once).
#define CONTROLKIT_FRAMEWINDOW_LINE(X, C) X(C, TolqaStyles, ul, 0x4, "IMMEDIATE", F, immediate, 0, 0, 1)
#define CONTROLKIT_FRAMEWINDOW_CLOSE_LINE(X, C) X(C, TolqaStyles, ul, 0x8, "TERMONCLOSE", F, termOnClose, 0, 0)
#define CONTROLKIT_FRAMEWINDOW_HELP_LINE(X, C)                                   \
  X(C, TolqaStyles, ul, 0x10, nullptr, F, center, 3, 2)                          \
  X(C, TolqaStyles, ul, 0x1000000, nullptr, F, contextHelpButton, 3, 0)          \
  X(C, TolqaStyles, ul, 0x2000000, nullptr, F, focusHelp, 3, 0)

#define CONTROLKIT_FRAMEWINDOW_ATTRIBUTES(X, C) \
  X(C, IconFilePath, s, iconFilePath, "", kFrameMinorVersion, "[IconFilePath]=", Dec, true, 4, false)

// --- the container

// The spacing and the view's attribute word; a new container takes the
// builder's default view (the class sets it), its columns and the older
// layout (two fields between the two) are the class's.
#define CONTROLKIT_CONTAINERCONTROL_ATTRIBUTES(X, C)                      \
  X(C, HSpacing, ul, hSpacing, 5, 0, "HSpacing=", Dec, true, 0, true, 5)           \
  X(C, Attributes, ul, attributes, 0, 0, "[Attributes]=", Flags, true, 0, true, 13)

// The container's view attribute word after its style words, and its
// horizontal spacing after its font (its two view flags, its spacing and
// selection kind and its columns are the class's).
#define CONTROLKIT_CONTAINERCONTROL_LINE(X, C) X(C, Attributes, ul, 0, nullptr, U, containerAttributes, 0, 0)
#define CONTROLKIT_CONTAINERCONTROL_SPACING_LINE(X, C) X(C, HSpacing, ul, 0, nullptr, U, horizontalSpacing, 0, 0)

// Its two view flags of the attribute word (drag and drop, multiple
// selection), after its state flags (the bits are the designer's alone).
#define CONTROLKIT_CONTAINERCONTROL_VIEW_LINE(X, C)                                        \
  X(C, Attributes, ul, partstyle::kContainerFlagA, nullptr, F, attributeFlag1, 0, 0)       \
  X(C, Attributes, ul, partstyle::kContainerFlagB, nullptr, F, attributeFlag2, 0, 0)

// After the horizontal spacing: the vertical one (the designer's is 5),
// the view (1 to 3, from the attribute word), a flag the designer writes
// as 0 (the third view is taken only with it), then the column count. A
// record of these fields: X(C, field, bit, rtName, rtRead, rtMember, rtSince)
#define CONTROLKIT_CONTAINERVIEW_LINE(X, C)                 \
  X(C, spacing, 0, nullptr, U, spacing, 0)                  \
  X(C, view, 0, nullptr, U, selectionKind, 0)               \
  X(C, viewFlag, 0, nullptr, F, selectionFlag, 0)           \
  X(C, columns, 0, nullptr, U, columnCount, 0)

// A column's item of line 2: one text of its type, its heading (a word,
// "_" for none), its width and its heading's and data's styles, the words
// apart by blanks. The run time's creator takes the words in this order.
#define CONTROLKIT_CONTAINERCOLUMN_LINE(X, C)               \
  X(C, columnType, 0, nullptr, U, kind, 0)                  \
  X(C, heading, 0, nullptr, W, heading, 0)                  \
  X(C, columnWidth, 0, nullptr, U, width, 0)                \
  X(C, headingStyle, 0, nullptr, U, headingStyle, 0)        \
  X(C, dataStyle, 0, nullptr, U, dataStyle, 0)

// A container column's fields in the stream, each column under its own
// keyword table: X(C, field, label, form). Its description and its item
// of line 2 (the text second) are the class's.
#define CONTROLKIT_CONTAINERCOLUMN_RECORD(X, C)    \
  X(C, columnType, "[ColumnType]=", Dec)           \
  X(C, columnWidth, "[ColumnWidth]=", Dec)         \
  X(C, headingStyle, "[HeadingStyle]=", Dec)       \
  X(C, dataStyle, "[DataStyle]=", Dec)             \
  X(C, textOrFileName, "[TextOrFileName]=", Dec)

// The subfile column's width (-1: from its data length); its value lists
// and the older layouts are the class's.
#define CONTROLKIT_SUBFILEENTRYFIELD_ATTRIBUTES(X, C) \
  X(C, ColumnWidth, l, columnWidth, -1, 0, "[ColumnWidth]=", Dec, true, 0, true)

// The subfile column's items after its input check: its field's name, the
// count of its heading's lines (from record major 2 on; an older record
// has one line) and three lines (the two last from major 2 on), then its
// four options (hidden, read-only, the heading's and the data's alignment,
// which the designer takes from its flags). A record of these fields:
//   X(C, field, bit, rtName, rtRead, rtMember, rtSince[, rtDefault])
#define CONTROLKIT_SUBFILECOLUMN_HEAD_LINE(X, C)          \
  X(C, name, 0, "FIELDNAME", W, fieldName, 0)             \
  X(C, lines, 0, nullptr, U, headingLines, 2, 1)          \
  X(C, heading, 0, "HEADING", T, heading, 0)              \
  X(C, heading2, 0, nullptr, T, heading2, 2)              \
  X(C, heading3, 0, nullptr, T, heading3, 2)              \
  X(C, hidden, 0, "HIDDEN", U, hidden, 0)                 \
  X(C, readOnly, 0, "READONLY", F, readOnly, 0)           \
  X(C, hdgAlign, 0, "HDGALIGN", U, hdgAlign, 0)           \
  X(C, dataAlign, 0, "DATAALIGN", U, dataAlign, 0)

// Its items after them: whether input is made upper case, its validation
// message and its width (all three from record major 3 on; the width is
// -1 before), and whether it selects its text on entry (from major 5 on,
// with the count of its values and the values, which the class writes).
#define CONTROLKIT_SUBFILEENTRYFIELD_LINE(X, C)                                \
  X(C, TolqaStyles, ul, 0x4000, nullptr, F, convertToUpperCase, 3, 0)          \
  X(C, ValidationMessage, s, 0, nullptr, T, version3Text, 3, 0)                \
  X(C, ColumnWidth, l, 0, nullptr, K, version3Number, 3, 0, -1)                \
  X(C, TolqaStyles, ul, 0x200, nullptr, F, autoSelect, 5, 0)

// --- the embedded parts

// Whether the part was ever written or read (its stream operations set it);
// never stored nor copied.
#define CONTROLKIT_EMBEDDED_ATTRIBUTES(X, C) \
  X(C, Init, b, init, false, 0, nullptr, Dec, false, 0, true)

// The bean's archive, stored before the inherited fields; a null name is
// kept as null.
#define CONTROLKIT_JAVABEAN_ATTRIBUTES(X, C) \
  X(C, JarName, s, jarName, "", 0, "[JarName]=", Dec, true, 0, false)

// The bean's visibility after its rectangle (the run time keeps it as its
// first style word, which STYLES answers), then its archive.
#define CONTROLKIT_JAVABEAN_LINE(X, C)                           \
  X(C, TolqaStyles, ul, 0x2, nullptr, U, styles, 0, 0)           \
  X(C, JarName, s, 0, nullptr, T, jarName, 0, 0)

// --- the status bar

// The widths of its panes in ten-thousandths of the bar, from the left; the
// first below 100 ends the panes (one pane across the bar by default).
#define CONTROLKIT_STATUSBAR_ATTRIBUTES(X, C)                      \
  X(C, Pane1, us, pane1, 10000, 0, "Pane1=", Dec, true, 0, true)   \
  X(C, Pane2, us, pane2, 0, 0, "Pane2=", Dec, true, 0, true)       \
  X(C, Pane3, us, pane3, 0, 0, "Pane3=", Dec, true, 0, true)       \
  X(C, Pane4, us, pane4, 0, 0, "Pane4=", Dec, true, 0, true)       \
  X(C, Pane5, us, pane5, 0, 0, "Pane5=", Dec, true, 0, true)

// Its line 2: whether it stands at the top of its window (the designer
// flag of an extension's placement), then the five widths (the run time
// takes a negative one as 0).
#define CONTROLKIT_STATUSBAR_LINE(X, C)                                 \
  X(C, TolqaStyles, ul, 0x20000000, nullptr, F, topPlacement, 0, 0)     \
  X(C, Pane1, us, 0, nullptr, L, pane1, 0, 0)                           \
  X(C, Pane2, us, 0, nullptr, L, pane2, 0, 0)                           \
  X(C, Pane3, us, 0, nullptr, L, pane3, 0, 0)                           \
  X(C, Pane4, us, 0, nullptr, L, pane4, 0, 0)                           \
  X(C, Pane5, us, 0, nullptr, L, pane5, 0, 0)

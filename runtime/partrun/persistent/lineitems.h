// The persistent parts' side of the lists of line 2 in gui/controlkit/
// partattributes.h: a type's own members, its read of its own items and
// its query rows, each made from its type's list.
//
// In the attribute record:  CONTROLKIT_X_LINE(PARTRUN_LINE_MEMBER, _)
// In the traits' read:      CONTROLKIT_X_LINE(PARTRUN_LINE_READ, _)  (with `r` and `a`)
// In the query tables:      CONTROLKIT_X_LINE(PARTRUN_LINE_ULONG_ROW, _) in kULong,
//                           CONTROLKIT_X_LINE(PARTRUN_LINE_LONG_ROW, _) in kLong,
//                           CONTROLKIT_X_LINE(PARTRUN_LINE_STRING_ROW, _) in kString
#pragma once

#include <cstdint>

#include "gui/controlkit/partattributes.h"
#include "runtime/partrun/persistent/pcontrolbase.h"

namespace partrun {

// Reads an item into its member when the record's major version holds it;
// an older record leaves the member at its default (empty unless given).
inline void readLineItem(RecordReader& r, controlkit::LineItem kind, std::uint32_t major, std::uint32_t since,
                         std::uint32_t& member, std::uint32_t fallback = 0) {
  if (major < since) member = fallback;
  else if (kind == controlkit::LineItem::F || kind == controlkit::LineItem::D) member = r.flag();
  else if (kind == controlkit::LineItem::S) member = static_cast<std::uint32_t>(r.signedNumber());
  else member = r.unsignedNumber();
}

inline void readLineItem(RecordReader& r, controlkit::LineItem kind, std::uint32_t major, std::uint32_t since,
                         std::int32_t& member, std::int32_t fallback = 0) {
  if (major < since) member = fallback;
  else if (kind == controlkit::LineItem::K) member = static_cast<std::int32_t>(r.unsignedNumber());
  else member = r.signedNumber();
}

inline void readLineItem(RecordReader& r, controlkit::LineItem kind, std::uint32_t major, std::uint32_t since,
                         IString& member, const IString& fallback = IString()) {
  if (major < since) member = fallback;
  else member = kind == controlkit::LineItem::W ? r.word() : r.text();
}

}  // namespace partrun

#define PARTRUN_LINE_TYPE_T IString
#define PARTRUN_LINE_TYPE_F std::uint32_t
#define PARTRUN_LINE_TYPE_U std::uint32_t
#define PARTRUN_LINE_TYPE_S std::uint32_t
#define PARTRUN_LINE_TYPE_E std::int32_t
#define PARTRUN_LINE_TYPE_W IString
#define PARTRUN_LINE_TYPE_L std::int32_t
#define PARTRUN_LINE_TYPE_N std::int32_t
#define PARTRUN_LINE_TYPE_K std::int32_t
#define PARTRUN_LINE_TYPE_D std::uint32_t

#define PARTRUN_LINE_MEMBER(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  PARTRUN_LINE_TYPE_##rtRead rtMember{__VA_ARGS__};
// A record's rows X(C, field, bit, rtName, rtRead, rtMember, rtSince) (a
// font area, the rectangle, the style words): the member, and its read
// with `r` and the record's `major` version.
#define PARTRUN_RECORD_MEMBER(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  PARTRUN_LINE_TYPE_##rtRead rtMember{__VA_ARGS__};
#define PARTRUN_RECORD_READ(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  readLineItem(r, controlkit::LineItem::rtRead, major, rtSince, C.rtMember, PARTRUN_LINE_TYPE_##rtRead{__VA_ARGS__});

namespace partrun {

// The items of the rectangle, the style words, the link, drag and drop and
// a font area, held by the records of the types that read them. A font
// area is default until read.
struct Placement {
  CONTROLKIT_PLACEMENT_LINE(PARTRUN_RECORD_MEMBER, _)
};

// The point of the types placed by a point alone.
struct PointPiece {
  CONTROLKIT_POINT_LINE(PARTRUN_RECORD_MEMBER, _)
};

struct StylePiece {
  CONTROLKIT_STYLES_LINE(PARTRUN_RECORD_MEMBER, _)
};

struct LinkPiece {
  CONTROLKIT_LINK_LINE(PARTRUN_LINE_MEMBER, _)
};

struct DragDropPiece {
  CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_MEMBER, _)
};

// The enabled and the visible flag, each set until read.
struct EnabledPiece {
  CONTROLKIT_ENABLED_LINE(PARTRUN_LINE_MEMBER, _)
};

struct VisiblePiece {
  CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_MEMBER, _)
};

struct StatePiece : EnabledPiece, VisiblePiece {};

struct FontPiece {
  FontPiece() : defaultFont(1) {}
  CONTROLKIT_FONT_LINE(PARTRUN_RECORD_MEMBER, _)
};

PLAT_TEST_EXPORT void readStyles(RecordReader& r, std::uint32_t major, StylePiece& styles);
// The flag, the face name and the font fields (passed over when the flag is set).
PLAT_TEST_EXPORT void readFontGroup(RecordReader& reader, std::uint32_t major, FontPiece& font);

}  // namespace partrun

#define PARTRUN_LINE_READ(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  readLineItem(r, controlkit::LineItem::rtRead, a.versionMajor, rtSince, a.rtMember,    \
               PARTRUN_LINE_TYPE_##rtRead{__VA_ARGS__});

// A style list's row X(C, word, style, test, rtName, rtRead, rtMember,
// rtSince, access): its read and its query row (the style is the
// designer's alone).
#define PARTRUN_STYLE_READ(C, word, style, test, rtName, rtRead, rtMember, rtSince, access, ...) \
  readLineItem(r, controlkit::LineItem::rtRead, a.versionMajor, rtSince, a.rtMember);
#define PARTRUN_STYLE_ULONG_ROW(C, word, style, test, rtName, rtRead, rtMember, rtSince, access, ...) \
  PARTRUN_LINE_ULONG_##rtRead(rtName, rtMember)

// Rows without a name are read, never answered (findRow passes them).
#define PARTRUN_LINE_ULONG_T(rtName, rtMember)
#define PARTRUN_LINE_ULONG_F(rtName, rtMember) {rtName, &A::rtMember},
#define PARTRUN_LINE_ULONG_U PARTRUN_LINE_ULONG_F
#define PARTRUN_LINE_ULONG_S PARTRUN_LINE_ULONG_F
#define PARTRUN_LINE_STRING_T(rtName, rtMember) {rtName, &A::rtMember},
#define PARTRUN_LINE_STRING_F(rtName, rtMember)
#define PARTRUN_LINE_STRING_U PARTRUN_LINE_STRING_F
#define PARTRUN_LINE_STRING_S PARTRUN_LINE_STRING_F
#define PARTRUN_LINE_ULONG_L PARTRUN_LINE_ULONG_T
#define PARTRUN_LINE_STRING_L PARTRUN_LINE_STRING_F
#define PARTRUN_LINE_LONG_T(rtName, rtMember)
#define PARTRUN_LINE_LONG_F PARTRUN_LINE_LONG_T
#define PARTRUN_LINE_LONG_U PARTRUN_LINE_LONG_T
#define PARTRUN_LINE_LONG_S PARTRUN_LINE_LONG_T
#define PARTRUN_LINE_LONG_L(rtName, rtMember) {rtName, &A::rtMember},
#define PARTRUN_LINE_ULONG_N PARTRUN_LINE_ULONG_T
#define PARTRUN_LINE_STRING_N PARTRUN_LINE_STRING_F
#define PARTRUN_LINE_LONG_N PARTRUN_LINE_LONG_T
#define PARTRUN_LINE_ULONG_K PARTRUN_LINE_ULONG_T
#define PARTRUN_LINE_STRING_K PARTRUN_LINE_STRING_F
#define PARTRUN_LINE_LONG_K PARTRUN_LINE_LONG_T
#define PARTRUN_LINE_ULONG_W PARTRUN_LINE_ULONG_T
#define PARTRUN_LINE_STRING_W PARTRUN_LINE_STRING_T
#define PARTRUN_LINE_LONG_W PARTRUN_LINE_LONG_T
#define PARTRUN_LINE_ULONG_D PARTRUN_LINE_ULONG_F
#define PARTRUN_LINE_STRING_D PARTRUN_LINE_STRING_F
#define PARTRUN_LINE_LONG_D PARTRUN_LINE_LONG_T
// The rows of a signed member answered unsigned (a table of its own).
#define PARTRUN_LINE_UNSIGNED_N(rtName, rtMember) {rtName, &A::rtMember},

#define PARTRUN_LINE_ULONG_ROW(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  PARTRUN_LINE_ULONG_##rtRead(rtName, rtMember)
#define PARTRUN_LINE_STRING_ROW(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  PARTRUN_LINE_STRING_##rtRead(rtName, rtMember)
#define PARTRUN_LINE_LONG_ROW(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  PARTRUN_LINE_LONG_##rtRead(rtName, rtMember)
#define PARTRUN_LINE_UNSIGNED_ROW(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  PARTRUN_LINE_UNSIGNED_##rtRead(rtName, rtMember)

// The query rows of the link, of drag and drop and of a font area (its
// name among the texts), from their lists.
#define PARTRUN_LINK_ULONG_ROWS CONTROLKIT_LINK_LINE(PARTRUN_LINE_ULONG_ROW, _)
#define PARTRUN_LINK_STRING_ROWS CONTROLKIT_LINK_LINE(PARTRUN_LINE_STRING_ROW, _)
#define PARTRUN_DRAGDROP_ROWS CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_ULONG_ROW, _)
#define PARTRUN_RECORD_ULONG_ROW(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  PARTRUN_LINE_ULONG_##rtRead(rtName, rtMember)
#define PARTRUN_RECORD_LONG_ROW(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) {rtName, &A::rtMember},
#define PARTRUN_RECORD_STRING_ROW(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  PARTRUN_LINE_STRING_##rtRead(rtName, rtMember)
#define PARTRUN_FONT_ULONG_ROWS CONTROLKIT_FONT_LINE(PARTRUN_RECORD_ULONG_ROW, _)
#define PARTRUN_FONT_STRING_ROWS CONTROLKIT_FONT_LINE(PARTRUN_RECORD_STRING_ROW, _)
// The rectangle's rows (in kLong) and the first style word's.
#define PARTRUN_PLACE_ROWS CONTROLKIT_PLACEMENT_LINE(PARTRUN_RECORD_LONG_ROW, _)
#define PARTRUN_POINT_ROWS CONTROLKIT_POINT_LINE(PARTRUN_RECORD_LONG_ROW, _)
#define PARTRUN_STYLES_ROWS CONTROLKIT_STYLES_LINE(PARTRUN_RECORD_ULONG_ROW, _)
// The colour pairs' rows: whether default (in kULong), the colour (in
// kLong), of the back area, the fore area or both.
#define PARTRUN_COLOR_ULONG_ROW(C, area, rtDefaultName, rtDefault, rtName, rtColor) {rtDefaultName, &A::rtDefault},
#define PARTRUN_COLOR_LONG_ROW(C, area, rtDefaultName, rtDefault, rtName, rtColor) {rtName, &A::rtColor},
#define PARTRUN_BACKCOLOR_ULONG_ROWS CONTROLKIT_BACKCOLOR_LINE(PARTRUN_COLOR_ULONG_ROW, _)
#define PARTRUN_BACKCOLOR_LONG_ROWS CONTROLKIT_BACKCOLOR_LINE(PARTRUN_COLOR_LONG_ROW, _)
#define PARTRUN_FORECOLOR_ULONG_ROWS CONTROLKIT_FORECOLOR_LINE(PARTRUN_COLOR_ULONG_ROW, _)
#define PARTRUN_FORECOLOR_LONG_ROWS CONTROLKIT_FORECOLOR_LINE(PARTRUN_COLOR_LONG_ROW, _)
#define PARTRUN_COLORS_ULONG_ROWS CONTROLKIT_COLORS_LINE(PARTRUN_COLOR_ULONG_ROW, _)
#define PARTRUN_COLORS_LONG_ROWS CONTROLKIT_COLORS_LINE(PARTRUN_COLOR_LONG_ROW, _)
// The enabled and the visible flag's rows.
#define PARTRUN_ENABLED_ROWS CONTROLKIT_ENABLED_LINE(PARTRUN_LINE_ULONG_ROW, _)
#define PARTRUN_VISIBLE_ROWS CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_ULONG_ROW, _)

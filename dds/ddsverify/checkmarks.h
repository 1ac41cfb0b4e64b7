// Small helpers that the keyword and field checks share: the marks they leave
// on keyword, parameter and field records, the attribute questions they ask of
// a field. The message numbers are in ddsmessages.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "forms/formworkspace/nodes.h"

namespace ddscheck {

// Shift-out and shift-in bytes around double-byte text inside the compiler.
constexpr char kShiftOut = 0x1E;
constexpr char kShiftIn = 0x1F;

// Node marks. "In error" always brings "kept" with it; "kept" alone marks a
// node whose problem was reported but which stays usable.
inline void markInError(void* node) {
  static_cast<anynode*>(node)->nodeFlags |= ND_IN_ERROR | ND_KEPT;
}
inline void markKept(void* node) {
  auto* n = static_cast<anynode*>(node);
  if (!(n->nodeFlags & ND_IN_ERROR)) n->nodeFlags |= ND_KEPT;
}
inline bool isInError(const void* node) {
  return static_cast<const anynode*>(node)->nodeFlags & ND_IN_ERROR;
}
inline bool isDropped(const void* node) {
  return static_cast<const anynode*>(node)->nodeFlags & ND_DROPPED;
}
// A keyword or parameter that the checks pass over: dropped, inherited or in error.
inline bool isSkippedByChecks(const void* node) {
  return static_cast<const anynode*>(node)->nodeFlags & (ND_DROPPED | ND_CHAIN_END | ND_IN_ERROR);
}

// Field attributes as the checks read them. The working copy of each marker
// pair is the one the checks read; both are written together.
inline char fieldType(const ND_Field* f) { return f ? f->fieldShiftChar : 0; }
inline char lengthMark(const ND_Field* f) { return f ? f->lenMark[1] : ' '; }
inline char decimalMark(const ND_Field* f) { return f ? f->decMark[1] : ' '; }
inline bool lengthExplicit(const ND_Field* f) { return lengthMark(f) == '='; }
inline bool decimalsExplicit(const ND_Field* f) { return decimalMark(f) == '='; }
// A field with decimal positions: its decimal marker is neither blank nor invalid.
inline bool hasDecimals(const ND_Field* f) {
  const char m = decimalMark(f);
  return m != ' ' && m != 0 && m != 'I';
}
inline void setLengthMarks(ND_Field* f, char mark) { f->lenMark[0] = f->lenMark[1] = mark; }
inline void setDecimalMarks(ND_Field* f, char mark) { f->decMark[0] = f->decMark[1] = mark; }
inline bool isConstantField(const ND_Field* f) {
  return f && (f->constMarks & FMK_CONSTANT);
}
// A reference field whose referenced data type, length and decimal positions
// are unknown (no host, or the referenced file or field was not found): the
// checks that need them pass the field over, so that the one warning about
// the reference is all the user sees of it.
inline bool referenceUnresolved(const ND_Field* f) {
  return f && (f->compFlags & FCF_REFERENCE_UNRESOLVED);
}
// Such a field without a length of its own: "R 10" gives the field's length,
// "R" alone or "R +2" takes the unknown referenced one (the definition made up
// for a failed lookup marks every length as given, so the reference tells
// whether the source wrote one). The checks of where a field ends pass it over.
inline bool lengthUnknown(const ND_Field* f) {
  if (!referenceUnresolved(f)) return false;
  const bool written = !f->fieldRef || (f->fieldRef->refOwn & REF_OWN_LENGTH);
  return !(written && lengthExplicit(f));
}
// The sets are a few capital letters given as literals: their bits in one
// word fold at compile time, so a test is a shift and a mask.
template <std::size_t N>
inline bool typeIn(char type, const char (&set)[N]) {
  uint64_t bits = 0;
  // Unrolled, the loop folds to one constant once the literal is inlined.
#pragma GCC unroll 32
  for (std::size_t i = 0; i + 1 < N; ++i) bits |= uint64_t{1} << ((static_cast<unsigned char>(set[i]) - '@') & 63);
  const unsigned offset = static_cast<unsigned char>(type) - static_cast<unsigned>('@');
  return offset < 64 && offset != 0 && ((bits >> offset) & 1);
}

// Whether `value` is one of a fixed list of constants; each call compiles to
// plain compares.
template <std::size_t N>
constexpr bool isOneOf(int value, const int (&list)[N]) {
  for (int item : list)
    if (item == value) return true;
  return false;
}
// A keyword that came with a referenced field (its node ends the chain).
inline bool inherited(const ND_Keyword* k) { return k->nodeFlags & ND_CHAIN_END; }
// The index (0 or 1) of a display file's primary display size.
inline int primaryIndex(const ND_File* file) { return file && file->primaryDspsiz < 2 ? file->primaryDspsiz : 0; }

}  // namespace ddscheck

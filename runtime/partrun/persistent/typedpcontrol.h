// The member definitions of the typed persistent parts and the readers of
// the field groups most records open with, for the files that make the
// types: each type's traits give its name, its query tables and its reader.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

// The placement, styles, state flags and colours that open most records.
template <class Attrs>
void readPlacementAndStyles(RecordReader& r, Attrs& a) {
  a.left = r.extent();
  a.bottom = r.extent();
  a.width = r.extent();
  a.height = r.extent();
  readStyles(r, a.versionMajor, a);
}

template <class Attrs>
void readColors(RecordReader& r, Attrs& a) {
  readColorPair(r, a.defaultBackColor, a.backColor);
  readColorPair(r, a.defaultForeColor, a.foreColor);
}

// The hover text that records from major version 3 on open with.
template <class Attrs>
void readTipText(RecordReader& r, Attrs& a) {
  if (a.versionMajor >= 3) a.tipText = r.text();
}

// The query rows of the font group (but its name) and of the placement,
// in the order most types compare them.
#define PARTRUN_FONT_ROWS                                                                                   \
  {"FONTBOLD", &A::fontBold}, {"FONTITALIC", &A::fontItalic}, {"FONTSIZE", &A::fontSize},                  \
      {"FONTSTRIKE", &A::fontStrike}, {"FONTUNDER", &A::fontUnder}, {"DEFAULTFONT", &A::defaultFont}
#define PARTRUN_PLACE_ROWS {"LEFT", &A::left}, {"BOTTOM", &A::bottom}, {"WIDTH", &A::width}, {"HEIGHT", &A::height}

// How a type's record ends: with the named-value list read unsigned (most
// types), read signed (a negative count adds nothing), or with no list.
enum class Trailer { Unsigned, Signed, None };

template <class Traits>
constexpr Trailer trailerOf() {
  if constexpr (requires { Traits::kTrailer; }) return Traits::kTrailer;
  else return Trailer::Unsigned;
}

// Whether a type reads the three numbers of its header signed.
template <class Traits>
constexpr bool signedHeaderOf() {
  if constexpr (requires { Traits::kSignedHeader; }) return Traits::kSignedHeader;
  else return false;
}

// The entry at `index` (from 1) of a list attribute.
template <class T>
const T& atPosition(const std::vector<T>& list, std::uint32_t index) {
  if (index == 0 || index > list.size()) throw PControl::ExUnknownIndex();
  return list[index - 1];
}

template <class Attrs, class Traits>
TypedPControl<Attrs, Traits>::TypedPControl() {
  setPartType(Traits::kTypeName);
}

template <class Attrs, class Traits>
TypedPControl<Attrs, Traits>::TypedPControl(const char* record) : TypedPControl() {
  TypedPControl::restore(record);
}

template <class Attrs, class Traits>
std::uint32_t TypedPControl<Attrs, Traits>::queryULongAttribute(const char* name, std::uint32_t index) {
  std::uint32_t value = 0;
  if (baseULong(name, value)) return value;
  if constexpr (requires { Traits::kULong; })
    if (const std::uint32_t* v = findRow(Traits::kULong, attrs_, name)) return *v;
  if constexpr (requires { Traits::moreULong(attrs_, name, index, value); })
    if (name && Traits::moreULong(attrs_, std::string_view(name), index, value)) return value;
  (void)index;
  throw ExUnknownAttribute();
}

template <class Attrs, class Traits>
std::int32_t TypedPControl<Attrs, Traits>::queryLongAttribute(const char* name, std::uint32_t) {
  if constexpr (requires { Traits::kLong; })
    if (const std::int32_t* v = findRow(Traits::kLong, attrs_, name)) return *v;
  (void)name;
  throw ExUnknownAttribute();
}

template <class Attrs, class Traits>
const char* TypedPControl<Attrs, Traits>::queryStringAttribute(const char* name, std::uint32_t index) {
  if (const IString* base = baseString(name)) return base->c_str();
  if constexpr (requires { Traits::kIoField; })
    if (name && std::string_view(name) == "IOFIELD" && Traits::kIoField) return Traits::kIoField;
  if constexpr (requires { Traits::kString; })
    if (const IString* v = findRow(Traits::kString, attrs_, name)) return v->c_str();
  // A text made for the query is held by the part until the next one.
  if constexpr (requires { Traits::moreString(attrs_, name, index, held_); })
    if (name && Traits::moreString(attrs_, std::string_view(name), index, held_)) return held_.c_str();
  (void)index;
  throw ExUnknownAttribute();
}

template <class Attrs, class Traits>
void TypedPControl<Attrs, Traits>::restore(const char* record) {
  restoreInto(*this, record);
}

template <class Attrs, class Traits>
void TypedPControl<Attrs, Traits>::readFields(RecordReader& reader) {
  readHeader(reader, attrs_, signedHeaderOf<Traits>());
  Traits::read(reader, attrs_);
  constexpr Trailer trailer = trailerOf<Traits>();
  std::uint32_t count = 0;
  if constexpr (trailer == Trailer::Unsigned) count = readTrailer(reader);
  else if constexpr (trailer == Trailer::Signed) count = readSignedTrailer(reader);
  if constexpr (requires { attrs_.namedValueCount; }) attrs_.namedValueCount = count;
  (void)count;
}

}  // namespace partrun

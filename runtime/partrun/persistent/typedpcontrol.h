// The member definitions of the typed persistent parts and the readers of
// the field groups most records open with, for the files that make the
// types: each type's traits give its name, its query tables and its reader.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

// The rectangle, and the rectangle and the style words that open most
// records.
template <class Attrs>
void readPlacement(RecordReader& r, Attrs& a) {
  const std::uint32_t major = a.versionMajor;
  CONTROLKIT_PLACEMENT_LINE(PARTRUN_RECORD_READ, a)
}

// The point of the types placed by one.
template <class Attrs>
void readPoint(RecordReader& r, Attrs& a) {
  const std::uint32_t major = a.versionMajor;
  CONTROLKIT_POINT_LINE(PARTRUN_RECORD_READ, a)
}

template <class Attrs>
void readPlacementAndStyles(RecordReader& r, Attrs& a) {
  readPlacement(r, a);
  readStyles(r, a.versionMajor, a);
}

// The background's and the foreground's colour pair.
template <class Attrs>
void readColors(RecordReader& r, Attrs& a) {
#define PARTRUN_COLOR_READ(C, area, rtDefaultName, rtDefault, rtName, rtColor) readColorPair(r, C.rtDefault, C.rtColor);
  CONTROLKIT_COLORS_LINE(PARTRUN_COLOR_READ, a)
#undef PARTRUN_COLOR_READ
}

// The hover text that records from major version 3 on open with.
template <class Attrs>
void readTipText(RecordReader& r, Attrs& a) {
  CONTROLKIT_TIP_LINE(PARTRUN_LINE_READ, _)
}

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
  if constexpr (requires(IString made) { Traits::moreString(attrs_, name, index, made); }) {
    IString made;
    if (name && Traits::moreString(attrs_, std::string_view(name), index, made)) return keep(name, index, made);
  }
  (void)index;
  throw ExUnknownAttribute();
}

template <class Attrs, class Traits>
const char* TypedPControl<Attrs, Traits>::keep(std::string_view name, std::uint32_t index, const IString& made) {
  std::list<IString>& texts = held_[{std::string(name), index}];
  if (texts.empty() || !(texts.back() == made)) texts.push_back(made);
  return texts.back().c_str();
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

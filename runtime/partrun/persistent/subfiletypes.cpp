#include "runtime/partrun/persistent/subfiletypes.h"

#include <cstring>
#include <string>

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

namespace {

// The constant every subfile answers for "IOFIELD": the attribute that
// carries its records.
constexpr const char* kSubfileField = "SUBFILEFLD";

void putWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

}  // namespace

struct SubfileTraits {
  static constexpr const char* kTypeName = "KAPESSubfile";
  static constexpr const char* kIoField = kSubfileField;
  using A = SubfileAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_LINK_ULONG_ROWS PARTRUN_ENABLED_ROWS PARTRUN_VISIBLE_ROWS
      PARTRUN_STYLES_ROWS CONTROLKIT_SUBFILE_LINE(PARTRUN_RECORD_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_LINK_STRING_ROWS {"SUBFILEFLD", &A::columnTable}};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    if (major >= 2) readColors(r, a);
    if (major >= 3) {
      readColorPair(r, a.defaultHeadingColor0, a.headingColor0);
      readColorPair(r, a.defaultHeadingColor1, a.headingColor1);
    }
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_SUBFILE_LINE(PARTRUN_RECORD_READ, a)
    // From major 3 on the word holds both separators; before, the vertical one.
    a.verticalSeparator = major >= 3 ? ((a.separators & 1u) ? 1 : 0) : a.separators;
    a.itemSeparator = major >= 3 && (a.separators & 2u) ? 1 : 0;
    if (major >= 2) readFontGroup(r, major, a);
    if (major >= 3) readFontGroup(r, major, a.secondFont);
  }
};

struct SubfileEntryFieldTraits {
  static constexpr const char* kTypeName = "KAPESSubfileEntryField";
  static constexpr Trailer kTrailer = Trailer::None;
  using A = SubfileEntryFieldAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      CONTROLKIT_SUBFILECOLUMN_HEAD_LINE(PARTRUN_RECORD_ULONG_ROW, _)
      CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_ULONG_ROW, _) CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, IString> kString[] = {
      CONTROLKIT_SUBFILECOLUMN_HEAD_LINE(PARTRUN_RECORD_STRING_ROW, _)
      CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_STRING_ROW, _) CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static bool moreString(const A& a, std::string_view name, std::uint32_t index, IString& held) {
    if (name != "VALUES") return false;
    held = atPosition(a.values, index);
    return true;
  }
  // Every number of this record reads unsigned: a stored -1 is all bits set.
  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_SUBFILECOLUMN_HEAD_LINE(PARTRUN_RECORD_READ, a)
    CONTROLKIT_SUBFILEENTRYFIELD_LINE(PARTRUN_LINE_READ, _)
    if (major >= 5) {
      const std::uint32_t count = r.unsignedNumber();
      for (std::uint32_t i = 0; i < count; ++i) {
        if (r.atEnd()) throw PControl::ExBadPersistentData();
        a.values.push_back(r.text());
      }
    }
  }
};

struct MessageSubfileTraits {
  static constexpr const char* kTypeName = "KAPESMessageSubfile";
  using A = MessageSubfileAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_DRAGDROP_ROWS PARTRUN_ENABLED_ROWS
      PARTRUN_FONT_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {{"HEIGHT", &A::height}, PARTRUN_FORECOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    a.height = r.signedNumber();
    CONTROLKIT_ENABLED_LINE(PARTRUN_LINE_READ, _)
    a.defaultBackColor = 1;
    if (major >= 3) readColorPair(r, a.defaultBackColor, a.backColor);
    readColorPair(r, a.defaultForeColor, a.foreColor);
    readFontGroup(r, major, a);
    CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_READ, _)
  }
};

template class TypedPControl<SubfileAttributes, SubfileTraits>;
template class TypedPControl<SubfileEntryFieldAttributes, SubfileEntryFieldTraits>;
template class TypedPControl<MessageSubfileAttributes, MessageSubfileTraits>;

IString SubfilePControl::buildColumnTable() {
  if (!columnSource_) return IString();
  const std::uint32_t count = columnSource_->columnCount(this);
  std::string bytes;
  try {
    bytes.assign(4 + kColumnEntrySize * static_cast<std::size_t>(count), '\0');
  } catch (const std::bad_alloc&) {
    throw ExResources();
  }
  putWord(bytes, 0, count);
  for (std::uint32_t i = 1; i <= count; ++i) {
    PControl* column = columnSource_->columnPart(this, i);
    if (!column) throw ExBadPersistentData();
    const std::size_t at = 4 + kColumnEntrySize * (i - 1);
    const char* name = column->queryStringAttribute("FIELDNAME", 0);
    const std::size_t length = name ? std::strlen(name) : 0;
    // The name and its zero must fit the slot; a longer one is bad data.
    if (length >= kFieldNameSlot) throw ExBadPersistentData();
    if (length) std::memcpy(&bytes[at], name, length);
    putWord(bytes, at + 12, column->queryULongAttribute("DATALENGTH", 0));
    putWord(bytes, at + 16, column->queryULongAttribute("DATATYPE", 0));
    putWord(bytes, at + 20, column->queryULongAttribute("DECIMALS", 0));
    putWord(bytes, at + 24, column->queryULongAttribute("READONLY", 0) != 0 ? 1u : 0u);
  }
  return IString(bytes);
}

void SubfilePControl::restore(const char* record) {
  // The record first: a column that fails leaves the fields read and no
  // column table.
  TypedPControl::restore(record);
  mutableAttributes().columnTable = IString();
  try {
    mutableAttributes().columnTable = buildColumnTable();
  } catch (...) {
    throw ExBadPersistentData();
  }
}

}  // namespace partrun

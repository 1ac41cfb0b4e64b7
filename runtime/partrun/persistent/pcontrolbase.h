// The common implementation of the persistent parts: the fields every part
// has, the named-value list, the bounded reader of a part's record and the
// pieces every record type is made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gui/controlkit/partattributes.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"
#include "runtime/partrun/partlibrary.h"

namespace partrun {

// A number of a record's text as a 32-bit converter reads it: a signed one
// held to the 32-bit range; an unsigned one beyond the range gives the
// largest, a minus sign wraps. No digits read as 0.
PLAT_TEST_EXPORT std::int32_t signedOfText(const char* text);
PLAT_TEST_EXPORT std::uint32_t unsignedOfText(const char* text);

// Reads the fields of one record from the front; it never reads past the
// record's end, and every field that does not read raises
// PControl::ExBadPersistentData.
class PLAT_TEST_EXPORT RecordReader {
public:
  explicit RecordReader(const char* record);
  // A word: the characters before the next blank (within 1,024).
  IString word();
  // A number up to its blank (within 12 characters; the record's end also
  // ends it).
  std::int32_t signedNumber();
  std::uint32_t unsignedNumber();
  // One character and its blank.
  std::uint32_t flag();
  // "%&" text "&%" and its blank.
  IString text();
  bool atEnd() const { return pos_ >= length_; }

private:
  std::string_view numberField();
  void skipBlank();

  const char* record_;
  std::size_t length_;
  std::size_t pos_ = 0;
};

struct VersionPiece {
  std::uint32_t versionMajor = 0;
  std::uint32_t versionMinor = 0;
  IString tipText;
};

// A colour pair of line 2: whether the area is default, and its colour.
#define PARTRUN_COLOR_MEMBER(C, area, rtDefaultName, rtDefault, rtName, rtColor) \
  std::uint32_t rtDefault = 1;                                                   \
  std::int32_t rtColor = 0;

struct BackColorPiece {
  CONTROLKIT_BACKCOLOR_LINE(PARTRUN_COLOR_MEMBER, _)
};

struct ForeColorPiece {
  CONTROLKIT_FORECOLOR_LINE(PARTRUN_COLOR_MEMBER, _)
};

struct ColorPiece : BackColorPiece, ForeColorPiece {};

class PLAT_TEST_EXPORT PControlBase : public PControl {
public:
  PControlBase() { entries_.reserve(kExpectedEntries); }
  // An empty part filled by the base restore from `record`.
  explicit PControlBase(const char* record);
  ~PControlBase() override = default;
  PControlBase(const PControlBase&) = delete;
  PControlBase& operator=(const PControlBase&) = delete;

  void* queryAttribute(const char*, std::uint32_t) override { throw ExUnknownAttribute(); }
  std::uint32_t queryULongAttribute(const char* name, std::uint32_t index) override;
  std::int32_t queryLongAttribute(const char* name, std::uint32_t index) override;
  const char* queryStringAttribute(const char* name, std::uint32_t index) override;
  std::uint32_t partId() override { return id_; }
  const char* partName() override { return partName_.c_str(); }
  const char* partType() override { return partType_.c_str(); }
  NamedValueEntry* namedValueEntry(std::uint32_t position) override;
  void namedValueFields(std::uint32_t position, const char** firstName, std::int32_t* firstNumber,
                        const char** secondName, std::int32_t* secondNumber) override;
  std::uint32_t namedValueCount() override { return static_cast<std::uint32_t>(entries_.size()); }
  void restore(const char* record) override;
  void* invokeMethod(const char*, void*) override { throw ExUnknownMethod(); }

  virtual void addNamedValue(const char* firstName, std::uint32_t firstNumber, const char* secondName,
                             std::int32_t secondNumber);
  // Readers of a "%&" text "&%" in a record held whole, addressed by the
  // number of its first word (from 1). On success `index` names the word
  // after the text and the answer is 1, else 0 and nothing is changed.
  // Joined: the words of the text joined by single blanks. Word: the first
  // word of that text. Exact: the text as stored, blanks included.
  virtual int readDelimitedWord(const IString& record, std::uint32_t& index, IString& text);
  virtual int readDelimitedTextExact(const IString& record, std::uint32_t& index, IString& text);
  virtual int readDelimitedTextJoined(const IString& record, std::uint32_t& index, IString& text);

  void takeFrom(PControlBase& other) { takeBase(other); }

  std::uint32_t versionMajor() const { return versionMajor_; }
  std::uint32_t versionMinor() const { return versionMinor_; }
  const IString& parentName() const { return parentName_; }

protected:
  // The whole record of the type: header, own fields, trailer. Runs under
  // the handler that turns every failure into ExBadPersistentData.
  virtual void readFields(RecordReader& reader);
  // Takes the values of a part that has read a whole record.
  void takeBase(PControlBase& other);
  // The five fields every record begins with, as both restores read them.
  void takeHead(const IString& name, const IString& parent, std::uint32_t id, std::uint32_t version);
  // The header; copies the version into `version`. Some types read its
  // three numbers signed (a value past the 32-bit range takes the limit).
  void readHeader(RecordReader& reader, VersionPiece& version, bool signedNumbers = false);
  // The named-value list; the count read.
  std::uint32_t readTrailer(RecordReader& reader);
  // The named-value list with a signed count and numbers; a count of 0 or
  // less adds no entry and is kept as 0.
  std::uint32_t readSignedTrailer(RecordReader& reader);
  // Reads the record into `target` in place under the one handler: any
  // failure but ExIncompatibleVersion becomes ExBadPersistentData. A failed
  // restore keeps what it read before the failure (the part stays valid and
  // is deleted as any other).
  template <class Part>
  void restoreInto(Part& target, const char* record);

  void setPartType(const char* type) { partType_ = IString(type); }
  // Attributes of the base: "ID", "MAJORVERS", "MINORVERS" and the names.
  bool baseULong(const char* name, std::uint32_t& value) const;
  const IString* baseString(const char* name) const;

  std::uint32_t id_ = 0;
  std::uint32_t versionMajor_ = 0;
  std::uint32_t versionMinor_ = 0;
  IString partName_;
  IString partType_;
  IString parentName_;
  static constexpr std::size_t kExpectedEntries = 100;
  std::vector<std::unique_ptr<NamedValueEntry>> entries_;
  IString currentFirstName_;
  IString currentSecondName_;
};

// The shared field groups of the records.
PLAT_TEST_EXPORT void readColorPair(RecordReader& reader, std::uint32_t& defaultFlag, std::int32_t& color);

// One attribute a query answers: its name (null: a row never answered)
// and where its value stands.
template <class Attrs, class T>
struct QueryRow {
  const char* name;
  T Attrs::*member;
};

template <class Attrs, class T, std::size_t N>
const T* findRow(const QueryRow<Attrs, T> (&rows)[N], const Attrs& attrs, const char* name) {
  if (!name) return nullptr;
  for (const auto& row : rows)
    if (row.name && std::string_view(row.name) == name) return &(attrs.*row.member);
  return nullptr;
}

template <class Part>
void PControlBase::restoreInto(Part& target, const char* record) {
  if (!record) throw ExBadPersistentData();
  // Read in place: after a failure the fields read before it keep their
  // new values, and the named values read are added to those there.
  try {
    RecordReader reader(record);
    static_cast<PControlBase&>(target).readFields(reader);
  } catch (const ExIncompatibleVersion&) {
    throw;
  } catch (...) {
    throw ExBadPersistentData();
  }
}

}  // namespace partrun

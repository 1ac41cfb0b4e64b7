#include "runtime/partrun/persistent/pcontrolbase.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/controlkit/definitionstext.h"
#include "runtime/partrun/persistent/lineitems.h"

namespace partrun {

namespace {

constexpr std::size_t kWordLimit = 1024;
constexpr std::size_t kNumberLimit = 12;
constexpr std::size_t kTextSearchLimit = 1024;

[[noreturn]] void bad() { throw PControl::ExBadPersistentData(); }

}  // namespace

RecordReader::RecordReader(const char* record) : record_(record ? record : ""), length_(std::strlen(record_)) {}

void RecordReader::skipBlank() {
  if (pos_ < length_) ++pos_;
}

IString RecordReader::word() {
  if (pos_ > length_) bad();
  std::size_t limit = std::min(length_, pos_ + kWordLimit);
  std::size_t end = pos_;
  while (end < limit && record_[end] != ' ') ++end;
  if (end >= limit) bad();  // no blank within the bound, or the record ended
  IString result(std::string(record_ + pos_, end - pos_));
  pos_ = end + 1;
  return result;
}

std::string_view RecordReader::numberField() {
  if (pos_ >= length_) bad();
  std::size_t limit = std::min(length_, pos_ + kNumberLimit);
  std::size_t end = pos_;
  while (end < limit && record_[end] != ' ') ++end;
  if (end == limit && end < length_) bad();  // no blank within 12 characters
  std::string_view field(record_ + pos_, end - pos_);
  // A field without digits reads as 0; at the record's end, though, an
  // empty field or a lone sign is what is left of a number cut short.
  if (end == length_ && (field.empty() || field == "-" || field == "+")) bad();
  pos_ = end;
  skipBlank();
  return field;
}

std::int32_t signedOfText(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<std::int32_t>(value);
}

std::uint32_t unsignedOfText(const char* text) {
  const char* digits = text;
  while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r')) ++digits;
  const bool negative = *digits == '-';
  if (negative && (digits[1] == '-' || digits[1] == '+')) return 0;  // one sign only
  errno = 0;
  unsigned long long magnitude = std::strtoull(negative ? digits + 1 : digits, nullptr, 10);
  if (errno == ERANGE || magnitude > UINT32_MAX) return UINT32_MAX;
  return negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(magnitude))
                  : static_cast<std::uint32_t>(magnitude);
}

std::int32_t RecordReader::signedNumber() { return signedOfText(std::string(numberField()).c_str()); }

std::uint32_t RecordReader::unsignedNumber() { return unsignedOfText(std::string(numberField()).c_str()); }

std::uint32_t RecordReader::flag() {
  if (pos_ >= length_) bad();
  char digit[2] = {record_[pos_], '\0'};
  pos_ = std::min(length_, pos_ + 2);
  return static_cast<std::uint32_t>(std::strtoul(digit, nullptr, 10));
}

IString RecordReader::text() {
  const auto item = controlkit::readTextItem(std::string_view(record_, length_), pos_, kTextSearchLimit);
  if (!item) bad();
  pos_ = item->end;
  skipBlank();
  return IString(item->text);
}

namespace {

// The head's and an event entry's fields, read from their lists; with
// `signedNumbers` their unsigned numbers are read signed (a value past the
// 32-bit range takes the limit).
struct HeadPiece {
  CONTROLKIT_HEAD_LINE(PARTRUN_RECORD_MEMBER, _)
};

struct EventPiece {
  CONTROLKIT_EVENT_LINE(PARTRUN_RECORD_MEMBER, _)
};

controlkit::LineItem numberKind(controlkit::LineItem kind, bool signedNumbers) {
  return signedNumbers && kind == controlkit::LineItem::U ? controlkit::LineItem::S : kind;
}

#define PARTRUN_EITHER_READ(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  readLineItem(r, numberKind(controlkit::LineItem::rtRead, signedNumbers), 0, rtSince, C.rtMember);

HeadPiece readHead(RecordReader& r, bool signedNumbers) {
  HeadPiece head;
  CONTROLKIT_HEAD_LINE(PARTRUN_EITHER_READ, head)
  return head;
}

EventPiece readEvent(RecordReader& r, bool signedNumbers) {
  if (r.atEnd()) throw PControl::ExBadPersistentData();
  EventPiece entry;
  CONTROLKIT_EVENT_LINE(PARTRUN_EITHER_READ, entry)
  return entry;
}

#undef PARTRUN_EITHER_READ

void addEvent(PControlBase& part, const EventPiece& e) {
  part.addNamedValue(e.firstName.c_str(), e.firstNumber, e.secondName.c_str(), static_cast<std::int32_t>(e.secondNumber));
}

// The common beginning read as blank-separated words: a missing word is
// empty, and a number is converted as the record reader converts it.
#define PARTRUN_WORD_READ(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  takeWord(words.word(++n), C.rtMember);

void takeWord(const IString& word, IString& value) { value = word; }
void takeWord(const IString& word, std::uint32_t& value) { value = unsignedOfText(word.c_str()); }

HeadPiece headOfWords(const IString& words) {
  HeadPiece head;
  std::uint32_t n = 0;
  CONTROLKIT_HEAD_LINE(PARTRUN_WORD_READ, head)
  return head;
}

#undef PARTRUN_WORD_READ

}  // namespace

// The fields of the common beginning: the version word holds the major
// version in its high 16 bits and the minor in its low 16.
void PControlBase::takeHead(const IString& name, const IString& parent, std::uint32_t id, std::uint32_t version) {
  partName_ = name;
  parentName_ = parent;
  id_ = id;
  versionMajor_ = version >> 16;
  versionMinor_ = version & 0xFFFFu;
}

void PControlBase::readHeader(RecordReader& reader, VersionPiece& version, bool signedNumbers) {
  const HeadPiece head = readHead(reader, signedNumbers);
  takeHead(head.partName, head.parentName, head.id, head.version);
  version.versionMajor = versionMajor_;
  version.versionMinor = versionMinor_;
}

std::uint32_t PControlBase::readTrailer(RecordReader& reader) {
  std::uint32_t count = reader.unsignedNumber();
  // Each entry takes at least eight characters; a count beyond what the
  // rest of the record can hold is bad data, never a long loop.
  for (std::uint32_t i = 0; i < count; ++i) addEvent(*this, readEvent(reader, false));
  return count;
}

std::uint32_t PControlBase::readSignedTrailer(RecordReader& reader) {
  std::int32_t count = reader.signedNumber();
  for (std::int32_t i = 0; i < count; ++i) addEvent(*this, readEvent(reader, true));
  return count > 0 ? static_cast<std::uint32_t>(count) : 0u;
}

void PControlBase::readFields(RecordReader& reader) {
  VersionPiece version;
  readHeader(reader, version);
}

void PControlBase::takeBase(PControlBase& other) {
  id_ = other.id_;
  versionMajor_ = other.versionMajor_;
  versionMinor_ = other.versionMinor_;
  partName_ = other.partName_;
  parentName_ = other.parentName_;
  entries_ = std::move(other.entries_);
}

PControlBase::PControlBase(const char* record) : PControlBase() { PControlBase::restore(record); }

// The part's own fields only, word by word: a missing word reads as empty,
// an empty or non-numeric number as 0.
void PControlBase::restore(const char* record) {
  if (!record) throw ExBadPersistentData();
  try {
    const HeadPiece head = headOfWords(IString(record));
    takeHead(head.partName, head.parentName, head.id, head.version);
  } catch (const ExIncompatibleVersion&) {
    throw;
  } catch (...) {
    throw ExBadPersistentData();
  }
}

int PControlBase::readDelimitedTextJoined(const IString& record, std::uint32_t& index, IString& text) {
  const IString first = record.word(index);
  if (first == IString("%&&%")) {
    text = IString();
    ++index;
    return 1;
  }
  if (!first.isLike(IString("%&*"))) return 0;
  std::string collected = first.str();
  std::uint32_t last = index;
  const std::uint32_t words = record.numWords();
  while (!collected.ends_with("&%") && last < words) collected += " " + record.word(++last).str();
  if (!collected.ends_with("&%")) return 0;
  text = IString(collected.size() > 4 ? collected.substr(2, collected.size() - 4) : std::string());
  index = last + 1;
  return 1;
}

int PControlBase::readDelimitedWord(const IString& record, std::uint32_t& index, IString& text) {
  IString joined;
  const int found = readDelimitedTextJoined(record, index, joined);
  if (found == 1) text = joined.word(1);
  return found;
}

int PControlBase::readDelimitedTextExact(const IString& record, std::uint32_t& index, IString& text) {
  const IString first = record.word(index);
  if (!first.isLike(IString("%&*"))) return 0;
  const unsigned start = record.indexOfWord(index) + 2;  // from 1
  // "%&%" opens the text and cannot also end it.
  std::uint32_t end = first == IString("%&%") ? index + 1 : index;
  const std::uint32_t words = record.numWords();
  while (end <= words && !record.word(end).isLike(IString("*&%"))) ++end;
  if (end > words) return 0;
  const unsigned stop = record.indexOfWord(end) + record.lengthOfWord(end) - 2;  // the final "&%"
  text = stop > start ? record.subString(start, stop - start) : IString();
  index = end + 1;
  return 1;
}

NamedValueEntry* PControlBase::namedValueEntry(std::uint32_t position) {
  if (position == 0 || position > entries_.size()) throw ExUnknownIndex();
  return entries_[position - 1].get();
}

void PControlBase::namedValueFields(std::uint32_t position, const char** firstName, std::int32_t* firstNumber,
                                    const char** secondName, std::int32_t* secondNumber) {
  NamedValueEntry* entry = namedValueEntry(position);
  if (!entry) return;
  currentFirstName_ = IString(entry->firstName());
  currentSecondName_ = IString(entry->secondName());
  if (firstName) *firstName = currentFirstName_.c_str();
  // Programs take the first number signed: the same bits.
  if (firstNumber) *firstNumber = static_cast<std::int32_t>(entry->firstNumber());
  if (secondName) *secondName = currentSecondName_.c_str();
  if (secondNumber) *secondNumber = entry->secondNumber();
}

void PControlBase::addNamedValue(const char* firstName, std::uint32_t firstNumber, const char* secondName,
                                 std::int32_t secondNumber) {
  entries_.push_back(std::make_unique<NamedValueEntry>(firstName, firstNumber, secondName, secondNumber));
}

bool PControlBase::baseULong(const char* name, std::uint32_t& value) const {
  if (!name) return false;
  std::string_view n(name);
  if (n == "ID") value = id_;
  else if (n == "MAJORVERS") value = versionMajor_;
  else if (n == "MINORVERS") value = versionMinor_;
  else return false;
  return true;
}

const IString* PControlBase::baseString(const char* name) const {
  if (!name) return nullptr;
  std::string_view n(name);
  if (n == "PARTNAME") return &partName_;
  if (n == "PARTTYPE") return &partType_;
  if (n == "PARENTNAME") return &parentName_;
  return nullptr;
}

// The base answers no attribute by itself: each type answers its own, the
// base's fields among them.
std::uint32_t PControlBase::queryULongAttribute(const char*, std::uint32_t) { throw ExUnknownAttribute(); }

std::int32_t PControlBase::queryLongAttribute(const char*, std::uint32_t) { throw ExUnknownAttribute(); }

const char* PControlBase::queryStringAttribute(const char*, std::uint32_t) { throw ExUnknownAttribute(); }

void readStyles(RecordReader& r, std::uint32_t major, StylePiece& styles) {
  CONTROLKIT_STYLES_LINE(PARTRUN_RECORD_READ, styles)
}

void readColorPair(RecordReader& reader, std::uint32_t& defaultFlag, std::int32_t& color) {
  defaultFlag = reader.flag();
  std::int32_t value = reader.signedNumber();
  if (defaultFlag == 0) color = value;
}

void readFontGroup(RecordReader& r, std::uint32_t major, FontPiece& font) {
  FontPiece read;
  CONTROLKIT_FONT_LINE(PARTRUN_RECORD_READ, read)
  if (read.defaultFont == 0) {
    font = read;
  } else {
    font.defaultFont = read.defaultFont;
    font.fontName = read.fontName;
  }
}

}  // namespace partrun

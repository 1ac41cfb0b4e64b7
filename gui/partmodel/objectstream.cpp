/*
 * Turns typed values into the bytes of one growing memory buffer and back, either as raw memory
 * images or as keyword lines. ByteStream reduces the binary values to transfer_in and
 * transfer_out, MemoryStream implements these over buffer_ and position_, and P2Stream sends the
 * values it overrides through the text transfers instead. Objects nest by recursion: read_object
 * and write_object call the object's own internalize or externalize operation, which may call them
 * again. Neither form records value types or checks keywords, so an object must read its values in
 * the order and with the types it wrote them. The first failure stays pending in the host and
 * stops later reads, so callers ask the host rather than judge by a returned value.
 */
#include "gui/partmodel/objectstream.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

StreamedObject::~StreamedObject() = default;
void StreamedObject::ormelpActivatedBeforeRead(StreamedObject*) {}
void StreamedObject::ormelpActivated() {}

StreamHost::~StreamHost() = default;

namespace CosPersistenceStream {

namespace {

// A binary string's length field: five characters, "%5d".
constexpr long kLengthFieldSize = 5;
// The largest length that five digits can hold. 100000 would print as six characters, of which
// write_string_length stores five, and the reader would take "10000" as the length.
constexpr long kMaxBinaryString = 99999;
// The text form holds at most this many values in one array line.
constexpr long kMaxTextArray = 10;


// The leading whole number of a text value as the C library's atol reads it
// (blanks, a sign, digits; 0 when there are none), kept to its low 32 bits.
std::uint32_t leadingNumber(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Unsigned arithmetic wraps modulo 2^64, which leaves the low 32 bits right however many digits
  // follow. "4294967295" and "-1" therefore both give 0xFFFFFFFF, which is what lets a signed
  // decimal restore an unsigned value.
  std::uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
  const auto low = static_cast<std::uint32_t>(value);
  return negative ? static_cast<std::uint32_t>(0u - low) : low;
}

// A string of the text form: carriage return and line feed (and the escape
// character itself) behind MemoryStream::kLineEscape, everything else as it is.
std::string escapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The escape character has to be escaped too, or a text that holds it before an "r" would come
    // back with a carriage return. "a", CR, LF becomes "a", 0x10, "r", 0x10, "n".
    if (c == '\r' || c == '\n' || c == MemoryStream::kLineEscape) {
      out += MemoryStream::kLineEscape;
      out += c == '\r' ? 'r' : c == '\n' ? 'n' : MemoryStream::kLineEscape;
    } else {
      out += c;
    }
  }
  return out;
}

// Reverses an escape of `escape` before "r", "n" or itself; the escape
// character before any other character (or at the end) stands for itself.
std::string unescapeText(const std::string& text, char escape) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The bound on i + 1 keeps an escape character at the very end of the text as an ordinary
    // character.
    if (c == escape && i + 1 < text.size()) {
      const char n = text[i + 1];
      if (n == 'r' || n == 'n' || n == escape) {
        out += n == 'r' ? '\r' : n == 'n' ? '\n' : escape;
        // Steps over the second character of the pair, so that a doubled escape character gives
        // one and its second half does not start a new pair.
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

Stream::~Stream() = default;

void Stream::raiseException(long reason) {
  // The first reason wins: what fails later as a consequence does not replace the record of the
  // cause.
  if (!host_.exceptionPending()) host_.setException(kStreamFault, reason, nullptr);
}

std::int16_t Stream::read_short() { return 1; }
void Stream::write_short(std::int16_t) {}
std::int32_t Stream::read_long() { return 1; }
void Stream::write_long(std::int32_t) {}
std::uint16_t Stream::read_unsigned_short() { return 1; }
void Stream::write_unsigned_short(std::uint16_t) {}
std::uint32_t Stream::read_unsigned_long() { return 1; }
void Stream::write_unsigned_long(std::uint32_t) {}
float Stream::read_float() { return 1.1F; }
void Stream::write_float(float) {}
double Stream::read_double() { return 1.0; }
void Stream::write_double(double) {}
bool Stream::read_boolean() { return true; }
void Stream::write_boolean(bool) {}
char Stream::read_char() { return 'c'; }
void Stream::write_char(char) {}
StreamedObject* Stream::read_object(StreamedObject*) { return nullptr; }
void Stream::write_object(StreamedObject*) {}
std::string Stream::read_string() { return "s"; }
void Stream::write_string(const std::string&) {}
void Stream::setKeywordTable(const char* const*) {}
std::uint32_t Stream::read_unsigned_long_hex() { return 1; }
void Stream::write_unsigned_long_hex(std::uint32_t) {}
void Stream::read_unsigned_long_array(std::uint32_t*, long) {}
void Stream::write_unsigned_long_array(const std::uint32_t*, long) {}
void Stream::initASCII() {}

// ---- binary encoding

template <typename T>
static T readRaw(ByteStream& s) {
  // Starts from zero because a failed transfer_out copies nothing; the caller then gets 0 instead
  // of an indeterminate value.
  T v{};
  s.transfer_out(&v, sizeof v);
  return v;
}

std::int16_t ByteStream::read_short() { return readRaw<std::int16_t>(*this); }
void ByteStream::write_short(std::int16_t v) { transfer_in(&v, sizeof v); }
std::int32_t ByteStream::read_long() { return readRaw<std::int32_t>(*this); }
void ByteStream::write_long(std::int32_t v) { transfer_in(&v, sizeof v); }
std::uint16_t ByteStream::read_unsigned_short() { return readRaw<std::uint16_t>(*this); }
void ByteStream::write_unsigned_short(std::uint16_t v) { transfer_in(&v, sizeof v); }
std::uint32_t ByteStream::read_unsigned_long() { return readRaw<std::uint32_t>(*this); }
void ByteStream::write_unsigned_long(std::uint32_t v) { transfer_in(&v, sizeof v); }
// Hexadecimal matters to the text form alone; here the value is the same four bytes as
// write_unsigned_long stores.
std::uint32_t ByteStream::read_unsigned_long_hex() { return readRaw<std::uint32_t>(*this); }
void ByteStream::write_unsigned_long_hex(std::uint32_t v) { transfer_in(&v, sizeof v); }
float ByteStream::read_float() { return readRaw<float>(*this); }
void ByteStream::write_float(float v) { transfer_in(&v, sizeof v); }
double ByteStream::read_double() { return readRaw<double>(*this); }
void ByteStream::write_double(double v) { transfer_in(&v, sizeof v); }
// Read as a byte and compared, since a stored byte other than 0 or 1 is no valid bool in memory.
// Any nonzero byte counts as true.
bool ByteStream::read_boolean() { return readRaw<std::uint8_t>(*this) != 0; }
void ByteStream::write_boolean(bool v) {
  const std::uint8_t b = v ? 1 : 0;
  transfer_in(&b, 1);
}
char ByteStream::read_char() { return readRaw<char>(*this); }
void ByteStream::write_char(char v) { transfer_in(&v, 1); }

// Returns 0 both for an empty string and after a failure, so the caller must ask failed() to tell
// them apart. "   12" gives 12, while "1 2  " is refused because a blank may not follow a digit.
long ByteStream::read_string_length() {
  if (failed()) return 0;
  char field[kLengthFieldSize + 1] = {};
  if (!transfer_out(field, kLengthFieldSize)) return 0;
  // Right-aligned decimal digits behind blanks; anything else is no length.
  long i = 0;
  while (i < kLengthFieldSize && field[i] == ' ') ++i;
  // Five blanks hold no digit and would otherwise pass the loop below as length 0.
  if (i == kLengthFieldSize) {
    raiseException(streamreason::kBadStringLength);
    return 0;
  }
  long n = 0;
  for (; i < kLengthFieldSize; ++i) {
    if (field[i] < '0' || field[i] > '9') {
      raiseException(streamreason::kBadStringLength);
      return 0;
    }
    n = n * 10 + (field[i] - '0');
  }
  return n;
}

void ByteStream::write_string_length(long n) {
  char field[16];
  // The width pads short numbers to exactly five characters, 12 becoming "   12". The length must
  // lie within 0 to kMaxBinaryString, which write_string checks for its own calls.
  std::snprintf(field, sizeof field, "%5ld", n);
  transfer_in(field, kLengthFieldSize);
}

std::string ByteStream::read_string() {
  const long n = read_string_length();
  if (failed()) return {};
  // Five digits limit this allocation to 99999 bytes, even before transfer_out has compared the
  // length with what the buffer holds.
  std::string v(static_cast<std::size_t>(n), '\0');
  if (n > 0 && !transfer_out(v.data(), n)) return {};
  return v;
}

void ByteStream::write_string(const std::string& v) {
  const auto n = static_cast<long>(v.size());
  // Refused before the length field goes out, so the buffer keeps no part of the string.
  if (n > kMaxBinaryString) {
    raiseException(streamreason::kBadStringLength);
    return;
  }
  write_string_length(n);
  if (n > 0) transfer_in(v.data(), n);
}

void ByteStream::read_unsigned_long_array(std::uint32_t* values, long count) {
  // The count is not stored, so reader and writer must agree on it. On a failure the element being
  // read becomes 0 and those after it keep their old values.
  for (long i = 0; i < count && !failed(); ++i) values[i] = read_unsigned_long();
}

void ByteStream::write_unsigned_long_array(const std::uint32_t* values, long count) {
  for (long i = 0; i < count; ++i) write_unsigned_long(values[i]);
}

// ---- memory buffer

MemoryStream::~MemoryStream() = default;

std::unique_ptr<char[]> MemoryStream::get_buffer() const {
  if (buffer_.empty()) return nullptr;
  // Copies the allocated size, so the zero bytes that check_size added beyond the written part
  // come along.
  auto copy = std::make_unique<char[]>(buffer_.size() + 1);
  std::memcpy(copy.get(), buffer_.data(), buffer_.size());
  copy[buffer_.size()] = '\0';
  return copy;
}

void MemoryStream::set_buffer(const char* data, long n) {
  // A negative length counts as 0. Keyword table, indentation and escape form stay as they were
  // set.
  buffer_.assign(data, static_cast<std::size_t>(std::max(n, 0L)));
  position_ = 0;
}

void MemoryStream::check_size(long n) {
  const auto need = static_cast<std::size_t>(n);
  // position_ never passes the buffer's size, so the subtraction cannot wrap. Growing by at least
  // growth_ avoids a reallocation for each small value: four bytes into an empty buffer allocate
  // 102400, whereas 200000 bytes allocate 200000.
  if (buffer_.size() - position_ < need) buffer_.resize(buffer_.size() + std::max(growth_, need), '\0');
}

// Kept at 0 or above because transfer_in_ASCII converts it to an unsigned count of blanks.
void MemoryStream::changeIndentation(long delta) { indentation_ = std::max(0L, indentation_ + delta); }

// Overwrites in place from position_ on, so writing after set_buffer replaces the loaded bytes
// from their start. Unlike the reads, it does not look at a pending failure.
void MemoryStream::transfer_in(const void* data, long n) {
  if (n <= 0) return;
  check_size(n);
  std::memcpy(buffer_.data() + position_, data, static_cast<std::size_t>(n));
  position_ += static_cast<std::size_t>(n);
}

bool MemoryStream::transfer_out(void* data, long n) {
  if (failed()) return false;
  // The sign is tested before the cast, which would turn a negative length into a huge one.
  // Comparing with the bytes left, rather than adding n to position_, rules out an overflow.
  if (n < 0 || static_cast<std::size_t>(n) > buffer_.size() - position_) {
    raiseException(streamreason::kBinaryBeyondEnd);
    return false;
  }
  std::memcpy(data, buffer_.data() + position_, static_cast<std::size_t>(n));
  position_ += static_cast<std::size_t>(n);
  return true;
}

void MemoryStream::setKeywordTable(const char* const* table) {
  keywordTable_ = table;
  // Starting over at index 0 gives the next value the first keyword, even when the same table is
  // set again.
  keywordIndex_ = 0;
}

// The flag is only consulted by the assertion in transfer_in_ASCII; it does not change how values
// are written or read.
void MemoryStream::initASCII() { ascii_ = true; }

void MemoryStream::appendText(const std::string& text) { transfer_in(text.data(), static_cast<long>(text.size())); }

// Builds the value's text first and appends indentation, keyword, text and line feed only
// afterwards, so a refused value leaves the buffer and the keyword index untouched. `value` must
// point to exactly the C++ type that `type` stands for, and `count` matters for arrays alone.
void MemoryStream::transfer_in_ASCII(const void* value, AsciiValueType type, long count) {
  assert(ascii_ && "a text stream needs initASCII before its first text value");
  std::string text;
  char number[32];
  switch (type) {
    case AsciiValueType::Short:
      std::snprintf(number, sizeof number, "%d", static_cast<int>(*static_cast<const std::int16_t*>(value)));
      text = number;
      break;
    case AsciiValueType::Long:
      std::snprintf(number, sizeof number, "%d", static_cast<int>(*static_cast<const std::int32_t*>(value)));
      text = number;
      break;
    case AsciiValueType::UnsignedShort:
      std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(*static_cast<const std::uint16_t*>(value)));
      text = number;
      break;
    case AsciiValueType::UnsignedLong:
      std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(*static_cast<const std::uint32_t*>(value)));
      text = number;
      break;
    // No line is written and no keyword is used up; the reader likewise leaves its position alone
    // for these two types.
    case AsciiValueType::Float:
    case AsciiValueType::Double:
      return;  // no text form
    case AsciiValueType::Boolean:
      text = *static_cast<const bool*>(value) ? "1" : "0";
      break;
    case AsciiValueType::Char:
      text = escapeText(std::string(1, *static_cast<const char*>(value)));
      break;
    case AsciiValueType::String:
      text = escapeText(*static_cast<const std::string*>(value));
      break;
    case AsciiValueType::UnsignedLongArray: {
      // A count of 10 is refused already, so nine values are the longest array a line takes.
      if (count >= kMaxTextArray) {
        raiseException(streamreason::kArrayTooLongForText);
        return;
      }
      const auto* values = static_cast<const std::uint32_t*>(value);
      for (long i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(values[i]));
        text += number;
      }
      break;
    }
  }
  // The blanks serve the layout only: the reader skips everything up to the "=".
  appendText(std::string(static_cast<std::size_t>(indentation_), ' '));
  // A value with no keyword left in the table still gets its "=", so the
  // reader finds where the value starts.
  const char* keyword = "=";
  // The index stops at the table's closing null, so surplus values go on getting the bare "=" and
  // never read past the table.
  if (keywordTable_ != nullptr && keywordTable_[keywordIndex_] != nullptr) keyword = keywordTable_[keywordIndex_++];
  appendText(keyword);
  appendText(text);
  appendText("\n");
}

// Takes the next line's value: everything between the first "=" from position_ on and the line
// end. The keyword is not compared, so order alone decides which value is read. From "  NAME=a=b"
// the text is "a=b", as only the first "=" separates.
bool MemoryStream::transfer_out_ASCII(void* value, AsciiValueType type, long count) {
  if (failed()) return false;
  const std::size_t size = buffer_.size();
  const std::size_t equals = position_ < size ? buffer_.find('=', position_) : std::string::npos;
  const std::size_t start = equals == std::string::npos ? size : equals + 1;
  const std::size_t end = start < size ? buffer_.find_first_of("\r\n", start) : std::string::npos;
  // A last line without a line end counts as running past the buffer, even if its value looks
  // complete.
  if (equals == std::string::npos || end == std::string::npos) {
    raiseException(streamreason::kTextBeyondEnd);
    return false;
  }
  const std::string raw = buffer_.substr(start, end - start);
  // Lines end in CR LF; a lone LF (a file written without the text-mode
  // translation) is taken as well.
  std::size_t next = end;
  if (buffer_[next] == '\r') ++next;
  // The bound is needed here because a CR may be the buffer's last byte, which puts next at its
  // end.
  if (next < size && buffer_[next] == '\n') ++next;
  // The two forms cannot be told apart from the text itself, so the owner of the stream must have
  // called readBackslashEscapes before the first string or char is read.
  const char escape = backslashEscapes_ ? kBackslash : kLineEscape;

  switch (type) {
    // Narrowing keeps the low 16 bits: "40000" is read as -25536.
    case AsciiValueType::Short:
      *static_cast<std::int16_t*>(value) = static_cast<std::int16_t>(leadingNumber(raw));
      break;
    case AsciiValueType::Long:
      *static_cast<std::int32_t*>(value) = static_cast<std::int32_t>(leadingNumber(raw));
      break;
    case AsciiValueType::UnsignedShort:
      *static_cast<std::uint16_t*>(value) = static_cast<std::uint16_t>(leadingNumber(raw));
      break;
    case AsciiValueType::UnsignedLong:
      *static_cast<std::uint32_t*>(value) = leadingNumber(raw);
      break;
    // Returns before position_ moves and leaves the target as it was, matching the writer, which
    // puts out no line for these types.
    case AsciiValueType::Float:
    case AsciiValueType::Double:
      return true;
    // Only the low eight bits count: "-1" is true, and "256" is false.
    case AsciiValueType::Boolean:
      *static_cast<bool*>(value) = static_cast<std::uint8_t>(leadingNumber(raw)) != 0;
      break;
    // Decoded before the first character is taken, since an escaped line feed occupies two
    // characters. An empty value gives a zero byte.
    case AsciiValueType::Char: {
      const std::string text = unescapeText(raw, escape);
      *static_cast<char*>(value) = text.empty() ? '\0' : text[0];
      break;
    }
    case AsciiValueType::String:
      *static_cast<std::string*>(value) = unescapeText(raw, escape);
      break;
    // Splits the line at blanks, so "7 12" fills two elements. Fewer values than `count` are
    // accepted, and the remaining elements keep what they held.
    case AsciiValueType::UnsignedLongArray: {
      auto* values = static_cast<std::uint32_t*>(value);
      long index = 0;
      std::size_t p = 0;
      while (true) {
        p = raw.find_first_not_of(' ', p);
        if (p == std::string::npos) break;
        // For the last value find gives npos, which min turns into the end of the line.
        const std::size_t q = std::min(raw.find(' ', p), raw.size());
        // Checked before the store, so nothing is written past the caller's array; the first
        // `count` values have been stored by then.
        if (index >= count) {
          raiseException(streamreason::kArrayTooMany);
          return false;
        }
        values[index++] = leadingNumber(raw.substr(p, q - p));
        p = q;
      }
      // Nothing but blanks after the "=" is a failure, not an array of no values. Writing with a
      // count of 0 gives such a line.
      if (index == 0) {
        raiseException(streamreason::kArrayEmpty);
        return false;
      }
      break;
    }
  }
  // Moves only after a successful conversion; after an array failure the position is still at the
  // start of that value's line.
  position_ = next;
  return true;
}

}  // namespace CosPersistenceStream

// ---- objects

namespace {

// Objects nested deeper than this are refused: a crafted file must not run
// the reader out of stack.
constexpr int kMaxObjectDepth = 256;

const char* const kObjectKeywords[] = {"BEGIN_OBJECT=", "END_OBJECT=", nullptr};
// A table of its own for the closing line, because by then the object's values have used up or
// replaced the table that held the opening keyword.
const char* const kEndObjectKeyword[] = {"END_OBJECT=", nullptr};
constexpr const char* kNullObject = "NULL";

// Counts the nesting of the objects being read.
class DepthGuard {
public:
  // Counting in the constructor and destructor restores the depth on each of the reader's early
  // returns.
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  // The outermost object has depth 1, so 256 nested objects are read and the 257th is refused.
  bool tooDeep() const { return depth_ > kMaxObjectDepth; }

private:
  int& depth_;
};

}  // namespace

StreamedObject* P1Stream::read_object(StreamedObject* parent) {
  if (failed()) return nullptr;
  // Any character but "s" is taken as a null reference, without a failure. A failed read gives a
  // zero byte and ends here as well.
  if (read_char() != 's') return nullptr;
  const std::string name = read_string();
  if (failed()) return nullptr;
  const DepthGuard depth(depth_);
  if (depth.tooDeep()) {
    raiseException(streamreason::kTooDeep);
    return nullptr;
  }
  StreamedObject* object = host().createObject(name, kBinaryObjectFault);
  if (object == nullptr) return nullptr;
  // The hook must run first, so that the object knows its parent while it reads its values, which
  // may include nested objects.
  object->ormelpActivatedBeforeRead(parent);
  object->internalize_from_stream(*this);
  // The object is returned even if its values failed to read, perhaps half filled; the caller
  // still owns it and has to check the host.
  return object;
}

void P1Stream::write_object(StreamedObject* object) {
  if (object == nullptr) {
    write_char('n');
    return;
  }
  write_char('s');
  // The class name must come before the values: the reader needs it to create the object that then
  // reads them.
  write_string(object->streamClassName());
  object->externalize_to_stream(*this);
}

// ---- text objects

StreamedObject* P2Stream::read_object(StreamedObject* parent) {
  if (failed()) return nullptr;
  const std::string name = read_string();
  if (failed()) return nullptr;
  StreamedObject* object = nullptr;
  // The null marker stands where a class name would, so "NULL" cannot serve as the name of a
  // stored class.
  if (name != kNullObject) {
    const DepthGuard depth(depth_);
    if (depth.tooDeep()) {
      raiseException(streamreason::kTooDeep);
      return nullptr;
    }
    object = host().createObject(name, kTextObjectFault);
    if (object == nullptr) return nullptr;
    object->ormelpActivatedBeforeRead(parent);
    object->internalize_from_stream(*this);
    object->ormelpActivated();
  }
  // Consumed for a null reference too, or the next value would be read from the closing line. Its
  // name is not compared with the opening one.
  if (!failed()) read_string();  // the closing "END_OBJECT=" line
  return object;
}

// From indentation 0 the opening and closing lines get two blanks and the values four; an object
// nested among those values opens at six. On return the keyword table is used up, so an object
// that writes further values after a nested one must set its own table again to give them
// keywords.
void P2Stream::write_object(StreamedObject* object) {
  changeIndentation(+2);
  setKeywordTable(kObjectKeywords);
  if (object == nullptr) {
    write_string(kNullObject);
    setKeywordTable(kEndObjectKeyword);
    // A null reference has a closing line as well, because the reader takes one after each object
    // or null.
    write_string(kNullObject);
  } else {
    const std::string name = object->streamClassName();
    write_string(name);
    // Raised only around the object's own values, and lowered again before the closing line so
    // that it aligns with the opening one.
    changeIndentation(+2);
    object->externalize_to_stream(*this);
    changeIndentation(-2);
    setKeywordTable(kEndObjectKeyword);
    write_string(name);
  }
  changeIndentation(-2);
}

template <typename T>
static T readText(P2Stream& s, CosPersistenceStream::AsciiValueType type) {
  // Value-initialised so that a failed transfer, which leaves the target alone, gives 0, false or
  // an empty string.
  T v{};
  s.transfer_out_ASCII(&v, type, 0);
  return v;
}

using CosPersistenceStream::AsciiValueType;

std::int16_t P2Stream::read_short() { return readText<std::int16_t>(*this, AsciiValueType::Short); }
void P2Stream::write_short(std::int16_t v) { transfer_in_ASCII(&v, AsciiValueType::Short, 0); }
std::int32_t P2Stream::read_long() { return readText<std::int32_t>(*this, AsciiValueType::Long); }
void P2Stream::write_long(std::int32_t v) { transfer_in_ASCII(&v, AsciiValueType::Long, 0); }
std::uint16_t P2Stream::read_unsigned_short() {
  return readText<std::uint16_t>(*this, AsciiValueType::UnsignedShort);
}
void P2Stream::write_unsigned_short(std::uint16_t v) { transfer_in_ASCII(&v, AsciiValueType::UnsignedShort, 0); }
std::uint32_t P2Stream::read_unsigned_long() { return readText<std::uint32_t>(*this, AsciiValueType::UnsignedLong); }
// Written as a signed decimal: values of 2^31 and more appear negative, and
// read back to the same 32 bits.
void P2Stream::write_unsigned_long(std::uint32_t v) {
  const auto s = static_cast<std::int32_t>(v);
  transfer_in_ASCII(&s, AsciiValueType::Long, 0);
}
std::uint32_t P2Stream::read_unsigned_long_hex() {
  const std::string text = read_string();
  // Text that does not begin with a hexadecimal number gives 0 without reporting a failure.
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}
void P2Stream::write_unsigned_long_hex(std::uint32_t v) {
  char text[16];
  // Padded to eight digits: 255 is written as "000000ff". It goes out through write_string and so
  // takes one line and one keyword like any other value.
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
  write_string(text);
}
bool P2Stream::read_boolean() { return readText<bool>(*this, AsciiValueType::Boolean); }
void P2Stream::write_boolean(bool v) { transfer_in_ASCII(&v, AsciiValueType::Boolean, 0); }
char P2Stream::read_char() { return readText<char>(*this, AsciiValueType::Char); }
void P2Stream::write_char(char v) { transfer_in_ASCII(&v, AsciiValueType::Char, 0); }
std::string P2Stream::read_string() { return readText<std::string>(*this, AsciiValueType::String); }
void P2Stream::write_string(const std::string& v) { transfer_in_ASCII(&v, AsciiValueType::String, 0); }
void P2Stream::read_unsigned_long_array(std::uint32_t* values, long count) {
  // Here `count` is the capacity of `values`, not the number expected; a caller is not told how
  // many were read.
  transfer_out_ASCII(values, AsciiValueType::UnsignedLongArray, count);
}
void P2Stream::write_unsigned_long_array(const std::uint32_t* values, long count) {
  transfer_in_ASCII(values, AsciiValueType::UnsignedLongArray, count);
}

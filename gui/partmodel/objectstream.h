// Object streams: the in-memory buffers through which every stored object of
// a design document writes and reads itself, in the binary encoding
// (P1Stream) or the keyword text encoding (P2Stream), and the host through
// which a stream reports its failures and re-creates the objects it reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace CosPersistenceStream {
class Stream;
}

// Stream reasons, reported with the first value kStreamFault.
namespace streamreason {
constexpr long kTextBeyondEnd = 1;      // a text value read beyond the end of the buffer
constexpr long kArrayTooMany = 2;       // more array values than the caller's count
constexpr long kArrayEmpty = 3;         // an empty array value
constexpr long kBinaryBeyondEnd = 4;    // a binary value or string runs past the buffer's end
constexpr long kBadStringLength = 5;    // a binary length field that is no length, or a string too long for it
constexpr long kTooDeep = 6;            // objects nested deeper than a reader follows
constexpr long kArrayTooLongForText = 10;  // an array of 10 or more values in the text form
constexpr long kNotAWindow = 12;       // a document's main window that does not come back as a window
}  // namespace streamreason

// First values of the failure records the streams leave.
constexpr unsigned long kStreamFault = 46000;
constexpr unsigned long kBinaryObjectFault = 40000;  // class lookup or creation, binary form
constexpr unsigned long kTextObjectFault = 44000;    // class lookup or creation, text form

// What a stored object does with a stream: the persistent object's two
// operations and the two hooks the reading stream calls around them.
class PLAT_EXPORT StreamedObject {
public:
  virtual ~StreamedObject();
  // The class name written before the object and looked up when reading it.
  virtual std::string streamClassName() const = 0;
  virtual void externalize_to_stream(CosPersistenceStream::Stream& stream) = 0;
  virtual void internalize_from_stream(CosPersistenceStream::Stream& stream) = 0;
  // Called on a new object before it reads its data, with the object that reads it.
  virtual void ormelpActivatedBeforeRead(StreamedObject* parent);
  // Called after an object was read from the text form.
  virtual void ormelpActivated();
};

// The object model as a stream sees it: the pending user exception of the
// environment, and class lookup with instance creation by class name.
class PLAT_EXPORT StreamHost {
public:
  virtual ~StreamHost();
  virtual bool exceptionPending() const = 0;
  // Records {first, reason, object} unless an exception is pending already.
  virtual void setException(unsigned long first, long reason, StreamedObject* object) = 0;
  // A new instance of the named class, or null after reporting the failure
  // with `first` as the record's first value.
  virtual StreamedObject* createObject(const std::string& className, unsigned long first) = 0;
  // Frees an object createObject gave.
  virtual void destroyObject(StreamedObject* object) = 0;
};

namespace CosPersistenceStream {

// The stream interface every stored object writes and reads through. Reads
// of a failed stream leave the target unchanged and return a neutral value;
// the failure is left with the host.
class PLAT_EXPORT Stream {
public:
  explicit Stream(StreamHost& host) : host_(host) {}
  virtual ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  StreamHost& host() const { return host_; }

  // The interface's own bodies do nothing: reads of whole numbers and
  // booleans give 1, read_double 1.0, read_float 1.1, read_char 'c',
  // read_string "s" and read_object no object.
  virtual std::int16_t read_short();
  virtual void write_short(std::int16_t v);
  virtual std::int32_t read_long();
  virtual void write_long(std::int32_t v);
  virtual std::uint16_t read_unsigned_short();
  virtual void write_unsigned_short(std::uint16_t v);
  virtual std::uint32_t read_unsigned_long();
  virtual void write_unsigned_long(std::uint32_t v);
  virtual float read_float();
  virtual void write_float(float v);
  virtual double read_double();
  virtual void write_double(double v);
  virtual bool read_boolean();
  virtual void write_boolean(bool v);
  virtual char read_char();
  virtual void write_char(char v);
  // The next object, re-created through the host and filled; null for a
  // null reference or after a failure. The caller owns it.
  virtual StreamedObject* read_object(StreamedObject* parent);
  virtual void write_object(StreamedObject* object);
  virtual std::string read_string();
  virtual void write_string(const std::string& v);
  // The keywords of the following text values, one per value, each ending
  // in "=" (null-terminated array of texts that outlive their use).
  virtual void setKeywordTable(const char* const* table);
  virtual std::uint32_t read_unsigned_long_hex();
  virtual void write_unsigned_long_hex(std::uint32_t v);
  // Reports a stream reason (first value kStreamFault) unless an exception
  // is pending.
  virtual void raiseException(long reason);
  virtual void read_unsigned_long_array(std::uint32_t* values, long count);
  virtual void write_unsigned_long_array(const std::uint32_t* values, long count);
  virtual void initASCII();

protected:
  bool failed() const { return host_.exceptionPending(); }

private:
  StreamHost& host_;
};

// Value kinds of the text transfers.
enum class AsciiValueType : long {
  Short = 1,
  Long = 2,
  UnsignedShort = 3,
  UnsignedLong = 4,
  Float = 5,
  Double = 6,
  Boolean = 7,
  Char = 8,
  String = 9,
  UnsignedLongArray = 10,
};

// The binary encoding of every primitive value over two raw transfers, in
// little-endian order; strings are a "%5d" length field and the characters.
class PLAT_EXPORT ByteStream : public Stream {
public:
  using Stream::Stream;

  // Raw bytes into the stream at the position (writing) and out of it
  // (reading). A read past the end reports kBinaryBeyondEnd and copies nothing.
  virtual void transfer_in(const void* data, long n) = 0;
  virtual bool transfer_out(void* data, long n) = 0;
  virtual long read_string_length();
  virtual void write_string_length(long n);
  virtual void transfer_in_ASCII(const void* value, AsciiValueType type, long count) = 0;
  virtual bool transfer_out_ASCII(void* value, AsciiValueType type, long count) = 0;

  std::int16_t read_short() override;
  void write_short(std::int16_t v) override;
  std::int32_t read_long() override;
  void write_long(std::int32_t v) override;
  std::uint16_t read_unsigned_short() override;
  void write_unsigned_short(std::uint16_t v) override;
  std::uint32_t read_unsigned_long() override;
  void write_unsigned_long(std::uint32_t v) override;
  float read_float() override;
  void write_float(float v) override;
  double read_double() override;
  void write_double(double v) override;
  bool read_boolean() override;
  void write_boolean(bool v) override;
  char read_char() override;
  void write_char(char v) override;
  std::string read_string() override;
  void write_string(const std::string& v) override;
  std::uint32_t read_unsigned_long_hex() override;
  void write_unsigned_long_hex(std::uint32_t v) override;
  void read_unsigned_long_array(std::uint32_t* values, long count) override;
  void write_unsigned_long_array(const std::uint32_t* values, long count) override;
};

// A growing memory buffer with the keyword table, the indentation and the
// text transfers.
class PLAT_EXPORT MemoryStream : public ByteStream {
public:
  using ByteStream::ByteStream;
  ~MemoryStream() override;

  // The allocated size of the buffer.
  long get_length() const { return static_cast<long>(buffer_.size()); }
  // A new copy of the whole allocated buffer with a zero byte after it, or
  // null while nothing is allocated; get_position bytes of it are written.
  std::unique_ptr<char[]> get_buffer() const;
  // The bytes written so far (the content a design file stores).
  std::string content() const { return buffer_.substr(0, position_); }
  // Replaces the buffer by a copy of the bytes and reads from their start.
  void set_buffer(const char* data, long n);
  void check_size(long n);
  long get_position() const { return static_cast<long>(position_); }
  // What a reading stream has still to read.
  std::string_view unreadBytes() const {
    return std::string_view(buffer_).substr(std::min(position_, buffer_.size()));
  }
  void changeIndentation(long delta);

  void transfer_in(const void* data, long n) override;
  bool transfer_out(void* data, long n) override;
  void transfer_in_ASCII(const void* value, AsciiValueType type, long count) override;
  bool transfer_out_ASCII(void* value, AsciiValueType type, long count) override;
  void setKeywordTable(const char* const* table) override;
  void initASCII() override;

  // Strings and chars of the text form are written as they are; only a
  // carriage return and a line feed, which would end the value, are written
  // as kLineEscape and "r" or "n" (and kLineEscape itself doubled). Plain
  // texts never hold that control character, and a backslash is always
  // itself.
  static constexpr char kLineEscape = '\x10';
  // Files written before strings were kept as they are escape with a
  // backslash: "\r", "\n" and "\\" stand for a carriage return, a line
  // feed and one backslash. A reading stream set to that form decodes them.
  static constexpr char kBackslash = '\\';
  void readBackslashEscapes(bool on) { backslashEscapes_ = on; }

private:
  void appendText(const std::string& text);
  std::string buffer_;
  std::size_t position_ = 0;
  std::size_t growth_ = 102400;
  const char* const* keywordTable_ = nullptr;
  long keywordIndex_ = 0;
  long indentation_ = 0;
  bool ascii_ = false;
  bool backslashEscapes_ = false;
};

}  // namespace CosPersistenceStream

// The binary object encoding: "n" for a null reference, else "s", the class
// name as a string and the object's own values.
class PLAT_EXPORT P1Stream : public CosPersistenceStream::MemoryStream {
public:
  using MemoryStream::MemoryStream;
  StreamedObject* read_object(StreamedObject* parent) override;
  void write_object(StreamedObject* object) override;

protected:
  int depth_ = 0;  // objects being read, outermost first
};

// The keyword text encoding: one value a line, "BEGIN_OBJECT=" and
// "END_OBJECT=" around each object, nested objects indented two blanks.
class PLAT_EXPORT P2Stream : public P1Stream {
public:
  using P1Stream::P1Stream;
  StreamedObject* read_object(StreamedObject* parent) override;
  void write_object(StreamedObject* object) override;
  std::int16_t read_short() override;
  void write_short(std::int16_t v) override;
  std::int32_t read_long() override;
  void write_long(std::int32_t v) override;
  std::uint16_t read_unsigned_short() override;
  void write_unsigned_short(std::uint16_t v) override;
  std::uint32_t read_unsigned_long() override;
  void write_unsigned_long(std::uint32_t v) override;
  std::uint32_t read_unsigned_long_hex() override;
  void write_unsigned_long_hex(std::uint32_t v) override;
  bool read_boolean() override;
  void write_boolean(bool v) override;
  char read_char() override;
  void write_char(char v) override;
  std::string read_string() override;
  void write_string(const std::string& v) override;
  void read_unsigned_long_array(std::uint32_t* values, long count) override;
  void write_unsigned_long_array(const std::uint32_t* values, long count) override;
};

// Items of the DDM data stream: every request the library sends and every
// reply it receives is a tree of items that compose themselves into bytes and
// decompose themselves from them. Numbers on the wire are big-endian; an
// object starts with its length (LL, header included) and its code point.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/win/exports.h"

using U1 = std::uint8_t;
using U2 = std::uint16_t;
using U4 = std::uint32_t;

// Received bytes. Offsets are counted from `data`; every read is checked
// against `size`, and one that would pass it throws HvncCommException with
// the error id kMalformedReplyId, so no decomposer reads past what arrived.
class DsInput {
public:
  DsInput(const unsigned char* data, U4 size) : data_(data), size_(size) {}
  explicit DsInput(const std::string& bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(static_cast<U4>(bytes.size())) {}

  const unsigned char* data() const { return data_; }
  U4 size() const { return size_; }
  // The `count` bytes at `offset`; throws when they are not all there.
  const unsigned char* at(U4 offset, U4 count, const char* what) const;
  // The same bytes, ending at `end` (the end of one object); throws when the
  // object would run past the data.
  DsInput endingAt(U4 end, const char* what) const;

private:
  const unsigned char* data_;
  U4 size_;
};

// Error id of a reply that is not well formed (HvncCommException).
constexpr unsigned long kMalformedReplyId = 320;
// Logs that a reply is malformed and why; answers the logged text.
std::string reportMalformed(const std::string& reason);
// Throws HvncCommException for a malformed reply after logging the reason.
[[noreturn]] void throwMalformed(const std::string& reason);

// Big-endian numbers of 1 to 4 bytes, advancing the offset.
void writeNumber(unsigned char* buffer, U4& offset, U4 value, U4 width);
U4 readNumber(const DsInput& in, U4& offset, U4 width);
// A big-endian number of `width` bytes as a string of those bytes.
inline std::string bigEndian(U4 value, U4 width) {
  std::string out(width, '\0');
  U4 offset = 0;
  writeNumber(reinterpret_cast<unsigned char*>(out.data()), offset, value, width);
  return out;
}
// The bytes of a string, for the routines that take unsigned characters.
inline const unsigned char* asBytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
PLAT_TEST_EXPORT U2 getU2(const unsigned char* bytes);
U4 getU4(const unsigned char* bytes);

// The base of every item. The defaults of compose, decompose, getLength and
// clone report an internal error to the error log and do nothing.
class PLAT_TEST_EXPORT DsItem {
public:
  DsItem() = default;
  DsItem(const DsItem&) = default;
  DsItem& operator=(const DsItem&) = default;
  virtual ~DsItem();

  // Writes getLength() bytes at buffer + offset and advances the offset.
  virtual void compose(unsigned char* buffer, U4& offset);
  // Reads the item at the offset and advances the offset past it.
  virtual void decompose(const DsInput& in, U4& offset);
  virtual U4 getLength() const;
  // The item with the code point in this tree (still owned by the tree).
  virtual DsItem* find(U2 codePoint);
  // As find, detached from its parent: the caller owns it.
  virtual DsItem* extract(U2 codePoint);
  virtual U2 codePoint() const;
  virtual DsItem* clone() const;
};

// A value without a header of its own, read with the length its enclosing
// object gives.
class PLAT_TEST_EXPORT DsDataItem : public DsItem {
public:
  // Default: a fixed-width value; the length must be its width.
  virtual void decomposeData(const DsInput& in, U4& offset, U4 length);
};

class PLAT_TEST_EXPORT DsU1Item : public DsDataItem {
public:
  explicit DsU1Item(U1 value = 0) : value_(value) {}
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return 1; }
  DsItem* clone() const override { return new DsU1Item(*this); }
  U1 value() const { return value_; }
  void setValue(U1 value) { value_ = value; }

private:
  U1 value_;
};

class PLAT_TEST_EXPORT DsU2Item : public DsDataItem {
public:
  explicit DsU2Item(U2 value = 0) : value_(value) {}
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return 2; }
  DsItem* clone() const override { return new DsU2Item(*this); }
  U2 value() const { return value_; }
  void setValue(const U2& value) { value_ = value; }
  DsU2Item& operator=(const U2& value) { value_ = value; return *this; }
  DsU2Item& operator&=(const U2& mask) { value_ &= mask; return *this; }
  DsU2Item& operator|=(const U2& mask) { value_ |= mask; return *this; }
  U2 operator&(const U2& mask) const { return static_cast<U2>(value_ & mask); }
  U2 operator|(const U2& mask) const { return static_cast<U2>(value_ | mask); }
  bool operator==(const U2& value) const { return value_ == value; }

private:
  U2 value_;
};

class PLAT_TEST_EXPORT DsU4Item : public DsDataItem {
public:
  explicit DsU4Item(U4 value = 0) : value_(value) {}
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return 4; }
  DsItem* clone() const override { return new DsU4Item(*this); }
  U4 value() const { return value_; }
  void setValue(U4 value) { value_ = value; }

private:
  U4 value_;
};

class PLAT_TEST_EXPORT DsI4Item : public DsDataItem {
public:
  explicit DsI4Item(std::int32_t value = 0) : value_(value) {}
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return 4; }
  DsItem* clone() const override { return new DsI4Item(*this); }
  std::int32_t value() const { return value_; }
  void setValue(const int& value) { value_ = value; }

private:
  std::int32_t value_;
};

// One Boolean as one byte: 0xF1 true, 0xF0 false; any byte but 0xF0 reads true.
class PLAT_TEST_EXPORT DsBooleanItem : public DsDataItem {
public:
  explicit DsBooleanItem(bool value = false) : value_(value) {}
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return 1; }
  DsItem* clone() const override { return new DsBooleanItem(*this); }
  bool value() const { return value_; }

private:
  bool value_;
};

// n raw bytes; a missing pointer gives n blanks (0x20).
class PLAT_TEST_EXPORT DsBytesItem : public DsDataItem {
public:
  DsBytesItem() = default;
  DsBytesItem(const void* bytes, U4 count);
  explicit DsBytesItem(std::string bytes) : bytes_(std::move(bytes)) {}
  void compose(unsigned char* buffer, U4& offset) override;
  void decomposeData(const DsInput& in, U4& offset, U4 length) override;
  U4 getLength() const override { return static_cast<U4>(bytes_.size()); }
  DsItem* clone() const override { return new DsBytesItem(*this); }
  void setLength(U4 length) { bytes_.resize(length, ' '); }
  void setBytes(const std::string& bytes) { bytes_ = bytes; }
  const std::string& bytes() const { return bytes_; }
  // The bytes handed over; the item is left empty.
  std::string takeBytes() { return std::move(bytes_); }

protected:
  std::string bytes_;
};

// Read as a 2-byte count and that many bytes; written as the bytes alone.
class PLAT_TEST_EXPORT DsPrefixedBytesItem : public DsBytesItem {
public:
  DsPrefixedBytesItem() = default;
  explicit DsPrefixedBytesItem(std::string bytes) : DsBytesItem(std::move(bytes)) {}
  void decompose(const DsInput& in, U4& offset) override;
  // The prefix decides the length; the enclosing count is ignored.
  void decomposeData(const DsInput& in, U4& offset, U4 length) override;
  DsItem* clone() const override { return new DsPrefixedBytesItem(*this); }
};

// A text field of a fixed length, set before it is read.
class PLAT_TEST_EXPORT DsTextItem : public DsDataItem {
public:
  DsTextItem(const void* bytes, U4 count);
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return length_; }
  void setLength(U4 length) { length_ = length; }
  const std::string& text() const { return text_; }

private:
  std::string text_;
  U4 length_;
};

// A DDM scalar: LL, CP and one payload value; the extended form (LL 0x8008,
// a 4-byte length) when the short LL cannot hold the length.
class PLAT_TEST_EXPORT ScalarDsItem : public DsItem {
public:
  ScalarDsItem(U2 codePoint, DsDataItem* payload);
  ScalarDsItem(const ScalarDsItem& other);
  ScalarDsItem& operator=(const ScalarDsItem& other);
  ~ScalarDsItem() override;

  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override;
  DsItem* find(U2 codePoint) override;
  DsItem* extract(U2 codePoint) override;
  U2 codePoint() const override { return codePointItem_.value(); }
  DsItem* clone() const override { return new ScalarDsItem(*this); }

  DsDataItem* payload() const { return payload_.get(); }
  // The payload's bytes when it holds bytes, else empty.
  std::string payloadBytes() const;
  // The same bytes handed over without a copy; the payload is left empty.
  std::string takePayloadBytes();

protected:
  DsU2Item codePointItem_;
  DsU2Item lengthItem_;
  DsU4Item extendedLengthItem_;
  std::unique_ptr<DsDataItem> payload_;
  U4 headerSize_ = 4;
};

class DsIoFeedbackItem;
class DsOpenFeedbackItem;

// An ordered list of owned sub-items with one walking cursor.
class PLAT_TEST_EXPORT CompoundDsItem : public DsItem {
public:
  CompoundDsItem();
  CompoundDsItem(const CompoundDsItem& other);
  CompoundDsItem& operator=(const CompoundDsItem&) = delete;
  ~CompoundDsItem() override;

  // Creates, empty, the item for the code point of the object at the offset.
  virtual DsItem* createSubDsItem(const DsInput& in, U4 offset) = 0;

  void add(DsItem* item);
  DsItem* first();
  DsItem* next();
  DsItem* last();
  U4 count() const { return static_cast<U4>(items_.size()); }
  DsItem* at(U4 index) const { return index < items_.size() ? items_[index].get() : nullptr; }

  DsItem* find(U2 codePoint) override;
  DsItem* extract(U2 codePoint) override;

  // Reply readers: record data, record I/O feedback and open feedback.
  ScalarDsItem* findRecordData();
  ScalarDsItem* findIoFeedback();
  ScalarDsItem* findOpenFeedback();
  void takeRecordData(std::string& out);
  void takeIoFeedback(DsIoFeedbackItem& out);
  void takeOpenFeedback(DsOpenFeedbackItem& out);

protected:
  void composeItems(unsigned char* buffer, U4& offset);
  U4 itemsLength() const;
  // Reads sub-objects from the next `length` bytes; each must lie wholly
  // inside them and take at least one byte. The offset ends after them.
  void decomposeItems(const DsInput& in, U4& offset, U4 length);

private:
  std::vector<std::unique_ptr<DsItem>> items_;
  std::size_t cursor_ = 0;
};

// The compound layer whose sub-items come from the DDM code-point factory.
class PLAT_TEST_EXPORT DdmFactoryDsItem : public CompoundDsItem {
public:
  DdmFactoryDsItem() = default;
  DdmFactoryDsItem(const DdmFactoryDsItem&) = default;
  DsItem* createSubDsItem(const DsInput& in, U4 offset) override;
};

// A compound item with a code point of its own.
class PLAT_TEST_EXPORT DdmCompoundDsItem : public DdmFactoryDsItem {
public:
  explicit DdmCompoundDsItem(U2 codePoint) : codePointItem_(codePoint) {}
  DdmCompoundDsItem(const DdmCompoundDsItem&) = default;
  DsItem* find(U2 codePoint) override;
  DsItem* extract(U2 codePoint) override;
  U2 codePoint() const override { return codePointItem_.value(); }

protected:
  // Reads LL and CP, then the sub-objects of the body.
  void decomposeObject(const DsInput& in, U4& offset);

  DsU2Item codePointItem_;
};

// A compound object that is sent: a command or a compound parameter.
class PLAT_TEST_EXPORT DdmCommandDsItem : public DdmCompoundDsItem {
public:
  explicit DdmCommandDsItem(U2 codePoint) : DdmCompoundDsItem(codePoint) {}
  DdmCommandDsItem(const DdmCommandDsItem&) = default;
  void compose(unsigned char* buffer, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }
  DsItem* clone() const override { return new DdmCommandDsItem(*this); }

private:
  static constexpr U4 kHeaderSize = 4;
  DsU2Item lengthItem_;
};

// A DDM object whose body is a list of 2-byte values (the manager-level list).
class PLAT_TEST_EXPORT DdmValueListDsItem : public DdmCompoundDsItem {
public:
  explicit DdmValueListDsItem(U2 codePoint) : DdmCompoundDsItem(codePoint) {}
  DdmValueListDsItem(const DdmValueListDsItem&) = default;
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }
  DsItem* clone() const override { return new DdmValueListDsItem(*this); }
  void addValue(U2 value) { add(new DsU2Item(value)); }
  std::vector<U2> values() const;

private:
  static constexpr U4 kHeaderSize = 4;
  DsU2Item lengthItem_;
};

// Declares an item class that only fixes the code point of its base.
#define DDM_CODE_POINT_CLASS(Name, Base, CodePoint)  \
  class Name : public Base {                         \
  public:                                            \
    static constexpr U2 kCodePoint = CodePoint;      \
    Name() : Base(CodePoint) {}                      \
  };

// A list of 2-byte values of the remote-command protocol: a lead value, the
// length of the values alone, the values.
class PLAT_TEST_EXPORT RocValueListDsItem : public CompoundDsItem {
public:
  explicit RocValueListDsItem(U2 lead) : leadItem_(lead) {}
  RocValueListDsItem(const RocValueListDsItem&) = default;
  DsItem* createSubDsItem(const DsInput& in, U4 offset) override;
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }
  DsItem* clone() const override { return new RocValueListDsItem(*this); }
  void addValue(U2 value) { add(new DsU2Item(value)); }
  U4 valuesLength() const { return itemsLength(); }

private:
  static constexpr U4 kHeaderSize = 4;
  DsU2Item leadItem_;
  DsU2Item lengthItem_;
};

#include "comm/recordlink/items/dsitem.h"

#include "comm/recordlink/items/feedback.h"
#include "comm/recordlink/items/replies.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"

#include <cstring>

namespace {

void notImplemented(const char* operation) { reportError(recordMessage(kMsgNotImplemented, {operation})); }

constexpr U2 kExtendedFlag = 0x8000;
constexpr U4 kShortLimit = 0x7FFF;
constexpr U4 kExtendedHeader = 8;

}  // namespace

// ---- reading and writing numbers ------------------------------------------

const unsigned char* DsInput::at(U4 offset, U4 count, const char* what) const {
  if (offset > size_ || count > size_ - offset)
    throwMalformed(std::string(what) + " runs past the received data (offset " + std::to_string(offset) +
                   ", " + std::to_string(count) + " bytes, " + std::to_string(size_) + " received)");
  return data_ + offset;
}

DsInput DsInput::endingAt(U4 end, const char* what) const {
  if (end > size_)
    throwMalformed(std::string(what) + " is longer than the received data (ends at " + std::to_string(end) +
                   ", " + std::to_string(size_) + " received)");
  return DsInput(data_, end);
}

std::string reportMalformed(const std::string& reason) {
  const std::string text = recordMessage(kMsgMalformedReply, {reason});
  reportError(text);
  return text;
}

void throwMalformed(const std::string& reason) {
  const std::string text = reportMalformed(reason);
  throw HvncCommException(text.c_str(), kMalformedReplyId);
}

void writeNumber(unsigned char* buffer, U4& offset, U4 value, U4 width) {
  for (U4 i = 0; i < width; ++i) buffer[offset + i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
  offset += width;
}

U4 readNumber(const DsInput& in, U4& offset, U4 width) {
  const unsigned char* bytes = in.at(offset, width, "a number");
  U4 value = 0;
  for (U4 i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  offset += width;
  return value;
}

U2 getU2(const unsigned char* bytes) { return static_cast<U2>((bytes[0] << 8) | bytes[1]); }

U4 getU4(const unsigned char* bytes) {
  return (U4{bytes[0]} << 24) | (U4{bytes[1]} << 16) | (U4{bytes[2]} << 8) | U4{bytes[3]};
}

// ---- DsItem -----------------------------------------------------------------

DsItem::~DsItem() = default;
void DsItem::compose(unsigned char*, U4&) { notImplemented("DsItem::compose()"); }
void DsItem::decompose(const DsInput&, U4&) { notImplemented("DsItem::decompose()"); }
U4 DsItem::getLength() const {
  notImplemented("DsItem::getLength()");
  return 0;
}
DsItem* DsItem::find(U2) { return nullptr; }
DsItem* DsItem::extract(U2) { return nullptr; }
U2 DsItem::codePoint() const { return 0; }
DsItem* DsItem::clone() const {
  notImplemented("DsItem::clone()");
  return nullptr;
}

void DsDataItem::decomposeData(const DsInput& in, U4& offset, U4 length) {
  const U4 start = offset;
  decompose(in, offset);
  if (offset - start != length)
    throwMalformed("a value of " + std::to_string(offset - start) + " bytes arrived with the length " +
                   std::to_string(length));
}

// ---- value items ------------------------------------------------------------

void DsU1Item::compose(unsigned char* buffer, U4& offset) { writeNumber(buffer, offset, value_, 1); }
void DsU1Item::decompose(const DsInput& in, U4& offset) { value_ = static_cast<U1>(readNumber(in, offset, 1)); }
void DsU2Item::compose(unsigned char* buffer, U4& offset) { writeNumber(buffer, offset, value_, 2); }
void DsU2Item::decompose(const DsInput& in, U4& offset) { value_ = static_cast<U2>(readNumber(in, offset, 2)); }
void DsU4Item::compose(unsigned char* buffer, U4& offset) { writeNumber(buffer, offset, value_, 4); }
void DsU4Item::decompose(const DsInput& in, U4& offset) { value_ = readNumber(in, offset, 4); }
void DsI4Item::compose(unsigned char* buffer, U4& offset) { writeNumber(buffer, offset, static_cast<U4>(value_), 4); }
void DsI4Item::decompose(const DsInput& in, U4& offset) {
  value_ = static_cast<std::int32_t>(readNumber(in, offset, 4));
}

void DsBooleanItem::compose(unsigned char* buffer, U4& offset) { buffer[offset++] = value_ ? 0xF1 : 0xF0; }
void DsBooleanItem::decompose(const DsInput& in, U4& offset) {
  value_ = *in.at(offset, 1, "a Boolean value") != 0xF0;
  offset += 1;
}

DsBytesItem::DsBytesItem(const void* bytes, U4 count)
    : bytes_(bytes ? std::string(static_cast<const char*>(bytes), count) : std::string(count, ' ')) {}

void DsBytesItem::compose(unsigned char* buffer, U4& offset) {
  if (!bytes_.empty()) std::memcpy(buffer + offset, bytes_.data(), bytes_.size());
  offset += getLength();
}

void DsBytesItem::decomposeData(const DsInput& in, U4& offset, U4 length) {
  const unsigned char* bytes = in.at(offset, length, "a byte string");
  bytes_.assign(reinterpret_cast<const char*>(bytes), length);
  offset += length;
}

void DsPrefixedBytesItem::decompose(const DsInput& in, U4& offset) {
  const U2 count = getU2(in.at(offset, 2, "the count of a byte string"));
  offset += 2;
  DsBytesItem::decomposeData(in, offset, count);
}

void DsPrefixedBytesItem::decomposeData(const DsInput& in, U4& offset, U4) { decompose(in, offset); }

DsTextItem::DsTextItem(const void* bytes, U4 count)
    : text_(bytes ? std::string(static_cast<const char*>(bytes), count) : std::string(count, ' ')),
      length_(count) {}

void DsTextItem::compose(unsigned char* buffer, U4& offset) {
  std::string field = text_;
  field.resize(length_, ' ');
  if (length_) std::memcpy(buffer + offset, field.data(), length_);
  offset += length_;
}

void DsTextItem::decompose(const DsInput& in, U4& offset) {
  const unsigned char* bytes = in.at(offset, length_, "a text field");
  text_.assign(reinterpret_cast<const char*>(bytes), length_);
  offset += length_;
}

// ---- ScalarDsItem -----------------------------------------------------------

ScalarDsItem::ScalarDsItem(U2 codePoint, DsDataItem* payload) : codePointItem_(codePoint), payload_(payload) {}

ScalarDsItem::ScalarDsItem(const ScalarDsItem& other)
    : DsItem(other),
      codePointItem_(other.codePointItem_),
      lengthItem_(other.lengthItem_),
      extendedLengthItem_(other.extendedLengthItem_),
      payload_(other.payload_ ? static_cast<DsDataItem*>(other.payload_->clone()) : nullptr),
      headerSize_(other.headerSize_) {}

ScalarDsItem& ScalarDsItem::operator=(const ScalarDsItem& other) {
  if (this == &other) return *this;
  codePointItem_ = other.codePointItem_;
  lengthItem_ = other.lengthItem_;
  extendedLengthItem_.setValue(other.extendedLengthItem_.value());
  headerSize_ = other.headerSize_;
  payload_.reset(other.payload_ ? static_cast<DsDataItem*>(other.payload_->clone()) : nullptr);
  return *this;
}

ScalarDsItem::~ScalarDsItem() = default;

U4 ScalarDsItem::getLength() const {
  if (!payload_) return headerSize_;
  const U4 n = payload_->getLength();
  return n + headerSize_ <= kShortLimit ? n + headerSize_ : n + kExtendedHeader;
}

void ScalarDsItem::compose(unsigned char* buffer, U4& offset) {
  const U4 n = payload_ ? payload_->getLength() : 0;
  const bool extended = n + headerSize_ > kShortLimit;
  if (extended) {
    lengthItem_ = static_cast<U2>(4 + headerSize_);
    lengthItem_ |= kExtendedFlag;
    extendedLengthItem_.setValue(n);
  } else {
    lengthItem_ = static_cast<U2>(getLength());
  }
  lengthItem_.compose(buffer, offset);
  codePointItem_.compose(buffer, offset);
  if (extended) extendedLengthItem_.compose(buffer, offset);
  if (payload_) payload_->compose(buffer, offset);
}

void ScalarDsItem::decompose(const DsInput& in, U4& offset) {
  const U4 start = offset;
  lengthItem_.decompose(in, offset);
  in.at(offset, 2, "the code point of a scalar");
  offset += 2;
  U4 dataLength;
  if (lengthItem_ & kExtendedFlag) {
    extendedLengthItem_.decompose(in, offset);
    dataLength = extendedLengthItem_.value();
  } else {
    if (lengthItem_.value() < headerSize_)
      throwMalformed("a scalar has the length " + std::to_string(lengthItem_.value()));
    dataLength = lengthItem_.value() - headerSize_;
  }
  in.at(offset, dataLength, "the data of a scalar");
  const U4 end = offset + dataLength;
  // The payload reads inside its own object only; a value item that takes
  // less than the object holds (a parameter without payload) leaves the rest
  // skipped, so the next object is read from its own start.
  if (payload_) payload_->decomposeData(in.endingAt(end, "the data of a scalar"), offset, dataLength);
  offset = end;
  (void)start;
}

DsItem* ScalarDsItem::find(U2 codePoint) { return codePoint == this->codePoint() ? this : nullptr; }
DsItem* ScalarDsItem::extract(U2 codePoint) { return find(codePoint); }

std::string ScalarDsItem::payloadBytes() const {
  if (const auto* bytes = dynamic_cast<const DsBytesItem*>(payload_.get())) return bytes->bytes();
  return std::string();
}

std::string ScalarDsItem::takePayloadBytes() {
  if (auto* bytes = dynamic_cast<DsBytesItem*>(payload_.get())) return bytes->takeBytes();
  return std::string();
}

// ---- CompoundDsItem ---------------------------------------------------------

CompoundDsItem::CompoundDsItem() { items_.reserve(100); }

CompoundDsItem::CompoundDsItem(const CompoundDsItem& other) : DsItem(other) {
  items_.reserve(100);
  for (const auto& item : other.items_)
    if (DsItem* copy = item->clone()) items_.emplace_back(copy);
}

CompoundDsItem::~CompoundDsItem() = default;

void CompoundDsItem::add(DsItem* item) {
  if (item) items_.emplace_back(item);
}

DsItem* CompoundDsItem::first() {
  cursor_ = 0;
  return at(0);
}

DsItem* CompoundDsItem::next() {
  if (cursor_ < items_.size()) ++cursor_;
  return at(static_cast<U4>(cursor_));
}

DsItem* CompoundDsItem::last() {
  if (items_.empty()) return nullptr;
  cursor_ = items_.size() - 1;
  return items_.back().get();
}

void CompoundDsItem::composeItems(unsigned char* buffer, U4& offset) {
  for (auto& item : items_) item->compose(buffer, offset);
}

U4 CompoundDsItem::itemsLength() const {
  U4 length = 0;
  for (const auto& item : items_) length += item->getLength();
  return length;
}

void CompoundDsItem::decomposeItems(const DsInput& in, U4& offset, U4 length) {
  const U4 start = offset;
  in.at(start, length, "the body of an object");
  const DsInput body = in.endingAt(start + length, "the body of an object");
  // A body of 0 or 1 byte holds no object.
  U4 consumed = 1;
  while (consumed < length) {
    const U4 before = offset;
    std::unique_ptr<DsItem> item(createSubDsItem(body, offset));
    item->decompose(body, offset);
    if (offset <= before) throwMalformed("an object of a kind that cannot be received stands in a reply");
    items_.push_back(std::move(item));
    consumed = offset - start;
  }
  offset = start + length;
}

DsItem* CompoundDsItem::find(U2 codePoint) {
  for (auto& item : items_)
    if (DsItem* found = item->find(codePoint)) return found;
  return nullptr;
}

DsItem* CompoundDsItem::extract(U2 codePoint) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    DsItem* found = (*it)->extract(codePoint);
    if (!found) continue;
    if (found == it->get()) {
      it->release();
      items_.erase(it);
      if (cursor_ > items_.size()) cursor_ = items_.size();
    }
    return found;
  }
  return nullptr;
}

ScalarDsItem* CompoundDsItem::findRecordData() {
  return dynamic_cast<ScalarDsItem*>(find(kCodePointRecordData));
}
ScalarDsItem* CompoundDsItem::findIoFeedback() { return dynamic_cast<ScalarDsItem*>(find(kCodePointIoFeedback)); }
ScalarDsItem* CompoundDsItem::findOpenFeedback() {
  return dynamic_cast<ScalarDsItem*>(find(kCodePointOpenFeedback));
}

namespace {

// Extracts the scalar with the code point; the caller then owns it.
std::unique_ptr<ScalarDsItem> takeScalar(CompoundDsItem& tree, U2 codePoint) {
  DsItem* item = tree.extract(codePoint);
  auto* scalar = dynamic_cast<ScalarDsItem*>(item);
  if (!scalar) {
    if (item != &tree) delete item;
    return nullptr;
  }
  return std::unique_ptr<ScalarDsItem>(scalar);
}

}  // namespace

void CompoundDsItem::takeRecordData(std::string& out) {
  if (auto scalar = takeScalar(*this, kCodePointRecordData)) out = scalar->takePayloadBytes();
}

void CompoundDsItem::takeIoFeedback(DsIoFeedbackItem& out) {
  auto scalar = takeScalar(*this, kCodePointIoFeedback);
  if (!scalar) return;
  if (const auto* feedback = dynamic_cast<const DsIoFeedbackItem*>(scalar->payload())) out = *feedback;
}

void CompoundDsItem::takeOpenFeedback(DsOpenFeedbackItem& out) {
  auto scalar = takeScalar(*this, kCodePointOpenFeedback);
  if (!scalar) return;
  if (const auto* feedback = dynamic_cast<const DsOpenFeedbackItem*>(scalar->payload())) out = *feedback;
}

// ---- DDM compound items -----------------------------------------------------

DsItem* DdmFactoryDsItem::createSubDsItem(const DsInput& in, U4 offset) { return createDdmItem(in, offset); }

DsItem* DdmCompoundDsItem::find(U2 codePoint) {
  if (codePoint == this->codePoint()) return this;
  return CompoundDsItem::find(codePoint);
}

DsItem* DdmCompoundDsItem::extract(U2 codePoint) {
  if (codePoint == this->codePoint()) return this;
  return CompoundDsItem::extract(codePoint);
}

void DdmCompoundDsItem::decomposeObject(const DsInput& in, U4& offset) {
  const U2 length = getU2(in.at(offset, 4, "the header of an object"));
  if (length < 4) throwMalformed("an object has the length " + std::to_string(length));
  offset += 4;
  decomposeItems(in, offset, length - 4u);
}

void DdmCommandDsItem::compose(unsigned char* buffer, U4& offset) {
  lengthItem_ = static_cast<U2>(getLength());
  lengthItem_.compose(buffer, offset);
  codePointItem_.compose(buffer, offset);
  composeItems(buffer, offset);
}

void DdmValueListDsItem::compose(unsigned char* buffer, U4& offset) {
  lengthItem_ = static_cast<U2>(getLength());
  lengthItem_.compose(buffer, offset);
  codePointItem_.compose(buffer, offset);
  composeItems(buffer, offset);
}

void DdmValueListDsItem::decompose(const DsInput& in, U4& offset) {
  lengthItem_.decompose(in, offset);
  in.at(offset, 2, "the code point of a value list");
  offset += 2;
  if (lengthItem_.value() < kHeaderSize)
    throwMalformed("a value list has the length " + std::to_string(lengthItem_.value()));
  const U4 bodyLength = lengthItem_.value() - kHeaderSize;
  if (bodyLength % 2 != 0) throwMalformed("a list of 2-byte values has an odd length");
  const DsInput body = in.endingAt(offset + bodyLength, "a value list");
  for (U4 read = 0; read < bodyLength; read += 2) {
    auto* value = new DsU2Item;
    add(value);
    value->decompose(body, offset);
  }
}

std::vector<U2> DdmValueListDsItem::values() const {
  std::vector<U2> out;
  for (U4 i = 0; i < count(); ++i)
    if (const auto* value = dynamic_cast<const DsU2Item*>(at(i))) out.push_back(value->value());
  return out;
}

// ---- RocValueListDsItem -----------------------------------------------------

DsItem* RocValueListDsItem::createSubDsItem(const DsInput&, U4) { return new DsU2Item; }

void RocValueListDsItem::compose(unsigned char* buffer, U4& offset) {
  leadItem_.compose(buffer, offset);
  lengthItem_ = static_cast<U2>(valuesLength());
  lengthItem_.compose(buffer, offset);
  composeItems(buffer, offset);
}

void RocValueListDsItem::decompose(const DsInput& in, U4& offset) {
  leadItem_.decompose(in, offset);
  lengthItem_.decompose(in, offset);
  const U4 bodyLength = lengthItem_.value();
  if (bodyLength % 2 != 0) throwMalformed("a list of 2-byte values has an odd length");
  const DsInput body = in.endingAt(offset + bodyLength, "a value list");
  for (U4 read = 0; read < bodyLength; read += 2) {
    auto* value = new DsU2Item;
    add(value);
    value->decompose(body, offset);
  }
}

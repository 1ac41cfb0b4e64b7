#include "comm/recordlink/remote/rocitems.h"

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/messagetext.h"

#include <atomic>

namespace {

std::atomic<U2> requestCorrelation{0};

constexpr U4 kMessageIdLength = 7;
constexpr U4 kMessageTypeLength = 2;
constexpr U4 kMessageNameLength = 10;
// A message record without its data and text.
constexpr U4 kMessageFixedLength = 43;

}  // namespace

void nextRequestCorrelationId() { requestCorrelation.fetch_add(1); }
U2 currentRequestCorrelationId() { return requestCorrelation.load(); }

DsItem* createRocItem(U2 codePoint) {
  switch (codePoint) {
    case kRocOuterRequest: return new RocOuterRequestDsItem(false);
    case kRocOuterReply: return new RocOuterReplyDsItem(kRocOuterReply);
    case kRocInnerRequest: return new RocInnerRequestDsItem(true);
    case kRocInnerReply: return new RocInnerReplyDsItem(kRocInnerReply);
    case kRocU2Parameter: return new RocU2ParameterDsItem;
    case kRocResult: return new RocResultDsItem;
    case kRocText4002:
    case kRocText4005:
    case kRocText4008: return new RocTextParameterDsItem(codePoint, nullptr, 0);
    case kRocInteger: return new RocIntegerDsItem;
    case kRocValueList: return new RocValueListDsItem(kRocValueList);
    case kRocMessageList: return new RocMessageListDsItem;
    case kRocU2U4: return new RocU2U4DsItem;
    default: break;
  }
  const std::string text = recordMessage(kMsgUnknownRocCodePoint, {std::to_string(codePoint)});
  reportError(text);
  RocUnKnownCP e(text.c_str());
  e.addLocation(
      IExceptionLocation("RCCOMPDS", "RocCompoundDsItem::createSubDsItem(const unsigned char*const,U4)", __LINE__));
  throw e;
}

DsItem* RocCompoundDsItem::createSubDsItem(const DsInput& in, U4 offset) {
  return createRocItem(getU2(in.at(offset, 4, "the header of a remote-command object") + 2));
}

void RocCompoundDsItem::decomposeCount(const DsInput& in, U4& offset, U2 count) {
  for (; count > 0; --count) {
    const U4 start = offset;
    std::unique_ptr<DsItem> item(createRocItem(getU2(in.at(offset, 2, "the code point of a parameter"))));
    item->decompose(in, offset);
    if (offset <= start) throwMalformed("an object of a kind that cannot be received stands in a reply");
    add(item.release());
  }
}

DsItem* RocCodePointDsItem::find(U2 codePoint) {
  if (codePoint == this->codePoint()) return this;
  return CompoundDsItem::find(codePoint);
}

// ---- envelope and messages ------------------------------------------------

void RocEnvelopeDsItem::compose(unsigned char* buffer, U4& offset) {
  lengthItem_ = static_cast<U2>(getLength());
  lengthItem_.compose(buffer, offset);
  markerItem_.compose(buffer, offset);
  composeItems(buffer, offset);
}

void RocEnvelopeDsItem::decompose(const DsInput& in, U4& offset) {
  lengthItem_.decompose(in, offset);
  totalLength_ = lengthItem_.value();
  markerItem_.decompose(in, offset);
  if (totalLength_ < kHeaderSize) throwMalformed("a remote-command envelope has the length " + std::to_string(totalLength_));
  decomposeItems(in, offset, totalLength_ - kHeaderSize);
}

RocRequestDsItem::RocRequestDsItem(U2 type, bool keepCorrelation) : typeItem_(type) {
  if (!keepCorrelation) nextRequestCorrelationId();
  correlationItem_ = currentRequestCorrelationId();
}

void RocRequestDsItem::compose(unsigned char* buffer, U4& offset) {
  lengthItem_ = static_cast<U2>(getLength());
  lengthItem_.compose(buffer, offset);
  typeItem_.compose(buffer, offset);
  correlationItem_.compose(buffer, offset);
  composeItems(buffer, offset);
}

void RocOuterReplyDsItem::decompose(const DsInput& in, U4& offset) {
  lengthItem_.decompose(in, offset);
  totalLength_ = lengthItem_.value();
  codePointItem_.decompose(in, offset);
  correlationItem_.decompose(in, offset);
  if (totalLength_ < kHeaderSize) throwMalformed("a remote-command reply has the length " + std::to_string(totalLength_));
  decomposeItems(in, offset, totalLength_ - kHeaderSize);
}

void RocInnerReplyDsItem::decompose(const DsInput& in, U4& offset) {
  lengthItem_.decompose(in, offset);
  codePointItem_.decompose(in, offset);
  correlationItem_.decompose(in, offset);
  decomposeCount(in, offset, 1);
}

// ---- parameters -------------------------------------------------------------

void RocParameterDsItem::compose(unsigned char* buffer, U4& offset) {
  codePointItem_.compose(buffer, offset);
  lengthItem_ = static_cast<U2>(payloadLength());
  lengthItem_.compose(buffer, offset);
  if (payload_) payload_->compose(buffer, offset);
}

void RocParameterDsItem::decompose(const DsInput& in, U4& offset) {
  in.at(offset, 2, "the code point of a parameter");
  offset += 2;
  lengthItem_.decompose(in, offset);
  dataLength_ = lengthItem_.value();
  if (payload_ && dataLength_ > 0) {
    payload_->setLength(dataLength_);
    payload_->decompose(in, offset);
  }
}

void RocU2ParameterDsItem::decompose(const DsInput& in, U4& offset) {
  codePointItem_.decompose(in, offset);
  valueItem_.decompose(in, offset);
}

void RocResultDsItem::decompose(const DsInput& in, U4& offset) {
  codePointItem_.decompose(in, offset);
  resultItem_.decompose(in, offset);
  countItem_.decompose(in, offset);
  decomposeCount(in, offset, countItem_.value());
}

void RocIntegerDsItem::compose(unsigned char* buffer, U4& offset) {
  codePointItem_.compose(buffer, offset);
  lengthItem_.compose(buffer, offset);
  const U4 width = lengthItem_.value();
  if (width == 1 || width == 2 || width == 4) writeNumber(buffer, offset, value_, width);
}

void RocIntegerDsItem::decompose(const DsInput& in, U4& offset) {
  codePointItem_.decompose(in, offset);
  lengthItem_.decompose(in, offset);
  const U4 width = lengthItem_.value();
  if (width != 1 && width != 2 && width != 4) throwMalformed("a number has the width " + std::to_string(width));
  value_ = readNumber(in, offset, width);
}

RocMessageDsItem::RocMessageDsItem()
    : idItem_(nullptr, kMessageIdLength),
      typeItem_(nullptr, kMessageTypeLength),
      firstNameItem_(nullptr, kMessageNameLength),
      secondNameItem_(nullptr, kMessageNameLength),
      dataItem_(nullptr, 0),
      textItem_(nullptr, 0) {}

void RocMessageDsItem::decompose(const DsInput& in, U4& offset) {
  idItem_.decompose(in, offset);
  typeItem_.decompose(in, offset);
  severityItem_.decompose(in, offset);
  firstNameItem_.decompose(in, offset);
  secondNameItem_.decompose(in, offset);
  dataLengthItem_.decompose(in, offset);
  dataItem_.setLength(dataLengthItem_.value());
  dataItem_.decompose(in, offset);
  textLengthItem_.decompose(in, offset);
  textItem_.setLength(textLengthItem_.value());
  textItem_.decompose(in, offset);
}

U4 RocMessageDsItem::getLength() const {
  return kMessageFixedLength + dataItem_.getLength() + textItem_.getLength();
}

void RocMessageListDsItem::decompose(const DsInput& in, U4& offset) {
  codePointItem_.decompose(in, offset);
  countItem_.decompose(in, offset);
  for (U2 remaining = countItem_.value(); remaining > 0; --remaining) {
    auto* message = new RocMessageDsItem;
    add(message);
    message->decompose(in, offset);
  }
}

void RocU2U4DsItem::decompose(const DsInput& in, U4& offset) {
  codePointItem_.decompose(in, offset);
  u2Item_.decompose(in, offset);
  u4Item_.decompose(in, offset);
}

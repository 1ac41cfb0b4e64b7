#include "comm/recordlink/items/dss.h"

#include "comm/recordlink/items/replies.h"

#include <atomic>

namespace {

constexpr int kLargestCorrelation = 0x7FFE;

std::atomic<int> correlationCounter{0};
// The id this thread gave last, for the object envelope that follows its
// request: other threads numbering requests in between do not split the pair.
thread_local int lastCorrelation = 0;

// Depth first among the sub-items of one object (not the object itself).
DsItem* findBelow(DsItem& object, U2 codePoint) {
  auto* compound = dynamic_cast<CompoundDsItem*>(&object);
  return compound ? compound->CompoundDsItem::find(codePoint) : nullptr;
}

}  // namespace

DssDsItem::DssDsItem() = default;

DssDsItem::DssDsItem(U1 format, bool sameCorrelation) : format_(format) {
  const int id = sameCorrelation ? lastCorrelation : nextCorrelation();
  correlationId_.setValue(static_cast<U2>(id));
}

DssDsItem::DssDsItem(const DssDsItem& other) = default;

int DssDsItem::nextCorrelation() {
  int current = correlationCounter.load();
  int next;
  do {
    next = current + 1 > kLargestCorrelation ? 0 : current + 1;
  } while (!correlationCounter.compare_exchange_weak(current, next));
  lastCorrelation = next;
  return next;
}

int DssDsItem::currentCorrelation() { return correlationCounter.load(); }

void DssDsItem::compose(unsigned char* buffer, U4& offset) {
  lengthItem_ = static_cast<U2>(getLength());
  if (continued_) lengthItem_ |= kDssContinued;
  lengthItem_.compose(buffer, offset);
  magic_.compose(buffer, offset);
  format_.compose(buffer, offset);
  correlationId_.compose(buffer, offset);
  composeItems(buffer, offset);
}

void DssDsItem::decompose(const DsInput& in, U4& offset) {
  lengthItem_.decompose(in, offset);
  if (lengthItem_ & kDssContinued) {
    continued_ = true;
    lengthItem_ &= static_cast<U2>(~kDssContinued);
  }
  decodedLength_ = lengthItem_.value();
  if (decodedLength_ < headerSize_)
    throwMalformed("an envelope has the length " + std::to_string(decodedLength_));
  magic_.decompose(in, offset);
  format_.decompose(in, offset);
  correlationId_.decompose(in, offset);
  const U4 bodyLength = decodedLength_ - headerSize_;
  if (continued_) {
    const unsigned char* body = in.at(offset, bodyLength, "the first piece of a continued envelope");
    heldPayload_.assign(reinterpret_cast<const char*>(body), bodyLength);
    offset += bodyLength;
    return;
  }
  decomposeItems(in, offset, bodyLength);
}

void DssDsItem::appendContinuation(const DssContinuationDsItem& segment) {
  if (segment.bytes().size() > kLargestContinuedPayload - heldPayload_.size())
    throwMalformed("a continued envelope grows past " + std::to_string(kLargestContinuedPayload) + " bytes");
  heldPayload_ += segment.bytes();
  if (segment.moreFollows()) return;
  U4 offset = 0;
  decomposeItems(DsInput(heldPayload_), offset, static_cast<U4>(heldPayload_.size()));
}

bool DssDsItem::hasError() {
  if (!isReply()) return false;
  for (U4 i = 0; i < count(); ++i) {
    auto* severity = dynamic_cast<ScalarDsItem*>(findBelow(*at(i), kCodePointSeverity));
    if (!severity) continue;
    const auto* value = dynamic_cast<const DsU2Item*>(severity->payload());
    if (value && value->value() >= kSeverityError) return true;
  }
  return false;
}

DssContinuationDsItem::DssContinuationDsItem(const unsigned char* data, U4 count)
    : bytes_(data, count), lengthItem_(static_cast<U2>(count + kSegmentHeaderSize)) {}

void DssContinuationDsItem::compose(unsigned char* buffer, U4& offset) {
  lengthItem_ = static_cast<U2>(getLength());
  if (moreFollows_) lengthItem_ |= kDssContinued;
  lengthItem_.compose(buffer, offset);
  bytes_.compose(buffer, offset);
}

void DssContinuationDsItem::decompose(const DsInput& in, U4& offset) {
  lengthItem_.decompose(in, offset);
  if (lengthItem_ & kDssContinued) {
    moreFollows_ = true;
    lengthItem_ &= static_cast<U2>(~kDssContinued);
  }
  decodedLength_ = lengthItem_.value();
  if (decodedLength_ < headerSize_)
    throwMalformed("a continuation segment has the length " + std::to_string(decodedLength_));
  bytes_.decomposeData(in, offset, decodedLength_ - headerSize_);
}

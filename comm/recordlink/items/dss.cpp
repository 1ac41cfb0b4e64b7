#include "comm/recordlink/items/dss.h"

#include "comm/recordlink/items/replies.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kLargestCorrelation = 0x7FFE;
// An object's LL with this bit is followed by the code point and a 4-byte length.
constexpr U2 kExtendedLength = 0x8000;
constexpr U4 kExtendedHeaderSize = 8;
// Room for the small objects that follow it (feedback areas).
constexpr U4 kRoomBehind = 1024;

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
    // An object in the extended form at the start tells how much is coming:
    // room for it at once, not grown piece by piece with a copy each time.
    U4 coming = bodyLength;
    if (bodyLength >= kExtendedHeaderSize && (getU2(body) & kExtendedLength) != 0)
      coming = std::max(bodyLength, std::min(kLargestContinuedPayload, kExtendedHeaderSize + getU4(body + 4) + kRoomBehind));
    heldPayload_.reserve(coming);
    heldPayload_.assign(reinterpret_cast<const char*>(body), bodyLength);
    offset += bodyLength;
    return;
  }
  decomposeItems(in, offset, bodyLength);
}

bool DssDsItem::appendContinuation(const DsInput& segment) {
  U4 offset = 0;
  DsU2Item length;
  length.decompose(segment, offset);
  const bool more = (length.value() & kDssContinued) != 0;
  const U4 total = length.value() & static_cast<U2>(~kDssContinued);
  if (total < kSegmentHeaderSize || total != segment.size())
    throwMalformed("a continuation segment has the length " + std::to_string(total));
  const U4 count = total - kSegmentHeaderSize;
  if (count > kLargestContinuedPayload - heldPayload_.size())
    throwMalformed("a continued envelope grows past " + std::to_string(kLargestContinuedPayload) + " bytes");
  heldPayload_.append(reinterpret_cast<const char*>(segment.at(offset, count, "a continuation segment")), count);
  if (more) return true;
  U4 at = 0;
  decomposeItems(DsInput(heldPayload_), at, static_cast<U4>(heldPayload_.size()));
  return false;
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

#include "comm/recordlink/items/feedback.h"

#include <algorithm>
#include <cstring>

namespace {

// Stores a big-endian 16-bit value in the workstation's (little-endian) order.
void putNative(unsigned char* target, const unsigned char* bigEndian) {
  const U2 value = getU2(bigEndian);
  std::memcpy(target, &value, sizeof value);
}

struct RawCopy {
  U4 source, length, target;
};
constexpr RawCopy kOpenFeedbackCopies[] = {
    {1, 10, 2},   {11, 10, 12}, {31, 2, 44},  {33, 2, 46},  {21, 10, 48}, {35, 4, 58},
    {39, 4, 62},  {84, 2, 71},  {86, 2, 73},  {43, 4, 75},  {47, 2, 79},  {49, 1, 81},
    {50, 1, 82},  {51, 10, 83}, {61, 2, 105}, {63, 2, 109}, {66, 2, 130}, {88, 2, 137},
};

struct BitCopy {
  U4 sourceByte;
  unsigned char sourceBit;
  U4 targetByte;
  unsigned char targetBit;
};
constexpr BitCopy kOpenFeedbackBits[] = {
    {65, 0x80, 115, 0x10}, {65, 0x40, 115, 0x20}, {65, 0x20, 115, 0x40},
    {65, 0x10, 115, 0x80}, {65, 0x08, 132, 0x01}, {65, 0x04, 132, 0x02},
    {79, 0x40, 139, 0x01}, {79, 0x80, 139, 0x02}, {79, 0x20, 139, 0x04},
};
constexpr BitCopy kFileFlagBits[] = {
    {0, 0x80, 0, 0x08}, {0, 0x40, 0, 0x80}, {0, 0x20, 1, 0x01},
    {0, 0x10, 1, 0x02}, {0, 0x08, 1, 0x04}, {0, 0x04, 2, 0x10},
};

template <std::size_t N>
void copyBits(const unsigned char* source, unsigned char* target, const BitCopy (&bits)[N]) {
  for (const BitCopy& b : bits) {
    if (source[b.sourceByte] & b.sourceBit)
      target[b.targetByte] |= b.targetBit;
    else
      target[b.targetByte] &= static_cast<unsigned char>(~b.targetBit);
  }
}

}  // namespace

DsOpenFeedbackItem::DsOpenFeedbackItem(const unsigned char* bytes) {
  if (bytes) std::memcpy(data_.data(), bytes, kSize);
}

void DsOpenFeedbackItem::decomposeData(const DsInput& in, U4& offset, U4 length) {
  const unsigned char* bytes = in.at(offset, length, "the open feedback");
  data_.fill(0);
  std::memcpy(data_.data(), bytes, std::min(length, kSize));
  offset += length;
}

void DsOpenFeedbackItem::copyToOpenFeedbackArea(unsigned char* area) const {
  for (const RawCopy& c : kOpenFeedbackCopies) std::memcpy(area + c.target, &data_[c.source], c.length);
  copyBits(data_.data(), area, kOpenFeedbackBits);
}

void DsOpenFeedbackItem::copyToFileFlags(unsigned char* flags) const { copyBits(data_.data(), flags, kFileFlagBits); }

void DsOpenFeedbackItem::copyToBlockControl(unsigned char* control) const {
  putNative(control + 6, &data_[61]);
  putNative(control + 8, &data_[63]);
  putNative(control + 12, &data_[80]);
  putNative(control + 14, &data_[82]);
}

DsIoFeedbackItem::DsIoFeedbackItem(const unsigned char* bytes, U4 count) : count_(count) {
  if (!bytes) return;
  std::memcpy(common_.data(), bytes, std::min(count, kCommonSize));
  if (count > kCommonSize) rest_.assign(reinterpret_cast<const char*>(bytes) + kCommonSize, count - kCommonSize);
}

void DsIoFeedbackItem::decomposeData(const DsInput& in, U4& offset, U4 length) {
  *this = DsIoFeedbackItem(in.at(offset, length, "the record I/O feedback"), length);
  offset += length;
}

void DsIoFeedbackItem::copyToIoFeedbackArea(unsigned char* area) const {
  std::memcpy(area + 20, &common_[0], 10);
  std::memcpy(area + 42, &common_[10], 4);
  std::memcpy(area + 126, &common_[14], 2);
}

U4 DsIoFeedbackItem::copyDeviceSpecific(unsigned char* target, U4 capacity) const {
  const U4 count = std::min(static_cast<U4>(rest_.size()), capacity);
  if (count) std::memcpy(target, rest_.data(), count);
  return count;
}

void DsIoFeedbackItem::copyToInputBlockControl(unsigned char* control) const {
  putNative(control + 4, &common_[14]);
  putNative(control + 6, &common_[14]);
}

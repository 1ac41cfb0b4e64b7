// The feedback the host returns after an open (94 bytes) and after each record
// operation (25 common bytes, then bytes that depend on the file), and their
// copies into the areas of the file control block.
#pragma once

#include "comm/recordlink/items/dsitem.h"

#include <array>
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT DsOpenFeedbackItem : public DsDataItem {
public:
  static constexpr U4 kSize = 94;
  // Sizes of the destination areas the copies write into.
  static constexpr U4 kOpenFeedbackAreaSize = 140;
  static constexpr U4 kFileFlagsSize = 3;
  static constexpr U4 kBlockControlSize = 16;

  explicit DsOpenFeedbackItem(const unsigned char* bytes = nullptr);
  // Keeps the first 94 bytes (fewer when fewer arrive) and consumes `length`.
  void decomposeData(const DsInput& in, U4& offset, U4 length) override;
  U4 getLength() const override { return kSize; }
  DsItem* clone() const override { return new DsOpenFeedbackItem(*this); }
  const unsigned char* data() const { return data_.data(); }

  // Into the open feedback area (at least kOpenFeedbackAreaSize bytes): the
  // host's fields as received and single bits; other bits stay as they were.
  void copyToOpenFeedbackArea(unsigned char* area) const;
  // The file flags (three bytes) from bits 7 to 2 of byte 0.
  void copyToFileFlags(unsigned char* flags) const;
  // Buffer-description values in workstation order at offsets 6, 8, 12, 14.
  void copyToBlockControl(unsigned char* control) const;
  bool spacingFromLength() const { return (data_[70] & 0x80) != 0; }
  bool commitControlled() const { return (data_[70] & 0x01) != 0; }
  U2 recordSpacing() const { return getU2(&data_[72]); }

private:
  std::array<unsigned char, kSize> data_{};
};

class PLAT_TEST_EXPORT DsIoFeedbackItem : public DsDataItem {
public:
  static constexpr U4 kCommonSize = 25;
  // The offsets of the common I/O feedback area the copies write into.
  static constexpr U4 kIoFeedbackAreaSize = 128;

  DsIoFeedbackItem() = default;
  DsIoFeedbackItem(const unsigned char* bytes, U4 count);
  void decomposeData(const DsInput& in, U4& offset, U4 length) override;
  U4 getLength() const override { return count_; }
  DsItem* clone() const override { return new DsIoFeedbackItem(*this); }

  const unsigned char* common() const { return common_.data(); }
  const std::string& deviceSpecific() const { return rest_; }

  // Bytes 0-9, 10-13 and 14-15 to offsets 20, 42 and 126 of the common area.
  void copyToIoFeedbackArea(unsigned char* area) const;
  // Every byte after the first 25, cut at `capacity`; answers the count copied.
  U4 copyDeviceSpecific(unsigned char* target, U4 capacity) const;
  // Bytes 14-15 in workstation order at offsets 4 and 6.
  void copyToInputBlockControl(unsigned char* control) const;
  void copyToOutputBlockControl(unsigned char*) const {}

private:
  std::array<unsigned char, kCommonSize> common_{};
  std::string rest_;
  U4 count_ = 0;
};

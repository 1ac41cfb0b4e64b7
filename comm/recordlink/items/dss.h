// Data stream structures: the 6-byte envelope around the objects of every
// request and answer (LL, magic 0xD0, format, correlation id), and the
// continuation segments in which an envelope longer than 32,767 bytes travels.
#pragma once

#include "comm/recordlink/items/dsitem.h"
#include "platform/win/exports.h"

constexpr U1 kDssMagic = 0xD0;
constexpr U1 kDssTypeRequest = 0x01;
constexpr U1 kDssTypeReply = 0x02;
constexpr U1 kDssTypeObject = 0x03;
constexpr U1 kDssTypeMask = 0x03;
constexpr U1 kDssChained = 0x40;
constexpr U1 kDssSameCorrelation = 0x10;
constexpr U2 kDssContinued = 0x8000;  // in LL: continued (envelope), more follows (segment)
constexpr U4 kDssHeaderSize = 6;
constexpr U4 kSegmentHeaderSize = 2;
// The largest piece the transport takes, and the data of a full segment.
constexpr U4 kLargestPiece = 0x7FFF;
constexpr U4 kSegmentData = 0x7FFD;
// The most a continued envelope may gather before it is refused.
constexpr U4 kLargestContinuedPayload = 64u * 1024 * 1024;

class DssContinuationDsItem;

class PLAT_TEST_EXPORT DssDsItem : public DdmFactoryDsItem {
public:
  DssDsItem();
  DssDsItem(const DssDsItem& other);

  void compose(unsigned char* buffer, U4& offset) override;
  // Reads one envelope; a continued one keeps its first piece until the last
  // segment has been appended.
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return headerSize_ + itemsLength(); }
  DsItem* clone() const override { return new DssDsItem(*this); }

  virtual bool isReply() const { return (format_.value() & kDssTypeMask) == kDssTypeReply; }
  virtual bool isRequest() const { return (format_.value() & kDssTypeMask) == kDssTypeRequest; }
  virtual bool isObject() const { return (format_.value() & kDssTypeMask) == kDssTypeObject; }

  bool isChained() const { return (format_.value() & kDssChained) != 0; }
  void setChained() { format_.setValue(format_.value() | kDssChained); }
  void setSameCorrelation() { format_.setValue(format_.value() | kDssSameCorrelation); }
  bool isContinued() const { return continued_; }
  void setContinued() { continued_ = true; }
  U1 format() const { return format_.value(); }
  U2 correlationId() const { return correlationId_.value(); }

  // Adds the data of one received segment (its 2-byte length, then the
  // bytes) where they were received, without a copy of their own; after the
  // last one the objects are read. Answers whether another segment follows.
  bool appendContinuation(const DsInput& segment);
  // A reply envelope one of whose objects holds a severity code of 8 or more.
  bool hasError();

  // The process-wide correlation counter: 1, 2, ..., 32,766, then 0 again.
  static int nextCorrelation();
  static int currentCorrelation();

protected:
  DssDsItem(U1 format, bool sameCorrelation);

private:
  DsU2Item lengthItem_;
  DsU1Item magic_{kDssMagic};
  U4 decodedLength_ = 0;
  U4 headerSize_ = kDssHeaderSize;
  bool continued_ = false;
  std::string heldPayload_;
  DsU1Item format_;
  DsU2Item correlationId_;
};

class PLAT_TEST_EXPORT DssRequestDsItem : public DssDsItem {
public:
  // false: the next correlation id; true: the id of the request just made.
  explicit DssRequestDsItem(bool sameCorrelation) : DssDsItem(kDssTypeRequest, sameCorrelation) {}
};

class PLAT_TEST_EXPORT DssObjectDsItem : public DssDsItem {
public:
  explicit DssObjectDsItem(bool sameCorrelation) : DssDsItem(kDssTypeObject, sameCorrelation) {}
};

class PLAT_TEST_EXPORT DssContinuationDsItem : public DsItem {
public:
  DssContinuationDsItem() = default;
  DssContinuationDsItem(const unsigned char* data, U4 count);

  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return bytes_.getLength() + headerSize_; }
  DsItem* clone() const override { return new DssContinuationDsItem(*this); }

  bool moreFollows() const { return moreFollows_; }
  void setMoreFollows() { moreFollows_ = true; }
  const std::string& bytes() const { return bytes_.bytes(); }

private:
  DsBytesItem bytes_;
  DsU2Item lengthItem_;
  U4 decodedLength_ = 0;
  U4 headerSize_ = kSegmentHeaderSize;
  bool moreFollows_ = false;
};

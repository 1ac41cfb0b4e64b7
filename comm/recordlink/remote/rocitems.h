// The remote-command protocol: an envelope (LL, marker 1) holds messages
// (LL, type, correlation id); a request is envelope [outer request [inner
// request [body]]], a reply envelope [outer reply [inner reply [one
// parameter]]]. Its parameters mostly put the code point first and count
// only their data in LL.
#pragma once

#include "comm/recordlink/items/dsitem.h"
#include "platform/classlib/iexception.h"

#include <string>
#include "platform/win/exports.h"

// Message types and parameter code points.
constexpr U2 kRocOuterRequest = 0x0002;
constexpr U2 kRocOuterReply = 0x0003;
constexpr U2 kRocInnerRequest = 0x0004;
constexpr U2 kRocInnerReply = 0x0005;
constexpr U2 kRocU2Parameter = 0x4000;
constexpr U2 kRocResult = 0x4001;
constexpr U2 kRocText4002 = 0x4002;
constexpr U2 kRocInteger = 0x4003;
constexpr U2 kRocText4005 = 0x4005;
constexpr U2 kRocText4008 = 0x4008;
constexpr U2 kRocValueList = 0x4009;
constexpr U2 kRocMessageList = 0x400A;
constexpr U2 kRocU2U4 = 0x400B;

// A code point the remote-command factory does not know.
class PLAT_TEST_EXPORT RocUnKnownCP : public IException {
public:
  explicit RocUnKnownCP(const char* text, unsigned long errorId = 0, Severity severity = unrecoverable)
      : IException(text, errorId, severity) {}
  const char* name() const override { return "RocUnKnownCP"; }
};

// The process-wide request correlation counter (16 bits, wrapping to 0).
PLAT_TEST_EXPORT void nextRequestCorrelationId();
PLAT_TEST_EXPORT U2 currentRequestCorrelationId();

// The compound base of every remote-command object: its sub-items come from
// the remote-command factory.
class PLAT_TEST_EXPORT RocCompoundDsItem : public CompoundDsItem {
public:
  DsItem* createSubDsItem(const DsInput& in, U4 offset) override;
  // Reads `count` code-point-first objects from the offset.
  void decomposeCount(const DsInput& in, U4& offset, U2 count);
};

// The new, empty object of a remote-command code point; throws RocUnKnownCP
// (logged) for any other.
PLAT_TEST_EXPORT DsItem* createRocItem(U2 codePoint);

class PLAT_TEST_EXPORT RocCodePointDsItem : public RocCompoundDsItem {
public:
  explicit RocCodePointDsItem(U2 codePoint = 0) : codePointItem_(codePoint) {}
  DsItem* find(U2 codePoint) override;
  U2 codePoint() const override { return codePointItem_.value(); }

protected:
  DsU2Item codePointItem_;
};

class PLAT_TEST_EXPORT RocEnvelopeDsItem : public RocCompoundDsItem {
public:
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }

private:
  static constexpr U4 kHeaderSize = 4;
  DsU2Item lengthItem_;
  DsU2Item markerItem_{1};
  U4 totalLength_ = 0;
};

// A request message: LL, type, correlation id, then its sub-items.
class PLAT_TEST_EXPORT RocRequestDsItem : public RocCodePointDsItem {
public:
  void compose(unsigned char* buffer, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }
  U2 correlationId() const { return correlationItem_.value(); }

protected:
  RocRequestDsItem(U2 type, bool keepCorrelation);

private:
  static constexpr U4 kHeaderSize = 6;
  DsU2Item lengthItem_;
  DsU2Item typeItem_;
  DsU2Item correlationItem_;
};

class PLAT_TEST_EXPORT RocOuterRequestDsItem : public RocRequestDsItem {
public:
  explicit RocOuterRequestDsItem(bool keepCorrelation) : RocRequestDsItem(kRocOuterRequest, keepCorrelation) {}
};

class PLAT_TEST_EXPORT RocInnerRequestDsItem : public RocRequestDsItem {
public:
  explicit RocInnerRequestDsItem(bool keepCorrelation) : RocRequestDsItem(kRocInnerRequest, keepCorrelation) {}
};

// A reply message: LL, type (its code point), correlation id; the outer one
// holds inner replies, an inner one exactly one parameter.
class RocOuterReplyDsItem : public RocCodePointDsItem {
public:
  explicit RocOuterReplyDsItem(U2 type = kRocOuterReply) : RocCodePointDsItem(type) {}
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }

private:
  static constexpr U4 kHeaderSize = 6;
  DsU2Item lengthItem_;
  DsU2Item correlationItem_;
  U4 totalLength_ = 0;
};

class RocInnerReplyDsItem : public RocCodePointDsItem {
public:
  explicit RocInnerReplyDsItem(U2 type = kRocInnerReply) : RocCodePointDsItem(type) {}
  void decompose(const DsInput& in, U4& offset) override;

private:
  DsU2Item lengthItem_;
  DsU2Item correlationItem_;
};

// A parameter: CP, LL (the data's length alone), the payload.
class PLAT_TEST_EXPORT RocParameterDsItem : public RocCompoundDsItem {
public:
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + payloadLength(); }
  DsItem* find(U2 codePoint) override { return codePoint == this->codePoint() ? this : nullptr; }
  U2 codePoint() const override { return codePointItem_.value(); }
  DsTextItem* payload() const { return payload_.get(); }
  U4 payloadLength() const { return payload_ ? payload_->getLength() : 0; }

protected:
  RocParameterDsItem(U2 codePoint, DsTextItem* payload) : codePointItem_(codePoint), payload_(payload) {}

private:
  static constexpr U4 kHeaderSize = 4;
  DsU2Item codePointItem_;
  DsU2Item lengthItem_;
  std::unique_ptr<DsTextItem> payload_;
  U4 dataLength_ = 0;
};

// A text parameter (0x4002, 0x4005, 0x4008); no bytes give `count` blanks.
class PLAT_TEST_EXPORT RocTextParameterDsItem : public RocParameterDsItem {
public:
  RocTextParameterDsItem(U2 codePoint, const void* bytes, U2 count)
      : RocParameterDsItem(codePoint, new DsTextItem(bytes, count)) {}
};

class PLAT_TEST_EXPORT RocU2ParameterDsItem : public RocCodePointDsItem {
public:
  RocU2ParameterDsItem() : RocCodePointDsItem(kRocU2Parameter) {}
  void decompose(const DsInput& in, U4& offset) override;
  U2 value() const { return valueItem_.value(); }

private:
  DsU2Item valueItem_;
};

// The result of a request: CP, result (4 bytes), count, then that many parameters.
class PLAT_TEST_EXPORT RocResultDsItem : public RocCodePointDsItem {
public:
  RocResultDsItem() : RocCodePointDsItem(kRocResult) {}
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }
  U4 result() const { return resultItem_.value(); }

private:
  static constexpr U4 kHeaderSize = 8;
  DsU2Item countItem_;
  DsU4Item resultItem_;
};

// A number of 1, 2 or 4 bytes: CP, width, value. Other widths are refused.
class PLAT_TEST_EXPORT RocIntegerDsItem : public RocCodePointDsItem {
public:
  RocIntegerDsItem() : RocCodePointDsItem(kRocInteger) {}
  void compose(unsigned char* buffer, U4& offset) override;
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return 4 + lengthItem_.value(); }
  U4 value() const { return value_; }

private:
  DsU2Item lengthItem_;
  U4 value_ = 0;
};

// One host message of a message list: id, type, severity, two names, data, text.
class PLAT_TEST_EXPORT RocMessageDsItem : public RocCompoundDsItem {
public:
  RocMessageDsItem();
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override;
  const std::string& id() const { return idItem_.text(); }
  const std::string& type() const { return typeItem_.text(); }
  U2 severity() const { return severityItem_.value(); }
  const std::string& data() const { return dataItem_.text(); }
  const std::string& text() const { return textItem_.text(); }

  // Converts identifier and text from the CCSID and writes the message to
  // the error log; answers 0 or the conversion's code.
  U2 formatText(U2 ccsid);
  // Appends the message to the caller's message buffer at `position` (0 for
  // a new buffer) and advances it; never writes past the buffer's size.
  void copyToBuffer(U2 ccsid, void* buffer, U2& position);

private:
  std::string idText_;
  std::string typeText_;
  std::string messageText_;
  DsTextItem idItem_;
  DsTextItem typeItem_;
  DsU2Item severityItem_;
  DsTextItem firstNameItem_;
  DsTextItem secondNameItem_;
  DsU2Item dataLengthItem_;
  DsTextItem dataItem_;
  DsU2Item textLengthItem_;
  DsTextItem textItem_;
};

class PLAT_TEST_EXPORT RocMessageListDsItem : public RocCodePointDsItem {
public:
  RocMessageListDsItem() : RocCodePointDsItem(kRocMessageList) {}
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return kHeaderSize + itemsLength(); }
  U2 messageCount() const { return countItem_.value(); }

private:
  static constexpr U4 kHeaderSize = 4;
  DsU2Item countItem_;
};

class PLAT_TEST_EXPORT RocU2U4DsItem : public RocCodePointDsItem {
public:
  RocU2U4DsItem() : RocCodePointDsItem(kRocU2U4) {}
  void decompose(const DsInput& in, U4& offset) override;
  U2 u2() const { return u2Item_.value(); }
  U4 u4() const { return u4Item_.value(); }

private:
  DsU2Item u2Item_;
  DsU4Item u4Item_;
};

// The outcome of a remote-command reply: 1 without an outer or inner reply,
// 0 without a result item, otherwise the result OR 0x30000000. The host
// messages go to the message buffer (when there is one) and the error log.
PLAT_TEST_EXPORT U4 processRemoteCmdReply(RocEnvelopeDsItem& reply, void* messageBuffer, U2 ccsid);

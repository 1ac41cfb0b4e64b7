// A request or reply chain: the envelopes of one exchange with a host server,
// and the builders that put record-level commands into a request chain.
#pragma once

#include "comm/recordlink/items/dss.h"

#include <memory>
#include <string>
#include "platform/win/exports.h"

class DdmConnection;

class PLAT_TEST_EXPORT DdmChain : public DdmFactoryDsItem {
public:
  explicit DdmChain(DdmConnection* connection = nullptr) : connection_(connection) {}
  DdmChain(const DdmChain& other) = default;

  // Appends an envelope and owns it; the envelope before it is marked
  // chained, and same-correlation when the two ids are equal.
  void addRequest(DssDsItem* envelope);
  // Appends a received envelope as it came.
  void addReply(DssDsItem* envelope) { add(envelope); }

  void compose(unsigned char* buffer, U4& offset) override { composeItems(buffer, offset); }
  // A chain is only sent: this reads nothing and writes a line to the log.
  void decompose(const DsInput& in, U4& offset) override;
  U4 getLength() const override { return itemsLength(); }
  DsItem* clone() const override { return new DdmChain(*this); }

  // True when one of the reply envelopes reports a severity of 8 or more.
  bool hasError();
  DssDsItem* envelope(U4 index) const { return dynamic_cast<DssDsItem*>(at(index)); }
  DdmConnection* connection() const { return connection_; }

  // Record-level requests of an opened file, each in its own envelope.
  void addOpenRequest(const ScalarDsItem& declaredName, const unsigned char* controlBlock, U2 count);
  void addDeleteRequest(const ScalarDsItem& declaredName);
  void addControlDataRequest(U2 codePoint, const ScalarDsItem& declaredName, const unsigned char* control,
                             U2 controlLength);
  void addOptionControlRequest(U2 codePoint, const ScalarDsItem& declaredName, const unsigned char* options,
                               const unsigned char* control, U2 controlLength);
  void addOptionRequest(U2 codePoint, const ScalarDsItem& declaredName, const unsigned char* options);
  void addCloseRequest(const ScalarDsItem& declaredName, U1 closeOption);

  void addGetRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control, U2 length);
  void addGetdRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control, U2 length);
  void addGetkRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control, U2 length);
  void addPutdrRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control, U2 length);
  void addPutRequest(const ScalarDsItem& name, const unsigned char* control, U2 length);
  void addRlsrcdRequest(const ScalarDsItem& name, const unsigned char* options);
  void addUpdRequest(const ScalarDsItem& name, const unsigned char* options);
  // Records for the command just added: a record-data object in an object
  // envelope that keeps the command's correlation id.
  void addRecordData(const unsigned char* bytes, U4 count);

  // Connection requests, each in its own envelope.
  void addExchangeServerAttributes();
  void addAccessSecurity(const char* token, int substitute);
  void addSecurityCheck(const std::string& userId, const std::string& password, int substitute);
  void addCommit();
  void addRollback();
  void addStartCommitmentControl(U2 lockLevel);
  void addSubmitRemoteCommand(const std::string& command);

  // Reply readers: a has-reader finds the first item of its code point (it
  // stays in the chain); a get-reader takes it out, so a second one finds the
  // next. A get-reader whose item is absent answers an empty value.
  DsItem* hasUowdsp() { return find(0x2115); }
  U1 getUowdsp();
  DsItem* hasExtnam() { return find(0x115E); }
  std::unique_ptr<ScalarDsItem> getExtnam();
  DsItem* hasSrvrlslv() { return find(0x115A); }
  std::unique_ptr<ScalarDsItem> getSrvrlslv();
  DsItem* hasMgrlvlls();
  // A copy of the list of the server-attributes reply, which is deleted.
  std::unique_ptr<DdmValueListDsItem> getMgrlvlls();
  DsItem* hasSecmec() { return find(0x11A2); }
  U2 getSecmec();
  DsItem* hasSectkn() { return find(0x11DC); }
  std::string getSectkn();
  DsItem* hasSvrcod() { return find(0x1149); }
  U2 getSvrcod();
  DsItem* hasSecchkcd() { return find(0x11A4); }
  U1 getSecchkcd();
  DsItem* hasParmD10E() { return find(0xD10E); }
  std::string getParmD10E() { return takeBytes(0xD10E); }
  DsItem* hasParmD111() { return find(0xD111); }
  std::string getParmD111() { return takeBytes(0xD111); }
  DsItem* hasParmD112() { return find(0xD112); }
  std::string getParmD112() { return takeBytes(0xD112); }
  DsItem* hasParmD116() { return find(0xD116); }
  std::string getParmD116() { return takeBytes(0xD116); }
  DsItem* hasParmD117() { return find(0xD117); }
  std::string getParmD117() { return takeBytes(0xD117); }
  DsItem* hasCmdcmprm() { return find(0x124B); }
  DsItem* hasEnduowrm() { return find(0x220C); }
  DsItem* hasExcsatrd() { return find(0x1443); }

private:
  std::unique_ptr<ScalarDsItem> takeScalarItem(U2 codePoint);
  std::string takeBytes(U2 codePoint);
  template <class Value>
  auto takeValue(U2 codePoint) -> decltype(Value().value());

  DdmConnection* connection_;
};

// The 26-byte host form of a job identifier "number/user/name" (EBCDIC):
// name in positions 1-10, user in 11-20, number in 21-26, blanks (0x40) elsewhere.
PLAT_TEST_EXPORT void qualifiedJobName(const ScalarDsItem& job, std::string& out);

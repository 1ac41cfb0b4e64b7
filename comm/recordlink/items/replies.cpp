#include "comm/recordlink/items/replies.h"

#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/conversation.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "platform/codepage/codepage.h"

#include <cstdio>
#include <unordered_map>

namespace {

using Creator = DsItem* (*)();

template <class T>
DsItem* create() {
  return new T;
}

const std::unordered_map<U2, Creator>& factoryTable() {
  static const std::unordered_map<U2, Creator> table = [] {
    std::unordered_map<U2, Creator> t;
#define DDM_ENTRY(Name, CodePoint, ...) t.emplace(CodePoint, &create<Name>);
    DDM_REPLY_MESSAGES(DDM_ENTRY)
    DDM_REPLY_SCALARS(DDM_ENTRY)
    DDM_REPLY_DATA(DDM_ENTRY)
#undef DDM_ENTRY
    for (auto entry : {std::pair<U2, Creator>{DdmSectkn::kCodePoint, &create<DdmSectkn>},
                       {DdmParm115D::kCodePoint, &create<DdmParm115D>},
                       {DdmParm114A::kCodePoint, &create<DdmParm114A>},
                       {DdmParm113F::kCodePoint, &create<DdmParm113F>},
                       {DdmMgrlvlls::kCodePoint, &create<DdmMgrlvlls>},
                       {DdmK38msgrm::kCodePoint, &create<DdmK38msgrm>}})
      t.emplace(entry.first, entry.second);
    return t;
  }();
  return table;
}

// Hexadecimal digits, two per byte, without leading zero bytes.
std::string codePointText(U2 codePoint) {
  char text[8];
  std::snprintf(text, sizeof text, codePoint > 0xFF ? "%04X" : "%02X", codePoint);
  return text;
}

void reportByte(unsigned long message, const DsDataItem* payload) {
  const auto* byte = dynamic_cast<const DsU1Item*>(payload);
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte ? byte->value() : 0);
  reportError(recordMessage(message, {text}));
}

}  // namespace

DsItem* createDdmItem(const DsInput& in, U4 offset) {
  const U2 codePoint = getU2(in.at(offset, 4, "the header of an object") + 2);
  const auto& table = factoryTable();
  const auto it = table.find(codePoint);
  if (it != table.end()) return it->second();
  reportError(recordMessage(kMsgUnknownCodePoint, {codePointText(codePoint)}));
  return new DdmUnknownParm;
}

U4 ddmFactoryCodePointCount() { return static_cast<U4>(factoryTable().size()); }

namespace {

// Message types for which the application's handler is asked.
bool asksHandler(const std::string& type) { return type == "15" || type == "14" || type == "F0"; }

// The host CCSID of the conversation the reply arrives on (37 while the
// conversation does not know it: 0 or 0xFFFF).
U2 currentHostCcsid() {
  Conversation* conversation = Conversation::currentConversation();
  const U2 ccsid = conversation ? conversation->jobCcsid() : 0;
  return ccsid && ccsid != 0xFFFF ? ccsid : static_cast<U2>(codepage::kDefaultHostCcsid);
}

}  // namespace

void DdmK38msgrm::decompose(const DsInput& in, U4& offset) {
  const U2 ccsid = currentHostCcsid();
  DdmReplyDsItem::decompose(in, offset);
  DdmCodePageConverter& converter = DdmGlobal::converter();
  std::string id;
  if (const auto* item = dynamic_cast<ScalarDsItem*>(find(0xD112))) {
    id = item->payloadBytes();
    converter.fromHost(id, ccsid);
  } else if (const auto* severity = dynamic_cast<ScalarDsItem*>(find(kCodePointSeverity))) {
    const auto* value = dynamic_cast<const DsU2Item*>(severity->payload());
    if (value && value->value() != 0) reportError(recordMessage(kMsgSeverityWithoutId, {std::to_string(value->value())}));
  }
  std::string text;
  if (const auto* item = dynamic_cast<ScalarDsItem*>(find(0xD116))) {
    text = item->payloadBytes();
    converter.fromHost(text, ccsid);
  }
  std::string type = "15";
  if (const auto* item = dynamic_cast<ScalarDsItem*>(find(0xD117))) {
    type = item->payloadBytes();
    converter.fromHost(type, ccsid);
  }
  if (!id.empty() || !text.empty()) reportError(id + ": " + text);
  if (id.empty() || !asksHandler(type)) return;
  if (DdmGlobal::errorLog().callMessageHandler(id.c_str()) != 0) return;
  const std::string refusal = recordMessage(kMsgHandlerRefused, {id});
  HvncTarsinHandlerException e(refusal.c_str(), kMsgHandlerRefused);
  reportError(refusal);
  e.addLocation(IExceptionLocation("K38MSG", "DdmK38msgrm::decompose(const unsigned char*const,U4&)", __LINE__));
  throw e;
}

void DdmParm114A::decompose(const DsInput& in, U4& offset) {
  ScalarDsItem::decompose(in, offset);
  reportByte(kMsgParm114A, payload());
}

void DdmParm113F::decompose(const DsInput& in, U4& offset) {
  ScalarDsItem::decompose(in, offset);
  reportByte(kMsgParm113F, payload());
}

#include "comm/recordlink/items/connectionops.h"
#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/ddmconnection.h"

#include <memory>

namespace {

constexpr const char* kExternalName = "Tolqa Client";
constexpr const char* kReleaseLevel = "Version 2.00";

std::unique_ptr<DssDsItem> envelopeWith(DdmCommandDsItem* command) {
  auto envelope = std::make_unique<DssRequestDsItem>(false);
  envelope->add(command);
  return envelope;
}

U2 mechanism(int substitute) { return substitute ? kSecmecSubstitute : kSecmecPassword; }

}  // namespace

void DdmChain::addExchangeServerAttributes() {
  const U2 ccsid = connection_ ? connection_->dataStreamCcsid() : DdmConnection::kDataStreamCcsid;
  std::string name = kExternalName;
  std::string level = kReleaseLevel;
  DdmCodePageConverter& converter = DdmGlobal::converter();
  converter.toHost(name, ccsid);
  converter.toHost(level, ccsid);
  auto* command = new DdmExcsat;
  auto envelope = envelopeWith(command);
  command->add(new DdmExtnam(new DsBytesItem(name)));
  command->add(new DdmSrvrlslv(new DsBytesItem(level)));
  if (connection_ && connection_->networkType() != 0) {
    auto* levels = new DdmMgrlvlls;
    levels->addPair(kSecurityManager, kSecurityManagerLevel);
    command->add(levels);
  }
  addRequest(envelope.release());
}

void DdmChain::addAccessSecurity(const char* token, int substitute) {
  auto* command = new DdmAccsec;
  auto envelope = envelopeWith(command);
  command->add(new DdmSecmec(new DsU2Item(mechanism(substitute))));
  if (substitute) command->add(new DdmSectkn(token));
  addRequest(envelope.release());
}

void DdmChain::addSecurityCheck(const std::string& userId, const std::string& password, int substitute) {
  auto* command = new DdmSecchk;
  auto envelope = envelopeWith(command);
  command->add(new DdmSecmec(new DsU2Item(mechanism(substitute))));
  command->add(new DdmPassword(password));
  command->add(new DdmUsrid(userId));
  addRequest(envelope.release());
}

void DdmChain::addCommit() {
  auto* command = new DdmCommitCmd;
  auto envelope = envelopeWith(command);
  command->add(new DdmParm11B5);
  addRequest(envelope.release());
}

void DdmChain::addRollback() {
  auto* command = new DdmRollbackCmd;
  auto envelope = envelopeWith(command);
  command->add(new DdmParm11B5);
  addRequest(envelope.release());
}

void DdmChain::addStartCommitmentControl(U2 lockLevel) {
  auto* command = new DdmStartCommitCmd;
  auto envelope = envelopeWith(command);
  command->add(new DdmParm11BA);
  command->add(new DdmParm1472(lockLevel));
  addRequest(envelope.release());
}

void DdmChain::addSubmitRemoteCommand(const std::string& commandText) {
  auto* command = new DdmSubmitRemoteCmd;
  auto envelope = envelopeWith(command);
  command->add(new DdmParmD103(commandText));
  addRequest(envelope.release());
}

// ---- readers ------------------------------------------------------------------

std::unique_ptr<ScalarDsItem> DdmChain::takeScalarItem(U2 codePoint) {
  DsItem* item = extract(codePoint);
  if (auto* scalar = dynamic_cast<ScalarDsItem*>(item)) return std::unique_ptr<ScalarDsItem>(scalar);
  if (item != this) delete item;
  return nullptr;
}

std::string DdmChain::takeBytes(U2 codePoint) {
  const auto scalar = takeScalarItem(codePoint);
  return scalar ? scalar->payloadBytes() : std::string();
}

template <class Value>
auto DdmChain::takeValue(U2 codePoint) -> decltype(Value().value()) {
  const auto scalar = takeScalarItem(codePoint);
  const auto* value = scalar ? dynamic_cast<const Value*>(scalar->payload()) : nullptr;
  return value ? value->value() : decltype(Value().value()){};
}

U1 DdmChain::getUowdsp() { return takeValue<DsU1Item>(0x2115); }
U2 DdmChain::getSecmec() { return takeValue<DsU2Item>(0x11A2); }
U2 DdmChain::getSvrcod() { return takeValue<DsU2Item>(0x1149); }
U1 DdmChain::getSecchkcd() { return takeValue<DsU1Item>(0x11A4); }
std::string DdmChain::getSectkn() { return takeBytes(0x11DC); }
std::unique_ptr<ScalarDsItem> DdmChain::getExtnam() { return takeScalarItem(0x115E); }
std::unique_ptr<ScalarDsItem> DdmChain::getSrvrlslv() { return takeScalarItem(0x115A); }

DsItem* DdmChain::hasMgrlvlls() { return find(kCodePointManagerLevels); }

std::unique_ptr<DdmValueListDsItem> DdmChain::getMgrlvlls() {
  std::unique_ptr<DsItem> attributes(extract(kCodePointServerAttributes));
  if (attributes.get() == this) attributes.release();
  if (!attributes) return nullptr;
  auto* list = dynamic_cast<DdmValueListDsItem*>(attributes->find(kCodePointManagerLevels));
  if (!list) return nullptr;
  auto copy = std::make_unique<DdmMgrlvlls>();
  for (U2 value : list->values()) copy->addValue(value);
  return copy;
}

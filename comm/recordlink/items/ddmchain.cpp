#include "comm/recordlink/items/ddmchain.h"

#include "comm/recordlink/items/recordcmds.h"
#include "comm/recordlink/link/errorlog.h"
#include "platform/classlib/iexception.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr unsigned char kJobSeparator = 0x61;  // "/" in EBCDIC
constexpr unsigned char kEbcdicBlank = 0x40;
constexpr std::size_t kQualifiedJobSize = 26;

[[noreturn]] void refuseCodePoint(U2 codePoint) {
  char text[8];
  std::snprintf(text, sizeof text, "Ox%04X", codePoint);
  ITHROW(IInvalidParameter(text, 0));
}

// A new request envelope holding the command with the declared name first.
std::unique_ptr<DssDsItem> requestFor(DdmCommandDsItem* command, const ScalarDsItem& declaredName) {
  command->add(new ScalarDsItem(declaredName));
  auto envelope = std::make_unique<DssRequestDsItem>(false);
  envelope->add(command);
  return envelope;
}

}  // namespace

DdmCommandDsItem* createRecordCommand(U2 codePoint, std::initializer_list<U2> allowed) {
  if (std::find(allowed.begin(), allowed.end(), codePoint) == allowed.end()) return nullptr;
  switch (codePoint) {
#define DDM_CREATE_COMMAND(Name, CodePoint) \
  case CodePoint: return new Name;
    DDM_RECORD_COMMANDS(DDM_CREATE_COMMAND)
#undef DDM_CREATE_COMMAND
    default: return nullptr;
  }
}

void DdmChain::addRequest(DssDsItem* envelope) {
  if (!envelope) return;
  if (auto* previous = dynamic_cast<DssDsItem*>(last())) {
    previous->setChained();
    if (previous->correlationId() == envelope->correlationId()) previous->setSameCorrelation();
  }
  add(envelope);
}

void DdmChain::addRecordData(const unsigned char* bytes, U4 count) {
  auto envelope = std::make_unique<DssObjectDsItem>(true);
  envelope->add(new DdmRecordDataParm(bytes, count));
  addRequest(envelope.release());
}

void DdmChain::decompose(const DsInput&, U4&) {
  reportError("Cannot decompose a DdmChain object; they can only be sent.\n");
}

bool DdmChain::hasError() {
  for (U4 i = 0; i < count(); ++i)
    if (DssDsItem* dss = envelope(i); dss && dss->hasError()) return true;
  return false;
}

void DdmChain::addOpenRequest(const ScalarDsItem& declaredName, const unsigned char* controlBlock, U2 count) {
  auto* command = new DdmOpenCmd;
  auto envelope = requestFor(command, declaredName);
  command->add(new DdmControlBlockParm(controlBlock, count));
  addRequest(envelope.release());
}

void DdmChain::addDeleteRequest(const ScalarDsItem& declaredName) {
  addRequest(requestFor(new DdmDelCmd, declaredName).release());
}

void DdmChain::addCloseRequest(const ScalarDsItem& declaredName, U1 closeOption) {
  auto* command = new DdmCloseCmd;
  auto envelope = requestFor(command, declaredName);
  command->add(new DdmCloseOptionParm(closeOption));
  addRequest(envelope.release());
}

void DdmChain::addControlDataRequest(U2 codePoint, const ScalarDsItem& declaredName, const unsigned char* control,
                                     U2 controlLength) {
  DdmCommandDsItem* command = createRecordCommand(codePoint, {DdmPutCmd::kCodePoint});
  if (!command) refuseCodePoint(codePoint);
  auto envelope = requestFor(command, declaredName);
  command->add(new DdmControlDataParm(control, controlLength));
  addRequest(envelope.release());
}

void DdmChain::addOptionControlRequest(U2 codePoint, const ScalarDsItem& declaredName, const unsigned char* options,
                                       const unsigned char* control, U2 controlLength) {
  DdmCommandDsItem* command = createRecordCommand(
      codePoint, {DdmGetCmd::kCodePoint, DdmGetdCmd::kCodePoint, DdmGetkCmd::kCodePoint, DdmPutdrCmd::kCodePoint});
  if (!command) refuseCodePoint(codePoint);
  auto envelope = requestFor(command, declaredName);
  command->add(new DdmOptionListParm(options, kOptionListSize));
  command->add(new DdmControlDataParm(control, controlLength));
  addRequest(envelope.release());
}

void DdmChain::addOptionRequest(U2 codePoint, const ScalarDsItem& declaredName, const unsigned char* options) {
  DdmCommandDsItem* command = createRecordCommand(
      codePoint, {DdmFeodCmd::kCodePoint, DdmRlsrcdCmd::kCodePoint, DdmUpdCmd::kCodePoint});
  if (!command) refuseCodePoint(codePoint);
  auto envelope = requestFor(command, declaredName);
  command->add(new DdmOptionListParm(options, kOptionListSize));
  addRequest(envelope.release());
}

void DdmChain::addGetRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control,
                             U2 length) {
  addOptionControlRequest(DdmGetCmd::kCodePoint, name, options, control, length);
}
void DdmChain::addGetdRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control,
                              U2 length) {
  addOptionControlRequest(DdmGetdCmd::kCodePoint, name, options, control, length);
}
void DdmChain::addGetkRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control,
                              U2 length) {
  addOptionControlRequest(DdmGetkCmd::kCodePoint, name, options, control, length);
}
void DdmChain::addPutdrRequest(const ScalarDsItem& name, const unsigned char* options, const unsigned char* control,
                               U2 length) {
  addOptionControlRequest(DdmPutdrCmd::kCodePoint, name, options, control, length);
}
void DdmChain::addPutRequest(const ScalarDsItem& name, const unsigned char* control, U2 length) {
  addControlDataRequest(DdmPutCmd::kCodePoint, name, control, length);
}
void DdmChain::addRlsrcdRequest(const ScalarDsItem& name, const unsigned char* options) {
  addOptionRequest(DdmRlsrcdCmd::kCodePoint, name, options);
}
void DdmChain::addUpdRequest(const ScalarDsItem& name, const unsigned char* options) {
  addOptionRequest(DdmUpdCmd::kCodePoint, name, options);
}

void qualifiedJobName(const ScalarDsItem& job, std::string& out) {
  const std::string text = job.payloadBytes();
  out.assign(kQualifiedJobSize, static_cast<char>(kEbcdicBlank));
  const std::size_t first = text.find(static_cast<char>(kJobSeparator));
  const std::size_t second =
      first == std::string::npos ? std::string::npos : text.find(static_cast<char>(kJobSeparator), first + 1);
  if (second == std::string::npos) return;
  // Each part is laid over from its slot; a long part runs on, but never past
  // the 26 bytes of the host form.
  const auto lay = [&out](std::size_t position, const std::string& part) {
    if (position >= out.size()) return;
    const std::size_t n = std::min(part.size(), out.size() - position);
    out.replace(position, n, part, 0, n);
  };
  lay(0, text.substr(second + 1));
  lay(10, text.substr(first + 1, second - first - 1));
  lay(20, text.substr(0, first));
}

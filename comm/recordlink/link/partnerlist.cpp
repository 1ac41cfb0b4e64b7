#include "comm/recordlink/link/partnerlist.h"

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/lowmemory.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/signonprompt.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/recordtexts.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/library.h"
#include "platform/win/process.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kNodeLibrary = "GANTRY32.DLL";
constexpr const char* kNodeEntry = "Gantry";
constexpr const char* kNodeStartProgram = "snastart";
constexpr const char* kEmulatorLibrary = "TWVCFG32.DLL";
constexpr const char* kEmulatorQuery = "TWVAPPC_QueryConfiguredSystems";
constexpr const char* kEmulatorCleanup = "TWVAPPC_Cleanup";
constexpr unsigned long kBoxTitle = recordtext::kHostConnection;
constexpr unsigned long kBoxText = recordtext::kPartnersNotListed;  // "%s": the node's return code

// The node's partner query block and its fields (little-endian).
constexpr std::size_t kPartnerBlockSize = 56;
constexpr std::size_t kVerbOffset = 0;
constexpr std::size_t kFormatOffset = 3;
constexpr std::size_t kRcOffset = 4;
constexpr std::size_t kBufferOffset = 12;
constexpr std::size_t kBufferSizeOffset = 16;
constexpr std::size_t kCountOffset = 24;
constexpr std::size_t kOptionsOffset = 28;
constexpr std::uint16_t kVerbQueryPartners = 0x2112;
constexpr std::uint8_t kFormatPartners = 0x30;
constexpr std::uint8_t kListOptions = 0x12;
constexpr std::uint32_t kWorkBufferSize = 1000;
constexpr std::uint16_t kEntriesAsked = 10;
constexpr std::uint16_t kRcNodeNotStarted = 0x1B00;
constexpr int kNodeAttempts = 3;
constexpr std::size_t kNameLength = 8;

// The emulator's answer: 32 zero-terminated names of 10 bytes.
constexpr int kEmulatorEntries = 32;
constexpr int kEmulatorEntrySize = 10;

using NodeEntry = void (*)(unsigned char*, std::uint32_t);
using EmulatorQuery = int (*)(std::uint32_t, std::int32_t*, char*);
using EmulatorCleanup = void (*)();

std::uint16_t load16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void store16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void store32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::unique_ptr<plat::Library> tryLoad(const char* name) {
  try {
    return std::make_unique<plat::Library>(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::string trimmedRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

void showFailure(const std::string& rcText) {
  if (!canAskTheUser()) return;
  try {
    const IResourceLibrary texts(kRecordTexts);
    std::string text = static_cast<const std::string&>(texts.loadString(kBoxText));
    for (std::size_t at = 0; (at = text.find("%s", at)) != std::string::npos; at += rcText.size())
      text.replace(at, 2, rcText);
    IMessageBox box(IWindow::desktopWindow());
    box.setTitle(texts.loadString(kBoxTitle));
    box.show(IString(text), IMessageBox::okButton | IMessageBox::warningIcon);
  } catch (const IException& e) {
    reportError(std::string("The APPC partner message could not be shown: ") + e.what());
  }
}

}  // namespace

void PartnerList::add(const std::string& name) {
  if (name.empty()) return;
  if (!list_.empty()) list_ += ' ';
  DdmGlobal::protocolMgr().setNetworkProtocol(name, "*SNA");
  list_ += name;
}

std::string PartnerList::query(bool showMessages) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (computed_) return list_;
  computed_ = true;
  try {
    bool nodeLibraryFound = false;
    queryNode(showMessages, nodeLibraryFound);
    if (!nodeLibraryFound) queryEmulator();
  } catch (const std::exception& e) {
    reportError(std::string("The APPC partners could not be listed: ") + e.what());
  }
  return list_;
}

std::string PartnerList::queryNode(bool showMessages, bool& nodeLibraryFound) {
  const std::unique_ptr<plat::Library> node = tryLoad(kNodeLibrary);
  nodeLibraryFound = node != nullptr;
  if (!node) return list_;
  std::string rcText = "0";
  NodeEntry entry = nullptr;
  try {
    entry = node->proc<NodeEntry>(kNodeEntry);
  } catch (const std::exception&) {
    reportError(recordMessage(kMsgNodeCallFailed, {kNodeEntry, "(no such entry)"}));
    if (showMessages) showFailure(rcText);
    return list_;
  }

  // The work buffer's address goes into a 32-bit field of the block.
  const std::unique_ptr<unsigned char, void (*)(void*)> buffer(lowAlloc(kWorkBufferSize), lowFree);
  unsigned char block[kPartnerBlockSize] = {};
  store16(block + kVerbOffset, kVerbQueryPartners);
  block[kFormatOffset] = kFormatPartners;
  store32(block + kBufferOffset, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(buffer.get())));
  store32(block + kBufferSizeOffset, kWorkBufferSize);
  store16(block + kCountOffset, kEntriesAsked);
  block[kOptionsOffset] = kListOptions;

  bool failed = false;
  int attempts = 0;
  while (!failed && list_.empty() && attempts < kNodeAttempts) {
    ++attempts;
    entry(block, kPartnerBlockSize);
    const std::uint16_t rc = load16(block + kRcOffset);
    if (rc == 0) {
      // Each entry starts with its own length; an entry that claims to
      // reach past the work buffer ends the list.
      const unsigned count = load16(block + kCountOffset);
      std::size_t at = 0;
      for (unsigned i = 0; i < count && at + 2 <= kWorkBufferSize; ++i) {
        const std::size_t length = load16(buffer.get() + at);
        if (length < 2 || at + length > kWorkBufferSize) break;
        const std::size_t nameLength = std::min(kNameLength, length - 2);
        add(trimmedRight(std::string(reinterpret_cast<const char*>(buffer.get() + at + 2), nameLength)));
        at += length;
      }
    } else if (rc == kRcNodeNotStarted) {
      rcText = std::to_string(rc);
      try {
        plat::ProcessOptions options;
        options.hidden = true;
        plat::Process start = plat::Process::start(kNodeStartProgram, {}, options);
        start.wait();  // the exit code tells nothing the next query does not
      } catch (const std::exception&) {
        reportError("Error when starting Tellweave node");
        failed = true;
      }
    } else {
      rcText = std::to_string(rc);
      reportError(recordMessage(kMsgNodeCallFailed, {kNodeEntry, rcText}));
      failed = true;
    }
  }
  // A third attempt that found partners after all is no failure.
  if ((failed || list_.empty()) && showMessages) showFailure(rcText);
  return list_;
}

std::string PartnerList::queryEmulator() {
  const std::unique_ptr<plat::Library> emulator = tryLoad(kEmulatorLibrary);
  if (!emulator) return list_;
  EmulatorQuery queryEntry = nullptr;
  EmulatorCleanup cleanup = nullptr;
  try {
    queryEntry = emulator->proc<EmulatorQuery>(kEmulatorQuery);
    cleanup = emulator->proc<EmulatorCleanup>(kEmulatorCleanup);
  } catch (const std::exception&) {
    reportError(recordMessage(kMsgNodeCallFailed, {"QueryConfiguredSystem", "(no such entry)"}));
    return list_;
  }
  char names[kEmulatorEntries * kEmulatorEntrySize] = {};
  std::int32_t count = 0;
  const std::uint32_t desktop = IApplication::hasDesktop() ? IWindow::desktopWindow()->handle().asUnsigned() : 0;
  const int rc = queryEntry(desktop, &count, names);
  if (rc != 0) {
    reportError(recordMessage(kMsgNodeCallFailed, {"QueryConfiguredSystem", std::to_string(rc)}));
  } else {
    // At most the entries the buffer holds; each name ends at its zero or
    // at the end of its entry.
    for (int i = 0; i < count && i < kEmulatorEntries; ++i) {
      const char* name = names + i * kEmulatorEntrySize;
      add(std::string(name, strnlen(name, kEmulatorEntrySize)));
    }
  }
  cleanup();
  return list_;
}

namespace DdmGlobal {
PartnerList& partnerList() {
  static PartnerList list;
  return list;
}
}  // namespace DdmGlobal

std::string checkSnaNode() { return DdmGlobal::partnerList().query(true); }

std::string HVNR_getPluList() { return DdmGlobal::partnerList().query(false); }

// The per-open state of the record-level file API and the return-code
// handlers every exported function of the record API runs its body in.
#pragma once

#include <cstdint>
#include <string>

#include "comm/recordlink/items/dsitem.h"
#include "comm/recordlink/items/feedback.h"
#include "platform/win/handles.h"
#include "platform/win/exports.h"

class DdmChain;
class DdmConnection;

// Offsets of the file control block the caller owns. The pointer fields are
// 32 bits wide: the library's areas live below 4 GB, so their addresses fit.
namespace ufcb {
constexpr std::size_t kFileFlags = 0;
constexpr std::size_t kInputSide = 4;
constexpr std::size_t kOutputSide = 8;
constexpr std::size_t kOpenFeedback = 12;
constexpr std::size_t kIoFeedback = 16;
constexpr std::size_t kOpenFile = 20;
constexpr std::size_t kHostPart = 32;
constexpr std::size_t kCloseOption = 78;
constexpr std::size_t kDirection = 79;  // 0x20 input, 0x10 output
constexpr std::size_t kBlocking = 88;   // 0x20 blocked
constexpr std::size_t kLengthSource = 92;  // 0x02 the alternate record length

constexpr std::uint32_t kFileFlagsSize = 140;
constexpr std::uint32_t kOpenFeedbackSize = 32648;
constexpr std::uint32_t kIoFeedbackSize = 4178;
constexpr std::uint32_t kBlockControlSize = 20;
}  // namespace ufcb

// A 32-bit pointer field of the control block or of a block control.
PLAT_TEST_EXPORT std::uint32_t loadField(const unsigned char* at);
PLAT_TEST_EXPORT void storeField(unsigned char* at, std::uint32_t value);
PLAT_TEST_EXPORT void* fieldPointer(std::uint32_t value);
PLAT_TEST_EXPORT std::uint32_t pointerField(const void* p);

class DdmOpenFile {
public:
  DdmOpenFile(DdmConnection& connection, unsigned char* controlBlock, std::uint16_t length);
  // Frees the buffers and areas (their fields become 0) and leaves the
  // connection's list.
  ~DdmOpenFile();
  DdmOpenFile(const DdmOpenFile&) = delete;
  DdmOpenFile& operator=(const DdmOpenFile&) = delete;

  DdmConnection& connection() const { return *connection_; }
  const ScalarDsItem& declaredName() const { return declaredName_; }
  unsigned char* controlBlock() const { return ufcb_; }
  std::uint16_t controlBlockLength() const { return ufcbLength_; }

  // A byte of the host part; 0 past the block's length (a short block has none).
  unsigned char byteAt(std::size_t offset) const { return offset < ufcbLength_ ? ufcb_[offset] : 0; }
  bool input() const { return byteAt(ufcb::kDirection) & 0x20; }
  bool output() const { return byteAt(ufcb::kDirection) & 0x10; }
  bool blocked() const { return byteAt(ufcb::kBlocking) & 0x20; }
  bool commitControlled() const { return commitControlled_; }

  unsigned char* fileFlags() const;
  unsigned char* openFeedbackArea() const;
  unsigned char* ioFeedbackArea() const;
  unsigned char* inputBlockControl() const;   // blocked input only, else null
  unsigned char* outputBlockControl() const;  // blocked output only, else null
  unsigned char* inputBuffer() const { return inputBuffer_; }
  unsigned char* outputBuffer() const { return outputBuffer_; }
  std::uint32_t inputBufferLength() const { return inputBufferLength_; }
  std::uint32_t outputBufferLength() const { return outputBufferLength_; }

  // Feedback from a reply into the areas and block controls.
  void copyOpenFeedback(const DsOpenFeedbackItem& feedback);
  void copyIoFeedback(const DsIoFeedbackItem& feedback);
  // The records of a get into the input buffer; more than it holds throws
  // HvncInputBufferOverflow after logging message 184.
  void copyRecords(const std::string& records);
  // Once, after the open feedback was copied.
  void allocateBuffers();

  std::uint16_t recordLength() const;
  int pendingOutputRecords() const;
  std::uint32_t outputByteCount() const;
  void resetInput();
  void resetOutput();

  // The I/O feedback area's counters and operation code.
  void setOperation(std::uint16_t code);
  void countPut() { addCount(2); }
  void countGet() { addCount(6); }
  void countOther() { addCount(14); }

private:
  // Frees the buffers and areas and sets their fields to 0.
  void release();
  int unwrittenRecords() const;
  void keepUnwrittenRecords(int unwritten);
  void addCount(std::size_t offset);

  DdmConnection* connection_;
  ScalarDsItem declaredName_;
  unsigned char* ufcb_;
  std::uint16_t ufcbLength_;
  unsigned char* inputBuffer_ = nullptr;
  unsigned char* outputBuffer_ = nullptr;
  std::uint32_t inputBufferLength_ = 0;
  std::uint32_t outputBufferLength_ = 0;
  bool spacingFromLength_ = false;
  bool commitControlled_ = false;
  std::uint16_t recordSpacing_ = 0;
};

// The open files: offset 20 of an opened control block holds the file's
// handle in this table.
plat::HandleTable<DdmOpenFile>& openFiles();
// The file's state from offset 20 of an opened control block; throws
// IInvalidParameter for a block that is not open.
DdmOpenFile& openFileOf(unsigned char* controlBlock);

// The handlers of an exported function of the record API, in the order
// tried: each kind present turns its exception into its return code; an
// exception whose kind is absent goes to the class-library handler (logged,
// 3). `signature` is logged for an exception of no known class (none: 3
// without logging).
enum RecordHandler : unsigned {
  kHandleComm = 1,         // communication: the mapped error id
  kHandleHostMessage = 2,  // the message handler refused: 12
  kHandleLogonCancel = 4,  // 10
  kHandleDownlevel = 8,    // 17
  kHandleAliasFile = 16,   // 16
  kHandleNoDefault = 32,   // 15
};
int runRecordCall(unsigned handlers, const char* signature, int (*body)(void*), void* context);

template <class Body>
int recordCall(unsigned handlers, const char* signature, Body body) {
  return runRecordCall(handlers, signature, [](void* b) { return (*static_cast<Body*>(b))(); }, &body);
}

// Exchanges a request chain on the file's connection: the mapped code of a
// failed exchange, 2 for an error reply message, else 0.
int exchangeChecked(DdmConnection& connection, DdmChain& request, DdmChain& reply);

// Record API return codes.
constexpr int kRecordOk = 0;
constexpr int kRecordHostError = 2;
constexpr int kRecordUnexpected = 3;
constexpr int kRecordLogonCancelled = 10;
constexpr int kRecordHandlerRefused = 12;
constexpr int kRecordCommitState = 13;
constexpr int kRecordNoDefaultServer = 15;
constexpr int kRecordAliasFileMissing = 16;
constexpr int kRecordDownlevelHost = 17;

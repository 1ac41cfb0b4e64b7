// The record-level file API: opening and closing a file control block, the
// record functions that work on it, and the return codes of every failure.
#include "comm/recordlink/api/recordfile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/lowmemory.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"
#include "platform/win/handles.h"

namespace {

// Reads in the machine's own byte order. memcpy is used because fields lie at odd offsets, such as
// 71 and 73 in the open feedback area. The big variants below are for values kept in the host's
// order: bytes 00 50 give 80.
U2 loadU2(const unsigned char* at) {
  U2 v;
  std::memcpy(&v, at, 2);
  return v;
}
void storeU2(unsigned char* at, U2 v) { std::memcpy(at, &v, 2); }
U2 bigU2(const unsigned char* at) { return static_cast<U2>(at[0] << 8 | at[1]); }
U4 bigU4(const unsigned char* at) {
  return static_cast<U4>(at[0]) << 24 | static_cast<U4>(at[1]) << 16 | static_cast<U4>(at[2]) << 8 | at[3];
}

// Block control fields.
constexpr std::size_t kCurrent = 0, kCount = 4, kPerBlock = 6, kLength = 8, kDistance = 10;

// One counter serves all opens in the process.
unsigned int nameCounter = 0;

// KAR0, KAR1 ... KAR99999, then KAR0 again.
std::string nextDeclaredName() {
  const std::string name = "KAR" + std::to_string(nameCounter);
  // The wrap keeps names within eight characters. A name comes back after 100000 opens.
  if (++nameCounter > 99999) nameCounter = 0;
  return name;
}

// Initial content of the open feedback area.
void initOpenFeedback(unsigned char* a) {
  auto blanks = [a](std::size_t at, std::size_t n) { std::memset(a + at, 0x20, n); };
  a[0] = 0x44;
  a[1] = 0x42;
  blanks(22, 10);
  blanks(32, 10);
  storeU2(a + 42, 0);
  blanks(68, 3);
  storeU2(a + 71, 0);
  storeU2(a + 73, 0);
  blanks(93, 10);
  storeU2(a + 103, 0);
  storeU2(a + 107, 0);
  std::memset(a + 111, 0, 4);
  blanks(116, 10);
  storeU2(a + 126, 1);
  storeU2(a + 128, 0);
  // Sets bit 0x04 and clears 0x80 while keeping the other bits, so 0x81 becomes 0x05.
  a[132] = static_cast<unsigned char>((a[132] | 0x04) & ~0x80);
  blanks(133, 2);
  storeU2(a + 144, 0);
  storeU2(a + 146, 0);
}

// The offset of the I/O feedback area's device-specific part.
constexpr std::int16_t kDeviceSpecificOffset = 144;

// The first field must hold a usable offset, because copyIoFeedback reads it back to place the
// device-specific part. The 2 bytes at 18 take the operation code, and those at 126 are what
// unwrittenRecords subtracts from the pending count.
void initIoFeedback(unsigned char* a) {
  std::memcpy(a, &kDeviceSpecificOffset, 2);
  std::memset(a + 2, 0, 4);
  std::memset(a + 6, 0, 4);
  std::memset(a + 10, 0, 4);
  std::memset(a + 14, 0, 4);
  storeU2(a + 18, 0);
  a[30] = 0;
  a[31] = 10;
  std::memset(a + 32, 0x20, 10);
  std::memset(a + 46, 0x20, 80);
  storeU2(a + 126, 0);
  storeU2(a + 128, 0);
  std::memset(a + 132, 0, 4);
}

}  // namespace

std::uint32_t loadField(const unsigned char* at) {
  std::uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}
void storeField(unsigned char* at, std::uint32_t value) { std::memcpy(at, &value, 4); }
// The control block holds pointers as 4-byte fields, and pointerField keeps only the low 32 bits.
// An address stored this way must therefore lie below 4 GB, which is why the areas and buffers
// come from lowAlloc. Memory from the normal heap could come back as a different address.
void* fieldPointer(std::uint32_t value) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)); }
std::uint32_t pointerField(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// ---- DdmOpenFile -------------------------------------------------------------

DdmOpenFile::DdmOpenFile(DdmConnection& connection, unsigned char* controlBlock, std::uint16_t length)
    : connection_(&connection),
      declaredName_(0x1136, new DsBytesItem(nextDeclaredName())),
      ufcb_(controlBlock),
      ufcbLength_(length) {
  // These are cleared before the first allocation, because release() hands all three to lowFree.
  // If a later allocation throws, it then finds null instead of what the caller had left there.
  storeField(ufcb_ + ufcb::kFileFlags, 0);
  storeField(ufcb_ + ufcb::kOpenFeedback, 0);
  storeField(ufcb_ + ufcb::kIoFeedback, 0);
  try {
    storeField(ufcb_ + ufcb::kFileFlags, pointerField(lowAlloc(ufcb::kFileFlagsSize)));
    unsigned char* open = lowAlloc(ufcb::kOpenFeedbackSize);
    storeField(ufcb_ + ufcb::kOpenFeedback, pointerField(open));
    initOpenFeedback(open);
    unsigned char* io = lowAlloc(ufcb::kIoFeedbackSize);
    storeField(ufcb_ + ufcb::kIoFeedback, pointerField(io));
    initIoFeedback(io);
    // Blocked files get a separate block control per direction, and the side field points to it.
    // For unblocked files the same field later points straight at the record buffer.
    if (blocked()) {
      if (output()) storeField(ufcb_ + ufcb::kOutputSide, pointerField(lowAlloc(ufcb::kBlockControlSize)));
      if (input()) storeField(ufcb_ + ufcb::kInputSide, pointerField(lowAlloc(ufcb::kBlockControlSize)));
    } else {
      storeField(ufcb_ + ufcb::kInputSide, 0);
      storeField(ufcb_ + ufcb::kOutputSide, 0);
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the areas allocated
    // so far are freed here.
    release();
    throw;
  }
  // Registration comes last, so the connection never lists a half-built file, and the failure path
  // above has nothing to unregister.
  connection_->addOpenFile(this);
}

DdmOpenFile::~DdmOpenFile() {
  // The file leaves the connection's list before its memory goes, so a walk over the open files
  // cannot meet it without its areas.
  connection_->removeOpenFile(this);
  release();
}

// Frees the areas and clears the control block's fields. It writes to the caller's control block,
// which must still exist when the last reference to the file goes.
void DdmOpenFile::release() {
  if (blocked()) {
    // The current position points into a record buffer that is about to be freed, so it is cleared
    // while the block control is still there.
    for (unsigned char* control : {inputBlockControl(), outputBlockControl()})
      if (control) storeField(control + kCurrent, 0);
  } else {
    // Here the side fields are second references to inputBuffer_ and outputBuffer_. They are only
    // cleared, since the buffers themselves are freed just below.
    storeField(ufcb_ + ufcb::kInputSide, 0);
    storeField(ufcb_ + ufcb::kOutputSide, 0);
  }
  lowFree(inputBuffer_);
  lowFree(outputBuffer_);
  inputBuffer_ = outputBuffer_ = nullptr;
  for (std::size_t field : {ufcb::kFileFlags, ufcb::kOpenFeedback, ufcb::kIoFeedback}) {
    lowFree(fieldPointer(loadField(ufcb_ + field)));
    storeField(ufcb_ + field, 0);
  }
  if (blocked()) {
    if (input()) {
      lowFree(fieldPointer(loadField(ufcb_ + ufcb::kInputSide)));
      storeField(ufcb_ + ufcb::kInputSide, 0);
    }
    if (output()) {
      lowFree(fieldPointer(loadField(ufcb_ + ufcb::kOutputSide)));
      storeField(ufcb_ + ufcb::kOutputSide, 0);
    }
  }
}

unsigned char* DdmOpenFile::fileFlags() const {
  return static_cast<unsigned char*>(fieldPointer(loadField(ufcb_ + ufcb::kFileFlags)));
}
unsigned char* DdmOpenFile::openFeedbackArea() const {
  return static_cast<unsigned char*>(fieldPointer(loadField(ufcb_ + ufcb::kOpenFeedback)));
}
unsigned char* DdmOpenFile::ioFeedbackArea() const {
  return static_cast<unsigned char*>(fieldPointer(loadField(ufcb_ + ufcb::kIoFeedback)));
}
// Returns null for an unblocked file even if the field is set, because the field then holds the
// record buffer and must not be read as a block control. Callers use the null to tell the two
// layouts apart.
unsigned char* DdmOpenFile::inputBlockControl() const {
  return blocked() && input() ? static_cast<unsigned char*>(fieldPointer(loadField(ufcb_ + ufcb::kInputSide)))
                              : nullptr;
}
unsigned char* DdmOpenFile::outputBlockControl() const {
  return blocked() && output() ? static_cast<unsigned char*>(fieldPointer(loadField(ufcb_ + ufcb::kOutputSide)))
                               : nullptr;
}

void DdmOpenFile::copyOpenFeedback(const DsOpenFeedbackItem& feedback) {
  feedback.copyToOpenFeedbackArea(openFeedbackArea());
  feedback.copyToFileFlags(fileFlags());
  if (blocked()) {
    if (unsigned char* in = inputBlockControl()) feedback.copyToBlockControl(in);
    if (unsigned char* out = outputBlockControl()) feedback.copyToBlockControl(out);
  }
  // These values are kept because allocateBuffers needs them for the record distance, and the
  // commit and rollback walks ask for commitControlled().
  spacingFromLength_ = feedback.spacingFromLength();
  commitControlled_ = feedback.commitControlled();
  recordSpacing_ = feedback.recordSpacing();
}

void DdmOpenFile::copyIoFeedback(const DsIoFeedbackItem& feedback) {
  unsigned char* area = ioFeedbackArea();
  feedback.copyToIoFeedbackArea(area);
  // The device-specific part goes behind the offset in the area's first
  // field, as far as the area reaches.
  std::int16_t at;
  std::memcpy(&at, area, 2);
  // The offset is read from the area itself and therefore checked: negative or past the end, the
  // part is skipped. The room passed on is what remains behind it, the area size less 144 for the
  // initial offset.
  if (at >= 0 && static_cast<std::uint32_t>(at) < ufcb::kIoFeedbackSize)
    feedback.copyDeviceSpecific(area + at, ufcb::kIoFeedbackSize - static_cast<std::uint32_t>(at));
  if (unsigned char* in = inputBlockControl()) feedback.copyToInputBlockControl(in);
}

void DdmOpenFile::copyRecords(const std::string& records) {
  // Checked before anything is copied, so an oversized reply leaves the buffer's contents alone.
  // The exception has no branch of its own in runRecordCall.
  if (records.size() > inputBufferLength_) {
    const std::string text =
        recordMessage(kMsgInputBufferOverflow, {std::to_string(records.size()), std::to_string(inputBufferLength_)});
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncInputBufferOverflow(text.c_str(), kMsgInputBufferOverflow, IException::unrecoverable));
  }
  // The test avoids a memcpy on a buffer pointer that may be null when there is nothing to copy.
  if (!records.empty()) std::memcpy(inputBuffer_, records.data(), records.size());
}

// The bit in the control block selects which of two big-endian lengths in the open feedback area
// applies, the one at 109 or the one at 44.
std::uint16_t DdmOpenFile::recordLength() const {
  const unsigned char* area = openFeedbackArea();
  return (byteAt(ufcb::kLengthSource) & 0x02) ? bigU2(area + 109) : bigU2(area + 44);
}

// Must follow copyOpenFeedback, which fills the values used here. A blocked file takes one of the
// first two branches and gets a single buffer, with output tested first; an unblocked one can get
// both.
void DdmOpenFile::allocateBuffers() {
  const unsigned char* area = openFeedbackArea();
  if (blocked() && output()) {
    unsigned char* control = outputBlockControl();
    // The records per block are read as signed and a negative number counts as 0, so it cannot
    // turn into a huge size. 10 records of 80 bytes give 800.
    outputBufferLength_ = static_cast<std::uint32_t>(std::max<std::int16_t>(0, static_cast<std::int16_t>(loadU2(control + kPerBlock)))) *
                          loadU2(control + kLength);
    outputBuffer_ = lowAlloc(outputBufferLength_);
    resetOutput();
    return;
  }
  if (blocked() && input()) {
    unsigned char* control = inputBlockControl();
    inputBufferLength_ = static_cast<std::uint32_t>(std::max<std::int16_t>(0, static_cast<std::int16_t>(loadU2(control + kPerBlock)))) *
                         loadU2(control + kLength);
    inputBuffer_ = lowAlloc(inputBufferLength_);
    U2 distance;
    // The distance from one record to the next in the input block. With spacing taken from the
    // length and bit 0x04 set at 139, it is the record length plus 2, 102 for records of 100;
    // without the bit it is the length at 44. Otherwise the host's own spacing is used.
    if (spacingFromLength_ && (area[139] & 0x04))
      distance = static_cast<U2>(recordLength() + 2);
    else if (spacingFromLength_)
      distance = bigU2(area + 44);
    else
      distance = recordSpacing_;
    storeU2(control + kDistance, distance);
    resetInput();
    return;
  }
  if (blocked()) return;
  // Without blocking, the host gives the buffer sizes directly as 4-byte big-endian values.
  inputBufferLength_ = bigU4(area + 58);
  outputBufferLength_ = bigU4(area + 62);
  if (output()) {
    outputBuffer_ = lowAlloc(outputBufferLength_);
    storeField(ufcb_ + ufcb::kOutputSide, pointerField(outputBuffer_));
    // Output buffers are filled with 0x40, the EBCDIC blank, so parts of a record the program does
    // not set go out as blanks.
    std::memset(outputBuffer_, 0x40, outputBufferLength_);
  }
  if (input()) {
    inputBuffer_ = lowAlloc(inputBufferLength_);
    storeField(ufcb_ + ufcb::kInputSide, pointerField(inputBuffer_));
  }
}

// An unblocked file has no block control and always reports 0. The count is read as signed, so
// callers have to expect a negative value.
int DdmOpenFile::pendingOutputRecords() const {
  const unsigned char* control = outputBlockControl();
  return control ? static_cast<std::int16_t>(loadU2(control + kCount)) : 0;
}

std::uint32_t DdmOpenFile::outputByteCount() const {
  if (outputBlockControl()) return recordLength() * static_cast<std::uint32_t>(std::max(0, pendingOutputRecords()));
  return recordLength();
}

// Marks the input block as empty by setting the count to 0 and the current position to the start.
// The record bytes stay, and an unblocked file is not touched.
void DdmOpenFile::resetInput() {
  unsigned char* control = inputBlockControl();
  if (!control) return;
  storeU2(control + kCount, 0);
  storeField(control + kCurrent, pointerField(inputBuffer_));
}

int DdmOpenFile::unwrittenRecords() const {
  const int count = pendingOutputRecords();
  // With nothing pending the host's count is not consulted, since it may come from an earlier
  // operation.
  if (count == 0) return 0;
  return count - bigU2(ioFeedbackArea() + 126);
}

// Prepares the output side for the next records. A file without an output buffer is passed over,
// which lets callers use this before allocation or on input files.
void DdmOpenFile::resetOutput() {
  if (!outputBuffer_) return;
  unsigned char* control = outputBlockControl();
  if (!control) {
    std::memset(outputBuffer_, 0x40, outputBufferLength_);
    return;
  }
  // With 5 records pending and a host count of 3, 2 are unwritten and are kept. A host count of 5
  // or more leaves none and the block is cleared.
  const int unwritten = unwrittenRecords();
  if (unwritten <= 0 || unwritten > pendingOutputRecords()) {
    // All taken (or the host claims more than was sent): the block starts empty.
    storeU2(control + kCount, 0);
    storeField(control + kCurrent, pointerField(outputBuffer_));
    std::memset(outputBuffer_, 0x40, outputBufferLength_);
    return;
  }
  keepUnwrittenRecords(unwritten);
}

// The records the host did not take stay in the block: the first of them,
// uncounted, at the current position behind the others.
void DdmOpenFile::keepUnwrittenRecords(int n) {
  unsigned char* control = outputBlockControl();
  const std::size_t length = loadU2(control + kLength);
  const int count = static_cast<std::int16_t>(loadU2(control + kCount));
  const int taken = count - n;
  // If the records cannot all lie within the buffer, nothing is moved and the block control stays
  // unchanged.
  if (length == 0 || static_cast<std::size_t>(count) * length > outputBufferLength_) return;
  // The copy is made first because the move below can overwrite this record's place.
  const std::string kept(reinterpret_cast<const char*>(outputBuffer_) + static_cast<std::size_t>(taken) * length, length);
  // Source and target can overlap, hence memmove. With n of 1 it moves nothing, and the saved
  // record goes to the start of the buffer.
  std::memmove(outputBuffer_, outputBuffer_ + static_cast<std::size_t>(taken + 1) * length,
               static_cast<std::size_t>(n - 1) * length);
  storeU2(control + kCount, static_cast<U2>(n - 1));
  unsigned char* current = outputBuffer_ + static_cast<std::size_t>(n - 1) * length;
  storeField(control + kCurrent, pointerField(current));
  std::memcpy(current, kept.data(), length);
  const std::size_t used = static_cast<std::size_t>(n) * length;
  std::memset(outputBuffer_ + used, 0x40, outputBufferLength_ - used);
}

void DdmOpenFile::setOperation(std::uint16_t code) { storeU2(ioFeedbackArea() + 18, code); }

// Adds 1 to a 4-byte counter in the I/O feedback area through a copy, as the offset need not be
// aligned. After 0xFFFFFFFF it starts again at 0.
void DdmOpenFile::addCount(std::size_t offset) {
  unsigned char* area = ioFeedbackArea();
  std::uint32_t n;
  std::memcpy(&n, area + offset, 4);
  ++n;
  std::memcpy(area + offset, &n, 4);
}

plat::HandleTable<DdmOpenFile>& openFiles() {
  // The table is created on first use and never deleted, so it can still be used while static
  // objects are being destroyed at process exit.
  static auto* table = new plat::HandleTable<DdmOpenFile>;
  return *table;
}

DdmOpenFile& openFileOf(unsigned char* controlBlock) {
  if (!controlBlock) ITHROW(IInvalidParameter("no file control block", 0));
  const std::shared_ptr<DdmOpenFile> file = openFiles().resolve(loadField(controlBlock + ufcb::kOpenFile));
  // The address is compared as well, so a copy of an open control block is refused although it
  // carries a valid handle.
  if (!file || file->controlBlock() != controlBlock) ITHROW(IInvalidParameter("the file control block is not open", 0));
  return *file;  // the table keeps it until the close
}

// ---- handlers ----------------------------------------------------------------

int runRecordCall(unsigned handlers, const char* signature, int (*body)(void*), void* context) {
  auto logged = [](const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRecordUnexpected;
  };
  try {
    return body(context);
  } catch (const HvncCommException& e) {
    if (handlers & kHandleComm) return HvncRcMapper::mapCommError(e.errorId());
    return logged(e);
  } catch (const HvncTarsinHandlerException& e) {
    if (handlers & kHandleHostMessage) return kRecordHandlerRefused;
    return logged(e);
  } catch (const DdmSmgrLogonCancel& e) {
    if (handlers & kHandleLogonCancel) return kRecordLogonCancelled;
    return logged(e);
  } catch (const DdmDownlevelHost& e) {
    if (handlers & kHandleDownlevel) return kRecordDownlevelHost;
    return logged(e);
  } catch (const HvncRstFileNotFound& e) {
    if (handlers & kHandleAliasFile) return kRecordAliasFileMissing;
    return logged(e);
  } catch (const HvncNoDefaultServer& e) {
    if (handlers & kHandleNoDefault) return kRecordNoDefaultServer;
    return logged(e);
  } catch (const IException& e) {
    return logged(e);
  } catch (...) {
    // Without a signature an unknown exception is not logged, only reported by its code.
    // HVNR_Comit and HVNR_Close call it that way.
    if (signature) DdmGlobal::errorLog().logUnknownException(signature);
    return kRecordUnexpected;
  }
}

// A failed send is mapped first, and the reply is not looked at then. Only after a completed
// exchange do error messages in the reply make it a host error.
int exchangeChecked(DdmConnection& connection, DdmChain& request, DdmChain& reply) {
  if (const int rc = connection.exchange(request, reply); rc != 0) return HvncRcMapper::mapSendRc(rc);
  return reply.hasError() ? kRecordHostError : kRecordOk;
}

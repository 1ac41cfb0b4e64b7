// The exported record-level file API: open and close of a file control
// block, the message handler, and the record functions (gets, puts, update,
// delete, release, end of data).
#include <cstring>
#include <memory>

#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/items/recordcmds.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"

namespace {

// Operation codes of the I/O feedback area.
constexpr U2 kOpGet = 1, kOpGetd = 2, kOpGetk = 3, kOpPutdr = 4, kOpPut = 5, kOpUpd = 7, kOpDel = 8, kOpFeod = 9,
             kOpRlsrcd = 13;

// Used when the caller passes no option list, as HVNR_Close and the flush in a commit do.
constexpr unsigned char kDefaultFeodOptions[kOptionListSize] = {0x02, 0x00, 0x00, 0x0A};

// The I/O feedback of a reply, when it carries one.
bool takeIoFeedback(DdmChain& reply, DsIoFeedbackItem& feedback) {
  if (!reply.findIoFeedback()) return false;
  reply.takeIoFeedback(feedback);
  return true;
}

// End of data with the records pending in the blocked output block (none:
// an empty record-data object).
void addEndOfData(DdmChain& request, DdmOpenFile& file, const unsigned char* options) {
  request.addOptionRequest(DdmFeodCmd::kCodePoint, file.declaredName(), options ? options : kDefaultFeodOptions);
  // The count decides about the data, not outputByteCount() alone: for an unblocked file that
  // gives the length of one record even though nothing is pending, and a stray record would be
  // sent.
  const bool pending = file.pendingOutputRecords() > 0;
  request.addRecordData(file.outputBuffer(), pending ? file.outputByteCount() : 0);
}

enum GetType { kGetNext = 0, kGetKey = 1, kGetDirect = 2 };

// Shared path of the three gets. The reply's parts are applied in a fixed order: records, then a
// renewed open feedback, then the I/O feedback. On a failed exchange the input buffer and block
// control keep the state of the previous get.
int getCommon(GetType type, unsigned char* controlBlock, unsigned char* options, unsigned char* control,
              U2 controlLength) {
  return recordCall(kHandleComm | kHandleHostMessage, "getCommon(GET_TYPE,_UFCB_T*,unsigned char*,unsigned char*,U2)",
                    [&] {
                      DdmOpenFile& file = openFileOf(controlBlock);
                      // The operation code is stored before the exchange, so it names the
                      // attempted operation even if the call fails.
                      file.setOperation(type == kGetNext ? kOpGet : type == kGetKey ? kOpGetk : kOpGetd);
                      DdmChain request(&file.connection()), reply(&file.connection());
                      if (type == kGetNext)
                        request.addGetRequest(file.declaredName(), options, control, controlLength);
                      else if (type == kGetKey)
                        request.addGetkRequest(file.declaredName(), options, control, controlLength);
                      else
                        request.addGetdRequest(file.declaredName(), options, control, controlLength);
                      if (const int rc = exchangeChecked(file.connection(), request, reply); rc != kRecordOk) return rc;
                      // The reset has to come before copyIoFeedback, which writes to the input
                      // block control again; the other way round, it would set the record count
                      // back to 0.
                      file.resetInput();
                      if (reply.findRecordData()) {
                        std::string records;
                        reply.takeRecordData(records);
                        // A reply larger than the input buffer throws here, after the block was
                        // already reset and before any feedback is copied or the get is counted.
                        file.copyRecords(records);
                      }
                      // A get may bring a new open feedback. It replaces the areas and the
                      // remembered spacing, but the buffers keep the size they got at the open.
                      if (reply.findOpenFeedback()) {
                        DsOpenFeedbackItem open;
                        reply.takeOpenFeedback(open);
                        file.copyOpenFeedback(open);
                      }
                      if (DsIoFeedbackItem io; takeIoFeedback(reply, io)) file.copyIoFeedback(io);
                      file.countGet();
                      return kRecordOk;
                    });
}

// Put and put with control data: the records go, the I/O feedback comes back.
int putCommon(bool direct, unsigned char* controlBlock, unsigned char* options, unsigned char* control,
              U2 controlLength) {
  return recordCall(kHandleComm | kHandleHostMessage,
                    direct ? "HVNR_Putdr(_UFCB_T*,unsigned char*,unsigned char*,U2)"
                           : "HVNR_Put(_UFCB_T*,unsigned char*,U2)",
                    [&] {
                      DdmOpenFile& file = openFileOf(controlBlock);
                      file.setOperation(direct ? kOpPutdr : kOpPut);
                      DdmChain request(&file.connection()), reply(&file.connection());
                      if (direct)
                        request.addPutdrRequest(file.declaredName(), options, control, controlLength);
                      else
                        request.addPutRequest(file.declaredName(), control, controlLength);
                      // For a blocked file this is record length times pending records, 80 times 3
                      // giving 240 bytes; for an unblocked one it is one record.
                      request.addRecordData(file.outputBuffer(), file.outputByteCount());
                      if (const int rc = exchangeChecked(file.connection(), request, reply); rc != kRecordOk) return rc;
                      DsIoFeedbackItem io;
                      // Unlike in the other operations, the I/O feedback is required here, since
                      // resetOutput needs the number of records the host took. Without it the call
                      // fails and the output block stays untouched.
                      if (!takeIoFeedback(reply, io)) return kRecordHostError;
                      // The feedback must be in the area before resetOutput, which subtracts the
                      // host's record count from the pending one. In the opposite order it would
                      // work with the count of an earlier operation.
                      file.copyIoFeedback(io);
                      file.resetOutput();
                      direct ? file.countOther() : file.countPut();
                      return kRecordOk;
                    });
}

}  // namespace

extern "C" {

// Opens a file on the control block the caller supplies. The block is kept by address and its
// fields are filled with pointers to the allocated areas, so it must stay in place until the
// close.
int HVNR_Open(unsigned char* controlBlock, uint16_t length, const char* serverName) {
  std::shared_ptr<DdmOpenFile> file;
  std::uint32_t handle = 0;
  const int rc = recordCall(
      kHandleComm | kHandleHostMessage | kHandleLogonCancel | kHandleDownlevel, "HVNR_Open(_UFCB_T*,U2,char*)", [&] {
        if (!controlBlock || length < ufcb::kHostPart) ITHROW(IInvalidParameter("the file control block is shorter than 32 bytes", 0));
        DdmConnection& connection = DdmGlobal::connMgr().connection(serverName ? serverName : "");
        file = std::make_shared<DdmOpenFile>(connection, controlBlock, length);
        DdmChain request(&connection), reply(&connection);
        // The part up to kHostPart is for local use and is not sent. The rest goes to the host as
        // the caller set it: with a host part at 32, a block of 100 bytes sends 68.
        request.addOpenRequest(file->declaredName(), controlBlock + ufcb::kHostPart,
                               static_cast<U2>(length - ufcb::kHostPart));
        if (const int sent = connection.exchange(request, reply); sent != 0) return HvncRcMapper::mapSendRc(sent);
        // The open feedback alone decides: reply messages are not examined.
        if (!reply.findOpenFeedback()) return kRecordHostError;
        DsOpenFeedbackItem open;
        reply.takeOpenFeedback(open);
        // The feedback must be copied before allocateBuffers, which takes block sizes, record
        // lengths and buffer lengths from the areas filled here.
        file->copyOpenFeedback(open);
        file->allocateBuffers();
        if (DsIoFeedbackItem io; takeIoFeedback(reply, io)) file->copyIoFeedback(io);
        // The file is entered in the table only when everything has succeeded. The handle written
        // to the control block is what openFileOf later uses to find the file.
        handle = openFiles().add(file);
        storeField(controlBlock + ufcb::kOpenFile, handle);
        return kRecordOk;
      });
  if (rc != kRecordOk && handle) openFiles().release(handle);
  return rc;  // a failed open's state goes with `file`
}

// The file is closed locally whatever the host answers. The return code reports the exchange, but
// after a failure the control block is no longer open and the close cannot be repeated.
int HVNR_Close(unsigned char* controlBlock) {
  std::shared_ptr<DdmOpenFile> keep;
  const int rc = recordCall(kHandleComm | kHandleHostMessage, nullptr, [&] {
    DdmOpenFile& file = openFileOf(controlBlock);
    // openFileOf has checked the block before this point, so a wrong block releases nothing. The
    // shared pointer is held outside the lambda because file is still used below, after the table
    // has let go of it.
    keep = openFiles().release(loadField(controlBlock + ufcb::kOpenFile));
    DdmChain request(&file.connection()), reply(&file.connection());
    // Records left in the output block travel as an end of data in the same chain, ahead of the
    // close request.
    if (file.pendingOutputRecords() > 0) addEndOfData(request, file, nullptr);
    // The top three bits of the option byte are sent as a number from 0 to 7; 0xA0 gives 5.
    request.addCloseRequest(file.declaredName(), static_cast<U1>(file.byteAt(ufcb::kCloseOption) >> 5));
    return exchangeChecked(file.connection(), request, reply);
  });
  keep.reset();  // the state goes on every path
  return rc;
}

int HVNR_Register_Msg_Handler(int (*handler)(char*)) {
  // With no handler flags, an exception of any type is logged and becomes kRecordUnexpected.
  return recordCall(0, "HVNR_Register_Msg_Handler(int(*_Optlink)(char*))", [&] {
    DdmGlobal::errorLog().setMessageHandler(reinterpret_cast<DdmErrorLog::MessageHandler>(handler));
    return kRecordOk;
  });
}

int HVNR_Get(unsigned char* controlBlock, unsigned char* options, unsigned char* control, uint16_t length) {
  return getCommon(kGetNext, controlBlock, options, control, length);
}
int HVNR_Getd(unsigned char* controlBlock, unsigned char* options, unsigned char* control, uint16_t length) {
  return getCommon(kGetDirect, controlBlock, options, control, length);
}
int HVNR_Getk(unsigned char* controlBlock, unsigned char* options, unsigned char* control, uint16_t length) {
  return getCommon(kGetKey, controlBlock, options, control, length);
}

int HVNR_Put(unsigned char* controlBlock, unsigned char* control, uint16_t length) {
  return putCommon(false, controlBlock, nullptr, control, length);
}
int HVNR_Putdr(unsigned char* controlBlock, unsigned char* options, unsigned char* control, uint16_t length) {
  return putCommon(true, controlBlock, options, control, length);
}

// Updates work on the input buffer: the program changes the record in the place where a get put
// it, and it is sent back from there.
int HVNR_Upd(unsigned char* controlBlock, unsigned char* options) {
  return recordCall(kHandleComm | kHandleHostMessage, "HVNR_Upd(_UFCB_T*,unsigned char*)", [&] {
    DdmOpenFile& file = openFileOf(controlBlock);
    file.setOperation(kOpUpd);
    DdmChain request(&file.connection()), reply(&file.connection());
    request.addUpdRequest(file.declaredName(), options);
    // The whole input buffer is sent, not just one record length.
    request.addRecordData(file.inputBuffer(), file.inputBufferLength());
    if (const int rc = exchangeChecked(file.connection(), request, reply); rc != kRecordOk) return rc;
    if (DsIoFeedbackItem io; takeIoFeedback(reply, io)) file.copyIoFeedback(io);
    file.countOther();
    return kRecordOk;
  });
}

// A refused host message in a delete is a class-library failure (3), not 12.
int HVNR_Del(unsigned char* controlBlock) {
  return recordCall(kHandleComm, "HVNR_Del(_UFCB_T*)", [&] {
    DdmOpenFile& file = openFileOf(controlBlock);
    file.setOperation(kOpDel);
    DdmChain request(&file.connection()), reply(&file.connection());
    request.addDeleteRequest(file.declaredName());
    if (const int rc = exchangeChecked(file.connection(), request, reply); rc != kRecordOk) return rc;
    // Feedback is optional here, and a reply without it still counts as a successful delete.
    if (DsIoFeedbackItem io; takeIoFeedback(reply, io)) file.copyIoFeedback(io);
    file.countOther();
    return kRecordOk;
  });
}

// Apart from the operation code, only the feedback and the counter change. The input buffer and
// its block control are left as they are.
int HVNR_Rlsrcd(unsigned char* controlBlock, unsigned char* options) {
  return recordCall(kHandleComm | kHandleHostMessage, "HVNR_Rlsrcd(_UFCB_T*,unsigned char*)", [&] {
    DdmOpenFile& file = openFileOf(controlBlock);
    file.setOperation(kOpRlsrcd);
    DdmChain request(&file.connection()), reply(&file.connection());
    request.addRlsrcdRequest(file.declaredName(), options);
    if (const int rc = exchangeChecked(file.connection(), request, reply); rc != kRecordOk) return rc;
    if (DsIoFeedbackItem io; takeIoFeedback(reply, io)) file.copyIoFeedback(io);
    file.countOther();
    return kRecordOk;
  });
}

// Sends the pending output records and resets both sides of the file. HVNR_Comit relies on this
// export returning a code instead of throwing while it walks the open files.
int HVNR_Feod(unsigned char* controlBlock, unsigned char* options) {
  return recordCall(kHandleComm | kHandleHostMessage, "HVNR_Feod(_UFCB_T*,unsigned char*)", [&] {
    DdmOpenFile& file = openFileOf(controlBlock);
    file.setOperation(kOpFeod);
    DdmChain request(&file.connection()), reply(&file.connection());
    addEndOfData(request, file, options);
    if (const int rc = exchangeChecked(file.connection(), request, reply); rc != kRecordOk) return rc;
    if (DsIoFeedbackItem io; takeIoFeedback(reply, io)) file.copyIoFeedback(io);
    // Both resets follow the feedback copy: input, so that records from before the end of data are
    // dropped, and output, so that records the host did not take stay in the block. On a failed
    // exchange neither side is reset.
    if (file.input()) file.resetInput();
    if (file.output()) file.resetOutput();
    file.countOther();
    return kRecordOk;
  });
}

}  // extern "C"

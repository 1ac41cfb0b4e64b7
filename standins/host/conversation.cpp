/*
 * Drives the host's side of a CPI-C conversation with a workstation program: allocate starts it,
 * send and receive pass records and the turn, and deallocate ends it. The flag open_ tells whether
 * there is a conversation to use; send, receive and deallocate throw HostError without one. A
 * timeout or the partner's end comes back as a kind of Incoming, while other failures are thrown.
 */
#include "standins/host/hostsim.h"

#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"

#include <cstring>
#include <vector>

namespace hostsim {
namespace {

std::string codeText(CM_RETURN_CODE rc) { return "CPI-C return code " + std::to_string(rc); }

}  // namespace

HostConversation::~HostConversation() {
  if (open_) {
    // An abend is used because a normal end is refused while the workstation has the turn. Nothing
    // may escape a destructor, so errors are dropped.
    try {
      deallocate(true);
    } catch (...) {
    }
  }
}

void HostConversation::allocate(const std::string& tpName) {
  if (open_) throw HostError("a conversation is already open");
  CM_RETURN_CODE rc;
  // A blank destination name means no side information, so the program name has to be set by
  // CMSTPN.
  CMINIT(id_, reinterpret_cast<const unsigned char*>("        "), &rc);
  if (rc != CM_OK) throw HostError("cannot initialize a conversation: " + codeText(rc));
  const CM_INT32 length = static_cast<CM_INT32>(tpName.size());
  CMSTPN(id_, reinterpret_cast<const unsigned char*>(tpName.data()), &length, &rc);
  if (rc == CM_OK) CMALLC(id_, &rc);
  if (rc != CM_OK) {
    // Releases the initialized conversation; the separate code keeps rc for the error text.
    CM_RETURN_CODE ignored;
    CMDEAL(id_, &ignored);
    throw HostError("cannot allocate a conversation to " + tpName + ": " + codeText(rc));
  }
  open_ = true;
  pid_ = cpic::partnerProcessId(id_);
}

void HostConversation::send(std::string_view record, bool giveTurn) {
  if (!open_) throw HostError("no conversation is open");
  const CM_SEND_TYPE type = giveTurn ? CM_SEND_AND_PREP_TO_RECEIVE : CM_BUFFER_DATA;
  CM_RETURN_CODE rc;
  // The send type stays in force on the conversation, so it is set anew for every record.
  CMSST(id_, &type, &rc);
  if (rc == CM_OK) rc = cpic::sendRecord(id_, record);
  // The conversation is already gone in these cases, and the destructor must not end it again. A
  // state check leaves it open.
  if (rc == CM_DEALLOCATED_ABEND || rc == CM_RESOURCE_FAILURE_NO_RETRY) open_ = false;
  if (rc == CM_PROGRAM_STATE_CHECK) throw HostError("the workstation has the turn: cannot send");
  if (rc != CM_OK) throw HostError("cannot send: " + codeText(rc));
}

HostConversation::Incoming HostConversation::receive(std::chrono::milliseconds limit) {
  if (!open_) throw HostError("no conversation is open");
  cpic::setWaitLimit(id_, limit);
  Incoming in;
  std::vector<unsigned char> buffer(CM_MAX_DATA_LENGTH);
  for (;;) {
    CM_INT32 requested = CM_MAX_DATA_LENGTH, dataReceived, length, status, rts;
    CM_RETURN_CODE rc;
    CMRCV(id_, buffer.data(), &requested, &dataReceived, &length, &status, &rts, &rc);
    if (rc == CM_OPERATION_INCOMPLETE) {
      // Nothing within the limit (a record arrives whole, so none is half read).
      in.kind = Incoming::TimedOut;
      return in;
    }
    if (rc == CM_DEALLOCATED_NORMAL || rc == CM_DEALLOCATED_ABEND) {
      open_ = false;
      in.kind = rc == CM_DEALLOCATED_NORMAL ? Incoming::Ended : Incoming::Abended;
      return in;
    }
    if (rc != CM_OK) {
      if (rc != CM_PROGRAM_STATE_CHECK) open_ = false;
      throw HostError("cannot receive: " + codeText(rc));
    }
    if (dataReceived != CM_NO_DATA_RECEIVED) {
      // A record larger than the buffer comes in pieces, which gather here until the last one.
      in.data.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(length));
    }
    // Tested before the complete-record case, so that a record arriving together with the turn is
    // returned with `turn` set.
    if (status == CM_SEND_RECEIVED) {
      in.turn = true;
      in.kind = dataReceived == CM_NO_DATA_RECEIVED ? Incoming::Turn : Incoming::Record;
      return in;
    }
    if (dataReceived == CM_COMPLETE_DATA_RECEIVED) {
      in.kind = Incoming::Record;
      return in;
    }
  }
}

void HostConversation::deallocate(bool abend) {
  if (!open_) throw HostError("no conversation is open");
  const CM_DEALLOCATE_TYPE type = abend ? CM_DEALLOCATE_ABEND : CM_DEALLOCATE_FLUSH;
  CM_RETURN_CODE rc;
  CMSDT(id_, &type, &rc);
  if (rc == CM_OK) CMDEAL(id_, &rc);
  // Leaves open_ set, so the caller can still receive or end with an abend.
  if (rc == CM_PROGRAM_STATE_CHECK) throw HostError("the workstation has the turn: cannot end normally");
  open_ = false;
  if (rc != CM_OK) throw HostError("cannot deallocate: " + codeText(rc));
}

// Also works after the conversation has ended, since deallocate keeps pid_.
std::optional<int> HostConversation::waitProgram(std::chrono::milliseconds limit) {
  if (pid_ == 0) throw HostError("no program was started");
  return cpic::waitPartnerProcess(pid_, limit);
}

}  // namespace hostsim

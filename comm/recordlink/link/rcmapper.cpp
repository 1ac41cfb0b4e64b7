#include "comm/recordlink/link/rcmapper.h"

#include "comm/recordlink/items/dsitem.h"

namespace {

// API return code of a communication failure.
constexpr int kCommunicationFailure = 1;

}  // namespace

int HvncRcMapper::mapSendRc(int code) {
  switch (code) {
    case 1050:
    case 1051:
    case 1052:
    case 1054: return code;
    default: return kCommunicationFailure;
  }
}

int HvncRcMapper::mapCommError(unsigned long errorId) {
  switch (errorId) {
    case 5:
    case 22:
    case 171:
    case 174:
    case 176:
    case 177:
    case 188:
    case 500:
    case 501:
    case 502:
    case kMalformedReplyId: return kCommunicationFailure;
    default: return static_cast<int>(errorId);
  }
}

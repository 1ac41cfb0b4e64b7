// Message texts of the record-access library, by number from its message
// file "KAPCHVNC.MSG", with up to nine inserts.
#pragma once

#include <string>
#include <vector>
#include "platform/win/exports.h"

constexpr const char* kRecordMessageFile = "KAPCHVNC.MSG";
// The resource library of the library's own texts.
constexpr const char* kRecordTexts = "recordtexts";

// Message numbers the library writes (the texts are in the message file).
enum RecordMessage : unsigned long {
  kMsgInvalidSign = 102,          // %1: the sign byte in hexadecimal
  kMsgPureDbcsToHost = 118,
  kMsgPureDbcsFromHost = 119,
  kMsgExceptionFirst = 124,       // %1 name, %2 file, %3 function, %4 line
  kMsgExceptionFurther = 125,
  kMsgExceptionNoLocation = 126,  // %1 name
  kMsgNotImplemented = 128,       // %1 the operation
  kMsgParm114A = 130,             // %1 the byte in hexadecimal
  kMsgParm113F = 131,
  kMsgUnknownCodePoint = 132,     // %1 the code point in hexadecimal
  kMsgRequestTooLong = 137,
  kMsgNoBuffer = 138,
  kMsgHandlerRefused = 170,       // %1 the host message identifier
  kMsgConnectFailed = 171,        // %1 the transport's code
  kMsgSideInfoFailed = 172,       // %1 the code
  kMsgAttributesFailed = 174,     // %1 the code
  kMsgDownlevelHost = 189,        // %1 the server's release level
  kMsgSecurityCheckFailed = 501,  // %1 the code
  kMsgAccessSecurityFailed = 502, // %1 the code
  kMsgConsumedOverrun = 175,      // %1 bytes consumed, %2 bytes received
  kMsgUnknownRocCodePoint = 178,  // %1 the code point in decimal
  kMsgHostMessageNotConverted = 179,
  kMsgHostMessageNotStored = 180,
  kMsgExitRoutineFailed = 183,    // %1 the code of atexit
  kMsgInputBufferOverflow = 184,  // %1 bytes received, %2 the input buffer's length
  kMsgUnknownException = 185,     // %1 the exported function
  kMsgInvalidLockLevel = 187,     // %1 the lock level as given, upper case
  kMsgLibraryNotLoaded = 188,     // %1 the library's file name
  kMsgSeverityWithoutId = 190,    // %1 the severity code
  kMsgConversionFailed = 200,     // %1 error count, %2 error position
  kMsgConversionError = 202,
  kMsgNodeCallFailed = 204,      // %1 the call, %2 its return code
  kMsgSignonStatus = 205,         // %1 the sign-on status
  kMsgHostAttributes = 206,       // %1 the result of the attribute or job CCSID query
  kMsgJobInfoRefused = 209,       // %1 the reply's return code
  kMsgMalformedReply = 320,       // %1 what is wrong
};

// The text of a message with its inserts; a message the file does not hold
// (or a missing file) still gives a text naming the number and the inserts.
class PLAT_TEST_EXPORT AMessageText {
public:
  AMessageText(unsigned long number, const char* fileName, const std::vector<std::string>& inserts = {});
  const char* text() const { return text_.c_str(); }
  const std::string& str() const { return text_; }

private:
  std::string text_;
};

// Shorthand for a message of the library's own file.
PLAT_TEST_EXPORT std::string recordMessage(unsigned long number, const std::vector<std::string>& inserts = {});

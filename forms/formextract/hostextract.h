// The host extraction over the host request layer: what the DDS compiler
// asks of the host goes to the server named by the file's host alias.
// Internal to formextract.
#pragma once

#include "forms/formextract/formextract.h"
#include "forms/formworkspace/formworkspace.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include "platform/win/exports.h"

// Copies a referenced field's attributes and keywords into `to` (the
// length and decimal entries of `to` may be relative to them).
// False when a keyword could not be copied (the workspace is full); the
// keywords copied before stay.
bool copyReferencedAttributes(ND_File* file, ND_Field* to, const ND_Field* from);
// Makes up the referenced definition from the field's own keywords and
// overrides when the real one cannot be had, and applies it; the reference
// node is marked made up.
void makeUpDefinition(ND_File* file, ND_Field* field);


// The log file of the errors the library reports.
inline constexpr const char* kExtractLogFile = "ZOLERROR.LOG";
// Logs the utility message with its one insert to that file.
void logExtractMessage(unsigned long message, const std::string& insert, const char* sourceFile, int line);

// Reconciles a field with the definition it has just taken: a logical
// file's field through the logical-file library's SetLFFldInfo, any other
// through SetRefFldInfo.
EXTRC reconcileReference(ND_File* file, ND_Record* record, ND_Field* field);

// The code of the host request that failed last on this thread with a
// busy server or a failed conversation; 0 when none did.
int16_t& lastHostFailure();

// The host extraction installed now (the request layer's when none is).
HostExtraction& currentHostExtraction();

// What the caller of the extraction on this thread gave: the value handed
// on to SetRefFldInfo, and the flag and slot that show an open field
// request (flag 1, the handle in the slot), so that a caller that stops
// waiting for the thread can still close the request.
struct ExtractionCall {
  int passThrough = 0;
  int* openFlag = nullptr;
  char** handleSlot = nullptr;
};
PLAT_TEST_EXPORT extern thread_local ExtractionCall* currentExtractionCall;
// Shows the field request as open (handle) or closed (null) to the caller.
PLAT_TEST_EXPORT void showOpenRequest(void* handle);

struct EDOUT;
// The file's system information record, made on first use; null when no
// block can be had.
PLAT_TEST_EXPORT _sysinfo* fileSystemInfo(ND_File* file);
// The values used when the host cannot be asked: the user's locale, the
// login name, "QBATCH" and "*LIBL"; marked not read from the host.
void setSystemDefaults(_sysinfo* info);
// Takes the host's answer to the edit-description request into the record
// (marked read from the host); 2 when a description cannot be kept.
PLAT_TEST_EXPORT EXTRC storeJobValues(ND_File* file, _sysinfo* info, const EDOUT& answer);
void clearEditDescriptions(ND_File* file, _sysinfo* info);
// Edits `value` (digits) with the code and modifier into `out`: 23 a
// modifier the code does not take (1 while the values are not the host's),
// 20 a user-defined code the job does not define, 22 a code that cannot be
// applied; else 0 and the edited length.
EXTRC applyEditCode(ND_File* file, _sysinfo* info, char* value, short length, short decimals, char code, char modifier,
                    char* out, short* outLength);

// A 16-bit number of the field query's answer, in workstation order.
inline uint16_t numberAt(const unsigned char* result, std::size_t at) {
  uint16_t v;
  std::memcpy(&v, result + at, 2);
  return v;
}

// Column heading `i` (0 to 2) of the field query's answer, without the
// blanks that pad it.
std::string headingAt(const unsigned char* result, int i);

// The FIELD request key of a field: library, file, record format and field
// (10 places each), then the option byte.
void putFieldKey(char* key, const char* library, const char* file, const char* record, const char* field, char option);

class RequestLayerExtraction : public HostExtraction {
public:
  EXTRC reference(ND_File* file, ND_Record* record, ND_Field* field) override;
  int16_t fieldQuery(const char* alias, const char* key, unsigned char* result,
                     std::vector<std::pair<int, std::string>>* checks) override;
  EXTRC jobAttributes(ND_File* file) override;
  EXTRC ccsid(ND_File* file, short ccsid) override;
  EXTRC messageText(ND_File* file, char* textBuffer, unsigned short length, const char* messageId,
                    const char* messageFile) override;
  int16_t objectCheck(const char* alias, const char* specification, const uint16_t check[4],
                      unsigned char* answer) override;
};

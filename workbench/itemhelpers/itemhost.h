// The host request calls that the project tools make, behind one object so
// that a test can put a recording double in place of the real layer.
//
// The workstation (server "LOCAL", either case, or empty) is served here,
// its files' attributes through the host request layer's attribute store
// (one section per file, whichever of its names is passed). Every other
// server goes to the host request layer.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

class PLAT_EXPORT ItemHost {
public:
  virtual ~ItemHost();

  // The object every call goes through; the workstation host unless a test
  // installed another one.
  static ItemHost& current();
  // Installs `host` (not owned) or, with null, the workstation host again.
  static void install(ItemHost* host);

  virtual int16_t getFileInfo(const char* server, const char* spec, uint32_t flags, void* buffer,
                              uint32_t size);
  virtual int16_t setFileInfo(const char* server, const char* file, const void* info,
                              uint32_t flags);
  virtual int16_t deleteFile(const char* server, const char* file, uint32_t flags,
                             const void* data);
  // Entries of 9 bytes: "LOCAL" first (unless flag 0x100), then the active
  // servers; one zero byte after the last. Answers the number of entries;
  // only "LOCAL" when the host request layer is not there.
  virtual uint16_t alias(const char* name, int flags, char* buffer);
  virtual int16_t open(const char* server, unsigned long type, unsigned long flags,
                       const void* request, void** handle);
  // A change-management list; `request` is the host layer's list request
  // (QRELIBIN of comm/hostquery/hostquery.h).
  virtual int16_t openList2(const char* server, const void* request, void** handle);
  virtual int16_t read(void* handle, void* buffer, unsigned long size, unsigned short* length);
  virtual void close(void* handle);
  virtual uint16_t getEA(const char* path, const char* name, char* buffer,
                         unsigned short* length);
  virtual uint16_t setEAs(const char* path, const char* names[], const char* values[],
                          const unsigned short lengths[], const unsigned short types[]);
  // The text describing a return code.
  virtual std::string rcText(int rc);
};

// Return codes the project tools test by value.
constexpr int16_t kHostRcUnknownServer = 32751;  // the server is not defined
constexpr int16_t kHostRcInactive = 32752;       // the server is not active
constexpr int16_t kHostRcEndOfReplies = 260;     // no reply left; also a null list
constexpr int16_t kHostRcCannotRemove = 384;     // a local file cannot be removed
constexpr int16_t kHostRcBadFileName = 385;      // not a valid local file name
constexpr int16_t kHostRcRefused = 7;            // a request the workstation refuses
constexpr int16_t kHostRcNotFound = 2;           // no such local file

// Flags of the file information requests.
constexpr uint32_t kInfoTypeText = 0x08000000;     // the file's type (".TYPE")
constexpr uint32_t kInfoSubjectText = 0x02000000;  // the descriptive text (".SUBJECT")
constexpr uint32_t kInfoSize = 0x40000000;
constexpr uint32_t kInfoLength = 0x20000000;
constexpr uint32_t kInfoAttribute = 0x04000000;

// True for the names that stand for the workstation.
PLAT_TEST_EXPORT bool isLocalServer(const char* server);

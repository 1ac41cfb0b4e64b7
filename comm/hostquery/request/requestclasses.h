// The request classes: each operation runs its host request away from the
// caller and returns at once with the code of the last request that has
// finished (0 before the first); getrc() reads it later. The requests of one
// object run in order on one thread of the object's own (a channel stays
// with the thread that opened it); the destructor closes the open request
// there and waits for that thread. The caller keeps every buffer it passed
// alive until its request has finished. DIRUServers lists the active host
// servers for a drop-down.
#pragma once

#include "comm/hostquery/hostquery.h"

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IComboBox;

// A compile: its command runs, the events file is looked for.
class PLAT_EXPORT DIRUBldPgm {
public:
  DIRUBldPgm(char* server, char* command, char* eventsName, unsigned long flags, uint32_t* replyValue,
             uint32_t* replyByte, int* logged, char* eventsInfo);
  ~DIRUBldPgm();  // closes the request when it was opened
  DIRUBldPgm(const DIRUBldPgm&) = delete;
  DIRUBldPgm& operator=(const DIRUBldPgm&) = delete;
  int getrc() const { return rc; }

  int rc = 0;
  void* handle = nullptr;
};

// One host command run to its end (either path).
class PLAT_EXPORT DIRUExecute {
public:
  DIRUExecute(char* server, char* command, char* text, unsigned long flags, uint32_t* replyValue,
              uint32_t* replyByte, int* logged);
  ~DIRUExecute();  // waits for the command's thread
  DIRUExecute(const DIRUExecute&) = delete;
  DIRUExecute& operator=(const DIRUExecute&) = delete;
  int getrc() const { return rc; }

  int rc = 0;
};

// An open request of any kind, then reads or writes on it (after open()).
class PLAT_EXPORT DIRUReadWrite {
public:
  DIRUReadWrite(char* server, char opcode, unsigned long flags, void* argument);
  ~DIRUReadWrite();
  DIRUReadWrite(const DIRUReadWrite&) = delete;
  DIRUReadWrite& operator=(const DIRUReadWrite&) = delete;
  // Marks the request open for reads and writes; rc.
  int open();
  // 133 at once, before open().
  int read(char* buffer, unsigned short size, unsigned short* length);
  int write(char* data, unsigned short length, unsigned short* written);
  int getrc() const { return rc; }

  int opened = 0;
  int rc = 0;
  void* handle = nullptr;
};

// Lists and their reads, and whole-member transfers.
class PLAT_EXPORT DIRUFile {
public:
  DIRUFile() = default;
  ~DIRUFile();
  DIRUFile(const DIRUFile&) = delete;
  DIRUFile& operator=(const DIRUFile&) = delete;
  int list(char* server, char* listText, unsigned long flags);
  int list(char* server, QRELIBIN* block);
  int read(char* buffer, unsigned short size, unsigned short* length);
  int get(char* server, char* member, char* localName, unsigned long options, char* stampField);
  int put(char* server, char* localName, char* member, unsigned long options, char* stampField);
  int getrc() const { return rc; }

  int rc = 0;
  void* handle = nullptr;
};

// Change-management parts: lists, the check-out of a part, its check-in.
class PLAT_EXPORT DIRUPart {
public:
  DIRUPart() = default;
  ~DIRUPart();
  DIRUPart(const DIRUPart&) = delete;
  DIRUPart& operator=(const DIRUPart&) = delete;
  int list(char* server, char* listText, unsigned long flags);
  int list(char* server, QRELIBIN* block);
  int get(char* server, unsigned long flags, char* libraryKind, char* partSpec, char* memberName);
  int put(char* server, char* libraryKind, char* specification, char* result);
  int getrc() const { return rc; }

  int rc = 0;
  void* handle = nullptr;
};

// The active channel-path servers (LOCAL first when asked), each name
// followed by a blank; with withPlx each also as "<name>/PLX"; with plxOnly
// only those.
class PLAT_EXPORT DIRUServers {
public:
  DIRUServers(const int withLocal, const int withEmpty, const int withPlx, const int plxOnly);
  // Lists the servers again; the count QreAlias reported (LOCAL included).
  int refresh();
  // The names; with `tagged` each as "<name> ".
  IString getAll(const int tagged) const;
  // The first server after LOCAL.
  IString getFirst() const { return first; }
  int count() const;
  // 1 for "LOCAL" and for a listed name (exact), else 0.
  int isActive(const IString& name) const;
  // Adds "<>" (withEmpty, not plxOnly), "</PLX>" (withEmpty and withPlx) and
  // "<name>" for each name; the number of names.
  int loadDropDown(IComboBox* box) const;

  IString names;
  IString first;
  int withLocal, withEmpty, withPlx, plxOnly;
};

// The thread bodies of the request classes: each operation of a request
// class packs its arguments into one of these and returns at once; run()
// calls the request function on the object's request thread and stores its
// return code through the result address (the close stores nothing). The
// objects copy addresses only: what they point to must outlive the call.
#pragma once

#include "comm/hostquery/hostquery.h"

#include "platform/classlib/ithread.h"
#include "platform/win/exports.h"

class DIRUOpenFn : public IThreadFn {
public:
  DIRUOpenFn(const char* server, uint8_t opcode, uint32_t options, const void* specification, void** handle,
             int* result)
      : server_(server), opcode_(opcode), options_(options), specification_(specification), handle_(handle),
        result_(result) {}
  void run() override { *result_ = QreOpen(server_, opcode_, options_, specification_, handle_); }

private:
  const char* server_;
  uint8_t opcode_;
  uint32_t options_;
  const void* specification_;
  void** handle_;
  int* result_;
};

// Reads and writes on an open request: the handle the open (or list) left.
class DIRUReadFn : public IThreadFn {
public:
  DIRUReadFn(void* handle, void* buffer, uint16_t size, uint16_t* length, int* result)
      : handle_(handle), buffer_(buffer), size_(size), length_(length), result_(result) {}
  void run() override { *result_ = QreRead(handle_, buffer_, size_, length_); }

private:
  void* handle_;
  void* buffer_;
  uint16_t size_;
  uint16_t* length_;
  int* result_;
};

class DIRUWriteFn : public IThreadFn {
public:
  DIRUWriteFn(void* handle, const void* buffer, uint16_t size, uint16_t* length, int* result)
      : handle_(handle), buffer_(buffer), size_(size), length_(length), result_(result) {}
  void run() override { *result_ = QreWrite(handle_, buffer_, size_, length_); }

private:
  void* handle_;
  const void* buffer_;
  uint16_t size_;
  uint16_t* length_;
  int* result_;
};

// The end of an open request; its code is of no use to anyone, so the
// request object is never written after it goes.
class DIRUCloseFn : public IThreadFn {
public:
  explicit DIRUCloseFn(void* handle) : handle_(handle) {}
  void run() override { QreClose(handle_); }

private:
  void* handle_;
};

class DIRUExecuteFn : public IThreadFn {
public:
  DIRUExecuteFn(const char* server, char* command, char* input, uint32_t options, uint32_t* out1,
                uint32_t* out2, int* out3, int* result)
      : server_(server), command_(command), input_(input), options_(options), out1_(out1), out2_(out2),
        out3_(out3), result_(result) {}
  void run() override { *result_ = NylExecute(server_, command_, input_, options_, out1_, out2_, out3_); }

private:
  const char* server_;
  char* command_;
  char* input_;
  uint32_t options_;
  uint32_t* out1_;
  uint32_t* out2_;
  int* out3_;
  int* result_;
};

class DIRUListFn : public IThreadFn {
public:
  DIRUListFn(const char* server, char* listText, uint32_t options, void** handle, int* result)
      : server_(server), listText_(listText), options_(options), handle_(handle), result_(result) {}
  void run() override { *result_ = QreOpenList(server_, listText_, options_, handle_); }

private:
  const char* server_;
  char* listText_;
  uint32_t options_;
  void** handle_;
  int* result_;
};

// Whole-member transfers: get copies a member to a local file, put the
// other way round.
class DIRUGetFileFn : public IThreadFn {
public:
  DIRUGetFileFn(const char* server, const char* member, char* localName, uint32_t options, void* stamp,
                int* result)
      : server_(server), member_(member), localName_(localName), options_(options), stamp_(stamp),
        result_(result) {}
  void run() override { *result_ = QreGetFile(server_, member_, localName_, options_, stamp_); }

private:
  const char* server_;
  const char* member_;
  char* localName_;
  uint32_t options_;
  void* stamp_;
  int* result_;
};

class DIRUPutFileFn : public IThreadFn {
public:
  DIRUPutFileFn(const char* server, const char* localName, char* member, uint32_t options, void* stamp,
                int* result)
      : server_(server), localName_(localName), member_(member), options_(options), stamp_(stamp),
        result_(result) {}
  void run() override { *result_ = QrePutFile(server_, localName_, member_, options_, stamp_); }

private:
  const char* server_;
  const char* localName_;
  char* member_;
  uint32_t options_;
  void* stamp_;
  int* result_;
};

// A compile: the command runs and its events file is looked for.
class PLAT_TEST_EXPORT DIRUCompileFn : public IThreadFn {
public:
  DIRUCompileFn(const char* server, char* command, const char* eventsName, uint32_t options, uint32_t* replyValue,
                uint32_t* replyByte, int* logged, char* eventsInfo, void** handle, int* result)
      : server_(server), command_(command), eventsName_(eventsName), options_(options), replyValue_(replyValue),
        replyByte_(replyByte), logged_(logged), eventsInfo_(eventsInfo), handle_(handle), result_(result) {}
  void run() override {
    *result_ = QreBlockOpenCompile(server_, command_, eventsName_, options_, replyValue_, replyByte_, logged_,
                                   eventsInfo_, handle_);
  }

private:
  const char* server_;
  char* command_;
  const char* eventsName_;
  uint32_t options_;
  uint32_t* replyValue_;
  uint32_t* replyByte_;
  int* logged_;
  char* eventsInfo_;
  void** handle_;
  int* result_;
};

// A list of a change-management library or of an NFS library.
class DIRUListLibFn : public IThreadFn {
public:
  DIRUListLibFn(const char* server, QRELIBIN* block, void** handle, int* result)
      : server_(server), block_(block), handle_(handle), result_(result) {}
  void run() override { *result_ = QreOpenList2(server_, block_, handle_); }

private:
  const char* server_;
  QRELIBIN* block_;
  void** handle_;
  int* result_;
};

// A part checked out (optionally) and the member that holds it.
class DIRUGetPartFn : public IThreadFn {
public:
  DIRUGetPartFn(const char* server, uint32_t options, const char* kind, const char* specification,
                char* memberName, int* result)
      : server_(server), options_(options), kind_(kind), specification_(specification), memberName_(memberName),
        result_(result) {}
  void run() override { *result_ = QreLibGetPart(server_, options_, kind_, specification_, memberName_); }

private:
  const char* server_;
  uint32_t options_;
  const char* kind_;
  const char* specification_;
  char* memberName_;
  int* result_;
};

// The check-in of a part; its code lands in the object when the thread ends.
class DIRUPutPartFn : public IThreadFn {
public:
  DIRUPutPartFn(const char* server, const char* kind, const char* specification, char* checkInResult, int* result)
      : server_(server), kind_(kind), specification_(specification), checkInResult_(checkInResult),
        result_(result) {}
  void run() override { *result_ = QreLibCheckInPart(server_, kind_, specification_, checkInResult_); }

private:
  const char* server_;
  const char* kind_;
  const char* specification_;
  char* checkInResult_;
  int* result_;
};

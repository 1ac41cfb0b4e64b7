// The conversation layer: the one APPC conversation a server process holds
// with the host, over the CPI-C provider the library links. The transport
// server and the call-back server each carry their own copy; the functions
// are not exported.
#pragma once

#include <cstdint>

#define COM_LOCAL __attribute__((visibility("hidden")))

enum ComRc : int {
  ComRcOk = 0,
  ComRcNotSetUp = 1,
  ComRcBadArgument = 3,
  ComRcNoMemory = 4,
  ComRcOpenFailed = 6,
  ComRcSendFailed = 8,
  ComRcReceiveFailed = 9,
};

constexpr int kComOpenAccept = 2;
constexpr int kComCloseDeallocate = 1;
constexpr int kComCloseDeallocateToo = 3;
// Longest piece of one send, and longest record of one receive.
constexpr int kComSendPiece = 32760;
constexpr int kComReceiveMax = 32767;
constexpr int kComFailureTextSize = 512;
constexpr int kComNameSize = 64;

// One opened conversation.
struct ComConnection {
  int result = 0;
  char failureText[kComFailureTextSize] = {};
  char programName[kComNameSize + 1] = {};
  char modeName[kComNameSize + 1] = {};
  char localLu[kComNameSize + 1] = {};
  char partnerLu[kComNameSize + 1] = {};
  int receiveWhole = 0;
  int openType = 0;
  int turnReceived = 0;  // the last receive ended with the host's turn
};

COM_LOCAL int ComInitialize();
COM_LOCAL int ComTerminate();
COM_LOCAL int ComSetModeName(const char* name);
COM_LOCAL int ComSetProgramName(const char* name);
// Type 2 accepts the conversation the host started for this program.
COM_LOCAL ComConnection* ComOpenConnection(int type, int* rc);
// Sends in pieces of at most 32,760 bytes; `last` gives the host the turn
// with the final piece.
COM_LOCAL int ComSendData(ComConnection* connection, const void* data, std::int32_t length,
                          int last);
// Receives one record, or with the receive-whole flag everything up to the
// host's turn. `length`: the buffer's size in, the bytes kept out; bytes
// that do not fit are read and dropped, never written past the buffer.
COM_LOCAL int ComReceiveData(ComConnection* connection, void* buffer, std::int32_t* length);
COM_LOCAL int ComSetReceiveWhole(ComConnection* connection, int flag);
// The connection's result code and failure text (`text` holds 512 bytes).
COM_LOCAL int ComGetError(ComConnection* connection, char* text);
COM_LOCAL int ComGetLastError(char* text);
COM_LOCAL int ComGetPartnerLU(ComConnection* connection, char* text);
COM_LOCAL int ComGetLocalLU(ComConnection* connection, char* text);
// Types 1 and 3 end the conversation first; the connection is freed.
COM_LOCAL int ComCloseConnection(ComConnection* connection, int type);

// The standard name of a CPI-C return code, "UNKNOWN RC" for others.
COM_LOCAL const char* ComReturnCodeName(int code);

// The transport server's description of itself and of its host, filled from
// the handshake record the host sends first.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

constexpr std::size_t kHandshakeMax = 256;

struct ServerDescription {
  char serverName[9] = {};
  char localLu[65] = {};
  char partnerLu[65] = {};
  char serverType[4] = {};
  char serialNumber[17] = {};
  char userId[11] = {};
  int hostCcsid = 0;
  int pcCodePage = 0;
  int dbcs = 0;
  int version = 0;  // V*100 + R*10 + M, 1 for the oldest host servers, 0 unknown
  int handshakeLength = 0;
  int stamps[3][6] = {};
  char jobName[27] = {};
  unsigned char interactive = 0;
  unsigned char sound = 0;
  unsigned char debug = 0;
  volatile std::sig_atomic_t exception = 0;
};

// The label of a host version for the log and its level code for the
// connection block; nullptr for a version the server does not know.
struct HostVersion {
  int version;
  const char* label;
  int levelCode;
};
const HostVersion* findHostVersion(int version);

// Fills the host fields of the description from the record (EBCDIC).
void decodeHandshake(const unsigned char* record, std::size_t length, ServerDescription& d);

// EBCDIC bytes (host CCSID 37) as ASCII text, byte for byte.
std::string ebcdicToAscii(const unsigned char* bytes, std::size_t length);

// 1 when the workstation's ANSI code page or the host CCSID is double-byte.
int dbcsFlag(int ansiCodePage, int hostCcsid);

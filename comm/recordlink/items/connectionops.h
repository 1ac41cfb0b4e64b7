// The commands and parameters of the requests that concern a whole
// connection: attribute exchange, sign-on, commitment control and the
// submission of a host command.
#pragma once

#include "comm/recordlink/items/replies.h"

#define DDM_CONNECTION_COMMANDS(X)   \
  X(DdmExcsat, 0x1041)               \
  X(DdmAccsec, 0x106D)               \
  X(DdmSecchk, 0x106E)               \
  X(DdmCommitCmd, 0x105A)            \
  X(DdmRollbackCmd, 0x105B)          \
  X(DdmStartCommitCmd, 0x105C)       \
  X(DdmSubmitRemoteCmd, 0xD006)

#define DDM_DECLARE_CONNECTION_COMMAND(Name, CodePoint) DDM_CODE_POINT_CLASS(Name, DdmCommandDsItem, CodePoint)
DDM_CONNECTION_COMMANDS(DDM_DECLARE_CONNECTION_COMMAND)
#undef DDM_DECLARE_CONNECTION_COMMAND

// Byte-string parameters built from the bytes given.
#define DDM_TEXT_PARAMETERS(X)  \
  X(DdmPassword, 0x11A1)        \
  X(DdmUsrid, 0x11A0)           \
  X(DdmParmD103, 0xD103)

#define DDM_DECLARE_TEXT_PARAMETER(Name, CodePoint)                                         \
  class Name : public ScalarDsItem {                                                        \
  public:                                                                                   \
    static constexpr U2 kCodePoint = CodePoint;                                             \
    explicit Name(const std::string& bytes) : ScalarDsItem(CodePoint, new DsBytesItem(bytes)) {} \
  };
DDM_TEXT_PARAMETERS(DDM_DECLARE_TEXT_PARAMETER)
#undef DDM_DECLARE_TEXT_PARAMETER

class DdmParm11B5 : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0x11B5;
  DdmParm11B5() : ScalarDsItem(kCodePoint, new DsBooleanItem(true)) {}
};

class DdmParm11BA : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0x11BA;
  DdmParm11BA() : ScalarDsItem(kCodePoint, new DsU2Item(1)) {}
};

class DdmParm1472 : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0x1472;
  explicit DdmParm1472(U2 lockLevel) : ScalarDsItem(kCodePoint, new DsU2Item(lockLevel)) {}
};

// Security mechanisms: user ID and password, or user ID and substitute.
constexpr U2 kSecmecPassword = 3;
constexpr U2 kSecmecSubstitute = 6;
// The manager-level pair sent over TCP/IP: the security manager at level 5.
constexpr U2 kSecurityManager = 0x1440;
constexpr U2 kSecurityManagerLevel = 5;
constexpr U2 kCodePointServerAttributes = 0x1443;
constexpr U2 kCodePointManagerLevels = 0x1404;

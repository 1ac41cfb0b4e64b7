// The record-level commands and their parameters.
#pragma once

#include "comm/recordlink/items/dsitem.h"

#include <initializer_list>
#include "platform/win/exports.h"

#define DDM_RECORD_COMMANDS(X)  \
  X(DdmOpenCmd, 0xD011)         \
  X(DdmCloseCmd, 0xD004)        \
  X(DdmGetCmd, 0xD00C)          \
  X(DdmGetdCmd, 0xD00D)         \
  X(DdmGetkCmd, 0xD00E)         \
  X(DdmPutCmd, 0xD012)          \
  X(DdmPutdrCmd, 0xD01C)        \
  X(DdmUpdCmd, 0xD019)          \
  X(DdmDelCmd, 0xD007)          \
  X(DdmRlsrcdCmd, 0xD016)       \
  X(DdmFeodCmd, 0xD00B)

#define DDM_DECLARE_COMMAND(Name, CodePoint) DDM_CODE_POINT_CLASS(Name, DdmCommandDsItem, CodePoint)
DDM_RECORD_COMMANDS(DDM_DECLARE_COMMAND)
#undef DDM_DECLARE_COMMAND

#define DDM_BYTES_PARAMETERS(X)       \
  X(DdmRecordDataParm, 0xD405, U4)    \
  X(DdmControlDataParm, 0xD105, U2)   \
  X(DdmOptionListParm, 0xD119, U2)    \
  X(DdmControlBlockParm, 0xD11F, U2)

#define DDM_DECLARE_BYTES_PARAMETER(Name, CodePoint, Count)                                    \
  class Name : public ScalarDsItem {                                                           \
  public:                                                                                      \
    static constexpr U2 kCodePoint = CodePoint;                                                \
    Name(const void* bytes, Count count) : ScalarDsItem(CodePoint, new DsBytesItem(bytes, count)) {} \
  };
DDM_BYTES_PARAMETERS(DDM_DECLARE_BYTES_PARAMETER)
#undef DDM_DECLARE_BYTES_PARAMETER

class PLAT_TEST_EXPORT DdmCloseOptionParm : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0xD121;
  explicit DdmCloseOptionParm(U1 value) : ScalarDsItem(kCodePoint, new DsU1Item(value)) {}
};

// The record command of the code point when it is one of `allowed`, else none.
DdmCommandDsItem* createRecordCommand(U2 codePoint, std::initializer_list<U2> allowed);

// The option list the builders send is always 4 bytes.
constexpr U2 kOptionListSize = 4;

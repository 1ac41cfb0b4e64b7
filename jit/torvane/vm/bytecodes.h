// The bytecodes of the virtual machine, with its rewritten quick forms, that
// the compiler treats one by one (the front end's walk and translation, the
// trivial-method shapes).
#pragma once

#include <cstdint>

namespace torvane {

namespace bc {
// Names opcode bytes as constants: values up to kJsrW follow the class file numbering, those above
// are internal to the machine, and some runs of opcodes appear only by their end points.
enum : uint8_t {
  kLdc = 18, kLdcW = 19, kLdc2W = 20,
  kIload = 21, kLload = 22, kFload = 23, kDload = 24, kAload = 25,
  // Five types with four slots each: 45 - 26 = 19, so kAload3 is type 19 / 4 = 4 (reference), slot
  // 19 % 4 = 3.
  kIload0 = 26, kAload3 = 45,
  kIstore = 54, kLstore = 55, kFstore = 56, kDstore = 57, kAstore = 58,
  kIstore0 = 59, kAstore0 = 75, kAstore3 = 78,
  kIinc = 132,
  // The conditional branches run from 153 to 166; kIfnull and kIfnonnull lie outside, so a range
  // test must add them.
  kIfeq = 153, kIfAcmpne = 166, kGoto = 167, kJsr = 168, kRet = 169,
  kTableswitch = 170, kLookupswitch = 171, kIreturn = 172, kReturn = 177,
  kGetstatic = 178, kPutstatic = 179, kGetfield = 180, kPutfield = 181,
  kInvokevirtual = 182, kInvokespecial = 183, kInvokestatic = 184, kInvokeinterface = 185,
  kUnused186 = 186, kNew = 187, kNewarray = 188, kAnewarray = 189, kAthrow = 191,
  kCheckcast = 192, kInstanceof = 193, kWide = 196, kMultianewarray = 197,
  kIfnull = 198, kIfnonnull = 199, kGotoW = 200, kJsrW = 201,
  kLdcQuick = 203, kLdcWQuick = 204, kLdc2WQuick = 205,
  kGetfieldQuick = 206, kPutfieldQuick = 207, kGetfield2Quick = 208, kPutfield2Quick = 209,
  kGetstaticQuick = 210, kPutstaticQuick = 211, kGetstatic2Quick = 212, kPutstatic2Quick = 213,
  kInvokevirtualQuick = 214, kInvokenonvirtualQuick = 215, kInvokesuperQuick = 216,
  kInvokestaticQuick = 217, kInvokeinterfaceQuick = 218, kInvokevirtualobjectQuick = 219,
  kNewQuick = 221, kAnewarrayQuick = 222, kMultianewarrayQuick = 223,
  kCheckcastQuick = 224, kInstanceofQuick = 225,
  kInvokevirtualQuickW = 226, kGetfieldQuickW = 227, kPutfieldQuickW = 228,
  // The range includes both ends, 230 and 253, and stops short of kSoftware.
  kIfQuickFirst = 230, kIfQuickLast = 253, kSoftware = 254, kHardware = 255,
};
}  // namespace bc

}  // namespace torvane

// The calculation statements' front end: operation codes, the stack of open
// structured operations with the listing's nesting marks, and the end of the
// calculations of a procedure.
#pragma once

#include <cstdint>

namespace rpgcheck {

namespace calcmsg {
constexpr std::uint32_t kNotLeftAdjusted = 95;       // RNF0262
constexpr std::uint32_t kUnknownOperation = 1505;    // RNF5014
constexpr std::uint32_t kEndsrWithoutBegsr = 1507;   // RNF5016
constexpr std::uint32_t kNestedTooDeep = 1553;       // RNF5068
constexpr std::uint32_t kEndWithoutStructure = 1590; // RNF5141
constexpr std::uint32_t kStructureNotEnded = 1609;   // RNF5177 (two values)
constexpr std::uint32_t kSubroutineNotEnded = 1611;  // RNF5178 (one value)
constexpr std::uint32_t kUnknownEndTakenAsEnd = 1652;  // RNF5247
constexpr std::uint32_t kEndDoesNotMatch = 1653;     // RNF5248
constexpr std::uint32_t kOperationMissing = 1671;    // RNF5272
constexpr std::uint32_t kMonitorWithoutOnError = 1701;  // RNF5296 (one value)
constexpr std::uint32_t kUnknownLevel = 1492;        // RNF5001
constexpr std::uint32_t kPlistWithoutParm = 1601;    // RNF5164
constexpr std::uint32_t kKlistWithoutKfld = 1602;    // RNF5165
constexpr std::uint32_t kLevelNotAllowed = 1607;     // RNF5175
constexpr std::uint32_t kTotalWithoutLevel = 1493;   // RNF5002
constexpr std::uint32_t kAndOrAfterOperation = 1494; // RNF5003
constexpr std::uint32_t kConditionNotContinued = 1495;  // RNF5004
constexpr std::uint32_t kSelectWithoutWhen = 1656;   // RNF5251
constexpr std::uint32_t kCasGroupNotEnded = 1570;    // RNF5094
constexpr std::uint32_t kExtenderUnknown = 1533;     // RNF5048
constexpr std::uint32_t kExtenderNotAllowed = 1534;  // RNF5049
constexpr std::uint32_t kNotInSubroutineSection = 1496;  // RNF5005
constexpr std::uint32_t kNotInNomainModule = 1781;   // RNF5418
constexpr std::uint32_t kAndOrLevelDiffers = 1632;   // RNF5208
constexpr std::uint32_t kHalfAdjustNoValue = 1755;   // RNF5380
constexpr std::uint32_t kNotColumnBadEntry = 1497;   // RNF5006
constexpr std::uint32_t kBadConditioningIndicator = 1498;  // RNF5007
constexpr std::uint32_t kNotWithoutIndicator = 1661; // RNF5257
constexpr std::uint32_t kAndOrWithoutIndicator = 1573;  // RNF5101
constexpr std::uint32_t kExtenderWithoutOperation = 1745;  // RNF5370
constexpr std::uint32_t kNoExtenderTaken = 1751;     // RNF5376
constexpr std::uint32_t kExtenderMAndR = 1731;       // RNF5341
constexpr std::uint32_t kExtenderEmpty = 1746;       // RNF5371
constexpr std::uint32_t kExtenderTwice = 1747;       // RNF5372
constexpr std::uint32_t kExtenderTrailing = 1748;    // RNF5373
constexpr std::uint32_t kExtenderNotClosed = 1749;   // RNF5374
constexpr std::uint32_t kConditionNotAllowed = 1547; // RNF5062
constexpr std::uint32_t kCannotCondition = 1662;     // RNF5258
constexpr std::uint32_t kAndOrMisplaced = 1631;      // RNF5207
constexpr std::uint32_t kElseWithoutIf = 1591;       // RNF5142
constexpr std::uint32_t kNotInLoop = 1647;           // RNF5232
constexpr std::uint32_t kWhenOutsideSelect = 1654;   // RNF5249
constexpr std::uint32_t kOtherOutsideSelect = 1655;  // RNF5250
constexpr std::uint32_t kOnErrorOutsideMonitor = 1700;  // RNF5295
constexpr std::uint32_t kReadeSpecialWord = 2005;    // RNF7055
constexpr std::uint32_t kBranchInMonitor = 1703;     // RNF5297
}  // namespace calcmsg

// Operation indexes of the operation-code table (names in alphabetical
// order from 2, ACQ, to 163, Z-SUB).
enum opcode_index : int {
  kOpcNone = 0, kOpcBad = 1,
  kOpcAndFirst = 6, kOpcAndLast = 11,
  kOpcBegsr = 12,
  kOpcCab = 15, kOpcCabLast = 21,
  kOpcCas = 25, kOpcCasLast = 31,
  kOpcDefine = 42,
  kOpcDo = 45, kOpcDou = 46, kOpcDouLast = 52, kOpcDow = 53, kOpcDowLast = 59,
  kOpcElse = 62, kOpcElseif = 63,
  kOpcEnd = 64, kOpcEndcs = 65, kOpcEnddo = 66, kOpcEndfor = 67, kOpcEndif = 68, kOpcEndmon = 69,
  kOpcEndsl = 70, kOpcEndsr = 71,
  kOpcEval = 72,
  kOpcFor = 79,
  kOpcGoto = 82,
  kOpcIf = 83, kOpcIfLast = 89,
  kOpcIter = 91,
  kOpcKfld = 92, kOpcKlist = 93,
  kOpcLeave = 94,
  kOpcMonitor = 101,
  kOpcOnError = 109,
  kOpcOrFirst = 111, kOpcOrLast = 116,
  kOpcOther = 117,
  kOpcParm = 119, kOpcPlist = 120,
  kOpcReade = 124, kOpcReadpe = 126,
  kOpcReturn = 130,
  kOpcSelect = 133,
  kOpcTag = 144,
  kOpcWhen = 152, kOpcWhenLast = 158,
  kOpcLast = 163
};

// The index of an operation name (upper case, without extenders); 1 for an
// unknown name. An unknown name of more than three characters that begins
// with END gives END and sets end_prefix.
int lookup_opcode(const char* name, int length, bool* end_prefix);
// The name of an operation index ("" for 0 and 1).
const char* opcode_name(int index);

// Starts the calculations of a procedure (main or sub).
void reset_calc_state();
// Checks the current calculation statement (fixed form, or a line of a
// free-form block) and sets the nesting marks of its listing line.
void check_calc_statement();
// Whether a RETURN with a value was met since the last clear (the
// procedure checks clear it when a procedure begins).
bool return_value_given();
void clear_return_value_given();

// Ends the calculations of a procedure: open structures and an open
// subroutine are reported and closed.
void finish_calc_pass();

}  // namespace rpgcheck

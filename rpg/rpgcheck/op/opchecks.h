// The checks of single operations that one calculation statement decides
// by itself, run as soon as its operands are read: literal values and
// special words of the operation's factors, extenders, resulting
// indicators, the order of operations in parameter and key lists, and the
// facts later checks need (parameter lists, data areas, subroutines).
// Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

struct calc_operand_state;

namespace opcheckmsg {
constexpr std::uint32_t kDurationLiteralDecimals = 1681;  // RNF5281
constexpr std::uint32_t kDurationCodeMissing = 1682;      // RNF5282
constexpr std::uint32_t kResultDurationCode = 1683;       // RNF5283
constexpr std::uint32_t kExtrctDurationCode = 1688;       // RNF5288
constexpr std::uint32_t kTwoDurationCodes = 1689;         // RNF5289
constexpr std::uint32_t kSubdurLiteralDecimals = 1694;    // RNF5292 (S row 1695 with the literal)
constexpr std::uint32_t kFactor1Required = 1500;          // RNF5009
constexpr std::uint32_t kFormatNotForClass = 1678;        // RNF5279 (S row 1679)
constexpr std::uint32_t kDateSeparator = 1690;            // RNF5290 (S row 1691)
constexpr std::uint32_t kTimeSeparator = 1692;            // RNF5291 (S row 1693)
constexpr std::uint32_t kTimestampSeparator = 1710;       // RNF5310
constexpr std::uint32_t kNotFormatWord = 1680;            // RNF5280
constexpr std::uint32_t kTestNeedsLowIndicator = 1541;    // RNF5056
constexpr std::uint32_t kKfldOutsideKlist = 1587;         // RNF5137
constexpr std::uint32_t kEndsrPointPlain = 1545;          // RNF5060
constexpr std::uint32_t kEndsrPointProcedure = 1780;      // RNF5417
constexpr std::uint32_t kEndsrPointUnknown = 1578;        // RNF5116
constexpr std::uint32_t kLeavesrOutside = 1790;           // RNF5428
constexpr std::uint32_t kResetInInzsr = 1561;             // RNF5077
constexpr std::uint32_t kNokeyExpected = 1562;            // RNF5078
constexpr std::uint32_t kAllExpected = 1760;              // RNF5393
constexpr std::uint32_t kDefineItself = 1604;             // RNF5171
constexpr std::uint32_t kDebugNotActive = 1592;           // RNF5152
constexpr std::uint32_t kForceInTotal = 1508;             // RNF5018
constexpr std::uint32_t kDivideByZero = 1527;             // RNF5039
constexpr std::uint32_t kMvrNotAfterDiv = 1509;           // RNF5019
constexpr std::uint32_t kSqrtNegative = 1708;             // RNF5308
constexpr std::uint32_t kDsplyNothing = 1586;             // RNF5136
constexpr std::uint32_t kDsplySpecialWord = 1535;         // RNF5050
constexpr std::uint32_t kSpecialWordNotAllowed = 1717;    // RNF5319
constexpr std::uint32_t kCloseAllNoFiles = 1715;          // RNF5317
constexpr std::uint32_t kDeleteHighWithoutKey = 1524;     // RNF5036
constexpr std::uint32_t kLockExpected = 1499;             // RNF5008
constexpr std::uint32_t kDtaaraExpected = 1555;           // RNF5070
constexpr std::uint32_t kNotMultipleOccurrence = 1600;    // RNF5163
constexpr std::uint32_t kBadOccurrence = 1599;            // RNF5162
constexpr std::uint32_t kOccurrenceTooHigh = 1617;        // RNF5185
constexpr std::uint32_t kSortaSpecialField = 1619;        // RNF5187
constexpr std::uint32_t kLiteralKindsDiffer = 1754;       // RNF5379
constexpr std::uint32_t kFactor1SecondEmpty = 1723;       // RNF5330
constexpr std::uint32_t kFactor2SecondEmpty = 1724;       // RNF5331
constexpr std::uint32_t kXlateNoSecondPart = 1725;        // RNF5332
constexpr std::uint32_t kSubstLength = 1636;              // RNF5215
constexpr std::uint32_t kStartPosition = 1637;            // RNF5216
constexpr std::uint32_t kBlankCount = 1638;               // RNF5217
constexpr std::uint32_t kCompareLength = 1639;            // RNF5218
constexpr std::uint32_t kCompareLonger = 1640;            // RNF5220
constexpr std::uint32_t kCatNoSeparator = 1669;           // RNF5269
constexpr std::uint32_t kBitNumbers = 1512;               // RNF5022
constexpr std::uint32_t kTestbOneBitLow = 1579;           // RNF5117
constexpr std::uint32_t kDoIndexIsLimit = 1552;           // RNF5067
constexpr std::uint32_t kWholeNumberExpected = 1589;      // RNF5139
constexpr std::uint32_t kEndIncrementNotLoop = 1606;      // RNF5174
constexpr std::uint32_t kEndIncrementZero = 1673;         // RNF5274
constexpr std::uint32_t kEndConditioned = 1605;           // RNF5173
constexpr std::uint32_t kParmMisplaced = 1582;            // RNF5121
constexpr std::uint32_t kCallTooManyParms = 471;          // RNF0650
constexpr std::uint32_t kCallbTooManyParms = 472;         // RNF0651
constexpr std::uint32_t kPlistTooManyParms = 1759;        // RNF5392
constexpr std::uint32_t kParmAfterNamedList = 1674;       // RNF5275
constexpr std::uint32_t kEntryParmNotAllowed = 1517;      // RNF5029
constexpr std::uint32_t kEntryParmTwice = 1546;           // RNF5061
constexpr std::uint32_t kOmitWithFactors = 1756;          // RNF5383
constexpr std::uint32_t kDataAreaOutsideMain = 1784;      // RNF5421
constexpr std::uint32_t kLdaTwice = 1634;                 // RNF5210
constexpr std::uint32_t kPdaTwice = 1633;                 // RNF5209
constexpr std::uint32_t kDataAreaName = 1630;             // RNF5205
constexpr std::uint32_t kAlreadyDataArea = 1557;          // RNF5072
constexpr std::uint32_t kNotDataAreaField = 1559;         // RNF5074
constexpr std::uint32_t kEntryListInProcedure = 1765;     // RNF5402
constexpr std::uint32_t kEntryListInNomain = 1782;        // RNF5419
constexpr std::uint32_t kEntryListTwice = 1764;           // RNF5401
constexpr std::uint32_t kCallEqualIndicator = 1544;       // RNF5059
constexpr std::uint32_t kKfldFactor2 = 1506;              // RNF5015
}  // namespace opcheckmsg

// One PARM of a parameter list, kept for the end-of-run checks.
struct parm_record {
  dict_entry* factor1 = nullptr;
  dict_entry* factor2 = nullptr;
  dict_entry* result = nullptr;
  dict_entry* result_index = nullptr;
  std::uint32_t statement = 0;
  source_position factor1_at{}, factor2_at{}, result_at{};
  bool failed = false;
  // How the parameter is used; no statement sets it yet.
  std::uint8_t usage_kind = 0;
};
// A parameter of this use cannot be passed to a SPECIAL file's routine.
constexpr std::uint8_t kParmUsageNotForSpecialFile = 86;

// One KFLD of a key list.
struct key_field_record {
  dict_entry* result = nullptr;
  dict_entry* result_index = nullptr;
  dict_entry* factor2 = nullptr;
  std::uint32_t statement = 0;
};

// One field that DEFINE made a data area.
struct data_area_node {
  dict_entry* field = nullptr;
  char external_name[11] = {};  // blank padded to 10
  bool used = false;
};

// The external names CALLB calls by a literal, each with its statement.
const std::vector<std::pair<std::string, std::uint32_t>>& bound_calls();

// The checks of the statement just read. previous is the operation of the
// statement before it; open_group the operation that opened the innermost
// group still open (0 none; a CAS group counts while it is open).
void check_statement_operation(calc_operand_state& s, int previous, int open_group);

// What the checks recorded, for the end-of-run checks.
const std::vector<parm_record>* parm_records_of(dict_entry* list);
// The parameter lists that PARMs were recorded for, in order of their first PARM.
const std::vector<dict_entry*>& parameter_lists();
dict_entry* entry_parm_list();
const std::vector<key_field_record>* key_fields_of(dict_entry* list);
const std::vector<data_area_node>& data_area_list();
bool close_all_seen();

}  // namespace rpgcheck

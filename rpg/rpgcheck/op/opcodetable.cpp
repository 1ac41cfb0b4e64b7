// The operation-code table (initialised data, never changed).
#include "rpg/rpgcheck/op/opcodetable.h"

namespace rpgcheck {

using namespace operand_flag;
using namespace accepted_kind;
using namespace operation_flag;
using namespace extender_bit;

// Per operation: the name; the flags and accepted kinds of factor 1, factor 2
// and the result field; the conditioning rule, the extenders allowed, the
// rules of the resulting indicators (high, low, equal) and the operation
// flags.
const opcode_entry opcode_table[kOpcodeCount] = {
    {"      ",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kBlankOperation, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 0
    {" badop",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 1
    {"ACQ",
     kRequired | kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative,  // factor 1
     kRequired | kAllowed, kFile,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 2
    {"ADD",
     kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kArithmetic | kResultValue | kNumericMove},  // 3
    {"ADDDUR",
     kAllowed | kWholeArray, kField | kDateLiteral | kTimeLiteral | kTimestampLiteral,  // factor 1
     kRequired | kAllowed | kWholeArray | kDuration, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kWholeArray | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kResultValue},  // 4
    {"ALLOC",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, 0},  // 5
    {"ANDEQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 6
    {"ANDGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 7
    {"ANDGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 8
    {"ANDLE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 9
    {"ANDLT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 10
    {"ANDNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 11
    {"BEGSR",
     kRequired | kAllowed | kDefined, kSubroutine,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kDeclarative | kFreeForm},  // 12
    {"BITOFF",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 13
    {"BITON",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 14
    {"CAB",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kAllowed, kLabel,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kPairedFactors | kBranchCompare | kComparison},  // 15
    {"CABEQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kAllowed, kLabel,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kBranchCompare | kComparison},  // 16
    {"CABGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kAllowed, kLabel,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kBranchCompare | kComparison},  // 17
    {"CABGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kAllowed, kLabel,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kBranchCompare | kComparison},  // 18
    {"CABLE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kAllowed, kLabel,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kBranchCompare | kComparison},  // 19
    {"CABLT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kAllowed, kLabel,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kBranchCompare | kComparison},  // 20
    {"CABNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kAllowed, kLabel,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kBranchCompare | kComparison},  // 21
    {"CALL",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral,  // factor 2
     kAllowed, kParameterList,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, 0},  // 22
    {"CALLB",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral,  // factor 2
     kAllowed, kParameterList,  // result
     kConditioned, kD | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, 0},  // 23
    {"CALLP",
     0, 0,  // factor 1
     kAllowed | kExtended, kPrototype,  // factor 2
     0, 0,  // result
     kConditioned, kM | kR | kE, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 24
    {"CAS",
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed, kSubroutine,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kPairedFactors | kCas | kCasWithoutRelation | kComparison},  // 25
    {"CASEQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed, kSubroutine,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kCas | kComparison},  // 26
    {"CASGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed, kSubroutine,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kCas | kComparison},  // 27
    {"CASGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed, kSubroutine,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kCas | kComparison},  // 28
    {"CASLE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed, kSubroutine,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kCas | kComparison},  // 29
    {"CASLT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed, kSubroutine,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kCas | kComparison},  // 30
    {"CASNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed, kSubroutine,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kCas | kComparison},  // 31
    {"CAT",
     kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 1
     kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kChanged | kVaryingAccepted, kField,  // result
     kConditioned, kP, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 32
    {"CHAIN",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, kN | kE, {kIndicatorOptional, kIndicatorOptional, kIndicatorNone}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm},  // 33
    {"CHECK",
     kRequired | kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 1
     kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 2
     kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, 0},  // 34
    {"CHECKR",
     kRequired | kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 1
     kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 2
     kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, 0},  // 35
    {"CLEAR",
     kAllowed, kSpecialWord,  // factor 1
     kAllowed, kSpecialWord,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kFormat | kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 36
    {"CLOSE",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile | kSpecialWord,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 37
    {"COMMIT",
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 38
    {"COMP",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNeedsIndicator | kComparison},  // 39
    {"DEALLOC",
     0, 0,  // factor 1
     0, 0,  // factor 2
     kRequired | kAllowed | kChanged, kField,  // result
     kConditioned, kN | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 40
    {"DEBUG",
     kAllowed | kNumeric | kCharacter, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral,  // factor 1
     kAllowed, kFile,  // factor 2
     kAllowed | kNumeric | kCharacter | kWholeArray | kDefined, kField | kKeyList,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 41
    {"DEFINE",
     kRequired | kAllowed, kSpecialWord,  // factor 1
     kAllowed | kDefined, kSpecialWord,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kDefined, kField,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kDeclarative},  // 42
    {"DELETE",
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorOptional, kIndicatorOptional, kIndicatorNone}, kFileOperation | kSearchArgument | kFreeForm},  // 43
    {"DIV",
     kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kArithmetic | kResultValue | kNumericMove},  // 44
    {"DO",
     kAllowed | kNumeric, kField | kNumericLiteral | kFigurative,  // factor 1
     kAllowed | kNumeric, kField | kNumericLiteral | kFigurative,  // factor 2
     kAllowed | kNumeric | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup},  // 45
    {"DOU",
     0, 0,  // factor 1
     kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison | kFreeForm},  // 46
    {"DOUEQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 47
    {"DOUGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 48
    {"DOUGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 49
    {"DOULE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 50
    {"DOULT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 51
    {"DOUNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 52
    {"DOW",
     0, 0,  // factor 1
     kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison | kFreeForm},  // 53
    {"DOWEQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 54
    {"DOWGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 55
    {"DOWGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 56
    {"DOWLE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 57
    {"DOWLT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 58
    {"DOWNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 59
    {"DSPLY",
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kSpecialWord,  // factor 1
     kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral,  // factor 2
     kAllowed | kNumeric | kDefined | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 60
    {"DUMP",
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, kA, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 61
    {"ELSE",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kFreeForm},  // 62
    {"ELSEIF",
     0, 0,  // factor 1
     kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kComparison | kFreeForm},  // 63
    {"END",
     0, 0,  // factor 1
     kAllowed | kNumeric, kField | kNumericLiteral,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup},  // 64
    {"ENDCS",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup},  // 65
    {"ENDDO",
     0, 0,  // factor 1
     kAllowed | kNumeric, kField | kNumericLiteral,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup | kFreeForm},  // 66
    {"ENDFOR",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup | kFreeForm},  // 67
    {"ENDIF",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup | kFreeForm},  // 68
    {"ENDMON",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup | kFreeForm},  // 69
    {"ENDSL",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup | kFreeForm},  // 70
    {"ENDSR",
     kAllowed | kDefined, kLabel,  // factor 1
     kAllowed | kCharacter, kField | kCharLiteral,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kEndsGroup | kDeclarative | kFreeForm},  // 71
    {"EVAL",
     0, 0,  // factor 1
     kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, kH | kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kArithmetic | kFreeForm},  // 72
    {"EVALR",
     0, 0,  // factor 1
     kAllowed | kWholeArray | kExtended, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 2
     0, 0,  // result
     kConditioned, kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 73
    {"EXCEPT",
     0, 0,  // factor 1
     kAllowed, kExceptName,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 74
    {"EXFMT",
     0, 0,  // factor 1
     kRequired | kAllowed, kFormat,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 75
    {"EXSR",
     0, 0,  // factor 1
     kRequired | kAllowed, kSubroutine,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 76
    {"EXTRCT",
     0, 0,  // factor 1
     kRequired | kAllowed | kDuration, kField | kDateLiteral | kTimeLiteral | kTimestampLiteral,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kResultValue},  // 77
    {"FEOD",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 78
    {"FOR",
     0, 0,  // factor 1
     kAllowed | kNumeric | kExtended, kField | kNumericLiteral | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kFreeForm},  // 79
    {"FORCE",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFileOperation | kFreeForm},  // 80
    {"FREE",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, 0},  // 81
    {"GOTO",
     0, 0,  // factor 1
     kRequired | kAllowed, kLabel,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 82
    {"IF",
     0, 0,  // factor 1
     kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison | kFreeForm},  // 83
    {"IFEQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 84
    {"IFGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 85
    {"IFGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 86
    {"IFLE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 87
    {"IFLT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 88
    {"IFNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kComparison},  // 89
    {"IN",
     kAllowed, kSpecialWord,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter, kField | kSpecialWord,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 90
    {"ITER",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 91
    {"KFLD",
     0, 0,  // factor 1
     kAllowed | kCharacter, kField,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kDefined | kVaryingAccepted, kField,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kDeclarative},  // 92
    {"KLIST",
     kRequired | kAllowed | kDefined, kKeyList,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kDeclarative},  // 93
    {"LEAVE",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 94
    {"LEAVESR",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 95
    {"LOOKUP",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField,  // factor 2
     kAllowed | kNumeric | kCharacter | kDefined | kVaryingAccepted, kField,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNeedsIndicator | kHighLowExclusive},  // 96
    {"MHHZO",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral,  // factor 2
     kRequired | kAllowed | kCharacter | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kResultValue},  // 97
    {"MHLZO",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kResultValue},  // 98
    {"MLHZO",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral | kNumericLiteral,  // factor 2
     kRequired | kAllowed | kCharacter | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kResultValue},  // 99
    {"MLLZO",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral | kNumericLiteral,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kResultValue},  // 100
    {"MONITOR",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kFreeForm},  // 101
    {"MOVE",
     kAllowed, kFormatWord,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField,  // result
     kConditioned, kP, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kResultValue | kNumericMove},  // 102
    {"MOVEA",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField,  // result
     kConditioned, kP, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNumericMove},  // 103
    {"MOVEL",
     kAllowed, kFormatWord,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField,  // result
     kConditioned, kP, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kResultValue | kNumericMove},  // 104
    {"MULT",
     kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kArithmetic | kResultValue | kNumericMove},  // 105
    {"MVR",
     0, 0,  // factor 1
     0, 0,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, 0},  // 106
    {"NEXT",
     kRequired | kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative,  // factor 1
     kRequired | kAllowed, kFile,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 107
    {"OCCUR",
     kAllowed | kNumeric | kCharacter, kField | kNumericLiteral,  // factor 1
     kRequired | kAllowed | kCharacter, kField,  // factor 2
     kAllowed | kNumeric | kDefined | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, 0},  // 108
    {"ON-ERROR",
     0, 0,  // factor 1
     kAllowed | kExtended, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kFreeForm},  // 109
    {"OPEN",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 110
    {"OREQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 111
    {"ORGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 112
    {"ORGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 113
    {"ORLE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 114
    {"ORLT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 115
    {"ORNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kAndOr | kComparison},  // 116
    {"OTHER",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kFreeForm},  // 117
    {"OUT",
     kAllowed, kSpecialWord,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter, kField | kSpecialWord,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 118
    {"PARM",
     kAllowed | kNumeric | kCharacter | kWholeArray | kChanged | kVaryingAccepted, kField,  // factor 1
     kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField | kSpecialWord,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kDeclarative | kResultValue},  // 119
    {"PLIST",
     kRequired | kAllowed | kDefined, kParameterList,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kDeclarative},  // 120
    {"POST",
     kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative,  // factor 1
     kAllowed, kFile,  // factor 2
     kAllowed, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 121
    {"READ",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, kN | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, kFileOperation | kInputOperation | kResultStructure | kFreeForm},  // 122
    {"READC",
     0, 0,  // factor 1
     kRequired | kAllowed, kFormat,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, kFileOperation | kFreeForm},  // 123
    {"READE",
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative | kSpecialWord,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, kN | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm},  // 124
    {"READP",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, kN | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm},  // 125
    {"READPE",
     kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative | kSpecialWord,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, kN | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm},  // 126
    {"REALLOC",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, 0},  // 127
    {"REL",
     kRequired | kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative,  // factor 1
     kRequired | kAllowed, kFile,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 128
    {"RESET",
     kAllowed, kSpecialWord,  // factor 1
     kAllowed, kSpecialWord,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kFormat | kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 129
    {"RETURN",
     0, 0,  // factor 1
     kAllowed | kExtended, 0,  // factor 2
     0, 0,  // result
     kConditioned, kH | kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 130
    {"ROLBK",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 131
    {"SCAN",
     kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 1
     kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 2
     kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, 0},  // 132
    {"SELECT",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kStartsGroup | kFreeForm},  // 133
    {"SETGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorOptional, kIndicatorOptional, kIndicatorNone}, kFileOperation | kSearchArgument | kFreeForm},  // 134
    {"SETLL",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative | kSpecialWord,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kFileOperation | kSearchArgument | kFreeForm},  // 135
    {"SETOFF",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNeedsIndicator},  // 136
    {"SETON",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNeedsIndicator},  // 137
    {"SHTDN",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorMandatory, kIndicatorNone, kIndicatorNone}, 0},  // 138
    {"SORTA",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kArrayOnly | kWholeArray | kVaryingAccepted, kField,  // factor 2
     0, 0,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kFreeForm},  // 139
    {"SQRT",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kArithmetic | kResultValue | kNumericMove},  // 140
    {"SUB",
     kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kArithmetic | kResultValue | kNumericMove},  // 141
    {"SUBDUR",
     kAllowed | kWholeArray, kField | kDateLiteral | kTimeLiteral | kTimestampLiteral,  // factor 1
     kRequired | kAllowed | kWholeArray | kDuration, kField | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged | kDuration, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kResultValue},  // 142
    {"SUBST",
     kAllowed | kNumeric, kField | kNumericLiteral,  // factor 1
     kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kChanged | kVaryingAccepted, kField,  // result
     kConditioned, kP | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, 0},  // 143
    {"TAG",
     kRequired | kAllowed | kDefined, kLabel,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel},  // 144
    {"TEST",
     kAllowed, kFormatWord,  // factor 1
     0, 0,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kDefined, kField,  // result
     kConditioned, kD | kT | kZ | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFreeForm},  // 145
    {"TESTB",
     0, 0,  // factor 1
     kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNeedsIndicator},  // 146
    {"TESTN",
     0, 0,  // factor 1
     0, 0,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kVaryingAccepted, kField,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNeedsIndicator | kTestNumeric},  // 147
    {"TESTZ",
     0, 0,  // factor 1
     0, 0,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kVaryingAccepted, kField,  // result
     kConditioned, 0, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kNeedsIndicator},  // 148
    {"TIME",
     0, 0,  // factor 1
     0, 0,  // factor 2
     kRequired | kAllowed | kNumeric | kDefined | kChanged, kField,  // result
     kConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 149
    {"UNLOCK",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter, kFile | kField | kSpecialWord,  // factor 2
     0, 0,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kFreeForm},  // 150
    {"UPDATE",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     kAllowed | kCharacter, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, kFileOperation | kOutputOperation | kResultStructure | kFreeForm},  // 151
    {"WHEN",
     0, 0,  // factor 1
     kRequired | kAllowed | kExtended, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, kM | kR, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kComparison | kFreeForm},  // 152
    {"WHENEQ",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kComparison},  // 153
    {"WHENGE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kComparison},  // 154
    {"WHENGT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kComparison},  // 155
    {"WHENLE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kComparison},  // 156
    {"WHENLT",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kComparison},  // 157
    {"WHENNE",
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kComparison},  // 158
    {"WRITE",
     0, 0,  // factor 1
     kRequired | kAllowed, kFile | kFormat,  // factor 2
     kAllowed | kCharacter, kField,  // result
     kConditioned, kE, {kIndicatorNone, kIndicatorOptional, kIndicatorOptional}, kFileOperation | kOutputOperation | kResultStructure | kFreeForm},  // 159
    {"XFOOT",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kArrayOnly | kWholeArray, kField,  // factor 2
     kRequired | kAllowed | kNumeric | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, 0},  // 160
    {"XLATE",
     kRequired | kAllowed | kCharacter | kSecondKind | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 1
     kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal,  // factor 2
     kRequired | kAllowed | kCharacter | kDefined | kChanged | kVaryingAccepted, kField,  // result
     kConditioned, kP | kE, {kIndicatorNone, kIndicatorOptional, kIndicatorNone}, 0},  // 161
    {"Z-ADD",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kArithmetic | kResultValue | kNumericMove},  // 162
    {"Z-SUB",
     0, 0,  // factor 1
     kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative,  // factor 2
     kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField,  // result
     kConditioned, kH, {kIndicatorOptional, kIndicatorOptional, kIndicatorOptional}, kArithmetic | kResultValue | kNumericMove},  // 163
    {"define",
     kRequired | kAllowed, kSpecialWord,  // factor 1
     kRequired | kAllowed | kNumeric | kCharacter | kWholeArray, kField,  // factor 2
     kRequired | kAllowed | kNumeric | kCharacter | kDefined, kField,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kDeclarative},  // 164
    {"edefin",
     kRequired | kAllowed, kSpecialWord,  // factor 1
     kRequired | kAllowed | kCharacter, kCharLiteral | kHexLiteral,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, kNoLevel | kDeclarative},  // 165
    {"/sql  ",
     0, 0,  // factor 1
     0, 0,  // factor 2
     0, 0,  // result
     kNotConditioned, 0, {kIndicatorNone, kIndicatorNone, kIndicatorNone}, 0},  // 166
};

}  // namespace rpgcheck

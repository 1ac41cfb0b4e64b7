// Built-in function calls inside calculation expressions: the arguments are
// checked from their attributes and the call's result attributes are given
// back for the operators around it. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// Messages of the built-in argument checks (ids in the message file).
namespace bmsg {
constexpr std::uint32_t kSubdtValue = 138, kSubdtUnit = 140;                   // RNF0309 RNF0310
constexpr std::uint32_t kFloatArg = 154, kIntArg = 156, kUnsArg = 158;         // RNF0324-0326
constexpr std::uint32_t kDecValue = 160, kDecDigits = 162, kDecDecimals = 164; // RNF0327-0329
constexpr std::uint32_t kDecFloat = 168, kDecpos = 171, kDecposFloat = 173;    // RNF0332 RNF0334 RNF0335
constexpr std::uint32_t kAbsArg = 174, kDecTwoArgs = 178;                      // RNF0336 RNF0338
constexpr std::uint32_t kStrPointer = 183, kStrLength = 185;                   // RNF0343 RNF0344
constexpr std::uint32_t kScanSearch = 187, kScanSource = 189, kScanStart = 191, kScanEmpty = 193;
constexpr std::uint32_t kScanMismatch = 200, kScanStartRange = 201;            // RNF0353 RNF0354
constexpr std::uint32_t kSubstSource = 210, kSubstStart = 212, kSubstLength = 214;
constexpr std::uint32_t kSubstStartRange = 216, kSubstLengthRange = 218;       // RNF0364 RNF0365
constexpr std::uint32_t kTrimArg = 226;                                        // RNF0371
constexpr std::uint32_t kReplaceNew = 238, kReplaceSource = 240, kReplaceStart = 242, kReplaceLength = 244;
constexpr std::uint32_t kCharArg = 246;                                        // RNF0386
constexpr std::uint32_t kDivDividend = 335, kDivDivisor = 337, kRemDividend = 339, kRemDivisor = 341;
constexpr std::uint32_t kXfootArg = 343, kGraphArg = 345, kUcs2Arg = 349;      // RNF0555 RNF0556 RNF0558
constexpr std::uint32_t kCheckComparator = 361, kCheckBase = 363, kCheckStart = 365;
constexpr std::uint32_t kLookupArray = 369, kOccurArg = 373, kSqrtArg = 375;   // RNF0571 RNF0573 RNF0574
constexpr std::uint32_t kXlateFrom = 377, kXlateTo = 379, kXlateSource = 381, kXlateStart = 383;
constexpr std::uint32_t kDurationArg = 385, kDiffFirst = 387, kDiffSecond = 389, kDiffUnit = 391;
constexpr std::uint32_t kAllocSize = 393, kReallocPointer = 395, kReallocSize = 397;
constexpr std::uint32_t kDiffDateUnit = 413, kDiffTimeUnit = 414;              // RNF0593 RNF0594
constexpr std::uint32_t kTlookupTable = 419;                                   // RNF0597
constexpr std::uint32_t kDateValue = 430, kTimeValue = 435, kTimestampValue = 324;
constexpr std::uint32_t kEditNumber = 2012, kEditcFloat = 2397, kEditwFloat = 2398;  // RNF7059 RNF7615 RNF7616
constexpr std::uint32_t kEditCodeNotLiteral = 203, kEditCodeUnknown = 235;         // RNF0355 RNF0378
constexpr std::uint32_t kEditThirdArgument = 194, kEditCurrencyAsterisk = 234;     // RNF0349 RNF0377
constexpr std::uint32_t kEditThirdNotAllowed = 1868, kEditDateWord = 196;          // RNF6068 RNF0350
constexpr std::uint32_t kEditYDigits = 2010, kEditWordNotLiteral = 1832;           // RNF7058 RNF6029
constexpr std::uint32_t kEditfltNumber = 176;                                      // RNF0337
constexpr std::uint32_t kEditWordShort = 2412;                                     // RNF8004
constexpr std::uint32_t kSizeSecond = 152, kSizeAllNotArray = 153;                  // RNF0322 RNF0323
constexpr std::uint32_t kPaddrArgument = 197;                                       // RNF0351
constexpr std::uint32_t kNumericSeparator = 2247, kNumericUsaTime = 2229;           // RNF7514 RNF7505
constexpr std::uint32_t kCharacterUsa0Time = 2294, kDateWordFormat = 1696;          // RNF7540 RNF5293
constexpr std::uint32_t kGraphCcsid = 347, kUcs2Ccsid = 351, kGraphIgnored = 359;   // RNF0557 RNF0559 RNF0565
constexpr std::uint32_t kGraphNotBracketed = 401, kGraphShiftInside = 403;          // RNF0587 RNF0588
constexpr std::uint32_t kUcs2Unbalanced = 405, kCcsid65535 = 415;                   // RNF0589 RNF0595
constexpr std::uint32_t kDateFormat = 432, kTimeFormat = 438, kTimestampFormat = 326;  // RNF0606 RNF0610 RNF0539
constexpr std::uint32_t kDateFormatOfTimestamp = 425, kTimeFormatOfTimestamp = 426;    // RNF0601 RNF0602
constexpr std::uint32_t kTimestampFormatOfDate = 334;                                  // RNF0543
constexpr std::uint32_t kCharFormatValue = 451, kCharFormat = 423;                      // RNF0621 RNF0599
constexpr std::uint32_t kDateSeparator = 1690, kTimeSeparator = 1692;                   // RNF5290 RNF5291
constexpr std::uint32_t kDateValueShort = 2239, kTimeValueShort = 2241, kTimestampValueShort = 2255;  // RNF7510 7511 7519
constexpr std::uint32_t kLookupSearch = 367, kLookupStart = 371, kLookupCount = 399;  // RNF0570 RNF0572 RNF0586
constexpr std::uint32_t kLookupSequence = 411, kTlookupSearch = 417, kTlookupAlternate = 421;  // RNF0592 RNF0596 RNF0598
}  // namespace bmsg

// The attributes of one operand of a call, or of its result.
struct builtin_slot {
  dict_entry* entry = nullptr;  // the literal or named entry; none for an expression's value
  source_position span{};
  std::uint16_t category = 0;   // type class bits: 2 numeric, 4 character, 8 graphic, 0x10 pointer, 0x20 date,
                                // 0x40 time, 0x80 timestamp, 0x100 procedure pointer, 0x200 UCS-2, 0x400 object
  std::uint8_t format = 0;      // internal format (float 5, integer 6, unsigned 7, varying 52, indicator 53)
  std::uint32_t length = 0;     // characters or digits; 0 when not known
  int decimals = 0;
  std::int32_t ccsid = 0;
  int dimensions = 0;
  std::uint32_t first_dimension = 0;  // elements of an array or table; 0 when not known
  bool omitted = false;         // an optional argument that was not given
  bool figurative = false;      // a figurative constant or a special word
  bool figurative_name = false; // a special word (*ALL, *DAYS ...), not a figurative constant
  bool literal = false;         // a literal or named constant
  bool constant = false;        // the value is known now
  bool varying = false;
  bool table = false;
  bool multiple_occurrence = false;
  bool negative = false, zero = false;  // marks of a numeric literal
};

// The attributes an entry gives a slot (fields, literals, named constants,
// figurative constants and special words); false when they are not known.
bool builtin_slot_of(dict_entry* entry, const source_position& span, builtin_slot& out);

// The number of argument slots the stream holds for the call of this
// built-in (its maximum argument count), or -1 for the calls whose argument
// is a name, which stand alone.
int builtin_argument_slots(int number);

// Checks the arguments of the call of the built-in `number` and writes the
// call's result. args are the call's argument slots in order (omitted ones
// marked). Messages only in mode 0. 0 valid, 2 an argument was refused (the
// result is usable all the same), 3 the call is not judged here.
int builtin_result_attributes(int number, std::vector<builtin_slot>& args, builtin_slot& result, int mode);

// The result of a call read whole by the scanner (%ELEM, %EOF, %PARMS ...).
bool name_call_result(dict_entry* call, const source_position& span, builtin_slot& out);

// 0 valid, 1 not bracketed, 2 shift characters where none are allowed,
// 3 unbalanced. Rule 0x01: the text must begin with a shift-out and end with
// a shift-in; rule 0x02: shift characters are allowed inside.
int check_shift_characters(const unsigned char* text, std::size_t length, int rules);

// Values known while verifying. The value state of a call entry
// (builtin().result_flags): the call designates a literal, the value is
// constant, a small value (at most 32,767) is kept in words[kSmallValueWord],
// or the value is too large for it.
constexpr std::uint8_t kValueSmall = 0x01, kValueDesignates = 0x02, kValueConstant = 0x04, kValueTooLarge = 0x08;
constexpr int kSmallValueWord = 6;
// The numeric literal entry of a whole number.
dict_entry* number_literal_entry(long long value);
// The call's value becomes the literal (the call then designates it).
void set_folded_result(dict_entry* call, dict_entry* literal, bool small_value);
// %ELEM: the elements of an array or table, the occurrences of a
// multiple-occurrence structure; none when not known.
dict_entry* fold_elem(dict_entry* argument);
// %SIZE: the bytes of a field or literal, with all its elements when `all`.
dict_entry* fold_size(dict_entry* argument, bool all);

// Operators over literals computed now: whole numbers under +, - and *, a
// negated whole number, and two character literals joined by +. None for
// anything else (or on overflow).
enum fold_operation : int { kFoldAdd, kFoldSubtract, kFoldMultiply, kFoldNegate };
dict_entry* fold_operator(fold_operation operation, dict_entry* left, dict_entry* right);

// The character literal entry of a value.
dict_entry* char_literal_entry(const std::string& value);
// The value of a call whose arguments are constants (%LEN of a fixed-length
// value, %DECPOS, %ABS, %DIV, %REM, %TRIM, %TRIML, %TRIMR, %SUBST, %SCAN,
// %REPLACE of character literals, %EDITFLT of a numeric literal); none when
// it is not known now.
dict_entry* fold_builtin_call(int number, const std::vector<builtin_slot>& args);

// %EDITC of a numeric literal as a character literal; none when the value is
// known only at run time.
dict_entry* fold_editc(const std::vector<builtin_slot>& args);
// The fields of described files that may hold the null value (%NULLIND);
// kept for the run.
void note_null_capable(const dict_entry* field);
bool is_null_capable(const dict_entry* field);
// %EDITW of a numeric literal with a literal edit word; none when the
// word has double-byte sections or too few digit positions.
dict_entry* fold_editw(const std::vector<builtin_slot>& args);
// A named constant's %EDITC or %EDITFLT call of a numeric literal under
// DECEDIT(*JOBRUN): RNF0379 at the call (the first token of each argument).
void check_constant_edit_call(dict_entry* call, const std::vector<dict_entry*>& arguments, const source_position& at);

}  // namespace rpgcheck

// The numbers of the line checker's messages: one name for each number the
// line checker issues. The texts are in the caller's message file (the
// verifier's ZOLRILV1.MSG, read by the same numbers). A number is named here
// once and used by this name everywhere.
#pragma once

#include <cstdint>

namespace rlc::linemsg {

// Every message number has this type.
using MessageNumber = std::uint16_t;

constexpr MessageNumber kUnknownSpecification = 88;   // column 6 holds no specification letter
constexpr MessageNumber kNameNotLeftAdjusted = 95;    // leading blanks before a name
constexpr MessageNumber kNotADirective = 106;         // "/" in column 7 but no directive word
constexpr MessageNumber kDirectiveTextAfter = 107;    // text where the directive wants blanks
constexpr MessageNumber kSpaceCountInvalid = 111;     // /SPACE count not 1-112
constexpr MessageNumber kLeftParenMissing = 142;      // "(" expected
constexpr MessageNumber kRightParenMissing = 143;     // ")" expected
constexpr MessageNumber kConditionExpected = 474;     // [NOT] DEFINED(name) expected
constexpr MessageNumber kConditionNameMissing = 475;  // /DEFINE, /UNDEFINE without a name
constexpr MessageNumber kDefinedNameMissing = 476;    // DEFINED() without a name
constexpr MessageNumber kConditionNameInvalid = 477;  // not a valid condition name
// Token scanner.
constexpr MessageNumber kNameTooLong = 97;             // a name of more than 4,096 characters
constexpr MessageNumber kTooManyDigits = 99;           // a numeric literal of more than 30 digits
constexpr MessageNumber kQuoteMissing = 100;           // character literal without its closing quote
constexpr MessageNumber kLiteralTooLong = 101;         // character literal of more than 1,024 characters
constexpr MessageNumber kGraphicQuoteMissing = 117;    // no quote after the shift-in of a graphic literal
constexpr MessageNumber kGraphicTooLong = 118;         // graphic literal of more than 512 characters
constexpr MessageNumber kHexTooLong = 126;             // hexadecimal literal of more than 2,048 characters
constexpr MessageNumber kHexQuoteMissing = 127;
constexpr MessageNumber kHexOddDigits = 128;
constexpr MessageNumber kHexNotDigit = 129;
constexpr MessageNumber kDateQuoteMissing = 130;       // date, time or timestamp literal without its quote
constexpr MessageNumber kDateLiteralInvalid = 131;
constexpr MessageNumber kTimeLiteralInvalid = 133;
constexpr MessageNumber kTimestampLiteralInvalid = 135;
constexpr MessageNumber kFloatInvalid = 137;           // float out of range or without exponent digits
constexpr MessageNumber kUcs2QuoteMissing = 353;
constexpr MessageNumber kUcs2DigitCount = 354;         // not a multiple of 4 digits
constexpr MessageNumber kUcs2NotDigit = 355;
constexpr MessageNumber kUcs2TooLong = 356;
constexpr MessageNumber kQualifierNotAllowed = 452;    // "." in a name where no qualified name may stand
constexpr MessageNumber kPeriodMisplaced = 453;        // a "." that cannot stand there
constexpr MessageNumber kGraphicTextAfterContinuation = 481;
constexpr MessageNumber kGraphicInvalid = 482;         // shift characters or odd length in a graphic literal
constexpr MessageNumber kShiftInvalid = 483;           // misplaced shift-out or shift-in in a literal
constexpr MessageNumber kContinuedIntoDirective = 486; // a literal continued onto a directive line
// Keyword areas.
constexpr MessageNumber kKeywordNeedsParens = 428;     // "(" required after the keyword
constexpr MessageNumber kKeywordRecovery = 434;        // further text after a keyword error
constexpr MessageNumber kKeywordTooFewAtEnd = 437;     // area ended before the required parameters
constexpr MessageNumber kKeywordParamEmpty = 440;      // empty parameter of an unknown keyword
constexpr MessageNumber kKeywordParamMissing = 441;    // parameter n of the keyword missing
constexpr MessageNumber kKeywordUnclosedAtEnd = 446;   // area ended before ")"
constexpr MessageNumber kKeywordParenUnexpected = 456; // ")" where it cannot stand
constexpr MessageNumber kColonExpected = 144;          // ":" required between parameters
constexpr MessageNumber kKeywordNameExpected = 427;    // a name that may be a misplaced keyword
// Specification statements: definitions, files, calculations and output.
constexpr MessageNumber kInternalError = 76;  // RNF0099
constexpr MessageNumber kTextAfterEntry = 119;  // RNF0289
constexpr MessageNumber kSubstStartBeyondSource = 217;  // RNF0364
constexpr MessageNumber kIndicatorLengthAdjusted = 313;  // RNF0532
constexpr MessageNumber kFileNameNotValid = 567;  // RNF2002
constexpr MessageNumber kKeyLocationBeyondRecord = 588;  // RNF2021
constexpr MessageNumber kKeyBeyondRecord = 606;  // RNF2044
constexpr MessageNumber kLimitsRecordTooShort = 671;  // RNF2089
constexpr MessageNumber kBlockingNotAllowed = 762;  // RNF2272
constexpr MessageNumber kSpecialWordAsName = 776;  // RNF2299
constexpr MessageNumber kSaveindAbove99 = 785;  // RNF2314
constexpr MessageNumber kTimestampKeyLength = 796;  // RNF2323
constexpr MessageNumber kFormlenBelowFormofl = 799;  // RNF2334
constexpr MessageNumber kFormoflAboveFormlen = 800;  // RNF2335
constexpr MessageNumber kFormlenMissing = 801;  // RNF2336
constexpr MessageNumber kFormoflMissing = 802;  // RNF2337
constexpr MessageNumber kPackedKeyTooLong = 818;  // RNF2354
constexpr MessageNumber kFileKeywordRepeated = 839;  // RNF2416
constexpr MessageNumber kSpecialFileNeedsPgmname = 841;  // RNF2417
constexpr MessageNumber kRecordShorterThanKey = 843;  // RNF2419
constexpr MessageNumber kPrtctlNotCompat = 844;  // RNF2421
constexpr MessageNumber kRafdataMissing = 867;  // RNF2559
constexpr MessageNumber kPrefixCountInvalid = 871;  // RNF2562
constexpr MessageNumber kDefinitionNameInvalid = 929;  // RNF3301
constexpr MessageNumber kDefinitionKeywordRepeated = 937;  // RNF3312
constexpr MessageNumber kReservedNameDefined = 940;  // RNF3314
constexpr MessageNumber kDataAreaFieldType = 967;  // RNF3341
constexpr MessageNumber kLdaOrParametersNotCharacter = 969;  // RNF3342
constexpr MessageNumber kNotValidForRuntimeArray = 979;  // RNF3350
constexpr MessageNumber kStringOptionNeedsValue = 990;  // RNF3359
constexpr MessageNumber kStringOptionNeedsPointer = 991;  // RNF3360
constexpr MessageNumber kDataAreaFieldFloat = 994;  // RNF3362
constexpr MessageNumber kSpecialNameInvalid = 1015;  // RNF3401
constexpr MessageNumber kKeywordNeedsDim = 1025;  // RNF3422
constexpr MessageNumber kInitialValueType = 1028;  // RNF3430
constexpr MessageNumber kSpecialInitExported = 1034;  // RNF3433
constexpr MessageNumber kNoLengthNoLike = 1041;  // RNF3438
constexpr MessageNumber kDefinitionEntryInvalid = 1044;  // RNF3440
constexpr MessageNumber kExtfmtForCtdataArray = 1074;  // RNF3462
constexpr MessageNumber kPointerArrayLoaded = 1087;  // RNF3471
constexpr MessageNumber kDatfmtNeedsDate = 1088;  // RNF3472
constexpr MessageNumber kTimfmtNeedsTime = 1089;  // RNF3473
constexpr MessageNumber kTableBased = 1093;  // RNF3482
constexpr MessageNumber kEntryNotValidForStatement = 1097;  // RNF3484
constexpr MessageNumber kDataStructureInzValue = 1143;  // RNF3525
constexpr MessageNumber kSubfieldArrayNamedTab = 1170;  // RNF3705
constexpr MessageNumber kIntegerSubfieldBytes = 1183;  // RNF3717
constexpr MessageNumber kArrayPositionsUneven = 1195;  // RNF3728
constexpr MessageNumber kBinarySubfieldBytes = 1199;  // RNF3730
constexpr MessageNumber kOptionRepeated = 1215;  // RNF3745
constexpr MessageNumber kVarsizeByValue = 1224;  // RNF3753
constexpr MessageNumber kProgramPrototypeReturns = 1226;  // RNF3755
constexpr MessageNumber kKeywordNeedsReturnValue = 1258;  // RNF3784
constexpr MessageNumber kFloatSubfieldBytes = 1265;  // RNF3791
constexpr MessageNumber kRightadjNeedsValue = 1270;  // RNF3796
constexpr MessageNumber kCcsidDataType = 1300;  // RNF3819
constexpr MessageNumber kExtprocFurtherParameter = 1303;  // RNF3821
constexpr MessageNumber kOpdescForJavaMethod = 1313;  // RNF3829
constexpr MessageNumber kJavaConstructorReturn = 1318;  // RNF3832
constexpr MessageNumber kConstructorClassDiffers = 1320;  // RNF3833
constexpr MessageNumber kConstantWithoutValue = 1326;  // RNF3905
constexpr MessageNumber kStaticNotJavaMethod = 1331;  // RNF3946
constexpr MessageNumber kClassNeedsObject = 1333;  // RNF3948
constexpr MessageNumber kObjectReturnNeedsClass = 1335;  // RNF3951
constexpr MessageNumber kReturnTypeNotJava = 1344;  // RNF3967
constexpr MessageNumber kFactor1Required = 1500;  // RNF5009
constexpr MessageNumber kForceInTotals = 1508;  // RNF5018
constexpr MessageNumber kResultRequired = 1518;  // RNF5030
constexpr MessageNumber kDeleteHighNeedsFactor1 = 1524;  // RNF5036
constexpr MessageNumber kDecimalsNotAllowed = 1529;  // RNF5043
constexpr MessageNumber kExtenderNotAllowed = 1534;  // RNF5049
constexpr MessageNumber kIndicatorNotAllowedHere = 1537;  // RNF5052
constexpr MessageNumber kResultingIndicatorRequired = 1538;  // RNF5053
constexpr MessageNumber kTestNeedsIndicator = 1541;  // RNF5056
constexpr MessageNumber kIndicatorsWithWholeArray = 1542;  // RNF5057
constexpr MessageNumber kCabNeedsResult = 1560;  // RNF5075
constexpr MessageNumber kFactor1WithoutFactor2 = 1571;  // RNF5095
constexpr MessageNumber kFactor2WithoutFactor1 = 1572;  // RNF5096
constexpr MessageNumber kLookupHighAndLow = 1577;  // RNF5114
constexpr MessageNumber kTestbLowIndicator = 1579;  // RNF5117
constexpr MessageNumber kWholeNumberRequired = 1589;  // RNF5139
constexpr MessageNumber kCompareLengthInvalid = 1639;  // RNF5218
constexpr MessageNumber kCompareStringTooLong = 1640;  // RNF5220
constexpr MessageNumber kCasIndicatorsNeedFactors = 1707;  // RNF5306
constexpr MessageNumber kResultNameInvalid = 1713;  // RNF5313
constexpr MessageNumber kFactor1KindNotTaken = 1716;  // RNF5318
constexpr MessageNumber kCalcEntryInvalid = 1718;  // RNF5320
constexpr MessageNumber kIndexInvalid = 1730;  // RNF5340
constexpr MessageNumber kIndicatorsNeedNumericResult = 2002;  // RNF7053
constexpr MessageNumber kOutputEntryInvalid = 2299;  // RNF7543
constexpr MessageNumber kDateKeyLength = 792;  // RNF2321
constexpr MessageNumber kDateKeyLengthAssumed = 793;  // RNF2321
constexpr MessageNumber kTimeKeyLength = 794;  // RNF2322
constexpr MessageNumber kTimeKeyLengthAssumed = 795;  // RNF2322
constexpr MessageNumber kGraphicSubfieldOdd = 1197;  // RNF3729
constexpr MessageNumber kUcs2SubfieldOdd = 1296;  // RNF3816
}  // namespace rlc::linemsg

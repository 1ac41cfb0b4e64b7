// The identifiers of the prompter's resource script ZOLRILSR.rc, by page
// (each page's namespace holds the page as kPage and its controls; one number
// stands for different controls on different pages) and the texts of its
// string table. A test checks that they agree with the script and that the
// prompter's sources use no identifier of the script as a bare number.
#pragma once

namespace rpid {

// On more than one page.
inline constexpr unsigned long kRulerLabel = 15992;  // STATIC "....+....1....+....2....+....3....+....4....+....5....+"
inline constexpr unsigned long kPreviewField = 15990;  // ENTRYFIELD ""
inline constexpr unsigned long kOk = 12002;  // DEFPUSHBUTTON "OK"
inline constexpr unsigned long kSelectLayout = 12005;  // PUSHBUTTON "Select layout"
inline constexpr unsigned long kCancel = 12003;  // PUSHBUTTON "Cancel"
inline constexpr unsigned long kHelp = 12004;  // PUSHBUTTON "Help"
inline constexpr unsigned long kNext = 12001;  // PUSHBUTTON "Next"
inline constexpr unsigned long kIndicatorLabel = 15993;  // STATIC "N01N02N03"

// Dialog 15200 "Prompt - Control Specification".
namespace controlSpec {
inline constexpr unsigned long kPage = 15200;
inline constexpr unsigned long kKeywordsLabel = 15251;  // STATIC "Keywords"
inline constexpr unsigned long kKeywordsField = 15201;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15252;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15202;  // ENTRYFIELD ""
}  // namespace controlSpec

// Dialog 15300 "Prompt - File Specification".
namespace fileSpec {
inline constexpr unsigned long kPage = 15300;
inline constexpr unsigned long kFileNameLabel = 15351;  // STATIC "File name"
inline constexpr unsigned long kFileNameField = 15301;  // ENTRYFIELD ""
inline constexpr unsigned long kTypeLabel = 15352;  // STATIC "Type"
inline constexpr unsigned long kTypeField = 15302;  // ENTRYFIELD ""
inline constexpr unsigned long kDesignationLabel = 15353;  // STATIC "Designation"
inline constexpr unsigned long kDesignationField = 15303;  // ENTRYFIELD ""
inline constexpr unsigned long kEndFileLabel = 15354;  // STATIC "End of file"
inline constexpr unsigned long kEndFileField = 15304;  // ENTRYFIELD ""
inline constexpr unsigned long kAdditionLabel = 15355;  // STATIC "Addition"
inline constexpr unsigned long kAdditionField = 15305;  // ENTRYFIELD ""
inline constexpr unsigned long kSequenceLabel = 15356;  // STATIC "Sequence"
inline constexpr unsigned long kSequenceField = 15306;  // ENTRYFIELD ""
inline constexpr unsigned long kFormatLabel = 15357;  // STATIC "Format"
inline constexpr unsigned long kFormatField = 15307;  // ENTRYFIELD ""
inline constexpr unsigned long kRecLengthLabel = 15358;  // STATIC "Rec length"
inline constexpr unsigned long kRecLengthField = 15308;  // ENTRYFIELD ""
inline constexpr unsigned long kLimitsLabel = 15359;  // STATIC "Limits"
inline constexpr unsigned long kLimitsField = 15309;  // ENTRYFIELD ""
inline constexpr unsigned long kKeyLengthLabel = 15360;  // STATIC "Key length"
inline constexpr unsigned long kKeyLengthField = 15300;  // ENTRYFIELD ""
inline constexpr unsigned long kAddrTypeLabel = 15361;  // STATIC "Addr type"
inline constexpr unsigned long kAddrTypeField = 15311;  // ENTRYFIELD ""
inline constexpr unsigned long kOrganizationLabel = 15362;  // STATIC "Organization"
inline constexpr unsigned long kOrganizationField = 15312;  // ENTRYFIELD ""
inline constexpr unsigned long kDeviceLabel = 15363;  // STATIC "Device"
inline constexpr unsigned long kDeviceField = 15313;  // ENTRYFIELD ""
inline constexpr unsigned long kKeywordsLabel = 15364;  // STATIC "Keywords"
inline constexpr unsigned long kKeywordsField = 15314;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15365;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15315;  // ENTRYFIELD ""
}  // namespace fileSpec

// Dialog 15320 "Prompt - File Keywords".
namespace fileKeywords {
inline constexpr unsigned long kPage = 15320;
inline constexpr unsigned long kKeywordsLabel = 15371;  // STATIC "Keywords"
inline constexpr unsigned long kKeywordsField = 15321;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15365;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15315;  // ENTRYFIELD ""
}  // namespace fileKeywords

// Dialog 15400 "Prompt - Definition Specification".
namespace definitionSpec {
inline constexpr unsigned long kPage = 15400;
inline constexpr unsigned long kNameLabel = 15451;  // STATIC "Name"
inline constexpr unsigned long kNameField = 15401;  // ENTRYFIELD ""
inline constexpr unsigned long kExtLabel = 15452;  // STATIC "Ext"
inline constexpr unsigned long kExtField = 15402;  // ENTRYFIELD ""
inline constexpr unsigned long kDSTypeLabel = 15453;  // STATIC "DS type"
inline constexpr unsigned long kDSTypeField = 15403;  // ENTRYFIELD ""
inline constexpr unsigned long kDefTypeLabel = 15454;  // STATIC "Def type"
inline constexpr unsigned long kDefTypeField = 15404;  // ENTRYFIELD ""
inline constexpr unsigned long kFromLabel = 15455;  // STATIC "From"
inline constexpr unsigned long kFromField = 15405;  // ENTRYFIELD ""
inline constexpr unsigned long kLengthLabel = 15456;  // STATIC "To/Length"
inline constexpr unsigned long kLengthField = 15406;  // ENTRYFIELD ""
inline constexpr unsigned long kDataTypeLabel = 15457;  // STATIC "Data type"
inline constexpr unsigned long kDataTypeField = 15407;  // ENTRYFIELD ""
inline constexpr unsigned long kDecimalsLabel = 15458;  // STATIC "Decimals"
inline constexpr unsigned long kDecimalsField = 15408;  // ENTRYFIELD ""
inline constexpr unsigned long kKeywordsLabel = 15459;  // STATIC "Keywords"
inline constexpr unsigned long kKeywordsField = 15409;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15460;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15410;  // ENTRYFIELD ""
}  // namespace definitionSpec

// Dialog 15420 "Prompt - Definition Keywords".
namespace definitionKeywords {
inline constexpr unsigned long kPage = 15420;
inline constexpr unsigned long kKeywordsLabel = 15471;  // STATIC "Keywords"
inline constexpr unsigned long kKeywordsField = 15421;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15460;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15410;  // ENTRYFIELD ""
}  // namespace definitionKeywords

// Dialog 15430 "Prompt - Definition Long Name".
namespace definitionLongName {
inline constexpr unsigned long kPage = 15430;
inline constexpr unsigned long kNameLabel = 15481;  // STATIC "Name"
inline constexpr unsigned long kNameField = 15431;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15460;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15410;  // ENTRYFIELD ""
}  // namespace definitionLongName

// Dialog 15850 "Prompt - Procedure Specification".
namespace procedureSpec {
inline constexpr unsigned long kPage = 15850;
inline constexpr unsigned long kNameLabel = 15901;  // STATIC "Name"
inline constexpr unsigned long kNameField = 15851;  // ENTRYFIELD ""
inline constexpr unsigned long kBeginEndLabel = 15902;  // STATIC "Begin/End"
inline constexpr unsigned long kBeginEndField = 15852;  // ENTRYFIELD ""
inline constexpr unsigned long kKeywordsLabel = 15903;  // STATIC "Keywords"
inline constexpr unsigned long kKeywordsField = 15853;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15904;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15854;  // ENTRYFIELD ""
}  // namespace procedureSpec

// Dialog 15875 "Prompt - Procedure Long Name".
namespace procedureLongName {
inline constexpr unsigned long kPage = 15875;
inline constexpr unsigned long kNameLabel = 15926;  // STATIC "Name"
inline constexpr unsigned long kNameField = 15876;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15904;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15854;  // ENTRYFIELD ""
}  // namespace procedureLongName

// Dialog 15500 "Prompt - Input Record".
namespace inputRecord {
inline constexpr unsigned long kPage = 15500;
inline constexpr unsigned long kFileNameLabel = 15551;  // STATIC "File name"
inline constexpr unsigned long kFileNameField = 15501;  // ENTRYFIELD ""
inline constexpr unsigned long kSeqLabel = 15552;  // STATIC "Seq"
inline constexpr unsigned long kSeqField = 15502;  // ENTRYFIELD ""
inline constexpr unsigned long kNumberLabel = 15553;  // STATIC "Number"
inline constexpr unsigned long kNumberField = 15503;  // ENTRYFIELD ""
inline constexpr unsigned long kOptionLabel = 15554;  // STATIC "Option"
inline constexpr unsigned long kOptionField = 15504;  // ENTRYFIELD ""
inline constexpr unsigned long kRecIndLabel = 15555;  // STATIC "Rec ind"
inline constexpr unsigned long kRecIndField = 15505;  // ENTRYFIELD ""
inline constexpr unsigned long kPos1Label = 15556;  // STATIC "Pos 1"
inline constexpr unsigned long kPos1Field = 15506;  // ENTRYFIELD ""
inline constexpr unsigned long kNot1Label = 15557;  // STATIC "Not"
inline constexpr unsigned long kNot1Field = 15507;  // ENTRYFIELD ""
inline constexpr unsigned long kPart1Label = 15558;  // STATIC "Part"
inline constexpr unsigned long kPart1Field = 15508;  // ENTRYFIELD ""
inline constexpr unsigned long kChar1Label = 15559;  // STATIC "Char"
inline constexpr unsigned long kChar1Field = 15509;  // ENTRYFIELD ""
inline constexpr unsigned long kPos2Label = 15560;  // STATIC "Pos 2"
inline constexpr unsigned long kPos2Field = 15510;  // ENTRYFIELD ""
inline constexpr unsigned long kNot2Label = 15561;  // STATIC "Not"
inline constexpr unsigned long kNot2Field = 15511;  // ENTRYFIELD ""
inline constexpr unsigned long kPart2Label = 15562;  // STATIC "Part"
inline constexpr unsigned long kPart2Field = 15512;  // ENTRYFIELD ""
inline constexpr unsigned long kChar2Label = 15563;  // STATIC "Char"
inline constexpr unsigned long kChar2Field = 15513;  // ENTRYFIELD ""
inline constexpr unsigned long kPos3Label = 15564;  // STATIC "Pos 3"
inline constexpr unsigned long kPos3Field = 15514;  // ENTRYFIELD ""
inline constexpr unsigned long kNot3Label = 15565;  // STATIC "Not"
inline constexpr unsigned long kNot3Field = 15515;  // ENTRYFIELD ""
inline constexpr unsigned long kPart3Label = 15566;  // STATIC "Part"
inline constexpr unsigned long kPart3Field = 15516;  // ENTRYFIELD ""
inline constexpr unsigned long kChar3Label = 15567;  // STATIC "Char"
inline constexpr unsigned long kChar3Field = 15517;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15568;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15518;  // ENTRYFIELD ""
}  // namespace inputRecord

// Dialog 15520 "Prompt - Input Record AND/OR".
namespace inputRecordAndOr {
inline constexpr unsigned long kPage = 15520;
inline constexpr unsigned long kAndOrLabel = 15571;  // STATIC "And/Or"
inline constexpr unsigned long kAndOrField = 15521;  // ENTRYFIELD ""
inline constexpr unsigned long kRecIndLabel = 15555;  // STATIC "Rec ind"
inline constexpr unsigned long kRecIndField = 15505;  // ENTRYFIELD ""
inline constexpr unsigned long kPos1Label = 15556;  // STATIC "Pos 1"
inline constexpr unsigned long kPos1Field = 15506;  // ENTRYFIELD ""
inline constexpr unsigned long kNot1Label = 15557;  // STATIC "Not"
inline constexpr unsigned long kNot1Field = 15507;  // ENTRYFIELD ""
inline constexpr unsigned long kPart1Label = 15558;  // STATIC "Part"
inline constexpr unsigned long kPart1Field = 15508;  // ENTRYFIELD ""
inline constexpr unsigned long kChar1Label = 15559;  // STATIC "Char"
inline constexpr unsigned long kChar1Field = 15509;  // ENTRYFIELD ""
inline constexpr unsigned long kPos2Label = 15560;  // STATIC "Pos 2"
inline constexpr unsigned long kPos2Field = 15510;  // ENTRYFIELD ""
inline constexpr unsigned long kNot2Label = 15561;  // STATIC "Not"
inline constexpr unsigned long kNot2Field = 15511;  // ENTRYFIELD ""
inline constexpr unsigned long kPart2Label = 15562;  // STATIC "Part"
inline constexpr unsigned long kPart2Field = 15512;  // ENTRYFIELD ""
inline constexpr unsigned long kChar2Label = 15563;  // STATIC "Char"
inline constexpr unsigned long kChar2Field = 15513;  // ENTRYFIELD ""
inline constexpr unsigned long kPos3Label = 15564;  // STATIC "Pos 3"
inline constexpr unsigned long kPos3Field = 15514;  // ENTRYFIELD ""
inline constexpr unsigned long kNot3Label = 15565;  // STATIC "Not"
inline constexpr unsigned long kNot3Field = 15515;  // ENTRYFIELD ""
inline constexpr unsigned long kPart3Label = 15566;  // STATIC "Part"
inline constexpr unsigned long kPart3Field = 15516;  // ENTRYFIELD ""
inline constexpr unsigned long kChar3Label = 15567;  // STATIC "Char"
inline constexpr unsigned long kChar3Field = 15517;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15568;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15518;  // ENTRYFIELD ""
}  // namespace inputRecordAndOr

// Dialog 15530 "Prompt - Input Field".
namespace inputField {
inline constexpr unsigned long kPage = 15530;
inline constexpr unsigned long kDataAttrLabel = 15581;  // STATIC "Data attr"
inline constexpr unsigned long kDataAttrField = 15531;  // ENTRYFIELD ""
inline constexpr unsigned long kSepLabel = 15582;  // STATIC "Sep"
inline constexpr unsigned long kSepField = 15532;  // ENTRYFIELD ""
inline constexpr unsigned long kFormatLabel = 15583;  // STATIC "Format"
inline constexpr unsigned long kFormatField = 15533;  // ENTRYFIELD ""
inline constexpr unsigned long kFromLabel = 15584;  // STATIC "From"
inline constexpr unsigned long kFromField = 15534;  // ENTRYFIELD ""
inline constexpr unsigned long kToLabel = 15585;  // STATIC "To"
inline constexpr unsigned long kToField = 15535;  // ENTRYFIELD ""
inline constexpr unsigned long kDecimalsLabel = 15586;  // STATIC "Decimals"
inline constexpr unsigned long kDecimalsField = 15536;  // ENTRYFIELD ""
inline constexpr unsigned long kFieldLabel = 15587;  // STATIC "Field"
inline constexpr unsigned long kFieldField = 15537;  // ENTRYFIELD ""
inline constexpr unsigned long kLevelLabel = 15588;  // STATIC "Level"
inline constexpr unsigned long kLevelField = 15538;  // ENTRYFIELD ""
inline constexpr unsigned long kMatchLabel = 15589;  // STATIC "Match"
inline constexpr unsigned long kMatchField = 15539;  // ENTRYFIELD ""
inline constexpr unsigned long kRecRelLabel = 15590;  // STATIC "Rec rel"
inline constexpr unsigned long kRecRelField = 15540;  // ENTRYFIELD ""
inline constexpr unsigned long kPlusLabel = 15591;  // STATIC "Plus"
inline constexpr unsigned long kPlusField = 15541;  // ENTRYFIELD ""
inline constexpr unsigned long kMinusLabel = 15592;  // STATIC "Minus"
inline constexpr unsigned long kMinusField = 15542;  // ENTRYFIELD ""
inline constexpr unsigned long kZeroLabel = 15593;  // STATIC "Zero"
inline constexpr unsigned long kZeroField = 15543;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15594;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15544;  // ENTRYFIELD ""
}  // namespace inputField

// Dialog 15550 "Prompt - Input External Record".
namespace inputExternalRecord {
inline constexpr unsigned long kPage = 15550;
inline constexpr unsigned long kRecordLabel = 15601;  // STATIC "Record"
inline constexpr unsigned long kRecordField = 15551;  // ENTRYFIELD ""
inline constexpr unsigned long kRecIndLabel = 15602;  // STATIC "Rec ind"
inline constexpr unsigned long kRecIndField = 15552;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15568;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15518;  // ENTRYFIELD ""
}  // namespace inputExternalRecord

// Dialog 15560 "Prompt - Input External Field".
namespace inputExternalField {
inline constexpr unsigned long kPage = 15560;
inline constexpr unsigned long kExtFieldLabel = 15611;  // STATIC "Ext field"
inline constexpr unsigned long kExtFieldField = 15561;  // ENTRYFIELD ""
inline constexpr unsigned long kFieldLabel = 15612;  // STATIC "Field"
inline constexpr unsigned long kFieldField = 15562;  // ENTRYFIELD ""
inline constexpr unsigned long kLevelLabel = 15613;  // STATIC "Level"
inline constexpr unsigned long kLevelField = 15563;  // ENTRYFIELD ""
inline constexpr unsigned long kMatchLabel = 15614;  // STATIC "Match"
inline constexpr unsigned long kMatchField = 15564;  // ENTRYFIELD ""
inline constexpr unsigned long kPlusLabel = 15615;  // STATIC "Plus"
inline constexpr unsigned long kPlusField = 15565;  // ENTRYFIELD ""
inline constexpr unsigned long kMinusLabel = 15616;  // STATIC "Minus"
inline constexpr unsigned long kMinusField = 15566;  // ENTRYFIELD ""
inline constexpr unsigned long kZeroLabel = 15617;  // STATIC "Zero"
inline constexpr unsigned long kZeroField = 15567;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15594;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15544;  // ENTRYFIELD ""
}  // namespace inputExternalField

// Dialog 15700 "Prompt - Output Record".
namespace outputRecord {
inline constexpr unsigned long kPage = 15700;
inline constexpr unsigned long kFileNameLabel = 15751;  // STATIC "File name"
inline constexpr unsigned long kFileNameField = 15701;  // ENTRYFIELD ""
inline constexpr unsigned long kTypeLabel = 15752;  // STATIC "Type"
inline constexpr unsigned long kTypeField = 15702;  // ENTRYFIELD ""
inline constexpr unsigned long kFetchLabel = 15753;  // STATIC "Fetch"
inline constexpr unsigned long kFetchField = 15703;  // ENTRYFIELD ""
inline constexpr unsigned long kIndicatorsLabel = 15754;  // STATIC "Indicators"
inline constexpr unsigned long kIndicatorsField = 15704;  // ENTRYFIELD ""
inline constexpr unsigned long kExceptionNameLabel = 15757;  // STATIC "Exception name"
inline constexpr unsigned long kExceptionNameField = 15707;  // ENTRYFIELD ""
inline constexpr unsigned long kSpaceBLabel = 15758;  // STATIC "Space B"
inline constexpr unsigned long kSpaceBField = 15708;  // ENTRYFIELD ""
inline constexpr unsigned long kSpaceLabel = 15759;  // STATIC "Space A"
inline constexpr unsigned long kSpaceField = 15709;  // ENTRYFIELD ""
inline constexpr unsigned long kSkipBLabel = 15760;  // STATIC "Skip B"
inline constexpr unsigned long kSkipBField = 15710;  // ENTRYFIELD ""
inline constexpr unsigned long kSkipLabel = 15761;  // STATIC "Skip A"
inline constexpr unsigned long kSkipField = 15711;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15762;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15712;  // ENTRYFIELD ""
}  // namespace outputRecord

// Dialog 15720 "Prompt - Output Record AND/OR".
namespace outputRecordAndOr {
inline constexpr unsigned long kPage = 15720;
inline constexpr unsigned long kAndOrLabel = 15771;  // STATIC "And/Or"
inline constexpr unsigned long kAndOrField = 15721;  // ENTRYFIELD ""
inline constexpr unsigned long kIndicatorsLabel = 15754;  // STATIC "Indicators"
inline constexpr unsigned long kIndicatorsField = 15704;  // ENTRYFIELD ""
inline constexpr unsigned long kExceptionNameLabel = 15757;  // STATIC "Exception name"
inline constexpr unsigned long kExceptionNameField = 15707;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15762;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15712;  // ENTRYFIELD ""
}  // namespace outputRecordAndOr

// Dialog 15730 "Prompt - Output Field".
namespace outputField {
inline constexpr unsigned long kPage = 15730;
inline constexpr unsigned long kIndicatorsLabel = 15781;  // STATIC "Indicators"
inline constexpr unsigned long kIndicatorsField = 15731;  // ENTRYFIELD ""
inline constexpr unsigned long kFieldNameLabel = 15784;  // STATIC "Field name"
inline constexpr unsigned long kFieldNameField = 15734;  // ENTRYFIELD ""
inline constexpr unsigned long kEditCodeLabel = 15785;  // STATIC "Edit code"
inline constexpr unsigned long kEditCodeField = 15735;  // ENTRYFIELD ""
inline constexpr unsigned long kBlankLabel = 15786;  // STATIC "Blank"
inline constexpr unsigned long kBlankField = 15736;  // ENTRYFIELD ""
inline constexpr unsigned long kEndPosLabel = 15787;  // STATIC "End pos"
inline constexpr unsigned long kEndPosField = 15737;  // ENTRYFIELD ""
inline constexpr unsigned long kFormatLabel = 15788;  // STATIC "Format"
inline constexpr unsigned long kFormatField = 15738;  // ENTRYFIELD ""
inline constexpr unsigned long kConstantEditWordLabel = 15789;  // STATIC "Constant/Edit word"
inline constexpr unsigned long kConstantEditWordField = 15739;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15790;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15740;  // ENTRYFIELD ""
}  // namespace outputField

// Dialog 15750 "Prompt - Output Field Continuation".
namespace outputFieldContinuation {
inline constexpr unsigned long kPage = 15750;
inline constexpr unsigned long kConstantEditWordContinuedLabel = 15801;  // STATIC "Constant/Edit word continued"
inline constexpr unsigned long kConstantEditWordContinuedField = 15751;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15790;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15740;  // ENTRYFIELD ""
}  // namespace outputFieldContinuation

// Dialog 15760 "Prompt - Output Record Add/Delete".
namespace outputRecordAddDel {
inline constexpr unsigned long kPage = 15760;
inline constexpr unsigned long kFileNameLabel = 15811;  // STATIC "File name"
inline constexpr unsigned long kFileNameField = 15761;  // ENTRYFIELD ""
inline constexpr unsigned long kTypeLabel = 15812;  // STATIC "Type"
inline constexpr unsigned long kTypeField = 15762;  // ENTRYFIELD ""
inline constexpr unsigned long kAddDelLabel = 15813;  // STATIC "Add/Del"
inline constexpr unsigned long kAddDelField = 15763;  // ENTRYFIELD ""
inline constexpr unsigned long kIndicatorsLabel = 15814;  // STATIC "Indicators"
inline constexpr unsigned long kIndicatorsField = 15764;  // ENTRYFIELD ""
inline constexpr unsigned long kExceptionNameLabel = 15817;  // STATIC "Exception name"
inline constexpr unsigned long kExceptionNameField = 15767;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15818;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15768;  // ENTRYFIELD ""
}  // namespace outputRecordAddDel

// Dialog 15630 "Prompt - Calculation Continuation".
namespace calcExtendedContinuation {
inline constexpr unsigned long kPage = 15630;
inline constexpr unsigned long kExtendedFactor2ContinuedLabel = 15681;  // STATIC "Extended factor 2 continued"
inline constexpr unsigned long kExtendedFactor2ContinuedField = 15631;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15662;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15612;  // ENTRYFIELD ""
}  // namespace calcExtendedContinuation

// Dialog 15640 "Prompt - Free-Form Begin".
namespace freeBegin {
inline constexpr unsigned long kPage = 15640;
inline constexpr unsigned long kDirectiveLabel = 15691;  // STATIC "Directive"
inline constexpr unsigned long kDirectiveField = 15641;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15692;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15642;  // ENTRYFIELD ""
}  // namespace freeBegin

// Dialog 15650 "Prompt - Free-Form Statement".
namespace freeCalc {
inline constexpr unsigned long kPage = 15650;
inline constexpr unsigned long kStatementLabel = 15701;  // STATIC "Statement (columns 8-100)"
inline constexpr unsigned long kStatementField = 15651;  // ENTRYFIELD ""
}  // namespace freeCalc

// Dialog 15660 "Prompt - Free-Form End".
namespace freeEnd {
inline constexpr unsigned long kPage = 15660;
inline constexpr unsigned long kDirectiveLabel = 15711;  // STATIC "Directive"
inline constexpr unsigned long kDirectiveField = 15661;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15712;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15662;  // ENTRYFIELD ""
}  // namespace freeEnd

// Dialog 15600 "Prompt - Calculation Specification".
namespace calcSpec {
inline constexpr unsigned long kPage = 15600;
inline constexpr unsigned long kLevelLabel = 15651;  // STATIC "Level"
inline constexpr unsigned long kLevelField = 15601;  // ENTRYFIELD ""
inline constexpr unsigned long kCondLabel = 15652;  // STATIC "Cond"
inline constexpr unsigned long kCondField = 15602;  // ENTRYFIELD ""
inline constexpr unsigned long kFactor1Label = 15653;  // STATIC "Factor 1"
inline constexpr unsigned long kFactor1Field = 15603;  // ENTRYFIELD ""
inline constexpr unsigned long kOperationLabel = 15654;  // STATIC "Operation"
inline constexpr unsigned long kOperationCombo = 15604;  // COMBOBOX ""
inline constexpr unsigned long kFactor2Label = 15655;  // STATIC "Factor 2"
inline constexpr unsigned long kFactor2Field = 15605;  // ENTRYFIELD ""
inline constexpr unsigned long kResultLabel = 15656;  // STATIC "Result"
inline constexpr unsigned long kResultField = 15606;  // ENTRYFIELD ""
inline constexpr unsigned long kLengthLabel = 15657;  // STATIC "Length"
inline constexpr unsigned long kLengthField = 15607;  // ENTRYFIELD ""
inline constexpr unsigned long kDecLabel = 15658;  // STATIC "Dec"
inline constexpr unsigned long kDecField = 15608;  // ENTRYFIELD ""
inline constexpr unsigned long kHighLabel = 15659;  // STATIC "High"
inline constexpr unsigned long kHighField = 15609;  // ENTRYFIELD ""
inline constexpr unsigned long kLowLabel = 15660;  // STATIC "Low"
inline constexpr unsigned long kLowField = 15600;  // ENTRYFIELD ""
inline constexpr unsigned long kEqualLabel = 15661;  // STATIC "Equal"
inline constexpr unsigned long kEqualField = 15611;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15662;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15612;  // ENTRYFIELD ""
}  // namespace calcSpec

// Dialog 15620 "Prompt - Calculation Extended Factor 2".
namespace calcExtended {
inline constexpr unsigned long kPage = 15620;
inline constexpr unsigned long kLevelLabel = 15651;  // STATIC "Level"
inline constexpr unsigned long kLevelField = 15601;  // ENTRYFIELD ""
inline constexpr unsigned long kCondLabel = 15652;  // STATIC "Cond"
inline constexpr unsigned long kCondField = 15602;  // ENTRYFIELD ""
inline constexpr unsigned long kFactor1Label = 15653;  // STATIC "Factor 1"
inline constexpr unsigned long kFactor1Field = 15603;  // ENTRYFIELD ""
inline constexpr unsigned long kOperationLabel = 15654;  // STATIC "Operation"
inline constexpr unsigned long kOperationCombo = 15604;  // COMBOBOX ""
inline constexpr unsigned long kExtendedFactor2Label = 15671;  // STATIC "Extended factor 2"
inline constexpr unsigned long kExtendedFactor2Field = 15621;  // ENTRYFIELD ""
inline constexpr unsigned long kCommentsLabel = 15662;  // STATIC "Comments"
inline constexpr unsigned long kCommentsField = 15612;  // ENTRYFIELD ""
}  // namespace calcExtended

// Dialog 15800 "Prompt - Comment".
namespace commentLine {
inline constexpr unsigned long kPage = 15800;
inline constexpr unsigned long kCommentLabel = 15802;  // STATIC "Comment (columns 7-100)"
inline constexpr unsigned long kCommentField = 15801;  // ENTRYFIELD ""
}  // namespace commentLine

// Dialog 15810 "Prompt - Whole Line".
namespace wholeLine {
inline constexpr unsigned long kPage = 15810;
inline constexpr unsigned long kLineLabel = 15812;  // STATIC "Line (columns 1-100)"
inline constexpr unsigned long kLineField = 15811;  // ENTRYFIELD ""
}  // namespace wholeLine

// Dialog 15900 "Prompt - Select Layout".
namespace selectLayout {
inline constexpr unsigned long kPage = 15900;
inline constexpr unsigned long kControlH = 15901;  // RADIOBUTTON "Control (H)"
inline constexpr unsigned long kFileF = 15902;  // RADIOBUTTON "File (F)"
inline constexpr unsigned long kFileKeywordsFK = 15903;  // RADIOBUTTON "File keywords (FK)"
inline constexpr unsigned long kDefinitionD = 15904;  // RADIOBUTTON "Definition (D)"
inline constexpr unsigned long kDefinitionKeywordsDK = 15905;  // RADIOBUTTON "Definition keywords (DK)"
inline constexpr unsigned long kDefinitionLongNameDX = 15906;  // RADIOBUTTON "Definition long name (DX)"
inline constexpr unsigned long kProcedurePR = 15907;  // RADIOBUTTON "Procedure (PR)"
inline constexpr unsigned long kProcedureLongNamePX = 15908;  // RADIOBUTTON "Procedure long name (PX)"
inline constexpr unsigned long kInputRecordI = 15909;  // RADIOBUTTON "Input record (I)"
inline constexpr unsigned long kInputRecordIA = 15910;  // RADIOBUTTON "Input record AND/OR (IA)"
inline constexpr unsigned long kInputExternalRecordIX = 15911;  // RADIOBUTTON "Input external record (IX)"
inline constexpr unsigned long kInputFieldJ = 15912;  // RADIOBUTTON "Input field (J)"
inline constexpr unsigned long kInputExternalFieldJX = 15913;  // RADIOBUTTON "Input external field (JX)"
inline constexpr unsigned long kCalculationC = 15914;  // RADIOBUTTON "Calculation (C)"
inline constexpr unsigned long kCalculationExtendedFactor2CX = 15915;  // RADIOBUTTON "Calculation extended factor 2 (C"
inline constexpr unsigned long kCalculationContinuationCC = 15916;  // RADIOBUTTON "Calculation continuation (CC)"
inline constexpr unsigned long kFreeFormCalculationCF = 15925;  // RADIOBUTTON "Free-form calculation (CF)"
inline constexpr unsigned long kOutputRecordO = 15917;  // RADIOBUTTON "Output record (O)"
inline constexpr unsigned long kOutputRecordOA = 15918;  // RADIOBUTTON "Output record AND/OR (OA)"
inline constexpr unsigned long kOutputFieldP = 15919;  // RADIOBUTTON "Output field (P)"
inline constexpr unsigned long kOutputFieldContinuationPC = 15920;  // RADIOBUTTON "Output field continuation (PC)"
inline constexpr unsigned long kOutputRecordAddDeleteOD = 15921;  // RADIOBUTTON "Output record add/delete (OD)"
inline constexpr unsigned long kComment = 15922;  // RADIOBUTTON "Comment (*)"
inline constexpr unsigned long kWholeLine = 15923;  // RADIOBUTTON "Whole line (**)"
}  // namespace selectLayout

// Dialog 15930 "Select Format Line".
namespace selectFormatLine {
inline constexpr unsigned long kPage = 15930;
inline constexpr unsigned long kControlH = 15931;  // RADIOBUTTON "Control (H)"
inline constexpr unsigned long kFileF = 15932;  // RADIOBUTTON "File (F)"
inline constexpr unsigned long kFileKeywordsFK = 15933;  // RADIOBUTTON "File keywords (FK)"
inline constexpr unsigned long kDefinitionD = 15934;  // RADIOBUTTON "Definition (D)"
inline constexpr unsigned long kDefinitionKeywordsDK = 15935;  // RADIOBUTTON "Definition keywords (DK)"
inline constexpr unsigned long kDefinitionLongNameDX = 15936;  // RADIOBUTTON "Definition long name (DX)"
inline constexpr unsigned long kProcedurePR = 15937;  // RADIOBUTTON "Procedure (PR)"
inline constexpr unsigned long kProcedureLongNamePX = 15938;  // RADIOBUTTON "Procedure long name (PX)"
inline constexpr unsigned long kInputRecordI = 15939;  // RADIOBUTTON "Input record (I)"
inline constexpr unsigned long kInputRecordIA = 15940;  // RADIOBUTTON "Input record AND/OR (IA)"
inline constexpr unsigned long kInputExternalRecordIX = 15941;  // RADIOBUTTON "Input external record (IX)"
inline constexpr unsigned long kInputFieldJ = 15942;  // RADIOBUTTON "Input field (J)"
inline constexpr unsigned long kInputExternalFieldJX = 15943;  // RADIOBUTTON "Input external field (JX)"
inline constexpr unsigned long kCalculationC = 15944;  // RADIOBUTTON "Calculation (C)"
inline constexpr unsigned long kCalculationExtendedFactor2CX = 15945;  // RADIOBUTTON "Calculation extended factor 2 (C"
inline constexpr unsigned long kCalculationContinuationCC = 15946;  // RADIOBUTTON "Calculation continuation (CC)"
inline constexpr unsigned long kFreeFormCalculationCF = 15955;  // RADIOBUTTON "Free-form calculation (CF)"
inline constexpr unsigned long kOutputRecordO = 15947;  // RADIOBUTTON "Output record (O)"
inline constexpr unsigned long kOutputRecordOA = 15948;  // RADIOBUTTON "Output record AND/OR (OA)"
inline constexpr unsigned long kOutputFieldP = 15949;  // RADIOBUTTON "Output field (P)"
inline constexpr unsigned long kOutputFieldContinuationPC = 15950;  // RADIOBUTTON "Output field continuation (PC)"
inline constexpr unsigned long kOutputRecordAddDeleteOD = 15951;  // RADIOBUTTON "Output record add/delete (OD)"
inline constexpr unsigned long kComment = 15952;  // RADIOBUTTON "Comment (*)"
inline constexpr unsigned long kColumnRuler = 15953;  // RADIOBUTTON "Column ruler (**)"
}  // namespace selectFormatLine

// Dialog 4300 "Prompt - Messages".
namespace messages {
inline constexpr unsigned long kPage = 4300;
inline constexpr unsigned long kMessagesLabel = 4301;  // STATIC "Messages"
inline constexpr unsigned long kMessagesList = 4302;  // LISTBOX ""
inline constexpr unsigned long kCloseButton = 4303;  // DEFPUSHBUTTON "Close"
inline constexpr unsigned long kMessageHelpButton = 4304;  // PUSHBUTTON "Message help"
inline constexpr unsigned long kHelpButton = 4305;  // PUSHBUTTON "Help"
}  // namespace messages

// Help table 12260.
namespace helpTable {
inline constexpr unsigned long kPage = 12260;
}  // namespace helpTable

}  // namespace rpid

// The texts of the string tables and the pictures (a command's text and
// picture go by the command's number, named above).
namespace rptext {
inline constexpr unsigned long kHelpTitle = 25001;  // "RPG Prompter Help"
}  // namespace rptext

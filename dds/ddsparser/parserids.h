// The identifiers of the DDS editor parser's resource script ZOLSLXRC.rc:
// the controls on more than one dialog, each dialog's namespace with the dialog
// as kPage and its other controls, then the texts. ddsparser_ids_tests checks
// them against the script and the sources.
#pragma once

namespace parserid {

// On more than one page.
inline constexpr unsigned long kCancelButton = 1001;  // PUSHBUTTON "Cancel"
inline constexpr unsigned long kHelpButton = 1002;  // PUSHBUTTON "Help"
inline constexpr unsigned long kListingGroup = 1103;  // GROUPBOX "Listing"
inline constexpr unsigned long kWriteListing = 1104;  // CHECKBOX "Write a listing"
inline constexpr unsigned long kExpandedSourceListing = 1105;  // CHECKBOX "Expanded source in the listing"
inline constexpr unsigned long kLineWidthLabel = 1107;  // STATIC "Line width"
inline constexpr unsigned long kLineWidthSpin = 1106;  // SPINBUTTON ""
inline constexpr unsigned long kLineWidthRangeLabel = 1110;  // STATIC "40-132"
inline constexpr unsigned long kLinesPerPageLabel = 1108;  // STATIC "Lines per page"
inline constexpr unsigned long kLinesPerPageSpin = 1109;  // SPINBUTTON ""
inline constexpr unsigned long kLinesPerPageRangeLabel = 1111;  // STATIC "5-255"
inline constexpr unsigned long kDirectoryLabel = 1112;  // STATIC "Directory"
inline constexpr unsigned long kDirectoryField = 1113;  // ENTRYFIELD ""
inline constexpr unsigned long kFileNameLabel = 1114;  // STATIC "File name"
inline constexpr unsigned long kFileNameField = 1115;  // ENTRYFIELD ""
inline constexpr unsigned long kOpenListingAfterVerify = 1116;  // CHECKBOX "Open the listing after the verify"
inline constexpr unsigned long kCompileOptionsGroup = 1117;  // GROUPBOX "Compile options"
inline constexpr unsigned long kCacheOption1 = 1118;  // CHECKBOX "Cache option 1"
inline constexpr unsigned long kCacheOption2 = 1119;  // CHECKBOX "Cache option 2"
inline constexpr unsigned long kSettingsGroup = 1120;  // GROUPBOX "Settings"
inline constexpr unsigned long kSaveTheseOptions = 1121;  // CHECKBOX "Save these options"
inline constexpr unsigned long kVerifyButton = 1003;  // DEFPUSHBUTTON "Verify"
inline constexpr unsigned long kResetButton = 1004;  // PUSHBUTTON "Reset"
inline constexpr unsigned long kDefaultsButton = 1005;  // PUSHBUTTON "Defaults"

// Dialog 1020 "Select Ruler".
namespace rulerDialog {
inline constexpr unsigned long kPage = 1020;
inline constexpr unsigned long kRulerGroup = 1021;  // GROUPBOX "Ruler"
inline constexpr unsigned long kShowRulerLabel = 1022;  // STATIC "Show the ruler of"
inline constexpr unsigned long kFieldsFileType = 1023;  // RADIOBUTTON "Fields of this file type"
inline constexpr unsigned long kRecordHelpKeyJoinSelect = 1024;  // RADIOBUTTON "Record, help, key, join or select line"
inline constexpr unsigned long kFieldLine = 1025;  // RADIOBUTTON "Field line"
inline constexpr unsigned long kKeywordLine = 1026;  // RADIOBUTTON "Keyword line"
inline constexpr unsigned long kCommentLine = 1027;  // RADIOBUTTON "Comment line"
inline constexpr unsigned long kNoStatement = 1028;  // RADIOBUTTON "No statement"
inline constexpr unsigned long kOKButton = 1000;  // DEFPUSHBUTTON "OK"
}  // namespace rulerDialog

// Dialog 1100 "Verify Options".
namespace verifyOptions {
inline constexpr unsigned long kPage = 1100;
}  // namespace verifyOptions

// Dialog 1150 "Verify Options - Printer File".
namespace printerVerifyOptions {
inline constexpr unsigned long kPage = 1150;
inline constexpr unsigned long kPrinterFileGroup = 1122;  // GROUPBOX "Printer file"
inline constexpr unsigned long kDeviceTypeLabel = 1125;  // STATIC "Device type"
inline constexpr unsigned long kSCSDevice = 1123;  // RADIOBUTTON "SCS device"
inline constexpr unsigned long kIpdsDevice = 1124;  // RADIOBUTTON "IPDS device"
inline constexpr unsigned long kPageWidthLabel = 1126;  // STATIC "Page width"
inline constexpr unsigned long kPageWidthSpin = 1127;  // SPINBUTTON ""
inline constexpr unsigned long kPageWidthRangeLabel = 1128;  // STATIC "20-378"
inline constexpr unsigned long kPageLengthLabel = 1129;  // STATIC "Page length"
inline constexpr unsigned long kPageLengthSpin = 1130;  // SPINBUTTON ""
inline constexpr unsigned long kPageLengthRangeLabel = 1131;  // STATIC "1-255"
}  // namespace printerVerifyOptions

// Help table 3000.
namespace helpTable {
inline constexpr unsigned long kPage = 3000;
}  // namespace helpTable

}  // namespace parserid

// The texts of the string tables and the pictures (a command's text and
// picture go by the command's number, named above).
namespace parsertext {
inline constexpr unsigned long kSelectRuler = 1020;  // "Select Ruler"
inline constexpr unsigned long kPromptLogicalFile = 1030;  // "Prompt - Logical File"
inline constexpr unsigned long kPromptPhysicalFile = 1031;  // "Prompt - Physical File"
inline constexpr unsigned long kPromptCommunicationsFile = 1032;  // "Prompt - Communications File"
inline constexpr unsigned long kPromptDisplayFile = 1033;  // "Prompt - Display File"
inline constexpr unsigned long kPromptPrinterFile = 1034;  // "Prompt - Printer File"
inline constexpr unsigned long kIndicators = 1045;  // "Indicators"
inline constexpr unsigned long kDisplaySize = 1046;  // "Display size"
inline constexpr unsigned long kSizeCondition = 1047;  // "Size condition"
inline constexpr unsigned long kCondition = 1051;  // "Condition"
inline constexpr unsigned long kAndOrHeading = 1052;  // "A/O"
inline constexpr unsigned long kIndicatorsHeading = 1054;  // "Indicators"
inline constexpr unsigned long kN01Heading = 1055;  // "N01"
inline constexpr unsigned long kN02Heading = 1057;  // "N02"
inline constexpr unsigned long kN03Heading = 1059;  // "N03"
inline constexpr unsigned long kNameType = 1061;  // "Name type"
inline constexpr unsigned long kNameTypeColumns = 1062;  // "17"
inline constexpr unsigned long kName = 1064;  // "Name"
inline constexpr unsigned long kNameColumns = 1065;  // "19-28"
inline constexpr unsigned long kRef = 1067;  // "Ref"
inline constexpr unsigned long kRefColumns = 1068;  // "29"
inline constexpr unsigned long kLength = 1070;  // "Length"
inline constexpr unsigned long kLengthColumns = 1071;  // "30-34"
inline constexpr unsigned long kType = 1073;  // "Type"
inline constexpr unsigned long kTypeColumns = 1074;  // "35"
inline constexpr unsigned long kDec = 1076;  // "Dec"
inline constexpr unsigned long kDecColumns = 1077;  // "36-37"
inline constexpr unsigned long kUse = 1079;  // "Use"
inline constexpr unsigned long kUseColumns = 1080;  // "38"
inline constexpr unsigned long kLocation = 1082;  // "Location"
inline constexpr unsigned long kLine3941 = 1083;  // "Line 39-41"
inline constexpr unsigned long kPos4244 = 1084;  // "Pos 42-44"
inline constexpr unsigned long kFunctions = 1087;  // "Functions"
inline constexpr unsigned long kFunctionsColumns = 1088;  // "45-80"
inline constexpr unsigned long kRuler = 1090;  // "Ruler"
inline constexpr unsigned long kLine = 1091;  // "Line"
inline constexpr unsigned long kVerifyOptions = 1100;  // "Verify Options"
inline constexpr unsigned long kPageSize = 1132;  // "Page size"
inline constexpr unsigned long kVerify = 1170;  // "~Verify"
inline constexpr unsigned long kReset = 1171;  // "~Reset"
inline constexpr unsigned long kDefaults = 1172;  // "~Defaults"
inline constexpr unsigned long kSyntaxCheckEnded = 1137;  // "Syntax check ended."
inline constexpr unsigned long kSyntaxCheckRunning = 1138;  // "Syntax check running..."
inline constexpr unsigned long kVerifyEnded = 1140;  // "Verify ended."
inline constexpr unsigned long kVerifying = 1141;  // "Verifying..."
inline constexpr unsigned long kRulerColumns = 1900;  // "....+....1....+....2....+....3....+....4....+....5....+....6."
inline constexpr unsigned long kRulerComment = 1901;  // "....+.A*..Comment............................................"
inline constexpr unsigned long kRulerNameWithLocation = 1903;  // "....+.AN01N02N03T.Name++++++RLen++TDpBLinPosFunction"
inline constexpr unsigned long kRulerNameWithIndicators = 1904;  // "....+.AN01N02N03T.Name++++++RLen++TDpB......Functi"
inline constexpr unsigned long kRulerNameWithReference = 1905;  // "....+.A.........T.Name++++++RLen++TDpB......Functio"
inline constexpr unsigned long kRulerNameWithoutReference = 1906;  // "....+.A.........T.Name++++++.Len++TDpB......Func"
inline constexpr unsigned long kRulerRecord = 1907;  // "....+.AN01N02N03T.Name++++++................Functions+++++++++"
inline constexpr unsigned long kRulerFieldWithLocation = 1908;  // "....+.AN01N02N03..Field+++++RLen++TDpBLinPosFunctio"
inline constexpr unsigned long kRulerFieldWithIndicators = 1909;  // "....+.AN01N02N03..Field+++++RLen++TDpB......Funct"
inline constexpr unsigned long kRulerFieldWithReference = 1910;  // "....+.A...........Field+++++RLen++TDpB......Functi"
inline constexpr unsigned long kRulerFieldWithoutReference = 1911;  // "....+.A...........Field+++++.Len++TDpB......Fun"
inline constexpr unsigned long kRulerFileKeywords = 1912;  // "....+.AN01N02N03............................Functions+++"
inline constexpr unsigned long kRulerDatabaseKeywords = 1913;  // "....+.A.....................................Function"
inline constexpr unsigned long kRulerHelp = 1914;  // "....+.AN01N02N03H.................FromTo....Help functions++++++"
inline constexpr unsigned long kRulerHelpKeywords = 1915;  // "....+.AN01N02N03............................Help functio"
inline constexpr unsigned long kEThereNotEnoughMemoryOpen = 2001;  // "E There is not enough memory to open the DDS doc"
inline constexpr unsigned long kETextsDDSEditorParserCannot = 2002;  // "E The texts of the DDS editor parser cannot be"
inline constexpr unsigned long kWDDSEditorParserCannotLoaded = 2003;  // "W %1 of the DDS editor parser cannot be loade"
inline constexpr unsigned long kEListingCannotShown = 2004;  // "E The listing %1 cannot be shown."
inline constexpr unsigned long kEVerifyMessagesCannotShown = 2005;  // "E The verify messages in %1 cannot be shown."
inline constexpr unsigned long kEDocumentNotDDSSourceDisplay = 2010;  // "E The document is not DDS source of a display"
inline constexpr unsigned long kEThereNotEnoughMemoryRead = 2011;  // "E There is not enough memory to read the DDS tok"
inline constexpr unsigned long kEListingFileCannotReadWritten = 2012;  // "E The listing file %1 cannot be read and wri"
inline constexpr unsigned long kEPageWidthMustLieBetween = 2020;  // "E The page width must lie between %1 and %2."
inline constexpr unsigned long kEPageLengthMustLieBetween = 2021;  // "E The page length must lie between %1 and %2."
inline constexpr unsigned long kEListingLineWidthMustLie = 2022;  // "E The listing line width must lie between %1 and "
inline constexpr unsigned long kELinesPerPageMustLie = 2023;  // "E The lines per page must lie between %1 and %2."
inline constexpr unsigned long kEListingDirectoryCannotUsed = 2024;  // "E The listing directory %1 cannot be used."
inline constexpr unsigned long kEListingFileCannotCreated = 2025;  // "E The listing file %1 cannot be created."
inline constexpr unsigned long kIVerifiedNoMessages = 2030;  // "I %1 verified: no messages."
inline constexpr unsigned long kIVerifiedInformationalMessagesOnly = 2031;  // "I %1 verified: informational messages o"
inline constexpr unsigned long kIVerifiedThereAreMessagesLook = 2032;  // "I %1 verified: there are messages to look at"
inline constexpr unsigned long kWVerifyWasStopped = 2033;  // "W The verify of %1 was stopped."
inline constexpr unsigned long kEVerifyDidNotComplete = 2034;  // "E The verify of %1 did not complete."
inline constexpr unsigned long kAnotherVerifyRunningOneWaitsPress = 2035;  // "Another verify is running; this one wait"
inline constexpr unsigned long kNoDisplayFileDesignOpenVerify = 2036;  // "No display-file design is open to verify."
}  // namespace parsertext

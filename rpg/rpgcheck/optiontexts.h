// The texts of the verify options notebook's resource script ZOLRIPOR.rc:
// its title, tabs, group titles and control labels. A test checks that they
// agree with the script and that the verifier's sources use no number of the
// script bare.
#pragma once

namespace ripotext {
inline constexpr unsigned long kNotebookTitle = 7495;  // "ILE RPG Verify Options"
inline constexpr unsigned long kVerifyOptions = 7537;  // "Verify options"
inline constexpr unsigned long kListingTab = 7496;  // "Listing"
inline constexpr unsigned long kConditionsTab = 7497;  // "Conditions"
inline constexpr unsigned long kDataTab = 7498;  // "Data"
inline constexpr unsigned long kCacheTab = 7499;  // "Cache"
inline constexpr unsigned long kListingGroup = 7500;  // "Listing"
inline constexpr unsigned long kListingContents = 7501;  // "Listing contents"
inline constexpr unsigned long kCreateListing = 7503;  // "Create a listing"
inline constexpr unsigned long kCrossReference = 7504;  // "Cross-reference"
inline constexpr unsigned long kCopyMembers = 7505;  // "/COPY members"
inline constexpr unsigned long kExternallyDescribedFiles = 7506;  // "Externally described files"
inline constexpr unsigned long kExternalReferences = 7507;  // "External references"
inline constexpr unsigned long kLinesPerPage = 7509;  // "Lines per page:"
inline constexpr unsigned long kDirectory = 7511;  // "Directory:"
inline constexpr unsigned long kFileName = 7512;  // "File name:"
inline constexpr unsigned long kIndentationMark = 7513;  // "Indentation mark:"
inline constexpr unsigned long kShowListingAfterVerifying = 7510;  // "Show the listing after verifying"
inline constexpr unsigned long kConditionNames = 7514;  // "Condition names"
inline constexpr unsigned long kName = 7515;  // "Name:"
inline constexpr unsigned long kSortSequenceLanguage = 7517;  // "Sort sequence and language"
inline constexpr unsigned long kTypeConversions = 7518;  // "Type conversions"
inline constexpr unsigned long kAllowNullValues = 7519;  // "Allow null values:"
inline constexpr unsigned long kSortSequence = 6192;  // "Sort sequence:"
inline constexpr unsigned long kLibrary = 6166;  // "Library:"
inline constexpr unsigned long kLanguageIdentifier = 6193;  // "Language identifier:"
inline constexpr unsigned long kDateTimeTimestampFields = 7520;  // "Date, time and timestamp fields"
inline constexpr unsigned long kGraphicFields = 7521;  // "Graphic fields"
inline constexpr unsigned long kVariableLengthFields = 7522;  // "Variable-length fields"
inline constexpr unsigned long kVariableLengthGraphicFields = 7523;  // "Variable-length graphic fields"
inline constexpr unsigned long kHostDescriptions = 7524;  // "Host descriptions"
inline constexpr unsigned long kKeepHostDescriptionsWorkstation = 7525;  // "Keep host descriptions on the workstation"
inline constexpr unsigned long kRefreshKeptDescriptions = 7526;  // "Refresh the kept descriptions"
}  // namespace ripotext

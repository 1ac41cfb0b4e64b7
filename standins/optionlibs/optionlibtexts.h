// The texts of the outside option libraries' resource script ZOLOPTLB.rc:
// the notebooks' labels, check items, tabs, group title and the message of a
// needed value. A test checks that they agree with the script and that the
// libraries' sources use no number of the script bare.
#pragma once

namespace optlibtext {
inline constexpr unsigned long kModuleLabel = 9001;  // "Module:"
inline constexpr unsigned long kProgramLabel = 9002;  // "Program:"
inline constexpr unsigned long kFileLabel = 9003;  // "File:"
inline constexpr unsigned long kServiceLabel = 9004;  // "Service program:"
inline constexpr unsigned long kObjectLabel = 9005;  // "Object:"
inline constexpr unsigned long kCommandLabel = 9006;  // "Command:"
inline constexpr unsigned long kPanelLabel = 9007;  // "Panel group:"
inline constexpr unsigned long kProcessingLabel = 9008;  // "Processing program:"
inline constexpr unsigned long kTextLabel = 9010;  // "Text:"
inline constexpr unsigned long kReplaceLabel = 9011;  // "Replace an existing object"
inline constexpr unsigned long kSourceFileLabel = 9020;  // "Source file:"
inline constexpr unsigned long kSourceMemberLabel = 9021;  // "Source member:"
inline constexpr unsigned long kEventsItem = 9030;  // "Events file for the error list"
inline constexpr unsigned long kXrefItem = 9031;  // "Cross-reference"
inline constexpr unsigned long kSecondLevelItem = 9032;  // "Second-level message text"
inline constexpr unsigned long kDebugViewLabel = 9033;  // "Debugging view:"
inline constexpr unsigned long kModulesLabel = 9034;  // "Modules:"
inline constexpr unsigned long kExportLabel = 9035;  // "Exports:"
inline constexpr unsigned long kProjectLabel = 9036;  // "Project:"
inline constexpr unsigned long kGroupLabel = 9037;  // "Group:"
inline constexpr unsigned long kPartTypeLabel = 9038;  // "Part type:"
inline constexpr unsigned long kPartLabel = 9039;  // "Part:"
inline constexpr unsigned long kObjectTypeLabel = 9040;  // "Object type:"
inline constexpr unsigned long kClassFileLabel = 9041;  // "Class file:"
inline constexpr unsigned long kClassLabel = 9042;  // "Class:"
inline constexpr unsigned long kObjectTab = 9050;  // "Object"
inline constexpr unsigned long kSourceTab = 9051;  // "Source"
inline constexpr unsigned long kOptionsTab = 9052;  // "Options"
inline constexpr unsigned long kListingGroup = 9060;  // "Listing and generation"
inline constexpr unsigned long kValueMissing = 9090;  // "E The %1 field needs a value. Type one or choose one of the v"
}  // namespace optlibtext

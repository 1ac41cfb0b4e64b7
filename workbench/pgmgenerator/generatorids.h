// The identifiers of the program generator's resource script ZOLLSRC.rc:
// its two windows (the main window's namespace holds its menu bar too) and
// the texts and messages of its string table. A test checks that they agree
// with the script and that the generator's sources use no identifier of the
// script as a bare number.
#pragma once

namespace genid {

// Dialog 401 "Program Generator - Run Settings".
namespace runSettings {
inline constexpr unsigned long kPage = 401;
}  // namespace runSettings

// Dialog 1000 "Program Generator" and its menu bar.
namespace mainWindow {
inline constexpr unsigned long kPage = 1000;
inline constexpr unsigned long kOptionsMenu = 1050;  // SUBMENU "~Options"
inline constexpr unsigned long kRunSettings = 1061;  // ITEM "~Run settings..."
inline constexpr unsigned long kCommandWindow = 1059;  // ITEM "~Host command window"
inline constexpr unsigned long kHelpMenu = 1051;  // SUBMENU "~Help"
inline constexpr unsigned long kHelpGeneral = 1053;  // ITEM "~General help"
inline constexpr unsigned long kHelpKeys = 1055;  // ITEM "~Keys help"
inline constexpr unsigned long kHelpContents = 1054;  // ITEM "Help ~contents"
inline constexpr unsigned long kHelpIndex = 1052;  // ITEM "Help ~index"
inline constexpr unsigned long kProductInfo = 1058;  // ITEM "~Product information"
}  // namespace mainWindow

}  // namespace genid

// The texts and messages of the string table.
namespace gentext {
inline constexpr unsigned long kHelpTitle = 16;  // "Program Generator"
inline constexpr unsigned long kSystem = 17;  // "System:"
inline constexpr unsigned long kSource = 18;  // "Source:"
inline constexpr unsigned long kProgram = 19;  // "Program:"
inline constexpr unsigned long kBrowse = 20;  // "Browse..."
inline constexpr unsigned long kOptionSets = 25;  // "Option set"
inline constexpr unsigned long kOptionSet = 26;  // "Option set:"
inline constexpr unsigned long kCommand = 27;  // "Command:"
inline constexpr unsigned long kLanguage = 28;  // "Language:"
inline constexpr unsigned long kOptions = 29;  // "Options..."
inline constexpr unsigned long kAdd = 30;  // "Add"
inline constexpr unsigned long kChange = 31;  // "Change"
inline constexpr unsigned long kDelete = 32;  // "Delete"
inline constexpr unsigned long kRun = 33;  // "Run"
inline constexpr unsigned long kFirstStart = 34;  // "Program Generator: create commands for host and workstation sourc"
inline constexpr unsigned long kBatchGroup = 44;  // "Batch job"
inline constexpr unsigned long kLibrary = 45;  // "Library:"
inline constexpr unsigned long kJobQueue = 46;  // "Job queue:"
inline constexpr unsigned long kJobDescription = 47;  // "Job description:"
inline constexpr unsigned long kAdditional = 48;  // "Additional parameters:"
inline constexpr unsigned long kOk = 51;  // "OK"
inline constexpr unsigned long kCancel = 54;  // "Cancel"
inline constexpr unsigned long kHelp = 55;  // "Help"
inline constexpr unsigned long kRunSettingsTitle = 60;  // "Run Settings"
inline constexpr unsigned long kRunGroup = 61;  // "Run the command"
inline constexpr unsigned long kInteractively = 62;  // "Interactively"
inline constexpr unsigned long kAsBatchJob = 63;  // "As a batch job"
inline constexpr unsigned long kNotify = 64;  // "Notify when the job completes"
inline constexpr unsigned long kCreationGroup = 65;  // "Program creation"
inline constexpr unsigned long kCompileOnly = 66;  // "Compile only"
inline constexpr unsigned long kCompileAndBind = 67;  // "Compile and bind"
inline constexpr unsigned long kRunTab = 68;  // "Run"
inline constexpr unsigned long kBatchTab = 69;  // "Batch job"
inline constexpr unsigned long kCreationTab = 70;  // "Program creation"
inline constexpr unsigned long kCompileOnlyExplained = 71;  // "Integrated-language sources are com"
inline constexpr unsigned long kCompileAndBindExplained = 72;  // "Integrated-language sources are co"
inline constexpr unsigned long kRunning = 1013;  // "Running..."
inline constexpr unsigned long kNoMemory = 6000;  // "E There is not enough memory for the start request."
inline constexpr unsigned long kMoreFiles = 6001;  // "W More than one source was named; only the first is used."
inline constexpr unsigned long kTooLong = 6002;  // "E The value %1 is longer than its field allows; nothing was run."
inline constexpr unsigned long kRequestLost = 6006;  // "E The request of another start could not be read."
inline constexpr unsigned long kNoThread = 6008;  // "E The run could not be started."
inline constexpr unsigned long kNoHostType = 6011;  // "E The type of the system could not be read."
inline constexpr unsigned long kNotCreated = 6014;  // "E The program generator settings could not be created."
inline constexpr unsigned long kHelpFiles = 6015;  // "W The help files could not be loaded."
inline constexpr unsigned long kBatchNotSaved = 6017;  // "E The batch settings could not be saved."
inline constexpr unsigned long kBadSource = 6019;  // "E The source %1 does not fit the command of the option set."
inline constexpr unsigned long kNoSource = 6020;  // "E No source was named, and prompting is off."
inline constexpr unsigned long kNoOptionSet = 6021;  // "E The option set was not found."
inline constexpr unsigned long kNoBindSource = 6022;  // "E The option set needs a program, and none is recorded for th"
inline constexpr unsigned long kBindWithSource = 6023;  // "E A bind option set cannot run for a source while prompting"
inline constexpr unsigned long kNoLibrary = 6025;  // "E The option library %1 could not be loaded."
inline constexpr unsigned long kBrowseFailed = 6029;  // "E The source could not be taken from the dialog."
inline constexpr unsigned long kOpenCommandWindow = 6032;  // "W The command ended with errors. Open the host command w"
inline constexpr unsigned long kFailedNoNotify = 6033;  // "W The command %1 ended with errors."
inline constexpr unsigned long kSubmitted = 6034;  // "I The command %1 was submitted as a batch job."
inline constexpr unsigned long kCompleted = 6035;  // "I The command %1 completed."
inline constexpr unsigned long kNoEditor = 6037;  // "E The source editor could not be started."
inline constexpr unsigned long kNoCommand = 6040;  // "E Type the command of the option set."
inline constexpr unsigned long kNoLanguage = 6041;  // "E Select the language of the option set."
inline constexpr unsigned long kLanguageChanged = 6042;  // "W The language of the option set changed. Save the option "
inline constexpr unsigned long kNoLanguageRow = 6045;  // "E The language of the option set has no entry in the languag"
inline constexpr unsigned long kNotStored = 6047;  // "E The options could not be saved."
inline constexpr unsigned long kBadJobDescription = 6050;  // "E The job description is not a valid name."
inline constexpr unsigned long kBadJobQueue = 6051;  // "E The job queue is not a valid name."
inline constexpr unsigned long kBadJobDescriptionLibrary = 6052;  // "E The library of the job description is not"
inline constexpr unsigned long kBadJobQueueLibrary = 6053;  // "E The library of the job queue is not valid."
}  // namespace gentext

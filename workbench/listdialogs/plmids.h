// The identifiers of the project organizer's resource script ZOLPLMR.rc: the
// dialogs (their templates), the menus with their commands, the help tables,
// then the texts. listdialogs_ids_tests checks them against the script and the
// sources.
#pragma once

namespace plmid {

// On more than one page.
inline constexpr unsigned long kOptions = 1011;  // ITEM "O~ptions..."
inline constexpr unsigned long kQuickAdd = 1311;  // ITEM "~Quick add..."
inline constexpr unsigned long kChange = 1313;  // ITEM "C~hange..."
inline constexpr unsigned long kRemove = 1312;  // ITEM "~Remove"
inline constexpr unsigned long kCut = 1015;  // ITEM "Cu~t"
inline constexpr unsigned long kCopy = 1016;  // ITEM "~Copy"
inline constexpr unsigned long kPaste = 1017;  // ITEM "~Paste"
inline constexpr unsigned long kSelectItsItems = 1317;  // ITEM "~Select its items"
inline constexpr unsigned long kRemoveItsItemsFromList = 1318;  // ITEM "Remo~ve its items from the list"
inline constexpr unsigned long kFindString = 1319;  // ITEM "~Find a string..."

// Dialog 3211 "Run Action".
namespace runActionDialog {
inline constexpr unsigned long kPage = 3211;
}  // namespace runActionDialog

// Dialog 3215 "Remove from Project".
namespace removeDialog {
inline constexpr unsigned long kPage = 3215;
}  // namespace removeDialog

// Dialog 3600 "Properties".
namespace propertiesDialog {
inline constexpr unsigned long kPage = 3600;
}  // namespace propertiesDialog

// Dialog 3500 "Project Options".
namespace optionsDialog {
inline constexpr unsigned long kPage = 3500;
}  // namespace optionsDialog

// Dialog 3124 "Add Library".
namespace addLibraryDialog {
inline constexpr unsigned long kPage = 3124;
}  // namespace addLibraryDialog

// Dialog 3130 "Add Object".
namespace addObjectDialog {
inline constexpr unsigned long kPage = 3130;
}  // namespace addObjectDialog

// Dialog 3140 "Add Member".
namespace addMemberDialog {
inline constexpr unsigned long kPage = 3140;
}  // namespace addMemberDialog

// Dialog 3150 "Add Field".
namespace addFieldDialog {
inline constexpr unsigned long kPage = 3150;
}  // namespace addFieldDialog

// Dialog 3160 "Add Change-Management Project".
namespace addPlxProjectDialog {
inline constexpr unsigned long kPage = 3160;
}  // namespace addPlxProjectDialog

// Dialog 3165 "Add Change-Management Group".
namespace addPlxGroupDialog {
inline constexpr unsigned long kPage = 3165;
}  // namespace addPlxGroupDialog

// Dialog 3170 "Add Change-Management Parts".
namespace addPlxPartsDialog {
inline constexpr unsigned long kPage = 3170;
}  // namespace addPlxPartsDialog

// Dialog 3180 "Add Part List".
namespace addPartListDialog {
inline constexpr unsigned long kPage = 3180;
}  // namespace addPartListDialog

// Dialog 3190 "Add Local Files".
namespace addLocalFilesDialog {
inline constexpr unsigned long kPage = 3190;
}  // namespace addLocalFilesDialog

// Dialog 3200 "Add Quick Filter".
namespace addQuickFilterDialog {
inline constexpr unsigned long kPage = 3200;
}  // namespace addQuickFilterDialog

// Dialog 3212 "Local File".
namespace localFileDialog {
inline constexpr unsigned long kPage = 3212;
}  // namespace localFileDialog

// Dialog 3230 "Open Project".
namespace openProjectDialog {
inline constexpr unsigned long kPage = 3230;
}  // namespace openProjectDialog

// Dialog 3021 "Find".
namespace findDialog {
inline constexpr unsigned long kPage = 3021;
}  // namespace findDialog

// Menu 1000.
namespace menuBar {
inline constexpr unsigned long kPage = 1000;
inline constexpr unsigned long kProjectMenu = 1001;  // SUBMENU "~Project"
inline constexpr unsigned long kNew = 1003;  // ITEM "~New..."
inline constexpr unsigned long kOpen = 1004;  // ITEM "~Open..."
inline constexpr unsigned long kImport = 1005;  // ITEM "~Import..."
inline constexpr unsigned long kReload = 1009;  // ITEM "~Reload"
inline constexpr unsigned long kSaveAs = 1006;  // ITEM "Save ~as..."
inline constexpr unsigned long kExport = 1007;  // ITEM "~Export..."
inline constexpr unsigned long kClose = 1012;  // ITEM "~Close"
inline constexpr unsigned long kDelete = 1010;  // ITEM "~Delete"
inline constexpr unsigned long kExit = 1013;  // ITEM "E~xit"
inline constexpr unsigned long kFiltersMenu = 1014;  // SUBMENU "~Filters"
inline constexpr unsigned long kAddLocalFiles = 1310;  // ITEM "Add ~local files..."
inline constexpr unsigned long kAddLibrary = 1302;  // ITEM "Add li~brary..."
inline constexpr unsigned long kAddObjects = 1303;  // ITEM "Add ~objects..."
inline constexpr unsigned long kAddMembers = 1304;  // ITEM "Add ~members..."
inline constexpr unsigned long kAddFields = 1305;  // ITEM "Add f~ields..."
inline constexpr unsigned long kAddChangeManagedProject = 1306;  // ITEM "Add change-managed ~project..."
inline constexpr unsigned long kAddChangeManagedGroup = 1307;  // ITEM "Add change-managed ~group..."
inline constexpr unsigned long kAddChangeManagedParts = 1308;  // ITEM "Add change-managed p~arts..."
inline constexpr unsigned long kAddPartList = 1309;  // ITEM "Add part lis~t..."
inline constexpr unsigned long kListMenu = 1018;  // SUBMENU "~List"
inline constexpr unsigned long kCopyRows = 1019;  // ITEM "~Copy rows"
inline constexpr unsigned long kFind = 1020;  // ITEM "~Find..."
inline constexpr unsigned long kFindNext = 1021;  // ITEM "Find ~next"
inline constexpr unsigned long kSelectAll = 1023;  // ITEM "Select ~all"
inline constexpr unsigned long kInvertSelection = 1024;  // ITEM "~Invert selection"
inline constexpr unsigned long kClear = 1022;  // ITEM "C~lear"
inline constexpr unsigned long kRefresh = 1031;  // ITEM "~Refresh"
inline constexpr unsigned long kActionsMenu = 1061;  // SUBMENU "~Actions"
inline constexpr unsigned long kControl = 1062;  // ITEM " "
inline constexpr unsigned long kViewMenu = 1036;  // SUBMENU "~View"
inline constexpr unsigned long kConfirmActions = 1048;  // ITEM "~Confirm actions"
inline constexpr unsigned long kAutoOpen = 1049;  // ITEM "~Auto open"
inline constexpr unsigned long kMonitorWrap = 1044;  // ITEM "Monitor ~wrap"
inline constexpr unsigned long kMonitorHelp = 1045;  // ITEM "Monitor ~help"
inline constexpr unsigned long kDialogFont = 1033;  // ITEM "~Dialog font..."
inline constexpr unsigned long kListFont = 1034;  // ITEM "~List font..."
inline constexpr unsigned long kMonitorFont = 1035;  // ITEM "~Monitor font..."
inline constexpr unsigned long kToolBar = 1037;  // ITEM "~Tool bar"
inline constexpr unsigned long kFlyOverHelp = 1038;  // ITEM "~Fly-over help"
inline constexpr unsigned long kPicturesAndTexts = 1040;  // ITEM "Pictures a~nd texts"
inline constexpr unsigned long kPicturesOnly = 1041;  // ITEM "~Pictures only"
inline constexpr unsigned long kTextsOnly = 1042;  // ITEM "T~exts only"
inline constexpr unsigned long kColumns = 1047;  // ITEM "C~olumns..."
inline constexpr unsigned long kStop = 1091;  // ITEM "~Stop"
inline constexpr unsigned long kToolsMenu = 1055;  // SUBMENU "~Tools"
inline constexpr unsigned long kSourceEditor = 1056;  // ITEM "Source ~editor"
inline constexpr unsigned long kErrorList = 1059;  // ITEM "E~rror list"
inline constexpr unsigned long kProgramGenerator = 1057;  // ITEM "Program ~generator"
inline constexpr unsigned long kDebugger = 1058;  // ITEM "~Debugger"
inline constexpr unsigned long kActionsEditor = 1046;  // ITEM "~Actions editor"
inline constexpr unsigned long kHostCommandWindow = 1052;  // ITEM "~Host command window"
inline constexpr unsigned long kStartCommunicationServer = 2000;  // ITEM "~Start the communication server"
inline constexpr unsigned long kStopCommunicationServer = 2002;  // ITEM "S~top the communication server"
inline constexpr unsigned long kHelpMenu = 1070;  // SUBMENU "~Help"
inline constexpr unsigned long kUsingOrganizer = 1064;  // ITEM "~Using the organizer"
inline constexpr unsigned long kKeys = 1065;  // ITEM "~Keys"
inline constexpr unsigned long kHelpContents = 1063;  // ITEM "Help ~contents"
inline constexpr unsigned long kSearchHelp = 1066;  // ITEM "~Search the help"
inline constexpr unsigned long kGettingStarted = 1071;  // ITEM "~Getting started"
inline constexpr unsigned long kStartingTools = 1073;  // ITEM "Starting the ~tools"
inline constexpr unsigned long kQuestionsAndAnswers = 1072;  // ITEM "~Questions and answers"
inline constexpr unsigned long kHostCommands = 1074;  // ITEM "Host co~mmands"
inline constexpr unsigned long kDebuggerGuide = 1075;  // ITEM "De~bugger guide"
inline constexpr unsigned long kProductInformation = 1069;  // ITEM "~Product information"
}  // namespace menuBar

// Menu 1300.
namespace treeMenu {
inline constexpr unsigned long kPage = 1300;
inline constexpr unsigned long kList = 1314;  // ITEM "~List"
inline constexpr unsigned long kListAlone = 1315;  // ITEM "List ~alone"
inline constexpr unsigned long kListBesideOthers = 1316;  // ITEM "List ~beside the others"
inline constexpr unsigned long kAddMenu = 1301;  // SUBMENU "~Add"
inline constexpr unsigned long kLocalFiles = 1310;  // ITEM "~Local files..."
inline constexpr unsigned long kLibrary = 1302;  // ITEM "Li~brary..."
inline constexpr unsigned long kObjects = 1303;  // ITEM "~Objects..."
inline constexpr unsigned long kMembers = 1304;  // ITEM "~Members..."
inline constexpr unsigned long kFields = 1305;  // ITEM "~Fields..."
inline constexpr unsigned long kChangeManagedProject = 1306;  // ITEM "Change-managed ~project..."
inline constexpr unsigned long kChangeManagedGroup = 1307;  // ITEM "Change-managed ~group..."
inline constexpr unsigned long kChangeManagedParts = 1308;  // ITEM "Change-managed p~arts..."
inline constexpr unsigned long kPartList = 1309;  // ITEM "Part lis~t..."
}  // namespace treeMenu

// Menu 1350.
namespace rowMenu {
inline constexpr unsigned long kPage = 1350;
inline constexpr unsigned long kCopy = 1362;  // ITEM "~Copy..."
inline constexpr unsigned long kMove = 1363;  // ITEM "~Move..."
inline constexpr unsigned long kRename = 1365;  // ITEM "Re~name..."
inline constexpr unsigned long kDelete = 1364;  // ITEM "~Delete..."
inline constexpr unsigned long kRefresh = 1368;  // ITEM "Re~fresh"
inline constexpr unsigned long kOpenInEditor = 1371;  // ITEM "~Open in the editor"
inline constexpr unsigned long kProperties = 1367;  // ITEM "~Properties..."
}  // namespace rowMenu

// Menu 1351.
namespace emptyAreaMenu {
inline constexpr unsigned long kPage = 1351;
inline constexpr unsigned long kClearList = 1022;  // ITEM "C~lear the list"
inline constexpr unsigned long kRefreshList = 1031;  // ITEM "~Refresh the list"
}  // namespace emptyAreaMenu

// Help table 3211.
namespace runActionHelp {
inline constexpr unsigned long kPage = 3211;
}  // namespace runActionHelp

// Help table 3215.
namespace removeHelp {
inline constexpr unsigned long kPage = 3215;
}  // namespace removeHelp

// Help table 6000.
namespace helpTable {
inline constexpr unsigned long kPage = 6000;
}  // namespace helpTable

// Help table 6001.
namespace actionsEditorHelp {
inline constexpr unsigned long kPage = 6001;
}  // namespace actionsEditorHelp

}  // namespace plmid

// The texts of the string tables and the pictures (a command's text and
// picture go by the command's number, named above).
namespace plmtext {
inline constexpr unsigned long kActionsEditor = 1102;  // "Actions Editor"
inline constexpr unsigned long kSaved = 1137;  // "Saved: &1"
inline constexpr unsigned long kActionWasAdded = 1143;  // "Action &1 was added."
inline constexpr unsigned long kActionWasDeleted = 1144;  // "Action &1 was deleted."
inline constexpr unsigned long kActionWasChanged = 1145;  // "Action &1 was changed."
inline constexpr unsigned long kActionsFile = 1169;  // "Actions file &1"
inline constexpr unsigned long kActions = 1191;  // "Actions:"
inline constexpr unsigned long kCreate = 1214;  // "Create"
inline constexpr unsigned long kChange = 1215;  // "Change"
inline constexpr unsigned long kProject = 1263;  // "Project"
inline constexpr unsigned long kLocalFiles = 1264;  // "Local files"
inline constexpr unsigned long kHostMembers = 1265;  // "Host members"
inline constexpr unsigned long kHostObjects = 1266;  // "Host objects"
inline constexpr unsigned long kCMProjects = 1267;  // "CM projects"
inline constexpr unsigned long kCMGroups = 1268;  // "CM groups"
inline constexpr unsigned long kCMParts = 1269;  // "CM parts"
inline constexpr unsigned long kCommandCouldNotPromptedHost = 1540;  // "The command could not be prompted on the host."
inline constexpr unsigned long kTypeLists = 1270;  // "Type Lists"
inline constexpr unsigned long kFmopAttributeItem = 3350;  // "FMOP &A Attribute of the item"
inline constexpr unsigned long kFmorgpBKindItemLevelLetter = 3351;  // "FMORGP &B Kind of the item: its level letter"
inline constexpr unsigned long kFmorgpCFFileListsSelectedItems = 3352;  // "FMORGP &CF File that lists the selected ite"
inline constexpr unsigned long kFmopDDateItemWasLast = 3353;  // "FMOP &D Date the item was last changed"
inline constexpr unsigned long kJfmorgpERunBatchYESNO = 3354;  // "JFMORGP &E Run in batch: *YES or *NO"
inline constexpr unsigned long kMPFFileItem = 3355;  // "MP &F File of the item"
inline constexpr unsigned long kFFFullNameLocalFile = 3356;  // "F &F Full name of the local file"
inline constexpr unsigned long kFFDFolderLocalFile = 3357;  // "F &FD Folder of the local file"
inline constexpr unsigned long kFFEExtensionLocalFile = 3358;  // "F &FE Extension of the local file"
inline constexpr unsigned long kFFNLocalFileWithoutExtension = 3359;  // "F &FN Local file without its extension"
inline constexpr unsigned long kFFRNameLocalFileWithout = 3360;  // "F &FR Name of the local file without folder and ex"
inline constexpr unsigned long kFFPPathLocalFilesFolder = 3361;  // "F &FP Path of the local file's folder without its "
inline constexpr unsigned long kFFLDriveLocalFile = 3362;  // "F &FL Drive of the local file"
inline constexpr unsigned long kJfmorgpGLibraryBatchJobDescription = 3363;  // "JFMORGP &G Library of the batch job des"
inline constexpr unsigned long kJfmorgpHNameBatchJobDescription = 3364;  // "JFMORGP &H Name of the batch job descripti"
inline constexpr unsigned long kJfmorgpJBatchJobDescription = 3365;  // "JFMORGP &J Batch job description"
inline constexpr unsigned long kMOPLLibraryItem = 3366;  // "MOP &L Library of the item"
inline constexpr unsigned long kFLFolderProjectItem = 3367;  // "F &L Folder of the project item"
inline constexpr unsigned long kFmorgpLDLocalFolderProject = 3368;  // "FMORGP &LD Local folder of the project"
inline constexpr unsigned long kFmopNNameItem = 3369;  // "FMOP &N Name of the item"
inline constexpr unsigned long kRGNNameChangeManagementItem = 3370;  // "RG &N Name of the change-management item"
inline constexpr unsigned long kJfmoOObjectLibraryNull = 3371;  // "JFMO &O Object library: *NULL"
inline constexpr unsigned long kPOLibraryPartsLocation = 3372;  // "P &O Library of the part's location"
inline constexpr unsigned long kGOLibraryGroup = 3373;  // "G &O Library of the group"
inline constexpr unsigned long kJfmorgpPCompileBatchYESNO = 3374;  // "JFMORGP &P Compile in batch: *YES or *NO"
inline constexpr unsigned long kJfmorgpPZServerProject = 3375;  // "JFMORGP &PZ Server of the project"
inline constexpr unsigned long kJfmorgpRReplaceExistingObjectsYES = 3376;  // "JFMORGP &R Replace existing objects: *YE"
inline constexpr unsigned long kFmopSTypeItemWithoutAsterisk = 3377;  // "FMOP &S Type of the item without its asterisk"
inline constexpr unsigned long kFmopTTypeItem = 3378;  // "FMOP &T Type of the item"
inline constexpr unsigned long kFmopUActionsFileLevel = 3379;  // "FMOP &U Actions file of the level"
inline constexpr unsigned long kJfmorgpVTypesFile = 3380;  // "JFMORGP &V Types file"
inline constexpr unsigned long kJfmorgpWWorkbenchSettingsFolder = 3381;  // "JFMORGP &W Workbench settings folder"
inline constexpr unsigned long kFmorgpXDescriptionItem = 3382;  // "FMORGP &X Description of the item"
inline constexpr unsigned long kFmopZHostItem = 3383;  // "FMOP &Z Host of the item"
inline constexpr unsigned long kRGZHScanPartsYESNO = 3384;  // "RG &ZH Scan for parts: *YES or *NO"
inline constexpr unsigned long kRGZNNameProjectGroup = 3385;  // "RG &ZN Name of the project or group"
inline constexpr unsigned long kRGZOScopeChangeManagementItem = 3386;  // "RG &ZO Scope of the change-management item"
inline constexpr unsigned long kRGZSSearchPathProject = 3387;  // "RG &ZS Search path of the project"
inline constexpr unsigned long kRGZTKindPRJGRP = 3388;  // "RG &ZT Kind: PRJ or GRP"
inline constexpr unsigned long kRGZZHostChangeManagementItem = 3389;  // "RG &ZZ Host of the change-management item"
inline constexpr unsigned long kGZYKeyedPartListGroup = 3390;  // "G &ZY Keyed part list of the group"
inline constexpr unsigned long kPZAAttributePart = 3391;  // "P &ZA Attribute of the part"
inline constexpr unsigned long kInsert = 3010;  // "Insert"
inline constexpr unsigned long kInsertVariable = 3324;  // "Insert Variable"
inline constexpr unsigned long kVariables = 3325;  // "Variables:"
inline constexpr unsigned long kVariablesProjectActions = 3326;  // "Variables of project actions:"
inline constexpr unsigned long kVariablesLocalFileActions = 3327;  // "Variables of local file actions:"
inline constexpr unsigned long kVariablesHostMemberActions = 3328;  // "Variables of host member actions:"
inline constexpr unsigned long kVariablesHostObjectActions = 3329;  // "Variables of host object actions:"
inline constexpr unsigned long kVariablesChangeManagementProjectActions = 3330;  // "Variables of change-management pro"
inline constexpr unsigned long kVariablesChangeManagementGroupActions = 3331;  // "Variables of change-management group"
inline constexpr unsigned long kVariablesChangeManagementPartActions = 3332;  // "Variables of change-management part a"
inline constexpr unsigned long kAdd = 1294;  // "Add"
inline constexpr unsigned long kTypes = 1295;  // "Types:"
inline constexpr unsigned long kActionsEditorChange = 1296;  // "Change"
inline constexpr unsigned long kListName = 3401;  // "List name:"
inline constexpr unsigned long kActionsCouldNotAllExportedSee = 1170;  // "The actions could not all be exported to &1;"
inline constexpr unsigned long kActionsWereExported = 1172;  // "The actions were exported to &1."
inline constexpr unsigned long kFolderDoesNotExist = 1173;  // "The folder &1 does not exist."
inline constexpr unsigned long kExporting = 1500;  // "Exporting &1..."
inline constexpr unsigned long kRecordsHoldCharactersActionsNeedSource = 1501;  // "The records of &1 hold &2 character"
inline constexpr unsigned long kActionsCouldNotImportedSeeWpjimport = 1510;  // "The actions could not be imported from"
inline constexpr unsigned long kImportActionsFrom = 1518;  // "Import Actions From"
inline constexpr unsigned long kExportActionsTo = 1519;  // "Export Actions To"
inline constexpr unsigned long kOfferedFrom = 1502;  // "Offered from:"
inline constexpr unsigned long kImportActions = 1504;  // "Import Actions"
inline constexpr unsigned long kYourFile = 1505;  // "Your file: &1"
inline constexpr unsigned long kOfferedItems = 1506;  // "Offered items"
inline constexpr unsigned long kYes = 1508;  // "Yes"
inline constexpr unsigned long kNo = 1509;  // "No"
inline constexpr unsigned long kNothingNewFile = 1513;  // "Nothing new in this file"
inline constexpr unsigned long kNothingWasImported = 1514;  // "Nothing was imported."
inline constexpr unsigned long kItemsWereImported = 1515;  // "&1 items were imported."
inline constexpr unsigned long kReadingActionsImport = 1516;  // "Reading the actions to import..."
inline constexpr unsigned long kImportWindowTypeLists = 1517;  // "Type lists"
inline constexpr unsigned long kImport = 1520;  // "Import"
inline constexpr unsigned long kTake = 3334;  // "Take"
inline constexpr unsigned long kRename = 3335;  // "Rename"
inline constexpr unsigned long kLeave = 3336;  // "Leave"
inline constexpr unsigned long kImportWindowTake = 1451;  // "~Take"
inline constexpr unsigned long kImportWindowLeave = 1452;  // "~Leave"
inline constexpr unsigned long kCommandPromptedHost = 1157;  // "The command is prompted on the host..."
inline constexpr unsigned long kPromptingCommandHost = 1107;  // "Prompting the command on the host"
inline constexpr unsigned long kCreateProjectAction = 1271;  // "Create Project Action"
inline constexpr unsigned long kChangeProjectAction = 1272;  // "Change Project Action"
inline constexpr unsigned long kCreateLocalFileAction = 1273;  // "Create Local File Action"
inline constexpr unsigned long kChangeLocalFileAction = 1274;  // "Change Local File Action"
inline constexpr unsigned long kCreateHostMemberAction = 1275;  // "Create Host Member Action"
inline constexpr unsigned long kChangeHostMemberAction = 1276;  // "Change Host Member Action"
inline constexpr unsigned long kCreateHostObjectAction = 1277;  // "Create Host Object Action"
inline constexpr unsigned long kChangeHostObjectAction = 1278;  // "Change Host Object Action"
inline constexpr unsigned long kCreateCMProjectAction = 1279;  // "Create CM Project Action"
inline constexpr unsigned long kChangeCMProjectAction = 1280;  // "Change CM Project Action"
inline constexpr unsigned long kCreateCMGroupAction = 1281;  // "Create CM Group Action"
inline constexpr unsigned long kChangeCMGroupAction = 1282;  // "Change CM Group Action"
inline constexpr unsigned long kCreateCMPartAction = 1283;  // "Create CM Part Action"
inline constexpr unsigned long kChangeCMPartAction = 1284;  // "Change CM Part Action"
inline constexpr unsigned long kHostPromptActionsTypeLists = 1285;  // "Type lists:"
inline constexpr unsigned long kTypesAction = 1286;  // "Types of this action:"
inline constexpr unsigned long kHostPromptActionsAdd = 1287;  // "Add >>"
inline constexpr unsigned long kEditLists = 1288;  // "Edit lists..."
inline constexpr unsigned long kRemove = 1290;  // "<< Remove"
inline constexpr unsigned long kPrompt = 1218;  // "Prompt..."
inline constexpr unsigned long kHostPromptActionsVariables = 3009;  // "Variables..."
inline constexpr unsigned long kName = 3304;  // "Name:"
inline constexpr unsigned long kComment = 3306;  // "Comment:"
inline constexpr unsigned long kHostPromptActionsImport = 3007;  // "Import..."
inline constexpr unsigned long kExport = 3008;  // "Export..."
inline constexpr unsigned long kHostPromptActionsPrompt = 3311;  // "Prompt"
inline constexpr unsigned long kRefresh = 3312;  // "Refresh"
inline constexpr unsigned long kRemote = 3313;  // "Remote"
inline constexpr unsigned long kCollect = 3314;  // "Collect"
inline constexpr unsigned long kNew = 3315;  // "New..."
inline constexpr unsigned long kHostPromptActionsChange = 3316;  // "Change..."
inline constexpr unsigned long kDelete = 3317;  // "Delete"
inline constexpr unsigned long kTreeNewPartsProject = 1189;  // "Project"
inline constexpr unsigned long kNewParts = 1550;  // "New parts"
inline constexpr unsigned long kHostParts = 1551;  // "Host parts"
inline constexpr unsigned long kChangeManagedParts = 1552;  // "Change-managed parts"
inline constexpr unsigned long kTreeNewPartsLocalFiles = 1553;  // "Local files"
inline constexpr unsigned long kLibraries = 1554;  // "Libraries"
inline constexpr unsigned long kObjects = 1555;  // "Objects"
inline constexpr unsigned long kMembers = 1556;  // "Members"
inline constexpr unsigned long kFields = 1557;  // "Fields"
inline constexpr unsigned long kPLXProjects = 1558;  // "PLX projects"
inline constexpr unsigned long kPLXGroups = 1559;  // "PLX groups"
inline constexpr unsigned long kPLXParts = 1560;  // "PLX parts"
inline constexpr unsigned long kColumnsDetailsViewName = 1590;  // "Name"
inline constexpr unsigned long kType = 1591;  // "Type"
inline constexpr unsigned long kDescription = 1592;  // "Description"
inline constexpr unsigned long kChanged = 1593;  // "Changed"
inline constexpr unsigned long kCommandMonitor = 1594;  // "Command monitor"
inline constexpr unsigned long kOK = 1211;  // "OK"
inline constexpr unsigned long kCancel = 1212;  // "Cancel"
inline constexpr unsigned long kHelp = 1213;  // "Help"
inline constexpr unsigned long kBrowse = 1217;  // "Browse..."
inline constexpr unsigned long kList = 3003;  // "List..."
inline constexpr unsigned long kItemsListedWillRemovedProject = 1142;  // "The items listed will be removed from the pr"
inline constexpr unsigned long kActionsConfirmationListName = 1174;  // "Name"
inline constexpr unsigned long kActionsConfirmationListType = 1175;  // "Type"
inline constexpr unsigned long kLocation = 1179;  // "Location"
inline constexpr unsigned long kCommandsToRun = 1190;  // "Commands to run"
inline constexpr unsigned long kItemsToRemove = 1193;  // "Items to remove"
inline constexpr unsigned long kRemoveFromList = 1366;  // "Remove from list"
inline constexpr unsigned long kRemoveItemsProject = 3219;  // "Remove Items from Project"
inline constexpr unsigned long kRunAction = 3220;  // "Run Action"
inline constexpr unsigned long kActionDetails = 3308;  // "Details"
inline constexpr unsigned long kCommand = 3309;  // "Command:"
inline constexpr unsigned long kGeneral = 3601;  // "General"
inline constexpr unsigned long kHostOrigin = 3602;  // "Host origin"
inline constexpr unsigned long kChangeManagement = 3603;  // "Change management"
inline constexpr unsigned long kFieldDetails = 3604;  // "Field details"
inline constexpr unsigned long kAttribute = 1176;  // "Attribute"
inline constexpr unsigned long kPropertiesDialogDescription = 1177;  // "Description"
inline constexpr unsigned long kAccessKey = 1183;  // "Access key"
inline constexpr unsigned long kLastChanged = 1184;  // "Last changed"
inline constexpr unsigned long kInformation = 1185;  // "Information"
inline constexpr unsigned long kLength = 1178;  // "Length"
inline constexpr unsigned long kKeywordText = 1180;  // "Keyword / text"
inline constexpr unsigned long kHostType = 1186;  // "Host type"
inline constexpr unsigned long kGroup = 1187;  // "Group"
inline constexpr unsigned long kCreated = 1188;  // "Created"
inline constexpr unsigned long kLevel = 1507;  // "Level"
inline constexpr unsigned long kColumnsList = 1521;  // "Columns of the List"
inline constexpr unsigned long kShow = 1522;  // "<< Show"
inline constexpr unsigned long kHide = 1523;  // "Hide >>"
inline constexpr unsigned long kDefaults = 1524;  // "Defaults"
inline constexpr unsigned long kApply = 1219;  // "Apply"
inline constexpr unsigned long kMoveUp = 1291;  // "Move up"
inline constexpr unsigned long kMoveDown = 1292;  // "Move down"
inline constexpr unsigned long kShownColumns = 1527;  // "Shown columns:"
inline constexpr unsigned long kHiddenColumns = 1528;  // "Hidden columns:"
inline constexpr unsigned long kNameColumnAlwaysShownFirst = 1533;  // "The name column is always shown first."
inline constexpr unsigned long kSize = 3622;  // "Size"
inline constexpr unsigned long kKeepHostsSequenceNumbers = 3630;  // "Keep the host's sequence numbers"
inline constexpr unsigned long kCopiedFrom = 3631;  // "Copied from"
inline constexpr unsigned long kCopiedOn = 3633;  // "Copied on"
inline constexpr unsigned long kRecordLength = 3635;  // "Record length"
inline constexpr unsigned long kParentGroup = 3641;  // "Parent group"
inline constexpr unsigned long kPromotionCode = 3649;  // "Promotion code"
inline constexpr unsigned long kPartList = 3654;  // "Part list"
inline constexpr unsigned long kAlternativeName = 3660;  // "Alternative name"
inline constexpr unsigned long kDialogsTitleLength = 3662;  // "Length"
inline constexpr unsigned long kColumnHeadings = 3664;  // "Column headings"
inline constexpr unsigned long kEditing = 3668;  // "Editing"
inline constexpr unsigned long kValidityChecking = 3670;  // "Validity checking"
inline constexpr unsigned long kDirectoryDoesNotExistCreate = 1561;  // "The directory %1 does not exist. Create it?"
inline constexpr unsigned long kProjectOptionsDialogGeneral = 3501;  // "General"
inline constexpr unsigned long kBatchAndServer = 3502;  // "Batch and server"
inline constexpr unsigned long kBuild = 3503;  // "Build"
inline constexpr unsigned long kKeepCacheHostLists = 3508;  // "Keep a cache of host lists"
inline constexpr unsigned long kShowHistory = 3509;  // "Show in the history"
inline constexpr unsigned long kCurrentActions = 3510;  // "Current actions"
inline constexpr unsigned long kCumulativeActions = 3511;  // "Cumulative actions"
inline constexpr unsigned long kAllActions = 3512;  // "All actions"
inline constexpr unsigned long kBatchWork = 3513;  // "Batch work"
inline constexpr unsigned long kReplaceExistingObjects = 3514;  // "Replace existing objects"
inline constexpr unsigned long kCompileInBatch = 3515;  // "Compile in batch"
inline constexpr unsigned long kRunInBatch = 3516;  // "Run in batch"
inline constexpr unsigned long kLocalDirectory = 3518;  // "Local directory"
inline constexpr unsigned long kDirectoryLocalCopies = 3519;  // "Directory for local copies:"
inline constexpr unsigned long kJobDescriptionBatchWork = 3521;  // "Job description for batch work"
inline constexpr unsigned long kProjectOptionsDialogName = 3522;  // "Name:"
inline constexpr unsigned long kLibrary = 3524;  // "Library:"
inline constexpr unsigned long kHostServer = 3526;  // "Host server"
inline constexpr unsigned long kServer = 3527;  // "Server:"
inline constexpr unsigned long kBuildScope = 3529;  // "Build scope"
inline constexpr unsigned long kNormal = 3530;  // "Normal"
inline constexpr unsigned long kLimited = 3531;  // "Limited"
inline constexpr unsigned long kExtended = 3532;  // "Extended"
inline constexpr unsigned long kDirect = 3533;  // "Direct"
inline constexpr unsigned long kSearchPath = 3535;  // "Search path:"
inline constexpr unsigned long kProjectOrganizer = 1101;  // "Project Organizer"
inline constexpr unsigned long kNoProject = 1103;  // "(no project)"
inline constexpr unsigned long kProjectWasSaved = 1130;  // "The project was saved as &1."
inline constexpr unsigned long kProjectWasReadAgain = 1131;  // "The project &1 was read again."
inline constexpr unsigned long kProjectWasClosed = 1132;  // "The project &1 was closed."
inline constexpr unsigned long kProjectWasDeleted = 1133;  // "The project &1 was deleted."
inline constexpr unsigned long kProjectWasCreated = 1135;  // "The project &1 was created."
inline constexpr unsigned long kProjectFileCouldNotWritten = 1136;  // "The project file &1 could not be written: &2"
inline constexpr unsigned long kListedAlready = 1138;  // "&1 is listed already."
inline constexpr unsigned long kItemsAreSelected = 1139;  // "&1 items of &2 are selected."
inline constexpr unsigned long kNotListed = 1141;  // "&1 is not listed."
inline constexpr unsigned long kProjectWindowsTitleItemsAreSelected = 1146;  // "&1 items are selected."
inline constexpr unsigned long kItemsWereDeleted = 1147;  // "&1 items were deleted."
inline constexpr unsigned long kFilesWereMoved = 1148;  // "&1 files were moved."
inline constexpr unsigned long kFilesWereCopied = 1149;  // "&1 files were copied."
inline constexpr unsigned long kFilesWereRenamed = 1150;  // "&1 files were renamed."
inline constexpr unsigned long kProjectWasCopied = 1162;  // "The project was copied to &1."
inline constexpr unsigned long kProjectCouldNotCopied = 1163;  // "The project could not be copied to &1 (&2)."
inline constexpr unsigned long kProjectCopyWasRead = 1164;  // "The project copy &1 was read in."
inline constexpr unsigned long kProjectCopyCouldNotRead = 1165;  // "The project copy &1 could not be read in (&2)."
inline constexpr unsigned long kReadProjectCopy = 1207;  // "Read a Project Copy"
inline constexpr unsigned long kKeepProjectCopy = 1208;  // "Keep a Project Copy"
inline constexpr unsigned long kProjectCopy = 1209;  // "Project copy"
inline constexpr unsigned long kTheseOptionsAreNotKnownWere = 1152;  // "These options are not known and were left out:"
inline constexpr unsigned long kNoActionAppliesSelectedItem = 1156;  // "No action applies to every selected item."
inline constexpr unsigned long kActionGivesNoCommandRun = 1153;  // "The action &1 gives no command to run."
inline constexpr unsigned long kEnded = 1166;  // "&1 ended."
inline constexpr unsigned long kFailedCommandMonitorShowsWhy = 1167;  // "&1 failed; the command monitor shows why."
inline constexpr unsigned long kFilterProjectAlready = 1158;  // "The filter &1 is in the project already."
inline constexpr unsigned long kNotFilterCanListed = 1161;  // "&1 is not a filter that can be listed."
inline constexpr unsigned long kProjectOrganizerHelp = 1104;  // "Project Organizer Help"
inline constexpr unsigned long kItemsWereTakenOutList = 1140;  // "The items of &1 were taken out of the list."
inline constexpr unsigned long kListing = 1155;  // "Listing..."
inline constexpr unsigned long kDetailsTitle = 1192;  // "Items of &1"
inline constexpr unsigned long kToolBarNew = 1082;  // "New"
inline constexpr unsigned long kOpen = 1083;  // "Open"
inline constexpr unsigned long kCopy = 1084;  // "Copy"
inline constexpr unsigned long kFind = 1085;  // "Find"
inline constexpr unsigned long kNext = 1086;  // "Next"
inline constexpr unsigned long kCollapse = 1087;  // "Collapse"
inline constexpr unsigned long kExpand = 1088;  // "Expand"
inline constexpr unsigned long kFont = 1089;  // "Font"
inline constexpr unsigned long kHost = 1090;  // "Host"
inline constexpr unsigned long kSearch = 1092;  // "Search"
inline constexpr unsigned long kToolBarHelp = 1093;  // "Help"
inline constexpr unsigned long kContents = 1094;  // "Contents"
inline constexpr unsigned long kCopySelectedRows = 1196;  // "Copy the selected rows"
inline constexpr unsigned long kFindList = 1197;  // "Find in the list"
inline constexpr unsigned long kFindNextOne = 1198;  // "Find the next one"
inline constexpr unsigned long kCollapseFilter = 1199;  // "Collapse the filter"
inline constexpr unsigned long kExpandFilter = 1200;  // "Expand the filter"
inline constexpr unsigned long kFontLists = 1201;  // "Font of the lists"
inline constexpr unsigned long kHostCommandWindowNotAvailable = 1202;  // "Host command window (not available)"
inline constexpr unsigned long kStopRunningActions = 1203;  // "Stop the running actions"
inline constexpr unsigned long kSearchHelp = 1204;  // "Search the help"
inline constexpr unsigned long kUsingOrganizer = 1205;  // "Using the organizer"
inline constexpr unsigned long kHelpContents = 1206;  // "Help contents"
inline constexpr unsigned long kToolBarCommand = 1581;  // "Command:"
inline constexpr unsigned long kRun = 1582;  // "Run"
inline constexpr unsigned long kRecall = 1583;  // "Recall"
inline constexpr unsigned long kRequestCancelled = 1151;  // "The request was cancelled."
inline constexpr unsigned long kGroupGenericUseGroupNameGroup = 1160;  // "The group in &1 is generic; use a group name"
inline constexpr unsigned long kAddLibraryProject = 1221;  // "Add Library to Project"
inline constexpr unsigned long kChangeLibraryFilter = 1222;  // "Change Library Filter"
inline constexpr unsigned long kAddDialogsLibrary = 1223;  // "Library:"
inline constexpr unsigned long kAddObjectsProject = 1224;  // "Add Objects to Project"
inline constexpr unsigned long kChangeObjectFilter = 1225;  // "Change Object Filter"
inline constexpr unsigned long kLibrary2 = 1226;  // "Library:"
inline constexpr unsigned long kObject = 1227;  // "Object:"
inline constexpr unsigned long kObjectType = 1228;  // "Object type:"
inline constexpr unsigned long kObjectAttribute = 1229;  // "Object attribute:"
inline constexpr unsigned long kAddMembersProject = 1231;  // "Add Members to Project"
inline constexpr unsigned long kChangeMemberFilter = 1232;  // "Change Member Filter"
inline constexpr unsigned long kFile = 1233;  // "File:"
inline constexpr unsigned long kLibrary3 = 1234;  // "Library:"
inline constexpr unsigned long kMember = 1235;  // "Member:"
inline constexpr unsigned long kMemberType = 1236;  // "Member type:"
inline constexpr unsigned long kAddFieldsProject = 1237;  // "Add Fields to Project"
inline constexpr unsigned long kChangeFieldFilter = 1238;  // "Change Field Filter"
inline constexpr unsigned long kRecordFormat = 1239;  // "Record format:"
inline constexpr unsigned long kField = 1240;  // "Field:"
inline constexpr unsigned long kAddChangeManagementProject = 1241;  // "Add Change-Management Project"
inline constexpr unsigned long kChangeChangeManagementProjectFilter = 1242;  // "Change Change-Management Project Filte"
inline constexpr unsigned long kAddChangeManagementGroup = 1244;  // "Add Change-Management Group"
inline constexpr unsigned long kChangeChangeManagementGroupFilter = 1245;  // "Change Change-Management Group Filter"
inline constexpr unsigned long kAddChangeManagementParts = 1248;  // "Add Change-Management Parts"
inline constexpr unsigned long kChangeChangeManagementPartsFilter = 1249;  // "Change Change-Management Parts Filter"
inline constexpr unsigned long kOptions = 1250;  // "Options"
inline constexpr unsigned long kSourcePartsOnly = 1251;  // "Source parts only"
inline constexpr unsigned long kScanGroupsPath = 1252;  // "Scan the group's path"
inline constexpr unsigned long kAddPartList = 1253;  // "Add Part List"
inline constexpr unsigned long kChangePartListFilter = 1254;  // "Change Part List Filter"
inline constexpr unsigned long kAddLocalFilesProject = 1255;  // "Add Local Files to Project"
inline constexpr unsigned long kChangeLocalFileFilter = 1256;  // "Change Local File Filter"
inline constexpr unsigned long kFiles = 1257;  // "Files:"
inline constexpr unsigned long kAddQuickFilter = 1258;  // "Add Quick Filter"
inline constexpr unsigned long kChangeQuickFilter = 1259;  // "Change Quick Filter"
inline constexpr unsigned long kFilter = 1260;  // "Filter:"
inline constexpr unsigned long kAddDialogsList = 3004;  // "List..."
inline constexpr unsigned long kChooseHost = 3013;  // "Choose from the Host"
inline constexpr unsigned long kPartListNote = 3019;  // "Only the parts that a part list names:"
inline constexpr unsigned long kAddDialogsProject = 3161;  // "Project:"
inline constexpr unsigned long kAddDialogsGroup = 3166;  // "Group:"
inline constexpr unsigned long kAddDialogsType = 3171;  // "Type:"
inline constexpr unsigned long kPart = 3173;  // "Part:"
inline constexpr unsigned long kAddDialogsPartList = 3177;  // "Part list:"
inline constexpr unsigned long kDirectory = 3191;  // "Directory:"
inline constexpr unsigned long kFileName = 3141;  // "File name:"
inline constexpr unsigned long kLocalFileDescription = 3195;  // "Description:"
inline constexpr unsigned long kCopyFile = 3216;  // "Copy File"
inline constexpr unsigned long kMoveFile = 3217;  // "Move File"
inline constexpr unsigned long kRenameFile = 3218;  // "Rename File"
inline constexpr unsigned long kNewProject = 1194;  // "New Project"
inline constexpr unsigned long kOpenProject = 1195;  // "Open Project"
inline constexpr unsigned long kLocalFileNewProject = 1262;  // "New Project"
inline constexpr unsigned long kSaveProjectAs = 3231;  // "Save Project As"
inline constexpr unsigned long kProjectName = 1293;  // "Project name:"
inline constexpr unsigned long kNameNEWReservedChooseAnotherProject = 1545;  // "The name NEW is reserved; choose anoth"
inline constexpr unsigned long kTypeProjectNameWithoutDirectory = 1546;  // "Type a project name without a directory."
inline constexpr unsigned long kLocalFileFind = 1210;  // "Find"
inline constexpr unsigned long kFindWhat = 1216;  // "Find what:"
}  // namespace plmtext

// The icons: of the frames, and of the tree items and rows by kind.
namespace plmicon {
inline constexpr unsigned long kProject = 1;           // ICON "icons/project.xpm"
inline constexpr unsigned long kProjectLocalAdd = 19;  // ICON "icons/project.xpm"
inline constexpr unsigned long kProjectQuickAdd = 20;  // ICON "icons/project.xpm"
inline constexpr unsigned long kUnknown = 10;          // ICON "icons/item-unknown.xpm"
inline constexpr unsigned long kLibrary = 11;          // ICON "icons/item-library.xpm"
inline constexpr unsigned long kObject = 12;           // ICON "icons/item-object.xpm"
inline constexpr unsigned long kMember = 13;           // ICON "icons/item-member.xpm"
inline constexpr unsigned long kField = 14;            // ICON "icons/item-field.xpm"
inline constexpr unsigned long kPlxProject = 15;       // ICON "icons/item-plxproject.xpm"
inline constexpr unsigned long kFolder = 16;           // ICON "icons/item-folder.xpm"
inline constexpr unsigned long kPlxPart = 17;          // ICON "icons/item-plxpart.xpm"
inline constexpr unsigned long kPlxPartList = 18;      // ICON "icons/item-plxpartlist.xpm"
inline constexpr unsigned long kNewEntry = 21;         // ICON "icons/item-newentry.xpm"
inline constexpr unsigned long kNewParts = 25;         // ICON "icons/item-newparts.xpm"
inline constexpr unsigned long kNewHostParts = 26;     // ICON "icons/item-newhostparts.xpm"
inline constexpr unsigned long kNewPlxParts = 27;      // ICON "icons/item-newplxparts.xpm"
inline constexpr unsigned long kPartMine = 2;          // ICON "icons/item-partmine.xpm"
inline constexpr unsigned long kPartOther = 3;         // ICON "icons/item-partother.xpm"
inline constexpr unsigned long kEntryRun = 24;         // ICON "icons/entry-run.xpm"
inline constexpr unsigned long kEntryRecall = 23;      // ICON "icons/entry-recall.xpm"
}  // namespace plmicon

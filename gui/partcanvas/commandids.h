// The command ids of the design editor: fixed numbers shared with the menus
// of the designer's resource module and with the designer's main window.
#pragma once

namespace editcmd {
inline constexpr unsigned long kFrameResized = 1228;
inline constexpr unsigned long kSettings = 15402;
inline constexpr unsigned long kUndo = 15510;
inline constexpr unsigned long kRedo = 15511;
inline constexpr unsigned long kCut = 15512;
inline constexpr unsigned long kCopy = 15513;
inline constexpr unsigned long kCreateAnother = 15514;
inline constexpr unsigned long kDuplicate = 15515;
inline constexpr unsigned long kPaste = 15516;
inline constexpr unsigned long kClear = 15517;
inline constexpr unsigned long kSelectAll = 15518;
inline constexpr unsigned long kSelectDesignGlass = 15519;
inline constexpr unsigned long kAddDefaultChild = 15520;
inline constexpr unsigned long kRepeat = 15521;
inline constexpr unsigned long kDesignWindow = 16501;  // posted to the main window
// Align, with the cursored glass as anchor.
inline constexpr unsigned long kAlignBottom = 16503;  // minimum y
inline constexpr unsigned long kAlignMiddle = 16504;  // centres vertically
inline constexpr unsigned long kAlignTop = 16505;     // maximum y
inline constexpr unsigned long kAlignLeft = 16506;    // minimum x
inline constexpr unsigned long kAlignCenter = 16507;  // centres horizontally
inline constexpr unsigned long kAlignRight = 16508;   // maximum x
// Space, with the cursored glass as anchor.
inline constexpr unsigned long kDistributeH = 16510;
inline constexpr unsigned long kSpaceLikeAnchorH = 16511;
inline constexpr unsigned long kAbutH = 16512;
inline constexpr unsigned long kDistributeV = 16513;
inline constexpr unsigned long kSpaceLikeAnchorV = 16514;
inline constexpr unsigned long kAbutV = 16515;
// Size like the anchor.
inline constexpr unsigned long kSameWidth = 16517;
inline constexpr unsigned long kSameHeight = 16518;
inline constexpr unsigned long kSameSize = 16519;
inline constexpr unsigned long kDistributeInParentH = 16536;
inline constexpr unsigned long kDistributeInParentV = 16537;
inline constexpr unsigned long kMove = 16603;
inline constexpr unsigned long kSize = 16604;
inline constexpr unsigned long kMarking = 16605;
inline constexpr unsigned long kSnapToGrid = 16606;
// Carried out by the designer's main window: posted to it unchanged.
inline constexpr unsigned long kSaveAsPartFile = 16607;
inline constexpr unsigned long kHelpText = 16608;
inline constexpr unsigned long kTabOrder = 16609;
inline constexpr unsigned long kShowMainWindow = 16611;
// Tells the main window through its message 1227.
inline constexpr unsigned long kTellMainWindow = 16612;
// Close of the designed window: the system menu's and the part menu's.
inline constexpr unsigned long kCloseWindow = 16613;
inline constexpr unsigned long kRestore = 16614;
inline constexpr unsigned long kMaximize = 16615;
inline constexpr unsigned long kClose = 16616;
// Commands sent on to the main window unchanged.
inline constexpr unsigned long kSentToMainFirst = 14351;
inline constexpr unsigned long kSentToMainLast = 14410;
// The entries of the part menu's list of the project's main windows: the
// n-th window of the document is command kMainWindowListFirst + n.
inline constexpr unsigned long kMainWindowListFirst = 16720;
inline constexpr unsigned long kMainWindowListLast = 16799;

// The editor's own posted messages.
inline constexpr unsigned long kMsgShowMessage = 1044;
inline constexpr unsigned long kMsgShowMessage2 = 1045;
inline constexpr unsigned long kMsgDropAccepted = 1047;
inline constexpr unsigned long kMsgCancelTextEditing = 1048;
inline constexpr unsigned long kMsgCommitEditedText = 1049;
}  // namespace editcmd

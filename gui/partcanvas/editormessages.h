// The editor's deferred messages and its notices to the designer's main
// window. A message asked for with a post target is shown only after the
// current event (a drag over a glass, a key in the text editor) has been
// handled: the target's editor gets message 1045 (1044 for a notice) with
// the message number and the owner window, and shows it then.
#pragma once

#include <string>

#include "platform/win/exports.h"

class IDesedit;
class PWindow;
class QWidget;

// Message `number` of the resource module in a box owned by `owner`; none
// without an owner. With `postTarget` it is posted to that editor instead.
// A detail (a failure's text) follows the message in brackets.
PLAT_EXPORT void showEditorMessage(IDesedit& editor, unsigned long number, QWidget* owner, IDesedit* postTarget,
                                   const std::string& detail = {});
// The same as a notice (message 1044), shown even without an owner.
PLAT_EXPORT void showEditorNotice(IDesedit& editor, unsigned long number, QWidget* owner, IDesedit* postTarget);

// The message that tells the main window of a changed part hierarchy.
inline constexpr unsigned long kMsgHierarchyChanged = 1224;

// The hierarchy notices (message 1224): a part added (kind 0) or chosen
// (kind 3) in the editor's window, a part gone from a window (kind 1; a
// window id of 0 is the editor's own).
PLAT_EXPORT void notifyPartAdded(IDesedit& editor, PWindow* part);
PLAT_EXPORT void notifyPartChosen(IDesedit& editor, PWindow* part);
// The part's name or text changed (its settings took them): the parts list shows them.
PLAT_EXPORT void notifyPartChanged(IDesedit& editor, PWindow* part);
PLAT_EXPORT void notifyPartRemoved(IDesedit& editor, unsigned long windowId, unsigned long partId);

// The messages the editor sends to the designer's main window beside the
// hierarchy notices: 1227 (from the command that tells the main window) and
// 1325 with a part (a design window copied or made: the main window opens an
// editor for it). The main window's receiver takes them; none, nothing.
inline constexpr unsigned long kMsgTellMainWindow = 1227;
inline constexpr unsigned long kMsgOpenDesignWindow = 1325;
using MainWindowReceiver = void (*)(IDesedit& editor, unsigned long message, PWindow* part);
PLAT_EXPORT void setMainWindowReceiver(MainWindowReceiver receiver);
// The commands an editor hands on to the main window go there.
using MainWindowCommandReceiver = void (*)(IDesedit& editor, unsigned long command);
PLAT_EXPORT void setMainWindowCommandReceiver(MainWindowCommandReceiver receiver);
// 1327: a project browser's item dropped on a part: the main window merges
// the windows it names (`windows`) from the other project's design file
// (`design`) into that part. The receiver answers false when it takes no
// request now; without one, nothing is merged.
inline constexpr unsigned long kMsgMergeDroppedItem = 1327;
using MergeRequestReceiver = bool (*)(IDesedit& editor, PWindow* target, const std::string& design,
                                      const std::string& windows);
PLAT_EXPORT void setMergeRequestReceiver(MergeRequestReceiver receiver);
PLAT_EXPORT bool notifyMainWindow1327(IDesedit& editor, PWindow* target, const std::string& design,
                                      const std::string& windows);
PLAT_EXPORT void notifyMainWindow1227(IDesedit& editor);
PLAT_EXPORT void notifyMainWindow1325(IDesedit& editor, PWindow* part);

// The private events the editor library sends the designer's main window
// and reads the answer of: 1314 shows a message (its number and a
// severity; the designer goes on), 1318 answers non-zero while the
// project is a temporary one.
inline constexpr unsigned long kMsgShowMainWindowMessage = 1314;
inline constexpr unsigned long kMsgIsTemporaryProject = 1318;
// 1124 (text id, 0) shows the text in the main window's information area.
inline constexpr unsigned long kMsgInfoText = 1124;
using MainWindowEventSender = unsigned long (*)(unsigned long event, unsigned long param1, unsigned long param2);
PLAT_EXPORT void setMainWindowEventSender(MainWindowEventSender sender);
// Sends the event; false (nothing sent, `answer` untouched) without a main window.
PLAT_EXPORT bool sendMainWindowEvent(unsigned long event, unsigned long param1, unsigned long param2,
                                     unsigned long* answer = nullptr);

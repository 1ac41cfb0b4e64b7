// What the display-file designer's frame offers the libraries that run in
// its process: its frame window (or the desktop while no frame is
// registered), its message area and help window, the select and file-load
// notifiers, the undo stack, the wait pointer, its settings and the state of
// the open design.
#pragma once

#include <cstdint>

#include "forms/formshell/designercontext.h"
#include "forms/formworkspace/nodes.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/notifier.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/formshell/undostack.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;
class IHTMLHelpWindow;

// The frame's information area: the list of the last messages (newest
// first, at most 10), the insert-mode field and the row/column field.
class PLAT_TEST_EXPORT LumoStatusArea : public IMultiCellCanvas {
public:
  static constexpr unsigned long areaId = 12, messageId = 13, insertId = 14, rowColumnId = 15,
                                 spareId = 16;
  // The help panel of the area (F1 on it, or help on a click of it).
  static constexpr unsigned long helpPanel = 28031;
  static constexpr unsigned long maxMessages = 10;
  explicit LumoStatusArea(IWindow* frame);
  ~LumoStatusArea() override;
  IComboBox& messages() { return messages_; }
  IStaticText& insertMode() { return insertMode_; }
  IStaticText& rowColumn() { return rowColumn_; }
  // Set once the designer's default font was given to the area.
  bool fontSet = false;

private:
  IComboBox messages_;
  IStaticText insertMode_;
  IStaticText rowColumn_;
  IStaticText spare_;
};

// The message record the designer hands to the designer globals library
// (formglobals) for its numbered messages.
struct _msgscom_ {
  std::uint32_t reserved0;
  std::uint32_t window;          // handle of the frame (or the desktop) at set-up
  const char* library;           // "formmessages"
  std::uint32_t reserved12;
  std::uint32_t messageBase;     // 24000
  std::uint32_t value20;         // 9
  std::uint32_t value24;         // 32 and 32 as two 16-bit values
  const char* product;           // "Lumo"
  const char* component;         // "Lumo"
  char** inserts;                // four buffers of 120 bytes
  std::uint16_t value40;
  const char* program;           // "MERROWLUMO.EXE"
  std::uint32_t reserved48;
  const char* errorLog;          // temporary directory + "ZOLERROR.LOG"
  std::uint32_t value56, reserved60, reserved64, value68, value72;
};

class PLAT_EXPORT CommonView {
public:
  // The registered designer frame; the desktop window while none is.
  static IWindow* frame();
  static IWindow* setFrame(IWindow* frame);
  static IWindowHandle handle();
  // 1 when the workstation's code page is a double-byte page.
  static int isDBCSDevice();
  // The designer's default font: the designer globals library's when it
  // names one, else the system's dialog font.
  static IFont defaultFont();
  // The designer's fixed-pitch font (the globals library's, else the dialog font).
  static IFont defaultFixedFont();

  // The frame's information area (null: none); its message list is emptied.
  static void setFrameMessagePtr(LumoStatusArea* area);
  static LumoStatusArea* frameMessagePtr();
  // Puts the text first in the area's message list (once, when the newest
  // message says the same); 1 when shown, 0 without an area.
  static int displayFrameMessage(IString& text);
  static int displayFrameMessage(const IString& text);
  // The text shown last (also remembered without an area).
  static IString frameMessage();
  // "prefix:row,column" (no prefix for 0) in the row/column field.
  static int displayRowColumn(unsigned int row, unsigned int column, unsigned int prefix);
  // "^" in the insert-mode field when on, else a blank.
  static int displayInsertMode(int on);
  static int clearInsertRowColumn();

  // The designer's one undo stack.
  static UndoStack undoStack;
  // Records an undo object on the undo stack (which owns it from then on).
  static void makeUndoable(UndoObject* object);
  // Switches the frame's undo tool-bar button; the frame registers the
  // handler that does it. The last state asked for stays readable.
  static void enableUndoButton(int enable);
  static int undoButtonEnabled();
  static void setUndoButtonHandler(void (*handler)(int enable));

  // Focus and selection changes.
  static QueuedNotifier selectNotifier;
  // GotFocus goes out only when the focused record changed (data: the
  // viewer, whose record the resolver gives); other ids always.
  static void selectNotify(const char* const& id, void* data);
  // How a GotFocus's viewer gives its node record; set by the views.
  static void setFocusRecordResolver(void* (*resolver)(void* viewer));
  static void observeSelectNotificationsWith(IObserver& observer);
  static void stopObservingSelectNotificationsWith(IObserver& observer);

  // The wait pointer, nested: on while any setPointerToWait(1) is not yet
  // matched by a resetPointer().
  static int setPointerToWait(int on);
  static int resetPointer();
  static int isPointerWait();

  // "Lumo" and four digits for the designer's messages 24001 to 24938, else
  // "RC " and the number.
  static IString MessageIdTextFromId(unsigned long id);
  // The exception's first `most` text lines run together.
  static std::string exceptionLines(const IException& e, unsigned long most = ~0ul);
  // Throws IOutOfMemory with message 24021.
  [[noreturn]] static void throwOutOfMemory();
};


// Static state of the open design.
class PLAT_EXPORT DDSModel {
public:
  static FileLoadNotifier loadNotifier;
  // Command options of the source access, 0 unless a caller sets them:
  // quiet compile messages, and no listing or no expanded source in the
  // workspace the source is read into.
  static std::uint32_t fCmdOpt_Quiet;
  static std::uint32_t fCmdOpt_NoListing;
  static std::uint32_t fCmdOpt_NoExpanded;

  // Refuses (throws the text "DDSModel::setWorkspacePtr") a second,
  // different workspace while one is set; null clears it. Returns 1.
  static int setWorkspacePtr(ND_WrkSpc* workspace);
  static ND_WrkSpc* workspacePtr();
  static ND_File* filePtr();
  static DDS_TYPES ddsType();
  static int isDSPF();
  static int isPRTF();
  static int isPF();
  static int isLF();
  static int isDSPForPRTF();
  static int isPForLF();
  static const char* ddsTypeName(DDS_TYPES type);
  static void setMbrType(IString type);
  // The stored member type when it has 3 characters or more, else the
  // name of the open file's kind.
  static IString mbrType();

  // Changes since the last save and since the last checkpoint.
  static unsigned long changes();
  static unsigned long CPchanges();
  static void incrementChanges();
  static void resetCPChanges();
  static void resetChanges();

  // The context record of the node functions, set up on the first call.
  static PMINFO* PMInfo();
  static PMINFO* PMInfor() { return PMInfo(); }
  static _msgscom_* messageRecord();

  static char queryCurrencySymbol();
  static char queryDecimalSymbol();
  // 80 columns by 24 rows.
  static ISize rowColumnSize();

  static void loadNotify(const char* const& id, void* data);
  static void observeFileloadNotificationsWith(IObserver& observer);
  static void stopObservingFileloadNotificationsWith(IObserver& observer);
};

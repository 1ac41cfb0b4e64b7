// What the display-file designer's frame offers the libraries that run in
// its process: its frame window (or the desktop while no frame is
// registered), its message area and help window, the select and file-load
// notifiers, the undo stack, the wait pointer, its settings and the state of
// the open design.
#pragma once

#include <cstdint>

#include "forms/formmodel/nodes.h"
#include "forms/formshell/notifier.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/formshell/undostack.h"
#include "platform/classlib/istring.h"

class IWindow;
class IHTMLHelpWindow;

class CommonView {
public:
  // The registered designer frame; the desktop window while none is.
  static IWindow* frame();
  static void setFrame(IWindow* frame);
  // Shows the text in the frame's message area; nothing without a frame.
  static void displayFrameMessage(IString& text);
  // The text the message area shows last.
  static IString frameMessage();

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
  // Throws IOutOfMemory with message 24021.
  [[noreturn]] static void throwOutOfMemory();
};

// The designer's frame window as its help is concerned.
class LumoWindow {
public:
  // The designer frame's help window; null while the frame has none.
  static IHTMLHelpWindow* ptrToHelp();
  static void setHelp(IHTMLHelpWindow* help);
};

// Static state of the open design.
class DDSModel {
public:
  static FileLoadNotifier loadNotifier;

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

  static char queryCurrencySymbol();
  static char queryDecimalSymbol();
  // 80 columns by 24 rows.
  static ISize rowColumnSize();

  static void loadNotify(const char* const& id, void* data);
  static void observeFileloadNotificationsWith(IObserver& observer);
  static void stopObservingFileloadNotificationsWith(IObserver& observer);
};

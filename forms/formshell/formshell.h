// What the display-file designer's frame offers the libraries that run in
// its process: its frame window (or the desktop while no frame is
// registered), its message area and help window, its settings and the kind
// of the open design.
#pragma once

#include <cstdint>

#include "forms/formshell/notifier.h"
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
};

// The designer's frame window as its help is concerned.
class LumoWindow {
public:
  // The designer frame's help window; null while the frame has none.
  static IHTMLHelpWindow* ptrToHelp();
  static void setHelp(IHTMLHelpWindow* help);
};

// The designer's persistent settings that verify runs take over.
class Settings {
public:
  // Number of undo steps kept ("Undo Depth"; 0 keeps one).
  static std::uint16_t undoDepth();
  static std::uint16_t setUndoDepth(std::uint16_t depth);
  // Run-time value: 1 while an unattended conversion run is in progress.
  static int conversionSpecified();
  static void setConversionSpecified(int on);
  static int expandedListing();
  static void setExpandedListing(int on);
  static std::uint16_t cacheOptions();
  static void setCacheOptions(std::uint16_t options);
  static char PRTFdevtype();
  static std::uint16_t PRTFpagewidth();
  static std::uint16_t PRTFpagelength();
  static int PRTFinches();
  static void setPRTF(char deviceType, std::uint16_t pageWidth, std::uint16_t pageLength, int inches);
};

// Static state of the open design.
class DDSModel {
public:
  // 1 when the open design is a printer file.
  static int isPRTF();
  static void setPRTF(int printerFile);
};

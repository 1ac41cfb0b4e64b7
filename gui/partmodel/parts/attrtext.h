// The attribute text of a part: the one line that describes the part to the
// run time of the built application. The part classes build it from these
// items in the order their line needs; each function appends to the text
// it is given and clears nothing.
//
// Items: a number in decimal and one blank; a flag "1" or "0" and one
// blank; a text item (gui/controlkit/definitionstext.h) and one blank.
#pragma once

#include "gui/controlkit/parttypes.h"
#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class GUIDO;
class PWindow;
class PTextWindow;
class PFormatTextWindow;
class PFormatEntryWindow;

// The design document whose action subroutines the texts number. Null until
// getGUIDO finds it; the document store sets it when a document opens and
// clears it when one closes, so it always follows the open document.
PLAT_EXPORT extern GUIDO* pGUIDO;

// The text version of every part class, and that of the frame-window classes.
inline constexpr unsigned long kAttributeTextVersion = 0x60000;
inline constexpr unsigned long kFrameAttributeTextVersion = 0x60001;

// Appends a number item (decimal and a blank) and a flag item ("1 " or "0 ").
PLAT_EXPORT void appendNumber(IString& text, long long value);
PLAT_EXPORT void appendFlag(IString& text, bool value);
// Appends the part's head: its name, its top part's name, its identifier,
// 600 and the text version of its class.
PLAT_EXPORT void appendHead(PWindow* part, IString& text, ormel::Environment* ev,
                            unsigned long version = kAttributeTextVersion);

// Appends a text item ("%&" text "&%" and a blank), escaping "&" and line ends.
PLAT_EXPORT void appendTextItem(IString& text, const char* value);

// A part's rectangle as the run time reads it: the designer counts y up
// from the bottom of the parent, the run time down from its top, so the
// bottom edge is given as its distance from the parent's top edge. A
// window without a parent keeps its place as stored; a client area spans
// its frame.
struct RunTimeRectangle {
  long left, bottom, width, height;
};
PLAT_EXPORT RunTimeRectangle runTimeRectangle(PWindow* part, ormel::Environment* ev);
// The fields of the head and of an event's entry.
struct RunTimeHead {
  const char* name;
  const char* window;
  unsigned long id, kind, version;
};
struct RunTimeAreaColor {
  bool isDefault;
  unsigned long rgb;
};
struct RunTimeEvent {
  const char* event;
  unsigned long zero;
  const char* subroutine;
  long index;
};

// The four style words as the run time reads them: two written as 0, the
// styles and the extended styles.
struct RunTimeStyles {
  unsigned long first, second, styles, extStyles;
};
// The height that a frame's stored rectangle leaves its client area: less
// its title bar and its frame extensions.
PLAT_EXPORT long frameClientHeight(PWindow* frame, ormel::Environment* ev);

PLAT_EXPORT void getRectangle(PWindow* part, IString& text, ormel::Environment* ev);
PLAT_EXPORT void getSEV(PWindow* part, IString& text, ormel::Environment* ev, int selectors);
PLAT_EXPORT void getLink(PWindow* part, IString& text, ormel::Environment* ev);
PLAT_EXPORT void getTooltipText(PWindow* part, IString& text, ormel::Environment* ev);
PLAT_EXPORT void getColor(PWindow* part, IString& text, ormel::Environment* ev, int selectors, int count);
PLAT_EXPORT void getFontsInfo(PTextWindow* part, IString& text, ormel::Environment* ev);
PLAT_EXPORT void getDragDrop(PWindow* part, IString& text, ormel::Environment* ev);
PLAT_EXPORT void getEntryFieldAttributes(PFormatTextWindow* part, IString& text, ormel::Environment* ev);
// The input check's items but its message.
PLAT_EXPORT void getEntryCheckAttributes(PFormatEntryWindow* part, IString& text, ormel::Environment* ev);
PLAT_EXPORT void getActionSubroutine(PWindow* part, IString& text, ormel::Environment* ev);
PLAT_EXPORT void getInfoFromStyles(controlkit::ClassEnum type, unsigned long styles, unsigned long extStyles,
                                   IString& text);
PLAT_EXPORT void getContainerStyles(unsigned long attributes, unsigned long ignored, unsigned long& a,
                                    unsigned long& b, unsigned long& c);
PLAT_EXPORT IString string2HexDigits(const char* text);
PLAT_EXPORT GUIDO* getGUIDO();

// How getGUIDO finds the main document when none is cached (set by the
// document store); and the store's word that the open document changed.
using MainDocumentLookup = GUIDO* (*)();
PLAT_EXPORT void setMainDocumentLookup(MainDocumentLookup lookup);
PLAT_EXPORT void setAttributeTextDocument(GUIDO* document);

/*
 * Turns a part's stored attributes into the items of its run-time line. The part classes call
 * these functions in the order their line needs, and each reads the part and appends to the same
 * text, so the order of calls is the order of the items. Placement works from stored sizes where
 * it can and asks live widgets only as a last case. The event items also need the design document,
 * which getGUIDO caches in pGUIDO after asking the registered lookup.
 */
#include "gui/partmodel/parts/attrtext.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <QWidget>

#include "gui/controlkit/definitionstext.h"
#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/pcontainerwindow.h"
#include "gui/partmodel/parts/ptextwindow.h"
#include "platform/classlib/gui/iframe.h"

using controlkit::ClassEnum;
using ormel::Environment;

GUIDO* pGUIDO = nullptr;

namespace {

MainDocumentLookup mainDocument = nullptr;

void number(IString& text, unsigned long value) { appendNumber(text, static_cast<long long>(value)); }
void flag(IString& text, bool value) { appendFlag(text, value); }

// Only the low 16 bits count: word 0x10001 and style 0x10000 share a bit, yet the answer is false.
bool shares(unsigned long word, unsigned long style) { return (word & style & 0xFFFF) != 0; }

// The low half of the first choice's style its word shares, else 0.
struct StyleChoice {
  unsigned long word, style;
};
// The order of the choices decides: when the word shares bits with several styles, the first
// listed wins and the others are not looked at.
unsigned long firstShared(std::initializer_list<StyleChoice> choices) {
  for (const StyleChoice& c : choices)
    if (shares(c.word, c.style)) return c.style & 0xFFFF;
  return 0;
}
// The trailing comma lets a choice list expand straight into the braces of firstShared's argument.
#define PARTMODEL_STYLE_CHOICE(C, word, style) StyleChoice{word, style},

}  // namespace

void appendNumber(IString& text, long long value) { text += IString(std::to_string(value) + " "); }
void appendFlag(IString& text, bool value) { text += value ? "1 " : "0 "; }

void appendHead(PWindow* part, IString& text, Environment* ev, unsigned long version) {
  const char* name = part->_get_s_Name(ev);
  PWindow* top = part->getTopParent(ev);
  // Evaluated after getTopParent, so an exception raised by that call makes the head fall back on
  // the part's own name. The same happens without a top parent, with the unattached marker, or
  // with a pointer ormelIsObj rejects; `top` is dereferenced only after all these tests.
  const bool failed = ev && ev->_major != ormel::NO_EXCEPTION;
  const char* topName = !failed && top && top != unattached<PWindow>() && ormel::ormelIsObj(top)
                            ? top->_get_s_Name(ev)
                            : name;
  const RunTimeHead head{name, topName, part->_get_ul_ID(ev), 600, version};
  CONTROLKIT_HEAD_LINE(PARTMODEL_RECORD_LINE_ITEM, head)
}

void appendTextItem(IString& text, const char* value) {
  // A null value is written as an empty text item, so the number of items in the line does not
  // change.
  text += IString(controlkit::textItem(value ? value : "") + " ");
}

long frameClientHeight(PWindow* frame, Environment* ev) {
  // A stored height of 300 with a title bar of 20 and one extension of 30 leaves 250. A negative
  // extension height counts as 0 and so cannot enlarge the area, and the result never drops below
  // 0.
  long height = frame->_get_l_Height(ev);
  if (frame->_get_ul_Styles(ev) & partstyle::kFrameTitleBar) height -= IFrameWindow::titleBarHeight();
  if (auto* container = dynamic_cast<PContainerWindow*>(frame))
    for (PWindow* child : container->children())
      if (child->_get_ul_TolqaStyles(ev) & kFlagFrameExtension) height -= std::max(0L, child->_get_l_Height(ev));
  return std::max(0L, height);
}

RunTimeRectangle runTimeRectangle(PWindow* part, Environment* ev) {
  RunTimeRectangle r{part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev), part->_get_l_Height(ev)};
  PWindow* parent = part->get_pPWParentNoExceptions(ev);
  if (!parent || parent == unattached<PWindow>()) return r;
  // A client area fills what its frame's stored rectangle leaves it; the
  // live windows are not asked, so the text is the same whether the design
  // window is open (perhaps maximized) or not.
  if (part->get_b_IAmClientArea(ev)) {
    // The area starts at the frame's left edge and its bottom edge lies a full client height below
    // the top, so bottom and height are the same number.
    r.left = 0;
    r.width = parent->_get_l_Width(ev);
    r.bottom = r.height = frameClientHeight(parent, ev);
    return r;
  }
  // The height the designer places the part in: a client area's, a notebook
  // page's (its page part keeps the page area's size), its live holder's,
  // else the parent's.
  long height = 0;
  PWindow* above = parent->get_pPWParentNoExceptions(ev);
  // The parent's own parent is needed for the client area's height, so the first two cases below
  // apply only when there is one.
  const bool held = above && above != unattached<PWindow>();
  const M_PWindow* kind = parent->metaclassObject();
  const QWidget* live = part->get_pIWindow(ev);
  // A part that shares its parent's live window has no holder of its own; its height then comes
  // from the parent's stored one, as it does when no live window exists.
  const QWidget* holder = live && live != parent->get_pIWindow(ev) ? live->parentWidget() : nullptr;
  if (held && parent->get_b_IAmClientArea(ev))
    height = frameClientHeight(above, ev);
  else if (held && kind && kind->isNotebookPageType(ev))
    height = parent->_get_l_Height(ev);
  else
    height = holder ? holder->height() : parent->_get_l_Height(ev);
  // This flips the y axis: in a parent 200 high, a bottom edge stored as 30 becomes 170.
  r.bottom = height - r.bottom;
  return r;
}

void getRectangle(PWindow* part, IString& text, Environment* ev) {
  const RunTimeRectangle r = runTimeRectangle(part, ev);
  CONTROLKIT_PLACEMENT_LINE(PARTMODEL_RECORD_LINE_ITEM, r)
}

// The selector bits are 1 for the style words, 2 for enabled and 4 for visible, written in that
// order whatever the combination: 7 writes all three, 5 leaves out enabled.
void getSEV(PWindow* part, IString& text, Environment* ev, int selectors) {
  if (selectors & 1) {
    const RunTimeStyles words{0, 0, part->_get_ul_Styles(ev), part->_get_ul_ExtStyles(ev)};
    CONTROLKIT_STYLES_LINE(PARTMODEL_RECORD_LINE_ITEM, words)
  }
  if (selectors & 2) {
    CONTROLKIT_ENABLED_LINE(PARTMODEL_SCHEMA_ITEM_OF, part)
  }
  if (selectors & 4) {
    CONTROLKIT_VISIBLE_LINE(PARTMODEL_SCHEMA_ITEM_OF, part)
  }
}

void getLink(PWindow* part, IString& text, Environment* ev) { CONTROLKIT_LINK_LINE(PARTMODEL_SCHEMA_ITEM_OF, part) }

void getTooltipText(PWindow* part, IString& text, Environment* ev) {
  // Other parts write nothing here, not even an empty item, so their line is shorter by the tip.
  if (part->isTooltipType(ev)) {
    CONTROLKIT_TIP_LINE(PARTMODEL_SCHEMA_ITEM_OF, part)
  }
}

// The areas of the colour list that `selectors` names (bit n: area n),
// then `count` more areas after them as a drawn control's area entries.
void getColor(PWindow* part, IString& text, Environment* ev, int selectors, int count) {
  // Each area gives two items: whether its colour is the default, then the colour itself, which is
  // written in either case.
  auto pair = [&](long area) {
    flag(text, part->isColorAreaDefault(ev, static_cast<unsigned long>(area)));
    number(text, part->getRGB(ev, static_cast<unsigned long>(area)));
  };
  long n = 0;
#define PARTMODEL_COLOR_ITEM(C, area, rtDefaultName, rtDefault, rtName, rtColor) \
  if (selectors & (1 << area)) {                                                  \
    pair(part->getColorAreaIndex(ev, area));                                      \
    ++n;                                                                          \
  }
  CONTROLKIT_COLORS_LINE(PARTMODEL_COLOR_ITEM, _)
#undef PARTMODEL_COLOR_ITEM
  for (int i = 0; i < count; ++i) {
    // The extra areas are numbered on from the count of those written above: two named areas and a
    // count of 2 read areas 2 and 3. These numbers are used directly, without getColorAreaIndex.
    const auto area = static_cast<unsigned long>(n + i);
    const RunTimeAreaColor c{part->isColorAreaDefault(ev, area), part->getRGB(ev, area)};
    CONTROLKIT_AREACOLOR_LINE(PARTMODEL_RECORD_LINE_ITEM, c)
  }
}

void getFontsInfo(PTextWindow* part, IString& text, Environment* ev) {
  // One group per font area of the class, whatever a stored list held.
  const std::vector<FontRecord>& fonts = part->fonts(ev);
  // The smaller count wins: one area with three stored fonts writes one group, and two areas with
  // one stored font also write one, which keeps the index inside the list.
  const std::size_t areas = std::min<std::size_t>(part->fontAreas(ev), fonts.size());
  for (std::size_t i = 0; i < areas; ++i) {
    const FontRecord& f = fonts[i];
    CONTROLKIT_FONT_LINE(PARTMODEL_RECORD_LINE_ITEM, f)
  }
}

void getDragDrop(PWindow* part, IString& text, Environment* ev) { CONTROLKIT_DRAGDROP_LINE(PARTMODEL_SCHEMA_ITEM_OF, part) }

void getEntryFieldAttributes(PFormatTextWindow* part, IString& text, Environment* ev) {
  CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTMODEL_SCHEMA_ITEM_OF, part)
}

void getEntryCheckAttributes(PFormatEntryWindow* part, IString& text, Environment* ev) {
  CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTMODEL_SCHEMA_ITEM_OF, part)
}

void getActionSubroutine(PWindow* part, IString& text, Environment* ev) {
  const std::vector<std::string> events = blankWords(part->_get_s_EventName(ev));
  const std::vector<std::string> subroutines = blankWords(part->_get_s_ActionSubroutineName(ev));
  // The count comes first and the loop writes exactly that many entries; an event without a
  // matching subroutine word gets an empty name rather than being skipped.
  number(text, events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The entry keeps a bare pointer into this string, so the string must outlive the line that
    // writes it.
    const std::string subroutine = i < subroutines.size() ? subroutines[i] : "";
    const RunTimeEvent entry{events[i].c_str(), 0, subroutine.c_str(),
                             documentcalls::getActionSubroutineIndex(getGUIDO(), ev, subroutine.c_str())};
    CONTROLKIT_EVENT_LINE(PARTMODEL_RECORD_LINE_ITEM, entry)
  }
}

void getInfoFromStyles(ClassEnum type, unsigned long styles, unsigned long extStyles, IString& text) {
  namespace st = partstyle;
  // Only the low half of the type selects the case. A type not listed appends nothing.
  switch (static_cast<unsigned>(type) & 0xFFFF) {
    case unsigned(ClassEnum::EntryField): {
      CONTROLKIT_ENTRYFIELD_SCROLL_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      number(text, firstShared({CONTROLKIT_ENTRYFIELD_ALIGN_CHOICE(PARTMODEL_STYLE_CHOICE, _)}));
      CONTROLKIT_ENTRYFIELD_READONLY_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      break;
    }
    case unsigned(ClassEnum::GraphicPushButton):
    case unsigned(ClassEnum::PushButton):
      CONTROLKIT_PUSHBUTTON_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      break;
    case unsigned(ClassEnum::ListBox):
      CONTROLKIT_LISTBOX_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      break;
    case unsigned(ClassEnum::MultiLineEdit):
      CONTROLKIT_MULTILINEEDIT_READONLY_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      CONTROLKIT_MULTILINEEDIT_WRAP_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      break;
    case unsigned(ClassEnum::SpinButton):
      number(text, firstShared({CONTROLKIT_SPINBUTTON_ALIGN_CHOICE(PARTMODEL_STYLE_CHOICE, _)}));
      CONTROLKIT_SPINBUTTON_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      break;
    case unsigned(ClassEnum::ComboBox):
      text += "0 0 ";
      break;
    case unsigned(ClassEnum::StaticText):
      // Horizontal and vertical alignment are chosen apart and joined into one number; a direction
      // without a match adds 0.
      number(text, firstShared({CONTROLKIT_STATICTEXT_HALIGN_CHOICE(PARTMODEL_STYLE_CHOICE, _)}) |
                       firstShared({CONTROLKIT_STATICTEXT_VALIGN_CHOICE(PARTMODEL_STYLE_CHOICE, _)}));
      break;
    case unsigned(ClassEnum::VScrollBar):
    case unsigned(ClassEnum::HScrollBar):
      CONTROLKIT_SCROLLBAR_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
      break;
    default:
      break;
  }
}

void getContainerStyles(unsigned long attributes, unsigned long, unsigned long& a, unsigned long& b,
                        unsigned long& c) {
  a = (attributes & partstyle::kContainerFlagA) ? 1 : 0;
  b = (attributes & partstyle::kContainerFlagB) ? 1 : 0;
  // The third value is a choice from 1 to 3, with 1 when no choice bit is set. The lowest choice
  // wins: bits for 1 and 3 together give 1.
  c = 1;
  if (attributes & partstyle::kContainerChoice1)
    c = 1;
  else if (attributes & partstyle::kContainerChoice2)
    c = 2;
  else if (attributes & partstyle::kContainerChoice3)
    c = 3;
}

// "AB" becomes "414200": two digits a byte and a closing "00". Null and empty text both give just
// "00".
IString string2HexDigits(const char* text) {
  std::string out;
  for (const char* p = text; p && *p; ++p) {
    char digits[3];
    // Without the cast a byte such as 0xE9 could be sign-extended, and the three-character buffer
    // would then cut it to "FF".
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(*p));
    out += digits;
  }
  return IString(out + "00");
}

GUIDO* getGUIDO() {
  // The lookup is asked only while nothing is cached; if it answers null, the next call asks
  // again.
  if (!pGUIDO && mainDocument) pGUIDO = mainDocument();
  return pGUIDO;
}

void setMainDocumentLookup(MainDocumentLookup lookup) { mainDocument = lookup; }
// Passing null empties the cache, so the next getGUIDO goes back to the lookup.
void setAttributeTextDocument(GUIDO* document) { pGUIDO = document; }

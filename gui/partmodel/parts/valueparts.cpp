/*
 * Gives four kinds of control part (slider, progress bar, scroll bar, status bar) their defaults,
 * copying, text form and stream form. The schema macros generate the accessors and the shared
 * helpers from one attribute list per class, and the methods here combine those helpers with the
 * base class's own step. On the way to and from a stream, the base part goes first and the schema
 * attributes follow, so both directions must keep that order. The hand-written parts cover what a
 * list can't express: turning a slider, a progress bar stored in an older layout, a scroll bar's
 * direction and the status bar's demand for a frame parent.
 */
#include "gui/partmodel/parts/valueparts.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {

// A bar without a metaclass object counts as not horizontal, so both trace functions then give the
// vertical name.
bool horizontalBar(const KAPESScrollBar* bar) {
  const M_PWindow* meta = bar->metaclassObject();
  return meta && meta->getControlID(ormel::ormelGetGlobalEnvironment()) == ClassEnum::HScrollBar;
}

}  // namespace

const char* schemaTraceFile(const KAPESScrollBar* bar) {
  return horizontalBar(bar) ? "control\\common\\shscrbar" : "control\\common\\svscrbar";
}

const char* schemaTraceName(const KAPESScrollBar* bar) {
  return horizontalBar(bar) ? "KAPESHScrollBar" : "KAPESVScrollBar";
}

// --- slider

PARTMODEL_SCHEMA_CLASS(KAPESSlider, "control\\common\\sslider", "KAPESSlider", kSliderGroup)
PARTMODEL_SCHEMA_CLASS(KAPESProgressBar, "control\\common\\sprgbar", "KAPESProgressBar", 0)
PARTMODEL_SCHEMA_CLASS(KAPESStatusBar, "control\\common\\sstatbar", "KAPESStatusBar", kStatusBarGroup)
PARTMODEL_SCHEMA_CLASS(KAPESScrollBar, "control\\common\\sscrlbar", "KAPESScrollBar", 0)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESSlider, CONTROLKIT_SLIDER_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESSlider, CONTROLKIT_SLIDER_ATTRIBUTES)

void KAPESSlider::setTickText(Environment* ev, const char* text, unsigned long store) {
  // With any `store` value other than 1, `text` is ignored and the texts already held are applied
  // again. A failed store returns early, so its exception stays the one reported and the live
  // slider isn't touched.
  if (store == 1) {
    _set_s_TickText(ev, text);
    if (checkException(ev)) return;
  }
  // A nonzero result is the reason code, raised in the slider's own group.
  if (const long code = OmnuiControls::instance()->applySliderTickTexts(ev, this))
    setNylException(this, kSliderGroup, static_cast<unsigned long>(code));
}

void KAPESSlider::setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  unsigned long code = 0;
  // The check compares the new words with the current ones, so it has to run before the base
  // setStyles is given the new ones.
  const bool turns = OmnuiControls::checkSliderStyleChange(styles, _get_ul_Styles(ev), extStyles,
                                                           _get_ul_ExtStyles(ev), code);
  if (code) {
    setNylException(this, kSliderGroup, code);
    return;
  }
  // The size is exchanged so the slider keeps its proportions in the new direction: the default
  // 300 by 50 becomes 50 by 300. The old width is saved first because the next line overwrites it.
  if (turns) {
    const long width = _get_l_Width(ev);
    _set_l_Width(ev, _get_l_Height(ev));
    _set_l_Height(ev, width);
  }
  KAPESTextPart::setStyles(ev, styles, extStyles);
}

void KAPESSlider::initDefaultAttributes(Environment* ev) {
  KAPESTextPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  // Set after the base and schema defaults, so this size is the one that stands.
  _set_l_Width(ev, 300);
  _set_l_Height(ev, 50);
}

void KAPESSlider::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESTextPart::copyAttributes(ev, target, flag);
}

void KAPESSlider::restorePWindow(Environment* ev, QWidget* parentWindow, long index) {
  KAPESTextPart::restorePWindow(ev, parentWindow, index);
  // Applies the held tick texts to the restored window without storing anything; it is skipped if
  // the base restore failed, so that exception is kept.
  if (!checkException(ev)) setTickText(ev, nullptr, 0);
}

IString KAPESSlider::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getColor(this, text, ev, 3, 0);
  getLink(this, text, ev);
  getFontsInfo(this, text, ev);
  CONTROLKIT_SLIDER_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  const std::vector<std::string> words = blankWords(tickText_.text.c_str());
  // The tick text is taken as word pairs, written as the count, then the first word of each pair,
  // then the second words. Words a b c d give 2, then a c, then b d. A fifth word would have no
  // partner and is left out, since 5 / 2 is still 2.
  const std::size_t pairs = words.size() / 2;
  appendNumber(text, static_cast<long>(pairs));
  for (std::size_t i = 0; i < pairs; ++i) text += IString(words[2 * i] + " ");
  for (std::size_t i = 0; i < pairs; ++i) appendTextItem(text, words[2 * i + 1].c_str());
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESSlider::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESSlider::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESSlider::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESTextPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESProgressBar, CONTROLKIT_PROGRESSBAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESProgressBar, CONTROLKIT_PROGRESSBAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESScrollBar, CONTROLKIT_SCROLLBAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESScrollBar, CONTROLKIT_SCROLLBAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESStatusBar, CONTROLKIT_STATUSBAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESStatusBar, CONTROLKIT_STATUSBAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESStatusBar, CONTROLKIT_STATUSBAR_LINE)

// --- progress bar

void KAPESProgressBar::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  _set_l_Width(ev, 100);
  _set_l_Height(ev, 20);
  PWindow::initDefaultAttributes(ev);
}

void KAPESProgressBar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

IString KAPESProgressBar::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 4);
  CONTROLKIT_PROGRESSBAR_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESProgressBar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESProgressBar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // The version test follows the base read and decides whether schema data is read at all: 0x40000
  // takes the defaults, 0x50000 reads on. Reading for an older object would consume stream data
  // that belongs to whatever comes next.
  if (_get_ul_MinorVersion(ev) < kProgressBarMinorVersion) {
    // Objects before this layout stored no range or step.
    defaultSchemaAttributes();
    // Marks the object as current, now that its attributes are filled in.
    _set_ul_MinorVersion(ev, kProgressBarMinorVersion);
    return;
  }
  readSchemaAttributes(s);
}

void KAPESProgressBar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- scroll bars

void KAPESScrollBar::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  // One class serves both directions, so the size comes from the control type: 15 by 100 for a
  // vertical bar, 100 by 15 for any other type.
  const bool vertical = queryControlType(ev) == ClassEnum::VScrollBar;
  _set_l_Width(ev, vertical ? 15 : 100);
  _set_l_Height(ev, vertical ? 100 : 15);
  PWindow::initDefaultAttributes(ev);
}

void KAPESScrollBar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

IString KAPESScrollBar::getAttributesAsString(Environment* ev) {
  IString text;
  const ClassEnum type = queryControlType(ev);
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 6);
  getInfoFromStyles(type, _get_ul_Styles(ev), _get_ul_ExtStyles(ev), text);
  CONTROLKIT_SCROLLBAR_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  const struct {
    // The direction is worked out from the control type, so this small record exists just to hand
    // it to the line macro as 1 or 0.
    long vertical;
  } kind{type == ClassEnum::VScrollBar ? 1 : 0};
  CONTROLKIT_SCROLLBAR_KIND_LINE(PARTMODEL_RECORD_LINE_ITEM, kind)
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESScrollBar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESScrollBar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESScrollBar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- status bar

bool KAPESStatusBar::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  // A refusal by the base check ends here, without the frame reason being raised.
  if (!KAPESDBPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  const M_PWindow* meta = parentPart->metaclassObject();
  // The parent must be a frame window type and also have a real control ID; a parent without a
  // metaclass object fails too and gets reason 1.
  if (meta && meta->isFrameWindowType(ev, 0) && meta->getControlID(ev) != ClassEnum::NoPartType) return true;
  setNylException(this, kStatusBarGroup, 1);
  return false;
}

void KAPESStatusBar::initDefaultAttributes(Environment* ev) {
  KAPESDBPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  // Only the height is set here, after the base and schema defaults; the width is left as they
  // made it.
  _set_l_Height(ev, 19);
}

void KAPESStatusBar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESDBPart::copyAttributes(ev, target, flag);
}

namespace {
// Must match the pane tables in pane() and setPane(). Raising it alone would still compile, but
// would leave null pointers at the end of setPane's table.
constexpr unsigned short kStatusBarPanes = 5;
}  // namespace

unsigned short KAPESStatusBar::pane(unsigned i) const {
  // The table order ties index to member: 0 is pane1_, 4 is pane5_. An index of 5 or more gives 0,
  // which a caller can't tell from a pane that holds 0.
  const unsigned short panes[kStatusBarPanes] = {pane1_, pane2_, pane3_, pane4_, pane5_};
  return i < kStatusBarPanes ? panes[i] : 0;
}

void KAPESStatusBar::setPane(unsigned i, unsigned short v) {
  unsigned short* panes[kStatusBarPanes] = {&pane1_, &pane2_, &pane3_, &pane4_, &pane5_};
  // An index past the last pane is ignored without an error. The value goes straight into the
  // member, not through its accessor.
  if (i < kStatusBarPanes) *panes[i] = v;
}

IString KAPESStatusBar::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  // The items come from the line helper generated for this class, whereas the other parts here
  // expand their line macros in place.
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESStatusBar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESDBPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESStatusBar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESDBPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESStatusBar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESDBPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

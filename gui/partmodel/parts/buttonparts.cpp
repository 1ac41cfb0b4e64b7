/*
 * Gives the text and button parts their default sizes, their reading and writing, and their
 * run-time lines. The helpers at the top append the stretches that several lines have in common;
 * each getAttributesAsString adds its own items and appends the event links last. Defaults,
 * definition text and streams are handled by the base class first and by the part second, so a
 * part's own defaults win and stream fields keep their order. Adding, dropping or moving an append
 * changes the line the run time reads.
 */
#include "gui/partmodel/parts/buttonparts.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/parts/attrtext.h"

// The common middle: tooltip, rectangle, styles with enabled and visible,
// the two colours.
void middle(PWindow* part, IString& text, Environment* ev) {
  getTooltipText(part, text, ev);
  getRectangle(part, text, ev);
  // 7 selects the style words, enabled and visible; the 3 below names colour areas 0 and 1, with
  // no extra areas after them.
  getSEV(part, text, ev, 7);
  getColor(part, text, ev, 3, 0);
}

void labelledHead(PTextWindow* part, IString& text, Environment* ev) {
  appendHead(part, text, ev);
  middle(part, text, ev);
  // Link, label and fonts must stay in this order; parts without a label item call middle and
  // append the rest themselves.
  getLink(part, text, ev);
  CONTROLKIT_LABEL_LINE(PARTMODEL_SCHEMA_ITEM_OF, part)
  getFontsInfo(part, text, ev);
}

void formatHead(PFormatTextWindow* part, IString& text, Environment* ev) {
  labelledHead(part, text, ev);
  getDragDrop(part, text, ev);
  getEntryFieldAttributes(part, text, ev);
}

void defaultSize(PWindow* part, Environment* ev, long width, long height) {
  part->_set_l_Width(ev, width);
  part->_set_l_Height(ev, height);
}

void fontsOrDefault(PTextWindow* part, IString& text, Environment* ev) {
  // "%&&%" is an empty text item. With no font areas getFontsInfo adds nothing, so this is the
  // only group; otherwise the part's own groups are the only ones.
  if (part->fontAreas(ev) == 0) text += "1 %&&% 0 0 0 0 0 0 0 0 ";
  getFontsInfo(part, text, ev);
}

bool flagSet(PWindow* part, Environment* ev, unsigned long bit) { return (part->_get_ul_TolqaStyles(ev) & bit) != 0; }

// Call it directly after the base class has read its fields, because the old boolean comes next in
// the stream. The boolean is consumed even when it is false; skipping it would shift every later
// read.
void upgradeFlagBoolean(PWindow* part, CosPersistenceStream::Stream& s, unsigned long bit) {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  if (part->storedMinorVersion() < kButtonMinorVersion) {
    if (s.read_boolean()) part->_set_ul_TolqaStyles(ev, part->_get_ul_TolqaStyles(ev) | bit);
    // From here on the part counts as the current layout, in which the flag lives in the designer
    // flag word and no separate boolean is expected.
    part->_set_ul_MinorVersion(ev, kButtonMinorVersion);
  }
}

// --- multi-line entry

PARTMODEL_SCHEMA_CLASS(KAPESMultiLineEdit, "control\\common\\smle", "KAPESMultiLineEdit", 0)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESMultiLineEdit, CONTROLKIT_MULTILINEEDIT_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESMultiLineEdit, CONTROLKIT_MULTILINEEDIT_ATTRIBUTES)

void KAPESMultiLineEdit::initDefaultAttributes(Environment* ev) {
  KAPESDBPart::initDefaultAttributes(ev);
  // Set after the base defaults so that they cannot overwrite the size.
  defaultSize(this, ev, 100, 100);
  defaultSchemaAttributes();
}

void KAPESMultiLineEdit::copyAttributes(Environment* ev, PWindow* target, bool f) {
  copySchemaAttributes(ev, target);
  KAPESDBPart::copyAttributes(ev, target, f);
}

void KAPESMultiLineEdit::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESDBPart::initializeAttributesFromFile(ev, r);
  CONTROLKIT_MULTILINEEDIT_DEFINITION(PARTMODEL_DEFINITION_READ, _)
}

IString KAPESMultiLineEdit::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  // This line has neither link nor label, so it uses middle and not labelledHead.
  middle(this, text, ev);
  getFontsInfo(this, text, ev);
  getDragDrop(this, text, ev);
  PARTMODEL_STYLE_WORDS(this);
  CONTROLKIT_MULTILINEEDIT_READONLY_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
  CONTROLKIT_MULTILINEEDIT_LIMIT_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_MULTILINEEDIT_WRAP_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
  CONTROLKIT_MULTILINEEDIT_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESMultiLineEdit::externalize_to_stream(CosPersistenceStream::Stream& s) {
  // The base fields go first; internalize_from_stream must read in the same order, or the fields
  // fall out of step.
  KAPESDBPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESMultiLineEdit::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESDBPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESMultiLineEdit::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESDBPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- buttons

void KAPESFlagButton::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::internalize_from_stream(s);
  // flag_ is the bit the subclass passed to the constructor, so one reader serves the push, radio
  // and spin buttons.
  upgradeFlagBoolean(this, s, flag_);
}

PARTMODEL_SCHEMA_CLASS(KAPESPushButton, "control\\common\\spushbut", "KAPESPushButton", 0)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESPushButton, CONTROLKIT_PUSHBUTTON_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESPushButton, CONTROLKIT_PUSHBUTTON_ATTRIBUTES)

void KAPESPushButton::initDefaultAttributes(Environment* ev) {
  KAPESFlagButton::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  defaultSize(this, ev, 130, 30);
}

void KAPESPushButton::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESFlagButton::initializeAttributesFromFile(ev, r);
  CONTROLKIT_PUSHBUTTON_DEFINITION_FLAGS(PARTMODEL_DEFINITION_FLAG, _)
}

IString KAPESPushButton::getAttributesAsString(Environment* ev) {
  IString text;
  labelledHead(this, text, ev);
  // The type is fixed here, so getInfoFromStyles takes its push button case and appends only the
  // flags of that class.
  getInfoFromStyles(ClassEnum::PushButton, _get_ul_Styles(ev), _get_ul_ExtStyles(ev), text);
  CONTROLKIT_PUSHBUTTON_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESRadioButton::initDefaultAttributes(Environment* ev) {
  KAPESFlagButton::initDefaultAttributes(ev);
  defaultSize(this, ev, 140, 30);
}

void KAPESRadioButton::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESFlagButton::initializeAttributesFromFile(ev, r);
  CONTROLKIT_RADIOBUTTON_DEFINITION_FLAGS(PARTMODEL_DEFINITION_FLAG, _)
}

IString KAPESRadioButton::getAttributesAsString(Environment* ev) {
  // Taken before addGroupStyle can change the words, so that they can be put back after the text
  // is built.
  const unsigned long styles = _get_ul_Styles(ev), extStyles = _get_ul_ExtStyles(ev);
  auto* parent = dynamic_cast<PContainerWindow*>(get_pPWParentNoExceptions(ev));
  // The cast gives null for a missing parent or one that is no container, and the unattached
  // marker is ruled out before the parent is called. Only the canvas's first radio button passes
  // the last test.
  const bool first = parent && parent != unattached<PWindow>() && parent->queryControlType(ev) == ClassEnum::Canvas &&
                     parent->getFirstChildPWindow(ev, ClassEnum::RadioButton) == this;
  // The first radio button of a canvas starts its group in the text; the
  // part's own words get theirs back afterwards.
  if (first) OmnuiControls::addGroupStyle(ev, this, styles, extStyles);
  IString text;
  labelledHead(this, text, ev);
  CONTROLKIT_CHECK_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  // Runs for every radio button; for those that are not first it writes back unchanged values. A
  // return placed above this would leave the group style on the design part.
  _set_ul_Styles(ev, styles);
  _set_ul_ExtStyles(ev, extStyles);
  return text;
}

ClassEnum KAPESSpinButton::queryControlType(Environment* ev) {
  // The type follows the flag word, so changing the bit changes the type reported from the next
  // call on.
  return flagSet(this, ev, kNumericSpinFlag) ? ClassEnum::NumericSpinButton : ClassEnum::TextSpinButton;
}

void KAPESSpinButton::initDefaultAttributes(Environment* ev) {
  KAPESFlagButton::initDefaultAttributes(ev);
  // A new spin button therefore starts out as NumericSpinButton.
  _set_ul_TolqaStyles(ev, _get_ul_TolqaStyles(ev) | kNumericSpinFlag);
  defaultSize(this, ev, 130, 28);
}

IString KAPESSpinButton::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  middle(this, text, ev);
  // Link and fonts are appended singly because labelledHead would put a label item between them.
  getLink(this, text, ev);
  getFontsInfo(this, text, ev);
  // The spin button type's read-only flag, without its alignment.
  PARTMODEL_STYLE_WORDS(this);
  CONTROLKIT_SPINBUTTON_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
  CONTROLKIT_SPINBUTTON_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESStaticText::initDefaultAttributes(Environment* ev) {
  KAPESFormatTextPart::initDefaultAttributes(ev);
  defaultSize(this, ev, 110, 20);
}

IString KAPESStaticText::getAttributesAsString(Environment* ev) {
  IString text;
  // formatHead already covers everything from the head to the format items; only the event links
  // remain.
  formatHead(this, text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESOutlineBox::initDefaultAttributes(Environment* ev) {
  KAPESLeafPart::initDefaultAttributes(ev);
  defaultSize(this, ev, 100, 100);
}

IString KAPESOutlineBox::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  // 5 is 1 + 4: style words and visible, without the enabled item. The box also writes no tooltip,
  // colours or fonts, which is why middle is not used.
  getSEV(this, text, ev, 5);
  getActionSubroutine(this, text, ev);
  return text;
}

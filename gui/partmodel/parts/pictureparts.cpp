/*
 * Gives the picture, entry, list, box, canvas and frame parts their attribute handling, and lets
 * canvases and frames rule on which children they admit. Attribute lists held in macros generate
 * the accessors and the schema functions, and the hand-written methods combine those with the base
 * class's method. In streams the base's fields come first, both in writing and in reading, so the
 * two directions must change together. The getAttributesAsString methods append to one text in
 * call order. A frame recognises its children's roles partly by flags that
 * initializeChildAttributes puts on them. Changes that show on screen go through OmnuiControls,
 * after which a frame may rebuild its live window.
 */
#include "gui/partmodel/parts/pictureparts.h"

#include <QWidget>

#include "gui/partmodel/partsequence.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {

// The attribute methods in this class record expand from the same list as the accessors and stored
// functions below, so an attribute added to that list reaches all three places together.
ormel::ClassInfo graphicInfo() {
  return {"PGraphicWindow", kPartModule, &PTextWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {CONTROLKIT_GRAPHIC_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, PGraphicWindow)}, {}, 0};
}

}  // namespace

PARTMODEL_SCHEMA_CLASS(PGraphicWindow, "control\\common\\pgrwin", "PGraphicWindow", kGraphicGroup)
PARTMODEL_SCHEMA_CLASS(KAPESImage, "control\\common\\simage", "KAPESImage", kGraphicGroup)
PARTMODEL_SCHEMA_CLASS(KAPESMediaPanel, "control\\common\\smediap", "KAPESMediaPanel", 0)
PARTMODEL_SCHEMA_CLASS(KAPESCheckBox, "control\\common\\scheckbx", "KAPESCheckBox", 0)
PARTMODEL_SCHEMA_CLASS(KAPESCanvas, "control\\common\\scanvas", "KAPESCanvas", kCanvasGroup)

ORMEL_DEFINE_CLASS(PGraphicWindow, PGraphicWindow, kPartModule, graphicInfo);

// --- the graphic base

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(PGraphicWindow, CONTROLKIT_GRAPHIC_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(PGraphicWindow, CONTROLKIT_GRAPHIC_ATTRIBUTES)

void PGraphicWindow::setFileName(Environment* ev, const char* name) {
  // The name is stored first, and the live control is told of it only when storing raised no
  // exception, so a refused name does not reach the screen.
  _set_s_FileName(ev, name);
  if (!checkException(ev)) OmnuiControls::instance()->setFileName(ev, name, get_pIWindow(ev), queryControlType(ev), this);
}

void PGraphicWindow::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  PTextWindow::initDefaultAttributes(ev);
}

// The schema copy carries this class's own list to the target and the base call carries the
// inherited attributes; a subclass with a list of its own has to chain up in the same way.
void PGraphicWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  PTextWindow::copyAttributes(ev, target, flag);
}

void PGraphicWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PTextWindow::initializeAttributesFromFile(ev, r);
  // A true answer from readDefinitionString means there is no string to take, and the file name
  // becomes empty; otherwise the text is stored with its blanks restored. This runs after the base
  // call because the reader moves forward through the definition, and the base's items stand
  // before the name.
  _set_s_FileName(ev, r.readDefinitionString() ? "" : r.restoreDefinitionBlanks().c_str());
}

void PGraphicWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PTextWindow::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void PGraphicWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  // Reads in the order externalize_to_stream wrote: the text window's fields, then this class's
  // list. Swapping the two calls here alone would make the list read the base's bytes.
  PTextWindow::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void PGraphicWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PTextWindow::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- check box and group box

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESCheckBox, CONTROLKIT_CHECKBOX_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESCheckBox, CONTROLKIT_CHECKBOX_ATTRIBUTES)

void KAPESCheckBox::initDefaultAttributes(Environment* ev) {
  KAPESFlagButton::initDefaultAttributes(ev);
  defaultSchemaAttributes();
}

void KAPESCheckBox::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESFlagButton::initializeAttributesFromFile(ev, r);
  // These flags follow the flag button's own items in the definition text, so the base has to
  // consume its items first.
  CONTROLKIT_CHECKBOX_DEFINITION_FLAGS(PARTMODEL_DEFINITION_FLAG, _)
}

IString KAPESCheckBox::getAttributesAsString(Environment* ev) {
  IString text;
  labelledHead(this, text, ev);
  CONTROLKIT_CHECK_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

// --- entry field

IString KAPESEntryField::getAttributesAsString(Environment* ev) {
  IString text;
  formatHead(this, text, ev);
  getEntryCheckAttributes(this, text, ev);
  CONTROLKIT_ENTRYFIELD_MESSAGE_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  PARTMODEL_STYLE_WORDS(this);
  // Style items and schema items alternate because the text takes them in call order: scroll
  // style, limit, read-only style, then the remaining entry field items. Grouping the style lines
  // together would change the text.
  CONTROLKIT_ENTRYFIELD_SCROLL_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
  CONTROLKIT_ENTRYFIELD_LIMIT_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_ENTRYFIELD_READONLY_STYLE_LINE(PARTMODEL_STYLE_ITEM, _)
  CONTROLKIT_ENTRYFIELD_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

// --- combination box and list box

namespace {
// The items both boxes start with, up to their drag-and-drop items.
void listHead(PMultTextWindow* part, IString& text, Environment* ev) {
  appendHead(part, text, ev);
  middle(part, text, ev);
  getLink(part, text, ev);
  getFontsInfo(part, text, ev);
  getDragDrop(part, text, ev);
}
}  // namespace

PARTMODEL_SCHEMA_DEFINE_LINE(KAPESComboBox, CONTROLKIT_COMBOBOX_LINE)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESListBox, CONTROLKIT_LISTBOX_LINE)

IString KAPESComboBox::getAttributesAsString(Environment* ev) {
  IString text;
  listHead(this, text, ev);
  const long count = getMultTextEntryCount(ev, 0);
  // The count goes in front of the entries, so a reader of the text knows how many follow. A box
  // with three entries gives 3 and then entries 0, 1 and 2; an empty box gives 0 and no entry.
  appendNumber(text, count);
  for (long i = 0; i < count; ++i) appendTextItem(text, getMultTextEntry(ev, i, 0));
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

IString KAPESListBox::getAttributesAsString(Environment* ev) {
  IString text;
  listHead(this, text, ev);
  // Where the combination box writes its entries, the list box adds the items derived from its two
  // style words; ClassEnum::ListBox tells the shared helper how to take them.
  getInfoFromStyles(ClassEnum::ListBox, _get_ul_Styles(ev), _get_ul_ExtStyles(ev), text);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

IString KAPESGroupBox::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getColor(this, text, ev, 2, 0);
  getLink(this, text, ev);
  CONTROLKIT_LABEL_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getFontsInfo(this, text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

// --- graphic push button and image

void KAPESGraphicPushButton::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESGraphicPart::initializeAttributesFromFile(ev, r);
  CONTROLKIT_GRAPHICPUSHBUTTON_DEFINITION_FLAGS(PARTMODEL_DEFINITION_FLAG, _)
}

IString KAPESGraphicPushButton::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getLink(this, text, ev);
  getInfoFromStyles(ClassEnum::GraphicPushButton, _get_ul_Styles(ev), _get_ul_ExtStyles(ev), text);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

PARTMODEL_SCHEMA_DEFINE_LINE(KAPESGraphicPushButton, CONTROLKIT_GRAPHICPUSHBUTTON_LINE)

void KAPESGraphicPushButton::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESGraphicPart::internalize_from_stream(s);
  // Comes after the base read because it works on the stream from the place where the inherited
  // fields end.
  upgradeFlagBoolean(this, s, kGraphicButtonFlag);
}

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESImage, CONTROLKIT_IMAGE_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESImage, CONTROLKIT_IMAGE_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESImage, CONTROLKIT_IMAGE_LINE)

void KAPESImage::initDefaultAttributes(Environment* ev) {
  KAPESGraphicPart::initDefaultAttributes(ev);
  // The image's defaults are set after the base's, so for an attribute that both steps touch the
  // image's value stays.
  defaultSchemaAttributes();
}

void KAPESImage::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESGraphicPart::copyAttributes(ev, target, flag);
}

// The image's own two numbers of the part-definition text are dropped: its
// options start at their default.
void KAPESImage::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESGraphicPart::initializeAttributesFromFile(ev, r);
  defaultSchemaAttributes();
  // Both numbers must be consumed although their values are not kept: the reader hands out items
  // in order, and whoever reads next would otherwise get the image's first number as its own.
  r.readDefinitionLong();
  r.readDefinitionLong();
}

IString KAPESImage::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getColor(this, text, ev, 1, 0);
  getLink(this, text, ev);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESImage::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESGraphicPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESImage::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESGraphicPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESImage::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESGraphicPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- media panel

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESMediaPanel, CONTROLKIT_MEDIAPANEL_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESMediaPanel, CONTROLKIT_MEDIAPANEL_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESMediaPanel, CONTROLKIT_MEDIAPANEL_LINE)

void KAPESMediaPanel::initDefaultAttributes(Environment* ev) {
  KAPESLeafPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
}

void KAPESMediaPanel::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

IString KAPESMediaPanel::getAttributesAsString(Environment* ev) {
  IString text;
  // The same sequence as the image's text, but without the tooltip item after the head.
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getColor(this, text, ev, 1, 0);
  getLink(this, text, ev);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESMediaPanel::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESMediaPanel::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESMediaPanel::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- canvas

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESCanvas, CONTROLKIT_CANVAS_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESCanvas, CONTROLKIT_CANVAS_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESCanvas, CONTROLKIT_CANVAS_LINE)

bool KAPESCanvas::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  // When the container's check refuses, its answer is passed on and no canvas reason is added.
  if (!KAPESContainerPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  // A parent pointer may be null or the unattached marker, which is no real part; both are ruled
  // out before the pointer is followed. The class object may be null too, and then the canvas is
  // refused as well.
  const M_PWindow* meta = parentPart && parentPart != unattached<PWindow>() ? parentPart->metaclassObject() : nullptr;
  if (meta && (meta->isFrameWindowType(ev, 0) || meta->isNotebookPageType(ev)) &&
      meta->getControlID(ev) != ClassEnum::NoPartType)
    return true;
  // Reached when the parent is neither a frame nor a notebook page, or when its control ID is
  // NoPartType. A canvas without a parent ends here with reason 1, while a frame accepts a null
  // parent.
  setNylException(this, kCanvasGroup, 1);
  return false;
}

bool KAPESCanvas::mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check,
                                    bool quiet) {
  constexpr unsigned long kNotOnCanvas = 2;
  // Null means that the container's own check refused the child or the class lookup failed.
  // admittedClass has dealt with the reason by then, so nothing more is raised here.
  M_PWindow* meta = admittedClass(ev, child, className, check, quiet, kCanvasGroup);
  if (meta == nullptr) return false;
  // A class name takes precedence over the child. Without a class name the child is dereferenced,
  // so a caller has to pass one of the two.
  const unsigned long value = className ? vpOfClassName(className) : child->get_ulVP(ev);
  if (meta->mayBecomeAChildOfCanvas(ev, value)) return true;
  if (!quiet) setNylException(this, kCanvasGroup, kNotOnCanvas);
  return false;
}

// Stores the two style words and nothing else; unlike the frame's setStyles, it does not pass the
// change to a live window.
void KAPESCanvas::setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  _set_ul_Styles(ev, styles);
  _set_ul_ExtStyles(ev, extStyles);
}

void KAPESCanvas::setFileName(Environment* ev, const char* name) {
  // The live canvas, when there is one, shows the picture (a canvas always
  // takes it); then the name is stored.
  OmnuiControls::instance()->setFileName(ev, name, get_pIWindow(ev), queryControlType(ev), this);
  // The name is stored whatever the call above answers; the frame's setFileName, by contrast, uses
  // that answer to decide on a rebuild.
  _set_s_FileName(ev, name);
}

void KAPESCanvas::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  KAPESContainerPart::initDefaultAttributes(ev);
}

void KAPESCanvas::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESContainerPart::copyAttributes(ev, target, flag);
}

IString KAPESCanvas::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 4);
  getColor(this, text, ev, 1, 0);
  getFontsInfo(this, text, ev);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

unsigned long KAPESCanvas::storedFontAreas(Environment* ev) {
  // Data stored below kCanvasMinorVersion has no font record, so the answer for it is 0 areas.
  // Answering with fontAreas would promise a record that such data does not hold.
  return storedMinorVersion() < kCanvasMinorVersion ? 0 : fontAreas(ev);
}

void KAPESCanvas::externalize_to_stream(CosPersistenceStream::Stream& s) {
  // The font record is always written, so the layout recorded is the one
  // that holds it.
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // Raised before anything is written, so that the version and the written layout agree. A version
  // of 0 is left alone, as is one already at or above kCanvasMinorVersion.
  if (const unsigned long layout = _get_ul_MinorVersion(ev); layout && layout < kCanvasMinorVersion)
    _set_ul_MinorVersion(ev, kCanvasMinorVersion);
  KAPESContainerPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESCanvas::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESContainerPart::internalize_from_stream(s);
  readSchemaAttributes(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // An older canvas held no font record: its area keeps the default font,
  // and it is written back in the layout with the record.
  if (storedMinorVersion() < kCanvasMinorVersion) _set_ul_MinorVersion(ev, kCanvasMinorVersion);
  // Set last, when both the inherited fields and the canvas's own attributes have been read.
  _set_b_Initialized(ev, true);
}

void KAPESCanvas::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESContainerPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- frame windows

IString KAPESFramePart::getAttributesAsString(Environment* ev) {
  IString text;
  // The frame passes its own text version to the head, while the other parts here use the default
  // one.
  appendHead(this, text, ev, kFrameAttributeTextVersion);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getFontsInfo(this, text, ev);
  CONTROLKIT_LABEL_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_FRAMEWINDOW_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_FRAMEWINDOW_CLOSE_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_FRAMEWINDOW_HELP_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

namespace {

// Role marks kept in a child's Tolqa style word. They are bits that combine with others: a word of
// 0x84 holds this mark together with 0x4.
constexpr unsigned long kClientAreaFlag = 0x80;
constexpr unsigned long kFrameExtensionFlag = 0x100;

// Reason numbers raised with kFrameGroup. Callers see the numbers themselves, so renumbering an
// entry changes what they receive.
enum FrameReason : unsigned long {
  kFrameReasonNullIconPath = 4,
  kFrameReasonNoKind = 5,
  kFrameReasonKindHeld = 6,
  kFrameReasonNameNotThere = 9,
  kFrameReasonNoNames = 10,
  kFrameReasonNameHeld = 11,
};

// The two booleans of the older frame layout live on as these bits of the frame's own Tolqa style
// word; internalize_from_stream sets them from the stored values.
constexpr unsigned long kOldFrameFlagA = 0x4;
constexpr unsigned long kOldFrameFlagB = 0x8;

bool hasFlag(PWindow* part, Environment* ev, unsigned long flag) {
  // True when at least one bit of the mask is set, so a mask of several bits would not test for
  // all of them.
  return (part->_get_ul_TolqaStyles(ev) & flag) != 0;
}

// Keeps the bits already there: adding 0x80 to 0x4 gives 0x84. It uses the plain setter and so
// bypasses setTolqaStyles, which would also call OmnuiControls.
void addFlag(PWindow* part, Environment* ev, unsigned long flag) {
  part->_set_ul_TolqaStyles(ev, part->_get_ul_TolqaStyles(ev) | flag);
}

}  // namespace

unsigned long KAPESFramePart::getFrameWindowChildType(Environment* ev, PWindow* child) {
  const M_PWindow* meta = child ? child->metaclassObject() : nullptr;
  if (child == nullptr) return kFrameKindOther;
  // The order of the tests decides when several fit. The client area flag wins over the class, so
  // a menu bar carrying that flag counts as the client area; the extension flag is looked at only
  // after the menu bar test.
  if (hasFlag(child, ev, kClientAreaFlag)) return kFrameKindClientArea;
  if (meta && meta->isMenuBarType(ev)) return kFrameKindMenuBar;
  if (hasFlag(child, ev, kFrameExtensionFlag)) return kFrameKindExtension;
  if (meta && meta->isPopUpMenuType(ev)) return kFrameKindPopUpMenu;
  return kFrameKindOther;
}

// Joins the children's kinds into one set of bits. It tells which kinds are present but not how
// many: two pop-up menus give the same answer as one, and a frame without children gives 0.
unsigned long KAPESFramePart::getTypesOfChildren(Environment* ev, unsigned long) {
  unsigned long kinds = 0;
  for (PWindow* child : children()) kinds |= getFrameWindowChildType(ev, child);
  return kinds;
}

// Goes by the flag alone and takes the first match in child order. A child whose class could serve
// as client area but which lacks the flag is not found, and the answer is null when no child
// carries it.
PWindow* KAPESFramePart::getClientAreaPWindow(Environment* ev, unsigned long) {
  for (PWindow* child : children())
    if (hasFlag(child, ev, kClientAreaFlag)) return child;
  return nullptr;
}

bool KAPESFramePart::mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check,
                                       bool quiet) {
  // The kinds already held are read from the children's flags and classes, whereas the candidate
  // is judged by its class alone, because its role flag is set later by initializeChildAttributes.
  const unsigned long present = getTypesOfChildren(ev, 1);
  M_PWindow* meta = admittedClass(ev, child, className, check, quiet, kFrameGroup);
  if (meta == nullptr) return false;
  const unsigned long value = className ? vpOfClassName(className) : child->get_ulVP(ev);
  unsigned long kind = kFrameKindOther;
  // The client area test comes first, so a class that would fit several kinds is counted as a
  // client area and is refused when the frame already has one.
  if (meta->mayBecomeClientArea(ev, value))
    kind = kFrameKindClientArea;
  else if (meta->isMenuBarType(ev))
    kind = kFrameKindMenuBar;
  else if (meta->isFrameExtensionType(ev))
    kind = kFrameKindExtension;
  else if (meta->isPopUpMenuType(ev))
    kind = kFrameKindPopUpMenu;
  unsigned long reason = 0;
  // Pop-up menus may repeat, while the other kinds are held once. With a menu bar present, a
  // second menu bar shares its bit with `present` and gets reason 6, but a second pop-up menu
  // passes. A class of none of the kinds gets reason 5.
  if (kind == kFrameKindOther)
    reason = kFrameReasonNoKind;
  else if (kind != kFrameKindPopUpMenu && (present & kind) != 0)
    reason = kFrameReasonKindHeld;
  if (reason == 0) return true;
  if (!quiet) setNylException(this, kFrameGroup, reason);
  return false;
}

void KAPESFramePart::initializeChildAttributes(Environment* ev, PWindow* child) {
  const M_PWindow* meta = child->metaclassObject();
  if (meta == nullptr) return;
  // The extension test comes first, so an extension never takes the client area flag here. That
  // flag goes to the first suitable child and is withheld while another child carries it, which
  // keeps getClientAreaPWindow unambiguous. The child must not be null, as its class is read at
  // the start.
  if (meta->isFrameExtensionType(ev))
    addFlag(child, ev, kFrameExtensionFlag);
  else if (getClientAreaPWindow(ev, 1) == nullptr && meta->mayBecomeClientArea(ev, child->get_ulVP(ev)))
    addFlag(child, ev, kClientAreaFlag);
}

bool KAPESFramePart::setChildSizeAndPosition(Environment* ev, PWindow* child, long value1, long value2, long,
                                             long) {
  constexpr unsigned long kReasonNotServed = 7;
  const long answer = OmnuiControls::instance()->setChildSizeAndPosition(ev, value1, value2, this, child);
  // An answer of 2 is raised as an exception with reason 7. Of the rest, 1 means success and other
  // values come back as a plain false with no exception.
  if (answer == 2) {
    setNylException(this, kFrameGroup, kReasonNotServed);
    return false;
  }
  return answer == 1;
}

void KAPESFramePart::deleteChild(Environment* ev, PWindow* child) {
  KAPESContainerPart::deleteChild(ev, child);
  // The child has been deleted by now and must not be touched, so just the frame's own live window
  // is handed over.
  OmnuiControls::deleteChild(get_pIWindow(ev));
}

bool KAPESFramePart::generateRC(Environment* ev, unsigned long a, unsigned long b, unsigned long c) {
  // The container puts out the frame's script and then the children's, and the closing call has to
  // follow them. The frame answers true whatever the container returned.
  KAPESContainerPart::generateRC(ev, a, b, c);
  OmnuiControls::instance()->endGenerateRC(ev, this);
  return true;
}

void KAPESFramePart::restoreExistingPWindow(Environment* ev) {
  PWindow* parentPart = get_pPWParentNoExceptions(ev);
  // A frame with no parent, or with the unattached marker as parent, is restored with a null
  // parent window. The marker is compared before use because it must not be followed as a part.
  restorePWindow(ev, parentPart && parentPart != unattached<PWindow>() ? parentPart->get_pIWindow(ev) : nullptr, -1);
}

bool KAPESFramePart::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  // A frame may stand on its own, so a null parent passes without asking the container; with a
  // parent the container's rules apply.
  return parentPart == nullptr || KAPESContainerPart::checkMakeIWindowPreconditions(ev, parentPart);
}

void KAPESFramePart::addName(Environment* ev, const char* name) {
  if (name == nullptr) return;
  // Set before the duplicate check, so the frame counts as having a name set even when this name
  // is then refused. removeName uses it to tell a frame that has had no names from one that lacks
  // this name.
  nameSetMade_ = true;
  if (locateName(ev, name)) return setNylException(this, kFrameGroup, kFrameReasonNameHeld);
  KAPESContainerPart::addName(ev, name);
}

void KAPESFramePart::removeName(Environment* ev, const char* name) {
  if (name == nullptr) return;
  // Two cases get different reasons: with no addName before, the reason is 10; once a name has
  // been offered, removing one that is not found gives 9. A null name is ignored without a reason.
  if (!nameSetMade_) return setNylException(this, kFrameGroup, kFrameReasonNoNames);
  if (!locateName(ev, name)) return setNylException(this, kFrameGroup, kFrameReasonNameNotThere);
  KAPESContainerPart::removeName(ev, name);
}

namespace {
constexpr const char* kFrameTitleName = "frameTitle";
}  // namespace

// The title is looked up by object name at each call, so no pointer is kept that could outlive the
// widget. The search stays among direct children, which keeps a title of a frame nested deeper
// from being taken for this one's. Without a live window the answer is null.
QWidget* KAPESFramePart::getITitle(Environment* ev) const {
  QWidget* window = get_pIWindow(ev);
  return window ? window->findChild<QWidget*>(kFrameTitleName, Qt::FindDirectChildrenOnly) : nullptr;
}

void KAPESFramePart::setITitle(Environment* ev, QWidget* title) {
  QWidget* old = getITitle(ev);
  // The old title loses its name first; otherwise two widgets could bear it and getITitle might
  // still return the old one. Passing null therefore leaves the frame without a title. The new
  // widget is found later only if it is a direct child of the frame's window, since naming it does
  // not give it a parent.
  if (old && old != title) old->setObjectName(QString());
  if (title) title->setObjectName(kFrameTitleName);
}

void KAPESFramePart::setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  IWindowMonitor* monitor = get_pIWindowMonitor(ev);
  // The monitor is told before the styles change, because the call below may affect the live
  // window it is watching.
  if (monitor) monitor->liveWindowGoing(this);
  // Takes the old styles and the new ones side by side, so it must run before the new values are
  // stored.
  const long answer = OmnuiControls::instance()->setFrameStyles(ev, _get_ul_Styles(ev), _get_ul_ExtStyles(ev), 0,
                                                                styles, extStyles, 0, this);
  _set_ul_Styles(ev, styles);
  _set_ul_ExtStyles(ev, extStyles);
  // An answer of 2 asks for a new window. The styles are stored by then, so the rebuild finds the
  // new values; this path leaves before the liveWindowBuilt call below.
  if (answer == 2) return destroyThenRecreateIWindow(ev, false);
  // The window is fetched again here rather than remembered from before the change, so the monitor
  // gets the one the frame has now.
  if (monitor) monitor->liveWindowBuilt(this, get_pIWindow(ev));
}

void KAPESFramePart::setTolqaStyles(Environment* ev, unsigned long flags) {
  // The style words are passed as 0 on both the old and the new side, so the flags are the one
  // difference between them. The old flags are read in this call and must not be overwritten
  // before it.
  OmnuiControls::instance()->setFrameStyles(ev, 0, 0, _get_ul_TolqaStyles(ev), 0, 0, flags, this);
  _set_ul_TolqaStyles(ev, flags);
}

PARTMODEL_SCHEMA_CLASS(KAPESFramePart, "control\\common\\pframe", "PFrameWindow", kFrameGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESFramePart, CONTROLKIT_FRAMEWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESFramePart, CONTROLKIT_FRAMEWINDOW_ATTRIBUTES)

void KAPESFramePart::setFileName(Environment* ev, const char* name) {
  const bool shown = OmnuiControls::instance()->setFileName(ev, name, get_pIWindow(ev), queryControlType(ev), this);
  // Stored before a possible rebuild, so that the new window finds the new icon path. The rebuild
  // follows when the live window could not take the picture as it stands.
  _set_s_IconFilePath(ev, name);
  if (!shown) destroyThenRecreateIWindow(ev, false);
}

void KAPESFramePart::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  KAPESContainerPart::initDefaultAttributes(ev);
  // Added after the base has set its defaults, so that they cannot overwrite the flag.
  addFlag(this, ev, kOldFrameFlagA);
}

void KAPESFramePart::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESContainerPart::copyAttributes(ev, target, flag);
}

void KAPESFramePart::externalize_to_stream(CosPersistenceStream::Stream& stream) {
  KAPESContainerPart::externalize_to_stream(stream);
  writeSchemaAttributes(stream);
  // Cleared after writing, as it is after reading, so the flag is false right after either one.
  added_ = false;
}

void KAPESFramePart::internalize_from_stream(CosPersistenceStream::Stream& stream) {
  KAPESContainerPart::internalize_from_stream(stream);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // Kept in a local because the tests below need the version the data was stored in, even after
  // the frame's own version attribute is raised at the end.
  const unsigned long stored = storedMinorVersion();
  readSchemaAttributes(stream);
  // Frames recorded below the text part's version hold the older layout's
  // three fields; frames recorded at it and below the frame's own version
  // were written before the icon path was kept and hold no frame field at
  // all (stored designs of this product have such frames), so nothing is
  // read for them.
  if (stored < kTextWindowMinorVersion) {
    // The order boolean, string, boolean is the stored layout and must stay. A true boolean sets
    // its flag; a false one leaves the flag as it was and does not clear it.
    if (stream.read_boolean()) addFlag(this, ev, kOldFrameFlagA);
    _set_s_IconFilePath(ev, stream.read_string().c_str());
    if (stream.read_boolean()) addFlag(this, ev, kOldFrameFlagB);
  } else if (stored < kFrameMinorVersion) {
    // Consumes nothing from the stream; a read here would take bytes that belong to whatever
    // follows the frame.
    _set_s_IconFilePath(ev, "");
  }
  // Both older layouts end up at the frame's current version, so the next write records the layout
  // it uses. A version at or above it is left unchanged.
  if (stored < kFrameMinorVersion) _set_ul_MinorVersion(ev, kFrameMinorVersion);
  added_ = false;
}

void KAPESFramePart::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESContainerPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

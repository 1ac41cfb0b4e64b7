/*
 * Gives the part classes their common behaviour, defines the audio, notebook and notebook page
 * parts, and sets up a run-time class for each entry of PARTMODEL_PART_CLASSES. The KAPESPart
 * template sits on top of a PWindow kind; its methods look a part's type up in the tables here and
 * fall back to Base where a table has no answer. The type comes from queryControlType or from the
 * part's metaclass object, an M_KAPESPart made with its type. Notebook and pages act on each other
 * through parent and child calls, window monitors and flags. buildPartClasses goes through the
 * same list that defined the classes.
 */
#include "gui/partmodel/parts/partclasses.h"

#include "gui/partmodel/partsequence.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"
#include "gui/partmodel/parts/buttonparts.h"
#include "gui/partmodel/parts/chartparts.h"
#include "gui/partmodel/parts/containerpart.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/parts/nonvisualparts.h"
#include "gui/partmodel/parts/referenceparts.h"
#include "gui/partmodel/parts/pictureparts.h"
#include "gui/partmodel/parts/subfileparts.h"
#include "gui/partmodel/parts/valueparts.h"

using ormel::OrmelObject;

namespace {

// The size of a new part of each type (a frame window's comes from the
// screen).
struct DefaultSize {
  ClassEnum type;
  long width;
  long height;
};
// One row for each type, since defaultSizeOf takes the first match. The two frame types have no
// row and go through getDefaultRect instead. The notebook's 180 high row does not last, because
// KAPESNotebookPart::initDefaultAttributes sets 250 by 250 after its base class call.
constexpr DefaultSize kDefaultSizes[] = {
    {ClassEnum::Audio, 40, 40},           {ClassEnum::Canvas, 200, 150},       {ClassEnum::CheckBox, 120, 30},
    {ClassEnum::ComboBox, 170, 100},       {ClassEnum::ContainerControl, 200, 120},
    {ClassEnum::DDEClient, 40, 40},       {ClassEnum::EntryField, 110, 26},    {ClassEnum::GraphicPushButton, 100, 30},
    {ClassEnum::GroupBox, 110, 110},      {ClassEnum::Image, 300, 200},          {ClassEnum::ListBox, 100, 100},
    {ClassEnum::MediaPanel, 293, 115},     {ClassEnum::MenuBar, 500, 22},       {ClassEnum::MenuItem, 60, 20},
    {ClassEnum::MessageSubfile, 300, 60}, {ClassEnum::MultiLineEdit, 150, 80}, {ClassEnum::Notebook, 250, 180},
    {ClassEnum::OutlineBox, 150, 100},    {ClassEnum::PushButton, 80, 28},     {ClassEnum::RadioButton, 100, 20},
    {ClassEnum::Slider, 150, 30},         {ClassEnum::SpinButton, 80, 24},     {ClassEnum::StaticText, 100, 20},
    {ClassEnum::Subfile, 300, 120},       {ClassEnum::SubfileEntryField, 80, 20},
    {ClassEnum::Submenu, 60, 20},         {ClassEnum::Timer, 40, 40},          {ClassEnum::NotebookPage, 250, 160},
    {ClassEnum::PopUpMenu, 60, 20},       {ClassEnum::NotebookPageCanvas, 250, 160},
    {ClassEnum::VComponentReference, 40, 40},                                  {ClassEnum::Graph, 200, 150},
    {ClassEnum::Calendar, 200, 150},      {ClassEnum::ODBCInterface, 40, 40},  {ClassEnum::AnimationControl, 40, 40},
    {ClassEnum::ProgressBar, 150, 20},    {ClassEnum::OCX, 100, 60},           {ClassEnum::StatusBar, 500, 20},
    {ClassEnum::VScrollBar, 16, 100},     {ClassEnum::HScrollBar, 100, 16},    {ClassEnum::JavaBean, 40, 40},
};

// Returns null for a type without a row, which the caller must test. The pointer leads into the
// constant table, so nobody has to free it.
const DefaultSize* defaultSizeOf(ClassEnum type) {
  for (const DefaultSize& d : kDefaultSizes)
    if (d.type == type) return &d;
  return nullptr;
}

// Both frame types count here, which decides their default size and the version in the head of
// their line. The child resizing rule further down tests FrameWindow alone.
bool isFrameType(ClassEnum type) { return type == ClassEnum::FrameWindow || type == ClassEnum::FrameWindowCanvas; }

}  // namespace

// Sets all four values, so the caller need not clear them; a type that is no frame gets four
// zeros. A frame is 500 by 400 on a screen of 1024 by 768 and grows with the screen: at 1280 by
// 1024 it gets 500 * 1280 / 1024 = 625 and 400 * 1024 / 768 = 533, the fraction dropped. The
// multiplication must stay first, because 500 / 1024 in whole numbers is 0.
void M_KAPESPart::getDefaultRect(Environment* ev, long& left, long& bottom, long& width, long& height) const {
  left = bottom = width = height = 0;
  if (isFrameType(getControlID(ev))) {
    const OmnuiControls* builder = OmnuiControls::instance();
    width = 500 * builder->screenWidth() / 1024;
    height = 400 * builder->screenHeight() / 768;
  }
}

// Tells how many fonts the part keeps. The canvas is tested ahead of isTextType, so it has its one
// area whatever that method answers. The calendar, graph and subfile numbers count only while
// isTextType is true for the part; otherwise the result is 0.
template <class Base>
unsigned long KAPESPart<Base>::fontAreas(Environment* ev) {
  // The canvas shows no text but has the font its parts take.
  if (this->queryControlType(ev) == ClassEnum::Canvas) return 1;
  if (!this->isTextType(ev)) return 0;
  switch (this->queryControlType(ev)) {
    case ClassEnum::Calendar:
      return kCalendarFontAreas;
    case ClassEnum::Graph:
      return kGraphFontAreas;
    case ClassEnum::Subfile:
      return 2;
    default:
      return 1;
  }
}

// A result other than 0 changes how getAttributesAsString writes the colours: it then passes this
// count to getColor in place of the selectors for areas 0 and 1.
template <class Base>
unsigned long KAPESPart<Base>::extraColorAreas(Environment* ev) {
  switch (this->queryControlType(ev)) {
    case ClassEnum::Graph:
      return kGraphColorAreas;
    case ClassEnum::Calendar:
      return kCalendarColorAreas;
    default:
      return 0;
  }
}

namespace {

// The yes/no questions of the part classes, one bit each.
enum Question : std::uint32_t {
  // Each question has a bit of its own, so that a row of kClassAnswers can join several in one
  // mask. A new question takes the next free bit, 1u << 14, and the 32 bit masks leave room up to
  // 1u << 31.
  kParentOrOwner = 1u << 0,
  kGrid = 1u << 1,
  kDirectEdit = 1u << 2,
  kMultipleControls = 1u << 3,
  kDrawnOnParent = 1u << 4,
  kChildrenDrawnOn = 1u << 5,
  kDefaultChild = 1u << 6,
  kDeleteWithLastChild = 1u << 7,
  kResizeWithFontOrText = 1u << 8,
  kAutoResizesChildren = 1u << 9,
  kValidEvents = 1u << 10,
  kAccessible = 1u << 11,
  kInsertDroppedBefore = 1u << 12,
  kTabStop = 1u << 13,
};

// The answers of a type's class where they differ from its base's: the
// questions answered true, and those answered false.
struct ClassAnswers {
  // A question named in neither mask is left to the base class. One named in both would be
  // answered true, because classAnswer looks at yes first.
  ClassEnum type;
  std::uint32_t yes;
  std::uint32_t no;
};
// The masks shared by several rows: the menu bar, submenu and pop-up menu use the first, the two
// frame types the second, the two page types the third. A change here therefore reaches each of
// those types.
constexpr std::uint32_t kMenuYes = kDeleteWithLastChild | kChildrenDrawnOn;
constexpr std::uint32_t kFrameYes = kAutoResizesChildren | kDirectEdit | kParentOrOwner;
constexpr std::uint32_t kPageYes = kAutoResizesChildren | kResizeWithFontOrText | kDrawnOnParent | kDirectEdit;
// One row for each type, as the first match ends the search. Types such as Audio and Timer have no
// row and keep the base's answers throughout. A row needs to name only what differs: JavaBean has
// nothing but a false for kDirectEdit.
constexpr ClassAnswers kClassAnswers[] = {
    {ClassEnum::Canvas, kMultipleControls | kGrid, kDefaultChild},
    {ClassEnum::CheckBox, kDirectEdit | kTabStop, 0},
    {ClassEnum::ComboBox, kTabStop, 0},
    {ClassEnum::ContainerControl, kDirectEdit | kTabStop, 0},
    {ClassEnum::EntryField, kDirectEdit | kTabStop, 0},
    {ClassEnum::FrameWindow, kFrameYes, 0},
    {ClassEnum::FrameWindowCanvas, kFrameYes, 0},
    {ClassEnum::GraphicPushButton, kTabStop, 0},
    {ClassEnum::GroupBox, kDirectEdit, 0},
    {ClassEnum::ListBox, kTabStop, 0},
    {ClassEnum::MenuBar, kMenuYes | kValidEvents, 0},
    {ClassEnum::MenuItem, kDrawnOnParent | kDirectEdit, 0},
    {ClassEnum::MultiLineEdit, kTabStop, 0},
    {ClassEnum::Notebook, kAutoResizesChildren | kChildrenDrawnOn | kTabStop, 0},
    {ClassEnum::PushButton, kDirectEdit | kTabStop, 0},
    {ClassEnum::RadioButton, kDirectEdit | kTabStop, 0},
    {ClassEnum::Slider, kTabStop, 0},
    {ClassEnum::SpinButton, kResizeWithFontOrText | kTabStop, 0},
    {ClassEnum::StaticText, kDirectEdit, 0},
    {ClassEnum::Subfile, kMultipleControls | kTabStop, 0},
    {ClassEnum::SubfileEntryField, 0, kValidEvents},
    {ClassEnum::Submenu, kMenuYes, kValidEvents | kAccessible | kInsertDroppedBefore},
    {ClassEnum::NotebookPage, kPageYes, 0},
    {ClassEnum::PopUpMenu, kMenuYes, kValidEvents | kInsertDroppedBefore},
    {ClassEnum::NotebookPageCanvas, kPageYes, 0},
    {ClassEnum::Graph, kDirectEdit, 0},
    {ClassEnum::Calendar, kDirectEdit, 0},
    {ClassEnum::OCX, kDirectEdit, 0},
    {ClassEnum::JavaBean, 0, kDirectEdit},
    {ClassEnum::VScrollBar, kTabStop, 0},
    {ClassEnum::HScrollBar, kTabStop, 0},
};

// The class's answer, or the base's when the class gives none.
bool classAnswer(ClassEnum type, Question q, bool base) {
  // For kValidEvents the MenuBar row has the bit in yes and gives true; the Submenu row has it in
  // no and gives false; the PushButton row has it in neither and gives base, as does Timer, which
  // has no row at all.
  for (const ClassAnswers& a : kClassAnswers)
    if (a.type == type) return (a.yes & q) ? true : (a.no & q) ? false : base;
  return base;
}

// Notebook pages exist in two types, and the methods below treat both alike, so page rules should
// test this rather than a single type.
bool isPageType(ClassEnum type) { return type == ClassEnum::NotebookPage || type == ClassEnum::NotebookPageCanvas; }

}  // namespace

// The spin button answers its control type (4000, 4001), so its questions
// go by the class's own type.
#define KAPES_QUESTION(name, question)                                                     \
  template <class Base>                                                                    \
  bool KAPESPart<Base>::name(Environment* ev) {                                            \
    const M_PWindow* meta = this->metaclassObject();                                       \
    return classAnswer(meta ? meta->getControlID(ev) : ClassEnum::NoPartType, question, Base::name(ev)); \
  }
// Each use defines the KAPESPart method of that name. A part without a metaclass object is looked
// up as NoPartType, which has no row, and so gets the base's answer. Base::name(ev) is an
// argument, so it runs on each call, even when the row then decides.
KAPES_QUESTION(mayBecomeParentOrOwner, kParentOrOwner)
KAPES_QUESTION(mayHaveGrid, kGrid)
KAPES_QUESTION(isDirectEditType, kDirectEdit)
KAPES_QUESTION(mayMultipleControlsBeAdded, kMultipleControls)
KAPES_QUESTION(drawnOnParent, kDrawnOnParent)
KAPES_QUESTION(childrenAreDrawnOn, kChildrenDrawnOn)
KAPES_QUESTION(hasDefaultChild, kDefaultChild)
KAPES_QUESTION(isDeleteWithLastChildType, kDeleteWithLastChild)
KAPES_QUESTION(isResizeWhenFontOrTextChanges, kResizeWithFontOrText)
KAPES_QUESTION(doesAutoResizeChildren, kAutoResizesChildren)
KAPES_QUESTION(hasValidEvents, kValidEvents)
KAPES_QUESTION(isInsertDroppedPartsBefore, kInsertDroppedBefore)
// Whether the part may be a tab stop is its class's answer; its style bit
// says whether it is one now.
KAPES_QUESTION(isTabStopType, kTabStop)
#undef KAPES_QUESTION

template <class Base>
bool KAPESPart<Base>::isCurrentlyAccessible(Environment* ev) {
  // A notebook page is reached through its children while it has any.
  if (isPageType(this->queryControlType(ev))) return this->getPWindowCount(ev, 1) == 0;
  // Submenu is the one row that names this question, and it answers false. Other types that get
  // this far keep what Base says. The lookup goes by the control type here, not by the metaclass
  // as in the methods made by KAPES_QUESTION.
  return classAnswer(this->queryControlType(ev), kAccessible, Base::isCurrentlyAccessible(ev));
}

// Answers for a single child, where doesAutoResizeChildren answers for the part as a whole. A page
// refuses for each child, though its row says yes to kAutoResizesChildren. A frame window refuses
// only its client area; a null child gives true there. FrameWindowCanvas is not caught by the test
// and takes Base's answer.
template <class Base>
bool KAPESPart<Base>::isChildAutoResizable(Environment* ev, PWindow* child) {
  const ClassEnum type = this->queryControlType(ev);
  if (isPageType(type)) return false;
  if (type == ClassEnum::FrameWindow) return !(child && child->get_b_IAmClientArea(ev));
  return Base::isChildAutoResizable(ev, child);
}

// The parent of a page or a subfile entry field is told of the new name, so that its settings can
// follow. The parent may be null or the unattached marker, which is a pointer value of its own;
// both have to be ruled out before the call. Base's own work comes last for each type.
template <class Base>
void KAPESPart<Base>::afterSettingName(Environment* ev) {
  const ClassEnum type = this->queryControlType(ev);
  if (isPageType(type) || type == ClassEnum::SubfileEntryField)
    if (PWindow* parent = this->get_pPWParentNoExceptions(ev); parent && parent != unattached<PWindow>())
      parent->refreshSettingsNotebook(ev, "name");
  Base::afterSettingName(ev);
}

template <class Base>
void KAPESPart<Base>::initDefaultAttributes(Environment* ev) {
  // Base goes first, so that the size chosen below replaces the one it set. A type that is neither
  // a frame nor in kDefaultSizes keeps Base's width and height.
  Base::initDefaultAttributes(ev);
  const ClassEnum type = this->queryControlType(ev);
  if (isFrameType(type)) {
    // A new frame window takes the share of the screen its class gives.
    long left = 0, bottom = 0, width = 0, height = 0;
    // Only the width and height are used; the left and bottom that getDefaultRect also fills in
    // are not stored.
    this->metaclassObject()->getDefaultRect(ev, left, bottom, width, height);
    this->_set_l_Width(ev, width);
    this->_set_l_Height(ev, height);
  } else if (const DefaultSize* size = defaultSizeOf(type)) {
    this->_set_l_Width(ev, size->width);
    this->_set_l_Height(ev, size->height);
  }
}

// The common shape of a part's line: head, version, rectangle, styles with
// enabled and visible, link, text, colours, fonts, tooltip, event links.
template <class Base>
IString KAPESPart<Base>::getAttributesAsString(Environment* ev) {
  IString text;
  const ClassEnum type = this->queryControlType(ev);
  // Frames carry a version number of their own in the head, so a change to the frame's line and a
  // change to the other parts' lines are counted apart.
  appendHead(this, text, ev, isFrameType(type) ? kFrameAttributeTextVersion : kAttributeTextVersion);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, this->isStylesType(ev) ? 7 : 4);
  getLink(this, text, ev);
  if (this->isTextType(ev)) appendTextItem(text, this->queryWindowText(ev));
  getInfoFromStyles(type, this->_get_ul_Styles(ev), this->_get_ul_ExtStyles(ev), text);
  // The colours go out in one of two ways. With extra areas the selectors are 0 and the count is
  // passed. Otherwise bit 1 stands for colour area 0 and bit 2 for area 1, each set if
  // getColorAreaIndex finds the area, that is, does not return -1: area 0 alone gives 1, both give
  // 3.
  const long extra = static_cast<long>(this->extraColorAreas(ev));
  const int selectors = (this->getColorAreaIndex(ev, 0) != -1 ? 1 : 0) | (this->getColorAreaIndex(ev, 1) != -1 ? 2 : 0);
  getColor(this, text, ev, extra ? 0 : selectors, static_cast<int>(extra));
  // This one body serves each Base, so whether the part is a text window is asked at run time.
  // Going by PWindow first lets the same cast compile for all of them. A part that is no
  // PTextWindow gets no font item.
  if (auto* textPart = dynamic_cast<PTextWindow*>(static_cast<PWindow*>(this))) getFontsInfo(textPart, text, ev);
  getTooltipText(this, text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

// The template's bodies stand in this source file, so other sources can link only to the versions
// made here. A part class built on a new Base needs its line in this list, or its methods will be
// missing at link time.
template class KAPESPart<PWindow>;
template class KAPESPart<PTextWindow>;
template class KAPESPart<PContainerWindow>;
template class KAPESPart<PDBWindow>;
template class KAPESPart<PMultTextWindow>;
template class KAPESPart<PFormatTextWindow>;
template class KAPESPart<PFormatEntryWindow>;
template class KAPESPart<PGraphicWindow>;

// --- the audio part

PARTMODEL_SCHEMA_CLASS(KAPESAudio, "control\\common\\saudio", "KAPESAudio", kAudioGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESAudio, CONTROLKIT_AUDIO_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESAudio, CONTROLKIT_AUDIO_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESAudio, CONTROLKIT_AUDIO_LINE)

void KAPESAudio::initDefaultAttributes(Environment* ev) {
  // The leaf part's defaults come first, so that the audio's schema defaults have the last word on
  // anything both set.
  KAPESLeafPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
}

// The audio's own attributes are copied ahead of the inherited ones, the reverse of the order in
// its default and stream methods.
void KAPESAudio::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

// Builds the line itself and does not call the common version. The schema items stand between the
// link and the styles, and there is no colour, font or tooltip step. The 4 given to getSEV is what
// the common version passes for a part whose isStylesType is false.
IString KAPESAudio::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getLink(this, text, ev);
  appendSchemaItems(text, ev);
  getSEV(this, text, ev, 4);
  getActionSubroutine(this, text, ev);
  return text;
}

// The inherited data goes out ahead of the audio's own. internalize_from_stream has to read in the
// same order, so the two methods must be changed together.
void KAPESAudio::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

// Mirrors externalize_to_stream step by step. With the two calls exchanged, the audio's attributes
// would be read from the bytes that the leaf part wrote.
void KAPESAudio::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

// Both calls add to the same list, so the inherited pairs stand ahead of the audio's own.
void KAPESAudio::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- the notebook

PARTMODEL_SCHEMA_CLASS(KAPESNotebookPart, "control\\common\\snotebk", "KAPESNotebook", 0)

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESNotebookPart, CONTROLKIT_NOTEBOOK_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESNotebookPart, CONTROLKIT_NOTEBOOK_ATTRIBUTES)

void KAPESNotebookPart::initDefaultAttributes(Environment* ev) {
  // The base class call and the schema defaults come first and the size last, so a new notebook is
  // 250 by 250 whatever they chose.
  KAPESContainerPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  this->_set_l_Width(ev, 250);
  this->_set_l_Height(ev, 250);
}

// The version is tested after the base class has read its share of the stream. Anything below
// 0x60000 is taken as the older layout: 0x50000 would be converted, 0x60000 itself is left as it
// is.
void KAPESNotebookPart::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESContainerPart::internalize_from_stream(s);
  if (storedMinorVersion() < 0x60000) {
    // The older layout's four numbers go; its text is the notebook's no more.
    Environment* ev = ormel::ormelGetGlobalEnvironment();
    // The values are dropped, but they must still be read: without this the stream would stand
    // four numbers short, and whatever is read next would start in the wrong place.
    for (int i = 0; i < 4; ++i) s.read_long();
    // Raising the number marks the part as converted, so that it no longer counts as one of the
    // older layout.
    _set_ul_MinorVersion(ev, 0x60000);
    setTextOnly(ev, "");
  }
}

// Unlike the common version, this one has no link, text or tooltip step. The 3 given to getColor
// names both colour areas outright, where the common version would first ask whether each exists.
IString KAPESNotebookPart::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getColor(this, text, ev, 3, 0);
  getFontsInfo(this, text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

namespace {
// The group goes with the number in each setNylException call, and a number has its meaning only
// inside its group.
constexpr unsigned long kNotebookGroup = 33000;
constexpr unsigned long kNotebookMisplaced = 1;
constexpr unsigned long kNotebookChildNoPage = 2;
constexpr unsigned long kNoPageWithHandle = 4;
}  // namespace

// The base class has the first word, and its refusal is passed on with no notebook exception
// added. After that the parent must be a canvas, a notebook page, or a frame window whose class
// has a real part type. A null or unattached parent leaves meta null, so it is reported as
// misplaced like a parent of the wrong class.
bool KAPESNotebookPart::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  if (!KAPESContainerPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  const M_PWindow* meta = parentPart && parentPart != unattached<PWindow>() ? parentPart->metaclassObject() : nullptr;
  if (meta && (meta->isCanvasType(ev) ||
               (meta->isFrameWindowType(ev, 0) && meta->getControlID(ev) != ClassEnum::NoPartType) ||
               meta->isNotebookPageType(ev)))
    return true;
  setNylException(this, kNotebookGroup, kNotebookMisplaced);
  return false;
}

// The candidate comes as a part or as a class name, and admittedClass turns either into its
// metaclass. Null from there means refused already, so nothing is added to it here. Only notebook
// pages are let in. With quiet set, the method answers without setting its own exception, which
// suits a caller that merely wants to know.
bool KAPESNotebookPart::mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check,
                                          bool quiet) {
  M_PWindow* meta = admittedClass(ev, child, className, check, quiet, kNotebookGroup);
  if (meta == nullptr) return false;
  if (meta->isNotebookPageType(ev)) return true;
  if (!quiet) setNylException(this, kNotebookGroup, kNotebookChildNoPage);
  return false;
}

// The refresh follows the base class call, so that the settings show the children in their new
// order.
void KAPESNotebookPart::moveChildPWindow(Environment* ev, long from, long to) {
  KAPESContainerPart::moveChildPWindow(ev, from, to);
  refreshSettingsNotebook(ev, "children");
}

// The child has to be gone from the notebook before the settings are refreshed, or they would
// still list it. The refresh is made only if the notebook has a settings object.
void KAPESNotebookPart::deleteChild(Environment* ev, PWindow* child) {
  KAPESContainerPart::deleteChild(ev, child);
  if (get_pSettings(ev)) refreshSettingsNotebook(ev, "children");
}

// Walks the direct children: false starts the walk and true goes on with it. Children that are no
// pages are passed over, and the first page with the handle wins. If none has it the result is
// null, and an exception is set only when report is true, so a caller that passes false must rely
// on the null.
KAPESNotebookPagePart* KAPESNotebookPart::getNotebookPagePWindowWithPageHandle(Environment* ev, unsigned long handle,
                                                                               bool report) {
  for (PWindow* child = getNextShallowPWindow(ev, false, 1); child; child = getNextShallowPWindow(ev, true, 1))
    if (auto* page = dynamic_cast<KAPESNotebookPagePart*>(child); page && page->get_ulPageId(ev) == handle)
      return page;
  if (report) setNylException(this, kNotebookGroup, kNoPageWithHandle);
  return nullptr;
}

void KAPESNotebookPart::addChildPWindow(Environment* ev, PWindow* child, long index) {
  KAPESContainerPart::addChildPWindow(ev, child, index);
  // When the base class could not add the child, neither the page, the settings nor the notebook's
  // own flag may be touched.
  if (checkException(ev)) return;
  // The cast is null for a child that is no page, and only this step is then left out; the
  // settings refresh and pageAddedNotShown_ follow for any child that was added.
  if (auto* page = dynamic_cast<KAPESNotebookPagePart*>(child)) page->set_bUpdateNBAfterNewNBPAdded(ev, false);
  if (get_pSettings(ev)) refreshSettingsNotebook(ev, "children");
  pageAddedNotShown_ = true;
}

// Going back to a default colour destroys the notebook's window and makes it again, whichever area
// is meant and whatever updateWindow says. Setting a particular colour leaves the window in place.
void KAPESNotebookPart::setColor(Environment* ev, unsigned long area, unsigned long red, unsigned long green,
                                 unsigned long blue, bool isDefault, bool updateWindow) {
  KAPESContainerPart::setColor(ev, area, red, green, blue, isDefault, updateWindow);
  if (isDefault) destroyThenRecreateIWindow(ev, false);
}

void KAPESNotebookPart::restorePWindow(Environment* ev, QWidget* parentWindow, long index) {
  // The flag is true just for the length of the base class call, so code reached from there can
  // tell that pages are being restored. It is cleared again before page selection is enabled and
  // the window is shaken.
  pagesBeingAdded_ = true;
  KAPESContainerPart::restorePWindow(ev, parentWindow, index);
  pagesBeingAdded_ = false;
  OmnuiControls::instance()->enableNotebookPageSelect(get_pIWindow(ev));
  OmnuiControls::shakeIWindow(get_pIWindow(ev));
}

void KAPESNotebookPagePart::setTextAndValidationFlags(Environment* ev, const char* text, const char* flags) {
  OmnuiControls::instance()->setTextAndValidationFlags(ev, text, flags, this);
}

// Puts the page's line together from its own item lists rather than by the common version. The
// order is the head, the place, the tab items, the spare text, the page's items and the event
// links. The place is fetched once into a record, from which the line macro takes its fields.
IString KAPESNotebookPagePart::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  const RunTimeRectangle place = runTimeRectangle(this, ev);
  CONTROLKIT_NOTEBOOKPAGE_PLACE_LINE(PARTMODEL_RECORD_LINE_ITEM, place)
  CONTROLKIT_NOTEBOOKPAGE_TAB_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  // A second text the run time passes over.
  const struct {
    const char* spare;
  } spare{"?"};
  CONTROLKIT_NOTEBOOKPAGE_SPARE_LINE(PARTMODEL_RECORD_LINE_ITEM, spare)
  CONTROLKIT_NOTEBOOKPAGE_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

namespace {
// The page's numbers start again at 1 in a group of their own: 1 with group 33000 is a misplaced
// notebook, while 1 with 37000 is a page outside a notebook.
constexpr unsigned long kPageGroup = 37000;
constexpr unsigned long kPageNotInNotebook = 1;
constexpr unsigned long kPageChildMayStandOnCanvas = 2;
constexpr unsigned long kPageChildRefused = 3;
constexpr unsigned long kPageGlassOfNoObject = 10;
constexpr unsigned long kPageGlassWithoutMonitor = 11;
constexpr unsigned long kPageMonitorWithoutGlassMaker = 12;
}  // namespace

// The monitor is deleted through its glass maker, so one without a glass maker is reported and
// left alone, and the parent is then not told. A page that has no monitor skips the deletion but
// still tells its parent.
void KAPESNotebookPagePart::deleteMonitor(Environment* ev) {
  if (IWindowMonitor* monitor = get_pIWindowMonitor(ev)) {
    if (!monitor->glassMaker()) return setNylException(this, kPageGroup, kPageMonitorWithoutGlassMaker);
    monitor->deleteByGlassMaker();
  }
  // Unlike get_pPWParentNoExceptions, this call can leave an exception, so that is checked before
  // the parent is used. The parent's monitor is told only if there is one.
  PWindow* parent = get_pPWParent(ev);
  if (checkException(ev) || !parent) return;
  if (IWindowMonitor* parentMonitor = parent->get_pIWindowMonitor(ev)) parentMonitor->childChanged(this, 4);
}

// Works for whatever part is passed in; this page serves only to carry the exception. The object
// test has to come before the first call on the part. The monitor may itself have no glass maker,
// in which case null comes back with no exception set, so callers must test the pointer.
DGlassMaker* KAPESNotebookPagePart::getGlassMaker(Environment* ev, PWindow* part) {
  if (!part || !ormel::ormelIsObj(part)) {
    setNylException(this, kPageGroup, kPageGlassOfNoObject);
    return nullptr;
  }
  IWindowMonitor* monitor = part->get_pIWindowMonitor(ev);
  if (!monitor) {
    setNylException(this, kPageGroup, kPageGlassWithoutMonitor);
    return nullptr;
  }
  return monitor->glassMaker();
}

// The rule is narrower than the notebook's own: the parent must be a notebook. This is the
// counterpart of KAPESNotebookPart::mayPWindowBeAdded, which lets in nothing but pages. A null
// parent is refused with the same exception.
bool KAPESNotebookPagePart::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  if (!KAPESContainerPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  const M_PWindow* meta = parentPart ? parentPart->metaclassObject() : nullptr;
  if (meta && meta->isNotebookType(ev)) return true;
  setNylException(this, kPageGroup, kPageNotInNotebook);
  return false;
}

bool KAPESNotebookPagePart::mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check,
                                              bool quiet) {
  M_PWindow* meta = admittedClass(ev, child, className, check, quiet, kPageGroup);
  if (meta == nullptr) return false;
  // The child is asked only when no class name is given, so a caller that passes a null className
  // must pass a part.
  const unsigned long value = className ? vpOfClassName(className) : child->get_ulVP(ev);
  const bool onCanvas = meta->mayBecomeAChildOfCanvas(ev, value);
  // A page holds one child at most. That child must be a canvas or something a canvas could hold,
  // must be able to fill a client area, and must not be a notebook. The exception depends on
  // onCanvas alone: a part that a canvas could hold gets number 2, even if the refusal came from
  // the page being full, and anything else gets number 3.
  if ((onCanvas || meta->isCanvasType(ev)) && getPWindowCount(ev, 1) == 0 && meta->mayBecomeClientArea(ev, value) &&
      !meta->isNotebookType(ev))
    return true;
  if (!quiet) setNylException(this, kPageGroup, onCanvas ? kPageChildMayStandOnCanvas : kPageChildRefused);
  return false;
}

void KAPESNotebookPagePart::setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  OmnuiControls* builder = OmnuiControls::instance();
  // Asked before the base class sets the styles, so that the page on top at this moment can be
  // brought back afterwards. A result of 0 means there is nothing to bring back.
  const unsigned long top = builder->queryTopPage(ev, this);
  KAPESContainerPart::setStyles(ev, styles, extStyles);
  builder->refreshPageMonitors(ev, this);
  // Set even if the base class left an exception. The steps after the check, updateAfterInsert_
  // and the return to the top page, are for success only.
  inserted_ = true;
  if (checkException(ev)) return;
  updateAfterInsert_ = true;
  if (top) builder->restoreTopPage(ev, this, top);
}

// The monitors are refreshed only for a page not yet marked as inserted. If makeIWindow or
// setStyles has set the mark already, the base class call is all that happens.
void KAPESNotebookPagePart::restorePWindow(Environment* ev, QWidget* parentWindow, long index) {
  KAPESContainerPart::restorePWindow(ev, parentWindow, index);
  if (inserted_) return;
  OmnuiControls::instance()->refreshPageMonitors(ev, this);
  inserted_ = true;
}

// The text is looked up as string 3000 through the metaclass. Without a metaclass object the
// string stays empty, and it is stored all the same.
void KAPESNotebookPagePart::initDefaultText(Environment* ev) {
  constexpr unsigned long kNewPageText = 3000;
  IString text;
  if (const M_PWindow* meta = metaclassObject()) meta->getStringResource(ev, text, kNewPageText, true, 0);
  _set_s_Text(ev, text);
}

// The follow-up applies only to a live window that is added to a given parent. It refreshes the
// monitors of parentPart, where setStyles and restorePWindow refresh by way of the page itself.
void KAPESNotebookPagePart::makeIWindow(Environment* ev, PWindow* parentPart, QWidget* owner, bool makeLive,
                                        bool initDefaults, bool addToParent, long passOn) {
  KAPESContainerPart::makeIWindow(ev, parentPart, owner, makeLive, initDefaults, addToParent, passOn);
  if (!addToParent || !makeLive || !parentPart) return;
  OmnuiControls::instance()->refreshPageMonitors(ev, parentPart);
  inserted_ = updateAfterInsert_ = true;
}

// updateAfterInsert_ is set before the refresh and inserted_ only after it, so code reached from
// the refresh does not see a newly made page as inserted yet. An exception from the base class
// leaves both flags as they were.
void KAPESNotebookPagePart::makeIWindowWithIndex(Environment* ev, PWindow* parentPart, bool makeLive,
                                                 bool initDefaults, bool refreshFont, long index, long internal) {
  KAPESContainerPart::makeIWindowWithIndex(ev, parentPart, makeLive, initDefaults, refreshFont, index, internal);
  if (checkException(ev)) return;
  updateAfterInsert_ = true;
  OmnuiControls::instance()->refreshPageMonitors(ev, parentPart);
  inserted_ = true;
}

// The notebook has to be brought up to date, not just the page. Nothing happens unless the page is
// attached and its notebook has both a monitor and a live window. The window is shaken first, so
// that the monitor refreshes from the result.
void KAPESNotebookPagePart::afterSettingText(Environment* ev) {
  KAPESContainerPart::afterSettingText(ev);
  PWindow* notebook = get_pPWParentNoExceptions(ev);
  if (!notebook || notebook == unattached<PWindow>()) return;
  IWindowMonitor* monitor = notebook->get_pIWindowMonitor(ev);
  QWidget* live = notebook->get_pIWindow(ev);
  if (!monitor || !live) return;
  OmnuiControls::shakeIWindow(live);
  monitor->refresh();
}

// The page is turned to first, so that its monitor, if it has one, is refreshed with the page
// already on top.
void KAPESNotebookPagePart::surfaceNotebookPage(Environment* ev) {
  OmnuiControls::instance()->turnToNotebookPage(ev, this);
  if (IWindowMonitor* monitor = get_pIWindowMonitor(ev)) monitor->refresh();
}

// --- the classes

namespace {

// The metaclasses made here share one C++ type and differ only in the type field, so that field is
// what tells a push button's metaclass from a slider's.
template <ClassEnum T>
OrmelObject* makeMetaclass() {
  auto* meta = new M_KAPESPart;
  meta->type = T;
  return meta;
}

// The object is made with new and handed over as a plain pointer, so it belongs to whoever calls
// the function.
template <class Type>
OrmelObject* makePart() {
  return new Type;
}

// The methods a part class introduces, in release order.
template <class Type>
std::vector<ormel::MethodSpec> introducedOf() {
  // A class without a specialization below adds no methods of its own. One that gains a method
  // needs a specialization, since nothing here warns about a missing one.
  return {};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESAudio>() {
  return {CONTROLKIT_AUDIO_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESAudio)};
}
// schemaSlots takes entries that carry their own slot number, such as 11 for setTickText, so gaps
// need not be filled in by hand as they are in the plain lists.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESSlider>() {
  return schemaSlots({CONTROLKIT_SLIDER_ATTRIBUTES(PARTMODEL_SCHEMA_SLOT, KAPESSlider){
      11, ORMEL_METHOD(KAPESSlider, setTickText)}});
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESMultiLineEdit>() {
  return {CONTROLKIT_MULTILINEEDIT_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESMultiLineEdit)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESPushButton>() {
  return {CONTROLKIT_PUSHBUTTON_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESPushButton)};
}
// The four entries with no name and no function hold the first four places, so the accessors begin
// at the fifth. Taking one out would move each accessor up by one.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESProgressBar>() {
  return {{"", nullptr},
          {"", nullptr},
          {"", nullptr},
          {"", nullptr},
          CONTROLKIT_PROGRESSBAR_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESProgressBar)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESCheckBox>() {
  return {CONTROLKIT_CHECKBOX_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESCheckBox)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESImage>() {
  return {{"", nullptr}, {"", nullptr}, {"", nullptr}, {"", nullptr},
          CONTROLKIT_IMAGE_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESImage)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESMediaPanel>() {
  return {CONTROLKIT_MEDIAPANEL_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESMediaPanel)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESCanvas>() {
  return {CONTROLKIT_CANVAS_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESCanvas)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESCalendar>() {
  return {CONTROLKIT_CALENDAR_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESCalendar)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESGraph>() {
  return {CONTROLKIT_GRAPH_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESGraph)};
}
// The numbers written out here jump from 12 to 15 and from 19 to 21. They must stay as they are
// when a method is added, because each one fixes its method's place.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESContainerControl>() {
  using K = KAPESContainerControl;
  // Slots 7 to 10 are empty, 11 and 12 the column list's accessors.
  return schemaSlots({CONTROLKIT_CONTAINERCONTROL_ATTRIBUTES(PARTMODEL_SCHEMA_SLOT, K){11, ORMEL_METHOD(K, _get_cols)},
                      {12, ORMEL_METHOD(K, _set_cols)},
                      {15, ORMEL_METHOD(K, makeNewColumn)},
                      {16, ORMEL_METHOD(K, deleteColumn)},
                      {17, ORMEL_METHOD(K, getColumnCount)},
                      {18, ORMEL_METHOD(K, set_sTitleOrFN)},
                      {19, ORMEL_METHOD(K, getNextColumn)},
                      {21, ORMEL_METHOD(K, getColumnWithIndex)},
                      {22, ORMEL_METHOD(K, setColumnAttributes)}});
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESVComponentReference>() {
  return {CONTROLKIT_VCOMPONENTREFERENCE_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESVComponentReference)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESDDEClient>() {
  return schemaSlots({CONTROLKIT_DDECLIENT_ATTRIBUTES(PARTMODEL_SCHEMA_SLOT, KAPESDDEClient)});
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESTimer>() {
  return {CONTROLKIT_TIMER_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESTimer)};
}
// The accessors come from KAPESIntervalPart, which the timer uses too. The list is kept for each
// class, so both name the same attributes, each under its own class.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESODBCInterface>() {
  return {CONTROLKIT_TIMER_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESODBCInterface)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESAnimationControl>() {
  using K = KAPESAnimationControl;
  const ormel::MethodSpec empty{"", nullptr};
  return {empty, empty, empty, empty, CONTROLKIT_ANIMATIONCONTROL_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, K)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESOCX>() {
  return {CONTROLKIT_EMBEDDED_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESOCX)};
}
// The embedded part's accessors stand ahead of the bean's own. The stream has it the other way
// round, with the bean's field first, so neither order can be taken from the other.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESJavaBean>() {
  return {CONTROLKIT_EMBEDDED_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESJavaBean)
              CONTROLKIT_JAVABEAN_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESJavaBean)};
}
// Nine empty places come first, so the two page methods are the tenth and eleventh entries and the
// attribute accessors start at the twelfth.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESNotebookPart>() {
  std::vector<ormel::MethodSpec> methods(9, ormel::MethodSpec{"", nullptr});
  methods.push_back(ORMEL_METHOD(KAPESNotebookPart, getNotebookPagePWindowWithPageHandle));
  methods.push_back(ORMEL_METHOD(KAPESNotebookPart, areNBPsBeingAdded));
  methods.insert(methods.end(), {CONTROLKIT_NOTEBOOK_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESNotebookPart)});
  return methods;
}
// After nine empty places the five page methods take places 10 to 14, three more empty ones fill
// 15 to 17, and set_bUpdateNBAfterNewNBPAdded is the eighteenth.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESNotebookPagePart>() {
  using K = KAPESNotebookPagePart;
  std::vector<ormel::MethodSpec> methods(9, ormel::MethodSpec{"", nullptr});
  methods.insert(methods.end(), {ORMEL_METHOD(K, set_ulPageId), ORMEL_METHOD(K, get_ulPageId),
                                 ORMEL_METHOD(K, surfaceNotebookPage), ORMEL_METHOD(K, deleteMonitor),
                                 ORMEL_METHOD(K, getGlassMaker), {"", nullptr}, {"", nullptr}, {"", nullptr},
                                 ORMEL_METHOD(K, set_bUpdateNBAfterNewNBPAdded)});
  return methods;
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESMenuItem>() {
  return {CONTROLKIT_MENUITEM_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESMenuItem)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESPopUpMenu>() {
  using K = KAPESPopUpMenu;
  return {ORMEL_METHOD(K, get_pIFrameWindow), ORMEL_METHOD(K, set_pIFrameWindow), ORMEL_METHOD(K, get_pIMenuBar),
          ORMEL_METHOD(K, set_pIMenuBar),     ORMEL_METHOD(K, get_ulIMenuItemID), ORMEL_METHOD(K, set_ulIMenuItemID)};
}
// Eight empty places here, not nine as for the notebook and its page, so the frame's accessors
// start at the ninth. The two methods about child types follow the accessors, so a new attribute
// would move them.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESFramePart>() {
  using K = KAPESFramePart;
  std::vector<ormel::MethodSpec> methods(8, ormel::MethodSpec{"", nullptr});
  methods.insert(methods.end(), {CONTROLKIT_FRAMEWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, K)
                                 ORMEL_METHOD(K, getTypesOfChildren), ORMEL_METHOD(K, getFrameWindowChildType)});
  return methods;
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESSubfile>() {
  using K = KAPESSubfile;
  return schemaSlots({CONTROLKIT_SUBFILE_ATTRIBUTES(PARTMODEL_SCHEMA_SLOT, K){13, ORMEL_METHOD(K, getSelection)}});
}
// Ten empty places lead here. The accessors come next, then the value lists, then the methods for
// single entries, so an attribute added to the schema would shift all that follow it.
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESSubfileEntryField>() {
  using K = KAPESSubfileEntryField;
  std::vector<ormel::MethodSpec> methods(10, ormel::MethodSpec{"", nullptr});
  methods.insert(methods.end(),
                 {CONTROLKIT_SUBFILEENTRYFIELD_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, K) ORMEL_METHOD(K, _get_values), ORMEL_METHOD(K, _set_values), ORMEL_METHOD(K, _get_dbvalues),
                  ORMEL_METHOD(K, _set_dbvalues), ORMEL_METHOD(K, getMultTextEntry),
                  ORMEL_METHOD(K, addMultTextEntry), ORMEL_METHOD(K, deleteMultTextEntry),
                  ORMEL_METHOD(K, getMultTextEntryCount)});
  return methods;
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESScrollBar>() {
  return {CONTROLKIT_SCROLLBAR_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESScrollBar)};
}
template <>
std::vector<ormel::MethodSpec> introducedOf<KAPESStatusBar>() {
  return {CONTROLKIT_STATUSBAR_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, KAPESStatusBar)};
}

}  // namespace

// Makes the metaclass and the class for one part. k##T##Info is declared early because
// ORMEL_DEFINE_CLASS names it, while its body needs M_KAPES##T##NewClass, which the macro's first
// use brings in. The order of the base tests matters: is_base_of_v is true for distant ancestors
// too, so a more derived window class must be tested before those it derives from, with
// PTextWindow last. A Type that matches none of them gets PWindow as its base.
#define PARTMODEL_DEFINE_PART_CLASS(T, Type)                                                                    \
  namespace {                                                                                                   \
  ormel::ClassInfo m##T##Info() {                                                                               \
    return {"M_KAPES" #T, kPartModule, &M_PWindowNewClass, nullptr, &makeMetaclass<ClassEnum::T>, nullptr,      \
            nullptr, {}, {}, 0};                                                                                \
  }                                                                                                             \
  ormel::ClassInfo k##T##Info();                                                                                \
  }                                                                                                             \
  ORMEL_DEFINE_CLASS(M_KAPES##T, M_KAPESPart, kPartModule, m##T##Info);                                         \
  ORMEL_DEFINE_CLASS(KAPES##T, Type, kPartModule, k##T##Info);                                                  \
  namespace {                                                                                                   \
  ormel::ClassInfo k##T##Info() {                                                                               \
    ormel::NewClassFunction base = &PWindowNewClass;                                                            \
    if (std::is_base_of_v<PContainerWindow, Type>)                                                              \
      base = &PContainerWindowNewClass;                                                                         \
    else if (std::is_base_of_v<PFormatEntryWindow, Type>)                                                       \
      base = &PFormatEntryWindowNewClass;                                                                       \
    else if (std::is_base_of_v<PFormatTextWindow, Type>)                                                        \
      base = &PFormatTextWindowNewClass;                                                                        \
    else if (std::is_base_of_v<PMultTextWindow, Type>)                                                          \
      base = &PMultTextWindowNewClass;                                                                          \
    else if (std::is_base_of_v<PDBWindow, Type>)                                                                \
      base = &PDBWindowNewClass;                                                                                \
    else if (std::is_base_of_v<PGraphicWindow, Type>)                                                           \
      base = &PGraphicWindowNewClass;                                                                           \
    else if (std::is_base_of_v<PTextWindow, Type>)                                                              \
      base = &PTextWindowNewClass;                                                                              \
    return {"KAPES" #T, kPartModule, base, &M_KAPES##T##NewClass, &makePart<Type>, nullptr, nullptr,             \
            introducedOf<Type>(), {}, 0};                                                                       \
  }                                                                                                             \
  }
// The list supplies the pairs of T and Type. T must also be a ClassEnum name, since it goes into
// makeMetaclass, and T rather than Type gives the run-time names, with KAPES or M_KAPES in front.
PARTMODEL_PART_CLASSES(PARTMODEL_DEFINE_PART_CLASS)
#undef PARTMODEL_DEFINE_PART_CLASS

void buildPartClasses() {
// Calls the NewClass function of each class on the list that defined them, so a part added to
// PARTMODEL_PART_CLASSES is both defined and built with no further change here.
#define PARTMODEL_BUILD_PART_CLASS(T, Type) KAPES##T##NewClass(0, 0);
  PARTMODEL_PART_CLASSES(PARTMODEL_BUILD_PART_CLASS)
#undef PARTMODEL_BUILD_PART_CLASS
}

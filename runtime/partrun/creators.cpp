#include "runtime/partrun/creators.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

#include "gui/controlkit/extent.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "runtime/partrun/composite/calendarpart.h"
#include "runtime/partrun/composite/canvaspart.h"
#include "runtime/partrun/composite/componentref.h"
#include "runtime/partrun/composite/containerpart.h"
#include "runtime/partrun/composite/ddeclient.h"
#include "runtime/partrun/composite/graphpart.h"
#include "runtime/partrun/composite/mediaparts.h"
#include "runtime/partrun/composite/notebookpart.h"
#include "runtime/partrun/composite/ocxpart.h"
#include "runtime/partrun/composite/odbcpart.h"
#include "runtime/partrun/composite/picturepart.h"
#include "runtime/partrun/controls/choiceparts.h"
#include "runtime/partrun/controls/comboparts.h"
#include "runtime/partrun/controls/listbox.h"
#include "runtime/partrun/controls/menuparts.h"
#include "runtime/partrun/controls/messagesubfile.h"
#include "runtime/partrun/controls/progresspart.h"
#include "runtime/partrun/controls/scrollbarpart.h"
#include "runtime/partrun/controls/statusbar.h"
#include "runtime/partrun/controls/subfilepart.h"
#include "runtime/partrun/controls/textparts.h"
#include "runtime/partrun/controls/textspinbutton.h"
#include "runtime/partrun/controls/timerpart.h"
#include "runtime/partrun/controls/valueparts.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/partstyle.h"
#include "runtime/partrun/persistent/componentreftypes.h"
#include "runtime/partrun/persistent/containertypes.h"
#include "runtime/partrun/persistent/controltypes.h"
#include "runtime/partrun/persistent/ddeclienttypes.h"
#include "runtime/partrun/persistent/gaugetypes.h"
#include "runtime/partrun/persistent/mediatypes.h"
#include "runtime/partrun/persistent/menutypes.h"
#include "runtime/partrun/persistent/odbctypes.h"
#include "runtime/partrun/persistent/parttypes.h"
#include "runtime/partrun/persistent/picturetypes.h"
#include "runtime/partrun/persistent/subfiletypes.h"

namespace partrun {

namespace {

IColor colorOfWord(std::int32_t word) {
  auto w = static_cast<std::uint32_t>(word);
  return IColor(static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w));
}

// The window's rectangle. A record's "bottom" is the part's bottom edge:
// from major version 3 measured down from the parent's top edge, as the
// designer writes it; older records measure it up from the parent's bottom
// edge.
IRectangle placement(const VersionPiece& version, const Placement& place, IWindow* parent) {
  // The record keeps what it holds; the window stands within the bound the
  // designer sizes windows to.
  const long left = controlkit::boundedExtent(place.left), bottom = controlkit::boundedExtent(place.bottom);
  const long width = controlkit::boundedExtent(place.width), height = std::labs(controlkit::boundedExtent(place.height));
  long top = bottom - height;
  if (version.versionMajor < 3 && parent) top = static_cast<long>(parent->size().height()) - bottom - height;
  if (top < 0) top = 0;
  return IRectangle(IPoint(left, top), ISize(width, height));
}

// The point where a part without a size stands (a timer, a DDE client): y
// as stored from major version 3, older records counting it from the
// parent's height (no height to subtract).
IRectangle pointPlacement(const VersionPiece& version, std::int32_t left, std::int32_t bottom, IWindow* parent) {
  long y = controlkit::boundedExtent(bottom);
  if (version.versionMajor < 3 && parent) y = static_cast<long>(parent->size().height()) - y;
  return IRectangle(IPoint(controlkit::boundedExtent(left), y), ISize(0, 0));
}

template <class Attrs>
const Attrs* recordOf(const CreateArguments& args) {
  using Part = std::conditional_t<
      std::is_same_v<Attrs, FrameWindowAttributes>, FrameWindowPControl,
      std::conditional_t<std::is_same_v<Attrs, PushButtonAttributes>, PushButtonPControl,
                         std::conditional_t<std::is_same_v<Attrs, EntryFieldAttributes>, EntryFieldPControl,
                                            StaticTextPControl>>>;
  auto* part = dynamic_cast<Part*>(args.partObject->persistentPart());
  return part ? &part->attributes() : nullptr;
}

// The style pair of a record, with the visibility bits cleared so that
// the window is made hidden; `stored` gets the extended word as it was
// before (for a type's own tests).
void windowStylePair(const StylePiece& record, std::uint32_t versionMajor, const char* typeName,
                     std::uint32_t& style, std::uint32_t& extended, std::uint32_t* stored = nullptr) {
  convertPartStyle(record, versionMajor, IString(typeName), style, extended);
  // Records before major version 3 kept some bits of the extended word
  // elsewhere: the buttons' bit (a graphic push button's picture-sized
  // one) a place lower, the static text's centred and right placement
  // there instead of in the first word.
  constexpr std::uint32_t kOlderButtonBit = 0x1000u, kButtonBit = 0x10000u;
  constexpr std::uint32_t kOlderTextCenter = 0x400u, kOlderTextRight = 0x100000u;
  const std::string_view type(typeName);
  const bool button = type == "KAPESGraphicPushButton" || type == "KAPESPushButton" || type == "KAPESRadioButton" ||
                      type == "KAPESCheckBox";
  if (versionMajor < 3 && button && (extended & kOlderButtonBit)) extended = (extended & ~kOlderButtonBit) | kButtonBit;
  if (versionMajor < 3 && type == "KAPESStaticText") {
    if (extended & kOlderTextCenter) style |= kTextCenterStyle;
    if (extended & kOlderTextRight) style |= kTextRightStyle;
    extended &= ~(kOlderTextCenter | kOlderTextRight);
  }
  if (stored) *stored = extended;
  style &= ~static_cast<std::uint32_t>(ICanvas::visible);
  extended &= ~static_cast<std::uint32_t>(ICanvas::visible);
}

// The first word of the style pair of one of the simple controls, with
// what every one of them shows of it: whether the Tab key reaches the
// window. A record below major version 1 keeps only the designer's bits of
// the older encoding, which hold none of these styles: nothing, and the
// window keeps its own.
template <class Record>
std::optional<std::uint32_t> controlStyle(const Record& a, const char* typeName, IWindow* window) {
  if (a.versionMajor < 1) return std::nullopt;
  std::uint32_t style = 0, extended = 0;
  windowStylePair(a, a.versionMajor, typeName, style, extended);
  if (auto* control = dynamic_cast<IControl*>(window)) control->enableTabStop((style & kControlTabStop) != 0);
  return style;
}

// A radio button with the group style starts a new group among its
// parent's radio buttons; one without it joins the group of the radio
// button made before it.
void placeInRadioGroup(IRadioButton& radio, bool startsGroup) {
  IWindow* parent = radio.parent();
  if (!parent) return;
  bool earlier = false;
  unsigned long last = 0, highest = 0;
  for (IWindow* child : parent->children()) {
    if (child == &radio) break;
    auto* other = dynamic_cast<IRadioButton*>(child);
    if (!other) continue;
    earlier = true;
    last = other->group();
    highest = std::max(highest, last);
  }
  if (earlier) radio.setGroup(startsGroup ? highest + 1 : last);
}

// The static text's placement and drawing styles.
void applyTextStyles(IStaticText& text, std::uint32_t style) {
  const IStaticText::Alignment across = (style & kTextRightStyle)    ? IStaticText::right
                                        : (style & kTextCenterStyle) ? IStaticText::center
                                                                     : IStaticText::left;
  const IStaticText::VerticalAlignment upDown = (style & kTextBottomStyle)   ? IStaticText::bottom
                                                : (style & kTextMiddleStyle) ? IStaticText::middle
                                                                             : IStaticText::top;
  text.setAlignment(across, upDown);
  text.setMultiLine((style & kTextWrapStyle) != 0);
  text.enableFillBackground((style & kTextFillStyle) != 0);
  text.enableHalftone((style & kTextHalftoneStyle) != 0);
  text.enableFrame((style & kTextFrameStyle) != 0);
  text.enableMnemonic((style & kTextMnemonicStyle) != 0);
  text.enableEllipsis((style & kTextEllipsisStyle) != 0);
}

// A part without a parent part: the run time shows it itself.
bool isTopLevel(const CreateArguments& args) { return args.options && args.options->fWindowPart != 0; }

PartSetting settingOf(const CreateArguments& args) {
  return PartSetting{args.descriptor, args.partObject, args.parentName, args.partName,
                     args.id,         args.parentWindow, args.ownerWindow, args.component};
}

// The record's font, unless the record keeps the default one. A record
// without a face name keeps the default face but still gets its size and
// styles. The three extra flags (the line over the text, smoothing off, the
// bitmap face preferred) count from major version 2; an older record's font,
// as a second font piece's, is neither smoothed nor a bitmap face.
std::optional<IFont> fontOfRecord(const FontPiece& a, std::uint32_t versionMajor) {
  if (a.defaultFont != 0) return std::nullopt;
  const unsigned long size = a.fontSize ? a.fontSize : 9;
  IFont font = a.fontName.empty() ? IFont() : IFont(a.fontName, size);
  font.setPointSize(size);
  font.setBold(a.fontBold != 0);
  font.setItalic(a.fontItalic != 0);
  font.setStrikeout(a.fontStrike != 0);
  font.setUnderscore(a.fontUnder != 0);
  const bool extras = versionMajor >= 2;
  font.setOverscore(extras && a.fontExtra1 != 0);
  font.setAntialiased(extras && a.fontExtra2 == 0);
  font.setPrefersBitmap(extras && a.fontExtra3 != 0);
  return font;
}

// A part on a canvas takes the canvas's font.
bool onCanvas(const CreateArguments& args) {
  return args.parentPart && args.parentWindow && std::string_view(args.parentPart->typeName()) == "KAPESCanvas";
}

// The record's font; a record that keeps the default font follows a canvas
// parent's font and keeps the class library's default under any other.
template <class Attrs>
void applyRecordFont(IWindow& w, const Attrs& a, const CreateArguments& args) {
  if (const std::optional<IFont> font = fontOfRecord(a, a.versionMajor)) w.setFont(*font);
  else if (!onCanvas(args)) w.keepDefaultFont();
}

// A menu's colours from its record, each unless the record keeps the
// default; `submenu` names a submenu of the menu (0 the menu itself).
void applyMenuColors(IMenu& menu, const ColorPiece& a, bool foreground, unsigned long submenu) {
  const IColor back = colorOfWord(a.backColor), fore = colorOfWord(a.foreColor);
  menu.setMenuColors(a.defaultBackColor == 0 ? &back : nullptr,
                     foreground && a.defaultForeColor == 0 ? &fore : nullptr, submenu);
}

// Whether the finish registers the record's hover text: a frame has none.
enum class HoverText { registered, none };
// Whether the record's colours go to the part's window or are left unused (a frame).
enum class RecordColours { window, unused };

// The steps every creator ends with.
template <class Attrs>
void finish(DControlBase& part, const Attrs& a, const IString& addLink, std::uint32_t allowLink, bool topLevel,
            const CreateArguments& args, HoverText hoverText = HoverText::registered,
            RecordColours colours = RecordColours::window) {
  IWindow* w = part.window();
  if (colours == RecordColours::window) {
    if (a.defaultBackColor == 0) w->setBackgroundColor(colorOfWord(a.backColor));
    if (a.defaultForeColor == 0) w->setForegroundColor(colorOfWord(a.foreColor));
  }
  applyRecordFont(*w, a, args);
  part.setLinksEnabled(static_cast<std::int32_t>(allowLink));
  if (!addLink.empty()) part.addLink(addLink);
  if (hoverText == HoverText::registered && !a.tipText.empty()) {
    IString tip = a.tipText;
    part.setTipText(w->handle(), tip, 1);
  }
  if (a.enabled == 0) w->disable();
  if (a.namedValueCount > 0) {
    part.attachOptionalHandlers();
    part.enableActions(1);
  }
  // "CREATE" is the run time's to announce, once it holds the new part.
  if (!topLevel) w->show(a.visible != 0);
}

EntryFieldDControl::HostField hostFieldOf(std::uint32_t dataType, std::uint32_t length, std::uint32_t decimals,
                                          std::uint32_t edit, const IString& editCode, std::uint32_t editParm,
                                          const IString& editWord, const IString& currency,
                                          const IString& decimalSymbol, const IString& thousandsSymbol) {
  EntryFieldDControl::HostField f{};
  f.dataType = static_cast<unsigned short>(dataType);
  f.length = static_cast<unsigned short>(length);
  f.decimals = static_cast<unsigned short>(decimals);
  f.editType = static_cast<unsigned short>(edit);
  f.editCode = editCode.empty() ? ' ' : editCode[1];
  f.modifier = static_cast<unsigned short>(editParm);
  f.editWord = editWord;
  f.placeholder = currency;
  f.decimalMark = decimalSymbol.empty() ? '.' : decimalSymbol[1];
  f.thousandsMark = thousandsSymbol.empty() ? ',' : thousandsSymbol[1];
  return f;
}

}  // namespace

std::int32_t createFrameWindowDControl(const CreateArguments& args, DControl** result) {
  const FrameWindowAttributes* a = recordOf<FrameWindowAttributes>(args);
  if (!a) return 1;
  std::uint32_t style = 0, extended = 0;
  convertPartStyle(*a, a->versionMajor, IString("KAPESFrameWindow"), style, extended);
  style &= ~static_cast<std::uint32_t>(IFrameWindow::visible);
  extended &= ~static_cast<std::uint32_t>(IFrameWindow::visible);
  // A frame off the task list is owned by a hidden tool window, which
  // keeps it off the list.
  std::unique_ptr<IFrameWindow> hider;
  CreateArguments owned = args;
  if (!(extended & kTaskListStyle)) {
    hider = std::make_unique<IFrameWindow>(1000, nullptr, nullptr, IRectangle(),
                                           IFrameWindow::defaultStyle() | IFrameWindow::toolWindow);
    hider->hide();
    owned.ownerWindow = hider.get();
  }
  // A record before major version 3 counts from the desktop's height.
  IRectangle rect = placement(*a, *a, a->versionMajor < 3 ? IWindow::desktopWindow() : nullptr);
  // The two resources of the frame's id go from the style when they are missing.
  auto probe = [&](std::uint32_t bit, plat::ResourceType kind) {
    if (!(extended & bit)) return;
    try {
      (void)IApplication::current().userResourceLibrary().resource(kind, args.id);
    } catch (const IAccessError&) {
      extended &= ~bit;
    }
  };
  probe(kIconStyle, plat::ResourceType::Icon);
  probe(kAcceleratorStyle, plat::ResourceType::Accelerators);
  auto part = std::make_unique<FrameWindowDControl>(settingOf(owned), rect, a->label, style,
                                                    extended | (hider ? kToolWindowExtended : 0),
                                                    static_cast<std::int32_t>(a->contextHelpButton));
  part->window()->hide();
  if (hider) part->setTaskListHider(std::move(hider));
  if (a->termOnClose) part->setTerminateOnClose(1);
  if (a->center) part->centerWindow();
  // A frame's stored colours are its title's, and the title bar is the
  // window system's: neither the frame's area nor its parts take them.
  finish(*part, *a, IString(), 1, true, args, HoverText::none, RecordColours::unused);
  if (a->versionMajor >= 3) {
    part->attachHelpHandler();
    if (a->contextHelpButton) part->enableContextHelp();
    if (a->focusHelp) part->setFocusHelp();
  }
  *result = part.release();
  return 0;
}

std::int32_t createPushButtonDControl(const CreateArguments& args, DControl** result) {
  const PushButtonAttributes* a = recordOf<PushButtonAttributes>(args);
  if (!a) return 1;
  auto part = std::make_unique<PushButtonDControl>(settingOf(args), placement(*a, *a, args.parentWindow), a->label);
  part->window()->hide();
  part->setValidate(static_cast<std::int32_t>(a->validate));
  // The record's help switch and border (its style's "no border" bit).
  std::int32_t help = a->helpEnable != 0 ? 1 : 0, border = a->border != 0 ? 1 : 0;
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  part->setAttributeValue("HELPENABLE", &ulong, &help);
  part->setAttributeValue("BORDER", &ulong, &border);
  controlStyle(*a, "KAPESPushButton", part->window());
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  std::uint32_t style = 0, extended = 0;
  windowStylePair(*a, a->versionMajor, "KAPESPushButton", style, extended);
  if (auto* button = dynamic_cast<IPushButton*>(part->window()); button && (extended & kButtonDefaultStyle)) {
    button->setDefault();
    button->setFocus();
  }
  // The caption takes the font the button ended with.
  if (auto* button = dynamic_cast<controlkit::ColourPushButton*>(part->window())) button->updateTextFont();
  *result = part.release();
  return 0;
}

std::int32_t createEntryFieldDControl(const CreateArguments& args, DControl** result) {
  const EntryFieldAttributes* a = recordOf<EntryFieldAttributes>(args);
  if (!a) return 1;
  EntryFieldDControl::HostField f = hostFieldOf(a->dataType, a->dataLength, a->decimals, a->edit, a->editCode,
                                                a->editParm, a->editWord, a->currencySymbol, a->decimalSymbol,
                                                a->thousandsSymbol);
  f.currency = a->outputCurrencySym;
  f.validity = static_cast<unsigned short>(a->validCheck);
  f.comparison = static_cast<unsigned short>(a->compareOp);
  f.compValue = a->compVal;
  f.rangeMin = a->rangeMin;
  f.rangeMax = a->rangeMax;
  auto part = std::make_unique<EntryFieldDControl>(settingOf(args), placement(*a, *a, args.parentWindow), f);
  part->window()->hide();
  controlkit::AEntryField& field = part->field();
  const auto style = controlStyle(*a, "KAPESEntryField", &field);
  if (style) {
    field.enableBorder((*style & kBorderStyle) != 0);
    if (*style & kEntryUnreadableStyle) field.setUnreadable();
  }
  // The record's extra style adds the keeping of the selection to the
  // converted styles.
  const std::uint32_t shown = style.value_or(0u) | (a->extraStyle ? kEntryKeepsSelectionStyle : 0u);
  field.enableSelectionKept((shown & kEntryKeepsSelectionStyle) != 0);
  field.enableAutoScroll(a->autoScroll != 0);
  if (a->textLimit) field.setLimit(a->textLimit);
  field.setReadOnly(a->readOnly != 0);
  field.setConvertToUpperCase(static_cast<int>(a->capsLock));
  field.setFieldExit(static_cast<int>(a->fieldExit));
  if (!a->text.empty()) field.displayValue(a->text, 0);
  if (a->dragEnable) part->enableDrag();
  if (a->dropEnable) part->enableDrop();
  part->setValidationMessage(a->validationMessage);
  part->setIoField(IString(args.partObject->persistentPart()->queryStringAttribute("IOFIELD", 0)));
  part->setAutoSelect(static_cast<std::int32_t>(a->autoSelect));
  part->setLeaveChecks(a->validateOnExit != 0 ? 1 : 0, a->formatOnExit != 0 ? 1 : 0);
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

std::int32_t createStaticTextDControl(const CreateArguments& args, DControl** result) {
  const StaticTextAttributes* a = recordOf<StaticTextAttributes>(args);
  if (!a) return 1;
  EntryFieldDControl::HostField f = hostFieldOf(a->dataType, a->dataLength, a->decimals, a->edit, a->editCode,
                                                a->editParm, a->editWord, a->currencySymbol, a->decimalSymbol,
                                                a->thousandsSymbol);
  f.currency = a->outputCurrencySym;
  const IString ioField(args.partObject->persistentPart()->queryStringAttribute("IOFIELD", 0));
  auto part = std::make_unique<StaticTextDControl>(settingOf(args), ioField, placement(*a, *a, args.parentWindow), f);
  part->window()->hide();
  if (auto* text = dynamic_cast<IStaticText*>(part->window()))
    if (const auto style = controlStyle(*a, "KAPESStaticText", text)) applyTextStyles(*text, *style);
  // The record's label is shown as the field formats it even when longer
  // than the field.
  part->setLabel(a->label, false);
  if (a->dragEnable) part->enableDrag();
  if (a->dropEnable) part->enableDrop();
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

// ---- check box, radio button and group box ----------------------------------------------

namespace {

template <class Part>
const auto* attributesOf(const CreateArguments& args) {
  auto* part = dynamic_cast<Part*>(args.partObject->persistentPart());
  return part ? &part->attributes() : nullptr;
}

template <class Live, class Persistent>
std::int32_t createCheckDControl(const CreateArguments& args, const char* typeName, DControl** result) {
  const CheckAttributes* a = attributesOf<Persistent>(args);
  if (!a) return 1;
  // An input/output part names the attribute that carries its value.
  IString ioField;
  if (a->ioField) ioField = IString(args.partObject->persistentPart()->queryStringAttribute("IOFIELD", 0));
  auto part = std::make_unique<Live>(settingOf(args), placement(*a, *a, args.parentWindow), ioField);
  part->window()->hide();
  const std::uint32_t style = controlStyle(*a, typeName, part->window()).value_or(0);
  if (auto* box = dynamic_cast<ICheckBox*>(part->window())) box->enableThreeStates((style & kCheckThreeStatesStyle) != 0);
  if (auto* radio = dynamic_cast<IRadioButton*>(part->window())) placeInRadioGroup(*radio, (style & kControlGroup) != 0);
  part->setLabel(a->label);
  part->setChecked(a->checked == 1);
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

}  // namespace

std::int32_t createCheckBoxDControl(const CreateArguments& args, DControl** result) {
  return createCheckDControl<CheckBoxDControl, CheckBoxPControl>(args, "KAPESCheckBox", result);
}

std::int32_t createRadioButtonDControl(const CreateArguments& args, DControl** result) {
  return createCheckDControl<RadioButtonDControl, RadioButtonPControl>(args, "KAPESRadioButton", result);
}

std::int32_t createGroupBoxDControl(const CreateArguments& args, DControl** result) {
  const GroupBoxAttributes* record = attributesOf<GroupBoxPControl>(args);
  if (!record) return 1;
  // A group box routes no actions and shows no hover text.
  GroupBoxAttributes a = *record;
  a.namedValueCount = 0;
  a.defaultBackColor = 1;
  auto part = std::make_unique<GroupBoxDControl>(settingOf(args), placement(a, a, args.parentWindow));
  part->window()->hide();
  part->setLabel(a.label);
  finish(*part, a, a.addLink, a.allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

// The window style word of a record: the stored one from major version 1,
// the designer's word before.
template <class Record>
std::uint32_t windowStyleWord(const Record& a) {
  return a.versionMajor >= 1 ? a.styles3 : a.styles;
}

std::int32_t createComboBoxDControl(const CreateArguments& args, DControl** result) {
  const ComboBoxAttributes* a = attributesOf<ComboBoxPControl>(args);
  if (!a) return 1;
  ComboBoxDControl::Setting combo;
  if (a->ioField) combo.ioField = IString(args.partObject->persistentPart()->queryStringAttribute("IOFIELD", 0));
  combo.hiddenValues = a->separator1Enabled == 1 && !a->separator1.empty();
  if (combo.hiddenValues) combo.valueSeparator = a->separator1[1];
  combo.severalItems = a->separator2Enabled == 1 && !a->separator2.empty();
  if (combo.severalItems) combo.itemSeparator = a->separator2[1];
  // The window style word keeps the kind in its two low bits: 1 simple,
  // 3 a drop-down list that takes no typing, else a drop-down box.
  const std::uint32_t kind = windowStyleWord(*a) & 3u;
  combo.kind = kind == 1 ? IComboBox::simple : kind == 3 ? IComboBox::readOnlyDropDown : IComboBox::dropDown;
  auto part = std::make_unique<ComboBoxDControl>(settingOf(args), placement(*a, *a, args.parentWindow), combo);
  part->window()->hide();
  for (const IString& value : a->values) part->addItemsAtEnd(value);
  if (part->box().count() > 0) part->box().select(0);
  part->setDataLength(a->dataLength);
  if (a->ioField && a->dataLength && combo.kind != IComboBox::readOnlyDropDown) part->box().setLimit(a->dataLength);
  if (a->dragEnable) part->enableDrag();
  if (a->dropEnable) part->enableDrop();
  // The record's two combination flags: whole items in the open list, and
  // field exit.
  if (a->comboFlag1) part->setIntegralHeight(1);
  if (a->comboFlag2) part->setFieldExit(1);
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

}  // namespace partrun

// ---- subfile and its columns -------------------------------------------------------------

namespace partrun {

std::int32_t createSubfileDControl(const CreateArguments& args, DControl** result) {
  const SubfileAttributes* a = attributesOf<SubfilePControl>(args);
  if (!a) return 1;
  PControl* persistent = args.partObject->persistentPart();
  const std::int32_t headings = a->columnHeadings ? VSubfile::kShowHeadings : 0;
  auto part = std::make_unique<VSubfile>(
      args.descriptor, args.partObject, args.parentName, args.partName, args.id, args.parentWindow, args.ownerWindow,
      placement(*a, *a, args.parentWindow), IString(persistent->queryStringAttribute("IOFIELD", 0)),
      a->columnTable, args.component, a->styles, static_cast<unsigned char>(a->selection), VSubfile::kShowButtons, 1,
      headings, a->horizontal ? 1 : 0, static_cast<std::int32_t>(a->versionMajor));
  part->window()->hide();
  controlkit::AContainerControl& grid = part->grid();
  if (a->styles3 & 0x10000u) part->enableTabStop();
  // The record's buttons; the strip opens at once only for showButtons 1,
  // on a double-click only for buttonsActive 1.
  grid.getSubfileToolbar()->changeButtons(a->toolbarButtons);
  if (a->defaultHeadingColor0 == 0) grid.setHeadingColor(0, colorOfWord(a->headingColor0));
  if (a->defaultHeadingColor1 == 0) grid.setHeadingColor(1, colorOfWord(a->headingColor1));
  if (a->verticalSeparator == 0) grid.showVerticalSeparator(0);
  if (a->leadingColumnSpace == 0) grid.enableLeadingColSpace(0);
  if (a->showButtons == 1) grid.getSubfileToolbar()->showButtons(1);
  if (a->buttonsActive == 1) grid.getSubfileToolbar()->enableButtonsActivation(1);
  if (a->itemSeparator == 1) grid.showItemHSeparator(1);
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  // The record's font for the rows and, from major version 2, the headings;
  // from version 3 the headings take the record's second font when it names
  // one, and on a canvas the canvas's font when it does not.
  if (const std::optional<IFont> font = fontOfRecord(*a, a->versionMajor)) {
    grid.setNonDefaultFont(2);
    grid.setFont(*font, 2);
    if (a->versionMajor >= 2) {
      grid.setNonDefaultFont(1);
      grid.setFont(*font, 1);
    }
  }
  if (a->versionMajor >= 3) {
    if (const std::optional<IFont> headings = fontOfRecord(a->secondFont, 0)) {
      grid.setNonDefaultFont(1);
      grid.setFont(*headings, 1);
    } else if (a->secondFont.defaultFont != 0 && onCanvas(args)) {
      grid.setFont(args.parentWindow->font(), 1);
    }
  }
  if (a->integralHeight) part->fitIntegralHeight();
  const std::array<IString, 6> tips = a->buttonTexts();
  for (unsigned long button = 1; button <= tips.size(); ++button)
    if (!tips[button - 1].empty()) part->setNavButtonText(button, tips[button - 1]);
  *result = part.release();
  return 0;
}

// A column adds itself to the subfile that holds it; without one it is
// not made.
std::int32_t createSubfileEntryFieldDControl(const CreateArguments& args, DControl** result) {
  const SubfileEntryFieldAttributes* a = attributesOf<SubfileEntryFieldPControl>(args);
  auto* grid = dynamic_cast<controlkit::AContainerControl*>(args.parentWindow);
  auto* subfile = grid ? dynamic_cast<VSubfile*>(grid->subfile()) : nullptr;
  if (!a || !subfile) return 1;
  auto part = std::make_unique<SubfileEntryFieldDControl>(args.descriptor, args.partObject, args.parentName,
                                                          args.partName, args.id, args.parentWindow,
                                                          args.ownerWindow, args.component);
  controlkit::SubfileColumnSpec spec;
  spec.name = a->fieldName;
  // Each line is resolved on its own: a message reference names a whole line.
  auto resolved = [&](IString line) {
    part->resolveText(line);
    return line;
  };
  IString heading = resolved(a->heading);
  if (a->headingLines >= 2) heading = heading + IString("\n") + resolved(a->heading2);
  if (a->headingLines >= 3) heading = heading + IString("\n") + resolved(a->heading3);
  spec.heading = heading;
  spec.hidden = a->hidden ? 1 : 0;
  spec.readOnly = a->readOnly ? 1 : 0;
  spec.numeric = a->dataType == 0 ? 1 : 0;
  spec.length = static_cast<unsigned short>(a->dataLength ? a->dataLength : 1);
  spec.decimals = static_cast<unsigned short>(a->decimals);
  if (a->validCheck == 2) {
    spec.minimum = a->rangeMin;
    spec.maximum = a->rangeMax;
  }
  spec.valueList = a->values.empty() ? 0 : 1;
  // The cell's format and checks, as an entry field of the same record
  // would have them.
  const EntryFieldDControl::HostField format =
      hostFieldOf(a->dataType, a->dataLength, a->decimals, a->edit, a->editCode, a->editParm, a->editWord,
                  a->currencySymbol, a->decimalSymbol, a->thousandsSymbol);
  spec.editType = format.editType;
  spec.editCode = format.editCode;
  spec.editModifier = format.modifier;
  spec.editWord = format.editWord;
  spec.currencyPlaceholder = format.placeholder;
  spec.decimalMark = format.decimalMark;
  spec.thousandsMark = format.thousandsMark;
  spec.currencySymbol = a->outputCurrencySym;
  if (a->validCheck == 1) {
    spec.comparison = 1;
    spec.comparisonType = static_cast<unsigned short>(a->compareOp);
    spec.comparisonValue = a->compVal;
  }
  spec.headingAlign = static_cast<unsigned char>(a->hdgAlign);
  spec.dataAlign = static_cast<unsigned char>(a->dataAlign);
  spec.upperCase = a->convertToUpperCase ? 1 : 0;
  spec.autoSelect = a->autoSelect ? 1 : 0;
  IString message = a->version3Text;
  part->resolveText(message);
  spec.errorMessage = message;
  // The stored width (records before major 3: -1, as wide as the data).
  spec.width = a->version3Number;
  subfile->addColumn(spec);
  if (!a->values.empty()) {
    const unsigned long field = subfile->getFieldNumber();
    subfile->setFieldNumber(subfile->columnCount());
    for (const IString& value : a->values) subfile->appendFldValue(value);
    subfile->setFieldNumber(field);
  }
  *result = part.release();
  return 0;
}

}  // namespace partrun

// ---- list box, slider, spin button, message subfile and status bar ----------------------

namespace partrun {

std::int32_t createListBoxDControl(const CreateArguments& args, DControl** result) {
  const ListBoxAttributes* a = attributesOf<ListBoxPControl>(args);
  if (!a) return 1;
  // The first separator parts a data text from the item, the second items.
  const bool hasData = a->separator1Enabled == 1 && !a->separator1.empty();
  const bool split = a->separator2Enabled == 1 && !a->separator2.empty();
  // Tab stops (0x80), which every list box gets. The selection kind comes
  // from the record's two flags alone, whatever the style word holds.
  const std::uint32_t style = windowStyleWord(*a) | 0x80u;
  std::uint32_t selection = 0;
  if (a->multSelect != 0) selection |= ListBoxDControl::kMultipleSelection;
  if (a->extSelect != 0) selection |= ListBoxDControl::kExtendedSelection;
  auto part = std::make_unique<ListBoxDControl>(
      args.descriptor, args.partObject, args.parentName, args.partName, args.id, args.parentWindow, args.ownerWindow,
      placement(*a, *a, args.parentWindow), selection, args.component, hasData ? 1 : 0,
      hasData ? a->separator1[1] : ';', split ? 1 : 0, split ? a->separator2[1] : '|');
  part->window()->hide();
  part->applyStyle(style);
  if (auto* list = dynamic_cast<IListBox*>(part->window())) {
    if (const auto shown = controlStyle(*a, "KAPESListBox", list))
      list->enableHorizontalScroll((*shown & kListHorizontalScrollStyle) != 0);
  }
  if (a->dragEnable) part->enableDrag();
  if (a->dropEnable) part->enableDrop();
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

std::int32_t createSliderDControl(const CreateArguments& args, DControl** result) {
  const SliderAttributes* a = attributesOf<SliderPControl>(args);
  if (!a) return 1;
  // A scale of fewer than two ticks has no steps: it gets two.
  const std::uint32_t ticks = a->numIncrs >= 2 ? a->numIncrs : 2;
  auto part = std::make_unique<SliderDControl>(args.descriptor, args.partObject, args.parentName, args.partName,
                                               args.id, args.parentWindow, args.ownerWindow,
                                               placement(*a, *a, args.parentWindow), ticks, args.component);
  part->window()->hide();
  controlStyle(*a, "KAPESSlider", part->window());
  part->slider().setIncrementSpacing(a->incrSpace);
  part->setLimits(a->minimum, a->maximum);
  // Each tick text stands under its tick; an entry without a text sets nothing.
  for (std::size_t i = 0; i < a->tickLabels.size() && i < a->indices.size(); ++i) {
    if (a->tickLabels[i].empty()) continue;
    std::int32_t tick = static_cast<std::int32_t>(a->indices[i]) + 1;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    if (part->setAttributeValue("TICKNUMBER", &type, &tick) != 0) continue;
    IString label = a->tickLabels[i];
    type = controlkit::VUV_STRING;
    part->setAttributeValue("TICKLABELS", &type, &label);
  }
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

namespace {

// The spin field's styles in the second word of the window style: read-only
// (0x10000), text centred (0x20000) or right (0x40000). Records below major
// version 3 keep them 12 bits lower; the centred bit only for kind 1.
std::uint32_t spinStyleOf(const SpinButtonAttributes& a) {
  std::uint32_t extended = a.versionMajor >= 1 ? a.styles4 : a.styles2;
  if (a.versionMajor < 3) {
    const auto move = [&extended](std::uint32_t from, std::uint32_t to) {
      if (extended & from) extended = (extended & ~from) | to;
    };
    move(0x4000u, 0x40000u);
    move(0x1000u, 0x10000u);
    if (a.spinKind == 1) move(0x2000u, 0x20000u);
  }
  return extended;
}

template <class Spin>
void applySpinStyle(Spin& spin, std::uint32_t extended) {
  if (extended & 0x10000u) spin.setReadOnly(true);
  if (extended & 0x40000u) spin.setAlignment(Spin::right);
  else if (extended & 0x20000u) spin.setAlignment(Spin::centered);
}

}  // namespace

static std::int32_t createTextSpinButton(const CreateArguments& args, const SpinButtonAttributes& a,
                                         DControl** result) {
  auto part = std::make_unique<TextSpinButtonDControl>(args.descriptor, args.partObject, args.parentName,
                                                       args.partName, args.id, args.parentWindow, args.ownerWindow,
                                                       placement(a, a, args.parentWindow), args.component);
  part->window()->hide();
  applySpinStyle(part->spinButton(), spinStyleOf(a));
  if (a.readOnly) part->spinButton().setReadOnly();
  finish(*part, a, a.addLink, a.allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

std::int32_t createSpinButtonDControl(const CreateArguments& args, DControl** result) {
  const SpinButtonAttributes* a = attributesOf<SpinButtonPControl>(args);
  if (!a) return 1;
  // Kind 1 spins through numbers, any other through texts.
  if (a->spinKind != 1) return createTextSpinButton(args, *a, result);
  auto part = std::make_unique<SpinButtonDControl>(args.descriptor, args.partObject, args.parentName, args.partName,
                                                   args.id, args.parentWindow, args.ownerWindow,
                                                   placement(*a, *a, args.parentWindow), args.component);
  part->window()->hide();
  applySpinStyle(part->spinButton(), spinStyleOf(*a));
  finish(*part, *a, a->addLink, a->allowLink, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

std::int32_t createMessageSubfileDControl(const CreateArguments& args, DControl** result) {
  const MessageSubfileAttributes* a = attributesOf<MessageSubfilePControl>(args);
  if (!a) return 1;
  auto part = std::make_unique<MessageSubfileDControl>(args.descriptor, args.partObject, args.parentName,
                                                       args.partName, args.id, args.parentWindow, args.component);
  IWindow* w = part->window();
  // Below the client of its frame, set off by a line, as high as the record
  // says (a height of 0 leaves the strip its own).
  if (auto* frame = dynamic_cast<IFrameWindow*>(args.parentWindow)) {
    frame->addExtension(w, IFrameWindow::belowClient,
                        static_cast<unsigned long>(std::max(controlkit::boundedExtent(a->height), 0)));
    frame->separateExtension(w);
  }
  if (a->dragEnable) part->enableDrag();
  if (a->dropEnable) part->enableDrop();
  // Records before major version 3 keep no background colour.
  if (a->versionMajor >= 3 && a->defaultBackColor == 0) w->setBackgroundColor(colorOfWord(a->backColor));
  if (a->defaultForeColor == 0) w->setForegroundColor(colorOfWord(a->foreColor));
  applyRecordFont(*w, *a, args);
  if (!a->tipText.empty()) {
    IString tip = a->tipText;
    part->setTipText(w->handle(), tip, 1);
  }
  if (a->enabled == 0) w->disable();
  if (a->namedValueCount > 0) {
    part->attachOptionalHandlers();
    part->enableActions(1);
  }
  *result = part.release();
  return 0;
}

std::int32_t createStatusBarDControl(const CreateArguments& args, DControl** result) {
  const StatusBarAttributes* a = attributesOf<StatusBarPControl>(args);
  auto* frame = dynamic_cast<IFrameWindow*>(args.parentWindow);
  if (!a || !frame) return 1;
  std::array<std::uint32_t, VStatusBar::kMaxPanes> panes{};
  const std::array<std::int32_t, VStatusBar::kMaxPanes> widths = a->panes();
  for (std::size_t i = 0; i < panes.size(); ++i) panes[i] = static_cast<std::uint32_t>(std::max(widths[i], 0));
  auto part = std::make_unique<VStatusBar>(args.descriptor, args.partObject, args.parentName, args.partName, args.id,
                                           frame, panes, a->topPlacement != 0, args.component);
  // A bar below the client of a frame the user can size has the grip; the
  // frame part's style says whether it can be sized.
  const auto* framePart = dynamic_cast<const FrameWindowDControl*>(args.parentPart);
  const std::uint32_t frameStyle = framePart ? framePart->style() : static_cast<std::uint32_t>(frame->style());
  part->bar().showSizeGrip(a->topPlacement == 0 && (frameStyle & IFrameWindow::sizingBorder) != 0);
  if (a->namedValueCount > 0) part->enableActions(1);
  *result = part.release();
  return 0;
}

}  // namespace partrun

// ---- menu bar, menu items, submenus and pop-up menus --------------------------------------

namespace partrun {

// A menu's font and enabled state from its record.
static void applyMenuRecord(IMenu& menu, const MenuAttributes& a) {
  if (const std::optional<IFont> font = fontOfRecord(a, a.versionMajor)) menu.setMenuFont(*font);
  if (a.enabled == 0) menu.enableMenu(false);
}

std::int32_t createMenuBarDControl(const CreateArguments& args, DControl** result) {
  auto* frame = dynamic_cast<IFrameWindow*>(args.parentWindow);
  const MenuBarAttributes* a = attributesOf<MenuBarPControl>(args);
  if (!a || !frame) return 1;
  auto part = std::make_unique<MenuBarDControl>(args.descriptor, args.partObject, args.parentName, args.partName,
                                                args.id, frame, args.component);
  part->setOwnerWindow(frame);
  applyMenuColors(part->menu(), *a, true, 0);
  applyMenuRecord(part->menu(), *a);
  part->menu().showMenu(a->visible != 0);
  *result = part.release();
  return 0;
}

namespace {

// The text of a menu item's accelerator key shown behind its label: Esc,
// Ctrl or Alt with a letter, else a function key with or without a shift
// key; empty for none.
IString acceleratorTextOf(std::uint32_t code) {
  const auto key = [](const char* shift, std::int64_t number) {
    return IString((std::string("\t") + shift + "F" + std::to_string(number)).c_str());
  };
  if (code == 0) return IString();
  if (code == 1637) return IString("\tEsc");
  if (code >= 1073 && code <= 1098) return IString((std::string("\tCtrl+") + static_cast<char>(code - 1008)).c_str());
  if (code >= 1355 && code <= 1380) return IString((std::string("\tAlt+") + static_cast<char>(code - 1290)).c_str());
  const std::int64_t number = code;
  if (code >= 800) return key("Alt+", number - 768 - 31);
  if (code >= 544) return key("Ctrl+", number - 512 - 31);
  if (code >= 288) return key("Shift+", number - 256 - 31);
  // Codes below the function keys' band count down from "F0".
  return key("", number - 31);
}

}  // namespace

// An item goes on the menu bar, submenu or pop-up menu that holds it; an
// item of a submenu or pop-up menu shows its accelerator key behind its label.
// Under a part that is no menu the item is made bound to no menu.
std::int32_t createMenuItemDControl(const CreateArguments& args, DControl** result) {
  const MenuItemAttributes* a = attributesOf<MenuItemPControl>(args);
  if (!a) return 1;
  MenuHolder* holder = MenuHolder::of(args.parentWindow);
  auto part = std::make_unique<MenuItemDControl>(args.descriptor, args.partObject, args.parentName, args.partName,
                                                 args.id, holder ? holder->commandWindow() : nullptr, holder,
                                                 args.component);
  // The designer's separator style: a line, without a text.
  constexpr std::uint32_t kSeparatorStyle = 0x0004;
  if (windowStyleWord(*a) & kSeparatorStyle) {
    part->makeSeparator();
  } else {
    // Every parent but a menu bar shows it, a part that is no menu too.
    const bool shown = holder ? !dynamic_cast<MenuBarDControl*>(holder) : args.parentPart != nullptr;
    const IString accelerator = shown ? acceleratorTextOf(a->accelerator) : IString();
    part->setAcceleratorText(accelerator);
    part->setLabel(a->label + accelerator);
  }
  part->setLinksEnabled(static_cast<std::int32_t>(a->allowLink));
  if (!a->addLink.empty()) part->addLink(a->addLink);
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  std::int32_t off = 0, on = 1;
  if (a->enabled == 0 || (a->itemAttributes & IMenuItem::disabled)) part->setAttributeValue("ENABLED", &type, &off);
  if (a->itemAttributes & IMenuItem::checked) part->setAttributeValue("CHECKED", &type, &on);
  if (a->namedValueCount > 0) {
    part->attachOptionalHandlers();
    part->enableActions(1);
  }
  *result = part.release();
  return 0;
}

// A submenu hangs from the menu item that is its parent.
std::int32_t createSubmenuDControl(const CreateArguments& args, DControl** result) {
  MenuItemDControl* item = MenuItemDControl::of(args.parentWindow);
  const SubmenuAttributes* a = attributesOf<SubmenuPControl>(args);
  if (!a || !item || !item->placed()) return 1;
  auto part = std::make_unique<VSubmenu>(args.descriptor, args.partObject, args.parentName, args.partName, args.id,
                                         item->holder(), item->itemId(), item->holder().commandWindow(),
                                         args.component);
  applyMenuColors(part->menu(), *a, true, part->submenuId());
  *result = part.release();
  return 0;
}

// The pop-up menu takes its background, font and enabled state; it opens
// only when the program asks.
std::int32_t createPopUpMenuDControl(const CreateArguments& args, DControl** result) {
  const MenuAttributes* a = attributesOf<PopUpMenuPControl>(args);
  if (!a || !args.parentWindow) return 1;
  auto part = std::make_unique<VPopUpMenu>(args.descriptor, args.partObject, args.parentName, args.partName, args.id,
                                           args.parentWindow, args.component);
  part->setOwner(args.parentWindow);
  applyMenuColors(part->menu(), *a, false, 0);
  applyMenuRecord(part->menu(), *a);
  *result = part.release();
  return 0;
}

// ---- multi-line edit and outline box ------------------------------------------------------

std::int32_t createMultiLineEditDControl(const CreateArguments& args, DControl** result) {
  const MultiLineEditAttributes* a = attributesOf<MultiLineEditPControl>(args);
  if (!a) return 1;
  auto part = std::make_unique<MultiLineEditDControl>(settingOf(args), placement(*a, *a, args.parentWindow));
  part->window()->hide();
  if (a->dragEnable) part->enableDrag();
  if (a->dropEnable) part->enableDrop();
  part->edit().setLimit(a->textLimit);
  // The edit styles of the window style word: read-only (0x800), and
  // scrolling across (0x80) instead of wrapping the lines; the record's
  // extra style keeps the selection shown (0x100), as the edit always does.
  const std::uint32_t style = windowStyleWord(*a) | (a->extraStyle ? 0x100u : 0u);
  part->edit().setReadOnly(a->readOnly != 0 || (style & 0x800u) != 0);
  part->edit().setWordWrap((style & 0x80u) == 0);
  if (const auto shown = controlStyle(*a, "KAPESMultiLineEdit", &part->edit())) {
    part->edit().enableBorder((*shown & kBorderStyle) != 0);
    part->edit().setTabsIgnored((*shown & kEditIgnoresTabsStyle) != 0);
    part->edit().setVerticalScrollBar(!(*shown & kEditScrollBarStyle)       ? IMultiLineEdit::never
                                      : (*shown & kEditScrollAsNeededStyle) ? IMultiLineEdit::asNeeded
                                                                            : IMultiLineEdit::always);
  }
  // A multi-line edit takes no links.
  finish(*part, *a, IString(), 0, isTopLevel(args), args);
  *result = part.release();
  return 0;
}

std::int32_t createOutlineBoxDControl(const CreateArguments& args, DControl** result) {
  const OutlineBoxAttributes* a = attributesOf<OutlineBoxPControl>(args);
  if (!a) return 1;
  // The frame takes its style, place and visibility only: no colours,
  // font, links, actions or hover text.
  std::uint32_t style = 0, extended = 0;
  windowStylePair(*a, a->versionMajor, "KAPESOutlineBox", style, extended);
  auto part = std::make_unique<OutlineBoxDControl>(settingOf(args), placement(*a, *a, args.parentWindow), style);
  part->window()->hide();
  part->setLinksEnabled(0);
  if (!isTopLevel(args)) part->window()->show(a->visible != 0);
  *result = part.release();
  return 0;
}

// The database part: its window is a picture at design time and nothing at
// run time; no colours, font, links or hover text.
std::int32_t createODBCInterfaceDControl(const CreateArguments& args, DControl** result) {
  const ODBCInterfaceAttributes* a = attributesOf<ODBCInterfacePControl>(args);
  if (!a) return 1;
  auto part = std::make_unique<ODBCInterfaceDControl>(settingOf(args), placement(*a, *a, args.parentWindow));
  part->show(false);
  if (!isTopLevel(args)) part->show(a->visible != 0);
  *result = part.release();
  return 0;
}

// The timer: a point where its picture stands (from the parent's height in
// records before major version 3), its links, interval and multiplier; it
// is not started.
std::int32_t createTimerDControl(const CreateArguments& args, DControl** result) {
  const TimerAttributes* a = attributesOf<TimerPControl>(args);
  if (!a) return 1;
  auto part = std::make_unique<TimerDControl>(settingOf(args), pointPlacement(*a, a->left, a->bottom, args.parentWindow));
  part->show(false);
  part->setLinksEnabled(static_cast<std::int32_t>(a->allowLink));
  if (!a->addLink.empty()) part->addLink(a->addLink);
  // A record's interval or multiplier beyond what the timer takes (100 to
  // 65535 ms, 1 to 65535 intervals) runs at the nearest bound.
  part->setInterval(std::clamp<unsigned long>(a->interval, 100ul, 65535ul));
  part->setMultiplier(std::clamp<std::uint32_t>(a->multiplier, 1u, 65535u));
  if (a->namedValueCount) part->enableActions(1);
  if (!isTopLevel(args)) part->show(a->visible != 0);
  *result = part.release();
  return 0;
}

// Both scroll bars: the record's direction decides, whichever type name the
// definitions give; the descriptor of that direction serves the part.
std::int32_t createScrollBarDControl(const CreateArguments& args, DControl** result) {
  const ScrollBarAttributes* a = attributesOf<ScrollBarPControl>(args);
  if (!a) return 1;
  CreateArguments own = args;
  own.descriptor = scrollBarDescriptor(a->vertical != 0);
  // Placed as stored in every version: no parent height for older records.
  // The record's two style flags: a tab stop, the start of a group.
  const std::uint32_t style = (a->extraStyle1 ? kControlTabStop : 0u) | (a->extraStyle2 ? kControlGroup : 0u);
  auto part = std::make_unique<ScrollBarDControl>(settingOf(own), placement(*a, *a, nullptr), a->vertical != 0,
                                                  static_cast<unsigned long>(std::max(a->range, 1)),
                                                  static_cast<unsigned long>(std::max(a->pageSize, 0)), style);
  part->window()->hide();
  if (a->enabled == 0) part->window()->disable();
  if (!isTopLevel(args)) part->window()->show(a->visible != 0);
  *result = part.release();
  return 0;
}

// The progress bar: its place and size as stored (its bottom edge, as the
// designer writes it), whatever the version.
std::int32_t createProgressBarDControl(const CreateArguments& args, DControl** result) {
  const ProgressBarAttributes* a = attributesOf<ProgressBarPControl>(args);
  if (!a) return 1;
  auto part = std::make_unique<ProgressBarDControl>(settingOf(args), placement(*a, *a, nullptr), a->range, a->stepSize);
  part->window()->hide();
  if (!isTopLevel(args)) part->window()->show(a->visible != 0);
  *result = part.release();
  return 0;
}

// The audio part: at its point, with its size from major version 3 on;
// an older record needs the parent's height and is refused without one.
std::int32_t createAudioDControl(const CreateArguments& args, DControl** result) {
  const AudioAttributes* a = attributesOf<AudioPControl>(args);
  if (!a) return 1;
  const long left = controlkit::boundedExtent(a->left), width = controlkit::boundedExtent(a->width);
  const long height = controlkit::boundedExtent(a->height);
  long y = controlkit::boundedExtent(a->bottom);
  if (a->versionMajor < 3) {
    if (!args.parentWindow) return 1;
    y = static_cast<long>(args.parentWindow->size().height()) - y;
  }
  const IRectangle rect(IPoint(std::min(left, left + width), std::min(y, y + height)),
                        ISize(std::labs(width), std::labs(height)));
  auto part = std::make_unique<AudioDControl>(settingOf(args), rect);
  part->show(false);
  part->setLinksEnabled(static_cast<std::int32_t>(a->allowLink));
  if (!a->addLink.empty()) part->addLink(a->addLink);
  if (!a->fileName.empty()) part->audio().setFilename(a->fileName);
  if (a->namedValueCount) part->enableActions(1);
  if (!isTopLevel(args)) part->show(a->visible != 0);
  *result = part.release();
  return 0;
}

std::int32_t createMediaPanelDControl(const CreateArguments& args, DControl** result) {
  const MediaPanelAttributes* a = attributesOf<MediaPanelPControl>(args);
  if (!a) return 1;
  std::uint32_t style = 0, extended = 0;
  windowStylePair(*a, a->versionMajor, "KAPESMediaPanel", style, extended);
  auto part = std::make_unique<MediaPanelDControl>(settingOf(args), placement(*a, *a, args.parentWindow),
                                                   a->mpButtons, a->volCtrl, a->posCtrl, style);
  IWindow* w = part->window();
  w->hide();
  if (a->defaultBackColor == 0) w->setBackgroundColor(colorOfWord(a->backColor));
  part->setLinksEnabled(static_cast<std::int32_t>(a->allowLink));
  if (!a->addLink.empty()) part->addLink(a->addLink);
  if (a->namedValueCount) {
    part->attachOptionalHandlers();
    part->enableActions(1);
  }
  if (a->enabled == 0) w->disable();
  if (!isTopLevel(args)) w->show(a->visible != 0);
  *result = part.release();
  return 0;
}

// The animation control: at its point with no size of its own, whatever
// the version; the clip gives the size.
std::int32_t createAnimationControlDControl(const CreateArguments& args, DControl** result) {
  const AnimationControlAttributes* a = attributesOf<AnimationControlPControl>(args);
  if (!a) return 1;
  const IPoint at(controlkit::boundedExtent(a->left), controlkit::boundedExtent(a->bottom));
  auto part = std::make_unique<AnimationControlDControl>(settingOf(args), IRectangle(at, ISize(0, 0)),
                                                         AnimationControlDControl::styleWordOf(a->styles));
  part->window()->hide();
  if (!isTopLevel(args)) part->window()->show(a->visible != 0);
  if (!a->fileName.empty()) part->openAnimation(a->fileName);
  *result = part.release();
  return 0;
}

namespace {

bool isFrameType(const char* type) {
  return type && (std::string_view(type) == "KAPESFrameWindow" || std::string_view(type) == "KAPESFrameWindowCanvas");
}

bool isPageType(const char* type) {
  return type && (std::string_view(type) == "KAPESNotebookPage" || std::string_view(type) == "KAPESNotebookPageCanvas");
}

// The frame window the part is made in, when its parent part is a frame.
IFrameWindow* parentFrameOf(const CreateArguments& args) {
  const char* parentType = args.parentPart ? args.parentPart->typeName() : nullptr;
  return isFrameType(parentType) ? dynamic_cast<IFrameWindow*>(args.parentWindow) : nullptr;
}

}  // namespace

std::int32_t createNotebookDControl(const CreateArguments& args, DControl** result) {
  const NotebookAttributes* a = attributesOf<NotebookPControl>(args);
  if (!a) return 1;
  std::uint32_t style = 0, extended = 0, stored = 0;
  windowStylePair(*a, a->versionMajor, "KAPESNotebook", style, extended, &stored);
  // The style that keeps every tab in sight is switched on once the font is there.
  const bool allTabs = ((style | stored) & INotebook::kAllTabsShown) != 0;
  auto part = std::make_unique<NotebookDControl>(settingOf(args), placement(*a, *a, args.parentWindow), style);
  part->window()->hide();
  // On a frame window the notebook is the frame's client, of the client
  // area's size; adopted before its visibility is set, which it keeps.
  if (IFrameWindow* frame = parentFrameOf(args)) {
    part->window()->sizeTo(frame->clientRect().size());
    frame->setClient(part->window());
  }
  const bool topLevel = isTopLevel(args);
  finish(*part, *a, IString(), 0, topLevel, args);
  if (allTabs) part->notebook().showAllTabs();
  if (!topLevel) part->setShowPageWindows(a->visible != 0);
  *result = part.release();
  return 0;
}

std::int32_t createNotebookPageDControl(const CreateArguments& args, DControl** result) {
  const NotebookPageAttributes* a = attributesOf<NotebookPagePControl>(args);
  if (!a) return 1;
  auto* notebook = dynamic_cast<NotebookDControl*>(args.parentPart);
  auto part = std::make_unique<NotebookPageDControl>(settingOf(args), notebook, a->pageHeight, a->pageAttributes);
  if (a->pageAttributes & (INotebook::kPageMajorTab | INotebook::kPageMinorTab)) part->setTabLabel(a->tabLabel);
  if (a->namedValueCount) part->enableActions(1);
  *result = part.release();
  return 0;
}

void placeOnNotebookPage(DControl* parentPart, DControl* made) {
  auto* page = dynamic_cast<NotebookPageDControl*>(parentPart);
  if (page && made && made->window()) page->placePartWindow(made->window());
}

// ---- calendar, graph, graphic push button and image ------------------------------------

namespace {

// The drawn controls are placed as their records say in every version,
// get the hover text of their record and are shown at once: their records
// keep no visibility.
template <class Attrs>
void finishDrawn(DControlBase& part, const Attrs& a) {
  if (a.namedValueCount > 0) {
    part.attachOptionalHandlers();
    part.enableActions(1);
  }
  part.window()->show(true);
  if (!a.tipText.empty()) {
    IString tip = a.tipText;
    part.setTipText(part.window()->handle(), tip, 1);
  }
}

// A drawn part on a canvas takes the canvas's font (elsewhere it keeps the
// font its record gave it).
void takeCanvasFont(const CreateArguments& args, IWindow& window) {
  if (onCanvas(args)) window.setFont(args.parentWindow->font());
}

}  // namespace

std::int32_t createCalendarDControl(const CreateArguments& args, DControl** result) {
  const CalendarAttributes* a = attributesOf<CalendarPControl>(args);
  if (!a) return 1;
  std::uint32_t style = 0, extended = 0;
  windowStylePair(*a, a->versionMajor, "KAPESCalendar", style, extended);
  auto part = std::make_unique<CalendarDControl>(settingOf(args), placement(*a, *a, nullptr), style, extended,
                                                 static_cast<std::uint32_t>(a->calAttrs));
  part->setMonthYearFormat(a->monthYearFormat);
  for (std::uint32_t i = 0; i < a->areaColors.count(); ++i)
    if (!a->areaColors.isDefault(i)) part->calendar().setcolour(a->areaColors.color(i), i + 1);
  for (std::uint32_t i = 0; i < a->areaFonts.count(); ++i)
    if (!a->areaFonts.has(i, AreaFonts::defaultFont)) part->setAreaFont(applyFontEntry(a->areaFonts, i), i + 1);
  takeCanvasFont(args, *part->window());
  finishDrawn(*part, *a);
  *result = part.release();
  return 0;
}

std::int32_t createGraphDControl(const CreateArguments& args, DControl** result) {
  const GraphAttributes* a = attributesOf<GraphPControl>(args);
  if (!a) return 1;
  std::uint32_t style = 0, extended = 0;
  windowStylePair(*a, a->versionMajor, "KAPESGraph", style, extended);
  auto part = std::make_unique<GraphDControl>(settingOf(args), placement(*a, *a, nullptr), style, extended,
                                              static_cast<std::uint32_t>(a->graphAttrs), a->title, a->xAxisLabel,
                                              a->yAxisLabel);
  for (std::uint32_t i = 0; i < a->areaColors.count() && i < kGraphColorAreas; ++i)
    if (!a->areaColors.isDefault(i)) part->graph().setcolour(a->areaColors.color(i), i + 1);
  for (std::uint32_t i = 0; i < a->areaFonts.count() && i < kGraphFontAreas; ++i)
    if (!a->areaFonts.has(i, AreaFonts::defaultFont))
      part->graph().setAreasFont(applyFontEntry(a->areaFonts, i), GraphDControl::fontAreaOfCode(i + 1));
  takeCanvasFont(args, *part->window());
  finishDrawn(*part, *a);
  *result = part.release();
  return 0;
}

std::int32_t createGraphicPushButtonDControl(const CreateArguments& args, DControl** result) {
  const GraphicPushButtonAttributes* a = attributesOf<GraphicPushButtonPControl>(args);
  if (!a) return 1;
  std::uint32_t style = 0, extended = 0, stored = 0;
  windowStylePair(*a, a->versionMajor, "KAPESGraphicPushButton", style, extended, &stored);
  auto part = std::make_unique<GraphicPushButtonDControl>(settingOf(args), placement(*a, *a, args.parentWindow));
  part->window()->hide();
  part->setLinksEnabled(static_cast<std::int32_t>(a->allowLink));
  if (!a->addLink.empty()) part->addLink(a->addLink);
  part->setHelpEnabled(a->helpEnable);
  part->setValidate(a->validate);
  if (!a->fileName.empty()) part->loadPicture(a->fileName);
  // The picture-sized style is switched on once the picture is there.
  if (stored & kGraphicAutoSizeStyle) {
    part->button().enableAutoSize(true);
    part->window()->refresh();
  }
  if (a->namedValueCount > 0) {
    part->attachOptionalHandlers();
    part->enableActions(1);
  }
  if (a->enabled == 0) part->window()->disable();
  if (!isTopLevel(args)) part->window()->show(a->visible != 0);
  if (!a->tipText.empty()) {
    IString tip = a->tipText;
    part->setTipText(part->window()->handle(), tip, 1);
  }
  *result = part.release();
  return 0;
}

// ---- OCX and DDE client parts ---------------------------------------------------------

namespace {
// Set by the first OCX part of the process: the OCX registry is told the
// project once, with that part's component name.
bool gOcxProjectGiven = false;
}  // namespace

// The OCX part: its control comes from the project's storage; without a
// storage entry for it, or with a control that is not registered, the part
// is not made (the others are) and standard error names it. The window
// stays as the control library shows it.
std::int32_t createOCXDControl(const CreateArguments& args, DControl** result) {
  const OCXAttributes* a = attributesOf<OCXPControl>(args);
  if (!a) return 1;
  const IString component = args.component ? args.component->componentName() : IString();
  if (!gOcxProjectGiven) {
    gOcxProjectGiven = true;
    controlkit::OCXCenter& center = *controlkit::OCXCenter::getOCXCenter();
    if (args.component) center.setSearchFolders(args.component->searchFolders());
    center.setProjectInfo(IString(), component, 0);
  }
  const auto notMade = [&](const char* why) {
    std::fprintf(stderr, "OCX part %s: %s %s.VCX; the part is not made\n", args.partName.c_str(), why,
                 component.c_str());
    return 0;
  };
  std::unique_ptr<OCXDControl> part;
  try {
    // A generated application never asks the user for a control.
    controlkit::OCXCenter& center = *controlkit::OCXCenter::getOCXCenter();
    center.initializeOcxCenter();
    if (!center.hasPartState(args.id)) return notMade("no control for it in");
    // The frame window part named as the part's parent lends its OCX frame.
    IFrameWindow* frameWindow = nullptr;
    DControl* window = nullptr;
    if (args.component &&
        args.component->findPart(args.parentName.c_str(), args.parentName.c_str(), &window) == 1 && window)
      frameWindow = dynamic_cast<IFrameWindow*>(window->window());
    part = std::make_unique<OCXDControl>(settingOf(args), placement(*a, *a, args.parentWindow), frameWindow);
  } catch (const controlkit::AOCXException&) {
    return notMade("its control does not load from");
  }
  if (a->namedValueCount) {
    part->connectEvents();
    part->enableActions(1);
  }
  *result = part.release();
  return 0;
}

std::int32_t createImageDControl(const CreateArguments& args, DControl** result) {
  const ImageAttributes* a = attributesOf<ImagePControl>(args);
  if (!a) return 1;
  std::uint32_t style = 0, extended = 0;
  windowStylePair(*a, a->versionMajor, "KAPESImage", style, extended);
  auto part = std::make_unique<ImageDControl>(settingOf(args), placement(*a, *a, args.parentWindow),
                                              static_cast<int>(a->magExtn), static_cast<int>(a->border),
                                              static_cast<int>(a->scrollBars), static_cast<int>(a->scaleToFit),
                                              style);
  part->window()->hide();
  if (a->defaultBackColor == 0) part->window()->setBackgroundColor(colorOfWord(a->backColor));
  if (!a->fileName.empty()) part->loadPicture(a->fileName);
  part->setLinksEnabled(static_cast<std::int32_t>(a->allowLink));
  if (!a->addLink.empty()) part->addLink(a->addLink);
  if (a->namedValueCount > 0) {
    part->attachOptionalHandlers();
    part->enableActions(1);
  }
  if (a->enabled == 0) part->window()->disable();
  if (!isTopLevel(args)) part->window()->show(a->visible != 0);
  if (!a->tipText.empty()) {
    IString tip = a->tipText;
    part->setTipText(part->window()->handle(), tip, 1);
  }
  *result = part.release();
  return 0;
}

// The DDE client: a point where its picture stands (from the parent's
// height in records before major version 3), the conversation's names and
// its stored item links; the conversation is not started.
std::int32_t createDDEClientDControl(const CreateArguments& args, DControl** result) {
  const DDEClientAttributes* a = attributesOf<DDEClientPControl>(args);
  if (!a) return 1;
  auto part =
      std::make_unique<DDEClientDControl>(settingOf(args), pointPlacement(*a, a->left, a->bottom, args.parentWindow));
  part->show(false);
  part->setApplicationName(a->appName);
  part->setTopic(a->topic);
  std::istringstream words(a->ddeAddLink.str());
  for (std::string word; words >> word;) part->restoreItemLink(IString(word));
  if (a->namedValueCount) part->enableActions(1);
  if (!isTopLevel(args)) part->show(a->visible != 0);
  *result = part.release();
  return 0;
}

// ---- canvas ------------------------------------------------------------------------

// The canvas fills its parent from (0, 0): a frame window's client area,
// else the parent window. A frame window takes it as its client; a
// notebook page shows it (once made, as every part on a page).
std::int32_t createCanvasDControl(const CreateArguments& args, DControl** result) {
  const CanvasAttributes* a = attributesOf<CanvasPControl>(args);
  if (!a) return 1;
  const char* parentType = args.parentPart ? args.parentPart->typeName() : nullptr;
  IFrameWindow* frame = parentFrameOf(args);
  ISize size;
  if (frame) size = frame->clientRect().size();
  else if (args.parentWindow) size = args.parentWindow->size();
  auto part = std::make_unique<CanvasDControl>(settingOf(args), IRectangle(IPoint(0, 0), size), a->fileName);
  IWindow* w = part->window();
  if (a->defaultBackColor == 0) w->setBackgroundColor(colorOfWord(a->backColor));
  applyRecordFont(*w, *a, args);
  if (a->namedValueCount) {
    part->attachOptionalHandlers();
    part->enableActions(1);
  }
  if (a->tiling) part->canvas().enableTiling(1);
  if (a->extraPaint) part->setScrolling(1);
  if (frame) frame->setClient(w);
  else if (isPageType(parentType)) part->setNotebookPage(dynamic_cast<NotebookPageDControl*>(args.parentPart));
  *result = part.release();
  return 0;
}

// The container control: its title, switches, font, view and columns, then
// its state, and its colours last.
std::int32_t createContainerControlDControl(const CreateArguments& args, DControl** result) {
  const ContainerControlAttributes* a = attributesOf<ContainerControlPControl>(args);
  if (!a) return 1;
  auto part = std::make_unique<ContainerControlDControl>(settingOf(args), placement(*a, *a, args.parentWindow));
  IWindow* w = part->window();
  w->hide();
  controlStyle(*a, "KAPESContainerControl", w);
  part->setLabel(a->label);
  part->control().enableDragDrop(a->attributeFlag1 != 0);
  std::int32_t multiple = static_cast<std::int32_t>(a->attributeFlag2);
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  part->setAttributeValue("MULTSELECT", &ulong, &multiple);
  applyRecordFont(*w, *a, args);
  if (a->selectionKind == 1 || a->selectionKind == 2 || (a->selectionKind == 3 && a->selectionFlag))
    part->setView(a->selectionKind);
  for (const IString& column : a->columns) {
    std::istringstream words(column.str());
#define PARTRUN_COLUMN_WORD(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  std::string rtMember;                                                      \
  words >> rtMember;
    CONTROLKIT_CONTAINERCOLUMN_LINE(PARTRUN_COLUMN_WORD, _)
#undef PARTRUN_COLUMN_WORD
    const auto number = [](const std::string& word) {
      return static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, 10));
    };
    part->addColumn(number(kind), IString(heading), number(width), number(headingStyle), number(dataStyle));
  }
  if (a->namedValueCount) {
    part->attachOptionalHandlers();
    part->enableActions(1);
  }
  if (a->enabled == 0) w->disable();
  if (!isTopLevel(args)) w->show(a->visible != 0);
  if (a->defaultBackColor == 0) w->setBackgroundColor(colorOfWord(a->backColor));
  if (a->defaultForeColor == 0) w->setForegroundColor(colorOfWord(a->foreColor));
  *result = part.release();
  return 0;
}

// The component reference: at its point with its reference and source
// event; it listens to the source event its record names. A record before
// major version 3 counts its point from the parent's height and is refused
// without a parent.
std::int32_t createComponentReferenceDControl(const CreateArguments& args, DControl** result) {
  auto* persistent = dynamic_cast<ComponentReferencePControl*>(args.partObject->persistentPart());
  if (!persistent) return 1;
  const ComponentReferenceAttributes& a = persistent->attributes();
  if (a.versionMajor < 3 && !args.parentWindow) return 1;
  VersionPiece version;
  version.versionMajor = a.versionMajor;
  auto part = std::make_unique<ComponentReferenceDControl>(settingOf(args), a.visible,
                                                           pointPlacement(version, a.left, a.bottom, args.parentWindow));
  part->show(false);
  // The record's source event is heard as written, upper-cased but with its
  // blanks; the settings keep the texts stripped.
  part->listenTo(IString::upperCase(a.componentName), IString::upperCase(a.sourceWindow),
                 IString::upperCase(a.sourcePart), IString::upperCase(a.sourceEvent));
  part->settings().initialise(a.componentName, a.componentInstance, a.refParent, a.refPart, a.refAttribute,
                              a.sourceWindow, a.sourcePart, a.sourceEvent);
  if (a.namedValueCount) part->enableActions(1);
  if (!isTopLevel(args)) part->show(a.visible != 0);
  *result = part.release();
  return 0;
}

}  // namespace partrun

// The part types of the GUI designer and of the run time of the applications
// it makes, written once: each type's number (`ClassEnum`), its class name
// (also the type name the run time's descriptors carry), the class of its
// run-time descriptor, its events and the values each event carries. The part
// controls, the part model, the run time's descriptors and the build-time
// validation all read this table; none keeps a copy of its own.
//
// The event texts are stored as the descriptors take them, blanks included
// (the combo box's list has a run of blanks, which word counting treats as
// one separator); the descriptors turn them into upper case. The attribute
// text lists what an event carries: entries "Event/Value/.../EventName",
// appended behind the two entries every type has ("Create/EventName
// Destroy/EventName ").
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace controlkit {

// The part-type number. No part type has 11, 19, 24, 27 or 33; the spin
// button's two control types and the base answer are control types only.
enum class ClassEnum : std::uint16_t {
  Audio = 0,
  Canvas = 1,
  CheckBox = 2,
  ComboBox = 3,
  ContainerControl = 4,
  DDEClient = 5,
  EntryField = 6,
  FrameWindow = 7,
  FrameWindowCanvas = 8,
  GraphicPushButton = 9,
  GroupBox = 10,
  Image = 12,
  ListBox = 13,
  MediaPanel = 14,
  MenuBar = 15,
  MenuItem = 16,
  MessageSubfile = 17,
  MultiLineEdit = 18,
  Notebook = 20,
  OutlineBox = 21,
  PushButton = 22,
  RadioButton = 23,
  Slider = 25,
  SpinButton = 26,
  StaticText = 28,
  Subfile = 29,
  SubfileEntryField = 30,
  Submenu = 31,
  Timer = 32,
  NotebookPage = 34,
  PopUpMenu = 35,
  NotebookPageCanvas = 36,
  VComponentReference = 37,
  Graph = 38,
  Calendar = 39,
  ODBCInterface = 40,
  AnimationControl = 41,
  ProgressBar = 42,
  OCX = 43,
  StatusBar = 44,
  VScrollBar = 45,
  HScrollBar = 46,
  JavaBean = 47,
  TextSpinButton = 4000,
  NumericSpinButton = 4001,
  NoPartType = 32767,
};

// The events every type has, and the values they carry.
inline constexpr std::string_view kBaseEventAttributes = "Create/EventName Destroy/EventName ";

// Class-level answers of a part type's class; a type without a bit answers
// as every part does (help text, placed anywhere, a visible window).
enum PartKind : std::uint32_t {
  kNoHelpText = 1u << 0,          // the part carries no help text
  kNonVisual = 1u << 1,           // no window at run time; no styles
  kCanvas = 1u << 2,
  kBottom = 1u << 3,              // stays below its siblings (group and outline boxes)
  kMenuBar = 1u << 4,
  kTopMenu = 1u << 5,             // the root of a menu tree
  kMenuItem = 1u << 6,
  kSubmenu = 1u << 7,
  kPopUpMenu = 1u << 8,
  kSubfile = 1u << 9,
  kSubfileEntryField = 1u << 10,
  kFrameExtension = 1u << 11,     // a status or message line of its frame
  kFrameWindow = 1u << 12,
  kNotebook = 1u << 13,
  kNotebookPage = 1u << 14,
  kContainerControl = 1u << 15,
  kInternal = 1u << 16,           // made by its parent, never dropped by the user
  kNotClientArea = 1u << 17,      // may not become the client area of its frame
  kNotChildOfCanvas = 1u << 18,
  kMustBeChildOfFrame = 1u << 19,
};

struct PartType {
  ClassEnum type;
  std::string_view name;             // the enumerator: the class name without "KAPES"
  // The designer's default part names begin with these three letters, and
  // the part's number follows in seven hexadecimal digits: a name of ten
  // characters, as long as a part name may be.
  std::string_view defaultNameText;
  std::string_view className;        // "KAPESAudio"
  std::string_view descriptorClass;  // the run time's static descriptor; empty: none of its own
  std::string_view events;           // the event names, blank-separated, as the descriptor stores them
  std::string_view eventAttributes;  // appended behind kBaseEventAttributes; empty: nothing appended
  // The designer's columns: the colour areas of a new part (each "FFFFFFFF"),
  // the areas of the background and the foreground colour (-1: none), the
  // message that names the parts palette page, the parts catalog's kind, and
  // the class-level answers of the part's class (PartKind bits).
  std::uint8_t colorAreas;
  std::int8_t backgroundArea;
  std::int8_t foregroundArea;
  std::uint16_t pageNameMsg;
  std::uint8_t catalogInfo;
  std::uint32_t kinds;
};

// One row per part type, in the order of their numbers. The two scroll bars
// share one descriptor class, which switches its type name between them; the
// component reference's descriptor is the part's own; the two canvases of the
// frame window and the notebook page have none.
inline constexpr std::array<PartType, 43> kPartTypes = {{
    {ClassEnum::Audio, "Audio", "AUD", "KAPESAudio", "AudioTControl", "Complete Create Destroy Link ",
     "Complete/Complete/EventName Link/EventName ", 0, -1, -1, 4006, 3, kNoHelpText | kNonVisual},
    {ClassEnum::Canvas, "Canvas", "CNV", "KAPESCanvas", "CanvasTControl",
     "Click Create DblClick Destroy MouseDown MouseMove MouseUp PopUp VKeyPress",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName VKeyPress/Alt/Character/Control/Shift/EventName "
     "PopUp/MouseX/MouseY/EventName ", 1, 0, -1, 4001, 2, kCanvas | kNotChildOfCanvas | kMustBeChildOfFrame},
    {ClassEnum::CheckBox, "CheckBox", "CHK", "KAPESCheckBox", "CheckBoxTControl",
     "Create Destroy MouseEnter MouseExit MouseMove PopUp Select ",
     "MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName Select/EventName "
     "PopUp/MouseX/MouseY/EventName ", 2, 0, 1, 4002, 3, 0},
    {ClassEnum::ComboBox, "ComboBox", "CMB", "KAPESComboBox", "ComboBoxTControl",
     "Change Create Destroy Drop DropDown Enter GotFocus KeyPress                    LostFocus MouseEnter "
     "MouseExit MouseMove PopUp Select VKeyPress ",
     "Change/EventName Drop/Data/EventName DropDown/EventName Enter/EventName "
     "KeyPress/Alt/Character/Control/Shift/EventName GotFocus/EventName LostFocus/EventName "
     "MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName Select/EventName "
     "PopUp/MouseX/MouseY/EventName VKeyPress/Alt/Character/Control/Shift/EventName ", 2, 0, 1, 4004, 3, 0},
    {ClassEnum::ContainerControl, "ContainerControl", "CNT", "KAPESContainerControl", "ContainerControlTControl",
     "Click Collapsed ColSelect Create DblClick Destroy Enter Expanded GotFocus KeyPress LostFocus MouseDown "
     "MouseEnter MouseExit MouseMove MouseUp PopUp Select VKeyPress ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName ColSelect/ColNumber/EventName "
     "Enter/EventName GotFocus/EventName LostFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName PopUp/Index/MouseX/MouseY/EventName Select/EventName "
     "Collapsed/EventName Expanded/EventName ", 2, 0, 1, 4000, 3, kContainerControl},
    {ClassEnum::DDEClient, "DDEClient", "DDE", "KAPESDDEClient", "DDEClientTControl",
     "Create Data Destroy ExecuteAck PokeAck Terminate Timeout ",
     "Data/Data/Item/EventName ExecuteAck/Data/Item/Complete/EventName PokeAck/Data/Item/Complete/EventName "
     "Terminate/EventName Timeout/EventName ", 0, -1, -1, 4007, 3, kNoHelpText | kNonVisual},
    {ClassEnum::EntryField, "EntryField", "ENT", "KAPESEntryField", "EntryFieldTControl",
     "Change Click Create DblClick Destroy Drop GotFocus KeyPress Link LostFocus MouseDown MouseEnter MouseExit "
     "MouseMove MouseUp PopUp VKeyPress ",
     "Change/EventName Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName "
     "Drop/Data/EventName GotFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName Link/EventName "
     "LostFocus/EventName MouseEnter/EventName MouseExit/EventName MouseDown/Button/MouseX/MouseY/EventName "
     "MouseMove/MouseX/MouseY/EventName MouseUp/Button/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName ", 2, 0, 1, 4003, 3, 0},
    {ClassEnum::FrameWindow, "FrameWindow", "FRA", "KAPESFrameWindow", "FrameWindowTControl",
     "Activate Close Create Deactivate Destroy LClickTray Moved RClickTray Resize ShutDown",
     "Activate/EventName Close/EventName DeActivate/EventName LClickTray/EventName Moved/EventName "
     "RClickTray/EventName ReSize/NewHeight/NewWidth/NewMode/EventName ShutDown/EventName", 0, -1, -1, 4001, 2, kFrameWindow | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::FrameWindowCanvas, "FrameWindowCanvas", "WIN", "KAPESFrameWindowCanvas", "", "", "", 0, -1, -1, 4001, 3, kFrameWindow | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::GraphicPushButton, "GraphicPushButton", "GPB", "KAPESGraphicPushButton", "GraphicPushButtonTControl",
     "Create Destroy GotFocus LostFocus MouseEnter MouseExit MouseMove PopUp Press ",
     "GotFocus/EventName LostFocus/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseMove/MouseX/MouseY/EventName Press/EventName PopUp/MouseX/MouseY/EventName ", 0, -1, -1, 4002, 3, 0},
    {ClassEnum::GroupBox, "GroupBox", "GRP", "KAPESGroupBox", "GroupBoxTControl", "Create Destroy ", "", 1, -1, 0, 4001, 3, kNoHelpText | kBottom},
    {ClassEnum::Image, "Image", "IMG", "KAPESImage", "ImageTControl",
     "Click Create DblClick Destroy Link MouseEnter MouseExit MouseMove ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName Link/EventName "
     "MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName ", 1, 0, -1, 4006, 3, kNotClientArea},
    {ClassEnum::ListBox, "ListBox", "LST", "KAPESListBox", "ListBoxTControl",
     "Create Destroy Drop Enter GotFocus KeyPress LostFocus MouseEnter MouseExit MouseMove PopUp Select "
     "VKeyPress ",
     "Drop/Data/EventName Enter/EventName GotFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName LostFocus/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName Select/EventName PopUp/Index/MouseX/MouseY/EventName ", 2, 0, 1, 4004, 3, 0},
    {ClassEnum::MediaPanel, "MediaPanel", "MED", "KAPESMediaPanel", "MediaPanelTControl",
     "Change Create Destroy Link MouseEnter MouseExit MouseMove PopUp Press ",
     "Change/EventName Link/EventName MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName "
     "PopUp/MouseX/MouseY/EventName Press/EventName ", 1, 0, -1, 4006, 3, kNotClientArea},
    {ClassEnum::MenuBar, "MenuBar", "MNB", "KAPESMenuBar", "MenuBarTControl", "Create Destroy ", "", 0, -1, -1, 4005, 3, kNoHelpText | kMenuBar | kTopMenu | kNotChildOfCanvas | kNotClientArea | kMustBeChildOfFrame},
    {ClassEnum::MenuItem, "MenuItem", "MNI", "KAPESMenuItem", "MenuItemTControl", "Create Destroy MenuSelect ",
     "MenuSelect/EventName ", 0, -1, -1, 4005, 3, kMenuItem | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::MessageSubfile, "MessageSubfile", "MSF", "KAPESMessageSubfile", "MessageSubfileTControl",
     "Create Destroy Drop Enter MouseEnter MouseExit MouseMove PopUp Select ",
     "Drop/Data/EventName Enter/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseMove/MouseX/MouseY/EventName Select/EventName PopUp/MouseX/MouseY/EventName ", 2, 0, 1, 4004, 3, kNoHelpText | kFrameExtension | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::MultiLineEdit, "MultiLineEdit", "MLE", "KAPESMultiLineEdit", "MultiLineEditTControl",
     "Change Click Create DblClick Destroy Drop GotFocus KeyPress LostFocus MouseDown MouseEnter MouseExit "
     "MouseMove MouseUp PopUp VKeyPress ",
     "Click/Button/MouseX/MouseY/EventName Change/EventName DblClick/Button/MouseX/MouseY/EventName "
     "Drop/Data/EventName GotFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName LostFocus/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName MouseUp/Button/MouseX/MouseY/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName ", 2, 0, 1, 4003, 3, 0},
    {ClassEnum::Notebook, "Notebook", "NBK", "KAPESNotebook", "NotebookTControl", "Create Destroy ", "", 2, 0, 1, 4001, 3, kNotebook},
    {ClassEnum::OutlineBox, "OutlineBox", "OUT", "KAPESOutlineBox", "OutlineBoxTControl", "Create Destroy ", "", 0, -1, -1, 4001, 3, kNoHelpText | kBottom},
    {ClassEnum::PushButton, "PushButton", "PSB", "KAPESPushButton", "PushButtonTControl",
     "Create Destroy GotFocus LostFocus MouseEnter MouseExit MouseMove PopUp Press ",
     "GotFocus/EventName LostFocus/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseMove/MouseX/MouseY/EventName Press/EventName PopUp/MouseX/MouseY/EventName ", 2, 0, 1, 4002, 3, 0},
    {ClassEnum::RadioButton, "RadioButton", "RAD", "KAPESRadioButton", "RadioButtonTControl",
     "Create Destroy Enter MouseEnter MouseExit MouseMove PopUp Select ",
     "Enter/EventName MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName "
     "Select/EventName PopUp/MouseX/MouseY/EventName ", 2, 0, 1, 4002, 3, 0},
    {ClassEnum::Slider, "Slider", "SLD", "KAPESSlider", "SliderTControl",
     "Change Create Destroy GotFocus Link LostFocus MouseEnter MouseExit MouseMove PopUp ",
     "Change/EventName GotFocus/EventName Link/EventName LostFocus/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName ", 2, 0, 1, 4002, 3, 0},
    {ClassEnum::SpinButton, "SpinButton", "SPB", "KAPESSpinButton", "SpinButtonTControl",
     "Change Create Destroy GotFocus Link LostFocus MouseEnter MouseExit MouseMove PopUp SpinDown SpinEnd SpinUp ",
     "Change/EventName GotFocus/EventName Link/EventName LostFocus/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName SpinDown/EventName SpinEnd/EventName "
     "SpinUp/EventName PopUp/MouseX/MouseY/EventName ", 2, 0, 1, 4002, 3, 0},
    {ClassEnum::StaticText, "StaticText", "STT", "KAPESStaticText", "StaticTextTControl",
     "Click Create DblClick Destroy Drop Link MouseDown MouseEnter MouseExit MouseMove MouseUp PopUp ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName Drop/Data/EventName "
     "Link/EventName MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName MouseUp/Button/MouseX/MouseY/EventName "
     "PopUp/MouseX/MouseY/EventName ", 2, 0, 1, 4003, 3, kNoHelpText},
    {ClassEnum::Subfile, "Subfile", "SFL", "KAPESSubfile", "SubfileTControl",
     "Change ColSelect Create Destroy Enter FirstRec GotFocus KeyPress LastRec LostFocus MouseEnter MouseExit "
     "MouseMove NextRec OpenEdit PageDown PageEnd PageTop PageUp Popup PrevRec Select VKeyPress ",
     // The pop-up event's entry carries no "EventName": the subfile answers it
     // as a value it does not carry.
     "Enter/EventName GotFocus/EventName LostFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName MouseEnter/EventName MouseExit/EventName "
     "OpenEdit/ColNumber/Index/EventName MouseMove/MouseX/MouseY/EventName Select/ColNumber/Index/EventName "
     "Change/ColNumber/Index/EventName ColSelect/ColNumber/EventName PopUp/Index/ColNumber/MouseX/MouseY "
     "PageTop/EventName PageEnd/EventName FirstRec/EventName PageUp/EventName PrevRec/EventName "
     "NextRec/EventName PageDown/EventName LastRec/EventName", 4, -1, -1, 4004, 3, kSubfile | kNotClientArea},
    {ClassEnum::SubfileEntryField, "SubfileEntryField", "SFE", "KAPESSubfileEntryField", "SubfileEntryFieldTControl",
     "Create Destroy ", "", 0, -1, -1, 4000, 0, kInternal | kSubfileEntryField | kNotChildOfCanvas},
    {ClassEnum::Submenu, "Submenu", "SBM", "KAPESSubmenu", "SubmenuTControl", "Create Destroy ", "", 0, -1, -1, 4005, 3, kSubmenu | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::Timer, "Timer", "TMR", "KAPESTimer", "TimerTControl", "Create Destroy Link Tick ",
     "Link/EventName Tick/EventName ", 0, -1, -1, 4007, 3, kNoHelpText | kNonVisual},
    {ClassEnum::NotebookPage, "NotebookPage", "NBP", "KAPESNotebookPage", "NotebookPageTControl",
     "Create Destroy PageSelect SelPending ", "PageSelect/Page/EventName ", 0, -1, -1, 4001, 2, kNotebookPage | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::PopUpMenu, "PopUpMenu", "PUM", "KAPESPopUpMenu", "PopUpMenuTControl", "", "", 0, -1, -1, 4005, 3, kNoHelpText | kPopUpMenu | kTopMenu | kNotChildOfCanvas | kNotClientArea | kMustBeChildOfFrame},
    {ClassEnum::NotebookPageCanvas, "NotebookPageCanvas", "NPC", "KAPESNotebookPageCanvas", "", "", "", 0, -1, -1, 4001, 3, kNotebookPage | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::VComponentReference, "VComponentReference", "VCR", "KAPESVComponentReference", "", "", "", 0, -1, -1, 4007, 3, kNoHelpText | kNonVisual},
    {ClassEnum::Graph, "Graph", "GRF", "KAPESGraph", "GraphTControl",
     "Click Create DblClick Destroy MouseDown MouseEnter MouseExit MouseMove MouseUp PopUp",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName ", 8, -1, -1, 4000, 3, 0},
    {ClassEnum::Calendar, "Calendar", "CAL", "KAPESCalendar", "CalendarTControl",
     "Click Create DblClick Destroy MouseDown MouseEnter MouseExit MouseMove MouseUp MthChange YearChange ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName YearChange/EventName MthChange/EventName ", 17, -1, -1, 4000, 3, 0},
    {ClassEnum::ODBCInterface, "ODBCInterface", "ODB", "KAPESODBCInterface", "ODBCInterfaceTControl", "Create Destroy",
     "", 0, -1, -1, 4007, 3, kNoHelpText | kNonVisual},
    {ClassEnum::AnimationControl, "AnimationControl", "ANI", "KAPESAnimationControl", "AnimationControlTControl",
     "Create Destroy", "", 0, -1, -1, 4006, 3, kNoHelpText | kNonVisual},
    {ClassEnum::ProgressBar, "ProgressBar", "PRG", "KAPESProgressBar", "ProgressBarTControl", "Create Destroy", "", 0, -1, -1, 4000, 3, kNoHelpText | kNonVisual},
    {ClassEnum::OCX, "OCX", "OCX", "KAPESOCX", "OCXTControl", "Create Destroy OCXEvent", "OCXEvent/RealName/EventName", 0, -1, -1, 4000, 3, kNoHelpText},
    {ClassEnum::StatusBar, "StatusBar", "STB", "KAPESStatusBar", "StatusBarTControl", "Create Destroy", "", 0, -1, -1, 4004, 3, kNoHelpText | kFrameExtension | kNotChildOfCanvas | kNotClientArea},
    {ClassEnum::VScrollBar, "VScrollBar", "VSB", "KAPESVScrollBar", "ScrollBarTControl", "Create Destroy Scroll",
     "Scroll/Position/EventName ", 0, -1, -1, 4000, 3, kNoHelpText},
    {ClassEnum::HScrollBar, "HScrollBar", "HSB", "KAPESHScrollBar", "ScrollBarTControl", "Create Destroy Scroll",
     "Scroll/Position/EventName ", 0, -1, -1, 4000, 3, kNoHelpText},
    {ClassEnum::JavaBean, "JavaBean", "JVB", "KAPESJavaBean", "JavaBeanTControl", "BeanEvent Create Destroy",
     "BeanEvent/RealName/EventName", 0, -1, -1, 4000, 3, kNonVisual},
}};

// The row of a part type; null for a number no part type has.
constexpr const PartType* partType(ClassEnum type) {
  for (const PartType& row : kPartTypes)
    if (row.type == type) return &row;
  return nullptr;
}

// The row of a class name ("KAPESEntryField"), compared exactly; null when
// no part type has that name.
constexpr const PartType* partTypeNamed(std::string_view className) {
  for (const PartType& row : kPartTypes)
    if (row.className == className) return &row;
  return nullptr;
}

}  // namespace controlkit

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

struct PartType {
  ClassEnum type;
  std::string_view name;             // the enumerator: the class name without "KAPES"
  std::string_view className;        // "KAPESAudio"
  std::string_view descriptorClass;  // the run time's static descriptor; empty: none of its own
  std::string_view events;           // the event names, blank-separated, as the descriptor stores them
  std::string_view eventAttributes;  // appended behind kBaseEventAttributes; empty: nothing appended
};

// One row per part type, in the order of their numbers. The two scroll bars
// share one descriptor class, which switches its type name between them; the
// component reference's descriptor is the part's own; the two canvases of the
// frame window and the notebook page have none.
inline constexpr std::array<PartType, 43> kPartTypes = {{
    {ClassEnum::Audio, "Audio", "KAPESAudio", "AudioTControl", "Complete Create Destroy Link ",
     "Complete/Complete/EventName Link/EventName "},
    {ClassEnum::Canvas, "Canvas", "KAPESCanvas", "CanvasTControl",
     "Click Create DblClick Destroy MouseDown MouseMove MouseUp PopUp VKeyPress",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName VKeyPress/Alt/Character/Control/Shift/EventName "
     "PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::CheckBox, "CheckBox", "KAPESCheckBox", "CheckBoxTControl",
     "Create Destroy MouseEnter MouseExit MouseMove PopUp Select ",
     "MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName Select/EventName "
     "PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::ComboBox, "ComboBox", "KAPESComboBox", "ComboBoxTControl",
     "Change Create Destroy Drop DropDown Enter GotFocus KeyPress                    LostFocus MouseEnter "
     "MouseExit MouseMove PopUp Select VKeyPress ",
     "Change/EventName Drop/Data/EventName DropDown/EventName Enter/EventName "
     "KeyPress/Alt/Character/Control/Shift/EventName GotFocus/EventName LostFocus/EventName "
     "MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName Select/EventName "
     "PopUp/MouseX/MouseY/EventName VKeyPress/Alt/Character/Control/Shift/EventName "},
    {ClassEnum::ContainerControl, "ContainerControl", "KAPESContainerControl", "ContainerControlTControl",
     "Click Collapsed ColSelect Create DblClick Destroy Enter Expanded GotFocus KeyPress LostFocus MouseDown "
     "MouseEnter MouseExit MouseMove MouseUp PopUp Select VKeyPress ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName ColSelect/ColNumber/EventName "
     "Enter/EventName GotFocus/EventName LostFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName PopUp/Index/MouseX/MouseY/EventName Select/EventName "
     "Collapsed/EventName Expanded/EventName "},
    {ClassEnum::DDEClient, "DDEClient", "KAPESDDEClient", "DDEClientTControl",
     "Create Data Destroy ExecuteAck PokeAck Terminate Timeout ",
     "Data/Data/Item/EventName ExecuteAck/Data/Item/Complete/EventName PokeAck/Data/Item/Complete/EventName "
     "Terminate/EventName Timeout/EventName "},
    {ClassEnum::EntryField, "EntryField", "KAPESEntryField", "EntryFieldTControl",
     "Change Click Create DblClick Destroy Drop GotFocus KeyPress Link LostFocus MouseDown MouseEnter MouseExit "
     "MouseMove MouseUp PopUp VKeyPress ",
     "Change/EventName Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName "
     "Drop/Data/EventName GotFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName Link/EventName "
     "LostFocus/EventName MouseEnter/EventName MouseExit/EventName MouseDown/Button/MouseX/MouseY/EventName "
     "MouseMove/MouseX/MouseY/EventName MouseUp/Button/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName "},
    {ClassEnum::FrameWindow, "FrameWindow", "KAPESFrameWindow", "FrameWindowTControl",
     "Activate Close Create Deactivate Destroy LClickTray Moved RClickTray Resize ShutDown",
     "Activate/EventName Close/EventName DeActivate/EventName LClickTray/EventName Moved/EventName "
     "RClickTray/EventName ReSize/NewHeight/NewWidth/NewMode/EventName ShutDown/EventName"},
    {ClassEnum::FrameWindowCanvas, "FrameWindowCanvas", "KAPESFrameWindowCanvas", "", "", ""},
    {ClassEnum::GraphicPushButton, "GraphicPushButton", "KAPESGraphicPushButton", "GraphicPushButtonTControl",
     "Create Destroy GotFocus LostFocus MouseEnter MouseExit MouseMove PopUp Press ",
     "GotFocus/EventName LostFocus/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseMove/MouseX/MouseY/EventName Press/EventName PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::GroupBox, "GroupBox", "KAPESGroupBox", "GroupBoxTControl", "Create Destroy ", ""},
    {ClassEnum::Image, "Image", "KAPESImage", "ImageTControl",
     "Click Create DblClick Destroy Link MouseEnter MouseExit MouseMove ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName Link/EventName "
     "MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName "},
    {ClassEnum::ListBox, "ListBox", "KAPESListBox", "ListBoxTControl",
     "Create Destroy Drop Enter GotFocus KeyPress LostFocus MouseEnter MouseExit MouseMove PopUp Select "
     "VKeyPress ",
     "Drop/Data/EventName Enter/EventName GotFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName LostFocus/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName Select/EventName PopUp/Index/MouseX/MouseY/EventName "},
    {ClassEnum::MediaPanel, "MediaPanel", "KAPESMediaPanel", "MediaPanelTControl",
     "Change Create Destroy Link MouseEnter MouseExit MouseMove PopUp Press ",
     "Change/EventName Link/EventName MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName "
     "PopUp/MouseX/MouseY/EventName Press/EventName "},
    {ClassEnum::MenuBar, "MenuBar", "KAPESMenuBar", "MenuBarTControl", "Create Destroy ", ""},
    {ClassEnum::MenuItem, "MenuItem", "KAPESMenuItem", "MenuItemTControl", "Create Destroy MenuSelect ",
     "MenuSelect/EventName "},
    {ClassEnum::MessageSubfile, "MessageSubfile", "KAPESMessageSubfile", "MessageSubfileTControl",
     "Create Destroy Drop Enter MouseEnter MouseExit MouseMove PopUp Select ",
     "Drop/Data/EventName Enter/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseMove/MouseX/MouseY/EventName Select/EventName PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::MultiLineEdit, "MultiLineEdit", "KAPESMultiLineEdit", "MultiLineEditTControl",
     "Change Click Create DblClick Destroy Drop GotFocus KeyPress LostFocus MouseDown MouseEnter MouseExit "
     "MouseMove MouseUp PopUp VKeyPress ",
     "Click/Button/MouseX/MouseY/EventName Change/EventName DblClick/Button/MouseX/MouseY/EventName "
     "Drop/Data/EventName GotFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName LostFocus/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName MouseUp/Button/MouseX/MouseY/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName "},
    {ClassEnum::Notebook, "Notebook", "KAPESNotebook", "NotebookTControl", "Create Destroy ", ""},
    {ClassEnum::OutlineBox, "OutlineBox", "KAPESOutlineBox", "OutlineBoxTControl", "Create Destroy ", ""},
    {ClassEnum::PushButton, "PushButton", "KAPESPushButton", "PushButtonTControl",
     "Create Destroy GotFocus LostFocus MouseEnter MouseExit MouseMove PopUp Press ",
     "GotFocus/EventName LostFocus/EventName MouseEnter/EventName MouseExit/EventName "
     "MouseMove/MouseX/MouseY/EventName Press/EventName PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::RadioButton, "RadioButton", "KAPESRadioButton", "RadioButtonTControl",
     "Create Destroy Enter MouseEnter MouseExit MouseMove PopUp Select ",
     "Enter/EventName MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName "
     "Select/EventName PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::Slider, "Slider", "KAPESSlider", "SliderTControl",
     "Change Create Destroy GotFocus Link LostFocus MouseEnter MouseExit MouseMove PopUp ",
     "Change/EventName GotFocus/EventName Link/EventName LostFocus/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::SpinButton, "SpinButton", "KAPESSpinButton", "SpinButtonTControl",
     "Change Create Destroy GotFocus Link LostFocus MouseEnter MouseExit MouseMove PopUp SpinDown SpinEnd SpinUp ",
     "Change/EventName GotFocus/EventName Link/EventName LostFocus/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseMove/MouseX/MouseY/EventName SpinDown/EventName SpinEnd/EventName "
     "SpinUp/EventName PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::StaticText, "StaticText", "KAPESStaticText", "StaticTextTControl",
     "Click Create DblClick Destroy Drop Link MouseDown MouseEnter MouseExit MouseMove MouseUp PopUp ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName Drop/Data/EventName "
     "Link/EventName MouseEnter/EventName MouseExit/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseDown/Button/MouseX/MouseY/EventName MouseUp/Button/MouseX/MouseY/EventName "
     "PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::Subfile, "Subfile", "KAPESSubfile", "SubfileTControl",
     "Change ColSelect Create Destroy Enter FirstRec GotFocus KeyPress LastRec LostFocus MouseEnter MouseExit "
     "MouseMove NextRec OpenEdit PageDown PageEnd PageTop PageUp Popup PrevRec Select VKeyPress ",
     // The pop-up event's entry carries no "EventName": the subfile answers it
     // as a value it does not carry.
     "Enter/EventName GotFocus/EventName LostFocus/EventName KeyPress/Alt/Character/Control/Shift/EventName "
     "VKeyPress/Alt/Character/Control/Shift/EventName MouseEnter/EventName MouseExit/EventName "
     "OpenEdit/ColNumber/Index/EventName MouseMove/MouseX/MouseY/EventName Select/ColNumber/Index/EventName "
     "Change/ColNumber/Index/EventName ColSelect/ColNumber/EventName PopUp/Index/ColNumber/MouseX/MouseY "
     "PageTop/EventName PageEnd/EventName FirstRec/EventName PageUp/EventName PrevRec/EventName "
     "NextRec/EventName PageDown/EventName LastRec/EventName"},
    {ClassEnum::SubfileEntryField, "SubfileEntryField", "KAPESSubfileEntryField", "SubfileEntryFieldTControl",
     "Create Destroy ", ""},
    {ClassEnum::Submenu, "Submenu", "KAPESSubmenu", "SubmenuTControl", "Create Destroy ", ""},
    {ClassEnum::Timer, "Timer", "KAPESTimer", "TimerTControl", "Create Destroy Link Tick ",
     "Link/EventName Tick/EventName "},
    {ClassEnum::NotebookPage, "NotebookPage", "KAPESNotebookPage", "NotebookPageTControl",
     "Create Destroy PageSelect SelPending ", "PageSelect/Page/EventName "},
    {ClassEnum::PopUpMenu, "PopUpMenu", "KAPESPopUpMenu", "PopUpMenuTControl", "", ""},
    {ClassEnum::NotebookPageCanvas, "NotebookPageCanvas", "KAPESNotebookPageCanvas", "", "", ""},
    {ClassEnum::VComponentReference, "VComponentReference", "KAPESVComponentReference", "", "", ""},
    {ClassEnum::Graph, "Graph", "KAPESGraph", "GraphTControl",
     "Click Create DblClick Destroy MouseDown MouseEnter MouseExit MouseMove MouseUp PopUp",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName PopUp/MouseX/MouseY/EventName "},
    {ClassEnum::Calendar, "Calendar", "KAPESCalendar", "CalendarTControl",
     "Click Create DblClick Destroy MouseDown MouseEnter MouseExit MouseMove MouseUp MthChange YearChange ",
     "Click/Button/MouseX/MouseY/EventName DblClick/Button/MouseX/MouseY/EventName MouseEnter/EventName "
     "MouseExit/EventName MouseDown/Button/MouseX/MouseY/EventName MouseMove/MouseX/MouseY/EventName "
     "MouseUp/Button/MouseX/MouseY/EventName YearChange/EventName MthChange/EventName "},
    {ClassEnum::ODBCInterface, "ODBCInterface", "KAPESODBCInterface", "ODBCInterfaceTControl", "Create Destroy",
     ""},
    {ClassEnum::AnimationControl, "AnimationControl", "KAPESAnimationControl", "AnimationControlTControl",
     "Create Destroy", ""},
    {ClassEnum::ProgressBar, "ProgressBar", "KAPESProgressBar", "ProgressBarTControl", "Create Destroy", ""},
    {ClassEnum::OCX, "OCX", "KAPESOCX", "OCXTControl", "Create Destroy OCXEvent", "OCXEvent/RealName/EventName"},
    {ClassEnum::StatusBar, "StatusBar", "KAPESStatusBar", "StatusBarTControl", "Create Destroy", ""},
    {ClassEnum::VScrollBar, "VScrollBar", "KAPESVScrollBar", "ScrollBarTControl", "Create Destroy Scroll",
     "Scroll/Position/EventName "},
    {ClassEnum::HScrollBar, "HScrollBar", "KAPESHScrollBar", "ScrollBarTControl", "Create Destroy Scroll",
     "Scroll/Position/EventName "},
    {ClassEnum::JavaBean, "JavaBean", "KAPESJavaBean", "JavaBeanTControl", "BeanEvent Create Destroy",
     "BeanEvent/RealName/EventName"},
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

// The six entries of the part library: the type name picks the row (packed
// for the lookup, then compared in full), and no exception leaves an entry.
#include <cstring>
#include <memory>
#include <optional>

#include "gui/controlkit/parttypes.h"
#include "runtime/partrun/creators.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/namepack.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/controltypes.h"
#include "runtime/partrun/persistent/menutypes.h"
#include "runtime/partrun/persistent/gaugetypes.h"
#include "runtime/partrun/persistent/mediatypes.h"
#include "runtime/partrun/persistent/odbctypes.h"
#include "runtime/partrun/persistent/ddeclienttypes.h"
#include "runtime/partrun/persistent/containertypes.h"
#include "runtime/partrun/persistent/componentreftypes.h"
#include "runtime/partrun/persistent/parttypes.h"
#include "runtime/partrun/persistent/picturetypes.h"
#include "runtime/partrun/persistent/subfiletypes.h"

namespace partrun {

namespace {

// One row of the table below: a part type with the functions that build its persistent part and
// its live part. servedType finds the row and the create entries call through its pointers, so a
// type can be reached only when it has a row here and a name in kPartTypes. Two types may share
// their functions, as FrameWindow and FrameWindowCanvas do.
struct ServedType {
  controlkit::ClassEnum type;
  PControl* (*makePersistent)();
  // Null for a type that can be read but not made live: for JavaBean createPersistentControl
  // builds a part, while createDynamicControl answers 2.
  Creator creator;
};

// Gives each persistent type a plain function of the same signature, so that its address fits the
// table. The object comes from new and belongs to the caller, who hands it back through
// destroyPersistentControl.
template <class Part>
PControl* make() {
  return new Part();
}

// The types this library serves; every other type of the table of part
// types answers as a type the library does not serve.
constexpr ServedType kServed[] = {
    {controlkit::ClassEnum::EntryField, &make<EntryFieldPControl>, &createEntryFieldDControl},
    {controlkit::ClassEnum::FrameWindow, &make<FrameWindowPControl>, &createFrameWindowDControl},
    {controlkit::ClassEnum::FrameWindowCanvas, &make<FrameWindowPControl>, &createFrameWindowDControl},
    {controlkit::ClassEnum::PushButton, &make<PushButtonPControl>, &createPushButtonDControl},
    {controlkit::ClassEnum::StaticText, &make<StaticTextPControl>, &createStaticTextDControl},
    // Types whose records the library reads; a type without a creator has
    // no live part here yet.
    {controlkit::ClassEnum::CheckBox, &make<CheckBoxPControl>, &createCheckBoxDControl},
    {controlkit::ClassEnum::ComboBox, &make<ComboBoxPControl>, &createComboBoxDControl},
    {controlkit::ClassEnum::GroupBox, &make<GroupBoxPControl>, &createGroupBoxDControl},
    {controlkit::ClassEnum::JavaBean, &make<JavaBeanPControl>, nullptr},
    {controlkit::ClassEnum::ListBox, &make<ListBoxPControl>, &createListBoxDControl},
    {controlkit::ClassEnum::MenuBar, &make<MenuBarPControl>, &createMenuBarDControl},
    {controlkit::ClassEnum::MenuItem, &make<MenuItemPControl>, &createMenuItemDControl},
    {controlkit::ClassEnum::MessageSubfile, &make<MessageSubfilePControl>, &createMessageSubfileDControl},
    {controlkit::ClassEnum::MultiLineEdit, &make<MultiLineEditPControl>, &createMultiLineEditDControl},
    {controlkit::ClassEnum::Notebook, &make<NotebookPControl>, &createNotebookDControl},
    {controlkit::ClassEnum::NotebookPage, &make<NotebookPagePControl>, &createNotebookPageDControl},
    {controlkit::ClassEnum::NotebookPageCanvas, &make<NotebookPagePControl>, &createNotebookPageDControl},
    {controlkit::ClassEnum::ODBCInterface, &make<ODBCInterfacePControl>, &createODBCInterfaceDControl},
    {controlkit::ClassEnum::VScrollBar, &make<ScrollBarPControl>, &createScrollBarDControl},
    {controlkit::ClassEnum::HScrollBar, &make<ScrollBarPControl>, &createScrollBarDControl},
    {controlkit::ClassEnum::ProgressBar, &make<ProgressBarPControl>, &createProgressBarDControl},
    {controlkit::ClassEnum::AnimationControl, &make<AnimationControlPControl>, &createAnimationControlDControl},
    {controlkit::ClassEnum::Audio, &make<AudioPControl>, &createAudioDControl},
    {controlkit::ClassEnum::MediaPanel, &make<MediaPanelPControl>, &createMediaPanelDControl},
    {controlkit::ClassEnum::OutlineBox, &make<OutlineBoxPControl>, &createOutlineBoxDControl},
    {controlkit::ClassEnum::PopUpMenu, &make<PopUpMenuPControl>, &createPopUpMenuDControl},
    {controlkit::ClassEnum::RadioButton, &make<RadioButtonPControl>, &createRadioButtonDControl},
    {controlkit::ClassEnum::Slider, &make<SliderPControl>, &createSliderDControl},
    {controlkit::ClassEnum::SpinButton, &make<SpinButtonPControl>, &createSpinButtonDControl},
    {controlkit::ClassEnum::StatusBar, &make<StatusBarPControl>, &createStatusBarDControl},
    {controlkit::ClassEnum::Subfile, &make<SubfilePControl>, &createSubfileDControl},
    {controlkit::ClassEnum::SubfileEntryField, &make<SubfileEntryFieldPControl>, &createSubfileEntryFieldDControl},
    {controlkit::ClassEnum::Submenu, &make<SubmenuPControl>, &createSubmenuDControl},
    {controlkit::ClassEnum::Timer, &make<TimerPControl>, &createTimerDControl},
    // The drawn and picture parts.
    {controlkit::ClassEnum::Calendar, &make<CalendarPControl>, &createCalendarDControl},
    {controlkit::ClassEnum::Graph, &make<GraphPControl>, &createGraphDControl},
    {controlkit::ClassEnum::GraphicPushButton, &make<GraphicPushButtonPControl>, &createGraphicPushButtonDControl},
    {controlkit::ClassEnum::Image, &make<ImagePControl>, &createImageDControl},
    // The OCX and DDE client parts.
    {controlkit::ClassEnum::OCX, &make<OCXPControl>, &createOCXDControl},
    {controlkit::ClassEnum::DDEClient, &make<DDEClientPControl>, &createDDEClientDControl},
    // The parts that hold other parts.
    {controlkit::ClassEnum::Canvas, &make<CanvasPControl>, &createCanvasDControl},
    {controlkit::ClassEnum::ContainerControl, &make<ContainerControlPControl>, &createContainerControlDControl},
    // The reference to a part of an open component.
    {controlkit::ClassEnum::VComponentReference, &make<ComponentReferencePControl>, &createComponentReferenceDControl},
};

// The row of `typeName`, its first five characters skipped unseen.
const ServedType* servedType(const char* typeName) {
  // The length is tested first so that skipping five characters cannot run past the end of the
  // text. A null name ends here too, which is why createDynamicControl passes its type name on
  // without a test of its own.
  if (!typeName || std::strlen(typeName) < 5) return nullptr;
  const char* rest = typeName + 5;
  // Packed once, before the loop. Both sides are folded to upper case, so the case of the letters
  // after the prefix does not matter.
  const PackedPartName packed = packedPartName(rest);
  for (const controlkit::PartType& row : controlkit::kPartTypes) {
    std::string name(row.name);
    // The words are compared first, the characters only when the words agree. Both tests stop at
    // 20 characters, so names that agree that far count as the same type.
    if (packedPartName(name.c_str()) != packed || !samePartName(name.c_str(), rest)) continue;
    for (const ServedType& served : kServed)
      if (served.type == row.type) return &served;
    // The name is in the table of part types but has no row in kServed. The search ends here, and
    // the caller gets the same null as for an unknown name.
    return nullptr;
  }
  return nullptr;
}

}  // namespace

}  // namespace partrun

extern "C" {

// Answers 0 with the descriptor, 2 for a null argument, a type not served or a type without a
// descriptor, and 1 when an exception was caught.
std::int32_t createStaticControl(const char* typeName, partrun::TControl** result) {
  if (!typeName || !result) return 2;
  try {
    const partrun::ServedType* row = partrun::servedType(typeName);
    if (!row) return 2;
    *result = partrun::descriptorOf(row->type);
    return *result ? 0 : 2;
  } catch (...) {
    return 1;
  }
}

// Frees nothing: a descriptor handed out by createStaticControl outlives this call, and null is as
// good an argument as any.
void destroyStaticControl(partrun::TControl*) {}

// Uses the codes of createStaticControl. Once both arguments are present, the result is cleared
// before the lookup, so that a refused type or an exception leaves null and not an old pointer.
std::int32_t createPersistentControl(const char* typeName, partrun::PControl** result) {
  if (!typeName || !result) return 2;
  *result = nullptr;
  try {
    const partrun::ServedType* row = partrun::servedType(typeName);
    if (!row) return 2;
    *result = row->makePersistent();
    return *result ? 0 : 2;
  } catch (...) {
    *result = nullptr;
    return 1;
  }
}

// Takes a part made by createPersistentControl, or null, for which delete does nothing. The delete
// goes through the base class, so a derived part relies on a virtual destructor there. The entry
// has no code to return, so an exception simply ends here.
void destroyPersistentControl(partrun::PControl* part) {
  try {
    delete part;
  } catch (...) {
  }
}

// Builds a live part in three steps: the persistent part supplies the name and number, the row's
// creator makes the part, and the part is then placed if its parent is a notebook page. Once the
// creator has run, its own code is the answer, so the meaning of other codes than 1 and 2 lies
// with the creators.
std::int32_t createDynamicControl(const char* typeName, partrun::PartObject* partObject, const char* parentName,
                                  controlkit::DControl* parentPart, controlkit::DControl* ownerPart,
                                  partrun::ComponentObject* component, controlkit::DControl** result,
                                  CREATEDCONTROLOPTIONS* options) {
  if (!partObject || !result) return 2;
  *result = nullptr;
  try {
    // PARTNAME and ID are read from the persistent part below, so without one nothing can be made.
    partrun::PControl* persistent = partObject->persistentPart();
    if (!persistent) return 2;
    const partrun::ServedType* row = partrun::servedType(typeName);
    if (!row || !row->creator) return 2;
    // The values go in by position, so their order must follow CreateArguments. A null parent name
    // becomes an empty text, and a null parent or owner part gives a null window.
    partrun::CreateArguments args{partObject,
                                  partrun::descriptorOf(row->type),
                                  component,
                                  IString(parentName ? parentName : ""),
                                  IString(persistent->queryStringAttribute("PARTNAME", 0)),
                                  persistent->queryULongAttribute("ID", 0),
                                  parentPart ? parentPart->window() : nullptr,
                                  ownerPart ? ownerPart->window() : nullptr,
                                  options,
                                  parentPart};
    // Starts as null so that the delete below has nothing to do when a creator fails before it has
    // made a part.
    controlkit::DControl* made = nullptr;
    std::int32_t code = row->creator(args, &made);
    // Any part made on a notebook page shows as that page.
    if (code == 0 && made) partrun::placeOnNotebookPage(parentPart, made);
    // The caller receives the part only with code 0. With another code a part already made is
    // deleted here and the result stays null, so the caller has nothing to destroy after a
    // failure.
    if (code == 0 && made) *result = made;
    else delete made;
    return code;
  } catch (...) {
    // Whatever the creator made was destroyed on the way out.
    *result = nullptr;
    return 1;
  }
}

void destroyDynamicControl(controlkit::DControl* part) {
  try {
    delete part;
  } catch (...) {
  }
}

}  // extern "C"

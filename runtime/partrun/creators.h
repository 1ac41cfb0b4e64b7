// The creators of the live parts the library serves, and the steps they
// share: placement, colours, font, links, hover text, state and actions.
#pragma once

#include <cstdint>

#include "platform/classlib/istring.h"
#include "runtime/partrun/partlibrary.h"

class IWindow;

namespace partrun {

struct CreateArguments {
  PartObject* partObject;
  TControl* descriptor;
  ComponentObject* component;
  IString parentName;
  IString partName;
  std::uint32_t id;
  IWindow* parentWindow;
  IWindow* ownerWindow;
  CREATEDCONTROLOPTIONS* options;
  DControl* parentPart = nullptr;  // the parent's live part, null for a window
};

// 0 and the new part in `*result`, or 1 (nothing made). A creator that
// throws leaves nothing behind: the part it made is destroyed.
using Creator = std::int32_t (*)(const CreateArguments& args, DControl** result);

std::int32_t createFrameWindowDControl(const CreateArguments& args, DControl** result);
std::int32_t createPushButtonDControl(const CreateArguments& args, DControl** result);
std::int32_t createEntryFieldDControl(const CreateArguments& args, DControl** result);
std::int32_t createStaticTextDControl(const CreateArguments& args, DControl** result);
std::int32_t createCheckBoxDControl(const CreateArguments& args, DControl** result);
std::int32_t createRadioButtonDControl(const CreateArguments& args, DControl** result);
std::int32_t createGroupBoxDControl(const CreateArguments& args, DControl** result);
std::int32_t createComboBoxDControl(const CreateArguments& args, DControl** result);
std::int32_t createSubfileDControl(const CreateArguments& args, DControl** result);
std::int32_t createSubfileEntryFieldDControl(const CreateArguments& args, DControl** result);
std::int32_t createListBoxDControl(const CreateArguments& args, DControl** result);
std::int32_t createSliderDControl(const CreateArguments& args, DControl** result);
std::int32_t createSpinButtonDControl(const CreateArguments& args, DControl** result);
std::int32_t createMessageSubfileDControl(const CreateArguments& args, DControl** result);
std::int32_t createStatusBarDControl(const CreateArguments& args, DControl** result);
std::int32_t createMenuBarDControl(const CreateArguments& args, DControl** result);
std::int32_t createMenuItemDControl(const CreateArguments& args, DControl** result);
std::int32_t createSubmenuDControl(const CreateArguments& args, DControl** result);
std::int32_t createPopUpMenuDControl(const CreateArguments& args, DControl** result);
std::int32_t createMultiLineEditDControl(const CreateArguments& args, DControl** result);
std::int32_t createOutlineBoxDControl(const CreateArguments& args, DControl** result);
std::int32_t createODBCInterfaceDControl(const CreateArguments& args, DControl** result);
std::int32_t createTimerDControl(const CreateArguments& args, DControl** result);
std::int32_t createScrollBarDControl(const CreateArguments& args, DControl** result);
std::int32_t createProgressBarDControl(const CreateArguments& args, DControl** result);
std::int32_t createAudioDControl(const CreateArguments& args, DControl** result);
std::int32_t createMediaPanelDControl(const CreateArguments& args, DControl** result);
std::int32_t createAnimationControlDControl(const CreateArguments& args, DControl** result);
std::int32_t createNotebookDControl(const CreateArguments& args, DControl** result);
std::int32_t createNotebookPageDControl(const CreateArguments& args, DControl** result);
// The OCX part and the DDE client part.
std::int32_t createOCXDControl(const CreateArguments& args, DControl** result);
std::int32_t createDDEClientDControl(const CreateArguments& args, DControl** result);
// A part made on a notebook page shows as that page.
void placeOnNotebookPage(DControl* parentPart, DControl* made);
std::int32_t createCalendarDControl(const CreateArguments& args, DControl** result);
std::int32_t createGraphDControl(const CreateArguments& args, DControl** result);
std::int32_t createGraphicPushButtonDControl(const CreateArguments& args, DControl** result);
std::int32_t createImageDControl(const CreateArguments& args, DControl** result);
std::int32_t createCanvasDControl(const CreateArguments& args, DControl** result);
std::int32_t createContainerControlDControl(const CreateArguments& args, DControl** result);
std::int32_t createComponentReferenceDControl(const CreateArguments& args, DControl** result);

}  // namespace partrun

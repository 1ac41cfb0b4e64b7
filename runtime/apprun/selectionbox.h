// The selection box: a modal dialog of radio buttons, one per choice, below
// a prompt and two lines of information; it answers the place of the
// chosen item (0 for the first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/exports.h"

class QWidget;

namespace apprun {

struct SelectionBoxData {
  std::string prompt;  // lines separated by "\n"
  std::string firstInformation;
  std::string secondInformation;
  std::vector<std::string> items;
  std::string title;
  std::string buttonText;
};

// Control identifiers, as object names of the dialog's widgets.
inline constexpr int kSelectionPromptId = 1040;
inline constexpr int kSelectionFirstInfoId = 1037;
inline constexpr int kSelectionSecondInfoId = 1038;
inline constexpr int kSelectionFirstItemId = 1041;
inline constexpr int kSelectionButtonId = 1031;

// Shows the box modally over the owner (null: the desktop); closing it
// without the push button answers the item selected last.
PLAT_TEST_EXPORT std::int32_t showSelectionBox(const SelectionBoxData& data, QWidget* owner);
// True while a selection box of the process is shown.
bool isSelectionBoxShown();

}  // namespace apprun

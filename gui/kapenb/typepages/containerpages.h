// The pages of a container part: its general options, its view (with the
// horizontal spacing), and its columns, each added or changed through the
// container column dialog; and the column styles' alignment choices.
#pragma once

#include <memory>
#include <string>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "platform/win/exports.h"

class KAPESContainerControl;

namespace kapenb {

// One column as the columns page and its dialog edit it. The alignments
// are choices 0, 1, 2 (vertical: top, centre, bottom; horizontal: left,
// centre, right); the two flags are on or off.
struct ColumnValues {
  std::string titleOrFileName;
  unsigned short columnType = 3;  // 1 and 3 a heading text, 2 and 4 an icon
  unsigned long displayWidth = 100;
  unsigned long headingVertical = 1, headingHorizontal = 0, dataVertical = 1, dataHorizontal = 0;
  bool dataFlagA = true, dataFlagB = true;
};

// The column's two style words and back.
PLAT_TEST_EXPORT unsigned long columnHeadingStyle(const ColumnValues& values);
PLAT_TEST_EXPORT unsigned long columnDataStyle(const ColumnValues& values);
PLAT_TEST_EXPORT void decodeColumnStyles(unsigned long headingStyle, unsigned long dataStyle, ColumnValues& values);
// The list line of a column: width in 5 characters, the type's text
// padded to the longest, the heading text or file name.
PLAT_TEST_EXPORT std::string columnLine(const CommonNotebook& notebook, const ColumnValues& values);

// The dialog of one column: OK refuses a width outside 1-32767 (18071), a
// sixteenth heading column (18107) and a sixth icon column (18108); a
// column that is changed keeps its own kind.
class PLAT_TEST_EXPORT ContainerColumnDialog : public PageModalDialog {
public:
  static constexpr unsigned long kHeading = nbid::columnDialog::kHeadingField,
                                 kFile = nbid::columnDialog::kIconFileField,
                                 kBrowse = nbid::columnDialog::kBrowseButton, kType = nbid::columnDialog::kKindList,
                                 kWidth = nbid::columnDialog::kWidthSpin;
  ContainerColumnDialog(CommonNotebook& notebook, unsigned long titleTextId, unsigned long headingColumns,
                        unsigned long iconColumns, ColumnValues& values);
  ~ContainerColumnDialog() override;

  bool ok() override;

private:
  void typeChosen();
  void browse();
  bool isHeadingType(unsigned long listIndex) const { return listIndex == 0 || listIndex == 2; }

  unsigned long titleTextId_;
  unsigned long headingColumns_, iconColumns_;
  unsigned short startType_;
  ColumnValues& values_;
  std::string headingText_, fileText_;
  SelectFunctionHandler typeChoice_;
  ICommandFunctionHandler browseCommand_;
  SelectOnFocus selectOnFocus_;
};

// The container's general (17830), view (17840) and columns (17860)
// pages, or null for another id.
std::unique_ptr<PageDialog> makeContainerPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb

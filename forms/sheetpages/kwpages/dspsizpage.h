// The display sizes of a display file (DSPSIZ): the primary size and its
// condition name, the second size switched on or off with its name. The
// sizes live in the file's display-size table, not in the keyword; only the
// Apply button changes the file, and removing a size asks first.
#pragma once

#include <memory>

#include "forms/sheetpages/kwpages/inputpage.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "platform/win/exports.h"

namespace dspsizmsg {
constexpr unsigned long kNameRequired = 24053, kSameNames = 24054, kInvalidName = 24055;
constexpr unsigned long kFirstCharacter = 24960, kCharacter = 24943, kRemoveSize = 24221;
}  // namespace dspsizmsg

// A condition name as it is typed: upper case, eight characters at most,
// a refused character never gets in.
class DisplaySizeNameEntry : public CharFilterEntryField {
 public:
  static constexpr unsigned long kLimit = 8;
  DisplaySizeNameEntry(unsigned long id, IWindow* parent);

 protected:
  int acceptsCharacter(char character, long position) override;
  unsigned long refusalMessage(long position) const override;
};

class PLAT_TEST_EXPORT DSPSIZ_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long pageId = 900, helpPanel = 28072;
  static constexpr unsigned long kApplyCommand = 919;
  // The change the page announces on the file, with the sizes added and
  // removed as its data.
  static constexpr MNotifier::ChangeId kSizesChanged = 1032;
  enum SizeChange : unsigned long { kRemoved0 = 1, kAdded0 = 2, kRemoved1 = 4, kAdded1 = 8 };

  DSPSIZ_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~DSPSIZ_KeywordPage() override;
  void preparePage();
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  IComboBox& sizeList() { return *sizes; }
  IEntryField& primaryNameEntry() { return *primaryName; }
  IEntryField& secondaryNameEntry() { return *secondaryName; }
  ICheckBox& secondaryCheckBox() { return *secondaryBox; }
  IStaticText& secondaryLabel() { return *secondaryText; }
  IPushButton& applyButton() { return *apply; }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;
  void controlSelected(IWindow* control) override;
  void controlCommand(unsigned long command) override;

 private:
  // The size index the list shows as primary (0 24 x 80, 1 27 x 132).
  int primaryIndex() const;
  void rememberName(IWindow* entry, int primary);
  void restoreName(IWindow* entry, int primary);
  uint16_t sizePosition(int index) const;
  void enableSecondSize(bool on);
  void showSizes(int primary);
  void applySizes();

  std::unique_ptr<IGroupBox> primaryGroupBox;
  std::unique_ptr<IComboBox> sizes;
  std::unique_ptr<DisplaySizeNameEntry> primaryName;
  std::unique_ptr<IGroupBox> secondaryGroupBox;
  std::unique_ptr<ICheckBox> secondaryBox;
  std::unique_ptr<IStaticText> secondaryText;
  std::unique_ptr<DisplaySizeNameEntry> secondaryName;
  std::unique_ptr<IPushButton> apply;
  IString sizeNames[2];
  const IString sizeLabels[2] = {IString("24 x 80"), IString("27 x 132")};
};

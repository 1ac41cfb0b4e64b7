// The help area page of a help specification: for each display size the
// part of the screen its help covers, written at once as the
// specification's HLPARA keywords: a rectangle by its corners, the whole
// record, no area, one field (with an optional choice number) or one
// constant (by its help number).
#pragma once

#include <memory>

#include "forms/formmodel/helpnode.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/nodepages/helpspecpage.h"
#include "forms/sheetpages/paramguis/pagespin.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT HelpAreaPage : public HelpSpecPropertiesPage {
 public:
  static constexpr unsigned long pageId = 27;
  // The radio buttons by area kind, in the page's order.
  enum Choice { rectangle, none, wholeRecord, field, constant, choiceCount };
  enum Corner { top, left, bottom, right };
  HelpAreaPage(IWindow* parent, HelpNode* help);
  HelpAreaPage(IWindow* parent, HelpNode& help) : HelpAreaPage(parent, &help) {}
  ~HelpAreaPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  void showArea();
  void fillFieldLists();
  void setBothSizes(bool both);
  // 0 when valid, else the message id; check-only leaves out the list.
  unsigned long checkFieldName(const IString& name, bool checkOnly);
  unsigned long checkConstantNumber(long number, bool checkOnly);
  // The typed constant number stored for the size shown; true when it
  // changed.
  bool readConstantNumber();
  bool takeFieldName();
  // Keeps top <= bottom and left <= right after `spin` changed, by moving
  // it: `fromLow` (a step up, a spin's end) sends a top (left) beyond the
  // other corner to its lowest value and a bottom (right) below it to the
  // other's value; else a top (left) takes the other's value and a bottom
  // (right) its highest.
  void keepCornersOrdered(ISpinButton* spin, bool fromLow);
  // The model's kind of a choice and back.
  static hlpara_typ kindOf(Choice choice);
  static Choice choiceOf(uint8_t kind);

  IRadioButton& kindButton(Choice c) { return *kinds[c]; }
  ISpinButton& corner(Corner c) { return *corners[c]; }
  IComboBox& fieldList() { return fields; }
  IComboBox& constantList() { return constants; }
  ICheckBox& choiceBox() { return choice; }
  ISpinButton& choiceNumber() { return choiceSpin; }
  ICheckBox& bothSizesBox() { return bothSizes; }
  IComboBox& sizeList() { return sizes; }
  int shownSize() const { return size; }
  const HelpArea& area() const { return areas; }

 private:
  void selected(IWindow* control);
  void textChanged(IWindow* control);
  void spinEnded(ISpinButton* spin);
  void readAreaCorner();
  // The stored value of one corner of the size shown.
  int16_t& storedCorner(Corner k);
  void applyHelpArea();
  void enableGroups(Choice chosen);
  void markInvalid(IWindow* control, unsigned long message);
  ND_Record* record() const;
  // The display-size list's texts: the file's name of the size (none while
  // it has one size) and the help's area keyword for that size.
  IString sizeName(int index) const;
  IString sizeLabel(int index) const;
  HelpArea areas;
  std::unique_ptr<IRadioButton> kinds[choiceCount];
  std::unique_ptr<IStaticText> cornerLabels[4];
  std::unique_ptr<ISpinButton> corners[4];
  IComboBox fields, constants;
  ICheckBox choice;
  RangeSpinButton choiceSpin;
  ICheckBox bothSizes;
  IComboBox sizes;
  kwFieldNameValidation nameCheck{0, nullptr};
  // The field name typed character by character, the constant's number
  // digits only.
  FieldNameKeyCheck keys;
  int size = 0;
  IString sizeTexts[2];
  int listSize[2] = {-1, -1};
  IString recordName;
  // The area as the page last wrote it, read back; its notices, posted,
  // arrive after the write and do not reload the page while the model
  // still holds it.
  HelpArea written;
  bool echoPending = false;
  // A corner's arrows: the step up keeps the corners ordered from the low
  // end, the step down from the high end, once the value has moved.
  struct Arrows : ISpinHandler {
    HelpAreaPage* page = nullptr;
    ISpinButton* spin = nullptr;
    ~Arrows() override;
    bool arrowUp(IControlEvent& event) override;
    bool arrowDown(IControlEvent& event) override;
    bool spinEnded(IControlEvent& event) override;
  };
  Arrows arrows[4];
  // The corner whose arrow was pressed and is yet to move, and the end the
  // step came from.
  ISpinButton* arrowed = nullptr;
  bool arrowedUp = false;
};

// The keyword list pages: the list page every keyword page builds on, the
// colour page, the display attribute bars and the display attributes page.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

// A page that lists the node's keywords of one kind, one entry for each
// keyword (with the keyword records that continue its values), and adds,
// changes and deletes them, each as one undo step.
class PLAT_TEST_EXPORT KeywordListPage : public PropertyPage {
 public:
  static constexpr unsigned long addId = 718, deleteId = 719, changeId = 720, indicatorsId = 790, listId = 791;
  // The list and its indicators button take the window ids given.
  KeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token, unsigned long listWindowId = listId,
                  unsigned long indicatorsWindowId = indicatorsId);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IListBox& list() { return keywords; }
  IPushButton& button(unsigned long id);
  int command(unsigned long id);
  // The page refills its list (its controls are recomputed at the end).
  int isFilling() const { return filling; }

 protected:
  // The list and the buttons from row `row` on.
  void placeList(unsigned long row);
  void fill();
  ND_Keyword* selectedKeyword();
  // Selects the entry of the keyword, when the list shows it.
  void selectKeyword(ND_Keyword* keyword);
  // Run after a refresh refilled the list, and after a removal.
  virtual void afterRefill() {}
  virtual void afterRemoval() {}
  virtual IString entryText(ND_Keyword* keyword);
  virtual bool continues(const ND_Keyword* head, const ND_Keyword* next) { return false; }
  std::vector<ND_Keyword*> partsOf(ND_Keyword* head);
  // A new keyword of the page's kind behind the entry at `position` - 1
  // (0: at the end), also in the sequence; null when none was made.
  ND_Keyword* insertKeyword(unsigned long position);
  // The add button's keyword; pages with their own name for it override.
  virtual ND_Keyword* addKeyword(unsigned long position) { return insertKeyword(position); }
  // 1 when the value shown may be written as a new keyword (add) or into
  // the selected one (change); else 0, after saying why.
  virtual int mayWrite(unsigned long id) = 0;
  virtual void writeValue(ND_Keyword* keyword, int isNew) = 0;
  AnyNode& node;
  tokens token;
  IListBox keywords;
  IPushButton add, change, remove, indicators;
  std::vector<ND_Keyword*> sequence;
  int filling = 0;
  // After a removal the entry that followed is selected (or the last);
  // else the one before it (or the first).
  bool selectFollowing = false;
  // A refresh of the node's keywords selects the keyword created or changed,
  // else the first entry.
  bool selectFirstOnRefresh = false;
};

// The colour buttons of a keyword list page, a "none" button first when
// asked; a button latched lets the page recompute its controls.
class PageColorButtons : public VColorButtons {
 public:
  PageColorButtons(unsigned long id, KeywordListPage& page, bool withNone);

 private:
  void buttonLatched(short code) override;
  KeywordListPage& page;
};

// The COLOR keywords of a field: latched colour, list, add/change/delete.
class PLAT_TEST_EXPORT FieldColorPage : public KeywordListPage {
 public:
  FieldColorPage(IWindow* parent, AnyNode& node);
  void updateControlStates() override;
  // The page's fly-over help and the colour buttons' tool tips.
  void enableFlyOverHelp(int on) override;
  // The colour code of the latched button (1 BLU ... 7 WHT), 0 for none.
  short latched() const;
  void latch(short code);

 private:
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  // A removal leaves no colour button latched.
  void afterRemoval() override;
  ND_Keyword* existing(short code);
  PageColorButtons* colors = nullptr;
};

// A row of latching picture buttons that stand for display-attribute bits
// (UL 0x0001, BL 0x0002, HI 0x0004, RI 0x0010, CS 0x0020, ND 0x0040,
// PR 0x0080, PC 0x0100, SP 0x0200, MDT 0x0400, OID 0x0800). A button's
// command makes the bar apply its changes: the page that carries it
// recomputes its controls.
class PLAT_TEST_EXPORT AttributeButtonBar : public IMultiCellCanvas {
 public:
  struct Box {
    unsigned long id;
    const char* name;
    unsigned short bit;
    unsigned long bitmap;
  };
  ~AttributeButtonBar() override;
  unsigned short value() const;
  void setValue(unsigned short bits);
  void clear() { setValue(0); }
  int anySelected() const { return value() != 0; }
  ILatchButton* box(unsigned short bit);
  const std::vector<Box>& table() const { return table_; }
  // The short fly-over help of a button (empty for those without one).
  IString flyText(unsigned short bit);
  // Runs after the user latched or released a button; tells `changed`.
  virtual void applyChanges();
  // The buttons' fly-over texts show (on from the start) or not.
  void enableFlyOverHelp(int on);
  int isFlyOverHelpOn() const { return flyOverOn; }
  std::function<void()> changed;

 protected:
  // flyTexts: a button's bitmap id is also the id of its fly-over text.
  AttributeButtonBar(IWindow* parent, const std::vector<Box>& table, bool flyTexts);

 private:
  std::vector<Box> table_;
  std::vector<std::pair<unsigned short, std::unique_ptr<ILatchButton>>> boxes;
  IFlyOverHelpHandler flyOver{100, 100};
  ControlRelay relay;
  int updating = 0;
  int flyOverOn = 1;
};

// The display attributes BL 404, CS 405, HI 407, ND 409, RI 406, UL 408
// (bitmaps and fly-over texts 3043-3046, 3048, 3049) and, with
// `withCursor`, PC (410, 3047).
class PLAT_TEST_EXPORT ButtonGroupToolBar : public AttributeButtonBar {
 public:
  static const std::vector<Box>& displayAttributes();
  ButtonGroupToolBar(IWindow* parent, int withCursor);
};

// The display-attribute buttons of a keyword list page: every latch or
// release lets the page recompute its controls (not while it fills its list).
class PageButtonGroupToolBar : public ButtonGroupToolBar {
 public:
  PageButtonGroupToolBar(KeywordListPage& page, int withCursor);
  void applyChanges() override;

 private:
  KeywordListPage& page;
};

// The field-only attributes MDT, OID, PR, SP (783-786, bitmaps 3051-3054).
class PLAT_TEST_EXPORT FourButtonGroupToolBar : public AttributeButtonBar {
 public:
  static const std::vector<Box>& fieldAttributes();
  explicit FourButtonGroupToolBar(IWindow* parent);
};

// The field-only attribute buttons of a keyword list page: every latch or
// release lets the page recompute its controls (not while it fills its list).
class PageFieldAttributeGroup : public FourButtonGroupToolBar {
 public:
  explicit PageFieldAttributeGroup(KeywordListPage& page);
  void applyChanges() override;

 private:
  KeywordListPage& page;
};

// The DSPATR keywords of a field of a display file: the list of keywords,
// the attributes of the one selected, and add, change and delete.
class PLAT_TEST_EXPORT DisplayAttributesPage : public KeywordListPage {
 public:
  DisplayAttributesPage(IWindow* parent, AnyNode& node, unsigned long pageId);
  // Also refills the program-to-system fields (1025, 1027, 1052, 1059,
  // 1064) and shows the input attributes by the field's usage (1025, 1064).
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void updateControlStates() override;
  unsigned short allAttributeBits();
  unsigned short selectedAttributeBits();
  // What the boxes say now.
  unsigned short attributeBits();
  PageButtonGroupToolBar& displayGroup() { return *display; }
  PageFieldAttributeGroup* fieldGroup() { return field.get(); }
  // The attributes as values (932) or from a program-to-system field (933,
  // its name in 934).
  static constexpr unsigned long byValueId = 932, byFieldId = 933, attributeFieldId = 934;
  IRadioButton& byValue() { return valueButton; }
  IRadioButton& byField() { return fieldButton; }
  IComboBox& attributeField() { return fieldNames; }
  void enableAttributeControls(int values);
  // The page's fly-over help and its attribute buttons'.
  void enableFlyOverHelp(int on) override;
  // The focus goes to the field radio button while it is selected.
  void takeFocus() override;
  // A new DSPATR keyword behind the entry at `position` - 1 (0: at the end).
  ND_Keyword* addDspatrKeyword(unsigned long position);

 private:
  ND_Keyword* addKeyword(unsigned long position) override { return addDspatrKeyword(position); }
  // The name in the field box, stripped and upper-cased.
  IString chosenField() const;
  // A DSPATR keyword of the node takes its attributes from the field.
  bool attributeFieldUsed(const IString& name);
  void selected();
  void fillFieldNames();
  // The input attributes and their heading show for usage I, B and H.
  void showInputAttributes();
  void afterRefill() override;
  void afterRemoval() override;
  bool continues(const ND_Keyword* head, const ND_Keyword* next) override;
  IString entryText(ND_Keyword* head) override;
  unsigned short bitsOf(ND_Keyword* head);
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  std::unique_ptr<PageButtonGroupToolBar> display;
  std::unique_ptr<PageFieldAttributeGroup> field;
  IStaticText* inputHeading = nullptr;
  IRadioButton valueButton, fieldButton;
  IComboBox fieldNames;
  // A name written that the box did not offer: reported until the user
  // acts on the page again.
  IString unlistedName;
};

// The styles page of a node notebook: the named styles of the node's kind
// (sets of its properties kept in the designer's styles profile), applied
// to the node, saved, replaced (the creation default too: new nodes start
// with it), renamed and deleted; the default name
// prefix of new nodes of the kind; for help specifications the default
// name of their help.
#pragma once

#include <memory>
#include <vector>

#include "forms/formmodel/anynode.h"
#include "forms/formshell/nodesettings.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT StylesPage : public PropertyPage {
 public:
  static constexpr unsigned long pageId = 25, canvasId = 723, nameId = 725, saveId = 729, listId = 726,
                                 applyId = 728, replaceId = 730, renameId = 731, deleteId = 732, prefixId = 780,
                                 helpDefaultId = 891;
  // Kinds of node, as the page sets pass them.
  enum Kind : int {
    record = 0, windowedRecord, subfile, windowedSubfile, messageSubfile, windowedMessageSubfile, displayField,
    continuedField, printerField, databaseReference, sourceReference, helpRecord, helpDocument, helpPanelGroup,
    messageConstant, displayGroup, printerGroup, relativeRecord, otherRecord, physicalField, namedField
  };
  // The profile section of a kind; "Record" for the kinds without one.
  static const char* profileType(int kind);
  StylesPage(IWindow* parent, int kind, AnyNode* node);
  ~StylesPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  void fillStyleList();
  void showDefaultNamePrefix();
  // The new style's name is not blank, has no "/" or "\", and is not
  // listed yet.
  bool isNewStyleNameValid() const;
  bool canRenameStyle() const;
  bool canUpdateStyle() const;
  bool canDeleteStyle() const;
  // The node's settings as a stored style; empty for kinds without one.
  IString styleValue() const;
  int command(unsigned long id);

  int kind() const { return kind_; }
  IEntryField* nameEntry() { return newStyleEntry.get(); }
  IListBox* styleList() { return styles.get(); }
  IPushButton* button(unsigned long id);
  IEntryField* prefixEntry() { return defaultNameEntry.get(); }
  IEntryField* helpDefaultEntry() { return helpDefault.get(); }
  IEntryField* secondDefaultEntryField() { return secondDefaultEntry.get(); }
  ICheckBox* referenceBox() { return respectRefCheckBox.get(); }
  const StylesProfile& styleProfile() const { return stylesProfile; }

 private:
  bool hasStyles() const;
  bool hasPrefix() const;
  bool isHelp() const { return kind_ >= helpRecord && kind_ <= helpPanelGroup; }
  // The style an entry of the list stands for.
  IString styleOf(unsigned long entry) const;
  void storeStyle(bool isNew);
  void renameStyle();
  void deleteStyle();
  // The chosen style given to the edited node; the edit and validity pages
  // follow the field it makes.
  void applyStyle();
  // A check's message (0: none) shown, the entry marked while it has one.
  void showNameCheck(unsigned long messageId, IEntryField* entry);
  // The message of the check of a default name entry (the prefix or the
  // help object), 0 when it passes.
  unsigned long checkDefaultName(IEntryField* entry);
  // The length of the default help object's and its library's names.
  unsigned long helpNameLimit() const;
  // The default name prefix typed, when it passes, is kept for new nodes.
  void storeDefaultName();
  void writeHelpDefault();
  void storeSecondDefault();
  void showHelpDefaults();
  std::unique_ptr<IPushButton>& buttonOf(unsigned long id);
  void enableButtons();
  int kind_;
  AnyNode* styleNode;
  StylesProfile stylesProfile;
  kwGeneralNameValidation defaultNameValidation;
  std::unique_ptr<IStaticText> nameLabel, prefixLabel, helpLabel, secondLabel;
  std::unique_ptr<IEntryField> newStyleEntry, defaultNameEntry, helpDefault, secondDefaultEntry;
  // Each key typed into the name prefix is checked before it gets in.
  NameKeyCheck prefixKeys;
  std::unique_ptr<IListBox> styles;
  std::unique_ptr<IMultiCellCanvas> buttons, prefixRow, helpRow;
  std::unique_ptr<IPushButton> applyStyleButton, saveStyleButton, updateStyleButton, renameStyleButton,
      deleteStyleButton;
  std::unique_ptr<ICheckBox> respectRefCheckBox;
};

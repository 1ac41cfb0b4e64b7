// The panels that edit the web settings of one category of a node, and the
// editor of each web-setting type inside them: an editor shows one setting
// of its type, creates it when switched on, deletes it when switched off
// and announces every edit with the type's change id.
#pragma once

#include <array>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

#include "forms/formclient/websettings/room.h"
#include "forms/formmodel/fieldnode.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class WebSettingsPanel;

// The child windows a window makes, deleted in the reverse order of making
// (the class library deletes only the widgets of children).
class OwnedWindows {
 public:
  template <class W, class... Args>
  W* make(Args&&... args) {
    auto* w = new W(std::forward<Args>(args)...);
    windows_.emplace_back(w);
    return w;
  }
  ~OwnedWindows() {
    while (!windows_.empty()) windows_.pop_back();
  }

 private:
  std::vector<std::unique_ptr<IWindow>> windows_;
};

// The change id announced after an edit of a setting of the type; 1025
// (nothing announced) for a type outside 1 to 19.
MNotifier::ChangeId webSettingChangeId(unsigned type);
constexpr MNotifier::ChangeId kNoWebSettingChange = 1025;

// The last setting of the type on the node (a new wrapper the caller owns),
// or null.
PLAT_EXPORT std::unique_ptr<WebSettingsNode> findWebSetting(AnyNodeWithDescription* node, unsigned type);

class PLAT_TEST_EXPORT WebSettingEditor : public IMultiCellCanvas {
 public:
  // The text controls that take the page's editing requests: the focused
  // multi-line control, else the focused entry field.
  struct EditTargets {
    IMultiLineEdit* text = nullptr;
    IEntryField* entry = nullptr;
  };
  WebSettingEditor(unsigned long id, IWindow* parent, WebSettingsPanel* panel);
  ~WebSettingEditor() override;

  // Creates (on), updates or deletes (off) the setting and announces it.
  virtual void apply(int on);
  virtual unsigned settingType() const = 0;
  virtual MNotifier::ChangeId changeId() const { return webSettingChangeId(settingType()); }
  virtual IString defaultValue() { return IString(); }
  // The value text given to the editor (the last value deleted or typed
  // while off), else the default.
  virtual IString initialValue();
  virtual IString value() { return IString(); }
  virtual void showValue() = 0;
  virtual void store() { apply(1); }
  // The types whose settings the switch of this editor hides while it is on.
  virtual std::vector<unsigned> hiddenTypes() const { return {}; }

  // Shows the node's setting (null: none); the switch follows it.
  void setSetting(std::unique_ptr<WebSettingsNode> setting, AnyNodeWithDescription* node);
  // The check box or radio button of the panel that turns the setting on and off.
  void setSwitch(IControl* control);
  IControl* switchControl() const { return switch_; }
  void enableControls(int on);
  void removeSetting();
  // The user turned the switch (or the editor's own on/off buttons).
  void switchSelected(bool on);
  // A selection in one of the editor's own controls (not the switch).
  virtual void controlSelected(IWindow*) {}
  // One of the editor's push buttons was pressed; false when it is none of them.
  virtual bool buttonPressed(unsigned long) { return false; }
  // Focus of one of the editor's text controls.
  virtual void gotFocus(IWindow* control);
  virtual void lostFocus();

  // The designer's edit commands on the focused text control.
  void cut();
  void copy();
  void paste();
  void clearSelection();
  void selectAll(int select);
  int isEditable();
  int hasSelection();

  WebSettingsNode* webSetting() const { return webSetting_.get(); }
  AnyNodeWithDescription* node() const { return node_; }
  const IString& valueText() const { return valueText_; }
  const EditTargets& editTargets() const { return editTargets_; }

 protected:
  // Notes the text controls focus tracking follows.
  void trackFocus(IEntryField* field);
  void trackFocus(IMultiLineEdit* text);
  FieldNode* fieldNode() const { return dynamic_cast<FieldNode*>(node_); }
  OwnedWindows owned_;
  // The panel's active editor and the focused controls are let go.
  void releaseFocus();
  void forgetGoneSetting();
  // True while the editor sets its own controls (their notices are not the user's).
  bool quiet() const { return quiet_; }

  WebSettingsPanel* panel_;
  IControl* switch_ = nullptr;
  AnyNodeWithDescription* node_ = nullptr;
  std::unique_ptr<WebSettingsNode> webSetting_;
  IString valueText_;
  EditTargets editTargets_;
  // The entry field that had the focus last (a push button takes it away).
  IEntryField* lastEntry_ = nullptr;

 private:
  void hideOthers(bool on);
  struct Handlers;
  std::unique_ptr<Handlers> handlers_;
  std::array<IString, 20> hidden_;  // " value" of each type the switch hid
  bool quiet_ = false;
};

// Types 1, 2, 3, 5, 15 (one or two entry fields) and the types whose value
// is kept as written (9, 11, 12, 14).
class EntrySettingEditor : public WebSettingEditor {
 public:
  EntrySettingEditor(unsigned type, IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return type_; }
  IString defaultValue() override;
  IString value() override;
  void showValue() override;

 private:
  unsigned type_;
  IEntryField* first_;
  IEntryField* second_ = nullptr;
};

// Types 4, 10, 19: the setting exists or not, chosen with two radio buttons
// of the editor's own; type 16: the same with the panel's switch.
class PresenceSettingEditor : public WebSettingEditor {
 public:
  PresenceSettingEditor(unsigned type, IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return type_; }
  void showValue() override;
  void controlSelected(IWindow* control) override;
  std::vector<unsigned> hiddenTypes() const override;
  // The id of the button that turns the setting on.
  static unsigned long onButtonId(unsigned type);

 private:
  // The choices' texts; the second-size ones follow the file's display sizes.
  void showChoiceTexts();
  unsigned type_;
  IRadioButton* on_ = nullptr;
  IRadioButton* off_ = nullptr;
};

// Types 6, 7, 8 and 18: a multi-line text; an empty text means no setting.
// Type 17: the same control with the panel's switch and a button that puts
// the field's substitution token in place of the selection.
class PLAT_TEST_EXPORT TextSettingEditor : public WebSettingEditor {
 public:
  TextSettingEditor(unsigned type, IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return type_; }
  MNotifier::ChangeId changeId() const override;
  IString defaultValue() override;
  IString value() override;
  void showValue() override;
  void lostFocus() override;
  std::vector<unsigned> hiddenTypes() const override;
  // The substitution token of the field (type 17's default).
  IString fieldToken();
  void insertToken();
  bool buttonPressed(unsigned long id) override;
  static constexpr unsigned long kInsert = 1259;
  // The sample editors' text and the HTML it gives.
  static constexpr unsigned long kSampleTextId = 1251, kPreviewId = 1252;
  // Type 18: the references to the record's fields, and the button that
  // puts the chosen one into the text.
  static constexpr unsigned long kInsertField = 1260;
  IListBox* fieldReferences() const { return fields_; }
  IMultiLineEdit* textControl() const { return text_; }

 private:
  // "&{name}" of each named field of usage O, B, I or H of the record, then
  // of its related record; the one the text is selected.
  void fillFieldReferences();
  // The typed text as the setting, or no setting for an empty text.
  void storeTyped();
  unsigned type_;
  IMultiLineEdit* text_;
  IMultiLineEdit* preview_ = nullptr;
  IListBox* fields_ = nullptr;
  IString seen_;
};

// Type 13: three parts joined by "|", with a list of the record's output
// fields as substitution tokens.
class PLAT_TEST_EXPORT ImageSettingEditor : public WebSettingEditor {
 public:
  ImageSettingEditor(IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return 13; }
  IString value() override;
  void showValue() override;
  IListBox* tokens() const { return tokens_; }
  IEntryField* part(int i) const { return parts_[i]; }
  // 1260 puts the chosen token into the focused part, 1261 a file chosen by the user.
  static constexpr unsigned long kInsert = 1260, kChooseFile = 1261;
  bool buttonPressed(unsigned long id) override;

 private:
  IListBox* tokens_;
  std::array<IEntryField*, 3> parts_{};
};

// Type 14: the texts shown for the choices of the field's VALUES, a list
// of "value=text" entries joined by "|".
class PLAT_TEST_EXPORT ChoicesSettingEditor : public WebSettingEditor {
 public:
  static constexpr unsigned long kListId = 1233;
  ChoicesSettingEditor(IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return 14; }
  IString defaultValue() override { return value(); }
  IString value() override;
  void showValue() override;
  void store() override;
  void lostFocus() override;
  void controlSelected(IWindow* control) override;
  IListBox* list() const { return list_; }
  IEntryField* valueField() const { return value_; }
  IEntryField* textField() const { return text_; }

 private:
  IListBox* list_;
  IEntryField* value_;
  IEntryField* text_;
};

// Type 12: the field as a link: mode 1 a link text (with substitution
// tokens), mode 2 another input field and the value it passes on.
class PLAT_TEST_EXPORT LinkSettingEditor : public WebSettingEditor {
 public:
  static constexpr unsigned long kModeIds[3] = {1236, 1238, 1240};
  static constexpr unsigned long kLinkId = 1245, kFieldsId = 1258, kTokensId = 1259;
  LinkSettingEditor(IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return 12; }
  IString value() override;
  void showValue() override;
  void store() override;
  void lostFocus() override;
  void controlSelected(IWindow* control) override;
  bool buttonPressed(unsigned long id) override;
  void insertToken();
  int mode() const { return mode_; }
  IRadioButton* modeButton(int mode) const { return modes_[static_cast<std::size_t>(mode)]; }
  IEntryField* linkField() const { return link_; }
  IListBox* fields() const { return fields_; }
  IEntryField* passedValue() const { return passed_; }

 private:
  void setMode(int mode);
  // A field of the record chosen to pass its value: mode 2, the passed
  // value limited to the field's length, stored, and typed on.
  void fieldChosen();
  int mode_ = 0;
  IString stored_;
  std::array<IRadioButton*, 3> modes_{};
  IEntryField* link_;
  IListBox* tokens_;
  IPushButton* insert_;
  IListBox* fields_;
  IEntryField* passed_;
};

// Type 9: the texts of the command keys, "3=Exit" pairs joined by "|".
// One list shows every command key of the node (for a record also of its
// file) with the texts the file stores, the other the keys the node's own
// setting names; the text field shows the text of the key last chosen.
class PLAT_TEST_EXPORT KeyLabelsSettingEditor : public WebSettingEditor {
 public:
  static constexpr unsigned long kRemove = 1231, kWrite = 1232, kListId = 1228, kNamedListId = 1229, kLabelId = 1230;
  KeyLabelsSettingEditor(IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return 9; }
  // The stored value as the editor last showed or wrote it.
  IString defaultValue() override { return value_; }
  IString initialValue() override { return value_; }
  IString value() override { return value_; }
  void showValue() override;
  void lostFocus() override { releaseFocus(); }
  void controlSelected(IWindow* control) override;
  bool buttonPressed(unsigned long id) override;
  // The buttons: take the chosen key out of the setting, or store the text
  // field's text for the key typed (else the key chosen); an empty text
  // takes the key out.
  void removeChosen();
  void writeEntry();
  IListBox* list() const { return list_; }
  IListBox* namedList() const { return named_; }
  IEntryField* keyField() const { return key_; }
  IEntryField* labelField() const { return label_; }

 private:
  void storeValue(const IString& value);
  IListBox* list_;
  IListBox* named_;
  IEntryField* key_;
  IEntryField* label_;
  IString value_;
  long chosenKey_ = 0;
};

// Type 11: the keys shown as buttons on the page: the keys the record and
// its file offer, moved between the list of those left and the list of
// those chosen, and up and down in the chosen ones; the value is the
// chosen keys in their order, joined by " ".
class PLAT_TEST_EXPORT KeyButtonsSettingEditor : public WebSettingEditor {
 public:
  static constexpr unsigned long kUp = 1220, kDown = 1221, kRemove = 1222, kAdd = 1223;
  static constexpr unsigned long kOfferedId = 1224, kChosenId = 1225;
  KeyButtonsSettingEditor(IWindow* parent, WebSettingsPanel* panel);
  unsigned settingType() const override { return 11; }
  IString value() override;
  void showValue() override;
  void controlSelected(IWindow* control) override;
  bool buttonPressed(unsigned long id) override { return id >= kUp && id <= kAdd ? (move(id), true) : false; }
  // A button's move of the selected item; then the setting is stored.
  void move(unsigned long command);
  IListBox* offered() const { return offered_; }
  IListBox* chosen() const { return chosen_; }
  IPushButton* button(unsigned long id) const { return id >= kUp && id <= kAdd ? buttons_[id - kUp] : nullptr; }

 private:
  // The item at `at` changes places with the next or the previous one,
  // which is then selected; at the end nothing moves.
  static void moveDown(IBaseListControl* list, unsigned long at);
  static void moveUp(IBaseListControl* list, unsigned long at);
  // The item goes to the end of `to`; the one before it in `from` (the
  // first, when it was first) is selected.
  static void moveAcross(IBaseListControl* from, unsigned long at, IBaseListControl* to);
  void enableButtons();
  IListBox* offered_;
  IListBox* chosen_;
  std::array<IPushButton*, 4> buttons_{};
};

// The page of one category of a web settings view: its kind, and the
// settings its editors show and store. The page of kind 0 is empty.
class WebSettingsPage : public IMultiCellCanvas {
 public:
  using IMultiCellCanvas::IMultiCellCanvas;
  // Hands each editor the node's setting of its type (here: redraws).
  virtual void load() { refresh(); }
  virtual char kind() const { return 0; }
  // Stores what each switched-on editor holds.
  virtual void commitEdits() {}
  // The designer's edit commands go to the editor whose text control has
  // the focus; without one they do nothing and the queries answer 0.
  void cut();
  void copy();
  void paste();
  void clearSelection();
  void selectAll(int select);
  int isEditable();
  int hasSelection();

  void setActiveEditor(WebSettingEditor* editor) { activeEditor_ = editor; }
  WebSettingEditor* activeEditor() const { return activeEditor_; }

 private:
  WebSettingEditor* activeEditor_ = nullptr;
};

// A panel: the editors of one category (its kind) on a canvas.
class PLAT_TEST_EXPORT WebSettingsPanel : public WebSettingsPage {
 public:
  // Kind 0 is the empty panel shown for a root item; kind 13 is built by
  // WebSettingsNotebook (make() gives each kind its class).
  WebSettingsPanel(IWindow* parent, AnyNodeWithDescription* node, char kind = 0);
  ~WebSettingsPanel() override;
  // The panel of the kind for the node.
  static std::unique_ptr<WebSettingsPanel> make(IWindow* parent, AnyNodeWithDescription* node, char kind);
  void load() override;
  char kind() const override { return kind_; }
  void commitEdits() override;

  // What the panel's list does once a switch hid or brought back other settings.
  void onSettingsHidden(std::function<void()> then) { hidden_ = std::move(then); }
  void settingsHidden() {
    if (hidden_) hidden_();
  }
  const std::vector<WebSettingEditor*>& editors() const { return editors_; }
  // The editor of the type on this panel, or null.
  WebSettingEditor* editorOf(unsigned type) const;
  // The types a panel of the kind edits, in order.
  static std::vector<unsigned> typesOf(char kind);

 protected:
  AnyNodeWithDescription* panelNode() const { return node_; }
  // An editor the panel does not place itself (it lives on a page).
  void addEditor(WebSettingEditor* editor) { editors_.push_back(editor); }
  // Before the editors a derived panel owns go.
  void forgetEditors() { editors_.clear(); }

 private:
  AnyNodeWithDescription* node_;
  char kind_;
  // Gives the editor the node's setting of its type.
  void loadEditor(WebSettingEditor* editor);
  OwnedWindows owned_;
  IMultiCellCanvas* layout_ = nullptr;
  std::vector<WebSettingEditor*> editors_;
  std::function<void()> hidden_;
};

// A page of the notebook panel: the editor of one of the types 6, 7 and 8.
class PLAT_TEST_EXPORT WebSettingsNotebookPage : public IMultiCellCanvas {
 public:
  WebSettingsNotebookPage(unsigned type, INotebook* notebook, WebSettingsPanel* panel, AnyNodeWithDescription* node);
  ~WebSettingsNotebookPage() override;
  // Gives the editor the node's setting of the page's type.
  void load();
  unsigned settingType() const { return type_; }
  TextSettingEditor* editor() const { return editor_.get(); }

 private:
  std::unique_ptr<TextSettingEditor> editor_;
  AnyNodeWithDescription* node_;
  unsigned type_;
};

// Panel kind 13: the HTML before, after and in place of the field, a
// notebook page each (tabs 11171 to 11173); a page loads its setting when
// it is turned to.
class PLAT_TEST_EXPORT WebSettingsNotebook : public WebSettingsPanel {
 public:
  static constexpr unsigned long kNotebookId = 1250;
  WebSettingsNotebook(IWindow* parent, AnyNodeWithDescription* node);
  ~WebSettingsNotebook() override;
  // Loads the page the notebook shows.
  void load() override;
  INotebook* notebook() const { return notebook_.get(); }
  WebSettingsNotebookPage* page(std::size_t at) const { return at < pages_.size() ? pages_[at].get() : nullptr; }

 private:
  void loadShownPage();
  std::unique_ptr<INotebook> notebook_;
  std::array<std::unique_ptr<WebSettingsNotebookPage>, 3> pages_;
  std::unique_ptr<ISelectHandler> pageTurn_;
};

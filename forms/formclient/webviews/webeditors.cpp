// Web setting panels and editors.
#include "forms/formclient/webviews/webeditors.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/iclipboard.h"
#include "platform/classlib/gui/igraphics.h"

namespace {
// The token in place of the control's selected text, or at its cursor when
// nothing is selected; the cursor then stands behind the token.
template <class Edit>
void putToken(Edit& edit, const IString& token) {
  // A selectionStart() below zero counts as no selection, so the cursor position is used instead.
  // Both are cut to the text's length, because substr throws when it starts past the end. With
  // "abcdef", "cd" selected and the token "&Date", from is 2 and length is 2, which gives
  // "ab&Dateef" with the cursor at 7.
  const std::string text = edit.text().str();
  const long start = edit.selectionStart();
  const std::size_t from = std::min<std::size_t>(start >= 0 ? static_cast<std::size_t>(start) : edit.cursorPosition(),
                                                 text.size());
  // The selected length is limited to what lies behind from, so the tail taken below starts at or
  // before the end of the text. With no selection it is 0 and nothing is replaced.
  const std::size_t length = start >= 0 ? std::min(edit.selectedText().str().size(), text.size() - from) : 0;
  edit.setText(IString(text.substr(0, from) + token.str() + text.substr(from + length)));
  edit.setCursorPosition(from + token.str().size());
}


// Indexed by setting type, with slot 0 for no type. The ids do not follow the type order: type 11
// has 1100, type 12 has 1091 and type 15 has 1088. An id therefore has to be looked up here and
// cannot be computed from the type.
constexpr MNotifier::ChangeId kChangeIds[20] = {kNoWebSettingChange,
                                                1086, 1087, 1089, 1090, 1093, 1095, 1096, 1097, 1098, 1099,
                                                1100, 1091, 1092, 1094, 1088, 1101, 1102, 1103, 1104};

// Window ids of the editors and their controls (the panel layout's own).
constexpr unsigned long kEditorIdBase = 1300, kSwitchIdBase = 1330, kControlIdBase = 1360;

IString decimal(long n) { return IString(std::to_string(n).c_str()); }

// Texts of the editors' buttons and titles.
constexpr unsigned kInsertText = 11177, kBrowseText = 10356, kSampleTitle = 11174, kReferenceTitle = 11209,
                   kInsertFieldText = 11210;

// The items of a list joined by "|".
IString joinedItems(const IListBox* list) {
  // The bar goes in front of every item but the first, so "A=x" and "B=y" give "A=x|B=y" with none
  // at the end. An empty list gives an empty text.
  IString joined;
  for (unsigned long i = 0; i < list->count(); ++i) joined += (i ? IString("|") : IString()) + list->itemText(i);
  return joined;
}

// Word n (from 1) of a blank-separated value; empty past the end.
IString word(const IString& value, unsigned n) {
  // Runs of blanks count as one separator, and leading blanks are skipped: word 2 of "5  10" is
  // "10". A last word with no blank behind it ends at the text's size, because find() then returns
  // npos and min() picks the size.
  std::string text = value.str();
  std::size_t at = 0;
  for (unsigned i = 1;; ++i) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos) return IString();
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (i == n) return IString(text.substr(at, end - at).c_str());
    at = end;
  }
}

// What follows word 1 and the one blank after it, kept as it is: the text
// of a "mode text" value, which may hold blanks of its own.
IString afterFirstWord(const IString& value) {
  // Only one blank is dropped, so "1 my page" gives "my page" while a second blank would stay as
  // part of the text. A value that is just a mode, such as "2", gives an empty text.
  const std::string text = value.str();
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return IString();
  at = text.find(' ', at);
  return at == std::string::npos ? IString() : IString(text.substr(at + 1).c_str());
}

// A null field counts as one without the keyword, so callers can pass the result of fieldNode()
// unchecked.
bool hasKeyword(FieldNode* field, tokens token) {
  if (!field) return false;
  KeywordSequence keywords;
  field->keywordsOfType(token, keywords);
  return keywords.numberOfElements() > 0;
}

// The switch's on state, whatever kind of control it is.
bool switchOn(IControl* control) {
  // A null control fails both casts and reads as off. setSwitchOn() below likewise does nothing
  // for a control that is neither a check box nor a radio button.
  if (auto* box = dynamic_cast<ICheckBox*>(control)) return box->isSelected();
  if (auto* radio = dynamic_cast<IRadioButton*>(control)) return radio->isSelected();
  return false;
}

void setSwitchOn(IControl* control, bool on) {
  if (auto* box = dynamic_cast<ICheckBox*>(control)) box->select(on);
  else if (auto* radio = dynamic_cast<IRadioButton*>(control)) radio->select(on);
}

// Goes through the whole tree below the window, so controls nested in further canvases change with
// it. The window itself is switched last, after its children.
void enableTree(IWindow* window, bool on) {
  for (IWindow* child : window->children()) enableTree(child, on);
  window->enable(on);
}

}  // namespace

// Types of 20 and above have no slot in the table and give kNoWebSettingChange, as type 0 does.
// WebSettingEditor::apply() sends no notification for that id.
MNotifier::ChangeId webSettingChangeId(unsigned type) { return type < 20 ? kChangeIds[type] : kNoWebSettingChange; }

// The loop runs on after a match, so when a node carries two settings of the same type the last
// one in the chain is taken. The result is a new wrapper that belongs to the caller, or null for a
// null node or a type that is not there.
std::unique_ptr<WebSettingsNode> findWebSetting(AnyNodeWithDescription* node, unsigned type) {
  ND_WebSetting* found = nullptr;
  if (node)
    for (ND_WebSetting* s = node->getWebSettings(); s; s = s->next)
      if (s->wsType == type) found = s;
  return found ? std::make_unique<WebSettingsNode>(found) : nullptr;
}

// The editor's handlers: the switch's selection, its own radio buttons and
// the focus of its text controls.
struct WebSettingEditor::Handlers {
  // One handler serves two sources: the editor's canvas, which reports its own lists and buttons,
  // and the switch, which the panel places outside the editor. The control of the event decides
  // which path is taken.
  struct Switch : ISelectHandler {
    explicit Switch(WebSettingEditor& e) : editor(e) {}
    bool selected(IControlEvent& event) override {
      IWindow* control = event.controlWindow();
      // While quiet() holds, the editor itself is filling its controls. Without this test, showing
      // a stored value would be taken for a user's choice and written back to the node.
      if (editor.quiet() || !control) return false;
      if (control == editor.switch_) editor.switchSelected(switchOn(editor.switch_));
      else editor.controlSelected(control);
      return false;  // the class library's own handling goes on
    }
    WebSettingEditor& editor;
  } select;
  struct Focus : IFocusHandler {
    explicit Focus(WebSettingEditor& e) : editor(e) {}
    bool gotFocus(IControlEvent& event) override {
      // The event's control is preferred, and the window that received the event stands in when
      // there is none. gotFocus() needs the text control itself, because it finds the edit target
      // by casting it.
      editor.gotFocus(event.controlWindow() ? event.controlWindow() : event.window());
      return false;
    }
    bool lostFocus(IControlEvent&) override {
      editor.lostFocus();
      return false;
    }
    WebSettingEditor& editor;
  } focus;
  struct Buttons : ICommandHandler {
    explicit Buttons(WebSettingEditor& e) : editor(e) {}
    bool command(ICommandEvent& event) override {
      try {
        // The id goes to the virtual buttonPressed() of the concrete editor. Its result says
        // whether the command was handled, so an id the editor does not know is returned as false.
        return editor.buttonPressed(event.commandId());
      } catch (const IException&) {
        // A class-library failure inside the command leaves the controls as they were.
        return true;
      }
    }
    WebSettingEditor& editor;
  } buttons;
  // The text controls the focus handler is attached to, as noted by trackFocus(). The destructor
  // goes through this list to detach the handler from each. The pointers do not own the controls.
  std::vector<IWindow*> focusWindows;
  explicit Handlers(WebSettingEditor& e) : select(e), focus(e), buttons(e) {}
};

WebSettingEditor::WebSettingEditor(unsigned long id, IWindow* parent, WebSettingsPanel* panel)
    : IMultiCellCanvas(id, parent, parent), panel_(panel), handlers_(std::make_unique<Handlers>(*this)) {
  // Both handlers listen on the canvas itself, which the editors pass as owner to the controls
  // they build. Selections and button commands arrive here without a handler on each control. The
  // switch is another matter: it is attached in setSwitch().
  handlers_->select.handleEventsFor(this);
  handlers_->buttons.handleEventsFor(this);
}

WebSettingEditor::~WebSettingEditor() {
  // The handlers live inside handlers_, so they have to be detached from the switch, the canvas
  // and the text controls before that member goes. Otherwise those windows would still refer to
  // handlers that no longer exist.
  setSwitch(nullptr);
  handlers_->select.stopHandlingEventsFor(this);
  handlers_->buttons.stopHandlingEventsFor(this);
  for (IWindow* w : handlers_->focusWindows) handlers_->focus.stopHandlingEventsFor(w);
}

// The value for a setting that is about to be created. valueText_ holds the text of the setting
// that was last removed, so switching off and on again brings the old value back; the default
// applies only when nothing was kept.
IString WebSettingEditor::initialValue() { return valueText_.length() ? valueText_ : defaultValue(); }

// A setting that went from the node by another road (another view, an undo)
// is forgotten, never written through.
void WebSettingEditor::forgetGoneSetting() {
  // The wrapper is kept only if the structure it points to is still in the node's chain, compared
  // by address. Otherwise just the wrapper is dropped: there is no auto-delete mark here as there
  // is in removeSetting(), because the setting has already left the node.
  if (!webSetting_ || !node_) return;
  for (ND_WebSetting* s = node_->getWebSettings(); s; s = s->next)
    if (reinterpret_cast<anynode*>(s) == webSetting_->pnode()) return;
  webSetting_.reset();
}

// Brings the node in line with the controls. With on set, a missing setting is created from
// initialValue() and an existing one takes value(). With on at 0 the setting is removed. Without a
// node nothing happens. Example: type 5 switched on for a field with minimum length 0 and length
// 10, with no text kept, stores "0 10".
void WebSettingEditor::apply(int on) {
  if (!node_) return;
  forgetGoneSetting();
  if (on) {
    IString text;
    if (!webSetting_) {
      // A new setting gets its type before its text. The text comes from initialValue() and not
      // from the controls, which may still show what belonged to an earlier state;
      // switchSelected() then shows the new text.
      webSetting_ = std::make_unique<WebSettingsNode>(node_->pnode());
      webSetting_->setType(settingType());
      text = initialValue();
    } else {
      text = value();
    }
    webSetting_->setValue(text);
  } else {
    removeSetting();
  }
  // The change is announced after the node has been altered, so that views reading it find the new
  // state. Editors whose changeId() is kNoWebSettingChange still store their value but announce
  // nothing.
  const MNotifier::ChangeId id = changeId();
  if (id == kNoWebSettingChange) return;
  // An existing setting tells its parent and then passes its own node along as data. After a
  // removal there is no setting to speak for itself, so the owning node sends the same id with
  // null data.
  if (webSetting_) {
    webSetting_->notifyParent(id);
    webSetting_->notifyWithData(id, webSetting_->pnode(), 1);
  } else {
    node_->notifyWithData(id, nullptr, 1);
  }
}

// Takes over the wrapper; null means the node has no such setting. The node must be in place
// before showValue(), which reads it for defaults and keywords. enableControls() comes before
// showValue() because several editors correct the enabling there, for example to keep their radio
// buttons usable.
void WebSettingEditor::setSetting(std::unique_ptr<WebSettingsNode> setting, AnyNodeWithDescription* node) {
  webSetting_ = std::move(setting);
  node_ = node;
  // Selecting the switch and filling the lists can raise selection events. quiet_ makes the
  // handler pass over them, so loading a node does not create, remove or rewrite a setting.
  quiet_ = true;
  if (switch_) setSwitchOn(switch_, webSetting_ != nullptr);
  enableControls(webSetting_ != nullptr);
  showValue();
  quiet_ = false;
}

// The old switch is detached before the new one is attached. The editor does not own the switch;
// whoever destroys it must first call this with null, as the panel's destructor does, or the
// editor would later touch a control that is gone.
void WebSettingEditor::setSwitch(IControl* control) {
  if (switch_) handlers_->select.stopHandlingEventsFor(switch_);
  switch_ = control;
  if (switch_) handlers_->select.handleEventsFor(switch_);
}

void WebSettingEditor::enableControls(int on) { enableTree(this, on != 0); }

void WebSettingEditor::removeSetting() {
  // Checked here as well as in apply(), because TextSettingEditor::storeTyped() calls this method
  // directly.
  forgetGoneSetting();
  if (!webSetting_) {
    // When the setting is already gone from the node there is no text to keep, and an older kept
    // text would be out of date. Clearing it makes the next initialValue() fall back on the
    // default.
    valueText_ = IString();
    return;
  }
  // The text is read while the wrapper still exists, so that switching on again can restore it.
  // The auto-delete mark must also come before the reset, because the reset destroys the wrapper
  // that carries it.
  valueText_ = webSetting_->getValue();
  webSetting_->setAutoDelete(1);
  webSetting_.reset();
}

// What follows a user's click on the switch. apply() comes before showValue(), because a setting
// that was just created holds the text to be shown. The display runs under quiet_ so that filling
// the controls does not start a second round.
void WebSettingEditor::switchSelected(bool on) {
  enableControls(on);
  apply(on);
  quiet_ = true;
  showValue();
  quiet_ = false;
  // Most editors name no hidden types and stop here. For the others the settings are set aside or
  // brought back first, and the panel is told once that is complete.
  if (hiddenTypes().empty()) return;
  hideOthers(on);
  if (panel_) panel_->settingsHidden();
}

// While a hiding switch is on, the settings it hides are kept aside.
void WebSettingEditor::hideOthers(bool on) {
  // Switching on takes the settings of the listed types off the node and keeps their texts in
  // hidden_, indexed by type. Switching off builds them again from those texts. The texts live in
  // this editor object, so they last only as long as it does.
  const std::vector<unsigned> types = hiddenTypes();
  if (on) {
    for (ND_WebSetting* s = node_->getWebSettings(); s;) {
      // The successor is read first, because deleteWSNode() may remove the entry s stands on and
      // its next pointer could then no longer be used.
      ND_WebSetting* next = s->next;
      if (std::find(types.begin(), types.end(), s->wsType) != types.end()) {
        auto* wrapper = new WebSettingsNode(s);
        // The leading blank marks the slot as filled even when the value itself is empty: an empty
        // text is kept as one blank, length 1. If a type occurs twice, the later one overwrites
        // the earlier, which matches the choice made by findWebSetting().
        hidden_[s->wsType] = IString(" ") + wrapper->getValue();
        deleteWSNode(node_, wrapper, getChangeID(wrapper));
      }
      s = next;
    }
    return;
  }
  // Slots of length 0 were not hidden and are skipped. subString(2) drops the leading blank, as
  // IString counts positions from 1. The slot is emptied after the rebuild, so switching off again
  // does not add the setting a second time.
  for (unsigned type = 1; type < hidden_.size(); ++type) {
    if (!hidden_[type].length()) continue;
    buildLastWSNode(node_, static_cast<int>(type), hidden_[type].subString(2));
    hidden_[type] = IString();
  }
}

void WebSettingEditor::trackFocus(IEntryField* field) {
  handlers_->focus.handleEventsFor(field);
  handlers_->focusWindows.push_back(field);
}

void WebSettingEditor::trackFocus(IMultiLineEdit* text) {
  handlers_->focus.handleEventsFor(text);
  handlers_->focusWindows.push_back(text);
}

// Makes this editor the panel's active one, so that the page's cut, copy and paste reach it, and
// notes which control they work on. At most one of the two targets is set. lastEntry_ outlives the
// loss of focus, so a button that takes the focus can still find the field used before.
void WebSettingEditor::gotFocus(IWindow* control) {
  if (panel_) panel_->setActiveEditor(this);
  editTargets_.text = dynamic_cast<IMultiLineEdit*>(control);
  editTargets_.entry = editTargets_.text ? nullptr : dynamic_cast<IEntryField*>(control);
  if (editTargets_.entry) lastEntry_ = editTargets_.entry;
}

void WebSettingEditor::releaseFocus() {
  // The panel's active editor is cleared only if it is still this one. If another editor has
  // already taken the focus, its registration stays in place.
  if (panel_ && panel_->activeEditor() == this) panel_->setActiveEditor(nullptr);
  editTargets_.entry = nullptr;
  editTargets_.text = nullptr;
}

void WebSettingEditor::lostFocus() {
  releaseFocus();
  // Leaving a text control writes its text only when the setting exists. Moving through the fields
  // of a switched-off editor therefore creates nothing.
  if (webSetting_) apply(1);
}

// The copy has to come first, since clearing removes the selection. On a read-only multi-line
// text, clearSelection() does nothing, so a cut there acts as a plain copy.
void WebSettingEditor::cut() {
  copy();
  clearSelection();
}

// The edit operations work on the focused text control: the multi-line
// control, else the entry field, at its caret and selection.
void WebSettingEditor::copy() {
  if (editTargets_.text) editTargets_.text->copy();
  else if (editTargets_.entry) editTargets_.entry->copy();
}

void WebSettingEditor::paste() {
  if (editTargets_.text) {
    // For the multi-line control the read-only state is tested here, as the HTML preview of the
    // text editors is such a control. clearSelection() makes the same test.
    if (!editTargets_.text->isReadOnly()) editTargets_.text->paste();
  } else if (editTargets_.entry) {
    editTargets_.entry->paste();
  }
}

void WebSettingEditor::clearSelection() {
  if (editTargets_.text) {
    if (!editTargets_.text->isReadOnly()) editTargets_.text->clear();
  } else if (editTargets_.entry) {
    editTargets_.entry->clear();
  }
}

// A select of 1 marks the whole text. Other values give the range from 0 to 0, which removes the
// selection and puts it at the start.
void WebSettingEditor::selectAll(int select) {
  if (editTargets_.text) editTargets_.text->selectRange(0, select == 1 ? IMultiLineEdit::endOfText : 0);
  else if (editTargets_.entry) editTargets_.entry->selectRange(0, select == 1 ? editTargets_.entry->text().length() : 0);
}

// Without a focused text control the answer is 0, so the page offers no editing. The multi-line
// target is asked first, in the same order the edit operations use.
int WebSettingEditor::isEditable() {
  if (editTargets_.text) return editTargets_.text->isReadOnly() ? 0 : 1;
  if (editTargets_.entry) return editTargets_.entry->isReadOnly() ? 0 : 1;
  return 0;
}

int WebSettingEditor::hasSelection() {
  if (editTargets_.text) return editTargets_.text->hasSelection() ? 1 : 0;
  return editTargets_.entry && editTargets_.entry->selectedText().length() ? 1 : 0;
}

// ---- entry editors ---------------------------------------------------------------------

EntrySettingEditor::EntrySettingEditor(unsigned type, IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + type, parent, panel), type_(type) {
  IMultiCellCanvas* layout = this;
  // Each control is built with the editor as parent and as owner, which is how its events reach
  // the handlers attached to the canvas. The ids are counted from kControlIdBase and are the same
  // in every entry editor.
  first_ = owned_.make<IEntryField>(kControlIdBase + 1, layout, this);
  trackFocus(first_);
  if (type == 1) first_->setLimit(20);
  // Types 2, 5 and 15 hold two numbers and go on to build a second entry. For the rest second_ is
  // not built, and value() and showValue() use that to tell the two forms apart.
  if (type != 2 && type != 5 && type != 15) {
    layout->addToCell(first_, 1, 1).setColumnWidth(1, 200, true);
    return;
  }
  // A pair of numbers: five digits each, each named by the text beside it.
  second_ = owned_.make<IEntryField>(kControlIdBase + 2, layout, this);
  trackFocus(second_);
  first_->setLimit(5);
  second_->setLimit(5);
  // The text ids for the first and second number, chosen by type. Type 15 takes the last pair,
  // because the test above lets only 2, 5 and 15 through.
  const unsigned long texts[2] = {type == 2 ? 10308ul : type == 5 ? 11213ul : 11175ul,
                                  type == 2 ? 10309ul : type == 5 ? 11214ul : 11176ul};
  // The labels stand in column 1 at rows 1 and 3, level with the entries placed in column 3 below.
  // orEmpty() is the form of string lookup used for these labels.
  for (unsigned long i = 0; i < 2; ++i) {
    auto* label = owned_.make<IStaticText>(kControlIdBase + 10 + i, layout, this, IRectangle(),
                                           RString::orEmpty(static_cast<unsigned>(texts[i])));
    layout->addToCell(label, 1, 1 + 2 * i);
  }
  layout->addToCell(first_, 3, 1).addToCell(second_, 3, 3).setColumnWidth(3, 200, true);
}

IString EntrySettingEditor::defaultValue() {
  FieldNode* f = fieldNode();
  // The result has the same form that value() produces and showValue() splits: one text for types
  // 1 and 3, two numbers with a blank between them for types 2, 5 and 15. Each case has its own
  // answer for a missing field.
  switch (type_) {
    case 1: return "defaultField";
    case 2:
      if (!f) return IString();
      return decimal(f->row(f->primaryDisplaySize())) + " " + decimal(f->column(f->primaryDisplaySize()));
    case 3: return f ? f->sampleText() : IString();
    case 5: return f ? decimal(f->minLength()) + " " + decimal(f->length()) : IString("0 0");
    case 15: {
      if (!f) return "1 1";
      // Without a CNTFLD keyword the field is one row as wide as its length. With one, its first
      // parameter is the row width and the rows are rounded up: length 100 and width 30 give (100
      // + 29) / 30 = 4 rows, so "4 30".
      long rows = 1, columns = f->length();
      KeywordSequence cntfld;
      f->keywordsOfType(TK_CNTFLD, cntfld);
      if (cntfld.numberOfElements() > 0) {
        const ND_Keyword* k = cntfld.elementAt(1);
        const long width = k && k->firstParm ? fieldlayout::parmNumber(k->firstParm) : 0;
        // A missing keyword parameter or a width of 0 leaves the single row as it is. The test
        // also keeps the division below from dividing by zero.
        if (width > 0) {
          rows = (columns + width - 1) / width;
          columns = width;
        }
      }
      return decimal(rows) + " " + decimal(columns);
    }
    default: return IString();
  }
}

IString EntrySettingEditor::value() {
  // For a pair, just the first word of each entry is taken. A blank typed inside an entry would
  // otherwise shift the words when showValue() splits the value again: "5 x" and "7" give "5 7".
  if (!second_) return first_->text();
  return word(first_->text(), 1) + " " + word(second_->text(), 1);
}

void EntrySettingEditor::showValue() {
  FieldNode* f = fieldNode();
  // Choices (VALUES) and input-capable fields have no text or length of
  // their own here.
  const bool barred = (type_ == 3 && hasKeyword(f, TK_VALUES)) ||
                      (type_ == 5 && f && (f->fieldUsage() == 'I' || f->fieldUsage() == 'B'));
  // A barred editor is switched off together with its switch, so the user cannot create the
  // setting for such a field. The method returns before the later code could fill the entry from a
  // stored value.
  if (barred) {
    if (switch_) switch_->disable();
    enableControls(0);
    first_->setText(IString());
    return;
  }
  // An earlier call may have disabled the switch for a barred field, so it is enabled again here.
  if (switch_) switch_->enable();
  // The text in place of the sample is no longer than the sample (the
  // field's length while it has none).
  if (type_ == 3 && f) {
    const auto* data = reinterpret_cast<ND_Field*>(f->pnode());
    // The sample's length counts only when the field structure has a text of its own; otherwise
    // the field's length is the limit. The outer max keeps the limit at 1 or more: a field without
    // text and with length 0 still accepts one character. The limit is set before the text goes
    // in.
    const unsigned long sample = data && data->fieldText ? f->sampleText().length() : 0;
    first_->setLimit(std::max<unsigned long>(1, sample ? sample : f->length()));
  }
  // Without a setting the entries keep what they show.
  if (!webSetting_) return;
  const IString text = webSetting_->getValue();
  // Word 1 and word 2 of the stored text go to the two entries. A missing second word leaves the
  // second entry empty, because word() returns an empty text past the end.
  if (second_) {
    first_->setText(word(text, 1));
    second_->setText(word(text, 2));
  } else {
    first_->setText(text);
  }
}

// ---- presence editors ------------------------------------------------------------------

namespace {

// The two choices of a presence setting, in the order they are shown: their
// window ids and texts, and which of them turns the setting on.
struct PresenceChoices {
  // The setting type this row is for; presenceChoices() searches by it. Types without a row, such
  // as 16, have no radio buttons and depend on the panel's switch.
  unsigned type;
  unsigned long ids[2];
  unsigned texts[2];
  int on;  // index of the choice that turns the setting on
};
// For type 4 the first button turns the setting on, for types 10 and 19 the second: type 10 is on
// with id 1219 and off with 1218. Types 4 and 19 share their ids, which works because typesOf()
// puts them on different panels.
constexpr PresenceChoices kPresenceChoices[] = {
    {4, {1234, 1235}, {11124, 11125}, 0},
    {10, {1218, 1219}, {11141, 11142}, 1},
    {19, {1234, 1235}, {10024, 10023}, 1},
};
constexpr unsigned kSecondSizeTitle = 11168, kHiddenValueLabel = 11212;
// The display-size texts that follow the second-size choices' own.
constexpr unsigned kFirstSizeText = 11143, kSecondSizeText = 11144;

const PresenceChoices* presenceChoices(unsigned type) {
  for (const PresenceChoices& c : kPresenceChoices)
    if (c.type == type) return &c;
  return nullptr;
}

}  // namespace

// The window id of the button that stands for "on", or 0 for a type without buttons. For type 4
// this is 1234, for type 19 it is 1235.
unsigned long PresenceSettingEditor::onButtonId(unsigned type) {
  const PresenceChoices* c = presenceChoices(type);
  return c ? c->ids[c->on] : 0;
}

PresenceSettingEditor::PresenceSettingEditor(unsigned type, IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + type, parent, panel), type_(type) {
  const PresenceChoices* c = presenceChoices(type);
  if (!c) return;  // type 16: the panel's switch alone
  IMultiCellCanvas* layout = this;
  unsigned long row = 1;
  // Types 10 and 19 get a title in row 1, which moves their buttons to rows 2 and 3. For type 4
  // the buttons start in row 1.
  if (type == 10 || type == 19) {
    auto* title = owned_.make<IStaticText>(kControlIdBase, layout, this, IRectangle(),
                                           RString(type == 10 ? kSecondSizeTitle : kHiddenValueLabel));
    layout->addToCell(title, 1, row++);
  }
  IRadioButton* choice[2];
  for (int i = 0; i < 2; ++i) {
    choice[i] = owned_.make<IRadioButton>(c->ids[i], layout, this, IRectangle(), IString());
    layout->addToCell(choice[i], 1, row++);
  }
  // The buttons are built in display order and then sorted by meaning. With on at 1, choice[1]
  // becomes on_ and choice[0] becomes off_. The rest of the class uses on_ and off_, and a null
  // on_ marks the form without buttons.
  on_ = choice[c->on];
  off_ = choice[1 - c->on];
  showChoiceTexts();
}

void PresenceSettingEditor::showChoiceTexts() {
  const PresenceChoices* c = presenceChoices(type_);
  // Without buttons there is nothing to label, so type 16 leaves here.
  if (!c || !on_) return;
  // Turns on_ and off_ back into display order, the reverse of the assignment in the constructor,
  // so that index i matches the text ids in the table.
  IRadioButton* choice[2] = {c->on ? off_ : on_, c->on ? on_ : off_};
  for (int i = 0; i < 2; ++i) {
    IString text = RString(c->texts[i]);
    if (type_ == 10) {
      // The first choice names the first display size of the file, the
      // second the other one: *DS3 first and *DS4 second, or the reverse.
      const ND_File* file = DDSModel::filePtr();
      const bool usual = file && file->dspSizes[0].defined == 1 && file->dspSizes[1].defined == 2;
      // The comparison swaps the texts when the sizes are not in the usual order. Usual order: i =
      // 0 gives the first-size text and i = 1 the second. Otherwise i = 0 gives the second-size
      // text and i = 1 the first. A missing file counts as not usual.
      text += RString(usual == (i == 0) ? kFirstSizeText : kSecondSizeText);
    }
    choice[i]->setText(text);
  }
}

void PresenceSettingEditor::showValue() {
  // The texts are set again on each display, because the order of the file's sizes may have
  // changed since the buttons were built. The selection at the end is made while the caller holds
  // quiet_, so it does not come back through controlSelected().
  if (!on_) return;
  showChoiceTexts();
  // The buttons are the switch: they stay usable either way.
  enableControls(1);
  (webSetting_ ? on_ : off_)->select();
}

// A change of choice can be reported by the button that lost the selection as well as by the one
// that gained it. Acting only on a selected button of this pair makes one change run
// switchSelected() once.
void PresenceSettingEditor::controlSelected(IWindow* control) {
  if (auto* radio = dynamic_cast<IRadioButton*>(control); radio && radio->isSelected() && (radio == on_ || radio == off_))
    switchSelected(radio == on_);
}

std::vector<unsigned> PresenceSettingEditor::hiddenTypes() const {
  // Compared with type 16, type 4 also hides types 2, 15 and 16. Neither list contains its own
  // type, because hideOthers() would otherwise delete the setting that was just switched on.
  if (type_ == 4) return {1, 2, 3, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17};
  if (type_ == 16) return {1, 3, 5, 6, 7, 8, 12, 13, 14, 17};
  return {};
}

// ---- text editors ----------------------------------------------------------------------

TextSettingEditor::TextSettingEditor(unsigned type, IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + type, parent, panel), type_(type) {
  IMultiCellCanvas* layout = this;
  // The sample and field-reference texts are named by a text above them.
  const unsigned long title = type == 6 || type == 7 || type == 8 ? kSampleTitle : type == 18 ? kReferenceTitle : 0;
  if (title) {
    auto* label = owned_.make<IStaticText>(kControlIdBase + 10, layout, this, IRectangle(),
                                           RString::orEmpty(static_cast<unsigned>(title)));
    layout->addToCell(label, 1, 1);
  }
  const unsigned long row = title ? 2 : 1;
  const bool sample = type == 6 || type == 7 || type == 8;
  // The sample text has an id of its own, while the other types use the common control id.
  // trackFocus() below makes its loss of focus run lostFocus(), which is where typed text is
  // stored.
  text_ = owned_.make<IMultiLineEdit>(sample ? kSampleTextId : kControlIdBase + 1, layout, this);
  layout->addToCell(text_, 1, row).setColumnWidth(1, 300, true).setRowHeight(row, 80, true);
  trackFocus(text_);
  if (type == 17) {
    auto* insert = owned_.make<IPushButton>(kInsert, layout, this, IRectangle(), RString::orEmpty(kInsertText));
    layout->addToCell(insert, 3, row);
  }
  // The list exists for type 18 alone. Elsewhere the code tests fields_ instead of the type to see
  // whether references are offered.
  if (type == 18) {
    fields_ = owned_.make<IListBox>(kControlIdBase + 2, layout, this);
    auto* insert =
        owned_.make<IPushButton>(kInsertField, layout, this, IRectangle(), RString::orEmpty(kInsertFieldText));
    layout->addToCell(fields_, 3, row).addToCell(insert, 3, row + 1).setColumnWidth(3, 120);
  }
  // The text's least size: its own, wider for a field reference, and for
  // a sample wider and lower, shared with the HTML below it.
  const ISize own = text_->minimumSize();
  ISize least = own;
  if (type == 18) least = ISize(static_cast<long>(own.width() * 2.8), own.height());
  // A sample of its own size 100 by 50 becomes 350 by 30. The preview below gets the same least
  // size.
  if (sample) least = ISize(static_cast<long>(own.width() * 3.5), static_cast<long>(own.height() * 0.6));
  text_->setMinimumSize(least);
  // preview_ is built for types 6, 7 and 8 alone, and showValue() leaves early where it is null.
  // Its focus is not tracked, so it does not become an edit target.
  if (sample) {
    // The HTML the setting gives, read-only below the text.
    preview_ = owned_.make<IMultiLineEdit>(kPreviewId, layout, this);
    preview_->setReadOnly();
    preview_->setMinimumSize(least);
    layout->addToCell(preview_, 1, row + 2).setRowHeight(row + 2, 80, true);
  }
}

MNotifier::ChangeId TextSettingEditor::changeId() const {
  // The types named here are those the panel and the notebook build this class for. storeTyped()
  // sends this id directly when a text is emptied, without the test for kNoWebSettingChange that
  // apply() makes, so a new type has to be added here too.
  return type_ == 6 || type_ == 7 || type_ == 8 || type_ == 17 || type_ == 18 ? webSettingChangeId(type_)
                                                                               : kNoWebSettingChange;
}

IString TextSettingEditor::fieldToken() {
  FieldNode* f = fieldNode();
  if (!f) return IString();
  // A named field stands for its value when the page runs. An unnamed constant is told apart by
  // its field type: 2 to 5 have tokens of their own, and the rest give their own text instead of a
  // token.
  if (!f->isUnnamedConstantField()) return "&FieldValue";
  switch (f->fieldType()) {
    case 2: return "&Date";
    case 3: return "&Time";
    case 4: return "&UserID";
    case 5: return "&SystemName";
    default: return f->sampleText();
  }
}

// Type 17 starts with the field's token. For the other types the default is empty, and
// storeTyped() puts the typed text into valueText_ beforehand, so initialValue() returns that.
IString TextSettingEditor::defaultValue() { return type_ == 17 ? fieldToken() : IString(); }

void TextSettingEditor::insertToken() {
  putToken(*text_, fieldToken());
}

IString TextSettingEditor::value() { return text_->text(); }

bool TextSettingEditor::buttonPressed(unsigned long id) {
  // True means the command was meant for this editor, even when nothing is chosen and nothing
  // changes. fields_ is tested as well, so only the editor that has the list answers to this id.
  if (id == kInsertField && fields_) {
    // The chosen reference follows the text and is taken at once.
    const unsigned long chosen = fields_->selection();
    if (chosen == IBaseListControl::notFound) return true;
    text_->setText(text_->text() + fields_->itemText(chosen));
    // The new text differs from seen_, so storeTyped() writes it now instead of waiting for the
    // focus to leave.
    storeTyped();
    return true;
  }
  if (id != kInsert || type_ != 17) return false;
  // Only the control changes here, unlike with the reference button above. The node gets the new
  // text when the control's value is next applied.
  insertToken();
  return true;
}

void TextSettingEditor::fillFieldReferences() {
  fields_->removeAll();
  // References come from a record's fields. For another kind of node the cast gives null and the
  // list stays empty, since it was cleared first.
  auto* record = dynamic_cast<RecordNode*>(node_);
  if (!record) return;
  // A null record makes the loop run zero times, so the call for the related record needs no test
  // of its own.
  const auto addFieldsOf = [this](ND_Record* r) {
    for (ND_Field* f = r ? r->recFields : nullptr; f; f = f->next) {
      FieldNode field(f);
      const IString name = field.name();
      if (f->nodeFlags & ND_DROPPED || field.isUnnamedConstantField() || !name.length() ||
          !std::strchr("OBIH", field.fieldUsage()))
        continue;
      fields_->addAsLast(IString("&{") + name + "}");
    }
  };
  addFieldsOf(*record);
  // A subfile record adds the fields of its control record, and other records add those of their
  // related subfile. The record's own fields come first in the list.
  addFieldsOf(record->isSFL() ? record->relatedSFLCTL() : record->relatedSFL());
  // A text that consists of exactly one reference has its entry selected. A longer text matches no
  // entry and leaves the list without a selection.
  const unsigned long at = fields_->locateText(text_->text());
  if (at != IBaseListControl::notFound) fields_->select(at);
}

void TextSettingEditor::showValue() {
  // Without a setting the text keeps what it shows.
  if (webSetting_) text_->setText(webSetting_->getValue());
  // The text as loaded, which storeTyped() compares with. It is read back from the control, so
  // that a text the control alters on entry does not look like the user's typing.
  seen_ = text_->text();
  if (fields_) fillFieldReferences();
  // Without a switch, typing a text is what makes the setting.
  if (type_ != 17) enableControls(1);
  if (!preview_) return;
  // One line of the element the field becomes on the page.
  FieldNode* f = fieldNode();
  // With no field the preview is drawn as for an output field.
  const char usage = f ? f->fieldUsage() : 'O';
  // An input element for a field the user types into, a span otherwise.
  IString tag = "span";
  // For an input-capable field VALUES wins over CNTFLD: with both keywords the element is a
  // select. With CNTFLD alone it is a textarea, and with neither it is an input.
  if (usage == 'I' || usage == 'B')
    tag = hasKeyword(f, TK_VALUES) ? "select" : hasKeyword(f, TK_CNTFLD) ? "textarea" : "input";
  // Reads the node's settings afresh by type, so the preview also reflects what other editors have
  // stored. A setting that is missing and one with empty text look the same here: both give an
  // empty text.
  const auto typed = [&](unsigned type) {
    std::unique_ptr<WebSettingsNode> s = findWebSetting(node_, type);
    return s ? s->getValue() : IString();
  };
  const IString klass = typed(1).length() ? typed(1) : IString("defaultField");
  // The element shows the field's name, an output field's value, or the
  // text set in place of the sample.
  IString content = f ? f->name() : IString();
  // The later assignment wins: first the field's name, then &FieldValue for usage O, then the text
  // of setting 3 if it is not empty.
  if (usage == 'O') content = "&FieldValue";
  if (typed(3).length()) content = typed(3);
  IString line;
  // The image goes into a line of its own that is put in front of the element. The link added
  // further down encloses the element alone, so the image stays outside it.
  if (typed(13).length()) line += IString("<img src=\"/images/generated/...\" alt=\"") + typed(13) + "\"... >";
  // The three attribute texts follow the class in the element's start.
  IString attributes;
  for (unsigned type : {6u, 7u, 8u})
    if (typed(type).length()) attributes += IString(" ") + typed(type);
  // Example: an output field with class text "big", a type 6 text "title=x" and no type 3 text
  // gives a span element with class "big", then title=x, and &FieldValue as its content.
  IString element =
      IString("<") + tag + " ... class=\"" + klass + "\"..." + attributes + ">" + content + "</" + tag + ">";
  if (typed(12).length()) element = IString("<A href=\"...\" ... >") + element + "</A>";
  preview_->setText(line + element);
}

void TextSettingEditor::lostFocus() {
  // Type 17 has a switch, so the base rule holds and the text is written only if the setting
  // exists. The other types have no switch, and for them the typed text alone decides.
  if (type_ == 17) return WebSettingEditor::lostFocus();
  releaseFocus();
  storeTyped();
}

void TextSettingEditor::storeTyped() {
  const IString text = text_->text();
  // Without this comparison, merely passing through the control would write the setting and send a
  // change notification although nothing was typed.
  if (text == seen_) return;
  // Emptying the text removes the setting. removeSetting() sends no notification itself, so the
  // same one that apply() sends for a removal is sent here.
  if (!text.length()) {
    removeSetting();
    if (node_) node_->notifyWithData(changeId(), nullptr, 1);
  } else {
    // A new setting takes the text typed, not the default.
    if (!webSetting_) valueText_ = text;
    apply(1);
  }
  // The text just stored becomes the new base for comparison, so a second loss of focus without
  // typing does nothing.
  seen_ = text;
}

std::vector<unsigned> TextSettingEditor::hiddenTypes() const {
  // The same types that the presence editor hides for type 16, without 17 itself, which would
  // otherwise be deleted as soon as it was switched on.
  if (type_ == 17) return {1, 3, 5, 6, 7, 8, 12, 13, 14};
  return {};
}

// ---- image editor ----------------------------------------------------------------------

ImageSettingEditor::ImageSettingEditor(IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + 13, parent, panel) {
  IMultiCellCanvas* layout = this;
  // The tokens' title over the list, the parts' names beside them.
  static constexpr unsigned kTitles[4] = {11130, 11134, 11179, 11180};
  auto* title = owned_.make<IStaticText>(kControlIdBase + 10, layout, this, IRectangle(), RString::orEmpty(kTitles[0]));
  layout->addToCell(title, 1, 1);
  // The token list spans the three rows of the parts, 2 to 4, so it stands beside all of them.
  tokens_ = owned_.make<IListBox>(kControlIdBase + 1, layout, this);
  layout->addToCell(tokens_, 1, 2, 1, 3).setColumnWidth(1, 120);
  // Part i has its name in column 3 and its entry in column 5, both in row i + 2. The name has the
  // id kControlIdBase + 11 + i and the entry kControlIdBase + 2 + i, so the two ranges do not
  // meet.
  for (unsigned long i = 0; i < 3; ++i) {
    layout->addToCell(
        owned_.make<IStaticText>(kControlIdBase + 11 + i, layout, this, IRectangle(), RString::orEmpty(kTitles[i + 1])),
        3, i + 2);
    parts_[i] = owned_.make<IEntryField>(kControlIdBase + 2 + i, layout, this);
    layout->addToCell(parts_[i], 5, i + 2);
    trackFocus(parts_[i]);
  }
  auto* insert = owned_.make<IPushButton>(kInsert, layout, this, IRectangle(), RString::orEmpty(kInsertText));
  auto* choose = owned_.make<IPushButton>(kChooseFile, layout, this, IRectangle(), RString::orEmpty(kBrowseText));
  layout->addToCell(insert, 7, 2).addToCell(choose, 7, 3);
  layout->setColumnWidth(5, 200, true);
}

bool ImageSettingEditor::buttonPressed(unsigned long id) {
  if (id != kInsert && id != kChooseFile) return false;
  // Pressing the button takes the focus away from the entry, which clears the edit target.
  // lastEntry_ still names the part used last, and before a part has had the focus the first one
  // is used.
  IEntryField* target = lastEntry_ ? lastEntry_ : parts_[0];
  if (id == kInsert) {
    const unsigned long chosen = tokens_->selection();
    if (chosen != IBaseListControl::notFound) putToken(*target, tokens_->itemText(chosen));
    return true;
  }
  // The file dialog belongs to the main window. Without a frame of that kind the press counts as
  // handled but changes nothing.
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  if (!frame) return true;
  // The answer names the file after its first ">" when it has one.
  const std::string answer = frame->selectFile(openFileMode, this).str();
  // An empty answer means no file was named, and the part keeps its text.
  if (answer.empty()) return true;
  const std::size_t mark = answer.find('>');
  target->setText(IString((mark == std::string::npos ? answer : answer.substr(mark + 1)).c_str()));
  return true;
}

IString ImageSettingEditor::value() {
  // A part never carries the separator at its ends, so the value splits back the same.
  const auto part = [](IEntryField* f) { return f->text().strip('|'); };
  // Two separators are written even when parts are empty, so a part's place is known: "a.gif", an
  // empty part and "Logo" give "a.gif||Logo".
  return part(parts_[0]) + "|" + part(parts_[1]) + "|" + part(parts_[2]);
}

namespace {

// The names of the fields of the field's record whose usage is one of
// `usages`, in record order (empty names left out, and the field's own
// unless `withOwn`).
std::vector<IString> recordFieldNames(FieldNode* f, const char* usages, bool withOwn) {
  std::vector<IString> names;
  if (!f) return names;
  const IString own = f->name();
  // The wrapper's node is the field structure itself, and its fieldRecord leads to the record's
  // chain of fields. A field without a record gives an empty list.
  auto* self = reinterpret_cast<ND_Field*>(f->pnode());
  for (ND_Field* other = self->fieldRecord ? self->fieldRecord->recFields : nullptr; other; other = other->next) {
    FieldNode node(other);
    const IString name = node.name();
    // The field is recognised by its address or by its name, so another field in the chain with
    // the same name also counts as the field's own and follows withOwn.
    const bool isOwn = other == self || name == own;
    if ((isOwn && !withOwn) || !name.length() || !std::strchr(usages, node.fieldUsage())) continue;
    names.push_back(name);
  }
  return names;
}

// The substitution tokens of the record's output fields, the field's own first.
void fillTokens(IListBox* tokens, FieldNode* f) {
  tokens->removeAll();
  if (!f) return;
  // The field's own token needs usage O or B, as the others do. recordFieldNames() is then called
  // without the own field, so it is not listed twice.
  if (f->fieldUsage() == 'O' || f->fieldUsage() == 'B') tokens->addAsLast(IString("&{") + f->name() + "}");
  for (const IString& name : recordFieldNames(f, "OB", false)) tokens->addAsLast(IString("&{") + name + "}");
  // A first entry is chosen so that the insert button has a token to work with straight away. An
  // empty list is left without a selection.
  if (tokens->count() && tokens->selection() == IBaseListControl::notFound) tokens->select(0);
}

}  // namespace

void ImageSettingEditor::showValue() {
  fillTokens(tokens_, fieldNode());
  // Without a setting the parts keep what they show.
  if (!webSetting_) return;
  // The parts are emptied first because a value may have fewer than two separators, and the early
  // returns below would otherwise leave text from the setting shown before.
  for (IEntryField* p : parts_) p->setText(IString());
  const std::string text = webSetting_->getValue().str();
  // The first and the last bar are the borders. "a|b|c|d" gives "a", "b|c" and "d", so further
  // bars stay in the middle part.
  const std::size_t first = text.find('|'), last = text.rfind('|');
  // Without a bar, first is npos and substr() returns the whole text, which then belongs to the
  // first part.
  parts_[0]->setText(IString(text.substr(0, first).c_str()));
  if (first == std::string::npos) return;
  // One bar means two parts: both searches found the same place, and what follows it goes to the
  // second entry.
  if (first == last) {
    parts_[1]->setText(IString(text.substr(first + 1).c_str()));
    return;
  }
  parts_[1]->setText(IString(text.substr(first + 1, last - first - 1).c_str()));
  parts_[2]->setText(IString(text.substr(last + 1).c_str()));
}

// ---- choices editor --------------------------------------------------------------------

ChoicesSettingEditor::ChoicesSettingEditor(IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + 14, parent, panel) {
  list_ = owned_.make<IListBox>(kListId, this, this);
  // The two entries show the chosen list item, split into its value and its text. store() puts
  // them together again and writes them back into the list.
  value_ = owned_.make<IEntryField>(kControlIdBase + 1, this, this);
  text_ = owned_.make<IEntryField>(kControlIdBase + 2, this, this);
  addToCell(list_, 1, 1, 3, 1).addToCell(value_, 1, 3).addToCell(text_, 3, 3);
  setColumnWidth(1, 120).setColumnWidth(3, 200, true).setRowHeight(1, 100, true);
  trackFocus(value_);
  trackFocus(text_);
}

// The list itself is the value: each item is already in the form "choice=text". The whole list is
// stored, not just the item being edited.
IString ChoicesSettingEditor::value() { return joinedItems(list_); }

void ChoicesSettingEditor::showValue() {
  list_->removeAll();
  FieldNode* f = fieldNode();
  KeywordSequence values;
  if (f) f->keywordsOfType(TK_VALUES, values);
  // Without a VALUES keyword there are no choices to name, so the switch and the controls are
  // disabled, and the list stays empty.
  if (!values.numberOfElements()) {
    if (switch_) switch_->disable();
    enableControls(0);
    return;
  }
  // Undoes the disabling that an earlier display without VALUES may have left behind.
  if (switch_) switch_->enable();
  std::vector<IString> names(1000), texts(1000);
  // getValueText() returns the index of the last pair it filled in. The -1 used without a setting
  // makes the search loop below run zero times. The two arrays must be as large as the limit
  // passed, 1000.
  const int last = webSetting_ ? getValueText(webSetting_->getValue(), names.data(), texts.data(), 1000) : -1;
  for (unsigned long k = 1; k <= values.numberOfElements(); ++k) {
    // The list is built from the field's keywords, not from the stored setting. A stored pair
    // whose choice is no longer among the VALUES is not shown, and it is dropped when the list is
    // next stored.
    for (const ND_Parm* p = values.elementAt(k)->firstParm; p; p = p->next) {
      std::string choice = p->parmValue.text && p->parmTextLength ? std::string(p->parmValue.text, p->parmTextLength) : std::string();
      // The surrounding apostrophes are taken off so that the choice can be compared with the
      // stored name: 'A' becomes A. The size test keeps a single apostrophe from being cut as if
      // it were a pair.
      if (choice.size() >= 2 && choice.front() == '\'' && choice.back() == '\'') choice = choice.substr(1, choice.size() - 2);
      IString shown;
      // The search does not stop at a match, so if a name is stored twice the later text is shown.
      // A choice without a stored pair keeps an empty text and appears as "A=".
      for (int i = 0; i <= last; ++i)
        if (names[static_cast<std::size_t>(i)] == choice.c_str()) shown = texts[static_cast<std::size_t>(i)];
      list_->addAsLast(IString(choice.c_str()) + "=" + shown);
    }
  }
}

void ChoicesSettingEditor::controlSelected(IWindow* control) {
  if (control != list_ || quiet()) return;
  const unsigned long chosen = list_->selection();
  if (chosen == IBaseListControl::notFound) return;
  const std::string entry = list_->itemText(chosen).str();
  // The first equals sign divides the item, so a text may hold more of them: "A=x=y" gives "A" and
  // "x=y". The value and the text of the chosen item go into the two entries.
  const std::size_t equals = entry.find('=');
  value_->setText(IString(entry.substr(0, equals).c_str()));
  text_->setText(IString(equals == std::string::npos ? "" : entry.substr(equals + 1).c_str()));
}

void ChoicesSettingEditor::store() {
  const unsigned long chosen = list_->selection();
  // The entries replace the chosen item before the list is stored, because value() reads the list
  // and not the entries. With nothing chosen the list is stored as it is.
  if (chosen != IBaseListControl::notFound) {
    const IString typed = value_->text() + "=" + text_->text();
    // An unchanged item is left alone, so the list is not altered without need.
    if (typed != list_->itemText(chosen)) list_->setItemText(chosen, typed);
  }
  value_->setFocus();
  apply(1);
}

void ChoicesSettingEditor::lostFocus() {
  releaseFocus();
  // Replaces the base rule, which would apply the list without first taking in what was typed into
  // the entries.
  if (webSetting_) store();
}

// ---- link editor -----------------------------------------------------------------------

LinkSettingEditor::LinkSettingEditor(IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + 12, parent, panel) {
  static const char* const labels[3] = {"No link", "Link to a page", "Link with a field's value"};
  // The index of a button is its mode number, which is also the first word of the stored value.
  // The order of the buttons must therefore stay as it is.
  for (std::size_t m = 0; m < 3; ++m) {
    modes_[m] = owned_.make<IRadioButton>(kModeIds[m], this, this, IRectangle(), IString(labels[m]));
    addToCell(modes_[m], 1, static_cast<unsigned long>(m + 1), 3, 1);
  }
  link_ = owned_.make<IEntryField>(kLinkId, this, this);
  tokens_ = owned_.make<IListBox>(kTokensId, this, this);
  // buttonPressed() tests for this same id, kControlIdBase + 3, so the two have to be changed
  // together.
  insert_ = owned_.make<IPushButton>(kControlIdBase + 3, this, this, IRectangle(), RString::orEmpty(kInsertText));
  fields_ = owned_.make<IListBox>(kFieldsId, this, this);
  passed_ = owned_.make<IEntryField>(kControlIdBase + 5, this, this);
  addToCell(link_, 1, 5).addToCell(tokens_, 3, 5).addToCell(insert_, 5, 5);
  addToCell(fields_, 1, 7).addToCell(passed_, 3, 7);
  setColumnWidth(1, 160, true).setColumnWidth(3, 120).setRowHeight(5, 50).setRowHeight(7, 50);
  trackFocus(link_);
  trackFocus(passed_);
}

void LinkSettingEditor::setMode(int mode) {
  // Mode 1 opens the link text with its tokens and insert button, and mode 2 the field list with
  // the passed value. Mode 0 closes all five. Nothing is stored here; the callers do that after
  // the mode is set.
  mode_ = mode;
  link_->enable(mode == 1);
  tokens_->enable(mode == 1);
  insert_->enable(mode == 1);
  fields_->enable(mode == 2);
  passed_->enable(mode == 2);
}

void LinkSettingEditor::controlSelected(IWindow* control) {
  if (quiet()) return;
  if (control == modes_[0] && modes_[0]->isSelected()) setMode(0);
  if (control == modes_[1] && modes_[1]->isSelected()) {
    // A link of its own: the link text is the value, typed on at once.
    setMode(1);
    // store() comes after setMode(), because it reads mode_ to decide which controls make up the
    // value.
    store();
    link_->setFocus();
  } else if (control == modes_[2] && modes_[2]->isSelected()) {
    // A field's value: without a chosen field the first is taken.
    if (fields_->selection() == IBaseListControl::notFound && fields_->count()) fields_->select(0);
    fieldChosen();
  } else if (control == fields_) {
    fieldChosen();
  }
}

void LinkSettingEditor::fieldChosen() {
  setMode(2);
  // A click on the field list alone also means mode 2, so the radio button is brought into line.
  // It is selected only when it is not already, to avoid another selection event.
  if (!modes_[2]->isSelected()) modes_[2]->select();
  // The value passed is no longer than the chosen field.
  const unsigned long chosen = fields_->selection();
  FieldNode* own = fieldNode();
  auto* self = own ? reinterpret_cast<ND_Field*>(own->pnode()) : nullptr;
  if (chosen != IBaseListControl::notFound && self && self->fieldRecord) {
    const IString name = fields_->itemText(chosen);
    // The chosen item is just a name, so the record's chain is searched for the first field that
    // bears it. The length of that field becomes the limit of the passed value.
    for (ND_Field* other = self->fieldRecord->recFields; other; other = other->next)
      if (FieldNode node(other); node.name().length() && node.name() == name) {
        passed_->setLimit(node.length());
        break;
      }
  }
  store();
  passed_->setFocus();
}

bool LinkSettingEditor::buttonPressed(unsigned long id) {
  if (id != kControlIdBase + 3) return false;
  insertToken();
  return true;
}

void LinkSettingEditor::insertToken() {
  const unsigned long chosen = tokens_->selection();
  if (chosen != IBaseListControl::notFound) putToken(*link_, tokens_->itemText(chosen));
}

void LinkSettingEditor::store() {
  // Mode 1 stores the link text as typed. Mode 2 stores two named pairs: field CUST with the value
  // 7 gives "fld=CUST|value=7". In mode 0 stored_ keeps its previous text.
  if (mode_ == 1) {
    stored_ = link_->text();
  } else if (mode_ == 2) {
    const unsigned long chosen = fields_->selection();
    // With no field chosen the name stays empty but the pair is still written, so the value keeps
    // its form.
    stored_ = IString("fld=") + (chosen == IBaseListControl::notFound ? IString() : fields_->itemText(chosen)) + "|value=" +
              passed_->text();
  }
  apply(1);
}

void LinkSettingEditor::lostFocus() {
  releaseFocus();
  if (webSetting_) store();
}

// The mode number, one blank and the stored text, for example "2 fld=CUST|value=7". showValue()
// takes this apart with word() and afterFirstWord(), which is why the text may contain blanks of
// its own.
IString LinkSettingEditor::value() { return IString(std::to_string(mode_).c_str()) + " " + stored_; }

void LinkSettingEditor::showValue() {
  FieldNode* f = fieldNode();
  fillTokens(tokens_, f);
  fields_->removeAll();
  for (const IString& name : recordFieldNames(f, "IB", true)) fields_->addAsLast(name);
  const IString text = webSetting_ ? webSetting_->getValue() : IString();
  // Without a setting the first word is empty and atoi() gives 0. Values other than 2 are shown in
  // the link form by the else branch below.
  const int mode = std::atoi(word(text, 1).str().c_str());
  stored_ = afterFirstWord(text);
  link_->setText(IString());
  passed_->setText(IString());
  if (mode == 2) {
    modes_[2]->select();
    setMode(2);
    IString names[2], values[2];
    // The pairs are recognised by name, so their order in the stored text does not matter. At most
    // two are read, which matches the size of the arrays.
    const int last = getValueText(stored_, names, values, 2);
    for (int i = 0; i <= last && i < 2; ++i) {
      if (names[i] == "fld") {
        const unsigned long at = fields_->locateText(values[i]);
        // A stored field that is no longer in the record is not found, and the list then has no
        // selection.
        if (at != IBaseListControl::notFound) fields_->select(at);
      } else if (names[i] == "value") {
        passed_->setText(values[i]);
      }
    }
  } else {
    modes_[1]->select();
    setMode(1);
    link_->setText(stored_);
    if (tokens_->count() && tokens_->selection() == IBaseListControl::notFound) tokens_->select(0);
  }
  // This must be the last step, because setMode() enables the controls of the mode shown. Without
  // a setting they have to end up disabled again.
  if (!webSetting_) enableControls(0);
}

// ---- key labels editor -----------------------------------------------------------------

namespace {

// The label of a command-key keyword: its text parameter without the apostrophes.
IString keyLabelOf(const ND_Keyword* k) {
  for (const ND_Parm* p = k->firstParm; p; p = p->next) {
    // Skips parameters that do not start with an apostrophe or are too short to hold a pair. The
    // first one that fits is the label: 'Exit' gives Exit. A keyword without such a parameter has
    // an empty label.
    if (!p->parmValue.text || p->parmTextLength < 2 || p->parmValue.text[0] != '\'') continue;
    std::string text(p->parmValue.text, p->parmTextLength);
    if (text.back() == '\'') text = text.substr(1, text.size() - 2);
    return IString(text.c_str());
  }
  return IString();
}

// The command keys of a node in keyword-chain order, each with its number
// ("3" for CA03 and for CF03) and its text.
void addCommandKeys(AnyNodeWithKeywords* node, std::vector<IString>& numbers, std::vector<IString>& texts) {
  if (!node) return;
  // Keywords are first collected by token, which tells the key number, and then read out along the
  // chain, which gives the order. The map from keyword to number joins the two steps.
  std::map<const ND_Keyword*, unsigned> keys;
  for (unsigned key = 1; key <= 24; ++key)
    for (tokens token : {static_cast<tokens>(TK_CA01 + key - 1), static_cast<tokens>(TK_CF01 + key - 1)}) {
      KeywordSequence found;
      node->keywordsOfType(token, found);
      for (unsigned long i = 1; i <= found.numberOfElements(); ++i) keys[found.elementAt(i)] = key;
    }
  // The walk ends early once all collected keywords have been found. numbers and texts grow
  // together, so the same index belongs to the same key in both. CA03 and CF03 on one node give
  // two entries numbered "3".
  for (const ND_Keyword* k = node->firstKeyword(); k && !keys.empty(); k = k->next)
    if (const auto at = keys.find(k); at != keys.end()) {
      numbers.emplace_back(std::to_string(at->second).c_str());
      texts.push_back(keyLabelOf(k));
      keys.erase(at);
    }
}

// The form "F3=Exit". controlSelected() depends on it: it reads the number from the second
// character on.
IString keyItem(const IString& number, const IString& text) { return IString("F") + number + IString("=") + text; }

// A stored value with every pair of the key taken out and, when the text is
// not empty, "key=text" put in key order. Pairs of other keys stay as stored.
IString withKeyText(const IString& value, long key, const IString& text) {
  std::vector<std::string> pairs;
  const std::string stored = value.str();
  // Splits at the bars. The last piece has no bar behind it and ends at the text's size. An empty
  // value gives no pieces.
  for (std::size_t start = 0; start < stored.size();) {
    const std::size_t bar = std::min(stored.find('|', start), stored.size());
    pairs.push_back(stored.substr(start, bar - start));
    start = bar + 1;
  }
  // A piece without an equals sign counts as key 0. Since the callers pass keys from 1 to 24, such
  // a piece is neither removed nor replaced.
  const auto numberOf = [](const std::string& pair) {
    return pair.find('=') == std::string::npos ? 0 : std::strtol(pair.c_str(), nullptr, 10);
  };
  std::erase_if(pairs, [&](const std::string& pair) { return numberOf(pair) == key; });
  if (text.length()) {
    // The new pair goes in front of the first one with a higher key. "3=Exit|12=Cancel" with key 5
    // and "Prompt" becomes "3=Exit|5=Prompt|12=Cancel". With key 3 and an empty text the same
    // value becomes "12=Cancel".
    const auto after = std::find_if(pairs.begin(), pairs.end(), [&](const std::string& pair) { return numberOf(pair) > key; });
    pairs.insert(after, std::to_string(key) + "=" + text.str());
  }
  std::string joined;
  for (const std::string& pair : pairs) joined += (joined.empty() ? "" : "|") + pair;
  return IString(joined.c_str());
}

}  // namespace

KeyLabelsSettingEditor::KeyLabelsSettingEditor(IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + 9, parent, panel) {
  list_ = owned_.make<IListBox>(kListId, this, this);
  named_ = owned_.make<IListBox>(kNamedListId, this, this);
  key_ = owned_.make<IEntryField>(kControlIdBase + 2, this, this);
  label_ = owned_.make<IEntryField>(kLabelId, this, this);
  auto* remove = owned_.make<IPushButton>(kRemove, this, this, IRectangle(), RString::orEmpty(11145));
  auto* write = owned_.make<IPushButton>(kWrite, this, this, IRectangle(), RString::orEmpty(11146));
  // The list's title, and the names of the key and of its text.
  static constexpr unsigned kTitles[3] = {11152, 11153, 11127};
  // Column and row for each title: the first stands over the main list, the other two over the key
  // entry and the label entry.
  static constexpr unsigned long kTitleCells[3][2] = {{1, 1}, {1, 3}, {3, 3}};
  for (unsigned long i = 0; i < 3; ++i)
    addToCell(owned_.make<IStaticText>(kControlIdBase + 10 + i, this, this, IRectangle(), RString::orEmpty(kTitles[i])),
              kTitleCells[i][0], kTitleCells[i][1]);
  addToCell(list_, 1, 2, 3, 1).addToCell(named_, 5, 2).addToCell(key_, 1, 4).addToCell(label_, 3, 4);
  addToCell(write, 5, 4).addToCell(remove, 5, 6);
  setColumnWidth(1, 60).setColumnWidth(3, 200, true).setColumnWidth(5, 160, true).setRowHeight(2, 120, true);
  key_->setLimit(3);
  trackFocus(key_);
  trackFocus(label_);
}

void KeyLabelsSettingEditor::showValue() {
  std::vector<IString> numbers, texts;
  // The keys of the file count for its records too: the file's first.
  std::unique_ptr<FileNode> file;
  if (AnyNode::currentFile()) file = std::make_unique<FileNode>(AnyNode::currentFile());
  // The file's keys are added separately only when the node is a record. When the node is the file
  // itself, the next line already brings them, and they would otherwise appear twice.
  if (dynamic_cast<RecordNode*>(node_)) addCommandKeys(file.get(), numbers, texts);
  addCommandKeys(dynamic_cast<AnyNodeWithKeywords*>(node_), numbers, texts);
  const int count = static_cast<int>(numbers.size());
  value_ = webSetting_ ? webSetting_->getValue() : IString();
  // The lists are about to be rebuilt without a selection, so the key chosen earlier is forgotten.
  // 0 stands for no key.
  chosenKey_ = 0;
  list_->removeAll();
  named_->removeAll();
  if (count) {
    // Every key with the texts the file stores; the second list holds the
    // keys the node's own setting names, with its texts.
    if (std::unique_ptr<WebSettingsNode> stored = file ? findWebSetting(file.get(), 9) : nullptr)
      applyCommandKeyPairs(stored->getValue(), numbers.data(), texts.data(), count, nullptr);
    // This list must be filled before the next call of applyCommandKeyPairs(), which puts the
    // node's own texts over the same array. It thus shows the file's stored texts, while the
    // second list shows the node's.
    for (int i = 0; i < count; ++i) list_->addAsLast(keyItem(numbers[i], texts[i]));
    std::vector<IString> marks(numbers.size());
    applyCommandKeyPairs(value_, numbers.data(), texts.data(), count, marks.data());
    for (int i = 0; i < count; ++i)
      if (marks[i].length()) named_->addAsLast(keyItem(numbers[i], texts[i]));
  }
  // This editor has no switch, and setSetting() disables the controls when there is no setting.
  // They are enabled here so that a first label can be entered.
  enableControls(1);
}

bool KeyLabelsSettingEditor::buttonPressed(unsigned long id) {
  if (id == kRemove) removeChosen();
  else if (id == kWrite) writeEntry();
  else return false;
  return true;
}

void KeyLabelsSettingEditor::controlSelected(IWindow* control) {
  // Both lists work alike, so the one that was clicked is used from here on. Other controls, and
  // events raised while the lists are being filled, are passed over.
  auto* chosenList = control == list_ || control == named_ ? static_cast<IListBox*>(control) : nullptr;
  if (!chosenList || quiet()) return;
  const unsigned long chosen = chosenList->selection();
  if (chosen == IBaseListControl::notFound) return;
  const IString item = chosenList->itemText(chosen);
  // Skips the leading F and reads up to the equals sign: "F12=Cancel" gives 12. removeChosen() and
  // writeEntry() use this number.
  chosenKey_ = std::strtol(item.str().c_str() + 1, nullptr, 10);
  // Only the text field follows the chosen item, and takes the focus.
  label_->setText(commandKeyItemText(item));
  label_->setFocus();
}

void KeyLabelsSettingEditor::storeValue(const IString& value) {
  value_ = value;
  // A value with no pairs left removes the setting instead of storing an empty text. value_ is set
  // before that, and showValue() then builds both lists from what the node holds.
  apply(value_.length() ? 1 : 0);
  showValue();
}

void KeyLabelsSettingEditor::removeChosen() {
  // Without a chosen key, chosenKey_ is 0 and nothing happens. The pair is taken out of the text
  // the setting holds now, and the empty text passed below is what makes withKeyText() only remove
  // it.
  if (chosenKey_ < 1 || chosenKey_ > 24) return;
  forgetGoneSetting();
  storeValue(withKeyText(webSetting_ ? webSetting_->getValue() : IString(), chosenKey_, IString()));
}

// The key typed in the key field, else the key last chosen in a list.
void KeyLabelsSettingEditor::writeEntry() {
  // strtol() gives 0 for an empty or non-numeric entry, which falls outside 1 to 24 and so leads
  // to the key chosen in a list. If that is missing too, nothing is written. An empty label
  // removes the key's pair.
  long key = std::strtol(key_->text().str().c_str(), nullptr, 10);
  if (key < 1 || key > 24) key = chosenKey_;
  if (key < 1 || key > 24) return;
  forgetGoneSetting();
  storeValue(withKeyText(webSetting_ ? webSetting_->getValue() : IString(), key, label_->text()));
}

// ---- key buttons editor ----------------------------------------------------------------

KeyButtonsSettingEditor::KeyButtonsSettingEditor(IWindow* parent, WebSettingsPanel* panel)
    : WebSettingEditor(kEditorIdBase + 11, parent, panel) {
  // Titles over the two lists and the hints under them.
  static constexpr unsigned kLabels[4] = {11137, 11138, 11139, 11140};
  static constexpr unsigned long kLabelCells[4][2] = {{1, 1}, {5, 1}, {1, 8}, {5, 8}};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* label = owned_.make<IStaticText>(kControlIdBase + i, this, this, IRectangle(), RString(kLabels[i]));
    addToCell(label, kLabelCells[i][0], kLabelCells[i][1]);
  }
  offered_ = owned_.make<IListBox>(kOfferedId, this, this);
  chosen_ = owned_.make<IListBox>(kChosenId, this, this);
  const IString labels[4] = {RString(11135), RString(11136), IString("  <  "), IString("  >  ")};
  for (std::size_t i = 0; i < 4; ++i) {
    // Button i has the id kUp + i, so the command ids must follow one another in the order up,
    // down, remove, add. enableButtons() relies on the same order in buttons_.
    buttons_[i] = owned_.make<IPushButton>(kUp + i, this, this, IRectangle(), labels[i]);
    addToCell(buttons_[i], 3, static_cast<unsigned long>(3 + i));
  }
  addToCell(offered_, 1, 2, 1, 6).addToCell(chosen_, 5, 2, 1, 6);
  setColumnWidth(1, 120, true).setColumnWidth(5, 120, true).setRowHeight(2, 10).setRowHeight(7, 10, true);
}

IString KeyButtonsSettingEditor::value() {
  IString joined;
  // The names are joined with single blanks in list order, for example "CA03 CF12", and
  // showValue() splits them again with word(). The order of the list is thus part of the stored
  // value.
  for (unsigned long i = 0; i < chosen_->count(); ++i) joined += (i ? IString(" ") : IString()) + chosen_->itemText(i);
  return joined;
}

void KeyButtonsSettingEditor::showValue() {
  // The keys offered: the command keys of the record and of its file, then the other keys.
  std::vector<IString> keys;
  // Adds the name if the node carries the keyword and the name is not yet there. A key that both
  // the record and its file define is therefore offered once. A null node adds nothing.
  const auto addPresent = [&](AnyNodeWithKeywords* node, tokens token, const char* name) {
    KeywordSequence found;
    if (node) node->keywordsOfType(token, found);
    if (found.numberOfElements() && std::find(keys.begin(), keys.end(), IString(name)) == keys.end()) keys.emplace_back(name);
  };
  std::unique_ptr<FileNode> file;
  if (AnyNode::currentFile()) file = std::make_unique<FileNode>(AnyNode::currentFile());
  auto* own = dynamic_cast<AnyNodeWithKeywords*>(node_);
  // The order of the list comes from these loops: CA01 to CA24, then CF01 to CF24, and after them
  // the named keys. Each token is computed from the first one of its group, so CA03 is TK_CA01 +
  // 2.
  for (const char prefix : {'A', 'F'})
    for (unsigned key = 1; key <= 24; ++key) {
      const tokens token = static_cast<tokens>((prefix == 'A' ? TK_CA01 : TK_CF01) + key - 1);
      char name[8];
      std::snprintf(name, sizeof name, "C%c%02u", prefix, key);
      addPresent(own, token, name);
      addPresent(file.get(), token, name);
    }
  static const std::pair<tokens, const char*> others[] = {
      {TK_PAGEUP, "PAGEUP"}, {TK_PAGEDOWN, "PAGEDOWN"}, {TK_ROLLUP, "ROLLUP"},   {TK_ROLLDOWN, "ROLLDOWN"},
      {TK_HOME, "HOME"},     {TK_CLEAR, "CLEAR"},       {TK_HELP, "HELP"},       {TK_PRINT, "PRINT"},
      {TK_SFLDROP, "SFLDROP"}, {TK_SFLFOLD, "SFLFOLD"}};
  // Like the command keys, only the keys the record or its file carries.
  for (const auto& [token, name] : others) {
    addPresent(own, token, name);
    addPresent(file.get(), token, name);
  }
  const IString named = webSetting_ ? webSetting_->getValue() : IString();
  offered_->removeAll();
  chosen_->removeAll();
  // The chosen list comes from the setting alone and keeps its order, even for a key that the
  // record and file no longer carry. The loop ends at the first empty word.
  for (unsigned n = 1; word(named, n).length(); ++n) chosen_->addAsLast(word(named, n));
  // A key already chosen is not offered as well, so each of the present keys stands in one of the
  // two lists.
  for (const IString& key : keys)
    if (chosen_->locateText(key) == IBaseListControl::notFound) offered_->addAsLast(key);
  enableButtons();
}

void KeyButtonsSettingEditor::enableButtons() {
  // Without a setting all four buttons are off. Otherwise up needs an item above the chosen one
  // and down an item below: the last of three items can go up but not down. The add button depends
  // on the offered list instead.
  const bool on = webSetting_ != nullptr;
  const unsigned long chosen = chosen_->selection();
  const bool inChosen = chosen != IBaseListControl::notFound;
  buttons_[0]->enable(on && inChosen && chosen > 0);
  buttons_[1]->enable(on && inChosen && chosen + 1 < chosen_->count());
  buttons_[2]->enable(on && inChosen);
  buttons_[3]->enable(on && offered_->selection() != IBaseListControl::notFound);
}

void KeyButtonsSettingEditor::controlSelected(IWindow* control) {
  if (control == offered_ || control == chosen_) enableButtons();
}

void KeyButtonsSettingEditor::moveDown(IBaseListControl* list, unsigned long at) {
  if (at + 1 >= list->count()) return;
  const IString text = list->itemText(at);
  // The two neighbouring texts are exchanged and the selection follows the item that moved, so
  // repeated presses carry the same key further. moveUp() does the same in the other direction.
  list->setItemText(at, list->itemText(at + 1)).setItemText(at + 1, text);
  list->select(at + 1);
}

void KeyButtonsSettingEditor::moveUp(IBaseListControl* list, unsigned long at) {
  if (at == 0 || at >= list->count()) return;
  const IString text = list->itemText(at);
  list->setItemText(at, list->itemText(at - 1)).setItemText(at - 1, text);
  list->select(at - 1);
}

void KeyButtonsSettingEditor::moveAcross(IBaseListControl* from, unsigned long at, IBaseListControl* to) {
  if (at >= from->count()) return;
  // The text is read before the item is removed, since the index then stands for the next item or
  // for none.
  const IString text = from->itemText(at);
  from->remove(at);
  // The one before the item taken stays chosen, so a run of moves goes on.
  if (from->count()) from->select(at ? at - 1 : 0);
  to->addAsLast(text);
}

void KeyButtonsSettingEditor::move(unsigned long command) {
  // Adding takes its item from the offered list, and the other commands work on the chosen list.
  // Without a selection in that list nothing is moved or stored.
  IListBox* list = command == kAdd ? offered_ : chosen_;
  const unsigned long at = list->selection();
  if (at == IBaseListControl::notFound) return;
  switch (command) {
    case kUp: moveUp(list, at); break;
    case kDown: moveDown(list, at); break;
    case kRemove: moveAcross(chosen_, at, offered_); break;
    case kAdd: moveAcross(offered_, at, chosen_); break;
    default: return;
  }
  // Stores the new order after the lists have changed, because value() reads the chosen list. Then
  // the buttons are brought into line with the new position.
  apply(1);
  enableButtons();
}

// ---- panels ----------------------------------------------------------------------------

std::vector<unsigned> WebSettingsPanel::typesOf(char kind) {
  // The setting types shown on each kind of panel, in the order their editors are built. The order
  // matters for kind 6, where the position in this list picks the switch text and the row. An
  // unknown kind gives no types, and the panel stays empty.
  switch (kind) {
    case 1: case 2: return {9};
    case 3: return {18};
    case 4: return {10};
    case 5: return {11};
    case 6: return {1, 3, 5};
    case 7: return {2, 15};
    case 8: return {4};
    case 9: return {16};
    case 10: return {17};
    case 11: return {13};
    case 12: return {12};
    case 13: return {6, 7, 8};
    case 14: return {14};
    case 15: return {19};
    default: return {};
  }
}

WebSettingsPanel::WebSettingsPanel(IWindow* parent, AnyNodeWithDescription* node, char kind)
    : WebSettingsPage(1240 + static_cast<unsigned long>(kind), parent, parent), node_(node), kind_(kind) {
  setBackgroundColor(IColor::systemColor(IColor::dialogBackground));
  const std::vector<unsigned> types = typesOf(kind);
  if (types.empty()) return;
  layout_ = this;
  if (kind == 13) return;  // WebSettingsNotebook builds its pages
  // The switch texts of each page kind, one for each of its panels in
  // order; the field page's first (the style class) names an unnamed
  // constant's class as the constant's.
  auto switchText = [this](std::size_t index) -> unsigned {
    // The index is the editor's place on the page, not its type. For kind 7 it has already been
    // turned round, so index 0 belongs to type 15 there.
    switch (kind_) {
      case 5: return 11169;
      case 6: {
        auto* field = dynamic_cast<FieldNode*>(node_);
        const unsigned styleClass = field && field->isUnnamedConstantField() ? 11197 : 11123;
        return index == 0 ? styleClass : index == 1 ? 11121 : 11164;
      }
      case 7: return index == 0 ? 11149 : 11122;
      case 9: return 11148;
      case 10: return 11147;
      case 11: return 11151;
      case 12: return 11150;
      case 14: return 11170;
      default: return 0;
    }
  };
  // The field page's two-entry panel (the lengths) does not apply to the
  // constants of kinds 2 to 6: built and switched, but not placed.
  auto* shownField = dynamic_cast<FieldNode*>(node_);
  const bool constantKind = shownField && shownField->fieldType() >= 2 && shownField->fieldType() <= 6;
  const bool commandKeys = kind_ == 1 || kind_ == 2;
  const bool beside = kind_ == 6 || kind_ == 7;
  unsigned long row = 1;
  for (std::size_t at = 0; at < types.size(); ++at) {
    const unsigned type = types[at];
    // The two-panel page shows the size (type 15) first, then the position.
    const std::size_t index = kind_ == 7 ? (type == 15 ? 0 : 1) : at;
    WebSettingEditor* editor = nullptr;
    if (type == 4 || type == 10 || type == 16 || type == 19) editor = owned_.make<PresenceSettingEditor>(type, layout_, this);
    else if (type == 6 || type == 7 || type == 8 || type == 17 || type == 18) editor = owned_.make<TextSettingEditor>(type, layout_, this);
    else if (type == 13) editor = owned_.make<ImageSettingEditor>(layout_, this);
    else if (type == 14) editor = owned_.make<ChoicesSettingEditor>(layout_, this);
    else if (type == 12) editor = owned_.make<LinkSettingEditor>(layout_, this);
    else if (type == 9) editor = owned_.make<KeyLabelsSettingEditor>(layout_, this);
    else if (type == 11) editor = owned_.make<KeyButtonsSettingEditor>(layout_, this);
    else editor = owned_.make<EntrySettingEditor>(type, layout_, this);
    // Tells whether the editor gets a check box. The types named here go without: they bring their
    // own radio buttons or take their setting from what is typed or written.
    const bool switched = type != 4 && type != 6 && type != 7 && type != 8 && type != 9 && type != 10 &&
                          type != 18 && type != 19;
    if (commandKeys) {
      // The command-key pages build a switch but neither place it nor give
      // it to the panel: the panel alone, with no caption.
      owned_.make<ICheckBox>(kSwitchIdBase + type, layout_, layout_, IRectangle(), IString())->hide();
      layout_->addToCell(editor, 2, 2);
      layout_->setColumnWidth(1, 14).setRowHeight(1, 14);
      editors_.push_back(editor);
      continue;
    }
    if (switched) {
      auto* box = owned_.make<ICheckBox>(kSwitchIdBase + type, layout_, layout_, IRectangle(), RString(switchText(index)));
      editor->setSwitch(box);
      // The editor is registered before the test for constants below, so a hidden one is still
      // loaded by load() and still released from its switch in the destructor.
      editors_.push_back(editor);
      if (kind_ == 6 && type == 5 && constantKind) {
        box->hide();
        editor->hide();
        continue;
      }
      // Indexes 0, 1 and 2 give rows 2, 4 and 6. The odd rows between them are the gaps whose
      // heights are set at the end.
      const unsigned long line = 2 * (index + 1);
      if (beside) {
        // Each switch in the row of its panel.
        layout_->addToCell(box, 2, line);
        layout_->addToCell(editor, 4, line);
      } else if (kind_ == 9) {
        layout_->addToCell(box, 2, 2);
        layout_->addToCell(editor, 3, 2);
      } else {
        layout_->addToCell(box, 2, 2);
        layout_->addToCell(editor, 2, 4);
      }
      continue;
    }
    {
      // The caption is the text of the setting's category.
      unsigned captionId = 0;
      switch (type) {
        case 4: captionId = 11154; break;
        case 9: captionId = 11160; break;
        case 10: captionId = 11162; break;
        case 18: captionId = 11208; break;
        case 19: captionId = 11211; break;
        default: break;
      }
      IString text = captionId ? RString(captionId) : IString();
      // When the type has no caption id, or the string lookup gives an empty text, the caption
      // names the type by its number, such as "Setting 4".
      if (!text.length()) text = IString(("Setting " + std::to_string(type)).c_str());
      auto* caption = owned_.make<IStaticText>(kSwitchIdBase + type, layout_, layout_, IRectangle(), text);
      layout_->addToCell(caption, 2, row++);
    }
    // The editor goes directly below its caption, and one more row is left free behind it. With
    // one editor the caption is in row 1, the editor in row 2, and row ends at 4, which the
    // default layout below lets grow.
    layout_->addToCell(editor, 2, row++);
    row++;
    editors_.push_back(editor);
  }
  switch (kind_) {
    case 1: case 2: break;
    case 6: case 7:
      layout_->setColumnWidth(1, 14).setColumnWidth(3, 7).setColumnWidth(5, 7);
      layout_->setRowHeight(1, 14).setRowHeight(3, 7).setRowHeight(5, 7);
      if (kind_ == 6) layout_->setRowHeight(7, 7);
      break;
    case 5: layout_->setColumnWidth(1, 7).setRowHeight(1, 7).setRowHeight(3, 14).setRowHeight(10, 7); break;
    case 9: layout_->setColumnWidth(2, 1, true).setColumnWidth(3, 0).setRowHeight(3, 1, true); break;
    case 10: layout_->setColumnWidth(2, 1, true).setColumnWidth(3, 14).setRowHeight(4, 1, true); break;
    case 11: case 12: layout_->setColumnWidth(1, 7).setColumnWidth(2, 1, true).setRowHeight(1, 7).setRowHeight(3, 7).setRowHeight(4, 1, true); break;
    case 14: layout_->setColumnWidth(1, 14).setColumnWidth(2, 1, true).setRowHeight(1, 14).setRowHeight(3, 7).setRowHeight(4, 1, true); break;
    default: layout_->setColumnWidth(2, 300, true).setColumnWidth(1, 10).setRowHeight(row, 10, true); break;
  }
}

WebSettingsPanel::~WebSettingsPanel() {
  // Each editor lets go of its switch before the switches go.
  for (WebSettingEditor* e : editors_) e->setSwitch(nullptr);
}

// Null when the panel has no editor of that type, so callers have to test the result.
WebSettingEditor* WebSettingsPanel::editorOf(unsigned type) const {
  for (WebSettingEditor* e : editors_)
    if (e->settingType() == type) return e;
  return nullptr;
}

void WebSettingsPanel::load() {
  for (WebSettingEditor* e : editors_) loadEditor(e);
  refresh();
}

std::unique_ptr<WebSettingsPanel> WebSettingsPanel::make(IWindow* parent, AnyNodeWithDescription* node, char kind) {
  // Kind 13 needs the notebook class, because the plain panel's constructor returns for that kind
  // before it builds an editor.
  if (kind == 13) return std::make_unique<WebSettingsNotebook>(parent, node);
  return std::make_unique<WebSettingsPanel>(parent, node, kind);
}

void WebSettingsPanel::loadEditor(WebSettingEditor* e) {
  auto* field = dynamic_cast<FieldNode*>(node_);
  {
    const unsigned type = e->settingType();
    // The minimum length does not apply to constants of the kinds 2 to 6.
    const bool skip = type == 5 && field && field->fieldType() >= 2 && field->fieldType() <= 6;
    // The second display size's setting exists only where the file has two sizes.
    bool bothSizes = true;
    if (type == 10 && node_) {
      ND_File* file = node_->currentFile();
      bothSizes = file && file->dspSizes[0].defined && file->dspSizes[1].defined;
    }
    // An editor whose setting does not apply is given null, but still gets the node: showValue()
    // needs it to work out what to show and which controls to bar.
    e->setSetting(skip || !bothSizes ? nullptr : findWebSetting(node_, type), node_);
  }
}

void WebSettingsPanel::commitEdits() {
  auto* field = dynamic_cast<FieldNode*>(node_);
  // Writes typed text that has not been stored yet because its control still has the focus. Only
  // editors whose switch is on are written, so this does not create a setting the user has not
  // asked for.
  for (WebSettingEditor* e : editors_) {
    const unsigned type = e->settingType();
    bool pending = false;
    switch (kind_) {
      // Type 5 is passed over for constants of field types 2 to 6, the same condition under which
      // loadEditor() gives that editor no setting.
      case 6: pending = type != 5 || !(field && field->fieldType() >= 2 && field->fieldType() <= 6); break;
      case 7: case 10: case 11: case 12: case 14: pending = true; break;
      default: break;
    }
    if (pending && e->switchControl() && switchOn(e->switchControl())) e->store();
  }
}

// ---- the notebook panel ----------------------------------------------------------------

WebSettingsNotebookPage::WebSettingsNotebookPage(unsigned type, INotebook* notebook, WebSettingsPanel* panel,
                                                 AnyNodeWithDescription* node)
    : IMultiCellCanvas(1250 + type, notebook, notebook),
      editor_(std::make_unique<TextSettingEditor>(type, this, panel)),
      node_(node),
      type_(type) {
  addToCell(editor_.get(), 2, 2).setColumnWidth(2, 0, true).setRowHeight(2, 0, true);
}

WebSettingsNotebookPage::~WebSettingsNotebookPage() = default;

// Looks the setting up anew each time, so a page shows what is on the node now and not what it
// held when it was last in front.
void WebSettingsNotebookPage::load() { editor_->setSetting(findWebSetting(node_, type_), node_); }

WebSettingsNotebook::WebSettingsNotebook(IWindow* parent, AnyNodeWithDescription* node)
    : WebSettingsPanel(parent, node, 13), notebook_(std::make_unique<INotebook>(kNotebookId, this, this)) {
  addToCell(notebook_.get(), 1, 1).setColumnWidth(1, 0, true).setRowHeight(1, 0, true);
  const std::vector<unsigned> types = typesOf(13);
  for (std::size_t at = 0; at < pages_.size(); ++at) {
    // Each page owns its editor, and addEditor() then makes that editor known to the panel without
    // handing over ownership. types has to hold at least as many entries as there are pages.
    pages_[at] = std::make_unique<WebSettingsNotebookPage>(types[at], notebook_.get(), this, node);
    // The tab's text id is computed from the type: 6, 7 and 8 give 11171, 11172 and 11173.
    notebook_->addLastPage({RString(11165 + types[at]), IString()}, pages_[at].get());
    addEditor(pages_[at]->editor());
  }
  struct PageTurn : ISelectHandler {
    explicit PageTurn(WebSettingsNotebook& n) : panel(n) {}
    bool selected(IControlEvent& event) override {
      // Selections made inside a page may pass through here as well; only those of the notebook
      // itself mean that a page was turned.
      if (event.controlWindow() != panel.notebook()) return false;
      CommonView::setPointerToWait(1);
      // The page is loaded again each time it comes to the front. Its preview also shows the texts
      // of the other pages, which may have changed in the meantime.
      panel.loadShownPage();
      CommonView::resetPointer();
      return false;
    }
    WebSettingsNotebook& panel;
  };
  pageTurn_ = std::make_unique<PageTurn>(*this);
  // The handler is attached after the pages have been added, so selections made while the notebook
  // is being built do not load a page.
  pageTurn_->handleEventsFor(notebook_.get());
}

WebSettingsNotebook::~WebSettingsNotebook() {
  pageTurn_->stopHandlingEventsFor(notebook_.get());
  // The pages and their editors are destroyed with this class's members, before the base
  // destructor runs and goes through its list of editors. The list has to be given up here, or
  // that loop would call editors that no longer exist.
  forgetEditors();
}

void WebSettingsNotebook::loadShownPage() {
  // page() may give null, for instance when the top page is not one of this notebook's; nothing is
  // loaded then.
  if (WebSettingsNotebookPage* shown = page(notebook_->topPage())) shown->load();
}

void WebSettingsNotebook::load() {
  // Only the page in front is loaded, where the plain panel loads all its editors. The others
  // follow when they are turned to.
  loadShownPage();
  refresh();
}

// The page's edit commands go to the editor whose text control has the focus, which gotFocus()
// sets and releaseFocus() clears. With none active the commands do nothing and the two queries
// below answer 0.
void WebSettingsPage::cut() { if (activeEditor_) activeEditor_->cut(); }
void WebSettingsPage::copy() { if (activeEditor_) activeEditor_->copy(); }
void WebSettingsPage::paste() { if (activeEditor_) activeEditor_->paste(); }
void WebSettingsPage::clearSelection() { if (activeEditor_) activeEditor_->clearSelection(); }
void WebSettingsPage::selectAll(int select) { if (activeEditor_) activeEditor_->selectAll(select); }
int WebSettingsPage::isEditable() { return activeEditor_ ? activeEditor_->isEditable() : 0; }
int WebSettingsPage::hasSelection() { return activeEditor_ ? activeEditor_->hasSelection() : 0; }

#include "gui/kapenb/notebook.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <set>
#include <sstream>
#include <utility>

#include "gui/kapenb/common/colourpage.h"
#include "gui/kapenb/common/datatypepage.h"
#include "gui/kapenb/common/ddepage.h"
#include "gui/kapenb/common/fontpage.h"
#include "gui/kapenb/common/formatpage.h"
#include "gui/kapenb/common/notespage.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/common/separatorpage.h"
#include "gui/kapenb/common/stylespage.h"
#include "gui/kapenb/common/textcomponents.h"
#include "gui/kapenb/common/validationpage.h"
#include "gui/kapenb/common/valuespage.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/typepages/parttypepages.h"
#include "gui/kapenb/typepages/vendornotebook.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/windowimpl.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/pcontainerwindow.h"
#include "gui/partmodel/partrename.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/inotebooktabs.h"

// A broken invariant of the notebook: the class library's assertion
// exception naming the condition that failed.
#define NOTEBOOK_ASSERT(holds, condition)                       \
  do {                                                          \
    if (!(holds)) ITHROW(IAssertionFailure(condition));         \
  } while (0)

namespace kapenb {

namespace {

CommonNotebook::MessageSink& messageSink() {
  static CommonNotebook::MessageSink sink;
  return sink;
}

std::string entryText(const PageDialog& page, unsigned long id) {
  IWindow* w = page.control(id);
  return w ? std::string(w->text()) : std::string();
}

void setEntryText(const PageDialog& page, unsigned long id, const std::string& text) {
  if (IWindow* w = page.control(id)) w->setText(IString(text.c_str()));
}

// The general page: the part's name (checked by the part-name rule on
// apply) and, for a part that has one, its window text.
class GeneralPageDialog : public PageDialog {
public:
  static constexpr unsigned long kNameField = nbid::general::kNameField;

  GeneralPageDialog(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {
    const char* name = part()->_get_s_Name(env());
    startName_ = name ? name : "";
    showName(startName_);
    if (IWindow* field = control(kNameField)) {
      // A part name has at most 10 characters.
      if (auto* entry = dynamic_cast<IEntryField*>(field)) entry->setLimit(10);
      nameEdits_.handleEventsFor(field);
      selectOnFocus_.handleEventsFor(field);
    }
    makeTextFields();
  }
  ~GeneralPageDialog() override {
    if (IWindow* field = control(kNameField)) {
      nameEdits_.stopHandlingEventsFor(field);
      selectOnFocus_.stopHandlingEventsFor(field);
    }
  }

  bool apply() override {
    if (nameTyped_ && !renameTo(upperCase(entryText(*this, kNameField)), true)) return false;
    return applyTextFields();
  }

  // The starting name goes back into the field and into the part as it
  // was (the part had it, so it is not checked again), asked about when it
  // touches event links.
  void undo() override {
    const bool renamed = currentName() != startName_;
    showName(startName_);
    if (renamed) renameTo(startName_, false);
    for (auto* c : {styles_.get(), text_.get(), tooltip_.get()})
      if (c) c->undo();
  }

  // The name field takes the focus with its whole text selected.
  void setInitialFocus() override {
    selectTextAndFocus(control(kNameField));
  }

  // A notice of the part's name (or of any attribute) shows the name
  // again; a notice of another attribute (its children) leaves it alone, so
  // that a name being typed stays. The text field hears of its own.
  void attributeChanged(const std::string& name) override {
    if (!textDiffers(name.c_str(), "name")) showName(currentName());
    if (text_) text_->attributeChanged(name);
  }

private:
  // The part's text (or formatted text) and tooltip fields, by type; the
  // rows a type does not use are taken out.
  static constexpr unsigned long kTextLabel = nbid::general::kTextLabel, kTextField = nbid::general::kTextField,
                                 kTooltipLabel = nbid::general::kTooltipLabel,
                                 kTooltipField = nbid::general::kTooltipField, kFormattedTextLabel = nbtext::kValue,
                                 kFirstLineLabel = nbtext::kLine1;
  static constexpr unsigned long kIdText = nbid::general::kIDValue, kStylesLabel = nbid::general::kRunTimeLabel,
                                 kVisibleBox = nbid::general::kVisible, kEnabledBox = nbid::general::kEnabled;

  // The part's ID, and the two designer bits of the run time (visible 0x2,
  // enabled 0x1) for the types that show them; a menu item is always visible.
  void makeIdAndStyleBoxes(unsigned long type) {
    if (IWindow* id = control(kIdText)) id->setText(IString(std::to_string(part()->_get_ul_ID(env())).c_str()));
    static const std::set<unsigned long> both = {2, 3, 4, 6, 9, 10, 12, 13, 14, 16, 18, 20, 22, 23, 25, 26,
                                                 28, 29, 38, 39, 45, 46, 4000, 4001};
    static const std::set<unsigned long> visibleOnly = {0, 5, 21, 32, 37, 40, 41, 42, 43, 47};
    if (both.count(type) || visibleOnly.count(type)) {
      if (visibleOnly.count(type))
        takeOut({kEnabledBox});
      IWindow* enabled = visibleOnly.count(type) ? nullptr : control(kEnabledBox);
      styles_ = makeDesignerStyleBoxes(notebook_, control(kVisibleBox), enabled, type == 16);
      return;
    }
    takeOut({kStylesLabel, kVisibleBox, kEnabledBox});
  }

  void makeTextFields() {
    const auto type = static_cast<unsigned long>(part()->queryControlType(env()));
    makeIdAndStyleBoxes(type);
    auto* formatted = dynamic_cast<PFormatTextWindow*>(part());
    if (type == kSubfileEntryFieldType) {
      text_ = makeExternalTextLinesComponent(notebook_, *this, kTextField);
      if (IWindow* label = control(kTextLabel)) label->setText(notebook_.text(kFirstLineLabel));
    } else if ((type == kEntryFieldType || type == kStaticTextType) && formatted) {
      if (IWindow* label = control(kTextLabel)) label->setText(notebook_.text(kFormattedTextLabel));
      text_ = makeFormattedTextComponent(notebook_, control(kTextField), formatted, type == kStaticTextType);
    } else if (textFieldTypes().count(type) && dynamic_cast<PTextWindow*>(part())) {
      text_ = makeTextComponent(notebook_, control(kTextField), false);
    } else {
      takeOut({kTextLabel, kTextField});
    }
    // The second and third lines only for a subfile entry field.
    if (type != kSubfileEntryFieldType)
      takeOut({nbid::general::kLine2Label, nbid::general::kLine2Field, nbid::general::kLine3Label,
               nbid::general::kLine3Field});
    relabel(type);
    if (part()->isTooltipType(env())) {
      tooltip_ = makeTextComponent(notebook_, control(kTooltipField), true);
    } else {
      takeOut({kTooltipLabel, kTooltipField});
    }
    closeUpRows();
  }

  // The labels that say what a type's name or text row holds in place of
  // the template's "Name:" and "Text:": a title, a notebook page's tab text,
  // a calendar's title format, a subfile entry field's field name.
  void relabel(unsigned long type) {
    struct Relabel {
      unsigned long type, label, text;
    };
    static constexpr Relabel relabels[] = {
        {4, kTextLabel, nbtext::kTitle},        {38, kTextLabel, nbtext::kTitle},
        {7, kTextLabel, nbtext::kTitle},        {8, kTextLabel, nbtext::kTitle},
        {34, kTextLabel, nbtext::kTabText},     {36, kTextLabel, nbtext::kTabText},
        {39, kTextLabel, nbtext::kTitleFormat}, {kSubfileEntryFieldType, nbid::general::kNameLabel, nbtext::kFieldName},
    };
    for (const Relabel& r : relabels)
      if (r.type == type)
        if (IWindow* label = control(r.label)) label->setText(notebook_.text(r.text));
  }

  // A control the part's type does not use: hidden, disabled, and its row
  // closed up.
  void takeOut(std::initializer_list<unsigned long> ids) {
    for (unsigned long id : ids) {
      if (IWindow* w = control(id)) w->hide().disable();
      takenOut_.insert(id);
    }
  }
  // The rows of the template from the top, each by the controls it holds:
  // the rows still in use move up into the places of the rows taken out.
  void closeUpRows() {
    static const std::vector<std::vector<unsigned long>> rows = {
        {nbid::general::kNameLabel, nbid::general::kNameField, nbid::general::kIDLabel, nbid::general::kIDValue},
        {kTextLabel, kTextField},
        {nbid::general::kLine2Label, nbid::general::kLine2Field},
        {nbid::general::kLine3Label, nbid::general::kLine3Field},
        {kTooltipLabel, kTooltipField},
        {kStylesLabel},
        {kVisibleBox},
        {kEnabledBox}};
    std::vector<long> places;
    for (const auto& row : rows)
      if (IWindow* first = control(row.front())) places.push_back(first->position().y());
    if (places.size() != rows.size()) return;  // not our template
    std::size_t next = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      bool used = false;
      for (unsigned long id : rows[r]) used = used || !takenOut_.count(id);
      if (!used) continue;
      const long dy = places[next++] - places[r];
      if (dy == 0) continue;
      for (unsigned long id : rows[r])
        if (IWindow* w = control(id)) w->moveTo(IPoint(w->position().x(), w->position().y() + dy));
    }
  }
  std::set<unsigned long> takenOut_;
  static const std::set<unsigned long>& textFieldTypes() {
    static const std::set<unsigned long> types = {2, 4, 7, 8, 10, 16, 22, 23, 34, 36, 38, 39};
    return types;
  }
  bool applyTextFields() {
    if (text_ && !text_->apply()) return false;
    return !tooltip_ || tooltip_->apply();
  }
  std::unique_ptr<PageComponent> text_, styles_, tooltip_;

  // The name shown by the page, not typed by the user.
  void showName(const std::string& name) {
    {
      const Quiet quiet(showingName_);
      setEntryText(*this, kNameField, name);
    }
    nameTyped_ = false;
  }
  bool nameTyped_ = false, showingName_ = false;
  SelectOnFocus selectOnFocus_;
  EditForwarder nameEdits_{[this](unsigned long) {
    if (!showingName_) nameTyped_ = true;
  }};

  // The name becomes the part's (checked first when `check`); false when
  // it is refused (the page keeps the user). A part whose events are
  // linked, or a window with such parts, is renamed only when the user
  // agrees: the program source and the links then follow the new name. A
  // part-model failure of the check or the write is shown; the page then
  // lets the user go on.
  bool renameTo(const std::string& name, bool check) {
    try {
      const std::string oldName = currentName();
      CommonNotebook::checkPartModel(env());
      if (name == oldName) {
        nameTyped_ = false;
        return true;
      }
      if (const unsigned long message = check ? partNameMessage(part(), name) : 0) {
        // The notebook owns the box, so that closing it gives the field back.
        notebook_.showOwnedPageMessage(message, notebook_.frame().impl().widget);
        setInitialFocus();
        return false;
      }
      if (!agreesToMoveLinks()) {
        attributeChanged("name");
        setInitialFocus();
        return false;
      }
      part()->_set_s_Name(env(), name.c_str());
      CommonNotebook::checkPartModel(env());
      part()->makeObjectDirty(env());
      CommonNotebook::checkPartModel(env());
      nameTyped_ = false;
      NylGlobal::partRenamed(part(), oldName);
    } catch (const MgrException& e) {
      notebook_.showOwnedMgrException(e, notebook_.frame().impl().widget);
    }
    return true;
  }
  static std::string upperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  // Asked only when the new name touches event links: anything but No
  // (7) goes on.
  bool agreesToMoveLinks() {
    ODFManager* documents = getODFMgrObject(0);
    GUIDOManager* parts = documents ? documents->getGUIDOMgrObject() : nullptr;
    if (!parts || partsWithEventLinks(*parts, part()).empty()) return true;
    IWindow* page = window();
    NylMessageBox box("", page ? page->impl().widget : nullptr);
    return box.showWithString(notebook_.text(nbtext::kRenameLinkedParts).str(), NylMessageBox::kQuestionNoIsSeven, 4) !=
           NylMessageBox::kNoOfNoIsSeven;
  }

  std::string currentName() const {
    const char* name = part()->_get_s_Name(env());
    return name ? name : "";
  }
  std::string startName_;
};

// The size and position page: left, bottom, width and height, each a whole
// number of at most four characters. The part and its live control follow
// each field while the user types; a text that is no whole number (or a
// negative size) is not written and is refused, with a message, on apply.
// A move or resize made elsewhere ("size") shows in all four fields.
class SizePageDialog : public PageDialog {
public:
  static constexpr unsigned long kLeft = nbid::size::kLeftField, kBottom = nbid::size::kBottomField,
                                 kWidth = nbid::size::kWidthField, kHeight = nbid::size::kHeightField;

  SizePageDialog(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {
    start_ = current();
    for (unsigned long id : fieldIds())
      if (auto* field = dynamic_cast<IEntryField*>(control(id))) {
        field->setLimit(4);
        selectOnFocus_.handleEventsFor(field);
        edits_.handleEventsFor(field);
      }
    show(start_);
    focusInitialControl();
  }
  void pageSelected() override { focusInitialControlOnFirstShow(); }
  ~SizePageDialog() override {
    for (unsigned long id : fieldIds())
      if (IWindow* field = control(id)) {
        edits_.stopHandlingEventsFor(field);
        selectOnFocus_.stopHandlingEventsFor(field);
      }
  }

  // Each field was written as it was typed; what is left is to refuse a
  // field the part could not take, keeping the user on it.
  bool apply() override {
    const std::array<unsigned long, 4> ids = fieldIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (entryText(*this, ids[i]) == shown_[i]) continue;
      long value = 0;
      if (!typedValue(i, value)) {
        notebook_.showPageMessage(kMessageBadNumber);
        if (IWindow* field = control(ids[i])) field->setFocus();
        return false;
      }
    }
    return true;
  }

  // Back to the values the page was built with; the part is marked changed
  // (and a combination box rebuilt) whether or not anything differed.
  void undo() override {
    bool differs = false;
    for (std::size_t i = 0; i < start_.size(); ++i)
      differs = differs || entryText(*this, fieldIds()[i]) != std::to_string(start_[i]);
    PWindow* p = part();
    if (differs) {
      show(start_);
      notebook_.guardedStep([&] { place(start_); });
    }
    p->makeObjectDirty(env());
    rebuildComboBox();
  }

  // The values the undo goes back to stay those the page was built with.
  void attributeChanged(const std::string& name) override {
    if (writing_ || textDiffers(name.c_str(), "size")) return;
    show(current());
  }

private:
  using Values = std::array<long, 4>;
  static std::array<unsigned long, 4> fieldIds() { return {kLeft, kBottom, kWidth, kHeight}; }

  Values current() const {
    PWindow* p = part();
    return {p->_get_l_Left(env()), p->_get_l_Bottom(env()), p->_get_l_Width(env()), p->_get_l_Height(env())};
  }

  // The whole number in field i; a size is never negative.
  bool typedValue(std::size_t i, long& value) const {
    long parsed = 0;
    if (!parseWholeNumber(entryText(*this, fieldIds()[i]), parsed) || (i >= 2 && parsed < 0)) return false;
    value = parsed;
    return true;
  }

  // The fields are given the values without writing them back.
  void show(const Values& v) {
    const Quiet quiet(showing_);
    for (std::size_t i = 0; i < v.size(); ++i) {
      const unsigned long id = fieldIds()[i];
      // A value longer than the field's limit shows cut.
      setEntryText(*this, id, std::to_string(v[i]));
      shown_[i] = entryText(*this, id);
    }
  }

  // A field's text changed: a whole number goes to the part at once. The
  // other fields keep the part's values (also one longer than a field
  // holds); a new size is never below the type's smallest, in either
  // dimension. The field keeps what the user typed.
  void edited(unsigned long id) {
    if (showing_) return;
    const std::array<unsigned long, 4> ids = fieldIds();
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end()) return;
    const auto i = static_cast<std::size_t>(at - ids.begin());
    Values v = current();
    if (!typedValue(i, v[i])) return;
    if (i >= 2) {
      const auto smallest = minimumSize(static_cast<unsigned long>(part()->queryControlType(env())));
      for (std::size_t k = 2; k < v.size(); ++k) v[k] = std::max(v[k], smallest[k - 2]);
    }
    if (current() == v) return;
    {
      const Quiet quiet(writing_);
      place(v);
      part()->makeObjectDirty(env());
      rebuildComboBox();
    }
    // A rebuilt live control may have taken the focus.
    if (IWindow* field = control(id); field && !field->hasFocus()) field->setFocus();
  }

  // The smallest width and height a typed size gets, by the part's type: a
  // combination box at least 40 by 10, a scroll bar 10 across.
  static std::array<long, 2> minimumSize(unsigned long type) {
    return {type == 3 ? 40 : type == 45 ? 10 : 0, type == 3 || type == 46 ? 10 : 0};
  }

  // The values into the part and its live control.
  void place(const Values& v) const {
    PWindow* p = part();
    p->_set_l_Left(env(), v[0]);
    p->_set_l_Bottom(env(), v[1]);
    p->_set_l_Width(env(), v[2]);
    p->_set_l_Height(env(), v[3]);
    if (p->get_pIWindow(env())) {
      p->setPosition(env(), v[0], v[1]);
      p->setSize(env(), v[2], v[3]);
    }
  }
  // A combination box's live control is built again at its new size.
  void rebuildComboBox() const {
    PWindow* p = part();
    if (static_cast<unsigned long>(p->queryControlType(env())) == 3 && p->get_pIWindow(env()))
      p->destroyThenRecreateIWindow(env(), false);
  }

  Values start_{};
  std::array<std::string, 4> shown_;  // what the fields were last given
  bool showing_ = false, writing_ = false;
  SelectOnFocus selectOnFocus_;
  EditForwarder edits_{[this](unsigned long id) { edited(id); }};
};

// The name pair page: two part names stored as "first|second", and the
// designer style bit 0x40, written at once when its check box is clicked.
class NamePairPageDialog : public PageDialog {
public:
  static constexpr unsigned long kFirst = nbid::namePair::kFirstNameField, kSecond = nbid::namePair::kSecondNameField,
                                 kFlag = nbid::namePair::kUseNamePair;
  static constexpr unsigned long kFlagBit = 0x40;

  NamePairPageDialog(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {
    // A failure of the part model is shown and the page opens all the same.
    std::string pair;
    notebook_.guardedStep([&] {
      const char* text = part()->_get_s_OPName(env());
      pair = text ? text : "";
      CommonNotebook::checkPartModel(env());
    });
    splitNamePair(pair, startFirst_, startSecond_);
    notebook_.guardedStep([&] {
      startFlag_ = (part()->_get_ul_TolqaStyles(env()) & kFlagBit) != 0;
      CommonNotebook::checkPartModel(env());
    });
    for (unsigned long id : {kFirst, kSecond})
      if (auto* field = dynamic_cast<IEntryField*>(control(id))) {
        field->setLimit(10);
        selectOnFocus_.handleEventsFor(field);
      }
    setEntryText(*this, kFirst, startFirst_);
    setEntryText(*this, kSecond, startSecond_);
    if (auto* box = flagBox()) {
      box->select(startFlag_);
      clicks_.handleEventsFor(box);
      box->setFocus();
    }
  }

  ~NamePairPageDialog() override {
    if (auto* box = flagBox()) clicks_.stopHandlingEventsFor(box);
    for (unsigned long id : {kFirst, kSecond})
      if (IWindow* field = control(id)) selectOnFocus_.stopHandlingEventsFor(field);
  }

  bool apply() override {
    const std::string first = entryText(*this, kFirst);
    const std::string second = entryText(*this, kSecond);
    if (first.empty() != second.empty()) {
      const unsigned long refused = first.empty() ? kFirst : kSecond;
      notebook_.showPageMessage(first.empty() ? nbtext::kTypeFirstNameWell : nbtext::kTypeSecondNameWell);
      selectTextAndFocus(control(refused));
      return false;
    }
    std::string value;
    if (!first.empty()) {
      const std::string a = stripBlanks(first), b = stripBlanks(second);
      bool badFirst = false, badSecond = false;
      if (!notebook_.guardedStep([&] {
            badFirst = partNameMessage(nullptr, a) != 0;
            badSecond = partNameMessage(nullptr, b) != 0;
          }))
        return false;
      if (badFirst || badSecond) {
        notebook_.showPageMessage(badFirst && badSecond ? nbtext::kNeitherNameValidPart
                                  : badSecond           ? nbtext::kSecondNameNotValid
                                                        : nbtext::kFirstNameNotValid);
        selectTextAndFocus(control(badSecond ? kSecond : kFirst));
        return false;
      }
      value = a + "|" + b;
    }
    // A failure of the write is shown; the page is done with all the same.
    std::string now;
    const bool read = notebook_.guardedStep([&] {
      const char* text = part()->_get_s_OPName(env());
      now = text ? text : "";
      CommonNotebook::checkPartModel(env());
    });
    if (read && value != now) notebook_.writeAttribute(part(), [&] { part()->_set_s_OPName(env(), value.c_str()); });
    return true;
  }

  void undo() override {
    if (entryText(*this, kFirst) != startFirst_ || entryText(*this, kSecond) != startSecond_) {
      setEntryText(*this, kFirst, startFirst_);
      setEntryText(*this, kSecond, startSecond_);
      // An attribute that held no names gets none back, not a lone "|".
      const std::string pair = startFirst_.empty() && startSecond_.empty() ? std::string()
                                                                            : startFirst_ + "|" + startSecond_;
      notebook_.guardedStep([&] {
        part()->_set_s_OPName(env(), pair.c_str());
        CommonNotebook::checkPartModel(env());
      });
    }
    if (auto* box = flagBox(); box && box->isSelected() != startFlag_) {
      storeFlag(startFlag_);
      box->select(startFlag_);
    }
  }

private:
  // A click on the check box writes the bit at once.
  class Clicks : public ISelectHandler {
  public:
    explicit Clicks(NamePairPageDialog& page) : page_(page) {}

  protected:
    bool selected(IControlEvent&) override {
      if (ICheckBox* box = page_.flagBox()) page_.storeFlag(box->isSelected());
      return true;
    }

  private:
    NamePairPageDialog& page_;
  };

  ICheckBox* flagBox() const { return dynamic_cast<ICheckBox*>(control(kFlag)); }
  void storeFlag(bool on) const {
    notebook_.writeAttribute(part(), [&] {
      unsigned long bits = part()->_get_ul_TolqaStyles(env());
      CommonNotebook::checkPartModel(env());
      bits = on ? (bits | kFlagBit) : (bits & ~kFlagBit);
      part()->_set_ul_TolqaStyles(env(), bits);
    });
  }
  static std::string stripBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  std::string startFirst_, startSecond_;
  bool startFlag_ = false;
  Clicks clicks_{*this};
  SelectOnFocus selectOnFocus_;
};

std::unique_ptr<PageDialog> makePageDialog(CommonNotebook& notebook, const PageEntry& entry) {
  switch (entry.kind) {
    case PageKind::General: return std::make_unique<GeneralPageDialog>(notebook, entry);
    case PageKind::Size: return std::make_unique<SizePageDialog>(notebook, entry);
    case PageKind::NamePair: return std::make_unique<NamePairPageDialog>(notebook, entry);
    case PageKind::Styles: return makeStylesPage(notebook, entry);
    default: break;
  }
  // The pages of single part types kept in files of their own.
  if (auto own = makePartTypePage(notebook, entry)) return own;
  switch (entry.dialogId) {
    case nbid::ddeClient::kPage:
      return makeDdeClientPage(notebook, entry);
    default: break;
  }
  // Data, colour, font, notes, format, validation, values and the pages of
  // frames, list boxes and static texts.
  switch (entry.dialogId) {
    case nbid::fieldDataType::kPage:
    case nbid::textDataType::kPage:
      return makeDataTypePage(notebook, entry);
    case nbid::colour::kPage:
      return makeColourPage(notebook, entry);
    case nbid::notes::kPage:
      return makeNotesPage(notebook, entry);
    case nbid::numberFormat::kPage:
      return makeFormatPage(notebook, entry);
    case nbid::validation::kPage:
      return makeValidationPage(notebook, entry);
    case nbid::font::kPage:
      return makeFontPage(notebook, entry);
    case nbid::separator::kPage:
      return makeSeparatorPage(notebook, entry);
    case nbid::comboBoxValues::kPage:
      return makeValuesPage(notebook, entry);
    default: break;
  }
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace

bool parseWholeNumber(const std::string& text, long& value) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+') ++begin;
  long parsed = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, parsed);
  if (ec != std::errc() || ptr != end || begin == end) return false;
  value = parsed;
  return true;
}

void splitNamePair(const std::string& pair, std::string& first, std::string& second) {
  std::string words = pair;
  for (char& c : words)
    if (c == '|') c = ' ';
  std::istringstream in(words);
  std::string a, b;
  in >> a >> b;
  first.clear();
  second.clear();
  if (a.empty()) return;
  if (b.empty()) {
    second = words;  // one word: the whole text is the second name
    return;
  }
  first = a;
  second = b;
}

bool textDiffers(const char* notice, const std::string& shown) {
  return notice && *notice && shown != notice;
}

unsigned long partNameMessage(PWindow* part, const std::string& name) {
  if (ODFManager* manager = getODFMgrObject(0))
    if (GUIDOManager* guido = manager->getGUIDOMgrObject())
      return static_cast<unsigned long>(guido->isPartNameValid_E(part, name.c_str()));
  // Without a document the name is checked on its own.
  static const std::string kFirst = "ABCDEFGHIJKLMNOPQRSTUVWXYZ$#@";
  static const std::string kOther = kFirst + "0123456789_";
  if (name.empty() || name.size() > 10 || kFirst.find(name[0]) == std::string::npos ||
      name.find_first_not_of(kOther) != std::string::npos)
    return kMessageBadName;
  return 0;
}

// ---------------------------------------------------------------- pages

PageDialog::PageDialog(CommonNotebook& notebook, const PageEntry& entry) : notebook_(notebook), entry_(entry) {
  try {
    templ_ = std::make_unique<IFrameWindow>(IResourceId(entry.dialogId, CommonNotebook::resources()));
  } catch (const IException&) {
    // A page without a template of its own shows its tab text.
    plain_ = std::make_unique<ICanvas>(entry.dialogId, &notebook.notebookControl());
    plain_->setMinimumSize(ISize(440, 420));
    plainText_ = std::make_unique<IStaticText>(1, plain_.get(), nullptr, IRectangle(IPoint(12, 12), ISize(400, 24)),
                                               notebook.text(entry.tabTextId));
    return;
  }
  // The page's Undo button as wide as its text and 4 more, its right edge
  // 6 units inside the page's.
  if (IWindow* undo = control(kCommandPageUndo)) {
    try {
      const long width = static_cast<long>(undo->font().textWidth(undo->text())) + 4;
      const IWindow* page = window();
      const long pageWidth = page ? page->minimumSize().width() : 0;
      const IPoint at(pageWidth - width - 6, undo->position().y());
      undo->moveSizeTo(IRectangle(at, ISize(width, undo->size().height())));
    } catch (const IException&) {
      // The button keeps its template's size and place.
    }
  }
}

PageDialog::~PageDialog() = default;

unsigned long PageDialog::initialFocusId() const {
  // The control a page starts on, by its template.
  static constexpr std::array<std::pair<unsigned long, unsigned long>, 34> kFocus = {{
      {nbid::size::kPage, nbid::size::kLeftField},
      {nbid::pushButtonStyles::kPage, nbid::pushButtonStyles::kTabStop},
      {nbid::pushButtonPress::kPage, nbid::pushButtonPress::kOrdinaryButton},
      {nbid::checkBoxStyles::kPage, nbid::checkBoxStyles::kTabStop},
      {nbid::colour::kPage, nbid::font::kDefaultFont},
      {nbid::comboBoxStyles::kPage, nbid::comboBoxStyles::kShownAlways},
      {nbid::fieldDataType::kPage, nbid::fieldDataType::kLengthSpin},
      {nbid::entryFieldStyles::kPage, nbid::entryFieldStyles::kTabStop},
      {nbid::graphicButton::kPage, nbid::graphicButton::kBitmapFileField},
      {nbid::listBoxStyles::kPage, nbid::listBoxStyles::kSingle},
      {nbid::mediaPanel::kPage, nbid::mediaPanel::kPlay},
      {nbid::menuItemStyles::kPage, nbid::menuItemStyles::kChecked},
      {nbid::messageSubfileStyles::kPage, nbid::messageSubfileStyles::kFixedWidth},
      {nbid::multiLineEdit::kPage, nbid::multiLineEdit::kTabStop},
      {nbid::outlineBoxStyles::kPage, nbid::outlineBoxStyles::kInnerOutline},
      {nbid::radioButtonStyles::kPage, nbid::radioButtonStyles::kTabStop},
      {nbid::subfileFieldStyles::kPage, nbid::subfileFieldStyles::kShowsHeading},
      {nbid::sliderStyles::kPage, nbid::sliderStyles::kHorizontal},
      {nbid::sliderScale::kPage, nbid::sliderScale::kNoScale},
      {nbid::spinButtonStyles::kPage, nbid::spinButtonStyles::kTabStop},
      {nbid::subfileButtons::kPage, nbid::subfileButtons::kFirstRecord},
      {nbid::subfileStyles::kPage, nbid::subfileStyles::kSingle},
      {nbid::staticTextStyles::kPage, nbid::staticTextStyles::kTop},
      {nbid::frameDesign::kPage, nbid::frameDesign::kOpenedStart},
      {nbid::frameStyles::kPage, nbid::frameStyles::kSystemMenu},
      {nbid::frameIcon::kPage, nbid::frameIcon::kIconFileField},
      {17750, 17752},
      {nbid::notebookStyles::kPage, nbid::notebookStyles::kTabStop},
      {nbid::containerOptions::kPage, nbid::containerOptions::kDetails},
      {nbid::graphAxes::kPage, nbid::graphAxes::kXAxisLabelField},
      {nbid::graphStyles::kPage, nbid::graphStyles::kNone},
      {nbid::calendarDays::kPage, nbid::calendarDays::kMonthName},
      {nbid::calendarStyles::kPage, 17983},
      {nbid::progressBar::kPage, nbid::progressBar::kRangeField},
  }};
  for (const auto& [dialog, focus] : kFocus)
    if (dialog == entry_.dialogId) return focus;
  return 0;
}

void PageDialog::setInitialFocus() {
  IWindow* focus = nullptr;
  if (const unsigned long id = initialFocusId()) focus = control(id);
  if (!focus) focus = window();
  if (focus) focus->setFocus();
}

IWindow* PageDialog::window() const { return templ_ ? templ_->client() : plain_.get(); }

IWindow* PageDialog::control(unsigned long id) const { return templ_ ? templ_->windowWithId(id) : nullptr; }

PWindow* PageDialog::part() const { return notebook_.editedControl(); }
ormel::Environment* PageDialog::env() const { return notebook_.env(); }

// ---------------------------------------------------------------- notebook

const IResourceLibrary& CommonNotebook::resources() {
  // The notebooks' texts and templates: the designer's module code (without
  // its padding blanks) followed by "NBP".
  static IResourceLibrary library([] {
    std::string code = OmnuiControls::moduleCode();
    while (!code.empty() && code.back() == ' ') code.pop_back();
    return code + "NBP";
  }().c_str());
  return library;
}

IString CommonNotebook::text(unsigned long id) const {
  try {
    return resources().loadString(id);
  } catch (const IException&) {
    return IString(std::to_string(id).c_str());
  }
}

namespace {

// The width of the widest page of the notebook that built a page last.
long largestPageWidthOfAll = 0;

PWindow* notebookPart(PWindow* part) {
  NOTEBOOK_ASSERT(part != nullptr, "p_PWindow==NULL");
  return part;
}

}  // namespace

long CommonNotebook::largestPageWidth() { return largestPageWidthOfAll; }
void CommonNotebook::setLargestPageWidth(long width) { largestPageWidthOfAll = width; }

PWindow* CommonNotebook::editedControl() const {
  // Named as the page dialog's call, from the notebook page source.
  if (!part_)
    IExceptionThrow(IAssertionFailure("p_PWindow==NULL"),
                    IExceptionLocation("nbp", "NotebookPageDialog::getEditedControl()", __LINE__));
  return part_;
}

CommonNotebook::CommonNotebook(PWindow* part, ormel::Environment* ev)
    : part_(notebookPart(part)), ev_(ev),
      frame_(frameOfType(static_cast<unsigned long>(part_->queryControlType(ev)))), entries_(pagesOfPart(part, ev)),
      // The designer's mode, whether its main window set it in the designer's
      // values or in the part model that opens the notebooks.
      single_(OmnuiControls::instance()->isSingleNotebook()) {}

void CommonNotebook::enable(bool enabled) { enabled ? enableFrame() : disableFrame(); }

void CommonNotebook::disableFrame() {
  if (frameWindow_) frameWindow_->disableFrame();
}

void CommonNotebook::enableFrame() {
  if (frameWindow_) frameWindow_->enableFrame();
}

CommonNotebook::~CommonNotebook() {
  if (part_) {
    part_->notifyCloseSettingsNotebook(ev_, true);
    // The subfile no longer keeps the edited column in view.
    if (static_cast<unsigned long>(part_->queryControlType(ev_)) == kSubfileEntryFieldType)
      OmnuiControls::instance()->releaseSubfileColumn(ev_, part_);
  }
  okKey_.reset();
  help_.reset();
  for (auto& p : pages_)
    if (p && p->dialogFrame()) commands_.stopHandlingEventsFor(p->dialogFrame());
  if (frameWindow_) {
    commands_.stopHandlingEventsFor(frameWindow_.get());
    closing_.stopHandlingEventsFor(frameWindow_.get());
  }
  if (notebook_) turns_.stopHandlingEventsFor(notebook_.get());
  pages_.clear();
  buttonControls_.clear();
  buttons_.reset();
  notebook_.reset();
  frameWindow_.reset();
}

void CommonNotebook::initNotebook() {
  const IString title = frame_.titleTextId ? text(frame_.titleTextId) : IString();
  // The frame's title bar carries the context-help button.
  frameWindow_ = std::make_unique<IFrameWindowExcept>(frame_.frameId, nullptr, nullptr, IRectangle(),
                                                      IFrameWindow::defaultStyle() | IFrameWindow::contextHelpButton,
                                                      title);
  notebook_ = std::make_unique<INotebook>(kNotebookControlId, frameWindow_.get());
  // The user's wish to see every tab at once.
  if (getVProfileObject()->isShowAllTabs()) setAllTabsVisible(*notebook_);
  frameWindow_->setClient(notebook_.get());
  setPartIcon();
  // At the desktop's corner, or at the place the last notebook was closed
  // at in single-notebook mode.
  frameWindow_->moveTo(single_ ? IPoint(NylGlobal::i_SingleNBPosX, NylGlobal::i_SingleNBPosY) : IPoint(0, 0));
  buttons_ = std::make_unique<ICanvas>(kButtonCanvasId, frameWindow_.get());
  // OK (its text says that it applies in single-notebook mode), Undo,
  // Cancel (not in single-notebook mode) and Help.
  std::vector<std::pair<unsigned long, unsigned long>> row = {{kCommandOk, single_ ? kTextApply : kTextOk},
                                                              {kCommandUndoAll, kTextUndo}};
  if (!single_) row.emplace_back(kCommandUndoAndClose, kTextCancel);
  row.emplace_back(kCommandHelp, kTextHelp);
  long x = 8;
  for (const auto& [id, label] : row) {
    buttonControls_.push_back(std::make_unique<IPushButton>(id, buttons_.get(), frameWindow_.get(),
                                                            IRectangle(IPoint(x, 8), ISize(90, 28)), text(label)));
    x += 98;
  }
  buttonControls_.back()->setHelpButton(true);
  frameWindow_->setDefaultButton(buttonControls_.front().get());
  frameWindow_->addExtension(buttons_.get(), IFrameWindow::belowClient, 44);
  commands_.handleEventsFor(frameWindow_.get());
  closing_.handleEventsFor(frameWindow_.get());
  // The OK command from the keyboard wherever the focus is in the notebook.
  okKey_ = std::make_unique<IAccelerator>(std::vector<std::pair<std::string, unsigned long>>{{"Alt+O", kCommandOk}},
                                          frameWindow_.get());
  turns_.handleEventsFor(notebook_.get());
  pages_.resize(entries_.size());
  // A tab shows no mnemonic: the texts' "~" marks go.
  for (const PageEntry& entry : entries_) {
    std::string tab = text(entry.tabTextId).str();
    tab.erase(std::remove(tab.begin(), tab.end(), '~'), tab.end());
    notebook_->addLastPage({IString(tab.c_str()), IString()});
  }
  NOTEBOOK_ASSERT(notebook_->totalPages() == entries_.size(), "ul_PageID==0L");
  if (!entries_.empty()) NOTEBOOK_ASSERT(page(0) != nullptr, "pNBPDFirst==NULL");
  // A vendor part's title, attribute tab and help come from its library.
  showVendorTexts(*this);
  help_ = makeVendorHelp(*this);
  // Any other part's notebook is served by the designer's help window.
  if (NylGlobal::pNylHelp && !isVendorPart(part_, ev_)) NylGlobal::pNylHelp->addAssociatedWindow(frameWindow_.get());
  // The data type, validation and values pages are there from the start:
  // they keep the type, the check and the values in step.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].dialogId == nbid::fieldDataType::kPage || entries_[i].dialogId == nbid::validation::kPage ||
        entries_[i].dialogId == nbid::comboBoxValues::kPage)
      page(i);
  sizeNotebookToPages();
  if (!pages_.empty() && pages_[0]) pages_[0]->setInitialFocus();
  NylGlobal::setNiceFont(frameWindow_->impl().widget);
}

const char* CommonNotebook::partLibraryName() const {
  const M_PWindow* meta = part_ ? part_->metaclassObject() : nullptr;
  const char* library = meta ? meta->getRCDLLName(ev_, part_->get_ulVP(ev_)) : nullptr;
  return library && *library ? library : nullptr;
}

IString CommonNotebook::partText(unsigned long id) const {
  if (const char* library = partLibraryName()) {
    try {
      return IResourceLibrary(library).loadString(id);
    } catch (const IException&) {
      // No such library or text: the number stands in.
    }
  }
  return IString(std::to_string(id).c_str());
}

void CommonNotebook::setPartIcon() {
  // The icon of the part's class from its class's resource library; a
  // class without one leaves the frame's own.
  const char* library = partLibraryName();
  if (!library) return;
  try {
    const IResourceLibrary icons(library);
    const unsigned long id = part_->metaclassObject()->getIconID(ev_, part_->get_ulVP(ev_));
    if (icons.hasResource(plat::ResourceType::Icon, id)) frameWindow_->setIcon(IResourceId(id, icons));
  } catch (const IException&) {
    // No such library or icon: the frame keeps its own.
  }
}

void CommonNotebook::refresh(const char* attributeName) {
  const std::string name = attributeName ? attributeName : "";
  for (auto& page : pages_)
    if (page && page->isNotifyOn()) page->attributeChanged(name);
}

bool CommonNotebook::setNotebookPageSize(const PageDialog& dialog) {
  IWindow* w = dialog.window();
  if (!w) return false;
  const ISize s = w->minimumSize();
  const long width = std::max(largestWidth_, s.width()), height = std::max(largestHeight_, s.height());
  const bool grew = width != largestWidth_ || height != largestHeight_;
  largestWidth_ = width;
  largestHeight_ = height;
  return grew;
}

std::size_t CommonNotebook::sizeNotebookToPages() {
  if (!frameWindow_ || !notebook_) return 0;
  const ISize around = notebook_->notebookSizeFor(ISize(0, 0));
  const ISize needed = notebook_->notebookSizeFor(ISize(largestWidth_, largestHeight_));
  std::size_t passes = 0;
  // The client is sized to hold the largest page and measured again while
  // the page area came out wider. One pass per page and one more: a frame
  // that does not shrink to the size asked (a minimum width) ends the loop
  // all the same.
  for (const std::size_t limit = entries_.size() + 1; passes < limit;) {
    ++passes;
    frameWindow_->moveSizeToClient(IRectangle(frameWindow_->position(), needed));
    const long dx = largestWidth_ - (notebook_->size().width() - around.width());
    if (dx >= 0) break;
  }
  // On the desktop: the right and bottom edges inside it, the left edge too.
  const IRectangle desk = IWindow::desktopRect();
  const ISize s = frameWindow_->size();
  IPoint at = frameWindow_->position();
  long x = at.x(), y = at.y();
  if (x + s.width() > desk.width()) x = desk.width() - s.width();
  if (x < 0) x = 0;
  if (y + s.height() > desk.height()) y = desk.height() - s.height();
  frameWindow_->moveTo(IPoint(x, y));
  return passes;
}

IString CommonNotebook::tabText(std::size_t index) const {
  return notebook_ ? notebook_->tabText(index) : text(entries_.at(index).tabTextId);
}

PageDialog* CommonNotebook::page(std::size_t index) {
  if (index >= entries_.size()) return nullptr;
  if (!pages_[index]) {
    setLargestPageWidth(largestWidth_);
    pages_[index] = makePageDialog(*this, entries_[index]);
    NOTEBOOK_ASSERT(pages_[index] != nullptr, "pNBPDNew==NULL");
    // The page's commands (its Undo button, the OK key) reach the notebook.
    if (IFrameWindow* dialog = pages_[index]->dialogFrame()) commands_.handleEventsFor(dialog);
    if (notebook_) {
      const bool turning = std::exchange(turning_, true);
      notebook_->setPageWindow(index, pages_[index]->window());
      // Putting the page in takes its tab out for a moment: the notebook
      // stays on the page it was on.
      if (notebook_->topPage() != current_) notebook_->turnToPage(current_);
      turning_ = turning;
      if (setNotebookPageSize(*pages_[index]) && frameWindow_) sizeNotebookToPages();
    }
  }
  return pages_[index].get();
}

std::size_t CommonNotebook::pageIndexOfDialog(unsigned long dialogId) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].dialogId == dialogId) return i;
  return entries_.size();
}

namespace {

// The first control inside `root` that the Tab key stops at, or null.
QWidget* firstTabStop(QWidget* root) {
  if (!root) return nullptr;
  for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
    if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(root))
      return w;
  return nullptr;
}

}  // namespace

bool CommonNotebook::turnToPage(std::size_t index) {
  if (index >= entries_.size()) return false;
  if (index == current_) return true;
  if (pages_[current_] && !pages_[current_]->apply()) return false;
  if (!applyOthersOnSwitch()) return false;
  page(index);
  current_ = index;
  if (notebook_) {
    const bool turning = std::exchange(turning_, true);
    notebook_->turnToPage(index);
    turning_ = turning;
    // The notebook control takes the focus, then the page's first tab-stop
    // control; a page shown the first time then puts it on its own start.
    notebook_->setFocus();
    if (IWindow* shown = pages_[index]->window())
      if (QWidget* first = firstTabStop(shown->impl().widget)) first->setFocus();
  }
  pages_[index]->pageSelected();
  return true;
}

void CommonNotebook::attributeChanged(const std::string& name) {
  for (auto& page : pages_)
    if (page) page->attributeChanged(name);
}

bool CommonNotebook::applyOthersOnSwitch() {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (i == current_ || !pages_[i]) continue;
    if (!pages_[i]->isApplyOnSwitchOn()) {
      pages_[i]->setApplyOnSwitchOn(true);
      continue;
    }
    if (!pages_[i]->apply()) return false;
  }
  return true;
}

bool CommonNotebook::applyAll() {
  if (current_ < pages_.size() && pages_[current_] && !pages_[current_]->apply()) return false;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (i == current_ || !pages_[i]) continue;
    if (!pages_[i]->apply()) {
      turnToPage(i);
      return false;
    }
  }
  return true;
}

void CommonNotebook::undoAll() {
  for (auto& p : pages_)
    if (p) p->undo();
}

void CommonNotebook::close(bool requested) {
  closed_ = true;
  if (single_) {
    if (requested) {
      // The next notebook opens where this one was.
      NylGlobal::i_SingleNBPosX = frameWindow_ ? frameWindow_->position().x() : 0;
      NylGlobal::i_SingleNBPosY = frameWindow_ ? frameWindow_->position().y() : 0;
    } else {
      MainWindowEvent::send(kEventNotebookCurrent, 0, 0);
    }
    MainWindowEvent::send(kEventNotebookClosed, 0, 0);
  }
  if (frameWindow_) frameWindow_->hide();
  if (!deleteOnClose_ || pendingDelete_) return;
  // Deleted once the command that closed it has returned; a notebook deleted
  // before (by the part model) takes the posted deletion with it.
  pendingDelete_ = std::make_unique<QObject>();
  QMetaObject::invokeMethod(pendingDelete_.get(), [this] { delete this; }, Qt::QueuedConnection);
}

bool CommonNotebook::frameClosing() {
  if (closed_) return true;
  if (!applyAll()) return false;
  close(false);
  return true;
}

bool CommonNotebook::Closing::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::close) return false;
  // Handled either way: the notebook hides its frame itself, or stays open
  // on the page that refused.
  notebook_.frameClosing();
  return true;
}

bool CommonNotebook::Turns::selected(IControlEvent&) {
  if (notebook_.turning_) return true;
  const std::size_t wanted = notebook_.notebook_->topPage();
  if (wanted == notebook_.current_) return true;
  // The page being left stays in view while it is applied, so that a
  // message about one of its values shows over it; a refusal keeps it.
  const bool turning = std::exchange(notebook_.turning_, true);
  notebook_.notebook_->turnToPage(notebook_.current_);
  notebook_.turning_ = turning;
  notebook_.turnToPage(wanted);
  return true;
}

bool CommonNotebook::Commands::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kCommandUndoAll:
    case kCommandOk:
    case kCommandCancel:
    case kCommandUndoAndClose:
    case kCommandPageUndo:
    case kCommandCloseRequest:
    case kCommandCompanionClose:
      event.setResult(IEventResult(notebook_.command(event.commandId()) ? 1ul : 0ul));
      return true;
    default:
      // The help button and the pages' own buttons go on to their handlers.
      return false;
  }
}

bool CommonNotebook::Commands::systemCommand(ICommandEvent& event) {
  if (event.commandId() != kCommandCancel) return false;
  notebook_.command(kCommandCancel);
  return true;
}

bool CommonNotebook::command(unsigned long id) {
  switch (id) {
    case kCommandUndoAll: undoAll(); return true;
    case kCommandOk:
      if (!applyAll()) return false;
      // In single-notebook mode OK applies and the notebook stays open.
      if (!single_) close(false);
      return true;
    case kCommandCloseRequest:
    case kCommandCompanionClose:
      if (!applyAll()) return false;
      close(true);
      return true;
    case kCommandCancel:
    case kCommandUndoAndClose:
      undoAll();
      close(false);
      return true;
    case kCommandPageUndo:
      if (current_ < pages_.size() && pages_[current_]) {
        DWaitPointerManager wait;
        pages_[current_]->undo();
      }
      return true;
    default: return false;
  }
}

void CommonNotebook::setOwner(QWidget* owner) {
  // In front of the owner's window, which does not take the frame with it.
  QWidget* frame = frameWindow_ ? frameWindow_->impl().widget.data() : nullptr;
  QWidget* top = owner ? owner->window() : nullptr;
  if (!frame || !top || top == frame) return;
  frame->winId();
  top->winId();
  if (QWindow* own = frame->windowHandle()) own->setTransientParent(top->windowHandle());
}

void CommonNotebook::setMessageSink(MessageSink sink) { messageSink() = std::move(sink); }

void CommonNotebook::showPageMessage(unsigned long textId) { showPageMessage(textId, IString()); }

std::string CommonNotebook::mgrExceptionDetails(const MgrException& e) const {
  std::string details = "\n" + std::string(text(kMessageMgrDetails)) + " " + std::to_string(e.errorNumber()) + " (" +
                        std::to_string(e.majorError()) + ", " + std::to_string(e.minorError()) + ")";
  if (!e.partName().empty()) details += " " + e.partName().str();
  return details;
}

void CommonNotebook::showPageMgrException(const MgrException& e) {
  showPageMessage(kMessageStoreFailed, IString(mgrExceptionDetails(e).c_str()));
}

void CommonNotebook::showOwnedMgrException(const MgrException& e, QWidget* owner) {
  if (messageSink()) {
    messageSink()(kMessageStoreFailed);
    return;
  }
  showPageBox(pageMessageText(kMessageStoreFailed, IString(mgrExceptionDetails(e).c_str())),
              NylMessageBox::kErrorWithHelp, 1, owner);
}

void CommonNotebook::checkPartModel(ormel::Environment* ev) {
  if (!ev || ev->_major == ormel::NO_EXCEPTION) return;
  ODFManager* documents = getODFMgrObject(0);
  GUIDOManager* parts = documents ? documents->getGUIDOMgrObject() : nullptr;
  if (parts && parts->environment() == ev) parts->queryOrmelException();
  const unsigned long major = ev->_major;
  ormel::ormelExceptionFree(ev);
  throw MgrException(kMgrOrmelException, major, major, 0, nullptr, ev);
}

bool CommonNotebook::writeAttribute(ORMELPKAPE* part, const std::function<void()>& set) {
  return guardedStep([&] {
    set();
    checkPartModel(env());
    if (part) part->makeObjectDirty(env());
  });
}

bool CommonNotebook::guardedStep(const std::function<void()>& step) {
  ormel::Environment* ev = env();
  // The step starts with no failure pending, so that what it finds is its own.
  if (ev && ev->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev);
  try {
    step();
    return true;
  } catch (const MgrException& e) {
    showPageMgrException(e);
    return false;
  }
}

void CommonNotebook::showPageMessage(unsigned long textId, const IString& insert) {
  if (messageSink()) {
    messageSink()(textId);
    return;
  }
  showPageBox(pageMessageText(textId, insert), NylMessageBox::kErrorWithHelp, 1);
}

void CommonNotebook::showOwnedPageMessage(unsigned long textId, QWidget* owner, bool withHelp) {
  if (messageSink()) {
    messageSink()(textId);
    return;
  }
  showPageBox(pageMessageText(textId, IString()), withHelp ? NylMessageBox::kErrorWithHelp : NylMessageBox::kError, 1,
              owner);
}

std::string CommonNotebook::pageMessageText(unsigned long textId, const IString& insert) const {
  std::string shown = text(textId).str();
  if (const std::size_t at = shown.find('&'); at != std::string::npos) shown.replace(at, 1, insert.str());
  return shown;
}

// A page's own text is an error without help, of severity 4.
void CommonNotebook::showPageText(const std::string& shown) { showPageBox(shown, NylMessageBox::kError, 4); }

void CommonNotebook::showPageBox(const std::string& shown, unsigned long style, int severity, QWidget* owner) {
  // Owned by the window given, else by the designer's main window when
  // there is one, else by the notebook's frame.
  if (owner || NylGlobal::p_MainWin) {
    NylMessageBox box(text(kMessageTitle).str(), owner ? owner : NylGlobal::p_MainWin);
    box.showWithString(shown, style, severity);
    return;
  }
  IMessageBox box(frameWindow_.get());
  box.setTitle(text(kMessageTitle));
  box.show(IString(shown.c_str()), IMessageBox::okButton | IMessageBox::warningIcon);
}

}  // namespace kapenb

/*
 * Edits a part's own list of values and its field length, with the database field's values and
 * length shown beside them. The page reads the part when it is built and keeps that state for
 * undo. The lines go to the part on a focus event of the values field and on apply, while the
 * length and its style bit wait for apply or undo. Lines are compared with the part's entries
 * first, so an unchanged list is not written again.
 */
#include "gui/kapenb/common/valuespage.h"

#include "gui/kapenb/common/datatypepage.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace kapenb {

namespace {

constexpr unsigned long kDbValueLines = nbid::comboBoxValues::kDatabaseFieldValuesList,
                        kValueLines = nbid::comboBoxValues::kValuesOneLineEdit,
                        kOwnLengthBox = nbid::comboBoxValues::kFieldLengthOwn,
                        kFieldLengthSpin = nbid::comboBoxValues::kValueSpin,
                        kDbFieldLength = nbid::comboBoxValues::kDatabaseFieldLengthValue,
                        kFieldLengthLabel = nbid::comboBoxValues::kDatabaseFieldLengthLabel;

class ValuesPageDialog : public ControlsPage {
public:
  ValuesPageDialog(CommonNotebook& notebook, const PageEntry& entry, PMultTextWindow* part)
      : ControlsPage(notebook, entry), part_(part) {
    if (auto* spin = dynamic_cast<ISpinButton*>(control(kFieldLengthSpin))) {
      spin->setRange(1, 255);
      spin->setTypedRange(0, 9999);  // a value beyond stays, for apply to refuse
    }
    for (long i = 0; i < part_->getMultTextEntryCount(env(), 0); ++i)
      saved_.push_back(stringOf(part_->getMultTextEntry(env(), i, 0)));
    savedOwnLength_ = (part_->_get_ul_TolqaStyles(env()) & kOwnFieldLength) != 0;
    savedLength_ = part_->_get_us_FieldLength(env());
    showValues();
    showLength(savedOwnLength_, savedLength_);
    // Attached last, so that filling the controls above reaches neither handler.
    attach(clicks_, {kOwnLengthBox});
    attach(left_, {kValueLines});
  }

  // clicks_ and left_ call into this object, so they are detached before its members go.
  ~ValuesPageDialog() override { detachHandlers(); }

  bool apply() override {
    storeValues();
    auto* spin = dynamic_cast<ISpinButton*>(control(kFieldLengthSpin));
    // A typed 300 is inside the typed range 0 to 9999 but outside 1 to 255, so it is refused; a
    // disabled spin button is not checked.
    if (spin && spin->isEnabled() && !spin->isInRange()) {
      notebook_.showPageMessage(kMessageBadValue);
      spin->setFocus();
      return false;
    }
    storeLength();
    return true;
  }

  void undo() override {
    replaceValues(saved_);
    showValues();
    // Must come before storeLength(), which takes its values from the controls.
    showLength(savedOwnLength_, savedLength_);
    storeLength();
  }

  void pageSelected() override { showValues(); }
  // Values being typed stay; the database values and length follow.
  void attributeChanged(const std::string&) override { showValues(textOf(kValueLines) != shownLines_); }

private:
  void showValues(bool keepTyped = false) {
    if (!keepTyped) {
      std::string text;
      for (long i = 0; i < part_->getMultTextEntryCount(env(), 0); ++i) {
        if (i) text += "\n";
        text += stringOf(part_->getMultTextEntry(env(), i, 0));
      }
      setTextOf(kValueLines, text);
      // Read back from the control, so that attributeChanged() compares the text in the control's
      // own form.
      shownLines_ = textOf(kValueLines);
    }
    if (IBaseListControl* db = listControl(kDbValueLines)) {
      db->removeAll();
      if (!stringOf(part_->_get_s_DBRefField(env())).empty())
        for (long i = 0; i < part_->getMultTextEntryCount(env(), 1); ++i)
          db->addAsLast(IString(stringOf(part_->getMultTextEntry(env(), i, 1)).c_str()));
    }
    const bool withReference = !stringOf(part_->_get_s_DBRefField(env())).empty();
    setTextOf(kDbFieldLength, withReference ? std::to_string(part_->_get_us_DBFieldLength(env())) : std::string());
  }

  void showLength(bool own, unsigned short length) {
    // Selecting the box may raise a click, which clicked() ignores while quiet_ is set.
    const Quiet quiet(quiet_);
    if (auto* box = dynamic_cast<ICheckBox*>(control(kOwnLengthBox))) box->select(own);
    if (auto* spin = dynamic_cast<ISpinButton*>(control(kFieldLengthSpin))) spin->spinTo(length);
    for (unsigned long id : {kFieldLengthSpin, kDbFieldLength, kFieldLengthLabel}) enableControl(id, own);
  }

  // The lines as the part's values, when they differ from them.
  void storeValues() {
    const std::vector<std::string> lines = valueLines(textOf(kValueLines));
    std::vector<std::string> now;
    for (long i = 0; i < part_->getMultTextEntryCount(env(), 0); ++i)
      now.push_back(stringOf(part_->getMultTextEntry(env(), i, 0)));
    // An unchanged list is neither rewritten nor a reason to mark the part changed.
    if (lines == now) return;
    replaceValues(lines);
  }
  void replaceValues(const std::vector<std::string>& values) {
    // From the last entry down, so that the indexes still to come do not shift: three entries go
    // as 2, 1, 0.
    for (long i = part_->getMultTextEntryCount(env(), 0) - 1; i >= 0; --i) part_->deleteMultTextEntry(env(), i, 0);
    for (std::size_t i = 0; i < values.size(); ++i)
      part_->addMultTextEntry(env(), values[i].c_str(), static_cast<long>(i), 0);
    part_->makeObjectDirty(env());
  }

  void storeLength() {
    auto* box = dynamic_cast<ICheckBox*>(control(kOwnLengthBox));
    const bool own = box && box->isSelected();
    const unsigned long styles = part_->_get_ul_TolqaStyles(env());
    // Only this one bit changes: 0x40000002 with the box off becomes 0x2.
    part_->_set_ul_TolqaStyles(env(), own ? (styles | kOwnFieldLength) : (styles & ~kOwnFieldLength));
    // With the box off the spin button is disabled, and the length stored in the part is left
    // alone.
    if (auto* spin = dynamic_cast<ISpinButton*>(control(kFieldLengthSpin)); spin && spin->isEnabled())
      part_->_set_us_FieldLength(env(), static_cast<unsigned short>(spin->value()));
    part_->makeObjectDirty(env());
  }

  void clicked(unsigned long) {
    if (quiet_) return;
    auto* box = dynamic_cast<ICheckBox*>(control(kOwnLengthBox));
    for (unsigned long id : {kFieldLengthSpin, kDbFieldLength, kFieldLengthLabel}) enableControl(id, box && box->isSelected());
  }

  PMultTextWindow* part_;
  std::string shownLines_;  // the values field as last given
  // The part's list when the page was built; apply does not refresh it, so undo also goes back
  // past applied changes.
  std::vector<std::string> saved_;
  bool savedOwnLength_ = false;
  unsigned short savedLength_ = 0;
  bool quiet_ = false;
  SelectForwarder clicks_{[this](unsigned long id) { clicked(id); }};
  FocusForwarder left_{[this](unsigned long) { storeValues(); }};
};

}  // namespace

std::vector<std::string> valueLines(const std::string& text) {
  std::vector<std::string> lines;
  // Without this an empty text would give one empty value.
  if (text.empty()) return lines;
  std::size_t start = 0;
  // The start may equal the size after a final line end: "A\n" gives "A", then start is 2 and an
  // empty last value follows.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::unique_ptr<PageDialog> makeValuesPage(CommonNotebook& notebook, const PageEntry& entry) {
  // Any other kind of part gets the plain page, so part_ is never null in ValuesPageDialog.
  if (auto* part = dynamic_cast<PMultTextWindow*>(notebook.editedControl()))
    return std::make_unique<ValuesPageDialog>(notebook, entry, part);
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace kapenb

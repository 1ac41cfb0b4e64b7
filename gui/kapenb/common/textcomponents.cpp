#include "gui/kapenb/common/textcomponents.h"

#include <array>
#include <functional>

#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace kapenb {

PageComponent::~PageComponent() = default;

namespace {

std::string fieldText(IWindow* field) { return field ? std::string(field->text()) : std::string(); }
void showText(IWindow* field, const std::string& text) {
  if (field) field->setText(IString(text.c_str()));
}

// The text fields select their whole text when they get the focus, and
// show a failure of the document manager as the page's message 18063; the
// step then ends and the page is not held.
class TextFieldComponent : public PageComponent {
protected:
  TextFieldComponent(CommonNotebook& notebook, IWindow* field) : notebook_(notebook), field_(field) {
    if (field_) selectOnFocus_.handleEventsFor(field_);
  }
  ~TextFieldComponent() override {
    if (field_) selectOnFocus_.stopHandlingEventsFor(field_);
  }
  ormel::Environment* env() const { return notebook_.env(); }
  bool guarded(const std::function<bool()>& step) {
    // A step starts with no failure pending, so that what it finds is its own.
    if (env() && env()->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(env());
    try {
      return step();
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
      return true;
    }
  }

  CommonNotebook& notebook_;
  IWindow* field_;

private:
  SelectOnFocus selectOnFocus_;
};

class TextComponent : public TextFieldComponent {
public:
  TextComponent(CommonNotebook& notebook, IWindow* field, bool tooltip)
      : TextFieldComponent(notebook, field), tooltip_(tooltip) {
    if (auto* entry = dynamic_cast<IEntryField*>(field_)) entry->setLimit(tooltip_ ? 15 : 255);
    guarded([this] {
      start_ = current();
      return true;
    });
    showText(field_, start_);
  }

  bool apply() override {
    return guarded([this] {
      const std::string typed = fieldText(field_);
      if (const unsigned long refused = part()->isTextValid(env(), typed.c_str(), true, tooltip_)) {
        refuseField(notebook_, field_, refused);
        return false;
      }
      if (typed == current()) return true;  // unchanged: nothing written
      store(typed);
      part()->makeObjectDirty(env());
      return true;
    });
  }

  void undo() override {
    if (fieldText(field_) == start_) return;
    guarded([this] {
      store(start_);
      showText(field_, start_);
      return true;
    });
  }
  // The part's text (not the tooltip) shows again after a "label" notice.
  void attributeChanged(const std::string& name) override {
    if (tooltip_ || textDiffers(name.c_str(), "label")) return;
    guarded([this] {
      showText(field_, current());
      return true;
    });
  }

private:
  PWindow* part() const { return notebook_.editedControl(); }
  std::string current() const {
    std::string text;
    if (tooltip_) {
      text = stringOf(part()->_get_s_TooltipText(env()));
    } else if (auto* textPart = dynamic_cast<PTextWindow*>(part())) {
      text = stringOf(textPart->_get_s_Text(env()));
    }
    CommonNotebook::checkPartModel(env());
    return text;
  }
  void store(const std::string& value) {
    if (tooltip_) {
      part()->_set_s_TooltipText(env(), value.c_str());
    } else if (auto* text = dynamic_cast<PTextWindow*>(part())) {
      text->setText(env(), value.c_str());
    }
    CommonNotebook::checkPartModel(env());
  }

  bool tooltip_;
  std::string start_;
};

class FormattedTextComponent : public TextFieldComponent {
public:
  FormattedTextComponent(CommonNotebook& notebook, IWindow* field, PFormatTextWindow* part, bool caretRule)
      : TextFieldComponent(notebook, field), part_(part), caretRule_(caretRule) {
    if (auto* entry = dynamic_cast<IEntryField*>(field_)) entry->setLimit(255);
    guarded([this] {
      startText_ = partText();
      startShown_ = externalForm(startText_);
      dbRef_ = dbRefField();
      return true;
    });
    shown_ = startShown_;
    showText(field_, startShown_);
  }

  bool apply() override {
    return guarded([this] {
      const std::string ref = dbRefField();
      if (ref != dbRef_) {
        // The format may have come with the database reference.
        dbRef_ = ref;
        shown_ = externalForm(partText());
        showText(field_, shown_);
      }
      const std::string typed = fieldText(field_);
      // Checked also when left as the field was given it: a format changed on
      // another page may no longer take the part's own text, and a text read
      // from the part's file may begin with a caret.
      if (const unsigned long refused = part_->isTextValid(env(), typed.c_str(), false, false)) {
        if (notebook_.currentPage() == 0) {
          refuseField(notebook_, field_, refused);
        } else {
          // Off the first page the text is the data type page's concern:
          // its data type field is selected.
          notebook_.showPageMessage(kMessageFormattedTextElsewhere);
          PageDialog* top = notebook_.page(notebook_.currentPage());
          reselectFieldContents(top ? top->control(nbid::textDataType::kDataTypeCombo) : nullptr);
        }
        return false;
      }
      if (caretRule_ && typed.size() > 1 && typed[0] == '^') {
        refuseField(notebook_, field_, kMessageCaretText);
        return false;
      }
      // A text left as it was is the part's own: nothing to store (its
      // display form may have changed with the format).
      if (typed == shown_) return true;
      part_->setExternalText(env(), typed.c_str(), true);
      CommonNotebook::checkPartModel(env());
      part_->makeObjectDirty(env());
      shown_ = typed;
      return true;
    });
  }

  void undo() override {
    if (fieldText(field_) == startShown_) return;
    guarded([this] {
      part_->setText(env(), startText_.c_str());
      CommonNotebook::checkPartModel(env());
      shown_ = startShown_;
      showText(field_, startShown_);
      return true;
    });
  }
  void reload() override {
    guarded([this] {
      dbRef_ = dbRefField();
      shown_ = externalForm(partText());
      showText(field_, shown_);
      return true;
    });
  }
  IString componentText() const override { return IString(fieldText(field_).c_str()); }
  void attributeChanged(const std::string& name) override {
    if (!textDiffers(name.c_str(), "label")) reload();
  }

private:
  std::string partText() const {
    std::string text = stringOf(part_->_get_s_Text(env()));
    CommonNotebook::checkPartModel(env());
    return text;
  }
  std::string dbRefField() const {
    std::string ref = stringOf(part_->_get_s_DBRefField(env()));
    CommonNotebook::checkPartModel(env());
    return ref;
  }
  std::string externalForm(const std::string& stored) const {
    try {
      const controlkit::DefaultValueValidation form(part_->_get_us_DataType(env()), part_->_get_us_DataLength(env()),
                                                    part_->_get_us_DecimalPlaces(env()));
      CommonNotebook::checkPartModel(env());
      return form.externalForm(IString(stored.c_str()), ' ').str();
    } catch (const IException&) {
      return stored;  // a format that cannot be: the text as stored
    }
  }

  PFormatTextWindow* part_;
  bool caretRule_;
  std::string startText_, startShown_, dbRef_;
  std::string shown_;  // what the field was last given
};

// Three lines of the external text: all three written whenever one of the
// fields is left (and on apply, when they differ from the part's).
class ExternalTextLinesComponent : public PageComponent {
public:
  ExternalTextLinesComponent(CommonNotebook& notebook, PageDialog& page, unsigned long firstField)
      : notebook_(notebook),
        fields_{page.control(firstField), page.control(nbid::general::kLine2Field),
                page.control(nbid::general::kLine3Field)} {
    for (unsigned long label : {nbid::general::kLine2Label, nbid::general::kLine3Label})
      if (IWindow* w = page.control(label)) w->show().enable();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (auto* entry = dynamic_cast<IEntryField*>(fields_[i])) entry->setLimit(255);
      if (fields_[i]) fields_[i]->show().enable();
      // A line that cannot be read is shown empty; the others still come.
      notebook_.guardedStep([&] {
        start_[i] = part()->getExternalText(env(), static_cast<unsigned long>(i + 1));
        CommonNotebook::checkPartModel(env());
      });
      showText(fields_[i], start_[i]);
      if (fields_[i]) {
        selectOnFocus_.handleEventsFor(fields_[i]);
        left_.handleEventsFor(fields_[i]);
      }
    }
  }
  ~ExternalTextLinesComponent() override {
    for (IWindow* f : fields_)
      if (f) {
        left_.stopHandlingEventsFor(f);
        selectOnFocus_.stopHandlingEventsFor(f);
      }
  }

  bool apply() override {
    const std::array<std::string, 3> now = {part()->getExternalText(env(), 1), part()->getExternalText(env(), 2),
                                            part()->getExternalText(env(), 3)};
    if (typed() != joined(now)) write(typed());
    return true;
  }

  void undo() override {
    if (typed() == joined(start_)) return;
    write(joined(start_));
    for (std::size_t i = 0; i < fields_.size(); ++i) showText(fields_[i], start_[i]);
  }

private:
  PWindow* part() const { return notebook_.editedControl(); }
  ormel::Environment* env() const { return notebook_.env(); }
  static std::string joined(const std::array<std::string, 3>& lines) {
    return joinedTextLines(lines[0], lines[1], lines[2]);
  }
  std::string typed() const {
    return joinedTextLines(fieldText(fields_[0]), fieldText(fields_[1]), fieldText(fields_[2]));
  }
  // A failure is shown; the fields keep what was typed.
  void write(const std::string& text) {
    notebook_.writeAttribute(part(), [&] { part()->setExternalText(env(), text.c_str(), true); });
  }

  CommonNotebook& notebook_;
  std::array<IWindow*, 3> fields_;
  std::array<std::string, 3> start_;
  SelectOnFocus selectOnFocus_;
  FocusForwarder left_{[this](unsigned long) { write(typed()); }, true};
};

}  // namespace

std::string joinedTextLines(const std::string& a, const std::string& b, const std::string& c) {
  return a + "\n" + b + "\n" + c + "\n";
}

std::unique_ptr<PageComponent> makeExternalTextLinesComponent(CommonNotebook& notebook, PageDialog& page,
                                                              unsigned long firstField) {
  return std::make_unique<ExternalTextLinesComponent>(notebook, page, firstField);
}

std::unique_ptr<PageComponent> makeTextComponent(CommonNotebook& notebook, IWindow* field, bool tooltip) {
  return std::make_unique<TextComponent>(notebook, field, tooltip);
}

std::unique_ptr<PageComponent> makeFormattedTextComponent(CommonNotebook& notebook, IWindow* field,
                                                          PFormatTextWindow* part, bool caretRule) {
  return std::make_unique<FormattedTextComponent>(notebook, field, part, caretRule);
}

namespace {

// The designer's run-time bits of the part: visible 0x2 and enabled 0x1 of
// its designer style word, each click written at once.
class DesignerStyleBoxes : public PageComponent {
public:
  static constexpr unsigned long kVisible = 0x2, kEnabled = 0x1;
  DesignerStyleBoxes(CommonNotebook& notebook, IWindow* visible, IWindow* enabled, bool lockVisible)
      : notebook_(notebook), clicks_([this](unsigned long id) { return clicked(id); }) {
    const unsigned long word = notebook_.editedControl()->_get_ul_TolqaStyles(notebook_.env());
    boxes_[0] = {dynamic_cast<ICheckBox*>(visible), kVisible, (word & kVisible) != 0};
    boxes_[1] = {dynamic_cast<ICheckBox*>(enabled), kEnabled, (word & kEnabled) != 0};
    for (Box& b : boxes_)
      if (b.box) b.box->select(b.start);
    if (lockVisible && boxes_[0].box) {
      // Always visible: shown checked, never written.
      boxes_[0].box->select(true);
      boxes_[0].box->disable();
      boxes_[0].box = nullptr;
    }
    for (Box& b : boxes_)
      if (b.box) clicks_.handleEventsFor(b.box);
  }
  ~DesignerStyleBoxes() override {
    for (Box& b : boxes_)
      if (b.box) clicks_.stopHandlingEventsFor(b.box);
  }
  bool apply() override { return true; }
  void undo() override {
    for (Box& b : boxes_) {
      if (!b.box || b.box->isSelected() == b.start) continue;
      b.box->select(b.start);
      store(b);
    }
  }
  void reload() override {
    const unsigned long word = notebook_.editedControl()->_get_ul_TolqaStyles(notebook_.env());
    for (Box& b : boxes_)
      if (b.box) b.box->select((word & b.bit) != 0);
  }

private:
  struct Box {
    ICheckBox* box = nullptr;
    unsigned long bit = 0;
    bool start = false;
  };
  bool clicked(unsigned long id) {
    for (Box& b : boxes_)
      if (b.box && b.box->id() == id) {
        store(b);
        return true;
      }
    return false;
  }
  void store(const Box& b) {
    PWindow* part = notebook_.editedControl();
    unsigned long word = part->_get_ul_TolqaStyles(notebook_.env());
    word = b.box->isSelected() ? (word | b.bit) : (word & ~b.bit);
    part->_set_ul_TolqaStyles(notebook_.env(), word);
    part->makeObjectDirty(notebook_.env());
  }

  CommonNotebook& notebook_;
  std::array<Box, 2> boxes_;
  SelectFunctionHandler clicks_;
};

}  // namespace

std::unique_ptr<PageComponent> makeDesignerStyleBoxes(CommonNotebook& notebook, IWindow* visible, IWindow* enabled,
                                                      bool lockVisible) {
  return std::make_unique<DesignerStyleBoxes>(notebook, visible, enabled, lockVisible);
}

}  // namespace kapenb

#include "gui/kapenb/common/pagecontrols.h"

#include <QAbstractSpinBox>

#include <cstdlib>
#include <sstream>
#include <utility>

#include "gui/kapenb/pageids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/gui/iclipboard.h"
#include "platform/classlib/gui/ifiledlg.h"

namespace kapenb {

namespace {

constexpr unsigned long kFileNameLimit = 1024;
constexpr unsigned long kOpenTitleText = nbtext::kSettings2;
// The file dialog's buffer holds 260 bytes with the closing zero.
constexpr std::size_t kInitialNameLimit = 259;

FileField::Chooser& chooser() {
  static FileField::Chooser chosen;
  return chosen;
}

// The file dialog, or the tests' answer. With a filter the dialog offers
// that one filter and takes only existing files; a name typed without an
// extension takes `extension` when one is given.
std::optional<std::string> runFileDialog(const std::string& initial, const std::string& title, IWindow* owner,
                                         const std::string& description = std::string(),
                                         const std::string& pattern = std::string(),
                                         const std::string& extension = std::string()) {
  if (chooser()) return chooser()(initial, title);
  IFileDialog::Settings settings;
  settings.setFileName(IString(initial.c_str())).setTitle(IString(title.c_str()));
  if (!description.empty())
    settings.setFilter(IString(description.c_str()), IString(pattern.c_str())).setFileMustExist();
  if (!extension.empty()) settings.setDefaultExtension(IString(extension.c_str()));
  IFileDialog dialog(nullptr, owner, settings);
  if (!dialog.pressedOK()) return std::nullopt;
  return std::string(dialog.fileName());
}

std::string stripBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string strippedOfSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

FileField::FileField(PageDialog& page, CommonNotebook& notebook, Ids ids)
    : page_(page), notebook_(notebook), ids_(std::move(ids)), browseHandler_([this](unsigned long id) {
        if (id == ids_.browseButton) browse();
      }) {
  start_ = partFileName();
  if (auto* field = dynamic_cast<IEntryField*>(page_.control(ids_.entryField))) field->setLimit(kFileNameLimit);
  show(start_);
  if (IWindow* field = page_.control(ids_.entryField)) field->setFocus();
  if (IWindow* button = page_.control(ids_.browseButton)) browseHandler_.handleEventsFor(button);
  if (IWindow* field = page_.control(ids_.entryField)) selectOnFocus_.handleEventsFor(field);
}

FileField::~FileField() {
  if (IWindow* button = page_.control(ids_.browseButton)) browseHandler_.stopHandlingEventsFor(button);
  if (IWindow* field = page_.control(ids_.entryField)) selectOnFocus_.stopHandlingEventsFor(field);
}

void FileField::setChooser(Chooser c) { chooser() = std::move(c); }

PageEventHandler::PageEventHandler(PageListOwner& owner) : owner_(owner) {}

PageEventHandler::~PageEventHandler() { detach(); }

void PageEventHandler::attach(IBaseListControl* list) {
  detach();
  list_ = list;
  if (!list_) return;
  keys_.handleEventsFor(list_);
  enters_.handleEventsFor(list_);
}

void PageEventHandler::detach() {
  if (!list_) return;
  keys_.stopHandlingEventsFor(list_);
  enters_.stopHandlingEventsFor(list_);
  list_ = nullptr;
}

bool PageEventHandler::key(IKeyboardEvent& event) {
  if (!list_ || event.isUpTransition()) return false;
  const bool ctrl = event.isCtrlDown() && !event.isShiftDown() && !event.isAltDown();
  const bool shift = event.isShiftDown() && !event.isCtrlDown() && !event.isAltDown();
  if (!ctrl && !shift && (event.isShiftDown() || event.isAltDown() || event.isCtrlDown())) return false;
  const unsigned long at = list_->selection();
  const bool chosen = at != IBaseListControl::notFound;
  const IKeyboardEvent::VirtualKey k = event.virtualKey();
  if (!chosen && k != IKeyboardEvent::insert) return false;
  switch (k) {
    case IKeyboardEvent::insert:
      if (ctrl) {
        if (chosen) IClipboard(list_->handle()).empty().setText(list_->itemText(at));
        return false;
      }
      if (shift) {
        IClipboard clipboard(list_->handle());
        if (clipboard.hasText()) owner_.insertText(true, clipboard.text());
        return true;
      }
      owner_.insertItem(true);
      return true;
    case IKeyboardEvent::deleteKey:
      if (ctrl) return false;
      if (shift) IClipboard(list_->handle()).empty().setText(list_->itemText(at));
      deleteAndReselect(at);
      return true;
    case IKeyboardEvent::up:
      if (!ctrl || at == 0) return false;
      owner_.moveItem(at, at - 1);
      return true;
    case IKeyboardEvent::down:
      if (!ctrl || at + 1 >= list_->count()) return false;
      owner_.moveItem(at, at + 1);
      return true;
    default: return false;
  }
}

void PageEventHandler::deleteAndReselect(unsigned long at) {
  owner_.deleteItem();
  if (!list_ || list_->selection() != IBaseListControl::notFound) return;
  if (list_->count() > at)
    list_->select(at);
  else if (at > 0 && list_->count() > 0)
    list_->select(at - 1);
}

bool PageEventHandler::enter() {
  if (!list_) return false;
  if (list_->selection() == IBaseListControl::notFound)
    owner_.insertItem(false);
  else
    owner_.openItem();
  return true;
}

ModalDialogNotice::ModalDialogNotice() { MainWindowEvent::send(MainWindowEvent::kModalDialogStarts); }
ModalDialogNotice::~ModalDialogNotice() { MainWindowEvent::send(MainWindowEvent::kModalDialogEnded); }

std::optional<std::string> chooseFile(const std::string& initial, const std::string& title, IWindow* owner) {
  const ModalDialogNotice notice;
  return runFileDialog(initial, title, owner);
}

std::optional<std::string> chooseFileOfKind(const std::string& initial, const std::string& title, IWindow* owner,
                                            const FileKind& kind) {
  const ModalDialogNotice notice;
  return runFileDialog(initial, title, owner, kind.description, kind.pattern, kind.extension);
}

std::string FileField::partFileName() const {
  const char* name = notebook_.editedControl()->getFileName(notebook_.env());
  return name ? name : "";
}

void FileField::store(const std::string& name) {
  if (name == partFileName()) return;
  PWindow* part = notebook_.editedControl();
  ormel::Environment* ev = notebook_.env();
  // The write starts with no failure pending, so that what it finds is its own.
  if (ev && ev->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev);
  part->setFileName(ev, name.c_str());
  CommonNotebook::checkPartModel(ev);
  part->makeObjectDirty(ev);
}

void FileField::show(const std::string& name) const {
  if (IWindow* field = page_.control(ids_.entryField)) field->setText(IString(name.c_str()));
}

bool FileField::apply() {
  IWindow* field = page_.control(ids_.entryField);
  if (!field) return true;
  const std::string typed = stripBlanks(std::string(field->text()));
  show(typed);
  try {
    store(typed);
  } catch (const MgrException& e) {
    notebook_.showPageMgrException(e);
    return false;
  }
  return true;
}

void FileField::undo() {
  try {
    store(start_);
  } catch (const MgrException& e) {
    notebook_.showPageMgrException(e);
  }
  show(start_);
}

void FileField::browse() {
  const std::string title =
      std::string(notebook_.text(ids_.fileTypeText)) + " - " + std::string(notebook_.text(kOpenTitleText));
  IWindow* field = page_.control(ids_.entryField);
  // The field's text as it stands, unless it holds nothing but blanks.
  std::string initial = field ? std::string(field->text()) : std::string();
  if (stripBlanks(initial).empty()) initial = ids_.pattern;
  if (initial.size() > kInitialNameLimit) initial.resize(kInitialNameLimit);
  {
    const ModalDialogNotice notice;
    // The main window took input from every notebook: this one, which owns
    // the dialog, takes it again.
    notebook_.enableFrame();
    const std::optional<std::string> picked =
        runFileDialog(initial, title, page_.window(), std::string(notebook_.text(nbtext::kAllFiles)) + "(*.*)", "*.*");
    try {
      if (picked) {
        store(*picked);
        show(partFileName());
      }
    } catch (const MgrException& e) {
      notebook_.showOwnedMgrException(e, page_.window() ? page_.window()->impl().widget.data() : nullptr);
    }
  }
  if (IWindow* button = page_.control(ids_.browseButton)) button->setFocus();
}

// ---------------------------------------------------------------- bit boxes

BitBoxes::BitBoxes(PageDialog& page, std::vector<BitBox> boxes, Read read, Write write)
    : page_(page), boxes_(std::move(boxes)), read_(std::move(read)), write_(std::move(write)),
      clicks_([this](unsigned long id) { return clicked(id); }) {
  for (const BitBox& b : boxes_)
    if (auto* radio = dynamic_cast<IRadioButton*>(box(b.controlId)); radio && b.group != 0) radio->setGroup(b.group);
  start_ = read_();
  show(start_);
  for (const BitBox& b : boxes_)
    if (IWindow* w = box(b.controlId)) clicks_.handleEventsFor(w);
}

BitBoxes::~BitBoxes() {
  for (const BitBox& b : boxes_)
    if (IWindow* w = box(b.controlId)) clicks_.stopHandlingEventsFor(w);
}

IWindow* BitBoxes::box(unsigned long controlId) const {
  IWindow* w = page_.control(controlId);
  return dynamic_cast<ICheckBox*>(w) || dynamic_cast<IRadioButton*>(w) ? w : nullptr;
}

bool BitBoxes::has(unsigned long controlId) const {
  for (const BitBox& b : boxes_)
    if (b.controlId == controlId) return true;
  return false;
}

namespace {

bool isOn(IWindow* w) {
  if (auto* check = dynamic_cast<ICheckBox*>(w)) return check->isSelected();
  auto* radio = dynamic_cast<IRadioButton*>(w);
  return radio && radio->isSelected();
}

void turn(IWindow* w, bool on) {
  if (auto* check = dynamic_cast<ICheckBox*>(w)) check->select(on);
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) radio->select(on);
}

}  // namespace

void BitBoxes::show(unsigned long word) {
  const bool showing = std::exchange(showing_, true);
  // The radio buttons first off, so that selecting one clears no other.
  for (const BitBox& b : boxes_)
    if (IWindow* w = box(b.controlId); w && b.choices) turn(w, false);
  for (const BitBox& b : boxes_) {
    IWindow* w = box(b.controlId);
    if (!w) continue;
    if (b.choices) {
      if ((word & b.choices) == b.mask) turn(w, true);
    } else {
      turn(w, ((word & b.mask) == b.mask) != b.inverted);
    }
  }
  showing_ = showing;
}

bool BitBoxes::clicked(unsigned long controlId) {
  if (showing_) return true;  // the page setting its own boxes
  for (const BitBox& b : boxes_) {
    if (b.controlId != controlId) continue;
    IWindow* w = box(controlId);
    if (!w) return false;
    // Only a changed word is stored: the selected choice clicked again
    // leaves the part as it is.
    const unsigned long word = read_();
    if (b.choices) {
      if (const unsigned long next = (word & ~b.choices) | b.mask; isOn(w) && next != word) write_(next);
      show(read_());  // the boxes show the word as stored
    } else if (const unsigned long next = isOn(w) != b.inverted ? (word | b.mask) : (word & ~b.mask);
               next != word || storeOnEveryClick_) {
      write_(next);
    }
    if (after_) after_();
    w->setFocus();
    return true;
  }
  return false;
}

void BitBoxes::undo() {
  // Only the boxes' own bits go back: other pages may share the word.
  unsigned long own = 0;
  for (const BitBox& b : boxes_) own |= b.mask | b.choices;
  const unsigned long word = read_(), back = (word & ~own) | (start_ & own);
  if (word != back || storeOnEveryUndo_) write_(back);
  show(start_);
  if (after_) after_();
}

BitBoxes::Write guardedWrite(CommonNotebook& notebook, PWindow* part, BitBoxes::Write set) {
  return [&notebook, part, set = std::move(set)](unsigned long v) { notebook.writeAttribute(part, [&] { set(v); }); };
}

}  // namespace kapenb

namespace kapenb {

void refuseField(CommonNotebook& notebook, IWindow* field, unsigned long message) {
  notebook.showPageMessage(message);
  reselectFieldContents(field);
}

void reselectFieldContents(IWindow* field) {
  if (auto* entry = dynamic_cast<IEntryField*>(field)) {
    entry->setFocus();
    entry->selectRange(0, static_cast<unsigned long>(std::string(entry->text()).size()));
  } else if (auto* combo = dynamic_cast<IComboBox*>(field)) {
    combo->setFocus();
    combo->selectRange(0, static_cast<unsigned long>(std::string(combo->text()).size()));
  } else if (auto* spin = dynamic_cast<ISpinButton*>(field)) {
    spin->setFocus();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(spin->impl().widget)) box->selectAll();
  }
}

std::vector<std::string> blankWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool parseDigits(const std::string& text, unsigned long highest, unsigned long& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  unsigned long long v = 0;
  for (char c : text) {
    v = v * 10 + static_cast<unsigned long long>(c - '0');
    if (v > highest) return false;
  }
  value = static_cast<unsigned long>(v);
  return true;
}

NumberFields::NumberFields(PageDialog& page, CommonNotebook& notebook, std::vector<NumberField> fields)
    : page_(page), notebook_(notebook), fields_(std::move(fields)) {
  for (const NumberField& f : fields_) {
    // A read the part model fails is shown; the field shows what it gave.
    unsigned long value = 0;
    notebook_.guardedStep([&] {
      value = f.read();
      CommonNotebook::checkPartModel(notebook_.env());
    });
    start_.push_back(std::to_string(value));
    if (auto* entry = dynamic_cast<IEntryField*>(page_.control(f.controlId))) entry->setLimit(f.limit);
    if (IWindow* w = page_.control(f.controlId)) {
      w->setText(IString(start_.back().c_str()));
      selectOnFocus_.handleEventsFor(w);
    }
  }
}

NumberFields::~NumberFields() {
  for (const NumberField& f : fields_)
    if (IWindow* w = page_.control(f.controlId)) selectOnFocus_.stopHandlingEventsFor(w);
}

bool NumberFields::valueOf(unsigned long controlId, unsigned long& value) const {
  for (const NumberField& f : fields_) {
    if (f.controlId != controlId) continue;
    IWindow* w = page_.control(controlId);
    unsigned long v = 0;
    if (!w || !parseDigits(std::string(w->text()), f.highest, v) || v < f.lowest) return false;
    value = v;
    return true;
  }
  return false;
}

bool NumberFields::apply() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const NumberField& f = fields_[i];
    IWindow* w = page_.control(f.controlId);
    if (f.byOpeningText && w && std::string(w->text()) == start_[i]) continue;
    unsigned long value = 0;
    if (!valueOf(f.controlId, value) || (f.alsoValid && !f.alsoValid(value))) {
      refuseField(notebook_, w, f.message);
      return false;
    }
    if (f.byOpeningText || value != f.read())
      notebook_.writeAttribute(notebook_.editedControl(), [&] { f.write(value); });
  }
  return true;
}

void NumberFields::undo() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const NumberField& f = fields_[i];
    IWindow* w = page_.control(f.controlId);
    if (!w) continue;
    const std::string text(w->text());
    const unsigned long value = std::stoul(start_[i]);
    if (f.byOpeningText) {
      // Stored back only when the text's number is another: text that
      // holds no number counts as 0.
      const bool changed = std::strtoul(text.c_str(), nullptr, 10) != value;
      if (text != start_[i]) w->setText(IString(start_[i].c_str()));
      if (changed) notebook_.writeAttribute(notebook_.editedControl(), [&] { f.write(value); });
      continue;
    }
    if (!f.undoAlwaysStores && text == start_[i]) continue;
    w->setText(IString(start_[i].c_str()));
    notebook_.writeAttribute(f.undoAlwaysStores ? notebook_.editedControl() : nullptr, [&] { f.write(value); });
  }
}

}  // namespace kapenb

namespace kapenb {

namespace {

PageModalDialog::Driver& modalDriver() {
  static PageModalDialog::Driver d;
  return d;
}

}  // namespace

PageModalDialog::PageModalDialog(CommonNotebook& notebook, unsigned long dialogId, unsigned long titleTextId,
                                 Commands commands, bool commonTitleFirst)
    : notebook_(notebook), commands_(commands), result_(commands.cancel), handler_([this](unsigned long id) {
        if (id == commands_.ok) ok();
        if (id == commands_.cancel || id == kCommandCancel) end(commands_.cancel);
      }) {
  frame_ = std::make_unique<IFrameWindow>(IResourceId(dialogId, CommonNotebook::resources()));
  std::string own = notebook_.text(titleTextId).str(), common = notebook_.text(kOpenTitleText).str();
  if (commonTitleFirst) std::swap(own, common);
  frame_->setText(IString((own + " - " + common).c_str()));
  // Owned by the notebook's frame, served by the designer's help window, in
  // the designer's font.
  if (notebook_.windowHandle()) frame_->setOwner(&notebook_.frame());
  handler_.handleEventsFor(frame_.get());
  if (NylGlobal::pNylHelp) NylGlobal::pNylHelp->addAssociatedWindow(frame_.get());
  NylGlobal::setNiceFont(frame_->impl().widget);
}

PageModalDialog::~PageModalDialog() { handler_.stopHandlingEventsFor(frame_.get()); }

void PageModalDialog::useHelpButton(unsigned long buttonId) const {
  IWindow* help = control(buttonId);
  if (!help) return;
  auto* button = dynamic_cast<IPushButton*>(help);
  if (NylGlobal::pNylHelp && button)
    button->setHelpButton(true);
  else
    help->disable();
}

IWindow* PageModalDialog::control(unsigned long id) const { return frame_->windowWithId(id); }

void PageModalDialog::setDriver(Driver d) { modalDriver() = std::move(d); }

unsigned long PageModalDialog::run() {
  const ModalDialogNotice notice;
  if (modalDriver())
    modalDriver()(*this);
  else
    frame_->showModally();
  return result_;
}

void PageModalDialog::end(unsigned long result) {
  result_ = result;
  if (frame_->isModal()) frame_->dismiss(result);
}

void PageModalDialog::refuse(unsigned long fieldId, unsigned long message, bool withHelp) const {
  // The dialog owns the box that says why.
  notebook_.showOwnedPageMessage(message, frame_->impl().widget, withHelp);
  reselectFieldContents(control(fieldId));
}

void PageModalDialog::showMgrException(const MgrException& e) const {
  notebook_.showOwnedMgrException(e, frame_->impl().widget);
}

}  // namespace kapenb

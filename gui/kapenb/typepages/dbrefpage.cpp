#include "gui/kapenb/typepages/dbrefpage.h"

#include <utility>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

constexpr unsigned long kChooseReference = nbid::databaseReference::kChooseButton,
                        kRemoveReference = nbid::databaseReference::kRemoveButton;
// Prefix, first, middle, second-last, last.
constexpr std::array<unsigned long, 5> kPieceFields = {
    nbid::databaseReference::kLibraryValue, nbid::databaseReference::kFileValue, nbid::databaseReference::kPathValue,
    nbid::databaseReference::kRecordValue, nbid::databaseReference::kFieldValue};

ReferenceChooser& chooser() {
  static ReferenceChooser choose;
  return choose;
}

// What a chosen reference may have changed: read when the page is built,
// written back when the reference goes.
class Snapshot {
public:
  explicit Snapshot(PWindow* part, ormel::Environment* ev) : part_(part), ev_(ev) {
    name_ = textOrEmpty(part->_get_s_Name(ev));
    if (auto* text = dynamic_cast<PTextWindow*>(part)) text_ = textOrEmpty(text->_get_s_Text(ev));
    if (auto* lists = dynamic_cast<PMultTextWindow*>(part)) {
      for (unsigned char which : {0, 1}) {
        const long count = lists->getMultTextEntryCount(ev, which);
        for (long i = 0; i < count; ++i) values_[which].push_back(textOrEmpty(lists->getMultTextEntry(ev, i, which)));
      }
    }
    if (auto* f = dynamic_cast<PFormatTextWindow*>(part)) {
      chars_ = {f->_get_c_DBEditCode(ev), f->_get_c_DecimalSymbol(ev), f->_get_c_EditCode(ev),
                f->_get_c_ThousandSeparator(ev)};
      formatTexts_ = {textOrEmpty(f->_get_s_CurrencySymbol(ev)), textOrEmpty(f->_get_s_DBEditWord(ev)),
                      textOrEmpty(f->_get_s_EditWord(ev))};
      numbers_ = {f->_get_us_DBDataLength(ev), f->_get_us_DBDataType(ev),    f->_get_us_DBDecimalPlaces(ev),
                  f->_get_us_DBEdit(ev),       f->_get_us_DBEditCodeParm(ev), f->_get_us_DataLength(ev),
                  f->_get_us_DataType(ev),     f->_get_us_DecimalPlaces(ev), f->_get_us_Edit(ev),
                  f->_get_us_EditCodeParm(ev)};
    }
    if (auto* e = dynamic_cast<PFormatEntryWindow*>(part)) {
      checks_ = {e->_get_us_CompareOp(ev), e->_get_us_DBCompareOp(ev), e->_get_us_ValidityCheck(ev)};
      for (std::size_t i = 0; i < checkTexts_.size(); ++i)
        checkTexts_[i] = e->checkText(static_cast<PFormatEntryWindow::CheckText>(i));
    }
  }

  void restore() const {
    PWindow* p = part_;
    p->_set_s_Name(ev_, name_.c_str());
    if (auto* text = dynamic_cast<PTextWindow*>(p)) text->_set_s_Text(ev_, text_.c_str());
    if (auto* lists = dynamic_cast<PMultTextWindow*>(p)) {
      for (unsigned char which : {0, 1}) {
        for (long i = lists->getMultTextEntryCount(ev_, which) - 1; i >= 0; --i)
          lists->deleteMultTextEntry(ev_, i, which);
        for (std::size_t i = 0; i < values_[which].size(); ++i)
          lists->addMultTextEntry(ev_, values_[which][i].c_str(), static_cast<long>(i), which);
      }
    }
    if (auto* f = dynamic_cast<PFormatTextWindow*>(p)) {
      f->_set_c_DBEditCode(ev_, chars_[0]);
      f->_set_c_DecimalSymbol(ev_, chars_[1]);
      f->_set_c_EditCode(ev_, chars_[2]);
      f->_set_c_ThousandSeparator(ev_, chars_[3]);
      f->_set_s_CurrencySymbol(ev_, formatTexts_[0].c_str());
      f->_set_s_DBEditWord(ev_, formatTexts_[1].c_str());
      f->_set_s_EditWord(ev_, formatTexts_[2].c_str());
      f->_set_us_DBDataLength(ev_, numbers_[0]);
      f->_set_us_DBDataType(ev_, numbers_[1]);
      f->_set_us_DBDecimalPlaces(ev_, numbers_[2]);
      f->_set_us_DBEdit(ev_, numbers_[3]);
      f->_set_us_DBEditCodeParm(ev_, numbers_[4]);
      f->_set_us_DataLength(ev_, numbers_[5]);
      f->_set_us_DataType(ev_, numbers_[6]);
      f->_set_us_DecimalPlaces(ev_, numbers_[7]);
      f->_set_us_Edit(ev_, numbers_[8]);
      f->_set_us_EditCodeParm(ev_, numbers_[9]);
    }
    if (auto* e = dynamic_cast<PFormatEntryWindow*>(p)) {
      e->_set_us_CompareOp(ev_, checks_[0]);
      e->_set_us_DBCompareOp(ev_, checks_[1]);
      e->_set_us_ValidityCheck(ev_, checks_[2]);
      // The validation message is no part of what a reference brings.
      for (std::size_t i = 0; i < checkTexts_.size(); ++i)
        if (i != PFormatEntryWindow::kMessage)
          e->setCheckText(ev_, static_cast<PFormatEntryWindow::CheckText>(i), checkTexts_[i].c_str());
    }
  }

private:
  PWindow* part_;
  ormel::Environment* ev_;
  std::string name_, text_;
  std::array<std::vector<std::string>, 2> values_;
  std::array<char, 4> chars_{};
  std::array<std::string, 3> formatTexts_;
  std::array<unsigned short, 10> numbers_{};
  std::array<unsigned short, 3> checks_{};
  std::array<std::string, 7> checkTexts_;
};

class DatabaseReferencePage : public PageDialog {
public:
  DatabaseReferencePage(CommonNotebook& notebook, const PageEntry& entry, PDBWindow* part)
      : PageDialog(notebook, entry), part_(part), snapshot_(part, notebook.env()) {
    atOpening_ = reference();
    show(atOpening_);
    enableButtons(atOpening_.empty());
    for (unsigned long id : {kChooseReference, kRemoveReference})
      if (IWindow* button = control(id)) commands_.handleEventsFor(button);
  }

  ~DatabaseReferencePage() override {
    for (unsigned long id : {kChooseReference, kRemoveReference})
      if (IWindow* button = control(id)) commands_.stopHandlingEventsFor(button);
  }

  void undo() override {
    if (changed_) setReference(atOpening_);
  }

private:
  std::string reference() const { return textOrEmpty(part_->_get_s_DBRefField(env())); }

  void show(const std::string& ref) const {
    const ReferencePieces pieces = splitReference(ref);
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (IWindow* w = control(kPieceFields[i])) w->setText(IString(pieces[i].c_str()));
  }

  // Choose while there is no reference, Remove while there is one.
  void enableButtons(bool noReference) const {
    if (IWindow* w = control(kChooseReference)) w->enable(noReference);
    if (IWindow* w = control(kRemoveReference)) w->enable(!noReference);
  }

  void choose() {
    const std::string before = reference();
    if (chooser()) {
      const ModalDialogNotice notice;
      chooser()(part_);
    }
    const std::string after = reference();
    if (after == before) return enableButtons(true);
    changed_ = true;
    part_->makeObjectDirty(env());
    enableButtons(false);
    show(after);
    notebook_.attributeChanged("name");
  }

  void remove() {
    changed_ = true;
    setReference("");
    if (IWindow* w = control(kChooseReference)) w->setFocus();
  }

  void setReference(const std::string& ref) {
    if (ref == reference()) return;
    part_->_set_s_DBRefField(env(), ref.c_str());
    part_->makeObjectDirty(env());
    enableButtons(ref.empty());
    snapshot_.restore();
    show(ref);
    // The name, format, type, check and values went back: the other pages
    // show them.
    notebook_.attributeChanged("name");
  }

  PDBWindow* part_;
  Snapshot snapshot_;
  std::string atOpening_;
  bool changed_ = false;
  ICommandFunctionHandler commands_{[this](unsigned long id) {
    if (id == kChooseReference) choose();
    if (id == kRemoveReference) remove();
  }};
};

}  // namespace

ReferencePieces splitReference(const std::string& reference) {
  ReferencePieces pieces;
  if (reference.empty()) return pieces;
  std::string r = reference;
  if (const std::size_t g = r.find('>'); g != std::string::npos) {
    pieces[0] = g > 1 ? r.substr(1, g - 1) : std::string();
    r.erase(0, g + 1);
  }
  // The last two elements, from the end.
  for (std::size_t piece : {4u, 3u}) {
    const std::size_t q = r.rfind('/');
    if (q == std::string::npos) {
      pieces[piece] = r;
      r.clear();
      break;
    }
    pieces[piece] = r.substr(q + 1);
    r.erase(q);
  }
  // The first slash outside double quotes ends the first element.
  std::size_t slash = r.find('/'), quote = r.find('"');
  while (slash != std::string::npos && quote != std::string::npos && slash > quote) {
    const std::size_t closing = r.find('"', quote + 1);
    if (closing == std::string::npos) {
      slash = std::string::npos;
      break;
    }
    slash = r.find('/', closing + 1);
    quote = r.find('"', closing + 1);
  }
  pieces[1] = r.substr(0, slash);
  pieces[2] = slash == std::string::npos ? std::string() : r.substr(slash + 1);
  return pieces;
}

void setReferenceChooser(ReferenceChooser choose) { chooser() = std::move(choose); }

std::unique_ptr<PageDialog> makeDatabaseReferencePage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto* part = dynamic_cast<PDBWindow*>(notebook.editedControl()))
    return std::make_unique<DatabaseReferencePage>(notebook, entry, part);
  return nullptr;
}

}  // namespace kapenb

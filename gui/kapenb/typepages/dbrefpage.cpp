#include "gui/kapenb/typepages/dbrefpage.h"

#include <utility>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/partcanvas/dbreference.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/idynamiclinklibrary.h"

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
// written back, in the order read, when the reference goes. A combination
// box keeps its two value lists; the other parts their name, text, format
// and check (a setter may reset what follows it, so the order is fixed).
class Snapshot {
public:
  Snapshot(PWindow* part, ormel::Environment* ev, bool combination) : part_(part), ev_(ev) {
    if (combination) {
      auto* lists = dynamic_cast<PMultTextWindow*>(part);
      for (unsigned char which : {0, 1}) {
        const long count = lists ? lists->getMultTextEntryCount(ev, which) : 0;
        for (long i = 0; i < count; ++i) values_[which].push_back(textOrEmpty(lists->getMultTextEntry(ev, i, which)));
      }
      return;
    }
    auto* f = dynamic_cast<PFormatTextWindow*>(part);
    auto* e = dynamic_cast<PFormatEntryWindow*>(part);
    auto* t = dynamic_cast<PTextWindow*>(part);
    if (f)
      chars_ = {f->_get_c_DBEditCode(ev), f->_get_c_DecimalSymbol(ev), f->_get_c_EditCode(ev),
                f->_get_c_ThousandSeparator(ev)};
    const auto read = [](auto* on, auto get) { return on ? textOrEmpty(get(on)) : std::string(); };
    const auto check = [](PFormatEntryWindow* on, PFormatEntryWindow::CheckText which) {
      return on ? textOrEmpty(on->checkText(which)) : std::string();
    };
    texts_ = {check(e, PFormatEntryWindow::kCompareValue),
              read(f, [ev](auto* p) { return p->_get_s_CurrencySymbol(ev); }),
              check(e, PFormatEntryWindow::kDBCompareValue),
              read(f, [ev](auto* p) { return p->_get_s_DBEditWord(ev); }),
              check(e, PFormatEntryWindow::kDBRangeMin),
              check(e, PFormatEntryWindow::kDBRangeMax),
              read(f, [ev](auto* p) { return p->_get_s_EditWord(ev); }),
              textOrEmpty(part->_get_s_Name(ev)),
              read(t, [ev](auto* p) { return p->_get_s_Text(ev); }),
              check(e, PFormatEntryWindow::kRangeMin),
              check(e, PFormatEntryWindow::kRangeMax)};
    if (e) numbers_[0] = e->_get_us_CompareOp(ev), numbers_[1] = e->_get_us_DBCompareOp(ev);
    if (f)
      numbers_ = {numbers_[0],
                  numbers_[1],
                  f->_get_us_DBDataLength(ev),
                  f->_get_us_DBDataType(ev),
                  f->_get_us_DBDecimalPlaces(ev),
                  f->_get_us_DBEdit(ev),
                  f->_get_us_DBEditCodeParm(ev),
                  f->_get_us_DataLength(ev),
                  f->_get_us_DataType(ev),
                  f->_get_us_DecimalPlaces(ev),
                  f->_get_us_Edit(ev),
                  f->_get_us_EditCodeParm(ev),
                  0};
    if (e) numbers_[12] = e->_get_us_ValidityCheck(ev);
  }

  // The combination box's lists: each emptied from its last value down,
  // then filled again, the part model checked after each call (`check`).
  void restoreLists(const std::function<void()>& check) const {
    auto* lists = dynamic_cast<PMultTextWindow*>(part_);
    if (!lists) return;
    for (unsigned char which : {0, 1}) {
      for (long i = lists->getMultTextEntryCount(ev_, which) - 1; i >= 0; --i) {
        lists->deleteMultTextEntry(ev_, i, which);
        check();
      }
      for (std::size_t i = 0; i < values_[which].size(); ++i) {
        lists->addMultTextEntry(ev_, values_[which][i].c_str(), static_cast<long>(i), which);
        check();
      }
    }
  }

  // The other parts' attributes; what the setters report is not the page's.
  void restoreAttributes() const {
    auto* f = dynamic_cast<PFormatTextWindow*>(part_);
    auto* e = dynamic_cast<PFormatEntryWindow*>(part_);
    auto* t = dynamic_cast<PTextWindow*>(part_);
    if (f) {
      f->_set_c_DBEditCode(ev_, chars_[0]);
      f->_set_c_DecimalSymbol(ev_, chars_[1]);
      f->_set_c_EditCode(ev_, chars_[2]);
      f->_set_c_ThousandSeparator(ev_, chars_[3]);
    }
    if (e) e->setCheckText(ev_, PFormatEntryWindow::kCompareValue, texts_[0].c_str());
    if (f) f->_set_s_CurrencySymbol(ev_, texts_[1].c_str());
    if (e) e->setCheckText(ev_, PFormatEntryWindow::kDBCompareValue, texts_[2].c_str());
    if (f) f->_set_s_DBEditWord(ev_, texts_[3].c_str());
    if (e) e->setCheckText(ev_, PFormatEntryWindow::kDBRangeMin, texts_[4].c_str()), e->setCheckText(ev_, PFormatEntryWindow::kDBRangeMax, texts_[5].c_str());
    if (f) f->_set_s_EditWord(ev_, texts_[6].c_str());
    part_->_set_s_Name(ev_, texts_[7].c_str());
    if (t) t->_set_s_Text(ev_, texts_[8].c_str());
    if (e) e->setCheckText(ev_, PFormatEntryWindow::kRangeMin, texts_[9].c_str()), e->setCheckText(ev_, PFormatEntryWindow::kRangeMax, texts_[10].c_str());
    if (e) e->_set_us_CompareOp(ev_, numbers_[0]), e->_set_us_DBCompareOp(ev_, numbers_[1]);
    if (f) {
      f->_set_us_DBDataLength(ev_, numbers_[2]);
      f->_set_us_DBDataType(ev_, numbers_[3]);
      f->_set_us_DBDecimalPlaces(ev_, numbers_[4]);
      f->_set_us_DBEdit(ev_, numbers_[5]);
      f->_set_us_DBEditCodeParm(ev_, numbers_[6]);
      f->_set_us_DataLength(ev_, numbers_[7]);
      f->_set_us_DataType(ev_, numbers_[8]);
      f->_set_us_DecimalPlaces(ev_, numbers_[9]);
      f->_set_us_Edit(ev_, numbers_[10]);
      f->_set_us_EditCodeParm(ev_, numbers_[11]);
    }
    if (e) e->_set_us_ValidityCheck(ev_, numbers_[12]);
  }

private:
  PWindow* part_;
  ormel::Environment* ev_;
  std::array<std::vector<std::string>, 2> values_;
  std::array<char, 4> chars_{};
  // Compare value, currency symbol, database compare value, database edit
  // word, database range minimum and maximum, edit word, name, text, range
  // minimum and maximum.
  std::array<std::string, 11> texts_;
  // Compare operation, database compare operation, database length, type,
  // decimals, edit and edit code parameter, length, type, decimals, edit,
  // edit code parameter, validity check.
  std::array<unsigned short, 13> numbers_{};
};

// The database reference library's chooser, loaded by name: it sets the
// part's reference (and what the field brings) or leaves it. Without the
// library the user is told, and nothing changes.
void runLibraryChooser(CommonNotebook& notebook, PWindow* part) {
  try {
    std::string name = OmnuiControls::moduleCode();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const IDynamicLinkLibrary library((name + "DBRF").c_str());
    const auto run = reinterpret_cast<ChooseDBRefField>(library.procAddress(kDBRefField));
    run(&notebook.frame(), part, notebook.env());
  } catch (const IException& e) {
    notebook.showPageText(std::string(e.text()));
  }
}

class DatabaseReferencePage : public PageDialog {
public:
  DatabaseReferencePage(CommonNotebook& notebook, const PageEntry& entry, PDBWindow* part)
      : PageDialog(notebook, entry),
        part_(part),
        combination_((static_cast<unsigned>(part->queryControlType(notebook.env())) & 0xFFFF) ==
                     static_cast<unsigned>(ClassEnum::ComboBox)),
        snapshot_(part, notebook.env(), combination_) {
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
    {
      const ModalDialogNotice notice;
      // The main window took input from every notebook: this one, which
      // owns the chooser, takes it again.
      notebook_.enableFrame();
      if (chooser())
        chooser()(part_);
      else
        runLibraryChooser(notebook_, part_);
    }
    const std::string after = reference();
    if (after == before) return enableButtons(true);
    changed_ = true;
    notebook_.guardedStep([&] {
      part_->makeObjectDirty(env());
      CommonNotebook::checkPartModel(env());
    });
    enableButtons(false);
    announce(after);
  }

  void remove() {
    changed_ = true;
    setReference("");
    if (IWindow* w = control(kChooseReference)) w->setFocus();
  }

  void setReference(const std::string& ref) {
    if (ref == reference()) return;
    // A failure here is shown and ends it: nothing goes back, no page hears.
    const bool stored = notebook_.guardedStep([&] {
      part_->_set_s_DBRefField(env(), ref.c_str());
      CommonNotebook::checkPartModel(env());
      part_->makeObjectDirty(env());
      CommonNotebook::checkPartModel(env());
    });
    if (!stored) return;
    enableButtons(ref.empty());
    if (combination_)
      // A failure is shown and ends the list work; the reference is shown.
      notebook_.guardedStep([&] { snapshot_.restoreLists([&] { CommonNotebook::checkPartModel(env()); }); });
    else
      snapshot_.restoreAttributes();
    announce(ref);
  }

  // The name, format, type, check and values may have changed with the
  // reference: the other pages show them.
  void announce(const std::string& ref) {
    show(ref);
    notebook_.attributeChanged("name");
  }

  PDBWindow* part_;
  bool combination_;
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

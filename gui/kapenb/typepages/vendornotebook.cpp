#include "gui/kapenb/typepages/vendornotebook.h"

#include <algorithm>
#include <memory>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbox.h"

namespace kapenb {

namespace {

constexpr unsigned long kRowsView = 20101, kRows = 20102, kRowsPlace = nbid::vendorAttributes::kControlValue,
                        kUndo = nbid::kUndoPage, kLabelBase = 20200, kControlBase = 20300;
constexpr unsigned long kMostAttributes = 9999;
constexpr long kRowHeight = 28, kRowGap = 6, kLeft = 10, kTop = 10, kNarrowest = 100, kScrollBarRoom = 20;

VendorPartLookup& lookup() {
  static VendorPartLookup find;
  return find;
}

std::function<void(const std::string&)>& errorSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

// The attribute names: the words after the first.
std::vector<std::string> attributeNames(VendorPartInterface& vendor) {
  std::vector<std::string> names = blankWords(vendor.persistentAttributeNames(kMostAttributes));
  if (!names.empty()) names.erase(names.begin());
  return names;
}

// One row: the attribute's description and the control of its value.
struct AttributeRow {
  enum Kind { Text, Choice, Number };
  VendorPartAttribute* attribute = nullptr;
  Kind kind = Text;
  std::unique_ptr<IStaticText> label;
  std::unique_ptr<IWindow> control;
  std::string initial, stored;
  bool marked = false;  // shown in the error colours once

  std::string value() const {
    if (auto* spin = dynamic_cast<ISpinButton*>(control.get())) return std::to_string(spin->value());
    return std::string(control->text());
  }
  void show(const std::string& text) const {
    if (auto* spin = dynamic_cast<ISpinButton*>(control.get())) {
      spin->spinTo(std::strtol(text.c_str(), nullptr, 10));
    } else if (auto* choices = dynamic_cast<ITextSpinButton*>(control.get())) {
      for (unsigned long i = 0; i < choices->count(); ++i)
        if (std::string(choices->textAt(i)) == text) choices->spinToPosition(i);
    } else {
      control->setText(IString(text.c_str()));
    }
  }
  // The error colours on, or the control's own colours back once it had them.
  void markError(bool on) {
    if (on) {
      control->setBackgroundColor(IColor(IColor::blue));
      control->setForegroundColor(IColor(IColor::white));
      marked = true;
    } else if (marked) {
      control->resetColors();
    }
  }
};

// The page's own event: the check of a refused value, finished once the
// focus has moved on.
constexpr unsigned long kErrorEvent = 1624;
constexpr std::size_t kNoErrorRow = 999999;

class ErrorEvents : public IHandler {
public:
  explicit ErrorEvents(std::function<void(unsigned long, std::size_t)> arrived) : arrived_(std::move(arrived)) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != kErrorEvent) return false;
    arrived_(event.parameter1().asUnsignedLong(), static_cast<std::size_t>(event.parameter2().asUnsignedLong()));
    return true;
  }

private:
  std::function<void(unsigned long, std::size_t)> arrived_;
};

// The attribute page: a row per attribute the vendor library lists, each
// value checked by its attribute and stored as soon as the user leaves its
// control (a spin button: at each change). A refused value shows in the
// error colours; once the focus has moved on the attribute's error text is
// told and the last valid value comes back. A part that lists no attribute
// gets an empty page.
class VendorAttributePage : public PageDialog {
public:
  VendorAttributePage(CommonNotebook& notebook, const PageEntry& entry, VendorPartInterface* vendor)
      : PageDialog(notebook, entry) {
    // The rows lie on a canvas in a scrolling view in the place the
    // template keeps for them, so that every row can be reached.
    if (IWindow* place = control(kRowsPlace)) {
      IRectangle at = place->rect();
      place->hide();
      // As wide as the widest page built before it: the rows take the room
      // the notebook gives every page.
      const ISize own = window()->minimumSize();
      if (const long widest = CommonNotebook::largestPageWidth(); widest > own.width()) {
        window()->setMinimumSize(ISize(widest, own.height()));
        at = IRectangle(at.minX(), at.minY(), at.maxX() + widest - own.width(), at.maxY());
      }
      view_ = std::make_unique<IViewPort>(kRowsView, window(), window(), at);
      rowsCanvas_ = std::make_unique<ICanvas>(kRows, view_.get(), view_.get(),
                                               IRectangle(IPoint(0, 0), ISize(at.width() - kScrollBarRoom, at.height())));
      if (vendor) populate(*vendor, *rowsCanvas_);
      const ISize all(at.width() - kScrollBarRoom,
                      std::max(kTop + static_cast<long>(rows_.size()) * (rowHeight_ + kRowGap), at.height()));
      rowsCanvas_->sizeTo(all);
      view_->setViewWindowSize(all);
      view_->setScrollIncrements(ISize(rowHeight_, rowHeight_ + kRowGap));
    }
    if (IWindow* undo = control(kUndo)) undoClicks_.handleEventsFor(undo);
    if (window()) errorEvents_.handleEventsFor(window());
  }

  ~VendorAttributePage() override {
    if (IWindow* undo = control(kUndo)) undoClicks_.stopHandlingEventsFor(undo);
    if (window()) errorEvents_.stopHandlingEventsFor(window());
    for (AttributeRow& row : rows_) {
      leaves_.stopHandlingEventsFor(row.control.get());
      changes_.stopHandlingEventsFor(row.control.get());
    }
    rows_.clear();
    rowsCanvas_.reset();
    view_.reset();
  }

  // Every value is stored when its control is left; a value the focus did
  // not leave (Enter on the default button) is stored here the same way.
  bool apply() override {
    for (std::size_t i = 0; i < rows_.size() && !errorFlag_; ++i) store(i);
    return !errorFlag_;
  }

  // Each row's first value back in the part, in row order, without marking
  // the part changed; a failure of the part model ends it at that row.
  void undo() override {
    for (AttributeRow& row : rows_) {
      {
        Quiet quiet(quiet_);
        row.show(row.initial);
      }
      const bool stored = notebook_.guardedStep([&] {
        row.attribute->setFromString(row.value());
        row.stored = row.attribute->asStringValue();
        CommonNotebook::checkPartModel(env());
      });
      if (!stored) return;
    }
  }

  // The row canvas takes the focus: Tab goes on to the first row.
  void setInitialFocus() override {
    if (rowsCanvas_)
      rowsCanvas_->setFocus();
    else
      PageDialog::setInitialFocus();
  }

  std::size_t rowCount() const { return rows_.size(); }

private:
  void populate(VendorPartInterface& vendor, ICanvas& canvas) {
    for (const std::string& name : attributeNames(vendor)) {
      VendorPartAttribute* attribute = vendor.persistentAttribute(name);
      if (!attribute) continue;  // a name the part does not answer
      AttributeRow row;
      row.attribute = attribute;
      row.kind = attribute->isEnumerated() ? AttributeRow::Choice
                 : attribute->hasRange()   ? AttributeRow::Number
                                           : AttributeRow::Text;
      rows_.push_back(std::move(row));
    }
    // The labels first: the widest description in the labels' font gives
    // their width, the font's character height the rows' height.
    long labelWidth = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      AttributeRow& row = rows_[i];
      const IString description(row.attribute->description().c_str());
      row.label = std::make_unique<IStaticText>(kLabelBase + static_cast<unsigned long>(i), &canvas, &canvas,
                                                IRectangle(), description);
      labelWidth = std::max(labelWidth, static_cast<long>(row.label->font().textWidth(description)));
    }
    if (!rows_.empty()) rowHeight_ = static_cast<long>(rows_.front().label->font().maxCharHeight()) + 6;
    const long controlWidth = std::max(kNarrowest, canvas.size().width() - 15 - labelWidth - 2 * kLeft);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      AttributeRow& row = rows_[i];
      const long y = kTop + static_cast<long>(i) * (rowHeight_ + kRowGap);
      const auto index = static_cast<unsigned long>(i);
      row.label->moveSizeTo(IRectangle(IPoint(kLeft, y), ISize(labelWidth, rowHeight_)));
      const IRectangle place(IPoint(kLeft + labelWidth + 10, y), ISize(controlWidth, rowHeight_));
      VendorPartAttribute& a = *row.attribute;
      Quiet quiet(quiet_);
      switch (row.kind) {
        case AttributeRow::Text: {
          auto field = std::make_unique<IEntryField>(kControlBase + index, &canvas, &canvas, place);
          field->setLimit(2048);
          field->setText(IString(a.asStringValue().c_str()));
          leaves_.handleEventsFor(field.get());
          row.control = std::move(field);
          break;
        }
        case AttributeRow::Choice: {
          auto choices = std::make_unique<ITextSpinButton>(kControlBase + index, &canvas, &canvas, place);
          for (const std::string& choice : blankWords(a.enumeration())) choices->addText(IString(choice.c_str()));
          changes_.handleEventsFor(choices.get());
          row.control = std::move(choices);
          row.show(a.asStringValue());
          break;
        }
        case AttributeRow::Number: {
          auto spin = std::make_unique<ISpinButton>(kControlBase + index, &canvas, &canvas, place);
          spin->setRange(a.range().first, a.range().second);
          if (a.type() == 1) spin->spinTo(a.longValue());
          if (a.type() == 2) spin->spinTo(static_cast<long>(a.unsignedLongValue()));
          changes_.handleEventsFor(spin.get());
          row.control = std::move(spin);
          break;
        }
      }
      row.initial = row.stored = row.value();
    }
  }

  // A control left or spun: a valid value is stored in the attribute and
  // the part marked changed; a refused one shows in the error colours and
  // is told once the focus has moved on. A value as stored is left alone.
  void controlChanged(unsigned long id) {
    if (quiet_ || id < kControlBase || id - kControlBase >= rows_.size()) return;
    store(id - kControlBase);
  }

  void store(std::size_t index) {
    AttributeRow& row = rows_[index];
    const std::string value = row.value();
    if (value == row.stored) return;
    if (row.attribute->validate(value) == 0) {
      const bool stored = notebook_.writeAttribute(part(), [&] {
        row.attribute->setFromString(value);
        row.stored = row.attribute->asStringValue();
      });
      if (stored) {
        row.markError(false);
        errorFlag_ = false;
      }
      return;
    }
    notebook_.guardedStep([&] {
      errorFlag_ = true;
      row.markError(true);
      errorRow_ = index;
      window()->postEvent(kErrorEvent, reinterpret_cast<unsigned long>(this), static_cast<unsigned long>(index));
      CommonNotebook::checkPartModel(env());
    });
  }

  // The posted check: a value put right meanwhile is taken as it is;
  // else the attribute's error text is told and the row gets its last
  // valid value and the focus.
  void errorArrived(unsigned long page, std::size_t index) {
    if (page != reinterpret_cast<unsigned long>(this) || index >= rows_.size()) return;
    AttributeRow& row = rows_[index];
    if (row.attribute->validate(row.value()) == 0) {
      row.markError(false);
      errorFlag_ = false;
      return;
    }
    showError(row.attribute->errorString());
    setFocusOnError();
  }

  void setFocusOnError() {
    if (errorRow_ >= rows_.size()) return;
    AttributeRow& row = rows_[errorRow_];
    {
      Quiet quiet(quiet_);
      row.show(row.stored);
    }
    row.markError(false);
    errorFlag_ = false;
    // The refused row in sight, with the focus.
    if (view_) view_->scrollViewTo(IPoint(0, row.control->position().y() - kTop));
    row.control->setFocus();
  }

  void showError(const std::string& text) const {
    if (errorSink()) {
      errorSink()(text);
      return;
    }
    notebook_.showPageText(text);
  }

  std::unique_ptr<IViewPort> view_;
  std::unique_ptr<ICanvas> rowsCanvas_;
  std::vector<AttributeRow> rows_;
  long rowHeight_ = kRowHeight;
  bool quiet_ = false, errorFlag_ = false;
  std::size_t errorRow_ = kNoErrorRow;
  FocusForwarder leaves_{[this](unsigned long id) { controlChanged(id); }, true};
  EditForwarder changes_{[this](unsigned long id) { controlChanged(id); }};
  ErrorEvents errorEvents_{[this](unsigned long page, std::size_t index) { errorArrived(page, index); }};
  ICommandFunctionHandler undoClicks_{[this](unsigned long id) {
    if (id == kUndo) notebook_.command(kCommandPageUndo);
  }};
};

}  // namespace

void setVendorPartLookup(VendorPartLookup find) { lookup() = std::move(find); }

VendorPartInterface* vendorPartInterface(PWindow* part) { return lookup() && part ? lookup()(part) : nullptr; }

void setVendorErrorSink(std::function<void(const std::string&)> sink) { errorSink() = std::move(sink); }

bool isVendorPart(PWindow* part, ormel::Environment* ev) {
  return (static_cast<unsigned long>(part->queryControlType(ev)) & 0xffff) == kVendorPartType;
}

std::vector<PageEntry> pagesOfPart(PWindow* part, ormel::Environment* ev) {
  if (!isVendorPart(part, ev)) return pagesOfType(static_cast<unsigned long>(part->queryControlType(ev)));
  const std::vector<PageEntry> common = pagesOfType(15);  // general and notes
  std::vector<PageEntry> pages{common.front()};
  if (part->fontAreas(ev) != 0) pages.push_back({nbid::font::kPage, nbtext::kTabFont, PageKind::Font});
  VendorPartInterface* vendor = vendorPartInterface(part);
  if (vendor && (vendor->hasBkgdColorPage() || vendor->hasFrgdColorPage()))
    pages.push_back({nbid::colour::kPage, nbtext::kTabColour, PageKind::Colour});
  if (vendor && !attributeNames(*vendor).empty()) pages.push_back({kVendorAttributesDialog, 0, PageKind::Other});
  pages.push_back(common.back());
  return pages;
}

void showVendorTexts(CommonNotebook& notebook) {
  VendorPartInterface* vendor = vendorPartInterface(notebook.editedControl());
  if (!vendor) return;
  notebook.frame().setText(IString(vendor->notebookTitle().c_str()));
  const std::size_t page = notebook.pageIndexOfDialog(kVendorAttributesDialog);
  if (page < notebook.pageCount()) notebook.notebookControl().setTabText(page, IString(vendor->tabText().c_str()));
}

std::unique_ptr<IHTMLHelpWindow> makeVendorHelp(CommonNotebook& notebook) {
  VendorPartInterface* vendor = vendorPartInterface(notebook.editedControl());
  if (!vendor || vendor->partHelpId() == 0) return nullptr;
  auto help = std::make_unique<IHTMLHelpWindow>(&notebook.frame());
  try {
    help->addLibraries((vendor->libraryName() + ".idm").c_str());
  } catch (const IException&) {
    // Without its help library the notebook works all the same.
  }
  if (const std::string title = vendor->helpTitle(); !title.empty()) help->setTitle(IString(title.c_str()));
  help->setSubitemNotFoundPanel(vendor->partHelpId());
  return help;
}

std::unique_ptr<PageDialog> makeVendorAttributePage(CommonNotebook& notebook, const PageEntry& entry) {
  return std::make_unique<VendorAttributePage>(notebook, entry, vendorPartInterface(notebook.editedControl()));
}

}  // namespace kapenb

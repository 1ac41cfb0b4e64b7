/*
 * Builds the live windows that the designer shows for parts drawn by controlkit controls, and
 * finds those controls again later. A make function creates a KitWindow, builds the control on its
 * host window from the part's attributes and hands it over with hold(), along with the way to size
 * it. From then on the window travels as a plain QWidget. The held functions cast it back and
 * compare the exact control type, so a foreign window gives null. Updates in place, such as a new
 * text, the container's headings or a changed subfile column, rest on these lookups.
 */
#include "gui/partmodel/builder/kitwindows.h"

#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>

#include "gui/controlkit/components/ocxpart.h"
#include "gui/controlkit/subfile/acontainer.h"
#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/amediapanel.h"
#include "gui/controlkit/media/designcontainer.h"
#include "gui/controlkit/fields/entryfield.h"
#include "gui/controlkit/subfile/subfile.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"

using controlkit::AContainer;
using controlkit::AContainerControl;
using controlkit::AEntryField;
using controlkit::AImage;
using controlkit::AMediaPanel;
using controlkit::AStaticText;
using controlkit::ASubfile;
using controlkit::SubfileColumnSpec;

namespace {

// The host window and the controls below share this ID, apart from the OCX control, which takes
// the ID of its part.
constexpr unsigned long kControlId = 1;
constexpr unsigned short kLongestField = 255;
constexpr unsigned short kColumnLength = 10;

// The class-library window the control stands in: a child widget of the
// part's live window, which the window owns.
class HostWindow : public IWindow {
public:
  // The callback ignores the parent it is offered and makes its widget a child of `outer`, so that
  // KitWindow's resizeEvent can lay it over the whole window.
  explicit HostWindow(QWidget* outer)
      : IWindow([outer](QWidget*) { return new QWidget(outer); }, kControlId, nullptr) {}
  QWidget* widget() const { return ownWidget(); }
};

// The part's live window: it holds the host window and the control (and
// what the control shows), sizes them with itself and lets them go before
// its own widget goes.
class KitWindow : public QWidget {
public:
  explicit KitWindow(QWidget* parent) : QWidget(parent), host_(std::make_unique<HostWindow>(this)) {
    host_->widget()->show();
  }
  ~KitWindow() override {
    // The control first, then what it shows, then its host.
    control_.reset();
    // The explicit order is needed: left to themselves, members are destroyed from the last
    // declared to the first, so model_ would go before control_ while a subfile's grid still
    // points to its subfile.
    model_.reset();
    host_.reset();
  }
  IWindow* host() const { return host_.get(); }
  // Takes over the control and forgets its type except for the type_info that held() compares. The
  // size function is not called here: the control already has its rectangle from its constructor,
  // and the first call comes with the next resize event.
  template <class Control>
  Control* hold(std::unique_ptr<Control> control, std::function<void(Control&, const ISize&)> size) {
    Control* c = control.get();
    // The function keeps a bare pointer, which is good only while control_ holds the control.
    sizeControl_ = [c, size](const ISize& s) { size(*c, s); };
    // A void pointer cannot be deleted as it is, so the deleter casts back to the type the control
    // came in with.
    control_ = std::shared_ptr<void>(control.release(), [](void* p) { delete static_cast<Control*>(p); });
    controlType_ = &typeid(Control);
    return c;
  }
  // Gives the control back only under the very type passed to hold(). A base or derived type gives
  // null, because the cast from void* is right for the exact type alone. Asking a window that
  // holds an AMediaPanel for an AImage gives null, as does a window without a control.
  template <class Control>
  Control* held() const {
    return controlType_ && *controlType_ == typeid(Control) ? static_cast<Control*>(control_.get()) : nullptr;
  }
  // Keeps alive an object that the control refers to but does not own, such as the subfile behind
  // a grid. It goes after the control.
  void keep(std::shared_ptr<void> model) { model_ = std::move(model); }

protected:
  // The host is sized first and the control inside it second, both from the event's size: at 120
  // by 30 each covers (0, 0) to (120, 30). Until hold() has run there is no size function, and
  // calling an empty one would throw.
  void resizeEvent(QResizeEvent* event) override {
    host_->widget()->setGeometry(0, 0, event->size().width(), event->size().height());
    if (sizeControl_) sizeControl_(ISize(event->size().width(), event->size().height()));
  }

private:
  std::unique_ptr<HostWindow> host_;
  std::shared_ptr<void> control_;
  std::shared_ptr<void> model_;
  std::function<void(const ISize&)> sizeControl_;
  const std::type_info* controlType_ = nullptr;
};

// The part's size placed at the origin, since the control sits in a window of its own. Either side
// is at least 1: a part of width 0 and height 20 gives a rectangle of 1 by 20.
IRectangle fullRect(PWindow* part, ormel::Environment* ev) {
  return IRectangle(0, 0, std::max(1L, part->_get_l_Width(ev)), std::max(1L, part->_get_l_Height(ev)));
}

// The usual size function for hold(): the control fills the host from its corner. Controls that
// must also arrange their contents bring their own function instead.
template <class Control>
void sizeWindow(Control& c, const ISize& s) {
  c.moveSizeTo(IRectangle(IPoint(0, 0), s));
}

// A part without a text gives an empty string, so callers need no null check.
IString textOf(PWindow* part, ormel::Environment* ev) {
  const char* text = part->queryWindowText(ev);
  return IString(text ? text : "");
}

// A field's length as the control takes it: a part without one holds any text.
unsigned short lengthOf(PFormatTextWindow* f, ormel::Environment* ev) {
  const unsigned short n = f->_get_us_DataLength(ev);
  return n == 0 ? kLongestField : n;
}

}  // namespace

QWidget* makeEntryFieldWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  // The type is tested before the window is made, so a part of another kind is turned down with
  // nothing to release.
  auto* f = dynamic_cast<PFormatEntryWindow*>(part);
  if (f == nullptr) return nullptr;
  auto* window = new KitWindow(parent);
  auto field = std::make_unique<AEntryField>(
      kControlId, window->host(), window->host(), fullRect(part, ev), f->_get_us_DataType(ev), lengthOf(f, ev),
      f->_get_us_DecimalPlaces(ev), f->_get_us_Edit(ev), f->_get_c_EditCode(ev), f->_get_us_EditCodeParm(ev),
      f->_get_s_EditWord(ev), "", f->_get_c_DecimalSymbol(ev), f->_get_c_ThousandSeparator(ev),
      f->_get_s_CurrencySymbol(ev), f->_get_us_ValidityCheck(ev), f->_get_us_CompareOp(ev),
      f->checkText(PFormatEntryWindow::kCompareValue), f->checkText(PFormatEntryWindow::kRangeMin),
      f->checkText(PFormatEntryWindow::kRangeMax));
  // The design shows the part's text as it stands, unchecked.
  field->setText(textOf(part, ev));
  // Until this call the unique_ptr owns the control, and afterwards the window does. The type
  // named here must match the one showKitText() asks for.
  window->hold<AEntryField>(std::move(field), sizeWindow<AEntryField>);
  return window;
}

QWidget* makeStaticTextWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  auto* window = new KitWindow(parent);
  // Unlike the entry field, a part without format attributes is still shown. It takes type 0, the
  // longest length of 255, no edit code or edit word, a point for decimals and a comma for
  // thousands.
  auto* f = dynamic_cast<PFormatTextWindow*>(part);
  auto text = std::make_unique<AStaticText>(
      kControlId, window->host(), window->host(), fullRect(part, ev), f ? f->_get_us_DataType(ev) : 0,
      f ? lengthOf(f, ev) : kLongestField, f ? f->_get_us_DecimalPlaces(ev) : 0, f ? f->_get_us_Edit(ev) : 0,
      f ? f->_get_c_EditCode(ev) : '\0', f ? f->_get_us_EditCodeParm(ev) : 0, f ? f->_get_s_EditWord(ev) : "", "",
      f ? f->_get_c_DecimalSymbol(ev) : '.', f ? f->_get_c_ThousandSeparator(ev) : ',',
      f ? f->_get_s_CurrencySymbol(ev) : "");
  text->setText(textOf(part, ev));
  window->hold<AStaticText>(std::move(text), sizeWindow<AStaticText>);
  return window;
}

namespace {

// The column of a subfile entry field: named after the part, headed by the
// lines of its text; its four options (hidden, read-only, heading and data
// alignment), its field's format and check, and its width. A column
// without a length of its own is as wide as ten characters.
SubfileColumnSpec columnSpecOf(ormel::Environment* ev, PWindow* column) {
  SubfileColumnSpec spec;
  const char* name = column->_get_s_Name(ev);
  spec.name = IString(name ? name : "");
  // Only line ends at the back are dropped, so that they add no empty heading lines:
  // "Amount\nDue\n\n" becomes "Amount\nDue", with its inner break kept.
  std::string heading = OmnuiControls::getExternalText(ev, column, 0);
  while (!heading.empty() && heading.back() == '\n') heading.pop_back();
  spec.heading = IString(heading);
  // The style word is taken apart into these four slots, which are passed by reference. Their
  // order must match the four assignments that follow the call.
  unsigned long options[4] = {0, 0, 0, 0};
  OmnuiControls::subfileColumnOptions(column->_get_ul_TolqaStyles(ev), options[0], options[1], options[2],
                                      options[3]);
  spec.hidden = static_cast<int>(options[0]);
  spec.readOnly = static_cast<int>(options[1]);
  spec.headingAlign = static_cast<int>(options[2]);
  spec.dataAlign = static_cast<int>(options[3]);
  if (auto* f = dynamic_cast<PFormatEntryWindow*>(column)) {
    // The fallback here is 10 characters and not the 255 of lengthOf(), because this length also
    // decides how wide the column is.
    spec.length = f->_get_us_DataLength(ev) == 0 ? kColumnLength : f->_get_us_DataLength(ev);
    // The flag is the reverse of the data type: type 0 gives 1, any other type gives 0.
    spec.numeric = f->_get_us_DataType(ev) == 0 ? 1 : 0;
    spec.decimals = f->_get_us_DecimalPlaces(ev);
    spec.editType = f->_get_us_Edit(ev);
    spec.editCode = f->_get_c_EditCode(ev);
    spec.editModifier = f->_get_us_EditCodeParm(ev);
    spec.editWord = IString(f->_get_s_EditWord(ev));
    spec.decimalMark = f->_get_c_DecimalSymbol(ev);
    spec.thousandsMark = f->_get_c_ThousandSeparator(ev);
    spec.currencySymbol = IString(f->_get_s_CurrencySymbol(ev));
    spec.errorMessage = IString(f->_get_s_ValidationMessage(ev));
  }
  // For a part of another class the width keeps the value that a new spec starts with.
  if (auto* c = dynamic_cast<KAPESSubfileEntryField*>(column)) spec.width = c->_get_l_ColumnWidth(ev);
  return spec;
}

}  // namespace

SubfileColumnPlace subfileColumnPlace(ormel::Environment* ev, PWindow* column) {
  auto* subfile = dynamic_cast<PContainerWindow*>(column->get_pPWParent(ev));
  // The part model reports failures through the exception state of the part, so it is read after
  // each lookup. A failure gives the empty place, whose null subfile the callers test for.
  if (!subfile || column->checkException(ev)) return {};
  const long index = subfile->getIndexOfPWindowWithID(ev, column->_get_ul_ID(ev));
  if (column->checkException(ev)) return {};
  // The index counts from 0 and the column numbers from 1, so the child at index 0 has column 1.
  // The subfile is null when the parent has no live window or one that holds no grid.
  return {heldSubfile(subfile->get_pIWindow(ev)), static_cast<unsigned long>(index + 1)};
}

// Gives -1 when no live subfile shows the column, which keeps that case apart from a real width.
long OmnuiControls::liveColumnWidth(ormel::Environment* ev, PWindow* column) {
  const SubfileColumnPlace place = subfileColumnPlace(ev, column);
  return place.subfile ? static_cast<long>(place.subfile->getColumnWidth(place.number)) : -1;
}

void rebuildSubfileColumn(ormel::Environment* ev, PWindow* column) {
  const SubfileColumnPlace place = subfileColumnPlace(ev, column);
  if (!place.subfile) return;
  // Read before changeColumn(), which replaces the definition; afterwards the old data width could
  // no longer be compared with the new one.
  const unsigned long dataWidth = place.subfile->getColumnDataWidth(place.number);
  // The new definition's width follows from its data; the part's own width
  // is given below when the data length stayed.
  SubfileColumnSpec spec = columnSpecOf(ev, column);
  spec.width = -1;
  place.subfile->changeColumn(place.number, spec);
  auto* c = dynamic_cast<KAPESSubfileEntryField*>(column);
  if (!c) return;
  // The stored width holds while the data length stays; a new length takes
  // the width the subfile gives it.
  if (spec.length == dataWidth) {
    place.subfile->setColumnWidth(place.number, c->_get_l_ColumnWidth(ev));
  } else {
    c->_set_l_ColumnWidth(ev, static_cast<long>(place.subfile->getColumnWidth(place.number)));
    column->refreshSettingsNotebook(ev, "styles");
  }
}

// The look of a subfile from its style word: selection kind and options,
// leading column space, separators, and the record buttons.
void applySubfileStyles(ormel::Environment* ev, PWindow* part, ASubfile& subfile) {
  auto* p = dynamic_cast<KAPESSubfile*>(part);
  if (!p) return;
  namespace sf = subfilestyle;
  const unsigned long styles = p->_get_ul_SubfileStyles(ev);
  // The subfile's switches are numbers, so a set bit becomes 1 whatever its place in the word.
  const auto on = [styles](unsigned long bit) { return (styles & bit) ? 1 : 0; };
  subfile.setSubfileAttributes(static_cast<ASubfile::SELECTION>(p->getSelection(ev)), 1, 1,
                               on(sf::kSelectionOption1), on(sf::kSelectionOption2));
  subfile.enableLeadingColSpace(on(sf::kLeadingColSpace));
  subfile.showVerticalSeparator(on(sf::kVerticalSeparator));
  subfile.showItemHSeparator(on(sf::kItemHSeparator));
  subfile.showButtons(on(sf::kButtonsShown));
  subfile.enableButtonsActivation(on(sf::kButtonsActive));
  subfile.changeButtons(sf::buttonMask(styles));
}

QWidget* makeSubfileWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  auto* window = new KitWindow(parent);
  // Shared, because the grid gets just a plain pointer to the subfile. keep() below holds it for
  // as long as the window lives.
  auto subfile = std::make_shared<ASubfile>(nullptr, nullptr);
  // A column for each subfile entry field, headed by its text.
  for (PWindow* c = part->getNextShallowPWindow(ev, false, 1); c; c = part->getNextShallowPWindow(ev, true, 1))
    if (c->queryControlType(ev) == ClassEnum::SubfileEntryField) subfile->addColumn(columnSpecOf(ev, c));
  // A subfile part without entry fields still gets one column to show. Its name and heading are
  // fixed, as no part stands behind it.
  if (subfile->columnCount() == 0) {
    SubfileColumnSpec spec;
    spec.name = IString("COLUMN");
    spec.heading = IString("Column");
    subfile->addColumn(spec);
  }
  // The designer's grid takes no column drags: its widths are the parts'.
  auto grid = std::make_unique<AContainerControl>(kControlId, window->host(), window->host(), subfile.get(),
                                                  fullRect(part, ev), AContainerControl::readOnly,
                                                  AContainerControl::detailsViewTitles, 0, 0);
  window->keep(subfile);
  window->hold<AContainerControl>(std::move(grid), [](AContainerControl& g, const ISize& s) {
    // The grid is moved first and its children are laid out after that, so that they follow the
    // new size.
    g.moveSizeTo(IRectangle(IPoint(0, 0), s));
    g.layoutChildren();
  });
  applySubfileStyles(ev, part, *subfile);
  if (part->_get_ul_TolqaStyles(ev) & kSubfileSampleData) subfile->showSampleData(1);
  return window;
}

QWidget* makeColourButtonWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  auto* window = new KitWindow(parent);
  auto button = std::make_unique<controlkit::ColourPushButton>(kControlId, window->host(), window->host(),
                                                               fullRect(part, ev), textOf(part, ev));
  window->hold<controlkit::ColourPushButton>(std::move(button), sizeWindow<controlkit::ColourPushButton>);
  return window;
}

controlkit::ColourPushButton* heldColourButton(QWidget* window) {
  auto* kit = dynamic_cast<KitWindow*>(window);
  return kit ? kit->held<controlkit::ColourPushButton>() : nullptr;
}

QWidget* makeImageWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  auto* window = new KitWindow(parent);
  auto image = std::make_unique<AImage>(kControlId, window->host(), window->host(), fullRect(part, ev), 0, 1, 0, 1);
  const char* file = part->getFileName(ev);
  // A missing or empty file name leaves the image without a file.
  if (file && *file) image->setFileName(IString(file));
  window->hold<AImage>(std::move(image), sizeWindow<AImage>);
  return window;
}

QWidget* makeMediaPanelWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  // A part of another class gets the full panel: the low eight button bits all set, with volume
  // control and position indicator on.
  auto* media = dynamic_cast<KAPESMediaPanel*>(part);
  auto* window = new KitWindow(parent);
  auto panel = std::make_unique<AMediaPanel>(
      kControlId, window->host(), window->host(), media ? media->_get_ul_MPButtons(ev) : 0xFF,
      media ? media->_get_b_VolumeControl(ev) : 1, media ? media->_get_b_PositionIndicator(ev) : 1,
      fullRect(part, ev));
  window->hold<AMediaPanel>(std::move(panel), sizeWindow<AMediaPanel>);
  return window;
}

QWidget* makeOcxWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  // Tested before anything is made, so outside design mode the parent gets no stray child.
  if (!controlkit::OCXCenter::getOCXCenter()->designMode()) return nullptr;
  auto* window = new KitWindow(parent);
  try {
    auto ocx = std::make_unique<controlkit::AOCXPart>(part->_get_ul_ID(ev), window->host(), window->host(),
                                                      std::string(), fullRect(part, ev), nullptr);
    ocx->show();
    window->hold<controlkit::AOCXPart>(std::move(ocx), sizeWindow<controlkit::AOCXPart>);
  } catch (const controlkit::AOCXException&) {
    // The control's unique_ptr has already been unwound here, so the control is gone before its
    // host. The window must be deleted by hand, since the caller gets null and would not know of
    // it, while `parent` would go on holding it.
    delete window;
    return nullptr;
  }
  return window;
}

QWidget* makeContainerWindow(ormel::Environment* ev, PWindow* part, QWidget* parent) {
  auto* window = new KitWindow(parent);
  auto view = std::make_unique<AContainer>(kControlId, window->host(), window->host(), fullRect(part, ev));
  view->setRecordPrefix(IString(kContainerRecordText));
  // A column for each of the part's columns: its kinds 1 and 3 show texts
  // under their heading text, the others icons under the icon of their
  // file. The column page keeps only alignments in the heading style, so
  // the kind decides the heading.
  if (auto* container = dynamic_cast<KAPESContainerControl*>(part))
    for (ContainerColumn* c = container->getNextColumn(ev, false); c; c = container->getNextColumn(ev, true)) {
      const bool text = c->columnType == 1 || c->columnType == 3;
      // Only the bit that chooses a text heading is forced on or off; the other bits of the stored
      // heading style pass through.
      const unsigned long heading = text ? c->headingStyle | AContainer::kTextHeading
                                         : c->headingStyle & ~AContainer::kTextHeading;
      view->addCnrColumn(text ? AContainer::kTextColumn : AContainer::kIconColumn, IString(c->textOrFileName),
                         c->columnWidth, heading, c->dataStyle);
    }
  if (part->_get_ul_TolqaStyles(ev) & kContainerSampleData) view->showSampleData(1);
  showContainerAttributes(ev, part, *view, textOf(part, ev));
  window->hold<AContainer>(std::move(view), [](AContainer& c, const ISize& s) { c.layoutIn(s); });
  return window;
}

// Works on the view itself, so makeContainerWindow() can call it before the view is handed to the
// window. The title's text is set before the title is shown.
void showContainerAttributes(ormel::Environment* ev, PWindow* part, AContainer& view, const IString& text) {
  const unsigned long attributes = part->getAttributes(ev);
  view.showColumnHeadings((attributes & partstyle::kContainerFlagA) ? 1 : 0);
  if (attributes & partstyle::kContainerFlagB) {
    view.setTitle(text);
    view.showTitle(1);
  } else {
    view.hideTitle();
  }
}

// A window that holds no container is left alone.
void showContainerAttributes(ormel::Environment* ev, PWindow* part, QWidget* window) {
  if (AContainer* view = heldContainer(window)) showContainerAttributes(ev, part, *view, textOf(part, ev));
}

// Tries the exact control types in turn. The colour button takes the text as well. A null window
// fails the first cast and gives false.
bool showKitText(QWidget* window, const IString& text) {
  auto* kit = dynamic_cast<KitWindow*>(window);
  if (!kit) return false;
  if (auto* field = kit->held<AEntryField>()) {
    field->setText(text);
    return true;
  }
  if (auto* label = kit->held<AStaticText>()) {
    label->setText(text);
    return true;
  }
  if (auto* button = kit->held<controlkit::ColourPushButton>()) {
    button->setText(text);
    return true;
  }
  return false;
}

AImage* heldImage(QWidget* window) {
  auto* kit = dynamic_cast<KitWindow*>(window);
  return kit ? kit->held<AImage>() : nullptr;
}

// The window holds the grid, and its subfile is kept beside it without a type. The way to the
// subfile therefore leads through the grid.
controlkit::ASubfile* heldSubfile(QWidget* window) {
  auto* kit = dynamic_cast<KitWindow*>(window);
  AContainerControl* grid = kit ? kit->held<AContainerControl>() : nullptr;
  return grid ? grid->subfile() : nullptr;
}

AContainer* heldContainer(QWidget* window) {
  auto* kit = dynamic_cast<KitWindow*>(window);
  return kit ? kit->held<AContainer>() : nullptr;
}

controlkit::AOCXPart* heldOcx(QWidget* window) {
  auto* kit = dynamic_cast<KitWindow*>(window);
  return kit ? kit->held<controlkit::AOCXPart>() : nullptr;
}

AMediaPanel* heldMediaPanel(QWidget* window) {
  auto* kit = dynamic_cast<KitWindow*>(window);
  return kit ? kit->held<AMediaPanel>() : nullptr;
}

/*
 * Builds the notebook pages that edit a container control and the modal dialog that edits one of
 * its columns. makeContainerPage() picks the page by its dialog id. The option pages bind buttons
 * straight to bits of the container's style and attribute words, while the columns page lists
 * columns and changes them by index. A column travels from the part through valuesOf() into a
 * ColumnValues, through the dialog, and back through store() or makeNewColumn(). Line texts,
 * button states and index checks rest on columnCount_, so a command that adds or removes columns
 * must call fill() before it updates the buttons.
 */
#include "gui/kapenb/typepages/containerpages.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

// The heading and icon limits add up to the total, 15 + 5 = 20. The total switches off the add
// buttons in updateButtons(); the other two are enforced in ContainerColumnDialog::ok().
constexpr unsigned long kMostColumns = 20, kMostHeadingColumns = 15, kMostIconColumns = 5;
constexpr unsigned long kBadWidth = nbtext::kValueNotValidType, kTooManyHeadings = nbtext::kContainerHas15Heading,
                        kTooManyIcons = nbtext::kContainerHas5Icon, kBadSpacing = nbtext::kSpacingMustWholeNumber;
// The title also tells the dialog its task: ok() compares it with kChangeColumnTitle to learn that
// an existing column is being edited, which relaxes the limits on headings and icons.
constexpr unsigned long kAddColumnBeforeTitle = nbtext::kAddColumnBefore,
                        kAddColumnAfterTitle = nbtext::kAddColumnAfter, kChangeColumnTitle = nbtext::kChangeColumn;
// First of four consecutive text ids: column type t, from 1 to 4, is named by kFirstTypeText + t -
// 1.
constexpr unsigned long kFirstTypeText = nbtext::kHeading;
constexpr unsigned long kIconFileText = nbtext::kIconFile;

// Alignment flags of a column's style words, three vertical and three
// horizontal, and the data cells' two flags.
constexpr std::array<unsigned long, 3> kVertical = {0x0001, 0x0002, 0x0004};
constexpr std::array<unsigned long, 3> kHorizontal = {0x0010, 0x0020, 0x0040};
// These bits lie above the alignment bits, which reach no higher than 0x0040, so all parts of a
// data style can be joined with OR and taken apart again.
constexpr unsigned long kDataFlagA = 0x0100, kDataFlagB = 0x0200;

// Turns two list positions into one style word; positions 1 and 2 give 0x0002 | 0x0040 = 0x0042.
// Positions above 2 are held at 2, so the arrays are never read past their end.
unsigned long alignment(unsigned long vertical, unsigned long horizontal) {
  return kVertical[std::min(vertical, 2ul)] | kHorizontal[std::min(horizontal, 2ul)];
}

// The inverse of alignment() for one direction: 0x0042 gives 1 with kVertical and 2 with
// kHorizontal. The lowest flag wins if several are set, and a word with none of the flags also
// gives 2.
unsigned long choiceOf(unsigned long style, const std::array<unsigned long, 3>& flags) {
  if (style & flags[0]) return 0;
  if (style & flags[1]) return 1;
  return 2;
}

// The container's attribute word (ours): the view (details, icons, tree),
// the selection (single, multiple, extended), headings, titles, read only
// and automatic placing of icons.
constexpr unsigned long kViews = partstyle::kContainerChoice1 | partstyle::kContainerChoice2 |
                                 partstyle::kContainerChoice3;
constexpr unsigned long kSelections = 0x0100 | 0x0200 | 0x0400;
// The selection's radio buttons are a group apart from the view's.
constexpr unsigned long kSelectionGroup = 1;

// Reads the word from the container at each call instead of keeping a copy, so a reload sees
// changes made elsewhere. The pointer and the environment are captured as they are and must
// outlive the returned function.
BitBoxes::Read attributesOf(KAPESContainerControl* c, ormel::Environment* ev) {
  return [c, ev] { return c->_get_ul_Attributes(ev); };
}
BitBoxes::Write storeAttributes(CommonNotebook& notebook, KAPESContainerControl* c) {
  return guardedWrite(notebook, c, [c, ev = notebook.env()](unsigned long v) {
    c->_set_ul_Attributes(ev, v);
    // This call is given no attribute word, so the new one must already be stored in the container
    // when it runs.
    c->setNonOmnuiAttributes(ev);
  });
}
BitBoxes::Read stylesOf(PWindow* p, ormel::Environment* ev) {
  return [p, ev] { return p->_get_ul_Styles(ev); };
}
// setStyles() takes both style words, so the extended one is read at the moment of writing and
// handed back unchanged. A copy taken when the page was built could undo a later change.
BitBoxes::Write storeStyles(CommonNotebook& notebook, PWindow* p) {
  return guardedWrite(notebook, p,
                      [p, ev = notebook.env()](unsigned long v) { p->setStyles(ev, v, p->_get_ul_ExtStyles(ev)); });
}

// The general page: tab stop and group, the view, the selection and three
// options, each click stored at once.
class ContainerGeneralPage : public PageDialog {
public:
  // View and selection share one attribute word, so each radio button carries the mask of its
  // whole group beside its own bit. For the selection that mask is 0x0100 | 0x0200 | 0x0400 =
  // 0x0700. The boxes hold functions that use the container, so it must outlive the page.
  ContainerGeneralPage(CommonNotebook& notebook, const PageEntry& entry, KAPESContainerControl* c)
      : PageDialog(notebook, entry),
        styles_(*this,
                {{nbid::containerOptions::kTabStop, partstyle::kTabStop},
                 {nbid::containerOptions::kGroup, partstyle::kGroup}},
                stylesOf(c, notebook.env()), storeStyles(notebook, c)),
        attributes_(*this,
                    {{nbid::containerOptions::kDetails, partstyle::kContainerChoice1, false, kViews},
                     {nbid::containerOptions::kIcons, partstyle::kContainerChoice2, false, kViews},
                     {nbid::containerOptions::kTree, partstyle::kContainerChoice3, false, kViews},
                     {nbid::containerOptions::kSingle, 0x0100, false, kSelections, kSelectionGroup},
                     {nbid::containerOptions::kMultiple, 0x0200, false, kSelections, kSelectionGroup},
                     {nbid::containerOptions::kExtended, 0x0400, false, kSelections, kSelectionGroup},
                     {nbid::containerOptions::kColumnHeadings, partstyle::kContainerFlagA},
                     {nbid::containerOptions::kTitle, partstyle::kContainerFlagB},
                     {nbid::containerOptions::kReadOnly, 0x0004}},
                    attributesOf(c, notebook.env()), storeAttributes(notebook, c)) {}

  void undo() override {
    styles_.undo();
    attributes_.undo();
  }
  void attributeChanged(const std::string&) override {
    styles_.reload();
    attributes_.reload();
  }

private:
  BitBoxes styles_, attributes_;
};

// The view page: mini icons, pointer checks and clipping of siblings, the
// automatic placing of icons, and the horizontal spacing checked on apply.
class ContainerViewPage : public PageDialog {
public:
  static constexpr unsigned long kSpacing = nbid::containerView::kHorizontalSpacingField;

  // The boxes here work on the same style and attribute words as those of the general page, each
  // on its own bits. The spacing is a separate number, accepted from 0 to 65535 and otherwise
  // answered with kBadSpacing.
  ContainerViewPage(CommonNotebook& notebook, const PageEntry& entry, KAPESContainerControl* c)
      : PageDialog(notebook, entry),
        container_(c),
        styles_(*this,
                {{nbid::containerView::kSmallIcons, 0x0001},
                 {nbid::containerView::kCheckPointer, 0x0002},
                 {nbid::containerView::kClipSiblings, 0x04000000}},
                stylesOf(c, notebook.env()), storeStyles(notebook, c)),
        attributes_(*this, {{nbid::containerView::kPlaceIconsItself, 0x0008}}, attributesOf(c, notebook.env()),
                    storeAttributes(notebook, c)),
        spacing_(*this, notebook,
                 {{kSpacing, 5, 0, 65535, kBadSpacing, [c, ev = notebook.env()] { return c->_get_ul_HSpacing(ev); },
                   [c, ev = notebook.env()](unsigned long v) { c->_set_ul_HSpacing(ev, v); }, nullptr, true}}) {}

  bool apply() override { return spacing_.apply(); }
  void undo() override {
    styles_.undo();
    attributes_.undo();
    spacing_.undo();
  }
  // The typed spacing stays.
  void attributeChanged(const std::string&) override {
    styles_.reload();
    attributes_.reload();
  }

private:
  KAPESContainerControl* container_;
  BitBoxes styles_, attributes_;
  NumberFields spacing_;
};

// The columns page: every change goes to the part at once. The list's keys
// add, delete, move and open columns as the push buttons do.
class ContainerColumnsPage : public PageDialog, public PageListOwner {
public:
  static constexpr unsigned long kList = nbid::containerColumns::kColumnsList,
                                 kAddBefore = nbid::containerColumns::kAddBeforeButton,
                                 kAddAfter = nbid::containerColumns::kAddAfterButton,
                                 kEdit = nbid::containerColumns::kChangeButton,
                                 kDelete = nbid::containerColumns::kDeleteButton,
                                 kUp = nbid::containerColumns::kMoveUpButton,
                                 kDown = nbid::containerColumns::kMoveDownButton;

  ContainerColumnsPage(CommonNotebook& notebook, const PageEntry& entry, KAPESContainerControl* c)
      : PageDialog(notebook, entry), container_(c), columnCount_(c->getColumnCount(env(), 0)) {
    // Fixed-pitch lines, so that the widths and kinds stand in columns.
    if (IWindow* l = control(kList))
      l->setFont(NylGlobal::isDBCS() ? IFont(IString("MINCHO"), 10) : IFont(IString("Courier"), 8));
    // Runs before the handlers are attached, so a selection made here does not reach selections_;
    // attributeChanged() sets the buttons itself.
    attributeChanged(std::string());
    for (unsigned long id : {kAddBefore, kAddAfter, kEdit, kDelete, kUp, kDown})
      if (IWindow* w = control(id)) commands_.handleEventsFor(w);
    if (IWindow* l = control(kList)) selections_.handleEventsFor(l);
    listKeys_.attach(list());
    focus(kList);
  }

  // The handlers are members, and members are destroyed before the base class. They must let go of
  // the controls here, or a control could still call a handler that is gone.
  ~ContainerColumnsPage() override {
    for (unsigned long id : {kAddBefore, kAddAfter, kEdit, kDelete, kUp, kDown})
      if (IWindow* w = control(id)) commands_.stopHandlingEventsFor(w);
    if (IWindow* l = control(kList)) selections_.stopHandlingEventsFor(l);
    listKeys_.detach();
  }

  // The columns changed elsewhere: the list shows them again, the line
  // selected before still selected (else the first). The count is the one
  // kept from the last fill, so columns all deleted elsewhere empty the list.
  void attributeChanged(const std::string& name) override {
    if (textDiffers(name.c_str(), "children") && textDiffers(name.c_str(), "name") &&
        textDiffers(name.c_str(), "label"))
      return;
    if (columnCount_ != 0) {
      const unsigned long before = selected();
      fill();
      if (list() && list()->count() > 0)
        list()->select(before != IBaseListControl::notFound && before < list()->count() ? before : 0);
    }
    updateButtons();
  }

  // The list's keys.
  void moveItem(unsigned long from, unsigned long to) override {
    move(from, to);
    focus(kList);
  }
  void deleteItem() override { command(kDelete); }
  void insertItem(bool before) override { add(before); }
  void insertText(bool before, const IString&) override { add(before); }
  void openItem() override {
    command(kEdit);
    // edit() leaves the focus on the change button, which suits a click there; a column opened
    // from the list needs the focus back on the list.
    focus(kList);
  }

private:
  void focus(unsigned long id) const {
    if (IWindow* w = control(id)) w->setFocus();
  }
  // Null when the control is absent or is not a list, so callers test the result before use.
  IBaseListControl* list() const { return dynamic_cast<IBaseListControl*>(control(kList)); }
  // The part's columns as of the list's last fill.
  unsigned long count() const { return columnCount_; }
  unsigned long selected() const {
    IBaseListControl* l = list();
    return l ? l->selection() : IBaseListControl::notFound;
  }
  // Tells whether the container has a window at present; the answer is passed along when a column
  // is made or changed.
  bool live() const { return container_->isIWindowInstantiated(env()); }

  // Gives a copy of the column's data, independent of later writes to the part; move() relies on
  // this. An index without a column gives a default ColumnValues.
  ColumnValues valuesOf(long index) const {
    ColumnValues v;
    if (const ContainerColumn* column = container_->getColumnWithIndex(env(), index)) {
      v.titleOrFileName = column->textOrFileName;
      v.columnType = column->columnType;
      v.displayWidth = column->columnWidth;
      decodeColumnStyles(column->headingStyle, column->dataStyle, v);
    }
    return v;
  }

  // The count is taken before the list is looked up, so it is fresh even when there is no list
  // control. Rebuilding drops the old lines and their selection, so a caller that wants a line
  // selected must select it afterwards.
  void fill() {
    columnCount_ = container_->getColumnCount(env(), 0);
    IBaseListControl* l = list();
    if (!l) return;
    l->removeAll();
    for (unsigned long i = 0; i < count(); ++i)
      l->addAsLast(IString(columnLine(notebook_, valuesOf(static_cast<long>(i))).c_str()));
  }

  void updateButtons() const {
    const unsigned long n = count(), s = selected();
    const bool any = s != IBaseListControl::notFound && s < n;
    // A new column is placed beside the selected one, so a selection is needed unless the
    // container is still empty.
    const bool mayAdd = (n == 0 || any) && n < kMostColumns;
    const auto enable = [this](unsigned long id, bool on) {
      if (IWindow* w = control(id)) w->enable(on);
    };
    enable(kAddBefore, mayAdd);
    enable(kAddAfter, mayAdd);
    enable(kEdit, any);
    enable(kDelete, any);
    enable(kUp, any && s > 0);
    // With three columns and the last selected, s is 2 and 2 + 1 < 3 fails, so only moving up
    // remains. The sum also keeps n = 0 harmless, where n - 1 would wrap round.
    enable(kDown, any && s + 1 < n);
  }

  // Heading and text columns count together here; callers take the total less this number as the
  // icon columns, which the dialog limits separately.
  unsigned long headingColumns() const { return container_->getColumnCount(env(), 2); }

  void add(bool before) {
    const unsigned long s = selected();
    const long index = count() == 0 || s == IBaseListControl::notFound ? 0 : static_cast<long>(before ? s : s + 1);
    ColumnValues values;
    // The dialog fills values by reference and only when it is accepted, so they are used only
    // after run() has returned 1.
    ContainerColumnDialog dialog(notebook_, before ? kAddColumnBeforeTitle : kAddColumnAfterTitle, headingColumns(),
                                 count() - headingColumns(), values);
    if (dialog.run() == 1) {
      // A column the part model refuses is told, and the list stays.
      if (!notebook_.writeAttribute(container_, [&] {
            container_->makeNewColumn(env(), values.columnType, values.titleOrFileName.c_str(), values.displayWidth,
                                      columnHeadingStyle(values), columnDataStyle(values), index, live());
          })) {
        updateButtons();
        focus(kList);
        return;
      }
      // command() has switched notifications off for the push buttons, so the page must refill its
      // own list before the new line can be selected.
      fill();
      if (list()) list()->select(static_cast<unsigned long>(index));
    }
    updateButtons();
    focus(kList);
  }

  // False when the part model refused the write (told to the user).
  bool store(long index, const ColumnValues& v) const {
    // The column is looked up afresh by index, and a missing one counts as a failed write, so
    // move() does not go on to its second half.
    ContainerColumn* column = container_->getColumnWithIndex(env(), index);
    if (!column) return false;
    return notebook_.writeAttribute(container_, [&] {
      container_->setColumnAttributes(env(), column, v.columnType, v.titleOrFileName.c_str(), v.displayWidth,
                                      columnHeadingStyle(v), columnDataStyle(v), live());
    });
  }

  void edit() {
    const unsigned long s = selected();
    if (s == IBaseListControl::notFound || s >= count()) return;
    ColumnValues values = valuesOf(static_cast<long>(s));
    ContainerColumnDialog dialog(notebook_, kChangeColumnTitle, headingColumns(), count() - headingColumns(), values);
    if (dialog.run() == 1) store(static_cast<long>(s), values);
    // The line is built from the part, not from the dialog's values, so after a cancelled or
    // refused change it still shows what the part holds.
    if (list()) list()->setItemText(s, IString(columnLine(notebook_, valuesOf(static_cast<long>(s))).c_str()));
    updateButtons();
    focus(kEdit);
  }

  void remove() {
    const unsigned long s = selected();
    // The index is checked against the last fill, so an empty list or a missing selection deletes
    // nothing.
    if (s == IBaseListControl::notFound || s >= count()) return;
    if (!notebook_.writeAttribute(container_, [&] { container_->deleteColumn(env(), static_cast<long>(s)); })) {
      focus(kList);
      return;
    }
    fill();
    updateButtons();
    focus(kList);
  }

  // Exchanges the columns at the two places; those between stay.
  void move(unsigned long from, unsigned long to) {
    // Also catches moving down from the last line: with four columns, 3 to 4 fails because 4 >= 4.
    if (from == to || std::max(from, to) >= count()) return;
    // Both columns must be read before either is written, or the first store would overwrite the
    // data needed for the second. With columns A B C D, moving 0 to 3 gives D B C A.
    const ColumnValues a = valuesOf(static_cast<long>(from)), b = valuesOf(static_cast<long>(to));
    if (store(static_cast<long>(from), b)) store(static_cast<long>(to), a);
    fill();
    if (list()) list()->select(to);
    updateButtons();
  }

  // While a command runs (and its modal dialog is open) the page hears of
  // no attribute changed elsewhere.
  void command(unsigned long id) {
    // The earlier setting is kept and put back, not simply switched on, so a command started while
    // notifications are off leaves them off.
    const bool notify = isNotifyOn();
    setNotifyOn(false);
    runCommand(id);
    setNotifyOn(notify);
  }
  void runCommand(unsigned long id) {
    const unsigned long s = selected();
    switch (id) {
      // The push buttons keep the focus; the list's keys leave it on the list.
      case kAddBefore:
        add(true);
        focus(kAddBefore);
        break;
      case kAddAfter:
        add(false);
        focus(kAddAfter);
        break;
      case kEdit: edit(); break;
      case kDelete: remove(); break;
      case kUp:
        if (s != IBaseListControl::notFound && s > 0) move(s, s - 1);
        focus(kUp);
        break;
      case kDown:
        if (s != IBaseListControl::notFound) move(s, s + 1);
        focus(kDown);
        break;
      default: break;
    }
  }

  KAPESContainerControl* container_;
  // Set only in the constructor and in fill(). It may differ from the part's present count until
  // the next fill, and it matches the lines shown, which is what the selection is compared with.
  unsigned long columnCount_ = 0;
  PageEventHandler listKeys_{*this};
  ICommandFunctionHandler commands_{[this](unsigned long id) { command(id); }};
  SelectFunctionHandler selections_{[this](unsigned long id) {
    // Other controls are left to other handlers. A new selection changes no data, only which
    // buttons make sense.
    if (id != kList) return false;
    updateButtons();
    return true;
  }};
};

// The order of the texts matters: a line's position is the number kept in ColumnValues or, for the
// types, one less than it. Reordering the texts would change the meaning of the stored choices.
void fillChoices(const CommonNotebook& notebook, IBaseListControl* list, std::initializer_list<unsigned long> texts) {
  if (!list) return;
  for (unsigned long id : texts) list->addAsLast(notebook.text(id));
}

}  // namespace

unsigned long columnHeadingStyle(const ColumnValues& v) { return alignment(v.headingVertical, v.headingHorizontal); }

// For example, top (0), centre (1) and dataFlagA give 0x0001 | 0x0020 | 0x0100 = 0x0121.
unsigned long columnDataStyle(const ColumnValues& v) {
  return alignment(v.dataVertical, v.dataHorizontal) | (v.dataFlagA ? kDataFlagA : 0ul) |
         (v.dataFlagB ? kDataFlagB : 0ul);
}

// Undoes columnHeadingStyle() and columnDataStyle() for positions 0 to 2. Bits outside the known
// flags are dropped, so they do not survive a column being changed and stored.
void decodeColumnStyles(unsigned long headingStyle, unsigned long dataStyle, ColumnValues& v) {
  v.headingVertical = choiceOf(headingStyle, kVertical);
  v.headingHorizontal = choiceOf(headingStyle, kHorizontal);
  v.dataVertical = choiceOf(dataStyle, kVertical);
  v.dataHorizontal = choiceOf(dataStyle, kHorizontal);
  v.dataFlagA = (dataStyle & kDataFlagA) != 0;
  v.dataFlagB = (dataStyle & kDataFlagB) != 0;
}

std::string columnLine(const CommonNotebook& notebook, const ColumnValues& v) {
  std::size_t longest = 0;
  // The type names depend on the language, so their longest length is measured here and not fixed.
  // This needs the four texts to have consecutive ids.
  for (unsigned long i = 0; i < 4; ++i) longest = std::max(longest, std::string(notebook.text(kFirstTypeText + i)).size());
  std::string width = std::to_string(v.displayWidth);
  // A width of 120 becomes "  120". One with more than five digits is shown whole and pushes the
  // rest of its line to the right.
  if (width.size() < 5) width.insert(0, 5 - width.size(), ' ');
  std::string type;
  if (v.columnType >= 1 && v.columnType <= 4) type = std::string(notebook.text(kFirstTypeText + v.columnType - 1));
  // Padding after the lookup also covers an unknown type, which shows as blanks while the title
  // keeps its place.
  type.resize(longest, ' ');
  return width + "  " + type + "  " + v.titleOrFileName;
}

// ---------------------------------------------------------------- column dialog

ContainerColumnDialog::ContainerColumnDialog(CommonNotebook& notebook, unsigned long titleTextId,
                                             unsigned long headingColumns, unsigned long iconColumns,
                                             ColumnValues& values)
    : PageModalDialog(notebook, nbid::columnDialog::kPage, titleTextId, {1, 2}, true),
      titleTextId_(titleTextId),
      headingColumns_(headingColumns),
      iconColumns_(iconColumns),
      startType_(values.columnType),
      values_(values),
      typeChoice_([this](unsigned long id) {
        if (id != kType) return false;
        typeChosen();
        return true;
      }),
      browseCommand_([this](unsigned long id) {
        if (id == kBrowse) browse();
      }) {
  // Top, centre and bottom, and below left, centre and right, stand in the order of kVertical and
  // kHorizontal, so a list position goes straight into alignment().
  fillChoices(notebook_, dynamic_cast<IBaseListControl*>(control(nbid::columnDialog::kHeadingAlignList)),
              {nbtext::kTop, nbtext::kCentre, nbtext::kBottom});
  fillChoices(notebook_, dynamic_cast<IBaseListControl*>(control(nbid::columnDialog::kDataAlignList)),
              {nbtext::kTop, nbtext::kCentre, nbtext::kBottom});
  fillChoices(notebook_, dynamic_cast<IBaseListControl*>(control(nbid::columnDialog::kItemsList)),
              {nbtext::kLeft, nbtext::kCentre, nbtext::kRight});
  fillChoices(notebook_, dynamic_cast<IBaseListControl*>(control(nbid::columnDialog::kItemsList2)),
              {nbtext::kLeft, nbtext::kCentre, nbtext::kRight});
  fillChoices(notebook_, dynamic_cast<IBaseListControl*>(control(kType)),
              {nbtext::kHeading, nbtext::kIcon, nbtext::kText, nbtext::kPicture});
  for (unsigned long id : {kHeading, kFile})
    if (auto* field = dynamic_cast<IEntryField*>(control(id))) field->setLimit(255);
  if (auto* width = dynamic_cast<ISpinButton*>(control(kWidth))) {
    width->setRange(1, 32767);
    width->setTypedRange(0, 99999);  // a bad width is named, not changed
    width->spinTo(static_cast<long>(values.displayWidth));
  }
  // Types 1 and 3 carry a heading text, the others a file name. ColumnValues has one string for
  // both, so it starts in the field that fits and the other field starts without it.
  const bool heading = values.columnType == 1 || values.columnType == 3;
  (heading ? headingText_ : fileText_) = values.titleOrFileName;
  const auto select = [this](unsigned long id, unsigned long index) {
    // A position past the end of the list is ignored, and the list then keeps the state it had.
    if (auto* list = dynamic_cast<IBaseListControl*>(control(id)); list && index < list->count()) list->select(index);
  };
  select(nbid::columnDialog::kHeadingAlignList, values.headingVertical);
  select(nbid::columnDialog::kItemsList, values.headingHorizontal);
  select(nbid::columnDialog::kDataAlignList, values.dataVertical);
  select(nbid::columnDialog::kItemsList2, values.dataHorizontal);
  if (auto* box = dynamic_cast<ICheckBox*>(control(nbid::columnDialog::kSeparatorLine))) box->select(values.dataFlagA);
  if (auto* box = dynamic_cast<ICheckBox*>(control(nbid::columnDialog::kReadOnlyData))) box->select(values.dataFlagB);
  select(kType, values.columnType >= 1 && values.columnType <= 4 ? values.columnType - 1u : 2u);
  // typeChoice_ is not attached yet, so the first filling and enabling of the two fields has to be
  // asked for here.
  typeChosen();
  useHelpButton(nbid::columnDialog::kHelpButton);
  if (IWindow* w = control(kType)) typeChoice_.handleEventsFor(w);
  if (IWindow* w = control(kBrowse)) browseCommand_.handleEventsFor(w);
  for (unsigned long id : {kHeading, kFile})
    if (IWindow* w = control(id)) selectOnFocus_.handleEventsFor(w);
  if (IWindow* w = control(heading ? kHeading : kFile)) w->setFocus();
}

// As on the columns page, the handlers are members and must be detached while the controls can
// still be reached.
ContainerColumnDialog::~ContainerColumnDialog() {
  if (IWindow* w = control(kType)) typeChoice_.stopHandlingEventsFor(w);
  if (IWindow* w = control(kBrowse)) browseCommand_.stopHandlingEventsFor(w);
  for (unsigned long id : {kHeading, kFile})
    if (IWindow* w = control(id)) selectOnFocus_.stopHandlingEventsFor(w);
}

// The heading text and the icon file are kept apart while the kind changes.
void ContainerColumnDialog::typeChosen() {
  auto* list = dynamic_cast<IBaseListControl*>(control(kType));
  IWindow* heading = control(kHeading);
  IWindow* file = control(kFile);
  if (!list || !heading || !file || list->selection() == IBaseListControl::notFound) return;
  const bool toHeading = isHeadingType(list->selection());
  if (toHeading) {
    // The enabled state tells which kind was in use before. Going from an icon to a heading saves
    // the typed file name here, so it can come back if the user returns to an icon.
    if (file->isEnabled()) fileText_ = std::string(file->text());
    heading->setText(IString(headingText_.c_str()));
  } else {
    if (heading->isEnabled()) headingText_ = std::string(heading->text());
    file->setText(IString(fileText_.c_str()));
  }
  heading->enable(toHeading);
  file->enable(!toHeading);
  // The controls beside each field follow its state, so the browse button can be used only while a
  // file name is wanted.
  for (unsigned long id : {17885ul})
    if (IWindow* w = control(id)) w->enable(toHeading);
  for (unsigned long id : {17886ul, static_cast<unsigned long>(kBrowse)})
    if (IWindow* w = control(id)) w->enable(!toHeading);
}

void ContainerColumnDialog::browse() {
  const std::string title =
      std::string(notebook_.text(nbtext::kSettings2)) + " - " + std::string(notebook_.text(kIconFileText));
  const FileKind icons{std::string(notebook_.text(nbtext::kIconFiles)) + "(*.ico)", "*.ico", "ico"};
  // A cancelled choice gives no value and leaves both the field and fileText_ as they were.
  if (const std::optional<std::string> picked = chooseFileOfKind("*.ICO", title, &frame(), icons)) {
    if (IWindow* file = control(kFile)) file->setText(IString(picked->c_str()));
    // Kept in step with the field, since typeChosen() writes fileText_ back into it when an icon
    // kind is chosen.
    fileText_ = *picked;
  }
  if (IWindow* button = control(kBrowse)) button->setFocus();
}

bool ContainerColumnDialog::ok() {
  auto* width = dynamic_cast<ISpinButton*>(control(kWidth));
  // The range is 1 to 32767, while the field lets up to 99999 be typed: 40000 stays visible and is
  // refused here.
  if (!width || !width->isInRange()) {
    refuse(kWidth, kBadWidth);
    return false;
  }
  auto* list = dynamic_cast<IBaseListControl*>(control(kType));
  const unsigned long chosen = list && list->selection() != IBaseListControl::notFound ? list->selection() : 2;
  const auto type = static_cast<unsigned short>(chosen + 1);
  const bool changing = titleTextId_ == kChangeColumnTitle;
  const bool heading = isHeadingType(chosen);
  // startType_ counts from 1, so the heading kinds are 1 and 3, whereas isHeadingType() is given
  // the list position, which counts from 0.
  const bool startedHeading = startType_ == 1 || startType_ == 3;
  // The counts include the column being edited, so changing one heading kind into the other adds
  // nothing and passes even at 15. Adding a heading, or turning an icon into one, is refused
  // there.
  if (heading && headingColumns_ >= kMostHeadingColumns && !(changing && startedHeading)) {
    refuse(kType, kTooManyHeadings);
    return false;
  }
  // The same rule for icons: at 5, an icon column may still be changed into the other icon kind,
  // but no further one is accepted.
  if (!heading && iconColumns_ >= kMostIconColumns && !(changing && !startedHeading)) {
    refuse(kType, kTooManyIcons);
    return false;
  }
  const auto choice = [this](unsigned long id) {
    auto* l = dynamic_cast<IBaseListControl*>(control(id));
    return l && l->selection() != IBaseListControl::notFound ? l->selection() : 0ul;
  };
  const auto checked = [this](unsigned long id) {
    auto* box = dynamic_cast<ICheckBox*>(control(id));
    return box && box->isSelected();
  };
  // The caller's values are written only from here on, after the last check, so a refused or
  // cancelled dialog leaves them untouched.
  values_.columnType = type;
  values_.titleOrFileName = std::string(control(heading ? kHeading : kFile)->text());
  values_.headingVertical = choice(nbid::columnDialog::kHeadingAlignList);
  values_.headingHorizontal = choice(nbid::columnDialog::kItemsList);
  values_.dataVertical = choice(nbid::columnDialog::kDataAlignList);
  values_.dataHorizontal = choice(nbid::columnDialog::kItemsList2);
  values_.displayWidth = static_cast<unsigned long>(width->value());
  values_.dataFlagA = checked(nbid::columnDialog::kSeparatorLine);
  values_.dataFlagB = checked(nbid::columnDialog::kReadOnlyData);
  // The columns page takes 1 from run() as acceptance and then writes the values to the part.
  end(1);
  return true;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<PageDialog> makeContainerPage(CommonNotebook& notebook, const PageEntry& entry) {
  // The pages need a container, so another kind of control gives no page, as does a dialog id not
  // handled below; callers must expect null.
  auto* container = dynamic_cast<KAPESContainerControl*>(notebook.editedControl());
  if (!container) return nullptr;
  switch (entry.dialogId) {
    case nbid::containerOptions::kPage:
      return std::make_unique<ContainerGeneralPage>(notebook, entry, container);
    case nbid::containerView::kPage:
      return std::make_unique<ContainerViewPage>(notebook, entry, container);
    case nbid::containerColumns::kPage:
      return std::make_unique<ContainerColumnsPage>(notebook, entry, container);
    default: return nullptr;
  }
}

}  // namespace kapenb

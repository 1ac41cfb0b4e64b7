/*
 * Runs a notebook control and its pages as two kinds of parts, answering named attributes and
 * turning page switches into SELPENDING and PAGESELECT events. The control holds a plain pointer
 * to each page part as page data, and the current index is looked up from it, because hiding a
 * page removes it and shifts the ones behind. Select notifications arrive after the control has
 * turned; pageChanged compares them with topPage_ to find the page left and the page entered.
 * Turns made for the code's own needs run under Quiet, so that they only update topPage_.
 * PAGENUMBER and the way back from a disabled page are posted and carried out later by
 * turnDeferred.
 */
#include "runtime/partrun/composite/notebookpart.h"

#include <algorithm>

#include <QPixmap>

#include "runtime/partrun/controls/choiceparts.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/deferred.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// TABSIZE (the tab-size reset) and STATUSTEXT are the part library's names.
constexpr AttributeEntry kNotebookAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},    {"PARENTNAME", kTextAttr, kQuery}, {"VISIBLE", kULongAttr, kBoth},
    {"BOTTOM", kLongAttr, kBoth},       {"LEFT", kLongAttr, kBoth},        {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},       {"FOCUS", kULongAttr, kBoth},      {"ENABLED", kULongAttr, kBoth},
    {"BACKCOLOR", kLongAttr, kBoth},    {"FORECOLOR", kLongAttr, kBoth},   {"ALIGNMENT", kULongAttr, kBoth},
    {"BACKMIX", kTextAttr, kBoth},      {"BINDING", kULongAttr, kBoth},    {"COUNT", kULongAttr, kQuery},
    {"FONTBOLD", kULongAttr, kBoth},    {"FONTITALIC", kULongAttr, kBoth}, {"FONTNAME", kTextAttr, kBoth},
    {"FONTSIZE", kULongAttr, kBoth},    {"FONTSTRIKE", kULongAttr, kBoth}, {"FONTUNDER", kULongAttr, kBoth},
    {"FOREMIX", kTextAttr, kBoth},      {"PAGENUMBER", kULongAttr, kBoth}, {"PARTTYPE", kTextAttr, kQuery},
    {"TABSHAPE", kULongAttr, kBoth},    {"USERDATA", kTextAttr, kBoth},    {"REFRESH", kULongAttr, kSet},
    {"TOP", kLongAttr, kBoth},          {"HANDLE", kULongAttr, kQuery},    {"TABSIZE", kULongAttr, kSet},
};

constexpr AttributeEntry kPageAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery},
    {"TABLABEL", kTextAttr, kBoth},  {"TABIMAGE", kTextAttr, kSet},     {"USERDATA", kTextAttr, kBoth},
    {"REFRESH", kULongAttr, kSet},   {"ENABLED", kULongAttr, kBoth},    {"VISIBLE", kULongAttr, kBoth},
    {"ONTOP", kULongAttr, kBoth},    {"STATUSTEXT", kTextAttr, kSet},
};

// The entry count is computed from the table, so a new attribute row needs no second change here.
TControlBase gNotebookDescriptor{"KAPESNotebook", kNotebookAttributes,
                                 static_cast<std::uint32_t>(sizeof kNotebookAttributes / sizeof kNotebookAttributes[0])};
TControlBase gPageDescriptor{"KAPESNotebookPage", kPageAttributes,
                             static_cast<std::uint32_t>(sizeof kPageAttributes / sizeof kPageAttributes[0])};

// The deferred page request: the page turns to the top of its notebook
// when both are still there.
void turnDeferred(void* page, IWindow*) {
  // The page may have been destroyed between posting and running, so the pointer goes through
  // isLive before anything is read from it.
  auto* part = static_cast<NotebookPageDControl*>(page);
  if (!DControlBase::isLive(part) || !part->notebookPart()) return;
  const long index = part->notebookPart()->indexOf(part);
  // A page hidden since the request was posted is no longer in the control and has no index to
  // turn to.
  if (index < 0) return;
  // A page marked by firePageSelect goes through turnBack, which keeps pageChanged from asking the
  // disabled page for SELPENDING; an ordinary request turns the control directly and gets both
  // events.
  if (part->takeTurnBack()) part->notebookPart()->turnBack(static_cast<unsigned long>(index));
  else part->notebookPart()->notebook().turnToPage(static_cast<unsigned long>(index));
}

// The constant exists for its initializer, which registers turnDeferred while statics are set up;
// the value itself is not read.
const bool kTurnerSet = [] {
  setDeferredPageTurner(&turnDeferred);
  return true;
}();

}  // namespace

TControl* notebookDescriptor() { return &gNotebookDescriptor; }
TControl* notebookPageDescriptor() { return &gPageDescriptor; }

// A null page, as pageAt gives for a slot without a live part, or a page without a notebook is
// passed over silently.
void postDeferredPageTurn(NotebookPageDControl* page) {
  if (page && page->notebookPart()) postDeferredPage(page, &page->notebookPart()->notebook());
}

// ---- notebook ------------------------------------------------------------------------

class NotebookDControl::PageSelectHandler : public IHandler {
public:
  explicit PageSelectHandler(NotebookDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // Both outcomes return false, so the event stays open to other handlers even after pageChanged
    // has acted on it.
    if (event.eventId() != IMessageId::command) return false;
    IControlEvent control(event);
    if (control.controlId() != part_.windowIdentifier() || control.notificationCode() != IControlEvent::select)
      return false;
    part_.pageChanged();
    return false;
  }

private:
  NotebookDControl& part_;
};

NotebookDControl::NotebookDControl(const PartSetting& s, const IRectangle& rect, std::uint32_t style)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      notebook_(std::make_unique<INotebook>(s.id, s.parentWindow, s.ownerWindow, rect)),
      handler_(std::make_unique<PageSelectHandler>(*this)) {
  notebook_->setObjectName(s.partName);
  notebook_->enableTabStop((style & kControlTabStop) != 0);
  setOwnWindow(notebook_.get());
  handler_->handleEventsFor(notebook_.get());
}

NotebookDControl::~NotebookDControl() {
  // Detached while the control still exists, since the handler refers back to this part by a plain
  // reference.
  handler_->stopHandlingEventsFor(notebook_.get());
  firstPage_ = nullptr;
}

// Gives null for an index past the end, for a slot whose page data was cleared by the page's
// destructor, and for a part that is no longer live, so callers need only a null test.
NotebookPageDControl* NotebookDControl::pageAt(unsigned long index) const {
  if (index >= notebook_->totalPages()) return nullptr;
  auto* page = static_cast<NotebookPageDControl*>(notebook_->pageData(index));
  return isLive(page) ? page : nullptr;
}

// Compares pointers without reading through them. The answer is -1 for a hidden page, and it
// changes as pages come and go: with A, B and C in the control, hiding A moves B from 1 to 0.
long NotebookDControl::indexOf(const NotebookPageDControl* page) const {
  for (unsigned long i = 0; i < notebook_->totalPages(); ++i)
    if (notebook_->pageData(i) == page) return static_cast<long>(i);
  return -1;
}

// topPage_ is read back from the control rather than set to the index asked for, so it stays true
// even when the index is out of range and no turn is made. pageChanged relies on this to notice
// that a turn did not happen.
void NotebookDControl::turnQuietly(unsigned long index) {
  Quiet quiet(*this);
  if (index < notebook_->totalPages()) notebook_->turnToPage(index);
  topPage_ = notebook_->totalPages() ? static_cast<long>(notebook_->topPage()) : -1;
}

// Unlike turnQuietly this leaves the entered page its firePageSelect; only the SELPENDING of the
// page left is skipped. The count is raised just for the length of the call, so it covers
// notifications that arrive during turnToPage.
void NotebookDControl::turnBack(unsigned long index) {
  ++turningBack_;
  if (index < notebook_->totalPages()) notebook_->turnToPage(index);
  --turningBack_;
}

// Example: page 0 is on top and the user picks page 2. The control is put back to 0, page 0 gets
// SELPENDING, and if the answer is 1 it stays there. Otherwise the control goes to 2 again and
// page 2 gets firePageSelect(0). Both of these extra turns are quiet, so they do not start the
// sequence again.
void NotebookDControl::pageChanged() {
  const long now = notebook_->totalPages() ? static_cast<long>(notebook_->topPage()) : -1;
  if (quiet_) {
    topPage_ = now;
    return;
  }
  if (now == topPage_) return;
  const long left = topPage_;
  NotebookPageDControl* leaving = left >= 0 ? pageAt(static_cast<unsigned long>(left)) : nullptr;
  // The control has turned already: the page left goes back on top while
  // its SELPENDING runs, so that the program sees the turn still pending.
  // Handled, the notebook stays there; leaving a disabled page on the way
  // back asks nothing.
  if (leaving && !turningBack_) {
    turnQuietly(static_cast<unsigned long>(left));
    // The program's handler may destroy the notebook, so no member may be touched after the event
    // until isLive has confirmed this part.
    if (leaving->fireSelectPending() == 1 || !isLive(this)) return;
    if (topPage_ != left) return;  // the program turned the notebook itself
    turnQuietly(static_cast<unsigned long>(now));
    // If the handler removed pages, the index may be out of range: with now at 2 and two pages
    // left, turnQuietly makes no turn and topPage_ differs from 2, so no page is told it was
    // selected.
    if (topPage_ != now) return;  // the page turned to went meanwhile
  }
  topPage_ = now;
  if (NotebookPageDControl* page = now >= 0 ? pageAt(static_cast<unsigned long>(now)) : nullptr)
    page->firePageSelect(left);
}

std::int32_t NotebookDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "COUNT") || isNamed(name, "PAGENUMBER") || isNamed(name, "ALIGNMENT") ||
                   isNamed(name, "TABSHAPE") || isNamed(name, "BINDING") || isNamed(name, "TOP") ||
                   isNamed(name, "HANDLE");
  // Each name in this list needs its own branch below; one without would fall through to
  // queryTopAndHandle.
  if (!own) return queryWindowAttribute(name, type, value);
  const std::int32_t code = checkQueryAccess(name, type);
  // With a null value the caller gets only the result of the access check.
  if (code != 0 || !value) return code;
  if (isNamed(name, "COUNT")) numberAt(value) = static_cast<std::int32_t>(notebook_->totalPages());
  else if (isNamed(name, "PAGENUMBER"))
    numberAt(value) = notebook_->totalPages() ? static_cast<std::int32_t>(notebook_->topPage() + 1) : 0;
  else if (isNamed(name, "ALIGNMENT")) numberAt(value) = static_cast<std::int32_t>(notebook_->tabAlignment()) + 1;
  else if (isNamed(name, "TABSHAPE")) numberAt(value) = static_cast<std::int32_t>(notebook_->tabShape()) + 1;
  else if (isNamed(name, "BINDING")) numberAt(value) = notebook_->hasBinding() ? 2 : 1;
  else queryTopAndHandle(*notebook_, name, value);
  return 0;
}

std::int32_t NotebookDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "PAGENUMBER") || isNamed(name, "ALIGNMENT") || isNamed(name, "TABSHAPE") ||
                   isNamed(name, "BINDING") || isNamed(name, "TOP") || isNamed(name, "REFRESH") ||
                   isNamed(name, "TABSIZE");
  if (!own) {
    const std::int32_t code = setWindowAttribute(name, type, value);
    // A change of visibility is drawn at once instead of waiting for a later repaint.
    if (code == 0 && isNamed(name, "VISIBLE")) notebook_->refresh(IWindow::immediate);
    return code;
  }
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::int32_t v = numberAt(value);
  if (isNamed(name, "PAGENUMBER")) {
    // Page numbers start at 1 and indexes at 0: with three pages, 3 posts a turn to index 2, while
    // 0 and 4 are refused with 39.
    if (v <= 0 || static_cast<unsigned long>(v) > notebook_->totalPages()) return 39;
    // The page turns once this setting has returned.
    postDeferredPageTurn(pageAt(static_cast<unsigned long>(v - 1)));
  } else if (isNamed(name, "ALIGNMENT") || isNamed(name, "TABSHAPE")) {
    // 1 to 3 are the control's settings 0 to 2.
    if (v < 1 || v > 3) return 39;
    const auto setting = static_cast<unsigned>(v - 1);
    if (isNamed(name, "ALIGNMENT")) notebook_->setTabAlignment(setting);
    else notebook_->setTabShape(setting);
  } else if (isNamed(name, "BINDING")) {
    if (v != 1 && v != 2) return 39;
    notebook_->setBinding(v == 2);
  }
  else if (isNamed(name, "TOP")) notebook_->moveTo(IPoint(notebook_->position().x(), v));
  else if (isNamed(name, "REFRESH")) {
    if (v == 1) notebook_->refresh(IWindow::immediate);
  }
  // TABSIZE: the tabs take the size of their texts here; nothing to reset.
  return 0;
}

// ---- notebook page -------------------------------------------------------------------

NotebookPageDControl::NotebookPageDControl(const PartSetting& s, NotebookDControl* notebook, std::int32_t pageHeight,
                                           unsigned long attributes)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      hidden_(std::make_unique<IWindow>(s.id, nullptr)),
      notebook_(notebook),
      pageHeight_(pageHeight),
      attributes_(attributes) {
  hidden_->setObjectName(s.partName);
  setOwnWindow(hidden_.get());
  // A page without a notebook still exists as a part, which is why the other methods test
  // notebook_ or treat its index as -1.
  if (!notebook_) return;
  INotebook& book = notebook_->notebook();
  {
    // A select notification sent while the page is being added is only recorded, because the new
    // slot has no page data until setPageData below.
    NotebookDControl::Quiet quiet(*notebook_);
    INotebook::PageSettings settings;
    settings.attributes = attributes;
    const unsigned long index = book.addLastPage(settings);
    book.setPageData(index, this);
  }
  if (book.totalPages() == 1) notebook_->setFirstPage(this);
  // The index at creation, left unchanged when pages are hidden or shown. It serves to find the
  // page's place again and must not be used as its current index, which indexOf gives.
  pageIndex_ = static_cast<std::uint32_t>(book.totalPages() - 1);
}

NotebookPageDControl::~NotebookPageDControl() {
  // The notebook part may have been destroyed first, so it is checked before use. Clearing the
  // page data keeps pageAt and indexOf from meeting a pointer to a destroyed page.
  if (notebook_ && isLive(notebook_)) {
    const long index = notebook_->indexOf(this);
    if (index >= 0) notebook_->notebook().setPageData(static_cast<unsigned long>(index), nullptr);
    if (notebook_->firstPage() == this) notebook_->setFirstPage(nullptr);
  }
}

void NotebookPageDControl::relayout() {
  if (!notebook_) return;
  INotebook& book = notebook_->notebook();
  const IRectangle r = book.rect();
  // The control is made two units smaller and then given its old size, so that it sees a real
  // change and lays out anew. The lower limit matters for tiny notebooks: a width of 1 would
  // otherwise become -1.
  book.sizeTo(ISize(std::max<long>(r.width() - 2, 0), std::max<long>(r.height() - 2, 0)));
  book.sizeTo(ISize(r.width(), r.height()));
}

void NotebookPageDControl::setTabLabel(const IString& text) {
  if (!notebook_) return;
  const IString resolved = component() ? component()->resolveText(text) : text;
  if (resolved == tabLabel_) return;
  // The label is kept before the index is looked up, so text set on a hidden page is not lost:
  // showing the page again applies it. The mnemonic marks go only to the control, and TABLABEL
  // reads back the text without them.
  tabLabel_ = resolved;
  const long index = notebook_->indexOf(this);
  if (index >= 0) {
    notebook_->notebook().setTabText(static_cast<unsigned long>(index), mnemonicMarks(tabLabel_));
    relayout();
  }
}

void NotebookPageDControl::setTabImage(const IString& fileName) {
  if (!notebook_) return;
  const long index = notebook_->indexOf(this);
  if (fileName.empty()) {
    if (tabImage_.empty()) return;
    tabImage_ = IString();
    if (index >= 0) notebook_->notebook().setTabImage(static_cast<unsigned long>(index), IString());
    relayout();
    return;
  }
  // A file that is not found or cannot be loaded leaves the former image and its name as they
  // were.
  const std::string found = foundOnSearchPath(fileName.str());
  if (found.empty()) return;
  if (index >= 0) {
    if (!notebook_->notebook().setTabImage(static_cast<unsigned long>(index), IString(found))) return;
    // A hidden page has no tab to try the image on, so it is loaded here just to learn whether it
    // is usable; tabImage_ then holds it until the page is shown again.
    relayout();
  } else if (QPixmap(QString::fromStdString(found)).isNull()) {
    return;
  }
  tabImage_ = IString(found);
}

void NotebookPageDControl::placePartWindow(IWindow* w) {
  if (!w || !notebook_) return;
  const long index = notebook_->indexOf(this);
  if (index < 0) return;
  INotebook& book = notebook_->notebook();
  // Remembered because hiding removes the page from the control, and insertPage needs the window
  // when the page comes back.
  pageWindow_ = w;
  {
    NotebookDControl::Quiet quiet(*notebook_);
    book.setPageWindow(static_cast<unsigned long>(index), w);
  }
  // As wide as the page; as high as the page, or the page height when there is one.
  const ISize page = book.pageSize();
  w->sizeTo(ISize(page.width(), pageHeight_ > 0 ? pageHeight_ : page.height()));
  book.limitPageHeight(static_cast<unsigned long>(index), pageHeight_);
  w->show(notebook_->showPageWindows() != 0);
  // Laid out anew by a turn to the last page and back to the first,
  // without page events.
  notebook_->turnQuietly(book.totalPages() - 1);
  // Whatever page was on top before, the notebook ends on its first page, with topPage_ brought
  // into line.
  notebook_->turnQuietly(0);
}

std::int32_t NotebookPageDControl::routePageEvent(const char* name) {
  VValueEvent event(name, IEvent(hidden_.get(), IMessageId::command, 0, 0));
  // PAGE counts from 1: index 1 is sent as 2. A page that is not in the control sends one more
  // than the page count, so 4 beside three remaining pages, and a page without a notebook sends 0.
  const long index = notebook_ ? notebook_->indexOf(this) : -1;
  event.setUnsigned("PAGE", static_cast<std::uint32_t>(index >= 0 ? index + 1
                                                      : notebook_ ? notebook_->notebook().totalPages() + 1 : 0));
  return routeEvent(event);
}

std::int32_t NotebookPageDControl::fireSelectPending() { return routePageEvent("SELPENDING") == 1 ? 1 : 0; }

std::int32_t NotebookPageDControl::firePageSelect(long leftIndex) {
  if (enabled_) {
    // Swallows a single selection and arms the next one, so the return from a disabled page is not
    // reported as a new choice.
    if (!fireNextSelect_) {
      fireNextSelect_ = 1;
      return 0;
    }
    return routePageEvent("PAGESELECT");
  }
  // A disabled page: back to the page left, which then stays silent.
  if (notebook_ && leftIndex >= 0) {
    if (NotebookPageDControl* left = notebook_->pageAt(static_cast<unsigned long>(leftIndex))) {
      // Example: the user goes from page 0 to disabled page 1. Page 0 is marked here and its turn
      // posted; when that runs, page 1 is not asked for SELPENDING and page 0 drops one
      // PAGESELECT. Both marks must be set before the request is posted, since the deferred turn
      // depends on them.
      left->setFireNextSelect(0);
      left->turnBack_ = true;
      postDeferredPageTurn(left);
    }
  }
  return 0;
}

std::int32_t NotebookPageDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "TABLABEL")) stringAt(value) = tabLabel_;
  else if (isNamed(name, "ENABLED")) numberAt(value) = enabled_;
  else if (isNamed(name, "VISIBLE")) numberAt(value) = visible_;
  else if (isNamed(name, "ONTOP")) {
    // A hidden page has index -1 and so answers 0.
    const long index = notebook_ ? notebook_->indexOf(this) : -1;
    numberAt(value) = index >= 0 && notebook_->notebook().topPage() == static_cast<unsigned long>(index) ? 1 : 0;
  } else {
    return DControlBase::queryAttribute(name, type, value);
  }
  return 0;
}

std::int32_t NotebookPageDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (isNamed(name, "TABLABEL")) {
    setTabLabel(stringAt(value));
  } else if (isNamed(name, "ENABLED")) {
    enabled_ = numberAt(value) ? 1 : 0;
    // On a hidden page only the flag changes; it reaches the control when the page is inserted
    // again.
    const long index = notebook_ ? notebook_->indexOf(this) : -1;
    if (index >= 0) notebook_->notebook().enablePage(static_cast<unsigned long>(index), enabled_ != 0);
  } else if (isNamed(name, "VISIBLE")) {
    if (!notebook_) return 0;
    INotebook& book = notebook_->notebook();
    // Removing or inserting a page can change which one is on top; under Quiet that raises no page
    // events.
    NotebookDControl::Quiet quiet(*notebook_);
    const long index = notebook_->indexOf(this);
    if (numberAt(value) == 0 && visible_ && index >= 0) {
      // Both texts are read before removePage, as they belong to the control's page and go with
      // it.
      savedTabText_ = book.tabText(static_cast<unsigned long>(index));
      savedStatusText_ = book.statusText(static_cast<unsigned long>(index));
      book.removePage(static_cast<unsigned long>(index));
      visible_ = 0;
    } else if (numberAt(value) != 0 && !visible_) {
      // Back before the first page that came after it.
      unsigned long at = book.totalPages();
      // Example: pages created as 0, 1, 2 and 3, with 1 and 2 hidden. Showing 1 finds page 3 at
      // index 1 as the first later one and inserts there, giving 0, 1, 3. If no later page is
      // found, the page goes to the end.
      for (unsigned long i = 0; i < book.totalPages(); ++i) {
        NotebookPageDControl* other = notebook_->pageAt(i);
        if (other && other->pageIndex() > pageIndex_) {
          at = i;
          break;
        }
      }
      // The page's own settings again, with the tab text set while it was hidden.
      const IString tabText = tabLabel_ == IString(kNoTabLabel) ? savedTabText_ : mnemonicMarks(tabLabel_);
      const unsigned long placed =
          book.insertPage(at, INotebook::PageSettings{tabText, savedStatusText_, attributes_}, pageWindow_);
      // The inserted page is a new one to the control, so the part pointer, the enabled state and
      // the image have to be given again. Without the pointer indexOf would not find this page any
      // more.
      book.setPageData(placed, this);
      book.enablePage(placed, enabled_ != 0);
      if (!tabImage_.empty()) book.setTabImage(placed, tabImage_);
      if (pageWindow_) pageWindow_->show(notebook_->showPageWindows() != 0);
      visible_ = 1;
      relayout();
    }
  } else if (isNamed(name, "ONTOP")) {
    const long index = notebook_ ? notebook_->indexOf(this) : -1;
    // Turns at once and with page events, unlike the notebook's PAGENUMBER, which is posted. A
    // disabled page is left out, since firePageSelect would only send the notebook back.
    if (index >= 0 && enabled_ && notebook_->notebook().topPage() != static_cast<unsigned long>(index))
      notebook_->notebook().turnToPage(static_cast<unsigned long>(index));
  } else if (isNamed(name, "REFRESH")) {
    if (numberAt(value) == 1) hidden_->refresh(IWindow::immediate);
  } else if (isNamed(name, "TABIMAGE")) {
    setTabImage(stringAt(value));
  } else if (!isNamed(name, "STATUSTEXT")) {
    return DControlBase::setAttribute(name, type, value);
  }
  return 0;
}

}  // namespace partrun

#include <algorithm>
#include <exception>

#include "forms/formshell/basicdialog.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/notifier.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/itoolbar.h"

namespace {

constexpr unsigned long kWindowId = 375, kTitleId = 10228, kNotebookId = 366, kIconId = 365;
constexpr MNotifier::ChangeId kShowField = 1053, kFitTopPage = 1083, kRefreshTopPage = 1084;
constexpr unsigned long kRefreshAll = 1025;

IString resourceText(unsigned long id) {
  if (!id) return IString();
  try {
    return RString(static_cast<unsigned>(id));
  } catch (const IException&) {
    return IString();
  }
}

// A resource text without the marks of its mnemonic ("~").
std::string plainText(const IString& text) {
  std::string out;
  for (const char c : std::string(text.c_str(), text.length()))
    if (c != '~') out += c;
  return out;
}

// "%1" to "%4" of a message text replaced by the inserts; an empty insert
// leaves its placeholder.
IString substitute(IString text, const IString* inserts, int count) {
  std::string out = text.c_str();
  for (int i = 0; i < count; ++i) {
    if (!inserts[i].length()) continue;
    const std::string mark = "%" + std::to_string(i + 1);
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + inserts[i].length()))
      out.replace(at, mark.size(), inserts[i].c_str());
  }
  return IString(out);
}

}  // namespace

int guarded(const std::function<int()>& step) {
  try {
    return step();
  } catch (...) {
    return 0;
  }
}

// ---- field-name key check ------------------------------------------------------

NameKeyCheck::NameKeyCheck() = default;

NameKeyCheck::~NameKeyCheck() {
  for (Watched& w : watched)
    if (w.ownEntry) stopHandlingEventsFor(w.ownEntry.get());
}

void NameKeyCheck::watch(IComboBox& list, kwValidation& check) { watchList(list, &check); }

void NameKeyCheck::watchNumber(IComboBox& list) { watchList(list, nullptr); }

void NameKeyCheck::watchList(IComboBox& list, kwValidation* check) {
  std::unique_ptr<IEntryField> entry;
  try {
    entry = std::make_unique<IEntryField>(list);
  } catch (const IException&) {
    return;  // a list without an entry field takes no typing
  }
  // The box hands its typing on to its entry field; both are watched.
  IEntryField* field = entry.get();
  watched.push_back({&list, field, std::move(entry), check});
  handleEventsFor(&list);
  handleEventsFor(field);
}

void NameKeyCheck::watch(IEntryField& entry, kwValidation& check) {
  watched.push_back({&entry, &entry, nullptr, &check});
  handleEventsFor(&entry);
}

void NameKeyCheck::watchWithoutInserts(IEntryField& entry, kwValidation& check) {
  watched.push_back({&entry, &entry, nullptr, &check, true});
  handleEventsFor(&entry);
}

bool NameKeyCheck::characterKeyPress(IKeyboardEvent& event) {
  const Watched* hit = nullptr;
  for (const Watched& w : watched)
    if (event.window() == w.control || event.window() == w.entry) hit = &w;
  if (!hit) return false;
  const auto typed = static_cast<char>(event.character() & 0xFF);
  if (!hit->check) return static_cast<unsigned char>(typed) >= ' ' && (typed < '0' || typed > '9');
  // A selected text is replaced: the character goes where the selection starts.
  const int message = hit->check->validateKeyPress(typed, selectionOrCursor(*hit->entry));
  PropertiesWindow* window = PropertiesWindow::propWindow();
  if (message && hit->withoutInserts) {
    if (window) window->showMessage(static_cast<unsigned long>(message));
    return true;
  }
  if (message) {
    // The message names the text as it would have become.
    if (window) window->showMessage(static_cast<unsigned long>(message), textWithTyped(*hit->entry, typed));
    return true;
  }
  if (window) window->clearMessage();
  return false;
}

FieldNameKeyCheck::FieldNameKeyCheck() : check(std::make_unique<kwFieldNameValidation>(0, nullptr)) {}

FieldNameKeyCheck::~FieldNameKeyCheck() = default;

// ---- control relay -----------------------------------------------------------

// The handler's own destructor detaches it from every window still alive: a
// watched control that went first (a member of the page's derived class)
// detached itself then, so the list here may name windows already gone.
ControlRelay::~ControlRelay() = default;

void ControlRelay::watch(IWindow* control) {
  if (!control) return;
  watched.push_back(control);
  handleEventsFor(control);
}

void ControlRelay::serveOwner(IWindow* window) {
  owner = window;
  handleEventsFor(window);
}

bool ControlRelay::dispatchHandlerEvent(IEvent& event) {
  IWindow* window = event.window();
  const unsigned long id = event.eventId();
  const bool isWatched = std::find(watched.begin(), watched.end(), window) != watched.end();
  if (isWatched && onLeave) {
    if (id == IMessageId::killFocus) {
      guarded([&] { onLeave(window, Leave::focusLoss); return 1; });
      return false;
    }
    if (id == IMessageId::keyDown && event.parameter1().asUnsignedLong() == IKeyboardEvent::newLine) {
      guarded([&] { onLeave(window, Leave::enterKey); return 1; });
      return std::find(enterTaken.begin(), enterTaken.end(), window) != enterTaken.end();
    }
    if (id == IMessageId::button1Up && dynamic_cast<ISpinButton*>(window)) {
      guarded([&] { onLeave(window, Leave::spinEnd); return 1; });
      return false;
    }
  }
  if (window != owner || id != IMessageId::command) return false;
  IControlEvent control(event);
  const unsigned short code = control.notificationCode();
  IWindow* from = control.controlWindow();
  // Check boxes and radio buttons tell of a click: a selection, as lists do.
  const bool choice = dynamic_cast<ICheckBox*>(from) || dynamic_cast<IRadioButton*>(from) ||
                      dynamic_cast<I3StateCheckBox*>(from);
  if (code == IControlEvent::edit && onEdit) return guarded([&] { return onEdit(from); }) != 0;
  if (code == IControlEvent::listShown && onListShown) return guarded([&] { return onListShown(from); }) != 0;
  if ((code == IControlEvent::select || code == IControlEvent::enter || (choice && code == IControlEvent::clicked)) &&
      onSelect)
    return guarded([&] { return onSelect(from); }) != 0;
  if (code == IControlEvent::clicked && !choice && onCommand)
    return guarded([&] { return onCommand(control.controlId()); }) != 0;
  return false;
}

// ---- page base ---------------------------------------------------------------

PropertyPage::PropertyPage(unsigned long pageId, IWindow* parent) : PropertiesPage(pageId, parent) {
  kwUseDesignerFont(this);
  relay.serveOwner(this);
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::enableFlyOverHelp(int on) {
  flyOverHelpOn = on ? 1 : 0;
  flyOver_.enable(flyOverHelpOn);
}

void PropertyPage::setFlyOverHelpText(IWindow& control, unsigned long textId) {
  flyOver_.handler().setHelpText(control.handle(), textId, textId);
}

void PropertyPage::showAsIndicatorsButton(IPushButton& button) {
  constexpr unsigned long kIndicatorsBitmap = 338;
  button.setBitmap(IResourceId(kIndicatorsBitmap, designerResources()));
  setFlyOverHelpText(button, indicatorsFlyOverText);
}

void PropertyPage::applyFlyOverSetting() { enableFlyOverHelp(Settings::tooltipOptions() != 0 ? 1 : 0); }

void PropertyPage::nodeChanged(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  guarded([&] { return refreshPage(id, data); });
}

IStaticText* PropertyPage::label(unsigned long textId, unsigned long column, unsigned long row) {
  auto* text = new IStaticText(kwWidget::nextWindowId(), this, this, IRectangle(), resourceText(textId));
  text->setText(IString(plainText(text->text())));
  owned.emplace_back(text);
  addToCell(text, column, row);
  return text;
}

void PropertyPage::switchKeyword(AnyNodeWithKeywords* node, tokens token, bool on) {
  Guard changing(updating);
  ND_Keyword* present = node->findKeyword(token);
  if (on && !present)
    node->createKeyword(token, 0, nullptr, 1);
  else if (!on && present)
    node->deleteKeyword(present, nullptr);
}

void PropertyPage::specialPages(unsigned flags, bool show) {
  auto* book = dynamic_cast<PropertiesNotebook*>(parent());
  NotebookPages* pages = book ? book->pageSet() : nullptr;
  if (auto* sheet = dynamic_cast<SheetNotebook*>(parent())) pages = sheet->currentPageSet();
  if (!pages) return;
  show ? pages->insertSpecialPages(flags) : pages->removeSpecialPages(flags);
}

void PropertyPage::fillBeyond(unsigned long column, unsigned long row) {
  setColumnWidth(column + 1, 1, true);
  setRowHeight(row + 1, 1, true);
}

// ---- notebook ----------------------------------------------------------------

// The window fits the page on top: a lower page makes it lower.
SheetNotebook::SheetNotebook(unsigned long id, IWindow* parent) : PropertiesNotebook(id, parent) { sizeByTopPage(); }

SheetNotebook::~SheetNotebook() { removeAllPages(); }

void SheetNotebook::removeAllPages() {
  // Tabs that come on top while the others go fit nothing.
  const int before = filling;
  filling = 1;
  while (totalPages() > 0) INotebook::removePage(totalPages() - 1);
  filling = before;
  for (IWindow* w : windows) delete w;
  windows.clear();
  ids.clear();
  current.reset();
  setHelpId(0);
  largestPageWidth = lastPageHeight = 0;
}

void SheetNotebook::addTab(size_t at, unsigned long pageId, unsigned long resourceId) {
  PropertiesPage* window = nullptr;
  IString status;
  guarded([&] {
    window = current->page(pageId);
    // A page shows its node from the first refresh on, after its GUIs are placed.
    // A new page's fly-over help follows the tool-tip setting.
    kwPageFlyOverHelp* flyOver = nullptr;
    if (auto* made = dynamic_cast<PropertyPage*>(window)) {
      made->placeGuis();
      made->nodeChanged(kRefreshAll, nullptr);
      made->connectFlyOverHelp();
      made->applyFlyOverSetting();
      flyOver = &made->flyOverHelp();
      status = made->statusText();
    } else if (auto* keywordPage = dynamic_cast<KeywordPage*>(window)) {
      flyOver = &keywordPage->flyOverHelp();
      flyOver->connect();
      keywordPage->applyFlyOverSetting();
      status = keywordPage->pageName();
    }
    // The long texts show in the window's information area.
    if (flyOver && PropertiesWindow::propWindow()) flyOver->showLongTextIn(PropertiesWindow::propWindow()->infoArea());
    return 1;
  });
  const INotebook::PageSettings tab{resourceText(resourceId), status};
  insertPage(static_cast<unsigned long>(at), tab, window);
  ids.insert(ids.begin() + static_cast<long>(at), pageId);
  windows.insert(windows.begin() + static_cast<long>(at), window);
}

int SheetNotebook::setPageSet(AnynodeViewer* viewer, unsigned long page) {
  if (!viewer) return 0;
  const unsigned long before = topPageId();
  removeAllPages();
  NotebookPages* made = nullptr;
  guarded([&] {
    made = viewer->getNotebookPages(this);
    return 1;
  });
  // A node without pages leaves the notebook empty, and no set to add to.
  current.reset(made);
  if (!made) return 1;
  filling = 1;
  guarded([&] {
    current->addPages();
    return 1;
  });
  filling = 0;
  const auto pageIds = *current->pPageIDs();
  const auto texts = *current->pResourceIDs();
  for (size_t i = 0; i < pageIds.size(); ++i)
    if (pageIds[i] != pageid::none) addTab(ids.size(), pageIds[i], texts[i]);
  const unsigned long wanted = page ? page : before;
  filling = 1;
  if (std::find(ids.begin(), ids.end(), wanted) != ids.end())
    turnToPage(wanted);
  else
    turnToPage(current->initialDisplayPage());
  filling = 0;
  if (current->titleResourceId()) {
    // The set's title is the variable part of the window's title.
    const IString title = resourceText(current->titleResourceId());
    if (auto* window = dynamic_cast<PropertiesWindow*>(parent()))
      window->setViewTitle(title);
    else if (parent())
      parent()->setText(title);
  }
  followTopPageHelp();
  // The window fits the page on top once the notebook has laid out the set.
  if (parent()) parent()->postEvent(kFitTopPage);
  return 1;
}

void SheetNotebook::insertPageAfter(unsigned long afterPageId, unsigned long pageId, unsigned long resourceId) {
  if (pageId == pageid::none || !current) return;
  const int position = current->insertPageAfter(afterPageId, pageId, resourceId);
  // While the set fills its lists the tabs are made afterwards, from the lists.
  if (position <= 0 || filling) return;
  auto after = std::find(ids.begin(), ids.end(), afterPageId);
  addTab(after == ids.end() ? ids.size() : static_cast<size_t>(after - ids.begin()) + 1, pageId, resourceId);
}

void SheetNotebook::removePage(unsigned long pageId) {
  if (!current || current->removePage(pageId) <= 0) return;
  auto at = std::find(ids.begin(), ids.end(), pageId);
  if (at == ids.end()) return;
  const size_t i = static_cast<size_t>(at - ids.begin());
  INotebook::removePage(static_cast<unsigned long>(i));
  delete windows[i];
  windows.erase(windows.begin() + static_cast<long>(i));
  ids.erase(at);
}

void SheetNotebook::insertSpecialPages(unsigned int flags) {
  if (current) current->insertSpecialPages(flags);
}

void SheetNotebook::removeSpecialPages(unsigned int flags) {
  if (current) current->removeSpecialPages(flags);
}

void SheetNotebook::turnToPage(unsigned long pageId) {
  auto at = std::find(ids.begin(), ids.end(), pageId);
  if (at != ids.end()) INotebook::turnToPage(static_cast<unsigned long>(at - ids.begin()));
}

void SheetNotebook::followTopPageHelp() {
  const unsigned long top = totalPages() > 0 ? topPage() : windows.size();
  setHelpId(top < windows.size() && windows[top] ? windows[top]->helpId() : 0);
}

unsigned long SheetNotebook::topPageId() const {
  if (ids.empty() || totalPages() == 0) return 0;
  const unsigned long top = topPage();
  return top < ids.size() ? ids[top] : 0;
}

PropertyPage* SheetNotebook::pageOf(unsigned long pageId) const {
  auto at = std::find(ids.begin(), ids.end(), pageId);
  return at == ids.end() ? nullptr : dynamic_cast<PropertyPage*>(windows[static_cast<size_t>(at - ids.begin())]);
}

void SheetNotebook::refreshTopPage() {
  if (PropertyPage* top = pageOf(topPageId())) top->nodeChanged(kRefreshAll, nullptr);
  // Keyword pages are pages of the notebook without being property pages.
  else if (PropertiesPage* page = topPageWindow()) page->nodeChanged(kRefreshAll, nullptr);
}

void SheetNotebook::fitTopPage() {
  if (filling) return;
  IWindow* top = pageOf(topPageId());
  if (!top) top = topPageWindow();
  if (top) fitToPage(top->minimumSize());
}

void SheetNotebook::fitToPage(const ISize& pageSize) {
  const ISize book = notebookSizeFor(pageSize);
  const long width = std::max(book.width(), largestPageWidth);
  if (width == largestPageWidth && book.height() == lastPageHeight) return;
  largestPageWidth = width;
  lastPageHeight = book.height();
  if (auto* frame = dynamic_cast<IFrameWindow*>(parent()))
    frame->moveSizeToClient(IRectangle(frame->position(), ISize(largestPageWidth, lastPageHeight)));
}

void SheetNotebook::applyFlyOverSetting() {
  if (!current) return;
  if (PropertyPage* top = pageOf(topPageId())) guarded([&] { top->applyFlyOverSetting(); return 1; });
  else if (auto* keywordPage = dynamic_cast<KeywordPage*>(topPageWindow()))
    guarded([&] { keywordPage->applyFlyOverSetting(); return 1; });
}

// ---- the window --------------------------------------------------------------

PropertiesWindow* PropertiesWindow::instance = nullptr;

// The window's handler parts: closing by the user, activation, the posted
// user messages; F1 shows the help of the control in focus, else of its page.
class PropertiesWindow::Handlers : public IHandler {
 public:
  explicit Handlers(PropertiesWindow& w) : window(w) {
    handleEventsFor(&w);
    helpKey.handleEventsFor(&w);
  }
  ~Handlers() override {
    helpKey.stopHandlingEventsFor(&window);
    stopHandlingEventsFor(&window);
  }
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (id == IMessageId::close) {
      guarded([&] {
        window.setFocus();
        window.saveRectangle();
        window.book.removeAllPages();
        return 1;
      });
      return false;  // the default processing closes the frame
    }
    if (id == IMessageId::activate) {
      window.active = event.parameter1().asUnsignedLong() ? 1 : 0;
      return false;
    }
    if (id == kShowField) {
      auto* field = static_cast<ND_Field*>(event.parameter1().asPointer());
      if (!field) return false;
      guarded([&] {
        FieldViewer viewer(field);
        window.book.setPageSet(&viewer, 0);
        return 1;
      });
      return true;
    }
    // A tab turned to: the page now on top shows its node as it is now (a
    // page not on top hears no changes), the window fits it, and it takes
    // the focus while the window is active.
    if (id == IMessageId::command) {
      IControlEvent control(event);
      if (control.controlWindow() == &window.book && control.notificationCode() == IControlEvent::select)
        guarded([&] {
          window.book.refreshTopPage();
          window.book.followTopPageHelp();
          window.book.fitTopPage();
          if (PropertyPage* top = window.book.pageOf(window.book.topPageId()); top && window.active)
            top->takeFocus();
          // A keyword page gives the focus to its first control.
          else if (auto* page = dynamic_cast<KeywordPage*>(window.book.topPageWindow()); page && window.active)
            page->firstFocus() ? page->firstFocus()->setFocus() : page->setFocus();
          return 1;
        });
      return false;
    }
    if (id == kFitTopPage) return guarded([&] { window.book.fitTopPage(); return 1; }) != 0;
    if (id == kRefreshTopPage) return guarded([&] { window.book.refreshTopPage(); return 1; }) != 0;
    return false;
  }

 private:
  PropertiesWindow& window;
  HelpKeyHandler helpKey{[this] { return window.helpWindow(); }};
};

PropertiesWindow::PropertiesWindow(AnynodeViewer* viewer, unsigned long page)
    : IFrameWindow(kWindowId, nullptr, CommonView::frame(), IRectangle(100, 100, 520, 560),
                   titleBar | systemMenu | sizingBorder | border | contextHelpButton),
      title(this, resourceText(kTitleId)),
      book(kNotebookId, this),
      info(this, 0) {
  if (viewer && viewer->anyNodePtr()) shown = viewer->anyNodePtr()->pnode();
  instance = this;
  setFont(CommonView::defaultFont());
  guarded([&] {
    if (designerResources().hasResource(plat::ResourceType::Icon, kIconId))
      setIcon(IResourceId(kIconId, designerResources()));
    return 1;
  });
  handlers = std::make_unique<Handlers>(*this);
  CommonView::observeSelectNotificationsWith(*this);
  setAutoDeleteObject(true);
  setClient(&book);
  addExtension(&info, belowClient);
  pngGui::setMessageSink([](unsigned int code, const std::vector<IString>& inserts) {
    if (!instance) return;
    if (!code) {
      instance->clearMessage();
      return;
    }
    IString s[4];
    for (size_t i = 0; i < inserts.size() && i < 4; ++i) s[i] = inserts[i];
    instance->showMessage(code, s[0], s[1], s[2], s[3]);
  });
  pngGui::setDialogOwner(this);
  book.setPageSet(viewer, page);
  // The help of the pages: help table 1 of the designer's resources, the
  // designer's title and the help files of the designer and of this window
  // (a file not found adds nothing). A failure leaves the window without help.
  try {
    try {
      help = std::make_unique<IMerrowHelpWindow>(IResourceId(1, designerResources()), this);
    } catch (const IException&) {
      help = std::make_unique<IMerrowHelpWindow>(this);
    }
    help->setTitle(resourceText(1));
    help->addLibraries("ZOLDH400.IDM ZOLDHLP.IDM");
  } catch (...) {
    help.reset();
  }
}

void PropertiesWindow::setViewTitle(const IString& text) { title.setViewText(text); }

PropertiesWindow::~PropertiesWindow() {
  pngGui::setMessageSink(nullptr);
  pngGui::setDialogOwner(nullptr);
  help.reset();
  handlers.reset();
  CommonView::stopObservingSelectNotificationsWith(*this);
  instance = nullptr;
  book.removeAllPages();
  removeExtension(&info);
  setClient(nullptr);
  if (IWindow* frame = CommonView::frame()) frame->setFocus();
}

PropertiesWindow* PropertiesWindow::propWindow() { return instance; }

void PropertiesWindow::showPage(unsigned int pageId) {
  if (instance) instance->book.turnToPage(pageId);
}

void PropertiesWindow::clearMessage() {
  info.setInactiveText(IString());
  info.resetColors();
}

// A highlighted text takes the colours of a marked control.
void PropertiesWindow::setInfoText(const IString& text, int highlight) {
  info.setInactiveText(text);
  if (highlight) kwShowMarkColours(&info, 1);
}

IString PropertiesWindow::messageText(unsigned long messageId) {
  // A message text starts with its severity letter and a blank, which the
  // information line leaves out.
  IString text = resourceText(messageId);
  if (text.length() >= 2) text = IString(text.str().substr(2));
  if (!text.length()) text = CommonView::MessageIdTextFromId(messageId);
  return text;
}

void PropertiesWindow::showMessage(unsigned long messageId, const IString& s1, const IString& s2,
                                   const IString& s3, const IString& s4) {
  const IString inserts[4] = {s1, s2, s3, s4};
  setInfoText(substitute(messageText(messageId), inserts, 4), 1);
}

void PropertiesWindow::showValidationMessage(unsigned long messageId, const IString& s1, const IString& s2,
                                             const IString& s3, const IString& s4) {
  if (!messageId) {
    clearMessage();
    return;
  }
  showMessage(messageId, s1, s2, s3, s4);
}

void PropertiesWindow::saveRectangle() {
  Settings::setPropertiesPositionSize(IRectangle(position(), size()));
}

IObserver& PropertiesWindow::dispatchNotificationEvent(const INotificationEvent& event) {
  guarded([&] {
    const INotificationId id = event.notificationId();
    if (id == MNotifier::GotFocus || id == MNotifier::PriorityGotFocus) {
      auto* viewer = reinterpret_cast<AnynodeViewer*>(event.eventData());
      anynode* record = viewer && viewer->anyNodePtr() ? viewer->anyNodePtr()->pnode() : nullptr;
      if (viewer && record != shown) {
        book.setPageSet(viewer, 0);
        shown = record;
      }
    } else if (id == MNotifier::LostFocus || id == MNotifier::ObjectDeleted) {
      saveRectangle();
      book.removeAllPages();
      shown = nullptr;
      close();
    } else if (id == MNotifier::SettingsChanged) {
      book.applyFlyOverSetting();
    }
    return 1;
  });
  return *this;
}

void openPropertiesWindow(AnynodeViewer* viewer, unsigned long page) {
  if (PropertiesWindow::propWindow()) return;
  auto* window = new PropertiesWindow(viewer, page);
  const IRectangle saved = Settings::propertiesPositionSize();
  // Placed by the same client geometry that was saved (a frame's move would
  // shift it by the frame's border each time); the saved size is not used.
  window->moveSizeTo(IRectangle(IPoint(saved.minX(), saved.minY()), window->size()));
  window->show();
}

void showPageMessage(unsigned long messageId, const IString& s1, const IString& s2, const IString& s3) {
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->showMessage(messageId, s1, s2, s3);
}

void clearPageMessage() {
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
}

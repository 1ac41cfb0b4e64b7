/*
 * Reads help panels from text libraries, shows them in a QTextBrowser frame and works out which
 * panel belongs to a window. The panels, the help table and the frame live in a shared Impl, on
 * which IHTMLHelpWindow objects are thin handles. The associations list ties windows to an Impl
 * and keeps it alive, and helpWindow() searches it. A request for a window's help goes through
 * helpPanelFor() to get a number and then through show() to the page. When a served window is
 * deleted, the Impl is notified and drops the association.
 */
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/dialogs/ihelpwin.h"
#include "platform/classlib/gui/controls/controlsupport.h"
#include "platform/classlib/gui/windows/windowimpl.h"
#include "platform/win/resourcetemplates.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"

namespace {

// A window and its help window; the window object that helpWindow() hands
// out is made on first use.
struct Association {
  // Borrowed: the entry is dropped when the window reports its deletion.
  IWindow* window;
  std::shared_ptr<IHTMLHelpWindow::Impl> impl;
  std::unique_ptr<IHTMLHelpWindow> resident;
  bool further = false;  // a further window the help window serves
};
std::vector<Association> associations;

// A null argument matches nothing, so callers can drop by help window, by window or by both.
// Destroying an entry may release the last hold on an Impl and so delete its frame and client,
// which is why matches are moved to gone first.
void dropAssociations(const IHTMLHelpWindow::Impl* impl, IWindow* window) {
  std::vector<Association> gone;  // destroyed after the list is consistent again
  for (auto it = associations.begin(); it != associations.end();) {
    if ((impl && it->impl.get() == impl) || (window && it->window == window)) {
      gone.push_back(std::move(*it));
      it = associations.erase(it);
    } else {
      ++it;
    }
  }
}

struct Panel {
  std::string title;
  std::string html;
  std::string topic;  // the panel's topic name (".topic NAME"), or empty
};

// Reads the panels of a help library; throws IAccessError naming the file.
std::map<unsigned long, Panel> readHelpLibrary(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) ITHROW(IAccessError(("cannot read help library " + file.string()).c_str()));
  std::map<unsigned long, Panel> panels;
  Panel* current = nullptr;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // The file is read in binary, so a line ended by CR LF still carries its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(".panel", 0) == 0) {
      // ".panel 12 Opening files" gives number 12 and the title "Opening files". Zero is refused
      // because the rest of the code uses it for "no panel".
      std::istringstream words(line.substr(6));
      unsigned long id = 0;
      if (!(words >> id) || id == 0)
        ITHROW(IAccessError((file.string() + ":" + std::to_string(lineNumber) +
                             ": .panel needs a panel number above 0").c_str()));
      std::string title;
      std::getline(words >> std::ws, title);
      // The pointer stays valid as panels are added, since a std::map does not move its elements.
      // A number that comes again in the file starts its panel afresh, dropping the earlier text.
      current = &panels[id];
      *current = Panel{title, "", ""};
      continue;
    }
    // Only the first word after ".topic" is taken, and the line does not become part of the text.
    if (current && line.rfind(".topic ", 0) == 0) {
      std::istringstream words(line.substr(7));
      words >> current->topic;
      continue;
    }
    // Lines before the first ".panel" belong to no panel and are skipped.
    if (current) current->html += line + "\n";
  }
  return panels;
}

// The name is tried as a path first. Failing that, findFileNoCase() looks in the directory it
// names or, for a bare name, in the help directory of the installation.
std::filesystem::path locateLibrary(const std::string& name) {
  const std::filesystem::path asked = plat::toLinuxPath(name);
  if (std::filesystem::exists(asked)) return asked;
  if (asked.has_parent_path()) {
    if (auto f = plat::findFileNoCase(asked.parent_path(), asked.filename().string())) return *f;
  } else if (auto f = plat::findFileNoCase(plat::installDir(plat::InstallDir::Help), name)) {
    return *f;
  }
  ITHROW(IAccessError(("help library " + name + " not found").c_str()));
}

// A help push button shows the active help of its window's help window.
void showActiveHelpOf(IWindow& button) {
  if (IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(&button)) help->showActiveHelp();
}
// The comma expression makes the registration run when this static is initialised; the bool itself
// is never read.
[[maybe_unused]] const bool helpButtonsShowHelp = (setActiveHelpShower(&showActiveHelpOf), true);

// A window clicked in "what's this" mode shows its own panel, or its
// nearest parent's.
bool showHelpOfClicked(IWindow& window) {
  IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(&window);
  if (!help || !help->helpPanelFor(window)) return false;
  // The help table may name a panel that no library supplied, and show() then throws; the click
  // counts as not answered.
  try {
    help->showHelpFor(window);
    return true;
  } catch (const IException&) {
    return false;
  }
}
[[maybe_unused]] const bool clickedWindowsShowHelp = (setWindowHelpShower(&showHelpOfClicked), true);

}  // namespace

struct IHTMLHelpWindow::Impl : IObserver {
  std::unique_ptr<IFrameWindow> frame;
  // Declared after frame so that it is destroyed before the frame it is a child of.
  std::unique_ptr<IWindow> client;
  QTextBrowser* browser = nullptr;
  IWindow* associated = nullptr;
  std::map<unsigned long, Panel> panels;
  std::map<unsigned long, unsigned long> helpTable;  // window id -> panel
  // The panel last shown, kept after hide(); 0 before the first page and for the contents.
  unsigned long shown = 0;
  unsigned long subitemNotFound = 0;
  IString title = "Help";

  Impl() {
    frame = std::make_unique<IFrameWindow>(IString("Help"), 0);
    client = std::make_unique<IWindow>(1, frame.get());
    auto* layout = new QVBoxLayout(client->impl().widget);
    layout->setContentsMargins(0, 0, 0, 0);
    browser = new QTextBrowser;
    // The browser then only reports a clicked link and does not try to load it.
    browser->setOpenLinks(false);
    // The contents' links ("panel:N") show their panels.
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& url) {
      // "panel:12" splits into the scheme "panel" and the path "12". Links of another scheme, or
      // to a panel not loaded, do nothing.
      bool number = false;
      const unsigned long id = url.path().toULong(&number);
      if (url.scheme() == "panel" && number && panels.count(id)) showPanel(id);
    });
    layout->addWidget(browser);
    frame->setClient(client.get());
    frame->sizeTo(ISize(500, 400));
  }

  void showPage(const std::string& html, const std::string& pageTitle, unsigned long id) {
    browser->setHtml(toQ(html));
    // With the title "Help", a panel titled "Opening files" gives "Help - Opening files".
    frame->setText(pageTitle.empty() ? title : IString(std::string(title) + " - " + pageTitle));
    shown = id;
    frame->show();
  }
  // at() throws for an unknown number, so the callers check panels first.
  void showPanel(unsigned long id) { showPage(panels.at(id).html, panels.at(id).title, id); }

  // The associated window goes away: so does the association (and with it
  // this help window, unless an object still holds it).
  // A further window that goes takes only its own association.
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override {
    if (event.notificationId() != INotifier::deleteId) return *this;
    if (!associated || &event.notifier() != static_cast<INotifier*>(associated)) {
      for (const Association& a : associations)
        if (a.further && a.impl.get() == this && &event.notifier() == static_cast<INotifier*>(a.window)) {
          // The window is copied out because a refers into the list that dropAssociations() erases
          // from; for the same reason the loop is left at once.
          IWindow* gone = a.window;
          dropAssociations(nullptr, gone);
          return *this;
        }
      return *this;
    }
    // Cleared first, so that nothing later uses the pointer to the deleted window. The call below
    // also drops the entries of further windows, since they share this Impl.
    associated = nullptr;
    dropAssociations(this, nullptr);
    return *this;
  }
};

// For the objects helpWindow() hands out. served is the further window the object was made for, or
// null for the associated one; showActiveHelp() starts from it.
IHTMLHelpWindow::IHTMLHelpWindow(std::shared_ptr<Impl> impl, IWindow* served)
    : impl_(std::move(impl)), served_(served) {}

IHTMLHelpWindow::IHTMLHelpWindow(IFrameWindow* associatedFrame, const Style&)
    : impl_(std::make_shared<Impl>()) {
  // With a null frame there is no association, and helpWindow() cannot find this help window.
  if (associatedFrame) setAssociatedWindow(associatedFrame);
}

IHTMLHelpWindow::IHTMLHelpWindow(const Settings& settings, IFrameWindow* associatedFrame,
                                 const Style& style)
    : IHTMLHelpWindow(associatedFrame, style) {
  // An empty setting leaves the default: the title "Help", or no panels.
  if (!settings.title.empty()) setTitle(settings.title);
  if (!settings.libraries.empty()) addLibraries(settings.libraries.c_str());
}

IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId& helpTable, IFrameWindow* associatedFrame,
                                 const Style& style)
    : IHTMLHelpWindow(associatedFrame, style) {
  setHelpTable(helpTable);
}

// For a window that already has a help window this becomes a second handle on the same Impl, so
// panels added through either are seen by both. Otherwise it makes a new one and associates it if
// the handle belongs to a window.
IHTMLHelpWindow::IHTMLHelpWindow(const IWindowHandle& handle) {
  IWindow* window = IWindow::windowWithHandle(handle);
  for (const Association& a : associations)
    if (window && a.window == window) impl_ = a.impl;
  if (impl_) return;
  impl_ = std::make_shared<Impl>();
  if (window) setAssociatedWindow(window);
}

// Gives up only this object's share of the Impl; while an association holds another, the help
// window lives on.
IHTMLHelpWindow::~IHTMLHelpWindow() = default;

IHTMLHelpWindow& IHTMLHelpWindow::addLibraries(const char* names) {
  // A name in double quotes keeps its blanks (a quote inside written twice).
  const std::string list = names ? names : "";
  std::size_t at = 0;
  while (at < list.size()) {
    if (std::isspace(static_cast<unsigned char>(list[at]))) {
      ++at;
      continue;
    }
    std::string name;
    // The list a.hlp "my ""own"" b.hlp" holds two names: a.hlp and my "own" b.hlp.
    if (list[at] == '"') {
      for (++at; at < list.size(); ++at) {
        if (list[at] != '"') name += list[at];
        else if (at + 1 < list.size() && list[at + 1] == '"') name += list[++at];
        else break;
      }
      // Steps over the closing quote. A quote never closed takes the rest of the list as the name,
      // and this step past the end still stops the outer loop.
      ++at;
    } else {
      while (at < list.size() && !std::isspace(static_cast<unsigned char>(list[at]))) name += list[at++];
    }
    // A panel number already loaded is replaced, so the later library wins.
    for (auto& [id, panel] : readHelpLibrary(locateLibrary(name))) impl_->panels[id] = panel;
  }
  return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::setTitle(const IString& title) {
  impl_->title = title;
  impl_->frame->setText(title);
  return *this;
}
IString IHTMLHelpWindow::title() const { return impl_->title; }

// Drops all associations of this help window, further windows included, as well as any the window
// had with another one. Null leaves the help window without any.
IHTMLHelpWindow& IHTMLHelpWindow::setAssociatedWindow(IWindow* window) {
  const auto keep = impl_;
  if (impl_->associated) impl_->stopHandlingNotificationsFor(*impl_->associated);
  dropAssociations(impl_.get(), window);  // a window has one help window
  impl_->associated = window;
  if (window) {
    associations.push_back({window, impl_, nullptr});
    impl_->handleNotificationsFor(*window);
  }
  return *this;
}

// Adds to the windows served without touching the associated one. The true marks the entry, so
// that deleting this window removes it alone and active help starts from this window.
IHTMLHelpWindow& IHTMLHelpWindow::addAssociatedWindow(IWindow* window) {
  if (!window || window == impl_->associated) return *this;
  dropAssociations(nullptr, window);  // a window has one help window
  associations.push_back({window, impl_, nullptr, true});
  impl_->handleNotificationsFor(*window);
  return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::setHelpTable(const IResourceId& helpTable) {
  const std::string& payload =
      helpTable.resourceLibrary().resource(plat::ResourceType::HelpTable, helpTable.id());
  // Decoded into a local table first, so a resource that cannot be decoded leaves the old table in
  // force. On success the new table replaces the old one and is not merged with it.
  std::map<unsigned long, unsigned long> table;
  try {
    for (const plat::HelpTableEntry& e : plat::decodeHelpTable(payload)) table[e.window] = e.panel;
  } catch (const plat::Error& error) {
    ITHROW(IAccessError(error.what()));
  }
  impl_->helpTable = std::move(table);
  return *this;
}

// At each level the window's own help id goes before the table, and both before the parent. A
// field 101 without either, inside a window 100 that the table maps to 7, gives 7. The result 0
// means no panel up to the top.
unsigned long IHTMLHelpWindow::helpPanelFor(const IWindow& window) const {
  for (const IWindow* w = &window; w; w = w->parent()) {
    if (w->helpId() != 0) return w->helpId();
    auto it = impl_->helpTable.find(w->id());
    if (it != impl_->helpTable.end()) return it->second;
  }
  return 0;
}

IHTMLHelpWindow& IHTMLHelpWindow::showHelpFor(const IWindow& window) {
  const unsigned long panel = helpPanelFor(window);
  if (panel == 0)
    ITHROW(IInvalidParameter(("no help panel for window " + std::to_string(window.id())).c_str()));
  return show(panel);
}

namespace {

// The window among root and its descendants whose widget holds the focus
// (or held it last: a window need not be active to remember it); null when
// none of them does.
const IWindow* focusWindowIn(const IWindow& root) {
  QWidget* top = root.impl().widget ? root.impl().widget->window() : nullptr;
  QWidget* focus = top ? top->focusWidget() : nullptr;
  if (!focus) return nullptr;
  // Only windows under root are entered, so when the focus lies elsewhere in the same top-level
  // widget, the climb from it finds nothing and the result is null.
  std::map<const QWidget*, const IWindow*> byWidget;
  std::vector<const IWindow*> pending{&root};
  while (!pending.empty()) {
    const IWindow* w = pending.back();
    pending.pop_back();
    if (w->impl().widget) byWidget[w->impl().widget.data()] = w;
    for (const IWindow* child : w->children()) pending.push_back(child);
  }
  // A control may be made of several widgets (the entry field of a
  // combination box): the nearest widget that is a window counts.
  for (const QWidget* q = focus; q; q = q->parentWidget())
    if (auto it = byWidget.find(q); it != byWidget.end()) return it->second;
  return nullptr;
}

}  // namespace

// The focused window's panel comes first. Without one, the root's own panel is shown, or the
// substitute set by setSubitemNotFoundPanel() if the root has none. With no substitute either,
// showHelpFor() throws.
IHTMLHelpWindow& IHTMLHelpWindow::showActiveHelp() {
  const IWindow* root = served_ ? served_ : impl_->associated;
  if (!root)
    ITHROW(IInvalidParameter("the help window belongs to no window"));
  const IWindow* focus = focusWindowIn(*root);
  if (focus && helpPanelFor(*focus) != 0) return showHelpFor(*focus);
  if (helpPanelFor(*root) == 0 && impl_->subitemNotFound != 0) return show(impl_->subitemNotFound);
  return showHelpFor(*root);
}

// Zero switches the substitute off.
IHTMLHelpWindow& IHTMLHelpWindow::setSubitemNotFoundPanel(unsigned long panelId) {
  impl_->subitemNotFound = panelId;
  return *this;
}

bool IHTMLHelpWindow::hasPanel(unsigned long panelId) const {
  return impl_->panels.count(panelId) != 0;
}

IString IHTMLHelpWindow::panelText(unsigned long panelId) const {
  auto it = impl_->panels.find(panelId);
  if (it == impl_->panels.end())
    ITHROW(IInvalidParameter(("no help panel " + std::to_string(panelId)).c_str()));
  return it->second.html;
}

IHTMLHelpWindow& IHTMLHelpWindow::show(unsigned long panelId) {
  if (!impl_->panels.count(panelId))
    ITHROW(IInvalidParameter(("no help panel " + std::to_string(panelId)).c_str()));
  impl_->showPanel(panelId);
  return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::showContents(IWindow* owner) {
  std::string html = "<h3>Contents</h3><ul>";
  // The map keeps the entries in order of panel number, and an untitled panel 12 is listed as
  // "Panel 12". Titles are plain text and therefore escaped; the links are those the browser's
  // handler in Impl answers.
  for (const auto& [id, panel] : impl_->panels) {
    const std::string name = panel.title.empty() ? "Panel " + std::to_string(id) : panel.title;
    html += "<li><a href=\"panel:" + std::to_string(id) + "\">" + toQ(name).toHtmlEscaped().toStdString() +
            "</a></li>";
  }
  html += "</ul>";
  impl_->frame->setOwner(owner);
  impl_->showPage(html, "Contents", 0);
  QWidget* own = owner && owner->impl().widget ? owner->impl().widget->window() : nullptr;
  // Done after showPage(), because a widget has a QWindow only once its native window is created,
  // which showing it brings about. Without an owner the transient parent is cleared.
  if (QWindow* shown = impl_->frame->impl().widget ? impl_->frame->impl().widget->windowHandle() : nullptr)
    shown->setTransientParent(own ? own->windowHandle() : nullptr);
  return *this;
}

// Reads the library again on each call and takes over only the matching panel, replacing one of
// the same number. The topic must match exactly, case included; if several do, the lowest panel
// number is shown.
IHTMLHelpWindow& IHTMLHelpWindow::showTopic(const IString& library, const IString& topic) {
  for (auto& [id, panel] : readHelpLibrary(locateLibrary(library.str()))) {
    if (panel.topic != topic.str()) continue;
    impl_->panels[id] = panel;
    return show(id);
  }
  ITHROW(IInvalidParameter(("no help topic " + topic.str() + " in " + library.str()).c_str()));
}

IHTMLHelpWindow& IHTMLHelpWindow::hide() {
  impl_->frame->hide();
  return *this;
}
bool IHTMLHelpWindow::isVisible() const { return impl_->frame->isVisible(); }
unsigned long IHTMLHelpWindow::shownPanel() const { return impl_->shown; }
IWindow& IHTMLHelpWindow::window() { return *impl_->frame; }

// Climbs by owner where there is one and by parent otherwise, so a button in a dialog can reach
// the help window of the frame that owns the dialog. The object returned belongs to the
// association: callers must not delete it, and it goes when the association is dropped.
IHTMLHelpWindow* IHTMLHelpWindow::helpWindow(const IWindow* window) {
  for (const IWindow* w = window; w; w = w->owner() ? w->owner() : w->parent()) {
    for (auto it = associations.rbegin(); it != associations.rend(); ++it) {
      if (it->window != w) continue;
      if (!it->resident) it->resident.reset(new IHTMLHelpWindow(it->impl, it->further ? it->window : nullptr));
      return it->resident.get();
    }
  }
  return nullptr;
}

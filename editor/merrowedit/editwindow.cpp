/*
 * Puts a window with menus, tool bar, command line, ruler and message line around the edit area of
 * an IQuilletWindow, and turns what the user does into commands for the one Editor instance. Most
 * actions end in runCommand, which holds the editor's lock for the command and then calls refresh.
 * refresh reads the current view and its settings back and brings the widgets in line, so the
 * state lives in the editor and not in the window. Changes made elsewhere arrive through a
 * listener that queues the same refresh. The extensions' menus, buttons and keys are compared with
 * what was built last and replaced only where they differ.
 */
#include "editor/merrowedit/editwindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolBar>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <set>

#include "editor/editor.h"
#include "editor/iquillet.h"

namespace merrowedit {

using editor::Editor;
using editor::Line;

// ---------------------------------------------------------------------------
// EditWindow

EditWindow::EditWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  // quillet_ goes on owning the edit area although the area now sits in this window's layout; the
  // destructor depends on that.
  quillet_ = std::make_unique<IQuilletWindow>(1, nullptr, nullptr, true);  // the pop-up menu is this window's
  area_ = quillet_->area();
  area_->setParent(central);
  commandLine_ = new QLineEdit(central);
  commandLine_->setPlaceholderText(tr("Command"));
  ruler_ = new QLabel(central);
  ruler_->setFont(area_->font());
  ruler_->setTextFormat(Qt::PlainText);
  ruler_->setStyleSheet("QLabel { background: #f0f0e0; color: #404040; }");
  ruler_->hide();
  layout->addWidget(ruler_);
  layout->addWidget(area_, 1);
  layout->addWidget(commandLine_);
  setCentralWidget(central);
  messageLine_ = new QLabel(this);
  statusBar()->addWidget(messageLine_, 1);
  connect(commandLine_, &QLineEdit::returnPressed, this, [this] {
    // A negative answer leaves the text in place, so that it can be corrected and sent again.
    if (runCommand(commandLine_->text()) >= 0) commandLine_->clear();  // LX answers 1 or 2
  });
  // Has to come before the first refresh, which uses the menus, the tool bar and the switch
  // actions made here.
  buildMenus();
  resize(900, 560);
  // Queued, so refresh runs from the event loop and not in the middle of the change that is being
  // announced. What refresh itself sets off is ignored while refreshing_ is set, or it would keep
  // queuing new refreshes.
  listener_ = Editor::instance().addListener([this] {
    if (!refreshing_) QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
  });
  refresh();
}

EditWindow::~EditWindow() {
  // The listener holds this window's pointer, so it is taken out before anything is torn down.
  // quillet_ is reset here in the body, ahead of the base class, which deletes the child widgets
  // and with them the area's parent.
  Editor::instance().removeListener(listener_);
  quillet_.reset();  // the edit area goes with it
}

void EditWindow::buildMenus() {
  QMenu* file = fileMenu_ = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&Open..."), QKeySequence::Open, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, tr("Open"));
    // The path is quoted because it can hold spaces.
    if (!name.isEmpty()) runCommand("LX \"" + name + "\"");
  });
  file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { runCommand("SAVE"); });
  file->addSeparator();
  file->addAction(tr("&Close"), QKeySequence::Close, this, [this] { runCommand("QUIT"); });
  // Goes through closeEvent, so an unsaved document can still stop it.
  file->addAction(tr("E&xit"), QKeySequence::Quit, this, [this] { close(); });
  QMenu* edit = editMenu_ = menuBar()->addMenu(tr("&Edit"));
  QAction* undo = edit->addAction(tr("&Undo"), QKeySequence::Undo, this, [this] { runCommand("QV_UNDO"); });
  edit->addSeparator();
  QAction* cut = edit->addAction(tr("Cu&t"), QKeySequence::Cut, this, [this] { clipboardAction("QV_CLIPCUT"); });
  QAction* copy = edit->addAction(tr("&Copy"), QKeySequence::Copy, this, [this] { clipboardAction("QV_CLIPCOPY"); });
  QAction* paste = edit->addAction(tr("&Paste"), QKeySequence::Paste, this, [this] { clipboardAction("QV_CLIPPASTE"); });
  edit->addSeparator();
  QAction* find = edit->addAction(tr("&Find and change..."), QKeySequence::Find, this, [this] { runCommand("QV_FINDCHANGE"); });
  edit->addAction(tr("Find &next"), QKeySequence::FindNext, this, [this] { runCommand("QV_FINDNEXT"); });
  edit->addAction(tr("Find pre&vious"), QKeySequence::FindPrevious, this, [this] { runCommand("QV_FINDPREV"); });
  edit->addAction(tr("&Go to line..."), QKeySequence(Qt::CTRL | Qt::Key_G), this, [this] { runCommand("QV_LINE"); });
  edit->addSeparator();
  edit->addAction(tr("F&ilter..."), this, [this] { runCommand("QV_FILTER"); });
  edit->addAction(tr("Filter by &date..."), this, [this] { runCommand("DIALOG FILTERDATE"); });
  edit->addAction(tr("&Show all lines"), this, [this] {
    Editor& e = Editor::instance();
    {
      // One hold for all three changes, so that another thread taking the lock does not find one
      // filter cleared and the other still set. refresh follows after the release, even when there
      // is no view.
      std::lock_guard<std::recursive_mutex> hold(e.lock());
      if (editor::View* v = e.current()) {
        e.setTextFilter(v, {});
        e.setDateFilter(v, {});
        e.execute(v, nullptr, "SET INCLUDE");
      }
    }
    refresh();
  });
  edit->addAction(tr("Sequence numbers and d&ates"), this, [this] { runCommand("QV_DATE"); });
  // The parser switches reach the plug-in of the current view's document.
  if (const std::vector<editor::ParserSwitch>& switches = Editor::instance().parserSwitches(); !switches.empty()) {
    // Made once, and only if there are switches at all; showSwitches sets the ticks for the view
    // on display.
    QMenu* parser = menuBar()->addMenu(tr("&Parser"));
    for (const editor::ParserSwitch& s : switches) {
      QAction* action = parser->addAction(QString::fromStdString(s.text));
      action->setObjectName(QString("switch") + s.letter);
      action->setCheckable(true);
      // A copy, because the handler runs long after the loop variable is gone.
      const char letter = s.letter;
      connect(action, &QAction::triggered, this, [this, letter] {
        std::string word;
        {
          Editor& e = Editor::instance();
          std::lock_guard<std::recursive_mutex> hold(e.lock());
          // The plug-in's word is copied under the lock, as the view and its document may change
          // once it is released.
          if (const editor::View* v = e.current(); v && v->doc->plugin) word = v->doc->plugin->word;
        }
        // Qt has already flipped the tick when this runs. Either branch ends in a refresh, which
        // sets it back to what the view says; without a plug-in that is all that happens.
        if (!word.empty())
          runCommand(QString::fromStdString(word) + ' ' + letter);
        else
          refresh();
      });
      switchActions_.emplace_back(action, s.id);
    }
  }
  // Cut, copy and paste of the window's keys go through the editor as well.
  for (QAction* a : {undo, cut, copy, paste}) a->setShortcutContext(Qt::WindowShortcut);
  toolBar_ = addToolBar(tr("Tools"));
  toolBar_->setMovable(false);
  toolBar_->addAction(tr("Open"), this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, tr("Open"));
    if (!name.isEmpty()) runCommand("LX \"" + name + "\"");
  });
  toolBar_->addAction(tr("Save"), this, [this] { runCommand("SAVE"); });
  toolBar_->addSeparator();
  for (QAction* a : {undo, cut, copy, paste, find}) toolBar_->addAction(a);
  edit->addAction(tr("Co&mmand line"), QKeySequence(Qt::Key_Escape | Qt::CTRL), this,
                  [this] { commandLine_->setFocus(); });
  // The pop-up menu: the editor runs its "POPUPINIT" command first.
  area_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(area_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The order counts: the command may change the menu entries, so the pop-up is filled after it
    // has run. An empty menu is not shown. exec returns when the menu closes, and the cascades,
    // being its children, go with it.
    const std::string init = Editor::instance().query(nullptr, nullptr, "POPUPINIT");
    if (!init.empty()) runCommand(QString::fromStdString(init));
    QMenu popup(this);
    fillPopUp(&popup, "POPUPMENU.");
    if (!popup.isEmpty()) popup.exec(area_->viewport()->mapToGlobal(at));
  });
}

namespace {

// "LP_OPTIONS" -> "Options", "Open_host_file" -> "Open host file".
QString menuText(std::string name) {
  // Only names with the LP_ prefix are lowered, from the second letter on; others keep their case.
  // Underscores become spaces in both.
  if (name.rfind("LP_", 0) == 0) {
    name = name.substr(3);
    for (std::size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(name[i]));
  }
  for (char& c : name)
    if (c == '_') c = ' ';
  return QString::fromStdString(name);
}

// "F4", "C-S", "A-X", "S-F3" as the editor names keys.
QKeySequence keyOf(const std::string& name) {
  std::string k = name;
  QString out;
  // Takes one modifier a turn: "C-A-X" gives Ctrl+, then Alt+, and leaves X. The size test keeps a
  // last key such as the minus in "C--" from being read as another modifier.
  while (k.size() > 2 && k[1] == '-') {
    out += k[0] == 'C' ? "Ctrl+" : k[0] == 'A' ? "Alt+" : k[0] == 'S' ? "Shift+" : "";
    k = k.substr(2);
  }
  return QKeySequence(out + QString::fromStdString(k));
}

}  // namespace

namespace {

// The entries directly below a prefix ("ACTIONBAR.LP_OPTIONS."), in the order defined.
std::vector<editor::MenuEntry> entriesBelow(const std::string& prefix) {
  // The prefix must end in its dot. Another dot behind it means a deeper level, which is left out:
  // below "ACTIONBAR.LP_OPTIONS." an entry "ACTIONBAR.LP_OPTIONS.Sort" counts and
  // "ACTIONBAR.LP_OPTIONS.More.Sort" does not. The result holds copies, so a command that changes
  // the editor's list does not disturb a loop over it.
  std::vector<editor::MenuEntry> entries;
  const std::string key = editor::upper(prefix);
  for (const editor::MenuEntry& m : Editor::instance().menus) {
    const std::string path = editor::upper(m.path);
    if (path.rfind(key, 0) == 0 && path.find('.', key.size()) == std::string::npos) entries.push_back(m);
  }
  return entries;
}

// The menu's own name, the last word of its prefix: "ACTIONBAR.LP_OPTIONS." -> "LP_OPTIONS".
std::string nameOf(const std::string& prefix) {
  // Drops the closing dot first. With no other dot rfind gives npos, and npos + 1 is 0, so
  // "POPUPMENU." yields the whole word.
  const std::string path = prefix.substr(0, prefix.size() - 1);
  return path.substr(path.rfind('.') + 1);
}

bool isSeparatorEntry(const editor::MenuEntry& m, std::size_t prefixSize) {
  return editor::upper(m.path.substr(prefixSize)) == "SEPARATOR";
}
bool isCascade(const editor::MenuEntry& m, std::size_t prefixSize) {
  // A command of ";" marks an entry that opens a submenu. The name SEPARATOR wins over it.
  return m.command == ";" && !isSeparatorEntry(m, prefixSize);
}

}  // namespace

// Shared by the pop-up and the menu bar, which differ in where a submenu comes from: cascadeOf
// makes a new one or finds a kept one, and must not return null. Every action put in is added to
// made, so that the caller can take out its own later and leave the rest.
void EditWindow::addEntries(QMenu* menu, const std::string& prefix,
                            const std::function<QMenu*(const std::string&)>& cascadeOf, QList<QPointer<QAction>>& made) {
  for (const editor::MenuEntry& m : entriesBelow(prefix)) {
    const std::string item = m.path.substr(prefix.size());
    QAction* before = nullptr;
    // Read again for each entry, so a position counts the actions inserted just before. Position 1
    // in A, B, C lands in front of B; a negative position, or one past the end, leaves before
    // null, and insertAction then appends.
    const QList<QAction*> existing = menu->actions();
    if (m.position >= 0 && m.position < existing.size()) before = existing[m.position];
    QAction* action;
    if (isSeparatorEntry(m, prefix.size())) {
      action = new QAction(menu);
      action->setSeparator(true);
    } else if (isCascade(m, prefix.size())) {
      // This action belongs to the submenu and not to the menu it is shown in. The code that
      // clears menus must therefore remove it and not delete it.
      action = cascadeOf(m.path + ".")->menuAction();
    } else {
      action = new QAction(menuText(item), menu);
      const QString command = QString::fromStdString(m.command);
      connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
      if (m.checked) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
    menu->insertAction(before, action);
    made << action;
  }
}

// A cascade runs the editor's "SUBMENUINIT." command before it shows; what
// that command changes is shown by the refresh it causes.
void EditWindow::runSubmenuInit() {
  const std::string init = Editor::instance().query(nullptr, nullptr, "SUBMENUINIT.");
  if (!init.empty()) runCommand(QString::fromStdString(init));
}

// Fills the menu and, by recursion, its cascades. The list of actions is not needed afterwards,
// since everything made here hangs below the pop-up.
void EditWindow::fillPopUp(QMenu* menu, const std::string& prefix) {
  QList<QPointer<QAction>> made;
  addEntries(menu, prefix, [this, menu](const std::string& path) {
    auto* cascade = new QMenu(menuText(nameOf(path)), menu);
    fillPopUp(cascade, path);
    // Filled again after its hook ran: the pop-up is not one of the window's kept menus.
    connect(cascade, &QMenu::aboutToShow, this, [this, cascade, path] {
      runSubmenuInit();
      // actions() returns a copy, so taking actions out inside the loop is fine. Plain entries and
      // separators have the cascade as parent and are deleted; the action of a nested cascade has
      // another parent and is only removed.
      for (QAction* a : cascade->actions()) {
        cascade->removeAction(a);
        if (a->parent() == cascade) delete a;
      }
      fillPopUp(cascade, path);
    });
    return cascade;
  }, made);
}

// Every menu the extensions' entries make is kept while its prefix has
// entries: a change replaces only the actions of the menus whose own entries
// changed, so a menu that is open, or a cascade whose hook is running just
// before it shows, stays the same object.
void EditWindow::buildExtensionMenus() {
  // Works in four steps: collect the prefixes that need a menu, drop menus no longer wanted, make
  // the new ones, then fill those that changed. Filling comes last because a parent looks up its
  // cascades' menus, which must exist by then.
  Editor& e = Editor::instance();
  // Top menus: the File and Edit menus are the editor's own; others are made.
  std::vector<std::string> wanted;  // the prefixes of the menus, parents first
  for (const editor::MenuEntry& m : e.menus) {
    if (editor::upper(m.path).rfind("ACTIONBAR.", 0) != 0) continue;
    // 10 is the length of "ACTIONBAR.". From "ACTIONBAR.LP_OPTIONS.Sort" the menu prefix is
    // "ACTIONBAR.LP_OPTIONS."; the first spelling met is kept, as the comparison ignores case.
    const std::string rest = m.path.substr(10);
    const std::string top = "ACTIONBAR." + rest.substr(0, rest.find('.')) + ".";
    const auto same = [&](const std::string& w) { return editor::upper(w) == editor::upper(top); };
    if (std::none_of(wanted.begin(), wanted.end(), same)) wanted.push_back(top);
  }
  // The list grows while it is walked, so it goes by index: push_back may move the elements.
  // Cascades found here are visited in turn, which brings in every deeper level.
  for (std::size_t i = 0; i < wanted.size(); ++i)
    for (const editor::MenuEntry& m : entriesBelow(wanted[i]))
      if (isCascade(m, wanted[i].size())) wanted.push_back(m.path + ".");
  std::set<std::string> keys;  // the upper-case prefixes
  for (const std::string& w : wanted) keys.insert(editor::upper(w));
  // Menus whose entries are gone: the menu that held them is filled again below.
  for (auto it = extensionMenus_.begin(); it != extensionMenus_.end();) {
    if (keys.count(it->first) && it->second.menu) {
      ++it;
      continue;
    }
    if (it->second.menu && it->second.menu != fileMenu_ && it->second.menu != editMenu_) {
      menuBar()->removeAction(it->second.menu->menuAction());
      // Deleted later and not at once, because this can run from the menu's own aboutToShow, by
      // way of the hook command and its refresh.
      it->second.menu->deleteLater();
    } else {
      // For the File and Edit menus only the extensions' entries go; the menus and their built-in
      // actions stay. Actions that open a submenu are left to that submenu.
      for (const QPointer<QAction>& a : it->second.made)
        if (a && !a->menu()) delete a.data();
    }
    it = extensionMenus_.erase(it);
  }
  for (const std::string& prefix : wanted) {
    const std::string key = editor::upper(prefix);
    // The look-up adds an empty record for a new prefix; a record that still has its menu is left
    // alone.
    ExtensionMenu& kept = extensionMenus_[key];
    if (kept.menu) continue;
    if (key == "ACTIONBAR.LP_FILE.") {
      kept.menu = fileMenu_;
    } else if (key == "ACTIONBAR.LP_EDIT.") {
      kept.menu = editMenu_;
    } else {
      kept.menu = new QMenu(menuText(nameOf(prefix)), this);
      // Two dots mean a top menu, as in "ACTIONBAR.LP_OPTIONS.". One more level has three, and
      // such a cascade is placed in its parent by addEntries and gets the hook instead.
      if (std::count(prefix.begin(), prefix.end(), '.') == 2) {
        menuBar()->addMenu(kept.menu);
      } else {
        connect(kept.menu, &QMenu::aboutToShow, this, [this] { runSubmenuInit(); });
      }
    }
  }
  for (const std::string& prefix : wanted) {
    ExtensionMenu& kept = extensionMenus_[editor::upper(prefix)];
    // Holds everything addEntries reads from an entry, so an equal signature means an equal menu.
    // If addEntries comes to use another field, it has to be added here too. A null pointer in
    // made shows that an action was deleted elsewhere, and the menu is then filled again in any
    // case.
    std::string signature;
    for (const editor::MenuEntry& m : entriesBelow(prefix))
      signature += m.path + '\n' + std::to_string(m.position) + m.command + (m.checked ? "+" : "-") + '\n';
    if (signature == kept.signature &&
        std::none_of(kept.made.begin(), kept.made.end(), [](const QPointer<QAction>& a) { return a.isNull(); }))
      continue;
    kept.signature = signature;
    for (const QPointer<QAction>& a : kept.made) {
      if (!a) continue;
      if (a->menu())
        kept.menu->removeAction(a);  // a cascade's own action stays with it
      else
        delete a.data();
    }
    kept.made.clear();
    const auto cascadeOf = [this](const std::string& path) { return extensionMenus_[editor::upper(path)].menu.data(); };
    addEntries(kept.menu, prefix, cascadeOf, kept.made);
  }
  // Their tool-bar buttons follow the editor's own.
  std::string state;
  for (const auto& [key, command] : e.keys) state += key + '=' + command + '\n';
  for (const editor::ToolButton& b : e.toolButtons) state += b.name + '\t' + b.help + '\t' + b.command + '\n';
  // Leaves the function on most unchanged refreshes, so whatever must happen on every refresh
  // belongs above this line.
  if (state == keyState_) return;
  keyState_ = state;
  // The old objects go before new ones are made: with two shortcuts on one key Qt finds the key
  // ambiguous and does not emit activated. Deleting an action also takes its button off the tool
  // bar.
  for (auto it = keyObjects_.rbegin(); it != keyObjects_.rend(); ++it) delete it->data();
  keyObjects_.clear();
  if (!e.toolButtons.empty()) keyObjects_ << toolBar_->addSeparator();
  for (const editor::ToolButton& b : e.toolButtons) {
    const QString command = QString::fromStdString(b.command);
    QAction* action = toolBar_->addAction(QString::fromStdString(b.name), this, [this, command] { runCommand(command); });
    if (!b.help.empty()) action->setToolTip(QString::fromStdString(b.help));
    keyObjects_ << action;
  }
  for (const auto& [key, command] : e.keys) {
    auto* shortcut = new QShortcut(keyOf(key), this);
    const QString text = QString::fromStdString(command);
    connect(shortcut, &QShortcut::activated, this, [this, text] { runCommand(text); });
    keyObjects_ << shortcut;
  }
}

// The path for commands from menus, buttons, keys and the command line. runPending gets its turn
// on the current view first, under the same hold of the lock. The lock is released before the
// widgets are updated, and the editor's answer is returned.
int EditWindow::runCommand(const QString& text) {
  Editor& e = Editor::instance();
  int rc;
  {
    std::lock_guard<std::recursive_mutex> hold(e.lock());
    e.runPending(e.current());
    rc = e.command(text.toStdString());
  }
  refresh();
  return rc;
}

void EditWindow::refresh() {
  refreshing_ = true;
  Editor& e = Editor::instance();
  editor::View* v = e.current();
  // Remembered before shown_ changes; the last line needs it to tell a closed last document from a
  // start without one.
  const bool hadView = shown_ != nullptr;
  if (v != shown_) {
    shown_ = v;
    quillet_->showEditorView(v);
  } else {
    area_->refresh();
    if (v && v->cursor) {  // follow a cursor that a command moved
      const int block = static_cast<int>(v->doc->lineNumber(v->cursor)) - 1;
      if (area_->textCursor().blockNumber() != block) quillet_->showEditorView(v);
    }
  }
  if (v) windowRequests(v);
  showRuler(v);
  showSwitches(v);
  // Any answer but "OFF" counts as on, an empty one included.
  const auto shownUnlessOff = [&](const char* setting) { return e.query(v, nullptr, setting) != "OFF"; };
  commandLine_->setVisible(shownUnlessOff("COMMANDLINE"));
  messageLine_->setVisible(shownUnlessOff("MESSAGELINE"));
  // The message line sits inside the status bar, so the bar goes only when both settings are off.
  statusBar()->setVisible(shownUnlessOff("MESSAGELINE") || shownUnlessOff("STATUSLINE"));
  buildExtensionMenus();
  area_->setReadOnly(!v || v->doc->readOnly || v->doc->locks > 0);
  setWindowTitle(v ? QString("MERROWEDIT - ") + QString::fromStdString(v->doc->name) : QString("MERROWEDIT"));
  messageLine_->setText(QString::fromStdString(e.messageLine()));
  refreshing_ = false;
  // Quitting the last document ends the window, as does QUIT with none open;
  // starting without one does not.
  if (!v && (hadView || e.exitRequested()) && e.views().empty() && isVisible()) close();
}

// A switch the view's plug-in never marked is not the plug-in's: it is off.
void EditWindow::showSwitches(editor::View* v) {
  for (const auto& [action, id] : switchActions_) {
    bool known = false, on = false;
    if (v && v->doc->plugin)
      if (const auto mark = v->menuChecks.find(id); mark != v->menuChecks.end()) {
        known = true;
        on = mark->second;
      }
    // setChecked does not emit triggered, so updating the ticks does not send the switch commands
    // again.
    action->setEnabled(known);
    action->setChecked(on);
  }
}

void EditWindow::windowRequests(editor::View* v) {
  // The edit area does the rest; the command line and the dialogs are this window's.
  const std::string request = v->windowRequest;
  if (request == "COMMAND") {
    // Cleared before it is carried out, or the next refresh would do it again. The request moves
    // the focus back and forth between command line and text.
    v->windowRequest.clear();
    if (commandLine_->hasFocus())
      area_->setFocus();
    else
      commandLine_->setFocus();
    return;
  }
  // Other requests stay in the view untouched.
  if (request != "FINDCHANGE" && request != "LINE" && request != "FILTER" && request != "FILTERDATE") return;
  // Cleared even if a dialog is open, so a request made meanwhile is dropped and does not pop up
  // later.
  v->windowRequest.clear();
  if (dialog_) return;  // one at a time
  Editor& e = Editor::instance();
  if (request == "FINDCHANGE") {
    findChangeDialog();
  } else if (request == "LINE") {
    askText(tr("Go to line"), tr("Line:"), {}, [this](const QString& text) { runCommand("FIND LINE " + text.trimmed()); });
  } else if (request == "FILTER") {
    // The handler asks for the current view when the user confirms and does not capture v: the
    // dialog outlives this call, and the view may be gone by then.
    askText(tr("Filter"), tr("Show the lines holding:"), QString::fromStdString(v->includeText), [this](const QString& text) {
      Editor& ed = Editor::instance();
      {
        std::lock_guard<std::recursive_mutex> hold(ed.lock());
        ed.setTextFilter(ed.current(), text.toStdString());
      }
      refresh();
    });
  } else {
    askText(tr("Filter by date"), tr("Show the lines changed on or after (yymmdd):"),
            QString::fromStdString(v->includeDate), [this](const QString& text) {
              Editor& ed = Editor::instance();
              {
                std::lock_guard<std::recursive_mutex> hold(ed.lock());
                ed.setDateFilter(ed.current(), text.trimmed().toStdString());
              }
              refresh();
            });
  }
  (void)e;
}

// Returns at once; done runs later, and only if the user confirms. It is captured by value for
// that reason. The dialog deletes itself when closed.
void EditWindow::askText(const QString& title, const QString& label, const QString& preset,
                         std::function<void(const QString&)> done) {
  auto* d = new QInputDialog(this);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle(title);
  d->setLabelText(label);
  d->setTextValue(preset);
  dialog_ = d;
  connect(d, &QInputDialog::textValueSelected, this, [done](const QString& text) { done(text); });
  d->open();
}

// The three action buttons leave the dialog open, so a search or change can be repeated; Close
// ends it. Like askText it returns without waiting.
void EditWindow::findChangeDialog() {
  auto* d = new QDialog(this);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle(tr("Find and change"));
  auto* form = new QFormLayout(d);
  auto* find = new QLineEdit(d);
  find->setObjectName("find");
  auto* to = new QLineEdit(d);
  to->setObjectName("change");
  form->addRow(tr("Find:"), find);
  form->addRow(tr("Change to:"), to);
  auto* buttons = new QDialogButtonBox(d);
  QPushButton* next = buttons->addButton(tr("&Find"), QDialogButtonBox::ActionRole);
  QPushButton* one = buttons->addButton(tr("&Change"), QDialogButtonBox::ActionRole);
  QPushButton* all = buttons->addButton(tr("Change &all"), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  next->setObjectName("findButton");
  one->setObjectName("changeButton");
  all->setObjectName("changeAllButton");
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
  // Captured by value into both buttons' handlers. The two line edits are children of the same
  // dialog as the buttons, so the pointers last as long as the clicks can come.
  auto change = [this, find, to](bool everywhere) {
    if (find->text().isEmpty()) return;
    Editor& e = Editor::instance();
    int n;
    {
      std::lock_guard<std::recursive_mutex> hold(e.lock());
      n = e.changeText(e.current(), find->text().toStdString(), to->text().toStdString(), everywhere);
      // Set before the refresh, which copies it to the message line: "1 change", but "0 changes"
      // and "2 changes".
      e.showMessage(e.current(), std::to_string(n) + (n == 1 ? " change" : " changes"));
    }
    refresh();
  };
  connect(next, &QPushButton::clicked, this, [this, find] {
    if (!find->text().isEmpty()) runCommand("FIND \"" + find->text() + "\"");
  });
  connect(one, &QPushButton::clicked, this, [change] { change(false); });
  connect(all, &QPushButton::clicked, this, [change] { change(true); });
  dialog_ = d;
  d->open();
}

// Keeps the editor's own clipboard and the system's in step: before a paste the system's text is
// brought in, after a cut or copy the editor's text is handed out.
void EditWindow::clipboardAction(const char* command) {
  Editor& e = Editor::instance();
  QClipboard* system = QGuiApplication::clipboard();
  {
    std::lock_guard<std::recursive_mutex> hold(e.lock());
    // Text copied elsewhere is what a paste brings.
    if (std::string(command) == "QV_CLIPPASTE" && system && !system->text().isEmpty()) {
      const std::string text = system->text().toStdString();
      // A text that differs only by a newline at its end counts as the same: with "abc" in the
      // system and "abc\n" in the editor, the editor's copy stays and keeps its newline.
      if (text != e.clipboard && text + "\n" != e.clipboard) e.clipboard = text;
    }
  }
  runCommand(command);
  // Must follow the command, which is what fills the editor's clipboard.
  if (std::string(command) != "QV_CLIPPASTE" && system) system->setText(QString::fromStdString(Editor::instance().clipboard));
}

void EditWindow::showRuler(editor::View* v) {
  Editor& e = Editor::instance();
  const bool on = v && e.query(v, nullptr, "RULER") == "ON";
  const std::string text = on ? e.query(v, nullptr, "RULERTEXT") : std::string();
  // Hidden without a view, with RULER not "ON", or when there is no text for it.
  ruler_->setVisible(on && !text.empty());
  if (!ruler_->isVisible()) return;
  // Over the text columns: past the frame, the prefix area and the document margin.
  const int indent = area_->frameWidth() + area_->prefixAreaWidth() + static_cast<int>(area_->document()->documentMargin());
  // Puts column 1 of the ruler above column 1 of the text: a frame of 1, a prefix area of 50 and a
  // margin of 4 indent it by 55.
  ruler_->setIndent(indent);
  ruler_->setText(QString::fromStdString(text));
}

void EditWindow::closeEvent(QCloseEvent* event) {
  if (!endsApplication_) {  // the documents stay open; the designer shows the window again
    event->accept();
    return;
  }
  Editor& e = Editor::instance();
  // Held for the whole check, so that no other thread holding to the lock changes the documents
  // meanwhile. The mutex is recursive, so calls made from here may lock it again.
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  for (const auto& v : e.views())
    if (v->doc->unsavedChanges()) {
      // The first unsaved document is made current, so the user sees which one stopped the
      // closing. The refresh cannot close the window from here, since the list of views is not
      // empty.
      e.setCurrent(v.get());
      e.fail(v.get(), kEditModified, v->doc->name);
      refresh();
      event->ignore();
      return;
    }
  event->accept();
  // Closing the editor's window ends the editor, the windows its extensions
  // opened (the error and search lists) with it.
  QCoreApplication::quit();
}

}  // namespace merrowedit

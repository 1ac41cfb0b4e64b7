// The UI script player: when OSTRIN_UI_SCRIPT names a file, every program
// whose windows run on this library plays the file's lines once its first
// window is shown, each as a user would do it (mouse clicks and key presses
// through the window system, menus opened and chosen), and each only after
// the events of the line before it were processed. The player runs from a
// timer of the event loop and hands every user action to the loop as a
// posted call, so a modal dialog or message box that an action opens runs
// its own loop while the player goes on driving it.
//
// A line that cannot be carried out ends the program with status 3 and
// "ui-script: line N: WHAT" on standard error. Without the variable the
// player is never made.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/classlib/gui/drawing/idrawnelements.h"
#include "platform/classlib/gui/exchange/itextdrag.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/classlib/gui/windows/windowimpl.h"
#include "platform/win/cleanup.h"

// The window system's own entries for synthetic input (exported by Qt GUI
// for its test library): the events take the path a real device's do, so
// shortcuts, double clicks, context menus and modal blocking work as for a user.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

// ---- elements that controls draw themselves -------------------------------------------

namespace {
std::map<const QWidget*, IDrawnElements::Lister>& listers() {
  static std::map<const QWidget*, IDrawnElements::Lister> table;
  return table;
}
}  // namespace

void IDrawnElements::set(IWindow& control, Lister lister) { set(control.impl().widget.data(), std::move(lister)); }

void IDrawnElements::set(QWidget* control, Lister lister) {
  if (!control) return;
  if (!lister) {
    listers().erase(control);
    return;
  }
  const bool fresh = listers().find(control) == listers().end();
  listers()[control] = std::move(lister);
  if (fresh) QObject::connect(control, &QObject::destroyed, [control] { listers().erase(control); });
}

std::vector<IDrawnElement> IDrawnElements::of(const QWidget* control) {
  auto it = listers().find(control);
  return it == listers().end() ? std::vector<IDrawnElement>() : it->second();
}

namespace {

constexpr qint64 kWidgetWaitMs = 10000;  // for the window or the widget a line needs
constexpr qint64 kExpectWaitMs = 5000;
constexpr qint64 kQuitWaitMs = 10000;
constexpr int kTickMs = 10;
constexpr int kSettleTickMs = 1;  // while rounds of posted events are counted
constexpr int kSettleRounds = 3;  // rounds of posted events between two lines

// ---- the script ----------------------------------------------------------------------

struct Line {
  int number = 0;
  std::string kind;
  QString text;                // the line's operand
  std::vector<QString> path;   // menu: the items' texts
  int x = 0, y = 0;            // click AT, drag AT: the point; move: the place
  bool dragAt = false;         // drag: dropped at the point
  QString control;             // click AT: the control's object name
  long ms = 0;                 // wait
  int key = 0;                 // key
  Qt::KeyboardModifiers modifiers;
};

[[noreturn]] void fail(int line, const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "ui-script: line %d: %s\n", line, what.c_str());
  std::fflush(stderr);
  // At once, without the program's own ending, yet without leaving what
  // the process made.
  plat::endProcess(3);
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }
std::string utf8(const QString& text) { return text.toStdString(); }

// Key names: Enter, Tab, Escape, Delete, F1-F24, letters and digits, with
// Ctrl+, Shift+ and Alt+ before them.
bool parseKey(const QString& name, int& key, Qt::KeyboardModifiers& modifiers) {
  static const std::map<QString, int> named = {
      {"enter", Qt::Key_Return}, {"return", Qt::Key_Return}, {"tab", Qt::Key_Tab},
      {"backtab", Qt::Key_Backtab}, {"escape", Qt::Key_Escape}, {"esc", Qt::Key_Escape},
      {"delete", Qt::Key_Delete}, {"del", Qt::Key_Delete}, {"backspace", Qt::Key_Backspace},
      {"insert", Qt::Key_Insert}, {"ins", Qt::Key_Insert}, {"space", Qt::Key_Space},
      {"up", Qt::Key_Up}, {"down", Qt::Key_Down}, {"left", Qt::Key_Left}, {"right", Qt::Key_Right},
      {"home", Qt::Key_Home}, {"end", Qt::Key_End}, {"pageup", Qt::Key_PageUp},
      {"pagedown", Qt::Key_PageDown}, {"menu", Qt::Key_Menu}};
  modifiers = Qt::NoModifier;
  const QStringList parts = name.split('+');
  for (int i = 0; i + 1 < parts.size(); ++i) {
    const QString m = parts[i].trimmed().toLower();
    if (m == "ctrl" || m == "control") modifiers |= Qt::ControlModifier;
    else if (m == "shift") modifiers |= Qt::ShiftModifier;
    else if (m == "alt") modifiers |= Qt::AltModifier;
    else return false;
  }
  const QString last = parts.back().trimmed();
  const QString lower = last.toLower();
  if (auto it = named.find(lower); it != named.end()) {
    key = it->second;
    return true;
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    bool number = false;
    const int n = lower.mid(1).toInt(&number);
    if (number && n >= 1 && n <= 24) {
      key = Qt::Key_F1 + n - 1;
      return true;
    }
  }
  if (last.size() == 1 && last[0].unicode() > 0x20 && last[0].unicode() < 0x7F) {
    key = last[0].toUpper().unicode();
    return true;
  }
  return false;
}

bool startsWord(const std::string& line, const char* word, std::string& rest) {
  const std::string w(word);
  if (line == w) {
    rest.clear();
    return true;
  }
  if (line.size() > w.size() && line.compare(0, w.size(), w) == 0 && (line[w.size()] == ' ' || line[w.size()] == '\t')) {
    rest = trimmed(line.substr(w.size() + 1));
    return true;
  }
  return false;
}

// One line of the script; fails the program on a line it cannot read.
Line parseLine(int number, const std::string& text) {
  Line l;
  l.number = number;
  std::string rest;
  auto needs = [&](const char* what) {
    if (rest.empty()) fail(number, l.kind + " needs " + what);
  };
  for (const char* kind : {"menu", "popup", "click", "double", "middle", "hover", "type", "key", "select",
                           "expect-not", "expect", "wait", "shot", "dump", "quit", "drag", "drop", "move"}) {
    if (!startsWord(text, kind, rest)) continue;
    l.kind = kind;
    break;
  }
  if (l.kind.empty()) fail(number, "unknown line '" + text + "'");
  l.text = fromUtf8(rest);
  if (l.kind == "menu") {
    needs("the items' texts");
    for (const QString& item : l.text.split('>')) {
      if (item.trimmed().isEmpty()) fail(number, "an empty item in '" + rest + "'");
      l.path.push_back(item.trimmed());
    }
  } else if (l.kind == "click" || l.kind == "double" || l.kind == "middle" ||
             (l.kind == "hover" && l.text.startsWith("AT "))) {
    needs("a text or AT X Y IN NAME");
    const QStringList words = l.text.split(' ', Qt::SkipEmptyParts);
    if (words.size() >= 1 && words[0] == "AT") {
      bool okX = false, okY = false;
      if (words.size() != 5 || words[3] != "IN") fail(number, l.kind + " AT needs X Y IN NAME");
      l.x = words[1].toInt(&okX);
      l.y = words[2].toInt(&okY);
      if (!okX || !okY) fail(number, l.kind + " AT needs X Y as numbers");
      l.control = words[4];
      l.kind += " AT";
    }
  } else if (l.kind == "drag" || l.kind == "drop") {
    // drag NAME to NAME [AT X Y] [key KEY]: controls by their object names,
    // the point in the second, a key pressed while the drag is over it;
    // drop FILE on NAME [AT X Y] [key KEY]: the drag item in the file, the
    // control by its object name, the point in it.
    const bool drag = l.kind == "drag";
    QStringList words = l.text.split(' ', Qt::SkipEmptyParts);
    if (words.size() >= 2 && words[words.size() - 2] == "key") {
      if (!parseKey(words.back(), l.key, l.modifiers)) fail(number, "unknown key '" + utf8(words.back()) + "'");
      words.resize(words.size() - 2);
    }
    if ((words.size() != 3 && words.size() != 6) || words[1] != (drag ? "to" : "on") ||
        (words.size() == 6 && words[3] != "AT"))
      fail(number, drag ? "drag needs NAME to NAME [AT X Y] [key KEY]" : "drop needs FILE on NAME [AT X Y] [key KEY]");
    l.control = words[drag ? 0 : 2];
    l.text = words[drag ? 2 : 0];
    if (words.size() == 6) {
      bool okX = false, okY = false;
      l.x = words[4].toInt(&okX);
      l.y = words[5].toInt(&okY);
      if (!okX || !okY) fail(number, l.kind + " AT needs X Y as numbers");
      l.dragAt = true;
    }
  } else if (l.kind == "popup" || l.kind == "hover" || l.kind == "select" || l.kind == "expect" ||
             l.kind == "expect-not") {
    needs("a text");
  } else if (l.kind == "type") {
    // The text as written after the word, blanks inside it kept.
    const auto at = text.find_first_of(" \t");
    l.text = at == std::string::npos ? QString() : fromUtf8(text.substr(at + 1));
    if (l.text.isEmpty()) fail(number, "type needs a text");
  } else if (l.kind == "key") {
    needs("a key name");
    if (!parseKey(l.text, l.key, l.modifiers)) fail(number, "unknown key '" + rest + "'");
  } else if (l.kind == "wait") {
    char* end = nullptr;
    l.ms = std::strtol(rest.c_str(), &end, 10);
    if (rest.empty() || *end || l.ms < 0 || l.ms > 10000) fail(number, "wait takes 0 to 10000 milliseconds");
  } else if (l.kind == "shot") {
    needs("a file name");
  } else if (l.kind == "move") {
    const QStringList words = l.text.split(' ', Qt::SkipEmptyParts);
    bool okX = false, okY = false;
    if (words.size() == 2) {
      l.x = words[0].toInt(&okX);
      l.y = words[1].toInt(&okY);
    }
    if (!okX || !okY) fail(number, "move needs X Y as numbers");
  } else if (!rest.empty()) {
    fail(number, l.kind + " takes nothing after it");
  }
  return l;
}

// ---- what windows show -----------------------------------------------------------------

// A text as it is shown: the mnemonic markers taken out, a menu item's
// accelerator after its tab left off.
QString shown(QString text) {
  const int tab = text.indexOf('\t');
  if (tab >= 0) text.truncate(tab);
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out.trimmed();
}

QString plain(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  QTextDocument doc;
  doc.setHtml(text);
  return doc.toPlainText();
}

// The text a widget shows of its own (not that of its items).
QString widgetText(const QWidget* w) {
  // A fly-over window has no title: what it shows is its text.
  if (w->isWindow() && w->windowType() != Qt::ToolTip) return w->windowTitle();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (!b->text().isEmpty()) return shown(b->text());
    if (auto* t = qobject_cast<const QToolButton*>(w); t && t->defaultAction()) return shown(t->defaultAction()->text());
    return b->toolTip();
  }
  // A label draws its "&" as a mnemonic marker only with a buddy; without
  // one it shows the text as it is.
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->buddy() ? shown(plain(l->text())) : plain(l->text()).trimmed();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    // An empty field shows its placeholder.
    if (e->text().isEmpty()) return e->placeholderText();
    return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
  }
  if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->toPlainText();
  if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return shown(g->title());
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* p = qobject_cast<const QSpinBox*>(w)) return p->text();
  if (auto* p = qobject_cast<const QProgressBar*>(w)) return p->text();
  if (auto* b = qobject_cast<const QStatusBar*>(w)) return b->currentMessage();
  return {};
}

// Something shown that a line can click: a widget, or an item it shows
// (a tab, a row of a list, a heading, a menu item, a drawn element).
struct Target {
  QPointer<QWidget> widget;  // the widget the click goes to
  QRect rect;                // in the widget's coordinates
  QString kind;              // widget, tab, item, heading, menu, element
  QString text;
  bool enabled = true;
  bool current = false;
  QPersistentModelIndex index;  // of an item of a view
  long row = 0, column = 0;
  int depth = 0;  // of a tree's item
  QString elementKind;
};

void addViewItems(QAbstractItemView* view, const QModelIndex& parent, int depth, bool onlyInSight,
                  std::vector<Target>& out, int& budget) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  auto* tree = qobject_cast<QTreeView*>(view);
  const QRect sight = view->viewport()->rect();
  const int rows = model->rowCount(parent), columns = model->columnCount(parent);
  for (int r = 0; r < rows && budget > 0; ++r) {
    if (tree && tree->isRowHidden(r, parent)) continue;
    for (int c = 0; c < columns && budget > 0; ++c) {
      if (tree && tree->isColumnHidden(c)) continue;
      const QModelIndex index = model->index(r, c, parent);
      const QRect rect = view->visualRect(index);
      if (onlyInSight && !rect.intersects(sight)) continue;
      --budget;
      Target t;
      t.widget = view->viewport();
      t.rect = rect;
      t.kind = "item";
      t.text = index.data(Qt::DisplayRole).toString();
      t.enabled = (model->flags(index) & Qt::ItemIsEnabled) != 0;
      t.current = view->selectionModel() && view->selectionModel()->isSelected(index);
      t.index = index;
      t.row = r;
      t.column = c;
      t.depth = depth;
      out.push_back(t);
    }
    const QModelIndex first = model->index(r, 0, parent);
    if (tree && model->hasChildren(first) && tree->isExpanded(first))
      addViewItems(view, first, depth + 1, onlyInSight, out, budget);
  }
}

// The items a widget shows that are no widgets of their own.
std::vector<Target> itemsOf(QWidget* w, bool onlyInSight) {
  std::vector<Target> out;
  if (auto* bar = qobject_cast<QTabBar*>(w)) {
    for (int i = 0; i < bar->count(); ++i) {
      Target t;
      t.widget = bar;
      t.rect = bar->tabRect(i);
      t.kind = "tab";
      t.text = shown(bar->tabText(i));
      t.enabled = bar->isTabEnabled(i);
      t.current = bar->currentIndex() == i;
      t.column = i;
      out.push_back(t);
    }
  } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
    if (QAbstractItemModel* model = header->model())
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        Target t;
        t.widget = header->viewport();
        const int at = header->sectionViewportPosition(i), size = header->sectionSize(i);
        t.rect = header->orientation() == Qt::Horizontal ? QRect(at, 0, size, header->height())
                                                         : QRect(0, at, header->width(), size);
        t.kind = "heading";
        t.text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        t.column = i;
        out.push_back(t);
      }
  } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
    int budget = 5000;
    addViewItems(view, view->rootIndex(), 0, onlyInSight, out, budget);
  } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
    for (QAction* a : bar->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      Target t;
      t.widget = bar;
      t.rect = bar->actionGeometry(a);
      t.kind = "menu";
      t.text = shown(a->text());
      t.enabled = a->isEnabled();
      out.push_back(t);
    }
  } else if (auto* menu = qobject_cast<QMenu*>(w)) {
    for (QAction* a : menu->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      Target t;
      t.widget = menu;
      t.rect = menu->actionGeometry(a);
      t.kind = "menu";
      t.text = shown(a->text());
      t.enabled = a->isEnabled();
      t.current = a->isChecked();
      out.push_back(t);
    }
  }
  for (const IDrawnElement& e : IDrawnElements::of(w)) {
    Target t;
    t.widget = w;
    t.rect = QRect(int(e.rect.minX()), int(e.rect.minY()), int(e.rect.width()), int(e.rect.height()));
    t.kind = "element";
    t.elementKind = toQ(e.kind);
    t.text = toQ(e.text);
    t.row = e.row;
    t.column = e.column;
    out.push_back(t);
  }
  return out;
}

bool isShownWindow(const QWidget* w) {
  if (!w->isWindow() || !w->isVisible()) return false;
  const Qt::WindowType type = w->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// The program's windows in a stable order: modal ones first, then by title.
std::vector<QWidget*> shownWindows() {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (isShownWindow(w)) out.push_back(w);
  std::stable_sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
    if (a->isModal() != b->isModal()) return a->isModal();
    if (a->windowTitle() != b->windowTitle()) return a->windowTitle() < b->windowTitle();
    return a->geometry().topLeft().y() * 10000 + a->geometry().topLeft().x() <
           b->geometry().topLeft().y() * 10000 + b->geometry().topLeft().x();
  });
  return out;
}

// A window to work in is shown: one shown without taking the activation
// (a start-up progress window, for instance) is none.
bool workWindowShown() {
  const std::vector<QWidget*> windows = shownWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [](const QWidget* w) { return !w->testAttribute(Qt::WA_ShowWithoutActivating); });
}

// The window the user works in: the modal one, else the active one, else
// the first shown.
QWidget* activeWindow() {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active && isShownWindow(active)) return active;
  const std::vector<QWidget*> windows = shownWindows();
  return windows.empty() ? nullptr : windows.front();
}

QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
// An open pop-up: a menu, the list of a combination box.
QWidget* openPopup() {
  QWidget* popup = QApplication::activePopupWidget();
  return popup && popup->isVisible() ? popup : nullptr;
}

void visibleWidgets(QWidget* w, std::vector<QWidget*>& out) {
  out.push_back(w);
  for (QObject* child : w->children()) {
    auto* c = qobject_cast<QWidget*>(child);
    if (c && !c->isWindow() && c->isVisible()) visibleWidgets(c, out);
  }
}

// Where a user clicks a widget: a check box or radio button takes clicks
// on its mark and its text only, so a wide one is clicked there, not in
// the empty rest of it.
QRect clickArea(const QWidget* w) {
  const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
  const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
  if (!check && !radio) return w->rect();
  const auto* b = static_cast<const QAbstractButton*>(w);
  QStyle* style = w->style();
  const int mark = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
  const int gap = style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                     nullptr, w);
  const int width = mark + gap + b->fontMetrics().horizontalAdvance(b->text());
  return QRect(0, 0, std::min(w->width(), std::max(1, width)), w->height());
}

// Everything a window shows that has a text: its widgets and their items.
std::vector<Target> targetsOf(QWidget* window, bool onlyInSight) {
  std::vector<Target> out;
  std::vector<QWidget*> widgets;
  visibleWidgets(window, widgets);
  for (QWidget* w : widgets) {
    Target t;
    t.widget = w;
    t.rect = clickArea(w);
    t.kind = "widget";
    t.text = widgetText(w);
    t.enabled = w->isEnabled();
    out.push_back(t);
    for (Target& item : itemsOf(w, onlyInSight)) {
      item.enabled = item.enabled && w->isEnabled();
      out.push_back(item);
    }
  }
  return out;
}

// Clicking: a button, tab, item, heading, menu item or element before a
// widget that only shows the text (a label).
int clickRank(const Target& t) {
  if (t.kind != "widget") return 0;
  if (qobject_cast<QAbstractButton*>(t.widget.data())) return 0;
  return t.widget && t.widget->isWindow() ? 2 : 1;
}

// The thing showing `text` to click: in an open menu, then in the active
// window, then in any window. `why` says what stands in the way.
std::optional<Target> findClickable(const QString& text, std::string& why) {
  std::vector<QWidget*> places;
  if (QWidget* popup = openPopup()) places.push_back(popup);
  QWidget* active = activeWindow();
  if (active) places.push_back(active);
  for (QWidget* w : shownWindows())
    if (w != active) places.push_back(w);
  why = "nothing shows '" + utf8(text) + "'";
  for (QWidget* place : places) {
    std::vector<Target> found;
    for (const Target& t : targetsOf(place, false))
      if (t.text == text) found.push_back(t);
    std::stable_sort(found.begin(), found.end(), [](const Target& a, const Target& b) { return clickRank(a) < clickRank(b); });
    for (const Target& t : found)
      if (t.enabled) return t;
    if (!found.empty()) why = "'" + utf8(text) + "' is disabled";
  }
  return std::nullopt;
}

bool anyWindowShows(const QString& text) {
  std::vector<QWidget*> places = shownWindows();
  if (QWidget* popup = openPopup()) places.push_back(popup);
  for (QWidget* place : places)
    for (const Target& t : targetsOf(place, true))
      if (t.text.contains(text)) return true;
  return false;
}

// ---- input as a user gives it ------------------------------------------------------------

// The time stamp of the player's input events, in milliseconds. Events of
// one action take the stamps after the one they were given; the next action
// starts well apart, so that two clicks never make a double click by accident.
int playerClock = 1000;

int nextTimestamp(int step) {
  playerClock += step;
  return playerClock;
}

void mouseAt(QWidget* widget, const QPoint& at, Qt::MouseButton button, bool twice) {
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  if (!window) return;
  // A click into a window makes it the active one, as the window manager does.
  if (isShownWindow(top) && !QApplication::activePopupWidget() && QApplication::activeWindow() != top &&
      (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == top))
    top->activateWindow();
  const QPointF local = widget->mapTo(top, at);
  const QPointF global = widget->mapToGlobal(at);
  int stamp = nextTimestamp(5000);
  if (button == Qt::NoButton) {
    // The pointer only comes to rest over the widget.
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, stamp);
    return;
  }
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, stamp);
    qt_handleMouseEvent(window, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, stamp + 10);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier, stamp + 20);
    stamp += 40;
  }
  playerClock = stamp;
}

QWidget* keyWindow() {
  if (QWidget* popup = openPopup()) return popup;
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window()->isVisible()) return focus->window();
  return activeWindow();
}

void pressKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QWidget* top = keyWindow();
  if (!top || !top->windowHandle()) return;
  QPointer<QWindow> window = top->windowHandle();
  qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text, false, 1);
  if (window) qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text, false, 1);
}

QString keyText(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return {};
  switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QString(QChar(0x1B));
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Delete: return QString(QChar(0x7F));
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
  }
  if (key > 0x20 && key < 0x7F) {
    const QChar c(key);
    return (modifiers & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
  }
  return {};
}

// The key of a drag or drop line, pressed while the drag is over its
// point; none without one.
ITextDragDrop::WhileOver keyWhileOver(const Line& line) {
  if (!line.key) return {};
  return [key = line.key, m = line.modifiers] { pressKey(key, m, keyText(key, m)); };
}

void typeText(const QString& text) {
  for (const QChar c : text) {
    int key = c.toUpper().unicode();
    Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    if (c == ' ') key = Qt::Key_Space;
    if (c.unicode() >= 0x80) key = 0;
    pressKey(key, modifiers, QString(c));
  }
}

// ---- the dump ---------------------------------------------------------------------------

std::string quoted(const QString& text) {
  std::string out = "\"";
  for (const char c : text.toStdString()) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c != '\r') out += c;
  }
  return out + '"';
}

void dumpWidget(QWidget* w, QWidget* top, int depth, std::string& out) {
  const std::string indent(size_t(depth) * 2, ' ');
  const QPoint at = w == top ? QPoint(0, 0) : w->mapTo(top, QPoint(0, 0));
  // A long text (a document in an edit area) shows its beginning.
  QString text = widgetText(w);
  if (text.size() > 120) text = text.left(117) + "...";
  out += indent + w->metaObject()->className() + " " + quoted(w->objectName()) + " " + quoted(text) +
         (w->isEnabled() ? " enabled " : " disabled ") + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
         std::to_string(w->width()) + "x" + std::to_string(w->height()) + "\n";
  for (const Target& t : itemsOf(w, true)) {
    std::string line = indent + "  - " + utf8(t.kind);
    if (t.kind == "element") line += " " + utf8(t.elementKind);
    line += " " + quoted(t.text);
    if (t.kind == "item") line += " row " + std::to_string(t.row) + " column " + std::to_string(t.column);
    if (t.kind == "item" && t.depth) line += " level " + std::to_string(t.depth);
    if (t.kind == "element" && (t.row || t.column))
      line += " row " + std::to_string(t.row) + " column " + std::to_string(t.column);
    if (t.kind == "element")
      line += " at " + std::to_string(t.rect.x()) + "," + std::to_string(t.rect.y()) + " " +
              std::to_string(t.rect.width()) + "x" + std::to_string(t.rect.height());
    if (!t.enabled) line += " disabled";
    if (t.current) line += t.kind == "tab" ? " current" : (t.kind == "menu" ? " checked" : " selected");
    out += line + "\n";
  }
  for (QObject* child : w->children()) {
    auto* c = qobject_cast<QWidget*>(child);
    if (c && !c->isWindow() && c->isVisible()) dumpWidget(c, top, depth + 1, out);
  }
}

// ---- the player ---------------------------------------------------------------------------

struct Posted {
  bool started = false;
};

enum class Outcome { done, retry };

class Player : public QObject {
public:
  Player(std::vector<Line> lines) : QObject(QCoreApplication::instance()), lines_(std::move(lines)) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start(kTickMs);
  }

private:
  void tick() {
    if (inTick_) return;
    inTick_ = true;
    step();
    // Rounds of posted events are counted at a short tick: the loop runs
    // between two of them all the same, and the script does not idle.
    const bool settling = rounds_ > 0 || (marker_ && !*marker_) || quitting_;
    const int interval = settling ? kSettleTickMs : kTickMs;
    if (timer_.isActive() && timer_.interval() != interval) timer_.setInterval(interval);
    inTick_ = false;
  }

  void step() {
    if (quitting_) return quitStep();
    if (!windowSeen_) {
      if (workWindowShown()) {
        windowSeen_ = true;
        settle();
      } else if (clock_.elapsed() > kWidgetWaitMs) {
        fail(lines_.empty() ? 0 : lines_.front().number, "no window was shown within 10 s");
      }
      return;
    }
    if (!settled()) return;
    if (next_ >= lines_.size()) {
      timer_.stop();  // the program goes on as the user left it
      return;
    }
    const Line& line = lines_[next_];
    if (!lineStarted_) {
      lineStarted_ = true;
      lineClock_.start();
      menuLevel_ = 0;
      expectedMenu_ = nullptr;
    }
    std::string why;
    const Outcome outcome = play(line, why);
    if (outcome == Outcome::retry) {
      if (lineClock_.elapsed() > boundOf(line)) fail(line.number, why);
      return;
    }
    lineStarted_ = false;
    ++next_;
    settle();
  }

  static qint64 boundOf(const Line& line) {
    if (line.kind == "expect" || line.kind == "expect-not") return kExpectWaitMs;
    return kWidgetWaitMs;
  }

  // The events the last line caused are processed: its posted action has
  // started (and runs or waits in a loop of its own), and rounds of posted
  // calls went through the loop after it.
  void settle() {
    rounds_ = kSettleRounds;
    marker_.reset();
  }
  bool settled() {
    if (posted_ && !posted_->started) return false;
    if (marker_ && !*marker_) return false;
    if (rounds_ == 0) return true;
    --rounds_;
    marker_ = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [m = marker_] { *m = true; }, Qt::QueuedConnection);
    return false;
  }

  // Hands a user action to the event loop: it may open a modal loop.
  void post(std::function<void()> action) {
    posted_ = std::make_shared<Posted>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [p = posted_, action = std::move(action)] {
          p->started = true;
          action();
        },
        Qt::QueuedConnection);
  }

  // The button a clicking line presses: none to hover.
  static Qt::MouseButton buttonOf(const std::string& kind) {
    if (kind.rfind("popup", 0) == 0) return Qt::RightButton;
    if (kind.rfind("middle", 0) == 0) return Qt::MiddleButton;
    if (kind.rfind("hover", 0) == 0) return Qt::NoButton;
    return Qt::LeftButton;
  }

  void click(const Target& t, Qt::MouseButton button, bool twice) {
    post([t, button, twice] {
      if (!t.widget) return;
      QRect rect = t.rect;
      if (t.index.isValid()) {
        // An item out of sight is scrolled into it first, as a user would.
        if (auto* view = qobject_cast<QAbstractItemView*>(t.widget->parentWidget())) {
          view->scrollTo(t.index);
          rect = view->visualRect(t.index);
        }
      }
      mouseAt(t.widget, QPoint(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2), button, twice);
    });
  }

  Outcome play(const Line& line, std::string& why) {
    const std::string& k = line.kind;
    if (k == "menu") return playMenu(line, why);
    if (k == "click" || k == "double" || k == "middle" || k == "popup" || k == "hover") {
      std::optional<Target> t = findClickable(line.text, why);
      if (!t) return Outcome::retry;
      click(*t, buttonOf(k), k == "double");
      return Outcome::done;
    }
    if (k == "click AT" || k == "double AT" || k == "middle AT" || k == "hover AT") {
      QWidget* control = namedControl(line.control);
      if (!control) {
        why = "no control named '" + utf8(line.control) + "' is shown";
        return Outcome::retry;
      }
      if (!control->isEnabled()) {
        why = "'" + utf8(line.control) + "' is disabled";
        return Outcome::retry;
      }
      Target t;
      t.widget = control;
      t.rect = QRect(line.x, line.y, 1, 1);
      click(t, buttonOf(k), k == "double AT");
      return Outcome::done;
    }
    if (k == "drag") {
      QWidget* source = namedControl(line.control);
      QWidget* target = namedControl(line.text);
      if (!source || !target) {
        why = "no control named '" + utf8(source ? line.text : line.control) + "' is shown";
        return Outcome::retry;
      }
      const QPoint at(line.x, line.y);
      return ITextDragDrop::playDrag(source, target, why, line.dragAt ? &at : nullptr, keyWhileOver(line))
                 ? Outcome::done
                 : Outcome::retry;
    }
    if (k == "drop") {
      QFile file(line.text);
      std::optional<IDMItem> item;
      if (file.open(QIODevice::ReadOnly)) item = IDMItem::fromText(file.read(64 * 1024).toStdString());
      if (!item) {
        why = "'" + utf8(line.text) + "' holds no drag item";
        return Outcome::retry;
      }
      QWidget* target = namedControl(line.control);
      if (!target) {
        why = "no control named '" + utf8(line.control) + "' is shown";
        return Outcome::retry;
      }
      const QPoint at(line.x, line.y);
      return ITextDragDrop::playDrop(*item, target, why, line.dragAt ? &at : nullptr, keyWhileOver(line))
                 ? Outcome::done
                 : Outcome::retry;
    }
    if (k == "type") {
      post([text = line.text] { typeText(text); });
      return Outcome::done;
    }
    if (k == "key") {
      post([key = line.key, m = line.modifiers] { pressKey(key, m, keyText(key, m)); });
      return Outcome::done;
    }
    if (k == "select") return playSelect(line, why);
    if (k == "expect") {
      why = "no window shows '" + utf8(line.text) + "'";
      return anyWindowShows(line.text) ? Outcome::done : Outcome::retry;
    }
    if (k == "expect-not") {
      why = "a window still shows '" + utf8(line.text) + "'";
      return anyWindowShows(line.text) ? Outcome::retry : Outcome::done;
    }
    if (k == "wait") return lineClock_.elapsed() >= line.ms ? Outcome::done : Outcome::retry;
    if (k == "shot") return shoot(line);
    if (k == "move") {
      QWidget* w = activeWindow();
      if (!w) {
        why = "no window is shown";
        return Outcome::retry;
      }
      // Where a user drags the window by its title: its frame's top left
      // corner comes to the point of the screen.
      post([w = QPointer<QWidget>(w), at = QPoint(line.x, line.y)] {
        if (w) w->move(at);
      });
      return Outcome::done;
    }
    if (k == "dump") {
      QWidget* w = activeWindow();
      if (!w) {
        why = "no window is shown";
        return Outcome::retry;
      }
      std::string out;
      dumpWidget(w, w, 0, out);
      if (QWidget* popup = openPopup()) dumpWidget(popup, popup, 0, out);
      // A fly-over text is shown while the pointer rests: it is part of
      // what the user sees now.
      for (QWidget* tip : QApplication::topLevelWidgets())
        if (tip->isVisible() && tip->windowType() == Qt::ToolTip) dumpWidget(tip, tip, 0, out);
      std::fputs(out.c_str(), stdout);
      std::fflush(stdout);
      return Outcome::done;
    }
    // quit
    quitting_ = true;
    quitLine_ = line.number;
    quitClock_.start();
    return Outcome::done;
  }

  static QWidget* namedControl(const QString& name) {
    std::vector<QWidget*> places;
    if (QWidget* active = activeWindow()) places.push_back(active);
    for (QWidget* w : shownWindows()) places.push_back(w);
    for (QWidget* place : places) {
      std::vector<QWidget*> widgets;
      visibleWidgets(place, widgets);
      for (QWidget* w : widgets)
        if (w->objectName() == name) return w;
    }
    return nullptr;
  }

  // A menu path: each item clicked in the menu the one before it opened.
  Outcome playMenu(const Line& line, std::string& why) {
    if (posted_ && !posted_->started) return Outcome::retry;
    const QString& text = line.path[menuLevel_];
    std::vector<Target> items;
    QString where;
    if (menuLevel_ == 0) {
      if (QMenu* menu = openMenu()) {
        items = itemsOf(menu, false);
        expectedMenu_ = menu;
        where = "the open menu";
      } else if (QWidget* window = activeWindow()) {
        std::vector<QWidget*> widgets;
        visibleWidgets(window, widgets);
        for (QWidget* w : widgets)
          if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            items = itemsOf(bar, false);
            break;
          }
        where = "the menu bar";
      }
    } else {
      if (!expectedMenu_ || !expectedMenu_->isVisible()) {
        why = "the menu '" + utf8(line.path[menuLevel_ - 1]) + "' did not open";
        return Outcome::retry;
      }
      items = itemsOf(expectedMenu_, false);
      where = "'" + line.path[menuLevel_ - 1] + "'";
    }
    auto it = std::find_if(items.begin(), items.end(), [&](const Target& t) { return t.text == text; });
    if (it == items.end()) {
      why = "no item '" + utf8(text) + "' in " + utf8(where);
      return Outcome::retry;
    }
    if (!it->enabled) {
      why = "the menu item '" + utf8(text) + "' is disabled";
      return Outcome::retry;
    }
    QAction* action = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(it->widget.data())) {
      for (QAction* a : bar->actions())
        if (bar->actionGeometry(a) == it->rect) action = a;
    } else if (auto* menu = qobject_cast<QMenu*>(it->widget.data())) {
      for (QAction* a : menu->actions())
        if (menu->actionGeometry(a) == it->rect && shown(a->text()) == text) action = a;
    }
    const bool last = menuLevel_ + 1 == line.path.size();
    if (!last && (!action || !action->menu())) {
      why = "the menu item '" + utf8(text) + "' opens no menu";
      return Outcome::retry;
    }
    click(*it, Qt::LeftButton, false);
    if (last) return Outcome::done;
    expectedMenu_ = action->menu();
    ++menuLevel_;
    return Outcome::retry;
  }

  Outcome playSelect(const Line& line, std::string& why) {
    QWidget* focus = QApplication::focusWidget();
    while (focus && !qobject_cast<QComboBox*>(focus) && !qobject_cast<QAbstractItemView*>(focus)) {
      focus = focus->parentWidget();
      if (focus && focus->isWindow()) focus = nullptr;
    }
    if (!focus) {
      why = "no list, combination box or tree has the focus";
      return Outcome::retry;
    }
    if (auto* combo = qobject_cast<QComboBox*>(focus)) {
      const int index = combo->findText(line.text);
      if (index < 0) {
        why = "the combination box has no item '" + utf8(line.text) + "'";
        return Outcome::retry;
      }
      post([combo = QPointer<QComboBox>(combo), index] {
        if (combo) combo->setCurrentIndex(index);
      });
      return Outcome::done;
    }
    auto* view = static_cast<QAbstractItemView*>(focus);
    for (const Target& t : itemsOf(view, false)) {
      if (t.kind != "item" || t.text != line.text || !t.enabled) continue;
      post([view = QPointer<QAbstractItemView>(view), index = t.index] {
        if (!view || !index.isValid() || !view->selectionModel()) return;
        view->scrollTo(index);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      });
      return Outcome::done;
    }
    why = "the focused list has no item '" + utf8(line.text) + "'";
    return Outcome::retry;
  }

  Outcome shoot(const Line& line) {
    std::vector<QWidget*> windows = shownWindows();
    QWidget* active = activeWindow();
    std::stable_partition(windows.begin(), windows.end(), [active](QWidget* w) { return w == active; });
    QString base = line.text;
    if (base.endsWith(".png", Qt::CaseInsensitive)) base.chop(4);
    int n = 0;
    for (QWidget* w : windows) {
      const QString file = ++n == 1 ? base + ".png" : base + "-" + QString::number(n) + ".png";
      if (!w->grab().save(file, "PNG")) fail(line.number, "cannot write " + utf8(file));
    }
    if (n == 0) fail(line.number, "no window is shown");
    return Outcome::done;
  }

  // Closes the windows one by one as a user would, the modal ones first;
  // the program then ends with its own status.
  void quitStep() {
    if (quitClock_.elapsed() > kQuitWaitMs) {
      std::string shown;
      for (QWidget* w : shownWindows()) shown += (shown.empty() ? " (still shown: '" : "', '") + utf8(w->windowTitle());
      fail(quitLine_, "the program did not end within 10 s" + (shown.empty() ? std::string() : shown + "')"));
    }
    if (posted_ && !posted_->started) return;
    for (QWidget* w : shownWindows()) {
      if (std::find(closed_.begin(), closed_.end(), w) != closed_.end()) continue;
      closed_.push_back(w);
      post([w = QPointer<QWidget>(w)] {
        if (w) w->close();
      });
      return;
    }
  }

  std::vector<Line> lines_;
  size_t next_ = 0;
  QTimer timer_;
  QElapsedTimer clock_, lineClock_, quitClock_;
  bool inTick_ = false, windowSeen_ = false, lineStarted_ = false, quitting_ = false;
  int rounds_ = 0, quitLine_ = 0;
  std::shared_ptr<bool> marker_;
  std::shared_ptr<Posted> posted_;
  size_t menuLevel_ = 0;
  QPointer<QMenu> expectedMenu_;
  std::vector<QPointer<QWidget>> closed_;
};

void startPlayer() {
  const char* file = std::getenv("OSTRIN_UI_SCRIPT");
  if (!file || !*file) return;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const std::string path = file;
  // The programs this one starts do not play it again; each windowed one
  // of them plays the script handed on for them.
  ::unsetenv("OSTRIN_UI_SCRIPT");
  if (const char* next = std::getenv("OSTRIN_UI_CHILD_SCRIPT"); next && *next) {
    ::setenv("OSTRIN_UI_SCRIPT", next, 1);
    ::unsetenv("OSTRIN_UI_CHILD_SCRIPT");
  }
  std::ifstream in(path);
  if (!in) fail(0, "cannot read " + path);
  std::vector<Line> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    text = trimmed(text);
    if (text.empty() || text[0] == '#') continue;
    lines.push_back(parseLine(number, text));
  }
  new Player(std::move(lines));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startPlayer)

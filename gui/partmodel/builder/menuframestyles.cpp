// The builder's style changes made in place: the frame form, which edits the
// window style words a live frame keeps and its title, and the menu form,
// which changes a menu item's live item in its top menu.
#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/parts/pictureparts.h"
#include "platform/classlib/gui/iframe.h"

using controlkit::ClassEnum;
using ormel::Environment;

namespace {

// Group of the failures recorded for menu parts. Submenus without a top menu use kSubmenuGroup
// instead.
constexpr unsigned long kMenuFormGroup = 7000;
constexpr unsigned long kItemWithoutMenu = 17;  // a menu item whose parent is no menu
constexpr unsigned long kSubmenuWithoutTopMenu = 2;  // of the submenu's group
// Recorded by setMenuStyles() when storing the styles or making the menu anew throws.
constexpr unsigned long kMenuFailed = 25;

// The window bits the frame form writes.
constexpr unsigned long kWsCaption = 0xC00000;
constexpr unsigned long kWsSysMenu = 0x80000;
constexpr unsigned long kWsHScroll = 0x100000;
constexpr unsigned long kWsVScroll = 0x200000;
constexpr unsigned long kWsButtonMinHide = 0x20000;
constexpr unsigned long kWsButtonMax = 0x10000;
constexpr unsigned long kWsContextHelp = 0x2000;
constexpr unsigned long kWsExContextHelp = 0x400;
// initFrameWindow() sets this bit in every style word and no later change touches it, so the word
// of a prepared frame never reads 0.
constexpr unsigned long kWsVisible = 0x10000000;
constexpr unsigned long kWsExWindowEdge = 0x100;
// A bit of the designer's flags and not of a window word. In the window it stands for two bits,
// kWsContextHelp in the plain word and kWsExContextHelp in the extended one, which are changed
// together.
constexpr unsigned long kContextHelpFlag = 0x1000000;

// The style words live as dynamic properties on the frame's widget, one name for each word.
// Readers and writers both take the name from here.
const char* wordProperty(bool extended) { return extended ? "partWindowExStyle" : "partWindowStyle"; }
// Its mere presence marks a window as a frame made by the builder, which setFrameStyles() tests
// for. A frame with styles of 0 still has it.
constexpr const char* kFramePairProperty = "partFrameStyles";

// Adds or removes bits in a word of the live frame: a word that reads 0
// records reason base + 10 (removing) or base + 50 (adding).
bool changeWindowStyleBits(QWidget* window, PWindow* part, unsigned long bits, unsigned long base, bool add,
                           bool extended) {
  const unsigned long word = OmnuiControls::windowStyleWord(window, extended);
  // A prepared word is never 0, so 0 means that the window was not set up as a frame. Adding the
  // title bar (base 1) then records reason 51, and removing it (base 2) records 12.
  if (word == 0) {
    setNylException(part, kFrameGroup, base + (add ? 50 : 10));
    return false;
  }
  window->setProperty(wordProperty(extended), QVariant::fromValue<qulonglong>(add ? word | bits : word & ~bits));
  return true;
}

unsigned long framePair(const QWidget* window) {
  return static_cast<unsigned long>(window->property(kFramePairProperty).toULongLong());
}

void setFramePair(QWidget* window, unsigned long pair) {
  window->setProperty(kFramePairProperty, QVariant::fromValue<qulonglong>(pair));
}

// Minimize and hide share one window bit. With either of them set the bit is on, so it may go only
// when both are gone.
unsigned long buttonBits(unsigned long styles) {
  unsigned long bits = 0;
  if (styles & (partstyle::kFrameMinimize | partstyle::kFrameHide)) bits |= kWsButtonMinHide;
  if (styles & partstyle::kFrameMaximize) bits |= kWsButtonMax;
  return bits;
}

}  // namespace

namespace {

// Watches a pop-up menu's window: moved by the user, the part takes its new
// place; every event goes on as before.
class PopUpFrameHandler : public QObject {
public:
  // The frame owns the handler, so the two go together. The part is held by a plain pointer that
  // is used at every move, so it must outlive the frame.
  PopUpFrameHandler(KAPESPopUpMenu* popup, Environment* ev, QObject* frame) : QObject(frame), popup_(popup), ev_(ev) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The part is asked for its frame each time, so a frame it no longer names does not change its
    // place.
    if (event->type() == QEvent::Move && watched == parent() && popup_->get_pIFrameWindow(ev_) == watched)
      popup_->copyAttributesPM2Ormel(ev_, 2);
    return false;
  }

private:
  KAPESPopUpMenu* popup_;
  Environment* ev_;
};

// The live menu of a menu part: a menu bar, or the menu of a submenu or a
// pop-up menu; null for any other window.
QWidget* liveMenuOf(QWidget* window) {
  if (qobject_cast<QMenuBar*>(window) || qobject_cast<QMenu*>(window)) return window;
  return nullptr;
}

}  // namespace

// An item has no widget, so its action is found by position: the item's index among its parent's
// children is the action's index in the live menu. This holds while the menu has one action per
// child in the same order, which is why buildMenuWindow() inserts instead of appending. Null comes
// back for an unattached item, a parent without a live menu or an index out of range.
QAction* OmnuiControls::liveMenuItem(Environment* ev, PWindow* item) {
  PWindow* parent = item->get_pPWParentNoExceptions(ev);
  if (!parent || parent == unattached<PWindow>()) return nullptr;
  QWidget* menu = liveMenuOf(parent->get_pIWindow(ev));
  if (!menu) return nullptr;
  const long at = parent->getIndexOfPWindow(ev, item);
  const QList<QAction*> actions = menu->actions();
  return at >= 0 && at < actions.size() ? actions[static_cast<int>(at)] : nullptr;
}

// Returns a window for submenus and pop-up menus only. A menu item gives null even when it
// succeeds, because the result is an action added to the parent's menu. A refusal is told apart by
// the exception recorded on the part.
QWidget* OmnuiControls::buildMenuWindow(Environment* ev, PWindow* part, QWidget* parent, const QString& label) {
  switch (part->queryControlType(ev)) {
    case ClassEnum::MenuItem: {
      // An item has no window of its own: its menu shows it at the item's
      // place among the menu part's children. Under no menu it is refused.
      QWidget* menu = liveMenuOf(parent);
      if (!menu) {
        setNylException(part, kMenuFormGroup, kItemWithoutMenu);
        return nullptr;
      }
      PWindow* owner = part->get_pPWParentNoExceptions(ev);
      const long at = owner && owner != unattached<PWindow>() ? owner->getIndexOfPWindow(ev, part) : -1;
      const QList<QAction*> actions = menu->actions();
      auto* action = new QAction(label, menu);
      action->setSeparator((part->_get_ul_Styles(ev) & partstyle::kMenuItemSeparator) != 0);
      // insertAction() puts the new action in front of the given one, or at the end for null. With
      // three actions present, an item at index 1 goes before the second; an index of 3 or -1 puts
      // it last.
      menu->insertAction(at >= 0 && at < actions.size() ? actions[static_cast<int>(at)] : nullptr, action);
      return nullptr;
    }
    case ClassEnum::Submenu: {
      // The menu that the live item of the submenu's menu item opens; it is
      // refused when no top menu stands above the submenu.
      if (!part->findPWindowParentOfTopMenuType(ev)) {
        // Checked before the action is looked up, so this case records a reason, while a missing
        // live item below returns null without one.
        setNylException(part, kSubmenuGroup, kSubmenuWithoutTopMenu);
        return nullptr;
      }
      PWindow* item = part->get_pPWParentNoExceptions(ev);
      QAction* action = item && item != unattached<PWindow>() ? liveMenuItem(ev, item) : nullptr;
      if (!action) return nullptr;
      // setMenu() does not take ownership, so the menu gets the action's parent as its own. It
      // then goes with the menu above it.
      auto* menu = new QMenu(qobject_cast<QWidget*>(action->parent()));
      action->setMenu(menu);
      return menu;
    }
    case ClassEnum::PopUpMenu:
      return buildPopUpMenu(ev, dynamic_cast<KAPESPopUpMenu*>(part));
    default:
      return nullptr;
  }
}

// Builds the frame, its bar and the menu, and stores the frame and the bar in the part. The caller
// gets the menu, since that is where the items are inserted.
QWidget* OmnuiControls::buildPopUpMenu(Environment* ev, KAPESPopUpMenu* popup) {
  if (!popup) return nullptr;
  // A small window of its own whose menu bar has one item, named after the
  // part, that opens the menu of the pop-up's items.
  IString displayName;
  if (const M_PWindow* meta = popup->metaclassObject()) meta->getControlRealName(ev, displayName, popup->get_ulVP(ev));
  const char* name = popup->_get_s_Name(ev);
  auto* frame = new QFrame(nullptr);
  frame->setFrameShape(QFrame::Box);
  // Shown beside the designed window, it never takes the activation from it.
  frame->setAttribute(Qt::WA_ShowWithoutActivating);
  frame->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  frame->setWindowTitle(QString::fromLocal8Bit(displayName.c_str()));
  auto* bar = new QMenuBar(frame);
  auto* item = bar->addAction(QString::fromLocal8Bit(name ? name : ""));
  auto* menu = new QMenu(frame);
  item->setMenu(menu);
  popup->set_pIFrameWindow(ev, frame);
  popup->set_pIMenuBar(ev, bar);
  popup->set_ulIMenuItemID(ev, popup->_get_ul_ID(ev) - 2);
  const QFontMetrics metrics(frame->font());
  // Wide enough for the longer of two texts: the frame's title, or the part's name with five
  // spaces of room beside it.
  const int width = std::max(metrics.horizontalAdvance(QString::fromLocal8Bit(displayName.c_str())),
                             metrics.horizontalAdvance(QStringLiteral("     ")) +
                                 metrics.horizontalAdvance(QString::fromLocal8Bit(name ? name : "")));
  const int height = bar->sizeHint().height();
  bar->setGeometry(0, 0, width, height);
  frame->resize(width, height);
  // Not placed yet: at its parent's corner.
  long left = popup->_get_l_Left(ev), bottom = popup->_get_l_Bottom(ev);
  if (left == KAPESPopUpMenu::kOffWindow && bottom == KAPESPopUpMenu::kOffWindow)
    if (PWindow* parent = popup->get_pPWParentNoExceptions(ev); parent && parent != unattached<PWindow>()) {
      left = parent->_get_l_Left(ev);
      bottom = parent->_get_l_Bottom(ev);
    }
  // The part's bottom edge is measured upwards from the foot of the screen, while Qt measures the
  // top edge downwards. On a screen 1080 high, a bottom of 100 and a height of 22 give a top of
  // 958.
  frame->move(static_cast<int>(left), static_cast<int>(screenHeight() - bottom - height));
  frame->installEventFilter(new PopUpFrameHandler(popup, ev, frame));
  return menu;
}

unsigned long OmnuiControls::windowStyleWord(const QWidget* window, bool extended) {
  // A property that was never set reads as 0, the same as a null window, and
  // changeWindowStyleBits() takes that as a failure.
  return window ? static_cast<unsigned long>(window->property(wordProperty(extended)).toULongLong()) : 0;
}

// Gives a new frame everything that setFrameStyles() later relies on: both style words, the frame
// styles and the background. It must run before any change in place, which would otherwise be
// refused.
void OmnuiControls::initFrameWindow(QWidget* frame, unsigned long styles, unsigned long designerFlags) {
  struct Bit {
    unsigned long style, window;
  };
  static const Bit bits[] = {{partstyle::kFrameTitleBar, kWsCaption},
                             {partstyle::kFrameSystemMenu, kWsSysMenu},
                             {partstyle::kFrameHorzScroll, kWsHScroll},
                             {partstyle::kFrameVertScroll, kWsVScroll}};
  // The title bar, system menu and scroll bars map one to one through the table. The buttons go
  // through buttonBits(), since two styles share a bit there.
  unsigned long word = kWsVisible | buttonBits(styles);
  for (const Bit& b : bits)
    if (styles & b.style) word |= b.window;
  unsigned long extended = kWsExWindowEdge;
  if (designerFlags & kContextHelpFlag) {
    word |= kWsContextHelp;
    extended |= kWsExContextHelp;
  }
  frame->setProperty(wordProperty(false), QVariant::fromValue<qulonglong>(word));
  frame->setProperty(wordProperty(true), QVariant::fromValue<qulonglong>(extended));
  setFramePair(frame, styles);
  // The background as a change of the style gives it: the dialog
  // background, else the window colour.
  QPalette palette = frame->palette();
  const bool dialog = (styles & partstyle::kFrameDialogBackground) != 0;
  palette.setColor(QPalette::Window, palette.color(dialog ? QPalette::Button : QPalette::Base));
  frame->setPalette(palette);
  // Without this a child widget would not paint its own background, and the palette colour would
  // not show.
  frame->setAutoFillBackground(true);
}

namespace {

// What a live frame holds beyond its title: its client window and its
// frame extensions, laid out whenever the frame is sized. Windows that go
// leave the layout.
class FrameArrangement : public QObject {
public:
  // The side of the frame an extension is laid against; addFrameExtension() picks it from its
  // `placement` argument.
  enum Location { kTop = 6, kBottom = 7 };
  // Finds the arrangement among the frame's children without making one, for callers that must not
  // give a frame a layout it never had.
  static FrameArrangement* existing(QWidget* frame) {
    for (QObject* child : frame->children())
      if (auto* a = dynamic_cast<FrameArrangement*>(child)) return a;
    return nullptr;
  }
  // The constructor is private and is called here alone, after a search, so a frame has at most
  // one arrangement. The frame owns it as its child.
  static FrameArrangement* of(QWidget* frame) {
    FrameArrangement* a = existing(frame);
    return a ? a : new FrameArrangement(frame);
  }
  // The client takes whatever area the title, the menu bar and the extensions leave.
  void setClient(QWidget* window) {
    client_ = window;
    arrange();
  }
  void setMenuBar(QWidget* window) {
    menuBar_ = window;
    arrange();
  }
  void addExtension(QWidget* window, Location location, long height) {
    // A window that is added again loses its old place first, so it is never listed twice. It then
    // stands last in the list, which puts it nearest to the client on its side.
    removeExtension(window);
    // A negative height counts as 0.
    window->resize(window->width(), static_cast<int>(std::max(0L, height)));
    extensions_.push_back({window, location});
    arrange();
  }
  void removeExtension(QWidget* window) {
    // The same call serves the menu bar, so a caller need not know in which role the window was
    // added.
    if (menuBar_ == window) menuBar_ = nullptr;
    // Entries whose window has been destroyed are swept out too, as their QPointer reads null by
    // then.
    extensions_.erase(std::remove_if(extensions_.begin(), extensions_.end(),
                                     [&](const Extension& e) { return e.window.isNull() || e.window == window; }),
                      extensions_.end());
    arrange();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The frame already has its new size when this event arrives, so arrange() can read it.
    // Returning false lets the frame handle the event as well.
    if (watched == parent() && event->type() == QEvent::Resize) arrange();
    return false;
  }

  // Cuts strips off the frame's area from outside to inside: title, menu bar, extensions in the
  // order they were added, then the client in the rest. In a frame 100 high, a title of 20, a bar
  // of 15 and a bottom extension of 10 leave the client rows 35 to 89.
  void arrange() {
    auto* frame = static_cast<QWidget*>(parent());
    // A label counts as the title when it lies at the top edge and is not hidden. isVisibleTo() is
    // asked because isVisible() would be false while the frame itself is not shown yet. QRect's
    // bottom is the last row inside, hence the added 1: a title of rows 0 to 19 moves the top to
    // 20.
    QRect area = frame->rect();
    // Below the title, when the frame shows one.
    for (QLabel* title : frame->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      if (title->isVisibleTo(frame) && title->y() <= area.top()) area.setTop(title->geometry().bottom() + 1);
    // The menu bar across the frame under the title, as the frame's own.
    if (!menuBar_.isNull()) {
      const int h = std::min(menuBar_->height(), std::max(0, area.height()));
      menuBar_->setGeometry(area.left(), area.top(), area.width(), h);
      area.setTop(area.top() + h);
    }
    for (const Extension& e : extensions_) {
      if (e.window.isNull()) continue;
      // Limited to the area still free, so a small frame gives later extensions a height of 0 and
      // never a negative one.
      const int h = std::min(e.window->height(), std::max(0, area.height()));
      if (e.location == kTop) {
        e.window->setGeometry(area.left(), area.top(), area.width(), h);
        area.setTop(area.top() + h);
      } else {
        // The last row plus 1 less the height gives the top row: with a bottom of 99 and a height
        // of 10, the window starts at 90 and the area then ends at 89.
        e.window->setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
        area.setBottom(area.bottom() - h);
      }
    }
    // Done last, when every strip has been taken off.
    if (!client_.isNull()) client_->setGeometry(area);
  }

private:
  struct Extension {
    QPointer<QWidget> window;
    Location location;
  };
  explicit FrameArrangement(QWidget* frame) : QObject(frame) { frame->installEventFilter(this); }
  QPointer<QWidget> client_;
  QPointer<QWidget> menuBar_;
  std::vector<Extension> extensions_;
};

}  // namespace

// Makes the arrangement on first use. With either window missing nothing happens.
void OmnuiControls::setFrameClient(QWidget* frameWindow, QWidget* window) {
  if (frameWindow && window) FrameArrangement::of(frameWindow)->setClient(window);
}

// Kept apart from the extensions, so that the bar stays directly under the title whatever was
// added before it.
void OmnuiControls::setFrameMenuBar(QWidget* frameWindow, QWidget* window) {
  if (frameWindow && window) FrameArrangement::of(frameWindow)->setMenuBar(window);
}

void OmnuiControls::addFrameExtension(ClassEnum, QWidget* frameWindow, QWidget* window, long height,
                                      bool placement) {
  if (!frameWindow || !window) return;
  FrameArrangement::of(frameWindow)
      ->addExtension(window, placement ? FrameArrangement::kTop : FrameArrangement::kBottom, height);
}

// Looks for an existing arrangement and does not make one, since a frame without it has nothing to
// remove.
void OmnuiControls::removeFrameExtension(QWidget* frameWindow, QWidget* window) {
  if (!frameWindow || !window) return;
  for (QObject* child : frameWindow->children())
    if (auto* arrangement = dynamic_cast<FrameArrangement*>(child)) arrangement->removeExtension(window);
}

void OmnuiControls::rearrangeFrame(QWidget* frameWindow) {
  if (FrameArrangement* arrangement = frameWindow ? FrameArrangement::existing(frameWindow) : nullptr)
    arrangement->arrange();
}

// Used for a new frame and again when setFrameStyles() turns the title bar on. The label is a
// direct child at the top edge, which is how FrameArrangement recognises it. The part keeps a
// pointer to it for its later removal.
void OmnuiControls::makeFrameTitle(Environment* ev, PWindow* part, QWidget* window) {
  auto* frame = dynamic_cast<KAPESFramePart*>(part);
  if (!frame || !window) return;
  auto* label = new QLabel(window);
  frame->setITitle(ev, label);
  setControlText(ev, part, part->queryWindowText(ev));
  // The part's own font, unless it keeps the default one.
  const std::vector<FontRecord>& fonts = frame->fonts(ev);
  // The first font record decides. Without any record, or with the default flag set, the label
  // keeps the font it was made with.
  if (!fonts.empty() && !(fonts[0].flags & kFontDefault)) setIWindowFont(ev, part);
  // As high as the title bar that the frame's rectangle holds at run time.
  label->setGeometry(0, 0, window->width(), static_cast<int>(IFrameWindow::titleBarHeight()));
  label->show();
}

// Brings a live frame from its old styles to the new ones by changing just the bits that differ,
// and tells the caller how far the change reaches: 0 for nothing or a failure, 1 or 2 for the
// stronger kinds. Once the flags are involved, the window bits of the styles are not looked at in
// that call; the background is compared either way.
long OmnuiControls::setFrameStyles(Environment* ev, unsigned long oldStyles, unsigned long, unsigned long oldFlags,
                                   unsigned long newStyles, unsigned long, unsigned long newFlags, PWindow* part) {
  QWidget* window = part->get_pIWindow(ev);
  if (!window) return 0;
  // A live frame is one the builder made as a frame: it holds the frame's
  // style pair.
  if (!window->property(kFramePairProperty).isValid()) {
    // A window without the pair was not set up by initFrameWindow(), so there are no words to
    // change.
    setNylException(part, kFrameGroup, 8);
    return 0;
  }
  long level = 0;
  int title = 0;  // 1 added, -1 removed
  if (oldFlags != 0 || newFlags != 0) {
    const bool was = (oldFlags & kContextHelpFlag) != 0;
    const bool now = (newFlags & kContextHelpFlag) != 0;
    if (was != now) {
      // The plain word is changed first and the extended one after it; the first failure ends the
      // call with its reason recorded. Adding records 61 or 62, and removing records 23 or 24.
      if (now && (!changeWindowStyleBits(window, part, kWsContextHelp, 11, true, false) ||
                  !changeWindowStyleBits(window, part, kWsExContextHelp, 12, true, true)))
        return 0;
      if (!now && (!changeWindowStyleBits(window, part, kWsContextHelp, 13, false, false) ||
                   !changeWindowStyleBits(window, part, kWsExContextHelp, 14, false, true)))
        return 0;
      level = 1;
    }
  } else {
    unsigned long pair = framePair(window);
    struct Windowed {
      unsigned long style, bits, addBase, removeBase;
    };
    // Each style has two reason bases, so that the recorded number tells which style failed and in
    // which direction: removing the system menu (base 4) gives 14, adding it (base 3) gives 53.
    static const Windowed windowed[] = {{partstyle::kFrameTitleBar, kWsCaption, 1, 2},
                                        {partstyle::kFrameSystemMenu, kWsSysMenu, 3, 4},
                                        {partstyle::kFrameHorzScroll, kWsHScroll, 5, 6},
                                        {partstyle::kFrameVertScroll, kWsVScroll, 7, 8}};
    for (const Windowed& w : windowed) {
      // The exclusive or leaves the bits that differ, so an unchanged style is skipped and its
      // window bit is not written.
      if (((oldStyles ^ newStyles) & w.style) == 0) continue;
      const bool add = (newStyles & w.style) != 0;
      if (!changeWindowStyleBits(window, part, w.bits, add ? w.addBase : w.removeBase, add, false)) return 0;
      pair = add ? pair | w.style : pair & ~w.style;
      level = 1;
      // Only noted here. The label is made or deleted further down, after the words and the pair
      // are stored.
      if (w.style == partstyle::kFrameTitleBar) title = add ? 1 : -1;
    }
    constexpr unsigned long kButtons = partstyle::kFrameMinimize | partstyle::kFrameHide | partstyle::kFrameMaximize;
    if ((oldStyles ^ newStyles) & kButtons) {
      // The old bits all go before the new ones come, because minimize and hide share a bit. From
      // minimize and maximize to maximize alone, 0x30000 is removed and 0x10000 is added. Empty
      // sets are skipped, so they cannot record a failure.
      if (buttonBits(oldStyles) && !changeWindowStyleBits(window, part, buttonBits(oldStyles), 9, false, false))
        return 0;
      if (buttonBits(newStyles) && !changeWindowStyleBits(window, part, buttonBits(newStyles), 10, true, false))
        return 0;
      pair = (pair & ~kButtons) | (newStyles & kButtons);
      level = 1;
    }
    struct Plain {
      unsigned long style;
      long level;
    };
    // These styles have no bit in the window words. They are kept in the pair alone, and the
    // highest level among the changed ones counts.
    static const Plain plain[] = {{partstyle::kFrameSizingBorder, 1}, {partstyle::kFrameNoIcon, 2},
                                  {partstyle::kFrameAccelerators, 1}};
    for (const Plain& p : plain) {
      if (((oldStyles ^ newStyles) & p.style) == 0) continue;
      pair = (pair & ~p.style) | (newStyles & p.style);
      level = std::max(level, p.level);
    }
    // Stored once all word changes have succeeded, since each failure above returns before this
    // point.
    setFramePair(window, pair);
  }
  auto* frame = dynamic_cast<KAPESFramePart*>(part);
  if (title == 1) {
    makeFrameTitle(ev, part, window);
  } else if (title == -1 && frame) {
    // Deleting the label also takes it out of the frame's children. The part's pointer is cleared
    // at once, so that it does not point to a deleted label; deleting a null title does nothing.
    delete frame->getITitle(ev);
    frame->setITitle(ev, nullptr);
  }
  if ((oldStyles ^ newStyles) & partstyle::kFrameDialogBackground) {
    QPalette palette = window->palette();
    const bool dialog = (newStyles & partstyle::kFrameDialogBackground) != 0;
    palette.setColor(QPalette::Window, palette.color(dialog ? QPalette::Button : QPalette::Base));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
  }
  // Level 2 is left out here: the caller gets it as the result, and the frame is just repainted.
  if (level == 1) shakeIWindow(window);
  window->update();
  return level;
}

// Returns 0 for a top menu, which is not sized here, 2 when the parent is no frame window, and 1
// otherwise, whether or not a size was changed.
long OmnuiControls::setChildSizeAndPosition(Environment* ev, long value1, long value2, PWindow* frame,
                                            PWindow* child) {
  constexpr unsigned long kExtension = 0x100;
  const M_PWindow* meta = child->metaclassObject();
  if (meta && meta->isTopMenuType(ev)) return 0;
  const ClassEnum type = frame->queryControlType(ev);
  if (type != ClassEnum::FrameWindow && type != ClassEnum::FrameWindowCanvas) return 2;
  const unsigned long directions = child->sizingDirections(ev);
  QWidget* window = child->get_pIWindow(ev);
  if (directions != 0 && (child->_get_ul_TolqaStyles(ev) & kExtension) && window) {
    // Directions 1 and 4 concern the height, taken from value2, and 2 and 8 the width, taken from
    // value1. With directions of 1 the width stays as it is.
    if (directions & (1 | 4)) window->resize(window->width(), static_cast<int>(value2));
    if (directions & (2 | 8)) window->resize(static_cast<int>(value1), window->height());
    // The extension keeps its place across the frame at its new size.
    rearrangeFrame(frame->get_pIWindow(ev));
  }
  return 1;
}

namespace {

// The menu form's failed check, at the place its callers know it by.
void menuCheck(bool holds, const char* condition) {
  constexpr unsigned long kReportedLine = 2634;
  if (!holds)
    IExceptionThrow(IAssertionFailure(condition),
                    IExceptionLocation("omnuic1", "OmnuiControls::setStyles(unsigned long,unsigned long,PWindow*,Environment*)",
                                       kReportedLine));
}

}  // namespace

// Changes the styles of a menu part, live or not. A part that is not live just has its words
// stored. A live one must have a live top menu, which is checked before anything is stored, and
// those checks throw to the caller because they stand outside the try block.
void OmnuiControls::setMenuStyles(Environment* ev, unsigned long styles, unsigned long extStyles, PWindow* part) {
  const ClassEnum type = part->queryControlType(ev);
  if (type != ClassEnum::MenuBar && type != ClassEnum::Submenu && type != ClassEnum::PopUpMenu &&
      type != ClassEnum::MenuItem)
    errorNotImplemented(type);  // only menus change in place
  const bool item = type == ClassEnum::MenuItem;
  // An item lives in the menu of its parent part.
  PWindow* parent = item ? part->get_pPWParentNoExceptions(ev) : nullptr;
  // An item has no window to ask for, so it counts as live when the menu of its parent does.
  const bool live = item ? parent && parent != unattached<PWindow>() && parent->get_pIWindow(ev)
                         : part->isIWindowInstantiated(ev);
  PWindow* top = part->findPWindowParentOfTopMenuType(ev);
  if (live) {
    if (item) {
      menuCheck(top != nullptr, "pPWTopMenu==NULL");
      menuCheck(top->get_pIWindow(ev) != nullptr, "pIWTopMenu==NULL");
      if (part->checkException(ev)) return;
    } else {
      // A menu with no top menu above it is taken as its own.
      if (!top) top = part;
      if (part->checkException(ev)) return;
      menuCheck(top->get_pIWindow(ev) != nullptr, "pIWTopMenu==NULL");
    }
  }
  const unsigned long kinds = partstyle::kMenuItemSeparator | partstyle::kMenuItemBitmap;
  // Compared with the stored word, so this must come before the new styles are set; afterwards no
  // difference would be left.
  const bool kindChanged = item && ((part->_get_ul_Styles(ev) ^ styles) & kinds) != 0;
  try {
    if (live && item && !kindChanged)
      if (QAction* action = liveMenuItem(ev, part)) action->setSeparator((styles & partstyle::kMenuItemSeparator) != 0);
    if (live && part->get_pSettings(ev)) surfaceSettingsNotebook(part->get_pSettings(ev));
    // Stored before the menu is made anew, because buildMenuWindow() reads the separator style
    // from the part.
    part->_set_ul_Styles(ev, styles);
    part->_set_ul_ExtStyles(ev, extStyles);
    // An item that turns into a separator or bitmap, or back, has the whole top menu rebuilt. The
    // check above has made sure that `top` is not null in this case.
    if (live && kindChanged) top->destroyThenRecreateIWindow(ev, false);
  } catch (const IException&) {
    // The failure ends here as a recorded reason. The stored styles are not rolled back, so the
    // part may already hold the new words.
    setNylException(part, kMenuFormGroup, kMenuFailed);
  }
}

// Changes the live action alone and stores nothing in the part. Without a live item it does
// nothing.
void OmnuiControls::setMenuItemAttributes(Environment* ev, unsigned long value, PWindow* part) {
  if (part->queryControlType(ev) != ClassEnum::MenuItem) errorNotImplemented(part->queryControlType(ev));
  if (part->checkException(ev)) return;
  QAction* action = liveMenuItem(ev, part);
  if (!action) return;
  // The action is made checkable first, as a check shows only on a checkable one. Without the bit
  // both are turned off, so no empty check box stays behind.
  action->setCheckable((value & partstyle::kMenuItemChecked) != 0);
  action->setChecked((value & partstyle::kMenuItemChecked) != 0);
  // The attribute says disabled and the action wants enabled, hence the test for 0.
  action->setEnabled((value & partstyle::kMenuItemDisabled) == 0);
}

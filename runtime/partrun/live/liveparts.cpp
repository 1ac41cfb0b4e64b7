#include "runtime/partrun/live/liveparts.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iexception.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/framehelp.h"
#include "runtime/partrun/live/parthelpers.h"
#include "runtime/partrun/live/partstyle.h"
#include "runtime/partrun/live/windowprint.h"

namespace partrun {

namespace {


bool named(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

// True when a command notification comes from `window` itself.
bool fromWindow(const IEvent& event, IWindow* window, unsigned short code) {
  return window && event.eventId() == IMessageId::command &&
         event.parameter2().asUnsignedLong() == window->handle().asUnsigned() && event.parameter1().number2() == code;
}

// Sent to a frame when the system shuts down.
constexpr unsigned long kShutDownEvent = 2023;

// The window mode of a frame as WINDOWMODE and RESIZE's NEWMODE give it.
std::int32_t windowModeOf(const IFrameWindow& frame) {
  if (frame.isMaximized()) return 1;
  return frame.isMinimized() ? 2 : 3;
}

// The pointer shapes of MOUSESHAPE 1 to 13; 13 stands for the run time's
// own pointer of its resource library.
constexpr Qt::CursorShape kPointerShapes[] = {
    Qt::ArrowCursor,    Qt::WaitCursor,     Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::CrossCursor,
    Qt::IBeamCursor,    Qt::UpArrowCursor,  Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
    Qt::SizeHorCursor,  Qt::SizeAllCursor,  Qt::PointingHandCursor,
};

// A number that stands for the frame's icon while it shows it; 0 without one.
std::int32_t iconHandleOf(const QWidget* widget) {
  if (!widget || widget->windowIcon().isNull()) return 0;
  const auto key = static_cast<std::uint64_t>(widget->windowIcon().cacheKey());
  const auto folded = static_cast<std::int32_t>(key ^ (key >> 32));
  return folded ? folded : 1;
}

}  // namespace

IString mnemonicMarks(const IString& text) {
  std::string s = text.str();
  for (char& c : s)
    if (c == '~') c = '&';
  return IString(s);
}

IString labelText(ComponentObject* component, const IString& text) {
  return mnemonicMarks(component ? component->resolveText(text) : text);
}

void WindowStylePair::applyTo(IWindow& window) const {
  if (!(style & ICanvas::visible)) window.hide();
}

std::int32_t routeNamed(DControlBase& part, const char* eventName, const IEvent& windowEvent) {
  controlkit::VNullEvent event(eventName, windowEvent);
  return part.routeEvent(event);
}

// ---- frame window ----------------------------------------------------------------------

class FrameWindowDControl::FrameEventHandler : public IHandler {
public:
  explicit FrameEventHandler(FrameWindowDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    switch (event.eventId()) {
      case IMessageId::close: {
        // An action that took CLOSE keeps the window open; else the component
        // ends the application or closes this window part.
        if (routeNamed(part_, "CLOSE", event) != 0) return true;
        ComponentObject* component = part_.component();
        return component && component->closeWindowPart(part_.partObject(), part_.terminateOnClose_ == 1);
      }
      case IMessageId::size: {
        // The new size and the frame's window mode go with the event.
        const IResizeEvent resize(event);
        VValueEvent resized("RESIZE", event);
        resized.setUnsigned("NEWWIDTH", static_cast<std::uint32_t>(resize.newSize().width()));
        resized.setUnsigned("NEWHEIGHT", static_cast<std::uint32_t>(resize.newSize().height()));
        resized.setUnsigned("NEWMODE", static_cast<std::uint32_t>(windowModeOf(*part_.frame_)));
        // Its actions read WIDTH and HEIGHT as they were before the resize
        // (the first sizing of a frame has no size before it).
        constexpr unsigned long kNoSize = 0xFFFF;
        const bool outer = !part_.sizeBeforeResize_ && resize.oldSize().width() != kNoSize &&
                           resize.oldSize().height() != kNoSize;
        if (outer) part_.sizeBeforeResize_ = resize.oldSize();
        // The client area follows the frame in any case: it is the frame's
        // client window. The answer tells whether an action took RESIZE.
        const bool taken = part_.routeEvent(resized) != 0;
        if (outer) part_.sizeBeforeResize_.reset();
        return taken;
      }
      case IMessageId::move:
        routeNamed(part_, "MOVED", event);
        return false;
      case IMessageId::activate:
        // An activated frame is repainted before its actions run.
        if (event.parameter1().asUnsignedLong()) part_.frame_->refresh();
        routeNamed(part_, event.parameter1().asUnsignedLong() ? "ACTIVATE" : "DEACTIVATE", event);
        return false;
      case kShutDownEvent:
        routeNamed(part_, "SHUTDOWN", event);
        return false;
      case IMessageId::button1Down:
      case IMessageId::button2Down: {
        // The notification of the frame's icon in the notification area names
        // the button in its second parameter.
        const unsigned long button = event.parameter2().asUnsignedLong();
        if (button == IMessageId::button1Down) routeNamed(part_, "LCLICKTRAY", event);
        else if (button == IMessageId::button2Down) routeNamed(part_, "RCLICKTRAY", event);
        return false;
      }
      default:
        return false;
    }
  }

private:
  FrameWindowDControl& part_;
};

namespace {

// The context-help button adds its bits to both words.
std::uint32_t frameStyleOf(std::uint32_t style, std::int32_t contextHelp) {
  return style | (contextHelp ? IFrameWindow::contextHelpButton : 0);
}

}  // namespace

FrameWindowDControl::FrameWindowDControl(const PartSetting& s, const IRectangle& rect, const IString& title,
                                         std::uint32_t style, std::uint32_t extendedStyle, std::int32_t contextHelp)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      frame_(std::make_unique<IFrameWindow>(s.id, nullptr, s.ownerWindow, IRectangle(),
                                            IFrameWindow::defaultStyle() | frameStyleOf(style, contextHelp), title)),
      handler_(std::make_unique<FrameEventHandler>(*this)),
      services_(std::make_unique<FrameServices>(*frame_, s.component,
                                                (frameStyleOf(style, contextHelp) & IFrameWindow::sizingBorder) != 0)),
      style_(frameStyleOf(style, contextHelp)),
      extendedStyle_(extendedStyle | (contextHelp ? kContextHelpExtended : 0)) {
  frame_->setObjectName(s.partName);
  // A status bar or progress bar above the client takes room from the parts.
  frame_->setWindowsInClientArea();
  // Without the dialog background style the frame shows the window colour,
  // as the designer shows the window; its parts keep their own colours.
  if (!(style_ & IFrameWindow::dialogBackground))
    if (QWidget* widget = frame_->impl().widget.data()) {
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Window, palette.color(QPalette::Base));
      widget->setPalette(palette);
      widget->setAutoFillBackground(true);
    }
  // The rectangle is the frame's, its title bar counted in.
  frame_->moveSizeTo(IFrameWindow::windowRectFor(rect, style_));
  setOwnWindow(frame_.get());
  handler_->handleEventsFor(frame_.get());
  setTitleText(title);
  loadResources(s.id);
}

void FrameWindowDControl::loadResources(std::uint32_t id) {
  // A resource that cannot be read leaves the frame without it.
  auto load = [&](std::uint32_t bit, const std::function<void(const IResourceId&)>& take) {
    if (!(extendedStyle_ & bit)) return;
    try {
      take(IResourceId(id, IApplication::current().userResourceLibrary()));
    } catch (const IAccessError&) {
    }
  };
  load(kIconStyle, [&](const IResourceId& icon) { frame_->setIcon(icon); });
  load(kAcceleratorStyle,
       [&](const IResourceId& table) { accelerator_ = std::make_unique<IAccelerator>(table, frame_.get()); });
}

FrameWindowDControl::~FrameWindowDControl() {
  handler_->stopHandlingEventsFor(frame_.get());
  services_.reset();
}

void FrameWindowDControl::enableContextHelp() { services_->enableContextHelp(); }
void FrameWindowDControl::attachHelpHandler() { services_->attachHelpHandler(); }
void FrameWindowDControl::setFocusHelp() { services_->setFocusHelp(); }

void FrameWindowDControl::setTaskListHider(std::unique_ptr<IFrameWindow> hider) {
  taskListHider_ = std::move(hider);
  frame_->setOwner(taskListHider_.get());
}

void FrameWindowDControl::attachOptionalHandlers() { attachEventHandler(kKeyEvents | kClickEvents | kMoveEvents | kPopUpEvents); }

void FrameWindowDControl::centerWindow() {
  // The hidden owner of a frame off the task list has no place to centre on.
  IWindow* owner = frame_->owner() == taskListHider_.get() ? nullptr : frame_->owner();
  // Only the reference window's size counts, not its place.
  const IRectangle area = owner ? owner->rect() : IWindow::desktopRect();
  const ISize size = frame_->size();
  frame_->moveTo(IPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2));
}

void FrameWindowDControl::setTitleText(const IString& text) {
  if (style_ & IFrameWindow::titleBar) frame_->setText(labelText(component(), text));
}

IString FrameWindowDControl::titleText() const {
  return (style_ & IFrameWindow::titleBar) ? frame_->text() : IString();
}

IString FrameWindowDControl::tipTextFor(IWindowHandle window) const { return services_->tipTextFor(window); }

std::int32_t FrameWindowDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (named(name, "SBPOSITION")) {
    std::int32_t code = checkQueryAccess(name, type);
    if (code == 0 && value) numberAt(value) = static_cast<std::int32_t>(services_->statusPosition());
    return code;
  }
  if (named(name, "LABEL") || named(name, "TERMONCLOSE") || named(name, "WINDOWMODE") || named(name, "TOP") ||
      named(name, "FOCUS") || named(name, "ICONHANDLE")) {
    std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    QWidget* widget = frame_->impl().widget;
    if (named(name, "LABEL")) stringAt(value) = titleText();
    else if (named(name, "WINDOWMODE")) numberAt(value) = windowModeOf(*frame_);
    // The frame's rectangle, as its height, counts the title bar in.
    else if (named(name, "TOP")) numberAt(value) = static_cast<std::int32_t>(frame_->position().y()) - titleBarHeight();
    // The frame has the focus while it is the active window.
    else if (named(name, "FOCUS")) numberAt(value) = widget && QApplication::activeWindow() == widget->window();
    else if (named(name, "ICONHANDLE")) numberAt(value) = iconHandleOf(widget);
    else numberAt(value) = terminateOnClose_;
    return 0;
  }
  if (sizeBeforeResize_ && (named(name, "WIDTH") || named(name, "HEIGHT"))) {
    const std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    numberAt(value) = named(name, "WIDTH") ? static_cast<std::int32_t>(sizeBeforeResize_->width())
                                           : static_cast<std::int32_t>(sizeBeforeResize_->height()) + titleBarHeight();
    return 0;
  }
  // The frame's height counts its title bar in, as its rectangle does.
  const std::int32_t code = queryWindowAttribute(name, type, value);
  if (code == 0 && value && named(name, "HEIGHT")) numberAt(value) += titleBarHeight();
  return code;
}

std::int32_t FrameWindowDControl::titleBarHeight() const {
  return (style_ & IFrameWindow::titleBar) ? static_cast<std::int32_t>(IFrameWindow::titleBarHeight()) : 0;
}

std::int32_t FrameWindowDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (std::int32_t code = 0; setFrameServiceAttribute(*this, *services_, name, type, value, code)) return code;
  if (named(name, "HEIGHT") && value) {
    std::int32_t below = std::max<std::int32_t>(0, numberAt(value) - titleBarHeight());
    return setWindowAttribute(name, type, &below);
  }
  if (named(name, "TOP") || named(name, "MOUSESHAPE") || named(name, "MOUSEFILE") || named(name, "REFRESH") ||
      named(name, "FILENAME"))
    return setFrameWindowAttribute(name, type, value);
  if (named(name, "LABEL") || named(name, "TERMONCLOSE") || named(name, "CENTER") || named(name, "WINDOWMODE") ||
      named(name, "PRINT") || named(name, "PRINTSCALE")) {
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    if (named(name, "LABEL")) setTitleText(stringAt(value));
    // The frame's picture up to its client area's right and bottom edges.
    else if (named(name, "PRINT") || named(name, "PRINTSCALE")) {
      const IRectangle client = frame_->clientRect();
      printWindowPicture(stringAt(value), *frame_, *frame_, client.maxX(), client.maxY(), named(name, "PRINTSCALE"));
    }
    else if (named(name, "TERMONCLOSE")) terminateOnClose_ = numberAt(value);
    else if (named(name, "CENTER")) {
      // A frame larger than its reference starts at the corner.
      centerWindow();
      if (frame_->position().x() < 0 || frame_->position().y() < 0) frame_->moveTo(IPoint(0, 0));
      frame_->refresh();
    }
    else if (named(name, "WINDOWMODE")) {
      const std::int32_t mode = numberAt(value);
      if (mode == 1) frame_->maximize();
      else if (mode == 2) frame_->minimize();
      else frame_->restore();
    }
    return 0;
  }
  return setWindowAttribute(name, type, value);
}

std::int32_t FrameWindowDControl::setFrameWindowAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (const std::int32_t code = checkSetAccess(name, type, value)) return code;
  QWidget* widget = frame_->impl().widget;
  if (!widget) return 0;
  if (named(name, "TOP")) {
    frame_->moveTo(IPoint(frame_->position().x(), numberAt(value) + titleBarHeight()));
    frame_->refresh();
  } else if (named(name, "REFRESH")) {
    if (numberAt(value) == 1) frame_->refresh(IWindow::immediate);
  } else if (named(name, "MOUSESHAPE")) {
    // 99 is the pointer of the file loaded last; none, or 0, the default.
    const auto shape = static_cast<std::uint32_t>(numberAt(value));
    if (shape >= 1 && shape <= std::size(kPointerShapes)) widget->setCursor(kPointerShapes[shape - 1]);
    else if (shape == 99 && filePointer_) widget->setCursor(*filePointer_);
    else widget->unsetCursor();
  } else if (named(name, "MOUSEFILE")) {
    // A name without a folder is looked for beside the component's help.
    QString file = QString::fromStdString(stringAt(value).str());
    if (!file.contains('\\') && !file.contains('/') && component()) {
      const QString help = QString::fromStdString(component()->helpFileName().str());
      const qsizetype cut = std::max(help.lastIndexOf('/'), help.lastIndexOf('\\'));
      if (cut >= 0) file.prepend(help.left(cut + 1));
    }
    const QPixmap picture(file);
    if (picture.isNull()) filePointer_.reset();
    else filePointer_ = std::make_unique<QCursor>(picture);
  } else if (named(name, "FILENAME")) {
    // The icon of the file found; a file not found or no icon keeps the one shown.
    const std::string text = stringAt(value).str();
    if (text.empty()) return 0;
    const QString found = QString::fromStdString(foundOnSearchPath(text));
    const QIcon icon(found);
    if (!found.isEmpty() && !icon.isNull() && !icon.availableSizes().isEmpty()) widget->setWindowIcon(icon);
  }
  return 0;
}

// ---- push button -----------------------------------------------------------------------

namespace {

constexpr std::uint32_t kInvalidValueMessage = 1040;

// The invalid field shows its message, its colours exchanged meanwhile, and
// gets the focus.
// True while an invalid field shows its message and takes the focus back:
// the fields the focus passes meanwhile do not check their own values.
bool gReportingInvalidField = false;

void reportInvalidField(DControlBase& button, IWindow& field) {
  ComponentObject* component = button.component();
  if (!component) return;
  const bool outer = !gReportingInvalidField;
  gReportingInvalidField = true;
  const IColor fore = field.foregroundColor(), back = field.backgroundColor();
  field.setForegroundColor(back);
  field.setBackgroundColor(fore);
  IString text;
  if (auto* entry = dynamic_cast<EntryFieldDControl*>(DControlBase::partOfWindow(&field)))
    text = entry->validationMessage();
  // Blanks around the text count only for the choice; the text is shown as
  // it is. No text shows the run time's message; a "*" reference the
  // component's text for it ("*MSGnnnn" the application's message nnnn),
  // else the text itself; any other text itself.
  std::string trimmed = text.str();
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  trimmed.erase(trimmed.find_last_not_of(' ') + 1);
  if (trimmed.empty()) {
    component->showFileMessage(kInvalidValueMessage, "kapert.txm");
  } else if (trimmed.front() == '*') {
    const IString resolved = component->resolveText(text);
    component->showText(resolved.empty() ? text : resolved);
  } else {
    component->showText(text);
  }
  field.setFocus();
  field.setBackgroundColor(back);
  field.setForegroundColor(fore);
  if (outer) gReportingInvalidField = false;
}

}  // namespace

std::int32_t pressAfterSiblingCheck(DControlBase& button, const IEvent& windowEvent, std::uint32_t validate) {
  IWindow* own = button.window();
  IWindow* parent = own ? own->parent() : nullptr;
  if (validate == 1 && parent) {
    for (IWindow* sibling : parent->children()) {
      if (sibling == own || !IWindow::windowWithHandle(sibling->handle())) continue;
      if (sibling->sendEvent(controlkit::kEnteredDataInvalid, 0, 0).asUnsignedLong() != 0) {
        reportInvalidField(button, *sibling);
        return 1;
      }
    }
  }
  return routeNamed(button, "PRESS", windowEvent);
}

// A press of the button, by the user (the button's click or Enter) or sent
// to its window by a sender as the click event.
class PushButtonDControl::ClickHandler : public controlkit::AButtonHandler {
public:
  explicit ClickHandler(PushButtonDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // The lock notification of a canvas is not for buttons: taken, not passed on.
    if (event.eventId() == kSuppressEvent) return true;
    if (fromWindow(event, part_.window(), IControlEvent::clicked) ||
        fromWindow(event, part_.window(), IControlEvent::enter))
      return clicked(event);
    return AButtonHandler::dispatchHandlerEvent(event);
  }
  bool clicked(IEvent& event) override {
    const std::int32_t answer = pressAfterSiblingCheck(part_, event, static_cast<std::uint32_t>(part_.validate()));
    // Every click tells the linked parts, pressed or not.
    part_.notifyLinks(reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(&part_)));
    return answer == 1;
  }

private:
  PushButtonDControl& part_;
};

PushButtonDControl::PushButtonDControl(const PartSetting& s, const IRectangle& rect, const IString& label)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      button_(std::make_unique<controlkit::ColourPushButton>(s.id, s.parentWindow, s.ownerWindow, rect, label)),
      handler_(std::make_unique<ClickHandler>(*this)) {
  button_->setObjectName(s.partName);
  setLabel(label);
  setOwnWindow(button_.get());
  handler_->handleEventsFor(button_.get());
}

PushButtonDControl::~PushButtonDControl() {
  handler_->stopHandlingEventsFor(button_.get());
}

std::int32_t PushButtonDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (named(name, "LABEL") || named(name, "VALIDATE") || named(name, "HELPENABLE") || named(name, "BORDER")) {
    std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    if (named(name, "LABEL")) stringAt(value) = button_->text();
    else if (named(name, "HELPENABLE")) numberAt(value) = button_->isHelpButton() ? 1 : 0;
    else if (named(name, "BORDER")) numberAt(value) = button_->hasBorder() ? 1 : 0;
    else numberAt(value) = validate_;
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

std::int32_t PushButtonDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (named(name, "LABEL") || named(name, "VALIDATE") || named(name, "HELPENABLE") || named(name, "BORDER")) {
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    if (named(name, "LABEL")) {
      setLabel(stringAt(value));
      button_->refresh();
    } else if (named(name, "BORDER")) {
      // Only 1 draws the border.
      button_->enableBorder(numberAt(value) == 1);
      button_->refresh();
    } else if (named(name, "VALIDATE")) validate_ = numberAt(value);
    else button_->setHelpButton(numberAt(value) != 0);
    return 0;
  }
  return setWindowAttribute(name, type, value);
}

void PushButtonDControl::setLabel(const IString& text) {
  // The component's text for it, as the frame's title and the static text.
  ComponentObject* owner = component();
  button_->setText(owner ? owner->resolveText(text) : text);
}

VUV_ATTR_TYPE PushButtonDControl::queryLinkAttributeType(const char* name) {
  if (named(name, "STRING")) return controlkit::VUV_STRING;
  if (named(name, "INDEX") || named(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t PushButtonDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const VUV_ATTR_TYPE own = queryLinkAttributeType(name);
  if (own == controlkit::VUV_NONE || !type || *type != own || !value) return 0;
  if (own == controlkit::VUV_STRING) stringAt(value) = button_->text();
  else numberAt(value) = 0;
  return 1;
}

void PushButtonDControl::linkReceived(controlkit::DEvent* event) {
  auto* routed = dynamic_cast<controlkit::VEvent*>(event);
  if (!routed) return;
  auto* sender = static_cast<controlkit::DControl*>(routed->event().parameter2().asPointer());
  if (!sender || !DControlBase::isLive(sender)) return;
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  IString text;
  if (sender->queryLinkAttributeValue("STRING", &textType, &text)) setLabel(text);
}

// ---- entry field -----------------------------------------------------------------------

namespace {

// ALIGNMENT's number of each of the field's alignments (left, right, centred).
constexpr std::uint32_t kAlignmentNumbers[] = {1, 3, 2};

// Every paste into a numeric field, by its keys or by its own context
// menu: the clipboard's text must hold a number the field can take, else
// the run time's message shows and nothing is pasted.
class PasteCheck : public QObject {
public:
  // The field's own menu comes as the widget's last step, after the part's
  // pop-up request had its say.
  PasteCheck(DControlBase& part, const EntryFieldDControl::HostField& field, QLineEdit& edit)
      : part_(part), field_(field) {
    edit.setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<QLineEdit> shown(&edit);
    QObject::connect(&edit, &QWidget::customContextMenuRequested, this, [this, shown](const QPoint& at) {
      if (shown) showMenu(*shown, shown->mapToGlobal(at));
    });
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    const bool paste = key->matches(QKeySequence::Paste) ||
                       (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier);
    return paste && refused();
  }

private:
  // True, after the message, when the clipboard's text is no number.
  bool refused() {
    const controlkit::Validate check(controlkit::FieldAttrs::NUMERIC, field_.length, field_.decimals,
                                     controlkit::FieldAttrs::NOCHECK, IString(), IString(), IString(),
                                     controlkit::FieldAttrs::EQ);
    IString number;
    if (check.processString(IString(QGuiApplication::clipboard()->text().toStdString()), number, -1)) return false;
    if (ComponentObject* component = part_.component()) component->showFileMessage(kInvalidValueMessage, "kapert.txm");
    return true;
  }
  // The field's own menu, its paste going through the check.
  bool showMenu(QLineEdit& edit, const QPoint& at) {
    QMenu* menu = edit.createStandardContextMenu();
    if (!menu) return false;
    // The paste entry is the one the menu connected to the field's paste.
    for (QAction* action : menu->actions())
      if (QObject::disconnect(action, &QAction::triggered, &edit, &QLineEdit::paste) ||
          QObject::disconnect(action, SIGNAL(triggered()), &edit, SLOT(paste()))) {
        QPointer<QLineEdit> field(&edit);
        QObject::connect(action, &QAction::triggered, this, [this, field] {
          if (field && !refused()) field->paste();
        });
      }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    return true;
  }

  DControlBase& part_;
  const EntryFieldDControl::HostField& field_;
};

}  // namespace

// The field's part in the invalid-data protocol (the check of a button's
// siblings, and the leaving it is told to ignore), its lock and its change.
class EntryFieldDControl::FieldEventHandler : public controlkit::AEnteredDataInvalidHandler {
public:
  explicit FieldEventHandler(EntryFieldDControl& part) : part_(part) {}
  // 1 when the value does not read; a disabled field is never invalid.
  int isEnteredDataInvalid(IEvent& event) override {
    IString stored;
    const bool invalid = part_.window()->isEnabled() && part_.field().getValue(stored) == 0;
    return invalid ? 1 : 0;
  }
  void ignoreLostFocus(int on) override { part_.ignoreLeaving_ = on != 0; }
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == controlkit::kEnteredDataInvalid) return AEnteredDataInvalidHandler::dispatchHandlerEvent(event);
    // A canvas locks and unlocks its entry fields with this notification.
    if (event.eventId() == kSuppressEvent) {
      part_.field().setReadOnly(event.parameter1().asUnsignedLong() != 0);
      return true;
    }
    // Linked parts hear of a new value when the field is left or set.
    if (fromWindow(event, part_.window(), IControlEvent::edit)) routeNamed(part_, "CHANGE", event);
    return false;
  }

private:
  EntryFieldDControl& part_;
};

// The field's focus: the whole text selected on arrival (auto-select);
// on leaving, an invalid value keeps the focus with its message (no
// "LOSTFOCUS"), a valid one is shown again in its edited form.
class EntryFieldDControl::FocusWatch : public IFocusHandler {
public:
  explicit FocusWatch(EntryFieldDControl& part) : part_(part) {}

protected:
  bool gotFocus(IControlEvent&) override {
    if (!part_.lastText_) part_.lastText_ = part_.field().text();
    if (part_.cursorAtEnd_)
      part_.field().setCursorPosition(static_cast<unsigned long>(part_.field().text().length()));
    if (part_.autoSelect_) part_.field().selectRange(0, static_cast<unsigned long>(part_.field().text().length()));
    return false;
  }
  bool lostFocus(IControlEvent&) override {
    // The next key typed starts a new value under the host rules.
    part_.field().keyboardHandler().setFirstKey();
    // Told to ignore its leaving while another field takes the focus back.
    if (part_.ignoreLeaving_) return true;
    if (gReportingInvalidField) return false;
    if (part_.checkOnLeave_ || part_.redisplayOnLeave_) {
      IString value;
      const bool valid = part_.field().getValue(value) != 0;
      // Left for no window of the program (the user went to another
      // program), the field lets the focus go with its value.
      if (!valid && part_.checkOnLeave_ && QApplication::focusWidget()) {
        // The window the focus went to ignores its own leaving while this
        // field shows its message and takes the focus back.
        IWindow* to = IWindow::focusWindow();
        if (!to) to = &part_.field();
        IWindowHandle handle = to->handle();
        to->sendEvent(controlkit::kEnteredDataInvalid, 1, 0);
        reportInvalidField(part_, part_.field());
        if (IWindow* still = IWindow::windowWithHandle(handle)) still->sendEvent(controlkit::kEnteredDataInvalid, 2, 0);
        return true;
      }
      if (valid && part_.redisplayOnLeave_) part_.field().displayValue(value, 1);
    }
    part_.notifyWhenChanged();
    return false;
  }

private:
  EntryFieldDControl& part_;
};

// Reached after the part's own events: a first-button double click that no
// action took selects the field's whole text and is the field's, so the
// line edit's word selection does not follow.
class EntryFieldDControl::WholeTextOnDoubleClick : public IHandler {
public:
  explicit WholeTextOnDoubleClick(controlkit::AEntryField& field) : field_(field) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::button1DoubleClick) return false;
    field_.selectRange(0, static_cast<unsigned long>(QString::fromStdString(field_.text().str()).size()));
    return true;
  }

private:
  controlkit::AEntryField& field_;
};

EntryFieldDControl::EntryFieldDControl(const PartSetting& s, const IRectangle& rect, const HostField& f)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      field_(std::make_unique<controlkit::AEntryField>(
          s.id, s.parentWindow, s.ownerWindow, rect, f.dataType, f.length, f.decimals, f.editType, f.editCode,
          f.modifier, f.editWord.c_str(), f.placeholder.c_str(), f.decimalMark, f.thousandsMark, f.currency.c_str(),
          f.validity, f.comparison, f.compValue.c_str(), f.rangeMin.c_str(), f.rangeMax.c_str())),
      handler_(std::make_unique<FieldEventHandler>(*this)), drop_(std::make_unique<VDropHandler>(router(), field_.get())),
      dragDrop_(std::make_unique<PartDragDrop>(router(), *field_, field_.get())), host_(f) {
  field_->setObjectName(s.partName);
  setOwnWindow(field_.get());
  handler_->handleEventsFor(field_.get());
  drop_->handleEventsFor(field_.get());
  focus_ = std::make_unique<FocusWatch>(*this);
  focus_->handleEventsFor(field_.get());
  if (auto* edit = qobject_cast<QLineEdit*>(field_->impl().widget.data());
      host_.dataType == controlkit::FieldAttrs::NUMERIC && edit) {
    pasteCheck_ = std::make_unique<PasteCheck>(*this, host_, *edit);
    edit->installEventFilter(pasteCheck_.get());
  }
}

EntryFieldDControl::~EntryFieldDControl() {
  if (wholeText_) wholeText_->stopHandlingEventsFor(field_.get());
  focus_->stopHandlingEventsFor(field_.get());
  drop_->stopHandlingEventsFor(field_.get());
  handler_->stopHandlingEventsFor(field_.get());
  dragDrop_.reset();
}

void EntryFieldDControl::enableDrag() {
  // A drag carries the selected text, the whole text without a selection;
  // a masked field offers nothing, so its hidden text never leaves it.
  controlkit::AEntryField* field = field_.get();
  dragDrop_->enableDrag([field] {
    if (field->isMasked()) return IString();
    return field->selectionStart() >= 0 ? field->selectedText() : field->text();
  });
}

void EntryFieldDControl::enableDrop() {
  // The dropped text becomes the field's text; the field keeps the first
  // characters up to its limit.
  controlkit::AEntryField* field = field_.get();
  dragDrop_->enableDrop([field](const IString& text) { field->setText(text); });
}

VUV_ATTR_TYPE EntryFieldDControl::queryLinkAttributeType(const char* name) {
  if (named(name, "STRING")) return controlkit::VUV_STRING;
  if (named(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t EntryFieldDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const VUV_ATTR_TYPE own = queryLinkAttributeType(name);
  if (own == controlkit::VUV_NONE || !type || *type != own || !value) return 0;
  const std::string text = field_->text().str();
  if (own == controlkit::VUV_STRING) {
    stringAt(value) = IString(text);
    return 1;
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  numberAt(value) = static_cast<std::int32_t>(std::strtoul(text.c_str(), nullptr, 10));
  return 1;
}

void EntryFieldDControl::linkReceived(controlkit::DEvent* event) {
  auto* routed = dynamic_cast<controlkit::VEvent*>(event);
  if (!routed) return;
  auto* sender = static_cast<controlkit::DControl*>(routed->event().parameter2().asPointer());
  if (!sender || !DControlBase::isLive(sender)) return;
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  IString text;
  if (sender->queryLinkAttributeValue("STRING", &textType, &text)) field_->setText(text);
}

void EntryFieldDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyLink(target, reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
}

void EntryFieldDControl::notifyWhenChanged() {
  const IString text = field_->text();
  if (lastText_ && *lastText_ == text) return;
  lastText_ = text;
  notifyLinks(reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
}

void EntryFieldDControl::selectAsked() {
  // A start past the text selects nothing; an end past it stops at its end.
  const auto length = static_cast<std::uint32_t>(QString::fromStdString(field_->text().str()).size());
  if (selectionStart_ - 1 > length) return;
  field_->selectRange(selectionStart_ - 1, std::min(selectionEnd_, length) - (selectionStart_ - 1));
}

void EntryFieldDControl::attachOptionalHandlers() {
  // Attached before the part's events, so it sees only what they left.
  if (!wholeText_) {
    wholeText_ = std::make_unique<WholeTextOnDoubleClick>(*field_);
    wholeText_->handleEventsFor(field_.get());
  }
  attachEventHandler(kFocusEvents | kKeyEvents | kClickEvents | kMoveEvents | kPopUpEvents | kEnterExitEvents);
  // The focus watch sees the focus events before the part's events (the
  // last attached is asked first): an invalid value kept on leaving raises
  // no LOSTFOCUS.
  focus_->stopHandlingEventsFor(field_.get());
  focus_->handleEventsFor(field_.get());
}

void PushButtonDControl::attachOptionalHandlers() {
  attachEventHandler(kFocusEvents | kMoveEvents | kPopUpEvents | kEnterExitEvents);
}

void StaticTextDControl::attachOptionalHandlers() {
  attachEventHandler(kClickEvents | kMoveEvents | kPopUpEvents | kEnterExitEvents);
}

std::int32_t EntryFieldDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  static const char* const kOwn[] = {"TEXT",       "STOREDVAL",  "READONLY", "MASKED",     "AUTOSELECT", "CAPSLOCK",
                                     "FIELDEXIT",  "TEXTLIMIT",  "DATATYPE", "DATALENGTH", "DECIMALS",   "DRAGENABLE",
                                     "DROPENABLE", "ALIGNMENT",  "SELSTART", "SELEND",     "SELTEXT",    "CURSORPOS",
                                     "TEXTLENGTH", "IOFIELD"};
  for (const char* own : kOwn) {
    if (!named(name, own)) continue;
    std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    std::string n(name);
    // The value is the field's stored form (an edited number without its
    // edit characters), the same text a set of it hands in.
    if (n == "TEXT" || n == "STOREDVAL") {
      IString stored;
      if (!field_->getValue(stored)) {
        // The user sees why and is back in the field.
        if (component()) component()->showFileMessage(kInvalidValueMessage, "kapert.txm");
        field_->setFocus();
        return 39;
      }
      stringAt(value) = stored;
    } else if (n == "READONLY") numberAt(value) = field_->isReadOnly() ? 1 : 0;
    else if (n == "MASKED") numberAt(value) = field_->isMasked() ? 1 : 0;
    else if (n == "AUTOSELECT") numberAt(value) = autoSelect_;
    else if (n == "CAPSLOCK") numberAt(value) = field_->isConvertToUpperCase();
    else if (n == "FIELDEXIT") numberAt(value) = field_->isFieldExitOn();
    else if (n == "TEXTLIMIT") numberAt(value) = static_cast<std::int32_t>(field_->limit());
    else if (n == "DATATYPE") numberAt(value) = host_.dataType;
    else if (n == "DATALENGTH") numberAt(value) = host_.length;
    else if (n == "DRAGENABLE") numberAt(value) = dragDrop_->dragEnabled();
    else if (n == "DROPENABLE") numberAt(value) = dragDrop_->dropEnabled();
    else if (n == "IOFIELD") stringAt(value) = ioField_;
    else if (n == "ALIGNMENT") numberAt(value) = kAlignmentNumbers[field_->alignment()];
    else if (n == "SELSTART" || n == "SELEND") {
      // 0 without a selection, else the first or last selected character from 1.
      const long start = field_->selectionStart();
      const auto selected = static_cast<long>(QString::fromStdString(field_->selectedText().str()).size());
      numberAt(value) = start < 0 ? 0 : static_cast<std::int32_t>(n == "SELSTART" ? start + 1 : start + selected);
    } else if (n == "SELTEXT") stringAt(value) = field_->selectedText();
    else if (n == "CURSORPOS") numberAt(value) = static_cast<std::int32_t>(field_->cursorPosition());
    else if (n == "TEXTLENGTH")
      numberAt(value) = static_cast<std::int32_t>(QString::fromStdString(field_->text().str()).size());
    else numberAt(value) = host_.decimals;
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

std::int32_t EntryFieldDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  static const char* const kOwn[] = {"TEXT",      "READONLY",  "MASKED",    "AUTOSELECT", "CAPSLOCK", "FIELDEXIT",
                                     "TEXTLIMIT", "CSRATEND",  "DRAGENABLE", "DROPENABLE", "ALIGNMENT", "SELSTART",
                                     "SELEND",    "CUT",       "COPY",       "DELETE",     "PASTE"};
  for (const char* own : kOwn) {
    if (!named(name, own)) continue;
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    std::string n(name);
    const auto number = static_cast<std::uint32_t>(n == "TEXT" ? 0 : numberAt(value));
    if (n == "TEXT") {
      // Shown as given: the field's checks are for what the user enters.
      field_->displayValue(stringAt(value), 0);
      notifyWhenChanged();
      field_->refresh(IWindow::immediate);
    } else if (n == "ALIGNMENT") {
      // 1 left, 2 centred, 3 right.
      for (std::size_t code = 0; code < std::size(kAlignmentNumbers); ++code)
        if (kAlignmentNumbers[code] == number) field_->setAlignment(static_cast<IEntryField::Alignment>(code));
      field_->refresh(IWindow::immediate);
    } else if (n == "SELSTART") {
      selectionStart_ = number;
      if (number != 0 && number <= selectionEnd_) selectAsked();
    } else if (n == "SELEND") {
      selectionEnd_ = number;
      if (number != 0 && number >= selectionStart_ && selectionStart_ != 0) selectAsked();
    } else if (n == "CUT" || n == "COPY" || n == "DELETE" || n == "PASTE") {
      // 1 acts; cut, copy and delete need a selection.
      const bool selected = field_->selectionStart() >= 0;
      if (number != 1) return 0;
      if (n == "PASTE") field_->paste();
      else if (!selected) return 0;
      else if (n == "CUT") field_->cut();
      else if (n == "COPY") field_->copy();
      else field_->clear();
    } else if (n == "READONLY") field_->setReadOnly(numberAt(value) != 0);
    else if (n == "MASKED") field_->setUnreadable(numberAt(value) != 0);
    else if (n == "AUTOSELECT") autoSelect_ = numberAt(value);
    else if (n == "CAPSLOCK") field_->setConvertToUpperCase(numberAt(value));
    else if (n == "FIELDEXIT") field_->setFieldExit(numberAt(value));
    else if (n == "CSRATEND") cursorAtEnd_ = numberAt(value) != 0 ? 1 : 0;
    else if (n == "DRAGENABLE") enableDrag();  // any value, once
    else if (n == "DROPENABLE") enableDrop();
    else field_->setLimit(static_cast<unsigned long>(numberAt(value)));
    return 0;
  }
  return setWindowAttribute(name, type, value);
}

// ---- static text -----------------------------------------------------------------------

StaticTextDControl::StaticTextDControl(const PartSetting& s, const IString& ioField, const IRectangle& rect,
                                       const EntryFieldDControl::HostField& f)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      text_(std::make_unique<controlkit::AStaticText>(s.id, s.parentWindow, s.ownerWindow, rect, f.dataType, f.length,
                                                      f.decimals, f.editType, f.editCode, f.modifier,
                                                      f.editWord.c_str(), f.placeholder.c_str(), f.decimalMark,
                                                      f.thousandsMark, f.currency.c_str())),
      dragDrop_(std::make_unique<PartDragDrop>(router(), *text_)), dataType_(f.dataType), dataLength_(f.length),
      decimals_(f.decimals), ioField_(ioField) {
  text_->setObjectName(s.partName);
  setOwnWindow(text_.get());
}

void StaticTextDControl::enableDrag() {
  controlkit::AStaticText* text = text_.get();
  dragDrop_->enableDrag([text] { return text->text(); });
}

void StaticTextDControl::enableDrop() {
  // A dropped text is shown too unless the part says otherwise.
  dragDrop_->enableDrop([this](const IString& dropped) {
    if (showsDrops_) setLabel(dropped);
  });
}

void StaticTextDControl::repaint() { repaintWithParent(*text_); }

VUV_ATTR_TYPE StaticTextDControl::queryLinkAttributeType(const char* name) {
  return named(name, "STRING") ? controlkit::VUV_STRING : controlkit::VUV_NONE;
}

std::int32_t StaticTextDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!named(name, "STRING") || !type || *type != controlkit::VUV_STRING || !value) return 0;
  stringAt(value) = text_->text();
  return 1;
}

void StaticTextDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyLink(target, reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
}

void StaticTextDControl::linkReceived(controlkit::DEvent* event) {
  auto* routed = dynamic_cast<controlkit::VEvent*>(event);
  if (!routed) return;
  auto* sender = static_cast<controlkit::DControl*>(routed->event().parameter2().asPointer());
  if (!sender || !DControlBase::isLive(sender)) return;
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  IString text;
  if (sender->queryLinkAttributeValue("STRING", &textType, &text)) setLabel(text);
}

StaticTextDControl::~StaticTextDControl() {
}

std::int32_t StaticTextDControl::setLabel(const IString& text, bool checked) {
  // The component turns a message reference or a message box's name into
  // its text.
  const IString shown = component() ? component()->resolveText(text) : text;
  const IString before = text_->text();
  const int done = text_->displayValue(shown, checked ? 1 : 0);
  if (text_->text() != before) {
    notifyLinks(reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
    text_->refresh(IWindow::immediate);
  }
  return done;
}

std::int32_t StaticTextDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  static const char* const kOwn[] = {"LABEL",    "ALIGNMENT",  "DRAGENABLE", "DROPENABLE", "IOFIELD",
                                     "DATATYPE", "DATALENGTH", "DECIMALS",   "DROPSHOW"};
  if (std::none_of(std::begin(kOwn), std::end(kOwn), [&](const char* own) { return named(name, own); }))
    return queryWindowAttribute(name, type, value);
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (named(name, "LABEL")) stringAt(value) = text_->getValue();
  else if (named(name, "IOFIELD")) stringAt(value) = ioField_;
  else if (named(name, "ALIGNMENT")) {
    const IStaticText::Alignment across = text_->alignment();
    numberAt(value) = across == IStaticText::right ? 2 : across == IStaticText::center ? 3 : 1;
  }
  else if (named(name, "DRAGENABLE")) numberAt(value) = dragDrop_->dragEnabled();
  else if (named(name, "DROPENABLE")) numberAt(value) = dragDrop_->dropEnabled();
  else if (named(name, "DROPSHOW")) numberAt(value) = showsDrops_;
  else if (named(name, "DATATYPE")) numberAt(value) = static_cast<std::int32_t>(dataType_);
  else if (named(name, "DATALENGTH")) numberAt(value) = static_cast<std::int32_t>(dataLength_);
  else numberAt(value) = static_cast<std::int32_t>(decimals_);
  return 0;
}

std::int32_t StaticTextDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (named(name, "LABEL") || named(name, "ALIGNMENT") || named(name, "DRAGENABLE") || named(name, "DROPENABLE") ||
      named(name, "REPAINT") || named(name, "DROPSHOW")) {
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    if (named(name, "LABEL")) {
      if (setLabel(stringAt(value)) == 0) return 39;
      repaint();
    } else if (named(name, "ALIGNMENT")) {
      // 1 left, 2 right, 3 centred, in the row the text stands in; in the
      // top row a left text wraps, the others keep to one line.
      const std::int32_t across = numberAt(value);
      text_->setAlignment(across == 2 ? IStaticText::right : across == 3 ? IStaticText::center : IStaticText::left);
      if (text_->verticalAlignment() == IStaticText::top) text_->setMultiLine(across == 1);
      repaint();
    } else if (named(name, "DRAGENABLE")) enableDrag();
    else if (named(name, "DROPENABLE")) enableDrop();
    else if (named(name, "DROPSHOW")) setAuxiliaryFlag(numberAt(value));
    else if (numberAt(value) == 1) repaint();
    return 0;
  }
  const std::int32_t code = setWindowAttribute(name, type, value);
  if (code == 0 && (named(name, "VISIBLE") || named(name, "WIDTH") || named(name, "HEIGHT"))) repaint();
  return code;
}

}  // namespace partrun

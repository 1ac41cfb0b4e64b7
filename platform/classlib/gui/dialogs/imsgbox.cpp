/*
 * Turns a style word into a modal Qt message box and the button pressed back into a Response.
 * show() decodes the style through the small helpers, fills a request that describes the box,
 * builds the QMessageBox from the same data and runs it until a button other than Help ends it.
 * One process-wide answerer, set by answerMessageBoxesWith, can stand in for the person; the box
 * is still built and executed then, and the answer arrives as a click from inside its event loop.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/dialogs/messageboxanswer.h"
#include "platform/classlib/gui/dialogs/ihelpwin.h"
#include "platform/classlib/gui/windows/windowimpl.h"

namespace {

// Empty while a person answers. The function is kept until it is replaced, so whatever it captures
// must live that long.
std::function<IMessageBox::Response(const IMessageBoxRequest&)> messageBoxAnswer;

// The order counts twice: it is the order in which buttons are added, and the default-button bits
// of the style index into it. A set value without a case, 0 included, gives the single OK button.
std::vector<IMessageBox::Response> buttonsOf(IMessageBox::Style style) {
  using R = IMessageBox::Response;
  switch (style & IMessageBox::buttonMask) {
    case IMessageBox::okCancelButton: return {R::ok, R::cancel};
    case IMessageBox::cancelButton: return {R::cancel};
    case IMessageBox::enterButton: return {R::enter};
    case IMessageBox::enterCancelButton: return {R::enter, R::cancel};
    case IMessageBox::retryCancelButton: return {R::retry, R::cancel};
    case IMessageBox::abortRetryIgnoreButton: return {R::abort, R::retry, R::ignore};
    case IMessageBox::yesNoButton: return {R::yes, R::no};
    case IMessageBox::yesNoCancelButton: return {R::yes, R::no, R::cancel};
    default: return {R::ok};
  }
}

QString captionOf(IMessageBox::Response r) {
  switch (r) {
    case IMessageBox::enter: return QStringLiteral("Enter");
    case IMessageBox::ok: return QStringLiteral("OK");
    case IMessageBox::cancel: return QStringLiteral("Cancel");
    case IMessageBox::abort: return QStringLiteral("Abort");
    case IMessageBox::retry: return QStringLiteral("Retry");
    case IMessageBox::ignore: return QStringLiteral("Ignore");
    case IMessageBox::yes: return QStringLiteral("Yes");
    case IMessageBox::no: return QStringLiteral("No");
    default: return QString();
  }
}

// Abort, Retry and Ignore all fall to AcceptRole, so the role does not tell them apart; show()
// finds the answer by button pointer instead.
QMessageBox::ButtonRole roleOf(IMessageBox::Response r) {
  switch (r) {
    case IMessageBox::cancel: return QMessageBox::RejectRole;
    case IMessageBox::no: return QMessageBox::NoRole;
    case IMessageBox::yes: return QMessageBox::YesRole;
    default: return QMessageBox::AcceptRole;
  }
}

QMessageBox::Icon iconOf(IMessageBox::Style style) {
  switch (style & IMessageBox::iconMask) {
    case IMessageBox::informationIcon: return QMessageBox::Information;
    case IMessageBox::queryIcon: return QMessageBox::Question;
    case IMessageBox::warningIcon: return QMessageBox::Warning;
    case IMessageBox::errorIcon: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

void answerMessageBoxesWith(std::function<IMessageBox::Response(const IMessageBoxRequest&)> fn) {
  messageBoxAnswer = std::move(fn);
}

IMessageBox::IMessageBox(IWindow* owner) : owner_(owner) { ensureApplication(); }

IMessageBox& IMessageBox::setTitle(const IString& title) {
  title_ = title;
  return *this;
}

IMessageBox::Response IMessageBox::show(const IString& text, Style style, unsigned long helpId) {
  IMessageBoxRequest request;
  request.title = title_;
  request.text = text;
  request.buttons = buttonsOf(style);
  request.icon = style & iconMask;
  request.helpId = helpId;
  // The default-button bits sit at bits 4 and 5, so the shift gives an index from 0 to 3. With
  // yesNoCancelButton, defButton3 (0x20) gives 2, which is Cancel; with okCancelButton the same 2
  // is past the end and the first button, OK, is taken.
  const size_t defaultIndex = (style & defButtonMask) >> 4;
  request.defaultButton =
      request.buttons[defaultIndex < request.buttons.size() ? defaultIndex : 0];
  // Without a help id no help window is looked up, so the box gets no Help button even when the
  // owner has one.
  IHTMLHelpWindow* help = helpId ? IHTMLHelpWindow::helpWindow(owner_) : nullptr;
  request.hasHelpButton = help != nullptr;

  QWidget* parent = owner_ && owner_->impl().widget ? owner_->impl().widget->window() : nullptr;
  // The keyboard goes back where it was once the box is answered, as the
  // window system gives the activation back to the box's owner.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  // Declared before the box, so its destructor runs after the box is destroyed, on every way out
  // of show(). It does nothing when the widget has died meanwhile (the QPointer is null then), is
  // hidden, or when some widget already holds the focus.
  struct FocusBack {
    const QPointer<QWidget>& widget;
    ~FocusBack() {
      if (!widget || !widget->isVisible() || QApplication::focusWidget()) return;
      widget->window()->activateWindow();
      widget->setFocus(Qt::ActiveWindowFocusReason);
    }
  } focusBack{focused};
  QMessageBox box(iconOf(style), toQ(title_), toQ(text), QMessageBox::NoButton, parent);
  std::vector<std::pair<QAbstractButton*, Response>> buttons;
  for (Response r : request.buttons) {
    QPushButton* b = box.addButton(captionOf(r), roleOf(r));
    buttons.emplace_back(b, r);
    if (r == request.defaultButton) box.setDefaultButton(b);
  }
  QPushButton* helpButton = help ? box.addButton(QStringLiteral("Help"), QMessageBox::HelpRole) : nullptr;
  // Escape and the window's close button count as Cancel when the set has one.
  if (std::find(request.buttons.begin(), request.buttons.end(), cancel) != request.buttons.end())
    for (auto& [b, r] : buttons)
      if (r == cancel) box.setEscapeButton(b);

  // The Help button shows the panel and the box stays: show it again.
  for (;;) {
    // The answerer is asked before exec() blocks. Its answer is queued with a zero timer, which
    // fires once the box's own event loop runs; a click made here directly would come before there
    // is a loop to end.
    if (messageBoxAnswer) {
      const Response answer = messageBoxAnswer(request);
      QTimer::singleShot(0, &box, [&box, &buttons, answer] {
        for (auto& [b, r] : buttons)
          if (r == answer) {
            b->click();
            return;
          }
        // The answer is not among the buttons: the box closes without a clicked button, and show()
        // returns unknown.
        box.done(-1);
      });
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (help && clicked == helpButton) {
      help->show(helpId);
      if (messageBoxAnswer) return unknown;  // an answerer that asks for help gets no box again
      continue;
    }
    for (auto& [b, r] : buttons)
      if (b == clicked) return r;
    return unknown;
  }
}

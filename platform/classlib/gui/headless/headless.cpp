/*
 * The helpers either pass a callback on to the modal code or work on the QWidget behind a window,
 * giving false, nothing or an empty string when there is no widget.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPixmap>
#include <QTimer>

#include <exception>

#include "platform/classlib/gui/headless/iheadless.h"
#include "platform/classlib/gui/dialogs/messageboxanswer.h"
#include "platform/classlib/gui/frames/modalanswer.h"
#include "platform/classlib/gui/ground/picturefile.h"
#include "platform/classlib/gui/windows/windowimpl.h"

void setMessageBoxAnswer(std::function<IMessageBox::Response(const IMessageBoxRequest&)> fn) {
  answerMessageBoxesWith(std::move(fn));
}

void setModalAnswer(std::function<void(IFrameWindow&)> fn) { answerModalFramesWith(std::move(fn)); }

bool saveWindowAsPng(const IWindow& window, const IString& path) {
  QWidget* w = window.impl().widget;
  if (!w) return false;
  w->ensurePolished();
  if (!w->isVisible() && w->layout()) w->layout()->activate();
  const QPixmap picture = w->grab();
  if (picture.isNull()) return false;
  // The writer reports failure by throwing; callers here get false instead.
  try {
    plat::writePngFile(picture.toImage(), static_cast<const char*>(path));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Runs the main loop briefly: a zero timer set beforehand ends it from inside, since exec()
// blocks. Events already waiting may be delivered meanwhile.
void clearExitRequest() {
  if (!QCoreApplication::instance()) return;
  // The main loop clears the pending exit when it starts and when it ends.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

void sendPointerEvent(IWindow& window, bool over) {
  QWidget* w = window.impl().widget;
  if (!w) return;
  // Delivered synchronously, so the event can live on the stack.
  QEvent event(over ? QEvent::Enter : QEvent::Leave);
  QCoreApplication::sendEvent(w, &event);
}

IString toolTipOf(const IWindow& window) {
  QWidget* w = window.impl().widget;
  return w ? fromQ(w->toolTip()) : IString();
}

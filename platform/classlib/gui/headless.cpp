/*
 * Renders a window's widget into a pixmap and saves it as PNG.
 */
#include <QLayout>
#include <QPixmap>

#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/windowimpl.h"

bool saveWindowAsPng(const IWindow& window, const IString& path) {
  QWidget* w = window.impl().widget;
  if (!w) return false;
  w->ensurePolished();
  // A hidden window's layout may still be pending.
  if (!w->isVisible() && w->layout()) w->layout()->activate();
  const QPixmap picture = w->grab();
  return !picture.isNull() && picture.save(toQ(path), "PNG");
}

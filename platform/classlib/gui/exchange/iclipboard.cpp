// The system clipboard over Qt's: registered formats are MIME types of their
// own, so data of other programs never passes for the designer's.
#include "platform/classlib/gui/exchange/iclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "platform/classlib/gui/windows/guithread.h"

namespace {

// "My Format" becomes application/x-ostrin-my-format, so names that differ only in case, or in a
// space against a hyphen, share one format.
QString mimeOf(const IString& format) {
  return QStringLiteral("application/x-ostrin-") + QString::fromUtf8(format.c_str()).toLower().replace(' ', '-');
}

const QMimeData* current() {
  ensureApplication();
  return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

}  // namespace

// While data is null, reads go to the desktop's clipboard; once empty, setData or setText has
// created it, they see only what this object gathered.
struct IClipboard::Pending {
  QMimeData* data = nullptr;
};

IClipboard::IClipboard(const IWindowHandle& owner) : owner_(owner), pending_(new Pending) { ensureApplication(); }

// setMimeData takes ownership of the gathered data, so only the holder is deleted here. With
// nothing gathered the clipboard stays as it was, which lets an object be opened just to read.
IClipboard::~IClipboard() {
  if (pending_->data) QGuiApplication::clipboard()->setMimeData(pending_->data, QClipboard::Clipboard);
  delete pending_;
}

IString IClipboard::registerFormat(const IString& name) { return IString(mimeOf(name).toStdString()); }

// Clears the desktop's clipboard at once, without waiting for the close, and drops what was
// gathered so far.
IClipboard& IClipboard::empty() {
  delete pending_->data;
  pending_->data = new QMimeData;
  QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
  return *this;
}

bool IClipboard::hasData(const IString& format) const {
  if (pending_->data) return pending_->data->hasFormat(mimeOf(format));
  const QMimeData* d = current();
  return d && d->hasFormat(mimeOf(format));
}

bool IClipboard::hasText() const {
  if (pending_->data) return pending_->data->hasText();
  const QMimeData* d = current();
  return d && d->hasText();
}

// The bytes are copied, so the caller may free its buffer afterwards. Even without a call to empty
// first, closing replaces the clipboard's whole content instead of adding to it.
IClipboard& IClipboard::setData(const IString& format, const void* data, std::size_t size) {
  if (!pending_->data) pending_->data = new QMimeData;
  pending_->data->setData(mimeOf(format), QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)));
  return *this;
}

IClipboard& IClipboard::setText(const IString& text) {
  if (!pending_->data) pending_->data = new QMimeData;
  pending_->data->setText(QString::fromUtf8(text.c_str()));
  return *this;
}

// An absent format and one stored with no bytes both give an empty vector; hasData tells them
// apart.
std::vector<unsigned char> IClipboard::data(const IString& format) const {
  const QMimeData* d = pending_->data ? pending_->data : current();
  if (!d) return {};
  const QByteArray bytes = d->data(mimeOf(format));
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

IString IClipboard::text() const {
  const QMimeData* d = pending_->data ? pending_->data : current();
  return d ? IString(d->text().toStdString()) : IString();
}

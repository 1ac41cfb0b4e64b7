#include "editor/editarea.h"

#include <QKeyEvent>
#include <algorithm>
#include <map>
#include <utility>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include "editor/editor.h"
#include "platform/classlib/gui/idrawnelements.h"

namespace merrowedit {

using editor::Editor;
using editor::Line;

namespace {

// A look as the editor profile and "STYLE.<letter>" give it: a colour, a
// slash and a background colour (either may be left out; colour names or
// #rrggbb), then "bold" or "italic"; "plain" is the neutral style.
QTextCharFormat lookFormat(const std::string& look) {
  QTextCharFormat f;
  std::size_t at = 0;
  bool first = true;
  while (at < look.size()) {
    const std::size_t end = std::min(look.find(' ', at), look.size());
    const std::string word = look.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (word == "bold") {
      f.setFontWeight(QFont::Bold);
    } else if (word == "italic") {
      f.setFontItalic(true);
    } else if (first && word != "plain") {
      const std::size_t slash = word.find('/');
      const QColor fore(QString::fromStdString(word.substr(0, slash)));
      if (fore.isValid()) f.setForeground(fore);
      if (slash != std::string::npos) {
        const QColor back(QString::fromStdString(word.substr(slash + 1)));
        if (back.isValid()) f.setBackground(back);
      }
    }
    first = false;
  }
  return f;
}

// The look of a style letter in a document of this language profile: the
// editor variable "STYLE.<letter>", else the editor profile's style of the
// letter for the language profile, else a colour of the editor's own.
QTextCharFormat styleFormat(char letter, const std::string& docType) {
  QTextCharFormat f;
  if (letter == '_' || letter == ' ' || letter == 0) return f;
  Editor& e = Editor::instance();
  if (const std::string setting = e.query(e.current(), nullptr, std::string("STYLE.") + letter); !setting.empty())
    return lookFormat(setting);
  if (const std::string look = e.styleLook(docType, letter); !look.empty()) return lookFormat(look);
  static const QColor palette[] = {
      QColor(0x1f, 0x4e, 0xb4), QColor(0x1b, 0x7f, 0x3b), QColor(0xa3, 0x3b, 0x00), QColor(0x80, 0x30, 0x90),
      QColor(0x00, 0x70, 0x80), QColor(0xb0, 0x10, 0x30), QColor(0x60, 0x60, 0x60),
  };
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper == 'C') {  // comments
    f.setForeground(QColor(0x60, 0x80, 0x60));
    f.setFontItalic(true);
  } else if (upper == 'K') {  // key words
    f.setForeground(palette[0]);
    f.setFontWeight(QFont::Bold);
  } else if (upper == 'E') {  // errors
    f.setForeground(Qt::white);
    f.setBackground(QColor(0xc0, 0x20, 0x20));
  } else {
    f.setForeground(palette[static_cast<unsigned>(upper) % 7]);
  }
  return f;
}

std::vector<std::string> blockTexts(const QTextDocument* doc) {
  std::vector<std::string> out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) out.push_back(b.text().toStdString());
  return out;
}

// The strip left of the text that shows the prefix area.
class PrefixArea : public QWidget {
public:
  explicit PrefixArea(EditArea* area) : QWidget(area), area_(area) {}
  QSize sizeHint() const override { return QSize(area_->prefixAreaWidth(), 0); }

protected:
  void paintEvent(QPaintEvent* event) override { area_->paintPrefixArea(event); }

private:
  EditArea* area_;
};

}  // namespace

// ---------------------------------------------------------------------------
// EditArea

EditArea::EditArea(QWidget* parent) : QPlainTextEdit(parent), prefixArea_(new PrefixArea(this)) {
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  setFont(mono);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  connect(document(), &QTextDocument::contentsChange, this, &EditArea::textChanged);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &EditArea::cursorMoved);
  // The editor keeps the undo journal ("QV_UNDO"), not the widget.
  setUndoRedoEnabled(false);
  setObjectName("editarea");
  // The messages it paints beside their lines, for the UI script player.
  IDrawnElements::set(viewport(), [this] {
    std::vector<IDrawnElement> elements;
    for (const ShownMessage& s : shownMessages())
      elements.push_back({"message", IString(s.text.toStdString()),
                          IRectangle(IPoint(s.box.x(), s.box.y()), ISize(s.box.width(), s.box.height())), s.info.line,
                          s.info.firstColumn});
    return elements;
  });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy) prefixArea_->scroll(0, dy);
    else prefixArea_->update(0, rect.y(), prefixArea_->width(), rect.height());
  });
  // The view keeps the first line shown, which the rows of "CURSORROW" count from.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!view_ || syncing_) return;
    view_->top = view_->doc->textLine(firstVisibleBlock().blockNumber() + 1);
  });
  placePrefixArea();
}

int EditArea::prefixAreaWidth() const {
  if (!view_ || !view_->doc->prefixed || Editor::instance().query(view_, nullptr, "PREFIXSHOW") != "ON") return 0;
  return fontMetrics().horizontalAdvance(QString(14, '0'));
}

void EditArea::placePrefixArea() {
  const int width = prefixAreaWidth();
  setViewportMargins(width, 0, 0, 0);
  const QRect r = contentsRect();
  prefixArea_->setGeometry(QRect(r.left(), r.top(), width, r.height()));
  prefixArea_->setVisible(width > 0);
}

void EditArea::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  placePrefixArea();
}

void EditArea::paintPrefixArea(QPaintEvent* event) {
  QPainter p(prefixArea_);
  p.fillRect(event->rect(), QColor(0xee, 0xee, 0xe8));
  if (!view_) return;
  const std::vector<Line*> lines = view_->doc->textLines();
  p.setPen(QColor(0x50, 0x50, 0x50));
  for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
    const QRectF r = blockBoundingGeometry(b).translated(contentOffset());
    if (r.top() > event->rect().bottom()) break;
    if (!b.isVisible() || b.blockNumber() >= static_cast<int>(lines.size())) continue;
    const std::string& prefix = lines[static_cast<std::size_t>(b.blockNumber())]->prefix;
    const QString text = prefix.size() == 12 ? QString::fromStdString(prefix.substr(0, 6) + " " + prefix.substr(6)) : QString();
    p.drawText(QRect(2, static_cast<int>(r.top()), prefixArea_->width() - 4, fontMetrics().height()),
               Qt::AlignLeft | Qt::AlignVCenter, text);
  }
}

bool EditArea::applyFilters() {
  if (!view_) return false;
  const std::vector<Line*> lines = view_->doc->textLines();
  bool changed = false;
  QTextBlock b = document()->begin();
  for (std::size_t i = 0; i < lines.size() && b.isValid(); ++i, b = b.next()) {
    const bool shown = view_->shows(lines[i]);
    if (b.isVisible() != shown) {
      b.setVisible(shown);
      changed = true;
    }
  }
  if (changed) {
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
  }
  return changed;
}

void EditArea::showView(editor::View* view) {
  view_ = view;
  syncing_ = true;
  QStringList lines;
  if (view)
    for (const Line* l : view->doc->textLines()) lines << QString::fromStdString(l->text);
  setPlainText(lines.join('\n'));
  setReadOnly(!view);
  placeCursor();
  syncing_ = false;
  applyStyles();
  followView();
}

void EditArea::placeCursor() {
  if (!view_ || !view_->cursor) return;
  const long n = view_->doc->lineNumber(view_->cursor);
  QTextCursor c(document()->findBlockByNumber(static_cast<int>(n > 0 ? n - 1 : 0)));
  // A column left of the text (the prefix area) or beyond its end shows at
  // the nearer end of the line; the view keeps the column itself.
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                 std::clamp<int>(view_->column - 1, 0, c.block().length() - 1));
  const bool was = std::exchange(syncing_, true);
  setTextCursor(c);
  syncing_ = was;
}

void EditArea::refresh() {
  if (!view_) return;
  // Texts a plug-in changed go into the blocks; the line count is the model's.
  const std::vector<Line*> lines = view_->doc->textLines();
  if (static_cast<int>(lines.size()) != std::max(1, document()->blockCount()) &&
      !(lines.empty() && document()->blockCount() == 1 && document()->firstBlock().text().isEmpty())) {
    showView(view_);
    return;
  }
  syncing_ = true;
  QTextBlock b = document()->begin();
  for (const Line* l : lines) {
    const QString text = QString::fromStdString(l->text);
    if (b.text() != text) {
      QTextCursor c(b);
      c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      c.insertText(text);
    }
    b = b.next();
  }
  syncing_ = false;
  applyStyles();
  followView();
}

void EditArea::followView() {
  if (!view_) return;
  const std::string request = view_->windowRequest;
  QWidget* top = window();
  if (request == "ACTIVATED") {
    if (top->isMinimized()) top->showNormal();
    top->raise();
    top->activateWindow();
    setFocus();
  } else if (request == "MIN") {
    top->showMinimized();
  } else if (request == "VISIBLE") {
    top->showNormal();
  }
  // The others (command line, dialogs) are the program window's.
  if (request == "ACTIVATED" || request == "MIN" || request == "VISIBLE") view_->windowRequest.clear();
  // The first line a command asked for ("SET CURSORROW").
  if (view_->top && view_->top->linked && view_->doc->textLine(firstVisibleBlock().blockNumber() + 1) != view_->top) {
    const QTextBlock block = document()->findBlockByNumber(static_cast<int>(view_->doc->lineNumber(view_->top)) - 1);
    if (block.isValid()) {
      syncing_ = true;
      verticalScrollBar()->setValue(block.firstLineNumber());
      syncing_ = false;
    }
  }
  // The block becomes the selection, without running the element change.
  QTextCursor c = textCursor();
  if (view_->selFirst && view_->selLast && view_->selFirst->linked && view_->selLast->linked) {
    const QTextBlock first = document()->findBlockByNumber(static_cast<int>(view_->doc->lineNumber(view_->selFirst)) - 1);
    const QTextBlock last = document()->findBlockByNumber(static_cast<int>(view_->doc->lineNumber(view_->selLast)) - 1);
    if (!first.isValid() || !last.isValid()) return;
    const int from = first.position() + std::min(view_->selFirstColumn - 1, first.length() - 1);
    const int to = last.position() + std::min<int>(view_->selLastColumn, last.length() - 1);
    if (c.selectionStart() == from && c.selectionEnd() == to) return;
    c.setPosition(to);
    c.setPosition(from, QTextCursor::KeepAnchor);
  } else if (c.hasSelection()) {  // a command cleared the block
    c.clearSelection();
  } else {
    return;
  }
  syncing_ = true;
  setTextCursor(c);
  syncing_ = false;
}

void EditArea::applyStyles() {
  if (!view_) return;
  const std::vector<Line*> lines = view_->doc->textLines();
  QTextBlock b = document()->begin();
  for (std::size_t i = 0; i < lines.size() && b.isValid(); ++i, b = b.next()) {
    QList<QTextLayout::FormatRange> ranges;
    const std::string& styles = lines[i]->styles;
    std::size_t start = 0;
    while (start < styles.size()) {
      std::size_t end = start;
      while (end < styles.size() && styles[end] == styles[start]) ++end;
      if (styles[start] == '_' || styles[start] == ' ') {  // neutral
        start = end;
        continue;
      }
      QTextLayout::FormatRange r;
      r.start = static_cast<int>(start);
      r.length = static_cast<int>(end - start);
      r.format = styleFormat(styles[start], view_->doc->docType);
      ranges << r;
      start = end;
    }
    b.layout()->setFormats(ranges);
  }
  applyFilters();
  if (prefixArea_->isVisible() != (prefixAreaWidth() > 0)) placePrefixArea();
  prefixArea_->update();
  viewport()->update();
}

void EditArea::textChanged(int, int, int) {
  if (syncing_ || !view_) return;
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  // The lines that differ between the blocks and the model: the common
  // beginning and end stay, the middle is changed, added or removed.
  const std::vector<std::string> now = blockTexts(document());
  std::vector<Line*> lines = view_->doc->textLines();
  std::size_t head = 0;
  while (head < now.size() && head < lines.size() && now[head] == lines[head]->text) ++head;
  std::size_t tail = 0;
  while (tail < now.size() - head && tail < lines.size() - head &&
         now[now.size() - 1 - tail] == lines[lines.size() - 1 - tail]->text)
    ++tail;
  const std::size_t oldMiddle = lines.size() - head - tail, newMiddle = now.size() - head - tail;
  const std::size_t common = std::min(oldMiddle, newMiddle);
  e.beginUndoGroup();  // one edit of the window undoes as one
  for (std::size_t i = 0; i < common; ++i) e.userSetText(view_, lines[head + i], now[head + i]);
  Line* after = head + common > 0 ? lines[head + common - 1] : nullptr;
  for (std::size_t i = common; i < newMiddle; ++i) after = e.userInsertLine(view_, after, now[head + i]);
  for (std::size_t i = common; i < oldMiddle; ++i) e.userDeleteLine(view_, lines[head + i]);
  e.endUndoGroup();
}

void EditArea::cursorMoved() {
  if (syncing_ || !view_) return;
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  const QTextCursor c = textCursor();
  Line* line = view_->doc->textLine(c.blockNumber() + 1);
  if (!line) return;
  // The selection, as EditQueryTextSelection gives it (columns from 1).
  if (c.hasSelection()) {
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    view_->selFirst = view_->doc->textLine(first.blockNumber() + 1);
    view_->selLast = view_->doc->textLine(last.blockNumber() + 1);
    view_->selFirstColumn = static_cast<unsigned short>(c.selectionStart() - first.position() + 1);
    view_->selLastColumn = static_cast<unsigned short>(std::max(1, c.selectionEnd() - last.position()));
  } else {
    view_->selFirst = view_->selLast = nullptr;
  }
  const auto column = static_cast<unsigned short>(c.positionInBlock() + 1);
  if (line == view_->seen) {
    view_->cursor = line;
    view_->column = column;
    return;
  }
  e.moveCursor(view_, line, column);  // hands the changed lines to the plug-in
  refresh();
}

void EditArea::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) Editor::instance().requestStop();
  if (event->matches(QKeySequence::Undo) && view_) {
    Editor& e = Editor::instance();
    {
      std::lock_guard<std::recursive_mutex> hold(e.lock());
      e.execute(view_, nullptr, "QV_UNDO");
    }
    refresh();
    return;
  }
  // Tab and Shift+Tab move the cursor and never put a tab into the line:
  // the document's plug-in moves it by the fields of the line's layout
  // (its commands T and B), the editor by its own tab stops without one.
  const bool shifted = event->modifiers() & Qt::ShiftModifier;
  const bool tab = event->key() == Qt::Key_Tab && !shifted;
  const bool backtab = event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && shifted);
  if ((tab || backtab) && view_ && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    Editor& e = Editor::instance();
    {
      std::lock_guard<std::recursive_mutex> hold(e.lock());
      const editor::Plugin* plugin = view_->doc->plugin;
      e.execute(view_, nullptr,
                plugin ? plugin->word + (tab ? " T" : " B") : std::string("PRIMITIVE ") + (tab ? "NEXTTAB" : "PREVIOUSTAB"));
    }
    refresh();
    placeCursor();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

std::vector<EditArea::ShownMessage> EditArea::shownMessages() const {
  std::vector<ShownMessage> shown;
  if (!view_) return shown;
  const QFontMetrics fm(font());
  // Messages stand to the right of their line, several of a line side by side.
  std::map<long, int> taken;  // line -> x where its next message goes
  for (const editor::MessageInfo& m : Editor::instance().messages(view_)) {
    const QTextBlock b = document()->findBlockByNumber(static_cast<int>(m.line > 0 ? m.line - 1 : 0));
    if (!b.isValid() || !b.isVisible()) continue;
    const QRectF r = blockBoundingGeometry(b).translated(contentOffset());
    if (r.bottom() < 0 || r.top() > viewport()->height()) continue;
    int x = static_cast<int>(r.left()) + fm.horizontalAdvance(b.text() + "   ");
    x = std::max({x, fm.horizontalAdvance(QString(40, 'x')), taken[m.line]});
    const QString text = QString::fromStdString(m.id) + QChar(m.severity) + " " + QString::fromStdString(m.text);
    const QRect box(x, static_cast<int>(r.top()), fm.horizontalAdvance(text) + 8, static_cast<int>(r.height()));
    taken[m.line] = box.right() + fm.horizontalAdvance("  ");
    shown.push_back({m, box, text, r, b.text()});
  }
  return shown;
}

void EditArea::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  const std::vector<ShownMessage> messages = shownMessages();
  if (messages.empty()) return;
  QPainter p(viewport());
  QFont f = font();
  f.setItalic(true);
  p.setFont(f);
  const QFontMetrics fm(font());
  for (const ShownMessage& s : messages) {
    const editor::MessageInfo& m = s.info;
    const QRectF& r = s.line;
    const bool error = m.severity == 'E' || m.severity == 'S' || m.severity == 'T';
    p.fillRect(s.box, error ? QColor(0xfd, 0xe2, 0xe2) : QColor(0xfd, 0xf6, 0xd8));
    p.setPen(error ? QColor(0xa0, 0x10, 0x10) : QColor(0x80, 0x60, 0x00));
    p.drawText(s.box.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, s.text);
    // A mark under the columns the message is about.
    if (m.firstColumn > 0 && m.lastColumn >= m.firstColumn) {
      const int x0 = static_cast<int>(r.left()) + fm.horizontalAdvance(s.lineText.left(m.firstColumn - 1));
      const int x1 = static_cast<int>(r.left()) + fm.horizontalAdvance(s.lineText.left(m.lastColumn));
      const int y = static_cast<int>(r.bottom()) - 2;
      p.drawLine(x0 + 4, y, std::max(x0 + 8, x1 + 4), y);
    }
  }
}

}  // namespace merrowedit

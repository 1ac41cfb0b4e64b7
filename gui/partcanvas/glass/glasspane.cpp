#include "gui/partcanvas/glass/glasspane.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "gui/partcanvas/colortriple.h"
#include "gui/partcanvas/glass/selectionframe.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/idesedit.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/classlib/gui/itextdrag.h"

namespace {

unsigned modifiersOf(Qt::KeyboardModifiers mods) {
  return (mods & Qt::ControlModifier ? kModCtrl : 0u) | (mods & Qt::ShiftModifier ? kModShift : 0u) |
         (mods & Qt::AltModifier ? kModAlt : 0u);
}

std::optional<IDMItem> itemOf(const QMimeData* data) {
  if (!data || !data->hasFormat(IDMItem::kMimeType)) return std::nullopt;
  return IDMItem::fromText(data->data(IDMItem::kMimeType).toStdString());
}

}  // namespace

namespace {
QColor backgroundOf(const QWidget* window) {
  return window ? window->palette().color(window->backgroundRole()) : QColor(Qt::white);
}
int brightnessOf(const QColor& back) {
  return static_cast<int>(ColorTriple(static_cast<std::uint16_t>(back.red()), static_cast<std::uint16_t>(back.green()),
                                      static_cast<std::uint16_t>(back.blue()))
                              .brightness());
}
}  // namespace

QColor markColourOn(const QWidget* window) {
  return brightnessOf(backgroundOf(window)) < static_cast<int>(kBrightBackground) ? QColor(Qt::white)
                                                                                   : QColor(Qt::black);
}

QColor frameMarkColour(const QWidget* lyingOn, const QWidget* other, bool outlineDefault) {
  const QColor own = backgroundOf(lyingOn);
  std::optional<int> near;
  if (outlineDefault && other && backgroundOf(other) != own) near = brightnessOf(backgroundOf(other));
  const int grey = frameGrey(brightnessOf(own), near);
  return QColor(grey, grey, grey);
}

int bandGrey(int b) {
  if (b >= 192) return 2 * b / 3;
  if (b >= 128) return b / 2;
  if (b >= 64) return 0;
  return (b + 510) / 3;
}

QRect bandRect(QPoint a, QPoint c, QSize largest) {
  const int w = std::min(std::abs(c.x() - a.x()), largest.width());
  const int h = std::min(std::abs(c.y() - a.y()), largest.height());
  const int x0 = c.x() <= a.x() ? a.x() - w : a.x();
  const int y0 = c.y() >= a.y() ? a.y() : a.y() - h;
  return {x0, y0, w, h};
}

QRect handleRect(const QRect& part, Handle handle) {
  if (handle == Handle::kNone) return {};
  return directHandleRects(part, kDirectHandleSize)[static_cast<int>(handle)];
}

Handle handleAt(const QRect& part, QPoint point, QSize handle) {
  return handleOfEdges(directFrameHitTest(part.size(), point - part.topLeft(), handle, kAllEdges, false));
}

unsigned long handleEdges(Handle handle) {
  switch (handle) {
    case Handle::kBottomLeft: return kLeftEdge | kBottomEdge;
    case Handle::kLeft: return kLeftEdge;
    case Handle::kTopLeft: return kLeftEdge | kTopEdge;
    case Handle::kTop: return kTopEdge;
    case Handle::kTopRight: return kRightEdge | kTopEdge;
    case Handle::kRight: return kRightEdge;
    case Handle::kBottomRight: return kRightEdge | kBottomEdge;
    case Handle::kBottom: return kBottomEdge;
    case Handle::kNone: break;
  }
  return 0;
}

QRect keepFixedEdges(const QRect& sized, const QRect& start, unsigned long allowed) {
  const int left = allowed & kLeftEdge ? sized.left() : start.left();
  const int top = allowed & kTopEdge ? sized.top() : start.top();
  const int right = allowed & kRightEdge ? sized.left() + sized.width() : start.left() + start.width();
  const int bottom = allowed & kBottomEdge ? sized.top() + sized.height() : start.top() + start.height();
  return {left, top, right - left, bottom - top};
}

QRect sizedByHandle(const QRect& rect, Handle handle, QPoint delta, QSize least) {
  int left = rect.left(), top = rect.top(), right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
  switch (handle) {
    case Handle::kBottomLeft: left += delta.x(); bottom += delta.y(); break;
    case Handle::kLeft: left += delta.x(); break;
    case Handle::kTopLeft: left += delta.x(); top += delta.y(); break;
    case Handle::kTop: top += delta.y(); break;
    case Handle::kTopRight: right += delta.x(); top += delta.y(); break;
    case Handle::kRight: right += delta.x(); break;
    case Handle::kBottomRight: right += delta.x(); bottom += delta.y(); break;
    case Handle::kBottom: bottom += delta.y(); break;
    case Handle::kNone: break;
  }
  // The edge that moved stops `least` before the one that stayed.
  const bool movedX = left != rect.left() || right != rect.left() + rect.width();
  const bool movedY = top != rect.top() || bottom != rect.top() + rect.height();
  if (movedX && right - left < least.width()) {
    if (left != rect.left()) left = right - least.width(); else right = left + least.width();
  }
  if (movedY && bottom - top < least.height()) {
    if (top != rect.top()) top = bottom - least.height(); else bottom = top + least.height();
  }
  return {left, top, right - left, bottom - top};
}

GlassPane::GlassPane(IDesedit* editor, QWidget* designWindow) : QWidget(designWindow), editor_(editor) {
  setObjectName("glasspane");
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  // Hovering tells the editor: the pointer over each glass shows whether a
  // loaded part may be made there (also while Shift and Ctrl are held).
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  // A drag of the selection carries a transfer of its parts.
  ITextDragDrop::enableItemDrag(this, [editor] { return editor->transferItem(); });
  cover();
  show();
}

GlassPane::~GlassPane() = default;

void GlassPane::cover() {
  if (QWidget* p = parentWidget()) setGeometry(QRect(QPoint(0, 0), p->size()));
  raise();
}

WindowSelectionFrame* GlassPane::frameOf(const IGlass* glass) const {
  for (const auto& frame : frames_)
    if (frame->glass() == glass) return frame.get();
  return nullptr;
}

void GlassPane::forgetGlass(const IGlass* glass) {
  std::erase_if(frames_, [glass](const auto& frame) { return frame->glass() == glass; });
}

void GlassPane::syncFrames() {
  const SelectionList& selection = editor_->selection();
  std::erase_if(frames_, [&selection](const auto& frame) { return !selection.contains(frame->glass()); });
  for (IGlass* glass : selection.glasses()) {
    if (drawnFrameAllowed(*glass) || !framedWindow(*glass)) {
      forgetGlass(glass);
      continue;
    }
    WindowSelectionFrame* frame = frameOf(glass);
    if (!frame) frame = frames_.emplace_back(std::make_unique<WindowSelectionFrame>(glass, this)).get();
    const SelectionFrame& settings = editor_->selectionFrameOf(glass);
    frame->place(selection.showsAsAnchor(glass), !editor_->showsHandles(glass),
                 settings.colour(SelectionFrame::kHandleColourMask), settings.colour(SelectionFrame::kOutlineColourMask));
  }
}

void GlassPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The grid over the client area and every part that may have one, behind
  // their parts and the marks: the pane stands above every part, so the
  // children's rectangles are left out.
  if (editor_->isGridOn())
    for (IGlass* gridded : editor_->gridGlasses()) {
      const QRect area = gridded->rectInDesign();
      QRegion open(area);
      for (IGlass* child : gridded->children())
        if (QWidget* shown = child->window(); shown && shown->isVisible()) open -= child->rectInDesign();
      painter.save();
      painter.setClipRegion(open);
      painter.translate(area.topLeft());
      paintGrid(painter, area.size(), editor_->grid(), QRect(QPoint(0, 0), area.size()));
      painter.restore();
    }
  // The cursor: a dotted frame just inside the part; a part with the
  // cursor that is not selected shows its eight handles in a dotted fill,
  // the cursor's style. A menu shows no marks.
  syncFrames();
  if (IGlass* cursored = editor_->cursoredGlass(); cursored && !cursored->isDesignGlass() && !cursored->isMenuType()) {
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cursored->rectInDesign().adjusted(1, 1, -2, -2));
    const SelectionFrame& settings = editor_->selectionFrameOf(cursored);
    if (!editor_->selection().contains(cursored) && !frameOf(cursored) && settings.drawingEnabled())
      for (const QRect& h : directHandleRects(cursored->rectInDesign(), settings.handleSize()))
        if (!h.isEmpty()) painter.fillRect(h, QBrush(Qt::darkGray, Qt::Dense4Pattern));
  }
  // Selection frames: eight handles inside the sole selected part, the
  // anchor's filled; two rings inside any other selected part. The parts
  // that get strips have their marks drawn by the strips.
  // The sizing frame marks the designed window while it is selected.
  if (auto* frame = dynamic_cast<SizingFrameWindow*>(editor_->sizingFrame()))
    frame->setSelected(editor_->selection().contains(editor_->pdesignGlassAsGlass()) ? 1 : 0);
  for (IGlass* glass : editor_->selection().glasses()) {
    if (frameOf(glass) || glass->isMenuType()) continue;
    const SelectionFrame& settings = editor_->selectionFrameOf(glass);
    if (!settings.drawingEnabled()) continue;
    const QRect r = glass->rectInDesign();
    // The frame's own colours, else the grey that stands out here.
    const QColor ownHandles = settings.colour(SelectionFrame::kHandleColourMask),
                 ownOutline = settings.colour(SelectionFrame::kOutlineColourMask);
    const QWidget* parentWindow = glass->parent() ? glass->parent()->window() : nullptr;
    const QColor grey = frameMarkColour(glass->window(), parentWindow,
                                        !editor_->showsHandles(glass) && !ownHandles.isValid() && !ownOutline.isValid());
    const QColor handles = ownHandles.isValid() ? ownHandles : grey;
    const QColor outline = ownOutline.isValid() ? ownOutline : grey;
    painter.setPen(QPen(handles, 1));
    painter.setBrush(Qt::NoBrush);
    if (!editor_->showsHandles(glass)) {
      const OutlineRings rings = outlineRings(r, settings.handleSize());
      for (const QRect& side : rings.outer)
        if (!side.isEmpty()) painter.drawRect(side.adjusted(0, 0, -1, -1));
      painter.setPen(QPen(outline, 1));
      for (const QRect& side : rings.inner)
        if (!side.isEmpty()) painter.drawRect(side.adjusted(0, 0, -1, -1));
      continue;
    }
    const QColor colour = handles;
    const bool anchor = editor_->selection().showsAsAnchor(glass);
    for (const QRect& h : directHandleRects(r, settings.handleSize())) {
      if (h.isEmpty()) continue;
      if (anchor)
        painter.fillRect(h, colour);
      else
        painter.drawRect(h.adjusted(0, 0, -1, -1));
    }
  }
  // The band, filled in a grey that stands out from the container it is
  // drawn over, and the outlines of a move or size under way.
  if (!editor_->band().isEmpty()) {
    // The colour shown under the band: that of the first window up from the
    // band's container that fills its background, else the design's white.
    const QWidget* over = editor_->bandGlass() ? editor_->bandGlass()->window() : nullptr;
    while (over && !over->autoFillBackground() && !over->isWindow()) over = over->parentWidget();
    const QColor back =
        over && over->autoFillBackground() ? over->palette().color(over->backgroundRole()) : QColor(Qt::white);
    const int grey = bandGrey(static_cast<int>(ColorTriple(static_cast<std::uint16_t>(back.red()),
                                                           static_cast<std::uint16_t>(back.green()),
                                                           static_cast<std::uint16_t>(back.blue()))
                                                   .brightness()));
    // The band shows only over its container, as a child window of it would.
    QRect shown = rect();
    for (const IGlass* up = editor_->bandGlass(); up; up = up->parent()) shown &= up->rectInDesign();
    painter.fillRect(editor_->band() & shown, QColor(grey, grey, grey));
  }
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  for (const QRect& r : editor_->trackedOutlines()) painter.drawRect(r.adjusted(0, 0, -1, -1));
}

bool GlassPane::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::WindowDeactivate || type == QEvent::UngrabMouse || type == QEvent::Hide)
    editor_->cancelPointerAction();
  return QWidget::event(event);
}

void GlassPane::mousePressEvent(QMouseEvent* event) {
  const PointerButton button = event->button() == Qt::RightButton ? PointerButton::kSecond : PointerButton::kFirst;
  editor_->pointerPress(event->position().toPoint(), button, modifiersOf(event->modifiers()));
}

void GlassPane::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  editor_->pointerMove(at, modifiersOf(event->modifiers()));
  // Moved parts taken out of the window go on as a drag, to be dropped on
  // another design window (or back on this one).
  if (!(event->buttons() & Qt::LeftButton) || rect().contains(at)) return;
  const std::optional<IDMItem> item = editor_->transferItem();
  if (!item) return;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(IDMItem::kMimeType), QByteArray::fromStdString(item->toText()));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  ITextDragDrop::execDrag(*drag, Qt::CopyAction | Qt::MoveAction);
  // The drag has ended; a drop took its source with it.
  IDesedit::setDEDragSource(nullptr);
  update();
}

void GlassPane::mouseReleaseEvent(QMouseEvent* event) {
  const PointerButton button = event->button() == Qt::RightButton ? PointerButton::kSecond : PointerButton::kFirst;
  editor_->pointerRelease(event->position().toPoint(), button, modifiersOf(event->modifiers()));
}

void GlassPane::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click opens the settings of the part under the pointer.
  if (event->button() == Qt::LeftButton) editor_->editSettings(editor_->glassAt(event->position().toPoint()));
}

void GlassPane::keyPressEvent(QKeyEvent* event) {
  const QString text = QKeySequence(event->key()).toString();
  editor_->key(text.toStdString(), modifiersOf(event->modifiers()));
}

void GlassPane::dragEnterEvent(QDragEnterEvent* event) {
  if (itemOf(event->mimeData())) event->acceptProposedAction();
}

void GlassPane::dragMoveEvent(QDragMoveEvent* event) {
  const std::optional<IDMItem> item = itemOf(event->mimeData());
  if (!item) return;
  const QPoint at = event->position().toPoint();
  const bool right = event->buttons().testFlag(Qt::RightButton);
  GlassDropSupport* rules = editor_->glassAt(at)->dropSupport();
  const DropDecision d = rules->enterCheck(*item, at, right);
  rules->noteDecision(d);
  if (d.accepted())
    event->acceptProposedAction();
  else
    event->ignore();
}

void GlassPane::dragLeaveEvent(QDragLeaveEvent*) {
  ITextDragDrop::offerDropHelp(this, {});
  GlassDropSupport::removeEmphasis();
}

void GlassPane::dropEvent(QDropEvent* event) {
  const std::optional<IDMItem> item = itemOf(event->mimeData());
  if (!item) return;
  ITextDragDrop::offerDropHelp(this, {});
  if (editor_->drop(*item, event->position().toPoint()).accepted()) event->acceptProposedAction();
  GlassDropSupport::removeEmphasis();
}

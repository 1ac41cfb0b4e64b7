// The pointer actions of the design editor: a press on a glass selects it
// and starts a move, a press on a handle of a selected glass sizes it, a
// press on the window or a canvas draws the band; the release carries the
// action out as one undo entry.
#include <QCursor>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>

#include "gui/partcanvas/arrange/bulkselect.h"
#include "gui/partcanvas/arrange/framesizing.h"
#include "gui/partcanvas/arrange/trackstep.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/glass/selectionframe.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/navigation.h"
#include "gui/partmodel/ormel.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/ihelpwin.h"

namespace {
// The designer's text for a command that cannot run now (its main
// window's, in the same resource library).
constexpr unsigned long kCommandNotAvailableNow = 16212;

// A press that moves less than this far is a click.
constexpr int kDragThreshold = 2;

bool dragged(QPoint from, QPoint to) {
  return (to - from).manhattanLength() >= kDragThreshold;
}
}  // namespace

IDesedit::SelectionMove IDesedit::selectionMoveStart(const std::vector<IGlass*>& glasses) const {
  SelectionMove move;
  if (glasses.empty()) return move;
  for (IGlass* g : glasses) move.from |= g->rectInDesign();
  move.start = move.from;
  IGlass* anchor = std::find(glasses.begin(), glasses.end(), cursoredGlass_) != glasses.end() ? cursoredGlass_
                                                                                              : glasses.front();
  IGlass* parent = anchor->parent();
  if (!parent) return move;
  move.limit = parent->clientRectInDesign();
  move.snaps = parent->isCanvas() && isSnapToGrid();
  if (!move.snaps) return move;
  move.cell = grid_.cellSizeFor(move.limit);
  // In the parent's own coordinates: the anchor goes to the nearest grid
  // point, the group with it.
  const QRect area(QPoint(0, 0), move.limit.size());
  const QPoint at = anchor->rectInDesign().topLeft() - move.limit.topLeft();
  const QPoint lead = anchor->rectInDesign().topLeft() - move.from.topLeft();
  const QPoint onGrid = keptInside(grid_, grid_.findClosest(at, area), move.from.size(), area, lead);
  move.start.moveTopLeft(move.limit.topLeft() + onGrid - lead);
  return move;
}

QRect IDesedit::selectionMovedBy(const SelectionMove& move, QPoint delta) {
  const QRect& start = move.start;
  const QRect& limit = move.limit;
  if (limit.isNull()) return start.translated(delta);
  if (!move.snaps) {
    const auto within = [](int at, int low, int room) { return std::clamp(at, low, std::max(low, low + room)); };
    return QRect(QPoint(within(start.x() + delta.x(), limit.x(), limit.width() - start.width()),
                        within(start.y() + delta.y(), limit.y(), limit.height() - start.height())),
                 start.size());
  }
  // The tracking's snapped step: whole cells, cut by a cell at a time
  // while the group would leave the area.
  TrackState step;
  step.rect = {start.left(), start.top(), start.left() + start.width(), start.top() + start.height()};
  step.limit = {limit.left(), limit.top(), limit.left() + limit.width(), limit.top() + limit.height()};
  step.grid = ISize(move.cell.width(), move.cell.height());
  step.flags = kTrackMove | kTrackSnap;
  long pointerX = 0, pointerY = 0;
  trackRectangleStep(step, snapToGrid(pointerX, delta.x(), move.cell.width()),
                     snapToGrid(pointerY, delta.y(), move.cell.height()));
  return QRect(QPoint(static_cast<int>(step.rect.left), static_cast<int>(step.rect.top)), start.size());
}

namespace {
// The selected glasses a move takes along.
std::vector<IGlass*> moveableGlasses(const std::vector<IGlass*>& selected) {
  std::vector<IGlass*> out;
  std::copy_if(selected.begin(), selected.end(), std::back_inserter(out), [](IGlass* g) { return g->isMoveable(); });
  return out;
}
}  // namespace

std::vector<QRect> IDesedit::trackedOutlines() const {
  std::vector<QRect> out;
  if (action_ == Action::kMove && dragged(pressPoint_, lastPoint_)) {
    const std::vector<IGlass*> moving = moveableGlasses(selection_.glasses());
    const SelectionMove move = selectionMoveStart(moving);
    const QPoint offset = selectionMovedBy(move, lastPoint_ - pressPoint_).topLeft() - move.from.topLeft();
    for (IGlass* g : moving) out.push_back(g->rectInDesign().translated(offset));
  } else if (action_ == Action::kSize && actionGlass_) {
    out.push_back(sizedGlassRect(lastPoint_));
  }
  return out;
}

void IDesedit::pointerPress(QPoint point, PointerButton button, unsigned modifiers) {
  heldModifiers_ = modifiers;
  if (frameDisabled_ || action_ != Action::kNone) return;
  pressPoint_ = lastPoint_ = lastClick_ = point;
  clickEditsText_ = clickSelectsAlone_ = 0;
  if (button != PointerButton::kFirst) return;
  if (!loadedClasses_.empty()) {
    const std::string classes = loadedClasses_;
    loadedClasses_.clear();
    createWithPointer(point, classes);
    return;
  }
  // A click with Ctrl alone toggles the selection and one with Shift alone
  // edits the text, a part loaded or not; any other click makes the part.
  const unsigned mods = modifiers & (kModCtrl | kModShift | kModAlt);
  if (stickyReady() && mods != kModCtrl && mods != kModShift) {
    createSticky(point);
    return;
  }
  // A handle of a selected glass sizes it.
  IGlass* sized = nullptr;
  if (const Handle h = handleUnder(point, &sized); h != Handle::kNone) {
    action_ = Action::kSize;
    actionGlass_ = sized;
    handle_ = h;
    // The part being sized comes in front of its siblings.
    restack(sized);
    return;
  }
  // The strips around a part take a press between their handles.
  for (IGlass* g : selection_.glasses())
    if (!drawnFrameAllowed(*g) && g->window()) {
      const QRect part = g->rectInDesign();
      if (part.adjusted(-kStripHandleSize.width(), -kStripHandleSize.height(), kStripHandleSize.width(),
                        kStripHandleSize.height())
              .contains(point) &&
          !part.contains(point)) {
        restack(g);
        return;
      }
    }
  IGlass* glass = glassAt(point);
  if (glass == designGlass_ || (glass->isCanvas() && !(modifiers & kModCtrl))) {
    if (!(modifiers & (kModCtrl | kModShift))) deselectAll();
    setcursoredGlass(glass, 1);
    action_ = Action::kBand;
    actionGlass_ = glass;
    band_ = QRect();
    lastPoint_ = point;
    return;
  }
  // Ctrl toggles the part in the selection; Shift edits its text on the
  // click (the press cursors it).
  if (mods == kModShift && glass->part()) clickEditsText_ = glass->part()->_get_ul_ID(ev_);
  // A plain click on a part of a larger selection selects it alone; a
  // drag from it moves the whole selection.
  if (!(mods & (kModCtrl | kModShift)) && glass->isSelected() && selection_.size() > 1 && glass->part())
    clickSelectsAlone_ = glass->part()->_get_ul_ID(ev_);
  if (mods == kModCtrl) {
    toggleGlassSelection(*this, glass);
  } else if (!glass->isSelected()) {
    selectGlass(glass, 1);
  }
  if (glass->isSelected()) selection_.setAnchor(glass);
  setcursoredGlass(glass, 1);
  if (glass->isSelected() && glass->isMoveable()) {
    action_ = Action::kMove;
    actionGlass_ = glass;
    setDEDragSource(this);
  }
}

void IDesedit::pointerMove(QPoint point, unsigned modifiers) {
  heldModifiers_ = modifiers;
  if (action_ == Action::kNone) {
    if (stickyReady()) {
      stickyCreationAllowed(point);
      return;
    }
    creation_.allowed = 0;
    if (!pane_) return;
    // Over a handle the sizing pointer of its edges, elsewhere the window's.
    IGlass* under = nullptr;
    const Handle h = handleUnder(point, &under);
    const Qt::CursorShape shape = under ? sizingPointer(handleEdges(h) & under->allowedEdges()) : Qt::ArrowCursor;
    if (shape != Qt::ArrowCursor)
      pane_->setCursor(shape);
    else if (pane_->testAttribute(Qt::WA_SetCursor))
      pane_->unsetCursor();
    return;
  }
  lastPoint_ = point;
  if (action_ == Action::kBand) band_ = bandRect(pressPoint_, point, kLargestBand);
  if (pane_) pane_->update();
}

void IDesedit::pointerRelease(QPoint point, PointerButton button, unsigned modifiers) {
  heldModifiers_ = modifiers;
  if (button != PointerButton::kFirst) {
    // The second button asks for the pop-up menu of the glass under it;
    // other buttons do nothing while a part is loaded.
    if (action_ == Action::kNone && !frameDisabled_ && !stickyReady()) requestPopup(glassAt(point), point);
    return;
  }
  lastPoint_ = point;
  const Action action = action_;
  action_ = Action::kNone;
  const unsigned long editsText = std::exchange(clickEditsText_, 0ul);
  const unsigned long selectsAlone = std::exchange(clickSelectsAlone_, 0ul);
  switch (action) {
    case Action::kMove:
      finishMove(point, modifiers);
      setDEDragSource(nullptr);
      break;
    case Action::kSize:
      finishSize(point);
      break;
    case Action::kBand:
      band_ = bandRect(pressPoint_, point, kLargestBand);
      finishBand();
      break;
    case Action::kNone:
    case Action::kCreate:
      break;
  }
  actionGlass_ = nullptr;
  band_ = QRect();
  if (pane_) pane_->update();
  if (editsText && !dragged(pressPoint_, point)) editText(glassOf(partWithId(editsText)));
  if (selectsAlone && !dragged(pressPoint_, point))
    if (IGlass* alone = glassOf(partWithId(selectsAlone))) selectGlass(alone, 1);
}

void IDesedit::finishMove(QPoint point, unsigned modifiers) {
  if (!dragged(pressPoint_, point) || !actionGlass_) return;
  IGlass* anchor = selection_.anchor() ? selection_.anchor() : actionGlass_;
  std::vector<IGlass*> glasses(selection_.glasses().begin(), selection_.glasses().end());
  // Released over another part that holds children: the parts go into it,
  // the anchor's corner on that part's grid.
  const bool copying = (modifiers & kModCtrl) != 0;
  IGlass* target = copying ? nullptr : moveTargetAt(point);
  if (target && target != anchor->parent() && target->rectInDesign().contains(point)) {
    const QPoint corner = anchor->rectInDesign().topLeft();
    if (moveIntoParent(glasses, target, snapped(corner + point - pressPoint_, target) - corner)) return;
  }
  // Within their parent the parts stay inside it, snapped as the grid says.
  const std::vector<IGlass*> moving = moveableGlasses(glasses);
  const SelectionMove move = selectionMoveStart(moving.empty() ? glasses : moving);
  const QRect moved = selectionMovedBy(move, point - pressPoint_);
  const QPoint offset = moved.topLeft() - move.from.topLeft();
  // Ctrl copies: the originals stay, the copies stand where the move ended.
  if (copying) {
    copyParts(glasses, anchor->parent(), offset);
    return;
  }
  if (moved == move.start) return;
  std::vector<std::pair<IGlass*, QRect>> moves;
  for (IGlass* g : moving) moves.emplace_back(g, g->rectInDesign().translated(offset));
  moveParts(moves);
}

void IDesedit::restack(IGlass* glass) {
  if (!glass || glass == designGlass_ || !glass->part() || ev_->_major != ormel::NO_EXCEPTION) return;
  // A part that cannot be restacked stays where it is; its failure goes no further.
  glass->geometry().restack();
  // A window raised in the designed window stays under the glasses.
  refreshGlasses();
}

bool IDesedit::showsHandles(const IGlass* glass) const {
  if (!glass || selection_.glasses().size() != 1 || !selection_.contains(glass)) return false;
  if (glass->sizingDirections() == 0 || glass->allowedEdges() == 0) return false;
  return glass != designGlass_ || mayDesignWindowBeSized(*this);
}

Handle IDesedit::handleUnder(QPoint point, IGlass** glass) const {
  for (IGlass* g : selection_.glasses()) {
    // An outlined part has no handles; a strip frame in outline mode
    // sizes from any point of its border.
    const bool outline = !showsHandles(g);
    if (outline && (drawnFrameAllowed(*g) || !g->window())) continue;
    if (g->sizingDirections() == 0 || (g == designGlass_ && !mayDesignWindowBeSized(*this))) continue;
    // A frame that lets nothing be sized has no handles to grab.
    const SelectionFrame& settings = selectionFrameOf(g);
    if (!settings.sizingEnabled()) continue;
    // A part drawn on in place has its handles over it, the others in the strips around it.
    const Handle h = drawnFrameAllowed(*g) || !g->window()
                         ? handleAt(g->rectInDesign(), point, settings.handleSize())
                         : handleOfEdges(stripFrameHitTest(g->rectInDesign(), point, kStripHandleSize, kAllEdges, outline));
    if ((handleEdges(h) & g->allowedEdges()) != 0) {
      if (glass) *glass = g;
      return h;
    }
  }
  return Handle::kNone;
}

QRect IDesedit::sizedGlassRect(QPoint point) const {
  // A corner handle moves only the edges of it that the part lets move.
  const QRect start = actionGlass_->rectInDesign();
  // A part's handles lie inside it: dragged, it keeps room for a handle
  // and the border beside it.
  const QSize least = actionGlass_ == designGlass_ ? QSize(1, 1) : selectionFrameOf(actionGlass_).leastSize();
  QRect sized = keepFixedEdges(sizedByHandle(start, handle_, point - pressPoint_, least), start,
                               actionGlass_->allowedEdges());
  // The designed window keeps its smallest size (its origin stays).
  if (actionGlass_ == designGlass_)
    sized.setSize(sized.size().expandedTo(designWindowMinimum(*this, kDesignWindowLeastByHandle)));
  return sized;
}

void IDesedit::finishSize(QPoint point) {
  if (!actionGlass_ || !dragged(pressPoint_, point)) return;
  QRect sized = sizedGlassRect(point);
  if (grid_.getSnapControlsToGrid()) {
    // The edges the handle moved go to the grid.
    const QRect before = actionGlass_->rectInDesign();
    const QPoint topLeft = snapped(sized.topLeft(), actionGlass_->parent());
    const QPoint farCorner = snapped(sized.topLeft() + QPoint(sized.width(), sized.height()), actionGlass_->parent());
    int left = sized.left() != before.left() ? topLeft.x() : sized.left();
    int top = sized.top() != before.top() ? topLeft.y() : sized.top();
    int right = sized.right() != before.right() ? farCorner.x() : sized.left() + sized.width();
    int bottom = sized.bottom() != before.bottom() ? farCorner.y() : sized.top() + sized.height();
    if (right - left >= 1 && bottom - top >= 1) sized = QRect(left, top, right - left, bottom - top);
  }
  moveParts({{actionGlass_, sized}});
}

void IDesedit::finishBand() {
  if (!actionGlass_ || band_.width() < kDragThreshold || band_.height() < kDragThreshold) return;
  // The band selects the children of the glass it started on that lie inside it.
  IGlass* within = actionGlass_;
  if (within == designGlass_ && clientAreaGlass_ && clientAreaGlass_->rectInDesign().contains(pressPoint_))
    within = clientAreaGlass_;
  selectGlassesInBand(*this, within, band_);
}

namespace {

// While a handle is dragged, the arrow keys move the pointer by these
// steps, Ctrl by the larger ones.
constexpr int kSizingKeyStep = 5;
constexpr int kSizingLargeKeyStep = 23;

// The Escape and Enter keys, by either of their names.
bool isEscape(const std::string& name) { return name == "Esc" || name == "Escape"; }
bool isEnter(const std::string& name) { return name == "Return" || name == "Enter"; }

}  // namespace

void IDesedit::cancelPointerAction() {
  if (action_ != Action::kBand && action_ != Action::kSize && action_ != Action::kMove) return;
  // The band selects nothing; the part sized keeps its rectangle; the parts
  // moved stay where they are, selected as they were, and nothing is
  // recorded.
  if (action_ == Action::kMove) setDEDragSource(nullptr);
  action_ = Action::kNone;
  actionGlass_ = nullptr;
  band_ = QRect();
  clickEditsText_ = clickSelectsAlone_ = 0;
  if (pane_) pane_->update();
}

bool IDesedit::movePointerByKey(const std::string& name, unsigned modifiers) {
  const int step = modifiers & kModCtrl ? kSizingLargeKeyStep : kSizingKeyStep;
  // Page Up and Page Down go up and down, with Shift sideways.
  const bool sideways = (modifiers & kModShift) != 0;
  static const std::map<std::string, QPoint> directions = {
      {"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, -1}}, {"Down", {0, 1}}};
  QPoint direction;
  if (const auto found = directions.find(name); found != directions.end())
    direction = found->second;
  else if (name == "PgUp" || name == "PageUp")
    direction = sideways ? QPoint(-1, 0) : QPoint(0, -1);
  else if (name == "PgDown" || name == "PageDown")
    direction = sideways ? QPoint(1, 0) : QPoint(0, 1);
  else
    return false;
  // The pointer moves and the action under way follows it.
  const QPoint to = lastPoint_ + direction * step;
  if (pane_) QCursor::setPos(pane_->mapToGlobal(to));
  pointerMove(to, modifiers);
  return true;
}

bool IDesedit::sizingKey(const std::string& name, unsigned modifiers) {
  if (action_ != Action::kSize) return false;
  if (isEscape(name)) {
    cancelPointerAction();
    return true;
  }
  if (isEnter(name)) {
    // Completed where the pointer is, as if the button were let go.
    pointerRelease(lastPoint_, PointerButton::kFirst, modifiers);
    return true;
  }
  movePointerByKey(name, modifiers);  // other keys do nothing while sizing
  return true;
}

void IDesedit::key(const std::string& name, unsigned modifiers) {
  static const std::map<std::string, unsigned long> keys = {
      {"Del", editcmd::kClear}, {"Delete", editcmd::kClear}};
  if (sizingKey(name, modifiers)) return;
  const unsigned mods = modifiers & (kModCtrl | kModShift | kModAlt);
  // Escape during a move ends it moving nothing; the other keys go on.
  if (action_ == Action::kMove && isEscape(name)) {
    cancelPointerAction();
    return;
  }
  if (action_ == Action::kBand) {
    // Escape ends the band selecting nothing, Enter completes it where the
    // pointer is, the arrow and page keys move the pointer and the band
    // follows; other keys leave it.
    if (isEscape(name))
      cancelPointerAction();
    else if (isEnter(name))
      pointerRelease(lastPoint_, PointerButton::kFirst, modifiers);
    else
      movePointerByKey(name, modifiers);
    return;
  }
  // A character typed while a part is loaded turns creation off.
  if (name.size() == 1 && stickyReady()) {
    unloadPointer();
    if (pane_) pane_->unsetCursor();
    return;
  }
  // Alt+Insert makes another part like the cursored one, with Ctrl too its
  // default child; not for a part selected with others. When the editor
  // cannot now, it says so.
  if ((name == "Ins" || name == "Insert") && (mods == kModAlt || mods == (kModCtrl | kModAlt))) {
    const bool child = mods & kModCtrl;
    const unsigned long id = child ? editcmd::kAddDefaultChild : editcmd::kCreateAnother;
    if (!isCommandValid(id)) {
      showEditorMessage(*this, child ? kCommandNotAvailableNow : resid::kAnotherPartLikeCannotMadeNow,
                        messageBoxOwner(), nullptr);
      return;
    }
    if (!(cursoredGlass()->isSelected() && selection_.size() > 1)) command(id);
    return;
  }
  // Ctrl with a character: copy, paste, cut, undo, select all ("/") and
  // select nothing ("\\").
  if ((modifiers & kModCtrl) && !(modifiers & kModAlt)) {
    static const std::map<std::string, unsigned long> ctrlKeys = {
        {"C", editcmd::kCopy},        {"V", editcmd::kPaste}, {"X", editcmd::kCut},
        {"Z", editcmd::kUndo},        {"/", editcmd::kSelectAll},
        {"\\", editcmd::kSelectDesignGlass}};
    if (const auto found = ctrlKeys.find(name); found != ctrlKeys.end()) {
      command(found->second);
      return;
    }
  }
  // Alt+Z shows the cursored part in the project's parts list.
  if (name == "Z" && (modifiers & (kModCtrl | kModShift | kModAlt)) == kModAlt) {
    if (IGlass* glass = cursoredGlass(); glass && glass->part()) notifyPartChosen(*this, glass->part());
    return;
  }
  if (name == "F1") {
    // The help of the cursored part's kind, from the designer's help
    // library; a kind it has none for gets the designed window's.
    if (PWindow* part = cursoredGlass() ? cursoredGlass()->part() : nullptr; part && NylGlobal::pNylHelp)
      if (const M_PWindow* meta = part->metaclassObject()) {
        const unsigned long panel = meta->getIconID(ev_, part->get_ulVP(ev_));
        if (NylGlobal::pNylHelp->hasPanel(panel)) {
          NylGlobal::showHelpPanel(panel);
          return;
        }
      }
    requestFrameHelp(frame_.get(), kSizingFrameId);
    return;
  }
  if (name == "F10" && (modifiers & kModShift) && !(modifiers & kModCtrl)) {
    showPopUpMenuFromKeyboard();
    return;
  }
  // The menu key: with Alt alone it maximizes the window, with Shift alone
  // it opens the cursored part's pop-up menu, with Alt and Ctrl or Shift it
  // closes the window; otherwise nothing.
  if (name == "Menu") {
    if (mods == kModAlt)
      command(editcmd::kMaximize);
    else if (mods == kModShift)
      showPopUpMenuFromKeyboard();
    else if ((mods & kModAlt) && (mods & (kModCtrl | kModShift)))
      closeAfterTheKey();
    return;
  }
  if (isEnter(name)) {
    // The cursored part's settings; with Alt its text edited in place,
    // with Ctrl a duplicate.
    IGlass* glass = cursoredGlass() ? cursoredGlass() : designGlass_;
    if (!(modifiers & (kModAlt | kModCtrl)))
      editSettings(glass);
    else if ((modifiers & kModAlt) && !(modifiers & (kModCtrl | kModShift)))
      editText(glass);
    else if ((modifiers & kModCtrl) && !(modifiers & kModShift))
      command(editcmd::kDuplicate);
    return;
  }
  // Tab and Backtab go along the tab stops, with Ctrl between the regions.
  if ((name == "Tab" || name == "Backtab") && !(modifiers & kModAlt)) {
    const bool forward = name == "Tab";
    if (forward && (modifiers & kModShift) && !(modifiers & kModCtrl)) return;
    const char* step = modifiers & kModCtrl ? (forward ? "Next region" : "Previous region")
                                            : (forward ? "Next tab stop" : "Previous tab stop");
    if (const unsigned long id = commandNamed(step)) command(id);
    return;
  }
  // Space selects the cursored part alone, Ctrl+Space toggles it.
  if (name == "Space") {
    if (IGlass* glass = cursoredGlass()) {
      if (!(modifiers & kModCtrl))
        selectGlass(glass, 1);
      else
        toggleGlassSelection(*this, glass);
    }
    return;
  }
  // Alt+Backspace undoes, with Shift too it redoes.
  if (name == "Backspace" && (modifiers & kModAlt)) {
    command(modifiers & kModShift ? editcmd::kRedo : editcmd::kUndo);
    return;
  }
  // The keys of the commands: Insert with Ctrl copies, with Shift pastes at
  // the pointer; Shift+Delete cuts; Alt with F4, F5, F7 and F8 closes,
  // restores, moves and sizes, with F9 and F10 it closes.
  static const struct {
    const char* key;
    unsigned mods;
    unsigned long id;
  } kCommandKeys[] = {
      {"Ins", kModCtrl, editcmd::kCopy},          {"Ins", kModShift, editcmd::kPaste},
      {"Del", kModShift, editcmd::kCut},          {"F4", kModAlt, editcmd::kClose},
      {"F5", kModAlt, editcmd::kRestore},         {"F7", kModAlt, editcmd::kMove},
      {"F8", kModAlt, editcmd::kSize},          {"F9", kModAlt, editcmd::kClose},
      {"F10", kModAlt, editcmd::kClose},
  };
  for (const auto& k : kCommandKeys) {
    if (name != k.key || mods != k.mods) continue;
    if (k.id == editcmd::kPaste && getDesWin()) lastClick_ = getDesWin()->mapFromGlobal(QCursor::pos());
    if (k.id == editcmd::kClose) {
      closeAfterTheKey();
      return;
    }
    command(k.id);
    return;
  }
  if (isEscape(name)) {
    loadedClasses_.clear();
    deselectAll();
    return;
  }
  // The arrow keys move the cursor: Left and Right to the part beside it,
  // Up and Down to the part above or below it, with Ctrl a level up to
  // the parent or down into the children.
  if (name == "Left" || name == "Right") {
    setNextControl(*this, name == "Right", 1);
    return;
  }
  if (name == "Up" || name == "Down") {
    if (modifiers & kModCtrl)
      setNextLevel(*this, name == "Down");
    else
      setNextControl(*this, name == "Down", 0);
    return;
  }
  // Delete alone clears; with other keys held it does nothing.
  if (const auto found = keys.find(name); found != keys.end() && mods == 0) command(found->second);
}

void IDesedit::closeAfterTheKey() {
  // After the key's event: the close takes the windows away.
  QTimer::singleShot(0, frame_.get(), [this] { command(editcmd::kClose); });
}

void IDesedit::showPopUpMenuFromKeyboard() {
  // The menu of the cursored glass, or of the design glass when none has
  // the cursor: at the pointer when it lies on that part, else in its middle.
  IGlass* glass = cursoredGlass() ? cursoredGlass() : designGlass_;
  QWidget* design = getDesWin();
  if (!glass || !design || frameDisabled_) return;
  const QRect r = glass->rectInDesign();
  QPoint at = design->mapFromGlobal(QCursor::pos());
  if (!r.contains(at)) at = r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
  lastClick_ = at;
  requestPopup(glass, at);
}

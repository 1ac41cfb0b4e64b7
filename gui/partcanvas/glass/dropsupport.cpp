/*
 * Decides whether an item dragged over a glass may be dropped, on which part, and which indicator
 * the user sees. enterCheck picks the target glass, follows one branch by the item's renderings,
 * then stores the proposed parent and reason and moves the emphasis frame. It does not offer help
 * itself: noteDecision does that from a decision, and leave and the destructor withdraw it. The
 * emphasis is shared by the whole process, so removing it through one glass clears the frame
 * whichever glass it was drawn for.
 */
#include "gui/partcanvas/glass/dropsupport.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <sstream>

#include "gui/partcanvas/editorhooks.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/ormelmanager.h"
#include "platform/classlib/gui/itextdrag.h"

namespace {

// Splits at white space; runs of blanks give no empty words.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A soft refusal: "not here" over a part that draws its children on
// itself (the user may go on moving), else "never".
DropIndicator softRefusal(const IGlass* target) {
  // The parent counts as well, so a child lying on such a part also gets "not here". A null target
  // gives "never".
  const IGlass* parent = target ? target->parent() : nullptr;
  const bool drawnOn = (target && target->childrenAreDrawnOn()) || (parent && parent->childrenAreDrawnOn());
  return drawnOn ? DropIndicator::kNotHere : DropIndicator::kNever;
}

// The frame drawn around the part a drag would drop into: a see-through
// window over the drawing window (and so over its child windows) that
// takes no pointer or drag events.
class EmphasisFrame : public QWidget {
public:
  // The frame is inset from the part: a 100 by 50 rectangle at (0,0) becomes 96 by 47 at (1,1).
  EmphasisFrame(QWidget* window, QRect around) : QWidget(window), frame_(around.adjusted(1, 1, -3, -2)) {
    setObjectName("dropemphasis");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(window->rect());
    raise();
    show();
  }
  QRect frame() const { return frame_; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    // A one-pixel pen paints one pixel beyond the rectangle's width and height, so one is taken
    // off each to keep the outline inside frame_.
    painter.drawRect(frame_.adjusted(0, 0, -1, -1));
  }

private:
  QRect frame_;
};

// The one emphasis of the process (there is one drag at a time).
struct Emphasis {
  // Only compared with other glasses, never dereferenced. The frame is a child of the window it
  // covers and can be destroyed with it; the QPointer then becomes null.
  const IGlass* glass = nullptr;
  QPointer<EmphasisFrame> frame;
};
Emphasis& emphasis() {
  static Emphasis current;
  return current;
}

// Draws the emphasis around the glass's part, unless it is already there.
void moveEmphasis(const IGlass* glass) {
  Emphasis& e = emphasis();
  // The same glass with a living frame needs no work, which avoids rebuilding the widget on
  // repeated calls. If the frame went away with its window, the same glass gets a new one.
  if (glass == e.glass && (e.frame || !glass)) return;
  GlassDropSupport::removeEmphasis();
  if (!glass || !glass->part()) return;
  const IGlass* parent = glass->parent();
  // A part drawn on its parent is framed in the parent's window, at its own rectangle; any other
  // part has its own window framed whole.
  const bool onParent = parent && parent->window() && glass->part()->drawnOnParent(glass->editor()->environment());
  QWidget* window = onParent ? parent->window() : glass->window();
  if (!window) return;
  QRect around(QPoint(0, 0), window->size());
  if (onParent) {
    QWidget* design = glass->editor()->getDesWin();
    const QRect r = glass->rectInDesign();
    // The rectangle is in design window coordinates, so its corner goes through global coordinates
    // into the parent's window; the size needs no change.
    around = QRect(design ? window->mapFromGlobal(design->mapToGlobal(r.topLeft())) : r.topLeft(), r.size());
  }
  e.glass = glass;
  e.frame = new EmphasisFrame(window, around);
}

}  // namespace

void GlassDropSupport::removeEmphasis() {
  Emphasis& e = emphasis();
  e.glass = nullptr;
  // Deleting null does nothing, and the QPointer clears itself when the widget dies, so repeated
  // calls are harmless.
  delete e.frame.data();
}

QWidget* GlassDropSupport::emphasisWindow() { return emphasis().frame; }

void GlassDropSupport::setDatabaseReferenceRule(ReferenceRule rule) { editorHooks().databaseReferenceRule = rule; }

GlassDropSupport::GlassDropSupport(IGlass* glass) : glass_(glass) {}

// The offered help captures this object, so the offer must not outlive it.
GlassDropSupport::~GlassDropSupport() { withdrawHelp(); }

void GlassDropSupport::showHelp() const { NylGlobal::showHelpPanel(helpForReason()); }

void GlassDropSupport::noteDecision(const DropDecision& decision) {
  // The drag is over this glass now: its decision replaces any other's offer.
  ITextDragDrop::offerDropHelp(this, decision.accepted() ? ITextDragDrop::DropHelp() : [this] { showHelp(); });
}

void GlassDropSupport::withdrawHelp() { ITextDragDrop::withdrawDropHelp(this); }

std::string GlassDropSupport::browserClassNames(const std::string& itemName) {
  std::string out;
  for (const std::string& word : words(itemName)) {
    // Keeps what follows the second period of each word and skips words with fewer than two:
    // "a.b.Foo x.Bar c.d.E.F" gives "Foo E.F".
    const std::size_t first = word.find('.');
    const std::size_t second = first == std::string::npos ? first : word.find('.', first + 1);
    if (second == std::string::npos) continue;
    out += word.substr(second + 1) + " ";
  }
  if (!out.empty()) out.pop_back();
  return out;
}

IGlass* GlassDropSupport::effectiveTarget(QPoint point) const {
  // The point is compared in design window coordinates. The first child that has a window and
  // contains it wins; children without a window are passed over.
  if (!glass_->childrenAreDrawnOn()) return glass_;
  for (IGlass* child : glass_->children())
    if (child->window() && child->rectInDesign().contains(point)) return child;
  return glass_;
}

void GlassDropSupport::creationRule(const IDMItem& item, IGlass* target, DropDecision& d) {
  IDesedit* editor = glass_->editor();
  // Only a browser item's name needs its prefixes cut off; any other item's name is taken as the
  // class list itself.
  d.classNames = item.hasRendering(rendering::kBrowserItem) ? browserClassNames(item.name()) : item.name();
  d.toParent = false;
  std::vector<std::string> classes;
  if (!parseClassList(classes, d.classNames)) {
    // More parts than a list may make at once, or a malformed list.
    editor->showMessage(resid::kTooManyParts, d.classNames.substr(0, 80));
    d.indicator = DropIndicator::kNever;
    d.reason = reason_none;
    return;
  }
  try {
    bool allowed = !classes.empty();
    // The whole list is judged as one: a single class refused here refuses them all, and a single
    // class that may not be a direct child sends them all to the parent.
    for (const std::string& name : classes)
      if (!editor->mayBeCreatedAsChild(name, target)) {
        allowed = false;
        break;
      }
    bool direct = allowed;
    for (const std::string& name : classes)
      if (direct && !editor->mayBeCreatedAsDirectChild(name, target)) direct = false;
    if (allowed && direct) {
      d.reason = reason_directTargetAllowsIt;
    } else {
      d.toParent = true;
      PWindow* parent = target->parentPWindow();
      if (allowed) {
        if (parent) {
          d.proposedParent = parent;
          d.targetGlass = target->parent();
        }
        d.reason = reason_parentAllowsIt;
      } else {
        d.reason = parent ? reason_partTypeNotAllowedOnParentOrSelf : reason_directCantAndNoParent;
      }
    }
    if (allowed) {
      // An operation is offered only on acceptance; a refusal leaves the decision's initial value.
      d.offered = IDMItem::kOpDefault;
      d.indicator = DropIndicator::kOk;
    } else {
      d.indicator = softRefusal(target);
    }
  } catch (const MgrException& e) {
    // Shown once the drag's event has been handled.
    showEditorMessage(*editor, resid::kCreationCheckFailed, editor->sizingFrame(), editor,
                      std::to_string(e.errorNumber()));
    d.indicator = DropIndicator::kNever;
    d.reason = reason_none;
  }
}

DropDecision GlassDropSupport::enterCheck(const IDMItem& item, QPoint point, bool rightButton) {
  DropDecision d;
  IDesedit* editor = glass_->editor();
  // Cleared first so that the checks do not run under the previous decision's setting; the new one
  // is stored after the branches.
  editor->setDropToParent(0);
  IGlass* target = effectiveTarget(point);
  d.proposedParent = target->part();
  d.targetGlass = target;

  // Tested before the renderings, so it refuses whatever the item carries.
  if (rightButton && target == editor->pdesignGlassAsGlass()) {
    d.indicator = DropIndicator::kNever;
    d.reason = reason_rightButtonOnDesignGlass;
  } else if (item.hasRendering(rendering::kBrowserItem) || item.hasRendering(rendering::kCreatePart)) {
    creationRule(item, target, d);
  } else if (item.hasRendering(rendering::kCreateUserPart)) {
    if (item.hasRendering(rendering::kTopLevelPart)) {
      d.reason = reason_noFramesAllowed;
      d.indicator = DropIndicator::kNever;
    } else {
      d.reason = reason_udpAlwaysAcceptedAtTop;
      d.indicator = DropIndicator::kOk;
      // A target that takes no children passes the part to its parent. Only that one level is
      // tried: a parent that takes none either means refusal.
      if (!target->mayHaveChildren()) {
        d.toParent = true;
        if (IGlass* parent = target->parent()) {
          d.proposedParent = parent->part();
          d.targetGlass = parent;
          if (!parent->mayHaveChildren()) {
            d.indicator = DropIndicator::kNever;
            d.reason = reason_partTypeNotAllowedOnParentOrSelf;
          }
        }
      }
    }
  } else if (item.hasRendering(rendering::kTransferPart)) {
    // The move check needs the source editor object itself, which exists only when the drag began
    // in this process.
    IDesedit* source = IDesedit::DEDragSource();
    if (!source || !item.fromThisProcess()) {
      d.indicator = DropIndicator::kNever;
      d.reason = reason_noCrossProcessDrop;
    } else {
      const IDMItem::Operation asked = item.operation();
      const bool known = asked == IDMItem::kOpDefault || asked == IDMItem::kOpCopy || asked == IDMItem::kOpMove ||
                         asked == IDMItem::kOpPassThrough;
      // Pass-through is kept as asked; copy and move are both offered as the default operation.
      d.offered = asked == IDMItem::kOpPassThrough ? IDMItem::kOpPassThrough : IDMItem::kOpDefault;
      if (!known) {
        d.indicator = softRefusal(target);
        d.reason = reason_unknownOperation;
      } else if (editor->isMoveValid(target, source, 0)) {
        d.reason = reason_directTargetAllowsIt;
        // The target is tried before its parent, so the nearest valid place wins.
        d.indicator = DropIndicator::kOk;
      } else if (IGlass* parent = target->parent(); parent && editor->isMoveValid(parent, source, 0)) {
        d.proposedParent = parent->part();
        d.targetGlass = parent;
        d.toParent = true;
        d.reason = reason_parentAllowsIt;
        d.indicator = DropIndicator::kOk;
      } else {
        d.indicator = softRefusal(target);
        d.reason = target->parent() ? reason_partTypeNotAllowedOnParentOrSelf : reason_directCantAndNoParent;
      }
    }
  } else {
    // No rendering of the editor's own: a database reference, or nothing.
    d.reason = reason_notVeskoType;
    // The rule receives the decision and returns true when it has taken the item; without a rule,
    // or when it declines, the soft refusal applies.
    if (auto rule = editorHooks().databaseReferenceRule; !rule || !rule(target, item, d)) d.indicator = softRefusal(target);
  }
  editor->setDropToParent(d.toParent ? 1 : 0);
  proposedParent_ = d.proposedParent;
  reason_ = d.reason;
  // The frame follows the decision's target glass, on refusals too.
  moveEmphasis(d.targetGlass);
  return d;
}

void GlassDropSupport::leave() {
  // The stored reason is kept; only the proposed parent is cleared.
  proposedParent_ = nullptr;
  removeEmphasis();
  withdrawHelp();
}

// The drop rules of every glass: whether parts dragged from the palette, a
// browser, as a user-defined part or out of a design editor may be dropped
// on a glass, which part would become their parent, and why.
#pragma once

#include <QPoint>

#include <string>

#include "gui/partcanvas/resourceids.h"

#include "platform/classlib/gui/idragitem.h"
#include "platform/win/exports.h"

class QWidget;

class IGlass;
class PWindow;

enum DropReason : int {
  reason_none = 0,
  reason_directTargetAllowsIt = 1,
  reason_parentAllowsIt = 2,
  reason_multiplePartsNotAllowed = 3,
  reason_menuAlreadyDropped = 4,
  reason_notVeskoType = 5,
  reason_noTargetGlass = 6,
  reason_noTargetPWindow = 7,
  reason_partTypeNotAllowed = 8,
  reason_partTypeNotAllowedOnParentOrSelf = 9,
  reason_directCantAndNoParent = 10,
  reason_multiplePartsNotAllowedOnParent = 11,
  reason_noCrossProcessDrop = 12,
  reason_unknownOperation = 13,
  reason_udpAlwaysAcceptedAtTop = 14,
  reason_noFramesAllowed = 15,
  reason_rightButtonOnDesignGlass = 16,
};

// The renderings of the editor's drag items.
namespace rendering {
inline constexpr const char* kCreatePart = "V4R2_CreateOrmelPart";
inline constexpr const char* kBrowserItem = "V4R2_BrowserItem";
inline constexpr const char* kCreateUserPart = "V4R2_CreateUserPart";
inline constexpr const char* kTopLevelPart = "V4R2_TopLevelPart";
inline constexpr const char* kTransferPart = "V4R2_TransferPart";
inline constexpr const char* kFakePdType = "FakePdType";
}  // namespace rendering

// The help panel of a reason.
inline constexpr unsigned long kDropHelpBase = resid::kDropRefusedModelFailed;
inline unsigned long dropHelpPanel(int reason) { return kDropHelpBase + static_cast<unsigned long>(reason); }

// What a check decided.
struct DropDecision {
  DropIndicator indicator = DropIndicator::kNever;
  int reason = reason_none;
  PWindow* proposedParent = nullptr;
  // The glass the parts go into (the proposed parent's glass).
  IGlass* targetGlass = nullptr;
  bool toParent = false;           // the editor's drop-to-parent flag
  std::string classNames;          // the blank-separated classes of a creation
  // A database reference's classes, one word per part of each item ("0"
  // for one not made), from which classNames was built.
  std::string translatedClassNames;
  IDMItem::Operation offered = IDMItem::kOpDefault;
  bool accepted() const { return indicator == DropIndicator::kOk; }
};

class PLAT_EXPORT GlassDropSupport {
public:
  explicit GlassDropSupport(IGlass* glass);
  virtual ~GlassDropSupport();

  // The rules for the item at `point` (design window coordinates);
  // `rightButton` when the second button is down.
  DropDecision enterCheck(const IDMItem& item, QPoint point, bool rightButton);
  // Forgets the proposed parent and removes the emphasis.
  void leave();
  // The frame around the proposed parent drawn while a drag is over a
  // glass: removed (its windows repaint) when the drag leaves or drops.
  static void removeEmphasis();
  // The see-through window that draws it; null when none is shown.
  static QWidget* emphasisWindow();
  // The help panel of the last decision's reason.
  unsigned long helpForReason() const { return dropHelpPanel(reason_); }
  // Shows that panel in the designer's help window (nothing without one).
  void showHelp() const;
  // Tells the class library of a decision over this glass: for a refusal
  // the help key during the drag shows the reason's help, an acceptance
  // takes that offer back. withdrawHelp takes it back when the drag
  // leaves or drops.
  void noteDecision(const DropDecision& decision);
  void withdrawHelp();
  int reason() const { return reason_; }
  PWindow* proposedParent() const { return proposedParent_; }

  // The database-reference rule for items that carry none of the editor's
  // renderings: true when it takes the item (it fills the decision).
  using ReferenceRule = bool (*)(IGlass* target, const IDMItem& item, DropDecision& decision);
  static void setDatabaseReferenceRule(ReferenceRule rule);

  // The class list of a browser item: the text after the second dot of
  // each word, joined by single blanks.
  static std::string browserClassNames(const std::string& itemName);
  // The glass a drop at `point` lands on: the child under the point of a
  // part that draws its children on itself, else this glass.
  IGlass* effectiveTarget(QPoint point) const;

private:
  void creationRule(const IDMItem& item, IGlass* target, DropDecision& d);
  PWindow* proposedParent_ = nullptr;
  int reason_ = reason_none;
  IGlass* glass_;
};

// SelectionList: the editor's selected glasses, all under one parent, with
// the anchor (the glass the align and size commands measure against).
#pragma once

#include <vector>

#include "platform/win/exports.h"

class IGlass;

class PLAT_EXPORT SelectionList {
public:
  // Hears every glass that a selection list selects (exclusive when it is
  // then the list's only one) or deselects (exclusive then), also each
  // glass of a list being emptied. One for the process: the designer's
  // parts list.
  using Receiver = void (*)(IGlass* glass, bool selected, bool exclusive);
  static void setReceiver(Receiver receiver);

  // Adds the glass; a glass under another parent, or a second one under a
  // parent that is not a canvas, first empties the list.
  void select(IGlass* glass);
  // The glass alone.
  void selectExclusive(IGlass* glass);
  void deselect(IGlass* glass);
  // A glass that goes away: deselected, and no longer the anchor.
  void forget(IGlass* glass);
  void clear();
  bool contains(const IGlass* glass) const;
  const std::vector<IGlass*>& glasses() const { return glasses_; }
  std::size_t size() const { return glasses_.size(); }
  bool empty() const { return glasses_.empty(); }
  // The glass the editor last named with setAnchor (its cursored glass,
  // which need not be selected); null while the selection is empty.
  IGlass* anchor() const { return anchor_; }
  // Names the anchor; nothing while the selection is empty.
  void setAnchor(IGlass* glass);
  // The selected glass drawn as the reference: the anchor, or while the
  // anchor is not selected, the oldest selected glass.
  bool showsAsAnchor(const IGlass* glass) const;
  // The common parent of the selected glasses; null when empty.
  IGlass* parent() const;

private:
  std::vector<IGlass*> glasses_;
  IGlass* anchor_ = nullptr;
};

// The status window along an edge of a frame: panes side by side, each
// ending at a right edge in pixels, each with a text, a border (sunken by
// default, raised or none) and the text left, centred or right-aligned.
#pragma once
#include <vector>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/win/exports.h"

class IFrameWindow;

class PLAT_EXPORT IStatusBar : public IControl {
public:
  enum Border { sunken = 0, raised = 1, noBorder = 2 };
  enum Alignment { left = 0, centred = 1, right = 2 };
  // A bar of the frame, placed by the frame's owner as an extension.
  IStatusBar(unsigned long id, IFrameWindow* frame);
  ~IStatusBar() override;
  // One pane per right edge (at most 255), replacing the panes there were;
  // texts of panes that stay are kept.
  IStatusBar& setPanes(const std::vector<unsigned long>& rightEdges);
  unsigned long paneCount() const;
  unsigned long paneRightEdge(unsigned long pane) const;
  // Nothing happens for a pane that is not there.
  IStatusBar& setPaneText(unsigned long pane, const IString& text, Border border = sunken,
                          Alignment alignment = left);
  IString paneText(unsigned long pane) const;
  // The bar's height for one line of its font.
  unsigned long preferredHeight() const;
  // The grip at the bar's right end that sizes the frame; none at first.
  IStatusBar& showSizeGrip(bool on);
  bool hasSizeGrip() const;
};

// The rulers beside the design area: column scale and row numbers.
#include "forms/formclient/design/designpage.h"

#include "forms/formclient/design/areashared.h"

// ---- rulers --------------------------------------------------------------------------------

DesignRuler::DesignRuler(unsigned long id, IWindow* parent, bool across)
    : ICanvas(id, parent, parent), horizontal(across) {
  IPaintHandler::handleEventsFor(this);
}

// Ends the paint handling the constructor began, while the window and handler bases still exist.
DesignRuler::~DesignRuler() { IPaintHandler::stopHandlingEventsFor(this); }

// The result has exactly `columns` characters, one for each cell: 12 gives "----+----1--".
std::string DesignRuler::columnScale(int columns) {
  // "----+----1" ... "----+---38": each tens number ends in its tenth column.
  static const std::string scale = [] {
    std::string text;
    for (int n = 1; n <= 38; ++n) {
      std::string tens = std::to_string(n);
      // Cutting the dashes to make room for the digits keeps each group ten characters long: nine
      // and "7", or eight and "12", 380 in all.
      text += std::string("----+----").substr(0, 10 - tens.size()) + tens;
    }
    return text;
  }();
  // A negative count must not reach the size_t conversions below, where it would become a huge
  // length.
  if (columns <= 0) return std::string();
  std::string text = scale.substr(0, std::min<size_t>(size_t(columns), scale.size()));
  // Past column 380 the scale goes on as blanks, which paintWindow skips.
  text.resize(size_t(columns), ' ');
  return text;
}

// Right-aligned in two characters: 7 gives " 7", 12 gives "12".
std::string DesignRuler::rowNumber(int row) {
  std::string text = std::to_string(row);
  return text.size() < 2 ? std::string(2 - text.size(), ' ') + text : text;
}

void DesignRuler::setExtent(int count) {
  cells = count;
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  // Only across the scale: along it the ruler takes the view port's room.
  setMinimumSize(horizontal ? ISize(1, ch) : ISize(2 * cw + 1, 1));
  refresh();
}

// Cells count from 1; an unchanged marker costs no repaint.
void DesignRuler::moveMarker(int cell, bool wide) {
  if (cell == markerAt && wide == markerWide) return;
  markerAt = cell;
  markerWide = wide;
  refresh();
}

bool DesignRuler::paintWindow(IPaintEvent& event) {
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  const IColor back(IColor::paleGray), fore(IColor::black);
  event.clearBackground(back);
  event.setFont(DesignFont::font());
  // Centres a character in its cell: a 10 pixel cell and an 8 pixel advance give an inset of 1.
  const IPoint inset((cw - long(DesignFont::font().charAdvance(' '))) / 2,
                     (ch - long(DesignFont::font().maxCharHeight())) / 2);
  // The marker: the caret's cell drawn inverted (on the row ruler one cell
  // at its left edge).
  const long dx = horizontal ? -scrolled : 0, dy = horizontal ? 0 : -scrolled;
  const IRectangle mark = horizontal ? IRectangle(IPoint((markerAt - 1) * cw + dx, 0), ISize(markerWide ? 2 * cw : cw, ch))
                                     : IRectangle(IPoint(-1, (markerAt - 1) * ch + dy), ISize(cw, ch));
  // Filled before the text, which would otherwise be covered.
  event.fillRectangle(mark, fore);
  if (horizontal) {
    const std::string text = columnScale(cells);
    // Drawn one by one, so that characters keep to the cells whatever the font's advance. With a
    // wide marker at 5, indexes 4 and 5 are inverted.
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != ' ')
        event.drawText(IString(std::string(1, text[i])), IPoint(long(i) * cw + dx, 0) + inset,
                       int(i) + 1 == markerAt || (markerWide && int(i) == markerAt) ? back : fore);
  } else {
    for (int r = 1; r <= cells; ++r) {
      const std::string text = rowNumber(r);
      // Only the first character can lie on the marker: in row 12 the "1" is inverted, the "2" is
      // not.
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ')
          event.drawText(IString(std::string(1, text[i])), IPoint(long(i) * cw, (r - 1) * ch + dy) + inset,
                         r == markerAt && i == 0 ? back : fore);
    }
  }
  return true;
}

DesignRulers::DesignRulers(IWindow* parent, bool withRows)
    : across(std::make_unique<HorizontalRuler>(103, parent)) {
  // Without rows `down` stays null, so scroll and update test it.
  if (withRows) down = std::make_unique<VerticalRuler>(103, parent);
}

void DesignRulers::scroll(const IPoint& topLeft) {
  across->scrollTo(topLeft.x());
  if (down) down->scrollTo(topLeft.y());
}

// The ruler window stays in place; paintWindow subtracts this offset from each position.
void DesignRuler::scrollTo(long pixels) {
  if (pixels == scrolled) return;
  scrolled = pixels;
  refresh();
}

void DesignRulers::update(int rows, int columns, int caretRow, int caretColumn, bool wide) {
  across->setExtent(columns);
  across->moveMarker(caretColumn, wide);
  if (down) {
    down->setExtent(rows);
    down->moveMarker(caretRow);
  }
}

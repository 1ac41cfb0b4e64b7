// The design area's graphics, the selection list and the ordered graphics lists.
#include "forms/formclient/design/graphics.h"

#include <algorithm>
#include <typeinfo>

#include "forms/formclient/design/bundles.h"
#include "forms/formclient/design/designpage.h"
#include "forms/formclient/design/textclass.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formshell/settings.h"
#include "platform/classlib/gui/ihandler.h"

void GraphicCanvas::put(int r, int c, char ch, const IColor& colour) const {
  // A blank is not drawn, so whatever was painted in that cell before stays visible.
  if (ch != ' ') event.drawText(IString(std::string(1, ch)), cell(r, c) + inset, colour);
}

IColor designScreenColor(int index, const IColor& background) {
  // Index 0 is what drawingColors gives for text that does not display, so such text takes on the
  // background colour.
  if (index <= 0) return background;
  // The design colour table gives the colour: the element's colours at the
  // colour's position.
  DrawingBundle colours;
  designbundles::setElementColours(colours, index);
  return designcolors::numbered(colours.pen);
}

namespace {
// A copy that no entry or list refers to and that draws no related graphic.
template <class T>
std::unique_ptr<DesignGraphic> detachedCopy(const T& g) {
  auto copy = std::make_unique<T>(g);
  copy->owner = nullptr;
  copy->related = nullptr;
  return copy;
}
}  // namespace

// ---- the base ------------------------------------------------------------------------------

DesignGraphic::~DesignGraphic() = default;

bool DesignGraphic::sameDrawing(const DesignGraphic& b) const {
  // The exact type must match, which stops a base comparison from passing two different kinds of
  // graphic. State bits, owner and sequence are left out, so selecting or moving a graphic within
  // its list does not make its drawing count as changed.
  return typeid(*this) == typeid(b) && item == b.item && record == b.record && kind == b.kind && row == b.row &&
         col == b.col && length == b.length && height == b.height && rowOrigin == b.rowOrigin &&
         colOrigin == b.colOrigin && color == b.color && attributes == b.attributes && halftone == b.halftone;
}

// Hands a bundle's look on to the related graphic. A null bundle puts that graphic back to the
// default colour, no attributes and no halftone, so nothing of an earlier bundle lingers.
void DesignGraphic::passBundle(const DesignGraphic* bundle) {
  if (!related) return;
  related->color = bundle ? bundle->color : short(designcolor::defaultColor);
  related->attributes = bundle ? bundle->attributes : 0;
  related->halftone = bundle ? bundle->halftone : false;
}

// ---- node graphics -------------------------------------------------------------------------

namespace {
// The cached setting: negative until it has been read, then 0 or 1. A changed setting is seen only
// after forgetOutlineSetting.
int outlineSetting = -1;
}

// Copies identity and state but no position, size or record; SelectionEntry, which builds on this,
// takes those over itself.
NodeGraphic::NodeGraphic(const DesignGraphic& from) {
  state = from.state;
  visible = from.visible;
  related = from.related;
  item = from.item;
  kind = from.kind;
}

// The kind decides what `item` may be cast to. Other kinds give an empty name without touching it,
// as their item need not be a node: the grid's is a plain id.
std::string NodeGraphic::nodeName() const {
  if (!item) return std::string();
  if (kind == helpArea) return HelpNode(static_cast<ND_Help*>(item)).name().str();
  if (kind == field || kind == constant) return FieldNode(static_cast<ND_Field*>(item)).name().str();
  return std::string();
}

bool NodeGraphic::outlineFieldsSetting() {
  if (outlineSetting < 0) outlineSetting = Settings::showOutlineFields() ? 1 : 0;
  return outlineSetting == 1;
}

void NodeGraphic::forgetOutlineSetting() { outlineSetting = -1; }

// The tests run in order of precedence, so a graphic that is both selected and current gets the
// current outline, and a drag hides them both. The error test comes after the state bits and needs
// a valid graphic, because only then can the item be read as a node.
NodeGraphic::Outline NodeGraphic::outline() const {
  if (state & graphicstate::dragged) return dragOutline;
  if (state & graphicstate::current) return currentOutline;
  if (state & graphicstate::selected) return selectedOutline;
  if (state & graphicstate::replaced) return replacedOutline;
  if (isValidGraphic() && AnyNode(static_cast<anynode*>(item)).hasError()) return errorOutline;
  return outlineFieldsSetting() ? fieldOutline : noOutline;
}

// ---- text graphics -------------------------------------------------------------------------

TextGraphic::Colors TextGraphic::drawingColors(short color, unsigned short attributes, bool printer, bool inactive,
                                               bool monochrome) {
  using namespace designattr;
  // A zero word becomes the `none` marker here, so that the later tests have one form of "no
  // attributes" to deal with.
  unsigned short word = attributes ? attributes : static_cast<unsigned short>(none);
  // Highlight, reverse image and underline together mean that the text does not display, so the
  // combination is turned into ND before any colour is chosen.
  if ((word & (HI | RI | UL)) == (HI | RI | UL)) word |= ND;
  if (!printer && !(word & ND) && (word & HI) && color == designcolor::defaultColor) color = designcolor::neutral;
  // Hidden text gets index 0 whatever its colour, and monochrome emulation overrides every other
  // colour with green, including the neutral chosen just above for highlighted text.
  int index = (word & ND) ? 0 : monochrome ? int(designcolor::green) : int(color);
  // The marker goes as soon as a real attribute stands beside it; a word that is nothing but the
  // marker is kept.
  if (word != none) word &= static_cast<unsigned short>(~none);
  if (index == designcolor::defaultColor) index = printer ? int(designcolor::neutral) : int(designcolor::green);
  unsigned short flags = 0;
  // Index 0 stays out of this step, since adding 8 to it for an inactive text would make hidden
  // text visible. For example, highlighted default-colour text on a colour display becomes
  // neutral, and neutral plus 8 when inactive.
  if (!printer && index != 0) {
    if (index == designcolor::white) index = designcolor::neutral;
    if (inactive) index += 8;
    flags |= kColorFlag;
  }
  return {index, word, flags};
}

TextGraphic::Colors TextGraphic::colors(bool printer) const {
  return drawingColors(color, attributes | inputAttributes, printer, halftone,
                       Settings::emulateMonochromeDisplay() != 0);
}

// A sample is known by the object it repeats and other texts by their own item, so a sample is
// also found when its object is looked for.
bool TextGraphic::draws(const void* object) const {
  return object && (kind == sample ? repeats == object : item == object);
}

int TextGraphic::choiceAt(int r, int c) const {
  for (size_t i = 0; i < choices.size(); ++i) {
    const Choice& k = choices[i];
    // A button's frame takes one more cell on either side of the text. With col 10, dColumn 2 and
    // a text of four characters, a plain choice covers columns 12 to 15 and a button 11 to 16.
    const int first = col + k.dColumn - (k.button ? 1 : 0);
    const int last = col + k.dColumn + int(k.text.size()) - (k.button ? 0 : 1);
    if (r == row + k.dRow && c >= first && c <= last) return int(i);
  }
  return -1;
}

int TextGraphic::covers(int r, int c) const {
  // Choices are tried first, as they may lie outside the text's own cells. When the own text is
  // not shown, the choices are all there is to hit.
  if (!choices.empty() || !ownTextShown) {
    if (choiceAt(r, c) >= 0) return 1;
    if (!ownTextShown) return 0;
  }
  if (lineLength > 0 && height == 1) {
    // The last line may be shorter than the others: length 25 with lines of 10 takes three rows,
    // and the final test leaves only five cells in the third.
    const int rowsDown = ceilDiv(length, lineLength);
    if (r < row || r >= row + rowsDown || c < col || c >= col + lineLength) return 0;
    return (r - row) * lineLength + (c - col) < length;
  }
  // Cells are numbered row after row across the display, which makes the wrapped text one unbroken
  // range. With wrapAt 80, a text of length 5 at row 2, column 78 covers 158 to 162, and row 3,
  // column 2 is 162, its last cell.
  if (wrapAt > 0 && height == 1 && col + length - 1 > wrapAt) {
    const long at = long(r - 1) * wrapAt + c, first = long(row - 1) * wrapAt + col;
    return at >= first && at < first + length;
  }
  return DesignGraphic::covers(r, c);
}

// Turns a character's index into its cell; indexAt goes the other way, and the two must agree on
// how lines break. With lines of 10, index 12 lies one row down and two columns in from the text's
// left edge.
void TextGraphic::cellOf(int i, int& r, int& c) const {
  if (lineLength > 0) {
    r = row + i / lineLength;
    c = col + i % lineLength;
    return;
  }
  r = row;
  c = col + i;
  // The loop serves texts that run over several rows. From column 78 with wrapAt 80, index 4 gives
  // column 82, which becomes column 2 of the next row.
  if (wrapAt > 0)
    while (c > wrapAt) {
      c -= wrapAt;
      ++r;
    }
}

// The result is not limited by the text's length, and a cell left of the start in the first row
// gives a negative number, so the caller must check the range.
int TextGraphic::indexAt(int r, int c) const {
  if (r < row) return -1;
  if (lineLength > 0) return c < col || c >= col + lineLength ? -1 : (r - row) * lineLength + c - col;
  // A text wrapping at the display's columns goes on at the next row's start.
  if (wrapAt > 0 && r > row) return (r - row) * wrapAt + c - col;
  return r == row ? c - col : -1;
}

// The cast result is tested before the base comparison, so the fields of `b` are read only from a
// text graphic.
bool TextGraphic::sameDrawing(const DesignGraphic& other) const {
  const auto* b = dynamic_cast<const TextGraphic*>(&other);
  return b && DesignGraphic::sameDrawing(other) && repeats == b->repeats && conditionedOff == b->conditionedOff &&
         text.str() == b->text.str() &&
         wrapAt == b->wrapAt && lineLength == b->lineLength && choices == b->choices &&
         ownTextShown == b->ownTextShown;
}

IColor TextGraphic::foreground(const GraphicCanvas& canvas) const {
  return designScreenColor(colors(canvas.printer).index, canvas.background);
}

void TextGraphic::draw(const GraphicCanvas& canvas) const {
  if (ownTextShown) drawText(canvas, text.str(), 0);
  drawChoices(canvas);
}

void TextGraphic::drawChoices(const GraphicCanvas& canvas) const {
  if (choices.empty()) return;
  const IColor shade = foreground(canvas);
  for (const Choice& k : choices) {
    const int r = row + k.dRow + canvas.dRows, c = col + k.dColumn + canvas.dColumns;
    for (size_t i = 0; i < k.text.size(); ++i) canvas.put(r, c + int(i), k.text[i], shade);
    if (k.button) {
      // The frame runs from the cell before the text to the one after it, the same cells choiceAt
      // counts as the button, drawn slightly inside their edges.
      const IPoint from = canvas.cell(r, c - 1), to = canvas.cell(r, c + int(k.text.size()) + 1);
      canvas.event.drawRectangle(IRectangle(from.x() + 2, from.y() + 1, to.x() - 2, to.y() + canvas.cellHeight - 1),
                                 shade);
    }
  }
}

// Draws by one of two paths: whole runs of a row when the canvas allows it, or cell by cell when
// it does not or when column separators need each cell's edge. Both get positions from cellOf and
// add the canvas offsets, and `shift` moves the text sideways by whole columns. A change in how
// text looks has to be made in both paths.
void TextGraphic::drawText(const GraphicCanvas& canvas, const std::string& shown, int shift) const {
  const int cw = canvas.cellWidth, ch = canvas.cellHeight;
  const Colors look = colors(canvas.printer);
  const IColor shade = foreground(canvas);
  const bool reverse = look.attributes & designattr::RI;
  const bool hidden = look.attributes & designattr::ND;
  const bool printedBold = canvas.printer && (look.attributes & designattr::HI);
  // Column separators, unless the text does not display.
  const std::string separators =
      (look.attributes & designattr::CS) && !hidden ? textclass::separators(shown) : std::string();
  // A character beyond the first 128 draws in one cell (a Latin-1 byte or a
  // UTF-8 sequence); cells past the last character stay blank.
  const std::vector<std::string> characters = textclass::cells(shown);
  // A display text's overlays draw in their bundles' colours.
  const IColor underlineColour = canvas.underline && !canvas.printer ? *canvas.underline : shade;
  const IColor separatorColour = canvas.separator && !canvas.printer ? *canvas.separator : shade;
  // Leaving here also skips the reverse fill and the underline, which would otherwise show where
  // hidden text lies.
  if (hidden) return;
  if (canvas.cellRuns && separators.empty()) {
    // The characters of one row in one call, each landing in its cell; a
    // character beyond the first 128 in a cell of its own.
    auto plain = [&](size_t k) {
      return k < characters.size() && characters[k].size() == 1 && static_cast<unsigned char>(characters[k][0]) < 0x80;
    };
    // The count runs over the text's bytes, not its characters. A two-byte UTF-8 character fills
    // one cell, so a cell is left at the end; it draws as a blank but still gets the reverse fill
    // and the underline.
    for (size_t i = 0; i < shown.size();) {
      int r, c;
      cellOf(int(i), r, c);
      size_t end = i + 1;
      std::string run = i < characters.size() ? characters[i] : std::string(" ");
      if (plain(i))
        for (int nr, nc; end < shown.size() && plain(end); ++end) {
          cellOf(int(end), nr, nc);
          // A run ends where the next character does not land directly to the right. With wrapAt
          // 80, "ABCDE" from column 78 draws as "ABC" and then "DE" at the start of the next row.
          if (nr != r || nc != c + int(end - i)) break;
          run += characters[end];
        }
      const IPoint at = canvas.cell(r + canvas.dRows, c + canvas.dColumns + shift);
      const long width = long(end - i) * cw;
      if (reverse) canvas.event.fillRectangle(IRectangle(at, ISize(width, ch)), shade);
      // An all-blank run needs no text call, but its fill and underline are still wanted, so only
      // the text is skipped.
      if (run.find_first_not_of(' ') != std::string::npos) {
        canvas.event.drawText(IString(run), at + canvas.inset, reverse ? canvas.background : shade);
        if (printedBold) canvas.event.drawText(IString(run), at + canvas.inset + IPoint(1, 0), shade);
      }
      if (look.attributes & designattr::UL)
        canvas.event.drawLine(IPoint(at.x(), at.y() + ch - 2), IPoint(at.x() + width - 1, at.y() + ch - 2),
                              underlineColour);
      i = end;
    }
    return;
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    int r, c;
    cellOf(int(i), r, c);
    const IPoint at = canvas.cell(r + canvas.dRows, c + canvas.dColumns + shift);
    if (reverse) canvas.event.fillRectangle(IRectangle(at, ISize(cw, ch)), shade);
    if (i < characters.size() && characters[i] != " ") {
      canvas.event.drawText(IString(characters[i]), at + canvas.inset, reverse ? canvas.background : shade);
      // A printed highlight is a bold print: the character struck again a
      // pixel to the right.
      if (printedBold)
        canvas.event.drawText(IString(characters[i]), at + canvas.inset + IPoint(1, 0), shade);
    }
    if (look.attributes & designattr::UL)
      canvas.event.drawLine(IPoint(at.x(), at.y() + ch - 2), IPoint(at.x() + cw - 1, at.y() + ch - 2),
                            underlineColour);
    if (!separators.empty()) {
      // A line at each character's right edge, none inside a double-byte
      // character; and one at the left edge of every row's first cell.
      int before = 0, beforeCol = 0;
      // Comparing with the previous character's cell finds a row's first cell in the same way for
      // fixed lines and for wrapping at the display's edge.
      if (i > 0) cellOf(int(i) - 1, before, beforeCol);
      if (i == 0 || before != r || beforeCol + 1 != c)
        canvas.event.drawLine(IPoint(at.x(), at.y()), IPoint(at.x(), at.y() + ch - 1), separatorColour);
      if (i < separators.size() && separators[i] == '|')
        canvas.event.drawLine(IPoint(at.x() + cw - 1, at.y()), IPoint(at.x() + cw - 1, at.y() + ch - 1),
                              separatorColour);
    }
  }
}

std::unique_ptr<DesignGraphic> PrinterTextGraphic::clone() const { return detachedCopy(*this); }

// `underline` repeats one bit of the word, so attributes have to be changed through here for the
// two to agree.
void PrinterTextGraphic::setAttributeWord(unsigned short word) {
  attributes = word;
  underline = (word & designattr::UL) != 0;
}

DisplayTextGraphic::DisplayTextGraphic(const DisplayTextGraphic& other) : TextGraphic(other) {
  // The blank is owned, so the copy needs one of its own. The cast relies on setStateWord, which
  // makes it as a PlainTextGraphic.
  if (other.blank) blank = std::make_unique<PlainTextGraphic>(static_cast<const PlainTextGraphic&>(*other.blank));
}

DisplayTextGraphic::~DisplayTextGraphic() = default;

std::unique_ptr<DesignGraphic> DisplayTextGraphic::clone() const { return detachedCopy(*this); }

void DisplayTextGraphic::setStateWord(unsigned short word) {
  state = word;
  // Only text with column separators has a trailing blank cell to carry the state along.
  if (!(attributes & designattr::CS)) return;
  if (!blank) {
    auto one = std::make_unique<PlainTextGraphic>();
    one->text = IString(" ");
    one->length = 1;
    one->kind = sample;
    blank = std::move(one);
  }
  // The place is worked out again on each call, as the text may have moved or changed length since
  // the blank was made.
  blank->row = row;
  blank->col = col + length;
  blank->state = word;
}

PlainTextGraphic::PlainTextGraphic(const PlainTextGraphic& other) : TextGraphic(other) {
  // The extra graphic is owned and may be of any type, so it is copied through its virtual clone
  // instead of being shared.
  if (other.extra) extra = other.extra->clone();
}

PlainTextGraphic::~PlainTextGraphic() = default;

std::unique_ptr<DesignGraphic> PlainTextGraphic::clone() const { return detachedCopy(*this); }

IColor PlainTextGraphic::foreground(const GraphicCanvas& canvas) const {
  // Samples in a dim green, a menu bar's separator line in its colour; the
  // page's marks in the default foreground.
  if (kind == sample) return IColor(0, 120, 0);
  // A separator without a positive colour of its own, which includes the default, falls back to
  // blue.
  if (kind == menuSeparator) return designScreenColor(color > 0 ? color : int(designcolor::blue), canvas.background);
  if (kind == pageMark && canvas.printer) return canvas.pageMark;
  return canvas.printer ? IColor(0, 0, 0) : IColor(255, 255, 255);
}

void PlainTextGraphic::draw(const GraphicCanvas& canvas) const {
  if (kind != pageMark && kind != menuSeparator) {
    TextGraphic::draw(canvas);
    return;
  }
  const std::string mark = text.str();
  // Page marks and menu separators are put down character by character, without attributes,
  // choices or the drag offset that other texts get from TextGraphic.
  for (size_t i = 0; i < mark.size(); ++i) canvas.put(row, col + int(i), mark[i], foreground(canvas));
}

// ---- help areas and windows ----------------------------------------------------------------

std::unique_ptr<DesignGraphic> HelpAreaGraphic::clone() const { return detachedCopy(*this); }

void HelpAreaGraphic::draw(const GraphicCanvas& canvas) const {
  // Inside the cells' outer edge: turquoise, dark cyan when halftoned; a
  // help area being dragged at the drag's offset.
  const IRectangle r(canvas.cell(row + canvas.dRows, col + canvas.dColumns),
                     ISize(length * canvas.cellWidth, height * canvas.cellHeight));
  canvas.event.drawRectangle(IRectangle(r.minX() + 1, r.minY() + 1, r.maxX() - 1, r.maxY() - 1),
                             halftone ? IColor(IColor::darkCyan) : canvas.helpArea);
}

std::unique_ptr<DesignGraphic> WindowFrameGraphic::clone() const { return detachedCopy(*this); }

bool WindowFrameGraphic::sameDrawing(const DesignGraphic& other) const {
  const auto* b = dynamic_cast<const WindowFrameGraphic*>(&other);
  // The title counts are compared first, so that the loop below can use one index for both lists.
  if (!b || !DesignGraphic::sameDrawing(other) || borderChars != b->borderChars || titles.size() != b->titles.size())
    return false;
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i].text != b->titles[i].text || titles[i].row != b->titles[i].row || titles[i].col != b->titles[i].col ||
        titles[i].color != b->titles[i].color)
      return false;
  return true;
}

void WindowFrameGraphic::draw(const GraphicCanvas& canvas) const {
  const int cw = canvas.cellWidth, ch = canvas.cellHeight;
  const IPoint a = canvas.cell(row, col);
  // This is the cell just beyond the bottom right corner, so `b` minus `a` is the frame's full
  // size in pixels.
  const IPoint b = canvas.cell(row + height, col + length);
  const IColor colour =
      color == designcolor::defaultColor
          ? canvas.windowBorder
          : designScreenColor(color == designcolor::white ? int(designcolor::neutral) : int(color), canvas.background);
  const int lastRow = row + height - 1, lastCol = col + length - 1;
  // A window hides what lies under it.
  canvas.event.fillRectangle(IRectangle(a, ISize(b.x() - a.x(), b.y() - a.y())), canvas.background);
  if (attributes & designattr::RI) {
    // A reverse-image border fills its ring of cells.
    canvas.event.fillRectangle(IRectangle(a, ISize(b.x() - a.x(), ch)), colour);
    canvas.event.fillRectangle(IRectangle(canvas.cell(lastRow, col), ISize(b.x() - a.x(), ch)), colour);
    canvas.event.fillRectangle(IRectangle(a, ISize(cw, b.y() - a.y())), colour);
    canvas.event.fillRectangle(IRectangle(canvas.cell(row, lastCol), ISize(cw, b.y() - a.y())), colour);
  } else if (borderChars.size() == 8) {
    // Top left, top, top right, left, right, bottom left, bottom, bottom right.
    const std::string& k = borderChars;
    canvas.put(row, col, k[0], colour);
    canvas.put(row, lastCol, k[2], colour);
    canvas.put(lastRow, col, k[5], colour);
    canvas.put(lastRow, lastCol, k[7], colour);
    // The corners are already drawn, so the edges run strictly between them; a frame only two
    // cells wide or high has none to draw on those sides.
    for (int c = col + 1; c < lastCol; ++c) {
      canvas.put(row, c, k[1], colour);
      canvas.put(lastRow, c, k[6], colour);
    }
    for (int r = row + 1; r < lastRow; ++r) {
      canvas.put(r, col, k[3], colour);
      canvas.put(r, lastCol, k[4], colour);
    }
  } else {
    // Without exactly eight border characters the frame is a line through the middle of its outer
    // cells. A frame of 10 by 5 cells, each 8 by 16 pixels, gives a rectangle that starts 4 and 8
    // pixels in and measures 72 by 64.
    canvas.event.drawRectangle(
        IRectangle(IPoint(a.x() + cw / 2, a.y() + ch / 2), ISize(b.x() - a.x() - cw, b.y() - a.y() - ch)), colour);
  }
  // Titles come last, because the fill and the border would otherwise cover them. Their rows and
  // columns are those of the display, not counted from the frame's corner.
  for (const Title& t : titles) {
    const IColor shade = designScreenColor(t.color == designcolor::white ? int(designcolor::neutral) : int(t.color), canvas.background);
    for (size_t i = 0; i < t.text.size(); ++i) canvas.put(t.row, t.col + int(i), t.text[i], shade);
  }
}

// Reading order by the top left cell, rows before columns. Two graphics that start in the same
// cell compare as equal, whatever their sizes.
int graphicOrder(const DesignGraphic* a, const DesignGraphic* b) {
  if (a->row != b->row) return a->row < b->row ? -1 : 1;
  if (a->col != b->col) return a->col < b->col ? -1 : 1;
  return 0;
}

// Null for a null graphic as well as for one that is not a text, so callers can test the result
// alone.
TextGraphic* textOf(DesignGraphic* g) { return dynamic_cast<TextGraphic*>(g); }
const TextGraphic* textOf(const DesignGraphic* g) { return dynamic_cast<const TextGraphic*>(g); }

// ---- the grid ------------------------------------------------------------------------------

namespace {
// One grid line: across a row's last pixel row or down a column's last pixel column.
class GridLine : public DesignGraphic {
 public:
  // The ends are pixels fixed when the grid is built, so a line does not follow a later change of
  // cell size by itself; GridList::build makes new ones.
  GridLine(IPoint a, IPoint b) : from(a), to(b) { kind = sample; }
  std::unique_ptr<DesignGraphic> clone() const override { return std::make_unique<GridLine>(*this); }
  void draw(const GraphicCanvas& canvas) const override {
    canvas.event.drawLine(from, to, IColor(canvas.printer ? IColor::paleGray : IColor::darkGray));
  }

 private:
  IPoint from, to;
};
}  // namespace

GridList::GridList() {
  // The item is a fixed id cast to a pointer, not a node, and must not be dereferenced.
  item = reinterpret_cast<void*>(kGridId);
  kind = grid;
}

GridList::~GridList() { clear(); }

std::unique_ptr<DesignGraphic> GridList::clone() const {
  auto copy = std::make_unique<GridList>();
  for (const auto& line : gridLines) copy->gridLines.push_back(line->clone());
  // The measures go with the copied lines, so that a build of the copy for the same size finds it
  // up to date.
  copy->builtRows = builtRows;
  copy->builtColumns = builtColumns;
  copy->builtWidth = builtWidth;
  copy->builtHeight = builtHeight;
  return copy;
}

void GridList::clear() {
  gridLines.clear();
  // Zeroed measures mark the list as not built; otherwise the next build for the old size would
  // return early and leave the grid empty.
  builtRows = builtColumns = builtWidth = builtHeight = 0;
}

void GridList::build(int rowCount, int columnCount, int cw, int ch) {
  // Lines are made anew only when a measure changes, so this can be called before each drawing at
  // little cost.
  if (rowCount == builtRows && columnCount == builtColumns && cw == builtWidth && ch == builtHeight) return;
  clear();
  // For 24 rows and 80 columns of 8 by 16 pixels, `right` is 639 and `bottom` 383. Horizontal
  // lines then lie at 15, 31 and so on to 383, one for each row, and vertical ones at 7, 15 and so
  // on to 639.
  const int right = columnCount * cw - 1, bottom = rowCount * ch - 1;
  for (int y = ch - 1; y <= bottom; y += ch) gridLines.push_back(std::make_unique<GridLine>(IPoint(0, y), IPoint(right, y)));
  for (int x = cw - 1; x <= right; x += cw) gridLines.push_back(std::make_unique<GridLine>(IPoint(x, 0), IPoint(x, bottom)));
  builtRows = rowCount;
  builtColumns = columnCount;
  builtWidth = cw;
  builtHeight = ch;
}

void GridList::draw(const GraphicCanvas& canvas) const {
  for (const auto& line : gridLines) line->draw(canvas);
}

// ---- selection entries and the selection list ----------------------------------------------

SelectionEntry::SelectionEntry(DesignGraphic& graphic, DesignArea* owner)
    : NodeGraphic(graphic), marked(&graphic), area(owner) {
  // The base constructor copied the graphic's state; the bits belonging to entries are cleared so
  // that a new entry starts without them.
  state = static_cast<unsigned short>(state & ~graphicstate::entryBits);
  row = graphic.row;
  col = graphic.col;
  length = graphic.length;
  height = graphic.height;
  if (graphic.isValidGraphic()) {
    // The key is kept apart from `marked` because the entry may outlive its graphic: rebind uses
    // it to find the entry again when a new graphic is built for the same node.
    nodeKey = keyOf(graphic);
    recordKey = graphic.record;
  }
}

std::unique_ptr<DesignGraphic> SelectionEntry::clone() const {
  auto copy = std::make_unique<SelectionEntry>(*marked, area);
  copy->stale = stale;
  return copy;
}

const void* SelectionEntry::keyOf(const DesignGraphic& g) {
  // A window's border is found again by its record.
  if (g.kind == windowBorder) return g.record;
  return g.item;
}

// Entries that are waiting for a new graphic have a null `marked` and are left out, so the result
// can be shorter than the list.
std::vector<DesignGraphic*> SelectList::graphics() const {
  std::vector<DesignGraphic*> out;
  out.reserve(list.size());
  for (const auto& e : list)
    if (e->marked) out.push_back(e->marked);
  return out;
}

int SelectList::isCurrent(const DesignGraphic* g) const {
  const DesignGraphic* now = current();
  // Items are compared, not graphics, so another graphic of the current node counts as current
  // too.
  return g && now && g->isValidGraphic() && now->isValidGraphic() && g->item == now->item ? 1 : 0;
}

SelectionEntry* SelectList::entryOf(const DesignGraphic* g) const {
  for (const auto& e : list)
    if (e->marked == g) return e.get();
  return nullptr;
}

// Unlike entryOf, this also finds an entry whose graphic has been released, since the key stays.
SelectionEntry* SelectList::entryFor(const void* key) const {
  for (const auto& e : list)
    if (e->nodeKey == key) return e.get();
  return nullptr;
}

SelectionEntry* SelectList::firstFieldEntry() const {
  for (const auto& e : list)
    if (e->kind == DesignGraphic::field || e->kind == DesignGraphic::constant) return e.get();
  return nullptr;
}

// The first step in carrying a selection over a rebuild. A stale entry survives the release of its
// graphic, rebind ties it to the new graphic with the same key, and dropStale then removes the
// entries for which none turned up.
int SelectList::markStale(const void* key) {
  SelectionEntry* e = entryFor(key);
  if (!e) return 0;
  e->stale = true;
  return 1;
}

void SelectList::markAllStale(bool flag) {
  for (const auto& e : list) e->stale = flag;
}

void SelectList::erase(size_t at) {
  SelectionEntry& e = *list[at];
  if (e.marked) {
    e.marked->state = static_cast<unsigned short>(e.marked->state & ~(graphicstate::selected | graphicstate::current));
    // The graphic may have been given to another entry in the meantime, and that link must stay.
    if (e.marked->owner == &e) e.marked->owner = nullptr;
  }
  list.erase(list.begin() + static_cast<long>(at));
  // The front entry is by rule the current one, so when it is removed the next takes its place:
  // with A and B selected, erasing A makes B current.
  if (!list.empty() && list.front()->marked) list.front()->marked->state |= graphicstate::current;
}

void SelectList::remove(const void* key) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->nodeKey == key) {
      erase(i);
      return;
    }
}

void SelectList::remove(const DesignGraphic* g) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->marked == g) {
      erase(i);
      return;
    }
}

void SelectList::release(const DesignGraphic* g) {
  // A slot whose graphic went elsewhere releases nothing.
  if (!g) return;
  // Going backwards keeps the indexes still to be visited valid when an entry is erased.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i]->marked != g) continue;
    // A stale entry only lets go of the pointer, which would dangle once the graphic is destroyed,
    // and waits for rebind. Any other entry goes with its graphic.
    if (list[i]->stale) list[i]->marked = nullptr;
    else erase(i);
  }
}

void SelectList::dropStale() {
  for (size_t i = list.size(); i-- > 0;)
    if (list[i]->stale) erase(i);
}

// Entries go from the back, so none has to be shifted, and each graphic loses its selection bits
// through erase.
void SelectList::clear() {
  while (!list.empty()) erase(list.size() - 1);
}

int SelectList::select(DesignGraphic* g, bool current, bool toggle) {
  if (!g || !g->isValidGraphic()) return 0;
  bool was = false;
  // An existing entry goes first, so a graphic never has two, and selecting it again can move it
  // to the front or the back.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->marked == g) {
      erase(i);
      was = true;
      break;
    }
  auto entry = std::make_unique<SelectionEntry>(*g, area);
  SelectionEntry* made = entry.get();
  // The old front gives up the current bit before the new entry takes its place; otherwise two
  // graphics would carry it.
  if (current && !list.empty() && list.front()->marked)
    list.front()->marked->state = static_cast<unsigned short>(list.front()->marked->state & ~graphicstate::current);
  if (current) list.insert(list.begin(), std::move(entry));
  else list.push_back(std::move(entry));
  g->owner = made;
  // Toggling a selected graphic leaves a stale entry in place and the selected bit off. The next
  // dropStale removes the entry and, through erase, makes whatever is then at the front current.
  if (was && toggle) {
    made->stale = true;
    return 1;
  }
  g->state |= graphicstate::selected;
  // The first graphic selected becomes current even if `current` is false, because it is at the
  // front.
  if (list.front()->marked == g) g->state |= graphicstate::current;
  return 1;
}

int SelectList::rebind(DesignGraphic* g) {
  if (!g || !g->isValidGraphic()) return 0;
  const void* key = SelectionEntry::keyOf(*g);
  for (const auto& e : list) {
    // Only stale entries are open to a new graphic; one that still has its graphic is passed over
    // even if the key matches.
    if (!e->stale || e->nodeKey != key) continue;
    // The bits are set on the new graphic because it was built without knowledge of the selection.
    // The entry in turn takes over the new place and size, which may differ after the rebuild.
    g->state |= graphicstate::selected;
    if (e == list.front()) g->state |= graphicstate::current;
    g->owner = e.get();
    e->marked = g;
    e->item = g->item;
    e->kind = g->kind;
    e->row = g->row;
    e->col = g->col;
    e->length = g->length;
    e->height = g->height;
    e->stale = false;
    return 1;
  }
  return 0;
}

// This and clearBits change the entries' own state and leave that of the marked graphics alone.
void SelectList::setBits(unsigned short bits) {
  for (const auto& e : list) e->state |= bits;
}

void SelectList::clearBits(unsigned short bits) {
  for (const auto& e : list) e->state = static_cast<unsigned short>(e->state & ~bits);
}

ND_Field* SelectList::fieldOf(const DesignGraphic* g) {
  // The kind test is what makes the cast below valid, as other kinds keep something else in
  // `item`.
  if (!g || !g->isValidGraphic() || (g->kind != DesignGraphic::field && g->kind != DesignGraphic::constant))
    return nullptr;
  return static_cast<ND_Field*>(g->item);
}

int countByFieldKind(const DesignGraphic* g, FieldKindCounts& counts) {
  const ND_Field* field = SelectList::fieldOf(g);
  if (!field) return 0;
  const unsigned kind = field->fieldKind;
  // The ranges are tested in order, so the second begins where the first ends. The result is the
  // counter's new value, while 0 means that the graphic is no field or constant.
  int& counter = kind <= FT_OTHER_CONSTANT                                         ? counts.a
                 : kind <= FT_PAGNBR_CONSTANT || (kind >= FT_DATE && kind <= FT_TIMESTAMP) ? counts.b
                                                                                           : counts.c;
  return ++counter;
}

FieldKindCounts SelectList::fieldKindCounts() const {
  FieldKindCounts counts;
  // Entries without a graphic pass null here, which fieldOf turns away, so they are not counted.
  for (const auto& entry : list) countByFieldKind(entry->marked, counts);
  return counts;
}

// ---- the graphics lists --------------------------------------------------------------------

DesignGraphicList::~DesignGraphicList() { clear(); }

DesignGraphic* DesignGraphicList::append(std::unique_ptr<DesignGraphic> g) {
  // The sequence records the building order and is not changed by insertInOrder, which is how
  // reorder can put a raised graphic back. The returned pointer stays valid as the vector grows,
  // since only the owning pointers move.
  g->sequence = static_cast<int>(items.size());
  items.push_back(std::move(g));
  return items.back().get();
}

int DesignGraphicList::compare(const DesignGraphic& g, const DesignGraphic& e) const {
  // The order the graphics were built in.
  return g.sequence < e.sequence ? 1 : -1;
}

DesignGraphic* DesignGraphicList::insertInOrder(std::unique_ptr<DesignGraphic> g) {
  DesignGraphic* added = g.get();
  // The scan goes from the top of the list down and stops at the first graphic the new one belongs
  // above. With sequences 0, 1 and 3 of one kind in the list, 2 passes 3, stops at 1 and goes in
  // between.
  for (size_t i = items.size(); i-- > 0;) {
    const DesignGraphic& e = *items[i];
    if (e.id() <= 15 || e.kind == DesignGraphic::sample) continue;
    // A graphic with an id below 240 ends the scan without a comparison, so nothing is inserted
    // beneath it from above.
    if (e.id() < 240 || compare(*added, e) <= 0) {
      items.insert(items.begin() + static_cast<long>(i) + 1, std::move(g));
      return added;
    }
  }
  // Nothing stopped the scan, or the list was empty, so the graphic goes to the very bottom.
  items.insert(items.begin(), std::move(g));
  return added;
}

std::unique_ptr<DesignGraphic> DesignGraphicList::take(const DesignGraphic* g, bool keepSelection) {
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it->get() == g) {
      // A graphic leaving for good gives up its selection while it still exists. raise and reorder
      // keep it, as the same object returns to the list.
      if (selected && !keepSelection) selected->release(g);
      std::unique_ptr<DesignGraphic> out = std::move(*it);
      items.erase(it);
      return out;
    }
  return nullptr;
}

DesignGraphicList::Items::iterator DesignGraphicList::erase(Items::iterator at) {
  // The release must come before the erase, because it may write to the graphic's state and owner.
  if (selected) selected->release(at->get());
  return items.erase(at);
}

void DesignGraphicList::clear() {
  // All graphics are released before any is destroyed: dropping one entry can set the current bit
  // on the graphic of another.
  if (selected)
    for (const auto& g : items) selected->release(g.get());
  items.clear();
}

void DesignGraphicList::raise(const DesignGraphic* g) {
  if (!items.empty() && items.back().get() == g) return;
  // A graphic that is not in this list gives null here, and nothing moves.
  if (std::unique_ptr<DesignGraphic> out = take(g, true)) items.push_back(std::move(out));
}

void DesignGraphicList::reorder(const DesignGraphic* g) {
  // Only texts go back to their building order; other graphics stay where they are.
  if (!textOf(g)) return;
  if (std::unique_ptr<DesignGraphic> out = take(g, true)) insertInOrder(std::move(out));
}

int DisplayGraphicList::compare(const DesignGraphic& g, const DesignGraphic& e) const {
  // Help areas lie above the texts; among texts, and between a text and a
  // window frame (which hides what was built before it), the building order.
  const auto isText = [](const DesignGraphic& x) {
    return x.kind == DesignGraphic::field || x.kind == DesignGraphic::constant;
  };
  switch (g.kind) {
    // A help area stops above anything that is not a help area, so among the compared graphics
    // only its own kind affects its place.
    case DesignGraphic::helpArea: return e.kind == DesignGraphic::helpArea ? DesignGraphicList::compare(g, e) : -1;
    case DesignGraphic::windowBorder: return DesignGraphicList::compare(g, e);
    case DesignGraphic::field:
    case DesignGraphic::constant:
      // A text moves on below help areas. With text 0 and help area 2 in the list, text 1 passes
      // the help area, stops at text 0 and lands between them.
      if (e.kind == DesignGraphic::helpArea) return 1;
      if (isText(e) || e.kind == DesignGraphic::windowBorder) return DesignGraphicList::compare(g, e);
      return 1;
    default: return 1;
  }
}

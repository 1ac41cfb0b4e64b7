// The objects the design area draws and the selection list over them: one
// graphic per field text, constant, window border, help area or ornament,
// kept in the area's graphics list in drawing order (the last on top), and
// one selection entry per selected object.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/formmodel/formmodel.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

struct ND_Text;

class DesignArea;
class IPaintEvent;

// Colour codes and display-attribute bits of a drawn item.
namespace designcolor {
enum : short { defaultColor = -3, white = -2, black = -1, blue = 1, red = 2, pink = 3, green = 4,
               turquoise = 5, yellow = 6, neutral = 7, brown = 14 };
}
namespace designattr {
enum : unsigned short { UL = 0x0001, BL = 0x0002, HI = 0x0004, none = 0x0008, RI = 0x0010, CS = 0x0020, ND = 0x0040,
                        PR = 0x0080, PC = 0x0100 };
}

// Bits of a graphic's state word.
namespace graphicstate {
enum : unsigned short { unsnapped = 0x0080, selected = 0x0200, current = 0x0400, dragged = 0x0800, replaced = 0x1000,
                        entryBits = 0x0f00 };
}

// What a graphic draws with: the area's paint event, the cell size, the
// inset of a character in its cell, the background and the offset in cells
// of a selection being dragged.
struct GraphicCanvas {
  IPaintEvent& event;
  int cellWidth, cellHeight;
  IPoint inset;
  IColor background;
  bool printer;
  int dRows = 0, dColumns = 0;
  // What the drawing bundles give a window's border without a colour of its
  // own and a help area.
  IColor windowBorder = IColor(IColor::green), helpArea = IColor(IColor::cyan);
  // A printed page's line marks, and a display text's underline overlay
  // and column separators (none given: the text's own colour).
  IColor pageMark = IColor(IColor::black);
  std::optional<IColor> underline = std::nullopt, separator = std::nullopt;
  // Every character of the first 128 advances the font by exactly one cell:
  // a row's characters may then be drawn as one run.
  bool cellRuns = false;
  IPoint cell(int row, int col) const { return IPoint((col - 1) * cellWidth, (row - 1) * cellHeight); }
  // A character at a cell (blanks draw nothing).
  void put(int row, int col, char c, const IColor& colour) const;
};

// The screen colour of a design colour position: 1 to 7 the colours, 8 to
// 15 their half-tone variants (both as the design colour table holds them
// for the kind of file), 0 the background.
IColor designScreenColor(int index, const IColor& background);

// a / b rounded up (b above 0): how many rows of b cells a cells fill.
constexpr int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// The base of every drawn object.
class PLAT_TEST_EXPORT DesignGraphic {
 public:
  // Kind 13 marks ornaments the ordering passes over (samples, grid lines);
  // the grid itself holds its place at the bottom.
  // A menu bar's separator line (16) is an ornament of its record; a
  // printed text being typed over is drawn by an editor's text (11).
  enum Kind : unsigned char { field = 5, constant = 6, windowBorder = 8, printedText = 11, helpArea = 9, sample = 13, pageMark = 14,
                              grid = 15, menuSeparator = 16 };
  // Ids up to this one mark ornaments, not model records.
  static constexpr std::uintptr_t kLastMarkerId = 3840;

  virtual ~DesignGraphic();
  // A copy of the same class (a probe of a changed length, a new layout's
  // stand-in); the copy has no owner and no related graphic.
  virtual std::unique_ptr<DesignGraphic> clone() const = 0;

  void* item = nullptr;         // the id: the model record shown; null for ornaments
  ND_Record* record = nullptr;  // the record the object belongs to
  Kind kind = field;
  unsigned short state = 0;     // graphicstate bits
  bool visible = true;
  DesignGraphic* related = nullptr;  // a second graphic drawn with this one
  const void* owner = nullptr;       // the selection entry or list that refers to it
  int row = 0, col = 0;         // first cell, from 1
  int length = 0;               // cells across
  int height = 1;               // rows down
  int rowOrigin = 0, colOrigin = 0;  // the window's offset of the record's positions
  // The drawing bundle: colour code, display attributes, half-tone.
  short color = designcolor::defaultColor;
  unsigned short attributes = 0;
  // What an input field shows besides its own attributes (the input
  // default of its CHGINPDFT): drawn, never written to the field.
  unsigned short inputAttributes = 0;
  bool halftone = false;        // of a record that is not the current one, drawn dimmed
  // Order of building: the position order of graphics the list compares.
  int sequence = 0;
  // The text item of the layout lines that a field or constant's graphic
  // shows (its first piece); null for other graphics.
  ND_Text* textItem = nullptr;

  // The id as a number: above kLastMarkerId for a model record.
  std::uintptr_t id() const { return reinterpret_cast<std::uintptr_t>(item); }
  // Whether the element draws the object: itself or a sample of it.
  virtual bool draws(const void* object) const { return object && item == object; }
  int isSelectable() const { return item && (kind == field || kind == constant) ? 1 : 0;  }
  // A graphic the selection may hold: an id that is a record and not an ornament.
  int isValidGraphic() const { return id() > kLastMarkerId && kind != sample ? 1 : 0; }
  // The cells the object covers and the cell of its i-th character.
  virtual int covers(int r, int c) const { return r >= row && r < row + height && c >= col && c < col + length; }
  virtual void cellOf(int i, int& r, int& c) const {
    r = row;
    c = col + i;
  }
  // Draws the object on the canvas.
  virtual void draw(const GraphicCanvas& canvas) const = 0;
  // Whether another graphic draws exactly what this one draws.
  virtual bool sameDrawing(const DesignGraphic& other) const;
  // Hands a drawing bundle on to the related graphic (a graphic without
  // one ignores it; none resets the related graphic's bundle).
  void passBundle(const DesignGraphic* bundle);

 protected:
  DesignGraphic() = default;
  DesignGraphic(const DesignGraphic&) = default;
  DesignGraphic& operator=(const DesignGraphic&) = default;
};

// The base of the graphics that stand for a model node: fields, constants,
// help areas and windows.
class PLAT_TEST_EXPORT NodeGraphic : public DesignGraphic {
 public:
  // The outline a graphic shows, the first that holds: part of a drag, the
  // current selected object, selected, replaced, its node has an error,
  // the setting "Outline Fields"; none.
  enum Outline { noOutline = 0, dragOutline, currentOutline, selectedOutline, replacedOutline, errorOutline,
                 fieldOutline };
  // A help record's help name, a field text's field name; empty for others.
  virtual std::string nodeName() const;
  Outline outline() const;
  // Whether the setting "Outline Fields" is on: read once for the run.
  static bool outlineFieldsSetting();
  // Drops the cached setting (a test that changes it reads it again).
  static void forgetOutlineSetting();

 protected:
  NodeGraphic() = default;
  // Takes over another graphic's state, visibility, related graphic, id and kind.
  explicit NodeGraphic(const DesignGraphic& from);
};

// A field's or constant's text: the text, its attribute word and colour,
// wrapping at the display's columns or a continued-entry width.
class PLAT_TEST_EXPORT TextGraphic : public NodeGraphic {
 public:
  IString text;
  int wrapAt = 0;      // a display's columns: the text goes on at the next row's start
  int lineLength = 0;  // a continued-entry field's width: the text goes on below, as many a row
  void* repeats = nullptr;  // a subfile sample's field
  // The current indicator set does not select the field: it shows as
  // blanks and does not count as covering its cells.
  bool conditionedOff = false;
  // A selection field's choices, each shown at its offset from the
  // graphic's first cell; a push button's framed by the cells either side.
  struct Choice {
    int dRow = 0, dColumn = 0;
    std::string text;
    bool button = false;
    bool operator==(const Choice&) const = default;
  };
  std::vector<Choice> choices;
  // Whether the field's own text is drawn: a push-button field's is not,
  // nor a selection field's on an emulated display; its choices stand for it.
  bool ownTextShown = true;
  // The choice that covers the cell (its frame too), or -1.
  int choiceAt(int r, int c) const;

  // The drawing colours of the text: a design colour number (0 the
  // background), the attribute word the text draws with and drawing flags.
  struct Colors {
    int index;
    unsigned short attributes;
    unsigned short flags;
  };
  static constexpr unsigned short kColorFlag = 0x1000;
  // The rule by which the colour code and attribute word become drawing
  // colours; inactive for a record not the current one under "Halftone
  // Inactive Records"; monochrome under "Emulate Monochrome Display".
  static Colors drawingColors(short color, unsigned short attributes, bool printer, bool inactive, bool monochrome);
  Colors colors(bool printer) const;

  bool draws(const void* object) const override;
  int covers(int r, int c) const override;
  void cellOf(int i, int& r, int& c) const override;
  // The index in the text (from 0) of the cell (r, c), the inverse of
  // cellOf over the rows a wrapping text goes on to; -1 off its rows or
  // columns.
  int indexAt(int r, int c) const;
  // Whether the text goes on at the next row's start.
  bool wrapsOver() const { return wrapAt > 0 && col + length - 1 > wrapAt; }
  void draw(const GraphicCanvas& canvas) const override;
  // Draws the text, `shownText` in place of its own (a resize in progress
  // shows its new length), starting `shift` columns on.
  void drawText(const GraphicCanvas& canvas, const std::string& shownText, int shift) const;
  // Draws the choices in the text's colour, each push button in its frame.
  void drawChoices(const GraphicCanvas& canvas) const;
  bool sameDrawing(const DesignGraphic& other) const override;
  // The screen colour the text draws in (the ornaments' own for samples).
  virtual IColor foreground(const GraphicCanvas& canvas) const;

 protected:
  TextGraphic() = default;
  explicit TextGraphic(const DesignGraphic& from) : NodeGraphic(from) {}
};

// A text of a printer file's page: its attribute word sets the design
// font's underline.
class PLAT_TEST_EXPORT PrinterTextGraphic : public TextGraphic {
 public:
  PrinterTextGraphic() = default;
  explicit PrinterTextGraphic(const DesignGraphic& from) : TextGraphic(from) {}
  std::unique_ptr<DesignGraphic> clone() const override;
  // Stores the attribute word; the font underlines with 0x01.
  void setAttributeWord(unsigned short word);
  bool underlined() const { return underline; }

 private:
  bool underline = false;
};

// A text of a display file's screen. With column separators it keeps a
// companion that shows one blank and shares its state word.
class PLAT_TEST_EXPORT DisplayTextGraphic : public TextGraphic {
 public:
  DisplayTextGraphic() = default;
  explicit DisplayTextGraphic(const DesignGraphic& from) : TextGraphic(from) {}
  DisplayTextGraphic(const DisplayTextGraphic& other);
  ~DisplayTextGraphic() override;
  std::unique_ptr<DesignGraphic> clone() const override;
  // Sets the state word; with column separators the companion gets it too
  // (made when there is none yet).
  void setStateWord(unsigned short word);
  const TextGraphic* companion() const { return blank.get(); }

 private:
  std::unique_ptr<TextGraphic> blank, extra;
};

// A text that stands for no node of its own: a subfile's sample instance
// or the mark of a printed page's break.
class PLAT_TEST_EXPORT PlainTextGraphic : public TextGraphic {
 public:
  PlainTextGraphic() = default;
  PlainTextGraphic(const PlainTextGraphic& other);
  ~PlainTextGraphic() override;
  std::unique_ptr<DesignGraphic> clone() const override;
  IColor foreground(const GraphicCanvas& canvas) const override;
  void draw(const GraphicCanvas& canvas) const override;

 private:
  std::unique_ptr<DesignGraphic> extra;
};

// A help specification's area: a frame inside the cells' outer edge.
class PLAT_TEST_EXPORT HelpAreaGraphic : public NodeGraphic {
 public:
  std::unique_ptr<DesignGraphic> clone() const override;
  void draw(const GraphicCanvas& canvas) const override;
};

// A window's border with its characters and titles; it hides what lies below.
class PLAT_TEST_EXPORT WindowFrameGraphic : public NodeGraphic {
 public:
  std::string borderChars;  // eight characters, corners and sides; empty: lines
  struct Title {
    std::string text;
    int row, col;
    short color;
  };
  std::vector<Title> titles;  // on its top or bottom row
  std::unique_ptr<DesignGraphic> clone() const override;
  void draw(const GraphicCanvas& canvas) const override;
  bool sameDrawing(const DesignGraphic& other) const override;
  bool draws(const void*) const override { return false; }
  // Whether the cell lies on the border's ring.
  bool onRing(int r, int c) const {
    return covers(r, c) && (r == row || r == row + height - 1 || c == col || c == col + length - 1);
  }
};

// The order of graphics by their first cell: -1 when `a` comes first (an
// earlier row, or an earlier column on the same row), 0 for the same cell,
// 1 otherwise.
int graphicOrder(const DesignGraphic* a, const DesignGraphic* b);

// The text graphic of a graphic, or null.
PLAT_TEST_EXPORT TextGraphic* textOf(DesignGraphic* g);
PLAT_TEST_EXPORT const TextGraphic* textOf(const DesignGraphic* g);

// One selected object: the graphic it stands for and the nodes that find
// the object again after a redraw.
class SelectionEntry : public NodeGraphic {
 public:
  SelectionEntry(DesignGraphic& graphic, DesignArea* area);
  std::unique_ptr<DesignGraphic> clone() const override;
  void draw(const GraphicCanvas&) const override {}
  // The node key of a graphic: a text item's field, else its own id.
  static const void* keyOf(const DesignGraphic& g);

  DesignGraphic* marked;
  const void* nodeKey = nullptr;
  ND_Record* recordKey = nullptr;
  bool stale = false;
  DesignArea* area;
  std::unique_ptr<DesignGraphic> extra;
};

class DesignGraphicList;

// Graphics counted by their field's kind: group A the text constants
// (kinds 0 and 1), group B the other constants and the date, time and
// timestamp fields (kinds 2 to 7 and 15 to 17), group C every other field.
struct FieldKindCounts {
  int a = 0, b = 0, c = 0;
  int total() const { return a + b + c; }
};
// Adds 1 to the counter of the group of the graphic's field and answers
// that counter; a graphic without a field counts nowhere (0).
int countByFieldKind(const DesignGraphic* g, FieldKindCounts& counts);

// The selected objects; the first entry is the current one (the anchor of
// alignments).
class PLAT_TEST_EXPORT SelectList {
 public:
  explicit SelectList(DesignArea* owner = nullptr) : area(owner) {}
  ~SelectList() { clear(); }
  SelectList(const SelectList&) = delete;
  SelectList& operator=(const SelectList&) = delete;

  // The graphics of the entries in their order.
  std::vector<DesignGraphic*> graphics() const;
  size_t size() const { return list.size(); }
  bool empty() const { return list.empty(); }
  SelectionEntry* currentEntry() const { return list.empty() ? nullptr : list.front().get(); }
  DesignGraphic* current() const { return list.empty() ? nullptr : list.front()->marked; }
  int isCurrent(const DesignGraphic* g) const;
  int isSelected(const DesignGraphic* g) const { return entryOf(g) ? 1 : 0; }
  SelectionEntry* entryOf(const DesignGraphic* g) const;
  SelectionEntry* entryFor(const void* key) const;
  SelectionEntry* firstFieldEntry() const;
  int markStale(const void* key);
  void markAllStale(bool flag);
  // Takes the entry for the key out and deletes it.
  void remove(const void* key);
  void remove(const DesignGraphic* g);
  // The graphic goes: a stale entry waits for a new graphic of its node,
  // any other entry of it is removed.
  void release(const DesignGraphic* g);
  // Removes and deletes every stale entry, without repainting.
  void dropStale();
  void clear();
  // Makes an entry for the graphic: first (current) or last. An entry it
  // had is replaced; with toggle an entry it had makes the new one stale.
  // 0 for a graphic the selection may not hold.
  int select(DesignGraphic* g, bool current, bool toggle = false);
  // Binds a new graphic to the first stale entry of its node: 1 when bound.
  int rebind(DesignGraphic* g);
  void setBits(unsigned short bits);
  void clearBits(unsigned short bits);
  // The selected objects counted by their field's kind.
  FieldKindCounts fieldKindCounts() const;
  // The field a graphic shows, for a text item; else null.
  static ND_Field* fieldOf(const DesignGraphic* g);

  int extend = 0;  // while set, selecting at a point takes the one graphic there

 private:
  void erase(size_t at);
  DesignArea* area;
  std::vector<std::unique_ptr<SelectionEntry>> list;
};

// The area's graphics in drawing order (the last on top). Taking a graphic
// out takes its selection entry with it; graphics are inserted in their
// order by the list's comparison.
class PLAT_TEST_EXPORT DesignGraphicList {
 public:
  using Items = std::vector<std::unique_ptr<DesignGraphic>>;
  explicit DesignGraphicList(SelectList* selection = nullptr) : selected(selection) {}
  virtual ~DesignGraphicList();
  DesignGraphicList(const DesignGraphicList&) = delete;
  DesignGraphicList& operator=(const DesignGraphicList&) = delete;

  Items::const_iterator begin() const { return items.begin(); }
  Items::const_iterator end() const { return items.end(); }
  Items::iterator begin() { return items.begin(); }
  Items::iterator end() { return items.end(); }
  Items::const_reverse_iterator rbegin() const { return items.rbegin(); }
  Items::const_reverse_iterator rend() const { return items.rend(); }
  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  const std::unique_ptr<DesignGraphic>& operator[](size_t i) const { return items[i]; }
  std::unique_ptr<DesignGraphic>& operator[](size_t i) { return items[i]; }
  Items& all() { return items; }

  // Appends in building order.
  DesignGraphic* append(std::unique_ptr<DesignGraphic> g);
  // Inserts in the list's order: after the first graphic from the top that
  // is a grid ornament or that the new one does not belong below.
  DesignGraphic* insertInOrder(std::unique_ptr<DesignGraphic> g);
  // Takes a graphic out (its selection entry goes too, unless kept).
  std::unique_ptr<DesignGraphic> take(const DesignGraphic* g, bool keepSelection = false);
  Items::iterator erase(Items::iterator at);
  void clear();
  // Moves a graphic to the top of the drawing order.
  void raise(const DesignGraphic* g);
  // Puts a text graphic back in its ordered place, its selection untouched.
  void reorder(const DesignGraphic* g);

 protected:
  // Positive when `g` belongs below `e`.
  virtual int compare(const DesignGraphic& g, const DesignGraphic& e) const;

 private:
  SelectList* selected;
  Items items;
};

// The display file's list: help areas above the texts, window frames (the
// record list's entries) below them.
class PLAT_TEST_EXPORT DisplayGraphicList : public DesignGraphicList {
 public:
  using DesignGraphicList::DesignGraphicList;

 protected:
  int compare(const DesignGraphic& g, const DesignGraphic& e) const override;
};

class PrinterGraphicList : public DesignGraphicList {
 public:
  using DesignGraphicList::DesignGraphicList;
};

// The grid: one line graphic along the last pixel row of every cell row and
// the last pixel column of every cell column, drawn below everything as one
// ornament (id 16). Clearing it deletes its lines.
class PLAT_TEST_EXPORT GridList : public DesignGraphic {
 public:
  static constexpr std::uintptr_t kGridId = 16;
  GridList();
  ~GridList() override;
  std::unique_ptr<DesignGraphic> clone() const override;
  // Lines for the rows and columns at the cell size (kept when unchanged).
  void build(int rows, int columns, int cellWidth, int cellHeight);
  void clear();
  size_t lineCount() const { return gridLines.size(); }
  void draw(const GraphicCanvas& canvas) const override;

 private:
  std::vector<std::unique_ptr<DesignGraphic>> gridLines;
  int builtRows = 0, builtColumns = 0, builtWidth = 0, builtHeight = 0;
};

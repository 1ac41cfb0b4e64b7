// The value pairs of a node's MAPVAL keyword as a grid of two columns
// (program value, system value), edited one cell at a time in place.
#pragma once

#include <memory>

#include "forms/formmodel/anynode.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class kwQuoteConverter;

// One cell of the grid: where it stands and the parameter it shows.
class kwMAPVAL_Cell : public IStaticText {
 public:
  kwMAPVAL_Cell(IWindow* grid, int row, int column);
  int row, column;
  ND_Parm* parameter = nullptr;
  IString extra = IString("00");
  // Shown while the pointer rests on the cell: the expected format.
  IString flyOverText;
};

class PLAT_TEST_EXPORT kwMAPVAL_DisplayList : public kwWidget, public IMouseHandler, public IKeyboardHandler {
  KW_ISA(kwMAPVAL_DisplayList, kwWidget)
 public:
  static constexpr int kRows = 100;
  static constexpr int kMaxCharacters = 28;
  // The most characters typed into a cell being edited.
  static constexpr unsigned long kEditLimit = 10;
  static constexpr unsigned short kBlank = 300, kCurrent = 301;  // *BLANK, *CUR

  kwMAPVAL_DisplayList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                       uint32_t rowSpan = 1);
  ~kwMAPVAL_DisplayList() override;

  // Shows the node's pairs (a MAPVAL without any gets *CUR *CUR first).
  void load(AnyNodeWithKeywords* node);
  // A *CUR *CUR pair behind the current row, edited at once.
  void addPair();
  // Deletes the current row's pair.
  void deletePair();
  // Writes the edited text into the current cell's parameter when it passes.
  void commitEdit();
  void endEdit();
  void startEdit();
  void setCurrentCell(kwMAPVAL_Cell* cell);
  void restoreRowColours();
  void announceChange(ND_Keyword* keyword = nullptr);

  void setValidation(kwValidation* v) { validation = v; }
  void setFirstText(const IString& text) { firstText = text; }
  // Takes the field's date or time format from the format widget: offered
  // in the editor's list, shown as every cell's fly-over text, and the
  // editor takes as many characters as the format has.
  void takeFormat(kwWidget* formatWidget);
  void takeFormat(IString format);
  const IString& format() const { return firstText; }
  kwMAPVAL_Cell* cell(int row, int column) const { return cells[column][row].get(); }
  kwMAPVAL_Cell* currentCell() const { return current; }
  int rowsShown() const { return rowsInUse; }
  // The width of each of the two columns, in pixels.
  unsigned long cellWidth() const { return columnWidth; }
  // The height of one pair's row, in pixels.
  unsigned long pairHeight() const { return static_cast<unsigned long>(rowHeight); }
  // The room the view port's vertical scroll bar takes beside the columns.
  unsigned long scrollBarWidth() const;
  // The port's border on each side, in pixels.
  static constexpr unsigned long kBorder = 1;
  kwTextComboBox* inPlaceEditor() const { return editor.get(); }
  bool isEditing() const;

  void placeInCanvas() override;
  int checkValue(kwValidation* validation) override;
  void showParameter(ND_Parm*, kwValueConverter*) override {}
  void storeParameter(ND_Parm*, kwValueConverter*) override {}
  double valueAsDouble() override { return 0; }
  int valueAsInteger() override { return 0; }
  IString valueAsText() override { return IString(); }

 protected:
  bool mouseClicked(IMouseClickEvent& event) override;
  bool virtualKeyPress(IKeyboardEvent& event) override;

 private:
  ND_Keyword* keyword() const;
  kwMAPVAL_Cell* createCell(int row, int column);
  void showCell(ND_Parm* parameter, int row, int column);
  void showPairs(int& row, ND_Parm* parameter);
  void clearRows(int from, int to);
  void storeCellText(kwMAPVAL_Cell* cell, const IString& text);
  void showEditor(bool on);
  kwMAPVAL_Cell* cellOf(const IWindow* window) const;

  AnyNodeWithKeywords* node = nullptr;
  std::unique_ptr<IMultiCellCanvas> grid;
  std::unique_ptr<kwTextComboBox> editor;
  std::unique_ptr<kwMAPVAL_Cell> cells[2][kRows];
  kwMAPVAL_Cell* current = nullptr;
  int rowsInUse = -1;
  bool editing = false;  // the in-place editor is shown
  int rowHeight = 0;
  unsigned long columnWidth = 0;
  IString firstText, secondText;
  kwValidation* validation = nullptr;
  std::unique_ptr<kwQuoteConverter> converter;
};

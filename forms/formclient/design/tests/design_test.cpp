// The design page on designs of the corpus, headless: the zoom and its
// cell-size tables, the design font's cells, the grid and rulers, the
// second display size, and selecting, dragging and resizing with the mouse.
// (The designs are the corpus of DDS_CORPUS; SHEETPAGES_DIR holds the
// notebook library.)
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>

#include "forms/formclient/design/borderchars.h"
#include "forms/formclient/design/colorbutton.h"
#include "forms/formclient/design/fieldstyle.h"
#include "forms/formclient/design/layoutlines.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/design/room.h"
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formshell/designercontext.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/undostack.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/itracking.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

constexpr uint8_t kDisplay = 0, kPrinter = 1;

// A palette number field given a value and Enter, as a user ends typing.
void enterNumber(ISpinButton& field, long value) {
  field.spinTo(value);
  field.sendEvent(IMessageId::keyDown, IKeyboardEvent::newLine, 0);
}

// A row of the model's layout lines: the first record on the line, the texts
// on it, whether it is a page's marked top line.
struct LineView {
  ND_Record* record = nullptr;
  int items = 0;
  bool pageStart = false;
};
std::vector<LineView> linesOf(const DesignModel& model) {
  std::vector<LineView> rows;
  for (const ND_Line* line = model.lines(); line; line = line->next) {
    LineView row;
    row.record = line->firstRecordItem ? line->firstRecordItem->record : nullptr;
    for (const ND_Text* t = line->firstText; t; t = t->next) ++row.items;
    row.pageStart = (line->lineFlags & LNF_NEW_PAGE) != 0;
    rows.push_back(row);
  }
  return rows;
}

// ---- the tables ----------------------------------------------------------------------------

TEST(ZoomTables, TheStepTableHoldsTheFitTablesSizesAndFitTableIsOrdered) {
  const auto& fit = designzoom::fitTable();
  for (size_t i = 1; i < fit.size(); ++i)
    EXPECT_TRUE(fit[i - 1].width < fit[i].width || (fit[i - 1].width == fit[i].width && fit[i - 1].height < fit[i].height))
        << i;
  for (const CellSize& size : fit) {
    int found = 0;
    for (const auto& entry : designzoom::stepTable()) found += entry.size == size ? 1 : 0;
    EXPECT_EQ(found, 1) << size.width << "x" << size.height;
  }
  EXPECT_EQ(fit.front(), (CellSize{4, 6}));
  EXPECT_EQ(fit.back(), (CellSize{13, 29}));
}

TEST(ZoomTables, StepsGoToTheNextStepEntryAndStopAtTheEnds) {
  struct Case {
    CellSize from;
    unsigned char kind;
    bool doubleByte;
    CellSize to;
    unsigned message;
  } cases[] = {
      {{8, 16}, designzoom::zoomIn, false, {10, 14}, 0},
      {{8, 16}, designzoom::zoomOut, false, {9, 14}, 0},
      {{4, 6}, designzoom::zoomIn, false, {4, 8}, 0},
      {{13, 29}, designzoom::zoomIn, false, {13, 29}, designzoom::kMsgLargest},
      {{4, 6}, designzoom::zoomOut, false, {4, 6}, designzoom::kMsgSmallest},
      {{7, 10}, designzoom::zoomOut, false, {6, 10}, 0},   // not a step itself
      {{7, 10}, designzoom::zoomIn, false, {7, 12}, 0},
      {{5, 7}, designzoom::zoomOut, false, {4, 8}, 0},
      {{12, 24}, designzoom::zoomIn, false, {13, 29}, 0},
      {{7, 11}, designzoom::zoomIn, false, {7, 11}, 0},    // not in the table: stays
      {{8, 16}, designzoom::zoomIn, true, {10, 18}, 0},    // double-byte: 2 pixels more
      {{8, 16}, designzoom::zoomOut, true, {6, 14}, 0},
  };
  for (const Case& c : cases) {
    const designzoom::Step step = designzoom::stepFrom(c.from, c.kind, c.doubleByte);
    EXPECT_EQ(step.size, c.to) << c.from.width << "x" << c.from.height << " kind " << int(c.kind);
    EXPECT_EQ(step.message, c.message) << c.from.width << "x" << c.from.height;
  }
}

TEST(ZoomTables, AFitTakesTheLargestSizeNotWiderAndNotTallerThanTheTarget) {
  struct Case {
    int width, height;
    CellSize fit;
  } cases[] = {
      {8, 0, {8, 18}},     // the tallest 8-wide size
      {12, 20, {12, 20}},
      {12, 19, {12, 18}},
      {9, 9, {9, 8}},      // from 9x16 down to the first not taller than 9: 8x8
      {13, 40, {13, 29}},
      {20, 0, {20, 29}},   // the width stays the target's
      {3, 0, {3, 6}},      // none qualifies: the first entry's height
      {4, 5, {4, 6}},
      {(640 + 17) / 82, 0, {8, 18}},  // 80 columns and the row numbers' two in 640 pixels
  };
  for (const Case& c : cases) EXPECT_EQ(designzoom::fitSize(c.width, c.height), c.fit) << c.width << "x" << c.height;
}

TEST(RulerScale, TensEndInTheirTenthColumnAndThePastTheTextIsBlank) {
  EXPECT_EQ(DesignRuler::columnScale(12), "----+----1--");
  const std::string wide = DesignRuler::columnScale(132);
  EXPECT_EQ(wide.substr(90, 10), "----+----1" == wide.substr(0, 10) ? "----+---10" : "");
  EXPECT_EQ(wide.substr(120), "----+---13--");
  const std::string widest = DesignRuler::columnScale(400);
  ASSERT_EQ(widest.size(), 400u);
  EXPECT_EQ(widest.substr(370, 10), "----+---38");
  EXPECT_EQ(widest.substr(380), std::string(20, ' '));
  EXPECT_EQ(DesignRuler::rowNumber(1), " 1");
  EXPECT_EQ(DesignRuler::rowNumber(27), "27");
}

TEST(TextGeometry, PositionsBetweenTwoTextsCountOverTheRowsBetween) {
  const struct {
    _ROWCOL a, b;
    unsigned short expected;
  } cases[] = {
      {{5, 10}, {5, 11}, 0},
      {{5, 80}, {6, 1}, 0},
      {{5, 70}, {7, 5}, 10 + 80 + 4},
      {{5, 10}, {5, 5}, 0xFFFA},  // a second text before the first wraps
  };
  for (const auto& c : cases) EXPECT_EQ(columnsBetweenText(c.a, c.b, 1, 80), c.expected) << c.a.row << "," << c.a.col;
}

TEST(DesignGraphics, AFieldPastTheRightEdgeGoesOnAtTheNextRowsStart) {
  DisplayTextGraphic g;
  g.row = 5;
  g.col = 41;
  g.length = 100;
  g.wrapAt = 80;
  EXPECT_TRUE(g.covers(5, 41));
  EXPECT_TRUE(g.covers(5, 80));
  EXPECT_TRUE(g.covers(6, 1));
  EXPECT_TRUE(g.covers(6, 60));
  EXPECT_FALSE(g.covers(6, 61));
  EXPECT_FALSE(g.covers(5, 40));
  int r, c;
  g.cellOf(40, r, c);
  EXPECT_EQ(r, 6);
  EXPECT_EQ(c, 1);
}

// ---- the page --------------------------------------------------------------------------------

class DesignPageTest : public ViewsTest {
 protected:
  ND_Field* showConvertedPrinterField();
  void TearDown() override {
    closeWindows();
    DesignFont::setFontFilePath(IString());
    ViewsTest::TearDown();
  }
  // The page and its model point into the loaded nodes: they go first, at a
  // new load as at the end.
  void closeWindows() override {
    page.reset();
    model.reset();
    frame.reset();
  }
  // A design page over a new group of the named records (blank-separated).
  DesignPage& show(const std::string& corpus, uint8_t kind, const std::string& records) {
    loadCorpus(corpus, kind);
    return showLoaded(kind, records);
  }
  // The same over the design loaded last.
  ND_Field* shownReferenceCopy(const char* base, int16_t length, int16_t decimals);
  DesignPage& showLoaded(uint8_t kind, const std::string& records) {
    closeWindows();
    GroupNode group(nullptr);
    size_t start = 0;
    while (start < records.size()) {
      size_t end = records.find(' ', start);
      if (end == std::string::npos) end = records.size();
      group.addRecord(record(records.substr(start, end - start).c_str()), 0);
      start = end + 1;
    }
    if (kind == kPrinter) model = std::make_unique<DesignModelPRTF>(group);
    else model = std::make_unique<DesignModelDSPF>(group);
    frame = std::make_unique<IFrameWindow>(IString("Designer"), 0x1000);
    frame->sizeTo(ISize(1300, 900));
    // The page of the file's kind, as the workbook makes it.
    if (kind == kPrinter) page = std::make_unique<DesignPagePRTF>(3000, frame.get(), frame.get(), model.get());
    else page = std::make_unique<DesignPageDSPF>(3000, frame.get(), frame.get(), model.get());
    frame->setClient(page.get());
    frame->show();
    pump();
    return *page;
  }
  DesignArea& area() { return page->area(); }
  // Record ENTRY of a display file, holding the statements given, shown
  // in cells of 8 by 16 pixels.
  void showEntry(const std::string& statements) {
    Settings::setZoomType(designzoom::zoomIn);
    Settings::setZoomFontSize(ISize(8, 16));
    loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
             "     A          R ENTRY\n" + statements,
             kDisplay);
    showLoaded(kDisplay, "ENTRY");
  }
  // Closes the page and loads the source written, which verifies with no
  // error.
  void reloadWritten(const std::string& written, uint8_t kind) {
    page.reset();
    model.reset();
    frame.reset();
    loadText(written, kind);
  }
  // The pixel at the middle of a cell.
  static IEventData at(int row, int col) {
    return IEventData(static_cast<unsigned short>((col - 1) * DesignFont::cellWidth + DesignFont::halfWidth),
                      static_cast<unsigned short>((row - 1) * DesignFont::cellHeight + DesignFont::halfHeight));
  }
  static IEventData atPixel(long x, long y) {
    return IEventData(static_cast<unsigned short>(x), static_cast<unsigned short>(y));
  }
  void press(const IEventData& where) { area().sendEvent(IMessageId::button1Down, 0, where); }
  void moveTo(const IEventData& where) { area().sendEvent(IMessageId::mouseMove, 0, where); }
  void release(const IEventData& where) { area().sendEvent(IMessageId::button1Up, 0, where); }
  // A printed page of two records: DETAIL spaced by its keywords on a new
  // page, TITLE positioned on lines 3 and 5 of the next.
  void showPrintedOrders() {
    loadText("     A          R DETAIL                    SKIPB(10) SPACEA(1)\n"
             "     A            ITEM          15A        2\n"
             "     A            QTY            5S 0     +2\n"
             "     A          R TITLE\n"
             "     A                                  3  2'Orders'\n"
             "     A            RUNDAT         6S 0   3 40\n"
             "     A                                  5  2'Customer'\n"
             "     A            CUSNAM        30A     5 12\n",
             kPrinter);
    showLoaded(kPrinter, "DETAIL TITLE");
  }
  static bool shown(unsigned message) {
    return CommonView::frameMessage().str().find(CommonView::MessageIdTextFromId(message).str()) != std::string::npos;
  }
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<DesignModel> model;
  std::unique_ptr<DesignPage> page;
};

// Every cell the zoom can ask for gets a font whose characters fit it, and
// the cell stays the size asked for.
// A page that shows no model leaves the design notices to others: none is
// taken as handled.
TEST_F(DesignPageTest, APageWithoutAModelTakesNoDesignNotice) {
  struct Page : DesignPageDSPF {
    using DesignPageDSPF::DesignPageDSPF;
    using DesignPageDSPF::userMessage;
  };
  loadCorpus("dspf/ORDLIN.dds", kDisplay);
  IFrameWindow holder(IString("Designer"), 0x1001);
  Page empty(3001, &holder, &holder, nullptr);
  for (unsigned long id : {designnotice::kFirst, designnotice::kRepaint, designnotice::kFieldRemoved,
                           designnotice::kLast}) {
    IEvent notice(&empty, id, 0, 0);
    EXPECT_FALSE(empty.userMessage(notice)) << id;
  }
}

TEST_F(DesignPageTest, EveryZoomCellGetsAFontThatFitsIt) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ASSERT_FALSE(DesignFont::faceName().str().empty());
  EXPECT_EQ(area().usesFixedFont(), 0);
  for (const CellSize& cell : designzoom::fitTable()) {
    const IFont font = DesignFont::zoomFont(cell);
    EXPECT_LE(int(font.charAdvance('W')), cell.width) << cell.width << "x" << cell.height;
    EXPECT_LE(int(font.charAdvance('0')), cell.width) << cell.width << "x" << cell.height;
    EXPECT_LE(int(font.maxCharHeight()), cell.height) << cell.width << "x" << cell.height;
    DesignFont::set(font, cell);
    EXPECT_EQ(DesignFont::cell(), cell);
  }
}

TEST_F(DesignPageTest, ZoomCommandsStepTheCellsAndSizeTheAreaToThem) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  EXPECT_EQ(DesignFont::cell(), (CellSize{8, 16}));
  EXPECT_EQ(area().size(), ISize(80 * 8, 24 * 16));
  picture(*frame, "ordlin_zoom_8x16.png");
  EXPECT_TRUE(p.commandToExecute(4241));
  EXPECT_EQ(DesignFont::cell(), (CellSize{10, 14}));
  EXPECT_EQ(Settings::zoomFontSize(), ISize(10, 14));
  EXPECT_EQ(area().size(), ISize(80 * 10, 24 * 14));
  // The rulers' new cells: the page lays itself out again once.
  EXPECT_EQ(p.isMessageOnQueue(designnotice::kRulersRebuilt), 1);
  pump();
  EXPECT_EQ(p.isMessageOnQueue(designnotice::kRulersRebuilt), 0);
  EXPECT_EQ(p.rulers()->columns().size().height(), 14);
  EXPECT_EQ(p.rulers()->rows()->size().width(), 2 * 10 + 1);
  EXPECT_TRUE(p.commandToExecute(4241));
  EXPECT_EQ(DesignFont::cell(), (CellSize{10, 16}));
  picture(*frame, "ordlin_zoom_10x16.png");
  // Back through 10x14, 8x16 and 9x14.
  for (int i = 0; i < 4; ++i) p.commandToExecute(4242);
  EXPECT_EQ(DesignFont::cell(), (CellSize{9, 12}));
  EXPECT_EQ(Settings::zoomType(), designzoom::zoomOut);
  picture(*frame, "ordlin_zoom_9x12.png");
  // At the smallest size the step stays and says so.
  for (int i = 0; i < 5; ++i) p.commandToExecute(4242);
  EXPECT_EQ(DesignFont::cell(), (CellSize{4, 6}));
  EXPECT_FALSE(shown(designzoom::kMsgSmallest));
  p.commandToExecute(4242);
  EXPECT_EQ(DesignFont::cell(), (CellSize{4, 6}));
  EXPECT_TRUE(shown(designzoom::kMsgSmallest));
  // Fitting 80 columns into the page's width (the row numbers count two).
  EXPECT_TRUE(p.commandToExecute(4237));
  EXPECT_EQ(Settings::zoomType(), designzoom::fit80);
  const long rulerWidth = p.rulers()->rows()->size().width();
  EXPECT_EQ(DesignFont::cellWidth, int((p.viewPort().size().width() + rulerWidth) / 82));
  EXPECT_EQ(area().size().width(), 80 * DesignFont::cellWidth);
  // Already fitted that way: nothing changes.
  const CellSize fitted = DesignFont::cell();
  EXPECT_TRUE(p.commandToExecute(4237));
  EXPECT_EQ(DesignFont::cell(), fitted);
}

// The frame sized again: a fitting zoom fits the cells to the new size and
// an entry being typed ends, its caret staying; a stepped zoom keeps its
// cell; the same size, or a size event of another window, changes nothing.
TEST_F(DesignPageTest, AResizedFrameFitsTheCellsAgainAndEndsTheEntry) {
  Settings::setZoomType(designzoom::fit80);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  pump();
  auto fitted = [&] {
    const long rulerWidth = p.rulers()->rows()->size().width();
    return int((p.viewPort().size().width() + rulerWidth) / 82);
  };
  EXPECT_EQ(DesignFont::cellWidth, fitted());
  const int wide = DesignFont::cellWidth;
  DesignModel::setCurrentRecord(record("LINFTR"));
  area().moveCaret(21, 40);
  ASSERT_EQ(area().graphicAt(21, 40), nullptr);
  EXPECT_EQ(area().typeAtCaret('Q'), 1);
  ASSERT_EQ(area().isEditing(), 1);
  frame->sizeTo(ISize(760, 700));
  pump();
  EXPECT_LT(DesignFont::cellWidth, wide);
  EXPECT_EQ(DesignFont::cellWidth, fitted());
  EXPECT_EQ(area().size().width(), 80 * DesignFont::cellWidth);
  EXPECT_EQ(area().isEditing(), 0);
  ASSERT_NE(area().graphicAt(21, 40), nullptr) << "the typed constant was taken over";
  EXPECT_EQ(area().graphicAt(21, 40)->text.str(), "Q");
  EXPECT_EQ(area().caretRow(), 21);
  EXPECT_EQ(area().caretCol(), 41);
  // Another window's size event, and the port's own at the same size.
  const CellSize cell = DesignFont::cell();
  area().sendEvent(IMessageId::size, IEventData(640, 384), IEventData(2000, 2000));
  const IEventData portSize(static_cast<unsigned short>(p.viewPort().size().width()),
                            static_cast<unsigned short>(p.viewPort().size().height()));
  p.viewPort().sendEvent(IMessageId::size, portSize, portSize);
  EXPECT_EQ(DesignFont::cell(), cell);
  // A stepped zoom keeps the stored cell whatever the frame's size.
  EXPECT_TRUE(p.commandToExecute(4241));
  const CellSize stepped = DesignFont::cell();
  EXPECT_EQ(Settings::zoomType(), designzoom::zoomIn);
  frame->sizeTo(ISize(1300, 900));
  pump();
  EXPECT_EQ(DesignFont::cell(), stepped);
  EXPECT_EQ(Settings::zoomFontSize(), ISize(stepped.width, stepped.height));
}

// Fitted to a page too low for its rows, the cells leave room for the
// vertical scroll bar that then shows: the last column stays in sight,
// whatever the page's width.
TEST_F(DesignPageTest, AFitLeavesRoomForTheScrollBarTheRowsBring) {
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  for (long width = 1600; width < 1600 + 82; ++width) {
    frame->sizeTo(ISize(width, 250));
    pump();
    // As the fit command fits the port; twice, the second fit with the row
    // numbers of the first one's cells.
    const ISize shown = p.viewPort().size();
    for (int i = 0; i < 2; ++i) area().zoomToFit(designzoom::fit80, 0, int(shown.width()), int(shown.height()));
    const long port = shown.width(), bar = p.viewPort().scrollBarExtents().width();
    ASSERT_GT(bar, 0);
    ASSERT_GT(area().size().height(), p.viewPort().size().height()) << "the rows need the vertical bar";
    EXPECT_LE(area().size().width(), port - bar + 1) << "page width " << width;
  }
}

TEST_F(DesignPageTest, WithoutTheFontFileTheFixedFontDrawsAndZoomOnlySounds) {
  Settings::setZoomType(designzoom::zoomIn);
  DesignFont::setFontFilePath(IString("/nonexistent/pcsansi.fon"));
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  EXPECT_EQ(area().usesFixedFont(), 1);
  EXPECT_TRUE(shown(DesignArea::kMsgNoDesignFont));
  // The message names the design face, not the file.
  EXPECT_NE(CommonView::frameMessage().str().find("Vantrel2988"), std::string::npos) << CommonView::frameMessage().str();
  EXPECT_EQ(CommonView::frameMessage().str().find("pcsansi"), std::string::npos);
  EXPECT_EQ(Settings::zoomType(), designzoom::fit80);
  const CellSize cell = DesignFont::cell();
  EXPECT_EQ(cell.width, int(DesignFont::font().charAdvance(' ')));
  EXPECT_TRUE(p.commandToExecute(4241));
  EXPECT_EQ(DesignFont::cell(), cell);
  // Neither zoom step is offered.
  IPopUpMenu menu(frame.get());
  p.designPageViewMenuItems(menu, 0);
  EXPECT_FALSE(menu.isItemEnabled(4241));
  EXPECT_FALSE(menu.isItemEnabled(4242));
}

TEST_F(DesignPageTest, TheViewItemsFollowTheSettingsAndTheRecord) {
  Settings::setZoomFontSize(ISize(13, 29));
  Settings::setGridOn(0);
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  IPopUpMenu menu(frame.get());
  p.designPageViewMenuItems(menu, 0);
  for (unsigned long id : {4219ul, 4220ul, 4221ul, 4222ul, 4223ul, 4168ul, 4169ul, 4225ul, 4224ul, 4236ul, 4237ul,
                           4241ul, 4242ul, 4227ul, 4228ul, 4229ul, 4230ul, 4231ul, 4243ul, 4255ul})
    EXPECT_TRUE(menu.containsItem(id)) << id;
  EXPECT_FALSE(menu.isItemEnabled(4241));  // the largest size
  EXPECT_TRUE(menu.isItemEnabled(4242));
  EXPECT_TRUE(menu.isItemChecked(4229));   // the primary display size
  EXPECT_TRUE(menu.isItemEnabled(4230));   // the file has a second one
  EXPECT_FALSE(menu.isItemChecked(4224));
  // The grid command switches the setting.
  EXPECT_TRUE(p.commandToExecute(4224));
  EXPECT_EQ(Settings::isGridOn(), 1);

  // A printer file: no display sizes, help areas or halftone items.
  page.reset();
  model.reset();
  DesignPage& printer = show("prtf/INVOICE.dds", kPrinter, "INVHDR INVADR");
  IPopUpMenu printed(frame.get());
  printer.designPageViewMenuItems(printed, 0);
  for (unsigned long id : {4221ul, 4223ul, 4229ul, 4230ul, 4231ul}) EXPECT_FALSE(printed.containsItem(id)) << id;
  EXPECT_TRUE(printed.containsItem(4222));
  EXPECT_EQ(printer.rulers()->rows(), nullptr);  // no row numbers on a printed page
}

TEST_F(DesignPageTest, TheSecondDisplaySizeShowsTheRecordsAtTheirWidePositions) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(7, 12));
  Settings::setGridOn(1);
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  EXPECT_EQ(area().rows(), 24);
  TextGraphic* title = area().graphicAt(1, 31);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text.str(), "Warehouse Map");
  EXPECT_TRUE(p.commandToExecute(4230));
  EXPECT_EQ(DesignModel::displaySize(), 1);
  EXPECT_EQ(area().rows(), 27);
  EXPECT_EQ(area().columns(), 132);
  EXPECT_EQ(area().size(), ISize(132 * 7, 27 * 12));
  EXPECT_EQ(p.rulers()->columns().extent(), 132);
  EXPECT_EQ(p.rulers()->rows()->extent(), 27);
  title = area().graphicAt(1, 57);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->col, 56);
  ASSERT_NE(area().graphicAt(25, 2), nullptr);
  EXPECT_EQ(area().graphicAt(25, 2)->text.str(), "F1=Help   F3=Exit");
  picture(*frame, "whsmap_27x132.png");
  // A move checks every display size the file has: 4 rows down and 20
  // columns on fit the wide screen, but on 24 x 80 the legend would run
  // past the last row; unless moves keep to the size shown.
  FieldNode legend(field("MAPSCR", "LEGEND"));
  area().selectAtPoint(23, 2, 0);
  ASSERT_EQ(area().selection().current()->item, static_cast<void*>(field("MAPSCR", "LEGEND")));
  EXPECT_EQ(area().moveSelection(4, 20), 0);
  EXPECT_EQ(legend.column(1), 2u);
  Settings::setMoveInCurrentDisplaySizeOnly(1);
  area().selectAtPoint(23, 2, 0);
  // Past the keys' text on row 25 the fields would stand in another order
  // on each size: refused.
  EXPECT_EQ(area().moveSelection(4, 20), 0);
  area().selectAtPoint(23, 2, 0);
  EXPECT_EQ(area().moveSelection(1, 20), 1);
  EXPECT_EQ(legend.row(1), 24u);
  EXPECT_EQ(legend.column(1), 22u);
  EXPECT_EQ(legend.row(0), 20u);
  EXPECT_EQ(legend.column(0), 2u);
  Settings::setMoveInCurrentDisplaySizeOnly(0);
  // A move that fits both sizes moves the field in both by the offset.
  area().selectAtPoint(1, 57, 0);
  FieldNode heading(static_cast<ND_Field*>(area().selection().current()->item));
  ASSERT_EQ(heading.row(1), 1u);
  EXPECT_EQ(area().moveSelection(1, 2), 1);
  EXPECT_EQ(heading.row(1), 2u);
  EXPECT_EQ(heading.column(1), 58u);
  EXPECT_EQ(heading.row(0), 2u);
  EXPECT_EQ(heading.column(0), 32u);
  const std::string written = source();
  EXPECT_NE(written.find("     A  *DS4                            2 58"), std::string::npos) << written;
  // Undone, the field is back on both sizes, and so is the location saved.
  CommonView::undoStack.undo();
  EXPECT_EQ(heading.row(1), 1u);
  EXPECT_EQ(heading.column(1), 56u);
  const std::string undone = source();
  EXPECT_NE(undone.find("     A  *DS4                            1 56"), std::string::npos) << undone;
  // The legend's own location on the wide screen was saved with its move.
  EXPECT_NE(written.find("     A  *DS4                           24 22"), std::string::npos) << written;
  EXPECT_TRUE(p.commandToExecute(4229));
  EXPECT_EQ(area().columns(), 80);
  EXPECT_EQ(area().caretCol() <= 80, true);
  this->page.reset();
  model.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// The display size shown chosen again leaves the page as it is; the other
// one lays it out again, and what stands at the caret is selected.
TEST_F(DesignPageTest, ADisplaySizeIsLaidOutOnlyWhenItChanges) {
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  area().selectAtPoint(1, 31, 0);  // the title
  area().selectAtPoint(3, 2, 1);   // and AISLE1, at 3 2 on both sizes
  ASSERT_EQ(area().selection().graphics().size(), 2u);
  const TextGraphic* aisle = area().graphicAt(3, 2);
  ASSERT_NE(aisle, nullptr);
  EXPECT_TRUE(p.commandToExecute(4229));
  EXPECT_EQ(area().graphicAt(3, 2), aisle);
  EXPECT_EQ(area().selection().graphics().size(), 2u);
  EXPECT_TRUE(p.commandToExecute(4230));
  EXPECT_EQ(area().columns(), 132);
  ASSERT_EQ(area().selection().graphics().size(), 1u);
  EXPECT_EQ(area().selection().current()->item, static_cast<void*>(field("MAPSCR", "AISLE1")));
}

// A stepped zoom shown in another display size takes the cell the settings
// hold, as another design window left it.
TEST_F(DesignPageTest, AnotherDisplaySizeTakesTheSteppedZoomCell) {
  Settings::setZoomType(designzoom::zoomOut);
  Settings::setZoomFontSize(ISize(7, 12));
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  ASSERT_EQ(DesignFont::cell().width, 7);
  Settings::setZoomFontSize(ISize(10, 14));
  EXPECT_TRUE(p.commandToExecute(4230));
  EXPECT_EQ(DesignFont::cell().width, 10);
  EXPECT_EQ(DesignFont::cell().height, 14);
  EXPECT_EQ(area().size(), ISize(132 * 10, 27 * 14));
  EXPECT_EQ(Settings::zoomType(), designzoom::zoomOut);
  picture(*frame, "whsmap_27x132_stepped.png");
}

// Another group chosen: the page takes the display size the file has now
// and fits its zoom to it, drops the notices waiting for the elements it
// had, and selects what stands at the caret.
TEST_F(DesignPageTest, AnotherGroupTakesTheDisplaySizeDropsOldNoticesAndSelectsAtTheCaret) {
  Settings::setZoomType(designzoom::fitWidth);
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  ASSERT_EQ(area().columns(), 80);
  // The group shown on the wide screen, its 132 columns fitted.
  ASSERT_TRUE(p.commandToExecute(4230));
  ASSERT_EQ(area().columns(), 132);
  const CellSize wide = DesignFont::cell();
  // Another group, shown in its own (the primary) size: fitted again.
  GroupNode group(nullptr);
  group.addRecord(record("MAPSCR"), 0);
  DesignModelDSPF other(group);
  p.associateModel(&other);
  EXPECT_EQ(DesignModel::displaySize(), 0);
  EXPECT_EQ(area().columns(), 80);
  const CellSize fitted80 = DesignFont::cell();
  EXPECT_GT(fitted80.width, wide.width);
  // The notices for the elements shown go with them; the new elements are
  // laid out from the model as it is now, and the field at the caret is
  // selected.
  ND_Field* aisle1 = field("MAPSCR", "AISLE1");
  FieldNode(aisle1).setLength(50);
  ASSERT_EQ(p.isMessageOnQueue(designnotice::kFieldLength), 1);
  area().moveCaret(3, 2);  // AISLE1, at 3 2 on both sizes
  p.associateModel(model.get());
  EXPECT_EQ(DesignModel::displaySize(), 1);
  EXPECT_EQ(area().columns(), 132);
  EXPECT_EQ(DesignFont::cell().width, wide.width);
  EXPECT_EQ(p.isMessageOnQueue(designnotice::kFieldLength), 0);
  const TextGraphic* drawn = area().graphicAt(3, 2);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->length, 50);
  ASSERT_NE(area().selection().current(), nullptr);
  EXPECT_EQ(area().selection().current()->item, static_cast<void*>(aisle1));
  // F1 on the page opens its help panel.
  EXPECT_EQ(p.helpId(), 28026ul);
}

// A file without a secondary display size is shown in its primary one
// when its group is chosen, whatever size the group's model had.
TEST_F(DesignPageTest, AGroupOfAFileWithOneDisplaySizeIsShownInThatSize) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R SCREEN\n"
           "     A                                  1  2'Screen'\n",
           kDisplay);
  DesignPage& p = showLoaded(kDisplay, "SCREEN");
  DesignModel::setDisplaySize(0);
  p.associateModel(model.get());
  EXPECT_EQ(DesignModel::displaySize(), 0);
  DesignModel::setDisplaySize(1);
  p.associateModel(model.get());
  EXPECT_EQ(DesignModel::displaySize(), 0);
  EXPECT_EQ(area().columns(), 80);
}

// A field written "+n" behind the field before it: moved off its row it is
// written with its own line and column, and Undo brings its "+n" back; an
// alignment writes the place absolute, as it does every aligned field.
TEST_F(DesignPageTest, ARelativeFieldMovedAlignedAndUndoneIsWrittenWhereItStands) {
  Settings::setUndoDepth(5);
  const char* text =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLDA           5A  B  5  2\n"
      "     A            FLDB           5A  B    +3\n"
      "     A            FLDC           5A  B  8 30\n";
  loadText(text, kDisplay);
  showLoaded(kDisplay, "REC1");
  ND_Field* fldb = field("REC1", "FLDB");
  area().selectAtPoint(5, 11, 0);
  ASSERT_EQ(area().selection().current()->item, static_cast<void*>(fldb));
  ASSERT_EQ(area().moveSelection(1, 0), 1);
  EXPECT_NE(source().find("FLDB           5A  B  6 10\n"), std::string::npos) << source();
  CommonView::undoStack.undo();
  EXPECT_EQ(fldb->row[0], 5);
  EXPECT_NE(source().find("FLDB           5A  B    +3\n"), std::string::npos) << source();

  // FLDC first: FLDB's row goes under its left end.
  loadText(text, kDisplay);
  showLoaded(kDisplay, "REC1");
  area().selectAtPoint(8, 31, 0);
  area().selectAtPoint(5, 11, 1);
  ASSERT_EQ(area().selection().graphics().size(), 2u);
  ASSERT_EQ(area().alignSelected(DesignArea::alignLeft), 1);
  const std::string aligned = source();
  EXPECT_NE(aligned.find("FLDA           5A  B  5  2\n"), std::string::npos) << aligned;
  EXPECT_NE(aligned.find("FLDB           5A  B  5 30\n"), std::string::npos) << aligned;
}

// Dragging the selection with the mouse moves its fields by whole cells
// as one undo step; a drag past the screen's edge stops at the edge.
TEST_F(DesignPageTest, DraggingMovesTheSelectionByCellsAndStopsAtTheEdge) {
  Settings::setUndoDepth(5);
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode cordno(field("LINCTL", "CORDNO"));
  ASSERT_EQ(cordno.row(0), 3u);
  ASSERT_EQ(cordno.column(0), 15u);
  press(at(3, 16));
  ASSERT_EQ(area().selection().graphics().size(), 1u);
  // Less than half a cell: no drag.
  moveTo(atPixel(15 * 8 + 4 + 3, 2 * 16 + 8 + 2));
  EXPECT_EQ(area().dragColumns(), 0);
  moveTo(at(5, 20));
  EXPECT_EQ(area().dragRows(), 2);
  EXPECT_EQ(area().dragColumns(), 4);
  picture(area(), "ordlin_dragging.png");
  release(at(5, 20));
  EXPECT_EQ(cordno.row(0), 5u);
  EXPECT_EQ(cordno.column(0), 19u);
  EXPECT_EQ(area().mode(), DesignArea::idle);
  // To the right edge and beyond: the field stops with its end in column 80.
  press(at(5, 20));
  moveTo(at(5, 40));
  moveTo(at(5, 79));
  const int lastAccepted = area().dragColumns();
  EXPECT_EQ(19 + lastAccepted + int(cordno.length()) - 1 <= 80, true);
  release(at(5, 79));
  EXPECT_EQ(int(cordno.column(0)), 19 + lastAccepted);
  EXPECT_EQ(int(cordno.column(0) + cordno.length() - 1), 80);
  // Each drag is one undo step.
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(cordno.column(0), 19u);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(cordno.row(0), 3u);
  EXPECT_EQ(cordno.column(0), 15u);
}

// While a drag holds the pointer it stays on what it drags: a step the
// field cannot take puts the pointer back on the field, and past the
// visible part of the area the pointer comes back to its edge (one
// coordinate at a time) while the view follows the dragged point.
TEST_F(DesignPageTest, ADragKeepsThePointerOnTheFieldAndTheFieldInSight) {
  auto cellPoint = [](int row, int col) {
    return IPoint((col - 1) * DesignFont::cellWidth + DesignFont::halfWidth,
                  (row - 1) * DesignFont::cellHeight + DesignFont::halfHeight);
  };
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PANEL\n"
      "     A            NAME           5A  O  2 70\n"
      "     A            CODE           3A  O  2  2\n";
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  loadText(source, kDisplay);
  showLoaded(kDisplay, "PANEL");
  // NAME's end stops in column 80: the pointer goes back six cells on from
  // the press, where the field's cell is.
  press(at(2, 71));
  moveTo(at(2, 79));
  EXPECT_EQ(area().dragColumns(), 6);
  EXPECT_EQ(pointerPosition(), mapToDesktop(area(), cellPoint(2, 77)));
  release(at(2, 79));
  EXPECT_EQ(FieldNode(field("PANEL", "NAME")).column(0), 76u);

  // Large cells in a small window: the view shows part of the screen.
  Settings::setZoomFontSize(ISize(13, 29));
  loadText(source, kDisplay);
  DesignPage& p = showLoaded(kDisplay, "PANEL");
  frame->sizeTo(ISize(500, 400));
  pump();
  if (p.viewPort().viewRectangle().maxX() % DesignFont::cellWidth == 0) frame->sizeTo(ISize(505, 400)), pump();
  const IRectangle sight = p.viewPort().viewRectangle();
  ASSERT_EQ(sight.minX(), 0);
  ASSERT_LT(sight.maxX(), 60 * DesignFont::cellWidth);
  press(at(2, 3));
  const long y = cellPoint(2, 3).y();
  const IPoint edge(sight.maxX() - 1, y), desktopEdge = mapToDesktop(area(), edge);
  moveTo(atPixel(sight.maxX() + 100, y));
  EXPECT_EQ(pointerPosition(), desktopEdge) << "brought back to the right edge";
  EXPECT_EQ(area().dragColumns(), int(edge.x()) / DesignFont::cellWidth - 2) << "the field goes where the pointer is";
  pump();
  const IRectangle followed = p.viewPort().viewRectangle();
  EXPECT_GT(followed.minX(), 0) << "the view scrolls to show the dragged point's cell";
  EXPECT_EQ(followed.minY(), sight.minY());
  // Beyond the right and the bottom edge at once only x comes back.
  const IPoint beyond(followed.maxX() + 50, followed.maxY() + 50);
  const IPoint onlyAcross = mapToDesktop(area(), IPoint(followed.maxX() - 1, beyond.y()));
  moveTo(atPixel(beyond.x(), beyond.y()));
  EXPECT_EQ(pointerPosition(), onlyAcross);
  release(at(2, 3));
}

// The handle on a selected field's right side drags its length, the one on
// its left side its start; Undo brings them back.
TEST_F(DesignPageTest, TheSideHandlesResizeAField) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode cordno(field("LINCTL", "CORDNO"));
  const unsigned length = cordno.length();
  press(at(3, 16));
  ASSERT_EQ(area().selection().graphics().size(), 1u);
  release(at(3, 16));
  // The handle is grabbed in the 3 pixels inside the right edge of the
  // field's last cell.
  const long edge = long(15 + length - 1) * DesignFont::cellWidth - 1;
  const IEventData handle = atPixel(edge, 2 * 16 + 8);
  EXPECT_EQ(area().hitResizeEdges(*area().selection().current(), IPoint(edge, 2 * 16 + 8)), DesignArea::right);
  press(handle);
  EXPECT_EQ(area().mode(), DesignArea::resizing);
  moveTo(atPixel(edge + 3 * DesignFont::cellWidth, 2 * 16 + 8));
  picture(area(), "ordlin_resizing.png");
  release(atPixel(edge + 3 * DesignFont::cellWidth, 2 * 16 + 8));
  EXPECT_EQ(cordno.length(), length + 3);
  EXPECT_EQ(cordno.column(0), 15u);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(cordno.length(), length);
  // The left handle moves the start and keeps the end; one Undo restores
  // both.
  press(at(3, 16));
  release(at(3, 16));
  const long start = 14L * DesignFont::cellWidth;
  EXPECT_EQ(area().hitResizeEdges(*area().selection().current(), IPoint(start, 2 * 16 + 8)), DesignArea::left);
  press(atPixel(start, 2 * 16 + 8));
  EXPECT_EQ(area().resizingSide(), DesignArea::left);
  moveTo(atPixel(start - 2 * DesignFont::cellWidth, 2 * 16 + 8));
  picture(area(), "ordlin_resizing_left.png");
  release(atPixel(start - 2 * DesignFont::cellWidth, 2 * 16 + 8));
  EXPECT_EQ(cordno.column(0), 13u);
  EXPECT_EQ(cordno.length(), length + 2);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(cordno.column(0), 15u);
  EXPECT_EQ(cordno.length(), length);
  // A constant has no handle.
  TextGraphic* order = area().graphicAt(3, 2);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(area().resizableSides(*order), 0);
}

// One fast move of a side past the field's minimum length stops the field
// at that length, from either side (the left side keeps the end).
TEST_F(DesignPageTest, ASideDraggedPastTheMinimumStopsAtTheMinimumLength) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode cordno(field("LINCTL", "CORDNO"));
  const int y = 2 * 16 + 8;
  for (bool fromLeft : {true, false}) {
    SCOPED_TRACE(fromLeft ? "left side" : "right side");
    press(at(3, 16));
    release(at(3, 16));
    const DesignGraphic* shown = area().selection().current();
    ASSERT_NE(shown, nullptr);
    const int length = shown->length, least = int(area().minimumSize(*shown).width());
    ASSERT_GT(length, least);
    const int end = shown->col + length - 1;
    const long handle = fromLeft ? long(shown->col - 1) * DesignFont::cellWidth
                                 : long(end) * DesignFont::cellWidth - 1;
    const long far = fromLeft ? handle + long(length + 4) * DesignFont::cellWidth
                              : handle - long(length + 4) * DesignFont::cellWidth;
    ASSERT_EQ(area().hitResizeEdges(*shown, IPoint(handle, y)), fromLeft ? DesignArea::left : DesignArea::right);
    press(atPixel(handle, y));
    ASSERT_EQ(area().mode(), DesignArea::resizing);
    moveTo(atPixel(std::max(far, 0L), y));
    release(atPixel(std::max(far, 0L), y));
    const DesignGraphic* resized = area().graphicOf(field("LINCTL", "CORDNO"));
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->length, least);
    EXPECT_EQ(resized->col + resized->length - 1, fromLeft ? end : 15 + least - 1);
    CommonView::undoStack.undo();
    pump();
    EXPECT_EQ(cordno.column(0), 15u);
  }
}

// Esc while the mouse is still down: a resize or a rectangle that has moved
// is made as letting go would make it; a drag of the selection, and a
// resize that has not moved, change nothing.
TEST_F(DesignPageTest, EscMakesAMovedResizeOrRectangleAndDropsADrag) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode cordno(field("LINCTL", "CORDNO"));
  const unsigned length = cordno.length();
  const long edge = long(15 + length - 1) * DesignFont::cellWidth - 1, y = 2 * 16 + 8;
  auto esc = [&] { area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::esc), 0); };
  struct Case {
    const char* what;
    long fromX, toX;  // pixels on the field's row
    unsigned length, column;
  };
  const Case cases[] = {
      {"the right handle moved 3 cells", edge, edge + 3 * DesignFont::cellWidth, length + 3, 15},
      {"the right handle not moved", edge, edge + 2, length, 15},
      {"the field dragged 4 cells", 16L * DesignFont::cellWidth, 20L * DesignFont::cellWidth, length, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    press(at(3, 16));
    release(at(3, 16));
    press(atPixel(c.fromX, y));
    moveTo(atPixel(c.toX, y));
    esc();
    EXPECT_EQ(area().mode(), DesignArea::idle);
    EXPECT_EQ(cordno.length(), c.length);
    EXPECT_EQ(cordno.column(0), c.column);
    // The button let go afterwards changes nothing more.
    release(atPixel(c.toX, y));
    EXPECT_EQ(cordno.length(), c.length);
    EXPECT_EQ(cordno.column(0), c.column);
    if (c.length != length) CommonView::undoStack.undo();
    pump();
    ASSERT_EQ(cordno.length(), length);
  }
  // A rectangle pulled open from an empty cell selects what lies in it.
  area().selection().clear();
  press(at(2, 1));
  moveTo(at(4, 30));
  esc();
  EXPECT_EQ(area().mode(), DesignArea::idle);
  EXPECT_TRUE(area().selection().isSelected(area().graphicOf(field("LINCTL", "CORDNO"))));
  release(at(4, 30));
  EXPECT_TRUE(area().selection().isSelected(area().graphicOf(field("LINCTL", "CORDNO"))));
}

TEST_F(DesignPageTest, APrinterPageAtThreeZoomStepsAndWithTheGrid) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(7, 12));
  Settings::setGridOn(1);
  DesignPage& p = show("prtf/INVOICE.dds", kPrinter, "INVHDR INVADR INVCOL INVLIN INVTOT");
  EXPECT_EQ(area().columns(), 132);
  EXPECT_EQ(p.rulers()->columns().extent(), 132);
  picture(*frame, "invoice_7x12_grid.png");
  // A drag onto a line where the item would not print is refused whole;
  // one along its line moves it.
  TextGraphic* invno = textOf(area().graphicOf(field("INVADR", "INVNO")));
  ASSERT_NE(invno, nullptr);
  const int row = invno->row, col = invno->col;
  // Grabbed in its second cell: the first cell's middle is within reach of
  // its left edge at this zoom.
  press(at(row, col + 1));
  moveTo(at(row + 2, col + 4));
  release(at(row + 2, col + 4));
  EXPECT_EQ(area().graphicOf(field("INVADR", "INVNO"))->row, row);
  EXPECT_EQ(int(FieldNode(field("INVADR", "INVNO")).column(0)), col);
  press(at(row, col + 1));
  moveTo(at(row, col + 4));
  release(at(row, col + 4));
  EXPECT_EQ(area().graphicOf(field("INVADR", "INVNO"))->row, row);
  EXPECT_EQ(int(FieldNode(field("INVADR", "INVNO")).column(0)), col + 3);
}

}  // namespace

namespace {

// ---- palette and tool bar ---------------------------------------------------------------------

TEST(PaletteTools, EachKindHasItsOwnInsertCommands) {
  struct Case {
    unsigned long tool, display, printer;
  } cases[] = {{3099, 0, 0},       {3100, 0, 4269},    {3101, 0, 4270},    {3102, 4264, 0}, {3110, 4277, 4277},
               {3111, 4278, 0},    {3125, 0, 4289},    {3141, 4383, 4383}, {3127, 1, 0},    {3119, 4285, 4285}};
  for (const Case& c : cases) {
    EXPECT_EQ(DesignPalette::insertCommand(c.tool, false), c.display) << c.tool;
    EXPECT_EQ(DesignPalette::insertCommand(c.tool, true), c.printer) << c.tool;
  }
  EXPECT_EQ(DesignToolBar::textLimitOf(9), 1u);
  EXPECT_EQ(DesignToolBar::textLimitOf(99), 2u);
  EXPECT_EQ(DesignToolBar::textLimitOf(0), 1u);
  EXPECT_EQ(DesignToolBar::textLimitOf(32766), 5u);
}

TEST_F(DesignPageTest, ThePaletteKeepsOrDropsItsToolAndShowsTheSubfileValues) {
  Settings::setPaletteOn(1);
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignPalette& palette = p.palette();
  ASSERT_EQ(palette.isBuilt(), 1);
  EXPECT_EQ(palette.button(3100), nullptr);  // printer tools are not on a display file's palette
  EXPECT_NE(palette.button(3111), nullptr);
  EXPECT_EQ(palette.currentTool(), DesignPalette::selectionTool);
  EXPECT_EQ(palette.choose(3110), 1);
  EXPECT_TRUE(palette.button(3110)->isLatched());
  EXPECT_FALSE(palette.button(3099)->isLatched());
  palette.keepBox()->select();
  EXPECT_EQ(palette.backToSelectionTool(0), 1);
  EXPECT_EQ(palette.currentTool(), 3110u);
  EXPECT_EQ(palette.backToSelectionTool(1), 1);
  EXPECT_EQ(palette.currentTool(), DesignPalette::selectionTool);
  palette.choose(3110);
  Settings::setPaletteOn(0);
  EXPECT_EQ(palette.backToSelectionTool(1), 0);
  EXPECT_EQ(palette.currentTool(), 3110u);
  Settings::setPaletteOn(1);
  palette.backToSelectionTool(1);

  // The subfile control record's values; SFLPAG ranges up to SFLSIZ.
  DesignModel::setCurrentRecord(record("LINCTL"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  ISpinButton* size = palette.numberField(DesignPalette::sflsizField);
  ISpinButton* page = palette.numberField(DesignPalette::sflpagField);
  ASSERT_NE(size, nullptr);
  EXPECT_TRUE(size->isEnabled());
  EXPECT_EQ(page->value(), 14);
  EXPECT_EQ(page->upper(), size->value());
  // No SFLLIN yet: 0, and one can be given.
  EXPECT_TRUE(palette.numberField(DesignPalette::sfllinField)->isEnabled());
  EXPECT_EQ(palette.numberField(DesignPalette::sfllinField)->value(), 0);
  // A new SFLPAG written from the field.
  enterNumber(*page, 12);
  EXPECT_EQ(designNumber(designKeyword(record("LINCTL")->recKeywords, TK_SFLPAG)), 12);
  // Another record: nothing to edit.
  DesignModel::setCurrentRecord(record("LINFTR"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  EXPECT_FALSE(size->isEnabled());
  picture(*frame, "ordlin_palette.png");
  // The subfile fields stand on the palette for a subfile record, and for
  // its control record unless only the active record is shown.
  const struct {
    const char* record;
    int activeOnly;
    bool shown;
  } standing[] = {{"LINFTR", 0, false}, {"LINCTL", 0, true}, {"LINSFL", 0, true},
                  {"LINCTL", 1, false}, {"LINSFL", 1, true}, {"LINFTR", 1, false}};
  for (const auto& s : standing) {
    SCOPED_TRACE(std::string(s.record) + (s.activeOnly ? " active only" : ""));
    Settings::setShowActiveRecordOnly(s.activeOnly);
    DesignModel::setCurrentRecord(record(s.record));
    p.area().showRecord(p.model()->currentRecord());
    pump();
    for (unsigned long id : {DesignPalette::sflsizField, DesignPalette::sflpagField, DesignPalette::sfllinField})
      EXPECT_EQ(palette.numberField(id)->isVisible(), s.shown) << id;
  }
  Settings::setShowActiveRecordOnly(0);

  // The tools a record can take: a subfile record holds no constants,
  // dates, times or special objects; the reference list waits for a host
  // server.
  const struct {
    const char* record;
    bool constant, date, named, list;
  } offered[] = {{"LINSFL", false, false, true, false}, {"LINFTR", true, true, true, false}};
  for (const auto& o : offered) {
    SCOPED_TRACE(o.record);
    DesignModel::setCurrentRecord(record(o.record));
    p.area().showRecord(p.model()->currentRecord());
    pump();
    EXPECT_EQ(palette.button(3111)->isEnabled(), o.constant);
    EXPECT_EQ(palette.button(3120)->isEnabled(), o.date);
    EXPECT_EQ(palette.button(3110)->isEnabled(), o.named);
    EXPECT_EQ(palette.button(3141)->isEnabled(), o.list);
    EXPECT_TRUE(palette.button(3102)->isEnabled());  // a new record needs none
  }

  // A printer file's palette: printer tools, no subfile fields.
  page = nullptr;
  this->page.reset();
  model.reset();
  DesignPage& printed = show("prtf/INVOICE.dds", kPrinter, "INVHDR");
  EXPECT_NE(printed.palette().button(3125), nullptr);
  EXPECT_EQ(printed.palette().button(3111), nullptr);
  EXPECT_EQ(printed.palette().numberField(DesignPalette::sflsizField), nullptr);
}

TEST_F(DesignPageTest, TheToolBarFollowsTheSelectionAndChangesTheLength) {
  Settings::setToolBarOn(1);
  Settings::setUndoDepth(5);
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignToolBar& bar = p.toolBar();
  ASSERT_EQ(bar.isBuilt(), 1);
  EXPECT_EQ(bar.helpId(), 28028u);  // the tool bar's own help panel
  // Nothing selected: no type, both number fields 0 and disabled.
  EXPECT_FALSE(bar.button(DesignToolBar::zonedButton)->isEnabled());
  EXPECT_FALSE(bar.numberField(DesignToolBar::lengthField)->isEnabled());
  EXPECT_EQ(bar.numberField(DesignToolBar::lengthField)->value(), 0);
  EXPECT_EQ(bar.numberField(DesignToolBar::lengthField)->limit(), 1u);
  // A zoned field: its button latched, its length and decimals.
  FieldNode cordno(field("LINCTL", "CORDNO"));
  area().selectAtPoint(3, 16, 0);
  EXPECT_TRUE(bar.button(DesignToolBar::zonedButton)->isLatched());
  EXPECT_FALSE(bar.button(DesignToolBar::charButton)->isLatched());
  EXPECT_TRUE(bar.button(DesignToolBar::charButton)->isEnabled());
  EXPECT_EQ(bar.numberField(DesignToolBar::lengthField)->value(), long(cordno.length()));
  // As many digits may be typed as the highest length has (a zoned field: up to 63).
  EXPECT_EQ(bar.numberField(DesignToolBar::lengthField)->limit(), 2u);
  EXPECT_EQ(bar.combo(DesignToolBar::objectCombo)->text().str(), "CORDNO");
  EXPECT_EQ(bar.combo(DesignToolBar::recordCombo)->text().str(), "LINCTL");
  EXPECT_TRUE(bar.button(DesignToolBar::outputButton)->isLatched());
  // The length typed into the tool bar is the field's, one undo step.
  const unsigned length = cordno.length();
  bar.numberField(DesignToolBar::lengthField)->spinTo(long(length) + 2);
  EXPECT_EQ(cordno.length(), length + 2);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(cordno.length(), length);
  // A constant: no type, no length.
  area().selectAtPoint(3, 2, 0);
  EXPECT_FALSE(bar.button(DesignToolBar::zonedButton)->isLatched());
  EXPECT_FALSE(bar.button(DesignToolBar::zonedButton)->isEnabled());
  EXPECT_FALSE(bar.numberField(DesignToolBar::lengthField)->isEnabled());
  // The record combo makes another record current.
  IComboBox* records = bar.combo(DesignToolBar::recordCombo);
  const unsigned long footer = records->locateText(IString("LINFTR"));
  ASSERT_NE(footer, IBaseListControl::notFound);
  records->select(footer);
  EXPECT_EQ(model->currentRecord(), record("LINFTR"));
  picture(*frame, "ordlin_toolbar.png");
}

// The field of a design object: a field is its own, a drawn text item its
// field's; a record or nothing has none.
TEST_F(DesignPageTest, AnObjectsFieldIsTheFieldOrTheFieldOfItsTextItem) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* cordno = field("LINCTL", "CORDNO");
  EXPECT_EQ(QryFldFromObj(cordno), cordno);
  area().selectAtPoint(3, 16, 0);
  ASSERT_NE(area().selection().current(), nullptr);
  ND_Text* drawn = area().selection().current()->textItem;
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(QryFldFromObj(drawn), cordno);
  EXPECT_EQ(QryFldFromObj(record("LINCTL")), nullptr);
  EXPECT_EQ(QryFldFromObj(nullptr), nullptr);
}

// With the tool bar switched off, selections leave it as it stands; shown
// again it follows the selection made meanwhile.
TEST_F(DesignPageTest, ASwitchedOffToolBarIgnoresSelectionsUntilShownAgain) {
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignToolBar& bar = p.toolBar();
  ASSERT_EQ(bar.isBuilt(), 1);
  area().selectAtPoint(3, 2, 0);  // a constant
  EXPECT_EQ(bar.combo(DesignToolBar::objectCombo)->text().str(), "");
  ASSERT_TRUE(p.commandToExecute(4168));
  ASSERT_EQ(Settings::isToolBarOn(), 0);
  area().selectAtPoint(3, 16, 0);  // CORDNO
  EXPECT_EQ(bar.combo(DesignToolBar::objectCombo)->text().str(), "");
  EXPECT_FALSE(bar.button(DesignToolBar::zonedButton)->isLatched());
  EXPECT_EQ(area().notifyToolBar(field("LINCTL", "CORDNO")), 0);
  EXPECT_EQ(bar.combo(DesignToolBar::objectCombo)->text().str(), "");
  ASSERT_TRUE(p.commandToExecute(4168));
  ASSERT_EQ(Settings::isToolBarOn(), 1);
  EXPECT_EQ(bar.combo(DesignToolBar::objectCombo)->text().str(), "CORDNO");
  EXPECT_TRUE(bar.button(DesignToolBar::zonedButton)->isLatched());
  EXPECT_EQ(area().notifyToolBar(field("LINCTL", "CORDNO")), 1);
}

// The usage buttons: a field of blank usage shows output latched; a
// continued-entry field made output and then input again gets its CNTFLD
// back.
TEST_F(DesignPageTest, TheToolBarsUsageButtonsKeepAContinuedFieldsCntfld) {
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/NOTES.dds", kDisplay, "NOTEPAD");
  DesignToolBar& bar = p.toolBar();
  ND_Field* ntext = field("NOTEPAD", "NTEXT");  // 300A B 6 5 CNTFLD(060)
  FieldNode notes(ntext);
  const auto cntfld = [&] { return notes.findKeyword(TK_CNTFLD) != nullptr; };
  ASSERT_TRUE(cntfld());
  ASSERT_EQ(area().selectAtPoint(6, 5, 0), 1);
  EXPECT_TRUE(bar.button(DesignToolBar::bothButton)->isLatched());
  bar.button(DesignToolBar::outputButton)->click();
  pump();
  EXPECT_EQ(notes.fieldUsage(), 'O');
  EXPECT_FALSE(cntfld());
  area().selectAtPoint(6, 5, 0);
  bar.button(DesignToolBar::inputButton)->click();
  pump();
  EXPECT_EQ(notes.fieldUsage(), 'I');
  EXPECT_TRUE(cntfld());
  // Blank usage is output.
  ntext->fieldUse = ' ';
  area().selectAtPoint(6, 5, 0);
  EXPECT_TRUE(bar.button(DesignToolBar::outputButton)->isLatched());
  EXPECT_FALSE(bar.button(DesignToolBar::inputButton)->isLatched());
}

// The type buttons give the selected named field their data type (the
// latched one changes nothing); decimals typed for a character field are
// not taken.
TEST_F(DesignPageTest, TheToolBarsTypeButtonsSetTheFieldsTypeAndDecimalsNeedANumber) {
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignToolBar& bar = p.toolBar();
  FieldNode cordno(field("LINCTL", "CORDNO"));
  area().selectAtPoint(3, 16, 0);
  ASSERT_EQ(cordno.fieldType(), unsigned(FT_ZONED));
  bar.button(DesignToolBar::zonedButton)->click();
  EXPECT_EQ(cordno.fieldType(), unsigned(FT_ZONED)) << "the latched button";
  bar.button(DesignToolBar::floatButton)->click();
  EXPECT_EQ(cordno.fieldType(), unsigned(FT_FLOAT_SINGLE));
  area().selectAtPoint(3, 16, 0);
  EXPECT_TRUE(bar.button(DesignToolBar::floatButton)->isLatched());
  bar.button(DesignToolBar::charButton)->click();
  EXPECT_EQ(cordno.fieldType(), unsigned(FT_CHARACTER));
  area().selectAtPoint(3, 16, 0);
  const unsigned decimals = cordno.decimals();
  bar.numberField(DesignToolBar::decimalsField)->spinTo(long(decimals) + 1);
  EXPECT_EQ(cordno.decimals(), decimals);
}

// A reference field resized on the page keeps its length as the
// difference to the referenced one: "+5" written when it grows by five,
// nothing of its own when it is back at the referenced length; undo brings
// the difference back.
// COPY of record ONE, shown, referring to BASE (given as its statement's
// columns 33 to 37: length, type and decimals) with the referenced length and decimals a host would
// have given; null when it has no reference.
ND_Field* DesignPageTest::shownReferenceCopy(const char* base, int16_t length, int16_t decimals) {
  loadText(std::string("     A          R ONE\n"
                       "     A            BASE          ") + base + "B  2  2\n"
                       "     A            COPY      R        B  3  2REFFLD(BASE *SRC)\n",
           kDisplay);
  showLoaded(kDisplay, "ONE");
  ND_Field* copy = field("ONE", "COPY");
  if (!copy || !copy->fieldRef) return nullptr;
  copy->fieldRef->refFlags = static_cast<uint8_t>(copy->fieldRef->refFlags & ~REF_MADE_UP);
  copy->fieldRef->refLength = length;
  copy->fieldRef->refDecimals = decimals;
  return copy;
}

TEST_F(DesignPageTest, AReferenceFieldResizedKeepsItsLengthAsTheDifference) {
  ND_Field* copy = shownReferenceCopy("10A  ", 10, 0);
  ASSERT_NE(copy, nullptr);
  TextGraphic* drawn = textOf(area().graphicOf(copy));
  ASSERT_NE(drawn, nullptr);
  const auto copyLine = [this] {
    std::istringstream in(source());
    for (std::string line; std::getline(in, line);)
      if (line.find(" COPY ") != std::string::npos) return line;
    return std::string();
  };
  ASSERT_EQ(area().resizeField(*drawn, 15), 1);
  EXPECT_EQ(copy->lenMark[1], '+');
  EXPECT_EQ(copyLine().substr(29, 5), "   +5") << copyLine();
  drawn = textOf(area().graphicOf(copy));
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(area().resizeField(*drawn, 10), 1);
  EXPECT_EQ(copyLine().substr(29, 5), "     ") << copyLine();
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(copy->lenMark[1], '+');
  EXPECT_EQ(FieldNode(copy).length(), 15u);
}

// A numeric reference field shrunk to its decimal positions loses them; it
// keeps both as differences to the referenced field, so that it reads back
// as resized.
TEST_F(DesignPageTest, AReferenceFieldResizedKeepsItsDecimalsAsTheDifference) {
  ND_Field* copy = shownReferenceCopy(" 5S 2", 5, 2);
  ASSERT_NE(copy, nullptr);
  TextGraphic* drawn = textOf(area().graphicOf(copy));
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(area().resizeField(*drawn, 2), 1);
  const std::string line = linesWith(source(), " COPY ");
  ASSERT_GE(line.size(), 37u) << line;
  EXPECT_EQ(line.substr(29, 5), "   -3") << line;
  EXPECT_EQ(line.substr(35, 2), "-2") << line;
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(FieldNode(copy).decimals(), 2u);
  EXPECT_EQ(linesWith(source(), " COPY ").substr(29, 8), "        ") << "back to the reference's own";
}

// An edited numeric field shrunk on the page loses the digits among the
// cells cut off (its edit characters are not its length), and its edit
// word and a mask of the user's own lose those cells too; the source it
// writes verifies, and Undo brings all back.
TEST_F(DesignPageTest, AnEditedFieldShrunkLosesTheDigitsOfTheCellsCut) {
  const struct {
    const char* what;
    const char* field;  // the field's statement, with its edit keywords
    int cut;            // cells taken off (0: the length typed in the tool bar)
    bool fromLeft;
    unsigned length;    // the field's length afterwards
    const char* after;  // its lines afterwards
  } cases[] = {
      {"an edit word, the tool bar's length", "QTY            9Y 0B  5  2EDTWRD('0  -  -    ')\n", 0, false, 5,
       "QTY            5Y 0B  5  2EDTWRD('0  -  -')\n"},
      {"an edit code, from the right", "QTY            7Y 2B  5  2EDTCDE(1)\n", 3, false, 5,
       "QTY            5Y 2B  5  2EDTCDE(1)\n"},
      {"an edit code, from the left", "QTY            7Y 2B  5  2EDTCDE(1)\n", 3, true, 5,
       "QTY            5Y 2B  5  5EDTCDE(1)\n"},
      {"an edit word and the user's mask", "QTY            9Y 0B  5  2EDTWRD('0  -  -    ')\n"
       "     A                                      EDTMSK('&        & ')\n", 5, false, 5,
       "QTY            5Y 0B  5  2EDTWRD('0  -  ')\n"
       "     A                                      EDTMSK('&     ')\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings::setToolBarOn(1);
    showEntry(std::string("     A            ") + c.field);
    ND_Field* qty = field("ENTRY", "QTY");
    const std::string before = source();
    TextGraphic* drawn = textOf(area().graphicOf(qty));
    ASSERT_NE(drawn, nullptr);
    if (!c.cut) {
      area().selectAtPoint(5, 3, 0);
      page->toolBar().numberField(DesignToolBar::lengthField)->spinTo(long(c.length));
      EXPECT_NE(source().find(c.after), std::string::npos) << source();
      reloadWritten(source(), kDisplay);
      continue;
    }
    ASSERT_EQ(c.fromLeft ? area().resizeFieldLeft(*drawn, c.cut) : area().resizeField(*drawn, drawn->length - c.cut), 1);
    EXPECT_EQ(FieldNode(qty).length(), c.length);
    const std::string written = source();
    EXPECT_NE(written.find(c.after), std::string::npos) << written;
    CommonView::undoStack.undo();
    pump();
    EXPECT_EQ(source(), before);
    // Undo draws the field anew: the cut is made again on its new graphic.
    TextGraphic* redrawn = textOf(area().graphicOf(qty));
    ASSERT_NE(redrawn, nullptr);
    ASSERT_EQ(c.fromLeft ? area().resizeFieldLeft(*redrawn, c.cut) : area().resizeField(*redrawn, redrawn->length - c.cut),
              1);
    reloadWritten(source(), kDisplay);
  }
}

// A length the field's type does not take is limited to the longest it
// does: a numeric field pulled past 31 digits stops at 31, and the source
// it writes verifies.
TEST_F(DesignPageTest, AResizePastTheTypesLongestLengthStopsAtIt) {
  showEntry("     A            QTY           28S 0B  5  2\n");
  ND_Field* qty = field("ENTRY", "QTY");
  TextGraphic* drawn = textOf(area().graphicOf(qty));
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(area().resizeField(*drawn, 40), 1);
  EXPECT_EQ(FieldNode(qty).length(), 31u);
  reloadWritten(source(), kDisplay);
}

// Pulled from its left side past that length, the field stops at it with
// its end where it was.
TEST_F(DesignPageTest, AResizeFromTheLeftPastTheLongestLengthKeepsTheEnd) {
  showEntry("     A            QTY           28S 0B  5 20\n");
  ND_Field* qty = field("ENTRY", "QTY");
  TextGraphic* drawn = textOf(area().graphicOf(qty));
  ASSERT_NE(drawn, nullptr);
  const unsigned end = FieldNode(qty).column(0) + FieldNode(qty).length() - 1;
  area().resizeFieldLeft(*drawn, -8);
  EXPECT_EQ(FieldNode(qty).length(), 31u);
  EXPECT_EQ(FieldNode(qty).column(0) + FieldNode(qty).length() - 1, end);
}

// A message constant covers the length its MSGCON gives (its keyword's
// name stands for the text until the host gives it); its right side drags
// that length; Undo gives the length back.
TEST_F(DesignPageTest, AMessageConstantsRightSideDragsItsMsgconLength) {
  showEntry("     A                                  5  2MSGCON(10 MSG0001 QUSRMSG)\n");
  const std::string before = source();
  press(at(5, 3));
  release(at(5, 3));
  const DesignGraphic* shown = area().selection().current();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->kind, DesignGraphic::constant);
  ASSERT_EQ(shown->length, 10);
  const long edge = long(shown->col + shown->length - 1) * DesignFont::cellWidth - 1, y = 4 * 16 + 8;
  ASSERT_EQ(area().hitResizeEdges(*shown, IPoint(edge, y)), DesignArea::right);
  auto* constant = static_cast<ND_Field*>(shown->item);
  const int16_t cells = constant->dspLength;
  press(atPixel(edge, y));
  ASSERT_EQ(area().mode(), DesignArea::resizing);
  moveTo(atPixel(edge + 5 * DesignFont::cellWidth, y));
  release(atPixel(edge + 5 * DesignFont::cellWidth, y));
  EXPECT_NE(linesWith(source(), "MSGCON(").find("MSGCON(15 MSG0001 QUSRMSG)"), std::string::npos) << source();
  ASSERT_NE(textOf(area().graphicAt(5, 2)), nullptr);
  EXPECT_EQ(textOf(area().graphicAt(5, 2))->length, 15);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(source(), before);
  // The constant covers its cells again and has no text the host never gave.
  EXPECT_EQ(constant->dspLength, cells);
  EXPECT_TRUE(!constant->fieldText || !constant->fieldText->text);
  TextGraphic* drawn = textOf(area().graphicAt(5, 2));
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(area().resizeField(*drawn, 70), 1);
  EXPECT_NE(linesWith(source(), "MSGCON(").find("MSGCON(70 "), std::string::npos) << source();
  reloadWritten(source(), kDisplay);
}

// What a field announces of its moves and lengths: the change id, with
// the rows and columns of a move.
struct MoveTrail : AnynodeObserver {
  struct Seen {
    unsigned id;
    int rows, columns;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
    const bool moved = (id == changeid::kFieldMoved || id == 1058) && data && data->data;
    const auto* info = moved ? static_cast<const FieldMovedInfo*>(data->data) : nullptr;
    seen.push_back({id, info ? info->changeInRow() : 0, info ? info->changeInColumn() : 0});
    return 1;
  }
  void update() override {}
};

// A field dragged on the page announces its move once, by its rows and
// columns; one resized from its right side its length, one resized from
// its left side its length and then its move and resize together.
TEST_F(DesignPageTest, AFieldMovedOrResizedAnnouncesTheChangeOnce) {
  showEntry("     A            NAME          10A  B  5  2\n"
            "     A                                  8  2MSGCON(10 MSG0001 QUSRMSG)\n");
  ND_Field* name = field("ENTRY", "NAME");
  MoveTrail trail;
  NodeObserver follower(trail, reinterpret_cast<anynode*>(name), 4);
  for (MNotifier::ChangeId id : {1054, 1057, 1058, 1061}) follower.addEventId(id);
  press(at(5, 4));
  moveTo(at(6, 6));
  release(at(6, 6));
  EXPECT_EQ(FieldNode(name).row(0), 6u);
  EXPECT_EQ(FieldNode(name).column(0), 4u);
  EXPECT_EQ(trail.seen, (std::vector<MoveTrail::Seen>{{changeid::kFieldMoved, 1, 2}}));
  trail.seen.clear();
  TextGraphic* drawn = textOf(area().graphicOf(name));
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(area().resizeField(*drawn, 12), 1);
  EXPECT_EQ(trail.seen, (std::vector<MoveTrail::Seen>{{1061, 0, 0}}));
  trail.seen.clear();
  drawn = textOf(area().graphicOf(name));
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(area().resizeFieldLeft(*drawn, -2), 1);
  EXPECT_EQ(FieldNode(name).column(0), 2u);
  EXPECT_EQ(trail.seen, (std::vector<MoveTrail::Seen>{{1061, 0, 0}, {1058, 0, -2}}));
  // A message constant's new length alone, told as a field's is.
  TextGraphic* message = textOf(area().graphicAt(8, 2));
  ASSERT_NE(message, nullptr);
  MoveTrail told;
  NodeObserver constant(told, reinterpret_cast<anynode*>(message->item), 4);
  for (MNotifier::ChangeId id : {1054, 1057, 1058, 1061}) constant.addEventId(id);
  ASSERT_EQ(area().resizeField(*message, 15), 1);
  EXPECT_EQ(told.seen, (std::vector<MoveTrail::Seen>{{1061, 0, 0}}));
}

// The fields page open beside the design page follows a field resized from
// its left side: its row shows the new place and length, and again the
// old ones after Undo. The page reads a notice of a move by who tells it:
// a record tells of a child's move with the child.
TEST_F(DesignPageTest, TheFieldsPageShowsTheNewPlaceOfAFieldResizedFromItsLeftSide) {
  showEntry("     A            CODE           4A  B  5  2\n"
            "     A            NAME          10A  B  5 20\n");
  RecordContainer listed(record("ENTRY"));
  DSPFFieldsDetailPage fields(listed, nullptr, nullptr);
  pump();
  auto row = [&fields](const char* name) -> IContainerObject* {
    for (IContainerObject* r : fields.container().childrenOf(nullptr))
      if (r->iconText().str() == name) return r;
    return nullptr;
  };
  auto placeAndLength = [&](const char* name) {
    IContainerObject* r = row(name);
    return r ? r->columnText(1).str() + " / " + r->columnText(2).str() : std::string("no row");
  };
  ASSERT_EQ(placeAndLength("NAME"), "5, 20 / 10");
  press(at(5, 22));
  release(at(5, 22));
  const long start = 19L * DesignFont::cellWidth, y = 4 * 16 + 8;
  ASSERT_EQ(area().hitResizeEdges(*area().selection().current(), IPoint(start, y)), DesignArea::left);
  press(atPixel(start, y));
  moveTo(atPixel(start - 3 * DesignFont::cellWidth, y));
  release(atPixel(start - 3 * DesignFont::cellWidth, y));
  pump();
  ASSERT_EQ(FieldNode(field("ENTRY", "NAME")).column(0), 17u);
  EXPECT_EQ(placeAndLength("NAME"), "5, 17 / 13");
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(placeAndLength("NAME"), "5, 20 / 10");
  // A record's notice of a child's place: the row is listed again, in its
  // place after CODE's.
  RecordNode(record("ENTRY")).notifyWithData(changeid::kFieldMoved, field("ENTRY", "NAME"), 1);
  EXPECT_TRUE(fields.isEventWaiting(CommonDetailsViewPage::removeFieldRow, CommonDetailsViewPage::removeFieldRow));
  EXPECT_TRUE(fields.isEventWaiting(CommonDetailsViewPage::insertFieldRow, CommonDetailsViewPage::insertFieldRow));
  pump();
  std::vector<std::string> names;
  for (IContainerObject* r : fields.container().childrenOf(nullptr)) names.push_back(r->iconText().str());
  EXPECT_EQ(names, (std::vector<std::string>{"CODE", "NAME"}));
}

// A character deleted in place is one undo step, which gives the field or
// constant its text back, with the length, decimals and editing that text
// gave it: the source is again the one loaded.
TEST_F(DesignPageTest, ACharacterDeletedInPlaceIsOneUndoStep) {
  struct Case {
    const char* what;
    const char* statements;
    int column;        // the caret's, on row 5
    const char* after;  // the element's text after the deletion
  } const cases[] = {
      {"a constant", "     A                                  5 10'ABC'\n", 11, "AC"},
      {"a character field", "     A            NAME          10A  B  5 10\n", 12, "BBBBBBBBB"},
      {"an edited number", "     A            AMT            7Y 2B  5 10EDTCDE(1)\n", 12, "9,999.99"},
      {"a number with an edit word", "     A            AMT            5Y 0B  5 10EDTWRD('  -   ')\n", 10, "9-999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showEntry(c.statements);
    const std::string before = source();
    const size_t steps = CommonView::undoStack.steps();
    area().moveCaret(5, c.column);
    ASSERT_EQ(area().deleteAtCaret(), 1);
    pump();
    ASSERT_NE(textOf(area().graphicAt(5, 10)), nullptr);
    EXPECT_EQ(textOf(area().graphicAt(5, 10))->text.str(), c.after);
    EXPECT_NE(source(), before);
    EXPECT_EQ(CommonView::undoStack.steps(), steps + 1);
    CommonView::undoStack.undo();
    pump();
    EXPECT_EQ(source(), before);
  }
}

// A double-byte workstation for the length of one test.
struct DoubleByteWorkstation {
  unsigned char* flags = static_cast<unsigned char*>(DDSModel::PMInfo()->globals) + PMINFO_FLAGS;
  unsigned char before = *flags;
  DoubleByteWorkstation() { *flags |= PMINFO_DBCS_BIT; }
  ~DoubleByteWorkstation() { *flags = before; }
};

// Each double-byte code page has its design face, which a font of the
// machine draws; any other page has none.
TEST_F(DesignPageTest, EachDoubleByteCodePageHasItsFaceAndTheMachineDrawsIt) {
  struct Case {
    int codePage;
    const char *face, *family;
  };
  for (const Case& c : {Case{932, "MSMincho", "Noto Serif CJK JP"}, Case{936, "Sung", "Noto Serif CJK SC"},
                        Case{949, "BA TAI", "Noto Serif CJK KR"}, Case{950, "", ""}, Case{437, "", ""}}) {
    EXPECT_EQ(DesignFont::doubleByteFace(c.codePage).str(), c.face) << c.codePage;
    if (!*c.face) continue;
    EXPECT_EQ(DesignFont::familyOf(IString(c.face)).str(), c.family);
    EXPECT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(c.family))) << c.family;
  }
  EXPECT_EQ(DesignFont::familyOf(IString("DejaVu Sans Mono")).str(), "DejaVu Sans Mono");
}

// A double-byte workstation's page draws with its code page's face, and
// adds no font file: a font file that is not there makes no difference.
TEST_F(DesignPageTest, ADoubleByteWorkstationDrawsWithItsFace) {
  const DoubleByteWorkstation doubleByte;
  DesignFont::setFontFilePath(IString("/nonexistent/pcsansi.fon"));
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  EXPECT_EQ(area().usesFixedFont(), 0);
  EXPECT_EQ(DesignFont::faceName().str(), "MSMincho");
  EXPECT_EQ(DesignFont::font().name().str(), "Noto Serif CJK JP");
}

// A printed 10A field NAME shown converted (IGCANKCNV) with the sample
// ABCDEFGHIJ, as the workstation prints it; null when it cannot be made.
ND_Field* DesignPageTest::showConvertedPrinterField() {
  loadText("     A          R LINE\n"
           "     A            NAME          10A     2  5IGCANKCNV\n",
           kPrinter);
  ND_Field* name = field("LINE", "NAME");
  ND_Fldtext* sample = CrtFldText(file, name);
  if (!sample) return nullptr;
  name->fieldText = sample;
  if (ChgTxtData(sample, "ABCDEFGHIJ") != 1) return nullptr;
  ChgIGCText(file, name, 1);
  showLoaded(kPrinter, "LINE");
  return name;
}

// A printed field that a double-byte workstation shows converted
// (IGCANKCNV) takes two cells a character: dragging its edge by four cells
// adds two characters, and its sample stays converted.
TEST_F(DesignPageTest, AConvertedPrinterFieldResizedByCellsChangesByCharacters) {
  const DoubleByteWorkstation doubleByte;
  ND_Field* name = showConvertedPrinterField();
  ASSERT_NE(name, nullptr);
  TextGraphic* drawn = textOf(area().graphicOf(name));
  ASSERT_NE(drawn, nullptr);
  const int cells = drawn->length;
  EXPECT_EQ(cells, 22) << "ten characters of two cells between the shifts";
  ASSERT_EQ(area().resizeField(*drawn, cells + 4), 1);
  EXPECT_EQ(FieldNode(name).length(), 12u);
  ASSERT_NE(name->fieldText, nullptr);
  EXPECT_EQ(name->fieldText->text[0], ND_SHIFT_OUT) << "its sample shown converted again";
}

// Such a field is typed in its single-byte form: a double-byte key starts
// nothing, a character typed at the caret's place in that form replaces
// the one there, and the sample is shown converted again.
TEST_F(DesignPageTest, AConvertedPrinterFieldIsTypedInItsSingleByteForm) {
  const DoubleByteWorkstation doubleByte;
  ND_Field* name = showConvertedPrinterField();
  ASSERT_NE(name, nullptr);
  TextGraphic* drawn = textOf(area().graphicOf(name));
  ASSERT_NE(drawn, nullptr);
  const int last = drawn->col + drawn->length - 1;  // its shift-in
  area().moveCaret(drawn->row, last);
  EXPECT_EQ(area().typeAtCaret(std::string("\x82\xa0"), true), 0);
  EXPECT_EQ(area().isEditing(), 0);
  EXPECT_EQ(name->fieldText->text[0], ND_SHIFT_OUT) << "left as shown";
  area().moveCaret(drawn->row, last);
  ASSERT_EQ(area().typeAtCaret('K'), 1);
  EXPECT_EQ(area().caretCol(), drawn->col + 10) << "moved by what the single-byte form takes away";
  ASSERT_EQ(area().endPendingEdit(), 1);
  ASSERT_NE(name->fieldText, nullptr);
  EXPECT_EQ(name->fieldText->text[0], ND_SHIFT_OUT) << "shown converted again";
  ChgIGCText(file, name, 0);
  EXPECT_STREQ(name->fieldText->text, "ABCDEFGHIK");
  EXPECT_EQ(FieldNode(name).length(), 10u);
}

// A spacing keyword deleted from a printed record (kept for its undo)
// moves its lines no more: the record prints on the page's first line.
TEST_F(DesignPageTest, ADeletedSpacingKeywordNoLongerMovesThePrintedRecord) {
  struct Case {
    const char* keyword;
    tokens token;
    int lines;  // the lines it moved the record by
  } const cases[] = {{"SPACEB(5)", TK_PRTF_SPACEB, 5}, {"SKIPB(9) ", TK_PRTF_SKIPB, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    loadText(std::string("     A          R LINE                      ") + c.keyword + "\n"
                 "     A                                     2'Text'\n",
             kPrinter);
    showLoaded(kPrinter, "LINE");
    auto* text = static_cast<ND_Field*>(QryFirst(record("LINE"), NT_FIELD));
    ASSERT_NE(area().graphicOf(text), nullptr);
    const int spaced = area().graphicOf(text)->row;
    ND_Keyword* keyword = designKeyword(record("LINE")->recKeywords, c.token);
    ASSERT_NE(keyword, nullptr);
    RecordNode(record("LINE")).deleteKeywords(c.token);
    ASSERT_EQ(designKeyword(record("LINE")->recKeywords, c.token), keyword) << "kept for its undo";
    ASSERT_TRUE(keyword->nodeFlags & ND_DROPPED);
    area().layout();
    EXPECT_EQ(area().graphicOf(text)->row, spaced - c.lines);
  }
}

// The caret's cell shows in the frame's row and column field: a screen's
// row and column, a printed page's page, line in the page and column.
TEST_F(DesignPageTest, TheCaretsPlaceShowsInTheFramesRowAndColumnField) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  {
    // Each status area goes before its frame does.
    LumoStatusArea status(frame.get());
    CommonView::setFrameMessagePtr(&status);
    area().moveCaret(6, 16);
    EXPECT_EQ(status.rowColumn().text().str(), "6,16");
    CommonView::setFrameMessagePtr(nullptr);
  }
  showPrintedOrders();
  const ND_Line* line = model->findLine(4);
  ASSERT_NE(line, nullptr);
  {
    LumoStatusArea printed(frame.get());
    CommonView::setFrameMessagePtr(&printed);
    area().moveCaret(4, 7);
    EXPECT_EQ(printed.rowColumn().text().str(),
              std::to_string(line->page) + ":" + std::to_string(line->lineInPage) + ",7");
    CommonView::setFrameMessagePtr(nullptr);
  }
}

// The object combo lists the current record's named fields, then its help
// specifications; choosing a help specification takes the caret to its area.
TEST_F(DesignPageTest, TheObjectComboListsTheFieldsThenTheHelpSpecifications) {
  Settings::setToolBarOn(1);
  Settings::setShowHelpAreas(1);
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  RecordNode mapscr(record("MAPSCR"));
  // Its five named fields, then its one help specification.
  const std::vector<std::string> expected = {"AISLE1", "AISLE2", "AISLE3", "AISLE4", "LEGEND",
                                             mapscr.helpSpecificationName(0).str()};
  const size_t fields = 5;
  IComboBox* objects = p.toolBar().combo(DesignToolBar::objectCombo);
  std::vector<std::string> listed;
  for (unsigned long i = 0; i < objects->count(); ++i) listed.push_back(objects->itemText(i).str());
  EXPECT_EQ(listed, expected);
  const DesignGraphic* help = area().graphicOf(mapscr.helpSpecification(0));
  ASSERT_NE(help, nullptr);
  objects->select(fields);
  pump();
  EXPECT_EQ(area().caretRow(), help->row);
  EXPECT_EQ(area().caretCol(), help->col);
  Settings::setShowHelpAreas(0);
}

// The colour button's face as its handler prepares it for 42 by 21: the
// raised bevel light at the top left and dark at the bottom right, the
// pressed one the reverse, the colour area inside, and the arrow part
// (separator and three narrowing rows) at the right.
TEST_F(DesignPageTest, TheColourButtonsFaceHoldsTheBevelsColourAreaAndArrow) {
  using namespace layoutdraw;
  IFrameWindow window(IString("Colour"), 0x1000);
  ColorButton button(DesignToolBar::colorButton, &window, &window);
  // At least the face's size (the toolkit's push button may ask a pixel more).
  EXPECT_EQ(button.minimumSize().width(), 42);
  EXPECT_GE(button.minimumSize().height(), 21);
  const ColorButtonHandler& face = button.faceHandler();
  const ButtonColours c = ButtonColours::around(button.backgroundColor());
  const IColor black(IColor::black);
  ASSERT_EQ(face.colourArea(), IRectangle(2, 2, 40, 19)) << "pixels (2, 2) to (39, 18)";
  struct Pixel {
    long x, y;
    IColor raised, pressed;
  } pixels[] = {
      {0, 0, c.highlight, black},  {0, 19, c.highlight, black},  {40, 0, c.highlight, black},
      {1, 1, c.light, c.shadow},   {1, 18, c.light, c.shadow},   {39, 1, c.light, c.shadow},
      {40, 1, c.shadow, c.light},  {40, 19, c.shadow, c.light},  {1, 19, c.shadow, c.light},
      {41, 0, black, c.highlight}, {41, 20, black, c.highlight}, {0, 20, black, c.highlight},
      {2, 2, c.face, c.face},      {39, 18, c.face, c.face},     {20, 10, c.face, c.face},
  };
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(face.raisedFace().pixel(p.x, p.y), p.raised);
    EXPECT_EQ(face.pressedFace().pixel(p.x, p.y), p.pressed);
  }
  const FacePicture& arrow = face.arrow();
  EXPECT_EQ(arrow.position(), IPoint(30, 4));
  EXPECT_EQ(arrow.width(), 9);
  EXPECT_EQ(arrow.height(), 14);
  // Rows of the arrow part from x = 30: the separator's two lines, then the
  // arrow's rows at y = 9, 10 and 11 (5, 3 and 1 pixels, centred).
  const auto row = [&](long y) {
    std::string out;
    for (long x = 30; x < 39; ++x) {
      const IColor p = arrow.pixel(x - 30, y - 4);
      out += p == black ? '#' : p == c.highlight ? '+' : '.';
    }
    return out;
  };
  EXPECT_EQ(row(4), "#+.......");
  EXPECT_EQ(row(8), "#+.......");
  EXPECT_EQ(row(9), "#+.#####.");
  EXPECT_EQ(row(10), "#+..###..");
  EXPECT_EQ(row(11), "#+...#...");
  EXPECT_EQ(row(12), "#+.......");
  EXPECT_EQ(row(16), "#+.......");
  EXPECT_EQ(row(17), ".........") << "the separator ends above the bevel";
}

// Keeps the rectangles the area is painted in.
struct PaintedRects : IPaintHandler {
  std::vector<IRectangle> rects;
  bool paintWindow(IPaintEvent& e) override {
    rects.push_back(e.rect());
    return false;
  }
};

// A change to one field paints the cells of that field again, not the
// whole page.
TEST_F(DesignPageTest, OneObjectsChangePaintsItsOwnCellsAlone) {
  show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  PaintedRects painted;
  painted.handleEventsFor(&area());
  FieldNode cordno(field("HEADER", "ORDNBR"));
  area().selectAtPoint(4, 23, 0);
  pump();
  const DesignGraphic* g = area().selection().current();
  ASSERT_NE(g, nullptr);
  const long cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  auto coversCells = [&](const IRectangle& r, int row, int firstCol, int lastCol) {
    return r.minX() <= (firstCol - 1) * cw && r.maxX() >= lastCol * cw && r.minY() <= (row - 1) * ch &&
           r.maxY() >= row * ch;
  };
  auto wholeArea = [&](const IRectangle& r) {
    return r.minX() <= 0 && r.minY() <= 0 && r.maxX() >= area().size().width() && r.maxY() >= area().size().height();
  };
  const int firstCol = g->col, row = g->row;
  const unsigned length = cordno.length();
  painted.rects.clear();
  // As the properties window changes it: the model's notice reaches the page.
  cordno.setLength(length + 2);
  pump();
  ASSERT_FALSE(painted.rects.empty());
  bool covered = false, whole = false;
  for (const IRectangle& r : painted.rects) {
    covered = covered || coversCells(r, row, firstCol, firstCol + int(length) + 1);
    whole = whole || wholeArea(r);
  }
  EXPECT_TRUE(covered);
  EXPECT_FALSE(whole);
  EXPECT_EQ(cordno.length(), length + 2);
  EXPECT_EQ(area().selection().current()->length, int(length) + 2);
  picture(*frame, "ordhdr_one_field_painted.png");
}

// A change of a field's look (colour, display attributes) is taken by the
// field's own graphic in place: the selection keeps the very graphic, no
// other graphic is made again, and only its cells are painted.
TEST_F(DesignPageTest, AFieldsNewColourIsTakenByItsOwnGraphicInPlace) {
  show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  PaintedRects painted;
  painted.handleEventsFor(&area());
  ND_Field* ordnbr = field("HEADER", "ORDNBR");
  ASSERT_EQ(area().selectAtPoint(4, 23, 0), 1);
  pump();
  const DesignGraphic* g = area().selection().current();
  ASSERT_NE(g, nullptr);
  std::vector<const DesignGraphic*> before;
  for (const auto& d : area().graphics()) before.push_back(d.get());
  const short colour = g->color;
  painted.rects.clear();
  // As the properties window sets it: the model's notice reaches the page.
  ASSERT_TRUE(fieldstyle::setColor(ordnbr, g->color, designcolor::red));
  pump();
  EXPECT_EQ(area().graphicOf(ordnbr), g);
  EXPECT_EQ(area().selection().current(), g);
  EXPECT_NE(g->color, colour);
  std::vector<const DesignGraphic*> after;
  for (const auto& d : area().graphics()) after.push_back(d.get());
  EXPECT_EQ(after, before);
  ASSERT_FALSE(painted.rects.empty());
  for (const IRectangle& r : painted.rects)
    EXPECT_FALSE(r.minX() <= 0 && r.minY() <= 0 && r.maxX() >= area().size().width() &&
                 r.maxY() >= area().size().height());
  EXPECT_NE(source().find("COLOR(RED)"), std::string::npos);
}
}  // namespace

namespace {

// The palette's subfile values belong to the display size shown: a value
// typed on the second size gets a copy of its own, a smaller SFLSIZ lowers
// SFLPAG, and SFLLIN can be added and taken away again.
TEST_F(DesignPageTest, ThePalettesSubfileValuesFollowTheDisplaySizeShown) {
  Settings::setPaletteOn(1);
  DesignPage& p = show("dspf/PARTLST.dds", kDisplay, "PARTSFL PARTCTL");
  DesignPalette& palette = p.palette();
  ASSERT_EQ(palette.isBuilt(), 1);
  // The subfile record's values are its control record's.
  DesignModel::setCurrentRecord(record("PARTSFL"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  ISpinButton* size = palette.numberField(DesignPalette::sflsizField);
  ISpinButton* pageSize = palette.numberField(DesignPalette::sflpagField);
  ISpinButton* spacing = palette.numberField(DesignPalette::sfllinField);
  EXPECT_EQ(size->value(), 99);
  EXPECT_EQ(pageSize->value(), 8);  // *DS3 SFLPAG(0008)
  EXPECT_TRUE(spacing->isEnabled());
  EXPECT_EQ(spacing->upper(), 77);
  // The wide screen shows its own SFLPAG; a new one changes only that copy.
  ASSERT_TRUE(p.commandToExecute(4230));
  pump();
  palette.refresh();
  EXPECT_EQ(pageSize->value(), 19);
  enterNumber(*pageSize, 15);
  // SFLSIZ is one for both sizes: typed on the wide screen it is split.
  enterNumber(*size, 60);
  pump();
  // The value of the keyword the control record writes for a size ("*DS3",
  // "*DS4", or blank for both); -1 when it writes none.
  auto valueOn = [this](const std::string& size, const std::string& keyword) {
    const std::string text = source();
    const size_t from = text.find("R PARTCTL"), to = text.find("'PRT500'");
    std::istringstream lines(text.substr(from, to - from));
    for (std::string line; std::getline(lines, line);)
      if (line.size() > 44 && line.substr(8, 4) == (size.empty() ? "    " : size.substr(0, 4)) &&
          line.compare(44, keyword.size() + 1, keyword + "(") == 0)
        return std::stoi(line.substr(45 + keyword.size()));
    return -1;
  };
  EXPECT_EQ(valueOn("*DS3", "SFLPAG"), 8);
  EXPECT_EQ(valueOn("*DS4", "SFLPAG"), 15);
  EXPECT_EQ(valueOn("*DS3", "SFLSIZ"), 99);
  EXPECT_EQ(valueOn("*DS4", "SFLSIZ"), 60);
  // Back on the first size: a subfile smaller than its page lowers the page.
  ASSERT_TRUE(p.commandToExecute(4229));
  pump();
  palette.refresh();
  EXPECT_EQ(size->value(), 99);
  enterNumber(*size, 6);
  pump();
  EXPECT_EQ(pageSize->value(), 6);
  // SFLLIN added and taken away again.
  EXPECT_EQ(valueOn("*DS3", "SFLPAG"), 6);
  EXPECT_EQ(valueOn("*DS4", "SFLPAG"), 15);
  enterNumber(*spacing, 3);
  pump();
  EXPECT_EQ(valueOn("", "SFLLIN"), 3);
  enterNumber(*spacing, 0);
  pump();
  const std::string written = source();
  EXPECT_EQ(written.find("SFLLIN"), std::string::npos) << written;
  this->page.reset();
  model.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// The statements of the control record's keyword in the source, each as
// written from its size condition on ("*DS4 SFLPAG(19)", "SFLSIZ(50)").
std::vector<std::string> keywordLines(const std::string& text, const std::string& keyword) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() <= 44 || line.compare(44, keyword.size() + 1, keyword + "(") != 0) continue;
    const std::string condition = line.substr(8, 4) == "    " ? "" : line.substr(8, 4) + " ";
    found.push_back(condition + line.substr(44, line.find(')', 44) - 43));
  }
  return found;
}

// A subfile pair on its design page, the control record current on the
// palette: the DSPSIZ and the control record's subfile keywords given.
class PaletteSubfileTest : public DesignPageTest {
 protected:
  DesignPage& showPair(const std::string& sizes, const std::string& keywords) {
    Settings::setPaletteOn(1);
    loadText("     A                                      DSPSIZ(" + sizes + ")\n"
             "     A          R ITEMSFL                   SFL\n"
             "     A            ICODE          6A  O  4  2\n"
             "     A          R ITEMCTL                   SFLCTL(ITEMSFL)\n" +
                 keywords +
                 "     A                                      SFLDSP\n"
                 "     A                                      SFLDSPCTL\n"
                 "     A                                  2  2'Items'\n",
             kDisplay);
    DesignPage& p = showLoaded(kDisplay, "ITEMSFL ITEMCTL");
    EXPECT_EQ(p.palette().isBuilt(), 1);
    DesignModel::setCurrentRecord(record("ITEMCTL"));
    p.area().showRecord(p.model()->currentRecord());
    pump();
    return p;
  }
};

// The palette takes a number when the user is done with it (Enter, the
// focus leaving it), not digit by digit: typing 10 over 50 passes 1 on the
// way, which would have lowered SFLPAG to 1. A page larger than the subfile
// is marked and sounds.
TEST_F(PaletteSubfileTest, APaletteNumberIsTakenWhenTheUserIsDoneWithIt) {
  DesignPalette& palette = showPair("24 80 *DS3",
                                    "     A                                      SFLSIZ(0050)\n"
                                    "     A                                      SFLPAG(0014)\n")
                               .palette();
  ISpinButton* size = palette.numberField(DesignPalette::sflsizField);
  ISpinButton* pageSize = palette.numberField(DesignPalette::sflpagField);
  using Lines = std::vector<std::string>;
  // The digits as typed: nothing is written yet.
  size->spinTo(1);
  size->spinTo(10);
  pump();
  EXPECT_EQ(keywordLines(source(), "SFLSIZ"), Lines{"SFLSIZ(0050)"});
  EXPECT_EQ(keywordLines(source(), "SFLPAG"), Lines{"SFLPAG(0014)"});
  size->sendEvent(IMessageId::keyDown, IKeyboardEvent::newLine, 0);
  pump();
  EXPECT_EQ(keywordLines(source(), "SFLSIZ"), Lines{"SFLSIZ(0010)"});
  EXPECT_EQ(keywordLines(source(), "SFLPAG"), Lines{"SFLPAG(0010)"}) << "lowered to the new size";
  // The focus leaving a field takes its value too.
  size->spinTo(40);
  size->sendEvent(IMessageId::killFocus, 0, 0);
  pump();
  EXPECT_EQ(keywordLines(source(), "SFLSIZ"), Lines{"SFLSIZ(0040)"});
  EXPECT_EQ(pageSize->upper(), 40);
  // A page larger than the subfile can be typed, and is refused.
  const struct {
    long typed;
    unsigned long beeps;
    const char* written;
  } pages[] = {{60, 1, "SFLPAG(0010)"}, {12, 0, "SFLPAG(0012)"}};
  for (const auto& c : pages) {
    SCOPED_TRACE(c.typed);
    const unsigned long before = IApplication::beepCount();
    enterNumber(*pageSize, c.typed);
    pump();
    EXPECT_EQ(pageSize->value(), c.typed) << "the typed value stays to be mended";
    // Leaving the field afterwards says nothing more.
    pageSize->sendEvent(IMessageId::killFocus, 0, 0);
    pump();
    EXPECT_EQ(IApplication::beepCount() - before, c.beeps);
    EXPECT_EQ(keywordLines(source(), "SFLPAG"), Lines{c.written});
  }
}

// SFLPAG ranges up to the subfile size the palette shows, and up to 1 when
// that is 0 or the record gives none (a record being edited).
TEST_F(PaletteSubfileTest, TheSubfilePageRangesUpToTheSubfileSize) {
  const struct {
    const char* what;
    std::function<void(ND_Record*)> change;
    long upper;
  } cases[] = {
      {"as written", [](ND_Record*) {}, 50},
      {"SFLSIZ 0", [](ND_Record* control) { designKeyword(control->recKeywords, TK_SFLSIZ)->firstParm->parmValue.num32 = 0; }, 1},
      {"no SFLPAG",
       [](ND_Record* control) { RecordNode(control).deleteKeyword(designKeyword(control->recKeywords, TK_SFLPAG), nullptr); },
       50},
      {"no SFLSIZ",
       [](ND_Record* control) { RecordNode(control).deleteKeyword(designKeyword(control->recKeywords, TK_SFLSIZ), nullptr); },
       1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    this->page.reset();
    model.reset();
    DesignPalette& palette = showPair("24 80 *DS3",
                                      "     A                                      SFLSIZ(0050)\n"
                                      "     A                                      SFLPAG(0014)\n")
                                 .palette();
    c.change(record("ITEMCTL"));
    palette.refresh();
    ISpinButton* pageSize = palette.numberField(DesignPalette::sflpagField);
    ASSERT_NE(pageSize, nullptr);
    EXPECT_EQ(pageSize->lower(), 1);
    EXPECT_EQ(pageSize->upper(), c.upper);
  }
}

// An arrow at a number field's limit stays there and sounds; a step inside
// the range is silent. A value typed beyond the limit spins back to it.
TEST_F(PaletteSubfileTest, ASpinAtANumberFieldsLimitSounds) {
  DesignPalette& palette = showPair("24 80 *DS3",
                                    "     A                                      SFLSIZ(0050)\n"
                                    "     A                                      SFLPAG(0014)\n")
                               .palette();
  auto arrow = [](ISpinButton& field, int key) {
    auto* box = qobject_cast<QAbstractSpinBox*>(field.impl().widget);
    ASSERT_NE(box, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier), release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
    pump();
  };
  const struct {
    unsigned long field;
    long from;
    int key;
    long to;
    unsigned long beeps;
  } steps[] = {{DesignPalette::sflpagField, 50, Qt::Key_Up, 50, 1},   {DesignPalette::sflpagField, 50, Qt::Key_Down, 49, 0},
               {DesignPalette::sflpagField, 1, Qt::Key_Down, 1, 1},   {DesignPalette::sflpagField, 60, Qt::Key_Up, 50, 1},
               {DesignPalette::sfllinField, 0, Qt::Key_Down, 0, 1},   {DesignPalette::sflsizField, 9999, Qt::Key_Up, 9999, 1},
               {DesignPalette::instancesField, 1, Qt::Key_Down, 1, 1}, {DesignPalette::instancesField, 1, Qt::Key_Up, 2, 0}};
  for (const auto& c : steps) {
    SCOPED_TRACE(std::to_string(c.field) + " from " + std::to_string(c.from));
    ISpinButton* field = palette.numberField(c.field);
    ASSERT_NE(field, nullptr);
    field->spinTo(c.from);
    const unsigned long before = IApplication::beepCount();
    arrow(*field, c.key);
    EXPECT_EQ(field->value(), c.to);
    EXPECT_EQ(IApplication::beepCount() - before, c.beeps);
  }
}

// The palette's number fields take the designer's default font.
TEST_F(PaletteSubfileTest, ThePalettesNumberFieldsTakeTheDefaultFont) {
  DesignPalette& palette = showPair("24 80 *DS3",
                                    "     A                                      SFLSIZ(0050)\n"
                                    "     A                                      SFLPAG(0014)\n")
                               .palette();
  const IFont designer = CommonView::defaultFont();
  for (unsigned long id : {DesignPalette::sflsizField, DesignPalette::sflpagField, DesignPalette::sfllinField,
                           DesignPalette::instancesField}) {
    SCOPED_TRACE(id);
    ASSERT_NE(palette.numberField(id), nullptr);
    EXPECT_EQ(palette.numberField(id)->font().name(), designer.name());
    EXPECT_EQ(palette.numberField(id)->font().pointSize(), designer.pointSize());
  }
}

// A size without a keyword of its own can be given one from the palette:
// SFLPAG written for the first size alone gets its copy on the second. One
// SFLLIN for both sizes stays one when changed on the second, and its range
// is that of the size shown.
TEST_F(PaletteSubfileTest, ThePaletteGivesTheSecondSizeItsOwnPageAndKeepsASharedSpacing) {
  DesignPage& p = showPair("24 80 *DS3 27 132 *DS4",
                           "     A                                      SFLSIZ(0050)\n"
                           "     A  *DS3                                SFLPAG(0014)\n"
                           "     A                                      SFLLIN(0003)\n");
  DesignPalette& palette = p.palette();
  ISpinButton* pageSize = palette.numberField(DesignPalette::sflpagField);
  ISpinButton* spacing = palette.numberField(DesignPalette::sfllinField);
  EXPECT_EQ(spacing->upper(), 77);
  ASSERT_TRUE(p.commandToExecute(4230));
  pump();
  palette.refresh();
  // The wide screen has no SFLPAG: the field is there to give it one.
  EXPECT_TRUE(pageSize->isEnabled());
  EXPECT_EQ(spacing->upper(), 129) << "27 x 132 shown";
  enterNumber(*pageSize, 20);
  enterNumber(*spacing, 5);
  pump();
  using Lines = std::vector<std::string>;
  EXPECT_EQ(keywordLines(source(), "SFLPAG"), (Lines{"*DS3 SFLPAG(0014)", "*DS4 SFLPAG(20)"}));
  EXPECT_EQ(keywordLines(source(), "SFLLIN"), Lines{"SFLLIN(0005)"});
  ASSERT_TRUE(p.commandToExecute(4229));
  pump();
  palette.refresh();
  EXPECT_EQ(pageSize->value(), 14);
  EXPECT_EQ(spacing->value(), 5);
  EXPECT_EQ(spacing->upper(), 77);
}

// A click on a window's border or in a help area selects it; the tool
// bar's number fields show and change its width and height on the display
// size shown.
TEST_F(DesignPageTest, AWindowOrHelpAreaClickedIsSizedOnTheToolBar) {
  Settings::setToolBarOn(1);
  Settings::setShowHelpAreas(1);
  struct Case {
    const char* corpus;
    const char* records;
    DesignGraphic::Kind kind;
    long width, height, newWidth, newHeight;
    const char* objectName;  // in the tool bar's object combo
  };
  // WINDOW(10 20 5 40) of CNFEXIT; HLPARA(1 1 22 80) on 24 x 80.
  const Case cases[] = {{"dspf/CONFIRM.dds", "CNFEXIT", DesignGraphic::windowBorder, 40, 5, 36, 6, ""},
                        {"dspf/WHSMAP.dds", "MAPSCR", DesignGraphic::helpArea, 80, 22, 60, 10, "WHSMAP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corpus);
    this->page.reset();
    model.reset();
    DesignPage& p = show(c.corpus, kDisplay, c.records);
    const DesignGraphic* target = nullptr;
    for (const auto& g : area().graphics())
      if (g->kind == c.kind && !target) target = g.get();
    ASSERT_NE(target, nullptr);
    const int row = target->row, col = target->col, length = target->length, rows = target->height;
    EXPECT_EQ(area().selectAtPoint(row, col, 0), 1);
    pump();
    ASSERT_NE(area().selection().current(), nullptr);
    ASSERT_EQ(area().selection().current()->kind, c.kind);
    ISpinButton* widthField = p.toolBar().numberField(DesignToolBar::lengthField);
    ISpinButton* heightField = p.toolBar().numberField(DesignToolBar::decimalsField);
    EXPECT_TRUE(widthField->isEnabled());
    EXPECT_EQ(widthField->value(), c.width);
    EXPECT_EQ(heightField->value(), c.height);
    EXPECT_EQ(p.toolBar().combo(DesignToolBar::objectCombo)->text().str(), c.objectName);
    // Its pop-up, on its edge: the properties as the default, no
    // arrangement or colours.
    const IEventData edge = atPixel((col - 1) * DesignFont::cellWidth + 1, (row - 1) * DesignFont::cellHeight + 1);
    area().sendEvent(IMessageId::button2Down, 0, edge);
    area().sendEvent(IMessageId::button2Up, 0, edge);
    ASSERT_NE(p.lastPopUp(), nullptr);
    EXPECT_EQ(p.lastPopUp()->defaultItem(), 4306u);
    EXPECT_FALSE(p.lastPopUp()->containsItem(4327));
    EXPECT_EQ(p.lastPopUp()->containsItem(4210), c.kind == DesignGraphic::helpArea);
    ASSERT_EQ(area().selection().current()->kind, c.kind);
    widthField->spinTo(c.newWidth);
    pump();
    heightField->spinTo(c.newHeight);
    pump();
    const DesignGraphic* resized = nullptr;
    for (const auto& g : area().graphics())
      if (g->kind == c.kind && g->row == row && g->col == col) resized = g.get();
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->length - length, c.newWidth - c.width);
    EXPECT_EQ(resized->height - rows, c.newHeight - c.height);
    const std::string written = source();
    // A width typed beyond the range changes nothing: above it the field
    // keeps it to be corrected, below it the last width comes back.
    widthField->spinTo(widthField->upper() + 1);
    pump();
    EXPECT_EQ(widthField->value(), widthField->upper() + 1);
    EXPECT_EQ(source(), written);
    widthField->spinTo(0);
    pump();
    EXPECT_EQ(widthField->value(), c.newWidth);
    EXPECT_EQ(source(), written);
    // Delete takes the selected window or help area away; the help area's
    // deletion is one undo step (a record's window goes for good).
    const auto count = [&] {
      int n = 0;
      for (const auto& g : area().graphics()) n += g->kind == c.kind ? 1 : 0;
      return n;
    };
    const int before = count();
    EXPECT_EQ(area().selectAtPoint(row, col, 0), 1);
    EXPECT_TRUE(p.commandToExecute(4213));
    pump();
    EXPECT_EQ(count(), before - 1);
    if (c.kind == DesignGraphic::helpArea) {
      CommonView::undoStack.undo();
      pump();
      area().layout();
      EXPECT_EQ(count(), before);
    }
    this->page.reset();
    model.reset();
    loadText(written, kDisplay);  // verifies with no error
  }
  Settings::setShowHelpAreas(0);
}

// With the wide size shown and moves kept to the size shown, a help area
// dragged moves on the wide screen alone and gets a location of its own
// there; made one area again, it takes the wide screen's rectangle.
TEST_F(DesignPageTest, AHelpAreaMovedInTheWideSizeShownMovesThereAlone) {
  Settings::setShowHelpAreas(1);
  loadText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A                                      HLPTITLE('Screen help')\n"
           "     A                                      HELP\n"
           "     A          R SCREEN\n"
           "     A          H                           HLPPNLGRP(AREA APPHLP)\n"
           "     A                                      HLPARA(3 1 20 80)\n"
           "     A                                  1  2'Screen'\n",
           kDisplay);
  DesignPage& p = showLoaded(kDisplay, "SCREEN");
  EXPECT_TRUE(p.commandToExecute(4230));
  ASSERT_EQ(DesignModel::displaySize(), 1);
  Settings::setMoveInCurrentDisplaySizeOnly(1);
  EXPECT_EQ(area().selectAtPoint(3, 1, 0), 1);
  ASSERT_NE(area().selection().current(), nullptr);
  ASSERT_EQ(area().selection().current()->kind, DesignGraphic::helpArea);
  EXPECT_EQ(area().moveSelection(1, 0), 1);
  Settings::setMoveInCurrentDisplaySizeOnly(0);
  EXPECT_EQ(linesWith(source(), "HLPARA"),
            "     A                                      HLPARA(3 1 20 80)\n"
            "     A  *DS4                                HLPARA(4 1 21 80)\n");
  ND_Help* h = static_cast<ND_Help*>(QryFirst(record("SCREEN"), NT_HELP));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(HelpNode(h).isVisible(nullptr), 1);
  HelpNode(h).setHelp(1, 0, 0, 0, 0);
  EXPECT_EQ(linesWith(source(), "HLPARA"), "     A                                      HLPARA(4 1 21 80)\n");
  EXPECT_EQ(h->helpAreaKwd[0], h->helpAreaKwd[1]);
  const std::string written = source();
  Settings::setShowHelpAreas(0);
  reloadWritten(written, kDisplay);
}

// The tool bar's command buttons run the page's commands: the record ones
// need a current record, the arrangements two selected objects. Their fly-
// over texts, and the palette's, follow the tooltip setting.
TEST_F(DesignPageTest, TheToolBarsButtonsRunPageCommandsAndShowFlyOverHelp) {
  Settings::setToolBarOn(1);
  Settings::setPaletteOn(1);
  Settings::setTooltipOptions(1);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINCTL LINFTR");
  DesignToolBar& bar = p.toolBar();
  ASSERT_EQ(bar.isBuilt(), 1);
  // One field: nothing to arrange; two: all six arrangements.
  area().selectAtPoint(3, 16, 0);
  pump();
  EXPECT_FALSE(bar.button(DesignToolBar::firstArrangeButton)->isEnabled());
  EXPECT_FALSE(bar.button(DesignToolBar::convertButton)->isEnabled());  // a field
  area().selectAtPoint(3, 2, 1);
  pump();
  ASSERT_EQ(area().selection().graphics().size(), 2u);
  for (unsigned long id = 3059; id <= 3064; ++id) EXPECT_TRUE(bar.button(id)->isEnabled()) << id;
  EXPECT_TRUE(bar.button(DesignToolBar::convertButton)->isEnabled());  // and a text constant

  // The record's controls, the record combo among them, follow the current
  // record.
  for (ND_Record* current : {static_cast<ND_Record*>(nullptr), record("LINCTL")}) {
    DesignModel::setCurrentRecord(current);
    bar.selectionChanged(nullptr);
    pump();
    EXPECT_EQ(bar.combo(DesignToolBar::recordCombo)->isEnabled(), current != nullptr);
    for (unsigned long id : {DesignToolBar::recordButton, DesignToolBar::previousButton, DesignToolBar::nextButton,
                             DesignToolBar::renameButton})
      EXPECT_EQ(bar.button(id)->isEnabled(), current != nullptr) << id;
  }

  // The texts by control, over the tool bar and the palette.
  IFlyOverHelpHandler& help = p.flyOverHelp();
  EXPECT_EQ(p.tooltipsShown(), 1);
  const struct {
    IWindow* control;
    const char* text;
  } tips[] = {{bar.button(DesignToolBar::nextButton), "Next record"},
              {bar.button(3064), "Spread evenly"},
              {bar.button(DesignToolBar::inputButton), "Input field"},
              {p.palette().button(3110), "Named field"},
              {p.palette().button(3127), "Special"}};
  for (const auto& t : tips) {
    ASSERT_NE(t.control, nullptr) << t.text;
    EXPECT_EQ(help.flyText(*t.control).str(), t.text);
  }
  // Switched off, nothing shows; the command shows them again.
  Settings::setTooltipOptions(0);
  p.settingsChanged(0);
  EXPECT_EQ(p.tooltipsShown(), 0);
  EXPECT_EQ(help.flyText(*bar.button(DesignToolBar::nextButton)).str(), "");
  Settings::setTooltipOptions(1);
  EXPECT_TRUE(p.commandToExecute(4426));
  EXPECT_EQ(help.flyText(*bar.button(DesignToolBar::nextButton)).str(), "Next record");
  picture(*frame, "ordlin_toolbar_buttons.png");

  // A printed page: the line buttons and the printer attributes.
  this->page.reset();
  model.reset();
  DesignPage& printed = show("prtf/INVOICE.dds", kPrinter, "INVHDR INVADR INVCOL");
  DesignToolBar& printerBar = printed.toolBar();
  DesignModel::setCurrentRecord(record("INVHDR"));
  printed.area().showRecord(printed.model()->currentRecord());
  pump();
  ASSERT_TRUE(printerBar.button(DesignToolBar::nextButton)->isEnabled());
  printerBar.button(DesignToolBar::nextButton)->click();
  pump();
  EXPECT_EQ(model->currentRecord(), record("INVADR"));
  printerBar.button(DesignToolBar::previousButton)->click();
  pump();
  EXPECT_EQ(model->currentRecord(), record("INVHDR"));
  ASSERT_NE(printerBar.button(DesignToolBar::addLineButton), nullptr);
  EXPECT_EQ(printed.flyOverHelp().flyText(*printerBar.button(DesignToolBar::addLineButton)).str(), "Add line");
  EXPECT_EQ(printed.flyOverHelp().flyText(*printerBar.button(DesignToolBar::firstAttribute + designattr::UL)).str(),
            "Underline");
  EXPECT_EQ(printerBar.button(DesignToolBar::inputButton), nullptr);
  picture(*frame, "invoice_toolbar_buttons.png");
}

// The selected constants are made fields together and the user is told how
// many; a constant at the caret outside the selection is taken alone.
TEST_F(DesignPageTest, SelectedConstantsBecomeFieldsTogether) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PANEL\n"
      "     A                                  2  2'12345'\n"
      "     A                                  3  2'Customer name'\n"
      "     A                                  4  2'999.99'\n"
      "     A                                  5  2'77'\n",
      kDisplay);
  DesignPage& p = showLoaded(kDisplay, "PANEL");
  auto kindAt = [this](int row) {
    TextGraphic* g = area().graphicAt(row, 2);
    return g ? g->kind : -1;
  };
  area().selectAtPoint(2, 2, 0);
  area().selectAtPoint(3, 2, 1);
  area().selectAtPoint(4, 2, 1);
  ASSERT_EQ(area().selection().graphics().size(), 3u);
  // The caret on a constant that is not selected leaves it be.
  area().moveCaret(5, 2);
  EXPECT_TRUE(p.commandToExecute(4375));
  pump();
  for (int row : {2, 3, 4}) EXPECT_EQ(kindAt(row), DesignGraphic::field) << row;
  EXPECT_EQ(kindAt(5), DesignGraphic::constant);
  EXPECT_TRUE(shown(DesignArea::kMsgConstantsConverted));
  EXPECT_NE(CommonView::frameMessage().str().find('3'), std::string::npos) << CommonView::frameMessage().str();
  // No constant selected: the caret's constant.
  area().selectAtPoint(2, 2, 0);
  area().moveCaret(5, 2);
  EXPECT_TRUE(p.commandToExecute(4375));
  pump();
  EXPECT_EQ(kindAt(5), DesignGraphic::field);
  EXPECT_NE(CommonView::frameMessage().str().find('1'), std::string::npos) << CommonView::frameMessage().str();
}

// A field wrapping at the display's edge is resized from its left end on
// the row it starts on, as from its right end on the row it ends on.
TEST_F(DesignPageTest, AWrappingFieldIsGrabbedAtBothEnds) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PANEL\n"
      "     A            LONG         100A  O  5 41\n",
      kDisplay);
  showLoaded(kDisplay, "PANEL");
  ASSERT_EQ(area().selectAtPoint(5, 41, 0), 1);
  const DesignGraphic& g = *area().selection().current();
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  EXPECT_EQ(area().hitResizeEdges(g, IPoint(40 * cw, 4 * ch + ch / 2)), DesignArea::left);
  EXPECT_EQ(area().hitResizeEdges(g, IPoint(60 * cw - 1, 5 * ch + ch / 2)), DesignArea::right);
}

// A reference the host could not give stays drawn, outlined as replaced.
TEST_F(DesignPageTest, AFieldTheHostCouldNotGiveIsOutlinedAsReplaced) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PANEL\n"
      "     A            NAME          10A  O  2  2\n",
      kDisplay);
  showLoaded(kDisplay, "PANEL");
  ND_Field* name = field("PANEL", "NAME");
  const DesignGraphic* before = area().graphicOf(name);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(area().itemNotified(name, 17), 0);
  const DesignGraphic* after = area().graphicOf(name);
  EXPECT_EQ(after, before);
  ASSERT_NE(dynamic_cast<const NodeGraphic*>(after), nullptr);
  EXPECT_EQ(dynamic_cast<const NodeGraphic*>(after)->outline(), NodeGraphic::replacedOutline);
}

// Converted constants keep no DFT keyword, not even a dropped one, and a
// sample is the user's only where it differs from the field's own (case
// aside); the design written back verifies.
TEST_F(DesignPageTest, ConvertedConstantsDropTheirTextKeywordAndMarkOnlyTheirOwnSamples) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PANEL\n"
      "     A                                  2  2'Customer name'\n"
      "     A                                  3  2'xxxx'\n"
      "     A                                  4  2'+3(5,2)'\n"
      "     A                                  5  2'1,234.50'\n",
      kDisplay);
  DesignPage& p = showLoaded(kDisplay, "PANEL");
  const struct {
    int row;
    bool userSample;
  } cases[] = {{2, true}, {3, false}, {4, false}, {5, true}};
  std::vector<ND_Field*> converted;
  for (const auto& c : cases) {
    ASSERT_NE(area().graphicAt(c.row, 2), nullptr) << c.row;
    converted.push_back(static_cast<ND_Field*>(area().graphicAt(c.row, 2)->item));
    area().selectAtPoint(c.row, 2, c.row == cases[0].row ? 0 : 1);
  }
  EXPECT_TRUE(p.commandToExecute(4375));
  pump();
  const unsigned dft = MapKwdID(file, TK_DFT);
  for (size_t i = 0; i < converted.size(); ++i) {
    SCOPED_TRACE(cases[i].row);
    ND_Field* f = converted[i];
    EXPECT_NE(f->fieldKind, FT_TEXT_CONSTANT);
    for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) EXPECT_NE(k->token, dft);
    ASSERT_NE(f->fieldText, nullptr);
    EXPECT_EQ((f->fieldText->textFlags & 1) != 0, cases[i].userSample);
  }
  const std::string written = source();
  EXPECT_EQ(written.find("DFT("), std::string::npos) << written;
  page.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// ---- arranging the selection -------------------------------------------------------------------

// Spreading puts equal gaps around and between the record's selected
// fields; one Undo puts them back. Fields of another record are not spread.
TEST_F(DesignPageTest, SpreadingLeavesEqualGapsAndOffsetPlacementFindsRoom) {
  Settings::setUndoDepth(5);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode cordno(field("LINCTL", "CORDNO")), ccusnm(field("LINCTL", "CCUSNM"));
  area().selectAtPoint(3, 15, 0);
  area().selectAtPoint(3, 25, 1);
  ASSERT_EQ(area().selection().graphics().size(), 2u);
  ASSERT_EQ(model->currentRecord(), record("LINCTL"));
  // 7 and 30 columns in 80: gaps of 14, one column over: CCUSNM from 37, CORDNO from 16.
  EXPECT_TRUE(p.commandToExecute(4333));
  EXPECT_EQ(ccusnm.column(0), 37u);
  EXPECT_EQ(cordno.column(0), 16u);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(cordno.column(0), 15u);
  EXPECT_EQ(ccusnm.column(0), 25u);

  // The function keys' line belongs to another record.
  area().selectAtPoint(3, 15, 0);
  DesignModel::setCurrentRecord(record("LINFTR"));
  EXPECT_EQ(area().spreadSelected(), 0);
  EXPECT_TRUE(shown(DesignArea::kMsgNothingToSpread));
  EXPECT_EQ(cordno.column(0), 15u);

  // One cell away: down and right where there is room.
  area().selectAtPoint(3, 15, 0);
  EXPECT_TRUE(p.commandToExecute(4214));
  EXPECT_EQ(cordno.row(0), 4u);
  EXPECT_EQ(cordno.column(0), 16u);
  // At the right edge: down and left.
  area().selectAtPoint(4, 16, 0);
  ASSERT_EQ(area().moveSelection(0, 80 - 16 - 6), 1);
  ASSERT_EQ(cordno.column(0) + cordno.length() - 1, 80u);
  area().selectAtPoint(4, 74, 0);
  EXPECT_TRUE(p.commandToExecute(4214));
  EXPECT_EQ(cordno.row(0), 5u);
  EXPECT_EQ(cordno.column(0), 73u);
}

}  // namespace

namespace {

// ---- clipboard and properties -----------------------------------------------------------------

TEST_F(DesignPageTest, CopiedFieldsArePastedAtTheCaretAndCutFieldsLeaveTheRecord) {
  Settings::setUndoDepth(5);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  area().selectAtPoint(3, 15, 0);
  EXPECT_TRUE(p.commandToExecute(4211));
  area().deselectAll();
  DesignModel::setCurrentRecord(record("LINFTR"));
  area().moveCaret(21, 40);
  const size_t before = fieldNames("LINFTR").size();
  EXPECT_TRUE(p.commandToExecute(4212));
  pump();
  const std::vector<std::string> names = fieldNames("LINFTR");
  ASSERT_EQ(names.size(), before + 1);
  ND_Field* pasted = nullptr;
  for (void* f = QryFirst(record("LINFTR"), NT_FIELD); f; f = QryNxt(f))
    if (FieldNode(static_cast<ND_Field*>(f)).row(0) == 21u) pasted = static_cast<ND_Field*>(f);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(FieldNode(pasted).column(0), 40u);
  EXPECT_EQ(FieldNode(pasted).length(), FieldNode(field("LINCTL", "CORDNO")).length());
  // Cut takes it out again.
  area().layout();
  area().selectAtPoint(21, 40, 0);
  ASSERT_EQ(area().selection().current()->item, static_cast<void*>(pasted));
  EXPECT_TRUE(p.commandToExecute(4210));
  pump();
  EXPECT_EQ(fieldNames("LINFTR").size(), before);
  EXPECT_TRUE(area().selection().graphics().empty());
}

TEST_F(DesignPageTest, ThePropertiesCommandsOpenTheWindowForTheirNode) {
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  area().selectAtPoint(3, 15, 0);
  EXPECT_TRUE(p.commandToExecute(3017));
  // The selection tells nothing while the properties window has it.
  EXPECT_EQ(area().isQuiet(), 1);
  press(at(3, 16));
  release(at(3, 16));
  EXPECT_EQ(area().isQuiet(), 0);
  area().deselectAll();
  EXPECT_TRUE(p.commandToExecute(4306));
  EXPECT_EQ(area().isQuiet(), 1);
  EXPECT_TRUE(p.commandToExecute(4421));
  EXPECT_TRUE(p.commandToExecute(4423));
  ASSERT_EQ(shownNodes.size(), 4u);
  EXPECT_EQ(shownNodes[0], reinterpret_cast<anynode*>(field("LINCTL", "CORDNO")));
  EXPECT_EQ(shownNodes[1], reinterpret_cast<anynode*>(record("LINCTL")));
  EXPECT_EQ(shownNodes[2]->nodeType, NT_FILE);
  EXPECT_EQ(shownNodes[3], reinterpret_cast<anynode*>(record("LINCTL")));
  // Ids that are no design page command go back to the frame.
  EXPECT_FALSE(p.commandToExecute(4999));
}

}  // namespace

namespace {

// ---- named indicator sets ----------------------------------------------------------------------

// The dialog is laid out in the designer's font, and its frame just holds
// the controls: no smaller (a control cut off) and no larger.
TEST_F(DesignPageTest, TheIndicatorDialogTakesTheDesignersFontAndFitsItsControls) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  NamedIndicatorDialog dialog(NamedIndicatorDialog::kDialogId, frame.get(), NamedIndicatorDialog::kDialogId);
  IWindow* canvas = dialog.client();
  ASSERT_NE(canvas, nullptr);
  const IFont designers = CommonView::defaultFont();
  EXPECT_EQ(canvas->font().name().str(), designers.name().str());
  EXPECT_EQ(canvas->font().pointSize(), designers.pointSize());
  EXPECT_EQ(dialog.indicator(99).font().name().str(), designers.name().str());
  const ISize need = canvas->minimumSize();
  dialog.show();
  pump();
  picture(dialog, "indicator-dialog.png");
  EXPECT_EQ(canvas->size().width(), need.width());
  EXPECT_EQ(canvas->size().height(), need.height());
}

// The file's own set (entry 1) shows its indicators, not to be edited; a
// list left without a selection comes back to entry 0, no set, with every
// box cleared.
TEST_F(DesignPageTest, TheIndicatorDialogShowsTheFilesOwnSetAndFallsBackToNoSet) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  IndicatorSetNode::IndicatorSet on;
  on.states[6] = on.states[52] = 1;  // 07 and 53
  ND_IndSet* own = IndicatorSetNode::createIndicatorSetNode(IString("OWN"), on, 0);
  ASSERT_NE(own, nullptr);
  file->fileIndSet = own;
  NamedIndicatorDialog dialog(NamedIndicatorDialog::kDialogId, frame.get(), NamedIndicatorDialog::kDialogId);
  ASSERT_GE(dialog.list().count(), 2u);
  dialog.list().select(1);
  for (int k : {7, 53}) {
    EXPECT_TRUE(dialog.indicator(k).isSelected()) << k;
    EXPECT_FALSE(dialog.indicator(k).isEnabled()) << k;
  }
  EXPECT_FALSE(dialog.indicator(8).isSelected());
  // Deselected (as Ctrl+click does), then the next state update: a name typed.
  dialog.list().select(1, false);
  dialog.name().setText(IString("X"));
  EXPECT_EQ(dialog.list().selection(), 0u);
  for (int k : {7, 53}) EXPECT_FALSE(dialog.indicator(k).isSelected()) << k;
  file->fileIndSet = nullptr;
}

TEST_F(DesignPageTest, ANamedIndicatorSetMadeInTheDialogDecidesWhatTheRecordShows) {
  DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  auto attributes = [this](const char* name) { return area().graphicOf(field("MAINT", name))->attributes; };
  // Without a set every conditioned attribute shows.
  EXPECT_TRUE(attributes("TDESC") & designattr::RI);
  EXPECT_TRUE(attributes("TCODE") & designattr::RI);

  NamedIndicatorDialog dialog(NamedIndicatorDialog::kDialogId, frame.get(), NamedIndicatorDialog::kDialogId);
  ASSERT_EQ(dialog.list().count(), 2u);  // no set and the file's own
  EXPECT_EQ(dialog.button(NamedIndicatorDialog::okButton).text().str(), "OK");
  EXPECT_FALSE(dialog.indicator(53).isEnabled());
  EXPECT_FALSE(dialog.button(NamedIndicatorDialog::deleteButton).isEnabled());
  EXPECT_FALSE(dialog.button(NamedIndicatorDialog::addButton).isEnabled());
  struct Name {
    const char* text;
    int passes;
  } names[] = {{"EDIT", 1}, {"  EDIT  ", 1}, {"A/B", 0}, {"A\\B", 0}, {"   ", 0}, {"*none", 0}};
  for (const Name& n : names) {
    dialog.name().setText(IString(n.text));
    EXPECT_EQ(dialog.nameTest(), n.passes) << n.text;
  }
  dialog.name().setText(IString("EDIT"));
  EXPECT_TRUE(dialog.button(NamedIndicatorDialog::addButton).isEnabled());
  dialog.addSet();
  ASSERT_EQ(dialog.list().count(), 3u);
  EXPECT_EQ(dialog.list().selection(), 2u);
  EXPECT_TRUE(dialog.indicator(53).isEnabled());
  dialog.name().setText(IString("edit"));
  EXPECT_EQ(dialog.nameTest(), 0);  // the name exists in another case
  dialog.name().setText(IString());
  dialog.indicator(53).click();
  EXPECT_EQ(dialog.isModified(), 1);
  dialog.sizeTo(ISize(560, 480));
  picture(dialog, "indicator_dialog.png");
  EXPECT_TRUE(dialog.button(NamedIndicatorDialog::okButton).isEnabled());
  dialog.applyIndicators();
  EXPECT_EQ(dialog.isModified(), 0);
  EXPECT_EQ(IndicatorSetNode::current(), FileNode().indicatorSet(2));
  EXPECT_FALSE(dialog.button(NamedIndicatorDialog::okButton).isEnabled());  // nothing left to apply
  EXPECT_FALSE(dialog.button(NamedIndicatorDialog::deleteButton).isEnabled());  // the record uses it
  // Apply switches to no set as well as to a named one.
  EXPECT_FALSE(dialog.button(NamedIndicatorDialog::applyButton).isEnabled());
  for (unsigned long entry : {0ul, 2ul}) {
    dialog.list().select(entry);
    EXPECT_TRUE(dialog.button(NamedIndicatorDialog::applyButton).isEnabled()) << entry;
    EXPECT_EQ(dialog.indicator(53).isEnabled(), entry == 2) << entry;
    dialog.button(NamedIndicatorDialog::applyButton).click();
    pump();
    EXPECT_EQ(IndicatorSetNode::current(), entry ? FileNode().indicatorSet(2) : nullptr) << entry;
    EXPECT_FALSE(dialog.button(NamedIndicatorDialog::applyButton).isEnabled()) << entry;
  }
  pump();
  area().layout();
  // 53 on, 50 to 52 off: TDESC reverse, TCODE underlined and not reverse.
  EXPECT_TRUE(attributes("TDESC") & designattr::RI);
  EXPECT_FALSE(attributes("TCODE") & designattr::RI);
  EXPECT_TRUE(attributes("TCODE") & designattr::UL);
  picture(*frame, "cmdkeys_edit_set.png");
  // A field the set does not select keeps its place as blanks of its length.
  const auto shownText = [this](const char* name) { return textOf(area().graphicOf(field("MAINT", name)))->text.str(); };
  EXPECT_EQ(shownText("TCHGBY"), std::string(10, ' ')) << "50N51 with 50 off";
  EXPECT_NE(shownText("TADDBY"), std::string(10, ' ')) << "N50 with 50 off";
  const DesignGraphic* changedBy = area().graphicOf(field("MAINT", "TCHGBY"));
  area().moveCaret(changedBy->row, changedBy->col);
  EXPECT_EQ(area().typeAtCaret('X'), 0) << "a field shown as blanks is not typed over";
  EXPECT_EQ(area().deleteAtCaret(), 0);
  EXPECT_EQ(FieldNode(field("MAINT", "TCHGBY")).length(), 10u);

  // The View items list the sets; their commands switch the set.
  IPopUpMenu menu(frame.get());
  p.designPageViewMenuItems(menu, 0);
  ASSERT_TRUE(menu.containsItem(4432));
  EXPECT_TRUE(menu.isItemChecked(4432));
  EXPECT_FALSE(menu.isItemChecked(4430));
  EXPECT_TRUE(p.commandToExecute(4430));
  EXPECT_EQ(IndicatorSetNode::current(), nullptr);
  EXPECT_TRUE(attributes("TCODE") & designattr::RI);
  EXPECT_NE(shownText("TCHGBY"), std::string(10, ' ')) << "without a set every field shows";
  EXPECT_TRUE(p.commandToExecute(4432));
  EXPECT_FALSE(attributes("TCODE") & designattr::RI);
}

TEST_F(DesignPageTest, CancelDiscardsTheSetsMadeInTheDialog) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  {
    NamedIndicatorDialog dialog(NamedIndicatorDialog::kDialogId, frame.get(), NamedIndicatorDialog::kDialogId);
    dialog.name().setText(IString("TEMP"));
    dialog.addSet();
    ASSERT_EQ(dialog.list().count(), 3u);
    dialog.cancel();
  }
  NamedIndicatorDialog again(NamedIndicatorDialog::kDialogId, frame.get(), NamedIndicatorDialog::kDialogId);
  EXPECT_EQ(again.list().count(), 2u);
}

}  // namespace

namespace {

TEST_F(DesignPageTest, TheShowItemsDrawHelpAreasTheCurrentRecordAloneOrOthersDimmed) {
  Settings::setShowHelpAreas(0);
  Settings::setShowActiveRecordOnly(0);
  Settings::setHalftoneInactiveRecords(0);
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  auto helpAreas = [this] {
    std::vector<const DesignGraphic*> out;
    for (const auto& g : area().graphics())
      if (g->kind == DesignGraphic::helpArea) out.push_back(g.get());
    return out;
  };
  EXPECT_TRUE(helpAreas().empty());
  EXPECT_TRUE(p.commandToExecute(4223));
  ASSERT_EQ(helpAreas().size(), 1u);
  // HLPARA(1 1 22 80) on 24 x 80.
  EXPECT_EQ(helpAreas()[0]->row, 1);
  EXPECT_EQ(helpAreas()[0]->col, 1);
  EXPECT_EQ(helpAreas()[0]->height, 22);
  EXPECT_EQ(helpAreas()[0]->length, 80);
  EXPECT_TRUE(p.commandToExecute(4222));  // outline the named fields
  picture(*frame, "whsmap_help_areas.png");
  EXPECT_TRUE(p.commandToExecute(4223));
  EXPECT_TRUE(helpAreas().empty());
  Settings::setShowOutlineFields(0);

  // A group of two records: the current one alone, or the other dimmed.
  page.reset();
  model.reset();
  DesignPage& two = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignModel::setCurrentRecord(record("LINFTR"));
  EXPECT_TRUE(two.commandToExecute(4220));
  for (const auto& g : area().graphics()) EXPECT_EQ(g->record, record("LINFTR"));
  EXPECT_TRUE(two.commandToExecute(4220));
  EXPECT_TRUE(two.commandToExecute(4221));
  ASSERT_NE(area().graphicOf(field("LINCTL", "CORDNO")), nullptr);
  EXPECT_TRUE(area().graphicOf(field("LINCTL", "CORDNO"))->halftone);
  const TextGraphic* keys = area().graphicAt(23, 2);
  ASSERT_NE(keys, nullptr);
  EXPECT_FALSE(keys->halftone);
  picture(*frame, "ordlin_halftone.png");
}

// With only the active record shown a subfile and its control record come
// together, whichever of them is current; another record comes alone.
TEST_F(DesignPageTest, TheActiveRecordAloneBringsItsSubfilePartner) {
  Settings::setShowActiveRecordOnly(0);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  EXPECT_TRUE(p.commandToExecute(4220));
  ASSERT_TRUE(Settings::showActiveRecordOnly());
  const struct {
    const char* current;
    std::set<std::string> drawn;
  } cases[] = {{"LINCTL", {"LINCTL", "LINSFL"}}, {"LINSFL", {"LINCTL", "LINSFL"}}, {"LINFTR", {"LINFTR"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    DesignModel::setCurrentRecord(record(c.current));
    area().layout();
    std::set<ND_Record*> drawn, wanted;
    for (const auto& g : area().graphics())
      if (g->record) drawn.insert(g->record);
    for (const std::string& name : c.drawn) wanted.insert(record(name.c_str()));
    EXPECT_EQ(drawn, wanted);
    if (c.current == std::string("LINCTL")) picture(*frame, "ordlin_active_control.png");
  }
  EXPECT_TRUE(p.commandToExecute(4220));
  EXPECT_FALSE(Settings::showActiveRecordOnly());
}

}  // namespace

namespace {

// ---- typing ----------------------------------------------------------------------------------

// The page watches the shown group through its viewers: one per record,
// with its fields and help specifications. A change made elsewhere posts
// its message to the page and is drawn when the message comes; records
// that go or come back lose or get their viewer; another model gets a
// group viewer of its own, and a page that is gone is posted nothing.
TEST_F(DesignPageTest, TheGroupViewerWatchesTheRecordsFieldsAndHelpOfTheShownGroup) {
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  ND_Record* mapscr = record("MAPSCR");
  DesignGroupViewer* group = p.groupViewer();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->recordCount(), 1u);
  DesignRecordViewer* viewer = group->recordViewer(mapscr);
  ASSERT_NE(viewer, nullptr);
  size_t fields = 0;
  ND_Field* aisle1 = nullptr;
  for (void* f = QryFirst(mapscr, NT_FIELD); f; f = QryNxt(f), ++fields)
    if (FieldNode(static_cast<ND_Field*>(f)).name().str() == "AISLE1") aisle1 = static_cast<ND_Field*>(f);
  ASSERT_NE(aisle1, nullptr);
  EXPECT_EQ(viewer->fieldCount(), fields);
  EXPECT_NE(viewer->fieldViewer(aisle1), nullptr);
  ASSERT_EQ(viewer->helpCount(), 1u);
  auto* help = static_cast<ND_Help*>(QryFirst(mapscr, NT_HELP));
  EXPECT_NE(group->helpViewer(mapscr, help), nullptr);
  EXPECT_EQ(group->helpViewer(record("MAPSCR"), nullptr), nullptr);

  // A length changed through a node of no observer reaches the page once.
  auto drawnLength = [&] {
    for (const auto& g : area().graphics())
      if (g->item == aisle1) return g->length;
    return -1;
  };
  EXPECT_EQ(drawnLength(), 60);
  FieldNode(aisle1).setLength(50);
  FieldNode(aisle1).setLength(40);
  EXPECT_EQ(p.isMessageOnQueue(designnotice::kFieldLength), 1);
  EXPECT_EQ(drawnLength(), 60);  // nothing is drawn inside the change
  pump();
  EXPECT_EQ(p.isMessageOnQueue(designnotice::kFieldLength), 0);
  EXPECT_EQ(drawnLength(), 40);

  // A record that leaves the group loses its viewer; back, it has one again.
  GroupNode shownGroup(static_cast<ND_Group*>(model->groupNode()));
  shownGroup.removeRecord(mapscr, 0);
  EXPECT_EQ(group->recordViewer(mapscr), nullptr);
  EXPECT_EQ(p.isMessageOnQueue(designnotice::kRecordRemoved), 1);
  pump();
  shownGroup.addRecord(mapscr, 0);
  EXPECT_NE(group->recordViewer(mapscr), nullptr);
  EXPECT_EQ(group->recordCount(), 1u);
  pump();

  // Another group: the first group's viewer goes, the new one watches its records.
  GroupNode other(nullptr);
  other.addRecord(mapscr, 0);
  auto second = std::make_unique<DesignModelDSPF>(other);
  p.associateModel(second.get());
  ASSERT_NE(p.groupViewer(), nullptr);
  EXPECT_NE(p.groupViewer()->recordViewer(mapscr), nullptr);
  pump();
  page.reset();
  EXPECT_EQ(DesignPage::currentDesignPage, nullptr);
  EXPECT_EQ(DesignModel::currentModel, nullptr);
  FieldNode(aisle1).setLength(30);  // no page, nothing posted
  pump();
  second.reset();
}

// The current record follows the group at each layout: one that left it
// gives way to the first record, one that came back stays, an empty group
// leaves none (and a page of one empty line).
TEST_F(DesignPageTest, ARecordThatLeavesTheGroupIsNoLongerCurrentAtTheNextLayout) {
  const struct {
    const char* removed;
    bool addedBack;
    const char* current;  // null: none
  } cases[] = {{"LINFTR", false, "LINSFL"}, {"LINFTR", true, "LINFTR"}, {"LINSFL", false, "LINFTR"},
               {"LINCTL", true, "LINCTL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.removed) + (c.addedBack ? " back" : ""));
    show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");  // the control record comes with its subfile
    DesignModel::setCurrentRecord(record(c.removed));
    GroupNode shown(static_cast<ND_Group*>(model->groupNode()));
    shown.removeRecord(record(c.removed), 0);
    EXPECT_EQ(model->currentRecord(), nullptr);  // its entry has gone
    if (c.addedBack) shown.addRecord(record(c.removed), 0);
    pump();
    area().layout();
    EXPECT_EQ(model->currentRecord(), record(c.current));
    EXPECT_EQ(DesignModel::pCurrentRls(), shown.findRecord(record(c.current), 0));
    int drawn = 0;
    for (const auto& g : area().graphics()) drawn += g->record == record(c.current) ? 1 : 0;
    EXPECT_GT(drawn, 0);
  }
  GroupNode shown(static_cast<ND_Group*>(model->groupNode()));
  for (const char* r : {"LINFTR", "LINSFL"}) shown.removeRecord(record(r), 0);
  pump();
  area().layout();
  EXPECT_EQ(model->currentRecord(), nullptr);
  EXPECT_EQ(DesignModel::pCurrentRls(), nullptr);
  ASSERT_NE(model->lines(), nullptr);
  EXPECT_EQ(model->lines()->next, nullptr);
  EXPECT_EQ(model->lines()->firstRecordItem, nullptr);
}

class TypingTest : public DesignPageTest {
 protected:
  void type(const std::string& text) {
    for (char c : text) area().sendEvent(IMessageId::character, static_cast<unsigned long>(c), 0);
  }
  void key(IKeyboardEvent::VirtualKey k) { area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(k), 0); }
  ND_Field* constantAt(const char* recordName, unsigned row, unsigned col) {
    for (void* f = QryFirst(record(recordName), NT_FIELD); f; f = QryNxt(f)) {
      FieldNode node(static_cast<ND_Field*>(f));
      if (node.isShowable() && node.row(0) == row && node.column(0) == col) return static_cast<ND_Field*>(f);
    }
    return nullptr;
  }
};

TEST_F(TypingTest, TypingOnAnEmptyCellMakesAConstantThereAndEscDropsIt) {
  Settings::setUndoDepth(5);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignModel::setCurrentRecord(record("LINFTR"));
  area().moveCaret(21, 40);
  type(" ");  // a blank starts nothing
  EXPECT_EQ(area().isEditing(), 0);
  type("Total");
  EXPECT_EQ(area().isEditing(), 1);
  EXPECT_EQ(area().caretCol(), 45);
  EXPECT_EQ(constantAt("LINFTR", 21, 40), nullptr);  // nothing in the model before Enter
  key(IKeyboardEvent::newLine);
  ND_Field* made = constantAt("LINFTR", 21, 40);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(constantText(made), "Total");
  ASSERT_NE(area().selection().current(), nullptr);
  EXPECT_EQ(area().selection().current()->item, static_cast<void*>(made));
  // Drawn and selected already: no notice of it waits to draw the page again.
  EXPECT_EQ(p.isMessageOnQueue(designnotice::kFieldAdded), 0);
  // Undo takes it away again.
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(constantAt("LINFTR", 21, 40), nullptr);

  // Esc drops a new text.
  area().layout();
  area().moveCaret(22, 10);
  type("Gone");
  key(IKeyboardEvent::esc);
  EXPECT_EQ(area().isEditing(), 0);
  EXPECT_EQ(constantAt("LINFTR", 22, 10), nullptr);
  EXPECT_EQ(area().graphicAt(22, 10), nullptr);
}

// The caret's centre lies inside its cell at every cell size, so typing at
// the caret finds the object of that cell and not of its neighbour.
TEST_F(TypingTest, TheCaretsCentreHitsTheObjectOfItsOwnCell) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignModel::setCurrentRecord(record("LINFTR"));
  // 'F3=Exit   F4=Prompt   F12=Cancel' stands at 23 2 to 23 33.
  const TextGraphic* keys = area().graphicAt(23, 2);
  ASSERT_NE(keys, nullptr);
  struct Case {
    int col;
    bool onKeys;
  } cases[] = {{2, true}, {33, true}, {1, false}, {34, false}};
  const CellSize sizes[] = {designzoom::fitTable().front(), DesignFont::cell(), designzoom::fitTable().back()};
  for (const CellSize& size : sizes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " column " + std::to_string(c.col));
      DesignFont::set(DesignFont::zoomFont(size), size);
      area().moveCaret(23, c.col);
      const IPoint corner = area().caretPoint(), centre = area().caretCentre();
      EXPECT_EQ(centre, corner + IPoint(DesignFont::halfWidth - 1, DesignFont::halfHeight - 1));
      EXPECT_GE(centre.x(), corner.x());
      EXPECT_LT(centre.x(), corner.x() + DesignFont::cellWidth);
      EXPECT_GE(centre.y(), corner.y());
      EXPECT_LT(centre.y(), corner.y() + DesignFont::cellHeight);
      EXPECT_EQ(area().graphicAt(centre) == keys, c.onKeys);
    }
  }
  DesignFont::set(DesignFont::zoomFont(sizes[1]), sizes[1]);
  // Typed over at its last cell, the constant takes the character.
  area().moveCaret(23, 33);
  type("X");
  key(IKeyboardEvent::newLine);
  ND_Field* typed = constantAt("LINFTR", 23, 2);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(constantText(typed), "F3=Exit   F4=Prompt   F12=CanceX");
}

// The screen's first cell takes no field, whatever a question box would
// answer: typing there starts nothing and the refusal is told.
TEST_F(TypingTest, NoConstantStartsAtTheScreensFirstCell) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignModel::setCurrentRecord(record("LINCTL"));
  area().layout();
  auto yes = [](unsigned long, unsigned long, unsigned, const char* const*) { return FL_ANSWER_YES; };
  SetFldLayoutMessageBox(yes);
  CommonView::displayFrameMessage(IString());
  area().moveCaret(1, 1);
  type("X");
  SetFldLayoutMessageBox(nullptr);
  EXPECT_EQ(area().isEditing(), 0);
  EXPECT_TRUE(shown(FLMSG_ROW1_COL1));
  // The next cell takes one.
  area().moveCaret(2, 1);
  type("X");
  EXPECT_EQ(area().isEditing(), 1);
  key(IKeyboardEvent::esc);
}

TEST_F(TypingTest, InsertModePushesTheTextRightAndOverwriteReplacesIt) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* title = constantAt("LINCTL", 1, 30);
  ASSERT_NE(title, nullptr);
  area().moveCaret(1, 30);
  key(IKeyboardEvent::insert);
  EXPECT_EQ(DesignPage::isInsertMode(), 1);
  type("My ");
  key(IKeyboardEvent::newLine);
  EXPECT_EQ(constantText(title), "My Order Lines");
  key(IKeyboardEvent::insert);
  area().moveCaret(1, 30);
  type("An");
  key(IKeyboardEvent::newLine);
  EXPECT_EQ(constantText(title), "An Order Lines");
}

// A text typed longer moves the record's fields behind it on the row by
// the difference; a field's sample typed as its pad characters is
// the field's own again, any other is the user's.
TEST_F(TypingTest, ATextOfAnotherLengthMovesTheFieldsBehindItAndTheSampleIsMarkedByItsCharacters) {
  show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  ND_Field* label = constantAt("HEADER", 5, 2);  // 'Customer . . . . .', to column 19
  ASSERT_NE(label, nullptr);
  ND_Field* custno = field("HEADER", "CUSTNO");  // at 5 22
  ASSERT_EQ(FieldNode(custno).column(0), 22u);
  area().moveCaret(5, 19);  // over its last point, and on past its end
  type("...");
  key(IKeyboardEvent::newLine);
  EXPECT_EQ(constantText(label), "Customer . . . . ...");
  EXPECT_EQ(FieldNode(custno).column(0), 24u);

  const struct {
    const char* typed;
    bool own;
  } samples[] = {{"123456", true}, {"999999", false}};
  for (const auto& s : samples) {
    area().layout();
    area().moveCaret(5, 24);
    type(s.typed);
    key(IKeyboardEvent::newLine);
    ASSERT_NE(custno->fieldText, nullptr);
    EXPECT_EQ((custno->fieldText->textFlags & kFieldTextUserSample) != 0, s.own) << s.typed;
  }
}

// The Delete key takes the selected field, as the delete command does, and
// the undo button offers it back; in an entry it takes a character.
TEST_F(TypingTest, TheDeleteKeyTakesTheSelectionAndUndoBringsItBack) {
  show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  ND_Field* ordnbr = field("HEADER", "ORDNBR");
  ASSERT_NE(ordnbr, nullptr);
  CommonView::undoStack.removeAll();
  ASSERT_EQ(area().selectAtPoint(4, 23, 0), 1);
  pump();
  key(IKeyboardEvent::deleteKey);
  pump();
  EXPECT_EQ(field("HEADER", "ORDNBR"), nullptr);
  EXPECT_EQ(source().find("ORDNBR"), std::string::npos);
  EXPECT_EQ(CommonView::undoButtonEnabled(), 1);
  CommonView::undoStack.undo();
  pump();
  EXPECT_NE(field("HEADER", "ORDNBR"), nullptr);
  EXPECT_NE(source().find("ORDNBR"), std::string::npos);
}

// Digits typed over an edited numeric field give it their length; the
// sample typed takes the field's edit code again.
TEST_F(TypingTest, DigitsTypedOverAnEditedFieldGiveItTheirLengthAndKeepTheEditCode) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* quantity = field("LINSFL", "LQTY");  // 7Y 0, EDTCDE(4)
  ASSERT_NE(quantity, nullptr);
  area().moveCaret(7, 56);
  type("1234");
  for (int i = 0; i < 3; ++i) key(IKeyboardEvent::deleteKey);  // the rest of the old sample
  key(IKeyboardEvent::newLine);
  EXPECT_EQ(quantity->length, 4);
  ASSERT_NE(quantity->fieldText, nullptr);
  ASSERT_NE(quantity->fieldText->altText, nullptr);
  EXPECT_EQ(std::string(quantity->fieldText->altText), "1234");
  EXPECT_EQ(quantity->dspLength, 4);
  const std::string text = source();
  EXPECT_NE(text.find("LQTY           4Y 0B  7 56EDTCDE(4)"), std::string::npos) << text;
  page.reset();
  loadText(text, kDisplay);  // verifies with no error
}

// A field shortened by typing over its edited sample takes its edit word
// along, and with it the edit mask the word gave. Outside a typed entry
// the masked field gives up no digit.
TEST_F(TypingTest, ShorteningAnEditWordFieldCutsItsWordAndTheMaskItGave) {
  show("dspf/ACCTBAL.dds", kDisplay, "ACCTDTL");  // TAXID 9Y 0, EDTWRD('0  -  -    '), its mask
  area().moveCaret(5, 22);
  key(IKeyboardEvent::deleteKey);
  EXPECT_EQ(field("ACCTDTL", "TAXID")->length, 9);
  // Eight digits typed over its nine, the last one deleted.
  type("12345678");
  key(IKeyboardEvent::deleteKey);
  key(IKeyboardEvent::newLine);
  EXPECT_EQ(field("ACCTDTL", "TAXID")->length, 8);
  const std::string text = source();
  EXPECT_NE(text.find("TAXID          8Y 0B  5 22EDTWRD('0  -  -   ')\n"
                      "     A                                      EDTMSK('   &  &   ')"),
            std::string::npos)
      << text;
  page.reset();
  loadText(text, kDisplay);  // verifies with no error
}

// A field with an edit code shortened by typing over its sample: the edit
// mask the code gave follows the new length, one the user wrote stays.
TEST_F(TypingTest, ShorteningAnEditCodeFieldRemakesTheMaskTheCodeGave) {
  const struct {
    const char* what;
    const char* mask;   // written with the field
    const char* after;  // the line that holds the mask afterwards
  } cases[] = {
      {"the code's mask", "' &   &   '", "     A                                      EDTMSK(' &   ')\n"},
      {"the user's mask", "'&    &   '", "     A                                      EDTMSK('&    &   ')\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(std::string("     A                                      DSPSIZ(24 80 *DS3)\n"
                         "     A          R ENTRY\n"
                         "     A            QTY            7Y 0B  5  2EDTCDE(1)\n"
                         "     A                                      EDTMSK(") +
                 c.mask + ")\n",
             kDisplay);
    showLoaded(kDisplay, "ENTRY");
    area().moveCaret(5, 2);
    type("1234");
    for (int i = 0; i < 5; ++i) key(IKeyboardEvent::deleteKey);  // the rest of the old sample
    key(IKeyboardEvent::newLine);
    EXPECT_EQ(field("ENTRY", "QTY")->length, 4);
    const std::string text = source();
    EXPECT_NE(text.find("     A            QTY            4Y 0B  5  2EDTCDE(1)\n" + std::string(c.after)), std::string::npos)
        << text;
    if (c.after == cases[0].after) reloadWritten(text, kDisplay);  // the mask made fits the field
  }
}

// Typing goes to the editor's own edit graphic, a text of the file's kind
// drawn in the typed-over graphic's place; the object's graphic keeps its
// text until the edit is taken over, and Esc leaves it as it was.
TEST_F(TypingTest, TheTypedTextIsTheEditGraphicsOwnUntilTheEditEnds) {
  struct Case {
    const char* corpus;
    uint8_t kind;
    const char* records;
    const char* recordName;
    const char* fieldName;  // null: the constant showing `over`
    const char* over;
    const char* typed;
    const char* shownWhileTyping;  // the edit graphic's text starts so
    const char* shownAfter;        // the object's graphic's text starts so
    int editKind;
    const char* png;
  };
  const Case cases[] = {
      {"dspf/ACCTBAL.dds", kDisplay, "ACCTDTL", "ACCTDTL", "CRDLIM", nullptr, "12345", "12345", "123,459,999",
       DesignGraphic::field, "acctbal-number-being-typed.png"},
      {"dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR", "LINCTL", nullptr, "Order Lines", "My", "Myder Lines",
       "Myder Lines", DesignGraphic::field, "ordlin-constant-being-typed.png"},
      {"prtf/INVOICE.dds", kPrinter, "INVHDR INVADR INVCOL", "INVCOL", nullptr, "Item", "Part", "Part", "Part",
       DesignGraphic::printedText, "invoice-constant-being-typed.png"},
      {"prtf/INVOICE.dds", kPrinter, "INVHDR INVADR INVCOL", "INVADR", "BILNAM", nullptr, "Smith", "Smith",
       "Smith", DesignGraphic::printedText, "invoice-field-being-typed.png"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.corpus) + " " + (t.fieldName ? t.fieldName : t.over));
    show(t.corpus, t.kind, t.records);
    DesignModel::setCurrentRecord(record(t.recordName));
    pump();
    void* item = t.fieldName ? field(t.recordName, t.fieldName) : nullptr;
    for (const auto& g : area().graphics())
      if (TextGraphic* text = textOf(g.get()); !item && text && text->item && text->text.str() == t.over)
        item = text->item;
    auto own = [&] { return textOf(area().graphicOf(item)); };
    TextGraphic* before = own();
    ASSERT_NE(before, nullptr);
    const std::string original = before->text.str();
    const int row = before->row, col = before->col;
    const TextEditor& editor = area().textEditor();
    std::string text = "left over";
    editor.editGraphicText(text);
    EXPECT_EQ(text, "") << "no edit graphic, no text";

    area().moveCaret(row, col);
    type(t.typed);
    ASSERT_EQ(area().isEditing(), 1);
    const TextGraphic* edit = editor.graphic.get();
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(edit, own()) << "the editor's own graphic";
    EXPECT_EQ(edit->item, item);
    EXPECT_EQ(edit->kind, t.editKind);
    EXPECT_EQ(edit->state, 16);
    EXPECT_EQ(edit->row, row);
    EXPECT_EQ(edit->col, col);
    const auto* printed = dynamic_cast<const PrinterTextGraphic*>(edit);
    EXPECT_EQ(printed != nullptr, t.kind == kPrinter);
    const auto* printedOwn = dynamic_cast<const PrinterTextGraphic*>(before);
    EXPECT_EQ(printed && printed->underlined(), printedOwn && printedOwn->underlined()) << "drawn as the object";
    editor.editGraphicText(text);
    EXPECT_EQ(text.rfind(t.shownWhileTyping, 0), 0u) << text;
    EXPECT_EQ(own()->text.str(), original) << "the object keeps its text while typing";
    EXPECT_EQ(area().graphicAt(row, col), own()) << "hits still find the object";
    for (const auto& g : area().graphics()) EXPECT_NE(g.get(), edit) << "no list holds the edit graphic";
    picture(*frame, t.png);

    key(IKeyboardEvent::esc);
    EXPECT_EQ(area().isEditing(), 0);
    EXPECT_EQ(editor.graphic, nullptr);
    EXPECT_EQ(own()->text.str(), original) << "Esc drops what was typed";

    area().moveCaret(row, col);
    type(t.typed);
    key(IKeyboardEvent::newLine);
    EXPECT_EQ(area().isEditing(), 0);
    EXPECT_EQ(editor.graphic, nullptr);
    ASSERT_NE(own(), nullptr);
    EXPECT_EQ(own()->text.str().rfind(t.shownAfter, 0), 0u) << own()->text.str();
    reloadWritten(source(), t.kind);
  }
}

}  // namespace

namespace {

// ---- colours and attributes --------------------------------------------------------------------

// The COLOR and DSPATR keywords of a field, as the source writes them.
std::string styleKeywords(ND_Field* field) {
  std::string out;
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->nodeFlags & ND_DROPPED) continue;
    KeywordNode node(k);
    const std::string name = node.asString().str();
    std::string text;
    if (name == "COLOR") {
      text = "COLOR(" + DesignToolBar::colorName(node.colorParm()).str() + ")";
    } else if (name == "DSPATR") {
      const unsigned short bits = node.dspatrParm();
      const std::pair<unsigned short, const char*> names[] = {{designattr::HI, "HI"}, {designattr::RI, "RI"},
                                                              {designattr::UL, "UL"}, {designattr::BL, "BL"},
                                                              {designattr::PR, "PR"}, {designattr::PC, "PC"}};
      for (const auto& [bit, n] : names)
        if (bits & bit) text += (text.empty() ? "" : " ") + std::string(n);
      text = "DSPATR(" + text + ")";
    }
    if (!text.empty()) out += (out.empty() ? "" : " ") + text;
  }
  return out;
}

// Centring works out each display size on its own: on 27 x 132 the
// fields centre on 132 columns, not where the 24 x 80 offsets take them.
TEST_F(DesignPageTest, CentringPlacesTheFieldsInTheMiddleOfEachDisplaySize) {
  Settings::setMoveInCurrentDisplaySizeOnly(0);
  loadText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A          R MAIN\n"
           "     A                                  2  2'Name'\n"
           "     A  *DS4                            2  2\n"
           "     A            CUSNAM        10A  O  3  5\n"
           "     A  *DS4                            3 10\n",
           kDisplay);
  showLoaded(kDisplay, "MAIN");
  TextGraphic* label = area().graphicAt(2, 2);
  ASSERT_NE(label, nullptr);
  auto* constant = static_cast<ND_Field*>(label->item);
  area().selectAtPoint(2, 2, 0);
  area().selectAtPoint(3, 5, 1);
  ASSERT_EQ(area().selection().graphics().size(), 2u);
  EXPECT_EQ(area().centreSelected(), 1);
  // 'Name' takes 4 columns and CUSNAM 10.
  EXPECT_EQ(FieldNode(constant).column(0), 1u + (80u - 4u) / 2u);
  EXPECT_EQ(FieldNode(constant).column(1), 1u + (132u - 4u) / 2u);
  EXPECT_EQ(FieldNode(field("MAIN", "CUSNAM")).column(0), 1u + (80u - 10u) / 2u);
  EXPECT_EQ(FieldNode(field("MAIN", "CUSNAM")).column(1), 1u + (132u - 10u) / 2u);
  // Right-aligned under the anchor, each size by its own ends.
  area().selectAtPoint(3, 36, 0);
  area().selectAtPoint(2, 39, 1);
  EXPECT_EQ(area().alignSelected(DesignArea::alignRight), 1);
  EXPECT_EQ(FieldNode(constant).column(0), 36u + 10u - 4u);
  EXPECT_EQ(FieldNode(constant).column(1), 62u + 10u - 4u);
  const std::string written = source();
  reloadWritten(written, kDisplay);
}

// Select All takes every visible field, constant and help area; a window's
// border is left out (deleting a window cannot be undone).
TEST_F(DesignPageTest, SelectAllTakesTheHelpAreasButNoWindow) {
  Settings::setShowHelpAreas(1);
  const struct {
    const char* corpus;
    const char* records;
    DesignGraphic::Kind frame;
  } cases[] = {{"dspf/WHSMAP.dds", "MAPSCR", DesignGraphic::helpArea},
               {"dspf/CONFIRM.dds", "CNFEXIT", DesignGraphic::windowBorder}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corpus);
    this->page.reset();
    model.reset();
    DesignPage& p = show(c.corpus, kDisplay, c.records);
    size_t texts = 0, frames = 0;
    for (const auto& g : area().graphics()) {
      texts += g->visible && g->isSelectable() ? 1 : 0;
      frames += g->visible && g->kind == c.frame ? 1 : 0;
    }
    ASSERT_GT(frames, 0u);
    EXPECT_TRUE(p.commandToExecute(4216));
    size_t selectedTexts = 0, selectedFrames = 0;
    for (const DesignGraphic* g : area().selection().graphics()) {
      selectedTexts += g->isSelectable() ? 1 : 0;
      selectedFrames += g->kind == c.frame ? 1 : 0;
    }
    EXPECT_EQ(selectedTexts, texts);
    EXPECT_EQ(selectedFrames, c.frame == DesignGraphic::helpArea ? frames : 0u);
  }
  Settings::setShowHelpAreas(0);
}

// A field already in line in the size shown is not moved in the other
// size either; a field out of line moves in both.
TEST_F(DesignPageTest, AlignmentLeavesAFieldInLineInTheSizeShownAlone) {
  Settings::setMoveInCurrentDisplaySizeOnly(0);
  loadText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A          R MAIN\n"
           "     A            FIRST         10A  O  3 10\n"
           "     A  *DS4                            3 20\n"
           "     A            SECOND        10A  O  4 10\n"
           "     A  *DS4                            4 30\n"
           "     A            THIRD         10A  O  5 14\n"
           "     A  *DS4                            5 40\n",
           kDisplay);
  showLoaded(kDisplay, "MAIN");
  area().selectAtPoint(3, 10, 0);
  area().selectAtPoint(4, 10, 1);
  area().selectAtPoint(5, 14, 1);
  ASSERT_EQ(area().selection().graphics().size(), 3u);
  EXPECT_EQ(area().alignSelected(DesignArea::alignLeft), 1);
  FieldNode second(field("MAIN", "SECOND")), third(field("MAIN", "THIRD"));
  EXPECT_EQ(second.column(0), 10u);
  EXPECT_EQ(second.column(1), 30u);
  EXPECT_EQ(third.column(0), 10u);
  EXPECT_EQ(third.column(1), 20u);
  reloadWritten(source(), kDisplay);
}

// Fields moved together are checked where they go, not against one
// another's old places: two fields of one row moved down in the size shown
// keep their order on both sizes, and a move onto a field left behind is
// still an overlap (allowed) while a move past it on one size only is not.
TEST_F(DesignPageTest, FieldsMovedTogetherAreNotCheckedAgainstEachOther) {
  Settings::setMoveInCurrentDisplaySizeOnly(1);
  loadText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A          R MAIN\n"
           "     A                                  5  2'Name'\n"
           "     A            CUSNAM        10A  O  5 20\n"
           "     A            CUSCTY        10A  O 12 20\n",
           kDisplay);
  showLoaded(kDisplay, "MAIN");
  FieldNode cusnam(field("MAIN", "CUSNAM"));
  auto* label = static_cast<ND_Field*>(area().graphicAt(5, 2)->item);
  area().selectAtPoint(5, 2, 0);
  area().selectAtPoint(5, 20, 1);
  ASSERT_EQ(area().selection().graphics().size(), 2u);
  EXPECT_EQ(area().moveSelection(2, 0), 1);
  EXPECT_EQ(FieldNode(label).row(0), 7u);
  EXPECT_EQ(cusnam.row(0), 7u);
  EXPECT_EQ(cusnam.row(1), 5u);
  // The marks that kept them out of each other's checks are gone.
  EXPECT_EQ(label->layoutFlags & FLF_VFY_SKIP, 0);
  EXPECT_EQ(field("MAIN", "CUSNAM")->layoutFlags & FLF_VFY_SKIP, 0);
  // Alone, the label past CUSCTY on 24 x 80 only would change the order.
  area().selectAtPoint(7, 2, 0);
  EXPECT_EQ(area().moveSelection(6, 0), 0);
  EXPECT_EQ(FieldNode(label).row(0), 7u);
  Settings::setMoveInCurrentDisplaySizeOnly(0);
  reloadWritten(source(), kDisplay);
}

// A printed field's HIGHLIGHT and UNDERLINE are drawn, and the tool bar's
// buttons show them; a condition that does not hold draws neither.
TEST_F(DesignPageTest, APrintedFieldShowsItsHighlightAndUnderline) {
  Settings::setToolBarOn(1);
  loadText("     A          R LINE\n"
           "     A            TOTAL          9S 2   2  2\n"
           "     A                                      HIGHLIGHT\n"
           "     A            NAME          20A     2 20\n"
           "     A                                      UNDERLINE\n"
           "     A            PLAIN         10A     2 50\n",
           kPrinter);
  DesignPage& p = showLoaded(kPrinter, "LINE");
  DesignToolBar& bar = p.toolBar();
  const struct {
    const char* field;
    unsigned short attributes;
  } cases[] = {{"TOTAL", designattr::HI}, {"NAME", designattr::UL}, {"PLAIN", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    DesignGraphic* g = area().graphicOf(field("LINE", c.field));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->attributes & (designattr::HI | designattr::UL), c.attributes);
    area().selectAtPoint(g->row, g->col, 0);
    EXPECT_EQ(bar.colourButton()->colour(), 7) << "a printed field's default colour is black";
    EXPECT_EQ(bar.button(DesignToolBar::firstAttribute + designattr::HI)->isLatched(),
              (c.attributes & designattr::HI) != 0);
    EXPECT_EQ(bar.button(DesignToolBar::firstAttribute + designattr::UL)->isLatched(),
              (c.attributes & designattr::UL) != 0);
  }
  picture(area(), "printed_highlight.png");
}

TEST_F(DesignPageTest, TheToolBarsColoursAndAttributesBecomeTheFieldsKeywords) {
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  ND_Field* tact = field("MAINT", "TACT");
  area().selectAtPoint(6, 16, 0);
  ASSERT_EQ(area().selection().current()->item, static_cast<void*>(tact));
  DesignToolBar& bar = p.toolBar();
  // The default colour of a display field: the default foreground, green.
  EXPECT_EQ(bar.colourButton()->colour(), 4);
  // With no field selected the control shows the neutral colour, white.
  area().selectAtPoint(24, 79, 0);
  EXPECT_EQ(area().selection().current(), nullptr);
  EXPECT_EQ(bar.colourButton()->colour(), 0);
  EXPECT_FALSE(bar.colourButton()->isEnabled());
  struct Step {
    const char* what;
    std::function<int()> act;
    const char* keywords;
  } steps[] = {
      {"red", [&] { return area().applyColourToSelection(designcolor::red); }, "COLOR(RED)"},
      {"red again", [&] { return area().applyColourToSelection(designcolor::red); }, "COLOR(RED)"},
      {"green rewrites", [&] { return area().applyColourToSelection(designcolor::green); }, "COLOR(GRN)"},
      {"default", [&] { return area().applyColourToSelection(designcolor::defaultColor); }, ""},
      {"HI on", [&] { return area().setSelectedAttribute(designattr::HI, 1); }, "DSPATR(HI)"},
      {"BL on", [&] { return area().setSelectedAttribute(designattr::BL, 1); }, "DSPATR(HI) DSPATR(BL)"},
      {"HI off", [&] { return area().setSelectedAttribute(designattr::HI, 0); }, "DSPATR(BL)"},
      {"PR on", [&] { return area().setSelectedAttribute(designattr::PR, 1); }, "DSPATR(BL) DSPATR(PR)"},
  };
  for (const Step& s : steps) {
    area().selectAtPoint(6, 16, 0);
    EXPECT_EQ(s.act(), 1) << s.what;
    EXPECT_EQ(styleKeywords(tact), s.keywords) << s.what;
  }
  // The tool bar shows what the field has now.
  area().selectAtPoint(6, 16, 0);
  EXPECT_TRUE(bar.button(DesignToolBar::firstAttribute + designattr::BL)->isLatched());
  EXPECT_FALSE(bar.button(DesignToolBar::firstAttribute + designattr::HI)->isLatched());
  // An output field is not protected: nothing changes.
  ND_Field* title = area().graphicAt(1, 30) ? static_cast<ND_Field*>(area().graphicAt(1, 30)->item) : nullptr;
  ASSERT_NE(title, nullptr);
  area().selectAtPoint(1, 30, 0);
  const std::string before = styleKeywords(title);
  EXPECT_EQ(area().setSelectedAttribute(designattr::PR, 1), 1);
  EXPECT_EQ(styleKeywords(title), before);

  // Through the tool bar: the colour pop-up's blue button.
  area().selectAtPoint(6, 16, 0);
  bar.colourButton()->click();
  ASSERT_NE(bar.colorWindow(), nullptr);
  EXPECT_TRUE(bar.colorWindow()->isVisible());
  // Clicked again, the open pop-up stays open.
  bar.colourButton()->click();
  EXPECT_TRUE(bar.colorWindow()->isVisible());
  auto* blue = dynamic_cast<IPushButton*>(bar.colorWindow()->windowWithId(DesignToolBar::firstColor + 1 + 3));
  ASSERT_NE(blue, nullptr);
  blue->click();
  pump();
  EXPECT_FALSE(bar.colorWindow()->isVisible());
  EXPECT_EQ(styleKeywords(tact), "COLOR(BLU) DSPATR(BL) DSPATR(PR)");
  area().selectAtPoint(6, 16, 0);
  EXPECT_EQ(bar.colourButton()->colour(), 1);
  // The button's face shows the blue left of its arrow.
  picture(*bar.colourButton(), "colour_button_blue.png");
  const QImage face(QString::fromStdString((dir.path() / "colour_button_blue.png").string()));
  ASSERT_FALSE(face.isNull());
  const long width = bar.colourButton()->size().width(), height = bar.colourButton()->size().height();
  EXPECT_EQ(face.pixelColor(8, height / 2), QColor(Qt::blue));
  EXPECT_EQ(face.pixelColor(int(width) - 12, height / 2), QColor(Qt::black)) << "the separator";
  EXPECT_EQ(face.pixelColor(int(width) - 7, height / 2 - 1), QColor(Qt::black)) << "the arrow";
  EXPECT_EQ(face.pixelColor(int(width) - 1, height / 2), QColor(Qt::black)) << "the raised bevel's outer shadow";
  bar.button(DesignToolBar::firstAttribute + designattr::BL)->click();
  EXPECT_EQ(styleKeywords(tact), "COLOR(BLU) DSPATR(PR)");
  picture(*frame, "cmdkeys_styles.png");
}

}  // namespace

namespace {

// A rectangle pulled open from an empty cell selects what lies wholly in it.
TEST_F(DesignPageTest, ARectanglePulledOverTheFieldsSelectsThem) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  press(at(2, 1));
  moveTo(at(4, 30));
  picture(area(), "cmdkeys_pulling.png");
  EXPECT_EQ(area().pulledCells(), IRectangle(1, 2, 31, 5));
  release(at(4, 30));
  // Rows 3 and 4: the two labels and TCODE; TDESC runs on to column 55.
  std::vector<std::string> names;
  for (DesignGraphic* g : area().selection().graphics()) names.push_back(FieldNode(static_cast<ND_Field*>(g->item)).name().str());
  EXPECT_EQ(area().selection().graphics().size(), 3u);
  EXPECT_NE(std::find(names.begin(), names.end(), "TCODE"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "TDESC"), names.end());
  EXPECT_EQ(area().mode(), DesignArea::idle);
  // With Ctrl the rectangle adds to the selection: what it covers joins at
  // once and leaves again when the rectangle leaves it.
  area().sendEvent(IMessageId::button1Down, IKeyboardEvent::ctrlBit, at(4, 60));
  EXPECT_EQ(area().mode(), DesignArea::extending);
  area().sendEvent(IMessageId::mouseMove, IKeyboardEvent::ctrlBit, at(4, 14));
  EXPECT_EQ(area().selection().graphics().size(), 4u) << "TDESC joins";
  area().sendEvent(IMessageId::mouseMove, IKeyboardEvent::ctrlBit, at(4, 50));
  EXPECT_EQ(area().selection().graphics().size(), 3u) << "and leaves";
  area().sendEvent(IMessageId::mouseMove, IKeyboardEvent::ctrlBit, at(4, 14));
  area().sendEvent(IMessageId::button1Up, IKeyboardEvent::ctrlBit, at(4, 14));
  EXPECT_EQ(area().selection().graphics().size(), 4u);
}

// A field wrapping at the display's edge covers whole rows: a rectangle
// narrower than the display takes it only when it holds every cell the
// field covers; one across every column takes the rows' run from its first
// to its last cell.
TEST_F(DesignPageTest, ARectanglePulledTakesAWrappingFieldOnlyWhenItHoldsItsRows) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PANEL\n"
      "     A            LONG          10A  O  5 75\n"
      "     A            SHORT          3A  O  6 10\n",
      kDisplay);
  showLoaded(kDisplay, "PANEL");
  const struct {
    int fromRow, fromCol, toRow, toCol;
    std::vector<std::string> taken;
  } pulls[] = {
      {5, 4, 6, 75, {"SHORT"}},          // the ends inside, the rows' middle not
      {4, 2, 7, 79, {"SHORT"}},          // short of the last column
      {5, 1, 6, 80, {"LONG", "SHORT"}},  // every column: a run of rows
      {5, 1, 5, 80, {}},                 // its last cells below the rectangle
  };
  for (const auto& pull : pulls) {
    SCOPED_TRACE(std::to_string(pull.fromRow) + "," + std::to_string(pull.fromCol) + " to " +
                 std::to_string(pull.toRow) + "," + std::to_string(pull.toCol));
    area().deselectAll();
    press(at(pull.fromRow, pull.fromCol));
    moveTo(at(pull.toRow, pull.toCol));
    release(at(pull.toRow, pull.toCol));
    std::vector<std::string> names;
    for (DesignGraphic* g : area().selection().graphics())
      names.push_back(FieldNode(static_cast<ND_Field*>(g->item)).name().str());
    EXPECT_EQ(names, pull.taken);
  }
}

// The rectangle selects in row and column order whatever order the source
// gives, so the top left object is the current one (the alignments' anchor).
TEST_F(DesignPageTest, ARectanglePulledSelectsInRowAndColumnOrder) {
  show("dspf/ORDINQ.dds", kDisplay, "ORDCTL");
  press(at(1, 1));
  moveTo(at(3, 60));
  release(at(3, 60));
  std::vector<std::pair<int, int>> cells;
  for (DesignGraphic* g : area().selection().graphics()) cells.emplace_back(g->row, g->col);
  const std::vector<std::pair<int, int>> expected = {{1, 30}, {3, 2}, {3, 13}, {3, 22}};
  EXPECT_EQ(cells, expected);
  ASSERT_NE(area().selection().current(), nullptr);
  EXPECT_EQ(area().selection().current()->row, 1);
}

}  // namespace

namespace {

// ORDLIN's subfile shows 14 records of one row from row 7: its field moved
// down by more than 4 rows would push the page past row 24.
TEST_F(DesignPageTest, ASubfileFieldMovedDownKeepsTheSubfilePageOnTheScreen) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode litem(field("LINSFL", "LITEM"));
  area().selectAtPoint(7, 7, 0);
  ASSERT_EQ(area().selection().current()->item, static_cast<void*>(field("LINSFL", "LITEM")));
  EXPECT_EQ(area().moveSelection(5, 0), 0);
  EXPECT_TRUE(shown(DesignArea::kMsgSubfileDoesNotFit));
  EXPECT_EQ(litem.row(0), 7u);
  // Up is always room.
  EXPECT_EQ(area().moveSelection(-1, 0), 1);
  EXPECT_EQ(litem.row(0), 6u);
}

// A subfile record of two rows: its page is SFLPAG copies of the rows its
// fields take after the move, counted from the first of them, so a field
// moved below the others takes the record's first row with it.
TEST_F(DesignPageTest, ASubfileRecordOfTwoRowsFitsByTheRowsItsFieldsTakeAfterTheMove) {
  struct Case {
    const char* field;
    int row, down;
    bool fits;
  };
  const Case cases[] = {
      {"LOWER", 7, 3, false},  // rows 6 to 10: 6 x 5 rows from row 6 pass row 24
      {"LOWER", 7, 1, true},   // rows 6 to 8: the sixth copy ends on row 23
      {"UPPER", 6, 3, true},   // rows 7 to 9: the sixth copy ends on row 24
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " down " + std::to_string(c.down));
    loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
             "     A          R PAIRS                     SFL\n"
             "     A            UPPER          5A  O  6  2\n"
             "     A            LOWER          5A  O  7  2\n"
             "     A          R PAIRCTL                   SFLCTL(PAIRS)\n"
             "     A                                      SFLSIZ(0100)\n"
             "     A                                      SFLPAG(0006)\n"
             "     A                                      SFLDSP\n"
             "     A                                      SFLDSPCTL\n"
             "     A                                  1  2'Pairs'\n",
             kDisplay);
    showLoaded(kDisplay, "PAIRS PAIRCTL");
    FieldNode moved(field("PAIRS", c.field));
    area().selectAtPoint(c.row, 2, 0);
    ASSERT_NE(area().selection().current(), nullptr);
    ASSERT_EQ(area().selection().current()->item, static_cast<void*>(field("PAIRS", c.field)));
    EXPECT_EQ(area().moveSelection(c.down, 0), c.fits ? 1 : 0);
    EXPECT_EQ(moved.row(0), static_cast<unsigned>(c.fits ? c.row + c.down : c.row));
    if (!c.fits) {
      EXPECT_TRUE(shown(DesignArea::kMsgSubfileDoesNotFit));
    }
  }
}

}  // namespace

namespace {

// A colour or attribute that the field has under other indicators holds
// under the current set's too: the one keyword's conditions are merged,
// each OR group once; past nine groups the change is refused and the field
// keeps what it had.
TEST_F(DesignPageTest, AColourUnderOtherIndicatorsHoldsUnderBothConditions) {
  show("dspf/LOGON.dds", kDisplay, "SIGNON");
  IndicatorSetNode::IndicatorSet on36;
  on36.states[35] = 1;
  ND_IndSet* set = IndicatorSetNode::createIndicatorSetNode(IString("ERR36"), on36, 0);
  ASSERT_NE(set, nullptr);
  GroupRecordNode(DesignModel::pCurrentRls()).setIndicatorSet(2);
  ASSERT_EQ(IndicatorSetNode::current(), set);
  area().layout();
  ND_Field* error = field("SIGNON", "ERRTXT");
  ASSERT_NE(area().graphicOf(error), nullptr);
  area().selectAtPoint(12, 10, 0);
  ASSERT_EQ(area().selection().current()->item, static_cast<void*>(error));
  EXPECT_EQ(area().colourSelected(designcolor::red), 1);
  // One COLOR(RED), under 35 or 36.
  int reds = 0;
  ND_Ind* condition = nullptr;
  for (ND_Keyword* k = error->fieldKeywords; k; k = k->next)
    if (!(k->nodeFlags & ND_DROPPED) && KeywordNode(k).asString().str() == "COLOR") {
      ++reds;
      condition = k->condition.ind;
    }
  EXPECT_EQ(reds, 1);
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(fieldstyle::countIndicatorGroups(condition), 2u);
  picture(*frame, "logon_merged_colour.png");
  const std::string written = source();
  EXPECT_NE(written.find("     A  36\n     AO 35                                  COLOR(RED)"), std::string::npos)
      << written;
  // A tenth group is one too many: the condition stays as it was.
  char nineEntries[] = {1, '0', '1', 2, '0', '2', 2, '0', '3', 2, '0', '4', 2, '0', '5',
                        2, '0', '6', 2, '0', '7', 2, '0', '8', 2, '0', '9'};
  char tenthEntry[] = {1, '1', '0'};
  ND_Ind nine{}, tenth{};
  nine.indCount = 9;
  nine.indEntries = nineEntries;
  tenth.indCount = 1;
  tenth.indEntries = tenthEntry;
  EXPECT_EQ(fieldstyle::mergeConditions(error, &nine, &nine), 1);  // every group there already
  EXPECT_EQ(fieldstyle::mergeConditions(error, &nine, &tenth), 0);
  EXPECT_EQ(nine.indCount, 9);
  EXPECT_EQ(nine.indEntries, nineEntries);
  EXPECT_TRUE(shown(24518));
  // An empty condition holds no group: it takes all nine.
  ND_Ind empty{};
  EXPECT_EQ(fieldstyle::mergeConditions(error, &empty, &nine), 1);
  EXPECT_EQ(empty.indCount, 9);
  this->page.reset();
  model.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// An attribute shared with others under nine OR groups goes to a keyword of
// its own under the current set; when the groups cannot be merged into it,
// both keywords stay, so the attribute holds under either condition.
TEST_F(DesignPageTest, AnAttributeWhoseConditionsCannotBeMergedKeepsBothKeywords) {
  std::string text = "     A          R SIGNON\n"
                     "     A            ERRTXT        20A  O  5 10\n"
                     "     A  01\n";
  for (int i = 2; i <= 8; ++i) text += "     AO 0" + std::to_string(i) + "\n";
  text += "     AO 09                                  DSPATR(HI BL)\n";
  loadText(text, kDisplay);
  showLoaded(kDisplay, "SIGNON");
  IndicatorSetNode::IndicatorSet on36;
  on36.states[35] = 1;
  ASSERT_NE(IndicatorSetNode::createIndicatorSetNode(IString("ERR36"), on36, 0), nullptr);
  GroupRecordNode(DesignModel::pCurrentRls()).setIndicatorSet(2);
  area().layout();
  ND_Field* error = field("SIGNON", "ERRTXT");
  // The source's attributes read as a keyword each; the two become one.
  ND_Keyword* shared = nullptr;
  for (ND_Keyword* k = error->fieldKeywords; k; k = k->next) {
    if (k->nodeFlags & ND_DROPPED) continue;
    if (!shared) {
      shared = k;
      KeywordNode(k).setDspatrParm(designattr::HI | designattr::BL);
    } else {
      KeywordNode(k).logicallyDelete(error, 1);
    }
  }
  ASSERT_EQ(styleKeywords(error), "DSPATR(HI BL)");
  area().layout();
  ASSERT_NE(area().graphicOf(error), nullptr);
  EXPECT_EQ(area().graphicOf(error)->attributes & designattr::HI, 0);
  area().selectAtPoint(5, 10, 0);
  EXPECT_EQ(area().setSelectedAttribute(designattr::HI, 1), 0);
  EXPECT_TRUE(shown(24518));
  EXPECT_EQ(styleKeywords(error), "DSPATR(HI BL) DSPATR(HI)");
  const std::string written = source();
  EXPECT_NE(written.find("     A  36                                  DSPATR(HI)"), std::string::npos) << written;
}

TEST(IndicatorConditions, GroupsAreReadComparedAndMergedOnceUpToNine) {
  ND_Ind target{}, source{};
  char targetEntries[] = {1, '3', '0', 2, '3', '1'};  // 30 OR 31
  char sourceEntries[] = {2, '3', '1', 5, '3', '2', 1, '3', '3'};  // 31 OR N32 33
  target.indCount = 2;
  target.indEntries = targetEntries;
  source.indCount = 3;
  source.indEntries = sourceEntries;
  EXPECT_EQ(fieldstyle::countIndicatorGroups(&target), 2u);
  int at = 1;
  const fieldstyle::IndicatorGroup second = fieldstyle::readIndicatorGroup(&source, at);
  EXPECT_EQ(at, 3);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_TRUE(second[0].negated);
  EXPECT_FALSE(second[1].negated);
  EXPECT_TRUE(fieldstyle::sameIndicatorGroup(second, {{32, true}, {33, false}}));
  EXPECT_FALSE(fieldstyle::sameIndicatorGroup(second, {{32, false}, {33, false}}));
}

TEST_F(DesignPageTest, TheToolBarsSetAndShiftCombosChangeTheSetAndTheShift) {
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  IndicatorSetNode::IndicatorSet on53;
  on53.states[52] = 1;
  ASSERT_NE(IndicatorSetNode::createIndicatorSetNode(IString("EDIT"), on53, 0), nullptr);
  area().selectAtPoint(3, 16, 0);  // TCODE, 5A
  DesignToolBar& bar = p.toolBar();
  IComboBox* sets = bar.combo(DesignToolBar::indicatorCombo);
  ASSERT_EQ(sets->count(), 3u);
  EXPECT_EQ(sets->itemText(2).str(), "EDIT");
  sets->select(2);
  EXPECT_EQ(IndicatorSetNode::current(), FileNode().indicatorSet(2));
  EXPECT_FALSE(area().graphicOf(field("MAINT", "TCODE"))->attributes & designattr::RI);
  // A character field of a display file offers its eight shifts.
  area().selectAtPoint(3, 16, 0);
  IComboBox* shifts = bar.combo(DesignToolBar::shiftCombo);
  ASSERT_EQ(shifts->count(), 8u);
  ASSERT_NE(shifts->selection(), IBaseListControl::notFound);
  EXPECT_EQ(shifts->itemText(shifts->selection()).str(), "A Alphanumeric");  // as its data type says
  EXPECT_EQ(shifts->itemText(2).str(), "X Alphabetic only");
  shifts->select(2);
  EXPECT_EQ(field("MAINT", "TCODE")->fieldShiftChar, 'X');
  // Shifts by field type; the display file's own only on a display file.
  struct Case {
    unsigned type;
    bool display;
    size_t count;
  } cases[] = {{FT_CHARACTER, true, 8}, {FT_CHARACTER, false, 2}, {FT_ZONED, true, 6}, {FT_ZONED, false, 2},
               {FT_FLOAT_SINGLE, false, 2}, {FT_DBCS_CAPABLE, false, 2}, {FT_DBCS_CAPABLE, true, 4}};
  for (const Case& c : cases) EXPECT_EQ(DesignToolBar::shiftsOf(c.type, c.display).size(), c.count) << c.type;
  // A constant has none.
  area().selectAtPoint(3, 2, 0);
  EXPECT_EQ(shifts->count(), 0u);
  EXPECT_FALSE(shifts->isEnabled());
}

}  // namespace

namespace {

TEST_F(DesignPageTest, ThePopUpOfAFieldOffersItsColoursAndAttributesAndTheirCommandsSetThem) {
  DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  ND_Field* tact = field("MAINT", "TACT");
  // The pop-up comes when the second button is let go (a drag would offer
  // the move and copy instead).
  area().sendEvent(IMessageId::button2Down, 0, at(6, 16));
  area().sendEvent(IMessageId::button2Up, 0, at(6, 16));
  ASSERT_NE(p.lastPopUp(), nullptr);
  IMenu& menu = *p.lastPopUp();
  EXPECT_EQ(area().selection().current()->item, static_cast<void*>(tact));
  for (unsigned long id : {4336ul, 4337ul, 4339ul, 4346ul, 4349ul, 4356ul, 4306ul, 4327ul})
    EXPECT_TRUE(menu.containsItem(id)) << id;
  EXPECT_TRUE(menu.isItemChecked(4337));      // no COLOR: green
  EXPECT_FALSE(menu.isItemEnabled(4328));     // one object: no alignment to another
  EXPECT_TRUE(menu.isItemEnabled(4332));
  EXPECT_EQ(menu.defaultItem(), 4306u);
  EXPECT_TRUE(p.commandToExecute(4339));
  EXPECT_EQ(styleKeywords(tact), "COLOR(RED)");
  area().selectAtPoint(6, 16, 0);
  EXPECT_TRUE(p.commandToExecute(4349));  // HI on
  EXPECT_EQ(styleKeywords(tact), "COLOR(RED) DSPATR(HI)");
  area().selectAtPoint(6, 16, 0);
  EXPECT_TRUE(p.commandToExecute(4349));  // and off
  EXPECT_EQ(styleKeywords(tact), "COLOR(RED)");
  // On an empty place the page's own pop-up, when the button is let go.
  const IMenu* before = p.lastPopUp();
  area().sendEvent(IMessageId::button2Down, 0, at(15, 40));
  EXPECT_EQ(p.lastPopUp(), before);
  area().sendEvent(IMessageId::button2Up, 0, at(15, 40));
  ASSERT_NE(p.lastPopUp(), nullptr);
  EXPECT_TRUE(p.lastPopUp()->containsItem(4420));
  EXPECT_TRUE(p.lastPopUp()->containsItem(4236));
  EXPECT_FALSE(p.lastPopUp()->containsItem(4336));
}

// The Selected pull-down: a printer page's line items first; with a field
// selected its properties and its field page, else the properties of the
// file, group and record, and sorting the fields unless the record is
// spaced relatively (its fields print in their order).
TEST_F(DesignPageTest, TheSelectedPullDownFollowsTheFileTheRecordAndTheSelection) {
  auto top = [](const IMenu& menu) {
    std::vector<unsigned long> ids;
    for (unsigned long i = 0; i < menu.numberOfItems(0); ++i) ids.push_back(menu.itemIdAt(i, 0));
    return ids;
  };
  auto has = [](const std::vector<unsigned long>& ids, unsigned long id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  {
    DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
    IPopUpMenu none(frame.get());
    p.updateSelectedMenu(none);
    EXPECT_TRUE(has(top(none), 4276));
    for (unsigned long id : {4421ul, 4422ul, 4423ul}) EXPECT_TRUE(none.containsItem(id)) << id;
    EXPECT_FALSE(none.containsItem(4359));
    area().selectAtPoint(6, 16, 0);  // TACT
    IPopUpMenu one(frame.get());
    p.updateSelectedMenu(one);
    const std::vector<unsigned long> items = top(one);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), 4327u) << "no separator before the alignment";
    for (unsigned long id : {4306ul, 4235ul}) EXPECT_TRUE(has(items, id)) << id;
    for (unsigned long id : {4276ul, 4420ul}) EXPECT_FALSE(has(items, id)) << id;
  }
  page.reset();
  model.reset();
  DesignPage& printed = show("prtf/INVOICE.dds", kPrinter, "INVHDR INVADR");
  IPopUpMenu lines(frame.get());
  printed.updateSelectedMenu(lines);
  const std::vector<unsigned long> items = top(lines);
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], 4359u);
  EXPECT_EQ(items[1], 4360u);
  EXPECT_EQ(items[2], 0u) << "a separator before the alignment";
  EXPECT_FALSE(has(items, 4276)) << "a relatively spaced record";
}

// The pop-up of fields and constants offers the conversion only while a
// text constant is selected (a date constant or a named field is no text),
// Paste only while the clipboard holds fields, and the source and the
// properties page always.
TEST_F(DesignPageTest, AFieldsPopUpFollowsTheKindsSelectedAndTheClipboard) {
  DesignPage& p = show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  const struct {
    std::vector<std::pair<int, int>> cells;  // the first is selected alone, the others added
    bool convert;
    int textConstants, others, fields;
  } cases[] = {
      {{{1, 70}}, false, 0, 1, 0},                  // DATE
      {{{4, 22}}, false, 0, 0, 1},                  // ORDNBR
      {{{4, 22}, {4, 2}}, true, 1, 0, 1},           // and a text constant
      {{{1, 2}, {1, 30}, {2, 70}}, true, 2, 1, 0},  // two texts and TIME
  };
  for (const auto& c : cases) {
    area().selectAtPoint(c.cells[0].first, c.cells[0].second, 0);
    for (size_t i = 1; i < c.cells.size(); ++i) area().selectAtPoint(c.cells[i].first, c.cells[i].second, 1);
    const FieldKindCounts counts = area().selection().fieldKindCounts();
    EXPECT_EQ(counts.a, c.textConstants) << c.cells[0].first << "," << c.cells[0].second;
    EXPECT_EQ(counts.b, c.others);
    EXPECT_EQ(counts.c, c.fields);
    p.showPopUp();
    ASSERT_NE(p.lastPopUp(), nullptr);
    IMenu& menu = *p.lastPopUp();
    EXPECT_EQ(menu.containsItem(4375), c.convert) << c.cells[0].first << "," << c.cells[0].second;
    for (unsigned long id : {4311ul, 4210ul, 4211ul, 4213ul, 4214ul, 4327ul, 4235ul}) EXPECT_TRUE(menu.containsItem(id)) << id;
    EXPECT_EQ(menu.defaultItem(), 4306u);
    EXPECT_FALSE(menu.containsItem(4212)) << "nothing on the clipboard";
    // The Selected menu offers the same conversion.
    IPopUpMenu selected(frame.get());
    p.updateSelectedMenu(selected);
    EXPECT_EQ(selected.containsItem(4375), c.convert);
  }
  // Copied fields can be pasted; a copied record is no paste of this pop-up.
  area().selectAtPoint(4, 22, 0);
  ASSERT_EQ(p.copy(0), 1);
  p.showPopUp();
  EXPECT_TRUE(p.lastPopUp()->containsItem(4212));
  area().deselectAll();
  ASSERT_EQ(p.copy(0), 1);  // the current record
  area().selectAtPoint(4, 22, 0);
  p.showPopUp();
  EXPECT_FALSE(p.lastPopUp()->containsItem(4212));
}

}  // namespace

namespace {

// At the largest cells the wide screen is more than the page shows: the
// view port scrolls it, and the rulers keep in step.
TEST_F(DesignPageTest, TheViewPortScrollsALargeDisplayAndTheRulersFollow) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(13, 29));
  Settings::setRulerOn(1);
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  ASSERT_TRUE(p.commandToExecute(4230));
  pump();
  EXPECT_EQ(p.viewPort().viewWindowSize(), ISize(132 * 13, 27 * 29));
  // A step of a scroll bar is one cell.
  EXPECT_EQ(p.viewPort().scrollIncrements(), ISize(13, 29));
  const IRectangle sight = p.viewPort().viewRectangle();
  EXPECT_LT(sight.width(), 132 * 13);
  p.viewPort().scrollViewTo(IPoint(40 * 13, 5 * 29));
  pump();
  const IRectangle moved = p.viewPort().viewRectangle();
  EXPECT_EQ(moved.minX(), 40 * 13);
  EXPECT_EQ(p.rulers()->columns().offset(), moved.minX());
  EXPECT_EQ(p.rulers()->rows()->offset(), moved.minY());
  picture(*frame, "whsmap_27x132_13x29_scrolled.png");
  // The caret's cell is kept in sight, and the rulers mark it.
  area().moveCaret(27, 130);
  pump();
  const IRectangle atCaret = p.viewPort().viewRectangle();
  EXPECT_GE(atCaret.maxX(), 130 * 13);
  EXPECT_LE(atCaret.minX(), 129 * 13);
  EXPECT_EQ(p.rulers()->columns().marker(), 130);
  EXPECT_EQ(p.rulers()->rows()->marker(), 27);
  area().moveCaret(1, 1);
  pump();
  EXPECT_EQ(p.viewPort().viewRectangle().minX(), 0);
  // The row ruler marks one cell, at its left edge: the second digit's
  // cell keeps its ground.
  picture(*p.rulers()->rows(), "rows_ruler_marked.png");
  const QImage rowRuler(QString::fromStdString((dir.path() / "rows_ruler_marked.png").string()));
  ASSERT_FALSE(rowRuler.isNull());
  EXPECT_EQ(rowRuler.pixelColor(1, 1), QColor(Qt::black));
  EXPECT_NE(rowRuler.pixelColor(13 + 1, 1), QColor(Qt::black));
}

}  // namespace

namespace {

// WDWBORDER and WDWTITLE as the window shows them: the colour and reverse
// image of the border, its characters, the titles on the top and bottom.
TEST_F(DesignPageTest, WindowsShowTheirBorderAndTitles) {
  DesignPage& p = show("dspf/CONFIRM.dds", kDisplay, "CNFDLT CNFEXIT");
  (void)p;
  std::vector<const WindowFrameGraphic*> borders;
  for (const auto& g : area().graphics())
    if (g->kind == DesignGraphic::windowBorder) borders.push_back(dynamic_cast<const WindowFrameGraphic*>(g.get()));
  ASSERT_EQ(borders.size(), 2u);
  const WindowFrameGraphic* confirm = borders[0]->record == record("CNFDLT") ? borders[0] : borders[1];
  const WindowFrameGraphic* exit = confirm == borders[0] ? borders[1] : borders[0];
  EXPECT_EQ(confirm->color, designcolor::red);
  EXPECT_TRUE(confirm->attributes & designattr::RI);
  EXPECT_EQ(exit->borderChars, "........");
  ASSERT_EQ(confirm->titles.size(), 2u);
  bool top = false, bottom = false;
  for (const WindowFrameGraphic::Title& t : confirm->titles) {
    if (t.text == "Confirm Delete") top = t.row == confirm->row && t.col == confirm->col + 1 + (confirm->length - 2 - 14) / 2;
    if (t.text == "F12=Cancel") bottom = t.row == confirm->row + confirm->height - 1;
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(bottom);
  picture(*frame, "confirm_windows.png");
}

// The help-area command and the palette's help tool make a help area of
// one row and ten columns at the caret; where nothing may start, or on a
// printed page, nothing is made.
TEST_F(DesignPageTest, ANewHelpAreaIsMadeAtTheCaret) {
  Settings::setShowHelpAreas(1);
  DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  const auto helpAreas = [&] {
    std::vector<std::pair<int, int>> at;
    for (const auto& g : area().graphics())
      if (g->kind == DesignGraphic::helpArea) at.emplace_back(g->row, g->col);
    return at;
  };
  const size_t before = helpAreas().size();
  area().moveCaret(12, 40);
  EXPECT_TRUE(p.commandToExecute(4292));
  pump();
  ASSERT_EQ(helpAreas().size(), before + 1);
  EXPECT_NE(source().find("HLPARA(12 40 12 49)"), std::string::npos) << source();
  // The palette's help tool, at the last column.
  area().moveCaret(14, 80);
  EXPECT_EQ(area().toolSelected(3127), 1);
  pump();
  EXPECT_NE(source().find("HLPARA(14 80 14 89)"), std::string::npos) << source();
  Settings::setShowHelpAreas(0);
  show("prtf/INVOICE.dds", kPrinter, "INVHDR");
  EXPECT_FALSE(page->commandToExecute(4292));
  EXPECT_EQ(area().insertHelpAtCaret(), 0);
}

// An input or both field shows the input default of the CHGINPDFT in
// effect (its own, else its record's, else the file's), underlined without
// one; an output field shows none. The default is drawn, not the field's.
TEST_F(DesignPageTest, AnInputFieldShowsItsInputDefaultAttributes) {
  loadText("     A                                      CHGINPDFT(HI)\n"
           "     A          R PLAIN\n"
           "     A            INONE         10A  I  2  2\n"
           "     A            BOTH          10A  B  3  2CHGINPDFT(RI CS)\n"
           "     A            OUTPUT        10A  O  4  2\n"
           "     A            NOVALUES      10A  I  5  2CHGINPDFT\n"
           "     A            EDITED        10A  I  6  2CHGINPDFT(FE)\n"
           "     A          R OWN                       CHGINPDFT(BL)\n"
           "     A            ONREC         10A  I  2  2\n",
           kDisplay);
  struct Case {
    const char* record;
    const char* field;
    unsigned short shown;
  } cases[] = {
      {"PLAIN", "INONE", designattr::HI},
      {"PLAIN", "BOTH", designattr::RI | designattr::CS},
      {"PLAIN", "OUTPUT", 0},
      {"PLAIN", "NOVALUES", 0},
      {"PLAIN", "EDITED", designattr::UL},
      {"OWN", "ONREC", designattr::BL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    showLoaded(kDisplay, c.record);
    const DesignGraphic* g = area().graphicOf(field(c.record, c.field));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->inputAttributes, c.shown);
    EXPECT_EQ(g->attributes, 0) << "the field's own attributes";
  }
  // Without a CHGINPDFT anywhere, underline.
  loadText("     A          R BARE\n"
           "     A            TYPED         10A  I  2  2\n",
           kDisplay);
  showLoaded(kDisplay, "BARE");
  ASSERT_NE(area().graphicOf(field("BARE", "TYPED")), nullptr);
  EXPECT_EQ(area().graphicOf(field("BARE", "TYPED"))->inputAttributes, designattr::UL);
}

// A window without border characters of its own shows the default ones,
// unless the display is emulated; a title with a colour of its own keeps it
// between two blanks, one without takes the border's.
TEST_F(DesignPageTest, AWindowsDefaultBorderAndItsTitlesColours) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R PLAIN                     WINDOW(2 2 5 30)\n"
           "     A                                      WDWTITLE((*TEXT 'Own') (*COLOR YLW))\n"
           "     A                                      WDWTITLE((*TEXT 'Plain') *BOTTOM)\n"
           "     A                                  2  2'x'\n",
           kDisplay);
  showLoaded(kDisplay, "PLAIN");
  auto border = [this] {
    for (const auto& g : area().graphics())
      if (g->kind == DesignGraphic::windowBorder) return dynamic_cast<const WindowFrameGraphic*>(g.get());
    return static_cast<const WindowFrameGraphic*>(nullptr);
  };
  ASSERT_NE(border(), nullptr);
  EXPECT_EQ(border()->borderChars, "...:::.:");
  EXPECT_EQ(border()->color, designcolor::blue);
  std::map<std::string, short> colours;
  for (const WindowFrameGraphic::Title& t : border()->titles) colours[t.text] = t.color;
  EXPECT_EQ(colours, (std::map<std::string, short>{{" Own ", designcolor::yellow}, {"Plain", designcolor::blue}}));
  // 30 positions with the border: 32 wide. The top title is centred, the
  // bottom one (no alignment of its own) two columns in from the corner.
  std::map<std::string, int> from;
  for (const WindowFrameGraphic::Title& t : border()->titles) from[t.text] = t.col - border()->col;
  EXPECT_EQ(from, (std::map<std::string, int>{{" Own ", (32 - 5 + 2) / 2}, {"Plain", 2}}));
  const int was = Settings::emulateENPTUIDisplay();
  Settings::setEmulateENPTUIDisplay(1);
  area().layout();
  EXPECT_EQ(border()->borderChars, "");
  Settings::setEmulateENPTUIDisplay(was);
}

}  // namespace

namespace {

TEST_F(DesignPageTest, ANameEnteredInTheRecordComboRenamesTheCurrentRecord) {
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignModel::setCurrentRecord(record("LINFTR"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  IComboBox* records = p.toolBar().combo(DesignToolBar::recordCombo);
  ASSERT_EQ(records->text().str(), "LINFTR");
  // The rename mode is on from the start; out of it the entry takes nothing.
  DesignToolButton* rename = p.toolBar().button(DesignToolBar::renameButton);
  ASSERT_TRUE(rename->isLatched());
  EXPECT_FALSE(records->isEntryReadOnly());
  rename->click();
  pump();
  EXPECT_FALSE(rename->isLatched());
  EXPECT_EQ(model->recordButtonInRenameMode(), 0);
  EXPECT_TRUE(records->isEntryReadOnly());
  records->setText(IString("LINFOOT"));
  records->enter();
  EXPECT_EQ(RecordNode(model->currentRecord()).name().str(), "LINFTR");
  rename->click();
  pump();
  ASSERT_TRUE(rename->isLatched());
  EXPECT_FALSE(records->isEntryReadOnly());
  records->setText(IString("LINFTR"));
  struct Case {
    const char* typed;
    unsigned message;
    const char* name;
  };
  // Each name typed and entered: the object's name afterwards, the box
  // showing it, the refusal's message.
  auto typeNames = [](IComboBox* box, std::initializer_list<Case> cases, const std::function<std::string()>& nameNow) {
    for (const Case& c : cases) {
      box->setText(IString(c.typed));
      box->enter();
      EXPECT_EQ(nameNow(), c.name) << c.typed;
      if (c.message) {
        EXPECT_TRUE(shown(c.message)) << c.typed;
      }
      EXPECT_EQ(box->text().str(), c.name) << c.typed;
    }
  };
  ND_Record* footer = model->currentRecord();
  typeNames(records,
            {{"9FOOT", vkmsg::kNameFirstCharacter, "LINFTR"},
             {"FOOT-1", vkmsg::kNameCharacter, "LINFTR"},
             {"LINCTL", msgid::kRecordNameNotUnique, "LINFTR"},
             {" linfoot ", 0, "LINFOOT"}},
            [footer] { return RecordNode(footer).name().str(); });
  // The object combo names the selected field the same way, by the same
  // name rules.
  area().selectAtPoint(23, 2, 0);  // a constant: nothing to rename
  EXPECT_FALSE(p.toolBar().button(DesignToolBar::objectRenameButton)->isEnabled());
  ND_Field* order = field("LINCTL", "CORDNO");
  ASSERT_NE(order, nullptr);
  DesignModel::setCurrentRecord(record("LINCTL"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  area().selectAtPoint(3, 16, 0);
  ASSERT_EQ(area().selection().current()->item, order);
  IComboBox* objects = p.toolBar().combo(DesignToolBar::objectCombo);
  EXPECT_TRUE(p.toolBar().button(DesignToolBar::objectRenameButton)->isLatched());
  EXPECT_FALSE(objects->isEntryReadOnly());
  typeNames(objects,
            {{"1ORD", vkmsg::kNameFirstCharacter, "CORDNO"},
             {"ORD-1", vkmsg::kNameCharacter, "CORDNO"},
             {"CCUSNM", msgid::kFieldNameNotUnique, "CORDNO"},
             {"ordnum", 0, "ORDNUM"}},
            [order] { return FieldNode(order).name().str(); });
  EXPECT_NE(linesWith(source(), "ORDNUM").find("ORDNUM"), std::string::npos) << source();
  // Out of the rename mode the entry takes nothing.
  p.toolBar().button(DesignToolBar::objectRenameButton)->click();
  pump();
  EXPECT_TRUE(objects->isEntryReadOnly());
  objects->setText(IString("ORDNO2"));
  objects->enter();
  EXPECT_EQ(FieldNode(order).name().str(), "ORDNUM");
}

}  // namespace

namespace {

// Inside a window a new constant is placed in the window's own rows and
// columns, and shows where it was typed.
TEST_F(TypingTest, AConstantTypedInAWindowGetsTheWindowsPosition) {
  show("dspf/WINSEL.dds", kDisplay, "WHSCTL");
  DesignModel::setCurrentRecord(record("WHSCTL"));
  // WINDOW(6 20 14 38): page row 18 is the window's row 12, page column 30 its column 9.
  area().moveCaret(18, 30);
  type("Note");
  key(IKeyboardEvent::newLine);
  ND_Field* made = constantAt("WHSCTL", 12, 9);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(area().graphicOf(made), nullptr);
  EXPECT_EQ(area().graphicOf(made)->row, 18);
  EXPECT_EQ(area().graphicOf(made)->col, 30);
  // Outside the window nothing starts.
  area().moveCaret(3, 3);
  type("X");
  EXPECT_EQ(area().isEditing(), 0);
}

}  // namespace

namespace {

// STOCKHZ: SFLPAG(60) of an 8-column record with SFLLIN(4) on 24 x 80 and
// SFLLIN(2) on 27 x 132 goes side by side: 6 across from column 2
// ((80 - 2 + 1 + 4) / 12) in 10 rows, and 13 across on the wide screen
// ((132 - 2 + 1 + 2) / 10).
TEST_F(DesignPageTest, ASubfileWithLineSpacingIsLaidOutSideBySide) {
  DesignPage& p = show("dspf/STOCKHZ.dds", kDisplay, "STKSFL");
  auto instances = [this] {
    std::vector<std::pair<int, int>> at;
    for (const auto& g : area().graphics())
      if (g->record == record("STKSFL")) at.push_back({g->row, g->col});
    return at;
  };
  std::vector<std::pair<int, int>> narrow = instances();
  ASSERT_EQ(narrow.size(), 60u);
  EXPECT_EQ(narrow[0], std::make_pair(5, 2));
  EXPECT_EQ(narrow[1], std::make_pair(5, 14));
  EXPECT_EQ(narrow[5], std::make_pair(5, 62));
  EXPECT_EQ(narrow[6], std::make_pair(6, 2));
  EXPECT_EQ(narrow[59], std::make_pair(14, 62));
  ASSERT_TRUE(p.commandToExecute(4230));
  std::vector<std::pair<int, int>> wide = instances();
  ASSERT_EQ(wide.size(), 60u);
  EXPECT_EQ(wide[1], std::make_pair(5, 12));
  EXPECT_EQ(wide[12], std::make_pair(5, 122));
  EXPECT_EQ(wide[13], std::make_pair(6, 2));
  picture(*frame, "stockhz_27x132.png");
}

// A subfile's sample instances lie on the lines as the page draws them:
// each drawn piece has its text item on its row's line at its column, and
// every row drawn holds the subfile record with text.
TEST_F(DesignPageTest, EverySubfileInstanceHasItsTextsOnTheLines) {
  struct Case {
    const char* file;
    const char* group;
    const char* subfile;
    size_t pieces;  // graphics of the subfile record drawn
    size_t rows;    // rows they are drawn on
  } const cases[] = {
      {"dspf/ORDLIN.dds", "LINSFL LINFTR", "LINSFL", 14 * 5, 14},  // one row a line
      {"dspf/STOCKHZ.dds", "STKSFL", "STKSFL", 60, 10},            // six across
      {"dspf/WINSEL.dds", "WHSSFL WHSFTR", "WHSSFL", 8 * 3, 8},    // in the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    show(c.file, kDisplay, c.group);
    ND_Record* subfile = record(c.subfile);
    size_t pieces = 0;
    std::set<int> rows;
    for (const auto& g : area().graphics()) {
      if (g->record != subfile) continue;
      ++pieces;
      rows.insert(g->row);
      ASSERT_NE(g->textItem, nullptr) << g->row << "," << g->col;
      EXPECT_EQ(g->textItem->line->lineNumber, g->row);
      EXPECT_EQ(g->textItem->column, g->col);
      EXPECT_TRUE(g->draws(g->textItem->field));
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(rows.size(), c.rows);
    for (int row : rows) {
      const ND_LineRec* item = findRecordItem(page->model()->findLine(row), subfile);
      ASSERT_NE(item, nullptr) << row;
      EXPECT_NE(item->firstText, nullptr) << row;
    }
    page.reset();
    model.reset();
  }
}

}  // namespace

namespace {

// The printed page's lines: empty lines of the current record come and go
// at the caret through its spacing keywords; lines of other records or
// lines with text refuse.
TEST_F(DesignPageTest, PrinterLinesAreAddedAndRemovedThroughTheRecordsSpacing) {
  DesignPage& p = show("prtf/INVOICE.dds", kPrinter, "INVHDR INVADR");
  // "row record items" of each page line: INVHDR skips to line 3 and spaces
  // 2 after; INVADR's BILNAM spaces 2 before.
  auto dump = [this] {
    std::string out;
    int row = 0;
    for (const LineView& line : linesOf(*model)) {
      ++row;
      out += std::to_string(row) + (line.record ? RecordNode(line.record).name().str() : "-") +
             std::to_string(line.items) + " ";
    }
    return out;
  };
  // Row 1 is the page's top line; lines of no record fill the page down to
  // its last row.
  std::string filled = "1-0 2INVHDR0 3INVHDR0 4INVHDR3 5INVHDR0 6INVHDR0 7INVADR4 8INVADR0 9INVADR1 10INVADR1 11INVADR1 12INVADR3 ";
  for (int row = 13; row <= 66; ++row) filled += std::to_string(row) + "-0 ";
  EXPECT_EQ(dump(), filled);
  DesignModel::setCurrentRecord(record("INVADR"));
  auto command = [&](unsigned long id, int row) {
    area().moveCaret(row, 2);
    EXPECT_TRUE(p.commandToExecute(id));
    pump();
  };
  struct Case {
    unsigned long command;
    int row;
    unsigned refused;  // the message, 0 when done
    const char* lines;
  };
  const Case cases[] = {
      {4360, 8, 0, "7INVADR4 8INVADR1 9INVADR1"},    // BILNAM's SPACEB(2) becomes 1
      {4360, 7, DesignArea::kMsgNoLineRemoved, ""},  // text prints there
      {4359, 9, 0, "9INVADR1 10INVADR0 11INVADR1"},   // BILAD2's SPACEB grows to 2
      {4359, 5, DesignArea::kMsgNoLineAdded, ""},    // a line of INVHDR
      {4360, 10, 0, "9INVADR1 10INVADR1 11INVADR3"},   // and shrinks again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " at " + std::to_string(c.row));
    const std::string before = dump();
    CommonView::displayFrameMessage(IString());
    command(c.command, c.row);
    if (c.refused) {
      EXPECT_TRUE(shown(c.refused));
      EXPECT_EQ(dump(), before);
    } else {
      EXPECT_NE(dump().find(c.lines), std::string::npos) << dump();
    }
  }
  // After the record's last line: the record spaces one line after.
  command(4359, 11);
  picture(*frame, "invoice_lines.png");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "BILNAM").find("SPACEB(1)"), std::string::npos) << written;
  EXPECT_NE(linesWith(written, "BILAD2").find("SPACEB(1)"), std::string::npos) << written;
  const std::string adr = written.substr(written.find("R INVADR"), 120);
  EXPECT_NE(adr.find("SPACEA(1)"), std::string::npos) << written;
  page.reset();
  loadText(written, kPrinter);
}

}  // namespace

namespace {

// Every change a watcher sees posts what it asks of the drawing, by the
// kind of node watched, the change and the keyword; the drawing waits for
// the message.
TEST(DesignNotices, TheTablePostsByNodeKindChangeAndKeyword) {
  namespace dn = designnotice;
  anynode file{}, group{}, record{}, fieldNode{}, help{};
  file.nodeType = NT_FILE;
  group.nodeType = NT_GROUP;
  record.nodeType = NT_RECORD;
  fieldNode.nodeType = NT_FIELD;
  help.nodeType = NT_HELP;
  auto keyword = [](tokens token) {
    auto k = std::make_unique<ND_Keyword>();
    k->nodeType = NT_KEYWORD;
    k->token = static_cast<uint16_t>(token);
    return k;
  };
  auto border = keyword(TK_WDWBORDER), sflpag = keyword(TK_SFLPAG), color = keyword(TK_COLOR),
       prtColor = keyword(TK_PRTF_COLOR), edtcde = keyword(TK_EDTCDE), text = keyword(TK_TEXT),
       hlpara = keyword(TK_HLPARA), spacea = keyword(TK_PRTF_SPACEA), title = keyword(TK_WDWTITLE),
       cntfld = keyword(TK_CNTFLD);
  ND_Field other{};
  struct Case {
    anynode* node;
    unsigned change;
    void* data;
    unsigned long message;
    bool p1IsNode;  // the watched node rides along, else the change's data
  } const cases[] = {
      {&file, changeid::kPageLength, nullptr, dn::kPageLength, false},
      {&file, changeid::kKeywordChanged, border.get(), dn::kWindowBorder, false},
      {&record, changeid::kKeywordChanged, border.get(), dn::kWindowBorder, false},  // the file's too: twice
      {&record, changeid::kKeywordDeleted, title.get(), dn::kWindowTitle, true},  // the record: the keyword goes
      {&record, changeid::kKeywordChanged, spacea.get(), dn::kRepaint, false},
      {&record, changeid::kNameChanged, nullptr, dn::kToolBar, true},
      {&record, changeid::kFieldDeleted, &other, dn::kFieldRemoved, false},
      {&group, changeid::kRecordDeleted, &record, dn::kRecordRemoved, false},
      {&group, changeid::kRecordBack, &record, dn::kRecordAdded, false},
      {&fieldNode, changeid::kKeywordBack, color.get(), dn::kFieldLook, true},
      {&fieldNode, changeid::kKeywordChanged, prtColor.get(), dn::kFieldLook, true},
      {&fieldNode, changeid::kKeywordDeleted, edtcde.get(), dn::kFieldLength, true},
      {&fieldNode, changeid::kKeywordChanged, cntfld.get(), dn::kFieldContinued, true},
      {&fieldNode, changeid::kConditionChanged, color.get(), dn::kFieldLook, true},
      {&fieldNode, changeid::kConditionChanged, nullptr, dn::kChangedNode, true},
      {&fieldNode, changeid::kFieldMoved, nullptr, dn::kFieldMoved, true},
      {&fieldNode, 1061, nullptr, dn::kFieldLength, true},
      {&fieldNode, 1054, nullptr, dn::kFieldDecimals, true},
      {&fieldNode, changeid::kTextChanged, nullptr, dn::kFieldConstant, true},
      {&help, changeid::kKeywordChanged, hlpara.get(), dn::kHelpArea, true},
      // A keyword moved counts for records and fields only.
      {&record, changeid::kMoved, title.get(), dn::kWindowTitle, true},
      {&fieldNode, changeid::kMoved, color.get(), dn::kFieldLook, true},
      {&file, changeid::kMoved, border.get(), 0, false},
      {&help, changeid::kMoved, hlpara.get(), 0, false},
      // What the page does not draw asks for nothing.
      {&fieldNode, changeid::kKeywordChanged, text.get(), 0, false},
      {&fieldNode, changeid::kDescriptionChanged, nullptr, 0, false},
      {&fieldNode, changeid::kErrorState, nullptr, 0, false},
      {&record, changeid::kKeywordChanged, color.get(), 0, false},
      {&file, changeid::kKeywordChanged, sflpag.get(), 0, false},
  };
  for (const Case& c : cases) {
    MNotifier::MNotificationData data(c.node, static_cast<MNotifier::ChangeId>(c.change), c.data);
    const dn::Notice n = dn::noticeFor(static_cast<MNotifier::ChangeId>(c.change), data, nullptr, nullptr);
    SCOPED_TRACE("node " + std::to_string(c.node->nodeType) + " change " + std::to_string(c.change));
    EXPECT_EQ(n.message, c.message);
    if (c.message) {
      EXPECT_EQ(n.p1, reinterpret_cast<uintptr_t>(c.p1IsNode ? static_cast<void*>(c.node) : c.data));
    }
  }
  // A subfile keyword travels as its token and display-size condition: the
  // keyword may be gone when the message comes.
  MNotifier::MNotificationData changed(&record, changeid::kKeywordChanged, sflpag.get());
  const dn::Notice n = dn::noticeFor(changeid::kKeywordChanged, changed, nullptr, nullptr);
  EXPECT_EQ(n.message, dn::kSubfileChange);
  EXPECT_EQ(n.p1, uintptr_t{TK_SFLPAG});
  EXPECT_EQ(n.p2, uintptr_t{KeywordNode::kAllSizes});
  // A field or help specification that comes back is drawn when it shows.
  MNotifier::MNotificationData back(&record, changeid::kFieldBack, &other);
  EXPECT_EQ(dn::noticeFor(changeid::kFieldBack, back, nullptr, [](ND_Field*) { return 0; }).message, 0u);
  EXPECT_EQ(dn::noticeFor(changeid::kFieldBack, back, nullptr, [](ND_Field*) { return 1; }).message,
            dn::kFieldAdded);
}

TEST(OverlayOrder, WindowsOfOneNameChainAndTheStartsChainIsDrawnLast) {
  struct Case {
    std::vector<std::string> names;
    size_t start;
    std::vector<size_t> order;
  } const cases[] = {
      {{"W", "", "W"}, 0, {1, 2, 0}},  // 0 heads the chain of W, 2 joins it; the head on top
      {{"W", "", "W"}, 2, {1, 0, 2}},  // walking on from 2 wraps to 0
      {{"A", "B"}, 1, {0, 1}},
      {{"A", "B"}, 0, {1, 0}},
      {{"", "", ""}, 1, {0, 2, 1}},    // menu bars and pull-downs chain with nothing
      {{"A", "B", "A", "B"}, 3, {2, 0, 1, 3}},  // 3 heads B (with 1), 0 heads A (with 2)
      {{"A"}, 0, {0}},
      {{}, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(overlayDrawingOrder(c.names, c.start), c.order) << c.start;
}

TEST(PullDownSubfiles, APageOfTheSubfileGoesSideBySideOnlyForOneRowWithALineSpacing) {
  struct Case {
    int top, left, bottom, right, perPage, spacing;
    SubfilePageExtent page;
  } const cases[] = {
      {1, 2, 1, 11, 12, 2, {6, 2, 71}},   // 10 wide: (80 - 2 - 2 + 2) / 12 = 6 across, 2 rows
      {1, 2, 1, 11, 4, 2, {4, 1, 47}},    // no more across than a page holds
      {1, 2, 1, 11, 12, 0, {1, 12, 11}},  // no spacing: one a row
      {3, 1, 4, 20, 5, 2, {1, 12, 20}},   // two rows each: below one another
      {1, 1, 1, 70, 3, 1, {1, 3, 70}},    // too wide for two
      {1, 2, 1, 11, 0, 2, {1, 1, 11}},    // no SFLPAG: one record
  };
  for (const Case& c : cases) {
    const SubfilePageExtent got = subfileInPullDown(c.top, c.left, c.bottom, c.right, c.perPage, c.spacing, 80);
    EXPECT_EQ(got.across, c.page.across) << c.perPage << " " << c.spacing;
    EXPECT_EQ(got.bottom, c.page.bottom) << c.perPage << " " << c.spacing;
    EXPECT_EQ(got.right, c.page.right) << c.perPage << " " << c.spacing;
  }
}

TEST(DesignNotices, ASubfileFieldRepaintsThePageWhenItsMoveTouchesTheLinesEdges) {
  struct Case {
    int from, to, length;
    int repaints;
  } const cases[] = {
      {2, 1, 3, 1},    // to column 1
      {1, 4, 3, 1},    // from column 1
      {5, 6, 10, 0},   // inside the line
      {70, 72, 10, 1}, // its end goes past column 80
      {72, 70, 10, 1}, // and back
      {60, 61, 10, 0},
      {5, 5, 10, 0},   // not moved
  };
  for (const Case& c : cases)
    EXPECT_EQ(designnotice::subfileMoveRepaints(c.from, c.to, c.length, 80), c.repaints) << c.from << "->" << c.to;
}

// A field changed elsewhere posts its own update and only its elements are
// built again; a description or a TEXT keyword posts nothing; a new name
// reaches the tool bar.
TEST_F(DesignPageTest, AChangedFieldRedrawsItsOwnElementsOnly) {
  namespace dn = designnotice;
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINCTL LINFTR");
  pump();
  // What redraws (the tool bar's notice aside).
  auto waiting = [&p] { return p.isEventWaiting(dn::kPageLength, dn::kDoubleByte) || p.isMessageOnQueue(dn::kChangedNode); };
  ASSERT_FALSE(waiting());
  ND_Field* litem = field("LINSFL", "LITEM");
  FieldNode item(litem);
  IString words("The ordered item");
  item.setDescription(words, 1);
  EXPECT_FALSE(waiting());
  area().selectAtPoint(7, 7, 0);
  item.setName(IString("ITEM"), 1);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kToolBar));
  pump();
  ASSERT_NE(p.toolBar().combo(DesignToolBar::objectCombo), nullptr);
  EXPECT_EQ(p.toolBar().combo(DesignToolBar::objectCombo)->text().str(), "ITEM");
  // The other elements keep theirs; the selection keeps the field.
  const TextGraphic* description = textOf(area().graphicOf(field("LINSFL", "LDESC")));
  const TextGraphic* before = textOf(area().graphicOf(litem));
  const size_t count = area().graphics().size();
  // One field at a time: each message finds only its own field changed.
  FieldNode(field("LINSFL", "LNNBR")).setLength(2);
  pump();
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LDESC")), description);
  item.setLength(item.length() - 2);
  item.setLength(item.length() - 1);  // twice: one message
  EXPECT_TRUE(p.isMessageOnQueue(dn::kFieldLength));
  EXPECT_EQ(p.removeEvents(dn::kFieldLength, IEventParameter1(litem)), 1u);
  item.setLength(item.length());
  pump();
  EXPECT_EQ(area().graphics().size(), count);
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LDESC")), description);
  ASSERT_NE(area().graphicOf(litem), nullptr);
  EXPECT_NE(area().graphicOf(litem), before);
  EXPECT_EQ(area().graphicOf(litem)->length, 12);
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LNNBR"))->length, 2);
  ASSERT_NE(area().selection().current(), nullptr);
  EXPECT_EQ(area().selection().current()->item, static_cast<void*>(litem));
  // Two fields changed before the page gets to them: the first message
  // finds more than its own field changed and lays the area out whole.
  FieldNode(field("LINSFL", "LNNBR")).setLength(3);
  item.setLength(11);
  pump();
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LNNBR"))->length, 3);
  EXPECT_EQ(area().graphicOf(litem)->length, 11);
  EXPECT_NE(area().graphicOf(field("LINSFL", "LDESC")), description);
  description = textOf(area().graphicOf(field("LINSFL", "LDESC")));
  // A colour is the field's look.
  ASSERT_EQ(fieldstyle::setColor(litem, area().graphicOf(litem)->color, designcolor::pink), 1);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kFieldLook));
  pump();
  EXPECT_EQ(area().graphicOf(litem)->color, designcolor::pink);
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LDESC")), description);
}

// A subfile field moved to column 1 repaints the page (its repeated lines
// follow); one moved inside the line only moves its elements; a move in
// the other display size leaves the drawing alone.
TEST_F(DesignPageTest, MovedSubfileFieldsRepaintThePageOnlyAtTheLinesEdges) {
  namespace dn = designnotice;
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINCTL LINFTR");
  pump();
  ND_Field* lnnbr = field("LINSFL", "LNNBR");  // 7 2, 3 long
  FieldNode number(lnnbr);
  const TextGraphic* description = textOf(area().graphicOf(field("LINSFL", "LDESC")));
  number.setColumn(3, 0, 1);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kFieldMoved));
  pump();
  EXPECT_EQ(area().graphicOf(lnnbr)->col, 3);
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LDESC")), description);
  number.setColumn(1, 0, 1);
  p.dispatch(*std::make_unique<IEvent>(&p, dn::kFieldMoved, IEventParameter1(lnnbr)));
  EXPECT_TRUE(p.isMessageOnQueue(dn::kRepaint));
  pump();
  EXPECT_FALSE(p.isMessageOnQueue(dn::kRepaint));
  EXPECT_EQ(area().graphicOf(lnnbr)->col, 1);
  // The second display size: nothing drawn changes.
  description = textOf(area().graphicOf(field("LINSFL", "LDESC")));
  const TextGraphic* moved = textOf(area().graphicOf(lnnbr));
  number.setColumn(9, 1, 1);
  pump();
  EXPECT_EQ(area().graphicOf(lnnbr), moved);
  EXPECT_EQ(area().graphicOf(lnnbr)->col, 1);
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LDESC")), description);
}

// A footer that uses the subfile control record's window is drawn with it:
// the current one of the two on top; both are shown in the one window.
TEST_F(DesignPageTest, RecordsSharingAWindowAreDrawnTogetherTheCurrentOneOnTop) {
  show("dspf/WINSEL.dds", kDisplay, "WHSSFL WHSFTR DUMMY");
  auto recordOrder = [this] {
    std::vector<std::string> order;
    // The grid (left on by an earlier test in the same process) has no record.
    for (const auto& g : area().graphics())
      if (g->record && (order.empty() || order.back() != g->record->recName)) order.push_back(g->record->recName);
    return order;
  };
  int borders = 0;
  for (const auto& g : area().graphics()) borders += g->kind == DesignGraphic::windowBorder ? 1 : 0;
  EXPECT_EQ(borders, 1);
  DesignModel::setCurrentRecord(record("WHSFTR"));
  area().layout();
  std::vector<std::string> order = recordOrder();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), "WHSFTR");
  EXPECT_NE(std::find(order.begin(), order.end(), "WHSCTL"), order.end());
  DesignModel::setCurrentRecord(record("WHSCTL"));
  area().layout();
  order = recordOrder();
  EXPECT_EQ(order.back(), "WHSCTL");
  EXPECT_NE(std::find(order.begin(), order.end(), "WHSFTR"), order.end());
  // The window's border lies under the subfile and the footer drawn in it.
  const auto& drawn = area().graphics();
  auto index = [&](auto&& test) {
    return std::find_if(drawn.begin(), drawn.end(), [&](const auto& g) { return test(*g); }) - drawn.begin();
  };
  const long border = index([](const DesignGraphic& g) { return g.kind == DesignGraphic::windowBorder; });
  EXPECT_LT(border, index([this](const DesignGraphic& g) { return g.record == record("WHSSFL"); }));
  EXPECT_LT(border, index([this](const DesignGraphic& g) { return g.record == record("WHSFTR"); }));
  picture(*frame, "winsel-chain.png");
}

// On a printed page the next record's command puts the caret on its first
// line; back again on the first record's.
TEST_F(DesignPageTest, ThePrintedPagesCaretGoesToTheRecordMadeCurrent) {
  DesignPage& p = show("prtf/INVOICE.dds", kPrinter, "INVHDR INVADR INVCOL INVLIN INVTOT");
  DesignModel::setCurrentRecord(record("INVHDR"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  auto firstLineOf = [this](const char* name) {
    const auto& lines = linesOf(*model);
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].record == record(name) && lines[i].items > 0) return int(i) + 1;
    return 0;
  };
  for (const char* name : {"INVADR", "INVCOL"}) {
    ASSERT_TRUE(p.commandToExecute(4255)) << name;  // the next record
    ASSERT_EQ(model->currentRecord(), record(name));
    EXPECT_GT(firstLineOf(name), 0) << name;
    EXPECT_EQ(area().caretRow(), firstLineOf(name)) << name;
  }
  ASSERT_TRUE(p.commandToExecute(4243));  // the one before
  EXPECT_EQ(area().caretRow(), firstLineOf("INVADR"));
}

// Showing a record makes it current only when the page's group holds it;
// one from outside is refused while only the active record is shown. The
// page is redrawn when the queue comes to it, once however often it is
// asked.
TEST_F(DesignPageTest, ARecordShownBecomesCurrentOnlyFromThePagesGroup) {
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL");
  namespace dn = designnotice;
  DesignModel::setCurrentRecord(record("LINSFL"));
  area().layout();
  pump();
  EXPECT_EQ(area().showRecord(nullptr), 0);
  ASSERT_EQ(area().selectAtPoint(3, 16, 0), 1);
  EXPECT_EQ(area().showRecord(record("LINCTL")), 1);
  EXPECT_EQ(model->currentRecord(), record("LINCTL"));
  EXPECT_EQ(area().selection().current(), nullptr);
  EXPECT_EQ(p.isMessageOnQueue(dn::kRecordRemoved), 1) << "redrawn later";
  pump();
  EXPECT_EQ(p.isMessageOnQueue(dn::kRecordRemoved), 0);
  // A repaint already waiting does the redraw.
  p.postEvent(dn::kRepaint);
  EXPECT_EQ(area().showRecord(record("LINSFL")), 1);
  EXPECT_EQ(p.isMessageOnQueue(dn::kRecordRemoved), 0);
  pump();
  // Outside the group: the current record stays.
  const int activeOnly = Settings::showActiveRecordOnly();
  Settings::setShowActiveRecordOnly(0);
  EXPECT_EQ(area().showRecord(record("LINFTR")), 1);
  EXPECT_EQ(model->currentRecord(), record("LINSFL"));
  Settings::setShowActiveRecordOnly(1);
  EXPECT_EQ(area().showRecord(record("LINFTR")), 0);
  EXPECT_EQ(model->currentRecord(), record("LINSFL"));
  Settings::setShowActiveRecordOnly(activeOnly);
  pump();
}

// Where two records' objects overlap, a click hits the current record's.
TEST_F(DesignPageTest, OverlappingObjectsHitTheCurrentRecordsFirst) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINCTL LINFTR");
  ND_Field* footer = static_cast<ND_Field*>(QryFirst(record("LINFTR"), NT_FIELD));
  ASSERT_NE(footer, nullptr);
  FieldNode(footer).setRow(7, 0, 0);
  FieldNode(footer).setColumn(8, 0, 0);
  DesignModel::setCurrentRecord(record("LINSFL"));
  area().layout();
  ASSERT_NE(area().graphicAt(7, 9), nullptr);
  EXPECT_EQ(area().graphicAt(7, 9)->item, static_cast<void*>(field("LINSFL", "LITEM")));
  DesignModel::setCurrentRecord(record("LINCTL"));
  area().layout();
  EXPECT_EQ(area().graphicAt(7, 9)->item, static_cast<void*>(footer));  // on top, drawn last
  DesignModel::setCurrentRecord(record("LINFTR"));
  area().layout();
  EXPECT_EQ(area().graphicAt(7, 9)->item, static_cast<void*>(footer));
}

// A subfile control record that is a pull-down opens with a page of its
// subfile in it, side by side with SFLLIN.
TEST_F(DesignPageTest, APullDownSubfileOpensWithAPageOfItsRecords) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R BAR                       MNUBAR\n"
      "     A            BARCHC         2Y 0B  1  2\n"
      "     A                                      MNUBARCHC(1 PULLST '>List')\n"
      "     A          R PULSFL                    SFL\n"
      "     A            ITEM          10A  O  1  2\n"
      "     A          R PULLST                    SFLCTL(PULSFL)\n"
      "     A                                      PULLDOWN\n"
      "     A                                      SFLSIZ(0024)\n"
      "     A                                      SFLPAG(0012)\n"
      "     A                                      SFLLIN(0002)\n"
      "     A                                      SFLDSP\n"
      "     A                                      SFLDSPCTL\n",
      kDisplay);
  showLoaded(kDisplay, "BAR PULSFL");
  DesignModel::setCurrentRecord(record("PULLST"));
  area().layout();
  const DesignGraphic* border = nullptr;
  for (const auto& g : area().graphics())
    if (g->kind == DesignGraphic::windowBorder && g->record == record("PULLST")) border = g.get();
  ASSERT_NE(border, nullptr);
  // Six across (to column 71 of the window) and two rows.
  EXPECT_EQ(border->height, 2 + 2);
  EXPECT_EQ(border->length, 71 + 4);
  int items = 0;
  for (const auto& g : area().graphics()) items += g->draws(field("PULSFL", "ITEM")) ? 1 : 0;
  EXPECT_EQ(items, 12);
  picture(*frame, "pulldown-subfile.png");
}

// A pull-down is as tall as its selection field's choices stand: four
// choices in two columns take two rows.
TEST_F(DesignPageTest, APullDownTakesTheRowsItsChoicesStandIn) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R BAR                       MNUBAR\n"
      "     A            BARCHC         2Y 0B  1  2\n"
      "     A                                      MNUBARCHC(1 PULL '>File')\n"
      "     A          R PULL                      PULLDOWN\n"
      "     A            PICK           2Y 0B  1  2SNGCHCFLD((*NUMCOL 2))\n"
      "     A                                      CHOICE(1 'One')\n"
      "     A                                      CHOICE(2 'Two')\n"
      "     A                                      CHOICE(3 'Three')\n"
      "     A                                      CHOICE(4 'Four')\n",
      kDisplay);
  Settings::setShowActivePulldownOnly(0);
  showLoaded(kDisplay, "BAR PULL");
  DesignModel::setCurrentRecord(record("PULL"));
  area().layout();
  const DesignGraphic* border = nullptr;
  for (const auto& g : area().graphics())
    if (g->kind == DesignGraphic::windowBorder && g->record == record("PULL")) border = g.get();
  ASSERT_NE(border, nullptr);
  short rows = 0, width = 0;
  CalcChcFldDim(record("PULL"), field("PULL", "PICK")->fieldKeywords, 0, &rows, &width);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(border->height, rows + 2);
  EXPECT_GE(border->length, 1 + width + 2);
}

// Delete and Backspace outside a running entry take a character from the
// field under the caret at once; the last character takes the field with it
// (one undo step), unless the field is locked.
TEST_F(DesignPageTest, DeletingTheLastCharacterDeletesTheFieldUnlessItIsLocked) {
  show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  ND_Field* whse = field("HEADER", "WHSE");      // 3A B 7 22
  ND_Field* ordtyp = field("HEADER", "ORDTYP");  // 1A B 6 22
  area().moveCaret(7, 23);
  EXPECT_EQ(area().deleteAtCaret(), 1);
  EXPECT_EQ(FieldNode(whse).length(), 2u);
  pump();  // the drawing follows
  EXPECT_EQ(area().graphicOf(whse)->length, 2);
  EXPECT_EQ(area().backspaceAtCaret(), 1);
  EXPECT_EQ(FieldNode(whse).length(), 1u);
  EXPECT_EQ(area().caretCol(), 22);
  // Locked: the message names it and nothing goes.
  ordtyp->lockCount = 1;
  area().moveCaret(6, 22);
  CommonView::displayFrameMessage(IString());
  EXPECT_EQ(area().deleteAtCaret(), 0);
  EXPECT_TRUE(shown(DesignArea::kMsgNodeLocked));
  EXPECT_NE(area().graphicOf(ordtyp), nullptr);
  ordtyp->lockCount = 0;
  EXPECT_EQ(area().deleteAtCaret(), 1);
  pump();
  EXPECT_EQ(area().graphicOf(ordtyp), nullptr);
  EXPECT_EQ(source().find("ORDTYP"), std::string::npos);
  CommonView::undoStack.undo();
  pump();
  area().layout();
  EXPECT_NE(area().graphicOf(ordtyp), nullptr);
  EXPECT_NE(source().find("ORDTYP"), std::string::npos);
}

// Emulating a monochrome display, fields show without their colours; their
// display attributes stay.
TEST_F(DesignPageTest, AMonochromeDisplayShowsNoColours) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* keys = static_cast<ND_Field*>(QryFirst(record("LINFTR"), NT_FIELD));  // COLOR(BLU)
  ASSERT_EQ(area().graphicOf(keys)->color, designcolor::blue);
  Settings::setEmulateMonochromeDisplay(1);
  area().layout();
  EXPECT_EQ(area().graphicOf(keys)->color, designcolor::defaultColor);
  Settings::setEmulateMonochromeDisplay(0);
  area().layout();
  EXPECT_EQ(area().graphicOf(keys)->color, designcolor::blue);
}

// Dragging the selection with the second button asks what to do where it is
// let go: copy it there (the copy selected, one undo step), move it, or
// leave it.
TEST_F(DesignPageTest, ASecondButtonDragMovesOrCopiesTheSelectionWhereItIsLetGo) {
  DesignPage& p = show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  ND_Field* whse = field("HEADER", "WHSE");  // 3A B 7 22
  auto drag = [&](int toRow, int toCol) {
    area().sendEvent(IMessageId::button2Down, 0, at(7, 22));
    moveTo(at(toRow, toCol));
    area().sendEvent(IMessageId::button2Up, 0, at(toRow, toCol));
    pump();
  };
  auto fieldsNamedLike = [this] {
    int n = 0;
    for (void* f = QryFirst(record("HEADER"), NT_FIELD); f; f = QryNxt(f)) n += FieldNode(static_cast<ND_Field*>(f)).isShowable() ? 1 : 0;
    return n;
  };
  const int before = fieldsNamedLike();
  drag(7, 40);
  EXPECT_EQ(area().transferRows(), 0);
  EXPECT_EQ(area().transferColumns(), 18);
  ASSERT_NE(p.lastPopUp(), nullptr);
  for (unsigned long id : {DesignArea::kTransferMove, DesignArea::kTransferCopy, DesignArea::kTransferCancel})
    EXPECT_TRUE(p.lastPopUp()->containsItem(id)) << id;
  EXPECT_EQ(p.lastPopUp()->defaultItem(), DesignArea::kTransferMove);
  // Copy here: a new field at 7 40, the original stays.
  ASSERT_TRUE(p.commandToExecute(DesignArea::kTransferCopy));
  pump();
  EXPECT_EQ(fieldsNamedLike(), before + 1);
  EXPECT_EQ(FieldNode(whse).column(0), 22u);
  ASSERT_NE(area().selection().current(), nullptr);
  auto* copy = static_cast<ND_Field*>(area().selection().current()->item);
  ASSERT_NE(copy, whse);
  EXPECT_EQ(FieldNode(copy).row(0), 7u);
  EXPECT_EQ(FieldNode(copy).column(0), 40u);
  EXPECT_EQ(area().caretCol(), 40);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(fieldsNamedLike(), before);
  // Cancel leaves everything; Move here moves it.
  area().selectAtPoint(7, 22, 0);
  drag(9, 40);
  ASSERT_TRUE(p.commandToExecute(DesignArea::kTransferCancel));
  EXPECT_EQ(FieldNode(whse).row(0), 7u);
  drag(10, 40);
  ASSERT_TRUE(p.commandToExecute(DesignArea::kTransferMove));
  pump();
  EXPECT_EQ(FieldNode(whse).row(0), 10u);
  EXPECT_EQ(FieldNode(whse).column(0), 40u);
  EXPECT_EQ(fieldsNamedLike(), before);
  // A click (no drag) still shows the object's pop-up.
  area().sendEvent(IMessageId::button2Down, 0, at(10, 40));
  area().sendEvent(IMessageId::button2Up, 0, at(10, 40));
  pump();
  ASSERT_NE(p.lastPopUp(), nullptr);
  EXPECT_FALSE(p.lastPopUp()->containsItem(DesignArea::kTransferCopy));
  const std::string written = source();
  page.reset();
  loadText(written, kDisplay);
}

// A window title deleted: the keyword is gone when the page redraws, which
// finds the record by the record itself.
TEST_F(DesignPageTest, ADeletedWindowTitleRedrawsTheWindowWithoutIt) {
  namespace dn = designnotice;
  DesignPage& p = show("dspf/WINSEL.dds", kDisplay, "WHSSFL WHSFTR");
  pump();
  DesignModel::setCurrentRecord(record("WHSCTL"));
  auto titles = [this] {
    for (const auto& g : area().graphics())
      if (g->kind == DesignGraphic::windowBorder) return dynamic_cast<const WindowFrameGraphic&>(*g).titles.size();
    return size_t{99};
  };
  EXPECT_EQ(titles(), 1u);  // "Warehouses"
  RecordNode control(record("WHSCTL"));
  control.deleteKeyword(designKeyword(record("WHSCTL")->recKeywords, TK_WDWTITLE), nullptr);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kWindowTitle));
  pump();
  EXPECT_EQ(titles(), 0u);
}

// A window resized in the model: the display page makes its record the
// current one; the source keeps the new size.
TEST_F(DesignPageTest, AResizedWindowBecomesTheCurrentRecord) {
  namespace dn = designnotice;
  DesignPage& p = show("dspf/WINSEL.dds", kDisplay, "WHSSFL WHSFTR");
  pump();
  DesignModel::setCurrentRecord(record("WHSFTR"));
  // WINDOW(6 20 14 38) becomes 16 lines of 42 columns.
  RecordNode(record("WHSCTL"))
      .applyDeltasToWindowParameters(designKeyword(record("WHSCTL")->recKeywords, TK_WINDOW), 0, 0, 4, 2);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kWindowResized));
  pump();
  EXPECT_EQ(p.model()->currentRecord(), record("WHSCTL"));
  const std::string written = source();
  EXPECT_NE(written.find("WINDOW(6 20 16 42)"), std::string::npos) << written;
  page.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// A changed SFLPAG repaints the subfile with its new number of records;
// the last field of a subfile line removed repaints it too.
TEST_F(DesignPageTest, SubfileKeywordsAndTheLastFieldOfALineRepaintThePage) {
  namespace dn = designnotice;
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINCTL LINFTR");
  pump();
  auto instances = [this] {
    int n = 0;
    for (const auto& g : area().graphics()) n += g->draws(field("LINSFL", "LITEM")) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(instances(), 14);
  DesignModel::setCurrentRecord(record("LINCTL"));
  ND_Keyword* pag = designKeyword(record("LINCTL")->recKeywords, TK_SFLPAG);
  KeywordNode(pag).replaceParameter(pag->firstParm, 5L, 1);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kSubfileChange));
  pump();
  EXPECT_EQ(instances(), 5);
  // Removing a field: its elements go; the others stay, with no repaint.
  DesignModel::setCurrentRecord(record("LINSFL"));
  const TextGraphic* description = textOf(area().graphicOf(field("LINSFL", "LDESC")));
  ND_Field* price = field("LINSFL", "LPRICE");
  FieldNode(price).logicallyDelete(record("LINSFL"), 1);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kFieldRemoved));
  p.dispatch(*std::make_unique<IEvent>(&p, dn::kFieldRemoved, IEventParameter1(price)));
  EXPECT_EQ(area().graphicOf(price), nullptr);
  EXPECT_FALSE(p.isMessageOnQueue(dn::kRepaint));
  EXPECT_EQ(area().graphicOf(field("LINSFL", "LDESC")), description);
  pump();
  for (const char* name : {"LNNBR", "LITEM", "LDESC", "LQTY"}) {
    ND_Field* f = field("LINSFL", name);
    FieldNode(f).logicallyDelete(record("LINSFL"), 1);
    p.dispatch(*std::make_unique<IEvent>(&p, dn::kFieldRemoved, IEventParameter1(f)));
  }
  EXPECT_TRUE(p.isMessageOnQueue(dn::kRepaint));
  pump();
  EXPECT_EQ(instances(), 0);
}

// Each display size draws its own subfile page, and the page follows its
// keywords as they are changed, dropped and made: a size without a page of
// its own takes the default size's.
TEST_F(DesignPageTest, TheSubfilePageOfEachDisplaySizeFollowsItsKeywords) {
  namespace dn = designnotice;
  DesignPage& p = show("dspf/PARTLST.dds", kDisplay, "PARTSFL PARTFTR");
  pump();
  auto instances = [this] {
    int n = 0;
    for (const auto& g : area().graphics()) n += g->draws(field("PARTSFL", "PARTNO")) ? 1 : 0;
    return n;
  };
  ND_Record* control = record("PARTCTL");
  DesignModel::setCurrentRecord(control);
  auto pageFor = [&](unsigned size) {
    for (ND_Keyword* k = designKeyword(control->recKeywords, TK_SFLPAG); k; k = k->next)
      if (k->token == TK_SFLPAG && !(k->nodeFlags & ND_DROPPED) && KeywordNode(k).displaySizeCondition() == size)
        return k;
    return static_cast<ND_Keyword*>(nullptr);
  };
  EXPECT_EQ(instances(), 8);  // *DS3 SFLPAG(0008)
  ASSERT_TRUE(p.commandToExecute(4230));
  EXPECT_EQ(instances(), 19);  // *DS4 SFLPAG(0019)
  KeywordNode(pageFor(1)).replaceParameter(pageFor(1)->firstParm, short{12}, 1);
  EXPECT_TRUE(p.isMessageOnQueue(dn::kSubfileChange));
  pump();
  EXPECT_EQ(instances(), 12);
  // Without a page of its own the wide screen shows the default size's.
  RecordNode(control).deleteKeyword(pageFor(1), nullptr);
  pump();
  ASSERT_TRUE(p.commandToExecute(4230));
  EXPECT_EQ(instances(), 8);
  KeywordNode(pageFor(0)).replaceParameter(pageFor(0)->firstParm, short{6}, 1);
  pump();
  ASSERT_TRUE(p.commandToExecute(4230));
  EXPECT_EQ(instances(), 6);
  ASSERT_TRUE(p.commandToExecute(4229));
  EXPECT_EQ(instances(), 6);
  picture(*frame, "partlst_subfile_page.png");
  const std::string written = source();
  EXPECT_NE(written.find("SFLPAG(0006)"), std::string::npos) << written;
  EXPECT_EQ(written.find("SFLPAG(0012)"), std::string::npos) << written;
  page.reset();
  model.reset();
  loadText(written, kDisplay);  // verifies with no error
}

}  // namespace

namespace {

// ---- text elements -------------------------------------------------------------------------

TEST(TextClasses, DoubleByteRunsAlternateLeadAndTrailAndSeparatorsSkipTheirMiddle) {
  const std::string mixed = std::string("A") + '\x1E' + "KKLL" + '\x1F' + "B";  // A SO K K L L SI B
  struct Case {
    int k;
    int kind;
  } const cases[] = {{0, textclass::singleByte}, {1, textclass::singleByte}, {2, textclass::shiftOut},
                     {3, textclass::leadByte},   {4, textclass::trailByte},  {5, textclass::leadByte},
                     {6, textclass::trailByte},  {7, textclass::shiftIn},    {8, textclass::singleByte},
                     {9, textclass::singleByte}};
  for (const Case& c : cases) EXPECT_EQ(textclass::at(mixed, c.k), c.kind) << c.k;
  EXPECT_EQ(textclass::separators("ABCD"), "|||||");
  // No line between the two bytes of a double-byte character.
  EXPECT_EQ(textclass::separators(mixed), "|| | ||||");
  EXPECT_EQ(textclass::separators(std::string("\x1E") + "KK" + "\x1F"), "| |||");
  EXPECT_EQ(textclass::separators(""), "|");
}

// Delete reaches every row of a continued-entry field: the caret's index
// runs on over the rows below its first.
TEST_F(DesignPageTest, DeleteReachesTheRowsOfAContinuedEntryField) {
  show("dspf/NOTES.dds", kDisplay, "NOTEPAD");
  ND_Field* ntext = field("NOTEPAD", "NTEXT");  // 300A 6 5 CNTFLD(060): rows 6-10, columns 5-64
  struct Case {
    int row, col;
    int deleted;
    unsigned lengthAfter;
  };
  const Case cases[] = {{10, 64, 1, 299}, {7, 5, 1, 298}, {6, 5, 1, 297}, {11, 5, 0, 297}, {7, 65, 0, 297}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    area().moveCaret(c.row, c.col);
    EXPECT_EQ(area().deleteAtCaret(), c.deleted);
    pump();
    EXPECT_EQ(FieldNode(ntext).length(), c.lengthAfter);
  }
}

// Typing on at the end of a continued-entry field's row goes on at its
// first column of the next row, and the editor is told of the new row; on
// the display's last row the caret refuses to go on and the edit ends.
TEST_F(DesignPageTest, TypingWrapsAContinuedEntryFieldToItsNextRow) {
  show("dspf/NOTES.dds", kDisplay, "NOTEPAD");  // NTEXT 300A 6 5 CNTFLD(060): rows 6-10, columns 5-64
  area().moveCaret(6, 5);
  for (int i = 0; i < 59; ++i) ASSERT_EQ(area().typeAtCaret('W'), 1) << i;
  ASSERT_EQ(area().caretCol(), 64);
  EXPECT_EQ(area().textEditor().notedRow, 0);  // no row change yet
  ASSERT_EQ(area().typeAtCaret('X'), 1);
  EXPECT_EQ(area().caretRow(), 7);
  EXPECT_EQ(area().caretCol(), 5);
  ASSERT_EQ(area().isEditing(), 1);
  EXPECT_EQ(area().textEditor().startRow, 6);
  EXPECT_EQ(area().textEditor().notedRow, 7);
  EXPECT_EQ(area().textEditor().notedCol, 5);
  EXPECT_EQ(area().textEditor().notedOnStartRow, 0);
  // Along the row the editor hears nothing new.
  ASSERT_EQ(area().typeAtCaret('Y'), 1);
  EXPECT_EQ(area().caretCol(), 6);
  EXPECT_EQ(area().textEditor().notedCol, 5);

  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PANEL\n"
      "     A            NOTE         120A  B 23  5CNTFLD(060)\n",
      kDisplay);
  showLoaded(kDisplay, "PANEL");
  area().moveCaret(24, 5);
  for (int i = 0; i < 59; ++i) ASSERT_EQ(area().typeAtCaret('W'), 1) << i;
  ASSERT_EQ(area().isEditing(), 1);
  ASSERT_EQ(area().typeAtCaret('Z'), 1);
  EXPECT_EQ(area().caretRow(), 24);
  EXPECT_EQ(area().caretCol(), 64);
  EXPECT_EQ(area().isEditing(), 0);
}

// A continued-entry field is dragged and key-moved by the cells it covers
// (its width across, its rows down), not by its whole length across one
// row; a drag past the edge is stepped back to the last fitting offset,
// except for a one-line continued field moved within its row, which stays
// at the offset that fitted before.
TEST_F(DesignPageTest, AContinuedEntryFieldMovesByTheCellsItCovers) {
  show("dspf/NOTES.dds", kDisplay, "NOTEPAD");
  ND_Field* ntext = field("NOTEPAD", "NTEXT");  // 300A 6 5 CNTFLD(060): rows 6-10, columns 5-64
  FieldNode notes(ntext);
  ASSERT_EQ(area().selectAtPoint(6, 5, 0), 1);
  // Dragged 35 columns right, it stops where its width meets the edge.
  press(at(6, 5));
  moveTo(at(6, 40));
  EXPECT_EQ(area().dragColumns(), 16);
  EXPECT_EQ(area().dragRows(), 0);
  release(at(6, 40));
  pump();
  EXPECT_EQ(notes.row(0), 6u);
  EXPECT_EQ(notes.column(0), 21u);
  picture(*frame, "notes-continued-dragged.png");
  // With the keys: one row down and back to column 5; a row further than
  // its five rows allow is refused.
  ASSERT_EQ(area().selectAtPoint(6, 21, 0), 1);
  EXPECT_EQ(area().moveSelectionByKey(-16, 1), 1);
  EXPECT_EQ(area().moveSelectionByKey(0, 14), 0);
  area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::esc), 0);
  EXPECT_EQ(area().moveSelectionByKey(-16, 1), 1);
  area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::right), 0);
  pump();
  EXPECT_EQ(notes.row(0), 7u);
  EXPECT_EQ(notes.column(0), 5u);
  const std::string written = source();
  EXPECT_NE(written.find("NTEXT        300A  B  7  5CNTFLD(060)"), std::string::npos) << written;

  // Another continuation width: the same graphic breaks into rows of it.
  const DesignGraphic* before = area().graphicOf(ntext);
  NamedField(ntext).setCNTFLD(30, 1);
  pump();
  const TextGraphic* narrower = textOf(area().graphicOf(ntext));
  ASSERT_EQ(narrower, before);
  EXPECT_EQ(narrower->lineLength, 30);
  EXPECT_TRUE(narrower->covers(16, 34));
  EXPECT_FALSE(narrower->covers(7, 35));
  const std::string narrowed = source();
  EXPECT_TRUE(narrowed.find("CNTFLD(030)") != std::string::npos || narrowed.find("CNTFLD(30)") != std::string::npos)
      << narrowed;
  NamedField(ntext).setCNTFLD(60, 1);
  pump();

  // The move check's arithmetic: width 10, length 15 (two rows, five columns
  // on the last) moved four columns left may be adjusted, five may not; a
  // one-line field moved within its row may not.
  NamedField(ntext).setCNTFLD(10, 1);
  notes.setLength(15);
  pump();
  const DesignGraphic* g = area().graphicOf(ntext);
  ASSERT_NE(g, nullptr);
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  struct Case {
    unsigned length;
    int dx, dy, answer;
  } const cases[] = {{15, -4 * cw, 0, 1}, {15, -5 * cw, 0, 0}, {15, 3 * cw, 2 * ch, 1},
                     {8, 0, 0, 0},        {8, 7 * cw, 0, 0},   {8, 0, ch, 1}};
  for (const Case& c : cases) {
    notes.setLength(c.length);
    EXPECT_EQ(area().continuedFieldCheck(*g, c.dx, c.dy), c.answer) << c.length << " " << c.dx << "," << c.dy;
  }
  // The one-line field dragged past the edge within its row keeps the
  // offset that fitted last.
  pump();
  ASSERT_EQ(area().selectAtPoint(7, 5, 0), 1);
  press(at(7, 5));
  moveTo(at(7, 20));
  EXPECT_EQ(area().dragColumns(), 15);
  moveTo(at(7, 78));
  EXPECT_EQ(area().dragColumns(), 15);
  release(at(7, 78));
  pump();
  EXPECT_EQ(notes.column(0), 20u);
  this->page.reset();
  model.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// A continued-entry field goes on below its first cell, its width a row;
// column separators set on the page show on it; its character classes are
// read at the pixel.
TEST_F(DesignPageTest, AContinuedEntryFieldBreaksIntoRowsOfItsWidth) {
  show("dspf/NOTES.dds", kDisplay, "NOTEPAD");
  const TextGraphic* notes = textOf(area().graphicOf(field("NOTEPAD", "NTEXT")));  // 300A 6 5 CNTFLD(060)
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->lineLength, 60);
  EXPECT_EQ(notes->wrapAt, 0);
  struct Case {
    int row, col;
    bool covered;
  } const cases[] = {{6, 5, true}, {6, 64, true}, {6, 65, false}, {7, 5, true}, {10, 64, true},
                     {11, 5, false}, {6, 4, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(notes->covers(c.row, c.col) != 0, c.covered) << c.row << "," << c.col;
    EXPECT_EQ(area().graphicAt(c.row, c.col) == notes, c.covered) << c.row << "," << c.col;
  }
  int r = 0, c = 0;
  notes->cellOf(61, r, c);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(c, 6);

  // Column separators on the subject field through the attribute command.
  ND_Field* subject = field("NOTEPAD", "NSUBJ");
  ASSERT_EQ(area().selectAtPoint(3, 15, 0), 1);
  ASSERT_EQ(area().setSelectedAttribute(designattr::CS, 1), 1);
  pump();
  const TextGraphic* drawn = textOf(area().graphicOf(subject));
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->attributes & designattr::CS);
  area().deselectAll();
  picture(*frame, "design-continued-entry.png");

  // Character classes at the pixel: a plain text is single-byte, and so is
  // empty space; a double-byte run shows its classes.
  const auto pixel = [](int row, int col) {
    return IPoint((col - 1) * DesignFont::cellWidth + DesignFont::halfWidth,
                  (row - 1) * DesignFont::cellHeight + DesignFont::halfHeight);
  };
  EXPECT_EQ(area().charKind(pixel(3, 16)), textclass::singleByte);
  EXPECT_EQ(area().charKind(pixel(20, 70)), textclass::singleByte);
  TextGraphic* shownNotes = textOf(area().graphicOf(field("NOTEPAD", "NTEXT")));
  shownNotes->text = IString(std::string("AB") + '\x1E' + "KKLL" + '\x1F');
  EXPECT_EQ(area().charKind(pixel(6, 7)), textclass::shiftOut);
  EXPECT_EQ(area().charKind(pixel(6, 8)), textclass::leadByte);
  EXPECT_EQ(area().charKind(pixel(6, 9)), textclass::trailByte);
  EXPECT_EQ(area().charKind(pixel(6, 12)), textclass::shiftIn);
  EXPECT_EQ(area().charKind(pixel(6, 13)), textclass::singleByte) << "past the text";
  // The caret's arrows pass a double-byte character whole and rest on no
  // shift marker and no second byte.
  const auto arrow = [this](IKeyboardEvent::VirtualKey k) {
    area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(k), 0);
    return area().caretCol();
  };
  area().moveCaret(6, 6);
  EXPECT_EQ(arrow(IKeyboardEvent::right), 8) << "over the shift-out";
  EXPECT_EQ(arrow(IKeyboardEvent::right), 10) << "a character at a time";
  EXPECT_EQ(arrow(IKeyboardEvent::right), 13) << "over the shift-in";
  EXPECT_EQ(arrow(IKeyboardEvent::left), 10) << "back over the shift-in to the first byte";
  EXPECT_EQ(arrow(IKeyboardEvent::left), 8);
  EXPECT_EQ(arrow(IKeyboardEvent::left), 6);
  area().moveCaret(6, 9);
  EXPECT_EQ(arrow(IKeyboardEvent::down), 9) << "another row, the column kept";
  // The column ruler marks both cells of a double-byte character, from its
  // first; one cell elsewhere.
  ASSERT_NE(page->rulers(), nullptr);
  area().moveCaret(6, 8);
  EXPECT_TRUE(page->rulers()->columns().isMarkerWide());
  EXPECT_EQ(page->rulers()->columns().marker(), 8);
  area().moveCaret(6, 6);
  EXPECT_FALSE(page->rulers()->columns().isMarkerWide());
  EXPECT_EQ(page->rulers()->columns().marker(), 6);
}

// A printer file laid out by "+n" prints each field n positions behind the
// end of the one before it on the line; the columns stay as they were read.
TEST_F(DesignPageTest, RelativePrintPositionsCountFromTheEndOfTheFieldBefore) {
  show("prtf/SLSRPT.dds", kPrinter, "SLSHDR SLSDTL SLSTOT");
  std::map<std::string, int> columns;
  for (const auto& g : area().graphics())
    if (auto* t = dynamic_cast<const TextGraphic*>(g.get()); t && g->item) columns[t->text.str()] = g->col;
  const struct {
    const char* text;
    int column;
  } cases[] = {
      {"Sales by Representative", 2}, {"Run date", 35},  // 2 + 23 + 10
      {"Time", 57}, {"Page", 75},                        // behind DATE's and TIME's 8
      {"OOOOO", 2}, {"OOOOOOOOOOOOOOOOOOOOOOOOO", 9}, {"OOO", 36}, {"6666666", 42},
      {"666666666.66", 52}, {"666.66", 69}, {"%", 76},  // edited lengths count
      {"Total", 30}, {"666666666", 39}, {"66666666666.66", 52},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(columns.count(c.text) ? columns[c.text] : 0, c.column) << c.text;
  }
  EXPECT_EQ(FieldNode(field("SLSDTL", "SRNAME")).column(0), 2u);

  // Moved, a field keeps its gap behind the one before and the fields after
  // it follow; moved into the field before, it takes an absolute position.
  int row = 0;
  for (const auto& g : area().graphics())
    if (g->item == field("SLSDTL", "SRNAME")) row = g->row;
  ASSERT_GT(row, 0);
  area().selectAtPoint(row, 9, 0);
  ASSERT_EQ(area().moveSelection(0, 3), 1);
  EXPECT_EQ(field("SLSDTL", "SRNAME")->col[0], 5);
  EXPECT_EQ(field("SLSDTL", "SRNAME")->posMarks[0].colMark, '+');
  ASSERT_NE(area().graphicAt(row, 39), nullptr);
  EXPECT_EQ(area().graphicAt(row, 39)->item, static_cast<void*>(field("SLSDTL", "SREGN")));
  area().selectAtPoint(row, 39, 0);
  ASSERT_EQ(area().moveSelection(0, -10), 1);
  EXPECT_EQ(field("SLSDTL", "SREGN")->col[0], 29);
  EXPECT_EQ(field("SLSDTL", "SREGN")->posMarks[0].colMark, '=');
}

// Every character draws in one cell: a byte of the workstation's code page
// as its character, a UTF-8 text by its characters, a double-byte run's
// markers as blanks and its characters over their two cells.
TEST(TextCells, ACharacterBeyondAsciiIsOneCellOfItsOwnCharacter) {
  const struct {
    const char* text;
    std::vector<std::string> cells;
  } cases[] = {
      {"N\xb0", {"N", "\u00b0"}},                       // Latin-1
      {"N\u00b0", {"N", "\u00b0"}},                     // UTF-8
      {"\u7d42\u4e86", {"\u7d42", "\u4e86"}},
      {"a\xc3", {"a", "\u00c3"}},                       // a sequence cut short: Latin-1
      {"\x1e\x8a\xbf\x1f\xe9", {" ", "\u6f22", "", " ", "\u00e9"}},  // a double-byte run
      {"\x80 5", {"\u20ac", " ", "5"}},                                   // only the 1252 page has it
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(textclass::cells(c.text), c.cells) << c.text;
}

// A printer constant whose text stands on a line of its own is known and
// drawn by that text, not by a sample of its length.
TEST_F(DesignPageTest, APrinterConstantWrittenBelowItsPositionShowsItsText) {
  loadText("     A          R HEADER                    SKIPB(5)\n"
           "     A                                     3\n"
           "     A                                      'Company Sample'\n"
           "     A                                   +28\n"
           "     A                                      'Vat N\xb0'\n",
           kPrinter);
  showLoaded(kPrinter, "HEADER");
  std::vector<std::pair<std::string, int>> shown;
  for (const auto& g : area().graphics())
    if (auto* t = dynamic_cast<const TextGraphic*>(g.get()); t && g->item) shown.emplace_back(t->text.str(), g->col);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::pair<std::string, int>("Company Sample", 3)));
  EXPECT_EQ(shown[1].second, 3 + 14 + 28);
  // The Latin-1 byte is one cell, shown as its character.
  EXPECT_EQ(textclass::shown(shown[1].first), "Vat N\u00b0");
  auto* first = static_cast<ND_Field*>(QryFirst(record("HEADER"), NT_FIELD));
  ASSERT_NE(CrtFldTextChain(DDSModel::filePtr(), first), nullptr);
  EXPECT_STREQ(QryTxtDataPtr(first->fieldText), "Company Sample");
  EXPECT_EQ(FieldNode(first).name().str(), "Company Sample");
}

// A field by reference whose host cannot be asked is drawn the length
// written with it; without one it is a marked placeholder that keeps to its
// row, on a screen and on a printed page.
TEST_F(DesignPageTest, AReferenceWithoutItsHostIsDrawnItsOwnLengthOrAPlaceholder) {
  const struct {
    uint8_t kind;
    const char* source;
    const char* records;
  } files[] = {
      {kDisplay,
       "     A                                      REF(*LIBL/AGENTS)\n"
       "     A          R SCREEN\n"
       "     A            AGNTNM    R   10   B  3 70\n"
       "     A            AGNTID    R        O  4 75\n"
       "     A                                  5  2'After'\n",
       "SCREEN"},
      {kPrinter,
       "     A                                      REF(*LIBL/AGENTS)\n"
       "     A          R LINE                      SPACEB(1)\n"
       "     A            AGNTNM    R   10   O     2\n"
       "     A            AGNTID    R        O    +1\n"
       "     A                                    +1'After'\n",
       "LINE"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.source);
    loadText(f.source, f.kind);
    showLoaded(f.kind, f.records);
    std::map<std::string, const DesignGraphic*> drawn;
    for (const auto& g : area().graphics())
      if (g->kind != DesignGraphic::grid && g->item && static_cast<anynode*>(g->item)->nodeType == NT_FIELD)
        drawn[static_cast<ND_Field*>(g->item)->fieldName] = g.get();
    ASSERT_TRUE(drawn.count("AGNTNM") && drawn.count("AGNTID"));
    const auto* named = dynamic_cast<const TextGraphic*>(drawn["AGNTNM"]);
    const auto* unsized = dynamic_cast<const TextGraphic*>(drawn["AGNTID"]);
    ASSERT_TRUE(named && unsized);
    EXPECT_EQ(named->text.str().size(), 10u);
    EXPECT_EQ(unsized->text.str(), f.kind == kDisplay ? "<AGNTI" : "<AGNTID>");
    EXPECT_FALSE(unsized->wrapsOver());
    // What follows stays where it was: on a screen its own place, on the
    // page behind the model's length of the field (31 made up).
    const TextGraphic* after = nullptr;
    for (const auto& g : area().graphics())
      if (auto* t = dynamic_cast<const TextGraphic*>(g.get()); t && t->text.str() == "After") after = t;
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->row, f.kind == kDisplay ? 5 : unsized->row);
    EXPECT_EQ(after->col, f.kind == kDisplay ? 2 : 13 + 31 + 1);
  }
}

// A skip to a line above the current one goes to the next page: a marked
// row stands for the break, lines and fields go on below it, and the row
// itself takes no new line.
// The printer palette's count of sample instances gives every field of the
// current record one sample text per instance; the page prints the record
// once per instance with that instance's texts, and the count is saved.
TEST_F(DesignPageTest, APrintedRecordShowsOneCopyPerSampleInstance) {
  Settings::setPaletteOn(1);
  DesignPage& p = show("prtf/INVOICE.dds", kPrinter, "INVLIN INVTOT");
  DesignPalette& palette = p.palette();
  ASSERT_EQ(palette.isBuilt(), 1);
  DesignModel::setCurrentRecord(record("INVLIN"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  ISpinButton* instances = palette.numberField(DesignPalette::instancesField);
  ASSERT_NE(instances, nullptr);
  EXPECT_TRUE(instances->isEnabled());
  EXPECT_EQ(instances->value(), 1);
  auto texts = [this](const char* name) {
    int n = 0;
    for (ND_Fldtext* t = field("INVLIN", name)->fieldText; t; t = t->next) ++n;
    return n;
  };
  // The rows INVLIN's own fields and its samples are drawn on, and INVTOT's.
  auto rowsOf = [this](const char* recordName, unsigned char kind) {
    std::set<int> rows;
    for (const auto& g : area().graphics())
      if (g->record == record(recordName) && g->kind == kind) rows.insert(g->row);
    return std::vector<int>(rows.begin(), rows.end());
  };
  const std::vector<int> single = rowsOf("INVLIN", DesignGraphic::field);
  ASSERT_EQ(single.size(), 1u);
  const int first = single.front(), total = rowsOf("INVTOT", DesignGraphic::field).front();
  EXPECT_TRUE(rowsOf("INVLIN", DesignGraphic::sample).empty());

  const struct {
    long typed;
    int count;  // the instances the record has afterwards
    unsigned long beeps;
  } steps[] = {{3, 3, 0}, {2, 2, 0}, {0, 2, 1}, {100, 2, 1}, {4, 4, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    const unsigned long before = IApplication::beepCount();
    enterNumber(*instances, step.typed);
    pump();
    EXPECT_EQ(IApplication::beepCount() - before, step.beeps);
    EXPECT_EQ(sampleinstances::countOf(record("INVLIN")), step.count);
    for (const char* name : {"LITEM", "LDESC", "LQTY", "LPRICE", "LAMT"}) EXPECT_EQ(texts(name), step.count) << name;
    // SPACEB(1): each copy one line below the last; the total after them.
    std::vector<int> copies;
    for (int i = 1; i < step.count; ++i) copies.push_back(first + i);
    EXPECT_EQ(rowsOf("INVLIN", DesignGraphic::sample), copies);
    EXPECT_EQ(rowsOf("INVLIN", DesignGraphic::field), single);
    EXPECT_EQ(rowsOf("INVTOT", DesignGraphic::field).front(), total + step.count - 1);
  }
  // Each instance shows its own text: the second one's LDESC typed anew.
  ASSERT_EQ(ChgTxtData(field("INVLIN", "LDESC")->fieldText->next, "Second line"), 1);
  area().layout();
  bool found = false;
  for (const auto& g : area().graphics())
    found |= g->kind == DesignGraphic::sample && g->row == first + 1 && textOf(g.get())->text.str() == "Second line";
  EXPECT_TRUE(found);
  picture(*frame, "invoice_instances.png");
  // The count goes with the design and comes back with it.
  const std::string written = source();
  page.reset();
  loadText(written, kPrinter);
  EXPECT_EQ(sampleinstances::countOf(record("INVLIN")), 4);
  showLoaded(kPrinter, "INVLIN INVTOT");
  EXPECT_EQ(rowsOf("INVLIN", DesignGraphic::sample), (std::vector<int>{first + 1, first + 2, first + 3}));
}

// A display file's palette has the count too: the subfile record's
// instances after the first show that instance's sample texts, those past
// the count the field's own; the count is saved with the record and a
// display record without instances of its own gets no line for it.
TEST_F(DesignPageTest, ADisplaySubfileShowsEachSampleInstancesOwnTexts) {
  Settings::setPaletteOn(1);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  DesignPalette& palette = p.palette();
  ASSERT_EQ(palette.isBuilt(), 1);
  ISpinButton* instances = palette.numberField(DesignPalette::instancesField);
  ASSERT_NE(instances, nullptr);
  const std::string untouched = source();
  EXPECT_EQ(untouched.find("%%RI"), std::string::npos);
  DesignModel::setCurrentRecord(record("LINSFL"));
  p.area().showRecord(p.model()->currentRecord());
  pump();
  EXPECT_TRUE(instances->isEnabled());
  EXPECT_EQ(instances->value(), 1);
  // Refused counts beep and change nothing.
  for (long typed : {0L, 100L}) {
    const unsigned long before = IApplication::beepCount();
    enterNumber(*instances, typed);
    pump();
    EXPECT_EQ(IApplication::beepCount() - before, 1u) << typed;
    EXPECT_EQ(sampleinstances::countOf(record("LINSFL")), 1) << typed;
  }
  enterNumber(*instances, 3);
  pump();
  EXPECT_EQ(sampleinstances::countOf(record("LINSFL")), 3);
  ND_Field* description = field("LINSFL", "LDESC");
  ASSERT_NE(description->fieldText, nullptr);
  ASSERT_NE(description->fieldText->next, nullptr);
  ASSERT_EQ(ChgTxtData(description->fieldText->next, "Second line"), 1);
  area().layout();
  // LDESC at column 24 of row 7; the copies below it, SFLPAG(14) of them.
  std::map<int, std::string> shownAt;
  for (const auto& g : area().graphics())
    if (g->record == record("LINSFL") && g->kind == DesignGraphic::sample && g->col == 24)
      shownAt[g->row] = textOf(g.get())->text.str();
  ASSERT_GE(shownAt.size(), 2u);
  EXPECT_EQ(shownAt[8], "Second line");
  EXPECT_NE(shownAt[9], "Second line");
  EXPECT_EQ(shownAt[9].size(), 30u) << "past the count: the field's own sample";
  picture(*frame, "ordlin_instances.png");
  const std::string written = source();
  const size_t line = written.find("%%RI");
  ASSERT_NE(line, std::string::npos) << written;
  EXPECT_NE(written.substr(line, written.find('\n', line) - line).find("00002"), std::string::npos) << written;
  page.reset();
  loadText(written, kDisplay);  // verifies
  EXPECT_EQ(sampleinstances::countOf(record("LINSFL")), 3);
  EXPECT_EQ(sampleinstances::countOf(record("LINFTR")), 1);
}

TEST_F(DesignPageTest, APrinterSkipBackwardsStartsANewPageUnderAMarkedRow) {
  show("prtf/APCHECK.dds", kPrinter, "CHKBODY CHKSTUB");  // SKIPB(20), then SKIPB(3)
  const TextGraphic* payee = textOf(area().graphicOf(field("CHKBODY", "CPAYEE")));
  const TextGraphic* memo = textOf(area().graphicOf(field("CHKBODY", "CMEMO")));
  const TextGraphic* vendor = textOf(area().graphicOf(field("CHKSTUB", "CVEND")));
  ASSERT_TRUE(payee && memo && vendor);
  // Each page starts with its marked top line: page 1's is row 1.
  EXPECT_EQ(payee->row, 21);
  EXPECT_EQ(memo->row, 26);
  std::vector<const TextGraphic*> marks;
  for (const auto& g : area().graphics())
    if (g->kind == DesignGraphic::pageMark) marks.push_back(textOf(g.get()));
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0]->row, 1);
  EXPECT_EQ(marks[0]->text.str().rfind("Page 1 --", 0), 0u) << marks[0]->text.str();
  const TextGraphic* mark = marks[1];
  EXPECT_EQ(mark->row, 27);
  EXPECT_EQ(mark->text.str().rfind("Page 2 --", 0), 0u) << mark->text.str();
  EXPECT_EQ(mark->length, model->columns());
  EXPECT_EQ(vendor->row, 30);  // line 3 of page 2
  EXPECT_EQ(area().graphicAt(27, 1), nullptr) << "the mark is no object";
  const auto& lines = linesOf(*model);
  ASSERT_GE(lines.size(), 30u);
  for (size_t top : {0u, 26u}) {
    EXPECT_TRUE(lines[top].pageStart) << top;
    EXPECT_EQ(lines[top].record, nullptr) << top;
  }
  DesignModel::setCurrentRecord(record("CHKSTUB"));
  for (int top : {1, 27}) {
    EXPECT_EQ(area().addLine(top), 0) << top;
    EXPECT_TRUE(shown(DesignArea::kMsgNoLineAdded)) << top;
    EXPECT_EQ(area().deleteLine(top), 0) << top;
  }
  picture(*frame, "design-page-break.png");

  // In file order there is no break: the stub prints at line 3, the body at 20.
  page.reset();
  model.reset();
  frame.reset();
  show("prtf/APCHECK.dds", kPrinter, "CHKSTUB CHKBODY");
  int marks1 = 0;
  for (const auto& g : area().graphics()) marks1 += g->kind == DesignGraphic::pageMark ? 1 : 0;
  EXPECT_EQ(marks1, 1);  // page 1's alone
  EXPECT_EQ(area().graphicOf(field("CHKSTUB", "CVEND"))->row, 4);
  EXPECT_EQ(area().graphicOf(field("CHKBODY", "CPAYEE"))->row, 21);
}

// The tip goes below the object, or above it at the bottom of the area.
TEST_F(DesignPageTest, TheTipWindowGoesBelowTheObjectOrAboveItAtTheBottom) {
  show("dspf/NOTES.dds", kDisplay, "NOTEPAD");
  const TextGraphic* subject = textOf(area().graphicOf(field("NOTEPAD", "NSUBJ")));  // row 3
  ASSERT_NE(subject, nullptr);
  area().showTip(*subject, IString("NSUBJ 50A"));
  ASSERT_NE(area().tip(), nullptr);
  IStaticText* tip = area().tip();
  EXPECT_EQ(tip->id(), DesignArea::tipId);
  EXPECT_EQ(tip->text().str(), "NSUBJ 50A");
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->position().y(), 3L * DesignFont::cellHeight);
  EXPECT_EQ(tip->position().x(), (subject->col - 1L) * DesignFont::cellWidth + 1);
  EXPECT_EQ(tip->size().width(), 9L * DesignFont::cellWidth);
  // The design's colours: a display file's default foreground (green) on
  // its background (black).
  EXPECT_EQ(tip->foregroundColor().asRGBLong(), IColor(IColor::green).asRGBLong());
  EXPECT_EQ(tip->backgroundColor().asRGBLong(), IColor(IColor::black).asRGBLong());
  picture(*frame, "design-tip.png");
  // An object on the last row: the tip goes above it, in the same window.
  const std::unique_ptr<DesignGraphic> bottom = subject->clone();
  bottom->row = area().rows();
  area().showTip(*bottom, IString("last row"));
  EXPECT_EQ(area().tip(), tip);
  EXPECT_EQ(tip->position().y(), (area().rows() - 2L) * DesignFont::cellHeight);
  area().hideTip();
  EXPECT_FALSE(tip->isVisible());
}

// With the fly-over help on, the pointer over a field shows the field's
// description in the tip; over a constant without one, or with the help
// off, no tip shows.
TEST_F(DesignPageTest, ThePointerOverAFieldShowsItsDescriptionInTheTip) {
  Settings::setTooltipOptions(1);
  DesignPage& p = show("dspf/DATAENT.dds", kDisplay, "ENTRY");
  p.showTooltips();
  ASSERT_EQ(p.tooltipsShown(), 1);
  moveTo(at(5, 13));  // ECUST
  ASSERT_NE(area().tip(), nullptr);
  EXPECT_TRUE(area().tip()->isVisible());
  EXPECT_EQ(area().tip()->text().str(), "Customer number");
  EXPECT_EQ(area().descriptionKept().str(), "Customer number");
  EXPECT_EQ(area().tip()->position().y(), 5L * DesignFont::cellHeight);
  picture(*frame, "dataent-field-description.png");
  moveTo(at(5, 3));  // the constant 'Customer'
  EXPECT_FALSE(area().tip()->isVisible());
  EXPECT_EQ(area().descriptionKept().str(), "");
  moveTo(at(6, 13));  // EINV: no TEXT
  EXPECT_FALSE(area().tip()->isVisible());
  moveTo(at(5, 13));
  EXPECT_TRUE(area().tip()->isVisible());
  moveTo(at(12, 40));  // an empty cell
  EXPECT_FALSE(area().tip()->isVisible());
  Settings::setTooltipOptions(0);
  p.showTooltips();
  moveTo(at(5, 13));
  EXPECT_FALSE(area().tip()->isVisible());
}

// The object combo lists the current record's named fields; choosing one
// takes the caret to that field (the selection stays as it was).
TEST_F(DesignPageTest, ChoosingAFieldInTheObjectComboTakesTheCaretToIt) {
  Settings::setToolBarOn(1);
  DesignPage& p = show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  ASSERT_EQ(p.toolBar().isBuilt(), 1);
  area().selectAtPoint(4, 22, 0);  // ORDNBR
  pump();
  IComboBox* objects = p.toolBar().combo(DesignToolBar::objectCombo);
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->count(), 13u);
  EXPECT_EQ(objects->itemText(0).str(), "ORDNBR");
  EXPECT_EQ(objects->itemText(12).str(), "CMNT2");
  EXPECT_EQ(objects->locateText(IString("DATE")), IBaseListControl::notFound) << "no constants";
  objects->select(objects->locateText(IString("CMNT2")));
  pump();
  EXPECT_EQ(area().caretRow(), 15);
  EXPECT_EQ(area().caretCol(), 22);
  EXPECT_EQ(area().selection().current(), area().graphicOf(field("HEADER", "ORDNBR")));
  EXPECT_EQ(area().showObject(field("HEADER", "ORDNBR")), 1);
  EXPECT_EQ(area().caretRow(), 4);
  EXPECT_EQ(area().showObject(nullptr), 0);
}

// A number with an edit code or word is typed over its digits only: the
// caret steps over its commas and decimal point, a character typed on one
// of them is refused, the digit after the last one makes the number one
// longer, and what is taken is the digits (the edit characters the field
// shows do not make the text refused).
TEST_F(DesignPageTest, AnEditedNumberIsTypedOverItsDigitsOnly) {
  show("dspf/ACCTBAL.dds", kDisplay, "ACCTDTL");
  auto shown = [&](const char* name) { return textOf(area().graphicOf(field("ACCTDTL", name)))->text.str(); };
  auto typeAt = [&](int row, int col, const std::string& text) {
    area().moveCaret(row, col);
    int taken = 0;
    for (char c : text) taken += area().typeAtCaret(c);
    return taken;
  };
  FieldNode limit(field("ACCTDTL", "CRDLIM"));  // 9Y 0 EDTCDE(1) at 9,22
  ASSERT_EQ(typeAt(9, 22, "12345"), 5);
  EXPECT_EQ(area().caretCol(), 27);
  ASSERT_EQ(area().endPendingEdit(), 1);
  EXPECT_EQ(shown("CRDLIM"), "123,459,999");
  // Typed over again: the comma is stepped over.
  ASSERT_EQ(typeAt(9, 23, "777"), 3);
  EXPECT_EQ(area().caretCol(), 27) << "from 23 to 24, past the comma to 26, then 27";
  ASSERT_EQ(area().endPendingEdit(), 1);
  EXPECT_EQ(shown("CRDLIM"), "177,759,999");
  EXPECT_EQ(limit.length(), 9u);
  EXPECT_EQ(typeAt(9, 25, "1"), 0) << "on the comma";
  EXPECT_FALSE(area().isEditing());
  // Typed on past the last digit: one digit more.
  ASSERT_EQ(typeAt(9, 32, "98"), 2);
  ASSERT_EQ(area().endPendingEdit(), 1);
  EXPECT_EQ(limit.length(), 10u);
  EXPECT_EQ(limit.decimals(), 0u);

  // A number with decimals keeps them: its decimal point is stepped over.
  FieldNode balance(field("ACCTDTL", "BAL"));  // 11Y 2 EDTCDE(J) at 8,22
  const std::string before = shown("BAL");
  const size_t point = before.find('.');
  ASSERT_NE(point, std::string::npos);
  EXPECT_EQ(typeAt(8, 22 + int(point), "5"), 0) << "on the decimal point";
  ASSERT_EQ(typeAt(8, 22 + int(point) - 1, "12"), 2);
  EXPECT_EQ(area().caretCol(), 22 + int(point) + 2) << "over the point to the second decimal";
  ASSERT_EQ(area().endPendingEdit(), 1);
  EXPECT_EQ(balance.length(), 11u);
  EXPECT_EQ(balance.decimals(), 2u);
  EXPECT_NE(shown("BAL").find("1.2"), std::string::npos) << shown("BAL");
  picture(*frame, "acctbal-edited-typed.png");

  const std::string written = source();
  EXPECT_NE(written.find("CRDLIM        10Y 0B"), std::string::npos) << written;
  reloadWritten(written, kDisplay);
}

// A selected window or help area moves with the row commands and the keys
// as the fields do, through the model (its keyword takes the new place),
// and never off the screen.
TEST_F(DesignPageTest, ASelectedWindowOrHelpAreaMovesThroughTheModel) {
  const struct {
    const char* corpus;
    const char* record;
    int row, col;  // a cell of the window's border or the help area
    int up;        // the row command's direction
    const char* written;
  } cases[] = {
      {"dspf/ADJWIN.dds", "ADJW", 5, 30, 0, "WINDOW(6 15 11 50)"},
      {"dspf/EMPINQ.dds", "EMPSCR", 23, 70, 1, "HLPARA(22 1 22 80)"},
  };
  Settings::setShowHelpAreas(1);
  for (const auto& c : cases) {
    show(c.corpus, kDisplay, c.record);
    ASSERT_EQ(area().selectAtPoint(c.row, c.col, 0), 1) << c.record;
    const DesignGraphic* frame0 = area().selection().current();
    ASSERT_NE(frame0, nullptr);
    ASSERT_TRUE(frame0->kind == DesignGraphic::windowBorder || frame0->kind == DesignGraphic::helpArea);
    const int row = frame0->row;
    const std::string unmoved = source();
    EXPECT_EQ(area().moveByRow(c.up), 1) << c.record;
    ASSERT_NE(area().selection().current(), nullptr) << "still selected";
    EXPECT_EQ(area().selection().current()->row, row + (c.up ? -1 : 1));
    const std::string written = source();
    EXPECT_NE(written.find(c.written), std::string::npos) << written;
    // One undo step takes it back.
    CommonView::undoStack.undo();
    area().layout();
    EXPECT_EQ(source(), unmoved);
    ASSERT_EQ(area().selectAtPoint(c.row, c.col, 0), 1);
    EXPECT_EQ(area().selection().current()->row, row);
    // Past the screen's edge the move is refused and nothing changes.
    int moves = 0;
    while (moves < 30 && area().moveByRow(c.up)) ++moves;
    const DesignGraphic* last = area().selection().current();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(c.up ? last->row : last->row + last->height - 1, c.up ? 1 : area().rows()) << c.record;
    if (std::string(c.record) == "ADJW") picture(*frame, "adjwin-window-moved.png");
    reloadWritten(source(), kDisplay);
  }
  Settings::setShowHelpAreas(0);
}

// A press takes a help area only on the ring of 3 pixels inside its edge;
// one in its middle passes it by. HLPARA(23 1 23 80) of EMPSCR, one row.
TEST_F(DesignPageTest, AHelpAreaIsHitOnlyOnTheRingInsideItsEdge) {
  Settings::setShowHelpAreas(1);
  show("dspf/EMPINQ.dds", kDisplay, "EMPSCR");
  const long cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  const long left = 0, top = 22 * ch, middleX = 69 * cw + DesignFont::halfWidth, right = 80 * cw;
  const struct {
    const char* where;
    long x, y;
    bool hit;
  } presses[] = {{"top pixel", middleX, top, true},
                 {"third pixel from the top", middleX, top + 2, true},
                 {"fourth pixel from the top", middleX, top + 3, false},
                 {"middle", middleX, top + ch / 2, false},
                 {"third pixel from the bottom", middleX, top + ch - 3, true},
                 {"left edge", left + 1, top + ch / 2, true},
                 {"fourth pixel from the left", left + 3, top + ch / 2, false},
                 {"right edge", right - 1, top + ch / 2, true}};
  for (const auto& c : presses) {
    SCOPED_TRACE(c.where);
    area().selection().clear();
    press(atPixel(c.x, c.y));
    release(atPixel(c.x, c.y));
    pump();
    const DesignGraphic* current = area().selection().current();
    EXPECT_EQ(current && current->kind == DesignGraphic::helpArea, c.hit);
  }
  Settings::setShowHelpAreas(0);
}

// A help area dragged with the second button is copied where it is let go
// (the model places a second help specification there) or moved there.
TEST_F(DesignPageTest, AHelpAreaDraggedWithTheSecondButtonIsCopiedOrMoved) {
  Settings::setShowHelpAreas(1);
  DesignPage& p = show("dspf/EMPINQ.dds", kDisplay, "EMPSCR");
  auto helps = [this] {
    int n = 0;
    for (void* h = QryFirst(record("EMPSCR"), NT_HELP); h; h = QryNxt(h))
      n += (static_cast<ND_Help*>(h)->nodeFlags & ND_DROPPED) ? 0 : 1;
    return n;
  };
  // A help area is taken by the ring of 3 pixels inside its edge: the
  // top pixel row of its cell.
  auto edgeOf = [](int row, int col) {
    return atPixel((col - 1) * DesignFont::cellWidth + DesignFont::halfWidth, (row - 1) * DesignFont::cellHeight + 1);
  };
  auto drag = [&](int fromRow, int toRow) {
    area().sendEvent(IMessageId::button2Down, 0, edgeOf(fromRow, 70));
    moveTo(at(toRow, 70));
    area().sendEvent(IMessageId::button2Up, 0, at(toRow, 70));
    pump();
  };
  const int before = helps();
  ASSERT_EQ(area().selectAtPoint(23, 70, 0), 1);  // HLPARA(23 1 23 80)
  // While dragged it follows the pointer.
  area().sendEvent(IMessageId::button2Down, 0, edgeOf(23, 70));
  moveTo(at(20, 70));
  pump();
  picture(*frame, "empinq-help-dragged.png");
  area().sendEvent(IMessageId::button2Up, 0, at(20, 70));
  ASSERT_TRUE(p.commandToExecute(DesignArea::kTransferCancel));
  EXPECT_EQ(helps(), before);
  drag(23, 22);
  EXPECT_EQ(area().transferRows(), -1);
  ASSERT_NE(p.lastPopUp(), nullptr);
  ASSERT_TRUE(p.lastPopUp()->containsItem(DesignArea::kTransferCopy));
  ASSERT_TRUE(p.commandToExecute(DesignArea::kTransferCopy));
  EXPECT_EQ(helps(), before + 1);
  std::string written = source();
  EXPECT_NE(written.find("HLPARA(23 1 23 80)"), std::string::npos) << written;
  EXPECT_NE(written.find("HLPARA(22 1 22 80)"), std::string::npos) << written;
  // The copy is the selection; the original, moved, goes one row down.
  ASSERT_NE(area().selection().current(), nullptr);
  EXPECT_EQ(area().selection().current()->row, 22);
  EXPECT_EQ(area().selection().graphics().size(), 1u);
  ASSERT_EQ(area().selectAtPoint(23, 70, 0), 1);
  drag(23, 24);
  ASSERT_TRUE(p.commandToExecute(DesignArea::kTransferMove));
  EXPECT_EQ(helps(), before + 1);
  written = source();
  EXPECT_NE(written.find("HLPARA(24 1 24 80)"), std::string::npos) << written;
  EXPECT_NE(written.find("HLPARA(22 1 22 80)"), std::string::npos) << written;
  EXPECT_EQ(written.find("HLPARA(23 1 23 80)"), std::string::npos) << written;
  picture(*frame, "empinq-help-copied-moved.png");
  Settings::setShowHelpAreas(0);
  reloadWritten(written, kDisplay);
}

}  // namespace

namespace {

// Pull-downs open in a window below the menu bar, as large as their
// choices; overlays lie over the ordinary records, the current one on top;
// with the setting only the current pull-down shows.
TEST_F(DesignPageTest, PullDownsOpenBelowTheMenuBarOverTheOtherRecords) {
  Settings::setShowActivePulldownOnly(0);
  show("dspf/MENUBAR.dds", kDisplay, "ACTBAR PULFILE PULEDIT MAINPNL");
  DesignModel::setCurrentRecord(record("PULFILE"));
  area().layout();
  struct Border {
    int row, col, height, length;
  };
  auto borderOf = [&](const char* name) -> std::optional<Border> {
    for (const auto& g : area().graphics())
      if (g->kind == DesignGraphic::windowBorder && g->record == record(name))
        return Border{g->row, g->col, g->height, g->length};
    return std::nullopt;
  };
  // PULFILE: four choices of at most 7 characters ("Open..."), the choice
  // field at 1,1: 4 rows of 12 columns inside the border (the choice
  // number with its dot, the selection column and a blank, the text).
  const auto file = borderOf("PULFILE");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->row, 2);
  EXPECT_EQ(file->col, 1);
  EXPECT_EQ(file->height, 4 + 2);
  EXPECT_EQ(file->length, 12 + 4);
  const auto edit = borderOf("PULEDIT");
  ASSERT_TRUE(edit.has_value());
  EXPECT_EQ(edit->height, 3 + 2);
  // Each opens under its own choice: the menu bar shows "File  Edit  Help"
  // from column 2, and a border starts just left of its choice.
  const TextGraphic* bar = textOf(area().graphicOf(field("ACTBAR", "MBCHC")));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->text.str(), "File  Edit  Help");
  EXPECT_EQ(edit->row, 2);
  EXPECT_EQ(edit->col, 7);
  // Past the screen's right edge a pull-down moves left to fit.
  {
    ND_Field* mbchc = field("ACTBAR", "MBCHC");
    FieldNode(mbchc).setColumn(75, 0, 0);
    area().layout();
    const auto moved = borderOf("PULEDIT");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->col + moved->length - 1, 80);
    FieldNode(mbchc).setColumn(2, 0, 0);
    area().layout();
  }
  EXPECT_FALSE(borderOf("ACTBAR").has_value()) << "the menu bar is no window";
  // The choice field inside its window; the main panel's fields first, the
  // current pull-down last of all.
  const TextGraphic* choice = textOf(area().graphicOf(field("PULFILE", "PFCHC")));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->row, 3);
  EXPECT_EQ(choice->col, 3);
  std::vector<std::string> order;
  for (const auto& g : area().graphics())
    if (order.empty() || order.back() != g->record->recName) order.push_back(g->record->recName);
  EXPECT_EQ(order, (std::vector<std::string>{"MAINPNL", "ACTBAR", "PULEDIT", "PULFILE"}));
  picture(*frame, "menubar-pulldowns.png");

  // A new field at the caret inside a pull-down takes the pull-down's own
  // row and column.
  DesignModel::setCurrentRecord(record("PULEDIT"));
  area().layout();
  area().moveCaret(4, 12);  // the window's row 2 (from row 2), column 4 (from column 7 and its border)
  ND_Record* into = nullptr;
  std::unique_ptr<FieldPosition> where(page->newFieldPosition(into));
  ASSERT_NE(where, nullptr);
  EXPECT_EQ(into, record("PULEDIT"));
  EXPECT_EQ(where->row(0), 2u);
  EXPECT_EQ(where->column(0), 4u);
  DesignModel::setCurrentRecord(record("PULFILE"));

  Settings::setShowActivePulldownOnly(1);
  area().layout();
  EXPECT_TRUE(borderOf("PULFILE").has_value());
  EXPECT_FALSE(borderOf("PULEDIT").has_value());
  EXPECT_EQ(area().graphicOf(field("PULEDIT", "PECHC")), nullptr);
  Settings::setShowActivePulldownOnly(0);
}

// A menu bar draws its separator line across the row below its choices,
// in the character and colour its MNUBARSEP gives (a dash in blue without
// one), and none with *NOSEPARATOR.
TEST_F(DesignPageTest, AMenuBarDrawsItsSeparatorLineUnlessItsKeywordSaysNone) {
  auto separatorOf = [&](const char* name) -> const TextGraphic* {
    for (const auto& g : area().graphics())
      if (g->kind == DesignGraphic::menuSeparator && g->record == record(name)) return textOf(g.get());
    return nullptr;
  };
  Settings::setShowActivePulldownOnly(1);
  show("dspf/SETUPMB.dds", kDisplay, "SETBAR PULOPT");
  const TextGraphic* line = separatorOf("SETBAR");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->row, 2);
  EXPECT_EQ(line->col, 1);
  EXPECT_EQ(line->text.str(), std::string(80, '-'));
  EXPECT_EQ(line->color, designcolor::blue);
  EXPECT_EQ(area().graphicAt(2, 40), nullptr) << "the line is nothing to select";

  page.reset();
  model.reset();
  frame.reset();
  show("dspf/MENUBAR.dds", kDisplay, "ACTBAR PULFILE MAINPNL");
  ASSERT_NE(separatorOf("ACTBAR"), nullptr);
  EXPECT_EQ(separatorOf("ACTBAR")->text.str(), std::string(80, '-'));
  picture(*frame, "menubar-separator.png");
  ND_Keyword* mnubar = keyword(record("ACTBAR"), TK_MNUBAR);
  ASSERT_NE(mnubar, nullptr);
  KeywordNode(mnubar).replaceParameter(mnubar->firstParm, TK_STAR_NOSEPARATOR, 1);
  EXPECT_EQ(menuBarHasSeparator(record("ACTBAR")->recKeywords), 0);
  area().layout();
  EXPECT_EQ(separatorOf("ACTBAR"), nullptr);
  Settings::setShowActivePulldownOnly(0);
}

// A character typed on a window's border becomes the character of that
// corner or side (the others as a border without characters of its own
// shows them), one typed on a menu bar's separator line the line's; the
// keyword is changed or made, and the source reads back.
TEST_F(DesignPageTest, ACharacterTypedOnABorderOrSeparatorLineBecomesItsCharacter) {
  const struct {
    const char* corpus;
    const char* records;
    const char* owner;
    int index;  // of the border character; -1 the separator line
    char typed;
    const char* written;  // in the owner's keyword
    const char* kept;     // what the keyword had and keeps
  } cases[] = {
      {"dspf/ADJWIN.dds", "ADJW", "ADJW", 1, '*', "WDWBORDER((*CHAR '.*.:::.:'))", nullptr},
      {"dspf/CONFIRM.dds", "CNFEXIT", "CNFEXIT", 7, '#', "(*CHAR '.......#')", nullptr},
      {"dspf/CONFIRM.dds", "CNFDLT", "CNFDLT", 3, '|', "(*CHAR '...|::.:')", "(*COLOR RED)"},
      {"dspf/CONFIRM.dds", "CNFDLT", "CNFDLT", 0, '\'', "(*CHAR '''..:::.:')", "(*DSPATR RI)"},
      {"dspf/MENUBAR.dds", "ACTBAR MAINPNL", "ACTBAR", -1, '=', "MNUBARSEP((*CHAR '='))", nullptr},
      {"dspf/SETUPMB.dds", "SETBAR", "SETBAR", -1, '*', "(*CHAR '*')", "(*COLOR BLU)"},
  };
  for (const auto& c : cases) {
    show(c.corpus, kDisplay, c.records);
    DesignModel::setCurrentRecord(record(c.owner));
    area().layout();
    const DesignGraphic* on = nullptr;
    for (const auto& g : area().graphics())
      if (g->record == record(c.owner) &&
          g->kind == (c.index < 0 ? DesignGraphic::menuSeparator : DesignGraphic::windowBorder))
        on = g.get();
    ASSERT_NE(on, nullptr) << c.owner;
    const int lastRow = on->row + on->height - 1, lastCol = on->col + on->length - 1;
    const int row = c.index < 0 ? on->row : c.index <= 2 ? on->row : c.index <= 4 ? on->row + 1 : lastRow;
    const int col = c.index < 0 ? 40 : c.index == 0 || c.index == 3 || c.index == 5 ? on->col
                                     : c.index == 2 || c.index == 4 || c.index == 7 ? lastCol : on->col + 1;
    if (c.index >= 0) {
      EXPECT_EQ(borderCharacterIndex(*on, row, col), c.index);
      // The typing finds the corner or side on the window's rectangle, which
      // is the ring drawn.
      ASSERT_EQ(QryIsWdwDef(file, record(c.owner), 0), 1);
      RECTRC ring{};
      QryWdwRectRC(record(c.owner), 0, &ring);
      EXPECT_EQ(std::vector<int>({ring.top, ring.left, ring.bottom, ring.right}),
                std::vector<int>({on->row, on->col, lastRow, lastCol}));
    }
    area().moveCaret(row, col);
    const size_t drawnBefore = area().graphics().size();
    EXPECT_EQ(area().typeAtCaret(c.typed), 1) << c.owner << " " << c.typed;
    EXPECT_EQ(area().graphics().size(), drawnBefore) << "no constant was started";
    EXPECT_EQ(area().caretCol(), col + 1);
    // The drawing has the new character.
    for (const auto& g : area().graphics()) {
      if (g->record != record(c.owner)) continue;
      if (const auto* border = dynamic_cast<const WindowFrameGraphic*>(g.get()); border && c.index >= 0) {
        EXPECT_EQ(border->borderChars.at(size_t(c.index)), c.typed);
      }
      if (g->kind == DesignGraphic::menuSeparator) {
        EXPECT_EQ(textOf(g.get())->text.str(), std::string(80, c.typed));
      }
    }
    if (c.index < 0) {
      EXPECT_EQ(menuBarSeparatorCharacter(record(c.owner)), c.typed);
    }
    const std::string written = source();
    EXPECT_NE(written.find(c.written), std::string::npos) << c.owner << "\n" << written;
    if (c.kept) {
      EXPECT_NE(written.find(c.kept), std::string::npos) << c.owner << "\n" << written;
    }
    if (c.index >= 0) {
      // The characters went into the border keyword the record had.
      size_t count = 0;
      for (size_t at = written.find("WDWBORDER"); at != std::string::npos; at = written.find("WDWBORDER", at + 1)) ++count;
      EXPECT_EQ(count, std::string(c.corpus) == "dspf/CONFIRM.dds" ? 2u : 1u) << written;
    }
    if (std::string(c.owner) == "ADJW") picture(*frame, "adjwin-border-typed.png");
    reloadWritten(written, kDisplay);
  }
}

}  // namespace

namespace {

int answerNo(unsigned, const IString&) { return 7; }
int answerYes(unsigned, const IString&) { return 6; }

// The only line of a record without fields, made by one SPACEA(1), goes
// only when the user agrees; the record then prints on the next one's line.
TEST_F(DesignPageTest, TheOnlyLineOfARecordWithoutFieldsGoesWhenTheUserAgrees) {
  // A report with a blank line between its heading and its totals.
  const std::string report =
      "     A          R HEADING                   SKIPB(1)\n"
      "     A                                     2'Sales report'\n"
      "     A          R GAP                       SPACEA(1)\n"
      "     A          R TOTAL                     SPACEB(1)\n"
      "     A                                     2'Total'\n";
  loadText(report, kPrinter);
  showLoaded(kPrinter, "HEADING GAP TOTAL");
  DesignModel::setCurrentRecord(record("GAP"));
  const TextGraphic* total = textOf(area().graphicOf(QryFirst(record("TOTAL"), NT_FIELD)));
  ASSERT_NE(total, nullptr);
  const int before = total->row;
  // GAP's line is the one its SPACEA passes to.
  const int row = before - 1;
  ASSERT_EQ(linesOf(*model)[size_t(row - 1)].record, record("GAP"));

  const DesignerQuestionHandler was = setDesignerQuestionHandler(answerNo);
  EXPECT_EQ(area().deleteLine(row), 0);
  EXPECT_EQ(area().graphicOf(QryFirst(record("TOTAL"), NT_FIELD))->row, before);
  setDesignerQuestionHandler(answerYes);
  EXPECT_EQ(area().deleteLine(row), 1);
  setDesignerQuestionHandler(was);
  EXPECT_EQ(area().graphicOf(QryFirst(record("TOTAL"), NT_FIELD))->row, before - 1);
  const std::string written = source();
  EXPECT_NE(written.find("SPACEA(0)"), std::string::npos) << written;
  reloadWritten(written, kPrinter);
}

int questionsAsked = 0;
int countYes(unsigned, const IString&) {
  ++questionsAsked;
  return 6;
}

// The question comes only for a line that may go: the only line of an empty
// record at the page's first row is refused at once and keeps its spacing.
TEST_F(DesignPageTest, AnEmptyRecordsLineThatMayNotGoIsRefusedBeforeAnyQuestion) {
  loadText("     A          R GAP                       SPACEA(1)\n"
           "     A          R TOTAL                     SPACEB(1)\n"
           "     A                                     2'Total'\n",
           kPrinter);
  showLoaded(kPrinter, "GAP TOTAL");
  DesignModel::setCurrentRecord(record("GAP"));
  // Row 1 is the page's top line, above GAP's line 1: it never goes.
  ASSERT_EQ(linesOf(*model)[1].record, record("GAP"));
  ASSERT_TRUE(linesOf(*model)[0].pageStart);
  CommonView::displayFrameMessage(IString());
  questionsAsked = 0;
  const DesignerQuestionHandler was = setDesignerQuestionHandler(countYes);
  EXPECT_EQ(area().deleteLine(1), 0);
  setDesignerQuestionHandler(was);
  EXPECT_EQ(questionsAsked, 0);
  EXPECT_TRUE(shown(DesignArea::kMsgNoLineRemoved));
  EXPECT_NE(source().find("SPACEA(1)"), std::string::npos) << source();
}

}  // namespace

namespace {

// The colour rule of text graphics: colour code and attribute word in,
// design colour number, attribute word and flags out.
TEST(DesignGraphics, TextColoursFollowTheAttributeAndColourRule) {
  using namespace designattr;
  struct Case {
    const char* what;
    short color;
    unsigned short attributes;
    bool printer, inactive, monochrome;
    int index;
    unsigned short word, flags;
  } cases[] = {
      {"no attributes stand as 0x08", designcolor::defaultColor, 0, false, false, false, 4, none, 0x1000},
      {"the 0x08 bit goes beside others", designcolor::blue, UL | none, false, false, false, 1, UL, 0x1000},
      {"high intensity without colour is white", designcolor::defaultColor, HI, false, false, false, 7, HI, 0x1000},
      {"HI RI UL together do not display", designcolor::red, HI | RI | UL, false, false, false, 0, HI | RI | UL | ND, 0},
      {"non-display draws nothing", designcolor::yellow, ND, false, false, false, 0, ND, 0},
      {"monochrome draws green", designcolor::pink, 0, false, false, true, 4, none, 0x1000},
      {"an inactive record's text is half-toned", designcolor::turquoise, 0, false, true, false, 13, none, 0x1000},
      {"white is the neutral colour", designcolor::white, 0, false, false, false, 7, none, 0x1000},
      {"a printer's default is black", designcolor::defaultColor, 0, true, true, false, 7, none, 0},
      {"a printer's high intensity keeps its colour", designcolor::defaultColor, HI, true, false, false, 7, HI, 0},
  };
  for (const Case& c : cases) {
    const TextGraphic::Colors got = TextGraphic::drawingColors(c.color, c.attributes, c.printer, c.inactive, c.monochrome);
    EXPECT_EQ(got.index, c.index) << c.what;
    EXPECT_EQ(got.attributes, c.word) << c.what;
    EXPECT_EQ(got.flags, c.flags) << c.what;
  }
}

// A display text with column separators keeps a one-blank companion after
// it that shares its state word; a related graphic takes the drawing bundle.
TEST(DesignGraphics, AColumnSeparatedTextSharesItsStateWithItsBlankCompanion) {
  DisplayTextGraphic plain, separated;
  for (DisplayTextGraphic* g : {&plain, &separated}) {
    g->row = 4;
    g->col = 10;
    g->length = 6;
  }
  separated.attributes = designattr::CS;
  plain.setStateWord(graphicstate::selected);
  separated.setStateWord(graphicstate::selected | graphicstate::current);
  EXPECT_EQ(plain.companion(), nullptr);
  ASSERT_NE(separated.companion(), nullptr);
  EXPECT_EQ(separated.companion()->state, graphicstate::selected | graphicstate::current);
  EXPECT_EQ(separated.companion()->col, 16);
  EXPECT_EQ(separated.companion()->text.str(), " ");
  const std::unique_ptr<DesignGraphic> copy = separated.clone();
  ASSERT_NE(static_cast<DisplayTextGraphic&>(*copy).companion(), nullptr) << "a copy has its own companion";
  EXPECT_NE(static_cast<DisplayTextGraphic&>(*copy).companion(), separated.companion());

  WindowFrameGraphic frame;
  frame.color = designcolor::red;
  frame.attributes = designattr::RI;
  separated.related = &frame;
  separated.color = designcolor::yellow;
  separated.passBundle(&separated);
  EXPECT_EQ(frame.color, designcolor::yellow);
  separated.passBundle(nullptr);
  EXPECT_EQ(frame.color, designcolor::defaultColor);
  EXPECT_EQ(frame.attributes, 0);
}

// The outline a graphic shows: the first state that holds.
TEST(DesignGraphics, TheOutlineFollowsTheFirstStateThatHolds) {
  using namespace graphicstate;
  const int wasOutlined = Settings::showOutlineFields();
  struct Case {
    unsigned short state;
    int outlineFields;
    NodeGraphic::Outline outline;
  } cases[] = {
      {dragged | current | selected, 0, NodeGraphic::dragOutline},
      {current | selected | replaced, 0, NodeGraphic::currentOutline},
      {selected | replaced, 1, NodeGraphic::selectedOutline},
      {replaced, 1, NodeGraphic::replacedOutline},
      {0, 1, NodeGraphic::fieldOutline},
      {0, 0, NodeGraphic::noOutline},
  };
  for (const Case& c : cases) {
    Settings::setShowOutlineFields(c.outlineFields);
    NodeGraphic::forgetOutlineSetting();
    DisplayTextGraphic g;
    g.state = c.state;
    EXPECT_EQ(g.outline(), c.outline) << c.state;
    // The setting is read once for the run.
    Settings::setShowOutlineFields(!c.outlineFields);
    EXPECT_EQ(g.outline(), c.outline) << c.state;
  }
  Settings::setShowOutlineFields(wasOutlined);
  NodeGraphic::forgetOutlineSetting();
}

// The display list's order: a text put back goes to its building place,
// below help areas and above the window frame built before it; a grid
// ornament is never passed.
TEST(DesignGraphics, TheDisplayListInsertsTextsInTheirPlaceAndKeepsTheSelectionInStep) {
  SelectList selection;
  DisplayGraphicList list(&selection);
  int nodes[6] = {};
  const auto add = [&](auto graphic, DesignGraphic::Kind kind, int n) {
    graphic->kind = kind;
    graphic->item = &nodes[n];
    return list.append(std::move(graphic));
  };
  DesignGraphic* frame = add(std::make_unique<WindowFrameGraphic>(), DesignGraphic::windowBorder, 0);
  DesignGraphic* first = add(std::make_unique<DisplayTextGraphic>(), DesignGraphic::field, 1);
  DesignGraphic* second = add(std::make_unique<DisplayTextGraphic>(), DesignGraphic::constant, 2);
  DesignGraphic* third = add(std::make_unique<DisplayTextGraphic>(), DesignGraphic::field, 3);
  DesignGraphic* help = add(std::make_unique<HelpAreaGraphic>(), DesignGraphic::helpArea, 4);
  const auto order = [&] {
    std::vector<const DesignGraphic*> out;
    for (const auto& g : list) out.push_back(g.get());
    return out;
  };
  const std::vector<const DesignGraphic*> built{frame, first, second, third, help};
  ASSERT_EQ(order(), built);
  // Selected and raised, then put back.
  ASSERT_EQ(selection.select(first, true), 1);
  list.raise(first);
  EXPECT_EQ(order().back(), first);
  list.reorder(first);
  EXPECT_EQ(order(), built);
  EXPECT_TRUE(selection.isSelected(first)) << "putting a graphic back keeps its entry";
  // Below a grid ornament nothing goes.
  auto grid = std::make_unique<GridList>();
  const DesignGraphic* gridOrnament = grid.get();
  list.all().insert(list.all().begin(), std::move(grid));
  first->sequence = -1;
  list.reorder(first);
  EXPECT_EQ(order()[0], gridOrnament);
  EXPECT_EQ(order()[1], first);
  // Taking a graphic out takes its entry; an ornament is never selected.
  list.take(first);
  EXPECT_FALSE(selection.isSelected(first));
  EXPECT_EQ(selection.size(), 0u);
  PlainTextGraphic mark;
  mark.kind = DesignGraphic::pageMark;
  EXPECT_EQ(selection.select(&mark, true), 0);
  EXPECT_EQ(selection.select(list[0].get(), true), 0) << "ids up to 3840 mark ornaments";
}

// The selection across a new layout: entries find their objects' new
// graphics by their nodes, the current one stays first, and an object no
// longer drawn leaves the selection.
TEST_F(DesignPageTest, TheSelectionFindsItsObjectsAgainAfterALayoutAndDropsTheGoneOnes) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* cordno = field("LINCTL", "CORDNO");
  EXPECT_NE(dynamic_cast<const DisplayTextGraphic*>(area().graphicOf(cordno)), nullptr) << "a display file's text";
  ASSERT_EQ(area().selectAtPoint(3, 16, 0), 1);
  ASSERT_EQ(area().selectAtPoint(3, 3, 1), 1);  // the constant "Order . . :", added
  ASSERT_EQ(area().selection().size(), 2u);
  const DesignGraphic* constant = area().selection().graphics()[1];
  ASSERT_EQ(constant->kind, DesignGraphic::constant);
  void* constantNode = constant->item;
  EXPECT_EQ(area().graphics()[area().graphics().size() - 1].get(), constant) << "the last one selected is on top";

  FieldNode(cordno).setLength(9);
  area().layout();
  ASSERT_EQ(area().selection().size(), 2u);
  EXPECT_EQ(area().selection().current(), area().graphicOf(cordno));
  EXPECT_EQ(area().selection().current()->length, 9);
  EXPECT_TRUE(area().selection().current()->state & graphicstate::current);
  EXPECT_EQ(area().selection().graphics()[1]->item, constantNode);

  // Toggling the constant out leaves the field; a sample instance is never taken.
  ASSERT_EQ(area().selectAtPoint(3, 3, 1), 1);
  EXPECT_EQ(area().selection().graphics(), std::vector<DesignGraphic*>{area().graphicOf(cordno)});
  EXPECT_FALSE(area().graphicOf(constantNode)->state & graphicstate::selected);
  EXPECT_EQ(area().selectAtPoint(9, 3, 1), 0);
  EXPECT_EQ(area().selection().size(), 1u);

  // A field that is no longer drawn goes from the selection.
  FieldNode(cordno).setColumn(0, 0, 1);
  area().layout();
  EXPECT_EQ(area().graphicOf(cordno), nullptr);
  EXPECT_EQ(area().selection().size(), 0u);
}

// A click on one of several selected objects selects it alone; a drag
// from it moves them all.
TEST_F(DesignPageTest, AClickOnOneOfTheSelectedObjectsKeepsItAloneAndADragMovesThemAll) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* cordno = field("LINCTL", "CORDNO");
  for (const bool drag : {false, true}) {
    SCOPED_TRACE(drag);
    area().deselectAll();
    ASSERT_EQ(area().selectAtPoint(3, 16, 0), 1);
    ASSERT_EQ(area().selectAtPoint(3, 3, 1), 1);
    ASSERT_EQ(area().selection().size(), 2u);
    press(at(3, 16));
    if (drag) moveTo(at(4, 16));
    release(drag ? at(4, 16) : at(3, 16));
    EXPECT_EQ(area().selection().size(), drag ? 2u : 1u);
    EXPECT_EQ(area().selection().current(), area().graphicOf(cordno));
  }
  EXPECT_EQ(FieldNode(cordno).row(0), 4u) << "the drag moved the field a row down";
}

// The grid is one graphic at the bottom of the drawing order, however
// often it is turned on; a zoom to the stored step does nothing; a quiet
// selection lasts until the pointer acts.
TEST_F(DesignPageTest, TheGridIsOneGraphicAtTheBottomAndAQuietSelectionLastsUntilThePointerActs) {
  Settings::setGridOn(0);
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  const auto grids = [this] {
    int n = 0;
    for (const auto& g : area().graphics()) n += g->id() == GridList::kGridId ? 1 : 0;
    return n;
  };
  EXPECT_EQ(grids(), 0);
  area().showGrid(1, 1);
  area().showGrid(1, 1);
  EXPECT_EQ(grids(), 1);
  EXPECT_EQ(area().graphics()[0]->id(), GridList::kGridId);
  area().layout();
  EXPECT_EQ(grids(), 1) << "a new layout keeps it";
  pump();
  const auto* lines = dynamic_cast<const GridList*>(area().graphics()[0].get());
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->lineCount(), size_t(area().rows() + area().columns())) << "a line per row and column";
  EXPECT_TRUE(p.commandToExecute(4224));
  EXPECT_EQ(grids(), 0);
  EXPECT_EQ(Settings::isGridOn(), 0);

  Settings::setZoomType(designzoom::fit80);
  area().zoomToStep(0, designzoom::fitBoth);
  EXPECT_EQ(Settings::zoomType(), designzoom::fit80);
  area().zoomToStep(1, designzoom::fitBoth);
  EXPECT_EQ(Settings::zoomType(), designzoom::fitBoth);

  EXPECT_TRUE(p.commandToExecute(8));
  EXPECT_EQ(area().isQuiet(), 1);
  press(at(3, 16));
  EXPECT_EQ(area().isQuiet(), 0);
  release(at(3, 16));
}

// Typing and deleting leave the constants the system fills and choice
// fields alone; plain constants, fields and empty cells take it.
TEST_F(DesignPageTest, TextAtTheCaretIsRefusedOnSystemConstantsAndChoiceFields) {
  show("dspf/ORDHDR.dds", kDisplay, "HEADER");
  struct Case {
    int row, col, may;
    const char* what;
  } cases[] = {{1, 3, 1, "a text constant"}, {1, 70, 0, "DATE"}, {2, 71, 0, "TIME"}, {4, 23, 1, "a named field"},
               {3, 50, 1, "an empty cell"}};
  for (const Case& c : cases) {
    area().moveCaret(c.row, c.col);
    EXPECT_EQ(area().mayChangeTextAtCaret(), c.may) << c.what;
  }
  const TextGraphic* date = area().graphicAt(1, 70);
  ASSERT_NE(date, nullptr);
  const std::string before = date->text.str();
  area().moveCaret(1, 71);
  EXPECT_EQ(area().typeAtCaret('X'), 0);
  EXPECT_EQ(area().deleteAtCaret(), 0);
  EXPECT_EQ(area().isEditing(), 0);
  EXPECT_EQ(area().graphicAt(1, 70)->text.str(), before);
}

TEST_F(DesignPageTest, AChoiceFieldsTextIsNotTypedOver) {
  show("dspf/MAINMNU.dds", kDisplay, "MENUWIN");
  const DesignGraphic* choice = area().graphicOf(field("MENUWIN", "MNUSEL"));
  ASSERT_NE(choice, nullptr);
  area().moveCaret(choice->row, choice->col);
  EXPECT_EQ(area().mayChangeTextAtCaret(), 0) << "a choice field";
}

}  // namespace


namespace {

// The focus notices the design page sends: the viewer each hands over.
class FocusTrail : public IObserver {
 public:
  FocusTrail() { CommonView::observeSelectNotificationsWith(*this); }
  ~FocusTrail() override { CommonView::stopObservingSelectNotificationsWith(*this); }
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override {
    if (event.notificationId() == MNotifier::GotFocus) seen.push_back(reinterpret_cast<AnynodeViewer*>(event.eventData()));
    return *this;
  }
  AnynodeViewer* last() const { return seen.empty() ? nullptr : seen.back(); }
  std::vector<AnynodeViewer*> seen;
};

// Fresh viewers of one node announce it once; another node is announced.
TEST_F(DesignPageTest, FocusOnTheSameNodeThroughAnotherViewerIsAnnouncedOnce) {
  FocusTrail trail;
  show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  CommonView::selectNotify(MNotifier::GotFocus, nullptr);
  trail.seen.clear();
  auto* mapscr = reinterpret_cast<anynode*>(record("MAPSCR"));
  auto* file = reinterpret_cast<anynode*>(DDSModel::filePtr());
  std::vector<std::unique_ptr<AnynodeViewer>> viewers;
  for (anynode* node : {mapscr, mapscr, file, mapscr}) {
    viewers.emplace_back(createViewer(node));
    ASSERT_NE(viewers.back(), nullptr);
    CommonView::selectNotify(MNotifier::GotFocus, viewers.back().get());
  }
  EXPECT_EQ(trail.seen, (std::vector<AnynodeViewer*>{viewers[0].get(), viewers[2].get(), viewers[3].get()}));
}

// A field, help area or window selected is announced with the group
// viewer's own viewer of its node, which outlives every layout; nothing
// selected names the current record; a quiet selection names nothing.
TEST_F(DesignPageTest, TheSelectionIsAnnouncedWithTheGroupViewersOwnViewers) {
  Settings::setShowHelpAreas(1);
  FocusTrail trail;
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  ND_Record* mapscr = record("MAPSCR");
  DesignGroupViewer* group = p.groupViewer();
  ASSERT_NE(group, nullptr);
  const DesignGraphic* text = nullptr;
  const DesignGraphic* help = nullptr;
  for (const auto& g : area().graphics()) {
    if (g->kind == DesignGraphic::field && !text) text = g.get();
    if (g->kind == DesignGraphic::helpArea && !help) help = g.get();
  }
  ASSERT_NE(text, nullptr);
  ASSERT_NE(help, nullptr);
  auto* field = static_cast<ND_Field*>(text->item);
  auto* spec = static_cast<ND_Help*>(help->item);
  const int fieldRow = text->row, fieldCol = text->col;
  // A cell of the help area that holds no text.
  int helpRow = 0, helpCol = 0;
  for (int r = help->row; !helpRow && r < help->row + help->height; ++r)
    for (int c = help->col; !helpRow && c < help->col + help->length; ++c)
      if (!area().graphicAt(r, c)) helpRow = r, helpCol = c;
  ASSERT_NE(helpRow, 0);

  ASSERT_EQ(area().selectAtPoint(fieldRow, fieldCol, 0), 1);
  DesignFieldViewer* fieldViewer = group->fieldViewer(field);
  ASSERT_NE(fieldViewer, nullptr);
  EXPECT_EQ(trail.last(), fieldViewer);
  // Layouts keep the viewers: the one handed over is still the group's.
  p.redraw();
  area().layout();
  pump();
  EXPECT_EQ(group->fieldViewer(field), fieldViewer);
  EXPECT_EQ(fieldViewer->anyNodePtr()->pnode(), reinterpret_cast<anynode*>(field));

  ASSERT_EQ(area().selectAtPoint(helpRow, helpCol, 0), 1);
  ASSERT_EQ(area().selection().current()->kind, DesignGraphic::helpArea);
  EXPECT_EQ(trail.last(), group->helpViewer(mapscr, spec));
  ASSERT_NE(trail.last(), nullptr);

  // Nothing selected: the current record, after deselect all as after a
  // click on an empty place.
  area().deselectAll();
  EXPECT_EQ(trail.last(), group->recordViewer(mapscr));
  ASSERT_EQ(area().selectAtPoint(fieldRow, fieldCol, 0), 1);
  area().selectAtPoint(24, 80, 0);
  ASSERT_EQ(area().selection().current(), nullptr);
  EXPECT_EQ(trail.last(), group->recordViewer(mapscr));

  // A quiet selection changes the tool bar only.
  EXPECT_TRUE(p.commandToExecute(8));
  const size_t quiet = trail.seen.size();
  area().selectAtPoint(fieldRow, fieldCol, 0);
  EXPECT_EQ(trail.seen.size(), quiet);
}

// A window's border announces its record's viewer.
TEST_F(DesignPageTest, AWindowsBorderIsAnnouncedWithItsRecordsViewer) {
  FocusTrail trail;
  DesignPage& p = show("dspf/CONFIRM.dds", kDisplay, "CNFEXIT");
  const DesignGraphic* border = nullptr;
  for (const auto& g : area().graphics())
    if (g->kind == DesignGraphic::windowBorder && !border) border = g.get();
  ASSERT_NE(border, nullptr);
  ASSERT_EQ(area().selectAtPoint(border->row, border->col, 0), 1);
  ASSERT_NE(p.groupViewer()->recordViewer(record("CNFEXIT")), nullptr);
  EXPECT_EQ(trail.last(), p.groupViewer()->recordViewer(record("CNFEXIT")));
}

// The area losing the input focus hides its caret, takes a pending edit
// over and tells the frame nothing of what is selected meanwhile; taking
// the focus again ends that.
TEST_F(TypingTest, TheAreaLosingTheFocusHidesTheCaretAndQuietsTheSelection) {
  FocusTrail trail;
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* title = constantAt("LINCTL", 1, 30);
  ASSERT_NE(title, nullptr);
  area().moveCaret(1, 30);
  type("My");
  ASSERT_EQ(area().isEditing(), 1);
  area().sendEvent(IMessageId::killFocus, 0, 0);
  EXPECT_EQ(area().isEditing(), 0);
  EXPECT_EQ(constantText(title).substr(0, 2), "My");
  EXPECT_EQ(area().caretVisible(), 0);
  EXPECT_EQ(area().isQuiet(), 1);
  picture(*frame, "ordlin-focus-away.png");
  const size_t away = trail.seen.size();
  area().selectAtPoint(1, 30, 0);
  EXPECT_EQ(trail.seen.size(), away) << "nothing told while the focus is away";
  area().sendEvent(IMessageId::setFocus, 0, 0);
  EXPECT_EQ(area().caretVisible(), 1);
  EXPECT_EQ(area().isQuiet(), 0);
  area().selectAtPoint(3, 16, 0);
  EXPECT_GT(trail.seen.size(), away);
}

// The row commands move the selection a row up or down, one undo step;
// with nothing selected the caret goes and selects what it comes to.
TEST_F(DesignPageTest, TheRowCommandsMoveTheSelectionOrTheCaretByARow) {
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ND_Field* cordno = field("LINCTL", "CORDNO");
  ASSERT_EQ(area().selectAtPoint(3, 15, 0), 1);
  ASSERT_EQ(area().selection().current()->item, cordno);
  const unsigned row = FieldNode(cordno).row(0);
  EXPECT_TRUE(p.commandToExecute(4417));
  pump();
  EXPECT_EQ(FieldNode(cordno).row(0), row + 1);
  EXPECT_TRUE(p.commandToExecute(4416));
  pump();
  EXPECT_EQ(FieldNode(cordno).row(0), row);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(FieldNode(cordno).row(0), row + 1) << "one undo step a row";
  EXPECT_TRUE(p.commandToExecute(4416));
  pump();

  // The caret alone selects nothing it comes to; with the selection's
  // extend flag (Ctrl+Space) it selects the topmost object there.
  area().deselectAll();
  area().moveCaret(2, 15);
  EXPECT_TRUE(p.commandToExecute(4417));
  EXPECT_EQ(area().caretRow(), 3);
  EXPECT_EQ(area().selection().current(), nullptr);
  area().moveCaret(2, 15);
  area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::space), IKeyboardEvent::ctrlBit);
  EXPECT_EQ(area().selection().extend, 1);
  EXPECT_TRUE(p.commandToExecute(4417));
  ASSERT_NE(area().selection().current(), nullptr);
  EXPECT_EQ(area().selection().current()->item, cordno);
  area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::space), IKeyboardEvent::ctrlBit);
  EXPECT_EQ(area().selection().extend, 0);
  area().deselectAll();
  area().moveCaret(1, 15);
  EXPECT_TRUE(p.commandToExecute(4416));
  EXPECT_EQ(area().caretRow(), area().rows()) << "from the first row to the last";
}

// The second button on a page without records offers a new record and the
// file's and group's properties; with records, an empty place offers the
// page's items, sorting the fields, new records, fields and help and the
// current record's properties too. What a subfile record cannot take, and
// the message subfile record, are disabled in both.
TEST_F(DesignPageTest, APageWithoutRecordsOffersANewRecordOnItsPopUp) {
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "");
  ASSERT_FALSE(p.model()->hasCurrentRecord());
  area().sendEvent(IMessageId::button2Down, 0, at(10, 10));
  area().sendEvent(IMessageId::button2Up, 0, at(10, 10));
  ASSERT_NE(p.lastPopUp(), nullptr);
  for (unsigned long id : {4263ul, 4420ul, 4421ul, 4422ul}) EXPECT_TRUE(p.lastPopUp()->containsItem(id)) << id;
  for (unsigned long id : {4377ul, 4423ul, 4216ul}) EXPECT_FALSE(p.lastPopUp()->containsItem(id)) << id;
  EXPECT_FALSE(p.lastPopUp()->isItemEnabled(4268));

  this->page.reset();
  model.reset();
  DesignPage& with = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  area().sendEvent(IMessageId::button2Down, 0, at(24, 80));
  area().sendEvent(IMessageId::button2Up, 0, at(24, 80));
  ASSERT_NE(with.lastPopUp(), nullptr);
  IPopUpMenu& shownMenu = *with.lastPopUp();
  for (unsigned long id : {4377ul, 4276ul, 4263ul, 4275ul, 4293ul, 4311ul, 4216ul, 4219ul, 4327ul, 4421ul, 4422ul, 4423ul})
    EXPECT_TRUE(shownMenu.containsItem(id)) << id;
  // Cut, copy and paste are the short pop-up's to leave out.
  for (unsigned long id : {4210ul, 4211ul, 4212ul}) EXPECT_FALSE(shownMenu.containsItem(id)) << id;
  ASSERT_EQ(RecordNode(with.model()->currentRecord()).recordType(), 1u);
  for (unsigned long id : {4268ul, 4278ul, 4293ul}) EXPECT_FALSE(shownMenu.isItemEnabled(id)) << id;
}

// The View pull-down takes the page's items at its top, after the frame's
// own and a separator, with the tool bar and palette switches; the
// pop-up of an empty place holds them under its view item, without those.
TEST_F(DesignPageTest, TheViewItemsGoToThePullDownsTopAndUnderThePopUpsViewItem) {
  DesignPage& p = show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  auto items = [](const IMenu& menu, unsigned long submenu) {
    std::vector<unsigned long> ids;
    for (unsigned long i = 0; i < menu.numberOfItems(submenu); ++i) ids.push_back(menu.itemIdAt(i, submenu));
    return ids;
  };
  auto holds = [](const std::vector<unsigned long>& ids, unsigned long id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  IPopUpMenu view(frame.get());
  ASSERT_TRUE(p.updateViewMenu(view));
  const std::vector<unsigned long> top = items(view, 0);
  ASSERT_GE(top.size(), 3u);
  EXPECT_EQ(top[0], 4232u);
  EXPECT_EQ(top[1], 0u) << "a separator after the frame's item";
  for (unsigned long id : {4219ul, 4227ul, 4228ul, 4229ul}) EXPECT_TRUE(holds(top, id)) << id;
  for (unsigned long id : {4168ul, 4169ul}) EXPECT_TRUE(holds(items(view, 4219), id)) << id;

  area().sendEvent(IMessageId::button2Down, 0, at(24, 80));
  area().sendEvent(IMessageId::button2Up, 0, at(24, 80));
  ASSERT_NE(p.lastPopUp(), nullptr);
  const std::vector<unsigned long> popUpTop = items(*p.lastPopUp(), 0), under = items(*p.lastPopUp(), 4219);
  for (unsigned long id : {4227ul, 4228ul, 4229ul}) {
    EXPECT_FALSE(holds(popUpTop, id)) << id;
    EXPECT_TRUE(holds(under, id)) << id;
  }
  for (unsigned long id : {4168ul, 4169ul}) EXPECT_FALSE(p.lastPopUp()->containsItem(id)) << id;
}

// A page whose group has no records shows it: the other background, no
// grid and no caret; once the group holds a record the page is as usual.
TEST_F(DesignPageTest, APageWithoutRecordsIsClearedAndShowsNoCaretOrGrid) {
  Settings::setGridOn(1);
  show("dspf/ORDLIN.dds", kDisplay, "");
  EXPECT_EQ(area().showsNoRecords(), 1);
  for (const auto& g : area().graphics()) EXPECT_NE(g->kind, DesignGraphic::grid);
  picture(*frame, "ordlin-no-records.png");
  page->model()->groupNode().addRecord(record("LINFTR"), 0);
  area().layout();
  pump();
  EXPECT_EQ(area().showsNoRecords(), 0);
  EXPECT_NE(area().graphicOf(QryFirst(record("LINFTR"), NT_FIELD)), nullptr);
  area().refresh();
  pump();
  bool grid = false;
  for (const auto& g : area().graphics()) grid = grid || g->kind == DesignGraphic::grid;
  EXPECT_TRUE(grid);
  Settings::setGridOn(0);
}

// A double click opens the properties of the object under the pointer, or
// of the current record on an empty place.
TEST_F(DesignPageTest, ADoubleClickOpensThePropertiesOfWhatIsUnderThePointer) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  area().sendEvent(IMessageId::button1DoubleClick, 0, at(3, 16));
  ASSERT_EQ(shownNodes.size(), 1u);
  EXPECT_EQ(shownNodes.back(), reinterpret_cast<anynode*>(field("LINCTL", "CORDNO")));
  area().sendEvent(IMessageId::button1DoubleClick, 0, at(24, 80));
  ASSERT_EQ(shownNodes.size(), 2u);
  EXPECT_EQ(shownNodes.back(), reinterpret_cast<anynode*>(model->currentRecord()));
}

// With the zoom fitting the display's width, the wide display size gets
// smaller cells and the primary one its own back; a stepped zoom keeps its
// cell whatever the size.
TEST_F(DesignPageTest, ADisplaySizeChosenAppliesTheZoomTypeAgain) {
  Settings::setZoomType(designzoom::fitWidth);
  DesignPage& p = show("dspf/WHSMAP.dds", kDisplay, "MAPSCR");
  p.commandToExecute(4238);
  pump();
  const CellSize primary = DesignFont::cell();
  EXPECT_TRUE(p.commandToExecute(4230));
  pump();
  const CellSize wide = DesignFont::cell();
  EXPECT_LT(wide.width, primary.width);
  EXPECT_TRUE(p.commandToExecute(4229));
  pump();
  const CellSize back = DesignFont::cell();
  EXPECT_GT(back.width, wide.width);
  // A zoom step stores its cell; the wide size keeps it.
  EXPECT_TRUE(p.commandToExecute(4241));
  const CellSize stepped = DesignFont::cell();
  EXPECT_NE(stepped, back);
  EXPECT_TRUE(p.commandToExecute(4230));
  EXPECT_EQ(DesignFont::cell(), stepped);
}

// The cancel key ends a drag where it began: letting go moves nothing.
TEST_F(TypingTest, TheCancelKeyEndsADragWithNothingMoved) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode cordno(field("LINCTL", "CORDNO"));
  const unsigned row = cordno.row(0), col = cordno.column(0);
  press(at(3, 16));
  moveTo(at(5, 30));
  ASSERT_EQ(area().mode(), DesignArea::moving);
  ASSERT_NE(area().dragRows(), 0);
  key(IKeyboardEvent::esc);
  EXPECT_EQ(area().mode(), DesignArea::idle);
  EXPECT_EQ(area().dragRows(), 0);
  release(at(5, 30));
  pump();
  EXPECT_EQ(cordno.row(0), row);
  EXPECT_EQ(cordno.column(0), col);
}

// A printed item moves to another line of its page where it then prints:
// the line is there, does not start a page and holds a record, and the
// move puts neither it nor the items after it anywhere else. Elsewhere it
// stays, the source untouched; one undo takes back a move that was made.
TEST_F(DesignPageTest, APrintedItemMovesToAnotherLineOnlyWhereItThenPrints) {
  const struct {
    int row, col, rows;
    bool moves;
  } cases[] = {
      // (rows of the page: row 1 is the top line, line n is row n + 1)
      {6, 2, -1, true},    // 'Customer' up onto line 4, still before CUSNAM
      {8, 2, -1, true},    // 'Total' up onto line 6
      {6, 12, 1, true},    // CUSNAM down onto line 6
      {6, 2, 2, false},    // 'Customer' behind CUSNAM on line 7: CUSNAM would follow it
      {4, 2, -1, false},   // 'Orders' before the skip to line 3: the next page
      {8, 2, 1, false},    // 'Total' below the last printed line
      {11, 2, -1, false},  // DETAIL's ITEM onto the line that starts its page
  };
  for (const auto& c : cases)
  for (const bool byKeys : {false, true}) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " by " + std::to_string(c.rows) +
                 (byKeys ? " with Shift+arrows" : ""));
    loadText("     A          R HEAD                      SKIPB(3)\n"
             "     A                                  3  2'Orders'\n"
             "     A                                  5  2'Customer'\n"
             "     A            CUSNAM        30A     5 12\n"
             "     A                                  7  2'Total'\n"
             "     A          R DETAIL                    SKIPB(2)\n"
             "     A            ITEM          15A        2\n",
             kPrinter);
    showLoaded(kPrinter, "HEAD DETAIL");
    const TextGraphic* item = area().graphicAt(c.row, c.col);
    ASSERT_NE(item, nullptr);
    auto* field = static_cast<ND_Field*>(item->item);
    const std::string before = source();
    ASSERT_EQ(area().selectAtPoint(c.row, c.col, 0), 1);
    if (byKeys) {
      for (int step = 0; step != c.rows; step += c.rows > 0 ? 1 : -1) area().moveSelectionByKey(0, c.rows > 0 ? 1 : -1);
      EXPECT_EQ(area().applyKeyboardMove(), c.moves ? 1 : 0);
    } else {
      EXPECT_EQ(area().moveSelection(c.rows, 0), c.moves ? 1 : 0);
    }
    const DesignGraphic* now = area().graphicOf(field);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->row, c.moves ? c.row + c.rows : c.row);
    EXPECT_EQ(now->col, c.col);
    if (!c.moves) {
      EXPECT_EQ(source(), before) << "a refused move leaves the source as it was";
      continue;
    }
    EXPECT_NE(source(), before);
    CommonView::undoStack.undo();
    area().layout();
    now = area().graphicOf(field);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->row, c.row);
  }
}

// A printed field moved with its start past the page's right edge is
// refused and the refusal names the field and the page's length and width;
// one whose end alone would leave the page is refused without a word; on
// the page it moves.
TEST_F(DesignPageTest, APrintedFieldMovedOffThePageIsRefusedAndTold) {
  static std::vector<std::pair<unsigned long, std::vector<std::string>>> told;
  auto record = [](unsigned long id, unsigned long, unsigned count, const char* const* texts) {
    told.emplace_back(id, std::vector<std::string>(texts, texts + count));
    return 0;
  };
  const struct {
    int columns;
    bool moves;
    unsigned long message;  // 0: none
  } cases[] = {{20, false, FLMSG_POS_OUTSIDE}, {10, false, 0}, {-100, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    loadText("     A          R LINE\n"
             "     A            FLD            5A     3120\n",
             kPrinter);
    showLoaded(kPrinter, "LINE");
    ND_Field* fld = field("LINE", "FLD");
    ASSERT_EQ(area().selectAtPoint(4, 120, 0), 1);
    ASSERT_EQ(area().selection().current()->item, static_cast<void*>(fld));
    told.clear();
    const FldLayoutMessageBox was = SetFldLayoutMessageBox(record);
    EXPECT_EQ(area().moveSelection(0, c.columns), c.moves ? 1 : 0);
    SetFldLayoutMessageBox(was);
    EXPECT_EQ(FieldNode(fld).column(0), unsigned(c.moves ? 120 + c.columns : 120));
    if (c.message) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].first, c.message);
      EXPECT_EQ(told[0].second, (std::vector<std::string>{"FLD", "66", "132"}));
    } else {
      EXPECT_TRUE(told.empty());
    }
  }
}

// A new field on a printed page goes to the current record at the caret:
// a positioned record counts the line from its own first line on the page,
// a spaced record gives it no line; it follows the record's field printed
// before the caret. A line the record neither prints nor spaces over takes
// none, and says so.
TEST_F(DesignPageTest, ANewPrintedFieldTakesTheRecordsOwnLineAndFollowsTheFieldBeforeTheCaret) {
  showPrintedOrders();
  auto rowOf = [&](const char* recordName, const char* fieldName) {
    const DesignGraphic* g = area().graphicOf(field(recordName, fieldName));
    return g ? g->row : 0;
  };
  const int items = rowOf("DETAIL", "ITEM"), names = rowOf("TITLE", "CUSNAM");
  ASSERT_GT(items, 0);
  ASSERT_GT(names, 5) << "the title goes to the next page, below its own line 5";
  const TextGraphic* customerText = area().graphicAt(names, 2);
  const TextGraphic* ordersText = area().graphicAt(names - 2, 2);
  ASSERT_TRUE(customerText && ordersText);
  auto* customer = static_cast<ND_Field*>(customerText->item);
  auto* orders = static_cast<ND_Field*>(ordersText->item);
  const struct {
    const char* record;
    int row, col;
    unsigned line;
    ND_Field* after;
  } cases[] = {
      {"TITLE", names, 60, 5, field("TITLE", "CUSNAM")},
      {"TITLE", names, 10, 5, customer},
      {"TITLE", names - 2, 30, 3, orders},
      {"DETAIL", items, 40, 0, field("DETAIL", "QTY")},
      {"DETAIL", items, 1, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " at " + std::to_string(c.row) + "," + std::to_string(c.col));
    DesignModel::setCurrentRecord(record(c.record));
    area().layout();
    area().moveCaret(c.row, c.col);
    ND_Record* into = nullptr;
    std::unique_ptr<FieldPosition> where(page->newFieldPosition(into));
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(into, record(c.record));
    EXPECT_EQ(where->row(0), c.line);
    EXPECT_EQ(where->column(0), static_cast<unsigned>(c.col));
    EXPECT_EQ(where->previousField(), c.after);
  }

  // Made there, the field prints where the caret stood.
  DesignModel::setCurrentRecord(record("TITLE"));
  area().layout();
  area().moveCaret(names, 60);
  ND_Record* into = nullptr;
  std::unique_ptr<FieldPosition> where(page->newFieldPosition(into));
  ASSERT_NE(where, nullptr);
  TextConstantNode made(into, *where, "Shipped");
  area().layout();
  const DesignGraphic* placed = area().graphicOf(static_cast<ND_Field*>(made));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->row, names);
  EXPECT_EQ(placed->col, 60);

  // The title prints nothing on the detail's line: refused and told.
  CommonView::displayFrameMessage(IString());
  const unsigned long before = IApplication::beepCount();
  area().moveCaret(items, 30);
  into = record("DETAIL");
  EXPECT_EQ(page->newFieldPosition(into), nullptr);
  EXPECT_EQ(into, nullptr);
  EXPECT_TRUE(shown(msgid::kNoRecordOnLine));
  EXPECT_EQ(IApplication::beepCount() - before, 1u);
}

// A constant typed on a printed page is placed as a new field is: on the
// printed line of its record's own line, none for a spaced record, behind
// the field printed before it; on a line its record neither prints nor
// spaces over, on a page's marked top line or below the last printed line,
// no typing starts and the refusal is told.
TEST_F(TypingTest, AConstantTypedOnAPrintedPageIsPlacedAsANewField) {
  showPrintedOrders();
  const DesignGraphic* itemText = area().graphicOf(field("DETAIL", "ITEM"));
  const DesignGraphic* nameText = area().graphicOf(field("TITLE", "CUSNAM"));
  ASSERT_TRUE(itemText && nameText);
  const int items = itemText->row, names = nameText->row;
  auto* orders = static_cast<ND_Field*>(area().graphicAt(names - 2, 2)->item);
  int below = names + 1;
  while (below <= area().rows() && page->model()->findLine(below)) ++below;
  ASSERT_LE(below, area().rows());
  // The marked top line of the title's page.
  int pageTop = names;
  while (pageTop > 1 && !(page->model()->findLine(pageTop)->lineFlags & LNF_NEW_PAGE)) --pageTop;
  ASSERT_GT(pageTop, items);
  const struct {
    const char* record;
    int row, col;
    bool placed;
    unsigned line;
    ND_Field* after;
  } cases[] = {
      {"TITLE", names, 60, true, 5, field("TITLE", "CUSNAM")},
      {"TITLE", names - 2, 50, true, 3, field("TITLE", "RUNDAT")},
      {"TITLE", names - 2, 30, true, 3, orders},
      {"DETAIL", items, 40, true, 0, field("DETAIL", "QTY")},
      {"DETAIL", names, 70, false, 0, nullptr},
      {"TITLE", below, 10, false, 0, nullptr},
      {"TITLE", pageTop, 10, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " at " + std::to_string(c.row) + "," + std::to_string(c.col));
    DesignModel::setCurrentRecord(record(c.record));
    area().layout();
    area().moveCaret(c.row, c.col);
    CommonView::displayFrameMessage(IString());
    auto fieldCount = [&] {
      int n = 0;
      for (void* f = QryFirst(record(c.record), NT_FIELD); f; f = QryNxt(f)) ++n;
      return n;
    };
    const int fields = fieldCount();
    type("Sent");
    if (!c.placed) {
      EXPECT_EQ(area().isEditing(), 0) << "no typing starts there";
      EXPECT_TRUE(shown(msgid::kNoRecordOnLine));
      EXPECT_EQ(fieldCount(), fields);
      continue;
    }
    ASSERT_EQ(area().isEditing(), 1);
    key(IKeyboardEvent::newLine);
    EXPECT_FALSE(shown(msgid::kNoRecordOnLine));
    const DesignGraphic* made = area().graphicAt(c.row, c.col);
    ASSERT_NE(made, nullptr);
    auto* constant = static_cast<ND_Field*>(made->item);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constantText(constant), "Sent");
    EXPECT_EQ(constant->fieldRecord, record(c.record));
    EXPECT_EQ(FieldNode(constant).row(0), c.line);
    EXPECT_EQ(FieldNode(constant).column(0), static_cast<unsigned>(c.col));
    EXPECT_EQ(constant->prev, c.after);
  }
}

// Where a printed field of a record may start, line by line: on a line it
// prints on, or spaces over from one it prints on, within 255 columns; not
// on a page's top line, a line printed over, nor one without the record; a
// line drawn item by item that the record opens takes it only when the
// record goes on from the line before or stands alone.
TEST_F(DesignPageTest, APrintedFieldStartsOnlyOnALineOfItsRecord) {
  showPrintedOrders();
  ND_Record* mine = record("DETAIL");
  ND_Record* other = record("TITLE");
  const struct {
    uint16_t flags;
    ND_Record* first;
    ND_Record* second;
    int col;
    int takes;
  } lines[] = {
      {LNF_CURRENT, mine, nullptr, 10, 1},
      {LNF_SPACED_OVER, mine, nullptr, 255, 1},   // spaced over from the line before
      {LNF_CURRENT, mine, nullptr, 256, 0},       // past the widest page
      {LNF_CURRENT | LNF_PRINT_OVER, mine, nullptr, 5, 0},
      {LNF_NEW_PAGE, nullptr, nullptr, 5, 0},
      {LNF_SPACED_OVER, mine, nullptr, 5, 0},     // spaced over from a page's top line
      {LNF_CURRENT, other, nullptr, 5, 0},
      {LNF_CURRENT | LNF_ITEMWISE, mine, nullptr, 5, 0},  // the record goes on below, not from above
      {LNF_CURRENT, mine, nullptr, 0, 0},
      {LNF_CURRENT | LNF_ITEMWISE, mine, nullptr, 5, 1},  // goes on from the line before
      {0, nullptr, nullptr, 5, 0},
      {LNF_CURRENT | LNF_ITEMWISE, other, mine, 5, 1},    // not the line's first record
  };
  auto* first = new ND_Line;
  initLine(first, lines[0].flags);
  ND_Line* last = first;
  for (size_t i = 1; i < std::size(lines); ++i) last = insertLineAfter(last, lines[i].flags);
  ND_Line* line = first;
  for (const auto& l : lines) {
    if (l.first) appendRecordItem(line, l.first);
    if (l.second) appendRecordItem(line, l.second);
    line = line->next;
  }
  line = first;
  for (const auto& l : lines) {
    SCOPED_TRACE("line " + std::to_string(line->lineNumber));
    EXPECT_EQ(DesignArea::canPlaceOnPage(mine, line, l.col), l.takes);
    line = line->next;
  }
  freeLines(first);
}

// Shift with the arrows moves the selection's outline and the caret; the
// field moves, as one undo step, when another key ends the keyboard move,
// and the cancel key drops it.
TEST_F(TypingTest, ShiftWithTheArrowsMovesTheSelectionWhenTheKeyboardMoveEnds) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  FieldNode cordno(field("LINCTL", "CORDNO"));
  const unsigned row = cordno.row(0), col = cordno.column(0);
  ASSERT_EQ(area().selectAtPoint(3, 16, 0), 1);
  auto shifted = [this](IKeyboardEvent::VirtualKey k) {
    area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(k), IKeyboardEvent::shiftBit);
  };
  shifted(IKeyboardEvent::right);
  shifted(IKeyboardEvent::right);
  shifted(IKeyboardEvent::down);
  EXPECT_EQ(area().mode(), DesignArea::keyMoving);
  EXPECT_EQ(area().dragColumns(), 2);
  EXPECT_EQ(area().dragRows(), 1);
  EXPECT_EQ(cordno.column(0), col) << "nothing moves while the keys go";
  picture(*frame, "ordlin-keyboard-move.png");
  key(IKeyboardEvent::right);  // another key ends it
  pump();
  EXPECT_EQ(area().mode(), DesignArea::idle);
  EXPECT_EQ(cordno.row(0), row + 1);
  EXPECT_EQ(cordno.column(0), col + 2);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(cordno.row(0), row);
  EXPECT_EQ(cordno.column(0), col) << "one undo step";

  ASSERT_EQ(area().selectAtPoint(3, 16, 0), 1);
  shifted(IKeyboardEvent::left);
  key(IKeyboardEvent::esc);
  pump();
  EXPECT_EQ(area().mode(), DesignArea::idle);
  EXPECT_EQ(cordno.column(0), col);
}

// On a printed page the caret going down onto a line of another record
// makes that record current.
TEST_F(DesignPageTest, ThePrintedPagesCaretMakesTheRecordOfItsNewLineCurrent) {
  DesignPage& p = show("prtf/INVOICE.dds", kPrinter, "INVHDR INVADR INVCOL INVLIN INVTOT");
  ND_Record* header = record("INVHDR");
  ASSERT_EQ(area().showRecord(header), 1);
  pump();
  const auto& lines = linesOf(*model);
  int next = 0;
  for (size_t i = 1; i < lines.size() && !next; ++i)
    if (lines[i].record && lines[i].record != header && lines[i].items > 0) next = int(i) + 1;
  ASSERT_GT(next, 1);
  ND_Record* other = lines[size_t(next - 1)].record;
  area().moveCaret(next - 1, 2);
  EXPECT_EQ(p.model()->currentRecord(), header) << "a move of the caret alone changes nothing";
  area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::down), 0);
  EXPECT_EQ(area().caretRow(), next);
  EXPECT_EQ(p.model()->currentRecord(), other);

  // A line the other record only spaces over makes it current as well.
  showPrintedOrders();
  ASSERT_EQ(area().showRecord(record("DETAIL")), 1);
  pump();
  const auto& spaced = linesOf(*model);
  int over = 0;
  for (size_t i = 1; i < spaced.size() && !over; ++i)
    if (spaced[i].record == record("TITLE") && spaced[i].items == 0 && !spaced[i].pageStart) over = int(i) + 1;
  ASSERT_GT(over, 1);
  area().moveCaret(over - 1, 2);
  area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::down), 0);
  EXPECT_EQ(page->model()->currentRecord(), record("TITLE"));
}

}  // namespace

namespace {

// ---- the layout lines ------------------------------------------------------------------------

// "page:line" of each line from the first.
std::string numbering(const ND_Line* first) {
  std::string out;
  for (const ND_Line* l = first; l; l = l->next)
    out += std::to_string(l->page) + ":" + std::to_string(l->lineInPage) + "/" + std::to_string(l->lineNumber) + " ";
  return out;
}

TEST(LayoutLines, LinesAreNumberedOnFromTheOneInsertedAcrossPageStartsAndPrintsOver) {
  struct Case {
    std::vector<uint16_t> flags;  // of the lines after the first
    const char* numbers;
  };
  const Case cases[] = {
      {{0, 0}, "1:1/1 1:2/2 1:3/3 "},
      {{LNF_NEW_PAGE, 0}, "1:1/1 2:0/2 2:1/3 "},
      {{0, LNF_PRINT_OVER, 0}, "1:1/1 1:2/2 1:2/3 1:3/4 "},
      {{LNF_NEW_PAGE, LNF_NEW_PAGE, 0}, "1:1/1 2:0/2 3:0/3 3:1/4 "},
  };
  for (const Case& c : cases) {
    auto* first = new ND_Line;
    initLine(first, 0);
    ND_Line* last = first;
    for (uint16_t f : c.flags) last = insertLineAfter(last, f);
    EXPECT_EQ(numbering(first), c.numbers);
    freeLines(first);
  }
  // A line inserted in the middle of a page: the lines after it, also on the
  // next page, move on by one; the new page keeps its start.
  auto* first = new ND_Line;
  initLine(first, 0);
  ND_Line* second = insertLineAfter(first, 0);
  insertLineAfter(insertLineAfter(second, LNF_NEW_PAGE), 0);
  insertLineAfter(first, 0);
  EXPECT_EQ(numbering(first), "1:1/1 1:2/2 1:3/3 2:0/4 2:1/5 ");
  EXPECT_EQ(lineByNumber(first, 4)->lineFlags, LNF_NEW_PAGE);
  EXPECT_EQ(lineByNumber(first, 9), nullptr);
  ND_Line* head = first;
  unlinkLine(head, second);
  EXPECT_EQ(numbering(head), "1:1/1 1:2/2 2:0/3 2:1/4 ");
  unlinkLine(head, head);
  EXPECT_EQ(numbering(head), "1:1/1 2:0/2 2:1/3 ");
  freeLines(head);
}

// The block walks step over the record's lines without text and stop on
// the first that has some; forwards a line spaced over, or a second line
// drawn item by item, is not passed.
TEST(LayoutLines, TheRecordBlockWalksStopOnTheRecordsTextAndBeforeSpacedLines) {
  ND_Record a{}, b{};
  ND_Text text{};
  struct Line {
    uint16_t flags;
    ND_Record* record;  // its item's record, null for none
    bool withText;
  };
  // Lines 1 to 7.
  const Line lines[] = {{0, &a, true},  {0, &a, false},          {0, &a, false}, {0, &a, true},
                        {0, &a, false}, {LNF_SPACED_OVER, &a, true}, {0, &b, true}};
  auto* first = new ND_Line;
  initLine(first, lines[0].flags);
  ND_Line* at = first;
  for (size_t i = 1; i < std::size(lines); ++i) at = insertLineAfter(at, lines[i].flags);
  at = first;
  for (const Line& l : lines) {
    ND_LineRec* item = appendRecordItem(at, l.record);
    if (l.withText) item->firstText = item->lastText = &text;
    at = at->next;
  }
  const struct {
    int from;
    bool forwards;
    int reached;
  } cases[] = {{3, false, 1}, {4, false, 1}, {1, false, 1}, {2, true, 4},
               {4, true, 5},  {5, true, 5},  {6, true, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.forwards ? " forwards" : " backwards"));
    ND_Line* from = lineByNumber(first, c.from);
    ND_Line* reached = c.forwards ? recordBlockEnd(from, &a) : recordBlockStart(from, &a);
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->lineNumber, c.reached);
  }
  // Two lines drawn item by item are not one block.
  lineByNumber(first, 2)->lineFlags |= LNF_ITEMWISE;
  lineByNumber(first, 3)->lineFlags |= LNF_ITEMWISE;
  EXPECT_EQ(recordBlockEnd(lineByNumber(first, 2), &a)->lineNumber, 2);
  for (ND_Line* l = first; l; l = l->next)
    for (ND_LineRec* item = l->firstRecordItem; item; item = item->next) item->firstText = item->lastText = nullptr;
  freeLines(first);
}

TEST(LayoutLines, EnsureLineStartsAPageOnAPrinterAndGoesBackOnAScreen) {
  ND_Record a{}, b{};
  for (int printer : {1, 0}) {
    SCOPED_TRACE(printer);
    auto* first = new ND_Line;
    initLine(first, 0);
    ND_Line* at = first;
    ensureLine(at, &a, 5, 0, printer);
    EXPECT_EQ(at->lineInPage, 5);
    // Every line passed holds the record.
    for (ND_Line* l = first; l; l = l->next) EXPECT_NE(findRecordItem(l, &a), nullptr) << l->lineNumber;
    ND_LineRec* item = ensureLine(at, &b, 3, 0, printer);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->record, &b);
    EXPECT_EQ(at->lineInPage, 3);
    if (printer) {
      // Line 3 of page 2, under the page's top line, which holds no record.
      EXPECT_EQ(at->page, 2);
      EXPECT_EQ(at->lineNumber, 9);
      ND_Line* top = lineByNumber(first, 6);
      EXPECT_TRUE(top->lineFlags & LNF_NEW_PAGE);
      EXPECT_EQ(top->firstRecordItem, nullptr);
      EXPECT_EQ(recordItemAt(lineByNumber(first, 5), 1)->record, &b);
    } else {
      EXPECT_EQ(at->lineNumber, 3);
      EXPECT_EQ(recordItemAt(at, 0)->record, &a);
      EXPECT_EQ(recordItemAt(at, 1), item);
    }
    freeLines(first);
  }
}

TEST(LayoutLines, ARecordItemKeepsItsFirstAndLastTextAsTextsComeAndGo) {
  ND_Record mine{}, other{};
  ND_Field f1{}, f2{}, g{};
  f1.fieldRecord = f2.fieldRecord = &mine;
  g.fieldRecord = &other;
  // The record's chain: f1, f2.
  f1.next = &f2;
  f2.prev = &f1;
  f1.col[0] = 2;
  f2.col[0] = 40;
  g.col[0] = 20;
  auto* line = new ND_Line;
  initLine(line, 0);
  auto text = [&](ND_Field* field, short column) {
    auto* t = new ND_Text{};
    t->nodeType = NT_TEXT;
    t->field = field;
    t->column = column;
    linkText(line, t);
    return t;
  };
  ND_Text* right = text(&f2, 40);
  ND_Text* between = text(&g, 20);
  ND_Text* left = text(&f1, 2);
  // By column on the line; the record's item spans its own texts.
  EXPECT_EQ(line->firstText, left);
  EXPECT_EQ(left->next, between);
  EXPECT_EQ(line->lastText, right);
  ND_LineRec* item = findRecordItem(line, &mine);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->firstText, left);
  EXPECT_EQ(item->lastText, right);
  EXPECT_EQ(nextItemInReadingOrder(left), between);
  EXPECT_EQ(itemOfField(line, &g), between);
  // The first text goes: the next of the record's becomes the first.
  unlinkText(left);
  delete left;
  EXPECT_EQ(item->firstText, right);
  EXPECT_EQ(line->firstText, between);
  // The record's only text goes: its item keeps none; the other record's
  // item is untouched.
  unlinkText(right);
  delete right;
  EXPECT_EQ(item->firstText, nullptr);
  EXPECT_EQ(item->lastText, nullptr);
  EXPECT_EQ(findRecordItem(line, &other)->firstText, between);
  EXPECT_EQ(line->lastText, between);
  freeLines(line);
}

// A continued-entry field of 30 positions 10 wide: its text on three lines,
// one piece a line in its part chain, and the cells it covers.
TEST_F(DesignPageTest, AContinuedEntryFieldsTextTakesALinePerRow) {
  loadText("     A          R NOTE\n"
           "     A            REMARK        30A  B  5 10CNTFLD(010)\n",
           kDisplay);
  showLoaded(kDisplay, "NOTE");
  ND_Field* remark = field("NOTE", "REMARK");
  const DesignGraphic* g = area().graphicOf(remark);
  ASSERT_TRUE(g && g->textItem);
  const ND_Text* piece = g->textItem;
  for (int row = 5; row <= 7; ++row, piece = piece->nextPart) {
    ASSERT_NE(piece, nullptr) << row;
    EXPECT_EQ(piece->line->lineNumber, row);
    EXPECT_EQ(piece->column, 10);
    EXPECT_EQ(piece->length, 10);
    EXPECT_EQ(itemOfField(model->findLine(row), remark), piece);
  }
  EXPECT_EQ(piece, nullptr);
  LineBounds b;
  ASSERT_EQ(fieldBounds(model->lines(), remark, b), 1);
  EXPECT_EQ(std::vector<int>({b.top, b.left, b.bottom, b.right}), std::vector<int>({5, 10, 7, 19}));
  EXPECT_EQ(findRecordItem(model->findLine(6), record("NOTE"))->firstText, g->textItem->nextPart);
  // A screen has no printed lines to add or take out.
  for (unsigned long command : {4359ul, 4360ul}) {
    CommonView::displayFrameMessage(IString());
    area().moveCaret(9, 2);
    page->commandToExecute(command);
    EXPECT_TRUE(shown(command == 4359 ? DesignArea::kMsgNoLineAdded : DesignArea::kMsgNoLineRemoved)) << command;
  }
  EXPECT_EQ(model->findLine(24)->next, nullptr);
}

// The printer spacing keywords worked out from the lines: within a page a
// space, across a page start a skip.
TEST_F(DesignPageTest, ASpacingPairFollowsTheLinesItSpans) {
  show("prtf/INVOICE.dds", kPrinter, "INVHDR");
  ND_Record* header = record("INVHDR");
  // Page 1: lines 1-6, page 2: its top line (0), then lines 1-4.
  auto* first = new ND_Line;
  initLine(first, 0);
  ND_Line* at = first;
  for (int i = 0; i < 5; ++i) at = insertLineAfter(at, 0);
  at = insertLineAfter(at, LNF_NEW_PAGE);
  for (int i = 0; i < 4; ++i) at = insertLineAfter(at, 0);
  struct Case {
    int from, to;  // line numbers
    bool after;
    const char* keywords;  // "skip space" values, - for none
  };
  const Case cases[] = {
      {2, 2, false, "- -"},  // the same line: both dropped
      {2, 5, false, "- 3"},
      {5, 10, false, "- 1"},  // up to the page's last line
      {6, 10, false, "3 -"},  // from the page's last line: a skip to line 3
      {3, 6, true, "- 3"},
      {3, 9, true, "2 3"},  // to the page's last line, then a skip
  };
  RecordNode node(header);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    ND_Keyword* skip = nullptr;
    ND_Keyword* space = nullptr;
    ND_Line* from = lineByNumber(first, c.from);
    ND_Line* to = lineByNumber(first, c.to);
    if (c.after) spacingAfter(node, from, to, skip, space);
    else spacingBefore(node, from, to, skip, space);
    auto value = [](ND_Keyword* k) { return k ? std::to_string(designNumber(k)) : std::string("-"); };
    EXPECT_EQ(value(skip) + " " + value(space), c.keywords);
    deleteKeywordSlot(node, skip);
    deleteKeywordSlot(node, space);
  }
  freeLines(first);
}

// A printed page starts with its marked top line at row 1 (line 0 of page
// 1), the records from line 1 or from the line the file's skip before
// names.
TEST_F(DesignPageTest, APrintedPageStartsWithItsTopLineAndTheFilesSkip) {
  const struct {
    const char* what;
    const char* source;
    int firstPrinted;  // the line in page of the first text
    int skippedTo;     // lines 1 to this one were added by the file's skip
  } cases[] = {
      {"no file skip", "     A          R BODY\n     A                                  4  2'Body'\n"
                       "     A          R LAST                      SPACEB(1)\n     A                                     2'Last'\n",
       4, 0},
      {"the file skips to line 3", "     A                                      SKIPB(3)\n"
                                   "     A          R BODY                      SPACEB(1)\n"
                                   "     A                                     2'Body'\n"
                                   "     A          R LAST                      SPACEB(1)\n     A                                     2'Last'\n",
       4, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(c.source, kPrinter);
    showLoaded(kPrinter, "BODY LAST");
    const ND_Line* top = model->lines();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->lineInPage, 0);
    EXPECT_EQ(top->lineNumber, 1);
    EXPECT_EQ(top->lineFlags, LNF_NEW_PAGE | LNF_CURRENT);
    EXPECT_EQ(top->firstRecordItem, nullptr);
    EXPECT_EQ(model->position().row(), 2);  // the caret starts on line 1
    const ND_Line* first = model->findLine(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lineInPage, 1);
    for (const ND_Line* l = top->next; l && l->lineInPage <= c.skippedTo; l = l->next)
      EXPECT_TRUE(l->lineFlags & LNF_SKIPPED_TO) << l->lineInPage;
    const TextGraphic* body = area().graphicAt(c.firstPrinted + 1, 2);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->record, record("BODY"));
    // LAST prints on line 5, row 6.
    const TextGraphic* last = area().graphicAt(6, 2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->record, record("LAST"));
    EXPECT_EQ(model->findLine(6)->lineInPage, 5);
  }
  picture(*frame, "printed_page_top.png");
}

// A record whose fields name their lines: a line added between them moves
// the fields below it down, a line taken out moves them back, and the
// source says so; a spaced record's spacing stops at 255.
TEST_F(DesignPageTest, APositionedRecordsFieldsFollowTheLinesAddedAndRemoved) {
  DesignPage& p = show("prtf/CUSTLBL.dds", kPrinter, "LABEL");
  auto rowOf = [this](const char* name) { return area().graphicOf(field("LABEL", name))->row; };
  // Line n of the page is row n + 1, under the page's top line.
  EXPECT_EQ(std::vector<int>({rowOf("NAME1"), rowOf("ADDR1"), rowOf("CITY3")}), std::vector<int>({2, 3, 4}));
  area().moveCaret(2, 2);
  ASSERT_TRUE(p.commandToExecute(4359));
  pump();
  EXPECT_EQ(std::vector<int>({rowOf("NAME1"), rowOf("ADDR1"), rowOf("CITY3")}), std::vector<int>({2, 4, 5}));
  EXPECT_NE(linesWith(source(), "ADDR1").find("30A     3  2"), std::string::npos) << source();
  EXPECT_NE(linesWith(source(), "ZIP3").find("5S 0   4 94"), std::string::npos) << source();
  picture(*frame, "custlbl_line_added.png");
  // The line holding text refuses; the empty one goes.
  CommonView::displayFrameMessage(IString());
  EXPECT_EQ(area().deleteLine(4), 0);
  EXPECT_TRUE(shown(DesignArea::kMsgNoLineRemoved));
  EXPECT_EQ(area().deleteLine(3), 1);
  EXPECT_EQ(std::vector<int>({rowOf("NAME1"), rowOf("ADDR1"), rowOf("CITY3")}), std::vector<int>({2, 3, 4}));
  picture(*frame, "custlbl_line_removed.png");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "ADDR1").find("30A     2  2"), std::string::npos) << written;
  page.reset();
  loadText(written, kPrinter);  // verifies

  model.reset();
  frame.reset();
  loadText("     A          R HEAD                      SKIPB(1)\n"
           "     A                                     2'Head'\n"
           "     A                                      SPACEA(255)\n"
           "     A          R FOOT\n"
           "     A                                     2'Foot'\n",
           kPrinter);
  showLoaded(kPrinter, "HEAD FOOT");
  EXPECT_EQ(area().graphicOf(QryFirst(record("FOOT"), NT_FIELD))->row, 257);
  DesignModel::setCurrentRecord(record("HEAD"));
  EXPECT_EQ(area().addLine(3), 1);
  EXPECT_NE(source().find("SPACEA(255)"), std::string::npos) << source();
  EXPECT_EQ(area().graphicOf(QryFirst(record("FOOT"), NT_FIELD))->row, 257);
}

// A spaced record without fields: a line added on any of its lines gives
// its spacing keywords one more line, each keyword once; the record after
// it moves down one row.
TEST_F(DesignPageTest, ALineAddedToASpacedRecordWithoutFieldsChangesItsOwnKeywords) {
  struct Case {
    const char* keywords;  // the record's, from column 45
    int row;               // the row the line goes after
    const char* saved;     // the record's keywords as saved
    int endRow;            // the row 'End' prints on after it
  };
  const Case cases[] = {
      {"SPACEA(1)", 3, "SPACEA(2)", 5},
      {"SPACEA(1)", 2, "SPACEA(2)", 5},
      {"SPACEB(1)", 3, "SPACEB(1) SPACEA(1)", 5},
      {"SKIPA(3)", 4, "SKIPA(3) SPACEA(1)", 6},
      {"SKIPA(3) SPACEA(1)", 5, "SKIPA(3) SPACEA(2)", 7},
      {"SKIPB(3) SPACEA(1)", 5, "SKIPB(3) SPACEA(2)", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keywords) + " at row " + std::to_string(c.row));
    page.reset();
    model.reset();
    frame.reset();
    loadText(std::string("     A          R HDR\n"
                         "     A                                  1  2'Title'\n"
                         "     A          R SPC                       ") +
                 c.keywords +
                 "\n"
                 "     A          R TAIL                      SPACEB(1)\n"
                 "     A                                     2'End'\n",
             kPrinter);
    showLoaded(kPrinter, "HDR SPC TAIL");
    DesignModel::setCurrentRecord(record("SPC"));
    ASSERT_EQ(area().addLine(c.row), 1);
    EXPECT_EQ(area().graphicOf(QryFirst(record("TAIL"), NT_FIELD))->row, c.endRow);
    // The record's keywords in the order the source keeps them.
    std::string saved;
    for (ND_Keyword* k = record("SPC")->recKeywords; k; k = k->next)
      if (!(k->nodeFlags & ND_DROPPED)) saved += (saved.empty() ? "" : " ") + KeywordNode(k).asString().str() + "(" + KeywordNode(k).parmsAsString().str() + ")";
    EXPECT_EQ(saved, c.saved);
    const std::string written = source();
    page.reset();
    loadText(written, kPrinter);  // verifies
  }
}

// The spacing keyword a line changes holds under the indicator set the
// record is drawn with: a condition that set does not meet goes (the
// keyword spaced nothing as drawn: the line added is its one line), one it
// meets stays.
TEST_F(DesignPageTest, ASpacingKeywordChangedUnderAnIndicatorSetHoldsUnderIt) {
  struct Case {
    const char* condition;  // the SPACEA line's indicators, from column 8
    int row;                // the row of the record's last line as drawn
    const char* saved;      // what the source says of it then
  };
  const Case cases[] = {
      {"N36", 2, "     A          R SPC                       SPACEA(1)\n"},
      {" 36", 3, "     A          R SPC\n     A  36                                  SPACEA(2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    page.reset();
    model.reset();
    frame.reset();
    loadText(std::string("     A          R HDR\n"
                         "     A                                  1  2'Title'\n"
                         "     A          R SPC\n"
                         "     A ") +
                 c.condition +
                 "                                  SPACEA(1)\n"
                 "     A          R TAIL                      SPACEB(1)\n"
                 "     A                                     2'End'\n",
             kPrinter);
    showLoaded(kPrinter, "HDR SPC TAIL");
    DesignModel::setCurrentRecord(record("SPC"));
    IndicatorSetNode::IndicatorSet on36;
    on36.states[35] = 1;
    ASSERT_NE(IndicatorSetNode::createIndicatorSetNode(IString("ON36"), on36, 0), nullptr);
    GroupRecordNode(DesignModel::pCurrentRls()).setIndicatorSet(2);
    area().layout();
    ASSERT_EQ(area().addLine(c.row), 1);
    const std::string written = source();
    EXPECT_NE(written.find(c.saved), std::string::npos) << written;
    page.reset();
    loadText(written, kPrinter);  // verifies
  }
}

// Fields removed from a record: its items on the lines go with their
// elements, so the line they left is an empty line of the record that can
// be taken out; the other elements stay as they were.
TEST_F(DesignPageTest, ALineWhoseFieldsWereRemovedHoldsNoTextAndCanGo) {
  namespace dn = designnotice;
  DesignPage& p = show("prtf/CUSTLBL.dds", kPrinter, "LABEL");
  const DesignGraphic* name = area().graphicOf(field("LABEL", "NAME1"));
  for (const char* each : {"ADDR1", "ADDR2", "ADDR3"}) {
    ND_Field* f = field("LABEL", each);
    FieldNode(f).logicallyDelete(record("LABEL"), 1);
    p.dispatch(*std::make_unique<IEvent>(&p, dn::kFieldRemoved, IEventParameter1(f)));
  }
  EXPECT_EQ(area().graphicOf(field("LABEL", "NAME1")), name);
  const ND_Line* second = model->findLine(3);  // line 2 of the page
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->firstText, nullptr);
  const ND_LineRec* item = findRecordItem(model->findLine(3), record("LABEL"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->firstText, nullptr);
  EXPECT_EQ(area().deleteLine(3), 1);
  EXPECT_EQ(area().graphicOf(field("LABEL", "CITY3"))->row, 3);
  const std::string written = source();
  EXPECT_NE(linesWith(written, "CITY3").find("20A     2 70"), std::string::npos) << written;
  EXPECT_EQ(written.find("ADDR1"), std::string::npos) << written;
  page.reset();
  loadText(written, kPrinter);  // verifies
}

// A record that skips back to the next page: a line added or removed on
// the new page changes the skip, the page's top line stays where it was.
TEST_F(DesignPageTest, ALineOnTheNextPageChangesTheSkipThatStartsIt) {
  DesignPage& p = show("prtf/APCHECK.dds", kPrinter, "CHKBODY CHKSTUB");  // SKIPB(20), then SKIPB(3)
  DesignModel::setCurrentRecord(record("CHKSTUB"));
  auto vendorRow = [this] { return area().graphicOf(field("CHKSTUB", "CVEND"))->row; };
  auto skip = [this] { return record("CHKSTUB")->recSkipBefore ? designNumber(record("CHKSTUB")->recSkipBefore) : 0; };
  ASSERT_EQ(vendorRow(), 30);
  ASSERT_EQ(skip(), 3);
  area().moveCaret(28, 2);
  ASSERT_TRUE(p.commandToExecute(4359));
  pump();
  EXPECT_EQ(vendorRow(), 31);
  EXPECT_EQ(skip(), 4);
  EXPECT_TRUE(model->findLine(27)->lineFlags & LNF_NEW_PAGE);
  picture(*frame, "apcheck_line_added.png");
  area().moveCaret(29, 2);
  ASSERT_TRUE(p.commandToExecute(4360));
  pump();
  EXPECT_EQ(vendorRow(), 30);
  EXPECT_EQ(skip(), 3);
  const std::string written = source();
  EXPECT_NE(written.find("SKIPB(3)"), std::string::npos) << written;
  page.reset();
  loadText(written, kPrinter);  // verifies
}

}  // namespace

// The area lists what it draws for the UI script player: each field and
// constant with its text and first cell, at the pixels of that cell.
TEST_F(DesignPageTest, TheAreaListsItsFieldsAndConstantsWithTheirCells) {
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  EXPECT_EQ(std::string(area().objectName()), "designarea");
  const std::vector<IDrawnElement> drawn = area().drawnElements();
  ASSERT_FALSE(drawn.empty());
  auto find = [&](const char* kind, long row, long column) -> const IDrawnElement* {
    for (const IDrawnElement& e : drawn)
      if (std::string(e.kind) == kind && e.row == row && e.column == column) return &e;
    return nullptr;
  };
  const IDrawnElement* title = find("constant", 1, 30);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(title->text), "Order Lines");
  EXPECT_EQ(title->rect.minX(), 29 * DesignFont::cellWidth);
  EXPECT_EQ(title->rect.minY(), 0);
  EXPECT_EQ(title->rect.width(), 11 * DesignFont::cellWidth);
  const IDrawnElement* item = find("field", 7, 7);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->rect.minY(), 6 * DesignFont::cellHeight);
  EXPECT_EQ(item->rect.width(), 15 * DesignFont::cellWidth);
  for (const IDrawnElement& e : drawn) EXPECT_NE(std::string(e.kind), "") << std::string(e.text);
}

namespace {

// The selected objects' kinds, in the selection's order.
std::vector<int> selectedKinds(DesignArea& area) {
  std::vector<int> kinds;
  for (const DesignGraphic* g : area.selection().graphics()) kinds.push_back(g->kind);
  return kinds;
}

std::string selectedName(const DesignGraphic* g) {
  return g && g->item && g->kind == DesignGraphic::field ? FieldNode(static_cast<ND_Field*>(g->item)).name().str()
                                                          : std::string();
}

// Enter with a modifier takes every object at the caret in or out of the
// selection (a constant and the help area over it); a click takes the
// topmost alone.
TEST_F(DesignPageTest, EnterWithAModifierTogglesEveryObjectAtTheCaret) {
  Settings::setShowHelpAreas(1);
  show("dspf/EMPINQ.dds", kDisplay, "EMPSCR");
  const unsigned long enter = IKeyboardEvent::newLine;
  area().moveCaret(23, 5);
  area().sendEvent(IMessageId::keyDown, enter, IKeyboardEvent::shiftBit);
  const std::vector<int> both = {DesignGraphic::constant, DesignGraphic::helpArea};
  EXPECT_EQ(selectedKinds(area()), both) << "the topmost current";
  area().sendEvent(IMessageId::keyDown, enter, IKeyboardEvent::shiftBit);
  EXPECT_TRUE(area().selection().empty()) << "toggled out again";
  ASSERT_EQ(area().selectAtPoint(23, 5, 0), 1);
  EXPECT_EQ(selectedKinds(area()), std::vector<int>{DesignGraphic::constant});
  // The selection's own select at a cell: only the topmost without `all`;
  // with `add` the collected objects join a selection kept as it was.
  area().deselectAll();
  ASSERT_EQ(area().selectAtPoint(4, 2, 0), 1);
  EXPECT_EQ(area().selectHere(23, 5, 1, 0, 1), 2);
  const std::vector<int> three = {DesignGraphic::constant, DesignGraphic::constant, DesignGraphic::helpArea};
  EXPECT_EQ(selectedKinds(area()), three);
  EXPECT_EQ(area().selection().current()->row, 4) << "added behind the current one";
  Settings::setShowHelpAreas(0);
}

// Ctrl with the arrows, Home or End pulls a rectangle from the caret's
// cell; a key the area does not take, an arrow without Ctrl or the cancel
// key ends it, and what lies wholly inside joins the selection.
TEST_F(DesignPageTest, CtrlWithTheCaretKeysPullsARectangleThatAnotherKeyEnds) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  auto key = [this](IKeyboardEvent::VirtualKey k, unsigned long modifiers) {
    return area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(k), modifiers);
  };
  const IKeyboardEvent::VirtualKey enders[] = {IKeyboardEvent::F5, IKeyboardEvent::right, IKeyboardEvent::esc};
  for (const IKeyboardEvent::VirtualKey ender : enders) {
    area().deselectAll();
    ASSERT_EQ(area().selectAtPoint(6, 16, 0), 1);  // TACT
    area().moveCaret(2, 1);
    key(IKeyboardEvent::down, IKeyboardEvent::ctrlBit);
    EXPECT_EQ(area().mode(), DesignArea::keyBand) << ender;
    key(IKeyboardEvent::down, IKeyboardEvent::ctrlBit);
    key(IKeyboardEvent::end, IKeyboardEvent::ctrlBit);
    EXPECT_EQ(area().caretRow(), 4);
    EXPECT_EQ(area().caretCol(), 80);
    EXPECT_EQ(area().pulledCells(), IRectangle(1, 3, 81, 5));
    if (ender == IKeyboardEvent::F5) picture(area(), "cmdkeys_caret_rectangle.png");
    EXPECT_EQ(area().selection().size(), 1u) << "nothing joins while the rectangle is pulled";
    key(ender, 0);
    EXPECT_EQ(area().mode(), DesignArea::idle) << ender;
    // The labels of rows 3 and 4, TCODE and TDESC.
    EXPECT_EQ(area().selection().size(), 5u) << ender;
    EXPECT_EQ(selectedName(area().selection().current()), "TACT") << ender;
  }
  // Ctrl with an arrow and nothing selected only moves the caret.
  area().deselectAll();
  key(IKeyboardEvent::down, IKeyboardEvent::ctrlBit);
  EXPECT_EQ(area().mode(), DesignArea::idle);
}

// Home and End go to the row's first and last column, with Shift to the
// first and last cell of the screen; Page Up and Page Down to the first
// and last row.
TEST_F(DesignPageTest, HomeEndAndThePageKeysTakeTheCaretToTheEdges) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  const struct {
    IKeyboardEvent::VirtualKey key;
    unsigned long modifiers;
    int row, col;
  } cases[] = {{IKeyboardEvent::home, 0, 10, 1},
               {IKeyboardEvent::home, IKeyboardEvent::shiftBit, 1, 1},
               {IKeyboardEvent::end, 0, 10, 80},
               {IKeyboardEvent::end, IKeyboardEvent::shiftBit, 24, 80},
               {IKeyboardEvent::pageUp, 0, 1, 20},
               {IKeyboardEvent::pageDown, 0, 24, 20}};
  for (const auto& c : cases) {
    area().moveCaret(10, 20);
    area().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(c.key), c.modifiers);
    EXPECT_EQ(area().caretRow(), c.row) << c.key << " " << c.modifiers;
    EXPECT_EQ(area().caretCol(), c.col) << c.key << " " << c.modifiers;
  }
}

// Shift with a click takes an object in or out of the selection and
// leaves the rest; Ctrl adds it (a second Ctrl click keeps it). Shift when
// a dragged selection is let go copies it there.
TEST_F(DesignPageTest, TheMouseModifiersToggleAddAndCopy) {
  Settings::setUndoDepth(5);
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  auto click = [this](int row, int col, unsigned long modifiers) {
    area().sendEvent(IMessageId::button1Down, modifiers, at(row, col));
    area().sendEvent(IMessageId::button1Up, modifiers, at(row, col));
  };
  ASSERT_EQ(area().selectAtPoint(3, 2, 0), 1);  // the label of TCODE
  click(3, 16, IKeyboardEvent::shiftBit);
  EXPECT_EQ(area().selection().size(), 2u);
  EXPECT_EQ(selectedName(area().selection().current()), "TCODE");
  click(3, 16, IKeyboardEvent::shiftBit);
  EXPECT_EQ(selectedKinds(area()), std::vector<int>{DesignGraphic::constant});
  click(4, 16, IKeyboardEvent::ctrlBit);
  click(4, 16, IKeyboardEvent::ctrlBit);
  ASSERT_EQ(area().selection().size(), 2u);
  EXPECT_EQ(area().selection().current()->kind, DesignGraphic::constant) << "added behind the current one";
  EXPECT_EQ(selectedName(area().selection().graphics()[1]), "TDESC");
  // A drag let go with Shift: TCODE stays and a copy stands at row 12.
  click(3, 16, 0);
  ASSERT_EQ(area().selection().size(), 1u);
  area().sendEvent(IMessageId::button1Down, 0, at(3, 16));
  area().sendEvent(IMessageId::mouseMove, 0, at(12, 16));
  ASSERT_EQ(area().mode(), DesignArea::moving);
  area().sendEvent(IMessageId::button1Up, IKeyboardEvent::shiftBit, at(12, 16));
  EXPECT_EQ(FieldNode(field("MAINT", "TCODE")).row(0), 3u);
  const TextGraphic* copy = area().graphicAt(12, 16);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind, DesignGraphic::field);
  EXPECT_EQ(area().caretRow(), 12) << "the caret follows the drag";
  // The pointer on the current field's right edge makes a press resize it.
  click(3, 16, 0);
  const long edge = 20L * DesignFont::cellWidth, middle = 2L * DesignFont::cellHeight + DesignFont::halfHeight;
  // The pointer shows it: the resize pointer on the edge, the arrow off it.
  const struct {
    long x;
    DesignArea::Mode mode;
    IPointerShape pointer;
  } hovers[] = {
      {edge - 3, DesignArea::onEdge, IPointerShape::sizeHorizontal},  // the last 3 pixels inside it
      {edge - 4, DesignArea::idle, IPointerShape::arrow},
      {edge, DesignArea::idle, IPointerShape::arrow},  // the next cell is outside
  };
  for (const auto& h : hovers) {
    SCOPED_TRACE(h.x);
    area().sendEvent(IMessageId::mouseMove, 0, atPixel(h.x, middle));
    area().sendEvent(IMessageId::setCursor, 0, atPixel(h.x, middle));
    EXPECT_EQ(area().mode(), h.mode);
    EXPECT_EQ(pointerShape(area()), h.pointer);
  }
}

// A copy starts only from a field or a help area: with a window's border
// first the selection copies nothing and tells nothing.
TEST_F(DesignPageTest, ACopyFromAWindowsBorderCopiesNothingQuietly) {
  DesignPage& p = show("dspf/CONFIRM.dds", kDisplay, "CNFEXIT");
  const DesignGraphic* border = nullptr;
  const DesignGraphic* text = nullptr;
  for (const auto& g : area().graphics()) {
    if (g->kind == DesignGraphic::windowBorder && !border) border = g.get();
    if (g->isSelectable() && !text) text = g.get();
  }
  ASSERT_NE(border, nullptr);
  ASSERT_NE(text, nullptr);
  const int textRow = text->row, textCol = text->col;
  ASSERT_EQ(area().selectAtPoint(border->row, border->col, 0), 1);
  ASSERT_EQ(area().selection().current()->kind, DesignGraphic::windowBorder);
  area().selectAtPoint(textRow, textCol, 1);
  ASSERT_EQ(area().selection().graphics().size(), 2u);
  CommonView::displayFrameMessage(IString("-"));
  EXPECT_EQ(p.copy(0), 0);
  EXPECT_FALSE(shown(DesignPage::kMsgOnlyHelpCopied));
  EXPECT_FALSE(shown(DesignPage::kMsgOnlyFieldsCopied));
}

// A palette tool pressed while it is the current one is applied at the
// caret: the help-area tool pressed twice makes a help area there.
TEST_F(DesignPageTest, TheCurrentPaletteToolPressedAgainIsAppliedAtTheCaret) {
  Settings::setShowHelpAreas(1);
  Settings::setPaletteOn(1);
  DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  area().moveCaret(12, 30);
  p.palette().button(3127)->click();
  pump();
  EXPECT_EQ(p.palette().currentTool(), 3127u);
  EXPECT_EQ(source().find("HLPARA(12 30"), std::string::npos) << source();
  p.palette().button(3127)->click();
  pump();
  EXPECT_NE(source().find("HLPARA(12 30 12 39)"), std::string::npos) << source();
  EXPECT_EQ(p.palette().currentTool(), DesignPalette::selectionTool);
  Settings::setShowHelpAreas(0);
}

// The pointer over the area is the chosen tool's: the cross hair for a
// tool that places something on the file's kind, else the selection
// tool's arrow.
TEST_F(DesignPageTest, TheAreaShowsThePointerOfTheChosenTool) {
  Settings::setPaletteOn(1);
  const struct {
    const char* file;
    uint8_t kind;
    const char* records;
    unsigned long tool;
    IPointerShape pointer;
  } cases[] = {
      {"dspf/CMDKEYS.dds", kDisplay, "MAINT", 3110, IPointerShape::crossHair},
      {"dspf/CMDKEYS.dds", kDisplay, "MAINT", 3127, IPointerShape::crossHair},
      {"dspf/CMDKEYS.dds", kDisplay, "MAINT", DesignPalette::selectionTool, IPointerShape::arrow},
      {"prtf/INVOICE.dds", kPrinter, "INVHDR", 3100, IPointerShape::crossHair},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    page.reset();
    model.reset();
    DesignPage& p = show(c.file, c.kind, c.records);
    ASSERT_EQ(p.palette().choose(c.tool), 1);
    area().sendEvent(IMessageId::mouseMove, 0, at(20, 60));
    area().sendEvent(IMessageId::setCursor, 0, at(20, 60));
    EXPECT_EQ(pointerShape(area()), c.pointer);
  }
  // A tool without a pointer of its own, or an id beyond the tools, has the
  // selection tool's; a display file's tool has none on a printed page.
  for (unsigned long tool : {2901ul, 3200ul, 3102ul}) EXPECT_EQ(area().toolPointer(tool), IPointerShape::arrow) << tool;
}

// A palette tool's press, of either button, makes its object and places
// it; the release selects what it made.
TEST_F(DesignPageTest, APaletteToolPlacesItsObjectAndTheReleaseSelectsIt) {
  Settings::setShowHelpAreas(1);
  Settings::setPaletteOn(1);
  DesignPage& p = show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  const struct {
    unsigned long down, up;
    int row;
  } presses[] = {{IMessageId::button1Down, IMessageId::button1Up, 12},
                 {IMessageId::button2Down, IMessageId::button2Up, 15}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.row);
    ASSERT_EQ(p.palette().choose(3127), 1);
    area().sendEvent(press.down, 0, at(press.row, 30));
    EXPECT_EQ(area().mode(), DesignArea::placing);
    EXPECT_EQ(p.palette().currentTool(), DesignPalette::selectionTool);
    area().sendEvent(press.up, 0, at(press.row, 30));
    EXPECT_EQ(area().mode(), DesignArea::idle);
    ASSERT_NE(area().selection().current(), nullptr);
    EXPECT_EQ(area().selection().current()->kind, DesignGraphic::helpArea);
    const std::string made = "HLPARA(" + std::to_string(press.row) + " 30 " + std::to_string(press.row) + " 39)";
    EXPECT_NE(source().find(made), std::string::npos) << source();
  }
  Settings::setShowHelpAreas(0);
}

// A window is resized by dragging its sides: each stops at the smallest
// window (5 by 3 cells with its border) and at the screen's edge, and one
// undo step takes a resize back. A field's resize shows the length it
// stands for in the tip beside it.
TEST_F(DesignPageTest, AWindowsSidesDragItsSizeDownToItsMinimum) {
  Settings::setUndoDepth(5);
  show("dspf/ADJWIN.dds", kDisplay, "ADJW");
  const long cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  ASSERT_EQ(area().selectAtPoint(5, 30, 0), 1);
  const DesignGraphic* window = area().selection().current();
  ASSERT_EQ(window->kind, DesignGraphic::windowBorder);
  // WINDOW(5 15 11 50): the border from row 5 column 15, 13 rows by 54 columns.
  ASSERT_EQ(window->length, 54);
  ASSERT_EQ(window->height, 13);
  const std::string unchanged = source();
  // A side alone is grabbed within 4 pixels of its middle only, though its
  // edge is hit along its whole length.
  const long right = 68 * cw - 1, bottom = 17 * ch - 1, midRow = (4 * ch + 17 * ch) / 2, midCol = (14 * cw + 68 * cw) / 2;
  for (const IPoint& offMiddle : {IPoint(right, midRow + 4), IPoint(right, 6 * ch), IPoint(midCol - 4, bottom),
                                  IPoint(20 * cw, bottom)}) {
    EXPECT_EQ(area().resizeZones(*window, offMiddle), 0) << offMiddle.x() << "," << offMiddle.y();
    EXPECT_NE(area().hitResizeEdges(*window, offMiddle), 0) << offMiddle.x() << "," << offMiddle.y();
    EXPECT_EQ(area().resizeHandleAt(offMiddle), 0) << offMiddle.x() << "," << offMiddle.y();
  }
  EXPECT_EQ(area().resizeZones(*window, IPoint(right, midRow + 3)), DesignArea::right);
  // An edge is hit up to 3 pixels inside it, not 4.
  const long leftEdge = 14 * cw, topEdge = 4 * ch;
  const struct {
    IPoint at;
    int hit;
  } reach[] = {{IPoint(leftEdge + 3, midRow), DesignArea::left}, {IPoint(leftEdge + 4, midRow), 0},
               // The far edges lie after the last pixels: 3 pixels from them is the third pixel in.
               {IPoint(right - 2, midRow), DesignArea::right}, {IPoint(right - 3, midRow), 0},
               {IPoint(midCol, topEdge + 3), DesignArea::top},  {IPoint(midCol, topEdge + 4), 0},
               {IPoint(midCol, bottom - 2), DesignArea::bottom}, {IPoint(midCol, bottom - 3), 0},
               {IPoint(leftEdge + 3, 6 * ch), DesignArea::left}};
  for (const auto& r : reach)
    EXPECT_EQ(area().hitResizeEdges(*window, r.at), r.hit) << r.at.x() << "," << r.at.y();
  const struct {
    IPoint from, to;
    int sides;
    const char* written;
  } cases[] = {
      {IPoint(right, midRow), IPoint(right - 70 * cw, midRow), DesignArea::right, "WINDOW(5 15 11 01)"},
      {IPoint(midCol, bottom), IPoint(midCol, bottom - 20 * ch), DesignArea::bottom, "WINDOW(5 15 01 50)"},
      // The corner, past the screen's last row and column.
      {IPoint(right, bottom), IPoint(right + 7 * cw, bottom + ch), DesignArea::right | DesignArea::bottom,
       "WINDOW(5 15 18 62)"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(area().selectAtPoint(5, 30, 0), 1);
    EXPECT_EQ(area().hitResizeEdges(*area().selection().current(), c.from), c.sides) << c.written;
    area().sendEvent(IMessageId::button1Down, 0, atPixel(c.from.x(), c.from.y()));
    ASSERT_EQ(area().mode(), DesignArea::resizing) << c.written;
    area().sendEvent(IMessageId::mouseMove, 0, atPixel(c.to.x(), c.to.y()));
    // Further on, a side stops at its minimum or at the screen's edge.
    area().sendEvent(IMessageId::mouseMove, 0, atPixel(c.to.x() + 20 * cw, c.to.y() + 10 * ch));
    if (c.sides == DesignArea::right) picture(area(), "adjwin_window_resizing.png");
    area().sendEvent(IMessageId::button1Up, 0, atPixel(c.to.x(), c.to.y()));
    EXPECT_NE(source().find(c.written), std::string::npos) << source();
    CommonView::undoStack.undo();
    pump();
    EXPECT_EQ(source(), unchanged) << c.written;
  }
  ASSERT_EQ(area().selectAtPoint(5, 30, 0), 1);
  EXPECT_EQ(area().minimumSize(*area().selection().current()), ISize(5, 3));
  // Dragged from its border (away from the edges) the window moves.
  area().sendEvent(IMessageId::button1Down, 0, at(5, 30));
  area().sendEvent(IMessageId::mouseMove, 0, at(7, 32));
  EXPECT_EQ(area().mode(), DesignArea::moving);
  picture(area(), "adjwin_window_dragged.png");
  area().sendEvent(IMessageId::button1Up, 0, at(7, 32));
  EXPECT_NE(source().find("WINDOW(7 17 11 50)"), std::string::npos) << source();
}

// Out of insert mode the caret is a block the cell's size, its pixels
// inverted, so that the character under it still shows; the cells beside
// it keep their colours.
TEST_F(DesignPageTest, TheCaretIsAnInvertedBlockOverItsCell) {
  Settings::setZoomType(designzoom::zoomIn);
  Settings::setZoomFontSize(ISize(8, 16));
  show("dspf/ORDLIN.dds", kDisplay, "LINSFL LINFTR");
  ASSERT_EQ(DesignPage::isInsertMode(), 0);
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  area().moveCaret(21, 40);
  pump();
  picture(area(), "ordlin_block_caret.png");
  const QImage shot(QString::fromStdString((dir.path() / "ordlin_block_caret.png").string()));
  ASSERT_FALSE(shot.isNull());
  auto inverted = [](QColor c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); };
  const int x = 39 * cw, y = 20 * ch;
  const QColor ground = shot.pixelColor(x + cw + 1, y + 1);  // the empty cell after it
  for (const auto& [dx, dy] : {std::pair{1, 1}, {cw - 1, ch - 1}, {cw / 2, ch / 2}})
    EXPECT_EQ(shot.pixelColor(x + dx, y + dy), inverted(ground)) << dx << "," << dy;
  EXPECT_EQ(shot.pixelColor(x - 2, y + 1), ground) << "the cell before it";
  EXPECT_EQ(shot.pixelColor(x + 1, y - 2), ground) << "the cell above it";
}

// The edge of a field that is not selected takes the pointer too: the
// resize pointer shows over it, and a press there selects that field alone
// and drags its length.
TEST_F(DesignPageTest, AnUnselectedFieldsEdgeIsGrabbedUnderThePointer) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  const long cw = DesignFont::cellWidth, middle = 2L * DesignFont::cellHeight + DesignFont::halfHeight;
  ND_Field* tcode = field("MAINT", "TCODE");  // 5A in columns 16 to 20 of row 3
  area().deselectAll();
  ASSERT_EQ(area().selection().current(), nullptr);
  area().sendEvent(IMessageId::mouseMove, 0, atPixel(20 * cw - 2, middle));
  area().sendEvent(IMessageId::setCursor, 0, atPixel(20 * cw - 2, middle));
  EXPECT_EQ(area().mode(), DesignArea::onEdge);
  EXPECT_EQ(pointerShape(area()), IPointerShape::sizeHorizontal);
  area().sendEvent(IMessageId::button1Down, 0, atPixel(20 * cw - 2, middle));
  EXPECT_EQ(area().mode(), DesignArea::resizing);
  ASSERT_NE(area().selection().current(), nullptr);
  EXPECT_EQ(area().selection().current()->item, static_cast<void*>(tcode));
  EXPECT_EQ(area().selection().size(), 1u);
  area().sendEvent(IMessageId::mouseMove, 0, atPixel(22 * cw - 2, middle));
  area().sendEvent(IMessageId::button1Up, 0, atPixel(22 * cw - 2, middle));
  EXPECT_EQ(FieldNode(tcode).length(), 7u);
}

// While a field's side is dragged the tip beside it shows the length the
// new size stands for; it goes when the field is let go.
TEST_F(DesignPageTest, AFieldsResizeShowsItsNewLengthInTheTip) {
  show("dspf/CMDKEYS.dds", kDisplay, "MAINT");
  const long cw = DesignFont::cellWidth, middle = 2L * DesignFont::cellHeight + DesignFont::halfHeight;
  ASSERT_EQ(area().selectAtPoint(3, 16, 0), 1);  // TCODE, 5A in columns 16 to 20
  const DesignGraphic& tcode = *area().selection().current();
  EXPECT_EQ(area().sizeText(tcode, 3, 0), IString("8"));
  EXPECT_EQ(area().sizeText(tcode, -2, 0), IString("3"));
  area().sendEvent(IMessageId::button1Down, 0, atPixel(20 * cw - 1, middle));
  ASSERT_EQ(area().mode(), DesignArea::resizing);
  area().sendEvent(IMessageId::mouseMove, 0, atPixel(23 * cw - 1, middle));
  ASSERT_NE(area().tip(), nullptr);
  EXPECT_TRUE(area().tip()->isVisible());
  EXPECT_EQ(area().tip()->text(), IString("8"));
  picture(area(), "cmdkeys_resize_length.png");
  area().sendEvent(IMessageId::button1Up, 0, atPixel(23 * cw - 1, middle));
  EXPECT_EQ(FieldNode(field("MAINT", "TCODE")).length(), 8u);
  EXPECT_FALSE(area().tip()->isVisible());
}

// A continued-entry field's right side changes its width, and its length
// by the width's change on each of its rows; one undo step takes both back.
TEST_F(DesignPageTest, AContinuedEntryFieldsSideChangesItsWidthOnEachRow) {
  Settings::setUndoDepth(5);
  show("dspf/NOTES.dds", kDisplay, "NOTEPAD");
  const long cw = DesignFont::cellWidth, middle = 9L * DesignFont::cellHeight + DesignFont::halfHeight;
  // NTEXT 300A CNTFLD(060) from row 6 column 5: five rows, the last ends in column 64.
  ASSERT_EQ(area().selectAtPoint(6, 5, 0), 1);
  const std::string unchanged = source();
  ASSERT_EQ(area().hitResizeEdges(*area().selection().current(), IPoint(64 * cw - 1, middle)), DesignArea::right);
  area().sendEvent(IMessageId::button1Down, 0, atPixel(64 * cw - 1, middle));
  area().sendEvent(IMessageId::mouseMove, 0, atPixel(66 * cw - 1, middle));
  EXPECT_EQ(area().tip()->text(), IString("310"));
  area().sendEvent(IMessageId::button1Up, 0, atPixel(66 * cw - 1, middle));
  ND_Field* ntext = field("NOTEPAD", "NTEXT");
  EXPECT_EQ(FieldNode(ntext).length(), 310u);
  EXPECT_EQ(NamedField(ntext).CNTFLD(), 62u);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(source(), unchanged);
}

}  // namespace

namespace {
// The printed record's page row: the caret's line while the record prints
// on it or spaces over it, else the first line the record prints on.
TEST_F(DesignPageTest, APrintedRecordsPageRowIsTheCaretsLineWhenTheRecordHoldsIt) {
  showPrintedOrders();  // DETAIL skips over lines 2-10 and prints on 11, TITLE spaces over 12-15 and prints on 16
  auto* printer = dynamic_cast<DesignModelPRTF*>(model.get());
  ASSERT_NE(printer, nullptr);
  const struct {
    const char* record;
    unsigned short caretLine;
    int row;
  } cases[] = {{"DETAIL", 5, 5}, {"DETAIL", 11, 11}, {"DETAIL", 14, 11}, {"TITLE", 14, 14}, {"TITLE", 2, 16},
               {"TITLE", 18, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " " + std::to_string(c.caretLine));
    printer->position().set(c.caretLine, 2);
    EXPECT_EQ(printer->pageRowOf(record(c.record)), c.row);
  }
}
}  // namespace

#include "forms/formclient/design/designpage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>

#include "forms/formclient/clipboard/room.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/design/borderchars.h"
#include "forms/formclient/design/convert.h"
#include "forms/formclient/design/fieldstyle.h"
#include "forms/formclient/design/layoutlines.h"
#include "forms/formclient/design/textclass.h"
#include "forms/formclient/design/indicatordialog.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/clipboardnode.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/sizedkeywords.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/imenu.h"

ND_Keyword* designKeyword(ND_Keyword* first, tokens token) {
  const unsigned short mapped = MapKwdID(DDSModel::filePtr(), token);
  for (ND_Keyword* k = first; k; k = k->next)
    if (k->token == mapped) return k;
  return nullptr;
}

int designNumber(ND_Keyword* keyword) {
  return keyword && keyword->firstParm && !QryParmIsText(keyword->firstParm)
             ? static_cast<int>(keyword->firstParm->parmValue.num32)
             : 0;
}

// ---- page ----------------------------------------------------------------------------------

// The help panel F1 opens on the design page.
constexpr unsigned long kDesignPageHelp = 28026;

DesignViewPort::DesignViewPort(unsigned long id, DesignPage& page) : IViewPort(id, &page, &page) {
  onScroll([&page](const IPoint& topLeft) {
    if (DesignRulers* rulers = page.rulers()) rulers->scroll(topLeft);
  });
}

DesignToolStrip::DesignToolStrip(unsigned long id, DesignPage& page) : IViewPort(id, &page, &page), page_(page) {
  setObjectName("designtools");
  setBorder(false);
  handleEventsFor(this);
}

DesignToolStrip::~DesignToolStrip() { stopHandlingEventsFor(this); }

void DesignToolStrip::fit(DesignToolBar* bar) {
  bar_ = bar;
  long height = 0;
  if (bar_) {
    const long room = size().width();
    bar_->fitTo(room);
    const ISize need = bar_->minimumSize();
    const ISize view(std::max(need.width(), room), need.height());
    setViewWindowSize(view);
    bar_->moveTo(IPoint(0, 0));
    bar_->sizeTo(view);
    height = need.height() + (room < need.width() ? scrollBarExtents().height() : 0);
  }
  // The row is set again only when it changes: setting it resizes the strip.
  if (height == rowHeight_) return;
  rowHeight_ = height;
  page_.setRowHeight(2, static_cast<unsigned long>(height));
}

bool DesignToolStrip::windowResize(IResizeEvent&) {
  if (bar_) fit(bar_);
  return false;
}

DesignPage* DesignPage::currentDesignPage = nullptr;
PMINFO* designContext = nullptr;
int DesignPage::fInsertMode = 0;

void DesignPage::setInsertMode(int on) {
  fInsertMode = on ? 1 : 0;
  CommonView::displayInsertMode(fInsertMode);
}

DesignPage::DesignPage(unsigned long id, IWindow* parent, IWindow* owner, DesignModel* model)
    : UtilityNotebookPage(id, parent, owner), DesignFileViewer(DDSModel::filePtr()) {
  shown = model;
  port = std::make_unique<DesignViewPort>(101, *this);
  const bool printer = model && model->isPrinter();
  if (printer) drawing = std::make_unique<DesignAreaPRTF>(*this, 102, port.get());
  else drawing = std::make_unique<DesignAreaDSPF>(*this, 102, port.get());
  // A component that cannot be made leaves the page without it and the
  // ones after it; those made stay.
  try {
    toolStrip = std::make_unique<DesignToolStrip>(103, *this);
    if (printer) {
      tools = std::make_unique<DesignToolBarPRTF>(*this, toolStrip.get());
      picker = std::make_unique<DesignPalettePRTF>(*this, this);
    } else {
      tools = std::make_unique<DesignToolBarDSPF>(*this, toolStrip.get());
      picker = std::make_unique<DesignPaletteDSPF>(*this, this);
    }
    rulerPair = std::make_unique<DesignRulers>(this, !printer);
  } catch (const std::exception&) {
    constructed = 0;
  }
  flyOver = std::make_unique<IFlyOverHelpHandler>(100, 100);
  setHelpId(kDesignPageHelp);
  // The area in (4, 4); the column scale above it, the row numbers left of it.
  addToCell(port.get(), 4, 4);
  const unsigned long widths[] = {2, 0, 0, 0, 0, 2}, heights[] = {2, 0, 0, 0, 2};
  for (unsigned long c = 1; c <= 6; ++c) setColumnWidth(c, widths[c - 1], c == 4);
  for (unsigned long r = 1; r <= 5; ++r) setRowHeight(r, heights[r - 1], r == 4);
  UserMessageHandler::handleEventsFor(this);
  currentDesignPage = this;
  associateModel(model, 1);
  showToolBar(Settings::isToolBarOn(), 0);
  showPalette(Settings::isPaletteOn(), 0);
  showTooltips();
  showRuler(Settings::isRulerOn(), 0);
}

int DesignPage::showInCell(IWindow* window, int built, void (*store)(int), int show, int relayout,
                           const IRectangle& cells) {
  if (!window) return 0;
  // A window whose controls could not be built stays hidden and switched off.
  if (show && !built) {
    store(0);
    return 0;
  }
  store(show ? 1 : 0);
  if (show) {
    addToCell(window, cells.minX(), cells.minY(), cells.width(), cells.height());
    window->show();
    selectionChanged();
  } else {
    removeFromCell(window);
    window->hide();
  }
  if (relayout) refresh();
  return show ? 1 : 0;
}

int DesignPage::showToolBar(int show, int relayout) {
  const int result = showInCell(tools ? toolStrip.get() : nullptr, show && tools ? tools->build() : 1, Settings::setToolBarOn, show,
                                relayout, IRectangle(2, 2, 6, 3));
  if (toolStrip) {
    if (tools) tools->show(result != 0);
    toolStrip->fit(result ? tools.get() : nullptr);
  }
  if (show && result) {
    // A tool bar switched off kept its old state: it catches up now.
    if (tools && drawing) tools->selectionChanged(drawing->selection().current());
    showTooltips();
  }
  return result;
}

int DesignPage::showPalette(int show, int relayout) {
  const int result = showInCell(picker.get(), show && picker ? picker->build() : 1, Settings::setPaletteOn, show,
                                relayout, IRectangle(2, 3, 3, 5));
  if (show && result) showTooltips();
  return result;
}

void DesignPage::showTooltips() {
  if (!flyOver || !tools || !picker) return;
  const std::uint16_t option = Settings::tooltipOptions();
  if (option == 0) {
    tools->stopTooltips(*flyOver);
    picker->stopTooltips(*flyOver);
    tooltipsOn = 0;
    return;
  }
  tooltipsOn = 1;
  const int style = option == 2 ? 1 : 0;
  tools->setTooltips(*flyOver, style);
  picker->setTooltips(*flyOver, style);
}

unsigned long DesignPage::currentTool() const {
  return picker ? picker->currentTool() : DesignPalette::selectionTool;
}

void DesignPage::selectionChanged() {
  // A tool bar switched off is left as it stands.
  if (tools && drawing && Settings::isToolBarOn()) tools->selectionChanged(drawing->selection().current());
  if (picker) picker->refresh();
}

void DesignPage::announceSelection(DesignGraphic* element, int withRecord) {
  // A quiet selection changes the page's tools but tells the frame nothing.
  if (drawing && !drawing->isQuiet() && groupWatch) {
    AnynodeViewer* viewer = nullptr;
    // The properties window and the lower pages are handed the group
    // viewer's own viewers: they live as long as their node stays in the
    // group, whatever the page lays out meanwhile.
    auto lookUp = [&] {
      if (element && element->isValidGraphic()) {
        ND_Record* record = element->record ? element->record : shown ? shown->currentRecord() : nullptr;
        if (element->kind == DesignGraphic::helpArea)
          viewer = groupWatch->helpViewer(record, static_cast<ND_Help*>(element->item));
        else if (element->kind == DesignGraphic::windowBorder)
          viewer = groupWatch->recordViewer(record);
        else if (element->kind == DesignGraphic::field || element->kind == DesignGraphic::constant)
          viewer = groupWatch->fieldViewer(static_cast<ND_Field*>(element->item));
      } else if (!element && withRecord && shown && shown->currentRecord()) {
        viewer = groupWatch->recordViewer(shown->currentRecord());
      }
    };
    lookUp();
    // A node that came since the last layout is watched first.
    if (!viewer && (element || withRecord)) {
      groupWatch->watchRecords();
      lookUp();
    }
    anynode* node = viewer && viewer->anyNodePtr() ? viewer->anyNodePtr()->pnode() : nullptr;
    if (node && !(node->nodeFlags & ND_DROPPED)) CommonView::selectNotify(MNotifier::GotFocus, viewer);
  }
  selectionChanged();
}

int DesignArea::showRecord(ND_Record* record) {
  DesignModel* model = page.model();
  if (!record || !model) return 0;
  const bool toldToolBar = model->hasCurrentRecord();
  // A subfile control record stands for its subfile, of data or messages.
  RecordNode node(record);
  ND_Record* subfile = node.isSFLCTL() ? node.relatedSFL() : nullptr;
  if (subfile && QryRecType(subfile) != REC_SFL && QryRecType(subfile) != REC_SFLMSG) subfile = nullptr;
  GroupNode& group = model->groupNode();
  if (group.findRecord(record, 0) || (subfile && group.findRecord(subfile, 0))) {
    DesignModel::setCurrentRecord(record);
    deselectAll();
    page.followCurrentRecord();
  } else if (Settings::showActiveRecordOnly()) {
    return 0;
  }
  // The record combo and the object list follow.
  if (toldToolBar) page.selectionChanged();
  namespace dn = designnotice;
  if (!page.isMessageOnQueue(dn::kRecordRemoved) && !page.isMessageOnQueue(dn::kRepaint))
    page.postEvent(dn::kRecordRemoved, IEventParameter1(record));
  return 1;
}

int DesignArea::toolSelected(unsigned long tool) {
  DesignModel* model = page.model();
  const unsigned long command = DesignPalette::insertCommand(tool, model && model->isPrinter());
  int done = 0;
  // The client makes the new field or record at the caret; the special
  // tool a help area there.
  if (command == 1) {
    done = insertHelpAtCaret();
    if (!done) makeSound(informationSound);
  } else if (LumoFrameClient* client = command > 1 ? page.frameClient() : nullptr) {
    done = client->pageToExecuteThis(command);
  }
  // The new field, when it comes, is selected where it was placed;
  // nothing made, the click selects at once.
  placingTool = done ? 1 : 0;
  if (done) {
    // The release, or the new field when it comes, selects it.
    dragMode = placing;
  } else {
    dragMode = idle;
    selectAtPoint(caretRow(), caretCol(), 0);
    announceCurrentItem(kPlaced);
  }
  if (DesignPalette* palette = page.paletteIfAny()) palette->backToSelectionTool(0);
  return done;
}

int DesignArea::fieldAdded(ND_Field* field) {
  if (!placingTool) return 0;
  placingTool = 0;
  if (dragMode == placing) dragMode = idle;
  DesignGraphic* g = graphicOf(field);
  if (g && g == selected.current()) return 1;
  selectAtPoint(caretRow(), caretCol(), 0);
  return 1;
}

LumoFrameClient* DesignPage::frameClient() {
  for (IWindow* w = parent(); w; w = w->parent())
    if (auto* client = dynamic_cast<LumoFrameClient*>(w)) return client;
  return nullptr;
}

int DesignPage::serverActive() {
  LumoFrameClient* client = frameClient();
  return client && client->anyServerActive() == 1 ? 1 : 0;
}

DesignPage::~DesignPage() {
  UserMessageHandler::stopHandlingEventsFor(this);
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  if (currentDesignPage == this) currentDesignPage = nullptr;
  // The model shown is no longer current once its page is gone.
  if (shown && DesignModel::currentModel == shown) DesignModel::currentModel = nullptr;
  groupWatch.reset();
  flyOver.reset();
  picker.reset();
  tools.reset();
  toolStrip.reset();
  rulerPair.reset();
  drawing.reset();
  port.reset();
}

int DesignPage::showRuler(int show, int relayout) {
  if (!rulerPair) return 0;
  Settings::setRulerOn(show ? 1 : 0);
  if (show) {
    addToCell(&rulerPair->columns(), 4, 3);
    if (rulerPair->rows()) addToCell(rulerPair->rows(), 3, 4);
    areaChanged();
  } else {
    removeFromCell(&rulerPair->columns());
    rulerPair->columns().hide();
    if (rulerPair->rows()) {
      removeFromCell(rulerPair->rows());
      rulerPair->rows()->hide();
    }
  }
  if (relayout) refresh();
  return show ? 1 : 0;
}

void DesignPage::keepInView(const IRectangle& r) {
  if (!port) return;
  const IRectangle sight = port->viewRectangle();
  if (sight.width() <= 0 || sight.height() <= 0) return;
  IPoint to = sight.topLeft();
  if (r.minY() < sight.minY()) to.setY(r.minY());
  else if (r.maxY() > sight.maxY()) to.setY(r.maxY() - sight.height());
  else if (r.minX() < sight.minX()) to.setX(r.minX());
  else if (r.maxX() > sight.maxX()) to.setX(r.maxX() - sight.width());
  if (!(to == sight.topLeft())) port->scrollViewTo(to);
}

void DesignPage::setScrollBarIncrements(unsigned long x, unsigned long y) {
  if (port) port->setScrollIncrements(ISize(x, y));
}

void DesignPage::areaChanged() {
  if (port && drawing) port->setViewWindowSize(drawing->size());
  // An arrow of a scroll bar moves the view by one cell.
  setScrollBarIncrements(static_cast<unsigned long>(DesignFont::cellWidth),
                         static_cast<unsigned long>(DesignFont::cellHeight));
  if (rulerPair && drawing) {
    // On a double-byte character the marker covers both its cells, from
    // the first.
    const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
    int column = drawing->caretCol();
    const int kind = drawing->charKind(IPoint((column - 1) * cw, (drawing->caretRow() - 1) * ch));
    if (kind == textclass::trailByte) --column;
    rulerPair->update(drawing->rows(), drawing->columns(), drawing->caretRow(), column,
                      kind == textclass::leadByte || kind == textclass::trailByte);
    // Their new size takes effect when the page lays its cells out again,
    // once for a burst of changes.
    if (!isMessageOnQueue(designnotice::kRulersRebuilt)) postEvent(designnotice::kRulersRebuilt);
  }
}

int DesignPage::previousOrNextRecord(int previous) {
  if (!shown || shown->groupNode().isEmpty()) return 0;
  ND_Record* now = shown->currentRecord();
  if (!now) return 0;
  ND_Record* found = previous ? shown->groupNode().previousRecord(now, 1) : shown->groupNode().nextRecord(now, 1);
  if (!found || found == now) return 0;
  return drawing->showRecord(found);
}

void DesignPage::designPageViewMenuItems(IMenu& menu, unsigned long parent) {
  using M = LumoMenu::menuId;
  auto add = [&menu](unsigned long id, unsigned long under, int check, int disabled) {
    LumoMenu::addItemToMenu(menu, static_cast<M>(id), static_cast<M>(under), check, disabled, 0);
  };
  const bool hasRecord = shown && shown->hasCurrentRecord();
  // The View pull-down (parent 0) takes the items that go under the parent
  // at its top, a pop-up under its submenu 4219.
  const unsigned long under = parent;
  add(4219, 0, 0, 0);
  menu.setSubmenu(4219);
  if (hasRecord) {
    add(4220, 4219, Settings::showActiveRecordOnly(), 0);
    if (DDSModel::isDSPF()) {
      add(4221, 4219, Settings::halftoneInactiveRecords(), 0);
      add(4222, 4219, Settings::showOutlineFields(), 0);
      add(4223, 4219, Settings::showHelpAreas(), 0);
    } else {
      add(4222, 4219, Settings::showOutlineFields(), 0);
    }
    LumoMenu::addSeparatorToMenu(menu, static_cast<M>(4219));
  }
  if (parent == 0) {
    add(4168, 4219, Settings::isToolBarOn(), 0);
    add(4169, 4219, Settings::isPaletteOn(), 0);
  }
  if (!hasRecord) return;
  add(4225, 4219, Settings::isRulerOn(), 0);
  add(4224, 4219, Settings::isGridOn(), 0);
  add(4236, 0, 0, 0);
  menu.setSubmenu(4236);
  const ZoomType zoom = Settings::zoomType();
  const ISize size = Settings::zoomFontSize();
  const CellSize stored{int(size.width()), int(size.height())};
  const bool fixed = drawing->usesFixedFont() != 0;
  add(4237, 4236, zoom == designzoom::fit80, 0);
  add(4238, 4236, zoom == designzoom::fitWidth, 0);
  add(4239, 4236, zoom == designzoom::fitBoth, 0);
  add(4241, 4236, zoom == designzoom::zoomIn, fixed || stored == designzoom::fitTable().back());
  add(4242, 4236, zoom == designzoom::zoomOut, fixed || stored == designzoom::fitTable().front());
  LumoMenu::addSeparatorToMenu(menu, static_cast<M>(under));
  add(4227, under, 0, 0);
  add(4228, under, 0, 0);
  menu.setSubmenu(4228);
  if (ND_File* file = DDSModel::filePtr()) {
    FileNode node(file);
    ND_IndSet* currentSet = IndicatorSetNode::current();
    for (unsigned long i = 0; i < 30; ++i) {
      const IString name = node.indicatorSetName(i);
      if (name.str().empty()) break;
      LumoMenu::addItemToMenu(menu, 4430 + i, const_cast<char*>(name.str().c_str()), static_cast<M>(4228),
                              node.indicatorSet(i) == currentSet);
    }
  }
  if (DDSModel::isDSPF()) {
    LumoMenu::addSeparatorToMenu(menu, static_cast<M>(under));
    const bool primary = DesignModel::displaySize() == 0;
    const bool secondary = DDSModel::filePtr() && FileNode(DDSModel::filePtr()).secondaryDisplaySizeDefined();
    add(4229, under, primary, !primary && !secondary);
    add(4230, under, !primary, primary && !secondary);
    add(4231, under, Settings::moveInCurrentDisplaySizeOnly(), 0);
  }
  LumoMenu::addSeparatorToMenu(menu, 0);
  add(4243, 0, 0, 0);
  add(4255, 0, 0, 0);
}

int DesignPage::copy(int cut) {
  if (!shown) return 0;
  DDSClipBoard board(this);
  std::vector<std::unique_ptr<AnyNode>> nodes;
  const auto& entries = drawing->selection().graphics();
  if (entries.empty()) {
    // Nothing selected: the current record.
    if (!shown->currentRecord()) return 0;
    nodes.push_back(std::make_unique<RecordNode>(shown->currentRecord()));
  } else {
    // The nodes of the first one's kind, in selection order; a mix is told.
    bool mixed = false;
    short kind = -1;
    for (DesignGraphic* g : entries) {
      if (!g->item) continue;
      auto* node = static_cast<anynode*>(g->item);
      if (kind < 0) {
        // Only a field or a help area first starts a copy; anything else
        // (a window's border) copies nothing, quietly.
        AnyNode first(node);
        if (!DDSClipBoard::isNodeCopyable(&first, 1)) return 0;
        kind = node->nodeType;
      }
      if (node->nodeType != kind) {
        mixed = true;
        continue;
      }
      auto wrapped = std::make_unique<AnyNode>(node);
      if (DDSClipBoard::isNodeCopyable(wrapped.get(), 1)) nodes.push_back(std::move(wrapped));
    }
    if (mixed) showDesignerMessage(kind == NT_FIELD ? kMsgOnlyFieldsCopied : kMsgOnlyHelpCopied);
    if (nodes.empty()) return 0;
  }
  std::vector<AnyNode*> selection;
  for (auto& n : nodes) selection.push_back(n.get());
  const int done = board.copy(selection, cut, true);
  if (done && cut) drawing->deselectAll();
  return done;
}

int DesignPage::paste() {
  if (!shown) return 0;
  DDSClipBoard board(this);
  if (board.isEmpty() || !board.copyFromSystemClipBoard() || !board.clipboard()) return 0;
  ND_ClipBoard* copied = board.clipboard();
  auto row = static_cast<unsigned short>(drawing->caretRow());
  const auto col = static_cast<unsigned short>(drawing->caretCol());
  // The fields take the page row the caret's layout line stands for; a
  // spaced printer record's go onto that line (the line is handed on).
  ND_Line* line = shown->findLine(row);
  if (line) row = static_cast<unsigned short>(line->lineInPage);
  ND_Line* onLine =
      line && !DDSModel::isDSPF() && shown->currentRecord() && QryRecRel(shown->currentRecord()) ? line : nullptr;
  // A refused paste has said why (with its sound) already; the paste itself
  // gives no answer.
  if (DesignGraphic* first = drawing->selection().current(); first && first->item) {
    // Beside the first selected object, at the caret.
    AnyNode(static_cast<anynode*>(first->item)).paste(copied, onLine, row, col, nullptr);
  } else if (copied->cbObjectType == ClipBoardNode::kRecords) {
    // Records go where the group puts them.
    shown->groupNode().paste(copied, nullptr, 0, 0, nullptr);
  } else if ((copied->cbObjectType == ClipBoardNode::kFields || copied->cbObjectType == ClipBoardNode::kHelpSpecs) &&
             shown->currentRecord()) {
    RecordNode target(static_cast<ND_Record*>(nullptr));
    shown->currentRecordNode(target);
    target.paste(copied, onLine, row, col, nullptr);
  }
  return 1;
}

int DesignPage::designPageSelectedMenuItems(IMenu& menu, unsigned long count, int textConstants, int separatorFirst) {
  using M = LumoMenu::menuId;
  auto add = [&menu](unsigned long id, unsigned long under, int check, int disabled) {
    LumoMenu::addItemToMenu(menu, static_cast<M>(id), static_cast<M>(under), check, disabled, 0);
  };
  if (separatorFirst) LumoMenu::addSeparatorToMenu(menu, 0);
  add(4327, 0, 0, 0);
  menu.setSubmenu(4327);
  for (unsigned long id : {4328ul, 4329ul, 4330ul, 4331ul}) add(id, 4327, 0, count < 2);
  LumoMenu::addSeparatorToMenu(menu, 4327);
  add(4332, 4327, 0, count == 0);
  add(4333, 4327, 0, !(shown && shown->hasCurrentRecord()));
  if (count == 0) return 0;
  DesignGraphic* first = drawing->selection().current();
  const short colour = first ? first->color : short(designcolor::defaultColor);
  const unsigned short attributes = first ? first->attributes : 0;
  add(4336, 0, 0, 0);
  menu.setSubmenu(4336);
  add(4346, 0, 0, 0);
  menu.setSubmenu(4346);
  const bool printer = shown && shown->isPrinter();
  auto colourItem = [&](unsigned long id, std::initializer_list<short> marked) {
    add(id, 4336, std::find(marked.begin(), marked.end(), colour) != marked.end(), 0);
  };
  if (!printer) {
    colourItem(4337, {designcolor::green, designcolor::defaultColor});
    colourItem(4338, {designcolor::white, designcolor::neutral});
    colourItem(4339, {designcolor::red});
    colourItem(4340, {designcolor::turquoise});
    colourItem(4341, {designcolor::yellow});
    colourItem(4343, {designcolor::blue});
    colourItem(4342, {designcolor::pink});
    for (unsigned long id : {4347ul, 4348ul, 4349ul, 4350ul, 4352ul, 4353ul, 4351ul})
      add(id, 4346, (attributes & attributeOfCommand(id)) != 0, 0);
    // The attributes of fields the user types into.
    const bool typedInto = first && first->kind == DesignGraphic::field &&
                           (FieldNode(static_cast<ND_Field*>(first->item)).fieldUsage() == 'I' ||
                            FieldNode(static_cast<ND_Field*>(first->item)).fieldUsage() == 'B');
    if (typedInto) {
      LumoMenu::addSeparatorToMenu(menu, 4346);
      for (unsigned long id : {4354ul, 4355ul, 4356ul, 4357ul}) add(id, 4346, (attributes & attributeOfCommand(id)) != 0, 0);
    }
  } else {
    colourItem(4344, {designcolor::neutral, designcolor::defaultColor, designcolor::black});
    colourItem(4343, {designcolor::blue});
    colourItem(4345, {designcolor::brown});
    colourItem(4337, {designcolor::green});
    colourItem(4342, {designcolor::pink});
    colourItem(4339, {designcolor::red});
    colourItem(4340, {designcolor::turquoise});
    colourItem(4341, {designcolor::yellow});
    add(4358, 4346, (attributes & designattr::HI) != 0, 0);
    add(4353, 4346, (attributes & designattr::UL) != 0, 0);
  }
  if (!textConstants) return 0;
  add(4375, 0, 0, 0);
  return 1;
}

namespace {

// Disables the item; a pull-down without it is left as it is.
void disableIfThere(IMenu& menu, unsigned long id) {
  try {
    menu.disableItem(id);
  } catch (const IException&) {
  }
}

}  // namespace

bool DesignPage::updateInsertMenu(IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  const bool display = DDSModel::isDSPF() != 0;
  auto off = [&menu](unsigned long id) { disableIfThere(menu, id); };
  if (!shown || !shown->currentRecord()) {
    LumoMenu::disableFields(menu);
    off(4310);
    if (display) off(4292);
  }
  disableMenuItems(menu);
  off(4258);
  if (display) off(4268);
  return true;
}

void DesignPage::disableMenuItems(IMenu& menu) {
  if (!DDSModel::isDSPF()) return;
  auto off = [&menu](unsigned long id) { disableIfThere(menu, id); };
  if (ND_Record* record = shown ? shown->currentRecord() : nullptr) {
    const unsigned kind = RecordNode(record).recordType();
    if (kind == 1)
      for (unsigned long id : {4278ul, 4287ul, 4288ul, 4293ul, 4292ul}) off(id);
    else if (kind == 6)
      for (unsigned long id : {4275ul, 4293ul, 4292ul}) off(id);
  }
  off(4268);
}

bool DesignPage::updateSelectedMenu(IMenu& menu) {
  guardedHandler([&] {
    if (menu.containsItem(LumoMenu::placeholder)) menu.deleteItem(LumoMenu::placeholder);
    using M = LumoMenu::menuId;
    auto add = [&menu](unsigned long id, unsigned long under) {
      LumoMenu::addItemToMenu(menu, static_cast<M>(id), static_cast<M>(under), 0, 0, 0);
    };
    const unsigned long count = drawing->selection().graphics().size();
    const FieldKindCounts counts = drawing->selection().fieldKindCounts();
    const bool hasRecord = shown && shown->hasCurrentRecord();
    // Whether the items so far want a separator before the next ones.
    int added = 0;
    if (hasRecord) {
      if (shown->isPrinter()) {
        add(4359, 0);
        add(4360, 0);
        added = 1;
      }
      added = designPageSelectedMenuItems(menu, counts.total(), counts.a, added);
    }
    if (count) {
      if (added) LumoMenu::addSeparatorToMenu(menu, 0);
      add(4306, 0);
      if (SelectList::fieldOf(drawing->selection().current())) add(4235, 0);
    } else {
      if (added) LumoMenu::addSeparatorToMenu(menu, 0);
      add(4420, 0);
      menu.setSubmenu(4420);
      for (unsigned long id : {4421ul, 4422ul}) add(id, 4420);
      if (hasRecord && DDSModel::isDSPForPRTF() && !currentRecordIsRelativePRTF()) add(4276, 0);
      add(4423, 4420);
    }
  });
  return true;
}

void DesignPage::fillPopUp(IMenu& menu) {
  if (!shown || !shown->hasCurrentRecord()) {
    designPageNoRecordsPopUp(menu);
    return;
  }
  const DesignGraphic* first = drawing->selection().current();
  if (first && first->kind == DesignGraphic::helpArea) {
    designAreaHelpSpecPopUp(menu);
    return;
  }
  if (first && first->kind == DesignGraphic::windowBorder) {
    designAreaWindowPopUp(menu);
    return;
  }
  if (first) {
    const FieldKindCounts counts = drawing->selection().fieldKindCounts();
    designAreaFieldPopUp(menu, counts.total(), counts.a, 0);
    return;
  }
  designPagePopUp(menu);
}

int DesignPage::designPageEditMenuItems(IMenu& menu, int selected, int flag) {
  using M = LumoMenu::menuId;
  try {
    for (unsigned long id : {4210ul, 4211ul}) LumoMenu::addEditItemToMenu(menu, static_cast<M>(id), selected, flag);
    // Fields paste into the current record, help specifications into a
    // display file's plain or subfile control record; records not here.
    const uint8_t held = clipboardHolds();
    if (held == ClipBoardNode::kFields || takesHelpSpecs(held))
      LumoMenu::addEditItemToMenu(menu, static_cast<M>(4212), selected, flag);
    LumoMenu::addSeparatorToMenu(menu, 0);
    for (unsigned long id : {4213ul, 4214ul}) LumoMenu::addItemToMenu(menu, static_cast<M>(id), 0, 0, 0, 0);
  } catch (...) {
    // A menu without some of its items is still shown.
  }
  return 1;
}

void DesignPage::designAreaFieldPopUp(IMenu& menu, unsigned long count, int groupB, int groupC) {
  // A field's or constant's pop-up: the source, the edit items, the
  // arrangement, colours and attributes, the properties as the default and
  // the properties notebook's field page.
  (void)groupC;
  try {
    if (DDSModel::isDSPForPRTF()) {
      LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
      LumoMenu::addSeparatorToMenu(menu, 0);
    }
    designPageEditMenuItems(menu, count != 0, 0);
    if (designPageSelectedMenuItems(menu, count, groupB, 1)) LumoMenu::addSeparatorToMenu(menu, 0);
    LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 1);
    LumoMenu::addItemToMenu(menu, 4235, 0, 0, 0, 0);
  } catch (const IException& e) {
    IMessageBox(CommonView::frame()).show(IString(e.text(0)), IMessageBox::okButton);
  }
}

void DesignPage::designAreaHelpSpecPopUp(IMenu& menu) {
  // A help area's pop-up: its edit items, the properties as the default.
  designPageEditMenuItems(menu, 1, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 1);
}

void DesignPage::designAreaWindowPopUp(IMenu& menu) {
  // A window's pop-up: the page's item, new fields and help for the
  // window's record (what the record cannot hold disabled), the outline,
  // the properties as the default.
  const DesignGraphic* border = drawing->selection().current();
  LumoMenu::addItemToMenu(menu, 4377, 0, 0, 0, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::designPageInsertFieldMenu(menu, 4275);
  LumoMenu::designPageInsertHelpSpecMenu(menu, 4293);
  if (DDSModel::isDSPForPRTF()) LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 1);
  adjustRecordInsertItems(menu, border ? border->record : nullptr);
}

void DesignPage::designPagePopUp(IMenu& menu, int full) {
  // An empty place: the page's own items, sorting the fields, new records,
  // fields and help, the outline, selecting, the view, the alignment and
  // the properties.
  using M = LumoMenu::menuId;
  auto add = [&menu](unsigned long id) { LumoMenu::addItemToMenu(menu, static_cast<M>(id), 0, 0, 0, 0); };
  auto edit = [&menu](unsigned long id) { LumoMenu::addEditItemToMenu(menu, static_cast<M>(id), 1, 0); };
  auto separator = [&menu] { LumoMenu::addSeparatorToMenu(menu, 0); };
  const bool designed = DDSModel::isDSPForPRTF() != 0;
  add(4377);
  separator();
  if (designed && !currentRecordIsRelativePRTF()) {
    add(4276);
    separator();
  }
  if (full && shown && shown->isPrinter()) {
    add(4359);
    add(4360);
    separator();
  }
  LumoMenu::designPageInsertRecordMenu(menu, 4263);
  LumoMenu::designPageInsertFieldMenu(menu, 4275);
  LumoMenu::designPageInsertHelpSpecMenu(menu, 4293);
  if (designed) add(4311);
  if (full) {
    separator();
    edit(4210);
    edit(4211);
    if (full == 1 && pastesOntoPage(clipboardHolds())) edit(4212);
  }
  separator();
  edit(4216);
  edit(4217);
  separator();
  designPageViewMenuItems(menu, 4219);
  separator();
  designPageSelectedMenuItems(menu, 0, 0, 0);
  propertiesSubmenu(menu, 1);
  if (full) menu.setDefaultItem(4423);
  disableMenuItems(menu);
}

bool DesignPage::currentRecordIsRelativePRTF() const {
  ND_Record* record = shown ? shown->currentRecord() : nullptr;
  return record && RecordNode(record).isRelativePRTF();
}

void DesignPage::designPageNoRecordsPopUp(IMenu& menu) {
  // A page without records: a new record, pasting records the clipboard
  // holds, the file's and the group's properties.
  LumoMenu::designPageInsertRecordMenu(menu, 4263);
  if (clipboardHolds() == ClipBoardNode::kRecords) {
    LumoMenu::addSeparatorToMenu(menu, 0);
    LumoMenu::addEditItemToMenu(menu, static_cast<LumoMenu::menuId>(4212), 1, 0);
  }
  LumoMenu::addSeparatorToMenu(menu, 0);
  propertiesSubmenu(menu, 0);
  disableMenuItems(menu);
}

void DesignPage::propertiesSubmenu(IMenu& menu, int withRecord) {
  LumoMenu::addItemToMenu(menu, 4420, 0, 0, 0, 0);
  menu.setSubmenu(4420);
  for (unsigned long id : {4421ul, 4422ul, 4423ul})
    if (id != 4423 || withRecord) LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), 4420, 0, 0, 0);
}

void DesignPage::showPopUp(const IPoint& at) {
  guardedHandler([&] {
    newPopUp();
    fillPopUp(*popUp);
    popUp->show(at, drawing.get());
  });
}

void DesignPage::showTransferPopUp(const IPoint& at, int copyIsDefault) {
  guardedHandler([&] {
    newPopUp();
    LumoMenu::transferPopUp(*popUp, copyIsDefault);
    popUp->show(at, drawing.get());
  });
}

void DesignPage::newPopUp() {
  // The items are the frame's commands, which it offers to the focused page
  // (this one: the click focused it) before its own; the last pop-up goes
  // when the next one comes.
  IWindow* frame = CommonView::frame();
  if (!frame || frame == IWindow::desktopWindow()) frame = this;
  popUp = std::make_unique<IPopUpMenu>(frame);
}

bool DesignPage::updateViewMenu(IMenu& menu) {
  bool done = false;
  guardedHandler([&] {
    LumoMenu::setDefaultViewMenu(menu);
    LumoMenu::addSeparatorToMenu(menu, 0);
    designPageViewMenuItems(menu, 0);
    done = true;
  });
  return done;
}

void DesignPage::associateModel(DesignModel* model, int firstShown) {
  shown = model;
  // The page follows the shown group: records added, removed or changed.
  groupWatch.reset();
  if (model && static_cast<ND_Group*>(model->groupNode()))
    groupWatch = std::make_unique<DesignGroupViewer>(static_cast<ND_Group*>(model->groupNode()));
  DesignModel::currentModel = model;
  currentDesignPage = this;
  designContext = DDSModel::PMInfor();
  drawing->selection().clear();
  if (firstShown) {
    drawing->layout();
    return;
  }
  // A display area takes the group's display size (the file's primary one
  // when it has no secondary one) and fits its zoom again when that size
  // changed; a printed page has one size, and its zoom stays as the user
  // left it. The redraw drops what waits for the old elements and selects
  // the item at the caret.
  if (!model || !model->isPrinter()) drawing->applyZoomType();
  redraw(1, 1);
}

void DesignPage::watchRecords() {
  if (groupWatch) groupWatch->watchRecords();
}

anynode* DesignPage::currentPNode() {
  if (DesignGraphic* g = drawing->selection().current()) return static_cast<anynode*>(g->item);
  return shown ? reinterpret_cast<anynode*>(shown->currentRecord()) : nullptr;
}

FieldPosition* DesignPage::newFieldPosition(ND_Record*& record) {
  record = shown ? shown->currentRecord() : nullptr;
  if (!record) return nullptr;
  // Only where a field of the record may start; inside a window in the
  // window's own rows and columns.
  int row = drawing->caretRow(), col = drawing->caretCol();
  if (!drawing->canPlaceAt(record, row, col, 1)) {
    makeSound(informationSound);
    record = nullptr;
    return nullptr;
  }
  drawing->toRecordCell(record, row, col);
  auto* where = new FieldPosition();
  for (unsigned short size : {0, 1})
    where->inDisplaySize(size).set(static_cast<unsigned short>(row), static_cast<unsigned short>(col));
  return where;
}

FieldPosition* DesignPagePRTF::newFieldPosition(ND_Record*& record) {
  DesignModel* printer = model();
  record = printer ? printer->currentRecord() : nullptr;
  return positionOnPage(record, area().caretRow(), area().caretCol());
}

FieldPosition* DesignPagePRTF::positionOnPage(ND_Record*& record, int row, int col) {
  DesignModel* printer = model();
  if (!record || !printer) return nullptr;
  ND_Line* line = printer->findLine(row);
  // Only where the area lets a field of the record start, and not beside
  // the page.
  if (!DesignArea::canPlaceOnPage(record, line, col) || col > printer->columns()) {
    showDesignerMessage(msgid::kNoRecordOnLine, {""});  // with its sound
    record = nullptr;
    return nullptr;
  }
  // A positioned record's field takes the line of the printed page the
  // caret's row stands for; a spaced record's fields have no line.
  const int recordRow = QryRecRel(record) ? 0 : line->lineInPage;
  // The record's last field that prints before the caret.
  ND_Field* after = nullptr;
  for (ND_Line* l = printer->lines(); l; l = l == line ? nullptr : l->next)
    for (ND_Text* t = l->firstText; t; t = t->next)
      if (ND_Field* f = fieldOfItem(t); f && f->fieldRecord == record && (l != line || t->column < col)) after = f;
  auto* where = new FieldPosition();
  for (unsigned short size : {0, 1})
    where->inDisplaySize(size).set(static_cast<unsigned short>(std::max(recordRow, 0)), static_cast<unsigned short>(col));
  where->setPreviousField(after);
  return where;
}

void DesignPage::postNotice(const designnotice::Notice& notice) {
  // One message per object and kind of update, however often it changed.
  removeEvents(notice.message, IEventParameter1(notice.p1));
  postEvent(notice.message, IEventParameter1(notice.p1), IEventParameter2(notice.p2));
}

int DesignPage::isMessageOnQueue(unsigned long id) const { return isEventWaiting(id, id) ? 1 : 0; }

void DesignPage::redraw(int showWait, int updateCaret) {
  std::unique_ptr<WaitPointer> waiting = showWait ? std::make_unique<WaitPointer>() : nullptr;
  // The layout replaces every element: what waits for the old ones goes.
  removeEvents(designnotice::kFirst, designnotice::kLast);
  watchRecords();
  drawing->layout();
  updateAfterRedraw(updateCaret);
}

void DesignPagePRTF::followCurrentRecord() {
  // The caret stays on a line the record prints on, else goes to the
  // record's first such line.
  auto* printer = dynamic_cast<DesignModelPRTF*>(model());
  if (const int row = printer ? printer->pageRowOf(printer->currentRecord()) : 0; row > 0)
    area().moveCaret(row, area().caretCol());
}

void DesignPage::updateAfterRedraw(int updateCaret) {
  if (updateCaret && DesignModel::pCurrentRls())
    drawing->selectAtPoint(drawing->caretRow(), drawing->caretCol(), 0, DesignArea::kPlaced);
  else
    drawing->announceCurrentItem(DesignArea::kPlaced);
  // Unless the area is quiet (its focus went elsewhere) it takes the focus,
  // when the user works on this page (never away from another page).
  if (!drawing->isQuiet() && LumoClientWindow::focusedpage == this) drawing->setFocus();
}

void DesignPage::redrawAfterSettingsChange(int keepSelection) {
  if (!keepSelection) drawing->deselectAll();
  redraw();
}

void DesignPage::reactToSubfileChange(unsigned token, unsigned condition) {
  ND_Record* record = shown ? shown->currentRecord() : nullptr;
  if (!record) return;
  RecordNode node(record);
  const bool subfile = node.isSFL() || node.isSFLCTL();
  if (Settings::showActiveRecordOnly() && !subfile) return;
  // A keyword of the other display size changes nothing drawn, unless the
  // size shown has no copy of its own and is laid out by that one; one of
  // both sizes counts in the file's primary size.
  const unsigned size = DesignModel::displaySize();
  if (condition != size && !(condition == KeywordNode::kAllSizes && size == node.primaryDisplaySize()) &&
      (!subfile || sizedkw::effectiveKeyword(node, static_cast<tokens>(token), size, false)))
    return;
  if (picker && subfile) picker->refresh();
  if (token == TK_SFLLIN || token == TK_SFLPAG) postEvent(designnotice::kRepaint);
}

// The field's elements go; the page repaints when it was the last of its
// subfile record's line (the repeated lines change).
void DesignPage::fieldRemoved(ND_Field* field) {
  DesignGraphic* g = drawing->graphicOf(field);
  if (!g) return;
  const int alone = g->record && RecordNode(g->record).isSFL() && drawing->elementsOnRowOf(*g) == 1;
  ND_Record* record = g->record;
  int wasSelected = 0;
  drawing->removeElements(field, &wasSelected);
  if (alone) postEvent(designnotice::kRepaint);
  else drawing->recordItemChanged(record);
  if (record == shown->currentRecord()) {
    if (wasSelected) drawing->announceCurrentItem(DesignArea::kPlaced);
    else selectionChanged();
  }
}

bool DesignPage::userMessage(IEvent& event) {
  namespace dn = designnotice;
  const unsigned long id = event.eventId();
  if (id < dn::kFirst || id > dn::kLast) return false;
  void* p1 = event.parameter1().asPointer();
  bool handled = true;
  guardedHandler([&] {
    // Without a model shown the page does not take the notices.
    if (!shown) {
      handled = false;
      return;
    }
    // A record leaves the group: what waits for its objects is done by the
    // whole layout that follows.
    if (id != dn::kRecordRemoved && isMessageOnQueue(dn::kRecordRemoved)) {
      redraw();
      return;
    }
    if (const int kind = dn::elementCode(id)) {
      drawing->redrawItems(p1, kind);
      return;
    }
    switch (id) {
      case dn::kPageLength: case dn::kPageWidth: case dn::kRecordAdded: case dn::kRecordRemoved:
      case dn::kHelpAdded: case dn::kHelpRemoved: case dn::kHelpArea:
      case dn::kRecordSpacing: case dn::kStartLine: case dn::kRepaint:
        redraw();
        break;
      case dn::kFieldAdded:
        redraw();
        drawing->fieldAdded(static_cast<ND_Field*>(p1));
        break;
      case dn::kRulersRebuilt:
        refresh();
        if (rulerPair && port) rulerPair->scroll(port->viewRectangle().topLeft());
        break;
      case dn::kRecordWindow: drawing->handleRecordMessage(id, nullptr); break;
      case dn::kWindowResized: case dn::kWindowBorder: case dn::kWindowTitle:
        drawing->handleRecordMessage(id, p1);
        break;
      case dn::kSubfileChange:
        reactToSubfileChange(static_cast<unsigned>(event.parameter1()), static_cast<unsigned>(event.parameter2()));
        break;
      case dn::kFieldRemoved: fieldRemoved(static_cast<ND_Field*>(p1)); break;
      case dn::kToolBar: drawing->notifyToolBar(p1); break;
      case dn::kChangedNode: drawing->conditioningChanged(p1); break;
      default: handled = false; break;
    }
  });
  return handled;
}

bool DesignPage::updateEditMenu(IMenu& menu) {
  const size_t selected = drawing->selection().graphics().size();
  // Each item only where the menu has it.
  auto enable = [&menu](unsigned long id, bool on) {
    if (menu.containsItem(id)) menu.enableItem(id, on);
  };
  if (!shown || !shown->hasCurrentRecord()) {
    // Nothing to cut, copy, paste into or select on a page without records.
    for (unsigned long id : {4210ul, 4211ul, 4212ul, 4213ul, 4214ul, 4216ul, 4217ul}) enable(id, false);
    return true;
  }
  for (unsigned long id : {4210ul, 4211ul, 4213ul, 4214ul, 4332ul, 4333ul}) enable(id, selected > 0);
  for (unsigned long id : {4328ul, 4329ul, 4330ul, 4331ul}) enable(id, selected > 1);
  // Records and fields paste onto the page; help specifications only where
  // the current record takes them.
  enable(4212, pastesOntoPage(clipboardHolds()));
  return true;
}

bool DesignPage::pastesOntoPage(uint8_t held) const {
  return held == ClipBoardNode::kRecords || held == ClipBoardNode::kFields || takesHelpSpecs(held);
}

uint8_t DesignPage::clipboardHolds() {
  DDSClipBoard board(this);
  return board.isEmpty() ? 0 : static_cast<uint8_t>(board.copiedObjectType());
}

bool DesignPage::takesHelpSpecs(uint8_t held) const {
  ND_Record* record = shown ? shown->currentRecord() : nullptr;
  if (held != ClipBoardNode::kHelpSpecs || !record || !DDSModel::isDSPF()) return false;
  const unsigned kind = RecordNode(record).rcdType();
  return kind == REC_RECORD || kind == REC_SFLCTL;
}

bool DesignPage::commandToExecute(unsigned long command) {
  bool handled = false;
  // A command's failure is shown; it never leaves the page.
  guardedHandler([&] { handled = pageCommand(command); });
  return handled || knownCommand(command);
}

unsigned short DesignPage::attributeOfCommand(unsigned long command) const {
  const bool printer = shown && shown->isPrinter();
  if (printer) return command == 4353 ? designattr::UL : command == 4358 ? designattr::HI : 0;
  static const unsigned short bits[] = {0x002, 0x020, 0x004, 0x040, 0x100, 0x010, 0x001, 0x400, 0x800, 0x080, 0x200};
  return command >= 4347 && command <= 4357 ? bits[command - 4347] : 0;
}

bool DesignPage::knownCommand(unsigned long command) {
  static const unsigned long known[] = {4220, 4221, 4222, 4223, 4227, 3017, 4306, 4210, 4211, 4212, 4421, 4422, 4423, 28677, 28678, 28679, 8, 16, 287, 4168, 4169, 4424, 4425, 4213, 4216, 4217, 4224, 4225, 4229, 4230, 4231, 4237, 4238,
                                        4239, 4241, 4242, 4243, 4255, 4214, 4328, 4329, 4330, 4331, 4332, 4333, 4375, 4416,
                                        4417, 28675, 4359, 4360, 4415, 4418, 4419, 4426};
  return (command >= 4430 && command <= 4459) || (command >= 4337 && command <= 4358) ||
         std::find(std::begin(known), std::end(known), command) != std::end(known);
}

bool DesignPage::pageCommand(unsigned long command) {
  switch (command) {
    case 8: case 16: case 287: drawing->quietSelection(); return true;
    case 4213: if (!drawing->deleteSelected()) makeSound(informationSound); return true;
    case 4216: drawing->selectAll(); return true;
    case 4217: drawing->deselectAll(); return true;
    case 4328: case 4329: case 4330: case 4331:
      drawing->alignSelected(static_cast<DesignArea::Align>(command - 4328));
      return true;
    case 4332: drawing->centreSelected(); return true;
    case 4333: drawing->spreadSelected(); return true;
    case 4214: drawing->offsetSelection(); return true;
    case 4210: case 28677: copy(1); return true;
    case 4211: case 28678: copy(0); return true;
    case 4212: case 28679: paste(); return true;
    case 3017: case 4306: drawing->showSelectionProperties(); return true;
    case 4421:
      if (ND_File* file = DDSModel::filePtr()) showProperties(reinterpret_cast<anynode*>(file), 0);
      return true;
    case 4422:
      if (shown) showProperties(reinterpret_cast<anynode*>(static_cast<ND_Group*>(shown->groupNode())), 0);
      return true;
    case 4423:
      if (shown && shown->currentRecord()) showProperties(reinterpret_cast<anynode*>(shown->currentRecord()), 0);
      return true;
    case 4375: drawing->convertAtCaret(); return true;
    case 4359: drawing->addLine(drawing->caretRow()); return true;
    case 4360: drawing->deleteLine(drawing->caretRow()); return true;
    case 4224: drawing->showGrid(!Settings::isGridOn(), 1); return true;
    case 4337: case 4338: case 4339: case 4340: case 4341: case 4342: case 4343: case 4344: case 4345: {
      static const short colours[] = {designcolor::green,  designcolor::neutral, designcolor::red,
                                      designcolor::turquoise, designcolor::yellow, designcolor::pink,
                                      designcolor::blue, designcolor::neutral, designcolor::brown};
      const bool printer = shown && shown->isPrinter();
      // White belongs to screens, black and brown to printed pages.
      if ((command == 4338 && printer) || ((command == 4344 || command == 4345) && !printer)) return false;
      drawing->applyColourToSelection(colours[command - 4337]);
      return true;
    }
    case 4220: Settings::setShowActiveRecordOnly(!Settings::showActiveRecordOnly()); redrawAfterSettingsChange(1); return true;
    case 4221: Settings::setHalftoneInactiveRecords(!Settings::halftoneInactiveRecords()); redrawAfterSettingsChange(0); return true;
    case 4222:
      // The elements read the setting once; they read it anew for this redraw.
      Settings::setShowOutlineFields(!Settings::showOutlineFields());
      NodeGraphic::forgetOutlineSetting();
      redraw();
      return true;
    case 4223: Settings::setShowHelpAreas(!Settings::showHelpAreas()); redraw(); return true;
    case 4168: showToolBar(!Settings::isToolBarOn(), 1); return true;
    case 4169: showPalette(!Settings::isPaletteOn(), 1); return true;
    case 4424: showToolBar(Settings::isToolBarOn(), 1); return true;
    case 4425: showPalette(Settings::isPaletteOn(), 1); return true;
    case 4225: showRuler(!Settings::isRulerOn(), 1); return true;
    case 4426: showTooltips(); return true;
    case 4229: case 4230:
      // The display size the page lays the records out in; the page is
      // laid out again when the area's size or zoom changed with it.
      if (DesignModel::setDisplaySize(static_cast<unsigned short>(command - 4229)) && drawing->applyZoomType())
        redraw(1, 1);
      return true;
    case 4231: Settings::setMoveInCurrentDisplaySizeOnly(!Settings::moveInCurrentDisplaySizeOnly()); return true;
    case 4292:
      // A display page's new help area at the caret; a refusal is shown in
      // the frame's message line.
      if (!shown || shown->isPrinter()) return false;
      try {
        if (!drawing->insertHelpAtCaret()) makeSound(informationSound);
      } catch (const IException& e) {
        showInFrame(e);
        makeSound(informationSound);
      }
      return true;
    case 4237: case 4238: case 4239: {
      const auto type = static_cast<unsigned char>(command - 4237);
      drawing->zoomToStep(Settings::zoomType() != type, type);
      return true;
    }
    case 4241: drawing->zoomStep(designzoom::zoomIn); return true;
    case 4242: drawing->zoomStep(designzoom::zoomOut); return true;
    case 4227: {
      NamedIndicatorDialog dialog(NamedIndicatorDialog::kDialogId, this, NamedIndicatorDialog::kDialogId);
      dialog.showModally();
      drawing->layout();
      return true;
    }
    case 4243: previousOrNextRecord(1); return true;
    case 4255: previousOrNextRecord(0); return true;
    case DesignArea::kTransferMove: case DesignArea::kTransferCopy: case DesignArea::kTransferCancel:
      drawing->finishDrag(command);
      return true;
    case 4416: case 4417: drawing->moveByRow(command == 4416 ? 1 : 0); return true;
    case 28675: return true;
    default:
      if (const unsigned short bit = attributeOfCommand(command)) {
        // On when the first selected object does not show it yet.
        DesignGraphic* first = drawing->selection().current();
        drawing->setSelectedAttribute(bit, first && !(first->attributes & bit) ? 1 : 0);
        return true;
      }
      if (command >= 4430 && command <= 4459) {
        DesignModel::updateCurrentNamedIndicator(command - 4430);
        drawing->layout();
        return true;
      }
      return false;
  }
}

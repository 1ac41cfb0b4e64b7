#include "gui/partcanvas/idesedit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "gui/controlkit/components/beancenter.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/partcanvas/arrange/bulkselect.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/dbref/dbrefcreate.h"
#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editorhooks.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/editorservices.h"
#include "gui/partcanvas/editorutils.h"
#include "gui/partcanvas/framecaption.h"
#include "gui/partcanvas/glass/glassdrops.h"
#include "gui/partcanvas/glass/glassmonitor.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/glass/selectionframe.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/grid/gridpainter.h"
#include "gui/partcanvas/helpfilter.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/navigation.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/textedit.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/nbfilemgr.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/pastechecks.h"
#include "gui/partmodel/persistent.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/classlib/gui/iwindow.h"

using controlkit::PartKind;

namespace {

// Room around the designed window inside its sizing frame.
constexpr int kFrameMargin = 8;
// Distance between parts made in one column.
constexpr int kColumnGap = 5;

std::vector<IDesedit::CommandHandler>& commandHandlers() {
  static std::vector<IDesedit::CommandHandler> handlers;
  return handlers;
}

std::map<std::string, unsigned long>& commandNames() {
  static std::map<std::string, unsigned long> names = {
      {"Undo", editcmd::kUndo},
      {"Redo", editcmd::kRedo},
      {"Repeat", editcmd::kRepeat},
      {"Delete", editcmd::kClear},
      {"Select all", editcmd::kSelectAll},
      {"Select window", editcmd::kSelectDesignGlass},
      {"Snap to grid", editcmd::kSnapToGrid},
      {"Settings", editcmd::kSettings},
      {"Create another", editcmd::kCreateAnother},
      {"Add default child", editcmd::kAddDefaultChild},
  };
  return names;
}

std::uint32_t kindsOfPart(ormel::Environment* ev, PWindow* part) {
  const controlkit::PartType* row = controlkit::partType(part->queryControlType(ev));
  return row ? row->kinds : 0;
}

std::vector<PWindow*> childrenOf(PWindow* part) { return childPartsOf(part); }

bool hasChildOfKind(ormel::Environment* ev, PWindow* part, std::uint32_t kind) {
  for (PWindow* child : childrenOf(part))
    if (kindsOfPart(ev, child) & kind) return true;
  return false;
}

// Whether `parent` takes a child of `className`: the part type table's
// rules of where each kind of part may stand.
bool partMayBeAdded(ormel::Environment* ev, PWindow* parent, const std::string& className) {
  using namespace controlkit;
  const PartType* row = partTypeNamed(className);
  if (!row || !parent || !parent->mayHaveChildren(ev)) return false;
  const std::uint32_t child = row->kinds;
  const std::uint32_t host = kindsOfPart(ev, parent);
  constexpr std::uint32_t kMenuHost = kMenuBar | kSubmenu | kPopUpMenu;
  // A subfile's columns are made by the subfile, from the entry fields
  // dropped on it.
  if ((child & kSubfileEntryField) != 0) return (host & kSubfile) != 0;
  if (host & kSubfile) return false;
  if (child & (kInternal | kFrameWindow)) return false;
  // A menu holds menu items only; a menu item holds one submenu and nothing
  // else (the part model builds no submenu anywhere else).
  if ((child & kMenuItem) != 0) return (host & kMenuHost) != 0;
  if ((child & kSubmenu) != 0) return (host & kMenuItem) != 0 && childrenOf(parent).empty();
  if (host & (kMenuHost | kMenuItem)) return false;
  if ((child & kNotebookPage) != 0) return (host & kNotebook) != 0;
  if (host & kNotebook) return false;
  if (host & kFrameWindow) {
    if (child & kMenuBar) return !hasChildOfKind(ev, parent, kMenuBar);
    if (child & kCanvas) return !hasChildOfKind(ev, parent, kCanvas);
    return (child & (kFrameExtension | kPopUpMenu | kNonVisual)) != 0;
  }
  if (child & (kMenuBar | kMustBeChildOfFrame)) return false;
  if ((child & kNotChildOfCanvas) && (host & kCanvas)) return false;
  return true;
}

// An entry field goes into a subfile as a subfile entry field.
std::string translatedChildClass(ormel::Environment* ev, PWindow* parent, const std::string& className) {
  if (partMayBeAdded(ev, parent, className)) return className;
  if (className == "KAPESEntryField" && partMayBeAdded(ev, parent, "KAPESSubfileEntryField"))
    return "KAPESSubfileEntryField";
  return {};
}

}  // namespace

bool mayPartOfClassBeAdded(ormel::Environment* ev, PWindow* parent, const std::string& className) {
  return partMayBeAdded(ev, parent, className);
}

int IDesedit::mayClassesBeCreated(IString& names, PWindow** target, int translate) const {
  if (frameDisabled_) return creationcheck::kNothingToCreate;
  return MayClassesBeCreated(names, target, ev_, translate);
}

bool parseClassList(std::vector<std::string>& out, const std::string& classList) {
  std::vector<std::string> words;
  {
    std::istringstream in(classList);
    for (std::string w; in >> w;) words.push_back(w);
  }
  std::vector<std::string> parsed;
  std::size_t at = 0;
  while (at < words.size()) {
    unsigned long repeat = 1;
    const std::string& first = words[at];
    if (!first.empty() && first[0] >= '1' && first[0] <= '9') {
      repeat = std::strtoul(first.c_str(), nullptr, 10);
      // A repeat count with nothing behind it is malformed.
      if (++at >= words.size()) return false;
    }
    const std::size_t length = words[at] == "KAPES" ? 4 : 1;
    if (at + length > words.size()) return false;
    std::string entry = words[at];
    for (std::size_t i = 1; i < length; ++i) entry += " " + words[at + i];
    at += length;
    if (repeat > kMaxPartsPerList || parsed.size() + repeat > kMaxPartsPerList) return false;
    parsed.insert(parsed.end(), repeat, entry);
  }
  out.insert(out.end(), parsed.begin(), parsed.end());
  return true;
}

// ---- the editor list --------------------------------------------------------------------

namespace {

// The design editors of the process, the active one and the one a drag of
// parts started in (user-interface thread only).
struct EditorList {
  std::vector<IDesedit*> all;
  IDesedit* active = nullptr;
  IDesedit* dragSource = nullptr;
};

EditorList& editorList() {
  static EditorList list;
  return list;
}

}  // namespace

std::vector<IDesedit*>& IDesedit::xAllDesignEditors() { return editorList().all; }

int IDesedit::AddDesignEditor(IDesedit* editor) {
  if (!editor) return 0;
  xAllDesignEditors().push_back(editor);
  return 1;
}

int IDesedit::RemoveDesignEditor(IDesedit* editor) {
  if (!editor) return 0;
  auto& all = xAllDesignEditors();
  all.erase(std::remove(all.begin(), all.end(), editor), all.end());
  if (editorList().active != editor) return 1;
  editorList().active = nullptr;
  for (IDesedit* other : all)
    if (other->frame_ && !other->frame_->isHidden()) {
      SetActiveDesignEditor(other, 1);
      return 1;
    }
  // No other editor shows: the monitor of the going editor's window part
  // (or of the first other editor's) is asked to activate it.
  PWindow* part = editor->desPWindow_ ? editor->desPWindow_ : !all.empty() ? all.front()->desPWindow_ : nullptr;
  if (IWindowMonitor* monitor = pmonitorFromPWindow(part, editor->ev_)) monitor->activate(1, 1);
  if (all.empty()) SetActiveDesignEditor(nullptr, 1);
  return 1;
}

IDesedit* IDesedit::ActiveDesignEditor() { return editorList().active; }

IDesedit* IDesedit::SetActiveDesignEditor(IDesedit* editor, int force) {
  IDesedit* before = editorList().active;
  if (before == editor) {
    if (editor) editor->NowActiveDesignEditor(force);
    return before;
  }
  if (before) before->NoLongerActiveDesignEditor();
  // Unforced, an editor whose frame is hidden does not become active: none is.
  if (editor && editor->designGlass_ && editor->frame_ && !force && editor->frame_->isHidden()) {
    editorList().active = nullptr;
    return before;
  }
  editorList().active = editor;
  if (editor) editor->NowActiveDesignEditor(force);
  return before;
}

void IDesedit::NowActiveDesignEditor(int force) {
  if (!designGlass_ || !frame_) return;
  frame_->requestRepaint();
  if (force) {
    // On top of the other design windows, without taking the input.
    frame_->restack();
    if (QWidget* design = getDesWin(); design && design->isHidden()) design->show();
    if (selection_.empty()) selectGlass(designGlass_, 1);
  }
  DeselectAllOtherDEs(this);
}

void IDesedit::NoLongerActiveDesignEditor() {
  if (frame_) frame_->requestRepaint();
}

void IDesedit::DeselectAllOtherDEs(IDesedit* keep) {
  for (IDesedit* editor : xAllDesignEditors()) {
    if (editor == keep) continue;
    editor->removeAllSelGlasses();
    if (editor == editorList().active && editor->designGlass_) editor->selectGlass(editor->designGlass_, 1);
  }
}

void IDesedit::showPopups(int show) {
  const IGlass* top = designGlass_;
  if (!top) return;
  for (IGlass* child : top->children()) {
    if (!child->part() || !manager_.isControlPopUpMenuType_E(child->part(), nullptr)) continue;
    if (QWidget* window = child->ownWindow()) window->setVisible(show != 0);
  }
}

IDesedit* IDesedit::DEDragSource() { return editorList().dragSource; }
void IDesedit::setDEDragSource(IDesedit* editor) { editorList().dragSource = editor; }

void IDesedit::addCommandHandler(CommandHandler handler) {
  if (handler) commandHandlers().push_back(handler);
}

void IDesedit::addCommandName(const std::string& text, unsigned long id) { commandNames()[text] = id; }

unsigned long IDesedit::commandNamed(const std::string& text) {
  const auto found = commandNames().find(text);
  return found == commandNames().end() ? 0 : found->second;
}

IDesedit::PopupHandler IDesedit::setPopupHandler(PopupHandler handler) {
  return std::exchange(editorHooks().popup, handler);
}
void IDesedit::setPartFilePaster(PartFilePaster paster) { editorHooks().partFilePaster = paster; }

void IDesedit::requestPopup(IGlass* glass, QPoint point) {
  const PopupHandler popup = editorHooks().popup;
  if (!glass || !popup) return;
  setcursoredGlass(glass, 1);
  // A Paste from the menu puts the parts where it was opened.
  QWidget* design = getDesWin();
  pastePoint_ = design ? design->mapToGlobal(point) : point;
  // While the menu shows, no glass takes the pointer as loaded.
  const int wasShowing = popupShowing;
  popupShowing = 1;
  popup(*this, glass, point);
  popupShowing = wasShowing;
}

void IDesedit::setQuietMessages(bool quiet) { NylMessageBox::setQuiet(quiet); }

// ---- construction -----------------------------------------------------------------------

IDesedit::IDesedit(QWidget* parent, GUIDOManager& manager, PWindow* window, GridSettings& grid)
    : manager_(manager),
      ev_(manager.environment()),
      grid_(grid),
      parent_(parent),
      desPWindow_(window),
      gridPainter_(std::make_unique<GridPainter>()) {
  auto frame = std::make_unique<SizingFrameWindow>(parent, kFrameMargin);
  SizingFrameWindow* sizingFrame = frame.get();
  frame_ = std::move(frame);
  {
    const RestoringParts restoring;
    window->restorePWindow(ev_, nullptr, -1);
  }
  if (ev_->_major != ormel::NO_EXCEPTION || !window->get_pIWindow(ev_)) {
    // The windows made so far go; the editor stays empty and is discarded
    // by its maker.
    const std::string failure = ev_->_major != ormel::NO_EXCEPTION ? ormel::ormelExceptionId(ev_) : "";
    if (ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
    window->deleteIWindow(ev_);
    if (ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
    restoreFailed_ = true;
    showMessage(resid::kMakePartFailed, failure);
    return;
  }
  sizingFrame->setGeometryOwner(this);
  attachDesignWindow(window->get_pIWindow(ev_));
  buildGlassTree();
  keepTitleInCaption();
  notifiedRect_ = {window->_get_l_Left(ev_), window->_get_l_Bottom(ev_), window->_get_l_Width(ev_),
                   window->_get_l_Height(ev_)};
  AddDesignEditor(this);
  // The active editor, its window's part named in the information area.
  setcursoredGlass(designGlass_, 1);
  tellEditorsChanged();
}

IDesedit::~IDesedit() {
  delete textEditor_;
  textEditor_ = nullptr;
  // The parts of the window keep no monitor of an editor that goes.
  for (auto& [part, monitor] : monitors_) monitor->forgetEditor();
  if (desPWindow_)
    desPWindow_->traversePWindowObjects(
        ev_,
        [](void* context, PWindow* part, long) {
          auto* self = static_cast<IDesedit*>(context);
          if (dynamic_cast<GlassMonitor*>(part->get_pIWindowMonitor(self->ev_)) &&
              self->monitors_.contains(part) && part->get_pIWindowMonitor(self->ev_) == self->monitors_[part].get())
            part->set_pIWindowMonitor(self->ev_, nullptr);
          return 0;
        },
        this, 0, 1);
  dropGlasses();
  RemoveDesignEditor(this);
  if (editorList().dragSource == this) editorList().dragSource = nullptr;
  tellEditorsChanged();
  // The live windows go with the parts' own deletion of them (none when
  // the window itself was deleted).
  if (desPWindow_) desPWindow_->deleteIWindow(ev_);
}

void IDesedit::deactivate() {
  if (editorList().active == this) editorList().active = nullptr;
}

SizingFrameWindow* IDesedit::sizingFrame() const { return frame_.get(); }

QWidget* IDesedit::getDesWin() const { return desPWindow_ ? desPWindow_->get_pIWindow(ev_) : nullptr; }

QWidget* IDesedit::liveParentFor(PWindow* part, QWidget* target) const {
  if (manager_.mustBeChildOfFrameWindowType_E(part, nullptr) || manager_.isFrameExtensionType_E(part, nullptr))
    return getDesWin();
  return target;
}

IGlass* IDesedit::buildGlass(PWindow* part, IGlass* parent) {
  const IGlass::Kind kind = parent ? IGlass::kPartGlass : IGlass::kDesignGlass;
  glasses_.push_back(std::make_unique<IGlass>(this, part, parent, kind));
  IGlass* glass = glasses_.back().get();
  glassOfPart_[part] = glass;
  // The part tells its monitor of its live window; a monitor of someone
  // else's stays.
  std::unique_ptr<GlassMonitor>& monitor = monitors_[part];
  if (!monitor) monitor = std::make_unique<GlassMonitor>(this, part);
  if (IWindowMonitor* now = part->get_pIWindowMonitor(ev_); !now || now == monitor.get())
    part->set_pIWindowMonitor(ev_, monitor.get());
  if (parent) parent->addChild(glass, -1);
  if (!parent) designGlass_ = glass;
  if (part->get_b_IAmClientArea(ev_) || (parent == designGlass_ && glass->isCanvas() && !clientAreaGlass_))
    clientAreaGlass_ = glass;
  registerGlassDropTargets(*glass);
  for (PWindow* child : childrenOf(part)) buildGlass(child, glass);
  return glass;
}

void IDesedit::buildGlassTree() {
  if (desPWindow_) buildGlass(desPWindow_, nullptr);
  filterHelpOfGlasses(*this);
  if (!cursoredGlass_) cursoredGlass_ = designGlass_;
  if (pane_) pane_->cover();
}

void IDesedit::dropGlasses() {
  selection_.clear();
  if (pane_) pane_->syncFrames();
  cursoredGlass_ = nullptr;
  targetGlass_ = nullptr;
  actionGlass_ = nullptr;
  designGlass_ = nullptr;
  clientAreaGlass_ = nullptr;
  for (const auto& g : glasses_)
    if (creation_.glass == g.get()) creation_.glass = nullptr;
  glassOfPart_.clear();
  glasses_.clear();
}

void IDesedit::rebuildGlasses() {
  std::vector<unsigned long> selected;
  for (IGlass* g : selection_.glasses()) selected.push_back(g->part()->_get_ul_ID(ev_));
  const unsigned long anchor = selection_.anchor() ? selection_.anchor()->part()->_get_ul_ID(ev_) : 0;
  const unsigned long cursor = cursoredGlass_ ? cursoredGlass_->part()->_get_ul_ID(ev_) : 0;
  std::vector<unsigned long> before;
  for (const auto& g : glasses_) before.push_back(g->part()->_get_ul_ID(ev_));
  dropGlasses();
  buildGlassTree();
  // The main window hears of the parts that came with the change (made,
  // pasted, brought back), parents before their children; those that went
  // told it as their glasses went.
  for (const auto& g : glasses_)
    if (std::find(before.begin(), before.end(), g->part()->_get_ul_ID(ev_)) == before.end())
      notifyPartAdded(*this, g->part());
  for (unsigned long id : selected)
    if (IGlass* g = glassOf(partWithId(id))) selection_.select(g);
  if (IGlass* g = glassOf(partWithId(anchor))) selection_.setAnchor(g);
  if (IGlass* g = glassOf(partWithId(cursor))) cursoredGlass_ = g;
  if (pane_) pane_->update();
}

void IDesedit::makeGlassForPWindow(PWindow*) { rebuildGlasses(); }

void IDesedit::keepTitleInCaption() {
  // The designed window's title bar is the caption the editor draws above
  // it: the title strip of the live window keeps its place (the window's
  // height counts it) but shows no title of its own.
  auto* frame = dynamic_cast<KAPESFramePart*>(desPWindow_);
  QPointer<QLabel> title = frame ? qobject_cast<QLabel*>(frame->getITitle(ev_)) : nullptr;
  if (!title) return;
  title->clear();
  // The part model shows a new title after it told of the change: cleared
  // again once that is done.
  QTimer::singleShot(0, title, [title] {
    if (title) title->clear();
  });
}

void IDesedit::attachDesignWindow(QWidget* live) {
  if (!live) return;
  auto* sizingFrame = static_cast<SizingFrameWindow*>(frame_.get());
  // The caption of the frame glass stands above the window.
  sizingFrame->attachClient(live, QPoint(kFrameMargin, kFrameMargin + FrameCaption::kHeight));
  pane_ = new GlassPane(this, live);
  delete sizingFrame->findChild<FrameCaption*>("designcaption", Qt::FindDirectChildrenOnly);
  new FrameCaption(this, sizingFrame, live);
}

void IDesedit::refreshGrid() {
  if (QWidget* design = getDesWin()) design->update();
  if (pane_) pane_->update();
}

void IDesedit::refreshGlasses() {
  // The designed window built anew (a style or an icon it could not take
  // in place): the frame, the pane and the caption take the new one.
  if (QWidget* live = getDesWin(); live && (!pane_ || pane_->parentWidget() != live)) attachDesignWindow(live);
  keepTitleInCaption();
  if (pane_) {
    pane_->cover();
    pane_->update();
    // The grid over its parts, once for every refresh until it runs.
    for (IGlass* glass : gridGlasses()) queueGridPaint(gridPainter_.get(), glass->rectInDesign(), this, pane_);
  }
}

std::vector<IGlass*> IDesedit::gridGlasses() const {
  std::vector<IGlass*> out;
  if (clientAreaGlass_) out.push_back(clientAreaGlass_);
  for (const auto& glass : glasses_) {
    if (glass.get() == clientAreaGlass_ || glass.get() == designGlass_ || !glass->part()) continue;
    const QWidget* shown = glass->window();
    if (shown && shown->isVisible() && glass->part()->mayHaveGrid(ev_)) out.push_back(glass.get());
  }
  return out;
}

void IDesedit::disableFrame() {
  frameDisabled_ = 1;
  IFrameWindowExcept::disableWindow(frame_.get(), focusChainEater_);
}

void IDesedit::enableFrame() {
  frameDisabled_ = 0;
  IFrameWindowExcept::enableWindow(frame_.get(), focusChainEater_);
  refreshGlasses();
}

IGlass* IDesedit::glassOf(const PWindow* part) const {
  const auto found = glassOfPart_.find(part);
  return found == glassOfPart_.end() ? nullptr : found->second;
}

PWindow* IDesedit::partWithId(unsigned long id) const {
  if (id == 0) return nullptr;
  for (const auto& g : glasses_)
    if (g->part()->_get_ul_ID(ev_) == id) return g->part();
  return nullptr;
}

PWindow* IDesedit::pcursoredPWindow() const { return cursoredGlass_ ? cursoredGlass_->part() : nullptr; }

unsigned long IDesedit::windowID() const { return desPWindow_ ? desPWindow_->_get_ul_ID(ev_) : 0; }

void IDesedit::setcursoredGlass(IGlass* glass, int force) {
  // Moving the cursor commits a text being typed over a part, once the
  // move is done (the commit may rebuild the glasses).
  if (textEditor_)
    QTimer::singleShot(0, frame_.get(), [this] { handleMessage(editcmd::kMsgCommitEditedText); });
  if (!glass) glass = designGlass_;
  const bool frameHidden = glass && designGlass_ && frame_ && !force && frame_->isHidden();
  SetActiveDesignEditor(this, force);
  if (glass && glass != cursoredGlass_ && glass->part()) {
    PWindow* part = glass->part();
    const unsigned long id = part->_get_ul_ID(ev_);
    if (manager_.isFrameExtensionType_E(part, nullptr))
      region_ = 1;
    else if (glass == designGlass_)
      region_ = 0;
    else if (glass->isMenuType())
      region_ = 2;
    else
      region_ = 3;
    if (region_ != 0) rememberedInRegion_[region_] = id;
    if (glass->parent() && glass->parent()->part()) defaultChild_[glass->parent()->part()->_get_ul_ID(ev_)] = id;
  } else if (!glass) {
    region_ = 0;
  }
  cursoredGlass_ = glass;
  // The editor names its cursored glass the selection's anchor.
  selection_.setAnchor(glass);
  // The part comes in front of its siblings (a notebook turns to its page);
  // a menu stays as it is while its window's frame is hidden.
  if (glass && !(frameHidden && glass->isMenuType())) restack(glass);
  // The information area names the cursored part.
  if (const std::string info = partNameInfoText(this); !info.empty()) NylGlobal::setInfoText(info);
  if (pane_) pane_->update();
}

std::string IDesedit::getPopupFontName() const { return ::getPopupFontName(popupFont_); }

PWindow* IDesedit::rememberedPart(int region) const {
  if (region < 1 || region > 3 || !rememberedInRegion_[region]) return nullptr;
  return partWithId(rememberedInRegion_[region]);
}

PWindow* IDesedit::defaultChildOf(const PWindow* part) const {
  if (!part) return nullptr;
  const auto found = defaultChild_.find(const_cast<PWindow*>(part)->_get_ul_ID(ev_));
  if (found == defaultChild_.end()) return nullptr;
  PWindow* child = partWithId(found->second);
  const IGlass* glass = glassOf(child);
  return glass && glass->parent() && glass->parent()->part() == part ? child : nullptr;
}

void IDesedit::setptargetPW(PWindow* part) { targetGlass_ = glassOf(part); }

namespace {
bool pointable(const IGlass* g) {
  const QWidget* w = g->window();
  return w && !w->isHidden();
}
}  // namespace

IGlass* IDesedit::glassAt(QPoint point) const {
  IGlass* found = designGlass_;
  for (IGlass* at = designGlass_; at;) {
    IGlass* deeper = nullptr;
    const auto& kids = at->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (pointable(*it) && (*it)->rectInDesign().contains(point)) {
        deeper = *it;
        break;
      }
    if (deeper) found = deeper;
    at = deeper;
  }
  return found;
}

// ---- selection ---------------------------------------------------------------------------

void IDesedit::selectGlass(IGlass* glass, int exclusive) {
  if (!glass) return;
  if (exclusive)
    selection_.selectExclusive(glass);
  else
    selection_.select(glass);
  if (cursoredGlass_) selection_.setAnchor(cursoredGlass_);
  if (pane_) pane_->update();
}

void IDesedit::deselectGlass(IGlass* glass) {
  selection_.deselect(glass);
  if (pane_) pane_->update();
}

void IDesedit::deselectAll() {
  selection_.clear();
  if (pane_) pane_->update();
}

void IDesedit::selectedControlPWindowList(std::vector<PWindow*>& parts) const {
  for (IGlass* g : selection_.glasses()) parts.push_back(g->part());
  // Nothing selected: the window itself.
  if (parts.empty() && designGlass_ && designGlass_->part()) parts.push_back(designGlass_->part());
}

void IDesedit::selectedParts(std::vector<PWindow*>& parts) const { selectedControlPWindowList(parts); }

void IDesedit::partsToActOn(std::vector<PWindow*>& parts) const {
  if (cursoredGlass_ && cursoredGlass_->isSelected())
    selectedControlPWindowList(parts);
  else if (cursoredGlass_)
    parts.push_back(cursoredGlass_->part());
  else if (desPWindow_)
    parts.push_back(desPWindow_);
}

SelectionFrame& IDesedit::selectionFrameOf(const IGlass* glass) const {
  const unsigned long id = glass && glass->part() ? glass->part()->_get_ul_ID(ev_) : 0;
  std::unique_ptr<SelectionFrame>& frame = selectionFrames_[id];
  if (!frame) frame = std::make_unique<SelectionFrame>(!glass || drawnFrameAllowed(*glass));
  return *frame;
}

void IDesedit::keepPartsInPlace() {
  keptInPlace_.clear();
  for (const auto& g : glasses_)
    if (g->part()) keptInPlace_.push_back(g->part()->_get_ul_ID(ev_));
}

void IDesedit::adjustSelectedPartsPos() { adjustSelectedPartsTo(creation_.click); }

void IDesedit::adjustSelectedPartsTo(QPoint click) {
  // The added parts, each branch by its topmost part.
  std::vector<IGlass*> added;
  for (const auto& g : glasses_) {
    if (!g->part() || g.get() == designGlass_) continue;
    const unsigned long id = g->part()->_get_ul_ID(ev_);
    if (std::find(keptInPlace_.begin(), keptInPlace_.end(), id) != keptInPlace_.end()) continue;
    if (!isDescendantOfGlass(g.get(), added)) added.push_back(g.get());
  }
  selection_.clear();
  for (IGlass* g : added) selection_.select(g);
  IGlass* anchor = cursoredGlass_ && cursoredGlass_->isSelected() ? cursoredGlass_ : nullptr;
  if (!anchor && !added.empty()) anchor = added.front();
  if (!anchor) return;
  selection_.setAnchor(anchor);
  const QPoint corner = anchor->rectInDesign().topLeft();
  QPoint offset = click - corner;
  // A pop-up menu stands on its own; parts move as a group, the anchor
  // snapped to its parent's grid when the grid is on and parts snap to it.
  const bool popUp = std::string(anchor->part()->get_s_ClassName(ev_)) == "KAPESPopUpMenu";
  if (!popUp) offset += anchorSnapOffset(corner + offset, anchor->parent());
  std::vector<std::pair<IGlass*, QRect>> moves;
  for (IGlass* g : added)
    if (popUp || g->isMoveable()) moves.emplace_back(g, g->rectInDesign().translated(offset));
  moveParts(moves);
}

// ---- permissions ---------------------------------------------------------------------------

int SaveableWindow::MayBeCreated(const std::string& className, PWindow* parent, std::string* created) {
  if (created) *created = className;
  // A Java bean needs a Java machine on the path.
  if (className == "KAPESJavaBean" && !NylGlobal::b_JVMInPath) return 0;
  if (!parent) return 0;
  ormel::Environment* ev = ormel::ormelGetGlobalEnvironment();
  // No class: may the part hold children at all.
  if (className.empty()) return parent->mayHaveChildren(ev) ? 1 : 0;
  const std::string as = translatedChildClass(ev, parent, className);
  if (as.empty()) return 0;
  if (created) *created = as;
  return 1;
}

int IDesedit::mayBeCreatedAsDirectChild(const std::string& className, IGlass* glass) const {
  if (!glass || frameDisabled_ || !glass->part()) return 0;
  return MayBeCreated(className, glass->part());
}

int IDesedit::mayBeCreatedAsChild(const std::string& className, IGlass* glass) const {
  if (!glass || frameDisabled_) return 0;
  if (mayBeCreatedAsDirectChild(className, glass)) return 1;
  if (!glass->part()) return 0;
  if (className.empty()) return glass->part()->mayHaveChildren(ev_) ? 1 : 0;
  PWindow* parent = glass->parentPWindow();
  return parent && !translatedChildClass(ev_, parent, className).empty() ? 1 : 0;
}

int IDesedit::isMoveValid(IGlass* target, IDesedit* source, int quick) const {
  if (!target || !source || frameDisabled_ || !target->part() || !target->mayHaveChildren()) return 0;
  // Several parts go only where several may be added at once, quick or not.
  if (source->selection().size() > 1 && !mayMultipleControlsBeAdded(ev_, target->part())) return 0;
  if (quick) return 1;
  std::vector<PWindow*> parts;
  source->partsToActOn(parts);
  for (PWindow* p : parts) {
    if (p->isSelfOrDescendant(ev_, target->part(), 1)) return 0;
    if (!partMayBeAdded(ev_, target->part(), p->get_s_ClassName(ev_))) return 0;
  }
  return 1;
}

// ---- geometry -----------------------------------------------------------------------------

namespace {
// The window a glass's children stand in: a notebook page's window is its
// notebook's, and its children stand on the page's sheet, below the tabs
// and a frame's width inside the notebook.
QWidget* childAreaOf(ormel::Environment* ev, const IGlass* parent) {
  QWidget* holder = parent ? parent->window() : nullptr;
  if (auto* page = parent ? dynamic_cast<KAPESNotebookPagePart*>(parent->part()) : nullptr)
    if (QWidget* sheet = OmnuiControls::instance()->notebookPage(page->get_ulPageId(ev))) return sheet;
  return holder;
}
}  // namespace

PartRect IDesedit::storedRect(const IGlass* parent, const QRect& inDesign) const {
  QWidget* holder = childAreaOf(ev_, parent);
  QWidget* design = getDesWin();
  if (!holder || !design) return {inDesign.x(), inDesign.y(), inDesign.width(), inDesign.height()};
  const QPoint origin = holder == design ? QPoint(0, 0) : holder->mapTo(design, QPoint(0, 0));
  const QRect local = inDesign.translated(-origin);
  // y up from the parent's bottom.
  return {local.x(), holder->height() - (local.y() + local.height()), local.width(), local.height()};
}

QRect IDesedit::designRect(const IGlass* parent, const PartRect& rect) const {
  QWidget* holder = childAreaOf(ev_, parent);
  QWidget* design = getDesWin();
  if (!holder || !design)
    return {static_cast<int>(rect.left), static_cast<int>(rect.bottom), static_cast<int>(rect.width),
            static_cast<int>(rect.height)};
  const QPoint origin = holder == design ? QPoint(0, 0) : holder->mapTo(design, QPoint(0, 0));
  const int top = holder->height() - static_cast<int>(rect.bottom + rect.height);
  return {origin.x() + static_cast<int>(rect.left), origin.y() + top, static_cast<int>(rect.width),
          static_cast<int>(rect.height)};
}

QPoint IDesedit::snapped(QPoint point, const IGlass* within) const {
  if (!grid_.getSnapControlsToGrid() || !within) return point;
  const QRect area = within->rectInDesign();
  return area.topLeft() + grid_.findClosest(point - area.topLeft(), QRect(QPoint(0, 0), area.size()));
}

QPoint IDesedit::anchorSnapOffset(QPoint anchor, const IGlass* parent) const {
  if (!isSnapToGrid() || !parent || !parent->part() || !parent->part()->mayHaveGrid(ev_)) return {};
  return snapped(anchor, parent) - anchor;
}

bool IDesedit::keepsItsPlace(PWindow* part) const {
  if (part->isMoveable(ev_)) return false;
  PWindow* parent = part->get_pPWParentNoExceptions(ev_);
  return !dynamic_cast<KAPESNotebookPagePart*>(parent == unattached<PWindow>() ? nullptr : parent);
}

void IDesedit::placeOnDesktop(PWindow* part, const QWidget* window, QPoint point) const {
  const QPoint global = desktopPosition(window) + point;
  const long screen = static_cast<long>(IWindow::desktopRect().height());
  // y up from the desktop's bottom.
  part->setPosition(ev_, global.x(), screen - global.y() - part->_get_l_Height(ev_));
}

void IDesedit::insertAtMenuItem(PWindow* droppedOn, PWindow* into) {
  if (!droppedOn || !into || droppedOn == into) return;
  try {
    if (!manager_.isControlMenuItemType_E(droppedOn, nullptr)) return;
    const long index = into->getIndexOfPWindow(ev_, droppedOn);
    if (index >= 0) creationIndex_ = static_cast<unsigned long>(index);
  } catch (const MgrException&) {
    // Not a part the model knows: the parts go at the end.
  }
  ormel::ormelExceptionFree(ev_);
}

// ---- creation -----------------------------------------------------------------------------

PWindow* IDesedit::createPartsFromClassList(const std::string& classList, QPoint point, int showMessages) {
  // A place among the siblings holds for this creation only.
  struct IndexReset {
    unsigned long& index;
    ~IndexReset() { index = ~0ul; }
  } indexReset{creationIndex_};
  std::vector<std::string> classes;
  if (!parseClassList(classes, classList)) {
    if (showMessages) showMessage(resid::kTooManyParts, classList.substr(0, 80));
    return nullptr;
  }
  if (classes.empty()) return nullptr;
  const DWaitPointerManager wait;
  // Without a target the parts go to the window's client area; a frame
  // extension always stands on the designed window itself.
  const auto isExtension = [this](const std::string& className) {
    try {
      return manager_.isFrameExtensionType_E(nullptr, className.c_str());
    } catch (const MgrException&) {
      return false;
    }
  };
  const bool extension = isExtension(classes.front());
  IGlass* target = extension ? designGlass_ : targetGlass_ ? targetGlass_ : clientAreaGlass_ ? clientAreaGlass_ : designGlass_;
  if (!target) return nullptr;
  point.setX(std::max(0, point.x()));
  point.setY(std::max(0, point.y()));
  // The target, or its parent, takes the parts.
  if (!extension && translatedChildClass(ev_, target->part(), classes.front()).empty()) {
    IGlass* parent = target->parent();
    if (!parent || translatedChildClass(ev_, parent->part(), classes.front()).empty()) {
      if (showMessages) showMessage(resid::kCannotCreateHere, classes.front());
      return nullptr;
    }
    insertAtMenuItem(target->part(), parent->part());
    target = parent;
  }
  std::vector<PWindow*> made;
  std::vector<PartLifeOperation::Saved> saved;
  int runningHeight = 0;
  bool anchored = false;
  QPoint shift;
  // While the parts are made they keep their order among their siblings,
  // and texts they are given record nothing.
  const bool wasHeld = holdingSiblingOrder_;
  const int wasCreating = creatingANewControl_;
  holdingSiblingOrder_ = true;
  creatingANewControl_ = 1;
  try {
    for (const std::string& asked : classes) {
      const std::string className = translatedChildClass(ev_, target->part(), asked);
      if (className.empty()) continue;
      // A designed window holds one message subfile (frame extension) only.
      if (manager_.isFrameExtensionType_E(nullptr, className.c_str()) && messageSubfileDropped()) {
        if (showMessages) showMessage(resid::kOneMessageSubfile, "");
        continue;
      }
      PWindow* part = manager_.makePWindow_E(className.c_str());
      // A new part makes the child its class implies (a menu's first item,
      // the canvas of a frame or page with a canvas).
      // Its OCX control or Java bean could not be made (the part model said
      // why): the part goes again, and the main window hears of it.
      const auto dropPart = [&] {
        const unsigned long id = part->_get_ul_ID(ev_);
        manager_.deletePWindow_E(part, target->part());
        notifyPartRemoved(*this, windowID(), id);
      };
      const bool onWindow = designGlass_ && isExtension(className);
      try {
        manager_.makeIWindow_E(part, onWindow ? designGlass_->part() : target->part(), nullptr, true, true, true,
                               onWindow || creationIndex_ == ~0ul ? -1 : static_cast<long>(creationIndex_), true,
                               1);
      } catch (const controlkit::AOCXException&) {
        dropPart();
        continue;
      } catch (const controlkit::ABeanException&) {
        dropPart();
        continue;
      }
      // The next part of the list goes behind this one.
      if (!onWindow && creationIndex_ != ~0ul) ++creationIndex_;
      made.push_back(part);
      // A part the frame places (a menu bar, a submenu) keeps its place; a
      // pop-up menu stands on the desktop at the point; the others stand in
      // a column below the point, moved as one onto the grid with the first
      // of them as the anchor.
      const bool moveable = !keepsItsPlace(part);
      if (moveable && manager_.isControlPopUpMenuType_E(part, nullptr)) {
        placeOnDesktop(part, getDesWin(), point);
      } else if (moveable) {
        const QPoint corner = point + QPoint(0, runningHeight);
        if (!anchored) shift = anchorSnapOffset(corner, target);
        anchored = true;
        long w = 0, h = 0;
        part->getSize(ev_, w, h);
        const PartRect r = storedRect(target, QRect(corner + shift, QSize(static_cast<int>(w), static_cast<int>(h))));
        part->setPosition(ev_, r.left, r.bottom);
        runningHeight += static_cast<int>(h) + kColumnGap;
      }
      if (QWidget* live = part->get_pIWindow(ev_); live && !live->isWindow()) live->show();  // not a menu's own window
    }
  } catch (const MgrException& e) {
    showMessage(resid::kMakePartFailed, std::to_string(e.errorNumber()));
  }
  holdingSiblingOrder_ = wasHeld;
  creatingANewControl_ = wasCreating;
  if (made.empty()) return nullptr;
  for (PWindow* part : made) saved.push_back(PartLifeOperation::save(ev_, part));
  rebuildGlasses();
  selection_.clear();
  for (PWindow* part : made) selection_.select(glassOf(part));
  setcursoredGlass(glassOf(made.front()), 1);
  addDoableOperation(std::make_unique<PartLifeOperation>(this, true, std::move(saved)));
  return made.front();
}

int IDesedit::createPartsAt(const std::string& classNames, QPoint position, int flag) {
  return createPartsFromClassList(classNames, position, flag) ? 1 : 0;
}

int IDesedit::pastePartsAt(const std::string& fileName, QPoint position, int flag) {
  const DWaitPointerManager wait;
  IGlass* target = targetGlass_ ? targetGlass_ : cursoredGlass_;
  const PartFilePaster paster = editorHooks().partFilePaster;
  if (!paster || !target) return 0;
  const std::vector<PWindow*> made = paster(*this, fileName, target, position, flag);
  if (made.empty()) return 0;
  std::vector<PartLifeOperation::Saved> saved;
  for (PWindow* part : made) saved.push_back(PartLifeOperation::save(ev_, part));
  rebuildGlasses();
  selection_.clear();
  for (PWindow* part : made) selection_.select(glassOf(part));
  setcursoredGlass(glassOf(made.back()), 1);
  addDoableOperation(std::make_unique<PartLifeOperation>(this, true, std::move(saved)));
  return 1;
}

void IDesedit::createWithPointer(QPoint point, const std::string& classes) {
  IGlass* under = glassAt(point);
  IDMItem item(classes, {rendering::kCreatePart});
  const DropDecision d = under->dropSupport()->enterCheck(item, point, false);
  if (!d.accepted()) {
    if (d.reason != reason_none) showMessage(resid::kCannotCreateHere, classes);
    return;
  }
  setptargetGlass(d.targetGlass);
  if (d.toParent && d.targetGlass)
    insertAtMenuItem(under->dropSupport()->effectiveTarget(point)->part(), d.targetGlass->part());
  createPartsFromClassList(d.classNames, point, 1);
  setptargetGlass(nullptr);
}

namespace {

// The drop accepted last, carried out when the editor's message 1047
// arrives: after the drop's own event has returned to the drag source.
struct PendingDrop {
  IDesedit* editor = nullptr;
  IDesedit* source = nullptr;  // the drag-source editor of a transfer
  std::optional<IDMItem> item;
  DropDecision decision;
  PWindow* target = nullptr;  // the target glass's part
  QPoint point;
  // The part dropped on when the target is its parent: the parts go before it.
  PWindow* before = nullptr;
};

PendingDrop& pendingDrop() {
  static PendingDrop drop;
  return drop;
}

}  // namespace

DropDecision IDesedit::drop(const IDMItem& item, QPoint point, bool rightButton) {
  IGlass* under = glassAt(point);
  DropDecision d = under->dropSupport()->enterCheck(item, point, rightButton);
  under->dropSupport()->leave();
  if (!d.accepted()) return d;
  // A project browser's item: its windows are merged by the main window,
  // into the part dropped on (or its parent, when that takes them).
  if (item.hasRendering(rendering::kBrowserItem)) {
    PWindow* into = d.targetGlass ? d.targetGlass->part() : nullptr;
    if (!notifyMainWindow1327(*this, into, item.sourceName(), item.name())) d.indicator = DropIndicator::kNever;
    return d;
  }
  // Each drop overwrites the record; one posted message carries it out.
  PendingDrop& pending = pendingDrop();
  const bool posted = pending.editor != nullptr;
  IGlass* hit = under->dropSupport()->effectiveTarget(point);
  PWindow* before = d.toParent && hit != d.targetGlass && hit->part() ? hit->part() : nullptr;
  pending = PendingDrop{this, DEDragSource(), item, d, d.targetGlass ? d.targetGlass->part() : nullptr, point, before};
  if (!posted)
    QTimer::singleShot(0, qApp, [] {
      IDesedit* editor = pendingDrop().editor;
      const auto& all = xAllDesignEditors();
      if (editor && std::find(all.begin(), all.end(), editor) != all.end())
        editor->handleMessage(editcmd::kMsgDropAccepted);
      else
        pendingDrop() = PendingDrop{};
    });
  return d;
}

int IDesedit::_carryOutDrop() {
  PendingDrop pending = pendingDrop();
  pendingDrop() = PendingDrop{};
  if (pending.editor != this || !pending.item) return 1;
  const IDMItem& item = *pending.item;
  DropDecision d = pending.decision;
  // The target's glass now (glasses may have been made again meanwhile).
  d.targetGlass = pending.target ? glassOf(pending.target) : nullptr;
  if (pending.target && !d.targetGlass) return 1;
  const QPoint point = pending.point;
  if (item.hasRendering(rendering::kCreatePart)) {
    setptargetGlass(d.targetGlass);
    insertAtMenuItem(pending.before, pending.target);
    createPartsFromClassList(d.classNames, point, 1);
    setptargetGlass(nullptr);
  } else if (item.hasRendering(rendering::kCreateUserPart) && d.targetGlass) {
    // A user-defined part: its part file pasted with the corner at the point.
    setptargetGlass(d.targetGlass);
    pastePartsAt(item.name(), point - d.targetGlass->clientRectInDesign().topLeft(), 1);
    setptargetGlass(nullptr);
  } else if (isDatabaseReferenceItem(item.renderings())) {
    // Database fields: entry fields with their labels, laid out as a form.
    // Without the library the parts made stay unset and unlaid; a part-model
    // error of the layout leaves them as they stand. Either is told.
    try {
      createFromDatabaseReference(*this, d, point, &item);
    } catch (const std::exception& e) {
      showMessage(resid::kMakePartFailed, e.what());
    } catch (const MgrException& e) {
      showMessage(resid::kPartModelFailedWhilePartsWere, std::to_string(e.errorNumber()));
    }
  } else if (item.hasRendering(rendering::kTransferPart) && d.targetGlass) {
    // Parts dragged from an editor of this process, this one or another.
    const auto& all = xAllDesignEditors();
    if (pending.source && std::find(all.begin(), all.end(), pending.source) != all.end())
      carryOutTransfer(*pending.source, d.targetGlass, pending.before, point, item.operation() == IDMItem::kOpCopy);
    // The drag has ended.
    setDEDragSource(nullptr);
  }
  return 1;
}

// ---- removal ------------------------------------------------------------------------------

void IDesedit::deleteActedOnParts(bool fromEditor) {
  const DWaitPointerManager wait;
  std::vector<PWindow*> parts;
  if (fromEditor)
    partsToActOn(parts);
  else
    selectedParts(parts);
  if (!parts.empty() && parts.front() == desPWindow_) {
    removeDesignPart(false);
    return;
  }
  removeParts(parts);
}

IGlass* IDesedit::messageSubfileGlass() const {
  const auto found = std::find_if(glasses_.begin(), glasses_.end(), [this](const std::unique_ptr<IGlass>& g) {
    return g->part() && manager_.isFrameExtensionType_E(g->part(), nullptr);
  });
  return found == glasses_.end() ? nullptr : found->get();
}

bool IDesedit::messageSubfileDropped() const { return messageSubfileGlass() != nullptr; }

void IDesedit::removeDesignPart(bool cut) {
  PWindow* part = desPWindow_;
  if (!part) return;
  const DWaitPointerManager wait;
  const unsigned long window = windowID();
  const unsigned long id = part->_get_ul_ID(ev_);
  closeRequested(0);
  desPWindow_ = nullptr;
  ClipBoard clipboard(manager_, [this](unsigned long text, const std::string& detail) { showMessage(text, detail); });
  if (cut)
    clipboard.cut({part});
  else
    clipboard.clear({part});
  notifyPartRemoved(*this, window, id);
}

void IDesedit::removeParts(const std::vector<PWindow*>& given) {
  std::vector<PWindow*> parts = given;
  // A parent that goes with its last child (a menu bar, a submenu) goes
  // with the parts when they are all its children.
  if (IGlass* first = parts.empty() ? nullptr : glassOf(parts.front()); first && first->parent()) {
    IGlass* parent = first->parent();
    PWindow* holder = parent->part();
    const bool allChildren = std::all_of(parent->children().begin(), parent->children().end(), [&](IGlass* c) {
      return std::find(parts.begin(), parts.end(), c->part()) != parts.end();
    });
    if (holder && holder != desPWindow_ && allChildren && holder->isDeleteWithLastChildType(ev_)) parts = {holder};
  }
  std::vector<PartLifeOperation::Saved> saved;
  for (PWindow* part : parts)
    if (part != desPWindow_ && glassOf(part)) saved.push_back(PartLifeOperation::save(ev_, part));
  if (saved.empty()) return;
  auto op = std::make_unique<PartLifeOperation>(this, false, std::move(saved));
  op->redo();
  addDoableOperation(std::move(op));
}

// ---- moves --------------------------------------------------------------------------------

void IDesedit::moveParts(const std::vector<std::pair<IGlass*, QRect>>& moves) {
  auto multiple = std::make_unique<MultipleOperation>();
  for (const auto& [glass, rect] : moves) {
    PWindow* part = glass->part();
    PartRect before{part->_get_l_Left(ev_), part->_get_l_Bottom(ev_), part->_get_l_Width(ev_),
                    part->_get_l_Height(ev_)};
    PartRect after = storedRect(glass->parent(), rect);
    if (glass->isDesignGlass()) {
      // The designed window keeps its place on the desktop; only its size changes here.
      after = before;
      after.width = rect.width();
      after.height = rect.height();
    }
    if (before == after) continue;
    auto op = std::make_unique<MoveOperation>(this, part->_get_ul_ID(ev_), before, after);
    op->redo();
    multiple->add(std::move(op));
  }
  if (!multiple->empty()) addDoableOperation(std::move(multiple));
  fitSizingFrame();
}

void IDesedit::fitSizingFrame() {
  QWidget* live = getDesWin();
  // The window keeps its place in the frame (its stored position is on the
  // desktop), and the frame fits it both ways: it shrinks again after a restore.
  if (live && frame_) {
    live->move(kFrameMargin, kFrameMargin + FrameCaption::kHeight);
    frame_->resize(live->x() + live->width() + kFrameMargin, live->y() + live->height() + kFrameMargin);
  }
  if (desPWindow_) {
    const PartRect now{desPWindow_->_get_l_Left(ev_), desPWindow_->_get_l_Bottom(ev_), desPWindow_->_get_l_Width(ev_),
                       desPWindow_->_get_l_Height(ev_)};
    if (now != notifiedRect_) {
      notifiedRect_ = now;
      if (notifyWindow_) notifyWindow_->sendEvent(editcmd::kFrameResized);
    }
  }
  refreshGlasses();
}

void IDesedit::copyParts(const std::vector<IGlass*>& glasses, IGlass* target, QPoint delta, long index,
                         const IGlass* cursored) {
  if (!target || glasses.empty()) return;
  std::vector<PWindow*> made;
  PWindow* cursoredCopy = nullptr;
  try {
    for (IGlass* g : glasses) {
      const QRect moved = g->rectInDesign().translated(delta);
      PWindow* clone = manager_.clonePWindow_E(g->part(), target->part(), nullptr, CloneInEditor, 0, nullptr, index,
                                               nullptr);
      if (!clone) continue;
      // The copies keep the order of the parts they copy.
      if (index >= 0) ++index;
      // The copy's help text is a copy of its part's.
      const unsigned long from = g->part()->_get_ul_ID(ev_), to = clone->_get_ul_ID(ev_);
      if (NylGlobal::p_HelpTDFile && from != to)
        NylGlobal::p_HelpTDFile->duplicateTDFileEntry(std::to_string(from), std::to_string(to));
      // A copy in the same window is named anew from its own ID.
      manager_.initializeUniqueAttributes_E(clone, false, true);
      const PartRect r = storedRect(target, moved);
      if (!clone->get_pIWindow(ev_)) {
        const RestoringParts restoring;
        clone->restorePWindow(ev_, liveParentFor(clone, target->window()), -1);
      }
      clone->setPosition(ev_, r.left, r.bottom);
      if (QWidget* live = clone->get_pIWindow(ev_); live && !live->isWindow()) live->show();  // not a menu's own window
      made.push_back(clone);
      if (g == cursored) cursoredCopy = clone;
    }
  } catch (const MgrException& e) {
    showMessage(resid::kCopyPartsFailed, std::to_string(e.errorNumber()));
  }
  if (made.empty()) return;
  std::vector<PartLifeOperation::Saved> saved;
  for (PWindow* part : made) saved.push_back(PartLifeOperation::save(ev_, part));
  rebuildGlasses();
  selection_.clear();
  for (PWindow* part : made) selection_.select(glassOf(part));
  setcursoredGlass(glassOf(cursoredCopy ? cursoredCopy : made.front()), 1);
  addDoableOperation(std::make_unique<PartLifeOperation>(this, true, std::move(saved)));
}

// ---- undo ---------------------------------------------------------------------------------

void IDesedit::addDoableOperation(std::unique_ptr<DoableOperation> op) {
  if (op) undoList_.add(std::move(op));
}

int IDesedit::undo() { return undoOrRedo(false); }
int IDesedit::redo() { return undoOrRedo(true); }

int IDesedit::undoOrRedo(bool forward) {
  if (forward ? canRedo() : canUndo()) {
    if (forward)
      undoList_.redo();
    else
      undoList_.undo();
    if (pane_) pane_->update();
    return 1;
  }
  // The current operation refuses: a beep.
  if ((forward ? undoList_.countRedoable() : undoList_.countUndoable()) > 0) {
    playWarningBeep();
    return 1;
  }
  return 0;
}

// ---- commands -----------------------------------------------------------------------------

bool IDesedit::command(unsigned long id) {
  // The main window's mark of its own command lasts one command, however it ends.
  const bool fromEditor = commandWasFromBuilder() == 0;
  struct CommandSourceResetter {
    ~CommandSourceResetter() { setcommandWasFromBuilder(0); }
  } resetter;
  switch (id) {
    case editcmd::kFrameResized:
      // The window's message subfile lays itself out for the frame's new size.
      if (IGlass* subfile = messageSubfileGlass(); subfile && ev_) subfile->part()->parentFrameResized(ev_);
      return true;
    case editcmd::kUndo: {
      if (!canUndo()) {
        showMessage(resid::kNothingToUndo, "");
        return true;
      }
      const DWaitPointerManager wait;
      undo();
      return true;
    }
    case editcmd::kRedo: {
      if (!canRedo()) {
        showMessage(resid::kNothingToRedo, "");
        return true;
      }
      const DWaitPointerManager wait;
      redo();
      return true;
    }
    case editcmd::kRepeat:
      undoList_.repeat();
      rebuildGlasses();
      return true;
    case editcmd::kClear: {
      if (!cursoredGlass_) return true;
      if (fromEditor && !isCommandValid(id)) {
        playWarningBeep();
        return true;
      }
      // Asked first: one part, several, or the window's own.
      unsigned long question = resid::kDeleteParts;
      if (fromEditor) {
        if (!(cursoredGlass_->isSelected() && areMultipleWindowsSelected())) question = resid::kDeleteOnePart;
        if (cursoredGlass_ == designGlass_) question = resid::kDeleteWithWindow;
      } else if (!selection_.empty() &&
                 (kindsOfPart(ev_, selection_.glasses().front()->part()) & controlkit::kFrameExtension)) {
        question = resid::kDeleteWithWindow;
      }
      if (NylMessageBox(resourceText(resid::kMessageTitle), frame_.get()).ask(resourceText(question)) ==
          NylMessageBox::kRefused)
        return true;
      deleteActedOnParts(fromEditor);
      return true;
    }
    case editcmd::kSelectAll: {
      // The children of the cursored part; on the window itself, those of
      // its client area (the frame's own children are never selected in bulk).
      IGlass* within = cursoredGlass_;
      if (!within) return true;
      if (within == designGlass_ && clientAreaGlass_) within = clientAreaGlass_;
      if (within->part()) selectAllGlasses(*this, within->part());
      return true;
    }
    case editcmd::kSelectDesignGlass:
      selectGlass(designGlass_, 1);
      setcursoredGlass(designGlass_, 1);
      return true;
    case editcmd::kSettings: {
      // From the editor, or with the cursor on the selection: the cursored
      // part; from the main window: the one selected part.
      IGlass* glass = nullptr;
      if (fromEditor || (cursoredGlass_ && cursoredGlass_->isSelected()))
        glass = cursoredGlass_;
      else if (selection_.size() == 1)
        glass = selection_.glasses().front();
      if (glass) editSettings(glass);
      return true;
    }
    case editcmd::kCreateAnother:
    case editcmd::kAddDefaultChild: {
      IGlass* glass = fromEditor ? cursoredGlass_ : (selection_.empty() ? nullptr : selection_.glasses().front());
      if (!glass) return true;
      if (id == editcmd::kCreateAnother) {
        if (glass == designGlass_) {
          // Another window of the class is a new window of the project: the
          // main window opens an editor for it.
          ClipBoard clipboard(manager_, [this](unsigned long text, const std::string& detail) {
            showMessage(text, detail);
          });
          if (PWindow* made = clipboard.createAnother(desPWindow_)) notifyMainWindow1325(*this, made);
          focusParentWindow();
          return true;
        }
        // Another part of the class behind it: the clipboard commands'.
        break;
      } else if (auto* container = dynamic_cast<PContainerWindow*>(glass->part())) {
        const std::string child = container->defaultChildClass(ev_);
        if (!child.empty()) {
          setptargetGlass(glass);
          createPartsFromClassList(child, glass->rectInDesign().topLeft(), 1);
          setptargetGlass(nullptr);
        }
      }
      focusParentWindow();
      return true;
    }
    case editcmd::kSnapToGrid: {
      const DWaitPointerManager wait;
      // From the editor, the cursored part alone unless it is one of several selected.
      std::vector<IGlass*> toSnap = selection_.glasses();
      if (fromEditor && cursoredGlass_ && !(cursoredGlass_->isSelected() && areMultipleWindowsSelected()))
        toSnap = {cursoredGlass_};
      std::vector<std::pair<IGlass*, QRect>> moves;
      for (IGlass* g : toSnap) {
        // A glass without a parent glass has no grid to snap to.
        if (!g->isMoveable() || !g->parent()) continue;
        const QRect r = g->rectInDesign();
        GridSettings snapping = grid_;
        snapping.setSnapControlsToGrid(1);
        const QRect area = g->parent()->rectInDesign();
        const QRect bounds(QPoint(0, 0), area.size());
        // Onto the grid and kept inside the parent as far as the grid allows.
        const QPoint at = area.topLeft() +
                          keptInside(snapping, snapping.findClosest(r.topLeft() - area.topLeft(), bounds), r.size(),
                                     bounds);
        moves.emplace_back(g, QRect(at, r.size()));
      }
      moveParts(moves);
      return true;
    }
    case editcmd::kDesignWindow:
    case editcmd::kSaveAsPartFile:
    case editcmd::kHelpText:
    case editcmd::kTabOrder:
      // The main window carries these out for the design window.
      sendToMainWindow(id);
      return true;
    case editcmd::kShowMainWindow:
      focusParentWindow();
      return true;
    case editcmd::kTellMainWindow:
      notifyMainWindow1227(*this);
      return true;
    default:
      break;
  }
  if (id >= editcmd::kMainWindowListFirst && id <= editcmd::kMainWindowListLast) {
    showListedMainWindow(id - editcmd::kMainWindowListFirst);
    return true;
  }
  for (CommandHandler handler : commandHandlers())
    if (handler(*this, id, fromEditor)) return true;
  // The plug-ins' commands and the main window's own range go to the main window.
  const bool plugin = PluginManager::PMainPluginManager()->ownsCommand(id);
  if (plugin || (id >= editcmd::kSentToMainFirst && id <= editcmd::kSentToMainLast)) {
    sendToMainWindow(id);
    return true;
  }
  return false;
}

void IDesedit::focusParentWindow() {
  if (!parent_) return;
  parent_->show();
  parent_->raise();
  parent_->activateWindow();
  parent_->setFocus();
}

void IDesedit::showListedMainWindow(unsigned long n) {
  try {
    PWindow* window = manager_.getNextMainWindow_E(0);
    for (unsigned long i = 0; window && i < n; ++i) window = manager_.getNextMainWindow_E(1);
    if (window) {
      const unsigned long wanted = window->_get_ul_ID(ev_);
      SaveableWindow* open = nullptr;
      for (SaveableWindow* w : SaveableWindow::allWindows())
        if (w->editor() && w->editor()->windowID() == wanted) {
          open = w;
          break;
        }
      if (open) {
        open->activate();
        if (QWidget* frame = open->editor()->sizingFrame()) {
          frame->raise();
          frame->activateWindow();
        }
      } else {
        notifyMainWindow1325(*this, window);
      }
    }
  } catch (...) {
    // A document that fails the walk leaves the windows as they are.
  }
  setcommandWasFromBuilder(0);
}

QWidget* IDesedit::messageBoxOwner() const { return NylGlobal::p_MainWin ? NylGlobal::p_MainWin : frame_.get(); }

int IDesedit::isCommandValid(unsigned long id) const {
  if (action_ != Action::kNone || !cursoredGlass_) return 0;
  if (id == editcmd::kPaste) {
    // A paste goes into the cursored part or, when that takes none of the
    // clipboard's parts, into its parent: the paste's own check answers (the
    // pop-up offers Paste only on a part that takes the parts itself).
    PWindow* target = cursoredGlass_->part();
    const ClipBoard clipboard(manager_, {});
    if (!target || !clipboard.containsNylParts()) return 0;
    IString classes(clipboard.classList().c_str());
    return mayClassesBeCreated(classes, &target, 0) == creationcheck::kMayBeCreated ? 1 : 0;
  }
  // What the cursored part's pop-up menu would offer now.
  return MenuManager::isOnPartMenu(*this, id);
}

// ---- in-place text editing ----------------------------------------------------------------

bool IDesedit::editText(IGlass* glass) {
  if (!glass || !glass->part() || textEditor_) return false;
  // Not while the part's settings are open, nor for a part whose class
  // takes no text typed over it.
  if (glass->part()->get_pSettings(ev_)) {
    showMessage(resid::kSettingsOpen, "");
    return false;
  }
  if (!glass->part()->isDirectEditType(ev_)) {
    showMessage(resid::kNoDirectEdit, "");
    return false;
  }
  QWidget* design = getDesWin();
  if (!design || !glass->window()) return false;
  textEditor_ = new InPlaceTextEditor(this, glass->part(), design, glass->window());
  return true;
}

void IDesedit::_commitEditedText() {
  if (!textEditor_) return;
  PWindow* part = textEditor_->part();
  const std::string now = textEditor_->text().toLocal8Bit().toStdString();
  const bool changed = textEditor_->text() != textEditor_->shownText();
  _cancelTextEditing();
  // A text the part refuses is reported by its own message and not stored;
  // a stored one is recorded by the part's monitor.
  if (const unsigned long refused = part->isTextValid(ev_, now.c_str(), true, false)) {
    const std::string text = resourceText(refused);
    messages_.push_back(text);
    NylMessageBox(resourceText(resid::kPartTextTitle), messageBoxOwner())
        .show(text);
    return;
  }
  // The same text is stored again, and leaves the design as it was.
  part->setExternalText(ev_, now.c_str(), true);
  if (changed) part->makeObjectDirty(ev_);
}

void IDesedit::editSettings(IGlass* glass) {
  PWindow* part = glass ? glass->part() : nullptr;
  if (!part) return;
  if (part->get_pSettings(ev_)) {
    part->surfaceNotebook(ev_);
    return;
  }
  std::unique_ptr<GlassMonitor>& monitor = monitors_[part];
  if (!monitor) monitor = std::make_unique<GlassMonitor>(this, part);
  monitor->settingsOpening(part);
  part->showSettingsNotebook(ev_, frame_.get());
  // None opened (the designer's main window keeps another one open): the
  // monitor waits for no notebook.
  if (!part->get_pSettings(ev_)) monitor->settingsFailed();
  try {
    manager_.queryOrmelException();
  } catch (const MgrException&) {
    monitor->settingsFailed();
    showEditorMessage(*this, resid::kCannotDoOnPart, messageBoxOwner(),
                      nullptr);
  }
}

void IDesedit::discardTextEditing() {
  if (!textEditor_) return;
  textEditor_->hide();
  textEditor_->deleteLater();
  textEditor_ = nullptr;
}

void IDesedit::_cancelTextEditing() {
  if (!textEditor_) return;
  discardTextEditing();
  if (pane_) {
    pane_->activateWindow();
    pane_->setFocus();
  }
  if (cursoredGlass_) setcursoredGlass(cursoredGlass_, 1);
}

bool IDesedit::handleMessage(unsigned long message) {
  switch (message) {
    case editcmd::kMsgDropAccepted:
      return _carryOutDrop() != 0;
    case editcmd::kMsgCommitEditedText:
      _commitEditedText();
      return true;
    case editcmd::kMsgCancelTextEditing:
      _cancelTextEditing();
      return true;
    default:
      return false;
  }
}

// ---- messages -----------------------------------------------------------------------------

void IDesedit::showMessage(unsigned long textId, const std::string& detail) {
  messages_.push_back(showMessageBox(textId, detail, messageBoxOwner()));
}

std::string IDesedit::showMessageBox(unsigned long textId, const std::string& detail, QWidget* owner) {
  std::string text = resourceText(textId);
  if (!detail.empty()) text += " (" + detail + ")";
  NylMessageBox(resourceText(resid::kMessageTitle), NylGlobal::p_MainWin ? NylGlobal::p_MainWin : owner)
      .showWithString(text, NylMessageBox::kErrorWithHelp, 4);
  return text;
}

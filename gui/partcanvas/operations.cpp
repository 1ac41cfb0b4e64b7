#include <QWidget>

#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/persistent.h"

// ---- MoveOperation ------------------------------------------------------------------------

MoveOperation::MoveOperation(IDesedit* editor, unsigned long partId, PartRect before, PartRect after)
    : editor_(editor), partId_(partId), before_(before), after_(after) {}

std::unique_ptr<DoableOperation> MoveOperation::clone() const { return std::make_unique<MoveOperation>(*this); }

std::unique_ptr<DoableOperation> MoveOperation::fromCurrentState() const {
  // From the part's present rectangle to this record's new one; none
  // without the part or its glass.
  PWindow* part = editor_->partWithId(partId_);
  if (!part || !editor_->glassOf(part)) return nullptr;
  ormel::Environment* ev = editor_->environment();
  const PartRect now{part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev), part->_get_l_Height(ev)};
  return std::make_unique<MoveOperation>(editor_, partId_, now, after_);
}

namespace {

// The pop-up menus of the designed window stand on the desktop beside it:
// they follow the window's top left corner (y down) by `right` and `down`.
void movePopUpMenusWith(IDesedit& editor, PWindow* window, long right, long down) {
  if (right == 0 && down == 0) return;
  ormel::Environment* ev = editor.environment();
  IGlass* glass = editor.glassOf(window);
  if (!glass) return;
  for (IGlass* child : glass->children()) {
    if (!child->isPopUpMenuPart()) continue;
    PWindow* menu = child->part();
    child->geometry().moveTo(menu->_get_l_Left(ev) + right, menu->_get_l_Bottom(ev) - down);
    menu->makeObjectDirty(ev);
  }
}

}  // namespace

int MoveOperation::apply(const PartRect& rect) {
  // A part gone, or no longer shown by a glass, is not moved.
  PWindow* part = editor_->partWithId(partId_);
  if (!part || !editor_->glassOf(part)) return 0;
  ormel::Environment* ev = editor_->environment();
  const bool designed = part == editor_->getPWindow();
  // The top left corner before, y down from the desktop's top (stored
  // bottoms count up).
  const long left = part->_get_l_Left(ev);
  const long top = -(part->_get_l_Bottom(ev) + part->_get_l_Height(ev));
  PartWindowAdapter& adapter = editor_->glassOf(part)->geometry();
  adapter.setRectangle(rect);
  adapter.keepWindowGeometry();
  part->makeObjectDirty(ev);
  // An open settings notebook shows the new place and size.
  part->refreshSettingsNotebook(ev, "size");
  if (designed) {
    const long height = part->_get_l_Height(ev);
    movePopUpMenusWith(*editor_, part, part->_get_l_Left(ev) - left, -(part->_get_l_Bottom(ev) + height) - top);
    editor_->fitSizingFrame();
  }
  return 1;
}

int MoveOperation::redo() { return apply(after_); }
int MoveOperation::undo() { return apply(before_); }

// ---- AttributeChangeOperation ---------------------------------------------------------------

AttributeChangeOperation::AttributeChangeOperation(IDesedit* editor, unsigned long partId, std::string oldText,
                                                   std::string newText, int withFlags, std::string oldFlags,
                                                   std::string newFlags)
    : editor_(editor),
      partId_(partId),
      oldText_(std::move(oldText)),
      newText_(std::move(newText)),
      withFlags_(withFlags),
      oldFlags_(std::move(oldFlags)),
      newFlags_(std::move(newFlags)) {}

std::unique_ptr<DoableOperation> AttributeChangeOperation::clone() const {
  return std::make_unique<AttributeChangeOperation>(*this);
}

std::unique_ptr<DoableOperation> AttributeChangeOperation::fromCurrentState() const {
  // From the part's present text to this record's new one; none without the part.
  PWindow* part = editor_->partWithId(partId_);
  if (!part) return nullptr;
  ormel::Environment* ev = editor_->environment();
  const char* now = part->isTextType(ev) ? part->queryWindowText(ev) : nullptr;
  return std::make_unique<AttributeChangeOperation>(editor_, partId_, now ? now : "", newText_, 0, "", "");
}

int AttributeChangeOperation::applicable() const {
  PWindow* part = editor_->partWithId(partId_);
  return part && !part->get_pSettings(editor_->environment()) ? 1 : 0;
}

int AttributeChangeOperation::apply(const std::string& text, const std::string& flags) {
  PWindow* part = editor_->partWithId(partId_);
  if (!part) return 0;
  ormel::Environment* ev = editor_->environment();
  if (!part->isTextType(ev)) return 1;
  if (withFlags_)
    part->setTextAndValidationFlags(ev, text.c_str(), flags.c_str());
  else
    part->setText(ev, text.c_str());
  part->makeObjectDirty(ev);
  return 1;
}

int AttributeChangeOperation::redo() { return apply(newText_, newFlags_); }
int AttributeChangeOperation::undo() { return apply(oldText_, oldFlags_); }

// ---- PartLifeOperation ----------------------------------------------------------------------

PartLifeOperation::Saved PartLifeOperation::save(ormel::Environment* ev, PWindow* part) {
  PartLifeOperation::Saved saved;
  PWindow* parent = part->get_pPWParentNoExceptions(ev);
  saved.parentId = parent && parent != unattached<PWindow>() ? parent->_get_ul_ID(ev) : 0;
  saved.index = parent ? parent->getIndexOfPWindow(ev, part) : -1;
  saved.partId = part->_get_ul_ID(ev);
  OrmelStreamHost host;
  buildDesignImage(host, *part, 'B', saved.image);
  return saved;
}

PartLifeOperation::PartLifeOperation(IDesedit* editor, bool created, std::vector<Saved> parts)
    : editor_(editor), created_(created), parts_(std::move(parts)) {}

std::unique_ptr<DoableOperation> PartLifeOperation::clone() const {
  return std::make_unique<PartLifeOperation>(*this);
}

namespace {

// The subtree's parts below `top` learn their top part and document, and
// the top part their names.
void attachSubtree(ormel::Environment* ev, PWindow* part, PWindow* top, GUIDO* document) {
  auto* container = dynamic_cast<PContainerWindow*>(part);
  if (!container) return;
  for (PWindow* child : container->children()) {
    child->set_pPWParent(ev, part);
    child->setTopParent(ev, top);
    child->_set_p_GUIDO(ev, document);
    if (const char* name = child->_get_s_Name(ev)) top->addName(ev, name);
    attachSubtree(ev, child, top, document);
  }
}

}  // namespace

void PartLifeOperation::saveForMove(ormel::Environment* ev, const std::vector<PWindow*>& parts, unsigned long parentId,
                                    long index, std::vector<Saved>& leaving, std::vector<Saved>& arriving) {
  for (PWindow* part : parts) {
    Saved saved = save(ev, part);
    leaving.push_back(saved);
    saved.parentId = parentId;
    saved.index = index;
    if (index >= 0) ++index;
    arriving.push_back(std::move(saved));
  }
}

int PartLifeOperation::make() {
  ormel::Environment* ev = editor_->environment();
  int done = 1;
  for (const Saved& saved : parts_) {
    auto* parent = dynamic_cast<PContainerWindow*>(editor_->partWithId(saved.parentId));
    if (!parent) {
      done = 0;
      continue;
    }
    OrmelStreamHost host;
    char type = 0;
    auto* part = dynamic_cast<PWindow*>(readDesignImage(host, designImageRootClass(saved.image), saved.image, type));
    if (!part) {
      done = 0;
      continue;
    }
    const long count = static_cast<long>(parent->children().size());
    parent->addChildPWindow(ev, part, saved.index >= 0 && saved.index <= count ? saved.index : -1);
    attachSubtree(ev, part, part->getTopParent(ev), part->_get_p_GUIDO(ev));
    // Read without its document, the subtree enters its event links now.
    documentcalls::addLinksOf(part->_get_p_GUIDO(ev), ev, part);
    for (PWindow* p = part->getNextDeepPWindow(ev, false, 1); p; p = part->getNextDeepPWindow(ev, true, 1))
      documentcalls::addLinksOf(part->_get_p_GUIDO(ev), ev, p);
    {
      const RestoringParts restoring;
      part->restorePWindow(ev, part->getIWindowParent(ev, parent), -1);
    }
    if (QWidget* live = part->get_pIWindow(ev); live && !live->isWindow()) live->show();  // not a menu's own window
    part->makeObjectDirty(ev);
  }
  editor_->rebuildGlasses();
  return done;
}

int PartLifeOperation::remove() {
  ormel::Environment* ev = editor_->environment();
  int done = 1;
  // The selection and the glasses go before the parts do.
  editor_->deselectAll();
  std::vector<std::pair<PWindow*, PWindow*>> going;
  for (const Saved& saved : parts_) {
    PWindow* part = editor_->partWithId(saved.partId);
    PWindow* parent = part ? part->get_pPWParentNoExceptions(ev) : nullptr;
    if (!part || !parent) {
      done = 0;
      continue;
    }
    going.emplace_back(part, parent);
  }
  // A cursored part that goes leaves the cursor to its parent, or to the
  // parent's parent when the parent goes with its last child.
  unsigned long nextCursored = 0;
  if (IGlass* cursored = editor_->cursoredGlass(); cursored && cursored->part()) {
    for (auto [part, parent] : going) {
      if (part != cursored->part()) continue;
      PWindow* next = parent;
      if (next->isDeleteWithLastChildType(ev)) {
        PWindow* above = next->get_pPWParentNoExceptions(ev);
        if (above && above != unattached<PWindow>()) next = above;
      }
      if (next != unattached<PWindow>()) nextCursored = next->_get_ul_ID(ev);
    }
  }
  editor_->setcursoredGlass(editor_->pdesignGlassAsGlass(), 0);
  for (auto [part, parent] : going) {
    parent->makeObjectDirty(ev);
    // Its glasses go first, each telling the main window.
    editor_->recursiveDeleteGlass(editor_->glassOf(part), 1);
    part->deleteIWindow(ev);
    try {
      editor_->manager().deletePWindow_E(part, parent);
    } catch (const MgrException&) {
      done = 0;
    }
  }
  editor_->rebuildGlasses();
  if (PWindow* next = nextCursored ? editor_->partWithId(nextCursored) : nullptr)
    if (IGlass* glass = editor_->glassOf(next)) editor_->setcursoredGlass(glass, 1);
  return done;
}

std::unique_ptr<DoableOperation> PartLifeOperation::fromCurrentState() const {
  // Redone, it leads from any state to this record's final one.
  return clone();
}

int PartLifeOperation::redo() { return created_ ? make() : remove(); }
int PartLifeOperation::undo() { return created_ ? remove() : make(); }

/*
 * Hosts controls inside part windows: a document ties one part to a site for its control and to a
 * frame, which may serve several parts. Loading or inserting a control fills the site's extent and
 * status, writes its state, then sizes it to the part. Activation runs from the site to the frame,
 * which deactivates the part it held before and exchanges the control's submenu. Extents are kept
 * in HIMETRIC and turned into pixels for drawing. A site must be active in place before its user
 * interface can be, and the two end in reverse order.
 */
#include "gui/controlkit/components/ocxsite.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <map>
#include <cmath>
#include <exception>

#include "gui/controlkit/chart/graph.h"
#include "gui/controlkit/components/ocxinfo.h"
#include "gui/controlkit/components/ocxpart.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/iexception.h"

namespace controlkit {

namespace {

constexpr long kHimetricPerInch = 2540;

// a * b / c rounded to the nearest, as the platform's MulDiv rounds.
long mulDiv(long a, long b, long c) { return c == 0 ? -1 : long(std::llround(double(a) * double(b) / double(c))); }

bool inDesigner() { return OCXCenter::getOCXCenter()->designMode() != 0; }

IRectangle clientArea(const IWindow* w) { return w ? IRectangle(IPoint(), w->size()) : IRectangle(); }

// Tells the frame when its client changes size.
class OCXFrameResize : public IResizeHandler {
public:
  explicit OCXFrameResize(OCXFrame& frame) : frame_(frame) {}
  bool windowResize(IResizeEvent&) override {
    frame_.clientResized();
    return false;
  }

private:
  OCXFrame& frame_;
};

// The frame window's keys, for every container frame of that window: each
// part without a shared frame makes one of its own for the same window,
// and one handler serves them all, so each hears Shift+F1 (context help
// on) and Escape (off again); the other keys go to the control active in
// place as accelerators first.
class OCXFrameKeys : public IKeyboardHandler {
public:
  std::vector<OCXFrame*> frames;

protected:
  bool virtualKeyPress(IKeyboardEvent& event) override {
    if (event.isUpTransition()) return false;
    const bool plain = !event.isCtrlDown() && !event.isAltDown();
    if (plain && event.isShiftDown() && event.virtualKey() == IKeyboardEvent::F1) {
      for (OCXFrame* f : frames) f->contextSensitiveHelp(true);
      return true;
    }
    // Escape is taken only while a frame is in help mode; otherwise it goes on to the accelerators
    // like other keys.
    const bool inHelp = std::any_of(frames.begin(), frames.end(), [](OCXFrame* f) { return f->contextHelp(); });
    if (plain && inHelp && event.virtualKey() == IKeyboardEvent::esc) {
      for (OCXFrame* f : frames) f->contextSensitiveHelp(false);
      return true;
    }
    // The search stops at the first frame whose active control takes the key, so one key press
    // triggers at most one accelerator.
    return std::any_of(frames.begin(), frames.end(), [&](OCXFrame* f) { return f->HandleAccelerators(event); });
  }
};

// The key handler of each frame window that has container frames.
std::map<IFrameWindow*, std::unique_ptr<OCXFrameKeys>>& frameWindowKeys() {
  static std::map<IFrameWindow*, std::unique_ptr<OCXFrameKeys>> keys;
  return keys;
}

}  // namespace

// The commands of the control's menu; the frame window's others go on.
class OCXFrameCommands : public ICommandHandler {
public:
  explicit OCXFrameCommands(OCXFrame& frame) : frame_(frame) {}

protected:
  bool command(ICommandEvent& event) override { return frame_.controlMenuCommand(event.commandId()); }

private:
  OCXFrame& frame_;
};

const OCXPalette& halftonePalette() {
  static const OCXPalette palette = ScreenColours::standardPalette();
  return palette;
}

int wSelectPalette(IWindow* window, const OCXPalette* palette, bool) {
  if (!palette || palette->empty()) return 0;
  static OCXPalette realised;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const bool paletteScreen = screen && screen->depth() <= 8;
  // The palette realised last is shared by all windows and starts empty. On an 8-bit screen the
  // first palette therefore repaints the window passed in, while the same palette passed again
  // only returns 1.
  if (paletteScreen && realised != *palette) {
    realised = *palette;
    if (window) window->refresh();
  }
  return 1;
}

namespace {
// The device's logical pixels per inch across (horizontal) or down.
long pixelsPerInch(const QPaintDevice* device, bool horizontal) {
  // At least 1, because the pixel-to-HIMETRIC functions divide by this value.
  if (device) return std::max(1, horizontal ? device->logicalDpiX() : device->logicalDpiY());
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  return std::max(1L, std::lround(horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()));
}
}  // namespace

// At 96 pixels per inch, 2540 units give 96 pixels and 1270 give 48.
long XformWidthInHimetricToPixels(const QPaintDevice* device, long himetric) {
  return mulDiv(pixelsPerInch(device, true), himetric, kHimetricPerInch);
}
long XformHeightInHimetricToPixels(const QPaintDevice* device, long himetric) {
  return mulDiv(pixelsPerInch(device, false), himetric, kHimetricPerInch);
}
// At 96 pixels per inch, 100 pixels come to 2645.83, rounded to 2646, and
// XformWidthInHimetricToPixels turns 2646 back into 100.
long XformWidthInPixelsToHimetric(const QPaintDevice* device, long pixels) {
  return mulDiv(kHimetricPerInch, pixels, pixelsPerInch(device, true));
}
long XformHeightInPixelsToHimetric(const QPaintDevice* device, long pixels) {
  return mulDiv(kHimetricPerInch, pixels, pixelsPerInch(device, false));
}

namespace {
// A size in pixels of the screen as a HIMETRIC extent.
ISize himetricExtent(const ISize& pixels) {
  return ISize(XformWidthInPixelsToHimetric(nullptr, long(pixels.width())),
               XformHeightInPixelsToHimetric(nullptr, long(pixels.height())));
}
}  // namespace

// ---- frame --------------------------------------------------------------------

OCXFrame::OCXFrame(IFrameWindow* frame) : frame_(frame) {
  // Without a window no handler is installed and followsMenuBar_ stays false, so frameMenu answers
  // null until setFrameMenu names a menu.
  if (!frame_) return;
  client_ = frame_->client();
  // Indexing the map makes an empty entry for a window seen for the first time; only then is a
  // handler created, and later frames just join its list.
  std::unique_ptr<OCXFrameKeys>& keys = frameWindowKeys()[frame_];
  if (!keys) {
    keys = std::make_unique<OCXFrameKeys>();
    keys->handleEventsFor(frame_);
  }
  keys->frames.push_back(this);
  followsMenuBar_ = true;
  commandHandler_ = std::make_unique<OCXFrameCommands>(*this);
  commandHandler_->handleEventsFor(frame_);
}

OCXFrame::~OCXFrame() {
  if (frame_) {
    auto keys = frameWindowKeys().find(frame_);
    if (keys != frameWindowKeys().end()) {
      std::erase(keys->second->frames, this);
      // The shared handler goes with its last frame. Erasing the entry lets a later frame of the
      // same window install a new one.
      if (keys->second->frames.empty()) {
        keys->second->stopHandlingEventsFor(frame_);
        frameWindowKeys().erase(keys);
      }
    }
  }
  if (resizeHandler_ && client_) resizeHandler_->stopHandlingEventsFor(client_);
  // Null takes the control's submenu out of the current menu and unhooks the command handler,
  // which refers to this frame, without installing another.
  setFrameMenu(nullptr);
}

IMenu* OCXFrame::frameMenu() const { return followsMenuBar_ ? IMenuBar::of(frame_) : menu_; }

void OCXFrame::setFrameMenu(IMenu* menu) {
  // Must run before menu_ and followsMenuBar_ change: removeMenus works on the menu frameMenu
  // answers, and would otherwise look for the submenu in the new one.
  removeMenus();
  if (commandHandler_ && frame_) commandHandler_->stopHandlingEventsFor(frame_);
  commandHandler_.reset();
  followsMenuBar_ = false;
  menu_ = menu;
  if (!menu_ || !frame_) return;
  // The control's menu items come to the frame window as commands.
  commandHandler_ = std::make_unique<OCXFrameCommands>(*this);
  commandHandler_->handleEventsFor(frame_);
  if (inPlaceActive_ && activePart_) insertMenus();
}

bool OCXFrame::controlMenuCommand(unsigned long command) {
  // The lower bound is tested before the subtraction, which is unsigned. Command 1000 is verb 0
  // and 1001 is verb 1, numbered as in the document's verbs().
  if (verbDocument_ && command >= firstVerbCommand && command - firstVerbCommand < verbDocument_->verbs().size())
    return verbDocument_->doVerb(command - firstVerbCommand);
  // With controlMenuId 0x7F00, command 0x7F01 is item 0. A command at or below the id wraps around
  // here, and the next test rejects it before the index is used.
  const unsigned long item = command - controlMenuId - 1;
  if (command <= controlMenuId || item >= menuMethods_.size()) return false;
  // The command belongs to the submenu, so it counts as handled even when there is no part to
  // call.
  if (!activePart_) return true;
  try {
    activePart_->invokeMethod(menuMethods_[item], {});
  } catch (const std::exception&) {
    // A call the control refuses changes nothing.
  }
  return true;
}

void OCXFrame::insertMenus() {
  // Makes a repeated call harmless: the earlier submenu goes and menuMethods_ is emptied, so the
  // list below starts at index 0 again.
  removeMenus();
  IMenu* menu = frameMenu();
  if (!menu || !activePart_) return;
  const ocx::TypeLibrary& library = activePart_->typeInfo();
  const std::string& progId = library.progId;
  const std::string name = progId.substr(progId.find('.') == std::string::npos ? 0 : progId.find('.') + 1);
  // The order of menuMethods_ fixes the command ids: the method at index i gets controlMenuId + 1
  // + i, which controlMenuCommand turns back into i.
  for (const ocx::MethodInfo& m : library.methods)
    if (m.parameters.empty()) menuMethods_.push_back(m.name);
  // A control without such methods gets no submenu at all, rather than an empty one.
  if (menuMethods_.empty()) return;
  menu->addSubmenu(controlMenuId, IString("~" + name));
  for (std::size_t i = 0; i < menuMethods_.size(); ++i)
    menu->addText(controlMenuId + 1 + i, IString(menuMethods_[i]), controlMenuId);
}

unsigned long OCXFrame::framePopUp(unsigned long position) const {
  IMenu* menu = frameMenu();
  if (!menu || position >= menu->numberOfItems()) return 0;
  const unsigned long id = menu->itemIdAt(position);
  try {
    // Called only for its exception, which tells a plain item from a pop-up; the count itself is
    // not used.
    menu->numberOfItems(id);
  } catch (const IInvalidParameter&) {
    return 0;  // an item, not a pop-up
  }
  return id;
}

void OCXFrame::removeMenus() {
  if (IMenu* menu = frameMenu(); menu && menu->containsItem(controlMenuId)) menu->deleteItem(controlMenuId);
  // With the list empty, controlMenuCommand no longer accepts any id of the submenu.
  menuMethods_.clear();
}

int OCXFrame::QueryNewPalette() {
  if (!frame_) return 1;
  // The stand-in controls bring no palette of their own.
  return wSelectPalette(frame_, &halftonePalette(), false);
}

void OCXFrame::AddFrameLevelUI() {
  if (!frame_) return;
  removeMenus();
  AddFrameLevelTools();
}

void OCXFrame::setOCXFrameClient(IWindow* client) {
  // The handler must leave the old client before client_ is overwritten, since afterwards the
  // frame no longer knows that window. The same handler object then serves the new client.
  if (resizeHandler_ && client_) resizeHandler_->stopHandlingEventsFor(client_);
  client_ = client;
  if (!client_) return;
  if (!resizeHandler_) resizeHandler_ = std::make_unique<OCXFrameResize>(*this);
  resizeHandler_->handleEventsFor(client_);
}

void OCXFrame::setInPlaceActive(int flag, AOCXPart* part) {
  inPlaceActive_ = flag;
  // The new part is recorded first, so that the old one's deactivation,
  // which tells this frame again, finds it already replaced.
  AOCXPart* previous = activePart_;
  activePart_ = part;
  // Has to come before the menu is filled: a site that loses its user interface ends in
  // AddFrameLevelUI, which removes the control's submenu and would take the new part's with it.
  if (previous && previous != part) previous->deactivateControl();
  // The shared menu follows the part that is active now.
  if (inPlaceActive_ && activePart_)
    insertMenus();
  else
    removeMenus();
}

void OCXFrame::contextSensitiveHelp(bool on) {
  if (!frame_ || on == contextHelp_) return;
  contextHelp_ = on;
  if (inPlaceActive_ && activePart_) activePart_->contextSensitiveHelp(on);
}

bool OCXFrame::HandleAccelerators(const IKeyboardEvent& key) {
  return frame_ && inPlaceActive_ && activePart_ && activePart_->translateAccelerator(key);
}

IWindow* OCXFrame::getWindow() const { return inDesigner() ? nullptr : frame_; }

IRectangle OCXFrame::getBorder() const { return frame_ ? IRectangle(IPoint(), frame_->clientRect().size()) : IRectangle(); }

void OCXFrame::setBorderSpace(const BorderWidths* widths) {
  // Null leads back into this method with border_, whose widths are 0 by default, so the client
  // then fills the whole border area.
  if (!widths) return AddFrameLevelTools();
  if (!frame_ || !client_) return;
  const IRectangle area = getBorder();
  // In a 640 by 480 area, widths of 10 left, 20 top, 0 right and 30 bottom place the client from
  // (10, 20) to (640, 450).
  client_->moveSizeTo(IRectangle(area.minX() + widths->left, area.minY() + widths->top,
                                 area.maxX() - widths->right, area.maxY() - widths->bottom));
  client_->refresh();
}

void OCXFrame::clientResized() {
  if (!inPlaceActive_ || !activePart_ || !activePart_->document()) return;
  // The position comes from the part's own window, not from the client's new size; onPosRectChange
  // then updates the extent and moves the control's window.
  if (OCXSite* site = activePart_->document()->site()) site->onPosRectChange(site->getWindowContext().position);
}

// ---- site -----------------------------------------------------------------------

OCXSite::OCXSite(OCXDocument& document) : document_(document) {
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.initializeOcxCenter();
  loaded_ = center.hasPartState(document_.part().partId()) ? 1 : 0;
}

OCXSite::~OCXSite() { UnloadOleObject(); }

IRectangle OCXSite::partClientRect() const { return clientArea(&document_.part()); }

void OCXSite::InitObject(int create) {
  // Without a control the bits are 0, so loadObject does not find kActivateWhenVisible set.
  miscStatus_ = document_.part().hasControl() ? document_.part().control().miscStatus() : 0;
  const IWindow* shown = document_.part().controlWindow();
  const ISize pixels = shown ? shown->size() : document_.part().size();
  extent_ = himetricExtent(pixels);
  if (!create) return;
  saveObject();
  // Goes through the document, which passes the size on only once its site pointer is set;
  // InitObject therefore cannot do this from within the site's constructor. The extent taken above
  // is replaced by the part's client size.
  document_.lResizeDoc(partClientRect());
}

// An extent of 2646 by 1323 gives 100 by 50 pixels on a screen of 96 pixels per inch.
IRectangle OCXSite::GetObjRect() const {
  return IRectangle(0, 0, XformWidthInHimetricToPixels(nullptr, extent_.width()),
                    XformHeightInHimetricToPixels(nullptr, extent_.height()));
}

void OCXSite::saveObject() { document_.part().saveObject(); }

bool OCXSite::PaintObj(IGraphicContext& gc) const {
  AOCXPart& part = document_.part();
  // A control active in place paints its own window; in the designer the
  // container always draws it.
  if (!part.hasControl() || !gc.painter() || (!inDesigner() && inPlace_)) return false;
  QPainter& p = *gc.painter();
  const IRectangle r = GetObjRect();
  const QRect area(int(r.minX()), int(r.minY()), int(r.width()), int(r.height()));
  // The control may change pen, brush or transform while drawing; saving the painter keeps that
  // from the hatch and from the caller.
  p.save();
  part.control().draw(p, area);
  p.restore();
  if (open_) {
    // The control shows itself in a window of its own: its place here is
    // hatched, the hatch masking what lies under it.
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.setPen(Qt::black);
    p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is shrunk by one:
    // an area 100 pixels wide is outlined in columns 0 to 99.
    p.drawRect(area.adjusted(0, 0, -1, -1));
    p.restore();
  }
  return true;
}

void OCXSite::onShowWindow(bool show) {
  open_ = show;
  AOCXPart& part = document_.part();
  // Repaints the part so that the hatch follows the new value of open_.
  part.refresh();
  if (!show) part.bringToFront().setFocus();
}

// Only stores the mode. The frame's contextSensitiveHelp would send it on to the active part's
// control.
void OCXSite::contextSensitiveHelp(bool on) { document_.frame().setContextHelpMode(on); }

IWindow* OCXSite::getWindow() const { return inDesigner() ? nullptr : &document_.part(); }

OCXSite::WindowContext OCXSite::getWindowContext() const {
  const IRectangle client = partClientRect();
  OCXFrame& frame = document_.frame();
  frame.addRef();
  // The frame's client bounds the control when there is one, else the frame window; with neither
  // the clip is empty.
  const IWindow* clipWindow = frame.client() ? frame.client() : frame.frameWindow();
  return {&frame, frame.getWindow(),
          IRectangle(client.minX() + 5, client.minY() + 5, client.maxX() - 5, client.maxY() - 5),
          clientArea(clipWindow)};
}

bool OCXSite::onInPlaceActivate() {
  // Once UnloadOleObject has run, the site can no longer be activated.
  if (!held_) return false;
  inPlace_ = true;
  const WindowContext context = getWindowContext();
  // Gives back the reference getWindowContext took on the frame, so activation leaves the count
  // unchanged.
  document_.frame().release();
  setObjectRects(context.position, context.clip);
  return true;
}

void OCXSite::onInPlaceDeactivate() {
  // The user interface ends first, while the site still counts as active in place.
  onUIDeactivate();
  inPlace_ = false;
}

void OCXSite::onUIActivate() {
  if (!inPlace_ || uiActive_) return;
  uiActive_ = true;
  document_.frame().setInPlaceActive(1, &document_.part());
  const IRectangle client = partClientRect();
  // The control now covers the part's whole client area, without the 5-pixel margin it got from
  // onInPlaceActivate.
  setObjectRects(client, client);
}

void OCXSite::onUIDeactivate() {
  if (!uiActive_) return;
  // Cleared before the frame is told: setInPlaceActive deactivates the part, and if that comes
  // back here the repeated call returns at once.
  uiActive_ = false;
  OCXFrame& frame = document_.frame();
  // When another part is taking over, the frame has already recorded it, and clearing the record
  // here would drop the newcomer.
  if (frame.activePart() == &document_.part()) frame.setInPlaceActive(0, nullptr);
  frame.QueryNewPalette();
  frame.AddFrameLevelUI();
}

void OCXSite::onPosRectChange(const IRectangle& position) {
  // The extent keeps the full size asked for, even where setObjectRects cuts the window down to
  // the clip.
  extent_ = himetricExtent(position.size());
  setObjectRects(position, partClientRect());
}

void OCXSite::setObjectRects(const IRectangle& position, const IRectangle& clip) {
  IWindow* shown = document_.part().controlWindow();
  if (!shown) return;
  // The window gets the overlap of the two: a position from x 5 to 195 with a clip from 0 to 150
  // gives 5 to 150.
  shown->moveSizeTo(IRectangle(std::max(position.minX(), clip.minX()), std::max(position.minY(), clip.minY()),
                               std::min(position.maxX(), clip.maxX()), std::min(position.maxY(), clip.maxY())));
}

void OCXSite::CloseOleObject() {
  if (!held_) return;
  if (inPlace_) onInPlaceDeactivate();
}

void OCXSite::UnloadOleObject() {
  if (!held_) return;
  // Must precede clearing held_, because CloseOleObject does nothing once the hold is gone. A
  // second unload, as from the destructor, returns at the first test.
  CloseOleObject();
  held_ = false;
}

// ---- document -------------------------------------------------------------------

OCXDocument::OCXDocument(OCXFrame* frame, AOCXPart* part) : frame_(frame), part_(part) {
  if (!frame_) {
    ownFrame_ = std::make_unique<OCXFrame>(nullptr);
    frame_ = ownFrame_.get();
  }
  // Made last, since the site's constructor already asks this document for its part.
  site_ = std::make_unique<OCXSite>(*this);
}

OCXDocument::~OCXDocument() {
  // Only the verb submenu goes: whatever the pop-up gained since stays.
  if (verbsAdded_ && frame_->frameMenu() && frame_->frameMenu()->containsItem(OCXFrame::verbMenuId))
    frame_->frameMenu()->deleteItem(OCXFrame::verbMenuId);
  // Only this document's own entry is cleared; the frame would otherwise keep a pointer to a
  // destroyed document, or lose another document's verbs.
  if (frame_->verbDocument() == this) frame_->setVerbDocument(nullptr);
  info_.reset();
  // Unloaded while site_ and the frame are still there, because deactivation reaches the frame and
  // the part through this document.
  if (site_) site_->UnloadOleObject();
  site_.reset();
}

std::vector<std::string> OCXDocument::verbs() const {
  std::vector<std::string> names = {"~Edit"};
  if (part_->hasPropertyPages()) names.emplace_back("~Properties");
  return names;
}

long OCXDocument::lAddVerbs() {
  // verbsAdded_ is never set back, so a document adds its submenu at most once.
  if (!site_ || frame_->isInPlaceActive() || verbsAdded_) return 0;
  const unsigned long popUp = frame_->framePopUp(1);
  if (popUp == 0) return 0;
  IMenu& menu = *frame_->frameMenu();
  const std::string& progId = part_->typeInfo().progId;
  const std::string name = progId.substr(progId.find('.') == std::string::npos ? 0 : progId.find('.') + 1);
  menu.addSubmenu(OCXFrame::verbMenuId, IString(name + " ~Object"), popUp);
  const std::vector<std::string> names = verbs();
  for (std::size_t k = 0; k < names.size(); ++k)
    menu.addText(OCXFrame::firstVerbCommand + k, IString(names[k]), OCXFrame::verbMenuId);
  frame_->setVerbDocument(this);
  verbsAdded_ = true;
  return 0;
}

bool OCXDocument::doVerb(unsigned long verb) {
  // Checked against the current list: verb 1 is refused while the part has no property pages.
  if (verb >= verbs().size() || !part_->hasControl()) return false;
  if (verb == 0)
    part_->activateControl();
  else
    part_->showPropertyPages();
  return true;
}

void OCXDocument::DisableInsertObject() {
  const unsigned long popUp = frame_->framePopUp(1);
  if (popUp == 0 || frame_->frameMenu()->numberOfItems(popUp) == 0) return;
  const unsigned long first = frame_->frameMenu()->itemIdAt(0, popUp);
  if (first != 0) frame_->frameMenu()->disableItem(first);
}

void OCXDocument::loadObject() {
  if (!site_) return;
  try {
    part_->control().load(OCXCenter::getOCXCenter()->partState(part_->partId()));
  } catch (const std::exception&) {
    // A state the control cannot take: the part is left without a site.
    site_.reset();
    return;
  }
  site_->InitObject(1);
  controlIn();
  if (!inDesigner() && (site_->miscStatus() & ocx::kActivateWhenVisible)) part_->activateControl();
}

void OCXDocument::InsertObject() {
  if (!site_) return;
  site_->InitObject(1);
  controlIn();
}

void OCXDocument::controlIn() {
  info_ = std::make_unique<OCXInfo>(part_->automation());
  part_->checkPropertyPages();
}

long OCXDocument::lResizeDoc(const IRectangle& rect) {
  if (site_) site_->onPosRectChange(rect);
  return 0;
}

void OCXDocument::save() {
  if (site_) site_->saveObject();
}

bool OCXDocument::PaintDoc(IGraphicContext& gc) const { return site_ && site_->PaintObj(gc); }

}  // namespace controlkit

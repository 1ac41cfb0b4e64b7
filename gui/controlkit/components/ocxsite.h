// The container of an OCX part's control: the frame that holds the parts of
// one frame window (at most one of them active in place at a time), the
// document of one part, and the control's site, which keeps the part's
// state in the project's storage, answers where the control may show
// itself, and follows its activation. In the designer the frame and the
// site report no window, so a control never activates in a window there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/igraphic.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

class IFrameWindow;
class IHandler;
class IKeyboardEvent;
class IMenu;
class QPaintDevice;

namespace controlkit {

class AOCXPart;
class OCXDocument;
class OCXInfo;

// HIMETRIC units (hundredths of a millimetre, 2540 to the inch) and pixels
// of a device, rounded to the nearest: widths at the device's horizontal
// logical pixels per inch, heights at its vertical ones. A null device is
// the screen (96 pixels per inch without one).
PLAT_EXPORT long XformWidthInHimetricToPixels(const QPaintDevice* device, long himetric);
PLAT_EXPORT long XformHeightInHimetricToPixels(const QPaintDevice* device, long himetric);
PLAT_EXPORT long XformWidthInPixelsToHimetric(const QPaintDevice* device, long pixels);
PLAT_EXPORT long XformHeightInPixelsToHimetric(const QPaintDevice* device, long pixels);

// A palette: the colours a window asks the screen for, in order.
using OCXPalette = std::vector<IColor>;
// The frame's halftone palette: the standard 256 colours of a palette screen.
PLAT_EXPORT const OCXPalette& halftonePalette();
// Realises a palette for a window: 0 for no palette; otherwise 1, and the
// window is repainted when the realisation changed colours of the screen
// (only a screen of at most 8 bits per pixel has a palette to change; the
// palette realised last stands for what it shows).
PLAT_EXPORT int wSelectPalette(IWindow* window, const OCXPalette* palette, bool background);

// Widths a control asks for around the frame's client.
struct BorderWidths {
  long left = 0, top = 0, right = 0, bottom = 0;
};

class PLAT_EXPORT OCXFrame {
public:
  // frame: the frame window holding the parts; null for a frame of its own
  // that has no window. The frame takes the frame window's menu bar, the
  // one it has at each use (a menu bar may be made after the frame, or go
  // before it), until setFrameMenu names another.
  explicit OCXFrame(IFrameWindow* frame);
  ~OCXFrame();
  OCXFrame(const OCXFrame&) = delete;
  OCXFrame& operator=(const OCXFrame&) = delete;

  IFrameWindow* frameWindow() const { return frame_; }
  IWindow* client() const { return client_; }
  // The frame follows the client's size from now on.
  void setOCXFrameClient(IWindow* client);
  // Records the part active in place; the part that was active before is
  // deactivated.
  void setInPlaceActive(int flag, AOCXPart* part);
  int isInPlaceActive() const { return inPlaceActive_; }
  AOCXPart* activePart() const { return activePart_; }

  // The frame window, or null in the designer or without one.
  IWindow* getWindow() const;
  // The frame window's client area.
  IRectangle getBorder() const;
  // Moves the client inside the frame window's client area, the widths
  // kept free around it; without widths, the frame's own border comes back.
  void setBorderSpace(const BorderWidths* widths);
  void AddFrameLevelTools() { setBorderSpace(&border_); }
  // With a frame window: the frame's own menu comes back (the control's
  // menu leaves it), then its border.
  void AddFrameLevelUI();
  // Context-help mode: with a frame window, a change of mode reaches the
  // active part's control. Shift+F1 in the frame window turns it on, Escape
  // off again.
  void contextSensitiveHelp(bool on);
  bool contextHelp() const { return contextHelp_; }
  // The mode as the site sets it, the control left alone.
  void setContextHelpMode(bool on) { contextHelp_ = on; }
  // A key pressed in the frame window: true when the control active in
  // place took it as one of its accelerators. The frame window's key
  // handler asks for every key it sees.
  bool HandleAccelerators(const IKeyboardEvent& key);
  // The frame's own accelerators for the control: there are none.
  bool translateAccelerator(const IKeyboardEvent&) const { return false; }
  // The active part's control follows the client's new size.
  void clientResized();

  // Menu merging. The frame window's menu (null: none); while a part is
  // active in place its control's menu joins it as a submenu of id
  // controlMenuId named after the control ("~Gauge" for "Plenvo.Gauge"),
  // whose items are the control's methods that take no arguments; choosing
  // one calls it on the active control. The frame's own items stay; the
  // control's menu goes when the part is no longer active.
  static constexpr unsigned long controlMenuId = 0x7F00;
  void setFrameMenu(IMenu* menu);
  IMenu* frameMenu() const;
  // The shared menu: the control's submenu added (insertMenus) or taken
  // away again (removeMenus).
  void insertMenus();
  void removeMenus();
  // A command of the control's menu is called on the active control, a
  // verb command is carried out by the document that added the verbs
  // (true); false for any other command.
  bool controlMenuCommand(unsigned long command);
  // The verb menu: the verbs of one document's control, commands from
  // firstVerbCommand on, in a submenu of id verbMenuId of the frame menu's
  // pop-up at position 1.
  static constexpr unsigned long firstVerbCommand = 1000;
  static constexpr unsigned long verbMenuId = 0x7E00;
  // The id of the frame menu's pop-up at a position; 0 when there is none.
  unsigned long framePopUp(unsigned long position) const;
  void setVerbDocument(OCXDocument* document) { verbDocument_ = document; }
  OCXDocument* verbDocument() const { return verbDocument_; }

  // Palettes: the active control's own window realises its palette when it
  // has one (1); otherwise the frame realises the halftone palette in the
  // frame window. 1 without a frame window.
  int QueryNewPalette();

  // Counted only: releasing the last reference deletes nothing.
  long addRef() { return ++references_; }
  long release() { return --references_; }

private:
  IFrameWindow* frame_;
  IWindow* client_ = nullptr;
  AOCXPart* activePart_ = nullptr;
  int inPlaceActive_ = 0;
  bool contextHelp_ = false;
  BorderWidths border_;
  long references_ = 0;
  std::unique_ptr<IHandler> resizeHandler_;
  IMenu* menu_ = nullptr;
  bool followsMenuBar_ = false;  // the frame window's menu bar stands for menu_
  std::vector<std::string> menuMethods_;  // the items of the control's submenu, in order
  std::unique_ptr<IHandler> commandHandler_;
  OCXDocument* verbDocument_ = nullptr;
};

class PLAT_EXPORT OCXSite {
public:
  // Opens the part's section of the project's storage: loaded when the
  // part had one, else new.
  explicit OCXSite(OCXDocument& document);
  ~OCXSite();
  OCXSite(const OCXSite&) = delete;
  OCXSite& operator=(const OCXSite&) = delete;

  int isLoaded() const { return loaded_; }
  // Takes the control's status bits and its extent from its window; with
  // create the control is written to the storage at once and sized to the
  // part's window.
  void InitObject(int create);
  // The control's extent in pixels of the screen, at (0, 0).
  IRectangle GetObjRect() const;
  ISize extent() const { return extent_; }
  unsigned long miscStatus() const { return miscStatus_; }
  // Writes the control's state to the part's section.
  void saveObject();
  // The control shows itself in a window of its own (open) or not; when it
  // comes back the part window takes the focus.
  void onShowWindow(bool show);
  bool isOpen() const { return open_; }
  // Draws the control's picture at GetObjRect, hatched while the control
  // is open in a window of its own; only in the designer, or while the
  // control is not active in place (such a control paints its own
  // window). True when it drew.
  bool PaintObj(IGraphicContext& gc) const;

  // The part window, or null in the designer.
  IWindow* getWindow() const;
  struct WindowContext {
    OCXFrame* frame;
    IWindow* frameWindow;  // null in the designer
    IRectangle position;   // the part's client area less 5 pixels on every side
    IRectangle clip;       // the frame's client area
  };
  WindowContext getWindowContext() const;
  bool onInPlaceActivate();
  void onInPlaceDeactivate();
  bool isInPlaceActive() const { return inPlace_; }
  void onUIActivate();
  void onUIDeactivate();
  bool isUIActive() const { return uiActive_; }
  void onPosRectChange(const IRectangle& position);
  // Places the control's window at position, within clip.
  void setObjectRects(const IRectangle& position, const IRectangle& clip);
  // Ends the control's activation, and the site's hold on it.
  void CloseOleObject();
  void UnloadOleObject();

  // Sets the frame's context-help mode.
  void contextSensitiveHelp(bool on);

  long addRef() { return ++references_; }
  long release() { return --references_; }

private:
  IRectangle partClientRect() const;
  OCXDocument& document_;
  int loaded_ = 0;
  bool inPlace_ = false, uiActive_ = false, open_ = false, held_ = true;
  ISize extent_;  // HIMETRIC
  unsigned long miscStatus_ = 0;
  long references_ = 0;
};

class PLAT_EXPORT OCXDocument {
public:
  // Without a frame the document makes one of its own, without a window.
  OCXDocument(OCXFrame* frame, AOCXPart* part);
  ~OCXDocument();
  OCXDocument(const OCXDocument&) = delete;
  OCXDocument& operator=(const OCXDocument&) = delete;

  OCXFrame& frame() const { return *frame_; }
  AOCXPart& part() const { return *part_; }
  OCXSite* site() const { return site_.get(); }
  // The control of a loaded site takes its stored state; a state it
  // refuses leaves the part without site. Both build the control's type
  // information and have the part check for property pages. Outside the
  // designer a loaded control that asks to be active once visible is
  // activated at once.
  void loadObject();
  // A new site: the control is written to the storage at once.
  void InsertObject();
  // The control's type information; null before the control is in.
  OCXInfo* info() const { return info_.get(); }
  // A new size for the control.
  long lResizeDoc(const IRectangle& rect);
  void save();
  // The site's PaintObj; false without a site.
  bool PaintDoc(IGraphicContext& gc) const;
  // The control's verbs, the primary first: "~Edit" (activates it in
  // place) and, when it has property pages, "~Properties".
  std::vector<std::string> verbs() const;
  // With a site, the frame not active in place and the verbs not yet
  // added: the submenu "Gauge ~Object" (after the control's class) with
  // the verbs is appended to the frame menu's pop-up at position 1, and
  // its commands come to this document. Nothing without that pop-up.
  // Answers 0. The destructor takes the submenu away again.
  long lAddVerbs();
  bool verbsAdded() const { return verbsAdded_; }
  // Carries out verb n of verbs(); false for no such verb.
  bool doVerb(unsigned long verb);
  // Disables (greys) the first item of the frame menu's pop-up at
  // position 1.
  void DisableInsertObject();

private:
  std::unique_ptr<OCXFrame> ownFrame_;
  OCXFrame* frame_;
  AOCXPart* part_;
  std::unique_ptr<OCXSite> site_;
  std::unique_ptr<OCXInfo> info_;
  bool verbsAdded_ = false;
  void controlIn();
};

}  // namespace controlkit

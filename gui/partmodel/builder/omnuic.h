// OmnuiControls, the single design-time control builder: every operation of
// a part on its live window passes through it with the part's control type.
// It answers the defaults of each type (colour areas, styles), loads the
// part model's texts, makes the live controls (the factory), and binds the
// settings notebook library and the code library by name on first use.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gui/controlkit/parttypes.h"
#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class KAPESPopUpMenu;
class PWindow;
class QAction;
class QString;
class QWidget;

// The window style bits the designer's parts store (ul_Styles). The values
// are the class library's; the live controls read them back.
namespace partstyle {
inline constexpr unsigned long kVisible = 0x80000000;
inline constexpr unsigned long kDisabled = 0x40000000;
inline constexpr unsigned long kTabStop = 0x00020000;
inline constexpr unsigned long kGroup = 0x00010000;
inline constexpr unsigned long kBorder = 0x00800000;
// Entry field.
inline constexpr unsigned long kEntryAutoScroll = 0x0001;
inline constexpr unsigned long kEntryLeft = 0x0000;
inline constexpr unsigned long kEntryCenter = 0x0002;
inline constexpr unsigned long kEntryRight = 0x0004;
inline constexpr unsigned long kEntryReadOnly = 0x0008;
// Buttons.
inline constexpr unsigned long kButtonNoBorder = 0x0010;
inline constexpr unsigned long kButtonHelp = 0x00200000;  // high word: the class library's own bit
// List box.
inline constexpr unsigned long kListExtendedSelect = 0x0020;
inline constexpr unsigned long kListMultipleSelect = 0x0040;
// List box: its height is not fitted to whole items.
inline constexpr unsigned long kListExactSize = 0x0400;
// Multi-line edit.
inline constexpr unsigned long kMleReadOnly = 0x0008;
inline constexpr unsigned long kMleWordWrap = 0x0100;
// Spin button.
inline constexpr unsigned long kSpinLeft = 0x0000;
inline constexpr unsigned long kSpinCenter = 0x0002;
inline constexpr unsigned long kSpinRight = 0x0004;
inline constexpr unsigned long kSpinReadOnly = 0x0008;
// Static text: horizontal and vertical placement.
inline constexpr unsigned long kTextLeft = 0x0001;
inline constexpr unsigned long kTextCenter = 0x0002;
inline constexpr unsigned long kTextRight = 0x0004;
inline constexpr unsigned long kTextTop = 0x0010;
inline constexpr unsigned long kTextVCenter = 0x0020;
inline constexpr unsigned long kTextBottom = 0x0040;
// Scroll bars.
inline constexpr unsigned long kScrollFirst = 0x0001;
inline constexpr unsigned long kScrollSecond = 0x0002;
// Slider: the two orientations, one at a time.
inline constexpr unsigned long kSliderHorizontal = 0x0001;
inline constexpr unsigned long kSliderVertical = 0x0002;
// Slider: tick marks, increment numbers; either gives every tick its mark.
inline constexpr unsigned long kSliderTickMarks = 0x1000;
inline constexpr unsigned long kSliderIncrementNumbers = 0x2000;
// Container attributes.
inline constexpr unsigned long kContainerFlagA = 0x0001;
inline constexpr unsigned long kContainerFlagB = 0x0002;
inline constexpr unsigned long kContainerChoice1 = 0x0010;
inline constexpr unsigned long kContainerChoice2 = 0x0020;
inline constexpr unsigned long kContainerChoice3 = 0x0040;
// Notebook: tabs of major pages (a change rebuilds the live notebook).
inline constexpr unsigned long kNotebookMajorTabs = 0x0800;
// Combination box: its list shown always, a drop-down list, a read-only field.
inline constexpr unsigned long kComboSimple = 0x0001;
inline constexpr unsigned long kComboDropDown = 0x0002;
inline constexpr unsigned long kComboReadOnly = 0x0004;
// Outline box: the inner (sunken) outline.
inline constexpr unsigned long kOutlineInner = 0x0001;
// Menu items: the two kinds of item, and the attribute word's bits.
inline constexpr unsigned long kMenuItemSeparator = 0x0004;
inline constexpr unsigned long kMenuItemBitmap = 0x0008;
inline constexpr unsigned long kMenuItemChecked = 0x0001;
inline constexpr unsigned long kMenuItemDisabled = 0x0002;
// Frame windows: title bar, system menu, the two scroll bars, the three
// buttons, three styles without window bits and the dialog background.
inline constexpr unsigned long kFrameTitleBar = 0x0001;
inline constexpr unsigned long kFrameSystemMenu = 0x0002;
inline constexpr unsigned long kFrameHorzScroll = 0x0004;
inline constexpr unsigned long kFrameVertScroll = 0x0008;
inline constexpr unsigned long kFrameMinimize = 0x0010;
inline constexpr unsigned long kFrameHide = 0x0020;
inline constexpr unsigned long kFrameMaximize = 0x0040;
inline constexpr unsigned long kFrameSizingBorder = 0x0100;
inline constexpr unsigned long kFrameNoIcon = 0x0200;
inline constexpr unsigned long kFrameAccelerators = 0x0400;
inline constexpr unsigned long kFrameDialogBackground = 0x0800;
}  // namespace partstyle

// The text numbers of the part model's resource module.
inline constexpr unsigned long kNameTextBase = 2000;
inline constexpr unsigned long kControlNameBase = 5000;

// What the settings notebook library's "newSettingsNotebook" answers: a
// notebook the builder deletes when it closes; its destructor closes it.
class PLAT_EXPORT SettingsNotebook {
public:
  virtual ~SettingsNotebook();
  // Shows the page named `page` ("size", "children", ...) anew from its part.
  virtual void refresh(const char* page);
  // Takes input (true) or none (false), while the designer runs something long.
  virtual void enable(bool enabled);
  // Brought to the front.
  virtual void bringToFront();
  // The handle of its frame window (0: none), which the designer's main
  // window asks to close before another notebook opens.
  virtual unsigned long windowHandle() const;
  // Stays in front of the window that asked for it (null: none); it is not
  // closed with it.
  virtual void setOwner(QWidget* owner);
};

class PLAT_EXPORT OmnuiControls {
public:
  static OmnuiControls* instance();

  // "FFFFFFFF" once per colour area of the type, blank-separated.
  static std::string defaultColorAreas(controlkit::ClassEnum type);
  // The area of colour 0 (background) or 1 (foreground); -1 when none.
  static long colorAreaIndex(controlkit::ClassEnum type, unsigned long which);
  // The width of a subfile entry field's column in its subfile's live
  // control; -1 without one.
  static long liveColumnWidth(ormel::Environment* ev, PWindow* column);
  static void defaultStyles(controlkit::ClassEnum type, unsigned long& styles, unsigned long& extStyles);
  // The text of `number` from the named resource library, read for this
  // call: 0 found, 2 no library name, 3 missing or empty (out unchanged),
  // 4 the library cannot be read.
  static unsigned long loadStringResource(IString& out, unsigned long number, const char* module);

  // The part remembered while its live window is rebuilt.
  PWindow* partBeingRebuilt = nullptr;
  // The part whose subtree is being deleted (the outermost deletion's); it
  // is shown no more.
  PWindow* deletingPart = nullptr;

  // The design-time control factory: the live control of the part's type in
  // `parent` (null: a top-level window), placed from the part's rectangle
  // (y up from the parent's bottom) in the parent's coordinates (y down).
  // A class-library failure while it is built, or a type it does not
  // serve, is reason 18 of group 7000 and answers null.
  QWidget* buildIWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
  // A canvas not yet initialised takes the profile's default part font, if
  // there is one, and is initialised; its new live window is stored in it at
  // once, so that the font reaches it.
  void initializeCanvas(ormel::Environment* ev, PWindow* canvas, QWidget* window);
  QWidget* buildTypedIWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
  // Deletes the part's live window with the windows of its subtree; a
  // notebook page takes its page out of the live notebook. A live window
  // of a type the builder makes none for (a class that is not non-visual)
  // is left and reason 45 of group 7000 recorded.
  void deleteIWindow(ormel::Environment* ev, PWindow* part);
  // The frame extension leaves the frame's layout and the rest is laid out
  // again; nothing for a window that is none of the frame's.
  static void removeFrameExtension(QWidget* frameWindow, QWidget* window);
  // A frame's live window and its children are redrawn after a child went.
  static void deleteChild(QWidget* window);

  // Shows or hides the part's live control; `offScreen` moves a notebook
  // beyond the screen's corner instead of hiding it. Menu items, submenus,
  // menu bars, subfile columns and notebook pages have nothing to show; a
  // page shown after pages were added has its notebook lay them out, and a
  // notebook with designer flag 0x80 its parent and then the next frame shown.
  void showIWindow(ormel::Environment* ev, PWindow* part, bool noActivate);
  void hideIWindow(ormel::Environment* ev, PWindow* part, bool offScreen);
  // The live control's size, and its position in its parent with y up from
  // the parent's bottom; the stored ones without a live control.
  void getIWindowSize(ormel::Environment* ev, PWindow* part, long& width, long& height);
  void getIWindowPosition(ormel::Environment* ev, PWindow* part, long& x, long& y);
  // Both at once: a menu item's rectangle in its live menu, a notebook
  // page's the page area of its notebook, a pop-up menu's its window's.
  void getIWindowGeometry(ormel::Environment* ev, PWindow* part, long& x, long& y, long& width, long& height);
  // The menu item under the point of a menu bar, submenu or pop-up menu
  // (left and bottom edges inside, right and top outside), the top page of
  // a notebook when the point lies in its page area; null else.
  PWindow* childAtPosition(ormel::Environment* ev, PWindow* part, long x, long y);
  // The rectangle of the live control that holds its text, y up from its
  // bottom edge. A type with no such rectangle throws the not-implemented
  // text, as every question here does for a type without a design form.
  void queryTextRectangle(ormel::Environment* ev, PWindow* part, long& x1, long& y1, long& x2, long& y2);
  // A frame's child offered a new size: 0 for a top menu (left alone), 2
  // for a frame part of another type, else 1; a frame extension that sizes
  // up or down takes `value2` as its height, one that sizes sideways
  // `value1` as its width.
  long setChildSizeAndPosition(ormel::Environment* ev, long value1, long value2, PWindow* frame, PWindow* child);
  // A live frame's client window and its frame extensions, laid out again
  // whenever the frame is sized: the extensions across the frame with their
  // heights, below the title (`placement` true) or along the bottom, each
  // inside the ones added before; the client over what is left. Nothing
  // without both windows.
  static void setFrameClient(QWidget* frameWindow, QWidget* window);
  // The frame's menu bar, laid out across the frame under its title and
  // above the extensions and the client; it leaves the layout as an
  // extension does.
  static void setFrameMenuBar(QWidget* frameWindow, QWidget* window);
  static void addFrameExtension(controlkit::ClassEnum type, QWidget* frameWindow, QWidget* window, long height,
                                bool placement);
  // Lays out the live frame's client and extensions again, as they are
  // sized now; nothing for a window that lays out none.
  static void rearrangeFrame(QWidget* frameWindow);
  // Moves and sizes the live control to the part's stored rectangle (or
  // the one given, y up from the parent's bottom): a pop-up menu moves its
  // window, a scroll bar is shown anew; a shown container or notebook is
  // redrawn (a notebook with its page) and a frame's watcher refreshed.
  void placeIWindow(ormel::Environment* ev, PWindow* part);
  void placeIWindowAt(ormel::Environment* ev, PWindow* part, long left, long bottom, long width, long height);
  // The live control at the part's stored size; a combination box not
  // lower than its least height.
  void sizeIWindow(ormel::Environment* ev, PWindow* part);
  // Stores the rectangle and places the live control there; a combination
  // box asked for more than its least size is raised to its least height,
  // keeping in place the corner the user did not move.
  void setSizeAndPosition(ormel::Environment* ev, PWindow* part, long width, long height, long left, long bottom);
  // The origin of a rectangle raised from the requested size to the new
  // one: the corner it shares with the current rectangle stays.
  static void anchorRaisedRectangle(long currentLeft, long currentBottom, long currentWidth, long currentHeight,
                                    long& left, long& bottom, long requestedWidth, long requestedHeight,
                                    long newWidth, long newHeight);
  // The live subfile of a subfile entry field's parent back at its first
  // column, no column kept in view any more; nothing without one.
  void releaseSubfileColumn(ormel::Environment* ev, PWindow* column);
  // The live subfile keeps its column `number` (from 1) in view; nothing
  // without a live subfile.
  void showSubfileColumn(ormel::Environment* ev, PWindow* subfile, unsigned long number);
  // The live control's place or size into the part; true when it changed
  // (the open notebook's size page is then shown anew). A Java bean takes
  // the size of its window.
  bool copyPositionPM2SOM(ormel::Environment* ev, PWindow* part);
  bool copySizePM2SOM(ormel::Environment* ev, PWindow* part);
  // The panes of a status bar from its codes (P x 100 + T x 10 + U; a code
  // below 100 ends them): each pane's right edge for `width`, and its two
  // option digits; the live status bar shows them. Answers the count.
  unsigned long setStatusBarPanes(ormel::Environment* ev, PWindow* part, QWidget* window, long width, long widths[5],
                                  long firstDigits[5], long secondDigits[5]);
  // A status bar lays out its panes for its frame's new width; 0.
  long parentFrameResized(ormel::Environment* ev, PWindow* part);
  // Stacks the part's live window among its siblings: `where` 0 on top, 1
  // or 2 at the bottom. A notebook page on top turns its notebook to it; a
  // pop-up menu raises the frame that holds it; menu items, submenus and
  // subfile columns stay. False for a type the builder serves not.
  bool positionWRTSiblings(ormel::Environment* ev, unsigned long where, PWindow* part);

  // The part's style words changed from the old pair to the new: most
  // controls cannot change their styles, so a shown control whose words
  // differ is rebuilt (a slider then shaken); a notebook only when its tab
  // style turns, and then also shaken, restacked and its monitor refreshed;
  // a container keeps its control.
  void setControlStyles(ormel::Environment* ev, unsigned long newStyles, unsigned long newExt,
                        unsigned long oldStyles, unsigned long oldExt, PWindow* part);
  // The menu form: a menu bar, submenu or pop-up menu, and a menu item,
  // whose top menu is shown, change in place (an item turning to or from
  // a separator rebuilds its top menu); the words are stored. A shown part
  // whose top menu has no live window records reason 25 of group 7000.
  void setMenuStyles(ormel::Environment* ev, unsigned long styles, unsigned long extStyles, PWindow* part);
  // The live item of a menu item of a shown menu bar: the bar's action at
  // the item's place among the bar part's children; null for other items.
  static QAction* liveMenuItem(ormel::Environment* ev, PWindow* item);
  // A menu item's attribute word (checked, disabled) reaches its live item.
  void setMenuItemAttributes(ormel::Environment* ev, unsigned long value, PWindow* part);
  // The frame form: 0 nothing changed (or a failure, recorded in group
  // 11000), 1 the live frame changed in place, 2 it must be built anew.
  // With a flag word, only designer flag 0x1000000 (context help) counts.
  long setFrameStyles(ormel::Environment* ev, unsigned long oldStyles, unsigned long oldExt, unsigned long oldFlags,
                      unsigned long newStyles, unsigned long newExt, unsigned long newFlags, PWindow* part);
  // The window style words the frame form keeps on a live frame (held on
  // the widget: the class library's frames have no such words here).
  static unsigned long windowStyleWord(const QWidget* window, bool extended);
  // A new live frame's words and style pair from the part's styles.
  // `designerFlags` (the part's designer styles): with bit 24 the frame
  // carries the context-help bits in its window style words.
  static void initFrameWindow(QWidget* frame, unsigned long styles, unsigned long designerFlags = 0);
  // The wait pointer on (stacked) or the one before back.
  static void showWaitPointer(bool on);
  // The wait pointer for as long as it lives.
  struct WaitPointer {
    WaitPointer() { showWaitPointer(true); }
    ~WaitPointer() { showWaitPointer(false); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
  };
  // The title object of a frame with a title bar, showing the part's text.
  void makeFrameTitle(ormel::Environment* ev, PWindow* part, QWidget* window);
  // Moves and sizes the window one pixel in on every side and back, so
  // that it lays out its border again.
  static void shakeIWindow(QWidget* window);
  // `tabStop` selects the tab-stop style, else the group style. With `set`
  // the style is added (`on`) or removed in both words, which are stored,
  // and true answered; without, whether the words hold the style.
  static bool getSetTabGroup(ormel::Environment* ev, PWindow* part, bool set, bool tabStop, bool on);
  // Combination box: 1, 2 and 4 for its simple, drop-down and read-only
  // styles; entry field, list box, multi-line edit, outline box, slider,
  // static text and spin buttons: 1 when the words hold the type's mode
  // style; any other type 0.
  static unsigned long activeStyles(unsigned long styles, controlkit::ClassEnum type, unsigned long extStyles);
  // Stores the two words with the group style added.
  static void addGroupStyle(ormel::Environment* ev, PWindow* part, unsigned long styles, unsigned long extStyles);

  // Gives the live control's window colours the part's colours that are
  // not default, by type: a colour may go to several window colours, a
  // subfile's four areas to its grid and headings, a graph's and a
  // calendar's extra areas to their drawing. `reset` gives the window
  // colours of the areas that are default now back their own colours; a
  // container is then built anew, as are the notebooks on a canvas.
  void setIWindowColor(ormel::Environment* ev, PWindow* part, bool reset);

  // Gives the live control the part's fonts that are not default: a frame
  // its title's, a subfile, a graph and a calendar each area's, any other
  // control that of the first area. Unless `noAdjust` the control then
  // adjusts to it.
  void setIWindowFont(ormel::Environment* ev, PWindow* part, bool noAdjust = false);
  // The live control takes back its default font in the part's default
  // areas (a frame in its title); every type but the subfile, the graph
  // and the calendar is then built anew.
  void resetIWindowFont(ormel::Environment* ev, PWindow* part);
  // The face name and point size of the desktop's font, which a default
  // font area stands for.
  static std::string defaultFontName();
  static unsigned long defaultFontSize();
  // What a new font asks of some controls: a combination box grows to its
  // least size, a frame's menus and a notebook's parts are shown anew, the
  // notebooks on a canvas lay themselves out again.
  void adjustAfterFontChange(ormel::Environment* ev, PWindow* part, QWidget* window);
  // The watchers of a menu (a frame's menu bar, a menu, an item's menu) and
  // of the items and submenus below it are told to refresh.
  static void refreshMenuMonitors(ormel::Environment* ev, PWindow* part);

  // Shows the text in the part's live control: a notebook page in its tab,
  // a frame in its title, a menu item (not a separator or a picture item)
  // in its live item, a graph as its title, a calendar as the format of its
  // month and year title, a container with its title attribute as its
  // title; a notebook takes none. A class-library failure records reason 7
  // of group 8000.
  void setControlText(ormel::Environment* ev, PWindow* part, const char* text);

  // The part's settings that are no style bits reach its live control: the
  // checked state of check and radio buttons (designer flag 0x2000), the
  // text limit of entry fields and static texts (their data length, and
  // two more for a numeric field with decimals), an image's flags, a media
  // panel's buttons; a status bar and spin buttons are rebuilt. 0 when
  // done, 31001 or 31002 when the image refused magnification or scroll bars.
  unsigned long setNonOmnuiAttributes(ormel::Environment* ev, PWindow* part);
  // The part's file shown in its live window: a canvas's background
  // picture (tiled with designer flag 0x20), a frame's icon (not with the
  // frame style that excludes one; false when the file holds no picture),
  // a graphic push button's picture, an image's picture (the image is then
  // built anew). True without a live window; false for another type.
  bool setFileName(ormel::Environment* ev, const char* name, QWidget* window, controlkit::ClassEnum type,
                   PWindow* part);
  // The four options of a subfile column from its designer flags.
  static void subfileColumnOptions(unsigned long flags, unsigned long& o1, unsigned long& o2, unsigned long& o3,
                                   unsigned long& o4);
  // A live subfile shows its sample data, or drops it; nothing for a
  // window that holds no subfile.
  static void showSubfileSampleData(QWidget* window, bool on);
  static void showContainerSampleData(QWidget* window, bool on);
  // A live chart shows demonstration data; false when the window holds no
  // chart.
  static bool showGraphDemoData(QWidget* window);
  // The live calendar's sample dates shown (`on`) or taken away.
  static void showCalendarDemoData(QWidget* window, bool on);

  // The data type, data length, decimal places and decimal symbol's
  // character code of a formatted part, as four decimal numbers joined by
  // blanks ("" for any other part).
  static std::string getValidationFlags(ormel::Environment* ev, PWindow* part);
  // Entry field and static text: `flags` (four words, else reason 4 of
  // group 13000 and nothing changes) sets the four values, `text` the
  // text; given both, the live control shows the text. Notebook pages and
  // other types take nothing.
  void setTextAndValidationFlags(ormel::Environment* ev, const char* text, const char* flags, PWindow* part);
  // The text as shown: an entry field or static text in its field's
  // display form; a subfile column its value 1 to 3 (split at 0x1F), or
  // with 0 every 0x1F as a line end; another text part its window text.
  static std::string getExternalText(ormel::Environment* ev, PWindow* part, unsigned long which);
  // A shown text stored in its internal form (a null text: reason 19 of
  // group 7000); with `update` the live control shows it.
  void setExternalText(ormel::Environment* ev, const char* text, PWindow* part, bool update);
  // 0 accepted; 18210 the text does not fit the field's format; 18211 a
  // reference ("^" first) of more than one word or ending in a blank;
  // 18216 (with `checkWords`) the part takes no text.
  static unsigned long isTextValid(ormel::Environment* ev, const char* text, PWindow* part, bool checkWords,
                                   bool skipFormat);

  // Places the page of a notebook page part into the live notebook at the
  // part's place among the notebook part's children (-1: last); 1 when
  // placed, 0 after recording the reason (29 no such place, 27 no notebook).
  long addNotebookPage(ormel::Environment* ev, QWidget* notebook, PWindow* page, long index);
  // Puts a child's live window on the page of its notebook page part
  // (reason 34 when the page part has no page).
  void setNotebookPageControl(ormel::Environment* ev, PWindow* page, QWidget* window);
  // The page of a page part; null when it has none.
  QWidget* notebookPage(unsigned long pageId) const;
  // The handle of the top page of the notebook the page part stands in (0:
  // none), and that page brought back to the top when another one came up
  // meanwhile; the glasses of the page part and of the parts on it then
  // refresh, and the notebook is drawn anew.
  unsigned long queryTopPage(ormel::Environment* ev, PWindow* page) const;
  void restoreTopPage(ormel::Environment* ev, PWindow* page, unsigned long kept);
  void refreshPageMonitors(ormel::Environment* ev, PWindow* page);
  // The handle of a page of a live notebook; 0 for any other widget.
  unsigned long pageHandleOf(const QWidget* page) const;
  // A live notebook answers page selections only while enabled; neither
  // changes anything while the notebook turns a page itself, and enabling
  // waits until the notebook part's pages are added.
  void clearNotebookPageSelect(QWidget* notebook);
  void enableNotebookPageSelect(QWidget* notebook);
  // A control type the operation does not serve: the class library's
  // failed check with the not-implemented text and the type's number.
  [[noreturn]] static void errorNotImplemented(controlkit::ClassEnum type);
  // The page part's page becomes the live notebook's current page.
  void turnToNotebookPage(ormel::Environment* ev, PWindow* page);

  // Applies the slider part's tick texts to its live slider: 0 when done
  // (or nothing to do), 7 an index that is no number, 8 a text missing
  // after its index, 10 the slider refused a tick.
  long applySliderTickTexts(ormel::Environment* ev, PWindow* slider);
  // Whether new style words turn the slider to its other orientation;
  // `code` is 2 when the new words hold both, 3 when the current ones do.
  static bool checkSliderStyleChange(unsigned long newStyles, unsigned long styles, unsigned long newExt,
                                     unsigned long ext, unsigned long& code);

  // The module code the libraries' names are made from: the program's file
  // name (argument 0) after its last "/" or "\\", cut or padded with blanks
  // to four characters ("KAPE" for the designer).
  static std::string moduleCodeOf(const std::string& argument0);
  static std::string moduleCode();
  static void setModuleCode(const std::string& code);
  // Binds "newSettingsNotebook" of the module code + "NB" and calls it with
  // the part; the notebook it answers is stored in the part. False after
  // recording the reason (22 no notebook answered, 43 the library or its
  // entry cannot be had), or when the main window refuses.
  // The part's notebook from the notebook library, in front of `owner`.
  bool openSettingsNotebook(ormel::Environment* ev, PWindow* part, QWidget* owner = nullptr);
  // Tells the main window that the part's notebook closes.
  void closeSettingsNotebook(ormel::Environment* ev, PWindow* part);
  // Brings an open notebook to the front (counted, for the designer's
  // main window and the tests).
  void surfaceSettingsNotebook(void* notebook);
  // The part's open notebook takes input or none, and so does its live
  // window (a part designed disabled stays disabled).
  void enableNotebook(bool notebook, bool window, PWindow* part, ormel::Environment* ev);
  unsigned long notebooksSurfaced = 0;

  // The designer's single-notebook mode, and its main window's answer to an
  // event (1229: may a notebook open, 0 no; 1230: a notebook opened, or
  // closed when the parameter is null). Null: no main window. The mode is
  // on when this flag or the designer's own setting says so.
  bool singleNotebook = false;
  bool isSingleNotebook() const;
  // The designer profile's dialog background setting: new frames take the
  // dialog background style (set by the designer's main window).
  bool dialogBackground = false;
  // The designer profile's default part font (VProfile::getPartFont: face,
  // point size as decimal text, bold, italic; false when none is set),
  // which a canvas takes when it is first built (set by the designer's main
  // window). Null: no profile.
  bool (*profilePartFont)(std::string& face, std::string& size, bool& bold, bool& italic) = nullptr;
  // True while the designer closes: deletions leave the owners of live
  // windows (menus, notebooks) alone, as they go too.
  bool closing = false;
  // While the designer closes: the flag above or the designer's own.
  bool isBuilderClosing() const;
  long (*mainWindowEvent)(unsigned long event, void* parameter) = nullptr;
  // "addCodeFromPWindow" / "endCodeFromPWindow" of the module code + "CG".
  long generateRC(controlkit::ClassEnum type, unsigned long id, const char* iconFile, const char* name,
                  unsigned long shortcutKey, unsigned long a, unsigned long b, unsigned long c);
  long endGenerateRC(ormel::Environment* ev, PWindow* part);
  // The class library's attribute word of a new container (4) or menu item
  // (16); 0 for any other type.
  static unsigned long defaultControlAttributes(controlkit::ClassEnum type);
  // The texts of the application's resource library (module code + "RC")
  // the builder reads: 15051, the first day of the week of new calendars (a
  // decimal digit), and 15052, the default text of a new calendar, its month
  // and year title format ("MMONTH YYEAR" also without the library). A text
  // the program set for itself comes first; setting an empty one drops it.
  static std::string applicationText(unsigned long number);
  static void setApplicationText(unsigned long number, const std::string& text);
  // Text 15051 as calendar style bits: n from 1 to 6 gives n x 0x100000,
  // anything else 0.
  static unsigned long calendarWeekStartStyle();
  static void loadDefaultText(IString& out);
  // The screen size read when the builder was made (1024 x 768 without a screen).
  long screenWidth() const { return screenWidth_; }
  long screenHeight() const { return screenHeight_; }

  // The window a part is seen in: a pop-up menu's frame, else its live window.
  static QWidget* shownWindowOf(ormel::Environment* ev, PWindow* part);

private:
  OmnuiControls();
  // deleteIWindow's steps by the part's type; the class library's failures
  // pass on to deleteIWindow.
  void deleteIWindow_I(ormel::Environment* ev, PWindow* part);
  void afterGeometryChange(ormel::Environment* ev, PWindow* part, QWidget* window);
  void showControlText(ormel::Environment* ev, PWindow* part, const char* text);
  // The live objects of the menu parts: an item's action in its menu, the
  // menu a submenu's item opens, a pop-up menu's own window.
  QWidget* buildMenuWindow(ormel::Environment* ev, PWindow* part, QWidget* parent, const QString& label);
  QWidget* buildPopUpMenu(ormel::Environment* ev, KAPESPopUpMenu* popup);
  // A pop-up menu's window goes with its menu bar and menu.
  static void deletePopUpFrame(ormel::Environment* ev, KAPESPopUpMenu* popup);
  // The parts below `part` forget their live windows, which go with its own.
  static void forgetLiveWindowsBelow(ormel::Environment* ev, PWindow* part);
  long thumbHalf_ = 6;
  // A notebook with designer flag 0x80 was shown: the next frame shown lays
  // itself out again.
  bool frameNudgePending_ = false;
  long screenWidth_ = 1024;
  long screenHeight_ = 768;
  std::map<unsigned long, QWidget*> pages_;
  unsigned long nextPageId_ = 1;
  void* notebookLibrary_ = nullptr;
  void* codeLibrary_ = nullptr;
};

// "*** THIS FUNCTION HAS NOT YET BEEN IMPLEMENTED ***" and the type in decimal.
PLAT_EXPORT std::string notImplementedText(controlkit::ClassEnum type);

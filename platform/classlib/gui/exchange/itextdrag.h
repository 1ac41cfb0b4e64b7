// Dragging text out of a control and dropping text on one. A control with
// drag support starts a drag when the user presses the left button on what
// it offers (a list's item, an edit's selected text, a one-line field's
// whole text without a selection) and moves the pointer: the drag carries
// the text as plain text. A control with drop support takes a drag that
// carries plain text or (unless it takes text only) file names and tells
// its handlers with an event `textDropped` whose second parameter points to
// the dropped text (an IString, valid during the dispatch) and whose first
// holds the drop point in the control (x the low, y the high half); file
// names come one to a line.
// A drag item passes on to the window's own drop target; any other drag
// shows the not-here indicator and is not taken.
#pragma once

#include <QImage>

#include <functional>
#include <optional>

#include "platform/classlib/gui/exchange/idragitem.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class QDrag;
class QPoint;
class QWidget;

class PLAT_EXPORT ITextDragDrop {
public:
  static constexpr unsigned long textDropped = 0x0233;
  // What a drag out of the window carries; an empty text starts no drag.
  using TextSource = std::function<IString()>;
  static void enableDrag(IWindow& window, TextSource text);
  // A window takes dropped text, and file names as lines of text unless it
  // takes text only; with files only, only drags that carry files of this
  // machine are shown as droppable and taken, their names the dropped text.
  enum class Takes { textAndFileNames, textOnly, filesOnly };
  static void enableDrop(IWindow& window, Takes takes = Takes::textAndFileNames);
  // A window whose drops depend on what is dragged and where: the test
  // answers, while the drag is over the window and again at the drop,
  // whether the text is taken at the point (in the window, as for
  // `textDropped`); a drag it refuses shows the not-here indicator and is
  // not taken.
  using DropTest = std::function<bool(const IString& text, const QPoint& at)>;
  static void setDropTest(IWindow& window, DropTest test);
  static bool isDragEnabled(const IWindow& window);
  static bool isDropEnabled(const IWindow& window);
  // The text a drag out of the window would carry now; empty without drag
  // support.
  static IString dragText(const IWindow& window);

  // A window whose drags carry a drag item (IDMItem::kMimeType) instead of
  // text: the source answers the item of what the pointer was pressed on
  // (nullopt: no drag starts). Drop targets read the item themselves.
  using ItemSource = std::function<std::optional<IDMItem>()>;
  static void enableItemDrag(IWindow& window, ItemSource item);
  // The same for a widget of another library that is no class-library window.
  static void enableItemDrag(QWidget* widget, ItemSource item);
  // The image a drag out of the window shows under the pointer: the
  // source answers it when the drag starts (a null image: none).
  using ImageSource = std::function<QImage()>;
  static void setDragImage(IWindow& window, ImageSource image);
  static QImage dragImage(const IWindow& window);

  // Help during a drag. A drop target that refuses the drag under the
  // pointer offers the help for its refusal (`target` keys the offer; an
  // empty help, as a target that accepts offers, leaves none on offer) and
  // takes it back when the drag leaves it or it goes; the help key (F1)
  // pressed while a drag runs shows the help on offer, and does nothing
  // without one.
  using DropHelp = std::function<void()>;
  static void offerDropHelp(const void* target, DropHelp help);
  static void withdrawDropHelp(const void* target);
  // Runs a drag the window system carries out, the help key taken while it
  // runs (the window system's drag keeps every other key to itself).
  static Qt::DropAction execDrag(QDrag& drag, Qt::DropActions actions);

  // The script player's drag: the pointer pressed on `source`, moved onto
  // `target` and let go there (in its middle, or at `at` of the target
  // when given), the drag's events delivered to the target as the window
  // system delivers them. False with the reason when the source offers
  // nothing or the target does not take it. With `whileOver`, that runs
  // while the drag is over the point (the user's keys, which reach the
  // drag as in execDrag), and the drag then ends as the user's letting go
  // does: dropped where the target takes it, else not dropped (true).
  using WhileOver = std::function<void()>;
  static bool playDrag(QWidget* source, QWidget* target, std::string& why, const QPoint* at = nullptr,
                       const WhileOver& whileOver = {});
  // The script player's drop of a drag item that comes from outside the
  // program (another process's drag): its events delivered to `target` as
  // for playDrag. False with the reason when the target does not take it.
  static bool playDrop(const IDMItem& item, QWidget* target, std::string& why, const QPoint* at = nullptr,
                       const WhileOver& whileOver = {});
};

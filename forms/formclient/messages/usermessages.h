// User messages of the designer's pages: a page defers expensive work, or
// work that must wait for the end of a cascade of model notifications, by
// posting a message of the user range to its own window (or another page's);
// pending repeats can be taken off the queue before they are handled.
#pragma once

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

class PLAT_EXPORT UserMessageHandler : public IHandler {
 public:
  // The user message numbers of the client's pages (parameter 1: a node, a
  // row, -1 or 0 by message; parameter 2: 0).
  enum UserMessages : unsigned long {
    kFirstUserMessage = 1026,
    kNodeTextRefresh = 1124,         // one refresh of the node text page
    kRevisitObjects = 1127,          // revisit every object of the container
    kDeferredChange = 1134,          // deferred model change of the page's node (also the four below)
    kDeferredChange2 = 1140,
    kDeferredChange3 = 1144,
    kDeferredChange4 = 1185,
    kDeferredChange5 = 1192,
    kNodeChanged = 1135,             // the node of parameter 1 changed (also the four below)
    kNodeChanged2 = 1141,
    kNodeChanged3 = 1145,
    kNodeChanged4 = 1184,
    kNodeChanged5 = 1193,
    kFlipToDesignPage = 1174,        // the workbook turns to the design page
    kShowInOutline = 1175,           // the outline shows the node of parameter 1
    kRefreshDetails = 1176,          // -1: refill the container; else re-fit the columns
    kOutlineFollowUp = 1177,
    kOutlineFollowUp2 = 1178,
    kOutlineFollowUp3 = 1179,
    kOutlineChange = 1187,           // deferred model change of the outline (also 1188)
    kOutlineChange2 = 1188,
    kEnterEditMode = 1190,           // to the frame: design-only tools off
    kLeaveEditMode = 1191,           // to the frame: tools on, load the edit checkpoint
    kWorkbookFollowUp = 1195,
    kPaintOn = 1200,                 // switch the container's painting back on
    kSelectNode = 1201,              // select the node of parameter 1
    kLastUserMessage = 1278
  };
  // The system's mouse-activation message, which the pages see too.
  static constexpr unsigned long kMouseActivate = 33;

  // Routes messages 1026 to 1278 and the mouse activation to userMessage;
  // every other event goes on to the window's next handler.
  bool dispatchHandlerEvent(IEvent& event) override;
  // The page's work for a user message; true when it handled it.
  virtual bool userMessage(IEvent& event);

  // Takes every pending message first..last (inclusive) off window's queue.
  virtual void removeUserMessages(IWindow* window, UserMessages first, UserMessages last);
  // When the first pending message `id` carries `data`, takes it off and
  // answers 1 (all 0); with all non-zero, goes on taking the following ones
  // of that number while they carry `data` and answers 0. 0 and nothing
  // taken when the first pending one carries other data or none is pending.
  virtual int removeUserMessageWithData(IWindow* window, UserMessages id, char* data, int all);

  // Posts the message to the window, to be handled by its event loop.
  static void post(IWindow* window, UserMessages id, const IEventParameter1& p1 = 0);
};

// The help filter: the design-time controls under the glasses, and the
// sizing frame, never answer help requests themselves (their tool tips,
// "What's this" texts and status tips belong to the application being
// designed, not to the designer). The editor puts the filter on the live
// window of every glass and on its sizing frame; a frame of the class
// library carries the handler form.
#pragma once

#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IDesedit;
class QObject;
class QWidget;

// The class library's help request, and what it carries in its second
// parameter: the window the help is asked for.
inline constexpr unsigned long kMsgHelpRequest = 0x53;
struct HelpRequest {
  IWindowHandle item;
};

class PLAT_EXPORT HelpFilter : public IHandler {
public:
  ~HelpFilter() override;
  // Consumes a help request asked for the very window it arrives at.
  bool dispatchHandlerEvent(IEvent& event) override;
};

// Puts the filter on the live windows of the editor's glasses and on its
// sizing frame (again after a rebuild: a window carries it once).
PLAT_EXPORT void filterHelpOfGlasses(IDesedit& editor);
// True when `event` is a help request the filter takes from `watched`.
PLAT_TEST_EXPORT bool isFilteredHelpEvent(QObject* watched, int eventType);

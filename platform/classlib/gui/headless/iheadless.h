// Helpers for running windows without a person: pictures of windows, and
// automatic answers to modal message boxes and dialogs.
#pragma once
#include <functional>
#include <vector>

#include "platform/classlib/gui/dialogs/imsgbox.h"
#include "platform/classlib/gui/dialogs/messageboxanswer.h"
#include "platform/win/exports.h"

class IFrameWindow;

// From now on every message box is answered by fn (the box is shown and the
// chosen button pressed); an answer that is not one of its buttons closes the
// box with IMessageBox::unknown. An empty fn lets a person answer again.
PLAT_TEST_EXPORT void setMessageBoxAnswer(std::function<IMessageBox::Response(const IMessageBoxRequest&)> fn);

// From now on fn runs inside every modal display of a frame window, once the
// frame is showing; it typically presses a button or calls dismiss().
PLAT_TEST_EXPORT void setModalAnswer(std::function<void(IFrameWindow&)> fn);

// Forgets an exit the application was asked for while its main loop was not
// running (a frame closed in a test): until then every later modal loop
// would end at once.
PLAT_TEST_EXPORT void clearExitRequest();

// Saves what the window shows (with its children) as a PNG file; false when
// the file cannot be written.
PLAT_TEST_EXPORT bool saveWindowAsPng(const IWindow& window, const IString& path);

// The window system's pointer event over a window: over, the pointer comes;
// else it leaves.
PLAT_TEST_EXPORT void sendPointerEvent(IWindow& window, bool over);
// The tool tip the window shows (empty when none).
PLAT_TEST_EXPORT IString toolTipOf(const IWindow& window);

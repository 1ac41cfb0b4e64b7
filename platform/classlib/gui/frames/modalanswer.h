// The frames' side of the headless helpers: the answerer that runs inside
// every modal display of a frame window (setModalAnswer).
#pragma once

#include <functional>

class IFrameWindow;

// From now on fn runs inside every modal display of a frame window, once the
// frame is showing; an empty fn lets a person answer again.
void answerModalFramesWith(std::function<void(IFrameWindow&)> fn);
// Arranges for the modal answerer (if any) to run once the frame's modal loop runs.
void scheduleModalAnswer(IFrameWindow& frame);

// Inside of the headless helpers.
#pragma once
class IFrameWindow;
// Arranges for the modal answerer (if any) to run once the frame's modal loop runs.
void scheduleModalAnswer(IFrameWindow& frame);

// The headless helpers: pictures of windows, answers to modal windows and
// message boxes without a person, and the UI script player.
#pragma once

#include "platform/classlib/gui/headless/iheadless.h"

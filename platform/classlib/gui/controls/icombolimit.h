// The text limit of a combination box: what the user types is held to the
// limit, while the entries of its list and the texts the program sets stand
// whole, however long (a limit must not cut an entry the user picks).
#pragma once

#include "platform/win/exports.h"

class QComboBox;

// `limit` 0: no limit.
PLAT_EXPORT void limitTypedText(QComboBox* box, unsigned long limit);

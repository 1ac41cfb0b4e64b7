// The Qt font behind an IFont.
#pragma once
#include <QFont>

#include "platform/classlib/gui/ground/igraphics.h"

struct IFont::Data {
  QFont font;
};

inline QFont& fontDataOf(IFont& f) { return const_cast<IFont::Data&>(f.data()).font; }

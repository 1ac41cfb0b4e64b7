// The design-time picture of a non-visual part: the icon its class names
// (the class's icon id in the resource library the class names), and the
// type's name there (the icon id + 1000), for the box the builder shows.
#pragma once

#include <QPixmap>
#include <QString>

#include "gui/partmodel/ormel.h"

class PWindow;

struct NonVisualIcon {
  QPixmap picture;  // null when the library or the icon is missing
  QString name;     // empty when the library or the text is missing
};

NonVisualIcon nonVisualIcon(ormel::Environment* ev, PWindow* part);

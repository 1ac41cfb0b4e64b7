// The gallery's shots, one group per control family, in the order they are
// written. A family adds its shots here by one line.
#include <utility>

#include "gui/controlkit/tests/gallery/gallery.h"

namespace gallery {

std::vector<Shot> shots() {
  std::vector<Shot> all;
  const auto join = [&all](std::vector<Shot> family) {
    for (Shot& s : family) all.push_back(std::move(s));
  };
  join(fieldShots());
  join(pictureShots());
  join(calendarShots());
  join(chartShots());
  join(subfileShots());
  join(gridShots());
  join(windowShots());
  return all;
}

}  // namespace gallery

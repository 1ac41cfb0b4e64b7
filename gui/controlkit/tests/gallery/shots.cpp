// The gallery's shots and value forms, one group per control family. The
// families add their shots here as they land.
#include <cstdio>

#include "gui/controlkit/tests/gallery/gallery.h"

namespace gallery {

std::vector<Shot> shots() {
  std::vector<Shot> all;
  const auto join = [&all](std::vector<Shot> family) { all.insert(all.end(), family.begin(), family.end()); };
  join(fieldShots());
  join(subfileShots());
  return all;
}

int showPicture(const std::string&, const std::string&) {
  std::fprintf(stderr, "controlgallery: the image control is not in this build\n");
  return 1;
}

}  // namespace gallery

// The gallery's shots and value forms, one group per control family. The
// families add their shots here as they land.
#include <cstdio>

#include "gui/controlkit/tests/gallery/gallery.h"

namespace gallery {

namespace {
void append(std::vector<Shot>& all, std::vector<Shot> more) {
  for (Shot& shot : more) all.push_back(std::move(shot));
}
}  // namespace

std::vector<Shot> shots() {
  std::vector<Shot> all;
  append(all, pictureShots());
  return all;
}

int showEdited(const std::string&, const std::string&, const std::string&, const std::string&) {
  std::fprintf(stderr, "controlgallery: the entry field is not in this build\n");
  return 1;
}

int showStored(const std::string&, const std::string&, const std::string&, const std::string&) {
  std::fprintf(stderr, "controlgallery: the entry field is not in this build\n");
  return 1;
}

}  // namespace gallery

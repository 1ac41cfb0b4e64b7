#include "gui/partcanvas/dbref/dbreflayout.h"

#include "gui/controlkit/parttypes.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {

// The entry field, which a subfile takes as its own subfile entry field.
const std::string kEntryField(controlkit::partType(controlkit::ClassEnum::EntryField)->className);
const std::string kSubfileEntryField(
    controlkit::partType(controlkit::ClassEnum::SubfileEntryField)->className);
// The target kind of a subfile.
constexpr unsigned kSubfileTarget = 1;
// The column of fields stands this far right of the widest label.
constexpr long kFieldColumnGap = 2;

std::vector<std::string> words(const IString& text) {
  std::istringstream in(std::string(text.c_str()));
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}
}  // namespace

bool isDatabaseReferenceItem(const std::vector<std::string>& renderings) {
  return std::any_of(renderings.begin(), renderings.end(),
                     [](const std::string& r) { return r == kDatabaseReferenceRendering || r == kDatabaseReferenceTestRendering; });
}

int translateChildClassName(unsigned kind, IString& className) {
  if (kind == 0) return 1;
  if (kind == kSubfileTarget && className == kEntryField) {
    className = kSubfileEntryField;
    return 1;
  }
  return 0;
}

IString partListFromClassNames(const IString& translatedClassNames) {
  std::string list;
  for (const std::string& w : words(translatedClassNames))
    if (w != "0") list += "1 " + w + " ";
  return IString(list.c_str());
}

std::vector<long> fieldListIndexes(const IString& translatedClassNames, std::size_t madeParts) {
  std::vector<long> out;
  std::size_t next = 0;
  for (const std::string& w : words(translatedClassNames)) {
    if (w != "0" && next < madeParts)
      out.push_back(static_cast<long>(next++));
    else
      out.push_back(-1);
  }
  return out;
}

std::vector<bool> layOutDatabaseFields(std::vector<DbRefLayoutEntry>& entries) {
  std::vector<bool> moved(entries.size(), false);
  // First pass: each field shifted by the running offset, its label centred
  // on it vertically; the widest label edge remembered.
  long offset = 0, widest = 0;
  for (std::size_t i = 0; i < entries.size(); i += 2) {
    DbRefLayoutEntry& field = entries[i];
    if (!field.present || !field.hasGlass) break;
    DbRefLayoutEntry* label = i + 1 < entries.size() && entries[i + 1].present ? &entries[i + 1] : nullptr;
    const long x2 = label ? label->position.x() : 0, y2 = label ? label->position.y() : 0;
    const long w2 = label ? label->size.width() : 0, h2 = label ? label->size.height() : 0;
    const long y1 = field.position.y() + offset, h1 = field.size.height();
    const long labelY = y2 + offset;
    field.position = IPoint(field.position.x(), y1);
    moved[i] = true;
    if (h2 != 0) offset += (y1 + h1) - (labelY + h2);
    if (label) {
      label->position = IPoint(x2, y1 + (h1 - h2) / 2);
      moved[i + 1] = true;
    }
    widest = std::max(widest, x2 + w2);
  }
  if (widest <= 0) return moved;
  // Second pass: the fields (even entries) in one column right of the labels.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    DbRefLayoutEntry& e = entries[i];
    if (!e.present) continue;
    if (!e.hasGlass) break;
    if (i % 2 == 0) {
      e.position = IPoint(widest + kFieldColumnGap, e.position.y());
      moved[i] = true;
    }
  }
  return moved;
}

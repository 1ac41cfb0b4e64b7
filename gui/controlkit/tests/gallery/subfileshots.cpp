// The subfile in the gallery: a few records of three columns, one cell open
// in its editor.
#include <QImage>
#include <cstdio>

#include "gui/controlkit/subfile/subfile.h"
#include "gui/controlkit/tests/gallery/gallery.h"

namespace gallery {
namespace {

QImage subfileGrid() {
  controlkit::ASubfile subfile(nullptr, nullptr);
  subfile.addColumn({"CUSTNO", "Customer\nnumber", 0, 1, 1, 5, 0, "", ""});
  subfile.addColumn({"NAME", "Name", 0, 0, 0, 20, 0, "", ""});
  subfile.addColumn({"BAL", "Balance\n(cents)", 0, 0, 1, 7, 0, "", ""});
  const char* const names[] = {"Harbour Supplies", "North Mill", "Quay Traders", "Beacon Tools", "Ashford & Co"};
  for (int i = 0; i < 5; ++i) {
    char record[40];
    std::snprintf(record, sizeof record, "%05d%-20s%07d", 101 + i, names[i], 1250 * (i + 1));
    subfile.addRecord(record);
  }
  subfile.setIndex(3);
  subfile.setFieldNumber(2);
  subfile.openEdit();
  subfile.setEditorText("Quay Traders Ltd");
  return subfile.render(420, 6);
}

}  // namespace

std::vector<Shot> subfileShots() { return {{"subfile-grid", subfileGrid}}; }

}  // namespace gallery

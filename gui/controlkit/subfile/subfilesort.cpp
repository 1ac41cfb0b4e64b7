// The subfile's row sort.
#include "gui/controlkit/subfile/subfilesort.h"

#include <QString>
#include <algorithm>

namespace controlkit {

int SubfileRecordSorter::CompareFuncAscNumeric(const SubfileSortRecord& a, const SubfileSortRecord& b) {
  if (a.value < b.value) return -1;
  return a.value == b.value ? 0 : 1;
}

int SubfileRecordSorter::CompareFuncDescNumeric(const SubfileSortRecord& a, const SubfileSortRecord& b) {
  if (a.value > b.value) return -1;
  return a.value == b.value ? 0 : 1;
}

// The collating order of container items: letters without regard to case,
// then the locale's order, so that "a" and "AB" sort the same under every
// locale setting.
int SubfileRecordSorter::CompareFuncAsc(const SubfileSortRecord& a, const SubfileSortRecord& b) {
  const QString x = QString::fromUtf8(a.text.c_str());
  const QString y = QString::fromUtf8(b.text.c_str());
  if (const int folded = QString::compare(x, y, Qt::CaseInsensitive)) return folded;
  return QString::localeAwareCompare(x, y);
}

int SubfileRecordSorter::CompareFuncDesc(const SubfileSortRecord& a, const SubfileSortRecord& b) {
  return CompareFuncAsc(b, a);
}

int SubfileRecordSorter::CompareFuncAscByte(const SubfileSortRecord& a, const SubfileSortRecord& b) {
  const std::string& x = a.text.str();
  const std::string& y = b.text.str();
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    const auto cx = static_cast<unsigned char>(x[i]);
    const auto cy = static_cast<unsigned char>(y[i]);
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  if (x.size() == y.size()) return 0;
  return x.size() > y.size() ? 1 : -1;
}

int SubfileRecordSorter::CompareFuncDescByte(const SubfileSortRecord& a, const SubfileSortRecord& b) {
  return -CompareFuncAscByte(a, b);
}

void SubfileRecordSorter::sort(std::vector<SubfileSortRecord>& records) const {
  const bool byteOrder = subfile_ && subfile_->isByteOrderSort();
  int (*compare)(const SubfileSortRecord&, const SubfileSortRecord&) =
      numeric ? (ascending ? CompareFuncAscNumeric : CompareFuncDescNumeric)
              : byteOrder ? (ascending ? CompareFuncAscByte : CompareFuncDescByte)
                          : (ascending ? CompareFuncAsc : CompareFuncDesc);
  // A value that is no number compares as greater either way round; the
  // merge sort stays within the sequence whatever the comparison answers.
  std::stable_sort(records.begin(), records.end(),
                   [compare](const SubfileSortRecord& a, const SubfileSortRecord& b) { return compare(a, b) < 0; });
}

}  // namespace controlkit

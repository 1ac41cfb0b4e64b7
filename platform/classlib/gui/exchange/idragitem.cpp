/*
 * Builds a drag item, stamps it with the id of the creating process and turns it into text and
 * back. toText() writes one key=value line per field, and fromText() reads the same keys in the
 * same order, so the two must change together. Text that breaks the layout yields nullopt, not a
 * partly filled item.
 */
#include "platform/classlib/gui/exchange/idragitem.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

IDMItem::IDMItem(std::string name, std::vector<std::string> renderings, Operation operation)
    : name_(std::move(name)),
      renderings_(std::move(renderings)),
      operation_(operation),
      sourceProcess_(static_cast<long>(::getpid())) {}

bool IDMItem::hasRendering(const std::string& rendering) const {
  // The match is exact, case included.
  return std::find(renderings_.begin(), renderings_.end(), rendering) != renderings_.end();
}

bool IDMItem::fromThisProcess() const { return sourceProcess_ == static_cast<long>(::getpid()); }

std::string IDMItem::toText() const {
  std::string renderings;
  // The blank goes in front of each rendering but the first; fromText() splits the line at blanks.
  for (const std::string& r : renderings_) renderings += (renderings.empty() ? "" : " ") + r;
  return "process=" + std::to_string(sourceProcess_) + "\noperation=" + std::to_string(operation_) +
         "\nrenderings=" + renderings + "\nname=" + name_ + "\n" +
         (sourceName_.empty() ? std::string() : "source=" + sourceName_ + "\n");
}

std::optional<IDMItem> IDMItem::fromText(const std::string& text) {
  // Four lines in this order; the name is the rest of its line.
  constexpr std::size_t kMaxText = 64 * 1024;
  if (text.size() > kMaxText) return std::nullopt;
  const char* keys[] = {"process=", "operation=", "renderings=", "name="};
  std::string values[4];
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const std::string key = keys[i];
    // `at` is at most text.size(), where compare() sees an empty rest and fails instead of
    // throwing.
    if (text.compare(at, key.size(), key) != 0) return std::nullopt;
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    values[i] = text.substr(at + key.size(), end - at - key.size());
    at = end + 1;
  }
  std::vector<std::string> renderings;
  // Runs of blanks give no empty renderings: "a  b" yields "a" at 0, skips the blank at 2 and
  // yields "b" at 3.
  for (std::size_t from = 0; from < values[2].size();) {
    std::size_t blank = values[2].find(' ', from);
    if (blank == std::string::npos) blank = values[2].size();
    if (blank > from) renderings.push_back(values[2].substr(from, blank - from));
    from = blank + 1;
  }
  char* end = nullptr;
  const long process = std::strtol(values[0].c_str(), &end, 10);
  // The first test catches an empty number, the second trailing characters as in "12x".
  if (end == values[0].c_str() || *end) return std::nullopt;
  const long operation = std::strtol(values[1].c_str(), &end, 10);
  if (end == values[1].c_str() || *end || operation < 0 || operation > kOpOther) return std::nullopt;
  IDMItem item(values[3], std::move(renderings), static_cast<Operation>(operation));
  // The constructor put this process's id in; the sender's replaces it.
  item.setSourceProcess(process);
  // The source name, when the item has one of its own.
  const std::string source = "source=";
  if (text.compare(at, source.size(), source) == 0) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    item.setSourceName(text.substr(at + source.size(), end - at - source.size()));
  }
  return item;
}

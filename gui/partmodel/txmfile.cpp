#include "gui/partmodel/txmfile.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr std::size_t kNameLength = 7;
constexpr std::size_t kTypeAt = 7;  // the eighth character
constexpr const char* kAliasEnd = "::: ";
constexpr const char* kTypes = "EHIPW?";

bool alphabetic(const std::string& s, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (!std::isalpha(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool digits(const std::string& s, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

long numberOf(const std::string& name) {
  return name.size() > 3 ? std::strtol(name.substr(3, 4).c_str(), nullptr, 10) : 0;
}

// A message is effective when its text starts with its name and its type is not "?".
bool effective(const IndxFile::IndexHeader& h) {
  return h.text.compare(0, h.name.size(), h.name) == 0 && h.text.size() > kTypeAt && h.text[kTypeAt] != '?';
}

}  // namespace

TxmFile::TxmFile(const std::string& fileStub, const std::string& extension)
    : IndxFile(fileStub + (extension.empty() ? ".txm" : extension)) {
  createIndexTable();
}

// Lines are seen with their line feed: the prefix line is three letters and one.
bool TxmFile::prefixLine(const std::string& line) { return line.size() == 4 && alphabetic(line, 0, 3); }

bool TxmFile::messageLine(const std::string& line) {
  return line.size() >= 10 && line[0] != ';' && alphabetic(line, 0, 3) && digits(line, 3, 7) &&
         line.find(": ") == 8;
}

bool TxmFile::sectionShaped(const std::string& line) const {
  const std::string withEnd = line.empty() || line.back() != '\n' ? line + '\n' : line;
  return messageLine(line) || messageLine(withEnd) || prefixLine(withEnd);
}

std::string TxmFile::newSectionBegins(const std::string& line) {
  if (line.empty() || line[0] == ';') return {};
  if (prefixLine(line) && prefix_.empty()) {
    prefix_ = line.substr(0, 3);
    return prefix_;
  }
  return messageLine(line) ? line.substr(0, kNameLength) : std::string();
}

std::string TxmFile::extract(const std::string& name) {
  const IndexHeader* h = getHeader(name);
  if (h == nullptr) return {};
  const std::size_t alias = h->text.find(kAliasEnd);
  if (alias != std::string::npos) return unescapeText(h->text.substr(alias + 4), 1);
  const std::size_t colon = h->text.find(": ");
  return colon == std::string::npos ? std::string() : unescapeText(h->text.substr(colon + 2), 1);
}

std::string TxmFile::extractAlias(const std::string& name) {
  const IndexHeader* h = getHeader(name);
  if (h == nullptr) return {};
  const std::size_t colon = h->text.find(": ");
  const std::size_t alias = h->text.find(kAliasEnd);
  if (colon == std::string::npos || alias == std::string::npos || alias < colon + 2) return {};
  return h->text.substr(colon + 2, alias - colon - 2);
}

std::string TxmFile::getMsgType(const std::string& name) {
  const IndexHeader* h = getHeader(name);
  if (h == nullptr || h->text.size() <= kTypeAt) return {};
  return h->text.substr(kTypeAt, 1);
}

int TxmFile::save(const std::string& text, const std::string& name, const std::string& type,
                  const std::string& alias) {
  if (type.size() != 1 || std::string(kTypes).find(type[0]) == std::string::npos) return 0;
  if (prefix_.empty()) {
    prefix_ = name.substr(0, 3);
    if (IndxFile::save(prefix_ + "\n", prefix_) == 0) return 0;
  }
  // The first line of the text stands on the message line itself; the
  // continuation lines are the ones a reader could take for a message.
  return IndxFile::save(name + type + ": " + alias + kAliasEnd + escapeText(text, 1), name);
}

void TxmFile::remove(const std::string& name) {
  std::string text = name + "?: ";
  if (sections().empty() || sections().back().name != name) text += '\n';
  IndxFile::save(text, name);
}

long TxmFile::getMsgId() const { return sections().empty() ? 1 : numberOf(sections().back().name) + 1; }

long TxmFile::getFirstNotEffectiveNum() const {
  if (sections().empty()) return -1;
  for (auto it = std::next(sections().begin()); it != sections().end(); ++it)
    if (!effective(*it)) return numberOf(it->name);
  return -1;
}

std::string TxmFile::getNextEffectiveIdx(const std::string& after) const {
  if (sections().empty()) return {};
  auto it = sections().begin();
  if (!after.empty()) {
    while (it != sections().end() && it->name != after) ++it;
    if (it == sections().end()) return {};
  }
  for (++it; it != sections().end(); ++it)
    if (effective(*it)) return it->name;
  return {};
}

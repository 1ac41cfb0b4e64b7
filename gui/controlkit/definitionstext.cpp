// The text item of the executable part definitions.
#include "gui/controlkit/definitionstext.h"

namespace controlkit {

std::string textItem(std::string_view text) {
  std::string item(kTextItemOpen);
  item.reserve(text.size() + 4);
  for (const char c : text) {
    if (c == '&')
      item += "&#";
    else if (c == '\n')
      item += "&n";
    else if (c == '\r')
      item += "&r";
    else
      item += c;
  }
  item += kTextItemClose;
  return item;
}

namespace {

std::string unescaped(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (raw[i] == '&' && (next == '#' || next == 'n' || next == 'r')) {
      out += next == '#' ? '&' : next == 'n' ? '\n' : '\r';
      ++i;
    } else {
      out += raw[i];
    }
  }
  return out;
}

}  // namespace

std::optional<TextItem> readTextItem(std::string_view line, std::size_t at, std::size_t window) {
  if (at > line.size() || line.size() - at < kTextItemOpen.size()) return std::nullopt;
  const std::size_t start = at + kTextItemOpen.size();
  for (std::size_t search = start; search < line.size();) {
    const std::size_t limit = window < line.size() - search ? search + window : line.size();
    std::size_t amp = search;
    while (amp < limit && line[amp] != '&') ++amp;
    if (amp >= limit) return std::nullopt;
    if (amp + 1 < line.size() && line[amp + 1] == '%')
      return TextItem{unescaped(line.substr(start, amp - start)), amp, amp + kTextItemClose.size()};
    search = amp + 1;
  }
  return std::nullopt;
}

}  // namespace controlkit

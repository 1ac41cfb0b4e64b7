#include "forms/formclient/design/textclass.h"

#include "forms/formmodel/typedtext.h"

namespace textclass {

int at(const std::string& text, int k) {
  if (k < 1 || k > static_cast<int>(text.size())) return singleByte;
  bool inRun = false;
  bool secondHalf = false;
  for (int i = 1; i <= k; ++i) {
    const char c = text[static_cast<size_t>(i - 1)];
    int kind;
    if (c == 0x1E) {
      inRun = true;
      secondHalf = false;
      kind = shiftOut;
    } else if (c == 0x1F) {
      inRun = false;
      kind = shiftIn;
    } else if (inRun) {
      kind = secondHalf ? trailByte : leadByte;
      secondHalf = !secondHalf;
    } else {
      kind = singleByte;
    }
    if (i == k) return kind;
  }
  return singleByte;
}

std::string separators(const std::string& text) {
  std::string out(text.size() + 1, '|');
  for (int k = 1; k <= static_cast<int>(text.size()); ++k)
    if (at(text, k) == leadByte) {
      out[static_cast<size_t>(k - 1)] = ' ';
      ++k;  // the second byte
    }
  return out;
}

namespace {

// The length of the UTF-8 sequence at `i`, 0 when there is none.
size_t sequenceAt(const std::string& text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size() || (n == 2 && lead < 0xC2)) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

bool utf8Throughout(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = sequenceAt(text, i);
    if (n == 0 || text[i] == 0x1E || text[i] == 0x1F) return false;
    i += n;
  }
  return true;
}

}  // namespace

std::vector<std::string> cells(const std::string& text) {
  std::vector<std::string> out;
  if (utf8Throughout(text)) {
    for (size_t i = 0; i < text.size(); i += sequenceAt(text, i)) out.push_back(text.substr(i, sequenceAt(text, i)));
    return out;
  }
  // The records' form: a byte of the workstation's code page a cell; in a
  // double-byte run the markers as blanks (each takes a cell on the host)
  // and a character on its first cell, its second cell left empty.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const int kind = at(text, static_cast<int>(i) + 1);
    if (kind == shiftOut || kind == shiftIn) {
      out.emplace_back(" ");
    } else if (kind == leadByte && i + 1 < text.size()) {
      const std::string pair = std::string(1, '\x1E') + text.substr(i, 2) + '\x1F';
      const std::string shown = textForWindows(pair);
      if (shown != pair) {
        out.push_back(shown);
        out.emplace_back();
      } else {
        out.emplace_back(1, c);  // no character of the double-byte page: the bytes as they are
        out.emplace_back(1, text[i + 1]);
      }
      ++i;
    } else if (kind == leadByte || kind == trailByte || static_cast<unsigned char>(c) < 0x80) {
      out.emplace_back(1, c);
    } else {
      out.push_back(textForWindows(std::string(1, c)));
    }
  }
  return out;
}

std::string shown(const std::string& text) {
  std::string out;
  for (const std::string& cell : cells(text)) out += cell;
  return out;
}

}  // namespace textclass

#include "forms/formclient/design/textclass.h"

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

}  // namespace textclass

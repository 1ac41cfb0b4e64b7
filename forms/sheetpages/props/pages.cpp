// The marks and sizes the node pages share, the apostrophe converter and the
// summary page; the other node pages have files of their own.
#include "forms/sheetpages/props/pages.h"

#include "forms/sheetpages/props/pageshared.h"

void showMarked(IWindow* control, bool marked) {
  if (control) kwShowMarkColours(control, marked ? 1 : 0);
}

void showWithMinimumSize(IWindow& window, bool shown) {
  window.show(shown);
  window.setMinimumSize(shown ? window.minimumSize() : ISize(1, 1));
}

// ---- converters ---------------------------------------------------------------

void kwApostropheConverter::toSource(IString& value) {
  kwValueConverter::toSource(value);
  std::string out;
  for (const char c : std::string(value.c_str(), value.length())) {
    out += c;
    if (c == '\'') out += c;
  }
  value = IString(out);
}

void kwApostropheConverter::toDisplay(IString& value) {
  std::string in(value.c_str(), value.length()), out;
  for (size_t i = 0; i < in.size(); ++i) {
    out += in[i];
    if (in[i] == '\'' && i + 1 < in.size() && in[i + 1] == '\'') ++i;
  }
  value = IString(out);
  kwValueConverter::toDisplay(value);
}


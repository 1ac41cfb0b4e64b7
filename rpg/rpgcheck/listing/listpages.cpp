// The pages of the listing file: the heading lines that open each page and
// the body lines with their spacing, and the run's date and time for the
// headings. The editor's stop request is honoured on every line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/toolbase.h"
#include "platform/classlib/idate.h"
#include "platform/classlib/itime.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

constexpr int kMaxHeadingLines = 10;
constexpr int kHeadingCut = 132;

struct page_state {
  int page = 0;
  int line = 0;
  int limit = 60;
  int heading_lines = 0;
  bool heading_written = false;
};

page_state& pages() {
  static page_state p;
  return p;
}

// A body line: its text as the listing built it, over its length cut to
// 132 characters, then line feed and blank.
bool put_line(std::FILE* f, const char* text, int length) {
  const std::size_t n = strnlen(text, static_cast<std::size_t>(std::clamp(length, 0, kHeadingCut)));
  return std::fwrite(text, 1, n, f) == n && std::fputs("\n ", f) >= 0;
}

// A heading line: cut to 132 characters, then blank, line feed, blank.
bool put_heading(std::FILE* f, const char* text) {
  const std::size_t n = strnlen(text, kHeadingCut);
  return std::fwrite(text, 1, n, f) == n && std::fputs(" \n ", f) >= 0;
}

}  // namespace

void set_page_limit(int limit) {
  pages().limit = limit > 0 ? limit : 60;
  pages().heading_written = false;
}

void reset_listing_pages() {
  const int limit = pages().limit;
  pages() = page_state{};
  pages().limit = limit;
}

void listing_date_time(std::string& date, std::string& time) {
  try {
    date = static_cast<const char*>(getNLSDate(IDate::today()));
    time = static_cast<const char*>(getNLSTime(ITime::now()));
  } catch (...) {
    date.clear();
    time.clear();
  }
}

void listing_new_page(const char* const* heading_lines, int count) {
  page_state& p = pages();
  if (p.heading_written) return;
  stop_check();
  std::FILE* f = state().listing;
  if (count <= 0 || !f) {
    p.heading_written = true;
    return;
  }
  std::fputc('\n', f);
  ++p.page;
  p.line = 0;
  int written = 0;
  for (int i = 0; i < count && i < kMaxHeadingLines; ++i) {
    // A failed write leaves the page's heading unfinished; the listing's
    // close reports the file's error.
    if (!put_heading(f, heading_lines[i])) return;
    ++written;
  }
  p.heading_lines = written;
  p.heading_written = true;
}

int listing_write_line(const char* line, int length, int spacing) {
  page_state& p = pages();
  stop_check();
  std::FILE* f = state().listing;
  if (spacing > 1) {
    // Blank lines never run past the page the compile options give.
    if (p.line + spacing - 1 > state().opts.lines_per_page) return 0;
    for (int i = 1; i < spacing; ++i) {
      if (f) std::fputs("\n ", f);
      ++p.line;
    }
  }
  if (f) put_line(f, line, length);
  ++p.line;
  p.heading_written = false;
  if (p.line >= p.limit) {
    p.line = 0;
    return 0;
  }
  return 1;
}

int listing_page_number() { return pages().page; }
int listing_line_on_page() { return pages().line; }
int heading_line_count() { return pages().heading_lines; }

}  // namespace rpgcheck

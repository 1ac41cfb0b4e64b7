// The source section of the listing: every source line with its number, the
// markers under the columns in error, and the messages of the line.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/sourcereader.h"

namespace {

// A marker line starts with this and is blank up to its width.
constexpr const char* kMarkerLineStart = "*====>";
constexpr unsigned kMarkerLineWidth = 90;
// Listing column of source column 1, less one: the number takes 8, then 2 blanks.
constexpr unsigned kSourceColumnOffset = 10;

// Places every message with a position on marker lines and writes them.
void writeMarkerLines(ddsListing& listing, std::vector<ddsErrorInfo*>& messages) {
  while (true) {
    std::string line(kMarkerLineStart);
    line.resize(kMarkerLineWidth, ' ');
    bool placedAny = false;
    bool waiting = false;
    for (ddsErrorInfo* m : messages) {
      if (m->placed) continue;
      const std::size_t start = m->position + kSourceColumnOffset;  // 0-based index
      const std::size_t end = start + m->length;
      if (line.size() < end) line.resize(end, ' ');
      if (line.find_first_not_of(' ', start) < end) {
        waiting = true;
        continue;
      }
      line.replace(start, m->length, m->length, m->marker);
      m->placed = 1;
      placedAny = true;
    }
    if (placedAny) listing.writeLine(IString(line));
    if (!waiting || !placedAny) break;
  }
}

}  // namespace

void ddsDiagnostics::generateListing() {
  if (!source_) return;
  const bool wanted = listing_->isEnabled() || listing_->stderrEnabled() || events_->isEnabled();
  // An empty source has no source section, unless it drew diagnostics (a
  // source without records): they are written all the same.
  if (!wanted || (source_->getNumElements() == 0 && diagnostics_.empty())) return;
  if (listingGenerated_) {
    // The source section is written once: a terminal error during the scan
    // wrote it already, so only what was collected since follows.
    bool terminal = false;
    for (; listed_ < diagnostics_.size(); ++listed_) writeCollected(diagnostics_[listed_], terminal);
    if (terminal) throwTerminal();
    return;
  }
  // A terminal diagnostic ends the compile once everything is written, so
  // that nothing collected after it is lost.
  bool terminal = false;
  listingGenerated_ = true;
  listed_ = diagnostics_.size();

  std::stable_sort(diagnostics_.begin(), diagnostics_.end(), ddsErrorOrder);

  listing_->setCurrentSection(ddsListing::sourceSection);
  listing_->newPage();
  listing_->writeLine(IString());
  listing_->writeLine(ddsMessageText(ddsmsg::kMsgSourceSectionTitle));
  listing_->writeLine(IString());

  writeEventsHeader();

  const unsigned markerCount = std::max(1u, markerText_.length());
  std::size_t next = 0;
  // The listed line: number, two blanks, the source text.
  constexpr std::size_t kTextAt = 10;
  char text[kTextAt + ddsSourceInfo::kMaxLineLength];
  std::memset(text, ' ', kTextAt);
  unsigned long shown = 0;  // the number the line's text holds
  auto formatNumber = [&text](unsigned long number) {
    std::memset(text, ' ', 8);
    int i = 8;
    do text[--i] = static_cast<char>('0' + number % 10);
    while ((number /= 10) != 0 && i > 0);
  };
  ddsSourceInfo::LineView line;
  for (bool at = source_->lineFromList(ddsSourceInfo::first, line); at;
       at = source_->lineFromList(ddsSourceInfo::next, line)) {
    const unsigned long number = line.number;
    // A message whose line is not in the list is written where its number
    // falls, without markers, rather than lost.
    for (; next < diagnostics_.size() && diagnostics_[next].line < number; ++next) {
      diagnostics_[next].placed = 1;
      writeCollected(diagnostics_[next], terminal);
    }
    // The number right-aligned in 8 positions (its last eight digits), two
    // blanks, the text. Lines come one after another: the number's text is
    // counted on from the last one where it can be.
    if (number == shown + 1 && shown != 0) {
      int i = 7;
      while (i >= 0 && text[i] == '9') text[i--] = '0';
      if (i >= 0)
        text[i] = text[i] == ' ' ? '1' : static_cast<char>(text[i] + 1);
      else
        formatNumber(number);
    } else {
      formatNumber(number);
    }
    shown = number;
    const std::size_t length = std::min(line.text.size(), sizeof text - kTextAt);
    // A line the reader found plain needs no test on its way out: where the
    // listing has room it is put together there, the source text copied
    // once; any other line is put together here first.
    if (char* const to = line.plain ? listing_->plainLineRoom(kTextAt + length) : nullptr) {
      ddstext::copyBytes(to, text, kTextAt);
      ddstext::copyBytes(to + kTextAt, line.text.data(), length);
      listing_->endPlainLine(kTextAt + length);
    } else {
      ddstext::copyBytes(text + kTextAt, line.text.data(), length);
      if (line.plain)
        listing_->writePlainText(std::string_view(text, kTextAt + length));
      else
        listing_->writeText(std::string_view(text, kTextAt + length));
    }
    if (next < diagnostics_.size() && diagnostics_[next].line == number) {
      std::vector<ddsErrorInfo*> ofLine;
      unsigned k = 0;
      for (; next < diagnostics_.size() && diagnostics_[next].line == number; ++next) {
        ddsErrorInfo& m = diagnostics_[next];
        if (m.length != 0) {
          m.marker = markerText_[k % markerCount + 1];
          ++k;
          ofLine.push_back(&m);
        } else {
          m.marker = ' ';
          m.placed = 1;
        }
      }
      writeMarkerLines(*listing_, ofLine);
      // Every message of the line, in sorted order.
      std::size_t first = next;
      while (first > 0 && diagnostics_[first - 1].line == number) --first;
      for (std::size_t i = first; i < next; ++i) writeCollected(diagnostics_[i], terminal);
      listing_->writeLine(IString());
    }
  }
  for (; next < diagnostics_.size(); ++next) {
    diagnostics_[next].placed = 1;
    writeCollected(diagnostics_[next], terminal);
  }
  listing_->writeLine(IString());
  listing_->writeLine(ddsMessageText(ddsmsg::kMsgSourceSectionEnd));
  listing_->setCurrentSection(ddsListing::noSection);
  if (terminal) throwTerminal();
}

void ddsDiagnostics::writeCollected(const ddsErrorInfo& info, bool& terminal) {
  try {
    writeError(info);
  } catch (const ExcInfo& e) {
    if (e.errorId() != kTerminalException) throw;
    terminal = true;
  }
}

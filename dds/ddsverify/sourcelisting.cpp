// The source section of the listing: every source line with its number, the
// markers under the columns in error, and the messages of the line.
#include <algorithm>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/diagnostics.h"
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
  listing_->writeLine(getDDSMsgText3(ddsmsg::kMsgSourceSectionTitle));
  listing_->writeLine(IString());

  writeEventsHeader();

  const unsigned markerCount = std::max(1u, markerText_.length());
  std::size_t next = 0;
  std::string text;
  for (const ddsSourceLine* at = source_->sourceFromList(ddsSourceInfo::first); at;
       at = source_->sourceFromList(ddsSourceInfo::next)) {
    const ddsSourceLine& line = *at;
    // The reader numbers its lines itself: plain digits.
    unsigned long number = 0;
    for (const char c : line.number.str()) number = number * 10 + static_cast<unsigned long>(c - '0');
    // A message whose line is not in the list is written where its number
    // falls, without markers, rather than lost.
    for (; next < diagnostics_.size() && diagnostics_[next].line < number; ++next) {
      diagnostics_[next].placed = 1;
      writeCollected(diagnostics_[next], terminal);
    }
    // The number right-aligned in 8 positions, two blanks, the text, built
    // in one buffer that keeps its room from line to line.
    const std::string& digits = line.number.str();
    text.clear();
    if (digits.size() < 8) text.append(8 - digits.size(), ' ');
    text.append(digits, digits.size() > 8 ? digits.size() - 8 : 0);
    text += "  ";
    text += line.text.str();
    listing_->writeText(text);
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
  listing_->writeLine(getDDSMsgText3(ddsmsg::kMsgSourceSectionEnd));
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

// The source a design was read from, kept beside its node space so that a
// save writes back what the user did not change as it was read: the file's
// encoding, line ends and byte-order mark, and for every statement its own
// lines (text, columns, the comments and blank lines before and inside it).
// A statement counts as unchanged while the text the compiler gives for its
// node is the text it gave when the source was read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

namespace wsimage {

// The statement text of a node as the compiler writes it (ddsStatementSource).
using StatementEntry = unsigned (*)(ND_File*, const void*, char*, unsigned);

// A keyword of a statement the compiler did not take as written.
struct RefusedKeyword {
  std::string compiled;            // the compiler's text of it when read (normalised), empty when it gave none
  std::size_t place = 0;           // how many of the compiler's keywords of the statement stand before it
  bool ownLine = false;            // it began its own line (its indicators with it)
  std::vector<std::string> lines;  // its text as read: the first line from its column (the whole line when
                                   // ownLine), continuation lines whole, the last cut at its end
};

// The lines a node came from (indexes into SourceImage::lines).
struct NodeLines {
  const void* node = nullptr;
  uint16_t nodeType = 0;
  std::string linenum;
  std::vector<std::size_t> lead;      // comments and blank lines before the statement
  std::vector<std::size_t> body;      // the statement's lines and the comments between them
  std::vector<std::size_t> interior;  // the comments and blank lines among `body`
  std::string statement;              // the compiler's text of the node when read
  std::string comments;               // the node's comment chain when read
  // The runs of characters of the statement's lines that the workstation's
  // code page lacks, with a character of context on either side: as the
  // records hold them ("?" for each) and as they were read, in order.
  std::vector<std::pair<std::string, std::string>> lost;
  // The keywords of the statement the compiler did not take as written (it
  // refused them or a part of them), kept as they were read so that a
  // rewrite of the statement does not lose them.
  std::vector<RefusedKeyword> refused;
};

struct SourceImage {
  bool utf8 = true;             // else the workstation's code page, byte for byte
  bool byteOrderMark = false;
  bool crlf = false;            // line ends written for new lines
  bool finalNewline = true;     // the last line ended with a line end
  bool prefixed = false;        // every line carries a sequence number and date
  std::vector<std::string> lines;    // without line end (a CR of CR LF kept) and prefix
  std::vector<std::string> prefixes; // the 12 characters taken off each line, when prefixed
  std::vector<NodeLines> nodes;
  std::vector<std::size_t> tail;     // the lines after the last statement
  std::string trailing;              // the file's trailing comments when read

  // The lines of `node` when it is still the node of that type and line
  // that was read; null for a node made since.
  const NodeLines* find(const void* node) const;
};

// Builds the image of the source `bytes` that the design `file` was just
// read from. The statements' nodes are found by their line numbers.
// True when the lines (a CR of CR LF allowed) have text and each that has
// begins with the 12 digits of a sequence number and a date: a host member
// saved with its prefix. Empty lines are passed over.
PLAT_EXPORT bool allPrefixed(const std::vector<std::string>& lines);

std::unique_ptr<SourceImage> build(ND_File* file, const std::string& bytes, StatementEntry statement);

// The text of a comment chain, one line each, as compared between read and save.
std::string chainText(const ND_Comment* chain);

// `text` (UTF-8, a changed statement's lines as written) with the runs of
// `lost` given back the characters the records could not hold.
void restoreLost(std::string& text, const std::vector<std::pair<std::string, std::string>>& lost);

// `text` (a changed statement's lines as written, in the source's encoding,
// ended by `eol`) with the keywords of `refused` put back as they were read:
// in place of the compiler's text of them while it is the one it gave when
// read, or where they stood when it gave none.
void restoreRefused(std::string& text, const std::vector<RefusedKeyword>& refused, const char* eol);

// True when `bytes` is UTF-8 throughout.
PLAT_EXPORT bool validUtf8(std::string_view bytes);

// A text of the records (the workstation's code page) in the encoding of
// the source `image` (UTF-8 for a new source).
std::string inSourceEncoding(const SourceImage* image, const std::string& text);

// Keeps, finds and drops the image of a design's node space.
void keep(ND_File* file, std::unique_ptr<SourceImage> image);
const SourceImage* of(const ND_File* file);
void forget(const ND_File* file);

// True for a special comment ("%%" in columns 8-9) that the writer makes
// again from the design of a file of that kind: such lines are never copied.
bool writtenByDesigner(const std::string& line, DDS_TYPES kind);

}  // namespace wsimage

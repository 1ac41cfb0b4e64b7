// The executable part definitions of a component (".DUV"): the header
// (message boxes, message references, version, parts whose action links are
// numbered, message file, the message-ID switch) and two lines per part, each
// part after its parent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/exports.h"
#include "runtime/apprun/asciifile.h"

namespace apprun {

inline constexpr std::size_t kHeaderLineBuffer = 10240;
inline constexpr std::size_t kPartLine2Buffer = 5120;

struct MessageBoxDef {
  std::uint32_t boxId = 0;
  std::uint32_t helpPanel = 0;
  std::uint32_t icon = 0;  // 0 information, 1 warning, 2 query, 3 error
  std::uint32_t buttons = 0;
  std::uint32_t moveable = 1;
  std::uint32_t applicationModal = 0;
  std::uint32_t modality = 0;
  std::string messageId;
};

struct MessageReference {
  std::uint32_t id = 0;
  std::string text;
};

// One part of the file: line 1 and line 2 as read, and its place in the tree.
struct PartDefinition {
  std::string className;
  std::uint32_t id = 0;
  std::uint32_t parentId = 0;
  std::uint32_t childCount = 0;
  std::string name;        // word 1 of line 2
  std::string windowName;  // word 2 of line 2
  std::string record;      // the whole of line 2
  int parent = -1;         // index of the parent part; -1: the component's root
};

struct Definitions {
  std::vector<MessageBoxDef> messageBoxes;
  std::vector<MessageReference> messageReferences;
  std::uint32_t level = 0;
  std::uint32_t languageVersion = 0;
  bool hasVersion = false;
  std::string actionLinkParts;
  std::string messageFile;
  bool showMessageId = true;
  std::vector<PartDefinition> parts;  // file order
};

// One line of the file as the readers take it: the text and its words.
struct DefinitionsLine {
  DefinitionsLine() = default;
  // Splits the text at runs of blanks.
  PLAT_EXPORT explicit DefinitionsLine(std::string text);
  std::string text;
  std::vector<std::string> words;
};

// The lines of a component's definitions file: the start mark, the header
// lines, then the two lines of each part; comment lines are passed over
// wherever they stand. The run time and the build-time validation read
// every ".DUV" through it and judge the header lines each by their rules.
class DefinitionsFile {
public:
  // Kept: the marks are compared with the whole line and header lines are
  // handed over as they stand (the run time); Trimmed: without the blanks
  // at both ends (the build time).
  enum class Blanks { Kept, Trimmed };
  // Raises DuvExBadInput when the file cannot be opened or read.
  PLAT_EXPORT DefinitionsFile(const std::string& fileName, Blanks blanks);
  DefinitionsFile(const DefinitionsFile&) = delete;
  DefinitionsFile& operator=(const DefinitionsFile&) = delete;
  PLAT_EXPORT ~DefinitionsFile();

  // Line: a line was read; End: the header's or the file's end; Bad: the
  // file breaks its layout (a line longer than its buffer, no start mark,
  // the file's end inside the header or between the two lines of a part).
  enum class Read { Line, End, Bad };
  // The first line that is not a comment must be the start mark: Line or Bad.
  PLAT_EXPORT Read readStart();
  // The next header line; End at "PartDefinitions".
  PLAT_EXPORT Read readHeaderLine(DefinitionsLine& line);
  // The next part: its entry line and its record (line 2, kept whole);
  // End at the end of the file.
  PLAT_EXPORT Read readPart(DefinitionsLine& entry, std::string& record);

private:
  AsciiFile::Line next(std::string& line, std::size_t bufferSize);
  DefinitionsLine lineOf(std::string text) const;

  AsciiFile file_;
  Blanks blanks_;
};

// The text of a "MessageReference" line: the text item that the first "%&"
// of the line opens, ended by the first "&%" behind that mark, with
// `length` characters between its marks. Nothing when the line breaks that
// rule or holds an "&%" before the item.
PLAT_EXPORT std::optional<std::string> messageReferenceText(std::string_view line, std::uint64_t length);

class PLAT_TEST_EXPORT DefinitionsReader {
public:
  explicit DefinitionsReader(Definitions& target) : target_(target) {}
  // Opens the file (a path as given) and reads up to "PartDefinitions":
  // 0, 24 (not openable) or 35 (format error).
  std::int32_t readHeader(const std::string& fileName);
  // Reads the part lines to the end: 0 or 35. A line longer than its
  // buffer, or a part whose parent ID names no earlier part with children,
  // is a format error.
  std::int32_t readParts();

  // One header line (without the key check of the first line): 0 or 35.
  static std::int32_t parseHeaderLine(const std::string& line, Definitions& target);

private:
  Definitions& target_;
  std::unique_ptr<DefinitionsFile> file_;
};

// Splits at runs of blanks.
std::vector<std::string> splitWords(const std::string& line);
// Without the blanks around it.
std::string trimBlanks(const std::string& text);
std::string upperCase(std::string text);

}  // namespace apprun

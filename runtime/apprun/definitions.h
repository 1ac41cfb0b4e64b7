// The executable part definitions of a component (".DUV"): the header
// (message boxes, message references, version, parts whose action links are
// numbered, message file, the message-ID switch) and two lines per part, each
// part after its parent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
  // The next line that is not a comment: Delivered, End or TooLong.
  AsciiFile::Line nextLine(std::string& line, std::size_t bufferSize);

  Definitions& target_;
  std::unique_ptr<AsciiFile> file_;
};

// Splits at runs of blanks.
std::vector<std::string> splitWords(const std::string& line);
// Without the blanks around it.
std::string trimBlanks(const std::string& text);
std::string upperCase(std::string text);

}  // namespace apprun

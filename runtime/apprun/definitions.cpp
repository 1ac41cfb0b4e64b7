// Reading a component's executable part definitions.
#include "runtime/apprun/definitions.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "gui/controlkit/definitionstext.h"
#include "runtime/apprun/vuvrt.h"

namespace apprun {

namespace {

constexpr std::int32_t kFormat = VUVRT_RC_BAD_DEFINITIONS;

std::uint32_t unsignedWord(const std::vector<std::string>& words, std::size_t index) {
  if (index >= words.size()) return 0;
  return static_cast<std::uint32_t>(std::strtoul(words[index].c_str(), nullptr, 10));
}

long signedWord(const std::vector<std::string>& words, std::size_t index) {
  if (index >= words.size()) return 0;
  return std::strtol(words[index].c_str(), nullptr, 10);
}

std::int32_t parseMessageBox(const std::vector<std::string>& w, Definitions& target) {
  const long format = signedWord(w, 1);
  if ((format != 1 && format != 2) || (format == 1 && w.size() < 8) || (format == 2 && w.size() < 9))
    return kFormat;
  MessageBoxDef box;
  box.boxId = unsignedWord(w, 2);
  box.helpPanel = unsignedWord(w, 3);
  box.icon = unsignedWord(w, 4);
  box.buttons = unsignedWord(w, 5);
  if (format == 1) {
    std::size_t next = 6;
    if (w.size() > 8) box.moveable = unsignedWord(w, next++);
    box.applicationModal = unsignedWord(w, next++);
    box.modality = unsignedWord(w, next);
    char id[16];
    std::snprintf(id, sizeof id, "MSG%04u", box.boxId);
    box.messageId = id;
  } else {
    box.applicationModal = unsignedWord(w, 6);
    box.modality = unsignedWord(w, 7);
    box.messageId = w[8];
  }
  target.messageBoxes.push_back(std::move(box));
  return VUVRT_RC_OK;
}

std::int32_t parseMessageReference(const DefinitionsLine& line, Definitions& target) {
  const auto& w = line.words;
  if (signedWord(w, 1) != 1) return kFormat;
  auto text = messageReferenceText(line.text, unsignedWord(w, 3));
  if (!text) return kFormat;
  target.messageReferences.push_back({unsignedWord(w, 2), std::move(*text)});
  return VUVRT_RC_OK;
}

// One header line by the run time's rules: 0 or 35.
std::int32_t parseHeaderLine(const DefinitionsLine& line, Definitions& target) {
  const auto& w = line.words;
  if (w.size() < 2 && line.text != controlkit::kNoMessageIdKey) return kFormat;
  const std::string& key = w[0];
  if (key == controlkit::kMessageBoxKey) return parseMessageBox(w, target);
  if (key == controlkit::kMessageReferenceKey) return parseMessageReference(line, target);
  if (key == controlkit::kVersionNumberKey) {
    if (w.size() != 4 && w.size() != 5) return kFormat;
    target.level = unsignedWord(w, 1);
    target.languageVersion = unsignedWord(w, 3);
    target.hasVersion = true;
    return VUVRT_RC_OK;
  }
  if (key == controlkit::kActionLinkPartsKey) {
    const std::uint32_t count = unsignedWord(w, 1);
    target.actionLinkParts.clear();
    for (std::size_t i = 2; i < w.size() && i < std::size_t{count} + 2; ++i) {
      if (!target.actionLinkParts.empty()) target.actionLinkParts += ' ';
      target.actionLinkParts += w[i];
    }
    return w.size() == std::size_t{count} + 2 ? VUVRT_RC_OK : kFormat;
  }
  if (key == controlkit::kMessageFileKey) {
    if (w.size() >= 2) {
      const std::string& text = line.text;
      const std::size_t keyEnd = text.find(' ', text.find_first_not_of(' '));
      target.messageFile = text.substr(text.find_first_not_of(' ', keyEnd));
    }
    return VUVRT_RC_OK;
  }
  if (key == controlkit::kNoMessageIdKey) {
    target.showMessageId = false;
    return VUVRT_RC_OK;
  }
  return kFormat;
}

}  // namespace

std::string trimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    const std::size_t end = line.find(' ', at);
    words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end;
  }
  return words;
}

std::optional<std::string> messageReferenceText(std::string_view line, std::uint64_t length) {
  const std::size_t open = line.find(controlkit::kTextItemOpen);
  if (open == std::string_view::npos) return std::nullopt;
  auto item = controlkit::readTextItem(line, open);
  // The first "&%" behind the open mark ends the text; one before the open
  // mark breaks the line. A text that begins with "%" makes an "&%" with
  // the open mark's "&" and stays a text.
  const std::size_t first = line.find(controlkit::kTextItemClose);
  if (!item || (first != item->close && first != open + 1)) return std::nullopt;
  if (item->close - (open + controlkit::kTextItemOpen.size()) != length) return std::nullopt;
  return std::move(item->text);
}

// --- the lines of the file

DefinitionsFile::DefinitionsFile(const std::string& fileName, Blanks blanks) : file_(fileName), blanks_(blanks) {}

DefinitionsFile::~DefinitionsFile() = default;

AsciiFile::Line DefinitionsFile::next(std::string& line, std::size_t bufferSize) {
  while (true) {
    const auto got = file_.readLine(line, bufferSize);
    if (got != AsciiFile::Line::Delivered || line.empty() || line[0] != controlkit::kDefinitionsComment) return got;
  }
}

DefinitionsLine::DefinitionsLine(std::string line) : text(std::move(line)), words(splitWords(text)) {}

DefinitionsLine DefinitionsFile::lineOf(std::string text) const {
  return DefinitionsLine(blanks_ == Blanks::Trimmed ? trimBlanks(text) : std::move(text));
}

DefinitionsFile::Read DefinitionsFile::readStart() {
  std::string line;
  if (next(line, kHeaderLineBuffer) != AsciiFile::Line::Delivered) return Read::Bad;
  if (blanks_ == Blanks::Trimmed) line = trimBlanks(line);
  return line == controlkit::kDefinitionsMark ? Read::Line : Read::Bad;
}

DefinitionsFile::Read DefinitionsFile::readHeaderLine(DefinitionsLine& line) {
  std::string text;
  if (next(text, kHeaderLineBuffer) != AsciiFile::Line::Delivered) return Read::Bad;
  line = lineOf(std::move(text));
  return line.text == controlkit::kPartDefinitionsMark ? Read::End : Read::Line;
}

DefinitionsFile::Read DefinitionsFile::readPart(DefinitionsLine& entry, std::string& record) {
  std::string text;
  const auto got = next(text, kHeaderLineBuffer);
  if (got == AsciiFile::Line::End) return Read::End;
  if (got == AsciiFile::Line::TooLong) return Read::Bad;
  if (next(record, kPartLine2Buffer) != AsciiFile::Line::Delivered) return Read::Bad;
  entry = DefinitionsLine(std::move(text));
  return Read::Line;
}

// --- the run time's reader

std::int32_t DefinitionsReader::parseHeaderLine(const std::string& line, Definitions& target) {
  return apprun::parseHeaderLine(DefinitionsLine(line), target);
}

std::int32_t DefinitionsReader::readHeader(const std::string& fileName) {
  try {
    file_ = std::make_unique<DefinitionsFile>(fileName, DefinitionsFile::Blanks::Kept);
  } catch (const DuvExBadInput&) {
    return VUVRT_RC_COMPONENT_NOT_FOUND;
  }
  if (file_->readStart() != DefinitionsFile::Read::Line) return kFormat;
  DefinitionsLine line;
  while (true) {
    const auto got = file_->readHeaderLine(line);
    if (got == DefinitionsFile::Read::End) return VUVRT_RC_OK;
    if (got == DefinitionsFile::Read::Bad) return kFormat;
    if (const std::int32_t rc = apprun::parseHeaderLine(line, target_)) return rc;
  }
}

std::int32_t DefinitionsReader::readParts() {
  if (!file_) return kFormat;
  DefinitionsLine line1;
  std::string line2;
  int recentWithChildren = -1;  // the parent of most parts, tried first
  while (true) {
    const auto got = file_->readPart(line1, line2);
    if (got == DefinitionsFile::Read::End) break;
    if (got == DefinitionsFile::Read::Bad) return kFormat;
    const auto& w1 = line1.words;
    const auto w2 = splitWords(line2);
    PartDefinition part;
    part.className = w1.empty() ? std::string() : w1[0];
    part.id = unsignedWord(w1, 2);
    part.parentId = unsignedWord(w1, 3);
    part.childCount = unsignedWord(w1, 4);
    part.name = w2.empty() ? std::string() : w2[0];
    part.windowName = w2.size() > 1 ? w2[1] : std::string();
    part.record = line2;
    auto& parts = target_.parts;
    if (part.parentId != 0) {
      if (recentWithChildren >= 0 && parts[recentWithChildren].id == part.parentId) {
        part.parent = recentWithChildren;
      } else {
        for (int i = static_cast<int>(parts.size()) - 1; i >= 0; --i)
          if (parts[i].childCount != 0 && parts[i].id == part.parentId) {
            part.parent = i;
            break;
          }
        if (part.parent < 0) return kFormat;
      }
    }
    if (part.childCount != 0) recentWithChildren = static_cast<int>(parts.size());
    parts.push_back(std::move(part));
  }
  file_.reset();
  return VUVRT_RC_OK;
}

}  // namespace apprun

/*
 * Looks up a numbered message text in a message file and fills in its inserts. getMessage finds
 * the file, reads it, parses it whole and substitutes last, turning read and parse errors into
 * MessageError reasons. No table is kept between calls, so each call reads the file again.
 */
#include "platform/win/messagefile.h"

#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/scriptlexer.h"

namespace plat {

MessageTable parseMessageFile(std::string_view source, const std::string& fileName) {
  ScriptLexer lex(source, fileName);
  MessageTable table;
  std::map<std::uint32_t, int> definedAt;
  while (!lex.atEnd()) {
    // Taken before expectId consumes the number, so that a duplicate is reported at the line of
    // its number.
    const int line = lex.peek().line;
    const std::uint32_t id = lex.expectId("a message number");
    std::string text = lex.expectString("the text of the message");
    if (const auto it = definedAt.find(id); it != definedAt.end()) {
      lex.fail(line, "message " + std::to_string(id) + " is defined twice (first at line " +
                         std::to_string(it->second) + ")");
    }
    definedAt.emplace(id, line);
    table.emplace(id, std::move(text));
  }
  return table;
}

std::string substituteInserts(std::string_view text, const std::vector<std::string>& inserts) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Just one digit is read: "%10" is insert 1 followed by "0". In "%%1" the first "%" is kept
    // and "%1" is still replaced.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(text[i + 1] - '1');
      if (n < inserts.size()) {
        out += inserts[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string getMessage(std::string_view file, std::uint32_t id, const std::vector<std::string>& inserts) {
  auto path = findDataFile(file);
  // "kapert" is tried again as "kapert.msg", but "kapert.txt" is not.
  if (!path && extensionOf(file).empty()) path = findDataFile(std::string(file) + ".msg");
  if (!path) throw MessageError(MessageError::FileNotFound, "message file \"" + std::string(file) + "\" not found");

  std::string source;
  try {
    source = readFileBytes(*path);
  } catch (const Error& e) {
    throw MessageError(MessageError::FileNotFound, e.what());
  }
  MessageTable table;
  try {
    // The whole file is parsed before the lookup, so a malformed entry fails requests for its
    // other messages too.
    table = parseMessageFile(source, path->string());
  } catch (const ScriptError& e) {
    throw MessageError(MessageError::BadFile, e.what());
  }
  const auto it = table.find(id);
  if (it == table.end()) {
    throw MessageError(MessageError::MessageNotFound, "message " + std::to_string(id) +
                                                          " not found in message file \"" +
                                                          std::string(file) + "\"");
  }
  return substituteInserts(it->second, inserts);
}

}  // namespace plat

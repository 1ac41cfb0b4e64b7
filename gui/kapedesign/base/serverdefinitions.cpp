/*
 * Keeps the server definitions file (".RST") of a program in line with the default server of the
 * profile. One path makes a missing file from a template by filling in its commented example
 * block; the other rewrites the blocks of an existing file. Both walk the text line by line and
 * treat a block as five lines counted from its DEFINE_SERVER line. The text functions touch no
 * files, and the two functions that do return an error text only when writing fails.
 */
#include "gui/kapedesign/base/serverdefinitions.h"

#include <system_error>
#include "gui/partcanvas/designutil.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

namespace kapedesign {

namespace {

constexpr const char* kKeyword = "DEFINE_SERVER";
constexpr const char* kCommentMarker = "// ";

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Removes every "// " in the line, not just a leading one.
std::string uncommented(const std::string& line) { return replacedAll(line, kCommentMarker, ""); }

// The text as lines, each without its line feed; a last line without one
// counts.
struct Lines {
  // Only a reference is kept: the text must outlive this object.
  explicit Lines(const std::string& text) : text_(text) {}
  bool next(std::string& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    // Steps over the line feed. After a last line without one this lies past the end, which the
    // check at the top of next allows for.
    at_ = end + 1;
    return true;
  }

private:
  const std::string& text_;
  std::size_t at_ = 0;
};

std::string protocolLine(const DefaultServer& server) {
  return std::string("               NETWORK_PROTOCOL(") + (server.protocol == 1 ? "*TCP" : "*SNA") + ")";
}

}  // namespace

DefaultServer defaultServerOf(const VProfile& profile) {
  DefaultServer server;
  server.name = profile.getString("DefaultServerName", "");
  // An alias counts only together with a name; without a name it stays empty.
  if (!server.name.empty()) server.alias = profile.getString("DefaultServerAlias", "");
  server.protocol = profile.getDefaultServerProtocol();
  return server;
}

// Accepts the keyword after blanks or tabs, commented out or not: "  // DEFINE_SERVER (" starts a
// block. "DEFINE_SERVERS" does not, since the keyword must be followed by a blank, a tab, "(" or
// the end of the line.
bool startsServerBlock(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  if (line.compare(at, 2, "//") == 0) at = line.find_first_not_of(" \t", at + 2);
  if (at == std::string::npos || line.compare(at, 13, kKeyword) != 0) return false;
  const std::size_t after = at + 13;
  return after == line.size() || line[after] == ' ' || line[after] == '\t' || line[after] == '(';
}

// In each block the first three lines are written anew from the server, whatever they held, the
// fourth loses its comment markers and the fifth is copied. Other lines pass unchanged, but a last
// line without a line feed gains one. The order of the lines in a block is therefore fixed.
std::string updatedServerDefinitions(const std::string& text, const DefaultServer& server) {
  std::string out;
  Lines lines(text);
  for (std::string line; lines.next(line);) {
    if (!startsServerBlock(line)) {
      out += line + "\n";
      continue;
    }
    out += "DEFINE_SERVER  SERVER_ALIAS_NAME( " + server.alias + " )\n";
    // Reads the old line only to step over it; a text that ends inside a block ends the output
    // there.
    if (!lines.next(line)) break;
    out += "               REMOTE_LOCATION_NAME( " + server.name + " )\n";
    if (!lines.next(line)) break;
    out += protocolLine(server) + "\n";
    if (!lines.next(line)) break;
    out += uncommented(line) + "\n";
    if (!lines.next(line)) break;
    out += line + "\n";
  }
  return out;
}

// Unlike the update, this keeps the template's wording and replaces only the placeholders: with
// alias S1, "// DEFINE_SERVER  SERVER_ALIAS_NAME( OurTarsin )" becomes "DEFINE_SERVER
// SERVER_ALIAS_NAME( S1 )". Without a server name the template is taken as it is, its block still
// commented out.
std::string serverDefinitionsFromTemplate(const std::string& text, const DefaultServer& server) {
  if (server.name.empty()) return text;
  std::string out;
  Lines lines(text);
  for (std::string line; lines.next(line);) {
    // Matches only at the start of a line and with exactly one blank behind the slashes.
    if (line.compare(0, 16, "// DEFINE_SERVER") != 0) {
      out += line + "\n";
      continue;
    }
    out += replacedAll(uncommented(line), "OurTarsin", server.alias) + "\n";
    if (!lines.next(line)) break;
    out += replacedAll(uncommented(line), "REMOTE.LOCATION", server.name) + "\n";
    if (!lines.next(line)) break;
    out += (server.protocol == 1 ? replacedAll(uncommented(line), "*SNA", "*TCP") : uncommented(line)) + "\n";
    if (!lines.next(line)) break;
    out += uncommented(line) + "\n";
    if (!lines.next(line)) break;
    out += line + "\n";
  }
  return out;
}

// The extension is appended, not exchanged: "a.b" gives "a.b.RST".
fs::path serverDefinitionsFile(const fs::path& base) { return plat::fileAsNamed(base.string() + ".RST"); }

std::optional<std::string> updateServerDefinitions(const fs::path& stub, const DefaultServer& server) {
  const fs::path file = serverDefinitionsFile(stub);
  std::string text;
  try {
    text = plat::readFileBytes(file);
  } catch (const plat::Error&) {
    return std::nullopt;  // no file of server definitions: nothing to bring into line
  }
  const std::string updated = updatedServerDefinitions(text, server);
  // An unchanged text is not written, so the file is left untouched.
  if (updated == text) return std::nullopt;
  try {
    plat::replaceFile(file, updated);
  } catch (const plat::Error& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::optional<std::string> writeServerDefinitions(const fs::path& base, const fs::path& templateFile,
                                                  const DefaultServer& server) {
  const fs::path file = serverDefinitionsFile(base);
  std::error_code error;
  // An existing file is never overwritten here, and when the check itself fails the file is
  // treated as if it were there.
  if (fs::exists(file, error) || error) return std::nullopt;
  std::string text;
  try {
    text = plat::readFileBytes(templateFile);
  } catch (const plat::Error&) {
    return std::nullopt;  // no template: no file is made
  }
  try {
    plat::replaceFile(file, serverDefinitionsFromTemplate(text, server));
  } catch (const plat::Error& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

// A template in the product directory takes precedence over the installed one; the installed path
// is returned without a check, as a missing template is dealt with when it is read.
fs::path serverDefinitionsTemplate(const std::string& productDirectory) {
  if (!productDirectory.empty()) {
    const fs::path own = fs::path(productDirectory) / "MACROS" / "KAPETEM.RST";
    std::error_code error;
    if (fs::is_regular_file(own, error)) return own;
  }
  return plat::installDir(plat::InstallDir::System) / "macros" / "KAPETEM.RST";
}

}  // namespace kapedesign

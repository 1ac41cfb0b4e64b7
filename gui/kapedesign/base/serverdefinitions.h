// The project's server definitions file (STUB.RST, the record-access server
// alias format): made from the installation's template when a project has
// none, and its DEFINE_SERVER blocks brought into line with the default
// server of the user's preferences.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class VProfile;

namespace kapedesign {

// The default server of the profile: "DefaultServerName", "DefaultServerAlias"
// (empty whenever the name is) and the protocol (1 TCP/IP, else SNA).
struct DefaultServer {
  std::string name;
  std::string alias;
  unsigned long protocol = 0;
};
DefaultServer defaultServerOf(const VProfile& profile);

// True when the line is a DEFINE_SERVER statement, written or commented out
// ("// DEFINE_SERVER ..."): the keyword is the line's first word, behind
// blanks and one comment marker. A comment that only mentions the keyword
// starts no block.
bool startsServerBlock(const std::string& line);

// The definitions text with every block's first three lines written anew
// for the default server, its fourth uncommented and its fifth kept; every
// other line unchanged.
std::string updatedServerDefinitions(const std::string& text, const DefaultServer& server);

// The template's text for a new file: unchanged without a default server,
// else each commented block "// DEFINE_SERVER" of five lines filled in
// ("OurTarsin" the alias, "REMOTE.LOCATION" the server, "*SNA" turned into
// "*TCP" for protocol 1) and uncommented, the fifth line kept.
std::string serverDefinitionsFromTemplate(const std::string& text, const DefaultServer& server);

// The project's server definitions file: the one named BASE.RST in any
// letter case when there is one (the exact name first), else BASE.RST.
std::filesystem::path serverDefinitionsFile(const std::filesystem::path& base);

// Rewrites STUB.RST (in any letter case) for the default server through the one writer. A file
// that does not exist or cannot be read is left alone (nothing); a failed
// write is the error's text.
std::optional<std::string> updateServerDefinitions(const std::filesystem::path& stub, const DefaultServer& server);

// Makes BASE.RST from the template when no BASE.RST exists in any letter
// case; nothing happens
// without a template. A failed write is the error's text.
std::optional<std::string> writeServerDefinitions(const std::filesystem::path& base,
                                                  const std::filesystem::path& templateFile,
                                                  const DefaultServer& server);

// The template: MACROS/KAPETEM.RST of the variant's product directory, else
// of the installation's system folder.
std::filesystem::path serverDefinitionsTemplate(const std::string& productDirectory);

}  // namespace kapedesign

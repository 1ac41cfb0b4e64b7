#include "platform/cpic/tptable.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/install.h"

#include <fstream>
#include <sstream>

namespace cpic {
namespace {

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

std::optional<TransactionProgram> findIn(const std::filesystem::path& file, std::string_view name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;  // no table here
  std::stringstream text;
  text << in.rdbuf();
  for (auto& tp : parseProgramTable(text.str(), file.string()))
    if (tp.name == name) return tp;
  return std::nullopt;
}

}  // namespace

std::vector<TransactionProgram> parseProgramTable(std::string_view text, std::string_view origin) {
  std::vector<TransactionProgram> table;
  int lineNo = 0;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w.size() < 3)
      throw plat::Error(std::string(origin) + ":" + std::to_string(lineNo) +
                        ": expected a transaction program name, a library and an entry");
    if (w[0].size() > 64)
      throw plat::Error(std::string(origin) + ":" + std::to_string(lineNo) +
                        ": transaction program name longer than 64 characters");
    TransactionProgram tp{w[0], w[1], w[2], {w.begin() + 3, w.end()}};
    table.push_back(std::move(tp));
  }
  return table;
}

std::optional<TransactionProgram> findTransactionProgram(std::string_view name) {
  if (auto tp = findIn(plat::configDir() / kProgramTableFile, name)) return tp;
  return findIn(plat::installDir(plat::InstallDir::System) / kProgramTableFile, name);
}

}  // namespace cpic

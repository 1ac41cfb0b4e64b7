// The split of a change-management part specification.
#include "comm/hostquery/verifyhost.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int kNotASpecification = 1;

bool isHostName(const std::string& name, std::size_t longest) {
  if (name.empty() || name.size() > longest) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && !std::strchr("$#@", name[0])) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("$#@_", c)) return false;
  return true;
}

}  // namespace

extern "C" int ParseCdxPartSpec(const char* specification, char* project, char* group, char* type, char* part) {
  if (!specification || !project || !group || !type || !part) return kNotASpecification;
  struct Field {
    const char* keyword;
    std::size_t longest;
    char* out;
    std::string value;
    bool seen = false;
  };
  // The lengths leave out the closing null, so the caller's buffers need room for 33, 33, 11 and
  // 11 characters.
  Field fields[] = {{"PRJ", 32, project, {}}, {"GRP", 32, group, {}}, {"TYPE", 10, type, {}}, {"PART", 10, part, {}}};
  std::string text = specification;
  // Keywords therefore match in either case, and the parts come back in upper case.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) break;
    const std::size_t open = text.find('(', at);
    if (open == std::string::npos) return kNotASpecification;
    const std::size_t close = text.find(')', open);
    if (close == std::string::npos) return kNotASpecification;
    // The keyword reaches up to the parenthesis, so a blank between the two makes it unknown.
    const std::string keyword = text.substr(at, open - at);
    Field* field = nullptr;
    for (Field& f : fields)
      if (keyword == f.keyword) field = &f;
    // The keywords may come in any order, but each only once.
    if (!field || field->seen) return kNotASpecification;
    field->seen = true;
    field->value = text.substr(open + 1, close - open - 1);
    at = close + 1;
  }
  for (int i = 0; i < 4; ++i) {
    if (!fields[i].seen) return kNotASpecification;
    // The code names the first bad part in table order: 2 for PRJ, 3 for GRP, 4 for TYPE and 5 for
    // PART.
    if (!isHostName(fields[i].value, fields[i].longest)) return 2 + i;
  }
  // Copied only after all four have passed, so a refusal leaves the caller's buffers untouched.
  for (const Field& f : fields) std::strcpy(f.out, f.value.c_str());
  return 0;
}

/*
 * Collects the lines in one static string; a later record() can invalidate the pointer recorded()
 * returned.
 */
#include "standins/designerlibs/calllog.h"

namespace standin {
namespace {
std::string& calls() {
  static std::string text;
  return text;
}
}  // namespace
void record(const std::string& line) { calls() += line + "\n"; }
const char* recorded() { return calls().c_str(); }
}  // namespace standin

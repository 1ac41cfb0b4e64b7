// The outputs of the design programs (designdoc, designedit): a converted
// design or a picture is never written over a file the run reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/filedata.h"

namespace designdoc {

// Empty when `out` may be written; else why not: it is one of the inputs
// (the design, a script) by that name, another name or a link.
inline std::string outputRefusal(const std::filesystem::path& out, const std::vector<std::filesystem::path>& inputs) {
  const std::filesystem::path* input = plat::inputNamedBy(out, inputs);
  if (!input) return {};
  return out.string() + ": is " + input->string() + ", which the run reads; nothing is written";
}

}  // namespace designdoc

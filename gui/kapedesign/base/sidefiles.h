// A project's side files by extension: the writers of the tool set name
// some in capitals (".WZN", ".ODF", ".DUV") and some in small letters
// (".wzf", ".txm"), so a side file is found by its extension in any letter
// case, its stub as written.
#pragma once

#include <string>
#include <vector>

class NylMessageBox;

namespace kapedesign {

// The extensions, as the files have them, of the files base + extension
// there are, the extension matched in any letter case.
std::vector<std::string> sideFileExtensions(const std::string& base, const std::string& extension);

// Copies each of them to toBase + its own extension through the designer's
// copy service (a failure told in the box when one is given); 1 when all
// were copied, also when there is none.
int copySideFiles(const std::string& fromBase, const std::string& toBase, const std::string& extension,
                  NylMessageBox* box);

}  // namespace kapedesign

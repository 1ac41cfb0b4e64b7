/*
 * Builds the parts of a document from a stream of words by recursive descent. Each part is created
 * and attached first and then handed this reader, from which it pulls its own attribute values in
 * the order it expects them. The last token read is kept as shared state, which tells the
 * top-level loop how the part before it ended. Errors leave as exceptions thrown by the manager.
 */
#include "gui/partmodel/partdefinition.h"

#include <cctype>
#include <cstdlib>

namespace {
constexpr std::size_t kMaxWord = 255;

// A stream in a failed state throws `number`, its state the major error.
void refuseFailedStream(OrmelManager& manager, const std::ios& stream, std::uint16_t number) {
  // True as long as neither the fail nor the bad bit is set; end of file alone does not count as a
  // failure.
  if (stream) return;
  manager.setMajorError(static_cast<unsigned long>(stream.rdstate()));
  manager.setError(MgrErrNum(number));
}
}  // namespace

std::ifstream openPartDefinitionText(OrmelManager& manager, const std::string& path) {
  std::ifstream in;
  refuseFailedStream(manager, in, kMgrDefinitionNoStream);
  in.open(path, std::ios::binary);
  refuseFailedStream(manager, in, kMgrDefinitionNotOpened);
  return in;
}

PartDefinitionText::PartDefinitionText(OrmelManager& manager, std::istream& in, bool designFile)
    : manager_(manager), in_(in), designFile_(designFile) {
  refuseFailedStream(manager_, in_, kMgrDefinitionNotOpened);
}

std::string PartDefinitionText::word() {
  std::string w;
  in_ >> w;
  // The whole word has already been taken from the stream, so the surplus is lost and the next
  // read starts at the next word: of 300 characters the first 255 stay.
  if (w.size() > kMaxWord) w.resize(kMaxWord);
  return w;
}

char PartDefinitionText::token() {
  const std::string w = word();
  // A longer word and the end of the stream both give '\0', which matches no token. A text that
  // breaks off therefore ends in an error and not in an endless loop.
  token_ = w.size() == 1 ? w[0] : '\0';
  return token_;
}

bool PartDefinitionText::item() {
  const char t = token();
  if (t == 'D') return true;
  if (t != 'V') manager_.setError(MgrErrNum(kMgrDefinitionBadItem));
  return false;
}

// True means the default applies and longValue still holds its earlier value, so the caller must
// not use it. A word that is no number reads as 0.
bool PartDefinitionText::readDefinitionLong() {
  if (item()) return true;
  longValue = std::strtol(word().c_str(), nullptr, 10);
  return false;
}

bool PartDefinitionText::readDefinitionString() {
  if (item()) return true;
  textValue = word();
  return false;
}

bool PartDefinitionText::readDefinitionHexLong() {
  if (item()) return true;
  hexValue = std::strtoul(word().c_str(), nullptr, 16);
  longValue = static_cast<long>(hexValue);
  return false;
}

bool PartDefinitionText::readDefinitionChar() {
  if (item()) return true;
  const std::string w = word();
  // The blank replaces 0x1F in charValue only; textValue keeps the word as it was read.
  charValue = w.empty() || w[0] == '\x1F' ? ' ' : w[0];
  textValue = w;
  return false;
}

void PartDefinitionText::readDefinitionWord() { textValue = word(); }

bool PartDefinitionText::isPartEnd(char token, bool mayHaveChildren) const {
  if (designFile_) return token == 'X';
  // In the stand-alone form a "P" after a part that takes no children starts the next main window,
  // so it closes this part.
  if (token == 'P') return !mayHaveChildren;
  return token == 'X' || token == 'E';
}

// A new part of the class with its IDs and default name, given its class
// defaults and attached: to its parent, or to the document as a main window.
PWindow* PartDefinitionText::makePart(const std::string& className, PWindow* parent) {
  Environment* ev = manager_.environment();
  auto* part = dynamic_cast<PWindow*>(manager_.makeOrmelObject_E(className.c_str()));
  // Reached with null when the object made is not a PWindow; a failed creation has already thrown.
  if (part == nullptr) manager_.setError(kMgrNoObjectMade);
  // The IDs a part needs are taken in a row; the part keeps the last.
  const unsigned long ids = part->numberOfIDsRequired(ev);
  // This ID stands when the part requires none. If it requires 3, three new ones are taken and the
  // third is used.
  unsigned long id = document_->getInternalPWindowID(ev);
  for (unsigned long i = 0; i < ids; ++i) id = document_->getNewPWindowID(ev);
  part->_set_ul_ID(ev, id);
  part->makeIWindow(ev, parent, nullptr, false, true, parent != nullptr);
  part->initializeName(ev, id);
  // A child is attached through the parent given to makeIWindow, so only main windows are added
  // here.
  if (parent == nullptr) document_->addPWindow(ev, part, -1);
  manager_.queryOrmelException();
  return part;
}

void PartDefinitionText::readPart(PWindow* parent) {
  PWindow* part = makePart(word(), parent);
  part->initializeAttributesFromFile(manager_.environment(), *this);
  manager_.queryOrmelException();
  for (char t = token(); !isPartEnd(t, part->mayHaveChildren(manager_.environment())); t = token()) {
    if (t == 'W') {
      readPart(part);
    } else if (t == 'P') {
      // No recursion here: only attributes follow, and the next token belongs to the enclosing
      // part again.
      PWindow* child = makePart(word(), part);
      child->initializeAttributesFromFile(manager_.environment(), *this);
      manager_.queryOrmelException();
    } else {
      manager_.setError(MgrErrNum(kMgrDefinitionBadChild));
    }
  }
}

void PartDefinitionText::read(GUIDO* document) {
  document_ = document;
  if (token() != 'B') manager_.setError(MgrErrNum(kMgrDefinitionNoStart));
  word();
  word();
  token();
  while (isPartStart(token_)) {
    readPart(nullptr);
    // An "X" is used up by the part it closes. Any other ending token already belongs to what
    // follows, so it is kept for the loop test.
    if (token_ == 'X') token();
  }
  if (designFile_) {
    if (token_ != 'N') manager_.setError(MgrErrNum(kMgrDefinitionNoNames));
    names_ = word();
    token();
  }
  if (token_ != 'E') manager_.setError(MgrErrNum(kMgrDefinitionNoEnd));
}

bool looksLikePartDefinition(std::string_view text) {
  // The binary design file starts with "B", 27 blanks and "1".
  constexpr std::size_t kLead = 29;
  // This has to come first, because such a file would also pass the test below: a "B", white space
  // and a digit.
  if (text.size() >= kLead && text.substr(1, kLead - 2) == std::string(kLead - 2, ' ') && text[kLead - 1] == '1')
    return false;
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // "B 12 7" and "B -3" are accepted, "B W" and "Bx 1" are not.
  if (i + 2 >= text.size() || text[i] != 'B' || !std::isspace(static_cast<unsigned char>(text[i + 1]))) return false;
  i += 1;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-');
}

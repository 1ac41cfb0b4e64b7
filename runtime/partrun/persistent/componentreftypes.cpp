/*
 * Parses the blank-separated record of a component reference and answers queries on it by
 * attribute name. The way in is restore, which lets read fill a fresh part and takes over the
 * result once the whole record has been read. The hex helpers turn coded words into texts that may
 * hold blanks. The query methods answer from attrs_, ignore the index, match names with regard to
 * case and throw ExUnknownAttribute for a name they do not know, a null one included.
 */
#include "runtime/partrun/persistent/componentreftypes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>


namespace partrun {

namespace {

std::string upperText(std::string text) {
  // toupper accepts the values of an unsigned char; without the inner cast a byte above 127 would
  // arrive as a negative number where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  throw PControl::ExBadPersistentData();
}

}  // namespace

unsigned char ComponentReferencePControl::hexPairToByte(char first, char second) {
  return static_cast<unsigned char>(hexValue(first) * 16 + hexValue(second));
}

std::string ComponentReferencePControl::decodeHexText(const std::string& word) {
  // Refusing an odd length keeps word[i + 1] a digit of the pair. "416200" gives "Ab": 41 and 62
  // become characters, 00 is dropped.
  if (word.size() % 2) throw ExBadPersistentData();
  std::string text;
  for (std::size_t i = 0; i < word.size(); i += 2)
    if (const unsigned char byte = hexPairToByte(word[i], word[i + 1])) text += static_cast<char>(byte);
  return text;
}

void ComponentReferencePControl::read(const char* record) {
  std::vector<std::string> words;
  std::istringstream in(record);
  for (std::string w; in >> w;) words.push_back(w);
  // A word past the last one is empty.
  auto word = [&](std::size_t n) { return n <= words.size() ? words[n - 1] : std::string(); };
  auto unsignedWord = [&](std::size_t n) { return unsignedOfText(word(n).c_str()); };
  auto signedWord = [&](std::size_t n) { return signedOfText(word(n).c_str()); };
  // Coded texts are held in upper case, so "6162" becomes "AB". A missing word decodes to an empty
  // text.
  auto hexWord = [&](std::size_t n) { return IString(upperText(decodeHexText(word(n)))); };
  ComponentReferenceAttributes& a = attrs_;
  a.partName = IString(word(1));
  a.parentName = IString(word(2));
  a.id = unsignedWord(3);
  a.majorVersionField = unsignedWord(4);
  a.minorVersionField = unsignedWord(5);
  // The minor field packs both halves of the version: 65,637 is 1 * 65,536 + 101, so major 1 and
  // minor 101.
  a.versionMajor = a.minorVersionField >> 16;
  a.versionMinor = a.minorVersionField & 0xFFFFu;
  std::size_t next = 7;
  // The marker stands uncoded where the reference would begin. As '#' is no hex digit, no valid
  // coded text can equal it. The reference fields then stay empty and the count is word 7.
  if (word(6) != "###DEFAULT###") {
    // Words 6 to 11 the reference, from a minor field above 100 words 12
    // to 14 the source event.
    IString* const texts[] = {&a.componentName, &a.componentInstance, &a.refParent,  &a.refPart,   &a.refAttribute,
                              &a.attributeValue, &a.sourceWindow,     &a.sourcePart, &a.sourceEvent};
    // The whole field is compared, not versionMinor: a version 1.0, stored as 65,536, also takes
    // the longer form.
    const std::size_t read = a.minorVersionField > 100 ? 9 : 6;
    for (std::size_t i = 0; i < read; ++i) *texts[i] = hexWord(6 + i);
    if (a.minorVersionField > 100) {
      a.left = signedWord(15);
      a.bottom = signedWord(16);
      a.visible = unsignedWord(17);
      next = 18;
    } else {
      next = 13;
    }
  }
  const std::int32_t count = signedWord(next++);
  // A record that ends early is no failure: the list stops with its last
  // word (a missing word of an entry begun reads as empty), so a count
  // beyond the record never reads past it.
  std::uint32_t taken = 0;
  // With the count 3 in word 7 of a 13-word record, entries start at words 8 and 12; the next
  // would start at 16, so taken ends at 2. A negative count takes none.
  for (std::int32_t i = 0; i < count && next <= words.size(); ++i, next += 4, ++taken)
    addNamedValue(word(next).c_str(), unsignedWord(next + 1), word(next + 2).c_str(), signedWord(next + 3));
  a.namedValueCount = taken;
}

void ComponentReferencePControl::restore(const char* record) {
  if (!record) throw ExBadPersistentData();
  auto fresh = std::make_unique<ComponentReferencePControl>();
  try {
    fresh->read(record);
  } catch (const ExIncompatibleVersion&) {
    // Kept apart so that a caller can tell a version it cannot read from damaged data, which is
    // what every other failure becomes.
    throw;
  } catch (...) {
    throw ExBadPersistentData();
  }
  attrs_ = fresh->attrs_;
  // The record's named values join those of an earlier restore.
  auto earlier = std::move(entries_);
  // The earlier list is moved out before this call, because entries_ is expected to hold the fresh
  // part's list afterwards.
  takeBase(*fresh);
  earlier.insert(earlier.end(), std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
  entries_ = std::move(earlier);
  // read fills attrs_ but not these three members, so they are set from it here, after takeBase,
  // to agree with the new record.
  id_ = attrs_.id;
  partName_ = attrs_.partName;
  parentName_ = attrs_.parentName;
}

std::uint32_t ComponentReferencePControl::queryULongAttribute(const char* name, std::uint32_t) {
  const std::string n = name ? name : "";
  if (n == "ID") return attrs_.id;
  // The version queries give the two fields as stored, not the halves split from the minor field.
  if (n == "MAJORVERS") return attrs_.majorVersionField;
  if (n == "MINORVERS") return attrs_.minorVersionField;
  if (n == "ATTRTYPE") return attrs_.attributeType;
  if (n == "VISIBLE") return attrs_.visible;
  throw ExUnknownAttribute();
}

std::int32_t ComponentReferencePControl::queryLongAttribute(const char* name, std::uint32_t) {
  const std::string n = name ? name : "";
  if (n == "##DUMMY##") return 0;
  if (n == "LEFT") return attrs_.left;
  if (n == "BOTTOM") return attrs_.bottom;
  throw ExUnknownAttribute();
}

// The pointer leads into attrs_, so it should not be kept across a later restore.
const char* ComponentReferencePControl::queryStringAttribute(const char* name, std::uint32_t) {
  const std::string n = name ? name : "";
  const ComponentReferenceAttributes& a = attrs_;
  const std::pair<const char*, const IString*> rows[] = {
      {"PARTNAME", &a.partName},         {"PARENTNAME", &a.parentName},     {"COMPNAME", &a.componentName},
      {"COMPINSTAN", &a.componentInstance}, {"REFPARENT", &a.refParent},    {"REFPART", &a.refPart},
      {"REFATTR", &a.refAttribute},      {"ATTRVALUE", &a.attributeValue},  {"NOTSRCWIN", &a.sourceWindow},
      {"NOTSRCPART", &a.sourcePart},     {"NOTSRCEVT", &a.sourceEvent}};
  if (n == "CLASSNAME") return "KAPESVComponentReference";
  for (const auto& row : rows)
    if (n == row.first) return row.second->c_str();
  throw ExUnknownAttribute();
}

}  // namespace partrun

// The shipped library as the Java side's bridge finds it: loaded by name
// through the platform's loader (no copy of it linked into this program),
// each wrapper class and member looked up by the name the compiler gives it.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/win/library.h"

namespace {

// The defined names of a library's dynamic symbol table, demangled, with
// the names they are bound by.
std::map<std::string, std::string> definedSymbols(const std::string& file) {
  // A file that can't be opened gives no error here. The stream yields no bytes, the image stays
  // empty and the size check below returns an empty map, which the test reports with the file's
  // name.
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> out;
  if (image.size() < sizeof(Elf64_Ehdr)) return out;
  Elf64_Ehdr header;
  // Headers, section entries and symbols are copied out with memcpy instead of being read through
  // a cast pointer, because their file offsets carry no promise of alignment within the byte
  // buffer.
  std::memcpy(&header, image.data(), sizeof header);
  // An e_shoff of zero means the file has no section header table. The second condition keeps the
  // table inside the image, which the copy into the vector below relies on.
  if (header.e_shoff == 0 || header.e_shoff + header.e_shnum * sizeof(Elf64_Shdr) > image.size()) return out;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), image.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
  for (const Elf64_Shdr& s : sections) {
    // For a SHT_DYNSYM section, sh_link is the index of the string table that holds its names, so
    // it must be a valid index before it is used on the next line.
    if (s.sh_type != SHT_DYNSYM || s.sh_link >= sections.size()) continue;
    const Elf64_Shdr& names = sections[s.sh_link];
    // The bound is on the end of an entry, so a partial entry at the tail is left out. With
    // 24-byte entries, an offset of 256 and a size of 60, entries are read at 256 and 280; one at
    // 304 would end at 328, past 316.
    for (size_t at = s.sh_offset; at + sizeof(Elf64_Sym) <= s.sh_offset + s.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, image.data() + at, sizeof sym);
      // SHN_UNDEF marks symbols the library imports from elsewhere. Dropping them makes presence
      // in the map mean that the library itself defines the name. st_name is a byte offset into
      // the string table, not an index.
      if (sym.st_shndx == SHN_UNDEF || sym.st_name >= names.sh_size) continue;
      // Names in the string table end in a null byte, so the string constructor stops at the end
      // of this one.
      const std::string mangled(image.data() + names.sh_offset + sym.st_name);
      int status = 0;
      // With a null output buffer the demangler allocates the result with malloc, hence the free
      // below. For a name that isn't mangled it returns null and a nonzero status, and freeing
      // null does nothing.
      char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
      // Names with C linkage, such as exportHTML, fail to demangle and are stored under
      // themselves. Different symbols can share one demangled text, as the complete and base
      // variants of a constructor do; the map then keeps the one read last.
      out[status == 0 && plain ? plain : mangled] = mangled;
      std::free(plain);
    }
  }
  return out;
}

// Each name is checked twice: it must be in the symbol table read from the file, and the loader
// must resolve its mangled form to an address.
TEST(FormJavaSurface, EveryWrapperAndItsMembersAreBoundFromTheShippedLibrary) {
  plat::Library library("formjava");
  const std::map<std::string, std::string> symbols = definedSymbols(library.fileName());
  // A fatal check, so an unreadable file or one without defined dynamic symbols gives one failure
  // naming the file instead of one for every expected name.
  ASSERT_FALSE(symbols.empty()) << library.fileName();
  // A constructor, the vtable where the class has one, and members of each
  // class the Java side wraps; the free helpers and the launcher's entries.
  const char* const expected[] = {
      "jAnyNode::jAnyNode(void*)", "jAnyNode::jname()", "jAnyNode::jasString()", "jAnyNode::jxlate(char*)",
      "jAnyNode::jprimaryDisplaySize()", "vtable for jAnyNode",
      "jAnyNodeWithComments::thisNode()", "jAnyNodeWithComments::jaddComment(char*)",
      "jAnyNodeWithComments::jcanHaveComments()", "jAnyNodeWithComments::jgetWebSettingsSequence()",
      "jAnyNodeWithKeywords::jAnyNodeWithKeywords(void*)", "jAnyNodeWithKeywords::jgetKeywords()",
      "jAnyNodeWithKeywords::jfindKeyword(unsigned int, void*, unsigned short, void**)",
      "jAnyNodeWithDescription::jdescription()", "vtable for jAnyNodeWithDescription",
      "jFileNode::jFileNode(void*)", "jFileNode::jddsType()", "jFileNode::jrecord(char*)",
      "jRecordNode::jRecordNode(void*)", "jRecordNode::jfield(char const*)", "jRecordNode::jsortFieldChain()",
      "jDSPFRecord::jDSPFRecord(void*)", "jSFLRecord::jSFLRecord(void*)", "jSFLMSGRecord::jSFLMSGRecord(void*)",
      "jabstractSFLCTLRecord::jabstractSFLCTLRecord(void*)", "jSFLCTLRecord::jSFLCTLRecord(void*)",
      "jmessageSFLCTLRecord::jmessageSFLCTLRecord(void*)",
      "jFieldNode::jFieldNode(void*)", "jFieldNode::jindicatorString()", "jFieldNode::jrow(unsigned int)",
      "jNamedField::jNamedField(void*)", "jReferenceField::jreferencedField()",
      "jDBReferenceField::jreferenceInfoFromREF(char*, char*)",
      "jSourceReferenceField::jSourceReferenceField(void*)", "jDateField::jDateField(void*)",
      "jTimeField::jTimeField(void*)", "jTimestampField::jTimestampField(void*)",
      "jTextConstantNode::jisHexdecimal()", "jMessageConstant::jmessageString()",
      "jConstantField::jConstantField(void*)", "jDateConstant::jsystemDate()",
      "jSFLPGMQField::jSFLPGMQField(void*)", "jSFLMSGKEYField::jSFLMSGKEYField(void*)",
      "jGroupNode::jGroupNode(void*)", "jGroupNode::jnumberOfRecords()",
      "jGroupNode::jfindRecord(void*, unsigned int)", "vtable for jGroupNode",
      "jHelpNode::jHelpNode(void*)", "jHelpNode::jhelpTypeName(char)", "jHelpNode::jisVisible(void*)",
      "jKeywordNode::jKeywordNode(void*)", "jKeywordNode::isConditioned()", "jKeywordNode::jindicatorString()",
      "jKeywordNode::jparameterAsString(void*, char*)", "vtable for jKeywordNode",
      "jReferenceNode::jReferenceNode(void*)", "jReferenceNode::jlibrary()", "jReferenceNode::jisSourceReference()",
      "jIndicatorSetNode::jIndicatorSetNode(void*)", "jIndicatorSetNode::jgetFirstIndicator()",
      "jWebSettingsNode::jWebSettingsNode(void*)", "jWebSettingsNode::jparentNode()", "jWebSettingsNode::jgetValue()",
      "jNodeComments::jNodeComments(void*, void*)", "jNodeComments::jasString(unsigned int)",
      "jIndicatorNode::jIndicatorNode()", "jIndicatorNode::jIndicatorNode(void*, void*)",
      "jIndicatorNode::jindType()", "jDSZIndicatorNode::jDSZIndicatorNode(void*, void*)",
      "jKwdDSZIndicatorNode::jdisplaysizeIndicator()",
      "jConditionIndicatorNode::jConditionIndicatorNode(void*, void*)",
      "jAnyNodeSequence::jAnyNodeSequence()", "jAnyNodeSequence::jAnyNodeSequence(AnyNodeSequence*, int)",
      "jAnyNodeSequence::jelementAt(unsigned long)", "vtable for jAnyNodeSequence",
      "jWebSettingsSequence::jWebSettingsSequence()", "jWebSettingsSequence::jelementAtC(unsigned long)",
      "jKeywordSequence::jKeywordSequence(void*)", "jKeywordSequence::getKS()",
      "jKeywordSequence::jaddAsLast(void*)",
      "jRowCol::jRowCol()", "jRowCol::jRowCol(unsigned short, unsigned short)", "jRowCol::jRowCol(jROW_COL)",
      "jRowCol::jrow() const", "jRowCol::jcol() const", "vtable for jRowCol",
      "jFieldPosition::jFieldPosition(void*)", "jFieldPosition::jisValid() const",
      "jFieldPosition::jinDisplaySize(unsigned int)", "jFieldPosition::jpreviousField() const",
      "jFieldPositionInDisplaySize::jFieldPositionInDisplaySize(jRowCol, unsigned int, unsigned int)",
      "jFieldPositionInDisplaySize::jrelativeCol() const",
      "jDBName::jDBName(char const*)", "jDBName::jparse(char*, char*, char*, char*, char*)",
      "jDBFieldName::jDBFieldName()", "jDisplaysizeIndicator::jdisplaySize() const",
      "jKeywordParm::jKeywordParm(void*)", "jKeywordParm::jinfo() const", "jKeywordParm::jsubParm() const",
      "jParmInfo::jParmInfo(void*)", "jParmInfo::jgetFnumber() const", "jParmInfo::jgetString() const",
      "jDisplayAttribute::jDisplayAttribute(long)", "jIndicatorSet::jIndicatorSet()",
      "j2IPosition(unsigned long)", "I2jNumber(unsigned long)", "is2cs(IString const&)",
      "jUtilities::jsystemCall(char*)", "jUtilities::jjavac(char*, char*)", "fmsg(IString)",
      "jstart(JavaVM_**, JNIEnv_**, int)", "jexportThread", "exportHTML",
      "jexport__F7IStringT1P15AnyNodeSequence", "jinvoke__F7IStringN21",
  };
  for (const char* name : expected) {
    // The match is on the exact text the demangler prints, so a new entry must follow its
    // spelling: "char const*" rather than "const char*", "unsigned long" for size_t on this
    // platform, a trailing " const" for const members, and no return type.
    const auto found = symbols.find(name);
    if (found == symbols.end()) {
      // Non-fatal, so one run lists all the missing names. The continue is needed because found is
      // the end iterator here and must not be dereferenced.
      ADD_FAILURE() << "not exported: " << name;
      continue;
    }
    // The loader knows only the bound name, so the map's value is passed and not the readable key:
    // "jRowCol::jrow() const" is looked up as _ZNK7jRowCol4jrowEv.
    EXPECT_NE(library.proc(found->second), nullptr) << name;
  }
#ifdef TOOLSET_EXPORT_LISTS
  // What only the library's own tests reach stays inside it.
  for (const char* name : {"exportClassPath[abi:cxx11]()", "jAnyNode::replaceNode(AnyNode*)"})
    EXPECT_EQ(symbols.count(name), 0u) << name;
#endif
}

}  // namespace

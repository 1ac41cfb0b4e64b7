// The XML form of a design as the node classes write it. Every node writes
// its element (an opening tag with its attributes), then what follows it
// (comments, web settings, keywords, children), then the closing tag:
//
//   <file name="..." type="DSPF">
//     <settings exportdirectory="..."/>
//     <record name="R1" kind="0" selected="1">
//       <field name="F1" kind="8" length="10" decimals="0" usage="B" row="2" column="2">
//         <keyword name="DSPATR" indicators="N01">
//           <parameter kind="2" token="274"/>
//
// A keyword that a node inherits (CHGINPDFT, CHECK) is written again under
// it with ref="1".
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/websettingsnode.h"
#include "forms/formmodel/xmlwriter.h"
#include "forms/formshell/formshell.h"

namespace {

// The hooks live in a function-local static, built on first use, so setXmlExportHooks works even
// when it is called early, while another library is still being loaded. Both pointers start as
// null and callers test them before the call.
XmlExportHooks& exportHooks() {
  static XmlExportHooks hooks;
  return hooks;
}

// The characters that stand for themselves in the XML form.
const std::string& safeAlphabet() {
  // The space is in the set, but '%' and '#' are not, so those two leave xmlEscapeChar as numeric
  // references.
  static const std::string safe =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz1234567890-=+_[]}{|)(*$@!^~:;.,\\/?!";
  return safe;
}

void put(FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

// The value goes through xmlText, while the name is written as it stands and so must be a plain
// literal. The leading blank lets calls be chained directly behind the element name.
std::string attr(AnyNode& node, const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + node.xmlText(IString(value)).str() + "\"";
}

std::string attr(const char* name, long value) { return std::string(" ") + name + "=\"" + std::to_string(value) + "\""; }

// A null result means the type has no element. Both writeXMLElement and writeXMLEnd ask here, so a
// type added to the switch gets its opening and its closing tag together.
const char* elementName(unsigned type) {
  switch (type) {
    case NT_FILE: return "file";
    case NT_RECORD: return "record";
    case NT_FIELD: return "field";
    case NT_KEYWORD: return "keyword";
    case NT_HELP: return "help";
    case NT_KEY: return "key";
    case NT_JOIN: return "join";
    case NT_SLTOMT: return "selectomit";
    case NT_GROUP: return "group";
    default: return nullptr;
  }
}

// The conditioning indicators of a node as "N01 02" (the kind of each entry:
// 1 and, 2 or, 3 and not, 5 or not; an "O" before an or-entry).
std::string indicatorText(const ND_Ind* ind) {
  // Each entry takes three bytes: the kind, then the two characters of the indicator, which are
  // not terminated. The entries {1,'0','1'} and {5,'0','2'} give "01 ON02". A null list or null
  // entries give an empty text.
  std::string out;
  for (int i = 0; ind && ind->indEntries && i < ind->indCount; ++i) {
    const char* e = ind->indEntries + 3 * i;
    if (!out.empty()) out += ' ';
    if (e[0] == 2 || e[0] == 5) out += 'O';
    if (e[0] == 3 || e[0] == 5) out += 'N';
    out.append(e + 1, 2);
  }
  return out;
}


// Writes one sibling chain and calls itself for the parameters nested in each entry. Every level
// adds two blanks to the ten of NT_PARM, so a parameter at depth 1 starts after twelve.
void writeParms(AnyNode& node, FILE* stream, const ND_Parm* first, int depth) {
  const std::string indent = node.xmlIndent(NT_PARM).str() + std::string(static_cast<size_t>(2 * depth), ' ');
  for (const ND_Parm* p = first; p; p = p->next) {
    std::string line = indent + "<parameter" + attr("kind", p->parmType);
    if (QryParmIsText(p))
      line += attr(node, "value", std::string(p->parmValue.text, p->parmTextLength));
    else if (p->parmForm == 8)
      line += attr(node, "value", "");  // an empty quoted text
    else if (p->parmType == PAR_SPECIAL_VALUE)
      line += attr("token", p->parmValue.token);
    else
      line += attr("number", p->parmValue.num32);
    // Only a parameter with nested ones gets a separate closing tag; the others close themselves.
    if (p->subParms) {
      put(stream, line + ">\n");
      writeParms(node, stream, p->subParms, depth + 1);
      put(stream, indent + "</parameter>\n");
    } else {
      put(stream, line + "/>\n");
    }
  }
}

}  // namespace

// Both hooks are replaced at once, so passing a default-constructed structure returns to the
// behaviour without an export.
void setXmlExportHooks(const XmlExportHooks& hooks) { exportHooks() = hooks; }

// The five entities are tested before the alphabet. For example 'A' stays "A", '<' becomes "&lt;"
// and '%' becomes "&#x25;".
IString xmlEscapeChar(char ch) {
  switch (ch) {
    case '"': return IString("&quot;");
    case '&': return IString("&amp;");
    case '\'': return IString("&apos;");
    case '<': return IString("&lt;");
    case '>': return IString("&gt;");
    default: break;
  }
  if (safeAlphabet().find(ch) != std::string::npos) return IString(std::string(1, ch));
  char text[8];
  // The cast stops a negative char from being sign-extended: byte 0xE4 gives "&#xE4;" and not
  // eight hex digits. The longest result is six characters and its terminator, which fits the
  // buffer.
  std::snprintf(text, sizeof text, "&#x%02X;", static_cast<unsigned char>(ch));
  return IString(text);
}

// The indent follows from the node's type, not from its real depth: a keyword of the file is set
// in by eight blanks just like a keyword of a field. Types not listed, such as NT_KEY, start at
// the margin.
IString AnyNode::xmlIndent(short type) {
  switch (type) {
    case NT_FILE: return IString("  ");
    case NT_RECORD: return IString("    ");
    case NT_FIELD:
    case NT_HELP: return IString("      ");
    case NT_KEYWORD:
    case NT_WEBSETTING: return IString("        ");
    case NT_PARM: return IString("          ");
    default: return IString();
  }
}

IString AnyNode::xmlText(const IString& text) {
  // Workstation text is single-byte (Latin-1): bytes above 127 become their
  // two-byte UTF-8 form; control characters other than tab, line feed and
  // carriage return are dropped.
  std::string out;
  // The loop variable has to be unsigned, or the test for 0x80 would never hold where char is
  // signed. Byte 0xE9 becomes 0xC3 (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
  for (unsigned char c : text.str()) {
    if (c >= 0x80) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 32 || c == '\t' || c == '\n' || c == '\r') {
      // Tab, line feed and carriage return leave as references such as "&#x09;". An XML parser
      // would turn the bare characters into blanks inside an attribute value; the references
      // survive.
      out += xmlEscapeChar(static_cast<char>(c)).str();
    }
  }
  return IString(out);
}

// Returns -1 without a stream and otherwise the result of the opening tag. When no opening tag was
// written, the contents and the closing tag are left out too, which keeps the output balanced.
int AnyNode::writeXML(FILE* stream) {
  if (!stream) return -1;
  const int result = writeXMLElement(stream);
  if (result == 0) {
    writeXMLComments(stream);
    writeXMLEnd(stream);
  }
  return result;
}

// Builds the whole opening tag in memory and writes it in one go. The result is 1, with nothing
// written, when there is no stream, no record or no element name for the type.
int AnyNode::writeXMLElement(FILE* stream) {
  anynode* record = pnode();
  const char* element = record ? elementName(record->nodeType) : nullptr;
  if (!stream || !element) return 1;
  const short type = static_cast<short>(record->nodeType);
  std::string line = xmlIndent(type).str() + "<" + element;
  switch (type) {
    case NT_FILE: {
      auto* f = reinterpret_cast<ND_File*>(record);
      line += attr(*this, "name", QrySrcName(f));
      line += attr(*this, "type", DDSModel::ddsTypeName(FileRecordKind(f)));
      if (f->fileDescription[0]) line += attr(*this, "description", f->fileDescription);
      break;
    }
    case NT_RECORD: {
      auto* r = reinterpret_cast<ND_Record*>(record);
      line += attr(*this, "name", r->recName) + attr("kind", r->recType);
      const auto selected = exportHooks().recordSelected;
      // Without the hook the value is 1, so an export that makes no choice treats each record as
      // selected.
      line += attr("selected", !selected || selected(record) ? 1 : 0);
      if (r->textKwd) line += attr(*this, "description", r->textKwd);
      break;
    }
    case NT_FIELD: {
      auto* f = reinterpret_cast<ND_Field*>(record);
      line += attr(*this, "name", f->fieldName) + attr("kind", f->fieldKind);
      // Kinds below FT_CHARACTER carry no length or decimals; they may get a "text" attribute
      // further down instead.
      if (f->fieldKind >= FT_CHARACTER) line += attr("length", f->length) + attr("decimals", f->decimals);
      if (f->fieldUse && f->fieldUse != ' ') line += attr(*this, "usage", std::string(1, f->fieldUse));
      // Only the first entry of the row and column arrays goes into the XML form.
      line += attr("row", f->row[0]) + attr("column", f->col[0]);
      if (f->fieldKind < FT_CHARACTER && f->fieldText && QryTxtDataPtr(f->fieldText))
        line += attr(*this, "text", QryTxtDataPtr(f->fieldText));
      if (f->fieldIndicators) line += attr(*this, "indicators", indicatorText(f->fieldIndicators));
      break;
    }
    case NT_KEYWORD: {
      auto* k = reinterpret_cast<ND_Keyword*>(record);
      line += attr(*this, "name", keywordName(static_cast<tokens>(k->token)));
      // condKind tells which member of the condition is valid, so it must be tested before ind or
      // dsz is read.
      if (k->condKind == COND_INDICATORS) line += attr(*this, "indicators", indicatorText(k->condition.ind));
      if (k->condKind == COND_DSPSIZ) line += attr("displaysize", k->condition.dsz);
      if (xmlRef_) line += attr("ref", 1);
      break;
    }
    case NT_HELP: line += attr("kind", reinterpret_cast<ND_Help*>(record)->helpKind); break;
    case NT_KEY: line += attr(*this, "name", reinterpret_cast<ND_Key*>(record)->keyName); break;
    case NT_GROUP: line += attr(*this, "name", reinterpret_cast<ND_Group*>(record)->grpName); break;
    default: break;
  }
  // The tag is left open even when nothing will follow, because writeXMLEnd adds the closing tag
  // in any case.
  put(stream, line + ">\n");
  // The file's transient settings: where the export puts what it makes.
  if (type == NT_FILE && exportHooks().rootDirectory)
    put(stream, xmlIndent(NT_RECORD).str() + "<settings" +
                    attr(*this, "exportdirectory", exportHooks().rootDirectory()) + "/>\n");
  return 0;
}

// For node types other than keywords this writes nothing and still reports success.
int AnyNode::writeXMLComments(FILE* stream) {
  // A keyword's parameters follow its element.
  anynode* record = pnode();
  if (stream && record && record->nodeType == NT_KEYWORD)
    writeParms(*this, stream, reinterpret_cast<ND_Keyword*>(record)->firstParm, 0);
  return 0;
}

int AnyNode::writeXMLEnd(FILE* stream) {
  anynode* record = pnode();
  const char* element = record ? elementName(record->nodeType) : nullptr;
  if (!stream || !element) return 1;
  put(stream, xmlIndent(static_cast<short>(record->nodeType)).str() + "</" + element + ">\n");
  return 0;
}

// Comments are set in two blanks deeper than the node's own element. Web settings marked
// ND_DROPPED stay in the chain but are not written.
int AnyNodeWithComments::writeXMLComments(FILE* stream) {
  if (!stream) return -1;
  const std::string indent = xmlIndent(nodeType()).str() + "  ";
  for (ND_Comment* c = cmtPtr(); c; c = c->next)
    put(stream, indent + "<comment>" + xmlText(IString(c->commentText)).str() + "</comment>\n");
  for (ND_WebSetting* w = getWebSettings(); w; w = w->next)
    if (!(w->nodeFlags & ND_DROPPED)) WebSettingsNode(w).writeXML(stream);
  return 0;
}

// Writes everything between a node's tags in a fixed order: comments and web settings, its own
// keywords, references to inherited keywords, then child nodes. A failure of the first step ends
// it before anything else is written.
int AnyNodeWithKeywords::writeXMLComments(FILE* stream) {
  const int result = AnyNodeWithComments::writeXMLComments(stream);
  if (result) return result;
  for (void* k = QryFirst(pnode(), NT_KEYWORD); k; k = QryNxt(k))
    if (!(static_cast<anynode*>(k)->nodeFlags & ND_CHAIN_END)) AnyNode(static_cast<anynode*>(k)).writeXML(stream);
  // Keywords in effect that the node inherits, written as references.
  ND_File* file = DDSModel::filePtr() ? DDSModel::filePtr() : pFile;
  // Inherited keywords are worked out for display files only; other kinds go straight on to the
  // children.
  if (file && FileRecordKind(file) == DDS_DSPF) {
    const short type = nodeType();
    anynode* record = type == NT_FIELD ? reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(pnode())->fieldRecord)
                                       : nullptr;
    // The reference mark is set on a temporary wrapper and not on the keyword's record, so the
    // keyword's regular element under its owner stays without ref.
    auto writeRef = [stream](ND_Keyword* k) {
      AnyNode ref(reinterpret_cast<anynode*>(k));
      ref.setxmlRef(1);
      ref.writeXML(stream);
    };
    // A CHGINPDFT of the node itself hides the inherited ones, so no reference is written then.
    if (!findKeyword(TK_CHGINPDFT, nullptr, 3, nullptr)) {
      ND_Keyword* inherited = nullptr;
      if (type == NT_RECORD) inherited = QryKwdForEdit(file, TK_CHGINPDFT, 3, nullptr);
      if (type == NT_FIELD) {
        const char use = reinterpret_cast<ND_Field*>(pnode())->fieldUse;
        if (use == 'B' || use == 'I') {
          inherited = record ? QryKwdForEdit(record, TK_CHGINPDFT, 3, nullptr) : nullptr;
          if (!inherited) inherited = QryKwdForEdit(file, TK_CHGINPDFT, 3, nullptr);
        }
      }
      if (inherited) writeRef(inherited);
    }
    // CHECK adds up instead of stopping at the nearest owner: a field gets references to those of
    // its record and then of the file. File and record list themselves as owners, so their own
    // CHECK keywords appear both plainly and as references.
    std::vector<anynode*> owners;
    if (type == NT_FILE) owners = {reinterpret_cast<anynode*>(file)};
    if (type == NT_RECORD) owners = {pnode(), reinterpret_cast<anynode*>(file)};
    if (type == NT_FIELD) owners = {record, reinterpret_cast<anynode*>(file)};
    // The owner can be null for a field without a record, hence the test. Each search resumes
    // behind the keyword just found, which brings out several CHECK keywords of one owner.
    for (anynode* owner : owners)
      for (ND_Keyword* k = owner ? QryKwdForEdit(owner, TK_CHECK, 1, nullptr) : nullptr; k;
           k = k->next ? QryKwdForEdit(k->next, TK_CHECK, 1, nullptr) : nullptr)
        writeRef(k);
  }
  // The children that follow a file's and a record's keywords.
  anynode* self = pnode();
  // Each record is written through the same writeXML, which leads back into this method and so
  // down to the record's own children.
  if (self && self->nodeType == NT_FILE)
    for (void* r = QryFirst(self, NT_RECORD); r; r = QryNxt(r)) AnyNodeWithKeywords(static_cast<anynode*>(r)).writeXML(stream);
  // Help nodes come first, then fields, then keys, whatever their order relative to each other in
  // the design.
  if (self && self->nodeType == NT_RECORD) {
    for (void* h = QryFirst(self, NT_HELP); h; h = QryNxt(h)) AnyNodeWithKeywords(static_cast<anynode*>(h)).writeXML(stream);
    for (void* f = QryFirst(self, NT_FIELD); f; f = QryNxt(f)) AnyNodeWithKeywords(static_cast<anynode*>(f)).writeXML(stream);
    for (void* k = QryFirst(self, NT_KEY); k; k = QryNxt(k)) AnyNodeWithKeywords(static_cast<anynode*>(k)).writeXML(stream);
  }
  return 0;
}

// The element below carries its own closing tag, so the comment and end steps of AnyNode::writeXML
// are bypassed.
int WebSettingsNode::writeXML(FILE* stream) { return writeXMLElement(stream); }

int WebSettingsNode::writeXMLElement(FILE* stream) {
  // The codes match those of AnyNode: -1 for a missing stream, 1 for a missing record.
  if (!stream || !pnode()) return stream ? 1 : -1;
  put(stream, xmlIndent(NT_WEBSETTING).str() + "<websetting" + attr("type", static_cast<long>(getType())) +
                  attr("permanent", getPermanent()) + ">" + xmlText(getValue()).str() + "</websetting>\n");
  return 0;
}

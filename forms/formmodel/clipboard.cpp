// The clipboard node, the flat image a clipboard travels in between
// designer processes, and the paste operation of every node.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/toolbase.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/clipboardnode.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/structure.h"
#include "forms/formmodel/verifierentries.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/nodeimage.h"
#include "platform/classlib/iexception.h"
#include "platform/win/process.h"

namespace {

// ---- The flat image --------------------------------------------------------
// All numbers little-endian as the records hold them; every reference is a
// 32-bit offset from the image's start (0: none). A referenced item always
// lies behind the item that refers to it, so a reader never loops.
// Keywords, help specifications and key fields travel in the entries' own
// forms below; records, fields and groups travel whole in one node image
// (nodeimage.h) behind the entries, an entry naming its root by number.

constexpr char kImageMagic[8] = {'L', 'U', 'M', 'O', 'C', 'L', 'I', 'P'};
// imageKinds accepts only this exact number. Raise it whenever the layout of one of the structures
// below changes, or a reader would take the bytes of one layout for another.
constexpr uint32_t kImageVersion = 2;
// Shares a byte with the display size index, which uses bit 0. Index 1 with fields from a relative
// record travels as 0x81; the reader gets 1 from the low bit and the mark from the high bit.
constexpr uint8_t kFromRelativeBit = 0x80;  // in dszIndex: fields copied from a relative record

// Copied byte for byte in both directions, so field order and widths are part of the format. It
// stands at offset 0, which is why 0 can mean \"none\" in every reference. size has to equal the
// length of the data received, and firstEntry is 0 for an empty clipboard.
struct ImageHeader {
  char magic[8];
  uint32_t version;
  uint32_t size;
  uint32_t sourcePID;
  uint8_t objectType, sourceType, dszIndex, fileFlags;
  ND_DspSizEntry displaySizes[2];
  char sourceName[ND_CB_NAME_LEN];
  uint32_t firstEntry;
};
// One per clipboard entry, chained through next until 0. For keywords, help specifications and
// keys, node leads to the item itself; for the other three kinds every entry carries the same node
// offset and differs in root.
struct ImageEntry {
  uint32_t next;
  uint16_t nodeType;  // 3 keyword, 6 help specification, 9 key field; 1 record, 2 field, 21 group
  uint16_t root;      // records, fields, groups: the number of their root in the node image
  uint32_t node;      // records, fields, groups: the node image (a 32-bit length, then the image)
};

bool travelsWhole(unsigned nodeType) { return nodeType == NT_RECORD || nodeType == NT_FIELD || nodeType == NT_GROUP; }
// condKind decides which condition field counts: dsz for a display size, indicators for
// indicators, and the other stays 0. The owner is not stored, since it is an address; the reader's
// caller supplies it.
struct ImageKeyword {
  uint16_t token;
  uint8_t condKind;
  uint8_t flags;  // kwdFlags
  uint16_t dsz;
  uint16_t reserved;
  uint32_t indicators;
  uint32_t firstParm;
  uint32_t next;
};
// entries is 0 when count is 0, and the reader does not look at it then.
struct ImageIndicators {
  int16_t count;
  uint16_t reserved;
  uint32_t entries;  // 3 bytes each
};
// A nonzero text offset is what marks a text parameter for the reader, even at textLength 0;
// otherwise value is taken. Nested parameters hang from subParms in the same form.
struct ImageParm {
  uint8_t type, form;
  uint16_t textLength;
  int32_t value;
  uint32_t text;  // offset of textLength bytes; 0 for a value
  uint32_t subParms;
  uint32_t next;
};
struct ImageHelp {
  uint8_t kind;
  uint8_t reserved[3];
  uint32_t firstKeyword;
};
struct ImageKey {
  char name[ND_NAME_LEN];
  uint8_t reserved;
  uint32_t firstKeyword;
};


// Builds the image by appending to one byte vector. Items are handled by offset and never by
// pointer, because the vector may move its storage whenever it grows. An item is reserved first,
// its children are appended, and only then is it filled in with put; that order places children
// behind their parent, as ImageReader demands.
class ImageWriter {
 public:
  std::vector<unsigned char> bytes;

  template <class T>
  uint32_t reserve() {
    const uint32_t at = static_cast<uint32_t>(bytes.size());
    // resize fills the new bytes with zeros, so a reserved item reads as empty until put writes
    // it.
    bytes.resize(bytes.size() + sizeof(T));
    return at;
  }
  template <class T>
  void put(uint32_t at, const T& value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
  }
  // The data has to come from outside this vector: inserting a range of the vector into itself is
  // not allowed.
  uint32_t putBytes(const void* data, size_t n) {
    const uint32_t at = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + n);
    return at;
  }

  uint32_t parms(const ND_Parm* first) {
    uint32_t head = 0, previous = 0;
    for (const ND_Parm* p = first; p; p = p->next) {
      // Reserved before the text and the nested parameters are appended, so that both get higher
      // offsets than the parameter that refers to them.
      const uint32_t at = reserve<ImageParm>();
      ImageParm out{};
      out.type = p->parmType;
      out.form = p->parmForm;
      if (QryParmIsText(p) && p->parmValue.text) {
        // A stored length wins over the zero byte; strlen serves only when parmTextLength is 0.
        const size_t n = p->parmTextLength ? p->parmTextLength : std::strlen(p->parmValue.text);
        out.textLength = static_cast<uint16_t>(n);
        out.text = putBytes(p->parmValue.text, n);
      } else {
        out.value = p->parmForm == 8 ? 0 : p->parmValue.num32;  // an empty text has no value
      }
      out.subParms = parms(p->subParms);
      // put overwrites the whole item, next included. It therefore has to come before link, which
      // patches next in the item before this one once its successor is known.
      put(at, out);
      link(head, previous, at, offsetof(ImageParm, next));
    }
    return head;
  }

  uint32_t keywords(const ND_Keyword* first, bool chain) {
    uint32_t head = 0, previous = 0;
    // With chain false the loop ends after one keyword, as needed for a keyword entry, where the
    // keyword's neighbours are not part of the copy. A dropped keyword is passed over, so the
    // result can be 0.
    for (const ND_Keyword* k = first; k; k = chain ? k->next : nullptr) {
      if (k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)) continue;
      const uint32_t at = reserve<ImageKeyword>();
      ImageKeyword out{};
      out.token = k->token;
      out.condKind = k->condKind;
      out.flags = k->kwdFlags;
      if (k->condKind == COND_DSPSIZ) out.dsz = k->condition.dsz;
      if (k->condKind == COND_INDICATORS && k->condition.ind) {
        const ND_Ind* ind = k->condition.ind;
        // The indicators are appended after the keyword was reserved, which again keeps the
        // reference pointing forward. A negative count is written as 0; a count of 2 is followed
        // by 2 * 3 = 6 bytes.
        const uint32_t indAt = reserve<ImageIndicators>();
        ImageIndicators i{};
        i.count = ind->indCount > 0 ? ind->indCount : 0;
        if (i.count && ind->indEntries) i.entries = putBytes(ind->indEntries, static_cast<size_t>(i.count) * 3);
        put(indAt, i);
        out.indicators = indAt;
      }
      out.firstParm = parms(k->firstParm);
      put(at, out);
      link(head, previous, at, offsetof(ImageKeyword, next));
    }
    return head;
  }

 private:
  // previous is 0 only before the first item, since the header takes offset 0. With items at 100
  // and 140, the first call sets head to 100, and the second writes 140 into the next field of the
  // item at 100.
  void link(uint32_t& head, uint32_t& previous, uint32_t at, size_t nextField) {
    if (previous)
      std::memcpy(bytes.data() + previous + nextField, &at, sizeof at);
    else
      head = at;
    previous = at;
  }
};

// Reads an image; every offset is checked against the image before use,
// and must lie behind the item that names it.
class ImageReader {
 public:
  // The data is not copied, so it has to outlive the reader. Records are allocated in the given
  // file's node memory.
  ImageReader(const unsigned char* data, size_t size, ND_File* file) : data_(data), size_(size), file_(file) {}
  // Once set it stays set, and the reading loops stop at it. The methods still return what they
  // have built so far, so that the caller can attach it and delete it.
  bool failed = false;

  template <class T>
  bool get(uint32_t at, uint32_t from, T& out) {
    // The test at > size_ has to precede the subtraction, which would wrap around otherwise. With
    // 100 bytes and an item of 24, offset 76 passes (24 left) and 77 fails (23 left). Offset 0
    // fails by the first test.
    if (at <= from || at > size_ || size_ - at < sizeof(T)) return fail();
    // Copied out instead of being read in place, since texts of odd length can leave an item on an
    // unaligned address.
    std::memcpy(&out, data_ + at, sizeof out);
    return true;
  }

  ND_Parm* parms(uint32_t at, uint32_t from) {
    ND_Parm* head = nullptr;
    ND_Parm* last = nullptr;
    while (at && !failed) {
      ImageParm in{};
      if (!get(at, from, in)) return head;
      auto* p = static_cast<ND_Parm*>(ND_Add(file_, last, NT_PARM));
      if (!p) return failMemory(head);
      if (!head) head = p;
      last = p;
      // An unknown kind is replaced by 0 and the image is marked as failed, so the value from the
      // image never reaches the record.
      p->parmType = in.type <= PAR_LAST ? in.type : 0;
      if (in.type > PAR_LAST) fail();
      p->parmForm = in.form;
      if (in.text) {
        // The text has to start behind its parameter and end within the image. An offset equal to
        // size_ is accepted for an empty text only.
        if (in.text <= at || in.text > size_ || size_ - in.text < in.textLength) {
          fail();
          return head;
        }
        auto* text = static_cast<char*>(ND_Crt(file_, static_cast<unsigned short>(in.textLength + 1)));
        if (!text) return failMemory(head);
        std::memcpy(text, data_ + in.text, in.textLength);
        text[in.textLength] = '\0';
        p->parmValue.text = text;
        p->parmTextLength = in.textLength;
      } else {
        p->parmValue.num32 = in.value;
      }
      // The nested chain is measured from this parameter, not from the last one read, as its items
      // lie behind their own parent.
      if (in.subParms) p->subParms = parms(in.subParms, at);
      // Each step moves the lower limit up to the item just read, so a next that points to itself
      // or backwards is refused by get. With at = 200, a next of 200 ends the loop as a failure.
      from = at;
      at = in.next;
    }
    return head;
  }

  ND_Keyword* keywords(uint32_t at, uint32_t from, anynode* owner) {
    ND_Keyword* head = nullptr;
    ND_Keyword* last = nullptr;
    while (at && !failed) {
      ImageKeyword in{};
      if (!get(at, from, in)) return head;
      auto* k = static_cast<ND_Keyword*>(ND_Add(file_, last, NT_KEYWORD));
      if (!k) return failMemory(head);
      if (!head) head = k;
      last = k;
      k->token = in.token;
      // The owner is null for a keyword that travels alone; pasteKeywords sets it once the keyword
      // has a place.
      k->kwdOwner = owner;
      k->kwdFlags = in.flags;
      // A condition kind outside the known range becomes COND_NONE, so that the condition is not
      // read in a form it does not have, and the image fails.
      k->condKind = in.condKind <= COND_DSPSIZ ? in.condKind : static_cast<uint8_t>(COND_NONE);
      if (in.condKind > COND_DSPSIZ) fail();
      if (k->condKind == COND_DSPSIZ) k->condition.dsz = in.dsz;
      if (k->condKind == COND_INDICATORS) k->condition.ind = indicators(in.indicators, at);
      k->firstParm = parms(in.firstParm, at);
      from = at;
      at = in.next;
    }
    return head;
  }

  // Returns false so that get can mark the failure and answer in one statement.
  bool fail() {
    failed = true;
    return false;
  }

 private:
  // Hands back the part of the chain already built; returning null would lose the records read
  // before memory ran out.
  template <class T>
  T* failMemory(T* head) {
    fail();
    return head;
  }

  ND_Ind* indicators(uint32_t at, uint32_t from) {
    ImageIndicators in{};
    if (!at) {
      fail();  // a keyword conditioned on indicators must name them
      return nullptr;
    }
    if (!get(at, from, in)) return nullptr;
    // The count is signed in the image, so the negative half has to be refused before it is
    // widened to size_t below.
    if (in.count < 0 || in.count > ND_MAX_INDICATORS) {
      fail();
      return nullptr;
    }
    const size_t bytes = static_cast<size_t>(in.count) * 3;
    if (in.count && (in.entries <= at || in.entries > size_ || size_ - in.entries < bytes)) {
      fail();
      return nullptr;
    }
    auto* ind = static_cast<ND_Ind*>(ND_Add(file_, nullptr, NT_IND));
    char* entries = in.count ? static_cast<char*>(ND_Crt(file_, static_cast<unsigned short>(bytes))) : nullptr;
    // Returns the indicator record, if there is one, with its count not yet set. Count and entries
    // are stored only once both allocations have succeeded and the bytes are in place.
    if (!ind || (in.count && !entries)) {
      fail();
      return ind;
    }
    if (in.count) std::memcpy(entries, data_ + in.entries, bytes);
    ind->indCount = in.count;
    ind->indEntries = entries;
    return ind;
  }

  const unsigned char* data_;
  size_t size_;
  ND_File* file_;
};

// ---- Paste helpers -------------------------------------------------------

const char* ddsTypeName() { return DDSModel::ddsTypeName(FileRecordKind(AnyNode::designFile())); }

// The model's own check of a pasted keyword, made whether or not the
// verifier is there: parameters of known kinds with their texts, at least
// as many as the keyword needs, and only a condition the keyword may have.
bool keywordFitsVocabulary(const ND_Keyword* keyword, const KWDTBL* entry) {
  if (!entry) return false;
  // Counts the parameters of the top level; nested ones are neither counted nor checked. A keyword
  // whose entry requires 2 and that carries 1 is refused.
  unsigned count = 0;
  for (const ND_Parm* p = keyword->firstParm; p; p = p->next) {
    if (p->parmType > PAR_LAST) return false;
    if (QryParmIsText(p) && !p->parmValue.text) return false;
    ++count;
  }
  if (count < entry->required) return false;
  // Each condition kind needs its own permission bit in the keyword's table entry; a keyword
  // without a condition passes both tests.
  if (keyword->condKind == COND_INDICATORS && !(entry->condFlags & KWDC_INDICATORS)) return false;
  if (keyword->condKind == COND_DSPSIZ && !(entry->condFlags & KWDC_DSPSIZ)) return false;
  return true;
}

unsigned refusalForOwner(short ownerType) {
  switch (ownerType) {
    case NT_RECORD: return msgid::kKeywordNotForRecord;
    case NT_FIELD: return msgid::kKeywordNotForField;
    case NT_HELP: return msgid::kKeywordNotForHelp;
    case NT_KEY: return msgid::kKeywordNotForKey;
    default: return msgid::kKeywordNotHere;
  }
}

}  // namespace

// ---- ClipBoardNode --------------------------------------------------------

ClipBoardNode::ClipBoardNode(ND_ClipBoard* cb, ND_File* file, AnynodeObserver* observer, UndoStack* undo,
                             int autoDelete)
    : AnyNode(reinterpret_cast<anynode*>(cb), observer, undo, autoDelete), clipboard(cb) {
  // With a file the clipboard is started anew, which empties its entry chain. paste and fromImage
  // leave the file out to wrap a clipboard whose contents have to stay.
  if (file && cb) initialize(file);
}

void ClipBoardNode::initialize(ND_File* file) {
  // Records where the copy comes from, so that a later paste can compare file kind and display
  // sizes without the source file. The object type is not set here; setObjectType derives it from
  // the nodes added.
  clipboard->cbSourceType = static_cast<uint8_t>(FileRecordKind(file));
  setDisplaySizes(file);
  clipboard->cbFileFlags = file->fileKind[0];
  clipboard->cbFromRelativeRecord = 0;
  std::memset(clipboard->cbSourceName, 0, sizeof clipboard->cbSourceName);
  // One byte less than the field is copied, so the zeros written above always leave an end mark
  // behind a long name.
  if (file->sourceName) std::strncpy(clipboard->cbSourceName, file->sourceName, ND_CB_NAME_LEN - 1);
  // Only the head is cleared; the entries are not deleted here, and release needs the chain to
  // find them.
  clipboard->cbFirst = nullptr;
  clipboard->cbSourcePID = plat::currentProcessId();
}

void ClipBoardNode::setObjectType(anynode* node) {
  if (!node) return;
  uint8_t& t = clipboard->cbObjectType;
  switch (node->nodeType) {
    case NT_RECORD: t = kRecords; break;
    case NT_FIELD: t = t == kHelpSpecs ? kFieldsAndHelpSpecs : kFields; break;
    case NT_KEYWORD: t = kKeywords; break;
    case NT_HELP: t = t == kFields ? kFieldsAndHelpSpecs : kHelpSpecs; break;
    case NT_KEY: t = kKeys; break;
    case NT_GROUP: t = kGroups; break;
    default: break;
  }
}

IString ClipBoardNode::sourceName() const {
  // strnlen stops at the field's size, so a name that fills the field without an end mark is still
  // read within its bounds.
  return IString(std::string(clipboard->cbSourceName, strnlen(clipboard->cbSourceName, ND_CB_NAME_LEN)));
}

void ClipBoardNode::setDisplaySizes(ND_File* file) {
  std::memcpy(clipboard->cbDisplaySizes, file->dspSizes, sizeof clipboard->cbDisplaySizes);
  clipboard->cbDszIndex = file->primaryDspsiz;
}

int ClipBoardNode::supports24X80() const {
  return clipboard->cbDisplaySizes[0].rows == 24 || clipboard->cbDisplaySizes[1].rows == 24 ? 1 : 0;
}

int ClipBoardNode::supports27X132() const {
  return clipboard->cbDisplaySizes[0].rows == 27 || clipboard->cbDisplaySizes[1].rows == 27 ? 1 : 0;
}

// Decides whether the entries' pointers mean anything in this address space; paste and image
// refuse to follow them when it answers 0.
int ClipBoardNode::isOwnedHere() const { return clipboard->cbSourcePID == plat::currentProcessId() ? 1 : 0; }

ND_NodeList* ClipBoardNode::addEntry(ND_NodeList* after, ND_File* file) {
  auto* entry = static_cast<ND_NodeList*>(ND_Add(file, after, NT_NODELIST));
  if (!entry) CommonView::throwOutOfMemory();
  // With no entry to follow, the new one goes to the front and takes over whatever chain was
  // there, so that no entry is lost.
  if (!after) {
    entry->next = clipboard->cbFirst;
    clipboard->cbFirst = entry;
  }
  return entry;
}

ND_NodeList* ClipBoardNode::addNode(anynode* node, ND_File* file) {
  // CH_End finds the last entry, so nodes keep the order in which they were added. For an empty
  // chain addEntry makes the new entry the head.
  ND_NodeList* entry = addEntry(static_cast<ND_NodeList*>(CH_End(clipboard->cbFirst)), file);
  GroupAnythingNode(entry).linkNode(node);
  setObjectType(node);
  return entry;
}

std::vector<unsigned char> ClipBoardNode::image() const {
  const uint8_t kind = clipboard->cbObjectType;
  // An empty vector means that no image can be made: either the object type lies outside kRecords
  // to kKeys, or the entries hold addresses of another process.
  if (kind < kRecords || kind > kKeys || !isOwnedHere()) return {};
  ImageWriter w;
  // The header takes its place first but is written last, because firstEntry and size are known
  // only after everything else has been appended.
  const uint32_t headerAt = w.reserve<ImageHeader>();
  ImageHeader h{};
  std::memcpy(h.magic, kImageMagic, sizeof h.magic);
  h.version = kImageVersion;
  h.sourcePID = clipboard->cbSourcePID;
  h.objectType = kind;
  h.sourceType = clipboard->cbSourceType;
  h.dszIndex = static_cast<uint8_t>((clipboard->cbDszIndex & 1) | (clipboard->cbFromRelativeRecord ? kFromRelativeBit : 0));
  h.fileFlags = clipboard->cbFileFlags;
  std::memcpy(h.displaySizes, clipboard->cbDisplaySizes, sizeof h.displaySizes);
  std::memcpy(h.sourceName, clipboard->cbSourceName, sizeof h.sourceName);
  uint32_t previous = 0;
  std::vector<anynode*> whole;    // roots of the node image
  std::vector<uint32_t> wholeAt;  // the entries that name them
  for (ND_NodeList* e = clipboard->cbFirst; e; e = e->next) {
    const uint32_t at = w.reserve<ImageEntry>();
    ImageEntry entry{};
    anynode* root = e->nlRecord   ? reinterpret_cast<anynode*>(e->nlRecord)
                    : e->nlField ? reinterpret_cast<anynode*>(e->nlField)
                    : e->nlGroup ? reinterpret_cast<anynode*>(e->nlGroup)
                                 : nullptr;
    // These roots are only collected here, because they are written together in one node image
    // behind all entries. wholeAt remembers which entries have to learn its offset.
    if (root) {
      entry.nodeType = root->nodeType;
      entry.root = static_cast<uint16_t>(whole.size());
      whole.push_back(root);
      wholeAt.push_back(at);
    } else if (e->nlKeyword) {
      entry.nodeType = NT_KEYWORD;
      entry.node = w.keywords(e->nlKeyword, false);
    } else if (e->nlHelp) {
      entry.nodeType = NT_HELP;
      // Reserved before its keywords are written, so that the keywords lie behind it.
      const uint32_t helpAt = w.reserve<ImageHelp>();
      ImageHelp help{};
      help.kind = e->nlHelp->helpKind;
      help.firstKeyword = w.keywords(e->nlHelp->helpKeywords, true);
      w.put(helpAt, help);
      entry.node = helpAt;
    } else if (e->nlKey) {
      entry.nodeType = NT_KEY;
      const uint32_t keyAt = w.reserve<ImageKey>();
      ImageKey key{};
      std::memcpy(key.name, e->nlKey->keyName, sizeof key.name);
      key.firstKeyword = w.keywords(e->nlKey->keyKeywords, true);
      w.put(keyAt, key);
      entry.node = keyAt;
    }
    w.put(at, entry);
    if (previous) {
      // Patches next in the entry before this one. That entry has already been put, so the offset
      // is not overwritten again.
      std::memcpy(w.bytes.data() + previous + offsetof(ImageEntry, next), &at, sizeof at);
    } else {
      h.firstEntry = at;
    }
    previous = at;
  }
  if (!whole.empty()) {
    // root holds 16 bits, so numbers from 65536 on would have been cut when the entries were
    // filled. Returning here keeps such an image from leaving.
    if (whole.size() > 0xFFFF) return {};
    const std::vector<unsigned char> nodes = nodeimage::write(AnyNode::designFile(), whole);
    if (nodes.empty()) return {};
    const auto length = static_cast<uint32_t>(nodes.size());
    // The length word and the node image have to be adjacent: the reader takes the image from four
    // bytes behind the offset stored in the entries.
    const uint32_t blobAt = w.putBytes(&length, sizeof length);
    w.putBytes(nodes.data(), nodes.size());
    for (uint32_t at : wholeAt) std::memcpy(w.bytes.data() + at + offsetof(ImageEntry, node), &blobAt, sizeof blobAt);
  }
  h.size = static_cast<uint32_t>(w.bytes.size());
  w.put(headerAt, h);
  return w.bytes;
}

void ClipBoardNode::release(ND_ClipBoard* cb, ND_File* file) {
  if (!cb || !file) return;
  // What the entries hold is deleted before the entries themselves, as the entries are the only
  // way to reach it. The clipboard record goes last.
  for (ND_NodeList* e = cb->cbFirst; e; e = e->next) {
    if (e->nlRecord) CH_Dlt(file, e->nlRecord, nullptr, 1);
    if (e->nlField) CH_Dlt(file, e->nlField, nullptr, 1);
    if (e->nlGroup) CH_Dlt(file, e->nlGroup, nullptr, 1);
    if (e->nlKeyword) LL_Dlt(file, e->nlKeyword, nullptr);
    if (e->nlHelp) CH_Dlt(file, e->nlHelp, nullptr, 1);
    if (e->nlKey) CH_Dlt(file, e->nlKey, nullptr, 1);
  }
  LL_Dlt(file, cb->cbFirst, cb);
  CH_Dlt(file, cb, nullptr, 1);
}

bool ClipBoardNode::imageKinds(const void* data, std::size_t size, uint8_t* objectType, uint8_t* sourceType) {
  ImageHeader h{};
  // The length is tested before the header is copied, and the && chain stops at the first test
  // that fails. Since h.size has to equal size, a truncated or padded image is refused. On refusal
  // both answers are 0, and either pointer may be null.
  const bool ok = data && size >= sizeof h && (std::memcpy(&h, data, sizeof h), true) &&
                  std::memcmp(h.magic, kImageMagic, sizeof h.magic) == 0 && h.version == kImageVersion &&
                  h.size == size && h.objectType >= kRecords && h.objectType <= kKeys;
  if (objectType) *objectType = ok ? h.objectType : 0;
  if (sourceType) *sourceType = ok ? h.sourceType : 0;
  return ok;
}

ND_ClipBoard* ClipBoardNode::fromImage(const void* data, std::size_t size, ND_File* file) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  ImageHeader h{};
  // Refused before anything is allocated, so there is nothing to release on this path.
  if (!file || !imageKinds(data, size, nullptr, nullptr)) {
    showDesignerMessage(msgid::kForeignClipboard);
    return nullptr;
  }
  std::memcpy(&h, bytes, sizeof h);
  auto* cb = static_cast<ND_ClipBoard*>(ND_Add(file, nullptr, NT_CLIPBOARD));
  if (!cb) CommonView::throwOutOfMemory();
  cb->cbObjectType = h.objectType;
  cb->cbSourceType = h.sourceType;
  cb->cbDszIndex = h.dszIndex & 1;
  cb->cbFromRelativeRecord = (h.dszIndex & kFromRelativeBit) ? 1 : 0;
  cb->cbFileFlags = h.fileFlags;
  std::memcpy(cb->cbDisplaySizes, h.displaySizes, sizeof cb->cbDisplaySizes);
  std::memcpy(cb->cbSourceName, h.sourceName, sizeof cb->cbSourceName);
  // The name comes from outside, so its last byte is forced to zero whatever the image held.
  cb->cbSourceName[ND_CB_NAME_LEN - 1] = '\0';
  // The entries made below point into this process's memory, so the clipboard is marked as owned
  // here; paste would refuse it with the sender's number.
  cb->cbSourcePID = plat::currentProcessId();
  ImageReader r(bytes, size, file);
  ClipBoardNode node(cb);
  ND_NodeList* last = nullptr;
  // get wants an offset greater than from. Starting one byte below the header's end admits a first
  // entry that begins exactly at sizeof(ImageHeader) and none that overlaps the header.
  uint32_t from = sizeof(ImageHeader) - 1;  // entries lie behind the header
  uint32_t wholeAt = 0;                     // the node image, read once
  std::vector<anynode*> whole;
  std::vector<bool> wholeUsed;
  for (uint32_t at = h.firstEntry; at && !r.failed;) {
    ImageEntry e{};
    if (!r.get(at, from, e)) break;
    auto* entry = static_cast<ND_NodeList*>(ND_Add(file, last, NT_NODELIST));
    if (!entry) CommonView::throwOutOfMemory();
    if (!cb->cbFirst) cb->cbFirst = entry;
    last = entry;
    if (travelsWhole(e.nodeType)) {
      uint32_t length = 0;
      // The first such entry reads the length word and checks that this many bytes follow; get has
      // already made sure of the four bytes, so the subtraction cannot wrap. Later entries only
      // have to name the same offset, as the node image is read once.
      if (wholeAt ? e.node != wholeAt : !r.get(e.node, at, length) || size - e.node - 4 < length) {
        r.fail();
        break;
      }
      if (!wholeAt) {
        wholeAt = e.node;
        if (!nodeimage::read(bytes + e.node + 4, length, file, whole)) {
          r.fail();
          break;
        }
        wholeUsed.assign(whole.size(), false);
      }
      // Each root is named by one entry, of its own kind.
      if (e.root >= whole.size() || wholeUsed[e.root] || whole[e.root]->nodeType != e.nodeType) {
        r.fail();
        break;
      }
      wholeUsed[e.root] = true;
      anynode* root = whole[e.root];
      if (e.nodeType == NT_RECORD) entry->nlRecord = reinterpret_cast<ND_Record*>(root);
      if (e.nodeType == NT_FIELD) entry->nlField = reinterpret_cast<ND_Field*>(root);
      if (e.nodeType == NT_GROUP) entry->nlGroup = reinterpret_cast<ND_Group*>(root);
      // Repeats the step at the loop's end, which the continue skips.
      from = at;
      at = e.next;
      continue;
    }
    switch (e.nodeType) {
      case NT_KEYWORD: entry->nlKeyword = r.keywords(e.node, at, nullptr); break;
      case NT_HELP: {
        ImageHelp in{};
        // This break leaves only the switch; the loop itself ends through the failed flag that get
        // has set.
        if (!r.get(e.node, at, in)) break;
        auto* help = static_cast<ND_Help*>(ND_Add(file, nullptr, NT_HELP));
        if (!help) CommonView::throwOutOfMemory();
        // An unknown help kind is taken as HLP_NONE and does not make the image fail, unlike an
        // unknown condition or parameter kind.
        help->helpKind = in.kind <= HLP_HLPPNLGRP ? in.kind : static_cast<uint8_t>(HLP_NONE);
        help->helpKeywords = r.keywords(in.firstKeyword, e.node, reinterpret_cast<anynode*>(help));
        entry->nlHelp = help;
        break;
      }
      case NT_KEY: {
        ImageKey in{};
        if (!r.get(e.node, at, in)) break;
        auto* key = static_cast<ND_Key*>(ND_Add(file, nullptr, NT_KEY));
        if (!key) CommonView::throwOutOfMemory();
        std::memcpy(key->keyName, in.name, ND_NAME_LEN - 1);
        key->keyKeywords = r.keywords(in.firstKeyword, e.node, reinterpret_cast<anynode*>(key));
        entry->nlKey = key;
        break;
      }
      default: r.fail(); break;
    }
    from = at;
    at = e.next;
  }
  for (size_t i = 0; i < whole.size(); ++i)
    if (!wholeUsed[i]) {
      r.fail();
      // A root no entry names goes now; the others go with their entries.
      CH_Dlt(file, whole[i], nullptr, 1);
    }
  if (r.failed) {
    // What was read so far goes again; nothing of a bad image is pasted.
    release(cb, file);
    showDesignerMessage(msgid::kForeignClipboard);
    return nullptr;
  }
  return cb;
}

// ---- Paste ----------------------------------------------------------------

anynode* AnyNode::paste(ND_ClipBoard* clipboard, ND_Line* line, unsigned short row, unsigned short column,
                        anynode* at) {
  if (!clipboard) return nullptr;
  // Wrapped without a file, so the clipboard's contents stay as they are.
  ClipBoardNode cb(clipboard);
  // A clipboard of another process holds that process's addresses: it is
  // pasted only through its image (ClipBoardNode::fromImage).
  if (!cb.isOwnedHere()) {
    showDesignerMessage(msgid::kForeignClipboard);
    return nullptr;
  }
  ND_File* file = AnyNode::designFile();
  const uint8_t kind = cb.objectType();
  anynode* self = pnode();
  // The receiving node's type and the clipboard's kind choose the operation together. A node that
  // cannot hold the kind itself may pass the paste upwards, as a field does with fields to its
  // record, giving itself as the place to paste behind.
  switch (nodeType()) {
    case NT_FILE:
      if (kind == ClipBoardNode::kKeywords) return pasteKeywords(clipboard);
      if (kind == ClipBoardNode::kGroups) return pasteGroup(clipboard, reinterpret_cast<ND_Group*>(at));
      if (kind == ClipBoardNode::kRecords) return pasteRecords(clipboard, nullptr, reinterpret_cast<ND_Record*>(at));
      return nullptr;
    case NT_GROUP:
      if (kind == ClipBoardNode::kGroups) {
        AnyNode(reinterpret_cast<anynode*>(file)).paste(clipboard, line, row, column, self);
        return nullptr;
      }
      if (kind == ClipBoardNode::kRecords) {
        // The pasted records join the group they were pasted on.
        std::vector<ND_Record*> had;
        // Remembers the records that existed before, since pasteRecords reports only one of the
        // pasted ones. Whatever is in the file's chain afterwards and not in this list is new and
        // joins the group, unless it is already a member.
        for (ND_Record* r = file ? file->firstRecord : nullptr; r; r = r->next) had.push_back(r);
        anynode* pasted = pasteRecords(clipboard, nullptr, reinterpret_cast<ND_Record*>(at));
        GroupNode group(reinterpret_cast<ND_Group*>(self));
        for (ND_Record* r = file ? file->firstRecord : nullptr; r; r = r->next)
          if (std::find(had.begin(), had.end(), r) == had.end() && !group.findRecord(r, 0)) group.addRecord(r, 1);
        return pasted;
      }
      return nullptr;
    case NT_RECORD:
      switch (kind) {
        case ClipBoardNode::kRecords:
          AnyNode(reinterpret_cast<anynode*>(file)).paste(clipboard, line, row, column, self);
          return nullptr;
        case ClipBoardNode::kKeywords: return pasteKeywords(clipboard);
        case ClipBoardNode::kHelpSpecs: return pasteHelpSpecs(clipboard);
        case ClipBoardNode::kKeys: return pasteKeys(clipboard);
        case ClipBoardNode::kFields: {
          auto* record = reinterpret_cast<ND_Record*>(self);
          const unsigned short size = file ? (file->primaryDspsiz & 1) : 0;
          ND_NodeList* placed = PasteFlds(line, record, clipboard, row, column, size, reinterpret_cast<ND_Field*>(at));
          // The first placed field answers: the outline and details pages
          // sound when a paste gives nothing.
          anynode* first = placed ? reinterpret_cast<anynode*>(placed->nlField) : nullptr;
          // Frees the list that PasteFlds returned but not the fields it names. next is read first
          // because the entry is gone after ND_Dlt.
          for (ND_NodeList* e = placed; e;) {
            ND_NodeList* next = e->next;
            ND_Dlt(file, e);
            e = next;
          }
          return first;
        }
        default: return nullptr;
      }
    case NT_FIELD:
      if (kind == ClipBoardNode::kKeywords) return pasteKeywords(clipboard);
      if (kind == ClipBoardNode::kFields) {
        auto* owner = reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(self)->fieldRecord);
        AnyNode(owner).paste(clipboard, line, row, column, self);
      }
      return nullptr;
    case NT_KEYWORD:
      if (kind == ClipBoardNode::kKeywords)
        if (AnyNode* owner = CreateNode(parentNode())) {
          owner->paste(clipboard, nullptr, 0, 0, nullptr);
          delete owner;
        }
      return nullptr;
    case NT_HELP:
      if (kind == ClipBoardNode::kHelpSpecs)
        AnyNode(parentNode()).paste(clipboard, nullptr, 0, 0, nullptr);
      return nullptr;
    case NT_KEY:
      if (kind == ClipBoardNode::kKeys)
        AnyNode(reinterpret_cast<anynode*>(reinterpret_cast<ND_Key*>(self)->keyRecord))
            .paste(clipboard, nullptr, 0, 0, nullptr);
      return nullptr;
    default: return nullptr;
  }
}

void* AnyNode::nodeLinkAtEnd(anynode* node, anynode* parent, anynode*** cell, anynode** last) {
  // The head cell and the chain's end are looked up on the first call only. Pasting X and Y onto
  // A, B finds B once, links X behind B, then Y behind X, as last has moved to X. Null comes back
  // when the parent keeps no chain of this type.
  if (!*cell) *cell = reinterpret_cast<anynode**>(QryHdrPtr(parent, node->nodeType));
  if (!*cell) return nullptr;
  if (!*last) *last = static_cast<anynode*>(CH_End(**cell));
  void* linked = NodeLink(node, *last, node->nodeType);
  // Only an empty chain has no last node; then the new node also becomes the head.
  if (!*last) **cell = node;
  *last = node;
  return linked;
}

anynode* AnyNode::pasteKeywords(ND_ClipBoard* clipboard) {
  ND_File* file = AnyNode::designFile();
  if (!file || !clipboard) return nullptr;
  const IString designName(QrySrcName(file));
  // The verifier checks each pasted keyword with the DDS rules when its
  // entry is there; the model's own check runs in any case.
  LumoKeywordCheckFn verifier = nullptr;
  // The library object stays in scope until the function ends, because the loop calls an entry
  // loaded from it. If the library or the entry is missing, verifier stays null and the paste goes
  // on.
  DynamicLinkLibrary library(LUMO_VERIFIER_LIBRARY, 0, nullptr, IString(), 0, IString("ZOLERROR.LOG"));
  void (*entry)() = nullptr;
  if (library.isOK() && library.LoadProc(LUMO_KWD_CHECK_ENTRY, entry, 0, nullptr, IString(), 0, IString("ZOLERROR.LOG")))
    verifier = reinterpret_cast<LumoKeywordCheckFn>(entry);
  anynode* self = pnode();
  const short ownerType = nodeType();
  anynode** cell = nullptr;
  anynode* last = nullptr;
  anynode* result = nullptr;
  for (ND_NodeList* e = clipboard->cbFirst; e; e = e->next) {
    // Cleared for every entry, so the answer tells about the last entry alone: it is null when
    // that one was refused, even if earlier ones were pasted.
    result = nullptr;
    // A copy is pasted, not the clipboard's own keyword, so the same clipboard can be pasted
    // again.
    auto* copied = e->nlKeyword ? static_cast<ND_Keyword*>(CH_Cpy(file, e->nlKeyword)) : nullptr;
    if (!copied) continue;
    const auto token = static_cast<tokens>(copied->token);
    const char* name = keywordName(token);
    unsigned refusal = 0;
    // The tests run from the file kind to the owner to the parameters, and the first that fails
    // gives the one message shown for this keyword.
    if (!isKeywordValidForDDSType(token, FileRecordKind(file))) {
      showDesignerMessageBox(msgid::kKeywordNotForFileKind, {name, ddsTypeName()});
      refusal = 1;
    } else if (!isKeywordValidForNodeType(token, ownerType)) {
      showDesignerMessageBox(refusalForOwner(ownerType), {name});
      refusal = 1;
    } else if (!keywordFitsVocabulary(copied, keywordTableEntry(token))) {
      showDesignerMessageBox(msgid::kPastedKeywordInvalid, {name});
      refusal = 1;
    }
    if (refusal) {
      // The copy has not been linked yet, so it can be deleted without mending a chain.
      CH_Dlt(file, copied, nullptr, 1);
      continue;
    }
    // Linking and setting the owner come before the verifier and the announcement, so both meet a
    // keyword that is already in its place.
    nodeLinkAtEnd(reinterpret_cast<anynode*>(copied), self, &cell, &last);
    copied->kwdOwner = self;
    if (verifier) verifier(designName.c_str(), file, copied, self);
    notifyWithData(changeid::kKeywordBack, copied, 1);
    result = reinterpret_cast<anynode*>(copied);
  }
  return result;
}

anynode* AnyNode::pasteHelpSpecs(ND_ClipBoard* clipboard) {
  ND_File* file = AnyNode::designFile();
  if (!file || !clipboard) return nullptr;
  // Help belongs to display-file records that are no subfile or message subfile.
  auto* record = reinterpret_cast<ND_Record*>(pnode());
  try {
    // Refuses by throwing an IException, which is turned here into a frame message and a warning
    // sound; no entry has been copied at that point.
    HelpNode::checkMayHaveHelp(file, record);
  } catch (const IException& refused) {
    CommonView::displayFrameMessage(IString(refused.text()));
    makeSound(warningSound);
    return nullptr;
  }
  anynode** cell = nullptr;
  anynode* last = nullptr;
  anynode* result = nullptr;
  for (ND_NodeList* e = clipboard->cbFirst; e; e = e->next) {
    result = nullptr;
    auto* copied = e->nlHelp ? static_cast<ND_Help*>(CH_Cpy(file, e->nlHelp)) : nullptr;
    if (!copied) continue;
    copied->helpOwner = record;
    // The keywords have to name the copy as their owner, since parentNode climbs from a keyword
    // through kwdOwner.
    for (ND_Keyword* k = copied->helpKeywords; k; k = k->next) k->kwdOwner = copied;
    // The area must fit this file's display sizes and its help kind the file's.
    if (!HelpNode(copied).verifyPaste(file)) {
      makeSound(warningSound);
      CH_Dlt(file, copied, nullptr, 1);
      continue;
    }
    nodeLinkAtEnd(reinterpret_cast<anynode*>(copied), pnode(), &cell, &last);
    notifyWithData(changeid::kHelpBack, copied, 1);
    result = reinterpret_cast<anynode*>(copied);
  }
  return result;
}

anynode* AnyNode::pasteKeys(ND_ClipBoard* clipboard) {
  ND_File* file = AnyNode::designFile();
  if (!file || !clipboard) return nullptr;
  // Keys are accepted for physical files only; for another kind one message covers the whole
  // clipboard.
  if (FileRecordKind(file) != DDS_PF) {
    showDesignerMessageBox(msgid::kKeysOnlyInPhysical, {ddsTypeName()});
    return nullptr;
  }
  auto* record = reinterpret_cast<ND_Record*>(pnode());
  anynode** cell = nullptr;
  anynode* last = nullptr;
  anynode* result = nullptr;
  for (ND_NodeList* e = clipboard->cbFirst; e; e = e->next) {
    result = nullptr;
    auto* copied = e->nlKey ? static_cast<ND_Key*>(CH_Cpy(file, e->nlKey)) : nullptr;
    if (!copied) continue;
    // Dropped keys do not count, so a key that was deleted earlier can be pasted again.
    bool hasKey = false;
    for (ND_Key* k = record->recKeyFields; k; k = k->next)
      hasKey = hasKey || (!(k->nodeFlags & ND_DROPPED) && std::strcmp(k->keyName, copied->keyName) == 0);
    // A key names a field of its record. A key whose name has no field there is refused with its
    // own message, before the duplicate test.
    if (!QryFldPtr(record, copied->keyName)) {
      showDesignerMessageBox(msgid::kKeyWithoutField, {copied->keyName});
      CH_Dlt(file, copied, nullptr, 1);
      continue;
    }
    if (hasKey) {
      showDesignerMessageBox(msgid::kKeyAlreadyThere, {copied->keyName});
      CH_Dlt(file, copied, nullptr, 1);
      continue;
    }
    nodeLinkAtEnd(reinterpret_cast<anynode*>(copied), pnode(), &cell, &last);
    copied->keyRecord = record;
    for (ND_Keyword* k = copied->keyKeywords; k; k = k->next) k->kwdOwner = copied;
    notifyWithData(changeid::kKeyBack, copied, 1);
    result = reinterpret_cast<anynode*>(copied);
  }
  return result;
}

anynode* AnyNode::pasteRecords(ND_ClipBoard* clipboard, ND_NodeList*, ND_Record* at) {
  ND_File* file = AnyNode::designFile();
  if (!file || !clipboard) return nullptr;
  auto* fileNode = reinterpret_cast<anynode*>(file);
  // Without a given place the records go behind the last one. The result is null for a file
  // without records, and the first pasted record then becomes the head.
  ND_Record* after = at ? at : static_cast<ND_Record*>(CH_End(file->firstRecord));
  ND_Record* result = nullptr;
  // Records of a display file with other display sizes are brought in line
  // with this one's; the clipboard keeps the sizes of the file they left.
  ND_File source{};
  std::memcpy(source.dspSizes, clipboard->cbDisplaySizes, sizeof source.dspSizes);
  source.primaryDspsiz = clipboard->cbDszIndex;
  bool sizesDiffer = false;
  if (FileRecordKind(file) == DDS_DSPF && clipboard->cbSourceType == DDS_DSPF)
    for (int i = 0; i < 2; ++i)
      sizesDiffer = sizesDiffer || source.dspSizes[i].defined != file->dspSizes[i].defined;
  for (ND_NodeList* e = clipboard->cbFirst; e; e = e->next) {
    auto* copied = e->nlRecord ? static_cast<ND_Record*>(CH_Cpy(file, e->nlRecord)) : nullptr;
    if (!copied) {
      result = nullptr;
      continue;
    }
    NodeLink(copied, after, NT_RECORD);
    if (!after) file->firstRecord = copied;
    // A control record pasted behind its subfile record keeps the pair.
    copied->prev = after;
    // The copy is already in the chain, so it is passed as self to keep it from clashing with its
    // own name.
    if (!isNameUnique(file->firstRecord, IString(copied->recName), copied)) {
      // Emptied before defaultName runs, which searches the chain that already contains this copy.
      copied->recName[0] = '\0';
      std::snprintf(copied->recName, ND_NAME_LEN, "%s", defaultName(fileNode, Settings::defaultRecordNamePrefix()));
    }
    if (sizesDiffer) RecordNode(copied).reset(&source, file, DDS_DSPF);
    SetRecChanged(copied, 1);
    AnyNode(fileNode).notifyWithData(changeid::kRecordBack, copied, 1);
    // Moving the place along keeps the clipboard's order: R1 and R2 pasted behind A give A, R1,
    // R2.
    after = result = copied;
  }
  return reinterpret_cast<anynode*>(result);
}

anynode* AnyNode::pasteGroup(ND_ClipBoard* clipboard, ND_Group*) {
  ND_File* file = AnyNode::designFile();
  if (!file || !clipboard) return nullptr;
  anynode* result = nullptr;
  for (ND_NodeList* e = clipboard->cbFirst; e; e = e->next) {
    if (!e->nlGroup) continue;
    // The new group holds the records of this file that bear the names of
    // the copied group's records.
    GroupNode group(static_cast<ND_Group*>(nullptr));
    for (ND_RecLst* entry = e->nlGroup->grpRecords; entry; entry = entry->next)
      if (entry->rlsRecord && !(entry->nodeFlags & ND_DROPPED))
        if (ND_Record* r = QryRcdPtr(file, entry->rlsRecord->recName))
          if (!group.findRecord(r, 0)) group.addRecord(r, 0);  // a subfile pair came in with its first record
    // With several groups on the clipboard the last one is the answer; entries without a group
    // leave the answer unchanged.
    result = group.pnode();
  }
  return result;
}

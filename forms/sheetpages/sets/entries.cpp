// The library's plain entries, bound by name by the designer's client and
// views: the properties window, its page, and the page-set factories of the
// six viewer kinds.
#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/notifier.h"
#include "forms/sheetpages/props/sheet.h"
#include "forms/sheetpages/sets/catalogue.h"
#include "forms/sheetpages/sets/pagesets.h"
#include "platform/win/exports.h"

namespace {

AnynodeViewer* sp_anv = nullptr;

constexpr unsigned kSflRcdNbr = 202, kSflRolVal = 204;
constexpr unsigned long kKeyFieldPage = 34;

// Keyword ids with a page set of their own, and those with the plain one.
constexpr unsigned short kOwn[] = {
    2, 379, 458, 507, 3, 4, 5, 6, 10, 11, 62, 63, 64, 65, 66, 67, 69, 70, 384, 462, 71, 73, 74, 78, 387, 465,
    80, 84, 391, 85, 89, 91, 92, 96, 97, 98, 99, 100, 102, 107, 112, 115, 116, 117, 118, 119, 120, 121, 122,
    123, 125, 127, 539, 137, 138, 139, 140, 141, 142, 143, 144, 145, 148, 149, 155, 156, 157, 158, 160, 161,
    162, 165, 401, 487, 166, 402, 550, 167, 403, 551, 172, 173, 174, 176, 177, 179, 193, 195, 196, 208, 209,
    210, 216, 222, 411, 499, 223, 397, 476, 529, 508, 511, 513, 515, 517, 520, 521, 524, 530, 531, 541, 544,
    546, 547, 548, 549, 552, 553, 554, 555, 561};
constexpr unsigned short kPlain[] = {
    1,   7,   8,   9,   12,  13,  68,  72,  79,  81,  86,  87,  90,  101, 103, 105, 106, 109, 110, 111, 113,
    114, 126, 128, 129, 130, 131, 132, 133, 134, 146, 150, 151, 152, 153, 154, 159, 163, 164, 168, 169, 170,
    171, 175, 178, 180, 181, 184, 186, 187, 191, 197, 199, 203, 204, 205, 206, 211, 213, 217, 218, 219, 220,
    221, 227, 378, 381, 383, 390, 392, 395, 396, 399, 400, 405, 410, 413, 457, 459, 461, 469, 470, 471, 474,
    475, 478, 484, 485, 491, 498, 501, 509, 512, 516, 523, 527, 528, 533, 538, 545, 557, 560, 562};

bool listed(const unsigned short* first, const unsigned short* last, unsigned id) {
  return id != 0 && std::find(first, last, static_cast<unsigned short>(id)) != last;
}

// Makes a page set; a failed allocation or construction gives null.
template <class Set, class Record>
NotebookPages* make(AnyNode* node, IWindow* notebook) {
  if (!node) return nullptr;
  auto* record = reinterpret_cast<Record*>(node->pnode());
  NotebookPages* made = nullptr;
  guarded([&] {
    made = new (std::nothrow) Set(record, dynamic_cast<PropertiesNotebook*>(notebook));
    return 1;
  });
  return made;
}

// The page of the owner's notebook on which a keyword is edited, 0 when it
// has a notebook of its own: the keyword table's entry, else the first row
// of the applicability table that names one.
unsigned long ownerPageOf(unsigned token) {
  const KWDTBL* entry = keywordTableEntry(static_cast<tokens>(token));
  if (entry && entry->page) return entry->page;
  for (uint32_t i = 0; i < NKWDS; ++i)
    if (kwdtbl[i].token == token && kwdtbl[i].page) return kwdtbl[i].page;
  return 0;
}

// When the design is unloaded, before its records are freed: the shown
// viewer and the window's page sets observe nodes of it, so they go first.
class UnloadWatch : public IObserver {
 public:
  UnloadWatch() { handleNotificationsFor(DDSModel::loadNotifier); }
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override {
    if (event.notificationId() != FileLoadNotifier::FileUnLoaded) return *this;
    guarded([] {
      if (PropertiesWindow* window = PropertiesWindow::propWindow()) {
        window->notebook().removeAllPages();
        window->close();
      }
      delete sp_anv;
      sp_anv = nullptr;
      return 1;
    });
    return *this;
  }
};

void watchUnload() { static UnloadWatch watch; }

}  // namespace

KeywordPageSet keywordPageSetOf(unsigned id) {
  // The dense ranges of the vocabulary first; what lies outside them is a
  // command key or unknown.
  const bool inRanges = (id >= 1 && id <= 13) || (id >= 62 && id <= 227) || (id >= 378 && id <= 413) ||
                        (id >= 457 && id <= 562);
  if (inRanges) {
    if (listed(std::begin(kOwn), std::end(kOwn), id)) return KeywordPageSet::own;
    if (listed(std::begin(kPlain), std::end(kPlain), id)) return KeywordPageSet::plain;
    return KeywordPageSet::unknown;
  }
  if (id >= 14 && id <= 61) return KeywordPageSet::commandKey;
  return KeywordPageSet::unknown;
}

AnynodeViewer* currentPropertiesViewer() { return sp_anv; }

extern "C" {

PLAT_EXPORT void showPropertiesWindow(anynode* node, int updateOnly) {
  guarded([&] {
    watchUnload();
    // The old viewer goes once the new one is made: a new viewer at the old
    // one's address would read as the same focus and be dropped.
    std::unique_ptr<AnynodeViewer> previous(sp_anv);
    sp_anv = nullptr;
    unsigned long page = 0;
    // A keyword edited on a page of its owner shows the owner at that page.
    if (node && node->nodeType == NT_KEYWORD) {
      auto* keyword = reinterpret_cast<ND_Keyword*>(node);
      anynode* owner = static_cast<anynode*>(keyword->kwdOwner);
      const unsigned long ownersPage = ownerPageOf(keyword->token);
      if (ownersPage > 0 && owner) {
        page = ownersPage;
        node = owner;
        if ((keyword->token == kSflRcdNbr || keyword->token == kSflRolVal) && owner->nodeType == NT_FIELD) {
          auto* record = reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(owner)->fieldRecord);
          if (record) node = record;
        }
      }
    }
    if (node && node->nodeType == NT_KEY) page = kKeyFieldPage;
    sp_anv = createViewer(node);
    if (!sp_anv) return 0;
    if (!updateOnly) openPropertiesWindow(sp_anv, page);
    CommonView::selectNotify(MNotifier::GotFocus, sp_anv);
    if (page && updateOnly) PropertiesWindow::showPage(static_cast<unsigned>(page));
    return 1;
  });
}

PLAT_EXPORT void showNotebookPage(unsigned int page) {
  guarded([&] {
    PropertiesWindow::showPage(page);
    return 1;
  });
}

PLAT_EXPORT IWindow* propWindow__16PropertiesWindowFv() { return PropertiesWindow::propWindow(); }

PLAT_EXPORT NotebookPages* FileViewergetNotebookPages(AnyNode* node, IWindow* notebook) {
  switch (DDSModel::ddsType()) {
    case DDS_DSPF: return make<DspfFilePages, ND_File>(node, notebook);
    case DDS_PRTF: return make<PrtfFilePages, ND_File>(node, notebook);
    case DDS_PF: return make<PfFilePages, ND_File>(node, notebook);
    default: return nullptr;
  }
}

PLAT_EXPORT NotebookPages* RecordViewergetNotebookPages(AnyNode* node, IWindow* notebook) {
  if (!node) return nullptr;
  RecordNode record(reinterpret_cast<ND_Record*>(node->pnode()));
  if (record.isSFLMSG() || record.isSFLMSGCTL()) return make<MsgSubfileRecPages, ND_Record>(node, notebook);
  if (record.isSFL() || record.isSFLCTL()) return make<SubfileRecPages, ND_Record>(node, notebook);
  if (record.isUSRDFN()) return make<UserDefinedPages, ND_Record>(node, notebook);
  return make<StdRecordPages, ND_Record>(node, notebook);
}

PLAT_EXPORT NotebookPages* FieldViewergetNotebookPages(AnyNode* node, IWindow* notebook) {
  if (!node) return nullptr;
  FieldNode field(reinterpret_cast<ND_Field*>(node->pnode()));
  if (field.isSourceReferenceField() || field.isDBReferenceField())
    return make<ReferenceFieldPages, ND_Field>(node, notebook);
  // A database field's kind follows its data type.
  switch (kwdFieldType(reinterpret_cast<ND_Field*>(node->pnode()))) {
    case 0:
      // The compiler leaves a constant that takes its text from MSGCON a
      // text constant.
      if (field.findKeyword(TK_MSGCON) || field.findKeyword(TK_PRTF_MSGCON))
        return make<MessageConstantPages, ND_Field>(node, notebook);
      return make<TextConstantPages, ND_Field>(node, notebook);
    case 6: return make<MessageConstantPages, ND_Field>(node, notebook);
    case 2: case 3: case 4: case 5: case 7: return make<ConstantFieldPages, ND_Field>(node, notebook);
    case 15: return make<DateFieldPages, ND_Field>(node, notebook);
    case 16: return make<TimeFieldPages, ND_Field>(node, notebook);
    case 17: return make<TimestampFieldPages, ND_Field>(node, notebook);
    default: return make<NamedFieldPages, ND_Field>(node, notebook);
  }
}

PLAT_EXPORT NotebookPages* KeywordViewergetNotebookPages(AnyNode* node, IWindow* notebook) {
  if (!node) return nullptr;
  auto* keyword = reinterpret_cast<ND_Keyword*>(node->pnode());
  // The keyword pages' catalogue chooses the set; the sets below serve
  // when it can make none.
  NotebookPages* fromCatalogue = nullptr;
  guarded([&] {
    fromCatalogue = catalogueKeywordPages(keyword, dynamic_cast<PropertiesNotebook*>(notebook));
    return 1;
  });
  if (fromCatalogue) return fromCatalogue;
  switch (keywordPageSetOf(keyword ? keyword->token : 0)) {
    case KeywordPageSet::own: return make<OwnKeywordPages, ND_Keyword>(node, notebook);
    case KeywordPageSet::plain: return make<BasicKeywordPages, ND_Keyword>(node, notebook);
    case KeywordPageSet::commandKey: return make<CommandKeyKeywordPages, ND_Keyword>(node, notebook);
    case KeywordPageSet::unknown: break;
  }
  return make<UnknownKeywordPages, ND_Keyword>(node, notebook);
}

PLAT_EXPORT NotebookPages* HelpViewergetNotebookPages(AnyNode* node, IWindow* notebook) {
  return make<HelpSpecPages, ND_Help>(node, notebook);
}

PLAT_EXPORT NotebookPages* GroupViewergetNotebookPages(AnyNode* node, IWindow* notebook) {
  return make<StdGroupPages, ND_Group>(node, notebook);
}

}  // extern "C"

// Inside the node store: what its parts share.
#pragma once

#include <cstdint>
#include <type_traits>

#include "forms/formworkspace/formworkspace.h"
#include "platform/win/exports.h"

namespace nodestore {

// Records the reason of a refused request in the file's node space.
void setLastError(ND_File* file, uint32_t code);

// True when `block` is a live block of the store: of the file's node space,
// of the heap or of another node space.
PLAT_TEST_EXPORT bool isBlock(ND_File* file, const void* block);

// Size of a live block (isBlock must have said so).
size_t blockSize(const void* block);

// Frees the records and blocks that hang on `node` (not the node itself).
void freeDependants(ND_File* file, anynode* node);

// Takes `node` out of its chain; `previous` is its predecessor or null.
void unlinkNode(anynode* node, anynode* previous);

// The node type of the record a cell of type T* refers to; kAnyNodeType for
// a cell that may refer to records of several kinds.
constexpr uint16_t kAnyNodeType = 0xFFFF;
template <class T>
constexpr uint16_t nodeTypeOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, ND_Record>) return NT_RECORD;
  else if constexpr (std::is_same_v<U, ND_Field>) return NT_FIELD;
  else if constexpr (std::is_same_v<U, ND_Keyword>) return NT_KEYWORD;
  else if constexpr (std::is_same_v<U, ND_Parm>) return NT_PARM;
  else if constexpr (std::is_same_v<U, ND_Ind>) return NT_IND;
  else if constexpr (std::is_same_v<U, ND_Help>) return NT_HELP;
  else if constexpr (std::is_same_v<U, ND_Join>) return NT_JOIN;
  else if constexpr (std::is_same_v<U, ND_Sltomt>) return NT_SLTOMT;
  else if constexpr (std::is_same_v<U, ND_Key>) return NT_KEY;
  else if constexpr (std::is_same_v<U, ND_Ref>) return NT_REF;
  else if constexpr (std::is_same_v<U, ND_Fldtext>) return NT_FLDTEXT;
  else if constexpr (std::is_same_v<U, ND_Comment>) return NT_COMMENT;
  else if constexpr (std::is_same_v<U, ND_IndSet>) return NT_INDSET;
  else if constexpr (std::is_same_v<U, ND_RecLst>) return NT_RECLST;
  else if constexpr (std::is_same_v<U, ND_Group>) return NT_GROUP;
  else if constexpr (std::is_same_v<U, ND_WebSetting>) return NT_WEBSETTING;
  else if constexpr (std::is_same_v<U, ND_DspSiz> || std::is_same_v<U, ND_NamePos> || std::is_same_v<U, KwdDspsizCond>)
    return NT_POSITION;
  else return kAnyNodeType;
}
template <class Cell>
constexpr uint16_t cellNodeType() {
  return nodeTypeOf<std::remove_pointer_t<std::remove_reference_t<Cell>>>();
}

// How a record holds what hangs on it.
enum class Owned {
  Chain,  // a chain of records, each deleted or copied in turn
  One,    // one record
  Block   // a block of the store (a pointer that is no block is left alone)
};

// Calls visit(cell, kind, type) for every cell of `node` that holds something
// the record owns (type: the node type of what it holds, 0 for a block). This one list serves deletion and copying.
template <class Visit>
void forEachOwned(anynode* node, Visit&& visit) {
  auto chain = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Owned::Chain, cellNodeType<decltype(cell)>()); };
  auto one = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Owned::One, cellNodeType<decltype(cell)>()); };
  auto block = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Owned::Block, uint16_t{0}); };
  switch (node->nodeType) {
    case NT_RECORD: {
      auto* r = reinterpret_cast<ND_Record*>(node);
      chain(r->recKeywords);
      chain(r->recFields);
      chain(r->recHelps);
      chain(r->recJoins);
      chain(r->recSelectOmits);
      chain(r->recKeyFields);
      chain(r->recComments);
      chain(r->samples);
      chain(r->webSettings);
      one(r->timeStamp);
      block(r->respInds);
      block(r->optInds);
      break;
    }
    case NT_FIELD: {
      auto* f = reinterpret_cast<ND_Field*>(node);
      chain(f->fieldKeywords);
      chain(f->fieldComments);
      chain(f->fieldText);
      chain(f->webSettings);
      one(f->fieldIndicators);
      one(f->fieldRef);
      one(f->altLocation);
      block(f->constText);
      block(f->dftText);
      block(f->msgText);
      break;
    }
    case NT_KEYWORD: {
      auto* k = reinterpret_cast<ND_Keyword*>(node);
      chain(k->firstParm);
      chain(k->kwdComments);
      if (k->condKind == COND_INDICATORS) one(k->condition.ind);
      one(k->condSizeName);
      break;
    }
    case NT_PARM: {
      auto* p = reinterpret_cast<ND_Parm*>(node);
      chain(p->subParms);
      one(p->namePosition);
      // A text value is a block of the store; numbers and tokens never match
      // a live block.
      block(p->parmValue.ptr);
      break;
    }
    case NT_IND:
      block(reinterpret_cast<ND_Ind*>(node)->indEntries);
      break;
    case NT_HELP: {
      auto* h = reinterpret_cast<ND_Help*>(node);
      chain(h->helpKeywords);
      chain(h->helpCmt);
      break;
    }
    case NT_JOIN: {
      auto* j = reinterpret_cast<ND_Join*>(node);
      chain(j->joinKeywords);
      chain(j->joinComments);
      break;
    }
    case NT_SLTOMT: {
      auto* so = reinterpret_cast<ND_Sltomt*>(node);
      chain(so->soKeywords);
      chain(so->soComments);
      break;
    }
    case NT_KEY: {
      auto* k = reinterpret_cast<ND_Key*>(node);
      chain(k->keyKeywords);
      chain(k->keyComments);
      break;
    }
    case NT_FLDTEXT: {
      auto* t = reinterpret_cast<ND_Fldtext*>(node);
      block(t->text);
      block(t->altText);
      block(t->name);
      break;
    }
    case NT_INDSET: {
      auto* is = reinterpret_cast<ND_IndSet*>(node);
      one(is->setIndicators);
      one(is->setPendingIndicators);
      break;
    }
    case NT_GROUP: {
      auto* g = reinterpret_cast<ND_Group*>(node);
      chain(g->grpRecords);
      chain(g->grpCmtChain);
      chain(g->webSettings);
      break;
    }
    case NT_WEBSETTING:
      block(reinterpret_cast<ND_WebSetting*>(node)->wsValue);
      break;
    default:
      break;
  }
}

// How a record refers to another record it does not own.
enum class Link {
  Owner,   // the record it belongs to (a copy keeps the source's when outside the copy)
  Sibling  // a neighbour in an order; a link that leads out of a copy ends
};

// Calls visit(cell, kind, type) for every cell of `node` that refers to a
// record it does not own. With forEachOwned and the header's chain links this
// names every pointer that a record may hold, apart from the loose ones
// that nodeimage drops (the notifier, shadows, cached texts, handles).
template <class Visit>
void forEachLink(anynode* node, Visit&& visit) {
  auto owner = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Link::Owner, cellNodeType<decltype(cell)>()); };
  auto sibling = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Link::Sibling, cellNodeType<decltype(cell)>()); };
  switch (node->nodeType) {
    case NT_RECORD: {
      auto* r = reinterpret_cast<ND_Record*>(node);
      owner(r->recSkipBefore);
      owner(r->recSkipAfter);
      owner(r->recSpaceBefore);
      owner(r->recSpaceAfter);
      for (_wdw_info_& w : r->recWindow) owner(w.wdwKeyword);
      sibling(r->recDisplayFirst);
      break;
    }
    case NT_FIELD: {
      auto* f = reinterpret_cast<ND_Field*>(node);
      owner(f->fieldRecord);
      sibling(f->fieldPrevious);
      sibling(f->fieldDisplayNext);
      owner(f->skipA);
      owner(f->skipB);
      owner(f->spaceA);
      owner(f->spaceB);
      break;
    }
    case NT_KEYWORD: {
      auto* k = reinterpret_cast<ND_Keyword*>(node);
      owner(k->kwdOwner);
      sibling(k->nextSorted);
      sibling(k->prevSorted);
      break;
    }
    case NT_HELP: {
      auto* h = reinterpret_cast<ND_Help*>(node);
      owner(h->helpOwner);
      owner(h->helpAreaKwd[0]);
      owner(h->helpAreaKwd[1]);
      break;
    }
    case NT_KEY: owner(reinterpret_cast<ND_Key*>(node)->keyRecord); break;
    case NT_FLDTEXT: owner(reinterpret_cast<ND_Fldtext*>(node)->owner); break;
    case NT_RECLST: {
      auto* e = reinterpret_cast<ND_RecLst*>(node);
      owner(e->rlsGroup);
      owner(e->rlsWindow.wdwKeyword);
      break;
    }
    case NT_WEBSETTING: owner(reinterpret_cast<ND_WebSetting*>(node)->wsOwner); break;
    default: break;
  }
}

}  // namespace nodestore

// Creation and deletion of keywords and their parameters.
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"

#include <cstring>

namespace {

ND_File* fileOf(PMINFO* context) { return context ? context->file : nullptr; }

// Links a keyword into the chain of its owner's keywords of the same token,
// in chain order.
void linkSorted(ND_Keyword* head, ND_Keyword* keyword) {
  ND_Keyword* before = nullptr;
  for (ND_Keyword* k = head; k && k != keyword; k = k->next)
    if (k->token == keyword->token) before = k;
  ND_Keyword* after = nullptr;
  for (ND_Keyword* k = keyword->next; k; k = k->next)
    if (k->token == keyword->token) {
      after = k;
      break;
    }
  keyword->prevSorted = before;
  keyword->nextSorted = after;
  if (before) before->nextSorted = keyword;
  if (after) after->prevSorted = keyword;
}

// Stores a value in a new parameter; a text is copied into the node store.
bool storeValue(ND_File* file, ND_Parm* parm, const parminfo& value) {
  parm->parmForm = value.form;
  if (!value.isText) {
    parm->parmValue = value.value;
    return true;
  }
  const char* text = value.value.text ? value.value.text : "";
  size_t length = value.textLength ? value.textLength : std::strlen(text);
  if (length >= 0xFFFF) return false;
  auto* copy = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(length + 1)));
  if (!copy) return false;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  parm->parmValue.text = copy;
  parm->parmTextLength = static_cast<uint16_t>(length);
  return true;
}

// A new parameter in the chain at `head`: first for position 1 or an empty
// chain, else at the end.
ND_Parm* createParm(ND_File* file, ND_Parm** head, const char* linenum, par_type kind,
                    const parminfo& value, unsigned short position) {
  ND_Parm* after = (position == 1 || !*head) ? nullptr : static_cast<ND_Parm*>(CH_End(*head));
  auto* parm = static_cast<ND_Parm*>(ND_Add(file, after, NT_PARM));
  if (!parm) return nullptr;
  parm->parmType = kind;
  std::memcpy(parm->linenum, linenum, ND_LINENUM_LEN);
  if (!storeValue(file, parm, value)) {
    CH_Dlt(file, parm, after, 1);
    return nullptr;
  }
  if (!after) {
    parm->next = *head;
    *head = parm;
  }
  return parm;
}

}  // namespace

extern "C" {

unsigned short QryKwdToken(ND_Keyword* keyword) { return keyword ? keyword->token : 0; }

par_type QryParmType(ND_Parm* parm) { return parm ? parm->parmType : 0; }

uint32_t QryParmVal(ND_Parm* parm) { return parm ? static_cast<uint32_t>(parm->parmValue.num32) : 0; }

void* CrtMemBlock(ND_File* file, unsigned short size) { return ND_Crt(file, size); }

void FreeMemBlock(ND_File* file, void* block) {
  if (block) ND_Dlt(file, block);
}

ND_Keyword* CrtKwd(PMINFO* context, void* owner, tokens token, ND_Ind* indicators,
                   unsigned short position, ND_Keyword** place) {
  ND_File* file = fileOf(context);
  auto** head = reinterpret_cast<ND_Keyword**>(NodeChainHead(owner, NT_KEYWORD));
  if (!head) return nullptr;
  // Behind the keyword that `place` names; else first for position 1 or an
  // empty chain, else at the end.
  ND_Keyword* after = nullptr;
  if (place && *place)
    after = *place;
  else if (position != 1 && *head)
    after = static_cast<ND_Keyword*>(CH_End(*head));
  auto* keyword = static_cast<ND_Keyword*>(ND_Add(file, after, NT_KEYWORD));
  if (!keyword) return nullptr;
  if (!after) {
    keyword->next = *head;
    *head = keyword;
  }
  keyword->kwdOwner = owner;
  keyword->token = static_cast<uint16_t>(token);
  std::memcpy(keyword->linenum, static_cast<anynode*>(owner)->linenum, ND_LINENUM_LEN);
  if (indicators) {
    // The keyword takes the list over; it goes with the keyword.
    keyword->condKind = COND_INDICATORS;
    keyword->condition.ind = indicators;
  }
  linkSorted(*head, keyword);
  return keyword;
}

ND_Parm* CrtKwdParm(PMINFO* context, ND_Keyword* keyword, par_type kind, parminfo value,
                    unsigned short position, int) {
  if (!keyword) return nullptr;
  return createParm(fileOf(context), &keyword->firstParm, keyword->linenum, kind, value, position);
}

ND_Parm* CrtSubParm(PMINFO* context, ND_Parm* parent, par_type kind, parminfo value,
                    unsigned short position, int) {
  if (!parent) return nullptr;
  return createParm(fileOf(context), &parent->subParms, parent->linenum, kind, value, position);
}

void DltKwd(ND_File* file, void* owner, ND_Keyword* keyword, ND_Keyword* previous, ND_Keyword** next) {
  Dlt_Kwd(file, static_cast<anynode*>(owner), keyword, previous, next);
}

ND_Keyword* DltKwdID(ND_File* file, ND_Keyword* first, unsigned short id) {
  ND_Keyword* head = first;
  ND_Keyword* previous = nullptr;
  for (ND_Keyword* k = first; k;) {
    ND_Keyword* next = k->next;
    if (k->token == id) {
      if (k == head) head = next;
      Dlt_Kwd(file, nullptr, k, previous, nullptr);
    } else {
      previous = k;
    }
    k = next;
  }
  return head;
}

void DltKwdParm(ND_File* file, ND_Keyword* keyword, ND_Parm* parm) {
  if (!keyword || !parm) return;
  // Only a parameter of this keyword is deleted.
  ND_Parm* previous = nullptr;
  ND_Parm* p = keyword->firstParm;
  while (p && p != parm) {
    previous = p;
    p = p->next;
  }
  if (!p) return;
  if (!previous) keyword->firstParm = parm->next;
  CH_Dlt(file, parm, previous, 1);
}

void DltKwdPrms(ND_File* file, ND_Keyword* keyword) {
  if (keyword) LL_Dlt(file, keyword->firstParm, keyword);
}

ND_Keyword* QryPrvKwd(void* owner, ND_Keyword* keyword, ND_Keyword** previous) {
  ND_Keyword* before = nullptr;
  auto** head = reinterpret_cast<ND_Keyword**>(NodeChainHead(owner, NT_KEYWORD));
  if (head && keyword) {
    ND_Keyword* k = *head;
    while (k && k != keyword) {
      before = k;
      k = k->next;
    }
    if (!k) before = nullptr;  // not a keyword of this owner
  }
  if (previous) *previous = before;
  return before;
}

}  // extern "C"

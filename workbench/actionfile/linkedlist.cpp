#include "workbench/actionfile/actionfile.h"

ByStringLinkedClass::~ByStringLinkedClass() = default;

LinkedListOfPtrsToStringKeys::~LinkedListOfPtrsToStringKeys() { dltAll(); }

void LinkedListOfPtrsToStringKeys::add(ByStringLinkedClass* item) {
  if (!item) return;
  item->next = nullptr;
  item->previous = last_;
  if (last_)
    last_->next = item;
  else
    first_ = item;
  last_ = item;
  ++count_;
}

void LinkedListOfPtrsToStringKeys::dlt(ByStringLinkedClass* item) {
  if (!item) return;
  if (item == first_) {
    first_ = item->next;
    if (first_)
      first_->previous = nullptr;
    else
      last_ = nullptr;
  } else {
    if (item->previous) item->previous->next = item->next;
    if (item->next) item->next->previous = item->previous;
    if (item == last_) last_ = item->previous;
  }
  if (current_ == item) current_ = nullptr;
  --count_;
  delete item;
}

void LinkedListOfPtrsToStringKeys::dltAll() {
  ByStringLinkedClass* item = first_;
  while (item) {
    ByStringLinkedClass* following = item->next;
    delete item;
    item = following;
  }
  first_ = last_ = current_ = nullptr;
  count_ = 0;
}

ByStringLinkedClass* LinkedListOfPtrsToStringKeys::find(const IString& key) const {
  for (ByStringLinkedClass* item = first_; item; item = item->next)
    if (item->key == key) return item;
  return nullptr;
}

ByStringLinkedClass* LinkedListOfPtrsToStringKeys::first() {
  current_ = first_;
  return current_;
}

ByStringLinkedClass* LinkedListOfPtrsToStringKeys::next() {
  if (current_) current_ = current_->next;
  return current_;
}

// Name pick lists of the design: the records of the file, or the fields of a
// record that fit a parameter (usage, field type, length). The field-name
// source also creates fields for typed names and removes them again.
#pragma once

#include <vector>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/recordnode.h"
#include "platform/classlib/istring.h"

class kwNameSource {
 public:
  kwNameSource() { names.reserve(100); }
  kwNameSource(const kwNameSource&) = delete;
  kwNameSource& operator=(const kwNameSource&) = delete;
  virtual ~kwNameSource() = default;

  virtual std::vector<IString>& fillNames() = 0;
  virtual anynode* findNode(const IString& name, int onlyCreated) = 0;
  virtual void createNode(const IString& name, int length) {}
  virtual void removeNode(const IString& name) {}
  // Gives a node the source created another name.
  virtual void renameNode(anynode* node, const IString& name) {}
  virtual void setExcluded(anynode* node) { excluded = node; }
  // A node for a name that has none yet (length 10 when the source has none).
  void createNamed(const IString& name);
  virtual int defaultLength() const { return -1; }
  // After a name was written: the node made for the placeholder takes the
  // name, or goes when a fitting node of that name stands already; without
  // one, a node of `length` (10 when none) is made for a name that has none.
  void followName(const IString& placeholder, const IString& name, int length);

 protected:
  std::vector<IString> names;
  std::vector<anynode*> createdNodes;
  anynode* excluded = nullptr;
};

class kwRecordNameSource : public kwNameSource {
 public:
  std::vector<IString>& fillNames() override;
  anynode* findNode(const IString& name, int onlyCreated) override;
};

class kwRecordFieldList : public kwNameSource {
 public:
  // The record of node (the node itself, or the record that holds a field).
  kwRecordFieldList(anynode* node, FldTypes fieldType, const IString& usages, char dataType, int length);
  kwRecordFieldList(RecordNode* record, FldTypes fieldType, const IString& usages, char dataType, int length);
  // Every named field of usage I or B; creates none.
  explicit kwRecordFieldList(anynode* node);

  std::vector<IString>& fillNames() override;
  anynode* findNode(const IString& name, int onlyCreated) override;
  void createNode(const IString& name, int length) override;
  void removeNode(const IString& name) override;
  void renameNode(anynode* node, const IString& name) override;
  int defaultLength() const override { return length; }

 private:
  int fits(ND_Field* field);
  // Announces the field as deleted to its record and destroys it.
  void destroyField(anynode* field);
  ND_Record* record = nullptr;
  FldTypes fieldType = static_cast<FldTypes>(0);
  IString usages;
  char dataType = ' ';
  int length = -1;
  int anyType = 0;
};

// Refuses typed characters outside the allowed ones (case-sensitive).
class kwCharacterFilter {
 public:
  explicit kwCharacterFilter(const IString& allowed) : allowed(allowed) {}
  // 1: the character is swallowed; 0: it passes.
  int refuses(char c) const { return c && allowed.includes(c) ? 0 : 1; }

 private:
  IString allowed;
};

// A copy of text without c at either end.
IString strippedCopy(const IString& text, char c);
// Strips apostrophes from both ends of text in place and copies it to out.
void unquotedCopy(IString& text, IString& out);

// The node factory: the node object that fits a record.
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/recordnode.h"

// The record's type tag picks both the cast and the node class, so a record with a wrong tag would
// be read through the wrong layout. Null and types without a case give null.
AnyNode* CreateNode(anynode* record) {
  if (!record) return nullptr;
  switch (record->nodeType) {
    // The file node is built without the record passed in.
    case NT_FILE: return new FileNode();
    case NT_RECORD: return new RecordNode(reinterpret_cast<ND_Record*>(record));
    case NT_FIELD: return new FieldNode(reinterpret_cast<ND_Field*>(record));
    case NT_HELP: return new HelpNode(reinterpret_cast<ND_Help*>(record));
    case NT_KEY: return new KeyNode(reinterpret_cast<ND_Key*>(record));
    case NT_KEYWORD: return new KeywordNode(reinterpret_cast<ND_Keyword*>(record));
    default: return nullptr;
  }
}

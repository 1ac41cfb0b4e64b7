// The rename and change steps of the properties dialog: a local file is
// moved and its attributes rewritten; a host or change-management item is
// changed by one host command per step, built from a fixed template.
//
// Every value that goes into a command is checked first: names by the name
// rules of their kind, texts quoted with their apostrophes doubled, so that
// nothing a user typed or a project file held can change what the command
// does.
#include <filesystem>

#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"

using listdialogs::stripped;
using listdialogs::upper;

namespace {

// Message ids a step is expected to end with. A build method puts one into expectedMessage_, and
// runCommand hands it to the runner with the command.
constexpr const char* kRenameObjectDone = "CPC2192";
constexpr const char* kRenameMemberDone = "CPC3202";
constexpr const char* kRenamePartDone = "PLX1754";
constexpr const char* kChangeObjectDone = "CPC2103";
constexpr const char* kChangeMemberDone = "CPC3201";
constexpr const char* kChangeProjectDone = "PLX1005";
constexpr const char* kChangeGroupDone = "PLX1224";
constexpr const char* kChangePartDone = "PLX1663";


// A name that may go into a command: valid for its kind and not generic.
bool hostName(IString& name, NameType kind) {
  return !name.includes('*') && isValidName(name, kind);
}

// An empty name is refused before isValidPLXName is asked. Unlike hostName this has no asterisk
// test of its own, so buildRename adds one for the new part name.
bool plxName(IString& name, PLXType kind) {
  return !name.empty() && isValidPLXName(name, kind);
}

// The three pieces of a part's location: project/group/type.
bool splitPartLocation(const IString& location, IString& project, IString& group, IString& type) {
  // IString positions count from 1 and indexOf gives 0 for no match. For "ABC/GRP1/COBOL" first is
  // 4 and second is 9, which gives "ABC", then four characters from position 5, "GRP1", then the
  // rest from position 10, "COBOL".
  const unsigned first = location.indexOf('/');
  const unsigned second = first ? location.indexOf('/', first + 1) : 0;
  if (!second) return false;
  // The results are written before they are checked, so after a false return they may hold refused
  // text and must not go into a command.
  project = location.subString(1, first - 1);
  group = location.subString(first + 1, second - first - 1);
  type = location.subString(second + 1);
  return plxName(project, PLXType::project) && plxName(group, PLXType::group) &&
         plxName(type, partType);
}

// A member's location: library/file.
bool memberLocation(const IString& location, IString& checked) {
  const unsigned slash = location.indexOf('/');
  if (!slash) return false;
  IString lib = location.subString(1, slash - 1);
  IString file = location.subString(slash + 1);
  if (!hostName(lib, library) || !hostName(file, object)) return false;
  checked = lib + "/" + file;
  return true;
}

// A local name stays in its directory: no separator, not "." or "..".
bool staysInDirectory(const IString& name) {
  return !name.includes('/') && !name.includes('\\') && name != "." && name != "..";
}

}  // namespace

HostCommandRunner::~HostCommandRunner() = default;

// The caller adds the enclosing apostrophes. "Bob's list" becomes "Bob''s list", which inside
// TEXT('...') reads as one apostrophe instead of ending the text early.
IString quotedHostText(const IString& text) {
  IString quoted = text;
  quoted.change("'", "''");
  return quoted;
}

PropertyChanges::PropertyChanges(ItemKind kind, const IString& serverName,
                                 const IString& originalName, ItemAttributes& attributes,
                                 HostCommandRunner& runner)
    : kind_(kind),
      serverName_(serverName),
      originalName_(originalName),
      attributes_(attributes),
      runner_(runner) {}

// Returns false so that a build method can leave with one statement. apply compares refused_ with
// the new name to tell badName from badValue, so the new name must be passed here unaltered.
bool PropertyChanges::refuse(const IString& value) {
  refused_ = value;
  return false;
}

// An empty command counts as success without reaching the runner. That is how an item with nothing
// to change gets through apply as done.
bool PropertyChanges::runCommand() {
  if (hostCommand_.empty()) return true;
  return runner_.run(serverName_, hostCommand_, expectedMessage_) == 0;
}

// Builds the command but does not run it. The original name and the location are checked too,
// since they go into the same command text; a refusal leaves hostCommand_ as it was.
bool PropertyChanges::buildRename(const IString& newName, const PropertyValues& values) {
  IString name = newName;
  IString original = originalName_;
  switch (kind_) {
    case kindLibrary:
      if (!hostName(name, library)) return refuse(newName);
      if (!hostName(original, library)) return refuse(originalName_);
      hostCommand_ = "RNMOBJ OBJ(QSYS/" + original + ") OBJTYPE(*LIB) NEWOBJ(" + name + ")";
      expectedMessage_ = kRenameObjectDone;
      return true;
    case kindObject: {
      IString lib = stripped(values.location);
      IString type = stripped(values.type);
      if (!hostName(name, object)) return refuse(newName);
      if (!hostName(original, object)) return refuse(originalName_);
      if (!hostName(lib, library)) return refuse(values.location);
      if (!isValidObjtype(type) || type == "*") return refuse(values.type);
      hostCommand_ = "RNMOBJ OBJ(" + lib + "/" + original + ") OBJTYPE(" + type + ") NEWOBJ(" +
                     name + ")";
      expectedMessage_ = kRenameObjectDone;
      return true;
    }
    case kindMember: {
      IString location;
      if (!hostName(name, member)) return refuse(newName);
      if (!hostName(original, member)) return refuse(originalName_);
      if (!memberLocation(stripped(values.location), location)) return refuse(values.location);
      hostCommand_ = "RNMM FILE(" + location + ") MBR(" + original + ") NEWMBR(" + name + ")";
      expectedMessage_ = kRenameMemberDone;
      return true;
    }
    case kindPlxPart: {
      IString prj, grp, type;
      if (!plxName(name, part) || name.includes('*')) return refuse(newName);
      if (!plxName(original, part)) return refuse(originalName_);
      if (!splitPartLocation(stripped(values.location), prj, grp, type))
        return refuse(values.location);
      hostCommand_ = "RNMPART PRJ(" + prj + ") GRP(" + grp + ") TYPE(" + type + ") PART(" +
                     original + ") NEWPART(" + name + ")";
      expectedMessage_ = kRenamePartDone;
      return true;
    }
    default:
      return true;
  }
}

// Builds at most one command for all changed values of the item, or none if there is nothing to
// send. The command addresses the item by newName, so for a library, object, member or part the
// rename must have run first. A value that stays out of the command is not checked.
bool PropertyChanges::buildChange(const IString& newName, const PropertyValues& values,
                                  bool textChanged, bool typeChanged, const IString& newText,
                                  const IString& newType) {
  // The leading blank lets the operand follow a closing parenthesis directly. An emptied text is
  // sent as TEXT('').
  const IString text = " TEXT('" + quotedHostText(newText) + "')";
  IString name = newName;
  switch (kind_) {
    case kindLibrary: {
      IString attribute = upper(stripped(values.attribute));
      const bool attributeChanged = attribute != attributes_.attribute;
      if (textChanged || attributeChanged) {
        if (!hostName(name, library)) return refuse(newName);
        if (attributeChanged && !isValidObjtype(attribute)) return refuse(values.attribute);
        hostCommand_ = "CHGLIB LIB(" + name + ")";
        if (textChanged) hostCommand_ += text;
        if (attributeChanged) hostCommand_ += " TYPE(" + attribute + ")";
      }
      // Replaces the value apply had set, so a differing type field does not count for a library
      // either.
      infoChanged_ = textChanged;  // a new library type alone is no changed information
      expectedMessage_ = kChangeObjectDone;
      return true;
    }
    case kindObject: {
      if (textChanged) {
        IString lib = stripped(values.location);
        IString type = newType;
        if (!hostName(name, object)) return refuse(newName);
        if (!hostName(lib, library)) return refuse(values.location);
        if (!isValidObjtype(type) || type == "*") return refuse(values.type);
        hostCommand_ = "CHGOBJD OBJ(" + lib + "/" + name + ") OBJTYPE(" + type + ")" + text;
      }
      expectedMessage_ = kChangeObjectDone;
      return true;
    }
    case kindMember: {
      if (textChanged || typeChanged) {
        IString location;
        IString type = newType;
        if (!hostName(name, member)) return refuse(newName);
        if (!memberLocation(stripped(values.location), location)) return refuse(values.location);
        // An empty new type, from an emptied field or from *BLANK, skips the name check and goes
        // out as SRCTYPE().
        if (typeChanged && !type.empty() && !hostName(type, memberType)) return refuse(values.type);
        hostCommand_ = "CHGPFM FILE(" + location + ") MBR(" + name + ")";
        if (typeChanged) hostCommand_ += " SRCTYPE(" + type + ")";
        if (textChanged) hostCommand_ += text;
      }
      expectedMessage_ = kChangeMemberDone;
      return true;
    }
    case kindPlxProject: {
      if (textChanged) {
        if (!plxName(name, project)) return refuse(newName);
        hostCommand_ = "CHGPRJ PRJ(" + name + ")" + text;
        infoChanged_ = 1;
      }
      expectedMessage_ = kChangeProjectDone;
      return true;
    }
    case kindPlxGroup: {
      IString parent = upper(stripped(values.parentGroup));
      IString code = upper(stripped(values.promotionCode));
      const bool parentChanged = parent != attributes_.parentGroup;
      const bool codeChanged = code != stripped(attributes_.prmCode);
      if (textChanged || parentChanged || codeChanged) {
        IString prj = stripped(values.location);
        if (!plxName(name, group)) return refuse(newName);
        if (!plxName(prj, project)) return refuse(values.location);
        if (codeChanged && !plxName(code, project)) return refuse(values.promotionCode);
        if (parentChanged && !plxName(parent, group)) return refuse(values.parentGroup);
        hostCommand_ = "CHGGRP PRJ(" + prj + ") GRP(" + name + ")";
        if (codeChanged) hostCommand_ += " PRMCODE(" + code + ")";
        if (textChanged) hostCommand_ += text;
        if (parentChanged) hostCommand_ += " PARENT(" + parent + ")";
        infoChanged_ = 1;
      }
      expectedMessage_ = kChangeGroupDone;
      return true;
    }
    case kindPlxPart: {
      IString prj, grp, type;
      if (!splitPartLocation(stripped(values.location), prj, grp, type))
        return refuse(values.location);
      if (!plxName(name, part)) return refuse(newName);
      // The command is begun before it is known whether anything changed, so location and name are
      // checked for an unchanged part too. infoChanged_ comes in as apply set it, and the
      // comparisons below can raise it.
      hostCommand_ = "CHGPARTINF PRJ(" + prj + ") GRP(" + grp + ") TYPE(" + type + ") PART(" +
                     name + ")";
      IString language = stripped(values.attribute);
      if (language != stripped(attributes_.attribute)) {
        // The check takes its argument by reference, so it gets a copy and the command carries the
        // value as typed, less outer blanks.
        IString checked = language;
        if (!plxName(checked, partType)) return refuse(values.attribute);
        hostCommand_ += " LANG(" + language + ")";
        infoChanged_ = 1;
      }
      IString key = stripped(values.accessKey);
      const IString oldKey = stripped(attributes_.accKey);
      // With no key stored, "*NONE" means what is already there and is no change. Emptying the
      // field of a part that has a key is a change, but plxName refuses the empty value.
      if (key != oldKey && !(oldKey.empty() && key == "*NONE")) {
        IString checked = key;
        if (!plxName(checked, project)) return refuse(values.accessKey);
        hostCommand_ += " ACCKEY(" + key + ")";
        infoChanged_ = 1;
      }
      IString list = stripped(values.partList);
      // The list does not raise infoChanged_, so with no other change it is dropped together with
      // the command below.
      if (!list.empty()) {
        IString checked = list;
        if (!plxName(checked, partList)) return refuse(values.partList);
        hostCommand_ += " PARTL(" + list + ")";
      }
      if (textChanged) hostCommand_ += text;
      if (!infoChanged_) hostCommand_ = IString();
      expectedMessage_ = kChangePartDone;
      return true;
    }
    default:
      return true;
  }
}

// The rename runs first because the change addresses the item by its new name. A change that is
// refused or fails does not undo the rename: nameChanged_ stays set, which tells the caller that
// the item already has its new name.
PropertyChanges::Outcome PropertyChanges::apply(PropertyValues& values) {
  IString newName = stripped(values.name);
  hostCommand_ = IString();
  refused_ = IString();
  if (newName.empty()) return missingName;
  // Position 1 is the first character, which exists because an empty name has returned above.
  // mylib becomes MYLIB, while a host name in double quotes and a local file name keep their case.
  if (kind_ != kindLocal && newName[1] != '"') newName.upperCase();
  nameChanged_ = newName != originalName_;
  infoChanged_ = 0;

  if (nameChanged_) {
    values.name = newName;
    switch (kind_) {
      case kindLocal: {
        if (!staysInDirectory(newName)) {
          nameChanged_ = 0;
          refused_ = newName;
          return badName;
        }
        const IString dir = values.location;
        const IString oldPath = IString(std::filesystem::path(dir.str()) / originalName_.str());
        // With separators refused above, the path operator appends the name; one beginning with
        // "/" would have replaced the directory.
        const IString newPath = IString(std::filesystem::path(dir.str()) / newName.str());
        if (moveLocalFile(oldPath, newPath) != kLocalFileOk) {
          nameChanged_ = 0;
          refused_ = oldPath + "\n" + newPath;  // both paths, for the message
          return moveFailed;
        }
        // A local item hands over its full new path, a host item further down just its new name.
        attributes_.takeInSpec(newPath);
        break;
      }
      case kindLibrary:
      case kindObject:
      case kindMember:
      case kindPlxPart:
        if (!buildRename(newName, values)) {
          nameChanged_ = 0;
          hostCommand_ = IString();
          return refused_ == newName ? badName : badValue;
        }
        break;
      case kindField:
      case kindPlxProject:
      case kindPlxGroup:
        nameChanged_ = 0;
        break;
      default:
        break;
    }
    if (!hostCommand_.empty()) {
      if (!runCommand()) {
        nameChanged_ = 0;
        return renameFailed;
      }
      attributes_.takeInSpec(newName);
    }
  }

  const IString newText = stripped(values.text);
  const bool textChanged = newText != attributes_.text;
  IString newType = upper(stripped(values.type));
  // With "*blank" typed over a blank stored type, upper gives "*BLANK", this gives "", and the
  // stored type strips to "" as well, so typeChanged is false.
  if (newType == "*BLANK") newType = IString();
  const bool typeChanged = newType != stripped(attributes_.type);
  infoChanged_ = textChanged || typeChanged;
  // The rename command is still in place here. If buildChange then adds none, runCommand at the
  // end would send it a second time.
  hostCommand_ = IString();

  switch (kind_) {
    case kindLocal:
      if (typeChanged) attributes_.setType(newType);
      if (textChanged) attributes_.setText(newText);
      if (int(values.keepSequenceNumbers) != attributes_.keepSequenceNumbers) {
        attributes_.keepSequenceNumbers = values.keepSequenceNumbers ? 1 : 0;
        infoChanged_ = 1;
      }
      if (infoChanged_) attributes_.saveAttributes();
      break;
    case kindField:
      infoChanged_ = 0;
      break;
    case kindPlxProject:
    case kindPlxGroup:
    case kindPlxPart:
    case kindLibrary:
    case kindObject:
    case kindMember:
      if (!buildChange(newName, values, textChanged, typeChanged, newText, newType)) {
        // A part can be refused at its language, key or list when its command is already begun, so
        // what is there is removed.
        hostCommand_ = IString();
        infoChanged_ = 0;
        return refused_ == newName ? badName : badValue;
      }
      break;
    default:
      break;
  }
  if (!runCommand()) return changeFailed;
  return done;
}

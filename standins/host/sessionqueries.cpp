// A host session's answers about objects: lists, file and object
// information, field queries and lists, member and device file descriptions,
// sort sequences, edited texts and edit words, message texts and open
// attributes.
#include "standins/host/hostsession.h"

namespace hostsim {

// Builds one list entry. The fields carry no tags, only a fixed order: name, date, size, record
// length, record format, type, text. A reader can split an entry only by the same bits, so callers
// send those bits in the reply ahead of it and a new field must not change this order. Without a
// description the record length is 0 and type and text are empty, but their places are kept.
std::string HostSession::State::entryFields(std::uint32_t bits, const std::string& name,
                                            const std::optional<MemberDescription>& d, const fs::path& path,
                                            std::size_t size) const {
  std::string entry;
  if (bits & kInfoName) {
    entry += '\0';
    entry += hostText(name);
    put16(entry, 0);  // no change-management name
  }
  if (bits & kInfoDate) entry += changeDate(path);
  if (bits & kInfoSize) put32(entry, static_cast<std::uint32_t>(size));
  if (bits & kInfoRecordLength) put32(entry, d ? static_cast<std::uint32_t>(d->recordLength) : 0);
  if (bits & kInfoRecordFormat) entry += '\1';
  if (bits & kInfoType) entry += hostText(d ? d->type : "");
  if (bits & kInfoText) entry += hostText(d ? d->text : "");
  return entry;
}

// Answers with one message: header, the bits granted, then the member's fields. The word asked for
// is cut to the supported bits first, and that cut value is both echoed and used to build the
// fields, so the two agree.
void HostSession::State::fileInfo(std::string_view message, std::size_t at) {
  const std::uint32_t asked = u32(message, at) & kInfoSupported;
  // Steps over the four-byte option word and one more byte before the name's text.
  at += 5;
  const std::string spec = readText(message, at);
  // A spec with an object type names an object rather than a member, so it leaves here before
  // resolve() tries to read it as one.
  if (upper(spec).find(" OBJTYPE(") != std::string::npos) return objectInformation(spec);
  MemberName m;
  const std::uint16_t code = resolve(spec, m, true);
  std::string reply = replyHeader(code);
  // On failure the bits are 0 and no fields follow, so the reply ends after this word.
  put32(reply, code == kOk ? asked : 0);
  if (code == kOk) {
    const auto records = library.records(m.library, m.file, m.member);
    // The name is the member's resolved qualified name.
    reply += entryFields(asked, lockKey(m), library.describe(m.library, m.file, m.member),
                         library.memberPath(m.library, m.file, m.member),
                         records ? records->size() : 0);
  }
  out.push_back(reply);
}

// Answers through a file instead of the reply: the object's description is laid out in one
// 470-byte record and stored as the only line put into member PGMOUTPUT of QTEMP/PGMOUTPUT. The
// reply says only whether that worked. The facts come from key=value lines in a file named
// object.type.OBJD in the library's folder.
void HostSession::State::objectInformation(const std::string& spec) {
  const std::string text = upper(spec);
  const std::string name = trim(text.substr(0, text.find(" OBJTYPE(")));
  std::string type = keywordValue(text, "OBJTYPE");
  // The leading asterisk of the type is dropped because the description file's name is built
  // without it: "*PGM" looks for "object.PGM.OBJD".
  if (!type.empty() && type[0] == '*') type.erase(0, 1);
  const auto slash = name.find('/');
  const std::string lib = slash == std::string::npos ? std::string() : name.substr(0, slash);
  const std::string object = name.substr(slash == std::string::npos ? 0 : slash + 1);
  std::uint16_t code = kOk;
  std::map<std::string, std::string> values;
  if (!validName(lib) || !validName(object) || !validName(type)) {
    code = kBadData;
  } else if (std::ifstream in(library.root() / lib / (object + "." + type + ".OBJD")); !in) {
    code = kObjectNotFound;
  } else {
    for (std::string line; std::getline(in, line);)
      if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    std::string level = values["level"];
    // Characters 0, 2, 5 and 8 are kept, with the letters R and M between them, which makes the
    // nine characters fit the six reserved for them. A level of another shape is used as written
    // and cut or padded to six.
    if (level.size() == 9 && level[3] == 'R' && level[6] == 'M')  // "V04R02M00" -> "V4R2M0"
      level = std::string{level[0], level[2], 'R', level[5], 'M', level[8]};
    // The first two characters are dropped, so a value of seven characters leaves the five that
    // the record has room for. A value of two characters or fewer leaves the place blank.
    const std::string ptf = values["ptf"].size() > 2 ? values["ptf"].substr(2) : std::string();
    std::string record(470, ' ');
    // Pads the value with blanks and cuts it to exactly the width it replaces, so the record keeps
    // its 470 bytes and later offsets do not move.
    const auto place = [&](std::size_t at, const std::string& value, std::size_t width) {
      record.replace(at, width, (value + std::string(width, ' ')).substr(0, width));
    };
    place(319, values["program"], 7);
    place(332, ptf, 5);
    place(464, level, 6);
    MemberDescription description;
    description.recordLength = int(record.size());
    // The file is created before the member is put into it, and the record length given to the
    // member is that of the record built above.
    library.createFile("QTEMP", "PGMOUTPUT", FileKind::data);
    library.putMember("QTEMP", "PGMOUTPUT", "PGMOUTPUT", description, {MemberLine{"000100", "260101", record}});
  }
  std::string reply = replyHeader(code);
  put32(reply, 0);
  out.push_back(reply);
}

// Entry point for list requests; the keywords in the text choose the kind of list. What remains at
// the end is a member list: one header message with the bits in use, then one message per member.
void HostSession::State::list(std::string_view message, std::size_t at) {
  const std::uint32_t options = u32(message, at);
  std::uint32_t bits = options & (kInfoSupported | kInfoType);
  at += 4;
  const std::string text = readText(message, at);
  // RCDNAME is tested before FLDNAME because a request for the fields of a record format can hold
  // both keywords, and describedList() handles that case itself.
  if (upper(text).find(" RCDNAME(") != std::string::npos) return describedList(text);
  if (upper(text).find(" FLDNAME(") != std::string::npos) return fieldList(text, options & kFieldDataBits);
  if (upper(text).find("LIB(") == std::string::npos) {
    // A request for nothing beyond the name gets the default set of fields. For objects the
    // attribute bit counts as a request of its own, so asking for it alone does not bring in the
    // defaults.
    if (!(bits & ~kInfoName) && !(options & kInfoAttribute)) bits |= kListDefault;
    return objectList(text, bits | kInfoName | (options & kInfoAttribute));
  }
  if (!(bits & ~kInfoName)) bits |= kListDefault;
  bits |= kInfoName;
  const std::string lib = keywordValue(text, "LIB"), file = keywordValue(text, "FILE");
  std::string pattern = keywordValue(text, "MBR");
  std::string types = keywordValue(text, "MBRTYPE");
  if (pattern.empty()) pattern = "*ALL";
  if (types.empty()) types = "*ALL";
  std::vector<std::string> entries;
  std::uint16_t code = kOk;
  MemberName where{lib, file, ""};
  // An empty library is allowed and leaves the choice to findLibrary(); a name that is given must
  // be valid. The file must always be valid, since it becomes part of a path below.
  if ((!lib.empty() && !validName(lib)) || !validName(file)) {
    code = kBadData;
  } else if (std::optional<std::string> found = findLibrary(where); !found) {
    // The same failed search is reported in two ways: with no library named it is the file that
    // was not found, otherwise the library.
    code = lib.empty() ? kFileNotFound : kLibraryNotFound;
  } else if (!fs::is_directory(library.root() / *found / file)) {
    code = kFileNotFound;
  } else {
    std::vector<std::string> members;
    for (const auto& e : fs::directory_iterator(library.root() / *found / file))
      if (e.path().extension() == ".MBR") members.push_back(e.path().stem().string());
    // A directory is read in no particular order, so the names are sorted to give the same list
    // each time.
    std::sort(members.begin(), members.end());
    for (const std::string& name : members) {
      if (!wildcard(pattern, name)) continue;
      const auto d = library.describe(*found, file, name);
      // A member without a description has an empty type here, so a type filter other than *ALL
      // takes it only if the pattern matches empty text.
      if (types != "*ALL" && !wildcard(types, upper(d ? d->type : ""))) continue;
      const auto records = library.records(*found, file, name);
      entries.push_back(entryFields(bits, name, d, library.memberPath(*found, file, name),
                                    records ? records->size() : 0));
    }
    // A file that exists but has no matching member is reported as an empty list, not as a missing
    // file.
    if (entries.empty()) code = kNullList;
  }
  std::string reply = replyHeader(code);
  put32(reply, bits);
  out.push_back(reply);
  for (std::string& e : entries) out.push_back(std::move(e));
}

// Lists libraries when the name has no slash, and files when it has one. "QGPL*" is a pattern for
// libraries, "QGPL/A*" a pattern for files in QGPL. Files come from three places: source files,
// described members inside source files, and data file folders.
void HostSession::State::objectList(const std::string& text, std::uint32_t bits) {
  const std::string spec = upper(trim(text));
  const std::string name = trim(spec.substr(0, spec.find(' ')));
  const std::string type = keywordValue(spec, "OBJTYPE");
  const auto slash = name.find('/');
  std::vector<std::pair<std::string, MemberDescription>> entries;
  // Where each entry lives (its date of change).
  std::map<std::string, fs::path> places;
  std::uint16_t code = kOk;
  // The special names stand for no filter at all; anything else is a wildcard pattern.
  auto matches = [](const std::string& pattern, const std::string& value) {
    return pattern == "*ALL" || pattern == "*LIBL" || pattern == "*USRLIBL" || wildcard(pattern, value);
  };
  if (slash == std::string::npos) {
    for (const std::string& lib : librariesToSearch(library, "*LIBL"))
      if (matches(name, lib)) {
        entries.push_back({lib, MemberDescription{}});
        places[lib] = library.root() / lib;
      }
    for (auto& e : entries) e.second.type = "*LIB";
  } else if (!type.empty() && type != "*FILE" && type != "*ALL") {
    code = kNullList;
  } else {
    std::string lib = name.substr(0, slash);
    const std::string pattern = name.substr(slash + 1);
    // Clearing the library makes librariesToSearch() supply the search list, and it also keeps the
    // loop below from stopping after the first library.
    if (lib == "*LIBL" || lib == "*CURLIB") lib.clear();
    // Keyed by file name, which gives sorted output and lets the first library searched win:
    // emplace() does not replace an earlier file of the same name. The place is noted only when
    // the insertion succeeds, so the date shown belongs to the file that was kept.
    std::map<std::string, MemberDescription> files;
    const std::vector<std::string> libraries = librariesToSearch(library, lib);
    if (libraries.empty()) code = kLibraryNotFound;
    for (const std::string& l : libraries) {
      for (const std::string& source : sourceFilesOf(library, l)) {
        MemberDescription sourceFile;
        sourceFile.type = "PF-SRC";
        if (matches(pattern, source) && files.emplace(source, sourceFile).second)
          places[source] = library.root() / l / source;
        for (const auto& e : fs::directory_iterator(library.root() / l / source)) {
          if (e.path().extension() != ".MBR") continue;
          const std::string member = e.path().stem().string();
          const auto d = library.describe(l, source, member);
          const std::string kind = d ? upper(d->type) : std::string();
          // Only members that describe a file count as files of their own. The kind is empty when
          // there is no description, so a member that passes this test has one and d can be
          // dereferenced below.
          if ((kind != "PF" && kind != "LF" && kind != "DSPF" && kind != "PRTF") || !matches(pattern, member))
            continue;
          MemberDescription described = *d;
          // A physical file's source is shown under its attribute: a member of type PF becomes
          // PF-DTA, while LF, DSPF and PRTF stay as they are.
          described.type = kind == "PF" ? "PF-DTA" : kind;
          if (files.emplace(member, described).second) places[member] = e.path();
        }
      }
      for (const auto& e : fs::directory_iterator(library.root() / l)) {
        const std::string file = e.path().filename().string();
        if (!e.is_directory() || !library.isDataFile(l, file) || !matches(pattern, file)) continue;
        MemberDescription dataFile;
        dataFile.type = "PF-DTA";
        if (files.emplace(file, dataFile).second) places[file] = e.path();
      }
      // A library that was named is searched alone.
      if (!lib.empty()) break;
    }
    for (auto& [file, d] : files) entries.push_back({file, d});
  }
  if (code == kOk && entries.empty()) code = kNullList;
  std::string reply = replyHeader(code);
  // Size, record length and record format are not written into object entries, so their bits are
  // taken out of the echoed word; otherwise a reader would look for fields that are not there.
  put32(reply, bits & ~(kInfoSize | kInfoRecordLength | kInfoRecordFormat));
  out.push_back(reply);
  for (const auto& [object, d] : entries) {
    std::string entry;
    entry += '\0';
    entry += hostText(object);
    put16(entry, 0);
    if (bits & kInfoDate) entry += changeDate(places[object]);
    // This local flag hides the session's library object for the rest of the loop body.
    const bool library = slash == std::string::npos;
    // With the attribute bit, type and attribute are two separate texts: a source file gives
    // "*FILE" and then "PF-SRC". Without it the type field alone carries "PF-SRC".
    if (bits & kInfoAttribute) {
      if (bits & kInfoType) entry += hostText(library ? "*LIB" : "*FILE");
      entry += hostText(library ? "PROD" : d.type);
    } else if (bits & kInfoType) {
      entry += hostText(d.type);
    }
    if (bits & kInfoText) entry += hostText(d.text);
    out.push_back(entry);
  }
}

// Finds one field by reading the file's source. The first PF or LF member with the file's name
// whose source can be read and parsed decides the answer; later libraries are not tried even if
// the field is missing there. The found library is set as soon as the file is found, also when the
// field or record is not, and fieldList() relies on that.
std::uint16_t HostSession::State::databaseField(const std::string& lib, const std::string& file,
                                                const std::string& record, const std::string& name,
                                                std::string& foundLibrary, HostField& field, int depth) const {
  constexpr int kMaxBasedOnDepth = 4;  // a logical file over a logical file, and no further
  if (!validName(file) || (!lib.empty() && lib != "*LIBL" && !validName(lib))) return kBadData;
  const std::vector<std::string> libraries = librariesToSearch(library, lib);
  if (libraries.empty() && !lib.empty() && lib != "*LIBL") return kLibraryNotFound;
  for (const std::string& l : libraries) {
    for (const std::string& source : sourceFilesOf(library, l)) {
      const auto d = library.describe(l, source, file);
      if (!d || (upper(d->type) != "PF" && upper(d->type) != "LF")) continue;
      const auto lines = library.readMember(l, source, file);
      if (!lines) continue;
      std::vector<std::string> text;
      for (const MemberLine& line : *lines) text.push_back(line.text);
      const auto fields = parseDatabaseSource(text);
      if (!fields) continue;
      foundLibrary = l;
      const bool anyRecord = record.empty() || record == "*FIRST";
      // Tells the two failures apart: if no field belonged to the wanted record format the record
      // is missing, otherwise only the field is.
      bool recordSeen = false;
      for (const HostField& f : *fields) {
        if (!anyRecord && f.record != record) continue;
        recordSeen = true;
        if (f.name == name) {
          field = f;
          // A field of a logical file without a length of its own is
          // described by the field of its based-on file.
          if (upper(d->type) == "LF" && f.length == 0 && !f.basedOn.empty() && depth < kMaxBasedOnDepth) {
            const auto slash = f.basedOn.find('/');
            // A based-on file without a library part is looked for in the library of the logical
            // file, not along the search list.
            const std::string basedLibrary = slash == std::string::npos ? l : f.basedOn.substr(0, slash);
            const std::string basedFile = slash == std::string::npos ? f.basedOn : f.basedOn.substr(slash + 1);
            std::string ignored;
            HostField based;
            // The based-on file knows the field by its original name, so a renamed field is looked
            // up under the name it renames. The empty record lets any format match.
            const std::uint16_t code = databaseField(basedLibrary, basedFile, "", f.renames.empty() ? f.name : f.renames,
                                                     ignored, based, depth + 1);
            if (code != kOk) return code;
            // Length, type and the rest come from the based-on field, but the caller asked about
            // the logical file, so record and name are put back. The text is replaced only if the
            // logical file gives one; otherwise the based-on text shows through.
            based.record = f.record;
            based.name = f.name;
            if (!f.text.empty()) based.text = f.text;
            field = based;
          }
          return kOk;
        }
      }
      return recordSeen ? kFieldNotFound : kRecordNotFound;
    }
  }
  return kFileNotFound;
}

// Answers a field question with a fixed block of results followed by a message for each validity
// check. On failure the header is sent alone, with no block and no checks.
void HostSession::State::fieldQuery(std::string_view message, std::size_t at) {
  if (at + kFieldKeySize > message.size()) throw std::out_of_range("short key");
  const std::string key = ws(message.substr(at, kFieldKeySize - 1));
  // Each part of the key is a slot of 11 characters that may end early at a NUL and may be padded
  // with blanks; both are removed before the name is compared.
  auto part = [&](std::size_t from) {
    const std::string text = key.substr(from, 11);
    return upper(trim(text.substr(0, text.find('\0'))));
  };
  const std::string lib = part(kFieldKeyLibrary), file = part(kFieldKeyFile),
                    record = part(kFieldKeyRecord), name = part(kFieldKeyField);
  std::string foundLibrary;
  HostField f;
  const std::uint16_t code = databaseField(lib, file, record, name, foundLibrary, f);
  std::string reply = replyHeader(code);
  if (code != kOk) {
    out.push_back(reply);
    return;
  }
  namespace r = fieldresult;
  std::string result(kFieldResultSize, '\0');
  // Numbers are stored high byte first: 300 becomes 0x01 0x2C.
  auto putNumber = [&](std::size_t offset, int v) {
    result[offset] = static_cast<char>(v >> 8 & 0xFF);
    result[offset + 1] = static_cast<char>(v & 0xFF);
  };
  // The text is cut to its room before conversion, and only the bytes it has are replaced. What it
  // does not fill keeps its earlier content, NUL unless the place was blanked first.
  auto putText = [&](std::size_t offset, const std::string& text, std::size_t room) {
    const std::string h = host(text.substr(0, room));
    result.replace(offset, h.size(), h);
  };
  putNumber(r::kLength, f.length);
  putNumber(r::kDecimals, f.decimals);
  putNumber(r::kAllocated, f.allocated);
  result[r::kDataCode] = static_cast<char>(fieldTypeCode(f.type));
  putText(r::kAttributes, std::string(r::kAttributesSize, ' '), r::kAttributesSize);
  putText(r::kDataType, std::string(1, f.type), 1);
  putText(r::kShift, std::string(1, f.shift), 1);
  putText(r::kUsage, std::string(1, f.usage), 1);
  putText(r::kEditCode, std::string(1, f.editCode), 1);
  putText(r::kEditModifier, std::string(1, f.editModifier), 1);
  putText(r::kPrecision, std::string(1, f.precision), 1);
  putText(r::kSeparator, std::string(1, f.separator), 1);
  putText(r::kAlias, f.alias, r::kAliasSize);
  // Library and file are those of the file asked about, even when the field's data came from a
  // based-on file.
  putText(r::kLibrary, foundLibrary, 20);
  putText(r::kFile, file, 20);
  putText(r::kRecord, f.record, 20);
  putText(r::kText, f.text, 50);
  // The whole heading area is blanked first, so that short or empty headings are followed by
  // blanks instead of the NULs the block starts with.
  putText(r::kHeadings, std::string(r::kHeadingsSize, ' '), r::kHeadingsSize);
  for (int i = 0; i < 3; ++i) putText(r::kHeadings + i * r::kHeadingSize, f.headings[i], r::kHeadingSize);
  putText(r::kEditWord, f.editWord, r::kEditWordSize);
  result[r::kFlags] = static_cast<char>((f.allowNull ? r::kFieldAllowNull : 0) |
                                        (f.varlen ? r::kFieldVarlen : 0));
  putNumber(r::kNumbers, f.ccsid);
  putNumber(r::kFormatCode, f.formatCode);
  putNumber(r::kDateTimeFlags, f.dateTimeFlags);
  putNumber(r::kValidityPresent, validityPresent(f.checks));
  // The length is capped at the same limit as the text above, so it does not claim more than was
  // stored.
  putNumber(r::kEditWordLength, static_cast<int>(std::min(f.editWord.size(), r::kEditWordSize)));
  out.push_back(reply + result);
  // Then one entry per validity check: the length of the value area, a
  // number not used, the record kind, and the values each ended by a NUL.
  for (const HostValidity& check : f.checks) {
    std::string values;
    for (const std::string& v : check.values) values += host(v) + std::string(1, '\0');
    // The six bytes in front hold the length of the values in bytes 0 and 1 and the kind in byte
    // 5. The values "A" and "BC" take 2 + 3 = 5 bytes with their NULs, so the length is 5.
    std::string entry(6, '\0');
    entry[0] = static_cast<char>(values.size() >> 8 & 0xFF);
    entry[1] = static_cast<char>(values.size() & 0xFF);
    entry[5] = static_cast<char>(check.kind);
    out.push_back(entry + values);
  }
  // Unless the session runs through the daemon, an empty message follows the last check.
  if (!viaDaemon) out.push_back(std::string());
}

// Tells whether an object or member exists, where it was found, and what it is. The answer has the
// same layout on success and failure; when nothing is found, the library and attribute fields are
// left empty while the object and type are echoed.
void HostSession::State::checkObject(std::string_view message, std::size_t at) {
  const std::string spec = upper(trim(readText(message, at)));
  std::string type = keywordValue(spec, "OBJTYPE");
  std::string name = trim(spec.substr(0, spec.find(" OBJTYPE(")));
  std::string lib, object = name, member;
  if (const auto slash = name.find('/'); slash != std::string::npos) {
    lib = name.substr(0, slash);
    object = name.substr(slash + 1);
  }
  // Splits off a member: "QGPL/SRC(A)" gives library QGPL, object SRC and member A. A missing
  // closing bracket lets the member run to the end. Since only files have members, the type then
  // defaults to *FILE.
  if (const auto open = object.find('('); open != std::string::npos) {
    const auto close = object.find(')', open);
    member = object.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    object = object.substr(0, open);
    if (type.empty()) type = "*FILE";
  }
  // A library has no library of its own in the request, so it is looked for under its own name.
  if (lib.empty() && type == "*LIB") lib = object;
  if (lib == "*LIBL" || lib == "*ALLLIBL" || lib == "*CURLIB") lib.clear();
  std::uint16_t code = kOk;
  std::string found, attribute;
  bool fileSeen = false;  // the file exists, its member does not
  std::optional<std::uint32_t> describedBits;  // a described file, not a source file
  std::string fileAttribute;                   // the file's, as a file list gives it
  // Tests one library, and on the way records what the answer needs: whether the file was seen
  // without its member, and a file's attribute and bits. The calls therefore have to stop at the
  // first hit, or a later library would overwrite these notes.
  auto has = [&](const std::string& l) {
    if (type == "*LIB") return fs::is_directory(library.root() / l);
    if (type == "*MSGF") return fs::exists(library.root() / l / (object + ".MSGF"));
    if (type == "*CMD") return l == "QSYS" && knownCommand(object);
    if (!fs::is_directory(library.root() / l / object)) {
      // With no folder of that name, the object may still be a file known only by its description.
      // That can answer for a file as a whole, not for one of its members.
      if (type != "*FILE" || !(member.empty() || member == "*") || l == "QSYS") return false;
      const auto d = describedFile(l, object);
      if (!d) return false;
      describedBits = describedFileBits(*d);
      fileAttribute = d->type == "PF" ? "PF-DTA" : d->type;
      return true;
    }
    fileSeen = true;
    fileAttribute = library.isDataFile(l, object) ? "PF-DTA" : "PF-SRC";
    return member.empty() || member == "*" || fs::exists(library.memberPath(l, object, member));
  };
  if ((!lib.empty() && !validName(lib)) || !validName(object) ||
      (!member.empty() && member != "*" && !validName(member))) {
    code = kBadData;
  } else if (!lib.empty()) {
    // QSYS is accepted without a folder, because its commands are known to the program and not
    // stored on disk.
    if (!fs::is_directory(library.root() / lib) && lib != "QSYS") code = kLibraryNotFound;
    else if (has(lib)) found = lib;
  } else {
    // QSYS stays at the front and the sort starts behind it, so it is searched first and the
    // others follow by name. Folders whose names start with a dot are not libraries.
    std::vector<std::string> libraries{"QSYS"};
    for (const auto& entry : fs::directory_iterator(library.root()))
      if (entry.is_directory() && entry.path().filename().string()[0] != '.')
        libraries.push_back(entry.path().filename().string());
    std::sort(libraries.begin() + 1, libraries.end());
    for (const std::string& l : libraries)
      if (has(l)) {
        found = l;
        break;
      }
  }
  // If the file turned up in some library but the member in none, it is the member that is
  // reported missing.
  if (code == kOk && found.empty())
    code = fileSeen ? kMemberNotFound : kObjectNotFound;
  // The last name is the member's type for a member, the file's attribute
  // for a file.
  if (code == kOk && !member.empty() && member != "*") {
    if (const auto d = library.describe(found, object, member)) attribute = d->type;
  } else if (code == kOk && type == "*FILE") {
    attribute = fileAttribute;
  }
  std::string answer = replyHeader(code);
  // Every file this host keeps as a folder of members is a source file
  // whose members carry sequence numbers and dates; the answer marks it so
  // (the two highest attribute bits).
  constexpr std::uint32_t kSourceFileBit = 0x80000000u | 0x40000000u;
  // The bits are given only for a file that was found. One known by its description brings its own
  // bits; a folder gets the source file bits above.
  put32(answer, code == kOk && type == "*FILE" ? describedBits.value_or(kSourceFileBit) : 0);
  for (const std::string& field : {found, object, type, attribute}) {
    // Names are cut to 10 characters and converted first, then extended to 11 bytes, so the filler
    // is plain NUL and is not converted itself.
    std::string h = host(field.substr(0, 10));
    h.resize(11, '\0');
    answer += h;
  }
  answer += host(std::string(132, ' '));
  put16(answer, 0);
  // A member another job holds (locked by another user) is marked in the
  // last word's high byte (0x40), as the editor's check before a save reads it.
  const bool heldElsewhere = code == kOk && !member.empty() && member != "*" && [&] {
    const std::string owner = library.lockOwner(lockKey(MemberName{found, object, member}));
    return !owner.empty() && owner != user;
  }();
  put16(answer, heldElsewhere ? 0x4000 : 0);
  out.push_back(answer);
}

// Sends a member's description as fixed columns: type 11, text 51, name 14, and two dates of 7,
// which makes 90 characters padded to 118. Counts and sizes follow as binary numbers. A member
// that cannot be resolved gets the header alone.
void HostSession::State::memberDescription(std::string_view message, std::size_t at) {
  const std::string spec = readText(message, at);
  MemberName m;
  const std::uint16_t code = resolve(spec, m, true);
  std::string reply = replyHeader(code);
  if (code != kOk) {
    out.push_back(reply);
    return;
  }
  const auto d = library.describe(m.library, m.file, m.member);
  const auto records = library.records(m.library, m.file, m.member);
  auto padded = [](std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
  };
  std::string date = "0000000";
  std::error_code failed;
  // The form with an error code does not throw; if the time cannot be read, the date stays at
  // seven zeros.
  const auto changed = fs::last_write_time(library.memberPath(m.library, m.file, m.member), failed);
  if (!failed) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(changed));
    std::tm parts{};
    gmtime_r(&t, &parts);
    // The first digit is the century, 0 for 19xx and 1 for 20xx. A change on 15 March 2026 has
    // tm_year 126 and gives "1260315". The day is taken in UTC.
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d%02d", parts.tm_year >= 100 ? 1 : 0, parts.tm_year % 100,
                  parts.tm_mon + 1, parts.tm_mday);
    date = text;
  }
  // Both date columns get the time of the last change, the only date read here.
  std::string fields = padded(d ? d->type : "", 11) + padded(d ? d->text : "", 51) + padded(m.member, 14) + date +
                       date;
  reply += host(padded(fields, 118));
  put16(reply, 0);
  // Adds up the lengths of the records themselves, without anything for sequence numbers or dates.
  std::uint32_t size = 0;
  for (const std::string& r : records ? *records : std::vector<std::string>{}) size += std::uint32_t(r.size());
  put32(reply, records ? std::uint32_t(records->size()) : 0);
  put32(reply, size);
  // A member without a description is given a record length of 92.
  put16(reply, static_cast<std::uint32_t>(d ? d->recordLength : 92));
  put16(reply, static_cast<std::uint32_t>(library.ccsid()));
  out.push_back(reply);
}

// Looks for a display or printer file's source in the named library and reads two facts from its
// lines: the lowest indicator set by a function key, and the sum of the field lengths. A source
// that is not found gives the same layout with zeros under an error code.
void HostSession::State::deviceFileInfo(std::string_view message, std::size_t at) {
  if (at + 22 > message.size()) throw std::out_of_range("short device file request");
  auto name = [&](std::size_t offset) {
    std::string n = ws(message.substr(at + offset, 10));
    // The set is built with an explicit length because it contains a NUL, which would otherwise
    // end it after the blank. For a name made up of fillers the search returns npos, and adding 1
    // wraps to 0, so everything is erased.
    n.erase(n.find_last_not_of(std::string(" \0", 2)) + 1);
    return upper(n);
  };
  const std::string lib = name(0), file = name(11);
  std::optional<std::vector<MemberLine>> lines;
  if (validName(lib) && validName(file) && fs::is_directory(library.root() / lib))
    for (const auto& entry : fs::directory_iterator(library.root() / lib)) {
      if (!entry.is_directory()) continue;
      const std::string source = entry.path().filename().string();
      const auto description = library.describe(lib, source, file);
      if (description && (description->type == "DSPF" || description->type == "PRTF")) {
        lines = library.readMember(lib, source, file);
        break;
      }
    }
  std::string reply = replyHeader(lines ? kOk : kObjectNotFound);
  std::uint32_t lowest = 0, size = 0;
  for (const MemberLine& line : lines ? *lines : std::vector<MemberLine>{}) {
    const std::string& t = line.text;
    // Position 18 is where a field's name starts and an R in position 16 marks a record format, so
    // this takes named fields only. The length is in the five characters from position 29; the
    // size test ensures they are all there.
    if (t.size() >= 34 && t[18] != ' ' && t[16] != 'R') {
      try {
        // Leading blanks are skipped, so "   10" counts as 10. A blank length makes stoul throw,
        // and the field then adds nothing.
        size += static_cast<std::uint32_t>(std::stoul(t.substr(29, 5)));
      } catch (const std::exception&) {
      }
    }
    for (const char* key : {"CA", "CF"})
      for (std::size_t k = t.find(key); k != std::string::npos; k = t.find(key, k + 2)) {
        // Two letters and two digits come before the bracket: in "CA03(03)" the bracket is at k +
        // 4 and the indicator is 3. If "CF12(12)" appears as well, the lowest stays 3. Zero means
        // that none has been seen yet.
        const std::size_t open = k + 4;
        if (open + 3 <= t.size() && t[open] == '(' && std::isdigit(static_cast<unsigned char>(t[open + 1])) &&
            std::isdigit(static_cast<unsigned char>(t[open + 2]))) {
          const std::uint32_t indicator = std::uint32_t((t[open + 1] - '0') * 10 + (t[open + 2] - '0'));
          if (lowest == 0 || indicator < lowest) lowest = indicator;
        }
      }
  }
  put16(reply, lowest);
  put16(reply, 0);
  put32(reply, size);
  out.push_back(reply);
}

// Returns a table of 256 weights, one for each byte value, behind a text head. The request holds
// table, language and format at fixed places; a wrong one is answered with an error code and a
// message text.
void HostSession::State::sortSequence(std::string_view message, std::size_t at) {
  if (at + 44 > message.size()) throw std::out_of_range("short sort sequence request");
  const std::string fields = ws(message.substr(at + 6, 38));
  auto field = [&](std::size_t offset, std::size_t size) {
    std::string f = fields.substr(offset, size);
    f.erase(f.find_last_not_of(' ') + 1);
    return f;
  };
  const std::string table = field(0, 10), language = field(20, 10), format = field(30, 8);
  const bool hexOrder = table == "*HEX";
  // The languages this host has tables for; *JOB and *JOBRUN stand for
  // the job's own. The job's sort sequence is its language's shared table.
  static const char* const kLanguages[] = {"", "*JOB", "*JOBRUN", "ENU", "ENG", "DEU", "FRA", "ESP", "ITA", "NLD"};
  const bool knownLanguage = std::find(std::begin(kLanguages), std::end(kLanguages), language) != std::end(kLanguages);
  // Byte order does not depend on a language, so for *HEX the language is not checked. The message
  // below names the first problem in the order format, language, table.
  if (format != "RSST0100" || (!hexOrder && table != "*LANGIDUNQ" && table != "*LANGIDSHR" && table != "*JOB") ||
      (!hexOrder && !knownLanguage)) {
    std::string reply = replyHeader(kRsstFailed);
    reply += hostText(format != "RSST0100" ? "CPF3C21 Format name " + format + " is not valid."
                      : !knownLanguage     ? "CPF3C1E Language identifier " + language + " is not valid."
                                           : "CPF2204 Sort sequence table " + table + " not found.");
    out.push_back(reply);
    return;
  }
  const std::string resolved = table == "*JOB" ? "*LANGIDSHR" : table;
  // The head is 22 + 10 + 10 + 3 + 2 = 47 characters, and the weights bring the data to 303 bytes.
  // A language that is empty or starts with an asterisk is shown as ENU.
  std::string head(22, ' ');
  auto padded = [](std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
  };
  head += padded(resolved, 10) + padded(hexOrder ? "" : "QSYS", 10) +
          padded(language.empty() || language[0] == '*' ? "ENU" : language, 3) + "  ";
  std::string data = host(head);
  // Weights: the byte order itself, or upper and lower case letters equal.
  for (int b = 0; b < 256; ++b) {
    // The three ranges are the lower case letters a-i, j-r and s-z in EBCDIC, whose capitals lie
    // 0x40 higher: "a" at 0x81 gets the weight 0xC1 of "A". The weights are added after the head
    // was converted, because they are numbers and must not be converted as text.
    const bool lower = (b >= 0x81 && b <= 0x89) || (b >= 0x91 && b <= 0x99) || (b >= 0xA2 && b <= 0xA9);
    data += static_cast<char>(!hexOrder && lower ? b + 0x40 : b);
  }
  std::string reply = replyHeader(kOk);
  put32(reply, static_cast<std::uint32_t>(data.size() + 16));
  put32(reply, static_cast<std::uint32_t>(data.size() + 16));
  put32(reply, library.ccsid());
  put32(reply, 256);
  put16(reply, static_cast<std::uint32_t>(data.size()));
  out.push_back(reply + data);
}

// Produces the edit word for a number: a word in the request is returned as it is, otherwise one
// is built from a user-defined edit code, 5 to 9. editWord() has checked the length of the request
// before it calls here.
void HostSession::State::editedText(std::string_view message, std::size_t at) {
  const int length = static_cast<std::int16_t>(u16(message, at + 2));
  const int decimals = static_cast<std::int16_t>(u16(message, at + 4));
  const std::string code = ws(message.substr(at + 7, 1));
  std::string word = ws(message.substr(at + 8, 258));
  // The word ends at the first NUL, and one leading blank is dropped. Further blanks belong to the
  // word.
  word = word.substr(0, word.find('\0'));
  if (!word.empty() && word[0] == ' ') word.erase(0, 1);
  std::string edited;
  if (!word.empty()) {
    edited = word;
  } else {
    std::map<std::string, std::string> parts;
    std::ifstream in(library.root() / "QSYS" / ("QEDIT" + code + ".EDTD"));
    // The code must be one digit from 5 to 9 and its definition file must exist; both failures
    // give the same answer.
    if (code.size() != 1 || code[0] < '5' || code[0] > '9' || !in) {
      out.push_back(replyHeader(kEditNotFound));
      return;
    }
    for (std::string line; std::getline(in, line);)
      if (const auto eq = line.find('='); eq != std::string::npos) parts[line.substr(0, eq)] = line.substr(eq + 1);
    // Keeps the digit counts within 1 to 63 and the decimals within the length, so that neither
    // the loop nor the string of zeros below gets a negative count.
    if (length <= 0 || length > 63 || decimals < 0 || decimals > length) {
      out.push_back(replyHeader(kBadData));
      return;
    }
    edited = parts["left"];
    const int whole = length - decimals;
    // A separator goes in wherever a multiple of three digits is left. Length 7 with 2 decimals
    // leaves 5 whole digits: with "," and "." as marks the result is "00,000.00". The test on i
    // keeps a separator from coming first when the count is itself a multiple of three.
    for (int i = 0; i < whole; ++i) {
      if (i > 0 && (whole - i) % 3 == 0) edited += parts["separator"];
      edited += '0';
    }
    // Without decimals the decimal mark is left out as well.
    if (decimals > 0) edited += parts["decimal"] + std::string(std::size_t(decimals), '0');
    edited += parts["right"];
  }
  edited.resize(std::min<std::size_t>(edited.size(), 256));
  std::string answer = replyHeader(kOk);
  put16(answer, static_cast<std::uint32_t>(edited.size()));
  answer += host(edited);
  // The answer has a fixed size whatever the word's length, so the reader takes the length from
  // the number in front, not from the message.
  answer.resize(kReplyHeaderSize + kEditShortAnswer, '\0');
  out.push_back(answer);
}

// Function "3" asks for the job's formats and names, answered here with constants apart from the
// user; every other function goes to editedText(). The size check comes first because it covers
// both paths.
void HostSession::State::editWord(std::string_view message, std::size_t at) {
  if (at + sizeof(EDIN) > message.size()) throw std::out_of_range("short edit request");
  const std::string function = ws(message.substr(at + 6, 1));
  if (function != "3") return editedText(message, at);
  std::string head(kEditAnswerHead, ' ');
  auto place = [&](std::size_t offset, const std::string& text, std::size_t room) {
    // Replaces exactly as many characters as it writes, so the head keeps its size and the rest of
    // a short text's room stays blank.
    head.replace(offset, std::min(text.size(), room), text.substr(0, room));
  };
  namespace e = editanswer;
  place(e::kCurrency, "$", 1);
  place(e::kDecimalFormat, " ", 1);
  place(e::kDateFormat, "MDY", e::kDateFormatSize);
  place(e::kDateSeparator, "/", 1);
  place(e::kTimeSeparator, ":", 1);
  // One position less than the field's size is offered, so a name of full length still leaves a
  // blank behind it.
  place(e::kUser, user, e::kNameSize - 1);
  place(e::kSecondName, "QPADEV0001", e::kNameSize - 1);
  place(e::kLibrary, "QGPL", e::kNameSize - 1);
  std::string answer = replyHeader(kOk);
  put16(answer, 0);
  answer += host(head);
  answer.resize(kReplyHeaderSize + kEditLongAnswer, '\0');
  out.push_back(answer);
}

// Looks up one message by a reference such as "ABC1234 MYLIB/MYMSGF": the identifier runs to the
// first blank and the rest names the message file. On failure only the header is sent.
void HostSession::State::messageText(std::string_view message, std::size_t at) {
  const std::uint32_t options = u32(message, at);
  at += 4;
  const std::string reference = upper(trim(readText(message, at)));
  const auto blank = reference.find(' ');
  const std::string id = reference.substr(0, blank);
  const std::string fileText = blank == std::string::npos ? std::string() : trim(reference.substr(blank));
  std::string lib, msgf = fileText;
  if (const auto slash = fileText.find('/'); slash != std::string::npos) {
    lib = trim(fileText.substr(0, slash));
    msgf = trim(fileText.substr(slash + 1));
  }
  if (lib == "*LIBL" || lib == "*CURLIB") lib.clear();
  if (!validName(msgf) || (!lib.empty() && !validName(lib)) || id.empty()) {
    out.push_back(replyHeader(kBadData));
    return;
  }
  std::vector<std::string> libraries;
  // With no library named, the folders are searched in order of name, so the choice between
  // message files of the same name does not depend on how the directory is read.
  if (lib.empty()) {
    for (const auto& entry : fs::directory_iterator(library.root()))
      if (entry.is_directory() && entry.path().filename().string()[0] != '.')
        libraries.push_back(entry.path().filename().string());
    std::sort(libraries.begin(), libraries.end());
  } else if (!fs::is_directory(library.root() / lib)) {
    out.push_back(replyHeader(kLibraryNotFound));
    return;
  } else {
    libraries.push_back(lib);
  }
  std::uint16_t code = kObjectNotFound;
  std::optional<HostMessage> found;
  for (const std::string& l : libraries) {
    const fs::path path = library.root() / l / (msgf + ".MSGF");
    if (!fs::exists(path)) continue;
    // The first library that has the message file decides. A message missing from it is reported
    // as missing, even if a later library has a file of the same name that holds it.
    found = findMessage(path, id);
    code = found ? kOk : kMessageNotFound;
    break;
  }
  std::string reply = replyHeader(code);
  if (found) {
    // The parts follow in the order of these lines, not in the order of the bit values. A part not
    // asked for takes no space.
    if (options & 0x10000000) reply += hostText(found->id);
    if (options & 0x80000000) put32(reply, found->severity);
    if (options & 0x40000000) reply += hostText(found->first);
    if (options & 0x20000000) reply += hostText(found->second);
  }
  out.push_back(reply);
}

// Sends a window onto a file's members: it skips the first ones, sends at most the number asked
// for, and reports how many match in all. The request holds option bits, the file spec, the two
// numbers of the window, and a block with the type filter, in that order.
void HostSession::State::openAttributes(std::string_view message, std::size_t at) {
  const std::uint32_t bits = (u32(message, at) & (kInfoSupported | kInfoType)) | kInfoName;
  at += 4;
  const std::string spec = readText(message, at);
  const std::uint32_t first = u32(message, at), count = u32(message, at + 4);
  at += 8;
  const std::uint16_t blockSize = u16(message, at);
  // The block's length comes from the request itself, so it is checked against the message before
  // the block is read.
  if (at + 2 + blockSize > message.size()) throw std::out_of_range("short attribute block");
  std::string types = upper(trim(ws(message.substr(at + 2, blockSize))));
  if (types.empty()) types = "*ALL";
  // The member part is a pattern ("*ALL", "A*").
  std::string pattern = "*ALL", fileSpec = spec;
  // The member part is cut off before the file name is parsed, because it may be a pattern and not
  // a valid member name.
  if (const auto open = spec.find('('); open != std::string::npos) {
    const auto close = spec.find(')', open);
    pattern = upper(trim(spec.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1)));
    fileSpec = spec.substr(0, open);
  }
  std::optional<MemberName> m = parseMemberName(fileSpec);
  std::uint16_t code = kOk;
  std::vector<std::string> entries;
  std::uint32_t matching = 0;
  std::optional<std::string> lib;
  if (!m) code = kBadData;
  else if (!(lib = findLibrary(*m))) code = m->library.empty() ? kFileNotFound : kLibraryNotFound;
  else if (!fs::is_directory(library.root() / *lib / m->file)) code = kFileNotFound;
  if (code == kOk) {
    std::vector<std::string> members;
    for (const auto& e : fs::directory_iterator(library.root() / *lib / m->file))
      if (e.path().extension() == ".MBR") members.push_back(e.path().stem().string());
    std::sort(members.begin(), members.end());
    for (const std::string& name : members) {
      if (!wildcard(pattern, name)) continue;
      const auto d = library.describe(*lib, m->file, name);
      if (types != "*ALL" && !wildcard(types, upper(d ? d->type : ""))) continue;
      ++matching;
      // Counting goes on after the window is full, so the total is right. With 10 matches, first 2
      // and count 3, matches 3, 4 and 5 are sent and the total is 10. A count of 0 sets no limit.
      if (matching <= first || (count != 0 && entries.size() >= count)) continue;
      const auto records = library.records(*lib, m->file, name);
      entries.push_back(entryFields(bits, name, d, library.memberPath(*lib, m->file, name),
                                    records ? records->size() : 0));
    }
    // A window that starts behind the last match is an empty list too, but the reply still carries
    // the total.
    if (entries.empty()) code = kNullList;
  }
  std::string reply = replyHeader(code);
  put16(reply, 4);
  put32(reply, matching);
  out.push_back(reply);
  for (std::string& e : entries) out.push_back(std::move(e));
}

// Sums up one record format of a file: number of fields, record length, number of keys, and the
// format's name and the file's type. The first PF or LF source that parses and has fields gives
// the answer.
void HostSession::State::fileQuery(std::string_view message, std::size_t at) {
  if (at + 36 > message.size()) throw std::out_of_range("short key");
  const std::string key = ws(message.substr(at, 36));
  auto part = [&](std::size_t from) {
    const std::string text = key.substr(from, 11);
    return upper(trim(text.substr(0, text.find('\0'))));
  };
  std::string lib = part(0);
  const std::string file = part(11), record = part(22);
  std::string result(36, '\0');
  std::uint16_t code = kFileNotFound;
  if (!validName(file) || (!lib.empty() && lib != "*LIBL" && !validName(lib))) {
    out.push_back(replyHeader(kBadData));
    return;
  }
  const std::vector<std::string> libraries = librariesToSearch(library, lib);
  if (libraries.empty() && !lib.empty() && lib != "*LIBL") {
    out.push_back(replyHeader(kLibraryNotFound));
    return;
  }
  for (const std::string& l : libraries) {
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(library.root() / l))
      if (entry.is_directory()) sources.push_back(entry.path().filename().string());
    // Sorted, so that the same source is chosen each time if several source files have a member of
    // this name.
    std::sort(sources.begin(), sources.end());
    for (const std::string& source : sources) {
      const auto d = library.describe(l, source, file);
      if (!d || (upper(d->type) != "PF" && upper(d->type) != "LF")) continue;
      const auto lines = library.readMember(l, source, file);
      if (!lines) continue;
      std::vector<std::string> text;
      int keys = 0;
      for (const MemberLine& line : *lines) {
        text.push_back(line.text);
        // Position 6 holds an asterisk on a comment line and position 16 a K on a key line. Keys
        // are counted over the whole source, not per format.
        if (line.text.size() > 16 && line.text[6] != '*' && line.text[16] == 'K') ++keys;
      }
      const auto fields = parseDatabaseSource(text);
      if (!fields || fields->empty()) continue;
      // Without a record name, or with *FIRST, the format of the first field is used.
      const std::string format = record.empty() || record == "*FIRST" ? fields->front().record : record;
      int count = 0, length = 0;
      for (const HostField& f : *fields)
        if (f.record == format) {
          ++count;
          // The allocated size counts where there is one, otherwise the length.
          length += f.allocated ? f.allocated : f.length;
        }
      // A named format without fields is reported as not found, but the result block is sent all
      // the same, with count and length 0.
      code = count ? kOk : kRecordNotFound;
      result[0] = static_cast<char>(count >> 8), result[1] = static_cast<char>(count & 0xFF);
      result[2] = static_cast<char>(length >> 8), result[3] = static_cast<char>(length & 0xFF);
      result[4] = static_cast<char>(keys >> 8), result[5] = static_cast<char>(keys & 0xFF);
      std::string members;
      put32(members, 1);
      result.replace(8, 4, members);
      std::string name = format.substr(0, 10);
      name.resize(10, ' ');
      std::string type = upper(d->type);
      // The name fills 10 characters, then come a blank and the type, padded to the 23 that the
      // block reserves from byte 12.
      std::string described = name + " " + type;
      described.resize(23, ' ');
      result.replace(12, 23, host(described));
      out.push_back(replyHeader(code) + result);
      return;
    }
  }
  // Reached when no source fitted; the header is followed by a block of zeros, unlike the two
  // failures above, which send the header alone.
  out.push_back(replyHeader(code) + result);
}

// Lists a described file's record formats, or with FLDNAME the fields of one format, or with
// FLDTYPE(*KEY) its key fields. It works on files only: a member in the name, or an empty RCDNAME,
// is bad data.
void HostSession::State::describedList(const std::string& text) {
  const std::string spec = upper(trim(text));
  const std::string record = keywordValue(spec, "RCDNAME");
  const bool fields = spec.find(" FLDNAME(") != std::string::npos;
  const bool keys = keywordValue(spec, "FLDTYPE") == "*KEY";
  const std::optional<MemberName> m = parseMemberName(spec.substr(0, spec.find(' ')));
  std::optional<DescribedFile> d;
  std::uint16_t code = kOk;
  if (!m || !m->member.empty() || record.empty()) code = kBadData;
  else if (!(d = describedFile(m->library, m->file))) code = kFileNotFound;
  std::vector<std::string> entries;
  if (code == kOk) {
    const HostFileDescription description = parseFileDescription(d->lines);
    // The same lines are parsed twice, once for formats and keys and once for fields; the two
    // results are joined by the format's name. If the fields cannot be parsed, the formats are
    // still listed with a field count of 0.
    const auto parsed = parseDatabaseSource(d->lines);
    const std::vector<HostField> all = parsed ? *parsed : std::vector<HostField>{};
    if (!fields) {
      for (const HostRecordFormat& f : description.formats) {
        if (!wildcard(record, f.name)) continue;
        std::string e(1, '\0');
        e += hostText(f.name);
        put16(e, 0);
        e += hostText(f.kind);
        // The block holds two flags in bytes 0 and 1, the number of fields in bytes 2 and 3, and
        // the text in the last 50 bytes. The flags are set only for the file types tested here.
        std::string block(60, '\0');
        block[0] = f.variableStart && d->type == "DSPF" ? 1 : 0;
        block[1] = description.indicatorArea && (d->type == "DSPF" || d->type == "PRTF") ? 1 : 0;
        const auto count = std::count_if(all.begin(), all.end(), [&](const HostField& x) { return x.record == f.name; });
        block[2] = static_cast<char>(count >> 8 & 0xFF);
        block[3] = static_cast<char>(count & 0xFF);
        std::string t = f.text.substr(0, 50);
        t.resize(50, ' ');
        block.replace(10, 50, host(t));
        entries.push_back(e + block);
      }
    } else {
      const HostRecordFormat* format = nullptr;
      for (const HostRecordFormat& f : description.formats)
        if (f.name == record || ((record == "*FIRST" || record == "*") && !format)) format = &f;
      if (!format) {
        code = kRecordNotFound;
      } else if (keys) {
        // The total key length is worked out before any entry is built, because each entry carries
        // it.
        int keyLength = 0;
        for (const HostKeyField& k : format->keys)
          for (const HostField& x : all)
            if (x.record == format->name && x.name == k.name) keyLength += storageOf(x);
        int ordinal = 0;
        for (const HostKeyField& k : format->keys) {
          // A key whose name is not among the format's fields is still listed, with its name alone
          // and default values for the rest.
          HostField key;
          key.name = k.name;
          for (const HostField& x : all)
            if (x.record == format->name && x.name == k.name) key = x;
          std::string e = fieldRecord(key, 245, ++ordinal);
          // These places are left at zero by fieldRecord(), so they are filled in afterwards.
          putAt(e, 80, static_cast<int>(format->keys.size()));
          putAt(e, 82, keyLength);
          putAt(e, 96, k.descend ? 0x8000 : 0);
          entries.push_back(e);
        }
      } else {
        int input = 0, output = 0, ordinal = 0;
        const std::string fieldPattern = keywordValue(spec, "FLDNAME");
        for (const HostField& x : all) {
          if (x.record != format->name) continue;
          std::string e = fieldRecord(x, 345, ++ordinal);
          const bool in = x.usage != 'O' && x.usage != 'M', outgoing = x.usage != 'I';
          putAt(e, 80, in ? input : 0xFFFF);
          putAt(e, 82, outgoing ? output : 0xFFFF);
          // The positions move on only after the field's own were stored, so they count from 0.
          if (in) input += storageOf(x);
          if (outgoing) output += storageOf(x);
          // A field pattern picks fields; the positions stay those of the record.
          if (fieldPattern.empty() || fieldPattern == "*ALL" || wildcard(fieldPattern, x.name)) entries.push_back(e);
        }
      }
    }
    if (code == kOk && entries.empty()) code = kNullList;
  }
  std::string reply = replyHeader(code);
  constexpr std::uint32_t kExtendedFieldData = 0x00800000, kInfoDescription = 0x00800000;
  put32(reply, fields ? kExtendedFieldData : (kInfoType | kInfoDescription));
  out.push_back(reply);
  for (std::string& e : entries) out.push_back(std::move(e));
}

// Lays out the part that key entries and field entries have in common. Texts are converted,
// numbers go in as binary, and everything not set stays NUL. The size must be at least 169, since
// the default value can reach that far.
std::string HostSession::State::fieldRecord(const HostField& f, std::size_t size, int ordinal) const {
  std::string e(size, '\0');
  auto fixed = [&](std::size_t offset, const std::string& value, std::size_t room) {
    std::string v = value.substr(0, room);
    v.resize(room, ' ');
    e.replace(offset, room, host(v));
  };
  fixed(0, f.name, 11);
  fixed(11, "", 11);
  // A floating point field of more than 7 digits is shown as D, for double precision.
  const bool doubleFloat = f.type == 'F' && f.length > 7;
  fixed(22, std::string(1, doubleFloat ? 'D' : f.type), 1);
  const std::string fieldText = host(f.text.substr(0, 50));
  e.replace(23, fieldText.size(), fieldText);
  // A type that no case covers keeps 99. For text types the 0x8000 bit marks varying length, so 4
  // becomes 0x8004.
  int hostType = 99;
  switch (f.type) {
    case 'A': case 'H': hostType = f.varlen ? 0x8004 : 4; break;
    case 'G': case 'O': case 'E': case 'J': hostType = f.varlen ? 0x8005 : 5; break;
    case 'S': case 'Y': hostType = 2; break;
    case 'P': hostType = 3; break;
    case 'B': hostType = 0; break;
    case 'F': hostType = 1; break;
    case 'L': hostType = 11; break;
    case 'T': hostType = 12; break;
    case 'Z': hostType = 13; break;
    default: break;
  }
  putAt(e, 74, f.length);
  putAt(e, 76, f.decimals);
  putAt(e, 78, hostType);
  putAt(e, 84, ordinal);
  const bool text = hostType == 4 || hostType == 0x8004 || hostType == 5 || hostType == 0x8005;
  // Only text has a character set: the field's own, or the library's if the field gives none.
  // Numbers and dates get 0.
  putAt(e, 94, text ? (f.ccsid ? f.ccsid : library.ccsid()) : 0);
  // The shift puts the flags into the high byte of the two-byte value: a varying field that allows
  // null gives 0x0600.
  putAt(e, 98, ((f.allowNull ? 0x04 : 0) | (f.varlen ? 0x02 : 0)) << 8);
  if (f.type == 'L' || f.type == 'T') e[102] = 3;
  // The second text: the field's default value as written.
  const std::string dft = host(f.defaultValue.substr(0, 62));
  e.replace(107, dft.size(), dft);
  fixed(103, f.type == 'L' ? "-" : f.type == 'T' ? "." : " ", 4);
  if (size > 170) fixed(170, "", size - 170);
  return e;
}

// Lists a file's fields as entries of 84 bytes. It first lets databaseField() find the library,
// then reads the source again to collect the fields that match the pattern.
void HostSession::State::fieldList(const std::string& text, std::uint32_t bits) {
  const std::string lib = keywordValue(text, "LIB"), file = keywordValue(text, "FILE");
  std::string pattern = keywordValue(text, "FLDNAME");
  if (pattern.empty()) pattern = "*ALL";
  std::string record = keywordValue(text, "RCDFMT");
  std::vector<std::string> entries;
  std::uint16_t code = kOk;
  std::string foundLibrary;
  HostField unused;
  // The name asked for is a control character that no field is expected to have, so "field not
  // found" is the good outcome here: the file and the record format exist, and the library found
  // is filled in. Any other code is passed on as the error.
  code = databaseField(lib, file, record, "\x01", foundLibrary, unused);
  if (code == kFieldNotFound) {
    code = kOk;
    for (const auto& entry : fs::directory_iterator(library.root() / foundLibrary)) {
      if (!entry.is_directory()) continue;
      const std::string source = entry.path().filename().string();
      const auto d = library.describe(foundLibrary, source, file);
      if (!d || (upper(d->type) != "PF" && upper(d->type) != "LF")) continue;
      const auto lines = library.readMember(foundLibrary, source, file);
      std::vector<std::string> src;
      for (const MemberLine& line : lines ? *lines : std::vector<MemberLine>{}) src.push_back(line.text);
      const auto fields = parseDatabaseSource(src);
      // Positions count from 1, and a field left out by the pattern still moves them on. With
      // fields of 10 and 5 bytes, the second is at 11 whether or not the first is listed.
      int position = 1;
      for (const HostField& f : fields ? *fields : std::vector<HostField>{}) {
        if (!record.empty() && record != "*FIRST" && f.record != record) continue;
        const int size = f.allocated ? f.allocated : f.length;
        if (!wildcard(pattern, f.name)) {
          position += size;
          continue;
        }
        std::string e(84, '\0');
        auto fixed = [&](std::size_t offset, const std::string& value, std::size_t room) {
          std::string v = value.substr(0, room);
          v.resize(room, ' ');
          e.replace(offset, room, host(v));
        };
        fixed(0, f.name, 11);
        fixed(11, f.record, 11);
        fixed(22, std::string(1, f.type), 1);
        const std::string fieldText = host(f.text.substr(0, 50));
        e.replace(23, fieldText.size(), fieldText);
        int at74 = 74;
        // Five numbers of two bytes fill bytes 74 to 83, the end of the entry. Their order is part
        // of the layout.
        for (int v : {f.length, f.decimals, f.allocated, f.ccsid, position}) {
          e[std::size_t(at74)] = static_cast<char>(v >> 8 & 0xFF);
          e[std::size_t(at74 + 1)] = static_cast<char>(v & 0xFF);
          at74 += 2;
        }
        position += size;
        entries.push_back(e);
      }
      // Only the first matching source is read, even if it gave no entries.
      break;
    }
    if (entries.empty()) code = kNullList;
  }
  std::string reply = replyHeader(code);
  put32(reply, bits);
  out.push_back(reply);
  for (std::string& e : entries) out.push_back(std::move(e));
}

}  // namespace hostsim

// A host session's commands: syntax checks, compiles, the change-management
// lists and commands, submitted jobs, and the dispatch of a request to its
// program.
#include "standins/host/hostsession.h"

namespace hostsim {

// Nothing runs here: the verb only has to be one that command() could dispatch, and the
// parentheses have to balance. The first message travels inside the reply record and the others
// follow as records of their own. With an unknown verb, "FOO (A" gives CPD0030 in the reply, then
// CPD0013 and CPF0006 as two more records.
void HostSession::State::syntaxCheck(std::string_view message, std::size_t at) {
  at += 5;
  const std::string text = upper(trim(readText(message, at)));
  const std::string verb = text.substr(0, text.find_first_of(" ("));
  std::vector<std::string> messages;
  // A positive depth means a parenthesis left open, and -1 one closed too early; both count as
  // unmatched.
  const int depth = parenthesisDepth(text, 0).first;
  if (verb.empty() || !(knownCommand(verb) || compileKind(verb)))
    messages.push_back("CPD0030 Command " + verb + " in library *LIBL not found.");
  if (depth != 0) messages.push_back("CPD0013 A matching parenthesis not found.");
  // The closing CPF0006 is added only behind another message, so an empty list still means that
  // the command passed.
  if (!messages.empty()) messages.push_back("CPF0006 Errors occurred in command.");
  std::string reply = replyHeader(messages.empty() ? kOk : kSyntaxError);
  if (!messages.empty()) reply += hostText(messages.front());
  out.push_back(reply);
  for (std::size_t i = 1; i < messages.size(); ++i) out.push_back(hostText(messages[i]));
}

// Scans from a position and gives the depth reached, with the index of the closing parenthesis
// only when stopWhenClosed is set. Otherwise the index is npos. For "(A (B))" from 0 with
// stopWhenClosed the depth runs 1, 2, 1, 0 and the result is {0, 6}.
std::pair<int, std::size_t> HostSession::State::parenthesisDepth(const std::string& text, std::size_t from,
                                                                 bool stopWhenClosed) {
  int depth = 0;
  char quote = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    // Parentheses between apostrophes are text and do not count. A doubled apostrophe closes the
    // quote and opens it again at the next character, so it needs no case of its own.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth <= 0) {
      // A depth below zero ends the scan at once; otherwise a later opening parenthesis would even
      // it out and ")(" would pass as balanced.
      if (depth < 0) return {depth, std::string::npos};
      if (stopWhenClosed) return {0, i};
    }
  }
  return {depth, std::string::npos};
}

// Checks a source member with an external verifier and records the result as if the object had
// been made. The member is copied to a temporary directory, the verifier writes its events there,
// and those are stored in the target library's EVFEVENT file. kOk comes back only when the object
// counts as made. eventsName is filled as soon as events are stored, also for a compile with
// errors, and messageCount is added to, so the caller starts it at zero.
std::uint16_t HostSession::State::compile(const std::string& spec, const CompileKind& kind,
                                          std::vector<std::string>& messages, std::string& eventsName,
                                          std::uint32_t& messageCount) {
  auto argument = [&](const std::string& keyword) { return keywordValue(spec, keyword); };
  std::optional<MemberName> target = parseMemberName(argument(kind.object));
  // The object has to be written as library and name without a member: the library is needed for
  // the events, and the name also serves as the default source member.
  if (!target || target->library.empty() || !target->member.empty()) {
    messages.push_back("CPD0078 Value '" + argument(kind.object) + "' for parameter " + kind.object + " not valid.");
    return kCommandFailed;
  }
  const std::string made = std::string(kind.madeText) + " " + target->file;
  std::string sourceText = argument("SRCFILE");
  // Without SRCFILE the source is looked for in the target's own library, under the default source
  // file of this kind of compile.
  if (sourceText.empty()) sourceText = target->library + "/" + kind.defaultSource;
  std::string member = argument("SRCMBR");
  // A missing SRCMBR and special values, which begin with an asterisk, both mean a member named
  // like the object.
  if (member.empty() || member[0] == '*') member = target->file;
  MemberName source;
  const std::uint16_t found = resolve(sourceText + "(" + member + ")", source, true);
  // The source may lie in another library than the object, so finding it does not prove that the
  // target library exists; that is tested separately.
  if (found != kOk || !fs::is_directory(library.root() / target->library)) {
    messages.push_back("CPF9812 File " + (source.file.empty() ? sourceText : source.file) + " or member " + member +
                       " not found.");
    return kCommandFailed;
  }
  const auto lines = library.readMember(source.library, source.file, source.member);
  // mkdtemp writes the chosen name over the X characters, hence a writable array and not a string
  // constant. The test below tries the member first, so no directory is created when there is
  // nothing to compile.
  char pattern[] = "/tmp/hostcompileXXXXXX";
  if (!lines || !::mkdtemp(pattern)) {
    messages.push_back("CPF7302 " + made + " not created in library " + target->library + ".");
    return kCommandFailed;
  }
  const fs::path work = pattern;
  const fs::path sourceFile = work / (source.member + (kind.ddsKind ? ".dds" : ".rpgle"));
  {
    // The inner block closes the stream, which puts the whole source on disk before the verifier
    // is started.
    std::ofstream outSource(sourceFile, std::ios::binary);
    for (const MemberLine& line : *lines) outSource << line.text << "\n";
  }
  const fs::path events = work / (source.member + ".evt");
  // Stays empty when the verifier cannot be started, when a call throws, or when it has not ended
  // within 60 seconds. All of these end in CPF7302 below, without stored events.
  std::optional<int> exitCode;
  try {
    plat::ProcessOptions options;
    options.hidden = true;
    options.workingDirectory = work;
    std::vector<std::string> args;
    if (kind.ddsKind)
      args = {kind.ddsKind, "--", sourceFile.string(), "", "", (work / "listing.lst").string(), events.string()};
    else
      args = {"-e", events.string(), "--", sourceFile.string()};
    plat::Process verifier = plat::Process::start(verifierProgram(kind.ddsKind != nullptr), args, options);
    exitCode = verifier.wait(plat::Timeout(std::chrono::seconds(60)));
    if (!exitCode) verifier.kill();
  } catch (const std::exception&) {
  }
  // The events have to be read before the working directory is removed. A file the verifier never
  // wrote simply gives an empty text, which counts as a failed run.
  std::string eventText;
  {
    std::ifstream in(events, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    eventText = s.str();
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  // The RPG verifier answers 9 for warnings only: the object is made; 8
  // for a /COPY member not found: verified, the object is not made.
  const bool madeOk = exitCode && (*exitCode == 0 || (!kind.ddsKind && *exitCode == 9));
  // Verified means that the events can be used, even if the object is not made. Exit code 1 is
  // verified but not made for both verifiers. Code 9 is made for RPG, while for DDS it is neither,
  // and the method stops without storing events.
  const bool verified = exitCode && (madeOk || *exitCode == 1 || (!kind.ddsKind && *exitCode == 8));
  if (!verified || eventText.empty()) {
    messages.push_back("CPF7302 " + made + " not created in library " + target->library + ".");
    return kCommandFailed;
  }
  // The events file names the source as the host knows it, not as the
  // verifier's working copy.
  eventText = renameEventsSource(eventText, sourceFile.string(),
                                 source.library + "/" + source.file + "(" + source.member + ")");
  while (!eventText.empty() && eventText.back() == '\n') eventText.pop_back();
  // The events are stored before the outcome is looked at, since a failed compile is the one whose
  // errors the caller wants to read. The member bears the object's name, not the source member's.
  library.putMemberText(target->library, "EVFEVENT", target->file, "EVFEVENT", eventText);
  eventsName = target->library + "/EVFEVENT(" + target->file + ")";
  // The newline in the search text ties ERROR to the start of a line, so the word inside a message
  // text is not counted. Stepping at by one moves the next search past the newline just found.
  for (std::size_t at = 0; (at = eventText.find("\nERROR ", at)) != std::string::npos; ++at) ++messageCount;
  if (madeOk) {
    // A physical file made from its DDS is a data file with one empty member
    // of its own name.
    if (std::string(kind.verb) == "CRTPF" && !fs::exists(library.root() / target->library / target->file)) {
      // Reached only when no such file exists yet, so compiling the DDS again leaves the records
      // already in the file alone.
      library.createFile(target->library, target->file, FileKind::data);
      library.storeRecords(target->library, target->file, target->file, {}, nullptr);
    }
    messages.push_back(std::string(kind.ddsKind ? "CPC7301 " : "CPC5D07 ") + made + " created in library " +
                       target->library + ".");
    return kOk;
  }
  // The verifier ran and found errors: eventsName and messageCount are already set, unlike in the
  // earlier CPF7302 returns.
  messages.push_back("CPF7302 " + made + " not created in library " + target->library + ".");
  return kCommandFailed;
}

// Replaces the source name in FILEID lines and copies every other line unchanged. The name is
// preceded by its length, so both must change together. With from "/tmp/a.dds" and to "L/F(M)",
// the line "FILEID 0 001 000000 10 /tmp/a.dds X" becomes "FILEID 0 001 000000 6 L/F(M) X".
std::string HostSession::State::renameEventsSource(const std::string& events, const std::string& from,
                                                   const std::string& to) {
  std::string out;
  std::size_t at = 0;
  while (at < events.size()) {
    std::size_t end = events.find('\n', at);
    // The newline stays part of the line, so appending the pieces restores the text exactly, also
    // when the last line has none.
    end = end == std::string::npos ? events.size() : end + 1;
    std::string line = events.substr(at, end - at);
    at = end;
    if (line.rfind("FILEID ", 0) == 0) {
      std::istringstream words(line);
      std::string word, head;
      // Collects the four words before the length. On a shorter line the read of the length fails
      // and the line is kept as it is.
      for (int i = 0; i < 4 && words >> word; ++i) head += word + " ";
      std::size_t length = 0;
      if (words >> length) {
        // The stream stands right behind the digits of the length; one more skips the blank before
        // the name. The name is taken by its length and not as a word, so it may contain blanks.
        const std::size_t nameAt = std::size_t(words.tellg()) + 1;
        // The bounds test comes first because compare throws when its start lies beyond the end of
        // the line.
        if (nameAt + length <= line.size() && line.compare(nameAt, length, from) == 0 && length == from.size())
          line = head + std::to_string(to.size()) + " " + to + line.substr(nameAt + length);
      }
    }
    out += line;
  }
  return out;
}

// Answers a list request with a header that echoes flags and bits, then one record an entry. An
// entry is a run of texts, one for each requested bit from 0x80000000 down to 0x2000, at most 19.
// The client can tell the fields apart only by that order.
void HostSession::State::plxList(std::string_view message, std::size_t at) {
  const std::uint32_t flags = u32(message, at), bits = u32(message, at + 4);
  at += 8;
  const std::string kind = upper(readText(message, at));
  const std::string spec = readText(message, at);
  std::vector<std::string> entries;
  // The part level asked for the text (bit 13) answers the part record;
  // the project and group levels asked for it one entry a project or a
  // group of the project.
  const std::uint32_t level = flags & 0xF00;
  const bool record = level == 0x200 && (bits & 0x2000);
  if (kind == "PLX" && (bits & 0x2000) && (level == 0x800 || level == 0x400)) {
    // Only the project part of the specification matters at these two levels: "abc/prod" gives
    // ABC.
    const std::string project = upper(trim(spec)).substr(0, upper(trim(spec)).find_first_of("/ "));
    std::vector<PlxPart> holders;  // the first part of each project or group
    for (const PlxPart& part : readPlxParts(library.root())) {
      // The group level wants the project by its exact name, while the project level takes a
      // pattern, with an empty one matching every project.
      if (level == 0x400 && part.project != project) continue;
      if (level == 0x800 && !wildcard(project.empty() ? "*" : project, part.project)) continue;
      // Holders keep the order in which the parts were read, and the first part seen speaks for
      // its project or group.
      const bool seen = std::any_of(holders.begin(), holders.end(), [&](const PlxPart& h) {
        return level == 0x800 ? h.project == part.project : h.group == part.group;
      });
      if (!seen) holders.push_back(part);
    }
    for (const PlxPart& h : holders) {
      std::string entry;
      for (std::uint32_t bit = 0x80000000; bit >= 0x2000; bit >>= 1) {
        if (!(bits & bit)) continue;
        // A requested bit with no value at this level still sends an empty text; leaving it out
        // would shift the fields behind it.
        std::string text;
        if (level == 0x800) {
          // The project's name fills 32 characters.
          if (bit == kPlxProject) text = (h.project + std::string(32, ' ')).substr(0, std::max<std::size_t>(32, h.project.size()));
        } else if (bit == kPlxGroup) {
          text = h.group;
        } else if (bit == 0x02000000) {
          text = h.group == "PROD" ? "" : "PROD";  // the group it promotes to
        } else if (bit == 0x00800000) {
          text = h.group == "PROD" ? "1" : "2";  // its level
        } else if (bit == kPlxLibrary) {
          text = h.library;
        }
        entry += hostText(text);
      }
      entries.push_back(entry);
    }
  } else if (kind == "PLX")
    for (const PlxPart& part : selectPlxParts(library.root(), spec)) {
      std::string entry;
      PlxMemberFacts member;
      // The member's facts are looked up only for the record form, and only when all three names
      // are valid. If there is no description the facts stay empty and the part is still listed.
      if (record) {
        const auto d = validName(part.library) && validName(part.file) && validName(part.part)
                           ? library.describe(part.library, part.file, part.part)
                           : std::nullopt;
        if (d) {
          member.sourceType = d->type;
          const std::string stamp = changeDate(library.memberPath(part.library, part.file, part.part));
          char date[16], time[16];
          // The stamp is binary: a two-byte year with the high byte first, then one byte each for
          // month, day, hour, minute and second. Bytes 07 E8 03 05 are the year 2024, month 3, day
          // 5, written as "03/05/24". The masks undo the sign extension of a signed char.
          const unsigned year = static_cast<unsigned char>(stamp[0]) << 8 | static_cast<unsigned char>(stamp[1]);
          std::snprintf(date, sizeof date, "%02u/%02u/%02u", unsigned(stamp[2]) & 0xFF, unsigned(stamp[3]) & 0xFF, year % 100);
          std::snprintf(time, sizeof time, "%02u:%02u:%02u", unsigned(stamp[4]) & 0xFF, unsigned(stamp[5]) & 0xFF,
                        unsigned(stamp[6]) & 0xFF);
          member.date = date;
          member.time = time;
        }
      }
      for (std::uint32_t bit = 0x80000000; bit >= 0x2000; bit >>= 1)
        if (bits & bit) entry += hostText(record ? plxRecordField(part, member, bit) : plxField(part, bit));
      entries.push_back(entry);
    }
  // The header is built last because its code depends on the entries: an unknown kind is not
  // supported, and a known kind without entries is a null list.
  std::string reply = replyHeader(kind != "PLX" ? kNotSupported : entries.empty() ? kNullList : kOk);
  put32(reply, flags);
  put32(reply, bits);
  out.push_back(reply);
  for (std::string& e : entries) out.push_back(std::move(e));
}

// There is no queue: a submitted compile runs inside this call, and the caller waits for it. Other
// known commands are only acknowledged. On success code is left as the caller set it.
void HostSession::State::submitJob(const std::string& spec, std::vector<std::string>& messages, std::uint16_t& code) {
  const std::string inner = nestedValue(spec, "CMD");
  const std::string innerVerb = inner.substr(0, inner.find_first_of(" ("));
  if (inner.empty() || !(compileKind(innerVerb) || knownCommand(innerVerb))) {
    messages.push_back("CPD0030 Command " + innerVerb + " in library *LIBL not found.");
    code = kCommandFailed;
    return;
  }
  if (const CompileKind* kind = compileKind(innerVerb)) {
    std::vector<std::string> jobLog;
    std::string eventsName;
    std::uint32_t count = 0;
    // The compile's messages, events name and count go into locals and are dropped here, as a
    // submitter sees only the job message. The stored EVFEVENT member is what remains of the
    // result.
    compile(inner, *kind, jobLog, eventsName, count);
  }
  // One counter serves all sessions of the process, and being atomic it gives no number twice to
  // sessions on different threads. The first job is 100001.
  static std::atomic<int> jobNumber{100000};
  messages.push_back("CPC1221 Job " + std::to_string(++jobNumber) + "/" + user + "/" + innerVerb +
                     " submitted to job queue QBATCH in library QGPL.");
}

// Gets a keyword's value in the case it was typed, which the upper-cased spec no longer has. The
// keyword is found in an upper-cased copy and the value cut from the original at the same offset,
// so upper must keep the length. False means either no such keyword or a value that is not closed.
bool HostSession::State::writtenValue(const std::string& text, const std::string& keyword, std::string& value) {
  const std::string spec = upper(text);
  // The blank in front keeps a longer keyword that ends in the same letters from matching. It is
  // also why the offset below grows by two more than the keyword's size.
  std::size_t at = spec.find(" " + keyword + "(");
  if (at == std::string::npos) return false;
  at += keyword.size() + 2;
  while (at < text.size() && text[at] == ' ') ++at;
  value.clear();
  if (at < text.size() && text[at] == '\'') {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
      if (text[i] != '\'') {
        value += text[i];
        continue;
      }
      // Two apostrophes in a row stand for one: 'Bob''s' gives Bob's. A single one ends the value.
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        value += '\'';
        ++i;
        continue;
      }
      return true;
    }
    return false;
  }
  // A value without apostrophes runs to the first closing parenthesis and loses its outer blanks.
  const std::size_t end = text.find(')', at);
  if (end == std::string::npos) return false;
  value = trim(text.substr(at, end - at));
  return true;
}

// Serves CHGPFM and RNMM, which share the checks on file, member and lock. Names are validated
// before they become parts of a path, and nothing is written until the checks of the verb have
// passed. code is touched only on failure.
void HostSession::State::changeMember(const std::string& verb, const std::string& text, const std::string& spec,
                                      std::vector<std::string>& messages, std::uint16_t& code) {
  auto fail = [&](const std::string& line) {
    messages.push_back(line);
    code = kCommandFailed;
  };
  const std::string fileValue = keywordValue(spec, "FILE"), member = keywordValue(spec, "MBR");
  const std::optional<MemberName> where = parseMemberName(fileValue);
  if (!where || where->library.empty() || !where->member.empty() || !validName(where->library) ||
      !validName(where->file))
    return fail("CPD0078 Value '" + fileValue + "' for parameter FILE not valid.");
  if (!validName(member)) return fail("CPD0078 Value '" + member + "' for parameter MBR not a valid name.");
  const std::string& lib = where->library;
  const std::string& file = where->file;
  if (!fs::is_directory(library.root() / lib)) return fail("CPF9810 Library " + lib + " not found.");
  if (!fs::is_directory(library.root() / lib / file))
    return fail("CPF9812 File " + file + " in library " + lib + " not found.");
  std::optional<MemberDescription> description = library.describe(lib, file, member);
  if (!description)
    return fail("CPF9815 Member " + member + " file " + file + " in library " + lib + " not found.");
  const std::string holder = library.lockOwner(lockKey(MemberName{lib, file, member}));
  // A lock held by the same user does not stand in the way; only another user's does.
  if (!holder.empty() && holder != user)
    return fail("CPF3202 File " + file + " in library " + lib + " in use.");
  // storeRecords writes records and description together, so even a change of the description
  // alone needs the records to hand back.
  const std::optional<std::vector<std::string>> records = library.records(lib, file, member);
  if (verb == "RNMM") {
    const std::string newName = keywordValue(spec, "NEWMBR");
    if (!validName(newName)) return fail("CPD0078 Value '" + newName + "' for parameter NEWMBR not a valid name.");
    // An existing member is never overwritten by a rename, and a rename to the member's own name
    // fails here too.
    if (library.describe(lib, file, newName))
      return fail("CPF3178 Member " + newName + " already exists in file " + file + " in library " + lib + ".");
    // The new member is written before the old one is removed, so an exception from the store
    // leaves the old files in place.
    library.storeRecords(lib, file, newName, records ? *records : std::vector<std::string>{}, &*description);
    const fs::path old = library.memberPath(lib, file, member);
    fs::remove(old);
    // The attributes lie in a file of their own beside the member and have to go with it.
    fs::remove(old.parent_path() / (upper(member) + ".ATR"));
    messages.push_back("CPC3202 Member " + member + " in file " + file + " in library " + lib + " renamed to " +
                       newName + ".");
    return;
  }
  const std::string type = keywordValue(spec, "SRCTYPE");
  if (!type.empty() && type != "*SAME") {
    if (!validName(type)) return fail("CPD0078 Value '" + type + "' for parameter SRCTYPE not a valid name.");
    description->type = type;
  }
  std::string memberText;
  // writtenValue also answers false for a missing keyword. Looking for TEXT first makes its false
  // here mean an unclosed value.
  if (spec.find(" TEXT(") != std::string::npos) {
    if (!writtenValue(text, "TEXT", memberText)) return fail("CPD0013 A matching apostrophe not found.");
    // The length is taken after doubled apostrophes have been reduced, so each of them counts
    // once.
    if (memberText.size() > kMaxMemberText)
      return fail("CPD0074 Value for parameter TEXT longer than 50 characters.");
    // Control characters are refused. The cast matters because a byte above 0x7F may be negative
    // as a char and would then look smaller than a blank.
    if (std::any_of(memberText.begin(), memberText.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }))
      return fail("CPD0078 Value for parameter TEXT not valid.");
    // The special values are recognised in any case, while other text is stored as typed.
    const std::string word = upper(memberText);
    if (word == "*BLANK") description->text.clear();
    else if (word != "*SAME") description->text = memberText;
  }
  library.storeRecords(lib, file, member, records ? *records : std::vector<std::string>{}, &*description);
  messages.push_back("CPC3201 Member " + member + " of file " + file + " in library " + lib + " changed.");
}

// Runs one command and answers with a reply record followed by its messages. The branches only
// fill messages, code, eventsName and messageCount; the reply is put together once at the end, so
// a new command needs no output code of its own.
void HostSession::State::command(std::string_view message, std::size_t at, bool withText) {
  const std::uint32_t options = u32(message, at);
  at += 4;
  std::string text = trim(readText(message, at));
  if (withText) recordBeside(readText(message, at));
  // "?" asks the host to prompt the command; with "prompting only" the
  // prompted command (taken as it stands) comes back without running.
  const bool prompted = !text.empty() && text[0] == '?';
  if (prompted) text.erase(0, 1);
  if (prompted && (options & kPromptOnly)) {
    std::string reply = replyHeader(kOk);
    reply += hostText(text);
    out.push_back(reply);
    // An empty record closes the answer when the request did not come through the daemon; both
    // ways out of this method have to send it.
    if (!viaDaemon) out.push_back(std::string());
    return;
  }
  // Parsing works on the upper-cased spec, while text keeps what was typed for the history, the
  // reply and quoted values.
  const std::string spec = upper(text);
  const std::string verb = spec.substr(0, spec.find(' '));
  recordHistory(text);
  std::vector<std::string> messages;
  std::uint16_t code = kOk;
  std::string eventsName;
  std::uint32_t messageCount = 0;
  auto fail = [&](const std::string& line) {
    messages.push_back(line);
    code = kCommandFailed;
  };
  // Looks for the keyword first and then for a bare first value. "CRTLIB MYLIB" gives MYLIB, but
  // in "CRTLIB TEXT(X)" the first word is another keyword and the result is empty.
  auto argument = [&](const std::string& keyword) {
    std::string value = keywordValue(spec, keyword);
    if (value.empty()) {
      // The first positional value.
      const std::string rest = trim(spec.substr(verb.size()));
      value = rest.substr(0, rest.find(' '));
      if (value.find('(') != std::string::npos) value.clear();
    }
    return value;
  };
  if (verb == "CRTLIB") {
    const std::string lib = argument("LIB");
    if (!validName(lib)) fail("CPD0078 Value '" + lib + "' for parameter LIB not a valid name.");
    else if (fs::exists(library.root() / lib)) fail("CPF2111 Library " + lib + " already exists.");
    else {
      fs::create_directories(library.root() / lib);
      messages.push_back("CPC2102 Library " + lib + " created.");
    }
  } else if (verb == "CRTSRCPF") {
    const std::string file = argument("FILE");
    std::optional<MemberName> name = parseMemberName(file);
    if (!name || name->library.empty()) fail("CPD0078 Value '" + file + "' for parameter FILE not valid.");
    else if (!fs::is_directory(library.root() / name->library))
      fail("CPF2110 Library " + name->library + " not found.");
    else if (fs::exists(library.root() / name->library / name->file))
      fail("CPF5813 File " + name->file + " in library " + name->library + " already exists.");
    else {
      fs::create_directories(library.root() / name->library / name->file);
      messages.push_back("CPC7301 File " + name->file + " created in library " + name->library + ".");
    }
  } else if (verb == "ADDLIBLE" || verb == "CHGCURLIB") {
    const std::string lib = argument(verb == "ADDLIBLE" ? "LIB" : "CURLIB");
    if (!validName(lib) || !fs::is_directory(library.root() / lib))
      fail("CPF2110 Library " + lib + " not found.");
    else if (verb == "ADDLIBLE")
      messages.push_back("CPC2196 Library " + lib + " added to library list.");
  } else if (verb == "DLTSPLF") {
  } else if (verb == "FNDSTRWBX" || verb == "FNDSTRPART") {
    findString(verb, text, spec, messages, code);
  } else if (verb == "CHGPFM" || verb == "RNMM") {
    changeMember(verb, text, spec, messages, code);
  } else if (const auto plx = runPlxCommand(library.root(), text, user, messages, outfiles)) {
    // A value means that the command was recognised there, whether it worked or not. Without one
    // the chain goes on to the compiles.
    code = *plx;
  } else if (const CompileKind* kind = compileKind(verb)) {
    code = compile(spec, *kind, messages, eventsName, messageCount);
  } else if (verb == kSubmitJob) {
    submitJob(spec, messages, code);
  } else {
    fail("CPD0030 Command " + verb + " in library *LIBL not found.");
  }
  std::string reply = replyHeader(code);
  if (withText) {
    // Only the form with text carries the count and a byte that tells whether an events name
    // follows.
    put32(reply, messageCount);
    reply += eventsName.empty() ? '\0' : '\1';
  }
  // The events name shares one text field with the command, set off by a zero byte.
  reply += hostText(eventsName.empty() ? text : text + std::string(1, '\0') + eventsName);
  out.push_back(reply);
  // The command mode of the open asks for the parts of each message; a
  // command run to its end (0x8000) takes one text each.
  const bool parts = !(options & kRunToEnd) && (options & (kMessageId | kSeverity | kSecondLevel));
  for (const std::string& m : messages) {
    if (!parts) {
      out.push_back(hostText(m));
      continue;
    }
    // A message is split at its first blank: "CPF2110 Library X not found." has the id CPF2110 and
    // the rest as its text.
    const std::string id = m.substr(0, m.find(' '));
    const std::string first = m.find(' ') == std::string::npos ? "" : m.substr(m.find(' ') + 1);
    std::string unit;
    if (options & kMessageId) unit += hostText(id);
    // Completion messages have C as their third letter, as in CPC2102, and get severity 0; the
    // others get 40.
    if (options & kSeverity) put32(unit, id.size() > 2 && id[2] == 'C' ? 0 : 40);
    if (options & kMessageText) unit += hostText(first) + std::string(6, '\0');
    if (options & kSecondLevel) unit += hostText("");
    out.push_back(unit);
  }
  if (!viaDaemon) out.push_back(std::string());
}

// The first two numbers of a message select the handler, which starts reading at offset 4. Numbers
// no case takes fall through to the last line, so an unknown request is still answered: as a bad
// opcode in group 1, otherwise as not supported.
void HostSession::State::request(std::string_view message) {
  const std::uint16_t group = u16(message, 0), function = u16(message, 2);
  if (group == 2 && (function == 2 || function == 3)) return command(message, 4, function == 3);
  if (group == 2 && function == 4) return syntaxCheck(message, 4);
  if (group == 128) {
    switch (function) {
      case 1: return fieldQuery(message, 4);
      case 3: return fileQuery(message, 4);
      case 6: return openRecord(message, 4);
      case 2: return editWord(message, 4);
      case 4: return checkObject(message, 4);
      case 5: return memberDescription(message, 4);
      case 7: return checkCcsid(message, 4);
      case 8: return deviceFileInfo(message, 4);
      case 10: return sortSequence(message, 4);
      default: break;
    }
  }
  if (group == 2 && function == 5) return messageText(message, 4);
  if (group == 5 && function == 1) return plxList(message, 4);
  if (group == 1) {
    switch (function) {
      case 1: return readMember(message, 4);
      case 2: return readNumbered(message, 4);
      case 8: return openAttributes(message, 4);
      case 3: return beginPut(message, 4);
      case 4: return fileInfo(message, 4);
      case 5: return list(message, 4);
      case 6: return deleteMember(message, 4);
      case 7: return setFileInfo(message, 4);
      case 9: return lockRequest(message, 4);
      case 10: return beginDates(message, 4, false);
      case 11: return beginDates(message, 4, true);
      default: break;
    }
  }
  out.push_back(replyHeader(group == 1 ? kBadOpcode : kNotSupported));
}

}  // namespace hostsim

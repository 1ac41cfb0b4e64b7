// A host session's work on members: reading them, puts of records, change
// dates, locks, file information set, deletion and the numbered record reads.
#include "standins/host/hostsession.h"

namespace hostsim {

// Answers with a header record and then the member's records. A failed resolve sends the header
// alone, with no end marker after it.
void HostSession::State::readMember(std::string_view message, std::size_t at) {
  const std::uint32_t options = u32(message, at);
  at += 5;
  const std::string spec = readText(message, at);
  // Open-and-get sends an options text too: its answer carries the
  // information bits, the lock field they ask for and the file's fields.
  const bool getForm = at + 2 <= message.size();
  if (getForm) readText(message, at);
  MemberName m;
  std::uint16_t code = resolve(spec, m, true);
  std::optional<std::vector<std::string>> records;
  if (code == kOk) records = library.records(m.library, m.file, m.member);
  std::string reply = replyHeader(code);
  if (getForm) {
    const std::uint32_t bits = options & (kInfoSupported | kTakeLock);
    // The bits tell the client which fields follow, so a failure must report none.
    put32(reply, code == kOk ? bits : 0);
    if (code == kOk && (bits & kTakeLock)) reply += stampOf(&*records);
    if (code == kOk)
      reply += entryFields(bits & kInfoSupported, m.member, library.describe(m.library, m.file, m.member),
                           library.memberPath(m.library, m.file, m.member), records->size());
  } else {
    put32(reply, 0);
    // The short form has a stamp field even on failure, made from a null pointer, so the layout of
    // the header does not change.
    reply += stampOf(records ? &*records : nullptr);
  }
  out.push_back(reply);
  if (code != kOk) return;
  answerRecords(*records, 0, records->size(), sendsWholeRecords(m, options), packedTransfer(options));
}

// Tells whether records go out with their sequence number and date. The option to leave them out
// applies to source members only; a data file's records have no such prefix, and cutting it would
// lose data.
bool HostSession::State::sendsWholeRecords(const MemberName& m, std::uint32_t options) const {
  return !(options & kWithoutSequenceAndDate) || library.isDataFile(m.library, m.file);
}

// Sends the records from from up to but not including to, each behind its length, then the end
// marker. An empty range sends just the marker.
void HostSession::State::answerRecords(const std::vector<std::string>& records, std::size_t from, std::size_t to,
                                       bool withPrefix, bool packed) {
  for (std::size_t i = from; i < to; ++i) {
    const std::string& r = records[i];
    // substr throws for a start beyond the end, so a record shorter than the prefix is cut at its
    // own size and goes out empty.
    std::string data = withPrefix ? r : r.substr(std::min(r.size(), kPrefixSize));
    if (packed) data = packRecord(data);
    std::string unit;
    // The length is that of the packed data, so it has to be taken after packing.
    put16(unit, static_cast<std::uint32_t>(data.size()));
    out.push_back(unit + data);
  }
  out.push_back(endMarker(kOk));
}

// Opens a put but sends no reply: a bad member name is kept in putCode and reported by finishPut,
// once the client has sent its records. All put state is reset here, so nothing is left over from
// an earlier put.
void HostSession::State::beginPut(std::string_view message, std::size_t at) {
  const std::uint32_t options = u32(message, at);
  at += 5;
  const std::string spec = readText(message, at);
  // Behind the member: the attributes (or options) text and the expected
  // stamp field; a put opened with the caller's block sends the stamp
  // field alone.
  auto fieldEnd = [&](std::size_t from) {
    // Without room for a length field the result lies beyond the message, so it can never equal
    // the message's size.
    return from + 2 <= message.size() ? from + 2 + u16(message, from) : message.size() + 1;
  };
  // If the first field ends exactly with the message, it is the stamp. With 00 03 and three more
  // bytes left, the field ends at at + 5, which is the size.
  const bool stampAlone = at + 2 <= message.size() && fieldEnd(at) == message.size();
  std::string attributes;
  if (!stampAlone && at + 2 <= message.size()) attributes = readText(message, at);
  std::string expected;
  if (at + 2 <= message.size()) {
    const std::uint16_t n = u16(message, at);
    // The two length bytes stay in front, because finishPut compares the field as a whole with
    // what stampOf gives.
    if (n > 0) expected = std::string(message.substr(at, std::size_t(n) + 2));
  }
  putOpen = true;
  putMember = MemberName{};
  putStamp = expected;
  putWithPrefix = !(options & kWithoutSequenceAndDate);
  putPacked = packedTransfer(options);
  putRecordLength = recordLengthOf(attributes);
  putRecords.clear();
  // The last argument is false here, unlike in requests for an existing member: a put may create
  // its member.
  const std::uint16_t code = resolve(spec, putMember, false);
  if (code != kOk) putMember.member.clear();
  putCode = code;
  // The records may have arrived before the request that explains them. They are then taken over
  // and the put ends at once; clearing the flag keeps the next request from using them again.
  if (uploadsDone) {
    putRecords = std::move(preloaded);
    preloaded.clear();
    preloadedItems.clear();
    uploadsDone = false;
    finishPut();
  }
}

// Takes one unit of an open put. The first two bytes hold either the record's length or the end
// marker, and a unit too short for them is ignored.
void HostSession::State::putRecord(std::string_view unit) {
  if (unit.size() < 2) return;
  if (u16(unit, 0) == kEndMarker) {
    finishPut();
    return;
  }
  // A length larger than what arrived is cut to the bytes present.
  putRecords.emplace_back(unit.substr(2, std::min<std::size_t>(u16(unit, 0), unit.size() - 2)));
}

// Applies the checks in order: the name, another user's lock, the expected stamp, the number of
// records. The first failure is the one reported, and nothing is stored after it. putOpen is
// cleared first, so a second end marker does nothing.
void HostSession::State::finishPut() {
  if (!putOpen) return;
  putOpen = false;
  std::uint16_t code = putCode;
  std::vector<std::string> stored;
  if (code == kOk) {
    const std::string owner = library.lockOwner(lockKey(putMember));
    if (!owner.empty() && owner != user) code = kMemberLocked;
  }
  std::optional<std::vector<std::string>> current;
  if (code == kOk) current = library.records(putMember.library, putMember.file, putMember.member);
  // An empty expected stamp skips the comparison. Otherwise the member must still be as the client
  // last saw it, or its changes would overwrite someone else's.
  if (code == kOk && !putStamp.empty() && putStamp != stampOf(current ? &*current : nullptr))
    code = kChanged;
  const bool data = code == kOk && library.isDataFile(putMember.library, putMember.file);
  // A source member of more records than its sequence numbers count is bad data.
  if (code == kOk && !data && putRecords.size() > kMostNumberedLines) code = kBadData;
  if (code == kOk) {
    // Records without their own prefix are numbered as the host numbers a
    // member (sequenceNumber) and dated today.
    char today[8];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%y%m%d", std::localtime(&now));
    for (std::size_t n = 0; n < putRecords.size(); ++n) {
      std::string& r = putRecords[n];
      // Unpacking comes before the size test, since the prefix can be measured only in the
      // unpacked record.
      if (putPacked) r = unpackRecord(r);
      // Even when prefixes are expected, a record too short to hold one is taken as plain text and
      // gets a number and date.
      if (data || (putWithPrefix && r.size() >= kPrefixSize)) stored.push_back(r);
      else stored.push_back(host(sequenceNumber(n, putRecords.size()) + today) + r);
    }
    std::optional<MemberDescription> d =
        library.describe(putMember.library, putMember.file, putMember.member);
    // An existing member keeps its description, so a put does not lose its type or text.
    MemberDescription description = d ? *d : MemberDescription{};
    // A new member takes the record length the workstation's file names.
    if (!d && putRecordLength > 0) description.recordLength = putRecordLength;
    library.storeRecords(putMember.library, putMember.file, putMember.member, stored,
                         &description);
  }
  std::string reply = replyHeader(code);
  put32(reply, 0);
  // The stamp is taken from the records as stored, with the prefixes added above, so it matches a
  // later read of the member.
  reply += stampOf(code == kOk ? &stored : nullptr);
  out.push_back(reply);
  putRecords.clear();
}

// Starts a query or a change of dates for a list of names that follow as items. If the items came
// first, they are worked through and the answer is sent at once.
void HostSession::State::beginDates(std::string_view message, std::size_t at, bool set) {
  datesOpen = true;
  datesSet = set;
  newDate.clear();
  if (set) {
    // The date takes eight bytes behind four others, so twelve have to be there; setChangeDate
    // indexes newDate without checking its size.
    if (at + 12 > message.size()) throw std::out_of_range("short date");
    newDate = std::string(message.substr(at + 4, 8));
  }
  dateNames.clear();
  if (uploadsDone) {
    for (const std::string& item : preloadedItems) dateItem(item);
    preloadedItems.clear();
    preloaded.clear();
    uploadsDone = false;
    finishDates();
  }
}

// Sends one record with a code for each name, in the order the names came. A query adds the date
// behind a good code only, so the client must read each code before it knows whether a date
// follows. The header is kOk even if single names fail.
void HostSession::State::finishDates() {
  if (!datesOpen) return;
  datesOpen = false;
  std::string reply = replyHeader(kOk);
  put32(reply, kInfoDate);
  for (const std::string& name : dateNames) {
    MemberName m;
    std::uint16_t code = resolve(name, m, true);
    if (datesSet) {
      if (code == kOk) {
        const std::string owner = library.lockOwner(lockKey(m));
        if (!owner.empty() && owner != user) code = kMemberLocked;
      }
      if (code == kOk && !setChangeDate(library.memberPath(m.library, m.file, m.member)))
        code = kBadData;
      put16(reply, code);
    } else {
      put16(reply, code);
      if (code == kOk) reply += changeDate(library.memberPath(m.library, m.file, m.member));
    }
  }
  dateNames.clear();
  out.push_back(reply);
}

// Sets the file's time from the bytes in newDate, read as local time: a two-byte year with the
// high byte first, then month, day, hour, minute and second. 07 E8 02 1D 0C 00 00 is 29 February
// 2024, 12:00:00.
bool HostSession::State::setChangeDate(const fs::path& path) const {
  const auto* d = reinterpret_cast<const unsigned char*>(newDate.data());
  std::tm t{};
  t.tm_year = (d[0] << 8 | d[1]) - 1900;
  t.tm_mon = d[2] - 1;
  t.tm_mday = d[3];
  t.tm_hour = d[4];
  t.tm_min = d[5];
  t.tm_sec = d[6];
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  t.tm_isdst = -1;
  // mktime would turn a month 13 into January of the next year instead of failing, so the ranges
  // are tested first. The bytes are unsigned, so the hours, minutes and seconds need no lower
  // bound.
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 ||
      t.tm_min > 59 || t.tm_sec > 60)
    return false;
  const std::time_t when = std::mktime(&t);
  if (when == -1) return false;
  // utimes takes the access time and the modification time; both get the new value.
  const struct timeval times[2] = {{when, 0}, {when, 0}};
  return ::utimes(path.c_str(), times) == 0;
}

// Takes or releases a lock, depending on the option. Only the taking form answers with a stamp,
// and a refused lock gets the stamp of no records.
void HostSession::State::lockRequest(std::string_view message, std::size_t at) {
  const std::uint32_t options = u32(message, at);
  at += 5;
  const std::string spec = readText(message, at);
  MemberName m;
  std::uint16_t code = resolve(spec, m, true);
  std::string reply;
  if (code == kOk && (options & kTakeLock)) {
    if (!library.lock(lockKey(m), user)) code = kMemberLocked;
    const auto records = library.records(m.library, m.file, m.member);
    reply = replyHeader(code) + stampOf(code == kOk && records ? &*records : nullptr);
  } else {
    // A failed release has its own code, different from the one for a lock that could not be
    // taken.
    if (code == kOk && !library.unlock(lockKey(m), user)) code = kObjectLocked;
    reply = replyHeader(code);
  }
  out.push_back(reply);
}

// Changes a member's type and text. The change starts from the present description, so whatever
// the request does not name is kept.
void HostSession::State::setFileInfo(std::string_view message, std::size_t at) {
  const std::uint32_t bits = u32(message, at);
  at += 5;
  const std::string spec = readText(message, at);
  MemberName m;
  std::uint16_t code = resolve(spec, m, true);
  if (code == kOk) {
    const std::string owner = library.lockOwner(lockKey(m));
    if (!owner.empty() && owner != user) code = kMemberLocked;
  }
  std::optional<MemberDescription> d;
  if (code == kOk) d = library.describe(m.library, m.file, m.member);
  MemberDescription description = d ? *d : MemberDescription{};
  // With none of the upper bits set the request holds just a text. Otherwise the fields follow in
  // a fixed order, and each must be read to reach the next.
  if (!(bits & 0xFFFF0000)) {
    description.text = readText(message, at);
  } else {
    if (bits & kInfoType) description.type = upper(readText(message, at));
    if (bits & kInfoText) description.text = readText(message, at);
    if (bits & kInfoThird) readText(message, at);
  }
  // The attributes are kept one per line: no line ends in a value.
  if (code == kOk && (description.text.size() > kMaxMemberText ||
                      description.text.find_first_of("\r\n") != std::string::npos ||
                      (!description.type.empty() && !validName(description.type))))
    code = kBadData;
  if (code == kOk) {
    // The records go back unchanged, because the description is stored only together with them.
    const auto records = library.records(m.library, m.file, m.member);
    library.storeRecords(m.library, m.file, m.member, records ? *records : std::vector<std::string>{},
                         &description);
  }
  out.push_back(replyHeader(code));
}

// Removes a member unless another user holds its lock or its stamp differs from the one sent. A
// missing or empty stamp field skips that second check.
void HostSession::State::deleteMember(std::string_view message, std::size_t at) {
  at += 1;
  const std::string spec = readText(message, at);
  std::string expected;
  if (at + 2 <= message.size() && u16(message, at) > 0)
    expected = std::string(message.substr(at, std::size_t(u16(message, at)) + 2));
  MemberName m;
  std::uint16_t code = resolve(spec, m, true);
  if (code == kOk) {
    const std::string owner = library.lockOwner(lockKey(m));
    if (!owner.empty() && owner != user) code = kMemberLocked;
  }
  if (code == kOk && !expected.empty()) {
    const auto records = library.records(m.library, m.file, m.member);
    if (expected != stampOf(records ? &*records : nullptr)) code = kChanged;
  }
  if (code == kOk) {
    const fs::path path = library.memberPath(m.library, m.file, m.member);
    std::error_code ignored;
    fs::remove(path, ignored);
    // A member without an attributes file can be deleted too, as removing a missing file is not an
    // error.
    fs::remove(path.parent_path() / (m.member + ".ATR"), ignored);
  }
  out.push_back(replyHeader(code));
}

// Sends a range of records counted from 1, both ends included, where 0 stands for the start or the
// end of the member.
void HostSession::State::readNumbered(std::string_view message, std::size_t at) {
  const std::uint32_t options = u32(message, at);
  const std::uint32_t first = u32(message, at + 4), last = u32(message, at + 8);
  at += 13;
  const std::string spec = readText(message, at);
  MemberName m;
  std::uint16_t code = resolve(spec, m, true);
  std::optional<std::vector<std::string>> records;
  if (code == kOk) records = library.records(m.library, m.file, m.member);
  out.push_back(replyHeader(code) + stampOf(records ? &*records : nullptr));
  if (code != kOk) return;
  // Turns the numbers into a half-open range: first 3 and last 5 become 2 and 5, the third to
  // fifth records. A first of 12 in a member of 10 gives 11 and 10, so only the end marker is
  // sent.
  const std::size_t from = first == 0 ? 0 : first - 1;
  const std::size_t to = last == 0 ? records->size() : std::min<std::size_t>(last, records->size());
  answerRecords(*records, from, to, sendsWholeRecords(m, options));
}

// Replaces the start of one record's text and stores the whole member again. The record's prefix
// stays as it was, and the lock is checked now, not just when the request was opened.
void HostSession::State::recordUnit(std::string_view unit) {
  recordOpen = false;
  std::uint16_t code = recordCode;
  if (code == kOk) {
    const std::string owner = library.lockOwner(lockKey(recordMember));
    if (!owner.empty() && owner != user) code = kMemberLocked;
  }
  std::optional<std::vector<std::string>> records;
  if (code == kOk) records = library.records(recordMember.library, recordMember.file, recordMember.member);
  // Record numbers start at 1, so 0 is refused before the subtraction below could wrap around.
  if (code == kOk && (recordNumber == 0 || !records || recordNumber > records->size())) code = kRecordNotFound;
  if (code == kOk) {
    std::string& r = (*records)[recordNumber - 1];
    const std::string text = ws(r.substr(std::min(r.size(), kPrefixSize)));
    // Only as many characters as the client expects are compared: "ABC" accepts a record that
    // begins with ABC, whatever follows.
    if (!recordExpected.empty() && text.compare(0, recordExpected.size(), recordExpected) != 0) code = kChanged;
    if (code == kOk) {
      std::string replaced = host(ws(unit.substr(0, 22)));
      // A short record is first filled with 0x40, the EBCDIC blank, so that the replacement fits
      // behind the prefix. A longer record keeps the text beyond the replaced part.
      if (r.size() < kPrefixSize + replaced.size()) r.resize(kPrefixSize + replaced.size(), '\x40');
      r.replace(kPrefixSize, replaced.size(), replaced);
      const auto d = library.describe(recordMember.library, recordMember.file, recordMember.member);
      MemberDescription description = d ? *d : MemberDescription{};
      library.storeRecords(recordMember.library, recordMember.file, recordMember.member, *records, &description);
    }
  }
  out.push_back(replyHeader(code));
}

}  // namespace hostsim

#include "standins/host/hostsim.h"

#include "platform/codepage/codepage.h"
#include "platform/win/scriptlexer.h"

#include <fstream>
#include <map>
#include <sstream>

namespace hostsim {
namespace {

// The longest record a script may build: far more than one conversation
// record, and small enough that a mistyped width or pad fails clearly.
constexpr std::int64_t kMaxRecordBytes = 1 << 20;

using plat::ScriptLexer;
using plat::Token;

class Parser {
public:
  Parser(std::string_view text, const std::string& origin) : lex_(text, origin) {
    script_.origin = origin;
  }

  Script run() {
    while (!lex_.atEnd()) statement();
    return std::move(script_);
  }

private:
  bool sameLine() const { return !lex_.atEnd() && lex_.peek().line == line_; }

  void statement() {
    const Token verb = lex_.next();
    line_ = verb.line;
    if (verb.kind != Token::Word) lex_.fail(line_, "expected a step such as send, expect or allocate");
    Step step;
    step.line = line_;
    const std::string& v = verb.text;
    if (v == "ccsid") {
      const auto n = number("a CCSID");
      if (!codepage::ccsidSupported(static_cast<int>(n))) lex_.fail(line_, "unknown CCSID " + std::to_string(n));
      script_.ccsid = static_cast<int>(n);
    } else if (v == "timeout") {
      script_.timeout = std::chrono::milliseconds(number("milliseconds"));
    } else if (v == "allocate") {
      step.kind = Step::Allocate;
      const Token t = lex_.next();
      if ((t.kind != Token::Word && t.kind != Token::String) || t.text.empty() || t.line != line_)
        lex_.fail(line_, "expected the transaction program name");
      step.name = t.text;
      add(step);
    } else if (v == "handshake") {
      step.kind = Step::Reply;
      step.bytes = handshake();
      add(step);
    } else if (v == "send" || v == "reply") {
      step.kind = v == "send" ? Step::Send : Step::Reply;
      step.bytes = items();
      add(step);
    } else if (v == "expect") {
      step.kind = Step::Expect;
      if (sameLine() && lex_.peek().kind == Token::Word) {
        static const std::map<std::string, Step::Kind> words = {{"any", Step::ExpectAny},
                                                                {"turn", Step::ExpectTurn},
                                                                {"ended", Step::ExpectEnded},
                                                                {"abend", Step::ExpectAbend}};
        if (auto it = words.find(lex_.peek().text); it != words.end()) {
          lex_.next();
          step.kind = it->second;
        }
      }
      if (step.kind == Step::Expect) step.bytes = items();
      add(step);
    } else if (v == "deallocate") {
      step.kind = Step::Deallocate;
      if (sameLine()) {
        if (lex_.next().text != "abend") lex_.fail(line_, "expected abend or the end of the line");
        step.kind = Step::DeallocateAbend;
      }
      add(step);
    } else if (v == "wait") {
      step.kind = Step::Wait;
      if (sameLine()) step.number = static_cast<int>(number("an exit code"));
      add(step);
    } else {
      lex_.fail(line_, "unknown step '" + v + "'");
    }
    if (sameLine()) lex_.fail(line_, "unexpected " + lex_.peek().text + " at the end of the step");
  }

  void add(const Step& step) { script_.steps.push_back(step); }

  std::int64_t number(const char* what) {
    if (!sameLine() || lex_.peek().kind != Token::Number) lex_.fail(line_, std::string("expected ") + what);
    return lex_.next().value;
  }

  std::string text(const std::string& ansi) {
    try {
      return codepage::toHost(ansi, script_.ccsid);
    } catch (const std::exception& e) {
      lex_.fail(line_, e.what());
    }
  }

  // A string item with its optional ":width" blank padding.
  std::string textItem(const std::string& ansi) {
    std::string bytes = text(ansi);
    if (sameLine() && lex_.peek().kind == Token::Punct && lex_.peek().text == ":") {
      lex_.next();
      const auto width = number("a field width");
      if (width > kMaxRecordBytes)
        lex_.fail(line_, "a field width of " + std::to_string(width) + " is past the longest record (" +
                             std::to_string(kMaxRecordBytes) + " bytes)");
      if (static_cast<std::int64_t>(bytes.size()) > width)
        lex_.fail(line_, "\"" + ansi + "\" is longer than " + std::to_string(width) + " bytes");
      bytes.append(static_cast<size_t>(width) - bytes.size(), text(" ")[0]);
    }
    return bytes;
  }

  std::string items() {
    std::string record;
    while (sameLine()) {
      const Token t = lex_.next();
      if (t.kind == Token::String) {
        record += textItem(t.text);
      } else if (t.kind == Token::Word && t.text == "hex") {
        if (!sameLine() || lex_.peek().kind != Token::String) lex_.fail(line_, "expected hex \"digits\"");
        record += hexBytes(lex_.next().text);
      } else if (t.kind == Token::Word && (t.text == "u8" || t.text == "u16" || t.text == "u32")) {
        const int width = t.text == "u8" ? 1 : t.text == "u16" ? 2 : 4;
        const auto n = number("a number");
        if (n < 0 || (width < 4 && n >= (std::int64_t{1} << (8 * width))) || n > 0xFFFFFFFFll)
          lex_.fail(line_, std::to_string(n) + " does not fit " + t.text);
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) record += static_cast<char>((n >> shift) & 0xFF);
      } else if (t.kind == Token::Word && t.text == "pad") {
        const auto offset = number("an offset");
        if (offset > kMaxRecordBytes)
          lex_.fail(line_, "pad " + std::to_string(offset) + " is past the longest record (" +
                               std::to_string(kMaxRecordBytes) + " bytes)");
        if (offset < static_cast<std::int64_t>(record.size()))
          lex_.fail(line_, "the record is already " + std::to_string(record.size()) + " bytes long, past pad " +
                               std::to_string(offset));
        record.append(static_cast<size_t>(offset) - record.size(), '\0');
      } else {
        lex_.fail(line_, "expected a record item (\"text\", hex, u8, u16, u32 or pad), not " + t.text);
      }
    }
    return record;
  }

  std::string hexBytes(const std::string& digits) {
    std::string out;
    int pending = -1;
    for (char c : digits) {
      if (c == ' ') continue;
      int v;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else lex_.fail(line_, std::string("'") + c + "' is not a hexadecimal digit");
      if (pending < 0) {
        pending = v;
      } else {
        out += static_cast<char>(pending * 16 + v);
        pending = -1;
      }
    }
    if (pending >= 0) lex_.fail(line_, "odd number of hexadecimal digits");
    return out;
  }

  // key=value pairs of the handshake record.
  std::string handshake() {
    Handshake h;
    h.ccsid = script_.ccsid;
    while (sameLine()) {
      const Token key = lex_.next();
      if (key.kind != Token::Word) lex_.fail(line_, "expected a handshake field name");
      lex_.expectPunct('=');
      const Token value = lex_.next();
      const bool isText = value.kind == Token::String;
      auto needText = [&] {
        if (!isText) lex_.fail(line_, key.text + " needs a \"text\"");
        return value.text;
      };
      auto needNumber = [&] {
        if (value.kind != Token::Number) lex_.fail(line_, key.text + " needs a number");
        return static_cast<int>(value.value);
      };
      if (key.text == "server") h.server = needText();
      else if (key.text == "type") h.type = needText();
      else if (key.text == "version") h.version = needNumber();
      else if (key.text == "interactive") h.interactive = needNumber() != 0;
      else if (key.text == "user") h.user = needText();
      else if (key.text == "serial") h.serial = needText();
      else if (key.text == "ccsid") h.ccsid = needNumber();
      else if (key.text == "job") h.job = needText();
      else if (key.text == "stamp1" || key.text == "stamp2" || key.text == "stamp3") stamp(needText(), h.stamps[key.text[5] - '1']);
      else lex_.fail(line_, "unknown handshake field '" + key.text + "'");
    }
    try {
      return encodeHandshake(h, script_.ccsid);
    } catch (const std::exception& e) {
      lex_.fail(line_, e.what());
    }
  }

  // "1999-12-31 23:59:58": six numbers, any separators.
  void stamp(const std::string& text, int (&out)[6]) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      int v = 0;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
      if (count == 6) lex_.fail(line_, "a time stamp has six numbers");
      out[count++] = v;
    }
    if (count != 6) lex_.fail(line_, "a time stamp has six numbers");
  }

  ScriptLexer lex_;
  Script script_;
  int line_ = 0;
};

}  // namespace

Script parseScript(std::string_view text, const std::string& origin) { return Parser(text, origin).run(); }

Script loadScript(const std::filesystem::path& file) {
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored))
    throw HostError("cannot read script " + file.string() + ": it is a directory");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw HostError("cannot read script " + file.string());
  std::stringstream s;
  s << in.rdbuf();
  return parseScript(s.str(), file.string());
}

}  // namespace hostsim

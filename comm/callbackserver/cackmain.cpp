// The call-back server's record loop and the programs it starts.
#include "comm/callbackserver/callbackserver.h"
#include "comm/callbackserver/hostconverter.h"
#include "comm/linkpipe/comlayer.h"

#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRecordSize = 2048;
constexpr std::size_t kServerNameMax = 31;
constexpr std::size_t kCommandMax = 2048;
constexpr std::size_t kEditorRequestMax = 255;
constexpr auto kProgramWait = std::chrono::seconds(30);
constexpr int kMsgCommandsRan = 2116;
constexpr int kMsgHostMessage = 2135;

// A program and its arguments, each passed as it is: host texts never reach
// a shell or a command-line parser.
struct Command {
  std::string program;
  std::vector<std::string> arguments;
};

std::string bounded(std::string text, std::size_t most) {
  if (text.size() > most) text.resize(most);
  return text;
}

// Runs the program and waits at most 30 seconds; a program that cannot be
// started is skipped, and its result changes nothing. A name the search path
// does not know may be a program of the tool set ("MERROWEDIT" is
// bin/merrowedit).
void run(const Command& command) {
  if (command.program.empty()) return;
  std::optional<plat::Process> process;
  try {
    process.emplace(plat::Process::start(command.program, command.arguments));
  } catch (const std::exception&) {
    const std::optional<std::filesystem::path> tool = plat::findToolProgram(command.program);
    if (!tool) return;
    try {
      process.emplace(plat::Process::start(tool->string(), command.arguments));
    } catch (const std::exception&) {
      return;
    }
  }
  try {
    process->wait(kProgramWait);
  } catch (const std::exception&) {
  }
}

// A host text split into words at blanks; double quotes group words and are
// removed. No shell sees the words.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// The host's local command: its first word is the program.
Command splitCommandLine(const std::string& line) {
  const std::vector<std::string> words = splitWords(line);
  Command command;
  if (words.empty()) return command;
  command.program = words.front();
  command.arguments.assign(words.begin() + 1, words.end());
  return command;
}

class CallbackSession {
public:
  explicit CallbackSession(ComConnection* connection) : connection_(connection) {}

  void run();

private:
  bool receive(char* buffer, std::int32_t* length);
  void handleFirst(char* record, std::int32_t length);
  void handle(const std::string& text);
  void writeEvent(const std::string& line);
  void openEvents();
  void finish();

  ComConnection* connection_;
  std::unique_ptr<HostConverter> converter_;
  bool messageWanted_ = false;
  bool localMode_ = false;
  bool commandRecordSeen_ = false;
  std::string serverName_;
  std::string localCommand_;
  bool localGiven_ = false;
  std::string messageText_;
  std::optional<Command> editorRequest_;
  std::FILE* events_ = nullptr;
  std::string eventsName_;
};

bool CallbackSession::receive(char* buffer, std::int32_t* length) {
  std::memset(buffer, 0, kRecordSize);
  *length = kRecordSize - 1;  // a NUL always ends the text
  return ComReceiveData(connection_, buffer, length) == ComRcOk;
}

void CallbackSession::openEvents() {
  if (events_ || !eventsName_.empty()) return;
  std::string pattern = (plat::systemTempDir() / "ZOLXXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    eventsName_ = "-";  // tried once; the events are not kept
    return;
  }
  events_ = ::fdopen(fd, "w");
  eventsName_ = pattern;
}

void CallbackSession::writeEvent(const std::string& line) {
  if (!events_) return;
  std::fputs(line.c_str(), events_);
  std::fputc('\n', events_);
}

void CallbackSession::handleFirst(char* record, std::int32_t length) {
  const int ccsid = static_cast<unsigned char>(record[0]) << 8 | static_cast<unsigned char>(record[1]);
  converter_ = std::make_unique<HostConverter>(ccsid);
  char* text = record + 2;
  const std::size_t textLength = strnlen(text, static_cast<std::size_t>(std::max(length - 2, 0)));
  const std::size_t converted = converter_->toPc(text, textLength, kRecordSize - 3);
  text[converted] = '\0';
  messageWanted_ = text[0] == 'Y';
  if (converted > 0) serverName_ = bounded(std::string(text + 1, strnlen(text + 1, converted - 1)),
                                           kServerNameMax);
}

void CallbackSession::handle(const std::string& text) {
  const std::string behind = text.empty() ? std::string() : text.substr(1);
  if (text.size() >= 7 && strncasecmp(text.c_str(), "<LOCAL>", 7) == 0) {
    localCommand_ = bounded(localCommand_ + text.substr(7), kCommandMax);
    localMode_ = true;
    localGiven_ = true;
    writeEvent(localCommand_);
    return;
  }
  switch (text.empty() ? '\0' : text[0]) {
    case '%': {
      const std::string target = bounded("<" + serverName_ + ">" + behind, kEditorRequestMax);
      if (behind.find("ZOLEVENT(ZOLEVENT)") != std::string::npos)
        editorRequest_ = Command{"MERROWFSTR", {"/O", target}};
      else
        editorRequest_ = Command{"MERROWEDIT", {target, "/E"}};
      return;
    }
    case '>':
    case ')': {
      if (text[0] == '>') commandRecordSeen_ = true;
      // The host's text gives the editor's words (host system, command, ...);
      // the server name and a blank follow them.
      Command editor{"MERROWEDIT", {"/C", "MERROW", "D"}};
      for (std::string& word : splitWords(behind)) editor.arguments.push_back(std::move(word));
      editor.arguments.push_back(serverName_);
      editor.arguments.push_back(" ");
      ::run(editor);
      if (messageWanted_ && !localGiven_ && messageText_.empty())
        messageText_ = bounded(behind, kCommandMax);
      return;
    }
    default:
      writeEvent(behind);
  }
}

void CallbackSession::finish() {
  if (events_) {
    std::fclose(events_);
    events_ = nullptr;
    ::run(Command{"MERROWEDIT", {"/C", "MERROW", "D", serverName_, " ", eventsName_}});
  }
  if (!localGiven_ && !messageText_.empty()) {
    const int number = commandRecordSeen_ ? kMsgCommandsRan : kMsgHostMessage;
    ::run(Command{"ZOLCMSGP", {"ZOLCACK", "DIRU", std::to_string(number), serverName_, messageText_}});
  }
  if (editorRequest_) ::run(*editorRequest_);
}

void CallbackSession::run() {
  std::vector<char> buffer(kRecordSize);
  std::int32_t length = 0;
  if (!receive(buffer.data(), &length)) return;
  handleFirst(buffer.data(), length);
  for (;;) {
    if (!receive(buffer.data(), &length)) break;
    if (length <= 0) continue;
    openEvents();
    const std::size_t n = converter_->toPc(buffer.data(), static_cast<std::size_t>(length), kRecordSize - 1);
    buffer[n] = '\0';
    handle(std::string(buffer.data(), strnlen(buffer.data(), n)));
    if (localMode_) {
      const std::size_t start = localCommand_.find_first_not_of(' ');
      if (start != std::string::npos) ::run(splitCommandLine(localCommand_.substr(start)));
      localMode_ = false;
    }
  }
  finish();
}

}  // namespace

extern "C" int CACKMAIN(int, char**) {
  if (ComInitialize() != ComRcOk) return -1;
  ComSetProgramName("ZOLCACK");
  int rc = 0;
  ComConnection* connection = ComOpenConnection(kComOpenAccept, &rc);
  if (!connection) {
    ComTerminate();
    return -1;
  }
  ComSetReceiveWhole(connection, 0);
  try {
    CallbackSession(connection).run();
  } catch (const std::exception&) {
    // Nothing is shown: the end steps ran with what was collected, or not at all.
  }
  ComCloseConnection(connection, kComCloseDeallocate);
  ComTerminate();
  return 0;
}

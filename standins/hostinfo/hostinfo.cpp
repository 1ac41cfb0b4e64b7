// The host information library as a stand-in, loaded by name (module code
// + "400"): the host information notebook shows a page per server block of
// a project's server definitions, the server logon tool the servers those
// definitions name with their remote locations. Each tool keeps one window:
// it publishes the window's handle in the first 4 bytes of the block
// "SHAREMEM_" + its key while it is open, comes forward when asked (an
// activate event) and gives the block up when it is closed.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/iexception.h"
#include "platform/win/exports.h"
#include "platform/win/filedata.h"
#include "platform/win/sharedmemory.h"

namespace {

// One server block of the definitions: its statement lines, from its
// "DEFINE_SERVER" line to the next one; comments are left out.
struct ServerBlock {
  std::vector<std::string> lines;
  std::string alias, location;
};

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value in parentheses after the keyword on the line, blanks removed.
std::string keywordValue(const std::string& line, const char* keyword) {
  const std::size_t at = line.find(keyword);
  if (at == std::string::npos) return {};
  const std::size_t open = line.find('(', at), close = line.find(')', at);
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return trimmed(line.substr(open + 1, close - open - 1));
}

// IAccessError, with the reason, when the file cannot be read.
std::vector<ServerBlock> readServerBlocks(const std::string& file) {
  std::string text;
  try {
    text = plat::readFileBytes(file);
  } catch (const std::exception& e) {
    throw IAccessError(e.what());
  }
  std::vector<ServerBlock> blocks;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::string statement = trimmed(line);
    if (statement.empty() || statement.rfind("//", 0) == 0) continue;
    if (statement.rfind("DEFINE_SERVER", 0) == 0) blocks.emplace_back();
    if (blocks.empty()) continue;
    ServerBlock& block = blocks.back();
    block.lines.push_back(statement);
    if (const std::string alias = keywordValue(statement, "SERVER_ALIAS_NAME"); !alias.empty()) block.alias = alias;
    if (const std::string where = keywordValue(statement, "REMOTE_LOCATION_NAME"); !where.empty())
      block.location = where;
  }
  return blocks;
}

// A tool's window: published while open, forward on an activate event, the
// block given up on close.
class ToolWindow : public IFrameWindow, public IHandler {
public:
  ToolWindow(IWindow* owner, const std::string& title, const std::string& key, const IRectangle& rect)
      : IFrameWindow(0, nullptr, owner, rect, defaultStyle(), title), key_(key) {
    IHandler::handleEventsFor(this);
  }
  ~ToolWindow() override { IHandler::stopHandlingEventsFor(this); }

  void publish() {
    try {
      block_ = plat::SharedMemory::create("SHAREMEM_" + key_, 4);
      const std::uint32_t handle = this->handle().asUnsigned();
      std::memcpy(block_->data(), &handle, 4);
    } catch (const std::exception&) {
      // Without the block the tool still runs; a second one may then start.
    }
    show();
    setFocus();
  }

  bool dispatchHandlerEvent(IEvent& event) override {
    // Only a second start's request brings the window forward: the window
    // system's own activations and deactivations go on as they are.
    if (event.isComeForwardRequest()) {
      // The foreground window, shown normally.
      show();
      bringToFront();
      if (QWidget* frame = ownWidget()) frame->activateWindow();
      setFocus();
      return true;
    }
    if (event.eventId() == IMessageId::close) {
      block_.reset();
      hide();
      return true;
    }
    return false;
  }

private:
  std::string key_;
  std::optional<plat::SharedMemory> block_;
};

class HostInfoNotebook : public ToolWindow {
public:
  HostInfoNotebook(IWindow* owner, const std::string& file, const std::string& key)
      : ToolWindow(owner, "Host Information - " + file, key, IRectangle(80, 80, 640, 400)) {
    setObjectName("hostinformation");
    const std::vector<ServerBlock> blocks = readServerBlocks(file);
    notebook_ = std::make_unique<INotebook>(1, this, this);
    setClient(notebook_.get());
    for (const ServerBlock& block : blocks) {
      auto page = std::make_unique<IListBox>(100 + pages_.size(), notebook_.get(), this);
      for (const std::string& line : block.lines) page->addAsLast(line);
      notebook_->addLastPage({block.alias.empty() ? "(no alias)" : block.alias, block.location}, page.get());
      pages_.push_back(std::move(page));
    }
    if (blocks.empty()) {
      auto page = std::make_unique<IListBox>(100, notebook_.get(), this);
      page->addAsLast("The server definitions define no server.");
      notebook_->addLastPage({"Servers", IString()}, page.get());
      pages_.push_back(std::move(page));
    }
    publish();
  }

private:
  std::unique_ptr<INotebook> notebook_;
  std::vector<std::unique_ptr<IListBox>> pages_;
};

class ServerLogonTool : public ToolWindow {
public:
  ServerLogonTool(IWindow* owner, const std::string& file)
      : ToolWindow(owner, "Server Logon", "DEFINESEVERLOGON", IRectangle(100, 100, 520, 340)) {
    setObjectName("serverlogon");
    list_ = std::make_unique<IListBox>(1, this, this);
    setClient(list_.get());
    std::vector<ServerBlock> blocks;
    try {
      blocks = readServerBlocks(file);
    } catch (const IException&) {
      // No definitions: no server to log on to.
    }
    for (const ServerBlock& block : blocks)
      list_->addAsLast(block.alias + (block.location.empty() ? "" : " on " + block.location));
    if (list_->count() == 0) list_->addAsLast("No server is defined.");
    publish();
  }

private:
  std::unique_ptr<IListBox> list_;
};

}  // namespace

// The notebook for the server definitions file, published under the key;
// IAccessError, with the reason, when the file cannot be read.
extern "C" PLAT_EXPORT IFrameWindow* newHostInfoNB(IWindow* owner, const char* serverDefinitions, const char* key) {
  return new HostInfoNotebook(owner, serverDefinitions ? serverDefinitions : "", key ? key : "HOSTINFO");
}

extern "C" PLAT_EXPORT IFrameWindow* newHostInfoBrowser(IWindow* owner, const char* serverDefinitions) {
  return new ServerLogonTool(owner, serverDefinitions ? serverDefinitions : "");
}

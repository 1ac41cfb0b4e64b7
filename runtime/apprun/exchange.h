// The attribute exchange server of a component: other programs of the same
// user read a part's value and poke the main value of some kinds of parts.
// A broker of our own over the per-user message bus carries it: the server's
// window is registered on the bus, and a file "dde.APPLICATION.TOPIC" in the
// run-time folder names its handle. A client puts its request ("ITEM\0" and,
// for a poke, "VALUE\0") into its named block "apprun.dde.PID", the format
// it asks for at kExchangeFormatOffset (none: text), and sends the request
// event with its process id; the reply is the run-time code, and a
// request's value is written into the block at kExchangeReplyOffset. Data
// goes out in "CF_TEXT" only: a request in another format is refused.
//
// Hot links: a client registers a window of its own on the bus and sends
// the begin event with its process id and that window's handle (the item and
// format in its block); while the link stands, every change of the part's
// value is written into the client's block at kExchangeReplyOffset and the
// data event is posted to its window (a link in another format than text
// gets none). The end event (an empty item: every link) ends it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/win/exports.h"
#include "platform/classlib/gui/ddeexchange.h"

class IWindow;

namespace apprun {

class Component;

using exchange::exchangeBlockName;
using exchange::exchangeTopicFile;
using exchange::kExchangeBeginLinkEvent;
using exchange::kExchangeBlockSize;
using exchange::kExchangeDataEvent;
using exchange::kExchangeEndLinkEvent;
using exchange::kExchangePokeEvent;
using exchange::kExchangeRefused;
using exchange::kExchangeReplyOffset;
using exchange::kExchangeRequestEvent;

class AttributeExchangeServer {
public:
  // Topic: component name, "|", qualifier. Serves nothing when the bus
  // cannot be had (no run-time folder of ours).
  AttributeExchangeServer(const std::string& application, const std::string& topic, Component* component);
  ~AttributeExchangeServer();
  AttributeExchangeServer(const AttributeExchangeServer&) = delete;
  AttributeExchangeServer& operator=(const AttributeExchangeServer&) = delete;

private:
  class ExchangeRequestHandler;
  class LinkTarget;
  std::unique_ptr<IWindow> window_;
  std::unique_ptr<LinkTarget> linkTarget_;
  std::unique_ptr<ExchangeRequestHandler> handler_;
  std::filesystem::path topicFile_;
  std::uint64_t topicCleanup_ = 0;  // its removal at the process's end
};

}  // namespace apprun

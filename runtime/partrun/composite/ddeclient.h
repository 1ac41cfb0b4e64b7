// The DDE client part of a generated application: a part without a control
// that holds one conversation with the attribute exchange server of another
// application (its application and topic names), requests and pokes items,
// keeps hot links on items and hands their data to linked parts. A start
// against a server that is not there retries every second, and reports
// "TIMEOUT" after the part's time-out in seconds (0: without end).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/components/nonvisual.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class DDEConversation;

class PLAT_TEST_EXPORT DDEClientDControl : public DControlBase {
public:
  DDEClientDControl(const PartSetting& setting, const IRectangle& rect);
  ~DDEClientDControl() override;
  IWindow* window() override { return window_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;

  void setApplicationName(const IString& name) { application_ = name; }
  void setTopic(const IString& topic) { topic_ = topic; }
  void show(bool visible) { window_->show(visible ? 1 : 0); }
  // One stored link word: "ITEM" or "WINDOW|PART" alone is an item that
  // only raises "DATA"; "ITEM WINDOW|PART" and "WINDOW|PART WINDOW|PART"
  // link the item to a part.
  void restoreItemLink(const IString& entry);
  // 1 when the entry (item, spec) was added.
  std::int32_t addItemLink(const IString& item, const IString& spec);
  std::int32_t removeItemLink(const IString& spec);
  // 1 when the conversation stands.
  std::int32_t startConversation();
  void endConversation();
  bool conversationActive() const;

  // What the conversation reports.
  void dataArrived(const IString& item, const IString& format, const IString& data);
  void conversationEnded();
  // The server of that window told of its end.
  void serverEnded(unsigned long server);
  // One timer message of the part's window; true when it was the retry timer's.
  bool retryTick(IEvent& event);

private:
  class Ticks;
  struct Link {
    IString item, spec;
    IWindow* target = nullptr;
  };
  void requestItem(const IString& item);
  void executeCommand(const IString& text);
  void pokeItem(const IString& text);
  void beginHotLink(const IString& item);
  void startRetries();
  IWindow* findTarget(const IString& spec) const;
  // Routes one event of the part; the router's answer, 1 without router.
  std::int32_t routeDDE(const char* name, const IString& item, const IString& data, std::int32_t first,
                        std::int32_t second, std::int32_t third);

  std::unique_ptr<controlkit::ANonVisualControl> window_;
  std::unique_ptr<DDEConversation> conversation_;
  std::unique_ptr<Ticks> ticks_;
  std::vector<Link> links_;
  IString application_, topic_, item_, format_{"CF_TEXT"}, lastData_, lastItem_;
  controlkit::APMTimer retry_;
  std::uint32_t timeout_ = 0, retries_ = 0;
};

TControl* ddeClientDescriptor();

}  // namespace partrun

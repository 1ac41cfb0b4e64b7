// Fuzz target of reply decomposition: each input is the byte stream a DDM
// server sends back, received into a reply chain as the connection receives
// it (envelopes, continuation segments, chained replies), then judged and
// searched; the same bytes are also read as a remote-command reply. Any crash, sanitizer report, hang or unbounded growth is a fault;
// a malformed stream must end in the communication error.
#include "comm/recordlink/items/replies.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/remote/rocitems.h"
#include "platform/classlib/iexception.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The error log goes nowhere: a private configuration folder whose log file
// is /dev/null.
void prepareFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string pattern = (std::filesystem::temp_directory_path() / "replyfuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const std::filesystem::path shared = std::filesystem::path(pattern) / "config" / "Shared Files";
  std::filesystem::create_directories(shared);
  std::filesystem::create_symlink("/dev/null", shared / "KAPCERRS.LOG");
  setenv("OSTRIN_CONFIG_DIR", (std::filesystem::path(pattern) / "config").c_str(), 1);
  DdmGlobal::protocolMgr().setNetworkProtocol("FUZZ", "*TCP");
}

class StreamConnection : public DdmConnection {
public:
  StreamConnection(const std::uint8_t* data, std::size_t size) : DdmConnection("FUZZ"), data_(data), size_(size) {}

protected:
  int sendPiece(const unsigned char*, U4, bool) override { return 0; }
  int receiveRecord(const std::function<void(const DsInput&)>& read) override {
    if (size_ - at_ < 2) return 1054;
    const std::size_t length = ((data_[at_] << 8) | data_[at_ + 1]) & 0x7FFF;
    if (length < 2 || length > size_ - at_) return 1054;
    const DsInput record(data_ + at_, static_cast<U4>(length));
    at_ += length;
    read(record);
    return 0;
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

// The bytes as a remote-command reply envelope, its result and messages.
void remoteCommandReply(const std::uint8_t* data, std::size_t size) {
  try {
    RocEnvelopeDsItem envelope;
    U4 offset = 0;
    envelope.decompose(DsInput(data, static_cast<U4>(size)), offset);
    unsigned char buffer[128] = {};
    const U2 capacity = sizeof buffer;
    std::memcpy(buffer, &capacity, sizeof capacity);
    processRemoteCmdReply(envelope, buffer, 37);
  } catch (const IException&) {
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepareFolder();
  remoteCommandReply(data, size);
  StreamConnection connection(data, size);
  DdmChain reply(&connection);
  int rc;
  try {
    rc = connection.receive(reply);
  } catch (const IException&) {
    return 0;  // a conversion or a refused host message: reported, not a fault
  }
  if (rc == 0) {
    reply.hasError();
    reply.find(kCodePointSeverity);
    std::unique_ptr<DsItem> copy(reply.clone());
    std::string record;
    if (reply.findRecordData()) reply.takeRecordData(record);
    DsIoFeedbackItem io;
    if (reply.findIoFeedback()) reply.takeIoFeedback(io);
    DsOpenFeedbackItem open;
    if (reply.findOpenFeedback()) reply.takeOpenFeedback(open);
  }
  return 0;
}

// Stand-in of the tool set's outside base library: the product information
// box and the host command window, in which a host command is typed and
// run on a server through the host request layer, its messages below it.
#include "workbench/projectdesk/hostbase.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imsgbox.h"

namespace {

constexpr const char* kProduct = "Workstation Tools for the host";
// The command request: its buffer, its options (messages with their ids,
// first and second level text), and the blocks its messages come in.
constexpr size_t kCommandBuffer = 1501;
constexpr uint32_t kCommandOptions = 0x50002001;
constexpr uint16_t kMessageBlock = 2001;
constexpr int kEndOfData = 260;

QString toQ(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

// The window's client area, made of Qt widgets.
class CommandClient : public IWindow {
public:
  CommandClient(const std::function<QWidget*(QWidget*)>& make, IWindow* frame) : IWindow(make, 1, frame, frame) {}
  QWidget* widget() const { return ownWidget(); }
};

// Hides the command window once it is the last window shown: it never keeps
// the program running after its other windows closed.
class LastWindowWatch : public QObject {
public:
  explicit LastWindowWatch(QWidget* own) : QObject(own), own_(own) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Hide || !widget || !widget->isWindow() || widget == own_ || !own_->isVisible())
      return false;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != own_ && top != widget && top->isVisible() && !(top->windowFlags() & Qt::Popup)) return false;
    own_->hide();
    return false;
  }

private:
  QWidget* own_;
};

class CommandWindow : public IFrameWindow {
public:
  CommandWindow() : IFrameWindow("Host Command", 0x4C00) {
    auto* client = new CommandClient(
        [](QWidget* container) {
          auto* box = new QWidget(container);
          box->setObjectName("hostCommandWindow");
          auto* layout = new QVBoxLayout(box);
          auto* serverLabel = new QLabel("Server:", box);
          auto* server = new QLineEdit(box);
          server->setObjectName("server");
          auto* commandLabel = new QLabel("Command:", box);
          auto* command = new QLineEdit(box);
          command->setObjectName("command");
          auto* run = new QPushButton("Run", box);
          run->setObjectName("run");
          auto* output = new QPlainTextEdit(box);
          output->setObjectName("output");
          output->setReadOnly(true);
          output->setLineWrapMode(QPlainTextEdit::NoWrap);
          layout->addWidget(serverLabel);
          layout->addWidget(server);
          layout->addWidget(commandLabel);
          layout->addWidget(command);
          layout->addWidget(run);
          layout->addWidget(output, 1);
          return box;
        },
        this);
    setClient(client);
    QWidget* box = client->widget();
    server_ = box->findChild<QLineEdit*>("server");
    command_ = box->findChild<QLineEdit*>("command");
    run_ = box->findChild<QPushButton*>("run");
    output_ = box->findChild<QPlainTextEdit*>("output");
    qApp->installEventFilter(new LastWindowWatch(box->window()));
    QObject::connect(run_, &QPushButton::clicked, run_, [this] { runCommand(); });
    QObject::connect(command_, &QLineEdit::returnPressed, run_, [this] { runCommand(); });
    sizeTo(ISize(560, 360));
  }
  ~CommandWindow() override {
    alive_->store(false);
    if (worker_) worker_->wait();
  }

private:
  void runCommand() {
    const std::string server = server_->text().trimmed().toLocal8Bit().toStdString();
    const std::string command = command_->text().trimmed().toLocal8Bit().toStdString();
    if (command.empty() || running_) return;
    if (command.size() >= kCommandBuffer) {
      output_->appendPlainText("The command is longer than 1500 characters and was not run.");
      return;
    }
    if (worker_) worker_->wait();
    running_ = true;
    run_->setEnabled(false);
    output_->appendPlainText(toQ("<" + server + "> " + command));
    // The host request blocks: it runs beside the window, which gets the
    // lines on its own thread.
    worker_.reset(QThread::create([this, server, command, alive = alive_, output = QPointer<QPlainTextEdit>(output_)] {
      std::vector<std::string> lines;
      std::vector<char> buffer(kCommandBuffer, '\0');
      std::memcpy(buffer.data(), command.data(), command.size());
      void* handle = nullptr;
      const int open = uint16_t(NylOpen(server.c_str(), kQreOpenCommand, kCommandOptions, buffer.data(), &handle));
      int rc = open;
      if (open == 0 || open == 576 || open == 577 || open == 12 || open == 5) {
        std::vector<char> block(kMessageBlock + 1, '\0');
        for (;;) {
          uint16_t length = 0;
          std::fill(block.begin(), block.end(), '\0');
          const int16_t read = NylRead(handle, block.data(), kMessageBlock, &length);
          if (read != 0) {
            if (open == 0 && read != kEndOfData) rc = uint16_t(read);
            break;
          }
          std::string message(block.data(), strnlen(block.data(), kMessageBlock));
          for (char& c : message)
            if (c == '\n') c = ' ';
          lines.push_back("    " + message);
        }
      }
      if (handle) NylClose(handle);
      if (rc != 0 && lines.empty()) {
        // No messages: the request layer's text of the code.
        char text[251] = {};
        QreRcText(int16_t(rc), text, sizeof text);
        std::string why = text;
        if (const size_t mark = why.find("%1"); mark != std::string::npos) why.replace(mark, 2, server);
        lines.push_back("    " + why + " (" + std::to_string(rc) + ")");
      } else if (rc != 0) {
        lines.push_back("    The command failed (" + std::to_string(rc) + ").");
      }
      if (!alive->load() || !output) return;
      QMetaObject::invokeMethod(output, [this, lines, alive, output] {
        if (!alive->load() || !output) return;
        for (const std::string& line : lines) output->appendPlainText(toQ(line));
        running_ = false;
        run_->setEnabled(true);
      }, Qt::QueuedConnection);
    }));
    worker_->start();
  }

  QPointer<QLineEdit> server_, command_;
  QPointer<QPushButton> run_;
  QPointer<QPlainTextEdit> output_;
  bool running_ = false;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  // A thread of Qt's own: the request layer's objects may use timers.
  std::unique_ptr<QThread> worker_;
};

// The one window of the process; it stays (hidden when closed) for the
// next call, and goes with the process.
CommandWindow* commandWindow = nullptr;

}  // namespace

extern "C" int QreLogo(int mode, unsigned long owner, const char* version) {
  if (mode != 1) return 0;  // no logo picture on this machine
  IMessageBox box(IWindow::windowWithHandle(IWindowHandle(IWindowHandle::Value(owner))));
  box.setTitle("Product information");
  box.show(IString(kProduct) + "\nVersion " + (version ? version : ""), IMessageBox::okButton | IMessageBox::informationIcon);
  return 0;
}

extern "C" int QreCmdWindow(int) {
  if (!commandWindow) commandWindow = new CommandWindow();
  commandWindow->show();
  commandWindow->setFocus();
  return 0;
}

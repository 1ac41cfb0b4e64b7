// firstshown: loaded into a program with LD_PRELOAD by firstwindowbench. At
// the first paint of a window that takes the activation (what the UI script
// player counts as the first window shown) it writes the moment, in
// nanoseconds of the monotonic clock, to the file descriptor FIRSTSHOWN_FD
// names, and ends the process at once, so that nothing after the first
// window counts.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class FirstShown : public QObject {
public:
  explicit FirstShown(int fd) : fd_(fd) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || widget->testAttribute(Qt::WA_ShowWithoutActivating)) return false;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (::write(fd_, line, static_cast<size_t>(n)) != n) ::_exit(1);
    ::_exit(0);
  }

private:
  int fd_;
};

void installFirstShown() {
  const char* fd = std::getenv("FIRSTSHOWN_FD");
  if (!fd || !*fd || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QCoreApplication::instance()->installEventFilter(new FirstShown(std::atoi(fd)));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstShown)

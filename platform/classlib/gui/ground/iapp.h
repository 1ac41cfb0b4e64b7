// The application object, its event loop, and timers.
#pragma once
#include <functional>
#include <memory>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IResourceLibrary;

class PLAT_EXPORT IApplication {
public:
  // The application of this process, made on first use on the GUI thread.
  static IApplication& current();
  // True when the process can show windows: a display server is named, or
  // a Qt platform is chosen (tests run offscreen). A server started without
  // one has nobody to show a box to.
  static bool hasDesktop();

  // Hands the program's arguments to the application (before any window).
  IApplication& setArgs(int argc, char** argv);
  int argc() const;
  IString argv(int index) const;

  // Runs the event loop until exit() or until the last frame window closes.
  IApplication& run();
  // Ends the innermost running loop of run().
  IApplication& exit(int code = 0);
  // The resource library that dialogs, menus and strings come from when no
  // other is named; IAccessError from userResourceLibrary() when none is set.
  IApplication& setUserResourceLibrary(const char* name);
  const IResourceLibrary& userResourceLibrary() const;

  // Plays the desktop's signal sound.
  static void beep();
  // How many beeps sounded so far (a headless run hears none).
  static unsigned long beepCount();
  // A tone of the given pitch and length (hertz, milliseconds). It sounds as
  // the desktop's signal, counts as a beep and is kept as the last tone.
  struct Tone {
    unsigned long frequency = 0;
    unsigned long duration = 0;
  };
  static void beep(unsigned long frequency, unsigned long duration);
  // The last tone asked for; (0, 0) before any.
  static Tone lastTone();
  // True on the thread that runs the windows, once the application exists.
  static bool isGuiThread();
  // Delivers every event that is waiting, then returns.
  IApplication& dispatchEventsFromQueue();
  // Runs the loop for about the given time (tests, busy pauses).
  IApplication& dispatchEventsFor(unsigned long milliseconds);
  // Runs the loop until the condition holds or the time is up; answers it.
  bool waitUntil(const std::function<bool()>& condition, unsigned long milliseconds);
  // The same, with the user's input (keys, pointer) held back until the
  // wait is over: the windows' other events are served meanwhile.
  bool waitHoldingInput(const std::function<bool()>& condition, unsigned long milliseconds);

private:
  IApplication() = default;
};
using ICurrentApplication = IApplication;

// A timer on the GUI thread: calls its function every interval until stopped.
class PLAT_EXPORT ITimer {
public:
  ITimer();
  ITimer(const std::function<void()>& fn, unsigned long milliseconds);
  ~ITimer();
  ITimer(const ITimer&) = delete;
  ITimer& operator=(const ITimer&) = delete;

  ITimer& start(const std::function<void()>& fn, unsigned long milliseconds);
  ITimer& start();  // again, with the last function and interval
  ITimer& stop();
  bool isStarted() const;
  unsigned long interval() const;
  ITimer& setInterval(unsigned long milliseconds);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The start-up progress window: a small window with the progress message
// of the designer's start followed by one to three dots that move every
// 750 ms. Any module may set the message through the designer's progress
// receiver; from another thread the text is handed to the window's thread
// by a posted event, never written into the window there.
#pragma once

#include <QElapsedTimer>

#include <memory>
#include <mutex>

#include "gui/kapedesign/mainids.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/classlibgui.h"

class StartupProgressWindow : public HasSettableText {
public:
  static constexpr unsigned long kDialogId = kapeid::startUpWindow::kPage,
                                 kTextId = kapeid::startUpWindow::kProgressText;
  static constexpr unsigned long kPattern = kapetext::kLoadstringEllipsis, kStartMessage = kapetext::kDesignerStarting;
  static constexpr unsigned long kTickMilliseconds = 750, kAppearMilliseconds = 200;

  // Shows the window and registers it as the receiver of progress texts.
  StartupProgressWindow();
  // Stops it when it still runs.
  ~StartupProgressWindow() override;

  // The message shown from now on, with the current dots.
  void setText(const IString& text) override;
  // Ends the window: the timer stops, the receiver goes, the window goes.
  // Harmless when it has ended already.
  void stop();
  void tick();
  // For the GUI thread busy between steps of its start: advances the dots
  // when their time has come and paints the text at once. Nothing on
  // another thread or once the window has ended.
  void keepAlive();
  // The text the window shows; empty once it has ended.
  IString shownText() const;
  // `pattern` with every "ellipsis" replaced by the dots of `dotCount`
  // (none, ".", ". .", ". . .") and then every "loadstring" by `message`.
  static std::string composeText(const std::string& pattern, const std::string& message, unsigned dotCount);

private:
  class Refresh;
  void show();
  mutable std::mutex lock_;
  std::string message_;
  std::string pattern_;
  unsigned dotCount_ = 0;
  QElapsedTimer sinceTick_;
  std::unique_ptr<IFrameWindow> frame_;
  IStaticText* textControl_ = nullptr;
  std::unique_ptr<ITimer> timer_;
  std::unique_ptr<IHandler> refresh_;
};

// firstwindowqt: the least a Qt Widgets program does to show one window;
// firstwindowbench times the staged application runner's first window
// against it. It runs until its window is closed.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(320, 180);
  window.show();
  return app.exec();
}

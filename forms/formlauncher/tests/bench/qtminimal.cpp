// qtminimal: the least a Qt program of the tool set does before its user
// sees it: one window shown, then the program ends. formsbench measures the
// designer against it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 480);
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}

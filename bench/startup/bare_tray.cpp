// The floor of the start-up benchmark: a bare Qt program that shows one tray icon and waits.
#include "bench/startup/FloorTrayIcon.h"

#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QSystemTrayIcon tray{FloorTrayIcon()};
  tray.setToolTip(QStringLiteral("Jubo Alert"));
  tray.show();
  return QApplication::exec();
}

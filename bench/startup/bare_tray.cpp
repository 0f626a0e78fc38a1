// The floor of the start-up benchmark: a bare Qt program that shows one tray icon and waits.
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xB2, 0x4D));
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  }
  QSystemTrayIcon tray{QIcon(pixmap)};
  tray.setToolTip(QStringLiteral("Jubo Alert"));
  tray.show();
  return QApplication::exec();
}

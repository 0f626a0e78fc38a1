// The second floor of the start-up benchmark: a Qt program that carries the duties the program
// cannot do without, and nothing else: a tray icon, one shown tool window with Japanese
// labels, libcurl initialised with TLS and a cookie share with one easy handle on it, and an
// open SQLite file (in JUBO_ALERT_HOME, else the temporary folder). Then it waits.
#include "bench/startup/FloorTrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

#include <curl/curl.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLSH* share = curl_share_init();
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_SHARE, share);
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");

  const char* home = std::getenv("JUBO_ALERT_HOME");
  const std::string folder = home && *home ? home : QDir::tempPath().toStdString();
  sqlite3* database = nullptr;
  sqlite3_open((folder + "/duties.db").c_str(), &database);
  sqlite3_exec(database, "CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, name TEXT)", nullptr, nullptr, nullptr);

  QApplication application(argc, argv);
  QSystemTrayIcon tray{FloorTrayIcon()};
  tray.setToolTip(QStringLiteral("Jubo Alert"));
  tray.show();

  QWidget window(nullptr, Qt::Tool);
  window.setWindowTitle(QStringLiteral("Instant Jubo"));
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  font.setPixelSize(12);
  window.setFont(font);
  auto* layout = new QVBoxLayout(&window);
  for (const char* text : {"新着アイテム", "メッセージ", "足あと", "ランキング読み込み中"}) {
    layout->addWidget(new QLabel(QString::fromUtf8(text), &window));
  }
  window.resize(258, 503);
  window.show();

  const int result = QApplication::exec();
  sqlite3_close(database);
  curl_easy_cleanup(easy);
  curl_share_cleanup(share);
  curl_global_cleanup();
  return result;
}

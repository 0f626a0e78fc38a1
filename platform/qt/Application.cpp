#include "platform/qt/Application.h"

#include "platform/ExceptionDisplay.h"
#include "platform/ProgramEnvironment.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>

namespace platform {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setQuitOnLastWindowClosed(false);
  // Qt's Japanese catalogue (Debian: qt6-translations-l10n); without it Qt stays English.
  if (qtTexts_.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
  // Qt fills a large area with a helper thread per core, each of which ends (waking once more)
  // half a minute later; the windows here are small, one helper is plenty.
  // (The ThreadSanitizer build has no global pool: platform/tsan/SerialQtDrawing.cpp.)
  if (QThreadPool* pool = QThreadPool::globalInstance()) pool->setMaxThreadCount(1);
}

void TApplication::PreferXcbPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) SetForThisProgram("QT_QPA_PLATFORM", "xcb;wayland");
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    return false;
  }
}

}  // namespace platform

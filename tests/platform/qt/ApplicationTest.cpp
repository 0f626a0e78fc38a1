/*
 * Checks TApplication. An exception escaping an event handler is shown as an error box titled with
 * the application title, and the event counts as not handled. PreferXcbPlatform sets
 * QT_QPA_PLATFORM to "xcb;wayland" only when it is unset or empty. Qt's own dialog texts and
 * buttons come out in Japanese.
 */
#include "platform/qt/Application.h"

#include "platform/ExceptionDisplay.h"
#include "platform/RecordingUiServices.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Throws only for QEvent::User; every other event goes on to QObject.
class Throwing : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Unknown error occur");
    return QObject::event(event);
  }
};

TEST(Application, ShowsWhatAnEventHandlerLetsOutAndGoesOn) {
  // Qt requires argc and argv to stay valid while the application lives, so they are locals that
  // outlast app.
  int argc = 1;
  char name[] = "jubo";
  char* argv[] = {name, nullptr};
  platform::TApplication app(argc, argv);
  EXPECT_FALSE(app.quitOnLastWindowClosed());  // the program has no main window

  platform::RecordingUiServices ui;
  // Captures the message boxes instead of showing them.
  platform::ScopedUiServices installed(ui);
  platform::SetApplicationTitle("Jubo Alert");
  Throwing receiver;
  QEvent user(QEvent::User);
  // The exception is caught, shown, and the event reported as not handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &user));
  ASSERT_EQ(ui.Shown().size(), 1u);
  // The period is appended, the title comes from SetApplicationTitle, and the box has an Ok button
  // and an error icon.
  EXPECT_EQ(ui.Shown()[0], (platform::ShownMessageBox{"Unknown error occur.", "Jubo Alert", platform::MessageBoxButtons::Ok,
                                                       platform::MessageBoxIcon::Error}));
}

TEST(Application, RunsOnXcbUnlessAPlatformWasChosen) {
  // Keeps the caller's choice so it can be compared below and put back at the end.
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  platform::TApplication::PreferXcbPlatform();
  // A choice that was already set is left as it is.
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), chosen.isEmpty() ? QByteArray("xcb;wayland") : chosen);
  qunsetenv("QT_QPA_PLATFORM");
  platform::TApplication::PreferXcbPlatform();
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb;wayland"));
  qputenv("QT_QPA_PLATFORM", chosen);
}

TEST(Application, QtsOwnDialogsSpeakJapanese) {
  int argc = 1;
  char name[] = "jubo";
  char* argv[] = {name, nullptr};
  platform::TApplication app(argc, argv);
  // Looks up Qt's own texts by context and source string, which shows the Japanese translations
  // were installed by the constructor.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As").toStdString(), "名前を付けて保存");
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color").toStdString(), "色を選択");
  QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().toStdString(), "保存");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
}

}  // namespace

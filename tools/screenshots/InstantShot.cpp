/*
 * RunInstantWindowShot creates the QApplication, installs a Qt message sink, and builds the
 * instant window against a fake main form. It then shows the window at the top left with colour
 * scheme 0, calls the caller's fill, settles for half a second and saves the grab.
 */
#include "tools/screenshots/InstantShot.h"

#include "platform/RecordingMessageSink.h"
#include "platform/qt/QtMessageSink.h"
#include "tests/windows/FakeMainForm.h"
#include "windows/InfoUnit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>

#include <cstdio>

namespace shots {

namespace {

// Lets the window paint and the images decode before the screen is read.
void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int RunInstantWindowShot(int argc, char** argv, const char* tool, const std::function<void(TForm_Info&)>& fill) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.png\n", tool);
    return 2;
  }
  QApplication application(argc, argv);
  platform::QtMessageSink sink;
  platform::ScopedMessageSink installed(sink);

  testsupport::FakeMainForm mainForm;  // the window alone: nothing is read or opened
  TForm_Info window(sink, mainForm);
  window.setWindowTitle(QStringLiteral("Instant Jubo - 100001"));
  window.ApplyColorScheme(0);
  window.move(0, 0);
  window.show();
  fill(window);

  Settle(500);
  // Reads the screen area of the native window, so the window must be on screen and uncovered.
  // This is why it sits at 0,0.
  const QPixmap shot = window.screen()->grabWindow(window.winId());
  // Both an empty grab and a failed save exit with 1.
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "%s: the window could not be saved\n", tool);
    return 1;
  }
  return 0;
}

}  // namespace shots

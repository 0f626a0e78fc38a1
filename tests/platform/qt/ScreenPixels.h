#pragma once
// What an X server (Xvfb) shows of a widget, for tests of what must be seen: the widget's
// screen area taken once it has stopped changing, and the pixels in which it comes to differ
// from an earlier picture. Both wait with a bound, never a fixed time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <thread>

namespace testing_support {

inline QImage OnScreen(const QWidget& widget) {
  const QPoint corner = widget.mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, corner.x(), corner.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

inline int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return count;
}

namespace screen_pixels_detail {
inline void Pump() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
}  // namespace screen_pixels_detail

// The widget on screen once two pictures a moment apart are alike (or after the time-out).
inline QImage SettledOnScreen(const QWidget& widget, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  QElapsedTimer waited;
  waited.start();
  QImage last = OnScreen(widget);
  while (waited.elapsed() < timeout.count()) {
    for (int i = 0; i < 5; ++i) screen_pixels_detail::Pump();
    QImage now = OnScreen(widget);
    if (DifferingPixels(now, last) == 0) return now;
    last = now;
  }
  return last;
}

// The most pixels in which the widget on screen differs from before, waiting until they are at
// least least (or the time-out has run out).
inline int ChangedPixels(const QWidget& widget, const QImage& before, int least,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  QElapsedTimer waited;
  waited.start();
  int most = 0;
  do {
    screen_pixels_detail::Pump();
    most = std::max(most, DifferingPixels(OnScreen(widget), before));
  } while (most < least && waited.elapsed() < timeout.count());
  return most;
}

}  // namespace testing_support

// What the popup looks like, on a real X server (Xvfb) with the Japanese font of the set-up:
// the test starts this test program again on the server to show the popup and take the
// screen's pixels under it. With JUBO_SCREENSHOT_DIR set, the picture is kept there as
// alert-popup.png (the README shows it from docs/screenshots/).
#include "app/AlertWindow.h"

#include "tests/QtApplication.h"
#include "tests/TemporaryFolder.h"
#include "tests/platform/qt/XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kShotVariable = "JUBO_POPUP_SHOT";
constexpr const char* kSentence = "新着メッセージ(2) 新着コメント(1) 新着動画コメント(3) 新着日記 新着日記レス^2 があります！";

void PumpFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The child: runs only when started by the test below, on its X server.
TEST(AlertPopupScreenshotChild, ShowsThePopupAndTakesTheScreen) {
  const char* shot = std::getenv(kShotVariable);
  if (!shot) GTEST_SKIP() << "started by AlertPopupScreenshot";
  testing_support::QtApplication app;
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TForm_AlertWindow popup;
  popup.SetMessage(kSentence);
  // The sentence's characters come from a font that has them, not from boxes.
  const QFont font = popup.Label_AlertMessage->font();
  for (QChar character : QString::fromUtf8(kSentence)) {
    EXPECT_TRUE(QFontMetrics(font).inFont(character)) << QFontInfo(font).family().toStdString();
  }
  popup.ShowAlert();
  QElapsedTimer waited;
  waited.start();
  while (!(popup.windowHandle() && popup.windowHandle()->isExposed()) && waited.elapsed() < 5000) PumpFor(20);
  ASSERT_TRUE(popup.windowHandle()->isExposed());
  PumpFor(300);
  const QRect frame = popup.frameGeometry();
  const QPixmap pixels =
      QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  ASSERT_TRUE(pixels.save(QString::fromUtf8(shot), "PNG"));
}

class ChildProcess {
 public:
  ChildProcess(const std::string& display, const std::string& shot) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      if (!text.starts_with("DISPLAY=") && !text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("WAYLAND_DISPLAY=")) {
        variables.push_back(text);
      }
    }
    variables.push_back("DISPLAY=" + display);
    variables.push_back("QT_QPA_PLATFORM=xcb");
    variables.push_back(std::string(kShotVariable) + "=" + shot);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=AlertPopupScreenshotChild.*";
    char* arguments[] = {self.data(), filter.data(), nullptr};
    if (::posix_spawn(&pid_, self.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) pid_ = -1;
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // The exit status, or -1 when it did not end in time.
  int Wait(std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

// Pixels of a colour family in a band of rows.
int CountPixels(const QImage& image, int top, int bottom, bool (*is)(QRgb)) {
  int count = 0;
  for (int y = top; y < bottom && y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += is(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

bool Reddish(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }
bool Bluish(QRgb pixel) { return qBlue(pixel) > 150 && qRed(pixel) < 110 && qGreen(pixel) < 110; }

TEST(AlertPopupScreenshot, TheJapaneseSentenceInRedAboveTheBlueLinks) {
  testing_support::XvfbServer server;
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
  testing_support::TemporaryFolder folder;
  const std::string shot = (folder / "alert-popup.png").string();
  ChildProcess child(server.Display(), shot);
  ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0);

  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(shot)));
  EXPECT_EQ(image.size(), QSize(186, 97));
  EXPECT_GT(CountPixels(image, 0, 30, Reddish), 150);   // the sentence, bold red
  EXPECT_GT(CountPixels(image, 30, 97, Bluish), 150);   // the top page link and "Close"
  if (const char* keep = std::getenv("JUBO_SCREENSHOT_DIR")) {
    std::filesystem::copy_file(shot, std::filesystem::path(keep) / "alert-popup.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace

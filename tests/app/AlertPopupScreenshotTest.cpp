// What the popup looks like, on a real X server (Xvfb) with the Japanese font of the set-up:
// the test starts this test program again on the server to show the popup and take the
// screen's pixels under it. The demo's address carries a port, so its link takes two lines;
// the sentences take four and five; below the link, the line that no browser started shows whole.
// With JUBO_SCREENSHOT_DIR set, the four-line picture (the
// demo's usual sentence) is kept there as alert-popup.png (the README shows it from
// docs/screenshots/).
#include "app/AlertWindow.h"

#include "service/http/ServiceEnvironment.h"
#include "service/http/ServiceHost.h"
#include "tests/HelperProcess.h"
#include "tests/QtApplication.h"
#include "tests/QtOwnThreads.h"
#include "tests/TemporaryFolder.h"
#include "tests/platform/qt/XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kShotVariable = "JUBO_POPUP_SHOT";
constexpr const char* kCaseVariable = "JUBO_POPUP_CASE";

struct ShotCase {
  const char* name;
  const char* sentence;
  int lines;
  const char* keptAs;  // under JUBO_SCREENSHOT_DIR, or null
  bool noBrowser = false;  // the popup says that no browser started
};

constexpr ShotCase kShots[] = {
    {"FourLines",
     "新着メッセージ(2) 新着コメント(1) 新着動画コメント(3) 新着日記 新着コミュ書込 新着日記レス^2 新しい足あと "
     "があります！",
     4, "alert-popup.png"},
    {"FiveLines",
     "新着メッセージ(2) 新着コメント(1) 新着アルバムコメント(1) 新着動画コメント(3) 新着日記 新着コミュ書込 新着日記レス^2 "
     "新しい足あと があります！",
     5, nullptr},
    {"FourLinesAndNoBrowser",
     "新着メッセージ(2) 新着コメント(1) 新着動画コメント(3) 新着日記 新着コミュ書込 新着日記レス^2 新しい足あと "
     "があります！",
     4, nullptr, true},
};

const ShotCase* FindShot(const std::string& name) {
  for (const ShotCase& shot : kShots) {
    if (name == shot.name) return &shot;
  }
  return nullptr;
}

void PumpFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The first and last rows that hold pixels of a colour family, or -1 when none does.
std::pair<int, int> RowsWith(const QImage& image, bool (*is)(QRgb)) {
  int first = -1;
  int last = -1;
  for (int y = 0; y < image.height(); ++y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += is(image.pixel(x, y)) ? 1 : 0;
    if (count == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

bool Reddish(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }
bool Bluish(QRgb pixel) { return qBlue(pixel) > 150 && qRed(pixel) < 110 && qGreen(pixel) < 110; }

// The rows that the ink of a colour family takes, from its first to its last.
int InkHeight(const QImage& image, bool (*is)(QRgb)) {
  const auto [first, last] = RowsWith(image, is);
  return first < 0 ? 0 : last - first + 1;
}

// The lines the label's text wraps to in its width.
int WrappedLines(const QLabel& label) {
  const QRect wrapped = label.fontMetrics().boundingRect(QRect(0, 0, label.contentsRect().width(), 100000),
                                                         Qt::TextWordWrap | Qt::AlignHCenter, label.text());
  return wrapped.height() / label.fontMetrics().lineSpacing();
}

// The label's text drawn alone in its width, with room to spare: all of it.
QImage DrawnAlone(const QLabel& label) {
  QImage image(label.width(), label.heightForWidth(label.width()) + 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(label.font());
  painter.setPen(label.palette().color(QPalette::WindowText));
  painter.drawText(image.rect(), Qt::TextWordWrap | Qt::AlignCenter, label.text());
  return image;
}

// The child: runs only when started by the test below, on its X server.
TEST(AlertPopupScreenshotChild, ShowsThePopupAndTakesTheScreen) {
  const char* shot = std::getenv(kShotVariable);
  if (!shot) GTEST_SKIP() << "started by AlertPopupScreenshot";
  const ShotCase* shotCase = FindShot(std::getenv(kCaseVariable) ? std::getenv(kCaseVariable) : "");
  ASSERT_NE(shotCase, nullptr);
  testing_support::QtApplication app;
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  jubo::SetServiceEnvironment({});
  jubo::SetServiceHost({"127.0.0.1", 45678});  // as in the demo
  TForm_AlertWindow popup;
  popup.SetMessage(shotCase->sentence);
  // The sentence's characters come from a font that has them, not from boxes.
  const QFont font = popup.Label_AlertMessage->font();
  const QString sentence = QString::fromUtf8(shotCase->sentence);
  for (QChar character : sentence) {
    EXPECT_TRUE(QFontMetrics(font).inFont(character)) << QFontInfo(font).family().toStdString();
  }
  if (shotCase->noBrowser) popup.SayNoBrowserStarted();
  popup.ShowAlert();
  QElapsedTimer waited;
  waited.start();
  while (!(popup.windowHandle() && popup.windowHandle()->isExposed()) && waited.elapsed() < 5000) PumpFor(20);
  ASSERT_TRUE(popup.windowHandle()->isExposed());
  PumpFor(300);
  // The case is what it says: the sentence wraps to that many lines, the link to two.
  const QLabel& message = *popup.Label_AlertMessage;
  const QLabel& link = *popup.UrlLabel;
  EXPECT_EQ(WrappedLines(message), shotCase->lines);
  EXPECT_EQ(WrappedLines(link), 2);
  const QRect frame = popup.frameGeometry();
  const QPixmap pixels =
      QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  ASSERT_TRUE(pixels.save(QString::fromUtf8(shot), "PNG"));

  // On the screen the sentence and the link show as much ink as each text drawn alone: no
  // line of theirs is cut off.
  const QImage screen = pixels.toImage();
  std::vector<std::pair<const QLabel*, bool (*)(QRgb)>> labels = {{&message, &Reddish}, {&link, &Bluish}};
  if (shotCase->noBrowser) labels.emplace_back(popup.Label_NoBrowser, &Reddish);
  for (const auto& [label, is] : labels) {
    const QRect place(label->mapTo(&popup, QPoint(0, 0)), label->size());
    EXPECT_NEAR(InkHeight(screen.copy(place), is), InkHeight(DrawnAlone(*label), is), 1)
        << label->text().toStdString();
  }
}

class AlertPopupScreenshot : public testing::TestWithParam<ShotCase> {};

TEST_P(AlertPopupScreenshot, TheJapaneseSentenceInRedWholeAboveTheBlueLinks) {
  testing_support::XvfbServer server;
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
  JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
  testing_support::TemporaryFolder folder;
  const std::string shot = (folder / (std::string(GetParam().name) + ".png")).string();
  testing_support::HelperProcess child(
      testing_support::HelperProcess::ThisTestProgram("AlertPopupScreenshotChild.*"),
      {.set = {{"DISPLAY", server.Display()},
               {"QT_QPA_PLATFORM", "xcb"},
               {kShotVariable, shot},
               {kCaseVariable, GetParam().name}},
       .unset = {"WAYLAND_DISPLAY", "JUBO_SERVICE_HOST"}});
  ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0);

  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(shot)));
  EXPECT_GE(image.height(), 97);
  // Red sentence rows, then blue link and "Close" rows, none shared, none at the very edge
  // (a line cut off there): the border and a blank row at least lie around them. The red line
  // that no browser started lies between the link and "Close".
  const auto [firstRed, lastRed] = RowsWith(image, Reddish);
  const auto [firstBlue, lastBlue] = RowsWith(image, Bluish);
  EXPECT_GE(firstRed, 2);
  EXPECT_LE(lastBlue, image.height() - 3);
  if (GetParam().noBrowser) {
    EXPECT_GE(image.width(), 186);
    EXPECT_GT(lastRed, firstBlue);
    EXPECT_LT(lastRed, lastBlue);
  } else {
    EXPECT_EQ(image.width(), 186);
    EXPECT_LT(lastRed, firstBlue);
  }
  if (const char* keep = std::getenv("JUBO_SCREENSHOT_DIR"); keep && GetParam().keptAs) {
    std::filesystem::copy_file(shot, std::filesystem::path(keep) / GetParam().keptAs,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Sentences, AlertPopupScreenshot, testing::ValuesIn(kShots),
                         [](const testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace

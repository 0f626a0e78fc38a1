// The popup holds its sentence, its link and "Close" whole, whatever their length, each in a
// place of its own, and stays in the work area's bottom right corner.
#include "app/AlertMessageBuilder.h"
#include "app/AlertWindow.h"

#include "service/http/ServiceEnvironment.h"
#include "service/http/ServiceHost.h"
#include "tests/QtApplication.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Sets all four counts to the same number and every flag, so each kind the builder knows appears
// at once; used with 3 and with 2147483647 (the largest int) to test the longest sentences.
AlertSummary Every(int count) {
  AlertSummary s;
  s.newMessages = s.newComments = s.newAlbumComments = s.newMovieComments = count;
  s.newDiary = s.newCommunityPost = s.newEventPost = s.newEnquetePost = s.newDiaryRes = true;
  s.newReview = s.newAlbum = s.newMovie = s.newFootprint = true;
  return s;
}

// Only one flag is set, which gives the shortest sentence, the "OneLine" case.
AlertSummary Visitors() {
  AlertSummary s;
  s.newFootprint = true;
  return s;
}

AlertSummary TwoKinds() {
  AlertSummary s;
  s.newMessages = 2;
  s.newDiary = true;
  return s;
}

// Builds on TwoKinds, so a count of 2 and counts of 1 appear side by side with the diary flag.
AlertSummary ThreeCountsAndDiaries() {
  AlertSummary s = TwoKinds();
  s.newComments = 1;
  s.newAlbumComments = 1;
  return s;
}

// The demo's usual sentence.
AlertSummary TheDemos() {
  AlertSummary s = TwoKinds();
  s.newComments = 1;
  s.newMovieComments = 3;
  s.newCommunityPost = s.newDiaryRes = s.newFootprint = true;
  return s;
}

// Adds a two-digit count (12) and two more flags to the demo sentence, so the text wraps over more
// lines.
AlertSummary TheDemosWithMore() {
  AlertSummary s = TheDemos();
  s.newAlbumComments = 12;
  s.newEventPost = s.newEnquetePost = true;
  return s;
}

// The name only labels the instantiated test; the host is installed before each test.
struct HostCase {
  const char* name;
  jubo::ServiceHost host;
};

// The parameter pairs a named summary factory with a host, so every sentence is laid out against
// every link text.
class AlertWindowLayoutTest
    : public testing::TestWithParam<std::tuple<std::pair<const char*, AlertSummary (*)()>, HostCase>> {
 protected:
  // The current environment and host are saved first, and the environment is reset to its default,
  // so the parameter's host alone decides the link text; TearDown restores both so that later
  // tests see the old values.
  void SetUp() override {
    savedEnvironment_ = jubo::GetServiceEnvironment();
    savedHost_ = jubo::GetServiceHost();
    jubo::SetServiceEnvironment({});
    jubo::SetServiceHost(std::get<1>(GetParam()).host);
  }
  void TearDown() override {
    jubo::SetServiceHost(savedHost_);
    jubo::SetServiceEnvironment(savedEnvironment_);
  }

  // Builds the text again on each call, so the factory must return the same summary every time for
  // the two calls in a test to agree.
  static std::string Sentence() {
    std::string text;
    jubo::CAlertMessageBuilder::AppendAlertText(std::get<0>(GetParam()).second(), text);
    return text;
  }

  // Gives the widgets the QApplication they need for as long as the test object lives.
  testing_support::QtApplication app;

 private:
  jubo::ServiceEnvironment savedEnvironment_;
  jubo::ServiceHost savedHost_;
};

// The rectangle of a child in the popup's coordinates.
QRect InPopup(const QWidget& popup, const QWidget& child) {
  // mapTo turns the child's own origin into popup coordinates; the size needs no mapping. For
  // example, a child placed at (8, 40) inside the popup becomes QRect(8, 40, w, h).
  return QRect(child.mapTo(&popup, QPoint(0, 0)), child.size());
}

// The label's text, wrapped in its width, needs no more room than it has: no word runs over
// its sides, no line over its top or bottom.
void ExpectWholeText(const QLabel& label) {
  SCOPED_TRACE(label.text().toStdString());
  const QRect room = label.contentsRect();
  const int across = static_cast<int>(label.alignment() & Qt::AlignHorizontal_Mask);
  // The 100000-pixel height leaves the height unbounded, so boundingRect returns the full wrapped
  // height; keeping the label's horizontal alignment wraps the text the way the label does.
  const QRect needed =
      label.fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | across, label.text());
  EXPECT_LE(needed.width(), room.width());
  EXPECT_LE(needed.height(), room.height());
}

TEST_P(AlertWindowLayoutTest, SentenceLinkAndCloseShowWholeApartInsideTheCorneredPopup) {
  TForm_AlertWindow popup;
  popup.SetMessage(Sentence());
  popup.ShowAlert();
  ASSERT_EQ(popup.Label_AlertMessage->text().toStdString(), Sentence());
  ASSERT_EQ(popup.UrlLabel->text().toStdString(), jubo::ServiceSite() + "/ を開く");

  const QRect sentence = InPopup(popup, *popup.Label_AlertMessage);
  const QRect link = InPopup(popup, *popup.UrlLabel);
  const QRect close = InPopup(popup, *popup.CloseLabel);
  for (const QRect& part : {sentence, link, close}) EXPECT_TRUE(popup.rect().contains(part));
  EXPECT_FALSE(sentence.intersects(link));
  EXPECT_FALSE(sentence.intersects(close));
  EXPECT_FALSE(link.intersects(close));
  // Strict comparisons make the order top to bottom: sentence, then link, then Close, with no
  // shared pixel row.
  EXPECT_LT(sentence.bottom(), link.top());
  EXPECT_LT(link.bottom(), close.top());
  ExpectWholeText(*popup.Label_AlertMessage);
  ExpectWholeText(*popup.UrlLabel);
  ExpectWholeText(*popup.CloseLabel);

  // Never smaller than its own size, inside the work area, in its bottom right corner.
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect outer = popup.frameGeometry();
  // 186 x 97 is the smallest size the popup may have.
  EXPECT_GE(popup.width(), 186);
  EXPECT_GE(popup.height(), 97);
  EXPECT_TRUE(workArea.contains(outer));
  EXPECT_EQ(outer.bottomRight(), workArea.bottomRight());

  // A short sentence after it: as small again as a popup that only ever showed that one.
  popup.SetMessage("新着日記 があります！");
  TForm_AlertWindow fresh;
  fresh.SetMessage("新着日記 があります！");
  EXPECT_EQ(popup.size(), fresh.size());
  EXPECT_EQ(popup.frameGeometry().bottomRight(), workArea.bottomRight());
  ExpectWholeText(*popup.UrlLabel);
}

TEST_P(AlertWindowLayoutTest, TheLineThatNoBrowserStartedShowsWholeOnOneLineBetweenLinkAndClose) {
  TForm_AlertWindow popup;
  popup.SetMessage(Sentence());
  popup.ShowAlert();
  // Saved so that the end of the test can check that removing the line gives back exactly the room
  // it took.
  const QSize before = popup.size();
  popup.SayNoBrowserStarted();

  const QLabel& line = *popup.Label_NoBrowser;
  const QRect place = InPopup(popup, line);
  EXPECT_TRUE(popup.rect().contains(place));
  EXPECT_LT(InPopup(popup, *popup.UrlLabel).bottom(), place.top());
  EXPECT_LT(place.bottom(), InPopup(popup, *popup.CloseLabel).top());
  // The width check together with a one-line height check shows that the line is neither wrapped
  // nor cut.
  EXPECT_LE(line.fontMetrics().horizontalAdvance(line.text()), line.contentsRect().width());
  EXPECT_LE(line.fontMetrics().height(), line.contentsRect().height());
  ExpectWholeText(*popup.Label_AlertMessage);
  ExpectWholeText(*popup.UrlLabel);
  ExpectWholeText(*popup.CloseLabel);
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(workArea.contains(popup.frameGeometry()));
  EXPECT_EQ(popup.frameGeometry().bottomRight(), workArea.bottomRight());

  // The next sentence takes the line away, and the room it took.
  popup.SetMessage(Sentence());
  EXPECT_TRUE(line.isHidden());
  EXPECT_EQ(popup.size(), before);
}

// Seven summaries times three hosts gives 21 cases for each test.
INSTANTIATE_TEST_SUITE_P(
    Sentences, AlertWindowLayoutTest,
    testing::Combine(testing::Values(std::pair{"OneLine", &Visitors}, std::pair{"TwoKinds", &TwoKinds},
                                     std::pair{"ThreeCountsAndDiaries", &ThreeCountsAndDiaries},
                                     std::pair{"TheDemos", &TheDemos}, std::pair{"TheDemosWithMore", &TheDemosWithMore},
                                     std::pair{"EveryKind", +[] { return Every(3); }},
                                     std::pair{"EveryKindWithLargeCounts", +[] { return Every(2147483647); }}),
                     testing::Values(HostCase{"DemoAddress", {"127.0.0.1", 45678}},
                                     HostCase{"LongHostAndPort", {"jubo-alert-standin.service.example.co.jp", 65535}},
                                     HostCase{"WithoutPort", {"jubo.example", 80}})),
    [](const auto& info) {
      // Joins the two parts of the name, e.g. "OneLine_DemoAddress"; the unary plus turns each
      // capture-less lambda into the plain function pointer that the pair's type requires.
      return std::string(std::get<0>(info.param).first) + "_" + std::get<1>(info.param).name;
    });

}  // namespace

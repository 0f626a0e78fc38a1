// The instant window's shop panel: the waiting and not-loaded states, the products in
// sequence, the thumbnail's placement and "No Image", the links, what moves the panel on,
// and the reader thread against the stand-in shop (started, handed over, stopped).
#include "tests/windows/InfoFixture.h"
#include "tools/standin/shop/ShopCatalogue.h"
#include "tools/standin/shop/ShopPages.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoRankingPanel.h"
#include "windows/InfoSearchBox.h"

#include <QImage>
#include <QTest>

#include <map>

namespace {

using standin::ShopCatalogue;

class InfoRankingTest : public testsupport::InfoTest {
 protected:
  static QColor Pixel(int x, int y) { return Form_Info->Panel_CM->Thumbnail().Image().pixelColor(x, y); }
  static bool IsWhite(int x, int y) { return Pixel(x, y) == QColor(Qt::white); }
  // True when something other than white was drawn in the rectangle.
  static bool Drawn(const QRect& area) {
    // Both bounds are inclusive, as QRect's right() and bottom() are. QRect(0, 0, 75, 75)
    // therefore checks x and y from 0 to 74.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (!IsWhite(x, y)) return true;
      }
    }
    return false;
  }
};

TEST_F(InfoRankingTest, BeforeThePanelIsActiveNothingMovesAndTheTitleLinksToTheShop) {
  Start();
  EXPECT_EQ(PanelTitle(), "ランキング読み込み中");
  EXPECT_TRUE(Form_Info->Panel_CM->Label_AmazonNextItem->Caption().isEmpty());
  // Before the first ranking arrives, the update timer already runs with the long interval checked
  // next.
  EXPECT_TRUE(Form_Info->Panel_CM->Timer_UpdateCM.Enabled());
  EXPECT_EQ(Form_Info->Panel_CM->Timer_UpdateCM.Interval(), 300000);
  // The panel is not active yet, so asking for the next product leaves the loading title as it is.
  Form_Info->Panel_CM->ShowNextCMItem();
  EXPECT_EQ(PanelTitle(), "ランキング読み込み中");
  Form_Info->Panel_CM->Label_AmazonItemTitleClick();
  EXPECT_EQ(browser.Urls(),
            (std::vector<std::string>{"http://www.amazon.co.jp/exec/obidos/redirect?link_code=ur2&tag=tamro-2-22&camp="
                                      "247&creative=1211&path=http%3A%2F%2Fwww.amazon.co.jp%2F"}));
  Form_Info->Panel_CM->Label_AmazonCategoryClick();
  EXPECT_EQ(browser.Urls().back(),
            "http://www.amazon.co.jp/exec/obidos/redirect?link_code=ur2&tag=tamro-2-22&camp=247&creative=1211&path="
            "tg%2Ftopsellers%2Ftopsellers%2F-%2Fmain%2F");
}

TEST_F(InfoRankingTest, WithNoRankingReadyTheActivePanelShowsNotLoadedAndLinksNowhere) {
  Start();
  // An empty ranking list. With firstCMTick cleared and cmActive set, the panel counts as active
  // without any reader having run.
  Form_Info->Panel_CM->rankingList.Build();
  Form_Info->Panel_CM->firstCMTick = false;
  Form_Info->Panel_CM->cmActive = true;
  Form_Info->Panel_CM->Label_AmazonNextItemClick();
  EXPECT_EQ(PanelTitle(), "未読込み");
  EXPECT_EQ(Form_Info->Panel_CM->Label_AmazonCategory->Caption(), QStringLiteral("Amazon.co.jp アソシエイト"));
  // With no product link, neither the title nor the image below can open anything.
  EXPECT_TRUE(Form_Info->Panel_CM->cmItemURL.empty());
  Form_Info->Panel_CM->Label_AmazonItemTitleClick();
  Form_Info->Panel_CM->Image_AmazonImageClick();
  EXPECT_TRUE(browser.Urls().empty());
  EXPECT_FALSE(Drawn(QRect(0, 0, 75, 75)));
}

// The expected titles run through the first ranking's three products, then the second ranking's
// two, then back to the first ranking's first product.
TEST_F(InfoRankingTest, TheProductsOfARankingFollowEachOtherThenTheNextRankingsFirst) {
  Start();
  ActivatePanel({3, 2});
  const auto& rankings = Form_Info->Panel_CM->rankingList.Rankings();
  const std::string first = rankings[0]->items[0].asin.substr(0, 9);
  std::vector<std::string> titles;
  std::vector<std::string> links;
  for (int i = 0; i < 6; ++i) {
    Form_Info->Panel_CM->Label_AmazonNextItemClick();
    titles.push_back(PanelTitle());
    links.push_back(Form_Info->Panel_CM->cmItemURL);
  }
  // The panel title is a line break followed by the product title.
  const auto title = [&](std::size_t r, std::size_t i) {
    return "\n" + QString::fromStdWString(rankings[r]->items[i].title).toStdString();
  };
  EXPECT_EQ(titles, (std::vector<std::string>{title(0, 0), title(0, 1), title(0, 2), title(1, 0), title(1, 1),
                                              title(0, 0)}));
  EXPECT_EQ(links[0], "http://www.amazon.co.jp/exec/obidos/redirect?link_code=as2&path=ASIN/" +
                          rankings[0]->items[0].asin + "&tag=tamro-2-22&camp=247&creative=1211");
  EXPECT_TRUE(
      Form_Info->Panel_CM->Label_AmazonCategory->Caption().startsWith(QStringLiteral("Amazon.co.jp アソシエイト\n")));
  // The category caption ends with the product's rank in its ranking.
  EXPECT_TRUE(Form_Info->Panel_CM->Label_AmazonCategory->Caption().endsWith(QStringLiteral(" 1位")));
  // The image opens the link of the product shown, which is the one from the sixth click.
  Form_Info->Panel_CM->Image_AmazonImageClick();
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{links[5]}));
}

// The image is placed at ((75 - 50) / 2, (75 - 40) / 2) = (12, 17) and covers x 12 to 61 and y 17
// to 56. The checks probe one pixel inside and one outside each edge.
TEST_F(InfoRankingTest, AThumbnailIsCentredAndACorruptOneDrawsNoImage) {
  Start();
  ActivatePanel({1, 1});
  const auto& rankings = Form_Info->Panel_CM->rankingList.Rankings();
  GiveThumbnail(rankings[0]->items[0], standin::MakeJpeg(50, 40, 0xCC3333));
  Form_Info->Panel_CM->ShowNextCMItem();
  // A 50 x 40 image stands at (12, 17) in the 75 x 75 square.
  EXPECT_TRUE(IsWhite(11, 30));
  EXPECT_FALSE(IsWhite(12, 17));
  EXPECT_FALSE(IsWhite(61, 56));
  EXPECT_TRUE(IsWhite(62, 56));
  EXPECT_TRUE(IsWhite(30, 16));
  EXPECT_TRUE(IsWhite(30, 57));

  AmazonItem& broken = rankings[1]->items[0];
  // Bytes the panel cannot draw. The product still moves in as the next one shown, since each
  // ranking here holds a single product.
  GiveThumbnail(broken, std::string("\xFF\xD8\xFF\x00\x12\x34", 6));
  Form_Info->Panel_CM->ShowNextCMItem();
  EXPECT_EQ(PanelTitle(), "\n" + QString::fromStdWString(broken.title).toStdString());
  // Only the top-left strip where the "No Image" text is drawn may be non-white; everything from y
  // 20 down stays blank.
  EXPECT_TRUE(Drawn(QRect(0, 0, 60, 14))) << "\"No Image\" at the top left";
  EXPECT_FALSE(Drawn(QRect(0, 20, 75, 55)));
  EXPECT_FALSE(Form_Info->Panel_CM->cmItemURL.empty()) << "the product is still shown and linked";
}

TEST_F(InfoRankingTest, NearlyEveryUserActionMovesThePanelOn) {
  Start();
  // Rankings this large keep every move inside one ranking, so each counted action adds exactly
  // one to cmItemIndex.
  ActivatePanel({100, 100});
  int expected = Form_Info->Panel_CM->cmItemIndex;
  const auto moved = [&](const char* action) {
    ++expected;
    EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, expected) << action;
  };
  Form_Info->PanelSearch->PanelGoogleClick();
  moved("search");
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_Footprint);
  moved("choosing a page");
  Form_Info->TabSheet_Footprint->Label_UpdateFootprintClick();
  moved("refreshing the visitors");
  Form_Info->TabSheet_DiaryDraft->Panel_WriteDiaryClick();
  moved("writing a diary");
  Form_Info->hide();
  moved("hiding the window");
  // Here the expected index is not raised, so any move shows up as a failure.
  Form_Info->PanelSearch->N_CommuSMemberClick();
  EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, expected) << "the search by member count leaves the panel";
  // A right click on a visitor row is no user action for the panel.
  Release(Form_Info->TabSheet_Footprint->StringGrid_Footprint, 0, 0, Qt::RightButton);
  EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, expected);
}

class InfoRankingReaderTest : public InfoRankingTest {
 protected:
  void SetUp() override {
    InfoRankingTest::SetUp();
    // The catalogue takes the same keys the client will send, and its rankings are filled with
    // three generated products.
    standin::InstallShopPages(shop);
    standin::MakeShopTestKey(accessKey, secretKey);
    shop.WithModel([&](standin::Model& model) {
      auto& catalogue = model.Part<ShopCatalogue>();
      catalogue.accessKeyId = accessKey;
      catalogue.secretKey = secretKey;
      catalogue.generatedItems = 3;
    });
    // The service and tracking hosts both point at the local port. The link host appears only
    // inside product URLs, which the reader test checks.
    const std::uint16_t shopPort = shop.Start();
    ShopHosts hosts;
    hosts.service = {"127.0.0.1", shopPort};
    hosts.tracking = "127.0.0.1:" + std::to_string(shopPort);
    hosts.link = "shop.example";
    SetShopHosts(hosts);
  }

  void TearDown() override {
    program.reset();  // the window joins its thread before the stand-in goes
    shop.Stop();
    // Clears the hosts so that a later test does not reach this stopped port.
    SetShopHosts({});
    InfoRankingTest::TearDown();
  }

  // The keys as the client took them from the environment at start-up.
  void UseKeys() { SetShopEnvironment({std::nullopt, accessKey, secretKey}); }

  // The reader starts only once both the profile and the community list are reported ready. The
  // tests check that a reader exists right after these two calls.
  void StartRankings() {
    Form_Info->OnMyProfileReady();
    Form_Info->OnCommunityListReady();
  }

  std::size_t ShopRequests() const { return shop.Requests().size(); }

  standin::Site shop;
  std::string accessKey;
  std::string secretKey;
};

TEST_F(InfoRankingReaderTest, TheThreadReadsTheRankingsAndHandsOverToThePanel) {
  UseKeys();
  Start();
  StartRankings();
  ASSERT_NE(Form_Info->Panel_CM->RankingReader(), nullptr);
  // The handover turns the timer back on with the short interval checked next. Waiting for that is
  // waiting for the reader's handover.
  ASSERT_TRUE(PumpUntil([] { return Form_Info->Panel_CM->Timer_UpdateCM.Enabled(); }, std::chrono::seconds(60)));
  EXPECT_EQ(Form_Info->Panel_CM->Timer_UpdateCM.Interval(), 1000);
  // One tick makes the panel active, stops the timer and shows a product whose link uses the link
  // host.
  Form_Info->Panel_CM->Timer_UpdateCMTimer();
  EXPECT_TRUE(Form_Info->Panel_CM->cmActive);
  EXPECT_FALSE(Form_Info->Panel_CM->Timer_UpdateCM.Enabled());
  EXPECT_NE(PanelTitle(), "未読込み");
  EXPECT_EQ(
      Form_Info->Panel_CM->cmItemURL.rfind("http://shop.example/exec/obidos/redirect?link_code=as2&path=ASIN/", 0), 0u);
  EXPECT_GT(ShopRequests(), 0u);
  // Stopping the reader also clears the pointer the panel hands out.
  Form_Info->StopRankingReader();
  EXPECT_EQ(Form_Info->Panel_CM->RankingReader(), nullptr);
}

TEST_F(InfoRankingReaderTest, ThePanelDrawsWhatTheThreadDecodedAndAHostileThumbnailAsNoImage) {
  UseKeys();
  standin::ShopItem plain{"4774142298", "一冊目", standin::ShopItem::Image::Jpeg, 50, 40};
  // The second product is served with the image kind the catalogue calls RepeatedScans; the
  // expectations require it to be drawn as nothing in the middle.
  standin::ShopItem hostile{"B000000002", "二冊目", standin::ShopItem::Image::RepeatedScans};
  shop.WithModel([&](standin::Model& model) {
    model.Part<ShopCatalogue>().listings[ShopCatalogue::NodeKey("Books", "465610")] = {plain, hostile};
  });
  Start();
  StartRankings();
  ASSERT_TRUE(PumpUntil([] { return Form_Info->Panel_CM->Timer_UpdateCM.Enabled(); }, std::chrono::seconds(60)));
  // Joining makes sure every picture has been processed before the panel is ticked and the
  // downloaded bytes are thrown away.
  ASSERT_TRUE(Form_Info->Panel_CM->RankingReader()->Join(std::chrono::seconds(60)));
  Form_Info->Panel_CM->Timer_UpdateCMTimer();
  // The window never decodes: without the downloaded bytes it still has every picture.
  for (const auto& ranking : Form_Info->Panel_CM->rankingList.Rankings()) {
    if (!ranking->imagesReady.load()) continue;
    // Swapping with an empty vector frees the bytes, not just the length. Any picture drawn later
    // must therefore come from what the thread already decoded.
    for (AmazonItem& item : ranking->items) std::vector<unsigned char>().swap(item.imageData);
  }
  std::map<std::string, bool> drawn;  // title: something other than white in the middle
  // The clicks wrap through the rankings, so up to 100 of them are enough to reach both products.
  // The probe at x and y 30 to 44 lies inside a centred 50 × 40 image and away from the top-left
  // "No Image" text.
  for (int click = 0; click < 100 && drawn.size() < 2; ++click) {
    QTest::mouseClick(Form_Info->Panel_CM->Label_AmazonNextItem, Qt::LeftButton);
    const std::string title = PanelTitle();
    if (title == "\n一冊目" || title == "\n二冊目") drawn[title] = Drawn(QRect(30, 30, 15, 15));
  }
  EXPECT_EQ(drawn, (std::map<std::string, bool>{{"\n一冊目", true}, {"\n二冊目", false}}));
}

TEST_F(InfoRankingReaderTest, WithoutTheKeysThePanelShowsNotLoadedAndAsksTheShopNothing) {
  Start();
  StartRankings();
  // The timer is re-enabled even when no keys were given, so this wait still ends.
  ASSERT_TRUE(PumpUntil([] { return Form_Info->Panel_CM->Timer_UpdateCM.Enabled(); }));
  Form_Info->Panel_CM->Timer_UpdateCMTimer();
  EXPECT_EQ(PanelTitle(), "未読込み");
  EXPECT_EQ(ShopRequests(), 0u);
}

TEST_F(InfoRankingReaderTest, StoppingAThreadInTheMiddleOfAReadEndsIt) {
  UseKeys();
  standin::Fault stall = standin::Fault::Drop(standin::Fault::Transport::Stall);
  stall.times = -1;
  // Every request to this path stalls, so the reader hangs in the middle of its search.
  shop.SetFault("/onca/xml", stall);
  Start();
  StartRankings();
  ASSERT_TRUE(shop.WaitForRequests(2, std::chrono::seconds(20)));  // the tracking image, then a search
  Form_Info->StopRankingReader();
  EXPECT_EQ(Form_Info->Panel_CM->RankingReader(), nullptr);
  // Stopping also switches off the timer, so no handover tick follows.
  EXPECT_FALSE(Form_Info->Panel_CM->Timer_UpdateCM.Enabled());
  // Lets any event already queued by the stopped thread run before the panel state is checked.
  PumpEvents();
  EXPECT_FALSE(Form_Info->Panel_CM->cmActive);
  Form_Info->Panel_CM->Timer_UpdateCMTimer();  // a late tick starts nothing
  EXPECT_EQ(Form_Info->Panel_CM->RankingReader(), nullptr);
}

}  // namespace

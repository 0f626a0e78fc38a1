// Shows the instant window with a sample inbox and a shop product, and saves what the screen
// shows of it as a PNG image: instant-window-shot <file.png>. Run it on an X server (Xvfb).
#include "tools/screenshots/InstantShot.h"
#include "tools/standin/shop/ShopJpeg.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoRankingPanel.h"
#include "windows/InfoSearchBox.h"
#include "windows/InfoUnit.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"

#include <QLineEdit>


namespace {

// Every sample message gets the same messageId.
jubo::MessageListItem Message(int month, int day, const wchar_t* sender, const wchar_t* subject) {
  jubo::MessageListItem item;
  item.month = month;
  item.day = day;
  item.sender = sender;
  item.subject = subject;
  item.messageId = L"0a";
  return item;
}

}  // namespace

int main(int argc, char** argv) {
  return shots::RunInstantWindowShot(argc, argv, "instant-window-shot", [](TForm_Info& window) {
    window.PanelSearch->EditQuery->setText(QStringLiteral("夏休み 旅行"));
    window.PageControl_Center->SetActivePage(window.TabSheet_ReceiveMessages);
    window.TabSheet_ReceiveMessages->inboxList = {
        Message(8, 7, L"ジュボ太郎", L"週末のオフ会について"),
        Message(8, 6, L"花子", L"Re: 写真ありがとう！"),
        Message(8, 5, L"さくら", L"お誕生日おめでとう"),
        Message(8, 3, L"運営事務局", L"【お知らせ】メンテナンスのご案内"),
        Message(7, 30, L"たけし", L"来週の予定"),
    };
    // Set before OnInboxListRead(1) so that call sees it together with the list.
    window.TabSheet_ReceiveMessages->inboxHasNext = true;
    window.TabSheet_ReceiveMessages->OnInboxListRead(1);

    CAmazonRankingList& rankings = window.Panel_CM->rankingList;
    // Categories are enabled before Build, and only afterwards is Rankings()[0] taken. The
    // reference below points into the built list.
    rankings.EnableCategory(0);
    rankings.EnableCategory(1);
    rankings.Build();
    AmazonRanking& ranking = *rankings.Rankings()[0];
    AmazonItem item;
    item.asin = "B000000001";
    item.title = L"はじめての写真術 きれいに撮れる100のコツ";
    // The JPEG bytes are copied into imageData, and imageSize is kept equal to their count.
    const std::string jpeg = standin::MakeJpeg(56, 75, 0x3F7FBF);
    item.imageData.assign(jpeg.begin(), jpeg.end());
    item.imageSize = static_cast<int>(jpeg.size());
    item.picture = MakeThumbnailPicture(item.imageData.data(), item.imageData.size());  // as the reader thread does
    ranking.items.push_back(item);
    // The atomic flag is stored only after the item has been pushed.
    ranking.imagesReady.store(true);
    window.Panel_CM->firstCMTick = false;
    // With the timer off, the item on the panel comes only from the explicit ShowNextCMItem call
    // below.
    window.Panel_CM->Timer_UpdateCM.SetEnabled(false);
    window.Panel_CM->cmActive = true;
    window.Panel_CM->ShowNextCMItem();
    window.Panel_CM->Label_AmazonNextItem->SetCaption(QStringLiteral("次を表示"));
  });
}

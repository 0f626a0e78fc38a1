// The instant window's shop ranking panel: one product of the shop's rankings at a time,
// moved on by nearly every user action. The rankings are read once per run by the reader
// thread, which the first tick of Timer_UpdateCM starts (or the profile and community
// call-backs, when both have come); its hand-over arms the timer for one second, and the
// tick after that makes the panel active.
#include "app/OptionContainerUnit.h"
#include "platform/ExceptionDisplay.h"
#include "shop/ShopSettings.h"
#include "windows/InfoUnit.h"
#include "windows/Panel.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Builds an 87-pixel box with two columns. The fixed 83-pixel image column holds a raised 81-by-81
// frame, and the thumbnail inside it shows thumbnail_ as it is now. The stretching client column
// holds the category, the title and a 12-pixel next row, where a stretching pad pushes the next
// label to the right. The handlers wired below read cmItemURL and cmActive, which ShowNextCMItem
// and Timer_UpdateCMTimer set later.
void TForm_Info::BuildRankingPanel() {
  const QString label = Utf8(AssociateLabel());
  Panel_CM = new TPanel(this);
  Panel_CM->setFixedHeight(87);
  Panel_CM->setFrameStyle(QFrame::Box);
  Panel_CM->setLineWidth(1);
  Panel_CM->SetHint(label);
  auto* row = new QHBoxLayout(Panel_CM);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);

  Panel_CM_Image = new TPanel(Panel_CM);
  Panel_CM_Image->setFixedWidth(83);
  Panel_AmazonImage = new TPanel(Panel_CM_Image, Utf8(ShopBrandName));
  Panel_AmazonImage->setGeometry(2, 2, 81, 81);
  Panel_AmazonImage->SetBevel(TPanel::Bevel::Raised);
  Panel_AmazonImage->SetFontColor(Qt::blue);
  Panel_AmazonImage->SetPixelSize(12);
  Image_AmazonImage = new TPanel(Panel_AmazonImage);
  Image_AmazonImage->setGeometry(2, 2, kThumbnailSquare, kThumbnailSquare);
  Image_AmazonImage->setPixmap(QPixmap::fromImage(thumbnail_.Image()));
  row->addWidget(Panel_CM_Image);

  Panel_CMClient = new TPanel(Panel_CM);
  auto* column = new QVBoxLayout(Panel_CMClient);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Label_AmazonCategory = new TPanel(Panel_CMClient, label);
  Label_AmazonCategory->SetHint(label);
  Label_AmazonCategory->SetBold(true);
  Label_AmazonCategory->SetPixelSize(12);
  Label_AmazonCategory->setWordWrap(true);
  Label_AmazonItemTitle = new TPanel(Panel_CMClient, Text("ランキング読み込み中"));
  Label_AmazonItemTitle->SetFontColor(Qt::blue);
  Label_AmazonItemTitle->SetPixelSize(12);
  Label_AmazonItemTitle->setWordWrap(true);
  Panel_AmazonNext = new TPanel(Panel_CMClient);
  Panel_AmazonNext->setFixedHeight(12);
  auto* nextRow = new QHBoxLayout(Panel_AmazonNext);
  nextRow->setContentsMargins(0, 0, 0, 0);
  nextRow->setSpacing(0);
  Panel_AmazonPad = new TPanel(Panel_AmazonNext);
  // Left without a caption until the activating tick of Timer_UpdateCMTimer gives it one.
  Label_AmazonNextItem = new TPanel(Panel_AmazonNext);
  Label_AmazonNextItem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label_AmazonNextItem->SetFontColor(Qt::blue);
  Label_AmazonNextItem->SetPixelSize(11);
  Label_AmazonNextItem->SetHint(Text("次を表示"));
  nextRow->addWidget(Panel_AmazonPad, 1);
  nextRow->addWidget(Label_AmazonNextItem);
  column->addWidget(Label_AmazonCategory);
  column->addWidget(Label_AmazonItemTitle, 1);
  column->addWidget(Panel_AmazonNext);
  row->addWidget(Panel_CMClient, 1);

  Image_AmazonImage->SetOnClick([this] { Image_AmazonImageClick(); });
  // A left press sinks the frame around the thumbnail and the release raises it again, so the
  // thumbnail acts as a button.
  Image_AmazonImage->SetOnMouseDown([this](Qt::MouseButton button) {
    if (button == Qt::LeftButton) Panel_AmazonImage->SetBevel(TPanel::Bevel::Lowered);
  });
  Image_AmazonImage->SetOnMouseUp([this](Qt::MouseButton button) {
    if (button == Qt::LeftButton) Panel_AmazonImage->SetBevel(TPanel::Bevel::Raised);
  });
  WatchMouse(Image_AmazonImage);

  Label_AmazonItemTitle->SetOnClick([this] { Label_AmazonItemTitleClick(); });
  // Hover effects follow cmItemURL: with no item link the title keeps its plain look.
  Label_AmazonItemTitle->SetOnMouseEnter([this] {
    if (cmItemURL.empty()) return;
    Label_AmazonItemTitle->setCursor(Qt::PointingHandCursor);
    Label_AmazonItemTitle->SetUnderline(true);
  });
  Label_AmazonItemTitle->SetOnMouseLeave([this] {
    if (cmItemURL.empty()) return;
    Label_AmazonItemTitle->unsetCursor();
    Label_AmazonItemTitle->SetUnderline(false);
  });
  Label_AmazonCategory->SetOnClick([this] { Label_AmazonCategoryClick(); });
  Label_AmazonCategory->SetOnMouseEnter([this] { Label_AmazonCategory->setCursor(Qt::PointingHandCursor); });
  Label_AmazonCategory->SetOnMouseLeave([this] { Label_AmazonCategory->unsetCursor(); });
  Label_AmazonNextItem->SetOnClick([this] { Label_AmazonNextItemClick(); });
  Label_AmazonNextItem->SetOnMouseEnter([this] {
    if (!cmActive) return;
    Label_AmazonNextItem->setCursor(Qt::PointingHandCursor);
    Label_AmazonNextItem->SetUnderline(true);
  });
  Label_AmazonNextItem->SetOnMouseLeave([this] {
    if (!cmActive) return;
    Label_AmazonNextItem->unsetCursor();
    Label_AmazonNextItem->SetUnderline(false);
  });
}

// Runs in two phases split by firstCMTick. The first tick stops the timer, builds the rankings and
// starts the reader thread on them. A later tick, armed by EnableUpdateCMTimer, activates the
// panel and shows the first item. With readerStopped_ set neither phase runs, so no new thread can
// follow StopRankingReader.
void TForm_Info::Timer_UpdateCMTimer() {
  if (readerStopped_) return;
  if (firstCMTick) {
    Timer_UpdateCM.SetEnabled(false);
    firstCMTick = false;
    rankingList.Build();
    readerThread_ = std::make_unique<AmazonReaderThread>(rankingList, receiver_.Handle());
    return;
  }
  cmActive = true;
  // The timer stays off after activation; only EnableUpdateCMTimer arms it again.
  Timer_UpdateCM.SetEnabled(false);
  ShowNextCMItem();
  Label_AmazonNextItem->SetCaption(Text("次を表示"));
}

void TForm_Info::EnableUpdateCMTimer() {
  Timer_UpdateCM.SetInterval(1000);
  Timer_UpdateCM.SetEnabled(true);
}

// Shows the item at cmItemIndex of currentRanking and moves the index on; when that ranking draws
// nothing, it takes the next ranking's item 0. Example: a ranking of three items draws 0, 1 and 2;
// the fourth call fails at 3, draws the next ranking's item 0 and leaves the index at 1. When Next
// yields none, currentRanking becomes null and the following call starts again from First.
void TForm_Info::ShowNextCMItem() {
  if (!cmActive) return;
  // Cleared first, so a call that draws nothing leaves the title and the thumbnail without a link.
  cmItemURL.clear();
  if (!currentRanking) {
    currentRanking = rankingList.First();
    if (!currentRanking) currentRanking = rankingList.Next();
  }
  thumbnail_.FillWhite(kThumbnailSquare);
  Label_AmazonItemTitle->SetCaption(Text("未読込み"));
  Label_AmazonCategory->SetCaption(Utf8(AssociateLabel()));
  if (currentRanking) {
    std::string link;
    std::wstring title;
    std::string caption;
    bool drawn = currentRanking->DrawItem(thumbnail_, link, title, caption, cmItemIndex);
    if (!drawn) {
      cmItemIndex = 0;
      currentRanking = rankingList.Next();
      // Only one more ranking is tried. If it draws nothing too, the placeholders stay, the index
      // stays 0 and that ranking is tried again on the next call.
      if (currentRanking) drawn = currentRanking->DrawItem(thumbnail_, link, title, caption, 0);
    }
    if (drawn) {
      cmItemURL = link;
      Label_AmazonItemTitle->SetCaption(QString::fromStdWString(title));
      Label_AmazonCategory->SetCaption(Utf8(caption));
      ++cmItemIndex;
    }
  }
  Image_AmazonImage->setPixmap(QPixmap::fromImage(thumbnail_.Image()));
}

// The frame around the thumbnail, not the thumbnail itself, takes the hand cursor and the
// underline.
void TForm_Info::HighlightAmazonImage() {
  Panel_AmazonImage->setCursor(Qt::PointingHandCursor);
  Panel_AmazonImage->SetUnderline(true);
}

void TForm_Info::UnhighlightAmazonImage() {
  Panel_AmazonImage->unsetCursor();
  Panel_AmazonImage->SetUnderline(false);
}

void TForm_Info::Label_AmazonItemTitleClick() {
  if (!cmItemURL.empty()) OpenURL(cmItemURL);
}

void TForm_Info::Image_AmazonImageClick() {
  if (!cmItemURL.empty()) OpenURL(cmItemURL);
}

// Opens a fixed page on the shop host through the associate redirect with AssociateTag; it needs
// no item and works before activation.
void TForm_Info::Label_AmazonCategoryClick() {
  OpenURL("http://" + ShopLinkHost() + "/exec/obidos/redirect?link_code=ur2&tag=" + AssociateTag +
          "&camp=247&creative=1211&path=tg%2Ftopsellers%2Ftopsellers%2F-%2Fmain%2F");
}

void TForm_Info::Label_AmazonNextItemClick() { ShowNextCMItem(); }

// readerStopped_ is set first, so a repeated call returns at once and Timer_UpdateCMTimer starts
// no thread after this. Terminate asks the thread to end, and Join then waits at most
// kStopTimeout.
void TForm_Info::StopRankingReader() {
  if (readerStopped_) return;
  readerStopped_ = true;
  Timer_UpdateCM.SetEnabled(false);
  if (!readerThread_) return;
  readerThread_->Terminate();
  if (!readerThread_->Join(AmazonReaderThread::kStopTimeout)) {
    // The thread may still write into the rankings: nothing may be destroyed. The settings
    // are saved and the process leaves at once.
    if (OptionContainer) OptionContainer->Save();
    // quick_exit runs neither static destructors nor atexit handlers, so nothing the thread may
    // reach is torn down.
    std::quick_exit(0);
  }
  // Reached only after a successful join, so the thread object goes with its thread finished.
  readerThread_.reset();
}

/*
 * Runs the ranking panel as a widget of its own: the constructor builds the controls and arms
 * Timer_UpdateCM for kCMTimerInterval. The timer's first tick starts the reader unless
 * OnMyProfileReady and OnCommunityListReady both arrive sooner and call the handler themselves.
 * Those call-backs add to rankingList only while firstCMTick is still set, so whatever they add is
 * in place before Build and the thread. Every link, item or fixed page, opens through the main
 * form's OpenURL.
 */
#include "windows/InfoRankingPanel.h"

#include "shop/ShopSettings.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The shop's top page through the associate link: what the panel links to until it shows items.
std::string ShopTopPageLink() {
  // The host is read once and used twice: as the link's own host and, escaped, inside its path
  // value.
  const std::string host = ShopLinkHost();
  return "http://" + host + "/exec/obidos/redirect?link_code=ur2&tag=" + AssociateTag +
         "&camp=247&creative=1211&path=http%3A%2F%2F" + host + "%2F";
}

}  // namespace

// cmItemURL starts as the top-page link, so the title and the thumbnail are links before any item
// is shown; the first ShowNextCMItem clears it. At 300000 ms, five minutes, the first tick is the
// late start for when the call-backs do not both come.
TRankingPanel::TRankingPanel(QWidget* parent, windows::IMainFormServices& mainForm, platform::WindowHandle handover)
    : TPanel(parent), Timer_UpdateCM(this), cmItemURL(ShopTopPageLink()), mainForm_(mainForm), handover_(handover) {
  BuildControls();
  Timer_UpdateCM.SetInterval(kCMTimerInterval);
  Timer_UpdateCM.SetOnTimer([this] { Timer_UpdateCMTimer(); });
  Timer_UpdateCM.SetEnabled(true);
}

// A join that runs out of time ends the process from inside this destructor.
TRankingPanel::~TRankingPanel() { StopRankingReader(); }

// Builds the same tree as TForm_Info::BuildRankingPanel, with this panel as the outer box;
// watching the thumbnail's mouse events is left to WatchThumbnail.
void TRankingPanel::BuildControls() {
  const QString label = Utf8(AssociateLabel());
  setFixedHeight(87);
  setFrameStyle(QFrame::Box);
  setLineWidth(1);
  SetHint(label);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);

  Panel_CM_Image = new TPanel(this);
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

  Panel_CMClient = new TPanel(this);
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

  // The thumbnail, the category and the title are links from the start; the next link once it
  // has its caption.
  for (TPanel* link : {Image_AmazonImage, Label_AmazonCategory, Label_AmazonItemTitle}) link->SetKeyActivated(true);
  Image_AmazonImage->SetOnClick([this] { Image_AmazonImageClick(); });
  Image_AmazonImage->SetOnMouseDown([this](Qt::MouseButton button) {
    if (button == Qt::LeftButton) Panel_AmazonImage->SetBevel(TPanel::Bevel::Lowered);
  });
  Image_AmazonImage->SetOnMouseUp([this](Qt::MouseButton button) {
    if (button == Qt::LeftButton) Panel_AmazonImage->SetBevel(TPanel::Bevel::Raised);
  });

  Label_AmazonItemTitle->SetOnClick([this] { Label_AmazonItemTitleClick(); });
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

void TRankingPanel::ApplyColors(const ColorScheme& scheme) {
  // The static_cast gives the list a single element type; the thumbnail itself is not recoloured.
  for (TPanel* panel : {static_cast<TPanel*>(this), Panel_CM_Image, Panel_AmazonImage, Panel_CMClient, Panel_AmazonNext,
                        Panel_AmazonPad, Label_AmazonCategory, Label_AmazonItemTitle, Label_AmazonNextItem}) {
    panel->SetColor(scheme.plain);
  }
}

// Qt calls the watcher's filter before the thumbnail gets each event.
void TRankingPanel::WatchThumbnail(QObject* watcher) { Image_AmazonImage->installEventFilter(watcher); }

// Adds the user's job and hobbies to the rankings only when the profile is loaded (non-zero
// userId), the sync option is on, this is the first call and the thread has not started.
// profileReady is set in every case, so a missing profile or a disabled option does not hold back
// the early start.
void TRankingPanel::OnMyProfileReady() {
  if (TempInfoContainer && TempInfoContainer->MyProfile.userId != 0) {
    const jubo::JuboProfile& profile = TempInfoContainer->MyProfile;
    // The rankings are taken only before the reader thread starts on them.
    if (OptionContainer && OptionContainer->EnableAmazonSyncProfile && !profileReady && firstCMTick) {
      rankingList.EnableByProfileJob(profile.jobCode);
      rankingList.EnableByProfileHobbies(profile.hobbyCodes);
    }
  }
  profileReady = true;
  // Whichever call-back comes second starts the reader now, and the handler's first branch turns
  // the pending timer off, so the scheduled tick never comes.
  if (communityListReady && firstCMTick) Timer_UpdateCMTimer();
}

// Each community name becomes a ranking keyword on the same terms as the profile: the option is
// on, the list is not empty, this is the first call and the thread has not started. An empty list
// still counts as ready.
void TRankingPanel::OnCommunityListReady() {
  if (OptionContainer && OptionContainer->EnableAmazonSyncCommunities && !OptionContainer->Communities.items.empty() &&
      !communityListReady && firstCMTick) {
    for (const jubo::CommunityItem& community : OptionContainer->Communities.items) {
      rankingList.keywords.push_back(community.name);
    }
  }
  communityListReady = true;
  if (profileReady && firstCMTick) Timer_UpdateCMTimer();
}

void TRankingPanel::Timer_UpdateCMTimer() {
  if (readerStopped_) return;
  if (firstCMTick) {
    Timer_UpdateCM.SetEnabled(false);
    firstCMTick = false;
    rankingList.Build();
    readerThread_ = std::make_unique<AmazonReaderThread>(rankingList, handover_);
    return;
  }
  cmActive = true;
  Timer_UpdateCM.SetEnabled(false);
  ShowNextCMItem();
  Label_AmazonNextItem->SetCaption(Text("次を表示"));
  // Key activation comes only now that the label has a caption.
  Label_AmazonNextItem->SetKeyActivated(true);
}

void TRankingPanel::EnableUpdateCMTimer() {
  Timer_UpdateCM.SetInterval(1000);
  Timer_UpdateCM.SetEnabled(true);
}

void TRankingPanel::ShowNextCMItem() {
  if (!cmActive) return;
  // Clearing drops the top-page link too, so from the first item on the title and the thumbnail
  // link only to drawn items. Example: a ranking of two items shows 0 and 1, and the third call
  // shows the next ranking's item 0 with the index set to 1.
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
      // One retry only; a second empty draw leaves the placeholders and no link.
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

void TRankingPanel::TrackCursor() {
  // The rectangle is in screen coordinates and one pixel wider and taller than the thumbnail, so
  // the column and the row just past its right and bottom edges still count as over it.
  const QRect image(Image_AmazonImage->mapToGlobal(QPoint(0, 0)),
                    QSize(Image_AmazonImage->width() + 1, Image_AmazonImage->height() + 1));
  const bool inside = image.contains(QCursor::pos());
  // cmImageHot limits changes to the crossings in and out, so repeated calls while the cursor
  // rests leave the cursor alone.
  if (inside && !cmImageHot) {
    cmImageHot = true;
    Panel_AmazonImage->setCursor(Qt::PointingHandCursor);
    Panel_AmazonImage->SetUnderline(true);
  } else if (!inside && cmImageHot) {
    cmImageHot = false;
    Panel_AmazonImage->unsetCursor();
    Panel_AmazonImage->SetUnderline(false);
  }
}

void TRankingPanel::Label_AmazonItemTitleClick() {
  if (!cmItemURL.empty()) mainForm_.OpenURL(cmItemURL);
}

void TRankingPanel::Image_AmazonImageClick() {
  if (!cmItemURL.empty()) mainForm_.OpenURL(cmItemURL);
}

// A fixed page through the associate redirect; it needs no item.
void TRankingPanel::Label_AmazonCategoryClick() {
  mainForm_.OpenURL("http://" + ShopLinkHost() + "/exec/obidos/redirect?link_code=ur2&tag=" + AssociateTag +
                    "&camp=247&creative=1211&path=tg%2Ftopsellers%2Ftopsellers%2F-%2Fmain%2F");
}

void TRankingPanel::Label_AmazonNextItemClick() { ShowNextCMItem(); }

// readerStopped_ goes up before the timer and the thread are touched, so neither
// Timer_UpdateCMTimer nor a call-back can start a thread afterwards. quick_exit skips static
// destructors and atexit handlers.
void TRankingPanel::StopRankingReader() {
  if (readerStopped_) return;
  readerStopped_ = true;
  Timer_UpdateCM.SetEnabled(false);
  if (!readerThread_) return;
  readerThread_->Terminate();
  if (!readerThread_->Join(AmazonReaderThread::kStopTimeout)) {
    // The thread may still write into the rankings: nothing may be destroyed. The settings
    // are saved and the process leaves at once.
    if (OptionContainer) OptionContainer->Save();
    std::quick_exit(0);
  }
  readerThread_.reset();
}

#include "windows/InfoUnit.h"

#include "components/WorkArea.h"
#include "platform/ExceptionDisplay.h"
#include "platform/qt/TaskbarEntry.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/Colors.h"
#include "windows/FormFont.h"
#include "windows/InfoCommunityPage.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoLastLoginPage.h"
#include "windows/InfoLinkButtons.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoRankingPanel.h"
#include "windows/InfoSearchBox.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TForm_Info* Form_Info = nullptr;

namespace {

constexpr const char* kCaption = "Instant Jubo";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QRect VirtualDesktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// The desktop less the panels and trays that keep room for themselves.
QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? components::WorkAreaOf(*screen) : QRect(0, 0, 1024, 768);
}

}  // namespace

void MoveOntoDesktop(QRect& rect, const QRect& desktop) {
  const int width = rect.width();
  const int height = rect.height();
  if (rect.left() + width > desktop.left() + desktop.width()) {
    rect.moveLeft(desktop.left() + desktop.width() - width);
  } else if (rect.left() < desktop.left()) {
    rect.moveLeft(desktop.left());
  }
  if (rect.top() + height > desktop.top() + desktop.height()) {
    rect.moveTop(desktop.top() + desktop.height() - height);
  } else if (rect.top() < desktop.top()) {
    rect.moveTop(desktop.top());
  }
}

void FitToDesktop(int& left, int& top, int& width, int& height, const QRect& area) {
  const int right = area.left() + area.width();
  const int bottom = area.top() + area.height();
  width = std::min(width, area.width());
  height = std::min(height, area.height());
  if (left + width > right) {
    left = right - width;
  } else if (left < area.left()) {
    left = area.left();
  }
  if (top + height > bottom) {
    top = bottom - height;
  } else if (top < area.top()) {
    top = area.top();
  }
  if (left + width > right) width = right - left;
  if (top + height > bottom) height = bottom - top;
}

TForm_Info::TForm_Info(platform::QtMessageSink& sink, windows::IMainFormServices& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Timer_SaveBounds(this),
      tabColor(BgrColor(kColorOrange)),
      receiver_(sink, [this](std::uint32_t message, platform::WParam, platform::LParam) {
        platform::RunHandler([this, message] { DispatchAmazonReaderMessage(message, *Panel_CM); });
      }),
      frameChanges_(*this, [this](platform::FrameChange change) {
        // A window manager can pass over a place asked for while its move by keys runs (xfwm4
        // does): once the move has ended, the place is asked for once more.
        if (change == platform::FrameChange::GrabEnded) lastCorrection_.reset();
        KeepOnDesktopLater();
      }) {
  setWindowTitle(Text(kCaption));
  setToolTip(PlainToolTip(Text(kCaption)));
  setFont(windows::ProportionalGothic(12));
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Qt::white);
  setPalette(colors);
  setAutoFillBackground(true);
  setMinimumSize(kMinWidth, kMinHeight);
  setMaximumSize(kMaxWidth, kMaxHeight);
  resize(kDesignedWidth, kDesignedHeight);
  // Whole inside the work area when it opens, also where the window manager's frame or a
  // scaled screen makes it larger than the room there.
  workArea_ = new components::WorkAreaGuard(*this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel_Top = new QWidget(this);
  auto* topLayout = new QVBoxLayout(Panel_Top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  layout->addWidget(Panel_Top, 1);

  PanelSearch = new TSearchBox(Panel_Top, mainForm);
  PanelSearch->WatchQuery(this);
  PanelSearch->SetOnResize([this] { FormResize(); });
  topLayout->addWidget(PanelSearch);
  BuildPages(mainForm);
  topLayout->addWidget(PanelList, 1);
  PanelLinks = new TLinkButtons(Panel_Top, mainForm);
  PanelLinks->SetOnResize([this] { FormResize(); });
  topLayout->addWidget(PanelLinks);
  Panel_CM = new TRankingPanel(this, mainForm, receiver_.Handle());
  Panel_CM->WatchThumbnail(this);
  layout->addWidget(Panel_CM);

  PanelSearch->SetOnUserAction([this] { Panel_CM->ShowNextCMItem(); });
  PanelLinks->SetOnUserAction([this] { Panel_CM->ShowNextCMItem(); });
  for (TInfoPage* page : Pages()) page->SetOnUserAction([this] { Panel_CM->ShowNextCMItem(); });

  Observer_InstantJubo.SetOnUpdate([this](TObserver* sender) { Observer_InstantJuboUpdate(sender); });
  Timer_SaveBounds.SetEnabled(false);
  Timer_SaveBounds.SetInterval(kSaveBoundsDelay);
  Timer_SaveBounds.SetOnTimer([this] { Timer_SaveBoundsTimer(); });
}

TForm_Info::~TForm_Info() {
  StopRankingReader();
  TabSheet_NewItem->ClearNewItems();
  if (Form_Info == this) Form_Info = nullptr;
}

void TForm_Info::BuildPages(windows::IMainFormServices& mainForm) {
  PanelList = new TPanel(Panel_Top);
  PanelList->setFrameStyle(QFrame::Box);
  PanelList->setLineWidth(1);
  PanelList->SetHint(Text("リスト"));
  auto* listLayout = new QVBoxLayout(PanelList);
  listLayout->setContentsMargins(1, 1, 1, 1);
  PageControl_Center = new TPageControl(PanelList, 38);
  listLayout->addWidget(PageControl_Center);

  TabSheet_NewItem = new TNewItemsPage(mainForm);
  TabSheet_ReceiveMessages = new TInboxPage(mainForm);
  TabSheet_LoginTime = new TLastLoginPage(mainForm);
  TabSheet_Footprint = new TFootprintPage(mainForm);
  TabSheet_DiaryDraft = new TDiaryPage(mainForm);
  TabSheet_Community = new TCommunityPage(mainForm);
  for (TInfoPage* page : Pages()) PageControl_Center->AddPage(page);

  PageControl_Center->Tabs()->SetOnDrawTab([this](QPainter& painter, int index, const QRect& rect, bool active) {
    DrawTab(PageControl_Center, painter, index, rect, active);
  });
  PageControl_Center->SetOnChange([this] { PageControl_CenterChange(); });

  for (TInfoPage* page : Pages()) page->WatchGrids(this, [this] { ApplyColumnWidths(); });
}

std::vector<TInfoPage*> TForm_Info::Pages() const {
  return {TabSheet_NewItem,   TabSheet_ReceiveMessages, TabSheet_LoginTime,
          TabSheet_Footprint, TabSheet_DiaryDraft,      TabSheet_Community};
}

bool TForm_Info::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter && watched->isWidgetType() &&
      !qobject_cast<QWidget*>(watched)->inherits("QAbstractScrollArea")) {
    platform::RunHandler([this] { CMMouseEnter(); });
  } else if (event->type() == QEvent::Leave && watched->isWidgetType() &&
             !qobject_cast<QWidget*>(watched)->inherits("QAbstractScrollArea")) {
    platform::RunHandler([this] { CMMouseLeave(); });
  }
  return QWidget::eventFilter(watched, event);
}

void TForm_Info::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::KeepOffTaskbar(*this);  // a tool window of the tray program
  QWidget::showEvent(event);
  if (!reflagging_ && !event->spontaneous()) platform::RunHandler([this] { FormShow(); });
}

void TForm_Info::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!reflagging_ && !event->spontaneous()) platform::RunHandler([this] { FormHide(); });
}

void TForm_Info::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  platform::RunHandler([this] {
    FormResize();
    MoveOrResizeStepped();
  });
}

void TForm_Info::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!placed || restoring || correcting_) return;
  platform::RunHandler([this] {
    if (!frameChanges_.Active()) KeepOnDesktop();
    MoveOrResizeStepped();
  });
}

void TForm_Info::KeepOnDesktopLater() {
  if (keepQueued_) return;
  keepQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    keepQueued_ = false;
    // Until the user has moved or resized it, the window manager's places and its answers to the
    // work-area guard are the guard's to keep: a move asked from here meanwhile (from a frame the
    // window manager had only half answered, with the size Qt had before) would reach the window
    // manager after the guard's correction and undo it.
    if (placed && !restoring && isVisible() && workArea_->UsersPlace()) {
      platform::RunHandler([this] { KeepOnDesktop(); });
    }
  });
}

// However the user moved the window (a drag, the window manager's keys or its window menu), it
// stays on the desktop. The frame is the X server's: Qt's figures can still be ones from before
// while the window manager answers a move, and a move made from them would undo the answer. A
// place is asked for once from where the window is, until the window has been inside again or
// a move by the window manager's keys has ended; where the window manager leaves it there, it
// stays. Where the server does not tell the frame in time (another program holds it), Qt's figures
// serve, as they do without an X server.
void TForm_Info::KeepOnDesktop() {
  const QRect desktop = VirtualDesktop();
  const components::FrameLook look(*this);
  if (look.Inside(desktop)) {
    lastCorrection_.reset();
    return;
  }
  const QRect frame = look.Frame();
  QRect target = frame;
  MoveOntoDesktop(target, components::PlacingArea(desktop, devicePixelRatioF()));
  // Qt has the window there still, from before a move whose news has not come yet: a move there
  // would ask the window manager for nothing. The news asks again.
  if (pos() == target.topLeft()) return;
  const std::pair<QPoint, QPoint> correction{frame.topLeft(), target.topLeft()};
  if (lastCorrection_ == correction) return;
  lastCorrection_ = correction;
  correcting_ = true;
  move(target.topLeft());
  correcting_ = false;
}

void TForm_Info::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    platform::RunHandler([this] { FormActivate(); });
  }
}

void TForm_Info::MoveOrResizeStepped() {
  if (!placed || restoring) return;
  // Saved once the steps have stopped, not at every one of them.
  Timer_SaveBounds.SetEnabled(false);
  Timer_SaveBounds.SetEnabled(true);
}

void TForm_Info::Timer_SaveBoundsTimer() {
  Timer_SaveBounds.SetEnabled(false);
  if (!OptionContainer) return;
  OptionContainer->InstantJuboWindowsLeft = x();
  OptionContainer->InstantJuboWindowsTop = y();
  OptionContainer->InstantJuboWindowsWidth = width();
  OptionContainer->InstantJuboWindowsHeight = height();
  // Not announced: the other windows would refresh themselves for nothing (a message
  // window would lose the recipients chosen in it).
  OptionContainer->Save();
}

void TForm_Info::ApplyTopMost() {
  placed = true;
  const bool topMost = OptionContainer && OptionContainer->EnableShowAlwaysTopInstantJubo;
  if (topMost == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
  // Changing a window flag hides the window; it comes back where it was, not activated.
  const bool visible = isVisible();
  const bool showWithoutActivating = testAttribute(Qt::WA_ShowWithoutActivating);
  reflagging_ = true;
  setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  if (visible) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
  }
  reflagging_ = false;
}

void TForm_Info::RestoreBounds() {
  restoring = true;
  int left = OptionContainer ? OptionContainer->InstantJuboWindowsLeft : 0;
  int top = OptionContainer ? OptionContainer->InstantJuboWindowsTop : 0;
  int width = OptionContainer ? OptionContainer->InstantJuboWindowsWidth : 0;
  int height = OptionContainer ? OptionContainer->InstantJuboWindowsHeight : 0;
  const QRect area = WorkArea();
  if (left != 0 || top != 0 || width != 0 || height != 0) {
    width = std::clamp(width, kMinWidth, kMaxWidth);
    height = std::clamp(height, kMinHeight, kMaxHeight);
    if (OptionContainer) {
      OptionContainer->InstantJuboWindowsWidth = width;
      OptionContainer->InstantJuboWindowsHeight = height;
    }
    if (x() == left && y() == top && this->width() == width && this->height() == height) {
      restoring = false;
      return;
    }
    move(left, top);
    resize(width, height);
  } else {
    move(area.left() + area.width() - this->width(), area.top());
  }
  left = x();
  top = y();
  width = this->width();
  height = this->height();
  FitToDesktop(left, top, width, height, area);
  resize(std::clamp(width, kMinWidth, kMaxWidth), std::clamp(height, kMinHeight, kMaxHeight));
  move(left, top);
  if (OptionContainer) {
    OptionContainer->InstantJuboWindowsLeft = x();
    OptionContainer->InstantJuboWindowsTop = y();
    OptionContainer->InstantJuboWindowsWidth = this->width();
    OptionContainer->InstantJuboWindowsHeight = this->height();
  }
  restoring = false;
}

void TForm_Info::ApplyColorScheme(int windowColor) {
  const ColorScheme scheme = ColorScheme::Of(windowColor);
  tabColor = scheme.tab;
  PanelSearch->ApplyColors(scheme);
  PanelLinks->ApplyColors(scheme);
  Panel_CM->ApplyColors(scheme);
  for (TInfoPage* page : Pages()) page->ApplyColors(scheme);
  PageControl_Center->Tabs()->update();
}

void TForm_Info::DrawTab(TPageControl* control, QPainter& painter, int index, const QRect& rect, bool active) {
  DrawPageTab(painter, rect, control->tabText(index), active ? tabColor : QColor(Qt::white));
}

void TForm_Info::FocusSearchBox() { PanelSearch->FocusQuery(); }

void TForm_Info::Observer_InstantJuboUpdate(TObserver* /*sender*/) {
  ApplyTopMost();
  ApplyColorScheme(OptionContainer ? OptionContainer->WindowColor() : 0);
}

void TForm_Info::FormActivate() { FocusSearchBox(); }

void TForm_Info::FormShow() {
  ApplyColumnWidths();
  for (TInfoPage* page : Pages()) page->ShowHeader();
}

void TForm_Info::FormHide() { Panel_CM->ShowNextCMItem(); }

void TForm_Info::ApplyColumnWidths() {
  for (TInfoPage* page : Pages()) page->ApplyColumnWidths();
}

void TForm_Info::FormResize() {
  ApplyColumnWidths();
  TabSheet_Community->FitCommunityList();
  PanelSearch->LayOutButtons();
  PanelLinks->LayOutButtons();
}

void TForm_Info::CMMouseEnter() { Panel_CM->TrackCursor(); }

void TForm_Info::CMMouseLeave() {
  for (TInfoPage* page : Pages()) page->MouseLeft();
  CMMouseEnter();  // the thumbnail test is the same for both
}

void TForm_Info::PageControl_CenterChange() {
  if (auto* page = dynamic_cast<TInfoPage*>(PageControl_Center->ActivePage())) page->Chosen();
  Panel_CM->ShowNextCMItem();
}

void TForm_Info::OnMyProfileReady() {
  if (TempInfoContainer && TempInfoContainer->MyProfile.userId != 0) {
    setWindowTitle(Text(kCaption) + QStringLiteral(" - ") + QString::number(TempInfoContainer->MyProfile.userId));
  }
  Panel_CM->OnMyProfileReady();
}

void TForm_Info::OnCommunityListReady() { Panel_CM->OnCommunityListReady(); }

void TForm_Info::StopRankingReader() { Panel_CM->StopRankingReader(); }

#pragma once
// The instant window: a narrow tool window the user keeps at the edge of the screen, with a
// search box, the pages of new items and of the account, a row of link buttons and the shop
// ranking panel. Each of them owns its controls and state and colours itself from the window's
// scheme (ApplyColors); the window is their frame: it builds and lays them out, keeps its place
// and size and the always-on-top rule, hands them the scheme, switches the pages and passes the
// shop thread's hand-over to the panel. The main form hands its read results to the page they
// are for. Every user action on a part moves the shop panel on.
//
// The window never talks to the service: every list is read through the main form, which
// calls the page's result operations (On...Read) back with 1 (read), -1 (failed) or 0 (a read of
// that kind is already under way), having put the read's result into the list, page cell
// and has-next flag the page passed with the request. While a read is pending the page
// neither empties nor reads them, clicks on that list do nothing and its paging labels are
// disabled. Every page opens through the main form's OpenURL. Service text is shown as
// plain text everywhere.
#include "components/ModelObs.h"
#include "platform/qt/MessageReceiver.h"
#include "platform/qt/Timer.h"
#include "platform/qt/WindowFrame.h"
#include "state/NewItem.h"
#include "windows/MainFormServices.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class TCommunityPage;
class TDiaryPage;
class TFootprintPage;
class TInboxPage;
class TInfoPage;
class TLastLoginPage;
class TLinkButtons;
class TNewItemsPage;
class TPageControl;
class TPanel;
class TRankingPanel;
class TSearchBox;
namespace components {
class WorkAreaGuard;
}

// Moves a window rectangle that reaches past the desktop back onto it, keeping its size
// (the rule for every step of a move by the user).
void MoveOntoDesktop(QRect& rect, const QRect& desktop);
// Pulls a window's place and size into the area (the screen's work area).
void FitToDesktop(int& left, int& top, int& width, int& height, const QRect& area);

class TForm_Info : public QWidget {
 public:
  static constexpr int kMinWidth = 258;
  static constexpr int kMaxWidth = 1024;
  static constexpr int kMinHeight = 503;
  static constexpr int kMaxHeight = 1024;
  static constexpr int kDesignedWidth = 258;
  static constexpr int kDesignedHeight = 503;
  // How long after the last step of a move or resize the place and size are saved.
  static constexpr int kSaveBoundsDelay = 500;

  // The window's handle is registered with sink (the shop thread's hand-over arrives there);
  // mainForm reads its lists and opens its pages (it must outlive the window).
  TForm_Info(platform::QtMessageSink& sink, windows::IMainFormServices& mainForm, QWidget* parent = nullptr);
  ~TForm_Info() override;  // stops the shop thread first; forgets Form_Info when it is this window

  // Frame (InfoUnit.cpp).
  void ApplyTopMost();
  void RestoreBounds();
  void ApplyColorScheme(int windowColor);
  void FocusSearchBox();
  void Observer_InstantJuboUpdate(TObserver* sender);
  void FormShow();
  void FormHide();
  void FormActivate();
  void FormResize();
  // The move or resize has ended: the place and size are saved (without notifying).
  void Timer_SaveBoundsTimer();
  void CMMouseEnter();
  void CMMouseLeave();
  // The column widths of every grid for its client width.
  void ApplyColumnWidths();
  void DrawTab(TPageControl* control, QPainter& painter, int index, const QRect& rect, bool active);
  void PageControl_CenterChange();

  // The own profile and the community list are there: the caption shows the own id, and the
  // shop panel may start its reads.
  void OnMyProfileReady();
  void OnCommunityListReady();
  void StopRankingReader();
  // The active tab's colour in the scheme (ApplyColorScheme).
  const QColor& TabColor() const noexcept { return tabColor; }

  // Parts.
  QWidget* Panel_Top;
  TSearchBox* PanelSearch;
  TPanel* PanelList;
  TPageControl* PageControl_Center;
  TNewItemsPage* TabSheet_NewItem;
  TInboxPage* TabSheet_ReceiveMessages;
  TLastLoginPage* TabSheet_LoginTime;
  TFootprintPage* TabSheet_Footprint;
  TDiaryPage* TabSheet_DiaryDraft;
  TCommunityPage* TabSheet_Community;
  TLinkButtons* PanelLinks;
  TRankingPanel* Panel_CM;
  TObserver Observer_InstantJubo;  // attached to the settings model by the start-up code
  platform::TTimer Timer_SaveBounds;

  // State.
  bool placed = false;
  bool restoring = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildPages(windows::IMainFormServices& mainForm);
  void MoveOrResizeStepped();
  void KeepOnDesktop();
  void KeepOnDesktopLater();
  std::vector<TInfoPage*> Pages() const;

  QColor tabColor;
  platform::MessageReceiver receiver_;
  bool reflagging_ = false;  // ApplyTopMost hides and shows the window again
  // A move event that comes while the window moves itself back onto the desktop is not
  // corrected again; nor is one from the place the last correction was asked from, which the
  // window manager did not meet (on a scaled screen the place given is not always the place
  // asked).
  bool correcting_ = false;
  std::optional<std::pair<QPoint, QPoint>> lastCorrection_;  // from, to
  // Where the X server tells of every change of the window's place (the window manager's
  // answer to a correction too), the window is looked at once it has told all of it.
  platform::FrameChangeWatch frameChanges_;
  bool keepQueued_ = false;
  // Keeps the window inside the work area until the user moves or resizes it; only then does the
  // window keep itself on the desktop. A child of the window.
  components::WorkAreaGuard* workArea_ = nullptr;
};

// The instant window; set by the start-up code.
extern TForm_Info* Form_Info;

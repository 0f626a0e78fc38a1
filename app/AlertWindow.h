#pragma once
// The alert popup at the bottom right of the screen's work area, created once at start-up
// and shown by the window notifier with the alert sentence. It never takes the focus unless
// EnableMoveFocusToAlertWindow says so; otherwise it tells the window manager that it takes none
// (WM_HINTS input false), which would give it the focus on a click or when another window goes,
// and its keys would catch what the user types. Every way of dismissing it from within (its two
// links, and Enter, Space and Escape when EnableAlertWindowKey is on) acknowledges the alert; the
// main form's auto-hide timer hides it (TForm_Alert::Timer_AlertWinHideTimer). The alert is
// acknowledged by opening its page: when no browser starts, the popup and the alert stay and the
// popup says so in a line of its own, until the next alert's sentence. A page that does not open
// from any other control (the tray menu, the instant window) brings the popup with that line.
//
// It is 186 x 97 pixels, or larger when the sentence, the link, the line that no browser started
// or "Close" would not show whole in that, and never larger than the work area. A click within
// its first half second on screen does nothing: it was aimed at what was there before.
//
// It keeps out of the way of the program's own windows (app/PopupPlacement.h): where they lie
// in the corner, it shows beside them along the bottom or the right edge; where it would cover
// the window the user works in wherever it went, it waits, hidden, and shows once the way is
// clear (the window closed, moved or left for another, or the user gone to another program).
// When the work area changes while it shows or waits (a panel that starts later), it goes to the
// new work area's corner, or as near to it as the program's windows leave room. Hidden from
// outside (acknowledged, auto-hidden), also while it waits, it stops waiting.
//
// The auto-hide countdown runs only while the popup is on the screen: it starts as the popup
// shows and stops as it goes, so a popup that waits never hides, nor acknowledges its alert.
//
// Service text (the sentence) is shown as plain text.
#include "app/PopupPlacement.h"
#include "platform/SteadyClock.h"
#include "windows/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <chrono>
#include <string>

class TForm_AlertWindow : public QWidget {
 public:
  explicit TForm_AlertWindow(QWidget* parent = nullptr);
  ~TForm_AlertWindow() override;  // forgets Form_AlertWindow when it is this window

  // The sentence in the top strip (UTF-8); a visible popup that grows for it stays in the corner.
  // It takes away the line that no browser started.
  void SetMessage(const std::string& text);
  // Shows the line that no browser started (Label_NoBrowser), the popup grown for it and shown
  // above other windows without taking the focus (or waiting for a place, as for an alert).
  void SayNoBrowserStarted();
  // Shows the popup: the ordinary way with the focus when EnableMoveFocusToAlertWindow is on,
  // otherwise above other windows without taking the focus. A visible popup stays visible and
  // is raised (and, without focus, placed again).
  void ShowAlert();
  void ShowTopmost();
  // Sizes the popup for its texts and puts its outer bottom right corner on the work area's
  // bottom right corner, or as near to it as the program's windows leave room.
  void PlaceAtCorner();

  // The popup as a window that opens sees it: windows open clear of it.
  windows::PopupRoom RoomBeside(const QWidget& opening) const { return placement_.RoomBeside(opening); }

  // Hidden from outside, also while it waits hidden, it stops waiting to show.
  void setVisible(bool visible) override;

  void FormShow();
  void FormHide();
  // Key released while the popup has the focus (only with EnableAlertWindowKey on): Enter
  // acknowledges, Space opens the top page and acknowledges, Escape does what "Close" does.
  // With those keys Tab reaches the two links, marked while focused; the keys keep their
  // meaning whichever link has the focus.
  void FormKeyUp(int virtualKey);

  void UrlLabelMouseEnter();
  void UrlLabelMouseLeave();
  void UrlLabelMouseUp();
  void CloseLabelMouseEnter();
  void CloseLabelMouseLeave();
  void CloseLabelClick();

  // The clock the first half second on screen is measured on (the system's steady clock by
  // default).
  void SetClock(const platform::ISteadyClock& clock) { clock_ = &clock; }

  QFrame* Client_Panel;
  QLabel* Label_AlertMessage;
  QLabel* UrlLabel;
  QLabel* Label_NoBrowser;  // hidden until a page does not open
  QFrame* Bottom_Panel;
  QLabel* CloseLabel;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitToTexts();
  // Sized again for its texts; a visible popup stays in the corner.
  void Refit();
  // Sized for its texts and shown at its place (fromCorner: nearest the corner), or hidden to
  // wait where it has none.
  void Settle(bool fromCorner);
  // Sized for its texts and moved to its place (fromCorner: nearest the corner); false, hidden
  // to wait, where it has none.
  bool MoveToPlace(bool fromCorner);
  // Hidden while there is no place for it; it still shows once there is one.
  void StepAside();
  // Whether the window manager may give it the focus (set before it shows).
  void AcceptFocus(bool accept);
  // Opens the service's top page and acknowledges once it has opened.
  void OpenTopPage();
  void MarkShown();
  bool TakesClicks() const;

  const platform::ISteadyClock* clock_ = &platform::SystemSteadyClock();
  std::chrono::steady_clock::time_point shownAt_;
  bool pressTooEarly_ = false;  // the button now held went down within the first half second
  bool wanted_ = false;         // shown by an alert, not hidden since: it shows, or waits to
  bool steppingAside_ = false;  // hidden by itself, to wait
  PopupPlacement placement_{*this, [this](bool workAreaChanged) {
    if (wanted_) Settle(workAreaChanged);
  }};
};

// The popup; set by the start-up code.
extern TForm_AlertWindow* Form_AlertWindow;

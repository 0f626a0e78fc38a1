#pragma once
// The alert popup at the bottom right of the screen's work area, created once at start-up
// and shown by the window notifier with the alert sentence. It never takes the focus unless
// EnableMoveFocusToAlertWindow says so. Every way of dismissing it from within (its two links,
// and Enter, Space and Escape when EnableAlertWindowKey is on) acknowledges the alert; the
// main form's auto-hide timer hides it (TForm_Alert::Timer_AlertWinHideTimer). The alert is
// acknowledged by opening its page: when no browser starts, the popup and the alert stay and the
// popup says so in a line of its own, until the next alert's sentence.
//
// It is 186 x 97 pixels, or larger when the sentence, the link, the line that no browser started
// or "Close" would not show whole in that, and never larger than the work area. A click within
// its first half second on screen does nothing: it was aimed at what was there before.
//
// Service text (the sentence) is shown as plain text.
#include "platform/SteadyClock.h"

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
  // Shows the line that no browser started (Label_NoBrowser), the popup grown for it.
  void SayNoBrowserStarted();
  // Shows the popup: the ordinary way with the focus when EnableMoveFocusToAlertWindow is on,
  // otherwise above other windows without taking the focus. A visible popup stays visible and
  // is raised (and, without focus, placed again).
  void ShowAlert();
  void ShowTopmost();
  // Sizes the popup for its texts and puts its outer bottom right corner on the work area's
  // bottom right corner.
  void PlaceAtCorner();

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
  // Opens the service's top page and acknowledges; when no browser started, says so.
  void OpenTopPage();
  void MarkShown();
  bool TakesClicks() const;

  const platform::ISteadyClock* clock_ = &platform::SystemSteadyClock();
  std::chrono::steady_clock::time_point shownAt_;
  bool pressTooEarly_ = false;  // the button now held went down within the first half second
};

// The popup; set by the start-up code.
extern TForm_AlertWindow* Form_AlertWindow;

#pragma once
// Where the alert popup shows among the program's own windows: at the work area's bottom right
// corner, or stepped along the bottom or the right edge out of the way of the program's windows
// that lie there (windows/WindowPlacement.h). Where no place is clear of them all, the popup
// keeps clear of the window the user works in (the program's active window) and of the windows
// that one belongs to (the window a question asks about); where no place is clear of those, it
// has no place and waits until the way is clear. While the user is in another program or on the
// desktop, no window of the program's is worked in: the popup has its place, over the program's
// inactive windows where need be. While the popup shows or waits, the program's windows and the
// work area are watched: as the windows open, move, change size, close, become active or stop
// being so, the popup is told to look again; as the work area changes (a panel that comes or
// goes), it is told to look again from the corner, which has moved.
//
// The program's windows are measured as the X server has them (components::FrameOf). One place
// waits for the server's answers until one deadline, kAnswerBound from its start
// (platform/qt/AnswerBound.h): where another client holds the server meanwhile, the windows not
// measured in time count as Qt has them (a window that closed is gone at once, and a showing popup
// whose place is still clear stays there), and the next place asks the server again.
#include "windows/WindowPlacement.h"

#include <QMetaObject>
#include <QObject>
#include <QRect>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

class PopupPlacement : public QObject {
 public:
  // onChange runs (later, once per turn of the event loop) after a change among the windows or of
  // the work area (workAreaChanged: the work area too).
  PopupPlacement(QWidget& popup, std::function<void(bool workAreaChanged)> onChange);

  // The place for the popup of its present size. fromCorner: nearest the corner, as a new
  // alert shows; otherwise a showing popup stays where it is while that place is clear.
  // except: a window left out (one that is opening and keeps clear of the popup itself).
  std::optional<QRect> Place(bool fromCorner, const QWidget* except = nullptr) const;

  // The popup as the window that opens sees it.
  windows::PopupRoom RoomBeside(const QWidget& opening) const;

  // Watching the program's windows, while the popup shows or waits.
  void Watch(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Deadline = std::chrono::steady_clock::time_point;

  std::optional<QRect> Place(bool fromCorner, const QWidget* except, Deadline deadline) const;
  // The outer rectangles of the program's windows on the screen but for the popup and except.
  std::vector<QRect> ProgramWindows(const QWidget* except, Deadline deadline) const;
  // The program's window the user works in: its active window but for the popup; none while
  // the user is in another program.
  const QWidget* WorkedIn() const;
  void ChangeLater(bool workArea);

  QWidget& popup_;
  std::function<void(bool workAreaChanged)> onChange_;
  bool watching_ = false;
  bool changeQueued_ = false;
  bool workAreaChanged_ = false;  // since the change was queued
  QMetaObject::Connection workArea_;
};

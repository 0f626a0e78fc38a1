#pragma once
// The application's own events, for a program whose main form is never shown: it becomes
// active (one of its windows takes the focus), inactive (the focus leaves all of them), or
// minimised (its last visible window that was not minimised is minimised).
// The handlers run on the main thread; an exception they throw is shown.
#include <QObject>

#include <functional>

namespace platform {

class TApplicationEvents : public QObject {
 public:
  using Handler = std::function<void()>;

  // Watches the application; create it after the application object.
  explicit TApplicationEvents(QObject* parent = nullptr);
  ~TApplicationEvents() override;

  void SetOnActivate(Handler handler) { onActivate_ = std::move(handler); }
  void SetOnDeactivate(Handler handler) { onDeactivate_ = std::move(handler); }
  void SetOnMinimize(Handler handler) { onMinimize_ = std::move(handler); }

  // What the application reports; public so that tests can drive them.
  void ApplicationStateChanged(Qt::ApplicationState state);
  void WindowMinimized();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler onActivate_, onDeactivate_, onMinimize_;
  bool active_ = false;
};

}  // namespace platform

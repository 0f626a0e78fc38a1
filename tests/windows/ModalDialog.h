#pragma once
// Acts on the next modal dialog of a kind once its own event loop runs it, so a test can
// read and answer a file or colour dialog that a handler opens with exec().
#include <QApplication>
#include <QTimer>

#include <functional>

namespace testsupport {

template <class Dialog>
void OnNextModalDialog(std::function<void(Dialog*)> action) {
  auto* poll = new QTimer(QApplication::instance());  // gone with the application at the latest
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, action] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      action(dialog);
    }
  });
  poll->start();
}

}  // namespace testsupport

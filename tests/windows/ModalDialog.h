#pragma once
// Acts on the next modal dialog of a kind once its own event loop runs it, so a test can
// read and answer a file or colour dialog that a handler opens with exec().
#include <QApplication>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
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

// Types a path into a file dialog's name field, as a user would, and confirms it.
inline void ChooseFile(QFileDialog* dialog, const QString& path) {
  // A file selected in the dialog's lists would count before the typed name.
  for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
    if (view->selectionModel()) view->selectionModel()->clearSelection();
  }
  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
  QMetaObject::invokeMethod(dialog, "accept");
}

}  // namespace testsupport

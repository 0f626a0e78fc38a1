#include "windows/FileDialog.h"

#include "components/WorkArea.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace windows {

QFileDialog* MakeFileDialog(QWidget* parent, const QString& filter) {
  auto* dialog = new QFileDialog(parent, QString(), QDir::homePath(), filter);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // Qt sizes the size, type and date columns for short English texts; the names take the rest.
  if (auto* table = dialog->findChild<QTreeView*>()) {
    QHeaderView* header = table->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column) {
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
  }
  // A file chosen by its typed path leaves the dialog where it was: it opens in the file's folder next time.
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [dialog](const QString& file) { dialog->setDirectory(QFileInfo(file).absolutePath()); });
  new components::WorkAreaGuard(*dialog);
  return dialog;
}

}  // namespace windows

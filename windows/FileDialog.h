#pragma once
// The program's file dialogs: Qt's own (in Japanese from Qt's translations), kept by the
// window that opens them. A dialog opens in the user's home folder, and then in the folder it
// was left in (the folder of the file last chosen); the columns of its file table beside the
// names are as wide as what they hold; it opens inside the work area, whole.
#include <QString>

class QFileDialog;
class QWidget;

namespace windows {

QFileDialog* MakeFileDialog(QWidget* parent, const QString& filter);

}  // namespace windows

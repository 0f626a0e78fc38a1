#include "platform/qt/QtUiServices.h"

#include <QMessageBox>
#include <QString>

namespace platform {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QMessageBox::StandardButtons ButtonsOf(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok: return QMessageBox::Ok;
    case MessageBoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::None: return QMessageBox::NoIcon;
    case MessageBoxIcon::Information: return QMessageBox::Information;
    case MessageBoxIcon::Warning: return QMessageBox::Warning;
    case MessageBoxIcon::Error: return QMessageBox::Critical;
    case MessageBoxIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

MessageBoxResult ResultOf(int button) {
  switch (button) {
    case QMessageBox::Ok: return MessageBoxResult::Ok;
    case QMessageBox::Cancel: return MessageBoxResult::Cancel;
    case QMessageBox::Yes: return MessageBoxResult::Yes;
    case QMessageBox::No: return MessageBoxResult::No;
    default: return MessageBoxResult::Failed;
  }
}

}  // namespace

MessageBoxResult QtUiServices::MessageBox(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                                          MessageBoxIcon icon) {
  QMessageBox box(IconOf(icon), FromUtf8(title), FromUtf8(text), ButtonsOf(buttons));
  box.setTextFormat(Qt::PlainText);  // texts from the service are never markup
  // Closing the box with Escape or its title bar answers like the Windows boxes did:
  // Cancel where there is one, No for a plain question, OK for a plain message.
  if (buttons == MessageBoxButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  return ResultOf(box.exec());
}

}  // namespace platform

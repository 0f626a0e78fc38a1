#include "platform/qt/QtUiServices.h"

#include "platform/ExceptionDisplay.h"
#include "platform/qt/ShowUnasked.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QString>

#include <algorithm>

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

// The button the user chose; closing the box by Escape or its title bar counts as its
// escape button, as the Windows boxes did: Cancel where there is one, No for a plain
// question, OK for a plain message.
MessageBoxResult AnswerOf(const QMessageBox& box) {
  QAbstractButton* chosen = box.clickedButton();
  if (!chosen) chosen = box.escapeButton();
  return chosen ? ResultOf(box.standardButton(chosen)) : MessageBoxResult::Failed;
}

}  // namespace

QtUiServices::~QtUiServices() {
  for (const QPointer<QMessageBox>& box : boxes_) {
    if (!box) continue;
    QObject::disconnect(box.data(), &QDialog::finished, nullptr, nullptr);  // nobody is answered now
    delete box.data();
  }
}

QMessageBox* QtUiServices::OpenBox(std::string_view text, std::string_view title, QWidget* owner) {
  const QString shownText = FromUtf8(text);
  const QString shownTitle = FromUtf8(title);
  std::erase_if(boxes_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
  for (QMessageBox* box : OpenBoxes()) {
    if (box->text() == shownText && box->windowTitle() == shownTitle && box->parentWidget() == owner) return box;
  }
  return nullptr;
}

QMessageBox* QtUiServices::Show(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                                MessageBoxIcon icon, QWidget* owner, MessageBoxCause cause) {
  auto* box = new QMessageBox(IconOf(icon), FromUtf8(title), FromUtf8(text), ButtonsOf(buttons), owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::PlainText);  // texts from the service are never markup
  box->setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
  const QMessageBox::StandardButton escape = buttons == MessageBoxButtons::Ok            ? QMessageBox::Ok
                                             : buttons == MessageBoxButtons::YesNo      ? QMessageBox::No
                                                                                        : QMessageBox::Cancel;
  box->setEscapeButton(escape);
  // Yes to any of the program's questions throws something away or stops it (text, styles,
  // a draft, a send): the default button, which Enter and Space press, is the one that keeps.
  box->setDefaultButton(escape);
  boxes_.emplace_back(box);
  if (cause == MessageBoxCause::Program) {
    ShowUnasked(*box);
  } else {
    box->show();
  }
  return box;
}

void QtUiServices::MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon,
                              MessageBoxCause cause) {
  if (!OpenBox(text, title, nullptr)) Show(text, title, MessageBoxButtons::Ok, icon, nullptr, cause);
}

void QtUiServices::Ask(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                       MessageBoxIcon icon, QWidget* owner, AnswerHandler answer) {
  // Asked again while it is open, the question is not shown twice: this request takes the
  // open box's answer, after the requests before it (connections run in their order).
  QMessageBox* box = OpenBox(text, title, owner);
  if (!box) box = Show(text, title, buttons, icon, owner);
  QObject::connect(box, &QDialog::finished, box, [box, answer = std::move(answer)] {
    const MessageBoxResult result = AnswerOf(*box);
    if (answer) RunHandler([&] { answer(result); });
  });
}

std::vector<QMessageBox*> QtUiServices::OpenBoxes() const {
  std::vector<QMessageBox*> open;
  for (const QPointer<QMessageBox>& box : boxes_) {
    if (box && box->isVisible()) open.push_back(box.data());
  }
  return open;
}

void QtUiServices::WaitUntilClosed() {
  while (!OpenBoxes().empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform

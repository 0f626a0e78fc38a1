#pragma once
// The program's message boxes: QMessageBox, texts as plain text, shown without waiting (see
// platform/UiServices.h). A box that informs has no owner window and keeps nothing from
// input; a question keeps only its owner window (if any) from input until it is answered. A
// box the program brings up by itself shows as platform/qt/ShowUnasked.h says.
// The services own the boxes without owner: they go, unanswered, with the services.
#include "platform/UiServices.h"

#include <QPointer>

#include <vector>

class QMessageBox;

namespace platform {

class QtUiServices final : public IUiServices {
 public:
  QtUiServices() = default;
  QtUiServices(const QtUiServices&) = delete;
  QtUiServices& operator=(const QtUiServices&) = delete;
  ~QtUiServices() override;

  void MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon, MessageBoxCause cause) override;
  void Ask(std::string_view text, std::string_view title, MessageBoxButtons buttons, MessageBoxIcon icon,
           QWidget* owner, AnswerHandler answer) override;

  // The boxes on screen now, oldest first.
  std::vector<QMessageBox*> OpenBoxes() const;
  // Runs the event loop until no box is on screen: after the program's own loop has ended
  // (a failed start), the box that tells why stays until the user closes it.
  void WaitUntilClosed();

 private:
  // The box on screen with this title, text and owner; null when there is none.
  QMessageBox* OpenBox(std::string_view text, std::string_view title, QWidget* owner);
  // A new box, shown.
  QMessageBox* Show(std::string_view text, std::string_view title, MessageBoxButtons buttons, MessageBoxIcon icon,
                    QWidget* owner, MessageBoxCause cause = MessageBoxCause::User);

  std::vector<QPointer<QMessageBox>> boxes_;
};

}  // namespace platform

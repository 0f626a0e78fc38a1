/*
 * These free functions forward to the installed services, held in a plain global pointer that
 * SetUiServices swaps.
 */
#include "platform/UiServices.h"

namespace platform {
namespace {
IUiServices* gServices = nullptr;  // main thread only, like the boxes themselves
}

void MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon) {
  if (gServices) gServices->MessageBox(text, title, icon, MessageBoxCause::User);
}

void MessageBox(std::string_view text, std::string_view title, MessageBoxCause cause) {
  if (gServices) gServices->MessageBox(text, title, MessageBoxIcon::None, cause);
}

void Ask(std::string_view text, std::string_view title, AnswerHandler answer, QWidget* owner,
         MessageBoxButtons buttons, MessageBoxIcon icon) {
  // Without services a box that informs is simply dropped, but a question still answers Failed, so
  // its handler runs once.
  if (gServices) {
    gServices->Ask(text, title, buttons, icon, owner, std::move(answer));
  } else if (answer) {
    answer(MessageBoxResult::Failed);
  }
}

// The previous pointer is returned so that ScopedUiServices can put it back.
IUiServices* SetUiServices(IUiServices* services) noexcept {
  IUiServices* previous = gServices;
  gServices = services;
  return previous;
}

}  // namespace platform

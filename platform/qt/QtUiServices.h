#pragma once
// The program's message boxes: QMessageBox, without owner window, texts as plain text.
#include "platform/UiServices.h"

namespace platform {

class QtUiServices final : public IUiServices {
 public:
  MessageBoxResult MessageBox(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                              MessageBoxIcon icon) override;
};

}  // namespace platform

#include "platform/UiServices.h"

namespace platform {
namespace {
IUiServices* gServices = nullptr;  // main thread only, like the boxes themselves
}

MessageBoxResult MessageBox(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                            MessageBoxIcon icon) {
  return gServices ? gServices->MessageBox(text, title, buttons, icon) : MessageBoxResult::Failed;
}

IUiServices* SetUiServices(IUiServices* services) noexcept {
  IUiServices* previous = gServices;
  gServices = services;
  return previous;
}

}  // namespace platform

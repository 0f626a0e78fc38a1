#include "platform/RecordingUiServices.h"

namespace platform {

MessageBoxResult RecordingUiServices::MessageBox(std::string_view text, std::string_view title,
                                                 MessageBoxButtons buttons, MessageBoxIcon icon) {
  shown_.push_back({std::string(text), std::string(title), buttons, icon});
  if (onShow) onShow();
  if (!answers_.empty()) {
    const MessageBoxResult answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  const bool question = buttons == MessageBoxButtons::YesNo || buttons == MessageBoxButtons::YesNoCancel;
  return question ? MessageBoxResult::Yes : MessageBoxResult::Ok;
}

void RecordingUiServices::QueueAnswers(std::initializer_list<MessageBoxResult> answers) {
  answers_.insert(answers_.end(), answers);
}

}  // namespace platform

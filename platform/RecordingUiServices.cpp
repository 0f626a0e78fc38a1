#include "platform/RecordingUiServices.h"

namespace platform {

void RecordingUiServices::MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon) {
  shown_.push_back({std::string(text), std::string(title), MessageBoxButtons::Ok, icon});
  if (onShow) onShow();
}

void RecordingUiServices::Ask(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                              MessageBoxIcon icon, QWidget* /*owner*/, AnswerHandler answer) {
  shown_.push_back({std::string(text), std::string(title), buttons, icon});
  if (onShow) onShow();
  MessageBoxResult result = buttons == MessageBoxButtons::YesNo || buttons == MessageBoxButtons::YesNoCancel
                                ? MessageBoxResult::Yes
                                : MessageBoxResult::Ok;
  if (!answers_.empty()) {
    result = answers_.front();
    answers_.pop_front();
  }
  if (answer) answer(result);
}

void RecordingUiServices::QueueAnswers(std::initializer_list<MessageBoxResult> answers) {
  answers_.insert(answers_.end(), answers);
}

}  // namespace platform

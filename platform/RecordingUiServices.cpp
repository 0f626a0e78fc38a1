/*
 * Each box is recorded in shown_. A question is answered at once, from the queued answers or else
 * with its first button. When questions are held, it stays in open_, together with every request
 * that joins it, until AnswerOldest answers them all.
 */
#include "platform/RecordingUiServices.h"

namespace platform {

void RecordingUiServices::MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon,
                                     MessageBoxCause cause) {
  shown_.push_back({std::string(text), std::string(title), MessageBoxButtons::Ok, icon, cause});
  if (onShow) onShow();
}

void RecordingUiServices::Ask(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                              MessageBoxIcon icon, QWidget* owner, AnswerHandler answer) {
  // A request only joins an open question while questions are held. A joined request is not
  // recorded as a new box, and its handler later runs after the earlier ones.
  if (hold_) {
    for (OpenQuestion& question : open_) {
      if (question.box.text == text && question.box.title == title && question.owner == owner) {
        question.answers.push_back(std::move(answer));
        return;
      }
    }
  }
  shown_.push_back({std::string(text), std::string(title), buttons, icon});
  if (onShow) onShow();
  if (hold_) {
    open_.push_back({shown_.back(), owner, {}});
    open_.back().answers.push_back(std::move(answer));
    return;
  }
  // The default answer is Yes for YesNo and YesNoCancel, and Ok for Ok and OkCancel.
  MessageBoxResult result = buttons == MessageBoxButtons::YesNo || buttons == MessageBoxButtons::YesNoCancel
                                ? MessageBoxResult::Yes
                                : MessageBoxResult::Ok;
  // A queued answer wins whatever the buttons are: a queued Cancel answers a YesNo question with
  // Cancel.
  if (!answers_.empty()) {
    result = answers_.front();
    answers_.pop_front();
  }
  if (answer) answer(result);
}

bool RecordingUiServices::AnswerOldest(MessageBoxResult result) {
  if (open_.empty()) return false;
  // Closed before anyone is answered: an answer may ask the same question anew.
  const std::vector<AnswerHandler> answers = std::move(open_.front().answers);
  open_.pop_front();
  for (const AnswerHandler& answer : answers) {
    if (answer) answer(result);
  }
  return true;
}

void RecordingUiServices::QueueAnswers(std::initializer_list<MessageBoxResult> answers) {
  answers_.insert(answers_.end(), answers);
}

}  // namespace platform

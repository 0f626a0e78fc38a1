#pragma once
// UI services that keep every box they were asked to show and answer each question at once
// from a script, for tests of handlers that ask or report; or, once told to hold questions,
// keep them open until the test answers them, as a person answers later.
#include "platform/UiServices.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ShownMessageBox {
  std::string text;
  std::string title;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  MessageBoxCause cause = MessageBoxCause::User;
  bool operator==(const ShownMessageBox&) const = default;
};

// A box that informs, as the program brings it up by itself.
inline ShownMessageBox ProgramBox(std::string text, std::string title) {
  return {std::move(text), std::move(title), MessageBoxButtons::Ok, MessageBoxIcon::None, MessageBoxCause::Program};
}

class RecordingUiServices : public IUiServices {
 public:
  void MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon, MessageBoxCause cause) override;
  // Answers before it returns, unless questions are held. A held question asked again while
  // it is open (same text, title and window) is not shown again: the request joins it.
  void Ask(std::string_view text, std::string_view title, MessageBoxButtons buttons, MessageBoxIcon icon,
           QWidget* owner, AnswerHandler answer) override;

  // From now on questions stay open until AnswerOldest.
  void HoldQuestions() { hold_ = true; }
  // Answers the question open longest: every request that joined it, in the order asked.
  // False when none is open.
  bool AnswerOldest(MessageBoxResult result);
  std::size_t OpenQuestions() const noexcept { return open_.size(); }

  // The next questions answer these, in order; once they are used up a question answers
  // with its first button (Ok or Yes).
  void QueueAnswers(std::initializer_list<MessageBoxResult> answers);
  const std::vector<ShownMessageBox>& Shown() const noexcept { return shown_; }
  void Clear() { shown_.clear(); }
  // Runs as each box is shown, before a question is answered.
  std::function<void()> onShow;

 private:
  struct OpenQuestion {
    ShownMessageBox box;
    QWidget* owner = nullptr;
    std::vector<AnswerHandler> answers;
  };

  std::vector<ShownMessageBox> shown_;
  std::deque<MessageBoxResult> answers_;
  bool hold_ = false;
  std::deque<OpenQuestion> open_;
};

}  // namespace platform

/*
 * Puts the close guard into effect: MayClose lets the close through or refuses it and sets off
 * Ask. Ask's Yes answer becomes a queued CloseWithoutQuestion, after which the program's closing
 * of its child windows goes on if that closing was what raised the question.
 */
#include "windows/DiscardQuestion.h"

#include "platform/ExceptionDisplay.h"
#include "platform/UiServices.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace windows {
namespace {

constexpr const char* kConfirmTitle = "確認";
constexpr const char* kDiscardQuestion = "このまま閉じると編集内容は破棄されます。\nよろしいですか？";

}  // namespace

DiscardQuestion::DiscardQuestion(QWidget& window, IMainFormServices& mainForm, std::function<bool()> holdsText)
    : window_(window), mainForm_(mainForm), holdsText_(std::move(holdsText)) {}

bool DiscardQuestion::MayClose() {
  // The window closes at once when it is being closed on purpose, when the main form itself is
  // closing, or when no text would be lost.
  if (closeWithoutQuestion_ || mainForm_.Closing() || !holdsText_()) return true;
  platform::RunHandler([this] { Ask(); });
  return false;
}

void DiscardQuestion::CloseWithoutQuestion() {
  closeWithoutQuestion_ = true;
  window_.close();
  // Cleared right after the synchronous close(), so the flag covers only this one close and any
  // later close asks again.
  closeWithoutQuestion_ = false;
}

void DiscardQuestion::Ask() {
  // Read when the question is asked, so a Yes resumes the program's closing only when that closing
  // raised the question.
  const bool programCloses = mainForm_.ClosingChildForms();
  // Turns null if the window is destroyed while the question is open; both callbacks check it
  // before touching this object.
  const QPointer<QWidget> window(&window_);
  platform::Ask(
      kDiscardQuestion, kConfirmTitle,
      [this, window, programCloses](platform::MessageBoxResult answer) {
        if (!window || answer != platform::MessageBoxResult::Yes) return;
        // This object lives as long as its window: the window is there, so is this.
        QMetaObject::invokeMethod(
            window,
            [this, window, programCloses] {
              if (!window) return;
              // Taken before closing, so the call after CloseWithoutQuestion reads no member of
              // this object.
              IMainFormServices& mainForm = mainForm_;
              CloseWithoutQuestion();  // the window frees itself later, from the event loop
              if (programCloses) mainForm.ContinueClosing();
            },
            Qt::QueuedConnection);
      },
      &window_);
}

}  // namespace windows

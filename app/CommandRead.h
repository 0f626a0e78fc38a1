#pragma once
// One kind of command that the main form queues (a read of the home page, of the inbox, of the
// visitors, ...): whether one is pending, the record its command fills, its error text, its
// console texts, and its result reported by the rule every kind shares.
//
// Threads: from Queue until its completion message has come, the record and the error text are
// the worker's; the main thread does not touch them in between (a request of the same kind is
// refused before it reaches them). Everything else is the main thread's.
#include "app/ResultErrorBox.h"
#include "common/AtScopeEnd.h"
#include "service/commands/Command.h"
#include "service/commands/CommandMessages.h"
#include "state/ConsoleUnit.h"

#include <memory>
#include <string>
#include <utility>

// A kind's console texts (UTF-8): the info lines when its command is queued and when it
// succeeded, and the start of the warning line of a failure (it ends in a blank; the error
// text follows). A null text writes no line.
struct KindTexts {
  const char* started = nullptr;
  const char* succeeded = nullptr;
  const char* failed = nullptr;
};

// What a failure shows besides its console line, given the result code and the error text.
using FailureBox = void (*)(platform::WParam resultCode, const std::string& error);

// No box: the console line is all.
inline void NoBox(platform::WParam /*resultCode*/, const std::string& /*error*/) {}
// A login failure's or the service's error page's box, with the title of the code; none else.
inline void ResultBox(platform::WParam resultCode, const std::string& error) {
  ShowResultErrorBox(resultCode, error);
}

// True for the result codes of a failure (login, the service's error page, any other).
inline bool IsFailure(platform::WParam resultCode) {
  return resultCode == jubo::kResultLoginFailed || resultCode == jubo::kResultServerError ||
         resultCode == jubo::kResultFailed;
}

// The rule every kind reports its result by. Success: the success line, then callBack(1).
// A failure: the warning line with the error text, callBack(-1), then its box (which does not
// wait for the user). Any other code: nothing.
template <class CallBack>
void ReportResult(int resultCode, const KindTexts& texts, const std::string& error, CallBack&& callBack,
                  FailureBox box) {
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    if (texts.succeeded) LogInfo(texts.succeeded);
    callBack(1);
  } else if (IsFailure(code)) {
    if (texts.failed) LogWarn(texts.failed + error);
    callBack(-1);
    box(code, error);
  }
}

template <class Record>
class CommandRead {
 public:
  explicit CommandRead(const KindTexts& texts) : texts_(texts) {}
  CommandRead(const CommandRead&) = delete;
  CommandRead& operator=(const CommandRead&) = delete;

  // True from a request taken until its result has been reported.
  bool Pending() const noexcept { return pending_; }
  // The command's error text, and the record it fills: the worker's while pending.
  std::string& Error() noexcept { return error_; }
  const std::string& Error() const noexcept { return error_; }
  Record& Result() noexcept { return record_; }
  const Record& Result() const noexcept { return record_; }
  const KindTexts& Texts() const noexcept { return texts_; }

  // A request of this kind: false, touching nothing, while one is pending; else the kind is
  // pending from now on, with its error text emptied. The record is the caller's to prepare.
  bool Take() {
    if (pending_) return false;
    pending_ = true;
    error_.clear();
    return true;
  }

  // Queues the kind's command, made by make(record, error) on what it is to fill, into the
  // main form (PushCommand and WakeWorker), and writes the started line (started, when given,
  // in place of the kind's own).
  template <class Form, class Make>
  void Queue(Form& form, Make&& make, const char* started = nullptr) {
    form.PushCommand(make(record_, error_));
    form.WakeWorker();
    if (!started) started = texts_.started;
    if (started) LogInfo(started);
  }

  // The result by the shared rule (ReportResult); then, also when the call-back or the box
  // throws, the kind is no longer pending.
  template <class CallBack>
  void Report(int resultCode, CallBack&& callBack, FailureBox box = ResultBox) {
    const AtScopeEnd done([this] { pending_ = false; });
    ReportResult(resultCode, texts_, error_, std::forward<CallBack>(callBack), box);
  }

  // The kind is no longer pending (a kind that ends before it reports, or without a report).
  void End() noexcept { pending_ = false; }

 private:
  KindTexts texts_;
  bool pending_ = false;
  std::string error_;
  Record record_{};
};

#pragma once
// A kind of command that may be queued several times over (a message sent, a diary entry
// published): each queued one is an entry that keeps what was composed and an error text of its
// own. The worker answers them in the order they were queued, so each completion answers the
// oldest entry. The kind reports its result by the rule every kind shares (app/CommandRead.h).
//
// Threads: an entry's error text is the worker's from Queue until its completion message has
// come; the entries live in a list, so the text stays where the command was told it is.
#include "app/CommandRead.h"

#include <list>
#include <optional>
#include <string>
#include <utility>

template <class Entry>
class CommandQueue {
 public:
  explicit CommandQueue(const KindTexts& texts) : texts_(texts) {}
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // How many are queued and not answered yet, and those entries, oldest first.
  unsigned Pending() const noexcept { return static_cast<unsigned>(entries_.size()); }
  const std::list<Entry>& Entries() const noexcept { return entries_; }
  // The error text of the one answered last.
  const std::string& Error() const noexcept { return error_; }

  // Changes every queued entry (their error texts are the worker's: left alone).
  template <class Change>
  void ForEach(Change&& change) {
    for (Entry& entry : entries_) change(entry);
  }

  // Adds an entry as the newest; its command is queued by the caller, with the entry's error text.
  Entry& Add(Entry entry) { return entries_.emplace_back(std::move(entry)); }

  // Adds entry and queues its command, made by make(added entry), into the main form
  // (PushCommand and WakeWorker); then writes started as an info line.
  template <class Form, class Make>
  void Queue(Form& form, Entry entry, Make&& make, const char* started) {
    Entry& added = Add(std::move(entry));
    form.PushCommand(make(added));
    form.WakeWorker();
    LogInfo(started);
  }

  // The oldest entry, answered now: out of the queue, its error text the kind's from now on.
  // None (and an empty error text) when nothing was queued.
  std::optional<Entry> Answer() {
    if (entries_.empty()) {
      error_.clear();
      return std::nullopt;
    }
    std::optional<Entry> answered(std::move(entries_.front()));
    entries_.pop_front();
    error_ = answered->error;
    return answered;
  }

  // The result of the one answered last, by the shared rule.
  template <class CallBack>
  void Report(int resultCode, CallBack&& callBack, FailureBox box) const {
    ReportResult(resultCode, texts_, error_, std::forward<CallBack>(callBack), box);
  }

 private:
  KindTexts texts_;
  std::list<Entry> entries_;
  std::string error_;
};

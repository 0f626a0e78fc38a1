#pragma once
// The messages the windows send and read through the main form (AlertMessages.cpp). Subject
// and body are EUC-JP bytes. Every queued send keeps its own error text and what was composed
// (app/CommandReads.h), so that a send that failed is shown to the user with its text in a new
// message window.
#include <QPointer>
#include <QWidget>

#include <string>

class TForm_Alert;

class MessageTraffic {
 public:
  // form queues the commands and keeps the reads; it must outlive this.
  explicit MessageTraffic(TForm_Alert& form) : form_(form) {}
  MessageTraffic(const MessageTraffic&) = delete;
  MessageTraffic& operator=(const MessageTraffic&) = delete;

  void StartSendMessage(int recipientId, const std::string& subject, const std::string& body);
  void StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                         const std::string& replyToMessageId);
  // A pause between several sends.
  void QueueWait();
  // False when a message read is pending (the request is ignored). The user asks for it in the
  // window active now.
  bool StartReadMessage(const std::wstring& messageId);
  // The window the user asked for the message read last from is still the active one: the user
  // waits there for it. False where they went elsewhere meanwhile.
  bool ReaderStillWaiting() const;

  // The oldest queued send has been answered (the main form's handler of its completion hands
  // it over): reported, and one that failed comes back with its text in a new message window.
  void OnMessageSent(int resultCode);

 private:
  TForm_Alert& form_;
  QPointer<QWidget> readAskedFrom_;
};

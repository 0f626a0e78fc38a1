// The main form's message traffic: the sends and replies that message windows compose, the
// new message window, the unread messages a check has found and the one message chosen in
// the instant window's inbox.
#include "app/AlertUnit.h"
#include "app/ResultErrorBox.h"
#include "platform/CodePage.h"
#include "platform/UiServices.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadMessageCommand.h"
#include "service/commands/ReadNewMessageCommand.h"
#include "service/commands/SendMessageCommand.h"
#include "service/commands/WaitCommand.h"
#include "service/text/TextConversion.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "windows/MassageUnit.h"

#include <cstdio>

namespace {

constexpr const char* kSendErrorTitle = "Jubo Alert - 送信エラー";

// A message window, registered with the open child windows.
TForm_Message* NewMessageWindow(TForm_Alert& mainForm, int mode) {
  auto* form = new TForm_Message(mainForm);
  RegisterChildForm(form);
  form->SetMode(mode);
  return form;
}

// The size the user left the last message window at, then shown in front.
void ShowMessageWindow(TForm_Message* form) {
  if (OptionContainer) {
    const int width = OptionContainer->MessengerWindowWidth != 0 ? OptionContainer->MessengerWindowWidth : form->width();
    const int height =
        OptionContainer->MessengerWindowHeight != 0 ? OptionContainer->MessengerWindowHeight : form->height();
    form->resize(width, height);
  }
  form->show();
  form->raise();
  form->activateWindow();
}

QString FromEucJp(const std::string& bytes) {
  std::wstring text;
  if (!MultiByteToUnicode(text, bytes, platform::kCodePageEucJp)) return {};
  return QString::fromStdWString(text);
}

std::wstring NicknameOf(int userId) {
  if (OptionContainer) {
    for (const jubo::MyJubo& friendEntry : OptionContainer->MyJubos.items) {
      if (friendEntry.userId == userId) return friendEntry.nickname;
    }
  }
  return std::to_wstring(userId);
}

}  // namespace

void TForm_Alert::StartSendMessage(int recipientId, const std::string& subject, const std::string& body) {
  if (recipientId == 0) return;  // the command would answer nothing
  queuedSends.push_back({recipientId, subject, body, {}, {}});
  QueuedSend& send = queuedSends.back();
  PushCommand(std::make_unique<jubo::CSendMessageCommand>(Handle(), Account(), &send.error, recipientId, subject, body));
  WakeWorker();
  ++pendingSendCount;
  LogInfo("メッセージの送信を開始しました。");
}

void TForm_Alert::StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                                    const std::string& replyToMessageId) {
  if (recipientId == 0) return;
  queuedSends.push_back({recipientId, subject, body, replyToMessageId, {}});
  QueuedSend& send = queuedSends.back();
  PushCommand(std::make_unique<jubo::CSendMessageCommand>(Handle(), Account(), &send.error, recipientId, subject, body,
                                                          replyToMessageId));
  WakeWorker();
  ++pendingSendCount;
  LogInfo("メッセージの返信を開始しました。");
}

void TForm_Alert::QueueWait() {
  PushCommand(std::make_unique<jubo::CWaitCommand>());
  WakeWorker();
}

void TForm_Alert::OnMessageSent(int resultCode) {
  if (pendingSendCount > 0) {
    --pendingSendCount;
    sendConsent_.Answered();
  }
  // The worker answers the sends in the order they were queued.
  QueuedSend send;
  if (!queuedSends.empty()) {
    send = std::move(queuedSends.front());
    queuedSends.pop_front();
  }
  sendError = send.error;
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    LogInfo("メッセージを送信しました。");
    return;
  }
  if (code != jubo::kResultLoginFailed && code != jubo::kResultServerError && code != jubo::kResultFailed) return;
  LogWarn("メッセージ送信エラー " + sendError);
  if (!ShowResultErrorBox(code, sendError)) {
    platform::MessageBox("メッセージを送信できませんでした。\n" + sendError, kSendErrorTitle);
  }
  if (send.recipientId == 0) return;
  // What was composed is not lost: it comes back in a window, to be sent again.
  const bool reply = !send.replyToMessageId.empty();
  TForm_Message* form = NewMessageWindow(*this, reply ? TForm_Message::kReply : TForm_Message::kNewMessage);
  if (reply) {
    form->senderId = send.recipientId;
    form->messageId = send.replyToMessageId;
    form->SetSender(QString::fromStdWString(NicknameOf(send.recipientId)));
  } else {
    form->SelectRecipientWhenShown(send.recipientId);
  }
  form->LoadUnsent(FromEucJp(send.subject), FromEucJp(send.body));
  ShowMessageWindow(form);
}

void TForm_Alert::PM_SendMessageClick() { ShowMessageWindow(NewMessageWindow(*this, TForm_Message::kNewMessage)); }

void TForm_Alert::ShowReceivedMessage(const jubo::ReceiveMessage& message) {
  TForm_Message* form = NewMessageWindow(*this, TForm_Message::kReceivedMessage);
  form->senderId = message.senderId;
  form->SetSender(QString::fromStdWString(message.senderName));
  char date[48];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d", message.year, message.month, message.day, message.hour,
                message.minute);
  form->SetDate(QString::fromUtf8(date));
  form->SetSubject(QString::fromStdWString(message.subject));
  form->SetBody(QString::fromStdWString(message.body));
  form->messageId = message.messageId;
  ShowMessageWindow(form);
}

void TForm_Alert::StartReadNewMessages() {
  newMessages.clear();
  newMessagesError.clear();
  PushCommand(std::make_unique<jubo::CReadNewMessageCommand>(&newMessages, Handle(), Account(), &newMessagesError));
  WakeWorker();
  LogInfo("新着メッセージの読込みを開始しました。");
}

void TForm_Alert::OnNewMessagesRead(int resultCode) {
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    LogInfo("新着メッセージを取得しました。");
  } else if (code == jubo::kResultLoginFailed || code == jubo::kResultServerError || code == jubo::kResultFailed) {
    LogWarn("新着メッセージ取得エラー " + newMessagesError);
  } else {
    return;
  }
  // The messages read before a failure are shown all the same; one without a sender is no
  // message to show.
  for (const jubo::ReceiveMessage& message : newMessages) {
    if (message.senderId != 0) ShowReceivedMessage(message);
  }
  newMessages.clear();
}

bool TForm_Alert::StartReadMessage(const std::wstring& messageId) {
  if (messagePending) return false;
  receivedMessage = jubo::ReceiveMessage{};
  messageReadError.clear();
  auto command =
      std::make_unique<jubo::CReadMessageCommand>(&receivedMessage, messageId, Handle(), Account(), &messageReadError);
  messagePending = true;
  PushCommand(std::move(command));
  WakeWorker();
  LogInfo("メッセージの読込みを開始しました。");
  return true;
}

void TForm_Alert::OnMessageRead(int resultCode) {
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    LogInfo("メッセージを取得しました。");
    // A record without a sender (an id the service does not know) opens no empty window.
    if (receivedMessage.senderId != 0) ShowReceivedMessage(receivedMessage);
    receivedMessage = jubo::ReceiveMessage{};
  } else if (code == jubo::kResultLoginFailed || code == jubo::kResultServerError || code == jubo::kResultFailed) {
    LogWarn("メッセージ取得エラー " + messageReadError);
    ShowResultErrorBox(code, messageReadError);
  }
  messagePending = false;
}

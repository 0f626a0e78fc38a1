// The main form's message traffic: the sends and replies that message windows compose, what
// follows each send, the new message window, and the one message chosen in the instant
// window's inbox.
#include "app/AlertUnit.h"
#include "app/MessageTraffic.h"
#include "app/ResultErrorBox.h"
#include "platform/CodePage.h"
#include "platform/UiServices.h"
#include "platform/qt/ShowUnasked.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadMessageCommand.h"
#include "service/commands/SendMessageCommand.h"
#include "service/commands/WaitCommand.h"
#include "service/text/TextConversion.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "windows/MassageUnit.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr const char* kSendErrorTitle = "Jubo Alert - 送信エラー";

// A send that failed shows its box whatever the failure: the box of a login failure or of the
// service's error page, else one of its own.
void SendFailureBox(platform::WParam resultCode, const std::string& error) {
  if (!ShowResultErrorBox(resultCode, error)) {
    platform::MessageBox("メッセージを送信できませんでした。\n" + error, kSendErrorTitle,
                         platform::MessageBoxCause::Program);
  }
}

// A message window, registered with the open child windows.
TForm_Message* NewMessageWindow(TForm_Alert& mainForm, int mode) {
  auto* form = new TForm_Message(mainForm.Services());
  RegisterChildForm(form);
  form->SetMode(mode);
  return form;
}

// The size the user left the last message window at.
TForm_Message* Sized(TForm_Message* form) {
  if (OptionContainer) {
    const int width = OptionContainer->MessengerWindowWidth != 0 ? OptionContainer->MessengerWindowWidth : form->width();
    const int height =
        OptionContainer->MessengerWindowHeight != 0 ? OptionContainer->MessengerWindowHeight : form->height();
    form->resize(width, height);
  }
  return form;
}

// Shown in front, with the focus: the user asked for it.
void ShowMessageWindow(TForm_Message* form) {
  Sized(form)->show();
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

void MessageTraffic::StartSendMessage(int recipientId, const std::string& subject, const std::string& body) {
  if (recipientId == 0) return;  // the command would answer nothing
  form_.Reads().sends.Queue(
      form_, {recipientId, subject, body, {}, {}},
      [this](QueuedSend& send) {
        return std::make_unique<jubo::CSendMessageCommand>(form_.Handle(), form_.Account(), &send.error,
                                                           send.recipientId, send.subject, send.body);
      },
      "メッセージの送信を開始しました。");
}

void MessageTraffic::StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                                       const std::string& replyToMessageId) {
  if (recipientId == 0) return;
  form_.Reads().sends.Queue(
      form_, {recipientId, subject, body, replyToMessageId, {}},
      [this](QueuedSend& send) {
        return std::make_unique<jubo::CSendMessageCommand>(form_.Handle(), form_.Account(), &send.error,
                                                           send.recipientId, send.subject, send.body,
                                                           send.replyToMessageId);
      },
      "メッセージの返信を開始しました。");
}

void MessageTraffic::QueueWait() {
  form_.PushCommand(std::make_unique<jubo::CWaitCommand>());
  form_.WakeWorker();
}

bool MessageTraffic::StartReadMessage(const std::wstring& messageId) {
  if (!form_.Reads().message.Take()) return false;
  readAskedFrom_ = QApplication::activeWindow();
  form_.Reads().message.Result() = jubo::ReceiveMessage{};
  form_.Reads().message.Queue(form_, [&](jubo::ReceiveMessage& message, std::string& error) {
    return std::make_unique<jubo::CReadMessageCommand>(&message, messageId, form_.Handle(), form_.Account(), &error);
  });
  return true;
}

bool MessageTraffic::ReaderStillWaiting() const {
  return readAskedFrom_ && readAskedFrom_ == QApplication::activeWindow();
}

void MessageTraffic::OnMessageSent(int resultCode) {
  const QueuedSend send = form_.Reads().sends.Answer().value_or(QueuedSend{});
  form_.Reads().sends.Report(resultCode, [](int /*result*/) {}, SendFailureBox);
  if (!IsFailure(static_cast<platform::WParam>(resultCode)) || send.recipientId == 0) return;
  // What was composed is not lost: it comes back in a window, to be sent again.
  const bool reply = !send.replyToMessageId.empty();
  TForm_Message* form = NewMessageWindow(form_, reply ? TForm_Message::kReply : TForm_Message::kNewMessage);
  if (reply) {
    form->senderId = send.recipientId;
    form->messageId = send.replyToMessageId;
    form->SetSender(QString::fromStdWString(NicknameOf(send.recipientId)));
  } else {
    form->SelectRecipientWhenShown(send.recipientId);
  }
  form->LoadUnsent(FromEucJp(send.subject), FromEucJp(send.body));
  platform::ShowUnasked(*Sized(form));  // once the transfer has ended
}

void TForm_Alert::OnMessageSent(int resultCode) {
  // The worker answers the sends in the order they were queued: the close under way counts
  // the oldest as answered.
  if (reads_.sends.Pending() > 0) sendConsent_.Answered();
  messages_.OnMessageSent(resultCode);
}

void TForm_Alert::PM_SendMessageClick() { ShowMessageWindow(NewMessageWindow(*this, TForm_Message::kNewMessage)); }

void TForm_Alert::ShowReceivedMessage(const jubo::ReceiveMessage& message, bool asked) {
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
  if (asked) {
    ShowMessageWindow(form);
  } else {
    platform::ShowUnasked(*Sized(form));
  }
}

void TForm_Alert::OnMessageRead(int resultCode) {
  reads_.message.Report(resultCode, [this](int result) {
    if (result < 0) return;
    // A record without a sender (an id the service does not know) opens no empty window.
    jubo::ReceiveMessage& message = reads_.message.Result();
    // Read for the inbox: once the transfer has ended, it comes with the focus only where the
    // user still waits for it in the window they asked from.
    if (message.senderId != 0) ShowReceivedMessage(message, messages_.ReaderStillWaiting());
    message = jubo::ReceiveMessage{};
  });
}

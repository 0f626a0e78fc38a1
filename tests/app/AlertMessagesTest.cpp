// The main form's message traffic against the stand-in: sends to several recipients with their
// pauses, the forms that reach the service, failed sends that keep their text, unread
// messages and the one message chosen in the inbox.
#include "app/AlertUnit.h"
#include "platform/CodePage.h"
#include "service/commands/CommandMessages.h"
#include "service/text/TextConversion.h"
#include "state/OptionContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "tools/standin/Messages.h"
#include "windows/MassageUnit.h"
#include "windows/Panel.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWindow>

namespace {

using platform::ShownMessageBox;

// Converts text into the EUC-JP bytes that the send and reply calls take. A failed conversion
// fails the test, but whatever bytes were produced are still returned.
std::string EucJp(const std::wstring& text) {
  std::string bytes;
  EXPECT_TRUE(UnicodeToMultiByte(bytes, text, platform::kCodePageEucJp));
  return bytes;
}

// Runs the program with account settings and a four-friend list. The helpers gather the open
// message windows, the site's outbox and the POST requests sent to a given path.
class AlertMessagesTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
    // No check or visitor read of the timers' own may add its lines while a test pumps.
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
    // The message window fills its recipient list from this friend list; ids 201 to 204 are what
    // the posts and the outbox carry.
    OptionContainer->MyJubos.items = {{201, L"いちろう"}, {202, L"じろう"}, {203, L"さぶろう"}, {204, L"しろう"}};
  }

  // A send that came back is nowhere else: Escape asks before the window goes, and No keeps it.
  void ExpectClosingAsks(TForm_Message* window) {
    // The recorded boxes are cleared so only the close question is compared, and the queued No is
    // its answer.
    ui.Clear();
    ui.QueueAnswers({platform::MessageBoxResult::No});
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    PumpEvents();
    PumpEvents();
    EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{"このまま閉じると編集内容は破棄されます。\nよろしいですか？", "確認",
                                                          platform::MessageBoxButtons::YesNo}}));
    // With No answered, the window is still open and still holds the text.
    EXPECT_EQ(MessageWindows().size(), 1u);
  }

  std::vector<TForm_Message*> MessageWindows() const {
    std::vector<TForm_Message*> windows;
    // Only message windows are kept, in the order OpenChildForms lists them.
    for (QWidget* form : OpenChildForms) {
      if (auto* window = dynamic_cast<TForm_Message*>(form)) windows.push_back(window);
    }
    return windows;
  }

  std::vector<standin::SentMessage> Outbox() {
    // The outbox is copied inside WithModel and handed back by value, newest first.
    return site.WithModel([](standin::Model& model) { return model.Part<standin::Messages>().outbox; });
  }

  std::vector<standin::Request> Posts(const std::string& path) const {
    std::vector<standin::Request> posts;
    // Filtering on both method and path leaves out the GET of the form page, which uses the same
    // path before each post.
    for (const standin::Request& request : site.Requests()) {
      if (request.method == "POST" && request.path == path) posts.push_back(request);
    }
    return posts;
  }

  // The sender name is "送り主" followed by the id. The body and receive time are fixed; a
  // received-message window shows the time as "2009/08/07 21:05".
  static void AddInbox(standin::Model& model, const std::string& id, int senderId, const std::string& subject,
                       standin::MessageState state = standin::MessageState::Unopened) {
    standin::InboxMessage message;
    message.id = id;
    message.senderId = senderId;
    message.senderName = "送り主" + std::to_string(senderId);
    message.subject = subject;
    message.body = "本文の一行目\nhttp://jubo.example/x";
    message.received = {2009, 8, 7, 21, 5};
    message.state = state;
    model.Part<standin::Messages>().inbox.push_back(message);
  }
};

TEST_F(AlertMessagesTest, AMessageToThreeFriendsIsSentToEachInListOrderWithAPauseAfterEach) {
  Form_Alert->PM_SendMessageClick();
  ASSERT_EQ(MessageWindows().size(), 1u);
  TForm_Message* window = MessageWindows()[0];
  EXPECT_EQ(window->Mode(), TForm_Message::kNewMessage);
  ASSERT_EQ(window->Receiver_ListBox->count(), 4);
  // Sorted by name: いちろう, さぶろう, しろう, じろう; every one but しろう.
  for (int row : {0, 1, 3}) window->Receiver_ListBox->item(row)->setSelected(true);
  window->Edit_Subject->setText(QStringLiteral("お知らせ"));
  window->MessageBody_Edit->setPlainText(QStringLiteral("一行目\n二行目"));
  // One send is queued for each selected recipient, three here, before any of them runs.
  window->Button_SendClick();
  EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 3u);
  PumpEvents();
  EXPECT_TRUE(MessageWindows().empty()) << "the window closes once the sends are queued";

  // Waits up to 20 seconds for the send command to have been handled three times.
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand, std::chrono::seconds(20), 3));
  EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 0u);
  const auto outbox = Outbox();
  ASSERT_EQ(outbox.size(), 3u);
  // The outbox lists the newest first.
  EXPECT_EQ(outbox[2].recipientId, 201);
  EXPECT_EQ(outbox[1].recipientId, 203);
  EXPECT_EQ(outbox[0].recipientId, 202);
  EXPECT_EQ(outbox[0].subject, "お知らせ");
  // The editor's line break goes out as CRLF.
  EXPECT_EQ(outbox[0].body, "一行目\r\n二行目");
  // Three sends give three one-second pauses, while a single send gives none, as the next test
  // checks.
  EXPECT_EQ(sleeper.Pauses(), (std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(1000))));
  std::size_t sentLines = 0;
  // Counts one success line for each send that went out.
  for (const std::string& line : ConsoleLines()) sentLines += line == "Info : メッセージを送信しました。" ? 1 : 0;
  EXPECT_EQ(sentLines, 3u);

  const auto posts = Posts("/send_message.pl");
  ASSERT_EQ(posts.size(), 3u);
  std::string subject;
  ASSERT_TRUE(posts[0].FormText("subject", subject));
  EXPECT_EQ(subject, "お知らせ");
  // The first post is for 201, the first selected row. A new message carries an empty
  // reply_message_id.
  EXPECT_EQ(posts[0].FormValue("id"), "201");
  EXPECT_EQ(posts[0].FormValue("reply_message_id"), "");
  // A new message's form starts with from_show_friend=1; a reply's (below) starts with it empty.
  EXPECT_EQ(posts[0].body.rfind("from_show_friend=1&mode=commit_or_edit&subject=", 0), 0u);
}

TEST_F(AlertMessagesTest, OneRecipientGetsOneSendAndNoPause) {
  Form_Alert->PM_SendMessageClick();
  TForm_Message* window = MessageWindows()[0];
  window->Receiver_ListBox->item(0)->setSelected(true);
  window->Edit_Subject->setText(QStringLiteral("件名"));
  window->MessageBody_Edit->setPlainText(QStringLiteral("本文"));
  window->Button_SendClick();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand));
  EXPECT_TRUE(sleeper.Pauses().empty());
  EXPECT_EQ(Outbox().size(), 1u);
}

TEST_F(AlertMessagesTest, AReplyPostsTheAnsweredMessagesId) {
  site.WithModel([](standin::Model& model) { AddInbox(model, "0a1b2c", 201, "件名"); });
  // Takes the recipient, the EUC-JP subject and body, and the id of the message being answered.
  Form_Alert->Services().StartReplyMessage(201, EucJp(L"Re: 件名"), EucJp(L"> 本文\r\n返事"), "0a1b2c");
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand));
  const auto posts = Posts("/reply_message.pl");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body.rfind("from_show_friend=&mode=commit_or_edit&subject=", 0), 0u);
  EXPECT_EQ(posts[0].FormValue("reply_message_id"), "0a1b2c");
  EXPECT_EQ(posts[0].FormValue("id"), "201");
  std::string body;
  ASSERT_TRUE(posts[0].FormText("body", body));
  // FormText decodes the field, which keeps its CRLF.
  EXPECT_EQ(body, "> 本文\r\n返事");
  EXPECT_EQ(ConsoleLines().back(), "Info : メッセージを送信しました。");
}

TEST_F(AlertMessagesTest, EachQueuedSendKeepsItsOwnErrorAndAFailedOneComesBackWithItsText) {
  // The reply fails once its form has reached the service: it is not sent again.
  standin::Fault drop = standin::Fault::Drop(standin::Fault::Transport::DropAfterBody);
  drop.skip = 1;  // the form page passes, the post is dropped
  site.SetFault("/reply_message.pl", drop);
  site.WithModel([](standin::Model& model) { AddInbox(model, "0a1b2c", 203, "二番目"); });
  // A send and a reply are queued back to back; both stay in Entries until the send command
  // handles them.
  Form_Alert->Services().StartSendMessage(201, EucJp(L"最初"), EucJp(L"一通目"));
  Form_Alert->Services().StartReplyMessage(203, EucJp(L"Re: 二番目"), EucJp(L"> 二通目\r\n返事"), "0a1b2c");
  EXPECT_EQ(Form_Alert->Reads().sends.Entries().size(), 2u);
  EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 2u);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand, std::chrono::seconds(20), 2));
  EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 0u);
  // Both entries are gone once handled: the failed reply's text lives on in the window it reopens.
  EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());
  EXPECT_EQ(Outbox().size(), 1u);
  // The reply's form was posted once and not sent again after it was dropped.
  EXPECT_EQ(Posts("/reply_message.pl").size(), 1u);

  const std::vector<std::string> lines = ConsoleLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Info : メッセージを送信しました。"), lines.end());
  ASSERT_FALSE(Form_Alert->Reads().sends.Error().empty());
  EXPECT_EQ(lines.back(), "Warn : メッセージ送信エラー " + Form_Alert->Reads().sends.Error());
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].title, "Jubo Alert - 送信エラー");
  // A send error shows "メッセージを送信できませんでした。" on its own line above the error text.
  EXPECT_EQ(ui.Shown()[0].text, "メッセージを送信できませんでした。\n" + Form_Alert->Reads().sends.Error());

  ASSERT_EQ(MessageWindows().size(), 1u);
  TForm_Message* window = MessageWindows()[0];
  // The failed reply reopens as a reply. It carries its recipient and message id, and the sender
  // label takes the friend-list name for 203.
  EXPECT_EQ(window->Mode(), TForm_Message::kReply);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->senderId, 203);
  EXPECT_EQ(window->messageId, "0a1b2c");
  EXPECT_EQ(window->Label_Sender->Caption(), QStringLiteral("さぶろう"));
  EXPECT_EQ(window->Edit_Subject->text(), QStringLiteral("Re: 二番目"));
  // The CRLF the reply was sent with shows as a single line break in the editor.
  EXPECT_EQ(window->MessageBody_Edit->toPlainText(), QStringLiteral("> 二通目\n返事"));
  ExpectClosingAsks(window);
}

TEST_F(AlertMessagesTest, ANewMessageThatFailsComesBackWithItsRecipientChosen) {
  // A wrong password on the site makes the login fail. The box shows the error text alone under
  // the login-error title, with no send-failure line.
  site.WithModel([](standin::Model& model) { model.password = "another"; });
  Form_Alert->Services().StartSendMessage(202, EucJp(L"件名"), EucJp(L"本文"));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand));
  const std::string text = "ログインに失敗しました。アカウントを確認してください。";
  EXPECT_EQ(ConsoleLines().back(), "Warn : メッセージ送信エラー " + text);
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(text, "Jubo Alert - ログインエラー")}));
  ASSERT_EQ(MessageWindows().size(), 1u);
  TForm_Message* window = MessageWindows()[0];
  EXPECT_EQ(window->Mode(), TForm_Message::kNewMessage);
  EXPECT_EQ(window->Edit_Subject->text(), QStringLiteral("件名"));
  EXPECT_EQ(window->MessageBody_Edit->toPlainText(), QStringLiteral("本文"));
  // The recipient of the failed send is the one row selected again.
  const QList<QListWidgetItem*> selected = window->Receiver_ListBox->selectedItems();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0]->data(Qt::UserRole).toInt(), 202);
  ExpectClosingAsks(window);
}

TEST_F(AlertMessagesTest, ASendResultWithNothingPendingLeavesTheCountAtZero) {
  // A result with nothing queued leaves the count at zero rather than below it.
  Form_Alert->OnMessageSent(0);
  EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 0u);
  Form_Alert->Services().StartSendMessage(0, "a", "b");  // nobody to send to: nothing is queued
  EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 0u);
  EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());
}

// One result code: the console line and box it should produce, and whether a message window is
// left open.
struct MessageResultCase {
  int code;
  const char* line;         // the console's last line, or null for none
  const char* boxText;      // null: no box
  const char* boxTitle;
  // Whether a message window holding the text is open after the result.
  bool windowOpens;

  // The console line and the box the case expects; lines is the console's length before.
  void ExpectReported(const std::vector<std::string>& console, std::size_t lines,
                      const std::vector<ShownMessageBox>& shown) const {
    // When no line is expected, the console must not have grown at all.
    if (line) {
      EXPECT_EQ(console.back(), line);
    } else {
      EXPECT_EQ(console.size(), lines);
    }
    if (boxText) {
      EXPECT_EQ(shown, (std::vector<ShownMessageBox>{platform::ProgramBox(boxText, boxTitle)}));
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
};

TEST_F(AlertMessagesTest, EachSendResultCodeIsReportedAndAFailureKeepsTheText) {
  // Code 0 logs success. Codes 1 and 2 show the error text under a login or server-error title,
  // and code 3 adds the send-failure line above it. Code 4 logs nothing and shows nothing, and
  // like 0 leaves no window.
  const MessageResultCase cases[] = {
      {0, "Info : メッセージを送信しました。", nullptr, nullptr, false},
      {1, "Warn : メッセージ送信エラー エラーの文", "エラーの文", "Jubo Alert - ログインエラー", true},
      {2, "Warn : メッセージ送信エラー エラーの文", "エラーの文", "Jubo Alert - 500 Internal Server Error", true},
      {3, "Warn : メッセージ送信エラー エラーの文", "メッセージを送信できませんでした。\nエラーの文",
       "Jubo Alert - 送信エラー", true},
      {4, nullptr, nullptr, nullptr, false},
  };
  for (const MessageResultCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    ui.Clear();
    const std::size_t lines = ConsoleLines().size();
    // Queues one entry for 202 whose last value is the error text the report shows.
    Form_Alert->Reads().sends.Add({202, EucJp(L"件名"), EucJp(L"本文"), {}, "エラーの文"});
    Form_Alert->OnMessageSent(c.code);
    // Whatever the code, the entry is taken and the pending count is back at zero.
    EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 0u);
    EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());
    c.ExpectReported(ConsoleLines(), lines, ui.Shown());
    ASSERT_EQ(MessageWindows().size(), c.windowOpens ? 1u : 0u);
    if (c.windowOpens) {
      EXPECT_EQ(MessageWindows()[0]->Edit_Subject->text(), QStringLiteral("件名"));
      // The window is closed and the events pumped so the next code starts with none open.
      MessageWindows()[0]->close();
      PumpEvents();
    }
  }
}

TEST_F(AlertMessagesTest, EachMessageReadResultCodeIsReported) {
  // When reading a single message, only code 0 opens a window. Code 3 logs but shows no box,
  // unlike the same code for a send.
  const MessageResultCase cases[] = {
      {0, "Info : メッセージを取得しました。", nullptr, nullptr, true},
      {1, "Warn : メッセージ取得エラー エラーの文", "エラーの文", "Jubo Alert - ログインエラー", false},
      {2, "Warn : メッセージ取得エラー エラーの文", "エラーの文", "Jubo Alert - 500 Internal Server Error", false},
      {3, "Warn : メッセージ取得エラー エラーの文", nullptr, nullptr, false},
      {4, nullptr, nullptr, nullptr, false},
  };
  for (const MessageResultCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    ui.Clear();
    const std::size_t lines = ConsoleLines().size();
    // Take runs first so each case starts without a leftover result; the sender and subject set
    // after it are what a window would show.
    Form_Alert->Reads().message.Take();
    Form_Alert->Reads().message.Error() = "エラーの文";
    Form_Alert->Reads().message.Result().senderId = 201;
    Form_Alert->Reads().message.Result().subject = L"件名";
    bool pendingDuringBox = false;
    // Records whether the read still counts as pending at the moment a box appears.
    ui.onShow = [&] { pendingDuringBox = Form_Alert->Reads().message.Pending(); };
    Form_Alert->OnMessageRead(c.code);
    ui.onShow = nullptr;
    EXPECT_FALSE(Form_Alert->Reads().message.Pending());
    c.ExpectReported(ConsoleLines(), lines, ui.Shown());
    if (c.boxText) {
      EXPECT_TRUE(pendingDuringBox) << "the read stays pending until the box is closed";
    }
    ASSERT_EQ(MessageWindows().size(), c.windowOpens ? 1u : 0u);
    if (c.windowOpens) {
      EXPECT_EQ(MessageWindows()[0]->senderId, 201);
      // The window took the result, leaving an empty record behind.
      EXPECT_EQ(Form_Alert->Reads().message.Result(), jubo::ReceiveMessage{});
      MessageWindows()[0]->close();
      PumpEvents();
    }
  }
}

TEST_F(AlertMessagesTest, UnreadMessagesOpenOneWindowEachAndThoseReadBeforeAFailureStillOpen) {
  site.WithModel([](standin::Model& model) {
    AddInbox(model, "a1", 301, "一通目");
    AddInbox(model, "a2", 302, "二通目");
    AddInbox(model, "a3", 303, "三通目");
  });
  // With skip 1, the first message's view passes and the later views are dropped, so only a1 was
  // read before the failure.
  standin::Fault drop = standin::Fault::Drop(standin::Fault::Transport::DropBeforeBody);
  drop.skip = 1;
  drop.times = -1;
  site.SetFault("/view_message.pl", drop);
  Form_Alert->FollowUps().StartReadNewMessages();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadNewMessageCommand));
  // A failed read of new messages logs a warning but shows no box.
  EXPECT_EQ(ConsoleLines().back(), "Warn : 新着メッセージ取得エラー " + Form_Alert->Reads().newMessages.Error());
  EXPECT_TRUE(ui.Shown().empty());
  ASSERT_EQ(MessageWindows().size(), 1u);
  TForm_Message* window = MessageWindows()[0];
  EXPECT_EQ(window->Mode(), TForm_Message::kReceivedMessage);
  EXPECT_EQ(window->senderId, 301);
  EXPECT_EQ(window->messageId, "a1");
  EXPECT_EQ(window->Label_Sender->Caption(), QStringLiteral("送り主301"));
  EXPECT_EQ(window->Label_Date->Caption(), QStringLiteral("2009/08/07 21:05"));
  EXPECT_EQ(window->Edit_Subject->text(), QStringLiteral("一通目"));
  // The results are cleared once their windows have opened.
  EXPECT_TRUE(Form_Alert->Reads().newMessages.Result().empty());
}

TEST_F(AlertMessagesTest, AnUnreadMessageWithoutASenderOpensNoWindow) {
  jubo::ReceiveMessage first;
  first.senderId = 1;
  first.subject = L"一";
  jubo::ReceiveMessage second;  // sender id 0
  second.subject = L"二";
  jubo::ReceiveMessage third;
  third.senderId = 3;
  third.subject = L"三";
  // A message whose sender id is 0 opens no window; the others open in result order.
  Form_Alert->Reads().newMessages.Result() = {first, second, third};
  Form_Alert->OnNewMessagesRead(0);
  const auto windows = MessageWindows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0]->senderId, 1);
  EXPECT_EQ(windows[1]->senderId, 3);
  EXPECT_EQ(ConsoleLines().back(), "Info : 新着メッセージを取得しました。");
}

TEST_F(AlertMessagesTest, TwoInboxClicksBeforeTheFirstMessageArrivesReadOnlyTheFirst) {
  site.WithModel([](standin::Model& model) {
    AddInbox(model, "b1", 401, "一通目", standin::MessageState::Opened);
    AddInbox(model, "b2", 402, "二通目", standin::MessageState::Opened);
  });
  EXPECT_TRUE(Form_Alert->Services().StartReadMessage(L"b1"));
  // A second read is refused while the first is still pending.
  EXPECT_FALSE(Form_Alert->Services().StartReadMessage(L"b2"));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMessageCommand));
  // Pumps a little longer to show that no second read comes later.
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(HandledCount(jubo::kWmReadMessageCommand), 1u);
  ASSERT_EQ(MessageWindows().size(), 1u);
  EXPECT_EQ(MessageWindows()[0]->senderId, 401);
  EXPECT_EQ(MessageWindows()[0]->MessageBody_Edit->toPlainText(), QStringLiteral("本文の一行目\nhttp://jubo.example/x"));
  EXPECT_FALSE(Form_Alert->Reads().message.Pending());
  // The window took the result, leaving an empty record.
  EXPECT_EQ(Form_Alert->Reads().message.Result(), jubo::ReceiveMessage{});
}

TEST_F(AlertMessagesTest, AMessageReadThatFailsOpensNothingAndTheNextClickIsTaken) {
  standin::Fault drop = standin::Fault::Drop(standin::Fault::Transport::DropBeforeBody);
  // A times value of -1 drops every view until ClearFaults.
  drop.times = -1;
  site.SetFault("/view_message.pl", drop);
  ASSERT_TRUE(Form_Alert->Services().StartReadMessage(L"c1"));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMessageCommand));
  EXPECT_EQ(ConsoleLines().back(), "Warn : メッセージ取得エラー " + Form_Alert->Reads().message.Error());
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_TRUE(MessageWindows().empty());
  site.ClearFaults();
  // The failed read no longer counts as pending, so a new read is accepted.
  EXPECT_TRUE(Form_Alert->Services().StartReadMessage(L"c1"));
  // The handled count includes the failed read, so the second read makes it two.
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMessageCommand, std::chrono::seconds(20), 2));
  // The service does not know the message: the empty record opens no window.
  EXPECT_TRUE(MessageWindows().empty());
}

TEST_F(AlertMessagesTest, AMessageWindowTakesTheSavedSize) {
  // The saved size is applied to every new message window.
  OptionContainer->MessengerWindowWidth = 700;
  OptionContainer->MessengerWindowHeight = 480;
  Form_Alert->PM_SendMessageClick();
  ASSERT_EQ(MessageWindows().size(), 1u);
  EXPECT_EQ(MessageWindows()[0]->size(), QSize(700, 480));
}

}  // namespace

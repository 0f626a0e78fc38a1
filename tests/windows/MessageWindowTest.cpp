// The message window: checks before a send, what a send queues, the reply's text, the seal,
// links in a received body, plain-text pasting, the recipient list and the saved size.
#include "tests/windows/InfoFixture.h"
#include "tests/windows/ReceivedMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>

namespace {

using platform::ShownMessageBox;

class MessageWindowTest : public testsupport::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    Start();
    OptionContainer->MyJubos.items = {{31, L"さくら"}, {0, L"いない人"}, {32, L"あおい"}};
  }

  TForm_Message* NewMessage() {
    Form_Alert->PM_SendMessageClick();
    return MessageWindows().back();
  }

  TForm_Message* Received(const std::wstring& body, int senderId = 41) {
    jubo::ReceiveMessage message = testsupport::AReceivedMessage();
    message.senderId = senderId;
    message.body = body;
    message.year = 2009;
    message.month = 8;
    message.day = 7;
    message.hour = 8;
    message.minute = 3;
    Form_Alert->ShowReceivedMessage(message);
    return MessageWindows().back();
  }

  // The selected recipients by name.
  static void Select(TForm_Message* window, const std::vector<const char*>& names) {
    for (const char* name : names) {
      const auto found = window->Receiver_ListBox->findItems(QString::fromUtf8(name), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << name;
      found[0]->setSelected(true);
    }
  }

  static void Key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(target, &event);
  }
};

struct CheckCase {
  const char* name;
  std::vector<const char*> recipients;
  const char* subject;
  const char* body;
  const char* message;  // the box, or null when the send goes out
};

TEST_F(MessageWindowTest, ANewMessageIsCheckedInOrderBeforeItIsSent) {
  const CheckCase cases[] = {
      {"nobody and no subject", {}, "", "", "送信相手が選択されていません。"},
      {"no subject", {"さくら"}, "", "本文", "件名が入力されていません。"},
      {"no body", {"さくら"}, "件名", "", "本文が入力されていません。"},
      {"a subject without an EUC-JP form", {"さくら"}, "\xF0\x9F\x98\x80", "本文",
       "件名に送信できない文字が含まれています。"},
      {"a body without an EUC-JP form", {"さくら"}, "件名", "\xF0\x9F\x98\x80", "本文に送信できない文字が含まれています。"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    TForm_Message* window = NewMessage();
    Select(window, c.recipients);
    window->Edit_Subject->setText(QString::fromUtf8(c.subject));
    window->MessageBody_Edit->setPlainText(QString::fromUtf8(c.body));
    window->Button_SendClick();
    EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{c.message, "送信エラー"}}));
    EXPECT_TRUE(window->isVisible()) << "the window stays with what was typed";
    EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 0u);
    window->close();
  }
}

TEST_F(MessageWindowTest, OnlyRecipientsWithAnIdAreSentTo) {
  TForm_Message* window = NewMessage();
  ASSERT_EQ(window->Receiver_ListBox->count(), 3);
  EXPECT_EQ(window->Receiver_ListBox->item(0)->text(), QStringLiteral("あおい"));  // sorted
  Select(window, {"いない人", "さくら"});
  window->Edit_Subject->setText(QStringLiteral("件名"));
  window->MessageBody_Edit->setPlainText(QStringLiteral("本文"));
  window->Button_SendClick();
  EXPECT_EQ(Form_Alert->Reads().sends.Pending(), 1u);
  ASSERT_EQ(Form_Alert->Reads().sends.Entries().size(), 1u);
  EXPECT_EQ(Form_Alert->Reads().sends.Entries().front().recipientId, 31);
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand));
}

TEST_F(MessageWindowTest, AReceivedMessageTurnsIntoAQuotedReply) {
  TForm_Message* window = Received(L"a\r\n\r\nb http://jubo.example/x");
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Jubo Messenger - 受信メッセージ"));
  EXPECT_EQ(window->Button_Send->text(), QStringLiteral("返信"));
  EXPECT_TRUE(window->Edit_Subject->isReadOnly());
  EXPECT_TRUE(window->MessageBody_Edit->isReadOnly());
  EXPECT_TRUE(window->Receiver_Panel->isHidden());
  EXPECT_EQ(window->Label_Date->Caption(), QStringLiteral("2009/08/07 08:03"));
  window->Edit_Subject->setText(QStringLiteral("Re: こんにちは"));  // a reply to a reply

  window->Button_SendClick();
  EXPECT_EQ(window->Mode(), TForm_Message::kReply);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Jubo Messenger - メッセージの返信"));
  EXPECT_EQ(window->Button_Send->text(), QStringLiteral("送信"));
  EXPECT_FALSE(window->Edit_Subject->isReadOnly());
  EXPECT_TRUE(window->Panel_Date->isHidden());
  EXPECT_EQ(window->Edit_Subject->text(), QStringLiteral("Re: Re: こんにちは"));
  EXPECT_EQ(window->MessageBody_Edit->toPlainText(), QStringLiteral("> a\n\n> b http://jubo.example/x"));
  QTextCursor link(window->MessageBody_Edit->document());
  link.setPosition(10);
  link.setPosition(11, QTextCursor::KeepAnchor);
  EXPECT_FALSE(link.charFormat().fontUnderline()) << "the reply is plain black text";
  EXPECT_TRUE(window->isVisible());

  window->Button_SendClick();
  ASSERT_EQ(Form_Alert->Reads().sends.Entries().size(), 1u);
  EXPECT_EQ(Form_Alert->Reads().sends.Entries().front().recipientId, 41);
  EXPECT_EQ(Form_Alert->Reads().sends.Entries().front().replyToMessageId, "9f8e");
  EXPECT_EQ(Form_Alert->Reads().sends.Entries().front().body, "> a\r\n\r\n> b http://jubo.example/x");
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand));
}

TEST_F(MessageWindowTest, AReplyNeedsItsSender) {
  TForm_Message* window = Received(L"本文");
  window->senderId = 0;
  window->StartReply();
  window->Button_SendClick();
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{"送信者IDがありません。", "送信エラー"}}));
  EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());
}

TEST_F(MessageWindowTest, TheFirstLinkOfEachLineIsFoundFormattedAndOpened) {
  TForm_Message* window = Received(
      L"見て http://jubo.example/a?b=1&c=2(括弧) と https://jubo.example/second\r\n"
      L"\r\n"
      L"http://x は短すぎ、https://ok.example:8080/p\"q\r\n"
      L"ftp://jubo.example/ は違う");
  using Link = TForm_Message::UrlIndexer;
  ASSERT_EQ(window->urlIndexers,
            (std::vector<Link>{{3, 32, "http://jubo.example/a?b=1&c=2"}, {82, 107, "https://ok.example:8080/p"}}));
  QTextCursor cursor(window->MessageBody_Edit->document());
  cursor.setPosition(4);
  EXPECT_TRUE(cursor.charFormat().fontUnderline());
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::blue));
  cursor.setPosition(34);
  EXPECT_FALSE(cursor.charFormat().fontUnderline());

  // A click inside a link opens it; outside, or in an editable body, nothing.
  QTextCursor caret = window->MessageBody_Edit->textCursor();
  caret.setPosition(2);
  window->MessageBody_Edit->setTextCursor(caret);
  window->MessageBody_EditMouseUp(Qt::LeftButton);
  EXPECT_TRUE(browser.Urls().empty());
  caret.setPosition(100);
  window->MessageBody_Edit->setTextCursor(caret);
  window->MessageBody_EditMouseUp(Qt::RightButton);
  EXPECT_TRUE(browser.Urls().empty());
  window->MessageBody_EditMouseUp(Qt::LeftButton);
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{"https://ok.example:8080/p"}));
  EXPECT_EQ(window->MessageBody_Edit->textCursor().position(), 0);

  window->StartReply();
  caret.setPosition(6);
  window->MessageBody_Edit->setTextCursor(caret);
  window->MessageBody_EditMouseUp(Qt::LeftButton);
  EXPECT_EQ(browser.Urls().size(), 1u);
}

TEST_F(MessageWindowTest, ASealedMessageOpensOnAClick) {
  OptionContainer->EnableSealReceiveMessage = true;
  TForm_Message* window = Received(L"秘密");
  EXPECT_TRUE(window->sealed);
  EXPECT_TRUE(window->Message_Panel->isHidden());
  EXPECT_TRUE(window->Button_Panel->isHidden());
  EXPECT_EQ(window->Right_Panel->Caption(), QStringLiteral("開封"));
  window->Right_PanelClick();
  EXPECT_FALSE(window->sealed);
  EXPECT_FALSE(window->Message_Panel->isHidden());
  EXPECT_TRUE(window->Right_Panel->Caption().isEmpty());

  OptionContainer->EnableSealReceiveMessage = false;
  EXPECT_FALSE(Received(L"公開")->sealed);
}

TEST_F(MessageWindowTest, PastingInsertsPlainTextAndCtrlShiftVIsLeftToTheEditor) {
  TForm_Message* window = NewMessage();
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>太字</b>"));
  data->setText(QStringLiteral("太字"));
  QApplication::clipboard()->setMimeData(data);
  TMessageBodyEdit* body = window->MessageBody_Edit;
  Key(body, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(window->pasting);
  EXPECT_TRUE(body->isReadOnly());
  EXPECT_EQ(body->toPlainText(), QStringLiteral("太字"));
  Key(body, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(window->pasting);
  EXPECT_FALSE(body->isReadOnly());
  EXPECT_FALSE(body->toHtml().contains(QStringLiteral("font-weight:700")));

  window->MessageBody_EditKeyDown(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(window->pasting);
  // Whatever way text arrives, it arrives as plain text.
  body->clear();
  body->paste();
  EXPECT_EQ(body->toPlainText(), QStringLiteral("太字"));
  EXPECT_FALSE(body->toHtml().contains(QStringLiteral("font-weight:700")));
}

TEST_F(MessageWindowTest, TheFriendListFollowsTheSettingsAndCanBeReadAgain) {
  TForm_Message* window = NewMessage();
  Select(window, {"さくら"});
  window->Label_GetMyJuboClick();
  EXPECT_EQ(window->Receiver_ListBox->count(), 0);
  EXPECT_TRUE(window->Label_GetMyJubo->isHidden());
  EXPECT_EQ(ConsoleLines().back(), "Info : マイジュリストの読込みを開始しました。");
  OptionContainer->MyJubos.items.push_back({33, L"みどり"});
  OptionContainer->SaveAndNotify();
  EXPECT_EQ(window->Receiver_ListBox->count(), 4);
  EXPECT_FALSE(window->Label_GetMyJubo->isHidden());
}

TEST_F(MessageWindowTest, ClosingSavesTheSizeOnlyWhenItChanged) {
  OptionContainer->MessengerWindowWidth = 645;
  OptionContainer->MessengerWindowHeight = 437;
  ASSERT_TRUE(OptionContainer->Save());
  const auto written = std::filesystem::last_write_time(SettingsFile());
  const std::string before = SettingsText();
  TForm_Message* window = NewMessage();
  window->close();
  EXPECT_EQ(SettingsText(), before);
  EXPECT_EQ(std::filesystem::last_write_time(SettingsFile()), written);
  EXPECT_TRUE(MessageWindows().empty());

  window = NewMessage();
  window->resize(700, 500);
  window->close();
  EXPECT_EQ(OptionContainer->MessengerWindowWidth, 700);
  EXPECT_NE(SettingsText().find("MessengerWindowWidth=700\nMessengerWindowHeight=500\n"), std::string::npos);
}

TEST_F(MessageWindowTest, WindowColourPaintsTheMessagePanels) {
  TForm_Message* window = NewMessage();
  window->ApplyColorScheme(0);
  EXPECT_EQ(window->Button_Panel->Color(), QColor(255, 209, 148));
  window->ApplyColorScheme(1);
  EXPECT_EQ(window->Button_Panel->Color(), QApplication::palette().color(QPalette::Button));
}

}  // namespace

// Ending the program while a changed diary editor, a message window with unsent text or the
// program's own question about a pending send or upload asks: what the user does meanwhile
// (sends a message, chooses Quit again) is not lost when the answer comes, and a Yes lets go
// only what its question asked about.
#include "windows/DiaryPublisherUnit.h"

#include "platform/qt/QtUiServices.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "windows/MassageUnit.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

using platform::MessageBoxResult;

constexpr const char* kSendingQuestion =
    "メッセージの送信が完了していません。\n送信を中断してアプリケーションを終了しますか？";
constexpr const char* kUploadQuestion =
    "日記のアップロードが完了していません。\nアップロード中断してアプリケーションを終了しますか？";
constexpr const char* kDiscardQuestion = "このまま閉じると編集内容は破棄されます。\nよろしいですか？";
constexpr int kOwnId = 100001;  // the stand-in account's: a diary entry needs it

class CloseSequenceTest : public testsupport::ProgramTest {
 protected:
  void Start() {
    WriteAccountSettings();
    StartProgram();
    OptionContainer->MyJubos.items = {{31, L"さくら"}};
  }

  // A new diary editor with a title typed into it.
  TForm_DiaryPublisher* ChangedEditor() {
    Form_Alert->PM_WriteDiaryClick();
    auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
    QTest::keyClicks(editor->DiaryTitle_Edit, QStringLiteral("t"));
    return editor;
  }

  TForm_Message* NewMessageWindow() {
    Form_Alert->PM_SendMessageClick();
    return dynamic_cast<TForm_Message*>(OpenChildForms.back());
  }

  // Sends and diary uploads stay pending.
  void StallSendsAndUploads() {
    standin::Fault stall = standin::Fault::Drop(standin::Fault::Transport::Stall);
    stall.times = -1;
    site.SetFault("/send_message.pl", stall);
    site.SetFault("/add_diary.pl", stall);
  }

  // A message to the first friend, written and sent with the mouse and the keys.
  void SendAMessage() {
    TForm_Message* message = NewMessageWindow();
    QListWidget* friends = message->Receiver_ListBox;
    QTest::mouseClick(friends->viewport(), Qt::LeftButton, {}, friends->visualItemRect(friends->item(0)).center());
    QTest::keyClicks(message->Edit_Subject, QStringLiteral("s"));
    QTest::keyClicks(message->MessageBody_Edit, QStringLiteral("b"));
    QTest::mouseClick(message->Button_Send, Qt::LeftButton);
  }

  void PostADiary() {
    TForm_DiaryPublisher* editor = ChangedEditor();
    QTest::keyClicks(editor->DiaryBody_Edit, QStringLiteral("b"));
    QTest::mouseClick(editor->Button_Post, Qt::LeftButton);
  }

  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const platform::ShownMessageBox& box : ui.Shown()) texts.push_back(box.text);
    return texts;
  }

  static bool IsOpen(const QPointer<QWidget>& window) {
    return window && std::find(OpenChildForms.begin(), OpenChildForms.end(), window.data()) != OpenChildForms.end();
  }

  // The answers run from the event loop, and the windows free themselves there.
  void Settle() {
    for (int i = 0; i < 3; ++i) PumpEvents();
  }
};

TEST_F(CloseSequenceTest, AMessageSentWhileTheEditorAsksIsAskedAboutBeforeTheProgramEnds) {
  standin::Fault stall = standin::Fault::Drop(standin::Fault::Transport::Stall);
  stall.times = -1;
  site.SetFault("/send_message.pl", stall);  // the send stays pending
  Start();
  ui.HoldQuestions();
  ChangedEditor();
  Form_Alert->close();  // Quit: nothing is being sent, the editor asks
  ASSERT_EQ(ui.OpenQuestions(), 1u);

  // Meanwhile a message is written and sent; its window closes. Another window stays open
  // until the program ends.
  TForm_Message* message = NewMessageWindow();
  const QPointer<QWidget> other = NewMessageWindow();
  message->Receiver_ListBox->item(0)->setSelected(true);
  QTest::keyClicks(message->Edit_Subject, QStringLiteral("s"));
  QTest::keyClicks(message->MessageBody_Edit, QStringLiteral("b"));
  QTest::mouseClick(message->Button_Send, Qt::LeftButton);
  ASSERT_EQ(Form_Alert->Reads().sends.Pending(), 1u);

  ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::Yes));  // the diary may go
  Settle();
  ASSERT_EQ(ui.OpenQuestions(), 1u) << "the program ended with the message unsent and nobody was asked";
  EXPECT_EQ(ui.Shown().back().text, kSendingQuestion);
  EXPECT_TRUE(IsOpen(other));

  ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::Yes));  // the send may go too
  Settle();
  EXPECT_EQ(ui.OpenQuestions(), 0u);
  EXPECT_FALSE(IsOpen(other));
}

// Quit while a send or an upload is pending asks about it. A message sent while that question
// is open was not asked about: Yes lets go what the question asked about, no more, and the
// program asks about the new send before it ends.
enum class Pending { Send, Upload };

class AYesLetsGoWhatItAskedAbout : public CloseSequenceTest, public testing::WithParamInterface<Pending> {};

TEST_P(AYesLetsGoWhatItAskedAbout, AMessageSentWhileTheQuestionIsOpenIsAskedAboutBeforeTheProgramEnds) {
  StallSendsAndUploads();
  Start();
  TempInfoContainer->MyProfile.userId = kOwnId;
  ui.HoldQuestions();
  const QPointer<QWidget> other = NewMessageWindow();  // open until the program ends
  if (GetParam() == Pending::Send) {
    SendAMessage();
    ASSERT_EQ(Form_Alert->Reads().sends.Pending(), 1u);
  } else {
    PostADiary();
    ASSERT_EQ(Form_Alert->Reads().uploads.Pending(), 1u);
  }

  Form_Alert->close();  // Quit
  ASSERT_EQ(ui.OpenQuestions(), 1u);
  SendAMessage();  // meanwhile: the question keeps no window from input
  ASSERT_EQ(Form_Alert->Reads().sends.Pending(), GetParam() == Pending::Send ? 2u : 1u);

  ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::Yes));
  Settle();
  ASSERT_EQ(ui.OpenQuestions(), 1u) << "the program ended with the message unsent and nobody was asked";
  EXPECT_TRUE(IsOpen(other));
  ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::Yes));
  Settle();
  EXPECT_EQ(ui.OpenQuestions(), 0u);
  EXPECT_FALSE(IsOpen(other));
  const std::string first = GetParam() == Pending::Send ? kSendingQuestion : kUploadQuestion;
  EXPECT_EQ(Asked(), (std::vector<std::string>{first, kSendingQuestion}));
}

INSTANTIATE_TEST_SUITE_P(Pending, AYesLetsGoWhatItAskedAbout, testing::Values(Pending::Send, Pending::Upload),
                         [](const testing::TestParamInfo<Pending>& info) {
                           return info.param == Pending::Send ? "Send" : "Upload";
                         });

// Quit with a send pending and a message window holding unsent text: the send is asked about,
// then the window asks with the diary editor's question. No keeps the program and the text;
// Quit again asks both anew, and once both are answered Yes the program ends without asking
// about the send a third time.
TEST_F(CloseSequenceTest, QuitAsksAboutAMessageWindowsUnsentText) {
  StallSendsAndUploads();
  Start();
  ui.HoldQuestions();
  SendAMessage();
  ASSERT_EQ(Form_Alert->Reads().sends.Pending(), 1u);
  TForm_Message* message = NewMessageWindow();
  const QPointer<QWidget> window = message;
  const QPointer<QWidget> other = NewMessageWindow();  // closed only once the message window lets the close go on
  QTest::keyClicks(message->MessageBody_Edit, QStringLiteral("unsent"));

  for (const MessageBoxResult answer : {MessageBoxResult::No, MessageBoxResult::Yes}) {
    Form_Alert->close();  // Quit
    ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::Yes));  // the send may go
    Settle();
    ASSERT_EQ(ui.OpenQuestions(), 1u) << "the message window's text went without a question";
    ASSERT_TRUE(ui.AnswerOldest(answer));
    Settle();
    if (answer == MessageBoxResult::No) {
      EXPECT_TRUE(IsOpen(window));
      EXPECT_TRUE(IsOpen(other));
      EXPECT_EQ(message->MessageBody_Edit->toPlainText(), QStringLiteral("unsent"));
    }
  }
  EXPECT_EQ(Asked(),
            (std::vector<std::string>{kSendingQuestion, kDiscardQuestion, kSendingQuestion, kDiscardQuestion}));
  EXPECT_EQ(ui.OpenQuestions(), 0u);
  EXPECT_FALSE(IsOpen(window));
  EXPECT_FALSE(IsOpen(other)) << "every question was answered Yes, but the program runs on";
}

// The user closes the editor (it asks), then chooses Quit while that question is open: the
// program does not ask twice, and Yes to the one question ends it.
enum class Boxes { Real, Recorded };

class QuitWhileTheEditorAsks : public CloseSequenceTest, public testing::WithParamInterface<Boxes> {
 protected:
  std::size_t OpenQuestions() const {
    return GetParam() == Boxes::Real ? boxes.OpenBoxes().size() : ui.OpenQuestions();
  }

  void AnswerYes() {
    if (GetParam() == Boxes::Recorded) {
      ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::Yes));
      return;
    }
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    QTest::mouseClick(boxes.OpenBoxes()[0]->button(QMessageBox::Yes), Qt::LeftButton);
  }

  platform::QtUiServices boxes;
};

TEST_P(QuitWhileTheEditorAsks, YesToTheOneQuestionEndsTheProgram) {
  Start();
  std::optional<platform::ScopedUiServices> realBoxes;
  if (GetParam() == Boxes::Real) {
    realBoxes.emplace(boxes);
  } else {
    ui.HoldQuestions();
  }
  const QPointer<QWidget> editor = ChangedEditor();
  const QPointer<QWidget> other = NewMessageWindow();

  QTest::mouseClick(dynamic_cast<TForm_DiaryPublisher*>(editor.data())->Button_Close, Qt::LeftButton);
  ASSERT_EQ(OpenQuestions(), 1u);
  Form_Alert->close();  // Quit in the tray menu
  EXPECT_EQ(OpenQuestions(), 1u);
  EXPECT_TRUE(IsOpen(editor));
  EXPECT_TRUE(IsOpen(other));

  AnswerYes();
  Settle();
  EXPECT_EQ(OpenQuestions(), 0u);
  EXPECT_FALSE(IsOpen(editor));
  EXPECT_FALSE(IsOpen(other)) << "Quit was chosen and answered Yes, but the program runs on";
}

INSTANTIATE_TEST_SUITE_P(Boxes, QuitWhileTheEditorAsks, testing::Values(Boxes::Real, Boxes::Recorded),
                         [](const testing::TestParamInfo<Boxes>& info) {
                           return info.param == Boxes::Real ? "Real" : "Recorded";
                         });

}  // namespace

// Ending the program while a changed diary editor asks whether its text goes: what the user
// does meanwhile (sends a message, chooses Quit again) is not lost when the answer comes.
#include "windows/DiaryPublisherUnit.h"

#include "platform/qt/QtUiServices.h"
#include "state/OptionContainerUnit.h"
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
  ASSERT_EQ(Form_Alert->pendingSendCount, 1u);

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

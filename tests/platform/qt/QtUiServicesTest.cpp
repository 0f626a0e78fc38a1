/*
 * Tests QtUiServices boxes. None blocks the caller: a box is non-modal, or window-modal to its
 * owner, and OpenBoxes lists it while it is open. A question reports its answer later through the
 * callback given to Ask. While a box is open, another with the same title and text (and, for a
 * question, the same owner) is not opened; repeated questions share the first box's answer. Tests
 * press buttons and keys with QTest and then check the collected answers.
 */
#include "platform/qt/QtUiServices.h"

#include "tests/QtApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxCause;
using platform::MessageBoxIcon;
using platform::MessageBoxResult;

constexpr const char* kLoginText = "ログインに失敗しました。アカウントを確認してください。";
constexpr const char* kLoginTitle = "Jubo Alert - ログインエラー";

// ui is a unique_ptr so that a test can destroy the services while boxes are still open.
class QtUiServicesTest : public testing::Test {
 protected:
  // Asks on ui and keeps the answer when it comes.
  void Ask(const char* text, QWidget* owner = nullptr, MessageBoxButtons buttons = MessageBoxButtons::YesNo) {
    // Every question has the same title and no icon, so two asks differ only in text, owner and
    // buttons.
    ui->Ask(text, "確認", buttons, MessageBoxIcon::None, owner,
            [this](MessageBoxResult answer) { answers.push_back(answer); });
  }

  // The standard button's push button of the only box on screen.
  QAbstractButton* Button(QMessageBox::StandardButton button) {
    // Null when no box or several boxes are open.
    const std::vector<QMessageBox*> open = ui->OpenBoxes();
    return open.size() == 1 ? open[0]->button(button) : nullptr;
  }

  // A click as the window system delivers it, where modal boxes are minded.
  static void Click(QWidget& widget) {
    // The click goes through the window handle so that Qt applies modality: a click on a window
    // blocked by a window-modal box is dropped.
    QTest::mouseClick(widget.windowHandle(), Qt::LeftButton, {}, widget.rect().center());
  }

  testing_support::QtApplication app;
  std::unique_ptr<platform::QtUiServices> ui = std::make_unique<platform::QtUiServices>();
  std::vector<MessageBoxResult> answers;
};

TEST_F(QtUiServicesTest, ABoxThatInformsReturnsAtOnceAndKeepsNothingFromInput) {
  // Markup and an entity in the text must appear literally, as plain text.
  ui->MessageBox("<b>not bold</b> &amp;", kLoginTitle, MessageBoxIcon::None, MessageBoxCause::User);
  const std::vector<QMessageBox*> open = ui->OpenBoxes();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->text(), QStringLiteral("<b>not bold</b> &amp;"));
  EXPECT_EQ(open[0]->textFormat(), Qt::PlainText);
  EXPECT_EQ(open[0]->windowTitle(), QString::fromUtf8(kLoginTitle));
  EXPECT_EQ(open[0]->parentWidget(), nullptr);
  EXPECT_EQ(open[0]->windowModality(), Qt::NonModal);
  // No parent and no modality: an informing box blocks no window, and MessageBox returned before
  // any click.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  QTest::mouseClick(open[0]->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(ui->OpenBoxes().empty());
}

TEST_F(QtUiServicesTest, ABoxOfTheSameTitleAndTextIsNotOpenedTwice) {
  ui->MessageBox(kLoginText, kLoginTitle, MessageBoxIcon::None, MessageBoxCause::User);
  ui->MessageBox(kLoginText, kLoginTitle, MessageBoxIcon::None, MessageBoxCause::User);
  EXPECT_EQ(ui->OpenBoxes().size(), 1u);
  // Changing only the title, or only the text, makes a box of its own: 1 + 2 = 3 open.
  ui->MessageBox(kLoginText, "Jubo Alert - 500 Internal Server Error", MessageBoxIcon::None, MessageBoxCause::User);
  ui->MessageBox("500 Internal Server Error", kLoginTitle, MessageBoxIcon::None, MessageBoxCause::User);
  EXPECT_EQ(ui->OpenBoxes().size(), 3u);

  // Once it is closed, the same box may come again.
  QTest::mouseClick(ui->OpenBoxes()[0]->button(QMessageBox::Ok), Qt::LeftButton);
  // Closing the first box frees its title and text, so repeating them opens a box again.
  EXPECT_EQ(ui->OpenBoxes().size(), 2u);
  ui->MessageBox(kLoginText, kLoginTitle, MessageBoxIcon::None, MessageBoxCause::User);
  EXPECT_EQ(ui->OpenBoxes().size(), 3u);
}

TEST_F(QtUiServicesTest, AQuestionAnswersWhenTheUserDoesNotBefore) {
  Ask("終了しますか？");
  // Ask returns before any answer comes.
  EXPECT_TRUE(answers.empty());
  ASSERT_NE(Button(QMessageBox::No), nullptr);
  EXPECT_EQ(ui->OpenBoxes()[0]->windowModality(), Qt::NonModal);
  QTest::mouseClick(Button(QMessageBox::No), Qt::LeftButton);
  EXPECT_EQ(answers, std::vector<MessageBoxResult>{MessageBoxResult::No});

  // After an answer, the same question opens a new box, and its Yes is added after the earlier No.
  Ask("終了しますか？");
  QTest::mouseClick(Button(QMessageBox::Yes), Qt::LeftButton);
  EXPECT_EQ(answers, (std::vector<MessageBoxResult>{MessageBoxResult::No, MessageBoxResult::Yes}));
  EXPECT_TRUE(ui->OpenBoxes().empty());
}

TEST_F(QtUiServicesTest, EscapeAnswersNoToAQuestionAndOkToAMessage) {
  Ask("終了しますか？");
  QTest::keyClick(ui->OpenBoxes()[0], Qt::Key_Escape);
  EXPECT_EQ(answers, std::vector<MessageBoxResult>{MessageBoxResult::No});
  EXPECT_TRUE(ui->OpenBoxes().empty());

  ui->MessageBox(kLoginText, kLoginTitle, MessageBoxIcon::None, MessageBoxCause::User);
  // Escape closes an informing box; it has no answer callback.
  QTest::keyClick(ui->OpenBoxes()[0], Qt::Key_Escape);
  EXPECT_TRUE(ui->OpenBoxes().empty());
}

TEST_F(QtUiServicesTest, AQuestionAskedAgainWhileOpenIsNotShownAgainAndTakesItsAnswer) {
  std::vector<int> order;
  ui->Ask("終了しますか？", "確認", MessageBoxButtons::YesNo, MessageBoxIcon::None, nullptr,
          [&](MessageBoxResult answer) {
            order.push_back(1);
            answers.push_back(answer);
          });
  // Same text, title and owner (none) as the open question: no second box, and this callback waits
  // on the first box.
  ui->Ask("終了しますか？", "確認", MessageBoxButtons::YesNo, MessageBoxIcon::None, nullptr,
          [&](MessageBoxResult answer) {
            order.push_back(2);
            answers.push_back(answer);
          });
  EXPECT_TRUE(answers.empty());
  ASSERT_EQ(ui->OpenBoxes().size(), 1u);
  QTest::mouseClick(Button(QMessageBox::Yes), Qt::LeftButton);
  // One Yes click answers both callbacks.
  EXPECT_EQ(answers, (std::vector<MessageBoxResult>{MessageBoxResult::Yes, MessageBoxResult::Yes}));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));  // in the order asked

  // Answered, it is a question of its own again.
  Ask("終了しますか？");
  QTest::keyClick(ui->OpenBoxes()[0], Qt::Key_Escape);
  // The new box's Escape gives No, so the answers are Yes, Yes, No.
  EXPECT_EQ(answers.back(), MessageBoxResult::No);
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(QtUiServicesTest, AQuestionWithAnOwnerKeepsOnlyThatWindowFromInput) {
  QPushButton owner(QStringLiteral("owner"));
  QPushButton other(QStringLiteral("other"));
  int ownerClicks = 0;
  int otherClicks = 0;
  QObject::connect(&owner, &QPushButton::clicked, [&] { ++ownerClicks; });
  QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
  owner.show();
  other.show();
  // The box is window-modal to owner, so owner's click is dropped while other, a separate
  // top-level window, still takes its click.
  Ask("下書きを削除します。よろしいですか？", &owner);
  Click(owner);
  Click(other);
  EXPECT_EQ(ownerClicks, 0);
  EXPECT_EQ(otherClicks, 1);

  // The same question about another window is a question of its own.
  Ask("下書きを削除します。よろしいですか？", &other);
  const std::vector<QMessageBox*> open = ui->OpenBoxes();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0]->parentWidget(), &owner);
  // OpenBoxes lists boxes in opening order, so open[0] is the question on owner.
  EXPECT_EQ(open[0]->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(answers.empty());
  // The second box is answered first: each box reports to its own callback, in the order answered.
  QTest::mouseClick(open[1]->button(QMessageBox::Yes), Qt::LeftButton);
  EXPECT_EQ(answers, std::vector<MessageBoxResult>{MessageBoxResult::Yes});
  QTest::mouseClick(open[0]->button(QMessageBox::No), Qt::LeftButton);
  EXPECT_EQ(answers, (std::vector<MessageBoxResult>{MessageBoxResult::Yes, MessageBoxResult::No}));
  Click(owner);
  // Once its question is answered, owner takes clicks again.
  EXPECT_EQ(ownerClicks, 1);
}

TEST_F(QtUiServicesTest, ABoxThatGoesUnansweredAnswersNothing) {
  auto owner = std::make_unique<QWidget>();
  owner->show();
  Ask("このまま閉じると編集内容は破棄されます。\nよろしいですか？", owner.get());
  Ask("終了しますか？");
  ASSERT_EQ(ui->OpenBoxes().size(), 2u);
  owner.reset();  // the owner goes with its question
  // Destroying the owner destroys its box, and no answer is reported for it.
  EXPECT_EQ(ui->OpenBoxes().size(), 1u);
  ui.reset();  // the services go with the rest
  QApplication::processEvents();
  EXPECT_TRUE(answers.empty());
  // No QMessageBox may remain among the top-level widgets; an empty list passes outright.
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                           [](QWidget* widget) { return qobject_cast<QMessageBox*>(widget) != nullptr; }));
}

}  // namespace

#include "platform/qt/QtUiServices.h"

#include "tests/QtApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class QtUiServicesTest : public testing::Test {
 protected:
  // Once the box is up: notes what it shows and presses button.
  void AnswerWith(QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [this, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shownText = box->text();
      shownTitle = box->windowTitle();
      format = box->textFormat();
      hasParent = box->parentWidget() != nullptr;
      box->button(button)->click();
    });
  }

  testing_support::QtApplication app;
  platform::QtUiServices ui;
  QString shownText, shownTitle;
  Qt::TextFormat format = Qt::AutoText;
  bool hasParent = true;
};

TEST_F(QtUiServicesTest, AsksAndReturnsTheAnswer) {
  AnswerWith(QMessageBox::No);
  const auto answer = ui.MessageBox("メッセージの送信が完了していません。\n送信を中断してアプリケーションを終了しますか？",
                                    "終了確認", platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::None);
  EXPECT_EQ(answer, platform::MessageBoxResult::No);
  EXPECT_EQ(shownTitle, QStringLiteral("終了確認"));
  EXPECT_FALSE(hasParent);
}

TEST_F(QtUiServicesTest, ShowsTextAsPlainText) {
  AnswerWith(QMessageBox::Ok);
  const auto answer = ui.MessageBox("<b>not bold</b> &amp;", "Jubo Alert - ログインエラー", platform::MessageBoxButtons::Ok,
                                    platform::MessageBoxIcon::None);
  EXPECT_EQ(answer, platform::MessageBoxResult::Ok);
  EXPECT_EQ(shownText, QStringLiteral("<b>not bold</b> &amp;"));
  EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace

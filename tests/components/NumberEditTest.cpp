/*
 * Drives TNumberEdit with real key clicks and focus events: typing keeps digits only, Enter
 * reaches the dialog's default button, and leaving the field or calling SetText turns any text
 * that is not a whole number into 0.
 */
#include "components/NumberEdit.h"

#include "tests/QtApplication.h"

#include <QDialog>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace {

class NumberEditTest : public testing::Test {
 protected:
  // Sent directly, so the edit handles a focus loss without any other widget taking focus.
  void Leave(TNumberEdit& edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
  }

  testing_support::QtApplication app;
};

TEST_F(NumberEditTest, TakesDigitsAndDropsLettersAndSigns) {
  TNumberEdit edit;
  EXPECT_EQ(edit.GetText(), "0");
  // A new edit starts as "0"; without clearing, the typed digits would follow it.
  edit.clear();
  QTest::keyClicks(&edit, "1a-2+3.");
  EXPECT_EQ(edit.GetText(), "123");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_Home);
  QTest::keyClick(&edit, Qt::Key_Delete);
  // Backspace removes the final 3 of "123", and Home followed by Delete removes the leading 1,
  // leaving "2".
  EXPECT_EQ(edit.GetText(), "2");
  EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Enter goes on to the dialog, as from a plain edit, which presses its default button with the
// value typed.
TEST_F(NumberEditTest, EnterConfirmsTheDialogWithTheValueTyped) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new TNumberEdit(&dialog);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  std::vector<int> confirmed;  // the value as OK reads it
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { confirmed.push_back(edit->Value()); });
  layout->addWidget(edit);
  layout->addWidget(ok);
  dialog.show();

  edit->clear();
  QTest::keyClicks(edit, "25");
  QTest::keyClick(edit, Qt::Key_Return);
  // The edit keeps "25" after Enter, so this digit makes 257.
  QTest::keyClicks(edit, "7");
  QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(confirmed, (std::vector<int>{25, 257}));
}

TEST_F(NumberEditTest, LeavingReadsTheTextBackAsTheValue) {
  TNumberEdit edit;
  // Set as a whole rather than typed; on leaving, the trailing letter makes the whole text read as
  // 0, while the leading zeros of "007" are simply dropped.
  edit.setText("12x");
  Leave(edit);
  EXPECT_EQ(edit.Value(), 0);
  EXPECT_EQ(edit.GetText(), "0");
  edit.setText("007");
  Leave(edit);
  EXPECT_EQ(edit.Value(), 7);
  EXPECT_EQ(edit.GetText(), "7");
}

TEST_F(NumberEditTest, ValueAndTextFollowEachOther) {
  TNumberEdit edit;
  edit.SetText("25");
  EXPECT_EQ(edit.Value(), 25);
  edit.SetText("25 minutes");
  EXPECT_EQ(edit.Value(), 0);
  EXPECT_EQ(edit.GetText(), "0");
  edit.SetValue(-3);
  EXPECT_EQ(edit.GetText(), "-3");
}

}  // namespace

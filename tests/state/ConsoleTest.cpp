#include "state/ConsoleUnit.h"

#include "tests/QtApplication.h"
#include "tests/service/FixedClock.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ConsoleTest : public testing::Test {
 protected:
  void SetUp() override { Form_Console = console.get(); }

  // The memo's line, once the memo shows what the console keeps.
  QString Line(int n) const {
    console->Flush();
    return console->Memo_ConsoleBuffer->document()->findBlockByNumber(n).text();
  }
  QString LastLine() const { return Line(console->LineCount() - 1); }

  testing_support::QtApplication app;
  testing_pages::FixedClock clock{2009, 8, 8, 12, 34};
  std::unique_ptr<TForm_Console> console = std::make_unique<TForm_Console>();
};

TEST_F(ConsoleTest, EachFunctionWritesOneTimestampedLine) {
  LogInfoText(L"home.plを取得しました。");
  LogInfoW(L"足あとを取得しました。");
  LogInfo("3件");
  LogWarn("ホーム取得エラー HTTPからの読み込みに失敗しました");
  LogWarn("");
  ASSERT_EQ(console->LineCount(), 5);
  EXPECT_EQ(Line(0), QStringLiteral("2009/08/08 12:34:00 Info : home.plを取得しました。"));
  EXPECT_EQ(Line(1), QStringLiteral("2009/08/08 12:34:00 Info : 足あとを取得しました。"));
  EXPECT_EQ(Line(2), QStringLiteral("2009/08/08 12:34:00 Info : 3件"));
  EXPECT_EQ(Line(3), QStringLiteral("2009/08/08 12:34:00 Warn : ホーム取得エラー HTTPからの読み込みに失敗しました"));
  EXPECT_EQ(Line(4), QStringLiteral("2009/08/08 12:34:00 Warn : "));
  EXPECT_FALSE(console->isVisible());  // logging does not show the window
}

TEST_F(ConsoleTest, OddTextIsStillLogged) {
  const wchar_t notUnicode[] = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'b', 0};
  LogInfoW(notUnicode);
  EXPECT_EQ(LastLine(), QStringLiteral("2009/08/08 12:34:00 Info : a\uFFFD\uFFFDb"));
  WriteLogLine(std::string("before\0after", 12));  // up to the first NUL
  EXPECT_EQ(LastLine(), QStringLiteral("2009/08/08 12:34:00 before"));
  LogInfo(nullptr);
  EXPECT_EQ(LastLine(), QStringLiteral("2009/08/08 12:34:00 Info : "));
  LogWarn("one\r\ntwo\nthree");  // line breaks make lines of their own
  EXPECT_EQ(Line(console->LineCount() - 3), QStringLiteral("2009/08/08 12:34:00 Warn : one"));
  EXPECT_EQ(LastLine(), QStringLiteral("three"));
}

TEST_F(ConsoleTest, WithoutTheWindowALineIsDropped) {
  console.reset();
  EXPECT_EQ(Form_Console, nullptr);  // the window forgets itself
  EXPECT_NO_THROW(LogInfoText(L"dropped"));
  EXPECT_NO_THROW(LogWarn("dropped"));
}

TEST_F(ConsoleTest, KeepsTheLastTenThousandLinesDroppingAtMostElevenAtATime) {
  for (int i = 0; i < kMaxConsoleLines; ++i) console->AppendLine(std::to_string(i));
  EXPECT_EQ(console->LineCount(), kMaxConsoleLines);
  console->AppendLine("next");
  EXPECT_EQ(console->LineCount(), kMaxConsoleLines);
  EXPECT_EQ(Line(0), QStringLiteral("2009/08/08 12:34:00 1"));

  std::string twenty = "first";
  for (int i = 0; i < 19; ++i) twenty += "\nmore";
  console->AppendLine(twenty);
  EXPECT_EQ(console->LineCount(), kMaxConsoleLines + 20 - 11);
  console->AppendLine("after");
  EXPECT_EQ(console->LineCount(), kMaxConsoleLines);
  EXPECT_EQ(LastLine(), QStringLiteral("2009/08/08 12:34:00 after"));
}

TEST_F(ConsoleTest, AShownConsoleShowsEveryLineAsItComes) {
  LogInfo("before");
  console->show();  // what came while it was hidden
  EXPECT_EQ(console->Memo_ConsoleBuffer->document()->blockCount(), 1);
  LogWarn("one\ntwo");
  EXPECT_EQ(console->Memo_ConsoleBuffer->document()->blockCount(), 3);
  EXPECT_EQ(console->Memo_ConsoleBuffer->document()->lastBlock().text(), QStringLiteral("two"));
  EXPECT_FALSE(console->Memo_ConsoleBuffer->document()->isUndoRedoEnabled());
  console->hide();
  for (int i = 0; i < kMaxConsoleLines; ++i) console->AppendLine(std::to_string(i));
  console->show();
  EXPECT_EQ(console->Memo_ConsoleBuffer->document()->blockCount(), kMaxConsoleLines);
  EXPECT_EQ(console->Memo_ConsoleBuffer->document()->firstBlock().text(), QStringLiteral("2009/08/08 12:34:00 0"));
  console->AppendLine("last");
  EXPECT_EQ(console->Memo_ConsoleBuffer->document()->blockCount(), kMaxConsoleLines);
  EXPECT_EQ(Line(0), QStringLiteral("2009/08/08 12:34:00 1"));
  EXPECT_EQ(LastLine(), QStringLiteral("2009/08/08 12:34:00 last"));
}

// The console as it is seen: it opens at its newest line, whole, once the window manager has
// given it its size, follows new lines while the user has not scrolled up, and Ctrl+End goes
// back to the end.
class ConsoleViewTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    for (int i = 0; i < 200; ++i) LogInfo(("line " + std::to_string(i)).c_str());
  }

  // Shown and given its size, as a window manager does once it has framed the window.
  void Open() {
    console->show();
    QApplication::processEvents();
    console->resize(600, 380);
    QApplication::processEvents();
  }

  void Log(const char* text) {
    LogInfo(text);
    QApplication::processEvents();
  }

  QPlainTextEdit* Memo() const { return console->Memo_ConsoleBuffer; }

  // The newest line lies whole in the memo's view.
  bool NewestLineShows() const {
    QTextCursor end(Memo()->document());
    end.movePosition(QTextCursor::End);
    const QRect line = Memo()->cursorRect(end);
    return line.top() >= 0 && line.top() + line.height() <= Memo()->viewport()->height();
  }
};

TEST_F(ConsoleViewTest, OpensAtItsNewestLineAndFollowsNewOnes) {
  Open();
  EXPECT_TRUE(NewestLineShows());
  Log("one more");
  EXPECT_TRUE(NewestLineShows());
  console->resize(600, 300);  // made smaller by the user
  QApplication::processEvents();
  EXPECT_TRUE(NewestLineShows());
}

TEST_F(ConsoleViewTest, StaysWhereTheUserScrolledUntilCtrlEnd) {
  Open();
  QTest::keyClick(Memo(), Qt::Key_PageUp);
  const int scrolledTo = Memo()->verticalScrollBar()->value();
  ASSERT_FALSE(NewestLineShows());
  Log("one more");
  EXPECT_EQ(Memo()->verticalScrollBar()->value(), scrolledTo);
  QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(NewestLineShows());
  Log("and another");
  EXPECT_TRUE(NewestLineShows());
}

}  // namespace

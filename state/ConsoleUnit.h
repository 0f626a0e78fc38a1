#pragma once
// The console: the running log of what the main form does, shown in a window of its own
// and kept only there (at most kMaxConsoleLines lines, lost when the program ends).
// Lines are "YYYY/MM/DD hh:mm:ss " + "Info : " or "Warn : " + text, in UTF-8.
//
// Logging is for the main thread; it never fails towards its caller: before the console
// window exists (or after it has gone) a line is dropped.
//
// The memo opens at its newest line, whole, and follows new lines while the user has not
// scrolled up from the end; Ctrl+End goes back to the end.
#include <QWidget>

#include <deque>
#include <string>

class QFrame;
class QPlainTextEdit;

constexpr int kMaxConsoleLines = 10000;

class TForm_Console : public QWidget {
 public:
  explicit TForm_Console(QWidget* parent = nullptr);
  ~TForm_Console() override;  // forgets Form_Console when it is this window

  // Adds the local time, a blank and text as one line (a text with line breaks as
  // several), then drops lines from the top, at most 11 in one call, while there are
  // more than kMaxConsoleLines.
  void AppendLine(const std::string& text);
  int LineCount() const;
  // The memo shows the lines while the window is shown; a hidden console keeps them and
  // fills the memo when it is shown (laying out every line as it comes would cost the
  // program more than all of its other work for a check). Flush fills it now.
  void Flush();

  // The window's controls are built when it is first shown (or flushed): a console that is
  // never opened costs the program no memo and no monospaced font. Null until then.
  QFrame* Panel_Menu = nullptr;
  QFrame* ScrollBox_Console = nullptr;
  QPlainTextEdit* Memo_ConsoleBuffer = nullptr;

  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();

  std::deque<QString> lines_;  // the memo's lines, also while the memo is behind
  bool memoBehind_ = false;
  int lastMaximum_ = 0;  // of the memo's scroll bar: at it, the memo shows its newest line
};

// The console window; the start-up code sets it when it creates the window.
extern TForm_Console* Form_Console;

void LogInfoText(const wchar_t* text);
void LogInfoW(const std::wstring& text);
void LogInfo(const char* text);
void LogWarn(const std::string& text);
void LogWarnW(const std::wstring& text);
void WriteLogLineW(const std::wstring& text);
void WriteLogLine(const std::string& text);

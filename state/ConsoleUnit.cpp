#include "state/ConsoleUnit.h"

#include "components/WorkArea.h"
#include "platform/Clock.h"

#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cstdio>

TForm_Console* Form_Console = nullptr;

namespace {

constexpr int kMaxLinesDroppedPerCall = 11;

QFont ConsoleFont() {
  QFont font;
  // The program's console font first, then the Japanese monospaced fonts of a Linux desktop.
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                    QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  return font;
}

}  // namespace

TForm_Console::TForm_Console(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("コンソール"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  resize(632, 661);
  new components::WorkAreaGuard(*this);  // opens inside the work area, whole
}

TForm_Console::~TForm_Console() {
  if (Form_Console == this) Form_Console = nullptr;
}

void TForm_Console::setVisible(bool visible) {
  if (visible) BuildControls();
  QWidget::setVisible(visible);
}

void TForm_Console::BuildControls() {
  if (Memo_ConsoleBuffer) return;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel_Menu = new QFrame(this);
  Panel_Menu->setFrameShape(QFrame::Box);
  Panel_Menu->setFixedHeight(30);
  layout->addWidget(Panel_Menu);

  ScrollBox_Console = new QFrame(this);
  ScrollBox_Console->setFrameShape(QFrame::NoFrame);
  auto* scrollLayout = new QVBoxLayout(ScrollBox_Console);
  scrollLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ScrollBox_Console, 1);

  Memo_ConsoleBuffer = new QPlainTextEdit(ScrollBox_Console);
  Memo_ConsoleBuffer->setReadOnly(true);
  Memo_ConsoleBuffer->setUndoRedoEnabled(false);  // a log has nothing to undo: the history would only grow
  Memo_ConsoleBuffer->setFont(ConsoleFont());
  Memo_ConsoleBuffer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo_ConsoleBuffer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_ConsoleBuffer->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette colours = Memo_ConsoleBuffer->palette();
  colours.setColor(QPalette::Base, Qt::black);
  colours.setColor(QPalette::Text, Qt::white);
  Memo_ConsoleBuffer->setPalette(colours);
  scrollLayout->addWidget(Memo_ConsoleBuffer);
  setFocusProxy(Memo_ConsoleBuffer);
  Memo_ConsoleBuffer->installEventFilter(this);

  // At the end the memo keeps to it: when lines come, and when the window manager or the
  // user gives the window another size. Scrolled up by the user, it stays there. (The memo
  // moves its scroll bar without a signal when it scrolls by keys: where it stands is read
  // when the range changes.)
  QScrollBar* bar = Memo_ConsoleBuffer->verticalScrollBar();
  connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
    const bool atEnd = bar->value() >= lastMaximum_;
    lastMaximum_ = maximum;
    if (atEnd) bar->setValue(maximum);
  });
}

bool TForm_Console::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo_ConsoleBuffer && event->type() == QEvent::KeyPress) {
    // A read-only memo leaves Ctrl+End alone.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_End) {
      Memo_ConsoleBuffer->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm_Console::AppendLine(const std::string& text) {
  const platform::LocalTime now = platform::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  QString line = QString::fromUtf8(stamp) + QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& piece : line.split(QLatin1Char('\n'))) lines_.push_back(piece);
  int dropped = 0;
  for (; dropped < kMaxLinesDroppedPerCall && lines_.size() > static_cast<std::size_t>(kMaxConsoleLines); ++dropped) {
    lines_.pop_front();
  }
  if (!isVisible() || memoBehind_) {
    memoBehind_ = true;
    return;
  }

  Memo_ConsoleBuffer->appendPlainText(line);
  QTextDocument* document = Memo_ConsoleBuffer->document();
  for (int i = 0; i < dropped; ++i) {
    QTextCursor first(document->firstBlock());
    first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    first.removeSelectedText();
  }
}

int TForm_Console::LineCount() const { return static_cast<int>(lines_.size()); }

void TForm_Console::Flush() {
  BuildControls();
  if (!memoBehind_) return;
  memoBehind_ = false;
  QString text;
  for (const QString& line : lines_) {
    if (&line != &lines_.front()) text += QLatin1Char('\n');
    text += line;
  }
  Memo_ConsoleBuffer->setPlainText(text);
  Memo_ConsoleBuffer->moveCursor(QTextCursor::End);
  // At its newest line, also once the window has its size on the screen.
  Memo_ConsoleBuffer->verticalScrollBar()->setValue(Memo_ConsoleBuffer->verticalScrollBar()->maximum());
}

void TForm_Console::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Flush();
}

void WriteLogLine(const std::string& text) {
  // Up to the first NUL, as the text always went to the window.
  if (Form_Console) Form_Console->AppendLine(std::string(text.c_str()));
}

void WriteLogLineW(const std::wstring& text) {
  if (!Form_Console) return;
  // Up to the first NUL; values that are no Unicode character become U+FFFD.
  std::u32string characters;
  for (const wchar_t* c = text.c_str(); *c; ++c) {
    const auto value = static_cast<char32_t>(*c);
    characters += (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) ? U'\uFFFD' : value;
  }
  Form_Console->AppendLine(QString::fromStdU32String(characters).toStdString());
}

void LogInfoText(const wchar_t* text) { LogInfoW(text ? std::wstring(text) : std::wstring()); }

void LogInfoW(const std::wstring& text) { WriteLogLineW(L"Info : " + text); }

void LogInfo(const char* text) { WriteLogLine(std::string("Info : ") + (text ? text : "")); }

void LogWarn(const std::string& text) { WriteLogLine("Warn : " + text); }

void LogWarnW(const std::wstring& text) { WriteLogLineW(L"Warn : " + text); }

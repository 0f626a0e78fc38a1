#include "app/AlertWindow.h"

#include "app/AlertUnit.h"
#include "app/LinkAddresses.h"
#include "components/MeasuredLabel.h"
#include "components/WorkArea.h"
#include "platform/ExceptionDisplay.h"
#include "platform/qt/TaskbarEntry.h"
#include "state/OptionContainerUnit.h"
#include "windows/FocusMark.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMargins>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <optional>

TForm_AlertWindow* Form_AlertWindow = nullptr;

namespace {

constexpr int kVirtualKeyEnter = 13;
constexpr int kVirtualKeyEscape = 27;
constexpr int kVirtualKeySpace = 32;

// The popup's own size and the heights of its sentence strip and bottom strip, which only
// grow when their texts need it.
constexpr int kWidth = 186;
constexpr int kHeight = 97;
constexpr int kMessageHeight = 24;
constexpr int kBottomHeight = 16;

// A click within this time of the popup's showing was aimed at what was there before.
constexpr std::chrono::milliseconds kClickGuard{500};

// The program's popup font, then the Japanese fonts a Linux desktop has.
QFont PopupFont(int pixelSize, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("IPAPゴシック"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A link of the popup: marked while it has the focus.
class PopupLink : public components::MeasuredLabel {
 public:
  using MeasuredLabel::MeasuredLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (hasFocus()) windows::DrawLabelFocusMark(*this, true);
  }
};

template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const QString& text, const QColor& colour, const QFont& font,
                 Qt::Alignment alignment) {
  auto* label = new Label(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  label->setAlignment(alignment);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  // On the panel's window background a label would otherwise take the text colour.
  label->setForegroundRole(QPalette::WindowText);
  return label;
}

void SetUnderline(QLabel* label, bool underline) {
  QFont font = label->font();
  font.setUnderline(underline);
  label->setFont(font);
}

int VirtualKeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVirtualKeyEnter;
    case Qt::Key_Space: return kVirtualKeySpace;
    case Qt::Key_Escape: return kVirtualKeyEscape;
    default: return 0;
  }
}

}  // namespace

TForm_AlertWindow::TForm_AlertWindow(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  setWindowTitle(QStringLiteral("Jubo Alert"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Its keys reach it while it has the focus; Tab goes round its links only.
  setFocusPolicy(Qt::ClickFocus);
  setFont(PopupFont(12));
  setFixedSize(kWidth, kHeight);

  auto* formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(1, 1, 1, 1);
  Client_Panel = new QFrame(this);
  Client_Panel->setFrameShape(QFrame::Box);
  Client_Panel->setLineWidth(1);
  Client_Panel->setAutoFillBackground(true);
  Client_Panel->setBackgroundRole(QPalette::Base);
  formLayout->addWidget(Client_Panel);

  auto* layout = new QVBoxLayout(Client_Panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);

  // The strips' heights are set for their texts (FitToTexts); the link takes what is left.
  Label_AlertMessage =
      MakeLabel<components::MeasuredLabel>(Client_Panel, {}, Qt::red, PopupFont(12, true), Qt::AlignCenter);
  Label_AlertMessage->setWordWrap(true);
  layout->addWidget(Label_AlertMessage);

  UrlLabel = MakeLabel<PopupLink>(Client_Panel, QString::fromStdString(ServiceTopUrl() + " を開く"), Qt::blue,
                                  PopupFont(13), Qt::AlignCenter);
  UrlLabel->setWordWrap(true);
  // The label's own cursor: the hand shows over it alone and can never stay on the program.
  UrlLabel->setCursor(Qt::PointingHandCursor);
  layout->addWidget(UrlLabel, 1);

  // One line, never wrapped: the popup widens for it.
  Label_NoBrowser = MakeLabel(Client_Panel, QStringLiteral("ブラウザを起動できませんでした。"), Qt::red, PopupFont(12),
                              Qt::AlignCenter);
  Label_NoBrowser->hide();
  layout->addWidget(Label_NoBrowser);

  Bottom_Panel = new QFrame(Client_Panel);
  Bottom_Panel->setFrameShape(QFrame::NoFrame);
  auto* bottomLayout = new QHBoxLayout(Bottom_Panel);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addStretch(1);
  CloseLabel = MakeLabel<PopupLink>(Bottom_Panel, QStringLiteral("Close"), Qt::blue, PopupFont(13),
                                    Qt::AlignRight | Qt::AlignVCenter);
  CloseLabel->setFixedWidth(std::max(32, CloseLabel->fontMetrics().horizontalAdvance(CloseLabel->text()) + 2));
  CloseLabel->setCursor(Qt::PointingHandCursor);
  bottomLayout->addWidget(CloseLabel);
  layout->addWidget(Bottom_Panel);
  FitToTexts();

  UrlLabel->installEventFilter(this);
  CloseLabel->installEventFilter(this);
}

TForm_AlertWindow::~TForm_AlertWindow() {
  if (Form_AlertWindow == this) Form_AlertWindow = nullptr;
}

void TForm_AlertWindow::SetMessage(const std::string& text) {
  Label_AlertMessage->setText(QString::fromStdString(text));
  Label_NoBrowser->hide();
  Refit();
}

void TForm_AlertWindow::SayNoBrowserStarted() {
  Label_NoBrowser->show();
  ShowTopmost();  // also when a page opened elsewhere (the tray menu, the instant window)
}

void TForm_AlertWindow::Refit() {
  if (wanted_) {
    Settle(true);  // grown or shrunk, it stays in the corner
  } else {
    FitToTexts();
  }
}

void TForm_AlertWindow::ShowAlert() {
  MarkShown();  // also when only raised: it may have come up over what the user aimed at
  const bool keys = OptionContainer && OptionContainer->EnableAlertWindowKey;
  for (QLabel* link : {UrlLabel, CloseLabel}) link->setFocusPolicy(keys ? Qt::TabFocus : Qt::NoFocus);
  if (OptionContainer && OptionContainer->EnableMoveFocusToAlertWindow) {
    wanted_ = true;
    placement_.Watch(true);
    AcceptFocus(true);
    if (!MoveToPlace(true)) return;
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
  } else {
    ShowTopmost();
  }
}

void TForm_AlertWindow::ShowTopmost() {
  AcceptFocus(false);
  wanted_ = true;
  placement_.Watch(true);
  Settle(true);
  raise();
}

void TForm_AlertWindow::Settle(bool fromCorner) {
  if (!MoveToPlace(fromCorner) || isVisible()) return;
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  show();
  raise();
}

bool TForm_AlertWindow::MoveToPlace(bool fromCorner) {
  FitToTexts();
  const std::optional<QRect> place = placement_.Place(fromCorner);
  if (!place) {
    StepAside();
    return false;
  }
  // move() places the outer rectangle, frame included (the popup has none of its own).
  if (place->topLeft() != frameGeometry().topLeft()) move(place->topLeft());
  return true;
}

void TForm_AlertWindow::StepAside() {
  if (!isVisible()) return;
  steppingAside_ = true;
  hide();
  steppingAside_ = false;
}

void TForm_AlertWindow::AcceptFocus(bool accept) {
  const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
  if (flags == windowFlags()) return;
  // Told to the window as it is: setWindowFlags would hide the popup and make its window anew.
  overrideWindowFlags(flags);
  if (QWindow* window = windowHandle()) window->setFlags(flags);
}

void TForm_AlertWindow::PlaceAtCorner() {
  FitToTexts();
  if (const std::optional<QRect> place = placement_.Place(true)) move(place->topLeft());
}

// Each strip as high as its text needs: the sentence's at least its two lines, the bottom's
// at least its 16 pixels; the popup at least its own size and, for a word that does not fit
// in its width (a long address) or the line that no browser started, wider. Within the work
// area.
void TForm_AlertWindow::FitToTexts() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize workArea = screen ? components::WorkAreaOf(*screen).size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QMargins around =
      layout()->contentsMargins() + Client_Panel->frameWidth() + Client_Panel->layout()->contentsMargins();
  const int sideways = around.left() + around.right();
  // Measured free of the heights set last time: a label's size hints include its minimum size.
  for (QLabel* label : {Label_AlertMessage, UrlLabel}) {
    label->setMinimumHeight(0);
    label->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  const bool noBrowser = !Label_NoBrowser->isHidden();
  const int noBrowserWidth = noBrowser ? Label_NoBrowser->sizeHint().width() : 0;
  const int textWidth = std::min(std::max({kWidth - sideways, Label_AlertMessage->minimumSizeHint().width(),
                                           UrlLabel->minimumSizeHint().width(), noBrowserWidth}),
                                 workArea.width() - sideways);
  const int messageHeight = std::max(kMessageHeight, Label_AlertMessage->heightForWidth(textWidth));
  const int urlHeight = UrlLabel->heightForWidth(textWidth);
  const int noBrowserHeight = noBrowser ? Label_NoBrowser->sizeHint().height() : 0;
  const int bottomHeight = std::max(kBottomHeight, CloseLabel->sizeHint().height());
  Label_AlertMessage->setFixedHeight(messageHeight);
  UrlLabel->setMinimumHeight(urlHeight);
  Label_NoBrowser->setFixedHeight(noBrowserHeight);
  Bottom_Panel->setFixedHeight(bottomHeight);
  const int height = around.top() + messageHeight + urlHeight + noBrowserHeight + bottomHeight + around.bottom();
  setFixedSize(QSize(textWidth + sideways, std::max(kHeight, height)).boundedTo(workArea));
  // Laid out now, not at the next turn of the event loop, so the popup never shows the old layout.
  layout()->activate();
  Client_Panel->layout()->activate();
}

void TForm_AlertWindow::MarkShown() { shownAt_ = clock_->Now(); }

bool TForm_AlertWindow::TakesClicks() const { return clock_->Now() - shownAt_ >= kClickGuard; }

void TForm_AlertWindow::FormShow() { PlaceAtCorner(); }

void TForm_AlertWindow::FormHide() {}

void TForm_AlertWindow::FormKeyUp(int virtualKey) {
  if (!OptionContainer || !OptionContainer->EnableAlertWindowKey || !Form_Alert) return;
  // The keys mean the same whichever link has the focus: Enter and Escape dismiss, Space opens.
  if (virtualKey == kVirtualKeyEnter) {
    Form_Alert->Alerts().AcknowledgeNotification();
  } else if (virtualKey == kVirtualKeyEscape) {
    CloseLabelClick();
  } else if (virtualKey == kVirtualKeySpace) {
    OpenTopPage();
  }
}

void TForm_AlertWindow::UrlLabelMouseEnter() { SetUnderline(UrlLabel, true); }
void TForm_AlertWindow::UrlLabelMouseLeave() { SetUnderline(UrlLabel, false); }

void TForm_AlertWindow::UrlLabelMouseUp() {
  if (Form_Alert) OpenTopPage();
}

void TForm_AlertWindow::OpenTopPage() {
  // The alert is acknowledged once the page is known to have opened (when it did not, the
  // main form has the popup say so).
  Form_Alert->OpenURL(ServiceTopUrl(), [](bool opened) {
    if (opened && Form_Alert) Form_Alert->Alerts().AcknowledgeNotification();
  });
}

void TForm_AlertWindow::CloseLabelMouseEnter() { SetUnderline(CloseLabel, true); }
void TForm_AlertWindow::CloseLabelMouseLeave() { SetUnderline(CloseLabel, false); }

void TForm_AlertWindow::CloseLabelClick() {
  if (Form_Alert) Form_Alert->Alerts().AcknowledgeNotification();
}

void TForm_AlertWindow::setVisible(bool visible) {
  // Hidden from outside (acknowledged, auto-hidden), also while it waits hidden: it no longer
  // waits to show. (A hidden widget's hide() sends it no hide event.)
  if (!visible && !steppingAside_) {
    wanted_ = false;
    placement_.Watch(false);
  }
  QWidget::setVisible(visible);
}

void TForm_AlertWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::KeepOffTaskbar(*this);  // a tool window of the tray program
  QWidget::showEvent(event);
  MarkShown();
  // The auto-hide countdown runs while the user can see the popup, from the moment it shows.
  if (!event->spontaneous() && wanted_ && Form_Alert) Form_Alert->Alerts().StartAlertWindowHideTimer();
  platform::RunHandler([this] { FormShow(); });
}

void TForm_AlertWindow::hideEvent(QHideEvent* event) {
  if (!event->spontaneous() && Form_Alert) Form_Alert->Alerts().StopAlertWindowHideTimer();
  QWidget::hideEvent(event);
  platform::RunHandler([this] { FormHide(); });
}

void TForm_AlertWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  const int key = VirtualKeyOf(*event);
  platform::RunHandler([this, key] { FormKeyUp(key); });
}

bool TForm_AlertWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool url = watched == UrlLabel;
  if (!url && watched != CloseLabel) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      platform::RunHandler([this, url] { url ? UrlLabelMouseEnter() : CloseLabelMouseEnter(); });
      break;
    case QEvent::Leave:
      platform::RunHandler([this, url] { url ? UrlLabelMouseLeave() : CloseLabelMouseLeave(); });
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      pressTooEarly_ = !TakesClicks();
      break;
    case QEvent::MouseButtonRelease: {
      // A click that began or ends within the first half second was meant for what was there.
      const bool tooEarly = pressTooEarly_ || !TakesClicks();
      pressTooEarly_ = false;
      if (tooEarly) return true;
      if (url) {
        platform::RunHandler([this] { UrlLabelMouseUp(); });
      } else {
        // A click: released over the label it was pressed on, with the left button.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && CloseLabel->rect().contains(mouse->position().toPoint())) {
          platform::RunHandler([this] { CloseLabelClick(); });
        }
      }
      return true;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

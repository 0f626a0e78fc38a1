/*
 * Tab sheets that carry a caption and a hint, a tab bar whose tabs all share one fixed width and
 * are drawn by a handler or by DrawPageTab, and a tab widget that installs that bar and reports
 * page changes. Every handler runs inside platform::RunHandler, so an exception from one is caught
 * there rather than escaping the Qt event. The change event is tied to currentChanged, so it fires
 * for SetActivePage as well as for the user's choice.
 */
#include "windows/PageControl.h"

#include "platform/ExceptionDisplay.h"
#include "windows/FocusMark.h"
#include "windows/Panel.h"

#include <QPainter>
#include <QStyleOptionTab>

TTabSheet::TTabSheet(const QString& caption, const QString& hint) : caption_(caption), hint_(hint) {
  // The hint is escaped by PlainToolTip, so any text in it shows as typed.
  setToolTip(PlainToolTip(hint));
}

void TTabSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (onShow_) platform::RunHandler([this] { onShow_(); });
}

TPageTabBar::TPageTabBar(QWidget* parent, int tabWidth) : QTabBar(parent), tabWidth_(tabWidth) {
  setExpanding(false);
  setDrawBase(false);
  setElideMode(Qt::ElideNone);
  setUsesScrollButtons(false);
  QFont face = font();
  face.setPixelSize(11);
  setFont(face);
}

// Every tab gets the same size whatever its caption: tabWidth_ wide and 18 pixels high.
QSize TPageTabBar::tabSizeHint(int /*index*/) const { return {tabWidth_, 18}; }

void TPageTabBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  for (int index = 0; index < count(); ++index) {
    const QRect rect = tabRect(index);
    const bool active = index == currentIndex();
    // With no draw handler every tab is filled white, active or not, so only a handler can show
    // which tab is active.
    if (onDrawTab_) {
      platform::RunHandler([&] { onDrawTab_(painter, index, rect, active); });
    } else {
      DrawPageTab(painter, rect, tabText(index), Qt::white);
    }
  }
  // Tab reaches the tabs; the arrow keys then choose the page.
  if (hasFocus() && currentIndex() >= 0) {
    // Inset by one pixel on each side so the mark stays inside the active tab.
    windows::DrawFocusMark(painter, tabRect(currentIndex()).adjusted(1, 1, -1, -1), Qt::black);
  }
}

TPageControl::TPageControl(QWidget* parent, int tabWidth) : QTabWidget(parent), tabs_(new TPageTabBar(this, tabWidth)) {
  setTabBar(tabs_);
  setDocumentMode(true);
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (onChange_) platform::RunHandler([this] { onChange_(); });
  });
}

void TPageControl::AddPage(TTabSheet* page) {
  const int index = addTab(page, page->Caption());
  setTabToolTip(index, PlainToolTip(page->Hint()));
}

// Null when the control has no pages; the cast assumes every page was added as a TTabSheet.
TTabSheet* TPageControl::ActivePage() const { return static_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page) { setCurrentWidget(page); }

void DrawPageTab(QPainter& painter, const QRect& rect, const QString& caption, const QColor& fill) {
  // save and restore keep this call's font and pen from carrying over to the next tab drawn with
  // the same painter.
  painter.save();
  painter.fillRect(rect, fill);
  QFont face = painter.font();
  face.setPointSize(8);
  painter.setFont(face);
  painter.setPen(Qt::black);
  // TextSingleLine shows line breaks in a caption as spaces.
  painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  painter.restore();
}

#pragma once
// The windows' page controls: button-like tabs of a fixed width drawn by the window (the
// active tab in the window's tab colour), pages that tell when they are shown, and a
// change event for a page the user chose. Tab reaches the tabs, which then mark the active one,
// and the arrow keys choose the page.
#include <QTabBar>
#include <QTabWidget>

#include <functional>

class TTabSheet : public QWidget {
 public:
  TTabSheet(const QString& caption, const QString& hint);
  QString Caption() const { return caption_; }
  QString Hint() const { return hint_; }
  void SetOnShow(std::function<void()> handler) { onShow_ = std::move(handler); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString caption_;
  QString hint_;
  std::function<void()> onShow_;
};

class TPageTabBar : public QTabBar {
 public:
  using DrawHandler = std::function<void(QPainter& painter, int index, const QRect& rect, bool active)>;
  TPageTabBar(QWidget* parent, int tabWidth);
  void SetOnDrawTab(DrawHandler handler) { onDrawTab_ = std::move(handler); }

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
  void paintEvent(QPaintEvent* event) override;

 private:
  int tabWidth_;
  DrawHandler onDrawTab_;
};

class TPageControl : public QTabWidget {
 public:
  TPageControl(QWidget* parent, int tabWidth);
  void AddPage(TTabSheet* page);
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);  // as the user would: the change event follows
  TPageTabBar* Tabs() const { return tabs_; }
  void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  TPageTabBar* tabs_;
  std::function<void()> onChange_;
};

// The tab look the windows share: the rectangle in the active colour or white, the
// caption at 8 points 2 pixels right of and below its corner.
void DrawPageTab(QPainter& painter, const QRect& rect, const QString& caption, const QColor& fill);

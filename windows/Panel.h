#pragma once
// The panels and labels of the windows: a caption (always plain text), a background
// colour, a bevel that can look raised or pressed, and the mouse events the windows' handlers
// hang on. Panels used as buttons click on the release of the left button inside them; made
// key-activated, Tab reaches them (a click does not take the focus), they are marked while they
// have the focus, and Enter or Space clicks them.
#include <QLabel>

#include <functional>

class TPanel : public QLabel {
 public:
  enum class Bevel { None, Raised, Lowered };
  using Handler = std::function<void()>;
  using ButtonHandler = std::function<void(Qt::MouseButton button)>;

  explicit TPanel(QWidget* parent = nullptr, const QString& caption = {});

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  void SetColor(const QColor& color);
  QColor Color() const { return color_; }
  void SetFontColor(const QColor& color);
  QColor FontColor() const { return fontColor_; }
  void SetPixelSize(int pixels);
  void SetBold(bool bold);
  void SetUnderline(bool underline);
  bool Underlined() const { return font().underline(); }
  void SetBevel(Bevel bevel);
  Bevel CurrentBevel() const { return bevel_; }
  void SetHint(const QString& hint);  // escaped: shown as plain text
  QString Hint() const { return hint_; }

  void SetOnClick(Handler handler) { onClick_ = std::move(handler); }
  void SetOnMouseDown(ButtonHandler handler) { onMouseDown_ = std::move(handler); }
  void SetOnMouseUp(ButtonHandler handler) { onMouseUp_ = std::move(handler); }
  void SetOnMouseEnter(Handler handler) { onEnter_ = std::move(handler); }
  void SetOnMouseLeave(Handler handler) { onLeave_ = std::move(handler); }
  void SetOnResize(Handler handler) { onResize_ = std::move(handler); }

  // What a click does: the click handler, inside platform::RunHandler.
  void Click();
  void SetKeyActivated(bool activated);
  // The menu key or Shift+F10 on the focused panel (as the right button would).
  void SetOnMenuKey(Handler handler) { onMenuKey_ = std::move(handler); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QColor color_;
  QColor fontColor_;
  Bevel bevel_ = Bevel::None;
  QString hint_;
  Handler onClick_;
  ButtonHandler onMouseDown_;
  ButtonHandler onMouseUp_;
  Handler onEnter_;
  Handler onLeave_;
  Handler onResize_;
  Handler onMenuKey_;
};

// A tool tip that shows the text as it is, whatever it holds.
QString PlainToolTip(const QString& text);

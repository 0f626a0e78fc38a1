#pragma once
// What a widget paints, as texts and filled rectangles in its own coordinates: the widget is
// rendered through its own paint code onto a device that keeps the drawing calls.
//
//   const PaintRecorder painted(*grid->viewport());
//   for (const PaintRecorder::Text& text : painted.texts) ... text.text, text.rect ...
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace testsupport {

class PaintRecorder : public QPaintDevice {
 public:
  struct Text {
    QString text;
    QRectF rect;  // from the left end of the baseline, the text's advance wide, ascent to descent
  };
  struct Fill {
    QRectF rect;
    QColor colour;
  };

  explicit PaintRecorder(QWidget& widget) : size_(widget.size()), engine_(std::make_unique<Engine>(*this)) {
    widget.render(this, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  ~PaintRecorder() override {
    // QPaintDevice's destructor asks the engine whether it is still painting.
    engine_.reset();
  }

  // The text drawn inside a rectangle (the runs whose left end is in it, joined from the left;
  // Qt draws a line of mixed scripts as several runs). Empty when nothing was drawn there.
  Text TextIn(const QRectF& area) const {
    std::vector<Text> runs;
    for (const Text& text : texts) {
      if (area.contains(text.rect.left(), text.rect.center().y())) runs.push_back(text);
    }
    std::sort(runs.begin(), runs.end(), [](const Text& a, const Text& b) { return a.rect.left() < b.rect.left(); });
    Text joined;
    for (const Text& run : runs) {
      joined.text += run.text;
      joined.rect = joined.rect.isNull() ? run.rect : joined.rect.united(run.rect);
    }
    return joined;
  }

  std::vector<Text> texts;
  std::vector<Fill> fills;

  QPaintEngine* paintEngine() const override { return engine_.get(); }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(PaintRecorder& recorder) : QPaintEngine(AllFeatures), recorder_(recorder) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyBrush) brush_ = state.brush();
      if (state.state() & DirtyTransform) transform_ = state.transform();
    }
    // Lines, shapes and pictures are not kept.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      const QRectF rect(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
      recorder_.texts.push_back({item.text(), transform_.mapRect(rect)});
    }
    void drawRects(const QRectF* rects, int count) override {
      for (int i = 0; i < count; ++i) {
        if (brush_.style() != Qt::NoBrush) recorder_.fills.push_back({transform_.mapRect(rects[i]), brush_.color()});
      }
    }
    void drawRects(const QRect* rects, int count) override {
      for (int i = 0; i < count; ++i) {
        const QRectF one(rects[i]);
        drawRects(&one, 1);
      }
    }

   private:
    PaintRecorder& recorder_;
    QBrush brush_;
    QTransform transform_;
  };

  QSize size_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace testsupport

/*
 * Checks that components::MeasuredLabel answers heightForWidth exactly as a plain QLabel set up
 * the same way, so that whatever it keeps between queries never goes stale. One test applies its
 * changes in sequence to a single pair of labels. The other builds a fresh pair for each case and
 * queries the measured label before making a change that QLabel handles without sending the label
 * an event.
 */
#include "components/MeasuredLabel.h"

#include "tests/QtApplication.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Each step changes both labels alike; afterwards the measured label answers every width as
// QLabel does, also a width it was asked about before the change, and no width (-1).
TEST(MeasuredLabel, AnswersAsQLabelAfterEachChange) {
  testing_support::QtApplication app;
  components::MeasuredLabel measured;
  QLabel plain;
  // The steps build on each other: each one applies on top of all earlier ones, so later steps run
  // with wrapping, a larger bold font, an indent and margins already set.
  const std::vector<std::pair<std::string, std::function<void(QLabel&)>>> steps = {
      {"wrapped text", [](QLabel& l) { l.setWordWrap(true), l.setText("新着コメントが3件、日記が12件あります"); }},
      {"same text again", [](QLabel& l) { l.setText("新着コメントが3件、日記が12件あります"); }},
      {"longer text", [](QLabel& l) { l.setText("新着コメントが3件、日記が12件、書き込みが7件、メッセージが1件あります"); }},
      {"larger font", [](QLabel& l) { QFont f = l.font(); f.setPixelSize(24), l.setFont(f); }},
      {"bold font", [](QLabel& l) { QFont f = l.font(); f.setBold(true), l.setFont(f); }},
      {"indent", [](QLabel& l) { l.setIndent(30); }},
      {"margin", [](QLabel& l) { l.setMargin(9); }},
      {"contents margins", [](QLabel& l) { l.setContentsMargins(20, 7, 25, 11); }},
      {"no wrap", [](QLabel& l) { l.setWordWrap(false); }},
      {"wrap again, short text", [](QLabel& l) { l.setWordWrap(true), l.setText("新着"); }},
  };
  for (const auto& [name, change] : steps) {
    change(measured);
    change(plain);
    // 60 and 120 come twice, so a repeated query of a width already answered in the same state
    // must still match, as must the first query of each width after a change.
    for (const int width : {-1, 60, 120, 240, 60, 600, 120}) {
      EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width)) << name << ", width " << width;
    }
  }
}

// Changes that send the label no event: each case sets both labels up alike, has the measured
// one answer for three widths, then makes one change to both.
TEST(MeasuredLabel, AnswersAsQLabelAfterChangesWithoutEvent) {
  testing_support::QtApplication app;
  // Declared outside the loop so that it outlives every label that takes it as buddy.
  QLabel buddy;
  using Step = std::function<void(QLabel&)>;
  const auto nothing = [](QLabel&) {};
  const auto plainText = [](QLabel& l) { l.setTextFormat(Qt::PlainText); };
  const std::vector<std::tuple<std::string, Step, Step>> cases = {
      {"plain format of a marked-up text", nothing, plainText},
      {"minimum width", nothing, [](QLabel& l) { l.setMinimumWidth(400); }},
      {"minimum height", nothing, [](QLabel& l) { l.setMinimumHeight(400); }},
      {"minimum height lowered", [](QLabel& l) { l.setMinimumHeight(400); }, [](QLabel& l) { l.setMinimumHeight(20); }},
      {"selectable plain text with a carriage return",
       [](QLabel& l) { l.setTextFormat(Qt::PlainText), l.setText("新着コメント\r3件"); },
       [](QLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
      {"buddy of a text with ampersands",
       [](QLabel& l) { l.setTextFormat(Qt::PlainText), l.setText(QString("&&&& ").repeated(30)); },
       [&buddy](QLabel& l) { l.setBuddy(&buddy); }},
      {"empty text, then cleared", [](QLabel& l) { l.setText(""); }, [](QLabel& l) { l.clear(); }},
      {"empty text, then a picture", [](QLabel& l) { l.setText(""); },
       [](QLabel& l) { QPixmap p(50, 300); p.fill(), l.setPixmap(p); }},
      {"style sheet", nothing, [](QLabel& l) { l.setStyleSheet("QLabel { font-size: 30px; padding: 12px; }"); }},
      {"frame", nothing, [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain), l.setLineWidth(6); }},
  };
  for (const auto& [name, setup, change] : cases) {
    components::MeasuredLabel measured;
    QLabel plain;
    // The cast gives the initializer list a single element type, QLabel*.
    for (QLabel* l : {static_cast<QLabel*>(&measured), &plain}) {
      l->setWordWrap(true);
      // The text has tags, a line break and an entity, so setting plain format afterwards changes
      // what is laid out.
      l->setText("<b>新着コメント</b>が3件、<br>日記が<big>12</big>件、書き込みが7件あります &lt;a&gt;");
      setup(*l);
    }
    // These answers are taken only so that the measured label has something of the old state to
    // keep; they are not compared.
    for (const int width : {60, 120, 240}) measured.heightForWidth(width);
    change(measured);
    change(plain);
    for (const int width : {60, 120, 240}) {
      EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width)) << name << ", width " << width;
    }
  }
}

}  // namespace

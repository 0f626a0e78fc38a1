#include "components/MeasuredLabel.h"

#include "tests/QtApplication.h"

#include <QFont>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each step changes both labels alike; afterwards the measured label answers every width as
// QLabel does, also a width it was asked about before the change.
TEST(MeasuredLabel, AnswersAsQLabelAfterEachChange) {
  testing_support::QtApplication app;
  components::MeasuredLabel measured;
  QLabel plain;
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
    for (const int width : {60, 120, 240, 60, 600, 120}) {
      EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width)) << name << ", width " << width;
    }
  }
}

}  // namespace

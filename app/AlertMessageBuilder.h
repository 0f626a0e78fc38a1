#pragma once
// The alert sentence and the summary it is made from. The sentence is UTF-8; where its length
// matters (the tray hint) it is measured in CP932 bytes, as the program always measured it.
#include "app/AlertSummary.h"
#include "service/pages/HomeInfo.h"

#include <string>

namespace jubo {

class CAlertMessageBuilder {
 public:
  // Zeroes out, then: the four counters, and a flag for every kind of item the result holds.
  static void Summarize(AlertSummary& out, const CHomeInfo& info);
  // Appends the sentence of the summary to text, e.g. "新着メッセージ(1) 新着日記 があります！".
  static void AppendAlertText(const AlertSummary& summary, std::string& text);
  // Summarize, then AppendAlertText.
  static void BuildMessage(const CHomeInfo& info, std::string& text);
};

}  // namespace jubo

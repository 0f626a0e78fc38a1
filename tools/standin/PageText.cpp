#include "tools/standin/PageText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace standin {

std::string EscapeHtml(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  // Quotes pass through unchanged, which is why the result must not go inside an attribute value.
  for (const char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      default: html += c;
    }
  }
  return html;
}

namespace {

// The number with at least two digits ("08").
std::string TwoDigits(int number) {
  char text[16];
  // %02d pads only up to two digits: 8 gives "08", while a longer number keeps all its digits.
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

}  // namespace

std::string MonthDayText(const platform::LocalTime& time) {
  return TwoDigits(time.month) + "月" + TwoDigits(time.day) + "日";
}

std::string DateText(const platform::LocalTime& time) { return std::to_string(time.year) + "年" + MonthDayText(time); }

std::string TimeText(const platform::LocalTime& time) { return TwoDigits(time.hour) + ":" + TwoDigits(time.minute); }

bool SameDay(const platform::LocalTime& a, const platform::LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

int QueryNumber(const Request& request, std::string_view name, int fallback) {
  const std::string text = request.QueryValue(name);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Empty text, trailing non-digits ("3x"), a value too large for int, zero and negatives ("-2")
  // all give the fallback.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < 1) return fallback;
  return number;
}

ListPage PageOfList(const Request& request, std::size_t count, std::size_t perPage) {
  ListPage page;
  page.number = QueryNumber(request, "page", 1);
  // Clamping to count makes a page past the end empty rather than out of range: with 25 items at
  // 10 per page, page 3 gives [20, 25) with more false, and page 5 gives [25, 25).
  page.first = std::min(count, (static_cast<std::size_t>(page.number) - 1) * perPage);
  page.end = std::min(count, page.first + perPage);
  page.more = page.end < count;
  return page;
}

std::string PageStart(std::string_view title) {
  // The declared charset is EUC-JP because Site::Encode converts the whole page text to that
  // encoding before sending it.
  std::string page =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ja\" xml:lang=\"ja\">\n"
      "<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\" />\n"
      "<title>[jubo] ";
  page += EscapeHtml(title);
  page +=
      "</title>\n"
      "</head>\n"
      "<body>\n"
      "<div id=\"page\">\n";
  return page;
}

std::string PageEnd() {
  return "<div id=\"footer\">\n"
         "<p class=\"copyright\">Copyright (C) 2004-2010 jubo, Inc. All rights reserved.</p>\n"
         "</div>\n"
         "</div>\n"
         "</body>\n"
         "</html>\n";
}

}  // namespace standin

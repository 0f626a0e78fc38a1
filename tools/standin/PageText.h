#pragma once
// Pieces of the service's pages that several stand-in pages write alike. UTF-8 text.
#include "platform/Clock.h"
#include "tools/standin/Request.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

// Plain text as HTML text (never inside an attribute): & < > become their character references.
std::string EscapeHtml(std::string_view text);

// "03月07日" of a time.
std::string MonthDayText(const platform::LocalTime& time);
// "2008年03月07日" of a time.
std::string DateText(const platform::LocalTime& time);
// "09:05" of a time.
std::string TimeText(const platform::LocalTime& time);

bool SameDay(const platform::LocalTime& a, const platform::LocalTime& b);

// A positive whole number of the query, or fallback when absent or not one.
int QueryNumber(const Request& request, std::string_view name, int fallback);

// The items [first, end) of a list shown perPage at a time, on the page that the query's
// "page" names (1 when absent); more tells whether a next page remains.
struct ListPage {
  int number = 1;
  std::size_t first = 0;
  std::size_t end = 0;
  bool more = false;
};
ListPage PageOfList(const Request& request, std::size_t count, std::size_t perPage);

// The head of a page up to its opened body, and the close of both.
std::string PageStart(std::string_view title);
std::string PageEnd();

}  // namespace standin

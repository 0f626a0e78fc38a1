#pragma once
// The date that heads a home-page item; -1 means the page gave none.
namespace jubo {

struct MonthDay {
  int month = -1;
  int day = -1;
};

}  // namespace jubo

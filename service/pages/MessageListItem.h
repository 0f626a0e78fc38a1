#pragma once
// One row of the inbox list.
#include <cstdint>
#include <string>

namespace jubo {

struct MessageListItem {
  bool operator==(const MessageListItem&) const = default;

  int month = 0;
  int day = 0;
  std::wstring subject;
  std::wstring sender;     // "---" when the row names none
  std::wstring messageId;  // lower-case hexadecimal digits
  std::int8_t state = 0;   // a MessageState
};

}  // namespace jubo

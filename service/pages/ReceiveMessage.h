#pragma once
// One received message as its page shows it.
#include <string>

namespace jubo {

struct ReceiveMessage {
  bool operator==(const ReceiveMessage&) const = default;

  int senderId = 0;
  std::wstring senderName;  // as the page's HTML has it
  std::wstring subject;     // as the page's HTML has it
  std::wstring body;        // plain text, lines ended by CR LF
  std::string messageId;    // the id it was read with: lower-case hexadecimal digits
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

}  // namespace jubo

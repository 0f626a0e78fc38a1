#pragma once
// The icons by which the inbox marks a message as opened, unopened or replied, and the
// states they stand for.
#include <cstdint>
#include <string>

#include "common/NeverDestroyed.h"
#include "service/http/ImageHost.h"

namespace jubo {

enum MessageState : std::int8_t { kMessageOpened = 0, kMessageUnopened = 1, kMessageReplied = 2 };

struct MessageStateMarkers {
  MessageStateMarkers() {
    const std::wstring head = L"<img src=\"http://" + std::wstring(kImageHost.begin(), kImageHost.end());
    opened = head + L"/img/basic/icon/message_opened.gif\" alt=\"開封済み\" />";
    unopened = head + L"/img/basic/icon/message_new.gif\" alt=\"未開封\" />";
    replied = head + L"/img/basic/icon/message_replied002.gif\" alt=\"返信済み\" />";
  }

  std::wstring opened;
  std::wstring unopened;
  std::wstring replied;
};

// Never destroyed: a worker left running at exit may still be reading a page.
inline const MessageStateMarkers& StateMarkers() { return NeverDestroyed<MessageStateMarkers>(); }

}  // namespace jubo

#pragma once
// The messages that reach the main form's window from the worker, and the result codes
// that the completion messages carry in wParam (lParam is always 0).
#include "platform/MessageSink.h"

#include <cstdint>

namespace jubo {

using platform::kWmApp;

// The worker has ended; wParam is 1 when an exception ended it, else 0.
inline constexpr std::uint32_t kWmHttpReadThreadTerminated = kWmApp + 2;

inline constexpr std::uint32_t kWmReadCommand = kWmApp + 3;
inline constexpr std::uint32_t kWmReadMyJuboCommand = kWmApp + 4;
inline constexpr std::uint32_t kWmSendMessageCommand = kWmApp + 5;
inline constexpr std::uint32_t kWmReadNewMessageCommand = kWmApp + 6;
inline constexpr std::uint32_t kWmReadInboxMessageListCommand = kWmApp + 7;
inline constexpr std::uint32_t kWmReadMessageCommand = kWmApp + 8;
inline constexpr std::uint32_t kWmReadFootprintCommand = kWmApp + 9;
inline constexpr std::uint32_t kWmReadLastLoginTimeCommand = kWmApp + 10;
inline constexpr std::uint32_t kWmDiaryPublishCommand = kWmApp + 11;
inline constexpr std::uint32_t kWmReadMyProfileCommand = kWmApp + 12;
inline constexpr std::uint32_t kWmReadCommunityCommand = kWmApp + 13;
inline constexpr std::uint32_t kWmReadTopicListCommand = kWmApp + 14;
inline constexpr std::uint32_t kWmDiffTopicListCommand = kWmApp + 15;
inline constexpr std::uint32_t kWmReadMyDiaryListCommand = kWmApp + 16;
inline constexpr std::uint32_t kWmReadCommnetListCommand = kWmApp + 17;
inline constexpr std::uint32_t kWmReadDiaryResListCommand = kWmApp + 18;
inline constexpr std::uint32_t kWmReadNewJuboDiaryListCommand = kWmApp + 19;
inline constexpr std::uint32_t kWmReadTopicBBSListCommand = kWmApp + 20;
inline constexpr std::uint32_t kWmReadTopicListForInfoCommand = kWmApp + 21;

inline constexpr platform::WParam kResultSuccess = 0;
inline constexpr platform::WParam kResultLoginFailed = 1;
inline constexpr platform::WParam kResultServerError = 2;  // the service's "500 Internal Server Error" page
inline constexpr platform::WParam kResultFailed = 3;

}  // namespace jubo

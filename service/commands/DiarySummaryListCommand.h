#pragma once
// What the three diary summary list commands share: one list read into the main form's
// vector, answered by the command's own message.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/DiarySummary.h"

namespace jubo {

class CDiarySummaryListCommand : public CBasicCommand {
 public:
  using Read = void (*)(const CAccount& account, std::vector<DiarySummary>& list);

 protected:
  // list belongs to the main form and is read there after the message.
  CDiarySummaryListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                           std::vector<DiarySummary>* list, Read read, std::uint32_t message);

  void Run() override;

 private:
  CAccount account_;
  std::vector<DiarySummary>* list_;
  Read read_;
};

}  // namespace jubo

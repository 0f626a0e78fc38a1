#pragma once
// What the settings store asks of the main form: restoring its working state and arming its
// timers once the settings are read, and the acknowledged home log that the settings file
// keeps the first entries of. The main form implements it; the store never names the form.
#include "service/pages/HomeLog.h"

class IOptionContainerOwner {
 public:
  virtual ~IOptionContainerOwner() = default;

  virtual void InitializeState() = 0;
  virtual void ImportCookiesAndStartTimers() = 0;
  // Load appends the file's entries to it; Save writes its first entries.
  virtual jubo::CHomeLog& AcknowledgedHomeLog() = 0;
};

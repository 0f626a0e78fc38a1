// Jubo Alert: one running copy per program folder; a second start ends at once, returning 0.
#include "app/Program.h"
#include "app/ProgramInstance.h"
#include "platform/ExceptionDisplay.h"
#include "platform/qt/Application.h"
#include "platform/qt/QtUiServices.h"
#include "service/http/ServiceEnvironment.h"
#include "shop/ShopEnvironment.h"
#include "state/ProgramFolder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  const ProgramInstance instance(jubo::SettingsFilePath());
  if (instance.AlreadyRunning()) {
    std::fputs(instance.AlreadyRunningLine().c_str(), stderr);
    return 0;
  }

  // Before any other thread runs: libcurl and the environment (the shop's keys and host for
  // the instant window's ranking panel too).
  jubo::StartServiceClient();
  StartShopClient();

  platform::TApplication::PreferXcbPlatform();
  platform::TApplication application(argc, argv);
  platform::QtUiServices uiServices;
  const platform::ScopedUiServices installedUiServices(uiServices);
  try {
    JuboAlertProgram program;
    program.Run();
    program.Shutdown();
  } catch (...) {
    platform::ShowException(std::current_exception());
    uiServices.WaitUntilClosed();  // the program has gone: the box stays until it is read
  }
  return 0;
}

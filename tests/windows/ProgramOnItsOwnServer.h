#pragma once
// The program with the test account, its check and visitor timers stopped: offscreen, or on an X
// server of the test's own (Xvfb) with the variables given. The server and its variables come
// before the program's fixture, so that the application object is made on them.
#include "tests/QtOwnThreads.h"
#include "tests/ScopedVariable.h"
#include "tests/app/ProgramFixture.h"
#include "tests/platform/qt/XvfbServer.h"

#include <QGuiApplication>

#include <optional>
#include <string>

namespace testsupport {

class OwnXServer {
 protected:
  OwnXServer(bool onXServer, const std::string& screen, testing_support::Variables more) {
    if (!onXServer) return;
    server.emplace(screen);
    if (!server->Available()) return;
    more.insert(more.begin(), {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", server->Display()}});
    variables.emplace(std::move(more));
  }

  std::optional<testing_support::XvfbServer> server;
  std::optional<testing_support::ScopedVariables> variables;
};

class ProgramOnItsOwnServer : public OwnXServer, public ProgramTest {
 protected:
  // Offscreen where onXServer is false.
  explicit ProgramOnItsOwnServer(bool onXServer, const std::string& screen = "320x240x24",
                                 testing_support::Variables more = {})
      : OwnXServer(onXServer, screen, std::move(more)) {}

  void SetUp() override {
    if (server) {
      if (!server->Available()) GTEST_SKIP() << "Xvfb is not installed";
      JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
      ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
    started_ = true;
    ProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
  }
  void TearDown() override {
    if (started_) ProgramTest::TearDown();
  }

 private:
  bool started_ = false;
};

}  // namespace testsupport

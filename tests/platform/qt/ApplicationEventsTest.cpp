/*
 * Checks TApplicationEvents. It reports activation and deactivation once per change of state, and
 * it reports minimising only when the last shown window is minimised. An exception from a handler
 * is shown through the installed UI services, with a period added.
 */
#include "platform/qt/ApplicationEvents.h"

#include "platform/ExceptionDisplay.h"
#include "platform/RecordingUiServices.h"
#include "tests/QtApplication.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class ApplicationEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each handler appends its own letter, so the order of calls is checked as one string.
    events.SetOnActivate([this] { log += "A"; });
    events.SetOnDeactivate([this] { log += "D"; });
    events.SetOnMinimize([this] { log += "M"; });
  }

  testing_support::QtApplication app;
  platform::TApplicationEvents events;
  std::string log;
};

TEST_F(ApplicationEventsTest, ActivationIsReportedOncePerChange) {
  events.ApplicationStateChanged(Qt::ApplicationActive);
  events.ApplicationStateChanged(Qt::ApplicationActive);
  events.ApplicationStateChanged(Qt::ApplicationInactive);
  // Hidden after Inactive is still a state that is not active, so no second D is logged.
  events.ApplicationStateChanged(Qt::ApplicationHidden);  // still not active
  events.ApplicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(log, "ADA");
}

TEST_F(ApplicationEventsTest, TheApplicationIsMinimisedWhenItsLastShownWindowIs) {
  int minimised = 0;
  events.SetOnMinimize([&minimised] { ++minimised; });
  // The window named hidden is never shown, so it never holds back the minimise.
  QWidget first, second, hidden;
  first.show();
  second.show();
  first.showMinimized();
  // Lets the window state changes reach the events object before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(minimised, 0);  // the second window is still up
  second.showMinimized();
  QCoreApplication::processEvents();
  EXPECT_EQ(minimised, 1);
}

TEST_F(ApplicationEventsTest, AHandlersExceptionIsShown) {
  platform::RecordingUiServices ui;
  const platform::ScopedUiServices installed(ui);
  events.SetOnActivate([] { throw std::runtime_error("broken"); });
  events.ApplicationStateChanged(Qt::ApplicationActive);
  ASSERT_EQ(ui.Shown().size(), 1u);
  // The exception's message is shown with a period appended.
  EXPECT_EQ(ui.Shown()[0].text, "broken.");
}

}  // namespace

/*
 * Tests that the global hot key grabs keys on an X server and reports presses of them. A default
 * GlobalHotKey has no X connection to use. The fixture starts an Xvfb server and opens two clients
 * on it: the program's connection, which each GlobalHotKey is given, and an OtherXClient. The
 * other client tells which keys the program holds by trying to grab them itself, and it types keys
 * through XTEST. Deliver passes the program's queued events to nativeEventFilter, then runs Qt's
 * posted events, and collects the ids the handler was called with.
 */
#include "platform/qt/GlobalHotKey.h"

#include "platform/qt/VirtualKeys.h"
#include "tests/QtApplication.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/platform/qt/XvfbServer.h"

#include <QCoreApplication>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Key code 0x4A with the Ctrl and Alt flags or'ed in; the tests expect it to grab XK_j under
// Control plus Mod1.
constexpr int kCtrlAltJ = 0x4A | platform::kHotKeyCtrl | platform::kHotKeyAlt;
constexpr int kCtrlK = 0x4B | platform::kHotKeyCtrl;
// The X modifier mask that a Ctrl+Alt hot key is expected to grab: Control plus Mod1.
constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

struct ConnectionCloser {
  // Lets unique_ptr call xcb_disconnect when a connection goes out of scope.
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// Under the offscreen platform there is no X connection, so Available is false and Register
// refuses even a well-formed code.
TEST(GlobalHotKey, WithoutAnXConnectionNothingIsRegistered) {
  testing_support::QtApplication app;  // offscreen
  platform::GlobalHotKey hotKey;
  EXPECT_FALSE(hotKey.Available());
  EXPECT_FALSE(hotKey.Register(1, kCtrlAltJ));
}

// Two clients of one Xvfb server: the program (grabbing) and another program.
class GlobalHotKeyOnX : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    // The connection is owned by program before its error is checked, so it is disconnected even
    // when that assert fails.
    program.reset(xcb_connect(server.Display().c_str(), nullptr));
    other = std::make_unique<testing_support::OtherXClient>(server.Display());
    ASSERT_EQ(xcb_connection_has_error(program.get()), 0);
    ASSERT_TRUE(other->Connected());
    // The root comes from the other client, so both clients grab on the same root window.
    root = other->Root();
  }

  xcb_keycode_t KeycodeOf(xcb_keysym_t keysym) { return other->KeycodeOf(keysym); }
  // True only when the other client can grab keysym with exactly these modifiers, that is, when
  // the program does not hold that combination.
  bool OtherCanGrab(xcb_keysym_t keysym, std::uint16_t modifiers) {
    return other->CanGrab(program.get(), keysym, modifiers);
  }
  void Type(std::initializer_list<xcb_keysym_t> keys) { other->Press(keys); }

  // Hands the program's X events to the hot key, as Qt does with its own, then runs what
  // it posted; returns the ids heard.
  std::vector<int> Deliver(platform::GlobalHotKey& hotKey) {
    // Cleared first, so the result holds only the ids from this delivery.
    heard.clear();
    // After the round trip every event the server made so far has been sent, so the non-blocking
    // poll drains all of them.
    testing_support::RoundTrip(program.get());
    while (xcb_generic_event_t* event = xcb_poll_for_event(program.get())) {
      hotKey.nativeEventFilter("xcb_generic_event_t", event, nullptr);
      // The event was allocated by xcb_poll_for_event, so it is freed here after filtering.
      std::free(event);
    }
    // The handler runs from a posted event, so heard fills here and not inside nativeEventFilter.
    QCoreApplication::sendPostedEvents();
    return heard;
  }

  std::vector<int> heard;
  testing_support::QtApplication app;
  testing_support::XvfbServer server;
  // Declared after server, so the connections are destroyed before the server is.
  Connection program;
  std::unique_ptr<testing_support::OtherXClient> other;
  xcb_window_t root = 0;
};

TEST_F(GlobalHotKeyOnX, HoldsTheKeyInEveryLockStateUntilUnregistered) {
  platform::GlobalHotKey hotKey(program.get(), root);
  ASSERT_TRUE(hotKey.Register(1, kCtrlAltJ));
  // One registration must hold the key with no lock, with CapsLock, and with NumLock and CapsLock
  // together, while Control alone stays free.
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_LOCK));
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK));
  EXPECT_TRUE(OtherCanGrab(XK_j, XCB_MOD_MASK_CONTROL));

  hotKey.Unregister(1);
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));
  // Once unregistered, the id can take a different key.
  EXPECT_TRUE(hotKey.Register(1, kCtrlK));
  EXPECT_FALSE(OtherCanGrab(XK_k, XCB_MOD_MASK_CONTROL));
}

TEST_F(GlobalHotKeyOnX, ARegistrationUnderAHeldIdReplacesItsKey) {
  platform::GlobalHotKey hotKey(program.get(), root);
  hotKey.SetOnHotKey([this](int id) { heard.push_back(id); });
  ASSERT_TRUE(hotKey.Register(1, kCtrlAltJ));
  // Registering the key the id already holds succeeds and keeps the grab.
  EXPECT_TRUE(hotKey.Register(1, kCtrlAltJ));  // the key it holds: kept
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));

  EXPECT_TRUE(hotKey.Register(1, kCtrlK));
  EXPECT_FALSE(OtherCanGrab(XK_k, XCB_MOD_MASK_CONTROL));
  // Moving the id to Ctrl+K must free Ctrl+Alt+J in each lock state.
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));  // released, in every lock state
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_LOCK));
  Type({XK_Control_L, XK_Alt_L, XK_j});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{});
  Type({XK_Control_L, XK_k});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{1});

  // A key another program holds is refused: the id keeps its key.
  Connection holder(xcb_connect(server.Display().c_str(), nullptr));
  // The holder grabs Ctrl+Alt+J; a null error from the checked request proves the grab took.
  ASSERT_EQ(xcb_request_check(holder.get(), xcb_grab_key_checked(holder.get(), 1, root, kCtrlAlt, KeycodeOf(XK_j),
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            nullptr);
  // Refused because the key is held elsewhere; id 1 keeps Ctrl+K, which still fires below.
  EXPECT_FALSE(hotKey.Register(1, kCtrlAltJ));
  EXPECT_FALSE(OtherCanGrab(XK_k, XCB_MOD_MASK_CONTROL));
  Type({XK_Control_L, XK_k});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{1});
}

TEST_F(GlobalHotKeyOnX, AKeyAnotherProgramHoldsIsRefusedAndLeftToIt) {
  Connection holder(xcb_connect(server.Display().c_str(), nullptr));
  ASSERT_EQ(xcb_request_check(holder.get(), xcb_grab_key_checked(holder.get(), 1, root, kCtrlAlt, KeycodeOf(XK_j),
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            nullptr);
  platform::GlobalHotKey hotKey(program.get(), root);
  // The grab is refused for the unlocked combination, which another client holds.
  EXPECT_FALSE(hotKey.Register(1, kCtrlAltJ));
  // The holder keeps its grab, and the program took none of the lock states.
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));
  // The lock-state variants stay free, so no partial grab is left behind.
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_LOCK));
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_2));
}

TEST_F(GlobalHotKeyOnX, APressCallsTheHandlerWithItsIdAlsoWithNumLockOn) {
  platform::GlobalHotKey hotKey(program.get(), root);
  hotKey.SetOnHotKey([this](int id) { heard.push_back(id); });
  ASSERT_TRUE(hotKey.Register(1, kCtrlAltJ));

  Type({XK_Control_L, XK_Alt_L, XK_j});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{1});

  // Toggles NumLock in the server, so the next press carries Mod2 in its state.
  Type({XK_Num_Lock});  // NumLock on
  Type({XK_Control_L, XK_Alt_L, XK_j});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{1});

  // Without Alt the modifiers differ, so nothing fires.
  Type({XK_Control_L, XK_j});  // other modifiers: not the hot key
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{});
}

TEST_F(GlobalHotKeyOnX, ACodeWithOnlyModifiersRegistersNoKey) {
  platform::GlobalHotKey hotKey(program.get(), root);
  // A code with only modifier flags is accepted but grabs no key.
  EXPECT_TRUE(hotKey.Register(1, platform::kHotKeyCtrl));
  EXPECT_TRUE(OtherCanGrab(XK_j, XCB_MOD_MASK_CONTROL));
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));
}

}  // namespace

#include "platform/qt/GlobalHotKey.h"

#include "platform/qt/VirtualKeys.h"
#include "tests/QtApplication.h"
#include "tests/platform/qt/XvfbServer.h"

#include <QCoreApplication>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kCtrlAltJ = 0x4A | platform::kHotKeyCtrl | platform::kHotKeyAlt;
constexpr int kCtrlK = 0x4B | platform::kHotKeyCtrl;
constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

struct ConnectionCloser {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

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
    program.reset(xcb_connect(server.Display().c_str(), nullptr));
    other.reset(xcb_connect(server.Display().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(program.get()), 0);
    ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
    root = xcb_setup_roots_iterator(xcb_get_setup(program.get())).data->root;
    symbols = xcb_key_symbols_alloc(other.get());
  }
  void TearDown() override {
    if (symbols) xcb_key_symbols_free(symbols);
  }

  xcb_keycode_t KeycodeOf(xcb_keysym_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
  }

  // Whether the other program may grab the key: not while this one holds it. The server
  // orders the requests of one client only: what the program has sent (an ungrab is not
  // answered) is waited for first, or the other's grab may be served before it.
  bool OtherCanGrab(xcb_keysym_t keysym, std::uint16_t modifiers) {
    RoundTrip(program.get());
    const xcb_keycode_t key = KeycodeOf(keysym);
    xcb_generic_error_t* error = xcb_request_check(
        other.get(), xcb_grab_key_checked(other.get(), 1, root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
      std::free(error);
      return false;
    }
    xcb_ungrab_key(other.get(), key, root, modifiers);
    xcb_flush(other.get());
    return true;
  }

  void Type(std::initializer_list<xcb_keysym_t> keys) {
    for (xcb_keysym_t key : keys) xcb_test_fake_input(other.get(), XCB_KEY_PRESS, KeycodeOf(key), XCB_CURRENT_TIME, root, 0, 0, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
      xcb_test_fake_input(other.get(), XCB_KEY_RELEASE, KeycodeOf(*key), XCB_CURRENT_TIME, root, 0, 0, 0);
    }
    RoundTrip(other.get());
  }

  // Once the reply is in, every event the server made before it is in too.
  static void RoundTrip(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }

  // Hands the program's X events to the hot key, as Qt does with its own, then runs what
  // it posted; returns the ids heard.
  std::vector<int> Deliver(platform::GlobalHotKey& hotKey) {
    heard.clear();
    RoundTrip(program.get());
    while (xcb_generic_event_t* event = xcb_poll_for_event(program.get())) {
      hotKey.nativeEventFilter("xcb_generic_event_t", event, nullptr);
      std::free(event);
    }
    QCoreApplication::sendPostedEvents();
    return heard;
  }

  std::vector<int> heard;
  testing_support::QtApplication app;
  testing_support::XvfbServer server;
  Connection program, other;
  xcb_window_t root = 0;
  xcb_key_symbols_t* symbols = nullptr;
};

TEST_F(GlobalHotKeyOnX, HoldsTheKeyInEveryLockStateUntilUnregistered) {
  platform::GlobalHotKey hotKey(program.get(), root);
  ASSERT_TRUE(hotKey.Register(1, kCtrlAltJ));
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_LOCK));
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK));
  EXPECT_TRUE(OtherCanGrab(XK_j, XCB_MOD_MASK_CONTROL));

  hotKey.Unregister(1);
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));
  EXPECT_TRUE(hotKey.Register(1, kCtrlK));
  EXPECT_FALSE(OtherCanGrab(XK_k, XCB_MOD_MASK_CONTROL));
}

TEST_F(GlobalHotKeyOnX, ARegistrationUnderAHeldIdReplacesItsKey) {
  platform::GlobalHotKey hotKey(program.get(), root);
  hotKey.SetOnHotKey([this](int id) { heard.push_back(id); });
  ASSERT_TRUE(hotKey.Register(1, kCtrlAltJ));
  EXPECT_TRUE(hotKey.Register(1, kCtrlAltJ));  // the key it holds: kept
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));

  EXPECT_TRUE(hotKey.Register(1, kCtrlK));
  EXPECT_FALSE(OtherCanGrab(XK_k, XCB_MOD_MASK_CONTROL));
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));  // released, in every lock state
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_LOCK));
  Type({XK_Control_L, XK_Alt_L, XK_j});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{});
  Type({XK_Control_L, XK_k});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{1});

  // A key another program holds is refused: the id keeps its key.
  Connection holder(xcb_connect(server.Display().c_str(), nullptr));
  ASSERT_EQ(xcb_request_check(holder.get(), xcb_grab_key_checked(holder.get(), 1, root, kCtrlAlt, KeycodeOf(XK_j),
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            nullptr);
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
  EXPECT_FALSE(hotKey.Register(1, kCtrlAltJ));
  // The holder keeps its grab, and the program took none of the lock states.
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_LOCK));
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt | XCB_MOD_MASK_2));
}

TEST_F(GlobalHotKeyOnX, APressCallsTheHandlerWithItsIdAlsoWithNumLockOn) {
  platform::GlobalHotKey hotKey(program.get(), root);
  hotKey.SetOnHotKey([this](int id) { heard.push_back(id); });
  ASSERT_TRUE(hotKey.Register(1, kCtrlAltJ));

  Type({XK_Control_L, XK_Alt_L, XK_j});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{1});

  Type({XK_Num_Lock});  // NumLock on
  Type({XK_Control_L, XK_Alt_L, XK_j});
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{1});

  Type({XK_Control_L, XK_j});  // other modifiers: not the hot key
  EXPECT_EQ(Deliver(hotKey), std::vector<int>{});
}

TEST_F(GlobalHotKeyOnX, ACodeWithOnlyModifiersRegistersNoKey) {
  platform::GlobalHotKey hotKey(program.get(), root);
  EXPECT_TRUE(hotKey.Register(1, platform::kHotKeyCtrl));
  EXPECT_TRUE(OtherCanGrab(XK_j, XCB_MOD_MASK_CONTROL));
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));
}

}  // namespace

#pragma once
// Tells the repeats of a key held down from new presses, from the key events the X server sends the
// program. The program asks the server for XKB's detectable auto-repeat (HeldKeys.h): a held key
// then comes as its press, the server's repeats as further presses, and one release when it is let
// go. Qt marks none of those presses as a repeat: a press of a key already down is one.
//
// It is given every key event the server sends, also those that Qt then drops (for a window that a
// modal one blocks); not those the server sends other programs. A key let go while the keyboard
// was elsewhere (another program's window, the window manager's keys) stays down here until the
// keyboard, as the server has it once the focus is back, says otherwise.
#include <QtGlobal>

#include <bitset>
#include <cstdint>
#include <deque>
#include <utility>

namespace platform {

class KeyRepeats {
 public:
  // X11's key codes.
  static constexpr int kKeys = 256;
  using Keys = std::bitset<kKeys>;

  // Give each key event the server sends, in order. sent: the event came from another client
  // (SendEvent), not from the keyboard, which knows nothing of it.
  void Pressed(std::uint8_t code, std::uint32_t time, bool sent);
  void Released(std::uint8_t code);
  // The keys down on the keyboard now, as the server has it: those down here that are not were let
  // go where the program did not see it. A key that a client's event pressed stays down.
  void StillDown(const Keys& keyboard);

  // Whether the press that a window got, by its scan code (the key code) and time, repeats a key
  // held down. Asked once for each press.
  bool Repeats(quint32 code, quint64 time);

 private:
  // The repeats told by the stream and not yet asked about: Qt reads what has come before it
  // hands the first of it to a window, and drops some of it.
  static constexpr std::size_t kRemembered = 256;

  Keys down_;
  Keys sent_;  // pressed by a client's event
  std::deque<std::pair<std::uint8_t, std::uint32_t>> repeats_;
};

}  // namespace platform

#pragma once
// The one object of a type for the rest of the process: built on first use (thread-safe) and
// never destroyed, because a worker thread left running at exit (after a join that timed out)
// may still use it while static objects are being destroyed. For patterns, page texts and
// process-wide settings. There is one object per type in the whole program: give each use a
// type of its own (in an unnamed namespace) unless it is meant to be shared.
template <class T>
T& NeverDestroyed() {
  static T& object = *new T;
  return object;
}

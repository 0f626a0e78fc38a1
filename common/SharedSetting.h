#pragma once
// A value that the main thread sets and other threads read: each read is a whole copy taken
// under a lock. Process-wide settings keep one in NeverDestroyed, inside a type of their own.
#include <mutex>
#include <utility>

template <class T>
class SharedSetting {
 public:
  SharedSetting() = default;
  explicit SharedSetting(T value) : value_(std::move(value)) {}
  SharedSetting(const SharedSetting&) = delete;
  SharedSetting& operator=(const SharedSetting&) = delete;

  T Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void Set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

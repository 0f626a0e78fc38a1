#pragma once
// Shared ownership of one heap object with a separate count. Each statement and cursor has one
// owner, a local of the operation that made it; copies share the object.
#include <atomic>
#include <cstdint>
#include <utility>

namespace sqlite3plus {

template <class T>
class SqliteSmartPtr {
 public:
  SqliteSmartPtr() noexcept = default;
  explicit SqliteSmartPtr(T* object) : object_(object), count_(object ? new std::atomic<std::int32_t>(1) : nullptr) {}
  SqliteSmartPtr(const SqliteSmartPtr& other) noexcept : object_(other.object_), count_(other.count_) {
    if (count_) count_->fetch_add(1, std::memory_order_relaxed);
  }
  SqliteSmartPtr(SqliteSmartPtr&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)), count_(std::exchange(other.count_, nullptr)) {}
  SqliteSmartPtr& operator=(SqliteSmartPtr other) noexcept {
    std::swap(object_, other.object_);
    std::swap(count_, other.count_);
    return *this;
  }
  ~SqliteSmartPtr() { release(); }

  // Gives up this owner's share; the last share deletes the object. Returns the old pointer
  // (dangling when this was the last share) and leaves this pointer null.
  T* release() noexcept {
    T* old = object_;
    if (count_ && count_->fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete object_;
      delete count_;
    }
    object_ = nullptr;
    count_ = nullptr;
    return old;
  }

  T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  // Whether a count exists (false for a pointer made from null).
  bool hasCount() const noexcept { return count_ != nullptr; }

 private:
  T* object_ = nullptr;
  std::atomic<std::int32_t>* count_ = nullptr;
};

}  // namespace sqlite3plus

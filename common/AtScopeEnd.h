#pragma once
// Runs a function when it goes out of scope, also when an exception passes: what a handler
// must do at its end (clear a pending flag, arm a timer) happens however the handler ends.
#include <utility>

template <class Function>
class AtScopeEnd {
 public:
  explicit AtScopeEnd(Function function) : function_(std::move(function)) {}
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;
  ~AtScopeEnd() { function_(); }

 private:
  Function function_;
};

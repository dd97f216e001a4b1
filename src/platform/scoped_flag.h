#pragma once
// Sets a flag while it lives and puts back what it was, whatever way the scope ends: the
// program's "while this runs" flags, which a nested use must not clear early.

namespace vm {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = was_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace vm

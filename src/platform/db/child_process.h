#pragma once
// Runs a piece of work in a child process of its own and collects what it writes, so that a
// library that may crash, loop or exhaust memory on damaged input cannot take the program with
// it. The work gets a file descriptor to write to; the parent reads until the child ends, the
// time limit passes or the output grows past its limit.
#include <QByteArray>
#include <chrono>
#include <functional>

namespace vm::db {

struct ChildLimits {
  std::chrono::milliseconds time{20000};
  qint64 outputBytes = 512LL << 20;
};

struct ChildResult {
  enum class End {
    Exited,    // the child ended by itself; exitCode holds its status
    Signalled, // the child was ended by a signal (a crash); signal holds it
    TimedOut,  // the time limit passed and the child was killed
    TooLarge,  // the output passed its limit and the child was killed
    NotStarted // no child could be made (no process or pipe left)
  };
  End end = End::NotStarted;
  int exitCode = 0;
  int signal = 0;
  QByteArray output;
};

// The work runs in a forked copy of this process: it must only compute and write to the
// descriptor (no windows, no shared database handles), and it ends with the child. Standard
// input, output and error of the child are /dev/null; core dumps are off.
ChildResult RunInChild(const std::function<void(int fd)>& work, const ChildLimits& limits);

// Writes all of a buffer to a descriptor, retrying short writes; false when the reader is gone.
bool WriteAll(int fd, const char* data, size_t size);

}  // namespace vm::db

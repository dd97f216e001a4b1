#include "platform/db/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace vm::db {

namespace {

// How much address space the child may add to what it inherits: enough for any table of a
// lens library many times over, little enough that a runaway allocation fails fast.
constexpr rlim_t kChildExtraAddressSpace = rlim_t{2} << 30;

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// Runs in the child between fork and the work: only plain system calls.
void PrepareChild(int readFd, std::chrono::milliseconds limit) {
  close(readFd);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (null > STDERR_FILENO) close(null);
  }
  rlimit core{0, 0};
  setrlimit(RLIMIT_CORE, &core);
  // The sanitizer reserves terabytes of address space up front; a limit would stop it.
  if (!UnderAddressSanitizer()) {
    long pages = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
      if (fscanf(f, "%ld", &pages) != 1) pages = 0;
      fclose(f);
    }
    if (pages > 0) {
      rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                     kChildExtraAddressSpace;
      rlimit as{limit, limit};
      setrlimit(RLIMIT_AS, &as);
    }
  }
  signal(SIGPIPE, SIG_DFL);
  // Ends a child left looping after its parent is gone.
  alarm(static_cast<unsigned>(limit.count() / 1000 + 5));
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

ChildResult RunInChild(const std::function<void(int fd)>& work, const ChildLimits& limits) {
  ChildResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (pid == 0) {
    PrepareChild(fds[0], limits.time);
    int status = 0;
    try {
      work(fds[1]);
    } catch (...) {
      status = 2;
    }
    close(fds[1]);
    _exit(status);  // no exit handlers: they belong to the parent
  }

  close(fds[1]);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + limits.time;
  result.end = ChildResult::End::Exited;
  char buffer[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      result.end = ChildResult::End::TimedOut;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;  // the child closed its end: it has finished or died
    if (result.output.size() + n > limits.outputBytes) {
      result.end = ChildResult::End::TooLarge;
      break;
    }
    result.output.append(buffer, n);
  }
  close(fds[0]);
  if (result.end != ChildResult::End::Exited) kill(pid, SIGKILL);
  int status = WaitFor(pid);
  if (result.end == ChildResult::End::Exited) {
    if (WIFSIGNALED(status)) {
      result.end = ChildResult::End::Signalled;
      result.signal = WTERMSIG(status);
    } else {
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  return result;
}

}  // namespace vm::db

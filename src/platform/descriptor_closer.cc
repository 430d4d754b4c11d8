#include "platform/descriptor_closer.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <system_error>

namespace platform {

DescriptorCloser::~DescriptorCloser() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void DescriptorCloser::Close(int fd) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      // The thread takes no signal: they stay with the program's own thread, which holds them
      // back while it saves.
      sigset_t all;
      sigset_t before;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &before);
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        ::close(fd);
        return;
      }
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    waiting_.push_back(fd);
  }
  wake_.notify_one();
}

void DescriptorCloser::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left
    const int fd = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    ::close(fd);
    lock.lock();
  }
}

}  // namespace platform

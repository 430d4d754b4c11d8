#include "platform/descriptor_closer.h"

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
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        ::close(fd);
        return;
      }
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

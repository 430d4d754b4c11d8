// DescriptorCloser: closes file descriptors on a thread of its own. RealFileSystem hands it the
// last descriptor of a large file whose name it has just removed, so that the system frees the
// file's blocks and cached pages while the program goes on, instead of in the caller's Remove.
#ifndef FRISTWARTE_PLATFORM_DESCRIPTOR_CLOSER_H_
#define FRISTWARTE_PLATFORM_DESCRIPTOR_CLOSER_H_

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

class DescriptorCloser {
 public:
  DescriptorCloser() = default;
  // Closes what is still waiting, then ends the thread.
  ~DescriptorCloser();
  DescriptorCloser(const DescriptorCloser&) = delete;
  DescriptorCloser& operator=(const DescriptorCloser&) = delete;

  // The descriptor is closed soon; its result is of no interest to anyone (the file has no name
  // any more). When no thread can be had it is closed at once. The thread blocks every signal.
  void Close(int fd);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<int> waiting_;
  bool stopping_ = false;
  std::thread thread_;  // started by the first Close
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_DESCRIPTOR_CLOSER_H_

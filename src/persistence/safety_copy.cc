#include "persistence/safety_copy.h"

#include <string>
#include <utility>
#include <vector>

#include "persistence/file_access.h"
#include "persistence/record_file.h"
#include "platform/io_error.h"

namespace persistence {
namespace {

// The report of a failed step in building a real copy, up to its code.
std::string CopyFailure(ReplaceStep step) {
  switch (step) {
    case ReplaceStep::kCreate:
      return "Safety-Fehler 2 IOResult=";
    case ReplaceStep::kFlush:
    case ReplaceStep::kClose:
      return "Safety-Fehler 3 IOResult=";
    case ReplaceStep::kRename:
    case ReplaceStep::kFlushDirectory:
      break;
  }
  return "Safety-Fehler 4 IOResult=";
}

}  // namespace

std::string SafetyCopyName(const std::string& file_name) {
  std::string name = file_name;
  if (!name.empty() && name.back() == '.') name.pop_back();
  const size_t slash = name.find_last_of('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot >= base) {
    const size_t following = name.size() - dot - 1;
    if (following >= 1 && following <= 3) {
      name[dot + 1] = name[dot + 1] == '$' ? '&' : '$';
      return name;
    }
  }
  return name + "$00";
}

SafetyCopy::SafetyCopy(platform::FileSystem& fs, platform::Console& console,
                       std::string data_name, std::string copy_name)
    : fs_(fs),
      console_(console),
      data_name_(std::move(data_name)),
      copy_name_(std::move(copy_name)) {}

SafetyCopy::Outcome SafetyCopy::Make(int data, bool write_failure_reported) {
  // The flushed contents first: the copy must not depend on bytes still held for the data file.
  // A file system without links, or a failure on the way, falls back to copying.
  if (data >= 0 && fs_.Sync(data) == 0 && fs_.Link(data_name_, copy_name_) == 0) {
    linked_ = true;
    const int error = fs_.SyncDirectoryOf(copy_name_);
    if (error == 0) return {};
    console_.WriteLine("Safety-Fehler 4 IOResult=" + std::to_string(platform::IoErrorCode(error)));
    return Outcome::Reported();
  }
  return CopyFrom(data, write_failure_reported);
}

SafetyCopy::Outcome SafetyCopy::BreakLink() {
  if (!break_failure_.ok()) return break_failure_;
  if (!linked_) return {};
  // Nothing has changed since the link, so the data file still shows the contents as they stood
  // before the first change.
  int source = -1;
  const int error = fs_.Open(data_name_, platform::OpenMode::kReadOnly, &source);
  if (error != 0) {
    console_.WriteLine("Safety-Fehler 2 IOResult=" +
                       std::to_string(platform::IoErrorCode(error)));
    break_failure_ = Outcome::Reported();
    return break_failure_;
  }
  // The real copy replaces the second name in one rename, so the name always holds the old
  // contents in full.
  Outcome outcome = CopyFrom(source, false);
  fs_.Close(source);
  if (outcome.ok()) {
    linked_ = false;
  } else {
    break_failure_ = outcome;
  }
  return outcome;
}

SafetyCopy::Outcome SafetyCopy::CopyFrom(int source, bool write_failure_reported) {
  Outcome fatal{Outcome::kFatal, 0, {}};
  auto copy_bytes = [&](int copy) {
    std::vector<char> buffer(kTransferBlock);
    size_t got = 0;
    do {
      got = 0;
      int error = fs_.Read(source, buffer.data(), buffer.size(), &got);
      if (error != 0) {
        fatal.host_error = error;
        fatal.fatal_name = data_name_;
        return false;
      }
      size_t put = 0;
      error = fs_.Write(copy, buffer.data(), got, &put);
      if (error != 0) {
        fatal.host_error = error;
        fatal.fatal_name = copy_name_;
        return false;
      }
      if (put != got) return false;
    } while (got == buffer.size());
    return true;
  };
  bool reported = false;
  auto report = [&](ReplaceStep step, int code) {
    // On the way to a fatal stop the stop is the report.
    if (!fatal.fatal_name.empty()) return;
    reported = true;
    console_.WriteLine(CopyFailure(step) + std::to_string(code));
  };
  // Built under its own temporary name, so that a file under the copy's name is always complete,
  // and no more open to others than the data file.
  const bool copied = ReplaceFile(fs_, copy_name_, copy_name_ + std::string(kNewContentsSuffix),
                                  copy_bytes, report, nullptr, &data_name_);
  if (fatal.fatal_name == copy_name_ && write_failure_reported) {
    // The data file was only read, and the half-built copy is gone: a failed write costs
    // nothing when the caller gives the failure back.
    console_.WriteLine(CopyFailure(ReplaceStep::kFlush) +
                       std::to_string(platform::IoErrorCode(fatal.host_error)));
    console_.WriteLine("Ursache: " + platform::IoErrorReason(fatal.host_error));
    return Outcome::Reported();
  }
  if (!fatal.fatal_name.empty()) return fatal;
  if (copied && !reported) return {};
  return Outcome::Reported();
}

int SafetyCopy::Remove() {
  int error = fs_.Remove(copy_name_);
  if (error == 0) {
    linked_ = false;
    error = fs_.SyncDirectoryOf(copy_name_);
  }
  return error;
}

bool SafetyCopy::Discard() {
  const int error = fs_.Remove(copy_name_);
  if (error == 0 || !FileExists(fs_, copy_name_)) {
    linked_ = false;
    return true;
  }
  return false;
}

}  // namespace persistence

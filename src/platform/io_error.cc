#include "platform/io_error.h"

#include <cerrno>

namespace platform {

int IoErrorCode(int errno_value) {
  switch (errno_value) {
    case 0:
      return 0;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return 8;  // insufficient memory
    case EEXIST:
      return 80;  // file exists
    case EXDEV:
      return 17;  // not the same device
    case ESPIPE:
    case EINVAL:
      return kSeekError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kShortWrite;
    case EIO:
    default:
      return kHardwareFailure;
  }
}

}  // namespace platform

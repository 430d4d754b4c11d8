// A new scratch directory for a benchmark under $TMPDIR (else /tmp), named after a prefix.
#ifndef FRISTWARTE_BENCH_SCRATCH_DIR_H_
#define FRISTWARTE_BENCH_SCRATCH_DIR_H_

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// The new directory's path; ends the benchmark when none can be made.
inline std::string MakeScratchDir(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return pattern;
}

}  // namespace bench

#endif  // FRISTWARTE_BENCH_SCRATCH_DIR_H_

// The program's own files, which an export must never write: the open database's files, its
// lock and safety copies, the settings file and its lock, temporary files, the program and its
// help file. An export onto one of them would put CSV or calendar text where the customers,
// the settings or the program were. A name is compared with them as a file (device and inode),
// so that a hard link or another spelling of the path is caught, and, for files not there at
// the moment, as a name in the same directory.
#ifndef FRISTWARTE_EXCHANGE_OWN_FILES_H_
#define FRISTWARTE_EXCHANGE_OWN_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace exchange {

class OwnFiles {
 public:
  // A file by its full name; what says what it is, for the message (CP437, "die Kundendatei").
  void Add(std::string path, std::string what);
  // Every name in the directory dir that begins with before and ends with after, with at least
  // one character between (letters and digits only when tag_only is set): the files of a
  // family, such as the temporary files of the settings file that other programs name with
  // their tags, or the files of every database in the data directory.
  void AddFamily(std::string dir, std::string before, std::string after, bool tag_only,
                 std::string what);

  // What path is when it is one of the files (links followed) or a member of a family, under
  // its name or as a file; nullptr when it is none.
  const std::string* Find(platform::FileSystem& fs, const std::string& path) const;

 private:
  struct File {
    std::string path;
    std::string what;
  };
  struct Family {
    std::string dir;
    std::string before;
    std::string after;
    bool tag_only;
    std::string what;
  };

  std::vector<File> files_;
  std::vector<Family> families_;
};

// The last part of a path, after its last "/".
std::string_view BaseName(std::string_view path);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_OWN_FILES_H_

// The help file: the topics of the on-line help, numbered by help context, in a binary form of
// the program's own that the help compiler (tui/help_compiler.h) writes from the text source and
// the help window reads. Texts are CP437; a topic's cross-references name the lines and columns of
// their words and the context they lead to.
//
// Layout (integers little-endian):
//   header, 16 bytes:   0 magic "FWHL"   4 u16 version (1)   6 u16 topic count N
//                       8 u32 offset of the index (16)       12 u32 size of the whole file
//   index, N x 8 bytes, ascending by context:
//                       0 u16 context   2 u16 zero   4 u32 offset of the topic
//   topic:              u8 title length, the title; u16 line count, then per line u8 length and
//                       the text; u16 cross-reference count, then per reference 8 bytes:
//                       0 u16 line   2 u16 column   4 u16 length   6 u16 target context
#ifndef FRISTWARTE_TUI_HELP_FILE_H_
#define FRISTWARTE_TUI_HELP_FILE_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tui {

constexpr char kHelpMagic[4] = {'F', 'W', 'H', 'L'};
constexpr uint16_t kHelpVersion = 1;
constexpr size_t kHelpHeaderSize = 16;
constexpr size_t kHelpIndexEntrySize = 8;
constexpr size_t kHelpCrossRefSize = 8;

struct HelpCrossRef {
  int line = 0;
  int column = 0;
  int length = 0;
  uint16_t target = 0;
  friend bool operator==(const HelpCrossRef&, const HelpCrossRef&) = default;
};

struct HelpTopic {
  uint16_t context = 0;
  std::string title;               // CP437
  std::vector<std::string> lines;  // CP437, as shown
  std::vector<HelpCrossRef> refs;  // in the order of the text
};

enum class HelpFileStatus { kOk, kCannotOpen, kDamaged };

class HelpFile {
 public:
  // Reads the binary form. kDamaged (and no topics) when it is not a help file of this version
  // or any part of it runs outside the data or contradicts the rest.
  HelpFileStatus Load(std::string_view bytes);
  // Reads a file through fs: kCannotOpen when it cannot be opened or read, kDamaged as Load.
  HelpFileStatus Open(platform::FileSystem& fs, const std::string& path);

  // The topic of a help context, nullptr when the file has none.
  const HelpTopic* Find(uint16_t context) const;
  size_t topic_count() const { return topics_.size(); }

 private:
  std::map<uint16_t, HelpTopic> topics_;
};

// The binary form of a set of topics (the compiler's last step). REQUIRES: contexts unique,
// titles and lines at most 255 bytes.
std::string EncodeHelpFile(const std::vector<HelpTopic>& topics);

}  // namespace tui

#endif  // FRISTWARTE_TUI_HELP_FILE_H_

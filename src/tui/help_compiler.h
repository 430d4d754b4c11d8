// The help compiler: turns the help source (UTF-8 text in the repository) into the binary help
// file. The source is made of topics, each opened by a line ".topic <context> <title>"; the
// lines that follow are the topic's text as shown, in which {text|context} marks a
// cross-reference to another topic; lines beginning with "#" are comments. The build runs the
// compiler through a small host tool (tools/fwhelpc.cc).
#ifndef FRISTWARTE_TUI_HELP_COMPILER_H_
#define FRISTWARTE_TUI_HELP_COMPILER_H_

#include <string>
#include <string_view>
#include <vector>

#include "tui/help_file.h"

namespace tui {

// Parses the source into topics. Returns false with a message naming the line ("Zeile 12: ...")
// for text before the first topic, a bad or repeated context number, an unclosed or empty
// cross-reference, a reference to a topic that does not exist, a character that code page 437
// lacks, or a line longer than 255 characters. Trailing blank lines of a topic are dropped.
bool ParseHelpSource(std::string_view utf8, std::vector<HelpTopic>* topics, std::string* error);

// ParseHelpSource followed by EncodeHelpFile.
bool CompileHelp(std::string_view utf8, std::string* binary, std::string* error);

}  // namespace tui

#endif  // FRISTWARTE_TUI_HELP_COMPILER_H_

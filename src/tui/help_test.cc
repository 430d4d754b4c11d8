// The help compiler, the help file reader and the help window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_system.h"
#include "testing/dialog_fixture.h"
#include "tui/help_compiler.h"
#include "tui/help_file.h"
#include "tui/help_window.h"

namespace tui {
namespace {

using platform::TermKey;

// The text mixes what the parser has to sort out: comments before and inside a topic, references
// to topics that come later, blank lines at a topic's end and a last line ending in CR LF. The
// umlauts take two bytes here in UTF-8 but one in CP437.
constexpr char kSource[] =
    "# Kommentar\n"
    "\n"
    ".topic 2 Übersicht\n"
    "Erste Zeile mit {Kunden|21} und {Ende|13}.\n"
    "# auch im Thema ein Kommentar\n"
    "  eingerückt\n"
    "\n"
    "\n"
    ".topic 13 Ende\n"
    "Zurück zur {Übersicht|2}.\n"
    ".topic 21 Kunden\n"
    "Text\r\n";

TEST(HelpCompiler, TopicsLinesAndCrossReferences) {
  std::vector<HelpTopic> topics;
  std::string error;
  ASSERT_TRUE(ParseHelpSource(kSource, &topics, &error)) << error;
  ASSERT_EQ(topics.size(), 3u);
  EXPECT_EQ(topics[0].context, 2);
  // The literal is split because a hex escape swallows the hex digits that follow it, and the 'b'
  // and 'e' of the word would count as such. The 'c' after \x81 below needs the same split.
  EXPECT_EQ(topics[0].title,
            "\x9A"
            "bersicht");                  // CP437
  ASSERT_EQ(topics[0].lines.size(), 2u);  // comments and trailing blank lines dropped
  EXPECT_EQ(topics[0].lines[0], "Erste Zeile mit Kunden und Ende.");
  EXPECT_EQ(topics[0].lines[1],
            "  einger\x81"
            "ckt");
  // Columns count from 0 in the text as shown, without braces and targets: "Erste Zeile mit " has
  // 16 characters, so Kunden starts at 16, and 16 + 6 + 5 for " und " puts Ende at 27.
  const std::vector<HelpCrossRef> want = {{0, 16, 6, 21}, {0, 27, 4, 13}};
  EXPECT_EQ(topics[0].refs, want);
  // The 11 columns of "Zurück zur " hold only when ü counts as one; in UTF-8 bytes it would be 12.
  EXPECT_EQ(topics[1].refs, (std::vector<HelpCrossRef>{{0, 11, 9, 2}}));
  EXPECT_EQ(topics[2].lines, std::vector<std::string>{"Text"});
}

TEST(HelpCompiler, ReportsFaultsWithTheirLine) {
  struct Case {
    const char* source;
    const char* want;
  } cases[] = {
      {"Text davor\n.topic 1 A\n", "Zeile 1: Text vor dem ersten Thema"},
      {".topic x A\n", "Zeile 1: Thema ohne gültige Nummer"},
      {".topic 70000 A\n", "Zeile 1: Thema ohne gültige Nummer"},
      {".topic 1 A\n.topic 1 B\n", "Zeile 2: Thema 1 doppelt"},
      {".topic 1 A\nein {Verweis\n", "Zeile 2: Verweis ohne '|' oder '}'"},
      {".topic 1 A\nein {|1}\n", "Zeile 2: leerer oder falscher Verweistext"},
      {".topic 1 A\nein {x|y}\n", "Zeile 2: Verweis ohne gültige Themennummer"},
      {".topic 1 A\nein x}\n", "Zeile 2: '}' ohne '{'"},
      {".topic 1 A\n\n{nach|5}\n", "Zeile 3: Verweis auf fehlendes Thema 5"},
      {".topic 1 A\n€\n", "Zeile 2: Zeichen, das die Codepage 437 nicht kennt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<HelpTopic> topics;
    std::string error;
    EXPECT_FALSE(ParseHelpSource(c.source, &topics, &error));
    EXPECT_EQ(error, c.want);
  }
}

TEST(HelpFile, ReadsWhatTheCompilerWrote) {
  std::string binary, error;
  ASSERT_TRUE(CompileHelp(kSource, &binary, &error)) << error;
  HelpFile file;
  ASSERT_EQ(file.Load(binary), HelpFileStatus::kOk);
  EXPECT_EQ(file.topic_count(), 3u);
  const HelpTopic* t = file.Find(2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->lines[0], "Erste Zeile mit Kunden und Ende.");
  EXPECT_EQ(t->refs.size(), 2u);
  EXPECT_EQ(file.Find(3), nullptr);
}

TEST(HelpFile, EveryTruncationAndDamageIsRefused) {
  std::string binary, error;
  ASSERT_TRUE(CompileHelp(kSource, &binary, &error));
  // The loop stops one byte short of the whole file. The header records the file's full size, so
  // even a cut of the last byte contradicts it.
  for (size_t n = 0; n < binary.size(); ++n) {
    HelpFile file;
    EXPECT_EQ(file.Load(binary.substr(0, n)), HelpFileStatus::kDamaged) << n;
    EXPECT_EQ(file.topic_count(), 0u);
  }
  // The index starts at byte 16, right after the header. Byte 16 is the low byte of the first
  // context, so 2 becomes 50 and stands before 13; byte 20 is the low byte of that entry's topic
  // offset.
  struct Damage {
    size_t at;
    char value;
  } damages[] = {
      {0, 'X'},    // magic
      {4, 2},      // version
      {16, 50},    // the first context after the second: the index is out of order
      {20, 0x7F},  // the first topic's offset points into nowhere
  };
  for (const Damage& d : damages) {
    std::string bad = binary;
    bad[d.at] = d.value;
    HelpFile file;
    EXPECT_EQ(file.Load(bad), HelpFileStatus::kDamaged) << d.at;
  }
  // A cross-reference beyond its line's end.
  std::vector<HelpTopic> topics(1);
  // Column 2 plus length 5 ends at 7, past the 4 characters of the line. The target 0 is the
  // topic's own default context, so the range alone is at fault. The encoder writes it unchecked,
  // and Load has to refuse it.
  topics[0].lines = {"kurz"};
  topics[0].refs = {{0, 2, 5, 0}};
  HelpFile file;
  EXPECT_EQ(file.Load(EncodeHelpFile(topics)), HelpFileStatus::kDamaged);
}

TEST(HelpFile, MissingFileCannotBeOpened) {
  HelpFile file;
  platform::RealFileSystem fs;
  EXPECT_EQ(file.Open(fs, "/nonexistent/dir/fristwarte.HLP"), HelpFileStatus::kCannotOpen);
}

// Reads the real help source. FW_SOURCE_DIR names the project root when set; otherwise the root is
// taken as two directories above this source file. A file that cannot be opened gives an empty
// string, which the caller has to check for.
std::string ProjectSource() {
  const char* dir = std::getenv("FW_SOURCE_DIR");
  std::string root = dir != nullptr ? dir : std::string(__FILE__);
  if (dir == nullptr) root = root.substr(0, root.rfind('/')) + "/../..";
  std::ifstream in(root + "/help/fristwarte.help", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HelpFile, TheProgramsHelpSourceCompilesAndHoldsTopic2) {
  const std::string source = ProjectSource();
  ASSERT_FALSE(source.empty());
  std::string binary, error;
  ASSERT_TRUE(CompileHelp(source, &binary, &error)) << error;
  HelpFile file;
  ASSERT_EQ(file.Load(binary), HelpFileStatus::kOk);
  ASSERT_NE(file.Find(2), nullptr);
  EXPECT_EQ(file.Find(2)->title, "Fristwarte");
}

class HelpWindowTest : public DialogFixture {
 public:
  HelpWindowTest() {
    // The help window takes its colours from the application palette's entries 128 to 135, so the
    // eight appended bytes have to land there for the attribute checks below to hold.
    app_.palette() += HelpPaletteEntries(PaletteChoice::kColor);
    std::string binary, error;
    // EXPECT is used because a constructor cannot hold ASSERT, which returns from the function on
    // failure.
    EXPECT_TRUE(CompileHelp(kSource, &binary, &error));
    EXPECT_EQ(file_.Load(binary), HelpFileStatus::kOk);
  }
  HelpFile file_;
};

TEST_F(HelpWindowTest, ShowsTheTopicAndFollowsCrossReferences) {
  auto w = std::make_unique<HelpWindow>(&file_, 2, app_.DesktopSize());
  // The pointer is fetched now because w is moved away below, while the queued checks use the
  // viewer when the dialog runs.
  HelpViewer* viewer = w->viewer();
  // 78 x 20, centred: columns 1..78, rows 2..21.
  term_.Then([&] {
    EXPECT_EQ(term_.Text(1, 2, 5), "╔═[■]");
    EXPECT_NE(term_.Line(2).find("═ Übersicht ═"), std::string::npos);
    // Column 1 is the frame and column 2 the viewer's margin, so the text starts at screen column
    // 3. That puts Kunden at 3 + 16 = 19 and Ende at 3 + 27 = 30.
    EXPECT_EQ(term_.Text(2, 3, 35), " Erste Zeile mit Kunden und Ende.  ");
    EXPECT_EQ(term_.AttrAt(3, 3), 0x30);   // text
    EXPECT_EQ(term_.AttrAt(19, 3), 0x1E);  // the chosen reference "Kunden"
    EXPECT_EQ(term_.AttrAt(30, 3), 0x3E);  // another reference "Ende"
  });
  term_.Tab();
  term_.Then([&] {
    EXPECT_EQ(viewer->selected_ref(), 1);
    EXPECT_EQ(term_.AttrAt(30, 3), 0x1E);
  });
  term_.Enter();
  term_.Then([&] {
    EXPECT_EQ(viewer->topic()->context, 13);
    EXPECT_EQ(term_.Text(2, 3, 24), " Zurück zur Übersicht.  ");
  });
  term_.Key(TermKey::kBackspace);
  term_.Then([&] { EXPECT_EQ(viewer->topic()->context, 2); });
  // 2 is the viewer's left screen column, 1 its margin and 16 the column of the reference in the
  // line.
  term_.DoubleClick(2 + 1 + 16, 3);  // on "Kunden"
  term_.Then([&] { EXPECT_EQ(viewer->topic()->context, 21); });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(w), nullptr), kCmCancel);
  EXPECT_TRUE(term_.ScriptDone());
}

TEST_F(HelpWindowTest, MissingTopicSaysSo) {
  auto w = std::make_unique<HelpWindow>(&file_, 999, app_.DesktopSize());
  term_.Then([&] {
    EXPECT_EQ(term_.Text(2, 3, 36), " No help available in this context. ");
    EXPECT_NE(term_.Line(2).find(" Hilfe "), std::string::npos);
  });
  // Without references the selection stays at -1, so neither key may index the empty list.
  term_.Tab();
  term_.Enter();  // no references: nothing happens
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(w), nullptr), kCmCancel);
}

TEST_F(HelpWindowTest, LongTopicScrolls) {
  std::vector<HelpTopic> topics(1);
  topics[0].context = 5;
  for (int i = 0; i < 40; ++i) topics[0].lines.push_back("Zeile " + std::to_string(i));
  topics[0].refs = {{30, 0, 5, 5}};
  HelpFile file;
  ASSERT_EQ(file.Load(EncodeHelpFile(topics)), HelpFileStatus::kOk);
  auto w = std::make_unique<HelpWindow>(&file, 5, app_.DesktopSize());
  term_.Key(TermKey::kPageDown);
  term_.Then([&] { EXPECT_EQ(term_.Text(2, 3, 9), " Zeile 17"); });
  term_.Key(TermKey::kHome);
  term_.Tab();  // the only reference: brought into view
  term_.Then([&] { EXPECT_EQ(term_.Text(2, 20, 9), " Zeile 30"); });
  term_.Esc();
  app_.ExecuteDialog(std::move(w), nullptr);
}

}  // namespace
}  // namespace tui

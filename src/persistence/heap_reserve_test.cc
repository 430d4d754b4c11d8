/*
 * Checks the running reservation against a fake memory figure and a console that records its
 * output and counts its line reads, so the wait for Enter can be tested without a user. A separate
 * test covers the start-up lines of the units, which need only a console.
 */
#include "persistence/heap_reserve.h"

#include <gtest/gtest.h>

#include "persistence/unit_banners.h"
#include "testing/fake_memory_info.h"
#include "testing/recording_console.h"

namespace persistence {
namespace {

class HeapReserveTest : public ::testing::Test {
 protected:
  fwtest::RecordingConsole console_;
  fwtest::FakeMemoryInfo memory_{1 << 20};
  // Declared after the two objects it points to, because members are constructed in this order and
  // destroyed in reverse.
  HeapReserve heap_{memory_, console_};
};

TEST_F(HeapReserveTest, ReserveAndReleaseKeepTheCounters) {
  EXPECT_EQ(heap_.reserved_total(), 2048);
  EXPECT_EQ(heap_.largest_block(), 2);
  // 2048 + 1792 = 3840, far below the fake's 1 << 20 bytes, so no warning is due.
  heap_.Reserve(1792, 14);
  EXPECT_EQ(heap_.reserved_total(), 3840);
  EXPECT_EQ(heap_.largest_block(), 14);
  heap_.Reserve(10, 4);
  EXPECT_EQ(heap_.largest_block(), 14);
  heap_.Release(10);
  heap_.Release(1792);
  EXPECT_EQ(heap_.reserved_total(), 2048);
  EXPECT_EQ(heap_.largest_block(), 14);
  // One more than the 2048 still reserved: the release is ignored as a whole, not cut down to
  // zero.
  heap_.Release(2049);
  EXPECT_EQ(heap_.reserved_total(), 2048);
  EXPECT_EQ(console_.text(), "");
  EXPECT_EQ(console_.line_reads(), 0);
}

TEST_F(HeapReserveTest, TooLittleMemoryIsReportedAndWaitsForEnter) {
  struct {
    int64_t available;
    uint16_t size;
    uint16_t max_block;
    bool reported;
  } kCases[] = {
      {3840, 1792, 14, false},  // exactly enough
      {3839, 1792, 14, true},   // less than the total
      {3000, 0, 3001, true},    // less than the largest block
  };
  for (const auto& c : kCases) {
    // A fresh reserve for each case starts again at 2048 and 2, so 1792 needs exactly 3840, and
    // the case of size 0 can fail only through its block of 3001.
    HeapReserve heap(memory_, console_);
    console_.Clear();
    memory_.Set(c.available);
    const int reads = console_.line_reads();
    heap.Reserve(c.size, c.max_block);
    EXPECT_EQ(console_.text(),
              c.reported ? "\afataler Fehler: Speichermangel bei Heapreservierung\n" : "")
        << c.available;
    // Compared as a difference, since the cases share one console.
    EXPECT_EQ(console_.line_reads() - reads, c.reported ? 1 : 0);
    EXPECT_EQ(heap.reserved_total(), 2048 + c.size) << "the reservation stays counted";
  }
}

TEST(UnitBanners, StartWithTheUnitPaddedTo32ThenTheVersion) {
  struct {
    std::string line;
    const char* unit;
    const char* version;
  } kCases[] = {{HeapBanner(), "Unit _Heap", "Ver. 1.00"},
                {FileBanner(), "Unit File", "Ver. 1.12"},
                {SetupBanner(), "Unit Setup", "Ver. 2.25"},
                {DevicesBanner(), "Unit Devices", "Ver. 1.00"}};
  for (const auto& c : kCases) {
    std::string head(c.unit);
    head.resize(32, ' ');
    // 32 columns of padded unit name and the 9 characters of the version make 41; what follows
    // them is not checked.
    EXPECT_EQ(c.line.substr(0, 41), head + c.version);
  }
  fwtest::RecordingConsole console;
  WriteUnitBanners(console);
  ASSERT_EQ(console.Lines().size(), 4u);
  EXPECT_EQ(console.Lines()[0].substr(0, 10), "Unit _Heap");
  EXPECT_EQ(console.Lines()[1].substr(0, 9), "Unit File");
  EXPECT_EQ(console.Lines()[2].substr(0, 10), "Unit Setup");
  EXPECT_EQ(console.Lines()[3].substr(0, 12), "Unit Devices");
}

}  // namespace
}  // namespace persistence

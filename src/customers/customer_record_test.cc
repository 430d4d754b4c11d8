/*
 * Pins the record's stored image and the German texts built from it. The layout test writes
 * through the typed setters and reads the raw bytes back, so a setter and getter that moved
 * together would still be caught. The text tests compare whole strings, and expected texts with
 * umlauts go through platform::Cp first because the results hold code page 437 bytes.
 */
#include "customers/customer_record.h"

#include <gtest/gtest.h>

#include "dates/date_reading.h"
#include "dates/deadline.h"
#include "platform/cp437.h"
#include "testing/test_database.h"

namespace customers {
namespace {

TEST(CustomerRecord, FieldsSitAtTheirStoredOffsets) {
  CustomerRecord r;
  r.SetName(Name("Ab"));
  // Four different bytes make the order visible: the low byte 0x04 must land at 43 and the high
  // byte 0x01 at 46.
  r.SetFirstContact(0x01020304);
  r.SetLastContact(-1);
  r.SetKinds(0x0105);
  r.SetNextAppointment(7);
  r.SetComment(Comment("x"));
  r.SetState(kInWork);
  r.SetEditDate(0x0A0B0C0D);
  EXPECT_EQ(r.bytes[2], 2);
  EXPECT_EQ(r.bytes[3], 'A');
  EXPECT_EQ(r.bytes[43], 0x04);
  EXPECT_EQ(r.bytes[46], 0x01);
  EXPECT_EQ(r.bytes[47], 0xFF);
  EXPECT_EQ(r.bytes[51], 0x05);
  EXPECT_EQ(r.bytes[52], 0x01);
  EXPECT_EQ(r.bytes[53], 7);
  EXPECT_EQ(r.bytes[57], 1);
  EXPECT_EQ(r.bytes[58], 'x');
  EXPECT_EQ(r.bytes[138], 1);
  EXPECT_EQ(r.bytes[139], 0x0D);
  EXPECT_EQ(r.bytes[142], 0x0A);
}

TEST(CustomerRecord, SameContentsIgnoresBytesAfterTextsAndReservedBytes) {
  CustomerRecord a = MakeRecord("Meier", 5);
  CustomerRecord b = a;
  // Field offset, length byte, then ten characters: index 13 is the eleventh character, beyond the
  // five of "Meier".
  b.bytes[2 + 1 + 10] = 'Z';  // after the name's end
  b.bytes[0] = 9;
  b.bytes[160] = 9;
  EXPECT_TRUE(SameContents(a, b));
  b.SetKinds(kVisit);
  EXPECT_FALSE(SameContents(a, b));
}

TEST(CustomerRecordTexts, KindsText) {
  struct {
    ContactKinds kinds;
    std::string want;
  } const kCases[] = {
      {0, "/"},
      {1, "Besuch"},
      {5, "Besuch, Muster"},
      {31, platform::Cp("Besuch, Fax/Brief, Muster, Gespräch, ?")},
      {16, "?"},
      // A set bit beyond the five still draws the separator after the last word.
      {1 | 32, "Besuch, "},
  };
  for (const auto& c : kCases) EXPECT_EQ(KindsText(c.kinds).str(), c.want) << c.kinds;
}

TEST(CustomerRecordTexts, StateAndPositionTexts) {
  EXPECT_EQ(StateText(kScheduled).str(), "");
  EXPECT_EQ(StateText(kInWork).str(), "in Arbeit");
  EXPECT_EQ(StateText(kUnscheduled).str(), "terminlos");
  // The enum's fixed underlying type makes 3 and 9 valid values without an enumerator, as a
  // damaged file may hold.
  EXPECT_EQ(StateText(AppointmentState{3}).str(), "Fehler");
  EXPECT_EQ(StateText(AppointmentState{9}).str(), "Fehler");
  EXPECT_EQ(PositionText(0, 0).str(), "1/0");
  EXPECT_EQ(PositionText(41, 100000).str(), "42/100000");
}

TEST(CustomerRecordTexts, AppointmentAndDistanceTextsAgainstToday) {
  TestDatabase db;  // today is Monday 7.3.1994
  const dates::DayNumber today = db.today.Number();
  EXPECT_EQ(AppointmentText(0).str(), "offen");
  EXPECT_EQ(AppointmentText(today).str(), "Mo,7.3.1994");
  EXPECT_EQ(AppointmentText(today + 6).str(), "So,13.3.1994");
  EXPECT_EQ(DistanceText(0, today).str(), "");
  // Today already counts as missed, with a distance of 0; the grace period starts tomorrow.
  EXPECT_EQ(DistanceText(today, today).str(),
            platform::Cp("Versäumnis ") + dates::DeadlineText(0).str());
  EXPECT_EQ(DistanceText(today + 1, today).str(), "Schonfrist " + dates::DeadlineText(1).str());
  // The distance is passed on without its sign: 14 days ago gives DeadlineText(14).
  EXPECT_EQ(DistanceText(today - 14, today).str(),
            platform::Cp("Versäumnis ") + dates::DeadlineText(14).str());
}

}  // namespace
}  // namespace customers

/*
 * Compares two customer records and turns record fields into German display text. Each text
 * function works alone: it handles its special value first (0 for no date, an empty set), builds
 * the rest in a std::string and converts that to divers::Text on return. Words with umlauts pass
 * through platform::Cp.
 */
#include "customers/customer_record.h"

#include <cstring>
#include <string>

#include "dates/date_reading.h"
#include "dates/deadline.h"
#include "dates/today.h"
#include "divers/text_helpers.h"
#include "platform/cp437.h"

namespace customers {

void CustomerRecord::ClearReserved() {
  bytes[0] = 0;
  bytes[1] = 0;
  // 143 + 32 = 175, so the clear starts right after EditDate (139 to 142) and ends with the
  // record's last byte.
  std::memset(&bytes[143], 0, 32);
}

bool SameContents(const CustomerRecord& a, const CustomerRecord& b) {
  return a.GetName() == b.GetName() && a.GetComment() == b.GetComment() &&
         a.FirstContact() == b.FirstContact() && a.LastContact() == b.LastContact() &&
         a.Kinds() == b.Kinds() && a.NextAppointment() == b.NextAppointment() &&
         a.State() == b.State() && a.EditDate() == b.EditDate();
}

divers::Text KindsText(ContactKinds kinds) {
  if (kinds == 0) return divers::Text("/");
  static const std::string kWords[5] = {"Besuch", "Fax/Brief", "Muster", platform::Cp("Gespräch"),
                                        "?"};
  std::string text;
  // For kinds 5, bit 0 adds "Besuch" and, since 5 >> 1 is not 0, a separator; bit 2 adds "Muster"
  // and 5 >> 3 is 0, giving "Besuch, Muster".
  for (int bit = 0; bit < 5; ++bit) {
    if ((kinds & (1u << bit)) == 0) continue;
    text += kWords[bit];
    // A separator follows whenever any higher bit is set, also one of the unused bits 5 to 15.
    if ((kinds >> (bit + 1)) != 0) text += ", ";
  }
  return divers::Text(text);
}

divers::Text AppointmentText(dates::DayNumber day) {
  if (day == 0) return divers::Text("offen");
  std::string text(dates::WeekdayName(dates::WeekdayOf(day)).substr(0, 2));
  text += ",";
  text += dates::DateText(day).view();
  return divers::Text(text);
}

divers::Text DistanceText(dates::DayNumber day, dates::DayNumber today) {
  if (day == 0) return divers::Text();
  // Day numbers are 32-bit; the distance wraps like the stored arithmetic does.
  const auto after =
      static_cast<int32_t>(static_cast<uint32_t>(day) - static_cast<uint32_t>(today));
  std::string text;
  // An appointment today takes the else branch with distance 0.
  if (day > today) {
    text = "Schonfrist ";
    text += dates::DeadlineText(after).view();
  } else {
    text = platform::Cp("Versäumnis ");
    // Day 100 seen from day 103 gives after = -3, passed on as 3. Negating in unsigned arithmetic
    // avoids signed overflow for the lowest 32-bit value.
    text += dates::DeadlineText(static_cast<int32_t>(0u - static_cast<uint32_t>(after))).view();
  }
  return divers::Text(text);
}

divers::Text StateText(AppointmentState state) {
  switch (state) {
    case kScheduled:
      return divers::Text();
    case kInWork:
      return divers::Text("in Arbeit");
    case kUnscheduled:
      return divers::Text("terminlos");
    // The state is a raw byte of the stored record, so values 3 to 255 can arrive here.
    default:
      return divers::Text("Fehler");
  }
}

divers::Text PositionText(int32_t index, int32_t count) {
  std::string text(divers::IntToText(index + 1).view());
  text += "/";
  text += divers::IntToText(count).view();
  return divers::Text(text);
}

}  // namespace customers

// The customer record, the one record type of the customer database: the customer file holds one
// per customer and the three due-list files hold full copies of the due customers' records. The
// record is kept as its exact 175-byte stored image with typed accessors, so that every byte a
// file holds (the reserved ones included) survives a load and a save. Also the text forms that
// the windows, dialogs and printouts build from a record.
#ifndef FRISTWARTE_CUSTOMERS_CUSTOMER_RECORD_H_
#define FRISTWARTE_CUSTOMERS_CUSTOMER_RECORD_H_

#include <array>
#include <cstdint>

#include "dates/calendar.h"
#include "divers/counted_string.h"
#include "divers/little_endian.h"

namespace customers {

// What the last contact was, a bit set; bits 5 to 15 stay 0.
using ContactKinds = uint16_t;
inline constexpr ContactKinds kVisit = 1;   // "Besuch"
inline constexpr ContactKinds kLetter = 2;  // "Fax/Brief"
inline constexpr ContactKinds kSample = 4;  // "Muster"
inline constexpr ContactKinds kTalk = 8;    // "Gespräch"
inline constexpr ContactKinds kOther = 16;  // "sonstiges", written "?"

// The state of the next appointment, stored as this byte. A damaged file may hold any other
// value; it is kept as it is and shown as an error.
enum class AppointmentState : uint8_t {
  kScheduled = 0,
  kInWork = 1,
  kUnscheduled = 2,
};
using enum AppointmentState;

// The result of classifying a record, and the selector of a due list; the letters are those the
// due lists are known by.
enum class DueKind : char {
  kDunning = 'M',
  kReminder = 'E',
  kNotice = 'H',
  kNotDue = ' ',
};
using enum DueKind;

using Name = divers::CountedString<40>;
using Comment = divers::CountedString<80>;

// The stored record, 175 bytes, little-endian:
//     0  2  Reserved0 (u16, written as 0)
//     2 41  Name (counted string, capacity 40)
//    43  4  FirstContact (day number)     47  4  LastContact (day number)
//    51  2  Kinds (ContactKinds)          53  4  NextAppointment (day number)
//    57 81  Comment (counted string, capacity 80)
//   138  1  State (AppointmentState)     139  4  EditDate (day number)
//   143 32  Reserved (written as zeros)
struct CustomerRecord {
  static constexpr int kSize = 175;
  std::array<uint8_t, kSize> bytes{};

  Name GetName() const { return Name::LoadFrom(&bytes[2]); }
  void SetName(const Name& name) { name.StoreTo(&bytes[2]); }
  dates::DayNumber FirstContact() const { return divers::GetI32(&bytes[43]); }
  void SetFirstContact(dates::DayNumber d) { divers::PutI32(&bytes[43], d); }
  dates::DayNumber LastContact() const { return divers::GetI32(&bytes[47]); }
  void SetLastContact(dates::DayNumber d) { divers::PutI32(&bytes[47], d); }
  ContactKinds Kinds() const { return divers::GetU16(&bytes[51]); }
  void SetKinds(ContactKinds k) { divers::PutU16(&bytes[51], k); }
  dates::DayNumber NextAppointment() const { return divers::GetI32(&bytes[53]); }
  void SetNextAppointment(dates::DayNumber d) { divers::PutI32(&bytes[53], d); }
  Comment GetComment() const { return Comment::LoadFrom(&bytes[57]); }
  void SetComment(const Comment& comment) { comment.StoreTo(&bytes[57]); }
  AppointmentState State() const { return static_cast<AppointmentState>(bytes[138]); }
  void SetState(AppointmentState s) { bytes[138] = static_cast<uint8_t>(s); }
  dates::DayNumber EditDate() const { return divers::GetI32(&bytes[139]); }
  void SetEditDate(dates::DayNumber d) { divers::PutI32(&bytes[139], d); }
  // Reserved0 and Reserved to zero, as the customer dialog stores a record.
  void ClearReserved();

  // The stored forms of the name and the comment (length byte first), for code that must not
  // copy them.
  const uint8_t* NameBytes() const { return &bytes[2]; }
  const uint8_t* CommentBytes() const { return &bytes[57]; }
};
static_assert(sizeof(CustomerRecord) == CustomerRecord::kSize);

// The fields that the processing dialogs and the check compare: Name and Comment as texts (the
// bytes after their ends do not count), the dates, kinds and state. The reserved bytes do not
// count either.
bool SameContents(const CustomerRecord& a, const CustomerRecord& b);

// Text forms; each reads only its arguments and today's date.
// The words of the set bits in bit order, joined by ", "; "/" for the empty set.
divers::Text KindsText(ContactKinds kinds);
// "offen" for 0, else the weekday's first two letters, "," and the date («Mo,7.3.1994»).
divers::Text AppointmentText(dates::DayNumber day);
// Empty for 0; "Schonfrist " + deadline for a day after today, else "Versäumnis " + deadline.
divers::Text DistanceText(dates::DayNumber day, dates::DayNumber today);
// Empty for Scheduled, "in Arbeit", "terminlos"; "Fehler" for every other value.
divers::Text StateText(AppointmentState state);
// index + 1, "/", count («1/0» for an empty list).
divers::Text PositionText(int32_t index, int32_t count);

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_CUSTOMER_RECORD_H_

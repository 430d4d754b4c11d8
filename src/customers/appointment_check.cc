#include "customers/appointment_check.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "customers/customer_files.h"
#include "dates/date_reading.h"
#include "dates/today.h"
#include "divers/params.h"
#include "divers/text_helpers.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/parallel_work.h"

namespace customers {
namespace {

// The stamp of lists checked on a moved day: the customer file's with a tick bit that no clock
// sets (a day has fewer than 2^21 ticks), so it equals no stamp a save gives.
constexpr int32_t kMovedDayTick = int32_t{1} << 30;
ChangeStamp MovedDayStamp(const ChangeStamp& stamp) {
  return {stamp.day, stamp.ticks ^ kMovedDayTick};
}

// Day numbers are signed 32-bit and their arithmetic wraps, as it does in the stored files'
// program; damaged dates must not make the computation undefined.
int32_t Plus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Minus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Steps back one day at a time until the weekday is the reference day; a reference day that is
// no weekday (a damaged settings file) ends the search after seven steps.
dates::DayNumber BackToReferenceDay(dates::DayNumber day, int32_t reference_day) {
  for (int step = 0; step < 7 && dates::WeekdayOf(day) != reference_day; ++step) {
    day = Minus(day, 1);
  }
  return day;
}

// The last day that counts as a reminder.
dates::DayNumber ReminderHorizon(const CheckTiming& timing, dates::DayNumber today) {
  dates::DayNumber horizon = Plus(today, timing.reminder_lead);
  if (timing.dynamic && timing.reminder_lead >= 7) {
    horizon = BackToReferenceDay(horizon, timing.reference_day);
  }
  return horizon;
}

DueKind ClassifyUpTo(const CustomerRecord& r, const CheckTiming& timing, dates::DayNumber today,
                     dates::DayNumber horizon) {
  switch (r.State()) {
    case kScheduled:
      if (Minus(today, r.NextAppointment()) >= timing.dunning_deadline) return kDunning;
      return r.NextAppointment() <= horizon ? kReminder : kNotDue;
    case kInWork:
      return Minus(today, r.EditDate()) >= timing.in_work_deadline ? kDunning : kReminder;
    case kUnscheduled:
      return Minus(today, r.EditDate()) >= timing.notice_deadline ? kNotice : kNotDue;
    default:
      return kNotDue;
  }
}

RecordCollection& ListFor(Database& db, DueKind kind) {
  return kind == kDunning ? db.dunning_list : kind == kReminder ? db.reminder_list : db.notice_list;
}

// Puts the keys of a date-ordered list (date above inverted index, see ClassifyAll), which come
// in table order, into ascending order. Appointment dates lie close together, so counting the
// keys of each date places them in two passes; keys spread over a wide range of dates are
// sorted instead.
void SortDateKeys(std::vector<uint64_t>& keys) {
  if (keys.size() < 2) return;
  uint32_t low = UINT32_MAX;
  uint32_t high = 0;
  for (uint64_t key : keys) {
    const auto date = static_cast<uint32_t>(key >> 32);
    low = std::min(low, date);
    high = std::max(high, date);
  }
  const uint64_t range = uint64_t{high} - low + 1;
  if (range > keys.size() + 4096) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  std::vector<uint32_t> next(static_cast<size_t>(range) + 1, 0);
  for (uint64_t key : keys) ++next[static_cast<uint32_t>(key >> 32) - low + 1];
  for (size_t d = 1; d < next.size(); ++d) next[d] += next[d - 1];
  std::vector<uint64_t> sorted(keys.size());
  // Taking the keys from the last customer back puts a later customer first among those of
  // one date, which is what the inverted index in the key's low half says.
  for (size_t k = keys.size(); k-- > 0;) {
    sorted[next[static_cast<uint32_t>(keys[k] >> 32) - low]++] = keys[k];
  }
  keys.swap(sorted);
}

// The check classifies the table in parts of this many customers, each on whichever thread is
// free.
constexpr int32_t kClassifyPart = 65536;

// The same result built directly. In a table in strict name order every lookup finds the
// customer at hand and the lists never hold an equal name, so each customer only lands in its
// list: the name-ordered notice list in table order, the date-ordered lists with a later
// customer before earlier ones of the same date.
void ClassifyAll(Database& db, const CheckTiming& timing, dates::DayNumber today) {
  RecordCollection& table = db.customer_table;
  const int32_t count = table.ItemCount();
  // One 64-bit key per member of a date-ordered list: the date (its sign bit turned, so that
  // unsigned order is signed order) above the inverted index (a later customer first). Taken
  // in the one pass over the table, so that no record is read twice.
  auto date_key = [](const CustomerRecord& r, int32_t i) {
    const auto date = static_cast<uint32_t>(r.NextAppointment()) ^ 0x80000000u;
    return (static_cast<uint64_t>(date) << 32) | ~static_cast<uint32_t>(i);
  };
  // The parts of the table are classified side by side, each into lists of its own, which are
  // then joined in table order.
  struct Found {
    std::vector<uint64_t> dunning;
    std::vector<uint64_t> reminders;
    std::vector<int32_t> notices;
  };
  const dates::DayNumber horizon = ReminderHorizon(timing, today);
  const int parts = static_cast<int>((int64_t{count} + kClassifyPart - 1) / kClassifyPart);
  std::vector<Found> found(static_cast<size_t>(parts));
  platform::RunInParallel(parts, static_cast<size_t>(count), [&](int part) {
    Found& f = found[static_cast<size_t>(part)];
    const auto end =
        static_cast<int32_t>(std::min<int64_t>(count, int64_t{part + 1} * kClassifyPart));
    for (int32_t i = part * kClassifyPart; i < end; ++i) {
      const CustomerRecord& r = table.At(i);
      switch (ClassifyUpTo(r, timing, today, horizon)) {
        case kDunning:
          f.dunning.push_back(date_key(r, i));
          break;
        case kReminder:
          f.reminders.push_back(date_key(r, i));
          break;
        case kNotice:
          f.notices.push_back(i);
          break;
        default:
          break;
      }
    }
  });
  auto joined = [&found](auto member) {
    size_t total = 0;
    for (const Found& f : found) total += (f.*member).size();
    std::remove_reference_t<decltype(found[0].*member)> all;
    all.reserve(total);
    for (Found& f : found) {
      all.insert(all.end(), (f.*member).begin(), (f.*member).end());
      (f.*member) = {};
    }
    return all;
  };
  std::vector<uint64_t> dunning = joined(&Found::dunning);
  std::vector<uint64_t> reminders = joined(&Found::reminders);
  std::vector<int32_t> notices = joined(&Found::notices);
  // The lists refer to the table's records until one of them changes: the check copies no
  // record, and saving the lists reads them from the table.
  auto fill = [&table](RecordCollection& list, std::vector<uint64_t>& keys) {
    SortDateKeys(keys);
    std::vector<int32_t> members(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
      members[k] = static_cast<int32_t>(~static_cast<uint32_t>(keys[k]));
    }
    keys = std::vector<uint64_t>();
    const bool any = !members.empty();
    list.ReferTo(table, std::move(members));
    if (any) list.set_modified(true);
  };
  fill(db.dunning_list, dunning);
  fill(db.reminder_list, reminders);
  RecordCollection& notice_list = db.notice_list;
  const bool any_notice = !notices.empty();
  notice_list.ReferTo(table, std::move(notices));
  if (any_notice) notice_list.set_modified(true);
}

}  // namespace

void AppointmentCheck::ShowMessage(const std::string& text, uint16_t options) {
  if (ui_) {
    ui_->ShowMessage(text, options);
    return;
  }
  // Before the application exists a message becomes console lines.
  std::string line;
  for (char c : text) {
    if (c == '\r') {
      console_->WriteLine(line);
      line.clear();
    } else if (c != '\x03') {
      line.push_back(c);
    }
  }
  console_->WriteLine(line);
}

// Used when the table is not in name order (an overwrite renamed a customer), where lookups by
// name can meet another customer than the one at hand.
void AppointmentCheck::ReclassifyEach() {
  RecordCollection& table = db_->customer_table;
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    const CustomerRecord copy = table.At(i);
    Reclassify(copy, copy, nullptr, nullptr);
  }
}

bool AppointmentCheck::TakeListRequest() {
  const bool take = embedded_ || lists_requested_;
  embedded_ = false;
  lists_requested_ = false;
  return take;
}

DueKind Classify(const CustomerRecord& r, const CheckTiming& timing, dates::DayNumber today) {
  return ClassifyUpTo(r, timing, today, ReminderHorizon(timing, today));
}

void AppointmentCheck::Reclassify(const CustomerRecord& old_given, const CustomerRecord& new_given,
                                  ListView* view, int32_t* focus) {
  // The records may stand in the collections changed below (or be read from the table through
  // a list that refers to it): copies keep them as given.
  const CustomerRecord old_record = old_given;
  const CustomerRecord new_record = new_given;
  const CheckTiming timing = settings_->Timing();
  const dates::DayNumber today = today_->Number();
  const bool changed = !SameContents(old_record, new_record);
  RecordCollection& table = db_->customer_table;
  const Name old_name = old_record.GetName();
  const int32_t i = table.FindByName(old_name.view());
  if (i < 0) {
    ShowMessage(
        "\x03Kunde nicht in\r\x03"
        "Datenbank gefunden",
        kErrorBox | kOkButton);
  } else {
    table.Overwrite(i, new_record);
    // Only a change the next start has to check for takes a new stamp; every change is saved.
    if (changed) table.set_unsaved(true);
    if (changed && (new_record.State() != kScheduled ||
                    new_record.NextAppointment() <= Plus(today, timing.reminder_lead))) {
      table.set_modified(true);
    }
  }
  for (RecordCollection* list : {&db_->dunning_list, &db_->reminder_list, &db_->notice_list}) {
    const int32_t j = list->FindByName(old_name.view());
    if (j >= 0) list->DeleteAt(j);
  }
  const DueKind kind = Classify(new_record, timing, today);
  if (kind != kNotDue) ListFor(*db_, kind).InsertCopy(new_record);
  if (view) {
    const int32_t size = view->List().ItemCount();
    view->SetRange(size);
    if (focus) {
      if (*focus > size - 1) *focus = size - 1;
      view->FocusItem(*focus);
    }
  }
}

persistence::Status AppointmentCheck::RunCheck() {
  // A table whose file still lacks edits (its save failed and was given back) is saved first:
  // lists built from it must never stand beside an older customer file under the same stamp.
  if (db_->customer_table.needs_saving()) {
    const persistence::Status saved = SaveDependentParts(*db_, true, {}, *today_);
    if (saved.failed()) return saved;
  }
  const CheckTiming timing = settings_->Timing();
  const dates::DayNumber today = today_->Number();
  DropPendingLists(*db_);
  db_->dunning_list.FreeAll();
  db_->reminder_list.FreeAll();
  db_->notice_list.FreeAll();
  if (db_->customer_table.ordered()) {
    ClassifyAll(*db_, timing, today);
  } else {
    ReclassifyEach();
  }
  Database& db = *db_;
  const ChangeStamp stamp = db_->customer_table.stamp();
  // A check on a day the program clock was moved to belongs to this run: its lists take a stamp
  // that no customer file has, so that the next start on the real day checks again.
  const ChangeStamp list_stamp = today_->IsHostDate() ? stamp : MovedDayStamp(stamp);
  // The lists take the customer file's stamp together with their new contents, in one save:
  // a list file never shows the new stamp over old records.
  for (const DatabasePart part : kListParts) db.Collection(part).set_stamp(list_stamp);
  // The check counts as done only once all three lists are saved: a program ended in between
  // (a kill, a full disk) leaves the old LastCheck and a customer file whose stamp no list has,
  // and the next start checks again instead of showing lists of which some are old. The
  // settings are part of it: their timing is what the lists were built with.
  const persistence::Status saved = SaveDependentParts(
      db, false, kListParts, *today_, [this, today, stamp] { settings_->RecordCheck(today, stamp); });
  if (saved.failed()) return saved;
  Recount();
  return persistence::Status::Ok();
}

void AppointmentCheck::Recount() {
  dunning_ = db_->dunning_list.ItemCount();
  reminders_ = db_->reminder_list.ItemCount();
  notices_ = db_->notice_list.ItemCount();
  if (ui_) {
    ui_->EnableCommand(kDunningListCommand, dunning_ > 0);
    ui_->EnableCommand(kReminderListCommand, reminders_ > 0);
    ui_->EnableCommand(kNoticeListCommand, notices_ > 0);
  }
}

bool AppointmentCheck::CheckDue() {
  const CheckTiming timing = settings_->Timing();
  const dates::DayNumber today = today_->Number();
  dates::DayNumber next =
      timing.last_check == 0 ? today : Plus(timing.last_check, timing.check_interval);
  if (timing.dynamic && timing.check_interval >= 7) {
    next = BackToReferenceDay(next, timing.reference_day);
  }
  platform::Console& console = *console_;
  if (info_mode_) {
    console.WriteLine(platform::Cp("nächster Check am ") + dates::DateText(next).str() +
                      " vorgesehen");
  }
  // A last check after today was made on a day the clock had been moved to: its lists are not
  // today's, and its date would hold the next check back until that day.
  const bool due_by_date =
      (embedded_ && (today >= next || timing.check_interval == 0)) || timing.last_check > today;
  Database& db = *db_;
  bool changed = false;
  for (const DatabasePart part : kListParts) {
    const CustomerFile& list = db.File(part);
    if (!(list.stamp() == db.File(kCustomerPart).stamp())) changed = true;
    // A list that could not be read whole is no list of any check: shown as it is, a list cut
    // short would hide its due customers until the next check.
    if (!list.intact() || !list.whole_records()) changed = true;
  }
  if (info_mode_ && changed) {
    console.WriteLine(platform::Cp("Check wegen Änderung in Datenbank"));
  }
  return due_by_date || changed;
}

std::string AppointmentCheck::CheckReportText() const {
  if (dunning_ + reminders_ + notices_ == 0) return "\x03Keine Termine zu bearbeiten !";
  auto line = [](int32_t count, const char* word, const char* plural) {
    std::string text = std::string("\x03").append(divers::IntToText(count).str()) + word;
    if (count != 1) text += plural;
    return text;
  };
  return line(dunning_, " Mahnung", "en") + "\r" + line(reminders_, " Erinnerung", "en") + "\r" +
         line(notices_, " Hinweis", "e");
}

persistence::Status AppointmentCheck::CheckReport() {
  const persistence::Status checked = RunCheck();
  if (checked.failed()) return checked;
  if (settings_->Timing().auto_open_lists) {
    RequestLists();
    return checked;
  }
  ShowMessage(CheckReportText(), kInformationBox | kOkButton);
  return checked;
}

divers::Text AppointmentCheck::ReminderHorizonText(int32_t lead) {
  // The title names the last day the list holds, so it is the classification's own horizon.
  CheckTiming timing = settings_->Timing();
  timing.reminder_lead = lead;
  const dates::DayNumber day = ReminderHorizon(timing, today_->Number());
  std::string text(dates::WeekdayName(dates::WeekdayOf(day)).substr(0, 2));
  text += ",";
  text += dates::DateText(day).view();
  return divers::Text(text);
}

}  // namespace customers

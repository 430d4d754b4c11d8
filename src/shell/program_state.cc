/*
 * Joins the appointment check to the timing block of the settings file: Timing decodes the check's
 * values from the block's bytes at every call, and RecordCheck writes the date and stamp into the
 * same bytes and saves them.
 */
#include "shell/program_state.h"

#include "shell/file_stops.h"
#include "shell/settings_blocks.h"

namespace shell {

customers::CheckTiming TimingBlockSettings::Timing() {
  const TimingSettings& t = *block_;
  customers::CheckTiming timing;
  timing.check_interval = t.CheckInterval();
  timing.reference_day = t.ReferenceDay();
  timing.dynamic = t.Dynamic();
  timing.reminder_lead = t.ReminderLead();
  timing.in_work_deadline = t.InWorkDeadline();
  timing.dunning_deadline = t.DunningDeadline();
  timing.notice_deadline = t.NoticeDeadline();
  timing.last_check = t.LastCheck();
  timing.auto_open_lists = t.AutoOpenLists();
  return timing;
}

void TimingBlockSettings::RecordCheck(dates::DayNumber day, const customers::ChangeStamp& stamp) {
  TimingSettings& t = *block_;
  t.SetLastCheck(day);
  // Date and stamp are both in the block before the one save, so they reach the file together.
  t.SetStampAtLastCheck(stamp.day, stamp.ticks);
  // The check cannot go on without its record: the program stops here, as the start-up would.
  EndIfFailed(file_->Save(t.bytes.data()), *console_, *end_);
}

}  // namespace shell

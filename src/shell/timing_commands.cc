#include "shell/timing_commands.h"

#include "customers/appointment_check.h"
#include "dates/today.h"
#include "dialogs/date_time_dialog.h"
#include "divers/clock.h"
#include "shell/desktop_settings.h"
#include "shell/file_stops.h"

namespace shell {

dialogs::TimingValues TimingValuesOf(const TimingSettings& settings) {
  dialogs::TimingValues v;
  v.check_interval = settings.CheckInterval();
  v.reference_day = settings.ReferenceDay();
  v.dynamic = settings.Dynamic();
  v.reminder_lead = settings.ReminderLead();
  v.in_work_deadline = settings.InWorkDeadline();
  v.dunning_deadline = settings.DunningDeadline();
  v.notice_deadline = settings.NoticeDeadline();
  v.standard_deadline = settings.StandardDeadline();
  v.auto_open_lists = settings.AutoOpenLists();
  return v;
}

// LastCheck and its stamp, bytes 22 to 33, are not among the dialog's values and keep their
// contents, so editing a deadline does not forget when the last check ran.
void StoreTimingValues(const dialogs::TimingValues& values, TimingSettings* settings) {
  settings->SetCheckInterval(values.check_interval);
  settings->SetReferenceDay(values.reference_day);
  settings->SetDynamic(values.dynamic);
  settings->SetReminderLead(values.reminder_lead);
  settings->SetInWorkDeadline(values.in_work_deadline);
  settings->SetDunningDeadline(values.dunning_deadline);
  settings->SetNoticeDeadline(values.notice_deadline);
  settings->SetStandardDeadline(values.standard_deadline);
  settings->SetAutoOpenLists(values.auto_open_lists);
}

void EditTimingSettings(tui::DialogHost& host, ProgramState& state) {
  TimingSettings& timing = state.settings.timing;
  const dialogs::TimingActions actions{
      // The block is saved by the check that follows, together with the lists built from it:
      // a timing change counts only once its lists are saved.
      [&timing](const dialogs::TimingValues& values) { StoreTimingValues(values, &timing); },
      [&state](dates::DaySpan span) { state.today.SetDefaultDeadline(span); },
      [&state] { EndIfFailed(state.check.CheckReport(), *state.console, *state.end); },
  };
  dialogs::EditTiming(host, state.today, TimingValuesOf(timing), actions);
}

void EditProgramClock(tui::DialogHost& host, ProgramState& state) {
  // The one program clock stands for the real-time clock and the system clock alike, so each
  // value is set once.
  const dialogs::ClockActions actions{
      [&state](const dialogs::ClockTime& t) {
        state.clock.SetClockTime(t.hours, t.minutes, t.seconds);
      },
      [&state](const dialogs::ClockDate& d) { state.clock.SetDosDate(d.day, d.month, d.year); },
      [&state] { state.today.Refresh(); },
      [&state] { EndIfFailed(state.check.CheckReport(), *state.console, *state.end); },
  };
  dialogs::EditDateTime(host, state.today, actions);
}

}  // namespace shell

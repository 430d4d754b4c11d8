// "Zeit/Datum ändern" (menu "~D~atum/Zeit"): sets the time and the date of the program clock.
// The clock is the host's time plus an offset kept for this run, so the host's own clock is never
// touched and the next start shows the host's time again. Today's date follows a new date at
// once and the check runs again, since the day may have changed. How the clock is moved is the
// caller's, handed in as ClockActions.
#ifndef FRISTWARTE_DIALOGS_DATE_TIME_DIALOG_H_
#define FRISTWARTE_DIALOGS_DATE_TIME_DIALOG_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "dates/today.h"
#include "tui/dialog_host.h"
#include "tui/input_line.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr uint16_t kHcDateTime = 41;

struct ClockTime {
  uint8_t hours = 0;
  uint8_t minutes = 0;
  uint8_t seconds = 0;
};

struct ClockDate {
  uint8_t day = 0;
  uint8_t month = 0;
  uint16_t year = 0;  // the full year
};

// The time an accepted text of the time line sets: blanks do not count, «8:30» is 8:30:00. None
// for the empty text (the time stays) and for a text that is no time.
std::optional<ClockTime> TimeToSet(const dates::Today& today, std::string_view text);
// The date an accepted text of the date line sets, read as every date entry is («14.12.94»,
// «heute»). None for the empty text (the date stays), for "-" and a text that is no date, and
// for a year below 100, which the clock cannot hold.
std::optional<ClockDate> DateToSet(const dates::Today& today, std::string_view text);

// What the dialog does to the clock.
struct ClockActions {
  std::function<void(const ClockTime&)> set_time;
  std::function<void(const ClockDate&)> set_date;
  // Renews today's date from the clock.
  std::function<void()> refresh_today;
  // The check again for the day the clock now shows, and its report.
  std::function<void()> check_report;
};

// The dialog: on OK it sets a valid time and then a valid date with today's date renewed; a
// refused text shows its message and keeps the dialog open, so both messages appear one after
// the other when both texts are refused (a valid time is set by then). A date is set only
// together with an accepted time, so that a Cancel after a refused time keeps the day. The
// dialog closes only when both texts are accepted.
class DateTimeDialog : public tui::Dialog {
 public:
  // today reads the texts; neither it nor the actions are copied, they outlive the dialog.
  DateTimeDialog(const dates::Today& today, const ClockActions& actions);
  void HandleEvent(tui::Event& event) override;

  tui::InputLine* time_line() const { return time_; }
  tui::InputLine* date_line() const { return date_; }

 private:
  const dates::Today& today_;
  const ClockActions& actions_;
  tui::InputLine* time_ = nullptr;
  tui::InputLine* date_ = nullptr;
};

// Runs the dialog in the host with both lines empty; unless it was cancelled, the check runs
// again. Returns the ending command.
uint16_t EditDateTime(tui::DialogHost& host, const dates::Today& today,
                      const ClockActions& actions);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_DATE_TIME_DIALOG_H_

#include "dialogs/print_action.h"

#include <optional>
#include <string>

#include "divers/text_helpers.h"
#include "platform/cp437.h"
#include "printing/list_printout.h"
#include "tui/critical_error.h"
#include "tui/message_box.h"
#include "tui/status_note.h"

namespace dialogs {

bool PrintCollection(tui::DialogHost& host, const customers::RecordCollection& list,
                     std::string_view heading, dates::DayNumber today,
                     platform::PrintSpooler& spooler) {
  const int32_t count = list.ItemCount();
  if (count == 0) return true;
  std::optional<tui::StatusNote> note;
  if (count >= kPrintNoteEntries) {
    std::string text = platform::Cp("Druck läuft: ");
    text.append(divers::IntToText(count).view()).append(platform::Cp(" Einträge ..."));
    note.emplace(host, text);
  }
  // The printer's text leaves the program as UTF-8, as the spooler's text filter reads it. Only
  // the line ends stay control characters: a control byte in a name or a comment is printed as
  // its glyph, never sent to the printer as a command.
  const std::string job = platform::Cp437ToUtf8(printing::PrintList(list, heading, today),
                                                platform::ControlBytes::kLineBreaks);
  // The queue shows the job under the list's heading.
  const std::string title = platform::Cp437ToUtf8(heading, platform::ControlBytes::kAsSymbols);
  for (;;) {
    const platform::PrintResult result = spooler.Print(job, title);
    if (result.ok) return true;
    // Without a scheduler lp names only a missing destination: the user is told where to look.
    const std::string why = result.service_down ? platform::Cp("Druckdienst läuft nicht")
                                                : std::string("Drucker nicht bereit");
    if (tui::CriticalErrorPrompt(host, why)) continue;
    note.reset();
    std::string message = "\003Druck fehlgeschlagen";
    if (result.service_down)
      message.append("\r\x03").append(platform::Cp("Der Druckdienst läuft nicht."));
    if (!result.error.empty()) message.append("\r\x03").append(result.error);
    tui::MessageBox(host, message, tui::kMfError | tui::kMfOKButton);
    return false;
  }
}

}  // namespace dialogs

// Printing a list from its window ("D~r~uck" in the customer list and the due lists): the list's
// printout goes to the print spooler; a refused job is offered again through the critical-error
// prompt, and when the user gives up a message says why. Nothing of the list changes either way.
#ifndef FRISTWARTE_DIALOGS_PRINT_ACTION_H_
#define FRISTWARTE_DIALOGS_PRINT_ACTION_H_

#include <cstdint>
#include <string_view>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "platform/print_spooler.h"
#include "tui/dialog_host.h"

namespace dialogs {

// From this many entries on, a note on the status line says that printing is under way while
// the printout is built and handed over.
inline constexpr int32_t kPrintNoteEntries = 2000;

// Prints the list under the heading (CP437), measured from today, through the spooler, as UTF-8.
// An empty list prints nothing. When the spooler refuses the job, the critical-error prompt asks
// whether to try again (Enter) or to give up (Esc); giving up shows the error box "Druck
// fehlgeschlagen" with the spooler's reason. Returns true when the job was taken (or there was
// nothing to print), false when the user gave up. The note, the prompt and the box are the
// host's.
bool PrintCollection(tui::DialogHost& host, const customers::RecordCollection& list,
                     std::string_view heading, dates::DayNumber today,
                     platform::PrintSpooler& spooler);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_PRINT_ACTION_H_

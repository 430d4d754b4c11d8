#include "dialogs/database_switch.h"

#include <algorithm>
#include <string>
#include <utility>

#include "dialogs/standard_buttons.h"
#include "divers/database_name.h"
#include "platform/cp437.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/program.h"
#include "tui/validator.h"

namespace dialogs {
namespace {

// Judges the name line. A name that cannot name the database's files ("/", control characters,
// "." or "..") is refused with a message box when the dialog closes with OK, and the dialog stays
// open on it; an empty name stands for the default one.
//
// The line also keeps to the length of a typed name while it holds the longer name of the open
// database: that name passes whole, text typed into the line stops at 8 characters, and
// shortening the long name leaves its first 8 characters, so that what the line shows is always
// what OK takes.
class DatabaseNameValidator : public tui::Validator {
 public:
  explicit DatabaseNameValidator(std::string_view shown) : shown_(shown), last_(shown) {}

  bool IsValid(std::string_view text) override {
    fault_ =
        text.empty() || text == shown_ ? divers::NameFault::kNone : divers::DatabaseNameFault(text);
    return fault_ == divers::NameFault::kNone;
  }

  void Error() override {
    tui::MessageBox(platform::Cp("\x03Ihre Eingabe ist kein\r\x03gültiger Datenbankname:\r\x03") +
                        divers::NameFaultText(fault_) + " !",
                    tui::kMfError | tui::kMfOKButton);
  }

  bool IsValidInput(std::string* text, tui::AutoFill fill) override {
    if (text->size() > kDatabaseNameLength && *text != shown_) {
      const bool shortened = last_.size() > kDatabaseNameLength && text->size() < last_.size();
      if (!shortened || fill == tui::AutoFill::kSuppress) return false;
      text->resize(kDatabaseNameLength);
    }
    last_ = *text;
    return true;
  }

 private:
  std::string shown_;
  std::string last_;  // the text last let through
  divers::NameFault fault_ = divers::NameFault::kNone;
};

}  // namespace

std::unique_ptr<tui::Dialog> MakeDatabaseSwitchDialog(std::string_view name) {
  auto d = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 39, 8), "Datenbank wechseln");
  d->set_options(d->options() | tui::kOfCentered);
  d->set_help_ctx(kHcDatabaseSwitch);
  const int length = std::min<int>(static_cast<int>(name.size()), divers::Text::capacity());
  auto validator = std::make_unique<DatabaseNameValidator>(name.substr(0, length));
  // A longer name widens the line up to the dialog's frame, to be seen whole where it fits.
  const int right = std::clamp(23 + length + 2, 33, 37);
  auto* line = d->Insert(std::make_unique<tui::InputLine>(
      tui::Rect(23, 2, right, 3), std::max(length, kDatabaseNameLength), std::move(validator)));
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 2, 20, 3), "~D~atenbankname:", line));
  InsertStandardButtons(*d, 5);
  return d;
}

uint16_t AskDatabaseName(divers::Text* name) {
  if (tui::TheProgram() == nullptr) return tui::kCmCancel;
  DatabaseSwitchData data;
  data.name = *name;
  const uint16_t result =
      tui::TheProgram()->ExecuteDialog(MakeDatabaseSwitchDialog(name->view()), &data);
  if (result == tui::kCmOK) *name = data.name;
  return result;
}

}  // namespace dialogs

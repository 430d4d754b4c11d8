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
#include "tui/validator.h"

namespace dialogs {
namespace {

// Judges the name line. A name that cannot name the database's files ("/", control characters,
// "." or "..") is refused with a message box when the dialog closes with OK, and the dialog stays
// open on it; an empty name stands for the default one.
//
// The line keeps a new name to the length of a typed name while it takes the longer name of an
// existing database (the open one among them): text typed into the line stops at 8 characters
// unless it begins such a name, and shortening a long name to where it begins none leaves its
// first 8 characters, so that what the line shows is what OK takes or refuses. OK refuses a long
// name that only begins an existing one.
class DatabaseNameValidator : public tui::Validator {
 public:
  DatabaseNameValidator(std::string_view shown, std::vector<std::string> existing)
      : shown_(shown), last_(shown), existing_(std::move(existing)) {
    existing_.push_back(shown_);
  }

  bool IsValid(std::string_view text) override {
    too_long_ = false;
    fault_ =
        text.empty() || text == shown_ ? divers::NameFault::kNone : divers::DatabaseNameFault(text);
    if (fault_ == divers::NameFault::kNone && text.size() > kDatabaseNameLength && !Exists(text)) {
      too_long_ = true;
    }
    return fault_ == divers::NameFault::kNone && !too_long_;
  }

  void Error(tui::DialogHost& host) override {
    const std::string reason = too_long_ ? platform::Cp("ein neuer Name hat höchstens 8 Zeichen")
                                         : divers::NameFaultText(fault_);
    tui::MessageBox(host,
                    platform::Cp("\x03Ihre Eingabe ist kein\r\x03gültiger Datenbankname:\r\x03") +
                        reason + " !",
                    tui::kMfError | tui::kMfOKButton);
  }

  bool IsValidInput(std::string* text, tui::AutoFill fill) override {
    if (text->size() > kDatabaseNameLength && !BeginsExisting(*text)) {
      const bool shortened = last_.size() > kDatabaseNameLength && text->size() < last_.size();
      if (!shortened || fill == tui::AutoFill::kSuppress) return false;
      text->resize(kDatabaseNameLength);
    }
    last_ = *text;
    return true;
  }

 private:
  bool Exists(std::string_view text) const {
    return std::find(existing_.begin(), existing_.end(), text) != existing_.end();
  }
  bool BeginsExisting(std::string_view text) const {
    return std::any_of(existing_.begin(), existing_.end(),
                       [text](const std::string& name) { return name.starts_with(text); });
  }

  std::string shown_;
  std::string last_;  // the text last let through
  std::vector<std::string> existing_;
  divers::NameFault fault_ = divers::NameFault::kNone;
  bool too_long_ = false;  // a new name longer than a typed one may be
};

}  // namespace

std::unique_ptr<tui::Dialog> MakeDatabaseSwitchDialog(std::string_view name,
                                                      std::vector<std::string> existing) {
  auto d = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 39, 8), "Datenbank wechseln");
  d->set_options(d->options() | tui::kOfCentered);
  d->set_help_ctx(kHcDatabaseSwitch);
  const int capacity = divers::Text::capacity();
  const int length = std::min<int>(static_cast<int>(name.size()), capacity);
  int longest = std::max(length, kDatabaseNameLength);
  for (const std::string& e : existing) {
    longest = std::max(longest, std::min<int>(static_cast<int>(e.size()), capacity));
  }
  auto validator =
      std::make_unique<DatabaseNameValidator>(name.substr(0, length), std::move(existing));
  // A longer name widens the line up to the dialog's frame, to be seen whole where it fits.
  const int right = std::clamp(23 + length + 2, 33, 37);
  auto* line = d->Insert(
      std::make_unique<tui::InputLine>(tui::Rect(23, 2, right, 3), longest, std::move(validator)));
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 2, 20, 3), "~D~atenbankname:", line));
  InsertStandardButtons(*d, 5);
  return d;
}

uint16_t AskDatabaseName(tui::DialogHost& host, divers::Text* name,
                         std::vector<std::string> existing) {
  DatabaseSwitchData data;
  data.name = *name;
  const uint16_t result =
      host.ExecuteDialog(MakeDatabaseSwitchDialog(name->view(), std::move(existing)), &data);
  if (result == tui::kCmOK) *name = data.name;
  return result;
}

}  // namespace dialogs

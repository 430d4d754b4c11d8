// The three actions of the due-list windows, run from the window on the stand-in terminal: the
// edit of the record that each hands to Reclassify, the refusals and the question, and the two
// dialogs as they are drawn. Without a window or a program, in a host that answers: which
// dialogs and boxes each action shows, in order, and when it edits.
#include "dialogs/due_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/date_reading.h"
#include "platform/cp437.h"
#include "testing/due_list_fixture.h"
#include "testing/scripted_dialog_host.h"

namespace dialogs {
namespace {

using customers::CustomerRecord;
using dates::EncodeDate;

// EncodeDate takes day, month, year. Against the 7.3.1994 that the last test fixes as today,
// kMissed is past and kTenth still to come, so a deadline counted from the wrong one of them gives
// a different day.
const dates::DayNumber kMissed = EncodeDate(1, 3, 1994);
const dates::DayNumber kTenth = EncodeDate(10, 3, 1994);
const dates::DayNumber kLastContact = EncodeDate(20, 2, 1994);
const dates::DayNumber kFirstContact = EncodeDate(1, 1, 1993);

// Gives the fields an edit should change values that differ from the expected ones: the edit date
// is 1.2.1994, so a missing stamp shows, and the kinds are kTalk, so kinds wrongly carried over
// show as well.
CustomerRecord Customer(dates::DayNumber next, customers::AppointmentState state) {
  CustomerRecord r = DueCustomer("Abel", next, state);
  r.SetComment(customers::Comment("alt"));
  r.SetFirstContact(kFirstContact);
  r.SetLastContact(kLastContact);
  r.SetKinds(customers::kTalk);
  r.SetEditDate(EncodeDate(1, 2, 1994));
  return r;
}

// Alt and a letter as the terminal sends it.
std::string Alt(char c) { return std::string("\x1b") + c; }

// One run of a window: the customer put into its list, the keys, and the record expected to reach
// Reclassify. A row may leave out trailing members that keep their defaults; when edited is false,
// the members after it are not looked at.
struct ActionCase {
  const char* what;
  char kind;  // of the window
  CustomerRecord customer;
  std::vector<std::string> keys;  // each arrives on its own
  const char* message;            // a box the action shows, closed with Enter; or nullptr
  bool edited;
  // The edit when there is one.
  dates::DayNumber next = 0;
  // From here on the defaults are what Customer() stores for a scheduled customer, so a row that
  // stops early expects the action to have left these fields alone.
  customers::AppointmentState state = customers::kScheduled;
  dates::DayNumber last_contact = kLastContact;
  customers::ContactKinds kinds = customers::kTalk;
  const char* comment = "alt";
};

class DueActionTest : public DueListFixture {
 protected:
  // Puts the customer into the list and queues the whole input before it opens the window, since
  // Open plays the script and returns once the window has closed. The checks then read what the
  // action handed to the recording check.
  void Run(const ActionCase& c) {
    SCOPED_TRACE(c.what);
    ListOf(c.kind).InsertCopy(c.customer);
    // The split into chunks matters: "\x1b" together with a letter is Alt, while "\x1b" on its own
    // is the Esc that cancels a dialog.
    for (const std::string& k : c.keys) term_.Bytes(k);
    if (c.message != nullptr) {
      // The box is looked at before the Enter that closes it. Capturing by reference holds because
      // the script is played within this call.
      term_.Then([&] { EXPECT_TRUE(OnScreen(c.message)) << c.message; });
      term_.Enter();
    }
    // A customer dealt with leaves the list and the window closes by itself; otherwise Esc.
    if (!c.edited) term_.Esc();
    EXPECT_EQ(Open(c.kind), c.edited ? tui::kCmOK : tui::kCmCancel);
    EXPECT_TRUE(term_.ScriptDone()) << term_.Unplayed();
    // An ASSERT, because the lines below index edits[0].
    ASSERT_EQ(check_.edits.size(), c.edited ? 1u : 0u);
    if (!c.edited) return;
    EXPECT_TRUE(customers::SameContents(check_.edits[0].old_record, c.customer));
    const CustomerRecord& r = check_.edits[0].new_record;
    EXPECT_EQ(r.NextAppointment(), c.next) << dates::DateText(r.NextAppointment()).view();
    EXPECT_EQ(r.State(), c.state);
    EXPECT_EQ(r.LastContact(), c.last_contact) << dates::DateText(r.LastContact()).view();
    EXPECT_EQ(r.Kinds(), c.kinds);
    EXPECT_EQ(r.GetComment().view(), c.comment);
    EXPECT_EQ(r.EditDate(), kDueToday);
    EXPECT_EQ(r.GetName().view(), "Abel");
    EXPECT_EQ(r.FirstContact(), kFirstContact);
  }
};

// The tables keep one case to a line or two.
// clang-format off
TEST_F(DueActionTest, NewAppointment) {
  using customers::kScheduled;
  using customers::kUnscheduled;
  const CustomerRecord missed = Customer(kMissed, kScheduled);
  // The first key of a row opens the dialog from the window. Inside it, Alt with l, o or e goes to
  // a control by the marked letter of its label, and Alt with k presses OK; "\x7f" empties the
  // field just entered. Days count from today: empty is + 10, "2 Wochen" + 14, "3 Tage" + 3. The
  // stored kinds are kTalk, so an expected 0 shows that they are not carried over; the blank after
  // Alt and e marks the first box, kVisit.
  const ActionCase kCases[] = {
      // The next appointment starts empty (the standard deadline from today), the due
      // appointment stands as the last one, no kinds are marked.
      {"fields as offered, opened with Enter", 'M', missed, {"\r", Alt('k')}, nullptr, true,
       kDueToday + 10, kScheduled, kMissed, 0},
      {"both date fields emptied", 'M', missed, {Alt('n'), Alt('l'), "\x7f", Alt('k')}, nullptr,
       true, kDueToday + 10, kScheduled, kDueToday, 0},
      {"\"-\": no appointment", 'M', missed, {Alt('n'), "-", Alt('k')}, nullptr, true,
       0, kUnscheduled, kMissed, 0},
      {"a deadline typed into \"letzter Termin\"", 'M', missed,
       {Alt('n'), "2 Wochen", Alt('l'), "-2 Tage", Alt('k')}, nullptr, true,
       kDueToday + 14, kScheduled, kDueToday - 2, 0},
      {"a date, a kind, a comment", 'M', missed,
       {Alt('n'), "24.12.1994", Alt('o'), "neu", Alt('e'), " ", Alt('k')}, nullptr, true,
       EncodeDate(24, 12, 1994), kScheduled, kMissed, customers::kVisit, "neu"},
      {"a customer in work leaves that state", 'M', Customer(kMissed, customers::kInWork),
       {Alt('n'), Alt('k')}, nullptr, true, kDueToday + 10, kScheduled, kMissed, 0},
      // No appointment was due: the contact being recorded is today's, and the stored one is
      // not wiped by a "-".
      {"from the notices window", 'H', Customer(0, kUnscheduled),
       {Alt('n'), "3 Tage", Alt('k')}, nullptr, true, kDueToday + 3, kScheduled, kDueToday, 0},
      {"cancelled", 'M', missed, {Alt('n'), "-", "\x1b"}, nullptr, false},
  };
  for (const ActionCase& c : kCases) {
    check_ = RecordingCheck();
    Run(c);
  }
}

TEST_F(DueActionTest, Postpone) {
  using customers::kScheduled;
  const CustomerRecord tenth = Customer(kTenth, kScheduled);
  // Deadlines count from the old appointment: 10.3.1994 with "3 Tage" gives 13.3.1994, with "-1
  // Woche" 3.3.1994. An emptied field is today here, not the standard deadline as in the other
  // dialog. Edited rows that stop after the day or the state expect last contact, kinds and
  // comment unchanged.
  const ActionCase kCases[] = {
      {"by three days from the 10th", 'E', tenth, {Alt('v'), "3 Tage", Alt('k')}, nullptr, true,
       EncodeDate(13, 3, 1994)},
      {"by a negative deadline", 'E', tenth, {Alt('v'), "-1 Woche", Alt('k')}, nullptr, true,
       EncodeDate(3, 3, 1994)},
      {"to a date, with a comment", 'E', tenth,
       {Alt('v'), "1.4.1994", Alt('o'), "verlegt", Alt('k')}, nullptr, true,
       EncodeDate(1, 4, 1994), kScheduled, kLastContact, customers::kTalk, "verlegt"},
      {"\"-\": no appointment", 'E', tenth, {Alt('v'), "-", Alt('k')}, nullptr, true,
       0, customers::kUnscheduled},
      {"emptied: today", 'M', Customer(kMissed, kScheduled), {Alt('v'), "\x7f", Alt('k')},
       nullptr, true, kDueToday},
      {"a customer in work is refused", 'E', Customer(kTenth, customers::kInWork), {Alt('v')},
       "Termin bereits bearbeitet !", false},
      {"cancelled", 'E', tenth, {Alt('v'), "3 Tage", "\x1b"}, nullptr, false},
      // The notices window has no such button.
      {"not in the notices window", 'H', Customer(0, customers::kUnscheduled), {Alt('v')},
       nullptr, false},
  };
  for (const ActionCase& c : kCases) {
    check_ = RecordingCheck();
    Run(c);
  }
}

TEST_F(DueActionTest, MarkInWork) {
  using customers::kInWork;
  const CustomerRecord tenth = Customer(kTenth, customers::kScheduled);
  // In the first row the Enter that closes the box is also the OK to the question, so the row has
  // both a message and an edit, and the day stays kTenth. The second row answers with Esc among
  // its keys and names no message, since the question is gone by the time Run would look for it.
  const ActionCase kCases[] = {
      {"confirmed", 'E', tenth, {Alt('i')}, "Termin als \"in Arbeit\"", true, kTenth, kInWork},
      {"not confirmed", 'E', tenth, {Alt('i'), "\x1b"}, nullptr, false},
      {"already in work", 'M', Customer(kMissed, kInWork), {Alt('i')},
       "Termin bereits als", false},
      // Every customer of the notices list is without appointment.
      {"nothing to mark in the notices window", 'H', Customer(0, customers::kUnscheduled),
       {Alt('i')}, "kein markierbarer Termin", false},
  };
  for (const ActionCase& c : kCases) {
    check_ = RecordingCheck();
    Run(c);
  }
}
// clang-format on

// The 59x15 dialog stands at columns 10..68, rows 5..19; the 44x12 one at 18..61, rows 6..17.
TEST_F(DueActionTest, TheDialogsAsDrawn) {
  ListOf('M').InsertCopy(Customer(kMissed, customers::kScheduled));
  term_.Bytes(Alt('n'));
  term_.Then([&] {
    const char* kWant[] = {
        "╔═[■]══════════ bearbeiten und neuer Termin ══════════════╗",
        "║ Kunde: Abel                                             ║",
        "║                                                         ║",
        "║  nächster Termin:                                       ║",
        "║                                                         ║",
        "║  Kommentar:        alt                                  ║",
        "║                                                         ║",
        "║  letzter Termin:          Ergebnis                      ║",
        "║  1.3.1994                 [ ] Besuch     [ ] Gespräch   ║",
        "║                           [ ] Fax/Brief  [ ] sonstiges  ║",
        "║                           [ ] Muster                    ║",
        "║                                                         ║",
        "║     OK    ▄  Abbruch  ▄   Hilfe   ▄                     ║",
        "║  ▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀                     ║",
        "╚═════════════════════════════════════════════════════════╝",
    };
    // Text takes column, row and width: y = 0 reads screen row 5, the top border, and y = 14 row
    // 19, the bottom one.
    for (int y = 0; y < 15; ++y) EXPECT_EQ(term_.Text(10, 5 + y, 59), kWant[y]) << y;
    EXPECT_EQ(app_.GetHelpCtx(), kHcProcess);
    // Enter does nothing: the dialog has no default button.
  });
  term_.Enter();
  term_.Then([&] { EXPECT_TRUE(OnScreen("bearbeiten und neuer Termin")); });
  term_.Esc();
  term_.Bytes(Alt('v'));
  term_.Then([&] {
    const char* kWant[] = {
        "╔═[■]═══════ Termin verschieben ═══════════╗",
        "║ Kunde: Abel                              ║",
        "║                                          ║",
        "║  Termin verschieben um/auf               ║",
        "║  1.3.1994                                ║",
        "║                                          ║",
        "║  Kommentar:                              ║",
        "║  alt                                     ║",
        "║                                          ║",
        "║     OK    ▄  Abbruch  ▄   Hilfe   ▄      ║",
        "║  ▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀      ║",
        "╚══════════════════════════════════════════╝",
    };
    for (int y = 0; y < 12; ++y) EXPECT_EQ(term_.Text(18, 6 + y, 44), kWant[y]) << y;
    EXPECT_EQ(app_.GetHelpCtx(), kHcPostpone);
  });
  // The first Esc closes the dialog, the second the window, which ends Open.
  term_.Esc();
  term_.Esc();
  Open('M');
  EXPECT_TRUE(check_.edits.empty());
}

// The list an action works on, without a window.
class BareListView : public customers::ListView {
 public:
  // Keeps a reference, so the list has to outlive the view; the loop below declares the list
  // first.
  explicit BareListView(const customers::RecordCollection& list) : list_(list) {}
  const customers::RecordCollection& List() const override { return list_; }
  void SetRange(int32_t) override {}
  void FocusItem(int32_t) override {}

 private:
  const customers::RecordCollection& list_;
};

using ActionFn = void (*)(tui::DialogHost&, customers::ListView&, int32_t, DueListCheck&,
                          const EntryDates&);

// Calls the actions directly, with a host that records each dialog or box and returns a scripted
// answer. Unlike the window runs, this also covers a focus outside the list and the exact number
// of boxes.
TEST(DueActionsInAHost, EachShowsItsDialogOrItsReasonAndEditsOnlyOnOk) {
  using customers::kInWork;
  using customers::kScheduled;
  using customers::kUnscheduled;
  // Titles and texts are compared in code page 437, so the umlaut in the title has to be
  // converted.
  const std::string kAsk =
      platform::Cp("Bestätigung|\x03Termin als \"in Arbeit\"\r\x03markieren ?");
  struct Case {
    const char* what;
    ActionFn action;
    CustomerRecord customer;
    // The list holds one entry, so 0 is the customer and 1 the first index past the end.
    int32_t focus;
    // The error boxes get an answer as well, though ShowError ignores it: a kCmOK there must not
    // lead to an edit.
    std::vector<uint16_t> answers;
    std::vector<std::string> shown;  // title and texts of each, or the title alone and "|"
    bool edited;
  } kCases[] = {
      {"new appointment", ProcessAndNewAppointment, Customer(kMissed, kScheduled), 0,
       {tui::kCmOK}, {"bearbeiten und neuer Termin|"}, true},
      {"new appointment cancelled", ProcessAndNewAppointment, Customer(kMissed, kScheduled), 0,
       {tui::kCmCancel}, {"bearbeiten und neuer Termin|"}, false},
      {"postpone", Postpone, Customer(kTenth, kScheduled), 0, {tui::kCmOK},
       {"Termin verschieben|"}, true},
      {"postpone in work", Postpone, Customer(kMissed, kInWork), 0, {tui::kCmOK},
       {"Fehler|\x03Termin bereits bearbeitet !"}, false},
      {"mark", MarkInWork, Customer(kTenth, kScheduled), 0, {tui::kCmOK}, {kAsk}, true},
      {"mark not confirmed", MarkInWork, Customer(kTenth, kScheduled), 0, {tui::kCmCancel},
       {kAsk}, false},
      {"mark in work", MarkInWork, Customer(kMissed, kInWork), 0, {tui::kCmOK},
       {"Fehler|\x03Termin bereits als\r\x03\"in Arbeit\" markiert"}, false},
      {"mark without appointment", MarkInWork, Customer(0, kUnscheduled), 0, {tui::kCmOK},
       {"Fehler|\x03kein markierbarer Termin\r\x03vorhanden"}, false},
      {"outside the list", MarkInWork, Customer(kTenth, kScheduled), 1, {}, {}, false},
  };
  fwtest::FixedToday today{1994, 3, 7};
  const EntryDates dates{kDueToday, 10, &today.today};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // List, view, check and host are new for each case, so entry 0 is the case's own customer and
    // no answers or edits are left over.
    customers::RecordCollection list(customers::KeyKind::kNextAppointment,
                                     customers::CollectionRole::kDueList);
    list.InsertCopy(c.customer);
    BareListView view(list);
    RecordingCheck check;
    check.lists = {&list};
    fwtest::ScriptedDialogHost host;
    for (uint16_t answer : c.answers) host.Then(answer);
    c.action(host, view, c.focus, check, dates);
    ASSERT_EQ(host.shown().size(), c.shown.size());
    for (size_t i = 0; i < c.shown.size(); ++i) {
      // rfind at position 0 tests for a prefix: "Termin verschieben|" matches whatever texts
      // follow the title, while the error rows also fix the wording.
      EXPECT_EQ(host.shown()[i].rfind(c.shown[i], 0), 0u) << host.shown()[i];
    }
    EXPECT_EQ(check.edits.size(), c.edited ? 1u : 0u);
  }
}

}  // namespace
}  // namespace dialogs

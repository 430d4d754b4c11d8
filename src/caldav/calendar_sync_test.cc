// The sync against a calendar collection in memory: only what changed is sent, with the
// preconditions that keep a change made on the server; a lost state file is made good by UID; a
// sync cut off at any request is finished right by the next one; a failed listing leaves the
// state file as it was.
#include "caldav/calendar_sync.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "caldav/fake_calendar_server.h"
#include "caldav/sync_state.h"
#include "customers/record_collection.h"
#include "testing/test_database.h"
#include "exchange/appointment_calendar.h"
#include "platform/cp437.h"
#include "testing/mem_file_system.h"

namespace caldav {
namespace {

// The file lies in "/fw", the directory the fixture adds, so making that directory read-only is
// enough to make writing the state fail.
constexpr char kStateFile[] = "/fw/KUNDEN.KCD";

// A customer's event as the sync is given it. The key fixes the UID, so two calls with the same
// key and different texts stand for one customer before and after an edit. The hash is taken from
// the finished body, so another text gives another hash.
WantedEvent Event(const std::string& key, const std::string& text = "A") {
  WantedEvent event;
  event.uid = key + ".KUNDEN@fristwarte";
  event.name = "Kunde " + key;
  event.body = "BEGIN:VEVENT\r\nUID:" + event.uid + "\r\nSUMMARY:" + text + "\r\nEND:VEVENT\r\n";
  event.hash = EventHash(event.body);
  return event;
}

// The name under which the server's map holds an event. It is the decoded form: the map has "@"
// where the requests show "%40".
std::string Resource(const std::string& key) { return key + ".KUNDEN@fristwarte.ics"; }

// Holds the server, the file system and the setup that points at both. They live as long as one
// test, so syncs run one after another in a test see what the earlier ones left on the server and
// in the state file.
class CalendarSyncTest : public ::testing::Test {
 protected:
  CalendarSyncTest() {
    files.AddDirectory("/fw");
    std::string error;
    EXPECT_TRUE(ReadCalendarAddress(FakeCalendarServer::kUrl, &setup.address, &error));
    setup.transport = &server;
    setup.files = &files;
    setup.state_file = kStateFile;
    setup.shown_state_file = kStateFile;
    setup.uid_suffix = ".KUNDEN@fristwarte";
    // The messages arrive in CP437 and are kept as UTF-8, so that they can be compared with the
    // German literals below.
    setup.error_line = [this](const std::string& line) {
      lines.push_back(platform::Cp437ToUtf8(line, platform::ControlBytes::kAsSymbols));
    };
  }

  // Runs one sync and keeps only its own messages and requests. The counts are not cleared here:
  // the tests that expect zeros after an earlier sync rely on SyncCalendar setting them anew.
  int Sync(const std::vector<WantedEvent>& wanted) {
    lines.clear();
    server.requests.clear();
    return SyncCalendar(setup, wanted, &counts);
  }

  // The server holds exactly the events, with their bodies.
  void ExpectServerHolds(const std::vector<WantedEvent>& wanted) {
    // Name and body are compared together, as sets: a missing event, one too many or an old body
    // fails, while the order does not matter.
    std::set<std::string> want, got;
    for (const WantedEvent& e : wanted) want.insert(e.uid + ".ics=" + e.body);
    for (const auto& [name, resource] : server.resources) got.insert(name + "=" + resource.body);
    EXPECT_EQ(got, want);
  }

  // The PUT and DELETE requests of the last sync in the order they were sent. The listing is left
  // out, so an empty result means that nothing on the server was touched.
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const std::string& r : server.requests) {
      if (!r.starts_with("PROPFIND")) writes.push_back(r);
    }
    return writes;
  }

  fwtest::MemFileSystem files;
  FakeCalendarServer server;
  SyncSetup setup;
  SyncCounts counts;
  std::vector<std::string> lines;
};

// Three rounds on one server: everything new, nothing changed, then one event of each kind. The
// expected requests are whole strings in order, so they pin the precondition and the sequence as
// well as the method.
TEST_F(CalendarSyncTest, SendsOnlyNewChangedAndRemovedEventsWithTheirPreconditions) {
  const std::string url = FakeCalendarServer::kUrl;
  ASSERT_EQ(Sync({Event("a"), Event("b"), Event("c")}), 0);
  EXPECT_EQ(server.requests.front(), "PROPFIND " + url);
  // "If-None-Match: *" lets a PUT succeed only where no resource of that name exists, so a new
  // event can't overwrite one that appeared after the listing.
  EXPECT_EQ(Writes(), (std::vector<std::string>{
                          "PUT " + url + "a.KUNDEN%40fristwarte.ics [If-None-Match: *]",
                          "PUT " + url + "b.KUNDEN%40fristwarte.ics [If-None-Match: *]",
                          "PUT " + url + "c.KUNDEN%40fristwarte.ics [If-None-Match: *]"}));
  EXPECT_EQ(counts.created, 3);

  // Nothing changed: the listing alone, and the state file is not rewritten.
  const std::string state = *files.File(kStateFile);
  files.ResetCounter();
  ASSERT_EQ(Sync({Event("a"), Event("b"), Event("c")}), 0);
  // The single request is the PROPFIND.
  EXPECT_EQ(server.requests.size(), 1u);
  EXPECT_EQ(counts.created + counts.replaced + counts.deleted, 0);
  EXPECT_EQ(*files.File(kStateFile), state);

  // b changed, c gone, d new.
  const std::string b_etag = server.resources[Resource("b")].etag;
  // Both ETags must be read before the sync: afterwards c is gone from the server and b has been
  // sent anew.
  const std::string c_etag = server.resources[Resource("c")].etag;
  const std::vector<WantedEvent> next = {Event("a"), Event("b", "B"), Event("d")};
  ASSERT_EQ(Sync(next), 0);
  // a is unchanged and missing from the list. The DELETE of c stands between the PUTs of b and d,
  // so the order follows the UIDs and not the kind of request.
  EXPECT_EQ(Writes(), (std::vector<std::string>{
                          "PUT " + url + "b.KUNDEN%40fristwarte.ics [If-Match: " + b_etag + "]",
                          "DELETE " + url + "c.KUNDEN%40fristwarte.ics [If-Match: " + c_etag + "]",
                          "PUT " + url + "d.KUNDEN%40fristwarte.ics [If-None-Match: *]"}));
  EXPECT_EQ(counts.created, 1);
  EXPECT_EQ(counts.replaced, 1);
  EXPECT_EQ(counts.deleted, 1);
  EXPECT_TRUE(lines.empty());
  ExpectServerHolds(next);
  ASSERT_EQ(Sync(next), 0);
  EXPECT_EQ(server.requests.size(), 1u);
}

// Both sides of a conflict: a is still wanted with its old text, c is no longer wanted, and the
// server has changed both. Neither may be touched, each gets its message, and the sync returns 1
// although the rest went through.
TEST_F(CalendarSyncTest, AnEventChangedOnTheServerStaysUntilTheCustomerChanges) {
  ASSERT_EQ(Sync({Event("a"), Event("b"), Event("c")}), 0);
  server.ChangeOnServer(Resource("a"));
  server.ChangeOnServer(Resource("c"));
  // A copy taken after the change, so it carries the server's new body and ETag. The last round
  // below expects exactly this ETag.
  const auto kept_a = server.resources[Resource("a")];
  const auto kept_c = server.resources[Resource("c")];
  // a unchanged here, b changed here, c deleted here: only b goes out.
  EXPECT_EQ(Sync({Event("a"), Event("b", "B")}), 1);
  EXPECT_EQ(Writes().size(), 1u);
  EXPECT_EQ(counts.replaced, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "fristwarte: der Termin von »Kunde a« wurde auf dem Server geändert und "
                       "bleibt, wie er dort ist (den Kunden ändern oder den Termin auf dem Server "
                       "löschen).",
                       "fristwarte: der Termin von »Kunde c« wurde auf dem Server geändert und "
                       "bleibt, wie er dort ist (den Kunden ändern oder den Termin auf dem Server "
                       "löschen)."}));
  EXPECT_EQ(server.resources[Resource("a")].body, kept_a.body);
  EXPECT_EQ(server.resources[Resource("c")].body, kept_c.body);
  // Again the same, until the user decides.
  EXPECT_EQ(Sync({Event("a"), Event("b", "B")}), 1);
  EXPECT_TRUE(Writes().empty());
  // The messages come again because the conflict has to outlast a sync. If the state took over the
  // server's new ETag here, this round would find nothing amiss and fall silent.
  EXPECT_EQ(lines.size(), 2u);
  // A changed customer wins over the server's version; an event deleted on the server is gone
  // from the state too.
  server.resources.erase(Resource("c"));
  // Now a has a new text, so its hash differs from the one last sent, and c exists on neither
  // side. That settles both conflicts, and the sync returns 0.
  const std::vector<WantedEvent> decided = {Event("a", "A2"), Event("b", "B")};
  EXPECT_EQ(Sync(decided), 0);
  // If-Match names the version the listing has just shown, not the older one the state remembers.
  // With the older ETag the server would refuse the PUT.
  EXPECT_EQ(Writes(), (std::vector<std::string>{std::string("PUT ") + FakeCalendarServer::kUrl +
                                                "a.KUNDEN%40fristwarte.ics [If-Match: " +
                                                kept_a.etag + "]"}));
  ExpectServerHolds(decided);
  EXPECT_EQ(Sync(decided), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CalendarSyncTest, APreconditionFailedOnAPutIsAConflictAndTheRestGoesOn) {
  ASSERT_EQ(Sync({Event("a"), Event("b")}), 0);
  // The change on the server comes between the listing and the PUT.
  server.before_request = [this](const HttpRequest& request) {
    // "/a." picks out the resource of a alone, since its name follows the last slash of the
    // address.
    if (request.method == "PUT" && request.url.find("/a.") != std::string::npos) {
      server.ChangeOnServer(Resource("a"));
    }
  };
  // The listing still showed the old ETag of a, so the conflict comes to light only through the
  // refused PUT. It costs a its update, but b is sent all the same.
  EXPECT_EQ(Sync({Event("a", "A2"), Event("b", "B2")}), 1);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("»Kunde a«"), std::string::npos);
  // Only b counts; a refused PUT is not a replacement.
  EXPECT_EQ(counts.replaced, 1);
  EXPECT_EQ(server.resources[Resource("b")].body, Event("b", "B2").body);
  // The next sync still knows the old ETag of a, so that it sees the server's change.
  server.before_request = nullptr;
  // This time the listing shows the server's version before the PUT is planned. The customer's
  // text also differs from the one last sent, so it wins and a is overwritten.
  EXPECT_EQ(Sync({Event("a", "A2"), Event("b", "B2")}), 0);
  EXPECT_EQ(server.resources[Resource("a")].body, Event("a", "A2").body);
}

// Without a state nothing is known of what was sent, so the UIDs in the listing have to decide:
// wanted ones are sent anew, unwanted ones with this database's suffix are removed, and the rest
// stay.
TEST_F(CalendarSyncTest, ALostStateFileAdoptsTheEventsByUidWithoutDoubles) {
  ASSERT_EQ(Sync({Event("a"), Event("b"), Event("gone")}), 0);
  // This name does not end in the UID suffix, so the resource must survive the clean-up.
  server.resources["fremd.ics"] = {"someone else's", "\"f\""};
  files.Remove(kStateFile);
  const std::vector<WantedEvent> now = {Event("a"), Event("b", "B"), Event("new")};
  ASSERT_EQ(Sync(now), 0);
  EXPECT_EQ(counts.created, 1);
  // a counts here too although its text is the same: with the hashes lost, the sync cannot know
  // that and sends it again beside b.
  EXPECT_EQ(counts.replaced, 2);
  EXPECT_EQ(counts.deleted, 1);
  // Three PUTs less the two replacements leave one, the PUT of the new event.
  EXPECT_EQ(server.Count("PUT") - counts.replaced, 1);
  for (const std::string& r : Writes()) {
    if (r.find("/a.") != std::string::npos || r.find("/gone.") != std::string::npos) {
      // "If-None-Match" does not contain the text "If-Match", so this search tells the two
      // preconditions apart.
      EXPECT_NE(r.find("If-Match"), std::string::npos) << r;
    }
  }
  EXPECT_EQ(server.resources.count("fremd.ics"), 1u);
  // ExpectServerHolds wants exactly the given events, so the foreign resource has to go first.
  server.resources.erase("fremd.ics");
  ExpectServerHolds(now);
  ASSERT_EQ(Sync(now), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CalendarSyncTest, ADamagedStateFileIsSaidAndTreatedAsLost) {
  ASSERT_EQ(Sync({Event("a")}), 0);
  // Cutting the file after 30 characters leaves a beginning that cannot be read as a whole state.
  // The sync says so but still returns 0, because the events end up right.
  files.SetFile(kStateFile, files.File(kStateFile)->substr(0, 30));
  EXPECT_EQ(Sync({Event("a")}), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string("fristwarte: ") + kStateFile +
                          " ist beschädigt; die Termine werden nach ihrer UID neu zugeordnet.");
  EXPECT_EQ(server.resources.size(), 1u);
}

// Every request of a sync cut off, before the server did its work and after it (the answer
// lost), with the state file as a kill would leave it (the one written before the first
// request): the next sync ends with exactly the wanted events, reports no change on the server,
// and a third sync has nothing to send.
TEST_F(CalendarSyncTest, ASyncCutOffAtAnyRequestIsFinishedByTheNext) {
  // From before to after, a and d change, b goes, c stays, and e and f are new. That makes five
  // writes after the listing, so the requests 2 to 6 are each cut once.
  const std::vector<WantedEvent> before = {Event("a"), Event("b"), Event("c"), Event("d")};
  const std::vector<WantedEvent> after = {Event("a", "A2"), Event("c"), Event("d", "D2"),
                                          Event("e"), Event("f")};
  for (auto cut : {FakeCalendarServer::Cut::kBeforeWork, FakeCalendarServer::Cut::kAfterWork}) {
    for (bool killed : {false, true}) {
      for (int at = 2; at <= 6; ++at) {
        SCOPED_TRACE(::testing::Message() << "cut " << static_cast<int>(cut) << " killed "
                                          << killed << " at " << at);
        // The new server is assigned into the same object, so the pointer in setup.transport stays
        // valid.
        server = FakeCalendarServer();
        files.Remove(kStateFile);
        ASSERT_EQ(Sync(before), 0);
        // The hook below holds this string by reference and fills it once. The string ends with
        // this pass of the loop, so the hook is taken off again further down.
        std::string intent;
        server.before_request = [&](const HttpRequest&) {
          if (intent.empty()) intent = *files.File(kStateFile);
        };
        server.fail_at = at;
        server.cut = cut;
        EXPECT_EQ(Sync(after), 1);
        // One line for the broken connection, not one for each event that was left over.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("für den nächsten Abgleich"), std::string::npos) << lines[0];
        // Puts back the earlier state, so that whatever the cut sync wrote at its end is lost, as
        // after a kill.
        if (killed) files.SetFile(kStateFile, intent);
        server.fail_at = 0;
        server.before_request = nullptr;
        EXPECT_EQ(Sync(after), 0);
        // With the answer lost after the work, the server holds an ETag this side never saw. It
        // must be recognised as the sync's own write and not reported as a change on the server.
        EXPECT_TRUE(lines.empty()) << lines[0];
        ExpectServerHolds(after);
        EXPECT_EQ(Sync(after), 0);
        EXPECT_TRUE(Writes().empty());
      }
    }
  }
}

// The first sync ends without knowing the ETag of a. The second must take it from the listing
// without sending anything; the last step proves that it did, since a change on the server can be
// noticed only against a known ETag.
TEST_F(CalendarSyncTest, AnAnswerWithoutEtagIsCompletedFromTheNextListing) {
  server.etag_on_put = false;
  ASSERT_EQ(Sync({Event("a")}), 0);
  server.etag_on_put = true;
  ASSERT_EQ(Sync({Event("a")}), 0);
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(lines.empty());
  server.ChangeOnServer(Resource("a"));
  EXPECT_EQ(Sync({Event("a")}), 1);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(CalendarSyncTest, AFailedListingSendsNothingAndLeavesTheStateFile) {
  const std::string shown = FakeCalendarServer::kUrl;
  const std::string nothing = "; nichts übertragen.";
  // Each row differs from a good answer (207, a calendar, no failure) in one respect only, so the
  // expected line can have no other cause.
  const struct {
    int status;
    bool calendar;
    TransportFailure failure;
    std::string line;
  } kCases[] = {
      {401, true, TransportFailure::kNone,
       "der Server von " + shown +
           " nimmt die Anmeldung nicht an (Benutzer und Kennwort in ~/.netrc prüfen)" + nothing},
      {403, true, TransportFailure::kNone, "der Server verweigert den Zugriff auf " + shown + nothing},
      {404, true, TransportFailure::kNone, shown + " gibt es auf dem Server nicht" + nothing},
      {200, true, TransportFailure::kNone, shown + " ist kein CalDAV-Kalender" + nothing},
      {207, false, TransportFailure::kNone, shown + " ist kein CalDAV-Kalender" + nothing},
      {207, true, TransportFailure::kUnreachable,
       "der Server von " + shown + " ist nicht erreichbar" + nothing},
      {207, true, TransportFailure::kTimeout,
       "der Server von " + shown + " hat nicht binnen 30 Sekunden geantwortet" + nothing},
      {207, true, TransportFailure::kCertificate,
       "der Server von " + shown + " weist sich nicht mit einem gültigen Zertifikat aus" +
           nothing},
  };
  // A good sync first, so that there is a state file whose text can be compared after each
  // failure.
  ASSERT_EQ(Sync({Event("a")}), 0);
  const std::string state = *files.File(kStateFile);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    server.listing_status = c.status;
    server.calendar = c.calendar;
    // Request 1 is the listing; 0 lets every request through.
    server.fail_at = c.failure == TransportFailure::kNone ? 0 : 1;
    server.failure = c.failure;
    // The server holds a, but b is wanted: had the sync gone on, it would have sent a PUT and a
    // DELETE. That gives the empty Writes() below its meaning.
    EXPECT_EQ(Sync({Event("b")}), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"fristwarte: " + c.line});
    EXPECT_FALSE(counts.listed);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(*files.File(kStateFile), state);
  }
}

// A refusal with an HTTP status concerns one event, unlike a lost connection, so b is tried after
// a was refused.
TEST_F(CalendarSyncTest, ARefusedPutIsNamedAndTheRestGoesOn) {
  server.put_status = 507;
  EXPECT_EQ(Sync({Event("a"), Event("b")}), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "fristwarte: der Server nimmt den Termin von »Kunde a« nicht an (HTTP 507).",
                       "fristwarte: der Server nimmt den Termin von »Kunde b« nicht an (HTTP 507)."}));
  EXPECT_EQ(counts.created, 0);
  server.put_status = 0;
  EXPECT_EQ(Sync({Event("a"), Event("b")}), 0);
  // Both are still new to the sync: a refused PUT must not be recorded as sent, or this round
  // would skip them.
  EXPECT_EQ(counts.created, 2);
}

TEST_F(CalendarSyncTest, AStateFileThatCannotBeWrittenStopsBeforeTheFirstRequest) {
  files.SetReadOnlyDirectory("/fw");
  EXPECT_EQ(Sync({Event("a")}), 1);
  ASSERT_EQ(lines.size(), 1u);
  // Only the beginning is compared, because the reason after the colon comes from the file system.
  EXPECT_TRUE(lines[0].starts_with(std::string("fristwarte: Fehler beim Schreiben von ") +
                                   kStateFile + ": "))
      << lines[0];
  // The listing may have gone out, but no PUT may. Without the written mark of what is under way,
  // a sync cut off later could not be finished by the next one.
  EXPECT_TRUE(Writes().empty());
}

// The events come from the customer table as the iCalendar export makes them, and their hash
// follows the appointment, not the day the sync runs.
TEST(WantedEvents, AreTheExportsEventsAndTheirHashIgnoresTheStamp) {
  const dates::DayNumber today = dates::EncodeDate(5, 3, 1994);
  customers::RecordCollection table(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  table.InsertCopy(customers::MakeRecord("Meier", today + 3));
  table.InsertCopy(customers::MakeRecord("Ohne", today + 3, customers::kUnscheduled));
  table.InsertCopy(customers::MakeRecord("Kein Termin"));
  const std::vector<WantedEvent> now = WantedEvents(table, "KUNDEN", today);
  // Only Meier yields an event: "Ohne" has a date but is marked unscheduled, and "Kein Termin" has
  // no date.
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].uid, exchange::EventUid(table.At(1), "KUNDEN"));
  EXPECT_NE(now[0].body.find("BEGIN:VCALENDAR\r\n"), std::string::npos);
  EXPECT_NE(now[0].body.find("UID:" + now[0].uid + "\r\n"), std::string::npos);
  // Today is 5 March 1994, and three days on is 8 March.
  EXPECT_NE(now[0].body.find("DTSTART;VALUE=DATE:19940308\r\n"), std::string::npos);
  EXPECT_TRUE(now[0].body.ends_with("END:VCALENDAR\r\n"));
  const std::vector<WantedEvent> tomorrow = WantedEvents(table, "KUNDEN", today + 1);
  EXPECT_NE(tomorrow[0].body, now[0].body);  // the stamp of a customer never edited
  // EventHash leaves out the DTSTAMP line, so a new day alone causes no PUT.
  EXPECT_EQ(tomorrow[0].hash, now[0].hash);
  customers::RecordCollection moved(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  // The same customer one day later, on 9 March: a moved appointment must change the hash, or the
  // server would keep the old date.
  moved.InsertCopy(customers::MakeRecord("Meier", today + 4));
  EXPECT_NE(WantedEvents(moved, "KUNDEN", today)[0].hash, now[0].hash);
}

}  // namespace
}  // namespace caldav

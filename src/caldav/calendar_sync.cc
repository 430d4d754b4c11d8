#include "caldav/calendar_sync.h"

#include <cerrno>
#include <map>
#include <set>

#include "caldav/collection_listing.h"
#include "caldav/curl_transport.h"
#include "caldav/sync_state.h"
#include "divers/text_helpers.h"
#include "exchange/appointment_calendar.h"
#include "platform/cp437.h"
#include "platform/io_error.h"

namespace caldav {
namespace {

constexpr std::string_view kResourceEnd = ".ics";

enum class StepKind { kCreate, kReplace, kDelete };

struct Step {
  StepKind kind = StepKind::kCreate;
  std::string uid;
  std::string if_match;
  const WantedEvent* event = nullptr;  // for a PUT
  std::string name;
  // The entry before the step was planned, put back when the server refuses it.
  bool had_entry = false;
  StateEntry entry;
};

std::string Quoted(std::string_view name) {
  return platform::Cp("»") + divers::ShownText(name, 40) + platform::Cp("«");
}

// The customer's name for a resource the state does not know: the comparison form that the UID
// spells in hexadecimal.
std::string NameFromUid(std::string_view uid) {
  std::string name;
  auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (size_t i = 0; i + 1 < uid.size() && uid[i] != '.'; i += 2) {
    if (hex(uid[i]) < 0 || hex(uid[i + 1]) < 0) break;
    name += static_cast<char>(hex(uid[i]) * 16 + hex(uid[i + 1]));
  }
  return name;
}

std::string Failure(TransportFailure failure) {
  switch (failure) {
    case TransportFailure::kUnreachable:
      return platform::Cp("ist nicht erreichbar");
    case TransportFailure::kTimeout:
      return platform::Cp("hat nicht binnen ") + std::to_string(kRequestSeconds) +
             platform::Cp(" Sekunden geantwortet");
    case TransportFailure::kCertificate:
      return platform::Cp("weist sich nicht mit einem gültigen Zertifikat aus");
    default:
      return platform::Cp("hat die Verbindung abgebrochen");
  }
}

class Sync {
 public:
  Sync(const SyncSetup& setup, const std::vector<WantedEvent>& wanted, SyncCounts* counts)
      : setup_(setup), counts_(counts) {
    for (const WantedEvent& event : wanted) wanted_[event.uid] = &event;
  }

  int Run() {
    *counts_ = SyncCounts();
    if (!List()) return 1;
    counts_->listed = true;
    if (!LoadTheState()) return 1;
    Plan();
    const std::string loaded = StateText(loaded_);
    if (!steps_.empty()) {
      // Before the first request, the state says what is under way: a sync cut short after a
      // PUT it never heard the answer of takes that PUT for done when the listing shows a new
      // ETag, instead of for a change made on the server.
      SyncState intent = state_;
      for (const Step& step : steps_) Mark(intent, step);
      if (!Save(intent)) return 1;
      saved_ = StateText(intent);
      Send(intent);
      state_ = std::move(intent);
    }
    if (StateText(state_) != (saved_.empty() ? loaded : saved_) && !Save(state_)) return 1;
    return failed_ ? 1 : 0;
  }

 private:
  void Line(const std::string& text) {
    setup_.error_line("fristwarte: " + text);
    failed_ = true;
  }

  bool List() {
    HttpRequest request{"PROPFIND",
                        setup_.address.url,
                        {"Depth: 1", "Content-Type: application/xml; charset=utf-8"},
                        ListingRequestBody()};
    HttpResponse response;
    const std::string& shown = setup_.address.shown;
    const std::string nothing = platform::Cp("; nichts übertragen.");
    const TransportFailure failure = setup_.transport->Send(request, &response);
    if (failure != TransportFailure::kNone) {
      Line("der Server von " + shown + " " + Failure(failure) + nothing);
      return false;
    }
    CollectionListing listing;
    if (response.status == 401) {
      Line("der Server von " + shown +
           platform::Cp(" nimmt die Anmeldung nicht an (Benutzer und Kennwort in ~/.netrc ") +
           platform::Cp("prüfen)") + nothing);
      return false;
    }
    if (response.status == 403) {
      Line("der Server verweigert den Zugriff auf " + shown + nothing);
      return false;
    }
    if (response.status == 404) {
      Line(shown + " gibt es auf dem Server nicht" + nothing);
      return false;
    }
    if (response.status != 207 || !ReadListing(response.body, setup_.address.path, &listing) ||
        !listing.found || !listing.is_calendar) {
      Line(shown + " ist kein CalDAV-Kalender" + nothing);
      return false;
    }
    for (const ListedResource& member : listing.members) {
      if (!member.name.ends_with(kResourceEnd)) continue;
      listed_[member.name.substr(0, member.name.size() - kResourceEnd.size())] = member.etag;
    }
    return true;
  }

  bool LoadTheState() {
    const int error = LoadState(*setup_.files, setup_.state_file, &loaded_);
    if (error == kDamagedState) {
      // The server's listing still tells which events are this database's: they are taken
      // over by UID, so that nothing is doubled.
      setup_.error_line("fristwarte: " + setup_.shown_state_file +
                        platform::Cp(" ist beschädigt; die Termine werden nach ihrer UID ") +
                        platform::Cp("neu zugeordnet."));
    } else if (error != 0) {
      Line("Fehler beim Lesen von " + setup_.shown_state_file + ": " +
           platform::IoErrorReason(error) + platform::Cp("; nichts übertragen."));
      return false;
    }
    // A state of another calendar says nothing about this one.
    if (loaded_.url == setup_.address.url) state_ = loaded_;
    state_.url = setup_.address.url;
    return true;
  }

  bool Ours(const std::string& uid) const {
    return wanted_.contains(uid) || state_.events.contains(uid) ||
           (uid.size() > setup_.uid_suffix.size() && uid.ends_with(setup_.uid_suffix));
  }

  void Conflict(const std::string& name) {
    Line("der Termin von " + Quoted(name) +
         platform::Cp(" wurde auf dem Server geändert und bleibt, wie er dort ist (den Kunden ") +
         platform::Cp("ändern oder den Termin auf dem Server löschen)."));
  }

  void Add(StepKind kind, const std::string& uid, const std::string& if_match,
           const WantedEvent* event, const std::string& name) {
    Step step;
    step.kind = kind;
    step.uid = uid;
    step.if_match = if_match;
    step.event = event;
    step.name = name;
    if (auto found = state_.events.find(uid); found != state_.events.end()) {
      step.had_entry = true;
      step.entry = found->second;
    }
    steps_.push_back(std::move(step));
  }

  // Decides for one UID from the listing, the state entry and the wanted event.
  void PlanOne(const std::string& uid) {
    const auto want_it = wanted_.find(uid);
    const WantedEvent* want = want_it == wanted_.end() ? nullptr : want_it->second;
    const auto listed_it = listed_.find(uid);
    const bool listed = listed_it != listed_.end();
    const std::string listed_etag = listed ? listed_it->second : "";
    auto entry_it = state_.events.find(uid);
    if (entry_it == state_.events.end()) {
      // Unknown to the state: new, or on the server from a sync whose state was lost.
      if (!listed) {
        if (want != nullptr) Add(StepKind::kCreate, uid, "", want, want->name);
      } else if (want != nullptr) {
        Add(StepKind::kReplace, uid, listed_etag, want, want->name);
      } else {
        Add(StepKind::kDelete, uid, listed_etag, nullptr, NameFromUid(uid));
      }
      return;
    }
    StateEntry& entry = entry_it->second;
    if (want != nullptr) entry.name = want->name;
    if (!listed) {
      // Gone from the server: a DELETE under way is done, and an event deleted there comes back
      // as long as the customer has the appointment.
      state_.events.erase(entry_it);
      if (want != nullptr) Add(StepKind::kCreate, uid, "", want, want->name);
      return;
    }
    bool hash_known = true;
    switch (entry.mark) {
      case EntryMark::kKnown:
        break;
      case EntryMark::kSending:
        if (entry.etag.empty() || listed_etag != entry.etag) {
          // The PUT arrived before the sync was cut short: the new ETag is ours.
          entry.etag = listed_etag;
        } else {
          hash_known = false;  // it never arrived; the server still holds what was there before
        }
        break;
      case EntryMark::kDeleting:
        hash_known = listed_etag != entry.etag;
        break;
    }
    entry.mark = EntryMark::kKnown;
    if (listed_etag != entry.etag) {
      // Changed on the server since the last sync: a change of the customer decides for it.
      if (want != nullptr && want->hash != entry.hash) {
        Add(StepKind::kReplace, uid, listed_etag, want, want->name);
      } else {
        Conflict(entry.name);
      }
      return;
    }
    if (want == nullptr) {
      Add(StepKind::kDelete, uid, entry.etag, nullptr, entry.name);
    } else if (!hash_known || want->hash != entry.hash) {
      Add(StepKind::kReplace, uid, entry.etag, want, want->name);
    }
  }

  void Plan() {
    std::set<std::string> uids;
    for (const auto& [uid, event] : wanted_) uids.insert(uid);
    for (const auto& [uid, entry] : state_.events) uids.insert(uid);
    for (const auto& [uid, etag] : listed_) {
      if (Ours(uid)) uids.insert(uid);
    }
    for (const std::string& uid : uids) PlanOne(uid);
  }

  static void Mark(SyncState& state, const Step& step) {
    StateEntry& entry = state.events[step.uid];
    entry.name = step.name;
    entry.etag = step.if_match;
    if (step.kind == StepKind::kDelete) {
      entry.mark = EntryMark::kDeleting;
    } else {
      entry.mark = EntryMark::kSending;
      entry.hash = step.event->hash;
    }
  }

  static void PutBack(SyncState& state, const Step& step) {
    if (step.had_entry) {
      state.events[step.uid] = step.entry;
    } else {
      state.events.erase(step.uid);
    }
  }

  void Send(SyncState& state) {
    const int32_t planned = static_cast<int32_t>(steps_.size());
    for (int32_t i = 0; i < planned; ++i) {
      const Step& step = steps_[i];
      HttpRequest request;
      request.url = MemberUrl(setup_.address, step.uid + std::string(kResourceEnd));
      if (step.kind == StepKind::kDelete) {
        request.method = "DELETE";
      } else {
        request.method = "PUT";
        request.headers.push_back("Content-Type: text/calendar; charset=utf-8");
        request.body = step.event->body;
      }
      request.headers.push_back(step.kind == StepKind::kCreate ? "If-None-Match: *"
                                                               : "If-Match: " + step.if_match);
      HttpResponse response;
      const TransportFailure failure = setup_.transport->Send(request, &response);
      if (failure != TransportFailure::kNone) {
        // What the server did with this request is not known: its mark stays for the next
        // sync, which tells from the listing.
        Line("der Server von " + setup_.address.shown + " " + Failure(failure) + "; " +
             std::to_string(planned - i) +
             platform::Cp(planned - i == 1 ? " Änderung bleibt" : " Änderungen bleiben") +
             platform::Cp(" für den nächsten Abgleich."));
        return;
      }
      Answer(state, step, response);
      if (setup_.progress) setup_.progress(i + 1, planned);
    }
  }

  void Answer(SyncState& state, const Step& step, const HttpResponse& response) {
    const int status = response.status;
    if (step.kind == StepKind::kDelete) {
      if ((status >= 200 && status < 300) || status == 404) {
        state.events.erase(step.uid);
        ++counts_->deleted;
        return;
      }
    } else if (status >= 200 && status < 300) {
      StateEntry& entry = state.events[step.uid];
      // Without an ETag in the answer the mark stays, and the next listing gives it.
      if (!response.etag.empty()) {
        entry.etag = response.etag;
        entry.mark = EntryMark::kKnown;
      }
      ++(step.kind == StepKind::kCreate ? counts_->created : counts_->replaced);
      return;
    }
    PutBack(state, step);
    if (status == 412) {
      Conflict(step.name);
    } else if (step.kind == StepKind::kDelete) {
      Line("der Server löscht den Termin von " + Quoted(step.name) + " nicht (HTTP " +
           std::to_string(status) + ").");
    } else {
      Line("der Server nimmt den Termin von " + Quoted(step.name) + " nicht an (HTTP " +
           std::to_string(status) + ").");
    }
  }

  bool Save(const SyncState& state) {
    const int error = SaveState(*setup_.files, setup_.state_file, state);
    if (error == 0) return true;
    Line("Fehler beim Schreiben von " + setup_.shown_state_file + ": " +
         platform::IoErrorReason(error));
    return false;
  }

  const SyncSetup& setup_;
  SyncCounts* counts_;
  std::map<std::string, const WantedEvent*> wanted_;
  std::map<std::string, std::string> listed_;
  SyncState loaded_;
  SyncState state_;
  std::string saved_;
  std::vector<Step> steps_;
  bool failed_ = false;
};

}  // namespace

uint64_t EventHash(std::string_view event_text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  size_t start = 0;
  while (start < event_text.size()) {
    size_t end = event_text.find("\r\n", start);
    end = end == std::string_view::npos ? event_text.size() : end + 2;
    const std::string_view line = event_text.substr(start, end - start);
    // A folded DTSTAMP never happens: the line is short.
    if (!line.starts_with("DTSTAMP")) {
      for (char c : line) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001b3ULL;
      }
    }
    start = end;
  }
  return hash;
}

std::vector<WantedEvent> WantedEvents(const customers::RecordCollection& table,
                                      std::string_view database_name, dates::DayNumber today) {
  std::vector<WantedEvent> events;
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    const customers::CustomerRecord& record = table.At(i);
    if (!exchange::HasCalendarEvent(record)) continue;
    WantedEvent event;
    event.uid = exchange::EventUid(record, database_name);
    event.name = std::string(record.GetName().view());
    event.body = exchange::SingleEventCalendar(record, database_name, today);
    event.hash = EventHash(event.body);
    events.push_back(std::move(event));
  }
  return events;
}

int SyncCalendar(const SyncSetup& setup, const std::vector<WantedEvent>& wanted,
                 SyncCounts* counts) {
  return Sync(setup, wanted, counts).Run();
}

}  // namespace caldav

// For the sync's tests: a calendar collection in memory behind the Transport interface. It
// answers the listing with a multistatus written with other namespace prefixes than the sync
// uses, keeps the preconditions of PUT and DELETE, and can be told to answer the listing with a
// status, to change an event behind the sync's back, or to break off after some requests.
#ifndef FRISTWARTE_CALDAV_FAKE_CALENDAR_SERVER_H_
#define FRISTWARTE_CALDAV_FAKE_CALENDAR_SERVER_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "caldav/collection_listing.h"
#include "caldav/transport.h"

namespace caldav {

class FakeCalendarServer : public Transport {
 public:
  static constexpr const char* kUrl = "https://kalender.example/dav/anna/termine/";
  static constexpr const char* kPath = "/dav/anna/termine/";

  struct Resource {
    std::string body;
    std::string etag;
  };

  // How a request that is cut off ends: before the server did anything, or after it did its work
  // and only the answer was lost.
  enum class Cut { kBeforeWork, kAfterWork };

  TransportFailure Send(const HttpRequest& request, HttpResponse* response) override {
    requests.push_back(request.method + " " + request.url + Precondition(request));
    if (before_request) before_request(request);
    if (fail_at > 0 && static_cast<int>(requests.size()) >= fail_at) {
      if (cut == Cut::kAfterWork && static_cast<int>(requests.size()) == fail_at) {
        HttpResponse lost;
        Work(request, &lost);
      }
      return failure;
    }
    Work(request, response);
    return TransportFailure::kNone;
  }

  // A change made on the server by someone else: a new body and ETag.
  void ChangeOnServer(const std::string& name) {
    resources[name].body += "X-CHANGED:1\r\n";
    resources[name].etag = NewEtag();
  }

  int Count(const std::string& method) const {
    int n = 0;
    for (const std::string& r : requests) n += r.starts_with(method + " ");
    return n;
  }

  std::map<std::string, Resource> resources;  // by decoded name
  std::vector<std::string> requests;          // "PUT <url> [If-Match ...]"
  int listing_status = 207;
  bool calendar = true;
  bool etag_on_put = true;
  int put_status = 0;  // when set, every PUT gets it instead
  int fail_at = 0;     // the request (1 the first) from which on the server is gone
  TransportFailure failure = TransportFailure::kBroken;
  Cut cut = Cut::kBeforeWork;
  std::function<void(const HttpRequest&)> before_request;

 private:
  static std::string Precondition(const HttpRequest& request) {
    for (const std::string& h : request.headers) {
      if (h.starts_with("If-")) return " [" + h + "]";
    }
    return "";
  }

  std::string NewEtag() { return "\"e" + std::to_string(++etags_) + "\""; }

  static std::string Header(const HttpRequest& request, const std::string& name) {
    for (const std::string& h : request.headers) {
      if (h.starts_with(name + ": ")) return h.substr(name.size() + 2);
    }
    return "";
  }

  void Work(const HttpRequest& request, HttpResponse* response) {
    if (request.method == "PROPFIND") {
      response->status = listing_status;
      if (listing_status == 207) response->body = Listing();
      return;
    }
    const std::string prefix = kUrl;
    if (!request.url.starts_with(prefix)) {
      response->status = 404;
      return;
    }
    const std::string name = DecodePercent(request.url.substr(prefix.size()));
    const auto found = resources.find(name);
    const std::string if_match = Header(request, "If-Match");
    const bool none_match = Header(request, "If-None-Match") == "*";
    if ((none_match && found != resources.end()) ||
        (!if_match.empty() && (found == resources.end() || found->second.etag != if_match))) {
      response->status = 412;
      return;
    }
    if (request.method == "DELETE") {
      if (found == resources.end()) {
        response->status = 404;
        return;
      }
      resources.erase(found);
      response->status = 204;
      return;
    }
    if (put_status != 0) {
      response->status = put_status;
      return;
    }
    response->status = found == resources.end() ? 201 : 204;
    resources[name] = {request.body, NewEtag()};
    if (etag_on_put) response->etag = resources[name].etag;
  }

  // The collection first with its ETag absent (a 404 propstat), then each resource, hrefs
  // encoded as servers do.
  std::string Listing() const {
    std::string xml =
        "<?xml version=\"1.0\"?>\n<multistatus xmlns=\"DAV:\" "
        "xmlns:CAL=\"urn:ietf:params:xml:ns:caldav\">\n<response><href>" +
        std::string(kPath) + "</href><propstat><prop><resourcetype><collection/>" +
        (calendar ? "<CAL:calendar/>" : "") +
        "</resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat><propstat><prop>"
        "<getetag/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>\n";
    for (const auto& [name, resource] : resources) {
      std::string etag;
      for (char c : resource.etag) etag += c == '"' ? std::string("&quot;") : std::string(1, c);
      xml += "<response><href>" + std::string(kPath) + EncodeSegment(name) +
             "</href><propstat><prop><resourcetype/><getetag>" + etag +
             "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>\n";
    }
    return xml + "</multistatus>\n";
  }

  int etags_ = 0;
};

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_FAKE_CALENDAR_SERVER_H_

// The HTTP exchange with a calendar server as the sync sees it: one request, one answer. The
// real transport (CurlTransport) speaks to the network; the tests hand the sync a fake server.
#ifndef FRISTWARTE_CALDAV_TRANSPORT_H_
#define FRISTWARTE_CALDAV_TRANSPORT_H_

#include <string>
#include <vector>

namespace caldav {

struct HttpRequest {
  std::string method;  // "PROPFIND", "PUT", "DELETE"
  std::string url;
  // Header lines without their line end ("If-Match: \"abc\"").
  std::vector<std::string> headers;
  std::string body;
};

struct HttpResponse {
  int status = 0;
  std::string etag;  // the ETag header as sent, quotes included; empty when there was none
  std::string body;
};

// Why a request got no answer.
enum class TransportFailure {
  kNone,
  kUnreachable,  // no connection: the host is unknown, refuses or cannot be reached
  kTimeout,      // no complete answer within the request's time
  kCertificate,  // the server's certificate was not accepted
  kBroken,       // the connection broke before the answer was complete
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Sends the request and fills *response; returns kNone when an answer came, whatever its
  // status.
  virtual TransportFailure Send(const HttpRequest& request, HttpResponse* response) = 0;
};

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_TRANSPORT_H_

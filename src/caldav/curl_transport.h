// The transport to a real calendar server through libcurl. One handle serves every request of a
// sync, so that the connection stays open between them (HTTP keep-alive). The login comes from
// ~/.netrc, or from the file the environment variable NETRC names; TLS is verified against the
// system's certificate store; each request has 30 seconds. Without libcurl (see curl_library.h)
// every request fails as kUnreachable.
#ifndef FRISTWARTE_CALDAV_CURL_TRANSPORT_H_
#define FRISTWARTE_CALDAV_CURL_TRANSPORT_H_

#include <string>

#include "caldav/transport.h"

namespace caldav {

struct CurlLibrary;

inline constexpr long kRequestSeconds = 30;

class CurlTransport : public Transport {
 public:
  // netrc_file: the login file to read instead of ~/.netrc; empty for ~/.netrc.
  explicit CurlTransport(std::string netrc_file);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  TransportFailure Send(const HttpRequest& request, HttpResponse* response) override;

 private:
  std::string netrc_file_;
  const CurlLibrary* library_;
  void* handle_;
};

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_CURL_TRANSPORT_H_

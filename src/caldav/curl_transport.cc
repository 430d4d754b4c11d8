#include "caldav/curl_transport.h"

#include <cctype>
#include <string_view>

#include "caldav/curl_library.h"

namespace caldav {
namespace {

size_t CollectBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Keeps the ETag of the answer; an answer after a redirect or a login round starts anew.
size_t CollectHeader(char* data, size_t size, size_t count, void* target) {
  auto* response = static_cast<HttpResponse*>(target);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) response->etag.clear();
  constexpr std::string_view kEtag = "etag:";
  if (line.size() > kEtag.size()) {
    bool matches = true;
    for (size_t i = 0; i < kEtag.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(line[i])) != kEtag[i]) matches = false;
    }
    if (matches) {
      line.remove_prefix(kEtag.size());
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.remove_suffix(1);
      }
      response->etag = std::string(line);
    }
  }
  return size * count;
}

TransportFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return TransportFailure::kNone;
    case CURLE_OPERATION_TIMEDOUT:
      return TransportFailure::kTimeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return TransportFailure::kUnreachable;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return TransportFailure::kCertificate;
    default:
      return TransportFailure::kBroken;
  }
}

}  // namespace

CurlTransport::CurlTransport(std::string netrc_file)
    : netrc_file_(std::move(netrc_file)), library_(Curl()), handle_(nullptr) {
  // Without the library the transport reaches nothing; the sync's caller names what is missing.
  if (library_ == nullptr) return;
  library_->curl_global_init(CURL_GLOBAL_DEFAULT);
  handle_ = library_->curl_easy_init();
}

CurlTransport::~CurlTransport() {
  if (library_ == nullptr) return;
  if (handle_ != nullptr) library_->curl_easy_cleanup(static_cast<CURL*>(handle_));
  library_->curl_global_cleanup();
}

TransportFailure CurlTransport::Send(const HttpRequest& request, HttpResponse* response) {
  *response = HttpResponse();
  CURL* curl = static_cast<CURL*>(handle_);
  if (curl == nullptr) return TransportFailure::kUnreachable;
  const CurlLibrary& lib = *library_;
  // A reset forgets the last request's options but keeps the open connection.
  lib.curl_easy_reset(curl);
  lib.curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  lib.curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (!request.body.empty()) {
    lib.curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    lib.curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers) {
    headers = lib.curl_slist_append(headers, header.c_str());
  }
  // A request waits for no "100 Continue": every body here is small.
  headers = lib.curl_slist_append(headers, "Expect:");
  lib.curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // The login only from the netrc file, sent with the first request of each kind, so that
  // every request is one round; the password never passes through the program's own texts.
  lib.curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  if (!netrc_file_.empty()) lib.curl_easy_setopt(curl, CURLOPT_NETRC_FILE, netrc_file_.c_str());
  lib.curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
  lib.curl_easy_setopt(curl, CURLOPT_TIMEOUT, kRequestSeconds);
  lib.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.curl_easy_setopt(curl, CURLOPT_USERAGENT, "Fristwarte/0.70");
  lib.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
  lib.curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response->body);
  lib.curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
  lib.curl_easy_setopt(curl, CURLOPT_HEADERDATA, response);
  const CURLcode code = lib.curl_easy_perform(curl);
  lib.curl_slist_free_all(headers);
  long status = 0;
  lib.curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response->status = static_cast<int>(status);
  return FailureOf(code);
}

}  // namespace caldav

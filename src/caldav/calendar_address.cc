#include "caldav/calendar_address.h"

#include <cctype>

#include "caldav/collection_listing.h"
#include "platform/cp437.h"

namespace caldav {
namespace {

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An address in a message: control bytes and non-ASCII would garble the line, so they are
// shown encoded as in the address itself.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += u > 0x20 && u < 0x7F ? std::string(1, c) : EncodeSegment(std::string(1, c));
  }
  return out;
}

// The host part of an authority ("h:5232", "[::1]:5232", "h") in lower case.
std::string HostOf(std::string_view authority) {
  if (authority.starts_with("[")) {
    const size_t close = authority.find(']');
    return Lower(authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1));
  }
  return Lower(authority.substr(0, authority.find(':')));
}

// This machine itself: a login sent there without TLS never crosses a network.
bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  return host.starts_with("127.") &&
         host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

bool ReadCalendarAddress(std::string_view given, CalendarAddress* address, std::string* error) {
  *address = CalendarAddress();
  const size_t colon = given.find("://");
  const std::string scheme = colon == std::string_view::npos ? "" : Lower(given.substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    *error = platform::Cp("die Adresse des Kalenders muss mit https:// oder http:// beginnen");
    return false;
  }
  std::string_view rest = given.substr(colon + 3);
  const size_t path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  std::string_view path = path_start == std::string_view::npos ? "/" : rest.substr(path_start);
  if (path.find_first_of("?#") != std::string_view::npos) {
    *error = platform::Cp("die Adresse des Kalenders darf weder ? noch # enthalten");
    return false;
  }
  std::string_view user;
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    user = authority.substr(0, at);
    authority.remove_prefix(at + 1);
    if (user.find(':') != std::string_view::npos) {
      *error = platform::Cp(
          "die Adresse des Kalenders darf kein Kennwort enthalten: es gehört in die Datei "
          "~/.netrc (oder die Datei, die NETRC nennt)");
      return false;
    }
  }
  if (authority.empty() || authority.starts_with(":")) {
    *error = platform::Cp("in der Adresse des Kalenders fehlt der Server");
    return false;
  }
  // The login goes with every request as plain text; without TLS anyone on the way could read
  // it, so plain http is only for a server on this machine.
  if (scheme == "http" && !IsLoopback(HostOf(authority))) {
    *error = platform::Cp(
        "die Adresse des Kalenders muss mit https:// beginnen: über http:// ginge das Kennwort "
        "unverschlüsselt über das Netz (http:// nur für einen Server auf diesem Rechner)");
    return false;
  }
  address->path = std::string(path);
  if (!address->path.ends_with("/")) address->path += '/';
  const std::string prefix = scheme + "://";
  address->url = prefix + (user.empty() ? "" : std::string(user) + "@") + std::string(authority) +
                 address->path;
  address->shown = Printable(prefix + std::string(authority) + address->path);
  return true;
}

std::string MemberUrl(const CalendarAddress& address, std::string_view name) {
  return address.url + EncodeSegment(name);
}

}  // namespace caldav

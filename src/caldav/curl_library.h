// The functions of libcurl that the calendar publishing speaks to the server with, loaded from
// the library the first time a sync needs them, so that a start that publishes nothing does not
// load libcurl and the many libraries it needs. The types and constants are the library's own,
// from its header; curl_easy_setopt and curl_easy_getinfo keep their variadic types.
#ifndef FRISTWARTE_CALDAV_CURL_LIBRARY_H_
#define FRISTWARTE_CALDAV_CURL_LIBRARY_H_

#include <curl/curl.h>

#include <string>

namespace caldav {

// The soname of the library the build found ("libcurl.so.4").
extern const char kCurlSoname[];

// One pointer per function used, named as the library names it.
struct CurlLibrary {
  decltype(&::curl_global_init) curl_global_init = nullptr;
  decltype(&::curl_global_cleanup) curl_global_cleanup = nullptr;
  decltype(&::curl_easy_init) curl_easy_init = nullptr;
  decltype(&::curl_easy_reset) curl_easy_reset = nullptr;
  decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
  decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
  decltype(&::curl_slist_append) curl_slist_append = nullptr;
  decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
};

// Fills *table from the library loaded from soname, anew on every call (the program uses
// Curl()). False when the library cannot be loaded or lacks a function; then *problem says so:
// "libcurl.so.4 fehlt (<the loader's reason>)" (CP437).
bool LoadCurlLibrary(const char* soname, CurlLibrary* table, std::string* problem);

// The table of kCurlSoname, loaded on the first call, on any thread, and kept; nullptr with
// *problem (when given) as above when it cannot be had.
const CurlLibrary* Curl(std::string* problem = nullptr);

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_CURL_LIBRARY_H_

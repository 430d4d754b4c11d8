#include "caldav/curl_library.h"

#include "platform/shared_library.h"

namespace caldav {

// The build passes the soname it read from the library it found.
const char kCurlSoname[] = FW_CURL_SONAME;

bool LoadCurlLibrary(const char* soname, CurlLibrary* table, std::string* problem) {
  platform::SharedLibrary library(soname);
  CurlLibrary& t = *table;
  library.Bind("curl_global_init", &t.curl_global_init);
  library.Bind("curl_global_cleanup", &t.curl_global_cleanup);
  library.Bind("curl_easy_init", &t.curl_easy_init);
  library.Bind("curl_easy_reset", &t.curl_easy_reset);
  library.Bind("curl_easy_setopt", &t.curl_easy_setopt);
  library.Bind("curl_easy_perform", &t.curl_easy_perform);
  library.Bind("curl_easy_getinfo", &t.curl_easy_getinfo);
  library.Bind("curl_easy_cleanup", &t.curl_easy_cleanup);
  library.Bind("curl_slist_append", &t.curl_slist_append);
  library.Bind("curl_slist_free_all", &t.curl_slist_free_all);
  if (!library.loaded()) *problem = library.MissingText();
  return library.loaded();
}

const CurlLibrary* Curl(std::string* problem) {
  return platform::LoadedOnce(&LoadCurlLibrary, kCurlSoname, problem);
}

}  // namespace caldav

// The tables of the libraries that the exports and the calendar publishing load at run time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "caldav/curl_library.h"
#include "exchange/ical_library.h"
#include "exchange/xlsx_library.h"

namespace caldav {
namespace {

struct TableCase {
  const char* soname;          // the library the program loads
  const char* first_function;  // the first function its table binds
  std::function<bool(const char* soname, std::string* problem)> load;
  std::function<bool()> loaded_by_the_program;
};

const TableCase kTables[] = {
    {exchange::kIcalSoname, "icalcomponent_new",
     [](const char* soname, std::string* problem) {
       exchange::IcalLibrary table;
       return exchange::LoadIcalLibrary(soname, &table, problem);
     },
     [] { return exchange::Ical() != nullptr; }},
    {exchange::kXlsxSoname, "workbook_new_opt",
     [](const char* soname, std::string* problem) {
       exchange::XlsxLibrary table;
       return exchange::LoadXlsxLibrary(soname, &table, problem);
     },
     [] { return exchange::Xlsx() != nullptr; }},
    {kCurlSoname, "curl_global_init",
     [](const char* soname, std::string* problem) {
       CurlLibrary table;
       return LoadCurlLibrary(soname, &table, problem);
     },
     [] { return Curl() != nullptr; }},
};

TEST(RunTimeLibraries, EachTableLoadsFromItsLibraryAndNamesAMissingOrForeignOne) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.soname);
    std::string problem;
    EXPECT_TRUE(c.load(c.soname, &problem)) << problem;
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(c.loaded_by_the_program());

    // A library that is not there: its file and the loader's reason.
    const std::string absent = std::string(c.soname) + ".0-gibt-es-nicht";
    EXPECT_FALSE(c.load(absent.c_str(), &problem));
    EXPECT_EQ(problem.rfind(absent + " fehlt (" + absent, 0), 0u) << problem;
    EXPECT_EQ(problem.back(), ')') << problem;

    // A library without the functions (another library under the name): the first missing one.
    problem.clear();
    EXPECT_FALSE(c.load("libc.so.6", &problem));
    EXPECT_EQ(problem.rfind("libc.so.6 fehlt (", 0), 0u) << problem;
    EXPECT_NE(problem.find(c.first_function), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace caldav

/*
 * Binds functions at run time from a library that does not exist and from the C library. Each test
 * loads first, then binds into typed pointers and checks what Bind leaves behind in the pointer,
 * loaded() and failure(). A failed bind makes loaded() false for good measure of the whole object,
 * so the order of the binds matters.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace platform {
namespace {

TEST(SharedLibrary, AMissingLibraryIsNotLoadedAndItsTextNamesTheFileAndTheReason) {
  SharedLibrary library("libfristwarte-gibt-es-nicht.so.7");
  EXPECT_FALSE(library.loaded());
  EXPECT_NE(library.failure().find("libfristwarte-gibt-es-nicht.so.7"), std::string::npos)
      << library.failure();
  EXPECT_EQ(library.MissingText(),
            "libfristwarte-gibt-es-nicht.so.7 fehlt (" + library.failure() + ")");
  // A function of a library that is not there is no address, never a stale one.
  auto length = reinterpret_cast<decltype(&::strlen)>(&library);
  // length holds a non-null address here, so the null expected below can only come from Bind
  // writing it.
  library.Bind("strlen", &length);
  EXPECT_EQ(length, nullptr);
}

TEST(SharedLibrary, BindsFunctionsWithTheirOwnTypesAndKeepsTheFirstMissingOne) {
  SharedLibrary library("libc.so.6");
  ASSERT_TRUE(library.loaded()) << library.failure();
  EXPECT_EQ(library.MissingText(), "");
  decltype(&::strlen) length = nullptr;
  library.Bind("strlen", &length);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("abc"), 3u);
  // A variadic function is called through a pointer of its variadic type.
  decltype(&::snprintf) print = nullptr;
  library.Bind("snprintf", &print);
  ASSERT_NE(print, nullptr);
  char text[32];
  print(text, sizeof text, "%s %d %.1f", "Frist", 7, 2.5);
  EXPECT_STREQ(text, "Frist 7 2.5");
  EXPECT_TRUE(library.loaded());

  // Starts with a working address, so that a failed bind has to clear it and not merely leave it
  // alone.
  decltype(&::strlen) missing = length;
  library.Bind("fristwarte_gibt_es_nicht", &missing);
  EXPECT_EQ(missing, nullptr);
  EXPECT_FALSE(library.loaded());
  const std::string first = library.failure();
  EXPECT_NE(first.find("fristwarte_gibt_es_nicht"), std::string::npos) << first;
  // The text of the first failure was copied before this second one, so a replaced text would
  // show.
  library.Bind("fristwarte_auch_nicht", &missing);
  EXPECT_EQ(library.failure(), first);
  EXPECT_EQ(library.MissingText(), "libc.so.6 fehlt (" + first + ")");
  // The functions found stay usable.
  library.Bind("strlen", &length);
  EXPECT_EQ(length("abcd"), 4u);
}

}  // namespace
}  // namespace platform

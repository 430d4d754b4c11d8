// The listing is read as servers write it: any namespace prefixes or a default namespace,
// hrefs as paths or whole addresses, encoded names, ETags with entities, properties a server
// reports as missing in a propstat of their own.
#include "caldav/collection_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "caldav/calendar_address.h"
#include "caldav/sync_state.h"

namespace caldav {
namespace {

TEST(CollectionListing, ReadsPrefixesHrefsEntitiesAndPropstatStatus) {
  const struct {
    const char* what;
    const char* xml;
    bool ok;
    bool calendar;
    const char* members;  // "name=etag;..."
  } kCases[] = {
      {"prefixed",
       "<?xml version='1.0'?><D:multistatus xmlns:D='DAV:' xmlns:C='urn:ietf:params:xml:ns:caldav'>"
       "<D:response><D:href>/cal/t/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/>"
       "<C:calendar/></D:resourcetype><D:getetag>\"coll\"</D:getetag></D:prop>"
       "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
       "<D:response><D:href>/cal/t/a%40b.ics</D:href><D:propstat><D:prop><D:resourcetype/>"
       "<D:getetag>&quot;x1&quot;</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
       "</D:propstat></D:response></D:multistatus>",
       true, true, "a@b.ics=\"x1\";"},
      {"default namespace, whole addresses, a sub-collection and a deeper path left out",
       "<multistatus xmlns=\"DAV:\"><response><href>https://h.example/cal/t</href><propstat>"
       "<prop><resourcetype><collection/><calendar xmlns=\"urn:ietf:params:xml:ns:caldav\"/>"
       "</resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
       "<response><href>https://h.example/cal/t/x.ics</href><propstat><prop><getetag>\"1\""
       "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
       "<response><href>/cal/t/sub/</href><propstat><prop><resourcetype><collection/>"
       "</resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
       "<response><href>/cal/t/sub/y.ics</href><propstat><prop><getetag>\"2\"</getetag></prop>"
       "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>",
       true, true, "x.ics=\"1\";"},
      {"an ETag in a 404 propstat is none; a comment and CDATA",
       "<!-- x --><d:multistatus xmlns:d='DAV:' xmlns:c='urn:ietf:params:xml:ns:caldav'>"
       "<d:response><d:href>/cal/t/</d:href><d:propstat><d:prop><d:resourcetype><c:calendar/>"
       "</d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
       "</d:response><d:response><d:href><![CDATA[/cal/t/z.ics]]></d:href><d:propstat><d:prop>"
       "<d:getetag>\"old\"</d:getetag></d:prop><d:status>HTTP/1.1 404 Not Found</d:status>"
       "</d:propstat></d:response></d:multistatus>",
       true, true, "z.ics=;"},
      {"a calendar element of another namespace is no calendar",
       "<multistatus xmlns='DAV:'><response><href>/cal/t/</href><propstat><prop><resourcetype>"
       "<collection/><calendar/></resourcetype></prop><status>HTTP/1.1 200 OK</status>"
       "</propstat></response></multistatus>",
       true, false, ""},
      {"an HTML page", "<html><body>Hallo</body></html>", false, false, ""},
      {"cut short", "<multistatus xmlns='DAV:'><response><href>/cal/t/</hr", false, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CollectionListing listing;
    EXPECT_EQ(ReadListing(c.xml, "/cal/t/", &listing), c.ok);
    if (!c.ok) continue;
    EXPECT_TRUE(listing.found);
    EXPECT_EQ(listing.is_calendar, c.calendar);
    std::string members;
    for (const ListedResource& m : listing.members) members += m.name + "=" + m.etag + ";";
    EXPECT_EQ(members, c.members);
  }
}

TEST(CalendarAddress, RefusesPasswordsAndShowsNoUser) {
  const struct {
    const char* given;
    const char* url;  // nullptr: refused
    const char* shown;
  } kCases[] = {
      {"https://anna@h.example/dav/termine", "https://anna@h.example/dav/termine/",
       "https://h.example/dav/termine/"},
      {"HTTP://127.0.0.1:5232/a/b/", "http://127.0.0.1:5232/a/b/", "http://127.0.0.1:5232/a/b/"},
      {"http://LocalHost", "http://LocalHost/", "http://LocalHost/"},
      {"http://anna@[::1]:5232/a/", "http://anna@[::1]:5232/a/", "http://[::1]:5232/a/"},
      {"https://h.example:5232/a", "https://h.example:5232/a/", "https://h.example:5232/a/"},
      // Plain http to another machine would send the login readable on the way.
      {"http://h.example/dav/", nullptr, nullptr},
      {"http://127.0.0.1.h.example/dav/", nullptr, nullptr},
      {"http://localhost.h.example/dav/", nullptr, nullptr},
      {"https://anna:geheim@h.example/dav/", nullptr, nullptr},
      {"ftp://h.example/dav/", nullptr, nullptr},
      {"h.example/dav/", nullptr, nullptr},
      {"https:///dav/", nullptr, nullptr},
      {"https://h.example/dav/?x=1", nullptr, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.given);
    CalendarAddress address;
    std::string error;
    const bool ok = ReadCalendarAddress(c.given, &address, &error);
    EXPECT_EQ(ok, c.url != nullptr);
    if (!ok) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(error.find("geheim"), std::string::npos);
      continue;
    }
    EXPECT_EQ(address.url, c.url);
    EXPECT_EQ(address.shown, c.shown);
  }
}

TEST(SyncState, KeepsEveryFieldAndRefusesEveryCutOrChangedText) {
  SyncState state;
  state.url = "https://h.example/d a/";
  state.events["x.K@fristwarte"] = {EntryMark::kKnown, 0x0123456789abcdefULL, "\"e 1%\"",
                                    "M\x81ller, J\x81rgen"};
  state.events["y.K@fristwarte"] = {EntryMark::kSending, 42, "", "-"};
  state.events["z.K@fristwarte"] = {EntryMark::kDeleting, ~0ULL, "W/\"7\"", ""};
  const std::string text = StateText(state);
  for (char c : text) {
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
  }
  SyncState read;
  ASSERT_TRUE(ReadStateText(text, &read));
  EXPECT_EQ(StateText(read), text);
  EXPECT_EQ(read.url, state.url);
  EXPECT_EQ(read.events["x.K@fristwarte"].name, "M\x81ller, J\x81rgen");
  EXPECT_EQ(read.events["x.K@fristwarte"].etag, "\"e 1%\"");
  EXPECT_EQ(read.events["y.K@fristwarte"].mark, EntryMark::kSending);
  EXPECT_EQ(read.events["y.K@fristwarte"].name, "-");
  EXPECT_EQ(read.events["z.K@fristwarte"].hash, ~0ULL);
  for (size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(ReadStateText(text.substr(0, length), &read)) << length;
    EXPECT_TRUE(read.events.empty());
  }
  std::string dropped = text;
  dropped.erase(dropped.find("+ "), dropped.find('\n', dropped.find("+ ")) - dropped.find("+ ") + 1);
  EXPECT_FALSE(ReadStateText(dropped, &read));
}

}  // namespace
}  // namespace caldav

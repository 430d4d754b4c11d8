// The listing of a calendar collection: the PROPFIND (depth 1) the sync sends first, and the
// reading of the server's multistatus answer into whether the collection is a calendar and which
// resources it holds with their ETags. The sync plans every PUT and DELETE from this listing.
#ifndef FRISTWARTE_CALDAV_COLLECTION_LISTING_H_
#define FRISTWARTE_CALDAV_COLLECTION_LISTING_H_

#include <string>
#include <string_view>
#include <vector>

namespace caldav {

struct ListedResource {
  std::string name;  // the last segment of its path, percent-decoded ("abc.ics")
  std::string etag;  // quotes included, as the server gives it
};

struct CollectionListing {
  bool found = false;        // the answer describes the collection itself
  bool is_calendar = false;  // ...and its resource type says it is a calendar
  std::vector<ListedResource> members;  // the resources directly in it, collections left out
};

// The body of the PROPFIND that asks for resource types and ETags.
std::string ListingRequestBody();

// Reads a multistatus answer (XML with namespaces) for the collection whose path is
// collection_path ("/kalender/termine/"; decoded or not). Returns false when the text is no
// multistatus at all; hrefs may be paths or whole addresses. Properties in a propstat whose
// status is not 200 count as absent.
bool ReadListing(std::string_view xml, std::string_view collection_path,
                 CollectionListing* listing);

// Percent-encoding of a path segment (everything but letters, digits and "-._~"), and its
// decoding (a malformed escape stays as it is).
std::string EncodeSegment(std::string_view text);
std::string DecodePercent(std::string_view text);

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_COLLECTION_LISTING_H_

/*
 * Turns a CalDAV server's multistatus answer into a CollectionListing, and supplies the PROPFIND
 * body and the percent coding that go with it. ListingReader goes through the XML once with a
 * stack of open elements; Start and End collect what lies between the tags, and Finish files each
 * closed response as the collection itself, a direct member or neither. Properties wait in props_
 * until their propstat closes with status 200, and only then reach response_. Paths are compared
 * decoded and without a trailing slash, so both sides must pass through PathOf.
 */
#include "caldav/collection_listing.h"

#include <map>

namespace caldav {
namespace {

// Elements are matched by these namespaces and never by prefix, since a server may choose its
// prefixes freely.
constexpr std::string_view kDav = "DAV:";
constexpr std::string_view kCaldav = "urn:ietf:params:xml:ns:caldav";

// The -1 for anything but a hex digit is what lets DecodePercent leave a stray "%" alone.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The five predefined entities and numeric references; anything else stays as written.
std::string DecodeEntities(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const size_t end = text.find(';', i);
    // Without a semicolon nothing more can be an entity, so the rest is taken as it stands.
    if (end == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name.starts_with("#")) {
      // "&#228;" gives code 228 (0xE4), which takes two bytes: 0xC0 | 3 is 0xC3, and 0x80 | 0x24
      // is 0xA4, the UTF-8 form of "ä".
      unsigned long code = 0;
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      for (char c : name.substr(hex ? 2 : 1)) code = code * (hex ? 16 : 10) + HexValue(c);
      // UTF-8, as the answer is.
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
    } else {
      out += text.substr(i, end - i + 1);
    }
    i = end;
  }
  return out;
}

// The decoded path of an href without a trailing "/": a whole address loses its scheme and host.
std::string PathOf(std::string_view href) {
  // A server may answer with whole addresses or bare paths; both must end up alike. An address
  // without any path counts as "/".
  if (const size_t scheme = href.find("://"); scheme != std::string_view::npos) {
    const size_t path = href.find('/', scheme + 3);
    href = path == std::string_view::npos ? std::string_view("/") : href.substr(path);
  }
  std::string path = DecodePercent(href);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An open element with its namespace already resolved. Each carries its own copy of the prefixes,
// so a declaration goes out of scope when its element is popped.
struct Element {
  std::string ns;
  std::string local;
  std::map<std::string, std::string> prefixes;  // in scope here
};

// One response of the multistatus while it is read.
struct Response {
  std::string href;
  // Kept as the server wrote it after decoding, quotes included; empty when no propstat with
  // status 200 gave one.
  std::string etag;
  bool collection = false;
  bool calendar = false;
};

// Good for one pass over one answer. It keeps only a view of the XML, so that text must outlive
// it, and it fills the listing as responses close: when Read returns false, some members may
// already be there.
class ListingReader {
 public:
  ListingReader(std::string_view xml, std::string_view collection_path, CollectionListing* out)
      : xml_(xml), collection_(PathOf(collection_path)), out_(out) {}

  // Returns false when a tag, comment or CDATA section is not closed, or when no DAV: multistatus
  // was seen, as with an HTML page.
  bool Read() {
    size_t i = 0;
    while (i < xml_.size()) {
      if (xml_[i] != '<') {
        const size_t next = xml_.find('<', i);
        Text(xml_.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
        if (next == std::string_view::npos) break;
        i = next;
        continue;
      }
      // Must be tested before the general case, because a CDATA section may contain ">" itself.
      if (xml_.substr(i).starts_with("<![CDATA[")) {
        const size_t end = xml_.find("]]>", i);
        if (end == std::string_view::npos) return false;
        // The opening mark is 9 characters long. Entities are not decoded inside CDATA. Text added
        // outside a wanted element does no harm, as Start clears text_ before each capture.
        text_ += xml_.substr(i + 9, end - i - 9);
        i = end + 3;
        continue;
      }
      // Comments and processing instructions may contain ">", so each is skipped to its own
      // closing mark.
      std::string_view close = xml_.substr(i).starts_with("<!--") ? "-->"
                               : xml_.substr(i).starts_with("<?") ? "?>"
                                                                  : ">";
      const size_t end = xml_.find(close, i);
      if (end == std::string_view::npos) return false;
      if (close == ">" && xml_[i + 1] != '!') Tag(xml_.substr(i + 1, end - i - 1));
      i = end + close.size();
    }
    return saw_multistatus_;
  }

 private:
  void Text(std::string_view raw) {
    if (capturing_) text_ += DecodeEntities(raw);
  }

  void Tag(std::string_view tag) {
    if (tag.starts_with("/")) {
      End();
      return;
    }
    const bool empty = tag.ends_with("/");
    if (empty) tag.remove_suffix(1);
    Element element;
    // Starts from the parent's prefixes; the element's own declarations are then laid over them.
    element.prefixes = stack_.empty() ? std::map<std::string, std::string>() : stack_.back().prefixes;
    size_t name_end = tag.find_first_of(" \t\r\n");
    const std::string name(tag.substr(0, name_end));
    // The attributes: only the namespace declarations matter here.
    size_t i = name_end;
    while (i != std::string_view::npos && i < tag.size()) {
      i = tag.find_first_not_of(" \t\r\n", i);
      if (i == std::string_view::npos) break;
      const size_t equals = tag.find('=', i);
      if (equals == std::string_view::npos) break;
      std::string attribute(tag.substr(i, equals - i));
      while (!attribute.empty() && (attribute.back() == ' ' || attribute.back() == '\t')) {
        attribute.pop_back();
      }
      const size_t open = tag.find_first_of("\"'", equals);
      if (open == std::string_view::npos) break;
      const size_t shut = tag.find(tag[open], open + 1);
      if (shut == std::string_view::npos) break;
      const std::string value = DecodeEntities(tag.substr(open + 1, shut - open - 1));
      // The default namespace is filed under the empty prefix, so a name without a colon is looked
      // up in the same way as one with a prefix.
      if (attribute == "xmlns") element.prefixes[""] = value;
      if (attribute.starts_with("xmlns:")) element.prefixes[attribute.substr(6)] = value;
      i = shut + 1;
    }
    const size_t colon = name.find(':');
    const std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
    element.local = colon == std::string::npos ? name : name.substr(colon + 1);
    // An undeclared prefix leaves the namespace empty, and the element then matches nothing.
    if (auto found = element.prefixes.find(prefix); found != element.prefixes.end()) {
      element.ns = found->second;
    }
    // Pushed before Start, which reads the element from the top of the stack and its parent from
    // just below.
    stack_.push_back(std::move(element));
    Start();
    // An element such as "<d:collection/>" has no closing tag, so it is ended here to keep the
    // stack in step.
    if (empty) End();
  }

  bool Is(const Element& e, std::string_view ns, std::string_view local) const {
    return e.ns == ns && e.local == local;
  }

  void Start() {
    const Element& e = stack_.back();
    if (Is(e, kDav, "multistatus")) saw_multistatus_ = true;
    if (Is(e, kDav, "response")) response_ = Response();
    if (Is(e, kDav, "propstat")) {
      in_propstat_ = true;
      // Each propstat starts afresh, so properties under a 404 cannot mix with those under a 200.
      props_ = Response();
      status_.clear();
    }
    if (Is(e, kDav, "href") || Is(e, kDav, "getetag") || Is(e, kDav, "status")) {
      capturing_ = true;
      text_.clear();
    }
    // Only direct children of resourcetype say what the resource is; the same names elsewhere are
    // ignored.
    if (in_propstat_ && stack_.size() >= 2 && Is(stack_[stack_.size() - 2], kDav, "resourcetype")) {
      if (Is(e, kDav, "collection")) props_.collection = true;
      if (Is(e, kCaldav, "calendar")) props_.calendar = true;
    }
  }

  void End() {
    if (stack_.empty()) return;
    // A copy, because pop_back destroys the element on the stack.
    const Element e = stack_.back();
    stack_.pop_back();
    if (capturing_) {
      capturing_ = false;
      // An href inside a propstat is the value of some property and must not replace the address
      // of the response.
      if (Is(e, kDav, "href") && !in_propstat_) response_.href = text_;
      if (Is(e, kDav, "getetag")) props_.etag = text_;
      if (Is(e, kDav, "status") && in_propstat_) status_ = text_;
    }
    if (Is(e, kDav, "propstat")) {
      in_propstat_ = false;
      // "HTTP/1.1 200 OK": the properties are there; any other status says they are not.
      const size_t space = status_.find(' ');
      // In "HTTP/1.1 200 OK" the first space is at 8, so the comparison starts at "200".
      if (space != std::string::npos && status_.substr(space + 1).starts_with("200")) {
        if (!props_.etag.empty()) response_.etag = props_.etag;
        // Joined with "or", so that a later propstat without a resourcetype does not undo an
        // earlier one.
        response_.collection = response_.collection || props_.collection;
        response_.calendar = response_.calendar || props_.calendar;
      }
    }
    if (Is(e, kDav, "response")) Finish();
  }

  // With the collection "/cal/anna", the path "/cal/anna/x.ics" has the parent "/cal/anna" and
  // becomes the member "x.ics"; "/cal/anna/sub/y.ics" has another parent and is dropped.
  void Finish() {
    const std::string path = PathOf(response_.href);
    if (path == collection_) {
      out_->found = true;
      out_->is_calendar = response_.calendar;
      return;
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || response_.collection) return;
    // A member of the root has its only slash at 0; its parent must read "/" to equal what PathOf
    // makes of the root.
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    if (parent != collection_) return;
    out_->members.push_back({path.substr(slash + 1), response_.etag});
  }

  std::string_view xml_;
  std::string collection_;
  CollectionListing* out_;
  std::vector<Element> stack_;
  bool saw_multistatus_ = false;
  bool capturing_ = false;
  bool in_propstat_ = false;
  std::string text_;
  std::string status_;
  Response response_;
  Response props_;
};

}  // namespace

std::string ListingRequestBody() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/></d:prop>"
         "</d:propfind>\n";
}

// The path may be given percent-encoded and with a trailing slash. The listing is emptied first,
// so nothing of an earlier one remains.
bool ReadListing(std::string_view xml, std::string_view collection_path,
                 CollectionListing* listing) {
  *listing = CollectionListing();
  return ListingReader(xml, collection_path, listing).Read();
}

// Encodes every byte outside the unreserved characters, the slash included: "a.KUNDEN@fristwarte"
// becomes "a.KUNDEN%40fristwarte".
std::string EncodeSegment(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Unsigned, because a byte above 0x7F could be negative as a char and would then index outside
    // kHex.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
        u == '.' || u == '_' || u == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// A "%" without two hex digits after it stays as written: "a%40b" becomes "a@b", while "100%" is
// unchanged.
std::string DecodePercent(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace caldav

/*
 * Converts help topics to one binary string and back. Encoding sorts the topics by context,
 * reserves the index, then appends the topic bodies and patches their offsets and the total size
 * into the places kept for them. Loading checks the header, walks the index in order and reads
 * each topic at its offset through a bounds-checked reader. The first contradiction empties the
 * map, so lookups see a whole file or nothing.
 */
#include "tui/help_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace tui {
namespace {

void PutU16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Overwrites four bytes that must already be in the string; it does not grow it, so PutU32 has to
// reserve the place first.
void SetU32(std::string* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads little-endian values and texts; every read checks the bounds and a failed one stays
// failed.
class Reader {
 public:
  Reader(std::string_view data, size_t pos) : data_(data), pos_(pos), ok_(pos <= data.size()) {}
  bool ok() const { return ok_; }
  uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<uint8_t>(data_[pos_++]);
  }
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(static_cast<uint8_t>(data_[pos_]) |
                                             (static_cast<uint8_t>(data_[pos_ + 1]) << 8));
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(data_[pos_ + i]);
    pos_ += 4;
    return v;
  }
  std::string Text(size_t n) {
    if (!Need(n)) return {};
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
  }

 private:
  // Comparing n with the bytes left, instead of pos_ + n with the size, cannot overflow. The
  // subtraction cannot wrap either: a start beyond the data makes ok_ false at once, and pos_
  // advances only after a passed check.
  bool Need(size_t n) {
    if (!ok_ || data_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  std::string_view data_;
  size_t pos_;
  bool ok_;
};

// Fills t as it goes, so on false t holds a partial topic that the caller has to drop. The loops
// also stop on r.ok(), so a large count in a short file ends at the first failed read.
bool ReadTopic(std::string_view data, size_t at, HelpTopic* t) {
  Reader r(data, at);
  t->title = r.Text(r.U8());
  const uint16_t lines = r.U16();
  for (uint16_t i = 0; i < lines && r.ok(); ++i) t->lines.push_back(r.Text(r.U8()));
  const uint16_t refs = r.U16();
  for (uint16_t i = 0; i < refs && r.ok(); ++i) {
    HelpCrossRef ref;
    ref.line = r.U16();
    ref.column = r.U16();
    ref.length = r.U16();
    ref.target = r.U16();
    // A reference lies within its line.
    if (r.ok() && (ref.line >= static_cast<int>(t->lines.size()) || ref.length == 0 ||
                   ref.column + ref.length >
                       static_cast<int>(t->lines[static_cast<size_t>(ref.line)].size()))) {
      return false;
    }
    t->refs.push_back(ref);
  }
  return r.ok();
}

}  // namespace

std::string EncodeHelpFile(const std::vector<HelpTopic>& topics) {
  std::vector<const HelpTopic*> sorted;
  for (const HelpTopic& t : topics) sorted.push_back(&t);
  // Load accepts only strictly ascending contexts, so the order of the input must not reach the
  // file.
  std::sort(sorted.begin(), sorted.end(),
            [](const HelpTopic* a, const HelpTopic* b) { return a->context < b->context; });
  std::string out(kHelpMagic, sizeof kHelpMagic);
  PutU16(&out, kHelpVersion);
  PutU16(&out, static_cast<uint16_t>(sorted.size()));
  PutU32(&out, kHelpHeaderSize);
  PutU32(&out, 0);  // the size, set at the end
  const size_t index = out.size();
  for (const HelpTopic* t : sorted) {
    PutU16(&out, t->context);
    PutU16(&out, 0);
    PutU32(&out, 0);
  }
  for (size_t i = 0; i < sorted.size(); ++i) {
    const HelpTopic& t = *sorted[i];
    // The body starts at the current end of out. For the second topic (i = 1) that offset goes to
    // byte 16 + 8 + 4 = 28, behind its context and the zero field.
    SetU32(&out, index + i * kHelpIndexEntrySize + 4, static_cast<uint32_t>(out.size()));
    // The length has a single byte, hence the limit of 255; a size of 256 would be stored as 0.
    out.push_back(static_cast<char>(t.title.size()));
    out += t.title;
    PutU16(&out, static_cast<uint16_t>(t.lines.size()));
    for (const std::string& l : t.lines) {
      out.push_back(static_cast<char>(l.size()));
      out += l;
    }
    PutU16(&out, static_cast<uint16_t>(t.refs.size()));
    for (const HelpCrossRef& r : t.refs) {
      PutU16(&out, static_cast<uint16_t>(r.line));
      PutU16(&out, static_cast<uint16_t>(r.column));
      PutU16(&out, static_cast<uint16_t>(r.length));
      PutU16(&out, r.target);
    }
  }
  SetU32(&out, 12, static_cast<uint32_t>(out.size()));
  return out;
}

HelpFileStatus HelpFile::Load(std::string_view bytes) {
  topics_.clear();
  Reader h(bytes, 0);
  const std::string magic = h.Text(4);
  const uint16_t version = h.U16();
  const uint16_t count = h.U16();
  const uint32_t index = h.U32();
  const uint32_t size = h.U32();
  // h.ok() is tested first because a failed read leaves magic empty, and memcmp would still
  // compare four bytes.
  if (!h.ok() || std::memcmp(magic.data(), kHelpMagic, 4) != 0 || version != kHelpVersion ||
      size != bytes.size() || index < kHelpHeaderSize) {
    return HelpFileStatus::kDamaged;
  }
  Reader r(bytes, index);
  // Starting at -1 admits context 0 as the first entry; after that, an equal or lower context
  // counts as damage.
  int previous = -1;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t context = r.U16();
    r.U16();
    const uint32_t at = r.U32();
    HelpTopic t;
    t.context = context;
    if (!r.ok() || context <= previous || !ReadTopic(bytes, at, &t)) {
      topics_.clear();
      return HelpFileStatus::kDamaged;
    }
    previous = context;
    topics_.emplace(context, std::move(t));
  }
  return HelpFileStatus::kOk;
}

HelpFileStatus HelpFile::Open(platform::FileSystem& fs, const std::string& path) {
  int handle = -1;
  if (fs.Open(path, platform::OpenMode::kReadOnly, &handle) != 0) {
    return HelpFileStatus::kCannotOpen;
  }
  int64_t length = 0;
  std::string bytes;
  int rc = fs.Length(handle, &length);
  if (rc == 0) {
    bytes.resize(static_cast<size_t>(std::max<int64_t>(0, length)));
    size_t done = 0;
    rc = fs.Read(handle, bytes.data(), bytes.size(), &done);
    // A short read counts as a failure; otherwise Load would get the zero bytes that resize put at
    // the end.
    if (rc == 0 && done != bytes.size()) rc = -1;
  }
  fs.Close(handle);
  if (rc != 0) return HelpFileStatus::kCannotOpen;
  return Load(bytes);
}

const HelpTopic* HelpFile::Find(uint16_t context) const {
  auto it = topics_.find(context);
  return it == topics_.end() ? nullptr : &it->second;
}

}  // namespace tui

// For the benchmarks: a customer file of N customers as the program writes it, with names,
// comments, dates and states spread the way a working database has them.
#ifndef FRISTWARTE_BENCH_CUSTOMER_FILE_WRITER_H_
#define FRISTWARTE_BENCH_CUSTOMER_FILE_WRITER_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "customers/customer_record.h"
#include "customers/record_collection.h"

namespace bench {

inline const char* const kSurnames[] = {"Müller",  "Schmidt", "Schneider", "Fischer", "Weber",
                                        "Meyer",   "Wagner",  "Becker",    "Schulz",  "Hoffmann",
                                        "Schäfer", "Koch",    "Bauer",     "Richter", "Klein"};

enum class FileOrder { kByName, kShuffled };

// The customer file as the program writes it: header, stamp, records in name order; or the
// same records shuffled.
inline void WriteCustomerFile(const std::string& path, int n, int32_t today,
                              FileOrder order = FileOrder::kByName) {
  std::mt19937 random(42);
  customers::RecordCollection table(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  table.BeginLoad(n);
  for (int i = 0; i < n; ++i) {
    customers::CustomerRecord r;
    // The surnames in CP437 ("ü" 0x81, "ä" 0x84), numbered so that every name is taken once.
    std::string name = kSurnames[i % 15];
    for (size_t p = name.find("\xC3\xBC"); p != std::string::npos; p = name.find("\xC3\xBC"))
      name.replace(p, 2, 1, '\x81');
    for (size_t p = name.find("\xC3\xA4"); p != std::string::npos; p = name.find("\xC3\xA4"))
      name.replace(p, 2, 1, '\x84');
    name += " & Partner " + std::to_string(i);
    r.SetName(customers::Name(name));
    r.SetComment(customers::Comment("Rueckruf wegen Angebot " + std::to_string(random() % 1000)));
    r.SetFirstContact(today - 400 - static_cast<int32_t>(random() % 2000));
    r.SetLastContact(today - static_cast<int32_t>(random() % 300));
    r.SetKinds(static_cast<customers::ContactKinds>(random() % 32));
    const unsigned kind = random() % 100;
    if (kind < 70) {  // an appointment in the coming four months or missed in the last month
      r.SetState(customers::kScheduled);
      r.SetNextAppointment(today - 30 + static_cast<int32_t>(random() % 150));
    } else if (kind < 75) {
      r.SetState(customers::kInWork);
      r.SetNextAppointment(today - static_cast<int32_t>(random() % 10));
    } else {
      r.SetState(customers::kUnscheduled);
    }
    r.SetEditDate(today - static_cast<int32_t>(random() % 200));
    table.InsertRecord(r.bytes);
  }
  table.EndLoad();
  std::string bytes = "Kundendatenbank V1\x1A";
  bytes.resize(bytes.size() + 8);  // stamp (0, 0): differs from every list, so the check runs
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::vector<int32_t> items(static_cast<size_t>(table.ItemCount()));
  for (int32_t i = 0; i < table.ItemCount(); ++i) items[static_cast<size_t>(i)] = i;
  if (order == FileOrder::kShuffled) std::shuffle(items.begin(), items.end(), random);
  for (const int32_t i : items) {
    std::fwrite(table.ItemBytes(i).data(), 1, customers::CustomerRecord::kSize, out);
  }
  std::fclose(out);
}

}  // namespace bench

#endif  // FRISTWARTE_BENCH_CUSTOMER_FILE_WRITER_H_

#include "customers/table_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace customers {
namespace {

// A record whose every byte tells which record it is, so that a record put together from two
// shows.
CustomerRecord Numbered(uint32_t i) {
  CustomerRecord r;
  for (size_t b = 0; b < r.bytes.size(); ++b) r.bytes[b] = static_cast<uint8_t>(i * 131 + b * 7);
  std::copy_n(reinterpret_cast<const uint8_t*>(&i), sizeof i, r.bytes.begin());
  return r;
}

// Every record lands where the order puts it, whatever the lengths of the cycles and whether
// they pass the places where the moving work is cut, in tables small enough for one thread and
// large enough for several.
TEST(TableOrder, EveryRecordLandsWhereTheOrderPutsIt) {
  using Arrange = std::function<void(std::vector<uint32_t>&)>;
  struct {
    const char* name;
    Arrange arrange;
  } const kOrders[] = {
      {"unchanged", [](std::vector<uint32_t>&) {}},
      {"reversed", [](std::vector<uint32_t>& o) { std::reverse(o.begin(), o.end()); }},
      {"neighbours swapped",
       [](std::vector<uint32_t>& o) {
         for (size_t i = 0; i + 1 < o.size(); i += 2) std::swap(o[i], o[i + 1]);
       }},
      {"turned by one", [](std::vector<uint32_t>& o) { std::rotate(o.begin(), o.begin() + 1, o.end()); }},
      {"shuffled",
       [](std::vector<uint32_t>& o) {
         std::mt19937 random(7);
         std::shuffle(o.begin(), o.end(), random);
       }},
      {"long cycles off the round places",  // each cycle avoids every multiple of 64
       [](std::vector<uint32_t>& o) {
         std::vector<uint32_t> odd;
         for (uint32_t i = 0; i < o.size(); ++i) {
           if (i % 64 != 0) odd.push_back(i);
         }
         for (size_t c = 0; c + 1 < odd.size(); c += 700) {
           const size_t end = std::min(odd.size(), c + 700);
           for (size_t k = c; k + 1 < end; ++k) o[odd[k]] = odd[k + 1];
           o[odd[end - 1]] = odd[c];
         }
       }},
      {"shuffled in blocks",
       [](std::vector<uint32_t>& o) {
         std::mt19937 random(5);
         for (size_t b = 0; b < o.size(); b += 1000) {
           std::shuffle(o.begin() + b, o.begin() + std::min(o.size(), b + 1000), random);
         }
       }},
  };
  for (const uint32_t n : {1u, 2u, 3u, 300u, 5000u, 70001u}) {
    for (const auto& o : kOrders) {
      SCOPED_TRACE(std::string(o.name) + ", " + std::to_string(n) + " records");
      std::vector<uint32_t> order(n);
      std::iota(order.begin(), order.end(), 0u);
      o.arrange(order);
      std::vector<CustomerRecord> records;
      for (uint32_t i = 0; i < n; ++i) records.push_back(Numbered(i));
      std::vector<uint32_t> scratch = order;
      MoveIntoOrder(records.data(), scratch);
      size_t wrong = 0;
      for (uint32_t k = 0; k < n; ++k) {
        if (records[k].bytes != Numbered(order[k]).bytes) ++wrong;
      }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

}  // namespace
}  // namespace customers

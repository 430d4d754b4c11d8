// A list's printout at 1 000 to 1 000 000 customers: building the CP437 text, turning it into
// UTF-8 as it leaves, and handing it to a spooler command that reads it away (cat > /dev/null).
// The figures say how long a long list keeps the screen under its status-line note.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "platform/cp437.h"
#include "platform/print_spooler.h"
#include "printing/list_printout.h"

namespace {

const dates::DayNumber kToday = dates::EncodeDate(7, 3, 1994);

// Customers of every kind the printout distinguishes, most with a comment.
void Fill(customers::RecordCollection* list, int64_t n) {
  list->BeginLoad(static_cast<int32_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    customers::CustomerRecord r;
    char name[32];
    std::snprintf(name, sizeof name, "M\x81ller %07lld", static_cast<long long>(i));
    r.SetName(customers::Name(name));
    r.SetState(static_cast<customers::AppointmentState>(i % 3));
    if (r.State() != customers::kUnscheduled) r.SetNextAppointment(kToday - 40 + i % 80);
    if (i % 4 != 0)
      r.SetComment(
          customers::Comment("ruft zur\x81"
                             "ck, Muster schicken"));
    list->InsertRecord(r.bytes);
  }
  list->EndLoad();
}

void BM_PrintoutText(benchmark::State& state) {
  customers::RecordCollection list(customers::KeyKind::kName,
                                   customers::CollectionRole::kCustomerTable);
  Fill(&list, state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string job = platform::Cp437ToUtf8(
        printing::PrintList(list, "Kundendatenbank", kToday), platform::ControlBytes::kKeep);
    bytes = job.size();
    benchmark::DoNotOptimize(job.data());
  }
  state.counters["job_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintoutText)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PrintoutThroughSpooler(benchmark::State& state) {
  customers::RecordCollection list(customers::KeyKind::kName,
                                   customers::CollectionRole::kCustomerTable);
  Fill(&list, state.range(0));
  platform::RealPrintSpooler spooler("cat > /dev/null");
  for (auto _ : state) {
    const std::string job = platform::Cp437ToUtf8(
        printing::PrintList(list, "Kundendatenbank", kToday), platform::ControlBytes::kKeep);
    if (!spooler.Print(job, "Kundendatenbank").ok) state.SkipWithError("the spooler refused the job");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintoutThroughSpooler)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

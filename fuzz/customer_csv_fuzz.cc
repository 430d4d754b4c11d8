// Feeds arbitrary bytes to the CSV import, first into an empty customer table and then into one
// that holds a customer; the bytes in every encoding the import reads (UTF-8, UTF-16 in both byte
// orders, with a mark or, when the first line shows it, without; Windows-1252) convert into valid
// UTF-8 or are refused; every row read is written back and read again, and must give the same
// fields.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "customers/record_collection.h"
#include "exchange/csv.h"
#include "exchange/customer_csv.h"
#include "exchange/text_encoding.h"
#include "testing/fixed_today.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static fwtest::FixedToday today;

  for (int filled = 0; filled < 2; ++filled) {
    customers::RecordCollection table(customers::KeyKind::kName,
                                      customers::CollectionRole::kCustomerTable);
    if (filled == 1) {
      customers::CustomerRecord r;
      r.SetName(customers::Name("Bestand"));
      table.InsertCopy(r);
      table.set_modified(false);
    }
    const int32_t before = table.ItemCount();
    const exchange::ImportResult result =
        exchange::ImportCsv(std::string(text), today.today, table);
    if (!result.problems.empty() && (table.ItemCount() != before || table.modified())) {
      __builtin_trap();  // a refused import changed the table
    }
    if (result.problems.empty() && table.ItemCount() != before + result.added) __builtin_trap();
    for (int32_t i = 1; i < table.ItemCount(); ++i) {
      // The names stay unique and in order.
      const std::string a = table.At(i - 1).GetName().str(), b = table.At(i).GetName().str();
      if (table.FindByName(a) != i - 1 || table.FindByName(b) != i) __builtin_trap();
    }
  }

  // Whatever the conversion lets through is UTF-8; the same bytes behind each byte-order mark too.
  for (std::string_view mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    std::string bytes = std::string(mark) + std::string(text);
    const exchange::DecodedText decoded = exchange::DecodeToUtf8(&bytes);
    if (decoded.problem.empty() && decoded.encoding != exchange::TextEncoding::kUtf8 &&
        !exchange::IsValidUtf8(bytes)) {
      __builtin_trap();
    }
    if (decoded.problem.empty() && mark.size() == 2 &&
        decoded.encoding == exchange::TextEncoding::kUtf8) {
      __builtin_trap();  // a UTF-16 mark was not taken for one
    }
  }

  // The bytes as ASCII in UTF-16 without a mark, in either byte order: a first line of four units
  // or more is taken for UTF-16 of that order and reads back as the ASCII text.
  std::string ascii;
  for (char c : text.substr(0, 256)) {
    ascii.push_back((c & 0x7F) != 0 ? static_cast<char>(c & 0x7F) : ' ');
  }
  for (bool little_endian : {true, false}) {
    std::string bytes;
    for (char c : ascii) bytes += little_endian ? std::string{c, '\0'} : std::string{'\0', c};
    const exchange::DecodedText decoded = exchange::DecodeToUtf8(&bytes);
    const size_t line = std::min(ascii.find_first_of("\r\n"), ascii.size());
    if (std::min(line + 1, ascii.size()) >= 4 &&
        (decoded.encoding != (little_endian ? exchange::TextEncoding::kUtf16Le
                                            : exchange::TextEncoding::kUtf16Be) ||
         !decoded.problem.empty() || bytes != ascii)) {
      __builtin_trap();
    }
  }

  // Whatever the reader reads, the writer writes so that it reads the same again.
  for (char separator : {';', ',', '\t'}) {
    exchange::CsvReader reader(text, separator);
    std::vector<std::string> fields, again;
    for (int rows = 0; rows < 64; ++rows) {
      const exchange::CsvReader::Row row = reader.Next(&fields);
      if (row == exchange::CsvReader::Row::kEnd) break;
      if (row != exchange::CsvReader::Row::kRead) continue;
      std::string line;
      for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line.push_back(separator);
        exchange::AppendCsvField(fields[i], separator, &line);
      }
      line += "\r\n";
      exchange::CsvReader back(line, separator);
      if (back.Next(&again) != exchange::CsvReader::Row::kRead || again != fields) __builtin_trap();
      if (back.Next(&again) != exchange::CsvReader::Row::kEnd) __builtin_trap();
    }
  }
  return 0;
}

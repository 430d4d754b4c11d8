#include "exchange/customer_csv.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "dates/calendar.h"
#include "dates/date_reading.h"
#include "dates/entry.h"
#include "divers/numbers.h"
#include "divers/text_helpers.h"
#include "exchange/csv.h"
#include "exchange/text_encoding.h"
#include "platform/cp437.h"

namespace exchange {
namespace {

using customers::CustomerRecord;

// The UTF-8 mark is three bytes long, the number ImportCsv removes.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kSeparator = ';';

// The values index both the converted fields and CsvColumnNames, so they must follow the header's
// order without gaps.
enum Column { kName, kFirst, kLast, kKinds, kNext, kState, kComment, kEdited };

std::string Utf8(std::string_view cp437) {
  return platform::Cp437ToUtf8(cp437, platform::ControlBytes::kAsSymbols);
}

void AppendDigits(int32_t value, int width, std::string* out) {
  const std::string digits(divers::IntToText(value).view());
  if (static_cast<int>(digits.size()) < width) out->append(width - digits.size(), '0');
  out->append(digits);
}

// ISO 8601, «1994-03-05»: a spreadsheet reads it as a date in every locale and writes it back
// as it was, while «5.3.94» or «3/5/1994» depend on the locale and lose the century.
void AppendDate(dates::DayNumber day, std::string* row) {
  row->push_back(kSeparator);
  if (day <= 0) return;
  int32_t d = 0, m = 0, y = 0;
  dates::DecodeDayNumber(day, &d, &m, &y);
  AppendDigits(y, 4, row);
  row->push_back('-');
  AppendDigits(m, 2, row);
  row->push_back('-');
  AppendDigits(d, 2, row);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The field's text in CP437; false when it is not UTF-8 or holds a character that the code page
// lacks or one that is a control byte in it: a control character itself, or one of the glyphs the
// code page shows for them ("←" is ESC, "•" BEL, "⌂" DEL), which the export writes for such a
// byte. No input line of the program takes them, and none of the fields may hold them.
bool Cp437Field(std::string_view utf8, std::string* cp437) {
  std::optional<std::string> text = platform::Utf8ToCp437(platform::MapToCodePage(utf8));
  if (!text) return false;
  for (char c : *text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  *cp437 = std::move(*text);
  return true;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

// «1994-03-05»: four digits of the year, the month and the day with one or two digits each.
bool ReadIsoDate(std::string_view text, dates::DayNumber* day) {
  const size_t first = text.find('-');
  const size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
  if (first != 4 || second == std::string_view::npos || second - first < 2 || second - first > 3 ||
      text.size() - second < 2 || text.size() - second > 3) {
    return false;
  }
  int32_t y = 0, m = 0, d = 0;
  const std::string_view parts[3] = {text.substr(0, 4), text.substr(5, second - 5),
                                     text.substr(second + 1)};
  for (std::string_view p : parts) {
    if (!AllDigits(p)) return false;
  }
  if (!divers::ReadWholeNumber(parts[0], &y) || !divers::ReadWholeNumber(parts[1], &m) ||
      !divers::ReadWholeNumber(parts[2], &d)) {
    return false;
  }
  if (y > 2500 || m < 1 || m > 12 || d < 1 || !dates::IsValidDay(d, m, y)) return false;
  *day = dates::EncodeDate(d, m, y);
  return true;
}

// Whether the text is a date whose year has one or two digits («5.3.94», «3.94», «94»): the
// dialogs put such a year into the century nearest today, which a file must not leave to the
// day it is read on.
bool HasTwoDigitYear(std::string_view text) {
  const std::string t = dates::WithoutBlanks(text);
  const size_t last = t.rfind('.');
  const std::string_view year = last == std::string::npos ? std::string_view(t)
                                                          : std::string_view(t).substr(last + 1);
  if (!AllDigits(year) || year.size() > 2) return false;
  std::string_view rest = std::string_view(t).substr(0, t.size() - year.size());
  int parts = 0;
  while (!rest.empty()) {
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot))) return false;
    rest.remove_prefix(dot + 1);
    ++parts;
  }
  return parts <= 2;
}

enum class DayReading { kRead, kNoDate, kTwoDigitYear };

// A date field: ISO 8601, a date as the dialogs read it with a year of four digits, or a
// deadline from today ("-" is none). default_kind is the input line's: a contact date's is the
// date, the next appointment's the deadline. A cell that a spreadsheet takes for a formula is
// never a date.
DayReading ReadDayField(std::string_view text, const dates::Today& today,
                        dates::EntryKind default_kind, dates::DayNumber* day) {
  *day = 0;
  text = TrimBlanks(text);
  if (text.empty() || text == "-") return DayReading::kRead;
  if (text.front() == '=' || text.front() == '+' || text.front() == '@') {
    return DayReading::kNoDate;
  }
  if (ReadIsoDate(text, day)) return DayReading::kRead;
  if (HasTwoDigitYear(text)) return DayReading::kTwoDigitYear;
  int32_t value = 0;
  const dates::EntryKind kind = dates::ReadEntry(
      today, text, dates::kDateEntry | dates::kDeadlineEntry, default_kind, &value);
  if (kind == dates::kNoEntry) return DayReading::kNoDate;
  // Day numbers wrap as the dialogs' sums do.
  *day = kind == dates::kDeadlineEntry
             ? static_cast<int32_t>(static_cast<uint32_t>(today.Number()) +
                                    static_cast<uint32_t>(value))
             : value;
  return DayReading::kRead;
}

// Each word sets the bit of its place in kWords: "Besuch, Muster" sets bits 0 and 2, giving 5.
// Order and repetition do not matter, and an empty field gives 0 like "/".
bool ReadKinds(std::string_view text, customers::ContactKinds* kinds) {
  *kinds = 0;
  if (TrimBlanks(text) == "/") return true;
  // The words are CP437 in upper case, to match the upper-cased input. One literal is split after
  // \x8E because the C that follows would otherwise be read as a further hex digit.
  static const std::string_view kWords[5] = {"BESUCH", "FAX/BRIEF", "MUSTER",
                                             "GESPR\x8E"
                                             "CH",
                                             "?"};
  while (!text.empty()) {
    // Without a further comma this is the text's length, so the last word runs to the end and the
    // clipped remove_prefix below empties the text, ending the loop.
    const size_t comma = std::min(text.find(','), text.size());
    const divers::Text word = divers::UpperCase(TrimBlanks(text.substr(0, comma)));
    text.remove_prefix(std::min(comma + 1, text.size()));
    // KindsText ends in ", " when a bit beyond the five is set: an empty word stands for it.
    if (word.length() == 0) continue;
    int bit = 0;
    while (bit < 5 && word.view() != kWords[bit]) ++bit;
    // The written-out word shares bit 4 with "?". A value of 5 after this line means that no word
    // matched.
    if (word.view() == "SONSTIGES") bit = 4;
    if (bit == 5) return false;
    *kinds |= static_cast<customers::ContactKinds>(1u << bit);
  }
  return true;
}

// Upper and lower case must match StateText exactly; just blanks around the name are forgiven.
// *state stays untouched when nothing matches.
bool ReadState(std::string_view text, customers::AppointmentState* state) {
  text = TrimBlanks(text);
  for (customers::AppointmentState s :
       {customers::kScheduled, customers::kInWork, customers::kUnscheduled}) {
    if (text == customers::StateText(s).view()) {
      *state = s;
      return true;
    }
  }
  return false;
}

// The longest part of a field that a message quotes.
constexpr size_t kQuotedLength = 40;

// A field of the file as a message quotes it: cut, and without control bytes.
std::string Quoted(std::string_view cp437) {
  return platform::Cp("»") + divers::ShownText(cp437, kQuotedLength) + platform::Cp("«");
}

std::string LineText(int line) { return "Zeile " + std::string(divers::IntToText(line).view()); }

bool IsEmptyLine(const std::vector<std::string>& fields) {
  return fields.size() == 1 && fields[0].empty();
}

// The separator of the header line: ";", else a tab (a spreadsheet's "Unicode text"), else ",".
char SeparatorOf(std::string_view text) {
  const std::string_view first = text.substr(0, text.find_first_of("\r\n"));
  for (char c : {';', '\t', ','}) {
    if (first.find(c) != std::string_view::npos) return c;
  }
  return kSeparator;
}

// Names must match in spelling and order once blanks are trimmed. Further columns are accepted
// when blank, as ReadCsvRow accepts empty fields at a row's end.
bool IsHeader(const std::vector<std::string>& fields) {
  if (fields.size() < kCsvColumns) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string_view field = TrimBlanks(fields[i]);
    if (i >= kCsvColumns ? !field.empty() : field != Utf8(CsvColumnNames()[i])) return false;
  }
  return true;
}

// The names of the good rows as comparison forms, one after another in one block (a million
// small strings would stay behind in the heap after the check), to find a name given twice.
class NamesSeen {
 public:
  void Add(std::string_view name, int line) {
    const divers::Text form = divers::ComparisonForm(name);
    // An offset is stored, not a view, because forms_ may move its characters when it grows.
    rows_.push_back({forms_.size(), static_cast<uint32_t>(form.length()), line});
    forms_.append(form.view());
  }
  int32_t count() const { return static_cast<int32_t>(rows_.size()); }

  // One problem for each row whose name an earlier row has, naming that row, in line order
  // among the others; the names are read again from the text.
  void ReportRepeated(std::string_view text, std::vector<ImportProblem>* problems) {
    std::sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
      const std::string_view fa = Form(a), fb = Form(b);
      return fa != fb ? fa < fb : a.line < b.line;
    });
    std::unordered_map<int, int> first_line_of;
    for (size_t i = 1; i < rows_.size(); ++i) {
      if (Form(rows_[i]) != Form(rows_[i - 1])) continue;
      first_line_of[rows_[i].line] = first_line_of.contains(rows_[i - 1].line)
                                         ? first_line_of[rows_[i - 1].line]
                                         : rows_[i - 1].line;
    }
    if (first_line_of.empty()) return;
    CsvReader reader(text, SeparatorOf(text));
    std::vector<std::string> fields;
    for (CsvReader::Row row; (row = reader.Next(&fields)) != CsvReader::Row::kEnd;) {
      const auto repeated = first_line_of.find(reader.line());
      if (row != CsvReader::Row::kRead || repeated == first_line_of.end()) continue;
      problems->push_back({reader.line(), LineText(reader.line()) + ": Name wie in " +
                                              LineText(repeated->second) + ": " +
                                              Quoted(*platform::Utf8ToCp437(UnguardedCell(fields[0])))});
    }
    std::stable_sort(
        problems->begin(), problems->end(),
        [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
  }

 private:
  struct Row {
    size_t begin;
    uint32_t length;
    int line;
  };
  // The view points into forms_ and holds until the next Add.
  std::string_view Form(const Row& row) const {
    return std::string_view(forms_).substr(row.begin, row.length);
  }

  std::string forms_;
  std::vector<Row> rows_;
};

}  // namespace

const std::vector<std::string>& CsvColumnNames() {
  static const std::vector<std::string> kNames = {
      "Name",    "1. Kontakt", "letzter Kontakt", "Ergebnis", platform::Cp("nächster Termin"),
      "Zustand", "Kommentar",  "bearbeitet am"};
  return kNames;
}

std::string CsvRow(const CustomerRecord& record) {
  std::string row;
  AppendCsvField(GuardedCell(Utf8(record.GetName().view())), kSeparator, &row);
  AppendDate(record.FirstContact(), &row);
  AppendDate(record.LastContact(), &row);
  row.push_back(kSeparator);
  AppendCsvField(Utf8(customers::KindsText(record.Kinds()).view()), kSeparator, &row);
  AppendDate(record.NextAppointment(), &row);
  row.push_back(kSeparator);
  row.append(customers::StateText(record.State()).view());
  row.push_back(kSeparator);
  AppendCsvField(GuardedCell(Utf8(record.GetComment().view())), kSeparator, &row);
  AppendDate(record.EditDate(), &row);
  return row;
}

void ExportCsv(const customers::RecordCollection& table, OutputFile& out) {
  std::string line = kByteOrderMark;
  for (size_t i = 0; i < CsvColumnNames().size(); ++i) {
    if (i > 0) line.push_back(kSeparator);
    // None of the names holds a separator, a quote or a line break, so they go out without
    // AppendCsvField.
    line += Utf8(CsvColumnNames()[i]);
  }
  line += "\r\n";
  out.Write(line);
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    line = CsvRow(table.At(i));
    line += "\r\n";
    out.Write(line);
  }
}

bool ReadCsvRow(const std::vector<std::string>& fields, const dates::Today& today,
                CustomerRecord* record, std::string* problem) {
  const std::vector<std::string>& columns = CsvColumnNames();
  size_t used = fields.size();
  while (used > kCsvColumns && fields[used - 1].empty()) --used;
  if (used != kCsvColumns) {
    *problem = std::string(divers::IntToText(kCsvColumns).view()) + " Felder erwartet, " +
               std::string(divers::IntToText(static_cast<int32_t>(used)).view()) + " gefunden";
    return false;
  }
  std::string text[kCsvColumns];
  for (int c = 0; c < kCsvColumns; ++c) {
    // The export guards the text cells against being read as formulas; the guard goes again.
    const std::string_view field =
        c == kName || c == kComment ? UnguardedCell(fields[c]) : std::string_view(fields[c]);
    if (!Cp437Field(field, &text[c])) {
      *problem = "Spalte \"" + columns[c] +
                 platform::Cp("\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen");
      return false;
    }
  }
  *record = CustomerRecord{};
  if (divers::ComparisonForm(text[kName]).length() == 0) {
    *problem = text[kName].empty() ? "Name fehlt"
                                   : "Name ohne Buchstaben oder Ziffern: " + Quoted(text[kName]);
    return false;
  }
  if (text[kName].size() > customers::Name::kCapacity) {
    *problem = platform::Cp("Name länger als 40 Zeichen: ") + Quoted(text[kName]);
    return false;
  }
  if (text[kComment].size() > customers::Comment::kCapacity) {
    *problem = platform::Cp("Kommentar länger als 80 Zeichen");
    return false;
  }
  record->SetName(customers::Name(text[kName]));
  record->SetComment(customers::Comment(text[kComment]));
  dates::DayNumber day = 0;
  for (Column c : {kFirst, kLast, kNext, kEdited}) {
    const DayReading reading = ReadDayField(
        text[c], today, c == kNext ? dates::kDeadlineEntry : dates::kDateEntry, &day);
    if (reading == DayReading::kTwoDigitYear) {
      *problem = "Spalte \"" + columns[c] + "\": Jahr mit zwei Ziffern: " + Quoted(text[c]) +
                 platform::Cp(" (das Jahrhundert wird nicht geraten: die Spalte im "
                              "Tabellenprogramm mit vierstelligen Jahren formatieren, "
                              "TT.MM.JJJJ oder JJJJ-MM-TT)");
      return false;
    }
    if (reading == DayReading::kNoDate) {
      *problem = "Spalte \"" + columns[c] + "\": kein Datum: " + Quoted(text[c]);
      return false;
    }
    // A customer without a "bearbeitet am" was edited by this import, as the dialog stamps it.
    if (c == kEdited && TrimBlanks(text[c]).empty()) day = today.Number();
    if (c == kFirst) record->SetFirstContact(day);
    if (c == kLast) record->SetLastContact(day);
    if (c == kNext) record->SetNextAppointment(day);
    if (c == kEdited) record->SetEditDate(day);
  }
  customers::ContactKinds kinds = 0;
  if (!ReadKinds(text[kKinds], &kinds)) {
    *problem = "Spalte \"Ergebnis\": unbekannte Kontaktart: " + Quoted(text[kKinds]);
    return false;
  }
  record->SetKinds(kinds);
  // No state means what the customer dialog makes of the next appointment: a date is scheduled,
  // none is "terminlos" (a scheduled customer without a date would be dunned at once).
  customers::AppointmentState state =
      record->NextAppointment() != 0 ? customers::kScheduled : customers::kUnscheduled;
  if (!TrimBlanks(text[kState]).empty() && !ReadState(text[kState], &state)) {
    *problem = "Spalte \"Zustand\": unbekannter Zustand: " + Quoted(text[kState]);
    return false;
  }
  record->SetState(state);
  return true;
}

ImportResult ImportCsv(std::string whole, const dates::Today& today,
                       customers::RecordCollection& table) {
  ImportResult result;
  const DecodedText decoded = DecodeToUtf8(&whole);
  result.encoding = decoded.encoding;
  if (!decoded.problem.empty()) {
    result.problems.push_back({1, decoded.problem});
    return result;
  }
  const std::string_view text = whole;
  CsvReader reader(text, SeparatorOf(text));
  std::vector<std::string> fields;
  if (reader.Next(&fields) != CsvReader::Row::kRead || !IsHeader(fields)) {
    std::string names;
    for (const std::string& name : CsvColumnNames()) names += (names.empty() ? "" : ";") + name;
    result.problems.push_back({1, LineText(1) + ": Spaltennamen erwartet: " + names});
    return result;
  }
  // The first pass reads and checks every row; the rows are read again to be added only when
  // all of them are good, so that a bad file costs no room in the table.
  NamesSeen names;
  CustomerRecord record;
  std::string problem;
  for (CsvReader::Row row; (row = reader.Next(&fields)) != CsvReader::Row::kEnd;) {
    if (row == CsvReader::Row::kBroken) {
      result.problems.push_back({reader.line(), LineText(reader.line()) + ": " + reader.error()});
      continue;
    }
    if (IsEmptyLine(fields)) continue;
    if (!ReadCsvRow(fields, today, &record, &problem)) {
      result.problems.push_back({reader.line(), LineText(reader.line()) + ": " + problem});
      continue;
    }
    const std::string name = record.GetName().str();
    if (table.FindByName(name) >= 0) {
      result.problems.push_back(
          {reader.line(),
           LineText(reader.line()) + ": Kunde bereits in der Datenbank: " + Quoted(name)});
      continue;
    }
    names.Add(name, reader.line());
  }
  const int32_t rows = names.count();
  names.ReportRepeated(text, &result.problems);
  names = {};
  if (!result.problems.empty() || rows == 0) return result;

  reader = CsvReader(text, SeparatorOf(text));
  reader.Next(&fields);
  table.BeginLoad(table.ItemCount() + rows);
  while (reader.Next(&fields) == CsvReader::Row::kRead) {
    if (IsEmptyLine(fields)) continue;
    ReadCsvRow(fields, today, &record, &problem);
    table.InsertRecord(record.bytes);
  }
  whole = {};
  table.EndLoad();
  table.set_modified(true);
  result.added = rows;
  return result;
}

}  // namespace exchange

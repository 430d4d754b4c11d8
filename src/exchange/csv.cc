/*
 * Turns single texts into CSV fields and splits a CSV text back into rows. The formula guard and
 * the quoting are separate layers: the apostrophe goes on before AppendCsvField and comes off only
 * after CsvReader has removed the quotes. The reader moves through the text with pos_ and never
 * goes back.
 */
#include "exchange/csv.h"

#include "platform/cp437.h"

namespace exchange {

bool NeedsQuotes(std::string_view text, char separator) {
  // Every separator a spreadsheet may guess, not just the file's own: a fresh spreadsheet
  // splits at tab, "," and ";" alike. Blanks at either end are kept only inside quotes.
  return text.find_first_of(std::string{separator, ';', ',', '\t', '"', '\r', '\n'}) !=
             std::string_view::npos ||
         (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

void AppendCsvField(std::string_view text, char separator, std::string* out) {
  if (!NeedsQuotes(text, separator)) {
    out->append(text);
    return;
  }
  out->push_back('"');
  for (char c : text) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

namespace {

// Whether the text, after its leading apostrophes, begins with a character that makes a
// spreadsheet read the cell as a formula.
bool FormulaAfterApostrophes(std::string_view text) {
  // A text of apostrophes alone, or an empty one, finds no character here and counts as no
  // formula.
  const size_t first = text.find_first_not_of('\'');
  return first != std::string_view::npos &&
         std::string_view("=+-@\t\r").find(text[first]) != std::string_view::npos;
}

}  // namespace

std::string GuardedCell(std::string_view text) {
  std::string cell;
  cell.reserve(text.size() + 1);
  // "=1" becomes "'=1" and "'=1" becomes "''=1", while "'abc" stays, so UnguardedCell can restore
  // each exactly.
  if (FormulaAfterApostrophes(text)) cell.push_back('\'');
  cell.append(text);
  return cell;
}

std::string_view UnguardedCell(std::string_view cell) {
  // The apostrophe is tested separately because a bare "=1" matches the formula test too. The
  // result points into cell, whose bytes must outlive it.
  if (!cell.starts_with('\'') || !FormulaAfterApostrophes(cell)) return cell;
  return cell.substr(1);
}

bool CsvReader::TakeLineEnd() {
  if (pos_ < text_.size() && text_[pos_] == '\n') {
    ++pos_;
  } else if (pos_ < text_.size() && text_[pos_] == '\r') {
    pos_ += pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
  } else {
    return false;
  }
  ++line_;
  return true;
}

void CsvReader::SkipLine() {
  while (pos_ < text_.size() && !TakeLineEnd()) ++pos_;
}

bool CsvReader::ReadQuoted(std::string* field) {
  ++pos_;  // the opening quote
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (c == '"') {
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field->push_back('"');
        ++pos_;
        continue;
      }
      return true;
    }
    field->push_back(c);
  }
  // The search for the closing quote has used up the text, so the following Next returns kEnd.
  error_ = platform::Cp("Anführungszeichen nicht geschlossen");
  return false;
}

CsvReader::Row CsvReader::Next(std::vector<std::string>* fields) {
  fields->clear();
  if (pos_ >= text_.size()) return Row::kEnd;
  // Noted before reading, as TakeLineEnd moves line_ on to the next row.
  row_line_ = line_;
  error_.clear();
  while (true) {
    std::string& field = fields->emplace_back();
    if (pos_ < text_.size() && text_[pos_] == '"') {
      if (!ReadQuoted(&field)) return Row::kBroken;
      const bool ends_field = pos_ >= text_.size() || text_[pos_] == separator_ ||
                              text_[pos_] == '\n' || text_[pos_] == '\r';
      if (!ends_field) {
        error_ = platform::Cp("Zeichen nach schließendem Anführungszeichen");
        SkipLine();
        return Row::kBroken;
      }
    } else {
      // A quote is not among the stops, so in a"b it is plain text.
      const size_t end = text_.find_first_of(std::string_view(stops_, 3), pos_);
      const size_t stop = end == std::string_view::npos ? text_.size() : end;
      field.append(text_.substr(pos_, stop - pos_));
      pos_ = stop;
    }
    if (pos_ >= text_.size() || TakeLineEnd()) return Row::kRead;
    // For "a;" this reaches the end of the text, and the next round adds the empty second field
    // before returning.
    ++pos_;  // the separator
  }
}

}  // namespace exchange

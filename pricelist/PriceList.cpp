#include "pricelist/PriceList.h"

#include "pricelist/CsvReader.h"
#include "pricelist/CsvWriter.h"
#include "pricelist/ListColumns.h"
#include "pricelist/OutputFile.h"
#include "pricelist/RowCalculator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace pricelist {

namespace {

constexpr int MaxErrorsShown = 20;

// The messages of a run: the first few errors in full, then how many there were.
class ErrorReport {
public:
    ErrorReport(std::ostream& err, std::string file) : err_(err), file_(std::move(file)) {}

    void Add(int line, int column, const std::string& reason) {
        if (++count_ <= MaxErrorsShown) {
            err_ << "zentavo: " << file_ << ':' << line << ':' << column << ": " << reason << '\n';
        }
    }
    // A problem of a file as a whole: "zentavo: FILE: reason".
    void AddAbout(const std::string& file, const std::string& reason) {
        ++count_;
        err_ << "zentavo: " << file << ": " << reason << '\n';
    }
    void Note(int line, const std::string& text) {
        err_ << "zentavo: " << file_ << ':' << line << ": note: " << text << '\n';
    }
    void Finish() {
        if (count_ > MaxErrorsShown) {
            err_ << "zentavo: " << file_ << ": " << count_ << " errors, the first "
                 << MaxErrorsShown << " shown\n";
        }
        err_.flush();
    }
    int Count() const { return count_; }
    const std::string& File() const { return file_; }

private:
    std::ostream& err_;
    std::string file_;
    int count_ = 0;
};

char DelimiterFor(const PriceListJob& job) {
    // Choice: where numbers have a decimal comma, spreadsheets write lists with semicolons.
    return job.delimiter.value_or(job.locale.decimalMark == "," ? ';' : ',');
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// One list worked out from its header to its end.
class ListRun {
public:
    ListRun(const PriceListJob& job, std::ostream& err, int inputFd)
        : job_(job), errors_(err, job.input == "-" ? "-" : job.input),
          delimiter_(DelimiterFor(job)), reader_(inputFd, delimiter_),
          calculator_(job.locale, job.rounding) {}

    // The header, its roles and where the rows go; false when the list cannot be worked.
    bool Start(std::ostream& out);
    void Rows();
    int Finish();

private:
    bool HeaderReadsAsOneColumn();
    bool EnoughInputs();
    bool Row();
    RowInputs InputsOf(std::span<const CsvField> fields) const;
    void WriteDone(std::span<const CsvField> fields, const RowInputs& inputs,
                   const RowResult& result);
    void WriteFailed(std::span<const CsvField> fields, const std::string& reason);
    void Fail(std::span<const CsvField> fields, const CsvField& at, const std::string& reason);
    void Fail(std::span<const CsvField> fields, const RowError& error);
    std::string NameOfColumn(Role role) const;

    const PriceListJob& job_;
    ErrorReport errors_;
    char delimiter_;
    CsvReader reader_;
    RowCalculator calculator_;
    ListColumns columns_;
    std::vector<std::string> headers_;
    std::vector<std::optional<Role>> roleAt_; // of every column written, appended ones too
    std::array<Decimal CalculationValues::*, RoleCount> values_{};
    bool figuresNeedQuotes_ = true; // a figure may hold the delimiter (a decimal comma)
    std::unique_ptr<OutputFile> file_;
    std::unique_ptr<ByteSink> sink_;
    std::unique_ptr<CsvWriter> writer_;
    bool writing_ = true;
    std::string scratch_;
};

bool ListRun::HeaderReadsAsOneColumn() {
    const auto header = reader_.Fields();
    const char other = delimiter_ == ';' ? ',' : ';';
    if (header.size() != 1 || header.front().value.find(other) == std::string_view::npos) {
        return false;
    }
    const std::string suggestion =
        other == ';' ? "-d ';' or a --locale that writes a decimal comma (such as de_DE)"
                     : "-d ',' or a --locale that writes a decimal point (such as C)";
    errors_.Add(header.front().line, header.front().column,
                std::string("the header is one column holding \"") + other +
                    "\", which is not the delimiter \"" + delimiter_ + "\": give " + suggestion);
    return true;
}

// A list whose header and options cannot give any row two values is one error, not one a row.
bool ListRun::EnoughInputs() {
    std::string named;
    int count = 0;
    for (std::size_t r = 0; r < InputCount; ++r) {
        if (columns_.column[r] < headers_.size() || job_.values[r]) {
            named += (count++ == 0 ? "" : ", ") + std::string(LabelOf(AllRoles[r]));
        }
    }
    if (count >= 2) {
        return true;
    }
    const CsvField& first = reader_.Fields().front();
    errors_.Add(
        first.line, first.column,
        (count == 0 ? std::string("no column gives a value") : "only " + named + " is given") +
            ": name two columns cost, price, profit, markup or margin (or as the window "
            "labels them), choose them with --column=ROLE=HEADER, or give a value to "
            "every row with an option such as --margin=40");
    return false;
}

bool ListRun::Start(std::ostream& out) {
    if (!reader_.Next()) {
        if (const auto& error = reader_.Error()) {
            errors_.Add(error->line, error->column, error->reason);
        } else {
            errors_.Add(1, 1, "the list is empty: it needs a header");
        }
        return false;
    }
    if (HeaderReadsAsOneColumn()) {
        return false;
    }
    std::array<bool, InputCount> given{};
    for (std::size_t i = 0; i < InputCount; ++i) {
        given[i] = job_.values[i].has_value();
    }
    CsvError error;
    auto placed = PlaceRoles(reader_.Fields(), job_.columns, given, error);
    if (!placed) {
        errors_.Add(error.line, error.column, error.reason);
        return false;
    }
    columns_ = *placed;
    for (const CsvField& field : reader_.Fields()) {
        headers_.emplace_back(field.value);
    }
    roleAt_.resize(headers_.size() + columns_.appended.size());
    for (const Role role : AllRoles) {
        roleAt_[columns_.column[IndexOf(role)]] = role;
        values_[IndexOf(role)] = ValueOf(role);
    }
    if (!EnoughInputs()) {
        return false;
    }
    // Figures are digits, a minus and a decimal mark: looked at once, not in every row.
    const std::string marks =
        job_.locale.minus + job_.locale.decimalMark + job_.locale.zeroDigit + "0123456789";
    figuresNeedQuotes_ =
        marks.find_first_of(std::string{delimiter_, '"', '\r', '\n'}) != std::string::npos;
    if (job_.output) {
        file_ = std::make_unique<OutputFile>();
        std::string problem;
        if (!file_->Open(*job_.output, problem)) {
            errors_.AddAbout(*job_.output, problem);
            return false;
        }
        sink_ = std::make_unique<ByteSink>(file_->Descriptor());
    } else if (&out == &std::cout) {
        // Straight to the descriptor: a failed write says why, and no stream sits between.
        std::cout.flush();
        sink_ = std::make_unique<ByteSink>(STDOUT_FILENO);
    } else {
        sink_ = std::make_unique<ByteSink>(out);
    }
    writer_ = std::make_unique<CsvWriter>(*sink_, delimiter_);
    if (reader_.HadByteOrderMark()) {
        sink_->Append("\xEF\xBB\xBF");
    }
    for (const CsvField& field : reader_.Fields()) {
        writer_->RawField(field.raw);
    }
    for (const Role role : columns_.appended) {
        writer_->ValueField(NameOf(role));
    }
    if (job_.keepGoing) {
        writer_->ValueField("error");
    }
    writer_->EndRecord(reader_.LineEnd());
    return true;
}

// What the user calls the value: its header, the option that gave it, or the appended name.
std::string ListRun::NameOfColumn(Role role) const {
    const std::size_t column = columns_.column[IndexOf(role)];
    if (column < headers_.size()) {
        return headers_[column];
    }
    if (IndexOf(role) < InputCount && job_.values[IndexOf(role)]) {
        return "--" + std::string(NameOf(role));
    }
    return std::string(NameOf(role));
}

RowInputs ListRun::InputsOf(std::span<const CsvField> fields) const {
    RowInputs inputs;
    for (std::size_t r = 0; r < InputCount; ++r) {
        const std::size_t column = columns_.column[r];
        if (column >= headers_.size()) {
            if (job_.values[r]) {
                inputs[r] = *job_.values[r];
            }
        } else if (column < fields.size() && !IsBlank(fields[column].value)) {
            // Choice: a cell of blanks is as empty as it looks.
            inputs[r] = fields[column].value;
        }
    }
    return inputs;
}

// The row's own fields where it gave them, the figures in the columns that name them: the
// list's own first (a row shorter than the header gets the rest), then the appended ones.
void ListRun::WriteDone(std::span<const CsvField> fields, const RowInputs& inputs,
                        const RowResult& result) {
    // Choice: a shelf price gives the row other figures than the profit, mark-up or margin
    // asked for; they replace the one given, so that no row shows a figure its price does not
    // give. Only the cost price, from which the price was worked out, stays as typed.
    const bool shelfPrice =
        job_.rounding && inputs[IndexOf(Role::Cost)] && !inputs[IndexOf(Role::Price)];
    std::array<bool, RoleCount> asFigure{};
    for (const Role role : AllRoles) {
        const std::size_t r = IndexOf(role);
        asFigure[r] = r >= InputCount || !inputs[r] || columns_.column[r] >= headers_.size() ||
                      (shelfPrice && role != Role::Cost);
    }
    for (std::size_t i = 0; i < roleAt_.size(); ++i) {
        const std::optional<Role> role = roleAt_[i];
        if (role && asFigure[IndexOf(*role)]) {
            scratch_.clear();
            calculator_.AppendWritten(scratch_, result.figures.*values_[IndexOf(*role)]);
            if (figuresNeedQuotes_) {
                writer_->ValueField(scratch_);
            } else {
                writer_->RawField(scratch_);
            }
        } else {
            writer_->RawField(i < fields.size() ? fields[i].raw : std::string_view());
        }
    }
    if (job_.keepGoing) {
        writer_->RawField({});
    }
    writer_->EndRecord(reader_.LineEnd());
}

// A failed row keeps its own fields, with nothing in the columns of the figures it did not
// give, and its reason at the end.
void ListRun::WriteFailed(std::span<const CsvField> fields, const std::string& reason) {
    // A row longer than the header keeps every field: nothing of the user's is dropped.
    for (std::size_t i = 0; i < std::max(fields.size(), roleAt_.size()); ++i) {
        writer_->RawField(i < fields.size() ? fields[i].raw : std::string_view());
    }
    writer_->ValueField(reason);
    writer_->EndRecord(reader_.LineEnd());
}

void ListRun::Fail(std::span<const CsvField> fields, const CsvField& at,
                   const std::string& reason) {
    errors_.Add(at.line, at.column, reason);
    if (job_.keepGoing) {
        WriteFailed(fields, reason);
    } else {
        // Choice: after a failed row nothing more is written, so that no list goes on with a
        // row missing as if it were whole; the rest is still read for its errors.
        writing_ = false;
    }
}

// At the cell of the value the error names, or at the row's start.
void ListRun::Fail(std::span<const CsvField> fields, const RowError& error) {
    if (!error.role) {
        Fail(fields, fields.front(), error.reason);
        return;
    }
    const std::size_t at = columns_.column[IndexOf(*error.role)];
    Fail(fields, at < fields.size() ? fields[at] : fields.front(),
         NameOfColumn(*error.role) + ": " + error.reason);
}

bool ListRun::Row() {
    const auto fields = reader_.Fields();
    if (reader_.IsEmptyLine()) {
        // Choice: an empty line is no row; it stays where it stood.
        if (writing_) {
            sink_->Append(reader_.LineEnd());
        }
        return true;
    }
    if (fields.size() > headers_.size()) {
        Fail(fields, fields[headers_.size()],
             "more fields than the header has (" + std::to_string(headers_.size()) + ")");
        return true;
    }
    const RowInputs inputs = InputsOf(fields);
    const RowResult result = calculator_.Calculate(inputs);
    if (!result.ok) {
        Fail(fields, result.error);
        return true;
    }
    if (result.belowAsked && job_.verbose) {
        errors_.Note(fields.front().line, calculator_.Note(*result.belowAsked));
    }
    if (writing_) {
        WriteDone(fields, inputs, result);
    }
    return !sink_->Failed();
}

void ListRun::Rows() {
    while (reader_.Next()) {
        if (!Row()) {
            break;
        }
    }
    if (const auto& error = reader_.Error()) {
        errors_.Add(error->line, error->column, error->reason);
    }
}

// The list is given out only whole: a file only when every row was worked out, or written
// with its reasons (--keep-going), and the list read to its end.
int ListRun::Finish() {
    bool done = errors_.Count() == 0;
    const bool whole = sink_ && !reader_.Error() && (done || job_.keepGoing);
    if (sink_) {
        const bool written = sink_->Flush();
        if (!written) {
            errors_.AddAbout(job_.output ? *job_.output : std::string("standard output"),
                             std::string("cannot write: ") + std::strerror(sink_->Problem()));
            done = false;
        }
        std::string problem;
        if (file_ && whole && written && !file_->Commit(problem)) {
            errors_.AddAbout(*job_.output, problem);
            done = false;
        }
    }
    errors_.Finish();
    return done ? 0 : 1;
}

int OpenInput(const std::string& name) {
    if (name == "-") {
        return STDIN_FILENO;
    }
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

} // namespace

int RunPriceList(const PriceListJob& job, std::ostream& out, std::ostream& err) {
    // Before anything is opened: from here an interrupt ends the run, leaving no temporary.
    const InterruptEndsRun interrupts;
    const int fd = OpenInput(job.input);
    if (fd < 0) {
        err << "zentavo: " << job.input << ": cannot open: " << std::strerror(errno) << '\n';
        return 1;
    }
    int status = 1;
    {
        ListRun run(job, err, fd);
        if (run.Start(out)) {
            run.Rows();
        }
        status = run.Finish();
    }
    if (fd != STDIN_FILENO) {
        ::close(fd);
    }
    return status;
}

} // namespace pricelist

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pricelist {

// One field of a record: its bytes as they stand in the input (quotes and doubled quotes
// included) and its value (the text they mean), with where it starts for messages.
struct CsvField {
    std::string_view raw;
    std::string_view value;
    int line = 0;   // 1 for the first line of the input
    int column = 0; // in characters, 1 for the first; a byte-order mark takes none
};

struct CsvError {
    int line = 0;
    int column = 0;
    std::string reason;
};

// Reads comma-separated records from a file descriptor, one at a time, through a buffer that
// holds at least the record being read (at most twice MaxRecordBytes): memory stays flat
// whatever the length of the input. A record's views stay valid until the next Next.
//
// Rules: a field that starts with a quote is quoted and ends at the next lone quote; inside it
// the delimiter, line ends and doubled quotes ("" for ") are text. A quote inside a field that
// did not start with one is an ordinary character. A record ends at LF or CRLF outside quotes;
// a CR before anything else is text. A UTF-8 byte-order mark at the very start is taken off
// and remembered. An input that ends with a line end has no record after it. An empty line
// is given out as a record of one empty field (IsEmptyLine), so that whoever writes the list
// back can keep it where it stood.
//
// Errors end the reading (no later record can be trusted to start where it seems to): a
// quoted field that is never closed, text after a closing quote, a record longer than
// MaxRecordBytes, and a read that fails.
class CsvReader {
public:
    static constexpr std::size_t MaxRecordBytes = std::size_t{1} << 20;

    CsvReader(int fd, char delimiter);

    // The next record, or false at the end of the input or on an error (see Error).
    bool Next();

    std::span<const CsvField> Fields() const { return fields_; }
    // The record's bytes without its line end, and that line end ("\r\n", "\n" or "").
    std::string_view Raw() const { return {buffer_.data() + recordStart_, recordLength_}; }
    std::string_view LineEnd() const { return lineEnd_; }
    int Line() const { return recordLine_; }
    bool IsEmptyLine() const { return recordLength_ == 0 && !marks_.front().quoted; }
    bool HadByteOrderMark() const { return bom_; }
    const std::optional<CsvError>& Error() const { return error_; }

private:
    // Offsets from the record's start (raw) or into values_ (a quoted field's value).
    struct FieldMarks {
        std::size_t rawBegin, rawEnd, valueBegin, valueEnd;
        bool quoted;
        int line, column;
    };

    bool Fill(std::size_t count);
    int Peek(std::size_t ahead = 0);
    int Take();
    bool ReadRecord();
    bool ReadQuoted(FieldMarks& field);
    bool ReadUnquoted(FieldMarks& field);
    bool Fail(int line, int column, std::string reason);
    void Publish();
    std::size_t Offset() const { return position_ - recordStart_; }

    int fd_;
    char delimiter_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool endOfInput_ = false;
    bool started_ = false;
    bool bom_ = false;

    int line_ = 1;
    int column_ = 1;
    int recordLine_ = 0;
    std::size_t recordStart_ = 0;  // where the record's bytes begin in the buffer
    std::size_t recordLength_ = 0; // without its line end
    std::string values_;
    std::string_view lineEnd_;
    std::vector<FieldMarks> marks_;
    std::vector<CsvField> fields_;
    std::optional<CsvError> error_;
};

} // namespace pricelist

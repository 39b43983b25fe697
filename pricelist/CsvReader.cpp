#include "pricelist/CsvReader.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace pricelist {

namespace {

constexpr std::size_t BufferBytes = std::size_t{1} << 16;
constexpr int EndOfInput = -1;

bool ContinuationByte(int c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

CsvReader::CsvReader(int fd, char delimiter) : fd_(fd), delimiter_(delimiter) {
    buffer_.resize(BufferBytes);
}

// Makes at least `count` unread bytes available, unless the input ends first. The bytes of
// the record being read stay: they move to the front, and the buffer grows for a long record.
bool CsvReader::Fill(std::size_t count) {
    while (filled_ - position_ < count) {
        if (endOfInput_ || error_) {
            return false;
        }
        std::memmove(buffer_.data(), buffer_.data() + recordStart_, filled_ - recordStart_);
        filled_ -= recordStart_;
        position_ -= recordStart_;
        recordStart_ = 0;
        if (filled_ == buffer_.size()) {
            buffer_.resize(buffer_.size() * 2);
        }
        const ssize_t got = ::read(fd_, buffer_.data() + filled_, buffer_.size() - filled_);
        if (got > 0) {
            filled_ += static_cast<std::size_t>(got);
        } else if (got == 0) {
            endOfInput_ = true;
        } else if (errno != EINTR) {
            Fail(line_, column_, std::string("cannot read: ") + std::strerror(errno));
        }
    }
    return true;
}

int CsvReader::Peek(std::size_t ahead) {
    if (filled_ - position_ <= ahead && !Fill(ahead + 1)) {
        return EndOfInput;
    }
    return static_cast<unsigned char>(buffer_[position_ + ahead]);
}

// Takes one byte, keeping the line and column of the next one.
int CsvReader::Take() {
    const int c = Peek();
    if (c == EndOfInput) {
        return c;
    }
    ++position_;
    if (c == '\n') {
        ++line_;
        column_ = 1;
    } else if (!ContinuationByte(c)) {
        ++column_;
    }
    return c;
}

bool CsvReader::Fail(int line, int column, std::string reason) {
    if (!error_) {
        error_ = CsvError{line, column, std::move(reason)};
    }
    return false;
}

bool CsvReader::Next() {
    if (error_) {
        return false;
    }
    if (!started_) {
        started_ = true;
        // The mark is taken only whole; a part of one is text.
        if (Peek() == 0xEF && Peek(1) == 0xBB && Peek(2) == 0xBF) {
            position_ += 3;
            bom_ = true;
        }
    }
    recordStart_ = position_;
    recordLength_ = 0;
    values_.clear();
    marks_.clear();
    if (Peek() == EndOfInput) {
        return false;
    }
    recordLine_ = line_;
    // A read that failed inside the record leaves it cut short: no record.
    if (!ReadRecord() || error_) {
        return false;
    }
    Publish();
    return true;
}

// One record, up to and with its line end.
bool CsvReader::ReadRecord() {
    while (true) {
        FieldMarks field{Offset(), 0, 0, 0, false, line_, column_};
        if (!(Peek() == '"' ? ReadQuoted(field) : ReadUnquoted(field))) {
            return false;
        }
        marks_.push_back(field);
        const int c = Peek();
        if (c == delimiter_) {
            Take();
            continue;
        }
        recordLength_ = Offset();
        if (c == '\r') {
            Take();
            Take(); // the LF that makes the CR a line end
            lineEnd_ = "\r\n";
        } else if (c == '\n') {
            Take();
            lineEnd_ = "\n";
        } else {
            lineEnd_ = "";
        }
        return true;
    }
}

bool CsvReader::ReadUnquoted(FieldMarks& field) {
    while (Peek() != EndOfInput) {
        // The run of plain bytes in the buffer, passed at once.
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + filled_;
        const char* stop = begin;
        int characters = 0;
        while (stop != end && *stop != delimiter_ && *stop != '\n' && *stop != '\r') {
            characters += ContinuationByte(static_cast<unsigned char>(*stop)) ? 0 : 1;
            ++stop;
        }
        position_ += static_cast<std::size_t>(stop - begin);
        column_ += characters;
        if (Offset() > MaxRecordBytes) {
            return Fail(recordLine_, 1, "a row longer than 1 MiB");
        }
        if (stop == end) {
            continue;
        }
        // A CR is a line end only with an LF right after it; else it is text.
        if (*stop != '\r' || Peek(1) == '\n') {
            break;
        }
        Take();
    }
    field.rawEnd = Offset();
    return true;
}

bool CsvReader::ReadQuoted(FieldMarks& field) {
    field.quoted = true;
    field.valueBegin = values_.size();
    Take();
    while (true) {
        if (Offset() > MaxRecordBytes) {
            return Fail(field.line, field.column, "a quoted field that does not end");
        }
        const int c = Take();
        if (c == EndOfInput) {
            return Fail(field.line, field.column, "a quoted field that does not end");
        }
        if (c != '"') {
            values_.push_back(static_cast<char>(c));
            continue;
        }
        if (Peek() == '"') {
            Take();
            values_.push_back('"');
            continue;
        }
        break;
    }
    const int next = Peek();
    if (next != EndOfInput && next != delimiter_ && next != '\n' &&
        !(next == '\r' && Peek(1) == '\n')) {
        return Fail(line_, column_, "text after the closing quote of a field");
    }
    field.rawEnd = Offset();
    field.valueEnd = values_.size();
    return true;
}

void CsvReader::Publish() {
    fields_.clear();
    const char* record = buffer_.data() + recordStart_;
    for (const FieldMarks& m : marks_) {
        const std::string_view raw(record + m.rawBegin, m.rawEnd - m.rawBegin);
        const std::string_view value =
            m.quoted ? std::string_view(values_.data() + m.valueBegin, m.valueEnd - m.valueBegin)
                     : raw;
        fields_.push_back(CsvField{raw, value, m.line, m.column});
    }
}

} // namespace pricelist

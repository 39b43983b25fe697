#include "pricelist/CsvWriter.h"

#include <algorithm>
#include <cerrno>
#include <ostream>

#include <unistd.h>

namespace pricelist {

ByteSink::ByteSink(int fd) : fd_(fd) {
    buffer_.reserve(Capacity);
}

ByteSink::ByteSink(std::ostream& stream) : stream_(&stream) {
    buffer_.reserve(Capacity);
}

void ByteSink::Drain() {
    if (stream_ != nullptr) {
        if (errorNumber_ == 0 &&
            !stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()))) {
            errorNumber_ = EIO;
        }
        buffer_.clear();
        return;
    }
    std::string_view rest = buffer_;
    while (!rest.empty() && errorNumber_ == 0) {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written >= 0) {
            rest.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            errorNumber_ = errno;
        }
    }
    buffer_.clear();
}

bool ByteSink::Flush() {
    Drain();
    if (stream_ != nullptr && errorNumber_ == 0 && !stream_->flush()) {
        errorNumber_ = EIO;
    }
    return errorNumber_ == 0;
}

void CsvWriter::Separate() {
    if (!first_) {
        sink_.Append(std::string_view(&delimiter_, 1));
    }
    first_ = false;
}

void CsvWriter::RawField(std::string_view raw) {
    Separate();
    sink_.Append(raw);
}

void CsvWriter::ValueField(std::string_view value) {
    Separate();
    const auto special = [this](char c) {
        return c == delimiter_ || c == '"' || c == '\r' || c == '\n';
    };
    if (std::none_of(value.begin(), value.end(), special)) {
        sink_.Append(value);
        return;
    }
    sink_.Append("\"");
    for (const char c : value) {
        sink_.Append(c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1));
    }
    sink_.Append("\"");
}

void CsvWriter::EndRecord(std::string_view lineEnd) {
    sink_.Append(lineEnd);
    first_ = true;
}

} // namespace pricelist

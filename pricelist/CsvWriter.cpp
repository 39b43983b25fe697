/*
 * Carries CSV fields through a fixed buffer to a descriptor or a stream. CsvWriter adds the
 * delimiters and quotes; ByteSink holds the bytes until Append runs out of room or Flush is
 * called. The first error sticks, so a caller can write on and ask once at Flush.
 */
#include "pricelist/CsvWriter.h"

#include <algorithm>
#include <cerrno>
#include <ostream>

#include <unistd.h>

namespace pricelist {

ByteSink::ByteSink(int fd) : fd_(fd) {}

ByteSink::ByteSink(std::ostream& stream) : stream_(&stream) {}

void ByteSink::Drain() {
    Write(std::string_view(buffer_.get(), used_));
    // Emptied even after a failure, when Write drops the bytes, so Append keeps finding room.
    used_ = 0;
}

void ByteSink::Write(std::string_view bytes) {
    if (errorNumber_ != 0) {
        return;
    }
    if (stream_ != nullptr) {
        if (!stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            errorNumber_ = EIO;
        }
        return;
    }
    while (!bytes.empty() && errorNumber_ == 0) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written >= 0) {
            // A short write is no error: with 60 of 100 bytes taken, the loop goes on with the
            // other 40.
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            errorNumber_ = errno;
        }
    }
}

bool ByteSink::Flush() {
    Drain();
    if (stream_ != nullptr && errorNumber_ == 0 && !stream_->flush()) {
        errorNumber_ = EIO;
    }
    return errorNumber_ == 0;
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
        // The value a"b goes out as "a""b".
        sink_.Append(c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1));
    }
    sink_.Append("\"");
}

void CsvWriter::EndRecord(std::string_view lineEnd) {
    sink_.Append(lineEnd);
    first_ = true;
}

} // namespace pricelist

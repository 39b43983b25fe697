#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace pricelist {

// Bytes out to a file descriptor or a stream through a buffer of fixed size. A failed write
// is kept (Failed, Problem: the errno, or EIO for a stream) and everything after it dropped.
class ByteSink {
public:
    explicit ByteSink(int fd);
    explicit ByteSink(std::ostream& stream);

    void Append(std::string_view bytes) {
        // An empty view may hold no pointer at all, which memcpy must not be given.
        if (bytes.empty()) {
            return;
        }
        if (used_ + bytes.size() > Capacity) {
            Drain();
            if (bytes.size() > Capacity) {
                Write(bytes);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // Writes out what the buffer holds; false when a write failed, now or before.
    bool Flush();
    bool Failed() const { return errorNumber_ != 0; }
    int Problem() const { return errorNumber_; }

private:
    static constexpr std::size_t Capacity = std::size_t{1} << 16;
    void Drain();
    void Write(std::string_view bytes);

    int fd_ = -1;
    std::ostream* stream_ = nullptr;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(Capacity);
    std::size_t used_ = 0;
    int errorNumber_ = 0;
};

// Writes records: fields taken as they stood in the input, or values quoted where they need
// it (a delimiter, a quote, a CR or an LF inside), each record with the line end it is given.
class CsvWriter {
public:
    CsvWriter(ByteSink& sink, char delimiter) : sink_(sink), delimiter_(delimiter) {}

    // Starts the next field of the record: a delimiter before every field but the first.
    void RawField(std::string_view raw);
    void ValueField(std::string_view value);
    void EndRecord(std::string_view lineEnd);

private:
    void Separate() {
        if (!first_) {
            sink_.Append(std::string_view(&delimiter_, 1));
        }
        first_ = false;
    }

    ByteSink& sink_;
    char delimiter_;
    bool first_ = true;
};

} // namespace pricelist

/*
 * Tests a CSV reader and writer by comparing exact text. Reader input goes into an in-memory
 * descriptor, and one helper drains the reader into printable strings, so values, line ends and a
 * final error are checked in one comparison. Two tests use the reader directly or vary the input's
 * length, to check positions and buffer ends. The writer test sends a raw and a quoted-if-needed
 * field through a sink into a string stream.
 */
#include "pricelist/CsvReader.h"
#include "pricelist/CsvWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using pricelist::CsvReader;

// `bytes` behind a descriptor, read from its start.
class Input {
public:
    explicit Input(std::string_view bytes) : fd_(::memfd_create("list", MFD_CLOEXEC)) {
        // The write must take every byte in one call, and it leaves the offset at the end, so
        // without the seek back a reader would find no input.
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::lseek(fd_, 0, SEEK_SET);
    }
    ~Input() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// Every record as "value|value" with its line end shown as <LF>, <CRLF> or <>, then an
// error as "!LINE:COLUMN: reason".
std::vector<std::string> ValuesOf(std::string_view bytes, char delimiter = ',') {
    // Declared before the reader, so the descriptor is closed only after the reader is gone.
    Input input(bytes);
    CsvReader reader(input.Fd(), delimiter);
    std::vector<std::string> records;
    while (reader.Next()) {
        std::string record;
        for (const auto& field : reader.Fields()) {
            // The field whose address equals the start of the list is the first and gets no
            // separator; this needs both Fields() calls to refer to the same storage. Three empty
            // fields therefore give "||".
            record += (&field == reader.Fields().data() ? "" : "|") + std::string(field.value);
        }
        const auto end = reader.LineEnd();
        record += end == "\r\n" ? "<CRLF>" : end == "\n" ? "<LF>" : "<>";
        records.push_back(record);
    }
    // Next() returns false both at the end of input and on an error, so only this check tells them
    // apart. Records read before the error stay in the result.
    if (const auto& error = reader.Error()) {
        records.push_back("!" + std::to_string(error->line) + ":" + std::to_string(error->column) +
                          ": " + error->reason);
    }
    return records;
}

struct ReadRow {
    const char* name;
    std::string input;
    std::vector<std::string> records;
};

TEST(CsvReader, ReadsRecordsAsTheRulesSay) {
    // Literals are split after some \x escapes because a following "a" would be read as another
    // hex digit. In the error rows, an unclosed quote is reported where it opens (2:3), and stray
    // text at its first character: in "é"x the x is column 4, though it is the fifth byte.
    const ReadRow rows[] = {
        {"PlainLf", "a,b\n1,2\n", {"a|b<LF>", "1|2<LF>"}},
        {"CrlfKept", "a,b\r\n1,2\r\n", {"a|b<CRLF>", "1|2<CRLF>"}},
        {"LastLineWithoutEnd", "a\n1", {"a<LF>", "1<>"}},
        {"NoRecordAfterTheLastEnd", "a\n", {"a<LF>"}},
        {"QuotedDelimiter", "\"a,b\",c\n", {"a,b|c<LF>"}},
        {"DoubledQuote", "\"say \"\"hi\"\"\",x\n", {"say \"hi\"|x<LF>"}},
        {"LineBreaksInsideQuotes", "\"one\ntwo\r\nthree\",x\r\n", {"one\ntwo\r\nthree|x<CRLF>"}},
        {"EmptyFields", ",,\n", {"||<LF>"}},
        {"EmptyQuotedField", "\"\",x\n", {"|x<LF>"}},
        {"EmptyLineIsOneEmptyField", "a\n\nb\n", {"a<LF>", "<LF>", "b<LF>"}},
        {"LoneCrIsText", "a\rb,c\n", {"a\rb|c<LF>"}},
        {"QuoteInsideUnquotedIsText", "5\" screen,x\n", {"5\" screen|x<LF>"}},
        {"SemicolonIsTextInACommaList", "a;b,c\n", {"a;b|c<LF>"}},
        {"ByteOrderMarkTakenOff",
         "\xEF\xBB\xBF"
         "a,b\n",
         {"a|b<LF>"}},
        {"PartOfAMarkIsText",
         "\xEF\xBB"
         "a\n",
         {"\xEF\xBB"
          "a<LF>"}},
        {"EmptyInput", "", {}},
        {"UnclosedQuote",
         "a,b\n1,\"open\n2,3\n",
         {"a|b<LF>", "!2:3: a quoted field that does not end"}},
        {"TextAfterClosingQuote",
         "a\n\"x\"y,1\n",
         {"a<LF>", "!2:4: text after the closing quote of a field"}},
        {"ColumnsCountCharacters",
         "a\n\"é\"x\n",
         {"a<LF>", "!2:4: text after the closing quote of a field"}},
        {"ColumnAfterByteOrderMark",
         "\xEF\xBB\xBF\"a\"b\n",
         {"!1:4: text after the closing quote of a field"}},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ValuesOf(row.input), row.records);
    }
}

TEST(CsvReader, SemicolonListsTakeCommasAsText) {
    EXPECT_EQ(ValuesOf("Artikel;EK\n\"Tee; grün\";1,50\n", ';'),
              (std::vector<std::string>{"Artikel|EK<LF>", "Tee; grün|1,50<LF>"}));
}

TEST(CsvReader, KeepsEachFieldsBytesAndWhereItStarts) {
    Input input("name,cost\n\"Tee \"\"grün\"\"\",\"1\n2\",x\n");
    CsvReader reader(input.Fd(), ',');
    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.Next());
    const auto fields = reader.Fields();
    // Stops the test here on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].raw, "\"Tee \"\"grün\"\"\"");
    EXPECT_EQ(fields[0].value, "Tee \"grün\"");
    EXPECT_EQ(fields[1].raw, "\"1\n2\"");
    EXPECT_EQ(fields[2].raw, "x");
    EXPECT_EQ(reader.Raw(), "\"Tee \"\"grün\"\"\",\"1\n2\",x");
    EXPECT_EQ(fields[1].line, 2);
    // The first field takes 14 characters and the comma is the 15th.
    EXPECT_EQ(fields[1].column, 16); // "ü" is one character
    EXPECT_EQ(fields[2].line, 3);
    EXPECT_EQ(fields[2].column, 4);
    EXPECT_EQ(reader.Line(), 2);
}

// The reader's buffer ends somewhere in a long input: a CRLF, a doubled quote and a
// byte-order mark's place must read the same wherever that falls.
TEST(CsvReader, ReadsTheSameAcrossItsBuffersEnds) {
    // The pads move each byte of the ending across offset 65536: with 65529 the CR is at 65535 and
    // the LF at 65536, with 65532 the doubled quote is split there.
    for (std::size_t pad = 65520; pad < 65545; ++pad) {
        SCOPED_TRACE(pad);
        const std::string text = std::string(pad, 'x') + ",\"q\"\"\"\r\n1,2\r\n";
        const auto records = ValuesOf(text);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0], std::string(pad, 'x') + "|q\"<CRLF>");
        EXPECT_EQ(records[1], "1|2<CRLF>");
    }
}

TEST(CsvReader, RefusesARecordPastItsLimit) {
    const std::string text = "a\n" + std::string(CsvReader::MaxRecordBytes + 10, 'x') + "\n";
    // The error points to the start of the long row, and the row before it is still delivered.
    EXPECT_EQ(ValuesOf(text), (std::vector<std::string>{"a<LF>", "!2:1: a row longer than 1 MiB"}));
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    struct Row {
        const char* name;
        std::string value;
        std::string written;
    } rows[] = {
        {"Plain", "12.50", "12.50"},
        {"Delimiter", "12,50", "\"12,50\""},
        {"Quote", "5\" screen", "\"5\"\" screen\""},
        {"LineBreak", "a\nb", "\"a\nb\""},
        {"CarriageReturn", "a\rb", "\"a\rb\""},
        {"OtherDelimiterStaysPlain", "a;b", "a;b"},
        {"Empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::ostringstream out;
        {
            pricelist::ByteSink sink(out);
            pricelist::CsvWriter writer(sink, ',');
            // Written as it stands; as a value its quotes would be doubled.
            writer.RawField("\"raw\"");
            writer.ValueField(row.value);
            writer.EndRecord("\r\n");
            // Flushed before the stream's text is compared below.
            ASSERT_TRUE(sink.Flush());
        }
        EXPECT_EQ(out.str(), "\"raw\"," + row.written + "\r\n");
    }
}

} // namespace

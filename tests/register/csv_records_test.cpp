// The CSV reader: where fields and records end, what quotes do, and the
// line a record starts on, for the refusals that name it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/csv_records.h"

namespace {

// Runs byte strings through the CSV reader and compares what comes back, record by record, with
// what is expected. The table cases go through records_of, which opens a reader, reads until it
// reports no more and copies each record into a read_record that can be compared and printed. The
// limit tests also read the shared csv_record directly, for the cut marks, the stored lengths and
// the blank-row check.
struct read_record {
    long line;
    std::vector<std::string> fields;
    int extra_fields;
    bool unclosed_quote;
    bool operator==(const read_record &) const = default;
    // GoogleTest finds this by argument lookup when a comparison fails; the angle brackets make an
    // empty field show as <>.
    friend void PrintTo(const read_record &r, std::ostream *os)
    {
        *os << "line " << r.line << " [";
        for (const std::string &field : r.fields)
            *os << '<' << field << '>';
        *os << "] extra " << r.extra_fields << (r.unclosed_quote ? " unclosed" : "");
    }
};

std::vector<read_record> records_of(const std::string &bytes)
{
    // One static record serves every call and is overwritten by each read, so the loop copies its
    // fields out before reading on.
    static csv_record record;
    csv_reader reader{};
    csv_reader_open(reader, bytes.data(), bytes.size());
    std::vector<read_record> read;
    while (csv_read_record(reader, record)) {
        read_record one{record.line, {}, record.extra_fields, record.unclosed_quote};
        // Runs over the stored fields only; those past the limit appear just as a number in
        // extra_fields.
        for (int field = 0; field < record.fields; ++field)
            one.fields.emplace_back(record.text[field], record.length[field]);
        read.push_back(one);
    }
    return read;
}

struct records_case {
    const char *name;
    std::string bytes;
    std::vector<read_record> records;
    friend void PrintTo(const records_case &c, std::ostream *os) { *os << c.name; }
};

class csv_reading : public testing::TestWithParam<records_case> {};

TEST_P(csv_reading, gives_the_fields_of_each_record)
{
    EXPECT_EQ(records_of(GetParam().bytes), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    records, csv_reading,
    testing::Values(
        records_case{"crlf_lines", "a,b\r\nc,d\r\n", {{1, {"a", "b"}, 0, false}, {2, {"c", "d"}, 0, false}}},
        records_case{"lf_and_lone_cr_lines", "a\nb\rc", {{1, {"a"}, 0, false}, {2, {"b"}, 0, false}, {3, {"c"}, 0, false}}},
        records_case{"empty_fields_kept", ",a,,\r\n", {{1, {"", "a", "", ""}, 0, false}}},
        records_case{"a_blank_line_is_one_empty_field", "\r\na\r\n", {{1, {""}, 0, false}, {2, {"a"}, 0, false}}},
        records_case{"quoted_comma_and_doubled_quote", "\"a,b\",\"say \"\"hi\"\"\",\"\"\r\n",
                     {{1, {"a,b", "say \"hi\"", ""}, 0, false}}},
        records_case{"quoted_line_end_kept_and_counted", "\"one\r\ntwo\",x\r\nnext\r\n",
                     {{1, {"one\r\ntwo", "x"}, 0, false}, {3, {"next"}, 0, false}}},
        records_case{"quote_inside_an_unquoted_field_is_a_quote", "a\"b,c\r\n", {{1, {"a\"b", "c"}, 0, false}}},
        records_case{"text_after_a_closing_quote_joins_the_field", "\"a\"b,c\n", {{1, {"ab", "c"}, 0, false}}},
        records_case{"unclosed_quote_at_the_end", "a,\"b,c\r\nd", {{1, {"a", "b,c\r\nd"}, 0, true}}},
        // Shift-JIS trail bytes never take a comma's or a quote's value.
        records_case{"shift_jis_bytes_pass_whole", "\x8F\x5C,\x95\x5C\r\n", {{1, {"\x8F\x5C", "\x95\x5C"}, 0, false}}},
        records_case{"nothing_at_all", "", {}}),
    [](const testing::TestParamInfo<records_case> &info) { return std::string(info.param.name); });

TEST(csv_reading_limits, counts_fields_past_the_most_and_marks_a_cut_field)
{
    std::string many;
    // The first field takes no comma before it, so the row holds exactly CSV_MOST_FIELDS + 3
    // fields, three of them surplus.
    for (int field = 0; field < CSV_MOST_FIELDS + 3; ++field)
        many += field == 0 ? "x" : ",x";
    std::vector<read_record> read = records_of(many + "\r\n");
    // Stops here on a wrong count, since read[0] would not exist in an empty vector.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].fields.size(), static_cast<std::size_t>(CSV_MOST_FIELDS));
    EXPECT_EQ(read[0].extra_fields, 3);

    static csv_record record;
    const std::string longer(CSV_FIELD_BYTES + 10, 'a');
    const std::string bytes = longer + ",b";
    csv_reader reader{};
    csv_reader_open(reader, bytes.data(), bytes.size());
    ASSERT_TRUE(csv_read_record(reader, record));
    EXPECT_TRUE(record.cut[0]);
    // Of CSV_FIELD_BYTES + 10 bytes the last 11 are dropped.
    EXPECT_EQ(record.length[0], CSV_FIELD_BYTES - 1);
    EXPECT_FALSE(record.cut[1]);
    // Built from the pointer alone, so this also needs the stored text to end in a null byte.
    EXPECT_EQ(std::string(record.text[1]), "b");
}

TEST(csv_reading_limits, tells_a_spreadsheets_empty_row_from_a_row_with_text)
{
    static csv_record record;
    struct blank_case {
        const char *bytes;
        bool blank;
    };
    // In the last case the quote never closes, so the line end is text within the field and the
    // row is not blank.
    for (const blank_case &c : {blank_case{"\r\n", true}, blank_case{",,,,,,\r\n", true},
                                blank_case{"\"\",\"\"\r\n", true}, blank_case{",,a\r\n", false},
                                blank_case{"\"\r\n", false}}) {
        const std::string bytes = c.bytes;
        csv_reader reader{};
        csv_reader_open(reader, bytes.data(), bytes.size());
        // A failed read ends the test, so a record left from the case before is never judged.
        ASSERT_TRUE(csv_read_record(reader, record)) << c.bytes;
        EXPECT_EQ(csv_record_is_blank(record), c.blank) << c.bytes;
    }
}

} // namespace

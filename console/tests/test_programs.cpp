// Runs the built console programs with stdin from a fixture and compares stdout byte for byte.

#include "console/tests/ProcessRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using tavik::console::test::runWithInput;

namespace {

// The build must define TAVIK_FIXTURES as a string, the directory of the input files.
const std::string fixtures = TAVIK_FIXTURES;
// The newline comes from consolePause itself: stdin is a file here, so no typed key is echoed.
const std::string pauseLine = "Press any key to continue . . . \n";

// getline drops the line ends and yields no extra entry after a final newline, while empty lines
// in the middle are kept.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(QueueSim, PrintsTraceAndResultThenWaits)
{
    // The simulation reads no data; the empty file makes the closing key wait meet end of input,
    // which counts as the key.
    const auto run = runWithInput(QUEUESIM_PATH, fixtures + "/empty.txt");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.output.empty());
    // Checked on the raw text because splitLines gives the same lines with or without a final
    // newline.
    EXPECT_EQ(run.output.back(), '\n');

    const auto lines = splitLines(run.output);
    // header, dashes, INIT, 60 events, empty line, result, pause
    ASSERT_EQ(lines.size(), 3u + 60u + 3u);
    EXPECT_EQ(lines[0], "CLOCK     E'    NODE 1   NODE 2   GONE    EVENT LIST");
    EXPECT_EQ(lines[1], std::string(63, '-'));
    EXPECT_EQ(lines[2], " 0.00     INIT   0        0        0");

    // The first customer arrives at 1.00 and needs 2.1 at node 1, hence d1 at 3.10. That departure
    // starts the next service there, 3.10 + 2.0 = 5.10, and the first one at node 2, 3.10 + 1.0 =
    // 4.10.
    const std::vector<std::string> firstEvents = {
        " 1.00     0      1        0        0      (a,  2.00) (d1, 3.10)",
        " 2.00     0      2        0        0      (a,  3.00) (d1, 3.10)",
        " 3.00     0      3        0        0      (a,  4.00) (d1, 3.10)",
        " 3.10     1      2        1        0      (a,  4.00) (d1, 5.10) (d2, 4.10)",
        " 4.00     0      3        1        0      (a,  5.00) (d1, 5.10) (d2, 4.10)",
        " 4.10     2      3        0        1      (a,  5.00) (d1, 5.10)",
        " 5.00     0      4        0        1      (a,  6.00) (d1, 5.10)",
    };
    for (std::size_t i = 0; i < firstEvents.size(); ++i)
        EXPECT_EQ(lines[3 + i], firstEvents[i]) << "event line " << i + 1;
    // The counts on this line explain the 60 events: 15 customers left node 2, 15 + 7 = 22 left
    // node 1, and 22 + 1 = 23 arrived; 15 + 22 + 23 = 60.
    EXPECT_EQ(lines[3 + 59], "23.38     2      1        7       15      (a, 24.00) (d1,23.51) (d2,23.81)");

    // Every event line has the fixed columns; only the last one reaches 15 customers gone.
    for (std::size_t i = 3; i < 63; ++i) {
        EXPECT_EQ(lines[i].substr(5, 4), "    ") << lines[i];
        EXPECT_NE(lines[i].find("(a, "), std::string::npos) << lines[i];
        // Columns 34 and 35 hold the GONE count. Comparing with i == 62 checks both directions:
        // the last event shows 15 and no earlier one does.
        EXPECT_EQ(lines[i].substr(34, 2) == "15", i == 62) << lines[i];
    }

    EXPECT_EQ(lines[63], "");
    // The throughput is 15 customers over the final clock, 15 / 23.38 = 0.64.
    EXPECT_EQ(lines[64], "The average system time was  9.80 and the throughput was  0.64.");
    EXPECT_EQ(lines[65] + "\n", pauseLine);
}

// One run of a number program. Since expected is the whole stdout, a missing or surplus pause
// prompt fails the case too.
struct NumbersCase {
    const char* program;
    const char* input;    // fixture file
    std::string expected; // whole stdout
    int status;
};

// The two programs word the question for the count differently; the other messages are shared.
const std::string askCount2 = "Please enter number of numbers.\n";
const std::string askCount = "How many numbers?: \n";
const std::string askNumbers = "Enter the numbers. (Press <Enter> after each number.)\n";
const std::string tooMany = "Error, too many numbers. Please start program again.\n";
const std::string needOne = "Error, at least one number is needed. Please start program again.\n";
const std::string wholeOnly = "Error, whole numbers only. Please start program again.\n";

// The average must be passed as "%5.2f" prints it, padded to five characters: " 5.00" needs its
// leading blank, "-5.00" does not.
std::string result2(const std::string& largest, const std::string& smallest, const std::string& average)
{
    return askCount2 + askNumbers + "The largest number is " + largest + " and the smallest number is " + smallest
        + ".\nThe average of these two is " + average + ".\n" + pauseLine;
}

// Here the average is printed with "%f", so it has six decimals and no padding.
std::string result1(const std::string& largest, const std::string& smallest, const std::string& average)
{
    return askCount + askNumbers + "The largest number is " + largest + " and the smallest number is " + smallest
        + ".\nThe average of these two numbers is " + average + "\n" + pauseLine;
}

TEST(NumberPrograms, OutputAndStatusForEachInput)
{
    // The mean is halved in whole numbers, towards zero: 9 and 2 give 11 / 2 = 5, 4 and -7 give -3
    // / 2 = -1. The rows with the 32-bit limits need a 64-bit sum: 2147483647 + 1 halves to
    // 1073741824. 16777217 prints as 16777216 because a float cannot hold 2^24 + 1. Among the
    // refusals, a count above 20 exits with 0, the others with 1; askNumbers appears only where
    // the count itself was accepted.
    const std::vector<NumbersCase> cases = {
        // results
        {MINMAXAVG2_PATH, "count3_5_2_9.txt", result2("9", "2", " 5.00"), 0},
        {MINMAXAVG2_PATH, "count2_5_2.txt", result2("5", "2", " 3.00"), 0},
        {MINMAXAVG2_PATH, "count2_-3_-8.txt", result2("-3", "-8", "-5.00"), 0},
        {MINMAXAVG2_PATH, "count1_7.txt", result2("7", "7", " 7.00"), 0},
        {MINMAXAVG2_PATH, "count2_-7_4.txt", result2("4", "-7", "-1.00"), 0},
        {MINMAXAVG2_PATH, "count2_max_1.txt", result2("2147483647", "1", "1073741824.00"), 0},
        {MINMAXAVG2_PATH, "count2_min_-1.txt", result2("-1", "-2147483648", "-1073741824.00"), 0},
        {MINMAXAVG2_PATH, "count2_16777217_twice.txt", result2("16777217", "16777217", "16777216.00"), 0},
        {MINMAXAVG2_PATH, "count20.txt", result2("20", "-11", " 4.00"), 0},
        {MINMAXAVG_PATH, "count2_5_2.txt", result1("5", "2", "3.000000"), 0},
        {MINMAXAVG_PATH, "count2_-3_-8.txt", result1("-3", "-8", "-5.000000"), 0},
        {MINMAXAVG_PATH, "count2_-7_4.txt", result1("4", "-7", "-1.000000"), 0},
        {MINMAXAVG_PATH, "count20.txt", result1("20", "-11", "4.000000"), 0},
        {MINMAXAVG_PATH, "count2_max_1.txt", result1("2147483647", "1", "1073741824.000000"), 0},
        {MINMAXAVG_PATH, "count2_min_-1.txt", result1("-1", "-2147483648", "-1073741824.000000"), 0},
        // refusals: one line, no pause
        {MINMAXAVG_PATH, "count21.txt", askCount + tooMany, 0},
        {MINMAXAVG2_PATH, "count21.txt", askCount2 + tooMany, 0},
        {MINMAXAVG_PATH, "count0.txt", askCount + needOne, 1},
        {MINMAXAVG2_PATH, "count0.txt", askCount2 + needOne, 1},
        {MINMAXAVG_PATH, "count-1.txt", askCount + needOne, 1},
        {MINMAXAVG2_PATH, "count-1.txt", askCount2 + needOne, 1},
        {MINMAXAVG_PATH, "empty.txt", askCount + wholeOnly, 1},
        {MINMAXAVG2_PATH, "empty.txt", askCount2 + wholeOnly, 1},
        {MINMAXAVG_PATH, "count_abc.txt", askCount + wholeOnly, 1},
        {MINMAXAVG2_PATH, "count_abc.txt", askCount2 + wholeOnly, 1},
        {MINMAXAVG_PATH, "count_above_32bit.txt", askCount + wholeOnly, 1},
        {MINMAXAVG2_PATH, "count_above_32bit.txt", askCount2 + wholeOnly, 1},
        {MINMAXAVG_PATH, "ends_early.txt", askCount + askNumbers + wholeOnly, 1},
        {MINMAXAVG2_PATH, "ends_early.txt", askCount2 + askNumbers + wholeOnly, 1},
        {MINMAXAVG_PATH, "number_not_whole.txt", askCount + askNumbers + wholeOnly, 1},
        {MINMAXAVG2_PATH, "number_not_whole.txt", askCount2 + askNumbers + wholeOnly, 1},
        {MINMAXAVG_PATH, "number_below_32bit.txt", askCount + askNumbers + wholeOnly, 1},
        {MINMAXAVG2_PATH, "number_below_32bit.txt", askCount2 + askNumbers + wholeOnly, 1},
    };

    for (const auto& c : cases) {
        // Names the program and input in each failure message, as the assertions below are shared
        // by all rows.
        SCOPED_TRACE(std::string(c.program) + " < " + c.input);
        const auto run = runWithInput(c.program, fixtures + "/" + c.input);
        // A run that did not exit normally ends the whole test here, while a wrong output or
        // status lets the remaining rows run.
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.output, c.expected);
        EXPECT_EQ(run.status, c.status);
    }
}

} // namespace

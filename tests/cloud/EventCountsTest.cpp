// pawpath-events' reading of a data folder: both files, each event and each event+parameter, and
// the lines it has to skip.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "../services/TempFolder.h"
#include "events/EventCounts.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The events are split over two files, and the totals must add up across both, while each warning
// has to name the file and the line inside it.
TEST(EventCounts, CountsTheRotatedAndTheCurrentFileAndSkipsBrokenLinesWithAWarning) {
    testing::TempFolder folder;
    testing::WriteBytes(folder / "analytics.1.jsonl",
                        "{\"time\":1,\"event\":\"SingleGame_Start\"}\n"
                        "{\"time\":2,\"event\":\"Ads_Ending\",\"param\":\"Call_Show_Admob\",\"value\":1}\n");
    testing::WriteBytes(folder / "analytics.jsonl",
                        "{\"time\":3,\"event\":\"SingleGame_Start\"}\n"
                        "not an event\n"
                        "{\"time\":4,\"event\":\"Ads_Ending\",\"param\":\"Time_Not_Enough\",\"value\":1}\n"
                        "{\"time\":5,\"event\":\"Ads_Ending\",\"param\":\"Call_Show_Admob\",\"value\":1}\n"
                        "{\"time\":6,\"event\":\"SingleGa");
    std::string error;
    const EventCounts counts = CountEvents(folder.Path(), "analytics.jsonl", error);
    EXPECT_EQ(error, "");
    // Only readable events count: 2 from the rotated file and 3 from the current one.
    EXPECT_EQ(counts.lines, 5);
    EXPECT_THAT(counts.events, ElementsAre(Pair("Ads_Ending", 3), Pair("SingleGame_Start", 2)));
    // The key is the event, a space and the parameter. SingleGame_Start carries no parameter, so
    // it has no entry here.
    EXPECT_THAT(counts.withParameter,
                ElementsAre(Pair("Ads_Ending Call_Show_Admob", 2), Pair("Ads_Ending Time_Not_Enough", 1)));
    const std::string current = (folder / "analytics.jsonl").string();
    // Line numbers start again in each file and include skipped lines, so the torn line is 5
    // although only three events come before it.
    EXPECT_THAT(counts.warnings, ElementsAre("skipped a line that is not an event: " + current + " line 2",
                                             "skipped a torn last line: " + current + " line 5"));
    EXPECT_EQ(FormatCounts(counts),
              "events (5 in all):\n"
              "       3  Ads_Ending\n"
              "       2  SingleGame_Start\n"
              "events by parameter:\n"
              "       2  Ads_Ending Call_Show_Admob\n"
              "       1  Ads_Ending Time_Not_Enough\n");
}

TEST(EventCounts, OnlyACutLastLineIsTornAndNamesAreShownWithoutControlCharacters) {
    testing::TempFolder folder;
    testing::WriteBytes(folder / "analytics.jsonl",
                        "{\"event\":\"\\u001b[2JTitle\",\"param\":\"a\\nb\"}\n"
                        "not an event, but a whole line\n"
                        "\n");
    std::string error;
    const EventCounts counts = CountEvents(folder.Path(), "analytics.jsonl", error);
    EXPECT_EQ(error, "");
    EXPECT_THAT(counts.events, ElementsAre(Pair("\\x1b[2JTitle", 1)));
    EXPECT_THAT(counts.withParameter, ElementsAre(Pair("\\x1b[2JTitle a\\x0ab", 1)));
    EXPECT_THAT(counts.warnings, ElementsAre("skipped a line that is not an event: " +
                                             (folder / "analytics.jsonl").string() + " line 2"));
}

// Nothing opens this FIFO for writing, so an ordinary blocking open for reading would never
// return.
TEST(EventCounts, AFifoIsRefusedAtOnce) {
    testing::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "analytics.jsonl").c_str(), 0600), 0);
    std::string error;
    CountEvents(folder.Path(), "analytics.jsonl", error);
    EXPECT_EQ(error, (folder / "analytics.jsonl").string() + " is not a regular file");
}

TEST(EventCounts, AFolderWithoutEventsIsAnErrorNamingWhatIsMissing) {
    testing::TempFolder folder;
    std::string error;
    CountEvents(folder.Path(), "analytics.jsonl", error);
    EXPECT_EQ(error, "no analytics file " + (folder / "analytics.jsonl").string() +
                         " (no event has been written there yet)");
    // The same string is passed again, so the new message must replace the old one rather than be
    // added to it.
    CountEvents(folder / "nowhere", "analytics.jsonl", error);
    EXPECT_EQ(error, "no data folder " + (folder / "nowhere").string());
}

}  // namespace
}  // namespace pawpath::test

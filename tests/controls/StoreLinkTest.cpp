/*
 * Pins which store identifiers are accepted and what becomes of them. A good one is turned into a
 * market link and passed to the opener given by the caller, whose answer is returned. A bad one is
 * logged and never reaches the opener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "screens/StoreLink.h"

namespace pawpath::testing {
namespace {

TEST(StoreLink, AcceptsOnlyIdentifiersOfTheStoresForm) {
    // The last entry is exactly as long as allowed. Its counterpart in the bad list is one
    // character longer, so the limit is checked from both sides.
    const std::vector<std::string> good = {
        "com.pawpath.mochimatch", "a", "com.Studio_2.game3", std::string(StoreLink::kMaxStoreIdLength, 'x')};
    const std::vector<std::string> bad = {
        "",
        "com.pawpath game",                   // blank
        "com.pawpath.game&referrer=evil",     // would add a query parameter
        "com.pawpath.game#x",
        "../../etc/passwd",
        "com..pawpath", ".com.pawpath", "com.pawpath.",  // empty names
        "com.9lives",                         // a name starts with a letter
        "_com.pawpath",
        "com.pawpath;rm -rf ~",
        "com.pawpath\n.game",
        "com.p\xc3\xa4wpath",                 // not ASCII
        std::string(StoreLink::kMaxStoreIdLength + 1, 'x'),
    };
    for (const auto& id : good) EXPECT_TRUE(StoreLink::IsStoreId(id)) << id;
    for (const auto& id : bad) EXPECT_FALSE(StoreLink::IsStoreId(id)) << id;
}

TEST(StoreLink, OpensTheMarketLinkOfAGoodIdentifier) {
    std::vector<std::string> opened;
    const bool ok = StoreLink::Open("com.pawpath.hoppygarden", [&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.pawpath.hoppygarden"});
    EXPECT_FALSE(StoreLink::Open("com.pawpath.hoppygarden", [](const std::string&) { return false; }))
        << "a failing opener is reported";
}

TEST(StoreLink, RefusesABadIdentifierWithOneErrorLineAndOpensNothing) {
    Log::Capture log;
    int calls = 0;
    // This opener would report success, so a false result can come only from the refusal.
    const bool ok = StoreLink::Open("com.x&id=other\x01", [&](const std::string&) { return ++calls > 0; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // The control byte at the end of the identifier is written as a question mark, which keeps
    // unprintable input out of the log.
    EXPECT_EQ(log.Lines()[0].text,
              "Store link refused: \"com.x&id=other?\" is not a store identifier (letters, digits, underscores and "
              "dots)");
}

}  // namespace
}  // namespace pawpath::testing

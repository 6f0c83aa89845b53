#include "core/feeds/feed_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vm {
namespace {

struct AddressCase {
    const char* Given;
    std::optional<std::string> Fetched;
};

TEST(FeedFetchAddress, FetchesSubscriptionsOverHttpsAndRefusesOtherSchemes) {
    const AddressCase cases[] = {
        {"webcal://lms.example.edu/feed/abc.ics", "https://lms.example.edu/feed/abc.ics"},
        {"WEBCAL://lms.example.edu/x?k=1", "https://lms.example.edu/x?k=1"},
        {"webcals://lms.example.edu/x", "https://lms.example.edu/x"},
        {"  https://canvas.example.edu/feeds/calendars/user_1.ics \n",
         "https://canvas.example.edu/feeds/calendars/user_1.ics"},
        {"http://127.0.0.1:8080/feed.ics", "http://127.0.0.1:8080/feed.ics"},
        {"ftp://lms.example.edu/feed.ics", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"webcal:///feed.ics", std::nullopt},
        {"https://", std::nullopt},
        {"lms.example.edu/feed.ics", std::nullopt},
        {"", std::nullopt},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(FeedFetchAddress(c.Given), c.Fetched) << c.Given;
}

} // namespace
} // namespace vm

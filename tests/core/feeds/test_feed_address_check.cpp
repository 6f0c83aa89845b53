#include "core/feeds/feed_address_check.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(FeedAddressCheckTest, KeepsSecureWebAddressesAndRefusesTheRest) {
    struct Case {
        const char* Typed;
        const char* Kept; // empty: refused
        const char* ProblemPart;
    };
    const Case cases[] = {
        {"https://canvas.example.edu/feeds/calendars/user_abc.ics",
         "https://canvas.example.edu/feeds/calendars/user_abc.ics", ""},
        {"  webcal://moodle.example.org/calendar/export_execute.php?userid=7&authtoken=x\r\n",
         "https://moodle.example.org/calendar/export_execute.php?userid=7&authtoken=x", ""},
        {"WEBCALS://school.example/a.ics", "https://school.example/a.ics", ""},
        {"HTTPS://School.Example:8443/a.ics", "https://School.Example:8443/a.ics", ""},
        {"http://school.example/a.ics", "", "only over https"},
        {"", "", "type or paste"},
        {"   ", "", "type or paste"},
        {"school.example/a.ics", "", "not the address"},
        {"ftp://school.example/a.ics", "", "not the address"},
        {"file:///home/student/a.ics", "", "not the address"},
        {"https:///a.ics", "", "not the address"},
        {"https://user:pass@school.example/a.ics", "", "not the address"},
        {"https://school.example/my feed.ics", "", "not the address"},
        {"https://school.example/a\".ics", "", "not the address"},
    };
    for (const Case& c : cases) {
        const FeedAddressCheck check = CheckFeedAddress(c.Typed);
        EXPECT_EQ(check.Address, c.Kept) << c.Typed;
        if (*c.Kept == '\0')
            EXPECT_NE(check.Problem.find(c.ProblemPart), std::string::npos)
                << c.Typed << ": " << check.Problem;
        else
            EXPECT_TRUE(check.Problem.empty()) << c.Typed;
    }
}

} // namespace
} // namespace vm

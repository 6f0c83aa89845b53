/*
 * Tests the server account file. Loading a missing file gives an empty account, and saving writes
 * one Key=Value line per field, ended by CR LF, with no line for a password. Parsing reads what it
 * can: unknown lines, bad numbers and text after a lone CR are dropped, and a value holding line
 * breaks is written on one line.
 */
#include "core/server/server_account.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(ServerAccountFile, RoundTripsAndHoldsNoPasswordLine) {
    test::TempStore store;
    // With no file yet the account equals a default one and does not count as configured.
    EXPECT_EQ(LoadServerAccount(store.Folder()), ServerAccount{});
    EXPECT_FALSE(LoadServerAccount(store.Folder()).Configured());

    ServerAccount account;
    account.Address = "https://cloud.example.org/";
    account.UserName = "ada@example.org";
    account.ListAddress = "https://cloud.example.org/dav/calendars/ada/tasks%20list/";
    account.LastSync = 1800000000;
    account.LastResult = "the server answered 401 Unauthorized";
    // The save reports an error through a value that is empty on success, so ASSERT_FALSE checks
    // that it went through.
    ASSERT_FALSE(SaveServerAccount(store.Folder(), account));
    EXPECT_EQ(store.Read("Calendar Server.txt"),
              "Address=https://cloud.example.org/\r\nUser=ada@example.org\r\n"
              "List=https://cloud.example.org/dav/calendars/ada/tasks%20list/\r\n"
              "LastSync=1800000000\r\nResult=the server answered 401 Unauthorized\r\n");
    EXPECT_EQ(LoadServerAccount(store.Folder()), account);
    EXPECT_TRUE(account.Configured());
}

TEST(ServerAccountFile, ReadsWhatItCanAndKeepsValuesOnOneLine) {
    struct Case {
        const char* Text;
        ServerAccount Expected;
    };
    // The expected accounts list Address, UserName, ListAddress, LastSync and LastResult in that
    // order. A line without '=' is skipped, "12x" and "-5" leave LastSync at 0, and only the first
    // '=' splits a line, so "a=b" is kept whole as the address.
    const Case cases[] = {
        {"", {}},
        {"nonsense\nUser=bo\n", {"", "bo", "", 0, ""}},
        {"LastSync=12x\nLastSync=-5\nAddress=a=b\n", {"a=b", "", "", 0, ""}},
        {"Result=a\rb\n", {"", "", "", 0, "a"}}, // a lone CR ends the line
        {"LastSync=42\r\nList=http://127.0.0.1:5232/u/l/\r\n",
         {"", "", "http://127.0.0.1:5232/u/l/", 42, ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseServerAccount(c.Text), c.Expected) << c.Text;

    ServerAccount broken;
    // CR and LF each become a space when written, so the text after them stays part of Result and
    // no Password line reaches the file; the value reads back with two spaces in their place.
    broken.LastResult = "first\r\nPassword=secret";
    const ServerAccount back = ParseServerAccount(ServerAccountText(broken));
    EXPECT_EQ(back.LastResult, "first  Password=secret");
}

} // namespace
} // namespace vm

/*
 * Checks the update core from settings file to signed statement. Update.ini holds one line of five
 * typed fields, update information text is read into a bounded list of items, and ChooseBestUpdate
 * picks the newest item for this platform. Screen helpers decide rows, captions and labels. The
 * file tests follow the names: Descramble turns a .dld into a .eec, Unpack turns a .eec into a
 * .new, and the signature checks read the .new. Each file test uses its own TempStore folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/update/download_limits.h"
#include "core/update/update_info.h"
#include "core/update/update_package.h"
#include "core/update/update_settings.h"
#include "core/update/update_signature.h"
#include "core/update/update_statement.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

using namespace std::string_literals;

// Builds an item with only the platform, the four version parts and the pre-release flag set;
// every other field keeps its default.
UpdateItem Item(const std::string& platform, UpdateVersion version, bool preRelease = false) {
    UpdateItem item;
    item.Platform = platform;
    item.Major = version.Major;
    item.Minor = version.Minor;
    item.Revision = version.Revision;
    item.Release = version.Release;
    item.PreRelease = preRelease;
    return item;
}

// The version every choice below compares against; a test further down checks that RunningVersion
// returns the same.
const UpdateVersion Running{1, 13, 1, 3};

// --- Update.ini -----------------------------------------------------------------------------

TEST(UpdateSettingsFile, RoundTripsTheTypedLineAndStartsWithTheDefaults) {
    // A fresh folder has no Update.ini, so loading fails. A save that works returns a false value,
    // which is why the saves are asserted false.
    test::TempStore store;
    EXPECT_FALSE(UpdateSettingsExist(store.Folder()));
    EXPECT_FALSE(LoadUpdateSettings(store.Folder()));
    ASSERT_FALSE(SaveUpdateSettings(store.Folder(), UpdateSettings{}));
    // The defaults written are the quoted address, then mode 1, last check 0, pre-release 0 and 30
    // days, ending in CR LF.
    EXPECT_EQ(store.Read("Update.ini"),
              "\"https://updates.vellumark.org/updates/vm_update\",1,0,0,30\r\n");

    // The braces follow the file's field order: address, mode, last check day, pre-release flag,
    // days between checks.
    UpdateSettings changed{"http://127.0.0.1:8/u", 2, 45000, 1, 7};
    ASSERT_FALSE(SaveUpdateSettings(store.Folder(), changed));
    const auto read = LoadUpdateSettings(store.Folder());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->UpdateURL, changed.UpdateURL);
    EXPECT_EQ(read->UpdateMode, 2);
    EXPECT_EQ(read->LastUpdateCheck, 45000);
    EXPECT_EQ(read->IncludePreRelease, 1);
    EXPECT_EQ(read->UpdateDays, 7);
}

TEST(UpdateSettingsFile, RefusesLinesThatAreNotFiveTypedFields) {
    // Each line breaks one rule: it is empty, has four or six fields, has an unquoted address,
    // holds a non-number, leaves a quote unclosed, or has a number too big for 32 bits.
    for (const char* line : {"", "\"u\",1,0,0", "\"u\",1,0,0,30,5", "u,1,0,0,30", "\"u\",x,0,0,30",
                             "\"u,1,0,0,30", "\"u\",1,0,0,99999999999"})
        EXPECT_FALSE(ParseUpdateLine(line)) << line;
}

TEST(UpdateSettingsFile, AQuoteInTheAddressCannotBreakTheLine) {
    UpdateSettings settings;
    settings.UpdateURL = "http://a\"b\r\n/c";
    // Formatting drops the quote and both line-break bytes from the address rather than escaping
    // them, so the line still parses as five fields.
    const auto parsed = ParseUpdateLine(FormatUpdateLine(settings));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->UpdateURL, "http://ab/c");
}

TEST(UpdateSettingsRules, AddressRewrites) {
    std::string url = "http://www.harrowmere.net/vellumark/update.txt";
    // The former location is replaced by the default once; a second call finds nothing to replace
    // and reports false.
    EXPECT_TRUE(ReplaceFormerUpdateLocation(url));
    EXPECT_EQ(url, DefaultUpdateURL);
    EXPECT_FALSE(ReplaceFormerUpdateLocation(url));

    struct Case {
        std::string Url;
        bool Changed;
        std::string After;
    };
    // The platform suffix is cut only when the text ends in it, matched without case, and the last
    // part becomes the lowercase name. Backslashes earlier in the text do not stop it. An
    // extension after the suffix, or a name already without it, leaves the text unchanged and
    // reports false.
    for (const Case& c :
         std::vector<Case>{{"http://h/a/VM_Update_Win", true, "http://h/a/vm_update"},
                           {"http://h/a\\b/vm_update_win", true, "http://h/a\\b/vm_update"},
                           {"http://h\\x/a/vm_update_win", true, "http://h\\x/a/vm_update"},
                           {"vm_update_win", true, "vm_update"},
                           {"http://h/vm_update_win.txt", false, "http://h/vm_update_win.txt"},
                           {"http://h/vm_update", false, "http://h/vm_update"}}) {
        std::string u = c.Url;
        EXPECT_EQ(RewritePlatformUpdateURL(u), c.Changed) << c.Url;
        EXPECT_EQ(u, c.After) << c.Url;
    }
}

TEST(UpdateSettingsRules, TrailingSeparator) {
    // The separator handled here is '/'. False adds one when it is missing and true removes one;
    // neither doubles it nor fails on a path already in the wanted form.
    EXPECT_EQ(SetTrailingBackslash("/opt/vm", false), "/opt/vm/");
    EXPECT_EQ(SetTrailingBackslash("/opt/vm/", false), "/opt/vm/");
    EXPECT_EQ(SetTrailingBackslash("/opt/vm/", true), "/opt/vm");
    EXPECT_EQ(SetTrailingBackslash("/opt/vm", true), "/opt/vm");
}

TEST(UpdateSettingsRules, ACheckIsDueUpdateDaysAfterTheLastOne) {
    UpdateSettings settings;
    settings.LastUpdateCheck = 45000;
    settings.UpdateDays = 30;
    // A check is due from LastUpdateCheck plus UpdateDays onward: 45000 + 30 = 45030 is the first
    // due day and 45029 is not. Zero days makes the same day due.
    EXPECT_FALSE(UpdateCheckDue(settings, 45029));
    EXPECT_TRUE(UpdateCheckDue(settings, 45030));
    settings.UpdateDays = 0;
    EXPECT_TRUE(UpdateCheckDue(settings, 45000));
    // Damaged numbers must not wrap around into "due".
    settings.LastUpdateCheck = 2147483000;
    settings.UpdateDays = 2147483000;
    // 2147483000 + 2147483000 overflows a 32-bit int. The check must treat it as far in the
    // future, not as a negative day before 45000.
    EXPECT_FALSE(UpdateCheckDue(settings, 45000));
}

// --- Update information ---------------------------------------------------------------------

TEST(ReadUpdateInfo, ReadsEveryKeyOfAnItem) {
    // Keys are Key=value lines between <ITEM> and <END>. Beta sets PreRelease, News=0 clears News,
    // and a '|' in Text becomes CR LF.
    const auto info = ReadUpdateInfo("<ITEM>\r\nPlatform=Linux\r\nVersion=1.14.2.7\r\nBeta=True\r\n"
                                     "News=0\r\nTitle=Vellumark 1.14\r\nText=First|Second\r\n"
                                     "URL=http://h/v.dld\r\n<END>\r\n");
    ASSERT_EQ(info.Items.size(), 1u);
    // One item gives a limit of 0 here; an empty text gives -1 below.
    EXPECT_EQ(info.ItemListLimit(), 0);
    const UpdateItem& item = info.Items[0];
    EXPECT_EQ(item.Platform, "Linux");
    EXPECT_EQ(VersionValue(VersionOf(item)), VersionValue({1, 14, 2, 7}));
    EXPECT_TRUE(item.PreRelease);
    EXPECT_FALSE(item.News);
    EXPECT_EQ(item.Title, "Vellumark 1.14");
    EXPECT_EQ(item.Text, "First\r\nSecond");
    EXPECT_EQ(item.DownloadURL, "http://h/v.dld");
    EXPECT_FALSE(info.ChangedUpdateURL);
}

TEST(ReadUpdateInfo, KeysFillOnlyTheCurrentItemAndChurlCountsAnywhere) {
    // A key outside an item is dropped, and so is a key after <END>. Key names must match in case
    // and start the line. A second <ITEM> opens a new item even without <END>. CHURL is read
    // anywhere and the last one wins.
    const auto info = ReadUpdateInfo("CHURL=http://first/\n"
                                     "Title=outside\n"
                                     "<ITEM>\nTitle=one\n<END>\nTitle=after end\n"
                                     "<ITEM>\ntitle=wrong case\n Title=not at the start\n"
                                     "CHURL=http://second/\n");
    ASSERT_EQ(info.Items.size(), 2u);
    EXPECT_EQ(info.Items[0].Title, "one");
    EXPECT_EQ(info.Items[1].Title, "");
    EXPECT_EQ(info.ChangedUpdateURL, "http://second/");
    EXPECT_EQ(ReadUpdateInfo("").ItemListLimit(), -1);
    // An empty CHURL value leaves the changed address unset.
    EXPECT_FALSE(ReadUpdateInfo("CHURL=\n").ChangedUpdateURL);
}

TEST(ReadUpdateInfo, ValuesThatCannotBeConvertedLeaveTheFieldAsItWas) {
    struct Case {
        const char* Lines;
        UpdateVersion Version;
        bool PreRelease;
    };
    // Each version part converts on its own. A part that fails, such as 300, -1 or x, keeps the
    // value it had; missing parts keep theirs and parts past the fourth are ignored. Beta takes
    // true in any case or a nonzero number, and a later value that cannot be converted leaves an
    // earlier True in place.
    const Case cases[] = {
        {"Version=1.14", {1, 14, 0, 0}, false},
        {"Version=2.0.0.0\nVersion=3.x.1", {3, 0, 1, 0}, false},
        {"Version=1.300.2.-1", {1, 0, 2, 0}, false},
        {"Version=1.2.3.4.5.6", {1, 2, 3, 4}, false},
        {"Version=", {0, 0, 0, 0}, false},
        {"Beta=true", {}, true},
        {"Beta=7", {}, true},
        {"Beta=True\nBeta=maybe", {}, true},
        {"Beta=True\nBeta=False", {}, false},
        {"Beta=True\nBeta=0", {}, false},
    };
    for (const Case& c : cases) {
        const auto info = ReadUpdateInfo("<ITEM>\n"s + c.Lines + "\n");
        ASSERT_EQ(info.Items.size(), 1u) << c.Lines;
        EXPECT_EQ(VersionValue(VersionOf(info.Items[0])), VersionValue(c.Version)) << c.Lines;
        EXPECT_EQ(info.Items[0].PreRelease, c.PreRelease) << c.Lines;
    }
}

TEST(ReadUpdateInfo, HugeOrBinaryInputGivesABoundedListWithoutFailing) {
    std::string flood;
    // 200000 items is more than MaxUpdateItems, so the list is cut at exactly that count.
    for (int i = 0; i < 200000; ++i)
        flood += "<ITEM>\nVersion=9.9\n";
    EXPECT_EQ(ReadUpdateInfo(flood).Items.size(), MaxUpdateItems);

    std::string binary;
    // A mebibyte of arbitrary bytes before a real item must neither fail the read nor hide the
    // item that follows.
    for (int i = 0; i < 1 << 20; ++i)
        binary += static_cast<char>((i * 131) ^ (i >> 7));
    binary += "\n<ITEM>\nPlatform=Linux\n";
    const auto info = ReadUpdateInfo(binary);
    ASSERT_FALSE(info.Items.empty());
    EXPECT_EQ(info.Items.back().Platform, "Linux");
}

TEST(ReadUpdateInfo, ReadsAFileThatIsNotUtf8AsWindows1252) {
    test::TempStore store;
    // The byte 0xE9 alone is not valid UTF-8, so the file is read as Windows-1252, which turns it
    // into the two-byte UTF-8 form checked below.
    store.Write("info.dat", "<ITEM>\r\nTitle=Caf\xE9\r\n");
    const auto info = ReadUpdateInfoFile(store.Folder() / "info.dat");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Items.at(0).Title, "Caf\xC3\xA9");
    EXPECT_FALSE(ReadUpdateInfoFile(store.Folder() / "missing.dat"));
}

TEST(ReadUpdateInfo, AFileOverOneMebibyteIsNotRead) {
    test::TempStore store;
    const std::string item = "<ITEM>\r\nPlatform=Linux\r\nVersion=2.0\r\n<END>\r\n";
    // Padding with spaces makes the file exactly MaxUpdateInfoBytes long, which is still read; one
    // byte more is refused.
    std::string text = item + std::string(MaxUpdateInfoBytes - item.size(), ' ');
    store.Write("info.dat", text);
    const auto atLimit = ReadUpdateInfoFile(store.Folder() / "info.dat");
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->Items.size(), 1u);
    store.Write("info.dat", text + " ");
    EXPECT_FALSE(ReadUpdateInfoFile(store.Folder() / "info.dat"));
}

// --- The best update ------------------------------------------------------------------------

TEST(ChooseBestUpdate, TheRunningProgramIsVersion1_13_1Release3) {
    const UpdateVersion running = RunningVersion();
    EXPECT_EQ(VersionValue(running), VersionValue(Running));
}

TEST(ChooseBestUpdate, OnlyStrictlyNewerVersionsOfThisPlatformCount) {
    struct Case {
        const char* Name;
        std::vector<UpdateItem> Items;
        bool IncludePreRelease;
        int Best;
    };
    // The comparison is strict and uses the full four-part version. Among equal newest versions
    // the first item wins. The platform must match exactly, in case and spacing. Pre-releases
    // count only when included.
    const std::vector<Case> cases = {
        {"same version", {Item("Linux", {1, 13, 1, 3})}, false, -1},
        {"next release", {Item("Linux", {1, 13, 1, 4})}, false, 0},
        {"1.14 with parts missing", {Item("Linux", {1, 14, 0, 0})}, false, 0},
        {"older", {Item("Linux", {1, 12, 9, 9})}, false, -1},
        {"pre-release excluded", {Item("Linux", {2, 0, 0, 0}, true)}, false, -1},
        {"pre-release included", {Item("Linux", {2, 0, 0, 0}, true)}, true, 0},
        {"first of two equal",
         {Item("Linux", {1, 12, 0, 0}), Item("Linux", {1, 14, 0, 0}), Item("Linux", {1, 14, 0, 0})},
         false,
         1},
        {"newest wins",
         {Item("Linux", {1, 14, 0, 0}), Item("Linux", {1, 15, 0, 0}), Item("Linux", {1, 13, 5, 0})},
         false,
         1},
        {"other platforms never",
         {Item("Windows", {9, 0, 0, 0}), Item("linux", {9, 0, 0, 0}), Item("Linux ", {9, 0, 0, 0})},
         false,
         -1},
        // Release numbers above 99 must not outrank the next revision.
        {"big release number",
         {Item("Linux", {1, 13, 2, 0}), Item("Linux", {1, 13, 1, 150})},
         false,
         0},
    };
    // -1 means no item qualifies; otherwise the result is the chosen item's index.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseBestUpdate(c.Items, c.IncludePreRelease, Running), c.Best) << c.Name;
}

TEST(ChooseBestUpdate, NewsOfThisPlatformTakesPartLikeAVersion) {
    UpdateItem news = Item("Linux", {1, 20, 0, 0});
    news.News = true;
    // A news item is chosen by its version like any update.
    EXPECT_EQ(ChooseBestUpdate({news}, false, Running), 0);
}

// --- The version list's rules ---------------------------------------------------------------

TEST(UpdateScreenRules, ShownItemsRowsAndButton) {
    std::vector<UpdateItem> items = {Item("Linux", {1, 14, 0, 0}),
                                     Item("Linux", {2, 0, 0, 0}, true), Item("Mac", {1, 14, 0, 0})};
    // Pre-release items are hidden unless included, while items of other platforms still show.
    EXPECT_EQ(ShownUpdateItems(items, false), (std::vector<int>{0, 2}));
    EXPECT_EQ(ShownUpdateItems(items, true), (std::vector<int>{0, 1, 2}));

    // Row 0 covers y up to 359, and each later row is 300 units tall: 360 to 659 is row 1. Values
    // past the last row clamp to it and negative values give row 0.
    const std::pair<int, int> rows[] = {{0, 0},   {59, 0},  {60, 0},   {359, 0}, {360, 1},
                                        {659, 1}, {660, 2}, {5000, 2}, {-400, 0}};
    for (const auto& [y, row] : rows)
        EXPECT_EQ(UpdateRowAt(y, 3), row) << y;
    // With no rows the result is still 0.
    EXPECT_EQ(UpdateRowAt(5000, 0), 0);

    UpdateItem news = Item("News", {1, 2, 3, 4});
    news.News = true;
    // An item of this platform reads Update, another platform's item Download, and news Visit
    // Link. News gets an empty version label, and other labels show three parts.
    EXPECT_EQ(DownloadButtonCaption(items[0]), "Update");
    EXPECT_EQ(DownloadButtonCaption(items[2]), "Download");
    EXPECT_EQ(DownloadButtonCaption(news), "Visit Link");
    EXPECT_EQ(VersionLabel(items[0]), "1.14.0");
    EXPECT_EQ(VersionLabel(news), "");
    // An address of three characters does not count as a download address; one of four does.
    news.DownloadURL = "abc";
    EXPECT_FALSE(HasDownloadAddress(news));
    news.DownloadURL = "abcd";
    EXPECT_TRUE(HasDownloadAddress(news));
    // The install platform match ignores case, unlike ChooseBestUpdate.
    EXPECT_TRUE(InstallsOnThisPlatform(Item("LINUX", {})));
    EXPECT_FALSE(InstallsOnThisPlatform(items[2]));
}

// --- Packing and scrambling -----------------------------------------------------------------

TEST(Unpack, TheRunForms) {
    struct Case {
        std::string Packed;
        std::string Unpacked;
    };
    // ']' starts a run: the next byte is the count and the one after it the repeated byte. A count
    // of zero still gives one copy, and a literal ']' is written as a run of one.
    const Case cases[] = {
        {"\x29]\x03\x07\x2A"s, "\x29\x07\x07\x07\x2A"s},
        {"]\x00\x07"s, "\x07"s},
        {"]\x01]"s, "]"s},
        {"]\xFF"s
         "a",
         std::string(255, 'a')},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnpackBytes(c.Packed), c.Unpacked);
}

TEST(Unpack, APackedFileThatEndsInsideARunIsDamaged) {
    test::TempStore store;
    // A ']' with no count, or a count with no byte, is damage; Unpack then leaves no output file.
    for (const std::string& packed : {"ab]"s, "ab]\x05"s}) {
        EXPECT_FALSE(UnpackBytes(packed));
        store.Write("x.eec", packed);
        EXPECT_FALSE(Unpack(store.Folder() / "x.eec", store.Folder() / "x.new"));
        EXPECT_FALSE(store.Exists("x.new"));
    }
    store.Write("empty.eec", "");
    // An empty packed file replaces an existing output with an empty one.
    store.Write("x.new", "old");
    EXPECT_TRUE(Unpack(store.Folder() / "empty.eec", store.Folder() / "x.new"));
    EXPECT_TRUE(store.Exists("x.new"));
    EXPECT_EQ(store.Read("x.new"), "");
    EXPECT_FALSE(Unpack(store.Folder() / "missing.eec", store.Folder() / "y.new"));
}

TEST(Unpack, RefusesToGrowPastTheLimit) {
    test::TempStore store;
    // The two runs unpack to 2 × 255 = 510 bytes, so a limit of 300 refuses the file and 510 just
    // admits it.
    store.Write("x.eec", "]\xFFz]\xFFz"s);
    EXPECT_FALSE(Unpack(store.Folder() / "x.eec", store.Folder() / "x.new", 300));
    EXPECT_FALSE(store.Exists("x.new"));
    EXPECT_TRUE(Unpack(store.Folder() / "x.eec", store.Folder() / "x.new", 510));
}

TEST(Unpack, StreamsA200MegabyteFileWithRunsAcrossChunkBorders) {
    test::TempStore store;
    const auto packed = store.Folder() / "big.eec";
    {
        // Runs of three bytes, so that every chunk border falls inside some run.
        std::ofstream out(packed, std::ios::binary);
        std::string block;
        // (1 << 20) / 3 = 349525 runs of three bytes make a block of 1048575 bytes. Each run
        // writes two copies of one letter.
        for (int i = 0; i < (1 << 20) / 3; ++i)
            block += "]\x02"s + static_cast<char>('a' + i % 26);
        for (int i = 0; i < 200; ++i)
            out << block;
    }
    ASSERT_TRUE(Unpack(packed, store.Folder() / "big.new"));
    // Each run yields two bytes, so the output size is twice the run count.
    const std::uintmax_t runs = std::uintmax_t{200} * ((1 << 20) / 3);
    EXPECT_EQ(std::filesystem::file_size(store.Folder() / "big.new"), runs * 2);
    std::ifstream in(store.Folder() / "big.new", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(runs * 2 - 4));
    std::string tail(4, '\0');
    in.read(tail.data(), 4);
    // The output ends with the last two runs of a block, for letter indices 349523 and 349524
    // modulo 26.
    const char last = static_cast<char>('a' + ((1 << 20) / 3 - 1) % 26);
    const char before = static_cast<char>('a' + ((1 << 20) / 3 - 2) % 26);
    EXPECT_EQ(tail, (std::string{before, before, last, last}));
}

TEST(Pack, RoundTripsEveryByteAndRunLength) {
    std::string bytes;
    // Runs of 1 to 594 bytes of four values, including 93 (the ASCII code of ']'), then one lone
    // ']'. Runs longer than 255 need several packed runs, and the packed text must still be under
    // a tenth of the size.
    for (int length = 1; length < 600; length += 37)
        for (int value : {0, 93, 255, 7})
            bytes.append(static_cast<std::size_t>(length), static_cast<char>(value));
    bytes += "]";
    const std::string packed = PackBytes(bytes);
    EXPECT_LT(packed.size(), bytes.size() / 10);
    EXPECT_EQ(UnpackBytes(packed), bytes);
    // A lone ']' must be packed as a run of one so it is not read as a run start.
    EXPECT_EQ(PackBytes("]"), "]\x01]"s);
}

TEST(Scramble, TheKeyRepeatsEvery100BytesAndDescramblingUndoesIt) {
    // ScrambleKey depends only on the position modulo 100, even for positions far beyond 32 bits.
    for (std::uint64_t i = 0; i < 100; ++i) {
        EXPECT_EQ(ScrambleKey(i), ScrambleKey(i + 100));
        EXPECT_EQ(ScrambleKey(i), ScrambleKey(i + 1'000'000'000'000));
    }
    // Not a constant: a file of equal bytes does not stay one.
    std::string zeros(100, '\0');
    ScrambleBytes(zeros, 1);
    // More than 30 distinct bytes out of 100 zeros shows that the key bytes vary.
    EXPECT_GT(std::set<char>(zeros.begin(), zeros.end()).size(), 30u);

    test::TempStore store;
    std::string packed(1000, '\0');
    for (std::size_t i = 0; i < packed.size(); ++i)
        packed[i] = static_cast<char>(i * 7);
    std::string stored = packed;
    // The stored form adds ScrambleKey of the 1-based position to each byte modulo 256, so index i
    // uses key i + 1 and Descramble must subtract it.
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] =
            static_cast<char>((static_cast<unsigned char>(stored[i]) + ScrambleKey(i + 1)) % 256);
    store.Write("x.dld", stored);
    ASSERT_TRUE(Descramble(store.Folder() / "x.dld", store.Folder() / "x.eec"));
    EXPECT_EQ(store.Read("x.eec"), packed);
    // Positions 1 and 101 are shifted by the same key byte.
    const auto shift = [&](std::size_t i) {
        return static_cast<std::uint8_t>(stored[i] - packed[i]);
    };
    // Indices 0, 100 and 900 are positions 1, 101 and 901, which share a key byte; neighbouring
    // indices differ.
    EXPECT_EQ(shift(0), shift(100));
    EXPECT_EQ(shift(0), shift(900));
    EXPECT_NE(shift(0), shift(1));
    // Scrambling the descrambled file must give back the stored bytes exactly.
    ASSERT_TRUE(Scramble(store.Folder() / "x.eec", store.Folder() / "y.dld"));
    EXPECT_EQ(store.Read("y.dld"), stored);
}

TEST(OwnFileName, IsTheProgramFilesOwnNameWithItsCase) {
    // The last path part is returned with its extension and exact case.
    EXPECT_EQ(OwnFileName("/opt/vm/vellumark"), "vellumark");
    EXPECT_EQ(OwnFileName("/opt/vm/vellumark.new"), "vellumark.new");
    EXPECT_EQ(OwnFileName("/opt/vm/VellumarK"), "VellumarK");
}

// --- Signatures -----------------------------------------------------------------------------

TEST(Signature, VerifiesOnlyTheSignedBytesWithTheRightKey) {
    // A signature is SignatureSize bytes. A wrong key, one extra message byte, one flipped bit or
    // any other length must fail.
    const auto pair = GenerateKeyPair();
    const auto other = GenerateKeyPair();
    ASSERT_TRUE(pair && other);
    // The s suffix keeps the NUL byte and everything after it in the message, so the signature
    // covers all of it.
    const std::string message = "new program\0bytes"s;
    const std::string signature = SignBytes(message, pair->Secret);
    ASSERT_EQ(signature.size(), SignatureSize);
    EXPECT_TRUE(VerifySignature(message, signature, pair->Public));
    EXPECT_FALSE(VerifySignature(message, signature, other->Public));
    EXPECT_FALSE(VerifySignature(message + "x", signature, pair->Public));
    std::string flipped = signature;
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    EXPECT_FALSE(VerifySignature(message, flipped, pair->Public));
    // An empty text, a cut signature, one extra NUL and a doubled signature are all refused.
    for (const std::string& wrongLength :
         {std::string(), signature.substr(0, 63), signature + "\0"s, signature + signature})
        EXPECT_FALSE(VerifySignature(message, wrongLength, pair->Public));
    EXPECT_EQ(PublicKeyOf(pair->Secret), pair->Public);
}

TEST(Signature, FilesAndHexKeys) {
    const auto pair = GenerateKeyPair();
    ASSERT_TRUE(pair);
    const std::string hex = ToHex(pair->Public.data(), pair->Public.size());
    // Reading a hex key skips blanks around the digits but refuses a missing or extra digit and
    // non-hex characters.
    EXPECT_EQ(PublicKeyFromHex(" " + hex + "\n"), pair->Public);
    EXPECT_EQ(SecretKeyFromHex(ToHex(pair->Secret.data(), pair->Secret.size())), pair->Secret);
    for (const std::string& bad : {""s, hex.substr(1), hex + "0", "zz" + hex.substr(2)})
        EXPECT_FALSE(PublicKeyFromHex(bad)) << bad;

    test::TempStore store;
    store.Write("p.new", "program");
    store.Write("p.sig", SignBytes("program", pair->Secret));
    EXPECT_TRUE(
        VerifyFileSignature(store.Folder() / "p.new", store.Folder() / "p.sig", pair->Public));
    // The signature file must hold exactly the signature bytes; a trailing newline makes the check
    // fail.
    store.Write("p.sig", SignBytes("program", pair->Secret) + "\n");
    EXPECT_FALSE(
        VerifyFileSignature(store.Folder() / "p.new", store.Folder() / "p.sig", pair->Public));
    // A missing signature file makes the check fail.
    EXPECT_FALSE(
        VerifyFileSignature(store.Folder() / "p.new", store.Folder() / "none.sig", pair->Public));
}

// --- The signed statement ------------------------------------------------------------------

TEST(UpdateStatement, ReadsBackOnlyWhatTheKeySignedUnchanged) {
    const KeyPair key = *GenerateKeyPair();
    const KeyPair other = *GenerateKeyPair();
    const UpdateStatement statement{"Linux", {1, 14, 2, 7}, Sha256Hex("program")};
    const std::string signedText = SignStatement(statement, key.Secret);
    // rfind at position 0 tests that the text starts with this header and these fields in this
    // order, each ending in '\n'.
    EXPECT_EQ(signedText.rfind("Vellumark update statement\nPlatform=Linux\nVersion=1.14.2.7\n"
                               "SHA256=",
                               0),
              0u);
    const auto read = ReadSignedStatement(signedText, key.Public);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Platform, "Linux");
    EXPECT_EQ(VersionValue(read->Version), VersionValue({1, 14, 2, 7}));
    EXPECT_EQ(read->Sha256Hex, statement.Sha256Hex);

    // Changing one version digit, adding a line before SHA256=, or cutting or extending the text
    // must each make the statement unreadable. So must a bare signature with no statement.
    std::string changedVersion = signedText;
    changedVersion.replace(changedVersion.find("1.14.2.7"), 8, "9.14.2.7");
    std::string extraLine = signedText;
    extraLine.insert(extraLine.find("SHA256="), "Platform=Other\n");
    const struct {
        const char* Name;
        std::string Text;
        // Key refers into the two key pairs, which live longer than the array.
        const PublicKey& Key;
    } refused[] = {
        {"another key", signedText, other.Public},
        {"version changed", changedVersion, key.Public},
        {"a line added", extraLine, key.Public},
        {"no signature line", signedText.substr(0, signedText.find("Signature=")), key.Public},
        {"bytes after the signature", signedText + "x", key.Public},
        {"bare signature", SignBytes("program", key.Secret), key.Public},
        {"empty", "", key.Public},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(ReadSignedStatement(c.Text, c.Key)) << c.Name;
}

TEST(UpdateStatement, ChecksFileVersionAndPlatform) {
    test::TempStore store;
    const KeyPair key = *GenerateKeyPair();
    store.Write("p.new", "program");
    // Each call signs a fresh statement into p.sig over the same p.new, so between calls only the
    // statement's fields differ.
    const auto check = [&](const UpdateStatement& statement, UpdateVersion expected) {
        store.Write("p.sig", SignStatement(statement, key.Secret));
        return CheckUpdateStatement(store.Folder() / "p.new", store.Folder() / "p.sig", key.Public,
                                    expected);
    };
    const UpdateVersion v{1, 14, 0, 0};
    // Each statement below differs from the good one in a single field, and that field names the
    // result. An empty signature file is Unreadable.
    EXPECT_EQ(check({"Linux", v, Sha256Hex("program")}, v), StatementCheck::Good);
    EXPECT_EQ(check({"Linux", v, Sha256Hex("other")}, v), StatementCheck::OtherFile);
    EXPECT_EQ(check({"Windows", v, Sha256Hex("program")}, v), StatementCheck::OtherPlatform);
    EXPECT_EQ(check({"Linux", {1, 13, 0, 0}, Sha256Hex("program")}, v),
              StatementCheck::OtherVersion);
    store.Write("p.sig", "");
    EXPECT_EQ(
        CheckUpdateStatement(store.Folder() / "p.new", store.Folder() / "p.sig", key.Public, v),
        StatementCheck::Unreadable);
}

} // namespace
} // namespace vm

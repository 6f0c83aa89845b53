/*
 * Checks that writing through a symbolic link is refused when another user made the link in a
 * sticky folder that anyone may write, since such a link could point the write at the user's own
 * file. Each case sets the folder's owner and mode and the link's owner, writes through the link
 * with WriteFileAtomically, then checks whether the user's file changed and that the folder holds
 * nothing but the link. CheckLinkMayBeFollowed is the same check without the write. SetUp skips
 * the cases unless this process can change owners.
 */
#include "core/files/planted_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/files/text_file.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// User ids that are not the one the tests run as.
constexpr uid_t OtherUser = 65534;
constexpr uid_t ThirdUser = 65533;

enum class Owner { Me, Other, Third };

// Maps a case's owner to a uid; the final return is reached only for a value outside the enum.
uid_t Uid(Owner owner) {
    switch (owner) {
    case Owner::Me:
        return ::geteuid();
    case Owner::Other:
        return OtherUser;
    case Owner::Third:
        return ThirdUser;
    }
    return ::geteuid();
}

struct PlantedCase {
    const char* Name;
    mode_t FolderMode;
    Owner FolderOwner;
    Owner LinkOwner;
    bool Followed;
};

// A file of the user's, a shared folder and a link in it that names the file.
class PlantedLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_shared = m_store.Root() / "shared";
        m_precious = m_store.Root() / "precious.txt";
        fs::create_directories(m_shared);
        // Giving the file away and back tests whether this process may change owners; if either
        // call fails, every case is skipped.
        WriteBytes(m_precious, "the user's own file");
        // Giving a file to another user needs root, as the tests run in CI.
        if (::lchown(m_precious.c_str(), OtherUser, OtherUser) != 0 ||
            ::lchown(m_precious.c_str(), ::geteuid(), ::getegid()) != 0)
            GTEST_SKIP() << "giving a link to another user needs root";
    }

    // Makes the folder and the link as the case says.
    void Plant(const PlantedCase& c, const fs::path& link) {
        // Passing -1 leaves the group as it is.
        ASSERT_EQ(::chown(m_shared.c_str(), Uid(c.FolderOwner), -1), 0);
        ASSERT_EQ(::chmod(m_shared.c_str(), c.FolderMode), 0);
        fs::create_symlink(m_precious, link);
        // lchown changes the owner of the link itself, not of the file it names.
        ASSERT_EQ(::lchown(link.c_str(), Uid(c.LinkOwner), -1), 0);
    }

    test::TempStore m_store;
    fs::path m_shared;
    fs::path m_precious;
};

TEST_F(PlantedLinkTest, ALinkOfAnotherUserInAStickySharedFolderIsNotWrittenThrough) {
    // Only a sticky folder that anyone may write, holding a link owned by neither the user nor the
    // folder's owner, is refused. A group-only folder, a non-sticky folder, and links of the user
    // or of the folder's owner are followed.
    const PlantedCase cases[] = {
        {"planted in the user's sticky shared folder", 01777, Owner::Me, Owner::Other, false},
        {"planted in a third user's sticky folder", 01777, Owner::Third, Owner::Other, false},
        {"the user's own link in another's folder", 01777, Owner::Other, Owner::Me, true},
        {"the folder owner's own link", 01777, Owner::Other, Owner::Other, true},
        {"a shared folder without the sticky bit", 0777, Owner::Me, Owner::Other, true},
        {"a sticky folder only its group may write", 01775, Owner::Me, Owner::Other, true},
    };
    for (const PlantedCase& c : cases) {
        const fs::path link = m_shared / "list.pdf";
        fs::remove(link);
        WriteBytes(m_precious, "the user's own file");
        Plant(c, link);
        const auto error = WriteFileAtomically(link, "%PDF-1.4");
        // Followed cases succeed and change the file; refused ones return EACCES with a message
        // naming the link.
        EXPECT_EQ(!error.has_value(), c.Followed) << c.Name;
        EXPECT_EQ(ReadBytes(m_precious), c.Followed ? "%PDF-1.4" : "the user's own file") << c.Name;
        EXPECT_TRUE(fs::is_symlink(link)) << c.Name;
        if (error) {
            EXPECT_EQ(error->Number, EACCES) << c.Name;
            EXPECT_NE(error->Description.find("\"list.pdf\" is a link that another user made"),
                      std::string::npos)
                << error->Description;
        }
        // Nothing left behind in the shared folder either way.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_shared))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"list.pdf"}) << c.Name;
    }
}

TEST_F(PlantedLinkTest, APlantedLinkFurtherOnInAChainIsRefusedToo) {
    Plant({"planted", 01777, Owner::Me, Owner::Other, false}, m_shared / "planted.pdf");
    // The user's own link, in the user's own folder, names the planted one.
    const fs::path mine = m_store.Root() / "mine.pdf";
    fs::create_symlink(m_shared / "planted.pdf", mine);
    // The write is refused though the first link is the user's own, because the chain passes
    // through the planted link. The check passes for the user's link alone and fails for the
    // planted one.
    EXPECT_TRUE(WriteFileAtomically(mine, "%PDF-1.4").has_value());
    EXPECT_EQ(ReadBytes(m_precious), "the user's own file");
    EXPECT_FALSE(CheckLinkMayBeFollowed(mine).has_value());
    EXPECT_TRUE(CheckLinkMayBeFollowed(m_shared / "planted.pdf").has_value());
}

TEST_F(PlantedLinkTest, AFileThatIsNoLinkIsWrittenInASharedFolder) {
    ASSERT_EQ(::chmod(m_shared.c_str(), 01777), 0);
    const fs::path file = m_shared / "list.pdf";
    EXPECT_FALSE(CheckLinkMayBeFollowed(file).has_value());
    ASSERT_FALSE(WriteFileAtomically(file, "new").has_value());
    WriteBytes(m_shared / "theirs.pdf", "old");
    ASSERT_EQ(::chown((m_shared / "theirs.pdf").c_str(), OtherUser, -1), 0);
    // A regular file of another user in the sticky folder is still replaced, because the refusal
    // applies only to links.
    EXPECT_FALSE(WriteFileAtomically(m_shared / "theirs.pdf", "replaced").has_value());
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(ReadBytes(m_shared / "theirs.pdf"), "replaced");
}

} // namespace
} // namespace vm

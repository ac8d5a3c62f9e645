/*
 * Checks that a stored password comes back only for the login it was put in for, and that a
 * refused call leaves the store's file as it was. Put gives a reference; Get takes it together
 * with a connection and a user. In between, the tests read, remove or damage the file themselves,
 * so they count on SecretStore going back to the disk. The fixture points the settings at a fresh
 * temporary folder, which keeps one test's entries out of the next.
 */
#include "base/DtcError.h"
#include "platform/SecretStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

using namespace pv;

namespace {

const std::string Shop = "host=127.0.0.1 port=5432 dbname=shop";

class Secrets : public ::testing::Test {
protected:
    std::string store() const { return SecretStore::StoreFile(); }
    // A run that throws nothing yields the marker "(no error)", so a search for the expected
    // message then fails and shows it. Exceptions other than DtcError pass through and fail the
    // test.
    std::string errorOf(const std::function<void()>& run) {
        try {
            run();
        } catch (const DtcError& e) {
            return e.description();
        }
        return "(no error)";
    }
    pvtest::ScopedSettings settings;
};

} // namespace

// A reference unlocks its own login only, compared as libpq reads the connection.
TEST_F(Secrets, ASecretIsHandedOnlyToTheLoginItWasStoredFor) {
    const std::string reference = SecretStore::Put(Shop, "reader", "Pw1").reference;
    ASSERT_TRUE(SecretStore::IsReference(reference));
    // The user may stand in the argument or in the connection itself. The hostaddr case keeps the
    // same host, but libpq connects to hostaddr where it is given, so the server is another one.
    struct Case {
        std::string connection, user;
        bool handed;
    } cases[] = {
        {Shop, "reader", true},
        {"postgresql://127.0.0.1:5432/shop", "reader", true},  // the same login, as a URI
        {"host=127.0.0.1 port=5432 dbname=shop user=reader", "", true},
        {"host=127.0.0.2 port=5432 dbname=shop", "reader", false},
        {Shop + " hostaddr=127.0.0.3", "reader", false},
        {"host=127.0.0.1 port=5433 dbname=shop", "reader", false},
        {"host=127.0.0.1 port=5432 dbname=other", "reader", false},
        {Shop, "writer", false},
        {"sqlite:shop.db", "reader", false},
    };
    for (const Case& c : cases) {
        if (c.handed) {
            EXPECT_EQ(SecretStore::Get(reference, c.connection, c.user), "Pw1") << c.connection;
        } else {
            std::string error = errorOf([&] { SecretStore::Get(reference, c.connection, c.user); });
            EXPECT_NE(error.find("was stored for another database or user"), std::string::npos) << c.connection << ": " << error;
        }
    }
    // An unknown reference and a text that is no reference both give nullopt; the error is for an
    // entry that exists but belongs to another login.
    EXPECT_EQ(SecretStore::Get("secret:0123456789abcdef", Shop, "reader"), std::nullopt);
    EXPECT_EQ(SecretStore::Get("Pw1", Shop, "reader"), std::nullopt);
}

TEST_F(Secrets, ReferencesAreDrawnAtRandomAndKeptForTheirLogin) {
    const std::string first = SecretStore::Put(Shop, "reader", "Pw1").reference;
    SecretStore::Stored again = SecretStore::Put(Shop, "reader", "Pw2");
    EXPECT_EQ(again.reference, first) << "the login keeps its reference";
    EXPECT_EQ(again.outcome, SecretStore::Outcome::Replaced);
    // Keep leaves the entry alone: the password read back below is Pw2, not Pw3.
    SecretStore::Stored kept = SecretStore::Put(Shop, "reader", "Pw3", SecretStore::Existing::Keep);
    EXPECT_EQ(kept.outcome, SecretStore::Outcome::Kept);
    EXPECT_EQ(SecretStore::Get(first, Shop, "reader"), "Pw2");
    EXPECT_NE(SecretStore::Put(Shop, "writer", "Pw1").reference, first);

    // Another user's store draws another reference for the same login: none can be told from a page.
    std::filesystem::remove(store());
    EXPECT_NE(SecretStore::Put(Shop, "reader", "Pw1").reference, first);
    EXPECT_EQ(pvtest::ReadFile(store()).find("Pw1"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(store().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Entries written before logins were kept: found by the hash their reference was, then bound.
TEST_F(Secrets, AnOlderEntryServesTheLoginItsReferenceWasMadeFor) {
    const std::string legacy = "secret:a9a60c3dc3254ee5";  // hashes no login of this test
    std::filesystem::create_directories(std::filesystem::path(store()).parent_path());
    // The reference an older version made for Shop and "reader": FNV-1a of "connection\x1fuser".
    uint64_t hash = 14695981039346656037ull;
    // The cast matters where char is signed: a byte from 0x80 up would be widened with its sign
    // and disturb the upper bits of the hash. The product wraps modulo 2^64.
    for (char c : Shop + '\x1f' + "reader") hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char id[17];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(hash));
    pvtest::WriteFile(store(), std::string("[Secrets]\n") + id + "=507731\n" + legacy.substr(7) + "=507732\n");

    // Tried before the right login, since a refused Get must not bind the entry; if it did, the
    // next line would fail.
    EXPECT_NE(errorOf([&] { SecretStore::Get(std::string("secret:") + id, "host=evil dbname=shop", "reader"); }), "(no error)");
    EXPECT_EQ(SecretStore::Get(std::string("secret:") + id, Shop, "reader"), "Pw1");
    EXPECT_EQ(SecretStore::ReferenceFor(Shop, "reader"), std::string("secret:") + id) << "bound to its login now";
    // This entry exists, but its id is not the hash of this login, so it is refused.
    EXPECT_NE(errorOf([&] { SecretStore::Get(legacy, Shop, "reader"); }), "(no error)");
}

// Whatever goes wrong, the entries that are there stay there.
TEST_F(Secrets, AStoreThatCannotBeReadOrWouldOverflowIsNeverWrittenOver) {
    const std::string reference = SecretStore::Put(Shop, "reader", "Pw1").reference;
    const std::string kept = pvtest::ReadFile(store());
    struct Case {
        std::function<void()> run;
        std::string said;
    } cases[] = {
        {[] { SecretStore::Put(Shop, "writer", std::string(600000, 'x')); }, "passwords of at most 4096 bytes"},
        {[] { SecretStore::Put(std::string(5000, 'h'), "writer", "Pw"); }, "longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(errorOf(c.run).find(c.said), std::string::npos) << c.said;
        EXPECT_EQ(pvtest::ReadFile(store()), kept);
    }
    // Filled to its bound, a store refuses one more entry.
    std::string error;
    // Every i makes a new login, so entries add up instead of replacing each other, and 4000 bytes
    // stay below the password limit. 2000 of them would be 8,000,000 bytes, far past 1024 KB
    // (1,048,576 bytes), so the refusal has to come before the loop runs out.
    for (int i = 0; i < 2000 && error.empty(); ++i) {
        try {
            SecretStore::Put("host=h" + std::to_string(i) + " dbname=shop", "reader", std::string(4000, 'p'));
        } catch (const DtcError& e) {
            error = e.description();
        }
    }
    EXPECT_NE(error.find("would grow past 1024 KB"), std::string::npos) << error;
    EXPECT_EQ(SecretStore::Get(reference, Shop, "reader"), "Pw1");

    // A damaged line, or a store that is no regular file: an error naming it, never an empty store.
    pvtest::WriteFile(store(), kept + "oops\n");
    for (const auto& run : {std::function<void()>([] { SecretStore::Put(Shop, "writer", "Pw"); }),
                            std::function<void()>([&] { SecretStore::Get(reference, Shop, "reader"); })}) {
        std::string damaged = errorOf(run);
        EXPECT_NE(damaged.find(store() + " is damaged at line 3"), std::string::npos) << damaged;
    }
    EXPECT_EQ(pvtest::ReadFile(store()), kept + "oops\n");
    std::filesystem::remove(store());
    // Opening a FIFO for reading normally waits for a writer, so a store that opened it without
    // looking at its type first could hang here.
    ASSERT_EQ(::mkfifo(store().c_str(), 0600), 0);
    EXPECT_NE(errorOf([] { SecretStore::Put(Shop, "writer", "Pw"); }).find("a FIFO (named pipe), not a regular file"), std::string::npos);
}

// A store kept elsewhere and linked is read and written through its link.
TEST_F(Secrets, ALinkedStoreIsWrittenThroughItsLink) {
    pvtest::TempDir elsewhere;
    const std::string real = elsewhere.file("secrets.ini");
    std::filesystem::create_directories(std::filesystem::path(store()).parent_path());
    pvtest::WriteFile(real, "");
    std::filesystem::create_symlink(real, store());
    const std::string reference = SecretStore::Put(Shop, "reader", "Pw1").reference;
    // is_symlink looks at the link itself. A store that renamed a new file over this path would
    // replace the link and fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(store()));
    EXPECT_NE(pvtest::ReadFile(real).find(reference.substr(7)), std::string::npos);
    EXPECT_EQ(SecretStore::Get(reference, Shop, "reader"), "Pw1");
}

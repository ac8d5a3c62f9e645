// A page cannot turn the author's databases against them: a reference unlocks the login it was
// stored for only, a connection text cannot carry a password or point the database library at
// files, and a SQLite path reaches no file the author did not mean. A fake PostgreSQL server on
// loopback tells whether a password ever left.

#include "base/DtcError.h"
#include "controls/ChartDTC.h"
#include "controls/DatabaseContents.h"
#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "platform/SecretStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <cstdint>
#include <thread>

using namespace pv;

namespace {

// Listens on a free loopback port; asks whoever connects for a password in clear and keeps what
// arrives.
class FakePostgres {
public:
    FakePostgres() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakePostgres() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port() const { return port_; }
    bool connected() const { return connected_; }
    const std::string& password() const { return password_; }

private:
    static bool readAll(int fd, void* into, size_t size) {
        auto* at = static_cast<char*>(into);
        while (size > 0) {
            ssize_t got = ::read(fd, at, size);
            if (got <= 0) return false;
            at += got, size -= static_cast<size_t>(got);
        }
        return true;
    }
    static uint32_t number(const unsigned char* bytes) {
        return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    }
    void serve() {
        int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        connected_ = true;
        for (int requests = 0; requests < 4; ++requests) {
            unsigned char head[8];
            if (!readAll(fd, head, 8)) break;
            uint32_t length = number(head), code = number(head + 4);
            std::string rest(length > 8 && length < 10000 ? length - 8 : 0, '\0');
            if (!readAll(fd, rest.data(), rest.size())) break;
            if (code == 80877103 || code == 80877104) {  // SSL or GSS encryption asked: no
                ::write(fd, "N", 1);
                continue;
            }
            const unsigned char cleartext[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            ::write(fd, cleartext, sizeof cleartext);
            unsigned char type[5];
            if (readAll(fd, type, 5) && type[0] == 'p') {
                std::string message(number(type + 1) - 4, '\0');
                if (readAll(fd, message.data(), message.size())) password_ = message.c_str();
            }
            break;
        }
        ::close(fd);
    }
    int listener_ = -1, port_ = 0;
    std::atomic<bool> connected_{false};
    std::string password_;
    std::thread thread_;
};

struct Charts {
    Charts() { IniModule::SaveSettingValue("Default", "PATH", PV_SOURCE_DIR "/install"); }
    // Puts a chart with these settings into a page and runs its query, as a render would; the
    // failure's text, if any.
    std::string query(const page::Assignments& values) {
        try {
            page::PageHost host(dir.file("p.html"), page::PageAccess::Edit);
            host.insert({"chart", "C", std::nullopt, std::nullopt, "", values});
            std::unique_ptr<ChartDTC> chart = host.chart("C");
            chart->SetProperty("FPDBQUERY", "SELECT 1");
            QueryContents(*chart, dir.path());
        } catch (const DtcError& e) {
            return e.description();
        }
        return "no error";
    }
    pvtest::ScopedSettings settings;
    pvtest::TempDir dir;
    pvtest::ScopedMessageBoxes boxes;
};

} // namespace

TEST(DatabaseSecrets, AReferenceMadeForAnotherHostSendsNoPassword) {
    Charts f;
    FakePostgres server;
    const std::string fake = "host=127.0.0.1 port=" + std::to_string(server.port()) + " dbname=shop";
    const std::string reference = SecretStore::Put("host=db.example.com dbname=shop", "reader", "Pw1").reference;
    for (const std::string& connection : {fake, "hostaddr=127.0.0.1 port=" + std::to_string(server.port()) + " dbname=shop",
                                          "postgresql://127.0.0.1:" + std::to_string(server.port()) + "/shop"}) {
        std::string said = f.query({{"DBHTMLCONNECTION", connection}, {"DBHTMLUSERNAME", "reader"}, {"DBHTMLUPASSWORD", reference}});
        EXPECT_NE(said.find("was stored for another database or user"), std::string::npos) << said;
    }
    EXPECT_FALSE(server.connected());

    // The login it was stored for does receive it: the server would have seen any password sent.
    const std::string own = SecretStore::Put(fake, "reader", "Pw2").reference;
    f.query({{"DBHTMLCONNECTION", fake}, {"DBHTMLUSERNAME", "reader"}, {"DBHTMLUPASSWORD", own}});
    EXPECT_TRUE(server.connected());
    EXPECT_EQ(server.password(), "Pw2");
}

TEST(DatabaseSecrets, AConnectionMayNotCarryAPasswordOrPointAtFiles) {
    Charts f;
    struct Case {
        std::string connection, said;
    } cases[] = {
        {"host=h dbname='x'password=Pw1", "carries a password"},
        {"postgresql://h/db?pass%77ord=Pw1", "carries a password"},
        {"postgresql://reader:Pw1@h/db", "carries a password"},
        {"host=h dbname=x passfile=/home/author/.pgpass", "gives \"passfile\""},
        {"service=other", "gives \"service\""},
        {"host=h sslkey=/etc/ssl/private/key.pem", "gives \"sslkey\""},
        {"host=h dbname='x", "cannot be read as PostgreSQL reads it"},
    };
    for (const Case& c : cases) {
        std::string said = f.query({{"DBHTMLCONNECTION", c.connection}, {"DBHTMLUSERNAME", "reader"}});
        EXPECT_NE(said.find(c.said), std::string::npos) << c.connection << ": " << said;
    }
}

// A page reads the SQLite files beside it (or the installation's); others only under a name the
// author gave them in the settings.
TEST(DatabaseSecrets, APageReadsOnlyTheSqliteFilesItsAuthorMeant) {
    Charts f;
    pvtest::TempDir elsewhere;
    auto makeDatabase = [](const std::string& file) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(x INTEGER); INSERT INTO t VALUES (7);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    makeDatabase(f.dir.file("here.db"));
    std::filesystem::create_directories(f.dir.file("data"));
    makeDatabase(f.dir.file("data/below.db"));
    makeDatabase(elsewhere.file("private.db"));
    std::filesystem::create_symlink(elsewhere.file("private.db"), f.dir.file("link.db"));
    struct Case {
        std::string connection;
        bool read;
    } cases[] = {
        {"sqlite:here.db", true},
        {"sqlite:data/below.db", true},
        {"sqlite:" + f.dir.file("here.db"), true},
        {"sqlite:" + elsewhere.file("private.db"), false},
        {"sqlite:data/../here.db", false},
        {"sqlite:link.db", false},  // a link leading out
    };
    for (const Case& c : cases) {
        std::string said = f.query({{"DBHTMLCONNECTION", c.connection}});
        if (c.read)
            EXPECT_EQ(said, "no error") << c.connection;
        else
            EXPECT_NE(said.find("the only files a page may read"), std::string::npos) << c.connection << ": " << said;
    }
    IniModule::SaveSettingValue("Connections", "Private", "sqlite:" + elsewhere.file("private.db"));
    EXPECT_EQ(f.query({{"FPDBCONNECTION", "Private"}}), "no error");
}

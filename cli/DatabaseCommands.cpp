/*
 * Tests a database connection and keeps the password for one. Both commands take a connection and
 * a user from one shared Args and convert them from the terminal's character set first. The
 * password itself comes from standard input through ReadSecret, not from an argument, and is
 * stored under the connection's text and the user. A DtcError is caught inside each callback and
 * becomes a message on standard error with the failure status.
 */
#include "base/DtcError.h"
#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "controls/DatabaseContents.h"
#include "platform/SecretStore.h"

#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

namespace pv::cli {

namespace {

// One line of standard input, without echo when it is a terminal.
std::string ReadSecret() {
    // Tested once and used twice, so that the settings are put back exactly when they were
    // changed. A pipe gets no prompt and has no echo to switch off.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::cerr << "Password: " << std::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        // The change is made on a copy, so the saved settings stay as they were for the call that
        // restores them.
        termios quiet = saved;
        // Clears the echo bit alone; line editing, such as the backspace key, goes on working.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed either, so the cursor still stands behind the prompt.
        std::cerr << "\n";
    }
    // getline takes off the line feed but leaves the carriage return of a CRLF line, which would
    // become part of the password: "abc\r\n" must give "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

void AddDatabaseCommands(CommandSet& commands) {
    CLI::App* group = commands.group("db", "Check the databases that charts read their data from");

    struct Args {
        std::string connection, user;
    };
    auto args = std::make_shared<Args>();

    CLI::App* test = commands.add(group, "test", "Connect and run SELECT 1, saying what failed", [args] {
        try {
            TestConnection(FromTerminal(args->connection), FromTerminal(args->user), std::filesystem::current_path().string());
        } catch (const DtcError& e) {
            std::cerr << "plotvane: " << e.description() << "\n";
            return int(ExitFailure);
        }
        std::cout << args->connection << ": connected, and the database answers\n";
        return int(ExitOk);
    });
    test->add_option("CONNECTION", args->connection,
                     "sqlite:FILE, a postgresql:// address, PostgreSQL keywords (\"host=db dbname=sales\") or the name of "
                     "a connection in the settings' section Connections")
        ->required();
    test->add_option("--user", args->user, "User name; the password is the secret store's for the connection and user")
        ->type_name("NAME");

    CLI::App* password = commands.add(group, "password",
                                      "Keep a connection's password in the secret store, read from standard input", [args] {
        std::string secret = ReadSecret();
        // An empty line and the end of input look the same here; both stop before the store is
        // touched.
        if (secret.empty()) {
            std::cerr << "plotvane: no password was given on standard input\n";
            return int(ExitUsage);
        }
        // Kept as the chart holds its texts, for the connection a name stands for, so that the
        // chart's connection and user find it.
        SecretStore::Stored stored;
        try {
            stored = SecretStore::Put(ConnectionText(FromTerminal(args->connection)), FromTerminal(args->user),
                                      FromTerminalInput(secret));
        } catch (const DtcError& e) {
            std::cerr << "plotvane: " << e.description() << "\n";
            return int(ExitFailure);
        }
        // Outcomes other than Replaced and Unchanged fall through to the plain "Stored".
        const char* said = stored.outcome == SecretStore::Outcome::Replaced  ? "Stored, in place of the password kept before"
                           : stored.outcome == SecretStore::Outcome::Unchanged ? "The store holds this password already"
                                                                               : "Stored";
        std::cout << said << ". A chart with this connection and user takes it as its password:\n"
                  << "  DBHTMLUPASSWORD=" << stored.reference << "\n";
        return int(ExitOk);
    });
    password->add_option("CONNECTION", args->connection,
                         "The connection text as the chart holds it, or the name of a connection in the settings' section "
                         "Connections")
        ->required();
    password->add_option("--user", args->user, "User name")->type_name("NAME");
}

} // namespace pv::cli

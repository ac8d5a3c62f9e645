// The database library's reading of PostgreSQL connection texts, for PostgresKeywords: libpq's own
// parser, so that what is checked is what libpq would connect to (a URI's parts and its
// percent-encoded parameters included).

#include <libpq-fe.h>

#include <string>
#include <utility>
#include <vector>

extern "C" bool PlotvaneConnectionKeywords(const std::string& text, std::vector<std::pair<std::string, std::string>>& keywords,
                                           std::string& error) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.c_str(), &message);
    if (!options) {
        error = message ? message : "out of memory";
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        PQfreemem(message);
        return false;
    }
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        if (option->val) keywords.emplace_back(option->keyword, option->val);
    PQconninfoFree(options);
    return true;
}

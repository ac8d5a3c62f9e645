// Formats values as the engine does, for the run-time's tests to compare with the browser's: each
// line of standard input is "type<TAB>pattern<TAB>language<TAB>country<TAB>date style<TAB>raw",
// each line of output the formatted text in UTF-8.

#include "base/Cp1252.h"
#include "chart/ChartStyles.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main() {
    pv::chart::ChartStyles styles;
    auto format = styles.tableFormat();
    format->setUseDefaultLocale(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        fields.resize(6);
        format->SetType(std::stoi(fields[0]));
        format->setPattern(fields[1]);
        format->setLanguage(fields[2]);
        format->setCountry(fields[3]);
        format->setDateStyle(static_cast<int16_t>(std::stoi(fields[4])));
        std::cout << pv::chart::Cp1252ToUtf8(format->Format(fields[5])) << '\n';
    }
}

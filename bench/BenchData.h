#pragma once
// The peer benchmark's table as a content document: R rows of C values, each
// (i*37 + j*11 + i*j*5) % 97 + 3, rows labelled R1..RR and columns S1..SC.

#include <string>

inline std::string BenchTable(int rows, int cols) {
    std::string xml = "<xml><rows>Region";
    for (int i = 1; i <= rows; ++i) xml += "<row>R" + std::to_string(i) + "</>";
    xml += "</><cols>";
    for (int j = 1; j <= cols; ++j) xml += "<col>S" + std::to_string(j) + "</>";
    xml += "</><data>";
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) xml += "<value>" + std::to_string((i * 37 + j * 11 + i * j * 5) % 97 + 3) + "</>";
    return xml + "</></xml>";
}

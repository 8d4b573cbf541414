// Line-by-line comparison of two file contents, for tests that check how
// many lines a save changed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace orvale::test {

// The lines of `bytes`, each with its line end (CR LF, LF or a lone CR).
inline std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') end += 2;
        else ++end;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

// How many lines of `a` and `b` differ: lines before the first difference
// and after the last one are alike, everything between them (on the longer
// side) differs.
inline std::size_t differingLines(const std::string& a, const std::string& b)
{
    const std::vector<std::string> x = linesOf(a);
    const std::vector<std::string> y = linesOf(b);
    std::size_t head = 0;
    while (head < x.size() && head < y.size() && x[head] == y[head]) ++head;
    std::size_t tail = 0;
    while (tail < x.size() - head && tail < y.size() - head && x[x.size() - 1 - tail] == y[y.size() - 1 - tail]) ++tail;
    return std::max(x.size(), y.size()) - head - tail;
}

}  // namespace orvale::test

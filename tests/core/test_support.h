#pragma once

#include "core/record/job.h"
#include "core/save/output.h"
#include "core/tango/generator.h"
#include "core/tango/run.h"

#include <regex>
#include <string>
#include <vector>

namespace ferrolay::test {

// Expected files are written with \n in the tests; the program ends lines with CR LF.
inline std::string crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

inline std::string run(const Job& job)
{
    FootprintState s = stateFor(job);
    StringOutput out;
    generate(s, job.entries, out);
    return out.text;
}

inline Job job(Family f, bool turned, EntryTexts e = {}, bool mm = false)
{
    Job j;
    j.family = f;
    j.turned = turned;
    j.entries = std::move(e);
    j.millimetres = mm;
    return j;
}

inline EntryTexts entries(std::string n, std::string a, std::string b, std::string c, std::string d)
{
    EntryTexts e;
    e.Text2 = std::move(n);
    e.Text3 = std::move(a);
    e.Text4 = std::move(b);
    e.Text5 = std::move(c);
    e.Text6 = std::move(d);
    return e;
}

// Lines of a file without their CR LF.
inline std::vector<std::string> lines(const std::string& file)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < file.size()) {
        auto end = file.find("\r\n", start);
        if (end == std::string::npos)
            end = file.size();
        out.push_back(file.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The names between the quotes of the pad records, in file order.
inline std::vector<std::string> padNames(const std::string& file)
{
    std::vector<std::string> out;
    static const std::regex pad(R"re(^PAD (?:SQ|EL).*?"([^"]*)")re");
    for (const auto& l : lines(file)) {
        std::smatch m;
        if (std::regex_search(l, m, pad))
            out.push_back(m[1]);
    }
    return out;
}

} // namespace ferrolay::test

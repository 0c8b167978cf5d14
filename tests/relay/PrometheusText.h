#pragma once
// A strict reader of the Prometheus text format (version 0.0.4), for the tests that scrape the
// relay: every line must be a HELP, a TYPE or a sample of the grammar; a family's TYPE comes once,
// before its samples, and its samples stand together; a histogram's buckets rise with `le`, end
// with +Inf, and its count equals the +Inf bucket. What is wrong is named; else every sample,
// keyed by name and labels as written ("name{a=\"b\"}").
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace pawpath::relay {

struct PrometheusScrape {
    std::map<std::string, double> samples;
    std::map<std::string, std::string> types;  // family -> counter, gauge, histogram, ...
    std::string error;                         // empty when the text is well-formed
    double operator[](const std::string& key) const {
        const auto it = samples.find(key);
        return it == samples.end() ? NAN : it->second;
    }
};

inline PrometheusScrape ParsePrometheusText(const std::string& text) {
    PrometheusScrape out;
    auto fail = [&](int line, const std::string& why) {
        out.error = "line " + std::to_string(line) + ": " + why;
        return out;
    };
    if (text.empty() || text.back() != '\n') return fail(0, "the text does not end in a newline");
    static const std::regex help(R"(# HELP ([a-zA-Z_:][a-zA-Z0-9_:]*) (.*))");
    static const std::regex type(R"(# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|histogram|summary|untyped))");
    static const std::regex sample(
        R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{((?:[a-zA-Z_][a-zA-Z0-9_]*="(?:[^"\\\n]|\\[\\"n])*",?)*)\})? (\S+)( -?[0-9]+)?)");
    static const std::regex label(R"re(([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\]|\\.)*)")re");
    std::set<std::string> finished;  // families whose samples have ended
    std::string current;             // the family of the last sample
    double lastBucket = -1, lastLe = -INFINITY;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (line.rfind("# HELP ", 0) == 0) {
            if (!std::regex_match(line, m, help)) return fail(n, "a malformed HELP: " + line);
            continue;
        }
        if (line.rfind("# TYPE ", 0) == 0) {
            if (!std::regex_match(line, m, type)) return fail(n, "a malformed TYPE: " + line);
            if (out.types.count(m[1])) return fail(n, "a second TYPE for " + m[1].str());
            out.types[m[1]] = m[2];
            continue;
        }
        if (line.empty() || line[0] == '#') continue;  // a blank line or a comment
        if (!std::regex_match(line, m, sample)) return fail(n, "not a sample: " + line);
        const std::string name = m[1], labels = m[3], valueText = m[4];
        char* end = nullptr;
        const double value = valueText == "+Inf" ? INFINITY
                             : valueText == "-Inf" ? -INFINITY
                                                   : std::strtod(valueText.c_str(), &end);
        if (end && *end) return fail(n, "not a number: " + valueText);
        // The family: a histogram's samples carry suffixes.
        std::string family = name;
        for (const char* suffix : {"_bucket", "_sum", "_count"}) {
            const std::string s = suffix;
            if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0 &&
                out.types.count(name.substr(0, name.size() - s.size())) &&
                out.types[name.substr(0, name.size() - s.size())] == "histogram")
                family = name.substr(0, name.size() - s.size());
        }
        if (!out.types.count(family)) return fail(n, "a sample of " + family + " before its TYPE");
        if (family != current) {
            if (finished.count(family)) return fail(n, "the samples of " + family + " are not together");
            if (!current.empty()) finished.insert(current);
            current = family;
            lastBucket = -1;
            lastLe = -INFINITY;
        }
        std::set<std::string> names;
        std::string le;
        for (auto it = std::sregex_iterator(labels.begin(), labels.end(), label); it != std::sregex_iterator(); ++it) {
            if (!names.insert((*it)[1]).second) return fail(n, "label " + (*it)[1].str() + " twice");
            if ((*it)[1] == "le") le = (*it)[2];
        }
        if (out.types[family] == "counter" && !(value >= 0)) return fail(n, "a counter below 0: " + line);
        if (out.types[family] == "histogram" && name == family + "_bucket") {
            if (le.empty()) return fail(n, "a bucket without le");
            const double bound = le == "+Inf" ? INFINITY : std::strtod(le.c_str(), nullptr);
            if (!(bound > lastLe)) return fail(n, "buckets out of order at le=" + le);
            if (value < lastBucket) return fail(n, "buckets that do not add up at le=" + le);
            lastLe = bound;
            lastBucket = value;
        }
        if (out.types[family] == "histogram" && name == family + "_count") {
            if (lastLe != INFINITY) return fail(n, family + " has no +Inf bucket before its count");
            if (value != lastBucket) return fail(n, family + "_count differs from its +Inf bucket");
        }
        const std::string key = name + (m[2].matched ? m[2].str() : "");
        if (!out.samples.emplace(key, value).second) return fail(n, "a second sample " + key);
    }
    return out;
}

}  // namespace pawpath::relay

#include "canonical_order.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ferrolay::step {

namespace {

struct Entity {
    std::uint64_t id = 0;
    std::string text;                  // after "#N = ", up to and with its ';'
    std::vector<std::size_t> refStart; // where each "#M" starts in text
    std::vector<std::size_t> refEnd;
    std::vector<std::uint64_t> refs;
    // An assembly usage's own id, a counter the kernel keeps for the whole
    // process: left out of the hash, and numbered again in order.
    std::size_t idFrom = 0, idTo = 0;
};

constexpr std::string_view kUsage = "NEXT_ASSEMBLY_USAGE_OCCURRENCE('";

bool digit(char c) { return c >= '0' && c <= '9'; }

// The references of an entity's text, strings skipped.
void findRefs(Entity& e)
{
    bool quoted = false;
    for (std::size_t i = 0; i < e.text.size(); ++i) {
        const char c = e.text[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted && c == '#' && i + 1 < e.text.size() && digit(e.text[i + 1])) {
            std::size_t j = i + 1;
            std::uint64_t v = 0;
            while (j < e.text.size() && digit(e.text[j]))
                v = v * 10 + std::uint64_t(e.text[j++] - '0');
            e.refStart.push_back(i);
            e.refEnd.push_back(j);
            e.refs.push_back(v);
            i = j - 1;
        }
    }
}

// The kernel wraps long entities where the line grows past 80 columns, so
// the wrap follows the numbers; each entity goes on one line instead.
std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool quoted = false, wrapped = false;
    for (char c : text) {
        if (!quoted && (c == '\n' || c == '\r')) {
            wrapped = true;
            continue;
        }
        if (wrapped && c == ' ')
            continue;
        wrapped = false;
        if (c == '\'')
            quoted = !quoted;
        out += c;
    }
    return out;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

} // namespace

std::string canonicalOrder(const std::string& step)
{
    const std::size_t data = step.find("\nDATA;\n");
    const std::size_t end = step.find("\nENDSEC;", data == std::string::npos ? 0 : data + 1);
    if (data == std::string::npos || end == std::string::npos)
        return step;
    std::vector<Entity> entities;
    std::unordered_map<std::uint64_t, std::size_t> index;
    std::size_t at = data + 7;
    while (at < end) {
        const std::size_t hash = step.find('#', at);
        if (hash == std::string::npos || hash >= end)
            break;
        std::size_t j = hash + 1;
        Entity e;
        while (digit(step[j]))
            e.id = e.id * 10 + std::uint64_t(step[j++] - '0');
        const std::size_t eq = step.find('=', j);
        std::size_t k = eq + 1;
        while (step[k] == ' ')
            ++k;
        // The entity ends at the first ';' outside a string.
        bool quoted = false;
        std::size_t stop = k;
        for (; stop < end; ++stop) {
            if (step[stop] == '\'')
                quoted = !quoted;
            else if (step[stop] == ';' && !quoted)
                break;
        }
        e.text = oneLine(std::string_view(step).substr(k, stop + 1 - k));
        if (e.text.starts_with(kUsage)) {
            e.idFrom = kUsage.size();
            e.idTo = e.text.find('\'', e.idFrom);
        }
        findRefs(e);
        index[e.id] = entities.size();
        entities.push_back(std::move(e));
        at = stop + 1;
    }
    // Each entity's hash: its own text with every reference replaced by the
    // hash of what it names.
    std::vector<std::uint64_t> sig(entities.size(), 0);
    std::vector<char> state(entities.size(), 0); // 0 new, 1 on the way, 2 done
    std::function<std::uint64_t(std::size_t)> signature = [&](std::size_t i) -> std::uint64_t {
        if (state[i] == 2)
            return sig[i];
        if (state[i] == 1)
            return 0x51; // a cycle: stands for itself
        state[i] = 1;
        const Entity& e = entities[i];
        std::uint64_t h = 0xcbf29ce484222325ULL;
        std::size_t from = 0;
        for (std::size_t r = 0; r < e.refs.size(); ++r) {
            for (std::size_t c = from; c < e.refStart[r]; ++c)
                if (c < e.idFrom || c >= e.idTo)
                    h = mix(h, std::uint8_t(e.text[c]));
            auto it = index.find(e.refs[r]);
            h = mix(h, it == index.end() ? e.refs[r] : signature(it->second));
            from = e.refEnd[r];
        }
        for (std::size_t c = from; c < e.text.size(); ++c)
            h = mix(h, std::uint8_t(e.text[c]));
        state[i] = 2;
        return sig[i] = h;
    };
    std::vector<std::size_t> order(entities.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        signature(i);
    }
    // Equal entities (the same direction used by many placements) are told
    // apart by what refers to them, round by round, until nothing changes.
    struct Referrer {
        std::size_t from, slot;
    };
    std::vector<std::vector<Referrer>> referrers(entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i)
        for (std::size_t r = 0; r < entities[i].refs.size(); ++r)
            if (auto it = index.find(entities[i].refs[r]); it != index.end())
                referrers[it->second].push_back({i, r});
    auto distinct = [](std::vector<std::uint64_t> keys) {
        std::sort(keys.begin(), keys.end());
        return std::size_t(std::unique(keys.begin(), keys.end()) - keys.begin());
    };
    std::size_t kinds = distinct(sig);
    for (int round = 0; round < 64; ++round) {
        std::vector<std::uint64_t> next(sig.size());
        std::vector<std::uint64_t> from;
        for (std::size_t i = 0; i < sig.size(); ++i) {
            from.clear();
            for (const Referrer& r : referrers[i])
                from.push_back(mix(sig[r.from], r.slot));
            std::sort(from.begin(), from.end());
            std::uint64_t h = sig[i];
            for (std::uint64_t f : from)
                h = mix(h, f);
            next[i] = h;
        }
        sig = std::move(next);
        const std::size_t now = distinct(sig);
        if (now == kinds)
            break;
        kinds = now;
    }
    // Dependencies first where the kernel put them so; same content, same place.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sig[a] < sig[b]; });
    std::unordered_map<std::uint64_t, std::uint64_t> renumber;
    for (std::size_t k = 0; k < order.size(); ++k)
        renumber[entities[order[k]].id] = k + 1;
    std::string out = step.substr(0, data + 7);
    std::size_t usages = 0;
    for (std::size_t i : order) {
        const Entity& e = entities[i];
        out += '#' + std::to_string(renumber[e.id]) + " = ";
        std::size_t from = 0;
        if (e.idTo > e.idFrom) {
            out.append(e.text, 0, e.idFrom);
            out += std::to_string(++usages);
            from = e.idTo;
        }
        for (std::size_t r = 0; r < e.refs.size(); ++r) {
            out.append(e.text, from, e.refStart[r] - from);
            auto it = renumber.find(e.refs[r]);
            out += '#' + std::to_string(it == renumber.end() ? e.refs[r] : it->second);
            from = e.refEnd[r];
        }
        out.append(e.text, from, std::string::npos);
        out += '\n';
    }
    out.append(step, end + 1, std::string::npos);
    return out;
}

} // namespace ferrolay::step

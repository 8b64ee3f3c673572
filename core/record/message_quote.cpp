/*
 * Decodes UTF-8 by hand, to make a value fit for a message and to find the first ill-formed byte.
 * Both public functions step through the text with sequenceLength, which needs at least one byte;
 * the validity check lets C1 controls pass, while the excerpt escapes them.
 */
#include "message_quote.h"

#include <cstdint>

namespace ferrolay {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
// C1 controls count as ill-formed unless `controls` lets them through.
std::size_t sequenceLength(std::string_view s, bool controls = false)
{
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = b(0);
    std::size_t n = 0;
    // The smallest code point that needs n bytes. A lower result is an overlong form: e0 80 80
    // decodes to 0, below 0x800, and is rejected.
    std::uint32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n)
        return 0;
    // Keeps the payload bits of the lead: for n = 3 the mask is 0x0f.
    std::uint32_t cp = lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i) & 0x3f);
    }
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    // C1 controls act on a terminal as ESC does.
    if (!controls && cp >= 0x80 && cp <= 0x9f)
        return 0;
    return n;
}

void appendEscaped(std::string& out, std::uint8_t byte)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

} // namespace

std::size_t invalidUtf8At(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<std::uint8_t>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t n = sequenceLength(text.substr(at), true);
        if (n == 0)
            return at;
        at += n;
    }
    return std::string_view::npos;
}

std::string messageExcerpt(std::string_view value, std::size_t characters)
{
    std::string out;
    std::size_t shown = 0;
    while (!value.empty()) {
        // Tested only while input remains, so a value of exactly the limit gets no ellipsis.
        if (shown == characters)
            return out + "…";
        const auto byte = static_cast<std::uint8_t>(value.front());
        std::size_t used = 1;
        if (byte < 0x20 || byte == 0x7f) {
            appendEscaped(out, byte);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if (std::size_t n = sequenceLength(value)) {
            out.append(value.substr(0, n));
            used = n;
        } else {
            // Only this byte is consumed, so decoding resumes at the next one; the escape counts
            // as one character though it prints four.
            appendEscaped(out, byte);
        }
        value.remove_prefix(used);
        ++shown;
    }
    return out;
}

} // namespace ferrolay

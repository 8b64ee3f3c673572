/*
 * Builds messages and turns them into words. A Message is a tree: text() renders the arguments
 * first, each through the same catalogue, then fills them into the outer pattern, which is looked
 * up as a msgid only when a catalogue is given.
 */
#include "message.h"

namespace ferrolay {

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto n = std::size_t(next - '1');
        // A character below '1' wraps n to a huge value, so the range tests must hold too. "%10"
        // reads as %1 followed by a 0.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
            out += values[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

Message listed(std::vector<Message> items)
{
    if (items.empty())
        return std::string();
    Message list = items.back();
    // Builds from the end: for a, b, c it makes TwoItems(b, c), then ListItem(a, that). A single
    // item skips the loop.
    for (std::size_t i = items.size() - 1; i-- > 0;)
        list = Message(i + 2 == items.size() ? MessageId::TwoItems : MessageId::ListItem,
                       {items[i], list});
    return list;
}

Message counted(unsigned long n, MessageId one, MessageId many, std::vector<Message> args)
{
    Message m(n == 1 ? one : many, std::move(args));
    m.count = n;
    return m;
}

Message counted(unsigned long n, MessageId one, MessageId many)
{
    return counted(n, one, many, {std::to_string(n)});
}

namespace {

std::string text(const Message& m, const Catalogue* catalogue)
{
    if (m.id == MessageId::Verbatim)
        return m.text;
    if (m.id == MessageId::Term)
        return catalogue ? catalogue->singular(m.text.c_str()) : m.text;
    std::vector<std::string> values;
    values.reserve(m.args.size());
    for (const Message& a : m.args)
        values.push_back(text(a, catalogue));
    // The templates are literals, so their views end in a NUL.
    const std::string_view pattern = messageTemplate(m.id);
    // An empty msgid names a gettext catalogue's header, so it is never looked up.
    if (catalogue == nullptr || pattern.empty())
        return fillPlaceholders(pattern, values);
    // The id already holds the Portuguese choice; the catalogue gets both forms and the number and
    // chooses again by its own plural rule.
    if (m.count) {
        const auto one = singularOf(m.id), many = pluralOf(m.id);
        if (one && many)
            return fillPlaceholders(catalogue->plural(messageTemplate(*one).data(),
                                                      messageTemplate(*many).data(), *m.count),
                                    values);
    }
    return fillPlaceholders(catalogue->singular(pattern.data()), values);
}

} // namespace

std::string messageText(const Message& m, const Catalogue& catalogue)
{
    return text(m, &catalogue);
}

std::string messageText(const Message& m) { return text(m, nullptr); }

} // namespace ferrolay

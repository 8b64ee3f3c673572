#include "message.h"

namespace ferrolay {

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto n = std::size_t(next - '1');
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
    for (std::size_t i = items.size() - 1; i-- > 0;)
        list = Message(i + 2 == items.size() ? MessageId::TwoItems : MessageId::ListItem,
                       {items[i], list});
    return list;
}

std::string messageText(const Message& m, TemplateLookup translate)
{
    if (m.id == MessageId::Verbatim)
        return m.text;
    std::vector<std::string> values;
    values.reserve(m.args.size());
    for (const Message& a : m.args)
        values.push_back(messageText(a, translate));
    // The templates are literals, so their views end in a NUL.
    const std::string_view pattern = messageTemplate(m.id);
    if (translate == nullptr || pattern.empty())
        return fillPlaceholders(pattern, values);
    return fillPlaceholders(translate(pattern.data()), values);
}

std::string messageText(const Message& m) { return messageText(m, nullptr); }

} // namespace ferrolay

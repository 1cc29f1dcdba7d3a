#include "Platform/XmpCrowding.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace XmpCrowding {

Reach count(const char* text, qsizetype length, qsizetype& cost, bool firstElementOnly)
{
    const char* const end = text + length;
    std::vector<qsizetype> counts{0};  // per open element, the document first
    std::vector<size_t> owners{0};     // whose count an open element's properties go to
    auto add = [&](size_t owner) {
        cost += 2 * counts[owner] + 1;  // n² grows by 2n + 1
        ++counts[owner];
        return cost > kBudget;
    };
    auto reach = [&](const char* at, bool closed) { return Reach{qsizetype(std::min(at, end) - text), closed}; };
    // Pops the element that just ended; true when it was the first one and that is all to count.
    auto pop = [&] {
        counts.pop_back();
        owners.pop_back();
        return firstElementOnly && counts.size() == 1;
    };
    for (const char* at = text; at < end;) {
        at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)));
        if (!at)
            break;
        ++at;
        if (at < end && (*at == '?' || *at == '!')) {
            const bool comment = end - at >= 3 && std::memcmp(at, "!--", 3) == 0;
            at = comment ? std::search(at + 3, end, "-->", "-->" + 3) : std::find(at, end, '>');
            continue;
        }
        if (at < end && *at == '/') {
            at = std::find(at, end, '>');
            if (counts.size() > 1 && pop())
                return reach(at + 1, true);
            continue;
        }
        const char* nameEnd = at;
        while (nameEnd < end && !std::strchr(" \t\r\n/>", *nameEnd))
            ++nameEnd;
        const std::string_view name(at, size_t(nameEnd - at));
        const std::string_view local = name.substr(name.find(':') == std::string_view::npos ? 0 : name.find(':') + 1);
        const size_t parent = owners.back();
        const bool description = local == "Description";
        if (!description && local != "li" && add(parent))
            return reach(at, false);
        const size_t own = description ? parent : counts.size();

        // The attributes, up to the end of the tag outside quoted values.
        counts.push_back(0);
        owners.push_back(own);
        char quote = 0;
        at = nameEnd;
        for (; at < end; ++at) {
            if (quote) {
                if (*at == quote)
                    quote = 0;
            } else if (*at == '"' || *at == '\'') {
                quote = *at;
            } else if (*at == '=') {
                if (add(own))
                    return reach(at, false);
            } else if (*at == '>') {
                break;
            }
        }
        if (at < end && at > nameEnd && at[-1] == '/' && pop())
            return reach(at + 1, true);
    }
    return reach(end, false);
}

bool tooCrowded(const char* text, qsizetype length)
{
    qsizetype cost = 0;
    count(text, length, cost, false);
    return cost > kBudget;
}

}  // namespace XmpCrowding

#include "Platform/Xmp/XmpCrowding.h"

#include "Platform/XmlScan.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace XmpCrowding {

Reach count(const char* text, qsizetype length, qsizetype& cost, bool firstElementOnly)
{
    const std::string_view whole(text, size_t(length));
    std::vector<qsizetype> counts{0};  // per open element, the document first
    std::vector<size_t> owners{0};     // whose count an open element's properties go to
    auto add = [&](size_t owner) {
        cost += 2 * counts[owner] + 1;  // n² grows by 2n + 1
        ++counts[owner];
        return cost > kBudget;
    };
    auto reach = [&](size_t at, bool closed) { return Reach{qsizetype(std::min(at, whole.size())), closed}; };
    // Pops the element that just ended; true when it was the first one and that is all to count.
    auto pop = [&] {
        counts.pop_back();
        owners.pop_back();
        return firstElementOnly && counts.size() == 1;
    };
    for (size_t at = 0; (at = whole.find('<', at)) != whole.npos;) {
        const XmlScan::Markup kind = XmlScan::markupAt(whole, at);
        if (kind != XmlScan::Markup::startTag && kind != XmlScan::Markup::endTag) {
            at = XmlScan::pastUntagged(whole, at, kind);
            continue;
        }
        const XmlScan::ScannedTag<char> tag = XmlScan::tagAt(whole, at);
        // Past the '>' that ends the tag; a '<' that cuts it short starts the next one.
        const size_t after = tag.end == whole.npos ? whole.size() : tag.end + size_t(whole[tag.end] == '>');
        if (kind == XmlScan::Markup::endTag) {
            if (tag.end == whole.npos)
                break;
            if (counts.size() > 1 && pop())
                return reach(after, true);
            at = after;
            continue;
        }
        const std::string_view local = tag.name.substr(tag.name.find(':') == std::string_view::npos ? 0 : tag.name.find(':') + 1);
        const size_t parent = owners.back();
        const bool description = local == "Description";
        if (!description && local != "li" && add(parent))
            return reach(at, false);
        const size_t own = description ? parent : counts.size();
        counts.push_back(0);
        owners.push_back(own);
        for (qsizetype i = 0; i < tag.attributes; ++i)
            if (add(own))
                return reach(at, false);
        if (tag.empty && pop())
            return reach(after, true);
        at = after;
    }
    return reach(whole.size(), false);
}

bool tooCrowded(const char* text, qsizetype length)
{
    qsizetype cost = 0;
    count(text, length, cost, false);
    return cost > kBudget;
}

}  // namespace XmpCrowding

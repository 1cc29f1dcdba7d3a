#include "Platform/Svg/SvgUseFanOut.h"

#include <algorithm>

void SvgUseFanOut::open(QStringView id, QStringView useOf, bool hidden)
{
    const int index = int(m_nodes.size());
    Node node;
    node.parent = m_open.isEmpty() ? -1 : m_open.last();
    node.useOf = useOf.toString();
    node.hidden = hidden;
    if (node.parent >= 0) {
        Node& parent = m_nodes[node.parent];
        if (parent.lastChild >= 0)
            m_nodes[parent.lastChild].nextSibling = index;
        else
            parent.firstChild = index;
        parent.lastChild = index;
    }
    m_nodes.append(std::move(node));
    if (!id.isEmpty())
        m_ids[id.toString()].append(index);
    m_open.append(index);
}

void SvgUseFanOut::close()
{
    if (!m_open.isEmpty())
        m_open.removeLast();
}

SvgUseFanOut::Drawn SvgUseFanOut::drawn(qint64 bound) const
{
    if (m_nodes.isEmpty())
        return {};
    // Depth first without recursion (a chain of uses can be as long as the document), each
    // element's count kept once known. An element met again while still open is a cycle,
    // which the renderer does not follow.
    enum class State : quint8 { fresh, open, done };
    const qsizetype n = m_nodes.size();
    QList<State> state(n, State::fresh);
    QList<qint64> count(n, 0);
    QList<int> depth(n, 0);
    struct Frame {
        int node;
        int nextChild;  // the child to visit next, -1 when the children are done
        int nextTarget; // then the use's targets, by index into m_ids' list
    };
    QList<Frame> stack;
    const auto enter = [&](int node) {
        state[node] = State::open;
        count[node] = 1;
        depth[node] = 1;
        stack.append(Frame{node, m_nodes[node].hidden ? -1 : m_nodes[node].firstChild, 0});
    };
    enter(0);
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        const Node& node = m_nodes[frame.node];
        int next = -1;
        if (frame.nextChild >= 0) {
            next = frame.nextChild;
            frame.nextChild = m_nodes[next].nextSibling;
        } else if (!node.useOf.isEmpty()) {
            const auto targets = m_ids.constFind(node.useOf);
            if (targets != m_ids.cend() && frame.nextTarget < targets->size())
                next = targets->at(frame.nextTarget++);
        }
        if (next < 0) {
            const int finished = frame.node;
            state[finished] = State::done;
            stack.removeLast();
            if (!stack.isEmpty()) {
                const int parent = stack.last().node;
                count[parent] = std::min(count[parent] + count[finished], bound + 1);
                depth[parent] = std::max(depth[parent], depth[finished] + 1);
            }
            continue;
        }
        if (state[next] == State::open)
            continue;
        if (state[next] == State::done) {
            count[frame.node] = std::min(count[frame.node] + count[next], bound + 1);
            depth[frame.node] = std::max(depth[frame.node], depth[next] + 1);
            continue;
        }
        enter(next);
    }
    return Drawn{count[0], depth[0]};
}

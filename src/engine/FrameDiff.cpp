#include "engine/FrameDiff.h"

#include "engine/DirtyRegion.h"
#include "engine/DrawList.h"

#include <algorithm>

namespace engine {

namespace {

bool Same(const DrawList& a, size_t i, const DrawList& b, size_t j)
{
    return a.HashAt(i) == b.HashAt(j) && a.At(i) == b.At(j);
}

} // namespace

void FrameDiff::Compare(const DrawList& shown, const DrawList& next)
{
    m_shown = &shown;
    m_next = &next;
    const size_t n = shown.Size(), m = next.Size();
    m_shownKept.assign(n, 0);
    m_nextPartner.assign(m, -1);
    size_t from = 0;
    while (from < n && from < m && Same(shown, from, next, from)) {
        m_shownKept[from] = 1;
        m_nextPartner[from] = int(from);
        ++from;
    }
    size_t shownEnd = n, nextEnd = m;
    while (shownEnd > from && nextEnd > from && Same(shown, shownEnd - 1, next, nextEnd - 1)) {
        m_shownKept[--shownEnd] = 1;
        m_nextPartner[--nextEnd] = int(shownEnd);
    }
    if (shownEnd > from && nextEnd > from)
        Match(shown, from, shownEnd, next, nextEnd);

    m_changed = 0;
    m_onlyAmbient = true;
    for (size_t i = 0; i < n; ++i)
        if (!m_shownKept[i]) {
            ++m_changed;
            m_onlyAmbient = m_onlyAmbient && shown.At(i).ambient;
        }
    for (size_t j = 0; j < m; ++j)
        if (m_nextPartner[j] < 0) {
            ++m_changed;
            m_onlyAmbient = m_onlyAmbient && next.At(j).ambient;
        }
}

// Myers' greedy search over the edit graph of a[from, aEnd) and b[from, bEnd): round d
// finds, on each diagonal k = x - y, the furthest x reachable with d insertions and
// removals, following runs of equal steps for free. The rounds' reaches are kept so the
// path can be walked back from the end, marking the equal steps it followed.
void FrameDiff::Match(const DrawList& a, size_t from, size_t aEnd, const DrawList& b, size_t bEnd)
{
    const int n = int(aEnd - from), m = int(bEnd - from);
    const int maxD = std::min(n + m, kMaxEdits);
    const int offset = maxD + 1;
    m_reach.assign(size_t(2 * maxD + 3), 0);
    m_trace.clear();
    m_roundStart.clear();
    int* v = m_reach.data() + offset;
    const auto same = [&](int x, int y) { return Same(a, from + size_t(x), b, from + size_t(y)); };
    int found = -1;
    for (int d = 0; d <= maxD && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[k - 1] < v[k + 1])) ? v[k + 1] : v[k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y))
                ++x, ++y;
            v[k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        m_roundStart.push_back(m_trace.size());
        m_trace.insert(m_trace.end(), v - d, v + d + 1);
    }
    if (found < 0)
        return; // too much changed: nothing in between is matched

    const auto keep = [&](int x, int y) {
        m_shownKept[from + size_t(x)] = 1;
        m_nextPartner[from + size_t(y)] = int(from) + x;
    };
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const int k = x - y;
        // The reach of round d - 1 on diagonal kk, for kk in [-(d - 1), d - 1].
        const auto before = [&](int kk) { return m_trace[m_roundStart[size_t(d - 1)] + size_t(kk + d - 1)]; };
        const bool down = k == -d || (k != d && before(k - 1) < before(k + 1));
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = before(prevK);
        const int startX = down ? prevX : prevX + 1; // after the one insertion or removal
        const int startY = startX - k;
        while (x > startX && y > startY) {
            --x, --y;
            keep(x, y);
        }
        x = prevX;
        y = prevX - prevK;
    }
    while (x > 0 && y > 0) {
        --x, --y;
        keep(x, y);
    }
}

void FrameDiff::AddChanged(DirtyRegion& region) const
{
    const auto add = [&](const DrawList& list, size_t i) {
        const DrawList::Bounds& b = list.BoundsAt(i);
        region.Add(b.left, b.top, b.right, b.bottom);
    };
    for (size_t i = 0; m_shown && i < m_shownKept.size(); ++i)
        if (!m_shownKept[i])
            add(*m_shown, i);
    for (size_t j = 0; m_next && j < m_nextPartner.size(); ++j)
        if (m_nextPartner[j] < 0)
            add(*m_next, j);
}

} // namespace engine

#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class DirtyRegion;
class DrawList;

// What changed between the frame shown and the next one: the steps of each list that are
// not part of the longest run of equal steps both share in order (Myers' difference, after
// the common start and end are set aside). A pixel that no unmatched step of either list
// reaches is covered by the same steps in the same order in both, so it already shows the
// next frame; the unmatched steps' bounds are all that has to be drawn again.
class FrameDiff {
public:
    // Past this many inserted and removed steps the search stops and every step between
    // the common start and end counts as changed (the frame is then mostly new anyway).
    static constexpr int kMaxEdits = 256;

    // Both lists must outlive what is asked of this afterwards (AddChanged reads them).
    void Compare(const DrawList& shown, const DrawList& next);

    bool ShownKept(size_t i) const { return m_shownKept[i] != 0; }
    bool NextKept(size_t i) const { return m_nextPartner[i] >= 0; }
    // The step of the shown list that step i of the next one matched; -1 for none.
    int PartnerOf(size_t i) const { return m_nextPartner[i]; }
    bool Unchanged() const { return m_changed == 0; }
    // Every changed step (of either list) is idle motion.
    bool OnlyAmbient() const { return m_onlyAmbient; }
    // The bounds of every changed step of either list.
    void AddChanged(DirtyRegion& region) const;

private:
    void Match(const DrawList& shown, size_t from, size_t shownEnd, const DrawList& next, size_t nextEnd);

    const DrawList* m_shown = nullptr;
    const DrawList* m_next = nullptr;
    std::vector<char> m_shownKept;
    std::vector<int> m_nextPartner;
    size_t m_changed = 0;
    bool m_onlyAmbient = true;
    // The search's furthest reach on each diagonal, kept for every round to walk back.
    std::vector<int> m_reach;
    std::vector<int> m_trace;
    std::vector<size_t> m_roundStart;
};

} // namespace engine
